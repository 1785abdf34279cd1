#pragma once

// The manager's own message boxes on a private X server, with and without a window manager: each
// opened by the mouse or by the keyboard and answered with each of its buttons, by the mouse and
// by the keys, twenty times over, while the program must keep answering (its main timer keeps
// polling the modem, and every box is painted). The database or the modem's transcript shows that
// each answer did what it says.

#include "DatabaseRows.h"
#include "ManagerOnXFixture.h"

#include "modem/store/ModemDatabase.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where a part of the main window's client area lies (its form data).
struct TClientPoint {
    int x;
    int y;
};

enum class TOpen { Mouse, Keyboard };

// What a box's answer leaves focused: the box gives the focus back to the button that opened it,
// unless the answer's work moves it (an OK that closes the panel, a page that focuses a field).
enum class TFocusAfter { Opener, OpenerUnlessOk, Elsewhere };

// A box of the manager: its title, its buttons (OK, or OK and Cancel), how a user opens it, what an
// OK must find and set up again before the next opening, and how the keyboard reaches the opener.
struct TBoxUnderTest {
    std::string title;
    int buttons;
    std::function<void(TOpen)> open;
    std::function<void(const std::string& when)> afterOk = [](const std::string&) {};
    TFocusAfter focusAfter = TFocusAfter::Opener;
    std::function<void()> focusOpener = [] {};
};

// A popup menu's item, counted in its column: the items and separators above it and in the whole
// column; the last column when the menu is split into columns.
struct TMenuItemPlace {
    int itemsAbove;
    int separatorsAbove;
    int items;
    int separators;
    bool lastColumn = false;
};

class MessageBoxesOnXTest : public ManagerOnXFixture {
public:
    static constexpr int Rounds = 20;

protected:
    void SetUp() override
    {
        ManagerOnXFixture::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            m_frame = ReadSkinFrame();
    }

    // Starts the manager, ready once its main timer polls the signal.
    void Start()
    {
        StartManager();
        ASSERT_TRUE(AwaitAnswering(
            [&] { return m_modem->GetTranscript().Text().find("AT+CSQ") != std::string::npos && MainWindow(); },
            "the main window"));
    }

    [[nodiscard]] std::optional<XDesktop::Place> MainWindow() const;
    [[nodiscard]] std::optional<std::uint32_t> ClientPixel(TClientPoint point) const;
    void Click(TClientPoint point, int button = 1) const;
    void Key(const std::string& key) const { ASSERT_TRUE(m_input->Key(key)) << key; }
    // Presses the button at `point` and lets go beside it: the button takes the focus, unpressed.
    void FocusWithoutPressing(TClientPoint point) const;
    // The opening of a box by its button: a click, or Space on the button with the focus.
    [[nodiscard]] std::function<void(TOpen)> PressButton(TClientPoint button) const;
    // Right-clicks `at` and chooses the item of the popup menu by the mouse or by Down keys.
    void ChooseFromPopupMenu(TClientPoint at, const TMenuItemPlace& item, int downs, TOpen way);

    // The screen once it has changed after `action` and then stood still for a moment.
    void AwaitScreenAfter(const std::function<void()>& action) const;
    // Runs `action` and waits until the screen shows something else at `watch`, a point of the
    // window that what the action opens paints over.
    void AwaitChangeAt(TClientPoint watch, const std::function<void()>& action);
    // The screen once it has stood still for a moment: what an answer set going has settled.
    void AwaitStill() const;
    void SaveScreen(const std::string& name) const;

    // Opens the box `open`'s way and answers it with each of its buttons by the mouse and by the
    // keys, `rounds` times over.
    void ExerciseBox(const TBoxUnderTest& subject, TOpen open, int rounds = Rounds);

    // The manager's database in its folder: rows written before it starts, counted as it works.
    [[nodiscard]] std::string Connection() const;
    // Appends `count` rows to `table`, the i-th filled by `fill`.
    void AddRows(const std::string& table, int count, const std::function<void(TADOQuery&, int)>& fill) const;
    [[nodiscard]] std::size_t CountRows(const std::string& table) const;
    [[nodiscard]] std::vector<std::string> Rows(const std::string& sql, const std::vector<std::string>& fields) const
    {
        return DatabaseRows(Connection(), sql, fields);
    }

    TSkinFrame m_frame;

private:
    [[nodiscard]] bool CaptionShown(const XDesktop::Place& place) const;
    [[nodiscard]] std::optional<XDesktop::Place> PaintedBox(const std::string& title) const;
    [[nodiscard]] XDesktop::Place AwaitBox(const std::string& title, const std::string& when);
    void AwaitBoxGone(const std::string& title, const XDesktop::Place& box, const std::string& when);
    void Answer(const TBoxUnderTest& subject, const XDesktop::Place& box, bool ok, TOpen way) const;
};
