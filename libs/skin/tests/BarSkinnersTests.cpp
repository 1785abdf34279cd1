/*
 * Pixel tests for the skinning of status bars, group boxes, panels and tab controls on a form
 * shown by SkinnedFormFixture. Each test adds controls, calls ShowSkinned, and compares Shown
 * pixels of the form's whole window with pixels of skin element pictures. FramePixel reads those
 * pictures, and SwapRB brings both sides to 0xRRGGBB. At maps a point of a control's client area
 * into the window through the fixed ClientOrigin. Other tests check skinner lifetime: a destroyed
 * window marks its skinner dead, recreated and reparented controls stay skinned, and repeated
 * create-and-free rounds leave the skinner count unchanged.
 */
#include "SkinTestImages.h"
#include "SkinnedFormFixture.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/SkinTypes.h"
#include "libs/skin/controls/SkinContainers.h"
#include "libs/skin/controls/SkinStatusBar.h"
#include "libs/skin/controls/SkinTab.h"
#include "libs/skin/controls/SkinUpDown.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "platform/classlib/forms/comctrls/ComCtrlsStatusBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/winapi/controls/CommCtrl.h"
#include "platform/winapi/controls/StatusBar.h"
#include "platform/winapi/controls/TabControl.h"
#include "platform/winapi/user/Button.h"

#include <array>
#include <functional>

namespace {

// The client area's origin in the skinned window: left border 4, caption bar 26.
constexpr POINT ClientOrigin{4, 26};

// Swaps the lowest and the third byte. For example, 0x0000FF becomes 0xFF0000, which turns a
// COLORREF (0x00BBGGRR) into 0xRRGGBB.
std::uint32_t SwapRB(std::uint32_t colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The pixel (0xRRGGBB) of frame `frame` of `frames` at (x, y) of the frame; negative coordinates
// count from the frame's right or bottom edge.
std::uint32_t FramePixel(TBitmap& picture, int frames, int frame, int x, int y)
{
    // Frames lie side by side at equal width. For example, a 90-pixel picture with 3 frames gives
    // a width of 30, and frame 2 at x -1 reads column 30 + 29 = 59.
    const int width = picture.Width() / frames;
    const int px = x < 0 ? width + x : x;
    const int py = y < 0 ? picture.Height() + y : y;
    return SwapRB(static_cast<std::uint32_t>(PixelAt(picture, width * (frame - 1) + px, py)) & 0xFFFFFF);
}

} // namespace

class BarSkinnersTest : public SkinnedFormFixture {
protected:
    // A point of the control's client area in the form's whole window.
    static POINT At(const TControl& control, POINT local)
    {
        // Left and Top are taken as offsets in the form's client area, so this holds for controls
        // placed on the form or on a panel at (0,0).
        return POINT{ClientOrigin.x + control.Left() + local.x, ClientOrigin.y + control.Top() + local.y};
    }

    [[nodiscard]] TDataSkinObject& Element(const char* name) const
    {
        TDataSkinObject* element = m_data->Elements().Element(name);
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }

    // ColorToRGB resolves system colours such as clBtnText before the swap, so Colour values
    // compare directly with Shown pixels.
    [[nodiscard]] std::uint32_t Colour(TColor colour) const { return SwapRB(ColorToRGB(colour) & 0xFFFFFF); }

    TStatusBar* AddStatusBar()
    {
        auto* bar = new TStatusBar(m_form.get());
        bar->SetParent(m_form.get());
        // alNone keeps the bar at the bounds given below, instead of docking it to the form's
        // bottom.
        bar->SetAlign(alNone);
        bar->SetBounds(10, 280, 380, 22);
        // There is one panel per bevel, in the order lowered, raised, flat, each 90 pixels wide.
        // The tests expect panel i to wear StatusBarEdges frame i + 1.
        for (const auto& [text, bevel] :
             {std::pair{"Lowered", pbLowered}, std::pair{"Raised", pbRaised}, std::pair{"Flat", pbNone}}) {
            TStatusPanel* panel = bar->Panels()->Add();
            panel->SetText(text);
            panel->SetBevel(bevel);
            panel->SetWidth(90);
        }
        return bar;
    }

    // Three sheets, the first active.
    TPageControl* AddPageControl(int tag = 0)
    {
        auto* pages = new TPageControl(m_form.get());
        pages->SetParent(m_form.get());
        pages->SetTag(tag);
        pages->SetBounds(20, 20, 300, 160);
        for (const char* caption : {"First", "Second", "Third"}) {
            auto* sheet = new TTabSheet(m_form.get());
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
        }
        // Choosing page 0 here makes tab 0 the one that shows the active frame.
        pages->SetActivePageIndex(0);
        return pages;
    }

    // The tab's rectangle in its control.
    static RECT TabRect(HWND tabs, int index)
    {
        RECT rect{};
        // The rectangle is in the tab control's client coordinates. A failed query is flagged and
        // returns zeros.
        EXPECT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }

    // Whether the top-left corner of the tab (drawn one pixel lower) shows frame `frame` of the
    // Tabs picture, where that picture is not transparent. `window` maps a point of the tab
    // control to the form's whole window.
    void ExpectTabFrame(const std::function<POINT(POINT)>& window, HWND tabs, int index, int frame) const
    {
        // The Tabs picture has 5 frames. Only its top-left corner, LeftWidth by TopHeight, is
        // compared.
        TDataSkinObject& element = Element("Tabs");
        const RECT tab = TabRect(tabs, index);
        int compared = 0;
        for (int y = 0; y < element.TopHeight; ++y)
            for (int x = 0; x < element.LeftWidth; ++x) {
                const std::uint32_t expected = FramePixel(element.Image, 5, frame, x, y);
                // Magenta pixels count as transparent and are skipped. The compared counter
                // ensures that a corner made only of magenta cannot pass without checking
                // anything.
                if (expected == 0xFF00FF)
                    continue;
                ++compared;
                ASSERT_EQ(Shown(window({tab.left + x, tab.top + 1 + y})), expected)
                    << "tab " << index << " frame " << frame << " at " << x << "," << y;
            }
        EXPECT_GT(compared, 0);
    }

    void ExpectTabFrame(TWinControl& control, int index, int frame) const
    {
        ExpectTabFrame([&](POINT p) { return At(control, p); }, control.Handle(), index, frame);
    }

    // Answers WM_SKIN_CLOSETAB on the form with `answer`, counting the requests.
    void AnswerCloseRequests(LRESULT answer)
    {
        // The previous handler is chained for every other message. Calling this twice stacks the
        // handlers, and the newest one answers WM_SKIN_CLOSETAB without passing it on, so each
        // request is counted once.
        const TWndMethod old = m_form->WindowProc();
        m_form->SetWindowProc([this, old, answer](TMessage& message) {
            if (message.Msg != WM_SKIN_CLOSETAB) {
                old(message);
                return;
            }
            ++m_closeRequests;
            // As the close tests show, an answer of 1 keeps the page and an answer of 0 lets it be
            // freed.
            message.Result = answer;
        });
    }

    int m_closeRequests = 0;
};

TEST_F(BarSkinnersTest, StatusBarPanelsWearTheirBevelsFramesAndTheLastReachesTheEnd)
{
    TStatusBar* bar = AddStatusBar();
    ShowSkinned();
    TBitmap& edges = Element("StatusBarEdges").Image;
    for (int i = 0; i < 3; ++i) {
        RECT panel{};
        ASSERT_TRUE(SendMessageA(bar->Handle(), SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&panel)));
        // A panel's frame reaches 2 pixels past its SB_GETRECT right edge, and the last one
        // reaches the bar's end. For example, panel 0 with right 90 is checked at x 91.
        const int right = i == 2 ? bar->Width() : panel.right + 2;
        EXPECT_EQ(Shown(At(*bar, {panel.left, panel.top})), FramePixel(edges, 3, i + 1, 0, 0)) << i;
        EXPECT_EQ(Shown(At(*bar, {right - 1, panel.bottom - 1})), FramePixel(edges, 3, i + 1, -1, -1)) << i;
    }
}

TEST_F(BarSkinnersTest, StatusBarSimpleModeIsOneLoweredFrameAndTheGripFollowsTheStyle)
{
    TStatusBar* bar = AddStatusBar();
    bar->SetSimplePanel(true);
    bar->SetSizeGrip(false);
    ShowSkinned();
    TBitmap& edges = Element("StatusBarEdges").Image;
    // In simple mode, frame 1 alone spans the whole bar, from corner to corner.
    EXPECT_EQ(Shown(At(*bar, {0, 0})), FramePixel(edges, 3, 1, 0, 0));
    EXPECT_EQ(Shown(At(*bar, {bar->Width() - 1, bar->Height() - 1})), FramePixel(edges, 3, 1, -1, -1));

    // The grip is ExtraImages' fifth frame at the bottom-right corner, one pixel in.
    TDataSkinObject& extra = Element("ExtraImages");
    const int gripWidth = extra.Image.Width() / extra.Frame;
    const int gripHeight = extra.Image.Height();
    // The grip sits one pixel in from the bottom-right corner. When the grip is taller than the
    // bar, its y is negative, and those rows are skipped below.
    const POINT grip{bar->Width() - 1 - gripWidth, bar->Height() - 1 - gripHeight};
    const auto gripShown = [&] {
        int matching = 0;
        int opaque = 0;
        for (int y = 0; y < gripHeight; ++y)
            for (int x = 0; x < gripWidth; ++x) {
                const std::uint32_t expected = FramePixel(extra.Image, extra.Frame, 5, x, y);
                if (expected == 0xFF00FF || grip.y + y < 0)
                    continue;
                ++opaque;
                matching += Shown(At(*bar, {grip.x + x, grip.y + y})) == expected;
            }
        // The grip counts as shown only when at least one opaque pixel exists and every opaque
        // pixel matches.
        return opaque > 0 && matching == opaque;
    };
    EXPECT_FALSE(gripShown());
    bar->SetSizeGrip(true);
    Pump();
    // Switching the grip on and pumping messages repaints it.
    EXPECT_TRUE(gripShown());
}

TEST_F(BarSkinnersTest, OwnerDrawnPanelsGetTheirFrameAndTheHandlerDrawsOverIt)
{
    TStatusBar* bar = AddStatusBar();
    bar->Panels()->Items(1)->SetStyle(psOwnerDraw);
    std::vector<std::pair<int, RECT>> drawn;
    bar->SetOnDrawPanel(TDrawPanelEvent::FromFunction(
        [&](TCustomStatusBar*, TStatusPanel* panel, const TRect& rect) { drawn.emplace_back(panel->Index(), rect); }));
    ShowSkinned();
    ASSERT_FALSE(drawn.empty());
    RECT second{};
    ASSERT_TRUE(SendMessageA(bar->Handle(), SB_GETRECT, 1, reinterpret_cast<LPARAM>(&second)));
    bool secondDrawn = false;
    for (const auto& [index, rect] : drawn)
        if (index == 1) {
            secondDrawn = true;
            // The handler gets the panel rectangle inset by 2 on each side, so it draws inside the
            // skin frame. The frame itself still shows at the corner, as checked below.
            EXPECT_EQ(rect.left, second.left + 2);
            EXPECT_EQ(rect.top, second.top + 2);
            EXPECT_EQ(rect.right, second.right - 2);
            EXPECT_EQ(rect.bottom, second.bottom - 2);
        }
    EXPECT_TRUE(secondDrawn);
    EXPECT_EQ(Shown(At(*bar, {second.left, second.top})), FramePixel(Element("StatusBarEdges").Image, 3, 2, 0, 0));
    // The handler is cleared because its lambda captures the local vector drawn.
    bar->SetOnDrawPanel({});
}

TEST_F(BarSkinnersTest, GroupBoxIsARoundedShadowFrameWithItsCaptionInTheLine)
{
    auto* group = new TGroupBox(m_form.get());
    group->SetParent(m_form.get());
    group->SetBounds(20, 130, 220, 100);
    group->SetCaption("Group");
    ShowSkinned();
    const TSkinColours& colours = m_data->Elements().Colours();
    const std::uint32_t face = Colour(colours.ButtonFace);
    const std::uint32_t shadow = Colour(colours.ButtonShadow);
    // The box is 220x100. Column 0 shows the face and column 1 the rounded frame, one pixel in.
    // Column 218 and row 98 are the right and bottom edges, and the centre is face.
    EXPECT_EQ(Shown(At(*group, {0, 50})), face);
    EXPECT_EQ(Shown(At(*group, {1, 50})), shadow);
    EXPECT_EQ(Shown(At(*group, {218, 50})), shadow);
    EXPECT_EQ(Shown(At(*group, {100, 98})), shadow);
    EXPECT_EQ(Shown(At(*group, {100, 50})), face);
    // The top line runs at half the font's height; the caption's cell covers it from x 8.
    int line = -1;
    // The top line is found by scanning rows 0 to 19 at x 150, well past the caption.
    for (int y = 0; y < 20 && line < 0; ++y)
        if (Shown(At(*group, {150, y})) == shadow)
            line = y;
    ASSERT_GE(line, 0);
    EXPECT_EQ(Shown(At(*group, {7, line})), shadow);
    for (int x = 8; x < 30; ++x)
        EXPECT_NE(Shown(At(*group, {x, line})), shadow) << x;
}

TEST_F(BarSkinnersTest, ABareRightAlignedGroupBoxHasItsCaptionEightPixelsFromTheRight)
{
    ShowSkinned();
    // This is a bare BUTTON window with no class-library control. WS_EX_RIGHT is set after
    // creation, so the skinner must read the style when it paints.
    RegisterButtonClass();
    const HWND box = CreateWindowExA(0, "BUTTON", "Right", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 40, 150, 200, 80,
                                     Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    (void)SetWindowLongA(box, GWL_EXSTYLE, WS_EX_RIGHT);
    auto skinner = std::make_unique<TSkinGroupBox>();
    TSkinGroupBox& attached = *skinner;
    // Ownership moves to the manager. attached still refers to the same object, because moving a
    // unique_ptr leaves the pointee in place.
    ASSERT_TRUE(Skinner()->AddSkinner(std::move(skinner)));
    attached.AttachWindow(*Skinner(), box);
    (void)InvalidateRect(box, nullptr, TRUE);
    Pump();
    const TSkinColours& colours = m_data->Elements().Colours();
    const std::uint32_t face = Colour(colours.ButtonFace);
    const std::uint32_t shadow = Colour(colours.ButtonShadow);
    const auto at = [](int x, int y) { return POINT{ClientOrigin.x + 40 + x, ClientOrigin.y + 150 + y}; };
    // The window's own frame is covered, the rounded one drawn one pixel in.
    EXPECT_EQ(Shown(at(0, 40)), face);
    EXPECT_EQ(Shown(at(1, 40)), shadow);
    // The caption's ink: the dark pixels of its text.
    const auto dark = [](std::uint32_t pixel) { return (pixel >> 16) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 300; };
    int inkRight = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 200; ++x)
            if (dark(Shown(at(x, y))))
                inkRight = std::max(inkRight, x);
    // Together the two checks put the rightmost ink at x 188 to 191, just inside the 8-pixel right
    // margin of the 200-wide box.
    EXPECT_LT(inkRight, 200 - 8);
    EXPECT_GE(inkRight, 200 - 8 - 4);
    (void)DestroyWindow(box);
    EXPECT_TRUE(attached.IsDead());
}

TEST_F(BarSkinnersTest, APanelTakesTheFaceColourWhileSkinnedAndGetsItsOwnBack)
{
    auto* panel = new TPanel(m_form.get());
    panel->SetParent(m_form.get());
    panel->SetBounds(20, 20, 100, 60);
    panel->SetColor(clRed);
    panel->SetParentBackground(true);
    ShowSkinned();
    // While skinned, the panel takes ButtonFace and loses ParentBackground. Deactivating the skin
    // and advancing by ActionDelay restores red and ParentBackground.
    EXPECT_EQ(panel->Color(), m_data->Elements().Colours().ButtonFace);
    EXPECT_FALSE(panel->ParentBackground());
    // Passive: the panel answers for itself.
    EXPECT_NE(SendMessageA(panel->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
    m_data->SetActive(false);
    Advance(TSkinManage::ActionDelay);
    EXPECT_EQ(panel->Color(), clRed);
    EXPECT_TRUE(panel->ParentBackground());
}

TEST_F(BarSkinnersTest, PageControlTabsShowTheirFramesAndSwitchByClick)
{
    TPageControl* pages = AddPageControl();
    ShowSkinned();
    // The active tab wears frame 2 and the others frame 1. After the click below, the frames swap.
    ExpectTabFrame(*pages, 0, 2);
    ExpectTabFrame(*pages, 1, 1);
    ExpectTabFrame(*pages, 2, 1);
    // The pane's border is the Tabs "Border" picture, its corners at their own size.
    TDataSkinBorder& tabs = *m_data->Elements().BorderElement("Tabs");
    RECT pane{0, 0, pages->Width(), pages->Height()};
    (void)SendMessageA(pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
    // TCM_ADJUSTRECT with FALSE gives the display area. Inflating it by 4 reaches the outer edge
    // of the pane's border, whose bottom corners are then compared.
    InflateRect(&pane, 4, 4);
    EXPECT_EQ(Shown(At(*pages, {pane.left, pane.bottom - 1})), FramePixel(tabs.Glyph, 1, 1, 0, -1));
    EXPECT_EQ(Shown(At(*pages, {pane.right - 1, pane.bottom - 1})), FramePixel(tabs.Glyph, 1, 1, -1, -1));

    const RECT second = TabRect(pages->Handle(), 1);
    // The click lands at the centre of the second tab.
    const POINT click = At(*pages, {(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    Button(click, true);
    Button(click, false);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    ExpectTabFrame(*pages, 0, 1);
    ExpectTabFrame(*pages, 1, 2);
}

// The chosen tab stands apart from its neighbours by joining its pane: the pane's border is open
// under it, showing the pane's face, and closed under the others.
TEST_F(BarSkinnersTest, TheChosenTabOpensIntoItsPane)
{
    TPageControl* pages = AddPageControl();
    ShowSkinned();
    const std::uint32_t face = Colour(m_data->Elements().Colours().ButtonFace);
    const std::uint32_t outline = FramePixel(m_data->Elements().BorderElement("Tabs")->Glyph, 1, 1, 0, 0);
    // If the face and the outline were the same colour, the row checks below could not tell open
    // from closed.
    ASSERT_NE(face, outline);
    RECT pane{0, 0, pages->Width(), pages->Height()};
    (void)SendMessageA(pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
    InflateRect(&pane, 4, 4);
    for (const int chosen : {0, 1}) {
        pages->SetActivePageIndex(chosen);
        Pump();
        for (const int index : {0, 1, 2}) {
            const RECT tab = TabRect(pages->Handle(), index);
            // The rows just inside the pane's top edge, under each tab's centre, must show the
            // face only for the chosen tab.
            for (const int y : {pane.top + 1, pane.top + 2})
                EXPECT_EQ(Shown(At(*pages, {(tab.left + tab.right) / 2, y})) == face, index == chosen)
                    << "tab " << index << " with tab " << chosen << " chosen, row " << y;
        }
    }
}

TEST_F(BarSkinnersTest, AnOverflowingRowShowsSkinnedScrollArrowsThatScroll)
{
    TPageControl* pages = AddPageControl();
    for (const char* caption : {"Fourth", "Fifth", "Sixth", "Seventh"}) {
        auto* sheet = new TTabSheet(m_form.get());
        sheet->SetPageControl(pages);
        sheet->SetCaption(caption);
    }
    pages->SetActivePageIndex(0);
    // Seven tabs in 180 pixels overflow the row, so the control shows its scroll arrows.
    pages->SetWidth(180);
    ShowSkinned();
    std::array<RECT, 2> arrows{};
    const auto arrowFlags = [&] {
        // The message fills arrows with the left and right arrow rectangles and returns their
        // flags.
        return SendMessageA(pages->Handle(), TCM_GETSCROLLARROWS, 0, reinterpret_cast<LPARAM>(arrows.data()));
    };
    // Each arrow shows, pixel for pixel, the half of a skinned up-down in its state.
    const auto expectArrow = [&](int side, TUpDownHalfState state) {
        const RECT& arrow = arrows[static_cast<std::size_t>(side)];
        TBitmap expected;
        expected.SetPixelFormat(pf24bit);
        expected.SetSize(arrow.right - arrow.left, arrow.bottom - arrow.top);
        const RECT whole{0, 0, expected.Width(), expected.Height()};
        // The expected bitmap is first filled with ButtonFace, so the transparent parts of the
        // up-down half compare against the face.
        FillRectColor(expected.Canvas()->Handle(), whole, m_data->Elements().Colours().ButtonFace);
        DrawSkinUpDownHalf(expected.Canvas()->Handle(), whole, *m_data, true, side, state);
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(Shown(At(*pages, {arrow.left + x, arrow.top + y})), Colour(PixelAt(expected, x, y)))
                    << "arrow " << side << " at " << x << "," << y;
    };
    // At the start only the right arrow is enabled, so the left half is drawn disabled.
    ASSERT_EQ(arrowFlags(), TCSA_SHOWN | TCSA_RIGHTENABLED);
    expectArrow(0, udsDisabled);
    expectArrow(1, udsNormal);

    const RECT firstBefore = TabRect(pages->Handle(), 0);
    const POINT right = At(*pages, {(arrows[1].left + arrows[1].right) / 2, (arrows[1].top + arrows[1].bottom) / 2});
    Button(right, true);
    Button(right, false);
    Pump();
    // The row scrolls by one tab; the page stays.
    EXPECT_LT(TabRect(pages->Handle(), 0).left, firstBefore.left);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    ASSERT_EQ(arrowFlags() & TCSA_LEFTENABLED, TCSA_LEFTENABLED);
    expectArrow(0, udsNormal);
}

TEST_F(BarSkinnersTest, CloseCrossesFreeTheirPageUnlessTheFormObjects)
{
    // With TabCloseButtonsTag, a cross sits 5 pixels in from the tab's right edge and 5 pixels
    // below its top, which is drawn one pixel lower.
    TPageControl* pages = AddPageControl(TabCloseButtonsTag);
    ShowSkinned();
    const auto cross = [&](int index) {
        const RECT tab = TabRect(pages->Handle(), index);
        return At(*pages, {tab.right - 5, tab.top + 1 + 5});
    };
    TTabSheet* third = pages->Pages(2);
    // An answer of 1 keeps the page: one request is counted and all three pages remain.
    AnswerCloseRequests(1);
    Button(cross(2), true);
    Button(cross(2), false);
    EXPECT_EQ(m_closeRequests, 1);
    EXPECT_EQ(pages->PageCount(), 3);

    // This handler stacks on the first one, so the counter keeps running while the new answer of 0
    // frees the page.
    AnswerCloseRequests(0);
    Button(cross(1), true);
    Button(cross(1), false);
    EXPECT_EQ(pages->PageCount(), 2);
    // The click does not choose the tab, and the page that went is the one clicked.
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    // Freeing page 1 moves the former third page to index 1.
    EXPECT_EQ(pages->Pages(1), third);
    // Off the cross, a click chooses the tab as usual.
    const RECT tab = TabRect(pages->Handle(), 1);
    // A click near the tab's bottom-left corner misses the cross.
    Button(At(*pages, {tab.left + 6, tab.bottom - 4}), true);
    Button(At(*pages, {tab.left + 6, tab.bottom - 4}), false);
    EXPECT_EQ(pages->ActivePage(), third);
    EXPECT_EQ(pages->PageCount(), 2);
}

TEST_F(BarSkinnersTest, CloseCrossesNeedTheTag)
{
    TPageControl* pages = AddPageControl();
    ShowSkinned();
    AnswerCloseRequests(0);
    const RECT tab = TabRect(pages->Handle(), 2);
    // Without the tag, a click at the cross's spot only chooses tab 2, and no request is sent.
    Button(At(*pages, {tab.right - 5, tab.top + 6}), true);
    Button(At(*pages, {tab.right - 5, tab.top + 6}), false);
    EXPECT_EQ(m_closeRequests, 0);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
}

TEST_F(BarSkinnersTest, ABareTabWindowIsSkinnedAndDropsItsSkinnerWhenDestroyed)
{
    ShowSkinned();
    InitCommonControls();
    const HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 30, 200, 240, 80, Window(), nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(tabs, nullptr);
    // The last text is longer than the skinner's buffer: it is cut, never overrun.
    for (const std::string& text : {std::string("Alpha"), std::string("Beta"), std::string(150, 'c')}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text.c_str());
        (void)SendMessageA(tabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
    }
    (void)SendMessageA(tabs, TCM_SETCURFOCUS, 1, 0);
    // The window has no class-library control, so it is skinned as a foreign window. Tab 1 then
    // shows frame 2 and tab 0 frame 1.
    Skinner()->SkinForeignWindow(tabs);
    Pump();
    const auto at = [](POINT p) { return POINT{ClientOrigin.x + 30 + p.x, ClientOrigin.y + 200 + p.y}; };
    ExpectTabFrame(at, tabs, 0, 1);
    ExpectTabFrame(at, tabs, 1, 2);
    TSkinControl* skinner = Skinner()->FindSkinner(tabs);
    ASSERT_NE(skinner, nullptr);
    (void)DestroyWindow(tabs);
    // The skinner object outlives its window and is only marked dead.
    EXPECT_TRUE(skinner->IsDead());
}

TEST_F(BarSkinnersTest, SkinnedBarsAndTabsFollowARecreatedWindowAndANewParent)
{
    TStatusBar* bar = AddStatusBar();
    TPageControl* pages = AddPageControl();
    ShowSkinned();
    // Recreating the windows gives new handles. The panel is placed at (0,0), so At still maps the
    // pages after they move into it.
    bar->RecreateWnd();
    pages->RecreateWnd();
    auto* panel = new TPanel(m_form.get());
    panel->SetParent(m_form.get());
    panel->SetBounds(0, 0, 400, 250);
    Skinner()->SkinChildren();
    pages->SetParent(panel);
    Pump();
    for (TWinControl* control : std::initializer_list<TWinControl*>{bar, pages})
        EXPECT_EQ(SendMessageA(control->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1) << control->ClassName();
    RECT first{};
    ASSERT_TRUE(SendMessageA(bar->Handle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first)));
    EXPECT_EQ(Shown(At(*bar, {first.left, first.top})), FramePixel(Element("StatusBarEdges").Image, 3, 1, 0, 0));
    ExpectTabFrame([&](POINT p) { return At(*pages, p); }, pages->Handle(), 0, 2);
}

TEST_F(BarSkinnersTest, CreatingAndFreeingAThousandBarsBoxesAndTabsLeavesNoSkinnerBehind)
{
    ShowSkinned();
    // The baseline count is taken once the form is shown. 250 rounds of four controls make a
    // thousand.
    const std::size_t settled = Skinner()->Skinners().size();
    for (int round = 0; round < 250; ++round) {
        TStatusBar* bar = AddStatusBar();
        auto* group = new TGroupBox(m_form.get());
        group->SetParent(m_form.get());
        auto* panel = new TPanel(m_form.get());
        panel->SetParent(m_form.get());
        auto* tabs = new TTabControl(m_form.get());
        tabs->SetParent(m_form.get());
        (void)tabs->Tabs()->Add("Only");
        Skinner()->SkinChildren();
        ASSERT_EQ(SendMessageA(tabs->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
        // Freed in turn: by the control's own destructor, by its window going first.
        delete bar;
        group->DestroyHandle();
        delete group;
        delete tabs;
        delete panel;
    }
    // A last SkinChildren runs before the count must return to the baseline.
    Skinner()->SkinChildren();
    EXPECT_EQ(Skinner()->Skinners().size(), settled);
}

TEST_F(BarSkinnersTest, WithoutATabsPictureThePageControlPaintsItsOwnLabels)
{
    // The package is loaded without Tabs.bmp.
    ASSERT_TRUE(LoadPackage(OurSkinPackage(Without("Tabs.bmp"))));
    TPageControl* pages = AddPageControl();
    ShowSkinned();
    const RECT second = TabRect(pages->Handle(), 1);
    int text = 0;
    // More than 10 pixels in clBtnText inside the second tab mean its label was drawn.
    const std::uint32_t ink = Colour(clBtnText);
    for (int y = second.top; y < second.bottom; ++y)
        for (int x = second.left; x < second.right; ++x)
            text += Shown(At(*pages, {x, y})) == ink ? 1 : 0;
    EXPECT_GT(text, 10);
}

TEST_F(BarSkinnersTest, ButtonStyleTabsWearTheSkinsButtonFaces)
{
    ShowSkinned();
    InitCommonControls();
    const HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | TCS_BUTTONS, 30, 200, 240, 80,
                                      Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(tabs, nullptr);
    for (const char* text : {"Alpha", "Beta"}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text);
        (void)SendMessageA(tabs, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&item));
    }
    (void)SendMessageA(tabs, TCM_SETCURFOCUS, 1, 0);
    Skinner()->SkinForeignWindow(tabs);
    Pump();
    // Button-style tabs get the TSkinTabBtn skinner.
    ASSERT_NE(dynamic_cast<TSkinTabBtn*>(Skinner()->FindSkinner(tabs)), nullptr);
    // Each tab is the Buttons picture's frame drawn at its size: normal, then pressed.
    TDataSkinButton& faces = m_data->Elements().Buttons();
    for (int index = 0; index < 2; ++index) {
        const RECT tab = TabRect(tabs, index);
        TBitmap expected;
        expected.SetPixelFormat(pf24bit);
        expected.SetSize(tab.right - tab.left, tab.bottom - tab.top);
        // The expected face is the Buttons picture (5 frames) drawn at the tab's size with frame
        // index + 1: tab 0 normal, tab 1 pressed. One pixel, 2 in and at mid height, is compared
        // with the tab drawn one pixel lower.
        DrawElement(expected.Canvas()->Handle(), Rect(0, 0, expected.Width(), expected.Height()), faces.Image, false,
                    faces.Tile == 1, false, 5, index + 1,
                    TSkinMargins{faces.LeftWidth, faces.TopHeight, faces.RightWidth, faces.BottomHeight});
        const POINT inside{2, expected.Height() / 2};
        EXPECT_EQ(Shown({ClientOrigin.x + 30 + tab.left + inside.x, ClientOrigin.y + 200 + tab.top + 1 + inside.y}),
                  SwapRB(static_cast<std::uint32_t>(PixelAt(expected, inside.x, inside.y)) & 0xFFFFFF))
            << "tab " << index;
    }
    (void)DestroyWindow(tabs);
}
