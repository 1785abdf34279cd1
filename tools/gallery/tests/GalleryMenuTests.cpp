/*
 * Tests the menu bar that AddGalleryMenu adds to a form on the headless display. They check which
 * View radio item is marked for the page shown, and how Next page and View picks call the page
 * callback and move that mark. They also check that the form's client height is unchanged once the
 * bar is added, and what each acting item does when picked from the keyboard. Each test selects
 * the headless display before building any form.
 */
#include "tools/gallery/GalleryMenu.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/user/MessageBox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The captions of the View drop-down's checked items.
std::vector<std::string> MarkedPages(TForm& form)
{
    // Item 1 of the bar is View, the second top item (File is item 0). Only checked radio items
    // count, so a checked item that is not a radio item is never reported.
    TMenuItem* view = form.Menu()->Items()->Items(1);
    std::vector<std::string> marked;
    for (int i = 0; i < view->Count(); ++i)
        if (view->Items(i)->Checked() && view->Items(i)->RadioItem())
            marked.push_back(view->Items(i)->Caption());
    return marked;
}

TEST(GalleryMenuTest, TheViewMenuMarksTheShownPage)
{
    (void)SelectHeadlessDisplay();
    // Each case builds a fresh form that starts on one page, and exactly that page's caption must
    // be the only mark.
    const struct {
        GalleryPage page;
        const char* caption;
    } cases[] = {{GalleryPage::Standard, "&Standard controls"},
                 {GalleryPage::Controls, "&Product controls"},
                 {GalleryPage::Tabs, "&Tabs"},
                 {GalleryPage::GridTools, "&Grid tools"}};
    for (const auto& c : cases) {
        TForm form(nullptr);
        AddGalleryMenu(form, c.page, false, [](GalleryPage) {});
        EXPECT_EQ(MarkedPages(form), std::vector<std::string>{c.caption});
    }
}

// The menu follows the page it showed last: Next page goes on from there, the View drop-down marks
// it, and picking it again there asks for nothing.
TEST(GalleryMenuTest, TheMenuFollowsThePageShown)
{
    (void)SelectHeadlessDisplay();
    TForm form(nullptr);
    std::vector<GalleryPage> asked;
    // Records every page the callback asks for, in order, so each step can compare the whole
    // history.
    AddGalleryMenu(form, GalleryPage::Standard, false, [&asked](GalleryPage page) { asked.push_back(page); });
    // File's first item, Next page; the keyboard test picks it with N.
    TMenuItem* next = form.Menu()->Items()->Items(0)->Items(0);
    TMenuItem* view = form.Menu()->Items()->Items(1);
    // Trace: Next from Standard asks for Controls, then Tabs. View item 2 is Tabs, already shown,
    // so it asks nothing. View item 0 asks for Standard, and Next then goes on from Standard to
    // Controls, not from Tabs.
    const struct {
        TMenuItem* item;
        std::vector<GalleryPage> asked;
        const char* marked;
    } steps[] = {
        {next, {GalleryPage::Controls}, "&Product controls"},
        {next, {GalleryPage::Controls, GalleryPage::Tabs}, "&Tabs"},
        {view->Items(2), {GalleryPage::Controls, GalleryPage::Tabs}, "&Tabs"},
        {view->Items(0), {GalleryPage::Controls, GalleryPage::Tabs, GalleryPage::Standard}, "&Standard controls"},
        {next,
         {GalleryPage::Controls, GalleryPage::Tabs, GalleryPage::Standard, GalleryPage::Controls},
         "&Product controls"},
    };
    for (const auto& step : steps) {
        step.item->Click();
        // The clicked item's caption names the failing step.
        EXPECT_EQ(asked, step.asked) << "after " << step.item->Caption();
        EXPECT_EQ(MarkedPages(form), std::vector<std::string>{step.marked}) << "after " << step.item->Caption();
    }
}

// The bar takes no room from the controls, whether the form has its window yet or not.
TEST(GalleryMenuTest, TheWindowGrowsByTheBar)
{
    (void)SelectHeadlessDisplay();
    // With windowFirst the handle exists before the bar is added, so both the early and the late
    // path are checked.
    for (const bool windowFirst : {false, true}) {
        TForm form(nullptr);
        form.SetBounds(10, 10, 400, 300);
        if (windowFirst)
            form.HandleNeeded();
        // Measured before the bar exists: an equal height afterwards means the window's outer
        // height grew by the bar.
        const int clientHeight = form.ClientHeight();
        AddGalleryMenu(form, GalleryPage::Controls, false, [](GalleryPage) {});
        // Makes sure a window exists in both cases before the height is compared.
        form.HandleNeeded();
        EXPECT_EQ(form.ClientHeight(), clientHeight) << (windowFirst ? "with" : "without") << " a window first";
    }
}

// What picking an item did: the form closed, a page asked for, an about box shown.
struct Effect {
    bool closed = false;
    // Empty when no page was asked for, as when Exit is picked or the shown page is picked again.
    std::optional<GalleryPage> page;
    std::string boxCaption;
    std::string boxText;
    bool onTop = false;
};

// Every item that acts, picked from the keyboard as a user would: F10 enters the bar on File,
// Right moves to the next item, Down opens it, the underlined letter picks.
TEST(GalleryMenuTest, EveryItemThatActsDoesWhatItSays)
{
    HeadlessDisplay& display = SelectHeadlessDisplay();
    // Saved here and restored at the end, so that later tests see the title they expect.
    const std::string title = Application->Title();
    Application->SetTitle("Gallery");
    using Keys = std::vector<std::pair<UINT, const char*>>;
    const struct {
        const char* item;
        Keys keys;
        Effect expected;
    } cases[] = {
        {"File > Exit", {{VK_F10, ""}, {VK_DOWN, ""}, {'X', "x"}}, {true, {}, "", ""}},
        {"File > Next page", {{VK_F10, ""}, {VK_DOWN, ""}, {'N', "n"}}, {false, GalleryPage::Controls, "", ""}},
        {"File > Stay on top", {{VK_F10, ""}, {VK_DOWN, ""}, {'T', "t"}}, {false, {}, "", "", true}},
        {"View > Tabs", {{VK_F10, ""}, {VK_RIGHT, ""}, {VK_DOWN, ""}, {'T', "t"}}, {false, GalleryPage::Tabs, "", ""}},
        {"View > Grid tools",
         {{VK_F10, ""}, {VK_RIGHT, ""}, {VK_DOWN, ""}, {'G', "g"}},
         {false, GalleryPage::GridTools, "", ""}},
        {"View > Product controls",
         {{VK_F10, ""}, {VK_RIGHT, ""}, {VK_DOWN, ""}, {'P', "p"}},
         {false, GalleryPage::Controls, "", ""}},
        {"View > Standard controls (shown)",
         {{VK_F10, ""}, {VK_RIGHT, ""}, {VK_DOWN, ""}, {'S', "s"}},
         {false, {}, "", ""}},
        {"Help > About",
         {{VK_F10, ""}, {VK_RIGHT, ""}, {VK_RIGHT, ""}, {VK_DOWN, ""}, {'A', "a"}},
         {false, {}, "About Control Library Gallery", "Control Library Gallery"}},
    };
    for (const auto& c : cases) {
        Effect effect;
        // Stands in for the message box: it keeps the caption and the text up to its first newline
        // (the whole text if there is none) and answers IDOK, so nothing waits for a user.
        SetMessageBoxHandler([&effect](HWND, const std::string& text, const std::string& caption, UINT) {
            effect.boxCaption = caption;
            effect.boxText = text.substr(0, text.find('\n'));
            return IDOK;
        });
        TForm form(nullptr);
        form.SetCaption("Control Library Gallery"); // the about box names the program as the window does
        AddGalleryMenu(form, GalleryPage::Standard, false, [&effect](GalleryPage page) { effect.page = page; });
        // The form is shown and its messages are drained so that its window exists before any key
        // reaches it.
        form.Show();
        Application->ProcessMessages();
        for (const auto& [key, text] : c.keys)
            display.InjectKeyPress(reinterpret_cast<WindowId>(form.Handle()), key, text);
        Application->ProcessMessages();
        // Exit shows only as the form no longer being visible.
        effect.closed = !form.Visible();
        effect.onTop = form.FormStyle() == fsStayOnTop;
        EXPECT_EQ(effect.closed, c.expected.closed) << c.item;
        EXPECT_EQ(effect.page, c.expected.page) << c.item;
        EXPECT_EQ(effect.boxCaption, c.expected.boxCaption) << c.item;
        EXPECT_EQ(effect.boxText, c.expected.boxText) << c.item;
        EXPECT_EQ(effect.onTop, c.expected.onTop) << c.item;
    }
    // Clears the handler once the loop is done, so later tests get the ordinary message box again.
    SetMessageBoxHandler(nullptr);
    Application->SetTitle(title);
}

} // namespace
