#pragma once

#include "platform/winapi/gdi/WinGdi.h"
#include "platform/winapi/theme/ThemeSchemes.h"

// The strokes every part of the style is drawn with: solid fills a line at a time. Faces run
// from a light top to a darker bottom, borders are one pixel with rounded corners (the corner
// pixel is left to what lies below, the one diagonally inside it takes the border).

namespace winapi_theme::detail {

// `a` weighed `weightOfA` of 255 against `b`.
[[nodiscard]] COLORREF Mix(COLORREF a, COLORREF b, int weightOfA);
void Fill(HDC dc, const RECT& rect, COLORREF colour);

enum class Along { Down, Across };

// From `first` at the top (or left) to `last` at the bottom (or right).
void Gradient(HDC dc, const RECT& rect, COLORREF first, COLORREF last, Along along);
// Light at both edges, full in the middle.
void Band(HDC dc, const RECT& rect, COLORREF edge, COLORREF middle, Along along);
// A one-pixel outline with rounded corners, drawn over the face.
void RoundedOutline(HDC dc, const RECT& rect, COLORREF colour);
[[nodiscard]] RECT Inside(RECT rect);

enum class Pointing { Up, Down, Left, Right };

// A chevron pointing down, its middle column reaching the centre; pointing up, the same turned
// over about the row above the centre; left and right, the same turned on its side.
void PaintChevron(HDC dc, const RECT& rect, COLORREF colour, Pointing pointing);

// The face and rounded border of a button in the scheme's blue-grey (a combo box's drop-down
// button, a spin button, a scroll bar's arrows and thumb), its light running `along`. The states
// run normal, hot, pressed, disabled, as CBXS_* do.
void PaintSchemeButton(HDC dc, const RECT& rect, int state, Along along, const SchemeInks& inks);
// The same with a chevron on it.
void PaintArrowButton(HDC dc, const RECT& rect, int state, Pointing pointing, const SchemeInks& inks);

} // namespace winapi_theme::detail
