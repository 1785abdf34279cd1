/*
 * Gives the window layer's button drawing visual-style rendering. InstallButtonTheme hands one
 * static ButtonTheme to SetButtonStyle. On each call DrawPart opens the BUTTON theme class for the
 * window and maps the button's look to a theme part and state through PartAndState. It then draws
 * the background and returns the theme's text colour, or no value if any step fails.
 */
#include "platform/winapi/controls/ButtonTheme.h"

#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/ButtonStyle.h"

#include <optional>
#include <utility>

namespace {

using winapi_user::ButtonLook;
using winapi_user::ButtonPart;

// The column of four states (normal, hot, pressed, disabled) a check glyph's look falls in.
int GlyphRow(const ButtonLook& look)
{
    // Disabled outranks pressed, and pressed outranks hot, so a disabled button under the mouse
    // still draws disabled.
    if (!look.enabled)
        return 3;
    if (look.pressed)
        return 2;
    return look.hot ? 1 : 0;
}

int PushState(const ButtonLook& look)
{
    if (!look.enabled)
        return PBS_DISABLED;
    if (look.pressed)
        return PBS_PRESSED;
    if (look.hot)
        return PBS_HOT;
    // Defaulted shows only when no other state applies.
    return look.defaulted ? PBS_DEFAULTED : PBS_NORMAL;
}

// The theme's part and state for the look: check boxes and radio buttons run in columns of four
// per check state.
std::pair<int, int> PartAndState(const ButtonLook& look)
{
    switch (look.part) {
    case ButtonPart::PushButton:
        return {BP_PUSHBUTTON, PushState(look)};
    case ButtonPart::CheckBox:
        // The check state picks a block of four states and GlyphRow the state within it: a checked
        // box (check 1) that is hot gives CBS_UNCHECKEDNORMAL + 4 + 1.
        return {BP_CHECKBOX, CBS_UNCHECKEDNORMAL + static_cast<int>(look.check) * 4 + GlyphRow(look)};
    case ButtonPart::RadioButton:
        // Radio buttons have only an unchecked and a checked block, so any check other than
        // BST_UNCHECKED draws as checked.
        return {BP_RADIOBUTTON,
                (look.check == BST_UNCHECKED ? RBS_UNCHECKEDNORMAL : RBS_CHECKEDNORMAL) + GlyphRow(look)};
    case ButtonPart::GroupBox:
        return {BP_GROUPBOX, look.enabled ? GBS_NORMAL : GBS_DISABLED};
    }
    // Reached only for a part value outside the listed enumerators.
    return {BP_PUSHBUTTON, PBS_NORMAL};
}

class ButtonTheme final : public winapi_user::ButtonStyle {
public:
    [[nodiscard]] bool Active() const override { return IsThemeActive() != FALSE; }

    [[nodiscard]] std::optional<COLORREF> DrawPart(HWND button, HDC dc, const ButtonLook& look,
                                                   const RECT& rect) const override
    {
        const winapi_controls::detail::ThemeHandle theme(button, L"BUTTON");
        if (!theme)
            return std::nullopt;
        const auto [part, state] = PartAndState(look);
        COLORREF caption = 0;
        // The colour is read only after the background drew; a failure in either step gives no
        // value, even if the drawing already happened.
        if (DrawThemeBackground(theme.Get(), dc, part, state, &rect, nullptr) != S_OK ||
            GetThemeColor(theme.Get(), part, state, TMT_TEXTCOLOR, &caption) != S_OK)
            return std::nullopt;
        return caption;
    }
};

} // namespace

namespace winapi_controls::detail {

void InstallButtonTheme()
{
    // The function-local static lives to the end of the program, so the pointer given to
    // SetButtonStyle stays valid, and a second call hands over the same object.
    static const ButtonTheme theme;
    winapi_user::SetButtonStyle(&theme);
}

} // namespace winapi_controls::detail
