/*
 * Draws small glyphs on a canvas and builds rotated fonts: the tick and grayed box of a check box,
 * the drop and scroll arrows, and the close cross. Each arrow or cross first picks a colour with
 * GlyphColour. A GlyphPainter then holds that colour on the brush, with a clear pen, for as long
 * as it lives. Shapes are laid out pointing down about the rectangle's centre and turned by
 * Turned. On themed systems the colour is sampled from a themed combo button drawn into an
 * off-screen bitmap. CreateRotatedFont copies a TFont into a LOGFONTA with an escapement, and
 * MakeFontTurnable swaps a non-TrueType face for Verdana before rotation.
 */
#include "libs/controls/KvCommon.h"

#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The tick of a check box, as pixels from the top-left corner inside its frame.
[[nodiscard]] std::vector<POINT> CheckMarkPixels()
{
    std::vector<POINT> pixels{{2, 4}, {2, 5}, {2, 6}, {3, 5}, {3, 6}, {3, 7}, {4, 6}};
    // Each step adds three pixels and moves one column right and one row up, so the loop adds 12
    // pixels and the whole tick has 21.
    for (int i = 0; i < 4; ++i)
        pixels.insert(pixels.end(), {{4 + i, 7 - i}, {4 + i, 8 - i}, {5 + i, 5 - i}});
    pixels.insert(pixels.end(), {{8, 3}, {8, 4}});
    return pixels;
}

// Pressed and disabled take precedence over focus and read-only. Hot and every other state fall
// through to the focus and read-only choice. For example, a focused read-only box with
// ReadOnlyColorOnFocus off is filled with FocusColor.
[[nodiscard]] TColor CheckFillColour(const TCheckGlyph& g)
{
    switch (g.DrawState) {
    case cdsPressed:
        return DarkenLuminance(g.FocusColor, 20);
    case cdsDisabled:
        return g.DisabledColor;
    default:
        break;
    }
    if (!g.Focused)
        return g.ReadOnly ? g.ReadOnlyColor : g.FillColor;
    return g.ReadOnly && g.ReadOnlyColorOnFocus ? g.ReadOnlyColor : g.FocusColor;
}

// The arrow colour of a themed combo box's drop button, read where its arrow lies. With no style
// on nothing is drawn, and the window colour there gives the dark shadow.
[[nodiscard]] TColor ThemedGlyphColour()
{
    // A new bitmap is made on each call, so every themed glyph draws a combo button off-screen.
    // The pixel read at (8, 10) lies near the middle of the 16 by 20 button.
    TBitmap probe;
    probe.SetSize(17, 21);
    probe.Canvas()->Brush()->SetColor(clWindow);
    probe.Canvas()->FillRect(Rect(0, 0, 17, 21));
    DrawThemedElement(probe.Canvas()->Handle(), L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL, Rect(0, 0, 16, 20));
    const TColor colour = probe.Canvas()->Pixels(8, 10);
    return ColoursAlike(colour, clWindow) ? cl3DDkShadow : colour;
}

// A disabled glyph is always clBtnShadow, themed or not. An unthemed arrow on a black brush
// becomes cl3DDkShadow, so that black does not fall on black; the cross (arrow false) stays black.
[[nodiscard]] TColor GlyphColour(TCanvas& canvas, bool themed, bool enabled, bool arrow)
{
    if (!enabled)
        return clBtnShadow;
    if (themed)
        return ThemedGlyphColour();
    return arrow && ColoursAlike(canvas.Brush()->Color(), clBlack) ? cl3DDkShadow : clBlack;
}

// Fills the glyph in its colour with a clear pen, then puts the pen and the brush colour back.
class GlyphPainter {
public:
    // The previous brush colour is saved before it is replaced, so the destructor can put it back.
    GlyphPainter(TCanvas& canvas, TColor colour) : m_canvas(canvas), m_brushColour(canvas.Brush()->Color())
    {
        m_canvas.Brush()->SetColor(colour);
        m_canvas.Pen()->SetStyle(psClear);
    }
    // The pen is set to psSolid whatever style it had before; only the brush colour is restored to
    // its saved value.
    ~GlyphPainter()
    {
        m_canvas.Pen()->SetStyle(psSolid);
        m_canvas.Brush()->SetColor(m_brushColour);
    }
    // Copying is deleted so that the restore in the destructor happens exactly once.
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    void Polygon(const std::vector<POINT>& points) { m_canvas.Polygon(points); }
    void Fill(const TRect& rect) { m_canvas.FillRect(rect); }

private:
    TCanvas& m_canvas;
    TColor m_brushColour;
};

// A point of a glyph drawn pointing down, turned to point in `direction` about the centre.
[[nodiscard]] POINT Turned(POINT centre, int x, int y, TArrowDirection direction)
{
    // Up mirrors y, and left and right swap the axes. The down tip (0, 2) becomes (0, -2) up, (-2,
    // 0) left and (2, 0) right. Any value not listed falls through to the down form.
    switch (direction) {
    case adUp:
        return {centre.x + x, centre.y - y};
    case adLeft:
        return {centre.x - y, centre.y + x};
    case adRight:
        return {centre.x + y, centre.y + x};
    case adDown:
        break;
    }
    return {centre.x + x, centre.y + y};
}

// Integer halving rounds towards the top-left. A press moves the glyph one pixel right and down:
// for a rect from 0 to 16, x is 8, or 9 when pressed.
[[nodiscard]] POINT Centre(const TRect& rect, bool pressed)
{
    const int shift = pressed ? 1 : 0;
    return {rect.left + (rect.right - rect.left) / 2 + shift, rect.top + (rect.bottom - rect.top) / 2 + shift};
}

// Down-pointing shapes about the centre: a chevron, tip two pixels below the centre line, and a
// solid triangle of four rows 7, 5, 3 and 1 pixels wide.
void PaintArrow(GlyphPainter& painter, POINT centre, bool themed, TArrowDirection direction)
{
    // The chevron is one six-point polygon, so it is filled in a single call.
    if (themed) {
        const int tip = 2;
        const POINT chevron[] = {{0, tip}, {-4, tip - 5}, {-3, tip - 7}, {0, tip - 3}, {3, tip - 7}, {5, tip - 5}};
        std::vector<POINT> points;
        for (const POINT p : chevron)
            points.push_back(Turned(centre, p.x, p.y, direction));
        painter.Polygon(points);
        return;
    }
    // Row y offsets run from -1 to 2 and half-widths from 3 to 0. The min/max with +1 makes the
    // rectangle at least one pixel in each axis once turned. For example, row 0 pointing down
    // fills Rect(cx-3, cy-1, cx+4, cy), which is 7 pixels wide.
    for (int row = 0; row < 4; ++row) {
        const int half = 3 - row;
        const POINT a = Turned(centre, -half, row - 1, direction);
        const POINT b = Turned(centre, half, row - 1, direction);
        painter.Fill(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1));
    }
}

} // namespace

void DrawCheckGlyph(TCanvas& canvas, const TRect& rect, const TCheckGlyph& glyph)
{
    const bool hot = glyph.DrawState == cdsHot;
    TRect inner = rect;
    // The frame takes HotDark only for a hot glyph in the htsFrame style; otherwise it takes
    // FrameColor.
    DrawBoxOutline(canvas, inner, hot && glyph.HotTrackStyle == htsFrame ? glyph.HotDark : glyph.FrameColor);
    const TColor check = glyph.DrawState == cdsDisabled ? clBtnShadow : glyph.CheckColor;
    // The brush style is set to solid so the fill covers the box whatever style the canvas brush
    // had.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(CheckFillColour(glyph));
    canvas.FillRect(inner);
    if (glyph.State == cbChecked) {
        for (const POINT p : CheckMarkPixels())
            canvas.SetPixels(inner.left + p.x, inner.top + p.y, check);
    } else if (glyph.State == cbGrayed) {
        canvas.Brush()->SetColor(check);
        // A grayed box is a solid square inset two pixels on every side, drawn in the check
        // colour.
        canvas.FillRect(Rect(inner.left + 2, inner.top + 2, inner.right - 2, inner.bottom - 2));
    }
    if (!hot)
        return;
    // Hot tracking is drawn last, over the contents: a diagonal gradient frame for htsInterior,
    // otherwise a second outline in HotDark.
    if (glyph.HotTrackStyle == htsInterior)
        DrawHotFrame(canvas, inner, gdDiagonalDown, glyph.HotLight, glyph.HotDark);
    else
        DrawBoxOutline(canvas, inner, glyph.HotDark);
}

void DrawDropArrow(TCanvas& canvas, const TRect& rect, bool themed, bool enabled, bool pressed)
{
    GlyphPainter painter(canvas, GlyphColour(canvas, themed, enabled, true));
    PaintArrow(painter, Centre(rect, pressed), themed, adDown);
}

void DrawScrollArrow(TCanvas& canvas, const TRect& rect, bool themed, bool enabled, bool pressed,
                     TArrowDirection direction)
{
    GlyphPainter painter(canvas, GlyphColour(canvas, themed, enabled, true));
    // The arrow shifts for a press only when the button is enabled, unlike DrawDropArrow, which
    // shifts on any press.
    PaintArrow(painter, Centre(rect, pressed && enabled), themed, direction);
}

void DrawCloseCross(TCanvas& canvas, const TRect& rect, bool themed, bool enabled, bool pressed)
{
    GlyphPainter painter(canvas, GlyphColour(canvas, themed, enabled, false));
    POINT c = Centre(rect, pressed);
    // For an even height the centre moves up one pixel. For example, a height of 16 from top 0
    // gives c.y of 8, then 7 (8 and 9 when pressed).
    if ((rect.bottom - rect.top) % 2 == 0)
        --c.y;
    painter.Polygon({{c.x, c.y - 1},
                     {c.x + 2, c.y - 3},
                     {c.x + 5, c.y - 3},
                     {c.x + 2, c.y},
                     {c.x + 5, c.y + 4},
                     {c.x + 2, c.y + 3},
                     {c.x, c.y + 1},
                     {c.x - 2, c.y + 4},
                     {c.x - 4, c.y + 3},
                     {c.x - 1, c.y},
                     {c.x - 4, c.y - 3},
                     {c.x - 1, c.y - 3}});
}

// The caller owns the returned HFONT and must delete it. GDI takes lfEscapement in tenths of a
// degree, so an angle of 90 becomes 900.
HFONT CreateRotatedFont(TFont& font, int angle)
{
    LOGFONTA logFont{};
    logFont.lfHeight = font.Height();
    logFont.lfWidth = 0;
    logFont.lfEscapement = angle * 10;
    logFont.lfOrientation = 0;
    const TFontStyles style = font.Style();
    logFont.lfWeight = style.Contains(fsBold) ? 700 : 400;
    logFont.lfItalic = style.Contains(fsItalic) ? 1 : 0;
    logFont.lfUnderline = style.Contains(fsUnderline) ? 1 : 0;
    logFont.lfStrikeOut = style.Contains(fsStrikeOut) ? 1 : 0;
    logFont.lfCharSet = font.Charset();
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    switch (font.Pitch()) {
    case fpVariable:
        logFont.lfPitchAndFamily = VARIABLE_PITCH;
        break;
    case fpFixed:
        logFont.lfPitchAndFamily = FIXED_PITCH;
        break;
    case fpDefault:
        logFont.lfPitchAndFamily = DEFAULT_PITCH;
        break;
    }
    const std::string& name = font.Name();
    // The struct is zero-filled and at most LF_FACESIZE - 1 bytes are copied, so the face name
    // stays terminated; longer names are cut short.
    std::memcpy(logFont.lfFaceName, name.data(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1));
    return CreateFontIndirectA(&logFont);
}

bool FontIsTrueType(TFont& font)
{
    const HDC screen = GetDC(nullptr);
    TEXTMETRICA metrics{};
    {
        // The font is selected only inside this block, so it is deselected before the screen DC is
        // released.
        const SelectionGuard selected(screen, font.Handle());
        (void)GetTextMetricsA(screen, &metrics);
    }
    (void)ReleaseDC(nullptr, screen);
    // If GetTextMetricsA fails, metrics stays zeroed and the font counts as not TrueType.
    return (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

void MakeFontTurnable(TFont& font)
{
    if (!FontIsTrueType(font))
        font.SetName("Verdana");
}
