/*
 * Turns a WM_HSCROLL/WM_VSCROLL request into a raw target position. Line and page requests step
 * from nPos, thumb requests take nTrackPos, top and bottom take the range ends, and any other code
 * keeps nPos.
 */
#include "platform/winapi/user/ScrollRequest.h"

int ScrollRequestTarget(const SCROLLINFO& info, WORD request, int line, int page)
{
    switch (request) {
    case SB_LINEUP:
        return info.nPos - line;
    case SB_LINEDOWN:
        return info.nPos + line;
    case SB_PAGEUP:
        return info.nPos - page;
    case SB_PAGEDOWN:
        return info.nPos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return info.nTrackPos;
    case SB_TOP:
        return info.nMin;
    case SB_BOTTOM:
        return info.nMax;
    default:
        return info.nPos;
    }
}
