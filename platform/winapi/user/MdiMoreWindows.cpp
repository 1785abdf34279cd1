#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/DisabledWindows.h"
#include "platform/winapi/user/MdiClient.h"
#include "platform/winapi/user/ModalWindow.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

// "Select Window", the window menu's "More Windows..." dialog: every document by its title in a
// list, the active one selected, OK and Cancel. A double click, Enter or OK activates the selected
// document; Escape, Cancel or the close button leave things as they are. The list is drawn by the
// dialog itself, so the window layer needs no list box class for it.

namespace winapi_user::detail {

namespace {

constexpr const char* SELECT_CLASS = "MDISelectWindow";
constexpr const char* SELECT_CAPTION = "Select Window";
constexpr DWORD SELECT_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME;
constexpr int MARGIN = 8;
constexpr int LIST_WIDTH = 240;
constexpr int VISIBLE_ROWS = 10;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int EDGE = 2;

int RowHeight()
{
    const HDC dc = GetDC(nullptr);
    const SelectionGuard font(dc, DialogFont());
    TEXTMETRICA metrics{};
    (void)GetTextMetricsA(dc, &metrics);
    (void)ReleaseDC(nullptr, dc);
    return metrics.tmHeight + 2;
}

class SelectWindowDialog {
public:
    SelectWindowDialog(std::vector<std::string> titles, std::size_t selected)
        : m_titles(std::move(titles)), m_selected(selected), m_rowHeight(RowHeight())
    {
    }

    [[nodiscard]] bool Done() const { return m_answer.has_value(); }
    // The index picked, or nothing when the dialog was cancelled.
    [[nodiscard]] std::optional<std::size_t> Picked() const { return m_answer.value_or(std::nullopt); }

    [[nodiscard]] SIZE ClientSize() const
    {
        return SIZE{LIST_WIDTH + 2 * MARGIN, ListRect().bottom + MARGIN + BUTTON_HEIGHT + MARGIN};
    }

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    [[nodiscard]] int Rows() const { return std::min(VISIBLE_ROWS, static_cast<int>(m_titles.size())); }
    [[nodiscard]] RECT ListRect() const
    {
        return RECT{MARGIN, MARGIN, MARGIN + LIST_WIDTH, MARGIN + Rows() * m_rowHeight + 2 * EDGE};
    }
    void CreateButtons(HWND hwnd) const;
    void Paint(HWND hwnd) const;
    void Select(HWND hwnd, std::size_t index);
    void Key(HWND hwnd, WPARAM key);
    [[nodiscard]] std::optional<std::size_t> RowAt(POINT point) const;
    void Answer(bool ok) { m_answer = ok ? std::optional<std::size_t>(m_selected) : std::nullopt; }

    std::vector<std::string> m_titles;
    std::size_t m_selected;
    std::size_t m_top = 0;
    int m_rowHeight;
    std::optional<std::optional<std::size_t>> m_answer;
};

void SelectWindowDialog::CreateButtons(HWND hwnd) const
{
    RegisterButtonClass();
    const int y = ListRect().bottom + MARGIN;
    const int right = MARGIN + LIST_WIDTH;
    const std::pair<int, const char*> buttons[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    int x = right - 2 * BUTTON_WIDTH - BUTTON_GAP;
    for (const auto& [id, label] : buttons) {
        const DWORD kind = id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        const HWND button = CreateWindowExA(0, WC_BUTTONA, label, WS_CHILD | WS_VISIBLE | kind, x, y, BUTTON_WIDTH,
                                            BUTTON_HEIGHT, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                            nullptr, nullptr);
        (void)SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
}

void SelectWindowDialog::Paint(HWND hwnd) const
{
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT list = ListRect();
    (void)DrawEdge(dc, &list, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    (void)FillRect(dc, &list, GetSysColorBrush(COLOR_WINDOW));
    const SelectionGuard font(dc, DialogFont());
    (void)SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < Rows() && m_top + static_cast<std::size_t>(row) < m_titles.size(); ++row) {
        const std::size_t index = m_top + static_cast<std::size_t>(row);
        RECT item{list.left, list.top + row * m_rowHeight, list.right, list.top + (row + 1) * m_rowHeight};
        const bool selected = index == m_selected;
        if (selected)
            (void)FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        (void)SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text{item.left + 2, item.top, item.right - 2, item.bottom};
        (void)DrawTextA(dc, m_titles[index].c_str(), -1, &text,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (selected)
            (void)DrawFocusRect(dc, &item);
    }
    (void)EndPaint(hwnd, &ps);
}

// The selection moves and the list follows it.
void SelectWindowDialog::Select(HWND hwnd, std::size_t index)
{
    m_selected = std::min(index, m_titles.size() - 1);
    const auto rows = static_cast<std::size_t>(Rows());
    if (m_selected < m_top)
        m_top = m_selected;
    else if (m_selected >= m_top + rows)
        m_top = m_selected + 1 - rows;
    const RECT list = ListRect();
    (void)InvalidateRect(hwnd, &list, FALSE);
}

void SelectWindowDialog::Key(HWND hwnd, WPARAM key)
{
    const auto page = static_cast<std::size_t>(Rows());
    switch (key) {
    case VK_UP:
        Select(hwnd, m_selected > 0 ? m_selected - 1 : 0);
        break;
    case VK_DOWN:
        Select(hwnd, m_selected + 1);
        break;
    case VK_PRIOR:
        Select(hwnd, m_selected > page ? m_selected - page : 0);
        break;
    case VK_NEXT:
        Select(hwnd, m_selected + page);
        break;
    case VK_HOME:
        Select(hwnd, 0);
        break;
    case VK_END:
        Select(hwnd, m_titles.size() - 1);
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
    const RECT list = ListRect();
    if (!PtInRect(&list, point) || point.y < list.top + EDGE)
        return std::nullopt;
    const std::size_t index = m_top + static_cast<std::size_t>((point.y - list.top - EDGE) / m_rowHeight);
    return index < m_titles.size() ? std::optional<std::size_t>(index) : std::nullopt;
}

LRESULT SelectWindowDialog::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateButtons(hwnd);
        Select(hwnd, m_selected);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        Key(hwnd, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (const auto row = RowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            Select(hwnd, *row);
            if (message == WM_LBUTTONDBLCLK)
                Answer(true);
        }
        (void)SetFocus(hwnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            Answer(LOWORD(wParam) == IDOK);
        return 0;
    case WM_CLOSE:
        Answer(false);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT SelectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        (void)SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* dialog = reinterpret_cast<SelectWindowDialog*>(GetWindowLongPtrA(hwnd, 0));
    if (!dialog || message == WM_NCCREATE || message == WM_NCDESTROY)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return dialog->Handle(hwnd, message, wParam, lParam);
}

bool RegisterSelectWindowClass()
{
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = SelectWindowProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = SELECT_CLASS;
        return RegisterClassA(&wc) != 0;
    }();
    return registered;
}

// Runs the dialog over `owner`; the index picked, or nothing.
std::optional<std::size_t> RunSelectWindow(HWND owner, std::vector<std::string> titles, std::size_t selected)
{
    if (!RegisterSelectWindowClass())
        return std::nullopt;
    SelectWindowDialog dialog(std::move(titles), selected);
    const SIZE client = dialog.ClientSize();
    RECT frame{0, 0, client.cx, client.cy};
    (void)AdjustWindowRectEx(&frame, SELECT_STYLE, FALSE, WS_EX_DLGMODALFRAME);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT at = CentredPlace(owner, size);
    DisabledWindows disabled;
    disabled.Disable(owner);
    const HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, SELECT_CLASS, SELECT_CAPTION, SELECT_STYLE, at.x, at.y,
                                     size.cx, size.cy, owner, nullptr, nullptr, &dialog);
    if (!box)
        return std::nullopt;
    (void)ShowWindow(box, SW_SHOW);
    (void)SetFocus(box);
    (void)RunModalLoop(box, [&dialog] { return dialog.Done(); });
    // The owner is enabled again before the dialog goes, so that the activation returns to it.
    const bool wasActive = GetActiveWindow() == box;
    (void)SetWindowLongPtrA(box, 0, 0);
    disabled.Restore();
    (void)DestroyWindow(box);
    if (wasActive && IsWindow(owner))
        (void)SetActiveWindow(owner);
    return dialog.Picked();
}

} // namespace

void MdiClient::ChooseChild()
{
    std::vector<std::string> titles;
    for (HWND child : m_children)
        titles.push_back(WindowText(child));
    const auto active = std::find(m_children.begin(), m_children.end(), m_active);
    const std::size_t selected = active != m_children.end() ? static_cast<std::size_t>(active - m_children.begin()) : 0;
    const std::vector<HWND> children = m_children;
    const std::optional<std::size_t> picked = RunSelectWindow(m_frame, std::move(titles), selected);
    if (!picked || !IsWindow(children[*picked]))
        return;
    if (IsIconic(children[*picked]))
        (void)ShowWindow(children[*picked], SW_RESTORE);
    Activate(children[*picked]);
}

} // namespace winapi_user::detail
