#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/data/SkinElements.h"
#include "platform/classlib/core/Streams.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xdotool.h"
#include "tests/support/Xvfb.h"
#include "tools/windemo/DemoIcon.h"
#include "tools/windemo/DemoLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

// Xlib comes last: its macros (None, Bool, Status) would clash with the window system's names, and
// its Display type with the window system's Display().
#define Display XDisplay
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Display

namespace {

using namespace std::chrono_literals;

// Generous: the demo starts slowly under the sanitizers on a loaded machine.
constexpr auto PATIENCE = 60s;

std::uint32_t Rgb(COLORREF color) { return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color); }

// Where the demo's window parts lie on the screen.
struct DemoGeometry {
    int frame = GetSystemMetrics(SM_CYFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    POINT clientOrigin{windemo::WINDOW_RECT.left + frame, windemo::WINDOW_RECT.top + frame + caption};

    [[nodiscard]] POINT Client(int x, int y) const { return {clientOrigin.x + x, clientOrigin.y + y}; }
    [[nodiscard]] POINT ChildCentre() const
    {
        const RECT& c = windemo::CHILD_RECT;
        return Client((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    }
};

// Another program's window beside the demo: a plain X client of the test's own, which records the
// presses it is given.
class OtherProgramWindow {
public:
    OtherProgramWindow(const std::string& displayName, const RECT& rect) : m_display(XOpenDisplay(displayName.c_str()))
    {
        if (!m_display)
            throw std::runtime_error("cannot open " + displayName);
        const int screen = DefaultScreen(m_display);
        // Left alone by a window manager, so that it stands where the test put it.
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(m_display, screen);
        m_window = XCreateWindow(m_display, RootWindow(m_display, screen), rect.left, rect.top,
                                 static_cast<unsigned>(rect.right - rect.left),
                                 static_cast<unsigned>(rect.bottom - rect.top), 0, CopyFromParent, InputOutput, nullptr,
                                 CWOverrideRedirect | CWBackPixel, &attributes);
        XSelectInput(m_display, m_window, ButtonPressMask);
        XMapWindow(m_display, m_window);
        XFlush(m_display);
    }
    ~OtherProgramWindow() { XCloseDisplay(m_display); }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // Its middle on the screen, once the server shows it.
    [[nodiscard]] std::optional<POINT> ShownCentre()
    {
        XWindowAttributes attributes{};
        const auto viewable = [&] {
            return XGetWindowAttributes(m_display, m_window, &attributes) && attributes.map_state == IsViewable;
        };
        if (!Await(viewable))
            return std::nullopt;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), attributes.width / 2,
                              attributes.height / 2, &x, &y, &child);
        return POINT{x, y};
    }

    [[nodiscard]] bool Pressed()
    {
        XEvent event;
        return Await([&] { return XCheckWindowEvent(m_display, m_window, ButtonPressMask, &event); });
    }

private:
    // Whether `happened` came true in time.
    static bool Await(const std::function<bool()>& happened)
    {
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (!happened()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    XDisplay* m_display;
    Window m_window = 0;
};

class WinDemoTest : public ::testing::Test {
protected:
    TempDir m_dir;
};

// The demo on a private X server, looked at from outside, on the bare server and under a window
// manager.
class WinDemoOnXTest : public WinDemoTest, public testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the demo is not looked at on X";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        m_server = std::make_unique<XvfbServer>();
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
    }

    void TearDown() override
    {
        m_demo.reset();
        m_windowManager.reset();
    }

    // Starts the demo with `args` and returns the first screenshot that `shows` accepts (the last
    // one taken when none does in time).
    Screenshot AwaitScreen(const std::vector<std::string>& args, const std::function<bool(const Screenshot&)>& shows)
    {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--quit-after", "600000"});
        m_demo = std::make_unique<ChildProgram>(
            WINDEMO_PROGRAM, all, ChildProgram::Environment{{"DISPLAY", m_server->Name()}, {"MODEM_DISPLAY", ""}},
            m_dir / "stderr.txt");
        Screenshot shot;
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (m_demo->Running() && std::chrono::steady_clock::now() < deadline) {
            if (auto taken = TakeXScreenshot(m_server->Name())) {
                shot = std::move(*taken);
                if (shows(shot))
                    break;
            }
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
        return shot;
    }

    [[nodiscard]] bool ClientShown(const Screenshot& shot) const
    {
        const POINT client = m_at.Client(10, 10);
        return shot.At(client.x, client.y) == m_face &&
               shot.At(m_at.ChildCentre().x, m_at.ChildCentre().y) == Rgb(windemo::CHILD_COLOR);
    }

    // The menu's items are text on the menu colour: dark pixels where the client area is plain.
    [[nodiscard]] bool MenuShown(const Screenshot& shot) const
    {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const POINT p = m_at.Client(windemo::MENU_POINT.x + x, windemo::MENU_POINT.y + y);
                if (shot.At(p.x, p.y) == 0x000000)
                    return true;
            }
        return false;
    }

    [[nodiscard]] std::uint32_t CaptionStart(const Screenshot& shot) const
    {
        return shot.At(windemo::WINDOW_RECT.left + m_at.frame,
                       windemo::WINDOW_RECT.top + m_at.frame + m_at.caption / 2);
    }

    // The box stands over the main window's client area with the active caption; the main
    // window's caption turns inactive.
    [[nodiscard]] bool BoxShown(const Screenshot& shot) const
    {
        if (CaptionStart(shot) != Rgb(GetSysColor(COLOR_INACTIVECAPTION)))
            return false;
        const RECT& window = windemo::WINDOW_RECT;
        for (int y = m_at.clientOrigin.y; y < window.bottom; ++y)
            for (int x = m_at.clientOrigin.x; x < window.right; ++x)
                if (shot.At(x, y) == m_activeCaption)
                    return true;
        return false;
    }

    DemoGeometry m_at;
    std::uint32_t m_face = Rgb(GetSysColor(COLOR_BTNFACE));
    std::uint32_t m_activeCaption = Rgb(GetSysColor(COLOR_ACTIVECAPTION));
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ChildProgram> m_demo;
};

TEST_P(WinDemoOnXTest, ShowsCaptionClientAndChild)
{
    const Screenshot shot = AwaitScreen({}, [&](const Screenshot& s) { return ClientShown(s); });
    ASSERT_TRUE(ClientShown(shot));

    // The caption band starts just inside the frame, in the active caption colour (the gradient's
    // left end); the frame around it and the desktop beside the window are something else.
    const RECT& window = windemo::WINDOW_RECT;
    const int captionY = window.top + m_at.frame + m_at.caption / 2;
    EXPECT_EQ(CaptionStart(shot), m_activeCaption);
    EXPECT_EQ(shot.At(window.left + m_at.frame, window.top + m_at.frame), m_activeCaption);
    EXPECT_NE(shot.At(window.left + 1, captionY), m_activeCaption);
    EXPECT_NE(shot.At(window.left + m_at.frame, window.top + 1), m_activeCaption);
    EXPECT_NE(shot.At(window.left - 5, captionY), m_activeCaption);
    // The client area starts right below the caption and ends at the frame.
    EXPECT_NE(shot.At(window.left + m_at.frame, m_at.clientOrigin.y - 2), m_face);
    EXPECT_EQ(shot.At(window.left + m_at.frame, m_at.clientOrigin.y), m_face);
    EXPECT_NE(shot.At(m_at.clientOrigin.x, window.bottom + 5), m_face);
}

TEST_P(WinDemoOnXTest, PopupMenuOpensWhereAsked)
{
    const auto menuShown = [&](const Screenshot& s) { return MenuShown(s) && ClientShown(s); };
    const Screenshot shot = AwaitScreen({"--menu"}, menuShown);
    ASSERT_TRUE(
        WritePngFile(std::filesystem::path(MODEM_TEST_PICTURES) / ("windemo-menu-" + DesktopName(GetParam()) + ".png"),
                     shot.width, shot.height, shot.pixels.data(), static_cast<std::ptrdiff_t>(shot.width) * 4));
    EXPECT_TRUE(menuShown(shot));
}

// A click on the desktop, outside the program, closes the open menu, as on Windows.
TEST_P(WinDemoOnXTest, PopupMenuClosesOnAClickOutsideTheProgram)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const auto menuShown = [&](const Screenshot& s) { return MenuShown(s) && ClientShown(s); };
    ASSERT_TRUE(menuShown(AwaitScreen({"--menu"}, menuShown)));
    (void)AwaitStillScreen(m_server->Name(), menuShown, 200ms, PATIENCE);

    const RECT& window = windemo::WINDOW_RECT;
    ASSERT_TRUE(xdotool->Click(window.right + 20, window.bottom + 20)) << ReadWholeFile(m_dir / "xdotool.txt");
    const auto closed = [&](const Screenshot& s) { return !MenuShown(s) && ClientShown(s); };
    const Screenshot shot = AwaitStillScreen(m_server->Name(), closed, 200ms, PATIENCE);
    ASSERT_TRUE(WritePngFile(std::filesystem::path(MODEM_TEST_PICTURES) /
                                 ("windemo-menu-outside-" + DesktopName(GetParam()) + ".png"),
                             shot.width, shot.height, shot.pixels.data(), static_cast<std::ptrdiff_t>(shot.width) * 4));
    EXPECT_TRUE(closed(shot));
    EXPECT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
}

// A click on another program's window closes the open menu and still reaches that window, as on
// Windows: the menu watches the pointer without holding it.
TEST_P(WinDemoOnXTest, AClickOnAnotherProgramClosesTheMenuAndReachesIt)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const RECT& window = windemo::WINDOW_RECT;
    OtherProgramWindow other(m_server->Name(),
                             RECT{window.right + 30, window.bottom + 20, window.right + 180, window.bottom + 120});
    const auto centre = other.ShownCentre();
    ASSERT_TRUE(centre);
    const auto menuShown = [&](const Screenshot& s) { return MenuShown(s) && ClientShown(s); };
    ASSERT_TRUE(menuShown(AwaitScreen({"--menu"}, menuShown)));
    (void)AwaitStillScreen(m_server->Name(), menuShown, 200ms, PATIENCE);

    ASSERT_TRUE(xdotool->Click(centre->x, centre->y)) << ReadWholeFile(m_dir / "xdotool.txt");
    EXPECT_TRUE(other.Pressed());
    const auto closed = [&](const Screenshot& s) { return !MenuShown(s) && ClientShown(s); };
    const Screenshot shot = AwaitStillScreen(m_server->Name(), closed, 200ms, PATIENCE);
    ASSERT_TRUE(WritePngFile(std::filesystem::path(MODEM_TEST_PICTURES) /
                                 ("windemo-menu-other-program-" + DesktopName(GetParam()) + ".png"),
                             shot.width, shot.height, shot.pixels.data(), static_cast<std::ptrdiff_t>(shot.width) * 4));
    EXPECT_TRUE(closed(shot));
    EXPECT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
}

TEST_P(WinDemoOnXTest, MessageBoxTakesTheActiveCaption)
{
    const auto boxShown = [&](const Screenshot& s) { return BoxShown(s); };
    EXPECT_TRUE(BoxShown(AwaitScreen({"--message-box"}, boxShown)));
}

// The box is modal: the main window's caption buttons, clicked as a user would, neither close
// nor maximise it, and it stays painted; once the box is answered the main window is active again.
TEST_P(WinDemoOnXTest, TheOwnerOfTheMessageBoxIgnoresItsCaptionButtons)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the caption buttons are not clicked";
    const auto boxShown = [&](const Screenshot& s) { return BoxShown(s); };
    ASSERT_TRUE(BoxShown(AwaitScreen({"--message-box"}, boxShown)));
    const Screenshot opened = AwaitStillScreen(m_server->Name(), boxShown, 200ms, PATIENCE);

    const RECT& window = windemo::WINDOW_RECT;
    const int buttonY = window.top + m_at.frame + 8;
    const int closeX = window.right - m_at.frame - 2 - 8;
    ASSERT_TRUE(xdotool->Click(closeX, buttonY)) << ReadWholeFile(m_dir / "xdotool.txt");
    ASSERT_TRUE(xdotool->Click(closeX - 16 - 2, buttonY)) << ReadWholeFile(m_dir / "xdotool.txt");
    // Tab moves the box's focus to its other button. The demo reads its input in order, so once
    // the screen shows that, the clicks before it have done whatever they do.
    ASSERT_TRUE(xdotool->Key("Tab")) << ReadWholeFile(m_dir / "xdotool.txt");
    const Screenshot shot = AwaitStillScreen(
        m_server->Name(), [&](const Screenshot& s) { return s.pixels != opened.pixels; }, 0ms, PATIENCE);
    ASSERT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
    EXPECT_NE(shot.pixels, opened.pixels) << "the box never took the Tab";
    EXPECT_TRUE(BoxShown(shot));
    // The client area's corners, beside the box, in the face colour.
    for (const POINT corner : {m_at.Client(10, 10), m_at.Client(380, 10), m_at.Client(10, 250), m_at.Client(380, 250)})
        EXPECT_EQ(shot.At(corner.x, corner.y), m_face) << corner.x << "," << corner.y;
    EXPECT_NE(shot.At(window.right + 20, window.bottom + 20), m_face); // not maximised

    ASSERT_TRUE(xdotool->Key("Return")) << ReadWholeFile(m_dir / "xdotool.txt");
    const auto ownerActive = [&](const Screenshot& s) { return CaptionStart(s) == m_activeCaption && ClientShown(s); };
    Screenshot after;
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!ownerActive(after) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        if (auto taken = TakeXScreenshot(m_server->Name()))
            after = std::move(*taken);
    }
    EXPECT_TRUE(ownerActive(after));
    EXPECT_TRUE(m_demo->Running());
}

// The minimise button: with a window manager the window goes to the manager's icon, as ever; on the
// bare server, where nothing would bring it back, it stays on the screen as a small caption bar at
// the bottom left, and a click on that bar brings it back where it was, at its size.
TEST_P(WinDemoOnXTest, AMinimisedWindowCanBeBroughtBack)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const auto clientShown = [&](const Screenshot& s) { return ClientShown(s); };
    const Screenshot opened = AwaitScreen({}, clientShown);
    ASSERT_TRUE(ClientShown(opened));
    const RECT& window = windemo::WINDOW_RECT;
    const int minimiseX = window.right - m_at.frame - 2 - 16 - 2 - 16 - 8;
    ASSERT_TRUE(xdotool->Click(minimiseX, window.top + m_at.frame + 8)) << ReadWholeFile(m_dir / "xdotool.txt");

    const bool bare = GetParam() == Desktop::Bare;
    const int barHeight = GetSystemMetrics(SM_CYMINIMIZED);
    const int barTop = opened.height - barHeight;
    const auto barShown = [&](const Screenshot& s) {
        return s.At(3, barTop + 3) == Rgb(GetSysColor(COLOR_INACTIVECAPTION)) &&
               s.At(100, barTop + 3) != opened.At(100, barTop + 3);
    };
    const auto minimised = [&](const Screenshot& s) { return !ClientShown(s) && barShown(s) == bare; };
    const Screenshot shot = AwaitStillScreen(m_server->Name(), minimised, 200ms, PATIENCE);
    ASSERT_TRUE(minimised(shot)) << ReadWholeFile(m_dir / "stderr.txt");
    ASSERT_TRUE(WritePngFile(std::filesystem::path(MODEM_TEST_PICTURES) /
                                 ("windemo-minimised-" + DesktopName(GetParam()) + ".png"),
                             shot.width, shot.height, shot.pixels.data(), static_cast<std::ptrdiff_t>(shot.width) * 4));

    if (bare)
        ASSERT_TRUE(xdotool->Click(60, barTop + barHeight / 2)) << ReadWholeFile(m_dir / "xdotool.txt");
    else
        ASSERT_TRUE(xdotool->ActivateWindow(windemo::CAPTION)) << ReadWholeFile(m_dir / "xdotool.txt");
    const auto restored = [&](const Screenshot& s) { return ClientShown(s) && !barShown(s); };
    const Screenshot back = AwaitStillScreen(m_server->Name(), restored, 200ms, PATIENCE);
    EXPECT_TRUE(restored(back));
    EXPECT_EQ(CaptionStart(back), m_activeCaption);
    // At its size: the frame ends where it did.
    EXPECT_EQ(back.At(window.right - 1, window.bottom - 1), opened.At(window.right - 1, window.bottom - 1));
    EXPECT_EQ(back.At(window.right + 2, window.bottom + 2), opened.At(window.right + 2, window.bottom + 2));
}

// Where the --mdi frame's parts lie on the screen, plain or under the program's skin: the MDI
// client's area, how far in a document's client starts, and the caption buttons of a document
// (close, maximise) and of a maximised document on the menu bar (minimise, restore, close).
struct MdiLook {
    RECT client{};
    int documentLeft = 0;
    std::function<POINT(const RECT& document, int action)> captionButton;
    std::function<POINT(int action)> barButton;

    [[nodiscard]] int Width() const { return client.right - client.left; }
    [[nodiscard]] int Height() const { return client.bottom - client.top; }
    [[nodiscard]] POINT At(int x, int y) const { return {client.left + x, client.top + y}; }
};

constexpr int CloseAction = 0;
constexpr int MaximiseAction = 1;
constexpr int MdiRestoreAction = 8;
constexpr int MdiCloseAction = 9;

// The classic frame: caption buttons 16 pixels wide, 2 apart, inside the frame.
MdiLook PlainLook()
{
    const int frame = GetSystemMetrics(SM_CYFRAME), edge = GetSystemMetrics(SM_CXEDGE);
    const RECT& window = windemo::MDI_WINDOW_RECT;
    const RECT bar{window.left + frame, window.top + frame + GetSystemMetrics(SM_CYCAPTION), window.right - frame,
                   window.top + frame + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU)};
    MdiLook look;
    look.client = RECT{bar.left + edge, bar.bottom + edge, bar.right - edge, window.bottom - frame - edge};
    look.documentLeft = frame;
    look.captionButton = [look, frame](const RECT& document, int action) {
        const int fromClose = action == CloseAction ? 0 : 1;
        return look.At(document.right - frame - 2 - 8 - fromClose * (16 + 2), document.top + frame + 8);
    };
    look.barButton = [bar](int action) {
        const int width = GetSystemMetrics(SM_CXMENUSIZE);
        return POINT{bar.right - width / 2 - (MdiCloseAction - action) * width, (bar.top + bar.bottom) / 2};
    };
    return look;
}

// The skinned frame keeps the plain client size inside the skin's borders and a menu bar.
MdiLook SkinnedLook(TSkinData& skin)
{
    TSkinElements& e = skin.Elements();
    const auto thickness = [](const TDataSkinBorder& border, bool vertical) {
        const int frames = std::max(border.Frame, 1);
        return vertical ? border.Image.Height() / frames : border.Image.Width() / frames;
    };
    const int left = thickness(e.Left(), false), right = thickness(e.Right(), false);
    const int top = thickness(e.Top(), true);
    const int menu = GetSystemMetrics(SM_CYMENU), edge = GetSystemMetrics(SM_CXEDGE);
    const MdiLook plain = PlainLook();
    const RECT& window = windemo::MDI_WINDOW_RECT;
    const int width = plain.Width() + 2 * edge + left + right;
    MdiLook look;
    look.client = RECT{window.left + left + edge, window.top + top + menu + edge,
                       window.left + left + edge + plain.Width(), window.top + top + menu + edge + plain.Height()};
    look.documentLeft = left;
    const auto button = [&e](int action, int visibility) -> const TDataSkinSysButton& {
        for (const auto& b : e.SysButtons())
            if (b->Action == action && (visibility < 0 || b->Visibility == visibility))
                return *b;
        throw std::runtime_error("the skin has no such button");
    };
    const auto centre = [](const TDataSkinSysButton& b, POINT at) {
        return POINT{at.x + b.Image.Width() / std::max(b.Frame, 1) / 2, at.y + b.Image.Height() / 2};
    };
    const TDataSkinSysButton* close = &button(CloseAction, -1);
    const TDataSkinSysButton* maximise = &button(MaximiseAction, 2);
    look.captionButton = [look, close, maximise, centre](const RECT& document, int action) {
        const TDataSkinSysButton& b = action == CloseAction ? *close : *maximise;
        const POINT at = centre(b, POINT{document.right - document.left - b.XCoord, b.YCoord});
        return look.At(document.left + at.x, document.top + at.y);
    };
    const TDataSkinObject* barElement = e.Element("MenuBar");
    const int margin = barElement ? barElement->LeftWidth : 0;
    std::map<int, POINT> onBar;
    for (int action : {7, MdiRestoreAction, MdiCloseAction}) {
        const TDataSkinSysButton& b = button(action, 100);
        onBar[action] = centre(b, POINT{window.left + width - b.XCoord - right - margin,
                                        window.top + top + (menu - b.Image.Height()) / 2});
    }
    look.barButton = [onBar](int action) { return onBar.at(action); };
    return look;
}

std::uint32_t DocumentColor(int index) { return Rgb(windemo::DOCUMENT_COLORS[index]); }

// The colour of the demo's icon's outline (its left edge), drawn at the size captions show it.
std::uint32_t IconOutline()
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    const GdiObject bitmap(CreateBitmap(size, size, 1, 32, nullptr));
    {
        const MemoryDC dc(nullptr, bitmap.Get());
        (void)DrawIconEx(dc.Handle(), 0, 0, windemo::DemoIcon(), size, size, 0, nullptr, DI_NORMAL);
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
    (void)GetBitmapBits(bitmap.Get(), static_cast<LONG>(pixels.size() * sizeof(std::uint32_t)), pixels.data());
    return pixels[static_cast<std::size_t>(size / 2 * size + 1)] & 0xFFFFFFu;
}

// How many pixels of `area` (screen coordinates) have the icon's outline colour: a 16-pixel icon
// has some forty.
int IconInk(const Screenshot& shot, const RECT& area)
{
    const std::uint32_t outline = IconOutline();
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ink += shot.At(x, y) == outline;
    return ink;
}

struct MdiRow {
    Desktop desktop;
    bool skinned;
};

// The MDI frame, plain and skinned, driven as a user would: the Window menu from the keyboard, the
// documents' caption buttons and the maximised document's buttons on the menu bar with the mouse.
class WinDemoMdiOnXTest : public WinDemoTest, public testing::WithParamInterface<MdiRow> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        if (!DesktopAvailable(GetParam().desktop))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        m_server = std::make_unique<XvfbServer>();
        m_windowManager = StartDesktop(GetParam().desktop, m_server->Name(), m_dir.Path());
        m_xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
        if (!m_xdotool)
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        if (GetParam().skinned) {
            // The skin's pictures are read as the demo reads them, on a screen of the test's own.
            (void)SelectHeadlessDisplay();
            m_skin = std::make_unique<TSkinData>(nullptr);
            TFileStream file(SkinFile(), fmOpenRead);
            ASSERT_TRUE(m_skin->LoadSkinFromStream(file));
            m_look = SkinnedLook(*m_skin);
        } else {
            m_look = PlainLook();
        }
    }

    void TearDown() override
    {
        m_demo.reset();
        m_windowManager.reset();
        FreeSkinManager();
        m_skin.reset();
    }

    static std::string SkinFile() { return std::string(MODEM_SOURCE_DIR) + "/assets/skin/modem.skn"; }

    void Start()
    {
        std::vector<std::string> args{"--mdi", "--quit-after", "600000"};
        if (GetParam().skinned)
            args.insert(args.end(), {"--skin", SkinFile()});
        m_demo = std::make_unique<ChildProgram>(
            WINDEMO_PROGRAM, args, ChildProgram::Environment{{"DISPLAY", m_server->Name()}, {"MODEM_DISPLAY", ""}},
            m_dir / "stderr.txt");
    }
    Screenshot Await(const std::function<bool(const Screenshot&)>& shows)
    {
        return AwaitStillScreen(m_server->Name(), shows, 300ms, PATIENCE);
    }
    [[nodiscard]] std::uint32_t ColourAt(const Screenshot& shot, int x, int y) const
    {
        const POINT p = m_look.At(x, y);
        return shot.At(p.x, p.y);
    }
    // Three columns side by side.
    [[nodiscard]] bool Tiled(const Screenshot& shot, std::vector<int> leftToRight) const
    {
        for (int column = 0; column < 3; ++column)
            if (ColourAt(shot, m_look.Width() * (2 * column + 1) / 6, m_look.Height() / 2) !=
                DocumentColor(leftToRight[column]))
                return false;
        return true;
    }
    void Save(const Screenshot& shot, const std::string& step) const
    {
        const std::string look = GetParam().skinned ? "skinned-" : "";
        ASSERT_TRUE(WritePngFile(std::filesystem::path(MODEM_TEST_PICTURES) /
                                     ("windemo-mdi-" + look + step + "-" + DesktopName(GetParam().desktop) + ".png"),
                                 shot.width, shot.height, shot.pixels.data(),
                                 static_cast<std::ptrdiff_t>(shot.width) * 4));
    }
    void Press(const std::string& keys) const
    {
        ASSERT_TRUE(m_xdotool->Key(keys)) << ReadWholeFile(m_dir / "xdotool.txt");
    }
    void Click(POINT at) const { ASSERT_TRUE(m_xdotool->Click(at.x, at.y)) << ReadWholeFile(m_dir / "xdotool.txt"); }
    [[nodiscard]] int CascadeStep() const { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1; }

    MdiLook m_look;
    std::unique_ptr<TSkinData> m_skin;
    std::optional<Xdotool> m_xdotool;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ChildProgram> m_demo;
};

TEST_P(WinDemoMdiOnXTest, DocumentsAreMaximisedRestoredTiledCascadedCycledAndClosed)
{
    Start();
    const auto opened = [&](const Screenshot& s) {
        return ColourAt(s, m_look.Width() / 2, m_look.Height() / 2) == DocumentColor(2);
    };
    const Screenshot first = Await(opened);
    ASSERT_TRUE(opened(first)) << ReadWholeFile(m_dir / "stderr.txt");
    Save(first, "opened");

    // Window > Tile: the newest document on the left, the oldest on the right.
    Press("alt+w");
    Press("t");
    const auto tiled = [&](const Screenshot& s) { return Tiled(s, {2, 1, 0}); };
    const Screenshot tiles = Await(tiled);
    ASSERT_TRUE(tiled(tiles)) << ReadWholeFile(m_dir / "stderr.txt");
    Save(tiles, "tiled");

    // The left document's maximise button: it fills the client, its buttons come onto the bar.
    Click(m_look.captionButton(RECT{0, 0, m_look.Width() / 3, m_look.Height()}, MaximiseAction));
    const POINT barClose = m_look.barButton(MdiCloseAction);
    const auto maximised = [&](const Screenshot& s) {
        return ColourAt(s, 5, 5) == DocumentColor(2) &&
               ColourAt(s, m_look.Width() - 5, m_look.Height() - 5) == DocumentColor(2) &&
               s.At(barClose.x, barClose.y) != tiles.At(barClose.x, barClose.y);
    };
    const Screenshot full = Await(maximised);
    ASSERT_TRUE(maximised(full));
    Save(full, "maximised");
    EXPECT_TRUE(m_xdotool->WindowShown(std::string(windemo::MDI_CAPTION) + " - [Document 3]"))
        << "the frame's caption names the maximised document";

    // The restore button on the bar puts the tiles back, and the bar as it was.
    Click(m_look.barButton(MdiRestoreAction));
    const auto restored = [&](const Screenshot& s) {
        return tiled(s) && s.At(barClose.x, barClose.y) == tiles.At(barClose.x, barClose.y);
    };
    ASSERT_TRUE(restored(Await(restored)));
    EXPECT_TRUE(m_xdotool->WindowShown(windemo::MDI_CAPTION));

    // Window > Cascade: the oldest at the top left, the active one furthest in and on top.
    Press("alt+w");
    Press("c");
    const int step = CascadeStep();
    const int inside = m_look.documentLeft + 3;
    const auto cascaded = [&](const Screenshot& s) {
        return ColourAt(s, inside, 3 * step) == DocumentColor(0) &&
               ColourAt(s, step + inside, 3 * step) == DocumentColor(1) &&
               ColourAt(s, 2 * step + 40, 2 * step + 60) == DocumentColor(2);
    };
    const Screenshot cascade = Await(cascaded);
    ASSERT_TRUE(cascaded(cascade));
    Save(cascade, "cascaded");
    // The frame's caption and each of the three documents' captions show the demo's icon.
    const RECT& frame = windemo::MDI_WINDOW_RECT;
    const RECT frameCaption{frame.left, frame.top, frame.left + 48, m_look.client.top - GetSystemMetrics(SM_CYMENU)};
    const auto iconsShown = [&](const Screenshot& s) {
        return cascaded(s) && IconInk(s, frameCaption) >= 30 && IconInk(s, m_look.client) >= 3 * 30;
    };
    EXPECT_TRUE(iconsShown(Await(iconsShown)));

    // Window > Next: the second document comes up over the third.
    Press("alt+w");
    Press("n");
    const auto onTop = [&](int document) {
        return [&, document](const Screenshot& s) {
            return ColourAt(s, 2 * step + 40, 2 * step + 60) == DocumentColor(document);
        };
    };
    ASSERT_TRUE(onTop(1)(Await(onTop(1))));

    // The keyboard: Ctrl+Shift+F6 brings the bottom document (the third) up, Ctrl+F6 sends it
    // back down and the second comes up again.
    Press("ctrl+shift+F6");
    ASSERT_TRUE(onTop(2)(Await(onTop(2))));
    Press("ctrl+F6");
    ASSERT_TRUE(onTop(1)(Await(onTop(1))));

    // Its close button: the next in z-order, the first document (the third went to the bottom),
    // comes up over the place.
    RECT area{0, 0, m_look.Width(), m_look.Height()};
    const int steps = std::max(1, static_cast<int>(area.bottom) / (3 * step));
    const RECT second{step, step, step + area.right - 1 - step * steps, step + area.bottom - 1 - step * steps};
    Click(m_look.captionButton(second, CloseAction));
    const auto closed = [&](const Screenshot& s) {
        return ColourAt(s, 2 * step + 40, 2 * step + 60) == DocumentColor(0) &&
               ColourAt(s, step + inside, 3 * step) == DocumentColor(0);
    };
    const Screenshot last = Await(closed);
    EXPECT_TRUE(closed(last));
    Save(last, "closed");

    // Past nine documents the Window menu ends in "More Windows...", which lists them all, with a
    // scroll bar once they outnumber its rows.
    for (int i = 0; i < 9; ++i) {
        Press("alt+f");
        Press("n");
    }
    Press("alt+w");
    Press("m");
    // The dialog is centred on the frame, its list (white) under its middle.
    const auto listed = [&](const Screenshot& s) {
        return s.At((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2) == 0xFFFFFFu &&
               m_xdotool->WindowShown("Select Window");
    };
    const Screenshot list = Await(listed);
    ASSERT_TRUE(listed(list)) << ReadWholeFile(m_dir / "stderr.txt");
    Save(list, "more-windows");
    Press("Escape");
    const auto gone = [&](const Screenshot&) { return !m_xdotool->WindowShown("Select Window"); };
    const Screenshot many = Await(gone);
    EXPECT_TRUE(gone(many));

    // Eleven documents cascaded: one staircase of windows of one size, started again at the client's
    // top-left corner, the active one on top; the top of the client's middle stays a caption, with
    // no gap between stacks standing side by side.
    Press("alt+w");
    Press("c");
    const auto captionAt = [&](const Screenshot& s) { return ColourAt(s, m_look.Width() / 2 - 2, 2); };
    const auto oneStaircase = [&](const Screenshot& s) { return captionAt(s) == captionAt(many); };
    const Screenshot stacks = Await(oneStaircase);
    EXPECT_TRUE(oneStaircase(stacks));
    Save(stacks, "cascaded-many");
    // The window menu names the active eleventh document in its ninth place, checked.
    Press("alt+w");
    const auto menuAgain = [&](const Screenshot& s) { return s.pixels != stacks.pixels; };
    Save(Await(menuAgain), "window-menu-many");
    Press("Escape");
    EXPECT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
}

class WinDemoMdiBarKeysOnXTest : public WinDemoMdiOnXTest {};

// With a maximised document the keyboard comes onto the frame's bar at the document's icon, from
// F10 and on Escape from the document's menu, and the icon shows highlighted; Ctrl+F6 there leaves
// the bar and brings the next document up.
TEST_P(WinDemoMdiBarKeysOnXTest, TheKeyboardOnTheBarHighlightsTheDocumentsIconAndCtrlF6LeavesIt)
{
    Start();
    const auto opened = [&](const Screenshot& s) {
        return ColourAt(s, m_look.Width() / 2, m_look.Height() / 2) == DocumentColor(2);
    };
    ASSERT_TRUE(opened(Await(opened))) << ReadWholeFile(m_dir / "stderr.txt");
    Press("alt+w");
    Press("t");
    const auto tiled = [&](const Screenshot& s) { return Tiled(s, {2, 1, 0}); };
    ASSERT_TRUE(tiled(Await(tiled)));
    Click(m_look.captionButton(RECT{0, 0, m_look.Width() / 3, m_look.Height()}, MaximiseAction));
    const auto filledBy = [&](int document) {
        return [&, document](const Screenshot& s) {
            return ColourAt(s, 5, 5) == DocumentColor(document) &&
                   ColourAt(s, m_look.Width() - 5, m_look.Height() - 5) == DocumentColor(document);
        };
    };
    ASSERT_TRUE(filledBy(2)(Await(filledBy(2))));

    // The icon's item starts at the bar's left edge, under the caption.
    const int frame = GetSystemMetrics(SM_CYFRAME);
    const RECT& window = windemo::MDI_WINDOW_RECT;
    const POINT iconCorner{window.left + frame + 1, window.top + frame + GetSystemMetrics(SM_CYCAPTION) + 1};
    const std::uint32_t highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    const auto iconHighlighted = [&](const Screenshot& s) { return s.At(iconCorner.x, iconCorner.y) == highlight; };
    const auto iconPlain = [&](const Screenshot& s) { return !iconHighlighted(s); };
    Press("F10");
    const Screenshot onBar = Await(iconHighlighted);
    Save(onBar, "f10-on-the-bar");
    EXPECT_TRUE(iconHighlighted(onBar));
    Press("Escape");
    EXPECT_TRUE(iconPlain(Await(iconPlain)));

    Press("F10");
    Press("Down"); // the document's menu opens from its icon
    const auto menuOpen = [&](const Screenshot& s) { return s.pixels != onBar.pixels && iconHighlighted(s); };
    ASSERT_TRUE(menuOpen(Await(menuOpen)));
    Press("Escape");
    const auto backOnBar = [&](const Screenshot& s) {
        return iconHighlighted(s) && ColourAt(s, m_look.Width() / 2, 20) == DocumentColor(2);
    };
    const Screenshot back = Await(backOnBar);
    Save(back, "escape-back-on-the-bar");
    EXPECT_TRUE(backOnBar(back));

    Press("ctrl+F6");
    const auto next = [&](const Screenshot& s) { return filledBy(1)(s) && iconPlain(s); };
    const Screenshot after = Await(next);
    Save(after, "ctrl-f6-from-the-bar");
    EXPECT_TRUE(next(after));
    EXPECT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(Plain, WinDemoMdiBarKeysOnXTest,
                         testing::Values(MdiRow{Desktop::Bare, false}, MdiRow{Desktop::Managed, false}),
                         [](const testing::TestParamInfo<MdiRow>& row) { return DesktopName(row.param.desktop); });

INSTANTIATE_TEST_SUITE_P(Looks, WinDemoMdiOnXTest,
                         testing::Values(MdiRow{Desktop::Bare, false}, MdiRow{Desktop::Managed, false},
                                         MdiRow{Desktop::Bare, true}, MdiRow{Desktop::Managed, true}),
                         [](const testing::TestParamInfo<MdiRow>& row) {
                             return (row.param.skinned ? "Skinned" : "Plain") + DesktopName(row.param.desktop);
                         });

INSTANTIATE_TEST_SUITE_P(Desktops, WinDemoOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

TEST_F(WinDemoTest, HeadlessRunSavesTheScreenWithThePopupMenu)
{
    const auto png = m_dir / "screen.png";
    ChildProgram demo(WINDEMO_PROGRAM, {"--menu", "--screenshot", png.string()}, {{"MODEM_DISPLAY", "headless"}},
                      m_dir / "stderr.txt");
    ASSERT_EQ(demo.AwaitExit(), 0) << ReadWholeFile(m_dir / "stderr.txt");
    EXPECT_EQ(ReadWholeFile(png).substr(0, 8), "\x89PNG\r\n\x1A\n");
}

TEST_F(WinDemoTest, NoReachableDisplayIsAClearError)
{
    EXPECT_TRUE(EndsClearlyWithoutDisplay(WINDEMO_PROGRAM, "windemo", m_dir.Path()));
}

TEST_F(WinDemoTest, UnknownOptionsAreRefused)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-such-option"}, std::vector<std::string>{"--quit-after", "soon"}}) {
        ChildProgram demo(WINDEMO_PROGRAM, args, {{"MODEM_DISPLAY", "headless"}}, m_dir / "stderr.txt");
        EXPECT_EQ(demo.AwaitExit(), 2);
        EXPECT_NE(ReadWholeFile(m_dir / "stderr.txt").find("usage"), std::string::npos);
    }
}

} // namespace
