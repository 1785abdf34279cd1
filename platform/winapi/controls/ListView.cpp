/*
 * Implements a list view window with report and list modes. Rows hold an item's texts, image,
 * param and state bits; columns describe the report layout and are mirrored into a child header
 * window. Every rectangle is worked out on demand from the font, the small image list, the client
 * size and the scroll fields; nothing is cached. Messages enter through ListView::Handle and go to
 * WindowMessage, then to Message. State changes go through ChangeState, which asks the parent
 * first and afterwards checks that the control and the row are still there. Anything that changes
 * the layout ends in Relayout, which clamps the scroll, sets the bars, places the header and
 * repaints.
 */
#include "platform/winapi/controls/ListView.h"

#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/StyledEdge.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/ControlInstance.h"
#include "platform/winapi/user/ControlPaint.h"
#include "platform/winapi/user/ScrollRequest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace detail = winapi_controls::detail;

namespace {

// The gap that sets the icon in from the row's left edge and the label off from the icon, and the
// inset of the first cell's text; list columns add four of them to the widest label.
constexpr int LABEL_MARGIN = 2;
// Inset of the text in each cell on either side; FittingWidth adds it twice to every measured
// text.
constexpr int SUBITEM_MARGIN = 6;
// The narrowest list-mode column when no width was set, even when every label is shorter or there
// are no rows.
constexpr int MIN_LIST_COLUMN = 50;

// A report column. `subItem` chooses which entry of a row's texts the column shows; it need not
// equal the column's position.
struct Column {
    std::string text;
    int format = LVCFMT_LEFT;
    int width = 0;
    int subItem = 0;
    int image = -1;
};

// One item. Because `texts` starts with one empty string, texts[0] always exists, and
// ListColumnWidth reads it without a check; SetText only grows the vector.
struct Row {
    // The item's text first, then its sub-items' by sub-item number.
    std::vector<std::string> texts{1};
    // Index into the small image list; a negative value draws no icon.
    int image = -1;
    LPARAM param = 0;
    // LVIS_ bits. Apart from being zero on a new row, it is written only by ChangeState, so every
    // change is announced to the parent.
    UINT state = 0;
    // Counted in small-image widths: IconRect moves the icon right by indent times the icon width.
    int indent = 0;
};

// All the control's state. Hit testing, painting and scrolling read these fields and derive
// everything else from them.
struct ListView final : ControlInstance {
    explicit ListView(HWND window) : ControlInstance(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Created in WM_CREATE; column inserts, edits and deletes are repeated to it so its items
    // match `columns` position by position.
    HWND header = nullptr;
    std::vector<Column> columns;
    std::vector<Row> rows;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    HFONT font = nullptr;
    DWORD exStyle = 0;
    // CLR_DEFAULT means the system colour, looked up through Resolved whenever it is needed, so
    // theme changes take effect without anything being stored.
    COLORREF background = CLR_DEFAULT;
    COLORREF textColour = CLR_DEFAULT;
    // CLR_DEFAULT here leaves cells unfilled (DrawRow turns it into CLR_NONE), unlike the other
    // two colours.
    COLORREF textBackground = CLR_DEFAULT;
    // Report: the first row shown and the horizontal scroll in pixels. List: the first column
    // shown.
    int top = 0;
    // Report mode only; it moves the cells and the header together.
    int scrollX = 0;
    // List mode only, counted in whole columns of items.
    int firstColumn = 0;
    // Zero means no fixed width: ListColumnWidth measures the labels instead.
    int listColumnWidth = 0;
    // Anchor row for shift-selection, -1 for none; inserts and deletes shift it so it stays on the
    // same row.
    int selectionMark = -1;
    // Set by a left press on this control, so that only a release after such a press sends
    // NM_CLICK.
    bool leftDown = false;
};

// Read from the window each time, so style changes made with SetWindowLong take effect at the next
// message without any copy to update.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool IsReport(const ListView& view) { return (StyleOf(view.Window()) & LVS_TYPEMASK) == LVS_REPORT; }

// When no font was set, the stock GUI font is used for measuring and painting, while WM_GETFONT
// still answers null.
HFONT FontOf(const ListView& view)
{
    return view.font ? view.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int Count(const ListView& view) { return static_cast<int>(view.rows.size()); }

// No bounds check: every caller has to have checked the index against Count first.
Row& RowAt(ListView& view, int index) { return view.rows[static_cast<std::size_t>(index)]; }
const Row& RowAt(const ListView& view, int index) { return view.rows[static_cast<std::size_t>(index)]; }

// A negative sub-item, or one never set, reads as an empty string, so columns that point beyond a
// row's texts just draw blank cells.
const std::string& TextOf(const Row& row, int subItem)
{
    static const std::string empty;
    return subItem >= 0 && static_cast<std::size_t>(subItem) < row.texts.size()
               ? row.texts[static_cast<std::size_t>(subItem)]
               : empty;
}

// Returns the system colour for CLR_DEFAULT and every other value unchanged.
COLORREF Resolved(COLORREF colour, int systemColour)
{
    return colour == CLR_DEFAULT ? GetSysColor(systemColour) : colour;
}

// ---- Measures -----------------------------------------------------------------------------

template <class Measure>
auto WithFont(const ListView& view, Measure measure)
{
    // Measures on a screen DC. The lambda's scope makes the SelectionGuard put the old font back
    // before ReleaseDC; each call gets and releases its own DC.
    const HDC dc = GetDC(nullptr);
    const auto result = [&] {
        const SelectionGuard font(dc, FontOf(view));
        return measure(dc);
    }();
    (void)ReleaseDC(nullptr, dc);
    return result;
}

// Width in pixels of the text in the control's font, one line and no prefix handling.
int TextWidth(const ListView& view, const std::string& text)
{
    return WithFont(view, [&](HDC dc) {
        SIZE size{0, 0};
        (void)GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    });
}

// Gives 0 x 0 without a small image list, so icons then take no room in any rectangle.
SIZE SmallImageSize(const ListView& view)
{
    int width = 0;
    int height = 0;
    if (view.smallImages)
        (void)ImageList_GetIconSize(view.smallImages, &width, &height);
    return SIZE{width, height};
}

// Row height comes from the taller of text and icon. Example: a 13-pixel font with 16-pixel icons
// gives max(13 + 4, 16 + 1) = 17.
int RowHeight(const ListView& view)
{
    const int text = WithFont(view, [](HDC dc) {
        TEXTMETRICA metrics{};
        (void)GetTextMetricsA(dc, &metrics);
        return static_cast<int>(metrics.tmHeight);
    });
    return std::max<int>(text + 4, SmallImageSize(view).cy + 1);
}

RECT Client(const ListView& view)
{
    RECT client{};
    (void)GetClientRect(view.Window(), &client);
    return client;
}

// Zero in list mode, with no header window, or when PlaceHeader hid it; otherwise the header
// window's own height.
int HeaderHeight(const ListView& view)
{
    // The header's own style, not IsWindowVisible: the geometry holds while the list is hidden.
    if (!view.header || !IsReport(view) || (GetWindowLongA(view.header, GWL_STYLE) & WS_VISIBLE) == 0)
        return 0;
    RECT rect{};
    (void)GetWindowRect(view.header, &rect);
    return rect.bottom - rect.top;
}

// The report's full width: the sum of all column widths, scrolled or not.
int TotalWidth(const ListView& view)
{
    int width = 0;
    for (const Column& column : view.columns)
        width += column.width;
    return width;
}

// Rows that fit under the header, at least 1 so callers can divide by it. Example: client height
// 200, header 20 and rows 17 give 180 / 17 = 10. In list mode this is the number of items per
// column.
int VisibleRows(const ListView& view)
{
    const RECT client = Client(view);
    return std::max(1, (client.bottom - HeaderHeight(view)) / RowHeight(view));
}

// A fixed width set by LVM_SETCOLUMNWIDTH wins. Otherwise it is the widest label plus the icon and
// four margins, at least MIN_LIST_COLUMN: a 60-pixel label with 16-pixel icons gives 60 + 16 + 8 =
// 84. It measures every row on each call.
int ListColumnWidth(const ListView& view)
{
    if (view.listColumnWidth > 0)
        return view.listColumnWidth;
    int widest = MIN_LIST_COLUMN;
    for (const Row& row : view.rows)
        widest = std::max(widest, TextWidth(view, row.texts[0]) + SmallImageSize(view).cx + 4 * LABEL_MARGIN);
    return widest;
}

// The column's left edge after the horizontal scroll. Passing columns.size() gives the right edge
// of the last column, which DrawGridLines uses.
int ColumnLeft(const ListView& view, int column)
{
    int left = -view.scrollX;
    for (int i = 0; i < column; ++i)
        left += view.columns[static_cast<std::size_t>(i)].width;
    return left;
}

// The row's whole rectangle: across every column (report) or its cell (list).
RECT Bounds(const ListView& view, int index)
{
    // Rows above `top` get negative tops and rows below the window get tops past the client;
    // painting and hit testing skip them by these rectangles.
    const int height = RowHeight(view);
    if (IsReport(view)) {
        // Example: header 20, row height 17, top 5, index 7 gives a top of 20 + 2 * 17 = 54.
        const int top = HeaderHeight(view) + (index - view.top) * height;
        return RECT{-view.scrollX, top, TotalWidth(view) - view.scrollX, top + height};
    }
    // List mode fills column by column. Example: 10 items per column, width 84, firstColumn 1,
    // index 23: column 2 is drawn at (2 - 1) * 84 = 84, and row 3 is at 3 * 17 = 51.
    const int perColumn = VisibleRows(view);
    const int width = ListColumnWidth(view);
    const int left = (index / perColumn - view.firstColumn) * width;
    const int top = (index % perColumn) * height;
    return RECT{left, top, left + width, top + height};
}

RECT IconRect(const ListView& view, int index)
{
    RECT rect = Bounds(view, index);
    // Without small images the icon rectangle has zero width, so indent moves nothing.
    const int left = rect.left + LABEL_MARGIN + RowAt(view, index).indent * SmallImageSize(view).cx;
    return RECT{left, rect.top, left + SmallImageSize(view).cx, rect.bottom};
}

RECT LabelRect(const ListView& view, int index)
{
    const RECT icon = IconRect(view, index);
    // In report mode the label ends where column 1 starts, which is the right edge of column 0
    // when that is the only column; with no columns it has no width. In list mode it runs to the
    // cell's right edge.
    const int right = IsReport(view) ? (view.columns.empty() ? icon.right : ColumnLeft(view, 1))
                                     : Bounds(view, index).right;
    // The margin after the icon is added only when there are images. std::max stops the rectangle
    // from turning inside out when the first column is narrower than the icon.
    return RECT{icon.right + (view.smallImages ? LABEL_MARGIN : 0), icon.top, std::max<int>(right, icon.right),
                icon.bottom};
}

RECT SubItemRect(const ListView& view, int index, int column)
{
    // The column index must be valid: it is used to index `columns` without a check.
    const RECT bounds = Bounds(view, index);
    const int left = ColumnLeft(view, column);
    return RECT{left, bounds.top, left + view.columns[static_cast<std::size_t>(column)].width, bounds.bottom};
}

// Full-row selection exists only in report mode, even when the extended style is set in list mode.
bool FullRowSelect(const ListView& view) { return IsReport(view) && (view.exStyle & LVS_EX_FULLROWSELECT) != 0; }

// Used for the focus rectangle and LVIR_SELECTBOUNDS: from the icon to the label's end, or the
// whole row with full-row select.
RECT SelectBounds(const ListView& view, int index)
{
    if (FullRowSelect(view))
        return Bounds(view, index);
    const RECT icon = IconRect(view, index);
    const RECT label = LabelRect(view, index);
    return RECT{icon.left, icon.top, label.right, label.bottom};
}

// ---- Scrolling ----------------------------------------------------------------------------

void PlaceHeader(const ListView& view)
{
    // The header is placed even while hidden, so switching back to report mode finds it where it
    // belongs.
    if (!view.header)
        return;
    // Hidden outside report mode and with LVS_NOCOLUMNHEADER; HeaderHeight reads that WS_VISIBLE
    // bit, so hiding it here also frees its rows of space.
    const bool shown = IsReport(view) && (StyleOf(view.Window()) & LVS_NOCOLUMNHEADER) == 0;
    RECT area = Client(view);
    // The layout area starts scrollX pixels to the left, so the header moves with the horizontal
    // scroll and its dividers stay over ColumnLeft's edges.
    area.left -= view.scrollX;
    WINDOWPOS position{};
    HDLAYOUT layout{&area, &position};
    (void)SendMessageA(view.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    (void)SetWindowPos(view.header, nullptr, position.x, position.y, position.cx + view.scrollX, position.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// `maximum` is a count of units; the bar's range is inclusive, hence maximum - 1. Example: 25 rows
// with 10 visible gives a range of 0..24 and a page of 10. A count of 0 gives the empty range
// 0..0.
void SetBar(HWND window, int bar, int maximum, int page, int position)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, maximum - 1);
    info.nPage = static_cast<UINT>(std::max(0, page));
    info.nPos = position;
    (void)SetScrollInfo(window, bar, &info, TRUE);
}

// Keeps the scroll fields where the last page is still full. Report: 25 rows with 10 visible
// limits top to 0..15, and scrollX to the part of the total width past the client. List: 23 items
// at 10 per column make 3 columns; with 2 shown, firstColumn stays within 0..1.
void ClampScroll(ListView& view)
{
    const RECT client = Client(view);
    if (IsReport(view)) {
        view.top = std::clamp(view.top, 0, std::max(0, Count(view) - VisibleRows(view)));
        view.scrollX = std::clamp(view.scrollX, 0, std::max(0, TotalWidth(view) - client.right));
    } else {
        const int perColumn = VisibleRows(view);
        const int columns = (Count(view) + perColumn - 1) / perColumn;
        const int shown = std::max(1, client.right / ListColumnWidth(view));
        view.firstColumn = std::clamp(view.firstColumn, 0, std::max(0, columns - shown));
    }
}

void UpdateScrollBars(ListView& view)
{
    // Clamping first makes the bar positions match the stored fields, which painting uses.
    ClampScroll(view);
    const RECT client = Client(view);
    if (IsReport(view)) {
        SetBar(view.Window(), SB_VERT, Count(view), VisibleRows(view), view.top);
        SetBar(view.Window(), SB_HORZ, TotalWidth(view), client.right, view.scrollX);
    } else {
        const int perColumn = VisibleRows(view);
        // List mode never scrolls vertically, so its vertical bar gets an empty range.
        SetBar(view.Window(), SB_VERT, 0, 0, 0);
        SetBar(view.Window(), SB_HORZ, (Count(view) + perColumn - 1) / perColumn,
               std::max(1, client.right / ListColumnWidth(view)), view.firstColumn);
    }
    // Done last, after the bars are set, because PlaceHeader reads the client rectangle again.
    PlaceHeader(view);
}

void Relayout(ListView& view)
{
    UpdateScrollBars(view);
    (void)InvalidateRect(view.Window(), nullptr, TRUE);
}

// Callers can pass any target: Relayout clamps it through ClampScroll before the bars or painting
// use it.
void ScrollTo(ListView& view, int top, int scrollX, int firstColumn)
{
    view.top = top;
    view.scrollX = scrollX;
    view.firstColumn = firstColumn;
    Relayout(view);
}

void EnsureVisible(ListView& view, int index)
{
    // An index out of range scrolls nothing.
    if (index < 0 || index >= Count(view))
        return;
    if (IsReport(view)) {
        const int rows = VisibleRows(view);
        // Scrolls as little as it can. Example: 10 visible rows with top 0 and index 14 give a top
        // of 14 - 10 + 1 = 5; an index already in view keeps the top.
        const int top = index < view.top ? index : index >= view.top + rows ? index - rows + 1 : view.top;
        ScrollTo(view, top, view.scrollX, view.firstColumn);
        return;
    }
    const int column = index / VisibleRows(view);
    const int shown = std::max(1, Client(view).right / ListColumnWidth(view));
    // The same rule by whole columns in list mode: the item's column becomes the first or the last
    // shown.
    const int first = column < view.firstColumn            ? column
                      : column >= view.firstColumn + shown ? column - shown + 1
                                                           : view.firstColumn;
    ScrollTo(view, view.top, view.scrollX, first);
}

// Takes the bar's current state and lets ScrollRequestTarget turn the request into a target with
// the given line and page steps; ScrollTo clamps the result.
int NewScrollPosition(HWND window, int bar, WORD request, int line, int page)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    (void)GetScrollInfo(window, bar, &info);
    return ScrollRequestTarget(info, request, line, page);
}

void OnScroll(ListView& view, int bar, WPARAM wParam)
{
    const WORD request = LOWORD(wParam);
    // Report rows scroll one line per step and visible rows minus one per page, so one row stays
    // in view across a page.
    if (bar == SB_VERT && IsReport(view)) {
        ScrollTo(view, NewScrollPosition(view.Window(), bar, request, 1, VisibleRows(view) - 1), view.scrollX,
                 view.firstColumn);
    } else if (IsReport(view)) {
        // Report columns scroll 8 pixels per line and a client width per page.
        ScrollTo(view, view.top, NewScrollPosition(view.Window(), bar, request, 8, Client(view).right),
                 view.firstColumn);
    } else if (bar == SB_HORZ) {
        // List mode moves one column per line and per page; vertical requests in list mode do
        // nothing.
        ScrollTo(view, view.top, view.scrollX, NewScrollPosition(view.Window(), bar, request, 1, 1));
    }
}

// ---- Item state ---------------------------------------------------------------------------

Reply NotifyItem(const ListView& view, UINT code, int index, UINT changed, UINT newState, UINT oldState)
{
    // The row's lParam goes with the notice only for a valid index, so the -1 of
    // LVN_DELETEALLITEMS carries 0. The Reply says both what the parent answered and whether the
    // control still exists.
    NMLISTVIEW notice{};
    notice.iItem = index;
    notice.uChanged = changed;
    notice.uNewState = newState;
    notice.uOldState = oldState;
    notice.lParam = index >= 0 && index < Count(view) ? RowAt(view, index).param : 0;
    return view.NotifyParent(code, notice.hdr);
}

void RedrawRow(const ListView& view, int index)
{
    // Widened to start at x = 0 and reach at least the client's right edge, so a row scrolled
    // sideways or narrower than the client is erased across the whole window.
    RECT rect = Bounds(view, index);
    rect.left = 0;
    rect.right = std::max<int>(rect.right, Client(view).right);
    (void)InvalidateRect(view.Window(), &rect, TRUE);
}

// Declared ahead because MakeRoom and ChangeState call each other.
bool ChangeState(ListView& view, int index, UINT state, UINT mask);

// Keeps the one-focus and single-selection rules before `index` takes the state.
void MakeRoom(ListView& view, int index, UINT newState, UINT mask)
{
    // The loop reads Count and Stands again on each pass: every ChangeState notifies the parent,
    // which may remove rows or destroy the control.
    const bool singleSelect = (StyleOf(view.Window()) & LVS_SINGLESEL) != 0;
    for (int i = 0; i < Count(view) && view.Stands(); ++i) {
        if (i == index)
            continue;
        // Only the bits this change turns on clear other rows. The inner calls only turn bits off,
        // so their own MakeRoom clears nothing and the recursion stops after one level.
        if ((mask & newState & LVIS_FOCUSED) != 0 && (RowAt(view, i).state & LVIS_FOCUSED) != 0)
            (void)ChangeState(view, i, 0, LVIS_FOCUSED);
        if (singleSelect && (mask & newState & LVIS_SELECTED) != 0 && (RowAt(view, i).state & LVIS_SELECTED) != 0)
            (void)ChangeState(view, i, 0, LVIS_SELECTED);
    }
}

// True when nothing changed or the change was made. False when the parent vetoes by answering
// nonzero to LVN_ITEMCHANGING, or when the control or the row is gone after the notices. Example:
// old SELECTED, state FOCUSED, mask SELECTED|FOCUSED gives wanted FOCUSED, changing both bits.
bool ChangeState(ListView& view, int index, UINT state, UINT mask)
{
    const UINT old = RowAt(view, index).state;
    const UINT wanted = (old & ~mask) | (state & mask);
    if (wanted == old)
        return true;
    const Reply asked = NotifyItem(view, LVN_ITEMCHANGING, index, LVIF_STATE, wanted, old);
    if (!asked.stands || asked.answer != 0)
        return false;
    // The other rows give up their focus or selection before this row takes them, so the parent
    // never sees two focused rows.
    MakeRoom(view, index, wanted, mask & (wanted ^ old));
    // Whoever heard of the changes may have removed items, or the whole control, meanwhile.
    if (!view.Stands() || index >= Count(view))
        return false;
    RowAt(view, index).state = wanted;
    if ((wanted & ~old & LVIS_FOCUSED) != 0)
        view.selectionMark = view.selectionMark < 0 ? index : view.selectionMark;
    RedrawRow(view, index);
    (void)NotifyItem(view, LVN_ITEMCHANGED, index, LVIF_STATE, wanted, old);
    return true;
}

LRESULT SetItemState(ListView& view, WPARAM index, const LVITEMA* item)
{
    if (!item)
        return FALSE;
    // wParam -1 applies the state to every row. Vetoes and refusals on single rows are ignored,
    // and the result is still TRUE.
    if (static_cast<int>(index) == -1) {
        for (int i = 0; i < Count(view); ++i)
            (void)ChangeState(view, i, item->state, item->stateMask);
        return TRUE;
    }
    if (index >= view.rows.size())
        return FALSE;
    return ChangeState(view, static_cast<int>(index), item->state, item->stateMask) ? TRUE : FALSE;
}

// The first row with the focus bit, or -1. MakeRoom keeps it to at most one row when focus is set
// through ChangeState.
int Focused(const ListView& view)
{
    for (int i = 0; i < Count(view); ++i)
        if ((RowAt(view, i).state & LVIS_FOCUSED) != 0)
            return i;
    return -1;
}

// A row matches when it has every requested bit; with neither LVNI_FOCUSED nor LVNI_SELECTED, the
// next row in that direction matches. `start` itself is skipped, so -1 going forward begins at 0.
// ABOVE and TOLEFT walk back by index, not by screen position.
LRESULT NextItem(const ListView& view, int start, UINT flags)
{
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    const bool backward = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
    for (int i = backward ? start - 1 : start + 1; i >= 0 && i < Count(view); i += backward ? -1 : 1)
        if ((RowAt(view, i).state & wanted) == wanted)
            return i;
    return -1;
}

// ---- Items and columns --------------------------------------------------------------------

// Far beyond any report a window can show; a larger sub-item number is a caller's mistake, not a
// reason to allocate billions of strings.
constexpr int MAX_SUB_ITEMS = 4096;

// Grows the row's texts to reach `subItem`, filling gaps with empty strings; a null text stores an
// empty one.
void SetText(Row& row, int subItem, LPCSTR text)
{
    if (subItem < 0 || subItem >= MAX_SUB_ITEMS)
        return;
    if (row.texts.size() <= static_cast<std::size_t>(subItem))
        row.texts.resize(static_cast<std::size_t>(subItem) + 1);
    row.texts[static_cast<std::size_t>(subItem)] = text ? text : "";
}

LRESULT InsertItem(ListView& view, const LVITEMA* item)
{
    // Only the item itself can be inserted; sub-item texts are added later through SetItem.
    if (!item || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    // An index past the end appends. The position actually used is the return value.
    const int at = std::min(item->iItem, Count(view));
    Row row;
    if ((item->mask & LVIF_TEXT) != 0)
        SetText(row, 0, item->pszText);
    if ((item->mask & LVIF_IMAGE) != 0)
        row.image = item->iImage;
    if ((item->mask & LVIF_PARAM) != 0)
        row.param = item->lParam;
    if ((item->mask & LVIF_INDENT) != 0)
        row.indent = item->iIndent;
    // The row is inserted before LVN_INSERTITEM, so the parent can query it while being told. The
    // state comes after, so state notices follow the insert notice.
    view.rows.insert(view.rows.begin() + at, row);
    if (view.selectionMark >= at)
        ++view.selectionMark;
    // When the parent destroyed the control, the position is still returned but nothing else is
    // touched.
    if (!NotifyItem(view, LVN_INSERTITEM, at, 0, 0, 0).stands)
        return at;
    if ((item->mask & LVIF_STATE) != 0 && at < Count(view))
        (void)ChangeState(view, at, item->state, item->stateMask);
    Relayout(view);
    return at;
}

// Fails for indexes out of range; the sub-item number is not checked against the columns.
LRESULT SetItem(ListView& view, const LVITEMA* item)
{
    if (!item || item->iItem < 0 || item->iItem >= Count(view))
        return FALSE;
    // Only item-level text, image and param changes are announced. Sub-item texts and indent
    // change without notices; state changes are announced by ChangeState.
    const UINT changed = item->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    if (item->iSubItem == 0 && changed != 0) {
        const UINT state = RowAt(view, item->iItem).state;
        // The parent may refuse, or remove items while it is asked.
        const Reply asked = NotifyItem(view, LVN_ITEMCHANGING, item->iItem, changed, state, state);
        // The index is checked again because the parent may have shrunk the list while it
        // answered.
        if (!asked.stands || asked.answer != 0 || item->iItem >= Count(view))
            return FALSE;
    }
    // Taken only after the notice, since removals during it could have moved the vector's storage.
    Row& row = RowAt(view, item->iItem);
    if ((item->mask & LVIF_TEXT) != 0)
        SetText(row, item->iSubItem, item->pszText);
    if (item->iSubItem == 0) {
        if ((item->mask & LVIF_IMAGE) != 0)
            row.image = item->iImage;
        if ((item->mask & LVIF_PARAM) != 0)
            row.param = item->lParam;
        if ((item->mask & LVIF_INDENT) != 0)
            row.indent = item->iIndent;
    }
    RedrawRow(view, item->iItem);
    if (item->iSubItem == 0 && changed != 0) {
        const UINT state = row.state;
        if (!NotifyItem(view, LVN_ITEMCHANGED, item->iItem, changed, state, state).stands)
            return TRUE;
    }
    // State is applied last, by ChangeState, so it gets its own vetoable notices; a veto there
    // makes the whole call return FALSE even though the other fields are already stored.
    if ((item->mask & LVIF_STATE) != 0 && item->iSubItem == 0 && item->iItem < Count(view))
        return ChangeState(view, item->iItem, item->state, item->stateMask) ? TRUE : FALSE;
    return TRUE;
}

// Cuts the text to capacity - 1 characters and always ends it with a zero; returns the number of
// characters copied. Example: "Hello" with a capacity of 4 gives "Hel" and 3.
int CopyText(const std::string& text, LPSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return static_cast<int>(length);
}

LRESULT GetItem(const ListView& view, LVITEMA* item)
{
    // Reads only the fields named in the mask and leaves the rest of the caller's structure
    // untouched.
    if (!item || item->iItem < 0 || item->iItem >= Count(view))
        return FALSE;
    const Row& row = RowAt(view, item->iItem);
    if ((item->mask & LVIF_TEXT) != 0)
        (void)CopyText(TextOf(row, item->iSubItem), item->pszText, item->cchTextMax);
    if ((item->mask & LVIF_IMAGE) != 0)
        item->iImage = row.image;
    if ((item->mask & LVIF_PARAM) != 0)
        item->lParam = row.param;
    if ((item->mask & LVIF_STATE) != 0)
        item->state = row.state & item->stateMask;
    if ((item->mask & LVIF_INDENT) != 0)
        item->iIndent = row.indent;
    return TRUE;
}

LRESULT DeleteItem(ListView& view, WPARAM index)
{
    // wParam is unsigned, so -1 is also caught here as too large.
    if (index >= view.rows.size())
        return FALSE;
    const int at = static_cast<int>(index);
    // The notice goes out while the row still exists, so the parent can read its lParam; the count
    // is checked again since the parent may have removed rows.
    if (!NotifyItem(view, LVN_DELETEITEM, at, 0, 0, 0).stands || at >= Count(view))
        return FALSE;
    view.rows.erase(view.rows.begin() + at);
    // The anchor is dropped when its own row goes and moves up one when an earlier row goes.
    if (view.selectionMark == at)
        view.selectionMark = -1;
    else if (view.selectionMark > at)
        --view.selectionMark;
    Relayout(view);
    return TRUE;
}

LRESULT DeleteAllItems(ListView& view)
{
    // A parent answering TRUE to LVN_DELETEALLITEMS does without the notice per item.
    const Reply all = NotifyItem(view, LVN_DELETEALLITEMS, -1, 0, 0, 0);
    // A destroyed control is not touched again, but the call still reports success.
    if (!all.stands)
        return TRUE;
    // The per-row notices go out with indexes 0 to n - 1 while every row still exists; the parent
    // removing rows meanwhile shortens the loop.
    if (all.answer == 0)
        for (int i = 0; i < Count(view); ++i)
            if (!NotifyItem(view, LVN_DELETEITEM, i, 0, 0, 0).stands)
                return TRUE;
    view.rows.clear();
    view.selectionMark = -1;
    // Resetting every scroll field also relayouts and repaints the empty control.
    ScrollTo(view, 0, 0, 0);
    return TRUE;
}

void SendHeaderItem(const ListView& view, UINT message, int index, const Column& column, UINT mask)
{
    // Only the fields named in `mask` are read by the header; the others are set anyway.
    HDITEMA item{};
    item.mask = mask;
    item.cxy = column.width;
    // The header gets the column's own buffer for the length of the SendMessage call.
    item.pszText = const_cast<LPSTR>(column.text.c_str());
    // The justify values of LVCFMT_ equal those of HDF_, so the masked format passes straight
    // across.
    item.fmt = (column.format & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    (void)SendMessageA(view.header, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Copies only the fields in the mask. A negative width becomes 0 and a null text becomes empty.
void ApplyColumn(Column& column, const LVCOLUMNA& source)
{
    if ((source.mask & LVCF_FMT) != 0)
        column.format = source.fmt;
    if ((source.mask & LVCF_WIDTH) != 0)
        column.width = std::max(0, source.cx);
    if ((source.mask & LVCF_TEXT) != 0)
        column.text = source.pszText ? source.pszText : "";
    if ((source.mask & LVCF_SUBITEM) != 0)
        column.subItem = source.iSubItem;
    if ((source.mask & LVCF_IMAGE) != 0)
        column.image = source.iImage;
}

LRESULT InsertColumn(ListView& view, WPARAM index, const LVCOLUMNA* source)
{
    if (!source)
        return -1;
    // An index past the end appends; the return value is the position used.
    const int at = static_cast<int>(std::min<std::size_t>(index, view.columns.size()));
    Column column;
    // Unless LVCF_SUBITEM says otherwise, a column shows the sub-item that has its position's
    // number: a column inserted at 2 shows texts[2].
    column.subItem = at;
    ApplyColumn(column, *source);
    view.columns.insert(view.columns.begin() + at, column);
    // The header item is inserted at the same position, so header and `columns` stay in step.
    SendHeaderItem(view, HDM_INSERTITEMA, at, column, HDI_WIDTH | HDI_TEXT | HDI_FORMAT);
    Relayout(view);
    return at;
}

LRESULT SetColumn(ListView& view, WPARAM index, const LVCOLUMNA* source)
{
    if (!source || index >= view.columns.size())
        return FALSE;
    // wParam was just checked, so it is used as an index directly.
    Column& column = view.columns[index];
    ApplyColumn(column, *source);
    SendHeaderItem(view, HDM_SETITEMA, static_cast<int>(index), column, HDI_WIDTH | HDI_TEXT | HDI_FORMAT);
    Relayout(view);
    return TRUE;
}

LRESULT GetColumn(const ListView& view, WPARAM index, LVCOLUMNA* target)
{
    if (!target || index >= view.columns.size())
        return FALSE;
    const Column& column = view.columns[index];
    if ((target->mask & LVCF_FMT) != 0)
        target->fmt = column.format;
    if ((target->mask & LVCF_WIDTH) != 0)
        target->cx = column.width;
    if ((target->mask & LVCF_TEXT) != 0)
        (void)CopyText(column.text, target->pszText, target->cchTextMax);
    if ((target->mask & LVCF_SUBITEM) != 0)
        target->iSubItem = column.subItem;
    if ((target->mask & LVCF_IMAGE) != 0)
        target->iImage = column.image;
    return TRUE;
}

// The rows keep their sub-item texts and the other columns keep their subItem numbers, so no cell
// changes text; only the layout moves.
LRESULT DeleteColumn(ListView& view, WPARAM index)
{
    if (index >= view.columns.size())
        return FALSE;
    view.columns.erase(view.columns.begin() + static_cast<std::ptrdiff_t>(index));
    (void)SendMessageA(view.header, HDM_DELETEITEM, index, 0);
    Relayout(view);
    return TRUE;
}

// The widest text in the column plus a margin on both sides, the title's too when asked. Example:
// texts of 40 and 70 pixels give 82; a column showing the item adds a 16-pixel icon for 98.
int FittingWidth(const ListView& view, const Column& column, bool withTitle)
{
    int widest = withTitle ? TextWidth(view, column.text) + 2 * SUBITEM_MARGIN : 0;
    for (const Row& row : view.rows)
        widest = std::max(widest, TextWidth(view, TextOf(row, column.subItem)) + 2 * SUBITEM_MARGIN);
    if (column.subItem == 0)
        widest += SmallImageSize(view).cx;
    return widest;
}

LRESULT SetColumnWidth(ListView& view, WPARAM index, int width)
{
    // List mode has one width shared by all columns, so wParam is ignored. Negative values, the
    // autosize codes among them, become 0, which ListColumnWidth treats as no fixed width.
    if (!IsReport(view)) {
        view.listColumnWidth = std::max(0, width);
        Relayout(view);
        return TRUE;
    }
    if (index >= view.columns.size())
        return FALSE;
    Column& column = view.columns[index];
    // The two autosize codes measure every row, and the second also measures the title.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        width = FittingWidth(view, column, width == LVSCW_AUTOSIZE_USEHEADER);
    column.width = std::max(0, width);
    // Only the width is sent, so the header keeps its text and format.
    SendHeaderItem(view, HDM_SETITEMA, static_cast<int>(index), column, HDI_WIDTH);
    Relayout(view);
    return TRUE;
}

// The user dragged a column's divider in the header.
void HeaderChanged(ListView& view, const NMHEADERA& notice)
{
    // Header notices without a width change, or for positions outside `columns`, are ignored.
    if (notice.iItem < 0 || notice.iItem >= static_cast<int>(view.columns.size()) || !notice.pitem ||
        (notice.pitem->mask & HDI_WIDTH) == 0)
        return;
    // The width is taken as the header reports it, without the clamp at zero that ApplyColumn
    // uses.
    view.columns[static_cast<std::size_t>(notice.iItem)].width = notice.pitem->cxy;
    Relayout(view);
}

LRESULT OnHeaderNotify(ListView& view, const NMHDR& header)
{
    // Notices from the header carry an NMHEADERA, which begins with the NMHDR passed in.
    const auto& notice = reinterpret_cast<const NMHEADERA&>(header);
    if (header.code == HDN_ITEMCHANGED) {
        HeaderChanged(view, notice);
    } else if (header.code == HDN_ITEMCLICK) {
        NMLISTVIEW click{};
        click.iItem = -1;
        // The column's position goes as iSubItem, not its subItem field; iItem -1 says no row is
        // involved.
        click.iSubItem = notice.iItem;
        (void)view.NotifyParent(LVN_COLUMNCLICK, click.hdr);
    }
    return 0;
}

// ---- Hit testing --------------------------------------------------------------------------

int ItemAt(const ListView& view, POINT point, UINT& flags, int& subItem)
{
    // Walks every row and stops at the first whose Bounds hold the point. Flags are
    // LVHT_ONITEMICON only with small images, then LVHT_ONITEMLABEL, else LVHT_NOWHERE.
    subItem = 0;
    for (int i = 0; i < Count(view); ++i) {
        const RECT bounds = Bounds(view, i);
        if (point.y < bounds.top || point.y >= bounds.bottom || point.x < bounds.left || point.x >= bounds.right)
            continue;
        const RECT icon = IconRect(view, i);
        const RECT label = LabelRect(view, i);
        if (view.smallImages && PtInRect(&icon, point))
            flags = LVHT_ONITEMICON;
        else if (PtInRect(&label, point))
            flags = LVHT_ONITEMLABEL;
        else
            flags = LVHT_NOWHERE;
        // In report mode the sub-item is the position of the column whose cell holds the x
        // coordinate; otherwise it stays 0.
        for (int column = 0; IsReport(view) && column < static_cast<int>(view.columns.size()); ++column) {
            const RECT cell = SubItemRect(view, i, column);
            if (point.x >= cell.left && point.x < cell.right)
                subItem = column;
        }
        // With full-row select, a point anywhere in the row counts as on the label, so clicks
        // beside the text still pick the row.
        if (flags == LVHT_NOWHERE && FullRowSelect(view))
            flags = LVHT_ONITEMLABEL;
        // A point inside a row but off its icon and label returns -1 with LVHT_NOWHERE.
        return flags == LVHT_NOWHERE ? -1 : i;
    }
    flags = LVHT_NOWHERE;
    // On a miss, points above the report's rows report LVHT_ABOVE; in list mode HeaderHeight is 0,
    // so only negative y does.
    if (point.y < HeaderHeight(view))
        flags = LVHT_ABOVE;
    return -1;
}

// Serves both hit-test messages and always fills the sub-item, which LVM_HITTEST callers may
// ignore.
LRESULT HitTest(const ListView& view, LVHITTESTINFO* info)
{
    if (!info)
        return -1;
    info->iItem = ItemAt(view, info->pt, info->flags, info->iSubItem);
    return info->iItem;
}

LRESULT GetItemRect(const ListView& view, WPARAM index, RECT* rect)
{
    if (!rect || index >= view.rows.size())
        return FALSE;
    const int at = static_cast<int>(index);
    // The caller passes the LVIR_ code in rect->left. LVIR_BOUNDS and any unknown code get the
    // whole row.
    switch (rect->left) {
    case LVIR_ICON:
        *rect = IconRect(view, at);
        break;
    case LVIR_LABEL:
        *rect = LabelRect(view, at);
        break;
    case LVIR_SELECTBOUNDS:
        *rect = SelectBounds(view, at);
        break;
    default:
        *rect = Bounds(view, at);
        break;
    }
    return TRUE;
}

LRESULT GetSubItemRect(const ListView& view, WPARAM index, RECT* rect)
{
    // The column position comes in rect->top and is checked against the columns; rect->left
    // carries the LVIR_ code.
    if (!rect || index >= view.rows.size() || rect->top < 0 || rect->top >= static_cast<int>(view.columns.size()))
        return FALSE;
    const int column = rect->top;
    *rect = column == 0 && rect->left == LVIR_LABEL ? LabelRect(view, static_cast<int>(index))
                                                    : SubItemRect(view, static_cast<int>(index), column);
    return TRUE;
}

// ---- Painting -----------------------------------------------------------------------------

struct Colours {
    // The colour for a cell's text.
    COLORREF text;
    // The fill colour for a cell; CLR_NONE leaves the cell unfilled.
    COLORREF background;
};

// `keepsSelection`, when given, learns whether the row is still drawn as selected: a parent that
// clears CDIS_SELECTED has the row drawn in the colours it answered, as Win32 does.
LRESULT CustomDraw(const ListView& view, HDC dc, DWORD stage, int index, int subItem, RECT rect, Colours& colours,
                   bool* keepsSelection = nullptr)
{
    // One NM_CUSTOMDRAW notice. Colours go out in clrText and clrTextBk and come back changed by
    // the parent if it chose.
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = rect;
    // Stages for the whole control pass index -1, which is sent as item 0.
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(std::max(index, 0));
    if (index >= 0) {
        const UINT state = RowAt(view, index).state;
        // Only the selected and focused bits are translated into CDIS_ flags.
        draw.nmcd.uItemState = ((state & LVIS_SELECTED) != 0 ? CDIS_SELECTED : 0) |
                               ((state & LVIS_FOCUSED) != 0 ? CDIS_FOCUS : 0);
        draw.nmcd.lItemlParam = RowAt(view, index).param;
    }
    draw.clrText = colours.text;
    draw.clrTextBk = colours.background;
    draw.iSubItem = subItem;
    const Reply reply = view.NotifyParent(NM_CUSTOMDRAW, draw.nmcd.hdr);
    // Whatever colours the parent wrote back replace the caller's, per row or per cell.
    colours = Colours{draw.clrText, draw.clrTextBk};
    if (keepsSelection)
        *keepsSelection = (draw.nmcd.uItemState & CDIS_SELECTED) != 0;
    // A control its parent destroyed while painting paints no more.
    return reply.stands ? reply.answer : CDRF_SKIPDEFAULT;
}

// A selected row shows as selected only while the list has keyboard focus or has
// LVS_SHOWSELALWAYS.
bool ShowsSelection(const ListView& view, int index)
{
    return (RowAt(view, index).state & LVIS_SELECTED) != 0 &&
           (GetFocus() == view.Window() || (StyleOf(view.Window()) & LVS_SHOWSELALWAYS) != 0);
}

// With focus, the system highlight colours; without it, window text on a button-face background,
// which marks the selection less strongly.
Colours Highlight(const ListView& view)
{
    if (GetFocus() == view.Window())
        return Colours{GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
    return Colours{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)};
}

void FillColour(HDC dc, RECT rect, COLORREF colour)
{
    (void)FillRect(dc, &rect, GdiObject<HBRUSH>(CreateSolidBrush(colour)).Get());
}

void DrawCellText(HDC dc, const std::string& text, RECT rect, int format, COLORREF colour)
{
    // Left alignment unless the column's format asks for right or centre.
    UINT alignment = DT_LEFT;
    if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        alignment = DT_RIGHT;
    else if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        alignment = DT_CENTER;
    (void)SetTextColor(dc, colour);
    // Over the cell already filled: a parent's custom drawing may have left the DC opaque.
    (void)SetBkMode(dc, TRANSPARENT);
    (void)DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                    alignment | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// One cell: the item's icon and label (column 0) or a sub-item's text.
void DrawCell(const ListView& view, HDC dc, int index, int column, const Colours& colours, bool highlighted)
{
    const Row& row = RowAt(view, index);
    const bool first = column == 0;
    // No column description in list mode or in a report without columns; the cell then shows the
    // item text aligned left.
    const Column* described = IsReport(view) && !view.columns.empty() ? &view.columns[static_cast<std::size_t>(column)]
                                                                      : nullptr;
    const int subItem = described ? described->subItem : 0;
    RECT text = first ? LabelRect(view, index) : SubItemRect(view, index, column);
    // The icon is drawn only in the first cell and only for a non-negative image, centred
    // vertically in the icon rectangle; ILD_SELECTED blends it with the highlight.
    if (first && view.smallImages && row.image >= 0) {
        const RECT icon = IconRect(view, index);
        const int y = icon.top + ((icon.bottom - icon.top) - SmallImageSize(view).cy) / 2;
        (void)ImageList_Draw(view.smallImages, row.image, dc, icon.left, y,
                             highlighted ? ILD_SELECTED : ILD_TRANSPARENT);
    }
    // With full-row select a highlighted cell is filled over its whole width; otherwise only the
    // label area is, leaving the icon on the list's background.
    const RECT fill = highlighted && FullRowSelect(view) ? SubItemRect(view, index, column) : text;
    // Unhighlighted cells with a CLR_NONE background are not filled and show the background Paint
    // laid down.
    if (highlighted || colours.background != CLR_NONE)
        FillColour(dc, fill, colours.background);
    // The text is set in from the cell's edges by the first-column or sub-item margin.
    InflateRect(&text, first ? -LABEL_MARGIN : -SUBITEM_MARGIN, 0);
    // A disabled control draws all text in grey, custom colours included.
    const COLORREF textColour = IsWindowEnabled(view.Window()) ? colours.text : GetSysColor(COLOR_GRAYTEXT);
    DrawCellText(dc, TextOf(row, subItem), text, described ? described->format : LVCFMT_LEFT, textColour);
}

void DrawRow(const ListView& view, HDC dc, int index, bool notifyItems)
{
    // Row defaults before custom drawing: the resolved text colour, and the text background as
    // given or none.
    const Colours normal{Resolved(view.textColour, COLOR_WINDOWTEXT),
                         view.textBackground == CLR_DEFAULT ? CLR_NONE : view.textBackground};
    Colours itemColours = normal;
    const RECT bounds = Bounds(view, index);
    LRESULT answer = CDRF_DODEFAULT;
    bool keepsSelection = true;
    // Rows are announced to the parent only when it asked for that at the prepaint stage with
    // CDRF_NOTIFYITEMDRAW.
    if (notifyItems)
        answer = CustomDraw(view, dc, CDDS_ITEMPREPAINT, index, 0, bounds, itemColours, &keepsSelection);
    // CDRF_SKIPDEFAULT leaves the row to the parent; this is also what a parent that destroyed the
    // control during the notice yields.
    if ((answer & CDRF_SKIPDEFAULT) != 0)
        return;
    // A parent that clears CDIS_SELECTED gets the row drawn in its own colours rather than the
    // highlight.
    const bool highlighted = keepsSelection && ShowsSelection(view, index);
    // At least one pass, so a report without columns still draws the item's icon and label.
    const int columns = IsReport(view) ? std::max<int>(1, static_cast<int>(view.columns.size())) : 1;
    for (int column = 0; column < columns; ++column) {
        Colours colours = itemColours;
        // With CDRF_NOTIFYSUBITEMDRAW each cell gets its own notice and colours, starting from the
        // row's; the answers to these notices are ignored.
        if ((answer & CDRF_NOTIFYSUBITEMDRAW) != 0 && IsReport(view))
            (void)CustomDraw(view, dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, index, column,
                             view.columns.empty() ? bounds : SubItemRect(view, index, column), colours);
        // Only the first cell shows the highlight unless full-row select is on; highlight colours
        // then replace any custom ones.
        const bool cellHighlighted = highlighted && (column == 0 || FullRowSelect(view));
        DrawCell(view, dc, index, column, cellHighlighted ? Highlight(view) : colours, cellHighlighted);
    }
    // The focus rectangle is drawn only while the list has keyboard focus, around the same area
    // SelectBounds gives.
    if (GetFocus() == view.Window() && (RowAt(view, index).state & LVIS_FOCUSED) != 0) {
        const RECT focus = SelectBounds(view, index);
        (void)DrawFocusRect(dc, &focus);
    }
    if ((answer & CDRF_NOTIFYPOSTPAINT) != 0) {
        // The colours of the postpaint notice are thrown away, since nothing is drawn after it.
        Colours unused = itemColours;
        (void)CustomDraw(view, dc, CDDS_ITEMPOSTPAINT, index, 0, bounds, unused);
    }
}

void DrawGridLines(const ListView& view, HDC dc)
{
    // Grid lines are drawn only in report mode with LVS_EX_GRIDLINES.
    if (!IsReport(view) || (view.exStyle & LVS_EX_GRIDLINES) == 0)
        return;
    const RECT client = Client(view);
    const HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    const int height = RowHeight(view);
    // One line on the last pixel of each row from under the header to the bottom of the client,
    // past the last row too. Example: header 20 and rows 17 give lines at y 36, 53, 70 and so on.
    for (int y = HeaderHeight(view) + height - 1; y < client.bottom; y += height) {
        const RECT line{0, y, client.right, y + 1};
        (void)FillRect(dc, &line, brush);
    }
    // One line on the last pixel of each column, the last column's right edge included.
    for (int column = 1; column <= static_cast<int>(view.columns.size()); ++column) {
        const int x = ColumnLeft(view, column) - 1;
        const RECT line{x, HeaderHeight(view), x + 1, client.bottom};
        (void)FillRect(dc, &line, brush);
    }
}

void Paint(const ListView& view, HDC dc)
{
    const RECT client = Client(view);
    // The background is filled first, so rows the parent skips and the space after the last row
    // show the list's background.
    FillColour(dc, client, Resolved(view.background, COLOR_WINDOW));
    // The saved DC gives the caller back its font and background mode after painting.
    const SavedDC saved(dc);
    (void)SelectObject(dc, FontOf(view));
    (void)SetBkMode(dc, TRANSPARENT);
    Colours none{0, 0};
    // The prepaint answer decides whether rows are painted here and which later notices follow.
    const LRESULT answer = CustomDraw(view, dc, CDDS_PREPAINT, -1, 0, client, none);
    if ((answer & CDRF_SKIPDEFAULT) == 0) {
        DrawGridLines(view, dc);
        // Stops as soon as the parent destroys the control in one of the notices.
        for (int i = 0; i < Count(view) && view.Stands(); ++i) {
            const RECT bounds = Bounds(view, i);
            // Only rows that overlap the client below the header are drawn; the update region is
            // not consulted.
            if (bounds.bottom > HeaderHeight(view) && bounds.top < client.bottom && bounds.right > 0 &&
                bounds.left < client.right)
                DrawRow(view, dc, i, (answer & CDRF_NOTIFYITEMDRAW) != 0);
        }
    }
    if ((answer & CDRF_NOTIFYPOSTPAINT) != 0)
        (void)CustomDraw(view, dc, CDDS_POSTPAINT, -1, 0, client, none);
}

// ---- Mouse and keyboard -------------------------------------------------------------------

void SelectOnly(ListView& view, int index)
{
    // Clears the selection of every other row, then selects and focuses `index`. With -1 it only
    // clears, and the focus stays where it was.
    for (int i = 0; i < Count(view); ++i)
        if (i != index && (RowAt(view, i).state & LVIS_SELECTED) != 0)
            (void)ChangeState(view, i, 0, LVIS_SELECTED);
    if (index >= 0)
        (void)ChangeState(view, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void SelectRange(ListView& view, int from, int to)
{
    // The range runs between the two ends in either order. Example: anchor 7 and target 3 select
    // rows 3 to 7 and clear all others.
    const auto [low, high] = std::minmax(from, to);
    for (int i = 0; i < Count(view); ++i) {
        const bool inside = i >= low && i <= high;
        (void)ChangeState(view, i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    (void)ChangeState(view, to, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Moves the focus (and the selection, by the modifiers) to `index`.
void MoveTo(ListView& view, int index, bool shift, bool ctrl)
{
    const bool multiple = (StyleOf(view.Window()) & LVS_SINGLESEL) == 0;
    // Shift extends from the anchor. Ctrl moves only the focus and leaves the selection alone.
    // Anything else selects just the target and makes it the anchor.
    if (shift && multiple && view.selectionMark >= 0) {
        SelectRange(view, view.selectionMark, index);
    } else if (ctrl && multiple) {
        (void)ChangeState(view, index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(view, index);
        view.selectionMark = index;
    }
    // Whatever the modifiers, the target is scrolled into view.
    EnsureVisible(view, index);
}

// False when the parent destroyed the control as it heard.
[[nodiscard]] bool Notify(const ListView& view, UINT code, int index, int subItem, POINT point)
{
    // Mouse notices carry the row, the column position and the point of the click.
    NMITEMACTIVATE notice{};
    notice.iItem = index;
    notice.iSubItem = subItem;
    notice.ptAction = point;
    // A miss sends row -1 with lParam 0.
    notice.lParam = index >= 0 ? RowAt(view, index).param : 0;
    return view.NotifyParent(code, notice.hdr).stands;
}

// The list takes the focus first, so the rows it selects are drawn in the focused highlight.
void ButtonDown(ListView& view, WPARAM keys, LPARAM lParam, bool right)
{
    (void)SetFocus(view.Window());
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    UINT flags = 0;
    int subItem = 0;
    const int hit = ItemAt(view, point, flags, subItem);
    const bool multiple = (StyleOf(view.Window()) & LVS_SINGLESEL) == 0;
    if (hit < 0) {
        // A left press on empty space clears the selection unless Ctrl is held; a right press
        // there changes nothing.
        if ((keys & MK_CONTROL) == 0 && !right)
            SelectOnly(view, -1);
    } else if (right) {
        // A right press keeps a selection that already includes the row, so a context menu can act
        // on all selected rows; it also moves the anchor there.
        if ((RowAt(view, hit).state & LVIS_SELECTED) == 0)
            SelectOnly(view, hit);
        view.selectionMark = hit;
    } else if ((keys & MK_CONTROL) != 0 && multiple) {
        (void)ChangeState(view, hit, (RowAt(view, hit).state ^ LVIS_SELECTED) | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
        view.selectionMark = hit;
    } else {
        MoveTo(view, hit, (keys & MK_SHIFT) != 0, false);
    }
    // Only a left press on a control that survived its notices arms the NM_CLICK of the release.
    if (!right && view.Stands())
        view.leftDown = true;
}

// False when the parent destroyed the control as it heard of the click.
[[nodiscard]] bool ButtonUp(const ListView& view, LPARAM lParam, UINT code)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    UINT flags = 0;
    int subItem = 0;
    const int hit = ItemAt(view, point, flags, subItem);
    // The release point is hit-tested again, so a release away from the pressed row reports
    // whatever lies under it, or -1.
    return Notify(view, code, hit, subItem, point);
}

// Returns the index the key should move to; values out of range, such as -1, are dropped by
// KeyDown.
int KeyTarget(const ListView& view, WPARAM key)
{
    // With no focused row, movement counts from row 0.
    const int current = std::max(0, Focused(view));
    const int last = Count(view) - 1;
    const int page = std::max(1, VisibleRows(view) - 1);
    // Left and right move only in list mode, by one whole column of items; in report mode they
    // return -1 and do nothing.
    const int across = IsReport(view) ? 0 : VisibleRows(view);
    switch (key) {
    case VK_UP:
        return current - 1;
    case VK_DOWN:
        // Down with no focus goes to row 0 instead of skipping it.
        return Focused(view) < 0 ? 0 : current + 1;
    case VK_LEFT:
        return across ? current - across : -1;
    case VK_RIGHT:
        // Right stops at the last item; left past the first column gives a negative index and does
        // nothing.
        return across ? std::min(current + across, last) : -1;
    case VK_PRIOR:
        // Paging moves visible rows minus one, at least one. Example: focus 12 with 10 visible
        // rows: Page Down goes to 21, or to the last row if that comes first.
        return std::max(0, current - page);
    case VK_NEXT:
        return std::min(last, current + page);
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    case VK_SPACE:
        return current;
    default:
        return -1;
    }
}

void KeyDown(ListView& view, WPARAM key, LPARAM keyData)
{
    // Every key is reported as LVN_KEYDOWN with the flags from the high word of lParam, before it
    // moves anything.
    NMLVKEYDOWN notice{};
    notice.wVKey = static_cast<WORD>(key);
    notice.flags = static_cast<UINT>(HIWORD(static_cast<DWORD_PTR>(keyData)));
    // The parent's answer is ignored; only the control's destruction stops the key.
    if (!view.NotifyParent(LVN_KEYDOWN, notice.hdr).stands)
        return;
    const int target = KeyTarget(view, key);
    if (target < 0 || target >= Count(view))
        return;
    // Space ignores Ctrl, so it selects the focused row alone unless Shift extends the selection.
    MoveTo(view, target, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0 && key != VK_SPACE);
}

LRESULT SetExtendedStyle(ListView& view, WPARAM mask, LPARAM style)
{
    const DWORD old = view.exStyle;
    // A zero mask changes every bit. Example: old GRIDLINES with mask and style FULLROWSELECT
    // gives both styles and returns GRIDLINES.
    const DWORD applied = mask == 0 ? 0xFFFFFFFF : static_cast<DWORD>(mask);
    view.exStyle = (old & ~applied) | (static_cast<DWORD>(style) & applied);
    Relayout(view);
    return static_cast<LRESULT>(old);
}

// Any value other than LVSIL_SMALL or LVSIL_STATE selects the normal list. Only the small list is
// used in geometry and painting; the normal and state lists are stored and handed back here.
LRESULT SetImageList(ListView& view, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST* slot = which == LVSIL_SMALL   ? &view.smallImages
                       : which == LVSIL_STATE ? &view.stateImages
                                              : &view.normalImages;
    const HIMAGELIST old = *slot;
    *slot = list;
    Relayout(view);
    // Returns the list that was in the slot before, or null.
    return reinterpret_cast<LRESULT>(old);
}

HIMAGELIST ImageList(const ListView& view, WPARAM which)
{
    return which == LVSIL_SMALL ? view.smallImages : which == LVSIL_STATE ? view.stateImages : view.normalImages;
}

void Create(ListView& view)
{
    // Registers the header class before creating the header, in case the list view class was
    // registered without it.
    RegisterHeaderClass();
    // Full drag: the header changes a column's width as its divider moves, and the cells follow.
    const DWORD disabled = IsWindowEnabled(view.Window()) ? 0U : WS_DISABLED;
    view.header = CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG | disabled, 0, 0,
                                  0, 0, view.Window(), nullptr, nullptr, nullptr);
    // Relayout places and shows or hides the header for the current mode.
    Relayout(view);
}

LRESULT Message(ListView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Control messages; any message not handled here goes to DefWindowProcA.
    switch (message) {
    case LVM_GETBKCOLOR:
        // Returns the colour in effect, so CLR_DEFAULT comes back as the system window colour.
        return static_cast<LRESULT>(Resolved(view.background, COLOR_WINDOW));
    case LVM_SETBKCOLOR:
        // Setting a colour repaints the whole control through Relayout.
        view.background = static_cast<COLORREF>(lParam);
        Relayout(view);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(Resolved(view.textColour, COLOR_WINDOWTEXT));
    case LVM_SETTEXTCOLOR:
        view.textColour = static_cast<COLORREF>(lParam);
        Relayout(view);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        // Unlike the other colours, this one is returned as stored, CLR_DEFAULT included.
        return static_cast<LRESULT>(view.textBackground);
    case LVM_SETTEXTBKCOLOR:
        view.textBackground = static_cast<COLORREF>(lParam);
        Relayout(view);
        return TRUE;
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(ImageList(view, wParam));
    case LVM_SETIMAGELIST:
        return SetImageList(view, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETITEMCOUNT:
        return Count(view);
    case LVM_GETITEMA:
        return GetItem(view, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA:
        return SetItem(view, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_INSERTITEMA:
        return InsertItem(view, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_DELETEITEM:
        return DeleteItem(view, wParam);
    case LVM_DELETEALLITEMS:
        return DeleteAllItems(view);
    case LVM_GETNEXTITEM:
        // wParam is the start index, -1 to begin before the first row; lParam carries the LVNI_
        // flags.
        return NextItem(view, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETITEMRECT:
        return GetItemRect(view, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT:
        return GetSubItemRect(view, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETSTRINGWIDTHA:
        // Measured in the control's font; a null string measures 0.
        return lParam ? TextWidth(view, reinterpret_cast<LPCSTR>(lParam)) : 0;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        return HitTest(view, reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE:
        // lParam is ignored; rows are always scrolled fully into view.
        EnsureVisible(view, static_cast<int>(wParam));
        return TRUE;
    case LVM_REDRAWITEMS:
    // Both repaint the whole control and ignore the row range they are given.
    case LVM_UPDATE:
        (void)InvalidateRect(view.Window(), nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMNA:
        return GetColumn(view, wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA:
        return SetColumn(view, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_INSERTCOLUMNA:
        return InsertColumn(view, wParam, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN:
        return DeleteColumn(view, wParam);
    case LVM_GETCOLUMNWIDTH:
        // List mode returns the shared width whatever wParam says.
        if (!IsReport(view))
            return ListColumnWidth(view);
        // A column out of range answers 0.
        return wParam < view.columns.size() ? view.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
        return SetColumnWidth(view, wParam, GET_X_LPARAM(lParam));
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(view.header);
    case LVM_GETTOPINDEX:
        // In list mode the top index is the first item of the first column shown. Example:
        // firstColumn 2 at 10 per column gives 20.
        return IsReport(view) ? view.top : view.firstColumn * VisibleRows(view);
    case LVM_GETCOUNTPERPAGE:
        // List mode counts the rows of one column times the whole columns that fit, at least one.
        return IsReport(view)
                   ? VisibleRows(view)
                   : VisibleRows(view) * std::max(1, static_cast<int>(Client(view).right / ListColumnWidth(view)));
    case LVM_SETITEMSTATE:
        return SetItemState(view, wParam, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMSTATE:
        // lParam is the mask of state bits asked for; a row out of range answers 0.
        return wParam < view.rows.size() ? static_cast<LRESULT>(view.rows[wParam].state & static_cast<UINT>(lParam))
                                         : 0;
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item || wParam >= view.rows.size())
            return 0;
        // Returns the number of characters copied. The row comes from wParam and the sub-item from
        // the caller's structure.
        return CopyText(TextOf(view.rows[wParam], item->iSubItem), item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMTEXTA: {
        const auto* given = reinterpret_cast<const LVITEMA*>(lParam);
        if (!given)
            return FALSE;
        // A copy with the mask forced to text and the row from wParam, so the caller's structure
        // is not changed and the usual SetItem notices apply.
        LVITEMA item = *given;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        return SetItem(view, &item);
    }
    case LVM_SETITEMCOUNT:
        // Only a hint of what is coming: never worth more than a modest reservation.
        view.rows.reserve(std::min<WPARAM>(wParam, 65536));
        return TRUE;
    case LVM_GETSELECTEDCOUNT:
        // Counts every row with the selected bit.
        return std::count_if(view.rows.begin(), view.rows.end(),
                             [](const Row& row) { return (row.state & LVIS_SELECTED) != 0; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return SetExtendedStyle(view, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(view.exStyle);
    case LVM_GETSELECTIONMARK:
        return view.selectionMark;
    // The new anchor is stored unchecked; the old one is returned.
    case LVM_SETSELECTIONMARK: {
        const int old = view.selectionMark;
        view.selectionMark = static_cast<int>(lParam);
        return old;
    }
    default:
        return DefWindowProcA(view.Window(), message, wParam, lParam);
    }
}

// Window messages are handled here; everything else goes to Message.
LRESULT WindowMessage(ListView& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        Create(view);
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
        // Geometry depends on the client size and the style, so both a resize and a mode change
        // clamp the scroll and repaint.
        Relayout(view);
        return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // Both paint paths run through PaintControl into Paint, which gets wParam as the DC.
        return PaintControl(view.Window(), reinterpret_cast<HDC>(wParam), [&](HDC dc) { Paint(view, dc); });
    case WM_ERASEBKGND:
        // Paint fills the whole client itself, so the background is not erased here.
        return 1;
    case WM_ENABLE:
        // The header goes with the list, so that its captions grey as the items do.
        (void)EnableWindow(view.header, static_cast<BOOL>(wParam));
        (void)InvalidateRect(view.Window(), nullptr, TRUE);
        // The styled edge is drawn in the frame and depends on the enabled state, so it is redrawn
        // too.
        detail::RedrawStyledEdge(view.Window());
        return 0;
    case WM_NCPAINT:
        // The non-client frame is painted with the styled edge instead of the default one.
        return detail::PaintFrameWithStyledEdge(view.Window(), wParam);
    case WM_THEMECHANGED:
        detail::RedrawFrame(view.Window());
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        (void)InvalidateRect(view.Window(), nullptr, TRUE);
        NMHDR header{};
        (void)view.NotifyParent(message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, header);
        return 0;
    }
    case WM_SETFONT:
        // The font handle is only kept here. The header gets the same font, and Relayout follows
        // because the row height depends on it.
        view.font = reinterpret_cast<HFONT>(wParam);
        (void)SendMessageA(view.header, WM_SETFONT, wParam, lParam);
        Relayout(view);
        return 0;
    case WM_GETFONT:
        // Null while the stock GUI font is in use, since FontOf fills that in without storing it.
        return reinterpret_cast<LRESULT>(view.font);
    case WM_GETDLGCODE:
        // Arrows and characters reach the list even inside a dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(view, message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // Each wheel message scrolls one line whatever the size of its delta: rows in report mode,
        // columns in list mode.
        OnScroll(view, IsReport(view) ? SB_VERT : SB_HORZ,
                 GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ButtonDown(view, wParam, lParam, message == WM_RBUTTONDOWN);
        return 0;
    case WM_LBUTTONUP:
        // A release without an earlier press on this control, such as after a drag from elsewhere,
        // sends no NM_CLICK.
        if (view.leftDown) {
            view.leftDown = false;
            (void)ButtonUp(view, lParam, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONUP:
        // After NM_RCLICK, DefWindowProcA turns the release into WM_CONTEXTMENU, unless the parent
        // destroyed the control meanwhile.
        if (!ButtonUp(view, lParam, NM_RCLICK))
            return 0;
        return DefWindowProcA(view.Window(), message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // A double click first selects as a press does, then reports NM_DBLCLK instead of
        // NM_CLICK.
        ButtonDown(view, wParam, lParam, false);
        if (!view.Stands())
            return 0;
        // Cleared so the release that follows a double click sends no NM_CLICK.
        view.leftDown = false;
        (void)ButtonUp(view, lParam, NM_DBLCLK);
        return 0;
    case WM_KEYDOWN:
        KeyDown(view, wParam, lParam);
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only the list's own header is answered; notices from any other window get 0.
        if (header && header->hwndFrom == view.header)
            return OnHeaderNotify(view, *header);
        return 0;
    }
    default:
        return Message(view, message, wParam, lParam);
    }
}

} // namespace

LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // All messages pass through WindowMessage first, then Message.
    return WindowMessage(*this, message, wParam, lParam);
}

void RegisterListViewClass()
{
    // The header class is registered with the list view, so lists created later can make their
    // headers; CS_DBLCLKS lets double clicks arrive as WM_LBUTTONDBLCLK.
    RegisterHeaderClass();
    (void)RegisterControlInstanceClass<ListView>(WC_LISTVIEWA, CS_DBLCLKS);
}
