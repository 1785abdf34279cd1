/*
 * Paints antialiased art onto a 24-bit TBitmap whose unpainted pixels hold KeyColour. Round
 * rectangles, boxes, discs, lines and polygons each become a pixel rectangle plus an inside test
 * handed to Cover. Cover samples every pixel 16 times and passes the covered share to Blend, which
 * mixes the colour into what is already there. Blend treats key pixels as the matte colour and
 * leaves them untouched when less than a third is covered, so the key colour survives around
 * shapes. Fill, lines, frames and gradients go straight through the bitmap's canvas without
 * smoothing, while NewStrip and StripFrame place equal frames side by side or stacked in one
 * bitmap.
 */
#include "tools/skingen/lib/ArtCanvas.h"

#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// TColor keeps red in the low byte, green in the next byte and blue in the third.
int Red(TColor colour) { return colour & 0xFF; }
int Green(TColor colour) { return (colour >> 8) & 0xFF; }
int Blue(TColor colour) { return (colour >> 16) & 0xFF; }

// Sub-samples per axis, so 4 by 4 gives 16 points per pixel.
constexpr int Samples = 4;

// Even-odd test of a point against a closed polygon.
bool InsidePolygon(const std::vector<TPoint>& points, double x, double y)
{
    bool inside = false;
    // Counts even-odd crossings along a ray to the right. The first test skips edges that do not
    // straddle y, horizontal ones included, so the division never divides by zero.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const double xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool InsideRoundRect(const TRect& rect, double radius, double x, double y)
{
    if (x < rect.left || x > rect.right || y < rect.top || y > rect.bottom)
        return false;
    // dx and dy are zero except in the corner squares, where the point must lie within radius of
    // the corner centre. The right and bottom coordinates count as inside.
    const double dx = std::max({rect.left + radius - x, 0.0, x - (rect.right - radius)});
    const double dy = std::max({rect.top + radius - y, 0.0, y - (rect.bottom - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace

TColor Mix(TColor from, TColor to, double share)
{
    // share 0 gives from and 1 gives to, with each channel rounded; mixing 200 toward 100 by 0.35
    // gives 165.
    const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return Rgb(channel(Red(from), Red(to)), channel(Green(from), Green(to)), channel(Blue(from), Blue(to)));
}

std::string RgbText(TColor colour)
{
    // Gives the decimal channels separated by spaces, such as 200 40 30.
    return std::to_string(Red(colour)) + " " + std::to_string(Green(colour)) + " " + std::to_string(Blue(colour));
}

std::unique_ptr<TBitmap> NewStrip(int frameWidth, int frameHeight, int frames, bool vertical)
{
    auto strip = std::make_unique<TBitmap>();
    strip->SetPixelFormat(pf24bit);
    // Frames sit side by side or, when vertical, stacked: 4 frames of 16 by 16 give 64 by 16 or 16
    // by 64.
    strip->SetSize(vertical ? frameWidth : frameWidth * frames, vertical ? frameHeight * frames : frameHeight);
    // The strip starts wholly in the key colour, which the painting methods treat as background.
    strip->Canvas()->Brush()->SetColor(KeyColour);
    strip->Canvas()->FillRect(Rect(0, 0, strip->Width(), strip->Height()));
    return strip;
}

TRect StripFrame(const TBitmap& strip, int frames, int index, bool vertical)
{
    if (vertical) {
        // The frame size comes from integer division of the strip, so frames must be positive.
        const int height = strip.Height() / frames;
        return Rect(0, index * height, strip.Width(), (index + 1) * height);
    }
    const int width = strip.Width() / frames;
    return Rect(index * width, 0, (index + 1) * width, strip.Height());
}

TColor ReadPixel(TBitmap& bitmap, int x, int y)
{
    // Reads without a bounds check. Each pixel takes 3 bytes, stored blue, green, red in the scan
    // line.
    const auto* pixel = static_cast<const std::uint8_t*>(bitmap.ScanLine(y)) + 3 * x;
    return Rgb(pixel[2], pixel[1], pixel[0]);
}

void WritePixel(TBitmap& bitmap, int x, int y, TColor colour)
{
    auto* pixel = static_cast<std::uint8_t*>(bitmap.ScanLine(y)) + 3 * x;
    pixel[0] = static_cast<std::uint8_t>(Blue(colour));
    pixel[1] = static_cast<std::uint8_t>(Green(colour));
    pixel[2] = static_cast<std::uint8_t>(Red(colour));
}

TArtCanvas::TArtCanvas(TBitmap& bitmap, TColor matte) : m_bitmap(bitmap), m_matte(matte) {}

void TArtCanvas::Fill(const TRect& rect, TColor colour)
{
    m_bitmap.Canvas()->Brush()->SetStyle(bsSolid);
    m_bitmap.Canvas()->Brush()->SetColor(colour);
    m_bitmap.Canvas()->FillRect(rect);
}

void TArtCanvas::Frame(const TRect& rect, TColor colour)
{
    // Right and bottom are exclusive, so the sides go at right - 1 and bottom - 1; the corners are
    // painted twice in the same colour.
    HLine(rect.left, rect.right, rect.top, colour);
    HLine(rect.left, rect.right, rect.bottom - 1, colour);
    VLine(rect.left, rect.top, rect.bottom, colour);
    VLine(rect.right - 1, rect.top, rect.bottom, colour);
}

void TArtCanvas::Pixel(int x, int y, TColor colour)
{
    // Writes outside the bitmap are dropped.
    if (x >= 0 && y >= 0 && x < m_bitmap.Width() && y < m_bitmap.Height())
        WritePixel(m_bitmap, x, y, colour);
}

// No bounds check here, so callers must stay within the bitmap.
TColor TArtCanvas::PixelAt(int x, int y) { return ReadPixel(m_bitmap, x, y); }

void TArtCanvas::HLine(int left, int right, int y, TColor colour) { Fill(Rect(left, y, right, y + 1), colour); }

void TArtCanvas::VLine(int x, int top, int bottom, TColor colour) { Fill(Rect(x, top, x + 1, bottom), colour); }

void TArtCanvas::VerticalGradient(const TRect& rect, TColor top, TColor bottom)
{
    const int lines = rect.bottom - rect.top;
    for (int i = 0; i < lines; ++i)
        HLine(rect.left, rect.right, rect.top + i, Mix(top, bottom, lines > 1 ? double(i) / (lines - 1) : 0.5));
}

void TArtCanvas::HorizontalGradient(const TRect& rect, TColor left, TColor right)
{
    const int lines = rect.right - rect.left;
    for (int i = 0; i < lines; ++i)
        VLine(rect.left + i, rect.top, rect.bottom, Mix(left, right, lines > 1 ? double(i) / (lines - 1) : 0.5));
}

void TArtCanvas::Box(const TRect& rect, double radius, const TFaceLook& look)
{
    // Three layers: the whole rect in the border colour, then a ring one pixel in mixed 35% toward
    // white, then the body two pixels in with the plain gradient. This leaves a one-pixel border
    // and a one-pixel light edge, and each inner radius is one less but never below zero.
    RoundRect(rect, radius, look.border);
    const TRect ring = Rect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    const TRect body = Rect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2);
    const double inner = std::max(radius - 1, 0.0);
    const int height = std::max<int>(body.bottom - body.top, 1);
    // The gradient runs over the body's rows; ring rows above the body clamp to the top colour and
    // rows below it to the bottom colour.
    const auto gradient = [&](int, int y) {
        return Mix(look.top, look.bottom, std::clamp(double(y - body.top) / height, 0.0, 1.0));
    };
    Cover(
        ring, [&](double x, double y) { return InsideRoundRect(ring, inner, x, y); },
        [&](int x, int y) { return Mix(gradient(x, y), Rgb(255, 255, 255), 0.35); });
    Cover(
        body, [&](double x, double y) { return InsideRoundRect(body, std::max(inner - 1, 0.0), x, y); }, gradient);
}

void TArtCanvas::RoundRect(const TRect& rect, double radius, TColor colour)
{
    Cover(
        rect, [&](double x, double y) { return InsideRoundRect(rect, radius, x, y); },
        [colour](int, int) { return colour; });
}

void TArtCanvas::Disc(double centreX, double centreY, double radius, TColor colour)
{
    // Rounded outward to whole pixels so fractional edges are scanned.
    const TRect bounds =
        Rect(static_cast<LONG>(std::floor(centreX - radius)), static_cast<LONG>(std::floor(centreY - radius)),
             static_cast<LONG>(std::ceil(centreX + radius)), static_cast<LONG>(std::ceil(centreY + radius)));
    Cover(
        bounds,
        [&](double x, double y) {
            return (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radius * radius;
        },
        [colour](int, int) { return colour; });
}

void TArtCanvas::Line(double x1, double y1, double x2, double y2, double width, TColor colour)
{
    const double half = width / 2;
    const TRect bounds = Rect(
        static_cast<LONG>(std::floor(std::min(x1, x2) - half)), static_cast<LONG>(std::floor(std::min(y1, y2) - half)),
        static_cast<LONG>(std::ceil(std::max(x1, x2) + half)), static_cast<LONG>(std::ceil(std::max(y1, y2) + half)));
    const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
    Cover(
        bounds,
        [&](double x, double y) {
            // Projects onto the segment, clamped so the ends are round caps; a zero-length line
            // becomes a disc of half the width.
            const double t = length2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length2, 0.0, 1.0) : 0.0;
            const double ex = x1 + t * dx - x, ey = y1 + t * dy - y;
            return ex * ex + ey * ey <= half * half;
        },
        [colour](int, int) { return colour; });
}

void TArtCanvas::Polygon(std::initializer_list<TPoint> points, TColor colour)
{
    const std::vector<TPoint> corners(points);
    // The bounding box of the corners, which needs at least one point.
    TRect bounds = Rect(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const TPoint& point : corners) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    Cover(
        bounds, [&](double x, double y) { return InsidePolygon(corners, x, y); },
        [colour](int, int) { return colour; });
}

void TArtCanvas::Shape(const TRect& bounds, const std::function<bool(double, double)>& inside,
                       const std::function<TColor(int, int)>& colour)
{
    // Public entry for callers that supply their own inside test and per-pixel colour.
    Cover(bounds, inside, colour);
}

void TArtCanvas::Recolour(const TRect& rect, const std::function<TColor(TColor)>& change)
{
    // Changes every non-key pixel in rect, so the background stays key. The rect must lie within
    // the bitmap, because PixelAt reads unchecked.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (const TColor colour = PixelAt(x, y); colour != KeyColour)
                Pixel(x, y, change(colour));
}

void TArtCanvas::Cover(const TRect& bounds, const std::function<bool(double, double)>& inside,
                       const std::function<TColor(int, int)>& colour)
{
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx)
                    hits += inside(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples) ? 1 : 0;
            if (hits > 0)
                Blend(x, y, colour(x, y), double(hits) / (Samples * Samples));
        }
    }
}

void TArtCanvas::Blend(int x, int y, TColor colour, double coverage)
{
    if (x < 0 || y < 0 || x >= m_bitmap.Width() || y >= m_bitmap.Height())
        return;
    TColor below = PixelAt(x, y);
    if (below == KeyColour) {
        // Over a key pixel, coverage under a third (at most 5 of 16 hits) leaves it key. Otherwise
        // the colour is mixed with the matte instead of the key.
        if (coverage < 1.0 / 3)
            return;
        below = m_matte;
    }
    // Full coverage replaces the pixel outright, since Mix with share 1 returns the new colour.
    Pixel(x, y, Mix(below, colour, coverage));
}
