/*
 * Exercises the form control classes with gtest: how children align and follow anchors inside a
 * parent, which CM_ notices parents send to children, accelerator text, and how windowed controls
 * paint, stack, take clicks, survive window recreation and get reflected notifications. It also
 * covers docking by drag, settings taken from the parent, size constraints and action lists. Tests
 * that need real windows use ControlsFixture, whose m_display injects input while PumpUntil or
 * Application->ProcessMessages runs the loop. The other tests build controls directly. Controls
 * made with new are freed by their parent or owner. NoticeRecorder swaps a control's WindowProc
 * and must go before that control does.
 */
#include "ControlsTestClasses.h"
#include "platform/classlib/forms/ActnList.h"
#include "tests/support/RowNames.h"

#include <memory>

namespace {

// One table row: each child's align and its starting bounds, and the bounds expected after a 200
// by 100 parent realigns, listed in the same order as the children.
struct AlignCase {
    const char* name;
    std::vector<std::pair<TAlign, TRect>> children; // align and bounds before aligning
    std::vector<TRect> expected;
};

class AlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTest, ChildrenStackAgainstTheEdgesInTheClassLibraryOrder)
{
    const AlignCase& test = GetParam();
    TTestPanel parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    std::vector<std::unique_ptr<TTestPanel>> children;
    // Alignment is held off while children join, so one Realign places them all and their starting
    // bounds decide the stacking order among children of the same align.
    parent.DisableAlign();
    for (const auto& [align, bounds] : test.children) {
        children.push_back(std::make_unique<TTestPanel>(nullptr));
        children.back()->SetBoundsRect(bounds);
        children.back()->SetAlign(align);
        children.back()->SetParent(&parent);
    }
    parent.EnableAlign();
    parent.Realign();
    // expected holds one rectangle per child, matched by index to the order the children were
    // added.
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TRect actual = children[i]->BoundsRect();
        const TRect& expected = test.expected[i];
        EXPECT_TRUE(EqualRect(&actual, &expected)) << test.name << " child " << i << ": " << actual.left << ","
                                                   << actual.top << "," << actual.right << "," << actual.bottom;
    }
}

// In "all five", tops go first, then bottoms, lefts, rights, and the client gets what is left. The
// 20-high top gets (0,0,200,20) and the 10-high bottom gets (0,90,200,100). The 30-wide left fills
// x 0..30 between y 20 and 90, the 40-wide right fills x 160..200, and the client gets
// (30,20,160,90). Among the rights, the one whose edge starts further right is placed outermost:
// 150..160 goes to 190..200 and 100..130 goes to 160..190.
INSTANTIATE_TEST_SUITE_P(Rules, AlignTest,
                         ::testing::Values(AlignCase{"all five",
                                                     {{alClient, Rect(0, 0, 10, 10)},
                                                      {alRight, Rect(0, 0, 40, 10)},
                                                      {alLeft, Rect(0, 0, 30, 10)},
                                                      {alBottom, Rect(0, 0, 10, 10)},
                                                      {alTop, Rect(0, 0, 10, 20)}},
                                                     {Rect(30, 20, 160, 90), Rect(160, 20, 200, 90),
                                                      Rect(0, 20, 30, 90), Rect(0, 90, 200, 100), Rect(0, 0, 200, 20)}},
                                           AlignCase{"tops stack by their top",
                                                     {{alTop, Rect(0, 50, 10, 60)}, {alTop, Rect(0, 0, 10, 20)}},
                                                     {Rect(0, 20, 200, 30), Rect(0, 0, 200, 20)}},
                                           AlignCase{"bottoms stack lowest first",
                                                     {{alBottom, Rect(0, 10, 10, 30)}, {alBottom, Rect(0, 80, 10, 90)}},
                                                     {Rect(0, 70, 200, 90), Rect(0, 90, 200, 100)}},
                                           AlignCase{"lefts and rights by their edge",
                                                     {{alLeft, Rect(50, 0, 60, 10)},
                                                      {alLeft, Rect(0, 0, 20, 10)},
                                                      {alRight, Rect(100, 0, 130, 10)},
                                                      {alRight, Rect(150, 0, 160, 10)}},
                                                     {Rect(20, 0, 30, 100), Rect(0, 0, 20, 100), Rect(160, 0, 190, 100),
                                                      Rect(190, 0, 200, 100)}},
                                           AlignCase{"none stays where it is",
                                                     {{alNone, Rect(5, 6, 25, 36)}, {alClient, Rect(0, 0, 1, 1)}},
                                                     {Rect(5, 6, 25, 36), Rect(0, 0, 200, 100)}}),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

// The corner starts 30 pixels from the right (200-170) and 30 from the bottom (100-70), and its
// right and bottom anchors keep those gaps when the parent grows.
TEST(AlignRules, ResizingAndHidingRealignAndAnchorsFollowTheParent)
{
    TTestPanel parent(nullptr);
    parent.SetBounds(0, 0, 200, 100);
    // Raw new is fine here because the parent frees these children when it goes.
    auto* top = new TTestPanel(nullptr);
    top->SetHeight(30);
    top->SetAlign(alTop);
    top->SetParent(&parent);
    auto* client = new TTestPanel(nullptr);
    client->SetAlign(alClient);
    client->SetParent(&parent);
    auto* corner = new TTestPanel(nullptr);
    corner->SetBounds(150, 60, 20, 10);
    corner->SetAnchors(TAnchors{akRight, akBottom});
    corner->SetParent(&parent);

    // Resizing realigns the children. The top child takes the full width of 300 and the client
    // fills 30..150, which is 120 high. The corner moves to left 300-30-20=250 and top
    // 150-30-10=110 and keeps its 20 by 10 size.
    parent.SetBounds(0, 0, 300, 150);
    EXPECT_EQ(top->Width(), 300);
    EXPECT_EQ(client->BoundsRect().bottom, 150);
    EXPECT_EQ(client->Height(), 120);
    EXPECT_EQ(corner->Left(), 250);
    EXPECT_EQ(corner->Top(), 110);
    EXPECT_EQ(corner->Width(), 20);

    // Hiding the top-aligned child gives its strip back, so the client starts at 0 and fills the
    // whole 150.
    top->Hide();
    EXPECT_EQ(client->Top(), 0);
    EXPECT_EQ(client->Height(), 150);
    // The parent frees its children.
}

// Records the CM_ notices a control gets, through a replaced WindowProc that passes everything on.
class NoticeRecorder {
public:
    // The current WindowProc is saved before it is replaced, so every message still reaches it.
    // The destructor writes it back, so a recorder must be destroyed while its control still
    // exists; each test declares the recorder after the control it watches.
    explicit NoticeRecorder(TControl& control) : m_control(control), m_saved(control.WindowProc())
    {
        control.SetWindowProc([this](TMessage& message) {
            // Only the CM_ range below CN_BASE is recorded. Reflected CN_ messages and ordinary
            // window messages still pass on but are not noted.
            if (message.Msg >= CM_BASE && message.Msg < CN_BASE)
                Notices.push_back(message.Msg);
            m_saved(message);
        });
    }
    ~NoticeRecorder() { m_control.SetWindowProc(m_saved); }
    // This checks only that a notice arrived. Notices keeps arrival order for tests that compare
    // the exact sequence.
    [[nodiscard]] bool Saw(UINT msg) const { return std::find(Notices.begin(), Notices.end(), msg) != Notices.end(); }
    std::vector<UINT> Notices;

private:
    TControl& m_control;
    TWndMethod m_saved;
};

// follower and grandChild keep the default of following their parent, so the parent's colour and
// font reach grandChild through follower. Setting own's colour and font turns its following off.
TEST(ControlNotices, ColourAndFontReachChildrenThatFollowTheirParent)
{
    TTestPanel parent(nullptr);
    auto* follower = new TTestPanel(nullptr);
    follower->SetParent(&parent);
    auto* grandChild = new TTestGraphic(nullptr);
    grandChild->SetParent(follower);
    auto* own = new TTestPanel(nullptr);
    own->SetColor(clLime);
    own->Font()->SetName("Verdana");
    own->SetParent(&parent);
    // The recorder is attached after the setup, so it sees only the notices caused by changing the
    // parent.
    NoticeRecorder followerNotices(*follower);

    parent.SetColor(clYellow);
    parent.Font()->SetName("Tahoma");
    parent.Font()->SetHeight(-20);

    EXPECT_EQ(follower->Color(), clYellow);
    EXPECT_TRUE(follower->ParentColor());
    EXPECT_EQ(grandChild->Color(), clYellow);
    EXPECT_EQ(own->Color(), clLime);
    EXPECT_FALSE(own->ParentColor());
    EXPECT_EQ(follower->Font()->Name(), "Tahoma");
    EXPECT_EQ(grandChild->Font()->Height(), -20);
    EXPECT_TRUE(grandChild->ParentFont());
    EXPECT_EQ(own->Font()->Name(), "Verdana");
    EXPECT_TRUE(followerNotices.Saw(CM_PARENTCOLORCHANGED));
    EXPECT_TRUE(followerNotices.Saw(CM_PARENTFONTCHANGED));

    // Going back to the parent's values takes them at once.
    own->SetParentColor(true);
    EXPECT_EQ(own->Color(), clYellow);
}

// A setter given the value the control already holds sends nothing. The second SetEnabled(false)
// and the second SetCaption("Hello") add no notice, which leaves exactly three, in call order.
TEST(ControlNotices, EnabledVisibleAndTextChangesAreAnnouncedOnce)
{
    TTestPanel control(nullptr);
    NoticeRecorder notices(control);
    control.SetEnabled(false);
    control.SetEnabled(false);
    control.SetVisible(false);
    control.SetCaption("Hello");
    control.SetCaption("Hello");
    EXPECT_EQ(notices.Notices, (std::vector<UINT>{CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_TEXTCHANGED}));
    EXPECT_EQ(control.Caption(), "Hello");
}

// The character after a single & is the accelerator, matched regardless of case, so 'k' matches
// "O&K". "&&" is a literal ampersand: "A && B" has no accelerator, while in "A && &C" it is C.
TEST(ControlText, AcceleratorsFollowTheAmpersand)
{
    EXPECT_TRUE(IsAccel('O', "&Ok"));
    EXPECT_TRUE(IsAccel('k', "O&K"));
    EXPECT_FALSE(IsAccel('O', "Ok"));
    EXPECT_FALSE(IsAccel('B', "A && B"));
    EXPECT_TRUE(IsAccel('C', "A && &C"));
}

class WindowedControlTest : public ControlsFixture {};

// The point (90,50) lies inside the panel but beyond the graphic (x 20..50), and (200,150) lies on
// the form beyond the panel (x 10..110, y 10..70). Each colour comes from its own control.
TEST_F(WindowedControlTest, ShowingChangesReachWindowedChildrenAndPaintingFillsTheirColour)
{
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    form.SetColor(clNavy);
    auto* panel = new TTestPanel(&form);
    panel->SetBounds(10, 10, 100, 60);
    panel->SetColor(clRed);
    panel->SetParent(&form);
    auto* graphic = new TTestGraphic(&form);
    graphic->SetBounds(20, 20, 30, 30);
    graphic->SetColor(clLime);
    graphic->SetParent(panel);
    NoticeRecorder notices(*panel);

    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return Shown(*graphic, POINT{5, 5}) == Rgb(clLime); }));
    EXPECT_EQ(Shown(*panel, POINT{90, 50}), Rgb(clRed));
    EXPECT_EQ(Shown(form, POINT{200, 150}), Rgb(clNavy));
    EXPECT_TRUE(panel->Showing());
    EXPECT_TRUE(notices.Saw(CM_SHOWINGCHANGED));

    // The list is cleared so the check after Hide sees only the notice that hiding caused.
    notices.Notices.clear();
    form.Hide();
    EXPECT_FALSE(panel->Showing());
    EXPECT_TRUE(notices.Saw(CM_SHOWINGCHANGED));
}

// Overlapping windowed controls stack as their parent lists them, the later above, also when the
// later one is shown only afterwards; BringToFront puts a control's window on top.
TEST_F(WindowedControlTest, LaterControlsCoverEarlierOnesUntilOneIsBroughtToTheFront)
{
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 200);
    // Both panels get the same bounds, so they cover each other fully. The form owns them.
    const auto panel = [&](TColor colour, bool visible) {
        auto* made = new TTestPanel(&form);
        made->SetBounds(10, 10, 120, 80);
        made->SetColor(colour);
        made->SetVisible(visible);
        made->SetParent(&form);
        return made;
    };
    TTestPanel* under = panel(clRed, true);
    // over is added after under but starts hidden. Once shown, it still goes above under, as the
    // heading says.
    TTestPanel* over = panel(clLime, false);
    form.Show();
    Application->ProcessMessages();
    EXPECT_EQ(Shown(form, POINT{60, 50}), Rgb(clRed));
    over->SetVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return Shown(form, POINT{60, 50}) == Rgb(clLime); }));
    // GW_CHILD returns the topmost child window, which is the one that covers the others.
    EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), over->Handle());

    under->BringToFront();
    ASSERT_TRUE(PumpUntil([&] { return Shown(form, POINT{60, 50}) == Rgb(clRed); }));
    EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), under->Handle());
    // Besides raising the window, BringToFront moves under to the end of the form's control list,
    // which is index 1 of two.
    EXPECT_EQ(form.Controls(1), under);
}

// The graphic is 50 by 30 at (40,40). A full click at its (10,10) counts. A press inside followed
// by a release at (100,100), outside its bounds, does not count, and neither does a click on the
// form at (5,5).
TEST_F(WindowedControlTest, AClickOnAGraphicControlGoesToItAndOnlyInsideCounts)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* graphic = new TTestGraphic(&form);
    graphic->SetBounds(40, 40, 50, 30);
    graphic->SetParent(&form);
    form.Show();
    Application->ProcessMessages();

    m_display->InjectClick(Id(form), InTopLevel(*graphic, POINT{10, 10}));
    ASSERT_TRUE(PumpUntil([&] { return graphic->Clicks == 1; }));
    // Pressed inside, released outside: no click.
    m_display->InjectMouseButton(Id(form), InTopLevel(*graphic, POINT{10, 10}), MouseButton::Left, true);
    m_display->InjectMouseButton(Id(form), InTopLevel(*graphic, POINT{100, 100}), MouseButton::Left, false);
    Application->ProcessMessages();
    m_display->InjectClick(Id(form), InTopLevel(form, POINT{5, 5}));
    Application->ProcessMessages();
    EXPECT_EQ(graphic->Clicks, 1);
}

TEST_F(WindowedControlTest, RecreatingTheWindowKeepsTextAndTheHandleMapsToItsControl)
{
    TForm form(nullptr);
    auto* panel = new TTestPanel(&form);
    panel->SetParent(&form);
    panel->SetCaption("Kept");
    const HWND first = panel->Handle();
    EXPECT_EQ(TWinControl::FindControl(first), panel);
    // RecreateWnd destroys the first handle and makes a new one. FindControl must map the new
    // handle back to the panel, and the caption must carry over into the new window's text.
    panel->RecreateWnd();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TWinControl::FindControl(panel->Handle()), panel);
    EXPECT_EQ(panel->Caption(), "Kept");
    // 16 bytes hold "Kept" and its terminator.
    char text[16] = {};
    (void)GetWindowTextA(panel->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Kept");
}

TEST_F(WindowedControlTest, NotificationsOfAChildWindowAreReflectedToItsControl)
{
    TForm form(nullptr);
    auto* panel = new TTestPanel(&form);
    panel->SetParent(&form);
    // The current proc is kept so the lambda can chain to it and so it can be put back later.
    const TWndMethod saved = panel->WindowProc();
    std::vector<UINT> reflected;
    panel->SetWindowProc([&](TMessage& message) {
        if (message.Msg >= CN_BASE)
            reflected.push_back(message.Msg);
        saved(message);
    });
    (void)SendMessageA(form.Handle(), WM_COMMAND, 0, reinterpret_cast<LPARAM>(panel->Handle()));
    (void)SendMessageA(form.Handle(), WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(panel->Handle()));
    // The proc is restored before the test ends. The lambda captures reflected by reference, and
    // reflected is destroyed before the form, so messages sent during teardown must not reach it.
    panel->SetWindowProc(saved);
    // The form passes WM_COMMAND and WM_CTLCOLORSTATIC, whose lParam is a child's handle, on to
    // that child's control as CN_COMMAND and CN_CTLCOLORSTATIC.
    EXPECT_EQ(reflected, (std::vector<UINT>{CN_COMMAND, CN_CTLCOLORSTATIC}));
}

} // namespace

namespace {

// ---- Drag-docking events, settings taken from the parent, size limits and action lists -------------------------------

TEST_F(WindowedControlTest, DraggingAControlToDockTellsItsStartAndWhereItEnded)
{
    // The site covers form x 150..270 and y 10..160. The client can be dragged to dock and starts
    // the drag by itself.
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* site = new TTestPanel(&form);
    site->SetBounds(150, 10, 120, 150);
    site->SetDockSite(true);
    site->SetParent(&form);
    auto* client = new TTestPanel(&form);
    client->SetBounds(10, 10, 60, 40);
    client->SetDragKind(dkDock);
    client->SetDragMode(dmAutomatic);
    client->SetParent(&form);
    std::vector<std::string> told;
    // The start event fires with the client as sender.
    client->SetOnStartDock(TStartDragEvent::FromFunction([&](TObject* sender, TObject*&) {
        EXPECT_EQ(sender, client);
        told.push_back("start");
    }));
    client->SetOnEndDock(TEndDragEvent::FromFunction([&](TObject*, TObject* target, int x, int y) {
        told.push_back(std::string(target == site ? "end on the site at " : "end elsewhere at ") + std::to_string(x) +
                       "," + std::to_string(y));
    }));
    form.Show();
    Application->ProcessMessages();

    m_display->InjectMouseButton(Id(form), InTopLevel(*client, POINT{5, 5}), MouseButton::Left, true);
    Application->ProcessMessages();
    // Automatic drag mode starts the drag at the press itself, with no movement needed.
    EXPECT_EQ(told, std::vector<std::string>{"start"}) << "an automatic drag begins at the press";
    m_display->InjectMouseMove(Id(form), InTopLevel(form, POINT{180, 50}));
    Application->ProcessMessages();
    // Moving the mouse alone neither ends the drag nor sends another event.
    EXPECT_EQ(told, std::vector<std::string>{"start"});
    m_display->InjectMouseButton(Id(form), InTopLevel(form, POINT{190, 60}), MouseButton::Left, false);
    Application->ProcessMessages();
    // The release at form (190,60) over the site, whose origin is (150,10), is reported as (40,50)
    // in site coordinates, and the client is now docked in the site.
    EXPECT_EQ(told, (std::vector<std::string>{"start", "end on the site at 40,50"}));
    EXPECT_EQ(client->HostDockSite(), site);
}

// A child follows its parent's Ctl3D and BiDiMode until it sets its own, which clears the matching
// Parent flag. Setting the flag true again takes the parent's values back at once.
TEST(ControlParentSettings, Ctl3DAndBiDiModeFollowTheParentUntilSetAndWhenAskedAgain)
{
    TTestPanel parent(nullptr);
    TTestPanel child(nullptr);
    child.SetParent(&parent);
    EXPECT_TRUE(child.Ctl3D());
    EXPECT_EQ(child.BiDiMode(), bdLeftToRight);
    child.SetCtl3D(false);
    child.SetBiDiMode(bdRightToLeft);
    EXPECT_FALSE(child.ParentCtl3D());
    EXPECT_FALSE(child.ParentBiDiMode());
    child.SetParentCtl3D(true);
    child.SetParentBiDiMode(true);
    EXPECT_TRUE(child.Ctl3D()) << "the parent's again";
    EXPECT_EQ(child.BiDiMode(), bdLeftToRight);
    // The child lives on the stack, so it is taken out of the parent's children before either
    // object goes.
    child.SetParent(nullptr);
}

// Constraints act at once on the current size and on every later SetBounds. MaxHeight 80 cuts 100
// to 80. A request for 10 by 200 then becomes 50 (the MinWidth) by 80.
TEST(ControlSizeLimits, AControlWithoutAWindowKeepsItsSizeWithinTheLimits)
{
    TTestGraphic control(nullptr);
    control.SetBounds(0, 0, 100, 100);
    control.Constraints()->SetMinWidth(50);
    control.Constraints()->SetMaxHeight(80);
    EXPECT_EQ(control.Height(), 80);
    control.SetBounds(5, 5, 10, 200);
    EXPECT_EQ(control.Width(), 50);
    EXPECT_EQ(control.Height(), 80);
}

TEST(ActionLists, AListUpdatesItsActionsAndFreesThemWhenItGoes)
{
    TComponent owner(nullptr);
    // This action counts each Update call. It returns true, so nothing beyond the count comes into
    // play.
    struct TCountedAction : TAction {
        using TAction::TAction;
        bool Update() override
        {
            ++Updates;
            return true;
        }
        int Updates = 0;
    };
    // owner owns the list and both actions, and both actions are registered with the list.
    auto* list = new TActionList(&owner);
    auto* kept = new TCountedAction(&owner);
    auto* gone = new TCountedAction(&owner);
    kept->SetActionList(list);
    gone->SetActionList(list);
    // Deleting an action takes it out of its list, so only kept is left.
    delete gone;
    EXPECT_EQ(list->ActionCount(), 1) << "a freed action leaves its list";
    list->UpdateActions();
    EXPECT_EQ(kept->Updates, 1);
    EXPECT_EQ(kept->ActionList(), list);
    // Deleting the list frees kept too, which leaves owner with no components at all.
    delete list;
    EXPECT_EQ(owner.ComponentCount(), 0) << "the list freed its action";
}

} // namespace
