/*
 * Computes the grid's layout along each axis in pixels and answers hit tests and cell rectangles
 * from it. CalcAxis fills a TGridAxisDrawInfoGx: fixed cells run from 0, scrollable cells follow
 * from FirstGridCell, and contra cells hang from the far edge of the client area. Every cell owns
 * the grid line after it. Nothing is cached: CellAtPoint, BoxRect and the sizing tests call
 * CalcDrawInfo on each use, so the layout always reflects the current sizes, options and top-left
 * cell.
 */
#include "libs/grid/core/base/GridsGx.h"

#include <algorithm>

int TGridAxisDrawInfoGx::Extent(int index) const
{
    // Rows selects row heights; otherwise column widths, each by absolute index.
    return Rows ? Grid->RowHeightAt(index) : Grid->ColumnWidthAt(index);
}

void TCustomGridGx::CalcAxis(TGridAxisDrawInfoGx& axis, bool rows, int clientExtent) const
{
    axis.Grid = this;
    axis.Rows = rows;
    // Line width counts only when a line option for this direction is on; otherwise cells abut.
    const bool lines = rows ? (m_options.Contains(goFixedHorzLines) || m_options.Contains(goHorzLines))
                            : (m_options.Contains(goFixedVertLines) || m_options.Contains(goVertLines));
    const int line = lines ? m_gridLineWidth : 0;
    axis.EffectiveLineWidth = line;
    axis.FixedCellCount = rows ? m_fixedRows : m_fixedCols;
    // Only columns freeze, and never more than the fixed count; the frozen cells are the last
    // fixed ones.
    axis.FrozenCount = rows ? 0 : std::clamp(m_frozenColCount, 0, m_fixedCols);
    axis.FirstGridCell = rows ? m_topLeft.Y : m_topLeft.X;
    axis.GridCellCount = rows ? m_rowCount : m_colCount;
    axis.ContraCount = rows ? m_contraRowCount : m_contraColCount;
    axis.TotalCount = axis.GridCellCount + axis.ContraCount;
    axis.ClientExtent = clientExtent;

    axis.FixedBoundary = 0;
    for (int i = 0; i < axis.FixedCellCount; ++i)
        axis.FixedBoundary += axis.Extent(i) + line;
    axis.FrozenBoundary = axis.FixedBoundary;
    // With one frozen column in that example, FrozenBoundary is 52 - 31 = 21, where the frozen
    // cells begin.
    for (int i = axis.FixedCellCount - axis.FrozenCount; i < axis.FixedCellCount; ++i)
        axis.FrozenBoundary -= axis.Extent(i) + line;

    axis.ContraBoundary = clientExtent;
    for (int i = axis.GridCellCount; i < axis.TotalCount; ++i)
        axis.ContraBoundary -= axis.Extent(i) + line;
    if (axis.ContraCount > 0)
        axis.ContraBoundary -= line;

    axis.GridExtent = axis.ContraBoundary;
    axis.GridBoundary = axis.FixedBoundary;
    axis.FullVisBoundary = axis.FixedBoundary;
    // Stays at FirstGridCell even when not even that cell fits.
    axis.LastFullVisibleCell = axis.FirstGridCell;
    // From FixedBoundary 52, GridExtent 258 and 64-pixel cells, boundaries run 117, 182, 247, then
    // 312 passes 259, so GridBoundary is clipped to 258 and the third cell is the last one fully
    // shown; a cell's trailing line may hang one line past GridExtent.
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        axis.GridBoundary += axis.Extent(i) + line;
        if (axis.GridBoundary > axis.GridExtent + line) {
            axis.GridBoundary = axis.GridExtent;
            break;
        }
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
    // Without contra cells painting stops after the last shown cell; with them it reaches the far
    // edge.
    axis.PaintEnd = axis.ContraCount == 0 ? axis.GridBoundary : axis.ClientExtent;
}

void TCustomGridGx::CalcDrawInfo(TGridDrawInfoGx& drawInfo) const
{
    // Without a window handle the outer size stands in for the client size.
    const bool window = HandleAllocated();
    CalcAxis(drawInfo.Horz, false, window ? ClientWidth() : Width());
    CalcAxis(drawInfo.Vert, true, window ? ClientHeight() : Height());
}

int TCustomGridGx::AxisCellAt(const TGridAxisDrawInfoGx& axis, int position) const
{
    const int line = axis.EffectiveLineWidth;
    int first = axis.FirstGridCell;
    int last = axis.GridCellCount - 1;
    int end = axis.FixedBoundary;
    // The position picks the region: fixed cells count from 0, contra cells from ContraBoundary,
    // scrollable cells from FixedBoundary at FirstGridCell.
    if (position < axis.FixedBoundary) {
        first = 0;
        last = axis.FixedCellCount - 1;
        end = 0;
    } else if (axis.ContraCount > 0 && position >= axis.ContraBoundary) {
        first = axis.GridCellCount;
        last = axis.TotalCount - 1;
        end = axis.ContraBoundary;
    }
    for (int i = first; i <= last; ++i) {
        end += axis.Extent(i) + line;
        if (end > position)
            return i;
    }
    // Past the last cell of its region, including the gap before the contra cells, no cell is
    // found.
    return -1;
}

TGridCoord TCustomGridGx::CellAtPoint(int x, int y) const
{
    TGridDrawInfoGx info;
    CalcDrawInfo(info);
    const TGridCoord cell{AxisCellAt(info.Horz, x), AxisCellAt(info.Vert, y)};
    // A point off either axis gives no cell at all.
    if (cell.X < 0 || cell.Y < 0)
        return TGridCoord{-1, -1};
    return cell;
}

int TCustomGridGx::AxisStart(const TGridAxisDrawInfoGx& axis, int index) const
{
    const int line = axis.EffectiveLineWidth;
    int position = 0;
    int from = 0;
    // Contra cells start after the extra line that CalcAxis placed before them.
    if (index >= axis.GridCellCount) {
        position = axis.ContraBoundary + line;
        from = axis.GridCellCount;
    } else if (index >= axis.FixedCellCount) {
        position = axis.FixedBoundary;
        from = axis.FirstGridCell;
    }
    // An index scrolled off before FirstGridCell runs no loop and gets FixedBoundary.
    for (int i = from; i < index; ++i)
        position += axis.Extent(i) + line;
    return position;
}

bool TCustomGridGx::AxisRange(const TGridAxisDrawInfoGx& axis, int first, int last, int& start, int& end) const
{
    const bool reachesContra = axis.ContraCount > 0 && last >= axis.GridCellCount;
    // A range starting beyond the partly shown cell is off screen, unless it reaches the contra
    // cells.
    if (first > axis.LastFullVisibleCell + 1 && first < axis.GridCellCount && !reachesContra)
        return false;
    if (first >= axis.FixedCellCount && first < axis.FirstGridCell) {
        // A range that begins in the scrolled-away part starts at the first shown cell.
        if (last < axis.FirstGridCell)
            return false;
        first = axis.FirstGridCell;
    }
    if (last >= axis.GridCellCount) {
        last = std::min(last, axis.TotalCount - 1);
    } else if (last >= axis.FixedCellCount) {
        if (last < axis.FirstGridCell)
            last = axis.FixedCellCount - 1; // only the fixed part of the range shows
        // The cell after the last full one counts when it is partly shown.
        const int partly = axis.GridBoundary > axis.FullVisBoundary ? 1 : 0;
        last = std::min(last, axis.LastFullVisibleCell + partly);
    }
    if (first > last || first >= axis.TotalCount)
        return false;
    start = AxisStart(axis, first);
    end = AxisStart(axis, last) + axis.Extent(last);
    // Ends are clipped to the visible area: in the CalcAxis example the partly shown cell starts
    // at 247 and ends at min(311, 258) = 258.
    end = std::min(end, last >= axis.GridCellCount ? axis.ClientExtent : axis.GridExtent);
    return true;
}

TRect TCustomGridGx::BoxRect(const TGridRect& cells, bool includeLines) const
{
    // Inverted ranges and ranges with nothing on screen give the empty rectangle, which UpdateLoc
    // treats as hidden.
    if (cells.Left > cells.Right || cells.Top > cells.Bottom)
        return TRect{0, 0, 0, 0};
    TGridDrawInfoGx info;
    CalcDrawInfo(info);
    TRect rect{};
    if (!AxisRange(info.Horz, cells.Left, cells.Right, rect.left, rect.right) ||
        !AxisRange(info.Vert, cells.Top, cells.Bottom, rect.top, rect.bottom))
        return TRect{0, 0, 0, 0};
    // Adds the trailing line to the right and bottom edges only.
    if (includeLines) {
        rect.right += info.Horz.EffectiveLineWidth;
        rect.bottom += info.Vert.EffectiveLineWidth;
    }
    return rect;
}

TRect TCustomGridGx::CellRect(int col, int row) const { return BoxRect(TGridRect{col, row, col, row}, false); }

TGridCoord TCustomGridGx::CalcMaxTopLeft(TGridCoord cell, const TGridDrawInfoGx& drawInfo) const
{
    // Walks back from index while the cells still fit. With room 258 - 52 + 1 = 207 and 65 pixels
    // per cell with its line, index 10 takes 9 and 8 (195 used) and 7 would need 260, so 8 is the
    // top-left that still shows 10 whole.
    const auto axisMax = [](const TGridAxisDrawInfoGx& axis, int index) {
        const int line = axis.EffectiveLineWidth;
        // Wholly visible means ending within GridExtent plus the trailing line, as CalcAxis counts it.
        const int room = axis.GridExtent - axis.FixedBoundary + line;
        int result = index;
        int used = 0;
        for (int i = index; i >= axis.FixedCellCount; --i) {
            const int extent = axis.Extent(i);
            // Zero-size cells use no room but are still passed over.
            if (extent > 0) {
                if (used + extent + line > room)
                    break;
                used += extent + line;
            }
            result = i;
        }
        return std::max(result, axis.FixedCellCount);
    };
    return TGridCoord{axisMax(drawInfo.Horz, cell.X), axisMax(drawInfo.Vert, cell.Y)};
}

bool TCustomGridGx::HitSizingLine(const TGridAxisDrawInfoGx& axis, int position, int& index, int& linePos) const
{
    const int line = axis.EffectiveLineWidth;
    // A thin line gets a 7-pixel target centred on it: a 1-pixel line at 100 hits from 97 to 103;
    // a line wider than 6 is its own target.
    const int zone = line <= 6 ? 7 : line;
    const int before = line <= 6 ? (7 - line) / 2 : 0;
    const auto hits = [&](int at) { return position >= at - before && position < at - before + zone; };

    int at = axis.FrozenBoundary;
    // Among the fixed cells only the frozen ones can be sized.
    for (int i = axis.FixedCellCount - axis.FrozenCount; i < axis.FixedCellCount; ++i) {
        at += axis.Extent(i);
        if (hits(at)) {
            index = i;
            linePos = at;
            return true;
        }
        at += line;
    }
    at = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        at += axis.Extent(i);
        // Lines at or past the clipped grid edge are handled below.
        if (at >= axis.GridBoundary)
            break;
        if (hits(at)) {
            index = i;
            linePos = at;
            return true;
        }
        at += line;
    }
    // When the last shown cell is cut off, the grid edge sizes the partly shown cell; if no whole
    // cell fits, that is FirstGridCell, which LastFullVisibleCell still holds.
    if (axis.GridBoundary >= axis.GridExtent && position >= axis.GridExtent - zone && position < axis.GridExtent) {
        const bool anyWhole = axis.FullVisBoundary > axis.FixedBoundary;
        index = anyWhole ? axis.LastFullVisibleCell + 1 : axis.LastFullVisibleCell;
        linePos = axis.GridExtent;
        return index < axis.GridCellCount;
    }
    if (axis.ContraCount == 0)
        return false;
    // Contra cells hang from the far edge: each line sizes the cell to its right.
    at = axis.ContraBoundary;
    for (int i = axis.GridCellCount; i < axis.TotalCount; ++i) {
        if (hits(at)) {
            index = i;
            linePos = at;
            return true;
        }
        at += line + axis.Extent(i);
    }
    return false;
}

void TCustomGridGx::SizingHitTest(int x, int y, const TGridDrawInfoGx& drawInfo, TGridStateGx& state, int& index,
                                  int& sizingPos, int& sizingOfs) const
{
    state = gsNormalGx;
    index = -1;
    // Columns size only from header rows right of FrozenBoundary; rows size only from the columns
    // left of it.
    const bool colSizing = m_options.Contains(goColSizing);
    const bool rowSizing = m_options.Contains(goRowSizing);
    if (!colSizing && !rowSizing)
        return;
    int linePos = 0;
    // This branch is taken for any such x even without a hit, so the row test does not run there.
    if (colSizing && x >= drawInfo.Horz.FrozenBoundary) {
        if (y < drawInfo.Vert.FixedBoundary && HitSizingLine(drawInfo.Horz, x, index, linePos)) {
            state = gsColSizingGx;
            sizingPos = linePos;
            // The offset keeps the line at the same distance from the pointer: a line at 100
            // grabbed at 98 gives 2, and moving to 150 puts the line at 152.
            sizingOfs = linePos - x;
        }
    } else if (rowSizing && y >= drawInfo.Vert.FixedBoundary && x < drawInfo.Horz.FrozenBoundary) {
        if (HitSizingLine(drawInfo.Vert, y, index, linePos)) {
            state = gsRowSizingGx;
            sizingPos = linePos;
            sizingOfs = linePos - y;
        }
    }
}

bool TCustomGridGx::IsActiveControl() const
{
    // Inside a form the form's active control decides.
    if (const TCustomForm* form = GetParentForm(this))
        return form->ActiveControl() == this;
    if (!HandleAllocated())
        return false;
    const HWND focus = GetFocus();
    HWND self = const_cast<TCustomGridGx*>(this)->Handle();
    // Without a form, focus in a child window such as the in-place editor still counts as the grid
    // being active.
    return focus != nullptr && (focus == self || IsChild(self, focus));
}
