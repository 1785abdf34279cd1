// The data grid's footer rows: their layout share, their text and cells.
#include "libs/grid/core/DBGridGx.h"

#include "libs/grid/core/DBGridGxRoutines.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/rtl/Conversions.h"
#include "platform/winapi/gdi/DrawHelpers.h"

// ---- Properties -----------------------------------------------------------------------------------------------------

void TCustomDBGridGx::SetFooterRowCount(int value)
{
    // Negative counts and an unchanged count are ignored; only a real change calls LayoutChanged.
    if (value < 0 || value == m_footerRowCount)
        return;
    m_footerRowCount = value;
    LayoutChanged();
}

void TCustomDBGridGx::SetFooterColor(TColor value)
{
    // A colour change repaints only the footer rows and leaves the layout as it is.
    if (value == m_footerColor)
        return;
    m_footerColor = value;
    InvalidateFooter();
}

void TCustomDBGridGx::InvalidateFooter()
{
    if (m_footerRowCount == 0 || !HandleAllocated())
        return;
    // Footer rows are addressed as the rows just past RowCount(). With RowCount() 10 and two
    // footer rows, the rectangle spans rows 10 to 11 and columns 0 to ColCount()-1. Nothing is
    // invalidated when there are no footer rows or no window handle.
    InvalidateGridRect({0, RowCount(), ColCount() - 1, RowCount() + m_footerRowCount - 1});
}

void TCustomDBGridGx::FootersChanged(bool sums)
{
    // Only a change in what must be summed rebinds the sum list, and an inactive data link binds
    // with no data set. Every change repaints the footer.
    if (sums)
        m_sumList->BindFooters(*m_columns, m_dataLink->Active() ? m_dataLink->DataSet() : nullptr);
    InvalidateFooter();
}

// Footer rows take their share of the client height below the data rows.
int TCustomDBGridGx::FooterHeight() const
{
    if (m_footerRowCount == 0)
        return 0;
    // Each footer row takes the default row height plus one grid line when row lines are shown,
    // and one more line closes the block. For example, three rows of 18 pixels with 1-pixel lines
    // give 3*(18+1)+1 = 58.
    const int line = m_options.Contains(dgRowLines) ? GridLineWidth() : 0;
    return m_footerRowCount * (DefaultRowHeight() + line) + line;
}

// ---- Footer text ------------------------------------------------------------------------------------------------------

std::string TCustomDBGridGx::GetFooterValue(int footerRow, TColumnGx& column)
{
    // A column with no footer for this row shows empty text.
    const TColumnFooterGx* footer = column.UsedFooter(footerRow);
    if (!footer)
        return {};
    switch (footer->ValueType()) {
    case fvtSum:
    case fvtAvg:
        // Sums and averages read the data set of the grid's DataSource, while field values below
        // read the active data link's data set.
        return m_sumList->SumText(*footer, footer->ValueType() == fvtSum ? goSum : goAvg,
                                  DataSource() ? DataSource()->DataSet() : nullptr);
    case fvtCount: {
        // The count comes from the sum list's count item with an empty field name, and it is 0
        // when there is no such item. Totals are scaled by 10,000, so a stored 70,000 shows as 7.
        const TDBSum* sum = m_sumList->GetSumByOpAndFName(goCount, "");
        const double count = sum ? static_cast<double>(sum->TotalValue()) / 10000.0 : 0.0;
        return footer->DisplayFormat().empty() ? FloatToStr(count) : FormatFloat(footer->DisplayFormat(), count);
    }
    case fvtFieldValue: {
        // A name the data set lacks shows nothing rather than raising on every paint.
        TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
        TField* field = dataSet && !footer->FieldName().empty() ? dataSet->FindField(footer->FieldName()) : nullptr;
        return field ? FieldTextWithFormat(*field, footer->DisplayFormat()) : std::string{};
    }
    case fvtStaticText:
        return footer->Value();
    default:
        return {};
    }
}

// ---- Footer cells -----------------------------------------------------------------------------------------------------

std::string TCustomDBGridGx::FooterCellText(TColumnGx& column, int footerRow, TFont& font, TColor& background,
                                            TAlignment& alignment, TGridDrawState state)
{
    const TColumnFooterGx* footer = column.UsedFooter(footerRow);
    // A column without a footer item falls back to the grid's FooterFont, FooterColor and left
    // alignment. The event handler can then change the font, colour, alignment and text before
    // they are used.
    font.Assign(footer ? footer->Font() : m_footerFont.get());
    background = footer ? footer->Color() : m_footerColor;
    alignment = footer ? footer->Alignment() : taLeftJustify;
    std::string text = GetFooterValue(footerRow, column);
    if (m_onGetFooterParams)
        m_onGetFooterParams(this, column.Index(), footerRow, &column, &font, background, alignment, state, text);
    return text;
}

void TCustomDBGridGx::PaintFooterCell(int dataCol, int footerRow, TRect rect, TGridDrawState state)
{
    TCanvas* canvas = Canvas();
    // An index outside the column list paints a plain raised cell in the fixed colour, with no
    // text.
    TColumnGx* column = dataCol >= 0 && dataCol < m_columns->Count() ? m_columns->ColumnAt(dataCol) : nullptr;
    if (!column) {
        canvas->Brush()->SetColor(FixedColor());
        canvas->FillRect(rect);
        DrawRaisedEdge(rect);
        return;
    }
    const TColumnFooterGx* footer = column->UsedFooter(footerRow);
    // FooterCellText overwrites these defaults before they are used.
    TColor background = clBtnFace;
    TAlignment alignment = taLeftJustify;
    const std::string text = FooterCellText(*column, footerRow, *canvas->Font(), background, alignment, state);
    canvas->Brush()->SetColor(background);
    TRect area = rect;
    // With the 3D option the text area shrinks by a pixel on each side, which keeps the text
    // inside the edge drawn around rect.
    if (m_optionsGx.Contains(dghFooter3D))
        InflateRect(&area, -1, -1);
    // A raised footer of the face colour stands on a header item, its text over it.
    const bool headerItem = m_optionsGx.Contains(dghFooter3D) && Themed() && background == clBtnFace;
    if (headerItem)
        PaintHeaderItem(rect, false);
    else
        canvas->FillRect(rect);
    // Only a footer item can ask for wrapping or an end ellipsis; a cell without one does neither.
    const bool wrap = footer && footer->WordWrap();
    const bool ellipsis = footer && footer->EndEllipsis();
    DrawCellText(*canvas, area, !headerItem, 2, 2, text, alignment, tlCenter, wrap, ellipsis, 0, 0, false);
    // Unthemed 3D footers get a raised edge around the full rect; themed ones keep the header item
    // or the plain fill.
    if (m_optionsGx.Contains(dghFooter3D) && !Themed())
        DrawEdgeRing(canvas->Handle(), rect, EdgeColors().Raised, BF_RECT);
    // The draw event runs after all default painting, so it draws over the finished cell.
    if (m_onDrawFooterCell)
        m_onDrawFooterCell(this, dataCol, footerRow, column, rect, state);
}
