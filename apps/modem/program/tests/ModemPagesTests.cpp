// The manager's data connection, call and SMS pages against the simulated modem, as a user drives
// them: buttons clicked, text typed into the controls, what the window shows and what the
// database holds checked. The dial-up service runs the stand-in pppd and chat scripts of the
// dial-up layer's tests. Every wait is bounded and handles the window's messages meanwhile.

#include "ModemProgramFixture.h"

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/Welcome.h"

#include "libs/dialup/RASDail.h"

#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/devices/DeviceSources.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/manager/Contacts.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class ModemPagesTest : public ModemProgramFixture {
protected:
    ModemPagesTest()
    {
        // The dial-up phonebook the port watch writes, and the stand-in dial-up programs.
        m_environment.Set("MODEM_SYSTEM_ROOT", (m_dir / "root").string());
        // Temporary files go under the test folder. The folder is created on the next lines,
        // because setting the variable only names the path.
        m_environment.Set("TMPDIR", (m_dir / "tmp").string());
        m_environment.Unset("XDG_RUNTIME_DIR");
        fs::create_directories(m_dir / "tmp");
        // The scripts are copied from the dial-up layer's tests into m_dir/bin. The two variables
        // after them make the program run these copies.
        InstallScript("fake-pppd.sh", "bin/fake-pppd");
        InstallScript("fake-chat.sh", "bin/fake-chat");
        m_environment.Set("MODEM_PPPD", (m_dir / "bin/fake-pppd").string());
        m_environment.Set("MODEM_CHAT", (m_dir / "bin/fake-chat").string());
        m_environment.Set("FAKE_PPPD_DIR", m_dir.Path().string());
        m_environment.Unset("FAKE_PPPD_SCENARIO");
        m_environment.Unset("FAKE_CHAT_RESULT");
        // Each message is appended as one line and answered with mrOk, so no dialog waits for a
        // user. Tests then look for texts such as "is not a phone number" in m_messages.
        SetMessageDlgHandler([this](const std::string& msg, const std::string&, TMsgDlgType, TMsgDlgButtons) {
            m_messages += msg + "\n";
            return mrOk;
        });
    }

    // The form is closed while the handler is still installed, so messages shown during closing
    // still land in m_messages. The base destructor's CloseForm then finds m_form empty and
    // returns at once.
    ~ModemPagesTest() override
    {
        CloseForm();
        SetMessageDlgHandler(nullptr);
    }

    void InstallScript(const std::string& name, const std::string& target)
    {
        // MODEM_SOURCE_DIR is the source tree; the copy overwrites any earlier one.
        const fs::path source = fs::path(MODEM_SOURCE_DIR) / "platform/winapi/ras/tests" / name;
        fs::create_directories((m_dir / target).parent_path());
        fs::copy_file(source, m_dir / target, fs::copy_options::overwrite_existing);
        // owner_all replaces the file's permission bits with read, write and execute for the owner
        // only, which makes the copied script runnable.
        fs::permissions(m_dir / target, fs::perms::owner_all);
    }

    // The modem plugged in, the program started, the modem initialised and registered.
    void StartWithModem()
    {
        // The modem is plugged before the program starts. Both waits below pump window messages,
        // each bounded by PumpUntil's 120-second default.
        PlugModem(26);
        StartProgram();
        // Ready is the text of status panel 0 once the program has the port; messageRouting is the
        // modem's own report that the program finished setting it up.
        ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready; })) << PortStatus() << "\n" << m_errors;
        ASSERT_TRUE(PumpUntil([&] { return m_modem->Status().messageRouting; })) << m_modem->GetTranscript().Text();
    }

    // The name must be a component that is a TButton; the reference dynamic_cast throws
    // std::bad_cast otherwise.
    void Click(const char* button) { dynamic_cast<TButton&>(*m_form->FindComponent(button)).Click(); }

    // The timer's handler is called directly, so `times` ticks take no real time. For example, 65
    // ticks of TCall make the call clock read 00:01:0x.
    static void Tick(TTimer& timer, int times)
    {
        for (int i = 0; i < times; ++i)
            timer.OnTimer()(&timer);
    }

    // The first row of a query, "NAME|NUM|<field>", after it shows `count` rows.
    [[nodiscard]] static std::string FirstRow(TADOQuery& query, const std::string& field)
    {
        // Only the query's first record is read. Tests call this right after a row was added, so
        // they rely on the query showing the newest row first.
        query.First();
        return query.FieldByName("NAME")->AsString() + "|" + query.FieldByName("NUM")->AsString() + "|" +
               query.FieldByName(field)->AsString();
    }

    // The data page writes its "==...==" progress lines into the MDR memo, which is what this
    // returns.
    [[nodiscard]] std::string Log() const { return m_form->MDR->Lines()->Text(); }

    std::string m_messages;
};

TEST_F(ModemPagesTest, CallsDialledFromThePadAndAnsweredAreLoggedWithTheirDurations)
{
    StartWithModem();
    // Both contacts start with 555, so a three-digit prefix matches both of them.
    AddContact(*m_form->QAll, "Carol", "5551234");
    AddContact(*m_form->QAll, "Cyril", "5559000");
    m_form->BCallMClick(m_form->BCallM);

    // The pad keys are clicked by component name; two presses put "55" in the number.
    for (const char* key : {"BD5", "BD5"})
        Click(key);
    EXPECT_EQ(m_form->LBName->Items()->Count(), 0) << "two characters look nothing up";
    Click("BD5");
    ASSERT_EQ(m_form->LBName->Items()->Count(), 2);
    EXPECT_EQ(m_form->LBName->Items()->Strings(0), "Carol") << "in the phonebook's name order";
    // Selecting Cyril only changes the list's hint. The keys pressed next still extend the typed
    // "555" to 5551234.
    m_form->LBName->SetItemIndex(1);
    m_form->LBName->OnClick()(m_form->LBName);
    EXPECT_EQ(m_form->LBName->Hint(), "5559000") << "each name keeps its own number";
    for (const char* key : {"BD1", "BD2", "BD3", "BD4"})
        Click(key);
    EXPECT_EQ(m_form->EDNum->Text(), "5551234");

    m_form->BCall->Click();
    EXPECT_TRUE(m_form->BHang->Enabled()) << "the dial can be given up at once";
    // The dial command carries the number straight after AT+CDV. AwaitModem waits for it on
    // another thread while this thread keeps handling the window's messages.
    EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectCommand("AT+CDV"); }), "AT+CDV5551234");
    // rfind with position 0 is a starts-with test, true once the call clock has started.
    ASSERT_TRUE(PumpUntil([&] { return m_form->ETitle->Text().rfind("Time: ", 0) == 0; })) << m_form->ETitle->Text();
    Tick(*m_form->TCall, 65);
    EXPECT_EQ(m_form->ETitle->Text().substr(0, 13), "Time: 00:01:0") << m_form->ETitle->Text();
    // Before the tone: the window answers nothing while the picture is taken.
    ASSERT_TRUE(PumpUntil([&] { return m_form->BHang->Enabled(); }));
    SaveScreenshot("page-call");
    Click("BD7");
    EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectCommand("AT+VTS"); }), "AT+VTS=7")
        << "a key sends its tone while connected";
    EXPECT_EQ(m_form->EDNum->Text(), "5551234") << "and leaves the display alone";

    // The count is taken before hanging up, because the logged call arrives as one extra row.
    const int dialled = m_form->QOUT->RecordCount();
    m_form->BHang->Click();
    ASSERT_TRUE(PumpUntil([&] { return m_form->QOUT->Active() && m_form->QOUT->RecordCount() == dialled + 1; }))
        << m_form->ETitle->Text() << "\n"
        << Transcript();
    // The 21 characters are "Carol|5551234|" (14) plus "00:01:0" (7), matching the 65 ticks. The
    // name comes from the phonebook, not from the list selection.
    EXPECT_EQ(FirstRow(*m_form->QOUT, "DUR").substr(0, 21), "Carol|5551234|00:01:0");
    EXPECT_EQ(PortStatus(), Ready) << m_modem->GetTranscript().Text();

    // The ring carries Cyril's number, which the program should show in EDNum and match to the
    // contact.
    const int received = m_form->QIN->RecordCount();
    m_modem->Ring("5559000");
    // The ring carries no number: it comes with the modem's answer to the query the ring starts,
    // so a tick of the main timer may show the call before its number.
    ASSERT_TRUE(PumpUntil([&] {
        return m_form->BCall->Caption() == "Answer" && m_form->BCall->Enabled() && m_form->EDNum->Text() == "5559000";
    })) << m_form->BCall->Caption()
        << " " << m_form->BCall->Enabled() << " " << m_form->ETitle->Text() << " " << m_form->EDNum->Text() << "\n"
        << m_modem->GetTranscript().Text();
    // The same button, captioned Answer, picks up the incoming call.
    m_form->BCall->Click();
    ASSERT_TRUE(PumpUntil([&] { return m_form->ETitle->Text().rfind("Time: ", 0) == 0; })) << m_form->ETitle->Text();
    Tick(*m_form->TCall, 3);
    m_form->BHang->Click();
    ASSERT_TRUE(PumpUntil([&] { return m_form->QIN->Active() && m_form->QIN->RecordCount() == received + 1; }));
    // The 20 characters are "Cyril|5559000|" (14) plus "00:00:" (6); three ticks keep the duration
    // under a minute.
    EXPECT_EQ(FirstRow(*m_form->QIN, "DUR").substr(0, 20), "Cyril|5559000|00:00:");
    // No message box has appeared during the two calls.
    EXPECT_TRUE(m_messages.empty()) << m_messages;

    // Dialled from a contact: the name double-clicked in the smart-dial list puts its number up.
    ASSERT_TRUE(PumpUntil([&] { return m_form->BCall->Caption() == "Call" && m_form->BCall->Enabled(); }));
    m_form->BCallMClick(m_form->BCallM);
    // Three presses give "555", and index 1 is Cyril, as in the first lookup.
    for (const char* key : {"BD5", "BD5", "BD5"})
        Click(key);
    m_form->LBName->SetItemIndex(1);
    m_form->LBName->OnDblClick()(m_form->LBName);
    EXPECT_EQ(m_form->EDNum->Text(), "5559000");
    m_form->BCall->Click();
    EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectCommand("AT+CDV"); }), "AT+CDV5559000");
    ASSERT_TRUE(PumpUntil([&] { return m_form->BHang->Enabled(); }));
    m_form->BHang->Click();
    // With no ticks, only the name and number of this third call are compared below.
    ASSERT_TRUE(PumpUntil([&] { return m_form->QOUT->Active() && m_form->QOUT->RecordCount() == dialled + 2; }));
    EXPECT_EQ(FirstRow(*m_form->QOUT, "DUR").substr(0, 14), "Cyril|5559000|");

    // A number that is no number is refused with a message and never reaches the modem.
    ASSERT_TRUE(PumpUntil([&] { return m_form->BCall->Caption() == "Call"; }));
    // The ';' and the carriage return would let text past the number into the AT command. The
    // transcript check below proves nothing starting with "555;" was sent.
    m_form->EDNum->SetText("555;ATH\r");
    m_form->BCall->Click();
    EXPECT_NE(m_messages.find("is not a phone number"), std::string::npos) << m_messages;
    EXPECT_EQ(m_modem->GetTranscript().Text().find("555;"), std::string::npos);
    // m_errors collects the text of any exception the application would have shown.
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemPagesTest, AnSmsGoesToTypedAndPickedNumbersAndADraftIsSaved)
{
    StartWithModem();
    AddContact(*m_form->QAll, "Dora", "5557000");
    m_form->BSMSClick(m_form->BSMS);

    // The change handler is called by hand after each SetText. The lookup list appears only at
    // three digits.
    m_form->CBNum->SetText("55");
    m_form->CBNum->OnChange()(m_form->CBNum);
    EXPECT_FALSE(m_form->LBNameS->Visible()) << "two digits look nothing up";
    m_form->CBNum->SetText("555");
    m_form->CBNum->OnChange()(m_form->CBNum);
    ASSERT_TRUE(m_form->LBNameS->Visible());
    ASSERT_EQ(m_form->LBNameS->Items()->Count(), 1);
    m_form->LBNameS->SetItemIndex(0);
    // Double-clicking Dora adds her as the first recipient, which the draft check further down
    // relies on.
    m_form->LBNameS->OnDblClick()(m_form->LBNameS);
    ASSERT_EQ(m_form->CBNum->Items()->Count(), 1);
    // The combo's height of 57 and the 10-pixel gap place the lookup list at 57 + 10 below the
    // combo's top.
    EXPECT_EQ(m_form->CBNum->Height(), 57);
    EXPECT_EQ(m_form->LBNameS->Top(), m_form->CBNum->Top() + 57 + 10);
    EXPECT_GT(m_form->MM->Left(), m_form->CBNum->Left() + m_form->CBNum->Width())
        << "the message is not hidden under the recipients";

    // Typed: a number is refused unless it is one.
    m_form->CBNum->SetText("12;3");
    // OnKeyPress takes the key by reference, so it needs a variable. Enter asks for the typed
    // number to be added, which is refused here.
    char enter = '\r';
    m_form->CBNum->OnKeyPress()(m_form->CBNum, enter);
    EXPECT_NE(m_messages.find("is not a phone number"), std::string::npos) << m_messages;
    EXPECT_EQ(m_form->CBNum->Items()->Count(), 1);

    // Over-long text is cut in the memo, and what would break the command is taken out.
    m_form->MM->SetText(std::string(200, 'x'));
    // 200 characters are cut to 160, the memo's limit, so the remaining-characters label reads 0.
    EXPECT_EQ(m_form->MM->Text().size(), 160u);
    EXPECT_EQ(m_form->LSMS->Caption(), "0");
    // Ctrl-Z ends the text of an AT send command, and CR LF are removed too. That leaves "Hello
    // there", 11 characters, so the label shows 160 − 11 = 149.
    m_form->MM->SetText("Hello\x1A there\r\n");
    EXPECT_EQ(m_form->MM->Text(), "Hello there");
    EXPECT_EQ(m_form->LSMS->Caption(), "149");

    m_form->CBNum->SetText("5550001");
    const int sent = m_form->QSB->RecordCount();
    m_form->BMSend->Click();
    // Sending first adds the typed 5550001 beside Dora, so two recipients each get one message and
    // one sent row.
    EXPECT_EQ(m_form->CBNum->Items()->Count(), 2) << "the typed number became a recipient";
    ASSERT_TRUE(PumpUntil([&] { return m_form->QSB->Active() && m_form->QSB->RecordCount() == sent + 2; }))
        << m_modem->GetTranscript().Text();
    EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectSmsText(); }), "Hello there");
    EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectSmsText(); }), "Hello there");
    SaveScreenshot("page-sms");

    const int drafts = m_form->QOB->RecordCount();
    Click("BMSave");
    // Saving is checked without pumping, so the draft row is written within the click.
    ASSERT_EQ(m_form->QOB->RecordCount(), drafts + 1);
    EXPECT_EQ(FirstRow(*m_form->QOB, "TEXT"), "Dora|5557000|Hello there") << "a draft keeps its first recipient";
    EXPECT_TRUE(m_form->PCSMS->Visible());
    // After saving, the SMS page control shows its TSOB tab.
    EXPECT_EQ(m_form->PCSMS->ActivePage(), m_form->TSOB);
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemPagesTest, TheDataConnectionDialsThroughPppdAndGivesThePortBack)
{
    StartWithModem();
    // The data page is opened through its handler, as in the other tests.
    m_form->BModemClick(m_form->BModem);

    m_form->BDial->Click();
    ASSERT_TRUE(PumpUntil([&] { return Log().find("==Connected==") != std::string::npos; })) << Log() << m_errors;
    EXPECT_EQ(m_form->BDial->Caption(), "Disconnect");
    EXPECT_TRUE(m_form->BDial->Enabled());
    // While connected, the program has released the port to the dial-up service.
    EXPECT_EQ(m_form->ModemState(), TModemState::Released);
    EXPECT_FALSE(m_form->CommOpened()) << "the port is the dial-up service's";
    // Only the presence of each step's line is checked, not their order.
    for (const char* line : {"==Getting Ready==", "==Openning Port==", "==Port Opened==", "==Connected=="})
        EXPECT_NE(Log().find(line), std::string::npos) << line << "\n" << Log();

    // Byte counts are written into the fake device tree as ppp0 statistics. One TNet tick copies
    // them to the labels.
    m_devices.Dir().WriteFile("sys/class/net/ppp0/statistics/tx_bytes", "1234\n");
    m_devices.Dir().WriteFile("sys/class/net/ppp0/statistics/rx_bytes", "56789\n");
    Tick(*m_form->TNet, 1);
    EXPECT_EQ(m_form->LSend->Caption(), "1234");
    EXPECT_EQ(m_form->LRvd->Caption(), "56789");
    EXPECT_EQ(m_form->LSpeed->Caption(), "144000");
    EXPECT_EQ(m_form->LTime->Caption().substr(0, 6), "00:00:");
    SaveScreenshot("page-data");

    m_form->BDial->Click();
    ASSERT_TRUE(PumpUntil([&] { return m_form->BDial->Caption() == "Dial" && m_form->BDial->Enabled(); })) << Log();
    EXPECT_NE(Log().find("==Disconnecting=="), std::string::npos);
    // After hanging up, the program's port watch reopens the port and initialises the modem again.
    ASSERT_TRUE(PumpUntil([&] { return m_form->ModemState() == TModemState::Initialised && PortStatus() == Ready; }))
        << "the port watch takes the port back\n"
        << PortStatus();

    // An error the service reports ends the dial with its text logged, and the port comes back.
    m_environment.Set("FAKE_PPPD_SCENARIO", "auth-fail");
    m_form->BDial->Click();
    // The expected line is the text RasErrorString gives for 691, between '==' marks.
    const std::string authFailed = "==" + RasErrorString(691) + "==";
    ASSERT_TRUE(PumpUntil([&] { return Log().find(authFailed) != std::string::npos; })) << Log();
    ASSERT_TRUE(PumpUntil([&] { return m_form->BDial->Caption() == "Dial" && m_form->BDial->Enabled(); })) << Log();
    ASSERT_TRUE(PumpUntil([&] { return m_form->ModemState() == TModemState::Initialised && PortStatus() == Ready; }));

    // A dial the service refuses at once (no entry to dial) is logged and the page comes back too.
    fs::remove_all(m_dir / "XDG_DATA_HOME/Microsoft/Network/Connections/Pbk");
    // With the phonebook folder removed, the dial fails within the click. The log and the buttons
    // are therefore checked without pumping.
    m_form->BDial->Click();
    EXPECT_NE(Log().find("==ERR"), std::string::npos) << Log();
    EXPECT_EQ(m_form->BDial->Caption(), "Dial");
    EXPECT_TRUE(m_form->BDial->Enabled());
    EXPECT_TRUE(m_form->TAuto->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return m_form->ModemState() == TModemState::Initialised && PortStatus() == Ready; }));

    // A dial that pppd never reports on is cancelled with the same button, and the port comes back.
    m_environment.Set("FAKE_PPPD_SCENARIO", "quiet");
    // The log is cleared so the searches below see only this dial's lines.
    m_form->MDR->Lines()->Clear();
    m_form->BDial->Click();
    ASSERT_TRUE(PumpUntil([&] { return Log().find("==Openning Port==") != std::string::npos; })) << Log();
    EXPECT_EQ(m_form->ModemState(), TModemState::Released);
    ASSERT_EQ(m_form->BDial->Caption(), "Disconnect");
    ASSERT_TRUE(m_form->BDial->Enabled());
    // With the quiet scenario, pppd never reports. The Disconnect caption therefore cancels a dial
    // still in progress, and the log shows the result within the click.
    m_form->BDial->Click();
    EXPECT_NE(Log().find("==Disconnected=="), std::string::npos) << Log();
    EXPECT_EQ(m_form->BDial->Caption(), "Dial");
    ASSERT_TRUE(PumpUntil([&] { return m_form->ModemState() == TModemState::Initialised && PortStatus() == Ready; }));
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemPagesTest, TheNetworkSettingsRefuseABadNumberAndTheirDefaultsReachTheFile)
{
    // No modem is plugged in; only the settings panel and its file are tried.
    StartProgram();
    Click("BSet");
    ASSERT_TRUE(m_form->PNet->Visible());
    EXPECT_EQ(m_form->ENUM->Text(), "#777");
    // The carriage return makes the text refused as a number, and the saved Tel keeps its default
    // of #777.
    m_form->ENUM->SetText("#777\rATH");
    Click("BSave");
    EXPECT_NE(m_messages.find("is not a phone number"), std::string::npos) << m_messages;
    EXPECT_TRUE(m_form->PNet->Visible()) << "the panel stays open for the number to be mended";
    EXPECT_EQ(m_form->Settings().Tel, "#777");

    m_form->EUN->SetText("alice");
    m_form->ENUM->SetText("*99#");
    m_form->EAPN->SetText("internet");
    Click("BSave");
    EXPECT_FALSE(m_form->PNet->Visible());
    EXPECT_EQ(m_form->Settings().UserName, "alice");
    EXPECT_EQ(m_form->Settings().Tel, "*99#");
    EXPECT_EQ(m_form->Settings().Apn, "internet");

    Click("BSet");
    // BDef replaces the values saved just before it with the defaults and closes the panel.
    Click("BDef");
    EXPECT_FALSE(m_form->PNet->Visible());
    EXPECT_NE(Log().find("==Default Settings=="), std::string::npos) << Log();
    // The form is destroyed before Modem.ini is read from the program folder set by the base
    // fixture. The values checked are therefore those on disk once the program has gone.
    m_form->Close();
    m_form.reset();
    const TIniFile file((m_dir / "Modem.ini").string());
    EXPECT_EQ(file.ReadString("SETTING", "USERNAME", ""), "plum");
    EXPECT_EQ(file.ReadString("SETTING", "PASSWORD", ""), "plum");
    EXPECT_EQ(file.ReadString("SETTING", "TEL", ""), "#777");
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

} // namespace
