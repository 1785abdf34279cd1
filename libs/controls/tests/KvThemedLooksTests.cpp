#include "KvFormFixture.h"

#include "libs/controls/KvButton.h"
#include "libs/controls/KvEdit.h"
#include "libs/controls/KvProgressBar.h"
#include "libs/controls/KvRadChk.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/theme/UxTheme.h"

#include <gtest/gtest.h>

#include <string>

// The controls' themed looks, with a visual style on: each draws the theme's part where its own
// look would be, in the state the control is in, at the places the library's rules give.

namespace {

// The theme part in the state, drawn alone at the size given, over `under`.
class ThemedPart {
public:
    ThemedPart(const wchar_t* themeClass, int part, int state, SIZE size, TColor under = clWhite)
    {
        m_image.SetSize(size.cx, size.cy);
        m_image.Canvas()->Brush()->SetColor(under);
        m_image.Canvas()->FillRect(Rect(0, 0, size.cx, size.cy));
        DrawThemedElement(m_image.Canvas()->Handle(), themeClass, part, state, Rect(0, 0, size.cx, size.cy));
    }
    [[nodiscard]] std::uint32_t At(int x, int y) { return Rgb(m_image.Canvas()->Pixels(x, y)); }

private:
    TBitmap m_image;
};

[[nodiscard]] COLORREF ThemeColor(const wchar_t* themeClass, int part, int state, int property)
{
    const HTHEME theme = OpenThemeData(nullptr, themeClass);
    COLORREF colour = 0;
    EXPECT_EQ(GetThemeColor(theme, part, state, property, &colour), S_OK);
    (void)CloseThemeData(theme);
    return colour;
}

class KvThemedTest : public KvFormFixture {
protected:
    void SetUp() override
    {
        SetVisualStyleSetting({.active = true, .colorName = "NORMALCOLOR"});
        KvFormFixture::SetUp();
        RegisterKvEditClasses();
        RegisterKvButtonClasses();
    }
    void TearDown() override
    {
        KvFormFixture::TearDown();
        ResetVisualStyleSetting();
    }
};

TEST_F(KvThemedTest, TheStylesBorderStandsInForTheCustomFrameOfAnEditThatPrefersIt)
{
    auto* themed = Add<TKvEdit>(Rect(20, 20, 180, 44));
    auto* custom = Add<TKvEdit>(Rect(20, 60, 180, 84));
    for (TKvEdit* edit : {themed, custom}) {
        edit->SetFrameVisible(true);
        edit->SetFrameColor(clRed);
        edit->SetColor(clYellow);
    }
    custom->SetFramingPreference(fpCustomFraming);
    ShowForm();
    EXPECT_EQ(ShownInWindow(*themed, POINT{0, 10}), Rgb(ThemeColor(L"EDIT", EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR)));
    EXPECT_EQ(ShownInWindow(*themed, POINT{1, 10}), Rgb(clYellow)) << "the field reaches the style's border";
    EXPECT_EQ(ShownInWindow(*custom, POINT{0, 10}), Rgb(clRed));
}

// The drop button keeps one pixel of the style's border inside the window, not two, and the
// text area gives up one pixel less for it.
TEST_F(KvThemedTest, TheEditsDropButtonIsTheStylesInEachOfItsStates)
{
    auto* edit = Add<TKvEdit>(Rect(20, 20, 180, 44));
    auto* other = Add<TKvEdit>(Rect(20, 60, 180, 84));
    other->SetTabOrder(0);
    edit->SetDropButtonVisible(true);
    ShowForm();
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(edit->ClientWidth(), edit->Width() - 4 - (button - 1));
    const SIZE size{button, edit->Height() - 2};
    const int left = edit->Width() - 1 - button;
    const auto shows = [&](int state) {
        ThemedPart part(L"COMBOBOX", CP_DROPDOWNBUTTON, state, size);
        for (const POINT at : {POINT{size.cx / 2, size.cy / 2}, POINT{1, 1}, POINT{3, size.cy - 3}})
            if (ShownInWindow(*edit, POINT{left + at.x, 1 + at.y}) != part.At(at.x, at.y))
                return false;
        return true;
    };
    EXPECT_TRUE(shows(CBXS_NORMAL));
    MoveMouse(*edit, POINT{5, 5});
    EXPECT_TRUE(shows(CBXS_HOT));
    bool pressedShown = false;
    edit->SetOnDropOpen(TNotifyEvent::FromFunction([&](TObject*) {
        Pump();
        pressedShown = shows(CBXS_PRESSED);
    }));
    Key(VK_F4);
    Focus(*edit);
    Key(VK_F4);
    EXPECT_TRUE(pressedShown);
    Focus(*other);
    MoveMouse(*m_form, POINT{300, 200});
    edit->SetEnabled(false);
    Pump();
    EXPECT_TRUE(shows(CBXS_DISABLED));

    // A switch of the look measures the frame again.
    SwitchVisualStyle(FALSE, "NORMALCOLOR");
    EXPECT_EQ(edit->ClientWidth(), edit->Width() - 4 - button);
    SwitchVisualStyle(TRUE, "NORMALCOLOR");
    EXPECT_EQ(edit->ClientWidth(), edit->Width() - 4 - (button - 1));
}

// Themed, the arrow and cross take the colour the style's drop-down button shows at (8, 10).
TEST_F(KvThemedTest, ThemedGlyphsTakeTheColourOfTheStylesDropDownArrowInEveryScheme)
{
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SCOPED_TRACE(scheme);
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        ThemedPart probe(L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL, SIZE{16, 20});
        const std::uint32_t arrow = probe.At(8, 10);
        TBitmap image;
        image.SetSize(20, 20);
        TCanvas& canvas = *image.Canvas();
        canvas.Brush()->SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, 20, 20));
        DrawDropArrow(canvas, Rect(0, 0, 20, 20), true, true, false);
        EXPECT_EQ(Rgb(canvas.Pixels(10, 10)), arrow);
        canvas.FillRect(Rect(0, 0, 20, 20));
        DrawCloseCross(canvas, Rect(0, 0, 20, 20), true, true, false);
        EXPECT_EQ(Rgb(canvas.Pixels(10, 9)), arrow);
    }
}

// A themed push button shows the style's face for its state over the parent's background.
TEST_F(KvThemedTest, APushButtonWearsTheStylesFaceForItsState)
{
    m_form->SetColor(clAqua);
    auto* button = Add<TKvButton>(Rect(20, 20, 95, 45));
    auto* other = Add<TKvEdit>(Rect(20, 60, 180, 84));
    other->SetTabOrder(0);
    ShowForm();
    const SIZE size{button->Width(), button->Height()};
    const auto face = [&](int state) { return ThemedPart(L"BUTTON", BP_PUSHBUTTON, state, size).At(1, 10); };
    EXPECT_EQ(Shown(*button, POINT{0, 0}), Rgb(clAqua)) << "the rounded corner shows the parent";
    EXPECT_EQ(Shown(*button, POINT{1, 10}), face(PBS_NORMAL));
    button->SetDefault(true);
    Pump();
    EXPECT_EQ(Shown(*button, POINT{1, 10}), face(PBS_DEFAULTED));
    MoveMouse(*button, POINT{30, 10});
    EXPECT_EQ(Shown(*button, POINT{1, 10}), face(PBS_HOT));
    Press(*button, POINT{30, 10}, true);
    EXPECT_EQ(Shown(*button, POINT{1, 10}), face(PBS_PRESSED));
    Press(*button, POINT{30, 10}, false);
    button->SetThemeAware(false);
    Pump();
    EXPECT_NE(Shown(*button, POINT{0, 0}), Rgb(clAqua)) << "a button unaware of themes keeps its classic look";
    button->SetThemeAware(true);
    MoveMouse(*m_form, POINT{300, 200});
    button->SetEnabled(false);
    Pump();
    EXPECT_EQ(Shown(*button, POINT{1, 10}), face(PBS_DISABLED));
}

// The bit button's glyph while pressed: one pixel right under a style (its caption stays put),
// one right and one down in the classic look (with its caption).
class GlyphPlace : public TKvBitBtn {
public:
    using TKvBitBtn::TKvBitBtn;
    TRect Place(bool pressed)
    {
        SetPressedDisplay(pressed);
        TRect rect{};
        GetGlyphRect(rect);
        SetPressedDisplay(false);
        return rect;
    }
};

TEST_F(KvThemedTest, ABitButtonsGlyphMovesOnlyAcrossWhilePressedUnderAStyle)
{
    auto* button = Add<GlyphPlace>(Rect(20, 20, 120, 50));
    TBitmap glyph;
    glyph.SetSize(16, 16);
    button->SetGlyph(&glyph);
    button->SetCaption("Go");
    ShowForm();
    struct Case {
        bool active;
        bool themeAware;
        POINT move;
    };
    for (const Case c : {Case{true, true, {1, 0}}, Case{true, false, {1, 1}}, Case{false, true, {1, 1}}}) {
        SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.themeAware));
        SetVisualStyleSetting({.active = c.active});
        button->SetThemeAware(c.themeAware);
        const TRect up = button->Place(false);
        const TRect down = button->Place(true);
        EXPECT_EQ(down.left - up.left, c.move.x);
        EXPECT_EQ(down.top - up.top, c.move.y);
    }
}

TEST_F(KvThemedTest, ACheckBoxShowsTheStylesGlyphForItsStateOnItsColour)
{
    auto* box = Add<TKvCheckBox>(Rect(20, 20, 120, 40));
    auto* other = Add<TKvEdit>(Rect(20, 60, 180, 84));
    other->SetTabOrder(0);
    box->SetCaption("Run");
    box->SetColor(clYellow);
    box->SetAllowGrayed(true);
    ShowForm();
    const auto showsGlyph = [&](int state) {
        ThemedPart part(L"BUTTON", BP_CHECKBOX, state, SIZE{13, 13}, clYellow);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                if (Shown(*box, POINT{x, 2 + y}) != part.At(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(showsGlyph(CBS_UNCHECKEDNORMAL));
    box->SetState(cbChecked);
    Pump();
    EXPECT_TRUE(showsGlyph(CBS_CHECKEDNORMAL));
    box->SetState(cbGrayed);
    MoveMouse(*box, POINT{40, 8});
    EXPECT_TRUE(showsGlyph(CBS_MIXEDHOT));
    Press(*box, POINT{40, 8}, true);
    EXPECT_TRUE(showsGlyph(CBS_MIXEDPRESSED));
    Press(*box, POINT{40, 8}, false);
    EXPECT_EQ(box->State(), cbChecked);
    MoveMouse(*m_form, POINT{300, 200});
    box->SetEnabled(false);
    Pump();
    EXPECT_TRUE(showsGlyph(CBS_CHECKEDDISABLED));
}

class KvThemedProgressTest : public KvThemedTest {
protected:
    TKvProgressBar& Bar(TRect bounds)
    {
        RegisterKvProgressBarClass();
        auto* bar = Add<TKvProgressBar>(bounds);
        bar->SetBarColor(clRed);
        bar->SetPercent(50);
        return *bar;
    }
};

// Under a style the bar stands three pixels inside the style's frame (one for the LED style,
// which keeps its interior offset of one).
TEST_F(KvThemedProgressTest, TheBarStandsInsideTheStylesFrame)
{
    TKvProgressBar& bar = Bar(Rect(10, 10, 210, 34));
    bar.SetShowPercent(false);
    ShowForm();
    ThemedPart frame(L"PROGRESS", PP_BAR, 1, SIZE{200, 24});
    EXPECT_EQ(Shown(bar, POINT{0, 12}), frame.At(0, 12));
    EXPECT_EQ(Shown(bar, POINT{2, 12}), frame.At(2, 12));
    EXPECT_EQ(Shown(bar, POINT{3, 12}), Rgb(clRed));
    EXPECT_EQ(Shown(bar, POINT{3, 2}), frame.At(3, 2));
    EXPECT_EQ(Shown(bar, POINT{3, 3}), Rgb(clRed));
    bar.SetThemeAware(false);
    Pump();
    EXPECT_EQ(Shown(bar, POINT{2, 12}), Rgb(clRed)) << "unaware of themes, the classic frame";
}

// The LED style's chunks fill the bar's part one pixel inside its rectangle, eight pixels each
// with two between, from the left, or up from the bottom of a vertical bar.
TEST_F(KvThemedProgressTest, TheLedStyleShowsTheStylesChunksAlongThePercent)
{
    TKvProgressBar& across = Bar(Rect(10, 10, 210, 34));
    TKvProgressBar& up = Bar(Rect(250, 10, 274, 210));
    across.SetBarStyle(bsLED);
    up.SetBarStyle(bsLED);
    ShowForm();
    ASSERT_EQ(up.Orientation(), orVertical);
    const std::uint32_t chunk = Rgb(ThemeColor(L"PROGRESS", PP_CHUNK, 1, TMT_FILLCOLOR));
    // Inside (3, 3, 197, 21): half of 194 pixels ends at x = 100.
    for (int x : {3, 10, 13, 99})
        EXPECT_EQ(Shown(across, POINT{x, 12}), chunk) << x;
    for (int x : {2, 11, 12, 100})
        EXPECT_NE(Shown(across, POINT{x, 12}), chunk) << x;
    // Inside (3, 3, 21, 197): the lit half starts at y = 100, its first chunk at the bottom.
    for (int y : {196, 189, 186, 100})
        EXPECT_EQ(Shown(up, POINT{12, y}), chunk) << y;
    for (int y : {197, 188, 187, 99})
        EXPECT_NE(Shown(up, POINT{12, y}), chunk) << y;
}

} // namespace
