/*
 * Repaints the selected row of a list box in skin colours after the list box has painted its own
 * rows, and frames the chosen row of a combo box's drop-down. PaintChosenListRow skips owner-drawn
 * lists and picks highlight colours, or a grey-on-face look for a disabled list. It reads the
 * current selection and hands that row to PaintRow, on the caller's DC or on the list's own.
 * PaintChosenDropDownRow runs that first and then frames the same row. ChosenMenuItemEdge supplies
 * the frame colour, sampled from the skin's MenuItem picture.
 */
#include "libs/skin/controls/SkinListRows.h"

#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"

#include <string>

namespace {

// True only when neither owner-draw style bit is set, so the list box draws its rows itself.
[[nodiscard]] bool DrawsItsOwnRows(HWND list)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0;
}

// Asks for the length first and reads into a buffer one longer, for the terminating null, then
// trims back to that length. A length of zero or LB_ERR (negative) gives an empty string.
[[nodiscard]] std::string RowText(HWND list, WPARAM row)
{
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, row, 0);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    (void)SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// As the list box lays a row out: the text two pixels in, centred down the row, the focus
// rectangle around the row with the caret when the list has the focus.
void PaintRow(HWND list, HDC dc, WPARAM row, COLORREF back, COLORREF text)
{
    RECT rect{};
    // A row index out of range answers LB_ERR, and nothing is painted.
    if (SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return;
    const GdiObject<HBRUSH> brush(CreateSolidBrush(back));
    (void)FillRect(dc, &rect, brush.Get());
    const auto font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
    // The list's own font, or the stock system font when WM_GETFONT returns null; the guard keeps
    // it selected only while the row is painted.
    const SelectionGuard selected(dc, font ? font : GetStockObject(SYSTEM_FONT));
    (void)SetTextColor(dc, text);
    (void)SetBkMode(dc, TRANSPARENT);
    const std::string caption = RowText(list, row);
    RECT textRect{rect.left + 2, rect.top, rect.right, rect.bottom};
    (void)DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The focus rectangle is drawn only when the list has the focus and its caret index equals the
    // painted row.
    if (GetFocus() == list && SendMessageA(list, LB_GETCARETINDEX, 0, 0) == static_cast<LRESULT>(row))
        (void)DrawFocusRect(dc, &rect);
}

} // namespace

void PaintChosenListRow(HWND list, HDC dc, const TSkinColours& colours)
{
    if (!DrawsItsOwnRows(list))
        return;
    const bool enabled = IsWindowEnabled(list) != FALSE;
    const COLORREF back = ColorToRGB(enabled ? colours.Hilight : colours.ButtonFace);
    // A disabled list gets the system grey text on the skin's face colour instead of the highlight
    // pair.
    const COLORREF text = enabled ? ColorToRGB(colours.HilightText) : GetSysColor(COLOR_GRAYTEXT);
    const LRESULT chosen = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL answers LB_ERR (-1) when nothing is selected.
    if (chosen < 0)
        return;
    // A caller's DC is saved and restored around the painting, because PaintRow selects a font and
    // changes the text colour and background mode on it. The list's own DC is released right
    // after.
    if (dc) {
        const SavedDC saved(dc);
        PaintRow(list, dc, static_cast<WPARAM>(chosen), back, text);
        return;
    }
    if (const HDC own = GetDC(list)) {
        PaintRow(list, own, static_cast<WPARAM>(chosen), back, text);
        (void)ReleaseDC(list, own);
    }
}

void PaintChosenDropDownRow(HWND list, HDC dc, const TSkinColours& colours, COLORREF edge)
{
    // The fill comes first and the frame after, so the frame covers the focus rectangle that
    // PaintRow may have drawn.
    PaintChosenListRow(list, dc, colours);
    const LRESULT chosen = SendMessageA(list, LB_GETCURSEL, 0, 0);
    RECT rect{};
    // A disabled list, no selection or a failed rectangle query leaves the row unframed.
    if (chosen < 0 || !IsWindowEnabled(list) ||
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return;
    const GdiObject<HBRUSH> brush(CreateSolidBrush(edge));
    // With a null `dc` the list's own DC is taken, and released once the frame is drawn.
    const HDC target = dc ? dc : GetDC(list);
    if (!target)
        return;
    (void)FrameRect(target, &rect, brush.Get());
    if (!dc)
        (void)ReleaseDC(list, target);
}

COLORREF ChosenMenuItemEdge(const TSkinElements& skin)
{
    const TDataSkinObject* item = skin.Element("MenuItem");
    if (item && !item->Image.Empty()) {
        TBitmap& image = const_cast<TBitmap&>(item->Image);
        // Samples three fifths across and half way down, masked to the 24 colour bits. For a
        // 100-pixel-wide picture that is x = 60, the first column of the fourth fifth.
        const COLORREF edge = GetPixel(image.Canvas()->Handle(), image.Width() / 5 * 3, image.Height() / 2) & 0xFFFFFF;
        // A pixel of pure magenta (255, 0, 255) is not taken as the edge, and the skin's shadow
        // colour is returned instead.
        if (edge != RGB(255, 0, 255))
            return edge;
    }
    return ColorToRGB(skin.Colours().ButtonShadow);
}
