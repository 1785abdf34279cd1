/*
 * Implements the indicator title's behaviour: a press either pops up a menu hung from the title's
 * bottom-left corner or, when the title is not a button, toggles select-all in a multi-select
 * grid. The drop-down menu is held through a small owner-less component that asks the menu for
 * free notification, so a freed menu reads back as null. Changing the pressed state or the
 * drop-down sign repaints cell (0, 0), the cell whose pressed look the grid's FixedCellPressed
 * reports.
 */
#include "libs/grid/core/columns/DBGridGxIndicatorTitle.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/forms/Menus.h"

namespace {

// The defaults registered here match the members' initial values in the class.
void DescribeIndicatorTitle(TClassBuilder& c)
{
    using C = TDBGridGxIndicatorTitle;
    c.Object("DropdownMenu", &C::DropdownMenu, &C::SetDropdownMenu);
    c.Boolean("ShowDropDownSign", &C::ShowDropDownSign, &C::SetShowDropDownSign).Default(false);
    c.Boolean("TitleButton", &C::TitleButton, &C::SetTitleButton).Default(false);
    c.Boolean("UseGlobalMenu", &C::UseGlobalMenu, &C::SetUseGlobalMenu).Default(true);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TDBGridGxIndicatorTitle, TPersistent, nullptr, DescribeIndicatorTitle)

// Holds the drop-down menu and hears when it is freed.
class TDBGridGxIndicatorTitle::TMenuReference : public TComponent {
public:
    // No owner: the title's unique_ptr alone destroys it.
    TMenuReference() : TComponent(nullptr) {}
    // Drops the notification so a menu that outlives this object does not notify a destroyed
    // component.
    ~TMenuReference() override { Set(nullptr); }
    TMenuReference(const TMenuReference&) = delete;
    TMenuReference& operator=(const TMenuReference&) = delete;

    [[nodiscard]] TPopupMenu* Menu() const { return m_menu; }
    // The old menu's notification is removed before switching, so at most one menu notifies this
    // object; setting the same menu again removes and re-adds it.
    void Set(TPopupMenu* menu)
    {
        if (m_menu)
            m_menu->RemoveFreeNotification(this);
        m_menu = menu;
        if (m_menu)
            m_menu->FreeNotification(this);
    }

protected:
    // Clearing on opRemove keeps DropdownMenu from ever handing out a freed menu.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == m_menu)
            m_menu = nullptr;
    }

private:
    TPopupMenu* m_menu = nullptr;
};

TDBGridGxIndicatorTitle::TDBGridGxIndicatorTitle(TCustomDBGridGx& grid)
    : m_grid(grid), m_dropdownMenu(std::make_unique<TMenuReference>())
{
}

TDBGridGxIndicatorTitle::~TDBGridGxIndicatorTitle() = default;

TPopupMenu* TDBGridGxIndicatorTitle::DropdownMenu() const { return m_dropdownMenu->Menu(); }

void TDBGridGxIndicatorTitle::SetDropdownMenu(TPopupMenu* menu) { m_dropdownMenu->Set(menu); }

void TDBGridGxIndicatorTitle::SetShowDropDownSign(bool value)
{
    if (value == m_showDropDownSign)
        return;
    m_showDropDownSign = value;
    // The indicator title is cell (0, 0), so only that cell is repainted.
    m_grid.InvalidateCell(0, 0);
}

void TDBGridGxIndicatorTitle::SetPressed(bool value)
{
    if (value == m_pressed)
        return;
    m_pressed = value;
    m_grid.InvalidateCell(0, 0);
    // Update draws the new look at once instead of waiting for a later paint.
    m_grid.Update();
}

bool TDBGridGxIndicatorTitle::Click()
{
    TDBGridGxCenter* center = m_grid.Center();
    // The centre's hook runs on every press, before either branch.
    if (center)
        center->DoIndicatorTitleHook(m_grid);
    if (!m_titleButton) {
        TDBGridGxSelection& selection = m_grid.DataSelection();
        if (!m_grid.Options().Contains(dgMultiSelect) || !m_grid.DataLink().Active() ||
            !m_grid.AllowedSelections().Contains(gstAll))
            return false;
        // Any selection is cleared; only an empty selection becomes select-all.
        if (selection.SelectionType() != gstNon)
            selection.Clear();
        else
            selection.SelectAll();
        return true;
    }
    // A set handler decides alone, even when it leaves the menu null; the centre is asked only
    // without one.
    TPopupMenu* menu = nullptr;
    if (m_onBuildMenu)
        m_onBuildMenu(&m_grid, menu);
    else if (center)
        menu = center->DoFillIndicatorTitleMenu(m_grid);
    if (!menu)
        return true;
    // A menu built for this click alone, owned by nobody, goes once it has been shown.
    const std::unique_ptr<TPopupMenu> ownMenu(menu->Owner() ? nullptr : menu);
    // An empty menu is not shown but, if unowned, is still freed on return.
    if (menu->Items()->Count() > 0)
        Popup(*menu);
    return true;
}

// The menu hangs from the title's bottom-left corner; the title stays down while it is up.
void TDBGridGxIndicatorTitle::Popup(TPopupMenu& menu)
{
    const TRect cell = m_grid.CellRect(0, 0);
    const TPoint corner = m_grid.ClientToScreen(TPoint{cell.left, cell.bottom});
    SetPressed(true);
    menu.SetPopupComponent(&m_grid);
    try {
        menu.Popup(corner.x, corner.y);
    } catch (...) {
        // Pressed is reset on both paths so the title is never left drawn down.
        SetPressed(false);
        throw;
    }
    SetPressed(false);
}

// ---- The grid's side ----------------------------------------------------------------------------------------------

bool TCustomDBGridGx::FixedCellPressed(int col, int row) const
{
    // Only cell (0, 0) can be pressed, and only while an indicator title exists.
    return col == 0 && row == 0 && m_indicatorTitle && m_indicatorTitle->Pressed();
}
