#pragma once

#include "platform/winapi/user/WinUser.h"

// The look of the caption and frame the window layer draws for a top-level window under a visual
// style. The window layer draws them in the classic look; the theme service hands it the style's
// drawing, which it uses while a style is on. The layout (and so hit-testing) stays the same.
namespace winapi_user {

enum class CaptionPiece { Bar, Frame, Minimise, Maximise, Restore, Close };

struct CaptionPieceLook {
    CaptionPiece piece;
    bool active;  // the window's caption is active
    bool offered; // a button whose command the window offers
    bool pressed;
};

class CaptionStyle {
public:
    virtual ~CaptionStyle() = default;
    [[nodiscard]] virtual bool Active() const = 0;
    // The bar, a side of the frame (each drawn over its own rectangle) or a button.
    virtual void DrawPiece(HDC dc, const CaptionPieceLook& look, const RECT& rect) const = 0;
    [[nodiscard]] virtual COLORREF TitleColour(bool active) const = 0;
};

// `style` lives as long as the process; null brings back the classic look alone. Thread-safe.
void SetCaptionStyle(const CaptionStyle* style);

} // namespace winapi_user
