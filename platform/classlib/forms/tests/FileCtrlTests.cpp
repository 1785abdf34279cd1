#include "platform/classlib/forms/FileCtrl.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"

#include "platform/classlib/forms/tests/ControlsTestClasses.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A root with folders a (holding b, which holds c), z, a hidden one, and a file.
class FolderFixture {
protected:
    FolderFixture()
    {
        fs::create_directories(m_dir / "a/b/c");
        fs::create_directories(m_dir / "z");
        fs::create_directories(m_dir / ".hidden");
        m_dir.WriteFile("file.txt", "not a folder");
    }
    [[nodiscard]] std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? m_dir.Path().string() : (m_dir / relative).string();
    }

    TempDir m_dir;
};

std::vector<std::string> Names(const TFolderTree& tree)
{
    std::vector<std::string> names;
    for (const auto& row : tree.Rows())
        names.push_back(std::string(row.depth * 2, ' ') + (row.hasChildren ? (row.expanded ? "-" : "+") : " ") +
                        row.name);
    return names;
}

class FolderTreeTest : public testing::Test, protected FolderFixture {};

TEST_F(FolderTreeTest, ShowsVisibleFoldersSortedAndOpensAlongAPath)
{
    TFolderTree tree(Path());
    // Only a folder with folders inside has a box to open it.
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"-" + Path(), "  +a", "   z"}));
    EXPECT_EQ(tree.Reveal(Path("a/b")), 2);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"-" + Path(), "  -a", "    +b", "   z"}));
    EXPECT_EQ(tree.ParentRow(2), 1);
    EXPECT_EQ(tree.ParentRow(0), 0);
    tree.Collapse(1);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"-" + Path(), "  +a", "   z"}));
    tree.Toggle(2);
    EXPECT_EQ(Names(tree).back(), "   z"); // opened: nothing inside
    EXPECT_EQ(tree.Reveal("/elsewhere"), 0);
}

// Names sort as a reader looks them up, capitals mixed in with small letters.
TEST(FolderTreeOrderTest, SortsNamesWithoutRegardToCase)
{
    TempDir dir;
    for (const char* name : {"X11", "alternatives", "PackageKit", "zoneinfo", "apt"})
        fs::create_directories(dir / name);
    std::vector<std::string> names = Names(TFolderTree(dir.Path().string()));
    names.erase(names.begin());
    EXPECT_EQ(names, (std::vector<std::string>{"   alternatives", "   apt", "   PackageKit", "   X11", "   zoneinfo"}));
}

class FolderBrowserTest : public ControlsFixture, protected FolderFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_browser = std::make_unique<TFolderBrowser>(nullptr);
        m_browser->Setup("Please select a folder to install", Path(), Path("a"));
    }
    void TearDown() override
    {
        m_browser.reset();
        ControlsFixture::TearDown();
    }
    void Key(unsigned key) { m_display->InjectKeyPress(Id(*m_browser), key); }
    void ClickRow(int index)
    {
        const TRect rect = m_browser->Tree()->ItemRect(index);
        m_display->InjectClick(Id(*m_browser),
                               InTopLevel(*m_browser->Tree(), {rect.left + 60, (rect.top + rect.bottom) / 2}));
    }
    // Runs the dialog modally; `input` is injected once it shows.
    TModalResult RunModal(const std::function<void()>& input)
    {
        m_browser->SetOnShow(TNotifyEvent::FromFunction([&](TObject*) { input(); }));
        return m_browser->ShowModal();
    }

    std::unique_ptr<TFolderBrowser> m_browser;
};

TEST_F(FolderBrowserTest, StartsAtTheStartFolderAndTheKeysWalkAndOpenTheTree)
{
    EXPECT_EQ(m_browser->SelectedFolder(), Path("a"));
    EXPECT_EQ(RunModal([&] {
                  Key(VK_RIGHT); // opens a
                  Key(VK_DOWN);  // to b
                  Key(VK_ADD);   // opens b
                  Key(VK_DOWN);  // to c
                  Key(VK_LEFT);  // c has nothing open: up to b
                  Key(VK_LEFT);  // closes b
                  Key(VK_RETURN);
              }),
              mrOk);
    EXPECT_EQ(m_browser->SelectedFolder(), Path("a/b"));
    EXPECT_EQ(m_browser->Tree()->Count(), 4); // root, a, b (closed again), z
}

TEST_F(FolderBrowserTest, TheMouseSelectsOpensWithADoubleClickAndConfirmsWithOk)
{
    FakeClock clock; // both clicks of the double click fall within its time
    EXPECT_EQ(RunModal([&] {
                  ClickRow(2); // z
                  ClickRow(1);
                  ClickRow(1); // double click: opens a
                  m_display->InjectClick(Id(*m_browser), InTopLevel(*m_browser->OkButton(), {10, 10}));
              }),
              mrOk);
    EXPECT_EQ(m_browser->SelectedFolder(), Path("a"));
    EXPECT_EQ(m_browser->Tree()->Count(), 4);
}

TEST_F(FolderBrowserTest, AClickOnAFoldersBoxOpensAndClosesIt)
{
    FakeClock clock;
    m_browser->Show();
    TListBox& tree = *m_browser->Tree();
    // The box of row 1 ("a", one level in) sits at the start of its indent.
    const auto clickBox = [&] {
        const TRect rect = tree.ItemRect(1);
        m_display->InjectClick(Id(*m_browser), InTopLevel(tree, {rect.left + 24, (rect.top + rect.bottom) / 2}));
        EXPECT_TRUE(PumpUntil([] { return true; }));
    };
    clickBox();
    EXPECT_EQ(tree.Count(), 4); // root, a, b, z
    clock.Advance(1000);
    clickBox();
    EXPECT_EQ(tree.Count(), 3);
    // The two presses of a double click toggle once each.
    clickBox();
    clickBox();
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(m_browser->SelectedFolder(), Path("a"));
}

// Thirty folders f00..f29, each holding "sub": more rows than the tree shows at once.
class LongFolderBrowserTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        for (int i = 0; i < 30; ++i)
            fs::create_directories(m_dir / Name(i) / "sub");
        m_browser = std::make_unique<TFolderBrowser>(nullptr);
    }
    void TearDown() override
    {
        m_browser.reset();
        ControlsFixture::TearDown();
    }
    static std::string Name(int i) { return (i < 10 ? "f0" : "f") + std::to_string(i); }
    [[nodiscard]] std::string Path(const std::string& relative) const { return (m_dir / relative).string(); }
    [[nodiscard]] int VisibleRows() const
    {
        return m_browser->Tree()->ClientHeight() / m_browser->Tree()->ItemHeight();
    }
    [[nodiscard]] bool RowInView(int row) const
    {
        const int top = m_browser->Tree()->TopIndex();
        return row >= top && row < top + VisibleRows();
    }
    void Click(int row, int x)
    {
        const TRect rect = m_browser->Tree()->ItemRect(row);
        m_display->InjectClick(Id(*m_browser), InTopLevel(*m_browser->Tree(), {x, (rect.top + rect.bottom) / 2}));
    }

    TempDir m_dir;
    std::unique_ptr<TFolderBrowser> m_browser;
};

// A click on a folder's box opens it where it is: the view and the selection stay, the pointer is
// still over that folder, and the folder then clicked is the one OK chooses.
TEST_F(LongFolderBrowserTest, OpeningAFolderByItsBoxMovesNeitherTheViewNorTheSelection)
{
    FakeClock clock;
    m_browser->Setup("Please select a folder to install", m_dir.Path().string(), Path("f05"));
    m_browser->Show();
    TListBox& tree = *m_browser->Tree();
    tree.SetTopIndex(10); // the user scrolled
    const auto clickBox = [&](int row) {
        clock.Advance(1000); // no double click
        Click(row, 24);
        ASSERT_TRUE(PumpUntil([] { return true; }));
    };
    clickBox(20); // f19
    EXPECT_EQ(tree.TopIndex(), 10);
    EXPECT_EQ(tree.Count(), 32);
    EXPECT_EQ(m_browser->SelectedFolder(), Path("f05"));
    clickBox(20); // closes it again
    EXPECT_EQ(tree.TopIndex(), 10);
    EXPECT_EQ(tree.Count(), 31);
    clickBox(20); // and opens it: its folder is the row below
    clock.Advance(1000);
    Click(21, 60);
    ASSERT_TRUE(PumpUntil([] { return true; }));
    m_browser->Hide();
    m_browser->SetOnShow(TNotifyEvent::FromFunction([&](TObject*) {
        m_display->InjectClick(Id(*m_browser), InTopLevel(*m_browser->OkButton(), {10, 10}));
    }));
    EXPECT_EQ(m_browser->ShowModal(), mrOk);
    EXPECT_EQ(m_browser->SelectedFolder(), Path("f19/sub"));
}

// A folder opened at the bottom of the view brings what it holds into view, as far as that goes
// without the folder itself leaving the top; the selection stays.
TEST_F(LongFolderBrowserTest, OpeningAFolderAtTheBottomScrollsWhatItHoldsIntoView)
{
    for (int i = 0; i < 40; ++i)
        fs::create_directories(m_dir / "f20" / Name(i));
    FakeClock clock;
    m_browser->Setup("", m_dir.Path().string(), Path("f05"));
    m_browser->Show();
    ASSERT_TRUE(PumpUntil([] { return true; }));
    TListBox& tree = *m_browser->Tree();
    // Opens the folder shown on the view's bottom row, with the view's top at `top`.
    const auto openAtTheBottom = [&](int top) {
        tree.SetTopIndex(top);
        clock.Advance(1000);
        Click(top + VisibleRows() - 1, 24);
        EXPECT_TRUE(PumpUntil([] { return true; }));
        return top + VisibleRows() - 1;
    };
    const int opened = openAtTheBottom(0); // one folder inside: the view moves one row
    EXPECT_EQ(tree.Count(), 32);
    EXPECT_EQ(tree.TopIndex(), 1);
    EXPECT_TRUE(RowInView(opened + 1));
    EXPECT_EQ(m_browser->SelectedFolder(), Path("f05"));
    // More folders inside than the view holds: the opened folder goes to the top.
    const int many = tree.Items()->IndexOf("f20");
    EXPECT_EQ(openAtTheBottom(many - VisibleRows() + 1), many);
    EXPECT_EQ(tree.Count(), 32 + 41);
    EXPECT_EQ(tree.TopIndex(), many);
    EXPECT_EQ(m_browser->SelectedFolder(), Path("f05"));
    // Opened where what it holds shows already: the view stays.
    tree.SetTopIndex(0);
    clock.Advance(1000);
    Click(2, 24); // f01
    ASSERT_TRUE(PumpUntil([] { return true; }));
    EXPECT_EQ(tree.TopIndex(), 0);
}

// A name longer than the tree is wide gives it a horizontal scroll bar that reaches the name's
// end.
TEST_F(LongFolderBrowserTest, ALongNameGetsAHorizontalScrollBar)
{
    const std::string name = "a folder with a name far too long for the width of the folder browser's tree";
    fs::create_directories(m_dir / "f03" / name);
    m_browser->Setup("", m_dir.Path().string(), Path("f03/" + name));
    m_browser->Show();
    ASSERT_TRUE(PumpUntil([] { return true; }));
    TListBox& tree = *m_browser->Tree();
    EXPECT_NE(GetWindowLongA(tree.Handle(), GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_GT(tree.ScrollWidth(), tree.Width());
    (void)SendMessageA(tree.Handle(), WM_HSCROLL, SB_RIGHT, 0);
    ASSERT_TRUE(PumpUntil([] { return true; }));
    // The selected name's highlight ends a margin short of the right edge.
    const TRect row = tree.ItemRect(tree.ItemIndex());
    const int middle = (row.top + row.bottom) / 2;
    RECT client{};
    (void)GetClientRect(tree.Handle(), &client);
    EXPECT_EQ(row.right, client.right);
    EXPECT_EQ(Shown(tree, {client.right - 6, middle}), Rgb(clHighlight));
    EXPECT_EQ(Shown(tree, {client.right - 2, middle}), Rgb(clWindow));
    const auto path = fs::path(MODEM_TEST_PICTURES) / "folder-browser-long-name.png";
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(m_display->SaveWindowPng(Id(*m_browser), path));
}

// However many rows the tree has, its bars leave each other room: the horizontal bar scrolls a long
// name's end out from under the vertical bar, and the vertical bar counts the rows the horizontal
// bar hides.
class FolderBrowserBarsTest : public ControlsFixture {};

TEST_F(FolderBrowserBarsTest, ALongNamesEndScrollsIntoViewBesideTheVerticalBar)
{
    const std::string name = "a folder with a name far too long for the width of the folder browser's tree";
    for (const int folders : {2, 12, 13, 14, 30}) {
        SCOPED_TRACE(folders);
        TempDir dir;
        for (int i = 1; i < folders; ++i)
            fs::create_directories(dir / ("f" + std::to_string(100 + i)));
        fs::create_directories(dir / name);
        TFolderBrowser browser(nullptr);
        browser.Setup("", dir.Path().string(), (dir / name).string());
        browser.Show();
        ASSERT_TRUE(PumpUntil([] { return true; }));
        TListBox& tree = *browser.Tree();
        RECT client{};
        (void)GetClientRect(tree.Handle(), &client);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(tree.Handle(), SB_HORZ, &info));
        EXPECT_EQ(info.nPage, static_cast<UINT>(client.right));
        const bool rowsHidden = tree.Count() > client.bottom / tree.ItemHeight();
        EXPECT_EQ((GetWindowLongA(tree.Handle(), GWL_STYLE) & WS_VSCROLL) != 0, rowsHidden);
        (void)SendMessageA(tree.Handle(), WM_HSCROLL, SB_RIGHT, 0);
        EXPECT_EQ(tree.ItemRect(tree.ItemIndex()).right, client.right);
    }
}

// Moving the selection with the keys scrolls the tree sideways, as a tree view shows its selected
// item: the selected folder's label comes whole into view, whether it starts past the right edge (a
// deep folder), ends past it (a long name) or starts left of the view (scrolled to the far right).
class FolderBrowserLabelTest : public ControlsFixture {
protected:
    // The folders d01/d02/... down to `depth`.
    static std::string Chain(int depth)
    {
        std::string path = "d01";
        for (int level = 2; level <= depth; ++level)
            path += (level < 10 ? "/d0" : "/d") + std::to_string(level);
        return path;
    }
    // The columns of the middle of the selected row that show the highlight: first and last.
    [[nodiscard]] std::pair<int, int> HighlightedColumns(TListBox& tree) const
    {
        const TRect row = tree.ItemRect(tree.ItemIndex());
        std::pair<int, int> columns{-1, -1};
        for (int x = 0; x < tree.ClientWidth(); ++x) {
            if (Shown(tree, {x, (row.top + row.bottom) / 2}) != Rgb(clHighlight))
                continue;
            if (columns.first < 0)
                columns.first = x;
            columns.second = x;
        }
        return columns;
    }
};

TEST_F(FolderBrowserLabelTest, TheKeysScrollTheSelectedLabelIntoView)
{
    const std::string longName = "a folder with a name far too long for the width of the folder browser's tree";
    const std::string cutName = Chain(7) + "/a name long enough to run past the edge";
    struct Row {
        const char* name;
        std::string start;
        std::vector<unsigned> keys;
        bool fromTheFarRight;
        std::string selected;
    };
    const Row rows[] = {
        {"a deep folder", Chain(17), {VK_RIGHT, VK_DOWN}, false, Chain(18)},
        {"a long name", Chain(8), {VK_UP}, false, cutName},
        {"back from the far right", longName, {VK_DOWN}, true, "b"},
    };
    TempDir dir;
    for (const std::string& folder : {Chain(18), cutName, longName, std::string("b")})
        fs::create_directories(dir / folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TFolderBrowser browser(nullptr);
        browser.Setup("", dir.Path().string(), (dir / row.start).string());
        browser.Show();
        ASSERT_TRUE(PumpUntil([] { return true; }));
        TListBox& tree = *browser.Tree();
        if (row.fromTheFarRight)
            (void)SendMessageA(tree.Handle(), WM_HSCROLL, SB_RIGHT, 0);
        for (const unsigned key : row.keys)
            m_display->InjectKeyPress(Id(browser), key);
        ASSERT_TRUE(PumpUntil([] { return true; }));
        ASSERT_EQ(browser.SelectedFolder(), (dir / row.selected).string());
        const auto [first, last] = HighlightedColumns(tree);
        EXPECT_GT(first, 0) << "the label starts in view";
        EXPECT_LT(last, tree.ClientWidth() - 1) << "and ends in view";
    }
}

// Closing the folder that holds the selection selects the closed folder, as a tree view does.
TEST_F(LongFolderBrowserTest, ClosingTheSelectedFoldersParentSelectsIt)
{
    m_browser->Setup("", m_dir.Path().string(), Path("f03/sub"));
    m_browser->Show();
    ASSERT_TRUE(PumpUntil([] { return true; }));
    Click(4, 24); // the box of f03
    ASSERT_TRUE(PumpUntil([] { return true; }));
    EXPECT_EQ(m_browser->SelectedFolder(), Path("f03"));
    EXPECT_EQ(m_browser->Tree()->Count(), 31);
}

// The start folder (or, when it is missing, the nearest folder above it) opens selected, its
// folders above open, and in view however far down the tree it lies, a few rows from the top so
// that what lies in it shows below it.
TEST_F(LongFolderBrowserTest, OpensWithTheStartFolderSelectedAndInView)
{
    for (const auto& [start, shown] : std::vector<std::pair<std::string, std::string>>{
             {"f25/sub", "f25/sub"}, {"f27/sub/not/made", "f27/sub"}, {"f02", "f02"}}) {
        SCOPED_TRACE(start);
        m_browser = std::make_unique<TFolderBrowser>(nullptr);
        m_browser->Setup("", m_dir.Path().string(), Path(start));
        m_browser->Show();
        ASSERT_TRUE(PumpUntil([] { return true; }));
        TListBox& tree = *m_browser->Tree();
        EXPECT_EQ(m_browser->SelectedFolder(), Path(shown));
        EXPECT_TRUE(RowInView(tree.ItemIndex())) << "top " << tree.TopIndex() << ", row " << tree.ItemIndex();
        // A few rows above it, and below it as many as the tree holds.
        EXPECT_EQ(tree.TopIndex(),
                  std::clamp(std::min(tree.ItemIndex() - 3, tree.Count() - VisibleRows()), 0, tree.Count()));
        const TRect row = tree.ItemRect(tree.ItemIndex());
        EXPECT_EQ(Shown(tree, {row.left + 70, (row.top + row.bottom) / 2}), Rgb(clHighlight));
    }
}

TEST_F(FolderBrowserTest, EscapeAndCancelLeaveTheFolderUnchosen)
{
    EXPECT_EQ(RunModal([&] { Key(VK_ESCAPE); }), mrCancel);
    EXPECT_EQ(RunModal([&] {
                  m_display->InjectClick(Id(*m_browser), InTopLevel(*m_browser->CancelButton(), {10, 10}));
              }),
              mrCancel);
}

TEST_F(FolderBrowserTest, LooksLikeAFolderDialog)
{
    m_browser->Setup("Please select a folder to install", Path(), Path("a/b"));
    m_browser->Show();
    ASSERT_TRUE(PumpUntil([] { return true; }));
    TListBox& tree = *m_browser->Tree();
    const auto middle = [&](int row) { return (tree.ItemRect(row).top + tree.ItemRect(row).bottom) / 2; };
    // Only the selected folder's label is highlighted, not the rest of its row.
    const TRect b = tree.ItemRect(2);
    EXPECT_EQ(Shown(tree, {b.left + 70, middle(2)}), Rgb(clHighlight));
    EXPECT_EQ(Shown(tree, {b.right - 10, middle(2)}), Rgb(clWindow));
    // Dotted tree lines: down the first level past "a" to "z", and across to each folder.
    const auto dotted = [&](POINT from, POINT step, int length) {
        int grey = 0;
        for (int i = 0; i < length; ++i)
            grey += Shown(tree, {from.x + step.x * i, from.y + step.y * i}) == Rgb(clGray) ? 1 : 0;
        return grey == length / 2 || grey == (length + 1) / 2;
    };
    EXPECT_TRUE(dotted({24, tree.ItemRect(2).top}, {0, 1}, tree.ItemRect(2).bottom - tree.ItemRect(2).top));
    EXPECT_TRUE(dotted({29, middle(3)}, {1, 0}, 4));
    const auto path = fs::path(MODEM_TEST_PICTURES) / "folder-browser.png";
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(m_display->SaveWindowPng(Id(*m_browser), path));
    EXPECT_EQ(m_errors, std::vector<std::string>{});
}

} // namespace
