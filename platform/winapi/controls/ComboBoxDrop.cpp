/*
 * Drops and closes the combo's list and turns keys, clicks, focus moves and the list's reports
 * into CBN_ notifications. DropDown shows the list topmost, remembers the selection and gives the
 * list the mouse capture; CloseUp undoes this and, on a cancel, restores the remembered selection.
 * Notify returns false once the parent has destroyed the combo, so each step after a notification
 * that checks it stops there. An editable combo's keys and focus come through EditMessage; a
 * drop-down list's come to the combo itself.
 */
#include "platform/winapi/controls/ComboBoxWindow.h"

#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/controls/ListBox.h"

#include <algorithm>

namespace winapi_controls::detail {

namespace {

constexpr UINT EDIT_SETSEL = 0x00B1;

} // namespace

// ---- Dropping -------------------------------------------------------------------------------

void ComboBoxWindow::DropDown()
{
    // A simple combo's list is a child that always shows, and without a list there is nothing to
    // drop.
    if (m_dropped || Kind() == CBS_SIMPLE || !m_list)
        return;
    // The parent may destroy the combo while it hears CBN_DROPDOWN; nothing may be touched after
    // that.
    if (!Notify(CBN_DROPDOWN))
        return;
    // Kept so that a cancelled close can put it back; -1 when nothing is selected.
    m_selectionAtDrop = Selected();
    const RECT drop = DropRect();
    m_dropped = true;
    (void)SetWindowPos(m_list, HWND_TOPMOST, drop.left, drop.top, drop.right - drop.left, drop.bottom - drop.top,
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Matches the list's highlight to the field's selection; with none (-1) the list is left as it
    // stands.
    if (m_selectionAtDrop >= 0)
        (void)List(LB_SETCURSEL, static_cast<WPARAM>(m_selectionAtDrop));
    // The list takes the mouse, not the focus: clicks outside it come to it and close it.
    (void)SetCapture(m_list);
    (void)InvalidateRect(Window(), nullptr, FALSE);
}

// Win32's order: the end of the selection, the list hidden, then the close-up. A cancelled drop
// takes back what hovering the list selected.
bool ComboBoxWindow::CloseUp(Close how)
{
    // Closing a combo that is not dropped does nothing and reports the combo still alive.
    if (!m_dropped)
        return true;
    // Cleared before any notification, so a CloseUp or DropDown reached from a parent's handler
    // sees the list as already closed.
    m_dropped = false;
    if (how == Close::Cancel && Selected() != m_selectionAtDrop)
        (void)SetSelection(m_selectionAtDrop);
    // Quiet closes also send CBN_SELENDCANCEL, but unlike Cancel they keep what the list selected.
    if (!Notify(how == Close::Accept ? CBN_SELENDOK : CBN_SELENDCANCEL))
        return false;
    (void)ShowWindow(m_list, SW_HIDE);
    // The capture is given back only if the list still holds it, so a capture taken by someone
    // else meanwhile is left alone.
    if (GetCapture() == m_list)
        (void)ReleaseCapture();
    if (!Notify(CBN_CLOSEUP))
        return false;
    (void)InvalidateRect(Window(), nullptr, FALSE);
    return true;
}

// What the list reports: an item picked with the mouse (or typed), a click outside, a double click.
void ComboBoxWindow::ListCommand(WORD code)
{
    switch (code) {
    case LBN_SELCHANGE:
        ShowSelectionText();
        // While typing into a dropped combo the match becomes the selection to keep, and the list
        // stays open.
        if (m_typing && m_dropped) {
            m_selectionAtDrop = Selected();
        } else if (m_dropped) {
            if (!CloseUp(Close::Accept))
                return;
        } else if (m_edit && GetFocus() != m_edit) {
            (void)SetFocus(m_edit);
        }
        (void)Notify(CBN_SELCHANGE);
        break;
    // A click outside the dropped list.
    case LBN_SELCANCEL:
        (void)CloseUp(Close::Cancel);
        break;
    case LBN_DBLCLK:
        (void)Notify(CBN_DBLCLK);
        break;
    default:
        break;
    }
}

void ComboBoxWindow::MoveSelection(UINT key)
{
    const int count = static_cast<int>(List(LB_GETCOUNT));
    if (count <= 0)
        return;
    const int current = Selected();
    // A page is one less than the visible rows, at least 1: 100 items with m_minVisible 30 give
    // 29; a single item gives max(1, 0) = 1.
    const int page = std::max(1, std::min(count, m_minVisible) - 1);
    int next = current;
    switch (key) {
    case VK_UP:
        // With nothing selected (-1) both Up and Down land on item 0.
        next = current < 0 ? 0 : current - 1;
        break;
    case VK_DOWN:
        next = current + 1;
        break;
    case VK_PRIOR:
        next = current - page;
        break;
    case VK_NEXT:
        next = current + page;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = count - 1;
        break;
    default:
        return;
    }
    // Page Up from item 5 with a page of 29 gives -24, clamped to 0; Down on the last item stays
    // put and so sends nothing.
    next = std::clamp(next, 0, count - 1);
    if (next == current)
        return;
    (void)SetSelection(next);
    // A key move while dropped becomes the selection a later cancel returns to.
    if (m_dropped)
        m_selectionAtDrop = next;
    (void)Notify(CBN_SELCHANGE);
}

// ---- Keys, mouse and focus ----------------------------------------------------------------------

bool ComboBoxWindow::KeyDown(UINT key, bool alt)
{
    // F4 toggles unless the extended UI is on; Alt with Up or Down always toggles.
    const bool toggle = (key == VK_F4 && !alt && !m_extendedUI) || (alt && (key == VK_UP || key == VK_DOWN));
    if (toggle && Kind() != CBS_SIMPLE) {
        ToggleDrop();
        return true;
    }
    if (m_extendedUI && key == VK_DOWN && !m_dropped && Kind() != CBS_SIMPLE) {
        DropDown();
        return true;
    }
    if (m_dropped && (key == VK_ESCAPE || key == VK_RETURN)) {
        (void)CloseUp(key == VK_RETURN ? Close::Accept : Close::Cancel);
        return true;
    }
    // Home and End move the list only for a drop-down list; with an edit they stay the edit's
    // caret keys.
    const bool listKey = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                         (!m_edit && (key == VK_HOME || key == VK_END));
    if (!listKey || alt)
        return false;
    MoveSelection(key);
    return true;
}

void ComboBoxWindow::ButtonDown(POINT point)
{
    // The focus moves before the drop, so the parent hears CBN_SETFOCUS before CBN_DROPDOWN.
    const HWND focusTarget = m_edit ? m_edit : Window();
    if (GetFocus() != focusTarget)
        (void)SetFocus(focusTarget);
    if (Kind() == CBS_SIMPLE)
        return;
    const RECT button = ButtonRect();
    // A drop-down list drops from a click anywhere on it; an editable combo only from its button.
    if (!m_edit || PtInRect(&button, point))
        ToggleDrop();
}

void ComboBoxWindow::GotFocus()
{
    // The focus passes to the edit, whose WM_SETFOCUS in EditMessage sends CBN_SETFOCUS.
    if (m_edit) {
        (void)SetFocus(m_edit);
        return;
    }
    if (m_focused)
        return;
    m_focused = true;
    if (Notify(CBN_SETFOCUS))
        (void)InvalidateRect(Window(), nullptr, FALSE);
}

void ComboBoxWindow::LostFocus(HWND next)
{
    // The focus going nowhere (the window deactivated) closes the list as any other move does; a
    // drop-down list has no edit that nothing could stand for.
    const bool staysInside = next && (next == m_edit || next == Window() || next == m_list);
    // Focus moving among the combo, its edit and its list is not a loss.
    if (staysInside || !m_focused)
        return;
    if (!CloseUp(Close::Quiet))
        return;
    m_focused = false;
    if (Notify(CBN_KILLFOCUS))
        (void)InvalidateRect(Window(), nullptr, FALSE);
}

bool ComboBoxWindow::EditMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        (void)SendMessageA(m_edit, EDIT_SETSEL, 0, -1);
        if (!m_focused) {
            m_focused = true;
            (void)Notify(CBN_SETFOCUS);
        }
        return false;
    case WM_KILLFOCUS:
        LostFocus(reinterpret_cast<HWND>(wParam));
        return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 29 of a key message's lParam is the context code, set while Alt is held.
        return KeyDown(static_cast<UINT>(wParam), (lParam & (1 << 29)) != 0);
    case WM_CHAR:
        // Enter and Escape closed the list; their characters are not the edit's.
        return m_dropped && (wParam == '\r' || wParam == 0x1B);
    default:
        return false;
    }
}

} // namespace winapi_controls::detail
