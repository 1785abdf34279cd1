/*
 * Tests drag and drop between controls on a headless form. It covers automatic drags started by a
 * press, drags begun from code with a movement threshold, ending a drag by Esc or by another
 * window taking the mouse, ending it from code, and the drag object a source may supply. The
 * handlers that SetUp and Listen attach record every drag event as a text line in m_told. Told()
 * takes and clears those lines, so each step checks only what it caused. Move and Button inject
 * mouse input in the form's coordinates and then pump messages, so the events have run before the
 * next check.
 */
#include "ControlsTestClasses.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A form with a source to drag and three places to drag it over: a panel that takes drops, one
// that refuses them, and a windowless control that takes them. Each tells what it was told.
class DragDropTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(0, 0, 400, 200);
        // The source sits at the left, clear of the three targets, so a press on it never starts
        // over a target.
        m_source = Place(new TTestPanel(m_form.get()), TRect{10, 10, 70, 50});
        m_taker = Place(new TTestPanel(m_form.get()), TRect{100, 10, 180, 90});
        m_refuser = Place(new TTestPanel(m_form.get()), TRect{200, 10, 280, 90});
        m_graphic = Place(new TTestGraphic(m_form.get()), TRect{300, 10, 380, 90});
        Listen(*m_taker, "taker", true);
        Listen(*m_refuser, "refuser", false);
        Listen(*m_graphic, "graphic", true);
        m_source->SetOnStartDrag(
            TStartDragEvent::FromFunction([this](TObject*, TObject*&) { m_told.push_back("start"); }));
        m_source->SetOnEndDrag(TEndDragEvent::FromFunction([this](TObject*, TObject* target, int x, int y) {
            m_told.push_back("end on " + NameOf(target) + At(x, y));
        }));
        m_form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override
    {
        m_form.reset();
        ControlsFixture::TearDown();
    }

    template <class T>
    T* Place(T* control, TRect bounds)
    {
        control->SetBoundsRect(bounds);
        control->SetParent(m_form.get());
        return control;
    }
    void Listen(TControl& target, const std::string& name, bool accepts)
    {
        target.SetOnDragOver(TDragOverEvent::FromFunction(
            [this, name, accepts](TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
                // The names are picked by the TDragState value, so this relies on those values
                // being enter, leave and move, in that order.
                static const char* const States[] = {"enter", "leave", "move"};
                EXPECT_EQ(source, m_source) << "the events name the dragged control";
                m_told.push_back(name + " " + States[state] + At(x, y));
                // The answer decides the cursor shown and whether a release there drops on this
                // control.
                accept = accepts;
            }));
        target.SetOnDragDrop(TDragDropEvent::FromFunction([this, name](TObject*, TObject* source, int x, int y) {
            EXPECT_EQ(source, m_source);
            m_told.push_back("dropped on " + name + At(x, y));
        }));
    }
    [[nodiscard]] std::string NameOf(TObject* target) const
    {
        if (target == nullptr)
            return "nothing";
        // The refuser maps to "another", and the end handler reports it only if it ever ends up as
        // a target.
        return target == m_taker ? "taker" : target == m_graphic ? "graphic" : "another";
    }
    static std::string At(int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); }

    // The pointer over a client point of `control`, the left button held or not.
    void Move(TControl& control, POINT client, bool held = true)
    {
        // With held, the left-button flag makes the move count as a drag move; without it, it is a
        // plain hover.
        m_display->InjectMouseMove(Id(*m_form), InTopLevel(control, client), held ? ModLeftButton : 0);
        Application->ProcessMessages();
    }
    void Button(TControl& control, POINT client, bool down)
    {
        // The flags give the state before the event: no button down when pressing, the left button
        // down when releasing.
        m_display->InjectMouseButton(Id(*m_form), InTopLevel(control, client), MouseButton::Left, down,
                                     down ? 0 : ModLeftButton);
        Application->ProcessMessages();
    }
    // What was told since the last call.
    std::vector<std::string> Told() { return std::exchange(m_told, {}); }

    std::unique_ptr<TForm> m_form;
    TTestPanel* m_source = nullptr;
    TTestPanel* m_taker = nullptr;
    TTestPanel* m_refuser = nullptr;
    TTestGraphic* m_graphic = nullptr;
    std::vector<std::string> m_told;
};

using Lines = std::vector<std::string>;

TEST_F(DragDropTest, AnAutomaticDragTellsEachControlItCrossesAndDropsOnTheOneUnderTheRelease)
{
    // In automatic mode the press itself starts the drag, as the "start" line that follows shows.
    m_source->SetDragMode(dmAutomatic);
    // The hourglass is expected as IDC_WAIT once the pointer is over a control that accepts.
    m_source->SetDragCursor(crHourGlass);
    int mouseDowns = 0;
    m_source->SetOnMouseDown(
        TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; }));

    Button(*m_source, POINT{5, 5}, true);
    EXPECT_EQ(Told(), Lines{"start"});
    EXPECT_TRUE(m_source->Dragging());
    EXPECT_EQ(mouseDowns, 0) << "the press is the drag's";
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_NO)) << "the source takes no drops";

    // Entering a control reports enter and then move at the same client point.
    Move(*m_refuser, POINT{10, 20});
    EXPECT_EQ(Told(), (Lines{"refuser enter 10,20", "refuser move 10,20"}));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_NO));
    Move(*m_taker, POINT{30, 40});
    // The leave carries the last point seen inside the refuser, in its own client coordinates.
    EXPECT_EQ(Told(), (Lines{"refuser leave 10,20", "taker enter 30,40", "taker move 30,40"}));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT)) << "the source's DragCursor where it would be taken";
    Move(*m_taker, POINT{32, 41});
    EXPECT_EQ(Told(), Lines{"taker move 32,41"});

    // A release over an accepting control reports leave, then the drop, then the end on the
    // source.
    Button(*m_taker, POINT{32, 41}, false);
    EXPECT_EQ(Told(), (Lines{"taker leave 32,41", "dropped on taker 32,41", "end on taker 32,41"}));
    EXPECT_FALSE(m_source->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);

    // Onto a windowless control, then over the refusing panel: dropped on nothing.
    Button(*m_source, POINT{5, 5}, true);
    Move(*m_graphic, POINT{8, 9});
    (void)Told();
    Button(*m_graphic, POINT{8, 9}, false);
    EXPECT_EQ(Told(), (Lines{"graphic leave 8,9", "dropped on graphic 8,9", "end on graphic 8,9"}));
    Button(*m_source, POINT{5, 5}, true);
    Move(*m_refuser, POINT{10, 20});
    (void)Told();
    Button(*m_refuser, POINT{10, 20}, false);
    // Over a refusing control nothing is dropped, and the end names no target at 0,0.
    EXPECT_EQ(Told(), (Lines{"refuser leave 10,20", "end on nothing 0,0"}));
    // Presses that start automatic drags never reach OnMouseDown.
    EXPECT_EQ(mouseDowns, 0);
}

// A drag begun by code counts once the mouse has moved the threshold; Esc, or a release before
// then, ends it on nothing, and the mouse is the controls' again.
TEST_F(DragDropTest, ADragBegunByCodeWaitsForTheThresholdAndEscOrAnEarlyReleaseEndItOnNothing)
{
    // -1 asks for the default threshold, which the check below gives as 5.
    int threshold = -1;
    m_source->SetOnMouseDown(TMouseEvent::FromFunction(
        [&](TObject*, TMouseButton, TShiftState, int, int) { m_source->BeginDrag(false, threshold); }));

    Button(*m_source, POINT{5, 5}, true);
    EXPECT_EQ(Told(), Lines{"start"});
    // From 5,5 to 9,8 is 4 and 3 pixels, inside the threshold, so no control hears of it.
    Move(*m_source, POINT{9, 8});
    EXPECT_EQ(Told(), Lines{}) << "within the default threshold of 5";
    Button(*m_source, POINT{9, 8}, false);
    // A release before the threshold drops nothing and ends on nothing.
    EXPECT_EQ(Told(), Lines{"end on nothing 0,0"});
    EXPECT_EQ(GetCapture(), nullptr);

    threshold = 40;
    Button(*m_source, POINT{5, 5}, true);
    // From 5,5 to 40,30 is 35 and 25 pixels, inside the 40 threshold, so only the move onto the
    // taker starts reporting.
    Move(*m_source, POINT{40, 30});
    Move(*m_taker, POINT{10, 10});
    EXPECT_EQ(Told(), (Lines{"start", "taker enter 10,10", "taker move 10,10"}));
    m_display->InjectKeyPress(Id(*m_form), VK_ESCAPE);
    Application->ProcessMessages();
    EXPECT_EQ(Told(), (Lines{"taker leave 10,10", "end on nothing 0,0"}));
    EXPECT_FALSE(m_source->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    // The drag ended at Esc, so this release produces no lines.
    Button(*m_taker, POINT{10, 10}, false);
    EXPECT_EQ(Told(), Lines{}) << "the release after Esc drops nothing";

    // Another window taking the mouse ends the drag as Esc does.
    Button(*m_source, POINT{5, 5}, true);
    Move(*m_taker, POINT{10, 10});
    (void)Told();
    (void)SetCapture(m_refuser->Handle());
    EXPECT_EQ(Told(), (Lines{"taker leave 10,10", "end on nothing 0,0"}));
    EXPECT_FALSE(m_source->Dragging());
    EXPECT_EQ(GetCapture(), m_refuser->Handle()) << "the new owner keeps the mouse";
    (void)ReleaseCapture();
    // The button is released so that the next part starts with no button down.
    Button(*m_taker, POINT{10, 10}, false);

    // The program may end the drag too: dropped where the mouse is.
    m_source->SetOnMouseDown({});
    m_source->BeginDrag(true);
    Move(*m_taker, POINT{20, 20});
    (void)Told();
    // Ending with true drops where the pointer is, so the taker gets the drop at 20,20.
    m_source->EndDrag(true);
    EXPECT_EQ(Told(), (Lines{"taker leave 20,20", "dropped on taker 20,20", "end on taker 20,20"}));
}

TEST_F(DragDropTest, TheDragCarriesTheObjectTheSourceSupplies)
{
    // The supplied object, not m_source, is expected as the source in every target event.
    TDragObject supplied;
    std::vector<TObject*> sources;
    m_source->SetDragMode(dmAutomatic);
    // This replaces SetUp's start handler, so no "start" line is recorded.
    m_source->SetOnStartDrag(TStartDragEvent::FromFunction([&](TObject*, TObject*& object) { object = &supplied; }));
    // These replace the handlers Listen attached, whose checks expect m_source as the source and
    // would fail here.
    m_taker->SetOnDragOver(
        TDragOverEvent::FromFunction([&](TObject*, TObject* source, int, int, TDragState, bool& accept) {
            sources.push_back(source);
            accept = true;
        }));
    m_taker->SetOnDragDrop(
        TDragDropEvent::FromFunction([&](TObject*, TObject* source, int, int) { sources.push_back(source); }));
    Button(*m_source, POINT{5, 5}, true);
    Move(*m_taker, POINT{10, 10});
    Button(*m_taker, POINT{10, 10}, false);
    EXPECT_EQ(sources, (std::vector<TObject*>{&supplied, &supplied, &supplied, &supplied}))
        << "entering, moving, leaving and dropped";
}

} // namespace
