#pragma once

#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/WinUser.h"

#include <array>

// The demo's --mdi window: a frame with a File and a Window menu whose client holds three
// documents, each filling its client with its own colour (DemoLayout.h says where and which). The
// client scrolls documents moved beyond it; Ctrl+F4, Ctrl+F6 and Ctrl+Tab act on the documents.
namespace windemo {

class MdiDemo {
public:
    MdiDemo() = default;
    MdiDemo(const MdiDemo&) = delete;
    MdiDemo& operator=(const MdiDemo&) = delete;
    ~MdiDemo();

    // The frame, shown with its documents; null when it could not be made.
    [[nodiscard]] HWND Create();
    // The documents' keys, for the message loop: true when the message was one of them.
    [[nodiscard]] bool TranslateKeys(MSG& msg) const { return TranslateMDISysAccel(m_client, &msg) != FALSE; }

private:
    static LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT DocumentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] HMENU BuildMenu();
    void CreateClient(HWND frame);
    void OpenDocument();
    void Command(HWND frame, WORD id);

    static MdiDemo* s_instance;
    HWND m_client = nullptr;
    HMENU m_windowMenu = nullptr;
    int m_opened = 0;
    std::array<GdiObject<HBRUSH>, 3> m_brushes;
};

} // namespace windemo
