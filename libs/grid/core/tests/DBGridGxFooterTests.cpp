/*
 * Tests of the grid's footer rows: the text a footer shows for each value type, field and format;
 * the sum list that backs it; several footer rows and how they paint; and the tool tip default
 * footers follow. The fixture builds a three-item table whose third price is null. Every column
 * reads its footer text through GetFooterValue.
 */
#include "libs/grid/core/footers/DBGridGxFooter.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/data/DBDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Three items in a grid with one column per field and footer rows below the data.
class DBGridFooters : public DBGridFixture {
protected:
    // Creates table I, so it can be called only once in a test.
    void ShowItems(int footerRows = 1)
    {
        Exec("CREATE TABLE I (ID INTEGER PRIMARY KEY, NAME TEXT(20), QTY INTEGER, PRICE FLOAT)");
        // QTY adds up to 2+3+5 = 10, an average of 10/3 = 3.33. PRICE adds up to 1.25+2.5 = 3.75,
        // and its null is skipped, so the average is 3.75/2 = 1.875.
        Exec("INSERT INTO I (NAME, QTY, PRICE) VALUES ('a', 2, 1.25), ('b', 3, 2.5), ('c', 5, NULL)");
        ShowQuery("SELECT ID, NAME, QTY, PRICE FROM I ORDER BY ID", [&](TDBGridGx& grid) {
            for (const char* name : {"NAME", "QTY", "PRICE"})
                grid.Columns().Add()->SetFieldName(name);
            // The footer rows are set up and the sum list is turned on inside the callback, before
            // the tests read any footer.
            grid.SetFooterRowCount(footerRows);
            grid.SumList()->SetActive(true);
        });
    }

    // An index counts the grid's own columns from 0 (NAME, QTY, PRICE). In CellRect the same
    // column is one more, past the indicator.
    [[nodiscard]] TColumnGx& Column(int index) const { return *m_db->Columns().ColumnAt(index); }
    [[nodiscard]] TColumnFooterGx& Footer(int index) const { return *Column(index).Footer(); }
    [[nodiscard]] std::string Text(int index, int row = 0) const { return m_db->GetFooterValue(row, Column(index)); }
    // The number of sums the sum list keeps, one for each footer that needs a sum.
    [[nodiscard]] int SumItems() const { return m_db->SumList()->SumCollection()->Count(); }

    // All three values are written every time, so empty strings clear the field name and format
    // left by the previous case.
    void Set(int index, TFooterValueType type, const std::string& fieldName = {}, const std::string& format = {})
    {
        Footer(index).SetValueType(type);
        Footer(index).SetFieldName(fieldName);
        Footer(index).SetDisplayFormat(format);
    }
};

TEST_F(DBGridFooters, ValuesByTypeFieldAndFormat)
{
    ShowItems();
    struct Case {
        int Column;
        TFooterValueType Type;
        std::string FieldName;
        std::string Format;
        std::string Expected;
    };
    // The cases run in order on the same footers; each Set replaces everything the previous case
    // set on its column.
    const std::vector<Case> cases = {
        {1, fvtSum, "", "", "10"},
        {1, fvtAvg, "", "", "3"},        // 3.33 on an integer field: a whole number
        {1, fvtAvg, "", "0.00", "3.33"}, // unless a format says otherwise
        {2, fvtSum, "", "", "3.75"},
        {2, fvtAvg, "", "", "1.875"}, // the null price takes no part
        {0, fvtCount, "", "", "3"},
        {0, fvtSum, "QTY", "", "10"}, // a footer may add up another field
        {0, fvtSum, "", "", "0"},     // text adds up to nothing
        {2, fvtSum, "NOPE", "", "0"}, // a field the data set lacks
        {0, fvtFieldValue, "NAME", "", "a"},
        {0, fvtFieldValue, "NOPE", "", ""},
        {0, fvtNon, "", "", ""},
    };
    for (const Case& c : cases) {
        Set(c.Column, c.Type, c.FieldName, c.Format);
        EXPECT_EQ(Text(c.Column), c.Expected) << "column " << c.Column << " type " << c.Type << " " << c.FieldName;
    }
    // A static text footer shows its Value.
    Footer(0).SetValueType(fvtStaticText);
    Footer(0).SetValue("Total");
    EXPECT_EQ(Text(0), "Total");
}

TEST_F(DBGridFooters, SumsFollowEditsAndTheSumListKeepsOnlyWhatFootersShow)
{
    ShowItems();
    Set(1, fvtSum);
    Set(2, fvtAvg);
    // One sum for QTY and one average for PRICE.
    EXPECT_EQ(SumItems(), 2);
    m_query->Edit();
    m_query->FieldByName("QTY")->SetAsInteger(12);
    m_query->Post();
    // QTY 2 edited to 12 gives 12+3+5 = 20: the sum follows the posted record.
    EXPECT_EQ(Text(1), "20");

    Footer(1).SetValueType(fvtStaticText);
    EXPECT_EQ(SumItems(), 1) << "a footer that no longer sums drops its sum";
    EXPECT_EQ(m_db->SumList()->GetSumByOpAndFName(goSum, "QTY"), nullptr);
}

// With the data source removed, a summing footer shows "0".
TEST_F(DBGridFooters, NoDataSourceShowsZero)
{
    ShowItems();
    Set(1, fvtSum);
    m_db->SetDataSource(nullptr);
    EXPECT_EQ(Text(1), "0");
}

TEST_F(DBGridFooters, SeveralFooterRowsReadTheColumnsFootersAndPaintAtTheBottom)
{
    ShowItems(2);
    Footer(0).SetValueType(fvtStaticText); // unused once the column has Footers
    // Once a column has Footers, they supply its footer rows and its single Footer is no longer
    // read.
    TColumnFooterGx* first = Column(0).Footers()->Add();
    first->SetValueType(fvtStaticText);
    first->SetValue("Sum");
    first->SetColor(clYellow);
    Column(0).Footers()->Add()->SetValueType(fvtCount);
    Set(1, fvtSum);
    EXPECT_EQ(Text(0, 0), "Sum");
    // The second footer row counts the three records.
    EXPECT_EQ(Text(0, 1), "3");
    EXPECT_EQ(Text(1, 1), "") << "the single footer serves the first row only";
    Pump();

    // The footer rows hang from the bottom edge; the data rows stop above them.
    const TRect last = m_db->CellRect(1, m_db->RowCount() + 1);
    // The last footer row, RowCount()+1, ends within a pixel of 300, the grid's bottom edge.
    EXPECT_LE(300 - last.bottom, 1);
    // RowCount() is the first footer row and RowCount()-1 the last data row.
    const TRect sum = m_db->CellRect(1, m_db->RowCount());
    // Grid column 1 is NAME, whose first footer was coloured yellow; QTY's footer at grid column 2
    // keeps the window colour.
    EXPECT_EQ(Shown({sum.right - 4, sum.top + 3}), RgbOf(ColorToRGB(clYellow)));
    const TRect other = m_db->CellRect(2, m_db->RowCount());
    EXPECT_EQ(Shown({other.right - 4, other.top + 3}), SysRgb(COLOR_WINDOW));
    const TRect lastData = m_db->CellRect(1, m_db->RowCount() - 1);
    EXPECT_LE(lastData.bottom, sum.top);

    std::vector<std::string> painted;
    // The event's dataCol counts from 0 without the indicator, so dataCol 1 is QTY, drawn at grid
    // column 2.
    m_db->SetOnGetFooterParams(
        TGetFooterParamsEventGx::FromFunction([&](TObject*, int dataCol, int row, TColumnGx*, TFont*,
                                                  TColor& background, TAlignment&, TGridDrawState, std::string& text) {
            painted.push_back(std::to_string(dataCol) + ":" + std::to_string(row) + "=" + text);
            if (dataCol == 1)
                background = clAqua;
        }));
    m_db->Invalidate();
    m_db->Update();
    // "0:1=3" is NAME's count in footer row 1; "1:0=10" is QTY's sum in row 0.
    EXPECT_NE(std::find(painted.begin(), painted.end(), "0:1=3"), painted.end());
    EXPECT_NE(std::find(painted.begin(), painted.end(), "1:0=10"), painted.end());
    // The aqua set by the event for dataCol 1 shows in QTY's footer cell.
    EXPECT_EQ(Shown({other.right - 4, other.top + 3}), RgbOf(ColorToRGB(clAqua)));
}

// A footer follows the grid's footer default for tool tips until it is given its own, and only
// its own True is kept in form data.
TEST_F(DBGridFooters, ToolTipsFollowTheGridsFooterDefaultUntilAssigned)
{
    ShowItems();
    TColumnFooterGx& single = Footer(0);
    TColumnFooterGx* item = Column(0).Footers()->Add();
    // QTY's single footer, given its own False before the grid's default changes.
    TColumnFooterGx& own = Footer(1);
    own.SetToolTips(false);
    EXPECT_FALSE(single.ToolTips());

    m_db->ColumnDefValues()->Footer()->SetToolTips(true);
    EXPECT_TRUE(single.ToolTips());
    EXPECT_TRUE(item->ToolTips());
    EXPECT_FALSE(own.ToolTips()) << "its own value stands";
    // A footer that follows the grid's default stores nothing.
    EXPECT_FALSE(single.IsToolTipsStored());
    EXPECT_FALSE(own.IsToolTipsStored()) << "an own False is not written";

    // Its own True holds after the default goes back to False, and it is stored.
    single.SetToolTips(true);
    m_db->ColumnDefValues()->Footer()->SetToolTips(false);
    EXPECT_TRUE(single.ToolTips());
    EXPECT_TRUE(single.IsToolTipsStored());
    single.RestoreDefaults();
    EXPECT_FALSE(single.ToolTips()) << "back to following the grid";

    // A column made without a grid has no default to follow.
    TColumnGx loose(nullptr);
    EXPECT_FALSE(loose.Footer()->ToolTips()) << "no grid, no tool tips";
}

} // namespace
