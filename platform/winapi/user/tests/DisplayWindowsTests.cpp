// What the display learns of the top-level windows it shows.

#include "PaintFixture.h"
#include "platform/winapi/display/x11/X11Display.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

// A screen that only records whether each window is to stay above the others.
class StackingScreen final : public DisplayBackend {
public:
    [[nodiscard]] std::string Name() const override { return "stacking"; }
    void CreateTopLevel(WindowId id, const TopLevelDesc& desc) override { m_topmost[id] = desc.topmost; }
    void SetTopmost(WindowId id, bool topmost) override { m_topmost[id] = topmost; }

    std::map<WindowId, bool> m_topmost;
};

// Windows of this class have no background brush: they erase themselves in the colour kept in
// their user data, as a class library's form erases in its own colour.
constexpr const char* ERASING_CLASS = "ErasesItself";
constexpr LONG_PTR SAYS_ERASED = -1; // answers that it erased, and draws nothing
constexpr LONG_PTR DECLINES = -2;    // answers that it erased nothing

LRESULT ErasingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ERASEBKGND)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    const LONG_PTR colour = GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    if (colour == DECLINES)
        return 0;
    if (colour != SAYS_ERASED) {
        RECT client{};
        (void)GetClientRect(hwnd, &client);
        const HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
        (void)FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        (void)DeleteObject(brush);
    }
    return 1;
}

class DisplayWindowsTest : public PaintTest {
protected:
    void SetUp() override
    {
        PaintTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ErasingProc;
        wc.lpszClassName = ERASING_CLASS;
        (void)RegisterClassA(&wc);
    }

    HWND ErasingWindow(DWORD style, RECT rect)
    {
        const HWND hwnd = CreateWindowExA(0, ERASING_CLASS, "Erases itself", style, rect.left, rect.top,
                                          rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr,
                                          nullptr);
        m_tops.push_back(hwnd);
        return hwnd;
    }
};

// The screen fills a window whose class has no background brush with the colour the window erases
// in at the moment it shows (a form changes colour between showings), and leaves the screen as it
// was for a window that erases nothing there.
TEST_F(DisplayWindowsTest, AWindowThatErasesItselfTellsTheDisplayItsColourEachTimeItShows)
{
    struct Case {
        const char* erasing;
        LONG_PTR colour;
        std::optional<COLORREF> background;
    };
    const Case cases[] = {
        {"a colour", RGB(10, 20, 30), RGB(10, 20, 30)},
        {"another colour", RGB(200, 100, 50), RGB(200, 100, 50)},
        {"black", RGB(0, 0, 0), RGB(0, 0, 0)},
        {"nothing, though it says it erased", SAYS_ERASED, std::nullopt},
        {"nothing", DECLINES, std::nullopt},
    };
    const HWND hwnd = ErasingWindow(WS_OVERLAPPED | WS_CAPTION, {10, 20, 110, 220});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.erasing);
        (void)SetWindowLongPtrA(hwnd, GWLP_USERDATA, test.colour);
        (void)ShowWindow(hwnd, SW_SHOWNA);
        const auto shown = m_display->Window(Id(hwnd));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->background, test.background);
        (void)ShowWindow(hwnd, SW_HIDE);
    }
}

TEST_F(DisplayWindowsTest, TheDisplayKeepsATopmostWindowAbove)
{
    auto& screen = static_cast<StackingScreen&>(InstallDisplay(std::make_unique<StackingScreen>()));
    const HWND created = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 210, 110}, RGB(0, 0, 200), WS_EX_TOPMOST);
    const HWND made = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 250, 150}, RGB(0, 200, 0));
    EXPECT_TRUE(screen.m_topmost[Id(created)]);
    EXPECT_FALSE(screen.m_topmost[Id(made)]);

    (void)SetWindowPos(made, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(screen.m_topmost[Id(made)]);
    (void)SetWindowPos(made, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(screen.m_topmost[Id(made)]);

    for (const HWND top : {created, made})
        (void)DestroyWindow(top);
    m_tops.clear();
    m_display = &SelectHeadlessDisplay();
}

// The same on a private X server, bare or with a window manager, looked at from outside.
class DisplayWindowsOnXTest : public DisplayWindowsTest, public testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): windows are not looked at on X";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "the tools of the " << DesktopName(GetParam()) << " desktop are not installed";
        DisplayWindowsTest::SetUp();
        m_server = std::make_unique<XvfbServer>();
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
        (void)InstallDisplay(OpenX11Display(m_server->Name()));
    }

    void TearDown() override
    {
        DisplayWindowsTest::TearDown();
        m_display = &SelectHeadlessDisplay();
        m_windowManager.reset();
    }

    // Whether the screen comes to show `rgb` at the corners and the middle of the window's client
    // area; with `pump` the program answers the server meanwhile, else it is busy elsewhere.
    ::testing::AssertionResult ClientShows(HWND hwnd, std::uint32_t rgb, bool pump)
    {
        RECT client{};
        (void)GetClientRect(hwnd, &client);
        (void)MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        const POINT points[] = {{client.left, client.top},
                                {client.right - 1, client.bottom - 1},
                                {(client.left + client.right) / 2, (client.top + client.bottom) / 2}};
        const auto shows = [&](const Screenshot& shot) {
            if (pump)
                Pump();
            return std::all_of(std::begin(points), std::end(points),
                               [&](const POINT& p) { return shot.At(p.x, p.y) == rgb; });
        };
        const Screenshot shot =
            AwaitStillScreen(m_server->Name(), shows, std::chrono::milliseconds(0), std::chrono::seconds(20));
        if (shows(shot))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the screen shows";
        for (const POINT& p : points)
            failure << " " << std::hex << shot.At(p.x, p.y) << " at " << std::dec << p.x << "," << p.y;
        return failure << " instead of " << std::hex << rgb;
    }

private:
    TempDir m_dir;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
};

// A window that erases itself (a form) shows over another window while the program is busy
// elsewhere: from the map on the screen shows the window's colour, never what lay beneath it; the
// second time the colour the window has then.
TEST_P(DisplayWindowsOnXTest, AWindowThatErasesItselfShowsItsColourTheMomentItMaps)
{
    const HWND below = Top(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {20, 20, 320, 260}, RGB(0xFF, 0, 0));
    ASSERT_TRUE(ClientShows(below, 0xFF0000, true));
    const HWND form = ErasingWindow(WS_OVERLAPPED | WS_CAPTION, {60, 50, 220, 190});
    for (const COLORREF colour : {RGB(0, 0xFF, 0), RGB(0, 0, 0xFF)}) {
        SCOPED_TRACE(Rgb(colour));
        (void)SetWindowLongPtrA(form, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        (void)ShowWindow(form, SW_SHOW);
        EXPECT_TRUE(ClientShows(form, Rgb(colour), false));
        (void)ShowWindow(form, SW_HIDE);
        ASSERT_TRUE(ClientShows(below, 0xFF0000, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayWindowsOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

} // namespace
