// The phonebook's questions before it adds or changes a contact, and the warnings of the
// engineering panel and the connection settings: each box opened by the mouse and by the keyboard
// (a test each), answered every way.

#include "MessageBoxesOnXFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TClientPoint PhonebookPageButton{4 + 82 * 3 + 40, 24};
constexpr TClientPoint PhonebookGrid{200, 160};
constexpr TClientPoint NameField{4 + 90 + 140, 48 + 26 + 12 + 10};
constexpr TClientPoint NumberField{4 + 90 + 140, 48 + 26 + 40 + 10};
constexpr TClientPoint OperationButton{4 + 200 + 40, 48 + 26 + 242 + 14}; // Add or Edit
constexpr TClientPoint CallPageButton{4 + 82 * 2 + 40, 24};
constexpr TClientPoint CallHistoryButton{12 + 50, 48 + 256 + 16};
constexpr TClientPoint SettingTab{174, 60};
constexpr TClientPoint SettingsButton{170, 326};
constexpr TClientPoint DialNumberField{232, 202};
constexpr TClientPoint SaveButton{164, 276};
// On the Setting page.
constexpr TClientPoint CallWaitingSetButton{361, 106};
constexpr TClientPoint MinField{4 + 100 + 80 + 60, 48 + 26 + 100 + 12 + 10};
constexpr TClientPoint MinOkButton{4 + 100 + 40 + 32, 48 + 26 + 100 + 44 + 12};

// The phonebook's popup menu: the items the Down key passes before these.
constexpr int DownsToDetailsAndEdit = 3;
constexpr int DownsToAddNewNumber = 4; // the only item enabled while the phonebook is empty

class PhonebookQuestionsOnXTest : public MessageBoxesOnXTest {
protected:
    // The panel of a new contact: from the grid's popup menu, then filled in.
    void OpenAddPanel()
    {
        AwaitChangeAt(OperationButton, [&] { ChooseFromPopupMenu(PhonebookGrid, {}, DownsToAddNewNumber, TOpen::Keyboard); });
        Click(NameField);
        ASSERT_TRUE(m_input->Type("Ann"));
        Click(NumberField);
        ASSERT_TRUE(m_input->Type("5550001"));
    }

    void ExerciseAdd(TOpen open)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        AwaitScreenAfter([&] { Click(PhonebookPageButton); });
        OpenAddPanel();
        std::size_t added = 0;
        ExerciseBox({.title = "PhoneBook",
                     .buttons = 2,
                     .open = PressButton(OperationButton),
                     .afterOk =
                         [&](const std::string& when) {
                             ++added;
                             ASSERT_TRUE(AwaitAnswering([&] { return CountRows("PB") == added; },
                                                        "the contact added" + when));
                             AwaitStill(); // the grid shows the new row
                             OpenAddPanel();
                         },
                     .focusAfter = TFocusAfter::OpenerUnlessOk,
                     .focusOpener = [&] { FocusWithoutPressing(OperationButton); }},
                    open);
        EXPECT_EQ(CountRows("PB"), added);
    }

    // The stored contact's panel, its name made one letter longer: each OK stores the longer name.
    void OpenEditPanel()
    {
        AwaitChangeAt(OperationButton, [&] { ChooseFromPopupMenu(PhonebookGrid, {}, DownsToDetailsAndEdit, TOpen::Keyboard); });
        Click(NameField);
        Key("End");
        ASSERT_TRUE(m_input->Type("x"));
        m_name += "x";
    }

    void ExerciseChange(TOpen open)
    {
        AddRows("PB", 1, [](TADOQuery& row, int) {
            row.FieldByName("NAME")->SetAsString("Ann");
            row.FieldByName("NUM")->SetAsString("5550001");
        });
        ASSERT_NO_FATAL_FAILURE(Start());
        AwaitScreenAfter([&] { Click(PhonebookPageButton); });
        OpenEditPanel();
        ExerciseBox({.title = "PhoneBook",
                     .buttons = 2,
                     .open = PressButton(OperationButton),
                     .afterOk =
                         [&](const std::string& when) {
                             const std::vector<std::string> changed{m_name + "|5550001"};
                             ASSERT_TRUE(AwaitAnswering(
                                 [&] { return Rows("SELECT * FROM PB", {"NAME", "NUM"}) == changed; },
                                 "the contact changed to " + m_name + when))
                                 << testing::PrintToString(Rows("SELECT * FROM PB", {"NAME", "NUM"}));
                             AwaitStill(); // the grid shows the changed row
                             OpenEditPanel();
                         },
                     .focusAfter = TFocusAfter::OpenerUnlessOk,
                     .focusOpener = [&] { FocusWithoutPressing(OperationButton); }},
                    open);
    }

    std::string m_name = "Ann";
};

TEST_P(PhonebookQuestionsOnXTest, AddOpenedByMouse)
{
    ExerciseAdd(TOpen::Mouse);
}

TEST_P(PhonebookQuestionsOnXTest, AddOpenedByKeyboard)
{
    ExerciseAdd(TOpen::Keyboard);
}

TEST_P(PhonebookQuestionsOnXTest, ChangeOpenedByMouse)
{
    ExerciseChange(TOpen::Mouse);
}

TEST_P(PhonebookQuestionsOnXTest, ChangeOpenedByKeyboard)
{
    ExerciseChange(TOpen::Keyboard);
}

INSTANTIATE_ON_EVERY_DESKTOP(PhonebookQuestionsOnXTest);

class PanelWarningsOnXTest : public MessageBoxesOnXTest {
protected:
    // The engineering panel (Ctrl+Shift+E on the call services' page) refuses an empty MIN.
    void ExerciseEmptyMin(TOpen open)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        AwaitScreenAfter([&] { Click(CallPageButton); });
        AwaitChangeAt(SettingTab, [&] { Click(CallHistoryButton); });
        AwaitChangeAt(CallWaitingSetButton, [&] { Click(SettingTab); });
        AwaitChangeAt(MinField, [&] { Key("ctrl+shift+e"); });
        SaveScreen("engineering-panel");
        ExerciseBox({.title = "USB MODEM",
                     .buttons = 1,
                     .open = PressButton(MinOkButton),
                     .focusOpener = [&] { FocusWithoutPressing(MinOkButton); }},
                    open);
        EXPECT_EQ(m_modem->GetTranscript().Text().find("AT+WMIN"), std::string::npos);
    }

    // The connection settings warn of a dial-up number no modem could dial.
    void ExerciseRefusedNumber(TOpen open)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        AwaitScreenAfter([&] { Click(SettingsButton); });
        Click(DialNumberField);
        Key("End");
        Key("a");
        ExerciseBox({.title = "Warning",
                     .buttons = 1,
                     .open = PressButton(SaveButton),
                     .focusOpener = [&] { FocusWithoutPressing(SaveButton); }},
                    open);
    }
};

TEST_P(PanelWarningsOnXTest, EmptyMinOpenedByMouse)
{
    ExerciseEmptyMin(TOpen::Mouse);
}

TEST_P(PanelWarningsOnXTest, EmptyMinOpenedByKeyboard)
{
    ExerciseEmptyMin(TOpen::Keyboard);
}

TEST_P(PanelWarningsOnXTest, RefusedNumberOpenedByMouse)
{
    ExerciseRefusedNumber(TOpen::Mouse);
}

TEST_P(PanelWarningsOnXTest, RefusedNumberOpenedByKeyboard)
{
    ExerciseRefusedNumber(TOpen::Keyboard);
}

INSTANTIATE_ON_EVERY_DESKTOP(PanelWarningsOnXTest);

} // namespace
