/*
 * Implements the lookup-grid column and the cell it owns in the grid's special row. Each cell
 * property (text, colour, font) either is set on the cell, which marks it assigned, or falls back
 * to the grid's special row. Outside a lookup grid it falls back instead to the column's own
 * colour and font, or to an empty text. Every change on the cell reaches the column's
 * SpecCellChanged, so the grid repaints. Moving a column carries its special-row text along and,
 * for a column built from the list fields, rewrites the grid's list field names in the new order.
 */
#include "libs/grid/tools/DBLookupGridColumnGx.h"

#include "libs/grid/tools/DBLookupGridsGx.h"
#include "libs/grid/tools/ListExtraRowGx.h"

#include <vector>

CLASSLIB_IMPLEMENT_CLASS(TGridColumnSpecCellGx, TPersistent, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBLookupGridColumnGx, TColumnGx, CollectionItemCreator<TDBLookupGridColumnGx>, nullptr)

// ---- TGridColumnSpecCellGx

TGridColumnSpecCellGx::TGridColumnSpecCellGx(TDBLookupGridColumnGx& column)
    : m_column(column), m_font(std::make_unique<TFont>())
{
    m_font->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) {
        // Font() copies the fallback font into m_font; without this flag that copy would count as
        // an assignment and freeze the fallback.
        if (m_copyingFont)
            return;
        m_fontAssigned = true;
        Changed();
    }));
}

TGridColumnSpecCellGx::~TGridColumnSpecCellGx() = default;

TSpecRowGx* TGridColumnSpecCellGx::GridSpecRow() const { return m_column.GridSpecRow(); }

void TGridColumnSpecCellGx::Changed() { m_column.SpecCellChanged(); }

void TGridColumnSpecCellGx::Assign(const TPersistent* source)
{
    const auto* cell = dynamic_cast<const TGridColumnSpecCellGx*>(source);
    if (!cell) {
        TPersistent::Assign(source);
        return;
    }
    m_text = cell->m_text;
    m_textAssigned = cell->m_textAssigned;
    m_color = cell->m_color;
    m_colorAssigned = cell->m_colorAssigned;
    // Only an assigned font is copied; otherwise this cell's font, assigned or not, stays as it
    // was.
    if (cell->m_fontAssigned)
        SetFont(cell->m_font.get());
    Changed();
}

std::string TGridColumnSpecCellGx::Text() const
{
    if (m_textAssigned)
        return m_text;
    const TSpecRowGx* row = GridSpecRow();
    return row ? row->CellText(m_column.Index()) : std::string();
}

void TGridColumnSpecCellGx::SetText(const std::string& value)
{
    if (m_textAssigned && value == m_text)
        return;
    // Setting the text the fallback already shows does not assign it, so the cell keeps following
    // the special row.
    if (!m_textAssigned && value == Text())
        return;
    m_text = value;
    m_textAssigned = true;
    Changed();
}

TColor TGridColumnSpecCellGx::Color() const
{
    if (m_colorAssigned)
        return m_color;
    const TSpecRowGx* row = GridSpecRow();
    return row ? row->Color() : m_column.Color();
}

void TGridColumnSpecCellGx::SetColor(TColor value)
{
    // Compared with the effective colour, so setting the inherited colour leaves the cell
    // unassigned.
    if (value == Color())
        return;
    m_color = value;
    m_colorAssigned = true;
    Changed();
}

// An unassigned font is the special row's, copied quietly whenever it is asked for.
TFont* TGridColumnSpecCellGx::Font() const
{
    if (!m_fontAssigned) {
        const TSpecRowGx* row = GridSpecRow();
        // Font() is const but refreshes the cached copy; the flag needs the cast, while m_font is
        // reached through its pointer.
        auto& self = const_cast<TGridColumnSpecCellGx&>(*this);
        self.m_copyingFont = true;
        m_font->Assign(row ? row->Font() : m_column.Font());
        self.m_copyingFont = false;
    }
    return m_font.get();
}

// Goes through m_font's OnChange handler, which marks the font assigned and calls Changed.
void TGridColumnSpecCellGx::SetFont(const TFont* value) { m_font->Assign(value); }

// ---- TDBLookupGridColumnGx

TDBLookupGridColumnGx::TDBLookupGridColumnGx(TCollection* collection)
    : TColumnGx(collection), m_specCell(std::make_unique<TGridColumnSpecCellGx>(*this))
{
}

TDBLookupGridColumnGx::~TDBLookupGridColumnGx() = default;

void TDBLookupGridColumnGx::Assign(const TPersistent* source)
{
    TColumnGx::Assign(source);
    if (const auto* column = dynamic_cast<const TDBLookupGridColumnGx*>(source))
        m_specCell->Assign(column->SpecCell());
}

TSpecRowGx* TDBLookupGridColumnGx::GridSpecRow() const
{
    IDataGridGx* grid = OwnerGrid();
    auto* lookup = grid ? dynamic_cast<TDBLookupGridGx*>(grid->GridComponent()) : nullptr;
    return lookup ? lookup->SpecRow() : nullptr;
}

void TDBLookupGridColumnGx::SetIndex(int index)
{
    const int from = Index();
    TSpecRowGx* row = GridSpecRow();
    IDataGridGx* grid = OwnerGrid();
    auto* lookup = grid ? dynamic_cast<TDBLookupGridGx*>(grid->GridComponent()) : nullptr;
    // A plain move, with the special-row texts left in place, when there is no special row or
    // active list, the index is unchanged or out of range.
    if (!row || !lookup || !lookup->ListActive() || from == index || !Collection() || index < 0 ||
        index >= Collection()->Count()) {
        TColumnGx::SetIndex(index);
        return;
    }
    // Example: cells A;B;C with the column moving from 0 to 2 become B;C;A.
    std::vector<std::string> cells;
    for (int i = 0; i < Collection()->Count(); ++i)
        cells.push_back(row->CellText(i));
    const std::string moved = cells[static_cast<std::size_t>(from)];
    cells.erase(cells.begin() + from);
    cells.insert(cells.begin() + index, moved);
    const bool madeFromListFields = IsDefaultColumn();
    // The grid lays its columns out once everything has moved: rebuilt from the list fields in
    // between, it would put the column back (and free it).
    grid->LockLayout();
    try {
        TColumnGx::SetIndex(index);
        if (madeFromListFields) {
            std::string names;
            // Field names joined with ";" in the new collection order, for example Code;Name.
            for (int i = 0; i < Collection()->Count(); ++i)
                names += (i > 0 ? ";" : "") + static_cast<TColumnGx*>(Collection()->Items(i))->FieldName();
            lookup->SetListFieldNames(names);
        }
        row->SetCellsText(JoinCellsText(cells));
    } catch (...) {
        // The layout is unlocked on the error path too.
        grid->UnlockLayout();
        throw;
    }
    grid->UnlockLayout();
}
