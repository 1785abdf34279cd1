/*
 * Makes a form work as an MDI frame or document on top of the plain window code. A frame
 * (fsMDIForm) creates the client window in CreateMDIClient, hands it every remaining area in
 * AlignControls, and asks it for documents, the active one and cascade, tile and arrange. A
 * document (fsMDIChild) is created and destroyed by asking the frame's client, which needs the
 * main form to be that frame. On activation it merges its menu into the frame's. MDIFrame,
 * SendToClient and MDIChildList carry most lookups, and each asks the window system again rather
 * than caching.
 */
#include "platform/classlib/forms/Forms.h"

#include "platform/classlib/core/Lists.h"
#include "platform/classlib/forms/Menus.h"

#include <string>

// Multiple-document forms: the frame (fsMDIForm) makes the MDI client window and answers through
// DefFrameProcA, a document (fsMDIChild) is made by the client (WM_MDICREATE) and answers through
// DefMDIChildProcA; the form's own calls are messages to the client.

namespace {

// The ids of the window menu's document items, above any command id of the program's menus.
constexpr UINT FIRST_DOCUMENT_ID = 0xFF00;

// Yields the main form only when it is an MDI frame whose client window already exists, else
// nullptr; every document-side call depends on that.
TCustomForm* MDIFrame()
{
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->FormStyle() == fsMDIForm && main->ClientHandle() ? main : nullptr;
}

HMENU MenuHandle(TMenuItem* item) { return item ? item->Handle() : nullptr; }

} // namespace

const TTypeInfo& TileModeTypeInfo()
{
    // The name order must match the enumerators, since the index is the stored value; the
    // function-local static is built once, on first use.
    static const TTypeInfo info = EnumerationTypeInfo("TTileMode", {"tbHorizontal", "tbVertical"});
    return info;
}

void TCustomForm::CreateMDIClient()
{
    RegisterMDIClientClass();
    // The window menu may be null, in which case the client keeps no document list on any menu.
    CLIENTCREATESTRUCT create{MenuHandle(m_windowMenu), FIRST_DOCUMENT_ID};
    const TRect area = ClientRect();
    // The client starts at the full client area; Realign then runs AlignControls, which shrinks it
    // to what the aligned controls leave free.
    m_clientHandle =
        CreateWindowExA(WS_EX_CLIENTEDGE, WC_MDICLIENTA, "",
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL, 0, 0,
                        area.right - area.left, area.bottom - area.top, Handle(), nullptr, nullptr, &create);
    if (!m_clientHandle)
        throw EInvalidOperation("Error creating window of MDIClient");
    Realign();
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params)
{
    if (m_formStyle != fsMDIChild) {
        TWinControl::CreateWindowHandle(params);
        return;
    }
    // A document cannot exist without a frame, so the window handle comes from the frame client's
    // reply to WM_MDICREATE instead of a direct create call.
    const TCustomForm* frame = MDIFrame();
    if (!frame)
        throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    const MDICREATESTRUCTA create{params.WinClassName.c_str(),
                                  params.Caption.c_str(),
                                  nullptr,
                                  params.X,
                                  params.Y,
                                  params.Width,
                                  params.Height,
                                  params.Style | (Visible() ? WS_VISIBLE : 0),
                                  0};
    AdoptWindow([&create, frame] {
        return reinterpret_cast<HWND>(
            SendMessageA(frame->ClientHandle(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    });
}

// A document goes through its client, which activates the next one first.
void TCustomForm::DestroyWindowHandle(HWND window)
{
    // Only a window actually made by the client carries WS_EX_MDICHILD. WM_MDIDESTROY destroys it,
    // so the IsWindow check keeps the base class from destroying it a second time.
    if (m_formStyle == fsMDIChild && (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD))
        (void)SendMessageA(GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    if (IsWindow(window))
        TWinControl::DestroyWindowHandle(window);
}

void TCustomForm::DefaultHandler(TMessage& message)
{
    if (HandleAllocated() && m_formStyle == fsMDIForm && m_clientHandle && message.Msg != WM_SIZE) {
        // The client's place is settled by AlignControls, beside the frame's aligned controls.
        message.Result = DefFrameProcA(Handle(), m_clientHandle, message.Msg, message.WParam, message.LParam);
        return;
    }
    // Same extended-style test as for destruction, so a document form whose window was not made by
    // a client keeps the plain handler.
    if (HandleAllocated() && m_formStyle == fsMDIChild && (GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD)) {
        message.Result = DefMDIChildProcA(Handle(), message.Msg, message.WParam, message.LParam);
        return;
    }
    TWinControl::DefaultHandler(message);
}

void TCustomForm::AlignControls(TControl* control, TRect& rect)
{
    TWinControl::AlignControls(control, rect);
    // After the base call, rect is the area the aligned controls left over. HWND_BOTTOM keeps the
    // client under those controls so it never covers them.
    if (m_clientHandle)
        (void)SetWindowPos(m_clientHandle, HWND_BOTTOM, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, SWP_NOACTIVATE);
}

// A document is activated within its frame, never as a window of its own; its menu goes into
// the frame's with it.
void TCustomForm::DispatchMDIActivate(TMessage& message)
{
    // For a document, WM_MDIACTIVATE carries the window being activated in LParam and the one
    // losing activation in WParam; the base dispatch runs first.
    TWinControl::Dispatch(message);
    if (message.LParam == reinterpret_cast<LPARAM>(Handle())) {
        MergeMenu(true);
        Activate();
    } else if (message.WParam == reinterpret_cast<WPARAM>(Handle())) {
        MergeMenu(false);
        Deactivate();
    }
}

void TCustomForm::MergeMenu(bool mergeState)
{
    TCustomForm* frame = MDIFrame();
    // Merging only applies to a document with its own menu, under a frame other than itself that
    // has a menu.
    if (m_formStyle != fsMDIChild || !m_menu || !frame || frame == this || !frame->Menu())
        return;
    if (mergeState)
        frame->Menu()->Merge(m_menu);
    else
        frame->Menu()->Unmerge(m_menu);
}

bool TCustomForm::IsActiveMDIChild() const
{
    const TCustomForm* frame = MDIFrame();
    return frame && frame->ActiveMDIChild() == this;
}

// The frame's menu was built again: the client puts its document list and a maximised
// document's buttons back on it.
void TCustomForm::MDIMenuChanged()
{
    if (m_formStyle == fsMDIForm && m_clientHandle && m_menu)
        (void)SendToClient(WM_MDISETMENU, reinterpret_cast<WPARAM>(m_menu->Handle()),
                           reinterpret_cast<LPARAM>(MenuHandle(m_windowMenu)));
}

// The documents' keys (Ctrl+F4, Ctrl+F6, Ctrl+Tab) typed anywhere in an MDI main form.
bool TApplication::IsMDIMessage(MSG& msg) const
{
    // Only messages aimed at a window inside the main form may be turned into document commands by
    // TranslateMDISysAccel.
    if (!m_mainForm || m_mainForm->FormStyle() != fsMDIForm || !m_mainForm->ClientHandle() || !msg.hwnd)
        return false;
    if (GetAncestor(msg.hwnd, GA_ROOT) != m_mainForm->Handle())
        return false;
    return TranslateMDISysAccel(m_mainForm->ClientHandle(), &msg) != FALSE;
}

LRESULT TCustomForm::SendToClient(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Without a client every request yields 0.
    return m_clientHandle ? SendMessageA(m_clientHandle, message, wParam, lParam) : 0;
}

std::vector<TCustomForm*> TCustomForm::MDIChildList() const
{
    std::vector<TCustomForm*> children;
    if (!m_clientHandle)
        return children;
    // Walks the client's child windows in z-order, topmost first. FindControl turns each handle
    // into its control, and windows that are not document forms are skipped.
    for (HWND window = GetWindow(m_clientHandle, GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
        if (auto* form = dynamic_cast<TCustomForm*>(FindControl(window)); form && form->FormStyle() == fsMDIChild)
            children.push_back(form);
    return children;
}

TCustomForm* TCustomForm::ActiveMDIChild() const
{
    return dynamic_cast<TCustomForm*>(FindControl(reinterpret_cast<HWND>(SendToClient(WM_MDIGETACTIVE, 0, 0))));
}

int TCustomForm::MDIChildCount() const { return static_cast<int>(MDIChildList().size()); }

TCustomForm* TCustomForm::MDIChildren(int index) const
{
    // The list is rebuilt on each call, as it is in MDIChildCount, so indexes only hold while no
    // document opens, closes or changes z-order.
    const std::vector<TCustomForm*> children = MDIChildList();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return children[static_cast<std::size_t>(index)];
}

void TCustomForm::SetWindowMenu(TMenuItem* item)
{
    if (item == m_windowMenu)
        return;
    m_windowMenu = item;
    // Clearing the menu sends nothing to the client.
    if (!item)
        return;
    item->FreeNotification(this);
    (void)SendToClient(WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(MenuHandle(item)));
}

// Passing 0 as the flags means documents that cannot be closed are arranged too.
void TCustomForm::Cascade() { (void)SendToClient(WM_MDICASCADE, 0, 0); }

void TCustomForm::Tile()
{
    (void)SendToClient(WM_MDITILE, m_tileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::Next() { (void)SendToClient(WM_MDINEXT, 0, 0); }

// A non-zero lParam makes WM_MDINEXT step to the previous document instead of the next one.
void TCustomForm::Previous() { (void)SendToClient(WM_MDINEXT, 0, 1); }

void TCustomForm::ArrangeIcons() { (void)SendToClient(WM_MDIICONARRANGE, 0, 0); }
