// The manager's pages on X leave nothing behind: after a switch from one page to another, and after
// a dialog over a page closes, the window shows what it shows when painted afresh. A fresh picture
// comes from laying a window of the test's own over the manager and taking it away, so that the
// X server has the manager paint the whole area again.

#include "ManagerOnXFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Xlib comes last: its macros (None, Bool, Status) would clash with the window system's names, and
// its Display type with the window system's Display().
#define Display XDisplay
#include <X11/Xlib.h>
#undef Display

namespace {

using namespace std::chrono_literals;

// Points of the manager's window, from its top-left corner: the skin's frame is 4 pixels wide at
// the left and its caption 26 high; the page buttons take the client area's top 48 pixels, and a
// page the 424 by 306 pixels below them.
struct TWindowPoint {
    int x;
    int y;
};
constexpr TWindowPoint SmsPageButton{130, 45};
constexpr TWindowPoint CallPageButton{4 + 4 + 82 * 2 + 40, 26 + 24};
constexpr TWindowPoint Recipients{4 + 12 + 60, 26 + 48 + 6 + 12};
constexpr TWindowPoint DialButton{4 + 12 + 50, 26 + 48 + 262 + 16};
constexpr TWindowPoint CallHistoryButton{4 + 12 + 50, 26 + 48 + 256 + 16};
constexpr TWindowPoint SettingTab{4 + 174, 26 + 60};
constexpr TWindowPoint CancelAllForwarding{4 + 4 + 8 + 8 + 55, 26 + 74 + 54 + 120 + 12};
// The forwarding group's "Activate" and the number's edit it shows.
constexpr TWindowPoint ForwardingOn{4 + 160, 26 + 167};
constexpr TWindowPoint ForwardingNumber{4 + 250, 26 + 191};
// Nothing of the call waiting group: the pointer rests there, and no control under it looks hot.
constexpr TWindowPoint CallWaitingGap{4 + 4 + 8 + 250, 26 + 74 + 4 + 25};
constexpr TWindowPoint MessageText{4 + 192 + 110, 26 + 48 + 120};
constexpr TWindowPoint ViewBoxesButton{4 + 306 + 53, 26 + 48 + 266 + 15};
constexpr TWindowPoint SentBoxTab{4 + 113, 26 + 48 + 10};
constexpr TWindowPoint SentBoxGrid{4 + 212, 26 + 48 + 150};
constexpr RECT PageArea{4, 26 + 48, 4 + 424, 26 + 48 + 306};

// The find dialog's client area and its Close button there.
constexpr int FindClientWidth = 505;
constexpr int FindClientHeight = 122;
constexpr TWindowPoint FindCloseButton{453, 50};

// Not a colour of the manager's: where the cover lay, it shows until the manager has painted.
constexpr unsigned long CoverColour = 0x13EB37;

// Lays a window over the screen rectangle, waits until the server shows it, and takes it away.
bool CoverAndUncover(const std::string& displayName, const RECT& area)
{
    XDisplay* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = 1;
    attributes.background_pixel = CoverColour;
    const ::Window cover = XCreateWindow(display, DefaultRootWindow(display), area.left, area.top,
                                         static_cast<unsigned>(area.right - area.left),
                                         static_cast<unsigned>(area.bottom - area.top), 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, 0);
    (void)AwaitStillScreen(
        displayName, [&](const Screenshot& shot) { return shot.At(area.left + 1, area.top + 1) == CoverColour; }, 0ms,
        std::chrono::milliseconds(10s));
    XDestroyWindow(display, cover);
    XSync(display, 0);
    XCloseDisplay(display);
    return true;
}

class ScreensOnXTest : public ManagerOnXFixture {
protected:
    // The manager shown and still. It opens in the middle of the screen, where the find dialog
    // opens too, over its page.
    void ShowManager()
    {
        StartManager();
        ASSERT_TRUE(AwaitAnswering([&] { return MainWindow().has_value(); }, "the main window"));
        (void)Still();
        m_window = MainWindow();
        ASSERT_TRUE(m_window);
    }

    [[nodiscard]] std::optional<Xdotool::Place> MainWindow() const
    {
        const auto windows = m_input->ShownWindows("USB MODEM");
        return windows.size() == 1 ? std::optional(windows.front()) : std::nullopt;
    }

    void Click(TWindowPoint point) const
    {
        EXPECT_TRUE(m_input->Click(m_window->left + point.x, m_window->top + point.y));
    }

    // The screen once the page has changed after `action` and then stood still for a moment. A
    // change elsewhere (the signal bars, the status line) says nothing of what `action` did: on a
    // loaded machine it can come and settle before the program has taken the click.
    Screenshot Settled(const std::function<void()>& action) const
    {
        const std::optional<Screenshot> before = TakeXScreenshot(m_server->Name());
        action();
        return AwaitStillScreen(
            m_server->Name(), [&](const Screenshot& shot) { return !before || Differ(*before, shot); }, 300ms,
            Patience);
    }

    // The screen once it has stood still for a moment.
    [[nodiscard]] Screenshot Still() const
    {
        return AwaitStillScreen(
            m_server->Name(), [](const Screenshot&) { return true; }, 300ms, Patience);
    }

    // The page area on the screen.
    [[nodiscard]] RECT Page() const
    {
        RECT page = PageArea;
        (void)OffsetRect(&page, m_window->left, m_window->top);
        return page;
    }

    // The page as the manager shows it, once it has handled all it was told until now, equals the
    // page painted afresh; both pictures are kept as modem-stale-<name>-<desktop>.png and
    // modem-fresh-<name>-<desktop>.png.
    void ExpectPaintedWhole(const std::string& name)
    {
        const RECT page = Page();
        const std::string row = name + "-" + DesktopName(GetParam());
        ASSERT_TRUE(AwaitMainLoopPass("the main loop's pass before " + name));
        const Screenshot shown = Still();
        ASSERT_TRUE(CoverAndUncover(m_server->Name(), page));
        const Screenshot fresh = AwaitStillScreen(
            m_server->Name(), [&](const Screenshot& shot) { return !Shows(shot, page, CoverColour); }, 300ms, Patience);
        Save(shown, "stale-" + row);
        Save(fresh, "fresh-" + row);
        ASSERT_FALSE(Shows(fresh, page, CoverColour)) << "the manager never painted the uncovered page";
        int differing = 0;
        RECT where{page.right, page.bottom, page.left, page.top};
        for (int y = page.top; y < page.bottom; ++y)
            for (int x = page.left; x < page.right; ++x)
                if (shown.At(x, y) != fresh.At(x, y)) {
                    ++differing;
                    where = RECT{std::min<LONG>(where.left, x), std::min<LONG>(where.top, y),
                                 std::max<LONG>(where.right, x + 1), std::max<LONG>(where.bottom, y + 1)};
                }
        EXPECT_EQ(differing, 0) << name << ": pixels differ from a fresh paint within (" << where.left - m_window->left
                                << "," << where.top - m_window->top << ")-(" << where.right - m_window->left << ","
                                << where.bottom - m_window->top << ") of the window; see modem-stale-" << row
                                << ".png and modem-fresh-" << row << ".png";
    }

    // Whether the page shows differently in the two pictures.
    [[nodiscard]] bool Differ(const Screenshot& one, const Screenshot& other) const
    {
        const RECT page = Page();
        for (int y = page.top; y < page.bottom; ++y)
            for (int x = page.left; x < page.right; ++x)
                if (one.At(x, y) != other.At(x, y))
                    return true;
        return false;
    }

    static bool Shows(const Screenshot& shot, const RECT& area, std::uint32_t colour)
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (shot.At(x, y) == colour)
                    return true;
        return false;
    }

    [[nodiscard]] std::optional<Xdotool::Place> FindDialog() const
    {
        const auto windows = m_input->ShownWindows("Find text");
        return windows.size() == 1 ? std::optional(windows.front()) : std::nullopt;
    }

    // Ctrl+F on the grid under the pointer opens the find dialog.
    void OpenFindDialog()
    {
        Click(SentBoxGrid);
        ASSERT_TRUE(m_input->Key("ctrl+f"));
        ASSERT_TRUE(AwaitAnswering([&] { return FindDialog().has_value(); }, "the find dialog"));
        Save(Still(), "find-dialog-" + DesktopName(GetParam()));
    }

    [[nodiscard]] bool HungUp() const { return m_modem->GetTranscript().Text().find("AT$QCCHV") != std::string::npos; }

    std::optional<Xdotool::Place> m_window;
};

TEST_P(ScreensOnXTest, TheSentBoxKeepsNothingOfTheComposePage)
{
    ShowManager();
    (void)Settled([&] { Click(SmsPageButton); });
    Click(MessageText);
    const Screenshot compose = Settled([&] { EXPECT_TRUE(m_input->Type("See you at the station")); });
    Save(compose, "compose-" + DesktopName(GetParam()));
    const Screenshot boxes = Settled([&] { Click(ViewBoxesButton); });
    Save(boxes, "boxes-" + DesktopName(GetParam()));
    ASSERT_TRUE(Differ(compose, boxes)) << "the message boxes did not open";
    const Screenshot sent = Settled([&] { Click(SentBoxTab); });
    ASSERT_TRUE(Differ(boxes, sent)) << "the Sent box did not open";
    ExpectPaintedWhole("sent-box");
}

TEST_P(ScreensOnXTest, AGridKeepsNothingOfItsClosedFindDialog)
{
    ShowManager();
    (void)Settled([&] { Click(SmsPageButton); });
    (void)Settled([&] { Click(ViewBoxesButton); });
    (void)Settled([&] { Click(SentBoxTab); });

    OpenFindDialog();
    ASSERT_TRUE(m_input->Key("Escape"));
    ASSERT_TRUE(AwaitAnswering([&] { return !FindDialog(); }, "the find dialog closed by Escape"));
    ExpectPaintedWhole("find-escaped");

    OpenFindDialog();
    const std::optional<Xdotool::Place> dialog = FindDialog();
    ASSERT_TRUE(dialog);
    const int border = (dialog->width - FindClientWidth) / 2;
    ASSERT_TRUE(m_input->Click(dialog->left + border + FindCloseButton.x,
                               dialog->top + dialog->height - border - FindClientHeight + FindCloseButton.y));
    ASSERT_TRUE(AwaitAnswering([&] { return !FindDialog(); }, "the find dialog closed by its Close button"));
    ExpectPaintedWhole("find-closed");
}

// Recipients fill their column beside the message, which keeps its place and its text.
TEST_P(ScreensOnXTest, TheComposePageKeepsNothingOfItsGrowingRecipients)
{
    ShowManager();
    (void)Settled([&] { Click(SmsPageButton); });
    Click(MessageText);
    ASSERT_TRUE(m_input->Type("See you at the station"));
    for (const char* number : {"5550001", "5550002", "5550003"}) {
        Click(Recipients);
        ASSERT_TRUE(m_input->Type(number));
        (void)Settled([&] { ASSERT_TRUE(m_input->Key("Return")); });
    }
    // The focus on to the first button, where no caret blinks between the two pictures.
    ASSERT_TRUE(m_input->Key("Tab"));
    (void)Settled([&] { ASSERT_TRUE(m_input->Key("Tab")); });
    Save(Still(), "compose-recipients-" + DesktopName(GetParam()));
    ExpectPaintedWhole("compose-recipients");
}

// A dial whose pppd cannot be started leaves its reason in the status report, whole lines that
// scroll sideways.
TEST_P(ScreensOnXTest, TheStatusReportKeepsNothingOfAFailedDial)
{
    m_extraEnvironment.emplace_back("MODEM_PPPD", (m_dir / "no-pppd").string());
    ShowManager();
    ASSERT_TRUE(AwaitMainLoopPass("the modem ready"));
    (void)Settled([&] { Click(DialButton); });
    Save(Still(), "status-report-" + DesktopName(GetParam()));
    ExpectPaintedWhole("status-report");
}

// A call service waits for the modem's answer under the panel library's raised wait panel; with
// Ctrl+Shift+E the engineering panel joins the services, clear of them, and Return sends its MIN.
TEST_P(ScreensOnXTest, TheCallServicesShowTheirWaitAndTheEngineeringPanel)
{
    m_modem->SetDialOutcome(DialOutcome::Answer, 4s);
    ShowManager();
    ASSERT_TRUE(AwaitMainLoopPass("the modem ready"));
    (void)Settled([&] { Click(CallPageButton); });
    (void)Settled([&] { Click(CallHistoryButton); });
    const Screenshot services = Settled([&] { Click(SettingTab); });
    const Screenshot waiting = Settled([&] { Click(CancelAllForwarding); });
    Save(waiting, "service-wait-" + DesktopName(GetParam()));
    EXPECT_TRUE(Differ(services, waiting)) << "no wait shown";
    // The modem's answer ends the wait, and the manager hangs the feature code's call up.
    ASSERT_TRUE(AwaitAnswering([&] { return HungUp(); }, "the end of the wait"));
    // The forwarding number's edit, shown by "Activate", takes digits only.
    const Screenshot numberShown = Settled([&] { Click(ForwardingOn); });
    Click(ForwardingNumber);
    const Screenshot typed = Settled([&] { ASSERT_TRUE(m_input->Type("555-0100")); });
    Save(typed, "call-forwarding-" + DesktopName(GetParam()));
    EXPECT_TRUE(Differ(numberShown, typed)) << "no number shown";
    Click(CallWaitingGap);
    (void)Settled([&] { ASSERT_TRUE(m_input->Key("ctrl+shift+e")); });
    // Return in the MIN field presses OK, the panel's default button, and the modem's answer shows
    // in the status bar.
    ASSERT_TRUE(m_input->Type("12"));
    ASSERT_TRUE(m_input->Key("Return"));
    ASSERT_TRUE(AwaitAnswering([&] { return m_modem->GetTranscript().Text().find("AT+WMIN=12") != std::string::npos; },
                               "the new MIN"));
    // The focus from the MIN field on to OK, where no caret blinks between the two pictures.
    (void)Settled([&] { ASSERT_TRUE(m_input->Key("Tab")); });
    Save(Still(), "engineering-" + DesktopName(GetParam()));
    ExpectPaintedWhole("engineering");
}

INSTANTIATE_ON_EVERY_DESKTOP(ScreensOnXTest);

} // namespace
