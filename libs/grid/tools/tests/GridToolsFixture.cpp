/*
 * Fixture that builds the people table in a temporary database and opens it ordered by ID. It
 * shows the table in a data grid with NAME and CITY columns on a form on the headless display. Key
 * and Type inject input through the display and then pump messages. GoTo moves both the data set
 * and the grid's column. Exception boxes are collected into m_errors, and TearDown requires that
 * list to be empty.
 */
#include "GridToolsFixture.h"

#include "tests/support/windows/HeadlessWindows.h"

namespace {

// Returns an unopened query on people.db, so the caller chooses between Open and ExecSQL.
std::unique_ptr<TADOQuery> Query(const TempDir& dir, const std::string& sql)
{
    auto query = std::make_unique<TADOQuery>(nullptr);
    query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (dir / "people.db").string());
    query->SQL()->SetText(sql);
    return query;
}

} // namespace

void GridToolsFixture::SetUp()
{
    // The display is kept so that Key and Type can inject input into it.
    m_display = &SelectHeadlessDisplay();
    Application->SetShowExceptionHook(
        [this](const std::string& text, const std::string&) { m_errors.push_back(text); });
    (void)Query(m_dir, "CREATE TABLE P (ID INTEGER PRIMARY KEY, NAME TEXT(20), CITY TEXT(20))")->ExecSQL();
    (void)Query(m_dir, "INSERT INTO P VALUES (1, 'Anna', 'Paris'), (2, 'Bob', 'London'), (3, 'anna-maria', 'Oslo'),"
                       " (4, 'Carl', 'Paris'), (5, 'Dana', 'Annapolis')")
        ->ExecSQL();
    // Ordering by ID makes each record number equal the person's ID.
    m_query = Query(m_dir, "SELECT ID, NAME, CITY FROM P ORDER BY ID");
    m_query->Open();
    m_source = std::make_unique<TDataSource>(nullptr);
    m_source->SetDataSet(m_query.get());

    m_form = std::make_unique<TForm>(nullptr);
    m_form->SetBounds(20, 20, 460, 300);
    // The form owns the grid, so m_grid is left dangling once m_form is reset.
    m_grid = new TDBGridGx(m_form.get());
    m_grid->SetParent(m_form.get());
    m_grid->SetBounds(0, 0, 400, 200);
    m_grid->SetOptions({dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit});
    for (const char* field : {"NAME", "CITY"}) {
        TColumnGx* column = m_grid->Columns().Add();
        column->SetFieldName(field);
        column->SetWidth(120);
    }
    m_grid->SetDataSource(m_source.get());
    m_form->Show();
    // Messages are pumped after showing the form and again after focusing the grid, so both take
    // effect before a test starts.
    Pump();
    m_form->SetActiveControl(m_grid);
    Pump();
}

void GridToolsFixture::TearDown()
{
    // The form and its grid go first, while the data source and query they point to still exist.
    m_form.reset();
    Pump();
    m_source.reset();
    m_query.reset();
    Application->SetShowExceptionHook(nullptr);
    // gtest evaluates the streamed message only when the check fails, so front() is read only from
    // a non-empty list.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

void GridToolsFixture::Pump() { Application->ProcessMessages(); }

void GridToolsFixture::Key(HWND window, unsigned virtualKey, unsigned modifiers)
{
    // Input goes to the top-level window that contains the given window.
    const WindowId id = TopLevelId(window);
    m_display->InjectKeyChord(id, virtualKey, modifiers, {});
    Pump();
}

void GridToolsFixture::Type(HWND window, const std::string& text)
{
    m_display->InjectText(TopLevelId(window), text);
    Pump();
}

void GridToolsFixture::GoTo(int recNo, const std::string& fieldName)
{
    // The ends as the user reaches them, with the data set's end flags set.
    if (recNo == 1)
        m_query->First();
    else if (recNo == m_query->RecordCount())
        m_query->Last();
    else
        m_query->SetRecNo(recNo);
    // The grid's column index counts the indicator column through IndicatorOffset. So CITY, column
    // index 1, becomes grid column 1 plus that offset.
    m_grid->SetCol(m_grid->ColumnByFieldName(fieldName)->Index() + m_grid->IndicatorOffset());
    Pump();
}

std::string GridToolsFixture::CurrentField() const
{
    // When no field is selected, the result is an empty string.
    const TField* field = m_grid->SelectedField();
    return field ? field->FieldName() : std::string();
}
