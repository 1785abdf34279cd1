/*
 * Drives the manager's message boxes through an X server for tests: it starts the manager over an
 * optionally seeded database, finds its main window by size, and turns client-area points into
 * screen points using the skin frame read in SetUp. A box is found by title among the shown
 * windows, skipping any of the main window's size. It counts as painted only when a pixel of its
 * caption bar has the skin's title colour. ExerciseBox runs each step in turn: open the box, await
 * it painted, answer it, await it gone, then report OK or Cancel to the subject. Database helpers
 * read and write the manager's file behind its back.
 */
#include "MessageBoxesOnXFixture.h"

#include "apps/modem/store/ModemDatabase.h"

void MessageBoxesOnXFixture::SetUp()
{
    ManagerOnXFixture::SetUp();
    // A skipped fixture never reads the skin frame, so m_frame keeps its default value.
    if (!IsSkipped())
        m_frame = ReadSkinFrame();
}

void MessageBoxesOnXFixture::Start(const std::vector<std::string>& seedSql)
{
    // With no seeds the manager creates its database itself; with seeds the database is registered
    // first so the statements have tables to fill.
    if (!seedSql.empty()) {
        // The manager's own schema and templates, as it would create the database itself.
        RegisterModemDatabase();
        for (const std::string& statement : seedSql)
            Execute(statement);
    }
    StartManager();
    // Ready once its main timer polls the signal.
    const testing::AssertionResult ready = AwaitAnswering(
        [&] { return m_modem->GetTranscript().Text().find("AT+CSQ") != std::string::npos && MainWindow(); },
        "the main window");
    // The screen is saved before the assertion, because a failing ASSERT_TRUE returns from Start
    // at once.
    if (!ready)
        SaveScreen("no-main-window");
    ASSERT_TRUE(ready) << ShownManagerWindows() << "\nmodem:\n" << m_modem->GetTranscript().Text();
}

std::string MessageBoxesOnXFixture::ShownManagerWindows() const
{
    std::string shown = "shown \"USB MODEM\" windows:";
    // Each window is listed as width x height + left + top, for example " 432x404+10+20".
    for (const Xdotool::Place& window : m_input->ShownWindows("USB MODEM"))
        shown += " " + std::to_string(window.width) + "x" + std::to_string(window.height) + "+" +
                 std::to_string(window.left) + "+" + std::to_string(window.top);
    return shown;
}

std::optional<Xdotool::Place> MessageBoxesOnXFixture::MainWindow() const
{
    // Size tells the main window apart from a box that shares its title.
    for (const Xdotool::Place& window : m_input->ShownWindows("USB MODEM"))
        if (window.width == MainWidth && window.height == MainHeight)
            return window;
    return std::nullopt;
}

std::optional<POINT> MessageBoxesOnXFixture::OnScreen(TClientPoint point) const
{
    const auto window = MainWindow();
    if (!window)
        return std::nullopt;
    // Example: with the window at 100,50, a leftWidth of 4 and a titleHeight of 22, the point
    // 126,24 lands at 230,96.
    return POINT{window->left + m_frame.leftWidth + point.x, window->top + m_frame.titleHeight + point.y};
}

void MessageBoxesOnXFixture::Click(TClientPoint point, int button) const
{
    const auto at = OnScreen(point);
    // This fails and returns while the main window is not shown.
    ASSERT_TRUE(at);
    ASSERT_TRUE(m_input->Click(at->x, at->y, button));
}

void MessageBoxesOnXFixture::DoubleClick(TClientPoint point) const
{
    const auto at = OnScreen(point);
    ASSERT_TRUE(at);
    ASSERT_TRUE(m_input->DoubleClick(at->x, at->y));
}

void MessageBoxesOnXFixture::AwaitScreenAfter(const std::function<void()>& action) const
{
    // The shot before the action is the baseline that the awaited screen must differ from.
    const Screenshot before = *TakeXScreenshot(m_server->Name());
    // The wait's result is discarded; a screen that never settles is left for later checks to
    // catch.
    action();
    (void)AwaitStillScreen(
        m_server->Name(), [&](const Screenshot& shot) { return shot.pixels != before.pixels; },
        std::chrono::milliseconds(250), Patience);
}

// Every shot passes the test, so only the 300 ms of stillness is awaited.
void MessageBoxesOnXFixture::AwaitSettledScreen() const
{
    (void)AwaitStillScreen(
        m_server->Name(), [](const Screenshot&) { return true; }, std::chrono::milliseconds(300), Patience);
}

void MessageBoxesOnXFixture::ChooseFromMenu(TClientPoint at, TMenuPick item, TOpen way) const
{
    if (way == TOpen::Mouse) {
        // The menu opens with its top left corner at the pointer.
        AwaitScreenAfter([&] { Click(at, 3); });
        // The item's offset is added to the right-click point, because the menu opens with its
        // corner at the pointer.
        Click({at.x + item.at.x, at.y + item.at.y});
        return;
    }
    // Shift+F10 opens the focused control's menu; Down is then pressed item.downs times.
    AwaitScreenAfter([&] { Key("shift+F10"); });
    for (int down = 0; down < item.downs; ++down)
        Key("Down");
    Key("Return");
}

std::function<void(TOpen)> MessageBoxesOnXFixture::Press(TClientPoint at) const
{
    // The lambda captures this and at by value, so it must not outlive the fixture.
    return [this, at](TOpen way) {
        if (way == TOpen::Mouse)
            Click(at);
        else
            Key("space");
    };
}

bool MessageBoxesOnXFixture::CaptionShown(const Xdotool::Place& place) const
{
    // The pixel sampled is at mid-width, a third of the way down the title bar: a width of 300 and
    // a titleHeight of 24 give left+150, top+8.
    return m_input->ScreenPixel(place.left + place.width / 2, place.top + m_frame.titleHeight / 3) ==
           m_frame.titleColour;
}

std::optional<Xdotool::Place> MessageBoxesOnXFixture::PaintedBox(const std::string& title) const
{
    for (const Xdotool::Place& box : m_input->ShownWindows(title)) {
        if (box.width == MainWidth && box.height == MainHeight)
            continue;
        if (CaptionShown(box))
            return box;
    }
    return std::nullopt;
}

Xdotool::Place MessageBoxesOnXFixture::AwaitBox(const std::string& title, const std::string& when)
{
    std::optional<Xdotool::Place> box;
    const testing::AssertionResult shown =
        AwaitAnswering([&] { return (box = PaintedBox(title)).has_value(); }, "the box " + title + when);
    // EXPECT lets SaveScreen run; on failure an empty Place is returned, and callers check
    // HasFailure.
    EXPECT_TRUE(shown);
    if (!shown)
        SaveScreen("box-missing");
    return box.value_or(Xdotool::Place{});
}

void MessageBoxesOnXFixture::Answer(const Xdotool::Place& box, TAnswer answer, int buttons) const
{
    switch (answer) {
    case TAnswer::MouseOk:
        // Button index 0 is OK and 1 is Cancel, placed among `buttons` buttons above the frame's
        // bottom edge.
        ASSERT_TRUE(m_input->ClickMessageBoxButton(box, 0, buttons, m_frame.bottomHeight));
        break;
    case TAnswer::MouseCancel:
        ASSERT_TRUE(m_input->ClickMessageBoxButton(box, 1, buttons, m_frame.bottomHeight));
        break;
    case TAnswer::KeyOk:
        Key("Return");
        break;
    case TAnswer::KeyCancel:
        Key("Escape");
        break;
    }
}

void MessageBoxesOnXFixture::AwaitBoxGone(const std::string& title, const Xdotool::Place& box, const std::string& when)
{
    // Gone means that no painted box has the title, and that the old caption pixel no longer has
    // the title colour.
    const auto gone = [&] { return !PaintedBox(title) && !CaptionShown(box); };
    const testing::AssertionResult closed = AwaitAnswering(gone, "the box " + title + " to close" + when);
    EXPECT_TRUE(closed);
    if (!closed)
        SaveScreen("box-stays");
}

void MessageBoxesOnXFixture::ExerciseBox(const TBoxUnderTest& subject)
{
    // The subject's own steps are used if it has any, else the question steps for two buttons and
    // the warning steps otherwise.
    const auto steps = !subject.steps.empty() ? subject.steps
                       : subject.buttons == 2 ? std::span<const TBoxStep>(QuestionSteps)
                                              : std::span<const TBoxStep>(WarningSteps);
    OpenEveryWay(
        steps,
        [&](const TBoxStep& step, const std::string& when) {
            subject.open(step.open);
            // Each HasFailure check ends the step before it acts on a box that is missing.
            if (HasFailure())
                return;
            const Xdotool::Place box = AwaitBox(subject.title, when);
            if (HasFailure())
                return;
            Answer(box, step.answer, subject.buttons);
            AwaitBoxGone(subject.title, box, when);
            if (HasFailure())
                return;
            const bool ok = step.answer == TAnswer::MouseOk || step.answer == TAnswer::KeyOk;
            // Only OK waits for a still screen, since that answer may refresh a grid.
            if (ok)
                AwaitSettledScreen();
            subject.answered(ok ? TReply::Ok : TReply::Cancel, when);
        },
        subject.openings);
    EXPECT_FALSE(HasFailure()) << Errors();
}

std::string MessageBoxesOnXFixture::Connection() const
{
    // This is a Jet OLE DB connection string pointing at the manager's file in the app folder.
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (m_dir / "app").string() +
           "/USB MODEM.mdb;Persist Security Info=True";
}

std::size_t MessageBoxesOnXFixture::Count(const std::string& table) const
{
    // Rows are counted by selecting NAME, so the table must have that column.
    return Rows("SELECT NAME FROM " + table, {"NAME"}).size();
}

void MessageBoxesOnXFixture::AwaitCount(const std::string& table, std::size_t expected, const std::string& when)
{
    // Count is queried again for the message, so it may differ from the count the wait last saw.
    EXPECT_TRUE(
        AwaitAnswering([&] { return Count(table) == expected; }, std::to_string(expected) + " rows in " + table + when))
        << Count(table) << " rows";
}
