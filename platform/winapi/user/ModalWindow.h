#pragma once

#include "platform/winapi/user/WinUser.h"

#include <functional>

// What the window layer's own modal windows (the message box, the MDI "Select Window" dialog)
// share: where they appear and the loop that runs them.
namespace winapi_user::detail {

// The font of their texts: the system's message font.
[[nodiscard]] HFONT DialogFont();

// On a screen without a window manager a minimised window is only its strip, which the modal
// window would disable: the owner is restored first, so that the modal window appears over it
// rather than over an empty desktop with the strip out of reach until it goes.
void RestoreMinimisedOwner(HWND owner);

// Centred on the owner, or on the screen when it has none that shows; kept on the screen.
[[nodiscard]] POINT CentredPlace(HWND owner, SIZE size);

// Handles the thread's messages until `done` answers true or `box` is gone. Every message passes
// the WH_MSGFILTER hooks as MSGF_DIALOGBOX first, and the box has the keyboard, whichever window
// a key was meant for. False when the loop met WM_QUIT, which is posted again for the outer loop.
bool RunModalLoop(HWND box, const std::function<bool()>& done);

} // namespace winapi_user::detail
