/*
 * Each paint builds a ButtonPainter that reads the button's style, enabled flag, caption and
 * client rectangle once, then Paint picks a drawing path from the button type. Every path except
 * owner-draw first asks the parent for a background brush through FillBackground. It then draws
 * either the active style's part or the classic frame control, and places the caption with
 * DrawLabel and DrawCaption. SetButtonStyle and ActiveButtonStyle share one atomic pointer.
 * PaintButton wraps the painter in a SavedDC, so the font, colours and background mode it selects
 * do not outlive the call.
 */
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/ButtonInternals.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>

// The look of each button type: the classic one, or the visual style's parts while one is on (the
// caption then takes the style's colour). The parent chooses the background brush and text colour
// through WM_CTLCOLORBTN (push and owner-drawn buttons) or WM_CTLCOLORSTATIC (the others); owner-drawn
// buttons are drawn by the parent on WM_DRAWITEM.

namespace {

// Atomic because SetButtonStyle may be called from any thread, while every paint reads it.
std::atomic<const winapi_user::ButtonStyle*> g_buttonStyle{nullptr};

// Pixel sizes: the box is 13 square and the caption starts 4 past it, so with the box on the left
// the text area begins at x = 17.
constexpr int CHECK_BOX_SIZE = 13;
constexpr int CHECK_TEXT_GAP = 4;
constexpr int GROUP_TEXT_INDENT = 8;

// The buffer has room for the terminator; resizing to the copied count drops the spare nulls, and
// a caption that shrank in between just gives a shorter string.
std::string WindowText(HWND hwnd)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

class ButtonPainter {
public:
    // The state is held by reference, so a painter must not outlive the PaintButton call that made
    // it.
    ButtonPainter(const ControlInstance& button, HDC dc, const winapi_user::detail::ButtonState& state)
        : m_button(button), m_hwnd(button.Window()), m_dc(dc), m_state(state),
          m_style(static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE))), m_enabled(IsWindowEnabled(m_hwnd) != FALSE),
          m_text(WindowText(m_hwnd))
    {
        (void)GetClientRect(m_hwnd, &m_client);
    }

    void Paint()
    {
        (void)SetBkMode(m_dc, TRANSPARENT);
        const HFONT font = m_state.font ? m_state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        (void)SelectObject(m_dc, font);
        switch (winapi_user::detail::ButtonType(m_style)) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            // A push-like check box or radio button is drawn as a push button, shown down while it
            // is held or its check is anything but unchecked, indeterminate included.
            if (m_style & BS_PUSHLIKE)
                PaintPush(m_state.pushed || m_state.check != BST_UNCHECKED);
            else
                PaintCheck();
            break;
        case BS_GROUPBOX:
            PaintGroupBox();
            break;
        case BS_OWNERDRAW:
            PaintOwnerDraw();
            break;
        // Every type not named above, such as BS_PUSHBUTTON and BS_DEFPUSHBUTTON, is drawn as a
        // push button.
        default:
            PaintPush(m_state.pushed);
            break;
        }
    }

private:
    // Fills the client area with the parent's brush; the text colour the parent set stays in the DC.
    // False when the parent destroyed the button as it was asked.
    [[nodiscard]] bool FillBackground(UINT message)
    {
        (void)SetTextColor(m_dc, GetSysColor(COLOR_BTNTEXT));
        (void)SetBkColor(m_dc, GetSysColor(COLOR_BTNFACE));
        // The system colours are set first so that a parent which ignores the message still leaves
        // readable text; a null brush in the answer falls back to the button face.
        const Reply reply =
            m_button.SendToParent(message, reinterpret_cast<WPARAM>(m_dc), reinterpret_cast<LPARAM>(m_hwnd));
        if (!reply.stands)
            return false;
        const auto brush = reinterpret_cast<HBRUSH>(reply.answer);
        m_brush = brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
        (void)FillRect(m_dc, &m_client, m_brush);
        return true;
    }

    void PaintPush(bool down)
    {
        if (!FillBackground(WM_CTLCOLORBTN))
            return;
        // The styled part draws its own frame, so the caption sits 3 pixels inside the client area
        // and does not shift when pressed.
        if (DrawStyledPart(winapi_user::ButtonPart::PushButton, down, m_client)) {
            RECT inner = m_client;
            (void)InflateRect(&inner, -3, -3);
            DrawLabel(inner, DT_CENTER);
            if (m_state.focused)
                (void)DrawFocusRect(m_dc, &inner);
            return;
        }
        (void)SetTextColor(m_dc, GetSysColor(COLOR_BTNTEXT));
        RECT face = m_client;
        // Held down by the mouse or the space bar, a button is framed in black with a flat shadow
        // line inside; a push-like check box that stays checked keeps its sunken, latched face.
        const bool held = m_state.pushed && !(m_style & BS_FLAT);
        // The black frame takes one pixel off every side before the face is drawn.
        if (held || winapi_user::detail::ButtonType(m_style) == BS_DEFPUSHBUTTON) {
            (void)FrameRect(m_dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
            (void)InflateRect(&face, -1, -1);
        }
        if (held) {
            (void)FillRect(m_dc, &face, GetSysColorBrush(COLOR_BTNFACE));
            (void)FrameRect(m_dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            // A held button reports DFCS_PUSHED, while a latched push-like check box that is not
            // held shows DFCS_CHECKED instead.
            const UINT pressed = m_state.pushed ? DFCS_PUSHED : (down ? DFCS_CHECKED : 0);
            const UINT flags = DFCS_BUTTONPUSH | pressed | (m_enabled ? 0 : DFCS_INACTIVE) |
                               ((m_style & BS_FLAT) ? DFCS_FLAT : 0);
            (void)DrawFrameControl(m_dc, &face, DFC_BUTTON, flags);
        }
        RECT inner = face;
        (void)InflateRect(&inner, -3, -3);
        RECT label = inner;
        // Only the caption shifts one pixel down-right when down; the focus rectangle stays on the
        // unshifted inner rectangle.
        if (down)
            (void)OffsetRect(&label, 1, 1);
        DrawLabel(label, DT_CENTER);
        if (m_state.focused)
            (void)DrawFocusRect(m_dc, &inner);
    }

    void PaintCheck()
    {
        if (!FillBackground(WM_CTLCOLORSTATIC))
            return;
        const bool leftText = (m_style & BS_LEFTTEXT) != 0;
        // The box is centred by default: a client 21 pixels tall gives top = (21 - 13) / 2 = 4.
        int top = (m_client.bottom - CHECK_BOX_SIZE) / 2;
        if ((m_style & BS_VCENTER) == BS_TOP)
            top = 0;
        else if ((m_style & BS_VCENTER) == BS_BOTTOM)
            top = m_client.bottom - CHECK_BOX_SIZE;
        const int boxLeft = leftText ? m_client.right - CHECK_BOX_SIZE : 0;
        RECT box{boxLeft, top, boxLeft + CHECK_BOX_SIZE, top + CHECK_BOX_SIZE};
        // down is passed as false, so the style sees the box as pressed only while m_state.pushed
        // is set.
        if (!DrawStyledPart(IsRadio() ? winapi_user::ButtonPart::RadioButton : winapi_user::ButtonPart::CheckBox, false,
                            box))
            (void)DrawFrameControl(m_dc, &box, DFC_BUTTON, CheckFlags());
        RECT area = m_client;
        if (leftText)
            area.right -= CHECK_BOX_SIZE + CHECK_TEXT_GAP;
        else
            area.left += CHECK_BOX_SIZE + CHECK_TEXT_GAP;
        RECT placed = DrawLabel(area, DT_LEFT);
        // The focus rectangle hugs the placed caption, grown by one pixel and clipped to the
        // client so it never runs off the edge.
        if (m_state.focused && !m_text.empty()) {
            (void)InflateRect(&placed, 1, 1);
            (void)IntersectRect(&placed, &placed, &m_client);
            (void)DrawFocusRect(m_dc, &placed);
        }
    }

    [[nodiscard]] bool IsRadio() const
    {
        const DWORD type = winapi_user::detail::ButtonType(m_style);
        return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    }

    [[nodiscard]] UINT CheckFlags() const
    {
        UINT flags = IsRadio() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        // Indeterminate replaces the radio or check flag with DFCS_BUTTON3STATE, and the next test
        // still adds DFCS_CHECKED to it.
        if (m_state.check == BST_INDETERMINATE)
            flags = DFCS_BUTTON3STATE;
        if (m_state.check != BST_UNCHECKED)
            flags |= DFCS_CHECKED;
        if (m_state.pushed)
            flags |= DFCS_PUSHED;
        if (!m_enabled)
            flags |= DFCS_INACTIVE;
        if (m_style & BS_FLAT)
            flags |= DFCS_FLAT;
        return flags;
    }

    void PaintGroupBox()
    {
        if (!FillBackground(WM_CTLCOLORSTATIC))
            return;
        TEXTMETRICA metrics{};
        (void)GetTextMetricsA(m_dc, &metrics);
        RECT frame = m_client;
        // Moving the frame down by half the text height, less one, makes its top line run through
        // the caption's middle; tmHeight 16 puts it at 7.
        frame.top += metrics.tmHeight / 2 - 1;
        if (!DrawStyledPart(winapi_user::ButtonPart::GroupBox, false, frame))
            (void)DrawEdge(m_dc, &frame, EDGE_ETCHED, BF_RECT | ((m_style & BS_FLAT) ? BF_FLAT | BF_MONO : 0));
        if (m_text.empty())
            return;
        RECT size{0, 0, 0, 0};
        (void)DrawTextA(m_dc, m_text.c_str(), -1, &size, DT_SINGLELINE | DT_CALCRECT);
        // The caption is clipped to leave the indent on both sides: a 120-pixel caption in a
        // 100-wide box gets 100 - 16 = 84.
        const int width = std::min<int>(size.right, m_client.right - 2 * GROUP_TEXT_INDENT);
        int left = GROUP_TEXT_INDENT;
        if ((m_style & BS_CENTER) == BS_RIGHT)
            left = m_client.right - GROUP_TEXT_INDENT - width;
        else if ((m_style & BS_CENTER) == BS_CENTER)
            left = (m_client.right - width) / 2;
        RECT label{left, 0, left + width, metrics.tmHeight};
        // Two pixels either side are filled with the parent's brush to cut the frame line behind
        // the caption.
        RECT gap{label.left - 2, label.top, label.right + 2, label.bottom};
        (void)FillRect(m_dc, &gap, m_brush);
        DrawLabel(label, DT_LEFT);
    }

    void PaintOwnerDraw()
    {
        if (!FillBackground(WM_CTLCOLORBTN))
            return;
        // The button draws nothing itself here; each paint sends ODA_DRAWENTIRE with the selected
        // state taken from pushed.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (m_state.pushed ? ODS_SELECTED : 0) | (m_state.focused ? ODS_FOCUS : 0) |
                         (m_enabled ? 0 : ODS_DISABLED);
        item.hwndItem = m_hwnd;
        item.hDC = m_dc;
        item.rcItem = m_client;
        (void)m_button.SendToParent(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }

    [[nodiscard]] UINT TextFormat(UINT horizontal) const
    {
        // Neither alignment bit set, which is BS_LEFT and BS_RIGHT both clear, leaves the caller's
        // default; both set is BS_CENTER.
        UINT format = (m_style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        switch (m_style & BS_CENTER) {
        case BS_LEFT:
            format |= DT_LEFT;
            break;
        case BS_RIGHT:
            format |= DT_RIGHT;
            break;
        case BS_CENTER:
            format |= DT_CENTER;
            break;
        default:
            format |= horizontal;
            break;
        }
        return format;
    }

    // Draws the caption in `area` with the style's alignment (`horizontal` when it names none),
    // centred vertically unless BS_TOP/BS_BOTTOM; returns where the text went.
    RECT DrawLabel(RECT area, UINT horizontal)
    {
        // An empty caption returns a zero-sized rectangle at the area's top-left, which PaintCheck
        // then skips for the focus rectangle.
        if (m_text.empty())
            return RECT{area.left, area.top, area.left, area.top};
        const UINT format = TextFormat(horizontal);
        RECT placed = area;
        (void)DrawTextA(m_dc, m_text.c_str(), -1, &placed, format | DT_CALCRECT);
        // The measured size is clamped to the area, so a 80-wide caption in a 50-wide area centres
        // at area.left + (50 - 50) / 2.
        const int width = std::min(placed.right - placed.left, area.right - area.left);
        const int height = std::min(placed.bottom - placed.top, area.bottom - area.top);
        placed.left = (format & DT_CENTER)  ? area.left + (area.right - area.left - width) / 2
                      : (format & DT_RIGHT) ? area.right - width
                                            : area.left;
        placed.top = (m_style & BS_VCENTER) == BS_TOP      ? area.top
                     : (m_style & BS_VCENTER) == BS_BOTTOM ? area.bottom - height
                                                           : area.top + (area.bottom - area.top - height) / 2;
        placed.right = placed.left + width;
        placed.bottom = placed.top + height;
        DrawCaption(placed, format);
        return placed;
    }

    // The style's part over `rect`, when one is on; the caption then takes the style's colour.
    bool DrawStyledPart(winapi_user::ButtonPart part, bool down, const RECT& rect)
    {
        const winapi_user::ButtonStyle* style = winapi_user::detail::ActiveButtonStyle();
        if (!style)
            return false;
        const winapi_user::ButtonLook look{
            .part = part,
            .check = m_state.check,
            .hot = m_state.hot.Hot(),
            .pressed = m_state.pushed || down,
            .enabled = m_enabled,
            .defaulted = winapi_user::detail::ButtonType(m_style) == BS_DEFPUSHBUTTON,
        };
        // The colour is kept so that DrawCaption can tell styled captions from classic ones when
        // the button is disabled.
        m_styledCaption = style->DrawPart(m_hwnd, m_dc, look, rect);
        if (m_styledCaption)
            (void)SetTextColor(m_dc, *m_styledCaption);
        return m_styledCaption.has_value();
    }

    // A disabled caption is embossed in the classic look: a highlight copy one pixel down-right
    // under the shadow one. A style's caption has its own colour for it.
    void DrawCaption(RECT rect, UINT format)
    {
        if (!m_enabled && !m_styledCaption) {
            RECT raised = rect;
            (void)OffsetRect(&raised, 1, 1);
            (void)SetTextColor(m_dc, GetSysColor(COLOR_3DHILIGHT));
            (void)DrawTextA(m_dc, m_text.c_str(), -1, &raised, format);
            (void)SetTextColor(m_dc, GetSysColor(COLOR_GRAYTEXT));
        }
        (void)DrawTextA(m_dc, m_text.c_str(), -1, &rect, format);
    }

    const ControlInstance& m_button;
    HWND m_hwnd;
    HDC m_dc;
    const winapi_user::detail::ButtonState& m_state;
    DWORD m_style;
    bool m_enabled;
    std::string m_text;
    RECT m_client{};
    HBRUSH m_brush = nullptr;
    std::optional<COLORREF> m_styledCaption;
};

} // namespace

namespace winapi_user {

// A null pointer, or a style whose Active answers false, sends every later paint back to the
// classic look.
void SetButtonStyle(const ButtonStyle* style) { g_buttonStyle.store(style); }

} // namespace winapi_user

namespace winapi_user::detail {

const ButtonStyle* ActiveButtonStyle()
{
    const ButtonStyle* style = g_buttonStyle.load();
    return style && style->Active() ? style : nullptr;
}

void PaintButton(const ControlInstance& button, HDC dc, const ButtonState& state)
{
    // The SavedDC restores the DC when PaintButton returns, even if a path returned early after
    // the parent destroyed the button.
    const SavedDC saved(dc);
    ButtonPainter(button, dc, state).Paint();
}

} // namespace winapi_user::detail
