/*
 * Holds two program-wide hooks, a painter for faces that controls draw themselves and a source of
 * a look's colours, and answers nothing while either is unset. ColorInLook maps seven system
 * colours to the colours of the look worn in a window and leaves every other colour as it is.
 * ControlEdgeInks builds on it for 3-D edges.
 */
#include "platform/classlib/forms/ControlFaces.h"

#include "platform/classlib/forms/graphics/GraphicsObjects.h"

#include <utility>

namespace {

// Function-local statics are built on first use, so a call from another file's static setup still
// finds them built.
TControlFacePainter& Painter()
{
    static TControlFacePainter painter;
    return painter;
}

TControlLookColorsSource& LookColorsSource()
{
    static TControlLookColorsSource source;
    return source;
}

} // namespace

void SetControlFacePainter(TControlFacePainter painter) { Painter() = std::move(painter); }

std::optional<COLORREF> PaintControlFace(HWND window, HDC dc, const RECT& rect, TControlFacePart part,
                                         TControlFaceState state)
{
    if (!Painter())
        return std::nullopt;
    return Painter()(window, dc, rect, part, state);
}

void SetControlLookColorsSource(TControlLookColorsSource source) { LookColorsSource() = std::move(source); }

std::optional<TControlLookColors> ControlLookColors(HWND window)
{
    if (!LookColorsSource())
        return std::nullopt;
    return LookColorsSource()(window);
}

TColor ColorInLook(HWND window, TColor color)
{
    // A null window skips the source altogether. Example: clBtnShadow with a look gives
    // look->Shadow, while clWindow comes back unchanged. Line, Bar and SelectionEdge have no
    // system colour in this table.
    const std::optional<TControlLookColors> look = window ? ControlLookColors(window) : std::nullopt;
    if (!look)
        return color;
    const std::pair<TColor, COLORREF> given[] = {
        {clBtnFace, look->Face},
        {clBtnHighlight, look->Light},
        {cl3DLight, look->SoftLight},
        {clBtnShadow, look->Shadow},
        {cl3DDkShadow, look->DarkShadow},
        {clHighlight, look->Selection},
        {clHighlightText, look->SelectionText},
    };
    for (const auto& [system, inLook] : given)
        if (color == system)
            return static_cast<TColor>(inLook);
    return color;
}

TControlEdgeInks ControlEdgeInks(HWND window)
{
    return TControlEdgeInks{ColorToRGB(ColorInLook(window, clBtnHighlight)),
                            ColorToRGB(ColorInLook(window, clBtnShadow))};
}
