/*
 * Turns the window's menu into a bar the skinner draws in the frame, and runs that bar's
 * drop-downs. Build makes one TMenuBtn per readable top-level item and takes the menu from the
 * window until Restore gives it back. Paint must run before a button repaints itself: it lays the
 * buttons out, keeps the plain background in m_background and the bar rectangle in m_bar, and
 * Paint and CopyBackground read both. OpenMenuButton shows a drop-down with TrackPopupMenu while a
 * message-filter hook watches the menu loop. The hook writes the next button's index into the
 * shared g_tracking and ends the menu, and the loop then opens that button.
 */
#include "libs/skin/forms/WinSkinMenuBar.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/data/SkinElements.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/forms/SkinMenuItem.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/kernel/Threads.h"

#include <algorithm>
#include <cctype>

namespace {

// Example: a caption measuring 30 pixels makes a 40-pixel button.
constexpr int ButtonPadding = 10;  // a button is as wide as its caption and this
constexpr int PlainStart = 6;      // the first button's offset on a bar without a picture
constexpr int PictureStart = 4;    // added to the bar picture's left margin
constexpr int RtlPictureStart = 8; // added to its right margin on a right-to-left bar

// The frame around a hot or open bar button: the skin's highlight, so that an open button is one
// flat block of the highlight, as menus show their chosen item, never a framed button.
TColor BarFrameColour(const TSkinColours& colours) { return colours.Hilight; }

// Measured on a screen DC with the skin's menu font; DT_CALCRECT only fills the rectangle and
// draws nothing.
int CaptionWidth(const std::string& caption)
{
    // An empty caption gives 0, which Layout turns into a zero-width button.
    if (caption.empty())
        return 0;
    const HDC dc = GetDC(nullptr);
    RECT rect{};
    {
        // The guard's scope ends before ReleaseDC, so the font is deselected before the DC goes
        // back.
        const SelectionGuard font(dc, SkinMenuFont());
        (void)DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &rect, DT_SINGLELINE | DT_CALCRECT);
    }
    (void)ReleaseDC(nullptr, dc);
    return rect.right - rect.left;
}

// Case-insensitive check of the first accelerator only. Example: "Save && &Quit" with 'q' skips
// the "&&" pair, reaches "&Q" and gives true. A lone '&' as the last character is never examined.
bool HasAccelerator(const std::string& caption, char key)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        // "&&" is a literal ampersand, so both characters are skipped.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // Returns at the first real accelerator, so a later "&" never counts.
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) ==
               std::toupper(static_cast<unsigned char>(key));
    }
    return false;
}

// Works on a copy, so the caller's rectangle is unchanged.
RECT Offset(RECT rect, int dx, int dy)
{
    OffsetRect(&rect, dx, dy);
    return rect;
}

} // namespace

// ---- TMenuBtn ----------------------------------------------------------------------------------

void TMenuBtn::Paint()
{
    // Hidden and empty-captioned buttons have empty rectangles and are never drawn.
    if (IsRectEmpty(&Rect))
        return;
    // The button lies in the non-client frame, so a window DC is used: its origin matches the
    // frame coordinates of Rect.
    const HDC dc = GetWindowDC(m_form.Window());
    if (!dc)
        return;
    // Background first erases any earlier highlight, then the face is drawn for the current State.
    m_bar.CopyBackground(dc, *this, Rect);
    m_bar.DrawButtonFace(dc, *this, Rect);
    (void)ReleaseDC(m_form.Window(), dc);
}

// ---- TWinSkinMenu ------------------------------------------------------------------------------

TWinSkinMenu::TWinSkinMenu(TWinSkinForm& form, TSkinData& data, HWND window, bool rightToLeft)
    : m_form(form), m_data(data), m_window(window), m_rightToLeft(rightToLeft)
{
    m_background.SetPixelFormat(pf24bit);
}

TWinSkinMenu::~TWinSkinMenu() = default;

// Previous buttons are freed here, so pointers to them held elsewhere dangle afterwards; callers
// clear m_hot first.
bool TWinSkinMenu::Build(TMainMenu* mainMenu, HMENU menu, TMainMenuLookup lookup)
{
    // A missing or stale handle returns false and leaves the existing buttons untouched.
    if (!menu || !IsMenu(menu))
        return false;
    m_windowMenu = menu;
    m_buttons.clear();
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        // Unreadable items are skipped, so Index counts buttons, not menu positions. Example: if
        // position 2 fails, position 3 gets Index 2.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        auto button = std::make_unique<TMenuBtn>(m_form, *this);
        button->Index = static_cast<int>(m_buttons.size());
        button->DropDown = info.hSubMenu;
        button->Enabled = !(info.fState & (MFS_GRAYED | MFS_DISABLED));
        button->Visible = true;
        button->Command = info.wID;
        button->Caption = MenuItemText(menu, static_cast<UINT>(position), MF_BYPOSITION);
        // EveryItem always consults the main menu; UntitledItems only does so for items whose own
        // text is empty.
        const bool lookUp = mainMenu && (lookup == EveryItem || button->Caption.empty());
        if (TMenuItem* item = lookUp ? mainMenu->FindItem(info.wID, fkCommand) : nullptr) {
            button->Caption = item->Caption();
            button->Enabled = item->Enabled();
            button->Visible = item->Visible();
        }
        m_buttons.push_back(std::move(button));
    }
    // Without its menu the window system stops drawing its own bar; m_windowMenu keeps the handle
    // for Restore.
    if (GetMenu(m_window))
        (void)SetMenu(m_window, nullptr);
    return true;
}

void TWinSkinMenu::Restore()
{
    // The menu goes back only while both the menu and the window still exist; either way the bar
    // forgets the handle.
    if (m_windowMenu && IsMenu(m_windowMenu) && IsWindow(m_window))
        (void)SetMenu(m_window, m_windowMenu);
    m_windowMenu = nullptr;
}

void TWinSkinMenu::PaintBackground(HDC dc, const RECT& area, bool active, int& start)
{
    TDataSkinObject* element = m_data.Elements().Element("MenuBar");
    // Without a picture the bar is a solid fill in the skin's menu-bar colour.
    if (!element || element->Image.Empty()) {
        const GdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(m_data.Elements().Colours().Menubar)));
        (void)FillRect(dc, &area, brush.Get());
        start = PlainStart;
        return;
    }
    // Two frames one below the other: the active bar, then the inactive one.
    const TRect target = area;
    const TSkinMargins margins{element->LeftWidth, element->TopHeight, element->RightWidth, element->BottomHeight};
    // Frame 1 of the two stacked frames is the active bar and frame 2 the inactive one.
    const int frame = active ? 1 : 2;
    // Paint passes m_background's own canvas handle as dc, so both branches draw into the same
    // bitmap.
    if (element->Tile == 1)
        DrawElement(dc, target, element->Image, true, false, false, 2, frame, margins);
    else
        DrawElementHorz(*m_background.Canvas(), target, element->Image, true, false, 2, frame, margins);
    // Example: LeftWidth 20 gives a start of 24; on a right-to-left bar, RightWidth 20 gives 28.
    start = m_rightToLeft ? element->RightWidth + RtlPictureStart : element->LeftWidth + PictureStart;
    // A bar narrower than its computed start falls back to 12.
    if (area.right - area.left < start)
        start = 12;
}

void TWinSkinMenu::Layout(const RECT& bar, int start)
{
    // From the start offset along the bar: rightward, or leftward from its right end.
    const int step = m_rightToLeft ? -1 : 1;
    // Example: bar.left 100 and start 24 put the first button at 124; a 40-pixel button spans 124
    // to 164. Right-to-left with bar.right 500, it spans 436 to 476.
    int x = m_rightToLeft ? bar.right - start : bar.left + start;
    for (const auto& button : m_buttons) {
        // Hidden buttons get an empty rectangle, so ButtonAt, Paint and TMenuBtn::Paint skip them.
        if (!button->Visible) {
            button->Rect = RECT{};
            continue;
        }
        const int textWidth = CaptionWidth(button->Caption);
        const int width = textWidth ? textWidth + ButtonPadding : 0;
        const int next = x + step * width;
        // min and max keep the rectangle ordered whichever way the step runs; bottom - 1 leaves
        // the bar's last row uncovered.
        button->Rect = RECT{std::min(x, next), bar.top, std::max(x, next), bar.bottom - 1};
        x = next;
    }
}

void TWinSkinMenu::Paint(HDC dc, const RECT& bar, bool active, int leading)
{
    // Stored even when the bar is empty, because CopyBackground offsets by it.
    m_bar = bar;
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    if (width <= 0 || height <= 0)
        return;
    // m_background is in bar-relative coordinates, with (0, 0) at the bar's top-left corner.
    m_background.SetSize(width, height);
    const HDC back = m_background.Canvas()->Handle();
    int start = PlainStart;
    PaintBackground(back, RECT{0, 0, width, height}, active, start);
    // leading is added after the picture's margin, so both shift the first button.
    Layout(bar, start + leading);

    // Faces are composed on a separate bitmap, so m_background stays a plain background for
    // CopyBackground, and the window gets a single blit.
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(width, height);
    const HDC composed = work.Canvas()->Handle();
    (void)BitBlt(composed, 0, 0, width, height, back, 0, 0, SRCCOPY);
    // Button rectangles are in frame coordinates; shifting by -bar.left and -bar.top maps them
    // into the bitmap.
    for (const auto& button : m_buttons)
        if (!IsRectEmpty(&button->Rect))
            DrawButtonFace(composed, *button, Offset(button->Rect, -bar.left, -bar.top));
    (void)BitBlt(dc, bar.left, bar.top, width, height, composed, 0, 0, SRCCOPY);
}

// Example: a button at x 124 on a bar starting at 100 copies from x 24 of the background. The
// const_cast only reaches the canvas handle.
void TWinSkinMenu::CopyBackground(HDC dc, const TMenuBtn& button, const RECT& rect) const
{
    (void)BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 const_cast<TBitmap&>(m_background).Canvas()->Handle(), button.Rect.left - m_bar.left,
                 button.Rect.top - m_bar.top, SRCCOPY);
}

void TWinSkinMenu::DrawButtonFace(HDC dc, const TMenuBtn& button, const RECT& rect) const
{
    const TSkinColours& colours = m_data.Elements().Colours();
    // An open button is highlighted; a hot one only framed.
    const bool open = button.State == TNCObject::Pressed;
    // Only the pressed (open) state is filled.
    if (open) {
        const GdiObject<HBRUSH> fill(CreateSolidBrush(ColorToRGB(colours.Hilight)));
        (void)FillRect(dc, &rect, fill.Get());
    }
    // The frame uses the same colour as the fill, so an open button shows one flat block and a hot
    // button only an outline.
    if (open || button.State == TNCObject::Hot) {
        const GdiObject<HBRUSH> frame(CreateSolidBrush(ColorToRGB(BarFrameColour(colours))));
        (void)FrameRect(dc, &rect, frame.Get());
    }
    // Font, background mode and text colour go back to their earlier values when saved leaves
    // scope.
    const SavedDC saved(dc);
    (void)SelectObject(dc, SkinMenuFont());
    (void)SetBkMode(dc, TRANSPARENT);
    // A disabled button always uses the system's button-shadow colour, whatever its state.
    const TColor ink = open ? colours.HilightText : colours.MenuBarText;
    (void)SetTextColor(dc, button.Enabled ? ColorToRGB(ink) : GetSysColor(COLOR_BTNSHADOW));
    RECT text = rect;
    (void)DrawTextA(dc, button.Caption.c_str(), static_cast<int>(button.Caption.size()), &text,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// The first button in bar order wins; buttons with empty captions are never hit.
TMenuBtn* TWinSkinMenu::ButtonAt(POINT frame) const
{
    for (const auto& button : m_buttons)
        if (!button->Caption.empty() && PtInRect(&button->Rect, frame))
            return button.get();
    return nullptr;
}

// An index of -1 (no button open) gives null.
TMenuBtn* TWinSkinMenu::ButtonByIndex(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

// A pointer comparison only, so it is safe to ask about a button that may already have been freed.
bool TWinSkinMenu::Owns(const TNCObject* object) const
{
    for (const auto& button : m_buttons)
        if (button.get() == object)
            return true;
    return false;
}

TMenuBtn* TWinSkinMenu::FindAccelButton(char key) const
{
    for (const auto& button : m_buttons)
        if (button->Enabled && button->Visible && HasAccelerator(button->Caption, key))
            return button.get();
    return nullptr;
}

// Adding count keeps the index non-negative when stepping left. Example: with 5 buttons, from
// Index 0 with step -1 gives 4, and from Index 4 with step 1 gives 0. Buttons without a drop-down,
// disabled or hidden are passed over.
TMenuBtn* TWinSkinMenu::Neighbour(const TMenuBtn& from, int step) const
{
    const int count = static_cast<int>(m_buttons.size());
    for (int index = (from.Index + step + count) % count; index != from.Index; index = (index + step + count) % count) {
        TMenuBtn& candidate = *m_buttons[static_cast<std::size_t>(index)];
        if (candidate.DropDown && candidate.Enabled && candidate.Visible)
            return &candidate;
    }
    return const_cast<TMenuBtn*>(&from);
}

// ---- The form skinner's side: opening drop-downs and walking the bar ---------------------------

namespace {

// The one bar whose drop-down is open on the GUI thread. The skinner is held by its life token
// and the buttons by index: a command run from the menu may free either meanwhile.
struct TMenuTracking {
    // Installed for this thread only while TrackPopupMenu runs.
    HHOOK hook = nullptr;
    // Expires when the skinner's life token goes; Form() then returns null, and every user of
    // g_tracking stops.
    std::weak_ptr<TWinSkinForm*> form;
    HMENU dropDown = nullptr;
    // Index of the button whose drop-down is showing, or -1.
    int open = -1;
    // Index of the button the hook asks to open next, or -1; read after TrackPopupMenu returns.
    int switchTo = -1;
    bool selected = false; // an item of the drop-down (or a submenu) is highlighted
    bool selectedHasSubMenu = false;
    bool selectedInDropDown = false; // ... and it belongs to the drop-down itself
    // Makes the hook post one Down key on the first message it sees.
    bool firstMessage = true;
    // Seeded from the cursor on opening, so a mouse move report at the same spot does not switch
    // buttons.
    POINT lastMouse{};

    [[nodiscard]] TWinSkinForm* Form() const
    {
        const auto alive = form.lock();
        return alive ? *alive : nullptr;
    }
};
// There is only one tracking record, so only one drop-down at a time; KeyMenu and AccelMenu refuse
// while it is in use.
TMenuTracking g_tracking;

// Every item of `menu` and its submenus that draws itself gets drawn by the window instead; the
// items changed are added to `marked`.
void MarkOwnerDraw(HMENU menu, std::vector<std::pair<HMENU, UINT>>& marked)
{
    // Walks recursively, so items of nested submenus are marked as well.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        if (info.hSubMenu)
            MarkOwnerDraw(info.hSubMenu, marked);
        // Items already owner-drawn or drawn as bitmaps are left alone and not recorded, so
        // UnmarkOwnerDraw never touches them.
        if (info.fType & (MFT_OWNERDRAW | MFT_BITMAP))
            continue;
        // Only the type is written back, so the item's ID, state and submenu are unchanged.
        info.fMask = MIIM_FTYPE;
        info.fType |= MFT_OWNERDRAW;
        // Recorded by command rather than position, since positions may shift while the menu is
        // open.
        if (SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info))
            marked.emplace_back(menu, info.wID);
    }
}

// The items drawn by the window go back to drawing themselves.
void UnmarkOwnerDraw(const std::vector<std::pair<HMENU, UINT>>& marked)
{
    for (const auto& [menu, command] : marked) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        // Menus destroyed meanwhile, or items removed meanwhile, are skipped.
        if (!IsMenu(menu) || !GetMenuItemInfoA(menu, command, FALSE, &info))
            continue;
        info.fType &= ~static_cast<UINT>(MFT_OWNERDRAW);
        (void)SetMenuItemInfoA(menu, command, FALSE, &info);
    }
}

} // namespace

// Built once, never for a child window, and only when the window has a menu. A form without a Menu
// gets no bar; a non-form builds without a main menu.
void TWinSkinForm::BuildMenuBar()
{
    if (m_menuBar || m_child || !GetMenu(m_window))
        return;
    auto* form = dynamic_cast<TCustomForm*>(m_form);
    if (form && !form->Menu())
        return;
    auto bar = std::make_unique<TWinSkinMenu>(*this, *m_data, m_window, m_rightToLeft);
    if (!bar->Build(form ? form->Menu() : nullptr, GetMenu(m_window)))
        return;
    m_menuBar = std::move(bar);
    m_menuHeight = GetSystemMetrics(SM_CYMENU);
}

void TWinSkinForm::MenuChanged()
{
    // Rebuilding happens only while a bar exists and the skin data allows menu updates.
    if (!m_menuBar || !m_data || !m_data->MenuUpdate())
        return;
    // The window's menu, given back to it meanwhile, or the one the bar shows with changed items.
    const HMENU menu = GetMenu(m_window) ? GetMenu(m_window) : m_menuBar->WindowMenu();
    // Build frees the old buttons, so a hot one must be let go first.
    if (m_menuBar->Owns(m_hot))
        m_hot = nullptr;
    (void)m_menuBar->Build(FormMainMenu(), menu);
    if (IsWindowVisible(m_window))
        PaintFrame();
}

// Order matters: clear m_hot, give the menu back, then destroy the bar and its buttons.
void TWinSkinForm::DropMenuBar()
{
    if (!m_menuBar)
        return;
    if (m_menuBar->Owns(m_hot))
        m_hot = nullptr;
    m_menuBar->Restore();
    m_menuBar.reset();
    m_menuHeight = 0;
}

bool TWinSkinForm::OpenMenuButton(TMenuBtn* button)
{
    // The copy lets the loop detect the skinner being destroyed inside TrackPopupMenu's modal
    // loop.
    const std::weak_ptr<TWinSkinForm*> alive = m_self;
    // Returns false only when nothing was opened on the first pass; after a switch between buttons
    // it returns true.
    for (bool opened = false; button; opened = true) {
        // A button without a drop-down is a command of its own.
        if (!button->DropDown) {
            // Posted rather than sent, so the command runs after this call returns.
            if (button->Enabled)
                (void)PostMessageA(m_window, WM_COMMAND, button->Command, 0);
            return opened;
        }
        if (!button->Enabled)
            return opened;
        RECT window{};
        (void)GetWindowRect(m_window, &window);
        g_tracking = TMenuTracking{};
        g_tracking.form = m_self;
        g_tracking.dropDown = button->DropDown;
        g_tracking.open = button->Index;
        (void)GetCursorPos(&g_tracking.lastMouse);
        std::vector<std::pair<HMENU, UINT>> marked;
        // Marked items send WM_MEASUREITEM and WM_DRAWITEM to the window; m_ownerDrawn lets
        // MarkedMenuOf recognise them there.
        MarkOwnerDraw(button->DropDown, marked);
        m_ownerDrawn = marked;
        if (TSkinManage* manager = SkinManager())
            manager->SetPopupKind(1);
        // WH_MSGFILTER on the current thread sees the menu loop's messages with code MSGF_MENU.
        g_tracking.hook = SetWindowsHookExA(WH_MSGFILTER, &TWinSkinForm::MenuFilterHook, nullptr, GetCurrentThreadId());
        button->State = TNCObject::Pressed;
        button->Paint();
        m_trackingMenu = true;
        // A right-to-left drop-down hangs from the button's right end.
        const UINT align = m_rightToLeft ? TPM_RIGHTALIGN : 0;
        // The loop shows the drop-down painted and hands the hook only what it reads: a message
        // waiting at once lets the hook highlight the first item now, not whenever input comes.
        (void)PostMessageA(m_window, WM_NULL, 0, 0);
        (void)TrackPopupMenu(button->DropDown, TPM_RIGHTBUTTON | TPM_NONOTIFY | align,
                             window.left + (m_rightToLeft ? button->Rect.right : button->Rect.left),
                             window.top + button->Rect.bottom, 0, m_window, nullptr);
        (void)UnhookWindowsHookEx(g_tracking.hook);
        // Read before the record is reset on the next line.
        const int next = g_tracking.switchTo;
        g_tracking = TMenuTracking{};
        UnmarkOwnerDraw(marked);
        // A command run from the menu may have closed the window, or rebuilt or dropped the bar.
        if (alive.expired())
            return true;
        m_trackingMenu = false;
        m_ownerDrawn.clear();
        // The bar may have been rebuilt or dropped; Owns checks the pointer before it is
        // dereferenced.
        if (!m_menuBar || !m_menuBar->Owns(button))
            return true;
        if (m_hot == button)
            m_hot = nullptr;
        button->State = TNCObject::Normal;
        button->Paint();
        // A switchTo of -1 gives null and ends the loop.
        TMenuBtn* following = m_menuBar->ButtonByIndex(next);
        if (!following)
            return true;
        // The next pass opens the neighbour, which also becomes the hot object.
        following->State = TNCObject::Pressed;
        m_hot = following;
        button = following;
    }
    return false;
}

// Linear search, first match only; outside tracking m_ownerDrawn is empty, so this is always null.
HMENU TWinSkinForm::MarkedMenuOf(UINT command) const
{
    for (const auto& [menu, marked] : m_ownerDrawn)
        if (marked == command)
            return menu;
    return nullptr;
}

bool TWinSkinForm::KeyMenu(LPARAM key)
{
    // Space and '-' are not taken by the bar; it also refuses while a drop-down is tracking or the
    // mouse is captured.
    if (!m_menuBar || g_tracking.Form() || key == ' ' || key == '-' || GetCapture())
        return false;
    TMenuBtn* button = nullptr;
    // Key 0 picks the first visible captioned button even if it is disabled; OpenMenuButton then
    // returns without opening it.
    if (key == 0) {
        for (const auto& candidate : m_menuBar->Buttons())
            if (!button && candidate->Visible && !candidate->Caption.empty())
                button = candidate.get();
    } else {
        button = m_menuBar->FindAccelButton(static_cast<char>(key));
    }
    if (!button)
        return false;
    (void)OpenMenuButton(button);
    return true;
}

bool TWinSkinForm::AccelMenu(char key)
{
    TMenuBtn* button = m_menuBar && !g_tracking.Form() ? m_menuBar->FindAccelButton(key) : nullptr;
    if (!button)
        return false;
    (void)OpenMenuButton(button);
    return true;
}

void TWinSkinForm::OpenMenuButtonAt(POINT screen)
{
    if (TMenuBtn* button = m_menuBar ? m_menuBar->ButtonAt(ScreenToFrame(screen)) : nullptr)
        (void)OpenMenuButton(button);
}

void TWinSkinForm::MenuSelected(WPARAM wParam, LPARAM lParam)
{
    if (g_tracking.Form() != this)
        return;
    // A high word of 0xFFFF with a null lParam means the menu has closed, so nothing is selected.
    if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
        g_tracking.selected = false;
        return;
    }
    g_tracking.selected = true;
    // MF_POPUP in the flags means the highlighted item opens a submenu.
    g_tracking.selectedHasSubMenu = (HIWORD(wParam) & MF_POPUP) != 0;
    g_tracking.selectedInDropDown = reinterpret_cast<HMENU>(lParam) == g_tracking.dropDown;
}

TMenuBtn* TWinSkinForm::MenuFilterTarget(const MSG& msg)
{
    TMenuBtn* open = m_menuBar->ButtonByIndex(g_tracking.open);
    if (!open)
        return nullptr;
    switch (msg.message) {
    case WM_KEYDOWN:
        // Left moves to the previous button unless the highlight is in a submenu, where Left
        // closes that submenu instead.
        if (msg.wParam == VK_LEFT && (!g_tracking.selected || g_tracking.selectedInDropDown))
            return m_menuBar->Neighbour(*open, -1);
        // Right moves to the next button unless the highlighted item opens a submenu, where Right
        // opens it.
        if (msg.wParam == VK_RIGHT && (!g_tracking.selected || !g_tracking.selectedHasSubMenu))
            return m_menuBar->Neighbour(*open, 1);
        return nullptr;
    case WM_MOUSEMOVE: {
        // Mouse coordinates are client-relative to msg.hwnd, so they are converted to screen
        // before hit-testing the bar.
        POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        (void)ClientToScreen(msg.hwnd, &screen);
        if (screen.x == g_tracking.lastMouse.x && screen.y == g_tracking.lastMouse.y)
            return nullptr;
        g_tracking.lastMouse = screen;
        TMenuBtn* under = m_menuBar->ButtonAt(ScreenToFrame(screen));
        // Only enabled buttons with a drop-down are switch targets.
        return under && under->DropDown && under->Enabled ? under : nullptr;
    }
    default:
        return nullptr;
    }
}

LRESULT TWinSkinForm::MenuFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    // The chain is called first; a nonzero result from a later hook is returned as it is.
    const LRESULT next = CallNextHookEx(g_tracking.hook, code, wParam, lParam);
    TWinSkinForm* form = g_tracking.Form();
    // Acts only on menu-loop messages, and only while the skinner and its bar exist.
    if (next || code != MSGF_MENU || !form || !form->m_menuBar)
        return next;
    // "#32768" is the window class of a popup menu; the Down key highlights its first item.
    if (g_tracking.firstMessage) {
        // The drop-down opens with its first item highlighted.
        g_tracking.firstMessage = false;
        (void)PostMessageA(FindWindowA("#32768", nullptr), WM_KEYDOWN, VK_DOWN, 0);
    }
    // The message is edited in place, so the menu loop also sees the swapped key.
    MSG& msg = *reinterpret_cast<MSG*>(lParam);
    // A right-to-left menu takes Left and Right the other way round.
    if (form->m_rightToLeft && msg.message == WM_KEYDOWN && g_tracking.selected &&
        (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT))
        msg.wParam = msg.wParam == VK_LEFT ? VK_RIGHT : VK_LEFT;
    TMenuBtn* target = form->MenuFilterTarget(msg);
    // Pointing at the button already open changes nothing.
    if (!target || target->Index == g_tracking.open)
        return next;
    // Returning 1 swallows the message. EndMenu makes TrackPopupMenu return, and OpenMenuButton
    // then opens switchTo.
    g_tracking.switchTo = target->Index;
    (void)EndMenu();
    return 1;
}
