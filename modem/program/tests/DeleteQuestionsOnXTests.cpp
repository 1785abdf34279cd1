// The question before a row is deleted, in the phonebook, the SMS boxes and the call history: the
// popup menu's Delete chosen by the mouse or by the keys (a test each), the question answered
// every way; each OK deletes one row of the rows stored before the program started, each Cancel
// none.

#include "MessageBoxesOnXFixture.h"

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TClientPoint PhonebookPageButton{4 + 82 * 3 + 40, 24};
constexpr TClientPoint SmsPageButton{4 + 82 + 40, 24};
constexpr TClientPoint MessageBoxesButton{306 + 53, 48 + 266 + 15};
constexpr TClientPoint CallPageButton{4 + 82 * 2 + 40, 24};
constexpr TClientPoint CallHistoryButton{12 + 50, 48 + 256 + 16};
constexpr TClientPoint SettingTab{174, 60};
constexpr TClientPoint Grid{200, 150}; // a row of the page's grid, each page's the same

// Enough rows for every OK of every round, and one more.
constexpr int StoredRows = 2 * MessageBoxesOnXTest::Rounds + 1;

std::string Number(int row)
{
    return "555" + std::to_string(1000 + row);
}

TDateTime Time(int row)
{
    return EncodeDate(2026, 12, 10) + EncodeTime(9, row, 0, 0);
}

// Where "Delete This ..." is in each popup menu, and how many Downs reach it.
// The phonebook's menu has three columns of two items: Call, Send Message | Details And Edit,
// Add New Number | Delete This Number, Delete All Numbers.
constexpr TMenuItemPlace PhonebookDelete{.itemsAbove = 0, .separatorsAbove = 0, .items = 2, .separators = 0,
                                         .lastColumn = true};
constexpr int PhonebookDowns = 5;
// The SMS boxes' and the call history's: Read/Call, a line, Delete This ..., Delete All ..., a line,
// Back.
constexpr TMenuItemPlace ListDelete{.itemsAbove = 1, .separatorsAbove = 1, .items = 4, .separators = 2};
constexpr int ListDowns = 2;

class DeleteQuestionsOnXTest : public MessageBoxesOnXTest {
protected:
    // Each Delete chosen from the menu over `grid` of the rows of `tables`, shown once `showPage`
    // has run, asks the question titled `title`.
    void ExerciseDelete(const std::string& title, const std::vector<std::string>& tables, const TMenuItemPlace& item,
                        int downs, const std::function<void()>& showPage, TOpen open)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        showPage();
        const auto stored = [&] {
            std::size_t rows = 0;
            for (const std::string& table : tables)
                rows += CountRows(table);
            return rows;
        };
        std::size_t expected = stored();
        ASSERT_EQ(expected, tables.size() * StoredRows);
        ExerciseBox({.title = title,
                     .buttons = 2,
                     .open = [&](TOpen way) { ChooseFromPopupMenu(Grid, item, downs, way); },
                     .afterOk =
                         [&](const std::string& when) {
                             --expected;
                             ASSERT_TRUE(AwaitAnswering([&] { return stored() == expected; }, "the row deleted" + when));
                             AwaitStill(); // the grid shows its rows again
                         }},
                    open);
        EXPECT_EQ(stored(), expected);
    }

    void StoreContacts()
    {
        AddRows("PB", StoredRows, [](TADOQuery& row, int index) {
            row.FieldByName("NAME")->SetAsString("Contact " + std::to_string(index));
            row.FieldByName("NUM")->SetAsString(Number(index));
        });
    }

    void StoreMessages()
    {
        AddRows("IB", StoredRows, [](TADOQuery& row, int index) {
            row.FieldByName("NAME")->SetAsString("");
            row.FieldByName("NUM")->SetAsString(Number(index));
            row.FieldByName("DT")->SetAsDateTime(Time(index));
            row.FieldByName("R")->SetAsBoolean(false);
            row.FieldByName("TEXT")->SetAsString("Message " + std::to_string(index));
        });
    }

    // Dialled, received and missed: whichever list the page shows first loses the rows.
    void StoreCalls()
    {
        for (const std::string& table : CallTables)
            AddRows(table, StoredRows, [](TADOQuery& row, int index) {
                row.FieldByName("NAME")->SetAsString("");
                row.FieldByName("NUM")->SetAsString(Number(index));
                row.FieldByName("DT")->SetAsDateTime(Time(index));
            });
    }

    void ShowPhonebook() { AwaitScreenAfter([&] { Click(PhonebookPageButton); }); }

    void ShowInbox()
    {
        AwaitChangeAt(MessageBoxesButton, [&] { Click(SmsPageButton); });
        AwaitChangeAt(Grid, [&] { Click(MessageBoxesButton); });
    }

    void ShowCallHistory()
    {
        AwaitScreenAfter([&] { Click(CallPageButton); });
        AwaitChangeAt(SettingTab, [&] { Click(CallHistoryButton); });
    }

    static inline const std::vector<std::string> CallTables{"CO", "CI", "CM"};
};

TEST_P(DeleteQuestionsOnXTest, PhonebookChosenByMouse)
{
    StoreContacts();
    ExerciseDelete("PhoneBook", {"PB"}, PhonebookDelete, PhonebookDowns, [&] { ShowPhonebook(); }, TOpen::Mouse);
}

TEST_P(DeleteQuestionsOnXTest, PhonebookChosenByKeyboard)
{
    StoreContacts();
    ExerciseDelete("PhoneBook", {"PB"}, PhonebookDelete, PhonebookDowns, [&] { ShowPhonebook(); }, TOpen::Keyboard);
}

TEST_P(DeleteQuestionsOnXTest, SmsInboxChosenByMouse)
{
    StoreMessages();
    ExerciseDelete("SMS", {"IB"}, ListDelete, ListDowns, [&] { ShowInbox(); }, TOpen::Mouse);
}

TEST_P(DeleteQuestionsOnXTest, SmsInboxChosenByKeyboard)
{
    StoreMessages();
    ExerciseDelete("SMS", {"IB"}, ListDelete, ListDowns, [&] { ShowInbox(); }, TOpen::Keyboard);
}

TEST_P(DeleteQuestionsOnXTest, CallHistoryChosenByMouse)
{
    StoreCalls();
    ExerciseDelete("Call History", CallTables, ListDelete, ListDowns, [&] { ShowCallHistory(); }, TOpen::Mouse);
}

TEST_P(DeleteQuestionsOnXTest, CallHistoryChosenByKeyboard)
{
    StoreCalls();
    ExerciseDelete("Call History", CallTables, ListDelete, ListDowns, [&] { ShowCallHistory(); }, TOpen::Keyboard);
}

INSTANTIATE_ON_EVERY_DESKTOP(DeleteQuestionsOnXTest);

} // namespace
