/*
 * Checks client-area painting: clipping by WS_CLIPCHILDREN and WS_CLIPSIBLINGS, window regions,
 * the order and merging of WM_PAINT, RedrawWindow and UpdateWindow, WM_SETREDRAW, repainting after
 * children are hidden or restacked, ScrollWindowEx, WM_PRINT, and what each turn hands to the
 * display backend. Windows come from the PaintTest fixture and each fills its client area with one
 * colour, so a presented pixel shows which window painted it last. Log reads the fixture's message
 * log to count or order messages. One test installs a CountingDisplay to record Present calls,
 * then selects the headless display again.
 */
#include "PaintFixture.h"

#include <algorithm>
#include <array>

namespace {

constexpr COLORREF RED = RGB(200, 0, 0);
// Distinct client colours, so each pixel shows which window painted it.
constexpr COLORREF BLUE = RGB(0, 0, 200);
constexpr COLORREF GREEN = RGB(0, 160, 0);

// Counts what reaches the screen: one Present per window and turn, only the dirty rectangles.
class CountingDisplay final : public DisplayBackend {
public:
    [[nodiscard]] std::string Name() const override { return "counting"; }
    // Keeps only the window id and the dirty rectangles of each call; the surface is not read.
    void Present(WindowId id, const Surface&, const std::vector<RECT>& dirty) override
    {
        presents.emplace_back(id, dirty);
    }
    std::vector<std::pair<WindowId, std::vector<RECT>>> presents;
};

// Union of all the rectangles, starting from an empty RECT; UnionRect ignores an empty rectangle,
// so the start adds nothing and an empty list gives an empty result.
RECT Bounds(const std::vector<RECT>& rects)
{
    RECT all{};
    for (const RECT& rect : rects)
        (void)UnionRect(&all, &all, &rect);
    return all;
}

TEST_F(PaintTest, ParentWithClipChildrenNeverPaintsOverItsChildren)
{
    struct Case {
        DWORD parentStyle;
        const char* what;
    };
    // The same scene with and without WS_CLIPCHILDREN on the parent: the picture must end the
    // same, and only the number of WM_PAINT messages may differ.
    for (const Case& test : {Case{WS_CLIPCHILDREN, "clipped parent"}, Case{0, "unclipped parent"}}) {
        const HWND parent = Top(WS_POPUP | WS_VISIBLE | test.parentStyle, {0, 0, 100, 80}, RED);
        (void)Child(parent, WS_VISIBLE, {10, 10, 40, 40}, BLUE);
        Pump();
        // Cleared after the first pump, so only the paints caused by the invalidation are counted.
        MessageLog::Instance().Clear();
        // Unclipped, the parent paints over its child first and the child repaints after it.
        ASSERT_TRUE(InvalidateRect(parent, nullptr, TRUE));
        Pump();
        EXPECT_EQ(Shown(parent, 20, 20), Rgb(BLUE)) << test.what;
        EXPECT_EQ(Shown(parent, 5, 5), Rgb(RED)) << test.what;
        const auto paints = Log();
        // One WM_PAINT, from the parent, when it clips its children; two, parent then child, when
        // it does not.
        EXPECT_EQ(std::count(paints.begin(), paints.end(), "WM_PAINT"), test.parentStyle ? 1 : 2) << test.what;
    }
}

TEST_F(PaintTest, SiblingsWithClipSiblingsKeepOffTheHigherOne)
{
    const HWND parent = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 80}, RED);
    const HWND upper = Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {10, 10, 50, 50}, BLUE);
    const HWND lower = Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {30, 30, 70, 70}, GREEN);
    (void)SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    ASSERT_TRUE(InvalidateRect(lower, nullptr, TRUE));
    Pump();
    EXPECT_EQ(Shown(parent, 40, 40), Rgb(BLUE));
    EXPECT_EQ(Shown(parent, 60, 60), Rgb(GREEN));
}

// Drawing through a window's own DC keeps off the siblings above it that overlap it (or its
// parent), wherever they lie: beside it, across an edge, with a region, hidden.
TEST_F(PaintTest, ADrawingKeepsOffTheOverlappingHigherSiblingsOnly)
{
    constexpr COLORREF YELLOW = RGB(200, 200, 0);
    constexpr COLORREF WHITE = RGB(255, 255, 255);
    const HWND parent = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 120}, RED);
    const HWND panel = Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, {10, 10, 110, 110}, RED);
    const HWND lower = Child(panel, WS_VISIBLE | WS_CLIPSIBLINGS, {10, 10, 90, 90}, GREEN);
    const HWND across = Child(panel, WS_VISIBLE | WS_CLIPSIBLINGS, {70, 70, 100, 100}, BLUE);
    (void)Child(panel, WS_VISIBLE | WS_CLIPSIBLINGS, {0, 92, 100, 100}, BLUE); // beside it
    const HWND hidden = Child(panel, WS_CLIPSIBLINGS, {10, 10, 30, 30}, BLUE);
    const HWND shaped = Child(panel, WS_VISIBLE | WS_CLIPSIBLINGS, {40, 0, 60, 60}, YELLOW);
    ASSERT_NE(SetWindowRgn(shaped, CreateRectRgn(0, 0, 20, 20), TRUE), 0); // down to y = 20 of the panel
    const HWND overPanel = Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {0, 80, 30, 120}, YELLOW);
    const HWND farAway = Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {150, 10, 190, 50}, YELLOW);
    // Within panel, across, hidden and shaped go above lower; within parent, overPanel and farAway
    // go above panel.
    for (const HWND upper : {across, hidden, shaped})
        (void)SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (const HWND upper : {overPanel, farAway})
        (void)SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    // A cache DC on lower, filled white far past its edges: the white must land only on lower,
    // minus the visible higher siblings that overlap it or its parent.
    const HDC dc = GetDCEx(lower, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    const HBRUSH white = CreateSolidBrush(WHITE);
    const RECT all{-50, -50, 300, 300};
    (void)FillRect(dc, &all, white);
    (void)DeleteObject(white);
    (void)ReleaseDC(lower, dc);
    Pump();
    struct Point {
        const char* what;
        int x, y; // in the top-level window
        COLORREF shown;
    };
    // Points are top-level coordinates, and panel sits at (10,10). (55,25) is panel (45,15),
    // inside shaped's 20-pixel-high region; (55,40) is panel (45,30), below that region, so
    // lower's white shows. hidden covers (25,25) but is not visible, so white shows there.
    for (const Point& p :
         {Point{"open", 30, 50, WHITE}, Point{"under the one across its corner", 85, 85, BLUE},
          Point{"under the hidden one", 25, 25, WHITE}, Point{"under the shaped one", 55, 25, YELLOW},
          Point{"below its region", 55, 40, WHITE}, Point{"under the parent's sibling", 25, 95, YELLOW},
          Point{"beyond it, in the one beside", 50, 105, BLUE}, Point{"far away", 170, 30, YELLOW}})
        EXPECT_EQ(Shown(parent, p.x, p.y), Rgb(p.shown)) << p.what;
}

TEST_F(PaintTest, AWindowRegionClipsPaintingHitTestingAndTheShape)
{
    const HWND parent = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {100, 100, 200, 180}, RED);
    const HWND child = Child(parent, WS_VISIBLE, {10, 10, 50, 50}, BLUE);
    // The child keeps only its left half.
    ASSERT_NE(SetWindowRgn(child, CreateRectRgn(0, 0, 20, 40), TRUE), 0);
    Pump();
    EXPECT_EQ(Shown(parent, 15, 20), Rgb(BLUE));
    EXPECT_EQ(Shown(parent, 40, 20), Rgb(RED));
    // Hit testing follows the region: screen (115,120) is child (5,10), inside the kept half,
    // while (140,120) is child (30,10), outside it, so the parent answers there.
    EXPECT_EQ(WindowFromPoint(POINT{115, 120}), child);
    EXPECT_EQ(WindowFromPoint(POINT{140, 120}), parent);
    // GetWindowRgn copies into a region made by the caller and returns its type; its box must
    // equal the region that was set.
    const HRGN copy = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetWindowRgn(child, copy), SIMPLEREGION);
    RECT box{};
    (void)GetRgnBox(copy, &box);
    EXPECT_TRUE(EqualRect(&box, std::array{RECT{0, 0, 20, 40}}.data()));
    (void)DeleteObject(copy);

    // A region on a top-level window reaches the display as its shape, a list of rectangles whose
    // bounds end at x=50. Setting a null region removes the shape, and GetWindowRgn then returns
    // ERROR.
    ASSERT_NE(SetWindowRgn(parent, CreateRectRgn(0, 0, 50, 80), TRUE), 0);
    const auto state = m_display->Window(Id(parent));
    ASSERT_TRUE(state && state->shape);
    EXPECT_EQ(Bounds(*state->shape).right, 50);
    // (170,120) is parent (70,20), outside the 50-wide region.
    EXPECT_NE(WindowFromPoint(POINT{170, 120}), parent);
    ASSERT_NE(SetWindowRgn(parent, nullptr, TRUE), 0);
    EXPECT_FALSE(m_display->Window(Id(parent))->shape.has_value());
    EXPECT_EQ(GetWindowRgn(parent, copy), ERROR);
}

TEST_F(PaintTest, WmPaintComesAfterPostedMessagesAndCoalescesInvalidations)
{
    const HWND hwnd = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80}, RED);
    Pump();
    RECT first{10, 10, 20, 20}, second{50, 40, 60, 70};
    // Two invalidations on either side of a posted message: the update rectangle is their union,
    // (10,10)-(60,70), and WM_PAINT must be retrieved only after the posted WM_USER.
    ASSERT_TRUE(InvalidateRect(hwnd, &first, FALSE));
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER, 0, 0));
    ASSERT_TRUE(InvalidateRect(hwnd, &second, TRUE));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, std::array{RECT{10, 10, 60, 70}}.data()));

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    PAINTSTRUCT ps;
    // BeginPaint sends WM_ERASEBKGND for the erase the second invalidation asked for;
    // DefWindowProc erases with the class brush, so fErase comes back false and (55,45), inside
    // the second rectangle, shows COLOR_WINDOW.
    const HDC dc = BeginPaint(hwnd, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &update));
    // DefWindowProc erased with the class brush.
    EXPECT_FALSE(ps.fErase);
    EXPECT_EQ(GetPixel(dc, 55, 45), GetSysColor(COLOR_WINDOW));
    // Only the update region can be drawn on.
    EXPECT_EQ(SetPixel(dc, 30, 30, RED), static_cast<COLORREF>(-1));
    (void)EndPaint(hwnd, &ps);
    // After EndPaint no update area is left and no WM_PAINT is pending; ValidateRect right after a
    // full InvalidateRect must likewise leave no paint pending.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    ASSERT_TRUE(InvalidateRect(hwnd, nullptr, FALSE));
    ASSERT_TRUE(ValidateRect(hwnd, nullptr));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndRedrawWindowFrameSendsNcPaintFirst)
{
    const HWND hwnd = Top(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 100, 80}, RED);
    Pump();
    MessageLog::Instance().Clear();
    // RDW_UPDATENOW paints before returning. WM_PAINT is logged first because PaintedProc logs on
    // entry, and the BeginPaint inside it then sends WM_NCPAINT and WM_ERASEBKGND.
    ASSERT_TRUE(RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW));
    EXPECT_SEQUENCE(Log(hwnd), "WM_PAINT", "WM_NCPAINT", "WM_ERASEBKGND");
    EXPECT_EQ(Shown(hwnd, 50, 40), Rgb(RED));
    // (0,0) is the 1-pixel WS_BORDER, drawn in COLOR_WINDOWFRAME.
    EXPECT_EQ(Shown(hwnd, 0, 0), Rgb(GetSysColor(COLOR_WINDOWFRAME)));

    MessageLog::Instance().Clear();
    ASSERT_TRUE(InvalidateRect(hwnd, nullptr, FALSE));
    // UpdateWindow paints at once with no pump; the invalidation did not ask for erasing, so
    // WM_PAINT alone is expected in the log.
    ASSERT_TRUE(UpdateWindow(hwnd));
    EXPECT_SEQUENCE(Log(hwnd), "WM_PAINT");
}

// With redrawing off, a window stays on the screen as it was: what changes in it is neither
// invalidated nor painted; with redrawing on again, the caller's one repaint shows the change.
TEST_F(PaintTest, RedrawingOffKeepsTheOldPictureUntilItIsOnAndRepainted)
{
    const HWND parent = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 80}, RED);
    const HWND child = Child(parent, WS_VISIBLE, {10, 10, 40, 40}, BLUE);
    Pump();
    (void)SendMessageA(parent, WM_SETREDRAW, FALSE, 0);
    // While the parent's redraw is off, its child must read as not visible. Hiding the child and
    // resizing the parent to 120x90 must queue no WM_PAINT.
    EXPECT_FALSE(IsWindowVisible(child));
    (void)ShowWindow(child, SW_HIDE);
    (void)SetWindowPos(parent, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    Pump();
    EXPECT_EQ(Shown(parent, 20, 20), Rgb(BLUE)) << "the old picture stays while redrawing is off";

    (void)SendMessageA(parent, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(parent));
    // Frame, client and all children are invalidated with erasing and updated at once: the hidden
    // child's old place must show red, and (110,85) in the enlarged area must show red too.
    ASSERT_TRUE(RedrawWindow(parent, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW));
    Pump();
    EXPECT_EQ(Shown(parent, 20, 20), Rgb(RED));
    EXPECT_EQ(Shown(parent, 110, 85), Rgb(RED));

    // Redrawing on for a window that was never off shows nothing hidden.
    (void)SendMessageA(child, WM_SETREDRAW, TRUE, 0);
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(PaintTest, HidingAChildRepaintsWhatItUncovered)
{
    const HWND parent = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 80}, RED);
    const HWND child = Child(parent, WS_VISIBLE, {10, 10, 40, 40}, BLUE);
    Pump();
    ASSERT_EQ(Shown(parent, 20, 20), Rgb(BLUE));
    (void)ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(Shown(parent, 20, 20), Rgb(RED));
    (void)SetWindowPos(child, nullptr, 50, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    Pump();
    EXPECT_EQ(Shown(parent, 60, 40), Rgb(BLUE));
}

// The uncovered area is found in the parent's client coordinates, where the child's rectangles
// already are: a parent away from its own parent's origin must not shift it.
TEST_F(PaintTest, HidingAChildRepaintsTheSiblingsItCoveredWhereverItsParentLies)
{
    const HWND top = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {300, 200, 420, 300}, RED);
    const HWND panel = Child(top, WS_VISIBLE | WS_CLIPCHILDREN, {20, 30, 120, 100}, RED);
    (void)Child(panel, WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, {10, 50, 60, 65}, GREEN); // under the upper one
    const HWND upper = Child(panel, WS_VISIBLE | WS_CLIPSIBLINGS, {0, 0, 100, 70}, BLUE);
    (void)SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    // Points add panel's offset (20,30) to panel points: panel (30,55) lies inside the green
    // sibling (10..60, 50..65) and inside upper (0..100, 0..70).
    ASSERT_EQ(Shown(top, 20 + 30, 30 + 55), Rgb(BLUE));
    (void)ShowWindow(upper, SW_HIDE);
    Pump();
    // Panel (10,55) is the green sibling's left column, drawn by WS_BORDER, and panel (80,20) lies
    // where only upper covered the panel.
    EXPECT_EQ(Shown(top, 20 + 30, 30 + 55), Rgb(GREEN));
    EXPECT_NE(Shown(top, 20 + 10, 30 + 55), Rgb(BLUE)) << "the frame is drawn again too";
    EXPECT_EQ(Shown(top, 20 + 80, 30 + 20), Rgb(RED));
}

TEST_F(PaintTest, AChildSentDownTheZOrderShowsTheSiblingsNowAboveIt)
{
    constexpr COLORREF YELLOW = RGB(200, 200, 0);
    struct Case {
        const char* what;
        int insertAfter; // HWND_BOTTOM, or the index of the sibling it goes under
        COLORREF overRight, overBelow;
    };
    // The first child overlaps the second on its right and the third below.
    for (const Case& test : {Case{"to the bottom", -1, GREEN, YELLOW}, Case{"under the second", 1, GREEN, BLUE}}) {
        const HWND parent = Top(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, RED);
        const std::array children{Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {10, 10, 60, 60}, BLUE),
                                  Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {40, 10, 90, 60}, GREEN),
                                  Child(parent, WS_VISIBLE | WS_CLIPSIBLINGS, {10, 40, 60, 90}, YELLOW)};
        // children[0] overlaps children[1] at (50,20) and children[2] at (20,50). Sending each
        // child to the bottom in order leaves the stack 0, 1, 2, so children[0] is on top.
        for (const HWND child : children)
            (void)SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Pump();
        ASSERT_EQ(Shown(parent, 50, 20), Rgb(BLUE)) << test.what;
        ASSERT_EQ(Shown(parent, 20, 50), Rgb(BLUE)) << test.what;

        // Sent to the bottom, children[0] is covered by both others. Placed under children[1], it
        // stays above children[2], so only the right-hand overlap changes. (20,20) lies in
        // children[0] alone and stays blue.
        const HWND after = test.insertAfter < 0 ? HWND_BOTTOM : children[test.insertAfter];
        ASSERT_TRUE(SetWindowPos(children[0], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
        Pump();
        EXPECT_EQ(Shown(parent, 50, 20), Rgb(test.overRight)) << test.what;
        EXPECT_EQ(Shown(parent, 20, 50), Rgb(test.overBelow)) << test.what;
        EXPECT_EQ(Shown(parent, 20, 20), Rgb(BLUE)) << test.what;
    }
}

TEST_F(PaintTest, ScrollWindowExMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    const HWND hwnd = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80}, RED);
    Pump();
    // The blue band over rows 30..39 is drawn through a plain DC, not by painting, so only the
    // pixels hold it.
    const HDC dc = GetDC(hwnd);
    const RECT band{0, 30, 100, 40};
    const HBRUSH brush = CreateSolidBrush(BLUE);
    (void)FillRect(dc, &band, brush);
    (void)DeleteObject(brush);
    (void)ReleaseDC(hwnd, dc);

    RECT update{};
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    // Scrolling up by 20 moves the band to rows 10..19 and uncovers rows 60..79. That strip comes
    // back as the update rectangle and is invalidated by SW_INVALIDATE, and a single rectangle
    // gives SIMPLEREGION.
    EXPECT_EQ(ScrollWindowEx(hwnd, 0, -20, nullptr, nullptr, region, &update, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&update, std::array{RECT{0, 60, 100, 80}}.data()));
    RECT invalid{};
    ASSERT_TRUE(GetUpdateRect(hwnd, &invalid, FALSE));
    EXPECT_TRUE(EqualRect(&invalid, &update));
    (void)DeleteObject(region);
    // Shown once the turn ends, before the strip is repainted: the band moved up.
    MSG msg;
    (void)PeekMessageA(&msg, hwnd, WM_USER, WM_USER, PM_NOREMOVE);
    // The peek finds no WM_USER and dispatches nothing, yet it ends the turn. (50,15) must lie in
    // the moved band, and (50,35) must hold red that came up from row 55.
    EXPECT_EQ(Shown(hwnd, 50, 15), Rgb(BLUE));
    EXPECT_EQ(Shown(hwnd, 50, 35), Rgb(RED));
}

TEST_F(PaintTest, WmPrintRendersTheWindowAndItsChildrenIntoAMemoryDC)
{
    // The parent is not visible, so every checked pixel must come from WM_PRINT, not from the
    // screen.
    const HWND parent = Top(WS_POPUP | WS_BORDER, {0, 0, 100, 80}, RED);
    (void)Child(parent, WS_VISIBLE, {10, 10, 40, 40}, BLUE);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 80);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    (void)SendMessageA(parent, WM_PRINT, reinterpret_cast<WPARAM>(memory),
                       PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    // Printing draws the border, sends WM_PRINTCLIENT, which PaintedProc fills red, and prints the
    // child shifted by the 1-pixel border: its client rectangle 10..40 lands at columns 11..40
    // inclusive.
    EXPECT_EQ(GetPixel(memory, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(memory, 5, 5), RED);
    // The child at its place inside the parent's client area (behind the 1-pixel border).
    EXPECT_EQ(GetPixel(memory, 11, 11), BLUE);
    EXPECT_EQ(GetPixel(memory, 40, 40), BLUE);
    EXPECT_EQ(GetPixel(memory, 41, 41), RED);
    (void)SelectObject(memory, previous);
    (void)DeleteObject(bitmap);
    (void)DeleteDC(memory);
    (void)ReleaseDC(nullptr, screen);
}

TEST_F(PaintTest, EachTopLevelWindowIsPresentedOnceATurnWithOnlyItsDirtyArea)
{
    // A reference is kept before ownership passes to InstallDisplay, so the recorded presents can
    // be read afterwards.
    auto counting = std::make_unique<CountingDisplay>();
    CountingDisplay& display = *counting;
    (void)InstallDisplay(std::move(counting));
    const HWND first = Top(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80}, RED);
    const HWND second = Top(WS_POPUP | WS_VISIBLE, {200, 0, 300, 80}, BLUE);
    Pump();
    // Cleared after the first pump, so only the next turn's presents count.
    display.presents.clear();
    // Two small invalidations on first and a full one on second. The turn must present each window
    // once, and first's dirty rectangles must be bounded by (10,10)-(35,35).
    RECT small{10, 10, 20, 20};
    (void)InvalidateRect(first, &small, FALSE);
    (void)InvalidateRect(first, std::array{RECT{30, 30, 35, 35}}.data(), FALSE);
    (void)InvalidateRect(second, nullptr, FALSE);
    Pump();
    ASSERT_EQ(display.presents.size(), 2u);
    const auto& ofFirst = display.presents[0].first == Id(first) ? display.presents[0] : display.presents[1];
    EXPECT_TRUE(EqualRect(std::array{Bounds(ofFirst.second)}.data(), std::array{RECT{10, 10, 35, 35}}.data()));
    // Each dirty rectangle is at most 100 pixels, so the 10x10 and 5x5 areas are not sent as one
    // 25x25 box of 625 pixels.
    for (const RECT& rect : ofFirst.second)
        EXPECT_LE((rect.right - rect.left) * (rect.bottom - rect.top), 100);
    // A turn with nothing invalid presents nothing more.
    Pump();
    EXPECT_EQ(display.presents.size(), 2u);
    (void)DestroyWindow(first);
    (void)DestroyWindow(second);
    // Both windows are gone, so the list is emptied for TearDown, and m_display again points to
    // the headless display.
    m_tops.clear();
    m_display = &SelectHeadlessDisplay();
}

} // namespace

// A child is confined to its parent's client area: the parent's scroll bars show over a child
// that reaches past them, however the child got there, and whether the parent clips its children.
TEST_F(PaintTest, AChildReachingPastTheClientAreaLeavesTheParentsScrollBarsShowing)
{
    enum class Arrival { Created, MovedIn, BarsShownAfter };
    struct Case {
        const char* what;
        DWORD parentStyle;
        Arrival arrival;
    };
    // Points at the middle of each bar: the parent is 100x80 with no border, so the vertical bar's
    // centre column is 100 - barWidth/2, which is 92 for a 16-pixel bar, and the horizontal bar's
    // centre row is 80 - barHeight/2.
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const POINT vertical{100 - barWidth / 2, 60};
    const POINT horizontal{70, 80 - barHeight / 2};
    for (const Case& test :
         {Case{"created there", WS_CLIPCHILDREN, Arrival::Created},
          Case{"created there, unclipped", 0, Arrival::Created}, Case{"moved in", WS_CLIPCHILDREN, Arrival::MovedIn},
          Case{"moved in, unclipped", 0, Arrival::MovedIn},
          Case{"bars shown after", WS_CLIPCHILDREN, Arrival::BarsShownAfter},
          Case{"bars shown after, unclipped", 0, Arrival::BarsShownAfter}}) {
        const HWND parent =
            Top(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | test.parentStyle, {0, 0, 100, 80}, RED);
        Pump();
        // The bar colours before any child exists, which must still show afterwards.
        const std::uint32_t verticalBar = Shown(parent, vertical.x, vertical.y);
        const std::uint32_t horizontalBar = Shown(parent, horizontal.x, horizontal.y);
        // For BarsShownAfter the bars are hidden before the child exists and shown again once it
        // does.
        if (test.arrival == Arrival::BarsShownAfter)
            (void)ShowScrollBar(parent, SB_BOTH, FALSE);
        // past runs from (50,20) to (130,100), beyond the client area and under both bars; (60,30)
        // lies in the child inside the client area.
        const RECT past{50, 20, 130, 100};
        const HWND child =
            Child(parent, WS_VISIBLE, test.arrival == Arrival::MovedIn ? RECT{0, 0, 80, 80} : past, BLUE);
        Pump();
        if (test.arrival == Arrival::MovedIn)
            (void)SetWindowPos(child, nullptr, past.left, past.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (test.arrival == Arrival::BarsShownAfter)
            (void)ShowScrollBar(parent, SB_BOTH, TRUE);
        Pump();
        // Checked once as it stands, then again after a full redraw of the parent and its
        // children.
        for (const char* when : {"at once", "redrawn"}) {
            EXPECT_EQ(Shown(parent, vertical.x, vertical.y), verticalBar) << test.what << ", " << when;
            EXPECT_EQ(Shown(parent, horizontal.x, horizontal.y), horizontalBar) << test.what << ", " << when;
            EXPECT_EQ(Shown(parent, 60, 30), Rgb(BLUE)) << test.what << ", " << when;
            (void)RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
            Pump();
        }
    }
}
