/*
 * Checks how TKvProgressBar paints on the headless screen and how its properties, events and form
 * data behave. The fixture builds a 300 x 300 form holding a 200 x 24 bar, shows it and pumps
 * messages. Shown then reads single pixels back through the display, using coordinates relative to
 * the form's window. Each drawing check first changes a property, then calls Show or Pump so the
 * repaint has happened before any pixel is read. LayOutSegments is tested on its own, with no
 * window. Other tests cover parts-to-percent rounding, the change event and the loading and
 * writing of form text.
 */
#include "libs/controls/KvProgressBar.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "tests/support/components/ScopedLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Packs the resolved colour as 0xRRGGBB, the layout Shown returns, so an expectation compares
// directly with a read pixel; clRed, for instance, gives 0xFF0000.
[[nodiscard]] std::uint32_t Rgb(TColor color)
{
    // ColorToRGB turns system colours such as clHighlight into their current RGB. A COLORREF holds
    // red in its low byte, so the channels are repacked on the next line.
    const COLORREF rgb = ColorToRGB(color);
    return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

// A bar on a shown form of the headless screen; what the screen shows is read back.
class ProgressBarTest : public ::testing::Test {
protected:
    // The order matters. The headless display is selected and the bar's class registered before
    // any window exists. The bar is owned by the form, so it dies with it, and it is parented so
    // it gets a window. Its figure is switched off so no text spoils pixel checks, and the pump
    // lets the first paint land.
    void SetUp() override
    {
        m_display = &SelectHeadlessDisplay();
        RegisterKvProgressBarClass();
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(20, 20, 300, 300);
        m_form->SetColor(clBtnFace);
        m_bar = new TKvProgressBar(m_form.get());
        m_bar->SetParent(m_form.get());
        m_bar->SetBounds(10, 10, 200, 24);
        m_bar->SetShowPercent(false);
        m_form->Show();
        Pump();
    }
    // Destroying the form also destroys the bar it owns, so m_bar must not be used after this.
    void TearDown() override { m_form.reset(); }

    void Pump() { Application->ProcessMessages(); }
    // Maps a point in the bar's client area to screen coordinates, then to an offset from the form
    // window's outer corner, because the display keeps pixels per top-level window.
    [[nodiscard]] std::uint32_t Shown(POINT client) const
    {
        const TPoint screen = m_bar->ClientToScreen(client);
        RECT window{};
        (void)GetWindowRect(m_form->Handle(), &window);
        const auto id = reinterpret_cast<WindowId>(m_form->Handle());
        // If the display has no pixel there, a fixed fallback is returned instead of failing. Only
        // the low 24 bits are kept, so the result matches Rgb's layout.
        return m_display->WindowPixel(id, screen.x - window.left, screen.y - window.top).value_or(0xDEADBEEF) &
               0xFFFFFF;
    }
    // Every shown pixel of the bar, row by row.
    [[nodiscard]] std::vector<std::uint32_t> Picture() const
    {
        // Row-major order and a fixed size make two Pictures of the same bar comparable element by
        // element, so any visible change makes them differ.
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < m_bar->Height(); ++y)
            for (int x = 0; x < m_bar->Width(); ++x)
                pixels.push_back(Shown(POINT{x, y}));
        return pixels;
    }
    // The percent is passed as a 16-bit value, so 65535 is the largest value the tests can use.
    // The pump lets the resulting repaint happen before pixels are read.
    void Show(int percent)
    {
        m_bar->SetPercent(static_cast<std::uint16_t>(percent));
        Pump();
    }

    HeadlessDisplay* m_display = nullptr;
    std::unique_ptr<TForm> m_form;
    TKvProgressBar* m_bar = nullptr;
};

// A point `fraction` of the way along the bar's length, in the middle of its breadth; vertical
// bars run from the bottom.
[[nodiscard]] POINT Along(const TKvProgressBar& bar, double fraction)
{
    // For example, a 200 x 24 bar at 0.25 gives (50, 12). A vertical 24 x 200 bar at 0.25 gives
    // (12, 150), a quarter of the way up from its bottom edge.
    if (bar.Orientation() == orHorizontal)
        return POINT{static_cast<LONG>(bar.Width() * fraction), bar.Height() / 2};
    return POINT{bar.Width() / 2, static_cast<LONG>(bar.Height() * (1 - fraction))};
}

// Covers 2 styles x 2 orientations x enabled or not x 4 percents, 32 combinations in all. At 0
// both probes show the back colour and at 50 only the quarter probe is lit. At 100 and 150 both
// are lit, so values above 100 draw the same as 100. Disabling the bar does not change the
// expected colours.
TEST_F(ProgressBarTest, SolidAndGradientBarsFillTheirShareAndStopFullAbove100)
{
    struct Case {
        int percent;
        bool quarterLit;
        bool threeQuartersLit;
    };
    // Each case gives a percent and whether the points a quarter and three quarters along are
    // expected to be lit.
    const Case cases[] = {{0, false, false}, {50, true, false}, {100, true, true}, {150, true, true}};
    for (const TBarStyle style : {bsTraditional, bsGradient})
        for (const bool vertical : {false, true})
            for (const bool enabled : {true, false})
                for (const Case& c : cases) {
                    // The style is set before ShowPercent because setting a style resets
                    // ShowPercent, as StyleAndShapeSetTheirDependents shows.
                    m_bar->SetBarStyle(style);
                    m_bar->SetShowPercent(false);
                    // One colour per part, so that every pixel of a part is predictable.
                    m_bar->SetBarColorStop(m_bar->BarColor());
                    // With each stop equal to its start colour, a gradient draws as a single
                    // colour, so one expected colour covers both styles.
                    m_bar->SetBackColorStop(m_bar->BackColor());
                    // Orientation follows the shape: taller than wide makes the bar vertical.
                    m_bar->SetBounds(10, 10, vertical ? 24 : 200, vertical ? 200 : 24);
                    m_bar->SetEnabled(enabled);
                    Show(c.percent);
                    SCOPED_TRACE(testing::Message() << "style " << style << " vertical " << vertical << " enabled "
                                                    << enabled << " percent " << c.percent);
                    // The expected colours are the bar's defaults: clHighlight for the filled part
                    // and white behind.
                    const std::uint32_t bar = Rgb(clHighlight);
                    const std::uint32_t back = Rgb(clWhite);
                    EXPECT_EQ(Shown(Along(*m_bar, 0.25)), c.quarterLit ? bar : back);
                    EXPECT_EQ(Shown(Along(*m_bar, 0.75)), c.threeQuartersLit ? bar : back);
                    // The lowered frame stays, whatever the percent.
                    EXPECT_EQ(Shown(POINT{0, 0}), Rgb(clBtnShadow));
                    // The top-left pixel is in shadow and the bottom-right pixel highlighted,
                    // which is the lowered bevel.
                    EXPECT_EQ(Shown(POINT{m_bar->Width() - 1, m_bar->Height() - 1}), Rgb(clBtnHighlight));
                }
}

// A bar of 200 x 24 has 194 pixels for segments inside its frame and offset: 21 segments of 9
// with 2 pixels to spare at each end, starting 3 pixels in.
[[nodiscard]] POINT SegmentCentre(const TKvProgressBar& bar, int segment)
{
    // Adds 3 for the frame and offset, the 2-pixel margin, whole segments before this one and half
    // a 9-pixel segment. Segment 1 lands at 9, segment 10 at 3 + 2 + 81 + 4 = 90 and segment 21 at
    // 189.
    const int along = 3 + 2 + 9 * (segment - 1) + 4;
    if (bar.Orientation() == orHorizontal)
        return POINT{along, bar.Height() / 2};
    // Vertical bars count from the bottom, so the distance is taken up from the last row, Height()
    // - 1.
    return POINT{bar.Width() / 2, bar.Height() - 1 - along};
}

TEST_F(ProgressBarTest, SegmentsLightInProportionAndNeverPastTheFrame)
{
    struct Case {
        int percent;
        int lit;
    };
    // At 50 only 10 of the 21 segments are expected lit, not 10.5 rounded up, so a segment that is
    // only partly reached stays dark. 150 and 65535 light all 21 and no more.
    const Case cases[] = {{0, 0}, {50, 10}, {100, 21}, {150, 21}, {65535, 21}};
    m_bar->SetBarStyle(bsLED);
    for (const bool vertical : {false, true})
        for (const bool enabled : {true, false})
            for (const Case& c : cases) {
                m_bar->SetBounds(10, 10, vertical ? 24 : 200, vertical ? 200 : 24);
                m_bar->SetEnabled(enabled);
                Show(c.percent);
                SCOPED_TRACE(testing::Message()
                             << "vertical " << vertical << " enabled " << enabled << " percent " << c.percent);
                // Segments 10 and 11 sit on either side of the 50% boundary, and 1 and 21 are the
                // two ends.
                for (const int segment : {1, 10, 11, 21})
                    EXPECT_EQ(Shown(SegmentCentre(*m_bar, segment)), segment <= c.lit ? Rgb(clHighlight) : Rgb(clWhite))
                        << "segment " << segment;
                // The far end of the frame and the offset ring inside it.
                const POINT frame = vertical ? POINT{12, 0} : POINT{199, 12};
                // One pixel inside the far frame edge lies the interior offset, which the bsLED
                // style sets to 1. It keeps the back colour even at 65535, so no segment spills
                // over it.
                const POINT offset = vertical ? POINT{12, 2} : POINT{197, 12};
                // Horizontally the far edge is the right side, which is highlighted. Vertically
                // the far end is the top, which is in shadow.
                EXPECT_EQ(Shown(frame), vertical ? Rgb(clBtnShadow) : Rgb(clBtnHighlight));
                EXPECT_EQ(Shown(offset), Rgb(clWhite));
            }
}

TEST_F(ProgressBarTest, SegmentLayoutFillsTheLength)
{
    struct Case {
        int length;
        int segments;
        controls::detail::TSegmentLayout expected;
    };
    // In each case the expected result is count x size plus a margin. For 194, 21 x 9 = 189 leaves
    // 5 pixels, and a margin of 2 at each end matches what SegmentCentre assumes. For 70 and 200
    // the segments fill the length exactly. A length of 5 gives a size of 0.
    const Case cases[] = {
        {70, 20, {10, 7, 0}},  // a short bar shows ten at most
        {194, 20, {21, 9, 2}}, // the count grows to fill the length
        {200, 20, {20, 10, 0}},
        {5, 20, {10, 0, 2}}, // too short for a segment
    };
    for (const Case& c : cases) {
        // The function is pure: it takes the length in pixels and the requested segment count, and
        // needs no window.
        const auto layout = controls::detail::LayOutSegments(c.length, c.segments);
        EXPECT_EQ(layout.Count, c.expected.Count) << c.length;
        EXPECT_EQ(layout.Size, c.expected.Size) << c.length;
        EXPECT_EQ(layout.Margin, c.expected.Margin) << c.length;
    }
}

TEST_F(ProgressBarTest, AbovePercent100EveryStyleLooksFullAndTheFigureReadsAsGiven)
{
    // Each style is first drawn at 100 and pictured, then drawn at 250. The two pictures must be
    // identical, while Percent() still returns 250 unclamped.
    for (const TBarStyle style : {bsTraditional, bsLED, bsGradient}) {
        m_bar->SetBarStyle(style);
        m_bar->SetShowPercent(false);
        Show(100);
        const auto full = Picture();
        Show(250);
        EXPECT_EQ(Picture(), full) << "style " << style;
        EXPECT_EQ(m_bar->Percent(), 250);
    }
    // With its figure shown, a bar at 150 reads "150%", not the "100%" of a full bar.
    for (const TBarStyle style : {bsTraditional, bsGradient}) {
        // With the figure shown, 150 has to produce a different picture from 100, because the
        // figure's text differs even though the fill is the same.
        m_bar->SetBarStyle(style);
        m_bar->SetShowPercent(true);
        Show(100);
        const auto hundred = Picture();
        Show(150);
        EXPECT_NE(Picture(), hundred) << "style " << style;
    }
}

TEST_F(ProgressBarTest, TheFigureShowsInTheOtherPartsColour)
{
    // A larger font gives the figure enough pixels for the counts of more than 5 on each side to
    // be met.
    m_form->Font()->SetHeight(-14);
    for (const TBarStyle style : {bsTraditional, bsGradient}) {
        m_bar->SetBarStyle(style);
        m_bar->SetShowPercent(true);
        m_bar->SetBarColorStop(m_bar->BarColor());
        m_bar->SetBackColorStop(m_bar->BackColor());
        Show(50);
        // The figure straddles the middle (x = 100). Its smoothed ink is light over the dark bar
        // and dark over the white rest.
        int onBar = 0, onBack = 0, stray = 0;
        // Scans inside the 2-pixel frame. The fill ends at x = 100, half of the 200-pixel bar.
        for (int y = 2; y < 22; ++y)
            for (int x = 2; x < 198; ++x) {
                const std::uint32_t pixel = Shown(POINT{x, y});
                const bool inBar = x < 100;
                // A pixel counts as light when its red channel is above 0x80.
                const bool light = (pixel >> 16) > 0x80;
                onBar += inBar && light;
                onBack += !inBar && !light;
                // Outside the band from x 80 to 120 every pixel must be exactly the fill or back
                // colour, so the figure stays near the middle and the flat gradient adds no
                // shading.
                stray += (x < 80 || x > 120) && pixel != (inBar ? Rgb(clHighlight) : Rgb(clWhite));
            }
        EXPECT_GT(onBar, 5) << "style " << style;
        EXPECT_GT(onBack, 5) << "style " << style;
        EXPECT_EQ(stray, 0) << "style " << style;
        // After hiding the figure, the percent is moved away from 50 and back to force a repaint.
        // The right half of the middle row must then be pure white, with no figure left behind.
        m_bar->SetShowPercent(false);
        Show(49);
        Show(50);
        int ink = 0;
        for (int x = 100; x < 120; ++x)
            ink += Shown(POINT{x, 12}) != Rgb(clWhite);
        EXPECT_EQ(ink, 0) << "style " << style;
    }
}

// In a look every style fills in the look's selection colour, the figure in its selection text,
// and none shows the system's highlight; without a look the bar keeps the system's.
TEST_F(ProgressBarTest, InALookTheBarTakesItsSelectionColours)
{
    m_form->Font()->SetHeight(-14);
    m_bar->SetShowPercent(true);
    // The look's colours are converted to the same 0xRRGGBB form as the read pixels.
    const std::uint32_t selection = Rgb(static_cast<TColor>(ScopedLook::Colors.Selection));
    const std::uint32_t selectionText = Rgb(static_cast<TColor>(ScopedLook::Colors.SelectionText));
    // Reports whether a colour appears anywhere in the current picture of the bar.
    const auto shows = [this](std::uint32_t color) {
        const std::vector<std::uint32_t> pixels = Picture();
        return std::find(pixels.begin(), pixels.end(), color) != pixels.end();
    };
    for (const TBarStyle style : {bsTraditional, bsLED, bsGradient}) {
        m_bar->SetBarStyle(style);
        // Before the look is applied, each style must show the system's highlight.
        Show(60);
        EXPECT_TRUE(shows(Rgb(clHighlight))) << "plain, style " << style;
        // The look lasts only for this loop pass, so the next style starts out plain again.
        const ScopedLook look;
        // The bar is invalidated and pumped so it repaints under the look before its pixels are
        // read.
        m_bar->Invalidate();
        Pump();
        EXPECT_TRUE(shows(selection)) << "style " << style;
        // Setting bsLED turns the figure off, so only the other two styles show selection text.
        // Gradient comes next and turns the figure back on.
        EXPECT_EQ(shows(selectionText), style != bsLED) << "style " << style;
        EXPECT_FALSE(shows(Rgb(clHighlight))) << "style " << style;
    }
}

TEST_F(ProgressBarTest, TheGradientRunsFromTheBarColourToItsStop)
{
    m_bar->SetBarStyle(bsGradient);
    m_bar->SetShowPercent(false);
    m_bar->SetBarColor(clRed);
    m_bar->SetBarColorStop(clBlue);
    m_bar->SetBackColor(clLime);
    m_bar->SetBackColorStop(clYellow);
    // With gdHorizontalEnd the colour changes from top to bottom, so the checks compare row 2 with
    // row 21 in each half.
    m_bar->SetGradientDirection(gdHorizontalEnd);
    Show(50);
    // The filled half is rect (2, 2, 100, 22): red at its top, blue at its bottom; the rest runs
    // from lime to yellow.
    const auto red = [](std::uint32_t rgb) { return static_cast<int>(rgb >> 16); };
    const auto blue = [](std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); };
    EXPECT_GT(red(Shown(POINT{50, 2})), 0xE0);
    EXPECT_LT(blue(Shown(POINT{50, 2})), 0x20);
    EXPECT_LT(red(Shown(POINT{50, 21})), 0x20);
    EXPECT_GT(blue(Shown(POINT{50, 21})), 0xE0);
    // From lime to yellow the red channel rises from the top row to the bottom row, while green
    // stays at 0xFF, as the next check shows.
    EXPECT_LT(red(Shown(POINT{150, 2})), 0x20);
    EXPECT_GT(red(Shown(POINT{150, 21})), 0xE0);
    EXPECT_EQ(Shown(POINT{150, 21}) & 0xFF00, 0xFF00u);
}

TEST_F(ProgressBarTest, AStopOfClDefaultIsTheDefaultStopNotBlack)
{
    m_bar->SetBarStyle(bsGradient);
    m_bar->SetBarColor(clRed);
    // clDefault as a stop resolves to each part's default stop colour: the last row shows
    // clHotLight for the bar and clBtnFace behind.
    m_bar->SetBarColorStop(clDefault);
    m_bar->SetBackColorStop(clDefault);
    m_bar->SetGradientDirection(gdHorizontalEnd);
    Show(50);
    EXPECT_EQ(Shown(POINT{50, 21}), Rgb(clHotLight));
    EXPECT_EQ(Shown(POINT{150, 21}), Rgb(clBtnFace));
}

TEST_F(ProgressBarTest, PartsSetThePercent)
{
    struct Step {
        std::uint32_t total;
        std::uint32_t parts;
        std::uint32_t storedParts;
        int percent;
    };
    // Each step gives the total, the parts requested, the parts expected to be stored and the
    // expected percent. 2 / 3 = 66.7% gives 67. 1 / 8 = 12.5% gives 12 and 3 / 8 = 37.5% gives 38,
    // so halves round to the even neighbour.
    const Step steps[] = {
        {3, 2, 2, 67},  // rounded to nearest
        {3, 5, 3, 100}, // more than the total counts as all of it
        {8, 1, 1, 12},  // 12.5 rounds to even
        {8, 3, 3, 38},  // 37.5 rounds to even
        {0, 4, 0, 38},  // no total: the count is cut to 0 and the percent stays
    };
    for (const Step& step : steps) {
        // A new total resets the percent to 0. Setting 99 first makes that reset visible, and 38
        // is then restored so the final step, with total 0, can show that the percent is left
        // alone.
        if (step.total != m_bar->TotalParts()) {
            m_bar->SetPercent(99);
            m_bar->SetTotalParts(step.total);
            EXPECT_EQ(m_bar->Percent(), 0) << "a new total starts again";
            m_bar->SetPercent(38);
        }
        // Parts above the total are stored as the total: 5 of 3 stores 3 and reads 100%.
        m_bar->SetPartsComplete(step.parts);
        EXPECT_EQ(m_bar->PartsComplete(), step.storedParts) << step.total << "/" << step.parts;
        EXPECT_EQ(m_bar->Percent(), step.percent) << step.total << "/" << step.parts;
    }
}

TEST_F(ProgressBarTest, ChangeFiresOncePerNewPercent)
{
    std::vector<int> seen;
    // The handler receives the bar as sender and the new percent.
    m_bar->SetOnChange(TProgressChangeEvent::FromFunction([&](TObject* sender, int percent) {
        EXPECT_EQ(sender, m_bar);
        seen.push_back(percent);
    }));
    m_bar->SetPercent(10);
    // Setting the same value again fires nothing, and 300 is reported as given, without clamping.
    m_bar->SetPercent(10);
    m_bar->SetPercent(300);
    EXPECT_EQ(seen, (std::vector<int>{10, 300}));
}

TEST_F(ProgressBarTest, StyleAndShapeSetTheirDependents)
{
    // bsLED switches the figure off and sets an interior offset of 1; bsGradient switches it on
    // with no offset.
    m_bar->SetBarStyle(bsLED);
    EXPECT_FALSE(m_bar->ShowPercent());
    EXPECT_EQ(m_bar->InteriorOffset(), 1);
    m_bar->SetBarStyle(bsGradient);
    EXPECT_TRUE(m_bar->ShowPercent());
    EXPECT_EQ(m_bar->InteriorOffset(), 0);

    // Setting the bar colour also sets the font colour.
    m_bar->SetBarColor(clMaroon);
    EXPECT_EQ(m_bar->Font()->Color(), clMaroon);

    // 20 x 100 is taller than wide, so the bar turns vertical. A square 100 x 100 counts as
    // horizontal.
    m_bar->SetBounds(10, 10, 20, 100);
    EXPECT_EQ(m_bar->Orientation(), orVertical);
    m_bar->SetBounds(10, 10, 100, 100);
    EXPECT_EQ(m_bar->Orientation(), orHorizontal);
}

// About is read but never written back. Percent 5 follows the parts values, which would otherwise
// give 67%, and ShowPercent False follows BarStyle, which would otherwise switch it on.
constexpr const char* BarForm = R"(object Holder: TForm
  object Progress: TKvProgressBar
    Left = 8
    Top = 8
    Width = 300
    About = 'anything'
    BarStyle = bsGradient
    ShowPercent = False
    TotalParts = 3
    PartsComplete = 2
    Percent = 5
    NumSegments = 12
    BorderOuter = fsFlat
    GradientDirection = gdVerticalBox
  end
end
)";

TEST_F(ProgressBarTest, FormDataLoadsAsWrittenAndWritesBackTheSame)
{
    TForm holder(nullptr);
    (void)ReadComponentText(BarForm, &holder);
    // The bar is looked up by its name in the form text.
    auto* bar = dynamic_cast<TKvProgressBar*>(holder.FindComponent("Progress"));
    ASSERT_NE(bar, nullptr);
    // Read values stand as written: the count does not reset the percent while loading, and a
    // ShowPercent after BarStyle wins.
    EXPECT_EQ(bar->Percent(), 5);
    EXPECT_EQ(bar->PartsComplete(), 2u);
    EXPECT_EQ(bar->TotalParts(), 3u);
    EXPECT_FALSE(bar->ShowPercent());
    EXPECT_EQ(bar->BarStyle(), bsGradient);
    EXPECT_EQ(bar->GradientDirection(), gdVerticalBox);

    // Writing, reading into a fresh form and writing again must give the same text, so the round
    // trip is stable.
    const std::string text = WriteComponentText(&holder);
    EXPECT_EQ(text.find("About"), std::string::npos);
    TForm copy(nullptr);
    (void)ReadComponentText(text, &copy);
    EXPECT_EQ(WriteComponentText(&copy), text);
}

} // namespace
