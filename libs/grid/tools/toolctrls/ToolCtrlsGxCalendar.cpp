/*
 * Shows a month calendar as a popup under the editor that owns it, without taking the activation
 * from that editor. The calendar closes through the owner's IPopupOwnerGx in four ways: Enter
 * accepts, Esc cancels, a released click on a date accepts, and losing the focus posts a
 * cancelling close-up. CreateWnd sizes the window to the calendar's least size plus a frame.
 * WM_NCCALCSIZE reserves that frame and WM_NCPAINT paints it. The wheel moves the date one day per
 * message.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGxDropDowns.h"

#include "libs/grid/core/GridLibGx.h"
#include "platform/winapi/controls/MonthCal.h"

CLASSLIB_IMPLEMENT_CLASS(TPopupMonthCalendarGx, TMonthCalendar, ComponentCreator<TPopupMonthCalendarGx>, nullptr)

TPopupMonthCalendarGx::TPopupMonthCalendarGx(TComponent* owner) : TMonthCalendar(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetTabStop(false);
    SetVisible(false);
}

void TPopupMonthCalendarGx::CreateParams(TCreateParams& params)
{
    TMonthCalendar::CreateParams(params);
    // Without WS_CHILD the window is top-level, so it can reach past its owner's bounds. The
    // border is dropped because the frame is painted in WM_NCPAINT instead.
    params.Style = (params.Style & ~(WS_CHILD | WS_BORDER)) | WS_POPUP;
    // WS_EX_TOOLWINDOW keeps it off the taskbar, WS_EX_TOPMOST keeps it above other windows, and
    // WS_EX_NOACTIVATE leaves the activation with the editor.
    params.ExStyle = (params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    // For a popup, WndParent is the owner window; with no windowed owner the popup is unowned.
    params.WndParent = owner ? owner->Handle() : nullptr;
}

void TPopupMonthCalendarGx::CreateWnd()
{
    TMonthCalendar::CreateWnd();
    // Sizing must follow CreateWnd because MCM_GETMINREQRECT needs the handle.
    FitSize();
}

void TPopupMonthCalendarGx::FitSize()
{
    RECT least{};
    (void)SendMessageWithRecord(Handle(), MCM_GETMINREQRECT, 0, &least);
    // For example, a least rectangle of 180 x 160 gives 184 x 164, with the extra 2 pixels per
    // side taken back by WM_NCCALCSIZE; left and top stay as they are.
    SetBounds(Left(), Top(), least.right - least.left + 2 * FrameWidth, least.bottom - least.top + 2 * FrameWidth);
}

void TPopupMonthCalendarGx::CloseUp(bool accept)
{
    if (auto* owner = dynamic_cast<IPopupOwnerGx*>(Owner()))
        owner->ClosePopup(accept);
}

void TPopupMonthCalendarGx::KeyDown(WORD& key, TShiftState shift)
{
    if (key == VK_RETURN || key == VK_ESCAPE) {
        // The key is zeroed so the base class does not also act on it.
        CloseUp(key == VK_RETURN);
        key = 0;
        return;
    }
    TMonthCalendar::KeyDown(key, shift);
}

// A released click on a date (of this month or a neighbouring one) takes it; the title, the
// month buttons and the background do not.
void TPopupMonthCalendarGx::MouseReleased(POINT point)
{
    MCHITTESTINFO hit{};
    hit.cbSize = sizeof(hit);
    hit.pt = point;
    (void)SendMessageWithRecord(Handle(), MCM_HITTEST, 0, &hit);
    // All bits of MCHT_CALENDARDATE must be set; the codes for previous- and next-month dates
    // contain them, while the title and button codes do not.
    if ((hit.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE)
        CloseUp(true);
}

void TPopupMonthCalendarGx::Dispatch(TMessage& message)
{
    // The shared answers come first: no activation on click, the dialog codes, Enter and Esc as
    // special keys, and the posted close-up as a cancel.
    if (AnswerClosingDropDownMessage(message, [this](bool accept) { CloseUp(accept); }))
        return;
    switch (message.Msg) {
    case WM_MOUSEWHEEL:
        // A positive wheel delta goes one day earlier and a negative one day later, however large
        // the delta is.
        SetDate(Date() + (static_cast<short>(HIWORD(message.WParam)) > 0 ? -1 : 1));
        message.Result = 1;
        return;
    case WM_NCCALCSIZE:
        // Shrinking the client rectangle by FrameWidth on every side leaves the band that
        // WM_NCPAINT fills.
        InflateRect(reinterpret_cast<RECT*>(message.LParam), -FrameWidth, -FrameWidth);
        message.Result = 0;
        return;
    case WM_NCPAINT:
        PaintDropDownFrame(Handle(), false);
        return;
    case WM_KILLFOCUS:
        TMonthCalendar::Dispatch(message);
        (void)PostMessageA(Handle(), WM_DROPDOWN_CLOSEUP, 0, 0);
        return;
    default:
        break;
    }
    TMonthCalendar::Dispatch(message);
    // The hit test runs after the base class has handled the release, so the calendar has already
    // taken the clicked date.
    if (message.Msg == WM_LBUTTONUP)
        MouseReleased(POINT{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))});
}
