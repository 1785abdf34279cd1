/*
 * Implements the Win32 region calls on RegionObject handles, the calls that paint a region into a
 * device context, and the clip-region calls of a device context. Creation functions order their
 * corners and build through Region's builders; the other region calls replace or change a handle's
 * Region in place. Painting offsets a region by the DC's origin, clips it to the DC and fills the
 * rectangles with a brush under a ROP3 table. The clip calls keep state.clip in device
 * coordinates, combining with the current clip or, when none is set, with the visible region, and
 * report the kind of the effective clip.
 */
#include "platform/winapi/gdi/DeviceContext.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Objects.h"
#include "platform/winapi/gdi/Raster.h"
#include "platform/winapi/kernel/WinError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace detail = winapi_gdi::detail;

namespace {

// Registers a new handle that owns the region through a shared RegionObject.
HRGN NewRegion(Region region)
{
    return static_cast<HRGN>(winapi_gdi::NewGdiHandle(std::make_shared<RegionObject>(std::move(region))));
}

// Every caller treats a null result as a failed lookup.
std::shared_ptr<RegionObject> LookupRegion(HRGN region) { return winapi_gdi::LookupGdi<RegionObject>(region); }

// Any two opposite corners give the same rectangle: (10, 5, 0, 0) becomes (0, 0, 10, 5).
RECT Normalised(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Scan-line spans of the ellipse inscribed in [left, right) x [top, bottom), optionally with
// straight middle parts of `width` x `height` corners (a rounded rectangle).
std::vector<Region::Span> RoundedSpans(RECT box, int cornerWidth, int cornerHeight)
{
    std::vector<Region::Span> spans;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    if (w <= 0 || h <= 0)
        return spans;
    // Corners larger than the box are cut to it, so full-size corners give the inscribed ellipse
    // and a zero corner gives a plain rectangle.
    cornerWidth = std::clamp(cornerWidth, 0, w);
    cornerHeight = std::clamp(cornerHeight, 0, h);
    // a and b are the horizontal and vertical radii of the corner ellipse.
    const double a = cornerWidth / 2.0;
    const double b = cornerHeight / 2.0;
    for (int y = 0; y < h; ++y) {
        const double yc = y + 0.5;
        double inset = 0;
        if (b > 0 && a > 0) {
            // dy is how far the row's centre lies into the top or bottom corner zone; it stays
            // zero for the straight middle rows.
            double dy = 0;
            if (yc < b)
                dy = b - yc;
            else if (yc > h - b)
                dy = yc - (h - b);
            const double t = std::max(0.0, 1.0 - (dy * dy) / (b * b));
            // The inset is the horizontal gap between the box side and the ellipse at this height:
            // for a 10 by 10 ellipse, a = b = 5, and row 0 gives dy = 4.5, t = 0.19 and an inset
            // near 2.82, rounded to 3, so the span is [left + 3, right - 3).
            inset = a - a * std::sqrt(t);
        }
        const int left = box.left + int(std::lround(inset));
        const int right = box.right - int(std::lround(inset));
        // Rows that the insets close completely are left out.
        if (left < right)
            spans.push_back({box.top + y, left, right});
    }
    return spans;
}

} // namespace

Region RoundedRegion(const RECT& box, int cornerWidth, int cornerHeight)
{
    auto spans = RoundedSpans(box, cornerWidth, cornerHeight);
    return Region::FromSpans(spans);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // An inverted rectangle is flipped rather than refused; one with no area gives an empty
    // region.
    return NewRegion(Region(Normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return NewRegion(RoundedRegion(Normalised(left, top, right, bottom), width, height));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const RECT box = Normalised(left, top, right, bottom);
    // Corners the size of the box make RoundedSpans trace the full inscribed ellipse.
    return NewRegion(RoundedRegion(box, box.right - box.left, box.bottom - box.top));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // A single polygon is a poly-polygon with one count.
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    long total = 0;
    for (int i = 0; i < polygons; ++i) {
        // A negative count fails without setting a last error.
        if (counts[i] < 0)
            return nullptr;
        // The sum of the counts is the number of points the span over points covers; FromPolygons
        // checks each polygon against it.
        total += counts[i];
    }
    return NewRegion(Region::FromPolygons(std::span(points, std::size_t(total)),
                                          std::span(counts, std::size_t(polygons)), fillMode));
}

HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const RGNDATA* data)
{
    // Only a plain rectangle list with no transform is accepted: the header must fit in count
    // bytes, and nCount rectangles must fit in what is left after dwSize header bytes.
    if (transform || !data || count < sizeof(RGNDATAHEADER) || data->rdh.iType != RDH_RECTANGLES ||
        data->rdh.dwSize < sizeof(RGNDATAHEADER) ||
        std::size_t(data->rdh.nCount) > (count - data->rdh.dwSize) / sizeof(RECT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The rectangles may sit at any alignment after a header of any length.
    std::vector<RECT> rects(data->rdh.nCount);
    std::memcpy(rects.data(), reinterpret_cast<const std::uint8_t*>(data) + data->rdh.dwSize,
                rects.size() * sizeof(RECT));
    // FromRects rebuilds the bands, so the rectangles may overlap or come in any order.
    return NewRegion(Region::FromRects(rects));
}

DWORD GetRegionData(HRGN handle, DWORD count, RGNDATA* data)
{
    auto region = LookupRegion(handle);
    if (!region)
        return 0;
    const auto& rects = region->region.Rects();
    const DWORD size = DWORD(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    // With no buffer the call reports the size it needs; a buffer smaller than that gets nothing
    // written and 0 back.
    if (!data)
        return size;
    if (count < size)
        return 0;
    // The header records the rectangle count, their byte size and the bounds, and the rectangles
    // follow straight after it in band order.
    data->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(rects.size()), DWORD(rects.size() * sizeof(RECT)),
                 region->region.Bounds()};
    std::memcpy(reinterpret_cast<std::uint8_t*>(data) + sizeof(RGNDATAHEADER), rects.data(),
                rects.size() * sizeof(RECT));
    return size;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    auto target = LookupRegion(dest);
    auto a = LookupRegion(src1);
    // RGN_COPY reads only src1, so src2 is not looked up then.
    auto b = mode == RGN_COPY ? a : LookupRegion(src2);
    if (!target || !a || !b || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // Combine reads both sources before the assignment, so dest may be the same handle as either
    // source.
    target->region = Region::Combine(a->region, b->region, mode);
    return target->region.Kind();
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom)
{
    auto region = LookupRegion(handle);
    if (!region)
        return FALSE;
    // The old shape is replaced whole; a rectangle with no area empties the region.
    region->region = Region(Normalised(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN handle, int dx, int dy)
{
    auto region = LookupRegion(handle);
    if (!region)
        return ERROR;
    region->region.Offset(dx, dy);
    return region->region.Kind();
}

BOOL PtInRegion(HRGN handle, int x, int y)
{
    auto region = LookupRegion(handle);
    return region && region->region.Contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect)
{
    auto region = LookupRegion(handle);
    if (!region || !rect)
        return FALSE;
    // The rectangle is ordered first because Intersects needs ordered edges.
    return region->region.Intersects(Normalised(rect->left, rect->top, rect->right, rect->bottom));
}

int GetRgnBox(HRGN handle, LPRECT rect)
{
    auto region = LookupRegion(handle);
    if (!region || !rect)
        return ERROR;
    *rect = region->region.Bounds();
    return region->region.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto first = LookupRegion(a);
    auto second = LookupRegion(b);
    if (!first || !second)
        return ERROR;
    return first->region == second->region;
}

// --- Painting regions (logical coordinates) ------------------------------------------------------

namespace {

// A region given in logical coordinates, mapped to device coordinates (origins only: regions
// keep their pixels under scaling too coarse to matter for the callers).
Region ToDevice(const DeviceContext& dc, Region region)
{
    // The device point of logical (0, 0) gives the offset; scale is not applied.
    const POINT origin = dc.ToDevice({0, 0});
    region.Offset(origin.x, origin.y);
    return region;
}

BOOL FillDeviceRegion(DeviceContext& dc, const Region& region, const std::optional<BrushPattern>& pattern,
                      std::uint8_t table)
{
    // A null brush realises to nothing, so nothing is drawn, yet the call still succeeds.
    if (pattern) {
        // ClipRects cuts the region to the DC's clip before filling.
        const auto rects = ClipRects(dc, region);
        FillRects(dc, rects, *pattern, table);
    }
    return TRUE;
}

} // namespace

BOOL FillRgn(HDC dc, HRGN handle, HBRUSH brushHandle)
{
    auto context = LookupDC(dc);
    auto region = LookupRegion(handle);
    auto brush = winapi_gdi::LookupGdi<BrushObject>(brushHandle);
    if (!context || !region || !brush)
        return FALSE;
    // 0xF0 is the table whose result is the pattern bit alone, so the brush replaces the
    // destination.
    return FillDeviceRegion(*context, ToDevice(*context, region->region), BrushPattern::Realise(*context, *brush),
                            0xF0);
}

BOOL PaintRgn(HDC dc, HRGN handle)
{
    auto context = LookupDC(dc);
    auto region = LookupRegion(handle);
    if (!context || !region)
        return FALSE;
    // Uses the DC's selected brush under the table for its ROP2 mix mode.
    return FillDeviceRegion(*context, ToDevice(*context, region->region), SelectedBrush(*context),
                            RopTableFromRop2(context->state.rop2));
}

BOOL InvertRgn(HDC dc, HRGN handle)
{
    auto context = LookupDC(dc);
    auto region = LookupRegion(handle);
    if (!context || !region)
        return FALSE;
    // 0x55 is the table whose result is the inverse of the destination bit, so the solid pattern
    // pixel never matters.
    return FillDeviceRegion(*context, ToDevice(*context, region->region), BrushPattern::Solid(0), 0x55);
}

BOOL FrameRgn(HDC dc, HRGN handle, HBRUSH brushHandle, int width, int height)
{
    auto context = LookupDC(dc);
    auto region = LookupRegion(handle);
    auto brush = winapi_gdi::LookupGdi<BrushObject>(brushHandle);
    if (!context || !region || !brush || width <= 0 || height <= 0)
        return FALSE;
    // The frame is the region less itself shrunk: pixels within width/height of the outside.
    const Region& r = region->region;
    Region shrunk = r;
    // Offsets of -width, 0 and +width across and -height, 0 and +height down give nine copies; a
    // pixel survives only if every copy covers it. For a 10 by 10 square with width 2 and height 1
    // the shrunk region is [2, 8) x [1, 9), leaving a frame two columns wide at the sides and one
    // row at the top and bottom.
    for (int dx = -width; dx <= width; dx += width)
        for (int dy = -height; dy <= height; dy += height) {
            Region moved = r;
            moved.Offset(dx, dy);
            shrunk = Region::Combine(shrunk, moved, RGN_AND);
        }
    return FillDeviceRegion(*context, ToDevice(*context, Region::Combine(r, shrunk, RGN_DIFF)),
                            BrushPattern::Realise(*context, *brush), 0xF0);
}

// --- Clipping ----------------------------------------------------------------------------------

namespace {

int ClipResult(const DeviceContext& dc) { return dc.EffectiveClip().Kind(); }

// With no clip region set, combining starts from the DC's visible region.
Region CurrentClip(const DeviceContext& dc) { return dc.state.clip ? *dc.state.clip : dc.VisibleRegion(); }

} // namespace

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN handle, int mode)
{
    auto context = LookupDC(dc);
    // Modes outside RGN_AND to RGN_COPY fail before anything changes.
    if (!context || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (!handle) {
        // Only RGN_COPY may take no region: it removes the clip region.
        if (mode != RGN_COPY)
            return ERROR;
        context->state.clip.reset();
        return ClipResult(*context);
    }
    auto region = LookupRegion(handle);
    if (!region)
        return ERROR;
    // The region is taken as device coordinates as it stands, and a copy is stored, so later
    // changes to the handle do not move the clip.
    context->state.clip = mode == RGN_COPY ? region->region
                                           : Region::Combine(CurrentClip(*context), region->region, mode);
    return ClipResult(*context);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = LookupDC(dc);
    if (!context)
        return ERROR;
    // Mapped to device coordinates because state.clip is kept there.
    const Region rect(context->ToDeviceRect({left, top, right, bottom}));
    context->state.clip = Region::Combine(CurrentClip(*context), rect, RGN_AND);
    return ClipResult(*context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    auto context = LookupDC(dc);
    if (!context)
        return ERROR;
    const Region rect(context->ToDeviceRect({left, top, right, bottom}));
    context->state.clip = Region::Combine(CurrentClip(*context), rect, RGN_DIFF);
    return ClipResult(*context);
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    auto context = LookupDC(dc);
    if (!context)
        return ERROR;
    // With no clip region set there is nothing to move; the logical offsets are converted to
    // device units.
    if (context->state.clip)
        context->state.clip->Offset(context->ScaleX(dx), context->ScaleY(dy));
    return ClipResult(*context);
}

int GetClipBox(HDC dc, LPRECT rect)
{
    auto context = LookupDC(dc);
    if (!context || !rect)
        return ERROR;
    const Region clip = context->EffectiveClip();
    const RECT box = clip.Bounds();
    // The device bounds are mapped back to logical coordinates, and Normalised keeps the box
    // ordered even if the mapping reverses an axis.
    const POINT a = context->ToLogical({box.left, box.top});
    const POINT b = context->ToLogical({box.right, box.bottom});
    *rect = Normalised(a.x, a.y, b.x, b.y);
    return clip.Kind();
}

int GetClipRgn(HDC dc, HRGN handle)
{
    auto context = LookupDC(dc);
    auto region = LookupRegion(handle);
    // -1 for a bad handle, 0 when no clip region is set, 1 after copying the clip into the handle.
    if (!context || !region)
        return -1;
    if (!context->state.clip)
        return 0;
    region->region = *context->state.clip;
    return 1;
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    auto context = LookupDC(dc);
    if (!context || !rect)
        return FALSE;
    // Tests the device form of the logical rectangle against the effective clip.
    return context->EffectiveClip().Intersects(context->ToDeviceRect(*rect));
}

BOOL PtVisible(HDC dc, int x, int y)
{
    auto context = LookupDC(dc);
    // A bad DC gives -1 rather than FALSE.
    if (!context)
        return -1;
    const POINT p = context->ToDevice({x, y});
    return context->EffectiveClip().Contains(p.x, p.y);
}
