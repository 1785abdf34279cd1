/*
 * Paints each cell of the data grid. DrawCell sends footer rows, the indicator column, title,
 * filter and leading rows, and data rows to their own painters, and fills cells that have no
 * column or no record with a background colour. Data cells are read with the data link's active
 * record moved to the painted row by TActiveRecordSwap, which brings the earlier record back even
 * when a handler raises. A data cell's colours pass from the column through RowColor,
 * GetCellParams and DataCellColors. Its content, required mark, handlers, focus rectangle,
 * duplicate covers and 3D edge are then drawn in that order.
 */
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxIncSearch.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "libs/grid/core/painting/DBGridGxCellMarks.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"

#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/editing/DBGridInplaceEdit.h"
#include "libs/grid/core/painting/DBGridGxStyle.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/winapi/gdi/DrawHelpers.h"

#include <algorithm>

namespace detail = grid_core::detail;

namespace {

// The buttons a column shows in every row, right of its text: the built-in one at the right edge,
// the visible EditButtons leftwards from it, each as high as the cell. Answers where the text ends.
int PaintCellButtons(HWND grid, HDC dc, const TRect& area, const TColumnGx& column)
{
    // `right` walks leftwards: each painted button takes its width from it, clamped at area.left,
    // so in a narrow cell the last button gets whatever room is left.
    int right = area.right;
    const auto paint = [&](const TEditButtonGx* button, TEditButtonStyleGx style) {
        const int left = std::max<int>(area.left, right - CellButtonWidth(button));
        PaintCellButtonFace(grid, dc, TRect{left, area.top, right, area.bottom}, button, style, false);
        right = left;
    };
    if (const TBuiltInButtonKindGx kind = column.BuiltInButtonKind(); kind != bbkNone)
        paint(nullptr, BuiltInButtonStyle(static_cast<TEditStyleGx>(kind)));
    const TEditButtonsGx& buttons = *column.EditButtons();
    // The loop stops once the buttons fill the cell, so any buttons that would lie further left
    // are not painted.
    for (int i = 0; i < buttons.Count() && right > area.left; ++i) {
        if (buttons.Items(i)->Visible())
            paint(buttons.Items(i), buttons.Items(i)->Style());
    }
    return right;
}

// Puts the link's active record on a painted row and back, also when a handler raises.
class TActiveRecordSwap {
public:
    // m_saved is read before the switch, so the destructor restores whatever record was active
    // when the swap was made.
    TActiveRecordSwap(TGridDataLinkGx& link, int record) : m_link(link), m_saved(link.ActiveRecord())
    {
        m_link.SetActiveRecord(record);
    }
    ~TActiveRecordSwap() { m_link.SetActiveRecord(m_saved); }
    TActiveRecordSwap(const TActiveRecordSwap&) = delete;
    TActiveRecordSwap& operator=(const TActiveRecordSwap&) = delete;

private:
    TGridDataLinkGx& m_link;
    int m_saved;
};

} // namespace

void TCustomDBGridGx::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    // An empty or reversed rectangle paints nothing.
    if (rect.left >= rect.right)
        return;
    TCanvas* canvas = Canvas();
    // While the grid loads, only the background is painted; no column, data link or footer is
    // touched.
    if (GridLoading()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
        return;
    }
    // Footer rows follow the RowCount rows, so with RowCount 12, row 13 is footer 1. The column is
    // passed without the indicator offset.
    if (row >= RowCount()) {
        PaintFooterCell(col - m_indicatorOffset, row - RowCount(), rect, state);
        return;
    }
    if (col < m_indicatorOffset) {
        PaintIndicatorCell(row, rect);
        return;
    }
    const int dataCol = col - m_indicatorOffset;
    // A grid column beyond the end of the column list gets a null column, and with it only a
    // background fill.
    TColumnGx* column = dataCol < m_columns->Count() ? m_columns->ColumnAt(dataCol) : nullptr;
    if (row < m_titleOffset) {
        // Rows between the title rows and m_titleOffset go to DrawLeadingCell. The filter row is
        // checked before a plain title.
        if (row >= TitleRowCount())
            DrawLeadingCell(dataCol, row - TitleRowCount(), rect, state);
        else if (column && m_filterRow->IsRow(row))
            m_filterRow->PaintCell(*column, rect);
        else if (column)
            PaintTitleCell(*column, rect);
        return;
    }
    const int dataRow = row - m_titleOffset;
    // With m_titleOffset 1 and 5 records, grid row 6 (dataRow 5) has no record and gets the
    // column's colour only.
    if (column && m_dataLink->Active() && dataRow < m_dataLink->RecordCount())
        PaintDataCell(dataCol, dataRow, rect, state);
    else
        FillEmptyCell(column, rect);
}

bool TCustomDBGridGx::ShowsNoRows() const { return !m_dataLink->Active() || m_dataLink->RecordCount() == 0; }

void TCustomDBGridGx::DrawLeadingCell(int, int, const TRect& rect, TGridDrawState)
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(rect);
}

void TCustomDBGridGx::DrawRaisedEdge(const TRect& rect)
{
    if (!m_optionsGx.Contains(dghFixed3D) || Themed())
        return;
    DrawEdgeRing(Canvas()->Handle(), rect, EdgeColors().Raised, BF_RECT);
}

// The current record's row shows its mark: an arrow while browsing, a bar while it is edited and
// a star while it is inserted. Marked rows are shaded like selected titles, and the arrow of a
// marked current row takes the shaded text colour.
void TCustomDBGridGx::PaintIndicatorCell(int row, TRect rect)
{
    TCanvas* canvas = Canvas();
    const int dataRow = row - m_titleOffset;
    const bool hasRecord = row >= m_titleOffset && m_dataLink->Active() && dataRow < m_dataLink->RecordCount();
    bool marked = false;
    // The record is switched only when marking can apply, that is when all rows are selected or
    // multi-select is on; the row's own selection is read from the swapped-in active record.
    if (hasRecord && (m_selection->SelectionType() == gstAll || m_options.Contains(dgMultiSelect))) {
        TActiveRecordSwap swap(*m_dataLink, dataRow);
        marked = m_selection->SelectionType() == gstAll || m_selectedRows->IsCurrentSelected();
    }
    TColor background = FixedColor();
    canvas->Font()->SetColor(clBlack);
    if (marked) {
        // With a style attached, the style picks the shaded colours; otherwise the row is dark
        // grey with white text.
        if (m_style)
            m_style->HighlightTitleCellColor(GridHasFocus(), *canvas->Font(), background, true, thDarkGx);
        else {
            background = TColor(RGB(64, 64, 64));
            canvas->Font()->SetColor(clWhite);
        }
    }
    canvas->Brush()->SetColor(background);
    // Title rows of themed grids paint as header items, drawn pressed when that fixed cell is
    // pressed.
    if (row < TitleRowCount() && Themed())
        PaintHeaderItem(rect, FixedCellPressed(0, row));
    else
        canvas->FillRect(rect);
    DrawRaisedEdge(rect);
    // Only the active record's row gets a mark. It is drawn in the font colour, so a shaded row's
    // mark matches the shaded text.
    if (!hasRecord || dataRow != m_dataLink->ActiveRecord())
        return;
    const TDataSetState state = m_dataLink->DataSet()->State();
    const detail::TIndicatorMarkGx mark = state == dsInsert ? detail::imInsertingGx
                                          : state == dsEdit ? detail::imEditingGx
                                                            : detail::imCurrentGx;
    detail::DrawIndicatorMark(*canvas, rect, mark, canvas->Font()->Color());
}

// Records take turns in the odd and even colours by their numbers: the data set's own, or those
// the sum list gives a data set that does not number its records.
TColor TCustomDBGridGx::RowColor(TColumnGx& column) const
{
    const TColor color = column.Color();
    // A column with a colour of its own keeps it; only columns left on the grid's colour
    // alternate, and only when the records are numbered.
    const bool numbered = m_dataLink->DataSet()->IsSequenced() || (m_sumList->Active() && m_sumList->VirtualRecords());
    if (color != Color() || !numbered)
        return color;
    // This runs while PaintDataCell has the painted row's record active: an odd number such as 3
    // takes OddRowColor, and 4 takes EvenRowColor.
    return m_sumList->ReadRecNo() % 2 != 0 ? OddRowColor() : EvenRowColor();
}

void TCustomDBGridGx::PaintDataCell(int dataCol, int dataRow, TRect rect, TGridDrawState state)
{
    TColumnGx* column = m_columns->ColumnAt(dataCol);
    const bool currentRow = dataRow == m_dataLink->ActiveRecord();
    // The duplicate checks run before the swap below; DuplicateOfRecord switches the active record
    // itself and restores it.
    const bool sameAsAbove = column->HideDuplicates() && DuplicateOfRecord(*column, dataRow, dataRow - 1);
    const bool sameAsBelow = column->HideDuplicates() && DuplicateOfRecord(*column, dataRow, dataRow + 1);
    TActiveRecordSwap swap(*m_dataLink, dataRow);
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(column->Font());
    if (m_selection->IsShownCellSelected(dataCol))
        state.Include(gdSelected);
    // params is the grid's own member, refilled for each cell. GetCellParams may change its state,
    // font and background.
    TColCellParamsGx& params = m_cellParams;
    column->FillColCellParams(params);
    params.Col = dataCol + m_indicatorOffset;
    params.Row = dataRow + m_titleOffset;
    params.State = state;
    params.Font = canvas->Font();
    params.Background = RowColor(*column);
    GetCellParams(*column, false, params);
    state = params.State;
    // When a handler pointed params.Font at another font, that font is copied into the canvas
    // font.
    if (params.Font != canvas->Font())
        canvas->Font()->Assign(params.Font);
    // DataCellColors may mark the cell as selected for the handlers that follow, for example the
    // current row under dgRowSelect.
    if (DataCellColors(state.Contains(gdSelected), currentRow, *canvas->Font(), params.Background))
        state.Include(gdSelected);
    canvas->Brush()->SetColor(params.Background);
    // A cell repeating the one above shows only its background, so a run of equal values shows its
    // text once, in its first row.
    if (DefaultDrawing() && sameAsAbove)
        canvas->FillRect(rect);
    else if (DefaultDrawing())
        DrawCellContent(rect, *column, params);
    PaintRequiredMark(*column, currentRow, rect);
    // OnDrawDataCell runs only while the columns are in their default state; OnDrawColumnCell is
    // called whatever that state is.
    if (m_onDrawDataCell && m_columns->State() == csDefaultGx)
        m_onDrawDataCell(this, rect, column->Field(), state);
    DrawColumnCell(rect, dataCol, column, state);
    if (currentRow && m_incSearch->Running() && column == KeyedColumn())
        m_incSearch->PaintMark(*canvas, rect);
    if (DefaultDrawing() && state.Contains(gdFocused) && !m_options.Contains(dgRowSelect) && Focused())
        canvas->DrawFocusRect(rect);
    // The covers are drawn last among the cell's painting, so they sit over the row lines between
    // equal neighbours.
    if (sameAsAbove)
        CoverRowLine(*column, rect, true);
    if (sameAsBelow)
        CoverRowLine(*column, rect, false);
    if (DataCell3D(dataCol + m_indicatorOffset) && !Themed())
        DrawEdgeRing(canvas->Handle(), rect, EdgeColors().Raised, BF_RECT);
}

// Cells of frozen columns are raised with dghFrozen3D, the others with dghData3D.
bool TCustomDBGridGx::DataCell3D(int gridCol) const
{
    return m_optionsGx.Contains(gridCol < FixedCols() ? dghFrozen3D : dghData3D);
}

// Whether the record shown in otherRow shows the same text in the column as the one in dataRow.
bool TCustomDBGridGx::DuplicateOfRecord(TColumnGx& column, int dataRow, int otherRow)
{
    // Rows outside the shown records never count as duplicates, so the first and last shown rows
    // compare with nothing beyond them.
    if (otherRow < 0 || otherRow >= m_dataLink->RecordCount())
        return false;
    std::string other;
    {
        // Each text is read under its own swap, and each swap restores the record that was active
        // before the call.
        TActiveRecordSwap swap(*m_dataLink, otherRow);
        other = column.DisplayText();
    }
    TActiveRecordSwap swap(*m_dataLink, dataRow);
    return column.DisplayText() == other;
}

// Equal neighbours read as one cell: the row line between them takes the column's colour.
void TCustomDBGridGx::CoverRowLine(TColumnGx& column, const TRect& rect, bool above)
{
    if (!m_options.Contains(dgRowLines))
        return;
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(column.Color());
    // Above the cell, the line is the GridLineWidth pixels just over its top; below it, the line
    // is those starting at its bottom.
    const int y = above ? rect.top - GridLineWidth() : rect.bottom;
    canvas->FillRect(TRect{rect.left, y, rect.right, y + GridLineWidth()});
}

// A required field left empty in the record being edited or inserted is underlined in red dots.
void TCustomDBGridGx::PaintRequiredMark(TColumnGx& column, bool currentRow, const TRect& rect)
{
    TField* field = column.Field();
    if (!column.HighlightRequired() || !currentRow || !field)
        return;
    const TDataSetState state = m_dataLink->DataSet()->State();
    bool draw = (state == dsEdit || state == dsInsert) && field->Required() && field->IsNull();
    // The handler gets the display text and may overturn `draw` either way.
    if (column.OnCheckDrawRequiredState())
        column.OnCheckDrawRequiredState()(&column, column.DisplayText(), draw);
    if (!draw)
        return;
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psDot);
    // The dots run along the cell's last pixel row, from 2 pixels in on the left to 3 in on the
    // right. The pen goes back to solid afterwards, but its red colour stays.
    canvas->MoveTo(rect.left + 2, rect.bottom - 1);
    canvas->LineTo(rect.right - 3, rect.bottom - 1);
    canvas->Pen()->SetStyle(psSolid);
}

void TCustomDBGridGx::FillEmptyCell(TColumnGx* column, const TRect& rect)
{
    Canvas()->Brush()->SetColor(column ? column->Color() : Color());
    Canvas()->FillRect(rect);
}

bool TCustomDBGridGx::DataCellColors(bool selected, bool currentRow, TFont& font, TColor& background)
{
    const bool focused = GridHasFocus();
    THighlightCellGx cell;
    cell.GridFocused = focused;
    cell.AlwaysShowSelection = m_options.Contains(dgAlwaysShowSelection);
    cell.FocusHighlightApplies = focused && m_optionsGx.Contains(dghHighlightFocus);
    // The cell counts as current only on the active record and only when it is selected or the
    // whole row is.
    cell.Current = currentRow && (selected || m_options.Contains(dgRowSelect));
    // With dghRowHighlight the whole current row shows, unless cells are marked.
    const bool rowHighlight = m_optionsGx.Contains(dghRowHighlight) && m_selection->SelectionType() == gstNon;
    const bool marked = selected || (currentRow && (m_options.Contains(dgRowSelect) || rowHighlight));
    // A marked cell shows as highlighted only with dgAlwaysShowSelection, or with
    // dghHighlightFocus while the grid has focus.
    cell.Highlighted = marked && (cell.AlwaysShowSelection || cell.FocusHighlightApplies);
    // A style decides the colours by itself; its answer is also what tells whether the cell is
    // selected.
    if (m_style)
        return m_style->HighlightDataCellColor(cell, font, background);
    if (!cell.Highlighted)
        return false;
    // Without a style, focus gives the system highlight; an unfocused current cell gets button
    // shadow, and any other marked cell gets button face with its font unchanged.
    if (focused) {
        background = clHighlight;
        font.SetColor(clHighlightText);
    } else if (cell.Current) {
        background = clBtnShadow;
        font.SetColor(clHighlightText);
    } else {
        background = clBtnFace;
    }
    return true;
}

bool TCustomDBGridGx::GridHasFocus() const { return Focused(); }

void TCustomDBGridGx::DrawColumnCellDefault(const TRect& rect, int /*dataCol*/, TColumnGx* column, TGridDrawState state)
{
    // This uses only the column's own parameters, with no GetCellParams and no row colour, painted
    // on whatever brush colour the canvas already holds.
    TColCellParamsGx params;
    column->FillColCellParams(params);
    params.State = state;
    DrawCellContent(rect, *column, params);
}

// The cell's text, image or check box as its parameters give them, on the brush's colour.
void TCustomDBGridGx::DrawCellContent(const TRect& rect, TColumnGx& column, const TColCellParamsGx& params)
{
    TRect area = rect;
    int margin = 2;
    // With dghFooter3D the content shrinks by one pixel on each side, and the text margin drops to
    // 1.
    if (m_optionsGx.Contains(dghFooter3D)) {
        InflateRect(&area, -1, -1);
        margin = 1;
    }
    // Check-box and image columns fill the cell and draw their mark only; they get no text and no
    // buttons.
    if (column.CellImageKind() == cikCheckboxes) {
        Canvas()->FillRect(area);
        detail::DrawCheckBox(*Canvas(), area, params.CheckboxState);
        return;
    }
    if (column.CellImageKind() == cikImages) {
        Canvas()->FillRect(area);
        detail::DrawColumnImage(*Canvas(), area, column, params.ImageIndex);
        return;
    }
    // The buttons take room from the right, so the text ends where the leftmost button begins.
    if (column.AlwaysShowEditButton())
        area.right = PaintCellButtons(Handle(), Canvas()->Handle(), area, column);
    // Flat grids use one pixel less vertical margin than horizontal margin.
    const int verticalMargin = Flat() ? margin - 1 : margin;
    DrawCellText(*Canvas(), area, true, margin, verticalMargin, params.Text, params.Alignment, column.Layout(),
                 column.WordWrap() && m_wordWrapFits, column.EndEllipsis(), 0, 0, false);
}

void TCustomDBGridGx::DrawColumnCell(const TRect& rect, int dataCol, TColumnGx* column, TGridDrawState state)
{
    // Without a handler, this paints nothing.
    if (m_onDrawColumnCell)
        m_onDrawColumnCell(this, rect, dataCol, column, state);
}
