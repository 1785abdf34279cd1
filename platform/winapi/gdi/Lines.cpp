/*
 * Draws MoveToEx, LineTo and the polyline calls with the DC's selected pen and ROP2. Each call
 * maps its logical points to device points and passes them to DrawPenPath. DrawPenPath draws a
 * wide pen as one region made of segment bands and round ends. It draws a thin pen as a pixel list
 * from LineRasterizer, stepped through the pen's dash pattern and clipped pixel by pixel. The
 * current position is kept in the DC state in logical coordinates: MoveToEx, LineTo and PolylineTo
 * move it, while Polyline and PolyPolyline leave it alone.
 */
#include "platform/winapi/gdi/Lines.h"
#include "platform/winapi/gdi/DeviceContext.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Objects.h"
#include "platform/winapi/gdi/Raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor of a / b for b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Dash lengths (on, off, ...) of the cosmetic styled pens.
std::vector<int> DashPattern(int style)
{
    // Lengths are counted in rasterised pixels. Any style not listed here (solid, inside-frame and
    // others) gets an empty pattern, which DrawPenPath draws as unbroken.
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
        return {1, 1};
    default:
        return {};
    }
}

} // namespace

void LineRasterizer::AddSegment(POINT from, POINT to)
{
    const long long dx = to.x - from.x;
    const long long dy = to.y - from.y;
    // steps is the length along the major axis, so each step moves one pixel on that axis. A
    // zero-length segment adds no pixels.
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    // The end point is not drawn. Where the line passes exactly between two pixels the smaller
    // coordinate wins, whichever way the line runs, so a line drawn back over itself covers the
    // same pixels.
    for (long long i = 0; i < steps; ++i) {
        POINT p;
        if (std::llabs(dx) >= std::llabs(dy)) {
            p.x = LONG(from.x + (dx > 0 ? i : -i));
            // The minor coordinate is from.y + ceil(i*dy/steps - 1/2), written as a negated floor.
            // Example: (0,0) to (4,1) gives steps 4 and y values 0,0,0,1 at x 0..3; at x=2 the
            // exact y is 0.5 and 0 is taken. Drawn in reverse, (4,1) to (0,0) gives y 1,1,0,0 at x
            // 4..1, again 0 at x=2.
            p.y = LONG(from.y - FloorDiv(-(2 * i * dy - steps), 2 * steps));
        } else {
            p.y = LONG(from.y + (dy > 0 ? i : -i));
            p.x = LONG(from.x - FloorDiv(-(2 * i * dx - steps), 2 * steps));
        }
        // Pixels accumulate across calls. A joint is therefore listed once, as the first pixel of
        // the following segment, because each segment's end point is skipped.
        m_pixels.push_back(p);
    }
}

void DrawPenPath(DeviceContext& dc, std::span<const POINT> devicePoints, bool closed)
{
    const auto* pen = dc.state.pen.As<PenObject>();
    const auto penPattern = PenPattern(dc);
    // Nothing is drawn when no pen is selected, the pen is PS_NULL, or there are fewer than two
    // points.
    if (!pen || !penPattern || devicePoints.size() < 2)
        return;
    const std::uint8_t table = RopTableFromRop2(dc.state.rop2);
    const int width = pen->Width();
    // A closed path adds one more segment, from the last point back to the first, through the
    // modulo below.
    const std::size_t segments = closed ? devicePoints.size() : devicePoints.size() - 1;
    if (width > 1) {
        // A wide pen is the union of each segment's band and round joins, so that overlaps are
        // drawn once (an XOR pen stays visible where segments meet).
        Region shape;
        const double half = width / 2.0;
        for (std::size_t i = 0; i < segments; ++i) {
            const POINT a = devicePoints[i];
            const POINT b = devicePoints[(i + 1) % devicePoints.size()];
            const double length = std::hypot(double(b.x - a.x), double(b.y - a.y));
            if (length > 0) {
                // (nx, ny) is the segment's unit normal scaled to half the width. The quad is
                // therefore a band `width` pixels across, centred on the segment.
                const double nx = -(b.y - a.y) / length * half;
                const double ny = (b.x - a.x) / length * half;
                const POINT quad[4] = {{LONG(std::lround(a.x + nx)), LONG(std::lround(a.y + ny))},
                                       {LONG(std::lround(b.x + nx)), LONG(std::lround(b.y + ny))},
                                       {LONG(std::lround(b.x - nx)), LONG(std::lround(b.y - ny))},
                                       {LONG(std::lround(a.x - nx)), LONG(std::lround(a.y - ny))}};
                const int count = 4;
                shape = Region::Combine(shape, Region::FromPolygons(quad, std::span(&count, 1), WINDING), RGN_OR);
            }
            // Each end of each segment gets a width-by-width ellipse. A zero-length segment, which
            // has no band, still draws as a round dot.
            for (const POINT& end : {a, b}) {
                const RECT box{LONG(std::lround(end.x - half)), LONG(std::lround(end.y - half)),
                               LONG(std::lround(end.x - half)) + width, LONG(std::lround(end.y - half)) + width};
                shape = Region::Combine(shape, RoundedRegion(box, width, width), RGN_OR);
            }
        }
        // The union is clipped to the effective clip and filled once with the pen colour and ROP.
        const auto rects = ClipRects(dc, shape);
        FillRects(dc, rects, *penPattern, table);
        return;
    }
    LineRasterizer rasterizer;
    for (std::size_t i = 0; i < segments; ++i)
        rasterizer.AddSegment(devicePoints[i], devicePoints[(i + 1) % devicePoints.size()]);
    const auto dashes = DashPattern(pen->Style());
    const Region clip = dc.EffectiveClip();
    // Gap pixels of a styled pen are painted in the background colour only in OPAQUE mode;
    // otherwise they are left as they are.
    const std::optional<BrushPattern> gapPattern =
        dc.state.bkMode == OPAQUE ? std::optional(BrushPattern::Solid(dc.PixelFor(dc.state.bkColor))) : std::nullopt;
    std::vector<RECT> on, off;
    std::size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];
    for (const POINT& p : rasterizer.Pixels()) {
        // The dash phase advances on every pixel, clipped or not, so clipping never shifts the
        // pattern. Example PS_DOT {3,3}: pixels 0..2 are on and 3..5 off, then it repeats. The
        // phase runs on across the segments of one call and restarts on each call.
        const bool drawn = dashes.empty() || dash % 2 == 0;
        if (!dashes.empty() && --left == 0) {
            dash = (dash + 1) % dashes.size();
            left = dashes[dash];
        }
        if (clip.Contains(p.x, p.y))
            (drawn ? on : off).push_back({p.x, p.y, p.x + 1, p.y + 1});
    }
    FillRects(dc, on, *penPattern, table);
    if (gapPattern)
        FillRects(dc, off, *gapPattern, table);
}

namespace {

std::vector<POINT> ToDevice(const DeviceContext& dc, const POINT* points, std::size_t count)
{
    std::vector<POINT> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = dc.ToDevice(points[i]);
    return out;
}

} // namespace

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    auto context = LookupDC(dc);
    if (!context)
        return FALSE;
    // `previous` receives the old position in logical coordinates, before the move.
    if (previous)
        *previous = context->state.currentPos;
    context->state.currentPos = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT point)
{
    auto context = LookupDC(dc);
    if (!context || !point)
        return FALSE;
    *point = context->state.currentPos;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    auto context = LookupDC(dc);
    if (!context)
        return FALSE;
    // The line starts at the current position. The position moves to (x, y) even if the pen draws
    // nothing.
    const POINT points[2] = {context->state.currentPos, {x, y}};
    const auto device = ToDevice(*context, points, 2);
    DrawPenPath(*context, device, false);
    context->state.currentPos = {x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    auto context = LookupDC(dc);
    if (!context || !points || count < 2)
        return FALSE;
    DrawPenPath(*context, ToDevice(*context, points, std::size_t(count)), false);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    auto context = LookupDC(dc);
    if (!context || !points || count == 0)
        return FALSE;
    // The current position is prepended as the first point, so the first given point is joined to
    // it.
    std::vector<POINT> all{context->state.currentPos};
    all.insert(all.end(), points, points + count);
    DrawPenPath(*context, ToDevice(*context, all.data(), all.size()), false);
    // The new current position is the last given point, in logical coordinates.
    context->state.currentPos = points[count - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    auto context = LookupDC(dc);
    if (!context || !points || !counts)
        return FALSE;
    // Every count is checked before any drawing, so a single polyline with fewer than two points
    // makes the whole call draw nothing and return FALSE.
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2)
            return FALSE;
    // Polylines are read back to back from `points`. Each one is drawn on its own, so dash phase
    // and wide-pen unions do not carry from one to the next.
    std::size_t start = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        DrawPenPath(*context, ToDevice(*context, points + start, counts[i]), false);
        start += counts[i];
    }
    return TRUE;
}
