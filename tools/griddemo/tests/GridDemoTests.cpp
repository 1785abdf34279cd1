#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xdotool.h"
#include "tests/support/Xvfb.h"
#include "tools/griddemo/GridDemoLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Generous: the demo starts slowly under the sanitizers on a loaded machine.
constexpr auto PATIENCE = 60s;

constexpr std::uint32_t BLUE = 0x0000FF;

std::uint32_t Rgb(COLORREF color) { return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color); }

// The demo on a private X server, looked at from outside. The picture stays in the build tree for
// a developer to look at.
class GridDemoOnXTest : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the demo is not looked at on X";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        m_server = std::make_unique<XvfbServer>(800, 600);
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
    }

    void TearDown() override
    {
        m_demo.reset();
        m_windowManager.reset();
    }

    // Keeps the picture for a developer to look at, named after the desktop it was taken on (and
    // `detail`, when given).
    void Keep(const Screenshot& shot, const char* path, const std::string& detail = {}) const
    {
        std::filesystem::path kept(path);
        kept.replace_filename(kept.stem().string() + (detail.empty() ? "" : "-" + detail) + "-" +
                              DesktopName(GetParam()) + kept.extension().string());
        EXPECT_TRUE(WritePngFile(kept, shot.width, shot.height, shot.pixels.data(),
                                 static_cast<std::ptrdiff_t>(shot.width) * 4));
    }

    // The grid on the screen.
    [[nodiscard]] RECT Grid() const
    {
        const RECT& window = griddemo::WINDOW_RECT;
        const int left = window.left + GetSystemMetrics(SM_CXFRAME);
        const int top = window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
        RECT grid = griddemo::GRID;
        (void)OffsetRect(&grid, left, top);
        return grid;
    }

    // How many pixels of a horizontal band of the grid (from y, `height` high) have `color`.
    [[nodiscard]] static int Count(const Screenshot& shot, const RECT& grid, int y, int height, std::uint32_t color)
    {
        int count = 0;
        for (int row = y; row < y + height; ++row)
            for (int x = grid.left + 20; x < grid.right - 30; ++x)
                count += shot.At(x, row) == color ? 1 : 0;
        return count;
    }

    // How many pixels of a screen area have `color`.
    [[nodiscard]] static int CountIn(const Screenshot& shot, const RECT& area, std::uint32_t color)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += shot.At(x, y) == color ? 1 : 0;
        return count;
    }

    // The filter row's colour: each channel of the face colour plus an eighth, at most 255.
    [[nodiscard]] static std::uint32_t FilterRowColor()
    {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const auto lighter = [](unsigned channel) { return std::min(255u, channel + channel / 8); };
        return Rgb(RGB(lighter(GetRValue(face)), lighter(GetGValue(face)), lighter(GetBValue(face))));
    }

    // The top of the filter row: the first line under the titles in its colour (-1 when none is).
    [[nodiscard]] int FilterRowTop(const Screenshot& shot) const
    {
        const RECT grid = Grid();
        for (int y = grid.top; y < grid.bottom; ++y)
            if (shot.At(grid.left + griddemo::NAME_LEFT + 40, y) == FilterRowColor())
                return y;
        return -1;
    }

    // The grid's vertical scroll bar on the screen.
    [[nodiscard]] RECT ScrollBar() const
    {
        const RECT grid = Grid();
        const int right = grid.right - GetSystemMetrics(SM_CXEDGE);
        return {right - GetSystemMetrics(SM_CXVSCROLL), grid.top, right, grid.bottom};
    }

    // The footer band along the grid's bottom edge is painted in the footer colour.
    [[nodiscard]] bool Shown(const Screenshot& shot) const
    {
        const RECT grid = Grid();
        return Count(shot, grid, grid.bottom - 12, 4, Rgb(griddemo::FOOTER_COLOR)) > 100;
    }

    // The demo in the classic look, or in the visual style's colour scheme `scheme`.
    void StartDemo(const std::string& scheme = {})
    {
        m_demo = std::make_unique<ChildProgram>(
            GRIDDEMO_PROGRAM,
            std::vector<std::string>{"--database", (m_dir / "demo.db").string(), "--quit-after", "600000"},
            ChildProgram::Environment{{"DISPLAY", m_server->Name()},
                                      {"MODEM_DISPLAY", ""},
                                      {"MODEM_VISUAL_STYLES", scheme.empty() ? "" : "1"},
                                      {"MODEM_VISUAL_STYLES_SCHEME", scheme}},
            m_dir / "stderr.txt");
    }

    // The demo in the classic look, on show with its filter row under the titles.
    void StartShown(Screenshot& shot)
    {
        StartDemo();
        shot = WaitFor([this](const Screenshot& taken) { return Shown(taken); });
        ASSERT_TRUE(Shown(shot)) << ReadWholeFile(m_dir / "stderr.txt");
        ASSERT_GT(FilterRowTop(shot), Grid().top);
    }

    // The demo on show, to be driven by xdotool: what most tests start from. Nothing is started
    // when xdotool is not installed (the test skips).
    struct Driven {
        std::optional<Xdotool> xdotool;
        Screenshot shot;
        int filterTop = -1;
    };

    void StartDriven(Driven& demo)
    {
        demo.xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
        if (!demo.xdotool)
            return;
        ASSERT_NO_FATAL_FAILURE(StartShown(demo.shot));
        demo.filterTop = FilterRowTop(demo.shot);
    }

    // The newest picture once `done` holds of it, or the last one taken when the deadline passes.
    template <class Done>
    [[nodiscard]] Screenshot WaitFor(Done done) const
    {
        Screenshot shot;
        const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (m_demo->Running() && std::chrono::steady_clock::now() < deadline) {
            if (auto taken = TakeXScreenshot(m_server->Name())) {
                shot = std::move(*taken);
                if (done(shot))
                    break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return shot;
    }

    // The name cell of record row `row`, the rows following the filter row at filterTop.
    [[nodiscard]] RECT NameCell(int filterTop, int row) const
    {
        const int pitch = griddemo::ROW_HEIGHT + 1;
        const int left = Grid().left + GetSystemMetrics(SM_CXEDGE) + griddemo::NAME_LEFT;
        const int middle = filterTop + pitch * (row + 1) + pitch / 2;
        return RECT{left + 2, middle - 6, left + 100, middle + 6};
    }

    // How much of the name cell of record row `row` is in either row colour: little when the row
    // is marked or current (the current one's focus frame).
    [[nodiscard]] int RowColoured(const Screenshot& shot, int filterTop, int row) const
    {
        const RECT cell = NameCell(filterTop, row);
        return CountIn(shot, cell, Rgb(GetSysColor(COLOR_WINDOW))) + CountIn(shot, cell, Rgb(griddemo::ODD_ROW_COLOR));
    }

    // Clicks the name cell of record row `row`, holding `key` when one is given.
    void ClickName(const Xdotool& xdotool, int filterTop, int row, const std::string& key = {}) const
    {
        const RECT cell = NameCell(filterTop, row);
        const int x = cell.left + 58;
        const int y = (cell.top + cell.bottom) / 2;
        ASSERT_TRUE(key.empty() ? xdotool.Click(x, y) : xdotool.ClickHolding(x, y, key));
    }

    TempDir m_dir;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ChildProgram> m_demo;
};

TEST_P(GridDemoOnXTest, ShowsTitlesRowsAndFooters)
{
    StartDemo();
    const Screenshot shot = WaitFor([this](const Screenshot& taken) { return Shown(taken); });
    ASSERT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
    Keep(shot, GRIDDEMO_SCREENSHOT);
    ASSERT_TRUE(Shown(shot));

    const RECT grid = Grid();
    const std::uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    const std::uint32_t ink = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    // The title row: face colour with dark captions.
    EXPECT_GT(Count(shot, grid, grid.top + 2, 14, face), 1000);
    EXPECT_GT(Count(shot, grid, grid.top + 2, 14, ink), 20);
    // Data rows in both row colours, with text.
    EXPECT_GT(Count(shot, grid, grid.top + 60, 80, Rgb(griddemo::ODD_ROW_COLOR)), 1000);
    EXPECT_GT(Count(shot, grid, grid.top + 60, 80, Rgb(GetSysColor(COLOR_WINDOW))), 1000);
    EXPECT_GT(Count(shot, grid, grid.top + 60, 80, ink), 200);
    // The footer carries its texts (the total, the count and the sums).
    EXPECT_GT(Count(shot, grid, grid.bottom - 18, 16, ink), 60);
    // The filter row under the titles, in the face colour lightened by an eighth.
    EXPECT_GT(Count(shot, grid, FilterRowTop(shot), 4, FilterRowColor()), 1000);
    // The scroll bar's arrows are dark: there are more calls than rows.
    EXPECT_GT(CountIn(shot, ScrollBar(), ink), 20);
}

// In each scheme of the visual style the titles stand on the style's header items (no plain face
// left under them, the scheme's shade along their bottom) and the filter row's buttons are the
// style's drop-down buttons.
TEST_P(GridDemoOnXTest, InTheVisualStyleTheTitlesStandOnHeaderItemsOfTheScheme)
{
    const RECT grid = Grid();
    const std::uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SCOPED_TRACE(scheme);
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        const auto border = [](const wchar_t* themeClass, int part, int state) {
            const HTHEME theme = OpenThemeData(nullptr, themeClass);
            COLORREF colour = 0;
            EXPECT_EQ(GetThemeColor(theme, part, state, TMT_BORDERCOLOR, &colour), S_OK);
            (void)CloseThemeData(theme);
            return Rgb(colour);
        };
        const std::uint32_t shade = border(L"HEADER", HP_HEADERITEM, HIS_NORMAL);
        const std::uint32_t dropBorder = border(L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL);
        m_demo.reset();
        StartDemo(scheme);
        const Screenshot shot = WaitFor([this](const Screenshot& taken) { return Shown(taken); });
        ASSERT_TRUE(m_demo->Running()) << ReadWholeFile(m_dir / "stderr.txt");
        Keep(shot, GRIDDEMO_THEMED_SCREENSHOT, scheme);
        ASSERT_TRUE(Shown(shot));
        EXPECT_LT(Count(shot, grid, grid.top + 2, 14, face), 100);
        EXPECT_GT(Count(shot, grid, grid.top + 2, 14, Rgb(GetSysColor(COLOR_WINDOWTEXT))), 20);
        EXPECT_GT(Count(shot, grid, grid.top, 20, shade), 300);
        EXPECT_GT(Count(shot, grid, grid.top + 18, 20, dropBorder), 40);
    }
    ResetVisualStyleSetting();
}

// A name chosen from the name cell's list and a condition typed into the minutes cell leave the
// calls of that name with that many minutes; both conditions stay on show in blue.
TEST_P(GridDemoOnXTest, FilterRowTakesAChosenNameAndTypedMinutes)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the filter row is not driven";
    const RECT grid = Grid();
    const auto keys = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            ASSERT_TRUE(demo.xdotool->Key(name)) << ReadWholeFile(m_dir / "xdotool.txt");
    };
    // The text parts of the two filter cells, and the area where the name's list drops.
    const RECT nameText{grid.left + griddemo::NAME_LEFT, demo.filterTop, grid.left + griddemo::NAME_LEFT + 100,
                        demo.filterTop + 14};
    const RECT minutesText{grid.left + griddemo::MINUTES_LEFT, demo.filterTop, grid.left + griddemo::MINUTES_LEFT + 50,
                           demo.filterTop + 14};
    const RECT list{nameText.left, demo.filterTop + 20, nameText.right, demo.filterTop + 180};
    const std::uint32_t ink = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    const std::uint32_t highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    // Each step waits until the screen shows the one before it done.
    const auto step = [&](const auto& done) {
        demo.shot = WaitFor(done);
        ASSERT_TRUE(done(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    };

    ASSERT_TRUE(demo.xdotool->Click(grid.left + griddemo::NAME_LEFT + 60, demo.filterTop + 4));
    keys({"alt+Down"});
    // The list opens under the cell in the cell's colour, a line between its special items and
    // the orders.
    step([&](const Screenshot& taken) { return CountIn(taken, list, FilterRowColor()) > 3000; });
    Keep(demo.shot, GRIDDEMO_LIST_SCREENSHOT);
    const std::uint32_t shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
    int lines = 0;
    for (int y = list.top; y < list.bottom; ++y)
        lines += CountIn(demo.shot, RECT{list.left, y, list.right, y + 1}, shadow) > 60 ? 1 : 0;
    EXPECT_EQ(lines, 1);
    // It holds (Empty), (Not empty), (All), (Clear filter), the line and the two orders (the titles
    // sort), then Anna Berg, Carl Dahl, Eva Falk.
    keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
    step([&](const Screenshot& taken) { return CountIn(taken, list, highlight) > 300; });
    keys({"Return"});
    // Eva Falk's five calls are left: the rows below them are empty.
    step([&](const Screenshot& taken) {
        return Count(taken, grid, demo.filterTop + 110, 100, ink) == 0 &&
               Count(taken, grid, demo.filterTop + 20, 80, ink) > 200;
    });

    ASSERT_TRUE(demo.xdotool->Click(grid.left + griddemo::MINUTES_LEFT + 30, demo.filterTop + 4));
    // The chosen name stays in its cell, in blue, once the editor has moved on.
    step([&](const Screenshot& taken) { return CountIn(taken, nameText, BLUE) > 10; });
    keys({"greater", "equal", "space", "1", "0", "Return", "Escape"});

    // Three of the calls are of 10 minutes or more: rows below the third are empty.
    const auto filtered = [&](const Screenshot& taken) {
        return CountIn(taken, nameText, BLUE) > 10 && CountIn(taken, minutesText, BLUE) > 10 &&
               Count(taken, grid, demo.filterTop + 80, 100, ink) == 0;
    };
    demo.shot = WaitFor(filtered);
    Keep(demo.shot, GRIDDEMO_FILTERED_SCREENSHOT);
    EXPECT_TRUE(filtered(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    // The three calls are there, with their text; they all fit, so the scroll bar stays on show,
    // disabled: no dark arrows.
    EXPECT_GT(Count(demo.shot, grid, demo.filterTop + 20, 40, ink), 200);
    EXPECT_EQ(CountIn(demo.shot, ScrollBar(), ink), 0);
}

// Another program activated while the name's list is open: the list closes, as menus do, and the
// demo's caption turns inactive. Only a window manager activates another program's window.
TEST_P(GridDemoOnXTest, AnotherProgramActivatedClosesTheFilterList)
{
    if (GetParam() == Desktop::Bare)
        GTEST_SKIP() << "without a window manager nothing activates the other program";
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the filter row is not driven";
    if (!std::filesystem::exists("/usr/bin/xmessage"))
        GTEST_SKIP() << "xmessage is not installed (Debian package x11-utils): there is no other program";
    // The other program is there first, as the user's other windows are.
    ChildProgram other("/usr/bin/xmessage", {"-title", "Other", "-geometry", "+600+500", "other program"},
                       ChildProgram::Environment{{"DISPLAY", m_server->Name()}}, m_dir / "xmessage.txt");
    Screenshot shot;
    ASSERT_NO_FATAL_FAILURE(StartShown(shot));
    ASSERT_TRUE(xdotool->WindowShown("Other")) << ReadWholeFile(m_dir / "xmessage.txt");
    const RECT grid = Grid();
    const int filterTop = FilterRowTop(shot);
    const RECT list{grid.left + griddemo::NAME_LEFT, filterTop + 20, grid.left + griddemo::NAME_LEFT + 100,
                    filterTop + 180};
    const RECT& window = griddemo::WINDOW_RECT;
    const int captionTop = window.top + GetSystemMetrics(SM_CYFRAME);
    const RECT caption{window.left + 60, captionTop + 2, window.left + 200, captionTop + 6};
    const auto listOpen = [&](const Screenshot& taken) { return CountIn(taken, list, FilterRowColor()) > 3000; };
    // The active caption's gradient is blue, the inactive one's grey.
    const auto captionActive = [&](const Screenshot& taken) {
        int blue = 0;
        for (int y = caption.top; y < caption.bottom; ++y)
            for (int x = caption.left; x < caption.right; ++x)
                blue += (taken.At(x, y) & 0xFF) > (taken.At(x, y) >> 16 & 0xFF) + 40 ? 1 : 0;
        return blue > 100;
    };
    // The cell's arrow drops the list.
    ASSERT_TRUE(xdotool->Click(grid.left + griddemo::NAME_LEFT + griddemo::NAME_WIDTH - 8, filterTop + 6));
    shot = WaitFor(listOpen);
    ASSERT_TRUE(listOpen(shot)) << ReadWholeFile(m_dir / "stderr.txt");
    ASSERT_TRUE(captionActive(shot));

    ASSERT_TRUE(xdotool->ActivateWindow("Other")) << ReadWholeFile(m_dir / "xdotool.txt");
    const auto left = [&](const Screenshot& taken) { return !listOpen(taken) && !captionActive(taken); };
    shot = WaitFor(left);
    Keep(shot, GRIDDEMO_LIST_SCREENSHOT, "left");
    EXPECT_FALSE(listOpen(shot)) << "the list stays open: " << ReadWholeFile(m_dir / "stderr.txt");
    EXPECT_FALSE(captionActive(shot)) << "the caption stays active";
}

// The ink of a screen area, as a pattern to compare with another area's.
std::vector<bool> InkPattern(const Screenshot& shot, int left, int top, int width, int height)
{
    const std::uint32_t ink = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    std::vector<bool> pattern;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            pattern.push_back(shot.At(x, y) == ink);
    return pattern;
}

// The ink of the name in record row `row`, the rows following the filter row at filterTop.
std::vector<bool> NameInk(const Screenshot& shot, int nameLeft, int filterTop, int row)
{
    const int pitch = griddemo::ROW_HEIGHT + 1;
    return InkPattern(shot, nameLeft + 2, filterTop + pitch * (row + 1) + 2, 90, pitch - 4);
}

// Rows 1 to 4 show one name: five calls of each name stand together once sorted by name (rows of
// one colour are compared, the letters' edges blending into it).
bool OneName(const Screenshot& shot, int nameLeft, int filterTop)
{
    return NameInk(shot, nameLeft, filterTop, 1) == NameInk(shot, nameLeft, filterTop, 3) &&
           NameInk(shot, nameLeft, filterTop, 2) == NameInk(shot, nameLeft, filterTop, 4);
}

// A user sorts the calls by clicking the name's title (up, down, up again), widens the name
// column by its title's edge, drags the number's title past the cost, and finds a name with Ctrl+F.
TEST_P(GridDemoOnXTest, TitlesSortSizeAndMoveAndCtrlFFinds)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the titles are not driven";
    const RECT grid = Grid();
    // The filter row is as high as a record's row; the records follow it.
    const int pitch = griddemo::ROW_HEIGHT + 1;
    const int titleY = (grid.top + demo.filterTop) / 2;
    const int nameLeft = grid.left + GetSystemMetrics(SM_CXEDGE) + griddemo::NAME_LEFT;
    // The name of the record on row `row` (the first is the current record, in other colours).
    const auto name = [&](const Screenshot& taken, int row) { return NameInk(taken, nameLeft, demo.filterTop, row); };
    const auto oneName = [&](const Screenshot& taken) { return OneName(taken, nameLeft, demo.filterTop); };
    const auto step = [&](const auto& done) {
        demo.shot = WaitFor(done);
        ASSERT_TRUE(done(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    };
    ASSERT_FALSE(oneName(demo.shot)) << "the calls come in the order they were made";

    // The user stays on the first call, Carl's, which now follows the five calls to Anna.
    const std::uint32_t highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    const auto rowOf = [&](int row) {
        return RECT{nameLeft + 2, demo.filterTop + pitch * (row + 1) + 2, nameLeft + 100,
                    demo.filterTop + pitch * (row + 2) - 2};
    };
    ASSERT_GT(CountIn(demo.shot, rowOf(0), highlight), 100);
    ASSERT_TRUE(demo.xdotool->Click(nameLeft + 60, titleY));
    step(oneName);
    EXPECT_EQ(CountIn(demo.shot, rowOf(0), highlight), 0);
    EXPECT_GT(CountIn(demo.shot, rowOf(5), highlight), 100) << "the sort keeps the current call";
    const std::vector<bool> first = name(demo.shot, 1);
    Keep(demo.shot, GRIDDEMO_SORTED_SCREENSHOT);
    ASSERT_TRUE(demo.xdotool->Click(nameLeft + 60, titleY));
    step([&](const Screenshot& taken) { return oneName(taken) && name(taken, 1) != first; });
    ASSERT_TRUE(demo.xdotool->Click(nameLeft + 60, titleY));
    step([&](const Screenshot& taken) { return oneName(taken) && name(taken, 1) == first; });

    // The line after the name column moves with its title's edge.
    const int edge = nameLeft + griddemo::NAME_WIDTH;
    const int lineY = demo.filterTop + pitch * 3 + pitch / 2;
    const std::uint32_t line = demo.shot.At(edge, lineY);
    ASSERT_NE(demo.shot.At(edge + 60, lineY), line);
    ASSERT_TRUE(demo.xdotool->Drag(edge, titleY, edge + 60, titleY));
    step([&](const Screenshot& taken) { return taken.At(edge + 60, lineY) == line && taken.At(edge, lineY) != line; });

    // The number's title, dragged past the cost's, comes after it with its caption.
    const int numberLeft = edge + 60 + 1;
    const std::vector<bool> numberCaption =
        InkPattern(demo.shot, numberLeft + 2, grid.top + 3, 50, demo.filterTop - grid.top - 6);
    const int movedLeft = numberLeft + 80 + 1 + 100 + 1;
    ASSERT_TRUE(demo.xdotool->Drag(numberLeft + 40, titleY, movedLeft + 60, titleY));
    step([&](const Screenshot& taken) {
        return InkPattern(taken, movedLeft + 2, grid.top + 3, 50, demo.filterTop - grid.top - 6) == numberCaption;
    });
    Keep(demo.shot, GRIDDEMO_ARRANGED_SCREENSHOT);

    // Ctrl+F opens the find dialog; "Maja" found moves the current record off Carl's row.
    const RECT carlsRow = rowOf(5);
    ASSERT_GT(CountIn(demo.shot, carlsRow, highlight), 100);
    ASSERT_TRUE(demo.xdotool->Key("ctrl+f"));
    bool dialog = false;
    for (const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
         !dialog && std::chrono::steady_clock::now() < deadline;)
        dialog = demo.xdotool->WindowShown("Find text");
    ASSERT_TRUE(dialog) << ReadWholeFile(m_dir / "stderr.txt");
    for (const char* key : {"M", "a", "j", "a", "Return"})
        ASSERT_TRUE(demo.xdotool->Key(key));
    step([&](const Screenshot& taken) { return CountIn(taken, carlsRow, highlight) == 0; });
    Keep(demo.shot, GRIDDEMO_FIND_SCREENSHOT);
}

// A double click on the number title's edge fits the column to its numbers and sorts nothing; the
// names sorted by their title come back to the calls' own order with two Ctrl-clicks (up, then off).
TEST_P(GridDemoOnXTest, TitleEdgesFitTheirColumnsAndCtrlClicksTakeTheSortOff)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the titles are not driven";
    const RECT grid = Grid();
    const int pitch = griddemo::ROW_HEIGHT + 1;
    const int titleY = (grid.top + demo.filterTop) / 2;
    const int nameLeft = grid.left + GetSystemMetrics(SM_CXEDGE) + griddemo::NAME_LEFT;
    const auto name = [&](const Screenshot& taken, int row) { return NameInk(taken, nameLeft, demo.filterTop, row); };
    const auto oneName = [&](const Screenshot& taken) { return OneName(taken, nameLeft, demo.filterTop); };
    const auto step = [&](const auto& done) {
        demo.shot = WaitFor(done);
        ASSERT_TRUE(done(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    };
    const std::vector<bool> third = name(demo.shot, 2);
    ASSERT_FALSE(oneName(demo.shot));

    // The line after the number column leaves the title's edge for the numbers' width.
    const int edge = nameLeft + griddemo::NAME_WIDTH + 1 + griddemo::NUMBER_WIDTH;
    const int lineY = demo.filterTop + pitch * 3 + pitch / 2;
    const std::uint32_t line = demo.shot.At(edge, lineY);
    ASSERT_NE(demo.shot.At(edge - 40, lineY), line);
    ASSERT_TRUE(demo.xdotool->DoubleClick(edge, titleY));
    step([&](const Screenshot& taken) { return taken.At(edge, lineY) != line; });
    Keep(demo.shot, GRIDDEMO_FITTED_SCREENSHOT);
    // A key comes after the double click: once the current record has moved down a row, the
    // double click has done all it does, and the rows below are in the order they were.
    const RECT secondRow{nameLeft + 2, demo.filterTop + 2 * pitch + 2, nameLeft + 100, demo.filterTop + 3 * pitch - 2};
    ASSERT_TRUE(demo.xdotool->Key("Down"));
    step([&](const Screenshot& taken) { return CountIn(taken, secondRow, Rgb(GetSysColor(COLOR_HIGHLIGHT))) > 100; });
    EXPECT_EQ(name(demo.shot, 2), third) << "the double click sorted nothing";

    ASSERT_TRUE(demo.xdotool->Click(nameLeft + 60, titleY));
    step(oneName);
    const std::vector<bool> sorted = name(demo.shot, 1);
    ASSERT_TRUE(demo.xdotool->ClickHolding(nameLeft + 60, titleY, "ctrl"));
    step([&](const Screenshot& taken) { return oneName(taken) && name(taken, 1) != sorted; });
    ASSERT_TRUE(demo.xdotool->ClickHolding(nameLeft + 60, titleY, "ctrl"));
    // The user is still on the second call: the third follows it again.
    step([&](const Screenshot& taken) { return !oneName(taken) && name(taken, 2) == third; });
    Keep(demo.shot, GRIDDEMO_UNSORTED_SCREENSHOT);
}

// A plain click marks its call and Ctrl-clicks add two more: all three leave the row colours. The
// marked calls dragged by an indicator show a line where they will land.
TEST_P(GridDemoOnXTest, ClicksMarkCallsAndTheirDragShowsWhereTheyLand)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the calls are not marked";
    const RECT grid = Grid();
    const int pitch = griddemo::ROW_HEIGHT + 1;
    const int edge = grid.left + GetSystemMetrics(SM_CXEDGE);
    const int nameX = edge + griddemo::NAME_LEFT + 60;
    const auto rowY = [&](int row) { return demo.filterTop + pitch * (row + 1) + pitch / 2; };
    const auto nameCell = [&](int row) {
        return RECT{edge + griddemo::NAME_LEFT + 2, rowY(row) - 6, edge + griddemo::NAME_LEFT + 100, rowY(row) + 6};
    };
    // The name cell of row `row` in either row colour.
    const auto rowColoured = [&](const Screenshot& taken, int row) {
        return CountIn(taken, nameCell(row), Rgb(GetSysColor(COLOR_WINDOW))) +
               CountIn(taken, nameCell(row), Rgb(griddemo::ODD_ROW_COLOR));
    };
    ASSERT_GT(rowColoured(demo.shot, 2), 500);
    ASSERT_GT(rowColoured(demo.shot, 4), 500);

    ASSERT_TRUE(demo.xdotool->Click(nameX, rowY(2)));
    ASSERT_TRUE(demo.xdotool->ClickHolding(nameX, rowY(4), "ctrl"));
    ASSERT_TRUE(demo.xdotool->ClickHolding(nameX, rowY(6), "ctrl"));
    // The last one clicked is the current call, in the highlight.
    const auto marked = [&](const Screenshot& taken) {
        return rowColoured(taken, 2) < 100 && rowColoured(taken, 4) < 100 &&
               CountIn(taken, nameCell(6), Rgb(GetSysColor(COLOR_HIGHLIGHT))) > 500;
    };
    demo.shot = WaitFor(marked);
    Keep(demo.shot, GRIDDEMO_MARKED_SCREENSHOT);
    ASSERT_TRUE(marked(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");

    // Held over row 8, below it: the line between rows 8 and 9 changes along the rows.
    const Screenshot before = demo.shot;
    const int lineY = demo.filterTop + pitch * 10 - 1;
    const auto changedAlong = [&](const Screenshot& taken) {
        int most = 0;
        for (int y = lineY - 1; y <= lineY + 1; ++y) {
            int changed = 0;
            for (int x = grid.left + 20; x < grid.right - 30; ++x)
                changed += taken.At(x, y) != before.At(x, y) ? 1 : 0;
            most = std::max(most, changed);
        }
        return most;
    };
    ASSERT_TRUE(demo.xdotool->Hold(edge + 5, rowY(4), edge + 5, rowY(8)));
    demo.shot = WaitFor([&](const Screenshot& taken) { return changedAlong(taken) > 200; });
    Keep(demo.shot, GRIDDEMO_DRAGGING_SCREENSHOT);
    EXPECT_GT(changedAlong(demo.shot), 200) << ReadWholeFile(m_dir / "stderr.txt");
    ASSERT_TRUE(demo.xdotool->Release());
}

// Marked calls stay marked when a title sorts the calls: Anna's call on row 7 and Carl's on row 8
// (the current one) go to rows 0 and 6 once sorted by name, where the calls between them are not
// marked.
TEST_P(GridDemoOnXTest, MarkedCallsStayMarkedThroughASort)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the calls are not marked";
    ASSERT_NO_FATAL_FAILURE(ClickName(*demo.xdotool, demo.filterTop, 7));
    ASSERT_NO_FATAL_FAILURE(ClickName(*demo.xdotool, demo.filterTop, 8, "ctrl"));
    demo.shot = WaitFor([&](const Screenshot& taken) {
        return RowColoured(taken, demo.filterTop, 7) < 100 && RowColoured(taken, demo.filterTop, 8) < 100;
    });
    ASSERT_LT(RowColoured(demo.shot, demo.filterTop, 7), 100) << ReadWholeFile(m_dir / "stderr.txt");

    const int titleY = (Grid().top + demo.filterTop) / 2;
    ASSERT_TRUE(demo.xdotool->Click(NameCell(demo.filterTop, 0).left + 58, titleY));
    const auto sortedAndMarked = [&](const Screenshot& taken) {
        for (int row = 0; row <= 8; ++row)
            if ((RowColoured(taken, demo.filterTop, row) < 500) != (row == 0 || row == 6))
                return false;
        return true;
    };
    demo.shot = WaitFor(sortedAndMarked);
    Keep(demo.shot, GRIDDEMO_SORTED_SCREENSHOT, "marked");
    EXPECT_TRUE(sortedAndMarked(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
}

// "(Clear filter)" brings all the calls back and the user stays on the call they were on.
TEST_P(GridDemoOnXTest, ClearingTheFilterKeepsTheCurrentCall)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the filter row is not driven";
    const RECT grid = Grid();
    const std::uint32_t ink = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    const auto keys = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            ASSERT_TRUE(demo.xdotool->Key(name)) << ReadWholeFile(m_dir / "xdotool.txt");
    };
    const auto step = [&](const auto& done) {
        demo.shot = WaitFor(done);
        ASSERT_TRUE(done(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    };
    // The current row, the only one not in a row colour (grey while the filter cell has the focus).
    const auto current = [&](const Screenshot& taken, int row) {
        return RowColoured(taken, demo.filterTop, row) < 500;
    };
    const int filterX = grid.left + griddemo::NAME_LEFT + 60;

    // Anna's first call, on row 7, is current; her five calls are chosen in the name's cell.
    keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down"});
    ASSERT_NO_FATAL_FAILURE(step([&](const Screenshot& taken) { return current(taken, 7); }));
    ASSERT_TRUE(demo.xdotool->Click(filterX, demo.filterTop + 4));
    keys({"alt+Down", "ctrl+Home", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    ASSERT_NO_FATAL_FAILURE(step([&](const Screenshot& taken) {
        return Count(taken, grid, demo.filterTop + 110, 100, ink) == 0 && current(taken, 0);
    }));

    // The list again: (Empty), (Not empty), (All), (Clear filter), ...
    keys({"alt+Down", "ctrl+Home", "Down", "Down", "Down", "Return"});
    const auto cleared = [&](const Screenshot& taken) {
        return Count(taken, grid, demo.filterTop + 110, 100, ink) > 200;
    };
    demo.shot = WaitFor(cleared);
    Keep(demo.shot, GRIDDEMO_FILTERED_SCREENSHOT, "cleared");
    ASSERT_TRUE(cleared(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    // Anna's call stays current on its row 7 and the rows are those seen before the filter, the
    // first missed call on row 4; with her call moved to the top, Eva's missed call would be on row 2.
    const auto ticked = [&](int row) {
        const RECT cell = NameCell(demo.filterTop, row);
        const int missedLeft = cell.left - 2 + griddemo::MINUTES_LEFT - griddemo::NAME_LEFT + 80 + 1 + 100 + 1;
        return CountIn(demo.shot, RECT{missedLeft + 10, cell.top, missedLeft + 50, cell.bottom}, ink);
    };
    EXPECT_TRUE(current(demo.shot, 7));
    EXPECT_GT(ticked(4), ticked(2) + 8);
}

// The name column narrowed by its title's edge cuts the names off with "..."; the mouse resting on
// one shows the whole name in a tip.
TEST_P(GridDemoOnXTest, ACutOffNameShowsWholeInATip)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the mouse does not rest on a cell";
    const RECT grid = Grid();
    const int pitch = griddemo::ROW_HEIGHT + 1;
    const int titleY = (grid.top + demo.filterTop) / 2;
    const int nameLeft = grid.left + GetSystemMetrics(SM_CXEDGE) + griddemo::NAME_LEFT;
    const int edge = nameLeft + griddemo::NAME_WIDTH;
    const int narrow = nameLeft + 40;
    const int rowY = demo.filterTop + pitch * 4 + pitch / 2;
    ASSERT_TRUE(demo.xdotool->Drag(edge, titleY, narrow, titleY));
    const std::uint32_t line = demo.shot.At(edge, rowY);
    demo.shot = WaitFor([&](const Screenshot& taken) { return taken.At(narrow, rowY) == line; });
    ASSERT_EQ(demo.shot.At(narrow, rowY), line) << ReadWholeFile(m_dir / "stderr.txt");

    const std::uint32_t tip = Rgb(GetSysColor(COLOR_INFOBK));
    const RECT around{nameLeft - 10, rowY - 2 * pitch, nameLeft + 200, rowY + 2 * pitch};
    ASSERT_EQ(CountIn(demo.shot, around, tip), 0);
    ASSERT_TRUE(demo.xdotool->MoveTo(nameLeft + 20, rowY - 2));
    ASSERT_TRUE(demo.xdotool->MoveTo(nameLeft + 20, rowY));
    demo.shot = WaitFor([&](const Screenshot& taken) { return CountIn(taken, around, tip) > 300; });
    Keep(demo.shot, GRIDDEMO_TIP_SCREENSHOT);
    EXPECT_GT(CountIn(demo.shot, around, tip), 300) << ReadWholeFile(m_dir / "stderr.txt");

    // The number column narrowed as well cuts its footer's "40 calls" off with "..." like its
    // cells: the end of the footer's text has ink only on the line the dots stand on.
    const int numberEdge = narrow + 1 + griddemo::NUMBER_WIDTH;
    const int numberNarrow = narrow + 1 + 32;
    ASSERT_TRUE(demo.xdotool->Drag(numberEdge, titleY, numberNarrow, titleY));
    const RECT textEnd{numberNarrow - 14, grid.bottom - 18, numberNarrow - 2, grid.bottom - 11};
    const std::uint32_t ink = Rgb(GetSysColor(COLOR_WINDOWTEXT));
    // The rows are painted before the footer: the picture is taken once both show the new width.
    demo.shot = WaitFor([&](const Screenshot& taken) {
        return taken.At(numberNarrow, rowY) == line && CountIn(taken, textEnd, ink) == 0;
    });
    ASSERT_EQ(demo.shot.At(numberNarrow, rowY), line) << ReadWholeFile(m_dir / "stderr.txt");
    Keep(demo.shot, GRIDDEMO_TIP_SCREENSHOT, "footer");
    EXPECT_EQ(CountIn(demo.shot, textEnd, ink), 0);
}

// Two calls marked by dragging over their indicators, then dragged by one of them four rows down,
// take their place after the call they were dropped on; the calls between move up by two (rows
// of one colour are compared, the letters' edges blending into it). The moved calls stay marked
// where they landed, one of them the current call. A flick moves them as well.
TEST_P(GridDemoOnXTest, MarkedCallsDraggedByTheirIndicatorMove)
{
    Driven demo;
    ASSERT_NO_FATAL_FAILURE(StartDriven(demo));
    if (!demo.xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the calls are not dragged";
    const RECT grid = Grid();
    const int pitch = griddemo::ROW_HEIGHT + 1;
    const int edge = grid.left + GetSystemMetrics(SM_CXEDGE);
    const int indicatorX = edge + 5;
    const auto rowY = [&](int row) { return demo.filterTop + pitch * (row + 1) + pitch / 2; };
    const auto name = [&](const Screenshot& taken, int row) {
        return NameInk(taken, edge + griddemo::NAME_LEFT, demo.filterTop, row);
    };
    const std::vector<bool> first = name(demo.shot, 1);
    const std::vector<bool> fourth = name(demo.shot, 4);
    const std::vector<bool> fifth = name(demo.shot, 5);
    ASSERT_NE(name(demo.shot, 2), fourth);
    ASSERT_NE(name(demo.shot, 5), first);

    // Rows 2 and 3 marked: they leave the row colours for the selection's.
    ASSERT_TRUE(demo.xdotool->Drag(indicatorX, rowY(2), indicatorX, rowY(3)));
    // The name cells of rows `first` to `last`.
    const auto names = [&](int first, int last) {
        return RECT{edge + griddemo::NAME_LEFT + 2, rowY(first) - 4, edge + griddemo::NAME_LEFT + 100, rowY(last) + 4};
    };
    const auto rowColoured = [&](const Screenshot& taken, const RECT& cells) {
        return CountIn(taken, cells, Rgb(GetSysColor(COLOR_WINDOW))) +
               CountIn(taken, cells, Rgb(griddemo::ODD_ROW_COLOR));
    };
    ASSERT_GT(rowColoured(demo.shot, names(2, 3)), 1000);
    demo.shot = WaitFor([&](const Screenshot& taken) { return rowColoured(taken, names(2, 3)) < 100; });
    ASSERT_LT(rowColoured(demo.shot, names(2, 3)), 100) << ReadWholeFile(m_dir / "stderr.txt");

    ASSERT_TRUE(demo.xdotool->Drag(indicatorX, rowY(2), indicatorX, rowY(6)));
    const auto moved = [&](const Screenshot& taken) { return name(taken, 2) == fourth && name(taken, 3) == fifth; };
    demo.shot = WaitFor(moved);
    Keep(demo.shot, GRIDDEMO_MOVED_SCREENSHOT);
    EXPECT_TRUE(moved(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
    // They landed in rows 5 and 6, each marked or current (its text in the window colour on the
    // highlight); the rows before them are in the row colours again.
    const std::uint32_t highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    const auto current = [&](const Screenshot& taken, int row) {
        return CountIn(taken, names(row, row), highlight) > 300;
    };
    const auto markedOrCurrent = [&](const Screenshot& taken, int row) {
        return current(taken, row) || rowColoured(taken, names(row, row)) < 50;
    };
    demo.shot =
        WaitFor([&](const Screenshot& taken) { return markedOrCurrent(taken, 5) && markedOrCurrent(taken, 6); });
    EXPECT_TRUE(markedOrCurrent(demo.shot, 5) && markedOrCurrent(demo.shot, 6)) << "the moved calls stay marked";
    EXPECT_TRUE(current(demo.shot, 5) || current(demo.shot, 6)) << "a moved call is the current one";
    EXPECT_GT(rowColoured(demo.shot, names(0, 4)), 4000);
    EXPECT_EQ(CountIn(demo.shot, names(0, 4), highlight), 0);

    // Flicked by an indicator (the press, one jump to row 1 and the release in one burst, quicker
    // than the program reads them), they land where the button came up: above row 1, so that the
    // call there follows them in row 3 and the call the demo started with in row 4 is back there.
    ASSERT_TRUE(demo.xdotool->QuickDrag(indicatorX, rowY(5), indicatorX, rowY(1)));
    const auto flicked = [&](const Screenshot& taken) { return name(taken, 3) == first && name(taken, 4) == fourth; };
    demo.shot = WaitFor(flicked);
    Keep(demo.shot, GRIDDEMO_MOVED_SCREENSHOT, "flicked");
    EXPECT_TRUE(flicked(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");

    // The calls are numbered in their new order: Ctrl+End takes the scroll bar's thumb down to the
    // last call (the thumb is in the face colour, its track only half).
    const RECT bar = ScrollBar();
    const int arrow = GetSystemMetrics(SM_CYVSCROLL) + 2;
    const int middle = (bar.top + bar.bottom) / 2;
    const std::uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    const auto thumbDown = [&](const Screenshot& taken) {
        return CountIn(taken, {bar.left, middle, bar.right, bar.bottom - arrow}, face) >
               CountIn(taken, {bar.left, bar.top + arrow, bar.right, middle}, face) + 200;
    };
    ASSERT_FALSE(thumbDown(demo.shot));
    ASSERT_TRUE(demo.xdotool->Key("ctrl+End"));
    demo.shot = WaitFor(thumbDown);
    EXPECT_TRUE(thumbDown(demo.shot)) << ReadWholeFile(m_dir / "stderr.txt");
}

// The window dragged larger by its corner: the grid's footer follows the bottom edge.
TEST_P(GridDemoOnXTest, TheGridFollowsTheWindowsSize)
{
    const auto xdotool = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
    if (!xdotool)
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool): the window is not sized";
    StartDemo();
    Screenshot shot = WaitFor([this](const Screenshot& taken) { return Shown(taken); });
    ASSERT_TRUE(Shown(shot)) << ReadWholeFile(m_dir / "stderr.txt");
    const RECT& window = griddemo::WINDOW_RECT;
    ASSERT_TRUE(xdotool->Drag(window.right - 2, window.bottom - 2, window.right + 98, window.bottom + 78));
    RECT grown = Grid();
    grown.right += 100;
    grown.bottom += 80;
    const auto footerAt = [&](const Screenshot& taken, const RECT& grid) {
        return Count(taken, grid, grid.bottom - 12, 4, Rgb(griddemo::FOOTER_COLOR)) > 100;
    };
    shot = WaitFor([&](const Screenshot& taken) { return footerAt(taken, grown); });
    Keep(shot, GRIDDEMO_RESIZED_SCREENSHOT);
    EXPECT_TRUE(footerAt(shot, grown)) << ReadWholeFile(m_dir / "stderr.txt");
    EXPECT_FALSE(footerAt(shot, Grid())) << "the rows take the room the footer left";
}

INSTANTIATE_TEST_SUITE_P(Desktops, GridDemoOnXTest, testing::Values(Desktop::Bare, Desktop::Managed),
                         [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); });

} // namespace
