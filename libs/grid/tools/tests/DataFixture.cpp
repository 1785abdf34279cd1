/*
 * Test fixture for a data source over table T of the fresh tools.db database in the fixture's
 * temporary directory. SetUp registers the table's schema, runs the base setup and creates the
 * data source. Exec runs statements that return no rows, and Open attaches the ordered rows to the
 * data source.
 */
#include "DataFixture.h"

#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DatabaseSchema.h"

namespace {

constexpr const char* Schema = "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT(20), CODE TEXT(5), "
                               "AMOUNT FLOAT, FLAG BOOLEAN, ANSWER TEXT(10));";

} // namespace

void DataFixture::SetUp()
{
    // The schema is registered before the base setup runs, and an empty one is registered again at
    // teardown.
    RegisterDatabaseSchema(Schema);
    ToolsFixture::SetUp();
    m_source = std::make_unique<TDataSource>(nullptr);
}

void DataFixture::TearDown()
{
    ToolsFixture::TearDown();
    m_source.reset();
    m_query.reset();
    RegisterDatabaseSchema({});
}

void DataFixture::Exec(const std::string& sql)
{
    // Each statement gets its own short-lived query on the same database file, and any result of
    // ExecSQL is dropped.
    TADOQuery query(nullptr);
    query.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (m_dir / "tools.db").string());
    query.SQL()->SetText(sql);
    (void)query.ExecSQL();
}

void DataFixture::Open()
{
    // The query is kept in m_query so that FieldOf can reach its fields. Open needs the data
    // source that SetUp creates.
    m_query = std::make_unique<TADOQuery>(nullptr);
    m_query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (m_dir / "tools.db").string());
    m_query->SQL()->SetText("SELECT * FROM T ORDER BY ID");
    m_query->Open();
    m_source->SetDataSet(m_query.get());
}
