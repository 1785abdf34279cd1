#pragma once

#include "platform/winapi/theme/ThemeSchemes.h"
#include "platform/winapi/theme/UxTheme.h"

#include <optional>
#include <string_view>

namespace winapi_theme::detail {

enum class ThemeClass {
    Button,
    ComboBox,
    Edit,
    Progress,
    Header,
    Spin,
    ToolBar,
    Tab,
    ScrollBar,
    TrackBar,
    Status,
    Window
};

// "BUTTON", "COMBOBOX", "EDIT", "PROGRESS", "HEADER", "SPIN", "TOOLBAR", "TAB", "SCROLLBAR",
// "TRACKBAR", "STATUS" or "WINDOW" in any case; nothing for another name.
[[nodiscard]] std::optional<ThemeClass> ThemeClassOfName(std::string_view name);

[[nodiscard]] bool HasPart(ThemeClass themeClass, int part, int state);
// The part in the state over rect, in the scheme's inks. The part must exist (HasPart).
void PaintPart(HDC dc, ThemeClass themeClass, int part, int state, const RECT& rect, const SchemeInks& inks);
[[nodiscard]] std::optional<COLORREF> PartColor(ThemeClass themeClass, int part, int state, int property,
                                                const SchemeInks& inks);
[[nodiscard]] SIZE PartSize(ThemeClass themeClass, int part, THEMESIZE size, const RECT* rect);

// A progress bar's chunks: ChunkLength pixels along the bar, ChunkSpace apart.
inline constexpr int ChunkLength = 8;
inline constexpr int ChunkSpace = 2;

} // namespace winapi_theme::detail
