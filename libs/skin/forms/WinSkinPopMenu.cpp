/*
 * Subclasses one popup menu window so that its frame and background come from the skin's
 * MenuBackground element, while the menu keeps drawing its own items. Attach installs PopupProc
 * with the skinner as its reference data, and PopupProc hands every message to WndProc. When the
 * skin manager is missing or off, WndProc passes each message on unchanged. WM_NCPAINT and
 * WM_PRINT render m_background at the window's full size and copy it to the target DC. WM_DESTROY
 * detaches the skinner before the default handling runs, and Background() reuses the cached bitmap
 * while its size still matches the window.
 */
#include "libs/skin/forms/WinSkinPopMenu.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/Gdi.h"

namespace {

// Items are clipped to the window inset by the frame's width.
constexpr int MenuFrame = 3;

} // namespace

// Detach returns at once when no window is attached, so the destructor does nothing after
// WM_DESTROY has already detached.
TWinSkinPopMenu::~TWinSkinPopMenu() { Detach(); }

void TWinSkinPopMenu::Attach(HWND window, TSkinData& data, int tag)
{
    m_window = window;
    m_data = &data;
    m_tag = tag;
    // Attach clears the drop-down flag, so a caller must call SetMenuBarDropDown after Attach, not
    // before.
    m_menuBar = false;
    (void)SetWindowSubclass(window, &TWinSkinPopMenu::PopupProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TWinSkinPopMenu::Detach()
{
    if (!m_window)
        return;
    (void)RemoveWindowSubclass(m_window, &TWinSkinPopMenu::PopupProc, 0);
    m_window = nullptr;
    // An empty bitmap never matches a real window size, so the next Background() call renders
    // again.
    m_background.SetSize(0, 0);
}

LRESULT TWinSkinPopMenu::PopupProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR skinner)
{
    // The reference data is the pointer that Attach registered; the window and subclass id
    // arguments are not needed because the skinner keeps its own m_window.
    return reinterpret_cast<TWinSkinPopMenu*>(skinner)->WndProc(msg, wParam, lParam);
}

LRESULT TWinSkinPopMenu::CallOld(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(m_window, msg, wParam, lParam);
}

HMENU TWinSkinPopMenu::Menu() const
{
    return m_window ? reinterpret_cast<HMENU>(SendMessageA(m_window, MN_GETHMENU, 0, 0)) : nullptr;
}

TBitmap& TWinSkinPopMenu::Background()
{
    RECT window{};
    // The bitmap is rendered again only when its size differs from the window rectangle. For
    // example, a 120x200 window with a 120x200 bitmap returns the cached one unchanged. A failed
    // render leaves the caller a 0x0 bitmap.
    if (m_window && GetWindowRect(m_window, &window) &&
        (m_background.Width() != window.right - window.left || m_background.Height() != window.bottom - window.top) &&
        !RenderBackground())
        m_background.SetSize(0, 0);
    return m_background;
}

bool TWinSkinPopMenu::RenderBackground()
{
    // While the skin data is pending, nothing is rendered, and each caller falls back to the
    // menu's own painting.
    if (!m_data || m_data->Pending())
        return false;
    TDataSkinObject* element = m_data->Elements().Element("MenuBackground");
    if (!element || element->Image.Empty())
        return false;
    RECT window{};
    (void)GetWindowRect(m_window, &window);
    // The size comes from the screen rectangle, so it includes the frame. For example, left 100
    // and right 260 give a width of 160.
    const RECT size{0, 0, window.right - window.left, window.bottom - window.top};
    if (size.right <= 0 || size.bottom <= 0)
        return false;
    const TSkinMargins margins{element->LeftWidth, element->TopHeight, element->RightWidth, element->BottomHeight};
    const auto picture =
        BuildElementBitmap(size, element->Image, margins, false, element->Tile == 1, element->Frame, 1);
    m_background.SetPixelFormat(pf24bit);
    m_background.SetSize(size.right, size.bottom);
    (void)BitBlt(m_background.Canvas()->Handle(), 0, 0, size.right, size.bottom, picture->Canvas()->Handle(), 0, 0,
                 SRCCOPY);
    return true;
}

LRESULT TWinSkinPopMenu::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // This message is answered before the manager check, so the window reports itself skinned even
    // while skinning is off.
    if (msg == WM_SKIN_QUERYSKINNED)
        return 1;
    const TSkinManage* manager = SkinManager();
    if (!manager || !manager->On())
        return CallOld(msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY: {
        // The handle is copied first because Detach clears m_window, and the default subclass
        // procedure still needs it.
        const HWND window = m_window;
        Detach();
        return DefSubclassProc(window, msg, wParam, lParam);
    }
    case WM_ERASEBKGND:
        // The message always reports the background as erased. With xoMenuBG set, no erasing
        // happens at all.
        if (!m_data || !m_data->Options().Contains(xoMenuBG))
            (void)CallOld(msg, wParam, lParam);
        return 1;
    case WM_NCPAINT: {
        if (!RenderBackground())
            return CallOld(msg, wParam, lParam);
        const HDC dc = GetWindowDC(m_window);
        (void)BitBlt(dc, 0, 0, m_background.Width(), m_background.Height(), m_background.Canvas()->Handle(), 0, 0,
                     SRCCOPY);
        (void)ReleaseDC(m_window, dc);
        return 0;
    }
    case WM_PRINT: {
        if (!RenderBackground())
            return CallOld(msg, wParam, lParam);
        const auto dc = reinterpret_cast<HDC>(wParam);
        (void)BitBlt(dc, 0, 0, m_background.Width(), m_background.Height(), m_background.Canvas()->Handle(), 0, 0,
                     SRCCOPY);
        const SavedDC saved(dc);
        // Transparent mode keeps the item text from filling its cells over the bitmap. The clip
        // that follows is inset by MenuFrame on each side: a 160x200 window keeps x 3 to 157 and y
        // 3 to 197.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        (void)IntersectClipRect(dc, MenuFrame, MenuFrame, m_background.Width() - MenuFrame,
                                m_background.Height() - MenuFrame);
        // The frame is ours: the menu prints only its items.
        const LRESULT result = CallOld(msg, wParam, lParam & ~static_cast<LPARAM>(PRF_NONCLIENT));
        (void)SetBkMode(dc, oldMode);
        return result;
    }
    default:
        return CallOld(msg, wParam, lParam);
    }
}
