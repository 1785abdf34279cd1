/*
 * Implements the frame settings that framed controls share. Each setter stores a value only when
 * it differs, then calls the control's FramedBordersChanged with the kind of change, so the
 * control repaints only as much as needed. When the controller's settings change, the accepted
 * ones are written into the fields and the control is invalidated. FramedBorders gathers the
 * current fields and the look window for drawing.
 */
#include "libs/controls/KvFramedBorders.h"

TKvFramedBorders::TKvFramedBorders(TControl& control, TFrameStyleEx borderOuter)
    : m_control(control), m_borderOuter(borderOuter), m_frameController(control)
{
}

template <class T>
void TKvFramedBorders::Change(T& field, T value, TKvFramedBorderChange change)
{
    // Setting a value equal to the current one returns here, with no repaint.
    if (value == field)
        return;
    field = value;
    FramedBordersChanged(change);
}

void TKvFramedBorders::SetBorderOuter(TFrameStyleEx style)
{
    Change(m_borderOuter, style, TKvFramedBorderChange::Frames);
}

void TKvFramedBorders::SetBorderInner(TFrameStyleEx style)
{
    Change(m_borderInner, style, TKvFramedBorderChange::Frames);
}

void TKvFramedBorders::SetBorderSides(TSides sides) { Change(m_borderSides, sides, TKvFramedBorderChange::Frames); }

void TKvFramedBorders::SetBorderHighlight(TColor color)
{
    Change(m_borderHighlight, color, TKvFramedBorderChange::Shades);
}

void TKvFramedBorders::SetBorderShadow(TColor color) { Change(m_borderShadow, color, TKvFramedBorderChange::Shades); }

void TKvFramedBorders::SetFlatColor(TColor color) { Change(m_flatColor, color, TKvFramedBorderChange::Flat); }

void TKvFramedBorders::SetFlatColorAdjustment(int adjustment)
{
    Change(m_flatColorAdjustment, adjustment, TKvFramedBorderChange::Flat);
}

void TKvFramedBorders::SetFrameController(TKvFrameController* controller) { m_frameController.Set(controller); }

void TKvFramedBorders::FrameControllerChanged()
{
    const TKvFrameController* controller = m_frameController.Controller();
    // TakeFramedBorderSettings writes the fields directly and skips Change, so the repaint is
    // asked for here. It returns false when the controller shows no frames, and then nothing
    // changed.
    if (controller && TakeFramedBorderSettings(m_control, *controller, m_notifications, ControllerFields()))
        m_control.Invalidate();
}

HWND TKvFramedBorders::LookWindow() const
{
    auto* window = dynamic_cast<TWinControl*>(&m_control);
    // A control without its own window paints in its parent's look. With no parent either, the
    // result is null.
    if (!window)
        window = m_control.Parent();
    return window ? window->Handle() : nullptr;
}

TFramedBorders TKvFramedBorders::FramedBorders() const
{
    TFramedBorders borders;
    borders.BorderOuter = m_borderOuter;
    borders.BorderInner = m_borderInner;
    borders.BorderSides = m_borderSides;
    borders.BorderHighlight = m_borderHighlight;
    borders.BorderShadow = m_borderShadow;
    borders.FlatColor = m_flatColor;
    borders.FlatColorAdjustment = m_flatColorAdjustment;
    borders.Look = LookWindow();
    return borders;
}
