/*
 * Default message handling for MDI frames and their documents, plus the translation of document
 * keys into system commands. Each entry point finds the MdiClient of the client window and holds a
 * ControlHold on it for the call. It then answers the messages it knows and passes the rest to
 * DefWindowProcA. When no MdiClient is found, every message goes straight to DefWindowProcA.
 * TranslateMDISysAccel sends its commands to the active document, and DefMDIChildProcA turns them
 * into WM_MDINEXT or hands them to DefWindowProcA.
 */
#include "platform/winapi/user/MdiClient.h"

// What an MDI frame and an MDI child pass on to the window system by default. The frame's answers
// keep the client filling it and route the window menu's commands and the maximised child's
// caption-button commands; a child's answers keep the client's idea of the active and maximised
// document right.

namespace detail = winapi_user::detail;

namespace {

// Commands are tried in order: "More Windows...", then a listed document's command, then system
// commands for the maximised child; anything else is answered with 0 without default handling.
LRESULT FrameCommand(detail::MdiClient& mdi, HWND client, WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (mdi.IsMoreWindowsCommand(id)) {
        mdi.ChooseChild();
        return 0;
    }
    // Activation goes through the client as WM_MDIACTIVATE rather than straight to the child, and
    // only afterwards is a minimised document restored.
    if (const HWND child = mdi.ChildOfCommand(id)) {
        (void)SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        if (IsIconic(child))
            (void)ShowWindow(child, SW_RESTORE);
        return 0;
    }
    // The system menu and the buttons of a maximised child on the frame's menu bar.
    if (id >= 0xF000)
        if (const HWND maximised = mdi.Maximised())
            return SendMessageA(maximised, WM_SYSCOMMAND, id, lParam);
    return 0;
}

LRESULT ChildSystemCommand(HWND hWnd, HWND client, WPARAM wParam, LPARAM lParam)
{
    // The low four bits of a system command are masked off, so for example SC_NEXTWINDOW | 2 still
    // counts as SC_NEXTWINDOW.
    switch (wParam & 0xFFF0) {
    case SC_NEXTWINDOW:
        // In WM_MDINEXT an lParam of 0 means the next document and 1 the previous one.
        return SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), 0);
    case SC_PREVWINDOW:
        return SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hWnd), 1);
    default:
        return DefWindowProcA(hWnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

// GetKeyState sets the high bit, and so returns a negative SHORT, while the key is held.
bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

// The system command a document key stands for, or 0.
WPARAM DocumentCommand(const MSG& msg)
{
    // Only a key press with Ctrl held and Alt up counts, so Ctrl+Alt+F4 yields 0.
    if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || !KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU))
        return 0;
    switch (msg.wParam) {
    case VK_F4:
        // Ctrl+Shift+F4 yields 0, so only a plain Ctrl+F4 closes a document.
        return KeyIsDown(VK_SHIFT) ? 0 : SC_CLOSE;
    case VK_F6:
    case VK_TAB:
        // Shift reverses the direction: Ctrl+Shift+Tab or Ctrl+Shift+F6 goes to the previous
        // document.
        return KeyIsDown(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW;
    default:
        return 0;
    }
}

// Only the maximised position and size are set; the other limits stay as received. For example, a
// rect of {-4,-4,804,604} gives ptMaxPosition (-4,-4) and ptMaxSize (808,608).
void MaximisedInfo(const detail::MdiClient& mdi, HWND child, MINMAXINFO& info)
{
    const RECT rect = mdi.MaximisedRect(child);
    info.ptMaxPosition = POINT{rect.left, rect.top};
    info.ptMaxSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

LRESULT DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    detail::MdiClient* mdi = hWndMDIClient ? detail::MdiClientOf(hWndMDIClient) : nullptr;
    if (mdi) {
        const ControlHold hold(*mdi);
        switch (uMsg) {
        case WM_COMMAND:
            return FrameCommand(*mdi, hWndMDIClient, wParam, lParam);
        // The client gets the same activation state, and the break lets the frame draw its own
        // caption too.
        case WM_NCACTIVATE:
            (void)SendMessageA(hWndMDIClient, WM_NCACTIVATE, wParam, lParam);
            break;
        case WM_SETFOCUS:
            (void)SetFocus(hWndMDIClient);
            return 0;
        case WM_SIZE:
            (void)MoveWindow(hWndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETTEXT:
            // FrameRetitled returns true only while a title is stored for a maximised document's
            // caption. It then stores the new text and rebuilds the caption itself, so the default
            // must not set it again.
            if (mdi->FrameRetitled(reinterpret_cast<const char*>(lParam)))
                return TRUE;
            break;
        case WM_SYSCOMMAND:
            // Alt and a hyphen open the active document's system menu, as Alt and a blank open the
            // frame's.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == '-')
                if (const HWND active = mdi->Active())
                    return SendMessageA(active, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A document's parent is the MDI client; a parent without an MdiClient gets plain default
    // handling.
    const HWND client = GetParent(hWnd);
    detail::MdiClient* mdi = detail::MdiClientOf(client);
    if (!mdi)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    const ControlHold hold(*mdi);
    switch (uMsg) {
    case WM_CREATE:
        mdi->Adopt(hWnd);
        return 0;
    case WM_DESTROY:
        mdi->Forget(hWnd);
        return 0;
    // Closing goes through the client as WM_MDIDESTROY, and no default handling follows.
    case WM_CLOSE:
        (void)SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hWnd), 0);
        return 0;
    case WM_SETFOCUS:
    case WM_CHILDACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // The break lets these messages reach DefWindowProcA after activation.
        mdi->Activate(hWnd);
        break;
    case WM_SETTEXT: {
        // The default sets the text first, so whatever ChildRetitled then reads already has the
        // new title.
        const LRESULT result = DefWindowProcA(hWnd, uMsg, wParam, lParam);
        mdi->ChildRetitled();
        return result;
    }
    case WM_GETMINMAXINFO:
        // lParam is taken to point at the MINMAXINFO being filled.
        MaximisedInfo(*mdi, hWnd, *reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SIZE:
        mdi->ChildSized(hWnd, wParam);
        return 0;
    case WM_WINDOWPOSCHANGED:
        mdi->ChildMoved();
        break;
    case WM_SYSCOMMAND:
        return ChildSystemCommand(hWnd, client, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg)
{
    detail::MdiClient* mdi = hWndClient && lpMsg ? detail::MdiClientOf(hWndClient) : nullptr;
    // A missing message, an unknown client or a disabled client leaves the key for the program.
    if (!mdi || !IsWindowEnabled(hWndClient))
        return FALSE;
    const WPARAM command = DocumentCommand(*lpMsg);
    const HWND active = mdi->Active();
    if (!command || !active || !IsWindowEnabled(active))
        return FALSE;
    (void)SendMessageA(active, WM_SYSCOMMAND, command, static_cast<LPARAM>(lpMsg->wParam));
    return TRUE;
}
