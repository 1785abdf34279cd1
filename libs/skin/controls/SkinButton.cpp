/*
 * Skinned push buttons and drop-down buttons are painted through an off-screen bitmap.
 * PrepareBuffer sizes it and lays down the background and the Buttons frame, SelectCaptionFont and
 * DrawCaption write the caption, and CopyBuffer blits the result to the window. The hot and
 * pressed bits of m_mouseState choose the frame. A left press takes focus and capture, and the
 * matching release inside the client area clicks, either through the control's Click or through a
 * WM_COMMAND posted to the parent. ReadWindowState has to run before StateFrame so that the
 * enabled and focused flags are current.
 */
#include "libs/skin/controls/SkinButton.h"

#include "libs/skin/SkinTypes.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/Button.h"

#include <cctype>

TButtonFrame ButtonFrameOf(bool enabled, int mouseState, bool focused)
{
    if (!enabled)
        return bfDisabled;
    if (mouseState & TSkinHook::MousePressed)
        return bfPressed;
    if (mouseState & TSkinHook::MouseHot)
        return bfHot;
    return focused ? bfFocused : bfNormal;
}

void TSkinButton::ControlAttached()
{
    // The class name is lower-cased so the prefix test ignores case. A class beginning "tkv" or
    // "tel" gets mode 1, and mode 1 buttons do not have their mouse-down forwarded in
    // BeforeMessage.
    std::string name = m_control->ClassName();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_mode = name.starts_with("tkv") || name.starts_with("tel") ? 1 : 0;
    m_parentBackground = TransparentBackground();
}

bool TSkinButton::HasPicture() const { return m_data && !m_data->Elements().Buttons().Image.Empty(); }

bool TSkinButton::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        if (!HasPicture())
            break;
        HandlePaint(message);
        return false;
    case WM_ERASEBKGND:
        if (!HasPicture())
            break;
        // A nonzero result reports the background as erased, so the native erase never shows
        // before the buffer covers the whole client area.
        message.Result = 1;
        return false;
    case WM_TIMER:
        (void)KillTimer(m_handle, 1);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press();
        if (m_mode == 0)
            ForwardMouseDown(message);
        return false;
    default:
        break;
    }
    return TSkinHook::BeforeMessage(message);
}

void TSkinButton::Press()
{
    if (GetFocus() != m_handle)
        (void)SetFocus(m_handle);
    m_mouseState |= MousePressed;
    // Held so that a release anywhere ends the press.
    (void)SetCapture(m_handle);
    DrawWindow(nullptr);
}

void TSkinButton::ReleaseAndClick()
{
    // The pressed bit is cleared and the face repainted before the click runs, so anything the
    // click opens sees the raised button.
    m_mouseState &= ~MousePressed;
    Repaint();
    if (m_control) {
        m_control->Click();
        return;
    }
    std::string cls = GetWindowClassName(m_handle);
    for (char& c : cls)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The high word of WPARAM stays zero, which is BN_CLICKED. The low word is the dialog control
    // id, except 0 for a window of class TButton (matched lower-cased), and LPARAM carries the
    // button's handle.
    const WPARAM id = cls == "tbutton" ? 0 : static_cast<WPARAM>(GetDlgCtrlID(m_handle));
    (void)PostMessageA(GetParent(m_handle), WM_COMMAND, id, reinterpret_cast<LPARAM>(m_handle));
}

void TSkinButton::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETTEXT:
        DrawWindow(nullptr);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (message.WParam != VK_SPACE)
            break;
        if (message.Msg == WM_KEYDOWN)
            m_mouseState |= MousePressed;
        else
            m_mouseState &= ~MousePressed;
        Repaint();
        break;
    case WM_MOUSEMOVE:
        ReadWindowState();
        // Hot is set only on the first move over an enabled button, so there is one repaint rather
        // than one per move.
        if (m_enabled && !(m_mouseState & MouseHot)) {
            m_mouseState |= MouseHot;
            Repaint();
        }
        TrackMouseLeave(m_handle);
        break;
    case WM_LBUTTONUP: {
        if (!(m_mouseState & MousePressed))
            break;
        if (GetCapture() == m_handle)
            (void)ReleaseCapture();
        RECT client{};
        (void)GetClientRect(m_handle, &client);
        // The coordinates go through short because the captured pointer can be left of or above
        // the client area. An x of -5 arrives as 0xFFFB in the low word and becomes -5, PtInRect
        // fails, and the press ends without a click.
        const POINT at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
        if (PtInRect(&client, at)) {
            ReleaseAndClick();
        } else {
            m_mouseState &= ~MousePressed;
            Repaint();
        }
        break;
    }
    case WM_MOUSELEAVE:
        // A leave notice while the pointer is still over the button (a late one, or one sent
        // when the press took the capture) would drop the press and lose its click.
        if (PointerInside()) {
            TrackMouseLeave(m_handle);
            break;
        }
        m_mouseState = 0;
        Repaint();
        break;
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
        Repaint();
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

TButtonFrame TSkinButton::StateFrame() const
{
    const bool isDefault = (static_cast<DWORD>(GetWindowLongA(m_handle, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    return ButtonFrameOf(m_enabled, m_mouseState, m_focused || isDefault);
}

TColor ButtonCaptionColour(const TDataSkinButton& buttons, TButtonFrame frame, TColor text)
{
    switch (frame) {
    case bfDisabled:
        return clBtnShadow;
    case bfPressed:
        return buttons.HasPressedColour2 ? buttons.PressedColour2 : text;
    case bfHot:
        return buttons.HasMouseOverColour2 ? buttons.MouseOverColour2 : text;
    // The focused frame shares the normal colour; only the pressed and hot frames have colours of
    // their own.
    default:
        return buttons.HasNormalColour2 ? buttons.NormalColour2 : text;
    }
}

TColor TSkinButton::CaptionColour(TButtonFrame frame) const
{
    // The control's font colour wins over the skin's ButtonText; without a control or a font, the
    // skin colour is used in every state.
    const TColor text = m_control && m_control->Font() ? m_control->Font()->Color()
                                                       : m_data->Elements().Colours().ButtonText;
    return ButtonCaptionColour(m_data->Elements().Buttons(), frame, text);
}

// Over the button itself: a window that has come up over it (a message box its click opened)
// has the pointer, and watching for the leave again would be told of it at once, for ever.
bool TSkinButton::PointerInside() const
{
    POINT at{};
    // WindowFromPoint names the topmost window at the pointer, so a child or an overlapping window
    // counts as outside. A null handle or a failed GetCursorPos also gives false.
    return m_handle && GetCursorPos(&at) && WindowFromPoint(at) == m_handle;
}

TCanvas& TSkinButton::PrepareBuffer(HDC /*dc*/, const RECT& rect, TButtonFrame frame, bool withFrame)
{
    // The buffer is resized to the paint rect on every paint, and all later drawing uses the local
    // origin (0,0) until CopyBuffer places it at rect.left, rect.top.
    m_buffer.SetSize(rect.right - rect.left, rect.bottom - rect.top);
    TCanvas& canvas = *m_buffer.Canvas();
    const HDC buffer = canvas.Handle();
    const RECT local{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    if (m_parentBackground && m_control)
        PaintControlBackground(m_control, buffer);
    else
        FillFace(buffer, local);
    // The 5 is the frame count of the Buttons strip, and `frame` picks one of its 1-based frames.
    if (withFrame)
        DrawSkinElement(buffer, local, 5, frame, m_data->Elements().Buttons());
    return canvas;
}

void TSkinButton::SelectCaptionFont(TCanvas& canvas, TButtonFrame frame) const
{
    // When neither the control nor WM_GETFONT gives a font, the canvas keeps the font it had; the
    // colour is set in every case.
    if (m_control && m_control->Font())
        canvas.Font()->Assign(m_control->Font());
    else if (const auto font = reinterpret_cast<HFONT>(SendMessageA(m_handle, WM_GETFONT, 0, 0)))
        canvas.Font()->SetHandle(font);
    canvas.Font()->SetColor(CaptionColour(frame));
}

void TSkinButton::CopyBuffer(HDC dc, const RECT& rect)
{
    (void)BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, m_buffer.Canvas()->Handle(),
                 0, 0, SRCCOPY);
}

void TSkinButton::PaintSkin(HDC dc, const RECT& rect)
{
    if (!HasPicture() || rect.right <= 0 || rect.bottom <= 0)
        return;
    ReadWindowState();
    const TButtonFrame frame = StateFrame();
    TCanvas& canvas = PrepareBuffer(dc, rect, frame);
    SelectCaptionFont(canvas, frame);
    DrawCaption(canvas, rect, DT_CENTER, CaptionText());
    CopyBuffer(dc, rect);
}

void TSkinMenuButton::PaintSkin(HDC dc, const RECT& rect)
{
    if (!HasPicture() || rect.right <= 0 || rect.bottom <= 0)
        return;
    ReadWindowState();
    // Hot and focused look alike here.
    TButtonFrame frame = StateFrame();
    if (frame == bfFocused)
        frame = bfHot;
    TCanvas& canvas = PrepareBuffer(dc, rect, frame);
    SelectCaptionFont(canvas, frame);
    const HDC buffer = canvas.Handle();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const TColor ink = m_enabled ? clWindowText : clBtnShadow;
    canvas.Brush()->SetColor(ink);
    canvas.Pen()->SetColor(ink);
    // A downward triangle 6 pixels wide and 3 high, its tip 2 below the middle. With width 100 and
    // height 24 its points are (88,14), (85,11) and (91,11).
    const TPoint arrow[] = {{width - 12, height / 2 + 2}, {width - 15, height / 2 - 1}, {width - 9, height / 2 - 1}};
    canvas.Polygon(arrow);
    const std::string text = ReplaceFirst(CaptionText(), "||", "\r\n");
    // The text is measured in the width left of the arrow with 2-pixel margins, so word wrapping
    // keeps it off the arrow.
    RECT measured{2, 2, width - ArrowWidth - 2, height - 2};
    (void)DrawTextA(buffer, text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK);
    const int textWidth = measured.right - measured.left;
    const int textHeight = measured.bottom - measured.top;
    // The measured box is centred in the space left of the arrow. Width 100 with text 40 wide
    // gives x = (100 - 17 - 40) / 2 + 2 = 23, and height 24 with 16-pixel text gives y = (24 - 16
    // + 1) / 2 = 4.
    const int x = (width - ArrowWidth - textWidth) / 2 + 2;
    const int y = (height - textHeight + 1) / 2;
    RECT place{x, y, x + textWidth, y + textHeight};
    (void)SetBkMode(buffer, TRANSPARENT);
    (void)SetTextColor(buffer, ColorToRGB(canvas.Font()->Color()));
    (void)DrawTextA(buffer, text.c_str(), -1, &place, DT_WORDBREAK);
    (void)SetBkMode(buffer, OPAQUE);
    if (!text.empty())
        DrawFocus(buffer, SIZE{width, height});
    CopyBuffer(dc, rect);
}

void TSkinButton::DrawCaption(TCanvas& canvas, const RECT& rect, UINT align, const std::string& text) const
{
    const std::string lines = ReplaceFirst(text, "||", "\r\n");
    const HDC dc = canvas.Handle();
    RECT measured = rect;
    InflateRect(&measured, -2, -2);
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, ColorToRGB(canvas.Font()->Color()));
    const UINT flags = DT_WORDBREAK | DT_EXPANDTABS;
    (void)DrawTextA(dc, lines.c_str(), -1, &measured, align | DT_CALCRECT | DT_NOCLIP | flags);
    const int width = measured.right - measured.left;
    const int height = measured.bottom - measured.top;
    // Vertical centring sits one pixel high: a rect 0..25 with 13-pixel text gives top = (25 - 13)
    // / 2 - 1 = 5.
    const int top = rect.top + (rect.bottom - rect.top - height) / 2 - 1;
    // For DT_CENTER the box is the measured width centred in rect; any other alignment spans
    // rect's full width and lets the flag align the text within it.
    RECT place = align == DT_CENTER ? RECT{rect.left + (rect.right - rect.left - width) / 2, top, 0, 0}
                                    : RECT{rect.left, top, rect.right, 0};
    if (align == DT_CENTER)
        place.right = place.left + width;
    place.bottom = top + height;
    (void)DrawTextA(dc, lines.c_str(), -1, &place, BiDiTextFlags(align | flags));
    (void)SetBkMode(dc, OPAQUE);
    if (!text.empty())
        DrawFocus(dc, SIZE{rect.right - rect.left, rect.bottom - rect.top});
}

void TSkinButton::DrawFocus(HDC dc, SIZE size) const
{
    if (!m_focused || m_data->Options().Contains(xoNoFocusRect))
        return;
    // The focus rectangle is drawn 4 pixels in, so a 75×25 button gets {4, 4, 71, 21}.
    constexpr int inset = 4;
    const RECT focus{inset, inset, size.cx - inset, size.cy - inset};
    (void)DrawFocusRect(dc, &focus);
}
