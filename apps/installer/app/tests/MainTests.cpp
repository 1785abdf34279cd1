// The installer's window on the headless display, driven by clicks as a user makes them, over a
// payload of small files, a fake device probe, driver tool and launcher.

#include "apps/installer/app/Main.h"
#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/Payload.h"

#include "libs/controls/KvButton.h"
#include "libs/controls/KvEdit.h"
#include "libs/controls/KvLEDDisplay.h"
#include "libs/controls/KvLabel.h"
#include "libs/controls/KvProgressBar.h"
#include "libs/controls/KvRadChk.h"
#include "libs/controls/KvTabsPages.h"
#include "libs/unitversion/UclUnitVersioning.h"
#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned char Small[] = "payload";
// clang-format off
constexpr TResourceEntry Entries[] = {
    {"WAVE", "INCALL", Small, sizeof Small},      {"WAVE", "SMS", Small, sizeof Small},
    {"RT_RCDATA", "MYEXE", Small, sizeof Small},  {"RT_RCDATA", "MYUNIN", Small, sizeof Small},
    {"RT_RCDATA", "MYINI", Small, 0},             {"RT_RCDATA", "MYMDB", Small, sizeof Small},
    {"RT_RCDATA", "MYDOC", Small, sizeof Small},  {"RT_RCDATA", "DRIVER", Small, sizeof Small},
    {"RT_RCDATA", "CONFIG", Small, 0},            {"RT_RCDATA", "README", Small, sizeof Small},
};
// clang-format on
[[maybe_unused]] const bool Registered = (RegisterResources(Entries), true);

class FakeDevices : public IDeviceProbe {
public:
    bool FindModemPorts(std::vector<std::string>& ports) override
    {
        if (installed)
            ports.push_back("COM3");
        return installed;
    }
    [[nodiscard]] int CountUninstalledInterfaces() override { return plugged && !installed ? 2 : 0; }
    [[nodiscard]] bool FindHardwareWizard(const std::string&) override { return plugged; }
    void HideHardwareWizard() override {}

    bool plugged = false;
    bool installed = false;
};

class FakeTool : public IDriverTool {
public:
    void Configure(const std::string& installDir) override { ConfigureDriverToolCalledFor = installDir; }
    void Start(const std::string&) override { started = true; }
    [[nodiscard]] TToolState State() const override { return started ? TToolState::Running : TToolState::NotStarted; }

    std::string ConfigureDriverToolCalledFor;
    bool started = false;
};

class FakeLauncher : public IShellLauncher {
public:
    TLaunchResult OpenDocument(const std::string& path) override
    {
        documents.push_back(path);
        cursorsWhileStarting.push_back(Screen->Cursor());
        return result;
    }
    TOpenerState LastOpener() override { return opener; }
    TLaunchResult StartProgram(const std::string& program, const std::string& workingFolder) override
    {
        programs.push_back(program + " in " + workingFolder);
        return result;
    }
    std::vector<std::string> documents;
    std::vector<std::string> programs;
    std::vector<TCursor> cursorsWhileStarting; // the screen's cursor as each document's opener starts
    TLaunchResult result = TLaunchResult::Started;
    TOpenerState opener = TOpenerState::None;
};

class InstallerWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        (void)SelectHeadlessDisplay();
        Application->Initialize();
        Application->SetTitle("Norra Installer");
        RegisterInstallerClasses();
    }

    InstallerWindowTest()
    {
        SetMessageDlgHandler([this](const std::string& text, const std::string& caption, TMsgDlgType, TMsgDlgButtons) {
            m_questions.push_back(caption + ": " + text);
            return m_answer;
        });
        Application->SetShowExceptionHook([this](const std::string& text, const std::string&) { m_errors += text; });
        m_form = static_cast<TFMain*>(TCustomForm::Create(TFMain::StaticClass(), nullptr));
        TInstallerServices& services = m_form->Services();
        services.shortcutFolders = {(m_dir / "Desktop").string(), (m_dir / "applications").string()};
        services.probe = &m_devices;
        services.tool = &m_tool;
        services.launcher = &m_launcher;
        services.selectFolder = [this](const std::string& caption, std::string& folder) {
            m_questions.push_back("browse: " + caption);
            m_browsedFrom = folder;
            if (m_browseTo.empty())
                return false;
            folder = m_browseTo;
            return true;
        };
        m_form->Show();
        PumpMessages();
    }

    ~InstallerWindowTest() override
    {
        if (m_form && !m_closed) {
            // The watch stops with the test: the window only hides, and the fakes it asks go.
            m_form->Timer1->SetEnabled(false);
            m_form->Timer2->SetEnabled(false);
            m_form->BFinish->SetEnabled(true); // leave without the question
            m_form->Close();
            PumpMessages();
        }
        SetMessageDlgHandler(nullptr);
        Application->SetShowExceptionHook(nullptr);
    }

    void Click(TWinControl* control)
    {
        MouseInput(Headless()).Click(control->Handle(), {control->Width() / 2, control->Height() / 2});
        PumpMessages();
    }

    // Moves the timers' clock on in steps, handling what each step brings.
    void AdvanceAndPump(unsigned milliseconds, unsigned step = 50)
    {
        for (unsigned passed = 0; passed < milliseconds; passed += step) {
            m_clock.Advance(step);
            PumpMessages();
        }
    }

    // Next, then the payload written a step at a time until the driver watch runs.
    void NextAndCopy()
    {
        Click(m_form->BNext);
        CopySteps(static_cast<unsigned>(InstallerPayload().size()));
    }
    void CopySteps(unsigned steps) { AdvanceAndPump(steps * CopyStepInterval, CopyStepInterval); }

    // The opener's watch, a tick at a time.
    void WatchOpenerFor(unsigned ticks) { AdvanceAndPump(ticks * OpenerWatchInterval, OpenerWatchInterval); }

    HeadlessDisplay& Headless() { return dynamic_cast<HeadlessDisplay&>(Display()); }

    // The shown pixels across a button's left edge at mid-height, where the ring of the default
    // (focused) button lies.
    std::vector<std::uint32_t> LeftEdge(TWinControl* button)
    {
        std::vector<std::uint32_t> pixels;
        for (int x = 0; x < 6; ++x)
            pixels.push_back(ShownPixel(Headless(), button->Handle(), POINT{x, button->Height() / 2}));
        return pixels;
    }

    // The window as it is now, into build/installer-<name>.png, for a person to look at.
    void SaveScreenshot(const std::string& name)
    {
        PumpMessages();
        const auto path = fs::path(MODEM_TEST_PICTURES) / ("installer-" + name + ".png");
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(Headless().SaveWindowPng(TopLevelId(m_form->Handle()), path));
    }

    // The form frees itself when it closes for good.
    bool CloseWindow()
    {
        bool destroyed = false;
        const HWND window = m_form->Handle();
        m_form->Close();
        PumpMessages();
        destroyed = !IsWindow(window) || !IsWindowVisible(window);
        if (destroyed)
            m_closed = true;
        return destroyed;
    }

    // The timers (the watch's and the LED display's scrolling) run only when a test moves it.
    FakeClock m_clock;
    TempDir m_dir;
    FakeDevices m_devices;
    FakeTool m_tool;
    FakeLauncher m_launcher;
    TFMain* m_form = nullptr;
    bool m_closed = false;
    std::vector<std::string> m_questions;
    TModalResult m_answer = mrNo;
    std::string m_browseTo;
    std::string m_browsedFrom; // the folder the browser was asked to open at
    std::string m_errors;
};

TEST_F(InstallerWindowTest, StartUpRecordsTheLibraryUnitsVersionsUnderTheProgram)
{
    const TUnitVersioning* registry = GetUnitVersionRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->ModuleCount(), 1);
    const TUnitVersioningModule& program = registry->Modules(0);
    EXPECT_EQ(program.Instance(), nullptr);
    const std::vector<std::string> units = {"UclUnitVersioning", "UclResources", "UclBase", "UclWin32"};
    ASSERT_EQ(program.Count(), static_cast<int>(units.size()));
    for (int index = 0; index < program.Count(); ++index)
        EXPECT_TRUE(program.Items(index).Info().RCSfile.ends_with("/" + units[index] + ".pas $")) << index;
}

TEST_F(InstallerWindowTest, InstallsWatchesTheDriversAndFinishesByStartingTheManager)
{
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_EQ(m_questions[0], "Information: " + std::string(WelcomeText));
    EXPECT_EQ(m_form->PageMain->ActivePage(), m_form->Path);
    EXPECT_EQ(m_form->EPath->Text(), DefaultInstallFolder());
    EXPECT_FALSE(m_form->BFinish->Enabled());
    SaveScreenshot("folder-page");

    m_browseTo = (m_dir / "apps").string();
    Click(m_form->BBrowse);
    EXPECT_EQ(m_questions.back(), "browse: Please select a folder to install");
    EXPECT_EQ(m_browsedFrom, DefaultInstallFolder());
    EXPECT_EQ(m_form->EPath->Text(), m_browseTo + "/Norra");
    const std::string installDir = m_browseTo + "/Norra";
    m_browseTo = "";
    Click(m_form->BBrowse); // opens at the folder chosen; cancelled
    EXPECT_EQ(m_browsedFrom, installDir);
    EXPECT_EQ(m_form->EPath->Text(), installDir);

    NextAndCopy();
    ASSERT_EQ(m_errors, "");
    EXPECT_EQ(m_form->InstallDir(), installDir);
    EXPECT_TRUE(fs::exists(installDir + "/Modem"));
    EXPECT_TRUE(fs::exists(m_dir / "Desktop/Modem.desktop"));
    EXPECT_EQ(TIniFile(installDir + "/Modem.ini").ReadString("Install", "Path", ""), installDir);
    EXPECT_EQ(m_form->PageMain->ActivePage(), m_form->Wait);
    EXPECT_EQ(m_form->LED->Caption(), "Please insert USB Modem");
    EXPECT_FALSE(m_form->LED->Scrolling());
    EXPECT_EQ(m_form->Progress->Percent(), 100);
    EXPECT_TRUE(m_form->Timer1->Enabled());
    EXPECT_TRUE(m_form->Timer2->Enabled());
    SaveScreenshot("progress-page");

    m_devices.plugged = true;
    m_form->Timer1Timer(nullptr);
    EXPECT_EQ(m_form->LED->Caption(), "Installing Drivers...");
    EXPECT_EQ(m_tool.ConfigureDriverToolCalledFor, installDir);
    EXPECT_TRUE(m_tool.started);
    EXPECT_FALSE(m_form->Timer2->Enabled());
    for (int i = 0; i < 40; ++i)
        m_form->Timer1Timer(nullptr);
    EXPECT_EQ(m_form->Progress->Percent(), 40);
    SaveScreenshot("installing");

    m_devices.installed = true;
    m_form->Timer1Timer(nullptr);
    EXPECT_EQ(m_form->LED->Caption(), "Installation complete");
    EXPECT_TRUE(m_form->LED->Scrolling());
    EXPECT_TRUE(m_form->BFinish->Enabled());
    EXPECT_FALSE(m_form->Timer1->Enabled());
    AdvanceAndPump(1500);
    SaveScreenshot("complete");
    // Finish is now the default button: Enter finishes.
    EXPECT_EQ(GetFocus(), m_form->BFinish->Handle());
    EXPECT_NE(LeftEdge(m_form->BFinish), LeftEdge(m_form->BHelp));
    EXPECT_EQ(LeftEdge(m_form->PCancel), LeftEdge(m_form->BHelp));

    Click(m_form->BHelp);
    EXPECT_EQ(m_launcher.documents, std::vector<std::string>{installDir + "/Drivers/Read me.html"});
    // The opener works on, the cursor busy meanwhile, then gives up: the window says so, once.
    m_launcher.opener = TOpenerState::Working;
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    std::size_t questions = m_questions.size();
    WatchOpenerFor(3);
    EXPECT_EQ(m_questions.size(), questions);
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    m_launcher.opener = TOpenerState::Failed;
    WatchOpenerFor(3);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ASSERT_EQ(m_questions.size(), questions + 1);
    EXPECT_NE(m_questions.back().find("Cannot open \"" + installDir + "/Drivers/Read me.html\": no program"),
              std::string::npos)
        << m_questions.back();
    // An opener still at work after the watch has handed the guide to a program: nothing is said.
    m_launcher.opener = TOpenerState::Working;
    Click(m_form->BHelp);
    WatchOpenerFor(OpenerWatchTicks);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    m_launcher.opener = TOpenerState::Failed;
    WatchOpenerFor(3);
    EXPECT_EQ(m_questions.size(), questions + 1);
    m_launcher.result = TLaunchResult::NoProgram; // a desktop without a document opener
    const std::size_t questionsBeforeHelp = m_questions.size();
    Click(m_form->BHelp);
    ASSERT_EQ(m_questions.size(), questionsBeforeHelp + 1);
    EXPECT_NE(m_questions.back().find("Cannot open \"" + installDir + "/Drivers/Read me.html\""), std::string::npos)
        << m_questions.back();
    m_launcher.result = TLaunchResult::Started;
    Click(m_form->Run);
    EXPECT_TRUE(m_form->Run->Checked());
    questions = m_questions.size();
    Click(m_form->BFinish);
    m_closed = true;
    EXPECT_EQ(m_questions.size(), questions); // no question once Finish is enabled
    EXPECT_EQ(m_launcher.programs, std::vector<std::string>{installDir + "/Modem in " + installDir});
}

// Next draws the progress page whole before the message loop turns again: the loop shows no
// frame with the progress page's buttons over the folder page.
TEST_F(InstallerWindowTest, NextDrawsTheProgressPageWholeAtOnce)
{
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    m_form->BNextClick(nullptr); // as the click does, with no loop turn after it
    ASSERT_EQ(m_form->PageMain->ActivePage(), m_form->Wait);
    std::vector<std::string> unpainted;
    const auto collect = [](HWND window, LPARAM list) {
        char name[64] = {};
        if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
            (void)GetClassNameA(window, name, sizeof name);
            reinterpret_cast<std::vector<std::string>*>(list)->push_back(name);
        }
        return TRUE;
    };
    (void)collect(m_form->Handle(), reinterpret_cast<LPARAM>(&unpainted));
    (void)EnumChildWindows(m_form->Handle(), collect, reinterpret_cast<LPARAM>(&unpainted));
    EXPECT_EQ(unpainted, std::vector<std::string>{});
    CopySteps(static_cast<unsigned>(InstallerPayload().size())); // the window left as the others are
}

// A chosen path longer than the edit shows its end, the folder the user picked, as it would be
// after typing it.
TEST_F(InstallerWindowTest, ALongChosenPathShowsItsEnd)
{
    m_browseTo = (m_dir / "a folder with a rather long name" / "and another one below it" / "chosen").string();
    Click(m_form->BBrowse);
    const HWND edit = m_form->EPath->Handle();
    const auto length = static_cast<WPARAM>(m_form->EPath->Text().size());
    ASSERT_EQ(m_form->EPath->Text(), m_browseTo + "/Norra");
    EXPECT_EQ(m_form->EPath->SelStart(), static_cast<int>(length));
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0); // the start is scrolled off
    RECT client{};
    GetClientRect(edit, &client);
    const LRESULT end = SendMessageA(edit, EM_POSFROMCHAR, length, 0);
    EXPECT_LE(static_cast<short>(LOWORD(end)), client.right);
    SaveScreenshot("long-path");
}

// Run as root for a user it cannot tell, the installer starts nothing for the user and says how
// to do it instead: where the guide is, and that the manager is to be started as the user.
TEST_F(InstallerWindowTest, AsRootForNoKnownUserItSaysHowInsteadOfStarting)
{
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    NextAndCopy();
    const std::string installDir = m_form->InstallDir();
    m_launcher.result = TLaunchResult::UserUnknown;
    m_form->Timer2Timer(nullptr); // the deadline opens the guide and enables Finish
    ASSERT_TRUE(m_form->BFinish->Enabled());
    EXPECT_NE(m_questions.back().find("The driver guide is \"" + installDir + "/Drivers/Read me.html\""),
              std::string::npos)
        << m_questions.back();
    Click(m_form->Run);
    Click(m_form->BFinish);
    m_closed = true;
    EXPECT_NE(m_questions.back().find("start \"" + installDir + "/Modem\" as your own user"), std::string::npos)
        << m_questions.back();
}

// The guide is asked for by the driver watch when the drivers are left to the user, or by Help:
// either way the cursor is busy before the opener starts, and stays so only while an opener works.
TEST_F(InstallerWindowTest, TheCursorIsBusyBeforeTheGuidesOpenerStarts)
{
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    NextAndCopy();
    m_launcher.opener = TOpenerState::Working;
    m_form->Timer2Timer(nullptr); // the deadline
    EXPECT_EQ(m_launcher.cursorsWhileStarting, std::vector<TCursor>{crHourGlass});
    EXPECT_EQ(Screen->Cursor(), crHourGlass);

    struct Case {
        TLaunchResult result;
        TCursor after;
    };
    const Case cases[] = {
        {TLaunchResult::NoProgram, crDefault},
        {TLaunchResult::UserUnknown, crDefault},
        {TLaunchResult::Started, crHourGlass},
    };
    for (const Case& c : cases) {
        Screen->SetCursor(crDefault);
        m_launcher.result = c.result;
        m_launcher.cursorsWhileStarting.clear();
        Click(m_form->BHelp);
        EXPECT_EQ(m_launcher.cursorsWhileStarting, std::vector<TCursor>{crHourGlass}) << static_cast<int>(c.result);
        EXPECT_EQ(Screen->Cursor(), c.after) << static_cast<int>(c.result);
    }
    // The pointer moving over the buttons keeps the busy cursor while the opener works.
    for (TWinControl* control : {static_cast<TWinControl*>(m_form->BFinish), static_cast<TWinControl*>(m_form)}) {
        Headless().InjectMouseMove(TopLevelId(control->Handle()), InTopLevel(control->Handle(), {5, 5}));
        PumpMessages();
        EXPECT_EQ(GetCursor(), Screen->Cursors(crHourGlass)) << control->Name();
    }
    m_launcher.opener = TOpenerState::Done;
    WatchOpenerFor(1);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// Finish while the guide's opener works closes the window, and the opener's failure after it
// brings no error box.
TEST_F(InstallerWindowTest, FinishWhileTheGuidesOpenerWorksLeavesWithoutItsAnswer)
{
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    NextAndCopy();
    m_launcher.opener = TOpenerState::Working;
    m_form->Timer2Timer(nullptr); // the deadline opens the guide and enables Finish
    const std::size_t questions = m_questions.size();
    const HWND window = m_form->Handle();
    Click(m_form->BFinish);
    m_launcher.opener = TOpenerState::Failed;
    WatchOpenerFor(2);
    EXPECT_FALSE(IsWindow(window) && IsWindowVisible(window));
    m_closed = true;
    EXPECT_EQ(m_questions.size(), questions);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(InstallerWindowTest, CancelAsksAndOnlyYesLeavesRemovingTheDriverTool)
{
    m_browseTo = "";
    Click(m_form->BBrowse); // cancelled: nothing changes
    EXPECT_EQ(m_form->EPath->Text(), DefaultInstallFolder());

    m_answer = mrNo;
    Click(m_form->BCancel);
    EXPECT_EQ(m_questions.back(), "Norra Installer: Do you want to cancel installation without completion?");
    EXPECT_TRUE(IsWindowVisible(m_form->Handle()));

    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    NextAndCopy();
    const std::string installDir = m_form->InstallDir();
    ASSERT_TRUE(fs::exists(installDir + "/Drivers/Driver"));
    m_answer = mrYes;
    Click(m_form->PCancel);
    m_closed = true;
    EXPECT_FALSE(fs::exists(installDir + "/Drivers/Driver"));
    EXPECT_FALSE(fs::exists(installDir + "/Drivers/driverforge.ini"));
    EXPECT_TRUE(fs::exists(installDir + "/Modem"));
}

// Next shows the progress page before anything is written; the payload follows a file a step,
// the bar and the LED going with it, and the driver watch starts once all is written.
TEST_F(InstallerWindowTest, TheProgressPageComesFirstAndFollowsTheCopyFileByFile)
{
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    const fs::path installDir = m_dir / "Norra";
    Click(m_form->BNext);
    EXPECT_EQ(m_form->PageMain->ActivePage(), m_form->Wait);
    EXPECT_TRUE(IsWindowVisible(m_form->PCancel->Handle()));
    EXPECT_FALSE(IsWindowVisible(m_form->BNext->Handle()));
    EXPECT_FALSE(m_form->BHelp->Enabled());
    EXPECT_FALSE(m_form->Timer1->Enabled());
    EXPECT_TRUE(fs::is_empty(installDir));
    SaveScreenshot("copy-start");

    const auto payload = InstallerPayload();
    std::vector<std::string> seen;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const std::string name = fs::path(payload[i].target).filename().string();
        expected.push_back("Copying " + name + " " + std::to_string(i * 100 / payload.size()) + "% written " +
                           std::to_string(i));
        std::size_t written = 0;
        for (const TPayloadFile& file : payload)
            written += fs::exists(installDir / file.target) ? 1 : 0;
        seen.push_back(m_form->LED->Caption() + " " + std::to_string(m_form->Progress->Percent()) + "% written " +
                       std::to_string(written));
        if (i == 4)
            SaveScreenshot("copying");
        CopySteps(1);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_form->InstallDir(), installDir.string());
    EXPECT_EQ(m_form->LED->Caption(), "Please insert USB Modem");
    EXPECT_EQ(m_form->Progress->Percent(), 100);
    EXPECT_TRUE(m_form->Timer1->Enabled());
    EXPECT_TRUE(m_form->BHelp->Enabled());
    EXPECT_EQ(TIniFile((installDir / "Modem.ini").string()).ReadString("Install", "Path", ""), installDir.string());
    EXPECT_EQ(m_errors, "");
}

// Cancel in the middle of the copy asks first; No lets the copy go on, Yes removes every file and
// folder the copy made, and keeps the files an earlier installation had there.
TEST_F(InstallerWindowTest, CancelDuringTheCopyAsksAndYesLeavesNothingHalfInstalled)
{
    const fs::path installDir = m_dir / "Norra";
    m_dir.WriteFile("Norra/incall.mid", "an earlier tone");
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    Click(m_form->BNext);
    CopySteps(4);
    ASSERT_TRUE(fs::exists(installDir / "Uninstall"));
    ASSERT_FALSE(fs::exists(installDir / "Modem.ini"));

    m_answer = mrNo;
    Click(m_form->PCancel);
    EXPECT_EQ(m_questions.back(), "Norra Installer: Do you want to cancel installation without completion?");
    EXPECT_TRUE(IsWindowVisible(m_form->Handle()));
    CopySteps(3);
    ASSERT_TRUE(fs::exists(installDir / "User Manual.html"));
    ASSERT_FALSE(fs::exists(installDir / "Drivers"));

    m_answer = mrYes;
    Click(m_form->PCancel);
    m_closed = true;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path()))
        left.push_back(fs::relative(entry.path(), m_dir.Path()).string());
    EXPECT_EQ(left, std::vector<std::string>({"Norra", "Norra/incall.mid"}));
}

// A file that cannot be written stops the copy with the error box and brings the folder page back;
// Next then starts again and overwrites what is there.
TEST_F(InstallerWindowTest, AFailedCopyReturnsToTheFolderPageAndNextStartsAgain)
{
    m_dir.WriteFile("Norra/Drivers", "a file where the driver folder belongs");
    m_browseTo = m_dir.Path().string();
    Click(m_form->BBrowse);
    NextAndCopy();
    EXPECT_NE(m_errors.find("Cannot create"), std::string::npos) << m_errors;
    EXPECT_EQ(m_form->PageMain->ActivePage(), m_form->Path);
    EXPECT_TRUE(m_form->BHelp->Enabled());
    EXPECT_FALSE(m_form->Timer1->Enabled());
    EXPECT_TRUE(fs::exists(m_dir / "Norra/Modem"));

    fs::remove(m_dir / "Norra/Drivers");
    m_errors.clear();
    NextAndCopy();
    EXPECT_EQ(m_errors, "");
    EXPECT_EQ(m_form->PageMain->ActivePage(), m_form->Wait);
    EXPECT_TRUE(fs::exists(m_dir / "Norra/Drivers/Read me.html"));
    EXPECT_TRUE(m_form->Timer1->Enabled());
}

TEST_F(InstallerWindowTest, RootIsToldWhenTheFolderIsAnotherUsersAndStaysOnThePage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root is refused the folders of other users";
    const fs::path theirs = m_dir / "theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), NobodyIds()->uid, NobodyIds()->gid), 0);
    m_browseTo = theirs.string();
    Click(m_form->BBrowse);
    Click(m_form->BNext);
    EXPECT_EQ(m_errors, "");
    EXPECT_EQ(m_questions.back().rfind("Error: Cannot install into \"" + (theirs / "Norra").string() + "\": \"" +
                                           theirs.string() + "\" belongs to another user",
                                       0),
              0u)
        << m_questions.back();
    EXPECT_EQ(m_form->PageMain->ActivePage(), m_form->Path);
    EXPECT_EQ(m_form->InstallDir(), "");
    EXPECT_FALSE(fs::exists(theirs / "Norra"));
}

} // namespace
