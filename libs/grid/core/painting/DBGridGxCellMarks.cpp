/*
 * Draws the grid's own marks with GDI through the canvas. A check box uses the visual style's part
 * when that draws, and otherwise a filled, framed box with a tick. A column image is clipped to
 * its cell through a saved device context. The indicator's current, editing and inserting marks
 * are built from filled rectangles. The functions keep no state of their own; the check box and
 * the indicator marks leave the brush and pen colours they set on the canvas.
 */
#include "libs/grid/core/painting/DBGridGxCellMarks.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/painting/StylePartGx.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/winapi/theme/UxTheme.h"

#include <array>
#include <cstdlib>

namespace grid_core::detail {

void DrawCheckBox(TCanvas& canvas, const TRect& rect, TCheckBoxStateGx state)
{
    constexpr int size = TCustomDBGridGx::CheckBoxSize;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A cell 4 pixels wider than the box puts the box 2 pixels in from its left. A narrower cell
    // keeps its own left edge, and the intersection below clips the box to the cell.
    const int left = width < size ? rect.left : rect.left + (width - size) / 2;
    const int top = height < size ? rect.top : rect.top + (height - size) / 2;
    TRect box{left, top, left + size, top + size};
    (void)IntersectRect(&box, &box, &rect);
    // The visual style's box in the state's column: unchecked, checked, mixed.
    const int column = state == cbCheckedGx  ? CBS_CHECKEDNORMAL
                       : state == cbGrayedGx ? CBS_MIXEDNORMAL
                                             : CBS_UNCHECKEDNORMAL;
    // The style part gets the full, unclipped box with `box` as its clip, so a narrow cell shows
    // part of the styled box. When the style has drawn it, the hand-drawn box is skipped.
    if (DrawStylePart(canvas.Handle(), L"BUTTON", BP_CHECKBOX, column, TRect{left, top, left + size, top + size}, &box))
        return;
    canvas.Brush()->SetColor(state == cbGrayedGx ? clBtnFace : clWindow);
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clBtnShadow);
    canvas.FrameRect(box);
    if (state == cbUncheckedGx)
        return;
    canvas.Pen()->SetColor(state == cbGrayedGx ? clGrayText : clWindowText);
    // The same three-point line is drawn three times, one pixel lower each time, which gives a
    // tick three pixels thick. Its points are offset from the unclipped box's corner.
    for (int dy = 0; dy < 3; ++dy) {
        const std::array<TPoint, 3> tick{TPoint{left + 3, top + 5 + dy}, TPoint{left + 5, top + 7 + dy},
                                         TPoint{left + 10, top + 2 + dy}};
        canvas.Polyline(tick);
    }
}

void DrawColumnImage(TCanvas& canvas, const TRect& rect, TColumnGx& column, int index)
{
    TCustomImageList* images = column.ImageList();
    if (!images || index < 0 || index >= images->Count())
        return;
    // Saving the device context keeps the narrowed clip local: RestoreDC brings back the earlier
    // clip region, so the cells painted after this one are not clipped to it.
    const int saved = SaveDC(canvas.Handle());
    (void)IntersectClipRect(canvas.Handle(), rect.left, rect.top, rect.right, rect.bottom);
    images->Draw(&canvas, rect.left + (rect.right - rect.left - images->Width()) / 2,
                 rect.top + (rect.bottom - rect.top - images->Height()) / 2, index);
    (void)RestoreDC(canvas.Handle(), saved);
}

void DrawIndicatorMark(TCanvas& canvas, const TRect& rect, TIndicatorMarkGx mark, TColor color)
{
    constexpr int HalfHeight = 3;
    canvas.Brush()->SetColor(color);
    // The mark starts HalfHeight + 3 = 6 pixels in from the cell's right edge; a right edge of 20
    // gives left 14.
    const int left = rect.right - 2 - (HalfHeight + 1);
    const int middle = (rect.top + rect.bottom) / 2;
    switch (mark) {
    case imEditingGx:
        canvas.FillRect(TRect{left, middle - HalfHeight, left + 2, middle + HalfHeight + 1});
        return;
    case imInsertingGx: {
        // The star is a 7-pixel horizontal and a 7-pixel vertical bar through `centre`, plus two
        // 5-pixel diagonals laid pixel by pixel.
        const int centre = left + 1;
        canvas.FillRect(TRect{centre - HalfHeight, middle, centre + HalfHeight + 1, middle + 1});
        canvas.FillRect(TRect{centre, middle - HalfHeight, centre + 1, middle + HalfHeight + 1});
        for (int d = -2; d <= 2; ++d) {
            canvas.FillRect(TRect{centre + d, middle + d, centre + d + 1, middle + d + 1});
            canvas.FillRect(TRect{centre + d, middle - d, centre + d + 1, middle - d + 1});
        }
        return;
    }
    case imCurrentGx:
        // Row dy is 4 - |dy| pixels wide: 1 pixel at dy = ±3 and 4 pixels at dy = 0. This gives a
        // right-pointing triangle 7 rows tall.
        for (int dy = -HalfHeight; dy <= HalfHeight; ++dy)
            canvas.FillRect(TRect{left, middle + dy, left + 1 + HalfHeight - std::abs(dy), middle + dy + 1});
        return;
    }
}

} // namespace grid_core::detail
