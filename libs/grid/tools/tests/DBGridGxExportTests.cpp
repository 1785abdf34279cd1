/*
 * Tests how a grid's records are exported as tab-separated text, CSV, RTF and a binary typed
 * format, and how text is imported back. ReadCsv and ReadRtf parse the exported text again, so the
 * RTF and CSV tests can compare cells, colours, fonts and cell edges rather than raw bytes.
 * ExportTest shows the people and adds footers before each test. Most tests set a selection kind
 * on m_grid and call Export, whose second argument exports everything. Others wrap the real data
 * grid in TDBGridGxImpExpAdapter and write to a memory stream.
 */
#include "ImpExpFixture.h"

#include "libs/grid/core/DBGridGxSelection.h"
#include "libs/grid/core/footers/DBGridGxFooter.h"
#include "platform/classlib/core/Colors.h"
#include "platform/winapi/gdi/WinGdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using TSelection = IImpExpGridGx::TSelection;

// RFC 4180 with a chosen separator: quoted fields may hold separators, quotes (doubled) and line
// breaks; records end with CR LF.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, char separator)
{
    // Starts with one open record so the first field has somewhere to go; empty text therefore
    // yields one empty record, and a trailing CR LF leaves an empty last record.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    // Never reset once a quote is seen, so the last field is kept even when empty: for a;"" the
    // fields are "a" and "".
    bool wasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote: "Bo ""Boss""" reads as Bo
            // "Boss".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty()) << "quote inside an unquoted field";
            quoted = wasQuoted = true;
        } else if (c == separator) {
            records.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(field);
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "unterminated quote";
    // Keeps the last field only if it has text, came after a separator or came after a quote.
    if (wasQuoted || !field.empty() || !records.back().empty())
        records.back().push_back(field);
    return records;
}

// A small RTF reader: groups, control words with their parameters, control symbols and text.
struct RtfDocument {
    // Becomes false if a closing brace has no open group, or if groups are still open at the end.
    bool Balanced = true;
    // One entry per ';' in the colour table, built from the last red, green and blue values. These
    // carry over between entries, so a bare first ';' gives black.
    std::vector<COLORREF> Colors;
    std::vector<std::string> Fonts;
    // Every \cellx parameter in document order, across all rows.
    std::vector<int> CellEdges;
    int Rows = 0;
    // Starts with one open row; each \row opens another, and ReadRtf drops the last, unfinished
    // one.
    std::vector<std::vector<std::string>> RowTexts{{}};
};

RtfDocument ReadRtf(const std::string& text)
{
    RtfDocument doc;
    // inGroup looks at every open group, so text in groups nested inside fonttbl or colortbl still
    // counts as table content.
    std::vector<std::string> groups; // the first control word of each open group
    std::string cell;
    int red = 0, green = 0, blue = 0;
    std::string fontName;
    const auto inGroup = [&](const char* word) {
        for (const std::string& g : groups)
            if (g == word)
                return true;
        return false;
    };
    // Set at '{' so that the group's first control word names it; a control word or text clears
    // it.
    bool groupStart = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{') {
            groups.emplace_back();
            groupStart = true;
            ++i;
        } else if (c == '}') {
            if (groups.empty())
                doc.Balanced = false;
            else
                groups.pop_back();
            ++i;
        } else if (c == '\\' && i + 1 < text.size() && std::strchr("\\{}", text[i + 1])) {
            cell += text[i + 1];
            i += 2;
        } else if (c == '\\') {
            std::size_t j = i + 1;
            while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
                ++j;
            const std::string word = text.substr(i + 1, j - i - 1);
            // The parameter is an optional sign or digit followed by digits. In "\cellx1440 " the
            // word is cellx and the parameter 1440, and one space after it is consumed as the
            // delimiter.
            std::size_t k = j;
            if (k < text.size() && (text[k] == '-' || std::isdigit(static_cast<unsigned char>(text[k]))))
                ++k;
            while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
                ++k;
            const int parameter = k > j ? std::stoi(text.substr(j, k - j)) : 0;
            i = k < text.size() && text[k] == ' ' ? k + 1 : k;
            if (groupStart && !groups.empty())
                groups.back() = word;
            groupStart = false;
            if (word == "red")
                red = parameter;
            else if (word == "green")
                green = parameter;
            else if (word == "blue")
                blue = parameter;
            else if (word == "cellx")
                doc.CellEdges.push_back(parameter);
            else if (word == "pard")
                cell.clear();
            else if (word == "cell") {
                doc.RowTexts.back().push_back(cell);
                cell.clear();
            } else if (word == "row") {
                ++doc.Rows;
                doc.RowTexts.emplace_back();
            } else if (word == "tab")
                cell += '\t';
            else if (word == "line")
                cell += '\n';
            else if (word == "u") {
                cell += "<u" + std::to_string(parameter) + ">";
                if (i < text.size() && text[i] == '?')
                    ++i;
            }
        } else {
            groupStart = false;
            if (inGroup("colortbl") && c == ';')
                doc.Colors.push_back(RGB(red, green, blue));
            else if (inGroup("fonttbl") && c == ';') {
                doc.Fonts.push_back(fontName);
                fontName.clear();
            } else if (inGroup("fonttbl"))
                fontName += c;
            else if (c != '\r' && c != '\n')
                cell += c;
            ++i;
        }
    }
    doc.Balanced = doc.Balanced && groups.empty();
    // Drops the row opened after the last \row.
    doc.RowTexts.pop_back();
    return doc;
}

// The value's four bytes in host byte order, as the binary export is expected to write them.
std::string Int32(std::int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

class ExportTest : public ImpExpFixture {
protected:
    void SetUp() override
    {
        ImpExpFixture::SetUp();
        ShowPeople();
        AddFooters();
    }
};

// The footers follow the exported records: 3 and 60 for all three, 2 and 40 for records 3 and 1,
// 30 for records 1 and 2.
TEST_F(ExportTest, TextOfEachSelectionKindWithTitlesAndFootersOverTheExportedRecordsOnly)
{
    struct Case {
        const char* name;
        std::function<void()> select;
        const char* expected;
    };
    const Case cases[] = {
        {"all", [&] { m_grid->Kind = TSelection::All; },
         "Name\tNumber\tAMOUNT\r\nAnn\t10\t1.5\r\nBo \"Boss\"\t20\t2.25\r\nCy;\tDee\t30\t\r\n3\t60\ttotal"},
        {"bookmarks in selection order",
         [&] {
             m_grid->Kind = TSelection::RecordBookmarks;
             m_grid->Bookmarks = {BookmarkOf(3), BookmarkOf(1)};
         },
         "Name\tNumber\tAMOUNT\r\nCy;\tDee\t30\t\r\nAnn\t10\t1.5\r\n2\t40\ttotal"},
        {"rectangle",
         [&] {
             m_grid->Kind = TSelection::Rectangle;
             // Columns 1 to 2 over records 1 to 2; the Number footer sums them to 30.
             m_grid->Rectangle = {1, 2, BookmarkOf(1), BookmarkOf(2)};
         },
         "Number\tAMOUNT\r\n10\t1.5\r\n20\t2.25\r\n30\ttotal"},
        {"rectangle whose bottom is never met stops at the end",
         [&] {
             m_grid->Kind = TSelection::Rectangle;
             // The bottom, record 1, lies before the top, record 2, so the walk runs from record 2
             // to the end: the footers are 2 and 20 + 30 = 50.
             m_grid->Rectangle = {0, 1, BookmarkOf(2), BookmarkOf(1)};
         },
         "Name\tNumber\r\nBo \"Boss\"\t20\r\nCy;\tDee\t30\r\n2\t50"},
        {"columns in selection order",
         [&] {
             m_grid->Kind = TSelection::Columns;
             // Columns come out in the list's order, AMOUNT before Name, with their footers
             // swapped to match.
             m_grid->Columns = {&Column(2), &Column(0)};
         },
         "AMOUNT\tName\r\n1.5\tAnn\r\n2.25\tBo \"Boss\"\r\n\tCy;\tDee\r\ntotal\t3"},
        {"nothing selected", [&] { m_grid->Kind = TSelection::None; }, ""},
    };
    for (const Case& c : cases) {
        // Each case starts on the last record, so the position check after exporting means
        // something.
        m_query->Last();
        c.select();
        EXPECT_EQ(Export(TDBGridGxExportAsText::Create), c.expected) << c.name;
        EXPECT_EQ(m_query->RecNo(), 3) << c.name << ": the position comes back";
        EXPECT_FALSE(m_query->ControlsDisabled()) << c.name;
    }
}

TEST_F(ExportTest, WithoutTitlesNoTitleRowAndAllExportsEverythingWhateverIsSelected)
{
    // The export-all flag below overrides the single selected column, and with titles and footers
    // off only the records remain.
    m_db->SetOptions(m_db->Options() - TDBGridOptions{dgTitles});
    m_grid->FooterRows = 0;
    m_grid->Kind = TSelection::Columns;
    m_grid->Columns = {&Column(1)};
    EXPECT_EQ(Export(TDBGridGxExportAsText::Create, true), "Ann\t10\t1.5\r\nBo \"Boss\"\t20\t2.25\r\nCy;\tDee\t30\t");
}

// The column's own OnGetCellParams shapes an exported cell as it shapes a painted one (outside
// edit mode): its text and font are exported; its background gives way to the grid's.
TEST_F(ExportTest, TheColumnsCellEventShapesExportedCellsButNotTheirBackground)
{
    m_grid->FooterRows = 0;
    std::vector<bool> editModes;
    Column(0).SetOnGetCellParams(
        TGetColCellParamsEventGx::FromFunction([&](TObject*, bool editMode, TColCellParamsGx& params) {
            editModes.push_back(editMode);
            params.Text = "<" + params.Text + ">";
            params.Font->SetName("Courier New");
            params.Background = clLime;
        }));
    EXPECT_EQ(Export(TDBGridGxExportAsText::Create, true),
              "Name\tNumber\tAMOUNT\r\n<Ann>\t10\t1.5\r\n<Bo \"Boss\">\t20\t2.25\r\n<Cy;\tDee>\t30\t");
    // Called once for each exported Name cell, three records, and never in edit mode.
    EXPECT_EQ(editModes, std::vector<bool>(3, false));
    const RtfDocument doc = ReadRtf(Export(TDBGridGxExportAsRTF::Create, true));
    EXPECT_NE(std::find(doc.Fonts.begin(), doc.Fonts.end(), "Courier New"), doc.Fonts.end());
    // Lime is absent from the colour table because the grid's background replaces the column's.
    EXPECT_EQ(std::find(doc.Colors.begin(), doc.Colors.end(), RGB(0, 255, 0)), doc.Colors.end());
}

TEST_F(ExportTest, CsvReadsBackCellForCell)
{
    m_grid->Kind = TSelection::All;
    const std::string csv = Export(TDBGridGxExportAsCSV::Create);
    // A field with quotes is quoted, with its inner quotes doubled.
    EXPECT_NE(csv.find("\"Bo \"\"Boss\"\"\""), std::string::npos);
    const std::vector<std::vector<std::string>> expected = {{"Name", "Number", "AMOUNT"},
                                                            {"Ann", "10", "1.5"},
                                                            {"Bo \"Boss\"", "20", "2.25"},
                                                            {"Cy;\tDee", "30", ""},
                                                            {"3", "60", "total"}};
    EXPECT_EQ(ReadCsv(csv, ';'), expected);

    // The separator is a global, so it is set back before the check to keep ';' for other tests.
    DBGridGxCSVSeparator = ',';
    const std::string comma = Export(TDBGridGxExportAsCSV::Create);
    DBGridGxCSVSeparator = ';';
    EXPECT_EQ(ReadCsv(comma, ','), expected);
}

TEST_F(ExportTest, RtfIsABalancedTableOfTitleRecordsAndFooters)
{
    m_grid->Kind = TSelection::All;
    Exec("UPDATE P SET NAME = 'Ann {\\x}' || char(13) || char(10) || 'Ré' WHERE ID = 1");
    m_query->Close();
    m_query->Open();
    const std::string rtf = Export(TDBGridGxExportAsRTF::Create);
    // rfind at position 0 is a starts-with check.
    ASSERT_EQ(rtf.rfind("{\\rtf0\\ansi\r\n{\\colortbl", 0), 0u) << rtf.substr(0, 40);
    const RtfDocument doc = ReadRtf(rtf);
    EXPECT_TRUE(doc.Balanced);
    ASSERT_GE(doc.Colors.size(), 3u);
    // The first three colours are fixed: black, white, then the button face.
    EXPECT_EQ(doc.Colors[0], RGB(0, 0, 0));
    EXPECT_EQ(doc.Colors[1], RGB(255, 255, 255));
    EXPECT_EQ(doc.Colors[2], ColorToRGB(clBtnFace));
    ASSERT_EQ(doc.Fonts.size(), 1u);
    EXPECT_EQ(doc.Fonts[0], m_db->Font()->Name());
    // The title row, three records and one footer row.
    EXPECT_EQ(doc.Rows, 5);
    const std::vector<std::vector<std::string>> expected = {{"Name", "Number", "AMOUNT"},
                                                            {"Ann {\\x}\nR<u233>", "10", "1.5"},
                                                            {"Bo \"Boss\"", "20", "2.25"},
                                                            {"Cy;\tDee", "30", ""},
                                                            {"3", "60", "total"}};
    std::vector<std::vector<std::string>> texts = doc.RowTexts;
    EXPECT_EQ(texts, expected);
    // Twips for 96 pixels at the grid's resolution: 1440 at 96 DPI, lround(1152.0) = 1152 at 120
    // DPI.
    const int twips = static_cast<int>(std::lround(96 * 1440.0 / m_grid->PixelsPerInch()));
    // Three edges for each of the five rows.
    ASSERT_EQ(doc.CellEdges.size(), 15u);
    EXPECT_EQ(std::vector<int>(doc.CellEdges.begin(), doc.CellEdges.begin() + 3),
              (std::vector<int>{twips, 2 * twips, 3 * twips}));
}

// With nothing selected not even the RTF header is written.
TEST_F(ExportTest, RtfOfNothingSelectedIsEmpty) { EXPECT_EQ(Export(TDBGridGxExportAsRTF::Create), ""); }

TEST_F(ExportTest, RtfMultiLevelTitlesSpanTheirColumns)
{
    Column(0).Title()->SetCaption("Person|Name");
    Column(1).Title()->SetCaption("Person|Number");
    m_grid->TitleRoot = THeadTreeNode::CreateRoot();
    m_grid->Leaves = m_grid->TitleRoot->BuildFromColumns(m_db->Columns(), 20, true);
    m_grid->Kind = TSelection::All;
    const std::string rtf = Export(TDBGridGxExportAsRTF::Create);
    const RtfDocument doc = ReadRtf(rtf);
    EXPECT_TRUE(doc.Balanced);
    // Two title rows, three records and the footer.
    EXPECT_EQ(doc.Rows, 6);
    ASSERT_GE(doc.RowTexts.size(), 2u);
    // "Person" spans two places, so the second cell is empty; AMOUNT sits in the first title row
    // with an empty cell under it.
    EXPECT_EQ(doc.RowTexts[0], (std::vector<std::string>{"Person", "", "AMOUNT"}));
    EXPECT_EQ(doc.RowTexts[1], (std::vector<std::string>{"Name", "Number", ""}));
    // The group's two places share one frame: no border between them, none under "AMOUNT".
    const std::string firstRow = rtf.substr(0, rtf.find("{\\trrh0"));
    // Steps one character after each hit, so every occurrence in the first row is counted.
    const auto count = [&](const std::string& word) {
        std::size_t n = 0;
        for (std::size_t at = firstRow.find(word); at != std::string::npos; at = firstRow.find(word, at + 1))
            ++n;
        return n;
    };
    // Cells are Person, its joined partner and AMOUNT. Left and right borders fall on the group's
    // outer sides and on AMOUNT (2 each), bottoms only under the group (2), and tops on all 3.
    EXPECT_EQ(count("\\clbrdrl"), 2u);
    EXPECT_EQ(count("\\clbrdrr"), 2u);
    EXPECT_EQ(count("\\clbrdrb"), 2u);
    EXPECT_EQ(count("\\clbrdrt"), 3u);
}

// The grid's own multi-line titles reach the RTF, and a footer with a font of its own exports
// in that font.
TEST_F(ExportTest, TheDataGridsMultiLineTitlesAndFooterFontsReachTheRtf)
{
    TDBGridGxImpExpAdapter grid(*m_db);
    Column(0).Title()->SetCaption("Person|Name");
    Column(1).Title()->SetCaption("Person|Number");
    m_db->SetUseMultiTitle(true);
    m_db->SetFooterRowCount(1);
    Column(1).Footer()->SetValueType(fvtSum);
    Column(1).Footer()->Font()->SetName("Courier New");
    TMemoryStreamGx stream;
    // Exports everything, since the data grid has no selection.
    ExportGridToStream(TDBGridGxExportAsRTF::Create, grid, stream, true);
    const RtfDocument doc = ReadRtf(StreamText(stream));
    EXPECT_TRUE(doc.Balanced);
    ASSERT_GE(doc.RowTexts.size(), 2u);
    EXPECT_EQ(doc.RowTexts[0], (std::vector<std::string>{"Person", "", "AMOUNT"}));
    EXPECT_EQ(doc.RowTexts[1], (std::vector<std::string>{"Name", "Number", ""}));
    EXPECT_NE(std::find(doc.Fonts.begin(), doc.Fonts.end(), "Courier New"), doc.Fonts.end());
}

TEST_F(ExportTest, VcldbifCarriesTypedValuesAndNothingElse)
{
    m_grid->Kind = TSelection::RecordBookmarks;
    m_grid->Bookmarks = {BookmarkOf(3), BookmarkOf(1)};
    double amount = 1.5;
    std::string amountBytes(8, '\0');
    std::memcpy(amountBytes.data(), &amount, 8);
    // The magic, a field count of 3 and the per-field header bytes, shared by both exports.
    const std::string header = std::string("VCLDBIF\x01", 8) + Int32(3) + std::string("\x01\x00\x01\x00\x01\x00", 6);
    // Records come in bookmark order. "Cy;\tDee" has length 7, Cy's empty AMOUNT takes a single
    // byte, and Ann's carries the eight bytes of 1.5. A zero byte ends the data.
    EXPECT_EQ(Export(TDBGridGxExportAsVCLDBIF::Create),
              header + "\x06" + Int32(7) + "Cy;\tDee" + "\x03" + Int32(30) + "\x02" + //
                  "\x06" + Int32(3) + "Ann" + "\x03" + Int32(10) + "\x04" + amountBytes + std::string(1, '\0'));

    Show("SELECT * FROM P WHERE ID > 9", {"NAME", "NUM", "AMOUNT"});
    // With no matching records only the header and the closing zero byte remain.
    EXPECT_EQ(Export(TDBGridGxExportAsVCLDBIF::Create, true), header + std::string(1, '\0'));
}

TEST_F(ExportTest, TheDataGridItselfExportsWithItsCellColoursAndCurrentColumn)
{
    TDBGridGxImpExpAdapter grid(*m_db);
    m_db->SetOnGetCellParams(TGetCellParamsEventGx::FromFunction(
        [](TObject*, TColumnGx* column, TFont*, TColor& background, TGridDrawState) {
            if (column->FieldName() == "NUM")
                background = clRed;
        }));
    TMemoryStreamGx stream;
    ExportGridToStream(TDBGridGxExportAsRTF::Create, grid, stream, true);
    const RtfDocument doc = ReadRtf(StreamText(stream));
    // The title row and three records; this grid has no footer rows.
    EXPECT_EQ(doc.Rows, 4);
    EXPECT_NE(std::find(doc.Colors.begin(), doc.Colors.end(), RGB(255, 0, 0)), doc.Colors.end());

    // Nothing selected: only the whole data set is exported.
    TMemoryStreamGx selection;
    ExportGridToStream(TDBGridGxExportAsText::Create, grid, selection, false);
    EXPECT_EQ(selection.Size(), 0);

    // The import starts at record 2 and the current column Number, so "21" and "9" fill Number and
    // AMOUNT of Bo's record.
    m_query->SetRecNo(2);
    grid.SetCurrentColumn(&Column(1));
    EXPECT_EQ(grid.CurrentColumn(), &Column(1));
    TMemoryStreamGx text;
    text.WriteBuffer("21\t9", 5);
    text.SetPosition(0);
    ImportGridFromStream(TDBGridGxImportAsText::Create, grid, text, false);
    EXPECT_EQ(Stored()[1], "Bo \"Boss\"|21|9");
    // The import leaves the position where it was.
    EXPECT_EQ(m_query->RecNo(), 2);
}

TEST_F(ExportTest, TheDataGridsOwnSelectionAndFootersAreExported)
{
    TDBGridGxImpExpAdapter grid(*m_db);
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgMultiSelect});
    m_db->SetFooterRowCount(1);
    Column(1).Footer()->SetValueType(fvtSum);
    // The rows are marked as 3 then 1 but exported in data set order, Ann before Cy; the Number
    // footer sums 10 + 30 = 40.
    for (const int record : {3, 1}) {
        m_query->SetRecNo(record);
        m_db->SelectedRows().MarkCurrent(true);
    }
    ASSERT_EQ(grid.SelectionKind(), TSelection::RecordBookmarks);
    TMemoryStreamGx text;
    ExportGridToStream(TDBGridGxExportAsText::Create, grid, text, false);
    EXPECT_EQ(StreamText(text), "Name\tNumber\tAMOUNT\r\nAnn\t10\t1.5\r\nCy;\tDee\t30\t\r\n\t40\t");

    // Clearing also empties the grid's own bookmark list.
    grid.ClearSelection();
    EXPECT_EQ(grid.SelectionKind(), TSelection::None);
    EXPECT_EQ(m_db->SelectedRows().BookmarkCount(), 0);
}

TEST_F(ExportTest, ASelectedRecordDeletedOutsideTheGridIsLeftOut)
{
    TDBGridGxImpExpAdapter grid(*m_db);
    m_db->SetOptions(m_db->Options() + TDBGridOptions{dgMultiSelect});
    for (const int record : {1, 3}) {
        m_query->SetRecNo(record);
        m_db->SelectedRows().MarkCurrent(true);
    }
    m_query->SetRecNo(3);
    // Record 3 is deleted after it was marked, so only Ann's bookmark still resolves.
    m_query->Delete();
    TMemoryStreamGx text;
    ExportGridToStream(TDBGridGxExportAsText::Create, grid, text, false);
    EXPECT_EQ(StreamText(text), "Name\tNumber\tAMOUNT\r\nAnn\t10\t1.5");
}

} // namespace
