// Title cells: the caption or the title's image, and the sort marker with its sort number.
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxRecordMoving.h"

#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxMultiTitle.h"
#include "libs/grid/core/columns/DBGridGxTitleTree.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"
#include "platform/classlib/forms/ImgList.h"

#include <algorithm>

void TCustomDBGridGx::SetTitleImages(TCustomImageList* images)
{
    if (images == m_titleImages)
        return;
    m_titleImages = images;
    if (images)
        images->FreeNotification(this);
    Invalidate();
}

void TCustomDBGridGx::PaintTitleCell(TColumnGx& column, TRect rect)
{
    TCanvas* canvas = Canvas();
    TColumnTitleGx* title = column.Title();
    const int dataCol = column.Index();
    canvas->Font()->Assign(title->Font());
    TColor background = title->Color();
    TSortMarkerGx marker = title->SortMarker();
    const bool pressed = FixedCellPressed(dataCol + m_indicatorOffset, 0);
    if (m_onGetBtnParams && column.Field())
        m_onGetBtnParams(this, &column, canvas->Font(), background, marker, pressed);
    canvas->Brush()->SetColor(background);
    if (Themed())
        PaintHeaderItem(rect, pressed);
    else
        canvas->FillRect(rect);
    // A multi-line title keeps its leaf at the bottom of the cell; its groups are painted over
    // the cells they span once every cell is done (Paint).
    const THeadTreeNode* leaf = m_titleTree->LeafOf(dataCol);
    if (leaf)
        rect.top = std::min(rect.bottom, m_titleTree->BandRect(*leaf, dataCol, rect).top);
    const int markWidth = std::clamp(title->PaintedMarkerWidth(marker), 0, std::max(0, rect.right - rect.left));
    const TRect markerRect{rect.right - markWidth, rect.top, rect.right, rect.bottom};
    // A caption beside a marker keeps its margin from it, as from the title's left edge.
    TRect captionRect = rect;
    captionRect.right = std::max(rect.left, rect.right - TColumnTitleGx::CaptionCut(markWidth));
    if (m_titleImages && title->ImageIndex() >= 0)
        DrawImageClipped(m_titleImages, nullptr, *canvas, captionRect, leaf ? taCenter : title->Alignment(), 0,
                         title->ImageIndex());
    else
        PaintTitleCaption(*title, captionRect, leaf ? leaf->Text() : title->Caption(), leaf != nullptr);
    if (markWidth > 0)
        title->PaintSortMarker(*canvas, marker, markerRect);
    DrawRaisedEdge(rect);
}

// Vertical titles read upwards; a multi-line title's leaf is centred and wrapped, as is any
// title of a fixed title height; other titles keep to one line. All end in "..." when asked.
void TCustomDBGridGx::PaintTitleCaption(const TColumnTitleGx& title, const TRect& rect, const std::string& caption,
                                        bool leaf)
{
    TCanvas& canvas = *Canvas();
    if (title.Orientation() == tohVertical) {
        (void)DrawCellTextVertical(canvas, rect, false, TColumnTitleGx::CaptionMargin, 2, caption, title.Alignment(),
                                   tlCenter, false);
        return;
    }
    const bool wrap = leaf || FixedTitleHeight();
    DrawCellText(canvas, rect, false, TColumnTitleGx::CaptionMargin, 2, caption, leaf ? taCenter : title.Alignment(),
                 wrap ? tlTop : tlCenter, wrap, title.EndEllipsis(), 0, 0, false);
}

void TCustomDBGridGx::Paint()
{
    TCustomGridGx::Paint();
    if (m_useMultiTitle && m_options.Contains(dgTitles) && !GridLoading())
        m_titleTree->PaintBands();
    m_recordMoving->Painted();
}

// With dghAutoSortMarking a click on a title button moves its marker on: none, down, up, down...;
// with Ctrl held the marker goes back to none after up, and with dghMultiSortMarking the other
// markers stay.
void TCustomDBGridGx::MarkSortOnTitleClick(TColumnGx& column, TShiftState shift, bool button)
{
    if (!m_optionsGx.Contains(dghAutoSortMarking) || !button)
        return;
    column.Title()->ToggleSortMarker(shift.Contains(ssCtrl));
    if (m_titleOffset > 0)
        InvalidateGridRect({0, 0, ColCount() - 1, m_titleOffset - 1});
    SortMarkingChanged();
}

// The program's handler sorts, else the data set follows the new markers where the centre knows how.
void TCustomDBGridGx::SortMarkingChanged()
{
    if (m_onSortMarkingChanged)
        m_onSortMarkingChanged(this);
    else if (m_center)
        m_center->ApplySorting(*this);
}
