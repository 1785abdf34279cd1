/*
 * Tests how the skin library draws and drives value and edit controls (track bars, up-downs,
 * progress bars, edits, memos, lists, combos and date-time pickers) on the headless screen that
 * SkinnedFormFixture sets up. The pure state helpers UpDownHalfState, ComboFrameIndex,
 * ProgressFillLength and ComboListThumbPosition are checked first against tables of cases. The
 * fixture tests build controls with Add and show the form with ShowWithFocusAside, so the focus
 * starts on a spare edit. Each then paints an expected picture with the same drawing helpers and
 * skin elements, and compares it with the presented pixels through ExpectShown or Shown. Mouse and
 * key input goes through the fixture's injection helpers, with a pump after each step, so every
 * change of state is on screen before the next check.
 */
#include "MultiLineWindowEdit.h"
#include "SkinTestImages.h"
#include "SkinnedFormFixture.h"

#include "libs/controls/KvEdit.h"
#include "libs/controls/KvProgressBar.h"

#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/controls/SkinComboList.h"
#include "libs/skin/controls/SkinDateTime.h"
#include "libs/skin/controls/SkinEdit.h"
#include "libs/skin/controls/SkinProgress.h"
#include "libs/skin/controls/SkinScrollBar.h"
#include "libs/skin/controls/SkinUpDown.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsProgressBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTrackBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsUpDown.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/controls/DateTimePick.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/controls/ListBox.h"
#include "platform/winapi/controls/TrackBar.h"
#include "platform/winapi/controls/UpDown.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The client area's origin in the skinned window: left border 4, caption bar 26.
constexpr POINT ClientOrigin{4, 26};

// Pictures hold TColor (0xBBGGRR); the screen answers 0xRRGGBB.
std::uint32_t SwapRB(std::uint32_t colour)
{
    // Swaps the low and high bytes and keeps green, so 0x112233 becomes 0x332211. Any byte above
    // the low three is dropped.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// A colour (system colours resolved) as the screen answers it.
std::uint32_t OnScreen(TColor colour) { return SwapRB(static_cast<std::uint32_t>(ColorToRGB(colour))); }

// Packs an element's four edge sizes in left, top, right, bottom order, as the DrawElement calls
// below take them.
TSkinMargins MarginsOf(const TDataSkinObject& element)
{
    return TSkinMargins{element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight};
}

// A picture of the given size, magenta where nothing is drawn, painted by `draw`.
std::unique_ptr<TBitmap> Expected(int width, int height, const std::function<void(HDC)>& draw)
{
    auto bitmap = std::make_unique<TBitmap>();
    // 24 bits per pixel, so that ExpectShown can read three bytes per pixel from each scan line.
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    // The key colour goes down first. Whatever draw leaves untouched stays key, and ExpectShown
    // skips it.
    const GdiObject<HBRUSH> key(CreateSolidBrush(ColorToRGB(SkinKeyColour)));
    const RECT whole{0, 0, width, height};
    (void)FillRect(bitmap->Canvas()->Handle(), &whole, key.Get());
    draw(bitmap->Canvas()->Handle());
    return bitmap;
}

} // namespace

// The first argument false gives udsDisabled whatever the mouse. With the second false, the half
// stays normal even with the press and hot flags set. Otherwise pressed outranks hot, and with no
// flags the half is normal.
TEST(ValueSkinnerStateTest, UpDownHalvesShowPressedOrHotOnlyUnderTheCursor)
{
    using H = TSkinHook;
    EXPECT_EQ(UpDownHalfState(true, false, H::MousePressed | H::MouseHot), udsNormal);
    EXPECT_EQ(UpDownHalfState(true, true, 0), udsNormal);
    EXPECT_EQ(UpDownHalfState(true, true, H::MouseHot), udsHot);
    EXPECT_EQ(UpDownHalfState(true, true, H::MousePressed | H::MouseHot), udsPressed);
    EXPECT_EQ(UpDownHalfState(false, true, H::MousePressed), udsDisabled);
}

// Rows read enabled, focused, mouse flags, flat, expected frame. The frames are 1 normal, 2
// pressed, 3 disabled, 4 focused or hot. Without flat, disabled gives 3 even when pressed. With
// flat set, a disabled combo still gives 4 when focused and 2 when pressed, and 3 only with
// neither.
TEST(ValueSkinnerStateTest, ComboFramesPressedThenFocusOrHoverThenDisabled)
{
    using H = TSkinHook;
    struct Row {
        bool enabled, focused;
        int mouse;
        bool flat;
        int expected;
    };
    // clang-format off
    const Row rows[] = {
        {true, false, 0, false, 1},           {true, true, 0, false, 4},
        {true, false, H::MouseHot, false, 4}, {true, true, H::MousePressed, false, 2},
        {false, true, H::MousePressed, false, 3}, {false, false, 0, true, 3},
        {false, true, 0, true, 4},            {false, false, H::MousePressed, true, 2},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(ComboFrameIndex(row.enabled, row.focused, row.mouse, row.flat), row.expected)
            << row.enabled << row.focused << row.mouse << row.flat;
}

// The fill is length × (position − low) / (high − low), kept within 0..length. For example, 75 in
// 50..100 on 200 pixels gives 25/50 × 200 = 100, and 150 in 0..100 gives the full 200. An empty or
// reversed range, or a zero length, gives 0.
TEST(ValueSkinnerStateTest, ProgressFillsByThePlaceWithinTheWholeRange)
{
    struct Row {
        int length, position, low, high, expected;
    };
    // clang-format off
    const Row rows[] = {
        {200, 0, 0, 100, 0},    {200, 50, 0, 100, 100}, {200, 100, 0, 100, 200}, {200, 75, 50, 100, 100},
        {200, 50, 50, 100, 0},  {200, 5, 0, 0, 0},      {200, 150, 0, 100, 200}, {200, 5, 10, 0, 0},
        {0, 50, 0, 100, 0},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(ProgressFillLength(row.length, row.position, row.low, row.high), row.expected)
            << row.position << " in " << row.low << ".." << row.high;
}

// Adds the line "TProgressBar=progress" to Skin3rd, which the progress bar tests rely on. It also
// adds a spare edit at 300,300 that takes the focus once the form is shown. That way no tested
// control draws its focused look unless a test gives it the focus.
class ValueEditSkinnersTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        (void)m_data->Skin3rd()->Add("TProgressBar=progress");
        m_focusTarget = Add<TEdit>(300, 300, 100, 22);
    }

    // Creates a T owned by the form, parents it to the form and places it. Controls added after
    // the form is shown get skinners only when SkinChildren runs, as the stress test calls it.
    template <typename T>
    T* Add(int left, int top, int width, int height)
    {
        auto* control = new T(m_form.get());
        control->SetParent(m_form.get());
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Shows and skins the form, then moves the focus to the spare edit and pumps, so no tested
    // control holds the focus at the first check.
    void ShowWithFocusAside()
    {
        ShowSkinned();
        m_focusTarget->SetFocus();
        Pump();
    }

    // A point of a control in the form's whole window.
    static POINT At(const TControl& control, POINT local)
    {
        // Adds the control's place in the form's client area to ClientOrigin. A control inside a
        // panel needs the panel's offset as well, which the panel test adds by hand.
        return POINT{ClientOrigin.x + control.Left() + local.x, ClientOrigin.y + control.Top() + local.y};
    }

    // Every drawn (not magenta) pixel of `expected` shows at `origin` of the form's window.
    void ExpectShown(POINT origin, TBitmap& expected, const char* what) const
    {
        int compared = 0;
        int wrong = 0;
        expected.SetPixelFormat(pf24bit);
        for (int y = 0; y < expected.Height(); ++y) {
            const auto* row = static_cast<const std::uint8_t*>(expected.ScanLine(y));
            for (int x = 0; x < expected.Width(); ++x) {
                const std::uint8_t* bgr = row + 3 * x;
                // Scan lines hold blue, green, red in that order. The bytes are put back together
                // as 0xRRGGBB to match what Shown answers.
                const std::uint32_t colour = (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
                // Key pixels are the parts the picture leaves to whatever lies beneath, so they
                // are not compared.
                if (colour == 0xFF00FF)
                    continue;
                ++compared;
                // Only the first three wrong pixels are reported one by one. The full count still
                // fails the test below.
                if (Shown({origin.x + x, origin.y + y}) != colour && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel " << x << "," << y;
            }
        }
        // Guards against a picture that came out entirely key colour, which would otherwise pass
        // with nothing compared.
        EXPECT_GT(compared, 0) << what;
        EXPECT_EQ(wrong, 0) << what;
    }

    // Looks up a named element in the loaded skin. A missing name fails the test, with the name in
    // the message.
    TDataSkinObject& Element(const char* name) const
    {
        TDataSkinObject* element = m_data->Elements().Element(name);
        EXPECT_NE(element, nullptr) << name;
        return *element;
    }

    TEdit* m_focusTarget = nullptr;
};

TEST_F(ValueEditSkinnersTest, ATrackBarShowsTheSkinsChannelAndThumbAndItsThumbDrags)
{
    auto* track = Add<TTrackBar>(20, 20, 200, 30);
    track->SetMax(100);
    ShowWithFocusAside();
    const HWND window = track->Handle();
    RECT channel{};
    (void)SendMessageA(window, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    TDataSkinObject& channelPicture = Element("Track");
    // Centres the channel picture vertically in the channel rect that the track bar reports. A
    // 10-pixel rect with a 4-pixel picture, for example, gives an offset of 3.
    const int offset = (channel.bottom - channel.top - channelPicture.Image.Height()) / 2;
    // The channel's far end at its own size (the thumb covers the near one).
    const int end = channelPicture.RightWidth;
    // Copies the picture's rightmost RightWidth columns, so the expected far end is the skin's
    // own, unstretched.
    auto ends = Expected(end, channelPicture.Image.Height(), [&](HDC dc) {
        (void)BitBlt(dc, 0, 0, end, channelPicture.Image.Height(), channelPicture.Image.Canvas()->Handle(),
                     channelPicture.Image.Width() - end, 0, SRCCOPY);
    });
    ExpectShown(At(*track, {channel.right - end, channel.top + offset}), *ends, "channel end");

    // Draws the thumb where the track bar reports it now and compares it. It returns the rect so
    // that the test can measure the drag.
    const auto expectThumb = [&](const char* what) {
        RECT thumb{};
        (void)SendMessageA(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        auto picture = Expected(thumb.right - thumb.left, thumb.bottom - thumb.top, [&](HDC dc) {
            BlitStripFrame(dc, RECT{0, 0, thumb.right - thumb.left, thumb.bottom - thumb.top}, 5, 2,
                           Element("Trackbar.ThumbHorz").Image);
        });
        ExpectShown(At(*track, {thumb.left, thumb.top}), *picture, what);
        return thumb;
    };
    const RECT before = expectThumb("thumb at 0");
    EXPECT_EQ(Shown(At(*track, {190, 2})), OnScreen(m_data->Elements().Colours().ButtonFace))
        << "the background is the skinned form's face";
    // The drag starts at the thumb's centre and goes 90 pixels right in two moves before the
    // release. On a 200-pixel bar with a range up to 100, the position must pass 40 and the thumb
    // must move more than 80 pixels.
    const POINT grip{(before.left + before.right) / 2, (before.top + before.bottom) / 2};
    Button(At(*track, grip), true);
    MoveMouse(At(*track, {grip.x + 60, grip.y}));
    MoveMouse(At(*track, {grip.x + 90, grip.y}));
    Button(At(*track, {grip.x + 90, grip.y}), false);
    EXPECT_GT(track->Position(), 40);
    const RECT after = expectThumb("dragged thumb");
    EXPECT_GT(after.left, before.left + 80);
}

TEST_F(ValueEditSkinnersTest, AVerticalTrackBarUsesTheUprightChannelAndThumb)
{
    auto* track = Add<TTrackBar>(20, 20, 30, 200);
    track->SetOrientation(trVertical);
    ShowWithFocusAside();
    RECT channel{};
    (void)SendMessageA(track->Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The reported channel rect is transposed before use. Its top and bottom become the upright
    // channel's left and right, and its left and right become the top and bottom.
    const RECT upright{channel.top, channel.left, channel.bottom, channel.right};
    TDataSkinObject& picture = Element("TRACKVERT");
    // Centres the upright picture across the channel. Only its bottom BottomHeight rows are
    // compared, copied from the foot of the picture.
    const int x = upright.left + (upright.right - upright.left - picture.Image.Width()) / 2;
    const int end = picture.BottomHeight;
    auto bottom = Expected(picture.Image.Width(), end, [&](HDC dc) {
        (void)BitBlt(dc, 0, 0, picture.Image.Width(), end, picture.Image.Canvas()->Handle(), 0,
                     picture.Image.Height() - end, SRCCOPY);
    });
    ExpectShown(At(*track, {x, upright.bottom - end}), *bottom, "upright channel's far end");
    RECT thumb{};
    (void)SendMessageA(track->Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    auto shown = Expected(thumb.right - thumb.left, thumb.bottom - thumb.top, [&](HDC dc) {
        BlitStripFrame(dc, RECT{0, 0, thumb.right - thumb.left, thumb.bottom - thumb.top}, 5, 2,
                       Element("Trackbar.ThumbVert").Image);
    });
    ExpectShown(At(*track, {thumb.left, thumb.top}), *shown, "upright thumb");
}

TEST_F(ValueEditSkinnersTest, AnUpDownShowsEachHalfsStateAndRepeatsWhileHeld)
{
    auto* upDown = Add<TUpDown>(20, 20, 20, 40);
    upDown->SetMax(1000);
    ShowWithFocusAside();
    TDataSkinBorder& element = *m_data->Elements().BorderElement("UpDown.Vert");
    const auto expectHalves = [&](int upState, int downState, const char* what) {
        auto picture = Expected(20, 40, [&](HDC dc) {
            const RECT up{0, 0, 20, 20};
            const RECT down{0, 20, 20, 40};
            // The up half takes the frame numbered by its state and the down half that frame plus
            // 4, out of the picture's 8. The glyph is drawn centred over each half with the same
            // frame.
            DrawElementFrame(dc, up, element.Image, true, 8, upState);
            DrawElementFrameCentred(dc, up, element.Glyph, true, 8, upState);
            DrawElementFrame(dc, down, element.Image, true, 8, 4 + downState);
            DrawElementFrameCentred(dc, down, element.Glyph, true, 8, 4 + downState);
        });
        ExpectShown(At(*upDown, {0, 0}), *picture, what);
    };
    expectHalves(udsNormal, udsNormal, "normal");
    MoveMouse(At(*upDown, {10, 5}));
    expectHalves(udsHot, udsNormal, "hot up half");
    MoveMouse(At(*upDown, {10, 35}));
    expectHalves(udsNormal, udsHot, "hot down half");
    MoveMouse(At(*upDown, {10, 5}));
    Button(At(*upDown, {10, 5}), true);
    expectHalves(udsPressed, udsNormal, "pressed up half");
    // The press itself steps the position to 1 at once.
    EXPECT_EQ(upDown->Position(), 1);
    // Twenty ticks of 100 ms hold the button for 2 seconds of clock time, during which the repeat
    // must add more than 4 further steps.
    for (int tick = 0; tick < 20; ++tick)
        Advance(100);
    EXPECT_GT(upDown->Position(), 5) << "held, the arrow repeats";
    expectHalves(udsPressed, udsNormal, "still pressed");
    Button(At(*upDown, {10, 5}), false);
    const int released = upDown->Position();
    // A further second after the release must leave the position alone, because the repeat stops
    // with the button.
    Advance(1000);
    EXPECT_EQ(upDown->Position(), released);
    expectHalves(udsHot, udsNormal, "released under the mouse");
    // Disabled, both halves show the disabled frame wherever the cursor is.
    upDown->SetEnabled(false);
    Pump();
    expectHalves(udsDisabled, udsDisabled, "disabled");
}

TEST_F(ValueEditSkinnersTest, AHorizontalUpDownShowsLeftAndRightHalves)
{
    auto* upDown = Add<TUpDown>(20, 20, 40, 20);
    upDown->SetOrientation(udHorizontal);
    ShowWithFocusAside();
    TDataSkinBorder& element = *m_data->Elements().BorderElement("UpDown.Horz");
    const auto expectHalves = [&](int leftState, int rightState, const char* what) {
        auto picture = Expected(40, 20, [&](HDC dc) {
            // The left half takes its state's frame and the right half that frame plus 4, as the
            // up and down halves do.
            for (const auto& [half, frame] :
                 {std::pair{RECT{0, 0, 20, 20}, leftState}, std::pair{RECT{20, 0, 40, 20}, 4 + rightState}}) {
                DrawElementFrame(dc, half, element.Image, true, 8, frame);
                DrawElementFrameCentred(dc, half, element.Glyph, true, 8, frame);
            }
        });
        ExpectShown(At(*upDown, {0, 0}), *picture, what);
    };
    expectHalves(udsNormal, udsNormal, "normal");
    // x 30 lies in the right half, which spans 20..40.
    MoveMouse(At(*upDown, {30, 10}));
    expectHalves(udsNormal, udsHot, "hot right half");
}

TEST_F(ValueEditSkinnersTest, AProgressBarFillsFromItsRangesLowerLimit)
{
    auto* bar = Add<TProgressBar>(20, 20, 200, 20);
    bar->SetMin(50);
    bar->SetMax(100);
    bar->SetPosition(50);
    ShowWithFocusAside();
    TDataSkinObject& body = Element("Progress");
    const auto expectFill = [&](int filled, const char* what) {
        // Built in layers: first the skin's face, then frame 1 of the body over the whole bar,
        // then frame 2 over the filled length only.
        auto picture = Expected(200, 20, [&](HDC dc) {
            const GdiObject<HBRUSH> face(CreateSolidBrush(ColorToRGB(m_data->Elements().Colours().ButtonFace)));
            const RECT whole{0, 0, 200, 20};
            (void)FillRect(dc, &whole, face.Get());
            DrawElement(dc, whole, body.Image, false, false, true, body.Frame, 1, MarginsOf(body));
            if (filled > 0)
                DrawElement(dc, RECT{0, 0, filled, 20}, body.Image, false, false, true, body.Frame, 2, MarginsOf(body));
        });
        ExpectShown(At(*bar, {0, 0}), *picture, what);
    };
    // At 50 in 50..100 nothing is filled. At 75, 100 of the 200 pixels are filled, and at 100 all
    // of them are.
    expectFill(0, "at the lower limit");
    bar->SetPosition(75);
    Pump();
    expectFill(100, "half way through 50..100");
    bar->SetPosition(100);
    Pump();
    expectFill(200, "full");
}

TEST_F(ValueEditSkinnersTest, AVerticalProgressBarFillsFromTheBottom)
{
    auto* bar = Add<TProgressBar>(20, 20, 20, 200);
    bar->SetOrientation(pbVertical);
    bar->SetPosition(50);
    ShowWithFocusAside();
    // The middle of the body's two frames: empty, then filled.
    TDataSkinObject& body = Element("Progress");
    // Samples the centre pixel of one frame of the body picture, which is cut into body.Frame
    // equal columns. The result is converted to the screen's byte order.
    const auto middle = [&](int frame) {
        const int width = body.Image.Width() / body.Frame;
        const TColor colour = PixelAt(body.Image, width * frame + width / 2, body.Image.Height() / 2);
        return SwapRB(static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    };
    const std::uint32_t empty = middle(0);
    const std::uint32_t filled = middle(1);
    // The two frames must differ, or the checks below would prove nothing.
    ASSERT_NE(filled, empty);
    // At position 50 the expectations put the fill in the lower half of the 200-pixel bar (y 150)
    // and leave the upper half (y 50) empty.
    EXPECT_EQ(Shown(At(*bar, {10, 150})), filled);
    EXPECT_EQ(Shown(At(*bar, {10, 50})), empty);
}

TEST_F(ValueEditSkinnersTest, AnEditsFlatFrameStaysThroughFocusAndABorderlessEditHasNone)
{
    auto* edit = Add<TEdit>(20, 20, 120, 24);
    auto* bare = Add<TEdit>(20, 60, 120, 24);
    bare->SetBorderStyle(bsNone);
    ShowWithFocusAside();
    const TSkinColours& colours = m_data->Elements().Colours();
    // Checks the left, top and right edges near their middles. The outermost pixel must be the
    // skin's shadow, and the next pixel inward must be white.
    const auto expectFrame = [&](const char* what) {
        EXPECT_EQ(Shown(At(*edit, {0, 12})), OnScreen(colours.ButtonShadow)) << what;
        EXPECT_EQ(Shown(At(*edit, {60, 0})), OnScreen(colours.ButtonShadow)) << what;
        EXPECT_EQ(Shown(At(*edit, {1, 12})), 0xFFFFFFu) << what;
        EXPECT_EQ(Shown(At(*edit, {60, 2})), 0xFFFFFFu) << what;
        EXPECT_EQ(Shown(At(*edit, {119, 12})), OnScreen(colours.ButtonShadow)) << what;
    };
    expectFrame("unfocused");
    // A real press and release focuses the edit. Then the focus moves away, the edit moves, and
    // its frame is recalculated, and the flat frame has to survive each of these steps.
    Button(At(*edit, {30, 12}), true);
    Button(At(*edit, {30, 12}), false);
    ASSERT_TRUE(edit->Focused());
    expectFrame("focused by a click");
    m_focusTarget->SetFocus();
    Pump();
    expectFrame("focus gone");
    edit->SetBounds(30, 20, 120, 24);
    Pump();
    expectFrame("moved");
    (void)SetWindowPos(edit->Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The SetWindowPos call with SWP_FRAMECHANGED forces a new non-client calculation without
    // moving or resizing the edit.
    Pump();
    expectFrame("frame changed");
    // The borderless edit shows no shadow at its left edge.
    EXPECT_NE(Shown(At(*bare, {0, 12})), OnScreen(colours.ButtonShadow));
}

TEST_F(ValueEditSkinnersTest, TheSpinBuddyInsideAnEditIsSkinnedEvenAsItsSecondChild)
{
    auto* edit = Add<TEdit>(20, 20, 120, 24);
    ShowWithFocusAside();
    // A plain button is created first so that the up-down is the edit's second child. The skinner
    // has to find the up-down anyway.
    const HWND first = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, edit->Handle(), nullptr,
                                       nullptr, nullptr);
    // The up-down class has to be registered before CreateWindowExA can make one.
    RegisterUpDownClass();
    const HWND spin = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 100, 0, 16, 20, edit->Handle(),
                                      nullptr, nullptr, nullptr);
    ASSERT_NE(spin, nullptr);
    (void)first;
    edit->Invalidate();
    Pump();
    // FindSkinner maps a window handle to its skinner. The edit's skinner must be a TSkinEdit
    // whose spin skinner holds exactly this up-down window.
    auto* skinner = dynamic_cast<TSkinEdit*>(Skinner()->FindSkinner(edit->Handle()));
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(skinner->SpinSkinner(), nullptr);
    EXPECT_EQ(skinner->SpinSkinner()->Handle(), spin);
    // A window the skin has hooked answers 1 to WM_SKIN_QUERYSKINNED.
    EXPECT_EQ(SendMessageA(spin, WM_SKIN_QUERYSKINNED, 0, 0), 1);
    // 2 pixels inside the edit's top, bottom and right edges, the picture keeps one more pixel
    // away from each, on white.
    TDataSkinBorder& element = *m_data->Elements().BorderElement("UpDown.Vert");
    // The expected picture is white, with a 15 × 18 block at y 1. The block holds the two 9-pixel
    // halves on the skin's face: frame 1 above and frame 5 below.
    auto expected = Expected(16, 20, [&](HDC dc) {
        FillRectColor(dc, RECT{0, 0, 16, 20}, clWhite);
        TBitmap halves;
        halves.SetPixelFormat(pf24bit);
        halves.SetSize(15, 18);
        const HDC work = halves.Canvas()->Handle();
        FillRectColor(work, RECT{0, 0, 15, 18}, m_data->Elements().Colours().ButtonFace);
        for (const auto& [half, frame] : {std::pair{RECT{0, 0, 15, 9}, 1}, std::pair{RECT{0, 9, 15, 18}, 5}}) {
            DrawElementFrame(work, half, element.Image, true, 8, frame);
            DrawElementFrameCentred(work, half, element.Glyph, true, 8, frame);
        }
        (void)BitBlt(dc, 0, 1, 15, 18, work, 0, 0, SRCCOPY);
    });
    // 2 pixels for the edit's edge, plus 100 for the spin's x within the edit.
    ExpectShown(At(*edit, {2 + 100, 2}), *expected, "spin buddy inside the edit");
    (void)DestroyWindow(spin);
    // Destroying the spin window marks its skinner dead.
    EXPECT_TRUE(skinner->SpinSkinner()->IsDead());
}

class ComboSkinnerTest : public ValueEditSkinnersTest {
protected:
    // Each combo gets 40 items, so its dropped list has rows to scroll through for the scroll bar
    // tests.
    TComboBox* AddCombo(TComboBoxStyle style)
    {
        auto* combo = Add<TComboBox>(20, 20, 150, 22);
        combo->SetStyle(style);
        for (int i = 0; i < 40; ++i)
            (void)combo->Items()->Add("Item " + std::to_string(i));
        return combo;
    }

    // The combo shows frame `frame` of the skin's whole-box combo picture.
    void ExpectComboFrame(const TComboBox& combo, int frame, const char* what) const
    {
        TDataSkinBorder& picture = *m_data->Elements().BorderElement("ComboButton");
        const int width = combo.Width();
        const int height = combo.Height();
        // Draws the ComboButton picture over the whole combo at the given frame, tiled when its
        // Tile is 1.
        auto expected = Expected(width, height, [&](HDC dc) {
            DrawElement(dc, RECT{0, 0, width, height}, picture.Image, false, picture.Tile == 1, true, picture.Frame,
                        frame, MarginsOf(picture));
        });
        ExpectShown(At(combo, {0, 0}), *expected, what);
    }

    // 8 pixels in from the right edge, at mid height: a point on the drop button.
    POINT ButtonPoint(const TComboBox& combo) const { return At(combo, {combo.Width() - 8, combo.Height() / 2}); }
};

TEST_F(ComboSkinnerTest, AComboShowsNormalHotPressedFocusedAndDisabledFrames)
{
    auto* combo = AddCombo(csDropDownList);
    ShowWithFocusAside();
    // The frame checks below assume the ComboButton picture has Style 2.
    ASSERT_EQ(m_data->Elements().BorderElement("ComboButton")->Style, 2);
    // The frames follow ComboFrameIndex: 1 normal, 4 hot, 1 again once the mouse leaves, 2 while
    // pressed and dropped, 4 when closed with the focus, and 3 when disabled.
    ExpectComboFrame(*combo, 1, "normal");
    MoveMouse(ButtonPoint(*combo));
    ExpectComboFrame(*combo, 4, "hot");
    MoveMouse(At(*m_focusTarget, {5, 5}));
    ExpectComboFrame(*combo, 1, "left again");
    Button(ButtonPoint(*combo), true);
    ASSERT_TRUE(combo->DroppedDown());
    ExpectComboFrame(*combo, 2, "pressed");
    combo->SetDroppedDown(false);
    Pump();
    ASSERT_TRUE(combo->Focused());
    ExpectComboFrame(*combo, 4, "focused");
    combo->SetEnabled(false);
    Pump();
    ExpectComboFrame(*combo, 3, "disabled");
}

// A focused combo shows its chosen text on the skin's highlight, not the system's, whether the
// combo draws the field itself or its edit does.
TEST_F(ComboSkinnerTest, AFocusedCombosTextStandsOnTheSkinsHighlight)
{
    const TSkinColours& colours = m_data->Elements().Colours();
    // The skin's highlight must differ from the system's, or counting pixels could not tell them
    // apart.
    ASSERT_NE(OnScreen(colours.Hilight), OnScreen(clHighlight));
    TComboBox* combos[] = {AddCombo(csDropDownList), AddCombo(csDropDown)};
    // The second combo moves down to y 60 so that the two do not overlap.
    combos[1]->SetTop(60);
    ShowWithFocusAside();
    for (TComboBox* combo : combos) {
        combo->SetItemIndex(0);
        combo->SetFocus();
        Pump();
        // A drop-down combo's focus may rest on its inner edit, which is a child of the combo.
        ASSERT_TRUE(combo->Focused() || IsChild(combo->Handle(), GetFocus())) << combo->Style(); // or its edit
        int skinBand = 0, systemBand = 0;
        // Counts pixels over the left half, 3 pixels in from the edge, where the chosen text's
        // band lies. More than 50 must be the skin's highlight, and none the system's.
        for (int y = 3; y < combo->Height() - 3; ++y)
            for (int x = 3; x < combo->Width() / 2; ++x) {
                const std::uint32_t pixel = Shown(At(*combo, {x, y}));
                skinBand += pixel == OnScreen(colours.Hilight);
                systemBand += pixel == OnScreen(clHighlight);
            }
        EXPECT_GT(skinBand, 50) << combo->Style();
        EXPECT_EQ(systemBand, 0) << combo->Style();
    }
}

TEST_F(ComboSkinnerTest, AComboWithItsButtonAtTheLeftUsesTheMirroredPicture)
{
    auto* combo = AddCombo(csDropDownList);
    ShowWithFocusAside();
    // WS_EX_LEFTSCROLLBAR moves the drop button to the left. It is set after skinning, so the
    // skinner has to pick it up on the repaint.
    const LONG exStyle = GetWindowLongA(combo->Handle(), GWL_EXSTYLE);
    (void)SetWindowLongA(combo->Handle(), GWL_EXSTYLE, exStyle | WS_EX_LEFTSCROLLBAR);
    combo->Invalidate();
    Pump();
    TDataSkinObject& mirrored = Element("SunkEdge");
    auto expected = Expected(combo->Width(), combo->Height(), [&](HDC dc) {
        DrawElement(dc, RECT{0, 0, combo->Width(), combo->Height()}, mirrored.Image, false, false, true, mirrored.Frame,
                    1, MarginsOf(mirrored));
    });
    ExpectShown(At(*combo, {0, 0}), *expected, "mirrored");
}

// A simple combo has no button: its edit's edge and its list's take the skin's flat frame, shadow
// outside and face inside, like the other skinned edits; none of the classic edges shows.
TEST_F(ComboSkinnerTest, ASimpleComboFramesItsEditAndItsListInTheSkinsColours)
{
    auto* simple = Add<TComboBox>(20, 20, 150, 120);
    simple->SetStyle(csSimple);
    (void)simple->Items()->Add("one");
    ShowWithFocusAside();
    auto* skinner = dynamic_cast<TSkinComBox*>(Skinner()->FindSkinner(simple->Handle()));
    ASSERT_NE(skinner, nullptr);
    EXPECT_NE(skinner->ListSkinner(), nullptr) << "the simple combo's list has skinned scroll bars";
    // GetComboBoxInfo gives the inner list window, and rcItem, the edit's rect in the combo's
    // client coordinates. The list's screen rect is then mapped into those same coordinates.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(simple->Handle(), &info));
    const TSkinColours& colours = m_data->Elements().Colours();
    RECT listRect{};
    ASSERT_TRUE(GetWindowRect(info.hwndList, &listRect));
    (void)MapWindowPoints(nullptr, simple->Handle(), reinterpret_cast<POINT*>(&listRect), 2);
    ASSERT_GT(listRect.top, info.rcItem.bottom) << "the list stands clear of the edit";
    // Turns a point of the list, measured from the list's top, into a point of the form window.
    const auto list = [&](POINT point) { return At(*simple, {point.x, listRect.top + point.y}); };
    const auto expectFrames = [&](const char* when) {
        // The shadow is expected at the edit frame's top-left and bottom-right corners and at the
        // list's top-left and bottom-right corners. 149 is the last column of the 150-pixel combo.
        for (const POINT shadow : {At(*simple, {0, 0}), At(*simple, {149, info.rcItem.bottom - 1}), list({0, 0}),
                                   list({149, simple->Height() - listRect.top - 1})})
            EXPECT_EQ(Shown(shadow), SwapRB(ColorToRGB(colours.ButtonShadow) & 0xFFFFFF))
                << when << " " << shadow.x << "," << shadow.y;
        std::vector<POINT> faces{At(*simple, {1, 1}), list({1, 1})};
        // Between the edit's frame and the list's, the skin's face.
        for (int y = info.rcItem.bottom; y < listRect.top; ++y)
            faces.push_back(At(*simple, {60, y}));
        for (const POINT face : faces)
            EXPECT_EQ(Shown(face), SwapRB(ColorToRGB(colours.ButtonFace) & 0xFFFFFF))
                << when << " " << face.x << "," << face.y;
    };
    expectFrames("shown");
    simple->Invalidate();
    Pump();
    expectFrames("the combo painted again");
    // The list hides when too short for a row and shows again when the combo grows.
    simple->SetHeight(info.rcItem.bottom + 4);
    Pump();
    simple->SetHeight(80);
    Pump();
    expectFrames("grown again");
    simple->SetVisible(false);
    Pump();
    simple->SetVisible(true);
    Pump();
    expectFrames("shown again");
}

TEST_F(ComboSkinnerTest, ARecreatedComboIsStillSkinnedAndFollowsItsNewInnerWindows)
{
    auto* combo = AddCombo(csDropDown);
    ShowWithFocusAside();
    // After RecreateWnd gives the combo a new window, the very same skinner object has to follow
    // it.
    TSkinControl* skinner = Skinner()->FindSkinner(combo->Handle());
    ASSERT_NE(skinner, nullptr);
    combo->RecreateWnd();
    Pump();
    EXPECT_EQ(Skinner()->FindSkinner(combo->Handle()), skinner);
    ExpectComboFrame(*combo, 1, "recreated");
    // GetTopWindow returns the combo's first child, which here is the new edit.
    const HWND edit = GetTopWindow(combo->Handle());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(SendMessageA(edit, WM_SKIN_QUERYSKINNED, 0, 0), 1) << "the new edit is hooked";
}

TEST_F(ValueEditSkinnersTest, ADateTimePickerGetsAFlatBorderAndTheSkinsButton)
{
    (void)m_data->Skin3rd()->Add("TDateTimePicker=datetimepicker");
    // TDateTimePicker is mapped to its skinner through Skin3rd for this test, as SetUp maps
    // progress bars.
    auto* picker = Add<TDateTimePicker>(20, 20, 150, 24);
    ShowWithFocusAside();
    auto* skinner = dynamic_cast<TSkinDateTime*>(Skinner()->FindSkinner(picker->Handle()));
    ASSERT_NE(skinner, nullptr);
    TArrowButton* button = skinner->Button();
    ASSERT_NE(button, nullptr);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // The skin's button sits in client coordinates at 150 − arrow − 4, which is the width less
    // both 2-pixel edges less the button. It covers the full client height.
    EXPECT_EQ(button->Left(), 150 - arrow - 4);
    EXPECT_EQ(button->Width(), arrow);
    EXPECT_EQ(button->Height(), picker->ClientHeight()) << "covering the picker's own button";
    const std::uint32_t shadow = OnScreen(m_data->Elements().Colours().ButtonShadow);
    EXPECT_EQ(Shown(At(*picker, {0, 12})), shadow);
    EXPECT_EQ(Shown(At(*picker, {1, 12})), 0xFFFFFFu);
    TDataSkinObject& picture = Element("ComboxArrow");
    // The button sits in the picker's client area, inside its 2-pixel edge.
    const POINT origin = At(*picker, {2 + button->Left(), 2 + button->Top()});
    // Frame 1 of the ComboxArrow picture is the normal look and frame 4 the hot one.
    const auto expectButton = [&](int frame, const char* what) {
        auto expected = Expected(arrow, button->Height(), [&](HDC dc) {
            DrawElementFrame(dc, RECT{0, 0, arrow, button->Height()}, picture.Image, false, picture.Frame, frame);
        });
        ExpectShown(origin, *expected, what);
    };
    expectButton(1, "normal");
    MoveMouse({origin.x + 5, origin.y + 5});
    expectButton(4, "hot");
    Button({origin.x + 5, origin.y + 5}, true);
    Button({origin.x + 5, origin.y + 5}, false);
    EXPECT_TRUE(picker->Focused());
    // DTM_GETMONTHCAL answers a non-zero handle only while the calendar is open.
    EXPECT_NE(SendMessageA(picker->Handle(), DTM_GETMONTHCAL, 0, 0), 0) << "the click opened the picker's calendar";
    m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_ESCAPE);
    Pump();
    // After RecreateWnd the skin's button has to be reparented to the picker's new window. After
    // the delete, the skinner has to leave the manager's list.
    picker->RecreateWnd();
    Pump();
    EXPECT_EQ(button->ParentWindow(), picker->Handle());
    delete picker;
    Pump();
    for (const auto& listed : Skinner()->Skinners())
        EXPECT_NE(listed.get(), skinner);
}

// Disabled, the picker greys as a disabled combo beside it does: the same edge and the arrow's
// disabled frame; enabled again, it takes its flat border and the normal arrow back.
TEST_F(ComboSkinnerTest, ADisabledDateTimePickerGreysAsADisabledComboDoes)
{
    (void)m_data->Skin3rd()->Add("TDateTimePicker=datetimepicker");
    auto* combo = AddCombo(csDropDownList);
    auto* picker = Add<TDateTimePicker>(20, 60, combo->Width(), combo->Height());
    ShowWithFocusAside();
    // The combo's height follows its font once it has a window.
    picker->SetHeight(combo->Height());
    auto* skinner = dynamic_cast<TSkinDateTime*>(Skinner()->FindSkinner(picker->Handle()));
    ASSERT_NE(skinner, nullptr);
    TArrowButton* button = skinner->Button();
    ASSERT_NE(button, nullptr);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const POINT buttonOrigin = At(*picker, {2 + button->Left(), 2 + button->Top()});
    TDataSkinObject& picture = Element("ComboxArrow");
    const auto expectButton = [&](int frame, const char* what) {
        auto expected = Expected(arrow, button->Height(), [&](HDC dc) {
            DrawElementFrame(dc, RECT{0, 0, arrow, button->Height()}, picture.Image, false, picture.Frame, frame);
        });
        ExpectShown(buttonOrigin, *expected, what);
    };
    // With both disabled, the picker's outer two rows and outer two columns must match the combo's
    // pixel for pixel.
    combo->SetEnabled(false);
    picker->SetEnabled(false);
    Pump();
    const int width = picker->Width(), height = picker->Height();
    for (int x = 0; x < width; ++x)
        for (int y : {0, 1, height - 2, height - 1})
            EXPECT_EQ(Shown(At(*picker, {x, y})), Shown(At(*combo, {x, y}))) << "edge at " << x << "," << y;
    for (int y = 0; y < height; ++y)
        for (int x : {0, 1, width - 2, width - 1})
            EXPECT_EQ(Shown(At(*picker, {x, y})), Shown(At(*combo, {x, y}))) << "edge at " << x << "," << y;
    // Frame 3 of the arrow picture is its disabled one.
    expectButton(3, "disabled");

    picker->SetEnabled(true);
    Pump();
    // Enabled again, the left edge is back to the skin's shadow.
    EXPECT_EQ(Shown(At(*picker, {0, height / 2})), OnScreen(m_data->Elements().Colours().ButtonShadow));
    expectButton(1, "enabled again");
}

// Disabled, an edit greys as a disabled combo beside it does: the same edge, without the button's;
// one on the system's face (a control library edit's disabled colour) shows the skin's face.
TEST_F(ComboSkinnerTest, ADisabledEditGreysAsADisabledComboDoes)
{
    auto* combo = AddCombo(csDropDownList);
    auto* edit = Add<TEdit>(20, 60, combo->Width(), combo->Height());
    edit->SetText("Edit");
    auto* onFace = Add<TEdit>(20, 100, combo->Width(), combo->Height());
    ShowWithFocusAside();
    edit->SetHeight(combo->Height());
    for (TControl* control : std::initializer_list<TControl*>{combo, edit, onFace})
        control->SetEnabled(false);
    onFace->SetColor(clBtnFace);
    Pump();
    const int width = edit->Width(), height = edit->Height();
    // The combo's button region is a scroll arrow's width plus 4. The top and bottom rows are
    // compared only to the left of it, because the edit has no button there.
    const int button = GetSystemMetrics(SM_CXHSCROLL) + 4;
    for (int x = 0; x < width - button; ++x)
        for (int y : {0, 1, height - 2, height - 1})
            EXPECT_EQ(Shown(At(*edit, {x, y})), Shown(At(*combo, {x, y}))) << "edge at " << x << "," << y;
    for (int y = 0; y < height; ++y)
        for (int x : {0, 1, width - 2, width - 1})
            EXPECT_EQ(Shown(At(*edit, {x, y})), Shown(At(*combo, {x, y}))) << "edge at " << x << "," << y;
    // Under the place a button would be, row 1 matches row 1 at the edit's middle, so there is no
    // button edge.
    EXPECT_EQ(Shown(At(*edit, {width - button / 2, 1})), Shown(At(*edit, {width / 2, 1}))) << "no button edge";
    // The disabled edit set to clBtnFace shows the skin's face instead of the system's.
    EXPECT_EQ(Shown(At(*onFace, {width - 6, height / 2})), OnScreen(m_data->Elements().Colours().ButtonFace));

    edit->SetEnabled(true);
    Pump();
    EXPECT_EQ(Shown(At(*edit, {0, height / 2})), OnScreen(m_data->Elements().Colours().ButtonShadow));
}

// A control library edit framing itself in a style of its own greys, disabled, as a plain edit
// does, whatever its style; one without a frame stays without.
TEST_F(ComboSkinnerTest, ADisabledEditGreysAlikeInEveryFrameStyle)
{
    auto* plain = Add<TEdit>(20, 20, 150, 22);
    // Each TKvEdit is set to custom framing, with a visible frame of the given style.
    const auto framedIn = [&](TFrameStyle style, int left, int top) {
        auto* edit = Add<TKvEdit>(left, top, 150, 22);
        edit->SetFramingPreference(fpCustomFraming);
        edit->SetFrameVisible(true);
        edit->SetFrameStyle(style);
        return edit;
    };
    std::vector<TKvEdit*> framed;
    // The four styles are stacked 30 pixels apart from y 60: at 60, 90, 120 and 150.
    for (const TFrameStyle style : {fsFlat, fsLowered, fsButtonDown, fsFlatBold})
        framed.push_back(framedIn(style, 20, 60 + 30 * static_cast<int>(framed.size())));
    auto* frameless = framedIn(fsNone, 200, 20);
    ShowWithFocusAside();
    plain->SetEnabled(false);
    frameless->SetEnabled(false);
    for (TKvEdit* edit : framed) {
        // Heights are matched to the plain edit so the edge comparison covers the same rows.
        edit->SetHeight(plain->Height());
        edit->SetEnabled(false);
    }
    Pump();
    const int width = plain->Width(), height = plain->Height();
    // Every pixel in the outer 2-pixel ring must equal the plain disabled edit's. The first three
    // misses are reported one by one.
    for (const TKvEdit* edit : framed) {
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x < 2 || y < 2 || x >= width - 2 || y >= height - 2) &&
                    Shown(At(*edit, {x, y})) != Shown(At(*plain, {x, y})) && ++wrong <= 3)
                    ADD_FAILURE() << "style " << edit->FrameStyle() << " edge at " << x << "," << y;
        EXPECT_EQ(wrong, 0) << "style " << edit->FrameStyle();
    }
    // The frameless edit's left edge differs from the plain edit's, because no frame was drawn
    // there.
    EXPECT_NE(Shown(At(*frameless, {0, height / 2})), Shown(At(*plain, {0, height / 2}))) << "no frame";
}

// A disabled memo, rich edit or list (skinned for their scroll bars) greys as a disabled
// single-line edit of its size does, and takes the enabled flat frame back once enabled again.
TEST_F(ValueEditSkinnersTest, ADisabledMemoOrListGreysAsADisabledEditDoes)
{
    auto* edit = Add<TEdit>(20, 20, 150, 60);
    auto* memo = Add<TMemo>(20, 100, 150, 60);
    auto* richEdit = Add<TRichEdit>(200, 100, 150, 60);
    auto* list = Add<TListBox>(200, 20, 150, 60);
    ShowWithFocusAside();
    // Heights are matched after showing, as the combo tests do, so every ring has the same rows.
    edit->SetHeight(memo->Height());
    list->SetHeight(memo->Height());
    const std::initializer_list<TWinControl*> boxes{memo, richEdit, list};
    edit->SetEnabled(false);
    for (TWinControl* box : boxes)
        box->SetEnabled(false);
    Pump();
    const int width = edit->Width(), height = edit->Height();
    // For each box, the outer ring must first match the disabled edit's. Enabled again, the box
    // must show the shadow at its edge and the skin's face just inside.
    for (TWinControl* box : boxes) {
        const std::string name = box->ClassName();
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x < 2 || y < 2 || x >= width - 2 || y >= height - 2) &&
                    Shown(At(*box, {x, y})) != Shown(At(*edit, {x, y})) && ++wrong <= 3)
                    ADD_FAILURE() << name << " edge at " << x << "," << y;
        EXPECT_EQ(wrong, 0) << name;

        box->SetEnabled(true);
        Pump();
        EXPECT_EQ(Shown(At(*box, {0, height / 2})), OnScreen(m_data->Elements().Colours().ButtonShadow)) << name;
        EXPECT_EQ(Shown(At(*box, {1, height / 2})), OnScreen(m_data->Elements().Colours().ButtonFace)) << name;
    }
}

// A control library progress bar in the highlight fills with the skin's own bar, as the skin's
// progress bars show it, not with the light selection colour.
TEST_F(ValueEditSkinnersTest, AControlLibraryProgressBarFillsWithTheSkinsBar)
{
    // At 60 percent of a 150-pixel bar the fill reaches about x 90, so x 20 lies in the filled
    // part.
    auto* bar = Add<TKvProgressBar>(220, 10, 150, 20);
    bar->SetPercent(60);
    ShowWithFocusAside();
    const TDataSkinObject* picture = m_data->Elements().Element("Progress");
    ASSERT_TRUE(picture && !picture->Image.Empty());
    TBitmap& image = const_cast<TBitmap&>(picture->Image);
    std::vector<TColor> filled;
    // Collects every colour in the right half of the Progress picture. The shown fill must be one
    // of them, and it must not be the skin's highlight.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = image.Width() / 2; x < image.Width(); ++x)
            filled.push_back(static_cast<TColor>(GetPixel(image.Canvas()->Handle(), x, y) & 0xFFFFFF));
    const std::uint32_t shown = Shown(At(*bar, {20, bar->Height() / 2}));
    EXPECT_NE(shown, OnScreen(m_data->Elements().Colours().Hilight));
    EXPECT_TRUE(std::any_of(filled.begin(), filled.end(), [&](TColor colour) { return OnScreen(colour) == shown; }))
        << std::hex << shown;
}

// Worked example: a 100-pixel track with a 20-pixel thumb leaves 80 pixels of travel. A range of
// 0..39 with a page of 10 gives 30 positions, so offset 40 gives 40/80 × 30 = 15. Offsets are
// clamped, with 500 giving 30, and no travel gives 0.
TEST(ComboListThumbTest, PositionsStayWithinTheListsRange)
{
    struct Row {
        int offset, track, thumb, min, max, page, expected;
    };
    // clang-format off
    const Row rows[] = {
        {-20, 100, 20, 0, 39, 10, 0},  {0, 100, 20, 0, 39, 10, 0},    {40, 100, 20, 0, 39, 10, 15},
        {80, 100, 20, 0, 39, 10, 30},  {500, 100, 20, 0, 39, 10, 30}, {500, 100, 20, 0, 39, 0, 39},
        {50, 100, 0, 0, 40, 0, 20},    {50, 20, 20, 0, 39, 10, 0},    {50, 0, 0, 0, 39, 0, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Only nMin, nMax and nPage are set. The rest of the structure stays zero.
        SCROLLINFO info{};
        info.nMin = row.min;
        info.nMax = row.max;
        info.nPage = static_cast<UINT>(row.page);
        EXPECT_EQ(ComboListThumbPosition(row.offset, row.track, row.thumb, info), row.expected)
            << row.offset << " on " << row.track << " page " << row.page;
    }
}

// A dropped list marks the chosen item as the skin's menus do: the skin's highlight, framed in the
// edge of the skin's chosen menu item, not the system's highlight nor a dotted focus rectangle.
TEST_F(ComboSkinnerTest, ADroppedListMarksTheChosenItemAsTheSkinsMenusDo)
{
    std::vector<TComboBox*> combos;
    // A plain drop-down list and an owner-drawn one, at y 60 and y 100, each with item 2 chosen.
    for (const TComboBoxStyle style : {csDropDownList, csOwnerDrawFixed}) {
        combos.push_back(AddCombo(style));
        combos.back()->SetTop(20 + 40 * static_cast<int>(combos.size()));
        combos.back()->SetItemIndex(2);
    }
    ShowWithFocusAside();
    for (TComboBox* combo : combos) {
        const TComboBoxStyle style = combo->Style();
        auto* skinner = dynamic_cast<TSkinComBox*>(Skinner()->FindSkinner(combo->Handle()));
        ASSERT_NE(skinner, nullptr);
        ASSERT_NE(skinner->ListSkinner(), nullptr);
        Button(ButtonPoint(*combo), true);
        Button(ButtonPoint(*combo), false);
        ASSERT_TRUE(combo->DroppedDown());
        const HWND list = skinner->ListSkinner()->Handle();
        RECT row{};
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)), LB_ERR);
        RECT window{};
        POINT client{0, 0};
        (void)GetWindowRect(list, &window);
        (void)ClientToScreen(list, &client);
        // Reads a pixel of the list at client coordinates, shifted into window coordinates. A
        // missing pixel counts as 0.
        const auto shown = [&](int x, int y) {
            return m_display
                       ->WindowPixel(reinterpret_cast<WindowId>(list), client.x - window.left + x,
                                     client.y - window.top + y)
                       .value_or(0) &
                   0xFFFFFF;
        };
        TBitmap& item = m_data->Elements().Element("MenuItem")->Image;
        // The expected edge colour is sampled from the MenuItem picture at three fifths of its
        // width and half its height.
        const auto edge =
            OnScreen(static_cast<TColor>(GetPixel(item.Canvas()->Handle(), item.Width() / 5 * 3, item.Height() / 2)));
        // The item's top and bottom rows must carry that edge at the left, middle and right. Near
        // the right, inside the row, the skin's highlight must show.
        for (const int x : {row.left + 1, (row.left + row.right) / 2, row.right - 2}) {
            EXPECT_EQ(shown(x, row.top), edge) << "style " << style << " top at " << x;
            EXPECT_EQ(shown(x, row.bottom - 1), edge) << "style " << style << " bottom at " << x;
        }
        EXPECT_EQ(shown(row.right - 4, (row.top + row.bottom) / 2), OnScreen(m_data->Elements().Colours().Hilight))
            << "style " << style;
        combo->SetDroppedDown(false);
        Pump();
    }
}

// The chosen text in a drop-down combo's edit, and in a skinned edit (the grid tools' combo is
// one), wears the skin's highlight, as the list's chosen row does, not the system's.
TEST_F(ComboSkinnerTest, ChosenEditTextWearsTheSkinsHighlightAsTheListDoes)
{
    auto* combo = AddCombo(csDropDown);
    combo->SetItemIndex(2);
    auto* edit = Add<TEdit>(20, 60, 150, 22);
    edit->SetText("Item 2");
    auto* oneLine = Add<TMultiLineWindowEdit>(20, 100, 150, 22);
    oneLine->SetText("Item 2");
    ShowWithFocusAside();
    const std::uint32_t skinned = OnScreen(m_data->Elements().Colours().Hilight);
    const std::uint32_t system = OnScreen(clHighlight);
    ASSERT_NE(skinned, system);
    for (TWinControl* control : std::initializer_list<TWinControl*>{combo, edit, oneLine}) {
        SCOPED_TRACE(control->ClassName());
        // The control is focused and all its text is selected with EM_SETSEL 0, −1, which gives a
        // highlighted band to count.
        control->SetFocus();
        (void)SendMessageA(control->Handle(), EM_SETSEL, 0, -1);
        Pump();
        int inSkin = 0;
        int inSystem = 0;
        // The scan stays 3 pixels inside the edges and stops 24 pixels short of the right, clear
        // of the combo's button.
        for (int y = 3; y < control->Height() - 3; ++y)
            for (int x = 3; x < control->Width() - 24; ++x) {
                const std::uint32_t shown = Shown(At(*control, {x, y}));
                inSkin += shown == skinned ? 1 : 0;
                inSystem += shown == system ? 1 : 0;
            }
        EXPECT_GT(inSkin, 50);
        EXPECT_EQ(inSystem, 0);
    }
}

TEST_F(ComboSkinnerTest, ADroppedListShowsTheSkinsScrollBarAndItsThumbDrags)
{
    auto* combo = AddCombo(csDropDownList);
    ShowWithFocusAside();
    auto* skinner = dynamic_cast<TSkinComBox*>(Skinner()->FindSkinner(combo->Handle()));
    ASSERT_NE(skinner, nullptr);
    // The list's skinner must be a TComboxScrollBar.
    ASSERT_NE(dynamic_cast<TComboxScrollBar*>(skinner->ListSkinner()), nullptr);
    Button(ButtonPoint(*combo), true);
    Button(ButtonPoint(*combo), false);
    ASSERT_TRUE(combo->DroppedDown());
    const HWND list = skinner->ListSkinner()->Handle();
    const auto listId = reinterpret_cast<WindowId>(list);
    RECT window{};
    (void)GetWindowRect(list, &window);
    // Rebuilds the expected bar from the live scroll bar: its rect, its thumb span, the scroll
    // arrow size and the list window's size. DrawBarPicture paints it, and every pixel is
    // compared. The bar info is returned so the thumb can be located and measured.
    const auto expectBar = [&](const char* what) -> SCROLLBARINFO {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &info));
        TBarPicture bar;
        bar.bar = info.rcScrollBar;
        bar.thumbStart = info.xyThumbTop;
        bar.thumbEnd = info.xyThumbBottom;
        bar.arrow = GetSystemMetrics(SM_CXHSCROLL);
        bar.surface = SIZE{window.right - window.left, window.bottom - window.top};
        TBitmap picture;
        EXPECT_TRUE(DrawBarPicture(*m_data, bar, picture));
        // The bar's place within the list window, because WindowPixel reads window coordinates.
        const POINT at{info.rcScrollBar.left - window.left, info.rcScrollBar.top - window.top};
        int wrong = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const auto colour = SwapRB(static_cast<std::uint32_t>(PixelAt(picture, x, y)) & 0xFFFFFF);
                if ((m_display->WindowPixel(listId, at.x + x, at.y + y).value_or(0) & 0xFFFFFF) != colour)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << what;
        return info;
    };
    const SCROLLBARINFO before = expectBar("dropped");
    // The thumb's centre in list window coordinates. xyThumbTop and xyThumbBottom are taken as
    // offsets from the bar's top.
    const POINT thumb{(before.rcScrollBar.left + before.rcScrollBar.right) / 2 - window.left,
                      before.rcScrollBar.top + (before.xyThumbTop + before.xyThumbBottom) / 2 - window.top};
    // The drag is queued whole: the bar follows it in a loop of its own.
    m_display->InjectMouseButton(listId, thumb, MouseButton::Left, true);
    m_display->InjectMouseMove(listId, POINT{thumb.x, thumb.y + 30});
    m_display->InjectMouseMove(listId, POINT{thumb.x, thumb.y + 60});
    m_display->InjectMouseButton(listId, POINT{thumb.x, thumb.y + 60}, MouseButton::Left, false);
    Pump();
    EXPECT_TRUE(combo->DroppedDown()) << "the list stays open";
    // A top index above 0 shows the list has scrolled.
    EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    const SCROLLBARINFO after = expectBar("dragged");
    EXPECT_GT(after.xyThumbTop, before.xyThumbTop);
    // Escape sent to the form closes the dropped list.
    m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_ESCAPE);
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboSkinnerTest, CreatingRecreatingAndFreeingManySkinnedControlsLeavesNoSkinnerBehind)
{
    (void)m_data->Skin3rd()->Add("TDateTimePicker=datetimepicker");
    ShowWithFocusAside();
    const std::size_t settled = Skinner()->Skinners().size();
    // 170 rounds of six controls each, made skinned through SkinChildren, found and then freed. On
    // rounds 1, 4, 7 and so on each control is recreated first, and on even rounds the windows are
    // destroyed before the objects are deleted.
    for (int round = 0; round < 170; ++round) {
        // clang-format off
        std::vector<TWinControl*> controls{
            Add<TTrackBar>(150, 10, 100, 30), Add<TUpDown>(150, 50, 20, 40),   Add<TProgressBar>(150, 100, 100, 20),
            Add<TEdit>(150, 130, 100, 22),    AddCombo(csDropDownList),       Add<TDateTimePicker>(150, 160, 120, 24),
        };
        // clang-format on
        Skinner()->SkinChildren();
        for (TWinControl* control : controls)
            ASSERT_NE(Skinner()->FindSkinner(control->Handle()), nullptr) << control->ClassName();
        if (round % 3 == 1) {
            // Recreated, each keeps its skinner.
            for (TWinControl* control : controls) {
                TSkinControl* skinner = Skinner()->FindSkinner(control->Handle());
                control->RecreateWnd();
                ASSERT_EQ(Skinner()->FindSkinner(control->Handle()), skinner) << control->ClassName();
            }
            Pump();
        }
        if (round % 2 == 0) {
            // Windows first, then the controls; or the controls straight away.
            for (TWinControl* control : controls)
                control->DestroyHandle();
        }
        for (TWinControl* control : controls)
            delete control;
    }
    // After the last round the skinner count must equal the count taken before the first.
    Skinner()->SkinChildren();
    EXPECT_EQ(Skinner()->Skinners().size(), settled);
}

TEST_F(ComboSkinnerTest, SkinnedControlsMovedIntoAPanelKeepTheirSkinners)
{
    auto* combo = AddCombo(csDropDownList);
    auto* track = Add<TTrackBar>(20, 60, 200, 30);
    ShowWithFocusAside();
    TSkinControl* comboSkinner = Skinner()->FindSkinner(combo->Handle());
    TSkinControl* trackSkinner = Skinner()->FindSkinner(track->Handle());
    auto* panel = Add<TPanel>(10, 120, 300, 120);
    combo->SetParent(panel);
    track->SetParent(panel);
    Pump();
    EXPECT_EQ(Skinner()->FindSkinner(combo->Handle()), comboSkinner);
    EXPECT_EQ(Skinner()->FindSkinner(track->Handle()), trackSkinner);
    // The combo in the panel still shows the skin's picture, hot under the mouse.
    const POINT origin{ClientOrigin.x + panel->Left() + combo->Left(), ClientOrigin.y + panel->Top() + combo->Top()};
    MoveMouse({origin.x + combo->Width() - 8, origin.y + combo->Height() / 2});
    TDataSkinBorder& picture = *m_data->Elements().BorderElement("ComboButton");
    // Frame 4 is the hot look, for the mouse resting on the drop button.
    auto expected = Expected(combo->Width(), combo->Height(), [&](HDC dc) {
        DrawElement(dc, RECT{0, 0, combo->Width(), combo->Height()}, picture.Image, false, picture.Tile == 1, true,
                    picture.Frame, 4, MarginsOf(picture));
    });
    ExpectShown(origin, *expected, "hot in the panel");
    Button({origin.x + combo->Width() - 8, origin.y + combo->Height() / 2}, true);
    Button({origin.x + combo->Width() - 8, origin.y + combo->Height() / 2}, false);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
    Pump();
}

TEST_F(ValueEditSkinnersTest, AChunkStyleProgressBarShowsTheSkinsChunksOverItsFilledPart)
{
    auto* bar = Add<TProgressBar>(20, 20, 200, 20);
    bar->SetPosition(50);
    ShowWithFocusAside();
    TDataSkinObject& body = Element("Progress");
    // Switches the body element to chunk style in the loaded data, then repaints the bar.
    body.Style = 1;
    bar->Invalidate();
    Pump();
    TDataSkinObject& chunk = Element("Progress.Chunk");
    ASSERT_EQ(chunk.Tile, 1);
    TBitmap& image = chunk.Image;
    // Three chunk pictures side by side, drawn through the key colour so only their drawn pixels
    // are compared.
    auto expected = Expected(image.Width() * 3, image.Height(), [&](HDC dc) {
        for (int i = 0; i < 3; ++i)
            DrawTransparent(dc, RECT{i * image.Width(), 0, (i + 1) * image.Width(), image.Height()}, image,
                            SkinKeyColour);
    });
    // The first chunk starts LeftWidth + 2 pixels in and is centred in the bar's 20-pixel height.
    ExpectShown(At(*bar, {chunk.LeftWidth + 2, (20 - image.Height()) / 2}), *expected, "the first chunks");
    const std::uint32_t chunkColour = Shown(At(*bar, {chunk.LeftWidth + 2 + image.Width() / 2, 10}));
    // x 180 of 200 lies beyond the fill at position 50, so the chunk colour must not show there.
    EXPECT_NE(Shown(At(*bar, {180, 10})), chunkColour) << "no chunks beyond the position";
}

TEST_F(ValueEditSkinnersTest, AnEditsPrintedPictureCarriesItsFlatFrame)
{
    auto* edit = Add<TEdit>(20, 20, 120, 24);
    ShowWithFocusAside();
    TBitmap printed;
    printed.SetPixelFormat(pf24bit);
    // The bitmap is the edit's size. WM_PRINT with PRF_NONCLIENT below asks the edit to paint its
    // frame into it as well as its client area.
    printed.SetSize(120, 24);
    (void)SendMessageA(edit->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas()->Handle()),
                       PRF_NONCLIENT | PRF_CLIENT);
    const TColor shadow = m_data->Elements().Colours().ButtonShadow;
    // The bitmap is read back directly, so it is compared as TColor without a byte swap. Both the
    // left middle and the bottom middle must be the shadow.
    EXPECT_EQ(PixelAt(printed, 0, 12) & 0xFFFFFF, ColorToRGB(shadow));
    EXPECT_EQ(PixelAt(printed, 60, 23) & 0xFFFFFF, ColorToRGB(shadow));
}

TEST_F(ComboSkinnerTest, ABareComboWindowIsSkinnedThroughItsWindowProcedure)
{
    ShowWithFocusAside();
    RegisterComboBoxClass();
    // The window is asked for 150 by 200, but the expected picture takes its size from the actual
    // window rect.
    const HWND bare = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 20, 20, 150, 200,
                                      Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    // The bare window has no TControl, so SkinForeignWindow hooks it by handle.
    Skinner()->SkinForeignWindow(bare);
    (void)InvalidateRect(bare, nullptr, TRUE);
    Pump();
    EXPECT_EQ(SendMessageA(bare, WM_SKIN_QUERYSKINNED, 0, 0), 1);
    RECT window{};
    (void)GetWindowRect(bare, &window);
    TDataSkinBorder& picture = *m_data->Elements().BorderElement("ComboButton");
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    auto expected = Expected(width, height, [&](HDC dc) {
        DrawElement(dc, RECT{0, 0, width, height}, picture.Image, false, picture.Tile == 1, true, picture.Frame, 1,
                    MarginsOf(picture));
    });
    ExpectShown({ClientOrigin.x + 20, ClientOrigin.y + 20}, *expected, "bare combo");
    (void)DestroyWindow(bare);
    // Once the window is gone, SkinChildren has to drop its skinner.
    Skinner()->SkinChildren();
    EXPECT_EQ(Skinner()->FindSkinner(bare), nullptr);
}

TEST_F(ValueEditSkinnersTest, ASkinChangeLeavesTheFocusWhereItWasAndTheTrackBarSkinned)
{
    auto* track = Add<TTrackBar>(20, 20, 200, 30);
    ShowWithFocusAside();
    TSkinControl* skinner = Skinner()->FindSkinner(track->Handle());
    ASSERT_NE(skinner, nullptr);
    // SkinChanged on one skinner must neither take the focus from the spare edit nor unhook the
    // track bar.
    skinner->SkinChanged();
    Pump();
    EXPECT_TRUE(m_focusTarget->Focused());
    EXPECT_EQ(SendMessageA(track->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
}

TEST_F(ComboSkinnerTest, APressInADropDownCombosEditShowsTheComboPressed)
{
    auto* combo = AddCombo(csDropDown);
    ShowWithFocusAside();
    // x 20 lies in the edit part, away from the button. The whole combo must still show pressed
    // while the button is held, and normal once it is released.
    const POINT inEdit = At(*combo, {20, combo->Height() / 2});
    MoveMouse(inEdit);
    Button(inEdit, true);
    ExpectComboFrame(*combo, 2, "pressed in the edit");
    Button(inEdit, false);
    ExpectComboFrame(*combo, 1, "released");
}

namespace {

// The list's own window procedure, saved when LoseCaptureOnMove is put in its place.
WNDPROC g_listProc = nullptr;
// Set at the first mouse move, once the capture has been released.
bool g_captureTaken = false;
// Thumb track scrolls that arrive after the capture was lost.
int g_tracksAfterLoss = 0;

// Takes the mouse away from the list at its first mouse move, as another window taking it would,
// and counts the thumb scrolls that still come after.
LRESULT LoseCaptureOnMove(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only the first move releases the capture. Later moves pass straight through.
    if (msg == WM_MOUSEMOVE && !g_captureTaken) {
        g_captureTaken = true;
        (void)ReleaseCapture();
    } else if (msg == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK && g_captureTaken) {
        ++g_tracksAfterLoss;
    }
    // Every message still goes on to the list's own procedure after these checks.
    return CallWindowProcA(g_listProc, window, msg, wParam, lParam);
}

} // namespace

TEST_F(ComboSkinnerTest, AThumbDragEndsWhenTheListLosesTheMouse)
{
    auto* combo = AddCombo(csDropDownList);
    ShowWithFocusAside();
    Button(ButtonPoint(*combo), true);
    Button(ButtonPoint(*combo), false);
    ASSERT_TRUE(combo->DroppedDown());
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    const HWND list = info.hwndList;
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    RECT window{};
    (void)GetWindowRect(list, &window);
    const POINT thumb{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - window.left,
                      bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2 - window.top};
    // Subclasses the dropped list. The saved procedure is put back right after the pump.
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LoseCaptureOnMove)));
    const auto listId = reinterpret_cast<WindowId>(list);
    // The whole drag is queued before the pump, as in the scroll bar drag test.
    m_display->InjectMouseButton(listId, thumb, MouseButton::Left, true);
    m_display->InjectMouseMove(listId, POINT{thumb.x, thumb.y + 20});
    m_display->InjectMouseMove(listId, POINT{thumb.x, thumb.y + 60});
    m_display->InjectMouseButton(listId, POINT{thumb.x, thumb.y + 60}, MouseButton::Left, false);
    Pump();
    (void)SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
    EXPECT_TRUE(g_captureTaken);
    EXPECT_EQ(g_tracksAfterLoss, 0) << "the drag ended with the mouse gone";
    // With the capture taken at the first move, no thumb track follows and the list stays at its
    // top.
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_TRUE(combo->DroppedDown());
    // Afterwards the dropped list holds the capture again.
    EXPECT_EQ(GetCapture(), list) << "the list took the mouse back";
    m_display->InjectKeyPress(reinterpret_cast<WindowId>(Window()), VK_ESCAPE);
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ValueEditSkinnersTest, WithoutPicturesTheThumbIsOutlinedAndTheUpDownDrawnInTheSkinsColours)
{
    auto* track = Add<TTrackBar>(20, 20, 200, 30);
    auto* upDown = Add<TUpDown>(20, 80, 20, 40);
    // Both pictures are emptied before showing, so the thumb and the up-down have no pictures to
    // draw from.
    m_data->Elements().Element("Trackbar.ThumbHorz")->Image.SetSize(0, 0);
    m_data->Elements().Element("UpDown.Vert")->Image.SetSize(0, 0);
    ShowWithFocusAside();
    const TSkinColours& colours = m_data->Elements().Colours();
    RECT thumb{};
    (void)SendMessageA(track->Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The thumb's left edge is outlined in the skin's shadow.
    EXPECT_EQ(Shown(At(*track, {thumb.left, (thumb.top + thumb.bottom) / 2})), OnScreen(colours.ButtonShadow));
    EXPECT_EQ(Shown(At(*upDown, {0, 10})), OnScreen(colours.ButtonDkShadow)) << "the upper half's outline";
    EXPECT_EQ(Shown(At(*upDown, {3, 30})), OnScreen(colours.ButtonFace)) << "the lower half's face";
    MoveMouse(At(*upDown, {10, 30}));
    EXPECT_EQ(Shown(At(*upDown, {3, 30})), OnScreen(colours.ButtonShadow)) << "hot, the lower half darkens";
}
