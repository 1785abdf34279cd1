#pragma once

#include "platform/winapi/user/WinUser.h"

namespace windemo {

// Every window of the demo shows the stock application icon. Its class has it for the caption the
// window system draws; the window is given it as well, since a skin asks the window for its icon
// (WM_GETICON), not its class.
[[nodiscard]] inline HICON DemoIcon() { return LoadIconA(nullptr, IDI_APPLICATION); }
inline void GiveDemoIcon(HWND window)
{
    (void)SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(DemoIcon()));
}

} // namespace windemo
