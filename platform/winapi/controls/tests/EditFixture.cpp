/*
 * Hosts edit controls in a shown top-level window on a headless display, and drives them with
 * injected input the way a user would. The parent's window procedure counts each WM_COMMAND
 * notification code sent by a child. It can also run a reaction set by the test, and can answer
 * WM_CTLCOLORSELECTION with colours set by the test. That state sits in three function-local
 * statics, which the procedure and the fixture's static helpers both use, so TearDown clears the
 * reaction and the answer before the next test. Every input helper addresses the host window and
 * then pumps messages, so a test sees the effects straight away.
 */
#include "EditFixture.h"

#include "tests/support/windows/HeadlessWindows.h"

#include "platform/winapi/controls/RichEdit.h"

#include <functional>
#include <map>
#include <utility>

namespace {

constexpr char PARENT_CLASS[] = "EditTestParent";

// Keyed by the notification code, HIWORD(wParam) of WM_COMMAND, and counts every child alike.
std::map<WORD, int>& Notifications()
{
    static std::map<WORD, int> counts;
    return counts;
}

std::function<void(HWND, WORD)>& Reaction()
{
    static std::function<void(HWND, WORD)> react;
    return react;
}

std::optional<AnsweredSelectionColors>& SelectionAnswer()
{
    static std::optional<AnsweredSelectionColors> answer;
    return answer;
}

// The selection answer applies only while one is set; every message, the counted ones included,
// still reaches DefWindowProcA.
LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CTLCOLORSELECTION && SelectionAnswer()) {
        // SetDCBrushColor colours the DC's stock DC_BRUSH, so returning that brush makes the edit
        // paint the band in the answered colour.
        const auto dc = reinterpret_cast<HDC>(wParam);
        (void)SetTextColor(dc, SelectionAnswer()->text);
        (void)SetDCBrushColor(dc, SelectionAnswer()->band);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    // Only control notifications carry the sender's handle in lParam, so menu and accelerator
    // commands (lParam 0) are not counted. Counting comes before the reaction, so a notification
    // whose reaction destroys the sender is still counted.
    if (msg == WM_COMMAND && lParam != 0) {
        ++Notifications()[HIWORD(wParam)];
        if (Reaction())
            Reaction()(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void EditFixture::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    RegisterEditClass();
    RegisterRichEditClass();
    m_main = MakeHostWindow(PARENT_CLASS, ParentProc, COLOR_3DFACE, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            {50, 50, 450, 350}, "Edits");
    // Pumping first delivers creation messages, so clearing afterwards starts each test at zero
    // counts.
    Pump();
    ClearNotifications();
}

void EditFixture::TearDown()
{
    // Cleared before DestroyWindow, so a lambda from the finished test can't run on notifications
    // sent during destruction or leak into the next test.
    Reaction() = nullptr;
    SelectionAnswer().reset();
    (void)DestroyWindow(m_main);
    Pump();
}

HWND EditFixture::MakeEdit(DWORD style, const char* text, RECT rect, const char* className)
{
    const HWND edit = MakeChild(m_main, className, text, style, rect, 100, WS_EX_CLIENTEDGE);
    (void)SetFocus(edit);
    Pump();
    ClearNotifications();
    return edit;
}

void EditFixture::Pump() { PumpMessages(); }

std::string EditFixture::Text(HWND edit)
{
    // One extra byte for the NUL that GetWindowTextA writes; the resize to its returned count
    // drops it, e.g. "abc" gets a 4-byte buffer, returns 3 and leaves size 3.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::pair<DWORD, DWORD> EditFixture::Selection(HWND edit)
{
    DWORD start = 0, end = 0;
    (void)SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

int EditFixture::Count(WORD code)
{
    const auto it = Notifications().find(code);
    // find, rather than operator[], so asking about an unseen code returns 0 without adding an
    // entry.
    return it == Notifications().end() ? 0 : it->second;
}

void EditFixture::ClearNotifications() { Notifications().clear(); }

void EditFixture::ReactWith(std::function<void(HWND from, WORD code)> react) { Reaction() = std::move(react); }

void EditFixture::AnswerSelectionWith(std::optional<AnsweredSelectionColors> colors) { SelectionAnswer() = colors; }

void EditFixture::Type(const std::string& text)
{
    m_display->InjectText(Id(), text);
    Pump();
}

void EditFixture::Press(unsigned key)
{
    // The keys that type a control character send it as their text, as the keyboard does.
    std::string text;
    // Ctrl plus a letter types its control character: with Ctrl held, 'C' gives 'C' - 'A' + 1 = 3.
    // GetKeyState sees Ctrl because Hold pumps its key event first.
    if (key == VK_BACK)
        text = "\b";
    else if (key == VK_RETURN)
        text = "\r";
    else if (key == VK_TAB)
        text = "\t";
    else if (key == VK_ESCAPE)
        text = "\x1B";
    else if ((GetKeyState(VK_CONTROL) & 0x8000) && key >= 'A' && key <= 'Z')
        text = std::string(1, static_cast<char>(key - 'A' + 1));
    m_display->InjectKeyPress(Id(), key, text);
    Pump();
}

void EditFixture::Hold(unsigned key, bool down)
{
    m_display->InjectKey(Id(), key, down);
    Pump();
}

void EditFixture::PressWith(unsigned modifierKey, unsigned key)
{
    // The modifier goes down before the key and up after it, so Press's GetKeyState check and the
    // edit both see it held.
    Hold(modifierKey, true);
    Press(key);
    Hold(modifierKey, false);
}

void EditFixture::ButtonAt(HWND child, POINT client, bool down)
{
    // Only Shift is forwarded with the button, which lets a shift-click extend the selection.
    const unsigned modifiers = (GetKeyState(VK_SHIFT) & 0x8000) ? static_cast<unsigned>(ModShift) : 0U;
    m_display->InjectMouseButton(Id(), InTopLevel(child, client), MouseButton::Left, down, modifiers);
    Pump();
}

void EditFixture::MoveTo(HWND child, POINT client)
{
    // Every move reports the left button as held, so it reads as a drag.
    m_display->InjectMouseMove(Id(), InTopLevel(child, client), ModLeftButton);
    Pump();
}

void EditFixture::DoubleClickAt(HWND child, POINT client)
{
    // Two clicks at the same point with no pump between them.
    m_display->InjectClick(Id(), InTopLevel(child, client));
    m_display->InjectClick(Id(), InTopLevel(child, client));
    Pump();
}

std::uint32_t EditFixture::Pixel(HWND child, POINT client) const
{
    // Pending paints are pumped first, so the pixel reflects the edit's current state.
    Pump();
    return ShownPixel(*m_display, child, client);
}

std::uint32_t EditFixture::Rgb(COLORREF color) { return RgbOf(color); }
