/*
 * Adds a drop button to the edit. WM_NCCALCSIZE takes a scroll bar's width off the client area at
 * the right, and the hit test turns that strip back into client so that mouse messages reach the
 * edit. DrawDropButton paints the button on the frame canvas, clipped inside the border.
 * DropButtonMessage routes the messages: a click on the button, or Alt+Down or F4 in KeyDown,
 * calls DropDown, which holds the button down and the mouse captured while DoDropOpen and
 * DoDropClose run. EndDrop, called on release or focus loss, lifts the button unless a drop is
 * running and gives back the capture.
 */
#include "libs/controls/KvEdit.h"

#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/theme/UxTheme.h"

// The drop button lives in the non-client area: the client area gives up its width at the
// right, the button is painted with the frame and answers the mouse through the hit test.

void TKvCustomEdit::SetDropButtonVisible(bool visible)
{
    if (visible == m_dropButtonVisible)
        return;
    m_dropButtonVisible = visible;
    // The narrower client area comes only from WM_NCCALCSIZE, which a recreated window is sent
    // again.
    if (HandleAllocated())
        RecreateWnd();
}

void TKvCustomEdit::SetDropButtonState(TButtonState state)
{
    // A hidden button's state is left as it is, so DropDown's presses and releases do nothing to
    // it.
    if (!m_dropButtonVisible || state == m_dropButtonState)
        return;
    m_dropButtonState = state;
    RepaintFrame();
}

void TKvCustomEdit::SetFlatButtons(bool flat)
{
    if (flat == m_flatButtons)
        return;
    m_flatButtons = flat;
    RepaintFrame();
}

TRect TKvCustomEdit::InsideBorder() const
{
    TRect rect{0, 0, Width(), Height()};
    if (BorderStyle() == bsSingle) {
        // For example, a 100x21 control with a single border and no visual style gives
        // (2,2,98,19).
        const int border = ThemesEnabled() ? 1 : 2;
        InflateRect(&rect, -border, -border);
    }
    return rect;
}

TRect TKvCustomEdit::DropButtonRect() const
{
    TRect rect = InsideBorder();
    // The button is one scroll bar wide, inside the border: with 17-pixel scroll bars and right at
    // 98, left becomes 81.
    rect.left = rect.right - GetSystemMetrics(SM_CXVSCROLL);
    return rect;
}

bool TKvCustomEdit::DropButtonMessage(TMessage& message)
{
    // True is returned on each path that has already run the base dispatch or set the result
    // itself; false on each path that has not.
    switch (message.Msg) {
    case WM_NCCALCSIZE:
        NarrowClientArea(message);
        return false;
    case WM_NCHITTEST:
        // The base hit test runs first, so that everywhere but the button keeps its default
        // answer.
        TCustomMaskEdit::Dispatch(message);
        HitTestDropButton(message);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press on the button focuses the edit and drops; the base edit is not given the click.
        if (m_mouseOverButton) {
            if (!Focused())
                SetFocus();
            DropDown(true);
            message.Result = 0;
            return true;
        }
        if (message.Msg == WM_LBUTTONDBLCLK)
            return false;
        // The drop ends only if the control is still there after the base handling and the click
        // did not leave it focused.
        if (Outlives([&] { TCustomMaskEdit::Dispatch(message); }) && !Focused())
            EndDrop();
        return true;
    case WM_RBUTTONDOWN:
        // A right press over the button is swallowed, with a zero result.
        if (!m_mouseOverButton)
            return false;
        message.Result = 0;
        return true;
    case WM_SETCURSOR:
        // Over the button the cursor is the arrow of the non-client area, not the edit's beam.
        if (m_mouseOverButton)
            message.LParam = MAKELPARAM(HTNOWHERE, HIWORD(message.LParam));
        return false;
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
        // A release or a focus loss ends any press of the button once the base handling has run
        // and the control is still there.
        if (Outlives([&] { TCustomMaskEdit::Dispatch(message); }))
            EndDrop();
        return true;
    default:
        return false;
    }
}

void TKvCustomEdit::NarrowClientArea(TMessage& message) const
{
    // By the Win32 rule, a nonzero WParam means NCCALCSIZE_PARAMS, whose first rectangle is the
    // one to narrow; otherwise LParam points to a plain RECT.
    RECT* rect = message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(message.LParam);
    // The style's border is one pixel narrower, and the button takes that pixel.
    if (rect)
        rect->right -= GetSystemMetrics(SM_CXVSCROLL) - (ThemesEnabled() ? 1 : 0);
}

// Decided by the button's place: the default hit test names the strip a border.
void TKvCustomEdit::HitTestDropButton(TMessage& message)
{
    RECT window{};
    (void)GetWindowRect(Handle(), &window);
    // The hit test gives screen coordinates, and DropButtonRect is in window coordinates: window
    // left 200 and mouse x 290 give 90.
    const POINT point{GET_X_LPARAM(message.LParam) - window.left, GET_Y_LPARAM(message.LParam) - window.top};
    const TRect button = DropButtonRect();
    // The mouse and cursor branches of DropButtonMessage read this flag.
    m_mouseOverButton = PtInRect(&button, point) != FALSE;
    if (m_mouseOverButton)
        message.Result = HTCLIENT;
}

void TKvCustomEdit::PaintDropButton(HDC dc)
{
    const SavedDC saved(dc);
    const TRect inside = InsideBorder();
    (void)IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    // The clip keeps the button from painting over the frame.
    DrawDropButton(DropButtonRect());
}

void TKvCustomEdit::DrawDropButton(const TRect& rect)
{
    TCanvas& canvas = *m_frameCanvas;
    const bool down = m_dropButtonState == bsDown;
    const bool lit = m_mouseOver || m_focusedIn;
    // A themed combo button is drawn unless flat buttons are idle; a classic frame control is
    // drawn when the buttons are not flat; otherwise a flat button is drawn.
    if (ThemesEnabled() && (!m_flatButtons || lit)) {
        // The priority is disabled, then pressed, then hot, then normal.
        int state = CBXS_NORMAL;
        if (!Enabled())
            state = CBXS_DISABLED;
        else if (down)
            state = CBXS_PRESSED;
        else if (lit)
            state = CBXS_HOT;
        DrawThemedElement(canvas.Handle(), L"COMBOBOX", CP_DROPDOWNBUTTON, state, rect);
        return;
    }
    if (!m_flatButtons) {
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (down)
            state |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled())
            state |= DFCS_INACTIVE;
        RECT face = rect;
        (void)DrawFrameControl(canvas.Handle(), &face, DFC_SCROLL, state);
        return;
    }
    canvas.Brush()->SetStyle(bsSolid);
    if (!lit) {
        // An idle flat button takes the state's colour, so it blends with the edit's background.
        canvas.Brush()->SetColor(StateColor());
        canvas.FillRect(rect);
        DrawDropArrow(canvas, rect, false, Enabled(), false);
        return;
    }
    TRect inner = rect;
    // With the button face colour, plain highlight and shadow lines are drawn, swapped when the
    // button is down; any other colour gets a tinted edge.
    if (m_flatButtonColor == clBtnFace)
        DrawEdgeLines(canvas, inner, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow,
                      AllSides);
    else
        DrawTintedButtonEdge(canvas, inner, m_flatButtonColor, down);
    canvas.Brush()->SetColor(m_flatButtonColor);
    canvas.FillRect(inner);
    DrawDropArrow(canvas, inner, false, Enabled(), down);
}

void TKvCustomEdit::DropDown(bool byMouse)
{
    if (!m_dropButtonVisible)
        return;
    // While this flag is set, EndDrop (for example, on focus moving into a popup) leaves the
    // button down; finish lifts it.
    m_droppedDown = true;
    const HWND window = Handle();
    (void)SetCapture(window);
    // A drop from the keyboard has no button release to give the mouse back.
    const auto finish = [&] {
        SetDropButtonState(bsUp);
        m_droppedDown = false;
        if (!byMouse && GetCapture() == window)
            (void)ReleaseCapture();
    };
    SetDropButtonState(bsDown);
    // finish touches members, so it runs only while life.Stands(); an exception is passed on
    // either way.
    const TControlLife life(*this);
    try {
        // DoDropClose runs only if the control is still there after DoDropOpen.
        if (Outlives([this] { DoDropOpen(); }))
            DoDropClose();
    } catch (...) {
        if (life.Stands())
            finish();
        throw;
    }
    if (life.Stands())
        finish();
}

void TKvCustomEdit::EndDrop()
{
    if (!m_droppedDown)
        SetDropButtonState(bsUp);
    if (HandleAllocated() && GetCapture() == Handle())
        (void)ReleaseCapture();
}

void TKvCustomEdit::KeyDown(WORD& key, TShiftState shift)
{
    // The base KeyDown runs first; nothing more happens if the control went, there is no button,
    // or the key was already used up (zero).
    if (!Outlives([&] { TCustomMaskEdit::KeyDown(key, shift); }) || !m_dropButtonVisible || key == 0)
        return;
    // Down counts only with Alt alone; F4 counts with any shift state. A zero key marks the key as
    // used.
    if ((key == VK_DOWN && shift == TShiftState{ssAlt}) || key == VK_F4) {
        DropDown(false);
        key = 0;
    }
}
