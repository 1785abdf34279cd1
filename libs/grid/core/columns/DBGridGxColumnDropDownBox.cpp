/*
 * Implements a column's drop-down box: settings of its own that are stored here, plus columns,
 * column defaults, options, local sorting and the column's OnDropDownBox events, which are all
 * forwarded to a drop-down data grid. That grid is made on first use by a process-wide maker
 * installed through SetColumnDropDownGridMaker. Until a maker exists, every grid-backed getter
 * returns null or an empty value, and every such setter does nothing. The column makes its box
 * lazily too, through TColumnGx::DropDownBox, so reading any forwarded value can create both the
 * box and the grid.
 */
#include "libs/grid/core/columns/DBGridGxColumnDropDownBox.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnDropDownGrid.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSource.h"

namespace {

// Null until installed. It is read on each DropDownGrid call, so a box whose grid was not yet made
// picks up a maker installed later.
TColumnDropDownGridMakerGx g_gridMaker = nullptr;

void DescribeDropDownBox(TClassBuilder& c)
{
    using C = TColumnDropDownBoxGx;
    c.Enum("Align", DropDownAlignTypeInfo(), &C::Align, &C::SetAlign).Default(ddaLeft);
    c.Boolean("AutoDrop", &C::AutoDrop, &C::SetAutoDrop).Default(false);
    c.Boolean("AutoFitColWidths", &C::AutoFitColWidths, &C::SetAutoFitColWidths).Default(true);
    c.Object("ColumnDefValues", &C::ColumnDefValues);
    // Columns are written only when customized. Evaluating that test calls DropDownGrid, so saving
    // can create the grid.
    c.Object("Columns", &C::Columns).StoredWhen(&C::ColumnsCustomized);
    c.Object("ListSource", &C::ListSource, &C::SetListSource);
    c.Set("Options", DBGridOptionsTypeInfo(), &C::Options, &C::SetOptions);
    c.Integer("Rows", &C::Rows, &C::SetRows).Default(7);
    c.Boolean("ShowTitles", &C::ShowTitles, &C::SetShowTitles).Default(false);
    c.Boolean("Sizable", &C::Sizable, &C::SetSizable).Default(false);
    c.Boolean("SortLocal", &C::SortLocal, &C::SetSortLocal).Default(false);
    // Read-only: form data reaches the special row's own settings through it, and it is null when
    // the row is not a TPersistent.
    c.Object("SpecRow", &C::SpecRowObject);
    c.Boolean("UseMultiTitle", &C::UseMultiTitle, &C::SetUseMultiTitle).Default(false);
    c.Integer("Width", &C::Width, &C::SetWidth).Default(0);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TColumnDropDownBoxGx, TPersistent, nullptr, DescribeDropDownBox)

const TTypeInfo& DropDownAlignTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDropDownAlign", {"ddaLeft", "ddaRight", "ddaCenter"});
    return info;
}

void SetColumnDropDownGridMaker(TColumnDropDownGridMakerGx maker) { g_gridMaker = maker; }
TColumnDropDownGridMakerGx ColumnDropDownGridMaker() { return g_gridMaker; }

TColumnDropDownBoxGx::TColumnDropDownBoxGx(TColumnGx* column)
    : m_column(column), m_listLink(std::make_unique<TDataLink>())
{
    // A special row is made only if its maker is installed when the box is constructed and the box
    // has a column. The change callback does nothing, so changes to the row notify nothing here.
    if (const TColumnSpecRowMakerGx maker = ColumnSpecRowMaker(); maker && column)
        m_specRow = maker(*column, [] {});
}

TColumnDropDownBoxGx::~TColumnDropDownBoxGx() = default;

TPersistent* TColumnDropDownBoxGx::GetOwner() const { return m_column; }

void TColumnDropDownBoxGx::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TColumnDropDownBoxGx*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    m_align = other->m_align;
    m_autoDrop = other->m_autoDrop;
    m_autoFitColWidths = other->m_autoFitColWidths;
    m_rows = other->m_rows;
    m_width = other->m_width;
    m_sizable = other->m_sizable;
    m_showTitles = other->m_showTitles;
    m_useMultiTitle = other->m_useMultiTitle;
    // The list source goes through the data link, so it reads null once that data source is gone.
    SetListSource(other->ListSource());
    // A source that never made its drop-down grid has nothing set on one; copying from it makes
    // no grid here either.
    if (!other->m_grid) {
        // The target keeps its grid but drops that grid's columns; its column defaults and options
        // stay as they were.
        if (m_grid)
            m_grid->Columns().Clear();
        return;
    }
    // This may create the target's grid now. Without a maker the grid-side settings are not copied
    // at all.
    if (TCustomDBGridGx* grid = DropDownGrid()) {
        grid->ColumnDefValues()->Assign(other->ColumnDefValues());
        // A source with non-customized columns clears the target's, so the target lists display
        // fields too.
        if (other->ColumnsCustomized())
            grid->Columns().Assign(other->Columns());
        else
            grid->Columns().Clear();
        grid->SetOptions(other->Options());
    }
}

TCustomDBGridGx* TColumnDropDownBoxGx::DropDownGrid() const
{
    // m_grid is mutable so that const getters can create the grid. Creation needs both a maker and
    // a column, and the grid, once made, lives as long as the box.
    if (!m_grid && g_gridMaker && m_column)
        m_grid = g_gridMaker(*m_column);
    return m_grid.get();
}

TDBGridColumnsGx* TColumnDropDownBoxGx::Columns() const
{
    TCustomDBGridGx* grid = DropDownGrid();
    return grid ? &grid->Columns() : nullptr;
}

bool TColumnDropDownBoxGx::ColumnsCustomized() const
{
    const TDBGridColumnsGx* columns = Columns();
    // Without a grid this reads false, so no columns are stored.
    return columns && columns->State() == csCustomizedGx;
}

TColumnDefValuesGx* TColumnDropDownBoxGx::ColumnDefValues() const
{
    TCustomDBGridGx* grid = DropDownGrid();
    return grid ? grid->ColumnDefValues() : nullptr;
}

TDBGridOptions TColumnDropDownBoxGx::Options() const
{
    TCustomDBGridGx* grid = DropDownGrid();
    // With no grid, an empty option set is returned.
    return grid ? grid->Options() : TDBGridOptions{};
}

void TColumnDropDownBoxGx::SetOptions(TDBGridOptions value)
{
    if (TCustomDBGridGx* grid = DropDownGrid())
        grid->SetOptions(value);
}

bool TColumnDropDownBoxGx::SortLocal() const
{
    const TCustomDBGridGx* grid = DropDownGrid();
    return grid && grid->SortLocal();
}

void TColumnDropDownBoxGx::SetSortLocal(bool value)
{
    if (TCustomDBGridGx* grid = DropDownGrid())
        grid->SetSortLocal(value);
}

TDataSource* TColumnDropDownBoxGx::ListSource() const { return m_listLink->DataSource(); }

void TColumnDropDownBoxGx::SetListSource(TDataSource* source) { m_listLink->SetDataSource(source); }

// ---- The column's side

TColumnDropDownBoxGx* TColumnGx::DropDownBox() const
{
    // The box keeps a non-const back pointer to its column, hence the const_cast in this lazily
    // creating const getter.
    if (!m_dropDownBox)
        m_dropDownBox = std::make_unique<TColumnDropDownBoxGx>(const_cast<TColumnGx*>(this));
    return m_dropDownBox.get();
}

// The column's drop-down box events are its drop-down data grid's.
namespace {

// Reads an event through a pointer to the grid's getter. With no grid, a default-constructed
// (empty) handler comes back. Calling it can create both the box and the grid.
template <class E>
E GridEvent(const TColumnGx& column, const E& (TCustomDBGridGx::*get)() const)
{
    const TCustomDBGridGx* grid = column.DropDownBox()->DropDownGrid();
    return grid ? (grid->*get)() : E{};
}

// Without a grid the handler is dropped, not kept for later.
template <class E>
void SetGridEvent(const TColumnGx& column, void (TCustomDBGridGx::*set)(const E&), const E& handler)
{
    if (TCustomDBGridGx* grid = column.DropDownBox()->DropDownGrid())
        (grid->*set)(handler);
}

} // namespace

// Each event pair below forwards to the same-named event of the drop-down grid.
TCheckTitleButtonEventGx TColumnGx::OnDropDownBoxCheckButton() const
{
    return GridEvent(*this, &TCustomDBGridGx::OnCheckButton);
}
void TColumnGx::SetOnDropDownBoxCheckButton(const TCheckTitleButtonEventGx& handler)
{
    SetGridEvent(*this, &TCustomDBGridGx::SetOnCheckButton, handler);
}
TDrawColumnCellEventGx TColumnGx::OnDropDownBoxDrawColumnCell() const
{
    return GridEvent(*this, &TCustomDBGridGx::OnDrawColumnCell);
}
void TColumnGx::SetOnDropDownBoxDrawColumnCell(const TDrawColumnCellEventGx& handler)
{
    SetGridEvent(*this, &TCustomDBGridGx::SetOnDrawColumnCell, handler);
}
TGetCellParamsEventGx TColumnGx::OnDropDownBoxGetCellParams() const
{
    return GridEvent(*this, &TCustomDBGridGx::OnGetCellParams);
}
void TColumnGx::SetOnDropDownBoxGetCellParams(const TGetCellParamsEventGx& handler)
{
    SetGridEvent(*this, &TCustomDBGridGx::SetOnGetCellParams, handler);
}
TNotifyEvent TColumnGx::OnDropDownBoxSortMarkingChanged() const
{
    return GridEvent(*this, &TCustomDBGridGx::OnSortMarkingChanged);
}
void TColumnGx::SetOnDropDownBoxSortMarkingChanged(const TNotifyEvent& handler)
{
    SetGridEvent(*this, &TCustomDBGridGx::SetOnSortMarkingChanged, handler);
}
TTitleButtonClickEventGx TColumnGx::OnDropDownBoxTitleBtnClick() const
{
    return GridEvent(*this, &TCustomDBGridGx::OnTitleBtnClick);
}
void TColumnGx::SetOnDropDownBoxTitleBtnClick(const TTitleButtonClickEventGx& handler)
{
    SetGridEvent(*this, &TCustomDBGridGx::SetOnTitleBtnClick, handler);
}
