/*
 * Skins a track bar through the control's custom-draw notifications. BeforeMessage answers the
 * control's request for a background brush with the skin's face brush and hands NM_CUSTOMDRAW to
 * CustomDraw. CustomDraw asks for item-level notifications at prepaint, then draws the channel and
 * thumb itself and leaves every other item to the control. The channel is drawn from the TRACKVERT
 * or Track picture with its middle stretched, and the thumb from the Trackbar.ThumbVert or
 * Trackbar.ThumbHorz picture, or as a plain rectangle when there is none. SkinChanged gets a
 * repaint by moving the focus.
 */
#include "libs/skin/controls/SkinTrackBar.h"

#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/controls/TrackBar.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>

namespace {

// The channel picture: both end pieces at their own length, the middle stretched between them
// (left out when the ends fill the channel); across the channel the picture keeps its size and is
// centred when it is narrower.
void DrawChannelPicture(HDC dc, const RECT& channel, TDataSkinObject& element, bool vertical)
{
    TBitmap& image = element.Image;
    const HDC source = image.Canvas()->Handle();
    const int imageWidth = image.Width();
    const int imageHeight = image.Height();
    if (vertical) {
        const int width = channel.right - channel.left;
        // The picture is centred only when it is narrower than the channel: a channel 20 wide and
        // a picture 8 wide give x = left + 6, while a wider picture starts at the left edge and
        // overhangs.
        const int x = channel.left + (imageWidth < width ? (width - imageWidth) / 2 : 0);
        const int first = element.TopHeight;
        const int last = element.BottomHeight;
        (void)StretchBlt(dc, x, channel.top, imageWidth, first, source, 0, 0, imageWidth, first, SRCCOPY);
        // Clamped at 0 so that a channel shorter than both end pieces gets no negative middle
        // height; the two end pieces then overlap.
        const int middle = std::max(channel.bottom - channel.top - first - last, 0);
        (void)StretchBlt(dc, x, channel.top + first, imageWidth, middle, source, 0, first, imageWidth,
                         imageHeight - first - last, SRCCOPY);
        (void)StretchBlt(dc, x, channel.bottom - last, imageWidth, last, source, 0, imageHeight - last, imageWidth,
                         last, SRCCOPY);
        return;
    }
    const int height = channel.bottom - channel.top;
    // Same rule along the other axis: a channel 12 high and a picture 4 high give y = top + 4.
    const int y = channel.top + (imageHeight < height ? (height - imageHeight) / 2 : 0);
    const int first = element.LeftWidth;
    const int last = element.RightWidth;
    (void)StretchBlt(dc, channel.left, y, first, imageHeight, source, 0, 0, first, imageHeight, SRCCOPY);
    const int middle = std::max(channel.right - channel.left - first - last, 0);
    (void)StretchBlt(dc, channel.left + first, y, middle, imageHeight, source, first, 0, imageWidth - first - last,
                     imageHeight, SRCCOPY);
    (void)StretchBlt(dc, channel.right - last, y, last, imageHeight, source, imageWidth - last, 0, last, imageHeight,
                     SRCCOPY);
}

// Both a missing element and an element with an empty picture count as having no image.
bool HasImage(const TDataSkinObject* element) { return element && !element->Image.Empty(); }

} // namespace

bool TSkinTrackBar::BeforeMessage(TMessage& message)
{
    if (message.Msg == CN_CTLCOLORSTATIC) {
        // The track bar asks for its background: the skin's face, as around it.
        message.Result = reinterpret_cast<LRESULT>(m_data->Elements().ButtonFaceBrush());
        // A null brush sends the message on (true), so the control chooses its own background.
        return message.Result == 0;
    }
    if (message.Msg != WM_NOTIFY && message.Msg != CN_NOTIFY)
        return TSkinHook::BeforeMessage(message);
    const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
    // A notification other than custom draw goes on to the control unchanged.
    if (!header || header->code != NM_CUSTOMDRAW)
        return true;
    message.Result = CustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(message.LParam));
    return false;
}

LRESULT TSkinTrackBar::CustomDraw(const NMCUSTOMDRAW& draw)
{
    // Without this answer the control sends no CDDS_ITEMPREPAINT, so the channel and thumb would
    // never come here separately.
    if (draw.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw.dwDrawStage != CDDS_ITEMPREPAINT)
        return CDRF_DODEFAULT;
    switch (draw.dwItemSpec) {
    case TBCD_THUMB:
        DrawThumb(draw.hdc);
        return CDRF_SKIPDEFAULT;
    case TBCD_CHANNEL:
        DrawChannel(draw.hdc);
        return CDRF_SKIPDEFAULT;
    // Tick marks and any other item are left to the control.
    default:
        return CDRF_DODEFAULT;
    }
}

// The style is read on every call, so a style change shows at the next paint.
bool TSkinTrackBar::Vertical() const { return (GetWindowLongA(m_handle, GWL_STYLE) & TBS_VERT) != 0; }

void TSkinTrackBar::DrawChannel(HDC dc)
{
    RECT channel{};
    (void)SendMessageA(m_handle, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    TSkinElements& elements = m_data->Elements();
    // The vertical picture is used only for a vertical bar whose skin has it; otherwise a vertical
    // bar falls through to the Track picture. With neither picture nothing is drawn, yet the
    // default channel is still skipped.
    if (TDataSkinObject* vertical = elements.Element("TRACKVERT"); Vertical() && HasImage(vertical)) {
        // The control answers a vertical channel as if the bar lay horizontally.
        DrawChannelPicture(dc, RECT{channel.top, channel.left, channel.bottom, channel.right}, *vertical, true);
        return;
    }
    if (TDataSkinObject* horizontal = elements.Element("Track"); HasImage(horizontal))
        DrawChannelPicture(dc, channel, *horizontal, false);
}

void TSkinTrackBar::DrawThumb(HDC dc)
{
    // A notification can arrive while the window is being destroyed; then nothing is asked of it.
    if (!IsWindow(m_handle))
        return;
    RECT thumb{};
    (void)SendMessageA(m_handle, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    TSkinElements& elements = m_data->Elements();
    // A vertical bar without its own thumb picture falls back to the horizontal one; a horizontal
    // bar uses only that.
    TDataSkinObject* element = Vertical() ? elements.Element("Trackbar.ThumbVert") : nullptr;
    if (!HasImage(element))
        element = elements.Element("Trackbar.ThumbHorz");
    if (HasImage(element)) {
        BlitStripFrame(dc, thumb, 5, 2, element->Image);
        return;
    }
    // Without any thumb picture, only the outline comes from the skin's shadow colour; the fill is
    // whatever brush the DC holds.
    const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, ColorToRGB(elements.Colours().ButtonShadow)));
    const SelectionGuard selected(dc, pen.Get());
    (void)Rectangle(dc, thumb.left, thumb.top, thumb.right, thumb.bottom);
}

void TSkinTrackBar::SkinChanged()
{
    // The handle is refreshed first; with no window yet there is nothing to repaint.
    m_handle = Handle();
    if (!m_handle)
        return;
    const HWND previous = GetFocus();
    (void)SetFocus(m_handle);
    // The focus goes back only when another window had it; if none had it, or the track bar
    // already did, the track bar keeps it.
    if (previous && previous != m_handle)
        (void)SetFocus(previous);
}
