/*
 * Runs an MDI demo: a frame window with File and Window menus, an MDI client inside it, and
 * document windows that each fill themselves with one colour. Create stores the object in a static
 * pointer before making the frame, because FrameProc is a static window procedure and reaches the
 * object only through that pointer; the frame's WM_CREATE then creates the MDI client. Menu
 * commands pass from FrameProc to Command, which turns them into MDI messages for the client. Each
 * document gets its brush through the MDI create struct and keeps it in its window user data for
 * painting.
 */
#include "tools/windemo/MdiDemo.h"

#include "platform/winapi/gdi/Gdi.h"
#include "tools/windemo/DemoIcon.h"
#include "tools/windemo/DemoLayout.h"

#include <string>

namespace windemo {

namespace {

// File commands start at 100 and Window commands at 200; FrameProc passes to Command every id from
// FILE_NEW to WINDOW_ARRANGE.
enum Command : WORD {
    FILE_NEW = 100,
    FILE_CLOSE,
    FILE_EXIT,
    WINDOW_TILE = 200,
    WINDOW_TILE_HORIZONTALLY,
    WINDOW_CASCADE,
    WINDOW_NEXT,
    WINDOW_ARRANGE,
};
// The MDI client numbers its documents, and their entries in the Window menu, from this id. Being
// far above the command ids, they fail FrameProc's range test and go on to DefFrameProcA, which
// activates the chosen document.
constexpr UINT FIRST_DOCUMENT_ID = 0xFF00;

} // namespace

MdiDemo* MdiDemo::s_instance = nullptr;

MdiDemo::~MdiDemo() { s_instance = nullptr; }

HWND MdiDemo::Create()
{
    // Must be set before the frame exists, since the frame's WM_CREATE needs the object to create
    // the client.
    s_instance = this;
    // One brush per colour, made once here and shared by every document of that colour.
    for (int i = 0; i < DOCUMENT_COUNT; ++i)
        m_brushes[static_cast<std::size_t>(i)].Reset(CreateSolidBrush(DOCUMENT_COLORS[i]));
    RegisterMDIClientClass();
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hIcon = DemoIcon();
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one stands for that colour's brush in a window class.
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
    frameClass.lpszClassName = "WindowDemoMdiFrame";
    WNDCLASSA documentClass{};
    documentClass.lpfnWndProc = DocumentProc;
    documentClass.hIcon = DemoIcon();
    documentClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    documentClass.lpszClassName = "WindowDemoDocument";
    if (!RegisterClassA(&frameClass) || !RegisterClassA(&documentClass))
        return nullptr;
    const RECT& r = MDI_WINDOW_RECT;
    // BuildMenu runs as an argument, so before the frame exists; m_windowMenu is therefore ready
    // when WM_CREATE calls CreateClient.
    const HWND frame = CreateWindowExA(0, "WindowDemoMdiFrame", MDI_CAPTION, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, BuildMenu(), nullptr,
                                       nullptr);
    // m_client is set during the frame's WM_CREATE, so both handles are known by this point.
    if (!frame || !m_client)
        return nullptr;
    // Opens the starting documents, titled "Document 1" to "Document 3".
    for (int i = 0; i < DOCUMENT_COUNT; ++i)
        OpenDocument();
    (void)ShowWindow(frame, SW_SHOW);
    (void)UpdateWindow(frame);
    return frame;
}

HMENU MdiDemo::BuildMenu()
{
    const HMENU file = CreatePopupMenu();
    (void)AppendMenuA(file, MF_STRING, FILE_NEW, "&New");
    (void)AppendMenuA(file, MF_STRING, FILE_CLOSE, "&Close");
    (void)AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    (void)AppendMenuA(file, MF_STRING, FILE_EXIT, "E&xit");
    m_windowMenu = CreatePopupMenu();
    (void)AppendMenuA(m_windowMenu, MF_STRING, WINDOW_TILE, "&Tile");
    (void)AppendMenuA(m_windowMenu, MF_STRING, WINDOW_TILE_HORIZONTALLY, "Tile &Horizontally");
    (void)AppendMenuA(m_windowMenu, MF_STRING, WINDOW_CASCADE, "&Cascade");
    (void)AppendMenuA(m_windowMenu, MF_STRING, WINDOW_NEXT, "&Next");
    (void)AppendMenuA(m_windowMenu, MF_STRING, WINDOW_ARRANGE, "&Arrange Icons");
    const HMENU bar = CreateMenu();
    (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    (void)AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_windowMenu), "&Window");
    return bar;
}

void MdiDemo::CreateClient(HWND frame)
{
    // The client adds an entry for each document to m_windowMenu, with ids from FIRST_DOCUMENT_ID.
    CLIENTCREATESTRUCT create{m_windowMenu, FIRST_DOCUMENT_ID};
    RECT area{};
    (void)GetClientRect(frame, &area);
    // Sized to the frame's whole client area at creation.
    m_client = CreateWindowExA(WS_EX_CLIENTEDGE, WC_MDICLIENTA, "",
                               WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0, area.right,
                               area.bottom, frame, nullptr, nullptr, &create);
}

// Documents take the colours in turn; the title counts every document opened.
void MdiDemo::OpenDocument()
{
    // The brush is chosen before the counter goes up: with m_opened 0 the document gets brush 0
    // and the title "Document 1"; with m_opened 3 it gets brush 0 again and the title "Document
    // 4".
    const HBRUSH brush = m_brushes[static_cast<std::size_t>(m_opened % DOCUMENT_COUNT)].Get();
    const std::string title = "Document " + std::to_string(++m_opened);
    // The brush travels in the struct's lParam, where DocumentProc picks it up in WM_CREATE.
    MDICREATESTRUCTA create{"WindowDemoDocument", title.c_str(), nullptr,
                            CW_USEDEFAULT,        CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT,        WS_VISIBLE,    reinterpret_cast<LPARAM>(brush)};
    (void)SendMessageA(m_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create));
}

void MdiDemo::Command(HWND frame, WORD id)
{
    // Asked for on every command, though only Close uses it.
    const HWND active = reinterpret_cast<HWND>(SendMessageA(m_client, WM_MDIGETACTIVE, 0, 0));
    switch (id) {
    case FILE_NEW:
        OpenDocument();
        break;
    case FILE_CLOSE:
        // With no active document, Close does nothing.
        if (active)
            (void)SendMessageA(m_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(active), 0);
        break;
    case FILE_EXIT:
        (void)PostMessageA(frame, WM_CLOSE, 0, 0);
        break;
    case WINDOW_TILE:
        (void)SendMessageA(m_client, WM_MDITILE, MDITILE_VERTICAL, 0);
        break;
    case WINDOW_TILE_HORIZONTALLY:
        (void)SendMessageA(m_client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
        break;
    case WINDOW_CASCADE:
        (void)SendMessageA(m_client, WM_MDICASCADE, 0, 0);
        break;
    case WINDOW_NEXT:
        (void)SendMessageA(m_client, WM_MDINEXT, 0, 0);
        break;
    case WINDOW_ARRANGE:
        (void)SendMessageA(m_client, WM_MDIICONARRANGE, 0, 0);
        break;
    default:
        break;
    }
}

LRESULT MdiDemo::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MdiDemo* demo = s_instance;
    // Before Create sets the pointer, or after the object is destroyed, there is no client to give
    // DefFrameProcA, so the plain default procedure handles the message.
    if (!demo)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        GiveDemoIcon(hwnd);
        demo->CreateClient(hwnd);
        // Returning -1 makes the frame's CreateWindowExA fail when the client could not be made.
        return demo->m_client ? 0 : -1;
    case WM_COMMAND:
        // Only the demo's own command ids are handled here; the rest go on to DefFrameProcA.
        if (LOWORD(wParam) >= FILE_NEW && LOWORD(wParam) <= WINDOW_ARRANGE) {
            demo->Command(hwnd, LOWORD(wParam));
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    // Every message not handled above goes to DefFrameProcA together with the client handle, which
    // the MDI frame needs to size the client and route document menu commands.
    return DefFrameProcA(hwnd, demo->m_client, message, wParam, lParam);
}

LRESULT MdiDemo::DocumentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // For an MDI child, lpCreateParams points to the MDICREATESTRUCTA passed with
        // WM_MDICREATE; its lParam holds the brush.
        const auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
        (void)SetWindowLongPtrA(hwnd, GWLP_USERDATA, mdi ? mdi->lParam : 0);
        GiveDemoIcon(hwnd);
        break;
    }
    case WM_PAINT: {
        // Painted, not erased: a skin erases the background of the windows it skins its own way.
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT rect{};
        (void)GetClientRect(hwnd, &rect);
        (void)FillRect(dc, &rect, reinterpret_cast<HBRUSH>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        (void)EndPaint(hwnd, &paint);
        return 0;
    }
    default:
        break;
    }
    // Unhandled messages of an MDI child must go to DefMDIChildProcA rather than DefWindowProcA.
    return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

} // namespace windemo
