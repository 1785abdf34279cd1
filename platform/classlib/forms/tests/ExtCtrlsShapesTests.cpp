/*
 * Checks how TShape and TBevel paint, with gtest. The fixture makes a navy 300 by 200 form. Add
 * creates each control owned by and parented to that form, and ShowAndWait shows the form and
 * pumps until one probe pixel has painted. Each test adds its controls first, waits once, then
 * compares pixels from per-case tables.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/forms/extctrls/ExtCtrlsShapes.h"

namespace {

class ShapesTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(0, 0, 300, 200);
        m_form->SetColor(clNavy);
    }
    void TearDown() override
    {
        m_form.reset();
        ControlsFixture::TearDown();
    }
    template <class T>
    T* Add(int left, int top, int width, int height)
    {
        // The form both owns and parents the control, so it is freed when m_form is reset in
        // TearDown.
        auto* control = new T(m_form.get());
        control->SetBounds(left, top, width, height);
        control->SetParent(m_form.get());
        return control;
    }
    // Shows the form and waits until `control`'s pixel at `probe` is painted.
    void ShowAndWait(TControl& control, POINT probe, TColor colour)
    {
        m_form->Show();
        ASSERT_TRUE(PumpUntil([&] { return Shown(control, probe) == Rgb(colour); }));
    }

    std::unique_ptr<TForm> m_form;
};

// Each shape is 40 by 20. A square or circle is 20 by 20 and centred, so x 10 is its edge and x 5
// lies outside. A round rect's corner (0,0) is cut away, and an ellipse's (1,1) is outside its
// curve. A rectangle has no outside point, so its -1 marks the probe to skip.
TEST_F(ShapesTest, ShapesAreOutlinedWithThePenAndFilledWithTheBrush)
{
    struct Case {
        TShapeType shape;
        POINT inside;
        POINT outside; // form colour
        POINT edge;    // pen colour
    };
    const std::vector<Case> cases{
        {stRectangle, {20, 10}, {-1, -1}, {0, 0}}, {stSquare, {20, 10}, {5, 10}, {10, 10}},
        {stRoundRect, {20, 10}, {0, 0}, {20, 0}},  {stEllipse, {20, 10}, {1, 1}, {0, 10}},
        {stCircle, {20, 10}, {5, 10}, {10, 10}},
    };
    std::vector<TShape*> shapes;
    // Shapes are 20 high and placed 30 apart, so none overlaps another.
    int top = 10;
    for (const Case& test : cases) {
        TShape* shape = Add<TShape>(10, top, 40, 20);
        shape->SetShape(test.shape);
        shape->Brush()->SetColor(clRed);
        shape->Pen()->SetColor(clYellow);
        shapes.push_back(shape);
        top += 30;
    }
    // The last shape is the last one added, so its red interior is the pixel waited for.
    ShowAndWait(*shapes.back(), POINT{20, 10}, clRed);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        EXPECT_EQ(Shown(*shapes[i], test.inside), Rgb(clRed)) << i;
        EXPECT_EQ(Shown(*shapes[i], test.edge), Rgb(clYellow)) << i;
        if (test.outside.x >= 0) {
            EXPECT_EQ(Shown(*shapes[i], test.outside), Rgb(clNavy)) << i;
        }
    }

    // Changing the brush alone must repaint the shape.
    shapes[0]->Brush()->SetColor(clLime);
    ASSERT_TRUE(PumpUntil([&] { return Shown(*shapes[0], POINT{20, 10}) == Rgb(clLime); })) << "brush changes repaint";
}

// A lowered box draws its left and top in shadow and its right and bottom in highlight; a raised
// box swaps them. A frame draws two lines per side, shadow then highlight. A line style draws only
// its own edge, and a spacer draws nothing, so navy shows through.
TEST_F(ShapesTest, BevelsDrawTheirSidesInShadowAndHighlight)
{
    const std::uint32_t shadow = Rgb(clBtnShadow);
    const std::uint32_t light = Rgb(clBtnHighlight);
    struct Probe {
        POINT at;
        std::uint32_t colour;
    };
    struct Case {
        TBevelShape shape;
        TBevelStyle style;
        std::vector<Probe> probes; // on a 30x20 bevel
    };
    const std::vector<Case> cases{
        {bsBox, bsLowered, {{{0, 10}, shadow}, {{15, 0}, shadow}, {{29, 10}, light}, {{15, 19}, light}}},
        {bsBox, bsRaised, {{{0, 10}, light}, {{29, 10}, shadow}}},
        {bsFrame, bsLowered, {{{0, 10}, shadow}, {{1, 10}, light}, {{28, 10}, shadow}, {{29, 10}, light}}},
        {bsTopLine, bsLowered, {{{15, 0}, shadow}, {{15, 1}, light}, {{15, 10}, Rgb(clNavy)}}},
        {bsBottomLine, bsRaised, {{{15, 18}, light}, {{15, 19}, shadow}}},
        {bsLeftLine, bsLowered, {{{0, 10}, shadow}, {{1, 10}, light}}},
        {bsRightLine, bsLowered, {{{28, 10}, shadow}, {{29, 10}, light}}},
        {bsSpacer, bsLowered, {{{0, 10}, Rgb(clNavy)}}},
    };
    std::vector<TBevel*> bevels;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Bevels are laid out six to a row, 40 pixels apart, with rows 30 apart, so the eight
        // cases take two rows without overlap.
        TBevel* bevel = Add<TBevel>(10 + 40 * static_cast<int>(i % 6), 10 + 30 * static_cast<int>(i / 6), 30, 20);
        bevel->SetShape(cases[i].shape);
        bevel->SetStyle(cases[i].style);
        bevels.push_back(bevel);
    }
    // The first bevel's shadow left edge is the pixel the test waits for before checking all the
    // probes.
    ShowAndWait(*bevels[0], POINT{0, 10}, clBtnShadow);
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (const Probe& probe : cases[i].probes)
            EXPECT_EQ(Shown(*bevels[i], probe.at), probe.colour)
                << "case " << i << " at " << probe.at.x << "," << probe.at.y;
}

} // namespace
