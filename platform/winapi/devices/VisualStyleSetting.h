#pragma once

#include <string>

// The user's choice of visual style, which the theme manager keeps under HKEY_CURRENT_USER
// "Software\Microsoft\Windows\CurrentVersion\ThemeManager": while a style is on the key holds
// "ThemeActive" = "1" and the colour scheme's name as "ColorName"; with the classic look it holds
// nothing. The theme service (platform/winapi/theme) reads it and switches it.
//
// The first read takes the user's choice from the environment: MODEM_VISUAL_STYLES=1 turns the
// style on (anything else, or nothing, keeps the classic look), MODEM_VISUAL_STYLES_SCHEME names
// the colour scheme: "NORMALCOLOR" (blue, the default), "HOMESTEAD" (olive) or "METALLIC"
// (silver), in any case; an unknown name gives the default.
struct VisualStyleSetting {
    bool active = false;
    // Upper case, one of the three scheme names.
    std::string colorName = "NORMALCOLOR";
};

// Thread-safe.
[[nodiscard]] VisualStyleSetting CurrentVisualStyleSetting();
// The colour name is put in upper case and checked as the environment's is.
void SetVisualStyleSetting(VisualStyleSetting setting);
// Forgets a setting made, so that the next read takes the environment again (for tests).
void ResetVisualStyleSetting();

// One of the three scheme names for `name` (any case); the default for another name.
[[nodiscard]] std::string VisualStyleSchemeName(const std::string& name);
