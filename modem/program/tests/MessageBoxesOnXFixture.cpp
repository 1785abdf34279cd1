/*
 * Drives the manager's main window on the X server by client-area points: the window is found by
 * its title and size, and each point is shifted by the skin frame's left width and title height
 * into screen coordinates. ExerciseBox repeats, in each round, every answer the box allows: it
 * focuses the opener when a keyboard opening needs it, opens the box, waits for its skinned
 * caption, answers, waits for it to close, runs afterOk after an OK and notes where the focus
 * rests.
 */
#include "MessageBoxesOnXFixture.h"

namespace {

// The main window, frame included (a box may share its title).
constexpr int MainWidth = 432;
// Only the main window has this size, so a box titled "USB MODEM" is told from it by size alone.
constexpr int MainHeight = 404;

// The window system's pop-up menu: a raised frame, separators this high, its items sharing the
// rest of each column.
constexpr int MenuFrame = 3;
// A menu item's height is found by taking both frame edges and every separator off the menu's
// height.
constexpr int MenuSeparatorHeight = 8;

// OK and Cancel (a box with one button: OK alone), each by the mouse and by the keys.
struct TAnswer {
    bool ok;
    TOpen way;
};
// A question gets four openings per round in this order and a one-button warning two, so twenty
// rounds open 80 and 40 boxes.
constexpr TAnswer QuestionAnswers[] = {
    {true, TOpen::Mouse}, {false, TOpen::Mouse}, {true, TOpen::Keyboard}, {false, TOpen::Keyboard}};
constexpr TAnswer WarningAnswers[] = {{true, TOpen::Mouse}, {true, TOpen::Keyboard}};

} // namespace

std::optional<XDesktop::Place> MessageBoxesOnXTest::MainWindow() const
{
    // The first window of that title with the main window's size; none gives nullopt, which fails
    // the assertions in Click and FocusWithoutPressing.
    for (const XDesktop::Place& window : m_input->ShownWindows("USB MODEM"))
        if (window.width == MainWidth && window.height == MainHeight)
            return window;
    return std::nullopt;
}

void MessageBoxesOnXTest::Click(TClientPoint point, int button) const
{
    const auto window = MainWindow();
    ASSERT_TRUE(window);
    // For example, a point (361, 106) in a window at (100, 50) with a 4-pixel left edge and a
    // 24-pixel title bar is clicked at (465, 180).
    ASSERT_TRUE(
        m_input->Click(window->left + m_frame.leftWidth + point.x, window->top + m_frame.titleHeight + point.y, button));
}

std::optional<std::uint32_t> MessageBoxesOnXTest::ClientPixel(TClientPoint point) const
{
    const auto window = MainWindow();
    if (!window)
        return std::nullopt;
    return m_input->ScreenPixel(window->left + m_frame.leftWidth + point.x, window->top + m_frame.titleHeight + point.y);
}

void MessageBoxesOnXTest::AwaitChangeAt(TClientPoint watch, const std::function<void()>& action)
{
    const auto before = ClientPixel(watch);
    action();
    ASSERT_TRUE(AwaitAnswering([&] { return ClientPixel(watch) != before; }, "a change where the action shows"));
}

void MessageBoxesOnXTest::FocusWithoutPressing(TClientPoint point) const
{
    const auto window = MainWindow();
    ASSERT_TRUE(window);
    const int x = window->left + m_frame.leftWidth + point.x, y = window->top + m_frame.titleHeight + point.y;
    // The drag ends 60 pixels below where it began, so the button is released away from its face.
    constexpr int Aside = 60; // off any button's face
    ASSERT_TRUE(m_input->Drag(x, y, x, y + Aside));
}

std::function<void(TOpen)> MessageBoxesOnXTest::PressButton(TClientPoint button) const
{
    return [this, button](TOpen way) {
        // Space goes to whatever has the focus, which is why ExerciseBox focuses the opener before
        // a keyboard opening.
        if (way == TOpen::Mouse)
            Click(button);
        else
            Key("space");
    };
}

void MessageBoxesOnXTest::ChooseFromPopupMenu(TClientPoint at, const TMenuItemPlace& item, int downs, TOpen way)
{
    const Screenshot before = *TakeXScreenshot(m_server->Name());
    Click(at, 3);
    // Shown and painted: the menu takes the keys from then on.
    std::optional<XDesktop::Place> menu;
    const auto painted = [&] {
        const auto popups = m_input->ShownPopups(); // the topmost last
        if (popups.empty())
            return false;
        menu = popups.back();
        const int x = menu->left + menu->width / 2, y = menu->top + menu->height / 2;
        // The menu counts as painted once its centre pixel differs from the screenshot taken
        // before the right-click.
        return m_input->ScreenPixel(x, y) != before.At(x, y);
    };
    ASSERT_TRUE(AwaitAnswering(painted, "the popup menu"));
    // The menu takes the keys once it has settled: its first paint may come before it tracks them.
    AwaitStill();
    // By the keys the item is reached by counting Downs and chosen with Return, so no menu
    // geometry is needed.
    if (way == TOpen::Keyboard) {
        for (int down = 0; down < downs; ++down)
            Key("Down");
        Key("Return");
        return;
    }
    // For the list menu (4 items, 2 separators) at 120 pixels high: (120 - 6 - 16) / 4 = 24 per
    // item, so Delete's centre lies 3 + 24 + 8 + 12 = 47 pixels below the menu's top.
    const int itemHeight = (menu->height - 2 * MenuFrame - item.separators * MenuSeparatorHeight) / item.items;
    const int y = menu->top + MenuFrame + item.itemsAbove * itemHeight + item.separatorsAbove * MenuSeparatorHeight +
                  itemHeight / 2;
    constexpr int IntoLastColumn = 16;
    // In a split menu the click lands 16 pixels inside the right frame, within the last column;
    // otherwise at the middle.
    const int x = item.lastColumn ? menu->left + menu->width - MenuFrame - IntoLastColumn : menu->left + menu->width / 2;
    ASSERT_TRUE(m_input->Click(x, y));
}

void MessageBoxesOnXTest::AwaitScreenAfter(const std::function<void()>& action) const
{
    const Screenshot before = *TakeXScreenshot(m_server->Name());
    action();
    (void)AwaitStillScreen(m_server->Name(), [&](const Screenshot& shot) { return shot.pixels != before.pixels; },
                           std::chrono::milliseconds(250), Patience);
}

void MessageBoxesOnXTest::AwaitStill() const
{
    (void)AwaitStillScreen(m_server->Name(), [](const Screenshot&) { return true; }, std::chrono::milliseconds(250),
                           Patience);
}

void MessageBoxesOnXTest::SaveScreen(const std::string& name) const
{
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test's name ends in a slash and its parameter; that part is cut off and the
    // desktop's name is appended instead.
    test = test.substr(0, test.find('/'));
    if (const auto shot = TakeXScreenshot(m_server->Name()))
        Save(*shot, test + "-" + name + "-" + DesktopName(GetParam()));
}

// Whether the screen shows the skin's caption bar where the caption of a window at `place` is.
bool MessageBoxesOnXTest::CaptionShown(const XDesktop::Place& place) const
{
    // The pixel sampled lies mid-width, a third of the way down the title bar.
    return m_input->ScreenPixel(place.left + place.width / 2, place.top + m_frame.titleHeight / 3) == m_frame.titleColour;
}

// The box titled `title` shown and painted: its caption bar wears the skin.
std::optional<XDesktop::Place> MessageBoxesOnXTest::PaintedBox(const std::string& title) const
{
    for (const XDesktop::Place& box : m_input->ShownWindows(title)) {
        if (box.width == MainWidth && box.height == MainHeight)
            continue;
        if (CaptionShown(box))
            return box;
    }
    return std::nullopt;
}

XDesktop::Place MessageBoxesOnXTest::AwaitBox(const std::string& title, const std::string& when)
{
    std::optional<XDesktop::Place> box;
    const testing::AssertionResult shown =
        AwaitAnswering([&] { return (box = PaintedBox(title)).has_value(); }, "the box " + title + when);
    EXPECT_TRUE(shown);
    // On failure the screen is saved and an empty place returned; the HasFailure assertion in
    // ExerciseBox then stops the round.
    if (!shown)
        SaveScreen("box-missing");
    return box.value_or(XDesktop::Place{});
}

// The box gone, and the main window painted again where its caption was.
void MessageBoxesOnXTest::AwaitBoxGone(const std::string& title, const XDesktop::Place& box, const std::string& when)
{
    // Closed means no painted box of that title remains and the caption pixel at the box's old
    // place no longer shows the skin colour.
    const auto gone = [&] { return !PaintedBox(title) && !CaptionShown(box); };
    const testing::AssertionResult closed = AwaitAnswering(gone, "the box " + title + " to close" + when);
    EXPECT_TRUE(closed);
    if (!closed)
        SaveScreen("box-stays");
}

void MessageBoxesOnXTest::Answer(const TBoxUnderTest& subject, const XDesktop::Place& box, bool ok, TOpen way) const
{
    if (way == TOpen::Mouse)
        ASSERT_TRUE(m_input->ClickMessageBoxButton(box, ok ? 0 : 1, subject.buttons, m_frame.bottomHeight));
    else
        Key(ok ? "Return" : "Escape");
}

void MessageBoxesOnXTest::ExerciseBox(const TBoxUnderTest& subject, TOpen open, int rounds)
{
    const auto answers = subject.buttons == 2 ? std::span<const TAnswer>(QuestionAnswers)
                                              : std::span<const TAnswer>(WarningAnswers);
    bool openerFocused = false;
    for (int round = 1; round <= rounds; ++round)
        for (const TAnswer& answer : answers) {
            const std::string when = " (round " + std::to_string(round) + (answer.ok ? ", OK" : ", Cancel") +
                                     (answer.way == TOpen::Mouse ? " clicked)" : " by key)");
            if (open == TOpen::Keyboard && !openerFocused)
                subject.focusOpener();
            subject.open(open);
            const XDesktop::Place box = AwaitBox(subject.title, when);
            ASSERT_FALSE(HasFailure()) << Errors();
            const bool ok = answer.ok;
            Answer(subject, box, ok, answer.way);
            AwaitBoxGone(subject.title, box, when);
            ASSERT_FALSE(HasFailure()) << Errors();
            if (ok)
                subject.afterOk(when);
            ASSERT_FALSE(HasFailure()) << Errors();
            // For example, OpenerUnlessOk after a Cancel gives true and the next keyboard opening
            // presses Space at once, while after an OK it gives false and focusOpener runs again;
            // Elsewhere always gives false.
            openerFocused = subject.focusAfter == TFocusAfter::Opener ||
                            (subject.focusAfter == TFocusAfter::OpenerUnlessOk && !ok);
        }
}

std::string MessageBoxesOnXTest::Connection() const
{
    return ModemConnectionString((m_dir / "app").string() + "/");
}

void MessageBoxesOnXTest::AddRows(const std::string& table, int count,
                                  const std::function<void(TADOQuery&, int)>& fill) const
{
    RegisterModemDatabase();
    TADOQuery writer(nullptr);
    writer.SetConnectionString(Connection());
    writer.SQL()->SetText("SELECT * FROM " + table);
    writer.Open();
    for (int row = 0; row < count; ++row) {
        writer.Append();
        fill(writer, row);
        writer.Post();
    }
}

std::size_t MessageBoxesOnXTest::CountRows(const std::string& table) const
{
    return Rows("SELECT * FROM " + table, {"NUM"}).size();
}
