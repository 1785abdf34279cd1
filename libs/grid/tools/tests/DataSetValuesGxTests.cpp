/*
 * Tests for the value list of one field of a data set, for field lists written as names separated
 * by semicolons, and for setting several fields at once. They run over GridToolsFixture's people
 * table.
 */
#include "libs/grid/tools/DataSetValuesGx.h"

#include "GridToolsFixture.h"
#include "platform/classlib/data/DB.h"
#include "platform/classlib/data/DBFields.h"

#include <gtest/gtest.h>

namespace {

using DataSetValues = GridToolsFixture;

TEST_F(DataSetValues, ValueListIsSortedDistinctAndLeavesTheDataSetWhereItWas)
{
    TDatasetFieldValueListGx list;
    list.ChangeDataSet(m_query.get());
    list.ChangeFieldName("CITY");
    m_query->SetRecNo(2);
    // CITY holds Paris, London, Oslo, Paris and Annapolis. Paris is listed once and the values
    // come out in sorted order.
    EXPECT_EQ(list.ValueStrings().Text(), "Annapolis\r\nLondon\r\nOslo\r\nParis\r\n");
    // Reading the list returns the data set to record 2 and leaves its controls enabled.
    EXPECT_EQ(m_query->RecNo(), 2);
    EXPECT_FALSE(m_query->ControlsDisabled());

    // Read again once the data changed, and only then.
    (void)m_query->Locate("NAME", Variant("Bob"), {});
    m_query->Edit();
    m_query->FieldByName("CITY")->SetAsString("Bergen");
    m_query->Post();
    // Bob's London became Bergen. London no longer appears and Bergen sorts second.
    EXPECT_EQ(list.ValueStrings().Text(), "Annapolis\r\nBergen\r\nOslo\r\nParis\r\n");

    // A field name the data set lacks gives an empty list, and so does a closed data set.
    list.ChangeFieldName("MISSING");
    EXPECT_EQ(list.ValueStrings().Count(), 0);
    m_query->Close();
    list.ChangeFieldName("CITY");
    EXPECT_EQ(list.ValueStrings().Count(), 0);
}

TEST_F(DataSetValues, FieldListsNameTheMissingFieldAndTheComponent)
{
    std::vector<TField*> fields;
    // Spaces after the semicolon are accepted, and the fields come back in the order they are
    // named.
    FieldListToArray(*m_query, m_grid, "NAME; CITY", fields);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1]->FieldName(), "CITY");
    m_grid->SetName("People");
    try {
        FindFieldList(nullptr, *m_query, m_grid, "NAME;TOWN");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The message starts with the grid's Name, which was set just above.
        EXPECT_EQ(e.Message(), "People: Field 'TOWN' not found");
    }
}

TEST_F(DataSetValues, SetDataSetFieldsValueSetsSeveralOrClearsThem)
{
    m_query->SetRecNo(1);
    m_query->Edit();
    // The values in the array go to the named fields by position.
    SetDataSetFieldsValue(*m_query, "NAME;CITY", VarArrayOf({Variant("Eve"), Variant("Rome")}));
    EXPECT_EQ(m_query->FieldByName("NAME")->AsString(), "Eve");
    EXPECT_EQ(m_query->FieldByName("CITY")->AsString(), "Rome");
    // A single Null clears every named field.
    SetDataSetFieldsValue(*m_query, "NAME;CITY", Null());
    EXPECT_TRUE(m_query->FieldByName("NAME")->IsNull());
    EXPECT_TRUE(m_query->FieldByName("CITY")->IsNull());
    // Cancel drops the edit, so the stored row stays unchanged for later tests.
    m_query->Cancel();
}

} // namespace
