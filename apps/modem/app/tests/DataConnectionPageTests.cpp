// The Modem page's dial as the user meets it when the dial-up service's pppd says nothing: the
// button cancels the dial, and a dial left alone ends with its reason in the log. Either way the
// page hands the port watch back, which returns the port to the modem logic.

#include "MainWindowFixture.h"

#include "libs/dialup/RASDail.h"

#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/ras/SilenceWatch.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window without a modem, its working controls enabled as the port watch enables them once a
// modem answers, and the port watch off, so that only the page switches it on. The phonebook holds
// "USB MODEM" on a mapped port, and pppd is the dial-up tests' stand-in, which here prints nothing
// and ends, as quietly, at SIGTERM.
class DataConnectionPageTest : public MainWindowFixture {
protected:
    DataConnectionPageTest()
    {
        m_devices.MapPort("COM7", (m_dir / "ttyFAKE0").string());
        m_dir.WriteFile("XDG_DATA_HOME/Microsoft/Network/Connections/Pbk/rasphone.pbk",
                        "[USB MODEM]\r\nPort=COM7\r\nPhoneNumber=\r\n");
        const auto pppd = m_dir / "bin/fake-pppd";
        fs::create_directories(pppd.parent_path());
        fs::copy_file(fs::path(MODEM_SOURCE_DIR) / "platform/winapi/ras/tests/fake-pppd.sh", pppd);
        fs::permissions(pppd, fs::perms::owner_all);
        fs::create_directories(m_dir / "tmp");
        m_environment.Set("MODEM_PPPD", pppd.string());
        m_environment.Set("MODEM_SYSTEM_ROOT", (m_dir / "root").string());
        m_environment.Set("TMPDIR", (m_dir / "tmp").string());
        m_environment.Unset("XDG_RUNTIME_DIR");
        m_environment.Set("FAKE_PPPD_DIR", m_dir.Path().string());
        m_environment.Set("FAKE_PPPD_SCENARIO", "quiet");
        m_form->BDial->SetEnabled(true);
        m_form->TAuto->SetEnabled(false);
    }

    void ClickDial() { Click(*m_form->BDial, POINT{50, 16}); }

    // Handles the window's messages until `done` holds; false after a generous time. The dial-up
    // service reports from a thread of its own, so this waits on it, not on the kernel clock.
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done()) {
            Application->ProcessMessages();
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The log's lines without their times (" hh:nn:ss").
    [[nodiscard]] std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        TStrings& log = *m_form->MDR->Lines();
        for (int i = 0; i < log.Count(); ++i)
            lines.push_back(log.Strings(i).substr(0, log.Strings(i).rfind(' ')));
        return lines;
    }

    [[nodiscard]] bool Logged(const std::string& line) const
    {
        const auto lines = Log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    void ExpectDialReset() const
    {
        EXPECT_EQ(m_form->BDial->Caption(), "Dial");
        EXPECT_TRUE(m_form->BDial->Enabled());
        EXPECT_TRUE(m_form->TAuto->Enabled()) << "the port watch takes the port back";
        EXPECT_FALSE(m_form->TNet->Enabled());
        EXPECT_EQ(RunningDials(), 0u);
        EXPECT_TRUE(fs::is_empty(m_dir / "tmp")) << "the dial's private files are gone";
    }

    [[nodiscard]] static DWORD RunningDials()
    {
        DWORD bytes = 0;
        DWORD count = 0;
        (void)RasEnumConnectionsA(nullptr, &bytes, &count);
        return count;
    }
};

TEST_F(DataConnectionPageTest, DisconnectIsEnabledWhileDiallingAndCancelsTheDial)
{
    ClickDial();
    EXPECT_EQ(m_form->BDial->Caption(), "Disconnect");
    EXPECT_TRUE(m_form->BDial->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return Logged("==Openning Port=="); }));
    EXPECT_EQ(RunningDials(), 1u);

    ClickDial();
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "==Getting Ready==", "==Openning Port==", "==Disconnecting==", "==Disconnected=="}));
    ExpectDialReset();
}

TEST_F(DataConnectionPageTest, ADialThatStaysSilentEndsWithItsReasonInTheLog)
{
    FakeClock clock(GetTickCount64());
    ClickDial();
    ASSERT_TRUE(PumpUntil([&] { return Logged("==Openning Port=="); }));

    clock.Advance(static_cast<std::uint64_t>(DialSilenceLimit.count()));
    ASSERT_TRUE(PumpUntil([&] { return Logged("==Disconnected=="); })) << ::testing::PrintToString(Log());
    EXPECT_EQ(Log(),
              (std::vector<std::string>{
                  "==Getting Ready==", "==Openning Port==",
                  "==Connection Error: " + RasErrorString(ERROR_SERVER_NOT_RESPONDING) + "==", "==Disconnected=="}));
    ExpectDialReset();
}

// Save closes the settings, keeps what was typed and says so where the user then looks: the newest
// line of the status report, in view however long the report has grown.
TEST_F(DataConnectionPageTest, SaveKeepsTheSettingsAndSaysSoInTheReport)
{
    for (int i = 0; i < 40; ++i)
        m_form->MDR->Lines()->Add("==Line" + std::to_string(i) + "== 12:00:00");
    m_form->BSave->SetEnabled(true);
    m_form->BSet->Click();
    m_form->EUN->SetText("alice");
    Click(*m_form->BSave, POINT{20, 10});
    SaveScreenshot("settings-saved");
    EXPECT_FALSE(m_form->PNet->Visible());
    EXPECT_EQ(Log().back(), "==Settings Updated==");
    const HWND report = m_form->MDR->Handle();
    const auto lines = static_cast<int>(SendMessageA(report, EM_GETLINECOUNT, 0, 0));
    const auto firstShown = static_cast<int>(SendMessageA(report, EM_GETFIRSTVISIBLELINE, 0, 0));
    TControlCanvas canvas(m_form->MDR);
    canvas.Font()->Assign(m_form->MDR->Font());
    const int rowsShown = m_form->MDR->ClientHeight() / canvas.TextHeight("0");
    EXPECT_GE(firstShown + rowsShown, lines - 1) << "the newest line in view";
    EXPECT_EQ(m_form->Settings().UserName, "alice");
}

} // namespace
