#pragma once

#include "platform/winapi/gdi/WinGdi.h"

// Where the grid tools page (gallery --grid-tools) puts its controls, in the form's client
// coordinates: a column of labelled data-aware editors, the combo box with its list dropped
// down, three check boxes under the list, the calculator, and under it a data grid that shows its
// first three columns whole, with a fourth past its edge and more rows than it shows, so that both
// its scroll bars stand.
namespace gallery::gridtools {

inline constexpr char CAPTION[] = "Grid Tools Gallery";
inline constexpr RECT WINDOW_RECT{12, 12, 652, 350};

inline constexpr int LABELS_LEFT = 12;
inline constexpr int CONTROLS_LEFT = 100;
inline constexpr int CONTROL_WIDTH = 160;
inline constexpr int ROW_HEIGHT = 21;
inline constexpr int ROW_STEP = 32;
inline constexpr int FIRST_TOP = 16;

constexpr RECT Row(int row)
{
    const int top = FIRST_TOP + row * ROW_STEP;
    return RECT{CONTROLS_LEFT, top, CONTROLS_LEFT + CONTROL_WIDTH, top + ROW_HEIGHT};
}

constexpr RECT Label(int row)
{
    const RECT control = Row(row);
    return RECT{LABELS_LEFT, control.top + 3, CONTROLS_LEFT - 8, control.bottom};
}

inline constexpr int EDIT_ROW = 0;
inline constexpr int SPIN_ROW = 1;
inline constexpr int DISABLED_ROW = 2;
inline constexpr int COMBO_ROW = 3;
// The combo's list drops down below it (five items and its border); the check boxes stand
// just below the list, one to a step.
inline constexpr int COMBO_ITEMS = 5;
inline constexpr int COMBO_SELECTED = 2;
inline constexpr int DROPPED_LIST_HEIGHT = 70;
inline constexpr int CHECKS = 3;
inline constexpr int CHECK_TOP = Row(COMBO_ROW).bottom + DROPPED_LIST_HEIGHT + 8;

constexpr RECT Check(int index)
{
    const int top = CHECK_TOP + index * ROW_STEP;
    return RECT{CONTROLS_LEFT, top, CONTROLS_LEFT + CONTROL_WIDTH, top + 17};
}

// On the line of the first check box's caption.
constexpr RECT CheckLabel() { return RECT{LABELS_LEFT, CHECK_TOP + 2, CONTROLS_LEFT - 8, CHECK_TOP + 17}; }

inline constexpr RECT CALCULATOR{300, 16, 300 + 184, 16 + 127};
// The row indicator, the first three columns (90, 50 and 140 wide, with their lines) and the bar.
inline constexpr RECT GRID{300, CALCULATOR.bottom + 12, 300 + 316, Check(CHECKS - 1).bottom};
inline constexpr int GRID_ROWS = 16;

static_assert(GRID.bottom + 12 <= WINDOW_RECT.bottom - WINDOW_RECT.top - 26, "the grid fits down");
static_assert(GRID.right + 12 <= WINDOW_RECT.right - WINDOW_RECT.left, "the grid fits across");

} // namespace gallery::gridtools
