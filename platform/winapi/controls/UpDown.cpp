/*
 * Implements the up-down control: a window split into two arrow halves that steps an integer
 * position within a range, can keep that position as a buddy window's text, and reports each step
 * to its parent. Mouse presses, arrow keys on the control, and arrow keys on a subclassed buddy
 * all end in Step. Step asks the parent with UDN_DELTAPOS before moving, then sends WM_VSCROLL or
 * WM_HSCROLL. While an arrow is held, a repeat timer calls Step again, and the acceleration table
 * picks larger increments as seconds pass since the press. Range, position, base, buddy and press
 * state live in one UpDown instance per window.
 */
#include "platform/winapi/controls/UpDown.h"

#include "platform/rtl/LocaleSettings.h"
#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"
#include "platform/winapi/user/HotTracker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The only timer the control sets. OnButtonDown arms it with the longer first delay, and OnTimer
// re-arms the same id with the shorter one, replacing the pending interval.
constexpr UINT_PTR REPEAT_TIMER = 1;
constexpr UINT FIRST_REPEAT_MS = 500;
constexpr UINT REPEAT_MS = 100;
// Used by AlignToBuddy while the up-down's window rectangle has no width yet.
constexpr int DEFAULT_WIDTH = 16;
// Sent by the buddy's subclass procedure: wParam TRUE steps up.
constexpr UINT UDM_ARROWKEY = WM_USER + 200;

// Up is the top half, or the right half under UDS_HORZ. None means outside the client area, or no
// press.
enum class Half { None, Up, Down };

// Base 16 ignores `thousands` and prints the bits as unsigned hex with a 0x prefix. Base 10 puts
// ThousandSeparator before every third digit from the right.
std::string FormatPos(int pos, int base, bool thousands)
{
    char text[32];
    if (base == 16) {
        (void)std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(pos));
        return text;
    }
    (void)std::snprintf(text, sizeof text, "%d", pos);
    std::string digits = text;
    if (!thousands)
        return digits;
    // Skips the minus sign so that no separator lands right after it. For -1234567 (size 8),
    // separators go in at 5 and then at 2, giving -1,234,567 with a comma; the loop stops when at
    // reaches 2.
    const std::size_t first = pos < 0 ? 1 : 0;
    for (std::size_t at = digits.size(); at > first + 3; at -= 3)
        digits.insert(at - 3, 1, ThousandSeparator);
    return digits;
}

// Accepts text as FormatPos writes it. Separators and spaces are dropped, then strtol must consume
// every remaining character. Empty or partly parsed text returns false and leaves `pos` unchanged.
// In base 16, strtol also takes the 0x prefix.
bool ParsePos(const std::string& text, int base, int& pos)
{
    std::string digits;
    for (const char c : text)
        if (c != ThousandSeparator && c != ' ')
            digits += c;
    if (digits.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, base);
    if (*end != '\0')
        return false;
    pos = static_cast<int>(value);
    return true;
}

// The subclass of an arrow-keys buddy; its data is the up-down's window.
LRESULT BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR owner)
{
    // The reference data is the up-down's handle stored by SetBuddy. When that handle is no longer
    // a window, the key passes on to the buddy as usual.
    const auto upDown = reinterpret_cast<HWND>(owner);
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(upDown)) {
        (void)SendMessageA(upDown, UDM_ARROWKEY, wParam == VK_UP, 0);
        // The key is consumed, so the buddy does not also act on it.
        return 0;
    }
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(hwnd, message, wParam, lParam) | 0x0001;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Per-window state of an up-down. Handle is the message entry point, and the other members are
// reached from it or from the destructor.
class UpDown final : public ControlInstance {
public:
    explicit UpDown(HWND hwnd) : ControlInstance(hwnd) {}
    // Removes this control's subclass from the buddy, so BuddyProc stops forwarding keys to this
    // window once it is gone.
    ~UpDown() override { ReleaseBuddy(); }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] bool HasStyle(DWORD bits) const { return (GetWindowLongA(Window(), GWL_STYLE) & bits) != 0; }
    // The range may be given with lower above upper. Low and High normalise it for clamping, while
    // m_lower and m_upper keep the direction that Step uses.
    [[nodiscard]] int Low() const { return std::min(m_lower, m_upper); }
    [[nodiscard]] int High() const { return std::max(m_lower, m_upper); }
    [[nodiscard]] Half HalfAt(POINT point) const;
    [[nodiscard]] RECT HalfRect(Half half) const;
    [[nodiscard]] int Increment() const;
    // The position, first read back from the buddy's text when the up-down keeps it.
    [[nodiscard]] int ReadPos(bool& error);

    LRESULT SetPos(int pos);
    void SetRange(int lower, int upper);
    HWND SetBuddy(HWND buddy);
    void ReleaseBuddy();
    void AlignToBuddy();
    void UpdateBuddy() const;
    // False when the parent destroyed the up-down as it heard of the step.
    [[nodiscard]] bool Step(bool up, int increment);
    void OnButtonDown(POINT point);
    void OnTimer();
    void EndPress();
    // The arrow under the pointer, drawn hot under a visual style.
    void TrackHot(POINT point);
    void Paint(HDC dc) const;
    [[nodiscard]] int SpinState(Half half) const;

    HWND m_buddy = nullptr;
    // The default range runs from 100 down to 0, so at first the up arrow lowers the value.
    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    int m_base = 10;
    // Need not be sorted, because Increment takes the last entry whose nSec has passed. The
    // default steps by 1 at once, by 5 after two seconds and by 20 after five.
    std::vector<UDACCEL> m_accel{{0, 1}, {2, 5}, {5, 20}};
    Half m_pressed = Half::None;
    // True while the pointer is over the pressed half. Only then is the half drawn pushed and the
    // timer allowed to step.
    bool m_pointerOnPressed = false;
    // Set by each press or arrow key; Increment measures the held time from it.
    DWORD m_pressTick = 0;
    HotTracker m_hot;
    // Only updated while a visual style is active.
    Half m_hotHalf = Half::None;
};

// Splits at the midpoint. For a 16 by 20 vertical control, y 0 to 9 is Up and y 10 to 19 is Down.
// Horizontally, x at or right of the middle is Up.
Half UpDown::HalfAt(POINT point) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    if (!PtInRect(&client, point))
        return Half::None;
    if (HasStyle(UDS_HORZ))
        return point.x >= client.right / 2 ? Half::Up : Half::Down;
    return point.y < client.bottom / 2 ? Half::Up : Half::Down;
}

// Uses the same split as HalfAt, so painting and hit testing agree: Up keeps the top half, or the
// right half under UDS_HORZ.
RECT UpDown::HalfRect(Half half) const
{
    RECT rect{};
    (void)GetClientRect(Window(), &rect);
    if (HasStyle(UDS_HORZ)) {
        const LONG middle = rect.right / 2;
        (half == Half::Down ? rect.right : rect.left) = middle;
    } else {
        const LONG middle = rect.bottom / 2;
        (half == Half::Up ? rect.bottom : rect.top) = middle;
    }
    return rect;
}

// Held seconds are truncated. With the default table, a press held 4.9 seconds steps by 5 and one
// held 5 seconds steps by 20. The unsigned tick difference survives GetTickCount wraparound. With
// no entry at zero seconds, steps start at 1.
int UpDown::Increment() const
{
    const DWORD heldSeconds = (GetTickCount() - m_pressTick) / 1000;
    int increment = 1;
    for (const UDACCEL& accel : m_accel)
        if (accel.nSec <= heldSeconds)
            increment = static_cast<int>(accel.nInc);
    return increment;
}

// The buddy's text is consulted only with UDS_SETBUDDYINT and a live buddy. Text that fails to
// parse, or lies outside Low to High, sets `error` and returns the last stored position. A valid
// value becomes the stored position, so steps continue from what the user typed.
int UpDown::ReadPos(bool& error)
{
    error = false;
    if (!HasStyle(UDS_SETBUDDYINT) || !IsWindow(m_buddy))
        return m_pos;
    char text[64] = {};
    (void)GetWindowTextA(m_buddy, text, sizeof text);
    int pos = 0;
    if (!ParsePos(text, m_base, pos) || pos < Low() || pos > High()) {
        error = true;
        return m_pos;
    }
    m_pos = pos;
    return m_pos;
}

// Clamps the position to the range and rewrites the buddy text. Returns the previous position,
// which is the reply to UDM_SETPOS and UDM_SETPOS32. The parent is not notified.
LRESULT UpDown::SetPos(int pos)
{
    const int previous = m_pos;
    m_pos = std::clamp(pos, Low(), High());
    UpdateBuddy();
    return previous;
}

void UpDown::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Pulls the position into the new range, so 50 with a new range of 0 to 10 becomes 10. The
    // buddy text is not rewritten here.
    m_pos = std::clamp(m_pos, Low(), High());
    (void)InvalidateRect(Window(), nullptr, FALSE);
}

// Returns the old buddy. A handle that is not a window clears the buddy. A buddy already
// subclassed with BuddyProc keeps its existing reference data, so a buddy shared by two up-downs
// forwards keys to the one that subclassed it first.
HWND UpDown::SetBuddy(HWND buddy)
{
    const HWND previous = m_buddy;
    ReleaseBuddy();
    m_buddy = IsWindow(buddy) ? buddy : nullptr;
    if (m_buddy == nullptr)
        return previous;
    if (HasStyle(UDS_ARROWKEYS) && !GetWindowSubclass(m_buddy, &BuddyProc, 0, nullptr))
        (void)SetWindowSubclass(m_buddy, &BuddyProc, 0, reinterpret_cast<DWORD_PTR>(Window()));
    AlignToBuddy();
    UpdateBuddy();
    return previous;
}

// Removes the subclass only when its data is this window, leaving another up-down's subclass in
// place. m_buddy is left for SetBuddy to overwrite.
void UpDown::ReleaseBuddy()
{
    DWORD_PTR owner = 0;
    if (GetWindowSubclass(m_buddy, &BuddyProc, 0, &owner) && owner == reinterpret_cast<DWORD_PTR>(Window()))
        (void)RemoveWindowSubclass(m_buddy, &BuddyProc, 0);
}

// The up-down takes the buddy's height and carves its width out of the buddy's rectangle, in the
// buddy's parent coordinates. Take a buddy 100 wide at x 10 and a 16-wide up-down. Right alignment
// leaves the buddy 84 wide at x 10 and puts the up-down at x 94. Left alignment puts the up-down
// at x 10 and the buddy at x 26.
void UpDown::AlignToBuddy()
{
    if (!HasStyle(UDS_ALIGNRIGHT | UDS_ALIGNLEFT))
        return;
    RECT buddy{};
    (void)GetWindowRect(m_buddy, &buddy);
    (void)MapWindowPoints(nullptr, GetParent(m_buddy), reinterpret_cast<POINT*>(&buddy), 2);
    RECT own{};
    (void)GetWindowRect(Window(), &own);
    const int width = own.right > own.left ? own.right - own.left : DEFAULT_WIDTH;
    const int height = buddy.bottom - buddy.top;
    const int buddyWidth = std::max(0, static_cast<int>(buddy.right - buddy.left) - width);
    // When both alignment styles are set, right alignment wins.
    if (HasStyle(UDS_ALIGNRIGHT)) {
        (void)SetWindowPos(m_buddy, nullptr, buddy.left, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
        (void)SetWindowPos(Window(), nullptr, buddy.left + buddyWidth, buddy.top, width, height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        (void)SetWindowPos(Window(), nullptr, buddy.left, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        (void)SetWindowPos(m_buddy, nullptr, buddy.left + width, buddy.top, buddyWidth, height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Writes in the current base, with separators unless UDS_NOTHOUSANDS is set. Without
// UDS_SETBUDDYINT the buddy's text is never touched.
void UpDown::UpdateBuddy() const
{
    if (HasStyle(UDS_SETBUDDYINT) && IsWindow(m_buddy))
        (void)SetWindowTextA(m_buddy, FormatPos(m_pos, m_base, !HasStyle(UDS_NOTHOUSANDS)).c_str());
}

// Up always moves toward m_upper: with range 0 to 100 it adds the increment, with 100 to 0 it
// subtracts it. Past an end, UDS_WRAP jumps to the other end and otherwise the position stops at
// the end. For example, range 0 to 10, position 9, increment 5 gives 0 with wrap and 10 without.
bool UpDown::Step(bool up, int increment)
{
    bool error = false;
    const int pos = ReadPos(error);
    const int delta = (m_upper < m_lower) == up ? -increment : increment;
    // Summed in 64 bits so that a position near INT_MAX plus an increment cannot overflow before
    // the range check.
    long long next = static_cast<long long>(pos) + delta;
    if (next > High())
        next = HasStyle(UDS_WRAP) ? Low() : High();
    else if (next < Low())
        next = HasStyle(UDS_WRAP) ? High() : Low();
    // At an end without UDS_WRAP nothing changes and the parent hears nothing.
    if (next == pos)
        return true;
    // iDelta carries the requested step, not the distance after wrapping or clamping.
    NMUPDOWN change{};
    change.iPos = pos;
    change.iDelta = delta;
    const Reply asked = NotifyParent(UDN_DELTAPOS, change.hdr);
    // If the parent destroyed the control while answering, `stands` is false and nothing more is
    // touched. A non-zero answer vetoes the step, but the control lives on.
    if (!asked.stands || asked.answer != 0)
        return asked.stands;
    (void)SetPos(static_cast<int>(next));
    // Only the low 16 bits of the new position fit in wParam.
    return SendToParent(HasStyle(UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                        MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(m_pos)), reinterpret_cast<LPARAM>(Window()))
        .stands;
}

// Capture keeps mouse-up and mouse moves arriving after the pointer leaves. Resetting m_pressTick
// starts acceleration at zero seconds. The first step happens at once, and the timer is armed only
// if the control survived it.
void UpDown::OnButtonDown(POINT point)
{
    m_pressed = HalfAt(point);
    if (m_pressed == Half::None)
        return;
    (void)SetCapture(Window());
    m_pointerOnPressed = true;
    m_pressTick = GetTickCount();
    (void)InvalidateRect(Window(), nullptr, FALSE);
    if (!Step(m_pressed == Half::Up, Increment()))
        return;
    (void)SetTimer(Window(), REPEAT_TIMER, FIRST_REPEAT_MS, nullptr);
}

// Off the pressed half no step is taken, but the timer keeps running so stepping resumes when the
// pointer returns. A step that destroyed the control ends the chain.
void UpDown::OnTimer()
{
    if (m_pressed == Half::None)
        return;
    if (m_pointerOnPressed && !Step(m_pressed == Half::Up, Increment()))
        return;
    (void)SetTimer(Window(), REPEAT_TIMER, REPEAT_MS, nullptr);
}

// Both mouse-up and loss of capture lead here. The None check makes the second call do nothing, so
// SB_ENDSCROLL goes out once per press.
void UpDown::EndPress()
{
    if (m_pressed == Half::None)
        return;
    m_pressed = Half::None;
    (void)KillTimer(Window(), REPEAT_TIMER);
    (void)InvalidateRect(Window(), nullptr, FALSE);
    (void)SendToParent(HasStyle(UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(m_pos)),
                       reinterpret_cast<LPARAM>(Window()));
}

// Repaints only when the pointer moves to a different half or off the control.
void UpDown::TrackHot(POINT point)
{
    (void)m_hot.Enter(Window());
    const Half half = HalfAt(point);
    if (half == m_hotHalf)
        return;
    m_hotHalf = half;
    (void)InvalidateRect(Window(), nullptr, FALSE);
}

// UPS_* and DNS_* share their values.
int UpDown::SpinState(Half half) const
{
    // Disabled wins over pressed. Pressed shows only while the pointer is still on that half.
    if (!IsWindowEnabled(Window()))
        return UPS_DISABLED;
    if (half == m_pressed && m_pointerOnPressed)
        return UPS_PRESSED;
    return half == m_hotHalf ? UPS_HOT : UPS_NORMAL;
}

// The style has arrows that point up and down only: a horizontal up-down keeps the classic look.
void UpDown::Paint(HDC dc) const
{
    const winapi_controls::detail::ThemeHandle theme(Window(), L"SPIN");
    const bool themed = theme && !HasStyle(UDS_HORZ);
    // The style's rounded corners show the parent.
    if (themed)
        (void)DrawThemeParentBackground(Window(), dc, nullptr);
    // Classic painting uses the same rules as SpinState, except that there is no hot look.
    const UINT disabled = IsWindowEnabled(Window()) ? 0U : DFCS_INACTIVE;
    for (const Half half : {Half::Up, Half::Down}) {
        RECT rect = HalfRect(half);
        if (themed) {
            (void)DrawThemeBackground(theme.Get(), dc, half == Half::Up ? SPNP_UP : SPNP_DOWN, SpinState(half), &rect,
                                      nullptr);
            continue;
        }
        // Under UDS_HORZ the Up half is the right one, so it gets the right-pointing glyph.
        const UINT glyph = HasStyle(UDS_HORZ) ? (half == Half::Up ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                                              : (half == Half::Up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        const UINT pushed = half == m_pressed && m_pointerOnPressed ? DFCS_PUSHED : 0U;
        (void)DrawFrameControl(dc, &rect, DFC_SCROLL, glyph | pushed | disabled);
    }
}

LRESULT UpDown::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // GW_HWNDPREV gives the sibling just above this window in z-order.
        if (HasStyle(UDS_AUTOBUDDY))
            (void)SetBuddy(GetWindow(Window(), GW_HWNDPREV));
        return 0;
    // lParam packs the range into sign-extended 16-bit halves: the lower bound in the high word,
    // the upper in the low word. A high word of 0 and low word of 100 sets 0 to 100.
    case UDM_SETRANGE:
        SetRange(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        return 0;
    case UDM_GETRANGE:
        // Mirrors UDM_SETRANGE, each bound truncated to 16 bits.
        return MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower));
    case UDM_SETRANGE32:
        SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case UDM_GETRANGE32:
        // Either pointer may be null to skip that bound.
        if (wParam != 0)
            *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam != 0)
            *reinterpret_cast<int*>(lParam) = m_upper;
        return 0;
    case UDM_SETPOS:
        // Only the sign-extended low word of lParam is used.
        return SetPos(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case UDM_SETPOS32:
        return SetPos(static_cast<int>(lParam));
    case UDM_GETPOS: {
        bool error = false;
        const int pos = ReadPos(error);
        // The low word is the position truncated to 16 bits. The high word is 1 when the buddy's
        // text was rejected.
        return MAKELONG(static_cast<WORD>(pos), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool error = false;
        const int pos = ReadPos(error);
        // A null lParam skips the error report.
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return pos;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy);
    case UDM_SETACCEL:
        // wParam counts the UDACCEL entries at lParam, which are copied. A zero count or null
        // array leaves the table unchanged.
        if (wParam == 0 || lParam == 0)
            return FALSE;
        m_accel.assign(reinterpret_cast<const UDACCEL*>(lParam), reinterpret_cast<const UDACCEL*>(lParam) + wParam);
        return TRUE;
    case UDM_GETACCEL:
        // Copies at most wParam entries but always returns the full count, so a caller can size
        // its array with a first call that passes null.
        if (lParam != 0)
            std::copy_n(m_accel.begin(), std::min<std::size_t>(wParam, m_accel.size()),
                        reinterpret_cast<UDACCEL*>(lParam));
        return static_cast<LRESULT>(m_accel.size());
    case UDM_SETBASE:
        // Anything but 10 or 16 returns 0 and changes nothing. Otherwise the previous base is
        // returned.
        if (wParam != 10 && wParam != 16)
            return 0;
        UpdateBuddy();
        return std::exchange(m_base, static_cast<int>(wParam));
    case UDM_GETBASE:
        return m_base;
    case UDM_ARROWKEY:
        // Each key restarts the held time, so keyboard steps use the zero-second increment.
        m_pressTick = GetTickCount();
        (void)Step(wParam != 0, Increment());
        return 0;
    case WM_KEYDOWN:
        // Acts only under UDS_ARROWKEYS. Up and right step toward m_upper.
        if (HasStyle(UDS_ARROWKEYS) &&
            (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT)) {
            m_pressTick = GetTickCount();
            (void)Step(wParam == VK_UP || wParam == VK_RIGHT, Increment());
        }
        return 0;
    case WM_LBUTTONDOWN:
    // Treated as another press, so a fast second click still steps.
    case WM_LBUTTONDBLCLK:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        // Classic painting has no hot look, so hot tracking is skipped without a visual style.
        if (IsThemeActive())
            TrackHot(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (m_pressed != Half::None) {
            // Crossing on or off the pressed half redraws it; the press itself lasts until
            // release.
            const bool on = HalfAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == m_pressed;
            if (on != std::exchange(m_pointerOnPressed, on))
                (void)InvalidateRect(Window(), nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        // Capture is released only if this control still holds it.
        if (GetCapture() == Window())
            (void)ReleaseCapture();
        EndPress();
        return 0;
    case WM_CAPTURECHANGED:
        EndPress();
        return 0;
    case WM_TIMER:
        if (wParam == REPEAT_TIMER)
            OnTimer();
        return 0;
    case WM_MOUSELEAVE:
        if (m_hot.Leave() && std::exchange(m_hotHalf, Half::None) != Half::None)
            (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_THEMECHANGED:
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // The two halves cover the whole client area, so there is no separate erase.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // For WM_PRINTCLIENT, wParam carries the target DC.
        return PaintControl(Window(), reinterpret_cast<HDC>(wParam), [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

} // namespace

// CS_DBLCLKS makes fast second clicks arrive as WM_LBUTTONDBLCLK, which Handle steps on.
void RegisterUpDownClass() { (void)RegisterControlInstanceClass<UpDown>(UPDOWN_CLASSA, CS_DBLCLKS); }
