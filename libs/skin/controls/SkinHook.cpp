/*
 * Base of the skinners: it hooks a control's WindowProc or subclasses a bare window, routes each
 * message through BeforeMessage, the original procedure and AfterMessage, and turns WM_PAINT into
 * PaintSkin on a DC in window coordinates. AttachControl or AttachWindow must come first, and a
 * second attach is ignored. A free notification from the control, or WM_NCDESTROY on a bare
 * window, calls Lost, which clears the control and handle and tells the form. Unhook gives back
 * the procedure or subclass; the destructor also drops the notification and the form's hovered
 * pointer.
 */
#include "libs/skin/controls/SkinHook.h"

#include "libs/skin/SkinTypes.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/gdi/WinGdi.h"

void TSkinHook::TWatch::Notification(TComponent* component, TOperation operation)
{
    // Removal of the watched component means the control is going; the callback set at attachment
    // runs Lost.
    TComponent::Notification(component, operation);
    if (operation == opRemove)
        m_freed();
}

namespace {

// The control's protected MouseDown, reached as a member of TControl: it runs as the control's own.
class TMouseDownAccess : public TControl {
public:
    // Naming the member through a derived class makes the protected MouseDown available as a
    // pointer to a TControl member.
    static constexpr auto Member = &TMouseDownAccess::MouseDown;
};

// Coordinates beyond a 16-bit half do not fit a mouse message.
constexpr int MessageCoordinateLimit = 32768;

} // namespace

TSkinHook::~TSkinHook()
{
    // Unhook runs while m_control is still known, so the control gets its old WindowProc back
    // before the watch is removed.
    Unhook();
    if (m_control && m_watch)
        m_control->RemoveFreeNotification(m_watch.get());
    if (m_form && m_form->HoveredSkinner() == this)
        m_form->SetHoveredSkinner(nullptr);
}

void TSkinHook::Unhook()
{
    // Only a control hook has an old WindowProc; a subclassed window is undone through the flag
    // below.
    if (m_control && m_oldWindowProc) {
        m_control->SetWindowProc(m_oldWindowProc);
        m_oldWindowProc = nullptr;
    }
    if (m_windowHooked) {
        (void)RemoveWindowSubclass(m_handle, &TSkinHook::WindowHookProc, 0);
        m_windowHooked = false;
    }
}

void TSkinHook::AttachControl(TWinSkinForm& form, TControl& control, int boxFlag)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    // A second attach, or a windowless control given to a skinner that doesn't skin those, does
    // nothing.
    if (m_attached || (!windowed && !SkinsWindowlessControls()))
        return;
    m_takeColour = boxFlag != 0;
    m_data = form.SkinData();
    m_form = &form;
    m_control = &control;
    m_handle = windowed ? windowed->Handle() : nullptr;
    // The lambda holds this, so the destructor takes the watch off the control before the watch
    // goes.
    m_watch = std::make_unique<TWatch>([this] { Lost(); });
    control.FreeNotification(m_watch.get());
    if (HooksMessages()) {
        // The old procedure is kept for CallOldProc to pass messages on and for Unhook to put
        // back.
        m_oldWindowProc = control.WindowProc();
        control.SetWindowProc([this](TMessage& message) { WndProc(message); });
    }
    // With a box flag the control takes the face colour, its own colour saved for Detach; mode 1
    // records that ParentBackground was on and has been turned off.
    if (m_takeColour && m_data) {
        SwitchParentBackground(false);
        m_savedColor = control.Color();
        control.SetColor(m_data->Elements().Colours().ButtonFace);
        if (m_parentBackgroundSwitched)
            m_mode = 1;
    }
    // ControlAttached runs with data, form, control and handle set but before m_attached is.
    ControlAttached();
    m_attached = true;
    // A skinner that hooks no messages gets neither an invalidate nor the Attached state.
    if (!HooksMessages())
        return;
    control.Invalidate();
    m_state = TState::Attached;
}

void TSkinHook::AttachWindow(TWinSkinForm& form, HWND window)
{
    // A window already subclassed by this procedure, through any skinner, is skipped, so each
    // window carries one such hook.
    if (m_attached || !IsWindow(window) || GetWindowSubclass(window, &TSkinHook::WindowHookProc, 0, nullptr))
        return;
    m_data = form.SkinData();
    m_form = &form;
    m_handle = window;
    m_enabled = true;
    // The hook's own pointer goes in as the subclass reference data, which WindowHookProc casts
    // back.
    m_mode = 0;
    (void)SetWindowSubclass(window, &TSkinHook::WindowHookProc, 0, reinterpret_cast<DWORD_PTR>(this));
    m_windowHooked = true;
    (void)InvalidateRect(window, nullptr, TRUE);
    m_attached = true;
    m_state = TState::Attached;
}

void TSkinHook::Detach()
{
    // Puts back the ParentBackground and colour changed at attachment.
    if (m_takeColour && m_control) {
        SwitchParentBackground(true);
        m_control->SetColor(m_savedColor);
    }
    // Only skinners that hook no messages change state here, and a destroyed window keeps
    // WindowDestroyed.
    if (!HooksMessages() && m_state != WindowDestroyed)
        m_state = Detached;
}

void TSkinHook::SkinChanged()
{
    if (m_takeColour && m_control && m_data)
        m_control->SetColor(m_data->Elements().Colours().ButtonFace);
    Repaint();
}

void TSkinHook::SwitchParentBackground(bool on)
{
    // Nothing happens without a control, skin data or the published property, or when the skin's
    // options keep the parent background.
    if (!m_control || !m_data || m_data->Options().Contains(xoParentBackGround) ||
        !IsPublishedProp(*m_control, "ParentBackground"))
        return;
    if (on) {
        // Switching on happens only when this skinner switched it off.
        if (m_parentBackgroundSwitched)
            SetEnumProp(*m_control, "ParentBackground", "True");
        return;
    }
    // The enum name is compared lower-cased, so "True" and "true" both count.
    std::string value = GetEnumProp(*m_control, "ParentBackground");
    for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_parentBackgroundSwitched = value == "true";
    if (m_parentBackgroundSwitched)
        SetEnumProp(*m_control, "ParentBackground", "False");
}

LRESULT TSkinHook::WindowHookProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR hook)
{
    TMessage message{msg, wParam, lParam, 0};
    // Each subclass call is wrapped in a TMessage and answers with its Result, so a bare window
    // runs the same WndProc as a hooked control.
    reinterpret_cast<TSkinHook*>(hook)->WndProc(message);
    return message.Result;
}

HWND TSkinHook::Handle() const
{
    // A control whose handle isn't made yet gives null rather than having one made.
    if (auto* windowed = dynamic_cast<TWinControl*>(m_control))
        return windowed->HandleAllocated() ? windowed->Handle() : nullptr;
    return m_handle;
}

void TSkinHook::ForwardMouseDown(const TMessage& message)
{
    if (!m_control)
        return;
    TPoint at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    // On a control past 32768 pixels the lParam halves can't hold the point, so it is taken from
    // the cursor position instead.
    if (m_control->Width() > MessageCoordinateLimit || m_control->Height() > MessageCoordinateLimit) {
        POINT cursor{};
        (void)GetCursorPos(&cursor);
        at = m_control->ScreenToClient(TPoint{cursor.x, cursor.y});
    }
    (m_control->*TMouseDownAccess::Member)(mbLeft, KeysToShiftState(message.WParam), at.x, at.y);
}

void TSkinHook::Lost()
{
    TargetLost();
    m_active = false;
    m_state = WindowDestroyed;
    // A freed control's WindowProc is gone with it: nothing to give back.
    m_oldWindowProc = nullptr;
    m_control = nullptr;
    m_handle = nullptr;
    // The form is told only after every pointer is cleared.
    if (m_form)
        m_form->SkinnerLost();
}

void TSkinHook::WndProc(TMessage& message)
{
    // The handle is read afresh on each message, since a control can make a new window.
    m_handle = Handle();
    if (message.Msg == WM_SKIN_ENABLE) {
        // A wParam above zero switches the skin on and repaints; zero switches it off, and later
        // messages go straight to the old procedure.
        m_active = message.WParam > 0;
        if (m_active)
            Repaint();
        return;
    }
    if (!m_active) {
        CallOldProc(message);
        return;
    }
    // BeforeMessage returning false means it dealt with the message, and neither the old procedure
    // nor AfterMessage runs.
    if (BeforeMessage(message)) {
        CallOldProc(message);
        AfterMessage(message);
    }
}

void TSkinHook::CallOldProc(TMessage& message)
{
    // The procedure is copied before the call, so a message that unhooks during it keeps the
    // function being run.
    if (m_oldWindowProc) {
        const TWndMethod old = m_oldWindowProc;
        old(message);
    } else if (m_windowHooked) {
        // A subclassed window passes on to the next subclass; with neither hook the message goes
        // nowhere and Result stays as it was.
        message.Result = DefSubclassProc(m_handle, message.Msg, message.WParam, message.LParam);
    }
}

bool TSkinHook::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCDESTROY:
        CallOldProc(message);
        if (m_control)
            return false; // the control makes a new window; the hook stays on the control
        // A bare window is gone for good: its subclass is removed before Lost clears the handle.
        m_state = WindowDestroyed;
        Unhook();
        Lost();
        return false;
    case WM_SKIN_QUERYSKINNED:
        // Answering 1 tells the asker the window is skinned.
        message.Result = 1;
        return false;
    default:
        return true;
    }
}

void TSkinHook::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // Focus, enabled state and text change the look, so each repaints.
    case WM_ENABLE:
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
        Repaint();
        break;
    case WM_PAINT:
        // WM_PAINT's wParam may carry a DC; null makes DrawWindow use the window DC.
        DrawWindow(reinterpret_cast<HDC>(message.WParam));
        break;
    default:
        break;
    }
}

bool TSkinHook::Windowless() const { return m_control && !dynamic_cast<TWinControl*>(m_control); }

void TSkinHook::Repaint()
{
    if (Windowless()) {
        // Painted at once through the parent, which clips it and puts the origin on it.
        m_control->Invalidate();
        // A windowless control has no window to update, so its parent is updated at once to paint
        // it.
        if (TWinControl* parent = m_control->Parent(); parent && parent->HandleAllocated())
            (void)UpdateWindow(parent->Handle());
        return;
    }
    m_handle = Handle();
    if (!m_handle)
        return;
    (void)InvalidateRect(m_handle, nullptr, TRUE);
    (void)UpdateWindow(m_handle);
}

void TSkinHook::DrawWindow(HDC dc)
{
    if (Windowless()) {
        if (!dc) {
            Repaint();
            return;
        }
        // A windowless control paints at its own size from 0,0.
        PaintSkin(dc, RECT{0, 0, m_control->Width(), m_control->Height()});
        return;
    }
    m_handle = Handle();
    RECT rect{};
    if (!m_handle || !GetWindowRect(m_handle, &rect))
        return;
    // The screen rectangle is kept, then moved to 0,0: a window at (100,50)-(180,71) paints into
    // (0,0)-(80,21).
    m_windowRect = rect;
    OffsetRect(&rect, -rect.left, -rect.top);
    const HDC target = dc ? dc : GetWindowDC(m_handle);
    // A throwing PaintSkin leaves the picture as it was, and the window DC is still released.
    try {
        PaintSkin(target, rect);
    } catch (const std::exception&) {
        // The window keeps its previous picture.
    }
    if (!dc)
        (void)ReleaseDC(m_handle, target);
}

void TSkinHook::HandlePaint(TMessage& message)
{
    PAINTSTRUCT paint{};
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    // A DC in wParam is used as given; only without one does this begin and end a paint, which
    // validates the update region.
    const bool began = dc == nullptr;
    if (began)
        dc = BeginPaint(m_handle, &paint);
    RECT rect{};
    if (GetWindowRect(m_handle, &rect)) {
        m_windowRect = rect;
        OffsetRect(&rect, -rect.left, -rect.top);
        PaintSkin(dc, rect);
    }
    if (began)
        (void)EndPaint(m_handle, &paint);
}

void TSkinHook::HandleEraseBackground(TMessage& message)
{
    const HDC dc = reinterpret_cast<HDC>(message.WParam);
    if (m_control) {
        // A control's background comes from PaintControlBackground; a bare window gets the face
        // colour on its client area.
        PaintControlBackground(m_control, dc);
    } else {
        RECT client{};
        (void)GetClientRect(m_handle, &client);
        FillFace(dc, client);
    }
    message.Result = 1;
}

void TSkinHook::FillFace(HDC dc, const RECT& rect) const { FillRectColor(dc, rect, FaceColour()); }

void TSkinHook::FillParentColor(HDC dc, const RECT& rect) const
{
    // The parent's colour, with the face colour to fall back on.
    FillRectColor(dc, rect, ParentColor(m_control, FaceColour()));
}

// Without skin data the system's button face is used.
TColor TSkinHook::FaceColour() const { return m_data ? m_data->Elements().Colours().ButtonFace : clBtnFace; }

void TSkinHook::ReadWindowState()
{
    // Both read false when there is no handle.
    m_focused = m_handle && GetFocus() == m_handle;
    m_enabled = m_handle && (GetWindowLongA(m_handle, GWL_STYLE) & WS_DISABLED) == 0;
}

std::string TSkinHook::CaptionText() const
{
    // A control's Caption takes precedence over the window text.
    if (m_control)
        return m_control->Caption();
    return m_handle ? WindowText(m_handle) : std::string();
}

UINT TSkinHook::BiDiTextFlags(UINT flags) const
{
    // The BiDiMode name must match exactly; only right-to-left adds DT_RTLREADING.
    if (m_control && IsPublishedProp(*m_control, "BiDiMode") && GetEnumProp(*m_control, "BiDiMode") == "bdRightToLeft")
        flags |= DT_RTLREADING;
    return flags;
}

bool TSkinHook::TransparentBackground() const
{
    // Transparent when the control carries ParentBackgroundTag or when the skin's options ask for
    // it.
    return (m_control && m_control->Tag() == ParentBackgroundTag) ||
           (m_data && m_data->Options().Contains(xoTransparent));
}
