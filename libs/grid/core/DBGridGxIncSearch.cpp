#include "libs/grid/core/DBGridGxIncSearch.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/GridLibGx.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>

namespace grid_core::detail {

namespace {

// The search ends this long after the last key.
constexpr UINT TimeoutMs = 1500;

} // namespace

bool TDBGridGxIncSearch::Applies() const
{
    if (!m_grid.OptionsGx().Contains(dghIncSearch) || !m_grid.DataLink().Active())
        return false;
    return m_grid.OptionsGx().Contains(dghPreferIncSearch) || !m_grid.Options().Contains(dgEditing) ||
           m_grid.ReadOnly();
}

bool TDBGridGxIncSearch::Key(char key, TColumnGx& column)
{
    if (static_cast<unsigned char>(key) < ' ')
        return false;
    // A character of several bytes comes a byte at a time: search once it is whole.
    m_pending += key;
    if (m_pending.size() < Utf8SequenceLength(static_cast<unsigned char>(m_pending.front())))
        return true;
    const std::string wanted = m_text + m_pending;
    m_pending.clear();
    if (Locate(column, wanted))
        RestartTimer();
    m_grid.InvalidateCurrentRow();
    return true;
}

// From the current record on, the first whose text in the column begins with `wanted`. Found, the
// search text becomes that record's own prefix (its letter case); not found, nothing moves.
bool TDBGridGxIncSearch::Locate(TColumnGx& column, const std::string& wanted)
{
    TDataSet* dataSet = m_grid.DataLink().DataSet();
    const TBookmarkStr start = dataSet->Bookmark();
    std::string found;
    dataSet->DisableControls();
    try {
        for (; !dataSet->Eof(); dataSet->Next()) {
            if (StartsWithIgnoringCase(column.DisplayText(), wanted)) {
                found = WholePrefix(column.DisplayText(), wanted.size());
                break;
            }
        }
        if (found.empty())
            dataSet->SetBookmark(start);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    if (found.empty())
        return false;
    m_text = found;
    return true;
}

// Backspace takes back one whole character.
bool TDBGridGxIncSearch::ControlKey(WORD key)
{
    if (m_text.empty())
        return false;
    if (key == VK_RETURN || key == VK_ESCAPE) {
        End();
        return true;
    }
    if (key != VK_BACK)
        return false;
    m_text.erase(Utf8PreviousStart(m_text, m_text.size()));
    RestartTimer();
    m_grid.InvalidateCurrentRow();
    return true;
}

void TDBGridGxIncSearch::RestartTimer()
{
    if (m_grid.HandleAllocated())
        (void)SetTimer(m_grid.Handle(), TCustomDBGridGx::IncSearchTimerId, TimeoutMs, nullptr);
}

void TDBGridGxIncSearch::End()
{
    if (m_grid.HandleAllocated())
        (void)KillTimer(m_grid.Handle(), TCustomDBGridGx::IncSearchTimerId);
    m_pending.clear();
    if (m_text.empty())
        return;
    m_text.clear();
    m_grid.InvalidateCurrentRow();
}

void TDBGridGxIncSearch::PaintMark(TCanvas& canvas, const TRect& rect) const
{
    const int width = std::min<int>(canvas.TextWidth(m_text) + 2, rect.right - rect.left - 2);
    const TRect mark{rect.left + 1, rect.top + 1, rect.left + 1 + width, rect.bottom - 1};
    canvas.Brush()->SetColor(clYellow);
    canvas.Font()->SetColor(clBlack);
    DrawCellText(canvas, mark, true, 1, 1, m_text, taLeftJustify, tlCenter, false, false, 0, 0, false);
}

} // namespace grid_core::detail

// ---- The grid's side ----------------------------------------------------------------------------------------------

const std::string& TCustomDBGridGx::IncSearchText() const { return m_incSearch->Text(); }

void TCustomDBGridGx::EndIncSearch() { m_incSearch->End(); }
