/*
 * Tests keyboard handling of the tabs gallery page on the headless display. Pump runs several
 * rounds of message processing, and PagesAt finds a cell's page control by its top-left corner.
 * The test presses keys through the display and checks the focused control's tab after each press,
 * then clicks another control's chosen tab and repeats.
 */
#include "tools/gallery/GalleryPage.h"
#include "tools/gallery/GalleryWindow.h"

#include "libs/controls/KvTabsPages.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "tools/gallery/TabsGalleryLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace gallery::tabs;

void Pump()
{
    // One round can leave messages that handlers posted; five rounds let such chains settle.
    for (int round = 0; round < 5; ++round)
        Application->ProcessMessages();
}

// The page control of the cell for a tab shape and a side.
TKvPageControl* PagesAt(TGalleryPage& page, int shape, int side)
{
    // Only the top-left corner is compared; nullptr means no control stands in that cell.
    const RECT cell = Cell(shape, side);
    for (int i = 0; i < page.ControlCount(); ++i)
        if (auto* pages = dynamic_cast<TKvPageControl*>(page.Controls(i));
            pages && pages->Left() == cell.left && pages->Top() == cell.top)
            return pages;
    return nullptr;
}

// The page controls take the keyboard: the first has it at the start, a click on the chosen tab
// of another gives it to that one, and the arrows, Ctrl+Tab and Ctrl+Shift+Tab walk the tabs.
TEST(TabsGalleryTest, TheKeysWalkTheTabsOfThePageControlWithTheFocus)
{
    HeadlessDisplay& display = SelectHeadlessDisplay();
    TGalleryWindow form(nullptr);
    form.ShowPage(GalleryPage::Tabs);
    form.Show();
    Pump();
    const auto id = reinterpret_cast<WindowId>(form.Handle());
    const auto press = [&](unsigned key, unsigned modifiers) {
        display.InjectKeyChord(id, key, modifiers);
        Pump();
    };
    struct Step {
        unsigned key, modifiers;
        int tab;
    };
    const auto walk = [&](TKvPageControl& pages, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            press(step.key, step.modifiers);
            EXPECT_EQ(pages.TabIndex(), step.tab) << "key " << step.key << " with " << step.modifiers;
        }
    };

    TKvPageControl* top = PagesAt(*form.Page(), 0, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->Focused());
    // The first press moves from tab 1 to 2. With three tabs, Right from 2 wraps to 0, Left from 0
    // to 2, Ctrl+Tab from 2 to 0, and Ctrl+Shift+Tab from 0 goes to 2, then to 1.
    walk(*top, {{VK_RIGHT, 0, 2},
                {VK_RIGHT, 0, 0},
                {VK_LEFT, 0, 2},
                {VK_TAB, ModControl, 0},
                {VK_TAB, ModControl | ModShift, 2},
                {VK_TAB, ModControl | ModShift, 1}});

    TKvPageControl* right = PagesAt(*form.Page(), 0, 3);
    ASSERT_NE(right, nullptr);
    // The click goes to the centre of the tab already chosen, so it moves the focus without
    // changing the tab.
    const TRect chosen = right->TabRect(right->TabIndex());
    const TPoint screen =
        right->ClientToScreen(TPoint{(chosen.left + chosen.right) / 2, (chosen.top + chosen.bottom) / 2});
    RECT window{};
    (void)GetWindowRect(form.Handle(), &window);
    // InjectClick takes a point relative to the top-level window's frame, so the window's screen
    // corner is subtracted.
    display.InjectClick(id, POINT{screen.x - window.left, screen.y - window.top});
    Pump();
    ASSERT_TRUE(right->Focused());
    walk(*right, {{VK_DOWN, 0, 2}, {VK_UP, 0, 1}, {VK_UP, 0, 0}, {VK_TAB, ModControl, 1}});
    // The top control stays on the tab 1 its last step chose.
    EXPECT_EQ(top->TabIndex(), 1) << "the other page control keeps its tab";
}

} // namespace
