// The manager's skinned main window handled from outside, as a window manager handles it (or the
// server itself, on the bare desktop): moved, minimised and restored (under a window manager),
// and closed from its own frame. It must go on answering clicks where the screen shows it.

#include "ManagerOnXFixture.h"

#include "platform/winapi/user/WinUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Xlib comes last: its macros (None, Bool, Status) would clash with the window system's names, and
// its Display type with the window system's Display().
#define Display XDisplay
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Display

namespace {

// The marks by which the manager's window asks to be looked at: the urgency hint it sets itself,
// and the demands-attention state a window manager gives it on request.
struct TAttention {
    bool urgent = false;
    bool demanding = false;
};

bool Titled(XDisplay* display, ::Window window, const std::string& title)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool titled = XGetWindowProperty(display, window, name, 0, 64, False, AnyPropertyType, &type, &format, &count,
                                           &after, &data) == Success &&
                        data && std::string(reinterpret_cast<char*>(data), count) == title;
    if (data)
        XFree(data);
    return titled;
}

bool StateHolds(XDisplay* display, ::Window window, Atom wanted)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool holds = false;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data)
        for (unsigned long i = 0; i < count; ++i)
            holds = holds || reinterpret_cast<Atom*>(data)[i] == wanted;
    if (data)
        XFree(data);
    return holds;
}

// The first window under `parent` with the title.
std::optional<::Window> TitledBelow(XDisplay* display, ::Window parent, const std::string& title)
{
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return std::nullopt;
    std::optional<::Window> found;
    for (unsigned i = 0; i < count && !found; ++i)
        found = Titled(display, children[i], title) ? std::optional(children[i])
                                                    : TitledBelow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

std::optional<TAttention> AttentionOf(const std::string& displayName, const std::string& title)
{
    XDisplay* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return std::nullopt;
    std::optional<TAttention> attention;
    if (const std::optional<::Window> window = TitledBelow(display, DefaultRootWindow(display), title)) {
        attention = TAttention{};
        if (XWMHints* hints = XGetWMHints(display, *window)) {
            attention->urgent = (hints->flags & XUrgencyHint) != 0;
            XFree(hints);
        }
        attention->demanding =
            StateHolds(display, *window, XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
    }
    XCloseDisplay(display);
    return attention;
}

// Asks the window manager to iconify the window with the title, as its own controls (a key, the
// task bar) do.
bool IconifyFromOutside(const std::string& displayName, const std::string& title)
{
    XDisplay* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    const std::optional<::Window> window = TitledBelow(display, DefaultRootWindow(display), title);
    const bool asked = window && XIconifyWindow(display, *window, DefaultScreen(display)) != 0;
    XCloseDisplay(display);
    return asked;
}

// Points of the window, from its top-left corner: the skin's caption buttons, and the page
// buttons below the caption.
struct TWindowPoint {
    int x;
    int y;
};
constexpr TWindowPoint MinimiseButton{369, 12};
constexpr TWindowPoint MinimisedBarCaption{60, 12}; // a click on a minimised window's bar restores it
constexpr TWindowPoint CloseButton{415, 12};
constexpr TWindowPoint PhonebookPageButton{4 + 4 + 82 * 3 + 40, 26 + 24};

class ManagerWindowOnXTest : public ManagerOnXFixture {
protected:
    [[nodiscard]] std::optional<Xdotool::Place> MainWindow() const
    {
        const auto windows = m_input->ShownWindows("USB MODEM");
        return windows.size() == 1 ? std::optional(windows.front()) : std::nullopt;
    }

    [[nodiscard]] bool Painted(const Xdotool::Place& window) const
    {
        return m_input->ScreenPixel(window.left + window.width / 2, window.top + m_frame.titleHeight / 3) ==
               m_frame.titleColour;
    }

    // Waits for the main window, painted, once the modem answers the signal poll; `window` is where
    // it shows.
    [[nodiscard]] testing::AssertionResult AwaitWorkingWindow(std::optional<Xdotool::Place>& window)
    {
        return AwaitAnswering(
            [&] {
                return m_modem->GetTranscript().Text().find("AT+CSQ") != std::string::npos && (window = MainWindow()) &&
                       Painted(*window);
            },
            "the main window");
    }

    [[nodiscard]] bool ClickAt(const Xdotool::Place& window, TWindowPoint point) const
    {
        return m_input->Click(window.left + point.x, window.top + point.y);
    }

    TSkinFrame m_frame = ReadSkinFrame();
};

TEST_P(ManagerWindowOnXTest, MovedMinimisedRestoredAndClosedFromOutside)
{
    StartManager();
    ASSERT_TRUE(AwaitAnswering(
        [&] { return m_modem->GetTranscript().Text().find("AT+CSQ") != std::string::npos && MainWindow(); },
        "the main window"));

    ASSERT_TRUE(m_input->MoveWindow("USB MODEM", 120, 90));
    std::optional<Xdotool::Place> window;
    ASSERT_TRUE(AwaitAnswering(
        [&] { return (window = MainWindow()) && window->left == 120 && window->top == 90 && Painted(*window); },
        "the window moved and painted"));
    // The window system knows where it is: a click on the phonebook's page button there opens it.
    const Screenshot before = *TakeXScreenshot(m_server->Name());
    ASSERT_TRUE(ClickAt(*window, PhonebookPageButton));
    const Screenshot after = AwaitStillScreen(
        m_server->Name(), [&](const Screenshot& shot) { return shot.pixels != before.pixels; },
        std::chrono::milliseconds(250), Patience);
    EXPECT_NE(after.pixels, before.pixels) << "the click where the window is now was not taken";

    // Minimised by its own button, it leaves its place. The window manager keeps its icon and brings
    // it back; on the bare desktop it stays on the screen as a small caption bar at the bottom left,
    // and a click on the bar brings it back.
    const Xdotool::Place normal = *window;
    ASSERT_TRUE(ClickAt(*window, MinimiseButton));
    ASSERT_TRUE(AwaitAnswering([&] { return !Painted(normal); }, "the window minimised"));
    if (GetParam() == Desktop::Managed) {
        ASSERT_TRUE(m_input->ActivateWindow("USB MODEM"));
    } else {
        // The skin draws the bar (its caption covers the screen's black there); a click on it restores it.
        ASSERT_TRUE(AwaitAnswering(
            [&] {
                return (window = MainWindow()) && window->width == 160 && window->top == 768 - 24 &&
                       m_input->ScreenPixel(window->left + 3, window->top + 3) != 0x000000u;
            },
            "the minimised window's bar"));
        EXPECT_EQ(window->left, 0);
        SaveScreen("minimised");
        ASSERT_TRUE(m_input->Click(window->left + MinimisedBarCaption.x, window->top + MinimisedBarCaption.y));
    }
    ASSERT_TRUE(
        AwaitAnswering([&] { return (window = MainWindow()) && window->width == normal.width && Painted(*window); },
                       "the window restored"));
    EXPECT_EQ(window->left, 120);
    EXPECT_EQ(window->top, 90);
    EXPECT_EQ(window->height, normal.height);

    // Closed from its own frame, the program ends well.
    ASSERT_TRUE(ClickAt(*window, CloseButton));
    EXPECT_EQ(m_manager->AwaitExit(), 0) << Errors();
}

// The pixels of a minimised window's bar on a screenshot.
std::vector<std::uint32_t> BarPixels(const Screenshot& shot, const Xdotool::Place& bar)
{
    std::vector<std::uint32_t> pixels;
    for (int y = bar.top; y < bar.top + bar.height; ++y)
        for (int x = bar.left; x < bar.left + bar.width; ++x)
            pixels.push_back(shot.At(x, y));
    return pixels;
}

// A call that rings while the window is minimised marks it as urgent; a window manager shows the
// mark (and takes it away once the user brings the window back). The bare desktop has nobody to
// show it: there the minimised bar itself blinks, drawn active and inactive in turn.
TEST_P(ManagerWindowOnXTest, ACallWhileMinimisedAsksForAttention)
{
    StartManager();
    std::optional<Xdotool::Place> window;
    ASSERT_TRUE(AwaitWorkingWindow(window));
    const Xdotool::Place normal = *window;
    ASSERT_TRUE(ClickAt(normal, MinimiseButton));
    ASSERT_TRUE(AwaitAnswering([&] { return !Painted(normal); }, "the window minimised"));
    EXPECT_FALSE(AttentionOf(m_server->Name(), "USB MODEM").value_or(TAttention{}).urgent) << "before the call";

    m_modem->Ring("5550001");
    std::optional<TAttention> attention;
    ASSERT_TRUE(AwaitAnswering(
        [&] {
            attention = AttentionOf(m_server->Name(), "USB MODEM");
            return attention && attention->urgent && (GetParam() != Desktop::Managed || attention->demanding);
        },
        "the window marked as urgent"));
    SaveScreen("ringing-minimised");
    if (GetParam() == Desktop::Managed) {
        ASSERT_TRUE(m_input->ActivateWindow("USB MODEM"));
        EXPECT_TRUE(AwaitAnswering(
            [&] {
                attention = AttentionOf(m_server->Name(), "USB MODEM");
                return attention && !attention->urgent && !attention->demanding;
            },
            "the mark taken away by the window brought back"));
        return;
    }
    ASSERT_TRUE(window = MainWindow());
    // The bar's looks in the order seen: one, the other, the first again.
    std::vector<Screenshot> looks;
    ASSERT_TRUE(AwaitAnswering(
        [&] {
            const std::optional<Screenshot> shot = TakeXScreenshot(m_server->Name());
            if (shot && (looks.empty() || BarPixels(looks.back(), *window) != BarPixels(*shot, *window)))
                looks.push_back(*shot);
            return looks.size() >= 3;
        },
        "the minimised bar blinking"));
    EXPECT_EQ(BarPixels(looks[0], *window), BarPixels(looks[2], *window)) << "two looks in turn";
    Save(looks[0], "ringing-minimised-bar-one");
    Save(looks[1], "ringing-minimised-bar-other");
}

// Iconified by the window manager rather than by its own button, the window asks for attention
// the same way when a call rings.
TEST_P(ManagerWindowOnXTest, ACallWhileIconifiedByTheWindowManagerAsksForAttention)
{
    if (GetParam() != Desktop::Managed)
        GTEST_SKIP() << "only a window manager iconifies a window from outside";
    StartManager();
    std::optional<Xdotool::Place> window;
    ASSERT_TRUE(AwaitWorkingWindow(window));
    const Xdotool::Place normal = *window;
    ASSERT_TRUE(IconifyFromOutside(m_server->Name(), "USB MODEM"));
    ASSERT_TRUE(AwaitAnswering([&] { return !Painted(normal); }, "the window iconified"));

    m_modem->Ring("5550001");
    std::optional<TAttention> attention;
    EXPECT_TRUE(AwaitAnswering(
        [&] {
            attention = AttentionOf(m_server->Name(), "USB MODEM");
            return attention && attention->urgent && attention->demanding;
        },
        "the window marked as urgent"))
        << "urgent " << (attention && attention->urgent) << ", demanding " << (attention && attention->demanding);
}

INSTANTIATE_ON_EVERY_DESKTOP(ManagerWindowOnXTest);

} // namespace
