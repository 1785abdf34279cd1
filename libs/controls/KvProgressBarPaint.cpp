/*
 * Paints the bar's inside in one of three styles; the control draws the frame and passes the
 * rectangle inside it. The solid and gradient painters split that rectangle into a filled part and
 * a rest part and paint each with its own colours, drawing the figure twice, clipped to each part,
 * so the two halves join. The segmented painter either hands the bar to the visual style's chunk
 * elements or lays out equal segments with LayOutSegments and lights as many as the percent
 * covers.
 */
#include "libs/controls/KvProgressBar.h"

#include "platform/rtl/SysMath.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>
#include <string>

namespace {

// A percent above 100 would push the bar past its rectangle: it is drawn full, while its figure
// reads the percent as given.
[[nodiscard]] int Drawn(int percent) { return std::clamp(percent, 0, 100); }

// An empty string when the figure is hidden; the painters then draw no text but still fill.
[[nodiscard]] std::string Figure(int percent, bool showPercent)
{
    return showPercent ? std::to_string(percent) + "%" : std::string();
}

// The part of the rectangle the bar fills; vertical bars grow upward.
[[nodiscard]] TRect FilledPart(const TRect& rect, TOrientation orientation, int percent)
{
    // The filled part uses the percent as given here, since a clamped value of 100 has already
    // returned the whole rectangle. Example: 40% of a bar 200 wide sets right to left + 80.
    TRect filled = rect;
    if (Drawn(percent) >= 100)
        return filled;
    if (orientation == orHorizontal)
        filled.right = rect.left + static_cast<int>(Round(percent * (rect.right - rect.left) / 100.0));
    else
        filled.top = rect.bottom - static_cast<int>(Round(percent * (rect.bottom - rect.top) / 100.0));
    return filled;
}

// Whatever the filled part leaves: to its right when horizontal, above it when vertical.
[[nodiscard]] TRect RestPart(const TRect& rect, const TRect& filled, TOrientation orientation)
{
    TRect rest = rect;
    if (orientation == orHorizontal)
        rest.left = filled.right;
    else
        rest.bottom = filled.top;
    return rest;
}

// The figure clipped to `clip`: every call centres it on the same point of the whole bar, so
// that two clipped halves join into one text.
void DrawFigure(TCanvas& canvas, const TRect& rect, const TRect& clip, const std::string& text)
{
    (void)SetTextAlign(canvas.Handle(), TA_CENTER | TA_TOP);
    // Centres the text vertically, e.g. a bar 20 high with text 14 high puts the top at rect.top +
    // 3.
    const int y = rect.top + (rect.bottom - rect.top - canvas.TextHeight("X")) / 2;
    canvas.TextRect(clip, rect.right / 2, y, text);
}

void DrawClearFigure(TCanvas& canvas, const TRect& rect, const TRect& clip, const std::string& text)
{
    // Nothing to draw, so the clear brush is not even set.
    if (text.empty())
        return;
    // A clear brush lets the gradient below show through the text cell; the solid style is
    // restored for later drawing.
    canvas.Brush()->SetStyle(bsClear);
    DrawFigure(canvas, rect, clip, text);
    canvas.Brush()->SetStyle(bsSolid);
}

void FillGradient(TCanvas& canvas, const TRect& rect, TGradientDirection direction, TColor start, TColor stop)
{
    // Skips an empty part, e.g. the rest part of a full bar or the filled part at 0%.
    if (!IsRectEmpty(&rect))
        DrawGradientRect(canvas, rect, direction, start, stop, 1);
}

} // namespace

void PaintTraditionalBar(TCanvas& canvas, const TRect& rect, TOrientation orientation, const TBarColors& colors,
                         int percent, bool showPercent)
{
    // Even with an empty figure, each clipped TextRect call fills its clip rectangle in the brush
    // colour, so both parts are painted.
    const std::string text = Figure(percent, showPercent);
    const TRect filled = FilledPart(rect, orientation, percent);
    // The clipped, opaque text output paints each part in its brush colour as it goes.
    canvas.Font()->SetColor(colors.FigureOnBar);
    canvas.Brush()->SetColor(colors.Bar);
    DrawFigure(canvas, rect, filled, text);
    canvas.Font()->SetColor(colors.FigureOnBack);
    canvas.Brush()->SetColor(colors.Back);
    DrawFigure(canvas, rect, RestPart(rect, filled, orientation), text);
}

void PaintGradientBar(TCanvas& canvas, const TRect& rect, TOrientation orientation, const TBarColors& colors,
                      TColor barColorStop, TColor backColorStop, TGradientDirection direction, int percent,
                      bool showPercent)
{
    const std::string text = Figure(percent, showPercent);
    const TRect filled = FilledPart(rect, orientation, percent);
    canvas.Font()->SetColor(colors.FigureOnBar);
    canvas.Brush()->SetColor(colors.Bar);
    // The bar's part runs from the bar colour to its stop colour, the rest from the back colour to
    // its own stop.
    FillGradient(canvas, filled, direction, colors.Bar, barColorStop);
    DrawClearFigure(canvas, rect, filled, text);

    const TRect rest = RestPart(rect, filled, orientation);
    canvas.Font()->SetColor(colors.FigureOnBack);
    canvas.Brush()->SetColor(colors.Back);
    FillGradient(canvas, rest, direction, colors.Back, backColorStop);
    DrawClearFigure(canvas, rect, rest, text);
}

namespace controls::detail {

// Example: length 100 and 40 segments gives size 2 with 20 pixels left, which makes room for 10
// more, so 50 segments and margin 0; length 70 and 20 segments caps the count at 10, size 7. The
// caller passes only a positive segment count.
TSegmentLayout LayOutSegments(int length, int segments)
{
    int count = segments;
    int size = length / count;
    if (length <= 80 && count > 10) {
        count = 10;
        size = length / 10;
    }
    // A size of 0 (length shorter than the count) keeps the count and puts half the length in each
    // margin.
    if (size > 0) {
        const int extra = (length - size * count) / size;
        if (extra > 0)
            count += extra;
    }
    // The margin splits what is left after the whole segments evenly between both ends.
    return TSegmentLayout{count, size, (length - size * count) / 2};
}

} // namespace controls::detail

namespace {

// Horizontal bars draw the chunk element straight onto the canvas; vertical ones go through a
// bitmap.
void PaintThemedChunks(TCanvas& canvas, TRect area, TOrientation orientation, int percent)
{
    (void)InflateRect(&area, -1, -1);
    if (orientation == orHorizontal) {
        area.right = area.left + static_cast<int>(Round(Drawn(percent) * (area.right - area.left) / 100.0));
        DrawThemedElement(canvas.Handle(), L"PROGRESS", PP_CHUNK, 1, area);
        return;
    }
    area.top = area.bottom - static_cast<int>(Round(Drawn(percent) * (area.bottom - area.top) / 100.0));
    // At least one pixel, so the bitmap always gets a real size even at 0%.
    const int height = std::max(area.bottom - area.top, 1);
    TBitmap chunks;
    chunks.SetSize(area.right - area.left, height);
    DrawThemedElement(chunks.Canvas()->Handle(), L"PROGRESS", PP_CHUNKVERT, 1, Rect(0, 0, chunks.Width(), height));
    // The style's chunks run from the top; the bar grows from the bottom.
    FlipBitmapRows(chunks);
    // Drawn up from the bottom of the shrunk area, so the chunks end at the bar's base.
    canvas.Draw(area.left, area.bottom - height, &chunks);
}

} // namespace

void PaintSegmentedBar(TCanvas& canvas, const TRect& rect, TOrientation orientation, TColor barColor, TColor backColor,
                       int segments, int percent, bool themed)
{
    // Themed chunks need both the control's request and an active visual style; otherwise the
    // plain segments are drawn.
    if (themed && ThemesEnabled()) {
        PaintThemedChunks(canvas, rect, orientation, percent);
        return;
    }
    const bool horizontal = orientation == orHorizontal;
    const int length = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    if (length <= 0 || segments <= 0)
        return;
    const auto [count, size, margin] = controls::detail::LayOutSegments(length, segments);

    // With a clear pen the rectangles fill one pixel short of their right and bottom edges.
    canvas.Pen()->SetStyle(psClear);
    canvas.Brush()->SetColor(backColor);
    if (horizontal) {
        // The margins at both ends are filled in the back colour, one pixel longer to make up for
        // the clear pen.
        canvas.Rectangle(rect.left, rect.top, rect.left + margin + 1, rect.bottom + 1);
        canvas.Rectangle(rect.right - margin - 1, rect.top, rect.right + 1, rect.bottom + 1);
    } else {
        canvas.Rectangle(rect.left, rect.top, rect.right + 1, rect.top + margin + 1);
        canvas.Rectangle(rect.left, rect.bottom - margin - 1, rect.right + 1, rect.bottom + 1);
    }

    // Each segment's outline in the back colour is the gap to its neighbour.
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetColor(backColor);
    // Only whole segments light: 45% of 20 segments lights 9.
    const int lit = static_cast<int>(Trunc(Drawn(percent) * count / 100.0));
    for (int i = 1; i <= count; ++i) {
        canvas.Brush()->SetColor(i <= lit ? barColor : backColor);
        if (horizontal) {
            const int x = size * (i - 1) + margin + rect.left;
            canvas.Rectangle(x, rect.top, x + size, rect.bottom);
        } else {
            // Segment 1 sits at the bottom, so a vertical bar lights from the bottom up.
            const int y = size * (count - i) + margin + rect.top;
            canvas.Rectangle(rect.left, y, rect.right, y + size);
        }
    }
}
