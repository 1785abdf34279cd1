/*
 * Tests the main window as the program creates it, on the headless display with no modem, keeping
 * every file it writes in a temporary folder. The fixture only points the user and program folders
 * at that folder. Each test starts the form itself through StartForm, and CloseForm undoes a
 * start, so one test can start the window more than once. The tests cover the random seed drawn at
 * each start, dialling again from the call log, the connection log on a failed dial, recovery from
 * a damaged or unopenable database, and the text at rest in status panel 1.
 */
#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/ModemSession.h"
#include "apps/modem/app/Welcome.h"

#include "libs/dialup/RASDail.h"

#include "libs/skin/SkinManage.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/rtl/SysMath.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/user/MessageBox.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnwritablePath.h"
#include "tests/support/devices/FakeDevices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main window created as the program creates it, on the headless screen and with no modem,
// everything it keeps on disk in a temporary folder.
class MainFormTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any fixture is built: the headless display is chosen before
    // the application is initialised and the modem classes registered, so every form the tests
    // create lands on that display.
    static void SetUpTestSuite()
    {
        (void)SelectHeadlessDisplay();
        Application->Initialize();
        RegisterModemClasses();
    }

    MainFormTest()
    {
        // m_dir and m_environment are declared before this body runs, so the folder exists and the
        // changed environment lives as long as the test does.
        UsePrivateUserFolders(m_environment, m_dir.Path());
        SetProgramFolder(m_dir.Path().string() + "/");
    }

    ~MainFormTest() override
    {
        // The form is closed while the program folder still names the temporary folder; the folder
        // is cleared only afterwards.
        CloseForm();
        SetProgramFolder("");
    }

    void StartForm()
    {
        // The form is created with no owner, so m_form alone frees it.
        m_form.reset(static_cast<TMainForm*>(TCustomForm::Create(TMainForm::StaticClass(), nullptr)));
        m_form->Show();
    }

    void CloseForm()
    {
        // Does nothing when no form is running, e.g. in the destructor after SeedAfterStartFrom
        // has already closed its own start.
        if (!m_form)
            return;
        m_form->Close();
        m_form.reset();
        // Each start makes the skin engine afresh, as a program does.
        FreeSkinManager();
    }

    // The random generator's state after a start from `seed`.
    std::uint32_t SeedAfterStartFrom(std::uint32_t seed)
    {
        // If a start left the generator alone, both calls from seed 1 would return 1; only a start
        // that draws a new seed makes the two results differ.
        SetRandSeed(seed);
        StartForm();
        const std::uint32_t after = RandSeed();
        CloseForm();
        return after;
    }

    void AddRow(const std::string& table, const std::string& name, const std::string& number)
    {
        // Writes through a query of its own on QAll's connection string, leaving the form's
        // queries where they are; the tests reopen those queries afterwards before reading the
        // row.
        TADOQuery writer(nullptr);
        writer.SetConnectionString(m_form->QAll->ConnectionString());
        writer.SQL()->SetText("SELECT * FROM " + table);
        writer.Open();
        writer.Append();
        writer.FieldByName("NAME")->SetAsString(name);
        writer.FieldByName("NUM")->SetAsString(number);
        writer.Post();
    }

    // The colour of each character of the dial display.
    std::vector<TColor> DisplayColours()
    {
        // Each character is selected in turn and its selection colour read, so the selection ends
        // on the last character; an empty display gives an empty vector.
        TRichEdit& display = *m_form->EDNum;
        std::vector<TColor> colours;
        for (int position = 0; position < static_cast<int>(display.Text().size()); ++position) {
            display.SetSelStart(position);
            display.SetSelLength(1);
            colours.push_back(display.SelAttributes()->Color());
        }
        return colours;
    }

    TempDir m_dir;
    FakeDevices m_devices;
    ScopedEnvironment m_environment;
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(MainFormTest, EveryStartSeedsTheRandomGeneratorAfresh)
{
    EXPECT_NE(SeedAfterStartFrom(1), SeedAfterStartFrom(1))
        << "two starts would write the same dial-parameter id and GUID";
}

TEST_F(MainFormTest, CallThisNumberShowsTheNumberAsATypedOneWithItsColoursAndContactNames)
{
    StartForm();
    // The same name and number go into both PB and CO before the call page is opened and QOUT is
    // reopened.
    AddRow("PB", "Alice", "5551234");
    AddRow("CO", "Alice", "5551234");
    m_form->BCallM->Click();
    m_form->QOUT->Close();
    m_form->QOUT->Open();
    m_form->PCH->SetVisible(true);
    m_form->PCCH->SetActivePage(m_form->TSOUT);
    m_form->PCCHChange(m_form->PCCH);
    auto& menu = dynamic_cast<TPopupMenu&>(*m_form->FindComponent("PMCH"));
    // The popup's OnPopup handler is called directly, as a right click would call it, so the
    // menu's items are set up before PCD is clicked.
    menu.OnPopup()(&menu);
    dynamic_cast<TMenuItem&>(*m_form->FindComponent("PCD")).Click();

    EXPECT_EQ(m_form->EDNum->Text(), "5551234");
    const TColor red(0x0000FF), green(0x008000), olive(0x008080);
    // The colours repeat every three characters: for the seven digits of 5551234 the cycle runs
    // twice and ends on the first colour.
    EXPECT_EQ(DisplayColours(), (std::vector<TColor>{red, green, olive, red, green, olive, red}));
    ASSERT_EQ(m_form->LBName->Items()->Count(), 1);
    EXPECT_EQ(m_form->LBName->Items()->Strings(0), "Alice");
}

TEST_F(MainFormTest, AFailedDataConnectionSaysWhyInItsLog)
{
    StartForm();
    // What the dial-up service reports when pppd cannot be started.
    RasDialCallback(0, RASCS_OpenPort, ERROR_RASMAN_CANNOT_INITIALIZE);
    // The error line is the second last in MDR and the disconnection line the last; rfind(…, 0) ==
    // 0 tests only that each line begins with the text.
    TStrings& log = *m_form->MDR->Lines();
    ASSERT_GE(log.Count(), 2);
    const std::string error = log.Strings(log.Count() - 2);
    const std::string reason = RasErrorString(ERROR_RASMAN_CANNOT_INITIALIZE);
    EXPECT_EQ(error.rfind("==Connection Error: " + reason + "== ", 0), 0u) << error;
    EXPECT_NE(reason.find("pppd"), std::string::npos);
    EXPECT_EQ(log.Strings(log.Count() - 1).rfind("==Disconnected== ", 0), 0u);
}

TEST_F(MainFormTest, ADamagedDatabaseIsMovedAsideWithABoxThatSaysWhereAndANewOneTakesItsPlace)
{
    // 4096 'x' bytes in place of the database file.
    const std::string database = "USB MODEM.mdb";
    const std::string damaged(4096, 'x');
    (void)m_dir.WriteFile(database, damaged);
    std::vector<std::string> boxes;
    // Every message box shown during the start is recorded and answered with IDOK.
    SetMessageBoxHandler([&](HWND, const std::string& text, const std::string&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    StartForm();
    SetMessageBoxHandler(nullptr);

    std::vector<std::filesystem::path> aside;
    // Only files whose names begin "USB MODEM.mdb.damaged-" count as moved aside.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        if (entry.path().filename().string().rfind(database + ".damaged-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(m_dir.ReadFile(aside[0].filename().string()), damaged);
    ASSERT_EQ(boxes.size(), 1u);
    // The box must name the full path of the file moved aside.
    EXPECT_NE(boxes[0].find(aside[0].string()), std::string::npos) << boxes[0];

    AddRow("PB", "Alice", "5551234");
    m_form->QAll->Close();
    m_form->QAll->Open();
    EXPECT_EQ(m_form->QAll->RecordCount(), 1) << "the new database works";
    EXPECT_EQ(m_form->StatusText(1), "");
}

// Panel 1 at rest: the news of an unread message first, then the root warning, which outlives
// the registering text and the news that covered it.
TEST_F(MainFormTest, ThePanelAtRestTellsOfUnreadMessagesThenOfRunningAsRoot)
{
    const std::string rootNote = "Modem is running as root; run it as your own user.";
    StartForm();
    // Nothing is shown at rest right after the start.
    EXPECT_EQ(m_form->RestingNetworkText(), "");
    m_form->WarnIfRoot(0);
    EXPECT_EQ(m_form->StatusText(1), rootNote);

    m_form->ShowNewMessage();
    m_form->SetStatusText(1, std::string(NewMessageText));
    EXPECT_EQ(m_form->RestingNetworkText(), NewMessageText);
    m_form->ShowUnreadMark(false);
    // Once the unread mark is cleared, panel 1 shows the root note again, as WarnIfRoot left it.
    EXPECT_EQ(m_form->StatusText(1), rootNote) << "the message was read";
}

TEST_F(MainFormTest, ADatabaseThatCannotBeOpenedLeavesAWorkingWindowThatSaysSo)
{
    // Installed where the user cannot write, without a database, and no folder of the user's own.
    const UnwritablePath program(m_dir.Path());
    const UnwritablePath own(m_dir / "XDG_DATA_HOME");
    // The test goes on only when both paths hold.
    ASSERT_TRUE(program.Holds() && own.Holds());

    std::string errors;
    // Collects any exception text the application would show during the start; the test requires
    // none.
    Application->SetShowExceptionHook([&](const std::string& text, const std::string&) { errors += text + "\n"; });
    StartForm();
    Application->SetShowExceptionHook(nullptr);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(m_form->StatusText(1), MessagesStayOnModemText);
    EXPECT_TRUE(m_form->QAll->Active());
    EXPECT_TRUE(m_form->QIB->Active());
    EXPECT_TRUE(m_form->Session().HasWorker()) << "the modem is still served";
}

} // namespace
