/*
 * Implements the windowed control: a TWinControl owns a Win32 window made on demand, a list of
 * child controls and a tab order list, and turns the window's messages into calls on itself. Every
 * window registered here runs through ControlWindowProc, which finds the object from a window
 * property, or from the thread's control being created for messages sent inside CreateWindowEx,
 * and calls its WindowProc. WndProc forwards mouse messages to the windowless child under the
 * point, tracks mouse enter and leave, and hands the rest to Dispatch. Dispatch paints, follows
 * window moves, reflects child notifications back as CN_ messages and runs keys past the form
 * first. Children are placed by anchors and by alignment, and the dock manager gets the client
 * area before aligned children do.
 */
#include "platform/classlib/forms/Controls.h"

#include "platform/classlib/forms/ControlsDock.h"
#include "platform/classlib/forms/ControlsDrag.h"
#include "platform/classlib/forms/ControlsInternals.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/rtl/Format.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/kernel/Threads.h"

#include <algorithm>
#include <cstdio>

namespace detail = classlib_forms::detail;

namespace {

// Publishes the windowed control's streamable properties and events; TabStop defaults to off.
void DescribeWinControl(TClassBuilder& c)
{
    c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    c.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
    c.Event("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter);
    c.Event("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit);
    c.Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown);
    c.Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress);
    c.Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
}

// The control whose window is being made: its first messages arrive before CreateWindowEx
// returns the handle.
thread_local TWinControl* t_creationControl = nullptr;

// A class name that is already registered is reused only when its procedure is ControlWindowProc;
// otherwise this returns false and CreateWnd throws. A new class copies the caller's WNDCLASS but
// takes ControlWindowProc as its procedure, the class's own procedure having been kept in
// m_defWndProc beforehand.
bool RegisterControlClass(const TCreateParams& params)
{
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, params.WinClassName.c_str(), &existing))
        return existing.lpfnWndProc == &ControlWindowProc;
    WNDCLASSA windowClass = params.WindowClass;
    windowClass.lpfnWndProc = &ControlWindowProc;
    windowClass.lpszClassName = params.WinClassName.c_str();
    return RegisterClassA(&windowClass) != 0;
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TWinControl, TControl, nullptr, DescribeWinControl)

const std::string& ControlAtomName()
{
    // Never destroyed: controls freed at program exit (with Application) still look it up.
    static const std::string& name = *new std::string([] {
        // The name joins a fixed number and the id of the thread that first asks for it, as eight
        // hex digits each, which fits the 40-byte buffer; it is built only once.
        char text[40];
        std::snprintf(text, sizeof text, "ControlOfs%.8X%.8X", 0x00400000u,
                      static_cast<unsigned>(GetCurrentThreadId()));
        return std::string(text);
    }());
    return name;
}

LRESULT ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWinControl* control = TWinControl::FindControl(window);
    // A window no control has claimed yet, arriving while a control is being created, is claimed
    // on its first message, so the object sees even the messages sent before CreateWindowEx
    // returns; clearing the thread-local lets only one window be claimed.
    if (!control && t_creationControl) {
        control = t_creationControl;
        t_creationControl = nullptr;
        control->m_handle = window;
        (void)SetPropA(window, ControlAtomName().c_str(), reinterpret_cast<HANDLE>(control));
    }
    // Windows that no control owns get the default procedure.
    if (!control)
        return DefWindowProcA(window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    // An exception from a handler goes to the application and not back through the Win32 callback;
    // the result stays whatever the handler had set.
    try {
        const TWndMethod method = control->WindowProc();
        method(message);
    } catch (...) {
        Application->HandleException(control);
    }
    // After WM_NCDESTROY the property is dropped, and the handle is cleared only if the control
    // still holds this window rather than a newer one.
    if (msg == WM_NCDESTROY) {
        (void)RemovePropA(window, ControlAtomName().c_str());
        if (control->m_handle == window)
            control->m_handle = nullptr;
    }
    return message.Result;
}

// Reads back the pointer stored as a window property; a null window or one that no control claimed
// gives null.
TWinControl* TWinControl::FindControl(HWND window)
{
    if (!window)
        return nullptr;
    return static_cast<TWinControl*>(GetPropA(window, ControlAtomName().c_str()));
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Any explicit setting stops following the parent, even when the value itself does not change.
void TWinControl::SetCtl3D(bool ctl3D)
{
    m_parentCtl3D = false;
    if (ctl3D == m_ctl3D)
        return;
    m_ctl3D = ctl3D;
    Invalidate();
}

// Turning ParentCtl3D on copies the parent's value at once; turning it off keeps the current
// value.
void TWinControl::SetParentCtl3D(bool parentCtl3D)
{
    m_parentCtl3D = parentCtl3D;
    if (parentCtl3D && Parent() && Parent()->Ctl3D() != m_ctl3D) {
        m_ctl3D = Parent()->Ctl3D();
        Invalidate();
    }
}

// Focus leaves first, then the control leaves its parent and its windows go, the children's before
// its own; the remaining children are then freed from the last one back, each removed before it is
// deleted.
TWinControl::~TWinControl()
{
    if (TCustomForm* form = GetParentForm(this); form && form != this)
        form->DefocusControl(this, true);
    SetParent(nullptr);
    DestroyHandle();
    while (!m_controls.empty()) {
        TControl* child = m_controls.back();
        RemoveControl(child);
        delete child;
    }
}

// ---- The window ---------------------------------------------------------------------------------

HWND TWinControl::Handle()
{
    // Creates the window on first use, so a single call may build the windows of the whole parent
    // chain.
    if (!m_handle)
        CreateHandle();
    return m_handle;
}

void TWinControl::CreateHandle()
{
    // Making the parent's window makes this one too, as one of its children.
    if (!m_handle && Parent())
        Parent()->HandleNeeded();
    // Creating the parent's window may already have made this one through the child loop below, so
    // it is not made twice.
    if (m_handle)
        return;
    CreateWnd();
    // The new window is slotted into the z-order among its siblings, and its client size is
    // recorded as the base that ClientResized measures anchor moves from.
    PlaceInZOrder();
    m_lastClient = SIZE{ClientWidth(), ClientHeight()};
    // Windowed children already in the list get their windows now, each one under this window.
    for (TControl* child : m_controls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->CreateHandle();
}

// Builds the default creation parameters from the control's state: a child window at the control's
// bounds that clips its siblings, and also its children when it accepts controls. The class name
// is the class library class name and the procedure is DefWindowProcA; CreateSubClass swaps in a
// built-in class.
void TWinControl::CreateParams(TCreateParams& params)
{
    params.Caption = m_text;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle().Contains(csAcceptsControls))
        params.Style |= WS_CLIPCHILDREN;
    if (Visible())
        params.Style |= WS_VISIBLE;
    if (!Enabled())
        params.Style |= WS_DISABLED;
    if (m_tabStop)
        params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    // With no parent control the window goes under m_parentWindow, which may be null; CreateWnd
    // refuses a WS_CHILD window that has no parent window.
    params.WndParent = Parent() ? Parent()->Handle() : m_parentWindow;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    params.WindowClass.lpfnWndProc = &DefWindowProcA;
    params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    params.WinClassName = ClassName();
}

// Starts from a built-in window class so that its procedure becomes the default one; the copy
// loses CS_GLOBALCLASS, and RegisterControlClass registers it under the control's own class name.
void TWinControl::CreateSubClass(TCreateParams& params, const char* builtinClass)
{
    WNDCLASSA builtin{};
    if (!GetClassInfoA(nullptr, builtinClass, &builtin))
        throw EInvalidOperation(Format("Window class %s is not registered", {std::string(builtinClass)}));
    params.WindowClass = builtin;
    params.WindowClass.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
}

// Right under the window of the next windowed control of the parent's list, or on top when no
// later one has a window yet; a window already in that place is left alone.
void TWinControl::PlaceInZOrder()
{
    if (!m_handle || !Parent() || !Parent()->HandleAllocated())
        return;
    const auto& siblings = Parent()->m_controls;
    HWND above = HWND_TOP;
    // Walks from this control towards the end of the parent's list, and a later sibling counts
    // only when its window has the same parent window. For example, siblings [A, this, B without a
    // window, C] put this window right under C.
    for (auto later = std::find(siblings.begin(), siblings.end(), this); later != siblings.end(); ++later) {
        auto* windowed = *later == this ? nullptr : dynamic_cast<TWinControl*>(*later);
        if (windowed && windowed->HandleAllocated() && GetParent(windowed->m_handle) == GetParent(m_handle)) {
            above = windowed->m_handle;
            break;
        }
    }
    // GW_HWNDPREV gives the window just above this one; when that is already the chosen window (or
    // no window at all, for the top), nothing moves.
    const HWND previous = GetWindow(m_handle, GW_HWNDPREV);
    if (previous == (above == HWND_TOP ? nullptr : above))
        return;
    (void)SetWindowPos(m_handle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) != 0 && !params.WndParent)
        throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
    // The class's own procedure is kept before RegisterControlClass puts ControlWindowProc in its
    // place; DefaultHandler and PaintWindow call it.
    m_defWndProc = params.WindowClass.lpfnWndProc;
    if (!RegisterControlClass(params))
        throw EInvalidOperation(Format("Cannot register the window class %s", {params.WinClassName}));
    // Each failure throws EInvalidOperation rather than returning with a null handle.
    CreateWindowHandle(params);
    if (!m_handle)
        throw EInvalidOperation(Format("Error creating window of %s", {ClassName()}));
}

void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    AdoptWindow([&params] {
        return CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                               params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr, nullptr,
                               nullptr);
    });
}

// The control sits in the thread-local while the callback runs, so ControlWindowProc can claim the
// window from its first message; a window that got no such message is claimed here once the
// callback returns.
void TWinControl::AdoptWindow(const std::function<HWND()>& create)
{
    t_creationControl = this;
    const HWND window = create();
    t_creationControl = nullptr;
    if (window && !m_handle) {
        m_handle = window;
        (void)SetPropA(window, ControlAtomName().c_str(), reinterpret_cast<HANDLE>(this));
    }
}

// Children's windows go first, depth first, each through its own DestroyWnd, so each control saves
// its text before its window goes.
void TWinControl::DestroyHandle()
{
    if (!m_handle)
        return;
    for (TControl* child : m_controls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd()
{
    // The window's text is saved because CreateParams gives m_text to the next window as its
    // caption.
    m_text = GetText();
    const HWND window = m_handle;
    // A windowless child that held the mouse capture through this window loses that claim.
    if (TControl* captured = detail::CaptureControl(); captured && captured->Parent() == this)
        detail::CaptureControl() = nullptr;
    // Messages of the dying window no longer reach the object; a built-in class still gets its
    // own, so that it frees what it keeps for the window.
    (void)RemovePropA(window, ControlAtomName().c_str());
    if (m_defWndProc && m_defWndProc != &DefWindowProcA)
        (void)SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_defWndProc));
    m_handle = nullptr;
    DestroyWindowHandle(window);
}

void TWinControl::DestroyWindowHandle(HWND window) { (void)DestroyWindow(window); }

// Only a control that has a window recreates it, through CM_RECREATEWND; a control without a
// window gets one from its current state on the next Handle() call.
void TWinControl::RecreateWnd()
{
    if (m_handle)
        Perform(CM_RECREATEWND);
}

// Changing the parent window destroys the current window; the next Handle() call makes a new one
// under the new parent window.
void TWinControl::SetParentWindow(HWND window)
{
    if (window == m_parentWindow)
        return;
    DestroyHandle();
    m_parentWindow = window;
}

// Visible all the way up the chain, which must end in a control with a parent window of its own.
bool TWinControl::Showing() const { return Visible() && (Parent() ? Parent()->Showing() : m_parentWindow != nullptr); }

void TWinControl::UpdateShowing()
{
    // Showing also needs a window that exists or can be made now: a child whose parent has no
    // window does not count. A change is announced with CM_SHOWINGCHANGED and passed down to the
    // windowed children.
    const bool showing = Showing() && (m_handle || !Parent() || Parent()->HandleAllocated());
    if (showing == m_showing)
        return;
    m_showing = showing;
    Perform(CM_SHOWINGCHANGED);
    for (TControl* child : m_controls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->UpdateShowing();
}

std::string TWinControl::GetText() const
{
    if (!m_handle)
        return m_text;
    const int length = GetWindowTextLengthA(m_handle);
    // The buffer holds the text length plus the terminator; it is then cut to what GetWindowTextA
    // copied, which may be less, or to empty when that call fails.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(m_handle, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

void TWinControl::StoreText(const std::string& text)
{
    // The text is kept in m_text as well, so it survives while there is no window.
    m_text = text;
    if (m_handle)
        (void)SetWindowTextA(m_handle, text.c_str());
}

// ---- Children -----------------------------------------------------------------------------------

void TWinControl::InsertControl(TControl* control)
{
    // The control joins the end of the child list and, when it is windowed, the end of the tab
    // order.
    control->m_parent = this;
    m_controls.push_back(control);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed)
        m_tabList.push_back(windowed);
    // Outside loading, the child picks up the parent's color, font and hint setting through the
    // parent-changed messages.
    if (!control->IsLoading()) {
        control->Perform(CM_PARENTCOLORCHANGED);
        control->Perform(CM_PARENTFONTCHANGED);
        control->Perform(CM_PARENTSHOWHINTCHANGED);
    }
    // The child's window is made at once only when this control already has a window.
    if (windowed && m_handle)
        windowed->CreateHandle();
    // Alignment runs with the new control passed first, so it wins ties at its edge.
    AlignControls(control);
    if (windowed)
        windowed->UpdateShowing();
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control)
{
    // A control that is not a child of this one is left alone.
    if (control->m_parent != this)
        return;
    control->Invalidate();
    // Focus moves off a windowed child, and the child's windows (its children's included) are
    // destroyed before it leaves the list.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (TCustomForm* form = GetParentForm(this))
            form->DefocusControl(windowed, true);
        std::erase(m_tabList, windowed);
        windowed->DestroyHandle();
        windowed->m_showing = false;
    }
    // The shared mouse-over, drag and dock records drop the control, so none of them is left
    // pointing at it.
    if (detail::MouseControl() == control)
        detail::MouseControl() = nullptr;
    detail::ForgetDrag(control);
    if (m_dockManager)
        m_dockManager->RemoveControl(control);
    if (control->m_hostDockSite == this)
        control->m_hostDockSite = nullptr;
    std::erase(m_controls, control);
    control->m_parent = nullptr;
    // No realignment happens while this control itself is being destroyed.
    if (!IsDestroying())
        AlignControls(nullptr);
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // True for this control itself and for any of its descendants, found by walking up the
    // parents.
    for (const TControl* parent = control; parent; parent = parent->Parent())
        if (parent == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls) const
{
    // The search runs from the end of the list, which PaintControls paints last and so on top; the
    // later child therefore wins an overlap. Windowed children are skipped unless asked for, and
    // bounds are in this control's client coordinates.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* control = *it;
        if (!allowWinControls && dynamic_cast<TWinControl*>(control))
            continue;
        const TRect bounds = control->BoundsRect();
        if (control->Visible() && (allowDisabled || control->Enabled()) && PtInRect(&bounds, point))
            return control;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& message)
{
    // Works over a copy of the list, so handlers may add or remove children, and stops at the
    // first child that sets a nonzero result.
    const TControlList children = m_controls;
    for (TControl* child : children) {
        const TWndMethod method = child->WindowProc();
        method(message);
        if (message.Result != 0)
            return;
    }
}

void TWinControl::NotifyControls(UINT msg)
{
    // Works over a copy, so a child's handler may change the list safely for the loop.
    const TControlList children = m_controls;
    for (TControl* child : children)
        child->Perform(msg);
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Only children that the given root owns are reported.
    for (TControl* child : m_controls)
        if (child->Owner() == root)
            proc(child);
}

void TWinControl::SetChildOrder(TComponent* child, int order)
{
    auto found = std::find(m_controls.begin(), m_controls.end(), child);
    if (found == m_controls.end())
        return;
    TControl* control = *found;
    m_controls.erase(found);
    // The index is clamped to 0..count after the child is taken out: with four children, order 9
    // puts it last and -3 puts it first.
    const auto index = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(order, 0)), 0, m_controls.size());
    m_controls.insert(m_controls.begin() + static_cast<std::ptrdiff_t>(index), control);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // The tab orders read while loading, kept in m_tabOrderWanted, are applied by a stable sort
    // that puts controls without one (-1) last in their list order. For example, A=2, B=-1 and C=0
    // sort to C, A, B.
    std::stable_sort(m_tabList.begin(), m_tabList.end(), [](const TWinControl* a, const TWinControl* b) {
        const int orderA = a->m_tabOrderWanted < 0 ? INT32_MAX : a->m_tabOrderWanted;
        const int orderB = b->m_tabOrderWanted < 0 ? INT32_MAX : b->m_tabOrderWanted;
        return orderA < orderB;
    });
    // The wanted orders are then reset to -1.
    for (TControl* child : m_controls)
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            windowed->m_tabOrderWanted = -1;
    Realign();
}

// ---- Bounds and alignment ---------------------------------------------------------------------

TRect TWinControl::ClientRect() const
{
    // Before the window exists, the whole bounds count as client area.
    TRect rect = Rect(0, 0, Width(), Height());
    if (m_handle)
        (void)GetClientRect(m_handle, &rect);
    return rect;
}

TPoint TWinControl::ClientOrigin() const
{
    // Without a window the TControl rule applies; with one, the origin is the client's top-left on
    // the screen.
    if (!m_handle)
        return TControl::ClientOrigin();
    TPoint origin = Point(0, 0);
    (void)::ClientToScreen(m_handle, &origin);
    return origin;
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Constraints apply first, so a request that breaks them may come back to the current size and
    // do nothing.
    ConstrainSize(width, height);
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    if (m_handle) {
        (void)SetWindowPos(m_handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        // The window answers with WM_WINDOWPOSCHANGED, which takes over the new bounds.
    } else {
        // Without a window the fields are set directly, and the client resize is handled here just
        // as a window's notice would trigger it.
        m_left = left;
        m_top = top;
        m_width = width;
        m_height = height;
        ClientResized();
    }
    RequestAlign();
}

void TWinControl::ApplyBoundsToWindow()
{
    TRect window{};
    (void)GetWindowRect(m_handle, &window);
    // A child window's screen rectangle is mapped into its parent's client coordinates, while a
    // top-level window keeps screen coordinates.
    if (const HWND parent = GetParent(m_handle); parent && (GetWindowLongA(m_handle, GWL_STYLE) & WS_CHILD) != 0)
        (void)MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&window), 2);
    m_left = window.left;
    m_top = window.top;
    m_width = window.right - window.left;
    m_height = window.bottom - window.top;
    ClientResized();
}

void TWinControl::ClientResized()
{
    // Anchored children move by the change from the last client size. For example, going from 200
    // to 250 wide gives dx 50: a child anchored right only moves 50 to the right, and one anchored
    // both left and right grows 50 wider.
    const SIZE client{ClientWidth(), ClientHeight()};
    const int dx = client.cx - m_lastClient.cx;
    const int dy = client.cy - m_lastClient.cy;
    m_lastClient = client;
    if (dx != 0 || dy != 0)
        AdjustAnchors(dx, dy);
    Realign();
}

void TWinControl::AdjustAnchors(int dx, int dy)
{
    if (IsLoading())
        return;
    // Alignment is held off while children move, so their SetBounds calls do not realign this
    // control midway.
    ++m_alignLevel;
    for (TControl* child : m_controls) {
        // Aligned children follow their alignment, not their anchors.
        if (child->Align() != alNone)
            continue;
        const TAnchors anchors = child->Anchors();
        int left = child->Left();
        int top = child->Top();
        int width = child->Width();
        int height = child->Height();
        if (anchors.Contains(akRight)) {
            if (anchors.Contains(akLeft))
                width += dx;
            else
                left += dx;
        }
        if (anchors.Contains(akBottom)) {
            if (anchors.Contains(akTop))
                height += dy;
            else
                top += dy;
        }
        // Sizes stop at zero when the client area shrinks past them.
        child->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
    }
    --m_alignLevel;
}

void TWinControl::EnableAlign()
{
    // The outermost release runs any alignment that was asked for while it was held.
    if (--m_alignLevel == 0 && ControlState().Contains(csAlignmentNeeded))
        Realign();
}

void TWinControl::AlignControls(TControl* control)
{
    // While alignment is held off or the control is loading, the request is only remembered in
    // csAlignmentNeeded.
    if (m_alignLevel > 0 || IsLoading()) {
        m_controlState.Include(csAlignmentNeeded);
        return;
    }
    m_controlState.Exclude(csAlignmentNeeded);
    TRect rect = ClientRect();
    // AdjustClientRect may shrink the area; the dock manager lays its clients out in it, and then
    // aligned children are placed in the same area.
    AdjustClientRect(rect);
    // Held during placement, so each child's SetBounds does not start another alignment of this
    // control.
    ++m_alignLevel;
    if (m_dockManager)
        m_dockManager->ResetBounds(rect);
    AlignControls(control, rect);
    --m_alignLevel;
}

namespace {

// Which controls of one alignment come first: the one nearest the edge they stack against.
bool AlignsBefore(TAlign align, const TControl* a, const TControl* b)
{
    // For alBottom and alRight the far edges are compared. For example, with two bottom-aligned
    // panels ending at 300 and 280, the one ending at 300 is placed first, against the bottom.
    switch (align) {
    case alTop:
        return a->Top() < b->Top();
    case alBottom:
        return a->Top() + a->Height() > b->Top() + b->Height();
    case alLeft:
        return a->Left() < b->Left();
    case alRight:
        return a->Left() + a->Width() > b->Left() + b->Width();
    default:
        return false;
    }
}

void PlaceAligned(TControl* control, TRect& rect)
{
    // Each edge-aligned control takes a strip at its own height or width and cuts that strip off
    // `rect`. For example, rect 0,0,400,300 and a top control 30 high give bounds 0,0,400,30 and
    // leave rect.top at 30. alClient fills what is left without cutting it.
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    switch (control->Align()) {
    case alTop:
        control->SetBounds(rect.left, rect.top, width, control->Height());
        rect.top += control->Height();
        break;
    case alBottom:
        control->SetBounds(rect.left, rect.bottom - control->Height(), width, control->Height());
        rect.bottom -= control->Height();
        break;
    case alLeft:
        control->SetBounds(rect.left, rect.top, control->Width(), height);
        rect.left += control->Width();
        break;
    case alRight:
        control->SetBounds(rect.right - control->Width(), rect.top, control->Width(), height);
        rect.right -= control->Width();
        break;
    case alClient:
        control->SetBounds(rect.left, rect.top, width, height);
        break;
    default:
        break;
    }
}

} // namespace

void TWinControl::AlignControls(TControl* control, TRect& rect)
{
    // Edges are filled in a fixed order (top, bottom, left, right, client), so top and bottom
    // strips span the full width, and left and right strips only the height left between them.
    for (const TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        // The control being moved goes first, so that it wins a tie with a sibling in the same
        // place: that is where the user (or the code) just put it.
        TControlList list;
        // The moved control goes first only when it is a visible child of this control with this
        // alignment.
        if (control && control->Align() == align && control->Visible() && control->Parent() == this)
            list.push_back(control);
        for (TControl* child : m_controls)
            if (child != control && child->Align() == align && child->Visible())
                list.push_back(child);
        // The stable sort keeps the control placed first ahead of any sibling at the same
        // position.
        std::stable_sort(list.begin(), list.end(),
                         [align](const TControl* a, const TControl* b) { return AlignsBefore(align, a, b); });
        for (TControl* child : list)
            PlaceAligned(child, rect);
    }
}

// ---- Painting -----------------------------------------------------------------------------------

void TWinControl::Invalidate()
{
    // Nothing happens without a window; TRUE asks for the background to be erased as well.
    if (m_handle)
        (void)InvalidateRect(m_handle, nullptr, TRUE);
}

void TWinControl::Repaint()
{
    // UpdateWindow paints at once instead of waiting for the message queue.
    Invalidate();
    Update();
}

void TWinControl::Update()
{
    if (m_handle)
        (void)UpdateWindow(m_handle);
}

void TWinControl::PaintWindow(HDC dc)
{
    // Only a built-in window class paints itself here, through its own procedure with the DC in
    // wParam; a plain control paints nothing.
    if (m_defWndProc && m_defWndProc != &DefWindowProcA)
        (void)CallWindowProcA(m_defWndProc, m_handle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
}

void TWinControl::PaintControls(HDC dc, TControl* first)
{
    // When `first` is given, painting starts after it, so only the controls above it are drawn; a
    // `first` that is not in the list paints nothing.
    auto it = m_controls.begin();
    if (first) {
        it = std::find(m_controls.begin(), m_controls.end(), first);
        if (it == m_controls.end())
            return;
        ++it;
    }
    for (; it != m_controls.end(); ++it) {
        TControl* control = *it;
        if (dynamic_cast<TWinControl*>(control) || !control->Visible())
            continue;
        const TRect bounds = control->BoundsRect();
        // A control wholly outside what is being painted is not asked to paint: a small repaint
        // (a ticking display) stays small on a parent full of graphic controls.
        if (!RectVisible(dc, &bounds))
            continue;
        // Each control draws in its own coordinates: the DC is clipped to the control's bounds,
        // its origin is moved to the control's top-left, and both are restored afterwards. For
        // example, bounds 10,20,60,40 put the control's 0,0 at the parent's 10,20.
        const SavedDC saved(dc);
        (void)IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        (void)OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    }
}

void TWinControl::PaintHandler(TMessage& message)
{
    // The window paints first, then the windowless children over it in list order, and last the
    // dock frames over everything.
    auto paint = [this](HDC dc) {
        PaintWindow(dc);
        PaintControls(dc, nullptr);
        if (m_dockManager)
            m_dockManager->PaintSite(dc);
    };
    // A DC passed in wParam is painted on directly; otherwise BeginPaint supplies one, and
    // EndPaint runs even when it gave none.
    if (message.WParam != 0) {
        paint(reinterpret_cast<HDC>(message.WParam));
        return;
    }
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_handle, &ps);
    if (dc)
        paint(dc);
    (void)EndPaint(m_handle, &ps);
}

// ---- Docking ------------------------------------------------------------------------------------

void TWinControl::SetDockSite(bool dockSite)
{
    m_dockSite = dockSite;
    // Turning either setting off drops the dock manager; DockManager makes a new one on demand
    // once both settings are on.
    if (!dockSite)
        m_dockManager.reset();
}

void TWinControl::SetUseDockManager(bool use)
{
    m_useDockManager = use;
    if (!use)
        m_dockManager.reset();
}

TDockTree* TWinControl::DockManager()
{
    // Made lazily, only while DockSite and UseDockManager are both on and the control is not being
    // destroyed; CreateDockManager chooses which manager is made.
    if (!m_dockManager && m_dockSite && m_useDockManager && !IsDestroying())
        m_dockManager = CreateDockManager();
    return m_dockManager.get();
}

std::unique_ptr<TDockTree> TWinControl::CreateDockManager() { return std::make_unique<TDockTree>(*this); }

int TWinControl::DockClientCount() const
{
    // Only children whose host dock site is this control count; other children do not.
    return static_cast<int>(std::count_if(m_controls.begin(), m_controls.end(),
                                          [this](const TControl* c) { return c->m_hostDockSite == this; }));
}

TControl* TWinControl::DockClients(int index) const
{
    // The index counts docked clients only, so index 1 is the second docked one, skipping undocked
    // children in between; an index out of range gives null.
    for (TControl* control : m_controls)
        if (control->m_hostDockSite == this && index-- == 0)
            return control;
    return nullptr;
}

void TWinControl::DockDrop(TControl& client, TPoint drop)
{
    // Without a dock manager the client keeps its size and moves its top-left to `drop`; with one,
    // the manager gives it a zone once it is a child.
    TDockTree* tree = DockManager();
    if (!tree)
        client.SetBounds(drop.x, drop.y, client.Width(), client.Height());
    client.SetParent(this);
    if (tree)
        tree->InsertControl(&client);
}

void TWinControl::UndockClient(TControl& client)
{
    if (TDockTree* tree = DockManager())
        tree->RemoveControl(&client);
}

// Any client may dock by default.
void TWinControl::GetSiteInfo(TControl& /*client*/, bool& canDock) { canDock = true; }

// The proposed rectangle is left as the caller made it.
void TWinControl::DockOver(TControl& /*client*/, TPoint /*screen*/, TRect& /*dockRect*/) {}

void TWinControl::ClientUndocked(TControl& /*client*/)
{
    Realign();
    Invalidate();
}

void TWinControl::EraseBackground(TMessage& message)
{
    // Fills the client area with the control's color and answers 1, which tells the system the
    // background is already erased.
    const auto dc = reinterpret_cast<HDC>(message.WParam);
    TRect client = ClientRect();
    const GdiObject brush(CreateSolidBrush(ColorToRGB(Color())));
    (void)FillRect(dc, &client, brush.Get());
    message.Result = 1;
}

void DrawParentBackground(TControl* control, HDC dc)
{
    // Lets a control show its parent's background. The DC, in the control's coordinates, is
    // clipped to the control and shifted back by its position, so the parent's erase lands in the
    // right place: for a control at 10,20, the parent's point 10,20 is drawn at the control's 0,0.
    TWinControl* parent = control->Parent();
    if (!parent)
        return;
    const SavedDC saved(dc);
    (void)IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    (void)OffsetViewportOrgEx(dc, -control->Left(), -control->Top(), nullptr);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
}

// ---- Focus --------------------------------------------------------------------------------------

bool TWinControl::Focused() const { return m_handle && GetFocus() == m_handle; }

bool TWinControl::CanFocus() const
{
    // Needs a parent form, and every control from this one up to the form (the form itself
    // excluded) must be visible and enabled.
    const TCustomForm* form = GetParentForm(this);
    if (!form)
        return false;
    for (const TControl* control = this; control && control != form; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    // Throws rather than failing quietly; Handle() makes the window if there is none yet.
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    (void)::SetFocus(Handle());
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (tabStop == m_tabStop)
        return;
    m_tabStop = tabStop;
    // The style bit of an existing window is changed in place, without recreating the window.
    if (m_handle) {
        const LONG style = GetWindowLongA(m_handle, GWL_STYLE);
        (void)SetWindowLongA(m_handle, GWL_STYLE,
                             tabStop ? (style | static_cast<LONG>(WS_TABSTOP))
                                     : (style & ~static_cast<LONG>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const
{
    // The position in the parent's tab list, or -1 without a parent or when the control is not
    // listed.
    if (!Parent())
        return -1;
    const auto& list = Parent()->m_tabList;
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    // While loading only the wish is kept; Loaded sorts by it once all the siblings are in.
    if (IsLoading()) {
        m_tabOrderWanted = order;
        return;
    }
    if (!Parent())
        return;
    auto& list = Parent()->m_tabList;
    std::erase(list, this);
    // Clamped as in SetChildOrder: with three others in the list, order 7 goes last and -1 goes
    // first.
    const auto index = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(order, 0)), 0, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth first: each child is followed by its own children's tab list, giving one flat order
    // across nested containers.
    for (TWinControl* child : m_tabList) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(list.size());
    // A `current` that is not in the list starts from the end when going forward or from the start
    // when going back, so the first step lands on the first or the last entry.
    std::ptrdiff_t index = std::find(list.begin(), list.end(), current) - list.begin();
    if (index == count)
        index = goForward ? count - 1 : 0;
    // The search makes at most one full round. For example, with list A, B, C, current B and going
    // forward, it tries C, then A, and returns null on reaching B again.
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = goForward ? (index + 1) % count : (index + count - 1) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(index)];
        if (candidate == current)
            return nullptr;
        // The tab stop check and the direct-child check apply only when asked for; every candidate
        // must be able to take focus.
        if ((!checkTabStop || candidate->TabStop()) && (!checkParent || candidate->Parent() == this) &&
            candidate->CanFocus())
            return candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // The two checks are opposite: without tab stops, only this control's own children are walked.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst()
{
    if (TWinControl* first = FindNextControl(nullptr, true, true, false))
        first->SetFocus();
}

void TWinControl::DoEnter() { m_onEnter(this); }

void TWinControl::DoExit() { m_onExit(this); }

// ---- Keyboard -----------------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& key, TShiftState shift) { m_onKeyDown(this, key, shift); }

void TWinControl::KeyUp(WORD& key, TShiftState shift) { m_onKeyUp(this, key, shift); }

void TWinControl::KeyPress(char& key) { m_onKeyPress(this, key); }

bool TWinControl::FormTakesKey(TMessage& message, bool (TWinControl::*doKey)(TMessage&))
{
    TCustomForm* form = GetParentForm(this);
    // With KeyPreview on, the parent form's handler sees the key first. The key counts as taken
    // when that handler consumes it or frees this control; a form does not preview keys for
    // itself.
    if (!form || form == this || !form->KeyPreview())
        return false;
    bool taken = false;
    return !Outlives([&] { taken = (static_cast<TWinControl*>(form)->*doKey)(message); }) || taken;
}

bool TWinControl::DoKeyDown(TMessage& message)
{
    if (FormTakesKey(message, &TWinControl::DoKeyDown))
        return true;
    // The handler may change the key, and the new key is written back into wParam. A key set to 0,
    // or a handler that frees the control, counts as handled, so the default procedure does not
    // see it.
    WORD key = MessageKey(message);
    if (!Outlives([&] { KeyDown(key, KeyDataToShiftState(message.LParam)); }))
        return true;
    message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& message)
{
    if (FormTakesKey(message, &TWinControl::DoKeyUp))
        return true;
    WORD key = MessageKey(message);
    if (!Outlives([&] { KeyUp(key, KeyDataToShiftState(message.LParam)); }))
        return true;
    message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& message)
{
    if (FormTakesKey(message, &TWinControl::DoKeyPress))
        return true;
    // Only the low byte of wParam is taken as the character.
    char key = static_cast<char>(message.WParam & 0xFF);
    if (!Outlives([&] { KeyPress(key); }))
        return true;
    message.WParam = static_cast<unsigned char>(key);
    return key == 0;
}

bool TWinControl::IsMenuKey(const TMessage& message)
{
    const WORD key = MessageKey(message);
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    // Popup menus of this control and of every ancestor, then the form's own shortcuts, get first
    // claim on the key.
    for (TWinControl* control = this; control; control = control->Parent())
        if (control->PopupMenu() && control->PopupMenu()->IsShortCut(key, shift))
            return true;
    TCustomForm* form = GetParentForm(this);
    return form && form->IsShortCut(key, shift);
}

void TWinControl::HandleCNKeyDown(TMessage& message)
{
    // Result 1 means the key is consumed and goes no further, and each early return keeps that
    // result; a nonzero answer to CM_CHILDKEY also consumes it.
    message.Result = 1;
    if (IsMenuKey(message))
        return;
    if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0)
        return;
    LRESULT mask = 0;
    switch (MessageKey(message)) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
    TCustomForm* form = GetParentForm(this);
    // Tab, the arrows, Enter, Esc and Cancel go to the form as dialog keys unless the control
    // wants them, either through CM_WANTSPECIALKEY or its WM_GETDLGCODE bits; the key is consumed
    // only when the form handles it.
    if (mask != 0 && form && Perform(CM_WANTSPECIALKEY, message.WParam) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0 &&
        form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0)
        return;
    message.Result = 0;
}

void TWinControl::HandleCNChar(TMessage& message)
{
    message.Result = 1;
    TCustomForm* form = GetParentForm(this);
    // A control that does not ask for characters lets the form try them as dialog characters
    // first.
    if (form && (Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 &&
        form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0)
        return;
    message.Result = 0;
}

void TWinControl::HandleSysChar(TMessage& message)
{
    TCustomForm* form = GetParentForm(this);
    // Alt characters always go to the form, and the result is 1 only when the form uses them.
    message.Result = form && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0 ? 1 : 0;
}

// ---- Messages -----------------------------------------------------------------------------------

bool TWinControl::IsChildMouseMessage(TMessage& message)
{
    // Only mouse messages other than the wheel are forwarded to a windowless child.
    if (message.Msg < WM_MOUSEFIRST || message.Msg > WM_MOUSELAST || message.Msg == WM_MOUSEWHEEL)
        return false;
    // A windowless child of this control that holds the capture gets the message wherever the
    // mouse is; otherwise the enabled visible child under the point gets it.
    TControl* target = detail::CaptureControl();
    if (target && target->Parent() != this)
        target = nullptr;
    const POINT point = MessagePoint(message);
    if (!target)
        target = ControlAtPos(point, false);
    // Over no child, a move marks this control itself as the one under the mouse.
    if (!target) {
        if (message.Msg == WM_MOUSEMOVE)
            detail::TrackMouseControl(this);
        return false;
    }
    TMessage forwarded = message;
    // The point is made relative to the child and packed back into 16-bit halves. For example,
    // 50,30 over a child at 40,10 becomes 10,20.
    forwarded.LParam =
        MAKELPARAM(static_cast<WORD>(point.x - target->Left()), static_cast<WORD>(point.y - target->Top()));
    const TWndMethod method = target->WindowProc();
    method(forwarded);
    message.Result = forwarded.Result;
    return true;
}

void TWinControl::WndProc(TMessage& message)
{
    // The application's hint handling sees each mouse message first.
    if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST && Application)
        Application->HintMouseMessage(this, message);
    // Both may tell a control the mouse entered, and its handler may free this one.
    const TControlLife life(*this);
    // Once a child has taken the message, or this control has been freed meanwhile, nothing more
    // happens here.
    if (IsChildMouseMessage(message) || !life.Stands())
        return;
    if (message.Msg == WM_MOUSEMOVE && !Outlives([this] { detail::TrackMouseControl(this); }))
        return;
    // When StartsAutoDrag takes the message, Dispatch does not see it.
    if (StartsAutoDrag(message))
        return;
    Dispatch(message);
}

bool TWinControl::SetCursorOverClient(TMessage& message)
{
    // Acts only for this window's client area; anywhere else the default handling sets the cursor.
    if (!Screen || reinterpret_cast<HWND>(message.WParam) != m_handle ||
        static_cast<SHORT>(LOWORD(message.LParam)) != HTCLIENT)
        return false;
    const TCursor cursor = CursorOverClient();
    // crDefault leaves the choice to the window class's cursor.
    if (cursor == crDefault)
        return false;
    (void)::SetCursor(Screen->Cursors(cursor));
    message.Result = TRUE;
    return true;
}

TCursor TWinControl::CursorOverClient() const
{
    // Priority goes to the screen-wide cursor, then to the cursor of the windowless child under
    // the mouse, then to this control's own cursor.
    if (Screen->Cursor() != crDefault)
        return Screen->Cursor();
    POINT point{};
    (void)::GetCursorPos(&point);
    (void)::ScreenToClient(m_handle, &point);
    if (const TControl* control = ControlAtPos(point, false); control && control->Cursor() != crDefault)
        return control->Cursor();
    return Cursor();
}

void TWinControl::ReflectNotification(TMessage& message)
{
    // Finds the child that sent the message: a WM_NOTIFY header starts with the sender's window,
    // WM_DRAWITEM names it, and the other messages carry it in lParam.
    HWND child = nullptr;
    switch (message.Msg) {
    case WM_NOTIFY:
        child = message.LParam ? *reinterpret_cast<HWND*>(message.LParam) : nullptr;
        break;
    case WM_DRAWITEM:
        child = message.LParam ? reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->hwndItem : nullptr;
        break;
    case WM_MEASUREITEM:
        // Owner-drawn controls take their own handle as their id (menu items have no window).
        if (const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
            measure && measure->CtlType != ODT_MENU)
            child = reinterpret_cast<HWND>(static_cast<UINT_PTR>(measure->CtlID));
        break;
    default:
        child = reinterpret_cast<HWND>(message.LParam);
        break;
    }
    // A library control that sent the message gets it back as CN_BASE plus the message, so
    // WM_COMMAND becomes CN_COMMAND, and its answer becomes the result. Otherwise, or when the
    // sender is this control itself, the default handling runs.
    if (TWinControl* control = FindControl(child); control && control != this) {
        message.Result = control->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
        return;
    }
    DefaultHandler(message);
}

void TWinControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        PaintHandler(message);
        return;
    case WM_ERASEBKGND:
        EraseBackground(message);
        return;
    case WM_SETCURSOR:
        if (!SetCursorOverClient(message))
            DefaultHandler(message);
        return;
    case WM_WINDOWPOSCHANGED:
        // The default procedure runs first; then the fields are read back from the window, so
        // anchors and alignment also follow moves made outside SetBounds.
        DefaultHandler(message);
        if (m_handle)
            ApplyBoundsToWindow();
        return;
    case WM_SETFOCUS:
        // The form learns of the focus first; if that frees the control, the default procedure is
        // skipped.
        if (TCustomForm* form = GetParentForm(this);
            form && form != this && !Outlives([&] { form->SetFocusedControl(this); }))
            return;
        DefaultHandler(message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!DoKeyDown(message))
            DefaultHandler(message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(message))
            DefaultHandler(message);
        return;
    case WM_CHAR:
        if (!DoKeyPress(message))
            DefaultHandler(message);
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
        HandleCNKeyDown(message);
        return;
    case CN_CHAR:
        HandleCNChar(message);
        return;
    case CN_SYSCHAR:
        HandleSysChar(message);
        return;
    case WM_MOUSEWHEEL:
        // CM_MOUSEWHEEL lets the control take the wheel; when nothing answers, the default
        // procedure handles the message.
        message.Result = Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
        if (message.Result == 0)
            DefaultHandler(message);
        return;
    case WM_MOUSELEAVE:
        // The window's class may follow the pointer too (a themed button cools); it hears first,
        // for the control's OnMouseLeave may free it.
        DefaultHandler(message);
        // Only a leave by this control or by one of its children counts, and the record is cleared
        // before CM_MOUSELEAVE is sent.
        if (TControl*& over = detail::MouseControl(); over && (over == this || over->Parent() == this)) {
            TControl* left = over;
            over = nullptr;
            left->Perform(CM_MOUSELEAVE);
        }
        return;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSELECTION:
        ReflectNotification(message);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        Broadcast(message);
        return;
    case CM_COLORCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        return;
    case CM_SHOWHINTCHANGED:
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        return;
    case CM_ENABLEDCHANGED:
        // The window's enabled state follows the property.
        if (m_handle)
            (void)EnableWindow(m_handle, Enabled() ? TRUE : FALSE);
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        // A window without a parent control is not shown or hidden here; SW_SHOWNA shows the
        // window without activating it.
        if (m_handle && Parent())
            (void)ShowWindow(m_handle, Visible() ? SW_SHOWNA : SW_HIDE);
        // A control that becomes hidden loses the form's focus.
        if (!Visible())
            if (TCustomForm* form = GetParentForm(this); form && form != this)
                form->DefocusControl(this, false);
        UpdateShowing();
        return;
    case CM_RECREATEWND: {
        // The new window takes the focus the old one had.
        const bool wasFocused = Focused();
        // The whole subtree's windows go and are rebuilt from the stored state, texts included.
        DestroyHandle();
        HandleNeeded();
        if (wasFocused && m_handle)
            (void)::SetFocus(m_handle);
        return;
    }
    default:
        TControl::Dispatch(message);
    }
}

void TWinControl::DefaultHandler(TMessage& message)
{
    // Without a window the TControl default applies; otherwise the kept class procedure answers,
    // or DefWindowProcA when none was kept.
    if (!m_handle) {
        TControl::DefaultHandler(message);
        return;
    }
    const WNDPROC proc = m_defWndProc ? m_defWndProc : &DefWindowProcA;
    message.Result = CallWindowProcA(proc, m_handle, message.Msg, message.WParam, message.LParam);
}

// ---- Mouse state shared with TControl ------------------------------------------------------------

namespace classlib_forms::detail {

void SetMouseCapture(TControl* control, bool capture)
{
    // A windowless control captures through its parent's window, when that exists, and is recorded
    // as CaptureControl so the parent forwards mouse messages to it; a windowed control captures
    // directly.
    auto* windowed = dynamic_cast<TWinControl*>(control);
    const HWND window =
        windowed ? windowed->Handle()
                 : (control->Parent() && control->Parent()->HandleAllocated() ? control->Parent()->Handle() : nullptr);
    if (!window)
        return;
    if (capture) {
        CaptureControl() = windowed ? nullptr : control;
        (void)SetCapture(window);
    } else if (GetCapture() == window) {
        CaptureControl() = nullptr;
        (void)ReleaseCapture();
    }
}

void TrackMouseControl(TControl* control)
{
    TControl*& over = MouseControl();
    // When the control under the mouse has not changed, no events are sent.
    if (over == control)
        return;
    // The record changes before CM_MOUSELEAVE is sent, so the leaving control's handler already
    // sees the new control.
    TControl* previous = over;
    over = control;
    if (previous)
        previous->Perform(CM_MOUSELEAVE);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    TWinControl* window = windowed ? windowed : control->Parent();
    // TME_LEAVE asks for a WM_MOUSELEAVE on the control's window, or on its parent's window for a
    // windowless control; Dispatch turns that message into CM_MOUSELEAVE.
    if (window && window->HandleAllocated()) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window->Handle(), 0};
        (void)TrackMouseEvent(&track);
    }
    control->Perform(CM_MOUSEENTER);
}

} // namespace classlib_forms::detail
