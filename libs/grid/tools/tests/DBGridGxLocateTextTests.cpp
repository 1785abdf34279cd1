/*
 * Tests GridLocateText on the fixture's grid. Each LocateCase puts the cursor on a record and a
 * column, searches, and checks the result, the record number and column the grid is left on, and
 * that the data set's controls are enabled again. The remaining tests cover a find among the rows
 * on screen, matching the pick list's display text, an Escape already waiting, and the refusals
 * when there is no grid, no visible column or a closed data set.
 */
#include "libs/grid/tools/DBGridGxLocateText.h"

#include "GridToolsFixture.h"
#include "platform/winapi/user/WinUser.h"

#include <gtest/gtest.h>

namespace {

struct LocateCase {
    const char* Name;
    int StartRecord;
    const char* StartField;
    const char* FieldName; // searched column; "" for the current one
    const char* Text;
    // A bit set of the lso...Gx flags, like Caseless and AllColumns below.
    int Options;
    TLocateTextDirectionGx Direction;
    TLocateTextMatchTypeGx Match;
    int FoundRecord; // 0: not found, and the grid stays where it was
    const char* FoundField;
};

constexpr int Caseless = lsoCaseInsensitiveGx;
constexpr int AllColumns = lsoAllColumnsGx;

// AllStartsFromTheFirstRecord starts at record 4 and expects record 1, while
// UpStopsAtTheFirstRecord searching up from 3 finds nothing. With AllColumns, a search wraps into
// the next or prior record instead of staying in one column.
const LocateCase LocateCases[] = {
    {"DownSkipsTheCurrentRecord", 1, "NAME", "", "anna", Caseless, ltdDownGx, ltmAnyPartGx, 3, "NAME"},
    {"CaseMatters", 1, "NAME", "", "Anna", 0, ltdDownGx, ltmAnyPartGx, 0, ""},
    {"CaselessWholeField", 5, "NAME", "", "ANNA", Caseless, ltdUpGx, ltmWholeFieldGx, 1, "NAME"},
    {"WholeFieldRefusesParts", 1, "NAME", "", "anna", 0, ltdDownGx, ltmWholeFieldGx, 0, ""},
    {"FromBeginning", 1, "NAME", "", "anna-", 0, ltdDownGx, ltmFromBeginningGx, 3, "NAME"},
    {"FromBeginningRefusesMiddles", 1, "NAME", "", "maria", 0, ltdDownGx, ltmFromBeginningGx, 0, ""},
    {"UpStopsAtTheFirstRecord", 3, "NAME", "", "Dana", 0, ltdUpGx, ltmAnyPartGx, 0, ""},
    {"AllStartsFromTheFirstRecord", 4, "NAME", "", "Anna", 0, ltdAllGx, ltmWholeFieldGx, 1, "NAME"},
    {"NamedFieldInsteadOfTheCurrentColumn", 1, "NAME", "CITY", "paris", Caseless, ltdDownGx, ltmAnyPartGx, 4, "CITY"},
    {"AllColumnsDownWrapsToTheNextRecord", 2, "CITY", "", "anna", Caseless | AllColumns, ltdDownGx, ltmAnyPartGx, 3,
     "NAME"},
    {"AllColumnsUpWrapsToThePriorRecordsLastColumn", 3, "NAME", "", "London", AllColumns, ltdUpGx, ltmAnyPartGx, 2,
     "CITY"},
    {"AllColumnsUpWithinTheFirstRecord", 1, "CITY", "", "Anna", AllColumns, ltdUpGx, ltmWholeFieldGx, 1, "NAME"},
    {"AllColumnsLooksAtTheRestOfTheCurrentRecord", 5, "NAME", "", "Annapolis", AllColumns, ltdDownGx, ltmWholeFieldGx,
     5, "CITY"},
};

class GridLocateTextTest : public GridToolsFixture, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(GridLocateTextTest, FindsOrStaysPut)
{
    const LocateCase& c = GetParam();
    GoTo(c.StartRecord, c.StartField);
    const bool found = GridLocateText(m_grid, c.FieldName, c.Text, c.Options, c.Direction, c.Match);
    // Lets pending messages run before the grid is read.
    Pump();
    EXPECT_EQ(found, c.FoundRecord != 0);
    // A failed search must leave the record and the column where GoTo put them.
    EXPECT_EQ(RecNo(), found ? c.FoundRecord : c.StartRecord);
    EXPECT_EQ(CurrentField(), found ? c.FoundField : c.StartField);
    EXPECT_FALSE(m_query->ControlsDisabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, GridLocateTextTest, ::testing::ValuesIn(LocateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A record found among the rows on screen moves the current row there: the rows stay, also when
// the search began from the first record.
TEST_F(GridToolsFixture, AFindOnScreenKeepsTheRows)
{
    const TRect third = m_grid->CellRect(1, 3);
    // Sized so three data rows fit: the third row's bottom plus 2, plus the part of the height
    // outside the client area.
    m_grid->SetHeight(third.bottom + 2 + m_grid->Height() - m_grid->ClientHeight());
    Pump();
    ASSERT_EQ(m_grid->DataLink().RecordCount(), 3) << "the records on screen";
    for (const TLocateTextDirectionGx direction : {ltdUpGx, ltdAllGx}) {
        GoTo(1, "NAME");
        // Going to record 1 first and then to 4 leaves records 2 to 4 on screen, with record 4 on
        // the third row.
        GoTo(4, "NAME");
        ASSERT_EQ(m_grid->DataLink().ActiveRecord(), 2) << "records 2 to 4 on screen";
        ASSERT_TRUE(GridLocateText(m_grid, "", "anna-maria", 0, direction, ltmWholeFieldGx));
        Pump();
        EXPECT_EQ(RecNo(), 3);
        // Record 3 is already shown, so the window does not scroll, even for All, which starts
        // from record 1.
        EXPECT_EQ(m_grid->DataLink().ActiveRecord(), 1) << "record 2 is still the first row";
    }
}

TEST_F(GridToolsFixture, LocateTextComparesDisplayTextOnlyWhenAsked)
{
    TColumnGx* city = m_grid->ColumnByFieldName("CITY");
    // Keys are the stored values and the pick list holds the matching shown texts, so London shows
    // as England.
    city->KeyList()->SetText("Paris\nLondon");
    city->PickList()->SetText("France\nEngland");
    GoTo(1, "CITY");
    // Without lsoDisplayTextGx the stored text is compared, so "England" is not found.
    EXPECT_FALSE(GridLocateText(m_grid, "", "England", 0, ltdDownGx, ltmWholeFieldGx));
    EXPECT_TRUE(GridLocateText(m_grid, "", "England", lsoDisplayTextGx, ltdDownGx, ltmWholeFieldGx));
    EXPECT_EQ(RecNo(), 2);
}

TEST_F(GridToolsFixture, LocateTextGivesUpOnAWaitingEscape)
{
    GoTo(1, "NAME");
    (void)PostMessageA(m_grid->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(GridLocateText(m_grid, "", "Dana", lsoStopOnEscapeGx, ltdDownGx, ltmWholeFieldGx));
    EXPECT_EQ(RecNo(), 1);
    // Without the option the same waiting key changes nothing.
    EXPECT_TRUE(GridLocateText(m_grid, "", "Dana", 0, ltdDownGx, ltmWholeFieldGx));
    Pump();
}

TEST_F(GridToolsFixture, LocateTextNeedsAnOpenDataSetAndVisibleColumns)
{
    // Each call must fail: first with no grid, then with every column hidden, then with the query
    // closed.
    EXPECT_FALSE(GridLocateText(nullptr, "", "Anna", 0, ltdAllGx, ltmAnyPartGx));
    for (int i = 0; i < m_grid->Columns().Count(); ++i)
        m_grid->Columns().ColumnAt(i)->SetVisible(false);
    EXPECT_FALSE(GridLocateText(m_grid, "", "Anna", 0, ltdAllGx, ltmAnyPartGx));
    m_query->Close();
    EXPECT_FALSE(GridLocateText(m_grid, "", "Anna", 0, ltdAllGx, ltmAnyPartGx));
}

} // namespace
