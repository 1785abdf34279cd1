/*
 * Skins one window by subclassing it, tracking its styles, window state and activation, and
 * routing its messages. Messages pass through WndProc, then TopLevelMessage for top-level windows
 * and MDI documents, then FrameMessage for the skinned frame. The expected order is construction,
 * then Attach (which runs InitSkin to subclass and possibly hide the window), then WM_SKIN_START
 * into StartSkin, which measures the standard frame, skins the children and resizes to the skin's
 * frame. SkinChanged reapplies a new skin; Unskin or WM_NCDESTROY (through Release) undoes the
 * work. m_lifecycle gates size and frame handling. The object owns the child skinners in
 * m_skinners and a timer that notices the mouse leaving hot objects.
 */
#include "libs/skin/forms/WinSkinForm.h"
#include "libs/skin/controls/SkinEdit.h"
#include "libs/skin/forms/WinSkinMenuBar.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/SkinProps.h"
#include "libs/skin/controls/SkinHeader.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Text.h"

// Lifecycle of a skinned window and its window procedures. The non-client area is in
// WinSkinFormFrame.cpp, control discovery in WinSkinFormChildren.cpp.

namespace {

// Every 250 ms the timer checks whether the mouse has left the hot frame object or the hovered
// control. WndProc answers WM_UAHDESTROYWINDOW with 0 and never passes it on.
constexpr UINT SkinTimerInterval = 250;
constexpr UINT WM_UAHDESTROYWINDOW = 0x00AE;

// Returns null when the metrics cannot be read. The caption font measures a dialog's title in
// ApplyFrameSize.
HFONT NewCaptionFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    return CreateFontIndirectA(&metrics.lfCaptionFont);
}

SIZE SizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

} // namespace

// The timer starts disabled; SetTimerRunning enables it only while the window is active. Its
// handler captures `this`, so the timer must go before the object does.
TWinSkinForm::TWinSkinForm(HWND window, std::string className)
    : m_window(window), m_className(std::move(className)), m_timer(std::make_unique<TTimer>(nullptr)),
      m_captionFont(NewCaptionFont())
{
    m_timer->SetEnabled(false);
    m_timer->SetInterval(SkinTimerInterval);
    m_timer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { OnTimer(); }));
}

// The timer is destroyed first so OnTimer cannot run on a half-destroyed object. The subclass is
// removed only if it is still in place.
TWinSkinForm::~TWinSkinForm()
{
    m_timer.reset();
    FreeSkinners();
    if (m_subclassed)
        RestoreProcedures();
}

// m_data must be set before InitSkin, which reads it. With menu items skinned, the form's
// AutoScroll is switched off by property name. The form's window procedure is replaced only for a
// skinned frame. Its colour is saved so Unskin can restore it.
void TWinSkinForm::Attach(TSkinData& data, TControl* form)
{
    m_data = &data;
    m_form = form;
    if (data.OnBeforeSkinForm())
        data.OnBeforeSkinForm()(&data, m_window, m_className);
    if (m_form && data.SkinControls().Contains(xcMenuItem))
        SetPropByName(m_form, "AutoScroll", "False");
    InitSkin();
    if (!m_form)
        return;
    if (m_frameSkinned) {
        m_oldFormProc = m_form->WindowProc();
        m_form->SetWindowProc([this](TMessage& message) { ControlWndProc(message); });
    }
    m_savedColor = m_form->Color();
    m_colorSaved = true;
    m_form->SetColor(data.Elements().Colours().ButtonFace);
    if (data.SkinControls().Contains(xcMenuItem))
        SetMainMenusOwnerDraw(true);
}

// Runs only once, guarded by m_subclassed. The border kind is decided as follows: without the full
// WS_CAPTION it is none; with a thick frame, sizable; with DS_MODALFRAME, dialog; otherwise fixed.
// WS_EX_DLGMODALFRAME or a dialog class then turns any kind but none into dialog, so a sizable
// window with WS_EX_DLGMODALFRAME becomes bkDialog.
void TWinSkinForm::InitSkin()
{
    if (m_subclassed)
        return;
    m_frameSkinned = m_data->SkinControls().Contains(xcMainMenu);
    m_style = GetWindowLongA(m_window, GWL_STYLE);
    m_exStyle = GetWindowLongA(m_window, GWL_EXSTYLE);
    m_rightToLeft = (m_exStyle & WS_EX_LEFTSCROLLBAR) != 0;
    m_child = (m_style & WS_CHILD) != 0;
    m_sysMenu = GetSystemMenu(m_window, FALSE);
    m_hasSysMenu = (m_style & WS_SYSMENU) || m_sysMenu;
    m_hasMinimize = (m_style & WS_MINIMIZEBOX) != 0;
    m_hasMaximize = (m_style & WS_MAXIMIZEBOX) != 0;
    ReadWindowState();
    m_borderKind = bkFixed;
    if ((m_style & WS_CAPTION) != WS_CAPTION)
        m_borderKind = bkNone;
    else if (m_style & WS_THICKFRAME)
        m_borderKind = bkSizable;
    else if (m_style & DS_MODALFRAME)
        m_borderKind = bkDialog;
    if (m_borderKind != bkNone && (m_exStyle & WS_EX_DLGMODALFRAME))
        m_borderKind = bkDialog;
    m_dialog = m_className == "#32770" || m_className == "TMessageForm";
    if (m_dialog && m_borderKind != bkNone)
        m_borderKind = bkDialog;
    m_captionRemoved =
        RemovesCaption(m_exStyle, GetWindow(m_window, GW_OWNER) != nullptr, (m_exStyle & WS_EX_MDICHILD) != 0);
    InitMdi();
    // The window is hidden before the subclass is installed, so it is not shown with its standard
    // frame.
    HideUntilStarted();
    (void)SetWindowSubclass(m_window, &TWinSkinForm::SkinWndProc, 0, reinterpret_cast<DWORD_PTR>(this));
    m_subclassed = true;
    // A skinned frame builds the menu bar, takes the caption off unless the window is minimised,
    // and computes the borders. Otherwise nothing needs resizing, and the window runs at once.
    if (m_frameSkinned) {
        BuildMenuBar();
        if (m_windowState != wsMinimized)
            SetCaptionStyle(false);
        CalcBorders();
        InitMdiChild();
    } else {
        m_lifecycle = Running;
    }
}

// Runs on WM_SKIN_START. The system menu and icon are read again because they may have changed
// since InitSkin.
void TWinSkinForm::StartSkin()
{
    m_started = true;
    m_sysMenu = GetSystemMenu(m_window, FALSE);
    TakeWindowIcon();
    ShowOnceStarted();
    RECT client{};
    RECT window{};
    (void)GetClientRect(m_window, &client);
    (void)GetWindowRect(m_window, &window);
    // The standard non-client size is measured only before the first start, while the window still
    // wears the standard frame. A window of 300x200 with a client of 292x173 gives 8x27.
    if (m_lifecycle == NotStarted || m_lifecycle == Starting) {
        m_standardNonClient = SIZE{SizeOf(window).cx - SizeOf(client).cx, SizeOf(window).cy - SizeOf(client).cy};
        m_wornFrame = m_standardNonClient;
    }
    if (m_form)
        SkinChildren();
    else
        SkinChildWindows(m_window);
    if (m_lifecycle == NotStarted && m_frameSkinned && m_mdiKind == mkChild && m_borderKind != bkNone)
        StartMdiChild();
    // During Starting, WM_SIZE does not update the region while ApplyFrameSize resizes the window.
    // The region is then built once below.
    if (m_lifecycle == NotStarted && m_frameSkinned && !m_child && m_borderKind != bkNone &&
        m_windowState != wsMinimized) {
        m_lifecycle = Starting;
        ApplyFrameSize(false);
        m_wornFrame = SkinFrameSize();
        m_lifecycle = Running;
        if (m_windowState == wsMaximized)
            (void)SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        else
            UpdateRegion();
    }
    // The frame's activation before its start was not passed on to its documents: it is now.
    if (m_mdiKind == mkFrame && m_mdiClient)
        (void)SendMessageA(m_mdiClient, WM_NCACTIVATE, m_active ? TRUE : FALSE, 0);
    // Finished runs before the state becomes Running and the timer follows the window's
    // activation.
    Finished();
    m_lifecycle = Running;
    SetTimerRunning(m_active);
}

// Only the WS_VISIBLE style bit is cleared; the window is not shown or hidden through ShowWindow.
void TWinSkinForm::HideUntilStarted()
{
    TSkinManage* manager = SkinManager();
    if (manager && manager->HideWhileStarting() && !m_child && m_frameSkinned && m_borderKind != bkNone)
        SetStyleBits(WS_VISIBLE, false);
}

// The first start clears the manager's flag, so later starts return early here.
void TWinSkinForm::ShowOnceStarted()
{
    TSkinManage* manager = SkinManager();
    if (!manager || !manager->HideWhileStarting())
        return;
    manager->SetHideWhileStarting(false);
    SetStyleBits(WS_VISIBLE, true);
}

// Posting defers the work: WM_SKIN_CHILDCREATED later skins the bar from the queue, after checking
// with IsWindow that it still exists.
void TWinSkinForm::ScrollBarCreated(HWND bar)
{
    (void)PostMessageA(m_window, WM_SKIN_CHILDCREATED, reinterpret_cast<WPARAM>(bar), 0);
}

void TWinSkinForm::Finished()
{
    (void)SendMessageA(m_window, WM_SKIN_FINISHED, 0, SkinQueryKey);
    if (m_data && m_data->OnAfterSkinForm())
        m_data->OnAfterSkinForm()(m_data, m_window, m_className);
}

// For a maximised window only the frame is recomputed. Otherwise the outer size is the client plus
// the skin borders and menu bar. With a client of 400x300, borders 4/30/4/4 and a 20-pixel bar,
// the window becomes 408x354. With a form, the client comes from the form and the bar height is
// taken out first.
void TWinSkinForm::ApplyFrameSize(bool keepClientSize)
{
    if (m_windowState == wsMaximized) {
        (void)SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    RECT client{};
    (void)GetClientRect(m_window, &client);
    int clientWidth = client.right;
    int clientHeight = client.bottom;
    if (!keepClientSize && m_form) {
        clientWidth = m_form->ClientWidth();
        clientHeight = m_form->ClientHeight() - m_menuHeight;
    }
    int width = clientWidth + m_left + m_right;
    const int height = clientHeight + m_top + m_bottom + m_menuHeight;
    // A dialog is widened until its title fits between the title's margins, and its children move
    // right by half the extra width to stay centred. A width of 200 against 260 needed shifts them
    // by 30.
    if (m_dialog && !keepClientSize && m_data) {
        const HDC dc = GetWindowDC(m_window);
        const SelectionGuard font(dc, m_captionFont.Get());
        RECT measured{};
        const std::u16string text = ToWideText(WindowText());
        (void)DrawTextAuto(dc, text, measured, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
        (void)ReleaseDC(m_window, dc);
        const TDataSkinTitle& title = m_data->Elements().Title();
        const int needed = title.LeftWidth + measured.right + title.RightWidth;
        if (width < needed) {
            const int shift = (needed - width) / 2;
            for (HWND child = GetTopWindow(m_window); child; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r{};
                (void)GetWindowRect(child, &r);
                POINT origin{r.left, r.top};
                (void)ScreenToClient(m_window, &origin);
                (void)SetWindowPos(child, nullptr, origin.x + shift, origin.y, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER);
            }
            width = needed;
        }
    }
    (void)SetWindowPos(m_window, nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// While the window is minimised or maximised, its restored rectangle grows by the change in frame
// size, so restoring keeps the client size. Going from 8x27 to 10x40 adds 2 to right and 13 to
// bottom. m_wornFrame records the new frame in every case.
void TWinSkinForm::KeepRestoredClient(SIZE frame)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (m_windowState != wsNormal && GetWindowPlacement(m_window, &placement)) {
        placement.rcNormalPosition.right += frame.cx - m_wornFrame.cx;
        placement.rcNormalPosition.bottom += frame.cy - m_wornFrame.cy;
        (void)SetWindowPlacement(m_window, &placement);
    }
    m_wornFrame = frame;
}

// Used when a maximised window is unskinned. Half the standard frame's width lies outside each
// edge: a standard non-client width of 16 puts 8 pixels beyond the work area on every side.
// WM_GETMINMAXINFO lets the window adjust the values before they are applied.
void TWinSkinForm::FillWorkArea()
{
    RECT work{};
    (void)SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The standard frame lies just outside the work area.
    const int frame = m_standardNonClient.cx / 2;
    MINMAXINFO info{};
    info.ptMaxPosition = POINT{work.left - frame, work.top - frame};
    info.ptMaxSize = POINT{SizeOf(work).cx + 2 * frame, SizeOf(work).cy + 2 * frame};
    (void)SendMessageA(m_window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    (void)SetWindowPos(m_window, nullptr, info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x,
                       info.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// If the placement cannot be read, the previous state is kept.
void TWinSkinForm::ReadWindowState()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(m_window, &placement))
        return;
    switch (placement.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        m_windowState = wsMinimized;
        break;
    case SW_SHOWMAXIMIZED:
        m_windowState = wsMaximized;
        break;
    default:
        m_windowState = wsNormal;
        break;
    }
}

// The reference data is the skinner itself, stored by SetWindowSubclass in InitSkin.
LRESULT TWinSkinForm::SkinWndProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR skinner)
{
    return reinterpret_cast<TWinSkinForm*>(skinner)->WndProc(msg, wParam, lParam);
}

// Passes the message to the next procedure in the window's subclass chain.
LRESULT TWinSkinForm::CallOld(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(m_window, msg, wParam, lParam);
}

// The cases in the switch apply to every skinned window; messages that fall through reach frame
// handling only for a skinned frame. Before the start, WM_NCPAINT is swallowed, and so is
// WM_NCACTIVATE except for MDI documents, so the standard frame is not painted.
LRESULT TWinSkinForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCPAINT:
        if (!m_started)
            return 0;
        break;
    // Only bare windows (no form) with skin data get their client area refilled with the skin's
    // button face after the default erase.
    case WM_ERASEBKGND: {
        const LRESULT result = CallOld(msg, wParam, lParam);
        if (m_form || !m_data)
            return result;
        RECT client{};
        (void)GetClientRect(m_window, &client);
        (void)FillRect(reinterpret_cast<HDC>(wParam), &client, m_data->Elements().ButtonFaceBrush());
        return 1;
    }
    // Release removes the subclass and skinners before the message goes on. The Destroying state
    // tells Unskin, if it runs meanwhile, to leave the window alone.
    case WM_NCDESTROY: {
        m_lifecycle = Destroying;
        Release();
        m_lifecycle = Destroyed;
        return CallOld(msg, wParam, lParam);
    }
    case WM_NCACTIVATE:
        if (!m_started && m_mdiKind != mkChild)
            return 0;
        break;
    case WM_UAHDESTROYWINDOW:
        return 0;
    // The manager is told which kind of popup opens: 2 for this window's system menu, 1 for any
    // other.
    case WM_INITMENUPOPUP:
        if (TSkinManage* manager = SkinManager())
            manager->SetPopupKind(reinterpret_cast<HMENU>(wParam) == m_sysMenu ? 2 : 1);
        return CallOld(msg, wParam, lParam);
    // For bare windows, text is drawn transparently, and static controls get the skin's
    // button-face brush.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        const LRESULT result = CallOld(msg, wParam, lParam);
        if (m_form || !m_data)
            return result;
        (void)SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return msg == WM_CTLCOLORSTATIC ? reinterpret_cast<LRESULT>(m_data->Elements().ButtonFaceBrush()) : result;
    }
    case WM_CTLCOLORSELECTION:
        // A bare window's list boxes and edits show their selection in the skin's highlight, as a
        // form's controls do through their skinners.
        if (m_form || !m_data)
            return CallOld(msg, wParam, lParam);
        return AnswerSelectionColours(reinterpret_cast<HDC>(wParam), m_data->Elements().Colours());
    case WM_SKIN_START:
        StartSkin();
        return 0;
    case WM_SKIN_QUERYSKINNED:
        return 1;
    case WM_SKIN_CONTROLSKINNERCHANGED:
        ReplaceSkinner(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_SKIN_CHILDCREATED:
        if (const auto child = reinterpret_cast<HWND>(wParam); m_data && IsWindow(child))
            SkinForeignWindow(child);
        return 0;
    default:
        break;
    }
    if (!m_frameSkinned)
        return CallOld(msg, wParam, lParam);
    LRESULT result = 0;
    // Only top-level windows and MDI documents see TopLevelMessage; other child windows go
    // straight to frame handling.
    if ((!m_child || m_mdiKind == mkChild) && TopLevelMessage(msg, wParam, lParam, result))
        return result;
    // A maximised document wears the standard frame, hidden outside the MDI client.
    if (m_lifecycle != NotStarted && !IsMaximisedMdiChild() && FrameMessage(msg, wParam, lParam, result))
        return result;
    return CallOld(msg, wParam, lParam);
}

// Returns true when it has produced `result` and the message must go no further; false lets
// WndProc continue.
bool TWinSkinForm::TopLevelMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    // The default runs first. The region is updated only in Running or SkinChangedState, so
    // resizes made during Starting are skipped.
    case WM_SIZE:
        result = CallOld(msg, wParam, lParam);
        m_windowState = wParam == SIZE_MINIMIZED ? wsMinimized : wParam == SIZE_MAXIMIZED ? wsMaximized : wsNormal;
        if (m_windowState != wsMinimized && (m_lifecycle == Running || m_lifecycle == SkinChangedState))
            UpdateRegion();
        if (m_mdiKind == mkChild)
            MdiChildSized();
        return true;
    case WM_ACTIVATE:
        m_active = LOWORD(wParam) != WA_INACTIVE;
        return false;
    case WM_NCACTIVATE:
        // Heard before the start too: a document deactivated by the next one opened before either
        // has started keeps the state for its first frame.
        m_active = (wParam & 0xFF) != 0;
        return false;
    case WM_WINDOWPOSCHANGED:
        ReadWindowState();
        return false;
    case WM_WINDOWPOSCHANGING:
        // While an MDI document is iconic, any size change has its width replaced by
        // MinimisedDocumentWidth.
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            pos && m_mdiKind == mkChild && IsIconic(m_window) && !(pos->flags & SWP_NOSIZE))
            pos->cx = MinimisedDocumentWidth();
        return false;
    case WM_GETMINMAXINFO:
        // The caption bits come back while the window is minimised and go again otherwise;
        // SetCaptionStyle does this only in caption-removed mode.
        result = CallOld(msg, wParam, lParam);
        ReadWindowState();
        SetCaptionStyle(m_windowState == wsMinimized);
        return true;
    case WM_COMMAND: {
        const WORD command = LOWORD(wParam);
        // These system command codes, arriving as WM_COMMAND, are reposted as WM_SYSCOMMAND and so
        // run later from the queue.
        switch (command) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_CLOSE:
        case SC_RESTORE:
            (void)PostMessageA(m_window, WM_SYSCOMMAND, command, 0);
            result = 0;
            return true;
        default:
            return false;
        }
    }
    case WM_MENUSELECT:
        MenuSelected(wParam, lParam);
        return false;
    case WM_SKIN_OPENMENUBARBUTTON:
        OpenMenuButtonAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
        return true;
    case CM_MENUCHANGED:
        // The window's own handling paints no frame: the bar is the skinner's.
        if (m_data)
            m_data->SetFramePainting(false);
        result = CallOld(msg, wParam, lParam);
        if (m_data)
            m_data->SetFramePainting(true);
        MenuChanged();
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off. When KeyMenu does not take
        // SC_KEYMENU and lParam is a space (Alt+Space), the skin's system menu opens at the
        // client's top-left corner, once the skin has started.
        if ((wParam & 0xFFF0) == SC_KEYMENU && KeyMenu(lParam)) {
            result = 1;
            return true;
        }
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == ' ' && m_lifecycle != NotStarted) {
            POINT origin{0, 0};
            (void)ClientToScreen(m_window, &origin);
            ShowSystemMenu(origin);
            result = 0;
            return true;
        }
        // The expected state is recorded before the command runs, and false lets the default carry
        // the command out. Restoring an MDI document also clears the manager's maximised flag.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            m_windowState = wsMinimized;
            break;
        case SC_MAXIMIZE:
            m_windowState = wsMaximized;
            break;
        case SC_RESTORE:
            m_windowState = wsNormal;
            if (TSkinManage* manager = SkinManager(); manager && m_mdiKind == mkChild)
                manager->SetMDIMaximised(false);
            break;
        default:
            break;
        }
        return false;
    default:
        return false;
    }
}

// Handles the non-client messages of a skinned frame; returns true when `result` holds the answer.
bool TWinSkinForm::FrameMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_NCCALCSIZE:
        result = NcCalcSize(wParam, lParam);
        return true;
    case WM_NCHITTEST:
        result = NcHitTest(wParam, lParam);
        return true;
    case WM_NCPAINT:
        // WS_SYSMENU comes off on each non-client paint unless the caption is already removed.
        // When frame painting is off, nothing is painted, and the default does not run either.
        if (!m_captionRemoved)
            SetStyleBits(WS_SYSMENU, false);
        if (m_data && m_data->FramePainting()) {
            if (m_borderKind == bkNone)
                result = CallOld(msg, wParam, lParam);
            else
                PaintFrame();
        }
        return true;
    // An MDI frame passes activation on to its client. An MDI document also runs the default
    // before the skin repaints its frame.
    case WM_NCACTIVATE:
        m_active = wParam != 0;
        SetTimerRunning(m_active);
        // The timer that would have seen the mouse leave a hot button stops or restarts here.
        ForgetHotObject();
        if (m_mdiKind == mkFrame && m_mdiClient)
            (void)SendMessageA(m_mdiClient, WM_NCACTIVATE, wParam, lParam);
        if (m_mdiKind == mkChild)
            (void)CallOld(msg, wParam, lParam);
        PaintFrame();
        result = 1;
        return true;
    case WM_NCMOUSEMOVE:
        result = NcMouseMove(wParam, lParam);
        return true;
    case WM_NCLBUTTONDOWN:
        result = NcButtonDown(wParam, lParam);
        return true;
    case WM_NCLBUTTONUP:
        result = NcButtonUp(wParam, lParam);
        return true;
    case WM_NCLBUTTONDBLCLK:
        result = NcDoubleClick(wParam, lParam);
        return true;
    case WM_SKIN_PAINTFRAME:
        PaintFrame();
        result = 0;
        return true;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return MenuItemMessage(msg, lParam, result);
    case WM_NCRBUTTONDOWN:
        // Only a right click on the caption of a window that is not an MDI document opens the
        // skin's system menu.
        if (wParam != HTCAPTION || (m_exStyle & WS_EX_MDICHILD))
            return false;
        ShowSystemMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
        return true;
    default:
        return false;
    }
}

// Handles messages for the form's own window procedure, which Attach replaced.
void TWinSkinForm::ControlWndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETTEXT:
        // The caption is repainted at once; no queued message runs in between, so the window
        // and its skinner are still there when the frame is drawn.
        m_oldFormProc(message);
        if (IsMaximisedMdiChild())
            (void)PostMessageA(GetParent(m_window), WM_SKIN_REDRAWMDICLIENT, 0, 0);
        if (IsWindowVisible(m_window))
            PaintFrame();
        return;
    case WM_SKIN_REAPPLY:
        SkinChanged();
        return;
    case CM_DIALOGCHAR:
        m_oldFormProc(message);
        // A dialog character left unhandled with Alt alone held may open a menu bar item through
        // AccelMenu.
        if (message.Result == 0 && KeyDataToShiftState(message.LParam) == TShiftState{ssAlt} &&
            AccelMenu(static_cast<char>(message.WParam)))
            message.Result = 1;
        return;
    case WM_SKIN_FORMQUERY:
        // The key sent with the query is echoed back; any other value gets 1.
        message.Result = message.LParam == SkinQueryKey ? SkinQueryKey : 1;
        return;
    case WM_SKIN_PAINTFRAMEQUERY:
        // Only a query carrying the key paints; a non-zero WParam is the DC to paint the frame
        // into.
        if (message.LParam == SkinQueryKey) {
            if (message.WParam)
                PaintFrame(reinterpret_cast<HDC>(message.WParam));
            message.Result = SkinQueryKey;
            return;
        }
        break;
    default:
        break;
    }
    m_oldFormProc(message);
}

// Writes the style only when a bit actually changes.
void TWinSkinForm::SetStyleBits(LONG bits, bool on)
{
    const LONG style = GetWindowLongA(m_window, GWL_STYLE);
    const LONG wanted = on ? (style | bits) : (style & ~bits);
    if (wanted != style)
        (void)SetWindowLongA(m_window, GWL_STYLE, wanted);
}

// Only windows in caption-removed mode ever get WS_CAPTION changed.
void TWinSkinForm::SetCaptionStyle(bool on)
{
    if (m_captionRemoved)
        SetStyleBits(WS_CAPTION, on);
}

void TWinSkinForm::SetTimerRunning(bool running)
{
    if (!m_timer)
        return;
    m_timer->SetEnabled(running);
    // Stopping the timer sends CM_MOUSELEAVE to the hovered control, since no tick will notice the
    // mouse leave it afterwards.
    if (!running && m_hovered) {
        if (m_hovered->Handle())
            (void)SendMessageA(m_hovered->Handle(), CM_MOUSELEAVE, 0, 0);
        m_hovered = nullptr;
    }
}

void TWinSkinForm::OnTimer()
{
    // Nothing happens while a menu is being tracked. The hot object is forgotten before it
    // repaints, so it paints in its normal look.
    if (m_trackingMenu)
        return;
    if (m_hot) {
        POINT cursor{};
        (void)GetCursorPos(&cursor);
        const POINT frame = ScreenToFrame(cursor);
        if (!PtInRect(&m_hot->Rect, frame)) {
            TNCObject* leaving = m_hot;
            ForgetHotObject();
            leaving->Paint();
        }
    }
    // For bare windows, the hovered control is tested against its window rectangle in screen
    // coordinates.
    if (!m_form && m_hovered && m_hovered->Handle()) {
        POINT cursor{};
        RECT bounds{};
        (void)GetCursorPos(&cursor);
        (void)GetWindowRect(m_hovered->Handle(), &bounds);
        if (!PtInRect(&bounds, cursor)) {
            (void)SendMessageA(m_hovered->Handle(), CM_MOUSELEAVE, 0, 0);
            m_hovered = nullptr;
        }
    }
}

// SkinChangedState lets WM_SIZE update the region during the resizes below. Borders are recomputed
// only when no frame buttons exist yet.
void TWinSkinForm::SkinChanged()
{
    if (!m_data)
        return;
    const TColor face = m_data->Elements().Colours().ButtonFace;
    if (m_form)
        m_form->SetColor(face);
    for (const auto& skinner : m_skinners)
        if (!skinner->IsDead())
            skinner->SkinChanged();
    m_lifecycle = SkinChangedState;
    if (m_frameSkinned)
        SetPopupMenusOwnerDraw(true);
    if (m_frameSkinned && m_buttons.empty())
        CalcBorders();
    if (m_frameSkinned && !m_child && m_borderKind != bkNone) {
        // The restored rectangle is adjusted first for the new frame. The window is resized only
        // when it is not minimised, then m_regionSize is cleared before the region is updated.
        KeepRestoredClient(SkinFrameSize());
        if (m_windowState != wsMinimized)
            ApplyFrameSize(true);
        m_regionSize = SIZE{};
        UpdateRegion();
    }
    (void)RedrawWindow(m_window, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Finished();
    m_lifecycle = Running;
}

// The MDI client is released and the form's procedure restored before the subclass is removed; the
// subclass is removed only once.
void TWinSkinForm::RestoreProcedures()
{
    ReleaseMdiClient();
    if (m_form && m_oldFormProc) {
        m_form->SetWindowProc(m_oldFormProc);
        m_oldFormProc = nullptr;
    }
    if (!m_subclassed)
        return;
    (void)RemoveWindowSubclass(m_window, &TWinSkinForm::SkinWndProc, 0);
    m_subclassed = false;
}

// Dead skinners are dropped without being detached.
void TWinSkinForm::FreeSkinners()
{
    m_hovered = nullptr;
    for (const auto& skinner : m_skinners)
        if (!skinner->IsDead())
            skinner->Detach();
    m_skinners.clear();
}

void TWinSkinForm::PurgeSkinners()
{
    if (m_hovered && m_hovered->IsDead())
        m_hovered = nullptr;
    std::erase_if(m_skinners, [](const auto& skinner) { return skinner->IsDead(); });
}

// Runs on WM_NCDESTROY. m_form is cleared so later calls no longer touch the form.
void TWinSkinForm::Release()
{
    SetTimerRunning(false);
    m_systemMenu.reset();
    FreeSkinners();
    RestoreProcedures();
    m_hot = nullptr;
    m_buttons.clear();
    m_form = nullptr;
}

// While the window is being destroyed, the colour, styles, size and region are left as they are.
// Otherwise the original SYSMENU and CAPTION bits return.
void TWinSkinForm::Unskin()
{
    m_systemMenu.reset();
    SetTimerRunning(false);
    if (!m_subclassed)
        return;
    const bool destroying = m_lifecycle == Destroying;
    RestoreProcedures();
    FreeSkinners();
    SetPopupMenusOwnerDraw(false);
    if (m_data && m_data->SkinControls().Contains(xcMenuItem))
        SetMainMenusOwnerDraw(false);
    if (m_form && m_colorSaved && !destroying)
        m_form->SetColor(m_savedColor);
    m_hot = nullptr;
    m_buttons.clear();
    if (!m_frameSkinned || destroying)
        return;
    SetStyleBits(m_style & (WS_SYSMENU | WS_CAPTION), true);
    // The window's own bar comes back and takes the height the skinned one had.
    DropMenuBar();
    // In the normal state, the outer size changes by the difference between the standard and skin
    // frames, keeping the client size. A width of 408 with a standard cx of 16 and skin sides of 8
    // becomes 416. A minimised or maximised window gets its restored rectangle adjusted instead,
    // and a maximised one fills the work area.
    if (!m_child && m_lifecycle != NotStarted && m_windowState == wsNormal) {
        RECT window{};
        (void)GetWindowRect(m_window, &window);
        const SIZE size = SizeOf(window);
        (void)SetWindowPos(m_window, nullptr, 0, 0, size.cx + m_standardNonClient.cx - m_left - m_right,
                           size.cy + m_standardNonClient.cy - m_top - m_bottom,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if (!m_child && m_lifecycle != NotStarted) {
        KeepRestoredClient(m_standardNonClient);
        if (m_windowState == wsMaximized)
            FillWorkArea();
    }
    // The window owns its region and deletes it when it is replaced.
    (void)SetWindowRgn(m_window, nullptr, TRUE);
    m_lifecycle = NotStarted;
}

// Posted with no window, so ReplaceSkinner only purges dead skinners when the message arrives.
void TWinSkinForm::SkinnerLost() { (void)PostMessageA(m_window, WM_SKIN_CONTROLSKINNERCHANGED, 0, 0); }

// Only scroll bar skinners are recreated: as TSkinListView when the old one was a list view,
// otherwise as TSkinScrollbar. Any other skinner is only detached and removed. The new skinner's
// reference is taken before ownership moves into the list, and it is attached after being added.
void TWinSkinForm::ReplaceSkinner(HWND window)
{
    PurgeSkinners();
    TSkinControl* old = window ? FindSkinner(window) : nullptr;
    if (!old)
        return;
    TControl* control = old->Control();
    const bool scrolling = dynamic_cast<TSkinScrollbar*>(old) != nullptr;
    const char* kind = dynamic_cast<TSkinListView*>(old) ? "TSkinListView" : "TSkinScrollbar";
    if (m_hovered == old)
        m_hovered = nullptr;
    old->Detach();
    std::erase_if(m_skinners, [old](const auto& skinner) { return skinner.get() == old; });
    if (!scrolling || !control)
        return;
    if (auto skinner = CreateSkinner(kind)) {
        TSkinControl& attached = *skinner;
        (void)AddSkinner(std::move(skinner));
        attached.AttachControl(*this, *control, 0);
    }
}

// Adding a pointer already in the list returns false.
bool TWinSkinForm::AddSkinner(std::unique_ptr<TSkinControl> skinner)
{
    for (const auto& listed : m_skinners)
        if (listed.get() == skinner.get())
            return false;
    m_skinners.push_back(std::move(skinner));
    return true;
}

// Returns the first live skinner with that window handle, or null.
TSkinControl* TWinSkinForm::FindSkinner(HWND window) const
{
    for (const auto& skinner : m_skinners)
        if (!skinner->IsDead() && skinner->Handle() == window)
            return skinner.get();
    return nullptr;
}

// A windowed control counts as skinned when it answers WM_SKIN_QUERYSKINNED with 1, as every
// window this skinner subclasses does. Otherwise a live skinner in the list must hold the control.
bool TWinSkinForm::IsControlSkinned(TControl& control) const
{
    if (auto* windowed = dynamic_cast<TWinControl*>(&control);
        windowed && windowed->HandleAllocated() && SendMessageA(windowed->Handle(), WM_SKIN_QUERYSKINNED, 0, 0) == 1)
        return true;
    for (const auto& skinner : m_skinners)
        if (!skinner->IsDead() && skinner->Control() == &control)
            return true;
    return false;
}
