/*
 * Implements the data-aware grid, which binds to a data set through a data link. It shows one
 * record per row and one column object per data column, after an optional indicator column. The
 * constructor builds the columns, link, fonts, sum list, selection, scroll bars, filter row and
 * input helpers, maps the data-aware options onto the base grid's options, and registers with the
 * default style and the grid center. The data link reports through the Link methods, which
 * relayout, repaint, scroll or refresh the editor. Grid columns map to column objects by
 * subtracting m_indicatorOffset.
 */
#include "libs/grid/core/DBGridGx.h"

#include "libs/grid/core/DBGridGxCellHint.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/DBGridGxIncSearch.h"
#include "libs/grid/core/DBGridGxRecordMoving.h"
#include "libs/grid/core/DBGridGxSelectionInput.h"
#include "libs/grid/core/columns/DBGridGxIndicatorTitle.h"
#include "libs/grid/core/columns/DBGridGxTitleTree.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "libs/grid/core/painting/DBGridGxStyle.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <stdexcept>

namespace {

// What form data gives a grid: its columns and its title settings.
void DescribeDBGrid(TClassBuilder& c)
{
    using C = TCustomDBGridGx;
    // Columns is written to form data only when ColumnsCustomized holds. Each of the other
    // properties pairs a getter, a setter and a default.
    c.Object("Columns", &C::ColumnsCollection).StoredWhen(&C::ColumnsCustomized);
    c.Boolean("RowSizingAllowed", &C::RowSizingAllowed, &C::SetRowSizingAllowed).Default(false);
    c.Integer("TitleHeight", &C::TitleHeight, &C::SetTitleHeight).Default(0);
    c.Integer("TitleLines", &C::TitleLines, &C::SetTitleLines).Default(0);
    c.Boolean("UseMultiTitle", &C::UseMultiTitle, &C::SetUseMultiTitle).Default(false);
    c.Integer("VTitleMargin", &C::VTitleMargin, &C::SetVTitleMargin).Default(10);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomDBGridGx, TCustomGridGx, nullptr, DescribeDBGrid)

const TTypeInfo& DBGridOptionsTypeInfo()
{
    // Both type records are built once, on the first call, and the same set type is returned after
    // that. The set type is built over the member enumeration.
    static const TTypeInfo member = EnumerationTypeInfo(
        "TDBGridOption",
        {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize", "dgColLines", "dgRowLines",
         "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect"});
    static const TTypeInfo info = SetTypeInfo("TDBGridOptions", member);
    return info;
}

// Delegates to the other constructor with the default column class.
TCustomDBGridGx::TCustomDBGridGx(TComponent* owner) : TCustomDBGridGx(owner, TDBGridColumnGx::StaticClass()) {}

// The filter's notify lambda reads m_filterRow only when it fires, not while the members are being
// constructed.
TCustomDBGridGx::TCustomDBGridGx(TComponent* owner, TClass columnClass)
    : TCustomGridGx(owner), m_columns(std::make_unique<TDBGridColumnsGx>(this, columnClass)),
      m_dataLink(std::make_unique<TGridDataLinkGx>(*this)), m_titleFont(std::make_unique<TFont>()),
      m_footerFont(std::make_unique<TFont>()), m_columnDefValues(std::make_unique<TColumnDefValuesGx>(this)),
      m_sumList(std::make_unique<TDBGridGxSumList>(this)), m_selectedRows(std::make_unique<TBookmarkListGx>(*this)),
      m_selection(std::make_unique<TDBGridGxSelection>(*this)),
      m_horzScrollBar(std::make_unique<TDBGridGxScrollBar>(*this, sbHorizontal)),
      m_vertScrollBar(std::make_unique<TVertDBGridGxScrollBar>(*this)),
      m_stFilter(std::make_unique<TSTDBGridGxFilter>(
          TNotifyEvent::FromFunction([this](TObject*) { m_filterRow->Switched(); }))),
      m_filterRow(std::make_unique<TDBGridGxFilterRow>(*this)),
      m_incSearch(std::make_unique<grid_core::detail::TDBGridGxIncSearch>(*this)),
      m_selectionInput(std::make_unique<grid_core::detail::TDBGridGxSelectionInput>(*this)),
      m_recordMoving(std::make_unique<grid_core::detail::TDBGridGxRecordMoving>(*this)),
      m_titleTree(std::make_unique<grid_core::detail::TDBGridGxTitleTree>(*this)),
      m_cellHint(std::make_unique<grid_core::detail::TDBGridGxCellHint>(*this))
{
    // The title and footer fonts start as copies of the grid's own font.
    m_titleFont->Assign(Font());
    m_footerFont->Assign(Font());
    // The sum list starts inactive. Its change event repaints the footer, and its recalc events
    // are forwarded to m_events with the sum list as argument.
    m_sumList->SetActive(false);
    m_sumList->SetSumListChanged(TNotifyEvent::FromFunction([this](TObject*) { InvalidateFooter(); }));
    m_sumList->SetOnRecalcAll(
        TNotifyEvent::FromFunction([this](TObject*) { m_events.SumListRecalcAll(m_sumList.get()); }));
    m_sumList->SetOnAfterRecalcAll(
        TNotifyEvent::FromFunction([this](TObject*) { m_events.SumListAfterRecalcAll(m_sumList.get()); }));
    // The style and the center may be absent. StyleGone and CenterGone clear these pointers when
    // given the same object.
    m_style = DefaultGridStyle();
    if (m_style)
        m_style->RegisterGrid(this);
    m_center = GridCenter();
    if (m_center)
        m_center->RegisterGrid(this);
    m_indicatorTitle = std::make_unique<TDBGridGxIndicatorTitle>(*this);
    // The base grid's options follow ours (SetOptions maps them); start from a clean mapping.
    m_options = {};
    SetOptions(DefaultDBGridOptions);
    // Starts with a fixed row, a fixed column and one data cell, until the layout is computed at
    // the end.
    SetColCount(2);
    SetRowCount(2);
    SetFixedCols(1);
    SetFixedRows(1);
    SetColor(clWindow);
    SetTabStop(true);
    // The vertical bar counts records, not grid rows: the grid keeps it (CreateParams) and the
    // base grid only the horizontal one.
    SetScrollBars(ssHorizontalGx);
    LayoutChanged();
}

TCustomDBGridGx::~TCustomDBGridGx()
{
    // Teardown runs in this order. The filter row and the selection handler go first, and the
    // style and center are told to drop this grid. The data source is detached while the link
    // still exists. The sum list, selection, selected rows and columns follow, and the link is
    // released last.
    m_filterRow.reset();
    m_onSelectionChanged = {};
    if (m_style)
        m_style->UnregisterGrid(this);
    if (m_center)
        m_center->UnregisterGrid(this);
    m_indicatorTitle.reset();
    m_dataLink->SetDataSource(nullptr);
    m_sumList.reset();
    m_selection.reset();
    m_selectedRows.reset();
    m_columns.reset();
    m_dataLink.reset();
}

// ---- Data ---------------------------------------------------------------------------------------------------------

TDataSource* TCustomDBGridGx::DataSource() const { return m_dataLink->DataSource(); }

void TCustomDBGridGx::SetDataSource(TDataSource* source)
{
    // The same source causes no relayout.
    if (source == DataSource())
        return;
    m_dataLink->SetDataSource(source);
    LayoutChanged();
}

TField* TCustomDBGridGx::SelectedField() const
{
    // Null when the current column is the indicator or lies past the columns.
    const TColumnGx* column = ColumnAtGridCol(Col());
    return column ? column->Field() : nullptr;
}

TColumnGx* TCustomDBGridGx::ColumnByFieldName(const std::string& name) const
{
    // Matching ignores letter case and returns the first match. No match raises std::runtime_error
    // instead of returning null.
    for (int i = 0; i < m_columns->Count(); ++i) {
        TColumnGx* column = m_columns->ColumnAt(i);
        if (SameText(column->FieldName(), name))
            return column;
    }
    throw std::runtime_error(Format("Field name '%s' not found", {name}));
}

TColumnGx* TCustomDBGridGx::ColumnAtGridCol(int gridCol) const
{
    // Example: with an indicator offset of 1, grid column 3 is column object 2 and grid column 0
    // gives null.
    const int index = gridCol - m_indicatorOffset;
    return index >= 0 && index < m_columns->Count() ? m_columns->ColumnAt(index) : nullptr;
}

// ---- Options ------------------------------------------------------------------------------------------------------

void TCustomDBGridGx::SetOptions(TDBGridOptions value)
{
    // Row select and the text editor exclude each other: a whole selected row has no one cell to edit.
    if (value.Contains(dgRowSelect)) {
        value.Exclude(dgEditing);
        value.Exclude(dgAlwaysShowEditor);
    }
    if (value == m_options)
        return;
    const TDBGridOptions relayoutOn{dgEditing,  dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                    dgColLines, dgRowLines,         dgRowSelect, dgAlwaysShowSelection};
    // Takes the symmetric difference of the old and new options, kept only for options that affect
    // the layout. Toggling dgTabs or dgConfirmDelete alone does not call LayoutChanged; toggling
    // dgTitles does.
    const bool relayout = !(((value - m_options) + (m_options - value)) * relayoutOn).Empty();
    m_options = value;

    // The base options are rebuilt from nothing, so clearing a data-aware option clears the base
    // options it mapped to. Row sizing follows m_rowSizingAllowed, not the option set.
    TGridOptionsGx base;
    if (value.Contains(dgColLines))
        base = base + TGridOptionsGx{goFixedVertLines, goVertLines};
    if (value.Contains(dgRowLines))
        base = base + TGridOptionsGx{goFixedHorzLines, goHorzLines};
    if (value.Contains(dgColumnResize))
        base = base + TGridOptionsGx{goColSizing, goColMoving};
    if (value.Contains(dgTabs))
        base.Include(goTabs);
    if (value.Contains(dgRowSelect))
        base.Include(goRowSelect);
    if (m_rowSizingAllowed)
        base.Include(goRowSizing);
    if (value.Contains(dgEditing))
        base.Include(goEditing);
    if (value.Contains(dgAlwaysShowEditor))
        base.Include(goAlwaysShowEditor);
    TCustomGridGx::SetOptions(base);
    // The relayout runs after the base grid already has its new options.
    if (relayout)
        LayoutChanged();
}

void TCustomDBGridGx::SetOptionsGx(TDBGridGxOptions value)
{
    // An unchanged set does nothing; any change always recomputes the layout.
    if (value == m_optionsGx)
        return;
    // Cleared while still multi-column, the other markers leave the first one numbered 1.
    if (m_optionsGx.Contains(dghMultiSortMarking) && !value.Contains(dghMultiSortMarking))
        KeepFirstSortMarker();
    m_optionsGx = value;
    LayoutChanged();
}

// Leaving multi-column sorting keeps the marker of the first sorted column only.
void TCustomDBGridGx::KeepFirstSortMarker()
{
    // Fewer than two marked columns leave nothing to clear.
    if (m_sortMarked.size() < 2)
        return;
    // The other columns are copied first, so the loop is unaffected if SetSortMarker changes
    // m_sortMarked.
    const std::vector<TColumnGx*> others(m_sortMarked.begin() + 1, m_sortMarked.end());
    for (TColumnGx* column : others)
        column->Title()->SetSortMarker(smNoneGx);
}

void TCustomDBGridGx::SetEvenRowColor(TColor value)
{
    // The comparison uses the EvenRowColor() getter. The value is stored even when it compares
    // equal, and only a change repaints.
    const bool changed = value != EvenRowColor();
    m_evenRowColor = value;
    if (changed)
        Invalidate();
}

void TCustomDBGridGx::SetOddRowColor(TColor value)
{
    // Same rule as SetEvenRowColor.
    const bool changed = value != OddRowColor();
    m_oddRowColor = value;
    if (changed)
        Invalidate();
}

void TCustomDBGridGx::SetDrawMemoText(bool value)
{
    if (value == m_drawMemoText)
        return;
    m_drawMemoText = value;
    Invalidate();
}

void TCustomDBGridGx::SetFrozenCols(int value)
{
    // Negative counts are ignored and leave the frozen columns as they were.
    if (value < 0 || value == m_frozenCols)
        return;
    m_frozenCols = value;
    LayoutChanged();
}

void TCustomDBGridGx::SetRowLines(int value)
{
    // Negative values become 0, and the layout is recomputed even when the value did not change.
    m_rowLines = std::max(0, value);
    LayoutChanged();
}

void TCustomDBGridGx::SetRowHeight(int value)
{
    // Same clamp and unconditional relayout as SetRowLines.
    m_rowHeight = std::max(0, value);
    LayoutChanged();
}

// ---- IDataGridGx ----------------------------------------------------------------------------------------------------

bool TCustomDBGridGx::GridLoading() const { return ComponentState().Contains(csLoading); }

TColumnTitleDefaultsGx TCustomDBGridGx::TitleDefaults() const
{
    const TColumnTitleDefValuesGx& title = *m_columnDefValues->Title();
    return {title.Alignment(),   title.Color(),       title.EndEllipsis(),
            title.Orientation(), title.TitleButton(), title.ToolTips()};
}

// Measures the sort index as text in the canvas font; for example, index 12 measures the string
// 12.
int TCustomDBGridGx::SortNumberWidth(int sortIndex) { return Canvas()->TextWidth(std::to_string(sortIndex)); }

void TCustomDBGridGx::ColumnsUpdated()
{
    // Keeps the current column off the indicator: with offset 1 and data columns present, column 0
    // moves to column 1.
    if (Col() < m_indicatorOffset && ColCount() > m_indicatorOffset)
        SetCol(m_indicatorOffset);
    if (!LayoutLocked())
        Invalidate();
}

bool TCustomDBGridGx::AllowsChange(bool dataSetEmpty) const
{
    // An empty data set accepts a change when inserting or appending is allowed; a non-empty one
    // needs update permission.
    return dataSetEmpty ? !(m_allowedOperations * TDBGridGxAllowedOperations{alopInsertGx, alopAppendGx}).Empty()
                        : m_allowedOperations.Contains(alopUpdateGx);
}

void TCustomDBGridGx::LinkActiveChanged(bool active)
{
    m_selection->LinkActive(active);
    // The sum list follows the data set only while the link is active and gets null otherwise; the
    // layout is recomputed afterwards.
    m_sumList->FollowDataSet(*m_columns, m_dataLink->Active() ? m_dataLink->DataSet() : nullptr);
    LayoutChanged();
}

void TCustomDBGridGx::LinkDataSetChanged()
{
    // The row count and top record come first, then the current row and the record-counting
    // vertical bar, before the repaint and the editor reload.
    UpdateRowCountAndTop();
    SyncCurrentRow();
    UpdateVertScrollBar();
    Invalidate();
    RefreshEditorFromField(nullptr);
}

void TCustomDBGridGx::LinkDataSetScrolled(int distance) { ScrollRows(distance); }

void TCustomDBGridGx::LinkLayoutChanged() { LayoutChanged(); }

void TCustomDBGridGx::LinkRecordChanged(TField* field)
{
    Invalidate();
    // Passes the changed field, where LinkDataSetChanged passes null.
    RefreshEditorFromField(field);
}

void TCustomDBGridGx::LinkEditingChanged() { InvalidateCurrentRow(); }

bool TCustomDBGridGx::FocusField(TField* field)
{
    for (int i = 0; i < m_columns->Count(); ++i) {
        // The first column bound to the field becomes current, and the result tells whether the
        // grid has focus. The result is false when no column shows the field.
        if (m_columns->ColumnAt(i)->Field() == field) {
            SetCol(i + m_indicatorOffset);
            return Focused();
        }
    }
    return false;
}

void TCustomDBGridGx::InvalidateCurrentRow()
{
    // Repaints the current row from the first to the last grid column. Nothing happens without an
    // active link or a window handle.
    if (m_dataLink->Active() && HandleAllocated())
        InvalidateGridRect({0, Row(), ColCount() - 1, Row()});
}

int TCustomDBGridGx::VisibleDataRowCount() const { return m_dataLink->Active() ? m_dataLink->RecordCount() : 0; }

int TCustomDBGridGx::TopRecordNumber() const
{
    if (!m_dataLink->Active())
        return 0;
    // Example: RecNo 15 with the active record at buffer position 3 gives 12.
    return m_dataLink->DataSet()->RecNo() - m_dataLink->ActiveRecord();
}

bool TCustomDBGridGx::RecordsNumbered() const { return m_dataLink->Active() && m_dataLink->DataSet()->IsSequenced(); }

void TCustomDBGridGx::StyleGone(TDBGridGxStyle* style)
{
    // The pointer is cleared only when it is this grid's style, so another style's disappearance
    // is ignored.
    if (m_style == style)
        m_style = nullptr;
}

void TCustomDBGridGx::CenterGone(TDBGridGxCenter* center)
{
    if (m_center == center)
        m_center = nullptr;
}

// ---- Component life ---------------------------------------------------------------------------------------------

void TCustomDBGridGx::Loaded()
{
    TCustomGridGx::Loaded();
    // After loading from form data, the layout is recomputed from the loaded properties.
    LayoutChanged();
}

void TCustomDBGridGx::CreateParams(TCreateParams& params)
{
    TCustomGridGx::CreateParams(params);
    params.Style |= WS_VSCROLL;
}

void TCustomDBGridGx::CreateWnd()
{
    TCustomGridGx::CreateWnd();
    // The layout is recomputed once the window exists.
    LayoutChanged();
}

// Leaving the grid drops an untouched new record, or else writes what the editor holds into its
// field; a field that refuses it keeps the focus in the grid.
void TCustomDBGridGx::DoExit()
{
    TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
    // The new record is cancelled only with dgCancelOnExit set, while in insert state and
    // unmodified.
    if (dataSet && m_options.Contains(dgCancelOnExit) && dataSet->State() == dsInsert && !dataSet->Modified()) {
        dataSet->Cancel();
    } else if (dataSet) {
        try {
            m_dataLink->UpdateRecord();
        } catch (...) {
            // The rethrow skips the base DoExit, so the exit does not complete while the field
            // refuses the value.
            SetFocus();
            throw;
        }
    }
    TCustomGridGx::DoExit();
}

void TCustomDBGridGx::GetCellParams(TColumnGx& column, bool editMode, TColCellParamsGx& params)
{
    if (m_onGetCellParams)
        m_onGetCellParams(this, &column, params.Font, params.Background, params.State);
    column.GetColCellParams(editMode, params);
}
