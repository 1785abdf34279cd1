#include "platform/winapi/user/MdiClient.h"
#include "platform/winapi/user/ScrollRequest.h"

#include <algorithm>

// The client's scroll bars, those its style asked for when it was made. Their range is what the
// shown children cover together with the client area itself, the client area being at position
// 0, so a bar shows exactly while some child lies partly outside. Scrolling moves the children; the range is worked out again once a
// scroll ends, which hides a bar when everything fits. None shows while a child is maximised.

namespace winapi_user::detail {

namespace {

RECT ChildRectIn(HWND child, HWND client)
{
    RECT rect{};
    (void)GetWindowRect(child, &rect);
    (void)MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void SetBar(HWND client, int bar, int low, int high, int page)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, low, high - 1, static_cast<UINT>(page), 0, 0};
    (void)SetScrollInfo(client, bar, &info, TRUE);
}

} // namespace

void MdiClient::RequestScrollUpdate()
{
    if (m_scrollPending || m_closing)
        return;
    m_scrollPending = PostMessageA(Window(), WM_MDICALCCHILDSCROLL, 0, 0) != FALSE;
}

void MdiClient::UpdateScrollBars()
{
    m_scrollPending = false;
    if (m_closing)
        return;
    RECT area{};
    (void)GetClientRect(Window(), &area);
    RECT covered = area;
    if (!Maximised())
        for (HWND child : ZOrder()) {
            const RECT rect = ChildRectIn(child, Window());
            (void)UnionRect(&covered, &covered, &rect);
        }
    if (m_scrollBars & WS_HSCROLL)
        SetBar(Window(), SB_HORZ, covered.left, covered.right, area.right - area.left);
    if (m_scrollBars & WS_VSCROLL)
        SetBar(Window(), SB_VERT, covered.top, covered.bottom, area.bottom - area.top);
}

void MdiClient::Scroll(int bar, WORD code)
{
    if (code == SB_ENDSCROLL) {
        UpdateScrollBars();
        return;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(Window(), bar, &info))
        return;
    const int line = GetSystemMetrics(bar == SB_HORZ ? SM_CXHSCROLL : SM_CYVSCROLL);
    const int last = std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
    const int position =
        std::clamp(ScrollRequestTarget(info, code, line, static_cast<int>(info.nPage)), info.nMin, last);
    const int shift = info.nPos - position;
    if (shift == 0)
        return;
    (void)SetScrollPos(Window(), bar, position, TRUE);
    m_scrolling = true;
    (void)ScrollWindowEx(Window(), bar == SB_HORZ ? shift : 0, bar == SB_VERT ? shift : 0, nullptr, nullptr, nullptr,
                         nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    m_scrolling = false;
}

} // namespace winapi_user::detail
