/*
 * Keeps a range, a position and a step for a progress window, and paints how far the position has
 * gone through that range. Handle turns each message into a change of that state. Every change
 * that alters what is shown invalidates the window without erasing it, so Paint redraws the whole
 * client. Paint draws with the visual style's "PROGRESS" parts when a theme opens, and otherwise
 * draws a sunken edge with solid or blocked fills. Both paint paths share FilledPart to turn the
 * position into a rectangle.
 */
#include "platform/winapi/controls/ProgressBar.h"

#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"

#include <algorithm>
#include <utility>

namespace {

using winapi_controls::detail::ThemeHandle;

// Pixels left empty between two blocks of an unsmooth bar.
constexpr int BLOCK_GAP = 2;

class ProgressBar final : public ControlInstance {
public:
    explicit ProgressBar(HWND hwnd) : ControlInstance(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Reads the live window style on each call, so a style change takes effect at the next paint
    // without being cached here.
    [[nodiscard]] bool HasStyle(DWORD bits) const { return (GetWindowLongA(Window(), GWL_STYLE) & bits) != 0; }
    // Sets the position (clamped) and answers the previous one.
    LRESULT SetPos(long long pos);
    // Answers the old range packed as two 16-bit words, so a 32-bit limit comes back cut to its
    // low word.
    LRESULT SetRange(int low, int high);
    LRESULT StepIt();
    LRESULT SetColor(COLORREF& color, LPARAM value);
    [[nodiscard]] RECT FilledPart(const RECT& inner) const;
    void Paint(HDC dc) const;
    void PaintStyled(HDC dc, HTHEME theme, const RECT& client) const;
    void PaintBlocks(HDC dc, const RECT& inner, const RECT& filled, HBRUSH bar) const;

    // The range starts as 0..100, with the position at 0 and a step of 10. A colour of CLR_DEFAULT
    // means the system colour is chosen at paint time.
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
    COLORREF m_barColor = CLR_DEFAULT;
    COLORREF m_bkColor = CLR_DEFAULT;
};

LRESULT ProgressBar::SetPos(long long pos)
{
    const int previous = m_pos;
    // std::clamp needs its lower bound not above its upper one, so the upper bound is raised to
    // m_low for an inverted range, where the position then pins to m_low. Taking a long long lets
    // a delta that overflows int still clamp correctly.
    m_pos = static_cast<int>(std::clamp<long long>(pos, m_low, std::max(m_low, m_high)));
    if (m_pos != previous)
        (void)InvalidateRect(Window(), nullptr, FALSE);
    return previous;
}

LRESULT ProgressBar::SetRange(int low, int high)
{
    const LRESULT previous = MAKELONG(static_cast<WORD>(m_low), static_cast<WORD>(m_high));
    m_low = low;
    m_high = high;
    // Keeps the position inside the new range the same way SetPos does. The repaint is
    // unconditional because the fill fraction changes even when m_pos does not.
    m_pos = std::clamp(m_pos, m_low, std::max(m_low, m_high));
    (void)InvalidateRect(Window(), nullptr, FALSE);
    return previous;
}

LRESULT ProgressBar::StepIt()
{
    // Widened so that a position near INT_MAX plus the step cannot overflow. With range 0..100,
    // position 95 and step 10, next is 105, which wraps to 0 + 5 = 5.
    long long next = static_cast<long long>(m_pos) + m_step;
    // Stepping past an end starts over from the other one.
    if (next > m_high)
        next = m_low + (next - m_high);
    else if (next < m_low)
        next = m_high - (m_low - next);
    return SetPos(next);
}

LRESULT ProgressBar::SetColor(COLORREF& color, LPARAM value)
{
    const COLORREF previous = color;
    color = static_cast<COLORREF>(value);
    (void)InvalidateRect(Window(), nullptr, FALSE);
    return static_cast<LRESULT>(previous);
}

void ProgressBar::PaintBlocks(HDC dc, const RECT& inner, const RECT& filled, HBRUSH bar) const
{
    const bool vertical = HasStyle(PBS_VERTICAL);
    const int across = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    // The block length is two thirds of the bar's thickness, at least 1. An 18-pixel-high bar gets
    // 12-pixel blocks laid every 14 pixels. A block that starts inside the filled part is drawn
    // whole, clipped only at the inner edge, so the drawn fill rounds up to whole blocks.
    const int block = std::max(1, across * 2 / 3);
    if (vertical) {
        for (int bottom = inner.bottom; bottom > filled.top; bottom -= block + BLOCK_GAP) {
            const RECT chunk{inner.left, std::max(inner.top, bottom - block), inner.right, bottom};
            (void)FillRect(dc, &chunk, bar);
        }
        return;
    }
    for (int left = inner.left; left < filled.right; left += block + BLOCK_GAP) {
        const RECT chunk{left, inner.top, std::min(inner.right, left + block), inner.bottom};
        (void)FillRect(dc, &chunk, bar);
    }
}

// The part of `inner` the position fills: from the left, or up from the bottom of a vertical bar.
RECT ProgressBar::FilledPart(const RECT& inner) const
{
    const long long range = static_cast<long long>(m_high) - m_low;
    // An empty or inverted range, or a position at its low end, gives a zero-size rectangle at the
    // bottom-left, so callers skip the fill.
    if (range <= 0 || m_pos <= m_low)
        return RECT{inner.left, inner.bottom, inner.left, inner.bottom};
    RECT filled = inner;
    const bool vertical = HasStyle(PBS_VERTICAL);
    const long long length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    // Truncates toward zero. With range 100, position 50 and a 200-pixel length, the extent is 100
    // pixels.
    const int extent = static_cast<int>(length * (m_pos - m_low) / range);
    if (vertical)
        filled.top = inner.bottom - extent;
    else
        filled.right = inner.left + extent;
    return filled;
}

// The style's frame and chunks, a pixel clear of its border; its own colours, not the bar's.
void ProgressBar::PaintStyled(HDC dc, HTHEME theme, const RECT& client) const
{
    const bool vertical = HasStyle(PBS_VERTICAL);
    (void)DrawThemeBackground(theme, dc, vertical ? PP_BARVERT : PP_BAR, 1, &client, nullptr);
    RECT inner = client;
    (void)InflateRect(&inner, -2, -2);
    const RECT filled = FilledPart(inner);
    if (!IsRectEmpty(&filled))
        (void)DrawThemeBackground(theme, dc, vertical ? PP_CHUNKVERT : PP_CHUNK, 1, &filled, nullptr);
}

void ProgressBar::Paint(HDC dc) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    if (const ThemeHandle theme(Window(), L"PROGRESS"); theme) {
        PaintStyled(dc, theme.Get(), client);
        return;
    }
    (void)DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const COLORREF back = m_bkColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : m_bkColor;
    const GdiObject<HBRUSH> background(CreateSolidBrush(back));
    (void)FillRect(dc, &client, background.Get());
    RECT inner = client;
    (void)InflateRect(&inner, -1, -1);
    const RECT filled = FilledPart(inner);
    if (IsRectEmpty(&filled))
        return;
    const COLORREF fill = m_barColor == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : m_barColor;
    const GdiObject<HBRUSH> bar(CreateSolidBrush(fill));
    if (HasStyle(PBS_SMOOTH))
        (void)FillRect(dc, &filled, bar.Get());
    else
        PaintBlocks(dc, inner, filled, bar.Get());
}

LRESULT ProgressBar::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE:
        // The 16-bit halves are cast to SHORT so that negative limits keep their sign when they
        // widen to int.
        return SetRange(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                        static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))));
    case PBM_SETRANGE32:
        return SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam != 0)
            *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{m_low, m_high};
        // A nonzero wParam asks for the low limit, and zero asks for the high one.
        return wParam != 0 ? m_low : m_high;
    case PBM_SETPOS:
        return SetPos(static_cast<int>(wParam));
    case PBM_GETPOS:
        return m_pos;
    case PBM_DELTAPOS:
        return SetPos(static_cast<long long>(m_pos) + static_cast<int>(wParam));
    case PBM_SETSTEP:
        return std::exchange(m_step, static_cast<int>(wParam));
    case PBM_STEPIT:
        return StepIt();
    case PBM_SETBARCOLOR:
        return SetColor(m_barColor, lParam);
    case PBM_SETBKCOLOR:
        return SetColor(m_bkColor, lParam);
    case WM_SIZE:
    case WM_ENABLE:
    case WM_THEMECHANGED:
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done, because Paint covers the whole client itself and every
        // invalidation here asks for no erase.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintControl(Window(), reinterpret_cast<HDC>(wParam), [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

} // namespace

void RegisterProgressBarClass()
{
    (void)RegisterControlInstanceClass<ProgressBar>(PROGRESS_CLASSA, CS_HREDRAW | CS_VREDRAW);
}
