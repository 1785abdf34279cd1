#pragma once

#include "platform/classlib/forms/graphics/GraphicsObjects.h"

#include <memory>
#include <vector>

class TCustomDBGridGx;
class THeadTreeNode;

namespace grid_core::detail {

// The data grid's multi-line title: the tree of group captions over the columns' own titles,
// measured in the title fonts, and the group bands painted over the title cells they span. The
// leaves stand at the bottom of each column's title cell; the grid paints those itself.
class TDBGridGxTitleTree {
public:
    explicit TDBGridGxTitleTree(TCustomDBGridGx& grid);
    ~TDBGridGxTitleTree();
    TDBGridGxTitleTree(const TDBGridGxTitleTree&) = delete;
    TDBGridGxTitleTree& operator=(const TDBGridGxTitleTree&) = delete;

    // Null until the tree is first measured.
    [[nodiscard]] const THeadTreeNode* Root() const { return m_root.get(); }
    // The leaf of each column, in column order (empty without multi-line titles).
    [[nodiscard]] const std::vector<THeadTreeNode*>& Leaves() const { return m_leaves; }
    void ClearLeaves() { m_leaves.clear(); }
    // Builds the tree afresh from the columns and measures it; answers its height. Needs the window.
    int Measure();
    // The column's leaf; null without multi-line titles.
    [[nodiscard]] const THeadTreeNode* LeafOf(int dataCol) const;
    // Where `node` (a leaf, or a band above leaves) stands in client pixels, given the title cell
    // of one of its columns.
    [[nodiscard]] TRect BandRect(const THeadTreeNode& node, int dataCol, const TRect& cell) const;
    // Each group band once, over every cell under it.
    void PaintBands();

private:
    [[nodiscard]] int MeasureLevel(THeadTreeNode& parent);
    [[nodiscard]] int MeasureNode(const THeadTreeNode& node);
    void PaintBand(const THeadTreeNode& band, int dataCol, const TRect& cell);

    TCustomDBGridGx& m_grid;
    std::unique_ptr<THeadTreeNode> m_root;
    std::vector<THeadTreeNode*> m_leaves;
};

} // namespace grid_core::detail
