/*
 * Builds shapes for the modem pictures as a bounding box plus an inside test on real coordinates,
 * combines them, and paints them onto a TArtCanvas. Each primitive captures its parameters in a
 * lambda. Union, Minus, Placed and the local Inset wrap other shapes' tests, so a finished shape
 * is a chain of closures evaluated at each sample point. Flat and Lit round the box outward to
 * whole pixels with Bounds and hand the box, the test and a colour function to TArtCanvas::Shape.
 * A shape must be placed into pixel coordinates before painting, because Bounds and Lit's one-unit
 * inset work in the shape's own units.
 */
#include "tools/modemart/lib/ModemShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Measures from (x, y) to segment ab. The projection parameter t is clamped to [0, 1], so points
// past either end measure to that end, which gives round caps; a zero-length segment measures to
// a. For a (0,0), b (10,0) and point (15,3), t is 1.5, clamped to 1, and the distance is hypot(5,
// 3), about 5.83.
double DistanceToSegment(double x, double y, const TArtPoint& a, const TArtPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

TRect Bounds(const TArtShape& shape)
{
    // Rounds outward so a partly covered edge pixel is still scanned: 2.3 to 7.6 becomes 2 to 8.
    return Rect(static_cast<LONG>(std::floor(shape.left)), static_cast<LONG>(std::floor(shape.top)),
                static_cast<LONG>(std::ceil(shape.right)), static_cast<LONG>(std::ceil(shape.bottom)));
}

// The shape shrunk by `by` on every side.
TArtShape Inset(const TArtShape& shape, double by)
{
    // d is the axis offset of a diagonal step of length by. The nine points tested are the point
    // itself and eight points on a circle of radius by around it, and a point survives only if all
    // nine are inside.
    const double d = by * std::numbers::sqrt2 / 2;
    return {shape.left + by, shape.top + by, shape.right - by, shape.bottom - by,
            [inside = shape.inside, by, d](double x, double y) {
                return inside(x, y) && inside(x - by, y) && inside(x + by, y) && inside(x, y - by) &&
                       inside(x, y + by) && inside(x - d, y - d) && inside(x + d, y - d) && inside(x - d, y + d) &&
                       inside(x + d, y + d);
            }};
}

} // namespace

TArtShape RoundedBox(double left, double top, double right, double bottom, double radius)
{
    return {left, top, right, bottom, [=](double x, double y) {
                // Points on the edges count as inside.
                if (x < left || x > right || y < top || y > bottom)
                    return false;
                // dx and dy measure how far the point lies past the straight inner part toward a
                // corner; they are zero in the middle bands, so only corner regions are tested
                // against the radius. For a box 0..10 with radius 2, point (0.5, 0.5) gives dx =
                // dy = 1.5 and 4.5 > 4, so it is outside. Radius 0 gives a plain rectangle.
                const double dx = std::max({left + radius - x, 0.0, x - (right - radius)});
                const double dy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
                return dx * dx + dy * dy <= radius * radius;
            }};
}

TArtShape Circle(double cx, double cy, double radius)
{
    return {cx - radius, cy - radius, cx + radius, cy + radius,
            [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; }};
}

TArtShape Arc(double cx, double cy, double inner, double outer, double fromDegrees, double toDegrees)
{
    return {cx - outer, cy - outer, cx + outer, cy + outer, [=](double x, double y) {
                const double d = std::hypot(x - cx, y - cy);
                if (d < inner || d > outer)
                    return false;
                // atan2 gives -180 to 180 degrees, with y growing downward. Adding 360 until the
                // angle reaches fromDegrees turns a point at -90, straight up, into 270, which
                // falls inside 222..318. toDegrees must lie within one turn after fromDegrees.
                double angle = std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
                while (angle < fromDegrees)
                    angle += 360;
                return angle <= toDegrees;
            }};
}

TArtShape Convex(std::vector<TArtPoint> corners)
{
    // Needs at least one corner: the bounds start at the first corner and grow over all of them.
    TArtShape shape{corners[0].x, corners[0].y, corners[0].x, corners[0].y, {}};
    for (const TArtPoint& p : corners) {
        shape.left = std::min(shape.left, p.x);
        shape.top = std::min(shape.top, p.y);
        shape.right = std::max(shape.right, p.x);
        shape.bottom = std::max(shape.bottom, p.y);
    }
    // A point is inside when every edge line not passing through it has it on the same side,
    // whichever way the corners wind. Points on an edge line count as inside. This describes the
    // inside of a convex outline.
    shape.inside = [corners = std::move(corners)](double x, double y) {
        int sign = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const TArtPoint& a = corners[i];
            const TArtPoint& b = corners[(i + 1) % corners.size()];
            const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const int side = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (side != 0 && sign != 0 && side != sign)
                return false;
            if (side != 0)
                sign = side;
        }
        return true;
    };
    return shape;
}

TArtShape Stroke(std::vector<TArtPoint> points, double width)
{
    const double half = width / 2;
    TArtShape shape{points[0].x, points[0].y, points[0].x, points[0].y, {}};
    for (const TArtPoint& p : points) {
        // The bounds are widened by half the width at every point.
        shape.left = std::min(shape.left, p.x - half);
        shape.top = std::min(shape.top, p.y - half);
        shape.right = std::max(shape.right, p.x + half);
        shape.bottom = std::max(shape.bottom, p.y + half);
    }
    // A point is inside when it lies within half the width of any segment, which rounds the ends
    // and joins. With a single point there is no segment, so nothing is inside even though the
    // bounds are not empty.
    shape.inside = [points = std::move(points), half](double x, double y) {
        for (std::size_t i = 1; i < points.size(); ++i)
            if (DistanceToSegment(x, y, points[i - 1], points[i]) <= half)
                return true;
        return false;
    };
    return shape;
}

TArtShape Union(std::vector<TArtShape> shapes)
{
    // Starts from the first shape's bounds, so the list must not be empty; the copy's test is
    // replaced below.
    TArtShape shape = shapes.front();
    for (const TArtShape& s : shapes) {
        shape.left = std::min(shape.left, s.left);
        shape.top = std::min(shape.top, s.top);
        shape.right = std::max(shape.right, s.right);
        shape.bottom = std::max(shape.bottom, s.bottom);
    }
    shape.inside = [shapes = std::move(shapes)](double x, double y) {
        // A point is inside when any member's test passes; the members are held by value inside
        // the closure.
        return std::any_of(shapes.begin(), shapes.end(), [&](const TArtShape& s) { return s.inside(x, y); });
    };
    return shape;
}

TArtShape Minus(TArtShape shape, TArtShape hole)
{
    // The shape keeps its own bounds, because the hole only removes points and never widens the
    // area.
    shape.inside = [inside = shape.inside, hole = hole.inside](double x, double y) {
        return inside(x, y) && !hole(x, y);
    };
    return shape;
}

TArtShape Placed(TArtShape shape, double scale, double left, double top)
{
    // Bounds move forward as pixel = unit * scale + offset, while the test maps back. With scale 2
    // and left 10, unit x 5 becomes pixel 20, and testing pixel 20 asks the shape about (20 - 10)
    // / 2 = 5. scale must not be zero.
    return {shape.left * scale + left, shape.top * scale + top, shape.right * scale + left, shape.bottom * scale + top,
            [inside = shape.inside, scale, left, top](double x, double y) {
                return inside((x - left) / scale, (y - top) / scale);
            }};
}

void Flat(TArtCanvas& art, const TArtShape& shape, TColor colour)
{
    art.Shape(Bounds(shape), shape.inside, [colour](int, int) { return colour; });
}

void Lit(TArtCanvas& art, const TArtShape& shape, const TArtTone& tone)
{
    // The whole shape is painted in the dark shade first. The body painted over it is one unit
    // smaller, which leaves a dark rim one unit wide.
    Flat(art, shape, tone.dark);
    const TArtShape body = Inset(shape, 1.0);
    // Kept at least 1 so a body thinner than one unit does not divide by zero.
    const double height = std::max(body.bottom - body.top, 1.0);
    art.Shape(Bounds(body), body.inside, [&](int, int y) {
        // The share is taken at each row's centre, running from light at the body's top to base at
        // its bottom. For body top 3 and height 10, row 3 gets 0.05 and row 12 gets 0.95.
        return Mix(tone.light, tone.base, std::clamp((y + 0.5 - body.top) / height, 0.0, 1.0));
    });
}
