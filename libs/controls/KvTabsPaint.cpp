/*
 * Draws the tab control into an off-screen bitmap and copies it to the control's canvas in one
 * step. Paint fills the background, places the buttons and calls DrawTabsAndCards, which paints
 * the unselected tabs back to front, the card of each outer row, the selected tab and then the
 * front card. Each tab is clipped to a polygon region that TabShape builds for the style, filled,
 * given its hot bar, image, caption and focus rectangle, and outlined; regions are cached by tab
 * rectangle in m_regions. Each step first lets a hook (PaintBackground, PaintTabBackground,
 * PaintCardBackground, GetTextColor) take over and does its own drawing when handled stays false.
 */
#include "libs/controls/KvTabsControl.h"

#include "platform/classlib/forms/ControlFaces.h"

#include <algorithm>
#include <array>

using controls::detail::TKvTabLayout;

namespace {

// Restores the device context saved for a clipped tab paint on every way out.
class TSavedDC {
public:
    // SaveDC returns 0 on failure, which becomes an exception; the destructor restores the saved
    // state, clip region included, when the scope ends.
    explicit TSavedDC(HDC dc) : m_dc(dc), m_saved(SaveDC(dc))
    {
        if (m_saved == 0)
            throw EKvTabControlError(SKvSaveDCError);
    }
    // Copying is disabled, so the saved state is restored exactly once.
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;
    ~TSavedDC() { (void)RestoreDC(m_dc, m_saved); }

private:
    HDC m_dc;
    int m_saved;
};

// Gives the point count each style's list in TabShape must have; TabShape throws when its list
// differs, and an unknown style gives 0.
[[nodiscard]] std::size_t ShapePointCount(TKvTabStyle style, bool soft)
{
    switch (style) {
    case tsSingleSlant:
        return soft ? 6 : 5;
    case tsDoubleSlant:
        return soft ? 6 : 4;
    case tsCutCorner:
        return 5;
    case tsRoundCorners:
        return 6;
    case tsBackSlant:
        return soft ? 6 : 5;
    }
    return 0;
}

// Where the pen goes after a piece of text: along the line, which for turned text runs up the
// tab, or down it on the right side.
struct TPenStep {
    int Dx;
    int Dy;
};

// Before the mnemonic, the underlined character, and the rest, each advancing the pen.
void DrawCaptionLine(TCanvas& canvas, std::string_view line, TPoint pen, TPenStep step)
{
    // Each piece is drawn at the pen, and the pen then moves by the piece's width along step.
    // Example: with step {0, -1}, a 20-pixel piece moves the pen 20 pixels up.
    const controls::detail::TMnemonicPieces pieces = controls::detail::SplitMnemonic(line);
    const auto draw = [&](const std::string& text) {
        canvas.TextOut(pen.x, pen.y, text);
        const int advance = static_cast<int>(canvas.TextExtent(text).cx);
        pen.x += step.Dx * advance;
        pen.y += step.Dy * advance;
    };
    draw(pieces.Before);
    if (pieces.Marked.empty())
        return;
    // Only the marked piece is underlined, and the caller's font style is restored before the rest
    // is drawn.
    const TFontStyles plain = canvas.Font()->Style();
    TFontStyles underlined = plain;
    underlined.Include(fsUnderline);
    canvas.Font()->SetStyle(underlined);
    draw(pieces.Marked);
    canvas.Font()->SetStyle(plain);
    draw(pieces.After);
}

// Splits a caption at its CR-LF pairs.
[[nodiscard]] std::vector<std::string_view> CaptionLines(std::string_view caption)
{
    // Every caption gives at least one line, and a caption ending in CR-LF gives an empty last
    // line. Example: "A", CR, LF, "B" gives A and B.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = caption.find("\r\n", start);
        // With npos as the count, substr takes the rest of the caption.
        lines.push_back(caption.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return lines;
        // Skips both characters of the CR-LF pair.
        start = end + 2;
    }
}

// Where an extent goes in the room between `low` and `high` (inclusive).
[[nodiscard]] int Aligned(int low, int high, int extent, int alignment)
{
    // Alignment 0 is the low end, 1 the centre, any other value the high end; the +1 makes high
    // inclusive. Example: low 10, high 29 and extent 8 give 10, 16 and 22.
    switch (alignment) {
    case 0:
        return low;
    case 1:
        return low + (high - low + 1 - extent) / 2;
    default:
        return high + 1 - extent;
    }
}

} // namespace

// ---- Shapes --------------------------------------------------------------------------------------

std::vector<TPoint> TKvCustomTabControl::TabShape(const TKvTabLayout& layout, int index) const
{
    const TKvTabData& tab = *m_tabList.Item(index);
    TRect r = tab.Rect;
    // Each row beyond the first shifts by m_rowIndent, the other way for the reverse sequence.
    // Example: row 2 with an indent of 5 moves 10 pixels.
    const int indent = tab.Row * m_rowIndent * (m_tabSequence == tsReverse ? -1 : 1);
    r.left += indent;
    r.right += indent;
    // The selected round-cornered tab grows by two pixels left, right and at the top.
    if (m_tabStyle == tsRoundCorners && index == m_tabIndex) {
        r.left -= 2;
        r.right += 2;
        r.top -= 2;
    }
    // Points are built in an unmapped frame whose bottom edge b is the tab's base, then passed
    // through layout.Map.
    const int l = r.left;
    const int t = r.top;
    const int rr = r.right;
    const int b = r.bottom;
    const int h = b - t;
    const int k = m_cutCornerSize;
    const bool soft = m_softCorners;
    std::vector<TPoint> points;
    switch (m_tabStyle) {
    // Example, hard single slant with l 0, t 0, rr 80, b 20: (0,20) (0,2) (2,0) (60,0) (80,20),
    // which gives a trimmed left corner and a right side at 45 degrees.
    case tsSingleSlant:
        points =
            soft ? std::vector<TPoint>{{l, b}, {l, t + 2}, {l + 2, t}, {rr - h - 4, t}, {rr - h + 2, t + 2}, {rr, b}}
                 : std::vector<TPoint>{{l, b}, {l, t + 2}, {l + 2, t}, {rr - h, t}, {rr, b}};
        break;
    case tsDoubleSlant:
        points = soft ? std::vector<TPoint>{{l, b},          {l + h - 2, t + 2},  {l + h + 4, t},
                                            {rr - h - 4, t}, {rr - h + 2, t + 2}, {rr, b}}
                      : std::vector<TPoint>{{l, b}, {l + h, t}, {rr - h, t}, {rr, b}};
        break;
    case tsCutCorner:
        points = {{l, b}, {l, t}, {rr - k, t}, {rr, t + k}, {rr, b}};
        break;
    case tsRoundCorners:
        points = {{l, b}, {l, t + 2}, {l + 2, t}, {rr - 2, t}, {rr, t + 2}, {rr, b}};
        break;
    case tsBackSlant:
        points =
            soft ? std::vector<TPoint>{{l, b}, {l + h - 2, t + 2}, {l + h + 4, t}, {rr - 2, t}, {rr, t + 2}, {rr, b}}
                 : std::vector<TPoint>{{l, b}, {l + h, t}, {rr - 2, t}, {rr, t + 2}, {rr, b}};
        break;
    }
    // Checks the lists above against the counts in ShapePointCount.
    if (points.size() != ShapePointCount(m_tabStyle, soft))
        throw EKvTabControlError(SKvTabShapePointsError);
    for (TPoint& point : points)
        point = layout.Map(point);
    return points;
}

// Tabs with the same rectangle share one cached region. Fewer than three points give no region,
// and DrawTab then only outlines the tab. A new region is added to m_regions, which holds it for
// later calls.
HRGN TKvCustomTabControl::TabRegion(const TKvTabLayout& layout, int index)
{
    const TRect rect = layout.TabRect(index, m_tabIndex);
    if (const HRGN cached = m_regions.Find(rect))
        return cached;
    const std::vector<TPoint> points = TabShape(layout, index);
    if (points.size() < 3)
        return nullptr;
    // CreatePolygonRgn closes the polygon from the last point back to the first.
    const HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    if (region == nullptr)
        throw EKvTabControlError(SKvCreateRegionError);
    m_regions.Add(rect, region);
    return region;
}

// ---- Painting ------------------------------------------------------------------------------------

TColor TKvCustomTabControl::LookColor(TColor color)
{
    // The window handle is passed only when one exists, so asking for a colour never creates the
    // window.
    return ColorInLook(HandleAllocated() ? Handle() : nullptr, color);
}

void TKvCustomTabControl::Paint()
{
    TKvTabLayout& layout = Layout();
    // Everything is drawn into this bitmap first and copied to the control's canvas by the single
    // Draw at the end.
    TBitmap image;
    SizeToControl(image, *this);
    TCanvas& canvas = *image.Canvas();
    canvas.Font()->Assign(Font());
    const TRect whole{0, 0, Width(), Height()};
    bool handled = false;
    // A background hook that sets handled wins. Otherwise a transparent control copies its
    // parent's background, and an opaque one fills with the background colour.
    PaintBackground(canvas, whole, handled);
    if (!handled && m_transparent) {
        PaintParentBackground(*this, canvas.Handle(), false);
    } else if (!handled) {
        canvas.Brush()->SetColor(LookColor(m_backgroundColor));
        canvas.FillRect(whole);
    }
    // The buttons are placed from the current layout before the tabs are drawn.
    PlaceButtons(layout);
    InvalidateButtons();
    DrawTabsAndCards(canvas, layout);
    if (m_dropMarkerShown)
        DrawDropMarker(canvas);
    Canvas()->Draw(0, 0, &image);
}

// An arrow pointing at the target tab, left by two black triangles on a shadow-coloured band and
// inverted onto what is there.
void TKvCustomTabControl::DrawDropMarker(TCanvas& canvas)
{
    using Triangle = std::array<TPoint, 3>;
    // Two triangles per orientation, indexed by m_tabOrientation in the order marked on the rows:
    // toTop, toLeft, toBottom, toRight.
    static const std::array<Triangle, 2> Triangles[] = {
        {Triangle{{{0, 0}, {8, 8}, {0, 8}}}, Triangle{{{7, 8}, {15, 0}, {15, 8}}}},      // toTop
        {Triangle{{{1, 0}, {8, 0}, {8, 8}}}, Triangle{{{-1, 15}, {8, 7}, {8, 15}}}},     // toLeft
        {Triangle{{{-1, 8}, {-1, -1}, {8, -1}}}, Triangle{{{7, -1}, {15, 0}, {15, 8}}}}, // toBottom
        {Triangle{{{0, 0}, {7, 0}, {0, 7}}}, Triangle{{{0, 7}, {8, 15}, {0, 15}}}},      // toRight
    };
    // m_dropMarker gives both the size and the position of the marker.
    const int w = m_dropMarker.right - m_dropMarker.left;
    const int h = m_dropMarker.bottom - m_dropMarker.top;
    TBitmap marker;
    marker.SetSize(w, h);
    TCanvas& mark = *marker.Canvas();
    mark.Brush()->SetColor(LookColor(clBtnShadow));
    mark.FillRect(TRect{0, 0, w, h});
    mark.Brush()->SetColor(clBlack);
    mark.Pen()->SetColor(clBlack);
    // SRCINVERT XORs the marker onto the canvas, so inverting the same marker again restores what
    // was there.
    for (const Triangle& triangle : Triangles[m_tabOrientation])
        mark.Polygon(triangle);
    (void)BitBlt(canvas.Handle(), m_dropMarker.left, m_dropMarker.top, w, h, mark.Handle(), 0, 0, SRCINVERT);
}

void TKvCustomTabControl::DrawTabsAndCards(TCanvas& canvas, const TKvTabLayout& layout)
{
    // The walk starts from the first visible tab of row 0 and goes backwards from the tab before
    // it, with wrap-around.
    const int count = m_tabList.Count();
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (m_tabList.Item(i)->Visible && m_tabList.Item(i)->Row == 0)
            first = i;
    // c is the row whose card is drawn next, starting at the outermost row.
    int c = m_rowCount - 1;
    if (count > 0 && first >= 0) {
        // Outer rows first and, within a row, later tabs under earlier ones.
        int index = first == 0 ? count - 1 : first - 1;
        // Example: 5 tabs with first at 2 are visited as 1, 0, 4, 3, 2.
        for (int n = 0; n < count; ++n, index = index == 0 ? count - 1 : index - 1) {
            const TKvTabData& tab = *m_tabList.Item(index);
            // Hidden, partly shown and scrolled-off tabs are skipped, and so is the selected tab,
            // which is drawn later.
            if (!tab.Visible || !layout.WhollyShown(index) || index < layout.FirstShown() || index == m_tabIndex)
                continue;
            // When the walk reaches an inner row, the card of row c is drawn first, so the inner
            // row's tabs lie over it; card 0 is never drawn inside the loop.
            if (tab.Row < c && c > 0) {
                DrawCard(canvas, layout, c);
                c = tab.Row;
            }
            DrawTab(canvas, layout, index);
        }
    }
    // Row 1's card is drawn here if the walk ended still on row 1, and row 0's card comes last,
    // after the selected tab.
    if (c == 1)
        DrawCard(canvas, layout, 1);
    // The selected tab is drawn after every other tab, when it is fully shown and not scrolled
    // off.
    if (m_tabIndex >= 0 && m_tabIndex >= layout.FirstShown() && layout.WhollyShown(m_tabIndex))
        DrawTab(canvas, layout, m_tabIndex);
    DrawCard(canvas, layout, 0);
}

void TKvCustomTabControl::DrawTab(TCanvas& canvas, const TKvTabLayout& layout, int index)
{
    // Fill and content are clipped to the tab's region inside a TSavedDC scope that restores the
    // clip, and the outline is then drawn unclipped along the same shape points.
    const TRect rect = layout.TabRect(index, m_tabIndex);
    if (const HRGN region = TabRegion(layout, index)) {
        const HDC dc = canvas.Handle();
        const TSavedDC saved(dc);
        (void)SelectClipRgn(dc, region);
        FillTab(canvas, index, rect);
        DrawContent(canvas, layout, index);
    }
    const std::vector<TPoint> points = TabShape(layout, index);
    canvas.Pen()->SetColor(PaintedFrameColor());
    canvas.MoveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.LineTo(points[i].x, points[i].y);
}

void TKvCustomTabControl::FillTab(TCanvas& canvas, int index, const TRect& rect)
{
    // A PaintTabBackground hook can fill the tab itself. Otherwise the colours come from the tab
    // colours in the current look or, with coloured tabs, from the tab's own colour plus a
    // darkened shade, with clBtnFace as the shade for pure white.
    bool handled = false;
    PaintTabBackground(canvas, index, rect, handled);
    if (handled)
        return;
    const TKvTabData& tab = *m_tabList.Item(index);
    TColor selectedFill = LookColor(Color());
    TColor unselected = LookColor(m_tabColors->Unselected());
    TColor shade = LookColor(m_tabColors->Shadow());
    if (m_useColoredTabs) {
        selectedFill = tab.Color;
        unselected = tab.Color;
        shade = ColorToRGB(tab.Color) == RGB(255, 255, 255) ? clBtnFace : DarkenLuminance(tab.Color, 30);
    }
    // The fill reaches one pixel past rect on the right and bottom, which FillRect would otherwise
    // leave out.
    const TRect fill{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    // Unselected tabs get a gradient between the unselected colour and the shade when gradients
    // are on and the screen shows full colour; bottom and right strips swap the order of the two
    // colours.
    if (index != m_tabIndex && m_useGradients && FullColourScreen) {
        const bool vertical = m_tabOrientation == toLeft || m_tabOrientation == toRight;
        const bool fromShade = m_tabOrientation == toBottom || m_tabOrientation == toRight;
        DrawGradientRect(canvas, fill, vertical ? gdVerticalEnd : gdHorizontalEnd, fromShade ? shade : unselected,
                         fromShade ? unselected : shade, 1);
        return;
    }
    canvas.Brush()->SetColor(index == m_tabIndex ? selectedFill : unselected);
    canvas.FillRect(fill);
}

// ---- Content -------------------------------------------------------------------------------------

TRect TKvCustomTabControl::ContentRect(const TKvTabLayout& layout, int index) const
{
    // Starts from the tab's rectangle and shrinks it to the part clear of the outline for each
    // style and strip side; ov is the overlap the layout gives for the tab's thickness across the
    // strip.
    TRect r = layout.TabRect(index, m_tabIndex);
    const bool horizontal = HorizontalStrip();
    const int ov = layout.Overlap(horizontal ? r.bottom - r.top : r.right - r.left);
    const int k = m_cutCornerSize;
    const bool vertical = VerticalText();
    const auto shrink = [&r](int dx, int dy) { (void)InflateRect(&r, -dx, -dy); };
    const auto move = [&r](int dx, int dy) { (void)OffsetRect(&r, dx, dy); };
    const bool slanted = m_tabStyle == tsSingleSlant || m_tabStyle == tsBackSlant || m_tabStyle == tsDoubleSlant;
    if (m_tabStyle == tsRoundCorners) {
        // Round corners take 4 pixels at each end along the text and 2 across it.
        vertical ? shrink(2, 4) : shrink(4, 2);
    } else if (horizontal && slanted) {
        if (m_tabStyle == tsDoubleSlant) {
            shrink(-1, 1);
            shrink(ov, 0);
            move(1, 0);
        } else {
            shrink(1, 1);
            const bool single = m_tabStyle == tsSingleSlant;
            (single ? r.right : r.left) += (single ? -1 : 1) * (2 * ov + 2);
            move(single ? 3 : -3, 0);
        }
        (m_tabOrientation == toTop ? r.top : r.bottom) += m_tabOrientation == toTop ? 2 : -2;
        if (m_tabOrientation == toBottom)
            move(0, m_tabStyle == tsBackSlant ? -1 : 1);
    } else if (horizontal) { // cut corner
        // Cut corners on a horizontal strip make room for the corner of size k, along the text or
        // across it depending on the text direction.
        vertical ? shrink(4, 1) : shrink(k + 3, 1);
        const int cut = vertical ? k + 3 : 3;
        (m_tabOrientation == toTop ? r.top : r.bottom) += m_tabOrientation == toTop ? cut : -cut;
        if (m_tabOrientation == toBottom)
            move(0, 1);
    } else if (slanted) {
        const bool left = m_tabOrientation == toLeft;
        if (m_tabStyle == tsDoubleSlant) {
            shrink(1, -1);
            shrink(0, ov);
            r.bottom += 2;
            move(0, 1);
        } else {
            shrink(1, 1);
            // The slanted end: the top on the left side for single slants, the bottom for back slants.
            const bool topEnd = left == (m_tabStyle == tsSingleSlant);
            (topEnd ? r.top : r.bottom) += (topEnd ? 1 : -1) * (2 * ov + 2);
            move(0, topEnd ? -2 : 2);
            move(0, m_tabStyle == tsSingleSlant ? 1 : -1);
        }
        (left ? r.left : r.right) += left ? 2 : -2;
        if (!left)
            move(1, 0);
    } else { // cut corner on a vertical strip
        vertical ? shrink(1, k + 3) : shrink(1, 4);
        const int cut = vertical ? 5 : k + 5;
        const bool left = m_tabOrientation == toLeft;
        (left ? r.left : r.right) += left ? cut : -cut;
        if (!left)
            move(1, 0);
    }
    // One last pixel comes off every side.
    shrink(1, 1);
    return r;
}

void TKvCustomTabControl::DrawContent(TCanvas& canvas, const TKvTabLayout& layout, int index)
{
    // The content box is split between image and text by m_imagePosition, and the margin applies
    // only when there is an image. ipBack and ipStretch leave both boxes as the whole content, so
    // the caption is drawn over the image.
    const TRect content = ContentRect(layout, index);
    const SIZE image = ImageSize(index);
    const int margin = image.cx > 0 ? m_imageMargin : 0;
    TRect textRect = content;
    TRect imageRect = content;
    switch (m_imagePosition) {
    case ipLeft:
        textRect.left = content.left + image.cx + margin;
        imageRect.right = content.left + image.cx;
        break;
    case ipTop:
        textRect.top = content.top + image.cy + margin;
        imageRect.bottom = content.top + image.cy;
        break;
    case ipRight:
        textRect.right = content.right - image.cx - margin;
        imageRect.left = content.right - image.cx;
        break;
    case ipBottom:
        textRect.bottom = content.bottom - image.cy - margin;
        imageRect.top = content.bottom - image.cy;
        break;
    case ipBack:
    case ipStretch:
        break;
    }
    const TColor color = CaptionColor(index);
    const TKvTabData& tab = *m_tabList.Item(index);
    // The hot bar is drawn for an enabled hot tab and, in the tab hot-track style, for the enabled
    // selected tab as well.
    const bool hot = tab.Enabled && m_hotTrack && index == m_hotTab;
    if (m_hotTrack && m_hotTrackStyle == htsTab && tab.Enabled && (hot || index == m_tabIndex))
        DrawHotBar(canvas, index, layout.TabRect(index, m_tabIndex));
    if (image.cx > 0)
        DrawImage(canvas, index, imageRect);
    if (!tab.Caption.empty())
        DrawCaption(canvas, index, textRect, color);
    // Only the selected tab gets a focus rectangle, while the control has focus and
    // m_showFocusRect is set.
    if (index == m_tabIndex && m_showFocusRect && Focused())
        canvas.DrawFocusRect(FocusRect(layout, index, textRect));
}

TRect TKvCustomTabControl::FocusRect(const TKvTabLayout& layout, int index, const TRect& textRect)
{
    // The text box grows one pixel along the strip, plus one at the bottom on horizontal strips.
    TRect focus = textRect;
    const bool horizontal = HorizontalStrip();
    if (horizontal)
        (void)InflateRect(&focus, 1, 0);
    else
        (void)InflateRect(&focus, 0, 1);
    if (horizontal)
        ++focus.bottom;
    const bool slanted = m_tabStyle == tsSingleSlant || m_tabStyle == tsBackSlant || m_tabStyle == tsDoubleSlant;
    // Away from the strip's outer edge, where the highlight bar runs, for rounded and slanted tabs.
    if (m_tabStyle == tsRoundCorners || slanted) {
        // Indexed by orientation in the order toTop, toLeft, toBottom, toRight.
        static constexpr int In[] = {1, 2, 1, 2};
        switch (m_tabOrientation) {
        case toTop:
            focus.top += In[toTop];
            break;
        case toLeft:
            focus.left += In[toLeft];
            break;
        case toBottom:
            focus.bottom -= In[toBottom];
            break;
        case toRight:
            focus.right -= In[toRight];
            break;
        }
    }
    // Slanted tabs are narrowed further until the rectangle fits inside the tab's region.
    if (slanted)
        InsetInsideShape(TabRegion(layout, index), horizontal, focus);
    return focus;
}

void TKvCustomTabControl::InsetInsideShape(HRGN shape, bool horizontal, TRect& focus)
{
    // With no region the rectangle stays as it is.
    if (shape == nullptr)
        return;
    // A corner stands clear of the outline, its diagonal neighbours too, when the point three steps
    // on along the strip still lies inside the shape: the slants run at 45 degrees.
    const auto clear = [shape, horizontal](int x, int y, int step) {
        return PtInRegion(shape, horizontal ? x + 3 * step : x, horizontal ? y : y + 3 * step) != FALSE;
    };
    // The slants cut across the strip: each end moves in until both its corners stand clear.
    auto& low = horizontal ? focus.left : focus.top;
    auto& high = horizontal ? focus.right : focus.bottom;
    const auto endClear = [&](int end, int step) {
        return horizontal ? clear(end, focus.top, step) && clear(end, focus.bottom - 1, step)
                          : clear(focus.left, end, step) && clear(focus.right - 1, end, step);
    };
    // Each pass moves an end that is not clear one pixel inward, and the loop stops once both ends
    // are clear or the rectangle is 2 pixels or less either way. Example: a left end at 10 that
    // fails twice ends at 12.
    while (focus.right - focus.left > 2 && focus.bottom - focus.top > 2) {
        const bool lowClear = endClear(low, -1);
        const bool highClear = endClear(high - 1, 1);
        if (lowClear && highClear)
            return;
        low += lowClear ? 0 : 1;
        high -= highClear ? 0 : 1;
    }
}

TColor TKvCustomTabControl::CaptionColor(int index)
{
    const TKvTabData& tab = *m_tabList.Item(index);
    // Style and colour are picked by priority: disabled, then hot, then selected, then unselected;
    // GetTextColor can replace the colour by setting handled.
    TKvTextStyle style = tsUnselected;
    TColor color = m_textColors->Unselected();
    if (!tab.Enabled) {
        style = tsDisabled;
        color = m_textColors->Disabled();
    } else if (m_hotTrack && index == m_hotTab) {
        style = tsHotTrack;
        // In the text hot-track style the hot tab's text takes the hot-track colour, otherwise the
        // selected-text colour.
        color = m_hotTrackStyle == htsText ? m_hotTrackColor : m_textColors->Selected();
    } else if (index == m_tabIndex) {
        style = tsSelected;
        color = m_textColors->Selected();
    }
    TColor asked = color;
    bool handled = false;
    GetTextColor(index, style, asked, handled);
    return handled ? asked : color;
}

// A band along the tab's outer edge: the hot tab's in the hot-track colour, the selected tab's in
// the highlight-bar colour.
void TKvCustomTabControl::DrawHotBar(TCanvas& canvas, int index, const TRect& rect)
{
    // The band is 6 pixels deep on top and left strips and 4 on bottom and right ones, measured
    // from the outer edge of the rect grown by one pixel.
    TRect bar = rect;
    (void)InflateRect(&bar, 1, 1);
    switch (m_tabOrientation) {
    case toTop:
        bar.bottom = bar.top + 6;
        break;
    case toLeft:
        bar.right = bar.left + 6;
        break;
    case toBottom:
        bar.top = bar.bottom - 4;
        break;
    case toRight:
        bar.left = bar.right - 4;
        break;
    }
    TColor color = LookColor(m_tabColors->HighlightBar());
    // The hot tab uses the hot-track colour as it is or an opposite-hue colour made from it,
    // depending on m_hotTrackColorType.
    if (index == m_hotTab)
        color = m_hotTrackColorType == htctActual ? m_hotTrackColor : OppositeHueColor(m_hotTrackColor, 140);
    // The caller's brush colour is restored afterwards.
    const TColor saved = canvas.Brush()->Color();
    canvas.Brush()->SetColor(color);
    canvas.FillRect(bar);
    canvas.Brush()->SetColor(saved);
}

void TKvCustomTabControl::DrawImage(TCanvas& canvas, int index, const TRect& rect)
{
    const TKvTabData& tab = *m_tabList.Item(index);
    // A disabled tab uses its own disabled image when DisabledImageIndex is not -1; otherwise its
    // normal image is drawn with the enabled argument false.
    const bool ownDisabledImage = tab.DisabledImageIndex != -1;
    const int image = !tab.Enabled && ownDisabledImage ? tab.DisabledImageIndex : tab.ImageIndex;
    const bool greyed = !tab.Enabled && !ownDisabledImage;
    // Stretching draws the image at list size into a bitmap and scales that into the inclusive
    // rect.
    if (m_imagePosition == ipStretch) {
        TBitmap picture;
        picture.SetSize(m_images->Width(), m_images->Height());
        m_images->Draw(picture.Canvas(), 0, 0, image, !greyed);
        canvas.StretchDraw(TRect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, &picture);
        return;
    }
    // Otherwise the image keeps its size and is placed by the two alignments through Aligned.
    const int x = Aligned(rect.left, rect.right, m_images->Width(), m_imageAlignment);
    const int y = Aligned(rect.top, rect.bottom, m_images->Height(), m_imageAlignmentVertical);
    m_images->Draw(&canvas, x, y, image, !greyed);
}

void TKvCustomTabControl::SelectTabFont(TCanvas& canvas, bool bold) const
{
    // Each call starts from the control's font, adds bold when asked, and turns the font for
    // vertical text, the other way on the right strip.
    canvas.Font()->Assign(Font());
    if (bold) {
        TFontStyles style = canvas.Font()->Style();
        style.Include(fsBold);
        canvas.Font()->SetStyle(style);
    }
    if (VerticalText())
        canvas.Font()->SetOrientation(m_tabOrientation == toRight ? 2700 : 900);
}

void TKvCustomTabControl::DrawCaption(TCanvas& canvas, int index, const TRect& rect, TColor color)
{
    const TKvTabData& tab = *m_tabList.Item(index);
    SelectTabFont(canvas, index == m_tabIndex && m_boldCurrentTab);
    canvas.Font()->SetColor(color);
    (void)SetBkMode(canvas.Handle(), TRANSPARENT);
    // Extents are measured with a separate, unturned font, so the sizes come back along the line
    // whatever the drawing font's orientation.
    TBitmap measuring;
    measuring.SetSize(1, 1);
    measuring.Canvas()->Font()->Assign(canvas.Font());
    measuring.Canvas()->Font()->SetOrientation(0);
    const auto extent = [&](std::string_view line) {
        // Mnemonic markers are removed before measuring.
        return measuring.Canvas()->TextExtent(controls::detail::WithoutMnemonic(line));
    };
    // block is the size of all the lines together, as given by MeasureCaption.
    const SIZE block = controls::detail::MeasureCaption(tab.Caption, VerticalText(),
                                                        [&](const std::string& line) { return extent(line); });
    const std::vector<std::string_view> lines = CaptionLines(tab.Caption);
    if (!VerticalText()) {
        int y = Aligned(rect.top, rect.bottom, static_cast<int>(block.cy), m_textAlignmentVertical);
        for (const std::string_view line : lines) {
            const SIZE size = extent(line);
            const int x = Aligned(rect.left, rect.right, static_cast<int>(size.cx), m_textAlignment);
            DrawCaptionLine(canvas, line, TPoint{x, y}, TPenStep{1, 0});
            y += static_cast<int>(size.cy);
        }
        return;
    }
    // Turned text: the lines lie side by side, read bottom to top, or top to bottom on the right.
    const bool right = m_tabOrientation == toRight;
    int alignment = m_textAlignment;
    // Text on the right strip runs top to bottom, so the left and right alignments swap: 0 becomes
    // 2, and 2 becomes 0.
    if (right)
        alignment = 2 - alignment;
    const int blockLeft = Aligned(rect.left, rect.right, static_cast<int>(block.cx), alignment);
    // Right-strip lines start at the block's right side and move left by each line's height; the
    // other lines start at its left and move right.
    int x = right ? blockLeft + static_cast<int>(block.cx) : blockLeft;
    for (const std::string_view line : lines) {
        const SIZE size = extent(line);
        const int length = static_cast<int>(size.cx);
        const int start = Aligned(rect.top, rect.bottom, length, m_textAlignmentVertical);
        if (right) {
            DrawCaptionLine(canvas, line, TPoint{x, start}, TPenStep{0, 1});
            x -= static_cast<int>(size.cy);
        } else {
            // Upward text starts at the bottom of its run, start + length, and the pen moves up.
            DrawCaptionLine(canvas, line, TPoint{x, start + length}, TPenStep{0, -1});
            x += static_cast<int>(size.cy);
        }
    }
}

// ---- Cards ---------------------------------------------------------------------------------------

void TKvCustomTabControl::DrawCard(TCanvas& canvas, const TKvTabLayout& layout, int row)
{
    const TRect card = layout.CardRect(row);
    // A card is skipped only when it is empty both ways.
    if (card.right <= card.left && card.bottom <= card.top)
        return;
    TRect fill = card;
    // With a visible card, the fill also covers the right and bottom edges.
    if (m_cardVisible) {
        ++fill.right;
        ++fill.bottom;
    }
    bool handled = false;
    PaintCardBackground(canvas, row, fill, handled);
    if (!handled) {
        // Without a hook, the card takes the selected tab's own colour when tabs are coloured, and
        // otherwise the control's colour in the current look.
        const bool colored = m_useColoredTabs && m_tabIndex >= 0;
        canvas.Brush()->SetColor(colored ? m_tabList.Item(m_tabIndex)->Color : LookColor(Color()));
        canvas.FillRect(fill);
    }
    if (m_showCardFrame)
        DrawCardFrame(canvas, layout, row, card);
}

void TKvCustomTabControl::DrawCardFrame(TCanvas& canvas, const TKvTabLayout& layout, int row, const TRect& card)
{
    // The shadow is only drawn for a top strip in standard sequence with m_showShadow on, and the
    // frame then leaves 2 pixels at the right and bottom for it.
    const bool shadow = m_tabOrientation == toTop && m_tabSequence == tsStandard && m_showShadow;
    TRect frame = card;
    if (shadow) {
        frame.right -= 2;
        frame.bottom -= 2;
    }
    // The corners in order, starting with the two of the side along the strip.
    TPoint corners[4]{};
    switch (m_tabOrientation) {
    case toTop:
        corners[0] = {frame.left, frame.top};
        corners[1] = {frame.right, frame.top};
        corners[2] = {frame.right, frame.bottom};
        corners[3] = {frame.left, frame.bottom};
        break;
    case toBottom:
        corners[0] = {frame.right, frame.bottom};
        corners[1] = {frame.left, frame.bottom};
        corners[2] = {frame.left, frame.top};
        corners[3] = {frame.right, frame.top};
        break;
    case toLeft:
        corners[0] = {frame.left, frame.bottom};
        corners[1] = {frame.left, frame.top};
        corners[2] = {frame.right, frame.top};
        corners[3] = {frame.right, frame.bottom};
        break;
    case toRight:
        corners[0] = {frame.right, frame.top};
        corners[1] = {frame.right, frame.bottom};
        corners[2] = {frame.left, frame.bottom};
        corners[3] = {frame.left, frame.top};
        break;
    }
    const TColor frameColor = PaintedFrameColor();
    canvas.Pen()->SetColor(frameColor);
    const bool gap = row == 0 && m_tabIndex >= 0 && layout.WhollyShown(m_tabIndex) && m_tabIndex >= layout.FirstShown();
    if (gap) {
        // The selected tab opens into the card: the strip side stops at its two base corners.
        const std::vector<TPoint> shape = TabShape(layout, m_tabIndex);
        TPoint start = shape.front();
        TPoint end = shape.back();
        const auto distance = [&](const TPoint& p) {
            return std::abs(p.x - corners[0].x) + std::abs(p.y - corners[0].y);
        };
        // start becomes the base corner nearer corners[0], so the side runs from corners[0] to
        // start and from end to corners[1].
        if (distance(end) < distance(start))
            std::swap(start, end);
        // One pixel into the tab's base, so the frame meets its outline.
        const int dx = (corners[1].x > corners[0].x) - (corners[1].x < corners[0].x);
        const int dy = (corners[1].y > corners[0].y) - (corners[1].y < corners[0].y);
        canvas.MoveTo(corners[0].x, corners[0].y);
        canvas.LineTo(start.x + dx, start.y + dy);
        canvas.MoveTo(end.x, end.y);
        canvas.LineTo(corners[1].x, corners[1].y);
    } else {
        canvas.MoveTo(corners[0].x, corners[0].y);
        canvas.LineTo(corners[1].x, corners[1].y);
    }
    if (m_showFullFrame) {
        canvas.MoveTo(corners[1].x, corners[1].y);
        canvas.LineTo(corners[2].x, corners[2].y);
        canvas.LineTo(corners[3].x, corners[3].y);
        canvas.LineTo(corners[0].x, corners[0].y);
        // LineTo leaves out its end point, so the closing corner pixel is set by hand.
        canvas.SetPixels(corners[0].x, corners[0].y, frameColor);
    }
    if (shadow && row == 0)
        DrawShadow(canvas, card);
}

void TKvCustomTabControl::DrawShadow(TCanvas& canvas, const TRect& card)
{
    // The shadow darkens whatever lies behind the control, not the control's own background.
    TBitmap behind;
    SizeToControl(behind, *this);
    PaintParentBackground(*this, behind.Canvas()->Handle(), false);
    // Each shadow pixel mixes black into the parent's pixel at the same place, by the given
    // weight.
    const auto shade = [&](int x, int y, std::uint8_t weight) {
        canvas.SetPixels(x, y, MixColors(clBlack, behind.Canvas()->Pixels(x, y), weight));
    };
    const int l = card.left;
    const int t = card.top;
    const int r = card.right;
    const int b = card.bottom;
    // An inner column and row at weight 30 and an outer column and row at weight 15 run along the
    // card's right and bottom edges.
    for (int y = t + 1; y <= b - 1; ++y)
        shade(r - 1, y, 30);
    for (int x = l; x < r - 1; ++x)
        shade(x, b - 1, 30);
    for (int y = t; y <= b; ++y)
        shade(r, y, 15);
    shade(r - 1, t, 15);
    for (int x = l; x < r; ++x)
        shade(x, b, 15);
}
