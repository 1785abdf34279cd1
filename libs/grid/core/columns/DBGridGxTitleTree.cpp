/*
 * Builds, measures and paints the grid's multi-line title. Measure rebuilds the node tree from the
 * columns on each call, keeps the leaves in column order and gives every node its height in its
 * level. BandRect turns a node into client pixels from the title cell of one of its columns, and
 * PaintBands paints each group band once over the cells it spans. LeafOf, BandRect and PaintBands
 * read the leaves the last Measure left, so until it runs LeafOf answers null and groups span
 * nothing.
 */
#include "libs/grid/core/columns/DBGridGxTitleTree.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxMultiTitle.h"
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <utility>

namespace grid_core::detail {

TDBGridGxTitleTree::TDBGridGxTitleTree(TCustomDBGridGx& grid) : m_grid(grid) {}

TDBGridGxTitleTree::~TDBGridGxTitleTree() = default;

// Each level is as high as its tallest node with everything below it; a node's own band takes
// what its subtree leaves of that.
int TDBGridGxTitleTree::Measure()
{
    // The root is made once and kept; BuildFromColumns replaces its children on every measure.
    if (!m_root)
        m_root = THeadTreeNode::CreateRoot();
    TDBGridColumnsGx& columns = m_grid.Columns();
    // The default row height is only each leaf's first height; MeasureLevel below overwrites every
    // node's height.
    m_leaves = m_root->BuildFromColumns(columns, m_grid.DefaultRowHeight(), m_grid.Options().Contains(dgColLines));
    // Leaf i belongs to column i, since BuildFromColumns answers one leaf per column in collection
    // order.
    for (std::size_t i = 0; i < m_leaves.size(); ++i) {
        const TColumnTitleGx* title = columns.ColumnAt(static_cast<int>(i))->Title();
        m_leaves[i]->SetSortMarkerIndent(title->SortMarker() != smNoneGx ? THeadTreeNode::SortMarkerIndentWidth : 0);
    }
    m_root->SetHeight(MeasureLevel(*m_root));
    return m_root->Height();
}

int TDBGridGxTitleTree::MeasureLevel(THeadTreeNode& parent)
{
    THeadTreeNode* first = parent.FirstChild();
    if (!first)
        return 0;
    std::vector<std::pair<THeadTreeNode*, int>> below;
    int total = 0;
    THeadTreeNode* node = first;
    // Example: child A is 20 high itself with 30 below it (50), leaf B is 40 (40); total is 50, so
    // A keeps 20 and B stretches to 50, reaching the bottom like A's subtree.
    do {
        const int subtree = MeasureLevel(*node);
        below.emplace_back(node, subtree);
        total = std::max(total, MeasureNode(*node) + subtree);
        node = node->NextSibling();
    } while (node != first);
    for (const auto& [child, subtree] : below)
        child->SetHeight(total - subtree);
    return total;
}

// A caption wrapped in the node's width (an empty one as high as a blank).
int TDBGridGxTitleTree::MeasureNode(const THeadTreeNode& node)
{
    TCanvas* canvas = m_grid.Canvas();
    const TColumnGx* column = node.Column();
    canvas->Font()->Assign(column ? column->Title()->Font() : m_grid.TitleFont());
    if (column && column->Title()->Orientation() == tohVertical)
        return DrawCellTextVertical(*canvas, TRect{}, false, 0, 0, node.Text(), taLeftJustify, tlBottom, true) +
               m_grid.VTitleMargin();
    // An empty caption is measured as a blank, so its band still gets one line of height.
    const std::string text = node.Text().empty() ? std::string(" ") : node.Text();
    // Wrapped in the width left after the sort marker and the margin, at least 1; DT_CALCRECT only
    // sets rect.bottom to the wrapped text's height.
    RECT rect{0, 0, std::max(1, node.Width() - node.SortMarkerIndent() - TCustomDBGridGx::TitleTextMargin), 0};
    (void)DrawTextA(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &rect,
                    DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return rect.bottom - rect.top + TCustomDBGridGx::TitleTextMargin;
}

const THeadTreeNode* TDBGridGxTitleTree::LeafOf(int dataCol) const
{
    if (!m_grid.UseMultiTitle() || dataCol < 0 || dataCol >= static_cast<int>(m_leaves.size()))
        return nullptr;
    return m_leaves[static_cast<std::size_t>(dataCol)];
}

// The band stands over the run of columns whose leaves it holds, from the cell's top down past
// the bands above it; a row line under it takes its last pixel.
TRect TDBGridGxTitleTree::BandRect(const THeadTreeNode& node, int dataCol, const TRect& cell) const
{
    // True when the leaf is `node` or lies below it.
    const auto under = [&node](const THeadTreeNode* leaf) {
        for (; leaf; leaf = leaf->Parent())
            if (leaf == &node)
                return true;
        return false;
    };
    const int line = m_grid.Options().Contains(dgColLines) ? m_grid.GridLineWidth() : 0;
    TRect rect = cell;
    if (node.Column() == nullptr) {
        int before = 0;
        // Starting at minus one line counts only the lines between columns: widths 50 and 60 with
        // 1-pixel lines give -1 + 51 + 61 = 111.
        int width = -line;
        for (std::size_t i = 0; i < m_leaves.size(); ++i) {
            if (!under(m_leaves[i]))
                continue;
            const int span = m_grid.ColumnWidthAt(static_cast<int>(i) + m_grid.IndicatorOffset()) + line;
            width += span;
            // Columns of the band left of `dataCol` push its left edge back from this cell's left.
            if (static_cast<int>(i) < dataCol)
                before += span;
        }
        rect.left = cell.left - before;
        rect.right = rect.left + std::max(0, width);
    }
    // Each ancestor below the root takes its own height off the top of the cell.
    for (const THeadTreeNode* above = node.Parent(); above && above->Parent(); above = above->Parent())
        rect.top += above->Height();
    // A leaf keeps the cell's bottom; a group ends after its own height, less the row line drawn
    // under it.
    if (node.Column() == nullptr)
        rect.bottom = rect.top + node.Height() - (m_grid.Options().Contains(dgRowLines) ? m_grid.GridLineWidth() : 0);
    return rect;
}

// Each group band once, over every cell under it, from the first of its columns on screen.
void TDBGridGxTitleTree::PaintBands()
{
    HDC dc = m_grid.Canvas()->Handle();
    const int saved = SaveDC(dc);
    const int offset = m_grid.IndicatorOffset();
    // Keeps bands that reach left of the first data column off the indicator's title cell.
    if (offset > 0)
        (void)ExcludeClipRect(dc, 0, 0, m_grid.CellRect(0, 0).right + m_grid.GridLineWidth(), m_grid.RowHeightAt(0));
    std::vector<const THeadTreeNode*> painted;
    // The tree follows the columns at every layout; until then only the columns both know count.
    const std::size_t shown =
        std::min<std::size_t>({m_leaves.size(), static_cast<std::size_t>(m_grid.Columns().Count()),
                               static_cast<std::size_t>(m_grid.ColCount() - offset)});
    for (std::size_t i = 0; i < shown; ++i) {
        const int dataCol = static_cast<int>(i);
        const TRect cell = m_grid.CellRect(dataCol + offset, 0);
        // A column off screen has an empty cell; its bands are painted from the next column that
        // is shown.
        if (cell.right <= cell.left)
            continue;
        // Walks the leaf's groups upward, stopping before the root.
        for (const THeadTreeNode* band = m_leaves[i]->Parent(); band && band->Parent(); band = band->Parent()) {
            if (std::find(painted.begin(), painted.end(), band) != painted.end())
                continue;
            painted.push_back(band);
            PaintBand(*band, dataCol, cell);
        }
    }
    (void)RestoreDC(dc, saved);
}

void TDBGridGxTitleTree::PaintBand(const THeadTreeNode& band, int dataCol, const TRect& cell)
{
    TCanvas* canvas = m_grid.Canvas();
    const TRect rect = BandRect(band, dataCol, cell);
    canvas->Font()->Assign(m_grid.TitleFont());
    canvas->Brush()->SetColor(m_grid.FixedColor());
    const bool themed = m_grid.Themed();
    if (themed)
        m_grid.PaintHeaderItem(rect, false);
    else
        canvas->FillRect(rect);
    // The end ellipsis follows the title of the column the band is first painted from.
    const bool ellipsis = m_grid.Columns().ColumnAt(dataCol)->Title()->EndEllipsis();
    DrawCellText(*canvas, rect, false, 2, 2, band.Text(), taCenter, tlCenter, true, ellipsis, 0, 0, false);
    m_grid.DrawRaisedEdge(rect);
    if (themed || !m_grid.Options().Contains(dgRowLines))
        return;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(m_grid.Flat() ? TColor(RGB(128, 128, 128)) : clBlack);
    // The row line goes on the pixel BandRect left free at the band's bottom.
    canvas->MoveTo(rect.left, rect.bottom);
    canvas->LineTo(rect.right, rect.bottom);
}

} // namespace grid_core::detail
