/*
 * Asks the parent for selection colours. The DC's text colour is first set to the system highlight
 * text, so a parent that returns a brush but sets no colour still gets readable text. The caller's
 * colour is put back afterwards.
 */
#include "platform/winapi/controls/SelectionInk.h"

#include "platform/winapi/gdi/Gdi.h"

std::optional<SelectionInk> AskSelectionInk(const ControlInstance& control, HDC dc)
{
    const COLORREF normal = GetTextColor(dc);
    (void)SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const Reply reply = control.SendToParent(WM_CTLCOLORSELECTION, reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(control.Window()));
    if (!reply.stands)
        return std::nullopt;
    SelectionInk ink{reinterpret_cast<HBRUSH>(reply.answer), GetTextColor(dc)};
    // A null brush means the parent gave no answer, so both the brush and the text colour fall
    // back to the system highlight.
    if (!ink.band)
        ink = SelectionInk{GetSysColorBrush(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    (void)SetTextColor(dc, normal);
    return ink;
}
