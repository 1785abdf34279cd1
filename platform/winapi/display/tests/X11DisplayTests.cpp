// GoogleTest first: Xlib's macros (Bool, Status) would spoil its declarations.
#include <gtest/gtest.h>

#include "platform/winapi/display/x11/X11Display.h"
#include "platform/winapi/display/x11/XlibPrivate.h"
#include "platform/winapi/gdi/Surface.h"
#include "platform/winapi/kernel/Clock.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/Xvfb.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using Kind = DisplayEvent::Kind;
using Clock = std::chrono::steady_clock;

// Generous: the server runs on a loaded machine; nothing here measures speed.
constexpr auto PATIENCE = std::chrono::seconds(20);

constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0x000000;

// Reads a backend's events until one satisfies `wanted`; every event read is kept in `seen`.
bool ReadUntil(DisplayBackend& backend, const std::function<bool(const DisplayEvent&)>& wanted,
               std::vector<DisplayEvent>& seen)
{
    const auto deadline = Clock::now() + PATIENCE;
    while (Clock::now() < deadline) {
        DisplayEvent event;
        while (backend.NextEvent(event)) {
            seen.push_back(event);
            if (wanted(event))
                return true;
        }
        pollfd entry{backend.EventDescriptor(), POLLIN, 0};
        poll(&entry, 1, 200);
    }
    return false;
}

bool ReadUntilEvent(DisplayBackend& backend, Kind kind, WindowId id)
{
    std::vector<DisplayEvent> seen;
    return ReadUntil(
        backend, [&](const DisplayEvent& e) { return e.kind == kind && e.window == id; }, seen);
}

class X11DisplayTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (XvfbServer::Installed())
            s_server = std::make_unique<XvfbServer>();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override
    {
        if (!s_server)
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the X11 backend is not tested";
        Connect(s_server->Name());
    }

    void Connect(const std::string& display)
    {
        m_backend = OpenX11Display(display);
        m_observer = XOpenDisplay(display.c_str());
        ASSERT_NE(m_observer, nullptr);
    }

    void TearDown() override
    {
        m_backend.reset();
        if (m_observer)
            XCloseDisplay(m_observer);
    }

    // Reads the backend's events until one satisfies `wanted`; every event read is kept.
    bool PumpUntil(const std::function<bool(const DisplayEvent&)>& wanted)
    {
        return ReadUntil(*m_backend, wanted, m_seen);
    }

    bool PumpUntilEvent(Kind kind, WindowId id)
    {
        return PumpUntil([&](const DisplayEvent& e) { return e.kind == kind && e.window == id; });
    }

    // Creates a shown top-level window and waits until the server shows it.
    void CreateShown(WindowId id, RECT rect, TopLevelKind kind = TopLevelKind::Normal)
    {
        m_backend->CreateTopLevel(id, TopLevelDesc{rect, kind, "Caf\xC3\xA9", 0});
        m_backend->ShowTopLevel(id, true);
        ASSERT_TRUE(PumpUntilEvent(Kind::Exposed, id)) << "window " << id << " never exposed";
    }

    std::uint32_t ScreenPixel(int x, int y)
    {
        XImage* image = XGetImage(m_observer, DefaultRootWindow(m_observer), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xDEADBEEF;
        const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return pixel;
    }

    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };

    // The screen is another client's view: wait until the server has drawn what was sent.
    ::testing::AssertionResult ScreenShows(std::initializer_list<Probe> probes)
    {
        std::string mismatch;
        const auto deadline = Clock::now() + PATIENCE;
        do {
            mismatch.clear();
            for (const Probe& p : probes) {
                const std::uint32_t actual = ScreenPixel(p.x, p.y);
                if (actual != p.rgb)
                    mismatch += " at " + std::to_string(p.x) + "," + std::to_string(p.y) + ": " +
                                std::to_string(actual) + " instead of " + std::to_string(p.rgb);
            }
            if (mismatch.empty())
                return ::testing::AssertionSuccess();
            DisplayEvent ignored;
            while (m_backend->NextEvent(ignored))
                m_seen.push_back(ignored);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (Clock::now() < deadline);
        return ::testing::AssertionFailure() << "screen differs" << mismatch;
    }

    Window Native(WindowId id) const { return m_backend->NativeWindow(id); }

    static std::unique_ptr<XvfbServer> s_server;
    std::unique_ptr<X11DisplayBackend> m_backend;
    XDisplay* m_observer = nullptr;
    std::vector<DisplayEvent> m_seen;
};

std::unique_ptr<XvfbServer> X11DisplayTest::s_server;

void FillRect(Surface& surface, RECT r, std::uint32_t pixel)
{
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(surface.Row(y) + r.left, surface.Row(y) + r.right, pixel);
}

TEST_F(X11DisplayTest, PresentedPixelsAppearWhereTheWindowIsAndOnlyTheDirtyAreaIsSent)
{
    CreateShown(1, RECT{40, 30, 160, 110});
    Surface surface(120, 80);
    FillRect(surface, RECT{0, 0, 60, 80}, 0xFF000000 | RED);
    FillRect(surface, RECT{60, 0, 120, 80}, 0xFF000000 | BLUE);
    m_backend->Present(1, surface, {RECT{0, 0, 120, 80}});
    EXPECT_TRUE(ScreenShows({{40, 30, RED},
                             {99, 109, RED},
                             {100, 30, BLUE},
                             {159, 109, BLUE},
                             {39, 30, BLACK},
                             {160, 30, BLACK},
                             {40, 110, BLACK}}));

    surface.Fill(0xFF000000 | GREEN);
    m_backend->Present(1, surface, {RECT{10, 10, 20, 20}});
    EXPECT_TRUE(ScreenShows({{50, 40, GREEN}, {59, 49, GREEN}, {60, 50, RED}, {49, 40, RED}, {130, 60, BLUE}}));

    m_backend->MoveTopLevel(1, RECT{200, 100, 320, 180});
    m_backend->Present(1, surface, {RECT{0, 0, 120, 80}});
    EXPECT_TRUE(ScreenShows({{200, 100, GREEN}, {319, 179, GREEN}, {40, 30, BLACK}}));
}

// The same, on a server of the test's own, bare or with a window manager.
class X11DesktopTest : public X11DisplayTest, public testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the X11 backend is not tested";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "the tools of the " << DesktopName(GetParam()) << " desktop are not installed";
        m_server = std::make_unique<XvfbServer>();
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
        Connect(m_server->Name());
    }

    void CreateColoured(WindowId id, RECT rect, TopLevelKind kind, std::uint32_t rgb)
    {
        m_backend->CreateTopLevel(id, TopLevelDesc{rect, kind, "Coloured", 0});
        m_backend->SetBackground(id, RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb)));
    }

    void PresentFilled(WindowId id, RECT rect, std::uint32_t rgb)
    {
        Surface surface(rect.right - rect.left, rect.bottom - rect.top);
        surface.Fill(0xFF000000 | rgb);
        m_backend->Present(id, surface, {RECT{0, 0, surface.Width(), surface.Height()}});
    }

private:
    TempDir m_dir;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
};

// A window the program is slow to paint shows its background colour the moment it maps: never
// what lay beneath it.
TEST_P(X11DesktopTest, AWindowShowsItsBackgroundColourBeforeItsPixelsArrive)
{
    const RECT below{20, 20, 260, 200};
    CreateShown(1, below);
    PresentFilled(1, below, RED);
    ASSERT_TRUE(ScreenShows({{100, 100, RED}}));
    WindowId id = 2;
    for (const TopLevelKind kind : {TopLevelKind::Normal, TopLevelKind::Popup}) {
        SCOPED_TRACE(kind == TopLevelKind::Normal ? "normal window" : "pop-up");
        CreateColoured(id, RECT{60, 50, 160, 130}, kind, GREEN);
        m_backend->ShowTopLevel(id, true);
        EXPECT_TRUE(ScreenShows({{61, 51, GREEN}, {158, 128, GREEN}, {40, 40, RED}}));
        m_backend->ShowTopLevel(id, false);
        ASSERT_TRUE(PumpUntilEvent(Kind::Exposed, 1)) << "the window below was never uncovered";
        PresentFilled(1, below, RED); // as the program answers the exposure
        ASSERT_TRUE(ScreenShows({{100, 100, RED}}));
        ++id;
    }
}

// A window grows before the program paints the strip it grew by: the strip shows the window's
// background colour, and what the window showed stays where it was.
TEST_P(X11DesktopTest, AGrownWindowShowsItsBackgroundColourInTheStripItGrewBy)
{
    CreateColoured(1, RECT{40, 40, 140, 120}, TopLevelKind::Normal, GREEN);
    m_backend->ShowTopLevel(1, true);
    ASSERT_TRUE(PumpUntilEvent(Kind::Exposed, 1));
    PresentFilled(1, RECT{40, 40, 140, 120}, BLUE);
    ASSERT_TRUE(ScreenShows({{41, 41, BLUE}, {138, 118, BLUE}}));
    m_backend->MoveTopLevel(1, RECT{40, 40, 220, 180});
    EXPECT_TRUE(ScreenShows({{41, 41, BLUE}, {138, 118, BLUE}, {180, 60, GREEN}, {60, 160, GREEN}, {218, 178, GREEN}}));
}

INSTANTIATE_TEST_SUITE_P(Desktops, X11DesktopTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

// Another program's window closes over ours while we ask the server something: the exposure
// arrives with the reply, so only the backend can tell that it waits.
TEST_F(X11DisplayTest, AnExposureReadWithAReplyIsReportedThoughTheDescriptorStaysQuiet)
{
    CreateShown(1, RECT{40, 30, 160, 110});
    DisplayEvent event;
    while (m_backend->NextEvent(event)) {
    }
    const Window cover = XCreateSimpleWindow(m_observer, DefaultRootWindow(m_observer), 20, 20, 200, 120, 0, 0, 0);
    XSetWindowAttributes placeExactly{};
    placeExactly.override_redirect = True;
    XChangeWindowAttributes(m_observer, cover, CWOverrideRedirect, &placeExactly);
    XMapRaised(m_observer, cover);
    XSync(m_observer, False);
    XDestroyWindow(m_observer, cover);
    XSync(m_observer, False);

    (void)m_backend->PointerPosition();
    pollfd entry{m_backend->EventDescriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&entry, 1, 0), 0);
    EXPECT_TRUE(m_backend->EventsAlreadyRead());
    EXPECT_TRUE(PumpUntilEvent(Kind::Exposed, 1));
}

TEST_F(X11DisplayTest, AShapedWindowLeavesTheBackgroundVisibleOutsideItsRegion)
{
    CreateShown(1, RECT{100, 100, 200, 200});
    m_backend->SetShape(1, std::vector<RECT>{RECT{0, 0, 50, 50}, RECT{50, 50, 100, 100}});
    Surface surface(100, 100);
    surface.Fill(0xFF000000 | WHITE);
    m_backend->Present(1, surface, {RECT{0, 0, 100, 100}});
    EXPECT_TRUE(ScreenShows({{110, 110, WHITE}, {190, 190, WHITE}, {160, 110, BLACK}, {110, 160, BLACK}}));

    m_backend->SetShape(1, std::nullopt);
    m_backend->Present(1, surface, {RECT{0, 0, 100, 100}});
    EXPECT_TRUE(ScreenShows({{160, 110, WHITE}, {110, 160, WHITE}}));
}

TEST_F(X11DisplayTest, APopupMapsWithoutTakingTheFocus)
{
    CreateShown(1, RECT{10, 10, 200, 200});
    m_backend->Activate(1);
    ASSERT_TRUE(PumpUntilEvent(Kind::FocusGained, 1));

    CreateShown(2, RECT{50, 50, 150, 150}, TopLevelKind::Popup);
    m_backend->Activate(2);
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_observer, Native(2), &attributes);
    EXPECT_TRUE(attributes.override_redirect);
    XWindowAttributes normal{};
    XGetWindowAttributes(m_observer, Native(1), &normal);
    EXPECT_FALSE(normal.override_redirect);

    XSync(m_observer, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_observer, &focus, &revert);
    EXPECT_EQ(focus, Native(1));
    for (const DisplayEvent& e : m_seen)
        EXPECT_FALSE(e.kind == Kind::FocusLost || (e.kind == Kind::FocusGained && e.window == 2));
}

// Without a window manager nobody passes on the focus that a program's window had when the program
// ended: the program whose window is now the highest takes it, and only that one (the program
// below must not take it back).
TEST_F(X11DisplayTest, WithoutAWindowManagerTheHighestWindowTakesTheFocusAnEndedProgramLeft)
{
    auto below = OpenX11Display(s_server->Name());
    below->CreateTopLevel(1, TopLevelDesc{RECT{10, 10, 200, 200}, TopLevelKind::Normal, "Below", 0});
    below->ShowTopLevel(1, true);
    ASSERT_TRUE(ReadUntilEvent(*below, Kind::Exposed, 1));
    CreateShown(3, RECT{50, 50, 250, 250});
    auto ending = OpenX11Display(s_server->Name());
    ending->CreateTopLevel(2, TopLevelDesc{RECT{100, 100, 300, 300}, TopLevelKind::Normal, "Ending", 0});
    ending->ShowTopLevel(2, true);
    ending->Activate(2);
    ASSERT_TRUE(ReadUntilEvent(*ending, Kind::FocusGained, 2));

    ending->DestroyTopLevel(2);
    (void)ending->PointerPosition(); // a round trip: the server has let the focus fall to the root
    ending.reset();
    ASSERT_TRUE(PumpUntilEvent(Kind::FocusGained, 3));

    // The program below has read the fall, and anything it asked for since has been done.
    (void)below->PointerPosition();
    DisplayEvent ignored;
    while (below->NextEvent(ignored)) {
    }
    (void)below->PointerPosition();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_observer, &focus, &revert);
    EXPECT_EQ(focus, Native(3));
}

// The focus moves the program asks for come back as events after it has moved on: a window it
// gave the focus away from and back to must not hear that it lost it (its keys would be dropped
// until the next report). A move made by someone else is still news.
TEST_F(X11DisplayTest, OnlyAFocusChangeTheProgramDidNotAskForIsReported)
{
    CreateShown(1, RECT{10, 10, 110, 110});
    CreateShown(2, RECT{150, 10, 250, 110});
    CreateShown(3, RECT{300, 10, 400, 110});
    m_backend->Activate(1);
    ASSERT_TRUE(PumpUntilEvent(Kind::FocusGained, 1));
    m_seen.clear();

    m_backend->Activate(2);
    m_backend->Activate(1);
    XSetInputFocus(m_observer, Native(3), RevertToParent, CurrentTime);
    XFlush(m_observer);
    ASSERT_TRUE(PumpUntilEvent(Kind::FocusGained, 3));
    const auto reported = [&](Kind kind, WindowId id) {
        return std::count_if(m_seen.begin(), m_seen.end(),
                             [&](const DisplayEvent& e) { return e.kind == kind && e.window == id; });
    };
    EXPECT_EQ(reported(Kind::FocusLost, 1), 1) << "only the other program's move takes the focus from 1";
    EXPECT_EQ(reported(Kind::FocusGained, 2), 0);
}

TEST_F(X11DisplayTest, KeysArriveWithTheirVirtualKeyAndText)
{
    CreateShown(1, RECT{10, 10, 100, 100});
    struct Case {
        KeySym keysym;
        unsigned state;
        unsigned virtualKey;
        std::string text;
        unsigned modifiers;
    } cases[] = {
        {XK_a, 0, 'A', "a", 0},
        {XK_a, ShiftMask, 'A', "A", ModShift},
        {XK_c, ControlMask, 'C', "\x03", ModControl},
        {XK_1, 0, '1', "1", 0},
        {XK_comma, 0, VK_OEM_COMMA, ",", 0},
        {XK_Return, 0, VK_RETURN, "\r", 0},
        {XK_BackSpace, 0, VK_BACK, "\b", 0},
        {XK_Delete, 0, VK_DELETE, "", 0},
        {XK_F5, 0, VK_F5, "", 0},
        {XK_Left, 0, VK_LEFT, "", 0},
    };
    for (const Case& c : cases) {
        for (int type : {KeyPress, KeyRelease}) {
            XEvent xevent{};
            XKeyEvent& key = xevent.xkey;
            key.type = type;
            key.display = m_observer;
            key.window = Native(1);
            key.root = DefaultRootWindow(m_observer);
            key.time = CurrentTime;
            key.x = key.y = 5;
            key.x_root = key.y_root = 15;
            key.same_screen = True;
            key.keycode = XKeysymToKeycode(m_observer, c.keysym);
            key.state = c.state;
            XSendEvent(m_observer, Native(1), True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &xevent);
        }
        XFlush(m_observer);
        m_seen.clear();
        ASSERT_TRUE(PumpUntil([](const DisplayEvent& e) { return e.kind == Kind::Key && !e.down; }))
            << "keysym " << c.keysym;
        std::vector<DisplayEvent> keys;
        for (const DisplayEvent& e : m_seen)
            if (e.kind == Kind::Key)
                keys.push_back(e);
        ASSERT_EQ(keys.size(), 2u) << "keysym " << c.keysym;
        EXPECT_TRUE(keys[0].down);
        EXPECT_FALSE(keys[0].repeat);
        EXPECT_EQ(keys[0].window, 1u);
        EXPECT_EQ(keys[0].virtualKey, c.virtualKey) << "keysym " << c.keysym;
        EXPECT_EQ(keys[0].text, c.text) << "keysym " << c.keysym;
        EXPECT_EQ(keys[0].modifiers, c.modifiers) << "keysym " << c.keysym;
        EXPECT_EQ(keys[1].virtualKey, c.virtualKey);
        EXPECT_EQ(keys[1].text, "");
    }
}

TEST_F(X11DisplayTest, TheWindowManagersCloseRequestAndTheTitleAreWhatTheWindowSystemGave)
{
    CreateShown(1, RECT{10, 10, 100, 100});
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = Native(1);
    message.xclient.message_type = XInternAtom(m_observer, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(m_observer, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_observer, Native(1), False, NoEventMask, &message);
    XFlush(m_observer);
    EXPECT_TRUE(PumpUntilEvent(Kind::CloseRequest, 1));

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_observer, Native(1), XInternAtom(m_observer, "_NET_WM_NAME", False), 0, 64, False,
                       AnyPropertyType, &type, &format, &count, &remaining, &data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), "Caf\xC3\xA9");
    XFree(data);
}

TEST_F(X11DisplayTest, ButtonsAndTheWheelArriveWithTheirPosition)
{
    CreateShown(1, RECT{30, 40, 130, 140});
    const auto send = [&](int type, unsigned button, unsigned state) {
        XEvent xevent{};
        XButtonEvent& press = xevent.xbutton;
        press.type = type;
        press.window = Native(1);
        press.root = DefaultRootWindow(m_observer);
        press.x = 7;
        press.y = 9;
        press.x_root = 37;
        press.y_root = 49;
        press.button = button;
        press.state = state;
        press.same_screen = True;
        XSendEvent(m_observer, Native(1), True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &xevent);
    };
    send(ButtonPress, Button3, 0);
    send(ButtonRelease, Button3, Button3Mask);
    send(ButtonPress, Button4, 0);
    send(ButtonRelease, Button4, 0);
    send(ButtonPress, Button5, ShiftMask);
    send(ButtonRelease, Button5, ShiftMask);
    XFlush(m_observer);
    ASSERT_TRUE(PumpUntil([](const DisplayEvent& e) { return e.kind == Kind::Wheel && e.wheelDelta < 0; }));

    std::vector<DisplayEvent> input;
    for (const DisplayEvent& e : m_seen)
        if (e.kind == Kind::MouseButton || e.kind == Kind::Wheel)
            input.push_back(e);
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(input[0].kind, Kind::MouseButton);
    EXPECT_EQ(input[0].button, MouseButton::Right);
    EXPECT_TRUE(input[0].down);
    EXPECT_EQ(input[0].x, 7);
    EXPECT_EQ(input[0].screenY, 49);
    EXPECT_FALSE(input[1].down);
    EXPECT_EQ(input[1].modifiers, ModRightButton);
    EXPECT_EQ(input[2].wheelDelta, DISPLAY_WHEEL_DELTA);
    EXPECT_EQ(input[3].wheelDelta, -DISPLAY_WHEEL_DELTA);
    EXPECT_EQ(input[3].modifiers, ModShift);
}

TEST_F(X11DisplayTest, MinimisingAndRestoringByTheWindowManagerAreReported)
{
    CreateShown(1, RECT{10, 10, 100, 100});
    const Atom wmState = XInternAtom(m_observer, "WM_STATE", False);
    const auto setState = [&](long state) {
        const long value[2] = {state, 0};
        XChangeProperty(m_observer, Native(1), wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
        XFlush(m_observer);
    };
    setState(IconicState);
    EXPECT_TRUE(PumpUntilEvent(Kind::Iconify, 1));
    setState(NormalState);
    EXPECT_TRUE(PumpUntilEvent(Kind::Restore, 1));
}

// Asking for attention marks the window both ways a window manager looks for (the urgency hint,
// and a request for the demands-attention state); the focus given by someone else takes both back.
// The observer stands in for the window manager that receives the requests.
TEST_F(X11DisplayTest, AWindowAsksForAttentionUntilItIsGivenTheFocus)
{
    CreateShown(1, RECT{10, 10, 110, 110});
    XSelectInput(m_observer, DefaultRootWindow(m_observer), SubstructureRedirectMask);
    XSync(m_observer, False);
    const Atom state = XInternAtom(m_observer, "_NET_WM_STATE", False);
    const Atom demandsAttention = XInternAtom(m_observer, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    // The action (1 add, 0 remove) of the next request for the state, -1 when none comes.
    const auto nextStateRequest = [&]() -> long {
        const auto deadline = Clock::now() + PATIENCE;
        while (Clock::now() < deadline) {
            while (XPending(m_observer)) {
                XEvent event{};
                XNextEvent(m_observer, &event);
                if (event.type == ClientMessage && event.xclient.message_type == state &&
                    static_cast<Atom>(event.xclient.data.l[1]) == demandsAttention)
                    return event.xclient.data.l[0];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    };
    const auto urgent = [&] {
        XWMHints* hints = XGetWMHints(m_observer, Native(1));
        const bool set = hints && (hints->flags & XUrgencyHint) != 0;
        if (hints)
            XFree(hints);
        return set;
    };

    m_backend->DemandAttention(1, true);
    EXPECT_EQ(nextStateRequest(), 1);
    EXPECT_TRUE(urgent());

    XSetInputFocus(m_observer, Native(1), RevertToParent, CurrentTime);
    XFlush(m_observer);
    ASSERT_TRUE(PumpUntilEvent(Kind::FocusGained, 1));
    EXPECT_EQ(nextStateRequest(), 0);
    EXPECT_FALSE(urgent());
}

// Input keeps the spacing of the server's timestamps, however late the program reads it: two
// clicks 100 ms apart stay 100 ms apart (a double click) after the program was busy for longer.
// A burst of motions folds into its latest position, but a motion behind a press or a release is
// where the pointer went after it: folding it into the burst before would move the press.
TEST_F(X11DisplayTest, MotionsFoldOnlyUpToTheNextButton)
{
    CreateShown(1, RECT{30, 40, 130, 140});
    const auto send = [&](int type, int x) {
        XEvent xevent{};
        XButtonEvent& button = xevent.xbutton; // a motion's fields up to `state` lie alike
        button.type = type;
        button.window = Native(1);
        button.root = DefaultRootWindow(m_observer);
        button.x = x;
        button.y = 9;
        button.x_root = 30 + x;
        button.y_root = 49;
        button.button = type == MotionNotify ? 0 : Button1;
        button.same_screen = True;
        const long mask = type == MotionNotify  ? PointerMotionMask
                          : type == ButtonPress ? ButtonPressMask
                                                : ButtonReleaseMask;
        XSendEvent(m_observer, Native(1), True, mask, &xevent);
    };
    send(MotionNotify, 1);
    send(MotionNotify, 2);
    send(ButtonPress, 2);
    send(MotionNotify, 3);
    send(ButtonRelease, 3);
    send(MotionNotify, 4);
    send(MotionNotify, 5);
    send(ButtonPress, 5); // the end of the input
    XSync(m_observer, False);
    ASSERT_TRUE(PumpUntil([](const DisplayEvent& e) { return e.kind == Kind::MouseButton && e.x == 5; }));

    std::vector<std::pair<Kind, int>> input;
    for (const DisplayEvent& e : m_seen)
        if (e.kind == Kind::MouseMove || e.kind == Kind::MouseButton)
            input.emplace_back(e.kind, e.x);
    const std::vector<std::pair<Kind, int>> expected{{Kind::MouseMove, 2}, {Kind::MouseButton, 2},
                                                     {Kind::MouseMove, 3}, {Kind::MouseButton, 3},
                                                     {Kind::MouseMove, 5}, {Kind::MouseButton, 5}};
    EXPECT_EQ(input, expected);
}

TEST_F(X11DisplayTest, InputKeepsTheServersSpacingInTime)
{
    CreateShown(1, RECT{10, 10, 110, 110});
    for (const Time time : {Time{5000}, Time{5100}}) {
        XEvent press{};
        press.xbutton.type = ButtonPress;
        press.xbutton.window = Native(1);
        press.xbutton.root = DefaultRootWindow(m_observer);
        press.xbutton.time = time;
        press.xbutton.x = 20;
        press.xbutton.y = 20;
        press.xbutton.button = Button1;
        press.xbutton.same_screen = True;
        XSendEvent(m_observer, Native(1), False, ButtonPressMask, &press);
    }
    XSync(m_observer, False);
    FakeClock clock;
    std::vector<std::uint32_t> times;
    ASSERT_TRUE(PumpUntil([&](const DisplayEvent& event) {
        if (event.kind == Kind::MouseButton) {
            times.push_back(event.timeMs);
            clock.Advance(1000); // the program busy elsewhere before it reads the next
        }
        return times.size() == 2;
    }));
    EXPECT_EQ(times[1] - times[0], 100U);
}

// The program moves and sizes its window faster than the server answers, and raises it: each
// answer reports a placement the program has already left, which is no news. A move by another
// client (a window manager, a user) is.
TEST_F(X11DisplayTest, OnlyAPlacementTheProgramDidNotAskForIsReported)
{
    CreateShown(1, RECT{10, 10, 110, 110});
    RECT last{};
    for (int step = 1; step <= 5; ++step) {
        last = RECT{10 + step, 10, 110 + 2 * step, 110 - step};
        m_backend->MoveTopLevel(1, last);
    }
    m_backend->Raise(1);
    m_backend->MoveTopLevel(1, last);
    const auto placedLast = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_observer, Native(1), &attributes) && attributes.x == last.left &&
               attributes.width == last.right - last.left && attributes.height == last.bottom - last.top;
    };
    const auto deadline = Clock::now() + PATIENCE;
    while (!placedLast() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(placedLast());

    XMoveResizeWindow(m_observer, Native(1), 200, 150, 80, 60);
    XFlush(m_observer);
    ASSERT_TRUE(PumpUntilEvent(Kind::Moved, 1));
    std::vector<RECT> moves;
    for (const DisplayEvent& event : m_seen)
        if (event.kind == Kind::Moved)
            moves.push_back(event.rect);
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].left, 200);
    EXPECT_EQ(moves[0].top, 150);
    EXPECT_EQ(moves[0].right, 280);
    EXPECT_EQ(moves[0].bottom, 210);
}

// Answers another connection's requests on its own thread, as the GUI thread of another
// program would, and records what it was told.
class EventPump {
public:
    explicit EventPump(DisplayBackend& backend)
        : m_backend(backend), m_stop(eventfd(0, EFD_CLOEXEC)), m_thread([this] { Run(); })
    {
    }
    ~EventPump()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(m_stop, &one, sizeof one);
        m_thread.join();
        close(m_stop);
    }

    bool AwaitEvent(Kind kind)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, PATIENCE, [&] {
            return std::any_of(m_events.begin(), m_events.end(), [&](const DisplayEvent& e) { return e.kind == kind; });
        });
    }

private:
    void Run()
    {
        for (;;) {
            DisplayEvent event;
            while (m_backend.NextEvent(event)) {
                std::lock_guard lock(m_mutex);
                m_events.push_back(event);
                m_changed.notify_all();
            }
            pollfd entries[2] = {{m_backend.EventDescriptor(), POLLIN, 0}, {m_stop, POLLIN, 0}};
            poll(entries, 2, -1);
            if (entries[1].revents)
                return;
        }
    }

    DisplayBackend& m_backend;
    int m_stop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<DisplayEvent> m_events;
    std::thread m_thread;
};

TEST_F(X11DisplayTest, TheClipboardTravelsBetweenTwoConnectionsByFormatName)
{
    auto owner = OpenX11Display(s_server->Name());
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC";
    const std::string rtf = std::string("{\\rtf1 x}\0binary", 16);
    owner->OfferClipboard({{CLIPBOARD_TEXT_FORMAT, text}, {"Rich Text Format", rtf}});
    EventPump pump(*owner);

    const auto formats = m_backend->ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), CLIPBOARD_TEXT_FORMAT), formats.end());
    EXPECT_NE(std::find(formats.begin(), formats.end(), "Rich Text Format"), formats.end());
    EXPECT_EQ(m_backend->ClipboardData(CLIPBOARD_TEXT_FORMAT), text);
    EXPECT_EQ(m_backend->ClipboardData("Rich Text Format"), rtf);
    EXPECT_EQ(m_backend->ClipboardData("Not Offered"), std::nullopt);

    m_backend->OfferClipboard({{CLIPBOARD_TEXT_FORMAT, "mine"}});
    EXPECT_TRUE(pump.AwaitEvent(Kind::ClipboardLost));
    EXPECT_EQ(m_backend->ClipboardData(CLIPBOARD_TEXT_FORMAT), "mine");
}

// The atoms of a window's property of atoms (empty when it has none).
std::vector<Atom> AtomsOf(XDisplay* display, Window window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, property, 0, 64, False, AnyPropertyType, &type, &format, &count, &remaining,
                           &data) == Success &&
        format == 32)
        atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data)
        XFree(data);
    return atoms;
}

// A window manager that has taken a window marks it with WM_STATE.
bool Managed(XDisplay* display, Window window)
{
    return !AtomsOf(display, window, XInternAtom(display, "WM_STATE", False)).empty();
}

// A topmost window asks the window manager to keep it above the others: with its state before it
// is shown, by request once it is (again once it is on the screen, when asked on its way there).
TEST(X11TopmostTest, AWindowManagerHoldsTheAboveStateWhileTheWindowIsTopmost)
{
    if (!XvfbServer::Installed() || !WindowManager::Installed())
        GTEST_SKIP() << "Xvfb or openbox is not installed (Debian packages xvfb, openbox)";
    const XvfbServer server;
    const TempDir folder;
    const WindowManager manager(server.Name(), folder.Path());
    auto backend = OpenX11Display(server.Name());
    XDisplay* observer = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(observer, nullptr);
    const Atom state = XInternAtom(observer, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(observer, "_NET_WM_STATE_ABOVE", False);
    const auto holdsAbove = [&](WindowId id) {
        const std::vector<Atom> states = AtomsOf(observer, backend->NativeWindow(id), state);
        return std::find(states.begin(), states.end(), above) != states.end();
    };
    // The window manager answers in its own time, once it has taken the window.
    const auto becomes = [&](WindowId id, bool wanted) {
        const auto deadline = Clock::now() + PATIENCE;
        while ((holdsAbove(id) != wanted || !Managed(observer, backend->NativeWindow(id))) && Clock::now() < deadline) {
            DisplayEvent ignored;
            while (backend->NextEvent(ignored)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return holdsAbove(id) == wanted;
    };
    enum class Made { AtCreation, WhenShown, AtCreationAndUndoneAtOnce };
    const auto name = [](Made made) {
        return made == Made::AtCreation  ? "topmost at creation"
               : made == Made::WhenShown ? "made topmost when shown"
                                         : "topmost at creation, not any more before it is on the screen";
    };
    WindowId id = 0;
    for (const Made made : {Made::AtCreation, Made::WhenShown, Made::AtCreationAndUndoneAtOnce}) {
        SCOPED_TRACE(name(made));
        ++id;
        const LONG top = 10 + 120 * static_cast<LONG>(id);
        backend->CreateTopLevel(
            id, TopLevelDesc{RECT{10, top, 210, top + 100}, TopLevelKind::Normal, "Top", 0, made != Made::WhenShown});
        backend->ShowTopLevel(id, true);
        if (made == Made::WhenShown) {
            ASSERT_TRUE(ReadUntilEvent(*backend, Kind::Exposed, id));
            EXPECT_FALSE(holdsAbove(id));
            backend->SetTopmost(id, true);
        }
        if (made != Made::AtCreationAndUndoneAtOnce) {
            EXPECT_TRUE(becomes(id, true));
        }
        backend->SetTopmost(id, false);
        EXPECT_TRUE(becomes(id, false));
    }
    backend.reset();
    XCloseDisplay(observer);
}

// The server going away (the session ends, the server is killed) leaves the program running: the
// backend says the screen is lost, and its calls, its end included, do nothing from then on.
TEST(X11DisplayLossTest, AServerThatEndsLeavesTheProgramRunningWithTheLossReported)
{
    if (!XvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the X11 backend is not tested";
    auto server = std::make_unique<XvfbServer>();
    auto backend = OpenX11Display(server->Name());
    backend->CreateTopLevel(1, TopLevelDesc{RECT{10, 10, 110, 60}, TopLevelKind::Normal, "Lost", 0});
    backend->ShowTopLevel(1, true);
    EXPECT_FALSE(backend->ConnectionLost());

    server.reset();
    const auto deadline = Clock::now() + PATIENCE;
    DisplayEvent event;
    while (!backend->ConnectionLost() && Clock::now() < deadline) {
        while (backend->NextEvent(event)) {
        }
        pollfd entry{backend->EventDescriptor(), POLLIN, 0};
        poll(&entry, 1, 200);
    }
    ASSERT_TRUE(backend->ConnectionLost());

    EXPECT_FALSE(backend->NextEvent(event));
    Surface surface(100, 50);
    backend->Present(1, surface, {RECT{0, 0, 100, 50}});
    EXPECT_EQ(backend->PointerPosition(), std::nullopt);
    backend->CreateTopLevel(2, TopLevelDesc{RECT{0, 0, 50, 50}, TopLevelKind::Normal, "After", 0});
    backend->DestroyTopLevel(1);
    backend.reset();
}

} // namespace
