/*
 * Tests speed buttons on the shared test form by injecting mouse input and reading back displayed
 * pixels: grouped latching, release outside the button, disabled buttons, and the faces of latched
 * and flat buttons. Events records each click the form sees.
 */
#include "StdCtrlsButtonsTestForm.h"

namespace {

using ButtonsSpeedButtonTest = ButtonsFormTest;

TEST_F(ButtonsSpeedButtonTest, OneButtonOfAGroupStaysDown)
{
    TButtonsTestForm& form = *m_form;
    ClickAt(*form.Speed1, POINT{5, 5});
    EXPECT_TRUE(form.Speed1->Down());
    ClickAt(*form.Speed2, POINT{5, 5});
    EXPECT_TRUE(form.Speed2->Down());
    EXPECT_FALSE(form.Speed1->Down());
    // The last one down stays down unless the group allows all up.
    ClickAt(*form.Speed2, POINT{5, 5});
    EXPECT_TRUE(form.Speed2->Down());
    // AllowAllUp is set on one button and read on the other, so the setting is shared by the
    // group.
    form.Speed1->SetAllowAllUp(true);
    EXPECT_TRUE(form.Speed2->AllowAllUp());
    ClickAt(*form.Speed2, POINT{5, 5});
    EXPECT_FALSE(form.Speed2->Down());
    // Every click is recorded, including those that left the button's state unchanged.
    EXPECT_EQ(form.Events, (std::vector<std::string>{"click Speed1", "click Speed2", "click Speed2", "click Speed2"}));

    // Ungrouped buttons never stay down.
    form.Speed1->SetGroupIndex(0);
    // With GroupIndex 0 the request to stay down is ignored.
    form.Speed1->SetDown(true);
    EXPECT_FALSE(form.Speed1->Down());
}

TEST_F(ButtonsSpeedButtonTest, ReleasingOutsideDoesNotClickAndADownButtonLooksPressed)
{
    TButtonsTestForm& form = *m_form;
    TSpeedButton& speed = *form.Speed1;
    // Records the resting colour so the pressed look can be told apart later.
    const std::uint32_t up = Shown(speed, POINT{0, 0});
    const WindowId id = Id(form);
    // Pressed inside, dragged to a point below the button with the left button held, released
    // there.
    m_display->InjectMouseButton(id, InTopLevel(speed, POINT{5, 5}), MouseButton::Left, true);
    m_display->InjectMouseMove(id, InTopLevel(speed, POINT{5, 60}), ModLeftButton);
    m_display->InjectMouseButton(id, InTopLevel(speed, POINT{5, 60}), MouseButton::Left, false);
    Application->ProcessMessages();
    EXPECT_TRUE(form.Events.empty());
    EXPECT_FALSE(speed.Down());

    speed.SetDown(true);
    // PumpUntil keeps handling messages until the repaint shows.
    ASSERT_TRUE(PumpUntil([&] { return Shown(speed, POINT{0, 0}) != up; }));
    speed.SetEnabled(false);
    // A disabled button records no click.
    ClickAt(speed, POINT{5, 5});
    EXPECT_TRUE(form.Events.empty());
}

TEST_F(ButtonsSpeedButtonTest, ALatchedButtonHasTheHalfToneFace)
{
    TSpeedButton& speed = *m_form->Speed1;
    speed.SetDown(true);
    // Neighbouring face pixels alternate between the highlight and the face colour.
    ASSERT_TRUE(PumpUntil([&] { return Shown(speed, POINT{3, 3}) != Shown(speed, POINT{4, 3}); }));
    // Diagonal neighbours match, as a checkerboard of two colours gives.
    EXPECT_EQ(Shown(speed, POINT{3, 3}), Shown(speed, POINT{4, 4}));
}

// Flat and at rest, a button shows its parent's colour; held down it has a face again.
TEST_F(ButtonsSpeedButtonTest, AFlatButtonShowsItsParentThroughUntilItIsDown)
{
    TSpeedButton& speed = *m_form->Speed1;
    m_form->SetColor(clTeal);
    speed.SetFlat(true);
    ASSERT_TRUE(PumpUntil([&] { return Shown(speed, POINT{2, 2}) == Rgb(clTeal); }));
    speed.SetDown(true);
    ASSERT_TRUE(PumpUntil([&] { return Shown(speed, POINT{2, 2}) != Rgb(clTeal); }));
}

} // namespace
