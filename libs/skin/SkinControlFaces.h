#pragma once

#include "platform/classlib/forms/ControlFaces.h"

// The faces of buttons that controls draw themselves (a grid editor's ellipsis, drop-down and spin
// buttons) in a skinned window: the skin's push-button, combo-button and up-down pictures, as the
// skinned standard controls of the window wear them. The skin manager installs this while it lives.
// Nothing, leaving the face to the control, when the window is not skinned, the skin leaves that
// kind of control alone or has no picture for the part.
[[nodiscard]] std::optional<COLORREF> PaintSkinnedControlFace(HWND window, HDC dc, const RECT& rect,
                                                              TControlFacePart part, TControlFaceState state);

// The colours of what a skinned window's controls draw themselves (a grid's titles and row
// indicators, panels, bevels, tabs, a calendar's title): the skin's button highlight for the light
// ring, its button shadow for the shadow ring and the lines, its button light and dark shadow for
// the inner ring, its button face, and its highlight colours for what is chosen.
// Nothing when the window is not skinned.
[[nodiscard]] std::optional<TControlLookColors> SkinnedControlLookColors(HWND window);
