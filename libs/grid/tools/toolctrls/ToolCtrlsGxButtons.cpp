/*
 * Paints and drives the button inside an editor. The mouse handlers keep two parts: m_pressedPart,
 * the half of a spin button being held, and m_hotPart, the half under the mouse. MouseDown fires
 * OnDown for the held part and, for a spin button, starts the repeat timer. The first tick changes
 * the timer's interval from 400 ms to 100 ms, and MouseUp stops it. Paint sends glyph buttons to
 * the glyph painters; for every other style it tries the look's painter first and falls back to
 * the cached classic face.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGxButtons.h"

#include "libs/grid/core/painting/StylePartGx.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TEditButtonControlGx, TSpeedButton, ComponentCreator<TEditButtonControlGx>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TSpeedButtonGx, TEditButtonControlGx, ComponentCreator<TSpeedButtonGx>, nullptr)

namespace {

constexpr unsigned FirstRepeatDelay = 400;
constexpr unsigned RepeatInterval = 100;

} // namespace

TEditButtonFaceKind FaceKindOfStyle(TEditButtonStyleGx style)
{
    switch (style) {
    case ebsEllipsisGx:
        return ebfEllipsis;
    case ebsGlyphGx:
    case ebsUpDownGx:
        return ebfUpDown;
    case ebsPlusGx:
        return ebfPlus;
    case ebsMinusGx:
        return ebfMinus;
    // The drop-down style, and any value not listed, gets the drop-down face.
    case ebsDropDownGx:
        break;
    }
    return ebfDropDown;
}

// ---- TEditButtonControlGx

TEditButtonControlGx::TEditButtonControlGx(TComponent* owner) : TSpeedButton(owner) {}

TEditButtonControlGx::~TEditButtonControlGx() = default;

void TEditButtonControlGx::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Invalidate();
}

void TEditButtonControlGx::SetAlwaysDown(bool alwaysDown)
{
    m_alwaysDown = alwaysDown;
    // The button joins group 1 and is not allowed to go all-up, so it stays latched down and shows
    // its whole face pressed; the else branch undoes these steps in reverse order.
    if (alwaysDown) {
        SetGroupIndex(1);
        SetDown(true);
        SetAllowAllUp(false);
        m_pressedPart = ppUpperOrWhole;
    } else {
        SetAllowAllUp(true);
        SetDown(false);
        SetGroupIndex(0);
        m_pressedPart = ppNone;
    }
    Invalidate();
}

void TEditButtonControlGx::SetStyle(TEditButtonStyleGx style)
{
    if (style == m_style)
        return;
    m_style = style;
    Invalidate();
}

void TEditButtonControlGx::Click()
{
    if (!m_suppressClick)
        TSpeedButton::Click();
}

// The band between the halves counts as no part. With Height 17, Height / 2 is 8: y below 8 is the
// upper half, y above 9 the lower half, and y 8 or 9 is none. With Height 16, only y 8 is none.
void TEditButtonControlGx::UpdatePressedPart(int y)
{
    TPressedPart part = ppNone;
    if (IsDown()) {
        if (m_style != ebsUpDownGx)
            part = ppUpperOrWhole;
        else if (y < Height() / 2)
            part = ppUpperOrWhole;
        else if (y > Height() - Height() / 2)
            part = ppLower;
    }
    if (part == m_pressedPart)
        return;
    m_pressedPart = part;
    Invalidate();
}

// The handler learns whether the upper (or whole) part is held and may clear autoRepeat to stop
// repeating; the handled flag it sets is ignored.
void TEditButtonControlGx::FireDown(bool& autoRepeat)
{
    bool handled = false;
    m_onDown(this, m_pressedPart == ppUpperOrWhole, autoRepeat, handled);
}

void TEditButtonControlGx::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only a spin button repeats by default, and the handler may change that in FireDown.
    bool autoRepeat = m_style == ebsUpDownGx;
    // The base handler runs first so that IsDown reflects the new press when UpdatePressedPart
    // reads it.
    TSpeedButton::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    m_tracking = true;
    UpdatePressedPart(y);
    // A press on the middle band of a spin button fires nothing and starts no timer.
    if (m_pressedPart == ppNone)
        return;
    FireDown(autoRepeat);
    if (autoRepeat)
        StartTimer(FirstRepeatDelay);
}

void TEditButtonControlGx::UpdateHotPart(int y)
{
    if (m_style != ebsUpDownGx)
        SetHotPart(ppUpperOrWhole);
    else
        SetHotPart(y < Height() / 2 ? ppUpperOrWhole : ppLower);
}

void TEditButtonControlGx::SetHotPart(TPressedPart part)
{
    if (part == m_hotPart)
        return;
    m_hotPart = part;
    Invalidate();
}

void TEditButtonControlGx::Dispatch(TMessage& message)
{
    if (message.Msg == CM_MOUSELEAVE)
        SetHotPart(ppNone);
    TSpeedButton::Dispatch(message);
}

void TEditButtonControlGx::MouseMove(TShiftState shift, int x, int y)
{
    TSpeedButton::MouseMove(shift, x, y);
    UpdateHotPart(y);
    if (!m_tracking || m_style != ebsUpDownGx || !IsDown())
        return;
    // Dragging a held half past the middle band into the other half raises the button; moving
    // within the band changes nothing.
    const bool leftUpper = m_pressedPart == ppUpperOrWhole && y > Height() - Height() / 2;
    const bool leftLower = m_pressedPart == ppLower && y < Height() / 2;
    if (leftUpper || leftLower)
        SetState(bsUp);
}

void TEditButtonControlGx::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // A spin button raised by dragging off its half must not click on release; the flag only
    // covers the base MouseUp call.
    m_suppressClick = m_style == ebsUpDownGx && !IsDown();
    TSpeedButton::MouseUp(button, shift, x, y);
    m_suppressClick = false;
    if (button == mbLeft)
        m_tracking = false;
    // The button is normally up by now, so the pressed part returns to none, unless it is always
    // down.
    UpdatePressedPart(y);
    StopTimer();
}

void TEditButtonControlGx::StartTimer(unsigned interval)
{
    if (!m_timer) {
        // The timer is owned by the button and stays disabled until an interval is set.
        m_timer = new TTimer(this);
        m_timer->SetEnabled(false);
        m_timer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject* sender) { TimerTick(sender); }));
    }
    // Calling again with the running interval is a no-op, so an active countdown is not restarted.
    if (m_timer->Enabled() && m_timer->Interval() == interval)
        return;
    m_timer->SetEnabled(false);
    m_timer->SetInterval(interval);
    m_timer->SetEnabled(true);
}

void TEditButtonControlGx::StopTimer()
{
    if (m_timer)
        m_timer->SetEnabled(false);
}

void TEditButtonControlGx::TimerTick(TObject* /*sender*/)
{
    // After a drag raises the button, ticks fire nothing but the timer keeps running until
    // MouseUp.
    if (!IsDown())
        return;
    // The first tick switches to the short interval, so events come at 400, 500, 600 ms and so on
    // after the press.
    if (m_timer->Interval() == FirstRepeatDelay)
        StartTimer(RepeatInterval);
    bool autoRepeat = m_style == ebsUpDownGx;
    FireDown(autoRepeat);
    if (!autoRepeat)
        StopTimer();
}

void TEditButtonControlGx::Paint()
{
    if (m_style == ebsGlyphGx) {
        PaintGlyphButton();
        return;
    }
    // The held part is shown pressed only while the button is down.
    const TPressedPart pressed = IsDown() ? m_pressedPart : ppNone;
    if (PaintLookEditButton(LookWindow(), Canvas()->Handle(), RECT{0, 0, Width(), Height()}, m_style,
                            {Enabled(), pressed, m_hotPart}))
        return;
    const COLORREF parentColor = ColorToRGB(Parent() ? Parent()->Color() : clBtnFace);
    PaintEditButtonFace(Canvas()->Handle(), RECT{0, 0, Width(), Height()}, parentColor, FaceKindOfStyle(m_style),
                        pressed, {Flat(), m_active, Enabled()});
}

HWND TEditButtonControlGx::LookWindow() const
{
    return Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
}

// A flat glyph button of the classic look keeps a thin edge while active, and a frame in the
// parent's colour otherwise; in the visual style it stands on the style's push-button face.
void TEditButtonControlGx::PaintGlyphButton()
{
    if (PaintGlyphOnLookFace())
        return;
    if (IsThemeActive()) {
        PaintGlyphOnStyleFace();
        return;
    }
    if (!Flat()) {
        TSpeedButton::Paint();
        return;
    }
    const HDC dc = Canvas()->Handle();
    {
        const SavedDC saved(dc);
        (void)IntersectClipRect(dc, 1, 1, Width() - 1, Height() - 1);
        TSpeedButton::Paint();
    }
    RECT edge{0, 0, Width(), Height()};
    if (m_active) {
        (void)DrawEdge(dc, &edge, IsDown() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        return;
    }
    // When inactive, a frame in the parent's colour covers the outer ring, so the flat button
    // shows no edge.
    const GdiObject<HBRUSH> frame(CreateSolidBrush(ColorToRGB(Parent() ? Parent()->Color() : clBtnFace)));
    (void)FrameRect(dc, &edge, frame.Get());
}

// The look's push face, with the glyph and caption on it.
bool TEditButtonControlGx::PaintGlyphOnLookFace()
{
    const RECT face{0, 0, Width(), Height()};
    if (!PaintLookEditButton(LookWindow(), Canvas()->Handle(), face, ebsGlyphGx,
                             {Enabled(), IsDown() ? ppUpperOrWhole : ppNone, m_hotPart}))
        return false;
    PaintGlyphOnFace(face);
    return true;
}

// The style's push-button face in the button's state (hot under the mouse, pressed while held),
// on the parent's colour that its rounded corners leave, with the glyph and caption on it.
void TEditButtonControlGx::PaintGlyphOnStyleFace()
{
    const HDC dc = Canvas()->Handle();
    const RECT face{0, 0, Width(), Height()};
    const GdiObject<HBRUSH> parent(CreateSolidBrush(ColorToRGB(Parent() ? Parent()->Color() : clBtnFace)));
    (void)FillRect(dc, &face, parent.Get());
    // Disabled outranks pressed, pressed outranks hot, and hot outranks normal.
    const int state = !Enabled() ? PBS_DISABLED : IsDown() ? PBS_PRESSED : m_hotPart != ppNone ? PBS_HOT : PBS_NORMAL;
    (void)DrawStylePart(dc, L"BUTTON", BP_PUSHBUTTON, state, face);
    PaintGlyphOnFace(face);
}

// The glyph and caption laid out on a face as the speed button lays them, in the button's own
// font colour (the calculator tells its digits from its operators by it).
void TEditButtonControlGx::PaintGlyphOnFace(const RECT& face)
{
    const HDC dc = Canvas()->Handle();
    TButtonGlyph glyph{TNotifyEvent{}};
    glyph.SetGlyph(Glyph());
    glyph.SetNumGlyphs(NumGlyphs());
    RECT content = face;
    (void)InflateRect(&content, -2, -2);
    if (IsDown())
        (void)OffsetRect(&content, 1, 1);
    // Restores the device context's font and text colour after the glyph is drawn.
    const SavedDC saved(dc);
    (void)SelectObject(dc, Font()->Handle());
    (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
    glyph.Draw(dc, content, Caption(), {Layout(), Margin(), Spacing()}, !Enabled() ? bsDisabled : State());
}

TEditButtonControlGx* NewEditButtonControl(const TEditButtonGx& button)
{
    // The editor is both owner and parent, so the editor's destruction takes the control with it.
    auto* control = new TEditButtonControlGx(button.Editor());
    control->SetControlStyle(control->ControlStyle() + TControlStyle{csReplicatable});
    control->SetParent(button.Editor());
    control->SetBounds(0, 0, 10, 17);
    control->SetVisible(true);
    return control;
}
