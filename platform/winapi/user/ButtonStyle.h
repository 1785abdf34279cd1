#pragma once

#include "platform/winapi/user/WinUser.h"

#include <optional>

// The look of the "Button" class under a visual style. The window layer draws buttons in the
// classic look; the common controls (InitCommonControls) hand it the style's drawing of the
// parts, which it uses while a style is on. The button keeps its own layout, caption and focus
// rectangle either way.
namespace winapi_user {

enum class ButtonPart { PushButton, CheckBox, RadioButton, GroupBox };

// What the style needs of a button to pick its part's state.
struct ButtonLook {
    ButtonPart part;
    WPARAM check; // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
    bool hot;     // the pointer is over it
    bool pressed;
    bool enabled;
    bool defaulted; // the push button Enter clicks
};

class ButtonStyle {
public:
    virtual ~ButtonStyle() = default;
    // A style is on: buttons then follow the pointer to be drawn hot.
    [[nodiscard]] virtual bool Active() const = 0;
    // Draws the part over `rect` and answers the caption's colour; nothing when no style is on,
    // and the classic look is drawn instead.
    [[nodiscard]] virtual std::optional<COLORREF> DrawPart(HWND button, HDC dc, const ButtonLook& look,
                                                           const RECT& rect) const = 0;
};

// `style` lives as long as the process; null brings back the classic look alone. Thread-safe.
void SetButtonStyle(const ButtonStyle* style);

} // namespace winapi_user
