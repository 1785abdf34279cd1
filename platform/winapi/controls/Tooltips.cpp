/*
 * Implements a tooltip control. Tools are registered by message, and pointer messages from their
 * windows arrive either relayed by the caller or through a subclass. Hovering a tool starts an
 * initial timer that shows the tip below the pointer, then an autopop timer that hides it. Tracked
 * tools are shown instead at a position set by message. Hovered, shown and tracked states are kept
 * as (window, id) keys that are looked up again in the tool list. Show and Pop notify the tool's
 * window, which may destroy the tip; callers stop touching state when they report so.
 */
#include "platform/winapi/controls/Tooltips.h"

#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ids for SetTimer on the tip's own window; WM_TIMER's wParam tells them apart in TimerExpired.
constexpr UINT_PTR INITIAL_TIMER = 1;
constexpr UINT_PTR AUTOPOP_TIMER = 2;
// Padding on each side of the text: added twice in Measure and taken off by InflateRect in Paint.
constexpr int TEXT_MARGIN = 2;
// A tip shown by hovering sits this far below the pointer, clear of the arrow.
constexpr int CURSOR_MARGIN = 20;

// One tool as given by TTM_ADDTOOLA, identified by its (hwnd, id) pair; when callback is set, text
// stays empty and is asked for on every show.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    // Client coordinates of hwnd that trigger the tip; ignored for TTF_IDISHWND tools, whose id is
    // itself the window.
    RECT rect{};
    std::string text;
    bool callback = false;
    LPARAM lParam = 0;
};

// Which tool a state refers to; tools are looked up again each time, as the list may change.
struct ToolKey {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    // When false the key names no tool, and Is is false for every tool.
    bool set = false;
    [[nodiscard]] bool Is(const Tool& tool) const { return set && tool.hwnd == hwnd && tool.id == id; }
};

HFONT TipFont()
{
    // Built once on first use from the status font of the non-client metrics, then kept for the
    // process's life.
    static const HFONT font = [] {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof(metrics);
        (void)SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectA(&metrics.lfStatusFont);
    }();
    return font;
}

bool IsMouseMessage(UINT message)
{
    // WM_MOUSELEAVE lies outside the client mouse range, so it is added by hand; non-client mouse
    // messages are not included.
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE;
}

// The subclass of a tool's window; its data is the tip's window.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tip);

class Tooltip final : public ControlInstance {
public:
    // Defaults follow the double-click time: with 500 ms the tip appears after 500 ms, hides after
    // 5000 ms, and reappears after 100 ms. The style mask keeps only the low word of the creator's
    // style, which holds control bits such as TTS_NOPREFIX.
    explicit Tooltip(HWND self) : ControlInstance(self), m_initial(GetDoubleClickTime())
    {
        m_autoPop = m_initial * 10;
        m_reshow = m_initial / 5;
        // Whatever the creator asked for, a tip is a framed popup that stays on top.
        const auto style = static_cast<DWORD>(GetWindowLongA(self, GWL_STYLE));
        (void)SetWindowLongA(self, GWL_STYLE, static_cast<LONG>((style & 0xFFFF) | WS_POPUP | WS_BORDER));
        // WS_EX_TOOLWINDOW keeps the popup off the taskbar.
        const auto exStyle = static_cast<DWORD>(GetWindowLongA(self, GWL_EXSTYLE));
        (void)SetWindowLongA(self, GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Linear search; Add refuses duplicate pairs, so at most one tool matches.
    Tool* Find(HWND hwnd, UINT_PTR id);
    Tool* Find(const TOOLINFOA* info) { return info ? Find(info->hwnd, info->uId) : nullptr; }
    Tool* Find(const ToolKey& key) { return key.set ? Find(key.hwnd, key.id) : nullptr; }
    // Tracked tools are skipped, so hovering never shows them; an id-is-window tool matches
    // anywhere in its window; the first match in adding order wins.
    Tool* ToolAt(HWND window, POINT client);
    BOOL Add(const TOOLINFOA* info);
    void Delete(const TOOLINFOA* info);
    void UpdateText(const TOOLINFOA* info);
    static void StoreText(Tool& tool, LPSTR text);
    void Relay(const MSG& msg);
    void Hover(HWND window, POINT client);
    void StopHovering();
    void TimerExpired(UINT_PTR id);
    void TrackActivate(bool on, const TOOLINFOA* info);
    // These are false when the tool's window destroyed the tip as it heard.
    [[nodiscard]] bool Show(Tool& tool, POINT at);
    [[nodiscard]] bool Pop();
    void Resize();
    [[nodiscard]] std::string TextOf(const Tool& tool) const;
    [[nodiscard]] UINT TextFormat() const;
    [[nodiscard]] SIZE Measure() const;
    void Paint(HDC dc) const;
    void SetDelay(WPARAM which, int delay);
    void Subclass(HWND window);
    void Unsubclass(HWND window);
    [[nodiscard]] Reply Notify(const Tool& tool, UINT code) const;

    // push_back and erase move the elements, which is why state is held as keys rather than
    // pointers.
    std::vector<Tool> m_tools;
    bool m_active = true;
    // Negative means no limit: a single line measured against the screen width. Zero or more wraps
    // words at that width.
    int m_maxWidth = -1;
    UINT m_initial;
    UINT m_autoPop;
    UINT m_reshow;
    // Tool whose initial timer is running; m_shown is the tool whose tip is on screen; m_tracked
    // is the tool started by TTM_TRACKACTIVATE.
    ToolKey m_hovered;
    ToolKey m_shown;
    ToolKey m_tracked;
    // Screen position from TTM_TRACKPOSITION, used when tracking starts and applied while a
    // tracked tip is up.
    POINT m_trackPos{};
    // Text on screen; Measure and Paint read this copy, not the tool.
    std::string m_text;
};

Tool* Tooltip::Find(HWND hwnd, UINT_PTR id)
{
    const auto found = std::find_if(m_tools.begin(), m_tools.end(),
                                    [&](const Tool& tool) { return tool.hwnd == hwnd && tool.id == id; });
    return found == m_tools.end() ? nullptr : &*found;
}

Tool* Tooltip::ToolAt(HWND window, POINT client)
{
    for (Tool& tool : m_tools) {
        if (tool.flags & TTF_TRACK)
            continue;
        if ((tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) == window
                                        : tool.hwnd == window && PtInRect(&tool.rect, client))
            return &tool;
    }
    return nullptr;
}

void Tooltip::StoreText(Tool& tool, LPSTR text)
{
    tool.callback = text == LPSTR_TEXTCALLBACKA;
    // Texts in string resources (an id in place of the pointer) are not supported: no text.
    tool.text = tool.callback || IS_INTRESOURCE(text) ? std::string() : std::string(text);
}

BOOL Tooltip::Add(const TOOLINFOA* info)
{
    // Fails for a null info, a null window, or a pair already in the list.
    if (!info || !info->hwnd || Find(info))
        return FALSE;
    Tool tool;
    tool.flags = info->uFlags;
    tool.hwnd = info->hwnd;
    tool.id = info->uId;
    tool.rect = info->rect;
    tool.lParam = info->lParam;
    StoreText(tool, info->lpszText);
    m_tools.push_back(tool);
    // Subclass the window that receives the pointer messages, which is the id itself for
    // TTF_IDISHWND.
    if (tool.flags & TTF_SUBCLASS)
        Subclass((tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd);
    return TRUE;
}

void Tooltip::Delete(const TOOLINFOA* info)
{
    Tool* tool = Find(info);
    if (!tool)
        return;
    // If hiding made the tool's window destroy the tip, nothing more is touched.
    if (m_shown.Is(*tool) && !Pop())
        return;
    if (m_hovered.Is(*tool))
        StopHovering();
    const HWND window = (tool->flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool->id) : tool->hwnd;
    const bool subclassed = (tool->flags & TTF_SUBCLASS) != 0;
    // The tool pointer is not used past the erase; the window and flag were copied before it.
    m_tools.erase(m_tools.begin() + (tool - m_tools.data()));
    // Several tools may share a window, so the subclass is removed only when the last subclassing
    // tool for it goes.
    const bool stillUsed = std::any_of(m_tools.begin(), m_tools.end(), [&](const Tool& other) {
        return (other.flags & TTF_SUBCLASS) &&
               ((other.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(other.id) : other.hwnd) == window;
    });
    if (subclassed && !stillUsed)
        Unsubclass(window);
}

void Tooltip::UpdateText(const TOOLINFOA* info)
{
    Tool* tool = Find(info);
    if (!tool)
        return;
    StoreText(*tool, info->lpszText);
    // Only the text and size of a shown tip are refreshed; its position stays.
    if (m_shown.Is(*tool)) {
        m_text = TextOf(*tool);
        // The tool's window may have destroyed the tip while it gave the text.
        if (Stands())
            Resize();
    }
}

std::string Tooltip::TextOf(const Tool& tool) const
{
    if (!tool.callback)
        return tool.text;
    // The window may either point lpszText at its own string or write into szText. Null, the
    // callback marker and a resource id all fall back to szText, which starts zeroed and so reads
    // as empty.
    NMTTDISPINFOA info{};
    info.hdr = NMHDR{Window(), tool.id, TTN_GETDISPINFOA};
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    (void)SendTo(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(info.lpszText) &&
        info.lpszText != info.szText)
        return info.lpszText;
    // The buffer need not be terminated: read no further than its end.
    return std::string(info.szText, strnlen(info.szText, sizeof(info.szText)));
}

Reply Tooltip::Notify(const Tool& tool, UINT code) const
{
    // The tip is the sender and the tool's id goes in both idFrom and wParam.
    NMHDR header{Window(), tool.id, code};
    return SendTo(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
}

void Tooltip::Relay(const MSG& msg)
{
    // A click or leaving the window hides a hover tip, but a tracked tip stays up.
    switch (msg.message) {
    case WM_MOUSEMOVE:
        Hover(msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSELEAVE:
        StopHovering();
        if (!m_tracked.set)
            (void)Pop();
        break;
    default:
        break;
    }
}

void Tooltip::Hover(HWND window, POINT client)
{
    Tool* tool = ToolAt(window, client);
    // Moving within the tool already shown or pending leaves everything alone, so the timer isn't
    // restarted on each move.
    if (tool && (m_shown.Is(*tool) || m_hovered.Is(*tool)))
        return;
    // A hover tip was up and the pointer moved to another tool or to none; the next tip then uses
    // the shorter reshow delay.
    const bool tipWasUp = m_shown.set && !m_tracked.set;
    if (tipWasUp && !Pop())
        return;
    StopHovering();
    if (!tool || !m_active)
        return;
    m_hovered = ToolKey{tool->hwnd, tool->id, true};
    (void)SetTimer(Window(), INITIAL_TIMER, tipWasUp ? m_reshow : m_initial, nullptr);
    // Ask for WM_MOUSELEAVE from the window; once relayed, it ends the hover.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
    (void)TrackMouseEvent(&track);
}

void Tooltip::StopHovering()
{
    (void)KillTimer(Window(), INITIAL_TIMER);
    m_hovered = ToolKey{};
}

void Tooltip::TimerExpired(UINT_PTR id)
{
    (void)KillTimer(Window(), id);
    if (id == AUTOPOP_TIMER) {
        (void)Pop();
        return;
    }
    // The hovered tool may have been deleted since the timer started, in which case Find gives
    // null.
    Tool* tool = Find(m_hovered);
    m_hovered = ToolKey{};
    if (!tool || !m_active)
        return;
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    if (!Show(*tool, POINT{cursor.x, cursor.y + CURSOR_MARGIN}))
        return;
    // Show returns true with nothing on screen when the text is empty, so autopop is armed only if
    // a tip really went up.
    if (m_shown.set)
        (void)SetTimer(Window(), AUTOPOP_TIMER, m_autoPop, nullptr);
}

void Tooltip::TrackActivate(bool on, const TOOLINFOA* info)
{
    Tool* tool = Find(info);
    // Turning off acts only on the tool being tracked, and tracking is forgotten only if the tip
    // survived the pop.
    if (!on) {
        if (tool && m_tracked.Is(*tool) && Pop())
            m_tracked = ToolKey{};
        return;
    }
    if (!tool || !(tool->flags & TTF_TRACK) || !m_active)
        return;
    // Any tip already up is hidden first. m_tracked is set even if Show finds empty text and shows
    // nothing.
    if (!Pop())
        return;
    m_tracked = ToolKey{tool->hwnd, tool->id, true};
    (void)Show(*tool, m_trackPos);
}

bool Tooltip::Show(Tool& tool, POINT at)
{
    // The text comes first because a callback may destroy the tip. With empty text the result is
    // whether the tip still stands, and nothing is shown.
    m_text = TextOf(tool);
    if (!Stands() || m_text.empty())
        return Stands();
    // Size and place are set before TTN_SHOW, and the later call neither moves nor sizes, so a
    // placement made by the tool's window stays. m_shown is set first so a Pop during the
    // notification finds the tip.
    const SIZE size = Measure();
    (void)SetWindowPos(Window(), HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
    m_shown = ToolKey{tool.hwnd, tool.id, true};
    // A non-zero answer means the tool's window placed the tip itself.
    if (!Notify(tool, TTN_SHOW).stands)
        return false;
    (void)SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    (void)InvalidateRect(Window(), nullptr, TRUE);
    return true;
}

bool Tooltip::Pop()
{
    (void)KillTimer(Window(), AUTOPOP_TIMER);
    // Autopop is killed even with nothing shown. m_shown is cleared before hiding and notifying,
    // so a re-entrant call sees no tip.
    if (!m_shown.set)
        return true;
    const ToolKey shown = m_shown;
    m_shown = ToolKey{};
    (void)ShowWindow(Window(), SW_HIDE);
    const Tool* tool = Find(shown);
    // TTN_POP goes only to a tool still in the list.
    return tool == nullptr || Notify(*tool, TTN_POP).stands;
}

void Tooltip::Resize()
{
    // Keeps the position and z-order; only the size follows the new text or width.
    const SIZE size = Measure();
    (void)SetWindowPos(Window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    (void)InvalidateRect(Window(), nullptr, TRUE);
}

UINT Tooltip::TextFormat() const
{
    // TTS_NOPREFIX is read from the style on each call, so a later style change takes effect.
    const bool noPrefix = (GetWindowLongA(Window(), GWL_STYLE) & TTS_NOPREFIX) != 0;
    return DT_EXPANDTABS | DT_LEFT | (noPrefix ? DT_NOPREFIX : 0) | (m_maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

SIZE Tooltip::Measure() const
{
    // DT_CALCRECT fills right and bottom. For text 100 by 13 the client size is 104 by 17, and
    // AdjustWindowRectEx then adds the border. The tip font is selected so the size matches Paint.
    RECT text{0, 0, m_maxWidth >= 0 ? m_maxWidth : GetSystemMetrics(SM_CXSCREEN), 0};
    const HDC dc = GetDC(Window());
    {
        const SelectionGuard font(dc, TipFont());
        (void)DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text, TextFormat() | DT_CALCRECT);
    }
    (void)ReleaseDC(Window(), dc);
    RECT window{0, 0, text.right + 2 * TEXT_MARGIN, text.bottom + 2 * TEXT_MARGIN};
    (void)AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongA(Window(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongA(Window(), GWL_EXSTYLE)));
    return SIZE{window.right - window.left, window.bottom - window.top};
}

void Tooltip::Paint(HDC dc) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    (void)FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    // SavedDC puts back the selections and modes changed below once painting ends.
    const SavedDC saved(dc);
    (void)SelectObject(dc, TipFont());
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    InflateRect(&client, -TEXT_MARGIN, -TEXT_MARGIN);
    (void)DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &client, TextFormat());
}

void Tooltip::SetDelay(WPARAM which, int delay)
{
    // A negative delay restores the default derived from the double-click time. TTDT_AUTOMATIC
    // sets all three from one value: 400 gives 400, 4000 and 80.
    const UINT initial = delay < 0 ? GetDoubleClickTime() : static_cast<UINT>(delay);
    switch (which) {
    case TTDT_AUTOMATIC:
        m_initial = initial;
        m_autoPop = initial * 10;
        m_reshow = initial / 5;
        break;
    case TTDT_RESHOW:
        m_reshow = delay < 0 ? GetDoubleClickTime() / 5 : initial;
        break;
    case TTDT_AUTOPOP:
        m_autoPop = delay < 0 ? GetDoubleClickTime() * 10 : initial;
        break;
    case TTDT_INITIAL:
        m_initial = initial;
        break;
    default:
        break;
    }
}

void Tooltip::Subclass(HWND window)
{
    // GetWindowSubclass matches on proc and id only, so a window already subclassed for another
    // tip keeps relaying to that tip.
    if (!IsWindow(window) || GetWindowSubclass(window, &SubclassProc, 0, nullptr))
        return;
    (void)SetWindowSubclass(window, &SubclassProc, 0, reinterpret_cast<DWORD_PTR>(Window()));
}

void Tooltip::Unsubclass(HWND window)
{
    DWORD_PTR tip = 0;
    // The subclass is removed only if its data names this tip.
    if (GetWindowSubclass(window, &SubclassProc, 0, &tip) && tip == reinterpret_cast<DWORD_PTR>(Window()))
        (void)RemoveWindowSubclass(window, &SubclassProc, 0);
}

LRESULT Tooltip::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read for every message but used only by the tool messages, whose lParam is a TOOLINFOA.
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintControl(Window(), reinterpret_cast<HDC>(wParam), [this](HDC dc) { Paint(dc); });
    // Paint fills the whole client area itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // The pointer passes through to the window beneath, so the tip never takes the hover from
        // its tool.
        return HTTRANSPARENT;
    case WM_TIMER:
        TimerExpired(wParam);
        return 0;
    case WM_DESTROY:
        if (!Pop())
            return 0;
        StopHovering();
        // Removing the subclasses stops the tools' windows relaying to this tip after it is gone.
        for (const Tool& tool : m_tools)
            if (tool.flags & TTF_SUBCLASS)
                Unsubclass((tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd);
        return 0;
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active) {
            StopHovering();
            if (Pop())
                m_tracked = ToolKey{};
        }
        return 0;
    case TTM_SETDELAYTIME:
        // The low word is taken as a signed short so that -1 reaches SetDelay as negative.
        SetDelay(wParam, static_cast<short>(LOWORD(lParam)));
        return 0;
    case TTM_ADDTOOLA:
        return Add(info);
    case TTM_DELTOOLA:
        Delete(info);
        return 0;
    case TTM_NEWTOOLRECTA:
        // Only the rect changes; a tip already up stays where it is.
        if (Tool* tool = Find(info))
            tool->rect = info->rect;
        return 0;
    case TTM_RELAYEVENT:
        if (lParam)
            Relay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_UPDATETIPTEXTA:
        UpdateText(info);
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_TRACKACTIVATE:
        TrackActivate(wParam != 0, info);
        return 0;
    case TTM_TRACKPOSITION:
        // Signed x in the low word and y in the high word, in screen coordinates; the tip moves
        // only while a tracked tip is up.
        m_trackPos = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (m_tracked.set && m_shown.set)
            (void)SetWindowPos(Window(), nullptr, m_trackPos.x, m_trackPos.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = m_maxWidth;
        m_maxWidth = static_cast<int>(lParam);
        if (m_shown.set)
            Resize();
        // The previous width is returned, and a shown tip is resized to the new one.
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return m_maxWidth;
    case TTM_POP:
        if (Pop())
            m_tracked = ToolKey{};
        return 0;
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tip)
{
    if (IsMouseMessage(message)) {
        // The mouse message is copied into a MSG and sent to the tip synchronously; it still goes
        // on to the window afterwards.
        MSG msg{};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        (void)SendMessageA(reinterpret_cast<HWND>(tip), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

bool RegisterTooltipsClass()
{
    // CS_SAVEBITS keeps the screen under the popup, so hiding it needs no repaint of what lies
    // beneath.
    return RegisterControlInstanceClass<Tooltip>(TOOLTIPS_CLASSA, CS_SAVEBITS | CS_DBLCLKS);
}
