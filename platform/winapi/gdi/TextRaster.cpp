/*
 * Keeps an 8-bit coverage value for each pixel of a bounds rectangle and builds it up from glyph
 * images, rectangles and polygons. Every addition merges with what is already there as a + b −
 * a·b/255, so overlapping shapes never push a cell past 255. FillPolygon samples SubRows
 * horizontal lines per pixel row under the nonzero winding rule. ClipTo then zeroes cells outside
 * a rectangle. BoundsOf gives the whole-pixel rectangle that encloses a set of points, suitable
 * for sizing a mask before filling it.
 */
#include "platform/winapi/gdi/TextRaster.h"

#include <algorithm>
#include <cmath>

namespace {

// More samples smooth vertical edges; each sample line adds at most 1 per pixel, and the row total
// is divided by this count.
constexpr int SubRows = 4; // vertical samples per pixel row for polygon edges

// A negative extent counts as zero, so an inverted rectangle has area 0 rather than a negative
// one.
int RectArea(const RECT& r) { return std::max<LONG>(0, r.right - r.left) * std::max<LONG>(0, r.bottom - r.top); }

} // namespace

// An empty or inverted rectangle becomes the zero rectangle, giving an empty store on which At
// always returns 0. m_bounds must be declared before m_coverage, because the coverage size is read
// from it.
CoverageMask::CoverageMask(const RECT& bounds)
    : m_bounds(bounds.right > bounds.left && bounds.bottom > bounds.top ? bounds : RECT{0, 0, 0, 0}),
      m_coverage(static_cast<std::size_t>(RectArea(m_bounds)), 0)
{
}

std::uint8_t CoverageMask::At(int x, int y) const
{
    // Points outside the bounds read as 0, so callers may probe freely.
    if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom)
        return 0;
    return m_coverage[static_cast<std::size_t>((y - m_bounds.top) * Width() + (x - m_bounds.left))];
}

// There is no bounds check, so (x, y) must lie inside the bounds; FillRect and FillPolygon pass
// only such cells. Example: 128 on 128 gives 128 + 128 − 64 = 192.
void CoverageMask::AddCoverage(int x, int y, int amount)
{
    std::uint8_t& cell = m_coverage[static_cast<std::size_t>((y - m_bounds.top) * Width() + (x - m_bounds.left))];
    cell = static_cast<std::uint8_t>(cell + amount - cell * amount / 255);
}

void CoverageMask::Add(int x, int y, const std::uint8_t* image, int width, int height, int pitch)
{
    // The image rectangle is intersected with the bounds; if nothing overlaps, the row and column
    // loops never run.
    const int left = std::max<int>(x, m_bounds.left);
    const int right = std::min<int>(x + width, m_bounds.right);
    const int top = std::max<int>(y, m_bounds.top);
    const int bottom = std::min<int>(y + height, m_bounds.bottom);
    for (int row = top; row < bottom; ++row) {
        // Skips the clipped rows and columns of the source; pitch is the source's byte step
        // between rows.
        const std::uint8_t* source = image + static_cast<std::ptrdiff_t>(row - y) * pitch + (left - x);
        std::uint8_t* target =
            &m_coverage[static_cast<std::size_t>((row - m_bounds.top) * Width() + (left - m_bounds.left))];
        for (int i = 0; i < right - left; ++i) {
            const int amount = source[i];
            const int cell = target[i];
            // The cell == 0 case gives the same value as the formula, only without the multiply.
            target[i] = static_cast<std::uint8_t>(cell == 0 ? amount : cell + amount - cell * amount / 255);
        }
    }
}

void CoverageMask::FillRect(const RECT& rect)
{
    // Adding 255 always yields 255 (c + 255 − c), so the rectangle's clipped area becomes fully
    // covered.
    for (int row = std::max<int>(rect.top, m_bounds.top); row < std::min<int>(rect.bottom, m_bounds.bottom); ++row)
        for (int column = std::max<int>(rect.left, m_bounds.left); column < std::min<int>(rect.right, m_bounds.right);
             ++column)
            AddCoverage(column, row, 255);
}

void CoverageMask::FillPolygon(std::span<const PointF> points)
{
    // Fewer than three points enclose no area, and a zero-width mask has no cells to fill.
    if (points.size() < 3 || Width() == 0)
        return;
    std::vector<double> rowCoverage(static_cast<std::size_t>(Width()) + 1);
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int row = m_bounds.top; row < m_bounds.bottom; ++row) {
        std::fill(rowCoverage.begin(), rowCoverage.end(), 0.0);
        bool any = false;
        for (int sub = 0; sub < SubRows; ++sub) {
            // Samples at the middle of each sub-row: row 5, sub 0 gives y = 5.125.
            const double y = row + (sub + 0.5) / SubRows;
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const PointF& a = points[i];
                const PointF& b = points[(i + 1) % points.size()];
                // Only edges whose endpoints lie on opposite sides of y count, so horizontal edges
                // are skipped and a shared vertex is counted once.
                if ((a.y <= y) == (b.y <= y))
                    continue;
                // Linear interpolation along the edge; b.y − a.y cannot be zero here because the
                // check above excludes it.
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.push_back({x, b.y > a.y ? 1 : -1});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            // Nonzero winding: the span between crossings i and i+1 is inside while the running
            // sum is nonzero. Overlapping parts fill once, and an oppositely wound hole stays
            // empty.
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].winding;
                if (winding == 0)
                    continue;
                // Exact horizontal coverage of the span [from, to) on this sub-row.
                const double from = std::clamp(crossings[i].x - m_bounds.left, 0.0, double(Width()));
                const double to = std::clamp(crossings[i + 1].x - m_bounds.left, 0.0, double(Width()));
                // Each column gets the part of [from, to) it holds: from 2.25 to 4.5 gives column
                // 2 0.75, column 3 1 and column 4 0.5.
                for (int column = static_cast<int>(from); column < Width() && column < to; ++column) {
                    const double covered = std::min(to, column + 1.0) - std::max(from, double(column));
                    rowCoverage[static_cast<std::size_t>(column)] += std::max(0.0, covered);
                    any = true;
                }
            }
        }
        if (!any)
            continue;
        for (int column = 0; column < Width(); ++column) {
            // Averages over the sub-rows, caps at 1 and scales: a total of 2.0 gives 0.5, and
            // lround(127.5) = 128.
            const int amount = static_cast<int>(std::lround(std::min(1.0, rowCoverage[column] / SubRows) * 255));
            if (amount)
                AddCoverage(m_bounds.left + column, row, amount);
        }
    }
}

// The bounds stay the same; only cells outside rect are zeroed.
void CoverageMask::ClipTo(const RECT& rect)
{
    for (int row = m_bounds.top; row < m_bounds.bottom; ++row)
        for (int column = m_bounds.left; column < m_bounds.right; ++column)
            if (row < rect.top || row >= rect.bottom || column < rect.left || column >= rect.right)
                m_coverage[static_cast<std::size_t>((row - m_bounds.top) * Width() + (column - m_bounds.left))] = 0;
}

// Floors the minimum and ceils the maximum so every point lies inside: x from 1.2 to 3.7 gives
// left 1 and right 4. No points gives the zero rectangle, which CoverageMask turns into an empty
// mask.
RECT BoundsOf(std::span<const PointF> points)
{
    if (points.empty())
        return {0, 0, 0, 0};
    double left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const PointF& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
            static_cast<LONG>(std::ceil(right)), static_cast<LONG>(std::ceil(bottom))};
}
