// The filter row of the data grid: its cells, its editor with the list of special items and
// values, and applying the columns' conditions.
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/editing/EditButtonLookGx.h"
#include "libs/grid/core/painting/DBGridGxStyle.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"
#include "libs/grid/core/painting/StylePartGx.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct TFilterItem {
    const char* Text;
    TFilterItemTagGx Tag;
};

constexpr std::array<TFilterItem, 4> AlwaysItems{{{"(Empty)", fitEmptyGx},
                                                  {"(Not empty)", fitNotEmptyGx},
                                                  {"(All)", fitAllGx},
                                                  {"(Clear filter)", fitClearFilterGx}}};
constexpr std::array<TFilterItem, 3> SortItems{
    {{"-", fitLineGx}, {"(Order by ascending)", fitOrderAscendingGx}, {"(Order by descending)", fitOrderDescendingGx}}};

constexpr int ListRows = 17;
constexpr int ListWidth = 100;

// The fixed colour with an eighth added to each channel, at most 255.
[[nodiscard]] TColor FilterCellColor(TColor fixed)
{
    const COLORREF rgb = ColorToRGB(fixed);
    const auto lighter = [](int channel) { return std::min(255, channel + channel / 8); };
    return static_cast<TColor>(RGB(lighter(GetRValue(rgb)), lighter(GetGValue(rgb)), lighter(GetBValue(rgb))));
}

TInplaceFilterEditorMakerGx FilterEditorMaker = nullptr;

} // namespace

void SetInplaceFilterEditorMaker(TInplaceFilterEditorMakerGx maker) { FilterEditorMaker = maker; }

// ---- The row

TDBGridGxFilterRow::TDBGridGxFilterRow(TCustomDBGridGx& grid)
    : m_grid(grid), m_localFilter(std::make_unique<TDBGridGxLocalFilter>())
{
}

TDBGridGxFilterRow::~TDBGridGxFilterRow() = default;

bool TDBGridGxFilterRow::HasCell(int dataCol) const
{
    if (!m_grid.STFilter()->Visible() || dataCol < 0 || dataCol >= m_grid.Columns().Count())
        return false;
    const TColumnGx* column = m_grid.Columns().ColumnAt(dataCol);
    return column->Visible() && column->STFilter()->Visible();
}

bool TDBGridGxFilterRow::IsRow(int row) const
{
    return m_grid.STFilter()->Visible() && row == m_grid.TitleRowCount() - 1;
}

void TDBGridGxFilterRow::Switched()
{
    if (!m_grid.STFilter()->Visible())
        CloseEditor();
    m_grid.LayoutChanged();
}

// A click on a filter cell opens its editor, and its list too when on the cell's arrow; a click on
// the data closes an open one.
bool TDBGridGxFilterRow::MouseDown(TMouseButton button, const TGridCoord& cell, int x)
{
    const int offset = m_grid.IndicatorOffset();
    if (IsRow(cell.Y) && cell.X >= offset) {
        const int dataCol = cell.X - offset;
        if (button != mbLeft || !HasCell(dataCol))
            return true;
        ShowEditor(dataCol);
        const TRect rect = m_grid.CellRect(cell.X, cell.Y);
        if (x >= rect.right - GetSystemMetrics(SM_CXVSCROLL))
            DropDown();
        return true;
    }
    if (m_active && cell.Y >= m_grid.TitleOffset())
        CloseEditor();
    return false;
}

// While the row is active, what the grid is typed goes to the editor, which takes the focus
// again (and replaces its text).
bool TDBGridGxFilterRow::TypeKey(char key)
{
    if (!m_active || (static_cast<unsigned char>(key) < ' ' && key != '\b'))
        return false;
    PlaceEditor(true);
    if (m_editor && m_editor->EditorControl().Visible() && m_editor->EditorControl().HandleAllocated())
        (void)PostMessageA(m_editor->EditorControl().Handle(), WM_CHAR, static_cast<unsigned char>(key), 0);
    return true;
}

// The wheel steps through the editor's values; a cancel-mode notice closes its list.
bool TDBGridGxFilterRow::ForwardMessage(TMessage& message)
{
    if (!m_editor || !m_active || !m_editor->EditorControl().Visible())
        return false;
    message.Result = m_editor->EditorControl().Perform(message.Msg, message.WParam, message.LParam);
    return true;
}

void TDBGridGxFilterRow::TakeFocus()
{
    TWinControl* editor = m_editor ? &m_editor->EditorControl() : nullptr;
    if (editor && m_active && editor->Visible() && editor->CanFocus() && !editor->Focused())
        editor->SetFocus();
}

TColumnGx* TDBGridGxFilterRow::EditedColumnObject() const
{
    return HasCell(m_dataCol) ? m_grid.Columns().ColumnAt(m_dataCol) : nullptr;
}

// The maker gives a hidden editor hosted by the grid; the row dresses it as its cells.
void TDBGridGxFilterRow::CreateEditor()
{
    if (!FilterEditorMaker)
        return;
    m_editor = FilterEditorMaker(m_grid, *this);
    TWinControl& control = m_editor->EditorControl();
    control.SetVisible(false);
    control.SetParent(&m_grid);
    control.Font()->Assign(m_grid.Font());
    control.Font()->SetColor(clBlue);
    control.SetColor(FilterCellColor(m_grid.FixedColor()));
    m_editor->SetFlatLook(m_grid.Flat());
}

void TDBGridGxFilterRow::ShowEditor(int dataCol)
{
    if (!HasCell(dataCol))
        return;
    if (!m_editor)
        CreateEditor();
    if (!m_editor)
        return;
    if (TDataSet* dataSet = m_grid.DataLink().DataSet(); dataSet && dataSet->Active())
        dataSet->CheckBrowseMode();
    const int filterRow = m_grid.TitleRowCount() - 1;
    const int gridCol = dataCol + m_grid.IndicatorOffset();
    if (m_active && m_dataCol != dataCol) {
        m_editor->EditorControl().SetVisible(false);
        m_grid.InvalidateCell(m_dataCol + m_grid.IndicatorOffset(), filterRow);
    }
    m_dataCol = dataCol;
    m_active = true;
    m_grid.HideEditor();
    if (m_grid.Options().Contains(dgRowSelect)) {
        if (gridCol >= m_grid.FixedCols() && gridCol < m_grid.LeftCol())
            m_grid.SetLeftCol(gridCol);
        while (gridCol >= m_grid.FixedCols() && gridCol >= m_grid.LeftCol() + m_grid.VisibleColCount() &&
               m_grid.LeftCol() < gridCol)
            m_grid.SetLeftCol(m_grid.LeftCol() + 1);
    } else {
        m_grid.SetCol(gridCol);
    }
    m_grid.InvalidateCell(gridCol, filterRow);
    PlaceEditor(true);
}

void TDBGridGxFilterRow::DropDown()
{
    if (m_active && m_editor && m_editor->EditorControl().Visible())
        m_editor->OpenList();
}

void TDBGridGxFilterRow::PlaceEditor(bool refill)
{
    // An inactive row leaves the cell editor alone.
    if (m_grid.STFilter()->Updating() || !m_editor || !m_active)
        return;
    if (!HasCell(m_dataCol)) {
        CloseEditor();
        return;
    }
    TWinControl& control = m_editor->EditorControl();
    if (m_grid.DataSelection().SelectionType() != gstNon) {
        control.SetVisible(false);
        return;
    }
    const TRect cell = m_grid.CellRect(m_dataCol + m_grid.IndicatorOffset(), m_grid.TitleRowCount() - 1);
    if (cell.right <= cell.left) {
        control.SetVisible(false);
        return;
    }
    control.SetBounds(cell.left + 1, cell.top, cell.right - cell.left - 1, cell.bottom - cell.top);
    if (refill) {
        SetupEditor();
        control.SetVisible(true);
        if (control.CanFocus())
            control.SetFocus();
        if (control.HandleAllocated())
            (void)SendMessageA(control.Handle(), EM_SETSEL, 0, -1);
    }
    if (control.HandleAllocated())
        (void)SendMessageA(control.Handle(), EM_SCROLLCARET, 0, 0);
}

void TDBGridGxFilterRow::SetupEditor()
{
    m_editor->ListItems().Clear();
    m_itemTags.clear();
    const TColumnGx* column = EditedColumnObject();
    if (!column)
        return;
    const TSTColumnFilterGx& filter = *column->STFilter();
    ShowText(filter.ExpressionStr());
    m_editor->SetListSize(filter.DropDownListRows() > 0 ? filter.DropDownListRows() : ListRows,
                          filter.DropDownListWidth() > 0 ? filter.DropDownListWidth() : ListWidth);
}

void TDBGridGxFilterRow::ShowText(const std::string& text) { m_editor->SetValueAndText(Null(), text); }

// The cell editor comes back (with dgAlwaysShowEditor) only when the row was the one editing.
void TDBGridGxFilterRow::CloseEditor()
{
    if (m_grid.STFilter()->Updating())
        return;
    const bool wasActive = std::exchange(m_active, false);
    if (m_editor && m_editor->EditorControl().Visible()) {
        TWinControl& control = m_editor->EditorControl();
        if (control.Focused() && m_grid.CanFocus())
            m_grid.SetFocus();
        control.SetVisible(false);
    }
    if (!wasActive)
        return;
    if (m_grid.TitleOffset() > 0)
        m_grid.InvalidateCell(m_dataCol + m_grid.IndicatorOffset(), m_grid.TitleRowCount() - 1);
    if (m_grid.Options().Contains(dgAlwaysShowEditor))
        m_grid.ShowEditor();
    else
        m_grid.HideEditor();
}

// The editor's text becomes its column's condition unless it is what the column already holds
// (a value chosen from the list keeps its exact condition that way).
void TDBGridGxFilterRow::TakeEditorText()
{
    TColumnGx* column = EditedColumnObject();
    if (!column || !m_editor || !m_editor->EditorControl().Visible())
        return;
    const std::string text = m_editor->EditorText();
    if (text != column->STFilter()->ExpressionStr())
        column->STFilter()->SetExpressionStr(text);
}

void TDBGridGxFilterRow::Apply()
{
    const int leftCol = m_grid.LeftCol();
    const auto settle = [&] {
        if (leftCol < m_grid.ColCount() && leftCol >= m_grid.FixedCols())
            m_grid.SetLeftCol(leftCol);
        PlaceEditor(true);
        if (m_grid.SumList()->Active())
            m_grid.SumList()->RecalculateTotals();
        m_grid.Invalidate();
    };
    try {
        TakeEditorText();
        if (m_grid.OnApplyFilter()) {
            m_grid.OnApplyFilter()(&m_grid);
        } else {
            m_grid.BeginLayout();
            try {
                // The centre hands the conditions to the data set's own filtering where its class
                // has some, else back to the grid to filter in memory.
                if (TDBGridGxCenter* center = m_grid.Center())
                    center->ApplyFilter(m_grid);
                else
                    ApplyInMemory();
            } catch (...) {
                m_grid.EndLayout();
                throw;
            }
            m_grid.EndLayout();
        }
    } catch (...) {
        settle();
        throw;
    }
    settle();
}

void TDBGridGxFilterRow::ApplyInMemory()
{
    TDBGridGxLocalFilter::TConditions conditions;
    for (int i = 0; i < m_grid.Columns().Count(); ++i) {
        const TSTColumnFilterGx* filter = m_grid.Columns().ColumnAt(i)->STFilter();
        if (filter->HasCondition() && !filter->FilterFieldName().empty())
            conditions.emplace_back(filter->FilterFieldName(), filter->AppliedExpression());
    }
    m_localFilter->Apply(m_grid.DataLink().Active() ? m_grid.DataLink().DataSet() : nullptr, std::move(conditions));
}

void TDBGridGxFilterRow::ClearColumnFilters()
{
    CloseEditor();
    for (int i = 0; i < m_grid.Columns().Count(); ++i)
        m_grid.Columns().ColumnAt(i)->STFilter()->Clear();
    m_grid.Invalidate();
}

// ---- The list

void TDBGridGxFilterRow::FillItems(TColumnGx& column)
{
    TStrings& items = m_editor->ListItems();
    items.BeginUpdate();
    items.Clear();
    m_itemTags.clear();
    const auto add = [&](const std::string& text, TFilterItemTagGx tag) {
        items.Add(text);
        m_itemTags.push_back(tag);
    };
    for (const TFilterItem& item : AlwaysItems)
        add(item.Text, item.Tag);
    if (m_grid.OptionsGx().Contains(dghAutoSortMarking) && column.Title()->TitleButton())
        for (const TFilterItem& item : SortItems)
            add(item.Text, item.Tag);
    for (const std::string& value : ColumnValues(column))
        add(value, fitValueGx);
    items.EndUpdate();
}

// The distinct values of a field over the records, in order; the cursor stays where it was.
std::vector<std::string> TDBGridGxFilterRow::DistinctValues(TDataSet& dataSet, const TField& field) const
{
    std::vector<std::string> values;
    const TBookmarkStr position = dataSet.Bookmark();
    const bool lift = m_localFilter->FilteredDataSet() == &dataSet;
    dataSet.DisableControls();
    try {
        if (lift)
            m_localFilter->SetLifted(true);
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            if (!field.IsNull())
                values.push_back(field.AsString());
        if (lift)
            m_localFilter->SetLifted(false);
        if (!position.empty())
            dataSet.SetBookmark(position);
    } catch (...) {
        if (lift)
            m_localFilter->SetLifted(false);
        dataSet.EnableControls();
        throw;
    }
    dataSet.EnableControls();
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// A column that filters on keys lists the shown values of its list records. Otherwise the column's
// values over the records shown; with a key list and a pick list, the pick text of each key it
// lists (a key beyond the pick list shows itself).
std::vector<std::string> TDBGridGxFilterRow::ColumnValues(TColumnGx& column) const
{
    const TSTColumnFilterGx& filter = *column.STFilter();
    if (TDataSet* list = filter.LookupDataSet(); list && list->Active() && !filter.KeyFieldName().empty()) {
        const TField* shown = list->FindField(filter.ListFieldName());
        return shown ? DistinctValues(*list, *shown) : std::vector<std::string>{};
    }
    const TField* field = column.Field();
    TDataSet* dataSet = m_grid.DataLink().Active() ? m_grid.DataLink().DataSet() : nullptr;
    if (!field || !dataSet)
        return {};
    std::vector<std::string> values = DistinctValues(*dataSet, *field);
    const TStrings& keys = *column.KeyList();
    const TStrings& picks = *column.PickList();
    if (keys.Count() > 0 && picks.Count() > 0)
        for (std::string& value : values)
            if (const int index = keys.IndexOf(value); index >= 0 && index < picks.Count())
                value = picks.Strings(index);
    return values;
}

void TDBGridGxFilterRow::ChooseItem(int index)
{
    TColumnGx* column = EditedColumnObject();
    if (!column || index < 0 || index >= static_cast<int>(m_itemTags.size()))
        return;
    TSTColumnFilterGx& filter = *column->STFilter();
    switch (m_itemTags[static_cast<std::size_t>(index)]) {
    case fitValueGx:
        filter.SetExpressionValue(m_editor->ListItems().Strings(index));
        ShowText(filter.ExpressionStr());
        break;
    case fitEmptyGx:
        ShowText("=Null");
        break;
    case fitNotEmptyGx:
        ShowText("<>Null");
        break;
    case fitAllGx:
        ShowText("");
        break;
    case fitClearFilterGx:
        ClearColumnFilters();
        Apply();
        break;
    case fitLineGx:
        ShowText(filter.ExpressionStr());
        break;
    case fitOrderAscendingGx:
    case fitOrderDescendingGx:
        ShowText(filter.ExpressionStr());
        SortByItem(*column, m_itemTags[static_cast<std::size_t>(index)] == fitOrderAscendingGx);
        break;
    }
}

// ---- What the editor tells the row

void TDBGridGxFilterRow::FilterEditorKeyDown(WORD& key, TShiftState shift)
{
    if (!shift.Empty())
        return;
    if (key == VK_RETURN) {
        key = 0;
        Apply();
    } else if (key == VK_ESCAPE) {
        key = 0;
        CloseEditor();
    }
}

void TDBGridGxFilterRow::FilterEditorDropDown()
{
    if (TColumnGx* column = EditedColumnObject())
        FillItems(*column);
}

// The size the user left the list at stays with the column; an accepted close-up applies when the
// style says so.
bool TDBGridGxFilterRow::FilterEditorItemIsLine(int index) const
{
    return index >= 0 && index < static_cast<int>(m_itemTags.size()) &&
           m_itemTags[static_cast<std::size_t>(index)] == fitLineGx;
}

void TDBGridGxFilterRow::FilterEditorCloseUp(bool accept)
{
    if (TColumnGx* column = EditedColumnObject()) {
        column->STFilter()->SetDropDownListRows(m_editor->ListRows());
        column->STFilter()->SetDropDownListWidth(m_editor->ListWidth());
    }
    if (!accept)
        return;
    const TDBGridGxStyle* style = DefaultGridStyle();
    if (m_active && m_editor->EditorControl().Visible() && (!style || style->ApplyFilterOnCloseUp()))
        Apply();
}

// Only this column stays marked: down for ascending, up for descending.
void TDBGridGxFilterRow::SortByItem(TColumnGx& column, bool ascending)
{
    for (int i = 0; i < m_grid.Columns().Count(); ++i)
        m_grid.Columns().ColumnAt(i)->Title()->SetSortMarker(smNoneGx);
    m_grid.SortMarkedColumns().clear();
    column.Title()->SetSortMarker(ascending ? smDownGx : smUpGx);
    m_grid.Invalidate();
    m_grid.SortMarkingChanged();
}

// ---- Painting

// Blue text on the fixed colour lightened, and the sign of the list at the right.
void TDBGridGxFilterRow::PaintCell(TColumnGx& column, TRect rect)
{
    TCanvas* canvas = m_grid.Canvas();
    canvas->Font()->Assign(m_grid.Font());
    canvas->Font()->SetColor(clBlue);
    canvas->Brush()->SetColor(FilterCellColor(m_grid.FixedColor()));
    // A column without a filter cell shows a fixed cell: raised, or a header item in the style.
    if (!column.STFilter()->Visible() && m_grid.Themed()) {
        m_grid.PaintHeaderItem(rect, false);
        return;
    }
    canvas->FillRect(rect);
    if (!column.STFilter()->Visible())
        return;
    const int buttonWidth = std::min(GetSystemMetrics(SM_CXVSCROLL), std::max(0, rect.right - rect.left));
    TRect textRect = rect;
    textRect.right -= buttonWidth;
    DrawCellText(*canvas, textRect, true, 2, 0, column.STFilter()->ExpressionStr(), taLeftJustify, column.Layout(),
                 false, false, 0, 0, false);
    RECT button{rect.right - buttonWidth, rect.top, rect.right, rect.bottom};
    if (buttonWidth == 0)
        return;
    const HWND window = m_grid.HandleAllocated() ? m_grid.Handle() : nullptr;
    if (!PaintLookEditButton(window, canvas->Handle(), button, ebsDropDownGx, {}) &&
        !DrawStylePart(canvas->Handle(), L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL, button))
        (void)DrawFrameControl(canvas->Handle(), &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
}
