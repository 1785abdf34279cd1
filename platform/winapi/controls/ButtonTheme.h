#pragma once

namespace winapi_controls::detail {

// Hands the window layer's "Button" class the visual style's parts (InitCommonControls).
void InstallButtonTheme();

} // namespace winapi_controls::detail
