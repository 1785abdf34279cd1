/*
 * Wraps a Windows tab-control window in three controls. A base forwards font, tab size, image list
 * and selection notifications. A tab control takes its tabs from a string list. A page control
 * shows one TTabSheet child at a time. Selection is vetoed through OnChanging on TCN_SELCHANGING
 * and reported through TabChosen on TCN_SELCHANGE. A page control lists its sheets in m_pages
 * without owning them, and each sheet keeps a back pointer; InsertPage, RemovePage and the
 * destructors keep the two in step. Tabs exist only for sheets with TabVisible, so a sheet's tab
 * index can differ from its page index.
 */
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"

#include "platform/winapi/controls/TabControl.h"

#include <algorithm>

namespace {

// Before the window exists the pane is estimated from the classic tab height.
constexpr int ESTIMATED_TABS_BOTTOM = 22;
// Margin on each side of the pane. With no window, a 0, 0, 289, 193 client area gives a pane of 4,
// 26, 285, 189.
constexpr int PANE_INSET = 4;

void DescribeTabControlCommon(TClassBuilder& c)
{
    c.Object("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages);
    c.Integer("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight).Default(0);
    c.Integer("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth).Default(0);
    c.Event("OnChange", &TCustomTabControl::OnChange, &TCustomTabControl::SetOnChange);
    c.Event("OnChanging", &TCustomTabControl::OnChanging, &TCustomTabControl::SetOnChanging);
}

void DescribeTabControl(TClassBuilder& c)
{
    DescribeTabControlCommon(c);
    c.Object("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
    c.Integer("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
}

void DescribePageControl(TClassBuilder& c)
{
    DescribeTabControlCommon(c);
    c.Object("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
}

void DescribeTabSheet(TClassBuilder& c)
{
    c.String("Caption", &TControl::Caption, &TControl::SetCaption);
    c.Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    c.Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
    // PageIndex is worked out from the sheet's place in its page control, so it is not streamed.
    c.Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomTabControl, TWinControl, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TTabControl, TCustomTabControl, ComponentCreator<TTabControl>, DescribeTabControl)
CLASSLIB_IMPLEMENT_CLASS(TTabSheet, TWinControl, ComponentCreator<TTabSheet>, DescribeTabSheet)
CLASSLIB_IMPLEMENT_CLASS(TPageControl, TCustomTabControl, ComponentCreator<TPageControl>, DescribePageControl)

// ---- TCustomTabControl ------------------------------------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent* owner) : TWinControl(owner), m_images(*this, [this] { SendImages(); })
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetColor(clBtnFace);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TCustomTabControl::~TCustomTabControl() = default;

void TCustomTabControl::CreateParams(TCreateParams& params)
{
    RegisterTabControlClass();
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_TABCONTROLA);
    // Child windows are clipped out of the tab control's painting.
    params.Style |= WS_CLIPCHILDREN;
}

void TCustomTabControl::CreateWnd()
{
    TWinControl::CreateWnd();
    SendFont();
    SendTabSize();
    SendImages();
}

void TCustomTabControl::SendFont()
{
    if (HandleAllocated())
        (void)SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
}

// Both sizes are kept non-negative by their setters before being packed into the 16-bit halves of
// the parameter.
void TCustomTabControl::SendTabSize()
{
    if (HandleAllocated())
        (void)SendMessageA(Handle(), TCM_SETITEMSIZE, 0,
                           MAKELPARAM(static_cast<WORD>(m_tabWidth), static_cast<WORD>(m_tabHeight)));
}

TRect TCustomTabControl::DisplayRect() const
{
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    return rect;
}

// With a window, the control itself shrinks the rectangle to its display area. Without one a fixed
// estimate is used, so children can be placed before the window exists.
void TCustomTabControl::AdjustClientRect(TRect& rect) const
{
    if (HandleAllocated())
        (void)SendMessageA(const_cast<TCustomTabControl*>(this)->Handle(), TCM_ADJUSTRECT, FALSE,
                           reinterpret_cast<LPARAM>(&rect));
    else
        rect = TRect{rect.left + PANE_INSET, rect.top + ESTIMATED_TABS_BOTTOM + PANE_INSET, rect.right - PANE_INSET,
                     rect.bottom - PANE_INSET};
}

void TCustomTabControl::SendImages()
{
    if (!HandleAllocated())
        return;
    (void)SendMessageA(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.Handle()));
    // The images' height may change the tabs' and so the pane's.
    Realign();
}

void TCustomTabControl::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    m_images.Forget(component, operation);
}

void TCustomTabControl::SetTabHeight(int height)
{
    m_tabHeight = std::max(0, height);
    SendTabSize();
    // Tab size changes the height of the tab rows and so the pane that children are aligned into.
    Realign();
}

void TCustomTabControl::SetTabWidth(int width)
{
    m_tabWidth = std::max(0, width);
    SendTabSize();
    Realign();
}

bool TCustomTabControl::CanChange()
{
    // Change is allowed unless the OnChanging handler clears the flag.
    bool allowChange = true;
    if (m_onChanging)
        m_onChanging(this, allowChange);
    return allowChange;
}

void TCustomTabControl::Change()
{
    if (m_onChange)
        m_onChange(this);
}

// The base ignores the index; derived controls record what it selects before calling Change.
void TCustomTabControl::TabChosen(int /*tabIndex*/) { Change(); }

void TCustomTabControl::SetTabItems(const std::vector<std::string>& texts, const std::vector<int>& images)
{
    // Without a window nothing is sent; each derived control's CreateWnd leads back here once the
    // window exists.
    if (!HandleAllocated())
        return;
    const HWND window = Handle();
    (void)SendMessageA(window, TCM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<LPSTR>(texts[i].c_str());
        // Texts without a matching image get -1, meaning no image; TTabControl passes no images at
        // all.
        item.iImage = i < images.size() ? images[i] : -1;
        (void)SendMessageA(window, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // The tab rows may have changed height, so children are realigned to the new pane.
    Realign();
}

int TCustomTabControl::SelectedTab() const
{
    return HandleAllocated()
               ? static_cast<int>(SendMessageA(const_cast<TCustomTabControl*>(this)->Handle(), TCM_GETCURSEL, 0, 0))
               : -1;
}

void TCustomTabControl::SelectTab(int index)
{
    if (HandleAllocated())
        (void)SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TCustomTabControl::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        if (header->code == TCN_SELCHANGING) {
            // TRUE in the result keeps the current tab, so the selection stays when OnChanging
            // refuses.
            message.Result = CanChange() ? FALSE : TRUE;
            return;
        }
        if (header->code == TCN_SELCHANGE) {
            // The new index is read from the window after it has changed.
            TabChosen(SelectedTab());
            return;
        }
        break;
    }
    case CM_FONTCHANGED:
        SendFont();
        break;
    default:
        break;
    }
    TWinControl::Dispatch(message);
}

// ---- TTabControl ------------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner), m_tabs(std::make_unique<TStringList>())
{
    // Any edit to the tab strings rebuilds the window's tabs.
    m_tabs->SetOnChange([this](TStringList&) { TabsChanged(); });
}

// The hook is cleared so the list, destroyed after this body, cannot call TabsChanged on a control
// being torn down.
TTabControl::~TTabControl() { m_tabs->SetOnChange(nullptr); }

void TTabControl::CreateWnd()
{
    TCustomTabControl::CreateWnd();
    TabsChanged();
}

void TTabControl::TabsChanged()
{
    std::vector<std::string> texts;
    for (int i = 0; i < m_tabs->Count(); ++i)
        texts.push_back(m_tabs->Strings(i));
    SetTabItems(texts, {});
    // A selection past the end of a list that shrank is no selection.
    SetTabIndex(m_tabIndex);
}

void TTabControl::SetTabIndex(int index)
{
    // Anything outside -1..Count-1 becomes -1: with three tabs, both 5 and -2 give -1.
    m_tabIndex = index >= -1 && index < m_tabs->Count() ? index : -1;
    SelectTab(m_tabIndex);
}

void TTabControl::TabChosen(int tabIndex)
{
    // The index comes from the window, so it is stored without range checks.
    m_tabIndex = tabIndex;
    Change();
}

// ---- TTabSheet --------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetColor(clBtnFace);
    // Sheets fill the pane and stay hidden until their page control makes them active.
    SetAlign(alClient);
    SetVisible(false);
}

// Leaving the page control removes this sheet from its page list before it is destroyed.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetParentComponent(TComponent* parent)
{
    // A page control as parent goes through SetPageControl, so the sheet also enters the page
    // list.
    if (auto* pageControl = dynamic_cast<TPageControl*>(parent))
        SetPageControl(pageControl);
    else
        TWinControl::SetParentComponent(parent);
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (pageControl == m_pageControl)
        return;
    if (m_pageControl)
        m_pageControl->RemovePage(this);
    SetParent(pageControl);
    if (pageControl)
        pageControl->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!m_pageControl)
        return -1;
    const auto& pages = m_pageControl->m_pages;
    // The sheet's position in the page list, counting sheets whose tabs are hidden.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index)
{
    if (m_pageControl)
        m_pageControl->MovePage(this, index);
}

int TTabSheet::TabIndex() const
{
    if (!m_pageControl || !m_tabVisible)
        return -1;
    // Counts only tab-visible sheets before this one: with A shown, B hidden and C shown, C's tab
    // index is 1.
    int index = 0;
    for (const TTabSheet* page : m_pageControl->m_pages) {
        if (page == this)
            return index;
        index += page->m_tabVisible ? 1 : 0;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (visible == m_tabVisible)
        return;
    m_tabVisible = visible;
    if (!m_pageControl)
        return;
    // Hiding the active sheet's tab moves activation to the next sheet with a visible tab, or to
    // none.
    if (!visible && m_pageControl->ActivePage() == this)
        m_pageControl->SetActivePage(m_pageControl->FindNextPage(this, true));
    m_pageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int index)
{
    m_imageIndex = index;
    if (m_pageControl)
        m_pageControl->UpdateTabs();
}

void TTabSheet::StoreText(const std::string& text)
{
    TWinControl::StoreText(text);
    // The caption is the tab text, so the tabs are rebuilt.
    if (m_pageControl)
        m_pageControl->UpdateTabs();
}

// ---- TPageControl -----------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

TPageControl::~TPageControl()
{
    // Back pointers are cleared so a sheet that outlives this control does not call RemovePage on
    // it later.
    for (TTabSheet* page : m_pages)
        page->m_pageControl = nullptr;
}

void TPageControl::CreateWnd()
{
    TCustomTabControl::CreateWnd();
    UpdateTabs();
}

void TPageControl::Loaded()
{
    TCustomTabControl::Loaded();
    // After streaming, the first tab-visible sheet becomes active if none was set: FindNextPage
    // from nullptr starts its search at index 0.
    if (!m_activePage)
        SetActivePage(FindNextPage(nullptr, true));
}

void TPageControl::InsertPage(TTabSheet* page)
{
    m_pages.push_back(page);
    page->m_pageControl = this;
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    // The successor is found before erasing, since FindNextPage needs the sheet's position to
    // search onward from it.
    TTabSheet* next = page == m_activePage ? FindNextPage(page, true) : m_activePage;
    std::erase(m_pages, page);
    page->m_pageControl = nullptr;
    if (page == m_activePage) {
        // Clearing the active sheet first makes SetActivePage see no old sheet, so the removed
        // sheet's visibility is left as is.
        m_activePage = nullptr;
        SetActivePage(next == page ? nullptr : next);
    }
    UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    std::erase(m_pages, page);
    // The index is clamped to the list without the sheet: moving one of three sheets to 10 puts it
    // last, at 2.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_pages.size())));
    m_pages.insert(m_pages.begin() + static_cast<std::ptrdiff_t>(at), page);
    UpdateTabs();
}

void TPageControl::UpdateTabs()
{
    if (!HandleAllocated())
        return;
    std::vector<std::string> texts;
    std::vector<int> images;
    for (const TTabSheet* page : m_pages) {
        // Only tab-visible sheets get a tab, so the tabs' order matches TabIndex().
        if (!page->TabVisible())
            continue;
        texts.push_back(page->Caption());
        images.push_back(page->ImageIndex());
    }
    SetTabItems(texts, images);
    // The window's tabs were just rebuilt, so the active sheet's tab is selected again.
    SelectTab(m_activePage ? m_activePage->TabIndex() : -1);
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const
{
    // Hidden-tab sheets report -1, so a tab index below 0 matches no sheet.
    for (TTabSheet* page : m_pages)
        if (page->TabIndex() == tabIndex && tabIndex >= 0)
            return page;
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->PageControl() != this)
        return;
    if (page == m_activePage) {
        // Reselecting the same sheet only puts its tab back in the window.
        SelectTab(page ? page->TabIndex() : -1);
        return;
    }
    TTabSheet* old = m_activePage;
    m_activePage = page;
    if (page) {
        // The new sheet is shown before the old one is hidden; this method fires no OnChange, its
        // callers do.
        page->BringToFront();
        page->SetVisible(true);
    }
    if (old)
        old->SetVisible(false);
    SelectTab(page ? page->TabIndex() : -1);
}

int TPageControl::ActivePageIndex() const { return m_activePage ? m_activePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index)
{
    SetActivePage(index >= 0 && index < PageCount() ? Pages(index) : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    const auto found = std::find(m_pages.begin(), m_pages.end(), current);
    int start = found == m_pages.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - m_pages.begin());
    for (int step = 1; step <= count; ++step) {
        // The index wraps both ways: with 3 sheets, starting at 0 and going back one step gives
        // ((0 - 1) % 3 + 3) % 3 = 2.
        const int index = ((start + (goForward ? step : -step)) % count + count) % count;
        TTabSheet* page = m_pages[static_cast<std::size_t>(index)];
        // Sheets without a visible tab and the starting sheet are skipped; if none qualifies the
        // result is null.
        if (page->TabVisible() && page != current)
            return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward)
{
    TTabSheet* page = FindNextPage(m_activePage, goForward);
    // OnChanging may veto the move; OnChange fires only after the sheet has switched.
    if (page && page != m_activePage && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

void TPageControl::TabChosen(int tabIndex)
{
    SetActivePage(PageForTab(tabIndex));
    Change();
}

void TPageControl::Dispatch(TMessage& message)
{
    // Ctrl+Tab with focus in this control or a child moves to the next page, and Shift+Ctrl+Tab to
    // the previous; a negative key state means the key is down.
    if (message.Msg == CM_DIALOGKEY && MessageKey(message) == VK_TAB && GetKeyState(VK_CONTROL) < 0 &&
        HandleAllocated() && (GetFocus() == Handle() || IsChild(Handle(), GetFocus()))) {
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        // A nonzero result marks the key as handled.
        message.Result = 1;
        return;
    }
    TCustomTabControl::Dispatch(message);
}
