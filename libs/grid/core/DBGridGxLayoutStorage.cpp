/*
 * Saves and restores a data grid's column layout in one section of an INI file: the column order
 * as a quoted, comma-separated list of field names, plus a width and a shown flag per field.
 * ColumnsIndex writes the order text and SetColumnsIndex reads it back, moving the matched columns
 * inside one collection update. SetStoredColumnWidth hands a stored width to the base width when
 * the grid fits its columns, otherwise to the width. Restoring holds the grid's layout for the
 * whole call, applies the order first, then the widths and flags looked up by field name.
 */
#include "libs/grid/core/DBGridGxLayoutStorage.h"

#include "libs/grid/core/DBGridGx.h"
#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <vector>

namespace {

// The order has one fixed key; the per-field keys always end in ".Width" or ".Visible", so they
// stay apart from it.
constexpr std::string_view ColumnsIndexKey = "ColumnsIndex";

// Keys come from the field name, not the position, so a stored width follows its field wherever
// the column moves. Two columns showing one field share the keys.
[[nodiscard]] std::string WidthKey(const TColumnGx& column) { return column.FieldName() + ".Width"; }
[[nodiscard]] std::string VisibleKey(const TColumnGx& column) { return column.FieldName() + ".Visible"; }

// Opens a collection update and closes it again, also when a step fails.
class TColumnsUpdate {
public:
    // EndUpdate runs in the destructor, so it also runs when a step throws; copying is deleted so
    // each BeginUpdate is closed exactly once.
    explicit TColumnsUpdate(TDBGridColumnsGx& columns) : m_columns(columns) { m_columns.BeginUpdate(); }
    ~TColumnsUpdate() { m_columns.EndUpdate(); }
    TColumnsUpdate(const TColumnsUpdate&) = delete;
    TColumnsUpdate& operator=(const TColumnsUpdate&) = delete;

private:
    TDBGridColumnsGx& m_columns;
};

// Holds the grid's layout so that restoring lays out once.
class TLayoutHold {
public:
    // Same pairing for the grid's layout: EndLayout runs when the hold leaves scope, including on
    // an early return or a throw.
    explicit TLayoutHold(TCustomDBGridGx& grid) : m_grid(grid) { m_grid.BeginLayout(); }
    ~TLayoutHold() { m_grid.EndLayout(); }
    TLayoutHold(const TLayoutHold&) = delete;
    TLayoutHold& operator=(const TLayoutHold&) = delete;

private:
    TCustomDBGridGx& m_grid;
};

} // namespace

// ---- The column order --------------------------------------------------------------------------------------------

std::string ColumnsIndex(const TDBGridColumnsGx& columns)
{
    // For columns with field names NAME and NUM this builds "NAME","NUM" with the quotes; no
    // columns give an empty string.
    std::string text;
    for (int i = 0; i < columns.Count(); ++i) {
        if (i > 0)
            text += ',';
        text += '"' + columns.ColumnAt(i)->FieldName() + '"';
    }
    return text;
}

// The matched columns take the first places, in the stored order; a stored name without a column
// takes no place, so no index ever points past the columns.
void SetColumnsIndex(TDBGridColumnsGx& columns, std::string_view text)
{
    // The comma text splits on commas and drops the enclosing double quotes of each name.
    TStringList names;
    names.SetCommaText(text);
    // Each column goes in at most once, so a name given twice keeps its first place.
    std::vector<TColumnGx*> matched;
    for (int i = 0; i < names.Count(); ++i) {
        // The first column whose field name matches, ignoring case, wins and the search stops. A
        // second column with the same field is never matched.
        for (int c = 0; c < columns.Count(); ++c) {
            TColumnGx* column = columns.ColumnAt(c);
            if (SameText(column->FieldName(), names.Strings(i))) {
                if (std::find(matched.begin(), matched.end(), column) == matched.end())
                    matched.push_back(column);
                break;
            }
        }
    }
    // The update opens only around the moves. Columns A, B, C with text "C","A": C goes to place 0
    // (C, A, B), A to place 1, and unmatched B stays after them.
    const TColumnsUpdate update(columns);
    for (std::size_t place = 0; place < matched.size(); ++place)
        matched[place]->SetIndex(static_cast<int>(place));
}

// ---- A column's width ----------------------------------------------------------------------------------------------

void SetStoredColumnWidth(TColumnGx& column, int width)
{
    // A column with no owner grid, or whose owner is not a data grid, always takes a plain width.
    // Width 80 on an auto-fitting grid sets the base width to 80.
    const IDataGridGx* grid = column.OwnerGrid();
    const auto* dataGrid = grid ? dynamic_cast<const TCustomDBGridGx*>(grid) : nullptr;
    if (dataGrid && dataGrid->AutoFitColWidths())
        column.SetFitBaseWidth(width);
    else
        column.SetWidth(width);
}

// ---- INI files -----------------------------------------------------------------------------------------------------

void SaveColumnsLayoutIni(TCustomDBGridGx& grid, TIniFile& ini, std::string_view section)
{
    TDBGridColumnsGx& columns = grid.Columns();
    // A profile string loses one pair of enclosing quotes on reading: the order is wrapped in one.
    ini.WriteString(section, ColumnsIndexKey, '"' + ColumnsIndex(columns) + '"');
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumnGx& column = *columns.ColumnAt(i);
        // A column without a field name would write the bare keys ".Width" and ".Visible", so it
        // is skipped.
        if (column.FieldName().empty())
            continue;
        // Under auto-fit the base width is saved, the value SetStoredColumnWidth sets again on
        // restore.
        ini.WriteInteger(section, WidthKey(column), grid.AutoFitColWidths() ? column.FitBaseWidth() : column.Width());
        ini.WriteInteger(section, VisibleKey(column), column.Visible() ? 1 : 0);
    }
}

void RestoreColumnsLayoutIni(TCustomDBGridGx& grid, const TIniFile& ini, std::string_view section)
{
    // A missing section changes nothing and causes no layout pass.
    if (!ini.SectionExists(section))
        return;
    // Taken before the order is set, so moving, sizing and showing columns end in a single layout
    // when the hold is released at return.
    const TLayoutHold hold(grid);
    TDBGridColumnsGx& columns = grid.Columns();
    // An order key holding an empty text matches no column and moves nothing.
    if (ini.ValueExists(section, ColumnsIndexKey))
        SetColumnsIndex(columns, ini.ReadString(section, ColumnsIndexKey, ""));
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnGx& column = *columns.ColumnAt(i);
        if (column.FieldName().empty())
            continue;
        if (ini.ValueExists(section, WidthKey(column)))
            SetStoredColumnWidth(column, std::max(0, ini.ReadInteger(section, WidthKey(column), 0)));
        if (ini.ValueExists(section, VisibleKey(column)))
            column.SetVisible(ini.ReadInteger(section, VisibleKey(column), 1) != 0);
    }
}
