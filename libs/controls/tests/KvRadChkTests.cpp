/*
 * Checks TKvCheckBox on a test form provided by the KvButtonsTest fixture. The form holds Check,
 * OkButton and CancelButton and logs handler calls as strings in Events. The fixture's helpers
 * click, press, move the mouse, send keys and read pixels through the headless display. Tests
 * drive the box by mouse, Space and Alt accelerator, then check its State, the click count and the
 * drawn glyph and caption. Others cover custom glyph strips, actions and the form text written and
 * read.
 */
#include "KvButtonTestForm.h"

#include "platform/classlib/core/FormWriter.h"
#include "platform/winapi/user/Button.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <algorithm>

namespace {

using Events = std::vector<std::string>;

class KvCheckBoxTest : public KvButtonsTest {
protected:
    // Check belongs to the fixture's form, so the reference stays valid for the whole test.
    TKvCheckBox& Box() { return *m_buttons->Check; }
    // The inside of the glyph's sunken frame (the glyph stands at (0, 2), 13 x 13).
    [[nodiscard]] static TRect GlyphInside() { return Rect(2, 4, 11, 13); }
    // The glyph's centre is (6, 8): it stands at (0, 2) and is 13 pixels wide, and 2 + 6 = 8.
    [[nodiscard]] std::uint32_t GlyphCentre() { return Shown(Box(), POINT{6, 8}); }
    // Counts only the box's click entries in the log. Other entries, such as enter and leave, are
    // ignored.
    [[nodiscard]] int Clicks() const
    {
        return static_cast<int>(std::count(m_buttons->Events.begin(), m_buttons->Events.end(), "click Check 0"));
    }
    // Sends Alt+C as one chord with the character "c" to the form's top-level window, then pumps
    // so the accelerator is handled.
    void AltAccelerator()
    {
        const WindowId form = TopLevelId(m_form->Handle());
        // The chord goes to the form's window, not the box, because an accelerator is looked up
        // from the form.
        m_display->InjectKeyChord(form, 'C', ModAlt, "c");
        Pump();
    }
};

// With grayed allowed, clicks cycle unchecked, grayed, checked and back to unchecked. The button
// message reports each state with the same ordinal as State().
TEST_F(KvCheckBoxTest, ClicksAndSpaceCycleThroughTwoOrThreeStates)
{
    TKvCheckBox& box = Box();
    // States expected after each of three clicks, starting from unchecked.
    const TCheckBoxState threeStates[] = {cbGrayed, cbChecked, cbUnchecked};
    for (const TCheckBoxState state : threeStates) {
        Click(box, POINT{40, 8});
        EXPECT_EQ(box.State(), state);
        // BM_GETCHECK shows that the window's own check state follows State().
        EXPECT_EQ(SendMessageA(box.Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(state));
    }
    EXPECT_EQ(Clicks(), 3);

    // Without grayed, Space toggles between only two states. The box still has focus from the last
    // click.
    box.SetAllowGrayed(false);
    EXPECT_TRUE(box.Focused());
    Key(VK_SPACE);
    EXPECT_TRUE(box.Checked());
    Key(VK_SPACE);
    EXPECT_EQ(box.State(), cbUnchecked);
    // Escape between the Space going down and up cancels the press.
    m_display->InjectKey(TopLevelId(m_form->Handle()), VK_SPACE, true);
    // Cancel is switched off on the cancel button so that Escape reaches the box instead of
    // closing the form.
    m_buttons->CancelButton->SetCancel(false);
    Key(VK_ESCAPE);
    // Space is released after the Escape. The state stays unchecked and the count stays at 5 (3
    // clicks and 2 Spaces), so the cancelled press adds no click.
    m_display->InjectKey(TopLevelId(m_form->Handle()), VK_SPACE, false);
    Pump();
    EXPECT_EQ(box.State(), cbUnchecked);
    EXPECT_EQ(Clicks(), 5);
}

TEST_F(KvCheckBoxTest, AReadOnlyBoxIgnoresMouseAndSpaceButItsAcceleratorFocusesIt)
{
    TKvCheckBox& box = Box();
    // Read-only ignores the mouse click and Space, but the accelerator still moves focus to the
    // box.
    box.SetReadOnly(true);
    Click(box, POINT{40, 8});
    Key(VK_SPACE);
    m_buttons->OkButton->SetFocus();
    Pump();
    // Focus is first moved to the OK button so that the box's focus afterwards can only come from
    // the accelerator.
    AltAccelerator();
    EXPECT_TRUE(box.Focused());
    EXPECT_EQ(box.State(), cbUnchecked);
    EXPECT_EQ(Clicks(), 0);

    // Once editable, the accelerator both focuses and toggles: unchecked goes to grayed and counts
    // as one click.
    box.SetReadOnly(false);
    m_buttons->OkButton->SetFocus();
    Pump();
    AltAccelerator();
    EXPECT_TRUE(box.Focused());
    EXPECT_EQ(box.State(), cbGrayed);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(KvCheckBoxTest, TabOnEnterMovesTheFocusOnLikeTab)
{
    TKvCheckBox& box = Box();
    // With no default button, Return cannot be taken by the OK button, so the focus move comes
    // from TabOnEnter.
    m_buttons->OkButton->SetDefault(false);
    box.SetTabOnEnter(true);
    box.SetFocus();
    Pump();
    // Return is sent as a key press carrying "\r"; the form is pumped twice before focus is
    // checked.
    m_display->InjectKeyPress(TopLevelId(m_form->Handle()), VK_RETURN, "\r");
    Pump();
    Pump();
    EXPECT_TRUE(m_buttons->OkButton->Focused());
    EXPECT_EQ(box.State(), cbUnchecked);
    // Moving on does not change the state or log any event.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(KvCheckBoxTest, StateSetInCodeClicksButLoadingDoesNot)
{
    // Checking from code logs one click. Setting the same state again logs nothing more.
    Box().SetChecked(true);
    Box().SetState(cbChecked);
    EXPECT_EQ(TakeEvents(), Events{"click Check 0"});

    // Form text is registered for the test form class, so creating one reads Check with its State
    // and OnClick handler.
    RegisterFormText(TKvButtonsTestForm::StaticClass(), FormAround(R"(  object Check: TKvCheckBox
    OnClick = Clicked
    State = cbChecked
  end
)"));
    // The loaded box is checked, but its handler did not fire while loading.
    std::unique_ptr<TKvButtonsTestForm> loaded(
        static_cast<TKvButtonsTestForm*>(TCustomForm::Create(TKvButtonsTestForm::StaticClass(), nullptr)));
    EXPECT_TRUE(loaded->Check->Checked());
    EXPECT_TRUE(loaded->Events.empty());
}

TEST_F(KvCheckBoxTest, ClassicGlyphShowsEachStateAndTheCaptionItsFocus)
{
    TKvCheckBox& box = Box();
    // Unchecked, the inside is the window colour with no check-mark ink.
    EXPECT_EQ(GlyphCentre(), Rgb(clWindow));
    EXPECT_FALSE(ShowsColour(box, GlyphInside(), clWindowText));
    box.SetState(cbChecked);
    Pump();
    EXPECT_TRUE(ShowsColour(box, GlyphInside(), clWindowText));
    box.SetState(cbGrayed);
    Pump();
    EXPECT_FALSE(ShowsColour(box, GlyphInside(), clWindowText));
    // Grayed draws its mark in button shadow instead of window text.
    EXPECT_TRUE(ShowsColour(box, GlyphInside(), clBtnShadow));

    // Held down by the mouse the inside turns to the face colour.
    box.SetState(cbUnchecked);
    // Holding the mouse down paints the inside in the face colour. Releasing completes a click, so
    // unchecked goes to grayed.
    Press(box, POINT{40, 8}, true);
    EXPECT_EQ(GlyphCentre(), Rgb(clBtnFace));
    Press(box, POINT{40, 8}, false);
    EXPECT_EQ(box.State(), cbGrayed);
    box.SetState(cbUnchecked);

    // The focus border hugs the caption, right of the glyph: its top row is the box's.
    m_buttons->OkButton->SetFocus();
    Pump();
    // The top row from x 18 to 40 lies right of the 13-pixel glyph, where the focus border runs
    // along the caption.
    const TRect beside = Rect(18, 0, 40, 1);
    EXPECT_FALSE(ShowsColour(box, beside, clBlack));
    box.SetFocus();
    Pump();
    EXPECT_TRUE(ShowsColour(box, beside, clBlack));
    // The far right of the top row stays clear, so the border ends with the caption instead of
    // spanning the whole box.
    EXPECT_FALSE(ShowsColour(box, Rect(box.Width() - 20, 0, box.Width(), 1), clBlack));

    // Disabled: the face colour inside, and a grey caption.
    box.SetEnabled(false);
    Pump();
    // Disabled, the glyph inside uses the face colour and the caption is drawn in gray text.
    EXPECT_EQ(GlyphCentre(), Rgb(clBtnFace));
    EXPECT_TRUE(ShowsColour(box, Rect(18, 0, 60, box.Height()), clGrayText));
}

TEST_F(KvCheckBoxTest, ATransparentBoxShowsItsParentBehindGlyphAndCaption)
{
    TKvCheckBox& box = Box();
    box.SetColor(clAqua);
    Pump();
    // A point near the bottom-right corner, past the caption, shows only the background.
    const POINT empty{box.Width() - 3, box.Height() - 3};
    EXPECT_EQ(Shown(box, empty), Rgb(clAqua));
    // Transparent shows the form's colour at that point instead of the box's aqua.
    box.SetTransparent(true);
    Pump();
    EXPECT_EQ(Shown(box, empty), Rgb(m_form->Color()));
    // The glyph itself still covers what lies below it.
    EXPECT_EQ(Shown(box, POINT{6, 8}), Rgb(clWindow));
}

TEST_F(KvCheckBoxTest, HotTrackGlyphLightsUpUnderTheMouse)
{
    TKvCheckBox& box = Box();
    box.SetHotTrack(true);
    Pump();
    // Pixel (1, 3) lies just inside the glyph's corner at (0, 2). Its colour is compared cold and
    // hot.
    const std::uint32_t cold = Shown(box, POINT{1, 3});
    EXPECT_EQ(Shown(box, POINT{0, 2}), Rgb(box.FrameColor()));
    MoveMouse(box, POINT{40, 8});
    const std::uint32_t hot = Shown(box, POINT{1, 3});
    // The mouse over the caption lights the glyph; moving to the OK button restores the cold
    // pixel.
    EXPECT_NE(hot, cold);
    MoveMouse(*m_buttons->OkButton, POINT{5, 5});
    EXPECT_EQ(Shown(box, POINT{1, 3}), cold);
    // Entering and leaving fire one event each, in that order.
    EXPECT_EQ(TakeEvents(), (Events{"enter Check", "leave Check"}));

    // The frame style rings the glyph in the hot colour instead.
    box.SetHotTrackStyle(htsFrame);
    // With htsFrame the glyph's outer corner takes HotTrackColor, where FrameColor stood before.
    MoveMouse(box, POINT{40, 8});
    EXPECT_EQ(Shown(box, POINT{0, 2}), Rgb(box.HotTrackColor()));
}

// Cells used here: 0 unchecked (red), 1 checked (green), 2 grayed (blue), 5 pressed while grayed
// (purple) and 6 disabled unchecked (teal), all checked at the cell's (2, 2) pixel.
TEST_F(KvCheckBoxTest, CustomGlyphStripSuppliesACellPerStateAndSwitchesItselfOnAndOff)
{
    // Nine 13 x 13 cells, each of its own colour; the centre pixel of cell 1 is the
    // transparent colour and that of cell 2 the mask colour.
    const TColor cells[] = {clRed, clGreen, clBlue, clMaroon, clNavy, clPurple, clTeal, clGray, clFuchsia};
    TBitmap strip;
    // 117 = 9 x 13, one 13-pixel cell for each of the nine cells.
    strip.SetSize(117, 13);
    for (int i = 0; i < 9; ++i) {
        strip.Canvas()->Brush()->SetColor(cells[i]);
        strip.Canvas()->FillRect(Rect(i * 13, 0, (i + 1) * 13, 13));
    }
    // The centre of cell 1 gets clOlive and that of cell 2 gets clLime.
    strip.Canvas()->SetPixels(13 + 6, 6, clOlive);
    strip.Canvas()->SetPixels(26 + 6, 6, clLime);

    TKvCheckBox& box = Box();
    // Giving a strip switches custom glyphs on, with the cell size taken from the strip's height
    // and a ninth of its width.
    box.SetCustomGlyphs(&strip);
    EXPECT_TRUE(box.UseCustomGlyphs());
    EXPECT_EQ(box.GlyphSize().cx, 13);
    EXPECT_EQ(box.GlyphSize().cy, 13);
    Pump();
    EXPECT_EQ(Shown(box, POINT{2, 4}), Rgb(clRed));
    box.SetState(cbChecked);
    Pump();
    EXPECT_EQ(Shown(box, POINT{2, 4}), Rgb(clGreen));
    // The olive pixel of the checked cell shows the box's own colour, so olive acts as transparent
    // here.
    EXPECT_EQ(GlyphCentre(), Rgb(box.Color()));
    box.SetState(cbGrayed);
    Pump();
    EXPECT_EQ(Shown(box, POINT{2, 4}), Rgb(clBlue));
    // The lime pixel of the grayed cell shows the window colour, so lime acts as the mask colour
    // here.
    EXPECT_EQ(GlyphCentre(), Rgb(clWindow));
    // Pressed while grayed, the box shows the purple cell.
    Press(box, POINT{40, 8}, true);
    EXPECT_EQ(Shown(box, POINT{2, 4}), Rgb(clPurple));
    Press(box, POINT{40, 8}, false);
    box.SetState(cbUnchecked);
    box.SetEnabled(false);
    Pump();
    EXPECT_EQ(Shown(box, POINT{2, 4}), Rgb(clTeal));

    // A strip of another size while custom glyphs are in use: the cells follow it.
    TBitmap wide;
    // 144 x 16 divides into nine 16 x 16 cells, and GlyphSize follows.
    wide.SetSize(9 * 16, 16);
    box.SetCustomGlyphs(&wide);
    EXPECT_EQ(box.GlyphSize().cx, 16);
    EXPECT_EQ(box.GlyphSize().cy, 16);

    // An empty bitmap switches custom glyphs off and restores the standard 13 x 13 size.
    TBitmap empty;
    box.SetCustomGlyphs(&empty);
    EXPECT_FALSE(box.UseCustomGlyphs());
    EXPECT_EQ(box.GlyphSize().cx, 13);
    EXPECT_EQ(box.GlyphSize().cy, 13);
}

TEST_F(KvCheckBoxTest, CheckBoxFormDataRoundTripsAndReadsTheOldHotTrackName)
{
    // Every property is given a value different from the fixture's box. The block must reappear
    // word for word in the written text, so order, names and values are all kept.
    const std::string block = R"(object Check: TKvCheckBox
    Left = 4
    Top = 4
    Width = 90
    Height = 20
    Color = clYellow
    ParentColor = False
    TabOrder = 0
    Caption = 'Run'
    AlignmentVertical = avCenter
    HotTrack = True
    TextStyle = tsRaised
    Alignment = taLeftJustify
    DisabledColor = clSilver
    FillColor = clAqua
    FocusColor = clLime
    FrameColor = clNavy
    HotTrackStyle = htsFrame
    ReadOnly = True
    ReadOnlyColor = clCream
    ReadOnlyColorOnFocus = True
    TabOnEnter = True
    Transparent = True
    TransparentColor = clFuchsia
    WinMaskColor = clRed
    AllowGrayed = True
    State = cbGrayed
  end
)";
    // RoundTrip is given the block inside a form and returns the text written back.
    const std::string written = RoundTrip(FormAround("  " + block));
    EXPECT_NE(written.find(block), std::string::npos) << written;

    // An old stream with Flat must be written back as HotTrack = True, with neither Flat nor About
    // left over.
    const std::string old = RoundTrip(FormAround(R"(  object Check: TKvCheckBox
    About = 'anything'
    Flat = True
  end
)"));
    EXPECT_NE(old.find("HotTrack = True"), std::string::npos) << old;
    EXPECT_EQ(old.find("Flat ="), std::string::npos) << old;
    EXPECT_EQ(old.find("About"), std::string::npos) << old;
}

} // namespace

namespace {

// Both unnamed namespaces are one namespace in this file, so the fixture above is available here.
TEST_F(KvCheckBoxTest, AnActionChecksTheBoxWithoutAClickAndAClickRunsIt)
{
    TAction action(nullptr);
    // Linking the box to a checked action checks the box at once.
    action.SetChecked(true);
    TKvCheckBox& box = Box();
    box.SetAction(&action);
    EXPECT_TRUE(box.Checked());
    // Changes to the action's Checked and Enabled carry through to the box, but following the
    // action logs no click.
    action.SetChecked(false);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(Clicks(), 0) << "following the action is no click";
    action.SetEnabled(false);
    EXPECT_FALSE(box.Enabled());
    action.SetEnabled(true);

    // The user's click is one, and runs the box's own handler.
    Click(box, POINT{40, 8});
    // A real click counts once and runs the box's own OnClick from the fixture form.
    EXPECT_EQ(Clicks(), 1);

    // Without a click handler of its own, a click runs the action.
    auto* plain = Add<TKvCheckBox>(TRect{8, 150, 120, 167});
    // The second box is added with no handler, so its click runs the action's OnExecute.
    int runs = 0;
    action.SetOnExecute(TNotifyEvent::FromFunction([&runs](TObject*) { ++runs; }));
    plain->SetAction(&action);
    Pump();
    Click(*plain, POINT{40, 8});
    EXPECT_EQ(runs, 1);
    // Both links are cleared because the action is a local object and the boxes outlive this test
    // body.
    box.SetAction(nullptr);
    plain->SetAction(nullptr);
}

TEST_F(KvCheckBoxTest, FormDataLeavesOutTheCheckedStateAnActionSupplies)
{
    Box().SetAllowGrayed(false);
    Box().SetChecked(true);
    // With no action, a checked box writes Checked = True.
    EXPECT_NE(WriteComponentText(m_buttons).find("Checked = True"), std::string::npos);
    // The action is owned by the test form and named so the box's link can be written by name.
    auto* action = new TAction(m_buttons);
    action->SetName("CheckAction");
    action->SetChecked(true);
    Box().SetAction(action);
    const std::string text = WriteComponentText(m_buttons);
    EXPECT_NE(text.find("Action = CheckAction"), std::string::npos);
    // Once the action supplies Checked, the box leaves it out and writes only the link.
    EXPECT_EQ(text.find("Checked = True"), std::string::npos);
}

} // namespace
