#include "platform/classlib/forms/ControlFaces.h"

namespace {

TControlFacePainter& Painter()
{
    static TControlFacePainter painter;
    return painter;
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
