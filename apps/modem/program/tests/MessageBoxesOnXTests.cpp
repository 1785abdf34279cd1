// The manager's own message boxes on a private X server, with and without a window manager:
// each opened by the mouse and by the keyboard and answered with each of its buttons, twenty
// times, while the program must keep answering (its main timer keeps polling the modem, and
// every box is painted). The database, or the modem's transcript, shows that each answer did what
// it says.

#include "MessageBoxesOnXFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where the parts of the main window's client area lie (its form data).
constexpr TClientPoint SmsPageButton{4 + 82 + 40, 24};
constexpr TClientPoint CallPageButton{4 + 82 * 2 + 40, 24};
constexpr TClientPoint PhonebookPageButton{4 + 82 * 3 + 40, 24};
// The phonebook page.
constexpr TClientPoint PhonebookGrid{200, 160};
constexpr TClientPoint NameField{4 + 90 + 140, 48 + 26 + 12 + 10};
constexpr TClientPoint NumberField{4 + 90 + 140, 48 + 26 + 40 + 10};
constexpr TClientPoint PanelButton{4 + 200 + 40, 48 + 26 + 242 + 14}; // "Add" or "Edit"
// Its menu in three columns of two.
constexpr TMenuPick DetailsAndEdit{3, {170, MenuRow(0, 0)}};
constexpr TMenuPick AddNewNumber{4, {170, MenuRow(1, 0)}};
constexpr TMenuPick DeleteThisNumber{5, {320, MenuRow(0, 0)}};
constexpr TMenuPick DeleteAllNumbers{6, {320, MenuRow(1, 0)}};
// The SMS page and its boxes.
constexpr TClientPoint ViewBoxesButton{306 + 53, 48 + 266 + 15};
constexpr TClientPoint InboxGrid{212, 198};
constexpr TClientPoint TemplateTab{4 + 160, 48 + 10};
constexpr TClientPoint FirstTemplate{212, 48 + 24 + 18 + 9};
constexpr TClientPoint TemplateText{4 + 16 + 184, 48 + 26 + 30 + 95};
constexpr TClientPoint TemplateEditButton{4 + 120 + 42, 48 + 26 + 232 + 15};
constexpr TMenuPick DeleteThisMessage{2, {20, MenuRow(1, 1)}};
constexpr TMenuPick DeleteAllMessages{3, {20, MenuRow(2, 1)}};
// The call page, its history and its services (the history's hidden "Setting" tab).
constexpr TClientPoint CallHistoryButton{12 + 50, 48 + 256 + 16};
constexpr TClientPoint CallHistoryGrid{212, 198};
constexpr TMenuPick DeleteThisRecord{2, {20, MenuRow(1, 1)}};
constexpr TMenuPick DeleteAllRecords{3, {20, MenuRow(2, 1)}};
constexpr TClientPoint MissedTab{130, 60};
constexpr TClientPoint SettingTab{174, 60};
constexpr TClientPoint CallWaitingSetButton{2 + 8 + 316 + 35, 72 + 4 + 14 + 12};
constexpr TClientPoint ForwardingOn{2 + 8 + 130 + 12 + 30, 72 + 54 + 10 + 22 + 8};
constexpr TClientPoint ForwardingSetButton{2 + 8 + 130 + 176 + 35, 72 + 54 + 10 + 98 + 13};
// The call page's dial.
constexpr TClientPoint DialKey5{80 + 32, 48 + 112 + 14};
constexpr TClientPoint CallButton{12 + 32, 48 + 214 + 16};
constexpr TClientPoint FirstSmartDialName{226 + 40, 48 + 96 + 8};
constexpr TClientPoint MinOkButton{2 + 8 + 240 + 35, 72 + 210 + 22 + 12};
// The settings window.
constexpr TClientPoint SettingsButton{170, 326};
constexpr TClientPoint DialNumberField{232, 202};
constexpr TClientPoint SaveButton{164, 276};

// `count` rows of a table with names and numbers ("Name01", "5550001", ...), and the same
// `values` for the `columns` after them (each list starting with its comma).
std::vector<std::string> NamedRows(const std::string& table, int count, const std::string& columns = "",
                                   const std::string& values = "")
{
    std::vector<std::string> rows;
    for (int n = 1; n <= count; ++n) {
        const std::string two = (n < 10 ? "0" : "") + std::to_string(n);
        rows.push_back("INSERT INTO " + table + " (NAME, NUM" + columns + ") VALUES ('Name" + two + "', '55500" + two +
                       "'" + values + ")");
    }
    return rows;
}

// A message or call logged at noon on the first of May, as the store writes dates.
constexpr const char* LoggedAt = ", '2024-05-01 12:00:00'";

class MessageBoxesOnXTest : public MessageBoxesOnXFixture {
protected:
    void OpenPhonebook()
    {
        AwaitScreenAfter([&] { Click(PhonebookPageButton); });
        FocusGrid(PhonebookGrid);
    }

    // The grid takes the focus (Shift+F10 opens its menu) and shows the row clicked as chosen.
    // The next opening waits for that paint: a right click whose menu is awaited by a change of
    // the screen would otherwise take the paint for the menu, and click its item on the grid.
    void FocusGrid(TClientPoint grid)
    {
        Click(grid);
        AwaitSettledScreen();
    }

    // The detail panel of a new contact (or of the chosen one), from the grid's menu.
    void OpenPanel(TMenuPick item)
    {
        ChooseFromMenu(PhonebookGrid, item, TOpen::Mouse);
        AwaitScreenAfter([] {});
    }

    // The panel of a new contact, filled in.
    void FillNewContact(const std::string& name, const std::string& number)
    {
        OpenPanel(AddNewNumber);
        TypeInto(NameField, name);
        TypeInto(NumberField, number);
    }

    // As a hand does it: the next click waits until the text shows. (A click that comes in one
    // burst with the release of the field's own click would still find the field holding the
    // mouse capture, and go to it.)
    void TypeInto(TClientPoint field, const std::string& text)
    {
        Click(field);
        Key("End");
        AwaitScreenAfter([&] { Type(text); });
    }

    [[nodiscard]] std::vector<std::string> Contacts() const { return Rows("SELECT * FROM PB", {"NAME", "NUM"}); }

    void OpenSmsBoxes()
    {
        AwaitScreenAfter([&] { Click(SmsPageButton); });
        AwaitScreenAfter([&] { Click(ViewBoxesButton); });
    }

    void OpenCallHistory()
    {
        AwaitScreenAfter([&] { Click(CallPageButton); });
        AwaitScreenAfter([&] { Click(CallHistoryButton); });
    }

    void OpenCallServices()
    {
        OpenCallHistory();
        AwaitScreenAfter([&] { Click(SettingTab); });
    }

    // A call that rings and is given up by the caller, which the program logs as missed. The
    // caller gives up once the call page shows him: the program asks for his number when the
    // call rings, and a hang-up seen before that answer would leave the call shown as coming in.
    void MissCall(const std::string& number)
    {
        AwaitScreenAfter([&] { m_modem->Ring(number); });
        m_modem->NoCarrier();
    }

    [[nodiscard]] std::size_t Occurrences(const std::string& command) const
    {
        const std::string transcript = m_modem->GetTranscript().Text();
        std::size_t found = 0;
        for (auto at = transcript.find(command); at != std::string::npos; at = transcript.find(command, at + 1))
            ++found;
        return found;
    }

    // A delete from a grid's menu that removes one row of `table` on each OK.
    void ExerciseDelete(const std::string& title, const std::string& table, TClientPoint grid, TMenuPick item,
                        std::size_t rows)
    {
        FocusGrid(grid);
        ExerciseBox({title, 2, [&](TOpen way) { ChooseFromMenu(grid, item, way); },
                     [&](TReply reply, const std::string& when) {
                         if (reply == TReply::Ok)
                             --rows;
                         AwaitCount(table, rows, when);
                     }});
    }

    // A delete of every row of `table` from a grid's menu, `rows` rows shown: OK empties the
    // table, and `refill` stores `rows` rows again and has the program show them for the next
    // opening (once the grid has taken the focus again).
    void ExerciseDeleteAll(const std::string& title, const std::string& table, TClientPoint grid, TMenuPick item,
                           std::size_t rows, const std::function<void(const std::string& when)>& refill)
    {
        FocusGrid(grid);
        ExerciseBox({title, 2, [&](TOpen way) { ChooseFromMenu(grid, item, way); },
                     [&](TReply reply, const std::string& when) {
                         if (reply == TReply::Cancel) {
                             EXPECT_EQ(Count(table), rows) << when;
                             return;
                         }
                         AwaitCount(table, 0, when);
                         refill(when);
                         AwaitCount(table, rows, " (refilled)" + when);
                         AwaitSettledScreen();
                         FocusGrid(grid);
                     }});
    }
};

TEST_P(MessageBoxesOnXTest, ThePhonebooksAddQuestion)
{
    Start();
    OpenPhonebook();
    const auto fillPanel = [&] { FillNewContact("Ann", "5550001"); };
    fillPanel();
    SaveScreen("phonebook-new-contact");
    std::size_t added = 0;
    ExerciseBox({"PhoneBook", 2, Press(PanelButton), [&](TReply reply, const std::string& when) {
                     if (reply == TReply::Cancel) {
                         EXPECT_EQ(Count("PB"), added) << when;
                         return;
                     }
                     AwaitCount("PB", ++added, when);
                     fillPanel();
                 }});
}

TEST_P(MessageBoxesOnXTest, ThePhonebooksChangeQuestion)
{
    Start({"INSERT INTO PB (NAME, NUM) VALUES ('Ann', '5550001')"});
    OpenPhonebook();
    // Each change adds a letter to the name; a cancelled one leaves the stored name alone.
    std::string stored = "Ann";
    const auto editName = [&] {
        OpenPanel(DetailsAndEdit);
        TypeInto(NameField, "x");
    };
    editName();
    ExerciseBox({"PhoneBook", 2, Press(PanelButton), [&](TReply reply, const std::string& when) {
                     if (reply == TReply::Ok)
                         stored += "x";
                     const std::vector<std::string> expected{stored + "|5550001"};
                     EXPECT_TRUE(AwaitAnswering([&] { return Contacts() == expected; }, stored + when));
                     if (reply == TReply::Ok)
                         editName();
                 }});
}

TEST_P(MessageBoxesOnXTest, ThePhonebooksDeleteQuestionForOneContact)
{
    Start(NamedRows("PB", 10));
    OpenPhonebook();
    std::size_t left = 10;
    ExerciseBox({"PhoneBook", 2, [&](TOpen way) { ChooseFromMenu(PhonebookGrid, DeleteThisNumber, way); },
                 [&](TReply reply, const std::string& when) {
                     if (reply == TReply::Ok)
                         --left;
                     AwaitCount("PB", left, when);
                 }});
}

// Delete All Numbers under the All tab. The grid shows contacts stored behind the program's back
// once one added through the panel (its question answered OK by the keys) refreshes it.
TEST_P(MessageBoxesOnXTest, ThePhonebooksDeleteQuestionForAllContacts)
{
    constexpr std::size_t contacts = 10;
    Start(NamedRows("PB", contacts));
    OpenPhonebook();
    ExerciseDeleteAll("PhoneBook", "PB", PhonebookGrid, DeleteAllNumbers, contacts, [&](const std::string& when) {
        for (const std::string& row : NamedRows("PB", contacts - 1))
            Execute(row);
        FillNewContact("Ann", "5550100");
        Click(PanelButton);
        const Xdotool::Place question = AwaitBox("PhoneBook", " (adding)" + when);
        ASSERT_FALSE(HasFailure());
        Answer(question, TAnswer::KeyOk, 2);
        AwaitBoxGone("PhoneBook", question, " (adding)" + when);
    });
}

// A contact stored with a number no dial command takes is refused when it is changed, whatever
// else the panel changed.
TEST_P(MessageBoxesOnXTest, ThePhonebooksNumberRuleWarning)
{
    Start({"INSERT INTO PB (NAME, NUM) VALUES ('Bob', '555-0100')"});
    OpenPhonebook();
    OpenPanel(DetailsAndEdit);
    TypeInto(NameField, "by");
    ExerciseBox({"PhoneBook", 1, Press(PanelButton), [&](TReply, const std::string& when) {
                     EXPECT_EQ(Contacts(), std::vector<std::string>{"Bob|555-0100"}) << when;
                 }});
}

// The contact the panel shows is deleted (and another stored) behind the program's back; the
// change then finds it gone. The notice opens on the answer to the change's question, given by
// the mouse or by the keyboard.
TEST_P(MessageBoxesOnXTest, ThePhonebooksNoticeOfAContactDeletedMeanwhile)
{
    Start({"INSERT INTO PB (NAME, NUM) VALUES ('Ann', '5550001')"});
    OpenPhonebook();
    const auto open = [&](TOpen way) {
        OpenPanel(DetailsAndEdit);
        TypeInto(NameField, "x");
        Execute("DELETE FROM PB");
        Execute("INSERT INTO PB (NAME, NUM) VALUES ('Ann', '5550001')");
        Click(PanelButton);
        const Xdotool::Place question = AwaitBox("PhoneBook", " (the change's question)");
        ASSERT_FALSE(HasFailure());
        Answer(question, way == TOpen::Mouse ? TAnswer::MouseOk : TAnswer::KeyOk, 2);
        const auto sameAsQuestion = [&](const Xdotool::Place& box) {
            return box.left == question.left && box.top == question.top && box.width == question.width &&
                   box.height == question.height;
        };
        EXPECT_TRUE(AwaitAnswering(
            [&] {
                const auto box = PaintedBox("PhoneBook");
                return !box || !sameAsQuestion(*box);
            },
            "the change's question to close"));
    };
    ExerciseBox({"PhoneBook", 1, open, [&](TReply, const std::string& when) {
                     EXPECT_EQ(Contacts(), std::vector<std::string>{"Ann|5550001"}) << when;
                 }});
}

// The SMS boxes, the call history and the call services.

TEST_P(MessageBoxesOnXTest, TheSmsDeleteQuestion)
{
    Start(NamedRows("IB", 10, ", DT, TEXT", std::string(LoggedAt) + ", 'See you'"));
    OpenSmsBoxes();
    ExerciseDelete("SMS", "IB", InboxGrid, DeleteThisMessage, 10);
}

// Delete All Messages in the inbox. The grid shows messages stored behind the program's back once
// one arriving from the modem refreshes it.
TEST_P(MessageBoxesOnXTest, TheSmsDeleteQuestionForAllMessages)
{
    constexpr std::size_t messages = 10;
    const auto stored = [](std::size_t count) {
        return NamedRows("IB", static_cast<int>(count), ", DT, TEXT", std::string(LoggedAt) + ", 'See you'");
    };
    Start(stored(messages));
    OpenSmsBoxes();
    ExerciseDeleteAll("SMS", "IB", InboxGrid, DeleteAllMessages, messages, [&](const std::string&) {
        for (const std::string& row : stored(messages - 1))
            Execute(row);
        m_modem->DeliverSms("5550100", "Lunch at noon?");
    });
}

TEST_P(MessageBoxesOnXTest, TheTemplatesChangeQuestion)
{
    Start();
    OpenSmsBoxes();
    AwaitScreenAfter([&] { Click(TemplateTab); });
    AwaitScreenAfter([&] { DoubleClick(FirstTemplate); });
    // The template's whole text replaced.
    Click(TemplateText);
    Key("ctrl+End");
    Key("shift+ctrl+Home");
    AwaitScreenAfter([&] { Type("See you at eight."); });
    bool changed = false;
    const auto templates = [&] { return Rows("SELECT TEXT FROM TP", {"TEXT"}); };
    ExerciseBox({"Message Template", 2, Press(TemplateEditButton), [&](TReply reply, const std::string& when) {
                     changed = changed || reply == TReply::Ok;
                     const auto stored = [&] {
                         const auto rows = templates();
                         return std::count(rows.begin(), rows.end(), "See you at eight.") == (changed ? 1 : 0) &&
                                rows.size() == 3;
                     };
                     EXPECT_TRUE(AwaitAnswering(stored, "the template stored" + when));
                 }});
}

TEST_P(MessageBoxesOnXTest, TheCallHistorysDeleteQuestion)
{
    Start(NamedRows("CO", 10, ", DT, DUR", std::string(LoggedAt) + ", '00:01:00'"));
    OpenCallHistory();
    ExerciseDelete("Call History", "CO", CallHistoryGrid, DeleteThisRecord, 10);
}

// Delete All Records among the missed calls. The grid shows calls stored behind the program's back
// once a call missed through the modem refreshes it; that call shows the call page, from which
// the history opens again.
TEST_P(MessageBoxesOnXTest, TheCallHistorysDeleteQuestionForAllRecords)
{
    constexpr std::size_t calls = 10;
    const auto stored = [](std::size_t count) { return NamedRows("CM", static_cast<int>(count), ", DT", LoggedAt); };
    Start(stored(calls));
    OpenCallHistory();
    AwaitScreenAfter([&] { Click(MissedTab); });
    ExerciseDeleteAll("Call History", "CM", CallHistoryGrid, DeleteAllRecords, calls, [&](const std::string&) {
        for (const std::string& row : stored(calls - 1))
            Execute(row);
        MissCall("5550100");
        AwaitScreenAfter([&] { Click(CallHistoryButton); });
    });
}

// The dial refuses a number no dial command takes, here one that the smart-dial list took from
// a contact stored with a dash; nothing is dialled.
TEST_P(MessageBoxesOnXTest, TheCallPagesWarningOfARefusedNumber)
{
    Start({"INSERT INTO PB (NAME, NUM) VALUES ('Bob', '555-0100')"});
    AwaitScreenAfter([&] { Click(CallPageButton); });
    for (int key = 0; key < 3; ++key)
        AwaitScreenAfter([&] { Click(DialKey5); });
    AwaitScreenAfter([&] { DoubleClick(FirstSmartDialName); });
    SaveScreen("call-page-refused-number");
    ExerciseBox({"Warning", 1, Press(CallButton),
                 [&](TReply, const std::string& when) { EXPECT_EQ(Occurrences("AT+CDV"), 0u) << when; }});
}

// Forwarding switched on without a number to forward to: nothing is asked of the modem, and the
// number field takes the focus (Tab leads from it back to Set).
TEST_P(MessageBoxesOnXTest, TheCallServicesRequestForANumber)
{
    Start();
    OpenCallServices();
    AwaitScreenAfter([&] { Click(ForwardingOn); });
    const auto open = [&](TOpen way) {
        if (way == TOpen::Mouse)
            return Click(ForwardingSetButton);
        Key("Tab");
        Key("space");
    };
    ExerciseBox(
        {"USB MODEM", 1, open, [&](TReply, const std::string& when) { EXPECT_EQ(Occurrences("AT+CDV"), 0u) << when; }});
}

// The modem takes a call-waiting request and answers it without a final result. The box comes
// only after the page's 35-second wait, so it is opened once each way (the Set button clicked,
// and pressed with Space) rather than twenty times. A modem that stays wholly silent never gets
// there: after 30 s the worker gives up on it and ends the wait as a lost port, without the box.
// Meanwhile the worker waits those 30 s for the final result and sends no poll: the watchdog
// allows that wait and a poll's period on top.
TEST_P(MessageBoxesOnXTest, TheCallServicesNoticeOfAnUnansweredRequest)
{
    m_modem->OverrideReply("AT+CDV", "\r\nDIALING\r\n");
    m_allowedSilence = std::chrono::seconds(45);
    Start();
    OpenCallServices();
    static constexpr TBoxStep steps[] = {{TOpen::Mouse, TAnswer::MouseOk}, {TOpen::Keyboard, TAnswer::KeyOk}};
    std::size_t requests = 0;
    ExerciseBox({"USB MODEM", 1, Press(CallWaitingSetButton),
                 [&](TReply, const std::string& when) { EXPECT_EQ(Occurrences("AT+CDV"), ++requests) << when; }, steps,
                 2});
}

// The engineering panel (Ctrl+Shift+E on the call services' page) refuses an empty MIN.
TEST_P(MessageBoxesOnXTest, TheEngineeringPanelsWarningOfAnEmptyMin)
{
    Start();
    OpenCallServices();
    AwaitScreenAfter([&] { Key("ctrl+shift+e"); });
    SaveScreen("engineering-panel");
    ExerciseBox({"USB MODEM", 1, Press(MinOkButton)});
    EXPECT_EQ(m_modem->GetTranscript().Text().find("AT+WMIN"), std::string::npos);
}

// The connection settings warn of a dial-up number no modem could dial.
TEST_P(MessageBoxesOnXTest, TheSettingsWarningOfARefusedNumber)
{
    Start();
    AwaitScreenAfter([&] { Click(SettingsButton); });
    Click(DialNumberField);
    Key("End");
    Key("a");
    ExerciseBox({"Warning", 1, Press(SaveButton)});
}

// With the modem gone, a call service is refused at once.
TEST_P(MessageBoxesOnXTest, TheCallServicesRefusalWithoutAModem)
{
    Start();
    OpenCallServices();
    m_modemPolled = false;
    AwaitScreenAfter([&] { m_modem->Unplug(); });
    SaveScreen("modem-unplugged");
    ExerciseBox({"USB MODEM", 1, Press(CallWaitingSetButton)});
}

INSTANTIATE_ON_EVERY_DESKTOP(MessageBoxesOnXTest);

} // namespace
