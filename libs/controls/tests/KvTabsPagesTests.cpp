/*
 * Tests TKvPageControl and TKvTabSheet on a shown form: tab clicks, keys, event order, refused and
 * out-of-range selections, pages added, moved and freed at run time, hidden tabs, colours, reading
 * and writing form text, close and menu buttons, tab dragging and docking. The fixture builds
 * three pages and hooks OnChanging, OnChange, OnPageChange and OnTabOrderChange so that each
 * appends to one log. It clears the log after setup, so every test can assert an exact sequence.
 * TPagesTestForm gives form text method names to bind, so loading can be checked to fire no
 * handlers.
 */
#include "libs/controls/KvTabsPages.h"

#include "libs/controls/KvFloatingDockHost.h"

#include "KvFormFixture.h"

#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/forms/ControlsDock.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A form whose page control, loaded from form data, logs its events.
class TPagesTestForm : public TForm {
    CLASSLIB_DECLARE_CLASS;
    explicit TPagesTestForm(TComponent* owner) : TForm(owner) {}

    // Filled by the handler methods when form text binds them to the page control's events.
    std::vector<std::string> Events;

    void PagesChanging(TObject*, int index, bool&) { Events.push_back("changing " + std::to_string(index)); }
    void PagesChanged(TObject*) { Events.push_back("change"); }
    void PageChanged(TObject*) { Events.push_back("page"); }
};

namespace {

// Registers the handler methods by name, so "OnChanging = PagesChanging" in form text resolves to
// them when it is read.
void DescribePagesTestForm(TClassBuilder& c)
{
    c.Method("PagesChanging", &TPagesTestForm::PagesChanging);
    c.Method("PagesChanged", &TPagesTestForm::PagesChanged);
    c.Method("PageChanged", &TPagesTestForm::PageChanged);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TPagesTestForm, TForm, ComponentCreator<TPagesTestForm>, DescribePagesTestForm)

namespace {

// A page control of three pages ("One", "Two", "Three") on a shown form, events logged.
class PageControlTest : public KvFormFixture {
protected:
    void SetUp() override
    {
        KvFormFixture::SetUp();
        // The page classes are registered before any page control or sheet is created.
        RegisterKvPageControlClasses();
        m_pages = Add<TKvPageControl>(TRect{10, 10, 310, 160});
        m_pages->SetUseGradients(false);
        for (const char* caption : {"One", "Two", "Three"}) {
            auto* sheet = new TKvTabSheet(m_form.get());
            sheet->SetCaption(caption);
            // Attaching a sheet adds its page, and a tab, after the pages already there.
            sheet->SetPageControl(m_pages);
        }
        m_pages->SetOnChanging(TKvTabChangingEvent::FromFunction([this](TObject*, int index, bool& allow) {
            m_log.push_back("changing " + std::to_string(index));
            // One flag lets a test refuse every change the control asks about.
            allow = !m_refuse;
        }));
        m_pages->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { m_log.push_back("change"); }));
        m_pages->SetOnPageChange(TNotifyEvent::FromFunction([this](TObject*) { m_log.push_back("page"); }));
        m_pages->SetOnTabOrderChange(TKvTabOrderChangeEvent::FromFunction([this](TObject*, int from, int to) {
            m_log.push_back("order " + std::to_string(from) + ">" + std::to_string(to));
        }));
        m_pages->SetActivePage(Page(0));
        ShowForm();
        m_log.clear();
    }
    [[nodiscard]] TKvTabSheet* Page(int index) const { return m_pages->Pages(index); }
    // The middle of a tab on the page control.
    [[nodiscard]] POINT TabCentre(int tab) const
    {
        const TRect rect = m_pages->TabRect(tab);
        // Integer midpoint of the tab's rect in the page control's coordinates.
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void ClickTab(int tab) { ClickInWindow(*m_pages, TabCentre(tab)); }
    // Captions of the pages that are Visible. The tests expect only the active page to be shown.
    [[nodiscard]] std::vector<std::string> ShownPages() const
    {
        std::vector<std::string> shown;
        for (int i = 0; i < m_pages->PageCount(); ++i)
            if (Page(i)->Visible())
                shown.push_back(Page(i)->Caption());
        return shown;
    }

    TKvPageControl* m_pages = nullptr;
    std::vector<std::string> m_log;
    bool m_refuse = false;
};

using Log = std::vector<std::string>;

TEST_F(PageControlTest, ClickingATabShowsItsPageAndTellsInOrder)
{
    ClickTab(2);
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    EXPECT_EQ(m_pages->TabIndex(), 2);
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Three"}));
    // OnChanging comes first with the new tab index, then OnChange, then OnPageChange.
    EXPECT_EQ(m_log, (Log{"changing 2", "change", "page"}));

    m_log.clear();
    m_pages->SetActivePage(Page(2));
    // Selecting the page that is already active raises no events.
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PageControlTest, ARefusedChangeKeepsThePageAndTheScreenAgrees)
{
    m_refuse = true;
    ClickTab(1);
    m_pages->SetActivePage(Page(2));
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
    EXPECT_EQ(m_pages->TabIndex(), 0);
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"One"}));
    // Both the click and the direct assignment ask OnChanging. After a refusal, neither moves the
    // page or raises anything further.
    EXPECT_EQ(m_log, (Log{"changing 1", "changing 2"}));
}

TEST_F(PageControlTest, DisabledTabsAndOutOfRangeIndexesAreRefusedQuietly)
{
    Page(1)->SetTabEnabled(false);
    // A disabled tab ignores the click without even asking OnChanging.
    ClickTab(1);
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
    m_pages->SetTabIndex(5);
    // An index past the three tabs clears TabIndex to -1 but leaves the active page as it was,
    // silently.
    EXPECT_EQ(m_pages->TabIndex(), -1);
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PageControlTest, CtrlTabCyclesThroughPagesWithVisibleTabs)
{
    Page(1)->SetTabVisible(false);
    Focus(*m_pages);
    Key(VK_TAB, ModControl);
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    Key(VK_TAB, ModControl);
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
    Key(VK_TAB, ModControl | ModShift);
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    // With page 1's tab hidden, page 2 has the second visible tab, so TabIndex counts visible tabs
    // only.
    EXPECT_EQ(m_pages->TabIndex(), 1);
    EXPECT_TRUE(m_pages->Focused());
}

TEST_F(PageControlTest, ArrowsStepOverDisabledTabs)
{
    Page(1)->SetTabEnabled(false);
    Focus(*m_pages);
    Key(VK_RIGHT);
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    Key(VK_RIGHT);
    // Right from the last enabled tab wraps round to the first.
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
    Key(VK_END);
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    Key(VK_HOME);
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
}

TEST_F(PageControlTest, PagesAddedMovedAndFreedAtRunTime)
{
    auto* extra = new TKvTabSheet(m_form.get());
    extra->SetCaption("Four");
    extra->SetPageControl(m_pages);
    EXPECT_EQ(m_pages->Tabs().Count(), 4);
    EXPECT_EQ(extra->PageIndex(), 3);

    extra->SetPageIndex(0);
    // The active page's tab moved along, which is a change of TabIndex.
    EXPECT_EQ(m_log, (Log{"change", "page", "order 3>0"}));
    EXPECT_EQ(m_pages->Tabs().Item(0)->Caption, "Four");
    EXPECT_EQ(m_pages->TabIndex(), 1);
    EXPECT_EQ(m_pages->ActivePage(), Page(1));
    try {
        extra->SetPageIndex(4);
        ADD_FAILURE();
    } catch (const EKvTabControlError& error) {
        // The range in the message is 0 to the last index, 3.
        EXPECT_EQ(error.Message(), "4 is an invalid PageIndex value. PageIndex must be between 0 and 3");
    }
    EXPECT_EQ(extra->PageIndex(), 0);

    TKvTabSheet* active = m_pages->ActivePage();
    delete active;
    Pump();
    // Pump lets the control handle pending messages before the counts are read.
    EXPECT_EQ(m_pages->PageCount(), 3);
    EXPECT_EQ(m_pages->ActivePage(), nullptr);
    // Freeing the active page picks no replacement: there is no active page and no selected tab.
    EXPECT_EQ(m_pages->TabIndex(), -1);
    while (m_pages->PageCount() > 0)
        delete m_pages->Pages(0);
    Pump();
    EXPECT_EQ(m_pages->Tabs().Count(), 0);
}

TEST_F(PageControlTest, PagesWithoutTabsAreStillShownByActivePage)
{
    m_pages->HideAllTabs();
    EXPECT_EQ(m_pages->TabIndex(), -1);
    EXPECT_EQ(m_pages->ActivePage(), Page(0));
    m_log.clear();
    m_pages->SetActivePage(Page(1));
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Two"}));
    // TabIndex stays -1 whichever page is active, so only OnPageChange fires.
    EXPECT_EQ(m_log, (Log{"page"}));
    EXPECT_EQ(m_pages->TabIndex(), -1);
    Pump();
    // No tab is drawn; the card's frame goes round the whole control.
    EXPECT_EQ(Shown(*m_pages, POINT{0, 0}), Rgb(clBtnShadow));
    EXPECT_EQ(Shown(*m_pages, POINT{150, 0}), Rgb(clBtnShadow));
}

TEST_F(PageControlTest, FocusGoesIntoAPageWithoutATab)
{
    m_pages->HideAllTabs();
    auto* button = new TButton(m_form.get());
    button->SetParent(Page(0));
    button->SetBounds(10, 10, 80, 24);
    auto* elsewhere = Add<TButton>(TRect{10, 200, 90, 224});
    Focus(*elsewhere);
    // The page control has no tab to take focus, so focus goes into the active page and lands on
    // its button.
    m_pages->SetFocus();
    Pump();
    EXPECT_TRUE(button->Focused());
}

TEST_F(PageControlTest, ThePageTakesTheCardsClientArea)
{
    const int fixed = m_pages->FixedDimension();
    EXPECT_GT(fixed, 0);
    EXPECT_EQ(Page(0)->Left(), 1);
    EXPECT_EQ(Page(0)->Top(), fixed + 1);
    // The page sits 1 in from the left and one fixed dimension plus 1 down. Its width of 300 − 1 −
    // 2 − 1 comes to 296.
    EXPECT_EQ(Page(0)->Width(), 300 - 1 - 2 - 1);
}

TEST_F(PageControlTest, APageOfItsOwnColourColoursItsTabAndTheCard)
{
    m_pages->SetShowFocusRect(false); // the focus rectangle runs along the tab's foot
    Page(1)->SetColor(clRed);
    EXPECT_TRUE(m_pages->UseColoredTabs());
    ClickTab(1);
    Pump();
    const TRect tab = m_pages->TabRect(1);
    // The pixel two above the tab's bottom shows the page's colour.
    EXPECT_EQ(Shown(*m_pages, POINT{(tab.left + tab.right) / 2, tab.bottom - 2}), Rgb(clRed));
    EXPECT_EQ(Shown(*Page(1), POINT{20, 20}), Rgb(clRed));

    // Only the page control shows and hides pages.
    try {
        Page(0)->SetVisible(true);
        ADD_FAILURE();
    } catch (const EKvTabControlError& error) {
        EXPECT_EQ(error.Message(), "You cannot change the Visible property of a page");
    }
    // The failed call leaves the hidden page hidden.
    EXPECT_FALSE(Page(0)->Visible());
}

// Both tabs are hidden and FixedDimension is explicitly 0.
constexpr const char* PagesForm = R"(object Holder: TForm
  object Pages: TKvPageControl
    Left = 8
    Top = 8
    Width = 300
    Height = 150
    ActivePage = Second
    FixedDimension = 0
    object First: TKvTabSheet
      Caption = 'First'
      TabVisible = False
    end
    object Second: TKvTabSheet
      Caption = 'Second'
      TabVisible = False
    end
  end
end
)";

TEST_F(PageControlTest, FormDataLoadsPagesAndTheStoredActivePage)
{
    TForm holder(nullptr);
    (void)ReadComponentText(PagesForm, &holder);
    auto* pages = dynamic_cast<TKvPageControl*>(holder.FindComponent("Pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), holder.FindComponent("Second"));
    EXPECT_FALSE(pages->Pages(0)->Visible());
    EXPECT_TRUE(pages->Pages(1)->Visible());
    // -1 because neither page has a visible tab, although page Second is active and shown.
    EXPECT_EQ(pages->TabIndex(), -1);

    const std::string text = WriteComponentText(&holder);
    // FixedDimension 0 is written back out. Reading that text and writing it again gives identical
    // text.
    EXPECT_NE(text.find("FixedDimension"), std::string::npos);
    TForm copy(nullptr);
    (void)ReadComponentText(text, &copy);
    EXPECT_EQ(WriteComponentText(&copy), text);
}

TEST_F(PageControlTest, TheDefaultPageWinsOverTheStoredOneAfterLoading)
{
    std::string text = PagesForm;
    // A replace of zero characters inserts ActivePageDefault just before FixedDimension.
    text.replace(text.find("    FixedDimension"), 0, "    ActivePageDefault = First\n");
    TForm holder(nullptr);
    (void)ReadComponentText(text, &holder);
    auto* pages = dynamic_cast<TKvPageControl*>(holder.FindComponent("Pages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->ActivePage(), holder.FindComponent("First"));
    EXPECT_TRUE(pages->Pages(0)->Visible());
    EXPECT_FALSE(pages->Pages(1)->Visible());
}

constexpr const char* TabbedPagesForm = R"(object Holder: TPagesTestForm
  object Pages: TKvPageControl
    Width = 300
    Height = 150
    ActivePage = Second
    OnChanging = PagesChanging
    OnChange = PagesChanged
    OnPageChange = PageChanged
    object First: TKvTabSheet
      Caption = 'First'
    end
    object Second: TKvTabSheet
      Caption = 'Second'
    end
  end
end
)";

TEST_F(PageControlTest, LoadingShowsOnlyThePickedPageOfVisibleTabsAndTellsNoOne)
{
    for (const bool withDefault : {false, true}) {
        SCOPED_TRACE(withDefault ? "default page" : "stored page");
        std::string text = TabbedPagesForm;
        if (withDefault)
            text.replace(text.find("    OnChanging"), 0, "    ActivePageDefault = First\n");
        TPagesTestForm holder(nullptr);
        (void)ReadComponentText(text, &holder);
        auto* pages = dynamic_cast<TKvPageControl*>(holder.FindComponent("Pages"));
        ASSERT_NE(pages, nullptr);
        const int picked = withDefault ? 0 : 1;
        EXPECT_EQ(pages->ActivePage(), pages->Pages(picked));
        // Both pages have visible tabs here, so the tab index matches the page index.
        EXPECT_EQ(pages->TabIndex(), picked);
        EXPECT_TRUE(pages->Pages(picked)->Visible());
        EXPECT_FALSE(pages->Pages(1 - picked)->Visible());
        // Loading, with or without a default page, calls none of the bound handlers.
        EXPECT_EQ(holder.Events, Log{});
        delete pages; // before the form's handlers go with it
    }
}

TEST_F(PageControlTest, TheCloseButtonFreesTheActivePageAndSelectsTheOneBefore)
{
    m_pages->SetShowCloseButton(true);
    m_pages->SetOnClose(TKvTabCloseEvent::FromFunction([](TObject*, bool& allow) { allow = true; }));
    ClickTab(2);
    Pump();
    TKvTabCloseButton* close = m_pages->CloseButton();
    // The point (3,3) is inside the close button. The allowing OnClose lets the active page be
    // freed.
    Click(*close, POINT{3, 3});
    ASSERT_EQ(m_pages->PageCount(), 2);
    EXPECT_EQ(m_pages->ActivePage(), Page(1));
    // The page before the freed third one becomes active and the only one shown.
    EXPECT_EQ(ShownPages(), (std::vector<std::string>{"Two"}));
}

TEST_F(PageControlTest, TheMenuButtonListsTheVisibleTabsAndChoosingOneSelectsIt)
{
    Page(1)->SetTabVisible(false);
    m_pages->SetShowMenuButton(true);
    Pump();
    TKvTabMenuButton* menuButton = m_pages->MenuButton();
    ASSERT_NE(menuButton, nullptr);
    // The menu runs its own loop: Escape ends it once it is up.
    menuButton->Menu().SetOnPopup(
        TNotifyEvent::FromFunction([this](TObject*) { m_display->InjectKeyPress(FormId(), VK_ESCAPE); }));
    Click(*menuButton, POINT{3, 3});
    TMenuItem* items = menuButton->Menu().Items();
    // Page 1's tab is hidden, so only "One" and "Three" are listed, and the active page's item is
    // checked.
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->Caption(), "One");
    EXPECT_TRUE(items->Items(0)->Checked());
    EXPECT_EQ(items->Items(1)->Caption(), "Three");
    m_log.clear();
    items->Items(1)->Click();
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    // "changing 1" is the tab index: "Three" has the second visible tab, though it is page 2.
    EXPECT_EQ(m_log, (Log{"changing 1", "change", "page"})) << "through the normal selection";
}

TEST_F(PageControlTest, ADraggedTabMovesItsPageWhereItIsDropped)
{
    m_pages->SetAllowTabDragging(true);
    Press(*m_pages, TabCentre(0), true);
    MoveHeld(*m_pages, POINT{TabCentre(0).x + 8, TabCentre(0).y});
    // An 8-pixel move stays on the dragged tab, which never counts as a target.
    EXPECT_EQ(m_pages->DropTarget(), -1) << "the dragged tab itself is no target";
    MoveHeld(*m_pages, TabCentre(2));
    EXPECT_EQ(m_pages->DropTarget(), 2);
    MoveHeld(*m_pages, POINT{m_pages->Width() - 10, m_pages->Height() - 10});
    MoveHeld(*m_pages, TabCentre(2));
    Press(*m_pages, TabCentre(2), false);
    // The target is cleared once the button is released.
    EXPECT_EQ(m_pages->DropTarget(), -1);
    EXPECT_EQ(Page(2)->Caption(), "One");
    // The dragged page stays active at its new index, and OnTabOrderChange reports 0 to 2.
    EXPECT_EQ(m_pages->ActivePage(), Page(2));
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back(), "order 0>2");

    m_log.clear();
    Press(*m_pages, TabCentre(2), true);
    MoveHeld(*m_pages, POINT{m_pages->Width() - 10, m_pages->Height() - 10});
    Press(*m_pages, POINT{m_pages->Width() - 10, m_pages->Height() - 10}, false);
    EXPECT_TRUE(m_log.empty()) << "dropped off every tab, nothing moves";
}

TEST_F(PageControlTest, ADockedControlGetsAPageThatFollowsItAndGoesWhenItLeaves)
{
    m_pages->SetDockSite(true);
    auto* client = new TPanel(m_form.get());
    client->SetDragKind(dkDock);
    client->ManualDock(m_pages);
    Pump();
    // Docking adds a fourth page that holds the client filling it, and the new page becomes
    // active.
    ASSERT_EQ(m_pages->PageCount(), 4);
    TKvTabSheet* page = Page(3);
    EXPECT_EQ(client->Parent(), page);
    EXPECT_EQ(client->Align(), alClient);
    EXPECT_EQ(m_pages->ActivePage(), page);

    client->SetText("Log\r\nof the day");
    // The caption takes only the first line of the client's text.
    EXPECT_EQ(page->Caption(), "Log");
    client->SetVisible(false);
    // The tab's visibility follows the client's visibility.
    EXPECT_FALSE(page->TabVisible());
    client->SetVisible(true);
    EXPECT_TRUE(page->TabVisible());

    // Dragged by its tab onto another dock site, the control goes there and its page goes.
    auto* other = Add<TPanel>(TRect{10, 170, 310, 230});
    other->SetDockSite(true);
    Pump();
    Press(*m_pages, TabCentre(3), true);
    MoveHeld(*m_pages, POINT{150, 190});
    Press(*m_pages, POINT{150, 190}, false);
    EXPECT_EQ(client->HostDockSite(), other);
    // Dragged away by its tab, the client leaves, and its page is removed with it.
    EXPECT_EQ(m_pages->PageCount(), 3);

    // Docked again, a double click on its tab floats it in a window of its own, where it stood
    // on the screen; docked back, it leaves that window, which goes.
    client->ManualDock(m_pages);
    Pump();
    const TPoint stood = client->ClientToScreen(TPoint{0, 0});
    DoubleClick(*m_pages, TabCentre(3));
    Pump();
    auto* host = dynamic_cast<TKvFloatingDockHost*>(client->HostDockSite());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(client->Parent(), host);
    EXPECT_TRUE(host->Visible());
    EXPECT_TRUE(client->Showing());
    const TPoint now = client->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(now.x, stood.x);
    EXPECT_EQ(now.y, stood.y);
    EXPECT_EQ(host->ClientWidth(), client->Width());
    // Floating removes the page too. The client keeps its screen position, and the host window's
    // client width equals the client's width.
    EXPECT_EQ(m_pages->PageCount(), 3);
    const TControlLife hostLife(*host);
    client->ManualDock(m_pages);
    Pump();
    EXPECT_EQ(client->HostDockSite(), m_pages);
    // Docking back into the page control destroys the floating host.
    EXPECT_FALSE(hostLife.Stands());
    delete client;
}

// Dragged over the page control, a control would dock into all of it; once one of the pages
// hosts it, the page control does not take it again.
TEST_F(PageControlTest, ADraggedControlWouldTakeTheWholeControlUnlessAPageHostsIt)
{
    m_pages->SetDockSite(true);
    auto* client = Add<TPanel>(TRect{10, 170, 110, 230});
    client->SetDragKind(dkDock);
    client->SetDragMode(dmAutomatic);
    Pump();
    // The page control's card, from the client's corner.
    const POINT overCard{140, -90};
    Press(*client, POINT{5, 5}, true);
    MoveHeld(*client, overCard);
    RECT window{};
    (void)GetWindowRect(m_pages->Handle(), &window);
    const TRect proposed = DockDragRect();
    // The proposed dock rect is the page control's whole window on screen.
    EXPECT_EQ(proposed.left, window.left);
    EXPECT_EQ(proposed.top, window.top);
    EXPECT_EQ(proposed.right, window.right);
    EXPECT_EQ(proposed.bottom, window.bottom);
    Press(*client, overCard, false);
    ASSERT_EQ(client->HostDockSite(), m_pages);
    ASSERT_EQ(m_pages->PageCount(), 4);

    Press(*m_pages, TabCentre(3), true);
    // Over the card, in the page control's coordinates.
    MoveHeld(*m_pages, POINT{150, 90});
    const TRect refused = DockDragRect();
    EXPECT_TRUE(IsRectEmpty(&refused)) << "no site would take it";
    Press(*m_pages, POINT{150, 90}, false);
    // The refused drop leaves the page count and the client's parent page unchanged.
    EXPECT_EQ(m_pages->PageCount(), 4);
    EXPECT_EQ(client->Parent(), Page(3));
    bool canDock = true;
    m_pages->GetSiteInfo(*client, canDock);
    // Once a page hosts the client, the page control reports it cannot take it as a dock site.
    EXPECT_FALSE(canDock);
    delete client;
}

} // namespace
