/*
 * Draws a grid cell's 3-D edge one ring at a time, filling a one-pixel strip for each requested
 * side with a solid brush, and chooses the ring colours from the look of the grid's window,
 * falling back to the defaults of TCellEdgeColorsGx.
 */
#include "libs/grid/core/base/CellEdgesGx.h"

#include "platform/classlib/forms/ControlFaces.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/GdiOwners.h"

namespace {

void FillSide(HDC dc, RECT side, TColor color)
{
    // An empty or inverted strip, as a zero-width rect gives, draws nothing and makes no brush.
    if (side.left >= side.right || side.top >= side.bottom)
        return;
    const GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color)));
    (void)FillRect(dc, &side, brush.Get());
}

} // namespace

TCellEdgeColorsGx CellEdgeColors(HWND window)
{
    // A null window, or one with no look, returns the struct's defaults.
    const std::optional<TControlLookColors> look = window ? ControlLookColors(window) : std::nullopt;
    if (!look)
        return {};
    const auto light = static_cast<TColor>(look->Light);
    const auto shadow = static_cast<TColor>(look->Shadow);
    // The sunken ring is the raised one with its colours swapped.
    return {{light, shadow}, {shadow, light}, static_cast<TColor>(look->Line)};
}

void DrawEdgeRing(HDC dc, const RECT& rect, TEdgeRingGx ring, UINT sides)
{
    if (sides & BF_LEFT)
        FillSide(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, ring.TopLeft);
    if (sides & BF_TOP)
        FillSide(dc, {rect.left, rect.top, rect.right, rect.top + 1}, ring.TopLeft);
    // Right and bottom are filled after left and top, so they paint over the corners they share.
    if (sides & BF_RIGHT)
        FillSide(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, ring.BottomRight);
    if (sides & BF_BOTTOM)
        FillSide(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, ring.BottomRight);
}
