/*
 * Tests TSmsBoxRecords, which reads, marks read and deletes messages in the inbox, outbox and sent
 * box tables, and edits templates, each time by record key within the box it is given. Store
 * writes a row through the box's own query, so the stored form matches what the application
 * writes, and returns the key the query assigned.
 */
#include "apps/modem/store/SmsBoxRecords.h"

#include "StoreFixture.h"

namespace {

class SmsBoxRecordsTest : public StoreFixture {
protected:
    // A message written as the boxes' queries write it (a true R is stored as Jet's -1); its key.
    std::int64_t Store(TModemQuery box, const std::string& name, const std::string& text, bool unread = false)
    {
        TADOQuery& query = Query(box);
        query.Append();
        query.FieldByName("NAME")->SetAsString(name);
        query.FieldByName("NUM")->SetAsString("555" + name);
        query.FieldByName("DT")->SetAsDateTime(FixedNow);
        query.FieldByName("TEXT")->SetAsString(text);
        query.FieldByName("R")->SetAsBoolean(unread);
        query.Post();
        return *query.RecordKey();
    }

    TSmsBoxRecords m_records{ProgramFolder()};
};

TEST_F(SmsBoxRecordsTest, MessagesAreReadMarkedReadAndDeletedByKeyWithinTheirOwnBox)
{
    // Both inbox messages start unread, so AnyUnread turns false only once each has been marked.
    const std::int64_t ann = Store(TModemQuery::QIB, "Ann", "Hello", true);
    const std::int64_t bob = Store(TModemQuery::QIB, "Bob", "Hi", true);
    const std::int64_t draft = Store(TModemQuery::QOB, "Cid", "Draft");
    Store(TModemQuery::QSB, "Dan", "Sent");

    EXPECT_EQ(m_records.Message(TSmsBox::Inbox, ann), (TStoredMessage{"Ann", "555Ann", "Hello"}));
    EXPECT_EQ(m_records.Message(TSmsBox::Outbox, draft), (TStoredMessage{"Cid", "555Cid", "Draft"}));
    EXPECT_TRUE(m_records.AnyUnread());
    m_records.MarkRead(ann);
    EXPECT_TRUE(m_records.AnyUnread());
    m_records.MarkRead(bob);
    EXPECT_FALSE(m_records.AnyUnread());
    // The table shows both R flags cleared, while the names stay in place.
    EXPECT_EQ(TableRows("IB", {"NAME", "R"}), (std::vector<std::string>{"Ann|False", "Bob|False"}));

    EXPECT_TRUE(m_records.Delete(TSmsBox::Outbox, draft));
    EXPECT_FALSE(m_records.Delete(TSmsBox::Outbox, draft)) << "gone already";
    EXPECT_EQ(m_records.Message(TSmsBox::Outbox, draft), std::nullopt);
    // The inbox's two rows are deleted. The outbox is already empty from the delete above, and the
    // sent box is untouched.
    EXPECT_EQ(m_records.DeleteAll(TSmsBox::Inbox), 2);
    EXPECT_TRUE(TableRows("IB", {"NAME"}).empty());
    EXPECT_TRUE(TableRows("OB", {"NAME"}).empty());
    EXPECT_EQ(TableRows("SB", {"NAME"}), std::vector<std::string>{"Dan"}) << "the sent box keeps its message";
}

TEST_F(SmsBoxRecordsTest, ATemplateIsChangedByItsKey)
{
    TADOQuery& templates = Query(TModemQuery::QTEMP);
    // The cursor is left on the first row, so changing the last template shows the change goes by
    // key and not by cursor.
    templates.Last();
    const std::int64_t last = *templates.RecordKey();
    templates.First();

    EXPECT_TRUE(m_records.ChangeTemplate(last, "Call me later."));
    EXPECT_EQ(m_records.Template(last), "Call me later.");
    const std::vector<std::string> rows = TableRows("TP", {"TEXT"});
    // A new database holds three templates, so the last row is the changed one.
    ASSERT_EQ(rows.size(), 3U) << "the shipped templates";
    EXPECT_EQ(rows.back(), "Call me later.");
    EXPECT_NE(rows.front(), "Call me later.") << "the row the query shows is left alone";
    // A key past the last template matches nothing: ChangeTemplate returns false and Template
    // returns nullopt.
    EXPECT_FALSE(m_records.ChangeTemplate(last + 100, "Nowhere"));
    EXPECT_EQ(m_records.Template(last + 100), std::nullopt);
}

} // namespace
