/*
 * Draws rectangular frames line by line onto a TCanvas. Every routine draws at the outer edge of
 * rect and moves the chosen sides inwards, so successive calls on the same rect nest ring inside
 * ring. DrawEdgeLines is the one primitive underneath. Rings repeat it, edge pairs draw an outer
 * and an inner ring from fixed system-colour tables, etched frames offset two copies, and tinted
 * frames use luminance shades of one colour. DrawFramedBorders stacks an outer frame, a border
 * ring and an inner frame, after passing every colour through ColorInLook for the window whose
 * look is worn.
 */
#include "libs/controls/KvCommon.h"

#include "platform/classlib/forms/ControlFaces.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/WinUser.h"

namespace {

// In every edge routine the upper-left colour paints the left and top sides, and the lower-right
// colour paints the right and bottom.
struct EdgeColours {
    TColor upperLeft;
    TColor lowerRight;
};
// outer is drawn first, at the rect's edge, and inner goes one pixel inside it, so a pair takes
// two pixels from each chosen side.
struct EdgePair {
    EdgeColours outer;
    EdgeColours inner;
};

constexpr EdgePair RaisedEdge{{cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}};
// This is the reverse of the raised edge, ring for ring, so a lowered frame has its shadow
// outermost and its dark shadow just inside.
constexpr EdgePair SunkenEdge{{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}};
constexpr EdgePair ButtonUpEdge{{clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}};
// The pressed button is flat rather than beveled: one ring in button-text colour on all four
// sides, then one in the shadow colour.
constexpr EdgePair ButtonDownEdge{{clBtnText, clBtnText}, {clBtnShadow, clBtnShadow}};

// The system colours of each frame style. fsFlatRounded has none of its own and is drawn
// etched like fsBump, as the tinted frames do.
[[nodiscard]] EdgeColours FrameStyleColours(TFrameStyleEx style)
{
    switch (style) {
    case fsNone:
        return {clWindow, clWindow};
    case fsFlat:
        return {cl3DDkShadow, cl3DDkShadow};
    case fsGroove:
    case fsLowered:
    case fsStatus:
        return {clBtnShadow, clBtnHighlight};
    case fsRaised:
        return {cl3DDkShadow, clBtnFace};
    case fsButtonDown:
    case fsButtonUp:
        return {clNone, clNone};
    case fsFlatBold:
        return {clBtnShadow, clBtnShadow};
    case fsBump:
    case fsPopup:
    case fsFlatRounded:
        break;
    }
    return {clBtnHighlight, clBtnShadow};
}

[[nodiscard]] EdgeColours InLook(HWND look, EdgeColours colours)
{
    return {ColorInLook(look, colours.upperLeft), ColorInLook(look, colours.lowerRight)};
}

void DrawPair(TCanvas& canvas, TRect& rect, const EdgePair& pair, TSides sides, HWND look = nullptr)
{
    // Each ring is a single DrawEdgeRings pass of width 1, which moves the chosen sides of rect in
    // by one before the inner ring is drawn.
    for (const EdgeColours ring : {InLook(look, pair.outer), InLook(look, pair.inner)})
        DrawEdgeRings(canvas, rect, ring.upperLeft, ring.lowerRight, 1, sides);
}

// The borders' colours as painted in the look worn in their window.
[[nodiscard]] TFramedBorders InLook(TFramedBorders borders)
{
    // The borders arrive by value, so only this copy is changed; the caller's struct keeps its
    // system colours. Look itself is left as given.
    for (TColor* color : {&borders.BorderColor, &borders.BorderHighlight, &borders.BorderShadow, &borders.FlatColor,
                          &borders.Color, &borders.ParentColor})
        *color = ColorInLook(borders.Look, *color);
    return borders;
}

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The etched frame of fsGroove and fsBump: two lines per side, the corners closed by single
// pixels where an unchosen side meets a chosen one.
void DrawEtchedFrame(TCanvas& canvas, TRect& rect, EdgeColours colours, TSides sides)
{
    // Corner pixels are set first. Then the lower-right colour is drawn one pixel down and right,
    // and the upper-left colour goes over it one pixel up and left, so the upper-left colour wins
    // where the two cross. With groove colours (shadow, highlight), the left and top sides come
    // out shadow outside and highlight inside, and the right and bottom sides the other way round.
    const auto [l, t, r, b] = rect;
    const TColor ul = colours.upperLeft;
    const TColor lr = colours.lowerRight;
    const bool left = sides.Contains(sdLeft);
    const bool top = sides.Contains(sdTop);
    const bool right = sides.Contains(sdRight);
    const bool bottom = sides.Contains(sdBottom);
    if (right)
        canvas.SetPixels(r - 1, t, lr);
    else if (top)
        canvas.SetPixels(r - 1, t, ul);
    if (bottom)
        canvas.SetPixels(l, b - 1, lr);
    else if (left)
        canvas.SetPixels(l, b - 1, ul);
    if (top && !left)
        canvas.SetPixels(l, t + 1, lr);
    if (left && !top)
        canvas.SetPixels(l + 1, t, lr);
    if (bottom && !right)
        canvas.SetPixels(r - 1, b - 2, ul);
    if (right && !bottom)
        canvas.SetPixels(r - 2, b - 1, ul);
    TRect inner = Rect(l + 1, t + 1, r, b);
    DrawEdgeLines(canvas, inner, lr, lr, sides);
    TRect outer = Rect(l, t, r - 1, b - 1);
    DrawEdgeLines(canvas, outer, ul, ul, sides);
    ShrinkSides(rect, sides, 2);
}

void Ring(TCanvas& canvas, TRect& rect, TColor colour, int width, TSides sides)
{
    DrawEdgeRings(canvas, rect, colour, colour, width, sides);
}

// The four sides of the soft inner flat border, each stopping one pixel short of both corners.
void DrawSoftFlatBorder(TCanvas& canvas, TRect& rect, TColor colour)
{
    const auto [l, t, r, b] = rect;
    canvas.Pen()->SetColor(colour);
    Line(canvas, l, t + 1, l, b - 1);
    Line(canvas, l + 1, t, r - 1, t);
    Line(canvas, r - 1, t + 1, r - 1, b - 1);
    Line(canvas, l + 1, b - 1, r - 1, b - 1);
    // This always shrinks all four sides, whatever BorderSides holds, because the lines above are
    // drawn on all four.
    ShrinkSides(rect, AllSides, 1);
}

// flat is FlatColor already moved by FlatColorAdjustment. Every branch leaves rect inside what it
// drew, so the border ring and the inner frame follow on directly.
void DrawOuterBorder(TCanvas& canvas, TRect& rect, const TFramedBorders& f, TColor flat)
{
    const TSides sides = f.BorderSides;
    switch (f.BorderOuter) {
    case fsFlat:
        Ring(canvas, rect, flat, 1, sides);
        return;
    case fsFlatBold:
        Ring(canvas, rect, flat, 2, sides);
        return;
    case fsFlatRounded: {
        // The rounded outline is drawn last, onto this copy of the starting rect, so it goes over
        // the outer pixels of the rings below. Whichever branch runs, rect itself ends two pixels
        // in on each chosen side.
        TRect outline = rect;
        // The second ring takes BorderColor when a border ring or an inner frame follows, so the
        // cut corners sit on that colour. Without either, the second ring takes the face colour.
        const bool bordered = f.BorderWidth > 0 || f.BorderInner != fsNone;
        if (!f.Transparent) {
            Ring(canvas, rect, f.ParentColor, 1, sides);
            Ring(canvas, rect, bordered ? f.BorderColor : f.Color, 1, sides);
        } else {
            // Nothing but the outline is drawn; the inside still starts inside its corners.
            ShrinkSides(rect, sides, 1);
            if (bordered)
                Ring(canvas, rect, f.BorderColor, 1, sides);
            else
                ShrinkSides(rect, sides, 1);
        }
        DrawRoundedOutline(canvas, outline, flat, sides);
        return;
    }
    // Popup and status take BevelWidth rings of the borders' own highlight and shadow, swapped
    // between the two. That matches FrameStyleWidth, not the single line that DrawFrameStyleSides
    // draws for these styles.
    case fsPopup:
        DrawEdgeRings(canvas, rect, f.BorderHighlight, f.BorderShadow, f.BevelWidth, sides);
        return;
    case fsStatus:
        DrawEdgeRings(canvas, rect, f.BorderShadow, f.BorderHighlight, f.BevelWidth, sides);
        return;
    // The remaining styles go to DrawFrameStyleSides in system colours translated through Look.
    // For fsNone that draws nothing and leaves rect unchanged.
    default:
        DrawFrameStyleSides(canvas, rect, f.BorderOuter, sides, f.Look);
        return;
    }
}

void DrawInnerBorder(TCanvas& canvas, TRect& rect, const TFramedBorders& f, TColor flat)
{
    const TSides sides = f.BorderSides;
    switch (f.BorderInner) {
    case fsFlat:
        if (f.SoftInnerFlatBorder)
            DrawSoftFlatBorder(canvas, rect, flat);
        else
            Ring(canvas, rect, flat, 1, sides);
        return;
    case fsFlatBold:
        Ring(canvas, rect, flat, 2, sides);
        return;
    // This branch takes one pixel when Transparent and two otherwise, unlike the outer version,
    // which always takes two.
    case fsFlatRounded: {
        TRect outline = rect;
        Ring(canvas, rect, f.BorderColor, 1, sides);
        if (!f.Transparent)
            Ring(canvas, rect, f.Color, 1, sides);
        DrawRoundedOutline(canvas, outline, flat, sides);
        return;
    }
    case fsStatus:
        DrawEdgeRings(canvas, rect, f.BorderShadow, f.BorderHighlight, f.BevelWidth, sides);
        return;
    case fsPopup:
        DrawEdgeRings(canvas, rect, f.BorderHighlight, f.BorderShadow, f.BevelWidth, sides);
        return;
    default:
        DrawFrameStyleSides(canvas, rect, f.BorderInner, sides, f.Look);
        return;
    }
}

} // namespace

// LineTo stops short of its end point, so the left and right lines cover rows t..b-1, and the top
// and bottom lines cover columns l..r-1. The lower-right lines are drawn second, so the top-right
// and bottom-left corner pixels end up in lrColor.
void DrawEdgeLines(TCanvas& canvas, TRect& rect, TColor ulColor, TColor lrColor, TSides sides)
{
    const auto [l, t, r, b] = rect;
    if (ulColor != clNone) {
        canvas.Pen()->SetColor(ulColor);
        if (sides.Contains(sdLeft))
            Line(canvas, l, t, l, b);
        if (sides.Contains(sdTop))
            Line(canvas, l, t, r, t);
    }
    if (lrColor != clNone) {
        canvas.Pen()->SetColor(lrColor);
        if (sides.Contains(sdRight))
            Line(canvas, r - 1, t, r - 1, b);
        if (sides.Contains(sdBottom))
            Line(canvas, l, b - 1, r, b - 1);
    }
    ShrinkSides(rect, sides, 1);
}

void DrawEdgeRings(TCanvas& canvas, TRect& rect, TColor ulColor, TColor lrColor, int width, TSides sides)
{
    // Rings stay one pixel wide whatever pen width the canvas had before. A width of 0 or less
    // draws nothing and leaves rect as it was.
    canvas.Pen()->SetWidth(1);
    for (int i = 0; i < width; ++i)
        DrawEdgeLines(canvas, rect, ulColor, lrColor, sides);
}

void DrawSunkenRaisedEdges(TCanvas& canvas, TRect& rect, bool sunken, TSides sides, HWND look)
{
    DrawPair(canvas, rect, sunken ? SunkenEdge : RaisedEdge, sides, look);
}

void DrawButtonEdge(TCanvas& canvas, TRect& rect, bool down) { DrawButtonEdgeSides(canvas, rect, down, AllSides); }

void DrawButtonEdgeSides(TCanvas& canvas, TRect& rect, bool down, TSides sides, HWND look)
{
    DrawPair(canvas, rect, down ? ButtonDownEdge : ButtonUpEdge, sides, look);
}

void DrawTintedButtonEdge(TCanvas& canvas, TRect& rect, TColor color, bool down)
{
    DrawTintedButtonEdgeSides(canvas, rect, color, down, AllSides);
}

void DrawTintedButtonEdgeSides(TCanvas& canvas, TRect& rect, TColor color, bool down, TSides sides)
{
    // The button's bevel is made of luminance shades of color. For a colour at luminance 120, the
    // outer ring runs from 220 at the top and left to 20 at the bottom and right, and the inner
    // ring from 160 to 70. Pressed, both rings are dark: 20 outside and 70 inside, on all sides.
    const TColor dark100 = DarkenLuminance(color, 100);
    const TColor dark50 = DarkenLuminance(color, 50);
    const EdgePair pair =
        down ? EdgePair{{dark100, dark100}, {dark50, dark50}}
             : EdgePair{{LightenLuminance(color, 100), dark100}, {LightenLuminance(color, 40), dark50}};
    DrawPair(canvas, rect, pair, sides);
}

void DrawFrameStyle(TCanvas& canvas, TRect& rect, TFrameStyleEx style)
{
    DrawFrameStyleSides(canvas, rect, style, AllSides);
}

void DrawFrameStyleSides(TCanvas& canvas, TRect& rect, TFrameStyleEx style, TSides sides, HWND look)
{
    // These colours are only used by the line, bold and etched branches. The 3-D and button styles
    // take their colours from the edge tables, passing the look on.
    const EdgeColours colours = InLook(look, FrameStyleColours(style));
    switch (style) {
    case fsNone:
        return;
    case fsFlat:
    // Each of these styles is a single line here, with status sunken and popup raised.
    case fsStatus:
    case fsPopup:
        DrawEdgeLines(canvas, rect, colours.upperLeft, colours.lowerRight, sides);
        return;
    case fsLowered:
    case fsRaised:
        DrawSunkenRaisedEdges(canvas, rect, style == fsLowered, sides, look);
        return;
    case fsButtonDown:
    case fsButtonUp:
        DrawButtonEdgeSides(canvas, rect, style == fsButtonDown, sides, look);
        return;
    case fsFlatBold:
        DrawEdgeRings(canvas, rect, colours.upperLeft, colours.lowerRight, 2, sides);
        return;
    // fsGroove, fsBump and fsFlatRounded end up here; fsBump and fsFlatRounded get the reverse of
    // the groove's colours.
    default:
        DrawEtchedFrame(canvas, rect, colours, sides);
        return;
    }
}

void DrawTintedFrameStyle(TCanvas& canvas, TRect& rect, TColor color, TFrameStyleEx style)
{
    DrawTintedFrameStyleSides(canvas, rect, color, style, AllSides);
}

void DrawTintedFrameStyleSides(TCanvas& canvas, TRect& rect, TColor color, TFrameStyleEx style, TSides sides)
{
    if (style == fsNone)
        return;
    if (style == fsButtonDown || style == fsButtonUp) {
        DrawTintedButtonEdgeSides(canvas, rect, color, style == fsButtonDown, sides);
        return;
    }
    // The tinted frames use four shades of color: 50 and 100 luminance units darker and lighter.
    // The lowered and raised frames use both pairs, outer ring first.
    const TColor dark50 = DarkenLuminance(color, 50);
    const TColor dark100 = DarkenLuminance(color, 100);
    const TColor light50 = LightenLuminance(color, 50);
    const TColor light100 = LightenLuminance(color, 100);
    switch (style) {
    case fsFlat:
        DrawEdgeLines(canvas, rect, dark50, dark50, sides);
        return;
    case fsGroove:
        DrawEtchedFrame(canvas, rect, {dark50, light100}, sides);
        return;
    case fsLowered:
        DrawEdgeLines(canvas, rect, dark50, light100, sides);
        DrawEdgeLines(canvas, rect, dark100, light50, sides);
        return;
    case fsRaised:
        DrawEdgeLines(canvas, rect, light50, dark100, sides);
        DrawEdgeLines(canvas, rect, light100, dark50, sides);
        return;
    case fsStatus:
        DrawEdgeLines(canvas, rect, dark50, light100, sides);
        return;
    case fsPopup:
        DrawEdgeLines(canvas, rect, light100, dark50, sides);
        return;
    case fsFlatBold:
        Ring(canvas, rect, dark50, 2, sides);
        return;
    default:
        DrawEtchedFrame(canvas, rect, {light100, dark50}, sides);
        return;
    }
}

void DrawBoxOutline(TCanvas& canvas, TRect& rect, TColor color) { DrawEdgeLines(canvas, rect, color, color, AllSides); }

// Only every other pixel is set, starting one in from each corner. On a rect 6 pixels wide, the
// top and bottom rows get x = 1, 3 and 5, and the corner pixels are never set.
void DrawDottedOutline(TCanvas& canvas, TRect& rect)
{
    const auto [l, t, r, b] = rect;
    for (int x = l + 1; x < r; x += 2) {
        canvas.SetPixels(x, t, clBlack);
        canvas.SetPixels(x, b - 1, clBlack);
    }
    for (int y = t + 1; y < b; y += 2) {
        canvas.SetPixels(l, y, clBlack);
        canvas.SetPixels(r - 1, y, clBlack);
    }
    ShrinkSides(rect, AllSides, 1);
}

// On an unchosen side the lines run right to the rect's edge and that corner is not cut. With all
// sides chosen, rect (0, 0, 10, 8) draws its corners at (1, 1), (8, 1), (8, 6) and (1, 6) and
// leaves (2, 1, 8, 6) as the inside.
void DrawRoundedOutline(TCanvas& canvas, TRect& rect, TColor color, TSides sides)
{
    const auto [l, t, r, b] = rect;
    const bool left = sides.Contains(sdLeft);
    const bool top = sides.Contains(sdTop);
    const bool right = sides.Contains(sdRight);
    const bool bottom = sides.Contains(sdBottom);
    const int firstY = top ? t + 1 : t;
    const int lastY = bottom ? b - 2 : b;
    const int firstX = left ? l + 2 : l;
    const int lastX = right ? r - 2 : r;
    canvas.Pen()->SetColor(color);
    if (left)
        Line(canvas, l, firstY, l, lastY);
    if (top)
        Line(canvas, firstX, t, lastX, t);
    if (right)
        Line(canvas, r - 1, firstY, r - 1, lastY);
    if (bottom)
        Line(canvas, firstX, b - 1, lastX, b - 1);
    if (left && top)
        canvas.SetPixels(l + 1, t + 1, color);
    if (top && right)
        canvas.SetPixels(r - 2, t + 1, color);
    if (right && bottom)
        canvas.SetPixels(r - 2, b - 2, color);
    if (left && bottom)
        canvas.SetPixels(l + 1, b - 2, color);
    rect = Rect(left ? l + 2 : l, top ? t + 1 : t, right ? r - 2 : r, bottom ? b - 2 : b);
}

void DrawFramedBorders(TCanvas& canvas, TRect& rect, const TFramedBorders& borders)
{
    const TFramedBorders painted = InLook(borders);
    // ShiftLuminance caps the adjustment at 255 units either way, so an adjustment of -300 darkens
    // by 255.
    const TColor flat = ShiftLuminance(painted.FlatColor, painted.FlatColorAdjustment);
    DrawOuterBorder(canvas, rect, painted, flat);
    if (painted.BorderWidth > 0)
        Ring(canvas, rect, painted.BorderColor, painted.BorderWidth, painted.BorderSides);
    DrawInnerBorder(canvas, rect, painted, flat);
}

void DrawStyleFrame(TCanvas& canvas, int width, int height, TFrameStyleEx style, TColor color, TColor frameColor,
                    TSides sides, bool noBackground, HWND look)
{
    // Only frameColor is translated through the look; color is compared as given against the
    // look's translated face colour.
    frameColor = ColorInLook(look, frameColor);
    if (!noBackground) {
        // The background ring works on its own rect, and the frame then starts again from the full
        // size, so the frame is drawn over the background ring's outer pixels.
        TRect background = Rect(0, 0, width, height);
        Ring(canvas, background, color, 2, AllSides);
    }
    TRect frame = Rect(0, 0, width, height);
    // Only the flat and bold flat styles use frameColor.
    if (style == fsFlat)
        DrawEdgeLines(canvas, frame, frameColor, frameColor, sides);
    else if (style == fsFlatBold)
        Ring(canvas, frame, frameColor, 2, sides);
    else if (color == clWindow || (look && color == ColorInLook(look, clBtnFace)))
        DrawFrameStyleSides(canvas, frame, style, sides, look);
    else
        DrawTintedFrameStyleSides(canvas, frame, color, style, sides);
}

void RedrawWindowFrame(HWND window, const TRect& rect)
{
    const HDC dc = GetDC(window);
    RECT box{};
    // GetClipBox reports NULLREGION when no part of the window can be drawn on, and ERROR when it
    // fails. The DC is released before any redraw is asked for.
    const int visible = GetClipBox(dc, &box);
    (void)ReleaseDC(window, dc);
    // RDW_FRAME together with RDW_INVALIDATE invalidates the non-client area within rect as well,
    // so the frame is repainted there.
    if (visible != ERROR && visible != NULLREGION)
        (void)RedrawWindow(window, &rect, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void DrawHotFrame(TCanvas& canvas, const TRect& rect, TGradientDirection direction, TColor startColor, TColor stopColor)
{
    // FullColourScreen is read from the screen the first time this is reached and kept from then
    // on.
    if (!FullColourScreen)
        return;
    // Saving the DC puts back the caller's own clipping afterwards; removing all clipping
    // would let the caller's later drawing spill outside the area it was given.
    const SavedDC saved(canvas.Handle());
    (void)ExcludeClipRect(canvas.Handle(), rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2);
    DrawGradientRect(canvas, rect, direction, startColor, stopColor, 1);
}

// A negative by moves the chosen sides outwards instead.
void ShrinkSides(TRect& rect, TSides sides, int by)
{
    if (sides.Contains(sdLeft))
        rect.left += by;
    if (sides.Contains(sdTop))
        rect.top += by;
    if (sides.Contains(sdRight))
        rect.right -= by;
    if (sides.Contains(sdBottom))
        rect.bottom -= by;
}

int FrameStyleWidth(TFrameStyleEx style, int bevelWidth)
{
    // The widths follow DrawFrameStyleSides for the other styles: the edge pairs, the bold lines
    // and the etched frames all take 2. Status and popup follow the BevelWidth rings that
    // DrawFramedBorders draws for them.
    switch (style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return bevelWidth;
    default:
        return 2;
    }
}
