// What the display learns of the top-level windows it shows.

#include "PaintFixture.h"

#include <map>
#include <memory>

namespace {

// A screen that only records whether each window is to stay above the others.
class StackingScreen final : public DisplayBackend {
public:
    [[nodiscard]] std::string Name() const override { return "stacking"; }
    // Each window keeps one entry, set at creation and overwritten by every later SetTopmost.
    void CreateTopLevel(WindowId id, const TopLevelDesc& desc) override { m_topmost[id] = desc.topmost; }
    void SetTopmost(WindowId id, bool topmost) override { m_topmost[id] = topmost; }

    std::map<WindowId, bool> m_topmost;
};

using DisplayWindowsTest = PaintTest;

TEST_F(DisplayWindowsTest, TheDisplayKeepsATopmostWindowAbove)
{
    // The cast holds because InstallDisplay returns the StackingScreen just installed.
    auto& screen = static_cast<StackingScreen&>(InstallDisplay(std::make_unique<StackingScreen>()));
    // WS_EX_TOPMOST given at creation reaches the display through TopLevelDesc.
    const HWND created = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 210, 110}, RGB(0, 0, 200), WS_EX_TOPMOST);
    const HWND made = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 250, 150}, RGB(0, 200, 0));
    EXPECT_TRUE(screen.m_topmost[Id(created)]);
    EXPECT_FALSE(screen.m_topmost[Id(made)]);

    (void)SetWindowPos(made, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HWND_TOPMOST and HWND_NOTOPMOST each reach SetTopmost on the display.
    EXPECT_TRUE(screen.m_topmost[Id(made)]);
    (void)SetWindowPos(made, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(screen.m_topmost[Id(made)]);

    for (const HWND top : {created, made})
        (void)DestroyWindow(top);
    // The windows are already destroyed, so the list is cleared and the headless display is
    // selected again for later code.
    m_tops.clear();
    m_display = &SelectHeadlessDisplay();
}

} // namespace
