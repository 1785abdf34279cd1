/*
 * These tests cover the data grid's vertical scroll bar. They check its range and position against
 * record numbers, thumb messages that move the current record, and an external TScrollBar that
 * takes the place of the grid's own bar. They also check the visibility modes and the record
 * numbers the sum list supplies when the data set has none. The fixture reads the grid window's
 * own bar through GetScrollInfo and GetScrollBarInfo, and sends WM_VSCROLL straight to the grid.
 * Each step pumps messages so the grid has reacted before anything is checked.
 */
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsScrollBar.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class ScrollBarFixture : public DBGridFixture {
protected:
    // The result of GetScrollInfo is ignored, so a failed call returns the zeroed struct with only
    // cbSize and fMask filled in.
    [[nodiscard]] SCROLLINFO VertInfo() const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        (void)GetScrollInfo(m_db->Handle(), SB_VERT, &info);
        return info;
    }

    [[nodiscard]] DWORD OwnBarState() const
    {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        (void)GetScrollBarInfo(m_db->Handle(), OBJID_VSCROLL, &info);
        // rgstate[0] is the state of the bar as a whole; tests test its STATE_SYSTEM_INVISIBLE and
        // STATE_SYSTEM_UNAVAILABLE bits.
        return info.rgstate[0];
    }
    [[nodiscard]] bool OwnBarShown() const { return (OwnBarState() & STATE_SYSTEM_INVISIBLE) == 0; }

    // Acts as if the thumb were dropped at `position`. MAKEWPARAM keeps the position in the high
    // word, so it must fit in 16 bits.
    void Thumb(int position)
    {
        (void)SendMessageA(m_db->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
        Pump();
    }

    void ShowUnnumbered(int rows)
    {
        // The flag is set before ShowPeople, so it is in place when the records are shown.
        m_unnumbered = true;
        ShowPeople(rows);
    }
};

TEST_F(ScrollBarFixture, WithoutRecordNumbersTheBarHasThreePositionsAndTheThumbFive)
{
    ShowUnnumbered(100);
    const SCROLLINFO first = VertInfo();
    EXPECT_EQ(first.nMin, 0);
    // Without record numbers, the range stays 0..4 however many records there are.
    EXPECT_EQ(first.nMax, 4);
    EXPECT_EQ(first.nPos, 0);
    const int page = VisibleRows();
    struct Case {
        int Position;
        int RecNoBefore;
        int RecNoAfter;
        int BarAfter;
    };
    // Traced cases: 4 jumps from record 1 to 100, and 0 jumps back to 1. 3 moves one page on from
    // record 1 to 1+page, 1 moves one page back from 2+page to 2, and 2 leaves record 50 where it
    // is. Except at the ends, the bar returns to the middle position, 2.
    const Case cases[] = {
        {4, 1, 100, 4}, {0, 100, 1, 0}, {3, 1, 1 + page, 2}, {1, 2 + page, 2, 2}, {2, 50, 50, 2},
    };
    for (const Case& c : cases) {
        m_query->SetRecNo(c.RecNoBefore);
        Pump();
        Thumb(c.Position);
        EXPECT_EQ(RecNo(), c.RecNoAfter) << c.Position;
        EXPECT_EQ(VertInfo().nPos, c.BarAfter) << c.Position;
    }
}

TEST_F(ScrollBarFixture, TheThumbNamesTheRecordAndATrackedDragIsTakenOnce)
{
    ShowPeople(100);
    const int page = VisibleRows();
    EXPECT_EQ(VertInfo().nMin, 1);
    // The range runs to 100+page-1, so a page-tall thumb reaches the end exactly at record 100;
    // with page 10, nMax is 109.
    EXPECT_EQ(VertInfo().nMax, 100 + page - 1);
    for (const auto& [position, recNo] :
         {std::pair{40, 40}, std::pair{1, 1}, std::pair{0, 1}, std::pair{100, 100}, std::pair{130, 100}}) {
        Thumb(position);
        EXPECT_EQ(RecNo(), recNo) << position;
    }
    m_db->VertScrollBar()->SetTracking(true);
    (void)SendMessageA(m_db->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
    EXPECT_EQ(RecNo(), 20);
    Thumb(60);
    EXPECT_EQ(RecNo(), 20) << "the position after a tracked drag is already taken";
    Thumb(60);
    EXPECT_EQ(RecNo(), 60);
}

// An external bar shows the record bar's numbers and scrolls the grid; a second grid cannot take
// it, and the first gives it back.
TEST_F(ScrollBarFixture, AnExternalBarStandsInForTheGridsOwn)
{
    ShowPeople(100);
    // The form owns the bar, but the test deletes it itself at the end, once no grid holds it.
    auto* bar = new TScrollBar(m_form.get());
    bar->SetName("RecordBar");
    bar->SetKind(sbVertical);
    bar->SetParent(m_form.get());
    bar->SetBounds(410, 0, 16, 300);
    m_db->VertScrollBar()->SetExtScrollBar(bar);
    Pump();
    EXPECT_EQ(bar->Min(), 1);
    EXPECT_EQ(bar->Max(), 100 + VisibleRows() - 1);
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_FALSE(OwnBarShown());
    // The bar tells its parent, which hands the news back to the bar.
    (void)SendMessageA(m_form->Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                       reinterpret_cast<LPARAM>(bar->Handle()));
    Pump();
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(bar->Position(), 2);

    // This grid has no owner and lives on the stack; it must give the bar back before the bar is
    // deleted.
    TDBGridGx other(nullptr);
    try {
        other.VertScrollBar()->SetExtScrollBar(bar);
        ADD_FAILURE() << "a taken bar was taken again";
    } catch (const Exception& error) {
        // The message names the bar by the Name set above.
        EXPECT_EQ(error.Message(), "Possible RecordBar already attached to the other control.");
    }
    EXPECT_EQ(other.VertScrollBar()->ExtScrollBar(), nullptr);
    // Detaching from the first grid is what lets the second grid take the bar.
    m_db->VertScrollBar()->SetExtScrollBar(nullptr);
    other.VertScrollBar()->SetExtScrollBar(bar);
    EXPECT_EQ(other.VertScrollBar()->ExtScrollBar(), bar);
    other.VertScrollBar()->SetExtScrollBar(nullptr);
    delete bar;
}

TEST_F(ScrollBarFixture, AnExternalBarThatGoesFirstIsForgotten)
{
    ShowPeople(50);
    auto* bar = new TScrollBar(m_form.get());
    bar->SetParent(m_form.get());
    m_db->VertScrollBar()->SetExtScrollBar(bar);
    // The bar is deleted while still attached, with no detach call; the grid must drop its
    // reference by itself.
    delete bar;
    EXPECT_EQ(m_db->VertScrollBar()->ExtScrollBar(), nullptr);
    m_query->Next();
    Pump();
    // The own bar follows the record again: from record 1, Next makes its position 2.
    EXPECT_EQ(VertInfo().nPos, 2) << "the grid's own bar is back";
    EXPECT_TRUE(OwnBarShown());
}

TEST_F(ScrollBarFixture, VisibleModeShowsDisablesOrHidesTheOwnBar)
{
    // An empty table, so there is nothing to scroll.
    Exec("CREATE TABLE P (ID INTEGER PRIMARY KEY, NAME TEXT(20))");
    ShowQuery("SELECT NAME FROM P");
    m_db->VertScrollBar()->SetVisibleMode(sbAlwaysShowGx);
    Pump();
    EXPECT_TRUE(OwnBarShown()) << "always: shown, disabled, over an empty table";
    m_db->VertScrollBar()->SetVisibleMode(sbAutoShowGx);
    Pump();
    EXPECT_FALSE(OwnBarShown()) << "automatic: nothing to scroll";
    m_db->VertScrollBar()->SetVisible(false);
    // Hiding the bar switches the mode to never shown.
    EXPECT_EQ(m_db->VertScrollBar()->VisibleMode(), sbNeverShowGx);
}

// Records that all fit on screen leave nothing to scroll: a bar always shown is disabled, an
// automatic one goes.
TEST_F(ScrollBarFixture, ABarOverRecordsThatAllFitIsDisabledOrHidden)
{
    ShowPeople(3);
    m_db->VertScrollBar()->SetVisibleMode(sbAlwaysShowGx);
    Pump();
    EXPECT_TRUE(OwnBarShown());
    EXPECT_NE(OwnBarState() & STATE_SYSTEM_UNAVAILABLE, 0u);
    m_db->VertScrollBar()->SetVisibleMode(sbAutoShowGx);
    Pump();
    EXPECT_FALSE(OwnBarShown());
}

// A record being appended or inserted has no number yet: the thumb stays on the record it was
// made from (the last one for an appended record).
TEST_F(ScrollBarFixture, TheThumbStaysWhileARecordIsInserted)
{
    ShowPeople(100);
    for (const bool append : {true, false}) {
        m_query->SetRecNo(append ? 100 : 40);
        Pump();
        // The position is taken in browse state, before the new record exists.
        const int before = VertInfo().nPos;
        if (append)
            m_query->Append();
        else
            m_query->Insert();
        Pump();
        EXPECT_EQ(VertInfo().nPos, before) << (append ? "append" : "insert");
        // Cancel discards the new record, so the next pass starts from browse state again.
        m_query->Cancel();
        Pump();
    }
}

} // namespace

// The sum list numbers the records of a data set that has no numbers: the bar counts them and the
// rows take turns in the odd and even colours.
TEST_F(ScrollBarFixture, VirtualRecordNumbersGiveTheBarAndTheRowColoursTheirNumbers)
{
    ShowUnnumbered(100);
    m_db->SetOddRowColor(clYellow);
    m_db->SetEvenRowColor(clAqua);
    // Rows 1 and 2 (the first is the current record's) show records 2 and 3.
    const auto rowColour = [&](int dataRow) { return Shown(CellCentre(1, m_db->TitleOffset() + dataRow)); };
    // Rows with no odd or even colour paint in the plain window colour.
    const std::uint32_t window = RgbOf(ColorToRGB(clWindow));
    Pump();
    EXPECT_EQ(VertInfo().nMax, 4) << "no numbers: the bar has three positions";
    EXPECT_EQ(rowColour(1), window) << "no numbers: no row colours";

    // Turning on virtual records and activating the sum list gives the data set numbers. The bar's
    // range then takes the numbered shape, and rows take colours by record number.
    m_db->SumList()->SetVirtualRecords(true);
    m_db->SumList()->SetActive(true);
    Pump();
    EXPECT_EQ(VertInfo().nMax, 100 + VisibleRows() - 1);
    EXPECT_EQ(rowColour(1), RgbOf(ColorToRGB(clAqua))) << "record 2 is even";
    EXPECT_EQ(rowColour(2), RgbOf(ColorToRGB(clYellow))) << "record 3 is odd";
    m_query->SetRecNo(50);
    Pump();
    EXPECT_EQ(VertInfo().nPos, 50);
}
