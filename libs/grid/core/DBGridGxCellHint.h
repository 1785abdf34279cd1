#pragma once

#include "libs/grid/core/base/GridsGx.h"
#include "platform/classlib/core/Alignment.h"
#include "platform/classlib/forms/Hints.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"

#include <string>

class TColumnGx;
class TCustomDBGridGx;

// The tip of a grid cell: the cell's text in the font the cell shows it in (the hint data).
class TToolTipsWindow : public THintWindow {
    CLASSLIB_DECLARE_CLASS;

    explicit TToolTipsWindow(TComponent* owner) : THintWindow(owner) {}

    // `data` is the TFont of the text, or null for the window's own.
    [[nodiscard]] TRect CalcHintRect(int maxWidth, const std::string& hint, void* data) override;
};

namespace grid_core::detail {

// Cell tool tips: a title, data or footer cell whose text does not fit shows it whole in a tip
// laid over the text, in the cell's font.
class TDBGridGxCellHint {
public:
    explicit TDBGridGxCellHint(TCustomDBGridGx& grid) : m_grid(grid) {}

    // Fills in the hint for the cell under the cursor, after the control's own hint. The font
    // handed on as hint data lives until the next request.
    void Fill(THintInfo& info);
    // Whether the cell at (x, y) shows a tool tip of its own, which appears without the pause:
    // a title with ToolTips and no Hint, a data cell of a column with ToolTips, a footer with ToolTips.
    [[nodiscard]] bool TipCellAt(int x, int y) const;

private:
    // What a tip would show for a cell: its text, placed in Area as the cell places it; FullRight
    // is where Area would end were the column not cut by the client's edge.
    struct TCellTip {
        std::string Text;
        TAlignment Alignment = taLeftJustify;
        bool Wrap = false;
        bool Vertical = false;
        TRect Area{};
        int FullRight = 0;

        // What the cell draws right of its text (a sort marker, buttons) is no room for it.
        void TakeRight(int width);
    };

    // Each fills the tip and m_font for a cell that asks for tips; false when it does not.
    [[nodiscard]] bool TitleTip(TColumnGx& column, TPoint cursor, TCellTip& tip);
    [[nodiscard]] bool DataTip(TColumnGx& column, TGridCoord cell, TPoint cursor, TCellTip& tip);
    [[nodiscard]] bool FooterTip(TColumnGx& column, TGridCoord cell, TCellTip& tip);
    // Shows the tip when its text does not fit, or right-aligned text is cut by the client edge.
    void Show(const TCellTip& tip, THintInfo& info);

    TCustomDBGridGx& m_grid;
    TFont m_font;
};

} // namespace grid_core::detail
