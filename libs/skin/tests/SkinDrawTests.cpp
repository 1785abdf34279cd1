/*
 * Tests the skin drawing routines on small generated bitmaps whose pixels show where they came
 * from, then reads single pixels back to prove which source part, frame or colour landed at each
 * target position. SkinDrawTest gives each test a fresh 40 x 40 target filled with Background, so
 * any pixel a routine must not touch still reads Background. The region tests build GDI regions
 * from key-coloured pixels, probe them with PtInRegion and delete them afterwards. The
 * PaintControlBackground tests place a child inside a coloured parent and draw into a target
 * larger than the child, so stray drawing outside the child shows up.
 */
#include "libs/skin/drawing/SkinDraw.h"

#include "SkinTestImages.h"
#include "platform/classlib/forms/Controls.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every fresh target is filled with this colour, so a probe that reads it back proves a routine
// left that pixel alone.
constexpr TColor Background = 0x00FF00;
constexpr TColor ColourA = 0x102030;
constexpr TColor ColourB = 0x405060;

// Frame f (0-based) of a 6 x 6 nine-part source with margins 2: each of the nine parts has its
// own colour, so every pixel tells which part (column, row) of which frame it came from.
TColor Part(int frame, int column, int row)
{
    // Frame sets red, column sets green and row sets blue. For example, frame 1, column 2, row 0
    // gives RGB(150, 200, 40), so no two parts used here share a colour.
    return RGB(static_cast<BYTE>(50 + 100 * frame), static_cast<BYTE>(40 + 80 * column),
               static_cast<BYTE>(40 + 80 * row));
}

// Maps a coordinate 0..5 of a 6-pixel frame with margins 2 to its part: 0-1 give 0, 2-3 give 1 and
// 4-5 give 2.
int PartOf(int position) { return position < 2 ? 0 : position < 4 ? 1 : 2; }

std::unique_ptr<TBitmap> NinePartStrip(int frames)
{
    // Frames sit side by side, each 6 pixels wide, so x / 6 picks the frame and x % 6 the column
    // inside it.
    return MakeBitmap(6 * frames, 6, [](int x, int y) { return Part(x / 6, PartOf(x % 6), PartOf(y)); });
}

constexpr TSkinMargins Margins2{2, 2, 2, 2};

class SkinDrawTest : public testing::Test {
protected:
    // Runs before every test, so no test sees another's drawing.
    void SetUp() override { m_target = SolidBitmap(40, 40, Background); }

    // The HDC of the same bitmap that At reads, for routines that take a device context.
    [[nodiscard]] HDC Dc() { return m_target->Canvas()->Handle(); }
    [[nodiscard]] TColor At(int x, int y) { return PixelAt(*m_target, x, y); }

    std::unique_ptr<TBitmap> m_target;
};

TEST_F(SkinDrawTest, NinePartBitmapKeepsCornersAndStretchesEdgesAndCentre)
{
    const auto source = NinePartStrip(2);
    for (int frame = 1; frame <= 2; ++frame) {
        // Frame indexes here are 1-based: frame 1 reads the first 6 columns of the strip, hence f
        // = frame - 1 below.
        auto image = BuildElementBitmap(RECT{0, 0, 20, 10}, *source, Margins2, false, false, 2, frame);
        ASSERT_EQ(image->Width(), 20);
        ASSERT_EQ(image->Height(), 10);
        const int f = frame - 1;
        // Each probe pairs a target pixel with the part expected there. With 2-pixel margins on 20
        // x 10, (1,1) is the last corner pixel, (2,2) and (17,7) are the first and last centre
        // pixels, and (18,2) is the first right-edge pixel.
        struct Probe {
            int x, y, column, row;
        };
        // clang-format off
        const Probe probes[] = {{0, 0, 0, 0},  {1, 1, 0, 0},  {19, 0, 2, 0},  {0, 9, 0, 2},  {19, 9, 2, 2},
                                {10, 0, 1, 0}, {10, 9, 1, 2}, {0, 5, 0, 1},   {19, 5, 2, 1}, {10, 5, 1, 1},
                                {2, 2, 1, 1},  {17, 7, 1, 1}, {18, 2, 2, 1}};
        // clang-format on
        for (const Probe& p : probes)
            EXPECT_EQ(PixelAt(*image, p.x, p.y), Part(f, p.column, p.row)) << frame << " " << p.x << "," << p.y;
    }
}

TEST_F(SkinDrawTest, MarginsThatDoNotFitAreDroppedInThatDirectionOnly)
{
    const auto source = NinePartStrip(1);
    auto narrow = BuildElementBitmap(RECT{0, 0, 3, 10}, *source, Margins2, false, false, 1, 1);
    // Three columns from six: the frame is stretched whole across, the rows keep their margins.
    EXPECT_EQ(PixelAt(*narrow, 0, 0), Part(0, 0, 0));
    // Six source columns squeezed into three give two per target column, so x = 1 takes source
    // columns 2-3, the middle part.
    EXPECT_EQ(PixelAt(*narrow, 1, 0), Part(0, 1, 0));
    // Height 10 holds both 2-pixel row margins, so the last row y = 9 still shows the bottom part.
    EXPECT_EQ(PixelAt(*narrow, 2, 9), Part(0, 2, 2));
    EXPECT_EQ(PixelAt(*narrow, 1, 5), Part(0, 1, 1));
}

TEST_F(SkinDrawTest, VerticalFramesAreCutFromTopToBottom)
{
    // Three vertical frames of four rows each: rows 0-3 ColourA, rows 4-7 ColourB and rows 8-11
    // Background.
    const auto source = MakeBitmap(4, 12, [](int, int y) { return y < 4 ? ColourA : y < 8 ? ColourB : Background; });
    // With frames stacked vertically, index 2 picks rows 4-7, so the whole 8 x 8 image is expected
    // in ColourB.
    auto image = BuildElementBitmap(RECT{0, 0, 8, 8}, *source, TSkinMargins{}, true, false, 3, 2);
    EXPECT_EQ(PixelAt(*image, 0, 0), ColourB);
    EXPECT_EQ(PixelAt(*image, 7, 7), ColourB);
}

TEST_F(SkinDrawTest, TiledCentreRepeatsAtThePartSize)
{
    // Centre columns alternate A and B; a stretched centre would show runs of A then B.
    const auto source = MakeBitmap(6, 6, [](int x, int) { return x == 2 ? ColourA : x == 3 ? ColourB : Background; });
    // Width 10 minus margins 2 + 2 leaves a 6-pixel centre at x 2 to 7, which the 2-pixel source
    // centre fills three times: A B A B A B.
    auto tiled = BuildElementBitmap(RECT{0, 0, 10, 6}, *source, Margins2, false, true, 1, 1);
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(PixelAt(*tiled, x, 3), x % 2 == 0 ? ColourA : ColourB) << x;
    // Stretched, each of the two centre columns widens to three pixels: x 2-4 ColourA and x 5-7
    // ColourB.
    auto stretched = BuildElementBitmap(RECT{0, 0, 10, 6}, *source, Margins2, false, false, 1, 1);
    EXPECT_EQ(PixelAt(*stretched, 3, 3), ColourA);
    EXPECT_EQ(PixelAt(*stretched, 6, 3), ColourB);
}

TEST_F(SkinDrawTest, TileBitmapStaysInsideItsTarget)
{
    const auto source = MakeBitmap(2, 1, [](int x, int) { return x == 0 ? ColourA : ColourB; });
    // The target is 7 x 2 at (1,1). Tiling starts at the rectangle's left edge, so x = 1 gets
    // source column 0, and the pattern repeats every 2 pixels.
    TileBitmap(*m_target->Canvas(), RECT{1, 1, 8, 3}, *source, RECT{0, 0, 2, 1});
    for (int x = 1; x < 8; ++x) {
        EXPECT_EQ(At(x, 1), (x - 1) % 2 == 0 ? ColourA : ColourB) << x;
        EXPECT_EQ(At(x, 2), (x - 1) % 2 == 0 ? ColourA : ColourB) << x;
    }
    // These three probes sit just right of, below and left of the rectangle.
    EXPECT_EQ(At(8, 1), Background);
    EXPECT_EQ(At(1, 3), Background);
    EXPECT_EQ(At(0, 1), Background);
}

TEST_F(SkinDrawTest, TransparentDrawingLeavesTheKeyColourOut)
{
    const auto source =
        MakeBitmap(6, 6, [](int x, int y) { return (x >= 2 && x < 4 && y >= 2 && y < 4) ? SkinKeyColour : ColourA; });
    // The target is 12 x 12 at (4,4), and the third flag is true. With margins 2 the key-coloured
    // centre spans 6 to 13, so (10,10) must stay Background.
    DrawElement(Dc(), RECT{4, 4, 16, 16}, *source, false, false, true, 1, 1, Margins2);
    EXPECT_EQ(At(4, 4), ColourA);
    EXPECT_EQ(At(15, 15), ColourA);
    EXPECT_EQ(At(10, 10), Background);
    EXPECT_EQ(At(3, 3), Background);

    // Here the third flag is false, so the key colour itself is expected to be copied.
    DrawElement(Dc(), RECT{20, 20, 32, 32}, *source, false, false, false, 1, 1, Margins2);
    EXPECT_EQ(At(26, 26), SkinKeyColour);
}

TEST_F(SkinDrawTest, ThreePartKeepsTheEndsOrStretchesANarrowTarget)
{
    const auto source = NinePartStrip(1);
    // Target height 4 is below the source's 6. The ends keep their width: x 0-1 left, 2-9 middle,
    // 10-11 right. The rows are squeezed instead, so y = 3 lands in the bottom part.
    DrawElementThreePart(Dc(), RECT{0, 0, 12, 4}, *source, false, 1, 1, Margins2);
    EXPECT_EQ(At(1, 0), Part(0, 0, 0));
    EXPECT_EQ(At(6, 0), Part(0, 1, 0));
    EXPECT_EQ(At(10, 0), Part(0, 2, 0));
    EXPECT_EQ(At(11, 3), Part(0, 2, 2));

    // Width 3 cannot hold both 2-pixel ends, so the frame is stretched whole. x = 21 is the middle
    // of three columns, and y = 3 of six rows falls in the centre part.
    DrawElementThreePart(Dc(), RECT{20, 0, 23, 6}, *source, false, 1, 1, Margins2);
    EXPECT_EQ(At(21, 3), Part(0, 1, 1));
}

TEST_F(SkinDrawTest, HorzRepeatsTheMiddleAndEndsWithTheRightPart)
{
    const auto source = MakeBitmap(6, 2, [](int x, int) {
        return x < 2 ? Background : x == 2 ? ColourA : x == 3 ? ColourB : SkinKeyColour;
    });
    // Source columns 2-3 repeat over x 2-8. Those 7 pixels hold three whole repeats plus one
    // ColourA column. Then x 9-10 take the right part, whose key-coloured pixels are copied
    // unchanged.
    DrawElementHorz(*m_target->Canvas(), RECT{0, 0, 11, 4}, *source, false, false, 1, 1, Margins2);
    for (int x = 2; x < 9; ++x)
        EXPECT_EQ(At(x, 3), x % 2 == 0 ? ColourA : ColourB) << x;
    EXPECT_EQ(At(9, 0), SkinKeyColour);
    EXPECT_EQ(At(10, 3), SkinKeyColour);
}

TEST_F(SkinDrawTest, FrameIsStretchedOrCentredAtItsOwnSize)
{
    // Two 4 x 4 frames side by side, as the SkinFrameRect cases below confirm: frame 2 spans x
    // 4-8.
    const auto source = StripBitmap(4, 4, {ColourA, ColourB});
    // Frame 2 of 2, ColourB, is stretched to exactly the 10 x 10 rectangle; (10,10) lies just
    // outside it.
    DrawElementFrame(Dc(), RECT{0, 0, 10, 10}, *source, false, 2, 2);
    EXPECT_EQ(At(0, 0), ColourB);
    EXPECT_EQ(At(9, 9), ColourB);
    EXPECT_EQ(At(10, 10), Background);

    // The frame keeps its 4 x 4 size in a 10 x 11 rectangle at (20,20). Left = 20 + (10 - 4) / 2 =
    // 23 and top = 20 + (11 - 4) / 2 = 23 in integer division, so it covers 23-26 both ways.
    DrawElementFrameCentred(Dc(), RECT{20, 20, 30, 31}, *source, false, 2, 1);
    EXPECT_EQ(At(23, 23), ColourA);
    EXPECT_EQ(At(26, 26), ColourA);
    EXPECT_EQ(At(22, 23), Background);
    EXPECT_EQ(At(27, 23), Background);
}

TEST_F(SkinDrawTest, ANegativeRectangleDrawsNothing)
{
    const auto source = SolidBitmap(4, 4, ColourA);
    // Each rectangle here has right < left or bottom < top.
    DrawElement(Dc(), RECT{10, 10, 5, 20}, *source, false, false, false, 1, 1, Margins2);
    DrawElementFrame(Dc(), RECT{10, 10, 20, 5}, *source, false, 1, 1);
    DrawTransparent(Dc(), RECT{10, 10, 5, 5}, *source, SkinKeyColour);
    // Sampling every third pixel covers the target sparsely, and ASSERT stops at the first stray
    // pixel.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ(At(x, y), Background) << x << "," << y;
}

TEST_F(SkinDrawTest, FrameCountsBelowOneAndIndexesPastTheEndStayInsideTheBitmap)
{
    const auto source = StripBitmap(4, 4, {ColourA, ColourB});
    struct Case {
        int count, index;
        RECT expected;
    };
    // A count of 0 or below is expected to mean one frame covering the whole 8-pixel strip. An
    // index past the count clamps to the last frame, and index 0 clamps to the first.
    const Case cases[] = {
        {0, 1, {0, 0, 8, 4}}, {-3, 1, {0, 0, 8, 4}}, {2, 9, {4, 0, 8, 4}}, {2, 0, {0, 0, 4, 4}}, {1, 1, {0, 0, 8, 4}},
    };
    for (const Case& c : cases) {
        const RECT frame = SkinFrameRect(*source, false, c.count, c.index);
        EXPECT_EQ(frame.left, c.expected.left) << c.count << "/" << c.index;
        EXPECT_EQ(frame.right, c.expected.right) << c.count << "/" << c.index;
        // Only checks that drawing with each odd count and index runs; its pixels are not probed.
        DrawElement(Dc(), RECT{0, 0, 10, 10}, *source, false, true, true, c.count, c.index, Margins2);
    }
    // A default-constructed bitmap has no pixels, and each draw routine must cope with it.
    TBitmap empty;
    DrawElement(Dc(), RECT{0, 0, 10, 10}, empty, true, true, false, 0, 1, Margins2);
    DrawElementHorz(*m_target->Canvas(), RECT{0, 0, 10, 10}, empty, false, true, 0, 1, Margins2);
    DrawElementFrameCentred(Dc(), RECT{0, 0, 10, 10}, empty, true, -1, 1);
}

// PtInRegion returns non-zero for a point inside; comparing with FALSE turns that into bool.
bool InRegion(HRGN region, int x, int y) { return PtInRegion(region, x, y) != FALSE; }

TEST(SkinRegionTest, KeyRangeWithToleranceIsCutOut)
{
    const TColor row[] = {RGB(255, 0, 255), RGB(255, 1, 255), RGB(254, 0, 255), RGB(255, 2, 255), RGB(255, 0, 254)};
    const auto bitmap = MakeBitmap(5, 1, [&](int x, int) { return row[x]; });
    // Only pixels 0 and 1 are expected to be cut out. Pixels 2-4 differ from the key in ways these
    // arguments do not cover, so they stay in the region.
    HRGN region = RegionFromBitmap(*bitmap, 0, 0, 1, 1, 1, SkinKeyColour);
    EXPECT_FALSE(InRegion(region, 0, 0));
    EXPECT_FALSE(InRegion(region, 1, 0));
    EXPECT_TRUE(InRegion(region, 2, 0));
    EXPECT_TRUE(InRegion(region, 3, 0));
    EXPECT_TRUE(InRegion(region, 4, 0));
    DeleteObject(region);
}

TEST(SkinRegionTest, RegionFollowsTheShapeAtTheOffset)
{
    // A plus sign: the corners are key colour.
    const auto bitmap = MakeBitmap(3, 3, [](int x, int y) { return (x != 1 && y != 1) ? SkinKeyColour : ColourA; });
    // The region is placed at offset (10,20), so bitmap pixel (x,y) is tested at (10 + x, 20 + y).
    HRGN region = RegionFromBitmap(*bitmap, 10, 20, 0, 0, 0, SkinKeyColour);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(InRegion(region, 10 + x, 20 + y), x == 1 || y == 1) << x << "," << y;
    // The bitmap's centre taken without the offset must lie outside the region.
    EXPECT_FALSE(InRegion(region, 1, 1));
    DeleteObject(region);
}

TEST(SkinRegionTest, WithoutKeyPixelsTheRegionIsTheWholeRectangle)
{
    const auto bitmap = SolidBitmap(7, 5, ColourA);
    HRGN region = RegionFromBitmap(*bitmap, 3, 4, 0, 0, 0, SkinKeyColour);
    // 7 x 5 at (3,4) gives right 3 + 7 = 10 and bottom 4 + 5 = 9.
    HRGN expected = CreateRectRgn(3, 4, 10, 9);
    EXPECT_TRUE(EqualRgn(region, expected));
    DeleteObject(expected);
    DeleteObject(region);
}

// Over 2000 runs: the region is joined from several batches.
TEST(SkinRegionTest, ACheckerboardGivesOneRectanglePerRun)
{
    // Even rows hold 30 non-key one-pixel runs and odd rows hold 31, so 35 * 30 + 35 * 31 = 2135
    // runs in all.
    constexpr int Width = 61;
    constexpr int Height = 70;
    const auto bitmap =
        MakeBitmap(Width, Height, [](int x, int y) { return (x + y) % 2 == 0 ? SkinKeyColour : ColourA; });
    HRGN region = RegionFromBitmap(*bitmap, 0, 0, 0, 0, 0, SkinKeyColour);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(InRegion(region, x, y), (x + y) % 2 != 0) << x << "," << y;
    DeleteObject(region);
}

// A windowless control filled with one colour.
class TFilledGraphic : public TGraphicControl {
public:
    // Bounds are set before the parent, so the control joins the parent already at its final
    // place.
    TFilledGraphic(TWinControl* parent, const TRect& bounds, TColor fill) : TGraphicControl(nullptr), m_fill(fill)
    {
        SetBoundsRect(bounds);
        SetParent(parent);
    }

protected:
    // Fills the whole client area with m_fill, then gives a test its hook.
    void Paint() override
    {
        Canvas()->Brush()->SetColor(m_fill);
        Canvas()->FillRect(ClientRect());
        if (OnPaint)
            OnPaint(*this);
    }

public:
    // Called at the end of each Paint with the control itself; an empty function skips it.
    std::function<void(TFilledGraphic&)> OnPaint;

private:
    TColor m_fill;
};

class PaintControlBackgroundTest : public testing::Test {
protected:
    PaintControlBackgroundTest()
    {
        // The child sits at (20,25) in the parent and is 30 x 20, so the parent's painting is
        // expected only in target x 0-29, y 0-19.
        m_parent.SetBounds(0, 0, 100, 100);
        m_parent.SetColor(ColourA);
        m_control.SetBounds(20, 25, 30, 20);
        m_control.SetParent(&m_parent);
    }

    TWinControl m_parent{nullptr};
    TWinControl m_control{nullptr};
    // At 40 x 30 the target is larger than the control, so pixels past x 29 or y 19 show whether
    // drawing stays inside it.
    std::unique_ptr<TBitmap> m_target = SolidBitmap(40, 30, Background);
};

TEST_F(PaintControlBackgroundTest, DrawsTheParentBehindTheControlAndNothingBeyondIt)
{
    // A stripe across the parent at lines 30 to 39: lines 5 to 14 of the control.
    TFilledGraphic stripe(&m_parent, Rect(0, 30, 100, 40), ColourB);
    // Draws through the target's HDC, with the control's top-left corner at the target's origin.
    PaintControlBackground(&m_control, m_target->Canvas()->Handle());
    struct Probe {
        int x, y;
        TColor colour;
    };
    // clang-format off
    const Probe probes[] = {{0, 0, ColourA},      {29, 4, ColourA},      {0, 5, ColourB},      {29, 14, ColourB},
                            {15, 15, ColourA},    {29, 19, ColourA},     {30, 0, Background},  {30, 10, Background},
                            {0, 20, Background},  {39, 29, Background}};
    // clang-format on
    for (const Probe& p : probes)
        EXPECT_EQ(PixelAt(*m_target, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(PaintControlBackgroundTest, ControlWithoutParentOrPaintedByItsParentDrawsNothingMore)
{
    TWinControl orphan(nullptr);
    orphan.SetBounds(0, 0, 30, 20);
    // A control with no parent, and then no control at all, must both leave the target untouched.
    PaintControlBackground(&orphan, m_target->Canvas()->Handle());
    PaintControlBackground(nullptr, m_target->Canvas()->Handle());
    EXPECT_EQ(PixelAt(*m_target, 0, 0), Background);

    // A windowless control asking for its background while its parent paints it: one level only.
    TFilledGraphic graphic(&m_parent, Rect(20, 25, 50, 45), ColourB);
    int paints = 0;
    // The counter caps the recursion at ten in case reentry is not stopped, so a failure shows as
    // a wrong count rather than a stack overflow.
    graphic.OnPaint = [&](TFilledGraphic& self) {
        if (++paints < 10)
            PaintControlBackground(&self, m_target->Canvas()->Handle());
    };
    PaintControlBackground(&graphic, m_target->Canvas()->Handle());
    EXPECT_EQ(paints, 1);
    // The graphic's own fill is expected at the control's origin, drawn by the one parent-level
    // paint.
    EXPECT_EQ(PixelAt(*m_target, 0, 0), ColourB);
}

} // namespace
