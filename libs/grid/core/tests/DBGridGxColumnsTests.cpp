/*
 * Tests grid columns in two settings: a column in a collection with no owner, which reads built-in
 * defaults and width limits, and columns bound to a table in a test grid. The bound fixture stores
 * one row with every field set and one row of nulls. Its tests check how display text, checkbox
 * states, next-value stepping, images, assignment, width fitting and form streaming follow the
 * field, the grid and the column's assigned values. Stored re-reads a value through a fresh query,
 * so it sees what was written to the table rather than the shown record.
 */
#include "libs/grid/core/columns/DBGridGxColumnDropDownBox.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "libs/grid/core/tests/TestDataGrid.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBDataSource.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ColumnOutsideGrid : public ::testing::Test {
protected:
    TDBGridColumnsGx m_columns{nullptr, TDBGridColumnGx::StaticClass()};
    // m_columns is declared first, so it is built before this member takes a column from it.
    TColumnGx& m_column = *m_columns.Add();
};

class ColumnModel : public GridDataFixture {
protected:
    ColumnModel()
    {
        // Row 1 fills every field used below; row 2 leaves all of them null for the tests that
        // step there with Next.
        Exec("INSERT INTO T (NAME, AMOUNT, QTY, FLAG, CODE, DT, NOTE) VALUES "
             "('Alice', 1.25, 1, -1, 'A', '2024-03-05 10:20:30', 'long text')");
        Exec(
            "INSERT INTO T (NAME, AMOUNT, QTY, FLAG, CODE, DT, NOTE) VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        Show("SELECT * FROM T ORDER BY ID");
    }

    // The stored value of the first row's field, read by a fresh query.
    std::string Stored(const std::string& field, int row = 1) const
    {
        auto query = Query("SELECT * FROM T ORDER BY ID");
        query->Open();
        query->SetRecNo(row);
        // A null becomes a marker string so it cannot be mistaken for an empty value.
        return query->FieldByName(field)->IsNull() ? "<null>" : query->FieldByName(field)->AsString();
    }

    static void SetLines(TStrings* list, std::initializer_list<const char*> lines)
    {
        // The list is cleared first, so the given lines replace it instead of being appended.
        list->Clear();
        for (const char* line : lines)
            list->Add(line);
    }
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(ColumnOutsideGrid, ReadsPlainDefaults)
{
    EXPECT_EQ(m_column.Width(), 64);
    EXPECT_EQ(m_column.Color(), clWindow);
    EXPECT_EQ(m_column.Alignment(), taLeftJustify);
    EXPECT_EQ(m_column.DropDownRows(), 7);
    EXPECT_EQ(m_column.NotInKeyListIndex(), -1);
    EXPECT_EQ(m_column.Increment(), 1.0L);
    EXPECT_TRUE(m_column.Visible());
    EXPECT_TRUE(m_column.AutoFitColWidth());
    for (const bool flag :
         {m_column.ToolTips(), m_column.AutoDropDown(), m_column.DblClickNextVal(), m_column.DropDownSizing(),
          m_column.DropDownShowTitles(), m_column.EndEllipsis(), m_column.HighlightRequired(),
          m_column.AlwaysShowEditButton(), m_column.Checkboxes(), m_column.ReadOnly()})
        EXPECT_FALSE(flag);
    EXPECT_EQ(m_column.DisplayText(), "");
    // With no grid to inherit from, the title's color is button face.
    EXPECT_EQ(m_column.Title()->Color(), clBtnFace);
}

TEST_F(ColumnOutsideGrid, AssigningTheDefaultLeavesTheseUnassigned)
{
    m_column.SetToolTips(false);
    m_column.SetAutoDropDown(false);
    m_column.SetDblClickNextVal(false);
    m_column.SetDropDownSizing(false);
    m_column.SetDropDownShowTitles(false);
    m_column.SetImeMode(imDontCare);
    m_column.SetImeName("");
    // Setting each of these to its default value leaves the assigned set empty.
    EXPECT_TRUE(m_column.AssignedValues().Empty());
    m_column.SetToolTips(true);
    m_column.SetToolTips(false);
    EXPECT_TRUE(m_column.AssignedValues().Contains(cvToolTips)) << "once assigned, it stays assigned";
    EXPECT_FALSE(m_column.IsToolTipsStored()) << "but equal to the default it is not stored";
}

TEST_F(ColumnOutsideGrid, WidthLimits)
{
    // A negative width is rejected and not recorded as assigned.
    m_column.SetWidth(-1);
    EXPECT_FALSE(m_column.AssignedValues().Contains(cvWidth));
    m_column.SetMaxWidth(100);
    m_column.SetWidth(150);
    EXPECT_EQ(m_column.Width(), 100);
    // A max of 0 lifts the cap. A min of 80 then raises the 60-wide column to 80, so
    // AllowableWidth clamps 20 up to 80, and after max 90 it clamps 200 down to 90.
    m_column.SetMaxWidth(0);
    m_column.SetWidth(60);
    m_column.SetMinWidth(80);
    EXPECT_EQ(m_column.Width(), 80);
    EXPECT_EQ(m_column.AllowableWidth(20), 80);
    m_column.SetMaxWidth(90);
    EXPECT_EQ(m_column.AllowableWidth(200), 90);
}

TEST_F(ColumnModel, BindsItsFieldByNameAndTakesTheFieldsSpelling)
{
    // Lookup ignores letter case: 'name' binds NAME, and the column adopts the field's spelling.
    TColumnGx& column = AddColumn("name");
    ASSERT_NE(column.BoundField(), nullptr);
    EXPECT_EQ(column.FieldName(), "NAME");
    EXPECT_EQ(column.DisplayText(), "Alice");
    EXPECT_EQ(column.Title()->Caption(), "NAME");
    // An unassigned caption tracks the field's display label as it changes.
    m_query->FieldByName("NAME")->SetDisplayLabel("Name");
    EXPECT_EQ(column.Title()->Caption(), "Name");

    // A field name that matches nothing leaves the column unbound: empty text, not modifiable, and
    // a caption taken from the name.
    TColumnGx& missing = AddColumn("NOPE");
    EXPECT_EQ(missing.BoundField(), nullptr);
    EXPECT_EQ(missing.DisplayText(), "");
    EXPECT_FALSE(missing.CanModify(false));
    EXPECT_EQ(missing.Title()->Caption(), "NOPE");
}

TEST_F(ColumnModel, UnassignedPropertiesFollowFieldAndGrid)
{
    TColumnGx& name = AddColumn("NAME");
    TColumnGx& amount = AddColumn("AMOUNT");
    TColumnGx& flag = AddColumn("FLAG");
    TColumnGx& note = AddColumn("NOTE");
    // Unassigned looks come from the field: numeric AMOUNT aligns right and does not wrap, while
    // boolean FLAG shows checkboxes.
    EXPECT_EQ(amount.Alignment(), taRightJustify);
    EXPECT_TRUE(name.WordWrap());
    EXPECT_TRUE(note.WordWrap());
    EXPECT_FALSE(amount.WordWrap());
    EXPECT_TRUE(flag.Checkboxes());
    EXPECT_EQ(flag.CellImageKind(), cikCheckboxes);
    EXPECT_EQ(name.Layout(), tlCenter);

    // Grid-level color, font and default flags flow into every unassigned column property.
    m_grid->Color = clYellow;
    m_grid->Font.SetName("Courier New");
    m_grid->DefaultFlags = {cdfToolTips, cdfEndEllipsis};
    EXPECT_EQ(name.Color(), clYellow);
    EXPECT_EQ(name.Font()->Name(), "Courier New");
    EXPECT_TRUE(name.ToolTips());
    EXPECT_TRUE(name.EndEllipsis());
    EXPECT_EQ(name.Title()->Font()->Name(), "Arial") << "a title's font follows the grid's title font";

    EXPECT_FALSE(name.ReadOnly());
    // ReadOnly follows the field until the column assigns its own value.
    m_query->FieldByName("NAME")->SetReadOnly(true);
    EXPECT_TRUE(name.ReadOnly());
    name.SetReadOnly(false);
    EXPECT_FALSE(name.ReadOnly()) << "an assigned value wins over the field";

    // Once the column's font is changed, it is stored and stops following the grid's font.
    name.Font()->SetName("Tahoma");
    EXPECT_TRUE(name.IsFontStored());
    m_grid->Font.SetName("Verdana");
    EXPECT_EQ(name.Font()->Name(), "Tahoma");
}

TEST_F(ColumnModel, ADefaultColumnWritesThroughToItsField)
{
    // A default column records nothing itself: alignment, caption and read-only go to the field,
    // and the collection stays in default state.
    TColumnGx& column = *m_grid->Columns().AddDefaultColumn();
    column.SetFieldName("QTY");
    column.SetAlignment(taCenter);
    column.Title()->SetCaption("Quantity");
    column.SetReadOnly(true);
    const TField* field = m_query->FieldByName("QTY");
    EXPECT_EQ(field->Alignment(), taCenter);
    EXPECT_EQ(field->DisplayLabel(), "Quantity");
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_TRUE(column.AssignedValues().Empty());
    EXPECT_EQ(m_grid->Columns().State(), csDefaultGx);
}

TEST_F(ColumnModel, DisplayText)
{
    TColumnGx& code = AddColumn("CODE");
    // Key A is at index 0, so the text is pick-list item 0.
    SetLines(code.KeyList(), {"A", "B"});
    SetLines(code.PickList(), {"Alpha"});
    EXPECT_EQ(code.DisplayText(), "Alpha");
    // B is key index 1, but the pick list has only one item, so the text falls back to item
    // NotInKeyListIndex: nothing at -1, and item 0 once that is set to 0.
    Edit([&] { m_query->FieldByName("CODE")->SetAsString("B"); });
    EXPECT_EQ(code.DisplayText(), "") << "B has no pick-list item and NotInKeyListIndex is -1";
    code.SetNotInKeyListIndex(0);
    EXPECT_EQ(code.DisplayText(), "Alpha");
    Edit([&] { m_query->FieldByName("CODE")->SetAsString("a"); });
    code.SetNotInKeyListIndex(-1);
    EXPECT_EQ(code.DisplayText(), "") << "keys match exactly, letter case included";

    TColumnGx& amount = AddColumn("AMOUNT");
    // Display formats apply to number and date fields; this date format drops the seconds.
    amount.SetDisplayFormat("0.00");
    EXPECT_EQ(amount.DisplayText(), "1.25");
    TColumnGx& date = AddColumn("DT");
    date.SetDisplayFormat("yyyy-mm-dd hh:nn");
    EXPECT_EQ(date.DisplayText(), "2024-03-05 10:20");
    TColumnGx& name = AddColumn("NAME");
    name.SetDisplayFormat("0.00");
    EXPECT_EQ(name.DisplayText(), "") << "a string field with a display format shows nothing";

    TColumnGx& note = AddColumn("NOTE");
    // With MemoText on, the NOTE memo shows its text.
    m_grid->MemoText = true;
    EXPECT_EQ(note.DisplayText(), "long text");

    // Row 2 is null throughout, so the formatted fields show nothing.
    m_query->Next();
    EXPECT_EQ(amount.DisplayText(), "") << "null";
    EXPECT_EQ(date.DisplayText(), "");
}

TEST_F(ColumnModel, CheckboxStateFromKeyListItems)
{
    TColumnGx& code = AddColumn("CODE");
    code.SetCheckboxes(true);
    SetLines(code.KeyList(), {"1;Y;", "0;N"});
    struct Case {
        const char* text;
        TCheckBoxStateGx state;
    };
    for (const Case& c : {Case{"1", cbCheckedGx}, Case{"Y", cbCheckedGx}, Case{"", cbCheckedGx},
                          Case{"N", cbUncheckedGx}, Case{"0", cbUncheckedGx}, Case{"X", cbGrayedGx}}) {
        Edit([&] { m_query->FieldByName("CODE")->SetAsString(c.text); });
        EXPECT_EQ(code.CheckboxState(), c.state) << "'" << c.text << "'";
    }
    SetLines(code.KeyList(), {"1;Y", "0;N"});
    Edit([&] { m_query->FieldByName("CODE")->SetAsString(""); });
    EXPECT_EQ(code.CheckboxState(), cbGrayedGx) << "without a trailing ';' the empty value matches nothing";
}

TEST_F(ColumnModel, CheckboxStateOfBooleanAndNumberFields)
{
    TColumnGx& flag = AddColumn("FLAG");
    TColumnGx& qty = AddColumn("QTY");
    qty.SetCheckboxes(true);
    // FLAG holds -1 and QTY holds 1, and both read as checked.
    EXPECT_EQ(flag.CheckboxState(), cbCheckedGx);
    EXPECT_EQ(qty.CheckboxState(), cbCheckedGx);
    Edit([&] { m_query->FieldByName("QTY")->SetAsInteger(2); });
    EXPECT_EQ(qty.CheckboxState(), cbUncheckedGx) << "only 1 counts as ticked";
    // On the null row both read as grayed.
    m_query->Next();
    EXPECT_EQ(flag.CheckboxState(), cbGrayedGx);
    EXPECT_EQ(qty.CheckboxState(), cbGrayedGx);
}

TEST_F(ColumnModel, CheckboxStateIsWrittenThroughTheDataLink)
{
    TColumnGx& flag = AddColumn("FLAG");
    TColumnGx& qty = AddColumn("QTY");
    qty.SetCheckboxes(true);
    TColumnGx& code = AddColumn("CODE");
    code.SetCheckboxes(true);
    SetLines(code.KeyList(), {"Y;1", "N;0"});
    Edit([&] {
        flag.SetCheckboxState(cbUncheckedGx);
        qty.SetCheckboxState(cbUncheckedGx);
        code.SetCheckboxState(cbUncheckedGx);
    });
    EXPECT_EQ(Stored("FLAG"), "False");
    EXPECT_EQ(Stored("QTY"), "0");
    EXPECT_EQ(Stored("CODE"), "N") << "the first value of the item";
    Edit([&] {
        // Grayed writes null to the boolean field.
        flag.SetCheckboxState(cbGrayedGx);
        code.SetCheckboxState(cbCheckedGx);
    });
    EXPECT_EQ(Stored("FLAG"), "<null>");
    EXPECT_EQ(Stored("CODE"), "Y");
}

TEST_F(ColumnModel, NextValueCyclesThroughTheLists)
{
    TColumnGx& code = AddColumn("CODE");
    SetLines(code.PickList(), {"A", "B", "C"});
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Starting at A, each step of 1 moves one pick-list item and wraps from C back to A.
        code.SetNextFieldValue(1);
        seen.push_back(m_query->FieldByName("CODE")->AsString());
    }
    EXPECT_EQ(seen, (Texts{"B", "C", "A", "B"}));
    code.SetNextFieldValue(-1);
    code.SetNextFieldValue(-1);
    EXPECT_EQ(m_query->FieldByName("CODE")->AsString(), "C") << "backward wraps from the first to the last";
    // The edited value is posted before the fresh query reads it.
    m_query->Post();
    EXPECT_EQ(Stored("CODE"), "C");

    // With Increment 2, a step of ±2 moves one item: from C back to B, then forward to C.
    code.SetIncrement(2);
    code.SetNextFieldValue(-2);
    EXPECT_EQ(m_query->FieldByName("CODE")->AsString(), "B") << "a step of -Increment goes backward";
    code.SetNextFieldValue(2);
    EXPECT_EQ(m_query->FieldByName("CODE")->AsString(), "C") << "and +Increment forward";
}

TEST_F(ColumnModel, NextValueOfAKeyListWritesTheKey)
{
    TColumnGx& code = AddColumn("CODE");
    SetLines(code.KeyList(), {"A", "B"});
    SetLines(code.PickList(), {"Alpha", "Beta"});
    // With a key list the steps run over the keys: A steps to B, whose pick item Beta is shown,
    // and B wraps round to A.
    code.SetNextFieldValue(1);
    EXPECT_EQ(m_query->FieldByName("CODE")->AsString(), "B");
    EXPECT_EQ(code.DisplayText(), "Beta");
    code.SetNextFieldValue(1);
    EXPECT_EQ(m_query->FieldByName("CODE")->AsString(), "A");
}

TEST_F(ColumnModel, NextValueOfANullNumberIsZeroEitherWay)
{
    // Row 2 holds a null QTY.
    m_query->Next();
    TColumnGx& qty = AddColumn("QTY");
    // A null number steps to 0 in either direction; Cancel drops that edit, so the next start is
    // null again, and only the step after that reaches 1.
    qty.SetNextFieldValue(-1);
    EXPECT_EQ(m_query->FieldByName("QTY")->AsInteger(), 0);
    m_query->Cancel();
    qty.SetNextFieldValue(1);
    EXPECT_EQ(m_query->FieldByName("QTY")->AsInteger(), 0);
    qty.SetNextFieldValue(1);
    EXPECT_EQ(m_query->FieldByName("QTY")->AsInteger(), 1);
}

TEST_F(ColumnModel, NoNextValueForAReadOnlyColumnOrGrid)
{
    TColumnGx& qty = AddColumn("QTY");
    // A read-only column, and then a read-only grid, each leave the dataset in browse with the
    // stored 1 unchanged.
    qty.SetReadOnly(true);
    qty.SetNextFieldValue(1);
    EXPECT_EQ(m_query->State(), dsBrowse);
    qty.SetReadOnly(false);
    m_grid->ReadOnlyGrid = true;
    qty.SetNextFieldValue(1);
    EXPECT_EQ(m_query->State(), dsBrowse);
    EXPECT_EQ(m_query->FieldByName("QTY")->AsInteger(), 1);
}

TEST_F(ColumnModel, UpdateDataHandlerMayTakeOverTheWrite)
{
    TColumnGx& name = AddColumn("NAME");
    // The handler gets the text by reference: it brackets every value and sets handled only for
    // 'skip'.
    name.SetOnUpdateData(
        TColumnUpdateDataEventGx::FromFunction([](TObject*, std::string& text, Variant&, bool&, bool& handled) {
            handled = text == "skip";
            text = "[" + text + "]";
        }));
    // Not handled, so the column writes the bracketed text.
    Edit([&] { name.UpdateDataValues("Bob", Variant(), true); });
    EXPECT_EQ(Stored("NAME"), "[Bob]");
    // Handled, so the column writes nothing and the earlier bracketed value stays.
    Edit([&] { name.UpdateDataValues("skip", Variant(), true); });
    EXPECT_EQ(Stored("NAME"), "[Bob]");
}

TEST_F(ColumnModel, CellImageKindFirstMatchWins)
{
    TColumnGx& code = AddColumn("CODE");
    // Checkboxes outrank key-plus-pick lists, which outrank pick lists, which outrank plain; each
    // step below adds a higher kind.
    EXPECT_EQ(code.CellImageKind(), cikPlain);
    SetLines(code.PickList(), {"x"});
    EXPECT_EQ(code.CellImageKind(), cikPickList);
    SetLines(code.KeyList(), {"1"});
    EXPECT_EQ(code.CellImageKind(), cikKeyPickList);
    code.SetCheckboxes(true);
    EXPECT_EQ(code.CellImageKind(), cikCheckboxes);
    code.SetCheckboxes(false);
    // Without the key list, the pick list gives a pick-list drop-down button, and a date field
    // gets a date drop-down.
    code.SetKeyList(nullptr);
    EXPECT_EQ(code.BuiltInButtonKind(), bbkPickListDropDown);
    EXPECT_EQ(AddColumn("DT").BuiltInButtonKind(), bbkDateDropDown);
}

TEST_F(ColumnModel, ImageIndexOfValue)
{
    TColumnGx& qty = AddColumn("QTY");
    // QTY 1 gives image 1, and CODE A sits at key index 1 of Z, A.
    EXPECT_EQ(qty.ImageIndexOfValue(), 1);
    TColumnGx& code = AddColumn("CODE");
    SetLines(code.KeyList(), {"Z", "A"});
    EXPECT_EQ(code.ImageIndexOfValue(), 1);
    code.SetNotInKeyListIndex(3);
    // On the null row CODE matches no key and gives NotInKeyListIndex 3, while the null QTY gives
    // -1.
    m_query->Next();
    EXPECT_EQ(code.ImageIndexOfValue(), 3);
    EXPECT_EQ(qty.ImageIndexOfValue(), -1);
}

TEST_F(ColumnModel, AssignCopiesOnlyTheAssignedLooks)
{
    TColumnGx& source = AddColumn("AMOUNT");
    source.SetColor(clRed);
    source.SetDropDownRows(3);
    source.SetTag(9);
    source.Title()->SetCaption("Sum");
    SetLines(source.PickList(), {"1", "2"});
    TColumnGx& target = AddColumn("NAME");
    target.SetWidth(120);
    // Assign copies the field name and only the source's assigned values: color, drop-down rows,
    // tag, caption and pick list.
    target.Assign(&source);
    EXPECT_EQ(target.FieldName(), "AMOUNT");
    EXPECT_EQ(target.Color(), clRed);
    // The target's own width is dropped, and alignment stays unassigned, so it now follows AMOUNT
    // and reads as right-justified.
    EXPECT_FALSE(target.AssignedValues().Contains(cvWidth)) << "the source's width was not assigned";
    EXPECT_FALSE(target.AssignedValues().Contains(cvAlignment));
    EXPECT_EQ(target.Alignment(), taRightJustify);
    EXPECT_EQ(target.DropDownRows(), 3);
    EXPECT_EQ(target.Tag(), 9);
    EXPECT_EQ(target.Title()->Caption(), "Sum");
    EXPECT_EQ(target.PickList()->Count(), 2);
}

TEST_F(ColumnModel, FittedWidthsRescaleWithoutDividingByZero)
{
    TColumnGx& first = AddColumn("NAME");
    TColumnGx& second = AddColumn("QTY");
    m_grid->FitWidths = true;
    first.SetFitBaseWidth(100);
    second.SetFitBaseWidth(40);
    // ColWidths[1] is the NAME column; at 0 wide, the resize keeps its base at 100.
    m_grid->ColWidths[1] = 0;
    first.SetWidth(50);
    EXPECT_EQ(first.FitBaseWidth(), 100) << "a column 0 wide has no ratio to rescale by";
    // At 100 wide the ratio is 100/100, so width 50 sets the base to 50, and the 50 given up goes
    // to QTY: 40 + 50 = 90.
    m_grid->ColWidths[1] = 100;
    first.SetWidth(50);
    EXPECT_EQ(first.FitBaseWidth(), 50);
    EXPECT_EQ(second.FitBaseWidth(), 90) << "the next column takes what this one gave up";
}

TEST_F(ColumnModel, TheGridColumnFollowsTheColumnsWidthAndVisibility)
{
    TColumnGx& name = AddColumn("NAME");
    name.SetWidth(77);
    // The width goes straight to grid column 1.
    EXPECT_EQ(m_grid->ColWidths[1], 77);
    name.SetVisible(false);
    EXPECT_EQ(m_grid->Log.back(), "rebuild") << "showing or hiding moves the columns after it";
    name.SetWidth(90);
    EXPECT_EQ(m_grid->ColWidths[1], -1) << "hidden with column lines";
    // Every layout lock taken while changing the column has been released.
    EXPECT_EQ(m_grid->LayoutLocks, 0);
}

TEST_F(ColumnModel, ColumnsRoundTripThroughFormData)
{
    TColumnGx& name = AddColumn("NAME");
    name.SetWidth(120);
    name.Title()->SetCaption("Name");
    name.SetToolTips(false);
    TColumnGx& code = AddColumn("CODE");
    SetLines(code.PickList(), {"Alpha", "Beta"});
    SetLines(code.KeyList(), {"A", "B"});
    code.SetCheckboxes(false);
    code.SetIncrement(2.5L);
    code.Title()->Font()->SetName("Tahoma");
    code.SetVisible(false);
    m_grid->SetName("Grid");
    // The test grid class is registered before its text is read back.
    RegisterClass(TTestDataGrid::StaticClass());

    // ToolTips false equals the default and is not written, while the assigned Checkboxes false
    // is.
    const std::string text = WriteComponentText(m_grid.get());
    EXPECT_EQ(text.find("ToolTips"), std::string::npos) << text;
    EXPECT_NE(text.find("Checkboxes = False"), std::string::npos) << "assigned, so stored: " << text;

    std::unique_ptr<TComponent> read(ReadComponentText(text));
    auto& copy = dynamic_cast<TTestDataGrid&>(*read);
    ASSERT_EQ(copy.Columns().Count(), 2);
    const TColumnGx& codeCopy = *copy.Columns()[1];
    EXPECT_EQ(codeCopy.PickList()->Text(), code.PickList()->Text());
    EXPECT_EQ(codeCopy.Increment(), 2.5L);
    EXPECT_FALSE(codeCopy.Visible());
    EXPECT_EQ(codeCopy.Title()->Font()->Name(), "Tahoma");
    EXPECT_EQ(copy.Columns()[0]->Width(), 120);
    // Writing the copy yields the same text, so the round trip neither loses nor adds anything.
    EXPECT_EQ(WriteComponentText(&copy), text);
}

namespace {

// A column copies its drop-down box with the rest; the box's list source is the column's lookup
// list until that source is destroyed.
TEST_F(ColumnModel, DropDownBoxCopiesAndItsListSourceLeadsTheLookupList)
{
    TColumnGx& column = AddColumn("CODE");
    TColumnDropDownBoxGx& box = *column.DropDownBox();
    // The box fits column widths by default, and the column has no lookup dataset until a list
    // source is set.
    EXPECT_TRUE(box.AutoFitColWidths());
    EXPECT_EQ(column.LookupListDataSet(), nullptr);
    auto source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(m_query.get());
    box.SetAlign(ddaRight);
    box.SetRows(12);
    box.SetWidth(240);
    box.SetSizable(true);
    box.SetShowTitles(true);
    box.SetAutoFitColWidths(false);
    box.SetListSource(source.get());
    EXPECT_EQ(column.LookupListDataSet(), m_query.get());

    TColumnGx& copy = AddColumn("NAME");
    // Assign carries the drop-down box along with the rest, list source included.
    copy.Assign(&column);
    const TColumnDropDownBoxGx& copied = *copy.DropDownBox();
    EXPECT_EQ(copied.Align(), ddaRight);
    EXPECT_EQ(copied.Rows(), 12);
    EXPECT_EQ(copied.Width(), 240);
    EXPECT_TRUE(copied.Sizable());
    EXPECT_TRUE(copied.ShowTitles());
    EXPECT_FALSE(copied.AutoFitColWidths());
    EXPECT_EQ(copied.ListSource(), source.get());

    // Destroying the source clears it from both boxes and from the column's lookup list.
    source.reset();
    EXPECT_EQ(box.ListSource(), nullptr);
    EXPECT_EQ(copied.ListSource(), nullptr);
    EXPECT_EQ(column.LookupListDataSet(), nullptr);
}

} // namespace
