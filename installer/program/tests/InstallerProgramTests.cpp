// Installer as a user meets it: on a private X server, driven through its keys and the pointer,
// installing into a temporary home over a device view that shows the modem with its driver. The
// screenshots stay in the build tree for a person to look at.

#include "platform/winapi/display/headless/PngWriter.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XDesktop.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Generous: the installer writes its whole payload, slowly under the sanitizers.
constexpr auto Patience = 120s;

// On the bare server and under a window manager.
class InstallerOnXTest : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        m_server = std::make_unique<XvfbServer>(1024, 768);
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
        m_keys = XDesktop::Connect(m_server->Name());
        ASSERT_TRUE(m_keys) << "the server offers no XTEST";
        fs::create_directories(m_dir / "home");
        fs::create_directories(m_dir / "sys");
        // The modem is there and its driver bound: the watch ends at its first tick.
        m_dir.WriteFile("overlay.ini", "[HKEY_LOCAL_MACHINE\\hardware\\devicemap\\serialcomm]\n"
                                       "\\Device\\qcusbser3=COM3\n");
    }

    void TearDown() override
    {
        StopInstalledManager();
        m_installer.reset();
        m_windowManager.reset();
    }

    // `environment` adds to or replaces the private desktop's variables.
    void StartInstaller(const ChildProgram::Environment& environment = {})
    {
        ChildProgram::Environment variables = PrivateDesktopEnvironment(m_server->Name(), m_dir.Path());
        variables.insert(variables.end(), environment.begin(), environment.end());
        m_installer = std::make_unique<ChildProgram>(INSTALLER_PROGRAM, std::vector<std::string>{}, variables,
                                                     m_dir / "stderr.txt");
    }

    // The screen once it has changed from `before` and then stood still for a moment, shorter than
    // a caret's blink (or as it is when the patience runs out). `still` 0: as soon as it changed,
    // for a page whose display scrolls on and never stands still.
    Screenshot AwaitChange(const Screenshot& before, std::chrono::milliseconds still = 250ms)
    {
        const auto changed = [&](const Screenshot& shot) { return shot.pixels != before.pixels; };
        Screenshot shot = AwaitStillScreen(m_server->Name(), changed, still, Patience);
        EXPECT_TRUE(changed(shot)) << ReadWholeFile(m_dir / "stderr.txt");
        return shot;
    }

    Screenshot Press(const std::string& key, const Screenshot& before)
    {
        EXPECT_TRUE(m_keys->Key(key)) << key;
        return AwaitChange(before);
    }

    // From the welcome to the progress page: the payload installed into the folder the folder
    // dialog offers first, the home folder. The install folder's record in Modem.ini is the last
    // file step.
    Screenshot Install(const Screenshot& black)
    {
        Screenshot shot = AwaitChange(black);
        shot = Press("Return", shot); // the welcome
        shot = Press("alt+b", shot);
        shot = Press("Return", shot); // the folder dialog starts at the home folder
        EXPECT_TRUE(m_keys->Key("alt+n"));
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (ReadWholeFile(InstallDir() / "Modem.ini").find("Path=") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        return AwaitChange(shot, 0ms);
    }

    static void Save(const Screenshot& shot, const std::string& name)
    {
        const fs::path path = fs::path(MODEM_TEST_PICTURES) / ("installer-x-" + name + ".png");
        EXPECT_TRUE(WritePngFile(path, shot.width, shot.height, shot.pixels.data(),
                                 static_cast<std::ptrdiff_t>(shot.width) * 4));
    }

    struct ShownBox {
        XDesktop::Place place;
        std::uint32_t caption = 0; // the colour in the middle of its caption
    };

    // The message box titled `title` (the installer's own title, or a kind of message), once the
    // server shows it painted: where its caption is, the screen no longer shows what `before` did.
    [[nodiscard]] std::optional<ShownBox> PaintedBox(const Screenshot& before, const std::string& title) const
    {
        for (const XDesktop::Place& window : Boxes(title)) {
            const int x = window.left + window.width / 2, y = window.top + CaptionMiddle;
            const auto shown = m_keys->ScreenPixel(x, y);
            if (shown && *shown != before.At(x, y))
                return ShownBox{window, *shown};
        }
        return std::nullopt;
    }

    // The shown windows titled `title`, but the installer's own window.
    [[nodiscard]] std::vector<XDesktop::Place> Boxes(const std::string& title) const
    {
        std::vector<XDesktop::Place> boxes = m_keys->ShownWindows(title);
        std::erase_if(boxes, [](const XDesktop::Place& window) { return window.width == MainWindowWidth; });
        return boxes;
    }

    // Waits on the box, failing when the installer has ended or the patience runs out.
    [[nodiscard]] ShownBox AwaitBox(const Screenshot& before, const std::string& when,
                                    const std::string& title = InstallerTitle)
    {
        std::optional<ShownBox> box;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!(box = PaintedBox(before, title)) && m_installer->Running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(box) << "no message box painted" << when << "\n" << ReadWholeFile(m_dir / "stderr.txt");
        return box.value_or(ShownBox{});
    }

    // Waits until the box has gone and the installer's window has painted over where it was.
    void AwaitBoxGone(const ShownBox& box, const std::string& when, const std::string& title = InstallerTitle)
    {
        const int x = box.place.left + box.place.width / 2, y = box.place.top + CaptionMiddle;
        const auto gone = [&] { return Boxes(title).empty() && m_keys->ScreenPixel(x, y) != box.caption; };
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!gone() && m_installer->Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(gone()) << "the message box stays, or its place is not painted again" << when;
        EXPECT_TRUE(m_installer->Running()) << when << "\n" << ReadWholeFile(m_dir / "stderr.txt");
    }

    static constexpr const char* InstallerTitle = "Norra Installer";
    static constexpr int MainWindowWidth = 535;
    static constexpr int CaptionMiddle = 12;
    static constexpr int BoxBottomFrame = 3;

    [[nodiscard]] fs::path InstallDir() const { return m_dir / "home/Norra"; }

    // The manager Finish started runs on its own; it is ended here, found by its program file.
    void StopInstalledManager() const
    {
        for (const pid_t pid : ManagerProcesses())
            ::kill(pid, SIGKILL);
    }

    [[nodiscard]] bool ManagerRunning() const { return !ManagerProcesses().empty(); }

    [[nodiscard]] std::vector<pid_t> ManagerProcesses() const
    {
        const fs::path manager = InstallDir() / "Modem";
        std::vector<pid_t> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const auto exe = fs::read_symlink(entry.path() / "exe", error);
            if (!error && exe == manager)
                found.push_back(std::stoi(entry.path().filename().string()));
        }
        return found;
    }

    TempDir m_dir;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<XDesktop> m_keys;
    std::unique_ptr<ChildProgram> m_installer;
};

TEST_P(InstallerOnXTest, BrowseNextTheDriverWatchAndFinishStartingTheManager)
{
    const Screenshot black = *TakeXScreenshot(m_server->Name());
    StartInstaller();
    Screenshot shot = AwaitChange(black);
    Save(shot, "welcome");
    shot = Press("Return", shot);
    Save(shot, "folder-page");

    shot = Press("alt+b", shot);
    Save(shot, "folder-dialog");
    shot = Press("Return", shot); // the dialog starts at the home folder

    // Next writes the whole payload before the page changes; the install folder's record in
    // Modem.ini is its last file step.
    EXPECT_TRUE(m_keys->Key("alt+n"));
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (ReadWholeFile(InstallDir() / "Modem.ini").find("Path=") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    shot = AwaitChange(shot, 0ms);
    ASSERT_TRUE(fs::exists(InstallDir() / "Modem")) << ReadWholeFile(m_dir / "stderr.txt");
    EXPECT_TRUE(fs::exists(InstallDir() / "USB MODEM.mdb"));
    EXPECT_TRUE(fs::exists(m_dir / "home/Desktop/Modem.desktop"));
    EXPECT_TRUE(fs::exists(m_dir / "root/usr/local/share/applications/Kestra/Norra/Uninstall.desktop"));
    std::this_thread::sleep_for(1s); // a few steps of the scrolling notice
    Save(*TakeXScreenshot(m_server->Name()), "progress-page");

    // The window is centred on the screen: the check box and Finish at their places in it.
    const int left = (1024 - 535) / 2;
    const int top = (768 - 324) / 2;
    EXPECT_TRUE(m_keys->Click(left + 188, top + 209)); // Run client software immediately
    std::this_thread::sleep_for(1s);
    Save(*TakeXScreenshot(m_server->Name()), "run-checked");
    EXPECT_TRUE(m_keys->Click(left + 138, top + 254)); // Finish
    const auto started = std::chrono::steady_clock::now() + Patience;
    while (!ManagerRunning() && std::chrono::steady_clock::now() < started)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(ManagerRunning());
    EXPECT_EQ(m_installer->AwaitExit(), 0) << ReadWholeFile(m_dir / "stderr.txt");
}

enum class Way { Mouse, Keyboard };

// The window is centred on the screen: its buttons at their places in it.
constexpr int WindowLeft = (1024 - 535) / 2;
constexpr int WindowTop = (768 - 324) / 2;

class InstallerBoxesOnXTest : public InstallerOnXTest {
protected:
    // Opens a box by the mouse or by its button's Alt key and answers it with `answerButton` of
    // `buttons`, by the mouse or by `answerKey`.
    void OpenAndAnswer(Way open, int buttonX, int buttonY, const std::string& altKey, Way answer, int answerButton,
                       int buttons, const std::string& answerKey, const std::string& when,
                       const std::string& title = InstallerTitle)
    {
        const Screenshot before = *TakeXScreenshot(m_server->Name());
        if (open == Way::Mouse)
            ASSERT_TRUE(m_keys->Click(buttonX, buttonY));
        else
            ASSERT_TRUE(m_keys->Key(altKey));
        const ShownBox box = AwaitBox(before, when, title);
        ASSERT_FALSE(HasFailure());
        if (answer == Way::Mouse)
            ASSERT_TRUE(m_keys->ClickMessageBoxButton(box.place, answerButton, buttons, BoxBottomFrame));
        else
            ASSERT_TRUE(m_keys->Key(answerKey));
        if (m_installer->Running())
            AwaitBoxGone(box, when, title);
    }

    void AwaitWelcomeAnswered(const Screenshot& black, Way answer, const std::string& when)
    {
        const ShownBox box = AwaitBox(black, when);
        ASSERT_FALSE(HasFailure());
        if (answer == Way::Mouse)
            ASSERT_TRUE(m_keys->ClickMessageBoxButton(box.place, 0, 1, BoxBottomFrame));
        else
            ASSERT_TRUE(m_keys->Key("Return"));
        AwaitBoxGone(box, when);
    }

    // The question Cancel asks, opened `open`'s way twenty times and answered No by the mouse and
    // by Escape; then Yes, each way, ends the installer (started again in between).
    // A folder of links to the programs of the PATH but `program`, to stand for the whole PATH.
    [[nodiscard]] fs::path PathWithout(const std::string& program) const
    {
        const fs::path folder = m_dir / "programs";
        fs::create_directories(folder);
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t end = std::min(path.find(':', start), path.size());
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(path.substr(start, end - start), error))
                if (entry.path().filename() != program)
                    fs::create_symlink(entry.path(), folder / entry.path().filename(), error);
            start = end + 1;
        }
        return folder;
    }

    void ExerciseCancelQuestion(Way open)
    {
        const Screenshot black = *TakeXScreenshot(m_server->Name());
        StartInstaller();
        ASSERT_NO_FATAL_FAILURE(AwaitWelcomeAnswered(black, Way::Mouse, " (welcome)"));
        const auto cancel = [&](Way answer, int button, const std::string& key, const std::string& when) {
            OpenAndAnswer(open, WindowLeft + 288 + 44, WindowTop + 59 + 111 + 45, "alt+c", answer, button, 2, key, when);
        };
        for (int round = 1; round <= 20; ++round)
            for (const Way answer : {Way::Mouse, Way::Keyboard}) {
                ASSERT_NO_FATAL_FAILURE(cancel(answer, 1, "Escape", " (round " + std::to_string(round) + ")"));
                ASSERT_FALSE(HasFailure());
                ASSERT_TRUE(m_installer->Running()) << "No ended the installer";
            }
        for (const Way answer : {Way::Mouse, Way::Keyboard}) {
            ASSERT_NO_FATAL_FAILURE(cancel(answer, 0, "Return", " (yes)"));
            EXPECT_EQ(m_installer->AwaitExit(), 0) << ReadWholeFile(m_dir / "stderr.txt");
            StartInstaller();
            ASSERT_NO_FATAL_FAILURE(AwaitWelcomeAnswered(black, Way::Keyboard, " (welcome again)"));
        }
    }

    // Help on the progress page opens the driver's guide with the desktop's document opener; with
    // none on the PATH the installer says so, twenty times over, and goes on.
    void ExerciseGuideWithoutOpener(Way open)
    {
        const Screenshot black = *TakeXScreenshot(m_server->Name());
        StartInstaller({{"PATH", PathWithout("xdg-open").string()}});
        (void)Install(black);
        ASSERT_TRUE(fs::exists(InstallDir() / "Modem")) << ReadWholeFile(m_dir / "stderr.txt");
        for (int round = 1; round <= 20; ++round)
            for (const Way answer : {Way::Mouse, Way::Keyboard}) {
                ASSERT_NO_FATAL_FAILURE(OpenAndAnswer(open, WindowLeft + 5 + 218 + 48, WindowTop + 90 + 144 + 20,
                                                      "alt+h", answer, 0, 1, "Return",
                                                      " (round " + std::to_string(round) + ")", "Error"));
                ASSERT_FALSE(HasFailure());
                if (round == 1 && answer == Way::Mouse)
                    Save(*TakeXScreenshot(m_server->Name()), "guide-answered");
            }
        EXPECT_TRUE(m_installer->Running()) << ReadWholeFile(m_dir / "stderr.txt");
    }
};

TEST_P(InstallerBoxesOnXTest, TheWelcomeAndTheCancelQuestionOpenedByMouse)
{
    ExerciseCancelQuestion(Way::Mouse);
}

TEST_P(InstallerBoxesOnXTest, TheWelcomeAndTheCancelQuestionOpenedByKeyboard)
{
    ExerciseCancelQuestion(Way::Keyboard);
}

TEST_P(InstallerBoxesOnXTest, TheDriverGuideWithoutADocumentOpenerOpenedByMouse)
{
    ExerciseGuideWithoutOpener(Way::Mouse);
}

TEST_P(InstallerBoxesOnXTest, TheDriverGuideWithoutADocumentOpenerOpenedByKeyboard)
{
    ExerciseGuideWithoutOpener(Way::Keyboard);
}

INSTANTIATE_TEST_SUITE_P(Desktops, InstallerBoxesOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

INSTANTIATE_TEST_SUITE_P(Desktops, InstallerOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

} // namespace
