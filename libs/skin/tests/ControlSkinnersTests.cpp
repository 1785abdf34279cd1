#include "SkinTestImages.h"
#include "SkinnedFormFixture.h"

#include "libs/skin/controls/SkinBitButton.h"
#include "libs/skin/controls/SkinButton.h"
#include "libs/skin/controls/SkinCheckRadio.h"
#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/controls/SkinContainers.h"
#include "libs/skin/controls/SkinEdit.h"
#include "libs/skin/controls/SkinScrolling.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsScrollBar.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/Button.h"

#include <algorithm>
#include <vector>

namespace {

// The client area's origin in the skinned window: left border 4, caption bar 26.
constexpr POINT ClientOrigin{4, 26};

// A bit button of another library whose picture is its PngImage.
class TPngBitBtn : public TBitBtn {
    // Pairs with the CLASSLIB_IMPLEMENT_CLASS line below the namespace, which attaches
    // DescribePngBitBtn so PngImage can be found as a property by name.
    CLASSLIB_DECLARE_CLASS;

public:
    explicit TPngBitBtn(TComponent* owner) : TBitBtn(owner) {}
    // Hands out the owned bitmap itself, so callers can size it and draw into it in place, as the
    // PNG test does.
    [[nodiscard]] TBitmap* PngImage() const { return m_picture.get(); }
    // Copies the given picture into the owned bitmap through Assign; the caller keeps ownership of
    // its own bitmap.
    void SetPngImage(TBitmap* picture) { m_picture->Assign(picture); }

private:
    // Created together with the button, so PngImage never returns null and SetPngImage always has
    // a target to assign into.
    std::unique_ptr<TBitmap> m_picture = std::make_unique<TBitmap>();
};

// Publishes PngImage as an object property with both getter and setter; the PNG test maps this
// class to the pngbitbtn kind through Skin3rd and expects this picture to be drawn.
void DescribePngBitBtn(TClassBuilder& c) { c.Object("PngImage", &TPngBitBtn::PngImage, &TPngBitBtn::SetPngImage); }

// A button that handles its own mouse-down, as a control of another library may.
class TPressRecordingButton : public TButton {
public:
    using TButton::TButton;
    // Client coordinates of every MouseDown that reaches this override, in order; the press test
    // expects exactly one, at the point it clicked.
    std::vector<POINT> presses;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        presses.push_back(POINT{x, y});
        // Passing the call on keeps the button's normal handling, which the press test observes
        // through its OnMouseDown handler counting once.
        TButton::MouseDown(button, shift, x, y);
    }
};

// An edit of another library that draws a frame style of its own over its border.
class TSelfFramedEdit : public TEdit {
    CLASSLIB_DECLARE_CLASS;

public:
    // A pure red that the skin's own frame colours do not use here, so seeing it at the left
    // border proves the edit's own frame was drawn.
    static constexpr COLORREF FRAME = RGB(200, 0, 0);
    explicit TSelfFramedEdit(TComponent* owner) : TEdit(owner) {}
    [[nodiscard]] bool FrameVisible() const { return m_frameVisible; }
    // Only sets the flag; nothing repaints until the border is invalidated, which the test does
    // with RDW_FRAME.
    void SetFrameVisible(bool visible) { m_frameVisible = visible; }

protected:
    void WndProc(TMessage& message) override
    {
        // Only non-client painting with the frame switched on is taken over. Every other message,
        // including WM_NCPAINT while the frame is off, goes to TEdit, so the skin can paint the
        // border as usual.
        if (message.Msg != WM_NCPAINT || !m_frameVisible) {
            TEdit::WndProc(message);
            return;
        }
        // A window DC is used because the border lies outside the client area; its origin is the
        // window's top-left, so the frame runs from 0,0 to Width by Height.
        const HDC dc = GetWindowDC(Handle());
        const RECT frame{0, 0, Width(), Height()};
        // The brush is created for each paint and deleted right after FrameRect, so repeated
        // repaints do not pile up GDI objects.
        const HBRUSH brush = CreateSolidBrush(FRAME);
        (void)FrameRect(dc, &frame, brush);
        (void)DeleteObject(brush);
        (void)ReleaseDC(Handle(), dc);
        // Marks the message handled without calling TEdit, so no default border is drawn over the
        // red frame.
        message.Result = 0;
    }

private:
    // Off by default, which matches the Default(false) in the description and lets the skin frame
    // the edit until the test switches it on.
    bool m_frameVisible = false;
};

void DescribeSelfFramedEdit(TClassBuilder& c)
{
    c.Boolean("FrameVisible", &TSelfFramedEdit::FrameVisible, &TSelfFramedEdit::SetFrameVisible).Default(false);
}

// Containers of other libraries that the skin data's Skin3rd list names.
class TOtherRadioGroup : public TGroupBox {
    // Only the class name matters: the group test adds Skin3rd entries of the form
    // "TOtherRadioGroup=<kind>" and checks how each kind treats this box and its children.
    CLASSLIB_DECLARE_CLASS;

public:
    using TGroupBox::TGroupBox;
};

// The edit of another library: an edit, or with a drop button ("NumButtons" 1) a combo box.
class TDCEdit : public TCustomControl {
    // A custom control with no edit window of its own; NumButtons alone decides whether the
    // skinner treats it as an edit (0) or as a combo box (1).
    CLASSLIB_DECLARE_CLASS;

public:
    explicit TDCEdit(TComponent* owner) : TCustomControl(owner) {}
    [[nodiscard]] int NumButtons() const { return m_numButtons; }
    void SetNumButtons(int count) { m_numButtons = count; }

private:
    // Zero is the edit case and matches the published default.
    int m_numButtons = 0;
};

// A data-aware subclass, used to check that a class derived from TDCEdit is matched the same way
// as TDCEdit itself.
class TDCDBEdit : public TDCEdit {
    CLASSLIB_DECLARE_CLASS;

public:
    using TDCEdit::TDCEdit;
};

void DescribeDCEdit(TClassBuilder& c)
{
    // Publishes NumButtons as an integer property with default 0; the library test expects 0 to
    // give an edit skinner, 1 a combo skinner and 2 no skinner.
    c.Integer("NumButtons", &TDCEdit::NumButtons, &TDCEdit::SetNumButtons).Default(0);
}

// A panel of another library, its window registered under that library's class name.
class TForeignPanel : public TPanel {
public:
    // The window class name to register under; it is kept until the window is created.
    TForeignPanel(TComponent* owner, std::string windowClass) : TPanel(owner), m_windowClass(std::move(windowClass)) {}

protected:
    void CreateParams(TCreateParams& params) override
    {
        TPanel::CreateParams(params);
        // The class name is overwritten after the base fills in its parameters, so the window is
        // registered under the foreign library's name while everything else stays a TPanel.
        params.WinClassName = m_windowClass;
    }

private:
    std::string m_windowClass;
};

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TDCEdit, TCustomControl, nullptr, DescribeDCEdit)
CLASSLIB_IMPLEMENT_CLASS(TDCDBEdit, TDCEdit, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TPngBitBtn, TBitBtn, nullptr, DescribePngBitBtn)
CLASSLIB_IMPLEMENT_CLASS(TSelfFramedEdit, TEdit, nullptr, DescribeSelfFramedEdit)
CLASSLIB_IMPLEMENT_CLASS(TOtherRadioGroup, TGroupBox, nullptr, nullptr)

class ControlSkinnersTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first because it creates m_form, which owns and parents every
        // control placed below.
        SkinnedFormFixture::SetUp();
        m_edit = new TEdit(m_form.get());
        m_edit->SetParent(m_form.get());
        // The edit sits apart from the button; tests move the pointer to it to leave the button
        // and give it focus.
        m_edit->SetBounds(200, 10, 100, 22);
        m_button = new TButton(m_form.get());
        m_button->SetParent(m_form.get());
        m_button->SetBounds(20, 20, 100, 30);
        m_button->SetCaption("Press");
        // Counts OnClick calls, so tests can tell a full press-and-release on the button from a
        // press that was cancelled.
        m_button->SetOnClick(TNotifyEvent::FromFunction([this](TObject*) { ++m_clicks; }));
        m_check = new TCheckBox(m_form.get());
        m_check->SetParent(m_form.get());
        m_check->SetBounds(20, 70, 120, 24);
        m_check->SetCaption("Check");
        m_radio = new TRadioButton(m_form.get());
        m_radio->SetParent(m_form.get());
        m_radio->SetBounds(20, 100, 120, 24);
        m_radio->SetCaption("Radio");
    }

    // Focus goes to the edit, so the button starts in its normal frame rather than the focused
    // one.
    void ShowWithFocusAside()
    {
        ShowSkinned();
        m_edit->SetFocus();
        Pump();
    }

    // A point of a control in the form's whole window.
    static POINT At(const TControl& control, POINT local)
    {
        // Valid only for controls whose parent is the form, because it adds the control's Left and
        // Top to the client origin. For example, the button at 20,20 with point {50,15} maps to
        // {74,61}.
        return POINT{ClientOrigin.x + control.Left() + local.x, ClientOrigin.y + control.Top() + local.y};
    }

    // The Buttons picture's pixel of frame `frame` at a point of its left edge, half way down.
    [[nodiscard]] std::uint32_t ButtonEdge(int frame) const
    {
        // The Buttons picture holds five equal frames side by side, and frame numbers start at 1.
        TBitmap& image = m_data->Elements().Buttons().Image;
        const int width = image.Width() / 5;
        // Samples two pixels in from the frame's left edge, half way down. With a 500-pixel-wide
        // picture, frame 3 is sampled at x = 100*2+2 = 202. The mask drops the top byte of the
        // TColor.
        return static_cast<std::uint32_t>(PixelAt(image, width * (frame - 1) + 2, image.Height() / 2)) & 0xFFFFFF;
    }

    // {2,15} is two pixels in and half way down the 30-pixel-high button, the same spot ButtonEdge
    // samples in the picture.
    [[nodiscard]] std::uint32_t ShownButtonEdge() const { return Shown(At(*m_button, {2, 15})); }
    [[nodiscard]] std::uint32_t EdgeOf(const TControl& control) const
    {
        return Shown(At(control, {2, control.Height() / 2}));
    }
    void ExpectFrame(const TControl& control, TButtonFrame frame) const
    {
        // The picture pixel is swapped to the screen's 0xRRGGBB order before comparing; the
        // control's name and the frame are printed on failure.
        EXPECT_EQ(EdgeOf(control), SwapRB(ButtonEdge(frame))) << control.Name() << " frame " << frame;
    }

    // The skinner that skins `control`, if any.
    [[nodiscard]] TSkinControl* SkinnerOf(const TControl& control) const
    {
        // Dead skinners are skipped, so a freed control whose skinner has not yet been purged
        // yields nullptr; the first live match wins.
        for (const auto& skinner : Skinner()->Skinners())
            if (!skinner->IsDead() && skinner->Control() == &control)
                return skinner.get();
        // No skinner attached, for example because a skin-control gate is off.
        return nullptr;
    }

    // A strip of 16 x 16 glyph cells in the given colours; each cell's bottom-left pixel is the
    // transparent key.
    static std::unique_ptr<TBitmap> GlyphStrip(const std::vector<TColor>& cells)
    {
        // Each cell is 16 pixels wide, so x/16 selects the cell; with three cells the strip is
        // 48x16, and x=20 falls in cell 1.
        return MakeBitmap(16 * static_cast<int>(cells.size()), 16, [&cells](int x, int y) {
            // Only the bottom-left pixel of each cell (x%16==0, y==15) takes the magenta key;
            // every other pixel takes the cell's colour.
            return x % 16 == 0 && y == 15 ? TColor(0xFF00FF) : cells[static_cast<std::size_t>(x / 16)];
        });
    }

    // How a glyph with no disabled cell of its own shows on a disabled button: its shape in the
    // shadow colour over a highlight copy one pixel down and right.
    static std::uint32_t EmbossedShadow() { return SwapRB(GetSysColor(COLOR_3DSHADOW)); }
    // Read from the system colours at call time and swapped to screen order, so the expectation
    // follows the current theme.
    static std::uint32_t EmbossedHighlight() { return SwapRB(GetSysColor(COLOR_3DHILIGHT)); }

    // How far right of the box the caption's first ink stands.
    [[nodiscard]] int CaptionGap(const TControl& control, int boxWidth) const
    {
        // The face colour is sampled near the top-right corner, where no box or caption is drawn.
        const std::uint32_t face = Shown(At(control, {control.Width() - 2, 2}));
        // Columns are scanned left to right starting at the box's width; the first column holding
        // any pixel other than the face gives the gap. It returns -1 if the whole area to the
        // right of the box is plain face.
        for (int x = boxWidth; x < control.Width(); ++x)
            for (int y = 0; y < control.Height(); ++y)
                if (Shown(At(control, {x, y})) != face)
                    return x - boxWidth;
        return -1;
    }

    // Whether the control's box shows frame `frame` of the picture: every pixel that is not the
    // key colour matches.
    void ExpectBox(const TControl& control, TBitmap& picture, int frames, int frame) const
    {
        // Width of one frame; the picture's height is the height of a single frame.
        const int width = picture.Width() / frames;
        // The box is expected to be centred vertically; with a 24-pixel control and a 13-pixel
        // picture, top = 11/2 = 5.
        const int top = (control.Height() - picture.Height()) / 2;
        int compared = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < width; ++x) {
                const auto expected = static_cast<std::uint32_t>(PixelAt(picture, width * (frame - 1) + x, y)) &
                                      0xFFFFFF;
                // Key pixels are transparent and show whatever lies behind, so they are not
                // compared.
                if (expected == 0xFF00FF)
                    continue;
                ++compared;
                // ASSERT stops this helper at the first mismatch, so a bad frame reports one pixel
                // instead of hundreds.
                ASSERT_EQ(Shown(At(control, {x, top + y})), SwapRB(expected))
                    << "frame " << frame << " at " << x << "," << y;
            }
        // Guards against a frame made entirely of key colour passing without checking anything.
        EXPECT_GT(compared, 0);
    }

    // Pictures hold TColor (0xBBGGRR); the screen answers 0xRRGGBB.
    static std::uint32_t SwapRB(std::uint32_t colour)
    {
        // Swaps the low and high bytes and keeps the middle one: 0x102030 becomes 0x302010.
        return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    }

    TEdit* m_edit = nullptr;
    TButton* m_button = nullptr;
    TCheckBox* m_check = nullptr;
    TRadioButton* m_radio = nullptr;
    // Incremented only by the button's OnClick set in SetUp.
    int m_clicks = 0;
};

// CheckFrameIndex(mark, disabled, frames, radio) returns a 1-based frame. The table expects these
// results: with 4 frames an indeterminate box uses frame 4 whether or not it is disabled; with 12
// or 8 frames the states sit in blocks, for example checked is 5 and checked-disabled is 8; with 2
// frames checked-disabled falls back to frame 2; 0 or a negative count gives 1.
TEST(CheckFrameIndexTest, EveryLayoutMapsMarksAndDisabledInsideItsFrames)
{
    struct Row {
        TCheckMark mark;
        bool disabled;
        int frames;
        bool radio;
        int expected;
    };
    // clang-format off
    const Row rows[] = {
        {cmUnchecked, false, 4, false, 1},     {cmChecked, false, 4, false, 2},
        {cmUnchecked, true, 4, false, 3},      {cmChecked, true, 4, false, 4},
        {cmIndeterminate, false, 4, false, 4}, {cmIndeterminate, true, 4, false, 4},
        {cmUnchecked, false, 12, false, 1},    {cmChecked, false, 12, false, 5},
        {cmUnchecked, true, 12, false, 4},     {cmChecked, true, 12, false, 8},
        {cmIndeterminate, false, 12, false, 9}, {cmIndeterminate, true, 12, false, 12},
        {cmUnchecked, false, 8, true, 1},      {cmChecked, false, 8, true, 5},
        {cmUnchecked, true, 8, true, 4},       {cmChecked, true, 8, true, 8},
        {cmChecked, true, 2, false, 2},        {cmChecked, true, 0, false, 1},
        {cmChecked, true, -3, true, 1},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(CheckFrameIndex(row.mark, row.disabled, row.frames, row.radio), row.expected)
            << row.mark << " disabled " << row.disabled << " of " << row.frames;
}

// ButtonFrameOf(enabled, mouse flags, focused): disabled beats pressed, pressed beats hot, and hot
// beats focused; focus matters only when no mouse flag is set.
TEST(ButtonFrameTest, DisabledOverridesThenPressedHotFocused)
{
    EXPECT_EQ(ButtonFrameOf(true, 0, false), bfNormal);
    EXPECT_EQ(ButtonFrameOf(true, 0, true), bfFocused);
    EXPECT_EQ(ButtonFrameOf(true, TSkinHook::MouseHot, true), bfHot);
    EXPECT_EQ(ButtonFrameOf(true, TSkinHook::MouseHot | TSkinHook::MousePressed, true), bfPressed);
    EXPECT_EQ(ButtonFrameOf(false, TSkinHook::MousePressed, true), bfDisabled);
}

TEST_F(ControlSkinnersTest, TheStandardControlsGetTheirSkinners)
{
    // Skinned windows answer WM_SKIN_QUERYSKINNED with 1; an unskinned window would not know the
    // message.
    ShowWithFocusAside();
    for (TWinControl* control : std::vector<TWinControl*>{m_button, m_check, m_radio})
        EXPECT_EQ(SendMessageA(control->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1) << control->ClassName();
    EXPECT_NE(Skinner()->FindSkinner(m_button->Handle()), nullptr);
}

TEST_F(ControlSkinnersTest, AButtonShowsNormalHotPressedFocusedAndDisabledFrames)
{
    ShowWithFocusAside();
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfNormal)));
    MoveMouse(At(*m_button, {50, 15}));
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfHot)));
    // The button is pressed at the same point the pointer already hovers over, so it moves from
    // hot to pressed.
    Button(At(*m_button, {50, 15}), true);
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfPressed)));
    Button(At(*m_button, {50, 15}), false);
    EXPECT_EQ(m_clicks, 1);
    // After the release the pointer is still over the button, so it goes back to hot rather than
    // normal.
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfHot)));
    MoveMouse(At(*m_edit, {5, 5}));
    // The press took focus from the edit, so once the pointer leaves, the button shows the focused
    // frame.
    EXPECT_TRUE(m_button->Focused());
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfFocused)));
    m_button->SetEnabled(false);
    Pump();
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfDisabled)));
}

// The default button looks focused while the focus is in a control that is no button, and plain
// again once it is no longer the default.
TEST_F(ControlSkinnersTest, TheDefaultButtonWearsTheFocusedFrameWhileTheFocusIsElsewhere)
{
    // Along the middle of the top edge, where our skin's focused frame is coloured and the normal
    // one white.
    const auto topEdge = [&](TButtonFrame frame) {
        TBitmap& image = m_data->Elements().Buttons().Image;
        const int width = image.Width() / 5;
        // Samples the middle column of the frame at y=1, one pixel below the top edge.
        return SwapRB(static_cast<std::uint32_t>(PixelAt(image, width * (frame - 1) + width / 2, 1)) & 0xFFFFFF);
    };
    const auto shownTopEdge = [&] { return Shown(At(*m_button, {m_button->Width() / 2, 1})); };
    // The test only means something if the skin's focused and normal frames differ at that point.
    ASSERT_NE(topEdge(bfFocused), topEdge(bfNormal));
    m_button->SetDefault(true);
    ShowWithFocusAside();
    // Focus is on the edit, so the focused look can come only from being the default button.
    EXPECT_FALSE(m_button->Focused());
    EXPECT_EQ(shownTopEdge(), topEdge(bfFocused));
    // Clearing the default has to repaint the button, with no focus change, back to the normal
    // frame.
    m_button->SetDefault(false);
    Pump();
    EXPECT_EQ(shownTopEdge(), topEdge(bfNormal));
}

// The dotted focus rectangle runs 4 pixels inside the button's edge, as on a plain button, not
// hugging the caption.
TEST_F(ControlSkinnersTest, TheFocusRectangleRunsInsideTheButtonsEdge)
{
    ShowWithFocusAside();
    // Focus moves explicitly to the button so that its focus rectangle is drawn.
    m_button->SetFocus();
    Pump();
    // How often neighbours differ along a line of the button: a dotted line alternates.
    const auto changes = [&](POINT from, POINT step, int count) {
        // Counts how many of count steps land on a pixel that differs from the next one; a dotted
        // line changes at nearly every step.
        int found = 0;
        for (int i = 0; i < count; ++i) {
            const POINT here{from.x + i * step.x, from.y + i * step.y};
            found += Shown(At(*m_button, here)) != Shown(At(*m_button, {here.x + step.x, here.y + step.y})) ? 1 : 0;
        }
        return found;
    };
    // Row y=4 is four pixels inside the top edge; 60 of 80 changes allows for the caption's ink
    // interrupting the line.
    EXPECT_GE(changes({10, 4}, {1, 0}, 80), 60) << "along the top";
    EXPECT_GE(changes({4, 7}, {0, 1}, 16), 12) << "down the left";
    // Row y=25 is four pixels inside the bottom edge of the 30-pixel-high button.
    EXPECT_GE(changes({10, 25}, {1, 0}, 80), 60) << "along the bottom";
}

TEST_F(ControlSkinnersTest, APressReleasedAfterLeavingDoesNotClick)
{
    ShowWithFocusAside();
    Button(At(*m_button, {50, 15}), true);
    // The pointer leaves before the release, so the release happens over the edit and must not
    // click.
    MoveMouse(At(*m_edit, {5, 5}));
    Button(At(*m_edit, {5, 5}), false);
    EXPECT_EQ(m_clicks, 0);
    // Once the pointer is away, the button must no longer show the pressed frame.
    EXPECT_NE(ShownButtonEdge(), SwapRB(ButtonEdge(bfPressed)));
}

TEST_F(ControlSkinnersTest, CheckBoxAndRadioButtonToggleByClickAndShowTheirFrames)
{
    ShowWithFocusAside();
    TDataSkinButton& buttons = m_data->Elements().Buttons();
    // Frame counts come from the loaded skin, and CheckFrameIndex maps each state to a frame, so
    // the checks hold for any frame layout.
    const int checkFrames = buttons.CheckButtonFrame;
    const int radioFrames = buttons.RadioButtonFrame;
    ExpectBox(*m_check, buttons.CheckButton, checkFrames, CheckFrameIndex(cmUnchecked, false, checkFrames, false));
    ExpectBox(*m_radio, buttons.RadioButton, radioFrames, CheckFrameIndex(cmUnchecked, false, radioFrames, true));

    // x=5 lies on the box, inside its left part.
    Button(At(*m_check, {5, 12}), true);
    Button(At(*m_check, {5, 12}), false);
    EXPECT_TRUE(m_check->Checked());
    ExpectBox(*m_check, buttons.CheckButton, checkFrames, CheckFrameIndex(cmChecked, false, checkFrames, false));
    Button(At(*m_radio, {5, 12}), true);
    Button(At(*m_radio, {5, 12}), false);
    EXPECT_TRUE(m_radio->Checked());
    ExpectBox(*m_radio, buttons.RadioButton, radioFrames, CheckFrameIndex(cmChecked, false, radioFrames, true));

    m_check->SetAllowGrayed(true);
    // AllowGrayed is turned on before the grayed state is set, and the box is then disabled, to
    // reach the indeterminate-disabled frame.
    m_check->SetState(cbGrayed);
    m_check->SetEnabled(false);
    m_radio->SetEnabled(false);
    Pump();
    ExpectBox(*m_check, buttons.CheckButton, checkFrames, CheckFrameIndex(cmIndeterminate, true, checkFrames, false));
    // The radio keeps its checked mark and shows the disabled version of it.
    ExpectBox(*m_radio, buttons.RadioButton, radioFrames, CheckFrameIndex(cmChecked, true, radioFrames, true));
}

TEST_F(ControlSkinnersTest, CheckBoxAndRadioCaptionsStandAsFarFromTheBoxAsPlainOnes)
{
    ShowWithFocusAside();
    TDataSkinButton& buttons = m_data->Elements().Buttons();
    // The plain boxes leave four pixels, and the caption's first letter one more of its own.
    EXPECT_EQ(CaptionGap(*m_check, buttons.CheckButton.Width() / buttons.CheckButtonFrame), 5);
    // The radio caption is expected to stand at the same distance from its box as the check box
    // caption.
    EXPECT_EQ(CaptionGap(*m_radio, buttons.RadioButton.Width() / buttons.RadioButtonFrame), 5);
}

TEST_F(ControlSkinnersTest, AnEditWithAFrameStyleOfItsOwnKeepsItUnderTheSkin)
{
    // The edit's own frame starts hidden, so at first the skin frames it.
    auto* edit = new TSelfFramedEdit(m_form.get());
    edit->SetParent(m_form.get());
    edit->SetBounds(200, 60, 100, 22);
    ShowWithFocusAside();
    // Without its own frame the edit wears the skin's: shadow outside, white inside.
    EXPECT_EQ(Shown(At(*edit, {0, 10})), SwapRB(ColorToRGB(m_data->Elements().Colours().ButtonShadow)));
    EXPECT_EQ(Shown(At(*edit, {1, 10})), 0xFFFFFFu);
    // Switching the frame on only sets a flag; RDW_FRAME makes the window receive WM_NCPAINT
    // again, which the override paints.
    edit->SetFrameVisible(true);
    (void)RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    // The skin must have left the edit's own non-client painting in place.
    EXPECT_EQ(Shown(At(*edit, {0, 10})), SwapRB(TSelfFramedEdit::FRAME));
}

TEST_F(ControlSkinnersTest, SkinningOffForOneControlHandsItBackToItsOwnPainting)
{
    ShowWithFocusAside();
    // WM_SKIN_ENABLE with 0 switches skinning off for this control, and the reply is expected to
    // be 0.
    EXPECT_EQ(SendMessageA(m_button->Handle(), WM_SKIN_ENABLE, 0, 0), 0);
    // Switched off, the query reaches the button itself, which does not know it.
    EXPECT_EQ(SendMessageA(m_button->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 0);
    (void)SendMessageA(m_button->Handle(), WM_SKIN_ENABLE, 1, 0);
    Pump();
    // Sending 1 switches skinning back on, and the skinned button draws its normal frame again.
    EXPECT_EQ(SendMessageA(m_button->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfNormal)));
}

TEST_F(ControlSkinnersTest, ARecreatedWindowStaysSkinnedByTheSameSkinner)
{
    ShowWithFocusAside();
    TSkinControl* before = Skinner()->FindSkinner(m_button->Handle());
    ASSERT_NE(before, nullptr);
    const HWND old = m_button->Handle();
    // RecreateWnd destroys the window and creates a new one for the same control object.
    m_button->RecreateWnd();
    Pump();
    ASSERT_NE(m_button->Handle(), old);
    // The skinner was not marked dead when the old window went, and it now serves the new handle.
    EXPECT_FALSE(before->IsDead());
    EXPECT_EQ(Skinner()->FindSkinner(m_button->Handle()), before);
    EXPECT_EQ(SendMessageA(m_button->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfNormal)));
    MoveMouse(At(*m_button, {50, 15}));
    Button(At(*m_button, {50, 15}), true);
    Button(At(*m_button, {50, 15}), false);
    // The click count proves mouse handling works through the recreated window.
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(ControlSkinnersTest, AControlMovedIntoAPanelKeepsWorking)
{
    ShowWithFocusAside();
    auto* panel = new TPanel(m_form.get());
    panel->SetParent(m_form.get());
    panel->SetBounds(150, 150, 200, 100);
    // The button is re-parented into the panel, so its window is moved under a new parent.
    m_button->SetParent(panel);
    m_button->SetBounds(10, 10, 100, 30);
    Pump();
    EXPECT_EQ(SendMessageA(m_button->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
    // Worked out by hand because At assumes the form is the parent: x = 4+150+10+50 = 214, y =
    // 26+150+10+15 = 201.
    const POINT inside{ClientOrigin.x + 150 + 10 + 50, ClientOrigin.y + 150 + 10 + 15};
    MoveMouse(inside);
    Button(inside, true);
    Button(inside, false);
    EXPECT_EQ(m_clicks, 1);
    TSkinControl* skinner = Skinner()->FindSkinner(m_button->Handle());
    ASSERT_NE(skinner, nullptr);
    // Deleting the control marks its skinner dead and clears Control, without removing it from the
    // list.
    delete m_button;
    m_button = nullptr;
    EXPECT_TRUE(skinner->IsDead());
    EXPECT_EQ(skinner->Control(), nullptr);
    // A later pass over the children has to cope with the dead skinner it finds.
    Skinner()->SkinChildren();
    Pump();
}

TEST_F(ControlSkinnersTest, CreatingAndFreeingManySkinnedControlsLeavesNoSkinnerBehind)
{
    ShowWithFocusAside();
    // The number of skinners for the fixture's own controls; every round's additions have to be
    // gone by the end.
    const std::size_t settled = Skinner()->Skinners().size();
    for (int round = 0; round < 250; ++round) {
        auto* button = new TButton(m_form.get());
        button->SetParent(m_form.get());
        button->SetBounds(150, 150, 80, 24);
        auto* check = new TCheckBox(m_form.get());
        check->SetParent(m_form.get());
        check->SetBounds(150, 180, 80, 24);
        auto* radio = new TRadioButton(m_form.get());
        radio->SetParent(m_form.get());
        radio->SetBounds(150, 210, 80, 24);
        auto* inner = new TButton(m_form.get());
        inner->SetParent(m_form.get());
        inner->SetBounds(150, 240, 80, 24);
        // Attaches skinners to the new children; the check box's reply confirms that skinning
        // happened in this round.
        Skinner()->SkinChildren();
        ASSERT_EQ(SendMessageA(check->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
        // Freed in turn: by the control's own destructor, by its window going first.
        delete button;
        // The inner button loses its window before the object is deleted, so both orders of
        // teardown are exercised in every round.
        inner->DestroyHandle();
        delete check;
        delete radio;
        delete inner;
    }
    // One last pass purges whatever dead skinners are left, after which the count has to be back
    // where it started.
    Skinner()->SkinChildren();
    EXPECT_EQ(Skinner()->Skinners().size(), settled);
}

TEST_F(ControlSkinnersTest, ABareButtonWindowIsSkinnedThroughItsWindowProcedure)
{
    ShowWithFocusAside();
    // A plain Win32 BUTTON window with no class-library object behind it.
    const HWND bare = CreateWindowExA(0, "BUTTON", "Bare", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 150, 150, 100, 30,
                                      Window(), nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    // The skinner hooks the window through its window procedure, because there is no control
    // object to attach to.
    Skinner()->SkinForeignWindow(bare);
    Pump();
    EXPECT_EQ(SendMessageA(bare, WM_SKIN_QUERYSKINNED, 0, 0), 1);
    // The window sits at 150,150 in the client area; two pixels in and half way down its 30-pixel
    // height gives {156,191}.
    EXPECT_EQ(Shown({ClientOrigin.x + 150 + 2, ClientOrigin.y + 150 + 15}), SwapRB(ButtonEdge(bfNormal)));
    TSkinControl* skinner = Skinner()->FindSkinner(bare);
    ASSERT_NE(skinner, nullptr);
    (void)DestroyWindow(bare);
    EXPECT_TRUE(skinner->IsDead());
    Skinner()->SkinChildren();
    // After the purge, the handle no longer finds any skinner.
    EXPECT_EQ(Skinner()->FindSkinner(bare), nullptr);
}

TEST_F(ControlSkinnersTest, APressKeepsItsClickThroughALeaveNoticeWhileThePointerStaysOver)
{
    ShowWithFocusAside();
    MoveMouse(At(*m_button, {50, 15}));
    Button(At(*m_button, {50, 15}), true);
    // A late notice, as the leave tracking can send when the press takes the capture.
    (void)SendMessageA(m_button->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ShownButtonEdge(), SwapRB(ButtonEdge(bfPressed)));
    Button(At(*m_button, {50, 15}), false);
    EXPECT_EQ(m_clicks, 1);
}

// A window that comes up over the button under the pointer (a message box its click opened)
// takes the pointer: the button is left, and watches for no further leave, which would be
// reported at once and again for ever, leaving no turn for timers and painting.
TEST_F(ControlSkinnersTest, AWindowOverTheButtonEndsItsHoverForGood)
{
    ShowWithFocusAside();
    MoveMouse(At(*m_button, {50, 15}));
    RECT button{};
    ASSERT_TRUE(GetWindowRect(m_button->Handle(), &button));
    // A topmost popup placed over the button takes the pointer from it.
    const HWND cover = CreateWindowExA(WS_EX_TOPMOST, "BUTTON", "", WS_POPUP | WS_VISIBLE, button.left - 10,
                                       button.top - 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    (void)SendMessageA(m_button->Handle(), WM_MOUSELEAVE, 0, 0);
    MSG pending{};
    // PM_NOREMOVE only looks: after the leave notice, no new WM_MOUSELEAVE may be queued for the
    // button.
    EXPECT_FALSE(PeekMessageA(&pending, m_button->Handle(), WM_MOUSELEAVE, WM_MOUSELEAVE, PM_NOREMOVE));
    (void)DestroyWindow(cover);
}

TEST_F(ControlSkinnersTest, GlyphLayoutSharesOutMarginAndSpacing)
{
    TBitmap scratch;
    // The scratch bitmap only provides a DC, so the caption can be measured with the same font
    // that PlaceGlyph uses.
    scratch.SetSize(10, 10);
    const HDC dc = scratch.Canvas()->Handle();
    RECT measured{0, 0, 1000, 100};
    (void)DrawTextA(dc, "Caption", -1, &measured, DT_CALCRECT | DT_WORDBREAK);
    // The caption's width under DT_CALCRECT; the rows below build their expected positions from
    // it.
    const int text = measured.right;
    struct Row {
        const char* layout;
        int margin, spacing;
        SIZE client;
        const char* caption;
        POINT glyph;
        int textStart; // left edge, or top edge for top and bottom layouts
    };
    const Row rows[] = {
        // Centred with even shares: margin = spacing = free space / 3.
        {"blglyphleft", -1, -1, {16 + text + 54, 30}, "Caption", {18, 7}, 18 + 16 + 18},
        {"blglyphright", 4, 4, {120, 30}, "Caption", {120 - 4 - 16, 7}, 120 - 4 - 16 - 4 - text},
        {"blglyphtop", 3, 2, {100, 60}, "Caption", {42, 3}, 3 + 16 + 2},
        // No caption: no spacing, the glyph alone is centred.
        {"blglyphleft", -1, 4, {100, 30}, "", {42, 7}, 58},
    };
    for (const Row& row : rows) {
        TGlyphLayoutRequest request;
        request.client = row.client;
        request.glyph = SIZE{16, 16};
        request.layout = row.layout;
        request.margin = row.margin;
        request.spacing = row.spacing;
        const TGlyphPlacement place = PlaceGlyph(dc, request, row.caption);
        EXPECT_EQ(place.glyph.x, row.glyph.x) << row.layout << " '" << row.caption << "'";
        EXPECT_EQ(place.glyph.y, row.glyph.y) << row.layout << " '" << row.caption << "'";
        // For the top layout the text's vertical start is compared; for the others its left edge.
        const bool vertical = std::string(row.layout) == "blglyphtop";
        EXPECT_EQ(vertical ? place.text.top : place.text.left, row.textStart) << row.layout;
    }
}

TEST_F(ControlSkinnersTest, ABitButtonShowsItsGlyphCellAndFrameForEachState)
{
    const TColor normal = 0x0000FF, disabled = 0x00C800, pressed = 0xFF0000;
    auto* bit = new TBitBtn(m_form.get());
    bit->SetName("Bit");
    bit->SetParent(m_form.get());
    bit->SetBounds(150, 60, 100, 30);
    bit->SetCaption("Bit");
    bit->SetMargin(4);
    // Three cells: 0 for normal, 1 for disabled, 2 for pressed.
    bit->SetGlyph(GlyphStrip({normal, disabled, pressed}).get());
    bit->SetNumGlyphs(3);
    int clicks = 0;
    bit->SetOnClick(TNotifyEvent::FromFunction([&clicks](TObject*) { ++clicks; }));
    ShowWithFocusAside();
    ASSERT_NE(dynamic_cast<TSkinBitButton*>(SkinnerOf(*bit)), nullptr);
    // The glyph sits at the margin, centred across.
    const POINT glyph = At(*bit, {4 + 8, 7 + 8});
    ExpectFrame(*bit, bfNormal);
    EXPECT_EQ(Shown(glyph), SwapRB(normal));
    MoveMouse(At(*bit, {70, 15}));
    ExpectFrame(*bit, bfHot);
    Button(At(*bit, {70, 15}), true);
    ExpectFrame(*bit, bfPressed);
    // While pressed, the button draws the pressed cell.
    EXPECT_EQ(Shown(glyph), SwapRB(pressed));
    Button(At(*bit, {70, 15}), false);
    EXPECT_EQ(clicks, 1);
    // The pointer leaves first, so the disabled check is not mixed with hot drawing.
    MoveMouse(At(*m_edit, {5, 5}));
    bit->SetEnabled(false);
    Pump();
    ExpectFrame(*bit, bfDisabled);
    EXPECT_EQ(Shown(glyph), SwapRB(disabled));
    // One cell serves every state: embossed when disabled, as it is when pressed.
    bit->SetGlyph(GlyphStrip({normal}).get());
    bit->SetNumGlyphs(1);
    Pump();
    EXPECT_EQ(Shown(glyph), EmbossedShadow());
    // With a single cell the glyph covers 4..19 by 7..22, so {20,23} is covered only by the
    // highlight copy shifted one pixel right and down.
    EXPECT_EQ(Shown(At(*bit, {4 + 16, 7 + 16})), EmbossedHighlight());
    bit->SetEnabled(true);
    Pump();
    MoveMouse(At(*bit, {70, 15}));
    Button(At(*bit, {70, 15}), true);
    // With one cell, pressing still shows the normal colour at the glyph's centre.
    EXPECT_EQ(Shown(glyph), SwapRB(normal));
    Button(At(*bit, {70, 15}), false);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlSkinnersTest, GroupedSpeedButtonsShowDownHotPressedFlatAndDisabled)
{
    // Four cells: up, disabled, pressed, and held down.
    const TColor up = 0x0000FF, disabled = 0x00C800, pressed = 0xFF0000, held = 0x00FFFF;
    std::vector<TSpeedButton*> pages;
    std::string clicked;
    for (int i = 0; i < 4; ++i) {
        auto* page = new TSpeedButton(m_form.get());
        page->SetName("Page" + std::to_string(i));
        page->SetParent(m_form.get());
        page->SetBounds(10 + 85 * i, 150, 80, 30);
        page->SetGlyph(GlyphStrip({up, disabled, pressed, held}).get());
        page->SetNumGlyphs(4);
        // A shared group index makes the buttons exclusive: pressing one releases whichever was
        // down.
        page->SetGroupIndex(1);
        page->SetOnClick(TNotifyEvent::FromFunction([&clicked, page](TObject*) { clicked += page->Name() + " "; }));
        pages.push_back(page);
    }
    pages[0]->SetDown(true);
    // One more that paints over its parent's picture: painting the parent paints the button
    // again, which must not run into itself.
    auto* overParent = new TSpeedButton(m_form.get());
    overParent->SetParent(m_form.get());
    overParent->SetBounds(10, 200, 80, 30);
    overParent->SetFlat(true);
    // This tag makes the button paint over its parent's picture, which paints the button again;
    // the test only needs it to come through without looping.
    overParent->SetTag(ParentBackgroundTag);
    ShowWithFocusAside();
    // A flat button that is not hovered shows the skin's face colour at its edge instead of a
    // frame.
    EXPECT_EQ(EdgeOf(*overParent), SwapRB(ColorToRGB(m_data->Elements().Colours().ButtonFace)));
    MoveMouse(At(*overParent, {10, 15}));
    ExpectFrame(*overParent, bfHot);
    MoveMouse(At(*m_edit, {5, 5}));
    for (TSpeedButton* page : pages)
        ASSERT_NE(dynamic_cast<TSkinSpeedButton*>(SkinnerOf(*page)), nullptr);
    // No caption: the glyph is centred, one pixel on.
    const auto glyphOf = [this](const TControl& page) { return Shown(At(page, {(80 - 16) / 2 + 1 + 8, 7 + 8})); };
    ExpectFrame(*pages[0], bfPressed);
    // The button that is down shows the pressed frame with the held cell.
    EXPECT_EQ(glyphOf(*pages[0]), SwapRB(held));
    ExpectFrame(*pages[1], bfNormal);
    EXPECT_EQ(glyphOf(*pages[1]), SwapRB(up));

    const POINT on = At(*pages[1], {10, 15});
    MoveMouse(on);
    ExpectFrame(*pages[1], bfHot);
    Button(on, true);
    ExpectFrame(*pages[1], bfPressed);
    EXPECT_EQ(glyphOf(*pages[1]), SwapRB(pressed));
    Button(on, false);
    // The string records each click, so exactly one click on Page1 is visible.
    EXPECT_EQ(clicked, "Page1 ");
    EXPECT_TRUE(pages[1]->Down());
    EXPECT_FALSE(pages[0]->Down());
    MoveMouse(At(*m_edit, {5, 5}));
    // Down and with the pointer away, Page1 keeps the pressed frame and the held cell.
    ExpectFrame(*pages[1], bfPressed);
    EXPECT_EQ(glyphOf(*pages[1]), SwapRB(held));
    ExpectFrame(*pages[0], bfNormal);
    EXPECT_EQ(glyphOf(*pages[0]), SwapRB(up));

    // A flat button shows no frame until the mouse is over it.
    pages[3]->SetFlat(true);
    Pump();
    EXPECT_EQ(EdgeOf(*pages[3]), SwapRB(ColorToRGB(m_data->Elements().Colours().ButtonFace)));
    MoveMouse(At(*pages[3], {10, 15}));
    ExpectFrame(*pages[3], bfHot);
    MoveMouse(At(*m_edit, {5, 5}));

    pages[2]->SetEnabled(false);
    Pump();
    // A disabled button shows the disabled frame and cell, and the clicks after it must not add to
    // the string.
    ExpectFrame(*pages[2], bfDisabled);
    EXPECT_EQ(glyphOf(*pages[2]), SwapRB(disabled));
    Button(At(*pages[2], {10, 15}), true);
    Button(At(*pages[2], {10, 15}), false);
    EXPECT_EQ(clicked, "Page1 ");

    // A speed button freed while skinned leaves its skinner to be purged.
    TSkinControl* skinner = SkinnerOf(*pages[1]);
    // Deleting the button marks its skinner dead but leaves it in the list.
    delete pages[1];
    EXPECT_TRUE(skinner->IsDead());
    (void)InvalidateRect(Window(), nullptr, TRUE);
    Pump();
    // The purge has to remove exactly this skinner, which none_of then checks by address.
    Skinner()->SkinChildren();
    EXPECT_TRUE(std::none_of(Skinner()->Skinners().begin(), Skinner()->Skinners().end(),
                             [skinner](const auto& kept) { return kept.get() == skinner; }));
}

TEST_F(ControlSkinnersTest, AMenuButtonDrawsItsArrowAndFramesHotAndFocusAlike)
{
    (void)m_data->Skin3rd()->Add("TButton=menubtn");
    ShowWithFocusAside();
    ASSERT_NE(dynamic_cast<TSkinMenuButton*>(SkinnerOf(*m_button)), nullptr);
    // The arrow sits 12 pixels from the right edge of the 100-pixel-wide button, half way down.
    const POINT arrow = At(*m_button, {100 - 12, 15});
    EXPECT_EQ(Shown(arrow), SwapRB(ColorToRGB(clWindowText)));
    ExpectFrame(*m_button, bfNormal);
    MoveMouse(At(*m_button, {30, 15}));
    ExpectFrame(*m_button, bfHot);
    Button(At(*m_button, {30, 15}), true);
    ExpectFrame(*m_button, bfPressed);
    Button(At(*m_button, {30, 15}), false);
    EXPECT_EQ(m_clicks, 1);
    MoveMouse(At(*m_edit, {5, 5}));
    ASSERT_TRUE(m_button->Focused());
    // Focused after the click, the menu button shows the hot frame where a plain button would show
    // the focused one.
    ExpectFrame(*m_button, bfHot);
    m_button->SetEnabled(false);
    Pump();
    ExpectFrame(*m_button, bfDisabled);
    // When disabled, the arrow turns to the button-shadow colour.
    EXPECT_EQ(Shown(arrow), SwapRB(ColorToRGB(clBtnShadow)));
}

TEST_F(ControlSkinnersTest, BitAndSpeedButtonsAreSkinnedOnlyWithTheirGates)
{
    auto* bit = new TBitBtn(m_form.get());
    bit->SetParent(m_form.get());
    bit->SetBounds(150, 60, 100, 30);
    auto* speed = new TSpeedButton(m_form.get());
    speed->SetParent(m_form.get());
    speed->SetBounds(150, 150, 80, 30);
    TSkinControlTypes gates = m_data->SkinControls();
    // Both gates are cleared before the form is shown, so the first skinning pass already runs
    // without them.
    gates.Exclude(xcBitBtn);
    gates.Exclude(xcSpeedButton);
    m_data->SetSkinControls(gates);
    ShowWithFocusAside();
    // A bit button without its gate is not skinned as a plain button either.
    EXPECT_EQ(SkinnerOf(*bit), nullptr);
    EXPECT_EQ(SkinnerOf(*speed), nullptr);
    // The plain button is skinned as usual.
    EXPECT_NE(SkinnerOf(*m_button), nullptr);
}

TEST_F(ControlSkinnersTest, ASkinnerIsDroppedAsSoonAsItsControlGoes)
{
    ShowWithFocusAside();
    // Count with the fixture's own controls; each case adds one skinner and has to remove it
    // again.
    const std::size_t settled = Skinner()->Skinners().size();
    const struct {
        const char* what;
        std::function<void(TButton*)> free;
    } cases[] = {
        {"control freed", [](TButton* button) { delete button; }},
        {"window destroyed first",
         [](TButton* button) {
             button->DestroyHandle();
             delete button;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = new TButton(m_form.get());
        button->SetParent(m_form.get());
        button->SetBounds(150, 150, 80, 24);
        // Adds exactly one skinner, for the new button.
        Skinner()->SkinChildren();
        ASSERT_EQ(Skinner()->Skinners().size(), settled + 1);
        c.free(button);
        Pump();
        // Only Pump runs after the free, with no further SkinChildren, so the skinner has to leave
        // the list as its control goes.
        EXPECT_EQ(Skinner()->Skinners().size(), settled);
    }
}

TEST_F(ControlSkinnersTest, TheApplicationsOnSkinControlChoosesFirst)
{
    std::vector<std::string> asked;
    TSkinControl* handed = nullptr;
    m_data->SetOnSkinControl(
        TOnSkinControl::FromFunction([&](TObject* sender, TSkinData* data, TControl* parent, TControl* control,
                                         const std::string& className, std::unique_ptr<TSkinControl>& skinner) {
            // The handler receives the form as sender, the skin data, the control's parent and the
            // control itself.
            EXPECT_EQ(sender, m_form.get());
            EXPECT_EQ(data, m_data);
            EXPECT_EQ(parent, control->Parent());
            // Class names arrive in upper case, as the "TEDIT" and "TBUTTON" lookups below expect.
            asked.push_back(className);
            if (control == m_edit) {
                // A skinner placed in the out-parameter is used as it is, so the edit ends up
                // skinned as a button.
                skinner = std::make_unique<TSkinButton>();
                handed = skinner.get();
            }
        }));
    ShowWithFocusAside();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "TEDIT"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "TBUTTON"), asked.end());
    ASSERT_NE(handed, nullptr);
    // The skinner found for the edit is the very object the handler created.
    EXPECT_EQ(Skinner()->FindSkinner(m_edit->Handle()), handed);
    // What the handler leaves alone is skinned as ever.
    EXPECT_NE(dynamic_cast<TSkinButton*>(Skinner()->FindSkinner(m_button->Handle())), nullptr);
}

TEST_F(ControlSkinnersTest, APngBitButtonShowsThePictureItsPropertyNames)
{
    auto* button = new TPngBitBtn(m_form.get());
    button->SetParent(m_form.get());
    button->SetBounds(150, 150, 120, 30);
    button->SetCaption("Png");
    button->PngImage()->SetPixelFormat(pf24bit);
    button->PngImage()->SetSize(12, 12);
    button->PngImage()->Canvas()->Brush()->SetColor(clRed);
    // The picture is filled with pure red, a colour the skin does not otherwise draw on this
    // button.
    button->PngImage()->Canvas()->FillRect(Rect(0, 0, 12, 12));
    (void)m_data->Skin3rd()->Add("TPngBitBtn=pngbitbtn");
    ShowWithFocusAside();
    ASSERT_NE(dynamic_cast<TSkinBitButton*>(Skinner()->FindSkinner(button->Handle())), nullptr);
    int red = 0;
    for (int y = 0; y < button->Height(); ++y)
        for (int x = 0; x < button->Width(); ++x)
            red += Shown(At(*button, {x, y})) == 0xFF0000 ? 1 : 0;
    // Exactly 144 red pixels means the 12x12 picture was drawn once, at full size.
    EXPECT_EQ(red, 12 * 12);
}

TEST_F(ControlSkinnersTest, GroupKindsOfTheSkin3rdListSkinTheGroupsChildren)
{
    const auto add = [](TWinControl* parent, auto* control, int top) {
        control->SetParent(parent);
        control->SetBounds(8, top, 120, 24);
        return control;
    };
    const struct {
        const char* kind;
        bool groupSkinned;
    } cases[] = {{"radiogroup", true}, {"checkgroup", true}, {"embedscrollbar", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh form and skin data for each kind, so entries added by earlier cases do not carry
        // over.
        TearDown();
        SetUp();
        auto* group = new TOtherRadioGroup(m_form.get());
        group->SetParent(m_form.get());
        group->SetBounds(150, 120, 200, 200);
        (void)m_data->Skin3rd()->Insert(0, std::string("TOtherRadioGroup=") + c.kind);
        auto* radio = add(group, new TRadioButton(m_form.get()), 16);
        auto* check = add(group, new TCheckBox(m_form.get()), 44);
        auto* list = add(group, new TListBox(m_form.get()), 72);
        for (int i = 0; i < 20; ++i)
            (void)list->Items()->Add("Line");
        // Twenty lines in a 60-pixel-high list are more than fit, so the list needs a scroll bar.
        list->SetHeight(60);
        auto* bar = add(group, new TScrollBar(m_form.get()), 140);
        ShowWithFocusAside();
        const auto kindOf = [this](TWinControl& control) -> const TSkinControl* {
            return Skinner()->FindSkinner(control.Handle());
        };
        // Only the group kinds skin the box itself as a group box; the embedscrollbar kind does
        // not.
        EXPECT_EQ(dynamic_cast<const TSkinGroupBox*>(kindOf(*group)) != nullptr, c.groupSkinned);
        // Each kind's own children: the items of a group, the scrolling children of a host.
        const std::string kind = c.kind;
        if (kind == "radiogroup") {
            EXPECT_NE(dynamic_cast<const TSkinRadioButton*>(kindOf(*radio)), nullptr);
        }
        if (kind == "checkgroup") {
            EXPECT_NE(dynamic_cast<const TSkinCheckBox*>(kindOf(*check)), nullptr);
        }
        if (kind == "embedscrollbar") {
            EXPECT_NE(dynamic_cast<const TSkinScrollbar*>(kindOf(*list)), nullptr);
            EXPECT_NE(dynamic_cast<const TSkinScControl*>(kindOf(*bar)), nullptr);
        }
    }
}

TEST_F(ControlSkinnersTest, APressOnASkinnedButtonRunsTheButtonsOwnMouseDown)
{
    auto* button = new TPressRecordingButton(m_form.get());
    button->SetParent(m_form.get());
    button->SetBounds(150, 150, 100, 30);
    int handled = 0;
    button->SetOnMouseDown(
        TMouseEvent::FromFunction([&handled](TObject*, TMouseButton, TShiftState, int, int) { ++handled; }));
    ShowWithFocusAside();
    ASSERT_EQ(SendMessageA(button->Handle(), WM_SKIN_QUERYSKINNED, 0, 0), 1);
    // The press is at 10,12 in the button's client coordinates, which are the numbers the override
    // records.
    Button(At(*button, {10, 12}), true);
    Button(At(*button, {10, 12}), false);
    ASSERT_EQ(button->presses.size(), 1u);
    EXPECT_EQ(button->presses[0].x, 10);
    EXPECT_EQ(button->presses[0].y, 12);
    // The OnMouseDown handler still fires exactly once.
    EXPECT_EQ(handled, 1);
}

// Its "NumButtons" makes the other library's edit an edit (skinned through its window) or a combo
// box, each behind its own gate; other counts leave it unskinned.
TEST_F(ControlSkinnersTest, AButtonEditOfAnotherLibraryIsAnEditOrAComboByItsButtons)
{
    const struct {
        bool dataAware;
        int buttons;
        TSkinControlType off;
        const char* kind;
    } cases[] = {
        {false, 0, xcFastReport, "edit"}, {true, 0, xcFastReport, "edit"}, {false, 1, xcFastReport, "combo"},
        {true, 1, xcFastReport, "combo"}, {false, 2, xcFastReport, ""},    {false, 0, xcEdit, ""},
        {false, 1, xcCombo, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataAware << " " << c.buttons << " " << c.kind);
        TearDown();
        SetUp();
        TSkinControlTypes controls = m_data->SkinControls();
        controls.Exclude(c.off);
        m_data->SetSkinControls(controls);
        TDCEdit* edit = c.dataAware ? new TDCDBEdit(m_form.get()) : new TDCEdit(m_form.get());
        edit->SetParent(m_form.get());
        edit->SetBounds(150, 150, 120, 22);
        edit->SetNumButtons(c.buttons);
        ShowWithFocusAside();
        const TSkinControl* skinner = Skinner()->FindSkinner(edit->Handle());
        const std::string kind = c.kind;
        EXPECT_EQ(dynamic_cast<const TSkinEdit*>(skinner) != nullptr, kind == "edit");
        EXPECT_EQ(dynamic_cast<const TSkinComBox*>(skinner) != nullptr, kind == "combo");
        EXPECT_EQ(skinner != nullptr, !kind.empty());
        if (kind == "edit" && skinner) {
            // An edit skinner works through the window only, so it holds no control object.
            EXPECT_EQ(skinner->Control(), nullptr) << "skinned through the window";
        }
    }
}

// Panel windows of other libraries: their control objects take the skin's form colour, and all but
// the silently painting one of the same library have their child windows skinned.
TEST_F(ControlSkinnersTest, PanelWindowsOfOtherLibrariesTakeTheFormColourAndSkinTheirChildren)
{
    const struct {
        const char* windowClass;
        bool children;
    } cases[] = {
        {"TPanel", true},
        {"TTntPanel.UnicodeClass", true},
        {"TTntSilentPaintPanel.UnicodeClass", true},
        {"TSilentPaintPanel", false},
        {"TOtherPanel", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass);
        TearDown();
        SetUp();
        auto* panel = new TForeignPanel(m_form.get(), c.windowClass);
        panel->SetParent(m_form.get());
        panel->SetBounds(150, 120, 200, 100);
        panel->SetColor(clTeal);
        // Left to the walk over foreign windows below.
        panel->SetTag(m_data->DisableTag());
        ShowWithFocusAside();
        const HWND inner = CreateWindowExA(0, "BUTTON", "Inner", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30,
                                           panel->Handle(), nullptr, nullptr, nullptr);
        ASSERT_NE(inner, nullptr);
        // Walks the panel's window by its class name: it may recolour the panel control and skin
        // its child windows.
        Skinner()->SkinForeignWindow(panel->Handle());
        const bool known = std::string(c.windowClass) != "TOtherPanel";
        // Every known class takes the skin's button-face colour; the unknown one keeps teal.
        EXPECT_EQ(panel->Color(), known ? m_data->Elements().Colours().ButtonFace : clTeal);
        EXPECT_EQ(Skinner()->FindSkinner(inner) != nullptr, c.children);
        // The panel itself never gets a skinner of its own; only its children may.
        EXPECT_EQ(Skinner()->FindSkinner(panel->Handle()), nullptr);
        (void)DestroyWindow(inner);
    }
}
