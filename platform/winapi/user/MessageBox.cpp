/*
 * Shows MessageBoxA and caller-defined boxes as a modal "#32770" window that lays out, paints and
 * answers its own buttons without child controls. MessageBoxA either hands its arguments to an
 * installed handler, or builds the button list and the Escape answer and passes them to ShowBox.
 * ShowBox registers the class, sizes the box from Box::Layout, disables the owner, creates the
 * window with the Box as its creation parameter, and runs a modal loop until the Box records a
 * nonzero answer. DialogProc finds the Box through the window's extra slot and forwards messages
 * to Box::Handle, which turns keys, letters, clicks and closing into that answer.
 */
#include "platform/winapi/user/MessageBox.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/DisabledWindows.h"
#include "platform/winapi/user/MessageBoxParts.h"
#include "platform/winapi/user/ModalWindow.h"
#include "platform/winapi/user/NonClient.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace detail = winapi_user::detail;

// MessageBoxA as a "#32770" dialog window of our own. Its buttons are drawn by the box itself
// (push-button frames, the default one with a black outline and a focus rectangle), so the box
// needs no control classes; the keyboard and the mouse act on them as on Win32's.

namespace {

constexpr const char* DIALOG_CLASS = "#32770";
// The offset in the window's extra bytes (cbWndExtra) where the Box pointer is kept.
constexpr int STATE_SLOT = 0;
constexpr int MARGIN = 12;
constexpr int ICON_SIZE = 32;
constexpr int ICON_GAP = 12;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;
constexpr int TEXT_GAP = 14; // between the text and the buttons
// DT_NOPREFIX shows '&' literally, so the message text gets no mnemonic underlines; the same
// format both measures and draws the text, so the two agree.
constexpr UINT TEXT_FORMAT = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;
constexpr DWORD BOX_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | DS_MODALFRAME;

// A function-local static built on first use; while it is empty, boxes are shown rather than
// answered.
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

MessageBoxButtonPainter& ButtonPainter()
{
    static MessageBoxButtonPainter painter;
    return painter;
}

struct Button {
    int id;
    std::string label;
    RECT rect{};
};

// Any type value outside the listed ones, MB_OK included, gets a lone OK. Only labels with '&'
// answer to a letter; OK and Cancel answer only to a key, a click or Escape.
std::vector<MessageBoxButton> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// Escape and the close button answer Cancel, or OK in a box with only OK; otherwise nothing.
int EscapeAnswerFor(const std::vector<MessageBoxButton>& buttons)
{
    for (const MessageBoxButton& button : buttons)
        if (button.Id == IDCANCEL)
            return IDCANCEL;
    // For example, MB_YESNO has neither Cancel nor a lone OK, so this gives 0 and Escape and the
    // close button do nothing.
    return buttons.size() == 1 && buttons.front().Id == IDOK ? IDOK : 0;
}

// Everything the box shows and what has been answered.
class Box {
public:
    // Needs at least one button: MessageBoxA always passes one, and MessageBoxWithButtons returns
    // before building a Box from an empty list. The default index is clamped to the last button,
    // so MB_DEFBUTTON3 (index 2) on a two-button box focuses index 1.
    Box(std::string text, UINT icon, const std::vector<MessageBoxButton>& buttons, std::size_t defaultIndex,
        int escapeId)
        : m_text(std::move(text)), m_icon(icon & MB_ICONMASK), m_escapeId(escapeId)
    {
        for (const MessageBoxButton& button : buttons)
            m_buttons.push_back(Button{button.Id, button.Label});
        m_focused = static_cast<int>(std::min(defaultIndex, m_buttons.size() - 1));
    }

    // Lays the box out for its text and its caption; the client size.
    SIZE Layout(const std::string& caption, DWORD exStyle);
    void Paint(HDC dc) const;
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] int Result() const { return m_result; }

private:
    [[nodiscard]] int ButtonAt(POINT client) const;
    void Focus(HWND hwnd, int index);
    void Key(HWND hwnd, WPARAM key);
    void Letter(char letter);
    void PaintButton(HDC dc, std::size_t index) const;

    std::string m_text;
    UINT m_icon;
    int m_escapeId;
    std::vector<Button> m_buttons;
    RECT m_iconRect{};
    RECT m_textRect{};
    int m_focused = 0;
    int m_pressed = -1; // the button held down by the mouse
    bool m_pressedInside = false;
    int m_result = 0;
};

// The client width at which the caption shows `caption` whole beside the close button, or the
// widest a box on the screen can be.
int CaptionClientWidth(const std::string& caption, DWORD exStyle)
{
    // Lays out the frame around a client area as wide as the screen to learn how much of that
    // width the caption text may take.
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    RECT frame{0, 0, screen, 0};
    (void)AdjustWindowRectEx(&frame, BOX_STYLE, FALSE, exStyle);
    (void)OffsetRect(&frame, -frame.left, -frame.top);
    const RECT text = detail::CaptionTextRect(detail::LayoutNonClient(BOX_STYLE, exStyle, frame));
    // The client width not given to caption text; adding the caption's text width to it gives the
    // client width at which the caption fits whole.
    const int besideText = screen - (text.right - text.left);
    // The width the frame adds to the client, so that the cap screen - frameSides keeps the whole
    // window within the screen.
    const int frameSides = frame.right - screen;
    return std::min(detail::CaptionTextWidth(caption) + besideText, screen - frameSides);
}

SIZE Box::Layout(const std::string& caption, DWORD exStyle)
{
    const HDC dc = GetDC(nullptr);
    // Wrap at five eighths of the screen, as the classic box does, less the icon and margins.
    const int iconWidth = m_icon ? ICON_SIZE + ICON_GAP : 0;
    // On a 1024-pixel screen with an icon: 640 - 44 - 24 = 572 pixels. DT_CALCRECT then narrows
    // right to the widest wrapped line and sets bottom to the text's height.
    const int wrapWidth = GetSystemMetrics(SM_CXSCREEN) * 5 / 8 - iconWidth - 2 * MARGIN;
    RECT text{0, 0, wrapWidth, 0};
    {
        const SelectionGuard selectFont(dc, detail::DialogFont());
        (void)DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text, TEXT_FORMAT | DT_CALCRECT);
    }
    (void)ReleaseDC(nullptr, dc);

    const int count = static_cast<int>(m_buttons.size());
    const int buttonsWidth = count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
    // The taller of text and icon; shorter text is centred vertically against the icon below.
    const int contentHeight = std::max<int>(text.bottom, m_icon ? ICON_SIZE : 0);
    // The box is as wide as the widest of the text beside its icon, the button row and the
    // caption, so a long caption alone can widen it.
    const int width = std::max(std::max(iconWidth + static_cast<int>(text.right), buttonsWidth) + 2 * MARGIN,
                               CaptionClientWidth(caption, exStyle));
    const int height = MARGIN + contentHeight + TEXT_GAP + BUTTON_HEIGHT + MARGIN;

    m_iconRect = m_icon ? RECT{MARGIN, MARGIN, MARGIN + ICON_SIZE, MARGIN + ICON_SIZE} : RECT{};
    const int textTop = MARGIN + (contentHeight - text.bottom) / 2;
    m_textRect = RECT{MARGIN + iconWidth, textTop, MARGIN + iconWidth + text.right, textTop + text.bottom};
    // The buttons are centred as one row: three take 3*75 + 2*6 = 237 pixels, so in a 300-pixel
    // box the first starts at x = 31.
    int x = (width - buttonsWidth) / 2;
    const int y = MARGIN + contentHeight + TEXT_GAP;
    for (Button& button : m_buttons) {
        button.rect = RECT{x, y, x + BUTTON_WIDTH, y + BUTTON_HEIGHT};
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    return SIZE{width, height};
}

void Box::PaintButton(HDC dc, std::size_t index) const
{
    const Button& button = m_buttons[index];
    const bool focused = static_cast<int>(index) == m_focused;
    const bool down = static_cast<int>(index) == m_pressed && m_pressedInside;
    // An installed painter gets the first chance; if it answers true, the plain push button is not
    // drawn.
    if (ButtonPainter() && ButtonPainter()(dc, MessageBoxButtonLook{button.rect, button.label, focused, down}))
        return;
    RECT rect = button.rect;
    if (focused) {
        // The default button's black outline.
        (void)FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&rect, -1, -1);
    }
    (void)DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED | DFCS_FLAT : 0));
    RECT label = rect;
    if (down)
        OffsetRect(&label, 1, 1);
    (void)SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    (void)DrawTextA(dc, button.label.c_str(), static_cast<int>(button.label.size()), &label,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (focused) {
        RECT focus = rect;
        // The focus rectangle sits 4 pixels inside the face, which is already inset 1 pixel for
        // the outline when focused.
        InflateRect(&focus, -4, -4);
        (void)DrawFocusRect(dc, &focus);
    }
}

void Box::Paint(HDC dc) const
{
    const SavedDC saved(dc);
    (void)SelectObject(dc, detail::DialogFont());
    (void)SetBkMode(dc, TRANSPARENT);
    detail::DrawMessageBoxIcon(dc, m_iconRect, m_icon);
    (void)SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = m_textRect;
    (void)DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text, TEXT_FORMAT);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        PaintButton(dc, i);
}

int Box::ButtonAt(POINT client) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (PtInRect(&m_buttons[i].rect, client))
            return static_cast<int>(i);
    return -1;
}

void Box::Focus(HWND hwnd, int index)
{
    const int count = static_cast<int>(m_buttons.size());
    // Wraps both ways: with 3 buttons, -1 gives (-1 + 3) % 3 = 2 and 3 gives 0. The whole client
    // is invalidated because both the old and the new focused button change.
    m_focused = (index % count + count) % count;
    (void)InvalidateRect(hwnd, nullptr, TRUE);
}

void Box::Key(HWND hwnd, WPARAM key)
{
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        // Answering only sets m_result; ShowBox's loop sees it become nonzero and ends. A button
        // whose id is 0 therefore leaves the box open.
        m_result = m_buttons[static_cast<std::size_t>(m_focused)].id;
        break;
    case VK_ESCAPE:
        m_result = m_escapeId;
        break;
    case VK_TAB:
        // GetKeyState sets the high bit while Shift is held, so Shift+Tab moves the focus back.
        Focus(hwnd, m_focused + ((GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1));
        break;
    case VK_LEFT:
    case VK_UP:
        Focus(hwnd, m_focused - 1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        Focus(hwnd, m_focused + 1);
        break;
    default:
        break;
    }
}

// A letter answers with the button whose mnemonic it is (Y, N, A, R, I), with or without Alt.
void Box::Letter(char letter)
{
    // Only the first '&' in a label counts, and the match ignores case, so "y" and "Y" both answer
    // "&Yes".
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    for (const Button& button : m_buttons) {
        const auto amp = button.label.find('&');
        if (amp != std::string::npos && amp + 1 < button.label.size() &&
            std::tolower(static_cast<unsigned char>(button.label[amp + 1])) == lower) {
            m_result = button.id;
            return;
        }
    }
}

LRESULT Box::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (const HDC dc = BeginPaint(hwnd, &ps))
            Paint(dc);
        (void)EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Key(hwnd, wParam);
        // System keys still reach DefWindowProcA after Key, so Alt combinations keep their default
        // handling; Alt+F4 arrives as WM_CLOSE.
        return message == WM_SYSKEYDOWN ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Space and control characters are left out: Space already answered on its WM_KEYDOWN, and
        // Enter, Escape and Tab come as control characters.
        if (wParam > ' ' && wParam < 0x80)
            Letter(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A double click (the class has CS_DBLCLKS) counts as another press.
        m_pressed = ButtonAt(point);
        m_pressedInside = m_pressed >= 0;
        if (m_pressed >= 0) {
            (void)SetCapture(hwnd);
            Focus(hwnd, m_pressed);
        }
        return 0;
    case WM_MOUSEMOVE:
        // Repaints only the pressed button, and only when the mouse crosses its edge, toggling the
        // pushed look.
        if (m_pressed >= 0 && m_pressedInside != (ButtonAt(point) == m_pressed)) {
            m_pressedInside = !m_pressedInside;
            (void)InvalidateRect(hwnd, &m_buttons[static_cast<std::size_t>(m_pressed)].rect, TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
        // Answers only when released over the same button that was pressed; dragging off it and
        // releasing cancels the press.
        if (m_pressed >= 0 && ButtonAt(point) == m_pressed)
            m_result = m_buttons[static_cast<std::size_t>(m_pressed)].id;
        m_pressed = -1;
        if (GetCapture() == hwnd)
            (void)ReleaseCapture();
        (void)InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcA from destroying the window, which ShowBox does once the
        // loop ends; with an Escape answer of 0 the close button does nothing.
        m_result = m_escapeId;
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // CreateWindowExA passes the Box as lpCreateParams, and it is stored here so that every later
    // message can find it.
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        (void)SetWindowLongPtrA(hwnd, STATE_SLOT, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(hwnd, STATE_SLOT));
    // Messages before WM_NCCREATE, and every message after ShowBox clears the slot, go to
    // DefWindowProcA, so destroying the window never reaches the Box.
    if (!box || message == WM_NCCREATE || message == WM_NCDESTROY)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return box->Handle(hwnd, message, wParam, lParam);
}

bool RegisterDialogClass()
{
    // Registered once per process; a failure is remembered, and every later box then returns 0.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = DialogProc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour index plus one serves as the class background brush, as Win32 allows.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = DIALOG_CLASS;
        return RegisterClassA(&wc) != 0;
    }();
    return registered;
}

int ShowBox(HWND hWnd, const std::string& caption, UINT uType, Box& state)
{
    // A non-null owner that is no longer a window answers 0 before anything is shown.
    if (hWnd && !IsWindow(hWnd))
        return 0;
    if (!RegisterDialogClass())
        return 0;
    (void)MessageBeep(uType & MB_ICONMASK);
    // The top-level ancestor is used, so a child window passed as owner disables its whole
    // top-level window.
    const HWND owner = hWnd ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    detail::RestoreMinimisedOwner(owner);
    const DWORD exStyle = WS_EX_DLGMODALFRAME | ((uType & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    const SIZE client = state.Layout(caption, exStyle);
    RECT frame{0, 0, client.cx, client.cy};
    (void)AdjustWindowRectEx(&frame, BOX_STYLE, FALSE, exStyle);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT at = detail::CentredPlace(owner, size);

    DisabledWindows disabled;
    // Without an owner, only MB_TASKMODAL disables windows: all of this thread's.
    if (owner)
        disabled.Disable(owner);
    else if (uType & MB_TASKMODAL)
        disabled.DisableThreadWindows();
    const HWND box = CreateWindowExA(exStyle, DIALOG_CLASS, caption.c_str(), BOX_STYLE, at.x, at.y, size.cx, size.cy,
                                     owner, nullptr, nullptr, &state);
    if (!box)
        return 0;
    (void)ShowWindow(box, SW_SHOW);
    if (uType & MB_SETFOREGROUND)
        (void)SetForegroundWindow(box);
    (void)SetFocus(box);
    // If RunModalLoop returns false, the answer is 0 even when the Box recorded one.
    const int result = detail::RunModalLoop(box, [&state] { return state.Result() != 0; }) ? state.Result() : 0;
    // The owner is enabled again before the box goes, so that the activation returns to it.
    const bool wasActive = GetActiveWindow() == box;
    (void)SetWindowLongPtrA(box, STATE_SLOT, 0);
    disabled.Restore();
    (void)DestroyWindow(box);
    // The owner is reactivated only if the box held the activation, so that closing an inactive
    // box does not take the activation back.
    if (owner && wasActive && IsWindow(owner))
        (void)SetActiveWindow(owner);
    return result;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

void SetMessageBoxButtonPainter(MessageBoxButtonPainter painter) { ButtonPainter() = std::move(painter); }

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const std::string text = lpText ? lpText : "";
    // A null caption shows "Error"; a null text shows an empty message.
    const std::string caption = lpCaption ? lpCaption : "Error";
    // An installed handler answers instead: no window, beep or disabled windows.
    if (Handler())
        return Handler()(hWnd, text, caption, uType);
    const std::vector<MessageBoxButton> buttons = ButtonsFor(uType);
    // The default-button bits shifted down give the index, e.g. MB_DEFBUTTON2 (0x100) gives 1. The
    // whole uType goes in as the icon, and Box keeps only its MB_ICONMASK bits.
    Box state(text, uType, buttons, (uType & MB_DEFMASK) >> 8, EscapeAnswerFor(buttons));
    return ShowBox(hWnd, caption, uType, state);
}

int MessageBoxWithButtons(HWND owner, const std::string& text, const std::string& caption, UINT style,
                          const std::vector<MessageBoxButton>& buttons, std::size_t defaultIndex, int escapeId)
{
    // An empty list answers 0 without showing anything.
    if (buttons.empty())
        return 0;
    Box state(text, style, buttons, defaultIndex, escapeId);
    return ShowBox(owner, caption, style, state);
}
