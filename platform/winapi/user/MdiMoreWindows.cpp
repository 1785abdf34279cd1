/*
 * Runs a modal list of documents for the window menu and activates the one picked. ChooseChild
 * collects the titles and the active index and copies the child list. RunSelectWindow builds a
 * SelectWindowRequest, disables the owner and creates the dialog with the request as its creation
 * data. It then runs a modal loop until the request holds an answer. SelectWindowDialog keeps the
 * scroll offset itself and writes the selection and the answer into the request. After the loop
 * the owner is enabled again before the dialog is destroyed, and the picked index is looked up in
 * the copied list.
 */
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/DisabledWindows.h"
#include "platform/winapi/user/MdiClient.h"
#include "platform/winapi/user/ModalWindow.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

// "Select Window", the window menu's "More Windows..." dialog: every document by its title in a
// list, the active one selected, OK and Cancel. A double click, Enter or OK activates the selected
// document; Escape, Cancel or the close button leave things as they are. The list is drawn by the
// dialog itself, so the window layer needs no list box class for it; a scroll bar control at its
// right edge scrolls it when the titles outnumber its rows.

namespace winapi_user::detail {

namespace {

constexpr const char* SELECT_CLASS = "MDISelectWindow";
constexpr const char* SELECT_CAPTION = "Select Window";
// This style must match the one given to AdjustWindowRectEx in RunSelectWindow, or the client area
// would not come out at ClientSize.
constexpr DWORD SELECT_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
constexpr int MARGIN = 8;
constexpr int LIST_WIDTH = 240;
constexpr int VISIBLE_ROWS = 10;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int EDGE = 2;
constexpr int WHEEL_LINES = 3; // rows scrolled by one notch of the mouse wheel

// The row height is DialogFont's text height on a screen DC plus 2 pixels. The inner scope ends
// the font's selection before the DC is released.
int RowHeight()
{
    const HDC dc = GetDC(nullptr);
    TEXTMETRICA metrics{};
    {
        const SelectionGuard font(dc, DialogFont());
        (void)GetTextMetricsA(dc, &metrics);
    }
    (void)ReleaseDC(nullptr, dc);
    return metrics.tmHeight + 2;
}

// What the dialog shows and, once answered, the index picked (or nothing when cancelled).
struct SelectWindowRequest {
    std::vector<std::string> titles;
    // Index into titles, clamped by Select to the last title.
    std::size_t selected = 0;
    // Measured once per request, when it is built.
    int rowHeight = RowHeight();
    // The outer optional stays empty until the dialog answers, and that emptiness is what keeps
    // the modal loop running. An empty inner value means cancelled; a filled one is the picked
    // index.
    std::optional<std::optional<std::size_t>> answer;

    // For example, 4 titles give 4 rows, so the list shrinks to fit, while 25 titles give 10 rows.
    [[nodiscard]] int Rows() const { return std::min(VISIBLE_ROWS, static_cast<int>(titles.size())); }
    [[nodiscard]] bool Overflows() const { return titles.size() > static_cast<std::size_t>(VISIBLE_ROWS); }
    [[nodiscard]] RECT ListRect() const
    {
        // With a row height of 15 and 10 rows this is {8,8,248,162}: 150 pixels of rows plus a
        // 2-pixel edge on each side.
        return RECT{MARGIN, MARGIN, MARGIN + LIST_WIDTH, MARGIN + Rows() * rowHeight + 2 * EDGE};
    }
    [[nodiscard]] RECT InsideEdge() const
    {
        RECT inside = ListRect();
        (void)InflateRect(&inside, -EDGE, -EDGE);
        return inside;
    }
    [[nodiscard]] SIZE ClientSize() const
    {
        // Continuing that example, the client area is 256 by 201 (162 + 8 + 23 + 8).
        return SIZE{LIST_WIDTH + 2 * MARGIN, ListRect().bottom + MARGIN + BUTTON_HEIGHT + MARGIN};
    }
};

// The dialog window; the request it answers is its creator's and outlives it.
class SelectWindowDialog final : public ControlInstance {
public:
    // lpCreateParams must point to a SelectWindowRequest; RunSelectWindow passes its local
    // request, which lives until after DestroyWindow.
    SelectWindowDialog(HWND window, const CREATESTRUCTA& create)
        : ControlInstance(window), m_request(*static_cast<SelectWindowRequest*>(create.lpCreateParams))
    {
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateButtons() const;
    void CreateScrollBar();
    // The list inside its edge, less the scroll bar.
    [[nodiscard]] RECT RowsRect() const;
    void Erase(HDC dc) const;
    struct SelectionColours {
        HBRUSH band;
        COLORREF text;
    };
    [[nodiscard]] SelectionColours AskSelectionColours(HDC dc) const;
    void Paint() const;
    void Select(std::size_t index);
    void ScrollTo(std::size_t top);
    void Scroll(WORD code, WORD position);
    void Wheel(short delta);
    void Key(WPARAM key);
    [[nodiscard]] std::optional<std::size_t> RowAt(POINT point) const;
    // Setting the outer optional is what ends the modal loop, whichever way the dialog was
    // answered.
    void Answer(bool ok) { m_request.answer = ok ? std::optional<std::size_t>(m_request.selected) : std::nullopt; }

    SelectWindowRequest& m_request;
    // Index of the title in the top row.
    std::size_t m_top = 0;
    // Stays null when every title fits, and RowsRect and ScrollTo check for that.
    HWND m_scrollBar = nullptr;
};

void SelectWindowDialog::CreateButtons() const
{
    RegisterButtonClass();
    const int y = m_request.ListRect().bottom + MARGIN;
    const std::pair<int, const char*> buttons[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    // The buttons are right-aligned under the list: OK sits at x 92 (8 + 240 - 150 - 6) and Cancel
    // at 173, so Cancel ends at 248, the list's right edge.
    int x = MARGIN + LIST_WIDTH - 2 * BUTTON_WIDTH - BUTTON_GAP;
    for (const auto& [id, label] : buttons) {
        const DWORD kind = id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Each button's id goes in the menu slot, so its WM_COMMAND reaches Handle with IDOK or
        // IDCANCEL.
        const HWND button = CreateWindowExA(0, WC_BUTTONA, label, WS_CHILD | WS_VISIBLE | kind, x, y, BUTTON_WIDTH,
                                            BUTTON_HEIGHT, Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                            nullptr, nullptr);
        (void)SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
}

void SelectWindowDialog::CreateScrollBar()
{
    if (!m_request.Overflows())
        return;
    RegisterScrollBarClass();
    const RECT list = m_request.InsideEdge();
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    // The bar sits inside the sunken edge at the list's right side, and RowsRect takes its width
    // off the rows.
    m_scrollBar = CreateWindowExA(0, WC_SCROLLBARA, "", WS_CHILD | WS_VISIBLE | SBS_VERT, list.right - width, list.top,
                                  width, list.bottom - list.top, Window(), nullptr, nullptr, nullptr);
    // With 14 titles the range is 0 to 13 with a page of 10, so the thumb's last position is 4 (13
    // - 10 + 1), the same limit ScrollTo puts on m_top.
    const SCROLLINFO info{sizeof(SCROLLINFO),
                          SIF_RANGE | SIF_PAGE,
                          0,
                          static_cast<int>(m_request.titles.size()) - 1,
                          static_cast<UINT>(m_request.Rows()),
                          0,
                          0};
    (void)SetScrollInfo(m_scrollBar, SB_CTL, &info, FALSE);
}

RECT SelectWindowDialog::RowsRect() const
{
    RECT rows = m_request.InsideEdge();
    if (m_scrollBar)
        rows.right -= GetSystemMetrics(SM_CXVSCROLL);
    return rows;
}

// The whole client area gets the button face colour, and Handle returns 1 so the background counts
// as erased.
void SelectWindowDialog::Erase(HDC dc) const
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    (void)FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

// The window's own answer to WM_CTLCOLORSELECTION (a skin that took the dialog over answers it),
// else the highlight colours.
SelectWindowDialog::SelectionColours SelectWindowDialog::AskSelectionColours(HDC dc) const
{
    (void)SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const auto band = reinterpret_cast<HBRUSH>(
        SendMessageA(Window(), WM_CTLCOLORSELECTION, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Window())));
    if (!band)
        return SelectionColours{GetSysColorBrush(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    // If a brush comes back, the text colour is whatever the DC holds after the call: the
    // highlight text, unless the handler changed it.
    return SelectionColours{band, GetTextColor(dc)};
}

void SelectWindowDialog::Paint() const
{
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(Window(), &ps);
    RECT edge = m_request.ListRect();
    (void)DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    const RECT list = RowsRect();
    (void)FillRect(dc, &list, GetSysColorBrush(COLOR_WINDOW));
    const SelectionGuard font(dc, DialogFont());
    (void)SetBkMode(dc, TRANSPARENT);
    const int height = m_request.rowHeight;
    // The colours are asked for once per paint, not once per row.
    const SelectionColours selection = AskSelectionColours(dc);
    // The loop stops at the visible row count or the last title, whichever comes first.
    for (int row = 0; row < m_request.Rows() && m_top + static_cast<std::size_t>(row) < m_request.titles.size();
         ++row) {
        const std::size_t index = m_top + static_cast<std::size_t>(row);
        // Row 2 with a height of 15, for example, spans list.top + 30 to list.top + 45.
        const RECT item{list.left, list.top + row * height, list.right, list.top + (row + 1) * height};
        const bool selected = index == m_request.selected;
        if (selected)
            (void)FillRect(dc, &item, selection.band);
        (void)SetTextColor(dc, selected ? selection.text : GetSysColor(COLOR_WINDOWTEXT));
        RECT text{item.left + 2, item.top, item.right - 2, item.bottom};
        (void)DrawTextA(dc, m_request.titles[index].c_str(), -1, &text,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (selected)
            (void)DrawFocusRect(dc, &item);
    }
    (void)EndPaint(Window(), &ps);
}

// The selection moves and the list follows it.
void SelectWindowDialog::Select(std::size_t index)
{
    // For example, Page Down from 8 with 12 titles asks for 18, which is clamped to 11.
    m_request.selected = std::min(index, m_request.titles.size() - 1);
    const auto rows = static_cast<std::size_t>(m_request.Rows());
    // A selection above the top row becomes the top row; one below the bottom row becomes the
    // bottom row. For example, selecting 11 with 10 rows makes the top 2.
    if (m_request.selected < m_top)
        ScrollTo(m_request.selected);
    else if (m_request.selected >= m_top + rows)
        ScrollTo(m_request.selected + 1 - rows);
    // The rows are repainted even when nothing scrolled, so the selection band moves.
    const RECT list = RowsRect();
    (void)InvalidateRect(Window(), &list, FALSE);
}

// The list shows the rows from `top`, as far as the last one fills the bottom row; the selection
// stays where it is.
void SelectWindowDialog::ScrollTo(std::size_t top)
{
    // The top is capped at the title count minus the row count. For example, 12 titles and 10 rows
    // cap it at 2, and 10 or fewer titles cap it at 0.
    m_top = std::min(top, m_request.titles.size() - static_cast<std::size_t>(m_request.Rows()));
    if (m_scrollBar)
        (void)SetScrollPos(m_scrollBar, SB_CTL, static_cast<int>(m_top), TRUE);
    const RECT list = RowsRect();
    (void)InvalidateRect(Window(), &list, FALSE);
}

void SelectWindowDialog::Scroll(WORD code, WORD position)
{
    const auto page = static_cast<std::size_t>(m_request.Rows());
    switch (code) {
    case SB_LINEUP:
        // Guarded, since m_top is unsigned and would wrap below 0.
        ScrollTo(m_top > 0 ? m_top - 1 : 0);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_top + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(m_top > page ? m_top - page : 0);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_top + page);
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        // The count is passed as is and ScrollTo's cap turns it into the last full page.
        ScrollTo(m_request.titles.size());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position arrives as the 16-bit high word of wParam.
        ScrollTo(position);
        break;
    default:
        break;
    }
}

// The wheel comes to the focus window, the dialog, and scrolls its list by rows.
void SelectWindowDialog::Wheel(short delta)
{
    // WHEEL_DELTA is 120. One notch forward (+120) gives -3 rows, up the list, and one notch back
    // gives +3. A partial delta of 40 gives -1.
    const long rows = -static_cast<long>(delta) * WHEEL_LINES / WHEEL_DELTA;
    // A negative result is clamped to 0 before it turns unsigned.
    ScrollTo(static_cast<std::size_t>(std::max(0L, static_cast<long>(m_top) + rows)));
}

void SelectWindowDialog::Key(WPARAM key)
{
    // The selection is copied first, since Select changes it.
    const std::size_t selected = m_request.selected;
    const auto page = static_cast<std::size_t>(m_request.Rows());
    switch (key) {
    case VK_UP:
        Select(selected > 0 ? selected - 1 : 0);
        break;
    case VK_DOWN:
        Select(selected + 1);
        break;
    case VK_PRIOR:
        Select(selected > page ? selected - page : 0);
        break;
    case VK_NEXT:
        Select(selected + page);
        break;
    case VK_HOME:
        Select(0);
        break;
    case VK_END:
        Select(m_request.titles.size() - 1);
        break;
    case VK_RETURN:
        Answer(true);
        break;
    case VK_ESCAPE:
        Answer(false);
        break;
    default:
        break;
    }
}

std::optional<std::size_t> SelectWindowDialog::RowAt(POINT point) const
{
    const RECT list = RowsRect();
    if (!PtInRect(&list, point))
        return std::nullopt;
    // For example, a click 40 pixels below the rows' top with a row height of 15 is row 2, counted
    // from m_top.
    const std::size_t index = m_top + static_cast<std::size_t>((point.y - list.top) / m_request.rowHeight);
    return index < m_request.titles.size() ? std::optional<std::size_t>(index) : std::nullopt;
}

LRESULT SelectWindowDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateButtons();
        CreateScrollBar();
        // This scrolls the initial selection into view. With 20 titles and the 15th selected
        // (index 14), the top becomes 5.
        Select(m_request.selected);
        return 0;
    case WM_ERASEBKGND:
        Erase(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETDLGCODE:
        // The dialog asks for every key, so arrows, Enter and Escape arrive as WM_KEYDOWN.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        Key(wParam);
        return 0;
    case WM_VSCROLL:
        Scroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    // Double clicks arrive only because the class is registered with CS_DBLCLKS.
    case WM_LBUTTONDBLCLK:
        if (const auto row = RowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            Select(*row);
            // A single click only selects, while a double click also answers OK. A click outside
            // the rows just takes the focus.
            if (message == WM_LBUTTONDBLCLK)
                Answer(true);
        }
        (void)SetFocus(Window());
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            Answer(LOWORD(wParam) == IDOK);
        return 0;
    case WM_CLOSE:
        // The close button only answers; the window itself is destroyed by RunSelectWindow after
        // the loop.
        Answer(false);
        return 0;
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

// Runs the dialog over `owner`; the index picked, or nothing.
std::optional<std::size_t> RunSelectWindow(HWND owner, std::vector<std::string> titles, std::size_t selected)
{
    // A failed registration counts as cancelled.
    if (!RegisterControlInstanceClass<SelectWindowDialog>(SELECT_CLASS, CS_DBLCLKS))
        return std::nullopt;
    SelectWindowRequest request;
    request.titles = std::move(titles);
    request.selected = selected;
    RestoreMinimisedOwner(owner);
    const SIZE client = request.ClientSize();
    RECT frame{0, 0, client.cx, client.cy};
    (void)AdjustWindowRectEx(&frame, SELECT_STYLE, FALSE, WS_EX_DLGMODALFRAME);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT at = CentredPlace(owner, size);
    DisabledWindows disabled;
    // The owner stays disabled until disabled.Restore() after the loop, so only the dialog takes
    // input.
    disabled.Disable(owner);
    const HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, SELECT_CLASS, SELECT_CAPTION, SELECT_STYLE, at.x, at.y,
                                     size.cx, size.cy, owner, nullptr, nullptr, &request);
    if (!box)
        return std::nullopt;
    (void)ShowWindow(box, SW_SHOW);
    (void)SetFocus(box);
    (void)RunModalLoop(box, [&request] { return request.answer.has_value(); });
    // The owner is enabled again before the dialog goes, so that the activation returns to it.
    const bool wasActive = GetActiveWindow() == box;
    // Reactivation happens only if the dialog held it and the owner still exists.
    disabled.Restore();
    (void)DestroyWindow(box);
    if (wasActive && IsWindow(owner))
        (void)SetActiveWindow(owner);
    // If the loop returned without an answer, the result counts as cancelled.
    return request.answer.value_or(std::nullopt);
}

} // namespace

void MdiClient::ChooseChild()
{
    std::vector<std::string> titles;
    for (HWND child : m_children)
        titles.push_back(WindowText(child));
    const auto active = std::find(m_children.begin(), m_children.end(), m_active);
    // The active document's position in m_children, or 0 when there is none.
    const std::size_t selected = active != m_children.end() ? static_cast<std::size_t>(active - m_children.begin()) : 0;
    // The picked index refers to this copy, which stays fixed while the modal loop runs; IsWindow
    // then rejects a document destroyed in the meantime.
    const std::vector<HWND> children = m_children;
    const std::optional<std::size_t> picked = RunSelectWindow(m_frame, std::move(titles), selected);
    if (!picked || !IsWindow(children[*picked]))
        return;
    // A minimised document is restored before it is activated.
    if (IsIconic(children[*picked]))
        (void)ShowWindow(children[*picked], SW_RESTORE);
    Activate(children[*picked]);
}

} // namespace winapi_user::detail
