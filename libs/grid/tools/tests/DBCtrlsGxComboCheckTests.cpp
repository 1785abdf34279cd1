/*
 * Tests for TDBComboBoxGx and TDBCheckBoxGx against rows inserted into table T by each fixture's
 * SetUp, with the controls placed on the fixture's form. The tests drive them through the fixture
 * helpers Key, Type, Click and Wheel. They check results through control state, through FieldOf on
 * the current record and through pixel colours read with Shown and compared with SysRgb or literal
 * 0xRRGGBB values. DBCombo tests that bind to CODE must call KeyBound after SetUp, so that the
 * keys exist before the data source and field are set.
 */
#include "DataFixture.h"

#include "libs/grid/tools/DBCtrlsGxCheckBox.h"
#include "libs/grid/tools/DBCtrlsGxComboBox.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/user/Button.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class DBCombo : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // Anna's row gives a key that is in the list ('B'); Bert's row gives NULL code and flag,
        // so the empty and unmatched cases can be tested.
        Exec("INSERT INTO T (NAME, CODE, FLAG, ANSWER) VALUES ('Anna', 'B', 1, 'Y'), ('Bert', NULL, NULL, 'maybe')");
        // The form is the owner; no test deletes the combo itself.
        m_combo = new TDBComboBoxGx(m_form.get());
        m_combo->SetParent(m_form.get());
        m_combo->SetBounds(10, 10, 150, 21);
        for (const char* item : {"Alpha", "Beta", "Gamma"})
            m_combo->Items()->Add(item);
        // This second control only takes the focus, so that leaving the combo commits what was
        // typed.
        m_other = new TEdit(m_form.get());
        m_other->SetParent(m_form.get());
        m_other->SetBounds(10, 200, 100, 21);
        Pump();
    }
    // Keys A and B pair with Alpha and Beta by position; Gamma has no key. They are added before
    // binding, so Anna's 'B' shows as Beta at once.
    void KeyBound()
    {
        for (const char* key : {"A", "B"})
            m_combo->KeyItems()->Add(key);
        Open();
        m_combo->SetDataSource(m_source.get());
        m_combo->SetDataField("CODE");
    }
    // Activating through the form and then pumping lets the focus change and its exit handlers
    // finish before the caller asserts.
    void Focus(TWinControl* control)
    {
        m_form->SetActiveControl(control);
        Pump();
    }

    TDBComboBoxGx* m_combo = nullptr;
    TEdit* m_other = nullptr;
};

// The four rows cover one true, one NULL and two false FLAG values. They also cover ANSWER values
// in the checked list, in the unchecked list, the empty string and one in neither list.
class DBCheck : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        Exec("INSERT INTO T (NAME, FLAG, ANSWER) VALUES ('Anna', 1, 'yes'), ('Bert', NULL, 'N'), "
             "('Carl', 0, ''), ('Dora', 0, 'maybe')");
        m_check = new TDBCheckBoxGx(m_form.get());
        m_check->SetParent(m_form.get());
        m_check->SetBounds(10, 10, 120, 17);
        m_check->SetCaption("Unread");
        Pump();
    }

    TDBCheckBoxGx* m_check = nullptr;
};

} // namespace

TEST_F(DBCombo, KeyItemsMapShownTextsToStoredKeys)
{
    m_combo->KeyItems()->Add("A");
    m_combo->KeyItems()->Add("B");
    EXPECT_EQ(m_combo->ItemCount(), 2); // three items, two keys
    KeyBound();
    // Anna's CODE 'B' is key 1, so the combo shows item 1, Beta.
    EXPECT_EQ(m_combo->Text(), "Beta");
    EXPECT_EQ(m_combo->ItemIndex(), 1);
    m_query->Next();
    // Bert's NULL CODE matches no key, so there is no text and no index.
    EXPECT_EQ(m_combo->Text(), "");
    EXPECT_EQ(m_combo->ItemIndex(), -1);

    // Typing searches the shown texts by prefix, case-insensitively; no match changes nothing.
    Focus(m_combo);
    // The lower-case 'a' still finds Alpha, and the stored value is its key A.
    Type("a");
    EXPECT_EQ(m_combo->Text(), "Alpha");
    EXPECT_EQ(m_combo->ComboValue().ToString(), "A");
    Key(VK_HOME);
    // No item starts with 'z', so Alpha stays selected.
    Type("z");
    EXPECT_EQ(m_combo->ItemIndex(), 0);
    Focus(m_other);
    // Leaving writes the key A into the field, not the shown text Alpha.
    EXPECT_EQ(FieldOf("CODE").AsString(), "A");
    m_query->Post();

    // Delete clears a field that is not required.
    Focus(m_combo);
    Key(VK_DELETE);
    EXPECT_TRUE(FieldOf("CODE").IsNull());
    EXPECT_EQ(m_combo->Text(), "");
}

TEST_F(DBCombo, UpAndDownAndTheWheelStepThroughTheItems)
{
    KeyBound();
    m_query->Next(); // no item
    Focus(m_combo);
    Key(VK_UP);
    // Only two items have keys, so from no selection Up lands on index 1, not on Gamma.
    EXPECT_EQ(m_combo->ItemIndex(), 1); // from none: the last
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(m_combo->ItemIndex(), 0); // the first stays
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(m_combo->ItemIndex(), 1); // the last stays
    EXPECT_EQ(FieldOf("CODE").AsString(), "B");
    // A positive wheel delta of 120 steps one item up, from 1 to 0, and writes that item's key at
    // once.
    Wheel(*m_combo, POINT{20, 10}, 120);
    EXPECT_EQ(m_combo->ItemIndex(), 0);
    EXPECT_EQ(FieldOf("CODE").AsString(), "A");
}

// With images the list shows one beside each item: the item's own, or the one the handler picks;
// the selected item's image is blended with the highlight and its text is highlighted.
TEST_F(DBCombo, TheDroppedDownListShowsAnImageBesideEachItem)
{
    // Three solid 8x8 squares are added at indexes 0, 1 and 2: red, lime and blue.
    auto* images = new TImageList(m_form.get(), 8, 8);
    for (const TColor color : {clRed, clLime, clBlue}) {
        TBitmap square;
        square.SetSize(8, 8);
        square.Canvas()->Brush()->SetColor(color);
        square.Canvas()->FillRect(TRect{0, 0, 8, 8});
        (void)images->Add(&square, nullptr);
    }
    m_combo->SetImages(images);
    m_combo->SetOnGetItemImageIndex(TGetItemImageIndexEventGx::FromFunction([](TObject*, int item, int& image) {
        // Item 0 maps to 2 (blue), item 1 to 1 (lime) and item 2 to -1, which draws no image.
        image = item == 2 ? -1 : 2 - item; // Alpha blue, Beta green, Gamma none
    }));
    m_combo->SetItemIndex(1);
    Focus(m_combo);
    Key(VK_DOWN, ModAlt);
    ASSERT_TRUE(m_combo->DroppedDown());
    TPopupListboxGx& list = *m_combo->PopupList();
    const int row = list.ItemHeight();
    ASSERT_GE(row, 8);
    // x = 6 lies inside the 8-pixel image column; y is the vertical middle of the given row.
    const auto imageAt = [&](int item) { return Shown(list, POINT{6, item * row + row / 2}); };
    EXPECT_EQ(imageAt(0), 0x0000FFu);
    EXPECT_EQ(imageAt(2), SysRgb(COLOR_WINDOW));
    // Beta is selected, so its lime image is mixed with the highlight and matches neither colour
    // alone.
    const std::uint32_t blended = imageAt(1);
    EXPECT_NE(blended, 0x00FF00u);
    EXPECT_NE(blended, SysRgb(COLOR_HIGHLIGHT));
    // The text part: highlighted for the selected item only; the image column never is.
    EXPECT_EQ(Shown(list, POINT{list.ClientWidth() - 4, row + row / 2}), SysRgb(COLOR_HIGHLIGHT));
    EXPECT_EQ(Shown(list, POINT{list.ClientWidth() - 4, row / 2}), SysRgb(COLOR_WINDOW));
    EXPECT_EQ(Shown(list, POINT{1, row + row / 2}), SysRgb(COLOR_WINDOW));

    // The chosen item's image stands at the box's left edge, before its text.
    Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Shown(*m_combo, POINT{6, m_combo->ClientHeight() / 2}), 0x00FF00u);
    RECT text{};
    (void)SendMessageA(m_combo->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    // The text rectangle must start past the 8-pixel image plus at least 4 pixels of gap.
    EXPECT_GE(text.left, 8 + 4);
    m_combo->SetItemIndex(0);
    Pump();
    EXPECT_EQ(Shown(*m_combo, POINT{6, m_combo->ClientHeight() / 2}), 0x0000FFu);

    // A freed image list leaves plain items.
    delete images;
    // Freeing the image list clears the reference in both the combo and its popup list.
    EXPECT_EQ(m_combo->Images(), nullptr);
    EXPECT_EQ(list.Images(), nullptr);
    Key(VK_DOWN, ModAlt);
    EXPECT_NE(imageAt(0), 0x0000FFu);
    EXPECT_NE(Shown(*m_combo, POINT{6, m_combo->ClientHeight() / 2}), 0x0000FFu);
}

TEST_F(DBCombo, TheDropDownListOpensUnderTheBoxAndAcceptsThePickedItem)
{
    // Rows limits the popup to two visible rows, checked through VisibleRows below.
    m_combo->DropDownBox().Rows = 2;
    std::vector<bool> closes;
    m_combo->SetOnCloseUp(TCloseUpEventGx::FromFunction([&](TObject*, bool accept) { closes.push_back(accept); }));
    Focus(m_combo);
    Key(VK_DOWN, ModAlt);
    ASSERT_TRUE(m_combo->DroppedDown());
    TPopupListboxGx& list = *m_combo->PopupList();
    EXPECT_TRUE(IsWindowVisible(list.Handle()));
    EXPECT_EQ(list.VisibleRows(), 2);
    EXPECT_EQ(list.Width(), m_combo->Width());
    // The list's top is the box's bottom edge converted to screen coordinates.
    EXPECT_EQ(list.Top(), m_form->ClientToScreen(TPoint{0, m_combo->Top() + m_combo->Height()}).y);
    EXPECT_EQ(list.Left(), m_form->ClientToScreen(TPoint{m_combo->Left(), 0}).x);
    EXPECT_EQ(GetFocus(), m_combo->Handle());
    // The default button stays down while the list is open.
    EXPECT_TRUE(m_combo->ButtonControl(0)->AlwaysDown());

    // With nothing selected, the first Down goes to Alpha and the second to Beta.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN, 0, "\r");
    EXPECT_FALSE(IsWindowVisible(list.Handle()));
    EXPECT_EQ(m_combo->Text(), "Beta");
    EXPECT_EQ(m_combo->Value().ToString(), "Beta");

    // Esc closes without taking the item; a click on an item takes it.
    Key(VK_DOWN, ModAlt);
    // Up moves to Alpha inside the list, but Esc discards it, so Beta stays.
    Key(VK_UP);
    Key(VK_ESCAPE, 0, "\x1b");
    EXPECT_EQ(m_combo->Text(), "Beta");
    Key(VK_DOWN, ModAlt);
    // The click lands in the middle of the first row, so Alpha is taken.
    Click(list, POINT{10, list.ItemHeight() / 2});
    EXPECT_EQ(m_combo->Text(), "Alpha");
    // One entry per close: Enter accepted, Esc did not, the click accepted.
    EXPECT_EQ(closes, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(m_combo->ButtonControl(0)->AlwaysDown());
}

// The open list goes with its form: moving the form, deactivating it or pressing in its frame
// closes the list without taking the item under the pointer.
TEST_F(DBCombo, TheListClosesWhenItsFormMovesLosesTheActivationOrIsPressedInItsFrame)
{
    // Each case sends the form one event while the list is open; the test expects each one to
    // close it the same way.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"moved",
         [&] { m_form->SetBounds(m_form->Left() + 40, m_form->Top() + 30, m_form->Width(), m_form->Height()); }},
        {"deactivated", [&] { (void)SendMessageA(m_form->Handle(), WM_ACTIVATE, WA_INACTIVE, 0); }},
        {"pressed in its frame", [&] { (void)SendMessageA(m_form->Handle(), WM_NCLBUTTONDOWN, HTBORDER, 0); }},
    };
    for (const auto& [what, happen] : cases) {
        SCOPED_TRACE(what);
        std::vector<bool> closes;
        m_combo->SetOnCloseUp(TCloseUpEventGx::FromFunction([&](TObject*, bool accept) { closes.push_back(accept); }));
        Focus(m_combo);
        m_combo->DropDown();
        // Down moves the selection inside the open list, so an empty Text below proves the close
        // did not take that item.
        Key(VK_DOWN);
        ASSERT_TRUE(m_combo->DroppedDown());
        happen();
        Pump();
        EXPECT_FALSE(m_combo->DroppedDown());
        EXPECT_FALSE(IsWindowVisible(m_combo->PopupList()->Handle()));
        EXPECT_EQ(closes, std::vector<bool>{false});
        EXPECT_EQ(m_combo->Text(), "");
    }
    // Closed, the list no longer follows the form.
    std::vector<bool> closes;
    m_combo->SetOnCloseUp(TCloseUpEventGx::FromFunction([&](TObject*, bool accept) { closes.push_back(accept); }));
    // A move after the list has closed must not report another close-up.
    m_form->SetBounds(m_form->Left() + 10, m_form->Top(), m_form->Width(), m_form->Height());
    EXPECT_TRUE(closes.empty());
}

TEST_F(DBCombo, TypingAtTheEndCompletesFromTheItems)
{
    std::vector<std::string> notInList;
    m_combo->SetOnNotInList(
        TNotInListEventGx::FromFunction([&](TObject*, const std::string& text) { notInList.push_back(text); }));
    Focus(m_combo);
    // 'g' completes to Gamma and selects the four added letters, so the next keystroke would
    // replace them.
    Type("g");
    EXPECT_EQ(m_combo->Text(), "Gamma");
    EXPECT_EQ(m_combo->SelStart(), 1);
    EXPECT_EQ(m_combo->SelLength(), 4);
    EXPECT_EQ(m_combo->ItemIndex(), 2);
    // End drops the selection, so 's' is appended rather than replacing "amma".
    Key(VK_END);
    Type("s");
    EXPECT_EQ(m_combo->Text(), "Gammas");
    // On exit, the unmatched text clears the index and reaches OnNotInList exactly once.
    Focus(m_other);
    EXPECT_EQ(m_combo->ItemIndex(), -1);
    EXPECT_EQ(notInList, (std::vector<std::string>{"Gammas"}));
}

TEST_F(DBCheck, TheStateFollowsTheValueListsAndPostsTheirFirstValue)
{
    Open();
    // Entries are split at ';'. The empty entry makes '' unchecked, "yes" matches "Yes", and
    // 'maybe' matches neither list, so it shows grayed.
    m_check->SetValueChecked("Y;Yes");
    m_check->SetValueUnchecked("N;");
    m_check->SetDataSource(m_source.get());
    m_check->SetDataField("ANSWER");
    std::vector<TCheckBoxStateGx> seen;
    for (int row = 0; row < 4; ++row) {
        seen.push_back(m_check->State());
        m_query->Next();
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxStateGx>{cbCheckedGx, cbUncheckedGx, cbUncheckedGx, cbGrayedGx}));

    m_query->First();
    // Toggling writes the first value of the other list: "N" on uncheck, "Y" on check.
    Click(*m_check, POINT{5, 8});
    EXPECT_EQ(m_check->State(), cbUncheckedGx);
    EXPECT_EQ(FieldOf("ANSWER").AsString(), "N");
    Key(VK_SPACE, 0, " ");
    EXPECT_EQ(FieldOf("ANSWER").AsString(), "Y");
}

TEST_F(DBCheck, ABooleanFieldShowsGrayedForNullAndGrayedComesFirstWhenAllowed)
{
    Open();
    m_check->SetDataSource(m_source.get());
    m_check->SetDataField("FLAG");
    // Rows follow FLAG as 1, NULL, 0: checked, grayed, unchecked.
    EXPECT_EQ(m_check->State(), cbCheckedGx);
    m_query->Next();
    EXPECT_EQ(m_check->State(), cbGrayedGx);
    m_query->Next();
    ASSERT_EQ(m_check->State(), cbUncheckedGx);

    m_check->SetAllowGrayed(true);
    std::vector<TCheckBoxStateGx> states;
    for (int i = 0; i < 3; ++i) {
        Click(*m_check, POINT{5, 8});
        states.push_back(m_check->State());
    }
    // With grayed allowed, the cycle starting from unchecked is grayed, checked, unchecked.
    EXPECT_EQ(states, (std::vector<TCheckBoxStateGx>{cbGrayedGx, cbCheckedGx, cbUncheckedGx}));
    // The final unchecked state is written to the boolean field as false.
    EXPECT_FALSE(FieldOf("FLAG").AsBoolean());
}

TEST_F(DBCheck, WithoutDataTheBoxAlternatesAndPaintsItsMark)
{
    EXPECT_EQ(m_check->State(), cbUncheckedGx);
    const TRect box = m_check->BoxRect();
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    EXPECT_EQ(Shown(*m_check, centre), SysRgb(COLOR_WINDOW));
    Click(*m_check, POINT{5, 8});
    EXPECT_EQ(m_check->State(), cbCheckedGx);
    // With no data source, the toggled value is kept as the link's unbound value.
    EXPECT_TRUE(m_check->DataLink().UnboundValue().ToBoolean());
    Pump();
    bool mark = false;
    // The interior is scanned two pixels in from the box edges for any pixel in the window-text
    // colour, taken as the drawn mark.
    for (int x = box.left + 2; x < box.right - 2 && !mark; ++x)
        for (int y = box.top + 2; y < box.bottom - 2 && !mark; ++y)
            mark = Shown(*m_check, POINT{x, y}) == SysRgb(COLOR_WINDOWTEXT);
    EXPECT_TRUE(mark);
    Click(*m_check, POINT{5, 8});
    EXPECT_EQ(m_check->State(), cbUncheckedGx);
    EXPECT_FALSE(m_check->DataLink().UnboundValue().ToBoolean());
}

TEST_F(DBCheck, AnswersItsStateAsAStandardCheckBoxDoes)
{
    m_check->SetAllowGrayed(true);
    for (const auto& [state, answer] : {std::pair{cbCheckedGx, BST_CHECKED}, std::pair{cbGrayedGx, BST_INDETERMINATE},
                                        std::pair{cbUncheckedGx, BST_UNCHECKED}}) {
        m_check->SetState(state);
        // Both queries must return the same BST_ constant for each state, including the
        // indeterminate one.
        EXPECT_EQ(SendMessageA(m_check->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(answer));
        EXPECT_EQ(SendMessageA(m_check->Handle(), BM_GETSTATE, 0, 0), static_cast<LRESULT>(answer));
    }
}
