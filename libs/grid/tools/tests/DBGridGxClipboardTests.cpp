/*
 * Tests copy, paste, delete and cut of a grid's selection through the clipboard helpers, over the
 * three people rows the fixture stores. A selection is set directly on the test grid's Kind along
 * with Bookmarks, Rectangle or Columns. Copies are compared with each exporter's output written to
 * a stream, and deletes are answered either by a key injected ahead of the confirmation box or by
 * a replaced message dialog handler.
 */
#include "ImpExpFixture.h"

#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/winapi/user/Clipboard.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <functional>

namespace {

using TSelection = IImpExpGridGx::TSelection;

// Stored rows as name|number|amount; the third has a tab in its name and a NULL amount.
const std::vector<std::string> People = {"Ann|10|1.5", "Bo \"Boss\"|20|2.25", "Cy;\tDee|30|"};

// The bytes of a clipboard format, read in a session of its own.
std::string ClipboardBytes(UINT format)
{
    TClipboard& clipboard = *Clipboard();
    clipboard.Open();
    std::string bytes;
    if (const HANDLE block = clipboard.GetAsHandle(format)) {
        const auto* data = static_cast<const char*>(GlobalLock(block));
        // The whole block size is taken, so any trailing zeros are part of the bytes compared.
        bytes.assign(data, GlobalSize(block));
        (void)GlobalUnlock(block);
    }
    clipboard.Close();
    return bytes;
}

class ClipboardTest : public ImpExpFixture {
protected:
    void SetUp() override
    {
        ImpExpFixture::SetUp();
        ShowPeople();
    }
    void TearDown() override
    {
        // The handler is reset so later tests show real boxes.
        SetMessageDlgHandler({});
        ImpExpFixture::TearDown();
    }

    std::string Exported(TDBGridGxExportClass exportClass)
    {
        TMemoryStreamGx stream;
        ExportGridToStream(exportClass, *m_grid, stream, false);
        return StreamText(stream);
    }

    // The key reaches the confirmation box once it is up, as a user's press would.
    void PressInNextBox(unsigned key)
    {
        // The key is queued for the form's top-level window on the headless display before the
        // blocking call opens the box; the posted WM_NULL keeps the message loop turning.
        m_display->InjectKeyPress(TopLevelId(m_form->Handle()), key);
        (void)PostMessageA(m_form->Handle(), WM_NULL, 0, 0);
    }

    void SelectRows(std::vector<int> recNos)
    {
        m_grid->Kind = TSelection::RecordBookmarks;
        // Cleared first, so the selection is exactly the given record numbers.
        m_grid->Bookmarks.clear();
        for (int recNo : recNos)
            m_grid->Bookmarks.push_back(BookmarkOf(recNo));
    }
};

TEST_F(ClipboardTest, CopyPutsFourFormatsTogetherForEachSelectionKind)
{
    const std::vector<std::pair<const char*, std::function<void()>>> selections = {
        {"rows",
         [&] {
             SelectRows({2, 3});
         }},
        {"rectangle",
         [&] {
             m_grid->Kind = TSelection::Rectangle;
             // The rectangle is first column, last column, first record, last record, as the
             // delete case below shows by clearing number and amount of records 1 and 2.
             m_grid->Rectangle = {0, 1, BookmarkOf(1), BookmarkOf(2)};
         }},
        {"columns",
         [&] {
             m_grid->Kind = TSelection::Columns;
             m_grid->Columns = {&Column(2)};
         }},
        {"all", [&] { m_grid->Kind = TSelection::All; }},
    };
    for (const auto& [name, select] : selections) {
        Clipboard()->SetAsText("before");
        select();
        CopyGridSelection(*m_grid, false);
        const std::string text = Exported(TDBGridGxExportAsText::Create);
        const std::string unicode = ClipboardBytes(CF_UNICODETEXT);
        ASSERT_GE(unicode.size(), 2u) << name;
        // The Unicode text ends in a two-byte null.
        EXPECT_EQ(unicode.substr(unicode.size() - 2), std::string(2, '\0')) << name;
        EXPECT_EQ(Clipboard()->AsText(), text) << name;
        // CSV and RTF carry one trailing null byte beyond the exporter's text; VCLDBIF carries
        // none.
        EXPECT_EQ(ClipboardBytes(CF_CSV()), Exported(TDBGridGxExportAsCSV::Create) + '\0') << name;
        EXPECT_EQ(ClipboardBytes(CF_RTF()), Exported(TDBGridGxExportAsRTF::Create) + '\0') << name;
        EXPECT_EQ(ClipboardBytes(CF_VCLDBIF()), Exported(TDBGridGxExportAsVCLDBIF::Create)) << name;
        // The copy leaves the dataset's controls enabled again.
        EXPECT_FALSE(m_query->ControlsDisabled());
    }
}

TEST_F(ClipboardTest, PastePrefersVcldbifAndFallsBackToText)
{
    SelectRows({1});
    CopyGridSelection(*m_grid, false);
    m_grid->Kind = TSelection::None;
    m_query->SetRecNo(3);
    m_grid->SetCurrentColumn(&Column(0));
    // With both formats on the clipboard, VCLDBIF wins: Ann's whole row overwrites record 3, and
    // the current record stays 3.
    PasteIntoGrid(*m_grid, false);
    EXPECT_EQ(Stored(), (std::vector<std::string>{People[0], People[1], "Ann|10|1.5"}));
    EXPECT_EQ(m_query->RecNo(), 3);

    // Text alone fills name and number from the current column on and leaves record 2's amount of
    // 2.25.
    Clipboard()->SetAsText("Zed\t99");
    m_query->SetRecNo(2);
    PasteIntoGrid(*m_grid, false);
    EXPECT_EQ(Stored(), (std::vector<std::string>{People[0], "Zed|99|2.25", "Ann|10|1.5"}));
}

TEST_F(ClipboardTest, PastingTextWithACarriageReturnAloneChangesNothing)
{
    // The lone "\r" in "B\r2" makes the text invalid; nothing is stored and the clipboard is
    // closed after the exception.
    Clipboard()->SetAsText("A\t1\r\nB\r2");
    try {
        PasteIntoGrid(*m_grid, true);
        ADD_FAILURE() << "pasted";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "TDBGridGxImportAsText.CheckState: Invalid text format");
    }
    EXPECT_EQ(Stored(), People);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

TEST_F(ClipboardTest, DeleteAsksByKindAndTheKeysAnswer)
{
    struct Case {
        const char* name;
        std::function<void()> select;
        bool all;
        unsigned key;
        std::vector<std::string> stored;
    };
    // With all set the whole table goes, whatever is selected; "rows" lists 3 before 1 and leaves
    // only Bo.
    const Case cases[] = {
        {"one row, cancelled", [&] { SelectRows({2}); }, false, VK_ESCAPE, People},
        {"one row", [&] { SelectRows({2}); }, false, VK_RETURN, {People[0], People[2]}},
        {"rows",
         [&] {
             SelectRows({3, 1});
         },
         false,
         VK_RETURN,
         {People[1]}},
        {"rectangle",
         [&] {
             m_grid->Kind = TSelection::Rectangle;
             m_grid->Rectangle = {1, 2, BookmarkOf(1), BookmarkOf(2)};
         },
         false,
         VK_RETURN,
         {"Ann||", "Bo \"Boss\"||", People[2]}},
        {"columns",
         [&] {
             m_grid->Kind = TSelection::Columns;
             m_grid->Columns = {&Column(0)};
         },
         false,
         VK_RETURN,
         {"|10|1.5", "|20|2.25", "|30|"}},
        {"columns, cancelled",
         [&] {
             m_grid->Kind = TSelection::Columns;
             m_grid->Columns = {&Column(0)};
         },
         false, VK_ESCAPE, People},
        {"everything, cancelled", [&] { SelectRows({1}); }, true, VK_ESCAPE, People},
        {"everything", [&] { SelectRows({1}); }, true, VK_RETURN, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same three rows, put back while the query is closed.
        m_query->Close();
        Exec("DELETE FROM P");
        Exec("INSERT INTO P VALUES (1, 'Ann', 10, 1.5), (2, 'Bo \"Boss\"', 20, 2.25), "
             "(3, 'Cy;' || char(9) || 'Dee', 30, NULL)");
        m_query->Open();
        c.select();
        PressInNextBox(c.key);
        DeleteGridSelection(*m_grid, c.all);
        Pump();
        EXPECT_EQ(Stored(), c.stored) << c.name;
        EXPECT_EQ(m_query->State(), dsBrowse) << c.name;
    }
}

TEST_F(ClipboardTest, DeleteQuestions)
{
    std::vector<std::string> asked;
    // Answering Cancel deletes nothing, so every question is collected against unchanged rows; the
    // None selection asks nothing, which gives five questions from six calls.
    SetMessageDlgHandler([&](const std::string& text, const std::string&, TMsgDlgType type, TMsgDlgButtons buttons) {
        EXPECT_EQ(type, mtConfirmation);
        EXPECT_EQ(buttons, mbOKCancel);
        asked.push_back(text);
        return mrCancel;
    });
    SelectRows({1});
    DeleteGridSelection(*m_grid, false);
    SelectRows({1, 2});
    DeleteGridSelection(*m_grid, false);
    m_grid->Kind = TSelection::Rectangle;
    DeleteGridSelection(*m_grid, false);
    m_grid->Kind = TSelection::Columns;
    DeleteGridSelection(*m_grid, false);
    DeleteGridSelection(*m_grid, true);
    m_grid->Kind = TSelection::None;
    DeleteGridSelection(*m_grid, false);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"Delete record?", "Delete all selected records?", "Clear selected cells?",
                                        "Clear selected columns?", "Delete all records?"}));
    // Without dgConfirmDelete no question is asked and record 1 is deleted at once.
    m_db->SetOptions(m_db->Options() - TDBGridOptions{dgConfirmDelete});
    SelectRows({1});
    DeleteGridSelection(*m_grid, false);
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_EQ(Stored(), (std::vector<std::string>{People[1], People[2]}));
}

TEST_F(ClipboardTest, CutCopiesThenDeletes)
{
    SelectRows({2});
    PressInNextBox(VK_RETURN);
    CutGridSelection(*m_grid, false);
    Pump();
    EXPECT_EQ(Clipboard()->AsText(), "Name\tNumber\tAMOUNT\r\nBo \"Boss\"\t20\t2.25");
    EXPECT_EQ(Stored(), (std::vector<std::string>{People[0], People[2]}));
    // After cutting, the selection is reset to None.
    EXPECT_EQ(m_grid->Kind, TSelection::None);
}

} // namespace
