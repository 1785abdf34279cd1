/*
 * Tests the window manager on the headless display. It covers the message sequences of creating,
 * destroying, moving and showing windows, activation, and what the display is told about a
 * top-level window. It also covers failed and hook-cancelled creation, GWLP_WNDPROC subclassing,
 * extra bytes, text, properties and atoms, the window tree and Z order, coordinate mapping,
 * minimise and maximise, and frame metrics. SetUp selects the headless display, registers the
 * logged class and clears the message log. Create builds a window from a style and a rectangle and
 * remembers only top-level windows, so TearDown can destroy them and their children go with them.
 * Log reads message names back from the log.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/kernel/Threads.h"
#include "tests/support/windows/MessageLog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so tests can look up what the display was told about a window.
        m_display = &SelectHeadlessDisplay();
        RegisterLoggedClass();
        MessageLog::Instance().Clear();
    }

    void TearDown() override
    {
        for (HWND hwnd : m_windows)
            (void)DestroyWindow(hwnd);
    }

    HWND Create(DWORD style, HWND parent = nullptr, RECT rect = {10, 20, 110, 220}, DWORD exStyle = 0,
                const char* className = LOGGED_CLASS)
    {
        const HWND hwnd = CreateWindowExA(exStyle, className, "title", style, rect.left, rect.top,
                                          rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr,
                                          nullptr);
        // Children are left out because destroying their top-level window takes them too.
        if (!parent)
            m_windows.push_back(hwnd);
        return hwnd;
    }

    // With no window it names every logged message, which tests use when the window never got a
    // handle.
    static std::vector<std::string> Log(HWND hwnd = nullptr) { return MessageLog::Instance().Names(hwnd); }

    HeadlessDisplay* m_display = nullptr;
    std::vector<HWND> m_windows;
};

TEST_F(WindowTest, CreatingAVisibleChildSendsTheCreationSequence)
{
    const HWND parent = Create(WS_POPUP);
    MessageLog::Instance().Clear();
    // 40 by 30 with a 1-pixel border on each side, which gives a 38 by 28 client area.
    const HWND child = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, parent, {5, 6, 45, 36});
    ASSERT_NE(child, nullptr);
    // The parent hears WM_PARENTNOTIFY after the child is created and sized, but before it is
    // shown.
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled({{parent, "parent"}, {child, "child"}}), "WM_NCCREATE@child",
                    "WM_NCCALCSIZE@child", "WM_CREATE@child", "WM_SIZE@child", "WM_MOVE@child",
                    "WM_PARENTNOTIFY@parent", "WM_SHOWWINDOW@child", "WM_WINDOWPOSCHANGING@child",
                    "WM_WINDOWPOSCHANGED@child");
    RECT client{};
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(client.right, 38);
    EXPECT_EQ(client.bottom, 28);
}

TEST_F(WindowTest, CreatingAVisibleOverlappedWindowActivatesIt)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    // An overlapped window is asked for WM_GETMINMAXINFO before WM_NCCREATE. Being visible and
    // top-level, it is activated and focused before WM_WINDOWPOSCHANGED.
    EXPECT_SEQUENCE(Log(hwnd), "WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE",
                    "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE",
                    "WM_SETFOCUS", "WM_WINDOWPOSCHANGED");
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    const auto shown = m_display->Window(reinterpret_cast<WindowId>(hwnd));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->visible);
    EXPECT_EQ(shown->desc.title, "title");
}

// The screen fills a top-level window with its class's background colour until the window's
// pixels arrive; a class that paints its background some other way leaves the screen as it was.
TEST_F(WindowTest, ATopLevelWindowTellsTheDisplayItsClassBackgroundColour)
{
    const HBRUSH solid = CreateSolidBrush(RGB(10, 20, 30));
    const HBRUSH hatched = CreateHatchBrush(HS_CROSS, RGB(10, 20, 30));
    struct Case {
        const char* className;
        HBRUSH background;
        std::optional<COLORREF> expected;
    };
    // COLOR_BTNFACE + 1 is a system colour index in brush form, announced as that colour. A solid
    // brush gives its own colour, and a hatched brush or no brush gives no colour.
    const Case cases[] = {
        {"SysColourBackground", reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)),
         GetSysColor(COLOR_BTNFACE)},
        {"SolidBackground", solid, RGB(10, 20, 30)},
        {"HatchedBackground", hatched, std::nullopt},
        {"NoBackground", nullptr, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.className);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = test.background;
        wc.lpszClassName = test.className;
        ASSERT_NE(RegisterClassA(&wc), 0);
        const HWND hwnd = Create(WS_POPUP, nullptr, {10, 20, 110, 220}, 0, test.className);
        const auto announced = m_display->Window(reinterpret_cast<WindowId>(hwnd));
        ASSERT_TRUE(announced);
        // The colour is checked right after creation, before any message is pumped, so the display
        // has it before the window paints.
        EXPECT_EQ(announced->background, test.expected);
    }
    for (const HBRUSH brush : {solid, hatched})
        (void)DeleteObject(brush);
}

TEST_F(WindowTest, CreationParamsReachWmCreateAndAFailedCreationLeavesNoWindow)
{
    struct Case {
        UINT failingMessage;
        LRESULT failure;
        std::vector<std::string> expected;
    };
    // FALSE from WM_NCCREATE ends creation with only WM_NCDESTROY; -1 from WM_CREATE sends
    // WM_DESTROY and then WM_NCDESTROY.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {"WM_NCCREATE", "WM_NCDESTROY"}},
        {WM_CREATE, -1, {"WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"}},
    };
    // Statics, because a captureless lambda serves as the class procedure.
    static UINT failing = 0;
    static LRESULT failure = 0;
    static LPVOID params = nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        MessageLog::Instance().Add(hwnd, message, wParam, lParam);
        if (message == WM_CREATE)
            params = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        if (message == failing)
            return failure;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "FailingCreation";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // Its address goes in as lpParam and must come back as lpCreateParams in WM_CREATE.
    int marker = 0;
    for (const Case& test : cases) {
        MessageLog::Instance().Clear();
        failing = test.failingMessage;
        failure = test.failure;
        EXPECT_EQ(CreateWindowExA(0, "FailingCreation", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, &marker),
                  nullptr);
        EXPECT_EQ(Log(), test.expected);
    }
    // With failing reset to 0, no creation message matches and the window is created.
    failing = 0;
    const HWND hwnd =
        CreateWindowExA(0, "FailingCreation", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, &marker);
    EXPECT_EQ(params, &marker);
    EXPECT_FALSE(UnregisterClassA("FailingCreation", nullptr)) << "a class with windows stays";
    EXPECT_TRUE(DestroyWindow(hwnd));
    // Once its last window is gone the class can be unregistered, after which creation fails with
    // ERROR_CANNOT_FIND_WND_CLASS.
    EXPECT_TRUE(UnregisterClassA("FailingCreation", nullptr));
    EXPECT_EQ(CreateWindowExA(0, "FailingCreation", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, DestroyingSendsWmDestroyParentFirstAndWmNcDestroyChildrenFirst)
{
    const HWND owner = Create(WS_POPUP);
    // A popup given owner as its parent becomes owned by it, not a child of it.
    const HWND parent = Create(WS_POPUP, owner);
    const HWND child = Create(WS_CHILD | WS_VISIBLE, parent);
    const HWND grandChild = Create(WS_CHILD | WS_VISIBLE, child);
    MessageLog::Instance().Clear();
    ASSERT_TRUE(DestroyWindow(owner));
    // The owned window and its subtree go first: WM_DESTROY runs down from it and WM_NCDESTROY
    // runs back up from the grandchild. Only then does the owner get both messages.
    EXPECT_SEQUENCE(MessageLog::Instance().Labelled(
                        {{owner, "owner"}, {parent, "owned"}, {child, "child"}, {grandChild, "grandchild"}}),
                    "WM_DESTROY@owned", "WM_DESTROY@child", "WM_DESTROY@grandchild", "WM_NCDESTROY@grandchild",
                    "WM_NCDESTROY@child", "WM_NCDESTROY@owned", "WM_DESTROY@owner", "WM_NCDESTROY@owner");
    for (HWND hwnd : {owner, parent, child, grandChild})
        EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, AWindowThatDestroysItselfInItsOwnHandlerIsSafe)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER) {
            (void)DestroyWindow(hwnd);
            // The handle is stale now: calls on it fail cleanly.
            (void)SetWindowTextA(hwnd, "gone");
            (void)DestroyWindow(hwnd);
            return 5;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "SelfDestroying";
    (void)RegisterClassA(&wc);
    const HWND hwnd =
        CreateWindowExA(0, "SelfDestroying", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // The handler's return value still comes back through SendMessageA after the window is gone.
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, CbtHookCancelsCreationAndSeesTheCreationParameters)
{
    static DWORD seenStyle = 0;
    static std::string seenClass;
    const HHOOK hook = SetWindowsHookExA(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (code == HCBT_CREATEWND) {
                const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
                seenStyle = static_cast<DWORD>(cs->style);
                seenClass = cs->lpszClass;
                // A nonzero return cancels creation; strcmp returns 0 on a match, so the
                // comparison yields 1 for the name cancel.
                return std::strcmp(cs->lpszName, "cancel") == 0;
            }
            return CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(CreateWindowExA(0, LOGGED_CLASS, "cancel", WS_POPUP | WS_BORDER, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    // A cancelled window is never sent any message, not even WM_NCCREATE.
    EXPECT_TRUE(Log().empty()) << Describe(Log());
    EXPECT_EQ(seenStyle, WS_POPUP | WS_BORDER);
    EXPECT_EQ(seenClass, LOGGED_CLASS);
    // The hook lets a window with any other name through.
    EXPECT_NE(Create(WS_POPUP), nullptr);
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    // The hook is already removed, so a second unhook fails.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
}

TEST_F(WindowTest, SubclassingThroughGwlpWndProcChainsToTheOldProcedure)
{
    const HWND hwnd = Create(WS_POPUP);
    static WNDPROC previous = nullptr;
    const WNDPROC subclass = [](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER)
            return 1000 + CallWindowProcA(previous, h, message, wParam, lParam);
        return CallWindowProcA(previous, h, message, wParam, lParam);
    };
    // SetWindowLongPtrA returns the procedure it replaced, and the subclass calls that through
    // CallWindowProcA.
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    EXPECT_EQ(previous, &LoggingProc);
    MessageLog::Instance().Clear();
    // 1000 + 0 from the logging procedure below, which logs WM_USER under its number because it
    // has no name.
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 1000);
    EXPECT_SEQUENCE(Log(hwnd), "0x0400");
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(subclass));
    (void)SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    // With the logging procedure back in place, WM_USER answers 0.
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
}

TEST_F(WindowTest, WindowDataExtraBytesTextAndProperties)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // Two LONG_PTR slots, at offsets 0 and sizeof(LONG_PTR).
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.cbClsExtra = sizeof(LONG_PTR);
    wc.lpszClassName = "WithExtra";
    (void)RegisterClassA(&wc);
    const HWND hwnd =
        CreateWindowExA(0, "WithExtra", "first", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // The extra bytes start at zero, so the previous value returned is 0.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, sizeof(LONG_PTR), 77), 0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, sizeof(LONG_PTR)), 77);
    SetLastError(0);
    // Offset 2 * sizeof(LONG_PTR) lies past the two slots, so 0 comes back with
    // ERROR_INVALID_INDEX.
    EXPECT_EQ(GetWindowLongPtrA(hwnd, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(SetClassLongPtrA(hwnd, 0, 9), 0u);
    EXPECT_EQ(GetClassLongPtrA(hwnd, 0), 9u);
    (void)SetWindowLongPtrA(hwnd, GWLP_USERDATA, 42);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 42);

    char text[4];
    // A 4-byte buffer holds three characters and the terminator, so the text is cut to fir and 3
    // is returned.
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 3);
    EXPECT_STREQ(text, "fir");
    ASSERT_TRUE(SetWindowTextA(hwnd, "second"));
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 6);
    char className[5];
    // The class name is cut the same way, to four characters plus the terminator.
    EXPECT_EQ(GetClassNameA(hwnd, className, sizeof className), 4);
    EXPECT_STREQ(className, "With");

    const ATOM atom = GlobalAddAtomA("ControlOfs00400000000004D2");
    // String atoms are numbered from 0xC000 up.
    ASSERT_GE(atom, 0xC000);
    // Atom names are matched without regard to case.
    EXPECT_EQ(GlobalFindAtomA("controlofs00400000000004d2"), atom);
    int object = 0;
    ASSERT_TRUE(SetPropA(hwnd, MAKEINTATOM(atom), &object));
    // A property set under an atom is found by that atom's string.
    EXPECT_EQ(GetPropA(hwnd, "ControlOfs00400000000004D2"), &object);
    EXPECT_EQ(RemovePropA(hwnd, MAKEINTATOM(atom)), &object);
    EXPECT_EQ(GetPropA(hwnd, MAKEINTATOM(atom)), nullptr);
    // GlobalDeleteAtom returns 0 on success; with its only reference gone, the name is no longer
    // found.
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomA("ControlOfs00400000000004D2"), 0);
    // Registered message names also ignore case, and they are numbered from 0xC000 up.
    EXPECT_EQ(RegisterWindowMessageA("Modem.Notify"), RegisterWindowMessageA("MODEM.NOTIFY"));
    EXPECT_GE(RegisterWindowMessageA("Modem.Notify"), 0xC000u);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_TRUE(UnregisterClassA("WithExtra", nullptr));
}

TEST_F(WindowTest, TreeAndZOrder)
{
    const HWND parent = Create(WS_POPUP);
    const HWND first = Create(WS_CHILD, parent);
    const HWND second = Create(WS_CHILD, parent);
    const HWND third = Create(WS_CHILD, parent);
    const HWND inner = Create(WS_CHILD, second);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first) << "children keep their creation order";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
    // GW_HWNDLAST gives the bottom of the siblings, which is third at this point.
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), third);
    EXPECT_EQ(GetParent(inner), second);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), parent);
    EXPECT_EQ(GetAncestor(parent, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(parent, inner));
    EXPECT_FALSE(IsChild(inner, parent));
    // HWND_TOP moves third to the head of the sibling list; placing it after first then gives the
    // order first, third, second.
    ASSERT_TRUE(SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetTopWindow(parent), third);
    ASSERT_TRUE(SetWindowPos(third, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);

    std::vector<HWND> all;
    (void)EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    // Each child is followed by its own children, so inner comes right after second.
    EXPECT_EQ(all, (std::vector<HWND>{first, third, second, inner}));
    // Title matching ignores case, so TITLE finds the window titled title.
    EXPECT_EQ(FindWindowA(LOGGED_CLASS, "TITLE"), parent);
    // The search starts after first, which is now followed by third.
    EXPECT_EQ(FindWindowExA(parent, first, LOGGED_CLASS, nullptr), third);
    EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);

    const HWND popup = Create(WS_POPUP, parent);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
    EXPECT_EQ(GetParent(popup), parent) << "a popup's parent is its owner";
    // SetParent returns the old parent.
    EXPECT_EQ(SetParent(inner, parent), second);
    EXPECT_EQ(GetParent(inner), parent);
}

TEST_F(WindowTest, SetWindowPosSequenceAndCoordinateMapping)
{
    const HWND parent = Create(WS_POPUP | WS_VISIBLE, nullptr, {100, 50, 400, 350});
    const HWND child = Create(WS_CHILD | WS_VISIBLE, parent, {10, 10, 60, 40});
    MessageLog::Instance().Clear();
    // Both position and size change, so WM_NCCALCSIZE is sent, and WM_MOVE and WM_SIZE follow
    // WM_WINDOWPOSCHANGED.
    ASSERT_TRUE(SetWindowPos(child, nullptr, 20, 30, 70, 40, SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_SEQUENCE(Log(child), "WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED", "WM_MOVE", "WM_SIZE");
    MessageLog::Instance().Clear();
    // Only the position changes, from 20 to 25, so there is no WM_NCCALCSIZE and no WM_SIZE.
    ASSERT_TRUE(MoveWindow(child, 25, 30, 70, 40, TRUE));
    EXPECT_SEQUENCE(Log(child), "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE");
    MessageLog::Instance().Clear();
    // SWP_FRAMECHANGED alone recalculates the frame without a move or a resize.
    ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED));
    EXPECT_SEQUENCE(Log(child), "WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_WINDOWPOSCHANGED");

    RECT rect{};
    ASSERT_TRUE(GetWindowRect(child, &rect));
    // The frameless parent's client origin is its screen position 100, 50, so the child at 25, 30
    // sits at 125, 80.
    EXPECT_EQ(rect.left, 125);
    EXPECT_EQ(rect.top, 80);
    POINT pt{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &pt));
    // Client point 1, 2 of the child is 126, 82 on the screen.
    EXPECT_EQ(pt.x, 126);
    EXPECT_EQ(pt.y, 82);
    ASSERT_TRUE(ScreenToClient(parent, &pt));
    // Back in the parent's client coordinates that is 126 - 100 = 26.
    EXPECT_EQ(pt.x, 26);
    POINT mapped{0, 0};
    // The return packs the horizontal and vertical offsets, 25 and 30.
    EXPECT_EQ(MapWindowPoints(child, parent, &mapped, 1), MAKELONG(25, 30));
    // 130, 85 lies in the child (125 to 195, 80 to 120), while 105, 55 lies only in the parent.
    EXPECT_EQ(WindowFromPoint(POINT{130, 85}), child);
    EXPECT_EQ(WindowFromPoint(POINT{105, 55}), parent);
    // In the parent's client coordinates, 30, 35 is inside the child. 1, 1 hits no child, so the
    // parent itself comes back. -5, 1 is outside the parent, which gives null.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{30, 35}), child);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{1, 1}), parent);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{-5, 1}), nullptr);
    (void)EnableWindow(child, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{130, 85}), parent) << "a disabled child leaves the point to its parent";
}

TEST_F(WindowTest, ShowWindowSequencesForChildren)
{
    const HWND parent = Create(WS_POPUP);
    const HWND child = Create(WS_CHILD, parent);
    MessageLog::Instance().Clear();
    // ShowWindow returns whether the window was visible before: FALSE here, TRUE in the calls
    // below.
    EXPECT_FALSE(ShowWindow(child, SW_SHOW));
    EXPECT_SEQUENCE(Log(child), "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED");
    EXPECT_FALSE(IsWindowVisible(child)) << "the parent is hidden";
    MessageLog::Instance().Clear();
    EXPECT_TRUE(ShowWindow(child, SW_SHOW));
    // Showing a window already flagged visible sends nothing.
    EXPECT_TRUE(Log(child).empty());
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_SEQUENCE(Log(child), "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED");
}

TEST_F(WindowTest, MinimiseAndRestoreReportTheirSizeKinds)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 50, 350, 250});
    MessageLog::Instance().Clear();
    (void)ShowWindow(hwnd, SW_MINIMIZE);
    // Minimising sets the iconic state, sends WM_SIZE with SIZE_MINIMIZED and takes activation
    // away.
    EXPECT_TRUE(IsIconic(hwnd));
    bool minimised = false;
    for (const auto& entry : MessageLog::Instance().Entries())
        minimised = minimised || (entry.message == WM_SIZE && entry.wParam == SIZE_MINIMIZED);
    EXPECT_TRUE(minimised);
    EXPECT_NE(GetActiveWindow(), hwnd);
    (void)ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsIconic(hwnd));
    RECT rect{};
    (void)GetWindowRect(hwnd, &rect);
    // Restore brings back the rectangle from before minimising.
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 350);
    (void)ShowWindow(hwnd, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(hwnd));
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // While the window is maximised, the placement still holds the normal rectangle.
    EXPECT_EQ(placement.rcNormalPosition.right, 350);
}

TEST_F(WindowTest, ARestoreAfterMinimisingGoesBackToTheStateBefore)
{
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 50, 350, 250});
    (void)ShowWindow(hwnd, SW_MAXIMIZE);
    RECT maximised{};
    (void)GetWindowRect(hwnd, &maximised);
    (void)ShowWindow(hwnd, SW_MINIMIZE);
    (void)ShowWindow(hwnd, SW_RESTORE);
    // Minimised from maximised, a restore goes back to maximised with the same rectangle.
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT rect{};
    (void)GetWindowRect(hwnd, &rect);
    EXPECT_TRUE(EqualRect(&rect, &maximised));
    // Restored from maximised, it comes back at its normal place; minimised from there, a
    // restore keeps it normal.
    (void)ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(hwnd));
    (void)ShowWindow(hwnd, SW_MINIMIZE);
    (void)ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(hwnd));
    (void)GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.right, 350);
    // Shown normal from minimised, a window that was maximised comes back normal.
    (void)ShowWindow(hwnd, SW_MAXIMIZE);
    (void)ShowWindow(hwnd, SW_MINIMIZE);
    (void)ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(WindowTest, FrameMetricsFollowTheClassicScheme)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        RECT expected;
    };
    // The frame on each side is 4 pixels for a thick frame, 3 for a dialog frame, 1 for a border
    // and 1 + 2 for a border plus client edge. The caption adds 19 above, or 15 for a tool window:
    // -23 = -4 - 19 and -18 = -3 - 15. A child without a border is left unchanged.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, {-4, -23, 104, 104}},
        {WS_CAPTION | WS_SYSMENU, 0, {-3, -22, 103, 103}},
        {WS_POPUP | WS_BORDER, 0, {-1, -1, 101, 101}},
        {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, {-3, -3, 103, 103}},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {-3, -18, 103, 103}},
        {WS_CHILD, 0, {0, 0, 100, 100}},
    };
    for (const Case& test : cases) {
        RECT rect{0, 0, 100, 100};
        ASSERT_TRUE(AdjustWindowRectEx(&rect, test.style, FALSE, test.exStyle));
        EXPECT_TRUE(EqualRect(&rect, &test.expected)) << std::hex << test.style << ": " << std::dec << rect.left << ","
                                                      << rect.top << "," << rect.right << "," << rect.bottom;
    }
    // The default WM_NCCALCSIZE gives the same client area, less scroll bars.
    const HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL, nullptr, {0, 0, 200, 150});
    RECT client{};
    (void)GetClientRect(hwnd, &client);
    // The width loses 4 pixels of frame on each side plus the scroll bar; the height loses 4 + 19
    // + 4 = 27.
    EXPECT_EQ(client.right, 200 - 8 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 150 - 27);
}

} // namespace
