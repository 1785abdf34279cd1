// Fitting the data grid's columns to its client width.
#include "libs/grid/core/columns/DBGridGxAutoFit.h"

#include "libs/grid/core/DBGridGx.h"

#include "libs/grid/core/DBGridGxRoutines.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace grid_core::detail {

// The width left for the autofit columns: the client (or the minimum fitting width) less the other
// columns, the indicator and the column lines.
int TDBGridGxAutoFit::AvailableWidth(int othersWidth, int visibleCount) const
{
    int available = std::max(0, std::max(m_grid.ClientWidth(), m_grid.MinAutoFitWidth()) - othersWidth);
    const bool lines = m_grid.Options().Contains(dgColLines);
    const bool indicator = m_grid.IndicatorOffset() > 0;
    if (indicator)
        available -= TCustomDBGridGx::IndicatorWidth;
    if (lines)
        available -= visibleCount * m_grid.GridLineWidth();
    if (lines && indicator)
        available -= m_grid.GridLineWidth();
    return std::max(0, available);
}

// Autofit columns share the available width in proportion to their base widths. A column its
// minimum or maximum width holds back keeps that width and the others share again; the last free
// column takes what rounding left over. When no free column has a base width (all were 0 wide)
// they share equally rather than dividing by nothing.
void TDBGridGxAutoFit::FitToClient()
{
    if (!m_grid.AutoFitColWidths() || !m_grid.HandleAllocated())
        return;
    TDBGridColumnsGx& columns = m_grid.Columns();
    std::vector<TColumnGx*> visible;
    for (int i = 0; i < columns.Count(); ++i)
        if (columns.ColumnAt(i)->Visible())
            visible.push_back(columns.ColumnAt(i));
    const std::size_t count = visible.size();
    std::vector<int> widths(count);
    std::vector<bool> held(count, false);
    std::vector<bool> free(count);
    for (std::size_t i = 0; i < count; ++i) {
        widths[i] = visible[i]->Width();
        free[i] = visible[i]->AutoFitColWidth();
    }
    int available = 0;
    for (std::size_t pass = 0; pass < std::max<std::size_t>(1, count); ++pass) {
        int baseSum = 0;
        int others = 0;
        int freeCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (free[i] && !held[i]) {
                baseSum += std::max(0, visible[i]->FitBaseWidth());
                ++freeCount;
            } else {
                others += widths[i];
            }
        }
        available = AvailableWidth(others, static_cast<int>(count));
        const int equalShare = freeCount > 0 ? available / freeCount : 0;
        bool clamped = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!free[i] || held[i])
                continue;
            const int share = MulDivOr(std::max(0, visible[i]->FitBaseWidth()), available, baseSum, equalShare);
            widths[i] = visible[i]->AllowableWidth(share);
            if (widths[i] != share) {
                held[i] = true;
                clamped = true;
            }
        }
        if (!clamped)
            break;
    }
    int used = 0;
    std::size_t last = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (free[i] && !held[i]) {
            used += widths[i];
            last = i;
        }
    }
    if (last < count)
        widths[last] = std::max(0, widths[last] + available - used);
    columns.BeginUpdate();
    for (std::size_t i = 0; i < count; ++i)
        if (free[i])
            visible[i]->SetWidth(widths[i]);
    columns.EndUpdate();
}

// A fitted column the user sized keeps its new share: its base width grows by the ratio of the
// new width to the old (a column that was 0 wide takes the new width as its base) and the next
// fitted column gives or takes the difference; with dghResizeWholeRightPart all the fitted
// columns right of it do, in proportion to their base widths.
void TDBGridGxAutoFit::RebaseSizedColumn(int index, int newWidth)
{
    TDBGridColumnsGx& columns = m_grid.Columns();
    TColumnGx* column = columns.ColumnAt(index);
    const int oldBase = column->FitBaseWidth();
    const int newBase = MulDivOr(oldBase, newWidth, column->Width(), newWidth);
    column->SetFitBaseWidth(newBase);
    std::vector<TColumnGx*> right;
    for (int i = index + 1; i < columns.Count(); ++i)
        if (TColumnGx* next = columns.ColumnAt(i); next->Visible() && next->AutoFitColWidth())
            right.push_back(next);
    if (right.empty())
        return;
    if (!m_grid.OptionsGx().Contains(dghResizeWholeRightPart)) {
        right.front()->SetFitBaseWidth(std::max(0, right.front()->FitBaseWidth() - (newBase - oldBase)));
        return;
    }
    int rightSum = 0;
    for (const TColumnGx* next : right)
        rightSum += next->FitBaseWidth();
    const int target = std::max(static_cast<int>(right.size()), rightSum - (newBase - oldBase));
    for (TColumnGx* next : right)
        next->SetFitBaseWidth(std::max(1, MulDivOr(next->FitBaseWidth(), target, rightSum, 1)));
}

} // namespace grid_core::detail

// ---- The grid's side ----------------------------------------------------------------------------------------------

void TCustomDBGridGx::SetAutoFitColWidths(bool value)
{
    if (value == m_autoFitColWidths)
        return;
    BeginLayout();
    try {
        for (int i = 0; i < m_columns->Count(); ++i) {
            TColumnGx* column = m_columns->ColumnAt(i);
            if (value)
                column->SetFitBaseWidth(column->Width());
            else if (column->FitBaseWidth() > 0)
                column->SetWidth(column->FitBaseWidth());
        }
        m_autoFitColWidths = value;
        m_horzScrollBar->ShowGridBar();
    } catch (...) {
        EndLayout();
        throw;
    }
    EndLayout();
}

void TCustomDBGridGx::SetMinAutoFitWidth(int value)
{
    m_minAutoFitWidth = std::max(0, value);
    LayoutChanged();
}
