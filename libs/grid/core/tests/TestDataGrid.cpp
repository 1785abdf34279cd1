/*
 * Implements the recording data grid and its database fixture. The grid exposes its column
 * collection as the streamed "Columns" property, and writes the link's calls into Log. The fixture
 * registers the table schema, makes a data source and a grid linked to it, then builds queries on
 * a database file in its temporary directory; Show opens one and hands it to the source. Teardown
 * destroys grid, source and query in that order before the schema is registered again with no
 * text.
 */
#include "libs/grid/core/tests/TestDataGrid.h"
#include "libs/grid/core/tests/UnnumberedQuery.h"

#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DatabaseSchema.h"

namespace {

// The setter assigns into the owned collection rather than replacing it, so the grid keeps
// ownership of its columns.
void DescribeTestDataGrid(TClassBuilder& c)
{
    c.Object("Columns", &TTestDataGrid::ColumnsProperty, &TTestDataGrid::SetColumnsProperty);
}

// Every column type the column model tells apart.
constexpr const char* Schema = "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(20), AMOUNT FLOAT, "
                               "QTY INTEGER, FLAG BOOLEAN, CODE TEXT(5), DT DATETIME, NOTE MEMO);";

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TTestDataGrid, TComponent, ComponentCreator<TTestDataGrid>, DescribeTestDataGrid)

TTestDataGrid::TTestDataGrid(TComponent* owner)
    : TComponent(owner), m_link(std::make_unique<TGridDataLinkGx>(*this)),
      m_columns(std::make_unique<TDBGridColumnsGx>(this, TDBGridColumnGx::StaticClass()))
{
    TitleFont.SetName("Arial");
}

TTestDataGrid::~TTestDataGrid()
{
    // The columns are destroyed before the link, and both before the TComponent base is destroyed.
    m_columns.reset();
    m_link.reset();
}

int TTestDataGrid::GridColWidth(int gridCol) const
{
    const auto width = ColWidths.find(gridCol);
    // A column with no width stored in ColWidths reads as 64, the same as DefaultColWidth.
    return width == ColWidths.end() ? 64 : width->second;
}

void TTestDataGrid::LinkRecordChanged(TField* field)
{
    // A null field, a change to the whole record, logs the bare text; otherwise the field name is
    // appended.
    Log.push_back(field ? "record changed " + field->FieldName() : "record changed");
}

bool TTestDataGrid::FocusField(TField* field)
{
    // Focusing always succeeds; the field must not be null, since its name is read.
    Log.push_back("focus " + field->FieldName());
    return true;
}

void TTestDataGrid::WriteEditorToField()
{
    Log.push_back("write editor");
    // The hook runs after the log entry, so anything it makes the link do is logged after "write
    // editor".
    if (OnWriteEditor)
        OnWriteEditor();
}

void TTestDataGrid::RefreshSelection()
{
    // A bookmark selection that holds no bookmarks falls back to "none"; with no SelectedRows set
    // the kind is left as it is.
    if (SelectionKind == "bookmarks" && SelectedRows && SelectedRows->BookmarkCount() == 0)
        SelectionKind = "none";
}

GridDataFixture::GridDataFixture()
{
    // The schema is registered before any query can touch the database.
    RegisterDatabaseSchema(Schema);
    m_source = std::make_unique<TDataSource>(nullptr);
    m_grid = std::make_unique<TTestDataGrid>(nullptr);
    m_grid->DataLink().SetDataSource(m_source.get());
}

GridDataFixture::~GridDataFixture()
{
    m_grid.reset();
    m_source.reset();
    m_query.reset();
    // Registered again once every object that used the database is gone.
    RegisterDatabaseSchema({});
}

// A numbered query is a plain TADOQuery; an unnumbered one is a TUnnumberedQuery, whose
// IsSequenced returns false.
std::unique_ptr<TADOQuery> GridDataFixture::Query(const std::string& sql, bool numbered) const
{
    std::unique_ptr<TADOQuery> query;
    if (numbered)
        query = std::make_unique<TADOQuery>(nullptr);
    else
        query = std::make_unique<TUnnumberedQuery>(nullptr);
    // The database file lives in the fixture's temporary directory, so each fixture gets its own.
    query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (m_dir / "grid.db").string());
    query->SQL()->SetText(sql);
    return query;
}

// Runs on a numbered query that is destroyed as soon as ExecSQL returns; its result is discarded.
void GridDataFixture::Exec(const std::string& sql) { (void)Query(sql)->ExecSQL(); }

void GridDataFixture::Show(const std::string& sql, bool numbered)
{
    // Replaces any query a previous Show opened.
    m_query = Query(sql, numbered);
    m_query->Open();
    m_source->SetDataSet(m_query.get());
}

TColumnGx& GridDataFixture::AddColumn(const std::string& fieldName)
{
    // The column is created in the grid's collection first and only then given its field name.
    TColumnGx* column = m_grid->Columns().Add();
    column->SetFieldName(fieldName);
    return *column;
}

// Needs a query opened by Show; the change runs between Edit and Post, so the record is posted as
// soon as it returns.
void GridDataFixture::Edit(const std::function<void()> change)
{
    m_query->Edit();
    change();
    m_query->Post();
}
