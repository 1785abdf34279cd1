/*
 * Skins a progress bar window. BeforeMessage sends WM_PAINT to HandlePaint, and so to PaintSkin,
 * only when the skin has a Progress picture; it always answers WM_ERASEBKGND. PaintSkin draws the
 * bar lying down in an off-screen bitmap over the face colour, using DrawBar or DrawChunks by the
 * element's Style. It then turns the bitmap for a vertical bar and copies it to the window. Fill
 * lengths come from ProgressFillLength, fed by the control's PBM_GETRANGE and PBM_GETPOS.
 */
#include "libs/skin/controls/SkinProgress.h"

#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/rtl/SysMath.h"
#include "platform/winapi/controls/ProgressBar.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>

namespace {

TSkinMargins MarginsOf(const TDataSkinObject& element)
{
    return TSkinMargins{element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
}

bool HasImage(const TDataSkinObject* element) { return element && !element->Image.Empty(); }

} // namespace

int ProgressFillLength(int length, int position, int low, int high)
{
    if (high <= low || position <= low || length <= 0)
        return 0;
    // Example: length 200, range 0..50, position 20 gives MulDiv(200, 20, 50) = 80. A position of
    // 60 gives 240, which is clamped to 200.
    return std::clamp(MulDiv(length, position - low, high - low), 0, length);
}

TDataSkinObject* TSkinProgress::Body() const
{
    // Null without skin data or when the Progress element has no picture; each caller treats null
    // as "not skinned".
    TDataSkinObject* body = m_data ? m_data->Elements().Element("Progress") : nullptr;
    return HasImage(body) ? body : nullptr;
}

bool TSkinProgress::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        // Without a body picture WM_PAINT falls through to the base, and the control paints
        // itself.
        if (!Body())
            break;
        HandlePaint(message);
        message.Result = 0;
        return false;
    case WM_ERASEBKGND:
        // The erase is reported as done whether or not the skin paints, so the system does not
        // clear the background.
        message.Result = 1;
        return false;
    default:
        break;
    }
    return TSkinHook::BeforeMessage(message);
}

int TSkinProgress::FillLength(int length) const
{
    PBRANGE range{};
    (void)SendMessageA(m_handle, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const auto position = static_cast<int>(SendMessageA(m_handle, PBM_GETPOS, 0, 0));
    return ProgressFillLength(length, position, range.iLow, range.iHigh);
}

void TSkinProgress::PaintSkin(HDC dc, const RECT& rect)
{
    TDataSkinObject* body = Body();
    // A zero-sized window paints nothing.
    if (!body || rect.right <= 0 || rect.bottom <= 0)
        return;
    const bool vertical = (GetWindowLongA(m_handle, GWL_STYLE) & PBS_VERTICAL) != 0;
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    // Width and height are swapped for a vertical bar so it is drawn lying down. A 20×150 window
    // gets a 150×20 work bitmap, which is turned back before the copy.
    work.SetSize(vertical ? rect.bottom : rect.right, vertical ? rect.right : rect.bottom);
    const GdiObject<HBRUSH> face(CreateSolidBrush(ColorToRGB(m_data->Elements().Colours().ButtonFace)));
    const RECT whole{0, 0, work.Width(), work.Height()};
    (void)FillRect(work.Canvas()->Handle(), &whole, face.Get());
    if (body->Style == 1) {
        // Chunk style without a chunk picture returns before the copy, so the window is left as it
        // was.
        if (!DrawChunks(work, *body))
            return;
    } else {
        DrawBar(work, *body);
    }
    if (vertical)
        RotateLeft(work);
    (void)BitBlt(dc, rect.left, rect.top, rect.right, rect.bottom, work.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TSkinProgress::DrawBar(TBitmap& work, TDataSkinObject& body) const
{
    const HDC dc = work.Canvas()->Handle();
    const RECT whole{0, 0, work.Width(), work.Height()};
    // Frame 1 of the body picture covers the whole bar, and frame 2 is drawn over the filled part
    // from the left.
    DrawElement(dc, whole, body.Image, false, body.Tile == 1, true, body.Frame, 1, MarginsOf(body));
    // The work bitmap's width is the bar's length in either orientation.
    if (const int filled = FillLength(whole.right); filled > 0)
        DrawElement(dc, RECT{0, 0, filled, whole.bottom}, body.Image, false, body.Tile == 1, true, body.Frame, 2,
                    MarginsOf(body));
}

bool TSkinProgress::DrawChunks(TBitmap& work, TDataSkinObject& body) const
{
    TDataSkinObject* chunk = m_data->Elements().Element("Progress.Chunk");
    if (!HasImage(chunk))
        return false;
    const HDC dc = work.Canvas()->Handle();
    const RECT whole{0, 0, work.Width(), work.Height()};
    // The body picture is used as a single untiled frame.
    DrawElement(dc, whole, body.Image, false, false, true, 1, 1, MarginsOf(body));
    const int filled = FillLength(whole.right);
    if (filled <= 0)
        return true;
    TBitmap& image = chunk->Image;
    // At least 1, so the tiling loop steps forward even for a zero-width chunk picture.
    const int chunkWidth = std::max(image.Width(), 1);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    // Tiled chunks are repeated across a strip as long as the fill. The strip is placed 2 pixels
    // past the chunk's left width and centred down the bar; with a bar 20 high and chunks 12 high,
    // the top is 4.
    if (chunk->Tile == 1) {
        strip.SetSize(filled, image.Height());
        for (int x = 0; x <= filled; x += chunkWidth)
            (void)BitBlt(strip.Canvas()->Handle(), x, 0, chunkWidth, image.Height(), image.Canvas()->Handle(), 0, 0,
                         SRCCOPY);
        const int left = chunk->LeftWidth + 2;
        const int top = (whole.bottom - image.Height()) / 2;
        DrawTransparent(dc, RECT{left, top, left + strip.Width(), top + strip.Height()}, strip, SkinKeyColour);
        return true;
    }
    // Otherwise one three-part chunk is drawn 4 pixels shorter than the bar, never under 1, and
    // inset by 2. A 20-pixel-high bar gets a 16-pixel strip from y = 2 to 18.
    strip.SetSize(filled, std::max(whole.bottom - 4, 1));
    const RECT stripRect{0, 0, strip.Width(), strip.Height()};
    const GdiObject<HBRUSH> key(CreateSolidBrush(ColorToRGB(SkinKeyColour)));
    (void)FillRect(strip.Canvas()->Handle(), &stripRect, key.Get());
    DrawElementThreePart(strip.Canvas()->Handle(), stripRect, image, false, 1, 1, MarginsOf(*chunk));
    // Key-coloured pixels of the strip are left out, so the body shows through around the chunk.
    DrawTransparent(dc, RECT{2, 2, 2 + strip.Width(), 2 + strip.Height()}, strip, SkinKeyColour);
    return true;
}
