/*
 * Drives the grid's in-place cell editor with simulated keys, mouse clicks and read-back pixels,
 * over a small orders table and, in the last test, a hundred-thousand-row people table.
 * CellEditorFixture creates the table, binds four columns and gives them pick lists and key lists.
 * Each test moves to a column, opens the editor with F2 or by typing, and then checks up to three
 * levels of state. Shown and Selected give the editor's text and selection, FieldByName gives the
 * dataset's field, and Stored gives the database row. This separates an edit written to the field
 * from a record posted when the row is left.
 */
#include "libs/grid/core/editing/DBGridInplaceEdit.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/controls/Edit.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Orders with a name, a city chosen from a pick list, a kind stored as a key and shown by name,
// and a quantity the table keeps from going below 0, in a grid that edits.
class CellEditorFixture : public DBGridFixture {
protected:
    // Grid column indexes in the order SetUp adds the columns, starting at 1, so CityCol is 2,
    // KindCol 3 and QtyCol 4.
    enum : int { NameCol = 1, CityCol, KindCol, QtyCol };

    // The base SetUp runs first and the options are set after the query is shown. The final Pump
    // settles the grid before any test acts on it.
    void SetUp() override
    {
        DBGridFixture::SetUp();
        // The CHECK on QTY lets the database refuse a negative quantity, which the failed-post
        // test relies on.
        Exec("CREATE TABLE O (ID INTEGER PRIMARY KEY, NAME TEXT(20), CITY TEXT(20), KIND INTEGER, "
             "QTY INTEGER CHECK (QTY >= 0))");
        // Record 1 (Ann, Lyon, kind 2, qty 5) is the one most tests edit. Record 3 has a NULL
        // city, which the required-field test reaches with Ctrl+End.
        Exec("INSERT INTO O VALUES (1, 'Ann', 'Lyon', 2, 5), (2, 'Bob', 'Paris', 1, 7), (3, 'Cy', NULL, 3, 0)");
        ShowQuery("SELECT ID, NAME, CITY, KIND, QTY FROM O ORDER BY ID", [this](TDBGridGx& grid) {
            m_name = AddColumn(grid, "NAME");
            m_city = AddColumn(grid, "CITY");
            // The item order matters: Lyon is item 1, so the item before it is London and the item
            // after it is Paris.
            m_city->PickList()->SetText("London\nLyon\nParis");
            m_kind = AddColumn(grid, "KIND");
            // Keys and names pair by position, so key 1 shows as One, 2 as Two and 3 as Three, and
            // Ann's KIND of 2 shows as "Two".
            m_kind->KeyList()->SetText("1\n2\n3");
            m_kind->PickList()->SetText("One\nTwo\nThree");
            m_qty = AddColumn(grid, "QTY");
        });
        m_db->SetOptions(DefaultDBGridOptions);
        Pump();
    }

    // Appends a column bound to the named field, with a width of 80, and returns it so that SetUp
    // can keep a pointer to it.
    static TColumnGx* AddColumn(TDBGridGx& grid, const std::string& field)
    {
        TColumnGx* column = grid.Columns().Add();
        column->SetFieldName(field);
        column->SetWidth(80);
        return column;
    }

    // Changes only the current column, not the record. Pump runs the pending messages so the move
    // has taken effect before any check.
    void GoTo(int col)
    {
        m_db->SetCol(col);
        Pump();
    }

    [[nodiscard]] TDBGridInplaceEdit* Editor() const
    {
        // dynamic_cast yields nullptr when the grid's editor is not this type or does not exist.
        // Callers use the result directly, so they need the editor to have been created already,
        // for example by F2 or typing.
        return dynamic_cast<TDBGridInplaceEdit*>(m_db->InplaceEditor());
    }

    // Returning "<hidden>" lets a test assert "closed" with the same string comparison it uses for
    // the text.
    [[nodiscard]] std::string Shown() const { return m_db->EditorShowing() ? Editor()->Text() : "<hidden>"; }

    // Takes SelLength bytes from SelStart. With "London" completed from "L", SelStart 1 and
    // SelLength 5 give "ondon". With a two-byte character after Z in "Z..rich", SelStart 3 and
    // SelLength 4 give "rich".
    [[nodiscard]] std::string Selected() const
    {
        TDBGridInplaceEdit* editor = Editor();
        return editor->Text().substr(static_cast<std::size_t>(editor->SelStart()),
                                     static_cast<std::size_t>(editor->SelLength()));
    }

    // Reads through a separate query, so it sees only what has been posted to the database and not
    // the grid's pending edit. A NULL value comes back as "<null>".
    [[nodiscard]] std::string Stored(const std::string& field, int id) const
    {
        auto query = Query("SELECT " + field + " FROM O WHERE ID = " + std::to_string(id));
        query->Open();
        TField* value = query->FieldByName(field);
        return value->IsNull() ? "<null>" : value->AsString();
    }

    // A click on the editor's button: its upper or lower half.
    void ClickButton(bool upperHalf)
    {
        // x is the button's horizontal middle. y is 2 pixels below its top or 3 pixels above its
        // bottom, which keeps the click inside the chosen half. The click is sent to the editor's
        // window.
        const TRect button = Editor()->ButtonRect();
        const int y = upperHalf ? button.top + 2 : button.bottom - 3;
        MouseInput(*m_display).Click(Editor()->Handle(), {(button.left + button.right) / 2, y});
        Pump();
    }

    // These are set in SetUp's ShowQuery callback and stay nullptr until then.
    TColumnGx* m_name = nullptr;
    TColumnGx* m_city = nullptr;
    TColumnGx* m_kind = nullptr;
    TColumnGx* m_qty = nullptr;
};

TEST_F(CellEditorFixture, F2AndTypingOpenTheEditorEscRevertsAndEnterWrites)
{
    GoTo(NameCol);
    EXPECT_FALSE(m_db->EditorShowing());
    // F2 opens the editor on the cell's current text without replacing it.
    Key(VK_F2);
    EXPECT_EQ(Shown(), "Ann");
    Type("e");
    EXPECT_EQ(Shown(), "Anne") << "F2 leaves the caret at the end";
    Key(VK_ESCAPE);
    EXPECT_EQ(Shown(), "<hidden>");
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Ann") << "Esc takes the typed text back";

    // With the editor closed, a typed character opens it and starts a new text in place of the
    // cell's.
    Type("Zoe");
    EXPECT_EQ(Shown(), "Zoe") << "typing replaces the cell's text";
    // The third argument supplies the character that goes with the key. This Enter is the one that
    // carries "\r".
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Shown(), "<hidden>");
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Zoe") << "Enter writes the field";
    EXPECT_EQ(Stored("NAME", 1), "Ann") << "the record is written when the row is left";
    // Leaving the row posts the record, which is why Stored changes only after this move.
    Key(VK_DOWN);
    EXPECT_EQ(Stored("NAME", 1), "Zoe");
    EXPECT_EQ(RecNo(), 2);
}

// A character the field refuses (a letter in a number) rings the bell and leaves the text, whether
// it opens the editor (on the cell's text) or arrives in the open one.
TEST_F(CellEditorFixture, ARefusedCharacterRingsTheBell)
{
    GoTo(QtyCol);
    // The cases run in order and share the editor. The first leaves "9" open for the second. The
    // third closes the editor, so the cell shows its stored 5 again.
    const struct {
        const char* Case;
        bool EditorOpen;
        const char* Typed;
        int Beeps;
        const char* Shown;
    } cases[] = {
        {"a digit opens the editor", false, "9", 0, "9"},
        {"a letter into the open editor", true, "x", 1, "9"},
        {"a letter on the closed cell", false, "x", 1, "5"},
    };
    for (const auto& c : cases) {
        // Esc here also throws away the "9" typed in the first case, which is why the last case
        // sees "5".
        if (!c.EditorOpen && m_db->EditorShowing())
            Key(VK_ESCAPE);
        // Counts beeps as a difference from this starting value, so beeps from earlier cases are
        // not counted.
        const int beeps = m_display->BeepCount();
        Type(c.Typed);
        EXPECT_EQ(m_display->BeepCount() - beeps, c.Beeps) << c.Case;
        EXPECT_EQ(Shown(), c.Shown) << c.Case;
    }
}

TEST_F(CellEditorFixture, LeavingACellForAnotherColumnWritesItsOwnField)
{
    GoTo(NameCol);
    Type("Zed");
    // Tab writes the name and moves to CityCol. Nothing is posted until Down leaves the row.
    Key(VK_TAB);
    EXPECT_EQ(m_db->Col(), CityCol);
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Zed");
    EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), "Lyon") << "the next column keeps its value";
    Key(VK_F2);
    EXPECT_EQ(Shown(), "Lyon");
    Key(VK_DOWN);
    EXPECT_EQ(Stored("NAME", 1), "Zed");
    EXPECT_EQ(Stored("CITY", 1), "Lyon");
}

TEST_F(CellEditorFixture, LeavingTheGridWritesTheTypedTextIntoTheField)
{
    // A second control on the same form, placed below the grid, so focus can leave the grid
    // without any grid key.
    auto* other = new TEdit(m_form.get());
    other->SetParent(m_form.get());
    other->SetBounds(0, 310, 100, 20);
    GoTo(NameCol);
    Type("Zed");
    // Moving focus is the only thing that ends the edit here. The field holds the text even though
    // no row was left.
    m_form->SetActiveControl(other);
    Pump();
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Zed");
}

// NAME is TEXT(20): twenty characters whatever their bytes, typed or pasted.
TEST_F(CellEditorFixture, TheEditorLimitCountsCharactersNotBytes)
{
    // Each case's character takes one, two or three bytes, so twenty of them are 20, 40 or 60
    // bytes, and the limit must come out the same in characters each time.
    struct Case {
        const char* Name;
        std::string Character;
    } const cases[] = {{"ascii", "a"}, {"accented", "\xC3\xA9"}, {"cjk", "\xE6\xBC\xA2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GoTo(NameCol);
        Key(VK_F2);
        // Selecting all makes the typed text replace "Ann" rather than extend it.
        Editor()->SelectAll();
        std::string typed;
        for (int i = 0; i < 25; ++i)
            typed += c.Character;
        Type(typed);
        std::string twenty;
        for (int i = 0; i < 20; ++i)
            twenty += c.Character;
        EXPECT_EQ(Editor()->Text(), twenty);

        // Selects the twenty typed characters so the pasted 25 replace them and are then cut back
        // to twenty.
        Editor()->SelectAll();
        Clipboard()->SetAsText(typed);
        (void)SendMessageA(Editor()->Handle(), WM_PASTE, 0, 0);
        EXPECT_EQ(Editor()->Text(), twenty) << "a paste is cut at the limit";
        Key(VK_ESCAPE);
    }
}

TEST_F(CellEditorFixture, TypingInAPickListCompletesTheFirstItemWithTheRestSelected)
{
    GoTo(CityCol);
    Key(VK_F2);
    EXPECT_EQ(Editor()->EditStyle(), esPickListGx);
    EXPECT_GT(Editor()->ButtonWidth(), 0);
    Editor()->SelectAll();
    // A lowercase "l" completes to "London", the first item beginning with it. The completed part
    // stays selected, so the next character replaces it.
    Type("l");
    EXPECT_EQ(Shown(), "London");
    EXPECT_EQ(Selected(), "ondon");
    Type("o");
    EXPECT_EQ(Shown(), "London");
    EXPECT_EQ(Selected(), "ndon");
    // "x" replaces the selected "ndon", leaving "Lox", which matches no item.
    Type("x");
    EXPECT_EQ(Shown(), "Lox") << "a pick list takes texts outside it too";
    // Removing "x" leaves "Lo", which completes to London again with "ndon" selected.
    Key(VK_BACK, 0, "\b");
    EXPECT_EQ(Shown(), "London") << "Backspace takes back a character and completes what is left";
    EXPECT_EQ(Selected(), "ndon");
    Editor()->SelectAll();
    // "l" completes to London, then "y" replaces "ondon" to give "Ly", which completes to Lyon.
    Type("ly");
    EXPECT_EQ(Shown(), "Lyon");
    EXPECT_EQ(Selected(), "on");
    Key(VK_RETURN, 0, "\r");
    Key(VK_DOWN);
    EXPECT_EQ(Stored("CITY", 1), "Lyon");

    // From here the list opens on typing. Up goes back to record 1, where "p" completes to Paris,
    // item 2.
    m_city->SetAutoDropDown(true);
    Key(VK_UP);
    Type("p");
    EXPECT_TRUE(Editor()->ListVisible()) << "AutoDropDown opens the list on typing";
    EXPECT_EQ(Shown(), "Paris");
    EXPECT_EQ(Editor()->PickListControl()->ItemIndex(), 2) << "the list follows the completion";
    // This Enter carries no character: it only closes the list. The next one, with "\r", writes
    // Paris.
    Key(VK_RETURN);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), "Lyon") << "Enter closing the list writes nothing yet";
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), "Paris");

    // Prefixes and Backspace work on whole characters.
    m_city->SetAutoDropDown(false);
    // Adds a fourth item whose second character is two bytes long. "z" plus that character matches
    // only this item.
    m_city->PickList()->Add("Z\xC3\xBCrich");
    Type("z\xC3\xBC");
    EXPECT_EQ(Shown(), "Z\xC3\xBCrich");
    EXPECT_EQ(Selected(), "rich");
    // Backspace removes the whole two-byte character, so "Z" remains and completes to the same
    // item with everything after byte 1 selected.
    Key(VK_BACK, 0, "\b");
    EXPECT_EQ(Shown(), "Z\xC3\xBCrich");
    EXPECT_EQ(Selected(), "\xC3\xBCrich");
}

TEST_F(CellEditorFixture, ADoubleClickStepsToTheNextValueWhenTheColumnAsks)
{
    // With this option, a double-click in the editor moves the cell to the next pick-list item and
    // writes it: Lyon is followed by Paris.
    m_city->SetDblClickNextVal(true);
    GoTo(CityCol);
    Key(VK_F2);
    (void)SendMessageA(Editor()->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), "Paris");
    EXPECT_EQ(Shown(), "Paris");
}

TEST_F(CellEditorFixture, AltDownOpensThePickListAltUpAcceptsAndEscDiscards)
{
    GoTo(CityCol);
    Key(VK_F2);
    // Alt+Down opens the list. Its height fits the three items.
    Key(VK_DOWN, ModAlt);
    ASSERT_TRUE(Editor()->ListVisible());
    TGridPickListGx* list = Editor()->PickListControl();
    EXPECT_TRUE(IsWindowVisible(list->Handle()));
    EXPECT_EQ(list->Height(), list->HeightForRows(3)) << "three items with DropDownRows 7 are three rows high";
    EXPECT_GE(list->Width(), Editor()->Width());
    EXPECT_EQ(list->ItemIndex(), 1) << "the cell's item is selected";
    EXPECT_TRUE(Editor()->Focused()) << "the editor keeps the focus";

    // While the list is open, Down moves its selection from Lyon to Paris, and the editor shows
    // each item as it is selected.
    Key(VK_DOWN);
    EXPECT_EQ(Shown(), "Paris") << "the list takes the arrows and the editor shows its item";
    Key(VK_ESCAPE);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_FALSE(IsWindowVisible(list->Handle()));
    EXPECT_EQ(Shown(), "Lyon") << "Esc discards the list's choice";

    // Reopens the list on Lyon. Up selects London and Alt+Up closes the list, keeping London in
    // the editor. The Enter with "\r" then writes it.
    Key(VK_DOWN, ModAlt);
    Key(VK_UP);
    Key(VK_UP, ModAlt);
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(Shown(), "London");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), "London");
}

TEST_F(CellEditorFixture, TheButtonOpensTheListAndAClickOnAnItemTakesIt)
{
    GoTo(CityCol);
    Key(VK_F2);
    ClickButton(true);
    ASSERT_TRUE(Editor()->ListVisible()) << "the release after the opening press leaves the list open";
    TGridPickListGx* list = Editor()->PickListControl();
    // The vertical middle of item 2 (Paris): two whole item heights plus half of one.
    const int row = list->ItemHeight() * 2 + list->ItemHeight() / 2;
    MouseInput(*m_display).Click(list->Handle(), {10, row});
    Pump();
    EXPECT_FALSE(Editor()->ListVisible());
    EXPECT_EQ(Shown(), "Paris");

    // Clicking the button twice checks that the second click closes the list, with the text left
    // as Paris.
    ClickButton(true);
    ASSERT_TRUE(Editor()->ListVisible());
    ClickButton(true);
    EXPECT_FALSE(Editor()->ListVisible()) << "a second click on the button closes the list";
    EXPECT_EQ(Shown(), "Paris");
}

TEST_F(CellEditorFixture, AKeyListColumnShowsItsNamesAndWritesItsKeys)
{
    GoTo(KindCol);
    Key(VK_F2);
    EXPECT_EQ(Shown(), "Two") << "key 2 shows as its name";
    Editor()->SelectAll();
    // "t" completes to Two, the first name beginning with it. "h" then makes "Th", which completes
    // to Three.
    Type("t");
    EXPECT_EQ(Shown(), "Two");
    Type("h");
    EXPECT_EQ(Shown(), "Three");
    EXPECT_EQ(Selected(), "ree");
    Type("x");
    EXPECT_EQ(Shown(), "Three") << "a key list takes no text outside it";
    // Enter writes the key that goes with the shown name, so Three is written as 3.
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_query->FieldByName("KIND")->AsInteger(), 3);

    Key(VK_F2);
    Editor()->SelectAll();
    // With the whole name selected, Delete empties the text, and Enter then writes NULL.
    Key(VK_DELETE);
    EXPECT_EQ(Shown(), "") << "Delete with the whole text selected clears the key";
    Key(VK_RETURN, 0, "\r");
    EXPECT_TRUE(m_query->FieldByName("KIND")->IsNull());

    Key(VK_F2);
    // The pasted "on" is completed the same way as typing, to One. Down posts key 1.
    Clipboard()->SetAsText("on");
    (void)SendMessageA(Editor()->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Shown(), "One") << "a paste completes from the list";
    Key(VK_DOWN);
    EXPECT_EQ(Stored("KIND", 1), "1");
}

TEST_F(CellEditorFixture, OnNotInListLetsAKeyListTakeOtherTextsAsNull)
{
    std::string asked;
    // The handler records the rejected text and clears accept. With the handler set, the editor
    // keeps "Zz" where the earlier test refused "x", and Enter writes NULL.
    m_kind->SetOnNotInList(TColumnNotInListEventGx::FromFunction([&](TObject*, const std::string& text, bool& accept) {
        asked = text;
        accept = false;
    }));
    GoTo(KindCol);
    Key(VK_F2);
    Editor()->SelectAll();
    Type("Zz");
    EXPECT_EQ(Shown(), "Zz");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(asked, "Zz");
    EXPECT_TRUE(m_query->FieldByName("KIND")->IsNull());
}

// The upper half goes to the item above (the previous one), the lower half to the next; numbers
// go up by the increment on the upper half and down on the lower, whatever the increment.
TEST_F(CellEditorFixture, UpDownButtonsStepListsAndNumbersBothWays)
{
    // City steps through its pick list and QTY steps by 2.
    m_city->SetButtonStyle(cbsUpDown);
    m_city->SetIncrement(2); // only the step's sign counts for a list
    m_qty->SetButtonStyle(cbsUpDown);
    m_qty->SetIncrement(2);
    GoTo(CityCol);
    Key(VK_F2);
    EXPECT_EQ(Editor()->EditStyle(), esUpDownGx);
    struct Step {
        bool Upper;
        const char* City;
    };
    // Starting from Lyon: the upper half gives London, the lower half gives Lyon, and the lower
    // half again gives Paris. Each click writes the field at once.
    for (const Step step : {Step{true, "London"}, Step{false, "Lyon"}, Step{false, "Paris"}}) {
        ClickButton(step.Upper);
        EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), step.City);
        EXPECT_EQ(Shown(), step.City);
    }

    GoTo(QtyCol);
    Key(VK_F2);
    // QTY 5 goes up by 2 to 7, then two lower-half clicks take it to 3.
    ClickButton(true);
    EXPECT_EQ(m_query->FieldByName("QTY")->AsInteger(), 7);
    ClickButton(false);
    ClickButton(false);
    EXPECT_EQ(m_query->FieldByName("QTY")->AsInteger(), 3);
    EXPECT_EQ(Shown(), "3");
}

TEST_F(CellEditorFixture, AnEllipsisButtonClickReachesTheGrid)
{
    m_city->SetButtonStyle(cbsEllipsis);
    int clicks = 0;
    // The grid's own button event counts clicks. It fires along with the column's events.
    m_db->SetOnEditButtonClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
    GoTo(CityCol);
    Key(VK_F2);
    EXPECT_EQ(Editor()->EditStyle(), esEllipsisGx);
    std::vector<std::string> columnEvents;
    // The column's handlers are set after the editor opened and still fire, in the order down then
    // click.
    m_city->SetOnEditButtonDown(TButtonDownEventGx::FromFunction(
        [&](TObject*, bool top, bool&, bool&) { columnEvents.push_back(top ? "down top" : "down bottom"); }));
    m_city->SetOnEditButtonClick(
        TButtonClickEventGx::FromFunction([&](TObject*, bool&) { columnEvents.push_back("click"); }));
    ClickButton(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(columnEvents, (std::vector<std::string>{"down top", "click"})) << "the column hears its button";
    EXPECT_FALSE(Editor()->ListVisible());
    // Ctrl+Enter, sent with the "\n" character, counts as a second button click.
    Key(VK_RETURN, ModControl, "\n");
    EXPECT_EQ(clicks, 2) << "Ctrl+Enter clicks the button";
    EXPECT_EQ(Shown(), "Lyon") << "and types nothing";
}

TEST_F(CellEditorFixture, TheColumnsExtraButtonsSitLeftOfTheBuiltInOneAndFireTheirOwnEvents)
{
    std::vector<std::string> events;
    // Each handler captures name by value, because the handlers run after this lambda has
    // returned. events is captured by reference.
    const auto addButton = [&](const std::string& name, TEditButtonStyleGx style) {
        auto* button = static_cast<TEditButtonGx*>(m_city->EditButtons()->Add());
        button->SetStyle(style);
        button->SetOnDown(TButtonDownEventGx::FromFunction(
            [&events, name](TObject*, bool, bool&, bool&) { events.push_back(name + " down"); }));
        button->SetOnClick(TButtonClickEventGx::FromFunction([&events, name](TObject* sender, bool& handled) {
            events.push_back(name + " click");
            // Sets handled only when there is a sender.
            handled = sender != nullptr;
        }));
        return button;
    };
    addButton("plus", ebsPlusGx);
    // Hidden before the editor opens, so it is left out of the editor's extra buttons and their
    // layout.
    TEditButtonGx* hidden = addButton("hidden", ebsMinusGx);
    hidden->SetVisible(false);
    addButton("dots", ebsEllipsisGx);
    GoTo(CityCol);
    Key(VK_F2);
    ASSERT_EQ(Editor()->ExtraButtons().size(), 2U) << "a hidden button takes no room";
    const TRect builtIn = Editor()->ButtonRect();
    const TRect plus = Editor()->ExtraButtonRect(0);
    const TRect dots = Editor()->ExtraButtonRect(1);
    // Extra buttons stack leftwards in the order they were added: plus, index 0, touches the
    // built-in button, and dots sits left of plus.
    EXPECT_EQ(plus.right, builtIn.left);
    EXPECT_EQ(dots.right, plus.left);
    EXPECT_EQ(Editor()->ButtonsWidth(), builtIn.right - dots.left);

    // Clicks the middle of a rectangle given in the editor's coordinates.
    const auto click = [this](const TRect& rect) {
        MouseInput(*m_display).Click(Editor()->Handle(), {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        Pump();
    };
    click(dots);
    click(plus);
    EXPECT_EQ(events, (std::vector<std::string>{"dots down", "dots click", "plus down", "plus click"}));
    EXPECT_FALSE(Editor()->ListVisible()) << "an extra button is not the list's button";
    EXPECT_EQ(Shown(), "Lyon");

    // Buttons are painted: the plus sign's middle is button-text dark on the face.
    RECT client{};
    (void)GetClientRect(Editor()->Handle(), &client);
    // The plus button's centre is mapped from editor to grid coordinates, because
    // GridFixture::Shown samples the grid's pixels.
    POINT middle{(plus.left + plus.right) / 2, (plus.top + plus.bottom) / 2};
    (void)MapWindowPoints(Editor()->Handle(), m_db->Handle(), &middle, 1);
    EXPECT_EQ(GridFixture::Shown(middle), SysRgb(COLOR_BTNTEXT));
    Key(VK_ESCAPE);
    // Removes the buttons whose handlers refer to this test's local events vector.
    m_city->EditButtons()->Clear();
}

TEST_F(CellEditorFixture, WrittenTextsAreOfferedAgainWhileTypingAndAChosenOneIsWritten)
{
    TMRUListGx& remembered = *m_name->MRUList();
    // With the list active, texts written to the field are remembered and offered again when
    // typing starts.
    remembered.SetActive(true);
    GoTo(NameCol);
    Type("Zoe");
    // The first Esc throws away "Zoe" and closes the editor. The second is pressed with the editor
    // already closed. Together they show that a cancelled text is not remembered.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_EQ(remembered.Items()->Count(), 0) << "a cancelled text is not remembered";
    Type("Zoe");
    Key(VK_RETURN, 0, "\r");
    Key(VK_DOWN);
    Type("Max");
    Key(VK_RETURN, 0, "\r");
    Key(VK_DOWN);
    ASSERT_EQ(remembered.Items()->Count(), 2) << "each written text is remembered";

    // "z" matches only "Zoe" of the two remembered texts, with no regard to case.
    Type("z");
    ASSERT_TRUE(Editor()->MRUListOpen()) << "typing offers the texts that begin with it";
    TGridPickListGx& offered = *Editor()->MRUListControl();
    ASSERT_EQ(offered.Items()->Count(), 1);
    EXPECT_EQ(offered.Items()->Strings(0), "Zoe");
    EXPECT_EQ(GetFocus(), Editor()->Handle()) << "the editor keeps the focus";
    Key(VK_BACK, 0, "\b");
    EXPECT_FALSE(Editor()->MRUListOpen()) << "an emptied text closes the list";

    Type("Z");
    ASSERT_TRUE(Editor()->MRUListOpen());
    // Down selects the offered item. The Enter that follows takes it into the editor without
    // writing it to the field.
    Key(VK_DOWN);
    Key(VK_RETURN, 0, "\r");
    EXPECT_FALSE(Editor()->MRUListOpen());
    EXPECT_EQ(Shown(), "Zoe") << "Enter takes the chosen text and leaves the editor open";
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Zoe") << "and the next Enter writes it";

    // A click on an item takes it too.
    Key(VK_DOWN);
    Type("m");
    ASSERT_TRUE(Editor()->MRUListOpen());
    MouseInput(*m_display).Click(offered.Handle(), {10, offered.ItemHeight() / 2});
    Pump();
    EXPECT_EQ(Shown(), "Max");
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Max");
    remembered.SetActive(false);
}

TEST_F(CellEditorFixture, AColumnThatAlwaysShowsItsButtonsDrawsThemInEveryRow)
{
    m_city->SetButtonStyle(cbsEllipsis);
    auto* plus = static_cast<TEditButtonGx*>(m_city->EditButtons()->Add());
    plus->SetStyle(ebsPlusGx);
    // The middle of a button's mark in the second row (the current row is the first).
    const auto markShown = [this](int buttonFromRight) {
        const TRect cell = m_db->CellRect(CityCol, 2);
        const int width = CellButtonWidth(nullptr);
        const int right = cell.right - 1 - buttonFromRight * width;
        return GridFixture::Shown({right - width / 2, (cell.top + cell.bottom - 1) / 2}) == SysRgb(COLOR_BTNTEXT);
    };
    // Both settings are checked on one painted row. With false, row 2, which is not the current
    // row, shows no buttons.
    for (const bool always : {false, true}) {
        m_city->SetAlwaysShowEditButton(always);
        m_db->Invalidate();
        Pump();
        EXPECT_EQ(markShown(0), always) << "the ellipsis";
        EXPECT_EQ(markShown(1), always) << "the plus left of it";
    }
    // Restores the column so the added button and the option do not carry over.
    m_city->EditButtons()->Clear();
    m_city->SetAlwaysShowEditButton(false);
}

TEST_F(CellEditorFixture, ARequiredFieldLeftEmptyIsUnderlinedInRed)
{
    m_query->FieldByName("CITY")->SetRequired(true);
    m_city->SetHighlightRequired(true);
    m_city->SetButtonStyle(cbsNone);
    // Goes to the last record, Cy, whose CITY is NULL, so the required field starts empty.
    Key(VK_END, ModControl);
    GoTo(CityCol);
    const auto redUnderline = [this] {
        RECT client{};
        (void)GetClientRect(Editor()->Handle(), &client);
        // Samples the editor's bottom pixel row at an even x near the middle, and the pixel to its
        // right. A red pixel at either point counts as the underline.
        POINT bottom{client.right / 2 & ~1, client.bottom - 1};
        (void)MapWindowPoints(Editor()->Handle(), m_db->Handle(), &bottom, 1);
        return GridFixture::Shown(bottom) == RgbOf(RGB(255, 0, 0)) ||
               GridFixture::Shown({bottom.x + 1, bottom.y}) == RgbOf(RGB(255, 0, 0));
    };
    Key(VK_F2);
    EXPECT_FALSE(redUnderline()) << "browsing: nothing to mark";
    // Typing puts the cell into editing, but the field is still empty until Enter writes "x", so
    // the underline shows only between these two steps.
    Type("x");
    Editor()->Invalidate();
    Pump();
    EXPECT_TRUE(redUnderline()) << "editing with the field still empty";
    Key(VK_RETURN, 0, "\r");
    Key(VK_F2);
    Pump();
    EXPECT_FALSE(redUnderline()) << "the field has its value";
}

TEST_F(CellEditorFixture, AFailedPostLeavesTheRowAndTheEditorAsTheyWere)
{
    GoTo(QtyCol);
    // "-4" breaks the table's CHECK on QTY, so the post when leaving the row is refused.
    Type("-4");
    EXPECT_EQ(Shown(), "-4");
    Key(VK_DOWN);
    // The fixture collects shown errors in m_errors. Clearing it lets the second half check that
    // no new error appears.
    ASSERT_EQ(m_errors.size(), 1u) << "the database's refusal is shown";
    m_errors.clear();
    EXPECT_EQ(RecNo(), 1);
    EXPECT_EQ(m_db->Row(), m_db->TitleOffset());
    EXPECT_EQ(Shown(), "-4");
    EXPECT_EQ(m_query->State(), dsEdit);
    EXPECT_EQ(Stored("QTY", 1), "5");

    // Replacing the text with a valid 9 lets the same Down post and move to record 2.
    Editor()->SelectAll();
    Type("9");
    Key(VK_DOWN);
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(Stored("QTY", 1), "9");
}

TEST_F(CellEditorFixture, WrappedTextTakesUpAndDownUntilItsFirstAndLastLines)
{
    Exec("UPDATE O SET NAME = 'one two three four five six' WHERE ID = 2");
    m_query->Close();
    m_query->Open();
    // Column 0 is the NAME column. Word wrap and three row lines give the editor room for several
    // lines, and dgAlwaysShowEditor keeps the editor open across row moves.
    m_db->Columns().ColumnAt(0)->SetWordWrap(true);
    m_db->SetRowLines(3);
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgAlwaysShowEditor});
    GoTo(NameCol);
    Key(VK_DOWN);
    ASSERT_EQ(RecNo(), 2);
    Key(VK_F2);
    ASSERT_TRUE(Editor()->WordWrap());
    // EM_LINEFROMCHAR with -1 returns the line that holds the caret.
    const auto line = [this] { return SendMessageA(Editor()->Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0); };
    const LRESULT lines = SendMessageA(Editor()->Handle(), EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(lines, 1) << "the text wraps in the cell's width";
    EXPECT_EQ(line(), lines - 1) << "F2 puts the caret at the end";
    Key(VK_DOWN);
    EXPECT_EQ(RecNo(), 3) << "Down on the last line goes to the next record";
    Key(VK_UP);
    EXPECT_EQ(RecNo(), 2);
    // Puts the caret back at the end, so the Up presses that follow climb line by line from the
    // last line.
    Editor()->SetSelStart(GetWindowTextLengthA(Editor()->Handle()));
    for (LRESULT expected = lines - 2; expected >= 0; --expected) {
        Key(VK_UP);
        EXPECT_EQ(RecNo(), 2);
        EXPECT_EQ(line(), expected);
    }
    Key(VK_UP);
    EXPECT_EQ(RecNo(), 1) << "Up on the first line goes to the record above";
}

TEST_F(CellEditorFixture, AColumnShowingImagesAndTextShowsTheImageOfTheTextLeftOfIt)
{
    // Three 8x8 squares: red at index 0, lime at 1 and blue at 2.
    TCustomImageList images(nullptr, 8, 8);
    for (const TColor colour : {clRed, clLime, clBlue}) {
        TBitmap square;
        square.SetSize(8, 8);
        square.Canvas()->Brush()->SetColor(colour);
        square.Canvas()->FillRect(TRect{0, 0, 8, 8});
        images.Add(&square, nullptr);
    }
    m_kind->SetImageList(&images);
    m_kind->SetShowImageAndText(true);
    GoTo(KindCol);
    Key(VK_F2);
    // Samples the middle of an 8-pixel image at x 6, which is 2 plus half its width, on the
    // editor's middle row, mapped to grid coordinates.
    const auto imageColour = [this] {
        RECT client{};
        (void)GetClientRect(Editor()->Handle(), &client);
        POINT centre{2 + 4, client.bottom / 2};
        (void)MapWindowPoints(Editor()->Handle(), m_db->Handle(), &centre, 1);
        return GridFixture::Shown(centre);
    };
    // Key 2 shows as "Two", the second name, so it uses image 1.
    EXPECT_EQ(Editor()->ImageIndex(), 1);
    EXPECT_EQ(imageColour(), RgbOf(ColorToRGB(clLime))) << "Two is the second image";
    Editor()->SelectAll();
    Type("o");
    EXPECT_EQ(Shown(), "One");
    Pump();
    EXPECT_EQ(Editor()->ImageIndex(), 0);
    EXPECT_EQ(imageColour(), RgbOf(ColorToRGB(clRed))) << "the image follows the text";
    Key(VK_ESCAPE);
    // The image list is local to this test, so the column is detached from it before the list is
    // destroyed.
    m_kind->SetImageList(nullptr);
}

TEST_F(CellEditorFixture, TheEditorPlacesItsTextAsTheColumnAlignsIt)
{
    // The first and last columns of the editor's middle line that are not its background.
    const auto inkSpan = [this] {
        RECT client{};
        (void)GetClientRect(Editor()->Handle(), &client);
        const std::uint32_t paper = RgbOf(ColorToRGB(Editor()->Color()));
        int first = -1;
        int last = -1;
        for (int x = 0; x < client.right - Editor()->ButtonWidth(); ++x) {
            POINT at{x, client.bottom / 2};
            (void)MapWindowPoints(Editor()->Handle(), m_db->Handle(), &at, 1);
            if (GridFixture::Shown(at) != paper) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return std::pair{first, last};
    };
    GoTo(NameCol);
    // Ends on left alignment so the column is left as it started.
    for (const TAlignment alignment : {taLeftJustify, taRightJustify, taCenter, taLeftJustify}) {
        m_name->SetAlignment(alignment);
        Key(VK_F2);
        Pump();
        const auto [first, last] = inkSpan();
        RECT client{};
        (void)GetClientRect(Editor()->Handle(), &client);
        const int room = client.right - Editor()->ButtonWidth();
        SCOPED_TRACE(static_cast<int>(alignment));
        ASSERT_GE(first, 0) << "the text is drawn";
        if (alignment == taLeftJustify) {
            EXPECT_LT(first, 6);
        }
        if (alignment == taRightJustify) {
            EXPECT_GT(first, room / 2);
            EXPECT_GT(last, room - 6) << first << ".." << last << " of " << room;
        }
        if (alignment == taCenter) {
            // Centred means the text's midpoint is within 3 pixels of room / 2. For example, first
            // 30 and last 44 with a room of 76 give |74 - 76| = 2.
            EXPECT_LE(std::abs((first + last) - room), 6) << first << ".." << last << " of " << room;
        }
        Key(VK_ESCAPE);
    }
}

// The editor starts from the cell's parameters in edit mode: the grid's OnGetCellParams colours
// it and sets its font, the column's own event sets its text, alignment and read-only state.
// Leaving the cell writes nothing back, as only typing counts as a change.
TEST_F(CellEditorFixture, TheEditorTakesTheLookTheCellEventsGiveIt)
{
    // Colours only the name column: a yellow background and a red font.
    m_db->SetOnGetCellParams(TGetCellParamsEventGx::FromFunction(
        [this](TObject*, TColumnGx* column, TFont* font, TColor& background, TGridDrawState) {
            if (column != m_name)
                return;
            background = clYellow;
            font->SetColor(clRed);
        }));
    std::vector<std::string> editModes;
    bool readOnly = false;
    m_name->SetOnGetCellParams(
        TGetColCellParamsEventGx::FromFunction([&](TObject*, bool editMode, TColCellParamsGx& params) {
            if (!editMode)
                return;
            editModes.push_back(params.Text + (params.Background == clYellow ? " yellow" : ""));
            params.Text = "<" + params.Text + ">";
            params.Alignment = taRightJustify;
            params.ReadOnly = readOnly;
        }));
    GoTo(NameCol);
    editModes.clear();
    Key(VK_F2);
    // The column event runs twice: first on "Ann" from the grid, then on "<Ann>" for the editor
    // with the yellow background. Each run adds one pair of brackets.
    ASSERT_EQ(Shown(), "<<Ann>>") << "the grid's edit text passes the column's event, then the editor's";
    EXPECT_EQ(editModes, (std::vector<std::string>{"Ann", "<Ann> yellow"}));
    EXPECT_EQ(Editor()->Color(), clYellow);
    EXPECT_EQ(Editor()->Font()->Color(), clRed);
    EXPECT_NE(GetWindowLongA(Editor()->Handle(), GWL_STYLE) & ES_RIGHT, 0);
    EXPECT_FALSE(Editor()->ReadOnly());
    Key(VK_DOWN);
    EXPECT_EQ(Stored("NAME", 1), "Ann") << "the shown text is no change of the user's";

    // readOnly is captured by reference, so the next time the event runs it makes the cell
    // read-only, and the typed "x" is refused.
    readOnly = true;
    Key(VK_UP);
    Key(VK_F2);
    EXPECT_TRUE(Editor()->ReadOnly()) << "the event makes the cell read-only";
    Type("x");
    EXPECT_EQ(Shown(), "<<Ann>>");
    Key(VK_ESCAPE);
    // The column itself is now read-only, but the event's ReadOnly of false decides and leaves the
    // editor editable.
    m_name->SetReadOnly(true);
    readOnly = false;
    Key(VK_F2);
    EXPECT_FALSE(Editor()->ReadOnly()) << "and a read-only column editable";
}

TEST_F(CellEditorFixture, ARowSelectOrReadOnlyGridShowsNoEditor)
{
    // In a read-only grid, typing neither changes the field nor puts the dataset into edit state.
    m_db->SetReadOnly(true);
    GoTo(NameCol);
    Type("x");
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Ann");
    EXPECT_NE(m_query->State(), dsEdit);
    m_db->SetReadOnly(false);
    // With ManagerOptions, F2 opens no editor.
    m_db->SetOptions(ManagerOptions);
    Key(VK_F2);
    EXPECT_EQ(Shown(), "<hidden>");
}

// The editor over a large table: the record edited at the far end is written when the grid moves
// on, and the rows on screen stay a page.
TEST_F(DBGridFixture, AHundredThousandRowTableEditsAndPostsAtBothEnds)
{
    // The base fixture's people table, with IDs and names running 1 to 100000.
    ShowPeople(100000);
    m_db->SetOptions(DefaultDBGridOptions);
    m_db->SetCol(1);
    Key(VK_END, ModControl);
    ASSERT_EQ(RecNo(), 100000);
    Key(VK_F2);
    ASSERT_TRUE(m_db->EditorShowing());
    EXPECT_EQ(m_db->EditorText(), "Name 100000");
    m_db->InplaceEditor()->SelectAll();
    // Replaces the selected "Name 100000". Moving Up to record 99999 posts it and closes the
    // editor.
    Type("Last");
    Key(VK_UP);
    EXPECT_EQ(RecNo(), 99999);
    EXPECT_FALSE(m_db->EditorShowing()) << "moving to another record ends the edit";
    const auto stored = [this](int id) {
        auto query = Query("SELECT NAME FROM P WHERE ID = " + std::to_string(id));
        query->Open();
        return query->FieldByName("NAME")->AsString();
    };
    EXPECT_EQ(stored(100000), "Last");

    Key(VK_HOME, ModControl);
    ASSERT_EQ(RecNo(), 1);
    // Typing on the closed cell of record 1 opens the editor with "First". PageDown then leaves
    // the row and posts it.
    Type("First");
    EXPECT_EQ(m_db->EditorText(), "First");
    Key(VK_NEXT);
    EXPECT_EQ(stored(1), "First");
    // The rows and the data link's buffers stay at one page of visible rows, whatever the table's
    // size.
    EXPECT_EQ(m_db->RowCount(), m_db->TitleOffset() + VisibleRows());
    EXPECT_EQ(m_db->DataLink().BufferCount(), VisibleRows());
}

} // namespace
