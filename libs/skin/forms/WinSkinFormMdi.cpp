/*
 * Gives TWinSkinForm its multiple-document behaviour in two roles. InitMdi makes the form a
 * document (by its extended style) or a frame (it has an MDI client child), and a frame subclasses
 * that client so MdiClientMessage sees its messages. Documents raise the manager's shared
 * maximised flag, and a frame asks its client through WM_MDIGETACTIVE whether the active document
 * is maximised, to decide whether its menu bar shows that document's icon and buttons.
 * PlaceMdiIcon must set the icon's rectangle before DrawMdiIcon or ShowMdiChildMenu use it, and
 * ReleaseMdiClient removes the subclass, at the latest when the client is destroyed.
 */
#include "libs/skin/SkinManage.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "libs/skin/forms/WinSkinMenuBar.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <utility>

// Multiple-document windows under the skin. The frame's skinned menu bar replaces the window
// menu, so a maximised document's buttons are the skin's own (Visibility 100) on that bar; the
// frame watches its MDI client's messages to keep the bar and the shared maximised state right.

void TWinSkinForm::InitMdi()
{
    if (m_exStyle & WS_EX_MDICHILD) {
        m_mdiKind = mkChild;
        // With the skin's MDI-child-border option the document keeps its unskinned frame, and
        // InitMdiChild then does nothing for it.
        if (m_data->Options().Contains(xoMDIChildBorder))
            m_frameSkinned = false;
        return;
    }
    // Direct children are walked in z-order, and the first one of the MDI client class makes this
    // form a frame.
    for (HWND child = GetTopWindow(m_window); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowClassName(child) == WC_MDICLIENTA) {
            m_mdiKind = mkFrame;
            m_mdiClient = child;
            break;
        }
    if (m_mdiKind != mkFrame)
        return;
    if (TSkinManage* manager = SkinManager())
        manager->SetMDIClient(m_mdiClient, m_form);
    // Kept so that WM_MDIDESTROY can put back the menu-update setting, which WM_MDICREATE turns
    // off, once no document is active.
    m_savedMenuUpdate = m_data->MenuUpdate();
    (void)SetWindowSubclass(m_mdiClient, &TWinSkinForm::MdiClientProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// A document's caption bar lower than the standard caption and frame gets a strip under it that
// makes up the difference; a maximised one raises the shared maximised state.
void TWinSkinForm::InitMdiChild()
{
    if (m_mdiKind != mkChild || !m_frameSkinned)
        return;
    const int standard = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
    // For example, a caption of 19 and a frame of 4 give a standard of 23, so a skinned top of 18
    // leaves a 5-pixel strip in m_menuHeight.
    if (m_top < standard)
        m_menuHeight = standard - m_top;
    if (m_windowState == wsMaximized)
        if (TSkinManage* manager = SkinManager())
            manager->SetMDIMaximised(true);
}

void TWinSkinForm::StartMdiChild()
{
    // A maximised document only posts WM_SKIN_REDRAWMDICLIENT to its parent client, and the
    // frame's subclass repaints it there; its frame is not resized.
    if (m_windowState == wsMaximized) {
        (void)PostMessageA(GetParent(m_window), WM_SKIN_REDRAWMDICLIENT, 0, 0);
        return;
    }
    if (m_windowState == wsMinimized)
        return;
    m_lifecycle = Starting;
    ApplyFrameSize(false);
    // Read after the frame is applied, so it holds the size the window now wears.
    m_wornFrame = SkinFrameSize();
    m_lifecycle = Running;
    UpdateRegion();
}

void TWinSkinForm::ReleaseMdiClient()
{
    if (!m_mdiClient)
        return;
    (void)RemoveWindowSubclass(m_mdiClient, &TWinSkinForm::MdiClientProc, 0);
    m_mdiClient = nullptr;
}

bool TWinSkinForm::IsMaximisedMdiChild() const { return m_mdiKind == mkChild && IsZoomed(m_window); }

bool TWinSkinForm::ShowsMdiButtons() const
{
    if (m_mdiKind != mkFrame || !m_menuBar || !m_mdiClient)
        return false;
    // WM_MDIGETACTIVE writes into this BOOL whether the active document is maximised.
    BOOL maximised = FALSE;
    (void)SendMessageA(m_mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    return maximised != FALSE;
}

// Maximised, the document wears the standard frame, hidden outside the client: no region of the
// skinned frame may cut it. Restored, the skinned frame and its region come back.
void TWinSkinForm::MdiChildSized()
{
    // The frame's bar shows or hides the document's buttons once the change is complete.
    (void)PostMessageA(GetAncestor(m_window, GA_ROOT), WM_SKIN_PAINTFRAME, 0, 0);
    if (m_windowState != wsMaximized)
        return;
    (void)SetWindowRgn(m_window, nullptr, TRUE);
    // Clearing the remembered size means no region counts as fitted, so a later UpdateRegion
    // builds one again.
    m_regionSize = SIZE{};
    if (TSkinManage* manager = SkinManager())
        manager->SetMDIMaximised(true);
}

void TWinSkinForm::MdiMaximisedChanged()
{
    ReadWindowState();
    // Only a restored document with a skinned frame gets its region back and is repainted.
    if (m_windowState != wsNormal || !m_frameSkinned)
        return;
    m_regionSize = SIZE{};
    UpdateRegion();
    PaintFrame();
}

int TWinSkinForm::MinimisedDocumentWidth()
{
    const int standard = GetSystemMetrics(SM_CXMINIMIZED);
    if (!m_data || m_data->Pending())
        return standard;
    // The standard strip's title has what its frame, its icon and its three buttons leave.
    const int titleRoom = standard - 2 * GetSystemMetrics(SM_CXDLGFRAME) - (GetSystemMetrics(SM_CXSMICON) + 4) -
                          3 * GetSystemMetrics(SM_CXSIZE);
    // The state is set to minimised just long enough for RightButtonsLeft to lay out the strip at
    // the standard width, then put back.
    const TWindowState state = std::exchange(m_windowState, wsMinimized);
    const int buttonsLeft = RightButtonsLeft(standard);
    m_windowState = state;
    // The buttons take the room from 5 pixels left of their left edge to the end, so a width of
    // 160 with buttonsLeft at 100 gives 65. A left edge of 5 or less gives 0.
    const int buttonsRoom = buttonsLeft > 5 ? standard - buttonsLeft + 5 : 0;
    const HDC dc = GetWindowDC(m_window);
    RECT blanks{};
    {
        // Three spaces are measured in the caption font and added to the title element's left
        // part.
        const SelectionGuard font(dc, m_captionFont.Get());
        (void)DrawTextAuto(dc, u"   ", blanks, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
    }
    (void)ReleaseDC(m_window, dc);
    const int textLeft = m_data->Elements().Title().LeftWidth + blanks.right - blanks.left;
    // The strip is never narrower than the system's minimised width.
    return std::max(standard, textLeft + titleRoom + buttonsRoom);
}

void TWinSkinForm::DrawMdiButtons(HDC dc)
{
    if (!ShowsMdiButtons())
        return;
    for (const auto& button : m_buttons) {
        // Only buttons that are visible, have an image and have a Visibility of 100 go on the bar.
        if (!button->Visible || button->Image().Empty() || button->Element.Visibility != 100)
            continue;
        DrawButtonFrame(dc, *button, ButtonFrame(*button));
    }
    // Drawing them means a document is maximised, so the shared flag is raised if it is not set
    // already.
    if (TSkinManage* manager = SkinManager(); manager && !manager->MDIMaximised())
        manager->SetMDIMaximised(true);
}

int TWinSkinForm::PlaceMdiIcon(const RECT& strip)
{
    m_mdiIcon.Visible = ShowsMdiButtons();
    if (!m_mdiIcon.Visible) {
        // An empty rectangle and a width of 0 leave no room for the icon on the strip.
        m_mdiIcon.Rect = RECT{};
        return 0;
    }
    const auto child = reinterpret_cast<HWND>(SendMessageA(m_mdiClient, WM_MDIGETACTIVE, 0, 0));
    PaintSmallIcon(m_mdiIconBitmap, WindowSmallIcon(child));
    const int width = m_mdiIconBitmap.Width(), height = m_mdiIconBitmap.Height();
    constexpr int Gap = 2;
    const int margin = MenuBarLeftMargin() + Gap;
    // In right-to-left layout the margin is taken from the strip's right end.
    const int left = m_rightToLeft ? strip.right - margin - width : strip.left + margin;
    const int top = strip.top + (strip.bottom - strip.top - height) / 2;
    m_mdiIcon.Rect = RECT{left, top, left + width, top + height};
    // The returned width counts a gap on each side, so a 16-pixel icon takes 20.
    return width + 2 * Gap;
}

void TWinSkinForm::DrawMdiIcon(HDC dc)
{
    if (m_mdiIcon.Visible)
        DrawTransparent(dc, m_mdiIcon.Rect, m_mdiIconBitmap, SkinKeyColour);
}

// The document's own skinner shows it, as its caption's icon would: skinned, with the commands the
// document's state allows, each sent to the document.
void TWinSkinForm::ShowMdiChildMenu()
{
    const auto child = reinterpret_cast<HWND>(SendMessageA(m_mdiClient, WM_MDIGETACTIVE, 0, 0));
    TSkinManage* manager = SkinManager();
    TWinSkinForm* document = manager && child ? manager->FindFormSkinner(child) : nullptr;
    RECT window{};
    (void)GetWindowRect(m_window, &window);
    const RECT icon = m_mdiIcon.Rect;
    // The icon loses its hot look before the menu opens.
    if (m_hot == &m_mdiIcon)
        m_mdiIcon.Leave();
    if (document)
        document->ShowSystemMenu(POINT{window.left + icon.left, window.top + icon.bottom});
}

void TWinSkinForm::MdiChildCommand(WPARAM command)
{
    if (m_mdiKind != mkFrame || !m_mdiClient)
        return;
    const auto child = reinterpret_cast<HWND>(SendMessageA(m_mdiClient, WM_MDIGETACTIVE, 0, 0));
    if (!child)
        return;
    // The hot element is dropped before the command is sent, since the command runs at once and
    // can restore or close the document.
    m_hot = nullptr;
    (void)SendMessageA(child, WM_SYSCOMMAND, command, 0);
}

LRESULT TWinSkinForm::MdiClientProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR skinner)
{
    return reinterpret_cast<TWinSkinForm*>(skinner)->MdiClientMessage(msg, wParam, lParam);
}

LRESULT TWinSkinForm::MdiClientMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND client = m_mdiClient;
    TSkinManage* manager = SkinManager();
    switch (msg) {
    case WM_NCDESTROY: {
        // Default handling runs first, so the client finishes its destruction before the subclass
        // is removed.
        const LRESULT result = DefSubclassProc(client, msg, wParam, lParam);
        ReleaseMdiClient();
        return result;
    }
    case WM_NCCALCSIZE:
        // The client's own scroll bars go unless the skin keeps them.
        if (m_frameSkinned && m_data && !m_data->Options().Contains(xoMDIScrollbar)) {
            // The scroll-bar styles are removed before the default calculation, so no room is kept
            // for them.
            const LONG style = GetWindowLongA(client, GWL_STYLE);
            if (style & (WS_HSCROLL | WS_VSCROLL))
                (void)SetWindowLongA(client, GWL_STYLE, style & ~static_cast<LONG>(WS_HSCROLL | WS_VSCROLL));
        }
        break;
    case WM_MDICREATE:
        if (m_data)
            m_data->SetMenuUpdate(false);
        break;
    case WM_MDIDESTROY: {
        // Once the document is gone, the flag follows whichever document the client made active,
        // and menu updating comes back only when none is left.
        const LRESULT result = DefSubclassProc(client, msg, wParam, lParam);
        if (!m_frameSkinned)
            return result;
        BOOL maximised = FALSE;
        const auto active =
            reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
        if (manager)
            manager->SetMDIMaximised(maximised != FALSE);
        if (!active && m_menuBar && m_data) {
            m_data->SetMenuUpdate(m_savedMenuUpdate);
            MenuChanged();
        }
        return result;
    }
    case WM_MDITILE:
    case WM_MDICASCADE:
        // Tiling or cascading restores the documents, so the shared flag is cleared.
        if (manager && manager->MDIMaximised())
            manager->SetMDIMaximised(false);
        break;
    case WM_MDISETMENU: {
        const LRESULT result = DefSubclassProc(client, msg, wParam, lParam);
        if (!m_frameSkinned)
            return result;
        // A zero wParam keeps the current frame menu. Otherwise the bar is rebuilt from the new
        // menu, and a hot item of the old bar is dropped first.
        if (wParam && m_menuBar) {
            if (m_menuBar->Owns(m_hot))
                m_hot = nullptr;
            (void)m_menuBar->Build(FormMainMenu(), reinterpret_cast<HMENU>(wParam), TWinSkinMenu::UntitledItems);
            PaintFrame();
        }
        (void)SetMenu(m_window, nullptr);
        return result;
    }
    case WM_SKIN_REDRAWMDICLIENT:
        (void)RedrawWindow(client, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        // This message belongs to the skin, so it is not passed on to the client.
        return 0;
    default:
        break;
    }
    return DefSubclassProc(client, msg, wParam, lParam);
}
