/*
 * Tests MessageBoxA against a headless display, where the call blocks in its own modal loop until
 * something answers it. Each test therefore queues its key presses or clicks before the call, or
 * injects them from a callback that runs while the box is up. A WH_MSGFILTER hook installed in
 * SetUp runs that callback once, at the first dialog-box message the modal loop reads, passing it
 * the box found by its dialog class. Show posts WM_NULL to the owner so that the loop reads a
 * message at once and the callback fires. After the call returns, the tests check the button id
 * that came back and the owner's state.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/MessageBox.h"
#include "platform/winapi/user/NonClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

std::function<void(HWND box)> g_inBox; // run once, at the first message the box's loop reads
// Counts WM_TIMER messages that reach OwnerProc; atomic because the driver thread in the timer
// test reads it while the modal loop on the test thread increments it.
std::atomic<int> g_ticks{0};

// Acts only on MSGF_DIALOGBOX codes, and only while a callback is pending. The box is created
// inside MessageBoxA, so it is looked up by its dialog class "#32770" rather than by a handle.
LRESULT BoxFilter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX && g_inBox) {
        // The callback is moved out and cleared before it runs, so a callback that pumps messages
        // itself (as the owner-input test does) re-enters this hook and finds nothing to run.
        const auto action = std::move(g_inBox);
        g_inBox = nullptr;
        action(FindWindowA("#32770", nullptr));
    }
    // The message is always passed down the hook chain, so the modal loop handles it as usual.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        ++g_ticks;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Reads the pixel as 0xRRGGBB; it counts as ink only if every channel is below 0x40, so 0x303030
// is dark and 0x404040 is not.
bool IsDark(std::uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_display = &SelectHeadlessDisplay();
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        // A system colour index plus one used as a brush paints the client area in COLOR_WINDOW,
        // the colour that PaintedToTheCorner looks for.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = "BoxOwner";
        (void)RegisterClassA(&wc);
        m_owner = CreateWindowExA(0, "BoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr,
                                  nullptr, nullptr, nullptr);
        // The hook is tied to this thread because the box's modal loop runs on the test's own
        // thread.
        m_hook = SetWindowsHookExA(WH_MSGFILTER, BoxFilter, nullptr, GetCurrentThreadId());
        // Creation and show messages are drained first, and the tick count is reset after them, so
        // each test starts from an empty queue and zero ticks.
        Pump();
        g_ticks = 0;
    }

    void TearDown() override
    {
        // A callback that a test left unrun is dropped, so it cannot fire in the next test's box.
        g_inBox = nullptr;
        (void)UnhookWindowsHookEx(m_hook);
        (void)DestroyWindow(m_owner);
        Pump();
    }

    // Dispatches only what is already queued and returns when the queue is empty; it never waits
    // for new messages.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            (void)TranslateMessage(&msg);
            (void)DispatchMessageA(&msg);
        }
    }

    // Shows a box; keys typed beforehand reach it once it has the focus.
    int Show(UINT type, std::initializer_list<std::pair<UINT, const char*>> keys,
             std::function<void(HWND)> inBox = nullptr)
    {
        for (const auto& [key, text] : keys)
            m_display->InjectKeyPress(reinterpret_cast<WindowId>(m_owner), key, text);
        g_inBox = std::move(inBox);
        (void)PostMessageA(m_owner, WM_NULL, 0, 0); // so that the loop reads a message at once
        return MessageBoxA(m_owner, "Are you sure?", "Norra", type);
    }

    HeadlessDisplay* m_display = nullptr;
    HWND m_owner = nullptr;
    HHOOK m_hook = nullptr;
};

// One keyboard case: the box type flags, the keys typed in order before the box appears, and the
// button id MessageBoxA must return.
struct KeyCase {
    UINT type;
    std::vector<std::pair<UINT, const char*>> keys;
    int expected;
};

TEST_F(MessageBoxTest, TheKeyboardAnswersWithTheRightButton)
{
    const KeyCase cases[] = {
        {MB_OKCANCEL, {{VK_RETURN, ""}}, IDOK},
        {MB_OKCANCEL, {{VK_ESCAPE, ""}}, IDCANCEL},
        {MB_OK, {{VK_ESCAPE, ""}}, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, ""}}, IDNO},
        {MB_YESNO, {{VK_ESCAPE, ""}, {'N', "n"}}, IDNO}, // Escape means nothing without Cancel
        {MB_YESNOCANCEL | MB_ICONQUESTION, {{VK_TAB, ""}, {VK_RETURN, ""}}, IDNO},
        {MB_YESNOCANCEL, {{'Y', "y"}}, IDYES},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_DEFBUTTON3, {{VK_SPACE, " "}}, IDIGNORE},
        {MB_RETRYCANCEL | MB_ICONWARNING, {{'R', "r"}}, IDRETRY},
    };
    for (const KeyCase& c : cases) {
        // The keys come from a vector and are injected here, so Show gets an empty list.
        std::initializer_list<std::pair<UINT, const char*>> none{};
        for (const auto& [key, text] : c.keys)
            m_display->InjectKeyPress(reinterpret_cast<WindowId>(m_owner), key, text);
        EXPECT_EQ(Show(c.type, none), c.expected) << "type " << c.type;
    }
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUpAndActiveAfterwards)
{
    // Both start at values that fail the later checks, so the test also fails if the callback
    // never runs.
    bool ownerEnabled = true;
    HWND box = nullptr;
    EXPECT_EQ(Show(MB_OKCANCEL | MB_ICONINFORMATION, {{VK_RETURN, ""}},
                   [&](HWND shown) {
                       box = shown;
                       ownerEnabled = IsWindowEnabled(m_owner) != FALSE;
                       char name[16] = {};
                       (void)GetClassNameA(box, name, sizeof(name));
                       EXPECT_STREQ(name, "#32770");
                       EXPECT_EQ(FindWindowA("#32770", "Norra"), box);
                       EXPECT_EQ(GetWindow(box, GW_OWNER), m_owner);
                       EXPECT_EQ(GetActiveWindow(), box);
                   }),
              IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(GetActiveWindow(), m_owner);
}

// Without a window manager a minimised owner is only its strip: the box brings it back first and
// stands over it, rather than over an empty desktop with the strip disabled under it.
TEST_F(MessageBoxTest, AMinimisedOwnerIsRestoredUnderTheBox)
{
    (void)ShowWindow(m_owner, SW_MINIMIZE);
    Pump();
    // Asserts rather than expects, because the rest of the test means nothing unless the owner
    // really is minimised.
    ASSERT_TRUE(IsIconic(m_owner));
    bool ownerIconic = true;
    RECT owner{};
    RECT box{};
    EXPECT_EQ(Show(MB_OK, {{VK_RETURN, ""}},
                   [&](HWND shown) {
                       ownerIconic = IsIconic(m_owner) != FALSE;
                       (void)GetWindowRect(m_owner, &owner);
                       (void)GetWindowRect(shown, &box);
                   }),
              IDOK);
    EXPECT_FALSE(ownerIconic);
    // 500 is the width the owner was created with in SetUp.
    EXPECT_EQ(owner.right - owner.left, 500) << "at its size from before";
    EXPECT_GT(box.left, owner.left);
    EXPECT_LT(box.right, owner.right);
    EXPECT_GT(box.top, owner.top);
    EXPECT_LT(box.bottom, owner.bottom);
}

// The owner's caption buttons, in window coordinates: close, then maximise beside it.
struct CaptionButtons {
    POINT close;
    POINT maximise;
};

CaptionButtons CaptionButtonsOf(HWND hwnd)
{
    RECT rect{};
    (void)GetWindowRect(hwnd, &rect);
    const int width = rect.right - rect.left;
    // For an owner 500 wide, close is at (486, 12) and maximise at (468, 12), 18 to its left.
    return CaptionButtons{POINT{width - 4 - 2 - 8, 4 + 8}, POINT{width - 4 - 2 - 16 - 2 - 8, 4 + 8}};
}

// The owner's client area shows its window colour at its far corner: it has been painted (and
// presented) at its current size.
bool PaintedToTheCorner(const HeadlessDisplay& display, HWND hwnd)
{
    RECT rect{};
    (void)GetWindowRect(hwnd, &rect);
    const COLORREF color = GetSysColor(COLOR_WINDOW);
    // Repacks the COLORREF, which holds red in its low byte, into the 0xRRGGBB order that the
    // display's pixels are compared in.
    const std::uint32_t expected = GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
    const auto pixel =
        display.WindowPixel(reinterpret_cast<WindowId>(hwnd), rect.right - rect.left - 12, rect.bottom - rect.top - 12);
    return pixel && (*pixel & 0xFFFFFF) == expected;
}

TEST_F(MessageBoxTest, TheOwnerTakesNoInputWhileTheBoxIsUp)
{
    const auto ownerId = reinterpret_cast<WindowId>(m_owner);
    RECT before{};
    (void)GetWindowRect(m_owner, &before);
    const CaptionButtons buttons = CaptionButtonsOf(m_owner);
    EXPECT_EQ(Show(MB_OKCANCEL, {},
                   [&](HWND box) {
                       m_display->InjectClick(ownerId, buttons.close);
                       m_display->InjectClick(ownerId, buttons.maximise);
                       // Two clicks at the same caption point make the double click, which would
                       // maximise an enabled window.
                       m_display->InjectClick(ownerId, POINT{150, 10}); // a double click on the caption
                       m_display->InjectClick(ownerId, POINT{150, 10});
                       DisplayEvent closeRequest;
                       closeRequest.kind = DisplayEvent::Kind::CloseRequest;
                       closeRequest.window = ownerId;
                       m_display->InjectEvent(closeRequest);
                       // Pumping from inside the modal loop handles the injected input now, so the
                       // checks below see its effect.
                       Pump();
                       ASSERT_TRUE(IsWindow(m_owner));
                       EXPECT_TRUE(IsWindow(box));
                       EXPECT_FALSE(IsZoomed(m_owner));
                       RECT now{};
                       (void)GetWindowRect(m_owner, &now);
                       EXPECT_TRUE(EqualRect(&now, &before));
                       // The owner still repaints, at its old size, while it is disabled.
                       EXPECT_TRUE(PaintedToTheCorner(*m_display, m_owner));
                       EXPECT_EQ(GetActiveWindow(), box);
                       // This Enter is read after the callback returns and answers the box with
                       // its default, OK.
                       m_display->InjectKeyPress(ownerId, VK_RETURN, "");
                   }),
              IDOK);

    // The box gone, the owner takes its clicks again: its maximise button maximises, and it
    // paints at its new size.
    ASSERT_TRUE(IsWindow(m_owner));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
    // The button positions from before the box still hold, because the owner's size has not
    // changed.
    m_display->InjectClick(ownerId, buttons.maximise);
    Pump();
    EXPECT_TRUE(IsZoomed(m_owner));
    EXPECT_TRUE(PaintedToTheCorner(*m_display, m_owner));
}

TEST_F(MessageBoxTest, AClickOnAButtonAnswersWithIt)
{
    EXPECT_EQ(Show(MB_OKCANCEL, {},
                   [&](HWND box) {
                       // Cancel is the right one of two 75 x 23 buttons, 6 apart, centred 12 above
                       // the bottom of the client area.
                       RECT client{}, window{};
                       (void)GetClientRect(box, &client);
                       // With a client area 300 wide, Cancel's centre is at x = 150 + 3 + 37 =
                       // 190.
                       POINT cancel{client.right / 2 + 3 + 37, client.bottom - 12 - 11};
                       (void)ClientToScreen(box, &cancel);
                       (void)GetWindowRect(box, &window);
                       // InjectClick takes window coordinates, so the screen point is moved by the
                       // window's top-left corner.
                       m_display->InjectClick(reinterpret_cast<WindowId>(box),
                                              POINT{cancel.x - window.left, cancel.y - window.top});
                   }),
              IDCANCEL);
}

TEST_F(MessageBoxTest, TheOwnersTimerKeepsFiringWhileTheBoxIsUp)
{
    // Timer messages come only as the driver thread advances this fake clock.
    FakeClock clock;
    ASSERT_NE(SetTimer(m_owner, 1, 100, nullptr), 0u);
    std::thread driver([&] {
        while (g_ticks < 3) {
            // Each pass waits until one waiter is blocked on the clock, then advances it by the
            // timer's 100 ms period, so every pass can fire one tick.
            clock.AwaitTimedWaiters(1);
            clock.Advance(100);
            std::this_thread::yield();
        }
        // Enter is sent only after three ticks, so all of them were delivered from inside the
        // box's modal loop.
        m_display->InjectKeyPress(reinterpret_cast<WindowId>(m_owner), VK_RETURN, "");
    });
    EXPECT_EQ(MessageBoxA(m_owner, "Waiting", "Norra", MB_OK), IDOK);
    driver.join();
    EXPECT_GE(g_ticks.load(), 3);
    (void)KillTimer(m_owner, 1);
}

TEST_F(MessageBoxTest, TheBoxShowsItsCaptionAndItsText)
{
    int captionInk = 0, textInk = 0;
    (void)Show(MB_OK | MB_ICONINFORMATION, {{VK_RETURN, ""}}, [&](HWND box) {
        (void)UpdateWindow(box);
        RECT window{}, client{};
        (void)GetWindowRect(box, &window);
        (void)GetClientRect(box, &client);
        POINT origin{0, 0};
        (void)ClientToScreen(box, &origin);
        const auto id = reinterpret_cast<WindowId>(box);
        // These are the client area's offsets inside the window, in the coordinates WindowPixel
        // takes.
        const int clientTop = origin.y - window.top, clientLeft = origin.x - window.left;
        // White caption text on the active caption; black message text above the buttons.
        for (int y = 4; y < clientTop - 2; ++y)
            for (int x = 4; x < 80; ++x)
                captionInk += (m_display->WindowPixel(id, x, y).value_or(0) & 0xFFFFFF) == 0xFFFFFF;
        // The rows stop 40 above the client bottom, so the button area is left out of the ink
        // count.
        for (int y = clientTop; y < clientTop + client.bottom - 40; ++y)
            for (int x = clientLeft + 50; x < clientLeft + client.right - 8; ++x)
                textInk += IsDark(m_display->WindowPixel(id, x, y).value_or(0xFFFFFF));
    });
    // More than 20 matching pixels counts as text having been drawn.
    EXPECT_GT(captionInk, 20);
    EXPECT_GT(textInk, 20);
}

// A caption longer than the text widens the box until the whole title shows beside the close
// button, but never past the screen.
TEST_F(MessageBoxTest, TheBoxWidensForItsCaptionWithinTheScreen)
{
    // The second caption, 300 characters long, cannot fit on the screen, so it tests the limit at
    // the screen width.
    const std::string captions[] = {"Control Gallery: the Modem controls", std::string(300, 'W')};
    for (const std::string& caption : captions) {
        RECT window{};
        int room = 0;
        // The callback is set directly because this test passes its own caption to MessageBoxA
        // instead of using Show.
        g_inBox = [&](HWND box) {
            (void)GetWindowRect(box, &window);
            RECT outer = window;
            (void)OffsetRect(&outer, -window.left, -window.top);
            const auto layout =
                winapi_user::detail::LayoutNonClient(static_cast<DWORD>(GetWindowLongPtrA(box, GWL_STYLE)),
                                                     static_cast<DWORD>(GetWindowLongPtrA(box, GWL_EXSTYLE)), outer);
            // The caption room is worked out by the same non-client layout code, from the box's
            // actual styles and size.
            const RECT text = winapi_user::detail::CaptionTextRect(layout);
            room = text.right - text.left;
        };
        m_display->InjectKeyPress(reinterpret_cast<WindowId>(m_owner), VK_RETURN, "");
        (void)PostMessageA(m_owner, WM_NULL, 0, 0);
        EXPECT_EQ(MessageBoxA(m_owner, "Done.", caption.c_str(), MB_OK), IDOK);
        const int width = window.right - window.left, screen = GetSystemMetrics(SM_CXSCREEN);
        EXPECT_LE(width, screen) << caption;
        // Either the caption fits beside the close button, or the box has been clamped to exactly
        // the screen width.
        EXPECT_TRUE(room >= winapi_user::detail::CaptionTextWidth(caption) || width == screen) << caption;
    }
}

TEST_F(MessageBoxTest, AHandlerAnswersInsteadOfTheBox)
{
    std::string seen;
    // The handler answers in place of the box, and it receives the owner, text, caption and type
    // unchanged.
    SetMessageBoxHandler([&](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        EXPECT_EQ(owner, m_owner);
        EXPECT_EQ(type, static_cast<UINT>(MB_YESNO));
        seen = caption + ": " + text;
        return IDNO;
    });
    EXPECT_EQ(MessageBoxA(m_owner, "Quit?", "Norra", MB_YESNO), IDNO);
    // The handler is removed so that later calls show a real box.
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(seen, "Norra: Quit?");
    // No dialog-class window was created while the handler answered.
    EXPECT_EQ(FindWindowA("#32770", nullptr), nullptr);
}

} // namespace
