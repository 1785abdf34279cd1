// A data grid read from form data: its columns, and a column's drop-down box with the settings it
// hands to the column's drop-down grid and its special row.
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnDropDownBox.h"
#include "libs/grid/core/columns/DBGridGxColumnDropDownGrid.h"
#include "libs/grid/core/editing/DBGridGxCellDropDown.h"
#include "libs/grid/tools/DBGridGxCellDropDowns.h"
#include "libs/grid/tools/ListExtraRowGx.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test builds grids from form text. SetUp registers the grid class and the drop-down and
// special-row makers the reader relies on. TearDown resets each of the three makers to null so no
// later test inherits them.
class GridFormData : public ::testing::Test {
protected:
    // The headless display is selected first; its return value is discarded on purpose with the
    // void cast.
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        RegisterClass(TDBGridGx::StaticClass());
        RegisterGridCellDropDowns();
        RegisterColumnSpecialRows();
    }
    void TearDown() override
    {
        SetCellDropDownFactory(nullptr);
        SetColumnDropDownGridMaker(nullptr);
        SetColumnSpecRowMaker(nullptr);
    }
};

// One column carries its DropDownBox settings in dotted form: a nested column list, default title
// values, options, SortLocal and the special row. The test checks that each setting reached the
// box, then writes the grid back and looks for SortLocal and the special row text in the same
// dotted form.
TEST_F(GridFormData, DropDownBoxesReadTheirGridsSettingsAndSpecialRow)
{
    const std::unique_ptr<TComponent> read(
        ReadComponentText("object G: TDBGridGx\n"
                          "  Columns = <\n"
                          "    item\n"
                          "      FieldName = 'TOWN'\n"
                          "      DropDownBox.ColumnDefValues.Title.TitleButton = True\n"
                          "      DropDownBox.Columns = <\n"
                          "        item\n"
                          "          FieldName = 'NAME'\n"
                          "        end\n"
                          "        item\n"
                          "          FieldName = 'CODE'\n"
                          "        end>\n"
                          "      DropDownBox.Options = [dgTitles, dgColLines]\n"
                          "      DropDownBox.SortLocal = True\n"
                          "      DropDownBox.SpecRow.CellsText = '(none)'\n"
                          "      DropDownBox.SpecRow.Visible = True\n"
                          "    end>\n"
                          "end\n"));
    // ReadComponentText hands back a TComponent, so the cast yields null if the form's object did
    // not come back as a TDBGridGx.
    auto* grid = dynamic_cast<TDBGridGx*>(read.get());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Columns().Count(), 1);
    TColumnGx* town = grid->Columns().ColumnAt(0);
    EXPECT_EQ(town->FieldName(), "TOWN");
    TColumnDropDownBoxGx* box = town->DropDownBox();
    // The box's column list is reached through a pointer that can be null, so the test stops here
    // rather than dereferencing it.
    ASSERT_NE(box->Columns(), nullptr);
    ASSERT_EQ(box->Columns()->Count(), 2);
    EXPECT_EQ(box->Columns()->ColumnAt(1)->FieldName(), "CODE");
    EXPECT_TRUE(box->ColumnDefValues()->Title()->TitleButton());
    EXPECT_EQ(box->Options(), (TDBGridOptions{dgTitles, dgColLines}));
    EXPECT_TRUE(box->SortLocal());
    ASSERT_NE(box->SpecRow(), nullptr);
    EXPECT_TRUE(box->SpecRow()->Visible());
    // CellsText in the form comes back as the text of cell 0.
    EXPECT_EQ(box->SpecRow()->CellText(0), "(none)");

    const std::string written = WriteComponentText(grid);
    EXPECT_NE(written.find("DropDownBox.SortLocal = True"), std::string::npos) << written;
    EXPECT_NE(written.find("DropDownBox.SpecRow.CellsText = '(none)'"), std::string::npos) << written;
}

// Wraps `value` in a single TOWN column. `value` must bring its own indentation and trailing
// newline so the form text keeps one property per line. The caller owns the returned component.
[[nodiscard]] std::unique_ptr<TComponent> GridWithSpecRowValue(const std::string& value)
{
    return std::unique_ptr<TComponent>(ReadComponentText("object G: TDBGridGx\n"
                                                         "  Columns = <\n"
                                                         "    item\n"
                                                         "      FieldName = 'TOWN'\n" +
                                                         value +
                                                         "    end>\n"
                                                         "end\n"));
}

// Reaches the first column's special row value. The dynamic_cast on a reference throws
// std::bad_cast if `read` is not a TDBGridGx.
[[nodiscard]] const Variant& SpecRowValue(TComponent& read)
{
    auto& grid = dynamic_cast<TDBGridGx&>(read);
    return grid.Columns().ColumnAt(0)->DropDownBox()->SpecRow()->Value();
}

// The special row's value is a variant: each kind form data spells reads, is written back and
// reads again as the same value; Null, the default, is not written.
TEST_F(GridFormData, TheSpecialRowsValueReadsAndWritesEveryKind)
{
    // Text is the literal as spelled in form data, Type the variant type expected after reading,
    // and AsString what VarToStr gives. For example, "5000000000" does not fit a 32-bit integer,
    // so it is expected as varInt64.
    struct Case {
        const char* Text;
        int Type;
        const char* AsString;
    };
    // clang-format off
    const Case cases[] = {{"0", varInteger, "0"},           {"-7", varInteger, "-7"},
                          {"5000000000", varInt64, "5000000000"}, {"'none'", varString, "none"},
                          {"True", varBoolean, "True"},     {"1.5", varDouble, "1.5"},
                          {"nil", varEmpty, ""}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto read = GridWithSpecRowValue(std::string("      DropDownBox.SpecRow.Value = ") + c.Text + "\n");
        EXPECT_EQ(VarType(SpecRowValue(*read)), c.Type);
        EXPECT_EQ(VarToStr(SpecRowValue(*read)), c.AsString);
        // Each value must appear in the written text, then be read again with the same type and
        // string. The "nil" case shows that an empty variant is still written, unlike Null.
        const std::string written = WriteComponentText(read.get());
        ASSERT_NE(written.find("DropDownBox.SpecRow.Value = "), std::string::npos) << written;
        const std::unique_ptr<TComponent> again(ReadComponentText(written));
        EXPECT_EQ(VarType(SpecRowValue(*again)), c.Type) << written;
        EXPECT_EQ(VarToStr(SpecRowValue(*again)), c.AsString) << written;
    }

    // A parenthesized list reads as a variant array of two elements whose bounds differ by 1. The
    // loop checks both the first read and the read after writing.
    const auto keys = GridWithSpecRowValue("      DropDownBox.SpecRow.Value = (\n        1\n        'a')\n");
    const std::unique_ptr<TComponent> keysAgain(ReadComponentText(WriteComponentText(keys.get())));
    for (TComponent* read : {keys.get(), keysAgain.get()}) {
        const Variant& value = SpecRowValue(*read);
        ASSERT_TRUE(VarIsArray(value));
        ASSERT_EQ(value.HighBound() - value.LowBound(), 1);
        EXPECT_EQ(value.Element(value.LowBound()).ToInteger(), 1);
        EXPECT_EQ(value.Element(value.HighBound()).ToString(), "a");
    }

    // Null reads as a null variant, and since it is the default the written text has no "Value" at
    // all.
    const auto none = GridWithSpecRowValue("      DropDownBox.SpecRow.Value = Null\n");
    EXPECT_TRUE(VarIsNull(SpecRowValue(*none)));
    EXPECT_EQ(WriteComponentText(none.get()).find("Value"), std::string::npos);
}

} // namespace
