/*
 * Tests how a data set's subscriptions work alongside its single event handler. The fixture
 * registers a two-row table and builds a query over it. Logger makes a notify event that appends a
 * name to m_log, so each test checks the order of the calls. The cases cover ordering around post
 * and delete, a handler that refuses a delete, ending subscriptions in any order or from inside a
 * callback, and a subscription that outlives its data set.
 */
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DatabaseSchema.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class DataSetSubscriptions : public ::testing::Test {
protected:
    DataSetSubscriptions()
    {
        // Two rows, so a refused delete can be seen in RecordCount staying at 2.
        RegisterDatabaseSchema("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, V INTEGER);"
                               "INSERT INTO T (V) VALUES (1); INSERT INTO T (V) VALUES (2);");
        m_query = std::make_unique<TADOQuery>(nullptr);
        m_query->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (m_dir / "t.db").string());
        m_query->SQL()->SetText("SELECT * FROM T");
    }
    // Pairs with the registration in the constructor, so the next test starts from its own schema.
    ~DataSetSubscriptions() override { RegisterDatabaseSchema({}); }

    TDataSetNotifyEvent Logger(std::string name)
    {
        // The lambda copies the name and captures this, so it writes into this fixture's m_log.
        return TDataSetNotifyEvent::FromFunction([this, name](TDataSet*) { m_log.push_back(name); });
    }

    TempDir m_dir;
    std::unique_ptr<TADOQuery> m_query;
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(DataSetSubscriptions, SubscribersHearAfterEventsBeforeTheHandlerAndBeforeDeleteAfterIt)
{
    // After-events reach subscribers in subscription order and then the handler, while
    // BeforeDelete calls the handler first and then subscribers.
    m_query->SetAfterPost(Logger("handler post"));
    m_query->SetBeforeDelete(Logger("handler delete"));
    // These handles are held only to keep the subscriptions in effect until the test ends.
    const auto post1 = m_query->Subscribe(dnAfterPost, Logger("first post"));
    const auto post2 = m_query->Subscribe(dnAfterPost, Logger("second post"));
    const auto del = m_query->Subscribe(dnBeforeDelete, Logger("subscriber delete"));
    m_query->Open();
    m_query->Edit();
    m_query->FieldByName("V")->SetAsInteger(5);
    m_query->Post();
    m_query->Delete();
    EXPECT_EQ(m_log, (Log{"first post", "second post", "handler post", "handler delete", "subscriber delete"}));
}

TEST_F(DataSetSubscriptions, AHandlerThatRefusesTheDeleteStopsTheSubscribers)
{
    // The handler throws before any subscriber runs, so the log stays empty, the after-delete
    // subscriber never hears and the row survives.
    m_query->SetBeforeDelete(TDataSetNotifyEvent::FromFunction([](TDataSet*) { throw EDatabaseError("no"); }));
    const auto del = m_query->Subscribe(dnBeforeDelete, Logger("subscriber delete"));
    const auto after = m_query->Subscribe(dnAfterDelete, Logger("after delete"));
    m_query->Open();
    EXPECT_THROW(m_query->Delete(), EDatabaseError);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_query->RecordCount(), 2);
}

TEST_F(DataSetSubscriptions, EndingSubscriptionsInAnyOrderLeavesTheOthersAndTheHandler)
{
    m_query->SetAfterOpen(Logger("handler"));
    std::optional<TDataSetSubscription> a = m_query->Subscribe(dnAfterOpen, Logger("a"));
    std::optional<TDataSetSubscription> b = m_query->Subscribe(dnAfterOpen, Logger("b"));
    // a ends before the first Open and b after it, so b is logged once and the handler for both
    // opens.
    a.reset();
    m_query->Open();
    b.reset();
    m_query->Close();
    m_query->Open();
    EXPECT_EQ(m_log, (Log{"b", "handler", "handler"}));
}

TEST_F(DataSetSubscriptions, ASubscriberMayEndAnotherWhileBeingCalled)
{
    std::optional<TDataSetSubscription> second;
    const auto first = m_query->Subscribe(dnAfterOpen, TDataSetNotifyEvent::FromFunction([&](TDataSet*) {
                                              m_log.push_back("first");
                                              // Ending second during first's call must keep second
                                              // from being called in that same round.
                                              second.reset();
                                          }));
    second = m_query->Subscribe(dnAfterOpen, Logger("second"));
    m_query->Open();
    EXPECT_EQ(m_log, (Log{"first"}));
}

TEST_F(DataSetSubscriptions, ASubscriptionMayOutliveItsDataSet)
{
    TDataSetSubscription subscription = m_query->Subscribe(dnAfterScroll, Logger("scroll"));
    EXPECT_TRUE(subscription.Subscribed());
    // Destroying the query ends the subscription; Reset on the orphaned handle must then still
    // return normally.
    m_query.reset();
    EXPECT_FALSE(subscription.Subscribed());
    subscription.Reset();
}
