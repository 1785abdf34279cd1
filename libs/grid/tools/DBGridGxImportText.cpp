/*
 * Imports tab-separated text, where a TAB ends a cell, CR LF ends a record and a NUL byte or the
 * stream's end ends the text. ImportStream checks the text whole, copies it into a memory stream
 * and runs the base import over that. Parsing reads one character ahead: CheckState reads a
 * character and records it with its state in m_lastChar and m_lastState, ReadCellText gathers a
 * cell from there, ReadRow hands the cells to the columns in turn, and ReadCell turns the text
 * into a field value for lookup, pick-list or plain columns.
 */
#include "libs/grid/tools/DBGridGxImpExp.h"

#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DBFields.h"

#include <cstring>

std::unique_ptr<TDBGridGxImport> TDBGridGxImportAsText::Create() { return std::make_unique<TDBGridGxImportAsText>(); }

void TDBGridGxImportAsText::ImportStream(TStream& stream, bool all)
{
    // The text up to its terminator is checked whole first, so that a malformed line break
    // further on cannot leave the rows before it written.
    const std::int64_t size = std::max<std::int64_t>(stream.Size() - stream.Position(), 0);
    std::string text(static_cast<std::size_t>(size), '\0');
    // The text is cut at the first NUL byte, which ReadChar also treats as the end.
    text.resize(stream.Read(text.data(), text.size()));
    text.resize(std::strlen(text.c_str()));
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            throw Exception("TDBGridGxImportAsText.CheckState: Invalid text format");
    // The importer reads the checked copy, not the caller's stream, so what it parses is exactly
    // what was checked.
    TMemoryStreamGx source;
    source.WriteBuffer(text.data(), text.size());
    source.SetPosition(0);
    m_lastChar = 0;
    m_lastState = tsCharacter;
    m_lastCellText.clear();
    TDBGridGxImport::ImportStream(source, all);
}

// False both at the stream's end and on a NUL byte, so either ends the text.
bool TDBGridGxImportAsText::ReadChar(char& c) { return ReadSource(&c, 1) == 1 && c != '\0'; }

TDBGridGxImportAsText::TState TDBGridGxImportAsText::CheckState()
{
    char c = 0;
    if (!ReadChar(c)) {
        SetEndOfSource();
        return m_lastState = tsEnd;
    }
    m_lastChar = c;
    if (c == '\t')
        return m_lastState = tsCellEnd;
    if (c == '\r') {
        char next = 0;
        if (!ReadChar(next) || next != '\n')
            throw Exception("TDBGridGxImportAsText.CheckState: Invalid text format");
        return m_lastState = tsRecordEnd;
    }
    return m_lastState = tsCharacter;
}

void TDBGridGxImportAsText::ReadCellText()
{
    // The cell starts with the character already read; for "ab\tc" with 'a' in hand it collects
    // "ab", and the TAB's read-ahead leaves 'c' ready for the next cell.
    std::string text(1, m_lastChar);
    while (CheckState() == tsCharacter)
        text += m_lastChar;
    // After a TAB one more character is read so the next cell's first character is in hand; a
    // second TAB there gives tsCellEnd, an empty cell.
    if (m_lastState == tsCellEnd)
        CheckState();
    m_lastCellText = std::move(text);
}

void TDBGridGxImportAsText::ReadRow(const TColumnsListGx& columns)
{
    // Nothing is read at the end, so ReadRowMovedOn sees no consumption but the end flag is set.
    if (m_lastState == tsEnd)
        return;
    std::size_t index = 0;
    if (m_lastState == tsCharacter) {
        ReadCellText();
        if (!columns.empty())
            ReadCell(columns[0]);
        index = 1;
    }
    // A TAB at the very end of a line leaves the next field as it was.
    while (m_lastState == tsCharacter || m_lastState == tsCellEnd) {
        if (m_lastState == tsCellEnd) {
            // Two TABs in a row write an empty text into the column, e.g. "a\t\tb" gives "a", ""
            // and "b".
            m_lastCellText.clear();
            CheckState();
        } else {
            ReadCellText();
        }
        // Cells past the last column are read and dropped.
        if (index < columns.size())
            ReadCell(columns[index]);
        ++index;
    }
    // Reads past the CR LF to the first character of the next line, priming the next ReadRow.
    CheckState();
}

void TDBGridGxImportAsText::ReadCell(TColumnGx* column)
{
    if (!column)
        return;
    WriteCell(*column, [&](TField& target, TField& shown) {
        // A lookup field gets the key values of the record whose result field matches; with no
        // match the target keeps its value.
        if (shown.Lookup()) {
            TDataSet* lookup = shown.LookupDataSet();
            if (!lookup)
                return;
            const Variant text(m_lastCellText);
            // A whole match wins over a record whose text merely begins with the pasted one.
            if (lookup->Locate(shown.LookupResultField(), text, LocateOptions({loCaseInsensitive})) ||
                lookup->Locate(shown.LookupResultField(), text, LocateOptions({loCaseInsensitive, loPartialKey})))
                target.SetValue(lookup->FieldValues(shown.LookupKeyFields()));
            return;
        }
        // The text is found in the pick list and the key at the same index is written; unknown
        // text, or a key list too short, clears the field.
        if (column->HasPickItems() && column->HasKeyItems()) {
            const int index = column->PickList()->IndexOf(m_lastCellText);
            if (index < 0 || index >= column->KeyList()->Count())
                target.Clear();
            else
                target.SetAsString(column->KeyList()->Strings(index));
            return;
        }
        target.SetAsString(m_lastCellText);
    });
}
