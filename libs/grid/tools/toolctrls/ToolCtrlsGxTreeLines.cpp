/*
 * Draws dotted tree-style connector lines and framed expand boxes inside a cell. DrawTreeLines
 * finds the cell's centre and sets the pen. It then sends kinds 6 and up to plain connectors and
 * kinds 0 to 5 to a box with lines leaving it; negative kinds draw nothing. Every line goes
 * through DrawDottedLine, whose phase argument keeps dots on one checkerboard parity so that lines
 * in neighbouring cells join evenly.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGx.h"

#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/Gdi.h"

#include <algorithm>
#include <cmath>
#include <vector>

void DrawDottedLine(TCanvas& canvas, TPoint start, int length, bool phase, bool horizontal)
{
    // A dot may only fall where the parity of x + y matches phase; if the start is off-parity, the
    // line starts one pixel later and is one pixel shorter. A negative sum gives remainder -1,
    // which still counts as odd.
    if (((start.x + start.y) % 2 != 0) != phase) {
        (horizontal ? start.x : start.y) += 1;
        --length;
    }
    // Dots are spaced two pen widths apart; a pen width of 0 is treated as 1.
    const int step = 2 * std::max(canvas.Pen()->Width(), 1);
    std::vector<POINT> points;
    for (int offset = 0; offset < length; offset += step) {
        const POINT dot = horizontal ? POINT{start.x + offset, start.y} : POINT{start.x, start.y + offset};
        points.push_back(dot);
        // Each dot is a two-point segment one pixel long, and because GDI lines omit their last
        // point, only the first pixel is drawn. Example: length 5 with pen width 1 gives dots at
        // offsets 0, 2 and 4.
        points.push_back(horizontal ? POINT{dot.x + 1, dot.y} : POINT{dot.x, dot.y + 1});
    }
    // A zero or negative length yields no points, so PolyPolyline is never called with empty
    // arrays.
    if (points.empty())
        return;
    const std::vector<DWORD> counts(points.size() / 2, 2);
    (void)PolyPolyline(canvas.Handle(), points.data(), counts.data(), static_cast<DWORD>(counts.size()));
}

namespace {

// Kinds 0 and 3 draw both vertical halves, kinds 1 and 4 draw only the upper half, and kinds 2 and
// 5 draw only the lower half.
bool LineUp(int kind) { return kind == 0 || kind == 1 || kind == 3 || kind == 4; }
bool LineDown(int kind) { return kind == 0 || kind == 2 || kind == 3 || kind == 5; }

void DrawConnectors(TCanvas& canvas, const TRect& rect, int kind, TPoint centre, bool phase)
{
    // Kinds 6 and 9 draw a full-height vertical line, and kinds 6 to 8 draw a horizontal line from
    // the centre to the right edge. Kind 7 adds the upper half of the vertical line and kind 8
    // adds the lower half.
    if (kind == 6 || kind == 9)
        DrawDottedLine(canvas, TPoint{centre.x, rect.top}, rect.bottom - rect.top, phase, false);
    if (kind >= 6 && kind <= 8)
        DrawDottedLine(canvas, centre, rect.right - centre.x, phase, true);
    if (kind == 7)
        DrawDottedLine(canvas, TPoint{centre.x, rect.top}, centre.y - rect.top, phase, false);
    if (kind == 8)
        DrawDottedLine(canvas, centre, rect.bottom - centre.y, phase, false);
}

void DrawExpandBox(TCanvas& canvas, const TRect& rect, int kind, TPoint centre, bool shift, double vScale,
                   double hScale, bool phase)
{
    // Half sizes scale with the factors: at 1.0 the box spans centre - 4 to centre + 4 inclusive,
    // 9 pixels, and shift adds one column on the left.
    const int halfWidth = static_cast<int>(std::lround(4 * hScale));
    const int halfHeight = static_cast<int>(std::lround(4 * vScale));
    TRect box{centre.x - halfWidth - (shift ? 1 : 0), centre.y - halfHeight, centre.x + halfWidth + 1,
              centre.y + halfHeight + 1};
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(box);
    canvas.Brush()->SetColor(clBtnShadow);
    canvas.FrameRect(box);
    canvas.Brush()->SetColor(clWindowText);
    const int insetX = static_cast<int>(std::lround(2 * hScale));
    const int insetY = static_cast<int>(std::lround(2 * vScale));
    canvas.FillRect(TRect{box.left + insetX, centre.y, box.right - insetX, centre.y + 1});
    // Kinds 3 to 5 add a vertical stroke across the horizontal one; kinds 0 to 2 show the
    // horizontal stroke only.
    if (kind >= 3)
        canvas.FillRect(TRect{centre.x, box.top + insetY, centre.x + 1, box.bottom - insetY});
    // Lines start at the box edges rather than at the centre, so the dots never draw over the box.
    DrawDottedLine(canvas, TPoint{box.right, centre.y}, rect.right - box.right, phase, true);
    if (LineUp(kind))
        DrawDottedLine(canvas, TPoint{centre.x, rect.top}, box.top - rect.top, phase, false);
    if (LineDown(kind))
        DrawDottedLine(canvas, TPoint{centre.x, box.bottom}, rect.bottom - box.bottom, phase, false);
}

} // namespace

void DrawTreeLines(TCanvas& canvas, TRect rect, int kind, bool shift, double verticalScale, double horizontalScale,
                   bool phase)
{
    const TPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetColor(clBtnShadow);
    if (kind >= 6)
        DrawConnectors(canvas, rect, kind, centre, phase);
    else if (kind >= 0)
        DrawExpandBox(canvas, rect, kind, centre, shift, verticalScale, horizontalScale, phase);
}
