/*
 * Works out where ListBoxWindow's items sit, scrolls the view and paints it. Positions are
 * measured from the top item m_top and shifted left by m_left. ItemRect, ItemAt, FullyVisibleFrom
 * and MaxTop walk the item heights, which are one shared m_itemHeight except in
 * LBS_OWNERDRAWVARIABLE lists. SetTop and SetLeft clamp their origin, invalidate on change and
 * always finish with UpdateScrollBar, so each scroll keeps both bars in step. Paint asks the owner
 * for colours, draws or requests each visible item, and fills the space below the last one.
 */
#include "platform/winapi/controls/ListBoxWindow.h"

#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>

namespace winapi_controls::detail {

// ---- Geometry -------------------------------------------------------------------------------

RECT ListBoxWindow::Client() const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    return client;
}

int ListBoxWindow::ItemHeight(int index) const
{
    if ((m_style & LBS_OWNERDRAWVARIABLE) && Valid(index))
        return m_items[index].height;
    return m_itemHeight;
}

RECT ListBoxWindow::ItemRect(int index) const
{
    int y = 0;
    // Fixed heights need only a multiply: m_top 2, index 5 and height 16 give y = 48. Variable
    // heights add up the items from m_top down to index, or subtract those above the top, which
    // gives a negative y.
    if (!(m_style & LBS_OWNERDRAWVARIABLE)) {
        y = (index - m_top) * m_itemHeight;
    } else {
        for (int i = m_top; i < index; ++i)
            y += ItemHeight(i);
        for (int i = index; i < m_top; ++i)
            y -= ItemHeight(i);
    }
    // Every row spans the full scrollable width and is shifted left by the sideways offset.
    return RECT{-m_left, y, ItemsWidth() - m_left, y + ItemHeight(index)};
}

std::pair<int, bool> ListBoxWindow::ItemAt(POINT point) const
{
    const RECT client = Client();
    const bool outsideX = point.x < 0 || point.x >= client.right;
    if (Count() == 0)
        return {-1, true};
    // A point above the client maps to the top item and counts as outside. The walk then adds
    // heights until the point falls inside a row. With 16-pixel rows, m_top 0 and y 40, it stops
    // at item 2, whose bottom is 48.
    if (point.y < 0)
        return {m_top, true};
    int y = 0;
    for (int i = m_top; i < Count(); ++i) {
        y += ItemHeight(i);
        if (point.y < y)
            return {i, outsideX || point.y >= client.bottom};
    }
    // A point below the last item maps to that item and counts as outside.
    return {Count() - 1, true};
}

int ListBoxWindow::FullyVisibleFrom(int top) const
{
    const int height = Client().bottom;
    int used = 0;
    int count = 0;
    for (int i = top; i < Count() && used + ItemHeight(i) <= height; ++i, ++count)
        used += ItemHeight(i);
    // For shared heights the result is the client height divided by the row height, however many
    // items remain; 100 / 16 gives 6 even with only 2 items. The loop's count serves only variable
    // lists, and the result is at least 1.
    if (!(m_style & LBS_OWNERDRAWVARIABLE) && m_itemHeight > 0)
        return std::max(1, height / m_itemHeight);
    return std::max(1, count);
}

int ListBoxWindow::MaxTop() const
{
    const int height = Client().bottom;
    int used = 0;
    int top = Count();
    // Walks back from the end while whole items still fit, which finds the smallest top that still
    // shows the last item in full. Ten 16-pixel items in a 50-pixel client fit three rows (48), so
    // the top is 7. The cap keeps an empty list at 0.
    while (top > 0 && used + ItemHeight(top - 1) <= height)
        used += ItemHeight(--top);
    return std::min(top, std::max(0, Count() - 1));
}

void ListBoxWindow::KeepIntegralHeight(WINDOWPOS& pos) const
{
    // Only lists with a shared height and integral height allowed are adjusted, and only when the
    // move resizes them.
    if ((m_style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || (pos.flags & SWP_NOSIZE) || m_itemHeight <= 0)
        return;
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    // The frame is the window height minus the client height. The client part is cut down to whole
    // rows: cy 110 with a 4-pixel frame and 16-pixel rows leaves 106, and 106 % 16 = 10, so cy
    // becomes 100. A client no taller than one row is left as it is.
    const int frame = (window.bottom - window.top) - Client().bottom;
    const int clientHeight = pos.cy - frame;
    if (clientHeight > m_itemHeight)
        pos.cy -= clientHeight % m_itemHeight;
}

TEXTMETRICA ListBoxWindow::FontMetrics() const
{
    TEXTMETRICA metrics{};
    const HDC dc = GetDC(nullptr);
    {
        // The inner block ends the guard's life before ReleaseDC, so the font selection ends while
        // the screen DC is still held.
        const SelectionGuard font(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);
    return metrics;
}

int ListBoxWindow::FontHeight() const { return std::max(1, static_cast<int>(FontMetrics().tmHeight)); }

void ListBoxWindow::SetFont(HFONT font, bool redraw)
{
    m_font = font;
    // Owner-drawn lists keep the heights their parent gave them, and only text lists follow the
    // font.
    if (!(m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        m_itemHeight = FontHeight();
    UpdateScrollBar();
    if (redraw)
        (void)InvalidateRect(Window(), nullptr, TRUE);
}

// ---- Selection and scrolling ------------------------------------------------------------------

void ListBoxWindow::InvalidateItem(int index)
{
    // An invalid index such as -1 is ignored, so callers can pass m_selected or m_caret without
    // checking them.
    if (!Valid(index))
        return;
    const RECT rect = ItemRect(index);
    (void)InvalidateRect(Window(), &rect, TRUE);
}

LRESULT ListBoxWindow::SetSelection(int index)
{
    InvalidateItem(m_selected);
    // The old selection is invalidated first. An invalid index then clears the selection and
    // returns LB_ERR, which is how LB_SETCURSEL with -1 deselects.
    if (!Valid(index)) {
        m_selected = -1;
        return LB_ERR;
    }
    m_selected = index;
    SetCaret(index);
    EnsureVisible(index);
    InvalidateItem(index);
    return index;
}

bool ListBoxWindow::Choose(int index)
{
    // Reselecting the same item or an invalid one sends nothing and reports success.
    if (!Valid(index) || index == m_selected)
        return true;
    (void)SetSelection(index);
    return Notify(LBN_SELCHANGE);
}

void ListBoxWindow::SetCaret(int index)
{
    InvalidateItem(m_caret);
    m_caret = index;
    InvalidateItem(m_caret);
}

LRESULT ListBoxWindow::SetTop(int index)
{
    // The new top is kept within 0 and MaxTop, so SB_BOTTOM can pass Count() and land on MaxTop.
    // The scroll bar is refreshed even when the top does not change.
    const int top = std::clamp(index, 0, MaxTop());
    if (top != m_top) {
        m_top = top;
        (void)InvalidateRect(Window(), nullptr, TRUE);
    }
    UpdateScrollBar();
    return LB_OKAY;
}

void ListBoxWindow::EnsureVisible(int index)
{
    if (index < m_top) {
        (void)SetTop(index);
        return;
    }
    // An item above the top becomes the top, and an item already fully visible leaves the view
    // alone.
    if (index < m_top + FullyVisibleFrom(m_top))
        return;
    const int height = Client().bottom;
    int top = index;
    int used = ItemHeight(index);
    // Otherwise the walk climbs from index while items still fit, leaving index as the lowest
    // fully visible row. Ten 16-pixel items in a 50-pixel client with index 9 give a top of 7.
    while (top > 0 && used + ItemHeight(top - 1) <= height)
        used += ItemHeight(--top);
    (void)SetTop(top);
}

void ListBoxWindow::UpdateScrollBar()
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // With LBS_DISABLENOSCROLL an unneeded bar is shown disabled instead of hidden. The same info
    // serves both bars.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((m_style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    if (m_style & WS_VSCROLL) {
        info.nMax = Count() - 1;
        // The range is 0 to Count()-1 and the page is the number of fully visible rows. An empty
        // list gives nMax -1 and page 0.
        info.nPage = static_cast<UINT>(Count() > 0 ? FullyVisibleFrom(m_top) : 0);
        info.nPos = m_top;
        (void)SetScrollInfo(Window(), SB_VERT, &info, TRUE);
    }
    if (m_style & WS_HSCROLL) {
        // The range covers the extent, and the page is the client width. An extent no wider than
        // the client gives a page that covers the whole range.
        info.nMax = std::max(m_horizontalExtent, 1) - 1;
        info.nPage = static_cast<UINT>(Client().right);
        info.nPos = m_left;
        (void)SetScrollInfo(Window(), SB_HORZ, &info, TRUE);
    }
}

int ListBoxWindow::ItemsWidth() const
{
    const int width = Client().right;
    // Without WS_HSCROLL the rows are exactly the client width, so SetLeft can only keep m_left at
    // 0.
    return (m_style & WS_HSCROLL) ? std::max(width, m_horizontalExtent) : width;
}

void ListBoxWindow::SetHorizontalExtent(int extent)
{
    m_horizontalExtent = std::max(extent, 0);
    SetLeft(m_left);
}

void ListBoxWindow::SetLeft(int left)
{
    // The largest offset is the scrollable width minus the client width. An extent of 300 with a
    // 200-pixel client allows 0 to 100.
    left = std::clamp(left, 0, ItemsWidth() - Client().right);
    if (left != m_left) {
        m_left = left;
        (void)InvalidateRect(Window(), nullptr, TRUE);
    }
    UpdateScrollBar();
}

void ListBoxWindow::ScrollSideways(WORD code, WORD position)
{
    const int line = std::max(1, static_cast<int>(FontMetrics().tmAveCharWidth));
    // A line is one average character width. A page is the client width less one line, and never
    // less than a line.
    const int page = std::max(line, Client().right - line);
    switch (code) {
    case SB_LINELEFT:
        SetLeft(m_left - line);
        break;
    case SB_LINERIGHT:
        SetLeft(m_left + line);
        break;
    case SB_PAGELEFT:
        SetLeft(m_left - page);
        break;
    case SB_PAGERIGHT:
        SetLeft(m_left + page);
        break;
    case SB_LEFT:
        SetLeft(0);
        break;
    case SB_RIGHT:
        // Passing the full width is clamped by SetLeft to the largest offset.
        SetLeft(ItemsWidth());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetLeft(position);
        break;
    default:
        break;
    }
}

void ListBoxWindow::Scroll(WORD code, WORD position)
{
    // A page is one row fewer than the visible rows, so one row stays in view after paging, with a
    // minimum of 1.
    const int page = std::max(1, FullyVisibleFrom(m_top) - 1);
    switch (code) {
    case SB_LINEUP:
        (void)SetTop(m_top - 1);
        break;
    case SB_LINEDOWN:
        (void)SetTop(m_top + 1);
        break;
    case SB_PAGEUP:
        (void)SetTop(m_top - page);
        break;
    case SB_PAGEDOWN:
        (void)SetTop(m_top + page);
        break;
    case SB_TOP:
        (void)SetTop(0);
        break;
    case SB_BOTTOM:
        (void)SetTop(Count());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        (void)SetTop(position);
        break;
    default:
        break;
    }
}

// ---- Painting -------------------------------------------------------------------------------

std::optional<HBRUSH> ListBoxWindow::ControlColors(HDC dc) const
{
    (void)SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    (void)SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The default colours are set before asking the owner, so an owner that only returns a brush
    // still gets them.
    const Reply reply =
        SendTo(Owner(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Window()));
    // With no answer the result is empty, and Paint draws nothing. A null brush falls back to the
    // window colour.
    if (!reply.stands)
        return std::nullopt;
    const auto brush = reinterpret_cast<HBRUSH>(reply.answer);
    return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

void ListBoxWindow::Paint(HDC dc, const RECT& update)
{
    const SelectionGuard font(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    const std::optional<HBRUSH> colors = ControlColors(dc);
    if (!colors)
        return;
    const HBRUSH background = *colors;
    // Grey text is set after the owner's colours, so a disabled list is grey whatever the owner
    // chose.
    if (!IsWindowEnabled(Window()))
        (void)SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT)); // over the parent's colour, as Win32 does
    const RECT client = Client();
    int bottom = 0;
    // The loop stops after the row that reaches the client's bottom. Rows outside the update area
    // are skipped, but bottom still advances past them.
    for (int i = m_top; i < Count() && bottom < client.bottom; ++i) {
        const RECT rect = ItemRect(i);
        bottom = rect.bottom;
        if (rect.bottom <= update.top || rect.top >= update.bottom)
            continue;
        if (m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            // When WM_DRAWITEM gets no answer, painting stops there and the area below is left
            // unfilled.
            if (!OwnerDrawItem(dc, i, ODA_DRAWENTIRE))
                return;
        } else {
            PaintItem(dc, i, background);
        }
    }
    // Everything below the last painted row gets the background; with no items, bottom stays 0 and
    // the whole client is filled.
    const RECT rest{0, bottom, client.right, client.bottom};
    if (rest.top < rest.bottom)
        (void)FillRect(dc, &rest, background);
}

void ListBoxWindow::PaintItem(HDC dc, int index, HBRUSH background)
{
    RECT rect = ItemRect(index);
    const bool selected = index == m_selected;
    // A disabled list shows its selection without the highlight: on the face colour, in grey.
    const bool highlighted = selected && IsWindowEnabled(Window());
    // The previous text colour is saved either way so it can be restored after the item.
    const COLORREF oldText = highlighted ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(dc);
    const HBRUSH fill = highlighted ? GetSysColorBrush(COLOR_HIGHLIGHT)
                        : selected  ? GetSysColorBrush(COLOR_BTNFACE)
                                    : background;
    (void)FillRect(dc, &rect, fill);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // The text starts 2 pixels in from the row's left edge and is centred vertically.
    RECT textRect{rect.left + 2, rect.top, rect.right, rect.bottom};
    const std::string& text = m_items[index].text;
    (void)DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    (void)SetBkMode(dc, oldMode);
    (void)SetTextColor(dc, oldText);
    // The focus rectangle goes on the caret row only while the list has focus, and it is drawn
    // over the text.
    if (m_focused && index == m_caret)
        (void)DrawFocusRect(dc, &rect);
}

bool ListBoxWindow::OwnerDrawItem(HDC dc, int index, UINT action)
{
    const HWND identity = Identity();
    DRAWITEMSTRUCT draw{};
    draw.CtlType = IsComboList() ? ODT_COMBOBOX : ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(identity));
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = action;
    // The selected, focus and disabled states follow the same rules PaintItem uses. hwndItem is
    // Identity(), so for a combo's list the parent sees the combo.
    draw.itemState = (index == m_selected ? ODS_SELECTED : 0) | (m_focused && index == m_caret ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(Window()) ? 0 : ODS_DISABLED);
    draw.hwndItem = identity;
    draw.hDC = dc;
    draw.rcItem = ItemRect(index);
    draw.itemData = m_items[index].data;
    return SendTo(GetParent(identity), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw)).stands;
}

} // namespace winapi_controls::detail
