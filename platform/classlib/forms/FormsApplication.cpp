/*
 * Runs the program's message loop, its idle step and its exception reporting, and reads screen
 * metrics for TScreen. Run shows the main form and calls HandleMessage until a WM_QUIT reaches
 * ProcessMessage and sets m_terminated. ProcessMessage cancels hints, offers each message to MDI
 * handling and then to the key handling of controls, and only otherwise translates and dispatches
 * it. Exceptions from dispatch, idle work or synchronized methods all go to HandleException. The
 * loop hooks are installed at most once per process, by whichever of Initialize, Run,
 * HandleMessage or ProcessMessages runs first.
 */
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/core/Thread.h"
#include "platform/classlib/forms/ActnList.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Hints.h"
#include "platform/classlib/forms/StandardClasses.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/MessageLoopHook.h"
#include "platform/winapi/user/WindowProcExceptions.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

CLASSLIB_IMPLEMENT_CLASS(TApplication, TComponent, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TScreen, TComponent, nullptr, nullptr)

namespace {

constexpr const char* ApplicationWindowClass = "TApplication";

bool RegisterApplicationClass()
{
    // The window class is registered once per process, and a class already registered also counts
    // as success. A failure is cached too, so Handle then returns null on every call.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.lpszClassName = ApplicationWindowClass;
        return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

// The text of an exception box ends with a full stop, as the class library wrote it.
std::string ExceptionText(const std::string& message)
{
    // A full stop is added only when the last character sorts above '.'. For example, "Disk full"
    // becomes "Disk full.", while text ending in '.', ')' or '!' is left as it is.
    if (!message.empty() && message.back() > '.')
        return message + '.';
    return message;
}

// The program's own icon (an "ICON" resource named MAINICON), else the class library's default.
void LoadIconResource(TIcon& icon)
{
    // MAINICON is tried before DEFAULTICON. If neither resource exists, the icon stays empty.
    for (const char* name : {"MAINICON", "DEFAULTICON"})
        if (FindResource(nullptr, name, RT_ICON)) {
            TResourceStream stream(nullptr, name, RT_ICON);
            icon.LoadFromStream(stream);
            return;
        }
}

} // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner), m_icon(std::make_unique<TIcon>())
{
    LoadIconResource(*m_icon);
    // Forms without an icon of their own show the application's, so any change to this icon makes
    // every form reapply its icon.
    m_icon->SetOnChange(TNotifyEvent::FromFunction([](TObject*) {
        if (Screen)
            for (int i = 0; i < Screen->FormCount(); ++i)
                Screen->Forms(i)->UpdateIcon();
    }));
    // What a window procedure lets out (the skin engine's, a hidden window's) is shown like an
    // event handler's exception, on behalf of the control the window belongs to.
    SetWindowProcExceptionHandler([this](HWND window) {
        TWinControl* control = TWinControl::FindControl(window);
        HandleException(control ? static_cast<TObject*>(control) : this);
    });
}

TApplication::~TApplication()
{
    // The handler is cleared first because its lambda captures this, and no later window-procedure
    // exception may reach the application being destroyed.
    SetWindowProcExceptionHandler(nullptr);
    DestroyComponents();
    if (m_handle)
        (void)DestroyWindow(m_handle);
}

void TApplication::SetIcon(TIcon* icon)
{
    if (icon)
        m_icon->Assign(icon);
    else
        m_icon->SetHandle(nullptr);
}

void TApplication::Initialize()
{
    RegisterStandardClasses();
    InstallLoopHooks();
}

void TApplication::InstallLoopHooks()
{
    // This flag is static, so it is shared by every TApplication instance and is never reset.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // A worker handing a method over wakes the main thread's loop, which runs it when it next
    // looks at its queue.
    SetWakeMainThread([] { (void)PostThreadMessageA(MainThreadID(), WM_NULL, 0, 0); });
    // The hook does nothing on other threads. On the main thread, an exception from a synchronized
    // method is reported instead of leaving the loop.
    SetMessageLoopHook([] {
        if (GetCurrentThreadId() != MainThreadID())
            return;
        try {
            (void)CheckSynchronize();
        } catch (...) {
            if (Application)
                Application->HandleException(Application);
        }
    });
}

HWND TApplication::Handle()
{
    // The hidden window is created on the first call, as a zero-sized popup titled with the
    // current Title.
    if (!m_handle && RegisterApplicationClass())
        m_handle = CreateWindowExA(0, ApplicationWindowClass, m_title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   nullptr, nullptr);
    return m_handle;
}

std::string TApplication::ExeName() const
{
    std::error_code error;
    // The executable path is read through the Linux /proc link; on error the result is an empty
    // string.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

TCustomForm* TApplication::CreateForm(TClass formClass)
{
    TCustomForm* form = TCustomForm::Create(formClass, this);
    // Only the first form created becomes the main form. FreeNotification lets Notification clear
    // m_mainForm when that form is freed.
    if (!m_mainForm) {
        m_mainForm = form;
        m_mainForm->FreeNotification(this);
    }
    return form;
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_mainForm)
        m_mainForm = nullptr;
    if (operation == opRemove && component == m_hintControl)
        m_hintControl = nullptr;
    if (operation == opRemove && component == m_hintWindow)
        m_hintWindow = nullptr;
}

void TApplication::Run()
{
    InstallLoopHooks();
    // The flag is reset so that Run can run again after an earlier Terminate.
    m_terminated = false;
    if (m_mainForm && m_showMainForm)
        m_mainForm->Show();
    while (!m_terminated)
        HandleMessage();
}

// The flag is not set here. The loop ends when the posted WM_QUIT is taken from the queue, after
// the messages queued before it.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleMessage()
{
    InstallLoopHooks();
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        (void)ProcessMessage(msg);
        return;
    }
    // What the idle step posted or painted is handled before the loop waits.
    if (Idle() && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        (void)WaitMessage();
}

bool TApplication::Idle()
{
    // Done starts true, so a handler that leaves it alone lets the action lists update and the
    // loop wait.
    bool done = true;
    try {
        m_onIdle(this, done);
        if (done)
            DoActionIdle();
    } catch (...) {
        HandleException(this);
    }
    return done;
}

void TApplication::DoActionIdle()
{
    if (!Screen)
        return;
    // Each form's life guard is taken before any update runs, and the copied list keeps the loop
    // unaffected when forms are added or removed meanwhile.
    std::vector<std::pair<TControlLife, TCustomForm*>> forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
        forms.emplace_back(TControlLife(*Screen->Forms(i)), Screen->Forms(i));
    // An update may free a form.
    for (const auto& [life, form] : forms)
        if (life.Stands() && form->HandleAllocated() && IsWindowVisible(form->Handle()) &&
            IsWindowEnabled(form->Handle()))
            UpdateActionLists(*form);
}

void TApplication::ProcessMessages()
{
    InstallLoopHooks();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!ProcessMessage(msg))
            break;
}

bool TApplication::ProcessMessage(MSG& msg)
{
    // WM_QUIT is never dispatched. Returning false stops ProcessMessages.
    if (msg.message == WM_QUIT) {
        m_terminated = true;
        return false;
    }
    CancelHintOn(msg);
    try {
        // When either handler consumes the message, it is neither translated nor dispatched.
        if (!IsMDIMessage(msg) && !IsKeyMessage(msg)) {
            (void)TranslateMessage(&msg);
            (void)DispatchMessageA(&msg);
        }
    } catch (...) {
        // The error is reported with the application as sender, and true keeps the loop going.
        HandleException(this);
    }
    return true;
}

bool TApplication::IsKeyMessage(MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    // A window of no control that holds the mouse (a drag's) sees the keys first: Esc ends a drag.
    if (const HWND capture = GetCapture(); capture && !TWinControl::FindControl(capture) &&
                                           SendMessageA(capture, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0)
        return true;
    // Keys typed into a built-in child window of a control (an edit inside a combo box) belong
    // to the nearest window that is a control.
    TWinControl* control = nullptr;
    // The search climbs the parent chain until it finds the first window that belongs to a
    // control.
    for (HWND window = msg.hwnd; window && !control; window = GetParent(window))
        control = TWinControl::FindControl(window);
    // A nonzero result from the CN_ message means the control has consumed the key.
    return control && control->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

void TApplication::HandleException(TObject* sender)
{
    // Outside a catch block there is no current exception, and the call does nothing.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const EAbort&) {
        // Aborting is the silent way out of a handler.
    } catch (const std::exception& error) {
        // A handler set with SetOnException takes the place of the message box.
        if (m_onException)
            m_onException(sender, error);
        else
            ShowException(error);
    } catch (...) {
        // Exceptions that are not std::exception are shown with a generic text.
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& error)
{
    // A class-library Exception supplies its Message; any other exception supplies what().
    const auto* classError = dynamic_cast<const Exception*>(&error);
    const std::string text = ExceptionText(classError ? classError->Message() : std::string(error.what()));
    // Without a Title, the executable's name without its extension is used, so "/opt/app/viewer"
    // gives "viewer".
    const std::string title = m_title.empty() ? std::filesystem::path(ExeName()).stem().string() : m_title;
    if (m_showException) {
        m_showException(text, title);
        return;
    }
    (void)MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

// ---- TScreen -------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

TScreen::~TScreen() = default;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }

int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::WorkAreaRect() const
{
    TRect area{};
    // If the work area cannot be read, the whole screen is used.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        area = Rect(0, 0, Width(), Height());
    return area;
}

int TScreen::WorkAreaWidth() const
{
    const TRect area = WorkAreaRect();
    // For example, an area from left 0 to right 1920 gives a width of 1920.
    return area.right - area.left;
}

int TScreen::WorkAreaHeight() const
{
    const TRect area = WorkAreaRect();
    return area.bottom - area.top;
}

HCURSOR TScreen::Cursors(TCursor cursor) const
{
    // Only four cursors have their own system shape. Every other value, crDefault included, gives
    // the arrow.
    switch (cursor) {
    case crHourGlass:
        return LoadCursorA(nullptr, IDC_WAIT);
    case crNoDrop:
        return LoadCursorA(nullptr, IDC_NO);
    case crSizeNESW:
        return LoadCursorA(nullptr, IDC_SIZENESW);
    case crSizeNWSE:
        return LoadCursorA(nullptr, IDC_SIZENWSE);
    default:
        return LoadCursorA(nullptr, IDC_ARROW);
    }
}

void TScreen::SetCursor(TCursor cursor)
{
    // Setting the cursor it already holds does nothing.
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    (void)::SetCursor(Cursors(cursor));
}

TCustomForm* TScreen::ActiveForm() const
{
    // Forms are matched against the active window by handle, and forms without a handle are
    // skipped. The result is null when the active window belongs to no form.
    const HWND active = GetActiveWindow();
    for (TCustomForm* form : m_forms)
        if (form->HandleAllocated() && form->Handle() == active)
            return form;
    return nullptr;
}

// Every entry of the form is removed, and a form not in the list leaves it unchanged.
void TScreen::RemoveForm(TCustomForm* form) { std::erase(m_forms, form); }
