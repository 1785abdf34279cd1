#pragma once

#include "platform/winapi/user/WinUser.h"

// The look of scroll bars (a window's and the "ScrollBar" control's) under a visual style. The
// window layer draws them in the classic look; the theme service hands it the style's drawing of
// their pieces, which it uses while a style is on. The bar keeps its own geometry either way.
namespace winapi_user {

enum class ScrollBarPiece { LineUpArrow, PageUpTrack, Thumb, PageDownTrack, LineDownArrow };
enum class ScrollBarPieceState { Normal, Hot, Pressed, Disabled };

struct ScrollBarPieceLook {
    ScrollBarPiece piece;
    ScrollBarPieceState state;
    bool vertical;
};

class ScrollBarStyle {
public:
    virtual ~ScrollBarStyle() = default;
    // A style is on: the bars are drawn by DrawPiece, and a scroll bar control follows the
    // pointer to draw the piece under it hot.
    [[nodiscard]] virtual bool Active() const = 0;
    virtual void DrawPiece(HDC dc, const ScrollBarPieceLook& look, const RECT& rect) const = 0;
};

// `style` lives as long as the process; null brings back the classic look alone. Thread-safe.
void SetScrollBarStyle(const ScrollBarStyle* style);

} // namespace winapi_user
