/*
 * Tests how scroll bars are skinned at three levels: the geometry helpers ScrollControlBarInfo and
 * ScrollPartAt on their own; DrawBarPicture drawing into an off-screen bitmap; and, on the skinned
 * form fixture, the panels that cover the bars of list boxes, of scroll bar controls and of bare
 * scroll bar windows. Screen checks read pixels back with Shown and compare them with frames of
 * the skin's pictures, skipping the 0xFF00FF key colour. Mouse input is queued and then pumped, so
 * the system's own scroll tracking moves the list. The remaining tests follow a skinner through
 * hiding, recreating, reparenting, destroying, replacement and unskinning.
 */
#include "SkinTestImages.h"
#include "SkinnedFormFixture.h"

#include "libs/skin/controls/SkinScrollBar.h"
#include "libs/skin/controls/SkinScrolling.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsScrollBar.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <string>

namespace {

// Pictures hold TColor (0xBBGGRR); the screen answers 0xRRGGBB.
std::uint32_t SwapRB(std::uint32_t colour)
{
    // Swaps the low and high bytes and keeps the middle one: TColor red 0x0000FF becomes screen
    // 0xFF0000.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

std::uint32_t Colour(TBitmap& bitmap, int x, int y)
{
    // Keeps only the low 24 bits, so any top byte cannot spoil comparisons with 0xFF00FF or with
    // swapped screen values.
    return static_cast<std::uint32_t>(PixelAt(bitmap, x, y)) & 0xFFFFFF;
}

// A list publishing a FixedColor, as grids do.
class TFixedColourList : public TCustomListBox {
    // Declared through the class library's macro so its published property can be found through
    // type information.
    CLASSLIB_DECLARE_CLASS;

    explicit TFixedColourList(TComponent* owner) : TCustomListBox(owner) {}
    [[nodiscard]] TColor FixedColor() const { return m_fixed; }
    void SetFixedColor(TColor colour) { m_fixed = colour; }

    // Starts as clRed, the value the unskin test expects to get back once the skin lets go of the
    // list.
    TColor m_fixed = clRed;
};

void DescribeFixedColourList(TClassBuilder& c)
{
    // Publishes FixedColor as an ordinal property of colour type through the getter and setter, so
    // the skinner can read and replace it by name without knowing this class.
    c.Ordinal("FixedColor", ColorTypeInfo(), &TFixedColourList::FixedColor, &TFixedColourList::SetFixedColor);
}

// Frames of the skin's Scrollbar picture.
constexpr int UpArrow = 9;
// Frame numbers count from 1, as the (frame - 1) offsets below show. The tests expect the hot
// frame of each arrow at +3 and the pressed frame at +1.
constexpr int DownArrow = 13;

} // namespace

// The expected start and end values are offsets from the bar's top, not screen coordinates: the
// bar's top is 20, yet the first row starts at 16, just below the up arrow.
TEST(ScrollControlBarInfoTest, ThumbFollowsPositionAndKeepsItsMinimum)
{
    struct Row {
        int min, max;
        UINT page;
        int pos;
        int start, end;
    };
    // A vertical bar of 200 pixels with 16-pixel arrows: a track of 168.
    const Row rows[] = {
        {0, 100, 11, 0, 16, 33},    // page 11 of 100: 168 * 10 / 100 rounds to 17, starting at the arrow
        {0, 100, 11, 50, 100, 117}, // 16 + 168 * 50 / 100
        {0, 100, 2, 50, 96, 104},   // a 2-pixel thumb becomes 8, placed along 160 pixels
        {0, 100, 0, 50, 92, 108},   // no page: an arrow-long thumb along 152 pixels
        {5, 5, 1, 5, 16, 24},       // an empty range stays at the first arrow
        {0, 100, 0, 0, 16, 32},     // at the minimum: the arrow size
    };
    for (const Row& row : rows) {
        // The trailing 0 is the track position; SIF_ALL passes the row's range, page and position
        // together.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, row.min, row.max, row.page, row.pos, 0};
        // true selects a vertical bar and 16 is the arrow length; the rectangle is 200 pixels
        // tall, so 200 - 2 * 16 = 168 pixels are left for the track.
        const SCROLLBARINFO bar = ScrollControlBarInfo(RECT{10, 20, 26, 220}, info, true, 16);
        EXPECT_EQ(bar.xyThumbTop, row.start) << "page " << row.page << " pos " << row.pos;
        EXPECT_EQ(bar.xyThumbBottom, row.end) << "page " << row.page << " pos " << row.pos;
        EXPECT_EQ(bar.rcScrollBar.top, 20);
        // Whatever the position, the first state entry stays 0 and the bar rectangle is passed
        // through unchanged.
        EXPECT_EQ(bar.rgstate[0], 0U);
    }
}

// With a length of 100 and arrows of 16, the down arrow begins at 100 - 16 = 84. Each boundary
// belongs to the zone after it: 16 is already page up, 40 is already thumb and 60 is already page
// down.
TEST(ScrollPartAtTest, ZonesMeetAtTheirBoundaries)
{
    // 100 pixels, arrows of 16, thumb from 40 to 60.
    // clang-format off
    const std::pair<int, int> cases[] = {{0, SB_LINEUP},      {15, SB_LINEUP},     {16, SB_PAGEUP},
                                         {39, SB_PAGEUP},     {40, SB_THUMBTRACK}, {59, SB_THUMBTRACK},
                                         {60, SB_PAGEDOWN},   {83, SB_PAGEDOWN},   {84, SB_LINEDOWN},
                                         {99, SB_LINEDOWN}};
    // clang-format on
    for (const auto& [along, part] : cases)
        EXPECT_EQ(ScrollPartAt(along, 100, 16, 40, 60), part) << along;
}

// Registers the class with TCustomListBox as its base and DescribeFixedColourList as the function
// that describes its properties.
CLASSLIB_IMPLEMENT_CLASS(TFixedColourList, TCustomListBox, nullptr, DescribeFixedColourList)

class ScrollSkinnersTest : public SkinnedFormFixture {
protected:
    // Thirty items do not fit in 120 pixels, so the list gets a vertical bar. The short item texts
    // give it no horizontal bar, which one of the tests below relies on.
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_list = new TListBox(m_form.get());
        m_list->SetParent(m_form.get());
        m_list->SetBounds(20, 20, 150, 120);
        for (int i = 0; i < 30; ++i)
            (void)m_list->Items()->Add("Line " + std::to_string(i));
    }

    // Looks up a picture element of the skin loaded by the fixture, by name.
    [[nodiscard]] TDataSkinObject& Element(const char* name) const
    {
        TDataSkinObject* element = m_data->Elements().Element(name);
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }

    // Asks the system for the list's vertical bar geometry: rcScrollBar is in screen coordinates
    // and the thumb edges are offsets from its top, which is how OnBar and ExpectThumb combine
    // them.
    [[nodiscard]] SCROLLBARINFO VerticalBar() const
    {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        EXPECT_TRUE(GetScrollBarInfo(m_list->Handle(), OBJID_VSCROLL, &info));
        return info;
    }

    // A point of the screen as a point of the form's whole window.
    [[nodiscard]] POINT InWindow(POINT screen) const
    {
        // Shown and the injected mouse events both take points relative to the form's whole
        // window, including its frame, so screen points are shifted by the window's top-left
        // corner.
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        return POINT{screen.x - window.left, screen.y - window.top};
    }

    // A point `along` pixels down the list box's vertical bar, in its middle.
    [[nodiscard]] POINT OnBar(int along) const
    {
        const RECT bar = VerticalBar().rcScrollBar;
        return InWindow(POINT{(bar.left + bar.right) / 2, bar.top + along});
    }

    // Whether the screen at `origin` (a point of the screen) shows columns [from, to) of the top
    // `rows` rows of frame `frame` of `source`, where the source is not the key colour.
    void ExpectShown(POINT origin, TBitmap& source, int frameWidth, int frame, int rows, int from, int to) const
    {
        const POINT at = InWindow(origin);
        for (int y = 0; y < rows; ++y)
            for (int x = from; x < to; ++x) {
                // Frames sit side by side in the source picture: with frameWidth 16 and frame 9,
                // column x is read from 16 * 8 + x = 128 + x.
                const std::uint32_t expected = Colour(source, frameWidth * (frame - 1) + x, y);
                if (expected != 0xFF00FF) {
                    // ASSERT stops this helper at the first wrong pixel instead of reporting
                    // thousands of them.
                    ASSERT_EQ(Shown({at.x + x, at.y + y}), SwapRB(expected))
                        << "frame " << frame << " at " << x << "," << y;
                }
            }
    }

    // Frame `frame` of the Scrollbar picture at `along` pixels down the vertical bar.
    void ExpectArrow(int along, int frame) const
    {
        TBitmap& image = Element("Scrollbar").Image;
        const RECT bar = VerticalBar().rcScrollBar;
        // Arrow frames are square: each is as wide as the picture is tall, and the whole frame is
        // compared.
        ExpectShown(POINT{bar.left, bar.top + along}, image, image.Height(), frame, image.Height(), 0, image.Height());
    }

    // Frame `frame` of the vertical thumb picture in the thumb's top rows.
    void ExpectThumb(int frame) const
    {
        TDataSkinObject& thumb = Element("VertScrollThumb");
        // Thumb frames are the picture width divided by the frame count. Only the top TopHeight
        // rows are compared, and only the columns between the left and right edge widths.
        const int width = thumb.Image.Width() / thumb.Frame;
        const SCROLLBARINFO bar = VerticalBar();
        ExpectShown(POINT{bar.rcScrollBar.left, bar.rcScrollBar.top + bar.xyThumbTop}, thumb.Image, width, frame,
                    thumb.TopHeight, thumb.LeftWidth, width - thumb.RightWidth);
    }

    // Presses and releases at `from`, moving to `to` in between, all queued before the press is
    // handled: the system's scroll tracking runs inside the press.
    void Drag(POINT from, POINT to)
    {
        const auto id = reinterpret_cast<WindowId>(Window());
        m_display->InjectMouseMove(id, from);
        m_display->InjectMouseButton(id, from, MouseButton::Left, true);
        m_display->InjectMouseMove(id, to);
        m_display->InjectMouseButton(id, to, MouseButton::Left, false);
        // The four events are processed in order during this one pump, so the move and the release
        // reach the tracking that the press starts.
        Pump();
    }

    [[nodiscard]] TSkinScrollbar* ListSkinner() const
    {
        // The cast yields null when the list's skinner is of some other kind, which the callers
        // assert against.
        return dynamic_cast<TSkinScrollbar*>(Skinner()->FindSkinner(m_list->Handle()));
    }

    TListBox* m_list = nullptr;
};

namespace {

// Whether rows [from, to) of the picture match frame `frame` of `source` (frames `size` wide)
// where the source is not the key colour, rows counted from the source's `sourceTop`.
void ExpectRows(TBitmap& picture, int from, int to, TBitmap& source, int size, int frame, int sourceTop = 0)
{
    for (int y = from; y < to; ++y)
        for (int x = 0; x < size; ++x) {
            // Compares two bitmaps with each other rather than with the screen, so the colours are
            // not swapped. sourceTop chooses which source row maps to picture row `from`.
            const std::uint32_t expected = Colour(source, size * (frame - 1) + x, sourceTop + y - from);
            if (expected != 0xFF00FF) {
                ASSERT_EQ(Colour(picture, x, y), expected) << "frame " << frame << " at " << x << "," << y;
            }
        }
}

} // namespace

TEST_F(ScrollSkinnersTest, TheBarPictureShowsArrowsAndThumbInEachState)
{
    struct Row {
        int hot;
        bool pressed;
        int up, down, thumb;
    };
    // Each row is a hot part and a pressed flag, then the up-arrow, down-arrow and thumb frames
    // expected. A hot arrow uses +3 and a pressed one +1. The thumb uses 1 when idle, 3 when hot
    // and 2 when pressed. A pressed page zone changes no picture.
    const Row rows[] = {
        {NoScrollPart, false, UpArrow, DownArrow, 1}, {SB_LINEUP, false, UpArrow + 3, DownArrow, 1},
        {SB_LINEUP, true, UpArrow + 1, DownArrow, 1}, {SB_LINEDOWN, true, UpArrow, DownArrow + 1, 1},
        {SB_PAGEDOWN, true, UpArrow, DownArrow, 1},   {SB_THUMBTRACK, false, UpArrow, DownArrow, 3},
        {SB_THUMBTRACK, true, UpArrow, DownArrow, 2},
    };
    TBitmap& arrows = Element("Scrollbar").Image;
    TDataSkinObject& thumb = Element("VertScrollThumb");
    const int size = arrows.Height();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hot);
        TBarPicture bar;
        // The bar is as wide as one arrow frame and 200 long, the thumb covers 50 to 100, and the
        // surface matches the bar, so nothing gets cut off.
        bar.bar = RECT{0, 0, size, 200};
        bar.thumbStart = 50;
        bar.thumbEnd = 100;
        bar.hotPart = row.hot;
        bar.pressed = row.pressed;
        bar.arrow = size;
        bar.surface = SIZE{size, 200};
        TBitmap picture;
        ASSERT_TRUE(DrawBarPicture(*m_data, bar, picture));
        ExpectRows(picture, 0, size, arrows, size, row.up);
        // The down arrow takes the last `size` rows, from 200 - size to 200.
        ExpectRows(picture, 200 - size, 200, arrows, size, row.down);
        ExpectRows(picture, 50, 50 + thumb.TopHeight, thumb.Image, thumb.Image.Width() / thumb.Frame, row.thumb);
    }
}

TEST_F(ScrollSkinnersTest, TheBarPictureKeepsToTheSystemThicknessAndToItsSurface)
{
    const int image = Element("Scrollbar").Image.Height();
    TBarPicture bar;
    bar.bar = RECT{0, 0, 40, 100};
    bar.surface = SIZE{40, 100};
    bar.stretched = true;
    TBitmap picture;
    // Each pair is an arrow length and the picture width expected: an arrow two pixels longer than
    // the picture keeps the picture's own thickness, while three longer or three shorter makes the
    // picture follow the arrow length.
    for (const auto& [arrow, thickness] :
         {std::pair{image + 2, image}, std::pair{image + 3, image + 3}, std::pair{image - 3, image - 3}}) {
        bar.arrow = arrow;
        ASSERT_TRUE(DrawBarPicture(*m_data, bar, picture));
        EXPECT_EQ(picture.Width(), thickness) << "arrow " << arrow;
    }

    // A thumb reaching past the surface is left out.
    bar.arrow = image;
    bar.stretched = false;
    bar.bar = RECT{0, 0, image, 100};
    bar.surface = SIZE{image, 100};
    bar.thumbStart = 20;
    bar.thumbEnd = 40;
    TBitmap without;
    // This reference picture has its thumb at 20 to 40, so its rows 60 up to the down arrow show
    // only the track, and the picture drawn next must match it there.
    ASSERT_TRUE(DrawBarPicture(*m_data, bar, without));
    bar.thumbStart = 60;
    bar.thumbEnd = 100;
    ASSERT_TRUE(DrawBarPicture(*m_data, bar, picture));
    for (int y = 60; y < 100 - image; ++y)
        ASSERT_EQ(Colour(picture, image / 2, y), Colour(without, image / 2, y)) << y;
    // A bar larger than its surface is not drawn at all.
    bar.surface = SIZE{image, 99};
    // A surface of 99 cannot hold a bar 100 long, so DrawBarPicture answers false.
    EXPECT_FALSE(DrawBarPicture(*m_data, bar, picture));
}

TEST_F(ScrollSkinnersTest, AListBoxBarIsCoveredByThePanelShowingTheSkin)
{
    ShowSkinned();
    TSkinScrollbar* skinner = ListSkinner();
    ASSERT_NE(skinner, nullptr);
    ASSERT_TRUE(skinner->VerticalBar()->Shown());
    EXPECT_FALSE(skinner->HorizontalBar()->Shown());
    const SCROLLBARINFO bar = VerticalBar();
    RECT panel{};
    (void)GetWindowRect(skinner->VerticalBar()->Handle(), &panel);
    // The skinner's panel window lies exactly over the system's bar, so the skin covers it
    // completely.
    EXPECT_TRUE(EqualRect(&panel, &bar.rcScrollBar));
    const int length = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
    ExpectArrow(0, UpArrow);
    // In this fixture the arrows are 16 long, so the down arrow starts 16 pixels before the bar's
    // end.
    ExpectArrow(length - 16, DownArrow);
    ExpectThumb(1);
    // The list's sunken edge gives way to the skin's flat frame: shadow outside, face inside.
    RECT list{};
    (void)GetWindowRect(m_list->Handle(), &list);
    const TSkinColours& colours = m_data->Elements().Colours();
    for (const POINT& corner : {POINT{list.left, list.top}, POINT{list.right - 1, list.bottom - 1}})
        EXPECT_EQ(Shown(InWindow(corner)), SwapRB(static_cast<std::uint32_t>(ColorToRGB(colours.ButtonShadow))));
    EXPECT_EQ(Shown(InWindow(POINT{list.left + 1, list.top + 1})),
              SwapRB(static_cast<std::uint32_t>(ColorToRGB(colours.ButtonFace))));
}

TEST_F(ScrollSkinnersTest, HoveredArrowAndThumbShowTheirHotFrames)
{
    ShowSkinned();
    const int length = VerticalBar().rcScrollBar.bottom - VerticalBar().rcScrollBar.top;
    // Eight pixels before the bar's end lies inside the down arrow, which then shows its hot frame
    // while the up arrow stays normal.
    MoveMouse(OnBar(length - 8));
    ExpectArrow(length - 16, DownArrow + 3);
    ExpectArrow(0, UpArrow);
    MoveMouse(OnBar(VerticalBar().xyThumbTop + 4));
    ExpectThumb(3);
    ExpectArrow(length - 16, DownArrow);
    // A point well away from the bar takes the hover off, and the thumb goes back to frame 1.
    MoveMouse(POINT{10, 300});
    ExpectThumb(1);
}

TEST_F(ScrollSkinnersTest, TheBarScrollsByArrowPageAndThumb)
{
    ShowSkinned();
    const int length = VerticalBar().rcScrollBar.bottom - VerticalBar().rcScrollBar.top;
    // A press and release on the down arrow scrolls one line; one on the up arrow scrolls back to
    // 0.
    Drag(OnBar(length - 8), OnBar(length - 8));
    EXPECT_EQ(m_list->TopIndex(), 1);
    Drag(OnBar(8), OnBar(8));
    EXPECT_EQ(m_list->TopIndex(), 0);

    const SCROLLBARINFO before = VerticalBar();
    // Five pixels below the thumb is the page-down zone, which scrolls by more than one line.
    Drag(OnBar(before.xyThumbBottom + 5), OnBar(before.xyThumbBottom + 5));
    const int page = m_list->TopIndex();
    EXPECT_GT(page, 1);

    const int top = VerticalBar().xyThumbTop;
    // Dragging the thumb 20 pixels down through the panel must move the list more than four lines
    // past the page it was on.
    Drag(OnBar(top + 4), OnBar(top + 4 + 20));
    EXPECT_GT(m_list->TopIndex(), page + 4);
    // The panel shows the thumb where the system has it now, in its normal frame once released.
    EXPECT_GE(VerticalBar().xyThumbTop, top + 17);
    MoveMouse(POINT{10, 300});
    ExpectThumb(1);
}

TEST_F(ScrollSkinnersTest, ADisabledListShowsTheDisabledTrackWithoutThumb)
{
    // Top index 12 of 30 puts the thumb near the middle of the bar, the point checked once the
    // list is disabled.
    m_list->SetTopIndex(12);
    ShowSkinned();
    m_list->SetEnabled(false);
    Pump();
    TDataSkinObject& track = Element("VertScroll");
    // The track picture has four frames, and the disabled one is the third, so its middle column
    // starts at 2 * width + width / 2.
    const int width = track.Image.Width() / 4;
    const int middle = track.Image.Height() / 2;
    const SCROLLBARINFO bar = VerticalBar();
    // Half way down, where the thumb was.
    const POINT at =
        InWindow(POINT{bar.rcScrollBar.left + width / 2, (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2});
    EXPECT_EQ(Shown(at), SwapRB(Colour(track.Image, 2 * width + width / 2, middle)));
}

TEST_F(ScrollSkinnersTest, PanelsHideWithTheListAndFollowItsRecreatedWindow)
{
    ShowSkinned();
    TSkinScrollbar* skinner = ListSkinner();
    ASSERT_NE(skinner, nullptr);
    m_list->SetVisible(false);
    Pump();
    // Hiding the list hides the panel both by its own Shown flag and as a window.
    EXPECT_FALSE(skinner->VerticalBar()->Shown());
    EXPECT_FALSE(IsWindowVisible(skinner->VerticalBar()->Handle()));
    m_list->SetVisible(true);
    Pump();
    EXPECT_TRUE(skinner->VerticalBar()->Shown());

    m_list->RecreateWnd();
    Pump();
    // After RecreateWnd the new handle maps to the same skinner, and its panel targets the new
    // window and still scrolls it.
    EXPECT_EQ(Skinner()->FindSkinner(m_list->Handle()), skinner);
    EXPECT_EQ(skinner->VerticalBar()->Target(), m_list->Handle());
    EXPECT_TRUE(skinner->VerticalBar()->Shown());
    const int length = VerticalBar().rcScrollBar.bottom - VerticalBar().rcScrollBar.top;
    Drag(OnBar(length - 8), OnBar(length - 8));
    EXPECT_EQ(m_list->TopIndex(), 1);
}

TEST_F(ScrollSkinnersTest, PanelsFollowTheListIntoANewParent)
{
    ShowSkinned();
    TSkinScrollbar* skinner = ListSkinner();
    ASSERT_NE(skinner, nullptr);
    auto* panel = new TPanel(m_form.get());
    panel->SetParent(m_form.get());
    panel->SetBounds(180, 150, 200, 150);
    m_list->SetParent(panel);
    m_list->SetBounds(10, 10, 150, 120);
    Pump();
    // The panel window moves to the list's new parent and still lies exactly over the bar at its
    // new place.
    EXPECT_EQ(GetParent(skinner->VerticalBar()->Handle()), panel->Handle());
    ASSERT_TRUE(skinner->VerticalBar()->Shown());
    RECT covered{};
    (void)GetWindowRect(skinner->VerticalBar()->Handle(), &covered);
    const RECT bar = VerticalBar().rcScrollBar;
    EXPECT_TRUE(EqualRect(&covered, &bar));
    const int length = bar.bottom - bar.top;
    Drag(OnBar(length - 8), OnBar(length - 8));
    EXPECT_EQ(m_list->TopIndex(), 1);
}

TEST_F(ScrollSkinnersTest, AScrollBarControlIsCoveredAndScrollsThroughItsPanel)
{
    auto* bar = new TScrollBar(m_form.get());
    bar->SetParent(m_form.get());
    bar->SetKind(sbVertical);
    bar->SetBounds(300, 20, 16, 200);
    // Gives the control a range, so that a click on its down arrow can move it from 0 to 1.
    bar->SetParams(0, 0, 100);
    ShowSkinned();
    auto* skinner = dynamic_cast<TSkinScControl*>(Skinner()->FindSkinner(bar->Handle()));
    ASSERT_NE(skinner, nullptr);
    ASSERT_TRUE(skinner->Bar()->Shown());
    RECT panel{};
    RECT control{};
    (void)GetWindowRect(skinner->Bar()->Handle(), &panel);
    (void)GetWindowRect(bar->Handle(), &control);
    EXPECT_TRUE(EqualRect(&panel, &control));
    // Eight pixels above the control's bottom lies inside its down arrow.
    const POINT down = InWindow(POINT{control.left + 8, control.bottom - 8});
    Drag(down, down);
    EXPECT_EQ(bar->Position(), 1);

    // Disabled, the bar shows the disabled track where the thumb was.
    bar->SetEnabled(false);
    Pump();
    TDataSkinObject& track = Element("VertScroll");
    const int width = track.Image.Width() / 4;
    // 24 pixels down is past the up arrow and inside the track, where the disabled frame's middle
    // column must show.
    EXPECT_EQ(Shown(InWindow(POINT{control.left + width / 2, control.top + 24})),
              SwapRB(Colour(track.Image, 2 * width + width / 2, track.Image.Height() / 2)));
}

// A scroll bar window the window layer makes by itself (a dialog's list bar) is skinned as a bar,
// not filled with the face as a size box is; its orientation comes from its style.
TEST_F(ScrollSkinnersTest, ABareScrollBarWindowShowsTheSkinsArrowsAndThumb)
{
    // Registers the window layer's scroll bar class so CreateWindowExA can make bars that no form
    // control wraps.
    RegisterScrollBarClass();
    ShowSkinned();
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const HWND vertical = CreateWindowExA(0, WC_SCROLLBARA, "", WS_CHILD | WS_VISIBLE | SBS_VERT, 300, 20, width, 200,
                                          Window(), nullptr, nullptr, nullptr);
    const HWND horizontal = CreateWindowExA(0, WC_SCROLLBARA, "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 20, 250, 200, width,
                                            Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    // A range of 0 to 29 with a page of 10 gives the vertical bar a thumb shorter than its track,
    // which the drawing checks below need.
    const SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 29, 10, 0, 0};
    (void)SetScrollInfo(vertical, SB_CTL, &range, FALSE);
    Skinner()->SkinForeignWindow(vertical);
    Skinner()->SkinForeignWindow(horizontal);
    auto* skinner = dynamic_cast<TSkinScControl*>(Skinner()->FindSkinner(vertical));
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(skinner->Bar(), nullptr);
    ASSERT_TRUE(skinner->Bar()->Shown());
    // Each bar's orientation comes from its SBS_VERT or SBS_HORZ style, since nothing else
    // describes it.
    EXPECT_TRUE(skinner->Bar()->Vertical());
    auto* across = dynamic_cast<TSkinScControl*>(Skinner()->FindSkinner(horizontal));
    ASSERT_NE(across, nullptr);
    ASSERT_NE(across->Bar(), nullptr);
    EXPECT_FALSE(across->Bar()->Vertical());

    (void)SetScrollPos(vertical, SB_CTL, 20, TRUE);
    Pump();
    RECT control{};
    (void)GetWindowRect(vertical, &control);
    TBitmap& arrows = Element("Scrollbar").Image;
    const int size = arrows.Height();
    // The arrow picture must be exactly as thick as the system's bar, so frames map onto the
    // screen pixel for pixel.
    ASSERT_EQ(size, width);
    ExpectShown(POINT{control.left, control.top}, arrows, size, UpArrow, size, 0, size);
    ExpectShown(POINT{control.left, control.bottom - size}, arrows, size, DownArrow, size, 0, size);
    SCROLLINFO now{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(vertical, SB_CTL, &now));
    // The expected thumb place is worked out with the same helper from the control's rectangle and
    // its current scroll info, here position 20.
    const SCROLLBARINFO bar = ScrollControlBarInfo(control, now, true, width);
    TDataSkinObject& thumb = Element("VertScrollThumb");
    const int thumbWidth = thumb.Image.Width() / thumb.Frame;
    ExpectShown(POINT{control.left, control.top + bar.xyThumbTop}, thumb.Image, thumbWidth, 1, thumb.TopHeight,
                thumb.LeftWidth, thumbWidth - thumb.RightWidth);
    (void)DestroyWindow(vertical);
    (void)DestroyWindow(horizontal);
    // As in the bare list test below, a SkinChildren pass after the windows are destroyed is what
    // drops their skinners.
    Skinner()->SkinChildren();
}

TEST_F(ScrollSkinnersTest, ManySkinnedListsComeAndGoWithoutLeavingPanelsBehind)
{
    ShowSkinned();
    // The skinner count once the form is shown, which must come back after all rounds.
    const std::size_t settled = Skinner()->Skinners().size();
    for (int round = 0; round < 100; ++round) {
        auto* list = new TListBox(m_form.get());
        list->SetParent(m_form.get());
        list->SetBounds(200, 150, 100, 60);
        for (int i = 0; i < 20; ++i)
            (void)list->Items()->Add("Item");
        Skinner()->SkinChildren();
        auto* skinner = dynamic_cast<TSkinScrollbar*>(Skinner()->FindSkinner(list->Handle()));
        ASSERT_NE(skinner, nullptr);
        ASSERT_TRUE(skinner->VerticalBar()->Shown());
        const HWND panel = skinner->VerticalBar()->Handle();
        // Odd rounds destroy the window before deleting the list, even rounds only delete it, so
        // both ways of losing the window are covered.
        if (round % 2)
            list->DestroyHandle();
        delete list;
        // The panel must be hidden as soon as the list is gone, without waiting for another
        // skinning pass.
        ASSERT_FALSE(IsWindowVisible(panel)) << round;
    }
    Skinner()->SkinChildren();
    EXPECT_EQ(Skinner()->Skinners().size(), settled);
}

TEST_F(ScrollSkinnersTest, ABareListWindowIsSkinnedThroughItsWindowProcedure)
{
    RegisterListBoxClass();
    ShowSkinned();
    const HWND bare = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 200, 150, 120,
                                      100, Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    for (int i = 0; i < 30; ++i)
        (void)SendMessageA(bare, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Number"));
    // The skinner is made by hand for a window no form control wraps. The reference is taken
    // before the move, because the pointer is left empty once AddSkinner owns the skinner.
    auto skinner = std::make_unique<TSkinScrollbarH>();
    TSkinScrollbarH& attached = *skinner;
    ASSERT_TRUE(Skinner()->AddSkinner(std::move(skinner)));
    attached.AttachWindow(*Skinner(), bare);
    Pump();
    ASSERT_TRUE(attached.VerticalBar()->Shown());

    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(bare, OBJID_VSCROLL, &bar));
    const POINT down = InWindow(POINT{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, bar.rcScrollBar.bottom - 8});
    Drag(down, down);
    // Clicking the down arrow through the panel scrolls the bare list by one line, read back with
    // LB_GETTOPINDEX.
    EXPECT_EQ(SendMessageA(bare, LB_GETTOPINDEX, 0, 0), 1);

    (void)ShowWindow(bare, SW_HIDE);
    Pump();
    EXPECT_FALSE(IsWindowVisible(attached.VerticalBar()->Handle()));
    (void)DestroyWindow(bare);
    // Destroying the window marks the skinner dead, and the following SkinChildren removes it, so
    // the handle no longer finds any skinner.
    EXPECT_TRUE(attached.IsDead());
    Skinner()->SkinChildren();
    EXPECT_EQ(Skinner()->FindSkinner(bare), nullptr);
}

TEST_F(ScrollSkinnersTest, AFixedColourIsGivenBackAfterASkinChangeAndUnskinning)
{
    auto* list = new TFixedColourList(m_form.get());
    list->SetParent(m_form.get());
    list->SetBounds(200, 150, 100, 60);
    ShowSkinned();
    ASSERT_NE(dynamic_cast<TSkinScrollbar*>(Skinner()->FindSkinner(list->Handle())), nullptr);
    // While the list is skinned, its published FixedColor holds the skin's face colour.
    EXPECT_EQ(list->m_fixed, m_data->Elements().Colours().ButtonFace);
    Skinner()->SkinChanged();
    Skinner()->Unskin();
    // The first value, clRed, comes back even though a skin change came between skinning and
    // unskinning.
    EXPECT_EQ(list->m_fixed, clRed);
}

TEST_F(ScrollSkinnersTest, WithoutAScrollbarPictureTheListKeepsItsOwnBar)
{
    // Loads our skin package without its Scrollbar picture: the list still gets a skinner, but its
    // panel stays hidden.
    ASSERT_TRUE(LoadPackage(OurSkinPackage(Without("Scrollbar.bmp"))));
    ShowSkinned();
    TSkinScrollbar* skinner = ListSkinner();
    ASSERT_NE(skinner, nullptr);
    EXPECT_FALSE(skinner->VerticalBar()->Shown());
    EXPECT_FALSE(IsWindowVisible(skinner->VerticalBar()->Handle()));
    // The system's arrow glyph shows in the first arrow.
    const RECT bar = VerticalBar().rcScrollBar;
    int glyph = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            glyph += Shown(InWindow(POINT{bar.left + x, bar.top + y})) == 0 ? 1 : 0;
    EXPECT_GT(glyph, 3);
}

TEST_F(ScrollSkinnersTest, TheFormReplacesAListsScrollSkinnerWhenAsked)
{
    ShowSkinned();
    TSkinScrollbar* before = ListSkinner();
    ASSERT_NE(before, nullptr);
    const std::size_t count = Skinner()->Skinners().size();
    (void)SendMessageA(Window(), WM_SKIN_CONTROLSKINNERCHANGED, reinterpret_cast<WPARAM>(m_list->Handle()), 0);
    Pump();
    TSkinScrollbar* after = ListSkinner();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    // The new skinner replaces the old one rather than being added beside it, so the count is
    // unchanged and its panel shows the skin.
    EXPECT_EQ(Skinner()->Skinners().size(), count);
    EXPECT_TRUE(after->VerticalBar()->Shown());
    ExpectArrow(0, UpArrow);
}
