#pragma once

#include "platform/winapi/gdi/WinGdi.h"

// Where the window demo puts things, so that a test looking at the screen knows where to look.
namespace windemo {

inline constexpr char CAPTION[] = "Window Demo";
// The top-level window, frame included, in screen coordinates (a sizeable frame, a caption and
// no menu bar; the client area is painted COLOR_BTNFACE).
inline constexpr RECT WINDOW_RECT{40, 40, 440, 340};
// The child window in client coordinates, and its colour.
inline constexpr RECT CHILD_RECT{200, 100, 320, 180};
inline constexpr COLORREF CHILD_COLOR = RGB(32, 160, 64);
// Where the popup menu opens, in client coordinates.
inline constexpr POINT MENU_POINT{20, 20};

// The --mdi frame, frame included, in screen coordinates: a sizeable frame, a caption, a menu bar
// (File, Window) and the MDI client with its sunken edge below.
inline constexpr char MDI_CAPTION[] = "MDI Demo";
inline constexpr RECT MDI_WINDOW_RECT{40, 40, 640, 460};
// The documents' titles are "Document 1", "Document 2"...; each fills its client with its colour.
inline constexpr COLORREF DOCUMENT_COLORS[] = {RGB(200, 64, 64), RGB(64, 160, 64), RGB(64, 96, 208)};
inline constexpr int DOCUMENT_COUNT = 3;

} // namespace windemo
