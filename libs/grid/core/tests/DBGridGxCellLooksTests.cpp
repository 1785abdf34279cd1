// The grid's cell events and the looks that titles, data cells and the indicator take from their
// settings, checked by keys, mouse and the pixels shown.
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxMultiTitle.h"
#include "libs/grid/core/tests/DBGridFixture.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/winapi/gdi/Font.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Helpers that read the shown pixels of the data grid's cells, find cell rectangles counted from
// the first data row, and show a one-column grid of names that edits its cells.
class DBGridLooks : public DBGridFixture {
protected:
    // Pixels of a cell (inset by `inset`) that differ from `background`.
    [[nodiscard]] int Ink(const TRect& cell, std::uint32_t background, int inset = 1) const
    {
        // Counts the pixels inside the cell, minus `inset` on each side, that differ from
        // `background`; with the default inset of 1, a 10 x 10 cell checks its inner 8 x 8 pixels.
        int ink = 0;
        for (int x = cell.left + inset; x < cell.right - inset; ++x)
            for (int y = cell.top + inset; y < cell.bottom - inset; ++y)
                ink += Shown({x, y}) != background ? 1 : 0;
        return ink;
    }
    [[nodiscard]] std::vector<std::uint32_t> Pixels(const TRect& cell) const
    {
        // Collects every pixel column by column, so two snapshots of one cell compare equal only
        // while the cell looks the same.
        std::vector<std::uint32_t> pixels;
        for (int x = cell.left; x < cell.right; ++x)
            for (int y = cell.top; y < cell.bottom; ++y)
                pixels.push_back(Shown({x, y}));
        return pixels;
    }
    [[nodiscard]] TRect DataCell(int col, int dataRow) const
    {
        // Data row 0 is the first row below the title rows, so TitleOffset is added to reach the
        // grid row.
        return m_db->CellRect(col, m_db->TitleOffset() + dataRow);
    }
    [[nodiscard]] static TRect Half(TRect cell, bool lower)
    {
        // Moves one edge to the middle: for top 20 and bottom 40 the middle is 30, so the lower
        // half is 30 to 40 and the upper half is 20 to 30.
        const int middle = (cell.top + cell.bottom) / 2;
        (lower ? cell.top : cell.bottom) = middle;
        return cell;
    }
    // Names shown in one text column, a grid that edits cells.
    void ShowNames(const std::vector<std::string>& names)
    {
        // IDs follow the order of `names`, so data row i shows names[i] under ORDER BY ID.
        Exec("CREATE TABLE N (ID INTEGER PRIMARY KEY, NAME TEXT(40))");
        for (std::size_t i = 0; i < names.size(); ++i)
            Exec("INSERT INTO N VALUES (" + std::to_string(i + 1) + ", '" + names[i] + "')");
        ShowQuery("SELECT ID, NAME FROM N ORDER BY ID", [](TDBGridGx& grid) {
            TColumnGx* name = grid.Columns().Add();
            name->SetFieldName("NAME");
            name->SetWidth(60);
        });
        // Row select is taken off and editing is turned on, so single cells take the focus and can
        // be edited.
        m_db->SetOptions(ManagerOptions - TDBGridOptions{dgRowSelect} + TDBGridOptions{dgEditing});
        Pump();
    }
    // Converts a TColor to the same packing as the values that Shown returns, so the two can be
    // compared.
    [[nodiscard]] static std::uint32_t Rgb(TColor color) { return RgbOf(ColorToRGB(color)); }
};

TEST_F(DBGridLooks, EnteringLeavingAndMovingColumnsFireTheirEvents)
{
    ShowPeople(5);
    // Without row select the current column moves with the keys and clicks.
    m_db->SetOptions(ManagerOptions - TDBGridOptions{dgRowSelect});
    std::vector<std::string> events;
    m_db->SetOnColExit(
        TNotifyEvent::FromFunction([&](TObject*) { events.push_back("exit " + std::to_string(m_db->Col())); }));
    m_db->SetOnColEnter(
        TNotifyEvent::FromFunction([&](TObject*) { events.push_back("enter " + std::to_string(m_db->Col())); }));
    m_db->SetOnColumnMoved(TMovedEventGx::FromFunction([&](TObject*, int from, int to) {
        events.push_back("moved " + std::to_string(from) + " " + std::to_string(to));
    }));
    Pump();
    // Grid column 0 is the indicator, so the NAME column is grid column 1.
    ASSERT_EQ(m_db->Col(), 1);
    Key(VK_RIGHT);
    // Moving down keeps the grid in column 2, so it fires no column events.
    Key(VK_DOWN);
    Click(CellCentre(1, m_db->TitleOffset() + 2));
    // Moves SEL, the column at index 1, to the front. Column indexes leave out the indicator, so
    // this is reported as "moved 1 0".
    m_db->Columns().ColumnAt(1)->SetIndex(0);
    EXPECT_EQ(events, (std::vector<std::string>{"exit 1", "enter 2", "exit 2", "enter 1", "moved 1 0"}));
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->FieldName(), "SEL");
}

// OnGetBtnParams colours a title and sets its sort marker; OnDrawFooterCell paints over a footer;
// OnDrawDataCell reaches grids that made their own columns only.
TEST_F(DBGridLooks, TitleFooterAndDataCellEventsShapeTheirCells)
{
    ShowPeople(5);
    // Only the NAME title turns yellow and gets the down marker; every other title keeps its own
    // look.
    m_db->SetOnGetBtnParams(TGetBtnParamsEventGx::FromFunction(
        [](TObject*, TColumnGx* column, TFont*, TColor& background, TSortMarkerGx& marker, bool) {
            if (column->FieldName() != "NAME")
                return;
            background = clYellow;
            marker = smDownGx;
        }));
    std::vector<std::pair<int, int>> footers;
    m_db->SetOnDrawFooterCell(TDrawFooterCellEventGx::FromFunction(
        [&](TObject*, int dataCol, int row, TColumnGx*, const TRect& rect, TGridDrawState) {
            footers.emplace_back(dataCol, row);
            m_db->Canvas()->Brush()->SetColor(clRed);
            m_db->Canvas()->FillRect(rect);
        }));
    std::vector<std::string> dataCells;
    m_db->SetOnDrawDataCell(TDrawDataCellEventGx::FromFunction(
        [&](TObject*, const TRect&, TField* field, TGridDrawState) { dataCells.push_back(field->FieldName()); }));
    m_db->SetFooterRowCount(1);
    m_db->Invalidate();
    Pump();

    // The NAME title sits in grid column 1 of row 0, next to the indicator.
    const TRect title = m_db->CellRect(1, 0);
    EXPECT_EQ(Shown({title.left + 3, title.top + 3}), Rgb(clYellow));
    // Looks for the sort arrow in the pixel column 8 pixels in from the title's right edge, by
    // counting the pixels there that have the title font's colour.
    const int arrow = title.right - 8;
    int inked = 0;
    for (int y = title.top; y < title.bottom; ++y)
        inked += Shown({arrow, y}) == Rgb(m_db->TitleFont()->Color()) ? 1 : 0;
    EXPECT_GT(inked, 0) << "the marker the handler set is drawn";
    // The SEL title, which the handler leaves alone, keeps the button face colour.
    EXPECT_EQ(Shown({m_db->CellRect(2, 0).left + 3, title.top + 3}), SysRgb(COLOR_BTNFACE));

    const TRect lastData = DataCell(1, m_db->DataLink().RecordCount() - 1);
    // The footer row sits at the bottom of the client area, so a point 4 pixels above the bottom
    // lies in the footer that the handler filled with red.
    EXPECT_EQ(Shown({lastData.left + 3, m_db->ClientHeight() - 4}), Rgb(clRed));
    EXPECT_NE(std::find(footers.begin(), footers.end(), std::pair{1, 0}), footers.end());
    EXPECT_TRUE(dataCells.empty()) << "the program made the columns";

    // Once the columns are cleared the grid makes one column per field itself, and only then does
    // OnDrawDataCell fire, here for NAME.
    m_db->Columns().Clear();
    m_db->Invalidate();
    Pump();
    EXPECT_NE(std::find(dataCells.begin(), dataCells.end(), "NAME"), dataCells.end());
}

// TitleLines and TitleHeight fix the title row's height; a vertical title makes room for its
// caption turned plus VTitleMargin; an end ellipsis changes how a cut caption ends.
TEST_F(DBGridLooks, TitleHeightsVerticalTitlesAndTitleEllipsis)
{
    ShowPeople(3);
    TEXTMETRICA metrics{};
    // The title font goes onto the canvas first, so the metrics read are those of the title text.
    m_db->Canvas()->Font()->Assign(m_db->TitleFont());
    (void)GetTextMetricsA(m_db->Canvas()->Handle(), &metrics);
    const int single = m_db->RowHeightAt(0);
    m_db->SetTitleLines(2);
    // Two lines of title text plus external leading plus 3 pixels; for example, tmHeight 13 with
    // no leading gives 26 + 0 + 3 = 29.
    const int twoLines = 2 * metrics.tmHeight + metrics.tmExternalLeading + 2 + 1;
    EXPECT_EQ(m_db->RowHeightAt(0), twoLines);
    m_db->SetTitleHeight(10);
    // TitleHeight adds to the height that the title lines give.
    EXPECT_EQ(m_db->RowHeightAt(0), twoLines + 10);
    m_db->SetTitleLines(0);
    m_db->SetTitleHeight(0);
    // With both set back to zero the title row returns to its single-line height.
    EXPECT_EQ(m_db->RowHeightAt(0), single);

    TColumnTitleGx* title = m_db->Columns().ColumnAt(0)->Title();
    title->SetCaption("A long vertical caption");
    title->SetOrientation(tohVertical);
    const int vertical = m_db->RowHeightAt(0);
    // The caption is turned upright, so the title row grows to fit its length: more than three
    // single rows.
    EXPECT_GT(vertical, 3 * single);
    m_db->SetVTitleMargin(30);
    // The expected rise of 20 means the test takes the margin to have been 10 before this call.
    EXPECT_EQ(m_db->RowHeightAt(0), vertical + 20);
    Pump();
    const TRect cell = m_db->CellRect(1, 0);
    // Counts the ink in the upper part of the title cell, with an inset of 2 so the cell's edges
    // are left out.
    EXPECT_GT(Ink(TRect{cell.left, cell.top, cell.right, cell.top + cell.bottom / 2}, SysRgb(COLOR_BTNFACE), 2), 0)
        << "the turned caption reaches up the cell";

    title->SetOrientation(tohHorizontal);
    m_db->Columns().ColumnAt(0)->SetWidth(60);
    Pump();
    // A snapshot of the cut caption, to be compared with the same cell once the ellipsis is on.
    const std::vector<std::uint32_t> cut = Pixels(m_db->CellRect(1, 0));
    title->SetEndEllipsis(true);
    Pump();
    EXPECT_NE(Pixels(m_db->CellRect(1, 0)), cut) << "the caption ends in dots";
}

// With RowSizingAllowed, dragging a row line in the indicator sizes every data row alike.
TEST_F(DBGridLooks, DraggingARowLineSizesEveryRow)
{
    ShowPeople(20);
    const int before = m_db->DefaultRowHeight();
    // Presses on the bottom line of a data row in the indicator column, drags it 12 pixels down
    // and releases it there.
    const auto drag = [&](int row) {
        const TRect cell = m_db->CellRect(0, m_db->TitleOffset() + row);
        Press({cell.left + 5, cell.bottom}, true);
        MoveHeld({cell.left + 5, cell.bottom + 12});
        Press({cell.left + 5, cell.bottom + 12}, false);
    };
    drag(3);
    // Without RowSizingAllowed the same drag leaves the row height as it was.
    EXPECT_EQ(m_db->DefaultRowHeight(), before) << "rows are not sized without the option";

    m_db->SetRowSizingAllowed(true);
    drag(0);
    // The row height grows by exactly the 12 pixels dragged.
    EXPECT_EQ(m_db->RowHeight(), before + 12);
    // A height set by dragging clears RowLines.
    EXPECT_EQ(m_db->RowLines(), 0);
    for (int row = m_db->TitleOffset(); row < m_db->RowCount(); ++row)
        EXPECT_EQ(m_db->RowHeightAt(row), before + 12) << "row " << row;
}

// Data cells take their layout, wrapping and ellipsis from their column.
TEST_F(DBGridLooks, DataCellsWrapPlaceAndCutTextAsTheirColumnSays)
{
    ShowNames({"Current", "Gamma", "Alpha Beta"});
    // Rows three lines tall give wrapped text room to show on a second line.
    m_db->SetRowLines(3);
    Pump();
    TColumnGx* column = m_db->Columns().ColumnAt(0);
    // A column 40 pixels wide forces the names to wrap or be cut.
    column->SetWidth(40);
    Pump();
    const std::uint32_t window = SysRgb(COLOR_WINDOW);
    // Data row 1 holds "Gamma".
    const TRect second = DataCell(1, 1);
    // With the top layout the text inks only the upper half of the cell.
    EXPECT_GT(Ink(Half(second, false), window), 0) << "top layout";
    EXPECT_EQ(Ink(Half(second, true), window), 0);
    column->SetLayout(tlBottom);
    Pump();
    EXPECT_EQ(Ink(Half(second, false), window), 0) << "bottom layout";
    EXPECT_GT(Ink(Half(second, true), window), 0);

    column->SetLayout(tlTop);
    // Data row 2 holds "Alpha Beta", the name that can wrap onto a second line.
    const TRect first = DataCell(1, 2);
    m_db->Canvas()->Font()->Assign(column->Font());
    // The second line starts 2 pixels below the top of the cell plus one text line's height; ink
    // there means the text wrapped.
    const TRect secondLine{first.left, first.top + 2 + m_db->Canvas()->TextHeight("Wg"), first.right, first.bottom};
    EXPECT_GT(Ink(secondLine, window), 0) << "text columns wrap where the rows have room for it";
    column->SetWordWrap(false);
    Pump();
    // With word wrap off nothing is drawn below the first line.
    EXPECT_EQ(Ink(secondLine, window), 0);
    const std::vector<std::uint32_t> cut = Pixels(first);
    column->SetEndEllipsis(true);
    Pump();
    EXPECT_NE(Pixels(first), cut);
}

// A cell equal to the one above it stays blank and the row line between them disappears.
TEST_F(DBGridLooks, HiddenDuplicatesShowOnlyTheFirstOfARun)
{
    ShowNames({"Same", "Same", "Other"});
    TColumnGx* column = m_db->Columns().ColumnAt(0);
    const std::uint32_t window = SysRgb(COLOR_WINDOW);
    const TRect second = DataCell(1, 1);
    // The pixel just above the second data row lies on the row line between the first two "Same"
    // cells.
    const POINT line{second.left + 10, second.top - 1};
    const std::uint32_t lineColour = Shown(line);
    // These preconditions show that the line and the text are drawn before duplicates are hidden.
    ASSERT_NE(lineColour, window);
    ASSERT_GT(Ink(second, window), 0);

    column->SetHideDuplicates(true);
    m_db->Invalidate();
    Pump();
    // An inset of 0 checks the whole cell, edges included, for any ink.
    EXPECT_EQ(Ink(second, window, 0), 0);
    EXPECT_EQ(Shown(line), window) << "no line inside the run";
    EXPECT_GT(Ink(DataCell(1, 0), window), 0);
    EXPECT_GT(Ink(DataCell(1, 2), window), 0);
    // The line below the second row is still drawn, because "Other" starts a new run.
    EXPECT_EQ(Shown({second.left + 10, second.bottom}), lineColour) << "the run ends with its line";
}

// The record being inserted shows its star in the indicator and red dots under a required field
// still empty; marked rows shade their indicator.
TEST_F(DBGridLooks, InsertedAndMarkedRowsAndRequiredFieldsAreMarked)
{
    ShowNames({"One", "Two", "Three"});
    // The indicator cell of the first data row, which is the current record.
    const TRect mark = m_db->CellRect(0, m_db->TitleOffset());
    // The star's left arm: neither the arrow nor the bar of an edited record reaches it.
    const POINT star{mark.right - 8, (mark.top + mark.bottom) / 2};
    // The spot checked here is the same one later used to find the star.
    EXPECT_EQ(Shown(star), SysRgb(COLOR_BTNFACE)) << "the arrow leaves that spot free";

    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgMultiSelect});
    // A Ctrl-click on the third data row marks it as well as selecting it.
    ClickWith(CellCentre(1, m_db->TitleOffset() + 2), ModControl);
    ASSERT_EQ(m_db->SelectedRows().BookmarkCount(), 1);
    const TRect marked = m_db->CellRect(0, m_db->TitleOffset() + 2);
    EXPECT_EQ(Shown({marked.left + 2, marked.top + 2}), 0x404040u);
    const TRect unmarked = m_db->CellRect(0, m_db->TitleOffset() + 1);
    EXPECT_EQ(Shown({unmarked.left + 2, unmarked.top + 2}), SysRgb(COLOR_BTNFACE));

    TColumnGx* column = m_db->Columns().ColumnAt(0);
    column->SetHighlightRequired(true);
    m_query->FieldByName("NAME")->SetRequired(true);
    // The click makes the first record current before Insert.
    Click(CellCentre(1, m_db->TitleOffset()));
    m_query->Insert();
    Pump();
    ASSERT_EQ(m_query->State(), dsInsert);
    // The inserted record's indicator sits in the grid's current row.
    const TRect inserted = m_db->CellRect(0, m_db->Row());
    EXPECT_EQ(Shown({inserted.right - 8, (inserted.top + inserted.bottom) / 2}), 0x000000u) << "the star";
    const TRect cell = m_db->CellRect(1, m_db->Row());
    int red = 0;
    // Counts the red pixels on the cell's bottom line over width - 5 pixels. For a cell 60 pixels
    // wide that is 55 pixels, and fewer than 55 red means the line has gaps.
    for (int x = cell.left + 2; x < cell.right - 3; ++x)
        red += Shown({x, cell.bottom - 1}) == 0xFF0000u ? 1 : 0;
    EXPECT_GT(red, 3);
    EXPECT_LT(red, cell.right - cell.left - 5) << "dotted";

    m_query->FieldByName("NAME")->SetAsString("x");
    Pump();
    red = 0;
    for (int x = cell.left + 2; x < cell.right - 3; ++x)
        red += Shown({x, cell.bottom - 1}) == 0xFF0000u ? 1 : 0;
    EXPECT_EQ(red, 0) << "a value is given";
    // Cancel drops the inserted record, so the data set ends the test in browse state.
    m_query->Cancel();
}

// With UseMultiTitle the words before '|' become a band over the columns that share them: the
// band is painted once across the line between its columns, the leaves below it.
TEST_F(DBGridLooks, MultiLineTitlesShareTheirGroupAcrossColumns)
{
    ShowPeople(3);
    m_db->Columns().ColumnAt(0)->Title()->SetCaption("Person|Name");
    m_db->Columns().ColumnAt(1)->Title()->SetCaption("Person|Sel");
    const int single = m_db->RowHeightAt(0);
    m_db->SetUseMultiTitle(true);
    Pump();
    // The title row holds a band line and a leaf line, so it is more than one and a half single
    // rows tall.
    EXPECT_GT(m_db->RowHeightAt(0), single + single / 2);
    ASSERT_EQ(m_db->TitleLeaves().size(), 2u);
    EXPECT_EQ(m_db->TitleLeaves()[0]->Text(), "Name");
    // Both leaves hang under the one "Person" band.
    EXPECT_EQ(m_db->TitleLeaves()[0]->Parent(), m_db->TitleLeaves()[1]->Parent());
    EXPECT_EQ(m_db->TitleLeaves()[0]->Parent()->Text(), "Person");
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->Title()->Alignment(), taCenter) << "titles centre under their group";

    const TRect name = m_db->CellRect(1, 0);
    const TRect sel = m_db->CellRect(2, 0);
    const std::uint32_t face = SysRgb(COLOR_BTNFACE);
    // Near the top of the title row, the pixel on the line between NAME and SEL belongs to the
    // band and shows the button face.
    EXPECT_EQ(Shown({name.right, name.top + 4}), face) << "no line inside the band";
    EXPECT_NE(Shown({name.right, name.bottom - 3}), face) << "the leaves keep theirs";
    // The band runs from the left of NAME to the right of SEL, and from the top of the title row
    // down to one pixel above the band's height.
    const TRect band{name.left, name.top, sel.right, name.top + m_db->TitleLeaves()[0]->Parent()->Height() - 1};
    EXPECT_GT(Ink(band, face, 2), 0);
    // The leaf part of the NAME title starts just below the band.
    const TRect leaf{name.left, band.bottom + 1, name.right, name.bottom};
    EXPECT_GT(Ink(leaf, face, 2), 0);

    m_db->SetUseMultiTitle(false);
    Pump();
    EXPECT_EQ(m_db->RowHeightAt(0), single);
    EXPECT_TRUE(m_db->TitleLeaves().empty());
    EXPECT_EQ(m_db->Columns().ColumnAt(0)->Title()->Alignment(), taLeftJustify);
}

TEST_F(DBGridLooks, FormDataSetsTheTitleSettings)
{
    // Registering the class lets the form reader create a TDBGridGx from its class name.
    RegisterClass(TDBGridGx::StaticClass());
    std::unique_ptr<TComponent> read(ReadComponentText("object G: TDBGridGx\n"
                                                       "  RowSizingAllowed = True\n"
                                                       "  TitleHeight = 5\n"
                                                       "  TitleLines = 2\n"
                                                       "  UseMultiTitle = True\n"
                                                       "  VTitleMargin = 4\n"
                                                       "end\n"));
    // The text describes a TDBGridGx, so the cast must succeed for the settings to be checked.
    auto* grid = dynamic_cast<TDBGridGx*>(read.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->RowSizingAllowed());
    EXPECT_EQ(grid->TitleHeight(), 5);
    EXPECT_EQ(grid->TitleLines(), 2);
    EXPECT_TRUE(grid->UseMultiTitle());
    EXPECT_EQ(grid->VTitleMargin(), 4);
}

} // namespace

// A data cell's look passes the grid's OnGetCellParams, then its column's own event: the column's
// sees the parameters filled from the column with what the grid's event made of them, and what it
// changes is drawn.
TEST_F(DBGridLooks, TheColumnsCellEventFollowsTheGridsAndIsDrawn)
{
    ShowPeople(5);
    // Row select is taken off, so cells are drawn one by one rather than as one highlighted row.
    m_db->SetOptions(ManagerOptions - TDBGridOptions{dgRowSelect});
    m_db->SetOnGetCellParams(TGetCellParamsEventGx::FromFunction(
        [](TObject*, TColumnGx*, TFont*, TColor& background, TGridDrawState) { background = clRed; }));
    TColumnGx* name = m_db->Columns().ColumnAt(0);
    std::vector<std::string> seen;
    name->SetOnGetCellParams(
        TGetColCellParamsEventGx::FromFunction([&, name](TObject* sender, bool editMode, TColCellParamsGx& params) {
            // Only "Name 3" is recorded and changed. That is record 3, which is data row 2.
            if (params.Text != "Name 3")
                return;
            // Records whether the sender is the column, whether the cell is being edited, the
            // column and data row, and whether the background arrived red from the grid's event;
            // for NAME in data row 2 outside editing that is "10 1,2 red".
            seen.push_back(std::to_string(sender == name) + std::to_string(editMode) + " " +
                           std::to_string(params.Col) + "," + std::to_string(params.Row - m_db->TitleOffset()) +
                           (params.Background == clRed ? " red" : " other"));
            params.Background = clLime;
            params.Text.clear();
        }));
    Pump();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "10 1,2 red");
    // No pixel other than lime means the cell is filled with the column's colour and shows no
    // text.
    EXPECT_EQ(Ink(DataCell(1, 2), Rgb(clLime)), 0) << "the column's colour, and no text";
    // Data row 1 keeps its text on the grid's red, so it has pixels other than red.
    EXPECT_GT(Ink(DataCell(1, 1), Rgb(clRed)), 0) << "the other records keep their text on the grid's colour";
    EXPECT_EQ(Shown({DataCell(1, 1).left + 1, DataCell(1, 1).top + 1}), Rgb(clRed));
}

// dghFrozen3D raises the cells of the frozen columns, dghData3D the other data cells.
TEST_F(DBGridLooks, FrozenAndDataCellsRaisedByTheirOptions)
{
    ShowPeople(5);
    m_db->SetOptions(ManagerOptions - TDBGridOptions{dgRowSelect});
    // One frozen column makes NAME, grid column 1, the frozen one, and SEL, grid column 2, an
    // ordinary data cell.
    m_db->SetFrozenCols(1);
    const struct {
        TDBGridGxOptions Options;
        bool Frozen;
        bool Data;
    } cases[] = {{{}, false, false}, {{dghFrozen3D}, true, false}, {{dghData3D}, false, true}};
    const auto raised = [&](int col) {
        const TRect cell = DataCell(col, 2);
        // A cell counts as raised when the button shadow colour shows on its right edge, 3 pixels
        // below its top.
        return Shown({cell.right - 1, cell.top + 3}) == SysRgb(COLOR_BTNSHADOW);
    };
    for (const auto& c : cases) {
        // Each case adds its flag to the defaults, so the cases do not carry flags over from one
        // another.
        m_db->SetOptionsGx(DefaultDBGridGxOptions + c.Options);
        Pump();
        EXPECT_EQ(raised(1), c.Frozen) << c.Frozen << c.Data;
        EXPECT_EQ(raised(2), c.Data) << c.Frozen << c.Data;
    }
}

// With dghRowHighlight the current record's other cells are highlighted too, unless cells are marked.
TEST_F(DBGridLooks, RowHighlightShowsTheWholeCurrentRow)
{
    ShowPeople(5);
    // Multi-select is on and editing is off, so clicks mark and select records without opening an
    // editor.
    m_db->SetOptions(DefaultDBGridOptions - TDBGridOptions{dgEditing} + TDBGridOptions{dgMultiSelect});
    Click(CellCentre(1, m_db->TitleOffset()));
    // The SEL cell of the current record, which is not the focused cell.
    const TRect other = DataCell(2, 0);
    const POINT corner{other.left + 2, other.top + 2};
    ASSERT_EQ(m_db->Col(), 1);
    // Without dghRowHighlight, the current record's other cells keep the window colour.
    EXPECT_EQ(Shown(corner), Rgb(clWindow));
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghRowHighlight});
    Pump();
    EXPECT_NE(Shown(corner), Rgb(clWindow));
    // Only the current record is highlighted; data row 1 stays in the window colour.
    EXPECT_EQ(Shown({DataCell(2, 1).left + 2, DataCell(2, 1).top + 2}), Rgb(clWindow)) << "the other records stay";
    // A Ctrl-click in the indicator of data row 3 marks that record.
    ClickWith(CellCentre(0, m_db->TitleOffset() + 3), ModControl);
    Pump();
    // Once a record is marked, the current record's other cells go back to the window colour.
    EXPECT_EQ(Shown(corner), Rgb(clWindow)) << "a marked record takes the highlight";
}

// Leaving multi-column sorting keeps the first column's marker only.
TEST_F(DBGridLooks, LeavingMultiColumnSortingKeepsTheFirstMarker)
{
    ShowPeople(3);
    // With multi-sort marking on, both titles keep their markers.
    m_db->SetOptionsGx(m_db->OptionsGx() + TDBGridGxOptions{dghMultiSortMarking});
    TColumnGx* name = m_db->Columns().ColumnAt(0);
    TColumnGx* sel = m_db->Columns().ColumnAt(1);
    name->Title()->SetSortMarker(smDownGx);
    sel->Title()->SetSortMarker(smUpGx);
    ASSERT_EQ(m_db->SortMarkedColumns().size(), 2u);
    // Turning the option off keeps NAME's marker with sort index 1 and clears SEL's marker and
    // index.
    m_db->SetOptionsGx(m_db->OptionsGx() - TDBGridGxOptions{dghMultiSortMarking});
    EXPECT_EQ(name->Title()->SortMarker(), smDownGx);
    EXPECT_EQ(name->Title()->SortIndex(), 1);
    EXPECT_EQ(sel->Title()->SortMarker(), smNoneGx);
    EXPECT_EQ(sel->Title()->SortIndex(), 0);
    EXPECT_EQ(m_db->SortMarkedColumns(), std::vector<TColumnGx*>{name});
}
