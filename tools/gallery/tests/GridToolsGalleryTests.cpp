/*
 * Tests the grid tools page of the gallery window on the headless display. The fixture shows that
 * page before each test and clears the message dialog handler after it. FirstOnPage finds a
 * control by its type, and Click presses a control at its middle and lets the queued work run. The
 * tests check the edit's two buttons, the grid columns' titles and first-row values, the disabled
 * edit's button after the page is rebuilt, and the grid's themed state under the visual style.
 */
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/tools/DBCtrlsGx.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tools/gallery/GalleryPage.h"
#include "tools/gallery/GalleryWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Only the page's direct children are searched, in their order; throwing instead of returning null
// makes a missing control fail the test at once.
template <class T>
T& FirstOnPage(const TWinControl& page)
{
    for (int i = 0; i < page.ControlCount(); ++i) {
        if (auto* control = dynamic_cast<T*>(page.Controls(i)))
            return *control;
    }
    throw std::logic_error("the page has no such control");
}

void Click(TControl& button)
{
    // For a 75 by 23 button the press lands at (37, 11); the messages go straight to the control,
    // not through the display.
    const LPARAM middle = MAKELPARAM(button.Width() / 2, button.Height() / 2);
    button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    button.Perform(WM_LBUTTONUP, 0, middle);
    // Pumping lets what the click started, such as a dialog, run before the caller checks.
    Application->ProcessMessages();
}

class GridToolsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        m_window.ShowPage(GalleryPage::GridTools);
        m_window.Show();
        Application->ProcessMessages();
    }
    // The handler set in a test captures that test's locals by reference, so it must not outlive
    // the test.
    void TearDown() override { SetMessageDlgHandler({}); }

    TGalleryWindow m_window{nullptr};
};

// The edit's ellipsis opens the profile it shows in a dialog; its plus steps the profile's number.
TEST_F(GridToolsPageTest, TheEditButtonsOpenTheProfileAndStepItsNumber)
{
    auto& edit = FirstOnPage<TDBEditGx>(*m_window.Page());
    std::vector<std::string> shown;
    // Records each message and answers OK, so no dialog waits for input.
    SetMessageDlgHandler([&](const std::string& message, const std::string&, TMsgDlgType, TMsgDlgButtons) {
        shown.push_back(message);
        return mrOk;
    });
    Click(*edit.ButtonControl(0));
    EXPECT_EQ(shown, std::vector<std::string>{"Modem profile 1"});

    // The trailing number is stepped with its carry (9 becomes 10), a bare number steps too, a
    // text without one gets a 1 appended, and an empty text becomes "1".
    const struct {
        const char* before;
        const char* after;
    } steps[] = {{"Modem profile 1", "Modem profile 2"},
                 {"Modem profile 9", "Modem profile 10"},
                 {"199", "200"},
                 {"Modem", "Modem1"},
                 {"", "1"}};
    for (const auto& step : steps) {
        edit.SetEditorText(step.before);
        Click(*edit.ButtonControl(1));
        EXPECT_EQ(edit.Text(), step.after) << step.before;
    }
}

// Every column of the data grid shows its field: the first row's values under their titles.
TEST_F(GridToolsPageTest, EveryGridColumnShowsItsField)
{
    auto& grid = FirstOnPage<TDBGridGx>(*m_window.Page());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Sender", "Sender 1"}, {"Size", "512"}, {"Subject", "Message number 1"}, {"Number", "1"}};
    std::vector<std::pair<std::string, std::string>> shown;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        const TColumnGx& column = *grid.Columns()[i];
        // A column without a field reports an empty value, so the comparison fails instead of
        // dereferencing null.
        shown.emplace_back(column.Title()->Caption(), column.Field() ? column.Field()->DisplayText() : "");
    }
    EXPECT_EQ(shown, expected);
}

// The disabled edit's button keeps its disabled face when the page is built again on the shown
// window.
TEST_F(GridToolsPageTest, TheDisabledEditsButtonStaysDisabledAfterAnotherPage)
{
    // Going to another page and back builds the grid tools page again on the already shown window.
    m_window.ShowPage(GalleryPage::Standard);
    m_window.ShowPage(GalleryPage::GridTools);
    Application->ProcessMessages();
    const TWinControl& page = *m_window.Page();
    const TDBEditGx* disabled = nullptr;
    for (int i = 0; i < page.ControlCount() && !disabled; ++i) {
        if (const auto* edit = dynamic_cast<TDBEditGx*>(page.Controls(i)); edit && !edit->Enabled())
            disabled = edit;
    }
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->ButtonControl(0)->Enabled());
}

// Under the visual style the grid's titles and indicator stand on the style's header items.
TEST_F(GridToolsPageTest, TheGridWearsTheVisualStyle)
{
    auto& grid = FirstOnPage<TDBGridGx>(*m_window.Page());
    SwitchVisualStyle(TRUE, "NORMALCOLOR");
    Application->ProcessMessages();
    // Themed is read before the style is switched back, so later tests start unstyled; Flat is
    // printed to help when the check fails.
    const bool themed = grid.Themed();
    SwitchVisualStyle(FALSE, "NORMALCOLOR");
    EXPECT_TRUE(themed) << grid.Flat();
}

} // namespace
