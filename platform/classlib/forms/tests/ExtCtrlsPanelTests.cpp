/*
 * Builds a form from PANEL_FORM text with gtest and checks how TPanel frames its area. SetUp reads
 * the text into a form, looks up the two panels and the inner child by name, shows the form and
 * waits for the child's navy to paint. One test checks the inner child's bounds and the panel's
 * bevel and caption pixels. The other checks that a single border is a window border that reduces
 * the client area.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"

#include <memory>

namespace {

// Panel1 has the default outer bevel, a 2-pixel border and a lowered inner bevel, with Inner
// filling what is left. Panel2 has no outer bevel and a single border.
constexpr const char* PANEL_FORM = R"(object PanelForm: TForm
  Left = 30
  Top = 30
  ClientWidth = 300
  ClientHeight = 200
  Color = clWhite
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    BevelInner = bvLowered
    BorderWidth = 2
    Color = clYellow
    Caption = 'Please wait'
    object Inner: TTestPanel
      Align = alClient
      Color = clNavy
    end
  end
  object Panel2: TPanel
    Left = 10
    Top = 120
    Width = 100
    Height = 40
    BevelOuter = bvNone
    BorderStyle = bsSingle
    Color = clLime
  end
end
)";

class PanelTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // This must be called before ReadComponentText, which builds the components from the class
        // names in the text.
        RegisterPanelClasses();
        m_form = std::make_unique<TForm>(nullptr);
        (void)ReadComponentText(PANEL_FORM, m_form.get());
        m_panel1 = dynamic_cast<TPanel*>(m_form->FindComponent("Panel1"));
        m_panel2 = dynamic_cast<TPanel*>(m_form->FindComponent("Panel2"));
        m_inner = dynamic_cast<TControl*>(m_form->FindComponent("Inner"));
        // A null here means the form text built something else. The fatal assertion stops SetUp,
        // so no test runs with null members.
        ASSERT_TRUE(m_panel1 && m_panel2 && m_inner);
        m_form->Show();
        // Inner showing navy means the form has been shown and painted.
        ASSERT_TRUE(PumpUntil([&] { return Shown(*m_inner, POINT{5, 5}) == Rgb(clNavy); }));
    }
    void TearDown() override
    {
        m_form.reset();
        ControlsFixture::TearDown();
    }

    std::unique_ptr<TForm> m_form;
    TPanel* m_panel1 = nullptr;
    TPanel* m_panel2 = nullptr;
    TControl* m_inner = nullptr;
};

// One pixel of outer bevel, 2 of border and 1 of inner bevel put Inner 4 pixels in from every
// edge, so it is 200-8=192 wide and 100-8=92 high.
TEST_F(PanelTest, BevelsAndBorderFrameTheAreaTheChildrenAlignIn)
{
    // Raised outer bevel, two pixels of the panel's colour, lowered inner bevel, then the child.
    // The bottom colour takes the bottom-left corner.
    EXPECT_EQ(m_inner->BoundsRect().left, 4);
    EXPECT_EQ(m_inner->BoundsRect().top, 4);
    EXPECT_EQ(m_inner->Width(), 192);
    EXPECT_EQ(m_inner->Height(), 92);

    // Inner is hidden so the panel's own face and caption show where it was.
    m_inner->SetVisible(false);
    ASSERT_TRUE(PumpUntil([&] { return Shown(*m_panel1, POINT{50, 20}) == Rgb(clYellow); }));
    // clang-format off
    const struct {
        POINT at;
        TColor color;
    } pixels[] = {
        {{0, 0}, clBtnHighlight},  {{0, 98}, clBtnHighlight}, {{0, 99}, clBtnShadow},      {{199, 0}, clBtnShadow},
        {{199, 99}, clBtnShadow},  {{1, 1}, clYellow},        {{2, 50}, clYellow},         {{3, 3}, clBtnShadow},
        {{3, 95}, clBtnShadow},    {{3, 96}, clBtnHighlight}, {{196, 3}, clBtnHighlight},  {{196, 96}, clBtnHighlight},
        {{4, 4}, clYellow},
    };
    // clang-format on
    for (const auto& pixel : pixels)
        EXPECT_EQ(Shown(*m_panel1, pixel.at), Rgb(pixel.color)) << pixel.at.x << "," << pixel.at.y;

    // The caption is centred both ways.
    int ink = 0, inkOffCentre = 0;
    // This scans the area inside the bevels, x 4..195 and y 4..95, and counts every non-yellow
    // pixel as caption ink. All of it must lie within x 40..160 and y 35..65.
    for (int y = 4; y < 96; ++y)
        for (int x = 4; x < 196; ++x) {
            const bool text = Shown(*m_panel1, POINT{x, y}) != Rgb(clYellow);
            ink += text;
            inkOffCentre += text && (y < 35 || y > 65 || x < 40 || x > 160);
        }
    EXPECT_GT(ink, 30);
    EXPECT_EQ(inkOffCentre, 0);
}

TEST_F(PanelTest, ASingleBorderIsAWindowBorderAndNoBevelLeavesTheFaceToTheEdge)
{
    // WS_BORDER takes 1 pixel on each side, so the client is 100-2=98 wide. With no outer bevel,
    // the client's first pixel is already lime.
    EXPECT_NE(GetWindowLongA(m_panel2->Handle(), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(m_panel2->ClientWidth(), 98);
    EXPECT_EQ(Shown(*m_panel2, POINT{0, 0}), Rgb(clLime));
    m_panel2->SetBorderStyle(bsNone);
    EXPECT_EQ(GetWindowLongA(m_panel2->Handle(), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(m_panel2->ClientWidth(), 100);
}

} // namespace
