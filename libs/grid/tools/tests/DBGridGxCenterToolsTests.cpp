/*
 * Checks that the centre tools, registered after the grid unit starts, serve the indicator title's
 * popup menu: choosing Copy there puts the marked row on the clipboard. The fixture replaces
 * ImpExpFixture's data grid with one made after InitializeGridUnit so that it registers with
 * GridCenter(), and wraps it again in the test import/export grid.
 */
#include "ImpExpFixture.h"

#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/DBGridGxUnit.h"
#include "libs/grid/core/columns/DBGridGxIndicatorTitle.h"
#include "libs/grid/tools/DBGridGxCenterTools.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "tests/support/windows/HeadlessWindows.h"
#include "tests/support/windows/PopupMenuClicks.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The data grid of the fixture made again once the grid unit has started, so that it registers
// with the unit's centre as the program's grids do; the centre reaches the tools.
class CentreToolsTest : public ImpExpFixture {
protected:
    void SetUp() override
    {
        ImpExpFixture::SetUp();
        InitializeGridUnit();
        RegisterGridCenterTools();
        // The wrapper is dropped before the grid it refers to is deleted.
        m_grid.reset();
        delete m_db;
        m_db = new TDBGridGx(m_form.get());
        m_db->SetParent(m_form.get());
        m_db->SetBounds(0, 0, 400, 250);
        m_db->SetDataSource(m_source.get());
        m_grid = std::make_unique<TTestImpExpGrid>(*m_db);
        ShowPeople();
    }
    void TearDown() override
    {
        ImpExpFixture::TearDown();
        FinalizeGridUnit();
    }
};

TEST_F(CentreToolsTest, CopyFromTheIndicatorTitlesMenuPutsTheMarkedRowsOnTheClipboard)
{
    // The new grid registered with the unit's centre, which the tools reach.
    ASSERT_EQ(m_db->Center(), GridCenter());
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgMultiSelect});
    m_db->SetEditActions({geaCopyGx});
    m_db->IndicatorTitle()->SetTitleButton(true);
    m_query->SetRecNo(2);
    m_db->SelectedRows().MarkCurrent(true);
    Clipboard()->SetAsText("before");

    const auto menu = [] {
        return static_cast<TPopupMenu*>(Screen->FindComponent("DBGridGxIndicatorTitlePopupMenu"))->Items();
    };
    // A click on the menu's Copy item is queued, to be made once the menu found by name on Screen
    // shows; the click on the indicator title below opens that menu.
    ClickPopupMenuItems(
        *m_display, m_form->Handle(),
        {{[menu] { return menu()->Handle(); }, [menu] { return menu()->IndexOf(menu()->Find("Copy")); }}});
    const TRect title = m_db->CellRect(0, 0);
    MouseInput(*m_display).Click(m_db->Handle(), POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2});
    // Pumps messages for up to 10 seconds until the clipboard no longer holds the "before" marker.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Clipboard()->AsText() == "before" && std::chrono::steady_clock::now() < deadline) {
        Pump();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(PopupMenuClicksPending());
    // Only record 2, the marked row, follows the header line.
    EXPECT_EQ(Clipboard()->AsText(), "Name\tNumber\tAMOUNT\r\nBo \"Boss\"\t20\t2.25");
}

} // namespace
