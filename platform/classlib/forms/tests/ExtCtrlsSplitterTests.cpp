/*
 * Tests that a splitter loaded from form text resizes its left-aligned neighbour when dragged with
 * injected mouse input, keeping MinSize on both sides and snapping shut, and that a pattern resize
 * style resizes only on release. SetUp reads SPLITTER_FORM into a TSplitterTestForm, whose
 * described Moved method lets the reader bind "OnMoved = Moved", so Moves counts each OnMoved. It
 * then waits until the body paints yellow before any drag runs. Drag presses, moves twice, records
 * the list's width and only then releases, so each test can tell live resizing from resizing on
 * release.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsSplitter.h"

#include <memory>

namespace {

// The list is 100 wide at the left, the splitter starts at x 100 and the body fills the rest of
// the 400-pixel client; rsUpdate resizes during the drag.
constexpr const char* SPLITTER_FORM = R"(object SplitterForm: TSplitterTestForm
  Left = 30
  Top = 30
  ClientWidth = 400
  ClientHeight = 200
  object List: TTestPanel
    Width = 100
    Align = alLeft
    Color = clNavy
  end
  object Splitter1: TSplitter
    Left = 100
    MinSize = 40
    ResizeStyle = rsUpdate
    OnMoved = Moved
  end
  object Body: TTestPanel
    Align = alClient
    Color = clYellow
  end
end
)";

// The form whose published handler the splitter's OnMoved is bound to.
class TSplitterTestForm : public TForm {
    CLASSLIB_DECLARE_CLASS;
    explicit TSplitterTestForm(TComponent* owner) : TForm(owner) {}
    int Moves = 0;
    void Moved(TObject*) { ++Moves; }
};

// Registers Moved by name; without it the reader could not resolve the handler named in the form
// text.
void DescribeSplitterTestForm(TClassBuilder& c) { c.Method("Moved", &TSplitterTestForm::Moved); }

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TSplitterTestForm, TForm, ComponentCreator<TSplitterTestForm>, DescribeSplitterTestForm)

namespace {

class SplitterTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        RegisterSplitterClasses();
        m_form = std::make_unique<TSplitterTestForm>(nullptr);
        (void)ReadComponentText(SPLITTER_FORM, m_form.get());
        m_list = dynamic_cast<TControl*>(m_form->FindComponent("List"));
        m_splitter = dynamic_cast<TSplitter*>(m_form->FindComponent("Splitter1"));
        m_body = dynamic_cast<TControl*>(m_form->FindComponent("Body"));
        ASSERT_TRUE(m_list && m_splitter && m_body);
        m_form->Show();
        // Waits for the body's colour to reach the screen so the drags act on a laid-out, painted
        // form.
        ASSERT_TRUE(PumpUntil([&] { return Shown(*m_body, POINT{5, 5}) == Rgb(clYellow); }));
    }
    void TearDown() override
    {
        m_form.reset();
        ControlsFixture::TearDown();
    }
    // Drags the splitter's middle by `dx`, stopping half-way before the release.
    void Drag(int dx)
    {
        // One pixel into the splitter and 100 down, half the 200-pixel client height.
        const POINT from = InTopLevel(*m_splitter, POINT{1, 100});
        m_display->InjectMouseButton(Id(*m_form), from, MouseButton::Left, true);
        Application->ProcessMessages();
        // The half-way move gives rsUpdate a second live resize, which the tests count through
        // OnMoved.
        m_display->InjectMouseMove(Id(*m_form), POINT{from.x + dx / 2, from.y}, ModLeftButton);
        Application->ProcessMessages();
        m_display->InjectMouseMove(Id(*m_form), POINT{from.x + dx, from.y}, ModLeftButton);
        Application->ProcessMessages();
        // Read before the button goes up, so a style that resizes only on release still shows the
        // old width here.
        m_widthBeforeRelease = m_list->Width();
        m_display->InjectMouseButton(Id(*m_form), POINT{from.x + dx, from.y}, MouseButton::Left, false);
        Application->ProcessMessages();
    }

    std::unique_ptr<TSplitterTestForm> m_form;
    TControl* m_list = nullptr;
    TSplitter* m_splitter = nullptr;
    TControl* m_body = nullptr;
    int m_widthBeforeRelease = 0;
};

TEST_F(SplitterTest, DraggingResizesTheNeighbourWithinItsLimits)
{
    EXPECT_EQ(m_splitter->Align(), alLeft);
    EXPECT_EQ(m_splitter->Cursor(), crHSplit);
    Drag(40);
    EXPECT_EQ(m_list->Width(), 140);
    EXPECT_EQ(m_splitter->Left(), 140);
    // The splitter is 3 pixels wide here: list 140 plus splitter 3 puts the body's left edge at
    // 143.
    EXPECT_EQ(m_body->BoundsRect().left, 143);
    // Both moves inside Drag fire OnMoved under rsUpdate, giving 2.
    EXPECT_EQ(m_form->Moves, 2); // live: once per move

    // No further than leaves the body MinSize.
    Drag(1000);
    // 400 client width minus the 3-pixel splitter minus the body's MinSize of 40 leaves 357 for
    // the list.
    EXPECT_EQ(m_list->Width(), 400 - 3 - 40);
    // Down to MinSize and below snaps shut.
    Drag(-1000);
    // With AutoSnap on, dragging below MinSize closes the list completely.
    EXPECT_EQ(m_list->Width(), 0);
    m_splitter->SetAutoSnap(false);
    Drag(1000);
    Drag(-1000);
    // With AutoSnap off, the same drag stops at MinSize 40.
    EXPECT_EQ(m_list->Width(), 40);
}

TEST_F(SplitterTest, ALineStyleResizesOnRelease)
{
    m_splitter->SetResizeStyle(rsPattern);
    Drag(-30);
    // Under rsPattern the drag only draws a line, so the width stays at 100 until the release
    // brings it to 70 with a single OnMoved.
    EXPECT_EQ(m_widthBeforeRelease, 100);
    EXPECT_EQ(m_list->Width(), 70);
    EXPECT_EQ(m_form->Moves, 1);
    // The inverted line is gone again.
    ASSERT_TRUE(PumpUntil([&] { return Shown(*m_body, POINT{5, 5}) == Rgb(clYellow); }));
    EXPECT_EQ(Shown(*m_list, POINT{60, 100}), Rgb(clNavy));
}

} // namespace
