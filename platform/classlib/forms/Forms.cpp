/*
 * Implements the form window classes and the globals they depend on. TCustomForm::Create builds a
 * form by class, reads form data for each class from its first descendant of TForm down to its own
 * class, then fires OnCreate. Form data comes from text registered in a locked map, or else from
 * an RCDATA resource named after the class. Window styles are derived from the border style,
 * border icons and form style. Dispatch routes visibility changes, dialog keys, deferred deletion,
 * activation and menu messages to the show/hide, close and modal logic. A static unit object
 * creates Screen and then Application at start-up and deletes them in reverse order.
 */
#include "platform/classlib/forms/Forms.h"

#include "platform/classlib/core/ApplicationHandleException.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"
#include "platform/rtl/Format.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/DisabledWindows.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Maps each published property name to its getter and setter for the form reader. ClientWidth and
// ClientHeight can be read from form data but are marked Stored(false).
void DescribeCustomForm(TClassBuilder& c)
{
    c.String("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
    c.Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth).Stored(false);
    c.Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight).Stored(false);
    c.Enum("BorderStyle", FormBorderStyleTypeInfo(), &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
        .Default(bsSizeable);
    c.Set("BorderIcons", BorderIconsTypeInfo(), &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    c.Enum("Position", PositionTypeInfo(), &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    c.Enum("FormStyle", FormStyleTypeInfo(), &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    c.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    c.Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
    c.Object("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon);
    c.Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    c.Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    c.Object("WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu);
    c.Enum("TileMode", TileModeTypeInfo(), &TCustomForm::TileMode, &TCustomForm::SetTileMode).Default(tbHorizontal);
    c.Event("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate);
    c.Event("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow);
    c.Event("OnHide", &TCustomForm::OnHide, &TCustomForm::SetOnHide);
    c.Event("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose);
    c.Event("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::SetOnCloseQuery);
    c.Event("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy);
    c.Event("OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate);
    c.Event("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::SetOnDeactivate);
}

// Asks the control itself through WM_GETDLGCODE; it counts as a radio button when its reply has
// the DLGC_RADIOBUTTON bit set.
bool IsRadioButton(TWinControl* control) { return (control->Perform(WM_GETDLGCODE) & DLGC_RADIOBUTTON) != 0; }

// The radio button after (or before) `current` among its parent's own controls, wrapping.
TWinControl* NextRadioButton(TWinControl* current, bool goForward)
{
    const TWinControl* parent = current->Parent();
    // Stops when the search returns null or comes back round to `current`, so a radio button with
    // no radio siblings yields nullptr.
    for (TWinControl* candidate = parent->FindNextControl(current, goForward, false, true);
         candidate && candidate != current; candidate = parent->FindNextControl(candidate, goForward, false, true))
        if (IsRadioButton(candidate))
            return candidate;
    return nullptr;
}

// Function-local statics are created on first use, so the lock and the map exist before any
// registration runs during start-up. The lock guards the map shared by RegisterFormText and
// FindFormText.
std::mutex& FormTextLock()
{
    static std::mutex lock;
    return lock;
}

std::map<TClass, std::string>& FormTexts()
{
    static std::map<TClass, std::string> texts;
    return texts;
}

// The form data of exactly this class: registered text first, then an RCDATA resource named
// after the class.
bool FindFormText(TClass formClass, std::string& text)
{
    {
        // The lock is held only while the map is read and the text is copied, and it is released
        // before the resource lookup.
        std::lock_guard guard(FormTextLock());
        const auto found = FormTexts().find(formClass);
        if (found != FormTexts().end()) {
            text = found->second;
            return true;
        }
    }
    // A null module handle searches the executable's own resources. Registered text for a class
    // hides any resource with the same name.
    const HRSRC resource = FindResource(nullptr, formClass->ClassName(), RT_RCDATA);
    if (!resource)
        return false;
    const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    // Resource data is not null-terminated, so the text is copied with the length given by
    // SizeofResource.
    text.assign(data, SizeofResource(nullptr, resource));
    return true;
}

} // namespace

// TForm adds no properties of its own, so it has no describer and uses TCustomForm's.
CLASSLIB_IMPLEMENT_CLASS(TCustomForm, TWinControl, ComponentCreator<TCustomForm>, DescribeCustomForm)
CLASSLIB_IMPLEMENT_CLASS(TForm, TCustomForm, ComponentCreator<TForm>, nullptr)

const TTypeInfo& BorderStyleTypeInfo()
{
    // Each type info is built once, on the first call, and the same object is returned afterwards.
    static const TTypeInfo info = EnumerationTypeInfo("TBorderStyle", {"bsNone", "bsSingle"});
    return info;
}

const TTypeInfo& FormBorderStyleTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return info;
}

const TTypeInfo& BorderIconsTypeInfo()
{
    static const TTypeInfo icon =
        EnumerationTypeInfo("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    // TBorderIcons is a set type whose elements are the TBorderIcon enumeration.
    static const TTypeInfo info = SetTypeInfo("TBorderIcons", icon);
    return info;
}

const TTypeInfo& PositionTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo(
        "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
    return info;
}

const TTypeInfo& FormStyleTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return info;
}

// A later registration for the same class replaces the earlier text.
void RegisterFormText(TClass formClass, std::string text)
{
    std::lock_guard guard(FormTextLock());
    FormTexts()[formClass] = std::move(text);
}

// ---- TCustomForm ---------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    // A new form is hidden, sits at 0,0 with a size of 320x240, and uses its own colour and font
    // instead of its parent's.
    m_visible = false;
    m_left = 0;
    m_top = 0;
    m_width = 320;
    m_height = 240;
    m_color = clBtnFace;
    m_parentColor = false;
    m_parentFont = false;
    m_controlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    m_icon = std::make_unique<TIcon>();
    // Any change to the icon is pushed to the window at once. UpdateIcon does nothing until a
    // handle exists.
    m_icon->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { UpdateIcon(); }));
    // Screen can be null when a form is built before this unit's start-up object or after its
    // shut-down.
    if (Screen)
        Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // OnDestroy exceptions go to the application handler, so the rest of the teardown still runs.
    Destroying();
    try {
        m_onDestroy(this);
    } catch (...) {
        Application->HandleException(this);
    }
    if (Screen)
        Screen->RemoveForm(this);
    // While still a form: a document goes through its client.
    if (m_formStyle == fsMDIChild)
        DestroyHandle();
    // Cleared before the owned components are destroyed, so the form keeps no pointer to a control
    // that is being freed.
    m_activeControl = nullptr;
    m_focusedControl = nullptr;
    DestroyComponents();
}

TCustomForm* TCustomForm::Create(TClass formClass, TComponent* owner)
{
    // A class that is not a form is deleted and rejected. If reading form data throws, the form is
    // deleted and the exception is rethrown, so a caller never gets a half-read form. OnCreate
    // fires only after the data is read.
    TComponent* component = CreateComponent(formClass, owner);
    auto* form = dynamic_cast<TCustomForm*>(component);
    if (!form) {
        delete component;
        throw EInvalidCast("Invalid class typecast");
    }
    try {
        form->ReadFormData();
    } catch (...) {
        delete form;
        throw;
    }
    form->DoCreate();
    return form;
}

void TCustomForm::ReadFormData()
{
    // Ancestors' data first, as an inherited form's own data only states what differs.
    std::vector<TClass> chain;
    // Walks from the form's own class up to, but not including, TForm or TCustomForm, inserting
    // each class at the front. For TMyDialog : TBaseDialog : TForm the chain is {TBaseDialog,
    // TMyDialog}. Classes that have no text are skipped.
    for (TClass type = ClassType(); type && type != TForm::StaticClass() && type != TCustomForm::StaticClass();
         type = type->ClassParent())
        chain.insert(chain.begin(), type);
    for (TClass type : chain) {
        std::string text;
        if (FindFormText(type, text))
            (void)ReadComponentText(text, this);
    }
}

void TCustomForm::DoCreate()
{
    try {
        m_onCreate(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    if (m_visible) {
        // Form data saying Visible = True shows the form once it is complete.
        m_visible = false;
        SetVisible(true);
    }
}

// Reports the owned components first and then the child controls.
void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TComponent::GetChildren(proc, root);
    TWinControl::GetChildren(proc, root);
}

bool TCustomForm::Showing() const { return Visible() && HandleAllocated(); }

TRect TCustomForm::ClientRect() const
{
    if (HandleAllocated())
        return TWinControl::ClientRect();
    // Before the window exists the client area is what the frame of these styles leaves.
    TCreateParams params;
    // CreateParams is not const. It is called here only to learn the styles the window would get.
    const_cast<TCustomForm*>(this)->CreateParams(params);
    TRect frame = Rect(0, 0, 0, 0);
    (void)AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    // AdjustWindowRectEx grows the empty rectangle by the frame. If it returns -8,-31,8,8, a
    // 320x240 form has a client area of 304x201. The result is clamped at 0 for windows smaller
    // than their frame.
    return Rect(0, 0, std::max(0, Width() - (frame.right - frame.left)),
                std::max(0, Height() - (frame.bottom - frame.top)));
}

void TCustomForm::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    // A form is a top-level window with no parent. It is created hidden because VisibleChanging
    // shows it.
    params.Style &= ~(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS);
    params.Style |= WS_CLIPCHILDREN;
    params.WndParent = nullptr;
    switch (m_borderStyle) {
    case bsNone:
        params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION;
        params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (m_borderStyle == bsToolWindow || m_borderStyle == bsSizeToolWin)
        params.ExStyle |= WS_EX_TOOLWINDOW;
    // The system menu needs a border. Minimise and maximise boxes are added only for the single
    // and sizeable styles, and only together with the system menu.
    if (m_borderStyle != bsNone && m_borderIcons.Contains(biSystemMenu)) {
        params.Style |= WS_SYSMENU;
        const bool boxes = m_borderStyle != bsDialog && m_borderStyle != bsToolWindow && m_borderStyle != bsSizeToolWin;
        if (boxes && m_borderIcons.Contains(biMinimize))
            params.Style |= WS_MINIMIZEBOX;
        if (boxes && m_borderIcons.Contains(biMaximize))
            params.Style |= WS_MAXIMIZEBOX;
    }
    if (m_formStyle == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
    // An MDI child is never a popup, even when its border is bsNone or bsDialog.
    if (m_formStyle == fsMDIChild)
        params.Style &= ~WS_POPUP;
}

void TCustomForm::CreateWnd()
{
    TWinControl::CreateWnd();
    // The topmost position and the icon need a window, so they are applied after creation. An MDI
    // child gets no window menu of its own.
    if (m_formStyle == fsStayOnTop)
        (void)SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateIcon();
    if (m_menu && m_formStyle != fsMDIChild)
        m_menu->SetWindowHandle(Handle());
    if (m_formStyle == fsMDIForm)
        CreateMDIClient();
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    if (menu == m_menu)
        return;
    // The menu of an active MDI child is merged into its frame. The old menu is unmerged before
    // the swap and the new one merged after it.
    const bool merged = m_formStyle == fsMDIChild && HandleAllocated() && IsActiveMDIChild();
    if (merged)
        MergeMenu(false);
    m_menu = menu;
    // The free notification lets Notification clear m_menu when the menu component is destroyed.
    if (m_menu)
        m_menu->FreeNotification(this);
    if (merged)
        MergeMenu(true);
    // Without a handle, CreateWnd attaches the menu later. A null menu detaches any menu from the
    // window.
    if (!HandleAllocated() || m_formStyle == fsMDIChild)
        return;
    if (m_menu)
        m_menu->SetWindowHandle(Handle());
    else
        (void)::SetMenu(Handle(), nullptr);
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // Losing the main menu also detaches it from the window, while losing the window menu only
    // clears the pointer.
    if (operation == opRemove && component == m_menu)
        SetMenu(nullptr);
    if (operation == opRemove && component == m_windowMenu)
        m_windowMenu = nullptr;
}

void TCustomForm::SetIcon(TIcon* icon)
{
    // The form keeps its own TIcon, so the argument's image is copied. Null clears the image.
    if (icon)
        m_icon->Assign(icon);
    else
        m_icon->SetHandle(nullptr);
}

void TCustomForm::UpdateIcon()
{
    if (!HandleAllocated())
        return;
    HICON icon = m_icon->Handle();
    // Falls back to the application icon when the form has none, and sets the same handle for both
    // the small and the big icon.
    if (!icon && Application && Application->Icon())
        icon = Application->Icon()->Handle();
    const auto lParam = reinterpret_cast<LPARAM>(icon);
    (void)SendMessageA(Handle(), WM_SETICON, ICON_SMALL, lParam);
    (void)SendMessageA(Handle(), WM_SETICON, ICON_BIG, lParam);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    // The client size is captured under the old border. While loading, it is set again under the
    // new border, so the outer size changes and the client area stays the same.
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    m_borderStyle = style;
    if (HandleAllocated())
        RecreateWnd();
    else if (IsLoading()) {
        // The client size in form data describes the window inside this border.
        SetClientWidth(clientWidth);
        SetClientHeight(clientHeight);
    }
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    if (icons == m_borderIcons)
        return;
    m_borderIcons = icons;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle style)
{
    if (style == m_formStyle)
        return;
    m_formStyle = style;
    // On an existing window, only the topmost z-order is updated. Leaving fsStayOnTop sends
    // HWND_NOTOPMOST.
    if (HandleAllocated())
        (void)SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == m_activeControl)
        return;
    // The control must lie on this form and must not be the form itself. Focus moves at once only
    // when the form is loaded, showing and the active window.
    if (control && (control == this || GetParentForm(control) != this))
        throw EInvalidOperation("Invalid ActiveControl value");
    m_activeControl = control;
    if (control && !IsLoading() && Showing() && GetActiveWindow() == Handle() && control->CanFocus())
        control->SetFocus();
}

// A form that was never told which control to start on starts on the first one in tab order, so
// the keyboard works at once.
void TCustomForm::FocusActiveControl()
{
    // A frame's keyboard belongs to its active document.
    if (m_formStyle == fsMDIForm && ActiveMDIChild())
        return;
    if (!m_activeControl)
        m_activeControl = FindNextControl(nullptr, true, true, false);
    if (m_activeControl && m_activeControl->CanFocus())
        m_activeControl->SetFocus();
}

void TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (control == m_focusedControl)
        return;
    // Focus moving to the form itself leaves the active control unchanged. CM_EXIT goes out before
    // CM_ENTER. The recheck skips CM_ENTER when the exit handler has already moved the focus
    // elsewhere.
    TWinControl* previous = m_focusedControl;
    m_focusedControl = control;
    if (control != this)
        m_activeControl = control;
    if (previous)
        previous->Perform(CM_EXIT);
    if (control && control == m_focusedControl)
        control->Perform(CM_ENTER);
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::DefocusControl(TWinControl* control, bool)
{
    // Forgets the active or focused control when it lies inside `control`. The second argument is
    // ignored.
    if (m_activeControl && control->ContainsControl(m_activeControl))
        m_activeControl = nullptr;
    if (m_focusedControl && control->ContainsControl(m_focusedControl))
        m_focusedControl = nullptr;
}

void TCustomForm::PlaceOnScreen()
{
    // Placement runs once per form, even for positions it leaves alone. On a 1920x1080 screen,
    // poScreenCenter puts a 320x240 form at 800,420. poMainFormCenter is skipped for the main form
    // itself or when there is none.
    if (m_placed)
        return;
    m_placed = true;
    TRect area{};
    switch (m_position) {
    case poScreenCenter:
        area = Rect(0, 0, Screen->Width(), Screen->Height());
        break;
    case poDesktopCenter:
        area = Screen->WorkAreaRect();
        break;
    case poMainFormCenter:
        if (!Application->MainForm() || Application->MainForm() == this)
            return;
        area = Application->MainForm()->BoundsRect();
        break;
    default:
        return;
    }
    SetBounds(area.left + (area.right - area.left - Width()) / 2, area.top + (area.bottom - area.top - Height()) / 2,
              Width(), Height());
}

void TCustomForm::VisibleChanging()
{
    // When showing, the form is placed, given a window and sent OnShow before it appears. When
    // hiding, OnHide runs while the window is still visible.
    if (Visible()) {
        PlaceOnScreen();
        HandleNeeded();
        DoShow();
        (void)ShowWindow(Handle(), SW_SHOW);
    } else {
        DoHide();
        if (HandleAllocated())
            (void)ShowWindow(Handle(), SW_HIDE);
    }
    UpdateShowing();
}

void TCustomForm::DoShow()
{
    try {
        m_onShow(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::DoHide()
{
    try {
        m_onHide(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

// Unlike OnShow and OnHide, exceptions from OnClose reach the caller.
void TCustomForm::DoClose(TCloseAction& action) { m_onClose(this, action); }

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    m_onCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form only records mrCancel here. The ShowModal loop then runs the close query and
    // OnClose.
    if (m_formState.Contains(fsModal)) {
        m_modalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // A document is minimised by default, and stays when it cannot be.
    TCloseAction action = m_formStyle != fsMDIChild ? caHide : m_borderIcons.Contains(biMinimize) ? caMinimize : caNone;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the application whatever action was chosen, unless the action is
    // caNone. Any action other than hide or minimise releases the form.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        (void)ShowWindow(Handle(), SW_MINIMIZE);
    else
        Release();
}

// Deletion is posted, so the form is deleted in Dispatch once the message loop reaches it, after
// the handler that asked for it has returned.
void TCustomForm::Release() { (void)PostMessageA(Handle(), CM_RELEASE, 0, 0); }

TModalResult TCustomForm::ShowModal()
{
    // Only a hidden, enabled form that is not already modal can run modally.
    if (Visible() || !Enabled() || m_formState.Contains(fsModal))
        throw EInvalidOperation("Cannot make a visible window modal");
    m_formState.Include(fsModal);
    m_modalResult = mrNone;
    // As in a dialog box: the program's other windows are disabled while the form runs, and the
    // window that was active owns it, so that the form stays above it and a click on it brings
    // the form forward instead.
    const HWND active = GetActiveWindow();
    DisabledWindows disabled;
    disabled.DisableThreadWindows();
    (void)SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(active));
    Show();
    // Handles one message per pass. Termination forces mrCancel. A refused close resets the result
    // to mrNone, unless the application is terminating.
    while (m_modalResult == mrNone) {
        Application->HandleMessage();
        if (Application->Terminated())
            m_modalResult = mrCancel;
        if (m_modalResult == mrNone)
            continue;
        // Closing the modal form can still be refused.
        TCloseAction action = caHide;
        if (!CloseQuery())
            action = caNone;
        else
            DoClose(action);
        if (action == caNone && !Application->Terminated())
            m_modalResult = mrNone;
    }
    m_formState.Exclude(fsModal);
    // Other windows are enabled again before the form hides, so activation can return to the
    // window that was active. That window is reactivated only if it still exists.
    disabled.Restore();
    Hide();
    (void)SetWindowLongPtrA(Handle(), GWLP_HWNDPARENT, 0);
    if (active && IsWindow(active))
        (void)SetActiveWindow(active);
    return m_modalResult;
}

void TCustomForm::Activate()
{
    m_formState.Include(fsActivated);
    m_onActivate(this);
}

void TCustomForm::Deactivate() { m_onDeactivate(this); }

// Only main menus owned by the form are checked, in component order.
bool TCustomForm::IsShortCut(WORD key, TShiftState shift)
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TMainMenu*>(Components(i)); menu && menu->IsShortCut(key, shift))
            return true;
    return false;
}

void TCustomForm::HandleDialogKey(TMessage& message)
{
    const WORD key = MessageKey(message);
    // GetKeyState is negative while a key is held down: plain Tab moves forward, Shift+Tab moves
    // back, and Ctrl+Tab is left to the controls. Result 1 marks the key as handled.
    if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(m_activeControl, GetKeyState(VK_SHIFT) >= 0, true);
        message.Result = 1;
        return;
    }
    // As in a dialog box, the arrows move among a focused radio button's siblings and check the one reached.
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    if (arrow && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && m_activeControl && m_activeControl->Parent() &&
        IsRadioButton(m_activeControl)) {
        // Right and Down move forward, Left and Up move back. BM_CLICK checks the button reached.
        // The key is handled even when no sibling is found.
        if (TWinControl* next = NextRadioButton(m_activeControl, key == VK_RIGHT || key == VK_DOWN)) {
            next->SetFocus();
            (void)SendMessageA(next->Handle(), BM_CLICK, 0, 0);
        }
        message.Result = 1;
        return;
    }
    // Other dialog keys are broadcast to the form's controls.
    Broadcast(message);
}

void TCustomForm::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_VISIBLECHANGED:
        VisibleChanging();
        return;
    case CM_DIALOGKEY:
        HandleDialogKey(message);
        return;
    case CM_RELEASE:
        // Nothing may touch members after this delete, which is why the handler returns at once.
        delete this;
        return;
    case CM_RECREATEWND:
        // A form's window is made hidden and shown by VisibleChanging: a shown one must not vanish.
        TWinControl::Dispatch(message);
        if (Visible())
            (void)ShowWindow(Handle(), SW_SHOW);
        return;
    case WM_CLOSE:
        Close();
        return;
    case WM_ACTIVATE:
        // The default handling runs first. Activation then also puts the focus on the active
        // control.
        TWinControl::Dispatch(message);
        if (LOWORD(message.WParam) == WA_INACTIVE) {
            Deactivate();
        } else {
            Activate();
            FocusActiveControl();
        }
        return;
    case WM_SETFOCUS:
        TWinControl::Dispatch(message);
        FocusActiveControl();
        return;
    case WM_MDIACTIVATE:
        DispatchMDIActivate(message);
        return;
    case CM_MENUCHANGED:
        TWinControl::Dispatch(message);
        MDIMenuChanged();
        return;
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        // The menu gets the first chance at menu messages. The default handling runs only when no
        // menu takes them.
        if (!m_menu || !m_menu->DispatchMenuMessage(message))
            TWinControl::Dispatch(message);
        return;
    default:
        TWinControl::Dispatch(message);
    }
}

// ---- TApplication and TScreen --------------------------------------------------------------------

TApplication* Application = nullptr;
// Both are null until the start-up object below runs, and again after it is destroyed.
TScreen* Screen = nullptr;

namespace {

// The unit's start-up and shut-down: the screen before the application, freed in reverse.
struct TFormsUnit {
    TFormsUnit()
    {
        // The screen exists before the application, and forms register with it in their
        // constructor.
        Screen = new TScreen(nullptr);
        Application = new TApplication(nullptr);
        // Routes exceptions reported by core code to the application handler. The null check
        // covers reports that arrive after shut-down.
        SetApplicationHandleException([](TObject* sender) {
            if (Application)
                Application->HandleException(sender);
        });
    }
    ~TFormsUnit()
    {
        delete Application;
        Application = nullptr;
        delete Screen;
        Screen = nullptr;
    }
};

// Built during static initialisation of this file and destroyed at program exit. Its order
// relative to statics in other files is unspecified.
const TFormsUnit g_formsUnit;

} // namespace
