/*
 * Holds the message handling and item store of ListBoxWindow, which is registered both as
 * "ListBox" and as "ComboLBox" for a combo box's drop-down list. Handle dispatches each message.
 * The item messages go to Add, Insert, Delete, Reset and SetCount, which edit m_items, then keep
 * m_selected, m_caret and m_top in range, update the scroll bar and repaint. Owner-drawn items are
 * measured by sending WM_MEASUREITEM to the parent of Identity(), which is the combo when the list
 * belongs to one. WM_COMMAND notifications go to Owner(). The style word is settled once in the
 * constructor, and HasStrings then decides whether each item keeps text or only a ULONG_PTR.
 */
#include "platform/winapi/controls/ListBoxWindow.h"
#include "platform/winapi/controls/StyledEdge.h"

#include "platform/winapi/user/ControlInstance.h"

#include "platform/rtl/Strings.h"
#include "platform/winapi/gdi/Gdi.h"

#include <cstring>

namespace detail = winapi_controls::detail;

namespace winapi_controls::detail {

// CS_SAVEBITS has the system save the screen behind the window, which suits a list that pops up
// over other windows and then disappears.
void RegisterComboListClass()
{
    (void)RegisterControlInstanceClass<ListBoxWindow>("ComboLBox", CS_DBLCLKS | CS_SAVEBITS);
}

// A combo's list is told its combo through the creation parameter.
ListBoxWindow::ListBoxWindow(HWND hwnd, const CREATESTRUCTA& create)
    : ControlInstance(hwnd),
      m_combo((create.style & LBS_COMBOBOX) ? static_cast<HWND>(create.lpCreateParams) : nullptr),
      m_style(static_cast<DWORD>(create.style))
{
    // A virtual list is owner-drawn with fixed heights and keeps no strings.
    if (m_style & LBS_NODATA)
        m_style = (m_style & ~(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_SORT)) | LBS_OWNERDRAWFIXED;
    // If both owner-draw bits are given, the variable one wins, so at most one survives. For
    // example, LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE becomes variable only, while LBS_NODATA
    // has already forced fixed.
    if (m_style & LBS_OWNERDRAWVARIABLE)
        m_style &= ~LBS_OWNERDRAWFIXED;
    // The first height comes from the font. Fixed owner-draw lists replace it in WM_CREATE, and
    // variable lists use it only for indexes that have no item of their own.
    m_itemHeight = FontHeight();
}

bool ListBoxWindow::HasStrings() const
{
    // Items keep text when the list is not owner-drawn, or when it is owner-drawn with
    // LBS_HASSTRINGS. For example, LBS_OWNERDRAWFIXED alone gives false. A virtual list is always
    // false, because the constructor stripped its LBS_HASSTRINGS.
    return !(m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (m_style & LBS_HASSTRINGS);
}

LRESULT ListBoxWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Going through INT_PTR keeps a wParam of -1 as -1 rather than a large unsigned number, so
    // "append" and "no start" indexes compare correctly.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_CREATE:
        // A fixed owner-drawn list asks its parent once for the one item height. If MeasureItem
        // gets no answer, returning -1 makes the window's creation fail.
        if (m_style & LBS_OWNERDRAWFIXED) {
            const std::optional<int> height = MeasureItem(0, 0);
            if (!height)
                return -1;
            m_itemHeight = *height;
        }
        UpdateScrollBar();
        return 0;
    case LB_ADDSTRING:
        return Add(lParam);
    case LB_INSERTSTRING:
        return Insert(index, lParam);
    case LB_DELETESTRING:
        return Delete(index);
    case LB_RESETCONTENT:
        Reset();
        return 0;
    case LB_GETCOUNT:
        return Count();
    case LB_SETCOUNT:
        return SetCount(index);
    case LB_GETCURSEL:
        return m_selected;
    case LB_SETCURSEL:
        return SetSelection(index);
    case LB_GETSEL:
        // With a single selection, only the item at m_selected reports 1.
        return Valid(index) ? (index == m_selected ? 1 : 0) : LB_ERR;
    case LB_GETTEXT:
        return GetText(index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        // A data-only item reports sizeof(ULONG_PTR), which is exactly the number of bytes GetText
        // copies for it.
        return !Valid(index)  ? LB_ERR
               : HasStrings() ? static_cast<LRESULT>(m_items[index].text.size())
                              : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_FINDSTRING:
        return Find(index, lParam, false);
    case LB_FINDSTRINGEXACT:
        return Find(index, lParam, true);
    case LB_SELECTSTRING: {
        const LRESULT found = Find(index, lParam, false);
        return found == LB_ERR ? LB_ERR : SetSelection(static_cast<int>(found));
    }
    case LB_GETITEMDATA:
        return Valid(index) ? static_cast<LRESULT>(m_items[index].data) : LB_ERR;
    case LB_SETITEMDATA:
        return SetItemData(index, lParam);
    case LB_GETITEMHEIGHT:
        // In a variable list, an invalid index is an error only when items exist. With no items it
        // falls to ItemHeight, which returns the shared m_itemHeight.
        return (m_style & LBS_OWNERDRAWVARIABLE) && !Valid(index) && Count() > 0 ? LB_ERR : ItemHeight(index);
    case LB_SETITEMHEIGHT:
        return SetItemHeight(index, lParam);
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even in an empty list, so the view can always be sent back to the
        // top.
        return Valid(index) || index == 0 ? SetTop(index) : LB_ERR;
    case LB_GETITEMRECT:
        if (!Valid(index) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return 1;
    case LB_ITEMFROMPOINT: {
        const auto [item, outside] = ItemAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // The item goes into an unsigned low word, so the -1 of an empty list is sent as 0. The
        // high word is 1 when the point lies outside the items; an empty list gives MAKELONG(0,
        // 1).
        return MAKELONG(static_cast<WORD>(item < 0 ? 0 : item), outside ? 1 : 0);
    }
    case LB_GETCARETINDEX:
        return m_caret;
    case LB_SETCARETINDEX:
        if (!Valid(index))
            return LB_ERR;
        // The caret moves without changing the selection, and the list scrolls to show it.
        SetCaret(index);
        EnsureVisible(index);
        return LB_OKAY;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    // How many rows fit and how wide the view is both depend on the client size, so the top and
    // left origins are clamped again. Break lets DefWindowProcA also see the message.
    case WM_SIZE:
        (void)SetTop(m_top);
        SetLeft(m_left);
        break;
    case WM_WINDOWPOSCHANGING:
        // Trims the proposed height before the move takes place. Break still passes the message on
        // to DefWindowProcA.
        KeepIntegralHeight(*reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_VSCROLL:
        Scroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        ScrollSideways(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return m_horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        SetHorizontalExtent(static_cast<int>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        (void)SetTop(m_top - GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3);
        return 0;
    case WM_GETDLGCODE:
        return 0x0001 | 0x0080; // the arrow keys and characters
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // One path serves both messages. Redrawing the caret item adds or removes its focus
        // rectangle.
        m_focused = message == WM_SETFOCUS;
        InvalidateItem(m_caret);
        (void)Notify(m_focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        TypeAhead(static_cast<char>(wParam));
        return 0;
    case WM_MOUSEACTIVATE:
        // Clicking a combo's list does not activate it, so activation stays with the window that
        // had it.
        if (IsComboList())
            return MA_NOACTIVATE;
        break;
    case WM_LBUTTONDOWN:
        (void)ButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click notifies only when ButtonDown reports true for the point.
        if (ButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            (void)Notify(LBN_DBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Any loss of capture ends mouse tracking.
        m_tracking = false;
        // A drop-down list that loses the mouse while shown has been dismissed.
        if (IsComboList() && !m_scrolling && IsWindowVisible(Window()) &&
            (GetWindowLongPtrA(Window(), GWL_STYLE) & WS_POPUP))
            (void)Report(LBN_SELCANCEL);
        return 0;
    case WM_ENABLE:
        (void)InvalidateRect(Window(), nullptr, FALSE); // the items change colour
        RedrawStyledEdge(Window());
        return 0;
    case WM_NCPAINT:
        return PaintFrameWithStyledEdge(Window(), wParam);
    case WM_THEMECHANGED:
        RedrawFrame(Window());
        return 0;
    case WM_ERASEBKGND:
        // Nothing is erased here because Paint fills each item and the area below the last one
        // itself.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        // For WM_PRINTCLIENT, or WM_PAINT with a DC in wParam, the whole client is painted into
        // that DC. Otherwise only the invalid rectangle from BeginPaint is painted.
        if (message == WM_PRINTCLIENT || wParam) {
            Paint(reinterpret_cast<HDC>(wParam), Client());
            return 0;
        }
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(Window(), &ps);
        Paint(dc, ps.rcPaint);
        (void)EndPaint(Window(), &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(Window(), message, wParam, lParam);
}

// ---- The items ------------------------------------------------------------------------------

LRESULT ListBoxWindow::Add(LPARAM value)
{
    // Only sorted text lists search for a place; all other lists append. The scan stops at the
    // first item that compares greater, so equal items keep the order they were added in. With
    // "a","c", adding "b" gives index 1 and adding "c" gives index 2. A null text compares as an
    // empty string.
    if (!(m_style & LBS_SORT) || !HasStrings())
        return Insert(-1, value);
    const char* text = reinterpret_cast<const char*>(value);
    int index = 0;
    while (index < Count() && AnsiCompareText(m_items[index].text, text ? text : "") <= 0)
        ++index;
    return Insert(index, value);
}

LRESULT ListBoxWindow::Insert(int index, LPARAM value)
{
    // A virtual list gets items only through LB_SETCOUNT.
    if (m_style & LBS_NODATA)
        return LB_ERR;
    if (index == -1)
        index = Count();
    // After -1 has become Count(), index == Count() appends. Any other negative index, or one past
    // the end, fails.
    if (index < 0 || index > Count())
        return LB_ERR;
    Item item;
    if (HasStrings())
        item.text = value ? reinterpret_cast<const char*>(value) : "";
    else
        item.data = static_cast<ULONG_PTR>(value);
    m_items.insert(m_items.begin() + index, std::move(item));
    // Measuring happens after insertion, so index already names the new item when the parent is
    // asked.
    if (m_style & LBS_OWNERDRAWVARIABLE) {
        const std::optional<int> height = MeasureItem(index, m_items[index].data);
        if (!height)
            return LB_ERR;
        m_items[index].height = *height;
    }
    // A selection at or below the insertion point moves down one. For example, with the selection
    // at 3 and an insert at 3, it becomes 4. A -1 selection is never >= a valid index, so it stays
    // -1.
    if (m_selected >= index)
        ++m_selected;
    UpdateScrollBar();
    (void)InvalidateRect(Window(), nullptr, TRUE);
    return index;
}

LRESULT ListBoxWindow::Delete(int index)
{
    if (!Valid(index))
        return LB_ERR;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item clears the selection, and later items shift up by one. The caret
    // is clamped to the last item, or to 0 when the list is empty. SetTop then pulls the top back
    // into range, and the remaining count is returned.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    if (m_caret >= Count())
        m_caret = Count() > 0 ? Count() - 1 : 0;
    (void)SetTop(m_top);
    UpdateScrollBar();
    (void)InvalidateRect(Window(), nullptr, TRUE);
    return Count();
}

void ListBoxWindow::Reset()
{
    // All indexes return to their empty-list values; the sideways offset m_left is left as it was.
    m_items.clear();
    m_selected = -1;
    m_caret = 0;
    m_top = 0;
    UpdateScrollBar();
    (void)InvalidateRect(Window(), nullptr, TRUE);
}

LRESULT ListBoxWindow::SetCount(int count)
{
    // Only virtual lists accept a count. assign replaces every item with a blank one, and a
    // selection or caret past the new end is cleared.
    if (!(m_style & LBS_NODATA) || count < 0)
        return LB_ERR;
    m_items.assign(static_cast<std::size_t>(count), Item{});
    if (m_selected >= count)
        m_selected = -1;
    if (m_caret >= count)
        m_caret = 0;
    (void)SetTop(m_top);
    UpdateScrollBar();
    (void)InvalidateRect(Window(), nullptr, TRUE);
    return LB_OKAY;
}

LRESULT ListBoxWindow::SetItemData(int index, LPARAM data)
{
    // Virtual lists keep no per-item data. Success returns TRUE (1), unlike the LB_OKAY (0) of the
    // other setters.
    if (!Valid(index) || (m_style & LBS_NODATA))
        return LB_ERR;
    m_items[index].data = static_cast<ULONG_PTR>(data);
    return TRUE;
}

// Variable-height lists keep a height per item; the others one for all.
LRESULT ListBoxWindow::SetItemHeight(int index, LPARAM height)
{
    // Heights from 1 to 255 are accepted; for example, 256 fails. Variable lists store the height
    // on the one item, and all other lists change the shared height.
    if (height < 1 || height > 255)
        return LB_ERR;
    if (m_style & LBS_OWNERDRAWVARIABLE) {
        if (!Valid(index))
            return LB_ERR;
        m_items[index].height = static_cast<int>(height);
    } else {
        m_itemHeight = static_cast<int>(height);
    }
    UpdateScrollBar();
    (void)InvalidateRect(Window(), nullptr, TRUE);
    return LB_OKAY;
}

LRESULT ListBoxWindow::GetText(int index, LPSTR buffer) const
{
    // No buffer size is passed, so the caller must supply at least LB_GETTEXTLEN + 1 bytes for
    // text.
    if (!Valid(index) || !buffer)
        return LB_ERR;
    if (!HasStrings()) {
        // Data-only items copy the raw bytes of their ULONG_PTR, with no terminator.
        std::memcpy(buffer, &m_items[index].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
    }
    const std::string& text = m_items[index].text;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

bool ListBoxWindow::Matches(const Item& item, LPARAM value, bool exact) const
{
    // Data-only items compare the value itself, and exact makes no difference for them.
    if (!HasStrings())
        return item.data == static_cast<ULONG_PTR>(value);
    // Find has already rejected a null value when strings are kept, so this pointer is not null.
    const std::string_view wanted = reinterpret_cast<const char*>(value);
    if (exact)
        return AnsiSameText(item.text, wanted);
    // A prefix match needs the item to be at least as long as the search text. For example, "ap"
    // can match "apple" but never "a".
    return item.text.size() >= wanted.size() &&
           AnsiSameText(std::string_view(item.text).substr(0, wanted.size()), wanted);
}

// Searches from the item after `start` to the end and on from the first, as Win32 does.
LRESULT ListBoxWindow::Find(int start, LPARAM value, bool exact) const
{
    if ((HasStrings() && !value) || Count() == 0)
        return LB_ERR;
    // An invalid start, such as -1, begins at item 0. With 5 items and start 3, the order checked
    // is 4, 0, 1, 2, 3, so the start item itself comes last.
    const int first = Valid(start) ? start + 1 : 0;
    for (int step = 0; step < Count(); ++step) {
        const int index = (first + step) % Count();
        if (Matches(m_items[index], value, exact))
            return index;
    }
    return LB_ERR;
}

std::optional<int> ListBoxWindow::MeasureItem(int index, ULONG_PTR data)
{
    // A combo's list measures under the combo's handle and ID, so the parent sees the combo.
    const HWND identity = Identity();
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = IsComboList() ? ODT_COMBOBOX : ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(identity));
    measure.itemID = static_cast<UINT>(index);
    // The font height is filled in as the default, and the parent may overwrite it. An answer of 0
    // becomes 1.
    measure.itemHeight = static_cast<UINT>(FontHeight());
    measure.itemData = data;
    if (!SendTo(GetParent(identity), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure)).stands)
        return std::nullopt;
    return measure.itemHeight > 0 ? static_cast<int>(measure.itemHeight) : 1;
}

// Identity names the control in owner-draw messages, while Owner receives WM_COMMAND and
// WM_CTLCOLORLISTBOX. Both are the combo for a combo's list; otherwise they are the list and its
// parent.
HWND ListBoxWindow::Identity() const { return m_combo ? m_combo : Window(); }

HWND ListBoxWindow::Owner() const { return m_combo ? m_combo : GetParent(Window()); }

// Without LBS_NOTIFY nothing is sent and the result is true. Report always sends, and that is how
// LBN_SELCANCEL reaches a combo whatever the style.
bool ListBoxWindow::Notify(WORD code) const { return (m_style & LBS_NOTIFY) == 0 || Report(code); }

bool ListBoxWindow::Report(WORD code) const
{
    // The low word of wParam is the list's own control ID and lParam the list window, not
    // Identity(), so a combo receives its list's ID and handle.
    return SendTo(Owner(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(Window())), code),
                  reinterpret_cast<LPARAM>(Window()))
        .stands;
}

} // namespace winapi_controls::detail

// CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK, which Handle needs in order to report
// LBN_DBLCLK.
void RegisterListBoxClass() { (void)RegisterControlInstanceClass<detail::ListBoxWindow>("ListBox", CS_DBLCLKS); }
