#include "tools/gallery/GalleryWindow.h"

#include "platform/classlib/forms/Menus.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "tests/support/windows/HeadlessWindows.h"
#include "tools/gallery/ControlsGalleryLayout.h"
#include "tools/gallery/GalleryLayout.h"
#include "tools/gallery/GalleryPage.h"
#include "tools/gallery/GridToolsGalleryLayout.h"
#include "tools/gallery/TabsGalleryLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The gallery's window, with a look at each change of its size as it comes.
class TResizeWatchedWindow : public TGalleryWindow {
public:
    using TGalleryWindow::TGalleryWindow;
    std::function<void()> OnResize;

protected:
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_WINDOWPOSCHANGING && OnResize &&
            !(reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags & SWP_NOSIZE))
            OnResize();
        TGalleryWindow::WndProc(message);
    }
};

// A page switch keeps the window: its handle, its place (moved away from where it started), its
// menu bar and its stay-on-top style. The window takes the page's title and client size, and holds
// the shown page alone, visible, painted whole by the time the switch ends, its first control
// focused.
TEST(GalleryWindowTest, APageSwitchKeepsTheWindowWhereItIs)
{
    (void)SelectHeadlessDisplay();
    TGalleryWindow window(nullptr);
    window.ShowPage(GalleryPage::Standard);
    AddGalleryMenu(window, GalleryPage::Standard, false, [&window](GalleryPage page) { window.ShowPage(page); });
    window.SetFormStyle(fsStayOnTop);
    window.Show();
    window.SetLeft(60);
    window.SetTop(40);
    Application->ProcessMessages();
    const HWND handle = window.Handle();
    RECT before{};
    ASSERT_TRUE(GetWindowRect(handle, &before));
    TMainMenu* menu = window.Menu();
    ASSERT_NE(menu, nullptr);

    const struct {
        GalleryPage page;
        std::string title;
        SIZE clientSize;
    } cases[] = {
        {GalleryPage::Controls, gallery::library::CAPTION, ClientSizeInside(gallery::library::WINDOW_RECT)},
        {GalleryPage::Tabs, gallery::tabs::CAPTION, gallery::tabs::CLIENT_SIZE},
        {GalleryPage::GridTools, gallery::gridtools::CAPTION, ClientSizeInside(gallery::gridtools::WINDOW_RECT)},
        {GalleryPage::Standard, gallery::CAPTION, ClientSizeInside(gallery::WINDOW_RECT)}};
    for (const auto& c : cases) {
        window.ShowPage(c.page);
        EXPECT_EQ(window.Handle(), handle) << c.title;
        EXPECT_TRUE(IsWindowVisible(handle)) << c.title;
        RECT after{};
        ASSERT_TRUE(GetWindowRect(handle, &after));
        EXPECT_EQ(after.left, before.left) << c.title;
        EXPECT_EQ(after.top, before.top) << c.title;
        EXPECT_EQ(window.Menu(), menu) << c.title;
        EXPECT_NE(GetMenu(handle), nullptr) << c.title;
        EXPECT_EQ(window.FormStyle(), fsStayOnTop) << c.title;
        EXPECT_EQ(window.Caption(), c.title);
        EXPECT_EQ(window.ClientWidth(), c.clientSize.cx) << c.title;
        EXPECT_EQ(window.ClientHeight(), c.clientSize.cy) << c.title;
        ASSERT_EQ(window.ControlCount(), 1) << c.title << ": the page before it is gone";
        EXPECT_EQ(window.Controls(0), window.Page()) << c.title;
        EXPECT_TRUE(window.Page()->Visible()) << c.title;
        TWinControl* first = window.Page()->FindNextControl(nullptr, true, true, false);
        ASSERT_NE(first, nullptr) << c.title;
        EXPECT_EQ(GetFocus(), first->Handle()) << c.title << ": the page's first control takes the keys";
        EXPECT_FALSE(GetUpdateRect(handle, nullptr, FALSE)) << c.title << ": painted whole at once";
        EXPECT_FALSE(GetUpdateRect(window.Page()->Handle(), nullptr, FALSE)) << c.title;
    }
}

// A window manager carries out a change of size later, showing what the window showed till then
// cut to the new size: by the time the window asks for it, the new page already shows, painted.
TEST(GalleryWindowTest, TheNewPageShowsBeforeTheWindowChangesSize)
{
    HeadlessDisplay& display = SelectHeadlessDisplay();
    TResizeWatchedWindow window(nullptr);
    window.ShowPage(GalleryPage::Standard);
    window.Show();
    Application->ProcessMessages();
    // What the screen shows along a row of the page's top, inside every page's width.
    const auto shownRow = [&display, &window] {
        const HWND page = window.Page()->Handle();
        std::vector<std::optional<std::uint32_t>> row;
        for (int x = 10; x < 400; x += 13) {
            const POINT at = InTopLevel(page, POINT{x, 30});
            row.push_back(display.WindowPixel(TopLevelId(page), at.x, at.y));
        }
        return row;
    };
    // Smaller, then larger again (the product page's scrolling display would keep the loop busy).
    for (const GalleryPage page : {GalleryPage::Tabs, GalleryPage::Standard}) {
        int resizes = 0;
        std::vector<std::optional<std::uint32_t>> atResize;
        window.OnResize = [&] {
            ++resizes;
            EXPECT_TRUE(IsWindowVisible(window.Handle()));
            EXPECT_FALSE(GetUpdateRect(window.Page()->Handle(), nullptr, FALSE)) << "the new page is painted";
            atResize = shownRow();
        };
        window.ShowPage(page);
        window.OnResize = nullptr;
        Application->ProcessMessages();
        EXPECT_EQ(resizes, 1);
        EXPECT_EQ(atResize, shownRow()) << "the new page showed already";
    }
}

} // namespace
