/*
 * Implements the ListTest fixture. HostProc is the host window's procedure and writes everything
 * into the single static Recorded that Host returns. The input helpers inject events through the
 * headless display and then pump messages, so their effects have landed when each call returns.
 * SetUp selects the headless display, creates and shows the host, and resets the record. TearDown
 * releases capture, destroys the host and resets the record again, so no test sees another test's
 * recordings or callbacks.
 */
#include "ListBoxFixture.h"

#include "platform/winapi/controls/CommCtrl.h"
#include "tests/support/windows/HeadlessWindows.h"

namespace {

// Each WM_COMMAND is recorded as the sending control (lParam) and its notification code (high word
// of wParam) before react is called, so a reaction that destroys the control is already recorded.
// Colour queries fall back to DefWindowProcA when no callback is set.
LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& host = ListTest::Host();
    switch (message) {
    case WM_COMMAND:
        host.commands.emplace_back(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        if (host.react)
            host.react(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (host.colours)
            return reinterpret_cast<LRESULT>(host.colours(reinterpret_cast<HDC>(wParam)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CTLCOLORSELECTION:
        if (host.selection)
            return reinterpret_cast<LRESULT>(host.selection(reinterpret_cast<HDC>(wParam)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The struct is copied by value into draws. Returning TRUE reports the item as handled.
    case WM_DRAWITEM:
        host.draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // heights, when set, replaces the measured height before the struct is copied, so measures
        // holds the answer the control received.
        if (host.heights)
            measure->itemHeight = host.heights(measure->itemID);
        host.measures.push_back(*measure);
        return TRUE;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

ListTest::Recorded& ListTest::Host()
{
    // A function-local static: one record shared by all tests and by HostProc, which has no other
    // way to reach the fixture.
    static Recorded recorded;
    return recorded;
}

void ListTest::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    InitCommonControls();
    m_host = MakeHostWindow("ListHost", HostProc, COLOR_BTNFACE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 420},
                            "Host");
    // The record is reset after the first pump, so messages from creating and showing the host are
    // not counted.
    Pump();
    Host() = Recorded{};
}

void ListTest::TearDown()
{
    (void)ReleaseCapture();
    (void)DestroyWindow(m_host);
    // Pumping after the destroy delivers the destruction messages before the record is reset.
    Pump();
    Host() = Recorded{};
}

HWND ListTest::MakeList(DWORD style, RECT rect) const
{
    // Every list and combo gets the same CONTROL_ID, so tests tell controls apart by window
    // handle, as Notifications does.
    return MakeChild(m_host, "ListBox", "", style, rect, CONTROL_ID);
}

HWND ListTest::MakeCombo(DWORD style, RECT rect) const
{
    return MakeChild(m_host, "ComboBox", "", style, rect, CONTROL_ID);
}

void ListTest::Fill(HWND control, UINT message, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        (void)SendMessageA(control, message, 0, reinterpret_cast<LPARAM>(text));
}

void ListTest::Click(HWND hwnd, POINT client)
{
    // The point is given in hwnd's client coordinates and passed through InTopLevel with the
    // top-level id, because input is injected into the top-level window.
    m_display->InjectClick(TopLevelId(hwnd), InTopLevel(hwnd, client));
    Pump();
}

void ListTest::Button(HWND hwnd, POINT client, bool down)
{
    m_display->InjectMouseButton(TopLevelId(hwnd), InTopLevel(hwnd, client), MouseButton::Left, down);
    Pump();
}

void ListTest::MoveMouse(HWND hwnd, POINT client)
{
    m_display->InjectMouseMove(TopLevelId(hwnd), InTopLevel(hwnd, client));
    Pump();
}

void ListTest::Key(unsigned virtualKey, unsigned modifiers)
{
    // Keys and text are injected into the host's top-level window, so tests give the control focus
    // first.
    m_display->InjectKeyPress(TopLevelId(m_host), virtualKey, {}, modifiers);
    Pump();
}

void ListTest::Type(const std::string& text)
{
    m_display->InjectText(TopLevelId(m_host), text);
    Pump();
}

void ListTest::Pump() { PumpMessages(); }

std::vector<WORD> ListTest::Notifications(HWND from)
{
    std::vector<WORD> codes;
    // Keeps only the codes from `from`, in the order they arrived.
    for (const auto& [hwnd, code] : Host().commands)
        if (hwnd == from)
            codes.push_back(code);
    return codes;
}

void ListTest::Forget()
{
    // Only heights survives the reset; react, colours and selection are dropped along with the
    // recordings.
    auto heights = Host().heights;
    Host() = Recorded{};
    Host().heights = std::move(heights);
}

std::string ItemText(HWND control, UINT message, int index)
{
    // The buffer starts zeroed, and texts must fit in 255 characters plus the terminator.
    char buffer[256] = {};
    (void)SendMessageA(control, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}
