#pragma once

#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

namespace grid_core::detail {

// The marks a data grid draws itself rather than taking from pictures: the check box of a
// check-box column, the image of an image column's value and the indicator's record marks.

// A box centred in the cell; a cell narrower or lower than the box gets it from its left or top
// edge, clipped to the cell.
void DrawCheckBox(TCanvas& canvas, const TRect& rect, TCheckBoxStateGx state);

// Image `index` of the column's image list, centred and clipped to the cell; an index without an
// image leaves the cell empty.
void DrawColumnImage(TCanvas& canvas, const TRect& rect, TColumnGx& column, int index);

enum TIndicatorMarkGx { imCurrentGx, imEditingGx, imInsertingGx };
// A small triangle pointing at the row, a bar while the record is being edited, a star while it
// is being inserted, at the right of the indicator cell.
void DrawIndicatorMark(TCanvas& canvas, const TRect& rect, TIndicatorMarkGx mark, TColor color);

} // namespace grid_core::detail
