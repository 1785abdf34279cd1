#include "tools/griddemo/GridDemoForm.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnDefValues.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "libs/grid/core/footers/DBGridGxFooter.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "tools/griddemo/GridDemoLayout.h"

#include <algorithm>
#include <array>
#include <string>

CLASSLIB_IMPLEMENT_CLASS(TGridDemoForm, TForm, ComponentCreator<TGridDemoForm>, nullptr)

namespace {

constexpr std::array<const char*, 8> Names{"Anna Berg",   "Carl Dahl", "Eva Falk",  "Gustav Holm",
                                           "Ida Jonsson", "Karl Lind", "Maja Nord", "Olof Persson"};

[[nodiscard]] std::string Quoted(const std::string& text) { return "'" + text + "'"; }

const std::string SelectCalls = "SELECT ID, NAME, NUMBER, MINUTES, COST, MISSED FROM CALLS ORDER BY ";

// The calls as a server cursor gives them: without record numbers.
class TCallCursor : public TADOQuery {
public:
    using TADOQuery::TADOQuery;
    [[nodiscard]] bool IsSequenced() const override { return false; }
};

} // namespace

TGridDemoForm::TGridDemoForm(TComponent* owner) : TForm(owner)
{
    SetCaption(griddemo::CAPTION);
    const RECT& window = griddemo::WINDOW_RECT;
    SetBounds(window.left, window.top, window.right - window.left, window.bottom - window.top);

    m_query = new TCallCursor(this);
    m_query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + s_database);
    FillDatabase();
    m_query->SQL()->SetText(SelectCalls + OrderBy());
    m_query->Open();
    m_source = new TDataSource(this);
    m_source->SetDataSet(m_query);

    m_grid = new TDBGridGx(this);
    m_grid->SetParent(this);
    const RECT& grid = griddemo::GRID;
    m_grid->SetBounds(grid.left, grid.top, grid.right - grid.left, grid.bottom - grid.top);
    m_grid->SetAnchors({akLeft, akTop, akRight, akBottom});
    m_grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                        dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect});
    // Titles sort by several columns with Ctrl, which also takes a column's order off again; a
    // double click on a title's edge fits the column to its texts.
    m_grid->SetOptionsGx(m_grid->OptionsGx() + TDBGridGxOptions{dghAutoSortMarking, dghMultiSortMarking,
                                                                dghDblClickOptimizeColWidth, dghDialogFind,
                                                                dghRecordMoving});
    // A text cut off by its cell ends in "..." and shows whole in a tip under the mouse; a cut
    // footer ends in "..." too.
    m_grid->SetShowHint(true);
    m_grid->ColumnDefValues()->SetFlag(cdfEndEllipsis, true);
    m_grid->ColumnDefValues()->SetFlag(cdfToolTips, true);
    m_grid->ColumnDefValues()->Title()->SetEndEllipsis(true);
    m_grid->ColumnDefValues()->Title()->SetToolTips(true);
    m_grid->SetOnSortMarkingChanged(TNotifyEvent(this, &TGridDemoForm::SortMarkingChanged));
    m_grid->SetOnMoveRecords(TMoveRecordsEventGx(this, &TGridDemoForm::MoveRecords));
    m_grid->SetOnApplyFilter(TNotifyEvent(this, &TGridDemoForm::ApplyFilter));
    m_grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowGx);
    m_grid->SetRowHeight(griddemo::ROW_HEIGHT);
    m_grid->SetOddRowColor(static_cast<TColor>(griddemo::ODD_ROW_COLOR));
    m_grid->SetFooterColor(static_cast<TColor>(griddemo::FOOTER_COLOR));
    m_grid->FooterFont()->SetStyle({fsBold});
    m_grid->TitleFont()->SetStyle({fsBold});
    m_grid->SetFooterRowCount(1);
    m_grid->SumList()->SetVirtualRecords(true);
    m_grid->SumList()->SetActive(true);
    m_grid->STFilter()->SetVisible(true);
    AddColumns();
    m_grid->SetDataSource(m_source);
    SetActiveControl(m_grid);
}

TGridDemoForm::~TGridDemoForm() = default;

void TGridDemoForm::FillDatabase()
{
    m_query->SQL()->SetText("DROP TABLE IF EXISTS CALLS");
    (void)m_query->ExecSQL();
    m_query->SQL()->SetText("CREATE TABLE CALLS (ID INTEGER PRIMARY KEY, NAME TEXT(30), NUMBER TEXT(20), "
                            "MINUTES INTEGER, COST FLOAT, MISSED BOOLEAN, POS INTEGER)");
    (void)m_query->ExecSQL();
    for (int i = 1; i <= griddemo::ROWS; ++i) {
        const std::string name = Names[static_cast<std::size_t>(i) % Names.size()];
        const int minutes = (i * 7) % 23 + 1;
        const std::string values = std::to_string(i) + ", " + Quoted(name) + ", " +
                                   Quoted("+46 70 " + std::to_string(1000 + i * 37)) + ", " + std::to_string(minutes) +
                                   ", " + std::to_string(minutes * 0.45) + ", " + (i % 5 == 0 ? "1" : "0") + ", " +
                                   std::to_string(i);
        m_query->SQL()->SetText("INSERT INTO CALLS VALUES (" + values + ")");
        (void)m_query->ExecSQL();
    }
}

void TGridDemoForm::AddColumns()
{
    struct Column {
        const char* Field;
        const char* Caption;
        int Width;
        TFooterValueType Footer;
        const char* FooterText;
    };
    const std::array<Column, 5> columns{{
        {"NAME", "Name", griddemo::NAME_WIDTH, fvtStaticText, "Total"},
        {"NUMBER", "Number", griddemo::NUMBER_WIDTH, fvtCount, ""},
        {"MINUTES", "Minutes", 80, fvtSum, ""},
        {"COST", "Cost", 100, fvtSum, ""},
        {"MISSED", "Missed", 60, fvtNon, ""},
    }};
    for (const Column& listed : columns) {
        TColumnGx* column = m_grid->Columns().Add();
        column->SetFieldName(listed.Field);
        column->SetWidth(listed.Width);
        column->Title()->SetCaption(listed.Caption);
        column->Title()->SetTitleButton(true);
        column->Footer()->SetValueType(listed.Footer);
        column->Footer()->SetValue(listed.FooterText);
        column->Footer()->SetEndEllipsis(true);
    }
    m_grid->Columns().ColumnAt(3)->SetDisplayFormat("0.00");
    m_grid->Columns().ColumnAt(3)->Footer()->SetDisplayFormat("0.00");
    m_grid->Columns().ColumnAt(1)->Footer()->SetDisplayFormat("0 calls");
}

void TGridDemoForm::SortMarkingChanged(TObject* /*sender*/) { Reopen(); }

// The calls come again in the new order, and the user stays on the call they were on. The marks
// name the calls as they were read: they go before the calls are read again and are put back on
// the same calls.
void TGridDemoForm::Reopen()
{
    const std::int64_t current = CurrentId();
    const std::vector<std::int64_t> marked = MarkedCalls();
    m_grid->DataSelection().Clear();
    m_query->Close();
    m_query->SQL()->SetText(SelectCalls + OrderBy());
    m_query->Open();
    m_query->DisableControls();
    MarkCalls(marked);
    GoToCall(current);
    m_query->EnableControls();
}

// The filter row filters the calls in memory; the user stays on the call they were on while it is
// shown.
void TGridDemoForm::ApplyFilter(TObject* /*sender*/)
{
    const std::int64_t current = CurrentId();
    m_grid->FilterRow().ApplyInMemory();
    GoToCall(current);
}

void TGridDemoForm::GoToCall(std::int64_t id)
{
    m_query->DisableControls();
    for (m_query->First(); !m_query->Eof() && CurrentId() != id;)
        m_query->Next();
    if (m_query->Eof())
        m_query->First();
    m_query->EnableControls();
}

// The marked columns in the order they were marked (a down marker sorts up from the smallest),
// then the calls' own order.
std::string TGridDemoForm::OrderBy() const
{
    std::string order;
    if (m_grid)
        for (const TColumnGx* column : m_grid->SortMarkedColumns())
            order += column->FieldName() + (column->Title()->SortMarker() == smUpGx ? " DESC, " : ", ");
    return order + "POS";
}

// The call's key: the table's row id.
std::int64_t TGridDemoForm::CurrentId() const { return m_query->RecordKey().value_or(0); }

// Calls keep a place of their own only while no title sorts them. The moved calls go before the
// target call when it came before them, after it otherwise, and the list is renumbered. The rows
// shown stay where they were.
void TGridDemoForm::MoveRecords(TObject* /*sender*/, const std::vector<std::string>& bookmarks, int toRecNo,
                                int /*treeLevel*/, bool checkOnly, bool& result)
{
    result = m_grid->SortMarkedColumns().empty();
    if (checkOnly || !result)
        return;
    const std::int64_t current = CurrentId();
    (void)m_query->MoveBy(-m_query->CursorRecord());
    const std::int64_t top = CurrentId();
    std::vector<std::int64_t> moved;
    for (const std::string& bookmark : bookmarks) {
        m_query->SetBookmark(bookmark);
        moved.push_back(CurrentId());
    }
    m_grid->SumList()->WriteRecNo(toRecNo);
    Renumber(OrderWith(moved, CurrentId()));
    // The marks name the calls as they were read: they go before the calls are read again, in
    // their new order, and are put back on the same calls.
    m_grid->DataSelection().Clear();
    m_query->Refresh();
    // The sum list numbers the calls by their place as they were read: it counts them afresh.
    m_grid->SumList()->RecalculateTotals();
    const bool currentMoved = std::find(moved.begin(), moved.end(), current) != moved.end();
    ShowMovedCalls(moved, currentMoved ? current : moved.front(), top);
}

// The calls in their order with the moved ones taken out and put beside the target call.
std::vector<std::int64_t> TGridDemoForm::OrderWith(const std::vector<std::int64_t>& moved, std::int64_t target)
{
    std::vector<std::int64_t> order;
    bool targetFirst = true;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const std::int64_t id = CurrentId();
        if (id == moved.front())
            targetFirst = std::find(order.begin(), order.end(), target) != order.end();
        if (std::find(moved.begin(), moved.end(), id) == moved.end() || id == target)
            order.push_back(id);
    }
    auto at = std::find(order.begin(), order.end(), target);
    const bool targetMoved = std::find(moved.begin(), moved.end(), target) != moved.end();
    if (targetMoved)
        at = order.erase(at);
    else if (!targetFirst)
        ++at;
    order.insert(at, moved.begin(), moved.end());
    return order;
}

void TGridDemoForm::Renumber(const std::vector<std::int64_t>& order) const
{
    TADOQuery update(nullptr);
    update.SetConnectionString(m_query->ConnectionString());
    for (std::size_t i = 0; i < order.size(); ++i) {
        update.SQL()->SetText("UPDATE CALLS SET POS = " + std::to_string(i + 1) +
                              " WHERE ID = " + std::to_string(order[i]));
        (void)update.ExecSQL();
    }
}

// The moved calls stay marked, so that the user can go on with them, and the current call is one
// of them. The call `top` is shown first again, as far as the rows after it allow.
void TGridDemoForm::ShowMovedCalls(const std::vector<std::int64_t>& ids, std::int64_t current, std::int64_t top)
{
    m_query->DisableControls();
    MarkCalls(ids);
    TBookmarkStr currentCall;
    TBookmarkStr topCall;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        if (CurrentId() == current)
            currentCall = m_query->Bookmark();
        if (CurrentId() == top)
            topCall = m_query->Bookmark();
    }
    // Up to the top call first: the data set's window then starts with it, and keeps it while the
    // current call is among the rows shown.
    m_query->SetBookmark(topCall);
    m_query->SetBookmark(currentCall);
    m_query->EnableControls();
}

void TGridDemoForm::MarkCalls(const std::vector<std::int64_t>& ids)
{
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        if (std::find(ids.begin(), ids.end(), CurrentId()) != ids.end())
            m_grid->SelectedRows().MarkCurrent(true);
}

std::vector<std::int64_t> TGridDemoForm::MarkedCalls()
{
    std::vector<std::int64_t> ids;
    TBookmarkListGx& marks = m_grid->SelectedRows();
    m_query->DisableControls();
    for (int i = 0; i < marks.BookmarkCount(); ++i) {
        m_query->SetBookmark(marks.Bookmark(i));
        ids.push_back(CurrentId());
    }
    m_query->EnableControls();
    return ids;
}
