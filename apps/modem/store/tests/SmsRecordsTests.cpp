/*
 * Tests SMSFormat, which splits a received-message report into number, date text and body, and
 * TSmsRecords, which stores received, failed and sent messages into the inbox, outbox and sent box
 * through their queries. TSmsRecords names known senders through the phonebook lookup and tells
 * the view which box to show. SmsReport builds a well-formed report from a number, a length field
 * and a body; the cases vary that length to check how the body is cut.
 */
#include "apps/modem/store/SmsRecords.h"

#include "StoreFixture.h"

namespace {

using Rows = std::vector<std::string>;

TEST(SMSFormatTest, SplitsReportsWhateverTheirLengthSaysAndRefusesTheShapeless)
{
    struct Case {
        std::string report;
        bool parsed;
        std::string number, date, text;
    };
    // Each case gives the report, whether it parses, and the expected number, date text and body.
    // A report without its quoted fields does not parse, and every field is left empty.
    const Case cases[] = {
        {SmsReport("13812345678", "5", "Hello"), true, "13812345678", "2024-05-01 09:15:30", "Hello"},
        // Line breaks and the characters that once stood for them are the message's own.
        {SmsReport("5551234", "13", "Hi *\r\n# there"), true, "5551234", "2024-05-01 09:15:30", "Hi *\r\n# there"},
        {SmsReport("", "2", "Yo"), true, "", "2024-05-01 09:15:30", "Yo"},
        // A length that is wrong or no number takes the message up to the report's closing line break.
        {SmsReport("5551234", "99", "cut"), true, "5551234", "2024-05-01 09:15:30", "cut"},
        {SmsReport("5551234", "x5", "Hello"), true, "5551234", "2024-05-01 09:15:30", "Hello"},
        {SmsReport("5551234", "", "Hello"), true, "5551234", "2024-05-01 09:15:30", "Hello"},
        {SmsReport("5551234", "123456", "Hello"), true, "5551234", "2024-05-01 09:15:30", "Hello"},
        {SmsReport("5551234", "99999999999999999999999", "Hi"), true, "5551234", "2024-05-01 09:15:30", "Hi"},
        {SmsReport("5551234", "1200", std::string(1200, 'x')), true, "5551234", "2024-05-01 09:15:30",
         std::string(1200, 'x')},
        // 8-bit text that is not UTF-8 is Latin-1; UTF-8 stays as it is.
        {SmsReport("5551234", "4", "Gr\xFC\xDF"), true, "5551234", "2024-05-01 09:15:30", "Gr\xC3\xBC\xC3\x9F"},
        {SmsReport("5551234", "6", "Gr\xC3\xBC\xC3\x9F"), true, "5551234", "2024-05-01 09:15:30", "Gr\xC3\xBC\xC3\x9F"},
        {SmsReport("5551234", "2", "\xE2\x82"), true, "5551234", "2024-05-01 09:15:30", "\xC3\xA2\xC2\x82"},
        {"\r\n$QCMT: no quotes here at all\r\n", false, "", "", ""},
        {"\r\n$QCMT: 0,\"x,5551234", false, "", "", ""},
        {"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"", false, "", "", ""},
        {"", false, "", "", ""},
        {"\r\n$QCMT: 0,\"x,1\",\"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // Prints the report with any mismatch, so a failing case can be told apart from the
        // others.
        SCOPED_TRACE(c.report);
        const TReceivedSms sms = SMSFormat(c.report);
        EXPECT_EQ(sms.parsed, c.parsed);
        EXPECT_EQ(sms.number, c.number);
        EXPECT_EQ(sms.dateText, c.date);
        EXPECT_EQ(sms.text, c.text);
    }
}

TEST(SMSFormatTest, ALengthInCharactersKeepsWholeCharacters)
{
    struct Case {
        const char* what;
        std::string length, text, message;
    };
    const std::string greeting = "Gr\xC3\xBC\xC3\x9F"
                                 "e"; // "Grüße": 5 characters, 7 bytes
    // A length may count characters or bytes. The body is never cut inside a multi-byte character,
    // and a count larger than the text keeps all of it.
    const Case cases[] = {
        {"ASCII, exact", "5", "Hello", "Hello"},
        {"ASCII, too short", "3", "Hello", "Hel"},
        {"UTF-8 counted in bytes", "7", greeting, greeting},
        {"UTF-8 counted in characters", "5", greeting, greeting},
        {"in characters, ending between characters", "4",
         "Gr\xC3\xBC"
         "e",
         "Gr\xC3\xBC"
         "e"},
        {"in characters, over two lines", "15", greeting + "\r\nbis bald", greeting + "\r\nbis bald"},
        {"ending inside a character", "3", greeting + ", Anna", "Gr\xC3\xBC"},
        {"in bytes, ending a line", "7", greeting + "\r\nAnna", greeting},
        {"text shorter than announced", "9", greeting, greeting},
        {"in characters, more than there are", "6", greeting, greeting},
        {"Latin-1, too short", "2", "Gr\xFC\xDF", "Gr"},
    };
    // Wraps each text in a report with the given length field and checks only the body.
    for (const Case& c : cases)
        EXPECT_EQ(SMSFormat(SmsReport("5551234", c.length, c.text)).text, c.message) << c.what;
}

class SmsRecordsTest : public StoreFixture {
protected:
    TNameLookup m_lookup{ProgramFolder()};
    std::vector<unsigned> m_delays;
    // The records write through the three box queries the fixture holds. Each delay they ask for
    // is recorded in m_delays rather than waited out.
    TSmsRecords m_records{{Query(TModemQuery::QIB), Query(TModemQuery::QOB), Query(TModemQuery::QSB)},
                          m_lookup,
                          m_view,
                          [this](unsigned ms) { m_delays.push_back(ms); }};
};

TEST_F(SmsRecordsTest, ReceivedMessagesAreKeptWhateverTheirShape)
{
    // Alice is stored with a country prefix that the report's number lacks, yet the row is named
    // Alice.
    AddContact("Alice", "+8613812345678");
    m_records.StoreReceived(SmsReport("13812345678", "12", "Hello\r\nworld"));
    m_records.StoreReceived(SmsReport("5550100", "2", "Hi"));
    // A report with no sender number is stored with Anonymous as its number.
    m_records.StoreReceived(SmsReport("", "4", "Boo!"));
    // The length field "1x" is not a number, so the body runs to the report's closing line break.
    m_records.StoreReceived("\r\n$QCMT: 0,\"x,5551234\",\"24/05/01,09:15:30+32\",1x\r\nKept\r\n");
    const std::string shapeless = "\r\n$QCMT: no quotes\r\nLost?\r\n";
    // A report that does not parse is still kept whole as the body, with an Unknown name and
    // Anonymous number.
    m_records.StoreReceived(shapeless);
    // DT holds the fixture's fixed time rather than the report's date, and every row is stored
    // with R true.
    EXPECT_EQ(TableRows("IB", {"NAME", "NUM", "TEXT", "DT", "R"}),
              (Rows{"Alice|13812345678|Hello\r\nworld|2024-05-01 12:00:00|True",
                    "Unknown|5550100|Hi|2024-05-01 12:00:00|True", "Unknown|Anonymous|Boo!|2024-05-01 12:00:00|True",
                    "Unknown|5551234|Kept|2024-05-01 12:00:00|True",
                    "Unknown|Anonymous|" + shapeless + "|2024-05-01 12:00:00|True"}));
    // The inbox is shown once per stored message, the unparsed one included.
    EXPECT_EQ(m_view.shown, (Rows{"sms 0", "sms 0", "sms 0", "sms 0", "sms 0"}));
}

TEST_F(SmsRecordsTest, FailedAndSentItemsGoToTheirBoxes)
{
    // Items are number*name*text, and a later '*' stays in the text. A name equal to the number,
    // or to the number with a leading '+', is stored as Unknown.
    m_records.StoreFailed("5550100*Bob*Call me*now");
    m_records.StoreFailed("5550101*5550101*Hello");
    m_records.StoreSent("5550102*Carol*See you");
    m_records.StoreSent("5550103*+5550103*Hi");
    EXPECT_EQ(
        TableRows("OB", {"NAME", "NUM", "TEXT", "DT", "R"}),
        (Rows{"Bob|5550100|Call me*now|2024-05-01 12:00:00|True", "Unknown|5550101|Hello|2024-05-01 12:00:00|True"}));
    EXPECT_EQ(TableRows("SB", {"NAME", "NUM", "TEXT", "R"}),
              (Rows{"Carol|5550102|See you|True", "Unknown|5550103|Hi|True"}));
    // Failed items show the outbox and sent items show the sent box, once per item.
    EXPECT_EQ(m_view.shown, (Rows{"sms 1", "sms 1", "sms 2", "sms 2"}));
}

TEST_F(SmsRecordsTest, EachRowIsShownByRunningItsQueryAgain)
{
    // The query is taken before storing, so the checks see the same query object after the store.
    TADOQuery& sent = Query(TModemQuery::QSB);
    m_records.StoreSent("5550102*Carol*See you");
    // Storing asks for one 100 ms delay. The sent query is then active again, on the new row.
    EXPECT_EQ(m_delays, std::vector<unsigned>{100});
    EXPECT_TRUE(sent.Active());
    EXPECT_EQ(sent.RecNo(), 1);
    EXPECT_EQ(sent.FieldByName("TEXT")->AsString(), "See you");
}

TEST_F(SmsRecordsTest, ANewDatabaseComesWithThreeTemplates)
{
    // A new database holds three templates, each non-empty and at most 160 characters.
    const Rows templates = TableRows("TP", Rows{"TEXT"});
    EXPECT_EQ(templates.size(), 3u);
    for (const std::string& text : templates) {
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), 160u);
    }
}

} // namespace
