/*
 * Implements the Win32 block transfers and single-pixel access on device contexts. Each transfer
 * resolves its handles and describes the work as a BlitOp. It builds a BlitSource from the source
 * DC's target or from an unpacked DIB, and maps logical rectangles to device space with
 * MapGeometry. RunBlit then does the work: it samples the source nearest-neighbour with optional
 * mirroring, converts between monochrome and colour, and clips to the destination's clip
 * rectangles. Plain and solid-pattern operations go through ApplyRopRow a row at a time;
 * everything else is handled pixel by pixel by kind. GetPixel and SetPixel map one point and test
 * it against the effective clip before touching pixels.
 */
#include "platform/winapi/gdi/Bitmaps.h"
#include "platform/winapi/gdi/DeviceContext.h"
#include "platform/winapi/gdi/DibFormat.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Objects.h"
#include "platform/winapi/gdi/Raster.h"

#include <algorithm>
#include <cstring>

namespace {

// `origin` is added to device coordinates to index `pixels`. `monochrome` decides, together with
// the destination, whether Converter changes colours.
struct BlitSource {
    Surface* pixels = nullptr;
    POINT origin{0, 0};
    bool monochrome = false;
    std::uint32_t bkPixel = 0; // the source DC's background colour, for colour -> mono
};

// Device rectangles: the destination normalised, the source as a top-left and positive size, and
// whether the source runs backwards (negative extents mirror).
struct BlitGeometry {
    // `dest` is in destination device coordinates; the source fields are in source device
    // coordinates, or image coordinates when no source DC maps them.
    RECT dest{};
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    bool flipX = false, flipY = false;
};

// Rop and Mask apply raster tables, Transparent skips pixels equal to `key`, and Alpha blends
// using `blend`.
enum class BlitKind { Rop, Transparent, Alpha, Mask };

struct BlitOp {
    BlitKind kind = BlitKind::Rop;
    std::uint8_t table = 0xCC;
    std::uint8_t backTable = 0xAA; // MaskBlt: where the mask is 0
    // Left empty when the table does not read a pattern.
    std::optional<BrushPattern> pattern;
    std::uint32_t key = 0;
    BLENDFUNCTION blend{};
    Surface* mask = nullptr;
    POINT maskOrigin{0, 0};
};

// A negative extent runs from the start pixel backwards, the start pixel included: (x, -w)
// covers x - w + 1 .. x. Returns the ordered rectangle and whether it was reversed.
std::pair<RECT, std::pair<bool, bool>> OrderExtents(RECT r)
{
    // For example, x = 5 with a width of -3 gives left 5 and right 2, which is reordered to 3..6,
    // covering pixels 3, 4 and 5.
    bool flipX = false, flipY = false;
    if (r.right < r.left) {
        r = {r.right + 1, r.top, r.left + 1, r.bottom};
        flipX = true;
    }
    if (r.bottom < r.top) {
        r = {r.left, r.bottom + 1, r.right, r.top + 1};
        flipY = true;
    }
    return {r, {flipX, flipY}};
}

BlitGeometry MapGeometry(const DeviceContext& dest, RECT logicalDest, const DeviceContext* src, RECT logicalSrc,
                         bool mirrorAllowed)
{
    const auto [destRect, destFlip] = OrderExtents(logicalDest);
    const auto [srcRect, srcFlip] = OrderExtents(logicalSrc);
    const POINT d0 = dest.ToDevice({destRect.left, destRect.top});
    const POINT d1 = dest.ToDevice({destRect.right, destRect.bottom});
    // With no source DC, the source rectangle is already in the coordinates of the pixels being
    // read.
    const POINT s0 = src ? src->ToDevice({srcRect.left, srcRect.top}) : POINT{srcRect.left, srcRect.top};
    const POINT s1 = src ? src->ToDevice({srcRect.right, srcRect.bottom}) : POINT{srcRect.right, srcRect.bottom};
    BlitGeometry g;
    // Device mapping can itself reverse an axis, so the corners are ordered again after mapping.
    g.dest = {std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y)};
    g.srcX = std::min(s0.x, s1.x);
    g.srcY = std::min(s0.y, s1.y);
    g.srcWidth = std::abs(s1.x - s0.x);
    g.srcHeight = std::abs(s1.y - s0.y);
    if (mirrorAllowed) {
        // Mirrored when an odd number of the extents and mappings run backwards.
        g.flipX = ((destFlip.first != srcFlip.first) != (d1.x < d0.x)) != (s1.x < s0.x);
        g.flipY = ((destFlip.second != srcFlip.second) != (d1.y < d0.y)) != (s1.y < s0.y);
    }
    return g;
}

// The source column for destination column `i` of `destWidth`: nearest sample of the pixel centre.
int SampleIndex(int i, int destWidth, int srcWidth, bool flip)
{
    // Uses 64-bit arithmetic so large sizes cannot overflow. With a destination width of 4 and a
    // source width of 2, columns 0..3 sample 0, 0, 1, 1.
    const int j = int((2LL * i + 1) * srcWidth / (2LL * destWidth));
    return flip ? srcWidth - 1 - j : j;
}

std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// All four channels, alpha included, are blended and clamped to 255. With a constant alpha of 128,
// a source of 200 over 100 gives (200*128+100*127+127)/255 = 150.
std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, const BLENDFUNCTION& blend)
{
    const std::uint32_t constant = blend.SourceConstantAlpha;
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    // Per-pixel alpha: the source is premultiplied; scale it by the constant alpha first.
    const std::uint32_t sourceAlpha = perPixel ? (Channel(s, 24) * constant + 127) / 255 : constant;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = Channel(s, shift);
        const std::uint32_t dc = Channel(d, shift);
        const std::uint32_t value = perPixel ? (sc * constant + 127) / 255 + (dc * (255 - sourceAlpha) + 127) / 255
                                             : (sc * constant + dc * (255 - constant) + 127) / 255;
        out |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return out;
}

// Converts a source pixel for the destination: monochrome to colour takes the destination's text
// colour for 0 and background colour for 1; colour to monochrome makes the source's background
// colour white and everything else black.
struct Converter {
    bool monoToColor = false;
    bool colorToMono = false;
    std::uint32_t zero = 0, one = 0, srcBk = 0;

    std::uint32_t operator()(std::uint32_t p) const
    {
        // In the source, any nonzero RGB value counts as a 1 bit.
        if (monoToColor)
            return (p & 0xFFFFFF) ? one : zero;
        if (colorToMono)
            return (p & 0xFFFFFF) == srcBk ? 0xFFFFFFu : 0u;
        return p;
    }
};

// An empty destination succeeds with nothing drawn. An empty source extent, or a DC with no draw
// target, fails.
bool RunBlit(DeviceContext& dest, const BlitGeometry& g, const BlitSource* source, const BlitOp& op)
{
    const int destWidth = g.dest.right - g.dest.left;
    const int destHeight = g.dest.bottom - g.dest.top;
    if (destWidth == 0 || destHeight == 0)
        return true;
    if (source && (g.srcWidth == 0 || g.srcHeight == 0))
        return false;
    Converter convert;
    if (source) {
        convert.monoToColor = source->monochrome && !dest.IsMonochrome();
        convert.colorToMono = !source->monochrome && dest.IsMonochrome();
        convert.zero = dest.PixelFor(dest.state.textColor);
        convert.one = dest.PixelFor(dest.state.bkColor);
        convert.srcBk = source->bkPixel;
    }
    // Copy the source first when it is the destination's own pixels, so overlapping blits read
    // the pixels as they were.
    Surface snapshot;
    Surface* srcPixels = source ? source->pixels : nullptr;
    POINT srcOrigin = source ? source->origin : POINT{0, 0};
    DrawTarget target(dest);
    if (!target.Get())
        return false;
    // Same memory means the source and destination are the same surface, so writes would change
    // pixels that have not yet been read.
    if (srcPixels && srcPixels->Pixels() == target->Pixels()) {
        snapshot = Surface(srcPixels->Width(), srcPixels->Height());
        for (int y = 0; y < srcPixels->Height(); ++y)
            std::memcpy(snapshot.Row(y), srcPixels->Row(y), std::size_t(srcPixels->Width()) * 4);
        srcPixels = &snapshot;
    }
    const POINT origin = dest.Origin();
    // When nothing is scaled, mirrored or converted, source rows are read in place.
    const bool identity = source && g.srcWidth == destWidth && g.srcHeight == destHeight && !g.flipX && !g.flipY &&
                          !convert.monoToColor && !convert.colorToMono;
    std::vector<int> columns(static_cast<std::size_t>(destWidth));
    // Computed once per blit. The entries already include the source origin, and they stay 0 when
    // there is no source.
    for (int i = 0; i < destWidth; ++i)
        columns[std::size_t(i)] = source ? g.srcX + SampleIndex(i, destWidth, g.srcWidth, g.flipX) + srcOrigin.x : 0;
    // The source columns run one way, so the destination columns that sample inside the source
    // are one span.
    const auto sampled = [&](int column) { return !source || (column >= 0 && column < srcPixels->Width()); };
    const auto firstIn = std::find_if(columns.begin(), columns.end(), sampled);
    const int inLeft = g.dest.left + int(firstIn - columns.begin());
    const int inRight = inLeft + int(std::find_if_not(firstIn, columns.end(), sampled) - firstIn);
    // Raster operations with no pattern or a solid one run whole rows; source rows that are
    // stretched, mirrored or converted are gathered into `samples` first.
    const bool rowKernel = op.kind == BlitKind::Rop && (!op.pattern || op.pattern->IsSolid());
    const std::uint32_t solid = op.pattern ? op.pattern->SolidPixel() : 0;
    // A gather buffer is needed only for row kernels whose source is not used in place.
    std::vector<std::uint32_t> samples(rowKernel && source && !identity ? std::size_t(destWidth) : 0);
    for (const RECT& r : ClipRects(dest, g.dest)) {
        for (int y = r.top; y < r.bottom; ++y) {
            // `y` is in device coordinates; the DC origin turns it into a row of the target
            // surface.
            std::uint32_t* row = target->Row(y + origin.y) + origin.x;
            const std::uint32_t* srcRow = nullptr;
            if (source) {
                const int sy = g.srcY + SampleIndex(y - g.dest.top, destHeight, g.srcHeight, g.flipY) + srcOrigin.y;
                // Rows whose sample falls outside the source are left unchanged.
                if (sy < 0 || sy >= srcPixels->Height())
                    continue;
                srcRow = srcPixels->Row(sy);
            }
            if (rowKernel) {
                // Limits the clipped row to the span where the source exists.
                const int left = std::max<int>(r.left, inLeft);
                const int right = std::min<int>(r.right, inRight);
                if (left >= right)
                    continue;
                const std::uint32_t* s = nullptr;
                if (source && identity) {
                    s = srcRow + columns[std::size_t(left - g.dest.left)];
                } else if (source) {
                    for (int x = left; x < right; ++x)
                        samples[std::size_t(x - left)] = convert(srcRow[columns[std::size_t(x - g.dest.left)]]);
                    s = samples.data();
                }
                // `s` stays null when there is no source, and the row then combines only the solid
                // pattern with the destination.
                ApplyRopRow(op.table, row + left, s, solid, right - left);
                continue;
            }
            const std::uint32_t* maskRow = nullptr;
            if (op.mask) {
                // The mask is read unscaled, offset from the destination's top-left. Points
                // outside the mask fall to the background table.
                const int my = op.maskOrigin.y + (y - g.dest.top);
                maskRow = my >= 0 && my < op.mask->Height() ? op.mask->Row(my) : nullptr;
            }
            for (int x = r.left; x < r.right; ++x) {
                std::uint32_t s = 0;
                if (source) {
                    const int sx = columns[std::size_t(x - g.dest.left)];
                    if (sx < 0 || sx >= srcPixels->Width())
                        continue;
                    s = convert(srcRow[sx]);
                }
                switch (op.kind) {
                case BlitKind::Rop: {
                    bool draws = true;
                    // The pattern is indexed by destination device position. Its `draws` result is
                    // not consulted.
                    const std::uint32_t p = op.pattern ? op.pattern->At(x, y, draws) : 0;
                    row[x] = ApplyRop(op.table, p, s, row[x]);
                    break;
                }
                case BlitKind::Mask: {
                    bool draws = true;
                    const std::uint32_t p = op.pattern ? op.pattern->At(x, y, draws) : 0;
                    const int mx = op.maskOrigin.x + (x - g.dest.left);
                    const bool fore = maskRow && mx >= 0 && mx < op.mask->Width() && (maskRow[mx] & 0xFFFFFF);
                    row[x] = ApplyRop(fore ? op.table : op.backTable, p, s, row[x]);
                    break;
                }
                case BlitKind::Transparent:
                    // Only the RGB bits are compared with the key, which is already converted to
                    // pixel form.
                    if ((s & 0xFFFFFF) != op.key)
                        row[x] = s;
                    break;
                case BlitKind::Alpha:
                    row[x] = BlendPixel(s, row[x], op.blend);
                    break;
                }
            }
        }
    }
    return true;
}

bool MakeSource(const std::shared_ptr<DeviceContext>& src, BlitSource& out)
{
    if (!src)
        return false;
    // A source DC without a target makes the blit fail.
    out.pixels = src->AcquireTarget();
    out.origin = src->Origin();
    out.monochrome = src->IsMonochrome();
    out.bkPixel = PixelFromColor(src->state.bkColor & 0xFFFFFF);
    return out.pixels != nullptr;
}

BOOL RopBlit(HDC destDc, RECT destRect, HDC srcDc, RECT srcRect, DWORD rop)
{
    auto dest = LookupDC(destDc);
    if (!dest)
        return FALSE;
    BlitOp op;
    op.table = RopTable(rop);
    if (RopUsesPattern(op.table)) {
        // Falls back to a solid black pixel when the DC has no selected brush.
        op.pattern = SelectedBrush(*dest);
        if (!op.pattern)
            op.pattern = BrushPattern::Solid(0);
    }
    const bool mirror = !(rop & NOMIRRORBITMAP);
    if (!RopUsesSource(op.table)) {
        // Without a source, the destination rectangle is mapped against itself and the source DC
        // is never looked up.
        const BlitGeometry g = MapGeometry(*dest, destRect, nullptr, destRect, false);
        return RunBlit(*dest, g, nullptr, op);
    }
    auto src = LookupDC(srcDc);
    BlitSource source;
    if (!MakeSource(src, source))
        return FALSE;
    const BlitGeometry g = MapGeometry(*dest, destRect, src.get(), srcRect, mirror);
    return RunBlit(*dest, g, &source, op);
}

} // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    // Raster operations that read a source are refused, since PatBlt has none.
    if (RopUsesSource(RopTable(rop)))
        return FALSE;
    return RopBlit(dc, {x, y, x + width, y + height}, nullptr, {}, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    return RopBlit(dest, {x, y, x + width, y + height}, src, {srcX, srcY, srcX + width, srcY + height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop)
{
    return RopBlit(dest, {x, y, x + width, y + height}, src, {srcX, srcY, srcX + srcWidth, srcY + srcHeight}, rop);
}

BOOL MaskBlt(HDC destDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, HBITMAP maskBitmap,
             int maskX, int maskY, DWORD rop4)
{
    // Without a mask, only the low 24 bits of the operation are used, which makes it a plain
    // BitBlt.
    if (!maskBitmap)
        return BitBlt(destDc, x, y, width, height, srcDc, srcX, srcY, rop4 & 0x00FFFFFF);
    auto dest = LookupDC(destDc);
    auto mask = LookupBitmap(maskBitmap);
    // The mask must be a one-bit device bitmap.
    if (!dest || !mask || !mask->IsMonochrome())
        return FALSE;
    BlitOp op;
    op.kind = BlitKind::Mask;
    op.table = RopTable(rop4);
    // The top byte holds the table used where the mask is 0.
    op.backTable = std::uint8_t(rop4 >> 24);
    op.mask = &mask->Pixels();
    op.maskOrigin = {maskX, maskY};
    if (RopUsesPattern(op.table) || RopUsesPattern(op.backTable))
        op.pattern = SelectedBrush(*dest);
    auto src = LookupDC(srcDc);
    BlitSource source;
    const bool usesSource = RopUsesSource(op.table) || RopUsesSource(op.backTable);
    if (usesSource && !MakeSource(src, source))
        return FALSE;
    const RECT destRect{x, y, x + width, y + height};
    // The source DC is looked up and mapped only when a table reads from it. Mirroring is off.
    const BlitGeometry g = MapGeometry(*dest, destRect, usesSource ? src.get() : nullptr,
                                       {srcX, srcY, srcX + width, srcY + height}, false);
    return RunBlit(*dest, g, usesSource ? &source : nullptr, op);
}

BOOL TransparentBlt(HDC destDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent)
{
    auto dest = LookupDC(destDc);
    auto src = LookupDC(srcDc);
    BlitSource source;
    // Negative sizes are refused, so this blit never mirrors.
    if (!dest || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 || !MakeSource(src, source))
        return FALSE;
    BlitOp op;
    op.kind = BlitKind::Transparent;
    op.key = PixelFromColor(transparent & 0xFFFFFF);
    const BlitGeometry g = MapGeometry(*dest, {x, y, x + width, y + height}, src.get(),
                                       {srcX, srcY, srcX + srcWidth, srcY + srcHeight}, false);
    return RunBlit(*dest, g, &source, op);
}

BOOL AlphaBlend(HDC destDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend)
{
    auto dest = LookupDC(destDc);
    auto src = LookupDC(srcDc);
    BlitSource source;
    if (!dest || blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 ||
        !MakeSource(src, source))
        return FALSE;
    // The source rectangle must lie inside the source, as Win32 checks.
    const BlitGeometry g = MapGeometry(*dest, {x, y, x + width, y + height}, src.get(),
                                       {srcX, srcY, srcX + srcWidth, srcY + srcHeight}, false);
    const SIZE size = src->TargetSize();
    // Checked in surface coordinates after mapping, including the source DC's origin.
    if (g.srcX + source.origin.x < 0 || g.srcY + source.origin.y < 0 ||
        g.srcX + source.origin.x + g.srcWidth > size.cx || g.srcY + source.origin.y + g.srcHeight > size.cy)
        return FALSE;
    BlitOp op;
    op.kind = BlitKind::Alpha;
    op.blend = blend;
    return RunBlit(*dest, g, &source, op);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    auto dest = LookupDC(dc);
    DibFormat format;
    if (!dest || !bits || !DibFormat::Parse(info, usage, format))
        return 0;
    // The whole DIB is unpacked into a top-down surface, even when only part of it is used.
    Surface image(format.width, format.height);
    const auto* packed = static_cast<const std::uint8_t*>(bits);
    for (int row = 0; row < format.height; ++row)
        UnpackRow(packed + format.RowOffset(row), format.bitsPixel, format.colors, image.Row(row), format.width);
    // A bottom-up DIB's source y counts from its bottom row.
    const int top = format.topDown ? srcY : format.height - srcY - srcHeight;
    BlitOp op;
    op.table = RopTable(rop);
    if (RopUsesPattern(op.table))
        op.pattern = SelectedBrush(*dest);
    BlitSource source;
    source.pixels = &image;
    const BlitGeometry g =
        MapGeometry(*dest, {x, y, x + width, y + height}, nullptr, {srcX, top, srcX + srcWidth, top + srcHeight}, true);
    // Returns the source height on success, whatever the clipping removed.
    return RunBlit(*dest, g, &source, op) ? std::abs(srcHeight) : 0;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    auto context = LookupDC(dc);
    if (!context)
        return CLR_INVALID;
    const POINT p = context->ToDevice({x, y});
    if (!context->EffectiveClip().Contains(p.x, p.y))
        return CLR_INVALID;
    Surface* pixels = context->AcquireTarget();
    if (!pixels)
        return CLR_INVALID;
    const POINT origin = context->Origin();
    // The top byte of the pixel is dropped before it is converted to a COLORREF.
    return ColorFromPixel(pixels->Row(p.y + origin.y)[p.x + origin.x] & 0xFFFFFF);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    auto context = LookupDC(dc);
    if (!context)
        return CLR_INVALID;
    const POINT p = context->ToDevice({x, y});
    if (!context->EffectiveClip().Contains(p.x, p.y))
        return CLR_INVALID;
    const std::uint32_t pixel = context->PixelFor(color);
    const RECT one{p.x, p.y, p.x + 1, p.y + 1};
    // Goes through FillRects so that the pixel takes the same clipping and drawing path as other
    // fills. The return value is the colour of the pixel value that PixelFor chose.
    FillRects(*context, std::span(&one, 1), BrushPattern::Solid(pixel), 0xF0);
    return ColorFromPixel(pixel);
}

// Succeeds whenever SetPixel did not return CLR_INVALID.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }
