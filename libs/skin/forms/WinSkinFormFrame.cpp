/*
 * Draws a skinned window's non-client frame and handles the mouse over it. CalcBorders takes
 * border thicknesses from the skin's border images and rebuilds the caption buttons. PaintFrame
 * draws the side borders, then the caption bar off-screen, then the menu strip. Button visibility
 * and rectangles are recomputed on each paint, and the mouse handlers hit-test those rectangles
 * through ObjectAt. Hot and pressed state moves between TNCObject instances through the form's
 * shared m_hot pointer. NcCalcSize shrinks the client area by the same thicknesses, and
 * UpdateRegion cuts transparent border pixels out of the window region.
 */
#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "libs/skin/forms/WinSkinMenuBar.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <exception>
#include <optional>

// The skinned non-client area: borders, caption bar with text and buttons, the window region and
// the non-client mouse.

namespace {

// Starts at 1. DrawBorder treats any value other than the first three as the bottom border.
enum TBorderIndex { LeftBorder = 1, RightBorder = 2, TopBorder = 3, BottomBorder = 4 };

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// A frame count of zero or less counts as one, so the divisions by it never divide by zero.
int Frames(int count) { return std::max(count, 1); }

// A button's two visibility codes, each true when the window's state asks for the button.
struct TVisibilityFacts {
    bool maximized; // or minimised: either way the window offers Restore, not Maximise
    bool active, sysMenu, minimizeBox, maximizeBox, dialogBorder, dialogClass;
    bool mdiButtons; // an MDI frame with a skinned bar whose active document is maximised
};

// The window-state codes both conditions of a caption button know; nothing for other codes.
std::optional<bool> StateCode(int code, const TVisibilityFacts& f)
{
    // For example, code 7 is true when the window has no maximise box. Code 5, and any other
    // unlisted code, gives nullopt, and each caller picks its own default.
    switch (code) {
    case 0:
        return true;
    case 1:
        return f.maximized;
    case 2:
        return !f.maximized;
    case 3:
        return f.active;
    case 4:
        return !f.active;
    case 6:
    case 8:
        return f.minimizeBox || f.maximizeBox;
    case 7:
        return !f.maximizeBox;
    case 9:
        return !f.minimizeBox;
    case 100:
        return f.mdiButtons;
    default:
        return std::nullopt;
    }
}

// Codes 201 to 999 always show. Codes 1000 to 2000 ask the window itself through
// WM_SKIN_CAPTIONBUTTONSHOWN, passing the code and the button's action, and show on a positive
// reply. Unknown codes hide.
bool FirstCode(int code, const TVisibilityFacts& f, HWND window, int action)
{
    if (code >= 201 && code <= 999)
        return true;
    if (code >= 1000 && code <= 2000)
        return SendMessageA(window, WM_SKIN_CAPTIONBUTTONSHOWN, static_cast<WPARAM>(code), action) > 0;
    switch (code) {
    case -1:
        return true;
    case 6:
    case 8:
        // StateCode always has a value for 6 and 8; here they also need the system menu.
        return f.sysMenu && *StateCode(code, f);
    case 200:
        return f.dialogBorder && !f.dialogClass;
    default:
        return StateCode(code, f).value_or(false);
    }
}

// Knows only the shared codes, so codes FirstCode accepts on its own, such as -1 or 200, hide the
// button when used as the second code.
bool SecondCode(int code, const TVisibilityFacts& f) { return StateCode(code, f).value_or(false); }

// The title element's own colour wins unless it is TitleColourNotSet; otherwise the skin's general
// title colours apply.
COLORREF CaptionTextColour(TSkinElements& skin, bool active)
{
    const TColor title = active ? skin.Title().ActiveTextColour : skin.Title().InactiveTextColour;
    if (title != TitleColourNotSet)
        return ColorToRGB(title);
    return ColorToRGB(active ? skin.Colours().TitleTextActive : skin.Colours().TitleTextNoActive);
}

// Posts rather than sends, so the command runs after the current message returns.
void Post(HWND window, WPARAM command) { (void)PostMessageA(window, WM_SYSCOMMAND, command, 0); }

// A minimised window's strip can be lower than the caption the skin places its buttons on: a
// button that would be cut by the strip's edge is set on its centre line instead, and left out
// when it is taller than the strip.
void FitButtonsIntoStrip(const std::vector<std::unique_ptr<TWinSysButton>>& buttons, int stripHeight)
{
    for (const auto& button : buttons) {
        RECT& rect = button->Rect;
        const int height = rect.bottom - rect.top;
        // A button already wholly inside the strip stays where it is. For example, with a strip of
        // 20 and a button at 24..40 (height 16), the offset is (20-16)/2-24 = -22, moving it to
        // 2..18.
        if (!button->Visible || (rect.top >= 0 && rect.bottom <= stripHeight))
            continue;
        if (height > stripHeight) {
            button->Visible = false;
            rect = RECT{};
            continue;
        }
        (void)OffsetRect(&rect, 0, (stripHeight - height) / 2 - rect.top);
    }
}

} // namespace

// The previous hot object leaves first, so at most one object looks hot. An invisible object never
// becomes hot.
void TNCObject::BecomeHot(TState state)
{
    if (m_form.m_hot && m_form.m_hot != this)
        m_form.m_hot->Leave();
    if (!Visible)
        return;
    m_form.m_hot = this;
    State = state;
    Paint();
}

// Pressing also takes the hot role away from any other object.
void TNCObject::Press() { BecomeHot(Pressed); }

// Goes back to Hot, not Normal, and keeps m_hot, since the pointer is still over the object.
void TNCObject::Release()
{
    if (!Visible)
        return;
    State = Hot;
    Paint();
}

// No repaint while already hot, so a pressed object stays pressed as the mouse moves over it.
void TNCObject::Hover()
{
    if (m_form.m_hot != this)
        BecomeHot(Hot);
}

// Clears m_hot without checking that it points at this object.
void TNCObject::Leave()
{
    if (!Visible)
        return;
    m_form.m_hot = nullptr;
    State = Normal;
    Paint();
}

// Shows the window icon when the button is marked for it. Otherwise shows the picture it wears
// (set for a minimised document's Minimise button), or else its own element's picture.
TBitmap& TWinSysButton::Image() const
{
    if (ShowsIcon)
        return m_form.m_iconBitmap;
    return (Wears ? *Wears : Element).Image;
}

int TWinSysButton::Frames() const { return ShowsIcon ? 1 : ::Frames((Wears ? *Wears : Element).Frame); }

// Any button repaint redraws the whole frame.
void TWinSysButton::Paint() { m_form.PaintFrame(); }

// Resets the state without repainting; the next PaintFrame shows it.
void TWinSkinForm::ForgetHotObject()
{
    if (!m_hot)
        return;
    m_hot->State = TNCObject::Normal;
    m_hot = nullptr;
}

// Clears m_hot before the buttons it may point into are destroyed.
void TWinSkinForm::DropCaptionButtons()
{
    m_hot = nullptr;
    m_buttons.clear();
}

// Waits for ready skin data. Each thickness is the image's extent across the border divided by its
// frame count; for example, a 90-pixel-high top image with 3 frames gives m_top 30. Buttons are
// rebuilt on every call.
void TWinSkinForm::CalcBorders()
{
    if (!m_data || m_data->Pending())
        return;
    TSkinElements& skin = m_data->Elements();
    if (m_borderKind == bkNone) {
        m_left = m_top = m_right = m_bottom = m_menuHeight = 0;
    } else {
        m_top = skin.Top().Image.Height() / Frames(skin.Top().Frame);
        m_left = skin.Left().Image.Width() / Frames(skin.Left().Frame);
        m_right = skin.Right().Image.Width() / Frames(skin.Right().Frame);
        m_bottom = skin.Bottom().Image.Height() / Frames(skin.Bottom().Frame);
    }
    DropCaptionButtons();
    for (const auto& element : skin.SysButtons()) {
        auto button = std::make_unique<TWinSysButton>(*this, *element);
        // An action 3 or 11 element without its own picture shows the window icon that
        // TakeWindowIcon paints.
        button->ShowsIcon = (element->Action == 3 || element->Action == 11) && element->Image.Empty();
        m_buttons.push_back(std::move(button));
    }
    TakeWindowIcon();
}

// Repaints when the window has an icon, or when the bitmap is still empty, so some picture always
// exists.
void TWinSkinForm::TakeWindowIcon()
{
    const HICON icon = WindowSmallIcon(m_window);
    if (icon || m_iconBitmap.Empty())
        PaintSmallIcon(m_iconBitmap, icon);
}

std::string TWinSkinForm::WindowText() const
{
    const int length = GetWindowTextLengthA(m_window);
    // One extra character leaves room for the terminator. The string is then cut to the count
    // actually copied, and a negative count gives empty.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(m_window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// Draws only while Running or SkinChangedState, with a border and ready data, and never for a
// maximised MDI child. The top border is drawn as part of the caption bar.
void TWinSkinForm::PaintFrame(HDC given)
{
    if (!m_data || m_data->Pending() || m_borderKind == bkNone ||
        (m_lifecycle != Running && m_lifecycle != SkinChangedState) || IsMaximisedMdiChild())
        return;
    // Releases the DC only when it took it itself; a caller's DC is left to the caller.
    const HDC dc = given ? given : GetWindowDC(m_window);
    if (!dc)
        return;
    RECT window{};
    (void)GetWindowRect(m_window, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    try {
        // A minimised window gets no side or bottom borders, only its strip.
        if (m_windowState != wsMinimized) {
            DrawBorder(dc, LeftBorder, RECT{0, 0, m_left, height});
            DrawBorder(dc, RightBorder, RECT{width - m_right, 0, width, height});
            DrawBorder(dc, BottomBorder, RECT{m_left, height - m_bottom, width - m_right, height});
        }
        PaintCaptionBar(dc, width, height);
        if (m_menuHeight > 0) {
            const RECT strip{m_left, m_top, width - m_right, m_top + m_menuHeight};
            if (m_menuBar) {
                m_menuBar->Paint(dc, strip, m_active, PlaceMdiIcon(strip));
                DrawMdiIcon(dc);
                DrawMdiButtons(dc);
            } else
                (void)FillRect(dc, &strip, m_data->Elements().ButtonFaceBrush());
        }
    } catch (const std::exception&) {
        // A frame that cannot be painted leaves what was there; the window goes on working.
    }
    if (!given)
        (void)ReleaseDC(m_window, dc);
}

// Builds a picture the size of rect from the border image and copies it to the DC, tiling unless
// Tile is 1.
void TWinSkinForm::DrawBorder(HDC dc, int index, const RECT& rect)
{
    if (IsEmptyRect(rect))
        return;
    TSkinElements& skin = m_data->Elements();
    TDataSkinBorder& border = index == LeftBorder    ? skin.Left()
                              : index == RightBorder ? skin.Right()
                              : index == TopBorder   ? skin.Top()
                                                     : skin.Bottom();
    if (border.Image.Empty())
        return;
    const bool vertical = index == TopBorder || index == BottomBorder;
    const TSkinMargins margins{border.LeftWidth, border.TopHeight, border.RightWidth, border.BottomHeight};
    // Uses the first frame while active or when the image has one frame, otherwise the second.
    const int frame = m_active || Frames(border.Frame) == 1 ? 1 : 2;
    const auto picture = BuildElementBitmap(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, border.Image,
                                            margins, vertical, border.Tile != 1, Frames(border.Frame), frame);
    (void)BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, picture->Canvas()->Handle(),
                 0, 0, SRCCOPY);
}

// Builds the bar in m_captionBitmap, then copies it to the window in one step. Normally the bitmap
// starts as a copy of the window's top rows. A minimised window's whole strip is the bar, filled
// with the button face and given a full-width caption.
void TWinSkinForm::PaintCaptionBar(HDC dc, int width, int height)
{
    const bool minimized = m_windowState == wsMinimized;
    const int barHeight = minimized ? height : m_top;
    if (width <= 0 || barHeight <= 0)
        return;
    m_captionBitmap.SetPixelFormat(pf24bit);
    m_captionBitmap.SetSize(width, barHeight);
    const HDC bar = m_captionBitmap.Canvas()->Handle();
    RECT caption{m_left, 0, width - m_right, m_top};
    if (minimized) {
        const RECT all{0, 0, width, barHeight};
        (void)FillRect(bar, &all, m_data->Elements().ButtonFaceBrush());
        caption = RECT{0, 0, width, m_top};
    } else {
        (void)BitBlt(bar, 0, 0, width, barHeight, dc, 0, 0, SRCCOPY);
    }
    DrawBorder(bar, TopBorder, caption);
    // The text is clipped by the buttons of this paint, not of the one before (a message box's
    // first paint would otherwise clip its title at the title picture's right part).
    m_rightButtonsLeft = RightButtonsLeft(width);
    DrawCaptionText(bar, caption);
    // Placed after the text, because buttons aligned to the title use this paint's m_textRect.
    PlaceButtons(width);
    if (minimized)
        FitButtonsIntoStrip(m_buttons, barHeight);
    DrawButtons(bar);
    (void)BitBlt(dc, 0, 0, width, barHeight, bar, 0, 0, SRCCOPY);
    (void)SetBkMode(bar, OPAQUE);
}

// Measures the padded title, widens it by the back margins, then places it by alignment. For
// example, with a caption 400 wide, text 120 wide and centre alignment, free is 280 and the offset
// is 140.
void TWinSkinForm::DrawCaptionText(HDC dc, const RECT& caption)
{
    TSkinElements& skin = m_data->Elements();
    TDataSkinTitle& title = skin.Title();
    const std::u16string text = ToWideText("  " + WindowText() + " ");
    const SelectionGuard font(dc, m_captionFont.Get());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, CaptionTextColour(skin, m_active));

    RECT measured{caption.left, caption.top, caption.left, caption.top};
    (void)DrawTextAuto(dc, text, measured, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
    measured.right += title.TXTBackleft + title.TXTBackRight;
    const int textWidth = measured.right - measured.left;
    const int textHeight = measured.bottom - measured.top;
    const int free = (caption.right - caption.left) - textWidth;
    int offset = 0;
    // Right-to-left windows always use the right-aligned offset.
    if (m_rightToLeft || title.TextAlignment == 2)
        offset = free - title.RightWidth;
    else if (title.TextAlignment == 0)
        offset = title.LeftWidth;
    else if (title.TextAlignment == 1)
        offset = free / 2;
    // A dialog with left-aligned text moves 16 pixels further left.
    if (m_borderKind == bkDialog && title.TextAlignment == 0)
        offset -= 16;
    // Centres the text in the caption height, then shifts it down by half the title's TopHeight.
    const int top = caption.top + (m_top - textHeight) / 2 + title.TopHeight / 2;
    RECT rect{caption.left + offset, top, caption.left + offset + textWidth, top + textHeight};
    // The title runs up to the buttons at the right and is cut only where it would reach them; the
    // skin's right clip counts only for a caption without such buttons.
    const int clip = m_rightButtonsLeft > 5 ? m_rightButtonsLeft - 5 : caption.right - title.RightWidth;
    rect.right = std::min<LONG>(rect.right, clip);
    m_textRect = rect;
    // The background goes onto m_captionBitmap's canvas directly, not onto dc, so it lines up only
    // when dc is that bitmap's, as in PaintCaptionBar.
    if (!title.Image.Empty()) {
        const RECT back{rect.left, caption.top, rect.right, caption.bottom};
        DrawElementHorz(*m_captionBitmap.Canvas(), back, title.Image, true, true, 2, m_active ? 1 : 2,
                        TSkinMargins{title.TXTBackleft, 0, title.TXTBackRight, 0});
    }
    // The text sits inside the back margins, with an ellipsis when cut; an empty rectangle draws
    // no text.
    RECT inner{rect.left + title.TXTBackleft, rect.top, rect.right - title.TXTBackRight, rect.bottom};
    if (!IsEmptyRect(inner))
        (void)DrawTextAuto(dc, text, inner,
                           DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | (m_rightToLeft ? DT_RIGHT : 0));
    (void)SetBkMode(dc, oldMode);
}

// A minimised window's strip offers what the standard one does: a top-level window's Restore (on
// the Maximise button) and Close; a document's Restore (on the Minimise button, wearing Restore's
// picture), Maximise and Close.
void TWinSkinForm::UpdateButtonVisibility(TWinSysButton& button) const
{
    const bool minimized = m_windowState == wsMinimized;
    // Maximise offers Restore when the window is maximised, or when it is minimised and is not a
    // minimised document.
    const bool restoresOnMaximise = m_windowState == wsMaximized || (minimized && !IsMinimisedDocument());
    const TVisibilityFacts facts{restoresOnMaximise,       m_active, m_hasSysMenu,     m_hasMinimize, m_hasMaximize,
                                 m_borderKind == bkDialog, m_dialog, ShowsMdiButtons()};
    const TDataSkinSysButton& e = button.Element;
    // Both codes must agree before the per-action rules below can only narrow the result.
    bool visible = FirstCode(e.Visibility, facts, m_window, e.Action) && SecondCode(e.Visibility1, facts);
    button.Enabled = true;
    button.Wears = nullptr;
    // Action 0 needs the system menu. Action 1 is enabled only with a maximise box and a system
    // menu. Action 2 hides on a minimised top-level window. Actions 3, 11 and 12 hide under a
    // dialog border.
    switch (e.Action) {
    case 0:
        visible = visible && m_hasSysMenu;
        break;
    case 1:
        button.Enabled = m_hasMaximize && m_hasSysMenu;
        break;
    case 2:
        visible = visible && (!minimized || IsMinimisedDocument());
        button.Enabled = m_hasMinimize && m_hasSysMenu;
        if (IsMinimisedDocument())
            button.Wears = RestorePicture();
        break;
    case 3:
    case 11:
    case 12:
        visible = visible && m_borderKind != bkDialog;
        break;
    default:
        break;
    }
    button.Visible = visible;
}

// Finds the Maximise picture shown only when maximised. Its code must be true for a maximised
// window and false with every fact false. For example, code 1 qualifies, while code 0 does not
// because it is true in both cases.
TDataSkinSysButton* TWinSkinForm::RestorePicture() const
{
    const TVisibilityFacts maximised{true, m_active, m_hasSysMenu, m_hasMinimize, m_hasMaximize, false, false, false};
    for (const auto& button : m_buttons) {
        TDataSkinSysButton& e = button->Element;
        if (e.Action == 1 && !e.Image.Empty() && StateCode(e.Visibility, maximised).value_or(false) &&
            !StateCode(e.Visibility, TVisibilityFacts{}).value_or(true))
            return &e;
    }
    return nullptr;
}

// Gives the smallest x among visible right-aligned buttons with pictures, or 0 when there are
// none. DrawCaptionText reads 0 as "no buttons". Visibility is updated as a side effect.
int TWinSkinForm::RightButtonsLeft(int width) const
{
    int left = 0;
    for (const auto& button : m_buttons) {
        UpdateButtonVisibility(*button);
        if (!button->Visible || button->Image().Empty() || button->Element.Align != 1)
            continue;
        const int x = width - button->Element.XCoord;
        left = left == 0 ? x : std::min(left, x);
    }
    return left;
}

int TWinSkinForm::MenuBarLeftMargin() const
{
    const TDataSkinObject* bar = m_data->Elements().Element("MenuBar");
    return bar ? bar->LeftWidth : 0;
}

// Width is the picture width divided by its frames. Align 0 measures from the left. Align 1
// measures from the right edge; for example, width 500 and XCoord 40 give x 460. Align 2 and 8 sit
// left of the title, 3 and 9 right of it. Align 100 is centred in the menu strip. Other aligns sit
// at 0,0.
void TWinSkinForm::PlaceButtons(int width)
{
    for (const auto& button : m_buttons) {
        UpdateButtonVisibility(*button);
        TBitmap& image = button->Image();
        if (!button->Visible || image.Empty()) {
            button->Rect = RECT{};
            continue;
        }
        const TDataSkinSysButton& e = button->Element;
        const int w = image.Width() / button->Frames();
        const int h = image.Height();
        POINT at{0, 0};
        switch (e.Align) {
        case 0:
            at = POINT{e.XCoord, e.YCoord};
            break;
        case 1:
            at = POINT{width - e.XCoord, e.YCoord};
            break;
        case 2:
        case 8:
            at = POINT{m_textRect.left - w - e.XCoord, e.YCoord};
            break;
        case 3:
        case 9:
            at = POINT{m_textRect.right + e.XCoord, e.YCoord};
            break;
        case 100:
            at = POINT{width - e.XCoord - m_right - MenuBarLeftMargin(), m_top + (m_menuHeight - h) / 2};
            break;
        default:
            break;
        }
        button->Rect = RECT{at.x, at.y, at.x + w, at.y + h};
    }
}

void TWinSkinForm::DrawButtons(HDC dc)
{
    for (const auto& button : m_buttons) {
        // Buttons with visibility code 100 are placed and can be hit but are not drawn here.
        if (!button->Visible || button->Image().Empty() || button->Element.Visibility == 100)
            continue;
        if (button->ShowsIcon) {
            DrawTransparent(dc, button->Rect, m_iconBitmap, SkinKeyColour);
            continue;
        }
        DrawButtonFrame(dc, *button, ButtonFrame(*button));
    }
}

// Disabled uses frame 4 when there are more than three frames, otherwise 1. Hot or pressed uses
// the state's value as the frame. Normal uses 1 while active or with fewer than four frames,
// otherwise 4. DrawButtonFrame clamps the frame to the count.
int TWinSkinForm::ButtonFrame(const TWinSysButton& button) const
{
    if (!button.Enabled)
        return button.Frames() > 3 ? 4 : 1;
    if (button.State != TNCObject::Normal)
        return button.State;
    return button.Frames() < 4 || m_active ? 1 : 4;
}

void TWinSkinForm::DrawButtonFrame(HDC dc, TWinSysButton& button, int frame)
{
    DrawElementFrame(dc, button.Rect, button.Image(), true, button.Frames(), std::min(frame, button.Frames()));
}

// Converts to coordinates relative to the window's top-left corner.
POINT TWinSkinForm::ScreenToFrame(POINT screen) const
{
    RECT window{};
    (void)GetWindowRect(m_window, &window);
    return POINT{screen.x - window.left, screen.y - window.top};
}

// Caption buttons are tested first, then the MDI icon, then the menu bar buttons; the first hit
// wins. Buttons with a negative action are never hit.
TNCObject* TWinSkinForm::ObjectAt(POINT frame) const
{
    for (const auto& button : m_buttons)
        if (button->Visible && button->Element.Action >= 0 && PtInRect(&button->Rect, frame))
            return button.get();
    if (m_mdiIcon.Visible && PtInRect(&m_mdiIcon.Rect, frame))
        return const_cast<TNCObject*>(&m_mdiIcon);
    return m_menuBar ? m_menuBar->ButtonAt(frame) : nullptr;
}

// Runs the previous procedure first and then replaces its result with the skin's thicknesses. For
// example, a window at 0,0..300,200 with left 4, top 30, menu 20, right 4 and bottom 4 gets the
// client area 4,50..296,196.
LRESULT TWinSkinForm::NcCalcSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT old = CallOld(WM_NCCALCSIZE, wParam, lParam);
    if (m_borderKind == bkNone || !lParam)
        return old;
    const auto inside = [this](const RECT& window) {
        return RECT{window.left + m_left, window.top + m_top + m_menuHeight, window.right - m_right,
                    window.bottom - m_bottom};
    };
    if (!wParam) {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // The rectangle handed in is the new window rectangle.
        *rect = inside(*rect);
        return 0;
    }
    // Takes the new position from lppos when present, otherwise from the first rectangle. Copies
    // the result into the second rectangle and asks for a full redraw.
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    const WINDOWPOS* pos = params->lppos;
    const RECT window = pos ? RECT{pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy} : params->rgrc[0];
    params->rgrc[0] = inside(window);
    params->rgrc[1] = params->rgrc[0];
    return WVR_REDRAW;
}

// Keeps the old answer for client, nowhere and sizing edges. Other hits in the caption become
// caption, and hits in the strip become menu.
LRESULT TWinSkinForm::NcHitTest(WPARAM wParam, LPARAM lParam)
{
    const LRESULT old = CallOld(WM_NCHITTEST, wParam, lParam);
    const bool sizingEdge = old >= HTLEFT && old <= HTBOTTOMRIGHT;
    if (old == HTCLIENT || old == HTNOWHERE || sizingEdge || m_borderKind == bkNone)
        return old;
    // What the standard frame would have had here (its buttons, its system menu icon) is caption
    // under the skinned frame.
    const POINT frame = ScreenToFrame(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // The top three rows keep the old result. For example, with m_top 30, y 10 is caption and y 2
    // is left as it was.
    if (frame.y > 3 && frame.y < m_top)
        return HTCAPTION;
    if (m_menuHeight > 0 && frame.y >= m_top && frame.y < m_top + m_menuHeight)
        return HTMENU;
    return old;
}

// An inactive window gets no hover effects; everything goes to the old procedure.
LRESULT TWinSkinForm::NcMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (!m_active)
        return CallOld(WM_NCMOUSEMOVE, wParam, lParam);
    if (TNCObject* object = ObjectAt(ScreenToFrame(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))) {
        object->Hover();
        return 0;
    }
    if (m_hot)
        m_hot->Leave();
    return CallOld(WM_NCMOUSEMOVE, wParam, lParam);
}

// Clicking an object activates the window if needed and presses the object. A menu bar button
// opens its menu, and the MDI icon opens the document menu; the old procedure never sees these
// clicks.
LRESULT TWinSkinForm::NcButtonDown(WPARAM wParam, LPARAM lParam)
{
    if (TNCObject* object = ObjectAt(ScreenToFrame(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))) {
        if (!m_active)
            (void)SetForegroundWindow(m_window);
        object->Press();
        if (m_menuBar && m_menuBar->Owns(object))
            (void)OpenMenuButton(static_cast<TMenuBtn*>(object));
        else if (object == &m_mdiIcon)
            ShowMdiChildMenu();
        return 0;
    }
    // A maximised, active window's caption click reaches the old procedure as a menu hit rather
    // than a caption hit.
    if (m_windowState == wsMaximized && m_active && wParam == HTCAPTION)
        wParam = HTMENU;
    return CallOld(WM_NCLBUTTONDOWN, wParam, lParam);
}

LRESULT TWinSkinForm::NcButtonUp(WPARAM wParam, LPARAM lParam)
{
    TNCObject* object = ObjectAt(ScreenToFrame(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    if (!object)
        return CallOld(WM_NCLBUTTONUP, wParam, lParam);
    auto* button = dynamic_cast<TWinSysButton*>(object);
    // Acts only when released over the same button that was pressed. A release over any other
    // object is swallowed without action.
    if (button && object == m_hot && object->State == TNCObject::Pressed) {
        button->Release();
        DoButtonAction(*button);
    }
    return 0;
}

// Double-clicking the icon or system-menu button closes the window, and other objects ignore it.
// Elsewhere, a non-normal window restores and a normal one with a maximise box maximises.
LRESULT TWinSkinForm::NcDoubleClick(WPARAM wParam, LPARAM lParam)
{
    if (TNCObject* object = ObjectAt(ScreenToFrame(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))) {
        const auto* button = dynamic_cast<TWinSysButton*>(object);
        const int action = button ? button->Element.Action : -1;
        if (action == 3 || action == 11) {
            SetTimerRunning(false);
            Post(m_window, SC_CLOSE);
        }
        return 0;
    }
    if (m_windowState != wsNormal) {
        Post(m_window, SC_RESTORE);
        return 0;
    }
    if (m_hasMaximize) {
        Post(m_window, SC_MAXIMIZE);
        return 0;
    }
    return CallOld(WM_NCLBUTTONDBLCLK, wParam, lParam);
}

void TWinSkinForm::DoButtonAction(TWinSysButton& button)
{
    switch (button.Element.Action) {
    case 0:
        // Closes only when the system menu still has a Close item.
        if (GetMenuState(m_sysMenu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            SetTimerRunning(false);
            Post(m_window, SC_CLOSE);
        }
        break;
    case 1:
    case 22:
        if (!button.Enabled)
            break;
        ForgetHotObject();
        // m_windowState is set before the command is posted, so it shows the request before the
        // window carries it out.
        m_windowState = m_windowState == wsNormal || IsMinimisedDocument() ? wsMaximized : wsNormal;
        Post(m_window, m_windowState == wsMaximized ? SC_MAXIMIZE : SC_RESTORE);
        if (TSkinManage* manager = SkinManager(); manager && m_mdiKind == mkChild && m_windowState == wsMaximized)
            manager->SetMDIMaximised(true);
        break;
    case 2:
    case 23:
        if (!button.Enabled)
            break;
        ForgetHotObject();
        if (m_windowState == wsMinimized) {
            m_windowState = wsNormal;
            Post(m_window, SC_RESTORE);
        } else {
            m_windowState = wsMinimized;
            // WS_SYSMENU is set before minimising.
            SetStyleBits(WS_SYSMENU, true);
            Post(m_window, SC_MINIMIZE);
        }
        break;
    case 3:
    case 11:
    case 12: {
        // The skinned system menu just under the button.
        RECT window{};
        (void)GetWindowRect(m_window, &window);
        ShowSystemMenu(POINT{window.left + button.Rect.left + 1, window.top + button.Rect.bottom + 1});
        break;
    }
    case 7:
    case 60:
        MdiChildCommand(SC_MINIMIZE);
        break;
    case 8:
    case 61:
        MdiChildCommand(SC_RESTORE);
        break;
    case 9:
    case 62:
        MdiChildCommand(SC_CLOSE);
        break;
    default:
        (void)PostMessageA(m_window, WM_SKIN_CAPTIONACTION, static_cast<WPARAM>(button.Element.Action), 0);
        break;
    }
}

// Without pixel shaping, or for an empty rectangle, gives a plain rectangle. Otherwise draws the
// border into a 32-bit picture and builds the region from it with SkinKeyColour, placed at the
// border's position.
HRGN TWinSkinForm::BorderRegion(int index, const RECT& rect, bool pixels)
{
    if (!pixels || IsEmptyRect(rect))
        return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(rect.right - rect.left, rect.bottom - rect.top);
    DrawBorder(picture.Canvas()->Handle(), index, RECT{0, 0, picture.Width(), picture.Height()});
    return RegionFromBitmap(picture, rect.left, rect.top, 1, 1, 1, SkinKeyColour);
}

// Skipped for a destroyed window, an unskinned frame, or missing data. It is also skipped for a
// non-normal MDI child.
void TWinSkinForm::UpdateRegion()
{
    if (m_lifecycle == Destroyed || !m_frameSkinned || !m_data || m_data->Pending())
        return;
    if (m_mdiKind == mkChild && m_windowState != wsNormal)
        return;
    RECT window{};
    (void)GetWindowRect(m_window, &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    if (w <= 0 || h <= 0)
        return;
    // An unchanged size skips the rebuild, unless the skin changed or the window is an MDI child.
    if (w == m_regionSize.cx && h == m_regionSize.cy && m_lifecycle != SkinChangedState && m_mdiKind != mkChild)
        return;
    m_regionSize = SIZE{w, h};
    TSkinElements& skin = m_data->Elements();
    const bool leftTrans = skin.Left().Trans == 1;
    const bool rightTrans = skin.Right().Trans == 1;
    const bool topTrans = skin.Top().Trans == 1;
    const bool bottomTrans = skin.Bottom().Trans == 1;
    HRGN region = nullptr;
    // With no transparent border, or no border at all, the region is the whole window. Otherwise
    // it is the client rectangle joined with each border's part. A part is pixel-shaped only when
    // its Trans is 1 and it is more than one pixel across (two for the bottom).
    if ((!leftTrans && !rightTrans && !topTrans && !bottomTrans) || m_borderKind == bkNone) {
        region = CreateRectRgn(0, 0, w, h);
    } else {
        region = CreateRectRgn(m_left, m_top, w - m_right, h - m_bottom);
        const HRGN parts[] = {
            BorderRegion(LeftBorder, RECT{0, 0, m_left, h}, leftTrans && h > 1),
            BorderRegion(RightBorder, RECT{w - m_right, 0, w, h}, rightTrans && h > 1),
            BorderRegion(BottomBorder, RECT{m_left, h - m_bottom, w - m_right, h}, bottomTrans && m_bottom >= 2),
            BorderRegion(TopBorder, RECT{m_left, 0, w - m_right, m_top}, topTrans && m_top > 1),
        };
        // Each part is deleted after it is merged, since only the combined region is handed to the
        // window.
        for (const HRGN part : parts) {
            (void)CombineRgn(region, region, part, RGN_OR);
            (void)DeleteObject(part);
        }
    }
    // From here the window owns the region.
    (void)SetWindowRgn(m_window, region, TRUE);
}
