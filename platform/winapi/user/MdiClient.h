#pragma once

#include "platform/winapi/user/ControlInstance.h"

#include <optional>
#include <string>
#include <vector>

// The state behind an "MDIClient" window, shared by its procedure (MdiClient.cpp), the arranging
// of its children (MdiArrange.cpp), its scroll bars (MdiScroll.cpp), the menus and the frame
// caption it keeps up to date (MdiMenus.cpp), the "Select Window" dialog (MdiMoreWindows.cpp) and
// the default procedures of the frame and the children (MdiDefProcs.cpp).
namespace winapi_user::detail {

// Posted to the client when a child moved, sized, showed or hid: its scroll bars are worked out
// again once the queue gets to it, so that a whole arrangement costs one recalculation.
constexpr UINT WM_MDICALCCHILDSCROLL = 0x003F;

// The window menu lists this many children; with more, the next id is "More Windows...".
constexpr std::size_t LISTED_CHILDREN = 9;

class MdiClient final : public ControlInstance {
public:
    MdiClient(HWND window, const CREATESTRUCTA& create);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    [[nodiscard]] HWND Active() const { return m_active; }
    // The active child when it is maximised, else null.
    [[nodiscard]] HWND Maximised() const;
    // The child a window-menu command names, or null.
    [[nodiscard]] HWND ChildOfCommand(UINT id) const;
    // The child the window menu lists in `slot` (0 to 8), or null: the first nine, except that an
    // active child beyond them takes the last slot, so that the check mark is always seen.
    [[nodiscard]] HWND ListedChild(std::size_t slot) const;
    [[nodiscard]] bool IsMoreWindowsCommand(UINT id) const;

    // What DefMDIChildProcA tells the client about a child.
    void Adopt(HWND child);
    void Forget(HWND child);
    void Activate(HWND child);
    void ChildSized(HWND child, WPARAM kind);
    void ChildRetitled();
    // A child moved, sized, showed or hid.
    void ChildMoved();
    // The frame's own text changed (WM_SETTEXT through DefFrameProcA); false when the frame
    // shows no maximised child's title, and the text is simply the frame's.
    [[nodiscard]] bool FrameRetitled(const char* text);
    // The window menu's "More Windows..." command: the dialog that lists every child.
    void ChooseChild();
    // Where a maximised child lies: its frame and caption just outside the client area.
    [[nodiscard]] RECT MaximisedRect(HWND child) const;

private:
    [[nodiscard]] HWND Create(const MDICREATESTRUCTA& create);
    void Destroy(HWND child);
    void Next(HWND from, bool previous);
    [[nodiscard]] LRESULT GetActive(BOOL* maximised) const;
    void ActivateAt(POINT client);
    void Resized();
    void Closing();

    // MdiArrange.cpp
    [[nodiscard]] POINT DefaultPosition(std::size_t index, SIZE* size) const;
    LRESULT Tile(WPARAM how);
    LRESULT Cascade(WPARAM how);
    void ArrangeIcons();
    // The shown children in z-order, topmost first.
    [[nodiscard]] std::vector<HWND> ZOrder() const;
    // The shown children in z-order, minimised ones or the others.
    [[nodiscard]] std::vector<HWND> Arrangeable(bool minimised, bool skipDisabled) const;
    void RestoreMaximised();

    // MdiScroll.cpp
    void RequestScrollUpdate();
    void UpdateScrollBars();
    void Scroll(int bar, WORD code);

    // MdiMenus.cpp
    void ListChildren();
    void UnlistChildren();
    void ShowChildButtons(HWND child);
    void HideChildButtons();
    LRESULT SetMenus(HMENU frameMenu, HMENU windowMenu);
    // The frame's caption reads "Frame - [Child]" while a child is maximised, its own text again
    // once none is.
    void RetitleFrame();

    HWND m_frame;
    HMENU m_windowMenu;
    UINT m_firstChildId;
    std::vector<HWND> m_children; // in creation order: the window menu's order and the ids'
    HWND m_active = nullptr;
    HWND m_buttonsOf = nullptr; // the maximised child whose buttons the frame's menu carries
    HMENU m_buttonsMenu = nullptr;
    DWORD m_scrollBars; // the WS_HSCROLL and WS_VSCROLL the client was made with: the bars it may show
    std::optional<std::string> m_frameText; // the frame's own text while it shows a child's title
    bool m_scrollPending = false;
    bool m_scrolling = false;
    bool m_closing = false;
};

[[nodiscard]] std::string WindowText(HWND window);

// The client behind an "MDIClient" window, or null.
[[nodiscard]] MdiClient* MdiClientOf(HWND client);

} // namespace winapi_user::detail
