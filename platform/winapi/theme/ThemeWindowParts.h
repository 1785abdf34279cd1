#pragma once

#include "platform/winapi/theme/ThemeSchemes.h"

#include <optional>

// The parts of the style's "WINDOW" class: the caption bar, the frame's sides and the caption's
// buttons, in the scheme's caption inks.
namespace winapi_theme::detail {

[[nodiscard]] int WindowStateCount(int part);
void PaintWindowPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks);
[[nodiscard]] bool WindowPartDisabled(int part, int state);
// TMT_BORDERCOLOR, TMT_FILLCOLOR and TMT_TEXTCOLOR (the title's ink on the caption).
[[nodiscard]] std::optional<COLORREF> WindowPartColor(int part, int state, int property, const SchemeInks& inks);

} // namespace winapi_theme::detail
