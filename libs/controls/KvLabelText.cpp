/*
 * Paints the label into a 32-bit bitmap the size of the control and then copies that bitmap to the
 * screen. It draws, in order, the parent's background when the label is transparent, the framed
 * borders, a solid fill when it is opaque, and then the text. A curved rotation goes to
 * DrawArcText, which writes character by character round an ellipse. From DrawFlatText, roFlat
 * goes on to DrawTurnedText, which turns the whole string by Angle, and any other rotation is
 * drawn level with DrawTextA. Each painter hands DrawStyleCopies a drawer so the style's shadow or
 * bevel copies go down before the main colour, and both turned painters set text alignment back to
 * top-left when done.
 */
#include "libs/controls/KvLabel.h"

#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"

#include <cmath>
#include <numbers>

namespace {

// Rounds under the current floating-point rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2, 3.5 gives 4.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

} // namespace

// Painted off-screen and shown in one step; a transparent label starts from what its parent
// shows behind it.
void TKvLabel::Paint()
{
    TBitmap buffer;
    buffer.SetPixelFormat(pf32bit);
    SizeToControl(buffer, *this);
    TCanvas& canvas = *buffer.Canvas();
    if (Transparent())
        DrawParentBackground(this, canvas.Handle());
    TRect rect = ClientRect();
    TFramedBorders borders = FramedBorders();
    borders.BorderWidth = m_borderWidth;
    borders.BevelWidth = m_bevelWidth;
    borders.BorderColor = m_borderColor;
    borders.Color = Color();
    borders.ParentColor = Parent() ? Parent()->Color() : Color();
    borders.Transparent = Transparent();
    DrawFramedBorders(canvas, rect, borders);
    if (!Transparent()) {
        canvas.Brush()->SetColor(Color());
        canvas.Brush()->SetStyle(bsSolid);
        canvas.FillRect(rect);
    }
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->Assign(Font());
    if (m_rotation == roCurve)
        DrawArcText(canvas);
    else
        DrawFlatText(canvas);
    Canvas()->Draw(0, 0, &buffer);
}

// Draws the copies a text style puts behind the main text, which the caller draws afterwards. A
// shadow goes at (+offset, +offset). Raised text gets the shadow colour at (+1, +1), then the
// highlight at (−1, −1), and recessed text swaps the two colours. Other styles draw nothing.
void TKvLabel::DrawStyleCopies(const TCopyDrawer& draw, int shadowOffset) const
{
    if (m_textStyle == tsShadow) {
        draw(m_shadowColor, shadowOffset, shadowOffset);
        return;
    }
    if (m_textStyle != tsRaised && m_textStyle != tsRecessed)
        return;
    const bool raised = m_textStyle == tsRaised;
    // The light styles keep only the highlight.
    if (!(raised && m_lightTextStyle))
        draw(raised ? m_shadowColor : m_highlightColor, 1, 1);
    if (!(!raised && m_lightTextStyle))
        draw(raised ? m_highlightColor : m_shadowColor, -1, -1);
}

// A roFlat label always turns about the client middle; otherwise it uses the point the setting
// names, mostly inset by the border width. For 200×40 with border 2, cpLowerCenter gives (100,
// 38).
TPoint TKvLabel::CentrePoint() const
{
    const int w = Width();
    const int h = Height();
    const int b = m_borderWidth;
    if (m_rotation == roFlat)
        return TPoint{w / 2, h / 2};
    switch (m_centerPoint) {
    case cpUpperLeft:
        return TPoint{b, b};
    case cpUpperCenter:
        return TPoint{w / 2, b};
    case cpUpperRight:
        return TPoint{w, b};
    case cpLeftCenter:
        return TPoint{b, h / 2};
    case cpCenter:
        return TPoint{w / 2, h / 2};
    case cpRightCenter:
        return TPoint{w - b, h / 2};
    case cpLowerLeft:
        return TPoint{b, h - b};
    case cpLowerCenter:
        return TPoint{w / 2, h - b};
    case cpLowerRight:
        return TPoint{w - b, h - b};
    }
    return TPoint{w / 2, h / 2};
}

// Gives the horizontal and vertical radii of the arc, each less twice the border width. A centre
// on an edge midpoint halves the span along that edge, the middle halves both, and a corner uses
// the full size. For 200×100 with border 2 and cpLowerCenter: (96, 96).
TPoint TKvLabel::ArcRadius() const
{
    const int w = Width();
    const int h = Height();
    const int t = 2 * m_borderWidth;
    switch (m_centerPoint) {
    case cpUpperCenter:
    case cpLowerCenter:
        return TPoint{w / 2 - t, h - t};
    case cpLeftCenter:
    case cpRightCenter:
        return TPoint{w - t, h / 2 - t};
    case cpCenter:
        return TPoint{w / 2 - t, h / 2 - t};
    default:
        return TPoint{w - t, h - t};
    }
}

void TKvLabel::DrawFlatText(TCanvas& canvas)
{
    TRect rect = ClientRect();
    DeflateForBorders(rect, true);
    InflateRect(&rect, -m_textMargin, -m_textMargin);
    if (m_rotation == roFlat) {
        DrawTurnedText(canvas, rect, m_shadowDepth / 2);
        return;
    }
    const std::string text = GetLabelText();
    const int length = static_cast<int>(text.size());
    const UINT flags = TextFlags();
    // DT_CALCRECT only measures. The spare height then moves the text down by all of it for
    // tlBottom, or by half of it for centring: a 60-pixel rect holding 20 pixels of text moves 20
    // when centred.
    if (Layout() != tlTop) {
        TRect measured = rect;
        (void)DrawTextA(canvas.Handle(), text.c_str(), length, &measured, flags | DT_CALCRECT);
        const int spare = (rect.bottom - rect.top) - (measured.bottom - measured.top);
        OffsetRect(&rect, 0, Layout() == tlBottom ? spare : spare / 2);
    }
    // The shadow stays inside: text that keeps to the right or bottom edge moves away from it.
    if (m_textStyle == tsShadow)
        OffsetRect(&rect, Alignment() == taRightJustify ? -m_shadowDepth : 0,
                   Layout() == tlBottom ? -m_shadowDepth : 0);
    // Each copy offsets its own rect, so one copy's offset never carries into the next.
    const TCopyDrawer draw = [&](TColor color, int dx, int dy) {
        TRect copy = rect;
        OffsetRect(&copy, dx, dy);
        canvas.Font()->SetColor(color);
        (void)DrawTextA(canvas.Handle(), text.c_str(), length, &copy, flags);
    };
    // Disabled text is one gray copy with no style copies.
    if (!Enabled()) {
        draw(clGrayText, 0, 0);
        return;
    }
    DrawStyleCopies(draw, m_shadowDepth);
    draw(m_currentColor, 0, 0);
}

// Text turned by Angle about the label's centre, placed so that the quarter turns keep to the
// alignment as level text does.
void TKvLabel::DrawTurnedText(TCanvas& canvas, const TRect& rect, int halfDepth)
{
    const std::string text = GetLabelText();
    const bool shadow = m_textStyle == tsShadow;
    const int lineHeight = canvas.TextHeight("Pp");
    // A quarter line height: the distance the anchor moves across the text direction when the text
    // is turned.
    const double q = lineHeight / 4.0;
    const int w = canvas.TextWidth(text);
    const int h = lineHeight + (shadow ? halfDepth : 0);
    const int e = shadow ? halfDepth : 0;
    const int f = w + e;
    const double a = Radians(m_angle) + std::numbers::pi / 2;
    const UINT horizontal = TextFlags() & (DT_CENTER | DT_RIGHT);
    TPoint anchor = CentrePoint();
    UINT align = TA_LEFT | TA_TOP;
    // Only exact quarter turns are aligned the way level text is; any other angle centres the
    // baseline on the shifted anchor. For 45° with a q of 4, a is 135°, so x grows by 3 and y by
    // 3.
    switch (m_angle) {
    case 0:
        if (horizontal == DT_CENTER)
            align = TA_CENTER;
        else
            anchor.x = horizontal == DT_RIGHT ? rect.right - w - 2 * e : rect.left + e;
        anchor.y -= h / 2;
        break;
    case 90:
        // Here a is 180°, so the anchor moves right by q: 4 pixels for a 16-pixel line.
        anchor.x -= Nearest(std::cos(a) * q);
        anchor.y = horizontal == DT_CENTER  ? rect.bottom - (rect.bottom - f) / 2
                   : horizontal == DT_RIGHT ? rect.top + e + f
                                            : rect.bottom - e;
        align = TA_BASELINE;
        break;
    case 180:
        anchor.x = horizontal == DT_CENTER  ? rect.right - (rect.right - f) / 2
                   : horizontal == DT_RIGHT ? rect.left + f
                                            : rect.right - e;
        anchor.y -= h / 4;
        align = TA_BASELINE;
        break;
    case 270:
        anchor.x -= Nearest(std::cos(a) * q);
        anchor.y = horizontal == DT_CENTER  ? (rect.bottom - f) / 2
                   : horizontal == DT_RIGHT ? rect.bottom - f - e
                                            : rect.top + e;
        align = TA_BASELINE;
        break;
    default:
        anchor.x -= Nearest(std::cos(a) * q);
        anchor.y += Nearest(std::sin(a) * q);
        align = TA_BASELINE | TA_CENTER;
        break;
    }
    // The canvas takes the handle of a font turned by Angle; the alignment set below decides which
    // point of the text the anchor marks.
    const GdiObject<HFONT> turned(CreateRotatedFont(*Font(), m_angle));
    canvas.Font()->SetHandle(turned.Get());
    (void)SetTextAlign(canvas.Handle(), align);
    const TCopyDrawer draw = [&](TColor color, int dx, int dy) {
        // The raised and recessed copies move their clipping with them.
        TRect clip = rect;
        // Only the ±1 copies of raised and recessed text move the clip; shadow copies keep it,
        // even when the half depth is 1.
        if (std::abs(dx) == 1 && !shadow)
            OffsetRect(&clip, dx, dy);
        canvas.Font()->SetColor(color);
        canvas.TextRect(clip, anchor.x + dx, anchor.y + dy, text);
    };
    if (!Enabled())
        draw(clGrayText, 0, 0);
    else {
        DrawStyleCopies(draw, halfDepth);
        // With a shadow, the main text moves up and left by the half depth while the shadow copy
        // moves down and right by it, so a depth of 6 puts them at −3 and +3.
        draw(m_currentColor, shadow ? -halfDepth : 0, shadow ? -halfDepth : 0);
    }
    (void)SetTextAlign(canvas.Handle(), TA_LEFT | TA_TOP);
}

// Each character on the arc round the centre point, turned to follow it; every character
// advances by the same step along the arc.
void TKvLabel::DrawArcText(TCanvas& canvas)
{
    const TPoint radius = ArcRadius();
    // A label too small for its border width has no arc to write on.
    if (radius.x <= 0 || radius.y <= 0)
        return;
    const std::string text = GetLabelText();
    const TPoint centre = CentrePoint();
    (void)SetTextAlign(canvas.Handle(), TA_BASELINE | TA_CENTER);
    double a = Radians(m_angle);
    // Utf8NextStart advances by a whole UTF-8 sequence, so a multi-byte character is drawn as one
    // piece.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t next = Utf8NextStart(text, pos);
        const std::string character = text.substr(pos, next - pos);
        pos = next;
        // The previous character left a turned handle in the canvas font, so the plain font is
        // restored before measuring.
        canvas.Font()->Assign(Font());
        const int h = canvas.TextHeight("Yy");
        const int step = canvas.TextWidth("w") + 2;
        // Angle 0 sits straight above the centre, on an ellipse pulled in by one line height; a
        // growing angle moves the position left.
        const int x = centre.x - Nearest(std::sin(a) * (radius.x - h));
        const int y = centre.y - Nearest(std::cos(a) * (radius.y - h));
        // Escapement in tenths of a degree.
        LOGFONTA description = Font()->LogFont();
        description.lfEscapement = Nearest(a * 1800 / std::numbers::pi);
        const GdiObject<HFONT> charFont(CreateFontIndirectA(&description));
        canvas.Font()->SetHandle(charFont.Get());
        const TCopyDrawer draw = [&](TColor color, int dx, int dy) {
            canvas.Font()->SetColor(color);
            canvas.TextOut(x + dx, y + dy, character);
        };
        if (!Enabled()) {
            draw(clBtnHighlight, 1, 1);
            draw(clBtnShadow, 0, 0);
        } else {
            DrawStyleCopies(draw, m_shadowDepth);
            draw(m_currentColor, 0, 0);
        }
        // Arc length over the horizontal radius gives the angle step: a 10-pixel step on a radius
        // of 100 turns 0.1 rad, and subtracting it moves the next character clockwise.
        a -= static_cast<double>(step) / radius.x;
    }
    (void)SetTextAlign(canvas.Handle(), TA_LEFT | TA_TOP);
}
