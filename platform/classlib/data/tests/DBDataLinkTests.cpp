/*
 * Checks that closing a query tells its data links they are inactive while the query's fields
 * still exist. A TRecordingLink reaches the query through a TDataSource. Its ActiveChanged
 * override records the link's state and, when the link goes inactive, the data set's field count.
 * The test opens and closes the query and reads both values back.
 */
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A link that records whether it saw its data set's fields when it went inactive.
class TRecordingLink : public TDataLink {
public:
    bool SawActive = false;
    // Stays -1 unless the link goes inactive while it still has a data set, so a missed
    // notification shows up as -1.
    int FieldsWhenInactive = -1;

protected:
    void ActiveChanged() override
    {
        // Recorded on every change, so after Open it holds true and after Close it holds false.
        SawActive = Active();
        if (!Active() && DataSet())
            FieldsWhenInactive = DataSet()->FieldCount();
    }
};

} // namespace

TEST(DataLink, ClosingTheDataSetMakesItsLinksInactiveBeforeTheFieldsGo)
{
    TempDir dir;
    // Registered before the query opens; the call at the end of the test pairs with it for later
    // tests.
    RegisterDatabaseSchema("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER);");
    TADOQuery query(nullptr);
    query.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (dir / "t.db").string());
    query.SQL()->SetText("SELECT * FROM T");
    TDataSource source(nullptr);
    source.SetDataSet(&query);
    TRecordingLink link;
    link.SetDataSource(&source);
    query.Open();
    EXPECT_TRUE(link.SawActive);
    query.Close();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.FieldsWhenInactive, 1);
    link.SetDataSource(nullptr);
    RegisterDatabaseSchema({});
}
