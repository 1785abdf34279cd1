/*
 * Implements the ComboBox window class on top of a list window and, for styles with an edit field,
 * an Edit child. ComboBoxWindow::Handle translates most CB_ messages into the matching LB_ message
 * sent to m_list, or into edit messages, and handles painting, focus, keys and the mouse itself.
 * WM_CREATE builds the parts through CreateParts: a simple combo keeps its list as a visible child
 * below the field, while other kinds make it a never-activated pop-up placed by DropRect.
 * ComboEditProc subclasses the edit so the combo sees its messages first. Selection, text and
 * height changes end in ShowSelectionText or Layout, which keeps the field and parts in step.
 */
#include "platform/winapi/controls/ComboBoxWindow.h"

#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/controls/ListBoxWindow.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/kernel/WinError.h"
#include "platform/winapi/user/ControlInstance.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace detail = winapi_controls::detail;

namespace winapi_controls::detail {

namespace {

// The edit control's messages and notifications the combo uses.
constexpr UINT EDIT_GETSEL = 0x00B0;
constexpr UINT EDIT_SETSEL = 0x00B1;
constexpr UINT EDIT_LIMITTEXT = 0x00C5;
constexpr WORD EDIT_CHANGE = 0x0300;
constexpr WORD EDIT_UPDATE = 0x0400;
constexpr DWORD EDIT_UPPERCASE = 0x0008;
constexpr DWORD EDIT_LOWERCASE = 0x0010;
constexpr DWORD EDIT_AUTOHSCROLL = 0x0080;

// The combo subclasses its edit so that the keys and focus changes of the edit act on the combo.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // The edit's parent is the combo; with no instance attached, the edit behaves as a plain edit.
    auto* state = static_cast<ComboBoxWindow*>(InstanceOf(GetParent(edit)));
    if (!state)
        return DefSubclassProc(edit, message, wParam, lParam);
    // The combo's parent may destroy the combo while the edit's message is under way.
    const ControlHold hold(*state);
    // Focus messages reach the edit first, so it has really gained or lost the focus before the
    // combo reacts; the combo's answer is not used.
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        if (state->Stands())
            (void)state->EditMessage(message, wParam, lParam);
        return result;
    }
    // Otherwise the combo sees the message first; if it handled it, or the combo no longer stands,
    // the edit never gets it.
    if (state->EditMessage(message, wParam, lParam) || !state->Stands())
        return 0;
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

// m_style keeps the style as passed at creation; the CBS_ bit tests below read it rather than the
// window's current style.
ComboBoxWindow::ComboBoxWindow(HWND hwnd, const CREATESTRUCTA& create)
    : ControlInstance(hwnd), m_style(static_cast<DWORD>(create.style))
{
    // Scroll-bar styles are meant for the drop-down list, which always has its bar; on the
    // combo's own window they would frame it with a window scroll bar.
    (void)SetWindowLongPtrA(hwnd, GWL_STYLE, create.style & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
}

// Every list-backed message goes through here; before the list exists, or after WM_DESTROY clears
// it, the answer is CB_ERR.
LRESULT ComboBoxWindow::List(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_list ? SendMessageA(m_list, message, wParam, lParam) : CB_ERR;
}

int ComboBoxWindow::Selected() const { return static_cast<int>(List(LB_GETCURSEL)); }

bool ComboBoxWindow::Notify(WORD code) const { return CommandParent(code).stands; }

LRESULT ComboBoxWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Returning -1 from WM_CREATE makes window creation fail when a part could not be made.
        return CreateParts() ? 0 : -1;
    case WM_DESTROY:
        // A simple combo's list is its child window and goes with it, so only the pop-up list is
        // destroyed explicitly.
        if (m_list && Kind() != CBS_SIMPLE)
            (void)DestroyWindow(m_list);
        // Cleared so later List calls answer CB_ERR instead of sending to a destroyed window.
        m_list = nullptr;
        break;
    case CB_ADDSTRING:
        return List(LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return List(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        // The index goes through INT_PTR so that -1 and other negative values stay negative.
        return DeleteItem(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case CB_RESETCONTENT:
        (void)List(LB_RESETCONTENT);
        // Emptying the list also clears the shown text.
        ShowSelectionText();
        return CB_OKAY;
    case CB_GETCOUNT:
        return List(LB_GETCOUNT);
    case CB_GETCURSEL:
        return Selected();
    case CB_SETCURSEL:
        return SetSelection(static_cast<int>(static_cast<INT_PTR>(wParam)));
    case CB_GETLBTEXT:
        return List(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return List(LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING:
        return List(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return List(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        const LRESULT found = List(LB_FINDSTRING, wParam, lParam);
        // A prefix search starting after wParam, then a selection of the match; with no match the
        // selection is left as it was.
        return found == CB_ERR ? CB_ERR : SetSelection(static_cast<int>(found));
    }
    case CB_GETITEMDATA:
        return List(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
        return List(LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
        return List(LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
        return List(LB_SETTOPINDEX, wParam);
    case CB_GETITEMHEIGHT:
        // Index -1 asks for the selection field's height, which the combo keeps itself.
        return static_cast<int>(static_cast<INT_PTR>(wParam)) == -1 ? m_fieldHeight : List(LB_GETITEMHEIGHT, wParam);
    case CB_SETITEMHEIGHT:
        return SetItemHeight(static_cast<int>(static_cast<INT_PTR>(wParam)), lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown();
        else
            (void)CloseUp(Close::Quiet);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (!lParam)
            return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DropRect();
        return TRUE;
    case CB_SETDROPPEDWIDTH:
        m_droppedWidth = static_cast<int>(static_cast<INT_PTR>(wParam));
        // Setting falls through to report the width in effect, never narrower than the combo:
        // setting 200 on a combo 300 pixels wide returns 300.
        [[fallthrough]];
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        return std::max<LRESULT>(m_droppedWidth, window.right - window.left);
    }
    case CB_SETMINVISIBLE:
        // A minimum below one item is refused and the old value kept.
        if (static_cast<int>(wParam) < 1)
            return FALSE;
        m_minVisible = static_cast<int>(wParam);
        return TRUE;
    case CB_GETMINVISIBLE:
        return m_minVisible;
    case CB_SETEXTENDEDUI:
        m_extendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return m_extendedUI ? TRUE : FALSE;
    case CB_LIMITTEXT:
        if (!m_edit)
            return CB_ERR;
        (void)SendMessageA(m_edit, EDIT_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return m_edit ? SendMessageA(m_edit, EDIT_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!m_edit)
            return CB_ERR;
        (void)SendMessageA(m_edit, EDIT_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                           static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
        return TRUE;
    case CB_GETCOMBOBOXINFO:
        if (!lParam)
            return FALSE;
        FillInfo(*reinterpret_cast<COMBOBOXINFO*>(lParam));
        return TRUE;
    case WM_SETTEXT:
        return SetText(reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
        return GetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        // Without an edit, the length is the selected item's, or 0 when nothing is selected.
        return m_edit           ? GetWindowTextLengthA(m_edit)
               : Selected() < 0 ? 0
                                : List(LB_GETTEXTLEN, static_cast<WPARAM>(Selected()));
    case WM_SETFONT:
        // Only the low word of lParam carries the redraw flag.
        SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_WINDOWPOSCHANGING:
        // A combo with a drop-down list is always exactly FrameHeight() tall; any resize is cut to
        // that height.
        if (Kind() != CBS_SIMPLE && !(reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_NOSIZE))
            reinterpret_cast<WINDOWPOS*>(lParam)->cy = FrameHeight();
        break;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_COMMAND:
        // Notifications from the list and the edit arrive with the child in lParam; any other
        // sender is ignored.
        if (reinterpret_cast<HWND>(lParam) == m_list)
            ListCommand(HIWORD(wParam));
        else if (reinterpret_cast<HWND>(lParam) == m_edit)
            EditCommand(HIWORD(wParam));
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Colour requests from the parts are passed on to the combo's parent, so the parent's
        // answer colours them.
        return SendToParent(message, wParam, lParam).answer;
    case WM_GETDLGCODE:
        // The arrow keys and characters; while the list is down, Enter and Escape too.
        return 0x0001 | 0x0080 | (m_dropped ? 0x0004 : 0);
    case WM_SETFOCUS:
        GotFocus();
        return 0;
    case WM_KILLFOCUS:
        LostFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set when Alt is down; a key KeyDown does not take falls through to
        // DefWindowProcA.
        if (KeyDown(static_cast<UINT>(wParam), (lParam & (1 << 29)) != 0))
            return 0;
        break;
    case WM_CHAR:
        // Without an edit, typed characters go to the list for its search; m_typing is set only
        // while the list handles the character.
        if (!m_edit && m_list) {
            m_typing = true;
            (void)SendMessageA(m_list, WM_CHAR, wParam, lParam);
            m_typing = false;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEWHEEL:
        // Each wheel message moves the selection by one item as an arrow key would, whatever the
        // size of the delta.
        MoveSelection(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN);
        return 0;
    case WM_ENABLE:
        // The edit follows the combo's enabled state.
        if (m_edit)
            (void)EnableWindow(m_edit, static_cast<BOOL>(wParam));
        (void)InvalidateRect(Window(), nullptr, TRUE);
        return 0;
    case WM_THEMECHANGED:
        (void)InvalidateRect(Window(), nullptr, TRUE);
        return 0;
    case WM_MOUSEMOVE:
        // Only a change of hover state redraws the button.
        if (m_hot.Enter(Window()))
            RedrawHotButton();
        return 0;
    case WM_MOUSELEAVE:
        if (m_hot.Leave())
            RedrawHotButton();
        return 0;
    case WM_ERASEBKGND:
        // Background erasing is skipped; answering 1 reports it as done.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        // WM_PRINTCLIENT, and WM_PAINT with a DC in wParam, draw into that DC without BeginPaint.
        if (message == WM_PRINTCLIENT || wParam) {
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT ps;
        Paint(BeginPaint(Window(), &ps));
        (void)EndPaint(Window(), &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(Window(), message, wParam, lParam);
}

// ---- Parts and layout -----------------------------------------------------------------------

bool ComboBoxWindow::CreateParts()
{
    // A simple combo's list sits in a sunken edge, as its edit does; a dropped list has a plain
    // border.
    const DWORD listStyle = LBS_COMBOBOX | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                            (m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) |
                            ((m_style & CBS_SORT) ? LBS_SORT : 0) | ((m_style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                            ((m_style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
    // The ComboLBox class must exist before either CreateWindowExA below.
    RegisterComboListClass();
    // A simple combo's parts stay in view: its own painting (the erasing included) goes round
    // them, as their frames would not be painted again.
    if (Kind() == CBS_SIMPLE)
        (void)SetWindowLongPtrA(Window(), GWL_STYLE, GetWindowLongPtrA(Window(), GWL_STYLE) | WS_CLIPCHILDREN);
    // Both list kinds get the combo as creation data; the simple one is a child with
    // COMBO_LIST_ID, the other a pop-up owned by the combo.
    if (Kind() == CBS_SIMPLE)
        m_list = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", "", listStyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                 Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(COMBO_LIST_ID)), nullptr,
                                 Window());
    else
        // Never activated: a window manager would otherwise give the framed pop-up the keyboard
        // as it maps it, and the combo would lose the focus to its own list.
        m_list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "ComboLBox", "",
                                 listStyle | WS_BORDER | WS_POPUP, 0, 0, 0, 0, Window(), nullptr, nullptr, Window());
    // A missing list fails creation through WM_CREATE's -1.
    if (!m_list)
        return false;
    // A pop-up's id is no menu handle; give the list its Win32 id afterwards.
    (void)SetWindowLongPtrA(m_list, GWLP_ID, COMBO_LIST_ID);
    if (HasEdit()) {
        const DWORD editStyle = WS_CHILD | WS_VISIBLE | ((m_style & CBS_AUTOHSCROLL) ? EDIT_AUTOHSCROLL : 0) |
                                ((m_style & CBS_UPPERCASE) ? EDIT_UPPERCASE : 0) |
                                ((m_style & CBS_LOWERCASE) ? EDIT_LOWERCASE : 0);
        // The edit's style bits are taken from the combo's CBS_ case and scroll styles.
        m_edit = CreateWindowExA(0, "Edit", "", editStyle, 0, 0, 0, 0, Window(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(COMBO_EDIT_ID)), nullptr, nullptr);
        if (!m_edit)
            return false;
        (void)SetWindowSubclass(m_edit, &ComboEditProc, 0, 0);
        // A combo made disabled gets no WM_ENABLE: its edit starts in the same state.
        if (!IsWindowEnabled(Window()))
            (void)EnableWindow(m_edit, FALSE);
    }
    // With no font, the system font is measured, which sets m_fieldHeight and gives the parts a
    // font before the first layout.
    SetFont(nullptr, false);
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    (void)SetWindowPos(Window(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    return true;
}

void ComboBoxWindow::SetFont(HFONT font, bool redraw)
{
    m_font = font;
    TEXTMETRICA metrics{};
    const HDC dc = GetDC(nullptr);
    {
        // The inner block ends the selection before the screen DC is released.
        const SelectionGuard selected(dc, font ? font : GetStockObject(SYSTEM_FONT));
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);
    // An owner-drawn combo keeps a field height once it has one, so a height set through
    // CB_SETITEMHEIGHT survives a font change; otherwise it follows the font: a font 16 pixels
    // high gives 18.
    if (!(m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || m_fieldHeight == 0)
        m_fieldHeight = static_cast<int>(metrics.tmHeight) + 2;
    if (m_edit)
        (void)SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    (void)SendMessageA(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A changed field height changes a drop-down combo's frame, so the window is resized to match.
    if (Kind() != CBS_SIMPLE) {
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        (void)SetWindowPos(Window(), nullptr, 0, 0, window.right - window.left, FrameHeight(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Layout();
    if (redraw)
        (void)InvalidateRect(Window(), nullptr, TRUE);
}

RECT ComboBoxWindow::ButtonRect() const
{
    if (Kind() == CBS_SIMPLE)
        return RECT{};
    RECT client{};
    (void)GetClientRect(Window(), &client);
    // The button is one scroll-bar width wide at the right, inside a 2-pixel frame, with each edge
    // kept at 2 or more. A 120×24 client with a 17-pixel scroll-bar width gives left 101, top 2,
    // right 118, bottom 22.
    return RECT{std::max(2, client.right - 2 - GetSystemMetrics(SM_CXVSCROLL)), 2, std::max(2, client.right - 2),
                std::max(2, client.bottom - 2)};
}

RECT ComboBoxWindow::ItemRect() const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    if (Kind() == CBS_SIMPLE)
        return RECT{0, 0, client.right, std::min<LONG>(client.bottom, FrameHeight())};
    // Otherwise the field sits in a 3-pixel inset and stops one pixel short of the button: with
    // the button's left at 101 it runs from 3 to 100.
    return RECT{3, 3, std::max<LONG>(3, ButtonRect().left - 1), std::max<LONG>(3, client.bottom - 3)};
}

void ComboBoxWindow::Layout()
{
    const RECT item = ItemRect();
    if (m_edit) {
        RECT field = item;
        if (Kind() == CBS_SIMPLE)
            (void)InflateRect(&field, -SimpleEdge, -SimpleEdge); // inside the edge the combo paints
        (void)MoveWindow(m_edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
    }
    if (Kind() == CBS_SIMPLE && m_list) {
        RECT client{};
        (void)GetClientRect(Window(), &client);
        // The list takes whatever client height is left below the field and SimpleGap, never less
        // than 0.
        const int top = item.bottom + SimpleGap;
        const int height = std::max<LONG>(0, client.bottom - top);
        (void)MoveWindow(m_list, 0, top, client.right, height, TRUE);
        // A list with no room for anything inside its edge would show only a strip of edge.
        (void)ShowWindow(m_list, height > 2 * SimpleEdge ? SW_SHOWNA : SW_HIDE);
    }
    (void)InvalidateRect(Window(), nullptr, TRUE);
}

RECT ComboBoxWindow::DropRect() const
{
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    const int count = static_cast<int>(List(LB_GETCOUNT));
    // Shows m_minVisible items or the count, whichever is fewer, but at least one row even when
    // the list is empty.
    const int shown = std::max(1, std::min(count, m_minVisible));
    int height = 2;
    // Two pixels of border plus each shown item's height; with an empty list item 0 is asked for.
    // Three items of 16 pixels with m_minVisible at 30 give 2 + 48 = 50.
    for (int i = 0; i < shown; ++i)
        height += static_cast<int>(List(LB_GETITEMHEIGHT, static_cast<WPARAM>(std::min(i, std::max(count - 1, 0)))));
    const int width = std::max<int>(m_droppedWidth, window.right - window.left);
    RECT drop{window.left, window.bottom, window.left + width, window.bottom + height};
    RECT work{};
    (void)SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // If the list would run past the bottom of the work area and fits above the combo, it opens
    // upward, ending at the combo's top.
    if (drop.bottom > work.bottom && window.top - height >= work.top)
        OffsetRect(&drop, 0, window.top - height - drop.top);
    return drop;
}

void ComboBoxWindow::FillInfo(COMBOBOXINFO& info) const
{
    info.rcItem = ItemRect();
    info.rcButton = ButtonRect();
    // A simple combo reports no button; otherwise the button shows pressed while the list is down.
    info.stateButton = Kind() == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : m_dropped ? STATE_SYSTEM_PRESSED : 0;
    info.hwndCombo = Window();
    info.hwndItem = m_edit ? m_edit : Window();
    info.hwndList = m_list;
}

// ---- Selection and text -----------------------------------------------------------------------

LRESULT ComboBoxWindow::DeleteItem(int index)
{
    // Compared before deleting, since afterwards the index names another item or none.
    const bool wasSelected = index == Selected();
    const LRESULT result = List(LB_DELETESTRING, static_cast<WPARAM>(index));
    if (wasSelected)
        ShowSelectionText();
    return result;
}

// -1 is the selection field; other indexes go to the list.
LRESULT ComboBoxWindow::SetItemHeight(int index, LPARAM height)
{
    if (index != -1)
        return List(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height);
    // The field height must be from 1 to 255.
    if (height < 1 || height > 255)
        return CB_ERR;
    m_fieldHeight = static_cast<int>(height);
    if (Kind() != CBS_SIMPLE) {
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        (void)SetWindowPos(Window(), nullptr, 0, 0, window.right - window.left, FrameHeight(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Layout();
    return CB_OKAY;
}

void ComboBoxWindow::EditCommand(WORD code)
{
    if (code == EDIT_CHANGE)
        (void)Notify(CBN_EDITCHANGE);
    else if (code == EDIT_UPDATE)
        (void)Notify(CBN_EDITUPDATE);
}

LRESULT ComboBoxWindow::SetSelection(int index)
{
    const LRESULT result = List(LB_SETCURSEL, static_cast<WPARAM>(index));
    ShowSelectionText();
    return result;
}

void ComboBoxWindow::ShowSelectionText()
{
    // Without an edit the field is drawn from the selection, so a repaint is all that is needed.
    if (!m_edit) {
        (void)InvalidateRect(Window(), nullptr, FALSE);
        return;
    }
    const int selected = Selected();
    std::string text;
    if (selected >= 0) {
        // The reported length plus one for the terminator; a negative length counts as 0, and
        // strlen trims to what the list actually wrote.
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, List(LB_GETTEXTLEN, static_cast<WPARAM>(selected)))) +
                    1);
        (void)List(LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
    }
    (void)SetWindowTextA(m_edit, text.c_str());
    (void)SendMessageA(m_edit, EDIT_SETSEL, 0, -1);
}

LRESULT ComboBoxWindow::SetText(const char* text)
{
    if (m_edit)
        return SetWindowTextA(m_edit, text ? text : "");
    // Without an edit the text can only show as an item: the exact match over the whole list is
    // selected, and no match passes CB_ERR on, which clears the selection.
    const LRESULT found = List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
    (void)SetSelection(static_cast<int>(found));
    return found == CB_ERR ? CB_ERR : TRUE;
}

LRESULT ComboBoxWindow::GetText(WPARAM size, LPSTR buffer) const
{
    if (m_edit)
        return GetWindowTextA(m_edit, buffer, static_cast<int>(size));
    if (!buffer || size == 0)
        return 0;
    std::string text;
    if (const int selected = Selected(); selected >= 0) {
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, List(LB_GETTEXTLEN, static_cast<WPARAM>(selected)))) +
                    1);
        (void)List(LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
    }
    // The copy stops at size - 1 so the terminator always fits: with size 6, "Modem 2" copies
    // "Modem" and returns 5.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

} // namespace winapi_controls::detail

BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi)
{
    // Fails on a null pointer, a cbSize other than this structure's size, or a handle that is not
    // a window.
    if (!pcbi || pcbi->cbSize != sizeof(COMBOBOXINFO) || !IsWindow(hwndCombo)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Asked by message, so that it also answers for combos subclassed under another class name.
    if (SendMessageA(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(pcbi)))
        return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

void RegisterComboBoxClass()
{
    // Registers the Edit class the field uses and the list class along with ComboBox itself.
    RegisterEditClass();
    detail::RegisterComboListClass();
    (void)RegisterControlInstanceClass<detail::ComboBoxWindow>("ComboBox", CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW);
}
