/*
 * Checks TKvCustomTabControl through TestTabs, a subclass that fills the tab list and re-lays it
 * out. The fixture places a 300 x 100 strip of three tabs, turns gradients off, paints the card
 * aqua and the background yellow, selects the middle tab and shows the form. At reads one pixel of
 * the control and CountIn counts a colour within a rectangle. Tests compare drawn shapes,
 * outlines, shadows, captions and images with TabRect, and check hit testing, clicks, mnemonics,
 * scrolling, hot tracking, hints, fonts, the close button, child frame colours and form data.
 */
#include "libs/controls/KvTabsControl.h"

#include "KvFormFixture.h"
#include "libs/controls/KvCommon.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/TypInfo.h"
#include "tests/support/components/ScopedLook.h"
#include "tests/support/fonts/RasterTestFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The tab control as a descendant fills it: tabs put in the list, then the layout told.
class TestTabs : public TKvCustomTabControl {
public:
    using TKvCustomTabControl::TKvCustomTabControl;
    using TKvCustomTabControl::Loaded;
    // Replaces every tab with a new TKvTabData holding the caption. LayoutChanged recomputes the
    // rectangles, so TabRect is right straight away, before any pump.
    void SetCaptions(const std::vector<std::string>& captions)
    {
        Tabs().Clear();
        for (const std::string& caption : captions) {
            auto* tab = new TKvTabData;
            tab->Caption = caption;
            Tabs().Add(tab);
        }
        LayoutChanged();
    }
};

// Solid, distinct colours, so any pixel can be traced to the card, a tab or the background.
constexpr TColor CardColour = clAqua;
constexpr TColor Behind = clYellow;

// Solid colours throughout: the card and the selected tab aqua, other tabs white, yellow behind.
class TabControlTest : public KvFormFixture {
protected:
    void SetUp() override
    {
        KvFormFixture::SetUp();
        // 300 x 100 at (10, 10); some tests enlarge it to 300 x 200 to make room for side tabs.
        m_tabs = Add<TestTabs>(TRect{10, 10, 310, 110});
        m_tabs->SetUseGradients(false);
        m_tabs->SetColor(CardColour);
        m_tabs->SetBackgroundColor(Behind);
        // Tab 1 is selected, so tab 2 is the last tab and unselected.
        m_tabs->SetCaptions({"AB", "CD", "EF"});
        m_tabs->SetTabIndex(1);
        ShowForm();
    }
    [[nodiscard]] std::uint32_t At(int x, int y) { return Shown(*m_tabs, POINT{x, y}); }
    // Both bounds are inclusive, so the right column and bottom row of the rectangle are counted
    // too.
    [[nodiscard]] int CountIn(const TRect& rect, TColor colour)
    {
        int count = 0;
        for (int y = rect.top; y <= rect.bottom; ++y)
            for (int x = rect.left; x <= rect.right; ++x)
                count += At(x, y) == Rgb(colour) ? 1 : 0;
        return count;
    }
    // Clicks halfway across the tab and 2 pixels above its bottom edge, inside the tab on the card
    // side.
    void ClickTab(int tab)
    {
        const TRect rect = m_tabs->TabRect(tab);
        ClickInWindow(*m_tabs, POINT{(rect.left + rect.right) / 2, rect.bottom - 2});
    }

    TestTabs* m_tabs = nullptr;
};

// Per style, a point of a tab's rectangle (offsets from its corners) that lies outside its shape.
struct ShapeCase {
    // The style whose outline is tested.
    TKvTabStyle Style;
    // Whether the offset is measured from the last tab's right edge or from its left edge.
    bool FromRight;
    // Offsets from that corner to a pixel outside the shape: one in and one down for slants and
    // the cut corner, or the corner pixel itself.
    int Dx, Dy;
};

TEST_F(TabControlTest, EachShapeSelectedAndNotOpensTheSelectedTabIntoTheCard)
{
    // Turned off because the focus rectangle would cover the foot pixels this test reads.
    m_tabs->SetShowFocusRect(false); // the focus rectangle runs along the tab's foot
    for (const ShapeCase& c : {ShapeCase{tsSingleSlant, true, -1, 1}, ShapeCase{tsDoubleSlant, true, -1, 1},
                               ShapeCase{tsCutCorner, true, -1, 1}, ShapeCase{tsRoundCorners, true, 0, 0},
                               ShapeCase{tsBackSlant, true, 0, 0}}) {
        SCOPED_TRACE(c.Style);
        m_tabs->SetTabStyle(c.Style);
        Pump();
        const TRect selected = m_tabs->TabRect(1);
        const TRect last = m_tabs->TabRect(2);
        const int selectedMid = (selected.left + selected.right) / 2;
        const int lastMid = (last.left + last.right) / 2;
        // The selected tab's foot is the card colour, so it opens into the card. An unselected
        // tab's foot is white.
        EXPECT_EQ(At(selectedMid, selected.bottom - 2), Rgb(CardColour));
        EXPECT_EQ(At(lastMid, last.bottom - 2), Rgb(clWindow));
        // Both tops are drawn in button shadow: the outline runs along the top of every tab.
        EXPECT_EQ(At(lastMid, last.top), Rgb(clBtnShadow));
        EXPECT_EQ(At(selectedMid, selected.top), Rgb(clBtnShadow));
        const int outsideX = (c.FromRight ? last.right : last.left) + c.Dx;
        EXPECT_EQ(At(outsideX, last.top + c.Dy), Rgb(Behind));
        // The card's frame runs under the other tabs and breaks under the selected one.
        EXPECT_EQ(At(lastMid, last.bottom), Rgb(clBtnShadow));
        // Under the last tab the card's frame line is shadow; under the selected tab it is the
        // card colour, so the frame breaks there.
        EXPECT_EQ(At(selectedMid, selected.bottom), Rgb(CardColour));
    }
}

// The dotted focus frame stays inside the selected tab, on every side the strip can stand: between
// it and a slanted outline lies at least one pixel of the tab's face, and it keeps off the
// highlight bar along the strip's outer edge.
TEST_F(TabControlTest, TheFocusFrameKeepsClearOfASlantedOutline)
{
    // 300 x 200 gives side tabs room. Hot tracking with htsTab and a navy highlight bar lets the
    // test tell a dot drawn on that bar apart.
    m_tabs->SetBounds(10, 10, 300, 200);
    m_tabs->SetHotTrack(true);
    m_tabs->SetHotTrackStyle(htsTab);
    m_tabs->TabColors()->SetHighlightBar(clNavy);
    // The dots invert what they cover, so a dot on the navy bar would read as navy with every bit
    // flipped.
    const std::uint32_t dotOnBar = Rgb(clNavy) ^ 0xFFFFFFU;
    // True for any colour the outline, an unselected face or the background can have around the
    // tab.
    const auto outline = [this](int x, int y) {
        for (const TColor colour : {clBtnShadow, clBtnHighlight, cl3DDkShadow, clWindow, Behind})
            if (At(x, y) == Rgb(colour))
                return true;
        return false;
    };
    // 3 slanted styles on 4 sides, 12 combinations in all.
    for (const TKvTabStyle style : {tsSingleSlant, tsBackSlant, tsDoubleSlant})
        for (const TKvTabOrientation side : {toTop, toBottom, toLeft, toRight}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", side " << side);
            m_tabs->SetTabStyle(style);
            m_tabs->SetTabOrientation(side);
            Pump();
            const TRect tab = m_tabs->TabRect(1);
            int dots = 0;
            for (int y = tab.top; y < tab.bottom; ++y)
                for (int x = tab.left; x < tab.right; ++x) {
                    ASSERT_NE(At(x, y), dotOnBar) << "a dot on the bar at " << x << "," << y;
                    // Inverted aqua reads red, so red pixels in the tab are the focus dots.
                    if (At(x, y) != Rgb(clRed)) // the dots invert the tab's aqua
                        continue;
                    ++dots;
                    // The 3 x 3 block around each dot must hold no outline colour, leaving at
                    // least one face pixel between the dots and the outline.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            ASSERT_FALSE(outline(x + dx, y + dy)) << "a dot at " << x << "," << y;
                }
            // More than 8 dots shows the frame was actually drawn, so the neighbourhood checks did
            // run.
            EXPECT_GT(dots, 8);
        }
}

TEST_F(TabControlTest, TheSelectedTabIsDrawnOverItsNeighbours)
{
    // Single slants overlap: the selected tab's slant covers the start of the next tab.
    const TRect selected = m_tabs->TabRect(1);
    const TRect next = m_tabs->TabRect(2);
    // With the default single slant, tab 2 starts before tab 1 ends.
    ASSERT_LT(next.left, selected.right);
    EXPECT_EQ(At(next.left + 1, next.bottom - 2), Rgb(CardColour));
    // Hit testing follows the drawing order, so the overlapped pixel belongs to the selected tab.
    EXPECT_EQ(m_tabs->HitTestTab(next.left + 1, next.bottom - 2), 1);
    // Near tab 2's top-right corner the point lies outside the slanted shape, so no tab is hit.
    EXPECT_EQ(m_tabs->HitTestTab(next.right - 1, next.top + 1), -1);
}

TEST_F(TabControlTest, DisabledCaptionsAreGreyAndCannotBeClicked)
{
    const TRect last = m_tabs->TabRect(2);
    EXPECT_GT(CountIn(last, clBtnText), 0);
    // A disabled tab's caption is drawn entirely in gray text, with no button-text ink.
    m_tabs->Tabs().Item(2)->Enabled = false;
    m_tabs->Invalidate();
    Pump();
    EXPECT_EQ(CountIn(last, clBtnText), 0);
    EXPECT_GT(CountIn(last, clGrayText), 0);

    // Clicking the disabled tab leaves the selection at 1. Clicking tab 0 works, but once the
    // whole control is disabled a click changes nothing.
    ClickTab(2);
    EXPECT_EQ(m_tabs->TabIndex(), 1);
    ClickTab(0);
    EXPECT_EQ(m_tabs->TabIndex(), 0);
    m_tabs->SetEnabled(false);
    ClickTab(1);
    EXPECT_EQ(m_tabs->TabIndex(), 0);
}

TEST_F(TabControlTest, AMnemonicIsUnderlinedAndADoubledAmpersandIsNot)
{
    // A fixed tab width keeps every tab the same size, so ink counts compare captions fairly.
    m_tabs->SetTabWidth(60);
    // Sets the third caption, repaints and counts its button-text pixels.
    const auto inked = [&](const std::string& caption) {
        m_tabs->SetCaptions({"AB", "CD", caption});
        Pump();
        return CountIn(m_tabs->TabRect(2), clBtnText);
    };
    const int plain = inked("EF");
    // An ampersand before a letter adds an underline, so the ink grows.
    EXPECT_GT(inked("&EF"), plain);
    // "E&&F" shows "E&F" with nothing underlined; "E&F" shows "EF" with the F underlined.
    EXPECT_GT(inked("E&&F"), plain);
    EXPECT_GT(inked("E&F"), plain);
    EXPECT_NE(inked("E&F"), inked("E&&F"));
}

// The shadow lies on the form's face colour beyond the card's right frame, not on the control's
// own yellow background.
TEST_F(TabControlTest, TheShadowDarkensWhatLiesBehind)
{
    // The last column and the one before it carry the shadow; the column before those is the
    // frame.
    const int right = m_tabs->Width() - 1;
    const int middle = m_tabs->Height() - 20;
    EXPECT_EQ(At(right - 1, middle), Rgb(MixColors(clBlack, clBtnFace, 30)));
    EXPECT_EQ(At(right, middle), Rgb(MixColors(clBlack, clBtnFace, 15)));
    EXPECT_EQ(At(right - 2, middle), Rgb(clBtnShadow));

    // Without the shadow, the frame moves out to the last column.
    m_tabs->SetShowShadow(false);
    Pump();
    EXPECT_EQ(At(right, middle), Rgb(clBtnShadow));
}

TEST_F(TabControlTest, TransparentShowsTheParentAndBoldWidensEveryTab)
{
    // A small area of rows 2 to 4, right of the last tab, where only the background shows.
    const TRect strip{m_tabs->TabRect(2).right + 5, 2, m_tabs->Width() - 5, 4};
    EXPECT_EQ(At(strip.left, strip.top), Rgb(Behind));
    // Transparent shows the parent's face colour there instead of the yellow background.
    m_tabs->SetTransparent(true);
    Pump();
    EXPECT_EQ(At(strip.left, strip.top), Rgb(clBtnFace));

    // Wide letters make the bold widening easy to measure. SetCaptions lays the tabs out again, so
    // the width can be read at once.
    m_tabs->SetCaptions({"WWWWWWWW", "MMMMMMMM"});
    const int before = m_tabs->TabRect(1).right - m_tabs->TabRect(1).left;
    m_tabs->SetBoldCurrentTab(true);
    Pump();
    EXPECT_GT(m_tabs->TabRect(1).right - m_tabs->TabRect(1).left, before);
}

TEST_F(TabControlTest, CoupledPropertiesAndRefusedIndexes)
{
    // Hiding the full frame turns the shadow off, and turning the shadow on brings the full frame
    // back.
    m_tabs->SetShowFullFrame(false);
    EXPECT_FALSE(m_tabs->ShowShadow());
    m_tabs->SetShowShadow(true);
    EXPECT_TRUE(m_tabs->ShowFullFrame());
    // The fixture set BackgroundColor, so the control no longer takes its parent's.
    EXPECT_FALSE(m_tabs->ParentBackgroundColor());

    int changes = 0;
    m_tabs->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
    // An index past the three tabs leaves the selection at -1, and no change event fires even
    // though it was 1 before.
    m_tabs->SetTabIndex(5);
    EXPECT_EQ(m_tabs->TabIndex(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(TabControlTest, ASelectionPastAShrunkListSettlesOnTheLastTab)
{
    m_tabs->SetCaptions({"AB", "CD", "EF", "GH", "IJ"});
    // Tab 4 is selected, and then the list shrinks to three tabs.
    m_tabs->SetTabIndex(4);
    m_tabs->SetCaptions({"AB", "CD", "EF"});
    Pump();
    EXPECT_EQ(m_tabs->TabIndex(), 2);
}

// Seven six-letter captions overflow 300 pixels, so a scroller appears.
TEST_F(TabControlTest, TheScrollerMovesARowThatDoesNotFit)
{
    m_tabs->SetCaptions({"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF", "GGGGGG"});
    m_tabs->SetTabIndex(0);
    int scrolls = 0;
    m_tabs->SetOnScrolledTabs(TNotifyEvent::FromFunction([&](TObject*) { ++scrolls; }));
    Pump();
    TKvTabScroller* scroller = m_tabs->Scroller();
    ASSERT_NE(scroller, nullptr);
    // The scroller stands in the right half, at or below the control's top.
    EXPECT_GT(scroller->Left(), m_tabs->Width() / 2);
    EXPECT_GE(scroller->Top(), 0);
    EXPECT_EQ(m_tabs->FirstShownTab(), 0);

    // The right end of the scroller shows one more tab and fires OnScrolledTabs; the left end
    // scrolls back.
    ClickInWindow(*scroller, POINT{scroller->Width() - 3, scroller->Height() / 2});
    EXPECT_EQ(m_tabs->FirstShownTab(), 1);
    EXPECT_EQ(scrolls, 1);
    ClickInWindow(*scroller, POINT{2, scroller->Height() / 2});
    EXPECT_EQ(m_tabs->FirstShownTab(), 0);

    // Selecting a tab out of sight brings it in.
    m_tabs->SetTabIndex(6);
    // Selecting tab 6, which is out of sight, scrolls the row so that the first shown tab moves
    // off 0.
    EXPECT_TRUE(m_tabs->CanScrollTo(6));
    EXPECT_GT(m_tabs->FirstShownTab(), 0);
}

TEST_F(TabControlTest, BottomLeftAndRightTabsAreHitWhereTheyAreDrawn)
{
    // Side tabs need the extra height.
    m_tabs->SetBounds(10, 10, 300, 200);
    for (const TKvTabOrientation side : {toBottom, toLeft, toRight}) {
        SCOPED_TRACE(side);
        m_tabs->SetTabOrientation(side);
        m_tabs->SetTabIndex(0);
        Pump();
        const TRect rect = m_tabs->TabRect(2);
        // The centre of tab 2 must be hit and clicked where it is drawn on each of the three
        // sides.
        const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        EXPECT_EQ(m_tabs->HitTestTab(centre.x, centre.y), 2);
        ClickInWindow(*m_tabs, centre);
        EXPECT_EQ(m_tabs->TabIndex(), 2);
    }
}

TEST_F(TabControlTest, TheHotTabShowsItsBarOrItsCaptionInTheHotColour)
{
    // Tab 2 is unselected, so it can turn hot.
    const TRect hot = m_tabs->TabRect(2);
    const POINT over{(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2};
    m_tabs->SetHotTrackColor(clRed);
    MoveMouse(*m_tabs, over);
    EXPECT_EQ(m_tabs->HotTab(), 2);
    // The hot bar lies one row inside the top edge.
    EXPECT_EQ(At(over.x, hot.top + 1), Rgb(clRed)) << "the bar along the tab's outer edge";

    // htctComplement draws the bar in the opposite hue of the hot colour, as OppositeHueColor
    // computes it.
    m_tabs->SetHotTrackColorType(htctComplement);
    Pump();
    EXPECT_EQ(At(over.x, hot.top + 1), Rgb(OppositeHueColor(clRed, 140)));

    // htsText colours the caption instead of drawing a bar.
    m_tabs->SetHotTrackStyle(htsText);
    Pump();
    EXPECT_GT(CountIn(hot, clRed), 0) << "the caption in the hot colour";
    std::vector<TKvTextStyle> asked;
    // A handler that returns handled overrides the colour. Each call records the text style asked
    // for tab 2.
    m_tabs->SetOnGetTextColor(
        TKvGetTextColorEvent::FromFunction([&](TObject*, int index, TKvTextStyle style, TColor& color, bool& handled) {
            if (index == 2) {
                asked.push_back(style);
                color = clLime;
                handled = true;
            }
        }));
    m_tabs->Invalidate();
    Pump();
    EXPECT_EQ(CountIn(hot, clRed), 0);
    EXPECT_GT(CountIn(hot, clLime), 0);
    ASSERT_FALSE(asked.empty());
    // While hot, the tab's caption is asked for with tsHotTrack.
    EXPECT_EQ(asked.back(), tsHotTrack);

    // Off the tabs the hover timer notices and the tab cools.
    MoveMouse(*m_form, POINT{5, 300});
    // Moves the pointer to a point on the form away from the tabs, then advances the clock 60 so
    // the hover timer runs, after which the tab turns cold.
    Advance(60);
    EXPECT_EQ(m_tabs->HotTab(), -1);
    EXPECT_EQ(asked.back(), tsUnselected);
}

// The pointer leaving for another program's window moves no cursor of ours: the hover timer still
// finds it over the tab, so the leave itself cools the tab.
TEST_F(TabControlTest, TheHotTabCoolsWhenThePointerLeavesTheWindow)
{
    // Tab 1 is the selected tab; its hot bar is counted against its red count before hovering.
    m_tabs->SetHotTrackColor(clRed);
    const TRect hot = m_tabs->TabRect(1);
    const POINT over{(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2};
    const int cool = CountIn(hot, clRed);
    MoveMouse(*m_tabs, over);
    ASSERT_EQ(m_tabs->HotTab(), 1);
    ASSERT_GT(CountIn(hot, clRed), cool);
    // A MouseLeave on the form's window, with no mouse move, is all the control gets.
    DisplayEvent left;
    left.kind = DisplayEvent::Kind::MouseLeave;
    left.window = FormId();
    m_display->InjectEvent(left);
    Pump();
    Advance(60);
    EXPECT_EQ(m_tabs->HotTab(), -1);
    // The red count returns to its value before hovering.
    EXPECT_EQ(CountIn(hot, clRed), cool) << "no hot bar left on the chosen tab";
}

// Tabs of the default colours take a look's: its face, its shadow for the frame and its selection
// for the chosen tab's bar, where the system's grey faces and highlight bar stood.
TEST_F(TabControlTest, DefaultColoursAreALooksWhereOneIsWorn)
{
    // Default face and background colours, with gradients on, so the look has colours to replace.
    m_tabs->SetUseGradients(true);
    m_tabs->SetColor(clBtnFace);
    m_tabs->SetBackgroundColor(clBtnFace);
    Pump();
    EXPECT_GT(CountShown(*m_tabs, clHighlight), 0) << "the system's highlight bar";
    // While the look lasts, the repainted tabs must use its face, shadow and selection colours,
    // and no system highlight, face or shadow remains.
    const ScopedLook look;
    m_tabs->Invalidate();
    Pump();
    for (const COLORREF worn : {ScopedLook::Colors.Face, ScopedLook::Colors.Shadow, ScopedLook::Colors.Selection})
        EXPECT_GT(CountShown(*m_tabs, static_cast<TColor>(worn)), 0) << std::hex << worn;
    for (const TColor system : {clHighlight, clBtnFace, clBtnShadow})
        EXPECT_EQ(CountShown(*m_tabs, system), 0) << std::hex << system;
}

TEST_F(TabControlTest, TabHintsFollowTheMouseAndTheOwnHintComesBack)
{
    m_tabs->SetHint("the strip");
    // Loaded is called as if loading had ended, so the control keeps "the strip" as its own hint.
    m_tabs->Loaded(); // keeps the control's own hint, as loading from form data does
    // With tab hints on, the hint follows the tab under the mouse.
    m_tabs->SetTabHints(true);
    m_tabs->Tabs().Item(0)->Hint = "first";
    m_tabs->Tabs().Item(2)->Hint = "third";
    const auto over = [&](int tab) {
        const TRect rect = m_tabs->TabRect(tab);
        MoveMouse(*m_tabs, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        return m_tabs->Hint();
    };
    EXPECT_EQ(over(0), "first");
    EXPECT_EQ(over(2), "third");
    // Near the top-right corner there are no tabs, only the bare strip, so the hint is empty.
    MoveMouse(*m_tabs, POINT{m_tabs->Width() - 20, 3});
    EXPECT_EQ(m_tabs->Hint(), "") << "the bare strip shows no hint";
    // Over the card near the bottom, the control's own hint comes back.
    MoveMouse(*m_tabs, POINT{m_tabs->Width() / 2, m_tabs->Height() - 10});
    EXPECT_EQ(m_tabs->Hint(), "the strip");
}

TEST_F(TabControlTest, AltAndATabsMnemonicSelectsIt)
{
    m_tabs->SetCaptions({"&Alpha", "&Beta", "&Gamma"});
    m_tabs->SetTabIndex(0);
    int clicks = 0;
    m_tabs->SetOnTabClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
    // Alt+G selects the tab whose caption holds "&G" and fires OnTabClick once.
    Key('G', ModAlt, "g");
    EXPECT_EQ(m_tabs->TabIndex(), 2);
    EXPECT_EQ(clicks, 1);
    // Once tab 1 is disabled, Alt+B leaves the selection on tab 2.
    m_tabs->Tabs().Item(1)->Enabled = false;
    Key('B', ModAlt, "b");
    EXPECT_EQ(m_tabs->TabIndex(), 2) << "a disabled tab keeps its mnemonic to itself";
}

TEST_F(TabControlTest, AnImageStandsBesideTheCaptionAndGreysWhenDisabled)
{
    // The image is a single 12 x 12 red square, so its pixels are easy to find.
    TImageList images(nullptr);
    images.SetSize(12, 12);
    TBitmap red;
    red.SetSize(12, 12);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect{0, 0, 12, 12});
    (void)images.Add(&red, nullptr);
    m_tabs->SetShowFocusRect(false); // it inverts the card's colour to red
    // The tab's width without an image, kept for comparison.
    const int plainWidth = m_tabs->TabRect(2).right - m_tabs->TabRect(2).left;
    m_tabs->SetImages(&images);
    m_tabs->Tabs().Item(2)->ImageIndex = 0;
    m_tabs->SetImageMargin(5);
    Pump();
    const TRect tab = m_tabs->TabRect(2);
    // The image and its 5-pixel margin widen the tab by at least the image's 12 pixels.
    EXPECT_GE(tab.right - tab.left, plainWidth + 12);
    // The bounding box of all red pixels is the image, because the focus rectangle is off.
    const TRect beside = BoundsShown(*m_tabs, clRed);
    EXPECT_EQ(beside.right - beside.left, 12);
    EXPECT_LT(beside.left, (tab.left + tab.right) / 2) << "ipLeft puts it before the caption";

    // ipRight moves the image past where it stood plus its own width.
    m_tabs->SetImagePosition(ipRight);
    Pump();
    EXPECT_GT(BoundsShown(*m_tabs, clRed).left, beside.left + 12) << "ipRight puts it after the caption";

    // A disabled tab greys its image, so no pure red is left.
    m_tabs->Tabs().Item(2)->Enabled = false;
    m_tabs->Invalidate();
    Pump();
    EXPECT_FALSE(ShowsColour(*m_tabs, m_tabs->TabRect(2), clRed));
    // The image list is a local object, so the control lets go of it before the list is destroyed.
    m_tabs->SetImages(nullptr);
}

TEST_F(TabControlTest, TurnedCaptionsStandOnLeftAndRightTabs)
{
    m_tabs->SetBounds(10, 10, 300, 200);
    m_tabs->SetCaptions({"Alpha", "Beta"});
    // Captions turn to run along the side tabs.
    m_tabs->SetTextOrientation(orVertical);
    m_tabs->SetTabIndex(1);
    for (const TKvTabOrientation side : {toLeft, toRight}) {
        SCOPED_TRACE(side);
        m_tabs->SetTabOrientation(side);
        Pump();
        const TRect tab = m_tabs->TabRect(0);
        EXPECT_GT(tab.bottom - tab.top, tab.right - tab.left);
        // Starts inverted, right and bottom at the top-left and left and top at the bottom-right,
        // so the first ink pixel found sets all four sides.
        TRect ink{tab.right, tab.bottom, tab.left, tab.top};
        for (int y = tab.top; y <= tab.bottom; ++y)
            for (int x = tab.left; x <= tab.right; ++x)
                if (At(x, y) == Rgb(clBtnText)) {
                    ink.left = std::min<int>(ink.left, x);
                    ink.right = std::max<int>(ink.right, x);
                    ink.top = std::min<int>(ink.top, y);
                    ink.bottom = std::max<int>(ink.bottom, y);
                }
        // Ink more than twice as tall as wide means the word runs along the tab.
        EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left)) << "the word runs along the tab";
    }
}

// A raster face cannot turn: vertical text takes Verdana in its place, set at run time at once,
// read from form data once the control is loaded.
TEST_F(TabControlTest, VerticalTextTakesVerdanaInPlaceOfARasterFont)
{
    // Installs a raster test font and returns its face name.
    const std::string raster = raster_test_font::Install();
    m_tabs->Font()->SetName(raster);
    ASSERT_FALSE(FontIsTrueType(*m_tabs->Font()));
    // At run time, vertical text replaces the raster face with Verdana straight away.
    m_tabs->SetTextOrientation(orVertical);
    EXPECT_EQ(m_tabs->Font()->Name(), "Verdana");
    EXPECT_TRUE(FontIsTrueType(*m_tabs->Font()));

    m_tabs->SetTextOrientation(orHorizontal);
    m_tabs->Font()->SetName(raster);
    for (const TOrientation orientation : {orHorizontal, orVertical}) {
        // While loading, the orientation is stored without touching the font. Loaded then switches
        // to Verdana only for vertical text.
        m_tabs->SetComponentStateFlag(csLoading, true);
        m_tabs->SetTextOrientation(orientation);
        EXPECT_EQ(m_tabs->Font()->Name(), raster) << "nothing changes while loading";
        m_tabs->Loaded();
        EXPECT_EQ(m_tabs->Font()->Name(), orientation == orVertical ? "Verdana" : raster) << orientation;
    }
}

TEST_F(TabControlTest, TheCloseButtonClosesOnlyWhatOnCloseAllows)
{
    m_tabs->SetShowCloseButton(true);
    Pump();
    TKvTabCloseButton* close = m_tabs->CloseButton();
    ASSERT_NE(close, nullptr);
    // The close button stands beyond the last tab and fits within the strip's fixed height.
    EXPECT_GT(close->Left(), m_tabs->TabRect(2).right) << "at the end the tabs run toward";
    EXPECT_LT(close->Top() + close->Height(), m_tabs->FixedDimension() + 1);
    int asked = 0;
    bool allow = false;
    // Counts each time OnClose asks, and refuses every close.
    m_tabs->SetOnClose(TKvTabCloseEvent::FromFunction([&](TObject*, bool& allowClose) {
        ++asked;
        allowClose = allow;
    }));
    // Pressed, dragged outside and released there: no click, so OnClose is not asked.
    Press(*close, POINT{3, 3}, true);
    MoveHeld(*close, POINT{close->Width() + 20, 3});
    Press(*close, POINT{close->Width() + 20, 3}, false);
    EXPECT_EQ(asked, 0) << "released outside, nothing is asked";
    // A full click inside asks once.
    Click(*close, POINT{3, 3});
    EXPECT_EQ(asked, 1);
}

// The scroller and both buttons wear the tab control's flat colour, adjusted, as their frame
// colour: given when each is made and passed on at every change; their own change repaints.
TEST_F(TabControlTest, TheScrollerAndButtonsFramesFollowTheAdjustedFlatColour)
{
    // Seven wide captions make the scroller appear, alongside the close and menu buttons.
    m_tabs->SetCaptions({"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF", "GGGGGG"});
    m_tabs->SetFlatColor(clMaroon);
    m_tabs->SetShowCloseButton(true);
    m_tabs->SetShowMenuButton(true);
    Pump();
    ASSERT_NE(m_tabs->Scroller(), nullptr);
    const std::vector<TCustomControl*> children{m_tabs->Scroller(), m_tabs->CloseButton(), m_tabs->MenuButton()};
    // Reads each child's published FrameColor through run-time type information, so the three
    // classes need no shared base.
    const auto frameOf = [](TCustomControl* child) { return static_cast<TColor>(GetOrdProp(*child, "FrameColor")); };
    for (TCustomControl* child : children)
        EXPECT_EQ(frameOf(child), clMaroon) << child->ClassName();
    // With an adjustment of 40, each frame becomes the flat colour shifted by 40.
    m_tabs->SetFlatColorAdjustment(40);
    m_tabs->SetFlatColor(clNavy);
    Pump();
    for (TCustomControl* child : children) {
        EXPECT_EQ(frameOf(child), ShiftLuminance(clNavy, 40)) << child->ClassName();
        // The left edge is drawn as the frame colour lightened by 30.
        EXPECT_EQ(Shown(*child, POINT{0, child->Height() / 2}), Rgb(LightenLuminance(ShiftLuminance(clNavy, 40), 30)))
            << child->ClassName();
    }
    // A frame colour set on the child itself repaints it.
    TKvTabCloseButton& close = *m_tabs->CloseButton();
    close.SetFrameColor(clGreen);
    Pump();
    EXPECT_EQ(Shown(close, POINT{0, close.Height() / 2}), Rgb(LightenLuminance(clGreen, 30)));
}

// Form data sets the frame colour of each and the scroller's orientation; the events are
// published, the menu button's too, though nothing fires it.
TEST_F(TabControlTest, FormDataReadsTheScrollerAndButtonsProperties)
{
    // The buttons and the overflowing captions make all three children exist.
    m_tabs->SetShowCloseButton(true);
    m_tabs->SetShowMenuButton(true);
    m_tabs->SetCaptions({"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD", "EEEEEE", "FFFFFF", "GGGGGG"});
    Pump();
    TKvTabScroller& scroller = *m_tabs->Scroller();
    (void)ReadComponentText("object Scroller: TKvTabScroller\n  FrameColor = clRed\n  Orientation = orVertical\nend\n",
                            &scroller);
    // Reading form text into the existing scroller sets its frame colour and orientation; the
    // close and menu buttons read theirs the same way.
    EXPECT_EQ(scroller.FrameColor(), clRed);
    EXPECT_EQ(scroller.Orientation(), orVertical);
    (void)ReadComponentText("object Close: TKvTabCloseButton\n  FrameColor = clLime\nend\n", m_tabs->CloseButton());
    EXPECT_EQ(m_tabs->CloseButton()->FrameColor(), clLime);
    (void)ReadComponentText("object Menu: TKvTabMenuButton\n  FrameColor = clBlue\nend\n", m_tabs->MenuButton());
    EXPECT_EQ(m_tabs->MenuButton()->FrameColor(), clBlue);
    // The scroller's two click events are published.
    for (const char* event : {"OnUpRightClick", "OnDownLeftClick"})
        EXPECT_TRUE(IsPublishedProp(scroller, event)) << event;
    // The close button's OnClose and the menu button's OnDisplayMenu are published.
    EXPECT_TRUE(IsPublishedProp(*m_tabs->CloseButton(), "OnClose"));
    EXPECT_TRUE(IsPublishedProp(*m_tabs->MenuButton(), "OnDisplayMenu"));
}

} // namespace
