/*
 * Runs the MDIClient window and keeps its documents. m_children holds them in creation order,
 * which gives both their command ids and the order of the window menu, and m_active holds the
 * active one. Handle turns WM_MDI* messages into Create, Destroy, Activate, Next and the arranging
 * and menu helpers, while the children's default procedure reports their own events through Adopt,
 * Forget, ChildSized and the like. Activate tells the losing child before the gaining one, hands
 * the maximised state across, raises the new child and focuses it. After WM_DESTROY, m_closing
 * stops any reactivation, renumbering and relisting while the children go.
 */
#include "platform/winapi/user/MdiClient.h"

#include <algorithm>

// The "MDIClient" window: it creates, activates, maximises, arranges and destroys the document
// windows inside it, in the order of messages Win32 keeps (the child losing the activation hears
// WM_NCACTIVATE and WM_MDIACTIVATE before the one gaining it).

namespace winapi_user::detail {

namespace {

// Reads the WS_VISIBLE style bit, so a child counts as shown even while the client itself is
// hidden.
bool IsShownChild(HWND child) { return (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0; }

bool FrameIsActive(HWND client)
{
    const HWND active = GetActiveWindow();
    // True only when the top-level window holding the client is the active window, and false when
    // there is none.
    return active && active == GetAncestor(client, GA_ROOT);
}

bool HasFocusIn(HWND child)
{
    const HWND focus = GetFocus();
    return focus == child || IsChild(child, focus);
}

} // namespace

MdiClient::MdiClient(HWND window, const CREATESTRUCTA& create)
    : ControlInstance(window), m_frame(create.hwndParent), m_windowMenu(nullptr), m_firstChildId(0),
      m_scrollBars(static_cast<DWORD>(create.style) & (WS_HSCROLL | WS_VSCROLL))
{
    // Without a CLIENTCREATESTRUCT there is no window menu, and child ids start at 0.
    if (const auto* params = static_cast<const CLIENTCREATESTRUCT*>(create.lpCreateParams)) {
        m_windowMenu = static_cast<HMENU>(params->hWindowMenu);
        m_firstChildId = params->idFirstChild;
    }
}

HWND MdiClient::Maximised() const { return m_active && IsZoomed(m_active) ? m_active : nullptr; }

HWND MdiClient::ChildOfCommand(UINT id) const
{
    // With a first id of 50000, id 50003 names slot 3, and ids below 50000 name nothing.
    return id < m_firstChildId ? nullptr : ListedChild(id - m_firstChildId);
}

HWND MdiClient::ListedChild(std::size_t slot) const
{
    if (slot >= std::min(m_children.size(), LISTED_CHILDREN))
        return nullptr;
    const auto active = std::find(m_children.begin(), m_children.end(), m_active);
    const bool activeBeyond = active != m_children.end() &&
                              active - m_children.begin() >= static_cast<std::ptrdiff_t>(LISTED_CHILDREN);
    // With 12 children and the active one at index 10, slot 8 gives the active child instead of
    // m_children[8].
    return slot == LISTED_CHILDREN - 1 && activeBeyond ? m_active : m_children[slot];
}

bool MdiClient::IsMoreWindowsCommand(UINT id) const
{
    // The id just after the ninth listed child is "More Windows..." only when there are more than
    // nine children.
    return m_children.size() > LISTED_CHILDREN && id == m_firstChildId + LISTED_CHILDREN;
}

RECT MdiClient::MaximisedRect(HWND child) const
{
    RECT rect{};
    (void)GetClientRect(Window(), &rect);
    // The maximise and minimise bits are dropped so that the normal frame is measured. The
    // resulting rectangle has negative left and top, which puts the caption and frame outside the
    // client.
    const DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & ~(WS_MAXIMIZE | WS_MINIMIZE);
    (void)AdjustWindowRectEx(&rect, style, FALSE, static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE)));
    return rect;
}

HWND MdiClient::Create(const MDICREATESTRUCTA& create)
{
    DWORD style = create.style | WS_CHILD | WS_CLIPSIBLINGS;
    // Without MDIS_ALLCHILDSTYLES, every child gets the standard caption, frame and boxes whatever
    // it asked for.
    if (!(GetWindowLongA(Window(), GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // A new child opens maximised when asked to or when the active one already is. It is created
    // normal and maximised only after Adopt.
    const bool maximise = (style & WS_MAXIMIZE) || Maximised();
    style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    SIZE size{create.cx, create.cy};
    POINT place{create.x, create.y};
    // DefaultPosition always writes size, for the next cascade place at index count. The caller's
    // size is put back below unless cx is CW_USEDEFAULT.
    const POINT standard = DefaultPosition(m_children.size(), &size);
    if (create.x == CW_USEDEFAULT)
        place = standard;
    if (create.cx != CW_USEDEFAULT)
        size = SIZE{create.cx, create.cy};
    // The id matches the slot the child takes at the end of m_children.
    const auto id = static_cast<UINT_PTR>(m_firstChildId + m_children.size());
    const HWND child = CreateWindowExA(WS_EX_MDICHILD, create.szClass, create.szTitle, style, place.x, place.y, size.cx,
                                       size.cy, Window(), reinterpret_cast<HMENU>(id),
                                       static_cast<HINSTANCE>(create.hOwner), const_cast<MDICREATESTRUCTA*>(&create));
    if (!child)
        return nullptr;
    // Adopt ignores a child already listed, so a second report from the child's own procedure does
    // no harm.
    Adopt(child);
    // A hidden child is listed but not activated.
    if (IsShownChild(child)) {
        if (maximise)
            (void)ShowWindow(child, SW_SHOWMAXIMIZED);
        Activate(child);
    }
    return child;
}

void MdiClient::Adopt(HWND child)
{
    if (std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    m_children.push_back(child);
    ListChildren();
}

// The child leaves the list, however it goes: the next one in z-order takes over (maximised when
// this one was) and the ids of those after it close up.
void MdiClient::Forget(HWND child)
{
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        return;
    // Another child is activated before this one is erased, so the leaving child still gets its
    // deactivation. The replacement is the topmost other shown child, or null when none is left.
    if (child == m_active && !m_closing) {
        const std::vector<HWND> order = ZOrder();
        const auto next = std::find_if(order.begin(), order.end(), [child](HWND other) { return other != child; });
        Activate(next != order.end() ? *next : nullptr);
    }
    if (m_buttonsOf == child)
        HideChildButtons();
    std::erase(m_children, child);
    if (m_active == child)
        m_active = nullptr;
    // While the client is closing, the ids, the menu, the frame's title and the scroll bars are
    // left alone.
    if (m_closing)
        return;
    // Ids are renumbered by position: when the third of five children goes, the fourth and fifth
    // become first+2 and first+3.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        (void)SetWindowLongPtrA(m_children[i], GWLP_ID, static_cast<LONG_PTR>(m_firstChildId + i));
    ListChildren();
    RetitleFrame();
    RequestScrollUpdate();
}

void MdiClient::Destroy(HWND child)
{
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        return;
    // Forget runs before DestroyWindow, so the WM_PARENTNOTIFY that follows finds the child
    // already gone and returns.
    Forget(child);
    (void)DestroyWindow(child);
}

void MdiClient::Activate(HWND child)
{
    // Does nothing when the child is already active or the client is closing.
    if (child == m_active || m_closing)
        return;
    const HWND previous = m_active;
    const bool maximised = Maximised() != nullptr;
    // The losing child hears both messages first, with lParam naming the child that gains.
    if (previous) {
        (void)SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
        (void)SendMessageA(previous, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous),
                           reinterpret_cast<LPARAM>(child));
    }
    m_active = child;
    // A null or dead child leaves no document active.
    if (!child || !IsWindow(child)) {
        m_active = nullptr;
        ListChildren();
        return;
    }
    // The maximised state passes from one document to the next.
    if (maximised && IsWindow(previous)) {
        (void)ShowWindow(previous, SW_SHOWNORMAL);
        (void)ShowWindow(child, SW_SHOWMAXIMIZED);
    }
    (void)SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ListChildren();
    // The new child's caption is drawn active, and it takes the focus, only while the frame is the
    // active window. The focus also stays where it is if it already lies inside the child.
    const bool frameActive = FrameIsActive(Window());
    (void)SendMessageA(child, WM_NCACTIVATE, frameActive ? TRUE : FALSE, 0);
    (void)SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
    if (frameActive && IsWindow(child) && !HasFocusIn(child))
        (void)SetFocus(child);
}

// Next: the child below the active one in z-order comes up and the active one goes to the
// bottom. Previous: the bottom child comes up.
void MdiClient::Next(HWND from, bool previous)
{
    // A null `from` means the active child.
    if (!from)
        from = m_active;
    const std::vector<HWND> order = ZOrder();
    const auto at = std::find(order.begin(), order.end(), from);
    // Nothing happens with fewer than two shown children, or when `from` is not shown.
    if (order.size() < 2 || at == order.end())
        return;
    // With z-order [A, B, C] and A active, next activates B and then sends A to the bottom, giving
    // [B, C, A]; previous activates C. From the last child, next wraps to the front.
    const HWND target = previous ? order.back() : (std::next(at) == order.end() ? order.front() : *std::next(at));
    if (target == from)
        return;
    Activate(target);
    if (!previous && IsWindow(from))
        (void)SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::vector<HWND> MdiClient::ZOrder() const
{
    std::vector<HWND> order;
    // Walks the client's child windows from the top, keeping the shown ones that are documents.
    for (HWND child = GetWindow(Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsShownChild(child) && std::find(m_children.begin(), m_children.end(), child) != m_children.end())
            order.push_back(child);
    return order;
}

LRESULT MdiClient::GetActive(BOOL* maximised) const
{
    if (maximised)
        *maximised = Maximised() ? TRUE : FALSE;
    return reinterpret_cast<LRESULT>(m_active);
}

void MdiClient::ChildSized(HWND child, WPARAM kind)
{
    // Maximising activates the child and puts its buttons on the frame's menu. Any other size
    // change of the child that carries them takes them off.
    if (kind == SIZE_MAXIMIZED) {
        Activate(child);
        ShowChildButtons(child);
    } else if (child == m_buttonsOf) {
        HideChildButtons();
    }
    RetitleFrame();
    RequestScrollUpdate();
}

void MdiClient::ChildRetitled()
{
    ListChildren();
    RetitleFrame();
}

void MdiClient::ChildMoved()
{
    // Moves made while m_scrolling is set request no recalculation.
    if (!m_scrolling)
        RequestScrollUpdate();
}

// A click inside the client (or in a child, passed up as WM_PARENTNOTIFY) activates the
// document under it.
void MdiClient::ActivateAt(POINT client)
{
    // The point is in client coordinates. Invisible windows are skipped, and a hit on the client
    // itself or on a window that is not a document is ignored.
    const HWND child = ChildWindowFromPointEx(Window(), client, CWP_SKIPINVISIBLE);
    if (child && child != Window() && std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        Activate(child);
}

void MdiClient::Resized()
{
    // Keeps a maximised child covering the client, with its frame outside it.
    if (const HWND maximised = Maximised()) {
        const RECT rect = MaximisedRect(maximised);
        (void)SetWindowPos(maximised, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RequestScrollUpdate();
}

void MdiClient::Closing()
{
    // Buttons and the list are removed while the children are still known. Only then is m_closing
    // set, so that the Forget calls made as each child is destroyed do little.
    HideChildButtons();
    UnlistChildren();
    m_closing = true;
    RetitleFrame();
}

LRESULT MdiClient::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Nothing reaches beyond the client yet: no scroll bars.
        (void)ShowScrollBar(Window(), SB_BOTH, FALSE);
        return 0;
    case WM_MDICALCCHILDSCROLL:
        UpdateScrollBars();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MDICREATE:
        // A null lParam creates nothing and returns 0.
        return lParam ? reinterpret_cast<LRESULT>(Create(*reinterpret_cast<const MDICREATESTRUCTA*>(lParam))) : 0;
    case WM_MDIDESTROY:
        Destroy(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        // Only the client's own children can be activated this way.
        if (std::find(m_children.begin(), m_children.end(), reinterpret_cast<HWND>(wParam)) != m_children.end())
            Activate(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE:
        return GetActive(reinterpret_cast<BOOL*>(lParam));
    case WM_MDINEXT:
        // A non-zero lParam means previous.
        Next(reinterpret_cast<HWND>(wParam), lParam != 0);
        return 0;
    case WM_MDIMAXIMIZE:
        (void)ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
        return 0;
    case WM_MDIRESTORE:
        (void)ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
        return 0;
    case WM_MDITILE:
        return Tile(wParam);
    case WM_MDICASCADE:
        return Cascade(wParam);
    case WM_MDIICONARRANGE:
        ArrangeIcons();
        return 0;
    case WM_MDISETMENU:
        return SetMenus(reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam));
    case WM_SETFOCUS:
        // Focus goes to the active child unless it is minimised.
        if (m_active && !IsIconic(m_active))
            (void)SetFocus(m_active);
        return 0;
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's activation before the default handling
        // runs.
        if (m_active)
            (void)SendMessageA(m_active, WM_NCACTIVATE, wParam, lParam);
        return DefWindowProcA(Window(), message, wParam, lParam);
    case WM_PARENTNOTIFY:
        // For WM_DESTROY, lParam is the child's handle. For the button notifications, it carries
        // the click point in client coordinates.
        if (LOWORD(wParam) == WM_DESTROY)
            Forget(reinterpret_cast<HWND>(lParam));
        else if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN ||
                 LOWORD(wParam) == WM_MBUTTONDOWN)
            ActivateAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDOWN:
        ActivateAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SIZE:
        Resized();
        return 0;
    case WM_DESTROY:
        Closing();
        return 0;
    default:
        return DefWindowProcA(Window(), message, wParam, lParam);
    }
}

// Null when the window's instance is not an MdiClient.
MdiClient* MdiClientOf(HWND client) { return dynamic_cast<MdiClient*>(InstanceOf(client)); }

} // namespace winapi_user::detail

void RegisterMDIClientClass()
{
    WNDCLASSA existing{};
    // Registers once: nothing is done when the class already exists.
    if (GetClassInfoA(nullptr, WC_MDICLIENTA, &existing))
        return;
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = &ControlInstanceProc<winapi_user::detail::MdiClient>;
    // The extra window bytes hold the instance pointer.
    wc.cbWndExtra = sizeof(ControlInstance*);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one stands for that colour's brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = WC_MDICLIENTA;
    (void)RegisterClassA(&wc);
}
