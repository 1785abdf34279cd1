#include "platform/winapi/user/MdiClient.h"

#include <algorithm>
#include <cmath>

// Where the documents of an MDI client go: new ones and cascaded ones step down and right by a
// caption's height, tiled ones share the client in a grid, minimised ones line up along its bottom.

namespace winapi_user::detail {

namespace {

RECT ClientArea(HWND client)
{
    RECT rect{};
    (void)GetClientRect(client, &rect);
    return rect;
}

void Place(HWND child, int x, int y, int width, int height)
{
    (void)SetWindowPos(child, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The steps of a cascade in a client: a caption's height down and right each, as many as leave a
// third of the client's height below the last window's top; a stack holds one window more than
// its steps.
struct CascadeSteps {
    explicit CascadeSteps(const RECT& area)
        : spacing(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1),
          steps(std::max(1, static_cast<int>(area.bottom - area.top) / (3 * spacing)))
    {
    }

    [[nodiscard]] std::size_t PerStack() const { return static_cast<std::size_t>(steps) + 1; }
    [[nodiscard]] int Offset(std::size_t index) const { return spacing * static_cast<int>(index % PerStack()); }
    // Each window of a stack in a column `width` wide.
    [[nodiscard]] SIZE WindowSize(int width, int height) const
    {
        return SIZE{std::max(1, width - 1 - spacing * steps), std::max(1, height - 1 - spacing * steps)};
    }

    int spacing;
    int steps;
};

} // namespace

// The index-th place of the cascade: it starts again at the top-left corner once the stack is full.
POINT MdiClient::DefaultPosition(std::size_t index, SIZE* size) const
{
    const RECT area = ClientArea(Window());
    const CascadeSteps cascade(area);
    *size = cascade.WindowSize(area.right - area.left, area.bottom - area.top);
    return POINT{cascade.Offset(index), cascade.Offset(index)};
}

std::vector<HWND> MdiClient::Arrangeable(bool minimised, bool skipDisabled) const
{
    std::vector<HWND> children;
    for (HWND child : ZOrder()) {
        const bool iconic = IsIconic(child) != FALSE;
        if (iconic == minimised && !(skipDisabled && !IsWindowEnabled(child)))
            children.push_back(child);
    }
    return children;
}

void MdiClient::RestoreMaximised()
{
    if (const HWND maximised = Maximised())
        (void)SendMessageA(Window(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(maximised), 0);
}

// The bottom window of the z-order takes the first place, so that the active one ends on top of
// the pile, furthest in; the z-order stays. The windows are all of one size, and the staircase
// starts again at the client's top-left corner where the next step would take a window out of it.
LRESULT MdiClient::Cascade(WPARAM how)
{
    RestoreMaximised();
    std::vector<HWND> children = Arrangeable(false, (how & MDITILE_SKIPDISABLED) != 0);
    std::reverse(children.begin(), children.end());
    for (std::size_t index = 0; index < children.size(); ++index) {
        SIZE size{};
        const POINT place = DefaultPosition(index, &size);
        Place(children[index], place.x, place.y, size.cx, size.cy);
    }
    if (!Arrangeable(true, false).empty())
        ArrangeIcons();
    return static_cast<LRESULT>(children.size());
}

// Columns side by side (MDITILE_VERTICAL) or rows one under the other (MDITILE_HORIZONTAL), each
// line holding about the square root of the count, the last line taking the windows left over.
// The row of minimised windows at the bottom stays free.
LRESULT MdiClient::Tile(WPARAM how)
{
    RestoreMaximised();
    const std::vector<HWND> children = Arrangeable(false, (how & MDITILE_SKIPDISABLED) != 0);
    const int total = static_cast<int>(children.size());
    RECT area = ClientArea(Window());
    if (!Arrangeable(true, false).empty()) {
        ArrangeIcons();
        area.bottom -= GetSystemMetrics(SM_CYMINIMIZED);
    }
    if (total == 0)
        return 0;
    const bool inRows = (how & MDITILE_HORIZONTAL) != 0;
    const int across = inRows ? area.bottom - area.top : area.right - area.left;
    const int along = inRows ? area.right - area.left : area.bottom - area.top;
    const int perLine = static_cast<int>(std::sqrt(static_cast<double>(total)));
    const int lines = total / perLine;
    const int thickness = across / lines;
    std::size_t next = 0;
    for (int line = 0; line < lines; ++line) {
        const int count = line == lines - 1 ? total - line * perLine : perLine;
        const int length = along / count;
        for (int slot = 0; slot < count; ++slot) {
            const int offset = line * thickness, position = slot * length;
            if (inRows)
                Place(children[next++], area.left + position, area.top + offset, length, thickness);
            else
                Place(children[next++], area.left + offset, area.top + position, thickness, length);
        }
    }
    return 1;
}

// Minimised children in a row along the client's bottom from the left, rows stacking upwards; each
// keeps its width (a skinned caption may be wider than the standard one).
void MdiClient::ArrangeIcons()
{
    const RECT area = ClientArea(Window());
    const int height = GetSystemMetrics(SM_CYMINIMIZED);
    int left = 0, bottom = area.bottom;
    for (const HWND icon : Arrangeable(true, false)) {
        RECT rect{};
        (void)GetWindowRect(icon, &rect);
        const int width = rect.right - rect.left;
        if (left > 0 && left + width > area.right) {
            left = 0;
            bottom -= height;
        }
        Place(icon, left, bottom - height, width, height);
        left += width;
    }
}

} // namespace winapi_user::detail
