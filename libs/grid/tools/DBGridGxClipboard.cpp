/*
 * Puts a grid's selection on the Windows clipboard in four formats, pastes it back, and deletes or
 * clears it. Copying opens the clipboard through TClipboardSession. It then runs one exporter per
 * format into a shared memory stream and hands each stream's bytes to the clipboard. Cutting is a
 * copy followed by DeleteGridSelection. Pasting prefers the VCLDBIF block and falls back to plain
 * text. Deleting depends on the selection kind: bookmarked records are deleted, a rectangle or
 * whole columns are cleared cell by cell, and anything else removes every record.
 */
#include "libs/grid/tools/DBGridGxImpExp.h"
#include "libs/grid/tools/DBGridGxImpExpColumns.h"
#include "platform/rtl/Utf8.h"

#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/winapi/user/Clipboard.h"

namespace {

// UTF-8 (the system code page here) to UTF-16 for CF_UNICODETEXT; a malformed byte becomes
// U+FFFD.
std::u16string Utf16Of(const std::uint8_t* bytes, std::size_t size)
{
    // One UTF-16 unit is reserved per input byte. A sequence never yields more units than it has
    // bytes (a four-byte sequence gives two), so the string does not grow again.
    std::u16string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t lead = bytes[i];
        const std::size_t length = Utf8SequenceLength(lead);
        // For a multi-byte lead the mask keeps only its payload bits: with length 3 it is 0x7F >>
        // 3 = 0x0F.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // A zero length marks a byte that cannot start a sequence. A sequence running past the end
        // of the buffer is also invalid.
        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = IsUtf8Continuation(static_cast<char>(bytes[i + k]));
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Only the bad lead byte is consumed, so the bytes after it are tried again as new leads.
        if (!valid) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += length;
        // Code points above U+FFFF become a surrogate pair: U+1F600 gives 0xD83D, then 0xDE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

void PutStream(TClipboard& clipboard, UINT format, TMemoryStreamGx& stream)
{
    clipboard.SetBuffer(format, stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

void ExportWithTerminator(TDBGridGxExportClass exportClass, IImpExpGridGx& grid, TMemoryStreamGx& stream, bool all)
{
    // Clearing first matters because the one stream is reused for every format in turn.
    stream.Clear();
    ExportGridToStream(exportClass, grid, stream, all);
    const char terminator = '\0';
    stream.WriteBuffer(&terminator, 1);
}

// A format's whole block, copied while the clipboard is open.
bool ReadFormat(TClipboard& clipboard, UINT format, TMemoryStreamGx& stream)
{
    // A missing format yields a null handle and a failed lock yields a null pointer; either way
    // nothing is written to the stream. GlobalSize gives the block's allocated size, which can be
    // larger than the data put there.
    const HANDLE block = clipboard.GetAsHandle(format);
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes)
        return false;
    stream.WriteBuffer(bytes, GlobalSize(block));
    (void)GlobalUnlock(block);
    // Rewound so the importer reads from the first byte.
    stream.SetPosition(0);
    return true;
}

// Closes the clipboard and re-enables the data set's controls on the way out.
class TClipboardSession {
public:
    // The clipboard stays open for the whole session, so every format is set within one open.
    // DisableControls is paired with EnableControls in the destructor, so a throwing export still
    // re-enables them.
    TClipboardSession(TClipboard& clipboard, TDataSet* dataSet) : m_clipboard(clipboard), m_dataSet(dataSet)
    {
        m_clipboard.Open();
        if (m_dataSet)
            m_dataSet->DisableControls();
    }
    TClipboardSession(const TClipboardSession&) = delete;
    TClipboardSession& operator=(const TClipboardSession&) = delete;
    ~TClipboardSession()
    {
        m_clipboard.Close();
        if (m_dataSet)
            m_dataSet->EnableControls();
    }

private:
    TClipboard& m_clipboard;
    TDataSet* m_dataSet;
};

[[nodiscard]] bool Confirmed(const char* question)
{
    // True only for OK; Cancel or closing the dialog counts as no.
    return MessageDlg(question, mtConfirmation, mbOKCancel, 0) == mrOk;
}

[[nodiscard]] const char* DeleteQuestion(IImpExpGridGx::TSelection kind, std::size_t selectedRows)
{
    switch (kind) {
    case IImpExpGridGx::TSelection::RecordBookmarks:
        // One selected row, or none, gives the singular question; 3 rows give the plural.
        return selectedRows < 2 ? "Delete record?" : "Delete all selected records?";
    case IImpExpGridGx::TSelection::Rectangle:
        return "Clear selected cells?";
    case IImpExpGridGx::TSelection::Columns:
        return "Clear selected columns?";
    default:
        return "Delete all records?";
    }
}

// Clears one cell of the current record, going through ImpExpValueField so a lookup column clears
// its key field. The data set is put into edit only if it is not already editing or inserting. The
// second check skips the clear when Edit did not get there. No Post is called here, so the change
// stays in the record's edit buffer.
void ClearCell(TColumnGx& column)
{
    if (!column.CanModify(false))
        return;
    TField* field = ImpExpValueField(column);
    if (!field || !field->DataSet() || !field->DataSet()->CanModify())
        return;
    TDataSet& dataSet = *field->DataSet();
    if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
        dataSet.Edit();
    if (dataSet.State() == dsEdit || dataSet.State() == dsInsert)
        field->Clear();
}

void ClearCells(const TColumnsListGx& columns)
{
    for (TColumnGx* column : columns)
        ClearCell(*column);
}

// Bookmarks of records already gone are skipped. The selection is cleared afterwards because its
// bookmarks would point at deleted records.
void DeleteBookmarked(IImpExpGridGx& grid, TDataSet& dataSet)
{
    for (const TBookmark& bookmark : grid.SelectedBookmarks())
        if (dataSet.BookmarkValid(bookmark)) {
            dataSet.GotoBookmark(bookmark);
            dataSet.Delete();
        }
    grid.ClearSelection();
}

// Clears only visible columns between the rectangle's left and right indexes. The walk starts at
// the top bookmark and includes the bottom one: top at the 5th record and bottom at the 7th clears
// three records. It also stops at the end of the data set if the bottom is never met.
void ClearRectangle(IImpExpGridGx& grid, TDataSet& dataSet)
{
    const IImpExpGridGx::TRectangle rectangle = grid.SelectedRectangle();
    const TColumnsListGx columns =
        grid_tools::detail::VisibleColumnsBetween(grid, rectangle.LeftCol, rectangle.RightCol);
    if (dataSet.IsEmpty())
        return;
    dataSet.GotoBookmark(rectangle.TopRow);
    for (;;) {
        ClearCells(columns);
        if (dataSet.CompareBookmarks(dataSet.Bookmark(), rectangle.BottomRow) == 0)
            return;
        dataSet.Next();
        if (dataSet.Eof())
            return;
    }
}

void ClearColumns(IImpExpGridGx& grid, TDataSet& dataSet)
{
    const TColumnsListGx columns = grid.SelectedColumns();
    // Every record, first to last, has the selected columns cleared.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        ClearCells(columns);
}

// Delete leaves the cursor on the following record, so deleting at the current position until Eof
// removes them all: 3 records take 3 passes.
void DeleteAll(TDataSet& dataSet)
{
    dataSet.First();
    while (!dataSet.Eof()) {
        const int before = dataSet.RecordCount();
        dataSet.Delete();
        if (dataSet.RecordCount() >= before)
            return; // the data set refused quietly: do not go round forever
    }
}

} // namespace

// Registered on the first call and cached. Windows gives the same id to every caller that
// registers the same name, so other programs can read the format.
UINT CF_VCLDBIF()
{
    static const UINT format = RegisterClipboardFormatA("VCLDBIF");
    return format;
}

UINT CF_CSV()
{
    static const UINT format = RegisterClipboardFormatA("Csv");
    return format;
}

UINT CF_RTF()
{
    static const UINT format = RegisterClipboardFormatA("Rich Text Format");
    return format;
}

// Text is converted to UTF-16 and set as CF_UNICODETEXT. CSV and RTF go on as their exported bytes
// plus a zero byte. VCLDBIF is written without one.
void CopyGridSelection(IImpExpGridGx& grid, bool all)
{
    TClipboard& clipboard = *Clipboard();
    TClipboardSession session(clipboard, grid.DataSet());
    TMemoryStreamGx stream;
    stream.SetHalfMemoryDelta(0x10000);

    ExportWithTerminator(TDBGridGxExportAsText::Create, grid, stream, all);
    const std::u16string text = Utf16Of(stream.Memory(), static_cast<std::size_t>(stream.Size()));
    // The size includes the terminating U+0000 that came from the exported zero byte.
    clipboard.SetBuffer(CF_UNICODETEXT, text.data(), text.size() * sizeof(char16_t));

    ExportWithTerminator(TDBGridGxExportAsCSV::Create, grid, stream, all);
    PutStream(clipboard, CF_CSV(), stream);
    ExportWithTerminator(TDBGridGxExportAsRTF::Create, grid, stream, all);
    PutStream(clipboard, CF_RTF(), stream);

    stream.Clear();
    ExportGridToStream(TDBGridGxExportAsVCLDBIF::Create, grid, stream, all);
    PutStream(clipboard, CF_VCLDBIF(), stream);
}

// The delete can still be cancelled at its confirmation prompt after the copy has been made.
void CutGridSelection(IImpExpGridGx& grid, bool all)
{
    CopyGridSelection(grid, all);
    DeleteGridSelection(grid, all);
}

// If VCLDBIF is on the clipboard but cannot be read, text is not tried. The clipboard is closed on
// both the normal and the exception path. The data set's controls are not disabled here.
void PasteIntoGrid(IImpExpGridGx& grid, bool all)
{
    TClipboard& clipboard = *Clipboard();
    clipboard.Open();
    try {
        TMemoryStreamGx stream;
        if (clipboard.HasFormat(CF_VCLDBIF())) {
            if (ReadFormat(clipboard, CF_VCLDBIF(), stream))
                ImportGridFromStream(TDBGridGxImportAsVCLDBIF::Create, grid, stream, all);
        } else if (clipboard.HasFormat(CF_TEXT)) {
            if (ReadFormat(clipboard, CF_TEXT, stream))
                ImportGridFromStream(TDBGridGxImportAsText::Create, grid, stream, all);
        }
    } catch (...) {
        clipboard.Close();
        throw;
    }
    clipboard.Close();
}

void DeleteGridSelection(IImpExpGridGx& grid, bool all)
{
    // all forces the All kind, which falls to the default branch and deletes every record.
    const auto kind = all ? IImpExpGridGx::TSelection::All : grid.SelectionKind();
    TDataSet* dataSet = grid.DataSet();
    if (kind == IImpExpGridGx::TSelection::None || !dataSet || !dataSet->Active())
        return;
    if (grid.Options().Contains(dgConfirmDelete) && !Confirmed(DeleteQuestion(kind, grid.SelectedBookmarks().size())))
        return;
    // Only the clearing branches restore the saved position; the deleting branches leave the
    // cursor where deletion left it.
    const IImpExpGridGx::TPosition position = grid.SavePosition();
    dataSet->DisableControls();
    try {
        switch (kind) {
        case IImpExpGridGx::TSelection::RecordBookmarks:
            DeleteBookmarked(grid, *dataSet);
            break;
        case IImpExpGridGx::TSelection::Rectangle:
            ClearRectangle(grid, *dataSet);
            grid.RestorePosition(position);
            break;
        case IImpExpGridGx::TSelection::Columns:
            ClearColumns(grid, *dataSet);
            grid.RestorePosition(position);
            break;
        default:
            DeleteAll(*dataSet);
            break;
        }
    } catch (...) {
        // Controls are re-enabled before rethrowing, so a failed delete does not leave them
        // disabled.
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}
