/*
 * Registers TKvBorder's published properties and implements its drawing. Setters store a changed
 * value and repaint through ChangeAndRepaint, while frame changes coming from TKvFramedBorders
 * arrive in FramedBordersChanged. Paint gathers the widths, colours and frame styles into one
 * TFramedBorders and draws the whole bounds with DrawFramedBorders. ClientRect reports what is
 * left inside after AdjustForBorders takes off the same ring and frames. Notification and
 * GetInterface pass through both the frame-controller client and the graphic-control base.
 */
#include "libs/controls/KvBorder.h"

#include "platform/classlib/core/Colors.h"
#include "platform/classlib/forms/ControlsMessages.h"

namespace {

void DescribeBorder(TClassBuilder& c)
{
    using C = TKvBorder;
    using P = TKvFramedBorderProperty;
    // About reads back empty and its setter ignores the value; Stored(false) keeps it out of form
    // data.
    c.String("About", &C::About, &C::SetAbout).Stored(false);
    // fsGroove is the published default for both frames, matching the style given to
    // TKvFramedBorders in the constructor.
    PublishFramedBorders<C>(c, {P::BorderOuter, P::BorderInner}, fsGroove);
    c.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(0);
    c.Integer("BevelWidth", &C::BevelWidth, &C::SetBevelWidth).Default(1);
    PublishFramedBorders<C>(c, {P::BorderSides});
    c.Ordinal("BorderColor", ColorTypeInfo(), &C::BorderColor, &C::SetBorderColor).Default(clBtnFace);
    PublishFramedBorders<C>(c, {P::BorderHighlight, P::BorderShadow, P::FlatColor, P::FlatColorAdjustment,
                                P::FrameController, P::FrameControllerNotifications});
    c.Event("OnMouseEnter", &C::OnMouseEnter, &C::SetOnMouseEnter);
    c.Event("OnMouseLeave", &C::OnMouseLeave, &C::SetOnMouseLeave);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvBorder, TGraphicControl, ComponentCreator<TKvBorder>, DescribeBorder)

TKvBorder::TKvBorder(TComponent* owner) : TGraphicControl(owner), TKvFramedBorders(*this, fsGroove)
{
    SetBounds(0, 0, 50, 50);
}

void TKvBorder::SetBorderWidth(int width) { ChangeAndRepaint(m_borderWidth, width); }
void TKvBorder::SetBevelWidth(int width) { ChangeAndRepaint(m_bevelWidth, width); }
void TKvBorder::SetBorderColor(TColor color) { ChangeAndRepaint(m_borderColor, color); }
void TKvBorder::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    FrameControllerNotification(component, operation);
}

bool TKvBorder::GetInterface(const TGUID& iid, void*& object)
{
    // The frame-controller client interface is tried first; the base lookup runs only when that
    // one does not answer.
    return IKvFrameControllerClient::Answer(*this, iid, object) || TGraphicControl::GetInterface(iid, object);
}

void TKvBorder::FramedBordersChanged(TKvFramedBorderChange change)
{
    // A flat-colour change only invalidates, leaving the paint for later, while every other change
    // repaints at once.
    if (change == TKvFramedBorderChange::Flat)
        Invalidate();
    else
        Repaint();
}

TRect TKvBorder::ClientRect() const
{
    TRect rect = TGraphicControl::ClientRect();
    AdjustForBorders(rect);
    return rect;
}

void TKvBorder::AdjustForBorders(TRect& rect) const
{
    // Example: a 0,0,20,20 rect with border width 2 becomes 2,2,18,18, and if each frame is 1 wide
    // on all sides it ends as 4,4,16,16.
    rect.left += m_borderWidth;
    rect.top += m_borderWidth;
    rect.right -= m_borderWidth;
    rect.bottom -= m_borderWidth;
    ShrinkSides(rect, BorderSides(), FrameStyleWidth(BorderOuter(), m_bevelWidth));
    ShrinkSides(rect, BorderSides(), FrameStyleWidth(BorderInner(), m_bevelWidth));
    // When the ring and frames are wider than the control, the rect is set to zero size rather
    // than left inverted.
    if (rect.right < rect.left || rect.bottom < rect.top)
        rect = Rect(0, 0, 0, 0);
}

// The base class always answers clYellow; the method is virtual, so a subclass can give another
// colour.
TColor TKvBorder::GetInteriorColor() const { return clYellow; }

void TKvBorder::Paint()
{
    TFramedBorders borders = FramedBorders();
    borders.BorderWidth = m_borderWidth;
    borders.BevelWidth = m_bevelWidth;
    borders.BorderColor = m_borderColor;
    borders.Color = GetInteriorColor();
    // Without a parent the frames take clBtnFace as the surrounding colour.
    borders.ParentColor = Parent() ? Parent()->Color() : clBtnFace;
    borders.Transparent = !ControlStyle().Contains(csOpaque);
    // Paint covers the full bounds, not ClientRect, because the frames themselves are drawn at the
    // edges.
    TRect rect = Rect(0, 0, Width(), Height());
    DrawFramedBorders(*Canvas(), rect, borders);
}

void TKvBorder::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
        // The base handles the message first; the user's handler then runs.
        TGraphicControl::Dispatch(message);
        m_onMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(message);
        m_onMouseLeave(this);
        return;
    default:
        TGraphicControl::Dispatch(message);
        return;
    }
}
