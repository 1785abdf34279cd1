/*
 * Tests the footer totals of TDBSumListProducer on the fixture's table T. Each test fills T
 * through Rows, adds sums with AddSum, attaches the producer with SetDataSet and reads every sum's
 * TotalValue through Totals. The expected totals are fixed-point with four decimals, so 3.75 reads
 * as 37,500. The tests check that edits, deletes, failed deletes, cancels, filters, closing and
 * overflow leave the totals equal to a full pass, and that the data set's own AfterPost handler
 * keeps running around attached producers. A second fixture switches on VirtualRecords and checks
 * the numbers the producer gives a data set that has none.
 */
#include "libs/grid/core/footers/DBSumLst.h"
#include "libs/grid/core/tests/TestDataGrid.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

class FooterSums : public GridDataFixture {
protected:
    // Inserts one row per amount, writing NULL for an empty optional, then shows T ordered by ID
    // so the data set's record order is the insert order.
    void Rows(std::initializer_list<std::optional<double>> amounts)
    {
        for (const auto& amount : amounts)
            Exec("INSERT INTO T (NAME, AMOUNT) VALUES ('r', " + (amount ? std::to_string(*amount) : "NULL") + ")");
        Show("SELECT * FROM T ORDER BY ID");
    }

    TDBSum& AddSum(TDBSumListProducer& producer, TGroupOperation operation, const std::string& field = "AMOUNT")
    {
        // Each call appends a sum to the collection, so Totals reports sums in the order they were
        // added.
        TDBSum& sum = *producer.SumCollection()->Add();
        sum.SetFieldName(field);
        sum.SetGroupOperation(operation);
        return sum;
    }

    // Sum, average, count of AMOUNT and count of records.
    void AddAll(TDBSumListProducer& producer)
    {
        // Totals and SumAt(1) in AveragesAndCountsSkipNulls rely on this order; the empty field
        // name in the last call gives the count of records rather than of values.
        AddSum(producer, goSum);
        AddSum(producer, goAvg);
        AddSum(producer, goCount);
        AddSum(producer, goCount, "");
    }

    static std::vector<std::int64_t> Totals(const TDBSumListProducer& producer)
    {
        std::vector<std::int64_t> totals;
        // Reads TotalValue in collection order, so the result compares directly with an Amounts
        // list.
        for (int i = 0; i < producer.SumCollection()->Count(); ++i)
            totals.push_back(producer.SumCollection()->SumAt(i)->TotalValue());
        return totals;
    }

    void SetAmount(std::optional<double> amount)
    {
        // An empty optional clears the field to Null instead of writing a number.
        if (amount)
            m_query->FieldByName("AMOUNT")->SetAsFloat(*amount);
        else
            m_query->FieldByName("AMOUNT")->Clear();
    }
};

using Amounts = std::vector<std::int64_t>;

} // namespace

TEST_F(FooterSums, WorkedValues)
{
    Rows({1.25, 2.5});
    TDBSumListProducer producer;
    AddAll(producer);
    producer.SetDataSet(m_query.get());
    // Worked: sum 1.25 + 2.5 = 3.75 → 37,500; average 1.875 → 18,750; both counts are 2 → 20,000.
    EXPECT_EQ(Totals(producer), (Amounts{37'500, 18'750, 20'000, 20'000}));
}

TEST_F(FooterSums, AveragesAndCountsSkipNulls)
{
    // Worked: sum 6 → 60,000; the average divides by the two non-null values, 3 → 30,000; the
    // AMOUNT count is 2 and the record count 3.
    Rows({2, std::nullopt, 4});
    TDBSumListProducer producer;
    AddAll(producer);
    producer.SetDataSet(m_query.get());
    EXPECT_EQ(Totals(producer), (Amounts{60'000, 30'000, 20'000, 30'000}));
    // The lookup matches the field name without regard to case and finds the average, which AddAll
    // put at index 1; a field with no sum gives nullptr.
    EXPECT_EQ(producer.GetSumByOpAndFName(goAvg, "amount"), producer.SumCollection()->SumAt(1));
    EXPECT_EQ(producer.GetSumByOpAndFName(goAvg, "QTY"), nullptr);
}

TEST_F(FooterSums, AverageTiesRoundToEven)
{
    Rows({1, 0.0005});
    TDBSumListProducer producer;
    AddSum(producer, goAvg);
    producer.SetDataSet(m_query.get());
    // In fixed point the values are 10,000 and 5, so the average is 5,002.5; the tie rounds to the
    // even 5,002.
    EXPECT_EQ(Totals(producer), (Amounts{5'002})) << "10,005 / 2";
}

TEST_F(FooterSums, AnEditAddsTheDifferenceWithoutAFullPass)
{
    Rows({5, 1});
    TDBSumListProducer producer;
    AddSum(producer, goSum);
    producer.SetDataSet(m_query.get());
    int passes = 0;
    // Registered after SetDataSet, so the first full pass is not counted.
    producer.SetOnRecalcAll(TNotifyEvent::FromFunction([&](TObject*) { ++passes; }));
    // The edit changes the current record, the first: 5 becomes 7, so the sum goes from 6 to 8
    // (80,000) by adding the difference; editing the second record would have given 12.
    Edit([&] { SetAmount(7); });
    EXPECT_EQ(Totals(producer), (Amounts{80'000}));
    EXPECT_EQ(passes, 0);
}

TEST_F(FooterSums, DeletingTheLastValueOfAnAverageLeavesZero)
{
    Rows({3});
    TDBSumListProducer producer;
    AddSum(producer, goAvg);
    producer.SetDataSet(m_query.get());
    // Removing the only value leaves nothing to divide by, and the average reports 0.
    m_query->Delete();
    EXPECT_EQ(Totals(producer), (Amounts{0}));
}

// After every change the running totals equal a fresh full pass.
TEST_F(FooterSums, IncrementalTotalsMatchAFullPass)
{
    Rows({1.5, std::nullopt, -2.25});
    TDBSumListProducer running;
    AddAll(running);
    running.SetDataSet(m_query.get());
    // A fixed seed makes every run take the same 60 steps.
    std::mt19937 random(7);
    const auto amount = [&]() -> std::optional<double> {
        // Roll 0 gives Null; rolls 1 to 6 give -3.5, -1.75, 0, 1.75, 3.5 and 5.25, all exact in
        // four decimals, so running and fresh totals can be compared exactly.
        const int roll = static_cast<int>(random() % 7);
        return roll == 0 ? std::nullopt : std::optional<double>((roll - 3) * 1.75);
    };
    for (int step = 0; step < 60; ++step) {
        const int action = static_cast<int>(random() % 5);
        // Picks a random current record from 1 to RecordCount; an empty data set has none, so that
        // step appends instead.
        if (!m_query->IsEmpty())
            m_query->SetRecNo(1 + static_cast<int>(random() % static_cast<unsigned>(m_query->RecordCount())));
        if (action == 0 || m_query->IsEmpty()) {
            m_query->Append();
            SetAmount(amount());
            m_query->Post();
        } else if (action == 1) {
            Edit([&] { SetAmount(amount()); });
        } else if (action == 2) {
            m_query->Delete();
        } else if (action == 3) {
            // Actions 3 and 4 change a field and then cancel, so the totals must return to their
            // values before the edit or insert.
            m_query->Edit();
            SetAmount(amount());
            m_query->Cancel();
        } else {
            m_query->Insert();
            SetAmount(amount());
            m_query->Cancel();
        }
        // A new producer on the same data set does one full pass, which is the reference for the
        // running totals.
        TDBSumListProducer fresh;
        AddAll(fresh);
        fresh.SetDataSet(m_query.get());
        ASSERT_EQ(Totals(running), Totals(fresh)) << "step " << step << ", action " << action;
    }
}

TEST_F(FooterSums, AFailedDeleteLeavesTheTotals)
{
    // The trigger makes the database refuse to delete the row named 'keep', so Delete on it
    // throws.
    Exec("CREATE TRIGGER KeepRows BEFORE DELETE ON T WHEN OLD.NAME = 'keep' BEGIN SELECT RAISE(ABORT, 'kept'); END");
    Exec("INSERT INTO T (NAME, AMOUNT) VALUES ('keep', 4)");
    Rows({6});
    TDBSumListProducer producer;
    AddSum(producer, goSum);
    AddSum(producer, goAvg);
    producer.SetDataSet(m_query.get());
    m_query->First();
    EXPECT_ANY_THROW(m_query->Delete());
    // Both rows still count: sum 4 + 6 = 10 → 100,000, average 5 → 50,000.
    EXPECT_EQ(Totals(producer), (Amounts{100'000, 50'000}));
    m_query->Last();
    m_query->Delete();
    // Deleting the 6 leaves only the 4 for both the sum and the average.
    EXPECT_EQ(Totals(producer), (Amounts{40'000, 40'000}));
}

TEST_F(FooterSums, TheApplicationsHandlersKeepRunning)
{
    Rows({1});
    std::vector<std::string> log;
    // Set before any producer attaches, so the producers have to run it in addition to their own
    // work.
    m_query->SetAfterPost(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { log.push_back("application"); }));
    auto first = std::make_unique<TDBSumListProducer>();
    auto second = std::make_unique<TDBSumListProducer>();
    AddSum(*first, goSum);
    AddSum(*second, goSum);
    first->SetDataSet(m_query.get());
    second->SetDataSet(m_query.get());
    first->SetSumListChanged(TNotifyEvent::FromFunction([&](TObject*) { log.push_back("first"); }));
    // Post runs the first producer's SumListChanged before the application's handler; the second
    // producer has no SumListChanged and logs nothing.
    Edit([&] { SetAmount(2); });
    EXPECT_EQ(log, (std::vector<std::string>{"first", "application"})) << "the totals are ready for the handler";
    // The first producer, attached before the second, is destroyed first; that must not cut the
    // second producer or the application's handler out of the chain.
    first.reset();
    Edit([&] { SetAmount(3); });
    EXPECT_EQ(Totals(*second), (Amounts{30'000}));
    second.reset();
    Edit([&] { SetAmount(4); });
    EXPECT_EQ(log.back(), "application");
    // First post logs first and application; each of the two later posts logs application, four
    // entries in all.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(FooterSums, AFilterChangeSeenOnScrollRecalculates)
{
    Rows({1, 2, 3});
    TDBSumListProducer producer;
    AddSum(producer, goSum);
    producer.SetDataSet(m_query.get());
    int passes = 0;
    producer.SetOnRecalcAll(TNotifyEvent::FromFunction([&](TObject*) { ++passes; }));
    // Scrolling with no filter change causes no full pass.
    m_query->Next();
    EXPECT_EQ(passes, 0);
    m_query->SetFilter("AMOUNT > 1");
    m_query->SetFiltered(true);
    // On this scroll the producer notices the new filter and recalculates over 2 and 3: 5 →
    // 50,000.
    m_query->First();
    EXPECT_EQ(Totals(producer), (Amounts{50'000}));
    const int afterFilter = passes;
    // Scrolling again under the unchanged filter must not recalculate.
    m_query->Next();
    EXPECT_EQ(passes, afterFilter) << "the same filter again";
}

TEST_F(FooterSums, RecalculatingKeepsTheCurrentRecord)
{
    Rows({1, 2, 3});
    TDBSumListProducer producer;
    AddSum(producer, goSum);
    producer.SetDataSet(m_query.get());
    m_query->SetRecNo(3);
    // Adding a sum to an attached producer recalculates; the record count 3 reads as 30,000, and
    // the pass must leave the data set on record 3.
    AddSum(producer, goCount, "");
    EXPECT_EQ(Totals(producer), (Amounts{60'000, 30'000}));
    EXPECT_EQ(m_query->RecNo(), 3);
}

TEST_F(FooterSums, ClosingClearsAndReopeningRecalculates)
{
    Rows({1, 2});
    TDBSumListProducer producer;
    AddSum(producer, goSum);
    producer.SetDataSet(m_query.get());
    // Closing zeroes the totals; opening runs a full pass, 1 + 2 → 30,000.
    m_query->Close();
    EXPECT_EQ(Totals(producer), (Amounts{0}));
    m_query->Open();
    EXPECT_EQ(Totals(producer), (Amounts{30'000}));
    // A deactivated producer reports no hooked data set events, so the edit to 9 is not added and
    // the total stays 0.
    producer.SetActive(false);
    EXPECT_FALSE(producer.EventsOverloaded());
    Edit([&] { SetAmount(9); });
    EXPECT_EQ(Totals(producer), (Amounts{0}));
}

TEST_F(FooterSums, AnAmountTooLargeForFixedPointRaises)
{
    Rows({1e300});
    TDBSumListProducer producer;
    AddSum(producer, goSum);
    bool told = false;
    producer.SetSumListChanged(TNotifyEvent::FromFunction([&](TObject*) { told = true; }));
    // 1e300 cannot be held as a fixed-point total, so attaching raises EInvalidOp; SumListChanged
    // still fires, and the totals are left at 0.
    EXPECT_THROW(producer.SetDataSet(m_query.get()), EInvalidOp);
    EXPECT_TRUE(told);
    EXPECT_EQ(Totals(producer), (Amounts{0}));
}

TEST_F(FooterSums, AnUnknownFieldRaisesTheDataSetsError)
{
    Rows({1});
    TDBSumListProducer producer;
    producer.SetDataSet(m_query.get());
    // Setting the name on a sum of an attached producer looks the field up in the data set, so its
    // EDatabaseError reaches the caller.
    EXPECT_THROW(AddSum(producer, goSum, "NOPE"), EDatabaseError);
}

namespace {

// A data set that does not number its records, numbered by the producer.
class VirtualRecordNumbers : public FooterSums {
protected:
    // Amounts are 1 to rows in ID order, so each record's amount equals its expected virtual
    // number; the data set is attached before VirtualRecords is switched on.
    void ShowUnnumbered(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            Exec("INSERT INTO T (NAME, AMOUNT) VALUES ('r', " + std::to_string(i) + ")");
        Show("SELECT * FROM T ORDER BY ID", false);
        m_producer.SetDataSet(m_query.get());
        m_producer.SetVirtualRecords(true);
    }

    // The producer's number of every record, in the data set's order; the data set stays put.
    std::vector<int> Numbers()
    {
        // Numbers walks the whole data set, so the position is saved first and put back
        // afterwards.
        const TBookmarkStr position = m_query->Bookmark();
        std::vector<int> numbers;
        for (m_query->First(); !m_query->Eof(); m_query->Next())
            numbers.push_back(m_producer.ReadRecNo());
        if (!position.empty())
            m_query->SetBookmark(position);
        return numbers;
    }

    static std::vector<int> OneTo(int count)
    {
        std::vector<int> numbers;
        for (int i = 1; i <= count; ++i)
            numbers.push_back(i);
        return numbers;
    }

    TDBSumListProducer m_producer;
};

} // namespace

TEST_F(VirtualRecordNumbers, NumberARecordSetThatHasNoNumbers)
{
    Exec("INSERT INTO T (NAME, AMOUNT) VALUES ('r', 1)");
    Show("SELECT * FROM T ORDER BY ID", false);
    m_producer.SetDataSet(m_query.get());
    EXPECT_FALSE(m_producer.IsSequenced()) << "without VirtualRecords the records have no numbers";
    // Deleting the only row before switching VirtualRecords on gives the empty case.
    m_query->Delete();
    m_producer.SetVirtualRecords(true);
    EXPECT_TRUE(m_producer.IsSequenced()) << "an empty data set has nothing to number";
    EXPECT_EQ(m_producer.RecordCount(), 0);
    m_query->Close();

    // Dropping the data set lets ShowUnnumbered show a fresh one with five rows.
    m_query.reset();
    ShowUnnumbered(5);
    EXPECT_TRUE(m_producer.IsSequenced());
    EXPECT_EQ(m_producer.RecordCount(), 5);
    EXPECT_EQ(Numbers(), OneTo(5));
    // Moving to virtual number 4 lands on the fourth record, whose amount is 4;
    // LocateVirtualRecord gives that record's position counted from 0.
    m_producer.WriteRecNo(4);
    EXPECT_EQ(m_query->FieldByName("AMOUNT")->AsInteger(), 4);
    EXPECT_EQ(m_producer.LocateVirtualRecord(m_query->Bookmark()), 3);
    m_query->Close();
    EXPECT_EQ(m_producer.RecordCount(), 0);
}

// An insert cancelled leaves nothing behind: a later edit posts no new record into the numbers.
TEST_F(VirtualRecordNumbers, NumbersFollowEveryChange)
{
    ShowUnnumbered(4);
    // Insert then Cancel at record 2 adds no record, and the edit that follows must post to an
    // existing one, so the count stays 4.
    m_query->SetRecNo(2);
    m_query->Insert();
    m_query->Cancel();
    Edit([&] { SetAmount(9); });
    ASSERT_EQ(m_producer.RecordCount(), 4);

    std::mt19937 random(11);
    for (int step = 0; step < 60; ++step) {
        const int action = static_cast<int>(random() % 5);
        if (!m_query->IsEmpty())
            m_query->SetRecNo(1 + static_cast<int>(random() % static_cast<unsigned>(m_query->RecordCount())));
        // Actions: 0 appends, 1 inserts and posts, 2 deletes, 3 inserts and cancels, 4 edits; the
        // amount written is the step number.
        if (action == 0 || m_query->IsEmpty()) {
            m_query->Append();
            SetAmount(step);
            m_query->Post();
        } else if (action == 1) {
            m_query->Insert();
            SetAmount(step);
            m_query->Post();
        } else if (action == 2) {
            m_query->Delete();
        } else if (action == 3) {
            m_query->Insert();
            m_query->Cancel();
        } else {
            Edit([&] { SetAmount(step); });
        }
        // After every step the producer's count equals the data set's, and the numbers run 1 to N
        // in data set order, with no gaps or repeats.
        ASSERT_EQ(m_producer.RecordCount(), m_query->RecordCount()) << "step " << step << ", action " << action;
        ASSERT_EQ(Numbers(), OneTo(m_query->RecordCount())) << "step " << step << ", action " << action;
    }
}
