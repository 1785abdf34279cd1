#pragma once

#include "platform/winapi/theme/ThemeSchemes.h"

#include <optional>

// The parts of the style's "TAB", "SCROLLBAR", "TRACKBAR" and "STATUS" classes: how many states each has,
// how it is drawn and the inks it is drawn with (TMT_BORDERCOLOR, TMT_FILLCOLOR).
namespace winapi_theme::detail {

[[nodiscard]] int TabStateCount(int part);
void PaintTabPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks);
[[nodiscard]] bool TabPartDisabled(int part, int state);
[[nodiscard]] std::optional<COLORREF> TabPartColor(int part, int state, int property, const SchemeInks& inks);

[[nodiscard]] int ScrollBarStateCount(int part);
void PaintScrollBarPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks);
[[nodiscard]] bool ScrollBarPartDisabled(int part, int state);
[[nodiscard]] std::optional<COLORREF> ScrollBarPartColor(int part, int state, int property, const SchemeInks& inks);

[[nodiscard]] int TrackBarStateCount(int part);
void PaintTrackBarPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks);
[[nodiscard]] bool TrackBarPartDisabled(int part, int state);
[[nodiscard]] std::optional<COLORREF> TrackBarPartColor(int part, int state, int property, const SchemeInks& inks);

// A status bar's parts have one state each.
void PaintStatusPart(HDC dc, int part, const RECT& rect, const SchemeInks& inks);
[[nodiscard]] std::optional<COLORREF> StatusPartColor(int property, const SchemeInks& inks);

} // namespace winapi_theme::detail
