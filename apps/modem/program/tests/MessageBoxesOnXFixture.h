#pragma once

#include "DatabaseRows.h"
#include "ManagerOnXFixture.h"
#include "tests/support/BoxOpenings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A point of the main window's client area (from its form data).
struct TClientPoint {
    int x;
    int y;
};

// The main window, frame included (a box may share its title).
constexpr int MainWidth = 432;
constexpr int MainHeight = 404;

// A pop-up menu's items, as the window system lays them out: a raised frame, then each item one
// line of the menu font high and each separator a fixed height; an item that breaks the menu
// starts a new column.
constexpr int MenuBorder = 3;
constexpr int MenuItemHeight = 17;
constexpr int MenuSeparatorHeight = 8;

// The middle of a menu's row below `items` items and `separators` separators of its column.
[[nodiscard]] constexpr int MenuRow(int items, int separators)
{
    return MenuBorder + items * MenuItemHeight + separators * MenuSeparatorHeight + MenuItemHeight / 2;
}

// An item of a pop-up menu: how many presses of Down reach it (separators are passed over), and
// where it lies from the menu's top left corner.
struct TMenuPick {
    int downs;
    TClientPoint at;
};

enum class TOpen { Mouse, Keyboard };
enum class TAnswer { MouseOk, MouseCancel, KeyOk, KeyCancel };
enum class TReply { Ok, Cancel };

struct TBoxStep {
    TOpen open;
    TAnswer answer;
};

// Every way of opening with every way of answering. The keyboard opens a box with Space on the
// button that has the focus, which a click on it or the box's answer has left there; after OK
// the page may need setting up again, so a mouse opening follows each.
// clang-format off
constexpr TBoxStep QuestionSteps[] = {
    {TOpen::Mouse, TAnswer::MouseCancel},  {TOpen::Keyboard, TAnswer::KeyCancel}, {TOpen::Keyboard, TAnswer::MouseCancel},
    {TOpen::Mouse, TAnswer::KeyCancel},    {TOpen::Keyboard, TAnswer::MouseOk},   {TOpen::Mouse, TAnswer::KeyOk},
    {TOpen::Mouse, TAnswer::MouseOk},      {TOpen::Mouse, TAnswer::MouseCancel},  {TOpen::Keyboard, TAnswer::KeyOk},
};
// clang-format on
constexpr TBoxStep WarningSteps[] = {
    {TOpen::Mouse, TAnswer::MouseOk},
    {TOpen::Keyboard, TAnswer::KeyOk},
    {TOpen::Keyboard, TAnswer::MouseOk},
    {TOpen::Mouse, TAnswer::KeyOk},
};

// A box of the manager: its title, its buttons (OK, or OK and Cancel), how it is opened each
// way, and what each answer must have done (and set up again before the next opening). The
// steps are those of a question or a warning unless a test names its own.
struct TBoxUnderTest {
    std::string title;
    int buttons;
    std::function<void(TOpen)> open;
    std::function<void(TReply, const std::string& when)> answered = [](TReply, const std::string&) {};
    std::span<const TBoxStep> steps = {};
    int openings = BoxOpenings;
};

// The manager's message boxes opened and answered through the X server, while the program must
// keep answering: its main timer keeps polling the modem, and every box is painted.
class MessageBoxesOnXFixture : public ManagerOnXFixture {
protected:
    void SetUp() override;

    // Starts the manager over a database that holds what the statements of `seedSql` put in it,
    // and waits for its main window.
    void Start(const std::vector<std::string>& seedSql = {});

    [[nodiscard]] std::optional<Xdotool::Place> MainWindow() const;
    // The places of the shown windows titled "USB MODEM", for a failure's message.
    [[nodiscard]] std::string ShownManagerWindows() const;
    void Click(TClientPoint point, int button = 1) const;
    void DoubleClick(TClientPoint point) const;
    void Key(const std::string& key) const { ASSERT_TRUE(m_input->Key(key)); }
    void Type(const std::string& text) const { ASSERT_TRUE(m_input->Type(text)); }

    // The screen once it has changed after `action` and then stood still for a moment.
    void AwaitScreenAfter(const std::function<void()>& action) const;
    // The screen once it has stood still for a moment: a grid refreshed after an answer that
    // changed its rows is open again (it closes, pauses while handling messages and opens again,
    // and a menu opened in that pause finds no rows).
    void AwaitSettledScreen() const;

    // Opens the pop-up menu of the control at `at` and chooses `item`: by a right click and a
    // click on the item, or by Shift+F10 on the focused control and the arrow keys.
    void ChooseFromMenu(TClientPoint at, TMenuPick item, TOpen way) const;
    // Opens with a click on the button at `at`, or Space on it when it has the focus.
    [[nodiscard]] std::function<void(TOpen)> Press(TClientPoint at) const;

    // The box titled `title` shown and painted: its caption bar wears the skin.
    [[nodiscard]] std::optional<Xdotool::Place> PaintedBox(const std::string& title) const;
    [[nodiscard]] Xdotool::Place AwaitBox(const std::string& title, const std::string& when);
    // Answers the box at `box` the given way.
    void Answer(const Xdotool::Place& box, TAnswer answer, int buttons) const;
    // The box gone, and the main window painted again where its caption was.
    void AwaitBoxGone(const std::string& title, const Xdotool::Place& box, const std::string& when);

    // Opens and answers the box every way, BoxOpenings times.
    void ExerciseBox(const TBoxUnderTest& subject);

    // The database the manager keeps in its folder, read and written behind its back.
    [[nodiscard]] std::string Connection() const;
    [[nodiscard]] std::vector<std::string> Rows(const std::string& sql, const std::vector<std::string>& fields) const
    {
        return DatabaseRows(Connection(), sql, fields);
    }
    // The rows of a table that has a NAME column.
    [[nodiscard]] std::size_t Count(const std::string& table) const;
    void Execute(const std::string& sql) const { ExecuteSql(Connection(), sql); }
    // Waits until the table holds `expected` rows.
    void AwaitCount(const std::string& table, std::size_t expected, const std::string& when);

    TSkinFrame m_frame;

private:
    [[nodiscard]] bool CaptionShown(const Xdotool::Place& place) const;
    // Where a point of the main window's client area is on the screen; nullopt while it is not shown.
    [[nodiscard]] std::optional<POINT> OnScreen(TClientPoint point) const;
};
