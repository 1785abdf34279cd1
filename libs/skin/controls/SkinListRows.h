#pragma once

#include "libs/skin/data/SkinElements.h"
#include "platform/winapi/gdi/WinGdi.h"
#include "platform/winapi/user/WinUser.h"

// The chosen row of a standard list box in a skinned window. The list box paints its rows itself,
// its chosen one in the system's highlight; once it has painted, the row is painted over in the
// skin's highlight colours, as the list box would paint it in those. A disabled list shows its
// chosen row without the highlight: on the skin's face, in grey, as it shows it in the system's
// colours. Owner-drawn list boxes paint their rows through their owner, which takes the skin's
// colours there, and are left alone.
// `dc` is the one the list box was asked to paint into (client coordinates), or null for its own.
// `list` is a list box window ("ListBox" or a class made from it).
void PaintChosenListRow(HWND list, HDC dc, const TSkinColours& colours);

// The chosen row of a combo box's drop-down list in a skinned window: the skin's highlight, as in
// a list box, framed in `edge` (the edge of the skin's chosen menu item: a drop-down marks its
// choice as the skin's menus do), whether the list or the combo's owner draws the rows; the frame
// covers a focus rectangle drawn there. `dc` as for PaintChosenListRow.
void PaintChosenDropDownRow(HWND list, HDC dc, const TSkinColours& colours, COLORREF edge);

// The edge of the skin's chosen menu item (the fourth of its MenuItem picture's five frames, half
// way down its left side), or the skin's shadow without that picture.
[[nodiscard]] COLORREF ChosenMenuItemEdge(const TSkinElements& skin);
