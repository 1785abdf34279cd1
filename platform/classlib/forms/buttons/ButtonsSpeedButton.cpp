/*
 * Implements a windowless button that can latch down within a group. The mouse handlers move
 * m_state between up, down and exclusive while m_dragging tracks a press, and a release inside
 * clicks and, for a grouped button, toggles Down. Group members share a GroupIndex under one
 * parent and talk through a CM_BUTTONPRESSED broadcast: TellGroup sends it, and ButtonPressed in
 * each sibling releases itself and copies the sender's AllowAllUp. Paint draws a themed or classic
 * face and then the shared TButtonGlyph content.
 */
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"

#include "platform/classlib/forms/buttons/ButtonsThemedFace.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/theme/UxTheme.h"

namespace {

void DescribeSpeedButton(TClassBuilder& c)
{
    c.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    c.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    c.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    c.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    c.Enum("Layout", ButtonLayoutTypeInfo(), &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
    c.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
    c.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    c.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
}

// Both the mouse-held state and the latched state draw as pressed.
bool Pressed(TButtonState state) { return state == bsDown || state == bsExclusive; }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSpeedButton, TGraphicControl, ComponentCreator<TSpeedButton>, DescribeSpeedButton)

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), m_glyph(TNotifyEvent::FromFunction([this](TObject*) { Invalidate(); }))
{
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGroupIndex(int groupIndex)
{
    if (groupIndex == m_groupIndex)
        return;
    m_groupIndex = groupIndex;
    // Joining a group tells the new siblings. They take this button's AllowAllUp, and a down one
    // releases if this button is down.
    TellGroup();
}

void TSpeedButton::SetDown(bool down)
{
    // Only a grouped button latches, so Down set to true in group 0 is treated as false.
    if (m_groupIndex == 0)
        down = false;
    // While AllowAllUp is false, a down button cannot be raised, so one member of the group stays
    // down. For example, clicking the down button leaves it down.
    if (down == m_down || (m_down && !m_allowAllUp))
        return;
    m_down = down;
    // Only a button that has just gone down tells the group; going up needs no notice.
    SetState(down ? bsExclusive : bsUp);
    if (down)
        TellGroup();
}

void TSpeedButton::SetAllowAllUp(bool allowAllUp)
{
    if (allowAllUp == m_allowAllUp)
        return;
    m_allowAllUp = allowAllUp;
    // The new setting reaches the rest of the group through the broadcast.
    TellGroup();
}

void TSpeedButton::SetFlat(bool flat)
{
    m_flat = flat;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout)
{
    m_params.layout = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int margin)
{
    m_params.margin = std::max(margin, -1);
    Invalidate();
}

void TSpeedButton::SetSpacing(int spacing)
{
    m_params.spacing = std::max(spacing, -1);
    Invalidate();
}

void TSpeedButton::SetState(TButtonState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Invalidate();
}

// The others of the group let go when this one is down; they all share its AllowAllUp.
void TSpeedButton::TellGroup()
{
    // An ungrouped or unparented button has no siblings to tell.
    if (m_groupIndex == 0 || !Parent())
        return;
    // WParam carries the group index and LParam the sender.
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(m_groupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

void TSpeedButton::ButtonPressed(TMessage& message)
{
    auto* sender = reinterpret_cast<TSpeedButton*>(message.LParam);
    // Broadcasts for other groups, and this button's own broadcast, are ignored.
    if (static_cast<int>(message.WParam) != m_groupIndex || sender == this)
        return;
    // The member that is down gives way only if the sender is now down. The AllowAllUp copy
    // happens either way.
    if (sender->Down() && m_down) {
        m_down = false;
        SetState(bsUp);
    }
    m_allowAllUp = sender->AllowAllUp();
}

void TSpeedButton::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_BUTTONPRESSED:
        ButtonPressed(message);
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        m_mouseInControl = message.Msg == CM_MOUSEENTER;
        // A flat button shows the pointer, and every button does under a visual style.
        if ((m_flat || IsThemeActive()) && Enabled())
            Invalidate();
        break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        break;
    case CM_DIALOGCHAR:
        // An accelerator key from the caption clicks the button only when it is enabled, visible
        // and on a showing parent. Result 1 reports that the key was taken.
        if (IsAccel(MessageKey(message), Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
            Click();
            message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(message);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The base handler runs first through Outlives, and a false result stops the method before it
    // touches any member. Only a left press on an enabled button starts a drag.
    if (!Outlives([&] { TGraphicControl::MouseDown(button, shift, x, y); }) || button != mbLeft || !Enabled())
        return;
    // A latched button keeps its exclusive look while pressed.
    if (!m_down)
        SetState(bsDown);
    m_dragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    if (!Outlives([&] { TGraphicControl::MouseMove(shift, x, y); }) || !m_dragging)
        return;
    // A latched button stays exclusive while dragged. Otherwise the face follows the pointer:
    // pressed inside the button, up outside it.
    if (m_down)
        SetState(bsExclusive);
    else
        SetState(Inside(x, y) ? bsDown : bsUp);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Outlives([&] { TGraphicControl::MouseUp(button, shift, x, y); }) || !m_dragging || button != mbLeft)
        return;
    m_dragging = false;
    // The release counts as a click only when it is inside the button.
    const bool click = Inside(x, y);
    // Ungrouped buttons spring back. Grouped ones toggle Down on a click, which SetDown may
    // refuse, and after a release outside they restore their latched or up look.
    if (m_groupIndex == 0)
        SetState(bsUp);
    else if (click)
        SetDown(!m_down);
    else
        SetState(m_down ? bsExclusive : bsUp);
    // Click comes after the state change, so a click handler reads the new Down.
    if (click)
        Click();
}

void TSpeedButton::Paint()
{
    const HDC dc = Canvas()->Handle();
    const SavedDC saved(dc);
    // A disabled button always paints disabled, whatever its latched state.
    const TButtonState state = !Enabled() ? bsDisabled : m_state;
    RECT face = ClientRect();
    // The style's face has rounded corners that show the parent painted below.
    // Held by the mouse, it shows pressed over the button and plain off it.
    const TThemedFaceLook look{
        .state = state, .hot = m_mouseInControl && !m_dragging, .defaulted = false, .flat = m_flat};
    // When no themed face is drawn, the classic face is painted instead.
    if (!DrawThemedButtonFace(dc, face, look))
        PaintClassicFace(dc, face, state);
    RECT content = face;
    (void)InflateRect(&content, -2, -2);
    // The content shifts 1 pixel down and right in both pressed states.
    if (Pressed(state))
        (void)OffsetRect(&content, 1, 1);
    (void)SelectObject(dc, Font()->Handle());
    (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
    m_glyph.Draw(dc, content, Caption(), m_params, state);
}

// A non-flat face is filled and framed, latched down showing as checked. A flat face is filled
// only while pressed, with a sunken edge then, or a raised edge under the pointer when enabled.
void TSpeedButton::PaintClassicFace(HDC dc, RECT& face, TButtonState state) const
{
    // A flat button at rest has no face of its own: its parent shows through around the glyph.
    if (!m_flat || Pressed(state))
        (void)FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    // A button latched down shows the half-tone face; one held down by the mouse keeps the plain face.
    if (!m_flat)
        (void)DrawFrameControl(dc, &face, DFC_BUTTON,
                               DFCS_BUTTONPUSH | (state == bsDown ? DFCS_PUSHED : 0) |
                                   (state == bsExclusive ? DFCS_CHECKED : 0));
    else if (Pressed(state) || (m_mouseInControl && Enabled()))
        (void)DrawEdge(dc, &face, Pressed(state) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}
