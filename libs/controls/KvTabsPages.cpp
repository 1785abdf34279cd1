/*
 * Implements a page control whose tab sheets each supply one tab. The control keeps its sheets in
 * m_pages, rebuilds its tab list from the sheets whose tab is visible, and shows the sheet of the
 * selected tab while hiding the previous one. Sheets join and leave through SetPageControl, which
 * calls InsertPage and RemovePage; changes to a sheet's tab properties reach the control through
 * TabChanged and RebuildTabs. Selection runs through the inherited tab index: Changing swaps the
 * shown page only once the inherited handler allows it, and Loaded applies the stored page with
 * notifications held back by m_loadingPages. As a dock site, each docked control gets its own
 * sheet, which follows the client's caption and visibility and is deleted when the client undocks.
 */
#include "libs/controls/KvTabsPages.h"

#include "libs/controls/KvFloatingDockHost.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <utility>

namespace {

// About and PageIndex are not stored, so a sheet's position comes from the order GetChildren
// writes the sheets in, and each sheet is appended again in that order when read back.
void DescribeTabSheet(TClassBuilder& c)
{
    using S = TKvTabSheet;
    c.String("About", &S::About, &S::SetAbout).Stored(false);
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Ordinal("Color", ColorTypeInfo(), &TControl::Color, &TControl::SetColor).Default(clBtnFace);
    c.String("Hint", &TControl::Hint, &TControl::SetHint);
    c.Integer("DisabledIndex", &S::DisabledIndex, &S::SetDisabledIndex).Default(-1);
    c.Integer("ImageIndex", &S::ImageIndex, &S::SetImageIndex).Default(-1);
    c.Integer("PageIndex", &S::PageIndex, &S::SetPageIndex).Stored(false);
    c.Boolean("TabEnabled", &S::TabEnabled, &S::SetTabEnabled).Default(true);
    c.Boolean("TabVisible", &S::TabVisible, &S::SetTabVisible).Default(true);
    c.Event("OnHide", &S::OnHide, &S::SetOnHide);
    c.Event("OnShow", &S::OnShow, &S::SetOnShow);
    c.Event("OnPaintBackground", &S::OnPaintBackground, &S::SetOnPaintBackground);
}

// Loaded prefers ActivePageDefault over the stored ActivePage when it picks the page to show.
void DescribePageControl(TClassBuilder& c)
{
    using P = TKvPageControl;
    c.Ordinal("Color", ColorTypeInfo(), &TControl::Color, &TControl::SetColor).Default(clBtnFace);
    c.Object("ActivePage", &P::ActivePage, &P::SetActivePage);
    c.Object("ActivePageDefault", &P::ActivePageDefault, &P::SetActivePageDefault);
    c.Boolean("SaveResources", &P::SaveResources, &P::SetSaveResources).Default(false);
    c.Boolean("DblClickUndocks", &P::DblClickUndocks, &P::SetDblClickUndocks).Default(true);
    c.Boolean("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite).Default(false);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TKvTabSheet, TCustomControl, ComponentCreator<TKvTabSheet>, DescribeTabSheet)
CLASSLIB_IMPLEMENT_CLASS(TKvPageControl, TKvCustomTabControl, ComponentCreator<TKvPageControl>, DescribePageControl)

void RegisterKvPageControlClasses()
{
    RegisterClass(TKvPageControl::StaticClass());
    RegisterClass(TKvTabSheet::StaticClass());
}

// ---- Tab sheet -----------------------------------------------------------------------------------

TKvTabSheet::TKvTabSheet(TComponent* owner) : TCustomControl(owner)
{
    // Sheets hold the controls placed on a page, and they are opaque because Paint fills their
    // whole area unless a handler takes over.
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csOpaque);
    style.Include(csNoDesignVisible);
    SetControlStyle(style);
    // The base SetVisible is called directly because this class's SetVisible always throws;
    // ChangeActivePage shows and hides sheets the same way.
    TControl::SetVisible(false);
    // alClient makes every sheet fill its parent's client area, so the sheets overlap, and
    // BringToFront plus visibility decide which one is seen.
    SetAlign(alClient);
}

// Leaving the control removes the sheet from m_pages and clears the active page if it was this
// sheet. The control's destructor nulls m_pageControl on every sheet, so this call is skipped when
// the control itself is going away.
TKvTabSheet::~TKvTabSheet()
{
    if (m_pageControl != nullptr)
        m_pageControl->RemovePage(this);
}

// Any call throws, even one passing the current value; internal code goes around it through
// TControl::SetVisible.
void TKvTabSheet::SetVisible(bool /*visible*/) { throw EKvTabControlError(SKvPageVisibleError); }

// The sheet leaves the old control first, which may deactivate it, then is reparented, then joins
// the new control at the end of its page list. Passing null detaches and unparents the sheet.
void TKvTabSheet::SetPageControl(TKvPageControl* pageControl)
{
    if (pageControl == m_pageControl)
        return;
    if (m_pageControl != nullptr)
        m_pageControl->RemovePage(this);
    SetParent(pageControl);
    if (pageControl != nullptr)
        pageControl->InsertPage(this);
}

// Form reading hands a sheet its parent here. A page control parent goes through SetPageControl so
// the sheet is also listed as a page; any other parent goes to the base.
void TKvTabSheet::SetParentComponent(TComponent* parent)
{
    if (auto* pageControl = dynamic_cast<TKvPageControl*>(parent)) {
        SetPageControl(pageControl);
        return;
    }
    TCustomControl::SetParentComponent(parent);
}

// The result is the position in the owner's m_pages, counting sheets with hidden tabs; it is -1
// when the sheet has no control.
int TKvTabSheet::PageIndex() const
{
    if (m_pageControl == nullptr)
        return -1;
    const auto& pages = m_pageControl->m_pages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Only the upper bound is checked here, and MovePage rejects negative indexes. With no control the
// call does nothing. Example: with 3 pages, index 3 throws, giving last as 2.
void TKvTabSheet::SetPageIndex(int index)
{
    if (m_pageControl == nullptr)
        return;
    const int last = m_pageControl->PageCount() - 1;
    if (index > last)
        throw EKvTabControlError(Format(SKvPageIndexError, {index, last}));
    m_pageControl->MovePage(this, index);
}

// Counts the sheets before this one whose tab is visible. Example: pages A (visible), B (hidden),
// C (visible) give C the index 1 and B -1.
int TKvTabSheet::VisibleTabIndex() const
{
    if (!m_tabVisible || m_pageControl == nullptr)
        return -1;
    int index = 0;
    for (TKvTabSheet* page : m_pageControl->m_pages) {
        if (page == this)
            return index;
        index += page->m_tabVisible ? 1 : 0;
    }
    return -1;
}

// Any change that a tab shows rebuilds the whole tab list from the sheets.
void TKvTabSheet::TabChanged()
{
    if (m_pageControl != nullptr)
        m_pageControl->LayoutChanged();
}

// Each of these setters returns early on an unchanged value, so setting the same value does not
// rebuild the tabs.
void TKvTabSheet::SetTabVisible(bool value)
{
    if (value == m_tabVisible)
        return;
    m_tabVisible = value;
    TabChanged();
}

void TKvTabSheet::SetTabEnabled(bool value)
{
    if (value == m_tabEnabled)
        return;
    m_tabEnabled = value;
    TabChanged();
}

void TKvTabSheet::SetImageIndex(int value)
{
    if (value == m_imageIndex)
        return;
    m_imageIndex = value;
    TabChanged();
}

void TKvTabSheet::SetDisabledIndex(int value)
{
    if (value == m_disabledIndex)
        return;
    m_disabledIndex = value;
    TabChanged();
}

// Copies the tab-facing properties into the TKvTabData that RebuildTabs makes for each sheet; any
// other destination goes to the base.
void TKvTabSheet::AssignTo(TPersistent* dest) const
{
    auto* tab = dynamic_cast<TKvTabData*>(dest);
    if (tab == nullptr) {
        TCustomControl::AssignTo(dest);
        return;
    }
    tab->Caption = Caption();
    tab->Color = Color();
    tab->Enabled = m_tabEnabled;
    tab->Visible = m_tabVisible;
    tab->Hint = Hint();
    tab->ImageIndex = m_imageIndex;
    tab->DisabledImageIndex = m_disabledIndex;
}

// OnShow or OnHide fires only on a real change of Showing, tracked in m_wasShowing, so repeated
// CM_SHOWINGCHANGED messages do not repeat the events.
void TKvTabSheet::ShowingChanged()
{
    const bool showing = Showing();
    if (showing == m_wasShowing)
        return;
    m_wasShowing = showing;
    // An exception from a handler is passed to Application->HandleException instead of leaving
    // message dispatch.
    try {
        if (showing)
            m_onShow(this);
        else
            m_onHide(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TKvTabSheet::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    // Returning 1 reports the background as erased; Paint fills the whole sheet instead.
    case WM_ERASEBKGND:
        message.Result = 1;
        return;
    // The base handles the message first, so Showing() already gives the new state when
    // ShowingChanged reads it.
    case CM_SHOWINGCHANGED:
        TCustomControl::Dispatch(message);
        ShowingChanged();
        return;
    // The tab list is rebuilt so the tab text follows the caption.
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(message);
        TabChanged();
        return;
    case CM_COLORCHANGED:
        TCustomControl::Dispatch(message);
        // A colour of its own makes the tabs coloured; otherwise the page follows its control.
        if (m_pageControl != nullptr && Color() != m_pageControl->Color())
            m_pageControl->SetUseColoredTabs(true);
        // The rebuild runs in every case so the tab's stored colour follows the sheet's.
        TabChanged();
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(message);
}

// An OnPaintBackground handler takes over by setting handled; otherwise the sheet is filled with
// its own colour.
void TKvTabSheet::Paint()
{
    const TRect rect{0, 0, Width(), Height()};
    bool handled = false;
    m_onPaintBackground(this, Canvas(), rect, handled);
    if (handled)
        return;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(rect);
}

// ---- Page control --------------------------------------------------------------------------------

TKvPageControl::TKvPageControl(TComponent* owner) : TKvCustomTabControl(owner)
{
    // Controls go onto the sheets, not onto the page control itself.
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBounds(Left(), Top(), Width(), 150);
    // Calling the base directly skips the override's CM_COLORCHANGED step.
    TKvCustomTabControl::SetUseColoredTabs(false);
}

TKvPageControl::~TKvPageControl()
{
    // Pages freed later must not call back.
    for (TKvTabSheet* page : m_pages)
        page->m_pageControl = nullptr;
    m_pages.clear();
    m_activePage = nullptr;
}

void TKvPageControl::CreateParams(TCreateParams& params)
{
    TKvCustomTabControl::CreateParams(params);
    // WS_CLIPCHILDREN keeps the control's own painting off the areas the sheet windows cover.
    params.Style |= WS_CLIPCHILDREN;
}

// at() throws std::out_of_range for any index outside the list; a negative index becomes a huge
// value after the cast and throws too.
TKvTabSheet* TKvPageControl::Pages(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
int TKvPageControl::PageCount() const { return static_cast<int>(m_pages.size()); }

// The control's window is created first; then the sheet is appended, linked back and the tabs
// rebuilt, so a new page's tab comes last.
void TKvPageControl::InsertPage(TKvTabSheet* page)
{
    (void)Handle();
    m_pages.push_back(page);
    page->m_pageControl = this;
    RebuildTabs();
}

// The active page is cleared while the sheet is still listed, so ChangeActivePage can hide it and
// move focus off it; then the sheet is unlinked and the tabs rebuilt.
void TKvPageControl::RemovePage(TKvTabSheet* page)
{
    if (page == m_activePage)
        SetActivePage(nullptr);
    std::erase(m_pages, page);
    page->m_pageControl = nullptr;
    RebuildTabs();
}

// The sheet is taken out at its old position and reinserted at index, and TabOrderChange reports
// both positions. Example: pages A B C D with A moved to 2 give B C A D.
void TKvPageControl::MovePage(TKvTabSheet* page, int index)
{
    const int old = page->PageIndex();
    if (index < 0)
        throw EListError(Format("List index out of bounds (%d)", {index}));
    m_pages.erase(m_pages.begin() + old);
    m_pages.insert(m_pages.begin() + index, page);
    RebuildTabs();
    TabOrderChange(old, index);
}

void TKvPageControl::LayoutChanged() { RebuildTabs(); }

// One TKvTabData is made per sheet with a visible tab, in page order, so a tab's index equals its
// sheet's VisibleTabIndex.
void TKvPageControl::RebuildTabs()
{
    TKvTabDataList& tabs = Tabs();
    tabs.Clear();
    for (TKvTabSheet* page : m_pages) {
        if (!page->TabVisible())
            continue;
        auto* tab = new TKvTabData;
        tab->Assign(page);
        tabs.Add(tab);
    }
    // The active page's tab may have moved, so the selection is moved to its new index through
    // SelectApproved. When that tab is hidden, the selection is cleared through the base setter
    // while the page stays shown.
    if (m_activePage != nullptr) {
        const int index = m_activePage->VisibleTabIndex();
        if (index >= 0 && index != TabIndex())
            SelectApproved(index);
        else if (index < 0)
            TKvCustomTabControl::SetTabIndex(-1);
    }
    // Marks the layout for recalculation, since the tab list changed.
    SetLayoutDirty();
}

// Maps a tab index back to its sheet; negative indexes and indexes with no matching sheet give
// null.
TKvTabSheet* TKvPageControl::PageForTab(int tabIndex) const
{
    for (TKvTabSheet* page : m_pages)
        if (page->VisibleTabIndex() == tabIndex && tabIndex >= 0)
            return page;
    return nullptr;
}

// A sheet of another control is ignored. While loading, only the pointer is stored, and Loaded
// shows that page later.
void TKvPageControl::SetActivePage(TKvTabSheet* page)
{
    if (page != nullptr && page->PageControl() != this)
        return;
    if (Loading()) {
        m_activePage = page;
        return;
    }
    if (page == m_activePage)
        return;
    // When the new page has no tab (null, or its tab is hidden), or its tab is already selected,
    // SetTabIndex makes no selection change that would show it, so the page is swapped and
    // PageChange raised here.
    const int index = page != nullptr ? page->VisibleTabIndex() : -1;
    if (index < 0 || index == TabIndex()) {
        ChangeActivePage(page);
        PageChange();
    }
    // A page shown before the selection asked OnChanging would stay on screen after a refusal,
    // so the page is shown by the changing step once the change is allowed.
    SetTabIndex(index);
}

int TKvPageControl::ActivePageIndex() const { return m_activePage != nullptr ? m_activePage->PageIndex() : -1; }

// Out-of-range indexes clear the tab selection instead of going through SetActivePage.
void TKvPageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount()) {
        SetTabIndex(-1);
        return;
    }
    SetActivePage(Pages(index));
}

// FreeNotification makes the default page report its destruction through Notification, which
// clears the pointer; the old page's request is withdrawn first.
void TKvPageControl::SetActivePageDefault(TKvTabSheet* page)
{
    if (page == m_activePageDefault)
        return;
    if (m_activePageDefault != nullptr)
        m_activePageDefault->RemoveFreeNotification(this);
    m_activePageDefault = page;
    if (page != nullptr)
        page->FreeNotification(this);
}

void TKvPageControl::Notification(TComponent* component, TOperation operation)
{
    TKvCustomTabControl::Notification(component, operation);
    if (operation == opRemove && component == m_activePageDefault)
        m_activePageDefault = nullptr;
}

// Switching this on frees the window handles of every inactive sheet right away, except at design
// time; after that, ChangeActivePage frees each page's handle as it is hidden.
void TKvPageControl::SetSaveResources(bool value)
{
    if (value == m_saveResources)
        return;
    m_saveResources = value;
    if (!value || ComponentState().Contains(csDesigning))
        return;
    for (TKvTabSheet* page : m_pages)
        if (page != m_activePage && page->HandleAllocated())
            page->DestroyHandle();
}

void TKvPageControl::Changing(int newIndex, bool& allowChange)
{
    // The load completion picks its page itself.
    if (m_loadingPages)
        return;
    // The inherited Changing runs the change handlers; when Outlives reports false, the change is
    // refused and no page is touched.
    if (!Outlives([&] { TKvCustomTabControl::Changing(newIndex, allowChange); })) {
        allowChange = false;
        return;
    }
    // The page is swapped here, before the selection moves, and only once the handlers allowed it.
    if (allowChange)
        ChangeActivePage(PageForTab(newIndex));
}

// During Loaded these notifications are held back, so no handler sees the selections made while
// the pages are set up.
void TKvPageControl::Change()
{
    if (!m_loadingPages)
        TKvCustomTabControl::Change();
}

void TKvPageControl::PageChange()
{
    if (!m_loadingPages)
        TKvCustomTabControl::PageChange();
}

// Focus inside the old page is first pulled up to the old page itself. The new page is brought to
// front and shown before the old one is hidden, and focus moves on to the new page if it can take
// it, otherwise to the control.
void TKvPageControl::ChangeActivePage(TKvTabSheet* page)
{
    if (page == m_activePage)
        return;
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && m_activePage != nullptr && m_activePage->ContainsControl(form->ActiveControl()))
        form->SetActiveControl(m_activePage);
    if (page != nullptr) {
        page->BringToFront();
        page->TControl::SetVisible(true);
        if (form != nullptr && m_activePage != nullptr && form->ActiveControl() == m_activePage)
            form->SetActiveControl(page->CanFocus() ? static_cast<TWinControl*>(page) : this);
    }
    if (m_activePage != nullptr) {
        m_activePage->TControl::SetVisible(false);
        // With SaveResources on, outside design time, a page being hidden loses its window handle.
        if (m_saveResources && !ComponentState().Contains(csDesigning) && m_activePage->HandleAllocated())
            m_activePage->DestroyHandle();
    }
    m_activePage = page;
    // When the new page ends up holding focus, SelectFirst passes it on within the page.
    if (form != nullptr && page != nullptr && form->ActiveControl() == page)
        page->SelectFirst();
}

// Steps through m_pages from current with wrap-around, skipping hidden tabs when visibleTabOnly is
// set. A current not in the list makes forward start at page 0 and backward at the last page.
// Example: 4 pages, current at 3, forward gives page 0. The loop stops after one full circle, so
// current itself comes back when it is the only match.
TKvTabSheet* TKvPageControl::FindNextPage(TKvTabSheet* current, bool forward, bool visibleTabOnly) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    const auto found = std::find(m_pages.begin(), m_pages.end(), current);
    int start = static_cast<int>(found - m_pages.begin());
    if (found == m_pages.end())
        start = forward ? count - 1 : 0;
    int index = start;
    do {
        index = forward ? (index + 1) % count : (index + count - 1) % count;
        TKvTabSheet* page = m_pages[static_cast<std::size_t>(index)];
        if (!visibleTabOnly || page->TabVisible())
            return page;
    } while (index != start);
    return nullptr;
}

// Nothing happens when the only candidate is the active page.
void TKvPageControl::SelectNextPage(bool forward)
{
    TKvTabSheet* page = FindNextPage(m_activePage, forward, true);
    if (page != nullptr && page != m_activePage)
        SetActivePage(page);
}

// The sheet's destructor removes it through RemovePage and clears the active page; the selection
// then moves to the tab before the closed one, or stays at 0. Example: closing tab 2 selects tab
// 1.
void TKvPageControl::CloseActiveTab()
{
    const int closed = TabIndex();
    delete m_activePage;
    SetTabIndex(closed > 0 ? closed - 1 : closed);
}

// index is passed on as a page index, bounds-checked by SetPageIndex.
void TKvPageControl::MoveActiveTab(int index)
{
    if (m_activePage != nullptr)
        m_activePage->SetPageIndex(index);
}

// Each sheet whose flag changes rebuilds the tab list on its own.
void TKvPageControl::HideAllTabs()
{
    for (TKvTabSheet* page : m_pages)
        page->SetTabVisible(false);
}

void TKvPageControl::ShowAllTabs()
{
    for (TKvTabSheet* page : m_pages)
        page->SetTabVisible(true);
}

// When coloured tabs are turned off and the control has a parent, it sends itself CM_COLORCHANGED,
// and Dispatch then gives every sheet the control's colour.
void TKvPageControl::SetUseColoredTabs(bool value)
{
    const bool switchedOff = UseColoredTabs() && !value;
    TKvCustomTabControl::SetUseColoredTabs(value);
    if (switchedOff && Parent() != nullptr)
        Perform(CM_COLORCHANGED, 0, 0);
}

// When the base and its handlers decline, the first card row is filled in the active page's colour
// while a tab is selected, so the card matches the page.
void TKvPageControl::PaintCardBackground(TCanvas& canvas, int row, const TRect& rect, bool& handled)
{
    TKvCustomTabControl::PaintCardBackground(canvas, row, rect, handled);
    if (handled || row != 0 || TabIndex() < 0 || m_activePage == nullptr)
        return;
    canvas.Brush()->SetColor(m_activePage->Color());
    canvas.FillRect(rect);
    handled = true;
}

// Sheets are written in page order, the order they are appended again when the form is read.
void TKvPageControl::GetChildren(const TGetChildProc& proc, TComponent* /*root*/)
{
    for (TKvTabSheet* page : m_pages)
        proc(page);
}

// The child order set by the designer becomes the page order.
void TKvPageControl::SetChildOrder(TComponent* child, int order)
{
    if (auto* page = dynamic_cast<TKvTabSheet*>(child))
        page->SetPageIndex(order);
}

// When the active page has no visible tab, focus that reaches the control is passed to the first
// child of the page that is a window and can take focus; other children are skipped.
void TKvPageControl::FocusTablessPage()
{
    if (m_activePage == nullptr || m_activePage->TabVisible())
        return;
    for (int i = 0; i < m_activePage->ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(m_activePage->Controls(i));
        if (child != nullptr && child->CanFocus()) {
            child->SetFocus();
            return;
        }
    }
}

void TKvPageControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    // Ctrl+Tab cycles forward and Ctrl+Shift+Tab backward, only when the base left the key
    // unhandled and focus is inside this control. GetKeyState is negative while a key is down.
    case CM_DIALOGKEY: {
        TKvCustomTabControl::Dispatch(message);
        if (message.Result != 0 || LOWORD(message.WParam) != VK_TAB || GetKeyState(VK_CONTROL) >= 0)
            return;
        TCustomForm* form = GetParentForm(this);
        if (form == nullptr || !ContainsControl(form->ActiveControl()))
            return;
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        message.Result = 1;
        return;
    }
    case WM_SETFOCUS:
        TKvCustomTabControl::Dispatch(message);
        FocusTablessPage();
        return;
    case CM_DOCKNOTIFICATION:
        // WParam carries the docked client and LParam the message that changed on it.
        FollowDockedClient(*reinterpret_cast<const TControl*>(message.WParam), static_cast<UINT>(message.LParam));
        return;
    // Without coloured tabs every sheet takes the control's colour, and the message then goes on
    // to the base.
    case CM_COLORCHANGED:
        if (!UseColoredTabs())
            for (TKvTabSheet* page : m_pages)
                page->SetColor(Color());
        break;
    default:
        break;
    }
    TKvCustomTabControl::Dispatch(message);
}

// ---- Docking -------------------------------------------------------------------------------------

TKvTabSheet* TKvPageControl::HostingPage(const TControl& client) const
{
    // A client docked elsewhere, or not placed directly on one of the sheets, has no hosting page.
    if (client.HostDockSite() != this)
        return nullptr;
    const auto found = std::find(m_pages.begin(), m_pages.end(), client.Parent());
    return found == m_pages.end() ? nullptr : *found;
}

TControl* TKvPageControl::DockedClient(const TKvTabSheet& page) const
{
    // Only the first child of a sheet counts as its docked client.
    if (page.ControlCount() == 0)
        return nullptr;
    TControl* first = page.Controls(0);
    return first->HostDockSite() == this ? first : nullptr;
}

// The sheet is owned by the control, captioned from a form client, linked, and given the client as
// child; if any of these steps throws, the sheet is deleted and the exception passes on. The tab
// is shown and the page activated only for a visible client.
void TKvPageControl::DockDrop(TControl& client, TPoint /*drop*/)
{
    auto* page = new TKvTabSheet(this);
    try {
        if (auto* form = dynamic_cast<TCustomForm*>(&client))
            page->SetCaption(form->Caption());
        page->SetPageControl(this);
        client.SetParent(page);
    } catch (...) {
        delete page;
        throw;
    }
    page->SetTabVisible(client.Visible());
    if (client.Visible())
        SetActivePage(page);
    client.SetAlign(alClient);
}

// A client already docked on one of the sheets is refused, on top of the base's decision.
void TKvPageControl::GetSiteInfo(TControl& client, bool& canDock)
{
    TKvCustomTabControl::GetSiteInfo(client, canDock);
    canDock = canDock && HostingPage(client) == nullptr;
}

// The whole window rectangle, in screen coordinates, is offered as the drop target before the base
// adjusts it.
void TKvPageControl::DockOver(TControl& client, TPoint screen, TRect& dockRect)
{
    RECT window{};
    (void)GetWindowRect(Handle(), &window);
    dockRect = window;
    TKvCustomTabControl::DockOver(client, screen, dockRect);
}

// The page is remembered for ClientUndocked, and alNone drops the fill alignment set in DockDrop.
void TKvPageControl::UndockClient(TControl& client)
{
    m_undockingPage = HostingPage(client);
    client.SetAlign(alNone);
}

// The remembered page is taken and cleared; while the control is being destroyed the page is left
// alone. Otherwise the next page with a visible tab is selected, then the emptied sheet is
// deleted.
void TKvPageControl::ClientUndocked(TControl& /*client*/)
{
    TKvTabSheet* page = std::exchange(m_undockingPage, nullptr);
    if (page == nullptr || ComponentState().Contains(csDestroying))
        return;
    SelectNextPage(true);
    delete page;
}

// The page follows its docked client: the caption up to its first line break, the tab shown
// while the client is.
void TKvPageControl::FollowDockedClient(const TControl& client, UINT change)
{
    TKvTabSheet* page = HostingPage(client);
    if (page == nullptr)
        return;
    // A visibility change shows or hides the tab; any other change re-reads the caption.
    if (change == CM_VISIBLECHANGED) {
        page->SetTabVisible(client.Visible());
        return;
    }
    const std::string text = client.Text();
    // find_first_of gives npos when there is no break, and substr then keeps the whole text.
    // Example: "Log", CR, LF, "more" gives the caption "Log".
    page->SetCaption(text.substr(0, text.find_first_of("\r\n")));
}

void TKvPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // When Outlives reports false, nothing after the inherited handling runs.
    if (!Outlives([&] { TKvCustomTabControl::MouseDown(button, shift, x, y); }))
        return;
    // Only a left click on a tab whose sheet holds a docked client goes on: a double click floats
    // the client when DblClickUndocks is on, and a single click begins a drag that starts once the
    // mouse moves.
    const int tab = button == mbLeft ? HitTestTab(x, y) : -1;
    TKvTabSheet* page = tab >= 0 ? PageForTab(tab) : nullptr;
    TControl* client = page != nullptr ? DockedClient(*page) : nullptr;
    if (client == nullptr)
        return;
    if (shift.Contains(ssDouble)) {
        if (m_dblClickUndocks)
            (void)TKvFloatingDockHost::Float(*client);
    } else {
        client->BeginDrag(false);
    }
}

void TKvPageControl::Loaded()
{
    // The whole load completion runs quiet: the inherited selection of the first tab reaches no
    // handler and shows no page, and the picked page is shown directly.
    TKvTabSheet* stored = m_activePage;
    // The flag turns Changing, Change and PageChange into no-ops until the end; it is cleared on
    // both ways out.
    m_loadingPages = true;
    try {
        TKvCustomTabControl::Loaded();
        (void)FirstShownTab();
        // The selection made by the inherited load is cleared through the base setter.
        TKvCustomTabControl::SetTabIndex(-1);
        // ActivePageDefault wins over the stored ActivePage.
        TKvTabSheet* shown = m_activePageDefault != nullptr ? m_activePageDefault : stored;
        // Clearing the pointer makes ChangeActivePage see a change, and no earlier page gets
        // hidden.
        m_activePage = nullptr;
        RebuildTabs();
        ChangeActivePage(shown);
        // The selection then moves to the shown page's tab, or is cleared when it has none.
        SelectApproved(shown != nullptr ? shown->VisibleTabIndex() : -1);
    } catch (...) {
        m_loadingPages = false;
        throw;
    }
    m_loadingPages = false;
}
