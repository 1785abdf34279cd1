#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xdotool.h"
#include "tests/support/Xvfb.h"
#include "tools/gallery/ControlsGalleryLayout.h"
#include "tools/gallery/GalleryLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The standard and the controls page under the visual style, in each colour scheme, and the look
// switched live from the window's pop-up menu, on a private X server looked at from outside.

namespace {

using namespace std::chrono_literals;
using namespace gallery::library;

constexpr auto PATIENCE = 60s;

std::uint32_t Rgb(COLORREF color) { return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color); }

bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

// What the style draws a scheme with, asked of the theme service in this process.
struct SchemeLook {
    std::uint32_t buttonBorder;
    std::uint32_t chunk;
    std::uint32_t scrollArrowBorder;
    std::uint32_t tabPaneBorder;
    std::uint32_t trackBorder;
};

std::uint32_t Ink(const wchar_t* themeClass, int part, int state, int property)
{
    COLORREF colour = 0;
    const HTHEME theme = OpenThemeData(nullptr, themeClass);
    EXPECT_EQ(GetThemeColor(theme, part, state, property, &colour), S_OK);
    (void)CloseThemeData(theme);
    return Rgb(colour);
}

SchemeLook LookOf(const std::string& scheme)
{
    SetVisualStyleSetting({.active = true, .colorName = scheme});
    const SchemeLook look{
        Ink(L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL, TMT_BORDERCOLOR), Ink(L"PROGRESS", PP_CHUNK, 1, TMT_FILLCOLOR),
        Ink(L"SCROLLBAR", SBP_ARROWBTN, ABS_LEFTNORMAL, TMT_BORDERCOLOR), Ink(L"TAB", TABP_PANE, 1, TMT_BORDERCOLOR),
        Ink(L"TRACKBAR", TKP_TRACK, TKS_NORMAL, TMT_BORDERCOLOR)};
    ResetVisualStyleSetting();
    return look;
}

struct Scheme {
    const char* name;
    const char* menuKey;
    std::uint32_t panelTop; // the Office gradient's start colour
};

const Scheme Schemes[] = {{"NORMALCOLOR", "b", 0xE3EFFF}, {"HOMESTEAD", "o", 0xFFFFED}, {"METALLIC", "s", 0xF9F9FF}};

class ThemedGalleryOnXTest : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the gallery is not looked at on X";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        m_server = std::make_unique<XvfbServer>(1024, 768);
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
    }

    // The controls page, or with no options the standard one.
    void StartGallery(const ChildProgram::Environment& style, std::vector<std::string> options = {"--controls"})
    {
        ChildProgram::Environment environment{{"DISPLAY", m_server->Name()}, {"MODEM_DISPLAY", ""}};
        environment.insert(environment.end(), style.begin(), style.end());
        m_gallery =
            std::make_unique<ChildProgram>(GALLERY_PROGRAM, std::move(options), environment, m_dir / "stderr.txt");
    }

    // The screen once `done` holds and it is the same in two looks in a row but for the scrolling
    // LED displays.
    Screenshot Await(const std::function<bool(const Screenshot&)>& done)
    {
        std::vector<std::uint32_t> previous;
        Screenshot shot;
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (m_gallery->Running() && std::chrono::steady_clock::now() < deadline) {
            if (auto taken = TakeXScreenshot(m_server->Name())) {
                shot = std::move(*taken);
                std::vector<std::uint32_t> still = WithoutScrollingLeds(shot);
                const bool unchanged = still == previous;
                previous = std::move(still);
                if (done(shot) && unchanged)
                    break;
            }
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(m_gallery->Running()) << ReadWholeFile(m_dir / "stderr.txt");
        return shot;
    }

    [[nodiscard]] RECT OnScreen(const RECT& column, const RECT& control) const
    {
        RECT r = control;
        (void)OffsetRect(&r, m_origin.x + column.left, m_origin.y + column.top);
        return r;
    }

    [[nodiscard]] std::vector<std::uint32_t> WithoutScrollingLeds(const Screenshot& shot) const
    {
        std::vector<std::uint32_t> pixels = shot.pixels;
        for (const RECT& column : {ENABLED_COLUMN, DISABLED_COLUMN}) {
            const RECT led = OnScreen(column, LED_SCROLLING);
            for (int y = std::max<int>(led.top, 0); y < std::min<int>(led.bottom, shot.height); ++y)
                for (int x = std::max<int>(led.left, 0); x < std::min<int>(led.right, shot.width); ++x)
                    pixels[static_cast<std::size_t>(y) * shot.width + x] = 0;
        }
        return pixels;
    }

    // The enabled push button's left edge half way down.
    [[nodiscard]] std::uint32_t ButtonEdge(const Screenshot& shot) const
    {
        const RECT button = OnScreen(ENABLED_COLUMN, BUTTON);
        return shot.At(button.left, (button.top + button.bottom) / 2);
    }
    // Just inside the top of the gradient panel's flat frame.
    [[nodiscard]] std::uint32_t PanelTop(const Screenshot& shot) const
    {
        const RECT panel = OnScreen(ENABLED_COLUMN, PanelCell(3));
        return shot.At((panel.left + panel.right) / 2, panel.top + 1);
    }

    // Next to `page`'s picture in the build tree, named after `name` and the desktop.
    void Keep(const Screenshot& shot, const std::string& name,
              const std::string& page = GALLERY_CONTROLS_SCREENSHOT) const
    {
        const std::string path = page.substr(0, page.size() - 4) + "-" + name + "-" + DesktopName(GetParam()) + ".png";
        ASSERT_TRUE(WritePngFile(path, shot.width, shot.height, shot.pixels.data(),
                                 static_cast<std::ptrdiff_t>(shot.width) * 4));
    }

    TempDir m_dir;
    POINT m_origin{WINDOW_RECT.left + GetSystemMetrics(SM_CXFRAME),
                   WINDOW_RECT.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION)};
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ChildProgram> m_gallery;
};

// Started in each scheme of the style, the buttons wear its border, the LED-style bars its chunks
// and the gradient panel its Office colours.
TEST_P(ThemedGalleryOnXTest, ShowsTheControlLibraryInEachColourScheme)
{
    for (const Scheme& scheme : Schemes) {
        SCOPED_TRACE(scheme.name);
        const SchemeLook look = LookOf(scheme.name);
        StartGallery({{"MODEM_VISUAL_STYLES", "1"}, {"MODEM_VISUAL_STYLES_SCHEME", scheme.name}});
        const Screenshot shot = Await([&](const Screenshot& taken) {
            return ButtonEdge(taken) == look.buttonBorder && Near(PanelTop(taken), scheme.panelTop);
        });
        Keep(shot, std::string("themed-") + scheme.name);
        EXPECT_EQ(ButtonEdge(shot), look.buttonBorder);
        EXPECT_TRUE(Near(PanelTop(shot), scheme.panelTop));
        const RECT led = OnScreen(ENABLED_COLUMN, BarCell(1, 2));
        // One pixel in from the style's frame, plus the LED style's interior offset and the chunk
        // area's own pixel: the first chunk's middle row.
        EXPECT_EQ(shot.At(led.left + 3, led.top + 3 + (led.bottom - led.top - 6) / 2), look.chunk);
        m_gallery.reset();
    }
}

// The standard page's own window classes take the style too: the push button, the bit button and
// the speed button its border, the progress bar its chunks, the scroll bar its arrows, the tab
// control its pane and the track bar its channel. The disabled month calendar's title keeps the
// enabled one's ground.
TEST_P(ThemedGalleryOnXTest, ShowsTheStandardControlsInEachColourScheme)
{
    const RECT bar = OnScreen(ENABLED_COLUMN, gallery::PROGRESS_BAR);
    const RECT buttons[] = {OnScreen(ENABLED_COLUMN, gallery::BUTTON), OnScreen(ENABLED_COLUMN, gallery::BIT_BUTTON),
                            OnScreen(ENABLED_COLUMN, gallery::SPEED_BUTTON_UP)};
    const RECT titles[] = {OnScreen(ENABLED_COLUMN, gallery::MONTH_CALENDAR),
                           OnScreen(DISABLED_COLUMN, gallery::MONTH_CALENDAR)};
    const RECT scrollBar = OnScreen(ENABLED_COLUMN, gallery::SCROLL_BAR);
    const RECT tabs = OnScreen(ENABLED_COLUMN, gallery::TAB_CONTROL);
    const RECT trackBar = OnScreen(ENABLED_COLUMN, gallery::TRACK_BAR);
    for (const Scheme& scheme : Schemes) {
        SCOPED_TRACE(scheme.name);
        const SchemeLook look = LookOf(scheme.name);
        StartGallery({{"MODEM_VISUAL_STYLES", "1"}, {"MODEM_VISUAL_STYLES_SCHEME", scheme.name}}, {});
        // Each button's left edge half way down; the first chunk's middle row, a pixel clear of the
        // frame; each calendar's title a little in from its top left corner.
        const auto styled = [&](const Screenshot& taken) {
            const auto bordered = [&](const RECT& button) {
                return taken.At(button.left, (button.top + button.bottom) / 2) == look.buttonBorder;
            };
            const auto titleGround = [&](const RECT& calendar) {
                return taken.At(calendar.left + 4, calendar.top + 4);
            };
            // The left arrow's left edge half way down, the pane's left edge near its foot, and the
            // last column of the channel, which runs eight pixels short of the bar's ends across
            // the middle of the thumb's 20 pixels, 8 pixels down.
            return std::all_of(std::begin(buttons), std::end(buttons), bordered) &&
                   taken.At(bar.left + 4, bar.top + (bar.bottom - bar.top) / 2 - 1) == look.chunk &&
                   titleGround(titles[0]) == titleGround(titles[1]) &&
                   taken.At(scrollBar.left, (scrollBar.top + scrollBar.bottom) / 2) == look.scrollArrowBorder &&
                   taken.At(tabs.left, tabs.bottom - 4) == look.tabPaneBorder &&
                   taken.At(trackBar.right - 9, trackBar.top + 17) == look.trackBorder;
        };
        const Screenshot shot = Await(styled);
        Keep(shot, std::string("themed-") + scheme.name, GALLERY_SCREENSHOT);
        EXPECT_TRUE(styled(shot));
        m_gallery.reset();
    }
}

// From the classic look the pop-up menu switches to each scheme and back: every control repaints
// in the new look, and back in the classic look the page is what it was.
TEST_P(ThemedGalleryOnXTest, ThePopupMenuSwitchesTheLookLive)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): no menu is opened";
    StartGallery({{"MODEM_VISUAL_STYLES", "0"}});
    const std::uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    const auto classic = [&](const Screenshot& taken) { return PanelTop(taken) != 0 && ButtonEdge(taken) != face; };
    const Screenshot before = Await(classic);
    ASSERT_TRUE(classic(before)) << ReadWholeFile(m_dir / "stderr.txt");
    Keep(before, "classic");
    // Between the two columns lies the form's own face.
    const POINT gap{m_origin.x + (ENABLED_COLUMN.right + DISABLED_COLUMN.left) / 2, m_origin.y + 300};
    const auto pick = [&](const char* key) {
        ASSERT_TRUE(xdotool->Click(gap.x, gap.y, 3)) << ReadWholeFile(m_dir / "xdotool.txt");
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(xdotool->Key(key)) << ReadWholeFile(m_dir / "xdotool.txt");
    };
    for (const Scheme& scheme : Schemes) {
        SCOPED_TRACE(scheme.name);
        const SchemeLook look = LookOf(scheme.name);
        pick(scheme.menuKey);
        const Screenshot shot = Await([&](const Screenshot& taken) {
            return ButtonEdge(taken) == look.buttonBorder && Near(PanelTop(taken), scheme.panelTop);
        });
        Keep(shot, std::string("switched-") + scheme.name);
        EXPECT_EQ(ButtonEdge(shot), look.buttonBorder);
        EXPECT_TRUE(Near(PanelTop(shot), scheme.panelTop));
    }
    pick("c");
    const Screenshot after = Await([&](const Screenshot& taken) { return ButtonEdge(taken) == ButtonEdge(before); });
    Keep(after, "switched-back");
    // Every control below the edits (whose caret blinks) is as it was.
    for (const RECT& column : {ENABLED_COLUMN, DISABLED_COLUMN}) {
        const RECT below = OnScreen(column, RECT{0, BUTTONS_HEADING, column.right - column.left, LED_HEADING});
        for (int y = below.top; y < below.bottom; ++y)
            for (int x = below.left; x < below.right; ++x)
                ASSERT_EQ(after.At(x, y), before.At(x, y)) << x << "," << y;
    }
}

// The pointer over a push button, a check box or a radio button draws it hot; moving on to the
// form's face, or out of the window altogether, cools it again.
TEST_P(ThemedGalleryOnXTest, ButtonsCoolWhenThePointerLeavesThem)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the pointer is not moved";
    const SchemeLook look = LookOf("METALLIC");
    StartGallery({{"MODEM_VISUAL_STYLES", "1"}, {"MODEM_VISUAL_STYLES_SCHEME", "METALLIC"}}, {});
    const auto area = [](const Screenshot& shot, const RECT& rect) {
        std::vector<std::uint32_t> pixels;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                pixels.push_back(shot.At(x, y));
        return pixels;
    };
    const struct {
        const char* name;
        RECT rect;
    } controls[] = {{"button", gallery::BUTTON}, {"check", gallery::CHECK_BOX}, {"radio", gallery::RADIO_BUTTON}};
    // Each control painted (not all black, as a window not yet drawn is), the button in the style.
    const RECT button = OnScreen(ENABLED_COLUMN, gallery::BUTTON);
    const auto styled = [&](const Screenshot& taken) {
        for (const auto& control : controls) {
            const std::vector<std::uint32_t> pixels = area(taken, OnScreen(ENABLED_COLUMN, control.rect));
            if (std::count(pixels.begin(), pixels.end(), 0u) == static_cast<std::ptrdiff_t>(pixels.size()))
                return false;
        }
        return taken.At(button.left, (button.top + button.bottom) / 2) == look.buttonBorder;
    };
    const Screenshot cool = Await(styled);
    ASSERT_TRUE(styled(cool)) << ReadWholeFile(m_dir / "stderr.txt");
    const struct {
        const char* name;
        POINT at;
    } aways[] = {
        {"face", {m_origin.x + (ENABLED_COLUMN.right + DISABLED_COLUMN.left) / 2, m_origin.y + 300}},
        {"outside", {WINDOW_RECT.right + 6, WINDOW_RECT.bottom + 18}},
    };
    for (const auto& control : controls)
        for (const auto& away : aways) {
            SCOPED_TRACE(std::string(control.name) + " to the " + away.name);
            const RECT rect = OnScreen(ENABLED_COLUMN, control.rect);
            const auto cooled = [&](const Screenshot& taken) { return area(taken, rect) == area(cool, rect); };
            ASSERT_TRUE(xdotool->MoveTo(rect.left + 6, (rect.top + rect.bottom) / 2));
            const Screenshot hot = Await([&](const Screenshot& taken) { return !cooled(taken); });
            EXPECT_FALSE(cooled(hot)) << "drawn hot";
            ASSERT_TRUE(xdotool->MoveTo(away.at.x, away.at.y));
            const Screenshot left = Await(cooled);
            Keep(left, std::string("left-") + control.name + "-" + away.name, GALLERY_SCREENSHOT);
            EXPECT_TRUE(cooled(left));
        }
}

std::string DesktopRowName(const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); }

INSTANTIATE_TEST_SUITE_P(Desktops, ThemedGalleryOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         DesktopRowName);

} // namespace
