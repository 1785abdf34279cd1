/*
 * Paints a header control from the skin's Headerbar picture and colours a list view's selected
 * rows. TSkinHeader's PaintSkin draws each item into a small item bitmap, copies that into a
 * buffer the size of the header, then copies the buffer to the window in one blit. The item
 * rectangles it records there let mouse moves pick the hot item, which is drawn in frame 2.
 * TSkinListView adds a header skinner through the form skinner whenever its header has none, and
 * rewrites the custom-draw colours of selected rows.
 */
#include "libs/skin/controls/SkinHeader.h"

#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/ListView.h"
#include "platform/winapi/gdi/TextUtf8.h"

#include <algorithm>
#include <array>

namespace {

// How far in from either side an item counts as under the mouse.
constexpr int HotInset = 3;
// The longest item text read, in wide characters.
constexpr int ItemTextLength = 100;

// Maps the header format bits to the alignment DrawImageText takes: 2 right, 1 centre, 0 left;
// right wins when both bits are set.
int TextAlign(int format)
{
    if (format & HDF_RIGHT)
        return 2;
    return (format & HDF_CENTER) ? 1 : 0;
}

// The list view draws a selected row in the system's highlight, or in the button face while it
// has no focus. In a skinned window the row takes the skin's highlight colours instead, told to
// the list view through its custom drawing as a program would tell it; a disabled list view shows
// its selection without the highlight, on the skin's face.
void ColourSelectedRows(HWND list, const TSkinColours& colours, NMLVCUSTOMDRAW& draw, LRESULT& answer)
{
    // Asking for item notifications at prepaint makes the list view send the CDDS_ITEMPREPAINT
    // stage handled below; the OR keeps whatever the original procedure already answered.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        answer |= CDRF_NOTIFYITEMDRAW;
        return;
    }
    const auto style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
    // Without focus and without LVS_SHOWSELALWAYS the selection is not shown, so such rows are
    // left to the list view.
    const bool shown = GetFocus() == list || (style & LVS_SHOWSELALWAYS) != 0;
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || (draw.nmcd.uItemState & CDIS_SELECTED) == 0 || !shown)
        return;
    const bool enabled = IsWindowEnabled(list) != FALSE;
    // Clearing CDIS_SELECTED keeps the list view from laying its own highlight over the colours
    // set here.
    draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
    draw.clrText = ColorToRGB(enabled ? colours.HilightText : colours.WindowText);
    draw.clrTextBk = ColorToRGB(enabled ? colours.Hilight : colours.ButtonFace);
}

} // namespace

void TSkinHeader::AttachControl(TWinSkinForm& form, TControl& control, int boxFlag)
{
    TSkinHook::AttachControl(form, control, boxFlag);
    // A fresh attachment starts with no hot item; the item rectangles are only known after the
    // first paint.
    m_hot = -1;
}

void TSkinHeader::AttachWindow(TWinSkinForm& form, HWND window)
{
    TSkinHook::AttachWindow(form, window);
    m_hot = -1;
}

TDataSkinObject* TSkinHeader::Headerbar() const
{
    TDataSkinObject* bar = m_data ? m_data->Elements().Element("Headerbar") : nullptr;
    // A Headerbar element with an empty image counts as absent, and the header then paints itself.
    return bar && !bar->Image.Empty() ? bar : nullptr;
}

bool TSkinHeader::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        // Without the picture the header paints itself rather than staying blank.
        if (!Headerbar())
            break;
        HandlePaint(message);
        return false;
    case WM_ERASEBKGND:
        if (!Headerbar())
            break;
        // Answering 1 marks the background as erased; the skin's paint covers the whole header.
        message.Result = 1;
        return false;
    default:
        break;
    }
    return TSkinHook::BeforeMessage(message);
}

void TSkinHeader::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        // Client coordinates come as signed 16-bit halves of lParam; the short casts keep negative
        // values.
        const POINT at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
        const auto found =
            std::find_if(m_items.begin(), m_items.end(), [&](const RECT& item) { return PtInRect(&item, at); });
        // Between two items the last one stays hot.
        if (found != m_items.end() && found - m_items.begin() != m_hot) {
            m_hot = static_cast<int>(found - m_items.begin());
            Repaint();
        }
        // Leave tracking is asked for on every move, so WM_MOUSELEAVE arrives to clear the hot
        // item.
        TrackMouseLeave(m_handle);
        break;
    }
    case WM_MOUSELEAVE:
        m_hot = -1;
        Repaint();
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

void TSkinHeader::DrawBar(HDC dc, const RECT& rect, int frame) const
{
    // Reached only after PaintSkin has found a Headerbar, so the pointer is not null here.
    TDataSkinObject& bar = *Headerbar();
    const TSkinMargins margins{bar.LeftWidth, bar.TopHeight, bar.RightWidth, bar.BottomHeight};
    // The picture is built at the target size from the element's margins, tiled when Tile is 1,
    // passing the element's Frame value together with the wanted frame.
    const auto picture = BuildElementBitmap(RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, bar.Image,
                                            margins, false, bar.Tile == 1, bar.Frame, frame);
    if (picture)
        (void)BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     picture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TSkinHeader::DrawItem(int index, const RECT& rect, HIMAGELIST images, HFONT font)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    std::array<WCHAR, ItemTextLength + 1> text{};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    // A failed query leaves an empty caption, and only the bar is drawn.
    if (!SendMessageA(m_handle, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        text[0] = 0;
    // Zeroing the last character ends a text that fills the whole buffer.
    text.back() = 0;
    m_item.SetPixelFormat(pf24bit);
    m_item.SetSize(width, height);
    const HDC dc = m_item.Canvas()->Handle();
    // Frame 2 gives the hot look, frame 1 the normal one.
    DrawBar(dc, RECT{0, 0, width, height}, index == m_hot ? 2 : 1);
    const std::string caption = ToUtf8(WideTextPart(text.data(), -1)).text;
    if (!caption.empty()) {
        TCanvas& canvas = *m_item.Canvas();
        if (font)
            canvas.Font()->SetHandle(font);
        // The image index is used only when the format says the item shows an image or is owner
        // drawn; -1 draws the text alone.
        const int image = (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) ? item.iImage : -1;
        DrawImageText(canvas, RECT{0, 0, width, height}, TextAlign(item.fmt), caption, image, images, true,
                      BiDiTextFlags(0));
    }
    (void)BitBlt(m_buffer.Canvas()->Handle(), rect.left, rect.top, width, height, dc, 0, 0, SRCCOPY);
}

void TSkinHeader::PaintSkin(HDC dc, const RECT& rect)
{
    if (!Headerbar() || rect.right <= 0 || rect.bottom <= 0)
        return;
    // Captions are never greyed.
    m_enabled = true;
    // Every item is drawn into this buffer and the window gets a single copy of it at the end.
    m_buffer.SetPixelFormat(pf24bit);
    m_buffer.SetSize(rect.right, rect.bottom);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(m_handle, WM_GETFONT, 0, 0));
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(m_handle, HDM_GETIMAGELIST, 0, 0));
    // A negative answer counts as no items.
    const int count = std::max(0, static_cast<int>(SendMessageA(m_handle, HDM_GETITEMCOUNT, 0, 0)));
    m_items.assign(static_cast<std::size_t>(count), RECT{});
    int right = 0;
    for (int i = 0; i < count; ++i) {
        RECT item{};
        if (!SendMessageA(m_handle, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            continue;
        DrawItem(i, item, images, font);
        // Inset by HotInset: an item from x 0 to 100 is hot for x 3 up to 96, so the mouse over a
        // divider keeps the previous hot item.
        m_items[static_cast<std::size_t>(i)] = RECT{item.left + HotInset, item.top, item.right - HotInset, item.bottom};
        right = std::max(right, static_cast<int>(item.right));
    }
    // The space right of the last item gets the normal frame, so the bar runs to the window's
    // edge.
    if (right < rect.right)
        DrawBar(m_buffer.Canvas()->Handle(), RECT{right, 0, rect.right, rect.bottom}, 1);
    (void)BitBlt(dc, 0, 0, rect.right, rect.bottom, m_buffer.Canvas()->Handle(), 0, 0, SRCCOPY);
}

TSkinHeader* TSkinListView::Header() const
{
    // Looks up the skinner the form keeps for the header window; null when the header has none or
    // it is not a TSkinHeader.
    const HWND header = m_handle ? reinterpret_cast<HWND>(SendMessageA(m_handle, LVM_GETHEADER, 0, 0)) : nullptr;
    return header && m_form ? dynamic_cast<TSkinHeader*>(m_form->FindSkinner(header)) : nullptr;
}

void TSkinListView::SkinHeader()
{
    const HWND header = m_handle ? reinterpret_cast<HWND>(SendMessageA(m_handle, LVM_GETHEADER, 0, 0)) : nullptr;
    // An existing skinner for this header stops the call, so repeated calls add one only for each
    // new header window.
    if (!header || !m_form || m_form->FindSkinner(header))
        return;
    auto skinner = std::make_unique<TSkinHeader>();
    // The reference is taken before ownership moves to the form, so the new skinner can still be
    // attached.
    TSkinHeader& attached = *skinner;
    (void)m_form->AddSkinner(std::move(skinner));
    attached.AttachWindow(*m_form, header);
}

void TSkinListView::ControlAttached()
{
    TSkinScrollbar::ControlAttached();
    SkinHeader();
}

void TSkinListView::PaintSkin(HDC dc, const RECT& rect)
{
    TSkinScrollbar::PaintSkin(dc, rect);
    // Checking on every paint picks up a header made anew with the list view's window.
    SkinHeader();
}

void TSkinListView::AfterMessage(TMessage& message)
{
    const auto* header = message.Msg == CN_NOTIFY ? reinterpret_cast<NMHDR*>(message.LParam) : nullptr;
    // Only custom draw sent by this list view is rewritten; it runs after the original procedure,
    // so that procedure's answer is extended rather than replaced.
    if (header && header->code == NM_CUSTOMDRAW && header->hwndFrom == m_handle)
        ColourSelectedRows(m_handle, m_data->Elements().Colours(), *reinterpret_cast<NMLVCUSTOMDRAW*>(message.LParam),
                           message.Result);
    TSkinScrollbar::AfterMessage(message);
}
