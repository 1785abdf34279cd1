/*
 * Provides the fixture for control tests. SetUp selects the headless display, registers the button
 * and scroll bar classes, and makes a top-level parent. The parent's window procedure appends each
 * control notice to the shared ParentRecord. Tests create children through Control, drive them
 * with injected input, and read the notices back filtered by message.
 */
#include "ButtonFixture.h"

#include "tests/support/windows/HeadlessWindows.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/ScrollBarControl.h"

namespace {

constexpr const char* PARENT_CLASS = "ControlParent";

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // For WM_COMMAND, the notification code is the high word and the control id the low word.
        Record().notices.push_back({message, HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), 0});
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll messages are stored the other way round: the scroll code from the low word, the
        // position from the high word.
        Record().notices.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam), 0});
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        Record().notices.push_back({message, static_cast<WORD>(item->itemAction), static_cast<WORD>(item->CtlID),
                                    item->hwndItem, item->itemState});
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        // Without a brush set by the test, the default handling picks the colour.
        if (Record().staticBrush)
            return reinterpret_cast<LRESULT>(Record().staticBrush);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

ParentRecord& Record()
{
    static ParentRecord record;
    return record;
}

void ControlFixture::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    RegisterButtonClass();
    RegisterScrollBarClass();
    // Reset before the parent exists, so no notice from an earlier test leaks in.
    Record() = ParentRecord{};
    m_parent = MakeHostWindow(PARENT_CLASS, ParentProc, COLOR_WINDOW, WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    Pump();
}

void ControlFixture::TearDown()
{
    (void)ReleaseCapture();
    (void)DestroyWindow(m_parent);
    Pump();
    // Deleted only after the parent that returned it is destroyed.
    if (Record().staticBrush)
        (void)DeleteObject(Record().staticBrush);
    Record() = ParentRecord{};
}

HWND ControlFixture::Control(const char* className, const char* text, DWORD style, RECT rect, int id)
{
    const HWND hwnd = MakeChild(m_parent, className, text, style, rect, id);
    Pump();
    return hwnd;
}

void ControlFixture::Pump() { PumpMessages(); }

void ControlFixture::Click(HWND control, POINT client)
{
    m_display->InjectClick(TopLevelId(control), InTopLevel(control, client));
    Pump();
}

// Press and MoveTo do not pump, so a test can queue a move and a release before dispatching both.
void ControlFixture::Press(HWND control, POINT client, bool down)
{
    m_display->InjectMouseButton(TopLevelId(control), InTopLevel(control, client), MouseButton::Left, down);
}

void ControlFixture::MoveTo(HWND control, POINT client, bool leftDown)
{
    const unsigned modifiers = leftDown ? static_cast<unsigned>(ModLeftButton) : 0u;
    m_display->InjectMouseMove(TopLevelId(control), InTopLevel(control, client), modifiers);
}

void ControlFixture::Key(unsigned virtualKey, bool down)
{
    // Keys are injected for the parent's top-level window, whichever child has focus.
    m_display->InjectKey(TopLevelId(m_parent), virtualKey, down);
    Pump();
}

std::uint32_t ControlFixture::Shown(HWND control, POINT client) const
{
    return ShownPixel(*m_display, control, client);
}

std::uint32_t ControlFixture::Rgb(COLORREF color) { return RgbOf(color); }

std::vector<ParentNotice> ControlFixture::Notices(UINT message) const
{
    std::vector<ParentNotice> found;
    for (const ParentNotice& notice : Record().notices)
        if (notice.message == message)
            found.push_back(notice);
    return found;
}
