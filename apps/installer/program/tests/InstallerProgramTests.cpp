// Installer as a user meets it: on a private X server, driven through its keys with xdotool,
// installing into a temporary home over a device view that shows the modem with its driver; and
// the uninstaller it leaves there. The screenshots stay in the build tree for a person to look at.

#include "apps/installer/core/Payload.h"
#include "apps/installer/core/Shortcuts.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "tests/support/BoxOpenings.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xdotool.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <span>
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
        m_keys = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
        if (!m_keys)
            GTEST_SKIP() << "xdotool is not installed";
        fs::create_directories(m_dir / "home");
        fs::create_directories(m_dir / "sys");
        // The modem is there and its driver bound: the watch ends at its first tick.
        m_dir.WriteFile("overlay.ini", "[HKEY_LOCAL_MACHINE\\hardware\\devicemap\\serialcomm]\n"
                                       "\\Device\\qcusbser3=COM3\n");
    }

    void TearDown() override
    {
        StopInstalledManager();
        m_program.reset();
        m_windowManager.reset();
    }

    void StartProgram(const std::string& program = INSTALLER_PROGRAM, const ChildProgram::Environment& more = {})
    {
        ChildProgram::Environment environment = PrivateDesktopEnvironment(m_server->Name(), m_dir.Path());
        // Run as root (as CI runs), the installer starts programs only for the user who asked for
        // root: here root itself, as sudo says it.
        if (::geteuid() == 0)
            environment.emplace_back("SUDO_UID", "0");
        environment.insert(environment.end(), more.begin(), more.end());
        m_program =
            std::make_unique<ChildProgram>(program, std::vector<std::string>{}, environment, m_dir / "stderr.txt");
    }

    // The installer started, its welcome answered and its payload written to InstallDir()
    // through its keys; the screen on the last page.
    Screenshot InstallWithTheKeys(const ChildProgram::Environment& more = {})
    {
        const Screenshot black = *TakeXScreenshot(m_server->Name());
        StartProgram(INSTALLER_PROGRAM, more);
        Screenshot shot = AwaitChange(black);
        Save(shot, "welcome");
        shot = Press("Return", shot);
        Save(shot, "folder-page");
        shot = Press("alt+b", shot);
        Save(shot, "folder-dialog");
        ChooseFolderWithTheKeys(m_dir / "home");
        // Next turns to the progress page and writes the payload from there; the install folder's
        // record in Modem.ini follows the last file.
        EXPECT_TRUE(m_keys->Key("alt+n"));
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (ReadWholeFile(InstallDir() / "Modem.ini").find("Path=") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        return AwaitChange(shot, 0ms);
    }

    // Walks the folder dialog, wherever it opened, to `folder` with its keys and confirms: Home, Left
    // and Right leave the tree's root open on its own folders; then Down to each folder on the way,
    // and Right to open it. The folder that holds the temporary folders is shared with other tests,
    // which make and remove folders there meanwhile: there the name is typed, and the list finds it.
    void ChooseFolderWithTheKeys(const fs::path& folder)
    {
        for (const char* key : {"Home", "Left", "Right"})
            ASSERT_TRUE(m_keys->Key(key));
        fs::path parent = "/";
        for (const fs::path& name : folder.relative_path()) {
            if (parent == m_dir.Path().parent_path()) {
                ASSERT_TRUE(m_keys->Type(name.string()));
            } else {
                const auto shown = ShownFolders(parent);
                const auto at = std::find(shown.begin(), shown.end(), name.string());
                ASSERT_NE(at, shown.end()) << name << " in " << parent;
                for (auto step = shown.begin(); step <= at; ++step)
                    ASSERT_TRUE(m_keys->Key("Down"));
            }
            ASSERT_TRUE(m_keys->Key("Right"));
            parent /= name;
        }
        const Screenshot before = *TakeXScreenshot(m_server->Name());
        ASSERT_TRUE(m_keys->Key("Return"));
        AwaitChange(before);
    }

    // The folders the dialog shows in `parent`, in its order: hidden ones left out, sorted by name.
    static std::vector<std::string> ShownFolders(const fs::path& parent)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(parent, fs::directory_options::skip_permission_denied, error))
            if (!entry.path().filename().string().starts_with('.') && entry.is_directory(error))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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

    static void Save(const Screenshot& shot, const std::string& name)
    {
        const fs::path path = fs::path(MODEM_TEST_PICTURES) / ("installer-x-" + name + ".png");
        EXPECT_TRUE(WritePngFile(path, shot.width, shot.height, shot.pixels.data(),
                                 static_cast<std::ptrdiff_t>(shot.width) * 4));
    }

    struct ShownBox {
        Xdotool::Place place;
        std::uint32_t caption = 0; // the colour in the middle of its caption
        std::string title;
    };

    // The message box titled `title` (the installer's own title by default, which its window has
    // too), once the server shows it painted: where its caption is, the screen no longer shows
    // what `before` did.
    [[nodiscard]] std::optional<ShownBox> PaintedBox(const Screenshot& before, const std::string& title) const
    {
        for (const Xdotool::Place& window : m_keys->ShownWindows(title)) {
            if (window.width == MainWindowWidth)
                continue;
            const auto shot = TakeXScreenshot(m_server->Name());
            const int x = window.left + window.width / 2, y = window.top + CaptionMiddle;
            if (shot && shot->At(x, y) != before.At(x, y))
                return ShownBox{window, shot->At(x, y), title};
        }
        return std::nullopt;
    }

    // Waits on the box, failing when the program has ended or the patience runs out.
    [[nodiscard]] ShownBox AwaitBox(const Screenshot& before, const std::string& when,
                                    const std::string& title = "Norra Installer")
    {
        std::optional<ShownBox> box;
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!(box = PaintedBox(before, title)) && m_program->Running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(box) << "no message box painted" << when << "\n" << ReadWholeFile(m_dir / "stderr.txt");
        return box.value_or(ShownBox{});
    }

    // How a box of the installer is opened and answered: a click at a point of the main window or
    // a key opens it; the answer is button `button` of its `buttons`, clicked, or `answerKey`.
    struct BoxWays {
        struct {
            int x, y;
        } click; // in the main window
        std::string openKey;
        std::string title;
        int button;
        int buttons;
        std::string answerKey;
    };

    // Opens the box BoxOpenings times, by the mouse and by the keys in every combination, and
    // answers it so that the installer carries on.
    void OpenAndAnswerEveryWay(const BoxWays& ways)
    {
        enum class Way { Mouse, Keyboard };
        struct Step {
            Way open, answer;
        };
        static constexpr Step steps[] = {{Way::Mouse, Way::Mouse},
                                         {Way::Keyboard, Way::Keyboard},
                                         {Way::Keyboard, Way::Mouse},
                                         {Way::Mouse, Way::Keyboard}};
        const int left = (1024 - MainWindowWidth) / 2;
        const int top = (768 - 324) / 2;
        OpenEveryWay(std::span<const Step>(steps), [&](const Step& step, const std::string& when) {
            const Screenshot before = *TakeXScreenshot(m_server->Name());
            if (step.open == Way::Mouse)
                ASSERT_TRUE(m_keys->Click(left + ways.click.x, top + ways.click.y));
            else
                ASSERT_TRUE(m_keys->Key(ways.openKey));
            const ShownBox box = AwaitBox(before, when, ways.title);
            if (HasFailure())
                return;
            if (step.answer == Way::Mouse)
                ASSERT_TRUE(m_keys->ClickMessageBoxButton(box.place, ways.button, ways.buttons, BoxBottomFrame));
            else
                ASSERT_TRUE(m_keys->Key(ways.answerKey));
            AwaitBoxGone(box, when);
            EXPECT_TRUE(m_program->Running()) << when << "\n" << ReadWholeFile(m_dir / "stderr.txt");
        });
    }

    // Waits until the box has gone and what lies below has been painted where it was: its place
    // shows neither the box's caption nor the bare screen (the corner, where no window is), so
    // that the next box is not told from a screen that still has the hole.
    void AwaitBoxGone(const ShownBox& box, const std::string& when)
    {
        const int x = box.place.left + box.place.width / 2, y = box.place.top + CaptionMiddle;
        const auto gone = [&] {
            const auto shot = TakeXScreenshot(m_server->Name());
            const auto windows = m_keys->ShownWindows(box.title);
            const bool boxShown = std::any_of(windows.begin(), windows.end(), [](const Xdotool::Place& window) {
                return window.width != MainWindowWidth;
            });
            return !boxShown && shot && shot->At(x, y) != box.caption && shot->At(x, y) != shot->At(0, 0);
        };
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!gone() && m_program->Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(gone()) << "the message box stays, or its place is not painted again" << when;
    }

    // Waits until no window titled `title` is shown (a result opens where the question was, in the
    // same colours: waiting for it starts once the question's window has gone).
    void AwaitNoWindow(const std::string& title, const std::string& when)
    {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!m_keys->ShownWindows(title).empty() && m_program->Running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(m_keys->ShownWindows(title).empty()) << title << " stays" << when;
    }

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
    std::optional<Xdotool> m_keys;
    std::unique_ptr<ChildProgram> m_program;
};

TEST_P(InstallerOnXTest, BrowseNextTheDriverWatchAndFinishStartingTheManager)
{
    Screenshot shot = InstallWithTheKeys();
    ASSERT_TRUE(fs::exists(InstallDir() / "Modem")) << ReadWholeFile(m_dir / "stderr.txt");
    EXPECT_TRUE(fs::exists(InstallDir() / "USB MODEM.mdb"));
    // Run as root (the menu is every user's): root's own desktop, from its account below the system root.
    EXPECT_TRUE(fs::exists(m_dir / "root" / fs::path(::getpwuid(0)->pw_dir).relative_path() / "Desktop/Modem.desktop"));
    EXPECT_TRUE(fs::exists(m_dir / "root/usr/local/share/applications/Kestra/Norra/Uninstall.desktop"));
    Save(AwaitChange(shot, 0ms), "progress-page"); // the scrolling notice a step on

    // The window is centred on the screen: the check box and Finish at their places in it.
    const int left = (1024 - 535) / 2;
    const int top = (768 - 324) / 2;
    const Screenshot unchecked = *TakeXScreenshot(m_server->Name());
    EXPECT_TRUE(m_keys->Click(left + 188, top + 209)); // Run client software immediately
    Save(AwaitChange(unchecked, 0ms), "run-checked");
    EXPECT_TRUE(m_keys->Click(left + 138, top + 254)); // Finish
    const auto started = std::chrono::steady_clock::now() + Patience;
    while (!ManagerRunning() && std::chrono::steady_clock::now() < started)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(ManagerRunning());
    EXPECT_EQ(m_program->AwaitExit(), 0) << ReadWholeFile(m_dir / "stderr.txt");
}

// The folder dialog is modal: a click on the installer's window behind it leaves the dialog
// active, above the window and answering the keys, on the bare server as under a window manager.
TEST_P(InstallerOnXTest, AClickOnTheWindowBehindTheFolderDialogLeavesTheDialogActive)
{
    const Screenshot black = *TakeXScreenshot(m_server->Name());
    StartProgram();
    const Screenshot welcome = AwaitChange(black);
    const Screenshot page = Press("Return", welcome);
    ASSERT_TRUE(m_keys->Key("alt+b"));
    const ShownBox dialog = AwaitBox(page, " (folder dialog)", "Browse for Folder");
    ASSERT_FALSE(HasFailure());
    const Screenshot open = AwaitChange(page);

    // Left of the dialog, on the installer's window; then Down moves the dialog's selection, which
    // shows that the click has been taken in.
    const int left = (1024 - MainWindowWidth) / 2;
    const int top = (768 - 324) / 2;
    ASSERT_LT(left + 40, dialog.place.left);
    ASSERT_TRUE(m_keys->Click(left + 40, top + 150));
    const Screenshot clicked = Press("Down", open);
    Save(clicked, "folder-dialog-after-a-click-behind");
    const int middle = dialog.place.left + dialog.place.width / 2;
    EXPECT_EQ(clicked.At(middle, dialog.place.top + CaptionMiddle), dialog.caption) << "the dialog's caption";
    const int bottom = dialog.place.top + dialog.place.height - 10;
    EXPECT_EQ(clicked.At(middle, bottom), open.At(middle, bottom)) << "the dialog stays above the window";
    ASSERT_TRUE(m_keys->Key("Escape"));
    AwaitNoWindow(dialog.title, " (folder dialog)");
}

// The welcome box, and the question Cancel asks: opened twenty times by the mouse and by the
// keyboard and answered No each way; Yes, each way, ends the installer.
TEST_P(InstallerOnXTest, TheWelcomeAndTheCancelQuestionOpenAndAnswerEveryWay)
{
    const Screenshot black = *TakeXScreenshot(m_server->Name());
    StartProgram();
    ShownBox box = AwaitBox(black, " (welcome)", "Information");
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(m_keys->ClickMessageBoxButton(box.place, 0, 1, BoxBottomFrame));
    AwaitBoxGone(box, " (welcome)");
    ASSERT_FALSE(HasFailure());

    // Cancel beside Next, answered No (Escape).
    OpenAndAnswerEveryWay({{288 + 44, 59 + 111 + 45}, "alt+c", "Norra Installer", 1, 2, "Escape"});
    ASSERT_FALSE(HasFailure());

    enum class Way { Mouse, Keyboard };
    for (const Way answer : {Way::Mouse, Way::Keyboard}) {
        const Screenshot before = *TakeXScreenshot(m_server->Name());
        ASSERT_TRUE(m_keys->Key("alt+c"));
        box = AwaitBox(before, " (yes)");
        ASSERT_FALSE(HasFailure());
        if (answer == Way::Mouse)
            ASSERT_TRUE(m_keys->ClickMessageBoxButton(box.place, 0, 2, BoxBottomFrame)); // Yes
        else
            ASSERT_TRUE(m_keys->Key("Return"));
        EXPECT_EQ(m_program->AwaitExit(), 0) << ReadWholeFile(m_dir / "stderr.txt");
        StartProgram();
        box = AwaitBox(black, " (welcome again)", "Information");
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(m_keys->Key("Return"));
        AwaitBoxGone(box, " (welcome again)");
    }
}

// With no program to open documents (xdg-open is not on the path), Help says so: opened by the
// mouse and by Alt+H, answered each way, twenty times; the installer carries on.
TEST_P(InstallerOnXTest, HelpWithoutAProgramToOpenDocuments)
{
    fs::create_directories(m_dir / "bin");
    InstallWithTheKeys({{"PATH", (m_dir / "bin").string()}});
    ASSERT_TRUE(fs::exists(InstallDir() / "Modem")) << ReadWholeFile(m_dir / "stderr.txt");
    // Help beside Finish; the box has OK alone.
    OpenAndAnswerEveryWay({{271, 254}, "alt+h", "Error", 0, 1, "Return"});
}

// A desktop whose opener finds no program for the guide: Help says so once the opener gives up.
TEST_P(InstallerOnXTest, HelpWhenNoProgramOpensTheGuide)
{
    const fs::path opener = m_dir / "bin" / "xdg-open";
    fs::create_directories(opener.parent_path());
    std::ofstream(opener) << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    fs::permissions(opener, fs::perms::owner_all);
    InstallWithTheKeys({{"PATH", (m_dir / "bin").string() + ":/usr/bin:/bin"}});
    ASSERT_TRUE(fs::exists(InstallDir() / "Modem")) << ReadWholeFile(m_dir / "stderr.txt");
    const Screenshot before = *TakeXScreenshot(m_server->Name());
    ASSERT_TRUE(m_keys->Key("alt+h"));
    const ShownBox box = AwaitBox(before, " (help)", "Error");
    ASSERT_FALSE(HasFailure());
    Save(*TakeXScreenshot(m_server->Name()), "help-no-program-" + DesktopName(GetParam()));
    ASSERT_TRUE(m_keys->Key("Return"));
    AwaitBoxGone(box, " (help)");
    EXPECT_TRUE(m_program->Running()) << ReadWholeFile(m_dir / "stderr.txt");
}

// The uninstaller, run from an installation laid out in the temporary home. Its question opens as
// it starts, so each opening is one run of the program.
class UninstallOnXTest : public InstallerOnXTest {
protected:
    enum class Layout {
        Whole,
        ManualBlocked,  // a folder with a file in it where the manual belongs
        ManagerRunning, // a program started from the folder's manager file runs
    };

    // Every payload file (the uninstaller being the program under test), the shortcuts, and
    // Modem.ini naming the folder. A blocked manual cannot be removed as a file, whoever runs the
    // test (read-only folders do not stop root).
    void LayOut(Layout layout)
    {
        m_manager.reset();
        fs::remove_all(InstallDir());
        for (const TPayloadFile& file : InstallerPayload()) {
            const fs::path path = InstallDir() / file.target;
            fs::create_directories(path.parent_path());
            std::ofstream(path) << file.name;
        }
        const fs::path program = InstallDir() / UninstallProgramFile;
        fs::remove(program);
        std::error_code error;
        fs::create_hard_link(UNINSTALL_PROGRAM, program, error);
        if (error)
            fs::copy_file(UNINSTALL_PROGRAM, program);
        std::ofstream(InstallDir() / ManagerSettingsFile) << "[Install]\nPath=" << InstallDir().string() << "\n";
        if (layout == Layout::ManualBlocked) {
            fs::remove(Manual());
            fs::create_directory(Manual());
            std::ofstream(Manual() / "notes.txt") << "the user's own";
        }
        if (layout == Layout::ManagerRunning) {
            const fs::path manager = InstallDir() / ManagerProgramFile;
            fs::copy_file("/bin/sleep", manager, fs::copy_options::overwrite_existing);
            m_manager = std::make_unique<ChildProgram>(manager.string(), std::vector<std::string>{"600"},
                                                       ChildProgram::Environment{}, m_dir / "manager-stderr.txt");
        }
        WriteShortcuts(InstallDir().string(), ShortcutFolders());
        ASSERT_EQ(Remaining(), InstalledFiles());
    }

    // The shortcut folders as the uninstaller finds them on the private desktop.
    [[nodiscard]] TShortcutFolders ShortcutFolders() const
    {
        ScopedEnvironment environment;
        for (const auto& [name, value] : PrivateDesktopEnvironment(m_server->Name(), m_dir.Path())) {
            if (value.empty())
                environment.Unset(name);
            else
                environment.Set(name, value);
        }
        return DefaultShortcutFolders();
    }

    // The payload files and the shortcuts.
    [[nodiscard]] std::vector<fs::path> InstalledFiles() const
    {
        std::vector<fs::path> files;
        for (const TPayloadFile& file : InstallerPayload())
            files.push_back(InstallDir() / file.target);
        for (const TShortcut& shortcut : InstallShortcuts(InstallDir().string(), ShortcutFolders()))
            files.emplace_back(shortcut.file);
        return files;
    }

    [[nodiscard]] std::vector<fs::path> Remaining() const
    {
        std::vector<fs::path> remaining;
        for (const fs::path& file : InstalledFiles())
            if (fs::exists(file))
                remaining.push_back(file);
        return remaining;
    }

    [[nodiscard]] fs::path Manual() const { return InstallDir() / UserManualFile; }

    // Waits until the screen shows nothing but `empty` again: the last run's windows are gone,
    // the window manager's frames too.
    void AwaitEmptyScreen(const Screenshot& empty, const std::string& when) const
    {
        const auto isEmpty = [&](const Screenshot& shot) { return shot.pixels == empty.pixels; };
        EXPECT_TRUE(isEmpty(AwaitStillScreen(m_server->Name(), isEmpty, 0ms, Patience))) << when;
    }

    std::unique_ptr<ChildProgram> m_manager; // for Layout::ManagerRunning
};

// The question answered Yes and No, by the mouse and by the keys, twenty runs; Yes tells that the
// software has been removed, or lists what could not be, or, while the manager runs, asks to close
// it first and removes nothing; that box is answered each way too. The disk and the exit code show
// what each answer did.
TEST_P(UninstallOnXTest, TheQuestionAndItsResultOpenAndAnswerEveryWay)
{
    enum class Way { Mouse, Keyboard };
    enum class Reply { Yes, No };
    struct Step {
        Layout layout;
        Way ask;
        Reply reply;
        Way tell; // the result's answer, after a Yes
    };
    static constexpr Step steps[] = {
        {Layout::Whole, Way::Mouse, Reply::No, Way::Mouse},
        {Layout::ManualBlocked, Way::Keyboard, Reply::No, Way::Mouse},
        {Layout::Whole, Way::Mouse, Reply::Yes, Way::Mouse},
        {Layout::Whole, Way::Keyboard, Reply::Yes, Way::Keyboard},
        {Layout::ManualBlocked, Way::Keyboard, Reply::Yes, Way::Mouse},
        {Layout::ManualBlocked, Way::Mouse, Reply::Yes, Way::Keyboard},
        {Layout::ManagerRunning, Way::Keyboard, Reply::No, Way::Mouse},
        {Layout::ManagerRunning, Way::Mouse, Reply::Yes, Way::Keyboard},
    };
    const Screenshot empty = *TakeXScreenshot(m_server->Name());
    const std::string program = (InstallDir() / UninstallProgramFile).string();
    OpenEveryWay(std::span<const Step>(steps), [&](const Step& step, const std::string& when) {
        ASSERT_NO_FATAL_FAILURE(LayOut(step.layout));
        StartProgram(program);
        const ShownBox question = AwaitBox(empty, " (question)" + when, "Confirm");
        if (HasFailure())
            return;
        const bool yes = step.reply == Reply::Yes;
        const bool blocked = step.layout == Layout::ManualBlocked;
        const bool running = step.layout == Layout::ManagerRunning;
        if (step.ask == Way::Mouse)
            ASSERT_TRUE(m_keys->ClickMessageBoxButton(question.place, yes ? 0 : 1, 2, BoxBottomFrame));
        else
            ASSERT_TRUE(m_keys->Key(yes ? "Return" : "Escape"));
        if (yes) {
            AwaitNoWindow(question.title, when);
            const ShownBox result = AwaitBox(empty, " (result)" + when, blocked || running ? "Warning" : "Information");
            if (HasFailure())
                return;
            Save(*TakeXScreenshot(m_server->Name()), running   ? "uninstall-manager-running"
                                                     : blocked ? "uninstall-not-all-removed"
                                                               : "uninstall-removed");
            if (step.tell == Way::Mouse)
                ASSERT_TRUE(m_keys->ClickMessageBoxButton(result.place, 0, 1, BoxBottomFrame));
            else
                ASSERT_TRUE(m_keys->Key("Return"));
        }
        EXPECT_EQ(m_program->AwaitExit(), yes && (blocked || running) ? 1 : 0) << when << "\n"
                                                                               << ReadWholeFile(m_dir / "stderr.txt");
        if (!yes || running)
            EXPECT_EQ(Remaining(), InstalledFiles()) << when;
        else if (blocked)
            EXPECT_EQ(Remaining(), std::vector<fs::path>{Manual()}) << when;
        else
            EXPECT_FALSE(fs::exists(InstallDir())) << when;
        EXPECT_EQ(blocked, fs::exists(Manual() / "notes.txt")) << when;
        AwaitEmptyScreen(empty, when);
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, UninstallOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

INSTANTIATE_TEST_SUITE_P(Desktops, InstallerOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

} // namespace
