/*
 * Holds what the layer's own modal windows share: their font, the restoring of a minimised owner,
 * a centred position kept on the screen, and the message loop. RunModalLoop filters and redirects
 * messages until the caller's condition holds or the window is destroyed.
 */
#include "platform/winapi/user/ModalWindow.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/user/DisplayLink.h"

#include <algorithm>

namespace winapi_user::detail {

namespace {

bool IsKeyboard(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

} // namespace

HFONT DialogFont()
{
    // The font is created once, on the first call, and is then kept for the life of the process.
    static const HFONT font = [] {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof(metrics);
        (void)SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        return CreateFontIndirectA(&metrics.lfMessageFont);
    }();
    return font;
}

void RestoreMinimisedOwner(HWND owner)
{
    // Owners that are hidden or not minimised are left alone, and so is every owner when a window
    // manager is present.
    if (owner && IsWindowVisible(owner) && IsIconic(owner) && !Display().HasWindowManager())
        (void)ShowWindow(owner, SW_RESTORE);
}

POINT CentredPlace(HWND owner, SIZE size)
{
    // When the owner is missing, hidden or minimised, the window is centred on the whole screen.
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        (void)GetWindowRect(owner, &around);
    // For an owner spanning 100 to 500 and a box 200 wide, x = 100 + (400 − 200) / 2 = 200.
    const int x = around.left + (around.right - around.left - size.cx) / 2;
    const int y = around.top + (around.bottom - around.top - size.cy) / 2;
    // The upper bound is at least 0, so clamp always gets lo ≤ hi. A 900-wide box on an 800-wide
    // screen is pinned to x = 0.
    return POINT{std::clamp<LONG>(x, 0, std::max<LONG>(0, GetSystemMetrics(SM_CXSCREEN) - size.cx)),
                 std::clamp<LONG>(y, 0, std::max<LONG>(0, GetSystemMetrics(SM_CYSCREEN) - size.cy))};
}

bool RunModalLoop(HWND box, const std::function<bool()>& done)
{
    MSG msg{};
    while (!done() && IsWindow(box)) {
        // GetMessageA returns 0 for WM_QUIT and −1 on error. Both end the loop, but only WM_QUIT
        // is posted again.
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam)); // the outer loop must end too
            return false;
        }
        // A nonzero result means a hook handled the message, so it is not dispatched.
        if (CallMsgFilterA(&msg, MSGF_DIALOGBOX))
            continue;
        // A key aimed at a window outside the box, or at one of its children, goes to the box
        // instead.
        if (IsKeyboard(msg.message) && msg.hwnd != box && !IsChild(box, msg.hwnd))
            msg.hwnd = box;
        (void)TranslateMessage(&msg);
        (void)DispatchMessageA(&msg);
    }
    // The loop ended normally: either `done` answered true or the box was destroyed.
    return true;
}

} // namespace winapi_user::detail
