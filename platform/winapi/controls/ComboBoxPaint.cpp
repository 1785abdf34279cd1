/*
 * Paints the combo box. A simple combo gets only its face and a sunken edge round the edit. Any
 * other kind gets a field background, either from the visual style or as a sunken edge, then an
 * inner fill. A drop-down list then gets its drawn field, and last comes the drop button. The
 * style is used only when both the "EDIT" and the "COMBOBOX" theme handles open. PaintField asks
 * the parent for colours through WM_CTLCOLOR* and then either hands the field to the parent as
 * WM_DRAWITEM or draws the selected item's text itself.
 */
#include "platform/winapi/controls/ComboBoxWindow.h"

#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/controls/SelectionInk.h"
#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/Text.h"

#include <cstring>
#include <optional>
#include <string>

namespace winapi_controls::detail {

void ComboBoxWindow::Paint(HDC dc)
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    // The simple combo's edit and list paint themselves; the combo shows only its face and the
    // edit's edge.
    if (Kind() == CBS_SIMPLE) {
        (void)FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge = ItemRect();
        (void)DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        return;
    }
    const bool enabled = IsWindowEnabled(Window()) != FALSE;
    const ThemeHandle field(Window(), L"EDIT");
    const ThemeHandle dropButton(Window(), L"COMBOBOX");
    // A half-styled combo is never drawn; if either handle fails, both the field and the button
    // are drawn classic.
    const bool styled = field && dropButton;
    if (styled) {
        (void)DrawThemeBackground(field.Get(), dc, EP_EDITTEXT, enabled ? ETS_NORMAL : ETS_DISABLED, &client, nullptr);
    } else {
        RECT edge = client;
        (void)DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
    // The 2-pixel inset leaves the edge just drawn showing; a 100 by 24 client fills from (2,2) to
    // (98,22).
    const RECT inner{2, 2, client.right - 2, client.bottom - 2};
    (void)FillRect(dc, &inner, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (!m_edit)
        PaintField(dc);
    RECT button = ButtonRect();
    if (styled) {
        // Disabled wins over dropped, and dropped wins over hot.
        const int state = !enabled ? CBXS_DISABLED : m_dropped ? CBXS_PRESSED : m_hot.Hot() ? CBXS_HOT : CBXS_NORMAL;
        (void)DrawThemeBackground(dropButton.Get(), dc, CP_DROPDOWNBUTTON, state, &button, nullptr);
        return;
    }
    (void)DrawFrameControl(dc, &button, DFC_SCROLL,
                           DFCS_SCROLLCOMBOBOX | (m_dropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                               (enabled ? 0 : DFCS_INACTIVE));
}

void ComboBoxWindow::RedrawHotButton()
{
    // Only the styled button shows the pointer, so without a theme there is nothing to redraw.
    if (!IsThemeActive())
        return;
    const RECT button = ButtonRect();
    (void)InvalidateRect(Window(), &button, FALSE);
}

// The field of a drop-down list: the selected item, highlighted while the combo has the focus.
void ComboBoxWindow::PaintField(HDC dc)
{
    RECT rect = ItemRect();
    const int selected = Selected();
    const bool enabled = IsWindowEnabled(Window()) != FALSE;
    // While the list is down, its own highlight shows the selection instead.
    const bool highlight = m_focused && !m_dropped;
    const SelectionGuard font(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    (void)SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    (void)SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // A disabled field asks for static colours, as a disabled edit does.
    const Reply colors = SendToParent(enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(Window()));
    // A reply that does not stand means the combo is gone, so painting stops.
    if (!colors.stands)
        return;
    // The parent's colours stand, but a disabled field's text is grey whatever it chose.
    if (!enabled)
        (void)SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // The parent's answer is its brush; when it gives none, the system brush matching the enabled
    // state is used.
    auto brush = reinterpret_cast<HBRUSH>(colors.answer);
    if (!brush)
        brush = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    if (m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(Window()));
        // With nothing selected, -1 becomes the all-ones UINT, and itemData is 0.
        draw.itemID = static_cast<UINT>(selected);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        draw.hwndItem = Window();
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = selected >= 0 ? static_cast<ULONG_PTR>(List(LB_GETITEMDATA, static_cast<WPARAM>(selected))) : 0;
        (void)FillRect(dc, &rect, brush);
        (void)SendToParent(WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    if (highlight) {
        // Without selection ink nothing more is drawn, not even the fill.
        const std::optional<SelectionInk> ink = AskSelectionInk(*this, dc);
        if (!ink)
            return;
        (void)SetTextColor(dc, ink->text);
        brush = ink->band;
    }
    (void)FillRect(dc, &rect, brush);
    if (selected >= 0) {
        // One character more than the list reports leaves room for the terminator; an error length
        // below 0 counts as 0.
        std::string text(
            static_cast<std::size_t>(std::max<LRESULT>(0, List(LB_GETTEXTLEN, static_cast<WPARAM>(selected)))) + 1,
            '\0');
        (void)List(LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
        // Transparent, so the text sits on the brush or band filled just before.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        // Top-aligned like the text of an edit field, so a drop-down list shares its baseline
        // with the edits and editable combos beside it.
        RECT textRect{rect.left + 2, rect.top, rect.right, rect.bottom};
        (void)DrawTextA(dc, text.c_str(), static_cast<int>(std::strlen(text.c_str())), &textRect,
                        DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
        (void)SetBkMode(dc, oldMode);
    }
    // The focus rectangle goes last, over the text.
    if (highlight)
        (void)DrawFocusRect(dc, &rect);
}

} // namespace winapi_controls::detail
