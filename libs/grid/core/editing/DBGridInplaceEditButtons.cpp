/*
 * Hit-tests, paints and answers the editor's buttons, working out their places afresh on each call
 * rather than storing them. ButtonRect is the client's right edge less m_buttonWidth, and
 * ExtraButtonRect steps leftwards from it through the current column's visible EditButtons. Faces
 * come from the window's look when it paints them, else from system frame controls. The hot and
 * pressed fields (m_hotButton, m_hotPart, m_buttonPressed, m_pressedExtra) are read by
 * PaintButton, so code that changes them calls it next. ButtonPress pairs with ButtonRelease, and
 * ExtraButtonPress with ExtraButtonRelease.
 */
#include "libs/grid/core/editing/DBGridInplaceEdit.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/editing/EditButtonLookGx.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/user/WinUser.h"

// The cell editor's buttons: the built-in one at the right edge and, left of it, the column's
// visible EditButtons. The editor paints them and answers their presses itself.

namespace {

// Centres the glyph in rect and shifts a pressed one by one pixel right and down: a 20-pixel-wide
// rect with a 10-pixel glyph starts it at x 5, or 6 when pressed. The canvas only borrows dc, and
// its handle is cleared before it goes away.
void DrawGlyph(HDC dc, const TRect& rect, TBitmap& glyph, bool pressed)
{
    TCanvas canvas;
    canvas.SetHandle(dc);
    const int shift = pressed ? 1 : 0;
    canvas.Draw((rect.left + rect.right - glyph.Width()) / 2 + shift,
                (rect.top + rect.bottom - glyph.Height()) / 2 + shift, &glyph);
    canvas.SetHandle(nullptr);
}

// The system's face: frame-control arrows, or a push button with its mark or glyph.
void PaintSystemButtonFace(HDC dc, const TRect& rect, TBitmap* glyph, TEditButtonStyleGx style, bool pressed,
                           bool enabled)
{
    const UINT state = (pressed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    RECT face{rect.left, rect.top, rect.right, rect.bottom};
    if (style == ebsUpDownGx) {
        // The up-down pair splits at the integer middle: for top 0 and bottom 21 the middle is 10,
        // so the upper arrow covers rows 0 to 9 and the lower arrow rows 10 to 20.
        const int middle = (rect.top + rect.bottom) / 2;
        RECT upper{rect.left, rect.top, rect.right, middle};
        RECT lower{rect.left, middle, rect.right, rect.bottom};
        (void)DrawFrameControl(dc, &upper, DFC_SCROLL, DFCS_SCROLLUP | state);
        (void)DrawFrameControl(dc, &lower, DFC_SCROLL, DFCS_SCROLLDOWN | state);
        return;
    }
    if (style == ebsDropDownGx) {
        (void)DrawFrameControl(dc, &face, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
        return;
    }
    (void)DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | state);
    // A push button shows its glyph if it has one, else the style's mark in button-text colour, or
    // in grey when disabled.
    if (glyph)
        DrawGlyph(dc, rect, *glyph, pressed);
    else
        DrawEditButtonMark(dc, face, style, pressed, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

} // namespace

// Only ellipsis and up-down have faces of their own; every other edit style, esSimpleGx included,
// maps to the drop-down arrow.
TEditButtonStyleGx BuiltInButtonStyle(TEditStyleGx style)
{
    switch (style) {
    case esEllipsisGx:
        return ebsEllipsisGx;
    case esUpDownGx:
        return ebsUpDownGx;
    default:
        return ebsDropDownGx;
    }
}

int CellButtonWidth(const TEditButtonGx* button)
{
    // A null button (the built-in one) or a width of zero or less gets the vertical scroll bar's
    // width.
    return button && button->Width() > 0 ? button->Width() : GetSystemMetrics(SM_CXVSCROLL);
}

int CellButtonsWidth(const TColumnGx& column)
{
    // For example, with a scroll bar width of 17, a drop-down column with visible buttons of width
    // 0 and 24 needs 17 + 17 + 24 = 58 pixels.
    int width = column.BuiltInButtonKind() != bbkNone ? CellButtonWidth(nullptr) : 0;
    const TEditButtonsGx& buttons = *column.EditButtons();
    for (int i = 0; i < buttons.Count(); ++i) {
        if (buttons.Items(i)->Visible())
            width += CellButtonWidth(buttons.Items(i));
    }
    return width;
}

void PaintCellButtonFace(HWND window, HDC dc, const TRect& rect, const TEditButtonGx* button, TEditButtonStyleGx style,
                         bool pressed, TPressedPart hot)
{
    // The built-in button, passed as null, is always enabled, and only an ebsGlyphGx button with a
    // non-empty bitmap gets a glyph.
    const bool enabled = !button || button->Enabled();
    TBitmap* glyph = style == ebsGlyphGx && button ? button->Glyph() : nullptr;
    if (glyph && glyph->Empty())
        glyph = nullptr;
    // When the look declines, the system face draws everything, glyph included. When the look
    // paints the face, only the glyph is drawn on top of it.
    if (!PaintLookEditButton(window, dc, rect, style, {enabled, pressed ? ppUpperOrWhole : ppNone, hot})) {
        PaintSystemButtonFace(dc, rect, glyph, style, pressed, enabled);
        return;
    }
    if (glyph)
        DrawGlyph(dc, rect, *glyph, pressed);
}

std::vector<TEditButtonGx*> TDBGridInplaceEdit::ExtraButtons() const
{
    // Rebuilt from the current column in collection order on each call; its positions are the
    // indices that ExtraButtonRect, m_pressedExtra and m_hotButton use.
    std::vector<TEditButtonGx*> shown;
    const TColumnGx* column = Column();
    if (!column)
        return shown;
    const TEditButtonsGx& buttons = *column->EditButtons();
    for (int i = 0; i < buttons.Count(); ++i) {
        if (buttons.Items(i)->Visible())
            shown.push_back(buttons.Items(i));
    }
    return shown;
}

int TDBGridInplaceEdit::ButtonsWidth() const
{
    // Uses m_buttonWidth rather than the column's built-in kind, so the total matches what the
    // editor has laid out.
    int width = m_buttonWidth;
    for (const TEditButtonGx* button : ExtraButtons())
        width += CellButtonWidth(button);
    return width;
}

TRect TDBGridInplaceEdit::ButtonRect() const
{
    RECT client{};
    (void)GetClientRect(const_cast<TDBGridInplaceEdit*>(this)->Handle(), &client);
    return TRect{client.right - m_buttonWidth, 0, client.right, client.bottom};
}

TRect TDBGridInplaceEdit::ExtraButtonRect(int index) const
{
    const std::vector<TEditButtonGx*> buttons = ExtraButtons();
    TRect rect = ButtonRect();
    // Each pass moves one button to the left. With the client's right edge at 100, a built-in
    // width of 17 and extras of 20 and 24, index 0 spans 63–83 and index 1 spans 39–63. Index -1
    // returns the built-in rect, and an index past the end stops at the last button.
    for (int i = 0; i <= index && i < static_cast<int>(buttons.size()); ++i) {
        const int width = CellButtonWidth(buttons[i]);
        rect.right = rect.left;
        rect.left -= width;
    }
    return rect;
}

int TDBGridInplaceEdit::ExtraButtonAt(LPARAM point) const
{
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const int count = static_cast<int>(ExtraButtons().size());
    for (int i = 0; i < count; ++i) {
        const TRect rect = ExtraButtonRect(i);
        // Rectangles are half-open, so a shared edge such as x 63 belongs to the button on its
        // right.
        if (at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom)
            return i;
    }
    return -1;
}

bool TDBGridInplaceEdit::InButton(LPARAM point) const
{
    // Without a built-in button no point is inside it.
    if (m_buttonWidth == 0)
        return false;
    const TRect rect = ButtonRect();
    const int x = GET_X_LPARAM(point);
    const int y = GET_Y_LPARAM(point);
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void TDBGridInplaceEdit::PaintButton()
{
    if (!HandleAllocated())
        return;
    // Paints through GetDC outside WM_PAINT so that a state change shows at once.
    const HDC dc = GetDC(Handle());
    if (m_buttonWidth > 0)
        PaintCellButtonFace(Handle(), dc, ButtonRect(), nullptr, BuiltInButtonStyle(m_editStyle), m_buttonPressed,
                            HotPartOf(BuiltInButton));
    const std::vector<TEditButtonGx*> buttons = ExtraButtons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        PaintCellButtonFace(Handle(), dc, ExtraButtonRect(i), buttons[i], buttons[i]->Style(), i == m_pressedExtra,
                            HotPartOf(i));
    (void)ReleaseDC(Handle(), dc);
}

void TDBGridInplaceEdit::TrackHotButton(LPARAM point)
{
    const int extra = ExtraButtonAt(point);
    // The built-in button is tested before the extra ones.
    const int index = InButton(point) ? BuiltInButton : extra >= 0 ? extra : NoButton;
    if (index == NoButton) {
        SetHotButton(NoButton, ppNone);
        return;
    }
    const bool builtIn = index == BuiltInButton;
    const TRect rect = builtIn ? ButtonRect() : ExtraButtonRect(index);
    const TEditButtonStyleGx style = builtIn ? BuiltInButtonStyle(m_editStyle)
                                             : ExtraButtons()[static_cast<std::size_t>(index)]->Style();
    // Only up-down faces have two parts, with the lower one starting at the middle row; every
    // other face is ppUpperOrWhole.
    const bool lower = style == ebsUpDownGx && GET_Y_LPARAM(point) >= (rect.top + rect.bottom) / 2;
    SetHotButton(index, lower ? ppLower : ppUpperOrWhole);
}

void TDBGridInplaceEdit::SetHotButton(int index, TPressedPart part)
{
    // Mouse moves inside the same part cause no repaint.
    if (index == m_hotButton && part == m_hotPart)
        return;
    m_hotButton = index;
    m_hotPart = part;
    PaintButton();
}

void TDBGridInplaceEdit::ButtonPress(int y)
{
    if (!Focused())
        SetFocus();
    const TRect rect = ButtonRect();
    // The column's event gets whether the top half was pressed, and BuiltInButtonDown gets the
    // opposite.
    const bool top = y < (rect.top + rect.bottom) / 2;
    // The up-down pair is never drawn as pressed as a whole.
    m_buttonPressed = m_editStyle != esUpDownGx;
    PaintButton();
    bool autoRepeat = false;
    bool handled = false;
    if (TColumnGx* column = Column())
        column->OnEditButtonDown()(this, top, autoRepeat, handled);
    if (!handled)
        BuiltInButtonDown(!top);
}

// A click: the ellipsis and drop-down buttons tell the grid, then the column; unless the column
// handled it, a second click on an open list's button closes it without taking its value.
void TDBGridInplaceEdit::ButtonRelease()
{
    // While a list is open the button stays drawn as pressed.
    if (!m_listVisible) {
        m_buttonPressed = false;
        PaintButton();
    }
    if (m_editStyle == esEllipsisGx || m_editStyle == esDropDownGx) {
        if (TCustomDBGridGx* grid = DataGrid())
            grid->EditButtonClick();
    }
    bool handled = false;
    if (TColumnGx* column = Column())
        column->OnEditButtonClick()(this, handled);
    // m_noCloseUpOnClick spares the open list for a single click and is cleared after every
    // release.
    if (!handled && m_listVisible && !m_noCloseUpOnClick)
        CloseUp(false);
    m_noCloseUpOnClick = false;
}

// A press on an extra button: its down event, then its drop-down menu under it unless handled.
// A button with a menu is released at once: the menu takes the click.
void TDBGridInplaceEdit::ExtraButtonPress(int index, int y)
{
    if (!Focused())
        SetFocus();
    TEditButtonGx* button = ExtraButtons()[static_cast<std::size_t>(index)];
    if (!button->Enabled())
        return;
    const TRect rect = ExtraButtonRect(index);
    m_pressedExtra = index;
    PaintButton();
    bool autoRepeat = false;
    bool handled = false;
    button->OnDown()(button, y < (rect.top + rect.bottom) / 2, autoRepeat, handled);
    // When the down event handled the press, or there is no menu, the button stays pressed until
    // ExtraButtonRelease.
    if (handled || !button->DropdownMenu())
        return;
    m_pressedExtra = -1;
    PaintButton();
    (void)ReleaseCapture();
    // The menu opens at the button's lower-left corner, in screen coordinates.
    const TPoint below = ClientToScreen(TPoint{rect.left, rect.bottom});
    button->DropdownMenu()->Popup(below.x, below.y);
}

void TDBGridInplaceEdit::ExtraButtonRelease(bool inside)
{
    // The index is read before being cleared, so every release un-presses and repaints. Click
    // fires only for a release inside that still names a button in the rebuilt list.
    const int index = m_pressedExtra;
    m_pressedExtra = -1;
    PaintButton();
    const std::vector<TEditButtonGx*> buttons = ExtraButtons();
    if (!inside || index < 0 || index >= static_cast<int>(buttons.size()))
        return;
    bool handled = false;
    buttons[static_cast<std::size_t>(index)]->Click(buttons[static_cast<std::size_t>(index)], handled);
}
