#include "platform/classlib/forms/ControlFaces.h"

namespace {

TControlFacePainter& Painter()
{
    static TControlFacePainter painter;
    return painter;
}

TControlEdgeColorsSource& EdgeColorsSource()
{
    static TControlEdgeColorsSource source;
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

void SetControlEdgeColorsSource(TControlEdgeColorsSource source) { EdgeColorsSource() = std::move(source); }

std::optional<TControlEdgeColors> ControlEdgeColors(HWND window)
{
    if (!EdgeColorsSource())
        return std::nullopt;
    return EdgeColorsSource()(window);
}
