#pragma once

#include "platform/classlib/core/Colors.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/WinGdi.h"
#include "platform/winapi/user/WinUser.h"

#include <optional>

// One one-pixel ring of a cell's 3-D edge: the colour of its top and left lines, and of its bottom
// and right lines.
struct TEdgeRingGx {
    TColor TopLeft = clBtnHighlight;
    TColor BottomRight = clBtnShadow;
};

// The colours of the edges a grid draws round its fixed cells (raised, or sunken while pressed) and
// of the lines between them. The system's are those of DrawEdge's inner rings; a look worn in the
// grid's window gives its own, and the line colour with them.
struct TCellEdgeColorsGx {
    TEdgeRingGx Raised;
    TEdgeRingGx Sunken{cl3DDkShadow, cl3DLight};
    std::optional<TColor> Line;
};

// The colours of the look worn in `window` (which may be null), else the system's.
[[nodiscard]] TCellEdgeColorsGx CellEdgeColors(HWND window);

// Draws the ring on the `sides` (BF_LEFT, BF_TOP, BF_RIGHT, BF_BOTTOM) of `rect`; the bottom and
// right lines own the corners they share with the others, as in DrawEdge.
void DrawEdgeRing(HDC dc, const RECT& rect, TEdgeRingGx ring, UINT sides);
