/*
 * Holds the text as UTF-8 bytes, the anchor and caret, one saved state for undo and a list of
 * style runs. The run lengths add up to the text's size. Runs change by splitting at the positions
 * involved, then zeroing or inserting runs, then merging, so no run is left empty and no two
 * neighbours share a style. Character steps treat CR LF as one unit, and positions snap to
 * character starts. Word steps group bytes as blanks, word characters or other marks.
 */
#include "platform/winapi/controls/EditModel.h"

#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <cctype>

namespace {

// Letters and digits (and any byte of a multi-byte character) make words.
bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '_';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

void EditModel::SetText(std::string_view text, int style)
{
    m_text.assign(text);
    m_runs.clear();
    InsertRun(0, m_text.size(), style);
    // The caret goes to 0 and the undo state is dropped, so the new text cannot be undone into the
    // old.
    m_anchor = m_caret = 0;
    EmptyUndo();
}

void EditModel::Select(std::size_t anchor, std::size_t caret)
{
    m_anchor = Boundary(anchor);
    m_caret = Boundary(caret);
    // An explicit selection ends the typing streak, so the next typed text gets its own undo step.
    m_typing = false;
}

void EditModel::ReplaceSelection(std::string_view text, int style, bool undoable)
{
    const std::size_t start = SelStart();
    // An insertion that continues a streak at the end of the last one shares that streak's saved
    // state. Example: typing a, b and c in a row saves once, and one Undo removes all three.
    const bool continues = m_typing && !HasSelection() && start == m_typingEnd;
    if (undoable && !continues)
        m_undo = State{m_text, m_runs, m_anchor, m_caret};
    // Runs are erased by the old positions before the text changes, and the new text's run goes in
    // after, so the run lengths match the text again.
    EraseRuns(start, SelEnd() - start);
    m_text.replace(start, SelEnd() - start, text);
    InsertRun(start, text.size(), style);
    m_anchor = m_caret = start + text.size();
    // A deletion or a non-undoable change ends the streak.
    m_typing = undoable && !text.empty();
    m_typingEnd = m_caret;
}

void EditModel::EmptyUndo()
{
    m_undo.reset();
    m_typing = false;
}

bool EditModel::Undo()
{
    if (!m_undo)
        return false;
    State current{m_text, m_runs, m_anchor, m_caret};
    m_text = std::move(m_undo->text);
    m_runs = std::move(m_undo->runs);
    m_anchor = m_undo->anchor;
    m_caret = m_undo->caret;
    // The undone state becomes the new undo state, so Undo alternates between two states.
    m_undo = std::move(current);
    m_typing = false;
    return true;
}

std::size_t EditModel::Boundary(std::size_t pos) const { return Utf8CharacterStart(m_text, pos); }

std::size_t EditModel::NextChar(std::size_t pos) const
{
    if (pos >= m_text.size())
        return m_text.size();
    // CR LF is stepped over as one character, so Right passes both at once.
    if (m_text.compare(pos, 2, "\r\n") == 0)
        return pos + 2;
    return Utf8NextStart(m_text, pos);
}

std::size_t EditModel::PrevChar(std::size_t pos) const
{
    if (pos == 0)
        return 0;
    if (pos >= 2 && m_text.compare(pos - 2, 2, "\r\n") == 0)
        return pos - 2;
    return Boundary(pos - 1);
}

std::size_t EditModel::NextWord(std::size_t pos) const
{
    const std::size_t size = m_text.size();
    // The current group of word characters or of other marks is skipped first, then the blanks
    // after it. Example: in "foo, bar" from 0 this stops at 3, before the comma; from 3 it goes to
    // 5.
    if (pos < size && !IsBlank(m_text[pos])) {
        const bool word = IsWordChar(m_text[pos]);
        while (pos < size && !IsBlank(m_text[pos]) && IsWordChar(m_text[pos]) == word)
            ++pos;
    }
    while (pos < size && IsBlank(m_text[pos]))
        ++pos;
    return Boundary(pos);
}

std::size_t EditModel::PrevWord(std::size_t pos) const
{
    while (pos > 0 && IsBlank(m_text[pos - 1]))
        --pos;
    if (pos > 0) {
        const bool word = IsWordChar(m_text[pos - 1]);
        while (pos > 0 && !IsBlank(m_text[pos - 1]) && IsWordChar(m_text[pos - 1]) == word)
            --pos;
    }
    return Boundary(pos);
}

std::pair<std::size_t, std::size_t> EditModel::WordAt(std::size_t pos) const
{
    pos = Boundary(pos);
    // A point at the end takes the last character, so a double click after the text still picks
    // its last group.
    if (pos == m_text.size() && pos > 0)
        pos = PrevChar(pos);
    if (pos >= m_text.size())
        return {pos, pos};
    const auto kind = [this](std::size_t i) { return IsBlank(m_text[i]) ? 0 : IsWordChar(m_text[i]) ? 1 : 2; };
    const int wanted = kind(pos);
    std::size_t start = pos;
    // The run stops at line breaks on both sides, so a group never spans lines.
    while (start > 0 && kind(start - 1) == wanted && m_text[start - 1] != '\n')
        --start;
    std::size_t end = pos;
    while (end < m_text.size() && kind(end) == wanted && m_text[end] != '\r' && m_text[end] != '\n')
        ++end;
    // When the end cannot move, as on a CR or LF, it goes one character past pos, a whole CR LF
    // where one stands.
    return {Boundary(start), Boundary(end == pos ? NextChar(pos) : end)};
}

int EditModel::StyleAt(std::size_t pos) const
{
    std::size_t start = 0;
    for (const Run& run : m_runs) {
        if (pos < start + run.length)
            return run.style;
        start += run.length;
    }
    // A position past the last run takes the last run's style; with no runs it takes 0.
    return m_runs.empty() ? 0 : m_runs.back().style;
}

void EditModel::SplitAt(std::size_t pos)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const Run run = m_runs[i];
        // Only a run strictly containing pos is split; at a boundary nothing changes. Example: one
        // run of 5 split at 2 becomes runs of 2 and 3.
        if (pos > start && pos < start + run.length) {
            m_runs[i].length = pos - start;
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          Run{start + run.length - pos, run.style});
            return;
        }
        start += run.length;
    }
}

void EditModel::Merge()
{
    std::vector<Run> merged;
    for (const Run& run : m_runs) {
        // Empty runs are dropped and equal neighbours joined, which undoes the splits of EraseRuns
        // and InsertRun.
        if (run.length == 0)
            continue;
        if (!merged.empty() && merged.back().style == run.style)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    m_runs = std::move(merged);
}

void EditModel::EraseRuns(std::size_t pos, std::size_t count)
{
    if (count == 0)
        return;
    SplitAt(pos);
    SplitAt(pos + count);
    std::size_t start = 0;
    for (Run& run : m_runs) {
        // After both splits the range is made of whole runs; start advances by each run's old
        // length before it is zeroed, so later runs keep their positions.
        if (start >= pos && start < pos + count) {
            start += run.length;
            run.length = 0;
        } else {
            start += run.length;
        }
    }
    Merge();
}

void EditModel::InsertRun(std::size_t pos, std::size_t count, int style)
{
    if (count == 0)
        return;
    SplitAt(pos);
    std::size_t start = 0;
    auto it = m_runs.begin();
    // The new run goes before the first run starting at or after pos, which the split makes exist
    // unless pos is the end.
    while (it != m_runs.end() && start < pos) {
        start += it->length;
        ++it;
    }
    m_runs.insert(it, Run{count, style});
    Merge();
}
