/*
 * Paints the grid in layers. Paint computes the draw info, clips to the area before the contra
 * boundaries, and then draws grid lines, fixed, frozen and data cells, the row-select focus frame
 * and the blank space past the last cell. After the clip is restored it paints the contra rows and
 * columns, lines first and then cells. Lines are gathered per axis into the shared
 * TDrawLinesInfoGx buffer and sent in one PolyPolyline call. Cells go through DrawCells, which
 * walks a region from its first cell and hands each visible cell to DrawOneCell.
 */
#include "libs/grid/core/base/GridsGx.h"

#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>

// A painting region of lines: where it lies, the cell it starts with, and its two colours.
struct TCustomGridGx::TLineRegion {
    TRect Rect;
    // First column index of the region: it picks the region's line colour and is where the
    // vertical-line walk starts.
    int FirstCol;
    int FirstRow;
    // Colour used for an axis whose option is off; those lines are still drawn, in this colour.
    TColor OffColor;
    bool VertOn;
    bool HorzOn;
};

// A painting region of cells: the first cell, the pixel box, the background and the base state.
struct TCustomGridGx::TCellRegion {
    int FirstCol;
    int FirstRow;
    // Pixel left of FirstCol; for scrolled data columns it lies m_colOffset left of the fixed
    // edge, so the first column shows partly scrolled.
    int StartX;
    int StartY;
    // Columns stop once x reaches StopX, and rows once y reaches StopY; a cell starting before the
    // stop is drawn whole.
    int StopX;
    int StopY;
    TColor Background;
    // State every cell of the region starts from: gdFixed for fixed regions, empty otherwise.
    TGridDrawState BaseState;
};

namespace {

// Keeps the DC's clip region as it was on entry and puts it back when the painting step ends.
class ClipGuard {
public:
    // The empty region only receives a copy of the current clip.
    explicit ClipGuard(HDC dc) : m_dc(dc), m_saved(CreateRectRgn(0, 0, 0, 0))
    {
        // GetClipRgn gives 1 only when a clip region exists; on 0 or an error the destructor
        // selects no region and so removes clipping.
        m_hadClip = GetClipRgn(dc, m_saved.Get()) == 1;
    }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;
    ~ClipGuard() { (void)SelectClipRgn(m_dc, m_hadClip ? m_saved.Get() : nullptr); }
    // Narrows the clip for the guard's lifetime; the destructor undoes it.
    void Intersect(int left, int top, int right, int bottom)
    {
        (void)IntersectClipRect(m_dc, left, top, right, bottom);
    }

private:
    HDC m_dc;
    GdiObject<HRGN> m_saved;
    bool m_hadClip = false;
};

} // namespace

void TCustomGridGx::Paint()
{
    // While painting is locked, nothing is drawn, not even the background.
    if (IsPaintLocked())
        return;
    TGridDrawInfoGx info;
    CalcDrawInfo(info);
    const bool rowsShown = !ShowsNoRows();
    // With no rows shown the data area ends at the fixed rows, so no data cells or lines go below
    // the titles and the fill below covers the rest.
    if (!rowsShown)
        info.Vert.GridBoundary = info.Vert.FixedBoundary;
    const TGridAxisDrawInfoGx& h = info.Horz;
    const TGridAxisDrawInfoGx& v = info.Vert;
    const bool hasContra = m_contraColCount > 0 || m_contraRowCount > 0;
    {
        // The guard's scope ends before the contra pass, so contra cells are not cut by the clip
        // set here.
        ClipGuard clip(Canvas()->Handle());
        if (hasContra)
            clip.Intersect(0, 0, h.ContraBoundary, v.ContraBoundary);

        TDrawLinesInfoGx lines;
        // One segment per visible cell on the longer axis plus 3 spare: e.g. LastFullVisibleCell
        // 20, 1 fixed column, TopLeft.X 5 gives 20+1-5+3 = 19.
        lines.Capacity = std::max(h.LastFullVisibleCell + m_fixedCols - m_topLeft.X,
                                  v.LastFullVisibleCell + m_fixedRows - m_topLeft.Y) +
                         3;
        // Lines go first and cells after; each cell fills only its own width and height, so the
        // lines drawn in the gaps between cells stay visible.
        if (h.EffectiveLineWidth > 0 || v.EffectiveLineWidth > 0)
            PaintLines(info, lines);

        // Frozen columns are the last FrozenCount fixed columns: e.g. 3 fixed and 1 frozen start
        // frozen cells at column 2.
        const int frozenFirst = m_fixedCols - h.FrozenCount;
        const TGridDrawState fixed{gdFixed};
        // Corner: fixed rows over all fixed columns, frozen ones included, all drawn as fixed.
        DrawCells(info, {0, 0, 0, 0, h.FixedBoundary, v.FixedBoundary, m_fixedColor, fixed}, false);
        DrawCells(
            info,
            {m_topLeft.X, 0, h.FixedBoundary - m_colOffset, 0, h.GridBoundary, v.FixedBoundary, m_fixedColor, fixed},
            false);
        // Fixed columns beside the data rows stop at FrozenBoundary; the frozen ones follow in the
        // next pass with the grid colour and no gdFixed.
        DrawCells(info, {0, m_topLeft.Y, 0, v.FixedBoundary, h.FrozenBoundary, v.GridBoundary, m_fixedColor, fixed},
                  false);
        DrawCells(
            info,
            {frozenFirst, m_topLeft.Y, h.FrozenBoundary, v.FixedBoundary, h.FixedBoundary, v.GridBoundary, Color(), {}},
            false);
        DrawCells(info,
                  {m_topLeft.X,
                   m_topLeft.Y,
                   h.FixedBoundary - m_colOffset,
                   v.FixedBoundary,
                   h.GridBoundary,
                   v.GridBoundary,
                   Color(),
                   {}},
                  false);

        // With row select, one focus frame goes round the whole selected rows; DrawOneCell then
        // skips the per-cell frame.
        if (m_options.Contains(goRowSelect) && m_defaultDrawing && Focused() && rowsShown) {
            const TGridRect selection = Selection();
            const TRect box = BoxRect(selection, false);
            Canvas()->DrawFocusRect(box);
        }
        Canvas()->Brush()->SetColor(Color());
        // Space right of the last column and below the last row is filled with the grid colour.
        if (h.GridBoundary < h.GridExtent)
            Canvas()->FillRect(TRect{h.GridBoundary, 0, h.GridExtent, v.GridBoundary});
        if (v.GridBoundary < v.GridExtent)
            Canvas()->FillRect(TRect{0, v.GridBoundary, h.GridExtent, v.GridExtent});
    }
    if (hasContra) {
        TDrawLinesInfoGx lines;
        // Contra regions start at index m_colCount or m_rowCount, so their counts also bound the
        // segments one call may need.
        lines.Capacity =
            std::max({h.LastFullVisibleCell + m_fixedCols - m_topLeft.X,
                      v.LastFullVisibleCell + m_fixedRows - m_topLeft.Y, m_contraColCount, m_contraRowCount}) +
            3;
        if (h.EffectiveLineWidth > 0 || v.EffectiveLineWidth > 0)
            PaintContraLines(info, lines);
        PaintContraCells(info);
    }
}

void TCustomGridGx::PaintLines(const TGridDrawInfoGx& info, TDrawLinesInfoGx& lines)
{
    const TGridAxisDrawInfoGx& h = info.Horz;
    const TGridAxisDrawInfoGx& v = info.Vert;
    const bool fixedVert = m_options.Contains(goFixedVertLines);
    const bool fixedHorz = m_options.Contains(goFixedHorzLines);
    const bool dataVert = m_options.Contains(goVertLines);
    const bool dataHorz = m_options.Contains(goHorzLines);
    const int frozenFirst = m_fixedCols - h.FrozenCount;
    // Each region walks from its own first cell, so its line positions follow that region's cell
    // sizes.
    DrawRegionLines(info, {{0, 0, h.FixedBoundary, v.FixedBoundary}, 0, 0, m_fixedColor, fixedVert, fixedHorz}, lines);
    DrawRegionLines(
        info,
        {{h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary}, m_topLeft.X, 0, m_fixedColor, fixedVert, fixedHorz},
        lines);
    DrawRegionLines(
        info,
        {{0, v.FixedBoundary, h.FrozenBoundary, v.GridBoundary}, 0, m_topLeft.Y, m_fixedColor, fixedVert, fixedHorz},
        lines);
    if (h.FrozenCount > 0) {
        // The frozen region stops one pixel short of FixedBoundary, where a single line in the
        // frozen-boundary colour marks the edge.
        DrawRegionLines(info,
                        {{h.FrozenBoundary, v.FixedBoundary, h.FixedBoundary - 1, v.GridBoundary},
                         frozenFirst,
                         m_topLeft.Y,
                         m_fixedColor,
                         fixedVert,
                         fixedHorz},
                        lines);
        DrawSingleLine(h.FixedBoundary - 1, v.FixedBoundary, h.FixedBoundary - 1, v.GridBoundary,
                       m_gridLineColors->FrozenBoundaryColor());
    }
    // Data lines whose option is off are drawn in the grid's Color().
    DrawRegionLines(info,
                    {{h.FixedBoundary, v.FixedBoundary, h.GridBoundary, v.GridBoundary},
                     m_topLeft.X,
                     m_topLeft.Y,
                     Color(),
                     dataVert,
                     dataHorz},
                    lines);
}

void TCustomGridGx::PaintContraLines(const TGridDrawInfoGx& info, TDrawLinesInfoGx& lines)
{
    const TGridAxisDrawInfoGx& h = info.Horz;
    const TGridAxisDrawInfoGx& v = info.Vert;
    const bool fixedVert = m_options.Contains(goFixedVertLines);
    const bool fixedHorz = m_options.Contains(goFixedHorzLines);
    const bool dataVert = m_options.Contains(goVertLines);
    const bool dataHorz = m_options.Contains(goHorzLines);
    // cr and cc are the pixel edges where contra rows and columns begin; their regions start one
    // pixel past, leaving the edge for the boundary lines.
    const int cr = v.ContraBoundary;
    const int cc = h.ContraBoundary;
    const TColor footer = m_gridLineColors->FooterBoundaryColor();
    const TColor contra = m_gridLineColors->ContraBoundaryColor();
    const int frozenFirst = m_fixedCols - h.FrozenCount;
    if (m_contraRowCount > 0) {
        // Footer rows are walked from row m_rowCount, the first index past the regular rows.
        DrawRegionLines(
            info, {{0, cr + 1, h.FrozenBoundary, v.ClientExtent}, 0, m_rowCount, m_fixedColor, fixedVert, fixedHorz},
            lines);
        if (h.FrozenCount > 0) {
            DrawRegionLines(info,
                            {{h.FrozenBoundary, cr + 1, h.FixedBoundary - 1, v.ClientExtent},
                             frozenFirst,
                             m_rowCount,
                             m_fixedColor,
                             fixedVert,
                             fixedHorz},
                            lines);
            DrawSingleLine(h.FixedBoundary - 1, cr + 1, h.FixedBoundary - 1, v.ClientExtent,
                           m_gridLineColors->FrozenBoundaryColor());
        }
        DrawSingleLine(0, cr, h.FixedBoundary, cr, footer);
        DrawRegionLines(info,
                        {{h.FixedBoundary, cr + 1, h.GridBoundary, v.ClientExtent},
                         m_topLeft.X,
                         m_rowCount,
                         Color(),
                         dataVert,
                         dataHorz},
                        lines);
        DrawSingleLine(h.FixedBoundary, cr, h.GridBoundary, cr, footer);
    }
    if (m_contraColCount > 0) {
        DrawRegionLines(
            info, {{cc + 1, 0, h.ClientExtent, v.FixedBoundary}, m_colCount, 0, m_fixedColor, fixedVert, fixedHorz},
            lines);
        DrawSingleLine(cc, 0, cc, v.FixedBoundary, contra);
        DrawRegionLines(info,
                        {{cc + 1, v.FixedBoundary, h.ClientExtent, v.GridBoundary},
                         m_colCount,
                         m_topLeft.Y,
                         Color(),
                         dataVert,
                         dataHorz},
                        lines);
        DrawSingleLine(cc, v.FixedBoundary, cc, v.GridBoundary, contra);
    }
    // The corner where contra columns and footer rows meet gets only data-style lines.
    if (m_contraColCount > 0 && m_contraRowCount > 0)
        DrawRegionLines(
            info,
            {{cc + 1, cr + 1, h.ClientExtent, v.ClientExtent}, m_colCount, m_rowCount, Color(), dataVert, dataHorz},
            lines);
    // These boundary lines are drawn after every region, so they lie over region lines at the
    // corner.
    if (m_contraColCount > 0)
        DrawSingleLine(cc, cr, cc, v.ClientExtent, contra);
    if (m_contraRowCount > 0)
        DrawSingleLine(cc, cr, h.ClientExtent, cr, footer);
}

void TCustomGridGx::DrawRegionLines(const TGridDrawInfoGx& info, const TLineRegion& region, TDrawLinesInfoGx& lines)
{
    if (region.Rect.right <= region.Rect.left || region.Rect.bottom <= region.Rect.top)
        return;
    // A single colour, taken from the region's first cell, serves every line of the region that is
    // on.
    const TColor onColor = m_gridLineColors->LineColorForCell(region.FirstCol, region.FirstRow);
    const TColor vertColor = region.VertOn ? onColor : region.OffColor;
    const TColor horzColor = region.HorzOn ? onColor : region.OffColor;
    // The lines that are on go last, over the crossings of those drawn in the background.
    if (region.HorzOn) {
        DrawAxisLines(info, region, true, vertColor, lines);
        DrawAxisLines(info, region, false, horzColor, lines);
    } else {
        DrawAxisLines(info, region, false, horzColor, lines);
        DrawAxisLines(info, region, true, vertColor, lines);
    }
}

void TCustomGridGx::DrawAxisLines(const TGridDrawInfoGx& info, const TLineRegion& region, bool vertical, TColor color,
                                  TDrawLinesInfoGx& lines)
{
    // Vertical lines are spaced by column widths, so they walk the horizontal axis info, and
    // horizontal lines the vertical.
    const TGridAxisDrawInfoGx& axis = vertical ? info.Horz : info.Vert;
    const int line = axis.EffectiveLineWidth;
    if (line <= 0)
        return; // a zero-width pen would still paint a pixel over the cells
    const int capacity = std::max(lines.Capacity, 0);
    // Each segment takes two points and every Counts entry is 2, so PolyPolyline draws separate
    // two-point segments.
    lines.Points.resize(static_cast<std::size_t>(capacity) * 2 + 6);
    lines.Counts.assign(static_cast<std::size_t>(capacity), 2);
    const int first = vertical ? region.FirstCol : region.FirstRow;
    const int limit = axis.TotalCount;
    const int end = vertical ? region.Rect.right : region.Rect.bottom;
    int position = vertical ? region.Rect.left : region.Rect.top;
    // Scrolled data columns are shifted like their cells in Paint, so the lines line up with the
    // cells.
    if (vertical && first >= m_fixedCols && first < m_colCount)
        position -= m_colOffset;
    int count = 0;
    for (int index = first; index < limit && count < capacity; ++index) {
        const int extent = axis.Extent(index);
        // A cell whose extent plus line width is not positive gets no line, but position still
        // moves by that sum.
        if (extent + line > 0) {
            // The line is centred in the gap after the cell: position 0 and extent 64 give x 64
            // with width 1, and 65 with width 3.
            const int at = position + extent + line / 2;
            // A line at or past the region's far edge ends the walk, so lines never spill into the
            // next region.
            if (at >= end)
                break;
            POINT* segment = &lines.Points[static_cast<std::size_t>(count) * 2];
            segment[0] = vertical ? POINT{at, region.Rect.top} : POINT{region.Rect.left, at};
            segment[1] = vertical ? POINT{at, region.Rect.bottom} : POINT{region.Rect.right, at};
            ++count;
        }
        position += extent + line;
    }
    if (count == 0)
        return;
    Canvas()->Pen()->SetStyle(psSolid);
    Canvas()->Pen()->SetWidth(m_gridLineWidth);
    Canvas()->Pen()->SetColor(color);
    // The point count is passed; DrawPolyLines halves it into the segment count.
    DrawPolyLines(lines, count * 2);
}

void TCustomGridGx::DrawPolyLines(const TDrawLinesInfoGx& lines, int count)
{
    (void)PolyPolyline(Canvas()->Handle(), lines.Points.data(), lines.Counts.data(), static_cast<DWORD>(count / 2));
}

// Uses the same pen settings as the region lines, so boundary lines match them in width.
void TCustomGridGx::DrawSingleLine(int x1, int y1, int x2, int y2, TColor color)
{
    Canvas()->Pen()->SetStyle(psSolid);
    Canvas()->Pen()->SetWidth(m_gridLineWidth);
    Canvas()->Pen()->SetColor(color);
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    Canvas()->Polyline(points);
}

bool TCustomGridGx::InSelection(int col, int row) const
{
    const TGridRect selection = Selection();
    // Bounds are inclusive, so a single-cell selection has Left equal to Right.
    return col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom;
}

bool TCustomGridGx::CellIsFocusedByEditor(int col, int row) const
{
    return m_options.Contains(goEditing) && m_editorMode && col == m_current.X && row == m_current.Y;
}

void TCustomGridGx::DrawCells(const TGridDrawInfoGx& info, const TCellRegion& region, bool contraPass)
{
    // The contra pass may walk past the regular counts into contra columns and rows, up to the
    // total counts.
    const int colLimit = contraPass ? TotalColCount() : m_colCount;
    const int rowLimit = contraPass ? TotalRowCount() : m_rowCount;
    int y = region.StartY;
    for (int row = region.FirstRow; y < region.StopY && row < rowLimit; ++row) {
        const int height = RowHeightAt(row);
        int x = region.StartX;
        for (int col = region.FirstCol; x < region.StopX && col < colLimit; ++col) {
            const int width = ColumnWidthAt(col);
            const TRect rect{x, y, x + width, y + height};
            // Zero-width columns and cells outside the clip are skipped, but x still moves by the
            // line width.
            if (width > 0 && RectVisible(Canvas()->Handle(), &rect))
                DrawOneCell(info, col, row, rect, region, contraPass);
            x += width + info.Horz.EffectiveLineWidth;
        }
        y += height + info.Vert.EffectiveLineWidth;
    }
}

void TCustomGridGx::DrawOneCell(const TGridDrawInfoGx& info, int col, int row, const TRect& rect,
                                const TCellRegion& region, bool contraPass)
{
    TGridDrawState state = region.BaseState;
    // Contra cells are never focused or selected.
    const bool focused = !contraPass && IsActiveControl() && col == m_current.X && row == m_current.Y;
    if (focused)
        state.Include(gdFocused);
    if (!contraPass && InSelection(col, row))
        state.Include(gdSelected);
    // The focused cell under an active editor is neither filled nor drawn.
    if (focused && CellIsFocusedByEditor(col, row))
        return; // the editor covers it
    if (m_defaultDrawing) {
        Canvas()->SetFont(Font());
        // Selected cells are highlighted; the focused one is highlighted only with
        // goDrawFocusSelected or goRowSelect.
        const bool highlight =
            state.Contains(gdSelected) &&
            (!state.Contains(gdFocused) || m_options.Contains(goDrawFocusSelected) || m_options.Contains(goRowSelect));
        if (highlight) {
            Canvas()->Brush()->SetColor(clHighlight);
            Canvas()->Font()->SetColor(clHighlightText);
        } else {
            Canvas()->Brush()->SetColor(region.Background);
        }
        Canvas()->FillRect(rect);
    }
    // DrawCell runs with or without default drawing; only the fill, edges and focus frame depend
    // on it.
    DrawCell(col, row, rect, state);
    if (!m_defaultDrawing)
        return;
    const bool fixedLines = m_options.Contains(goFixedVertLines) || m_options.Contains(goFixedHorzLines);
    // When only one fixed-line option is on, the edge rect grows over the missing line's gap: e.g.
    // no fixed vertical lines and width 1 moves right by 1.
    if (state.Contains(gdFixed) && fixedLines && !FixedCellsThemed()) {
        TRect edge = rect;
        if (!m_options.Contains(goFixedVertLines))
            edge.right += info.Horz.EffectiveLineWidth;
        else if (!m_options.Contains(goFixedHorzLines))
            edge.bottom += info.Vert.EffectiveLineWidth;
        DrawCellEdge(edge, FixedCellPressed(col, row));
    }
    // An always-shown editor marks the focus itself, so no focus frame is drawn.
    const bool editorShowsFocus = m_options.Contains(goEditing) && m_options.Contains(goAlwaysShowEditor);
    if (state.Contains(gdFocused) && !m_options.Contains(goRowSelect) && !editorShowsFocus)
        Canvas()->DrawFocusRect(rect);
}

// Without a window handle the edge colours are asked for with a null handle.
TCellEdgeColorsGx TCustomGridGx::EdgeColors() { return CellEdgeColors(HandleAllocated() ? Handle() : nullptr); }

void TCustomGridGx::DrawCellEdge(TRect rect, bool pressed)
{
    HDC dc = Canvas()->Handle();
    const TCellEdgeColorsGx colors = EdgeColors();
    if (pressed) {
        DrawEdgeRing(dc, rect, colors.Sunken, BF_RECT);
        return;
    }
    if (!m_flat) {
        DrawEdgeRing(dc, rect, colors.Raised, BF_RECT);
        return;
    }
    // A flat fixed cell keeps only its light edges; the dark ones take the cell's own colour.
    Canvas()->Pen()->SetStyle(psSolid);
    Canvas()->Pen()->SetWidth(1);
    // The pen takes the brush colour last set by DrawOneCell's fill, hiding the dark edges in the
    // cell colour.
    Canvas()->Pen()->SetColor(Canvas()->Brush()->Color());
    // Bottom then right edge; the line ends at top - 1 because Polyline leaves out its last point,
    // so row top is still covered.
    const POINT border[3] = {
        {rect.left, rect.bottom - 1}, {rect.right - 1, rect.bottom - 1}, {rect.right - 1, rect.top - 1}};
    Canvas()->Polyline(border);
    DrawEdgeRing(dc, rect, colors.Raised, BF_LEFT | BF_TOP);
}

void TCustomGridGx::PaintContraCells(const TGridDrawInfoGx& info)
{
    const TGridAxisDrawInfoGx& h = info.Horz;
    const TGridAxisDrawInfoGx& v = info.Vert;
    const int cr = v.ContraBoundary;
    const int cc = h.ContraBoundary;
    const int frozenFirst = m_fixedCols - h.FrozenCount;
    const TGridDrawState fixed{gdFixed};
    // Footer cells are painted only when their band starts inside the client area.
    if (m_contraRowCount > 0 && cr < v.ClientExtent) {
        ClipGuard clip(Canvas()->Handle());
        // The clip limits footer cells to the band below cr, so cells cannot spill above it.
        clip.Intersect(0, cr, h.GridBoundary, v.ClientExtent);
        // Fixed columns in the footer keep the fixed colour and gdFixed, while frozen and data
        // columns use the grid colour.
        DrawCells(info, {0, m_rowCount, 0, cr + 1, h.FrozenBoundary, v.ClientExtent, m_fixedColor, fixed}, true);
        DrawCells(info,
                  {frozenFirst, m_rowCount, h.FrozenBoundary, cr + 1, h.FixedBoundary, v.ClientExtent, Color(), {}},
                  true);
        DrawCells(info,
                  {m_topLeft.X,
                   m_rowCount,
                   h.FixedBoundary - m_colOffset,
                   cr + 1,
                   h.GridBoundary,
                   v.ClientExtent,
                   Color(),
                   {}},
                  true);
    }
    if (m_contraColCount > 0 && cc < h.ClientExtent) {
        ClipGuard clip(Canvas()->Handle());
        clip.Intersect(cc, 0, h.ClientExtent, v.GridBoundary);
        DrawCells(info, {m_colCount, 0, cc + 1, 0, h.ClientExtent, v.FixedBoundary, m_fixedColor, fixed}, true);
        DrawCells(info, {m_colCount, m_topLeft.Y, cc + 1, v.FixedBoundary, h.ClientExtent, v.GridBoundary, Color(), {}},
                  true);
    }
    // The corner is drawn under whatever clip was in place on entry, since both guards have ended.
    if (m_contraColCount > 0 && m_contraRowCount > 0)
        DrawCells(info, {m_colCount, m_rowCount, cc + 1, cr + 1, h.ClientExtent, v.ClientExtent, Color(), {}}, true);
    Canvas()->Brush()->SetColor(Color());
    // Fills below the data rows under the contra columns, and the gap between the last data column
    // and the contra columns in the footer band.
    if (cc < h.ClientExtent && v.GridBoundary < v.GridExtent)
        Canvas()->FillRect(TRect{cc, v.GridBoundary, h.ClientExtent, v.GridExtent});
    if (cr < v.ClientExtent && h.GridBoundary < h.GridExtent)
        Canvas()->FillRect(TRect{h.GridBoundary, cr, cc, v.ClientExtent});
}
