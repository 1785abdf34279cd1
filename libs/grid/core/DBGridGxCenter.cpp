/*
 * Implements the process-wide grid centre and the file-scope hook pointers that the tools library
 * installs. Each data-set-dependent operation is tried in a fixed order: first an assigned centre
 * event, then the data set's features found through the features hook, then a library default. The
 * centre keeps a list of registered grids and one shared popup menu for every indicator title.
 * SharedMenu builds that menu's six shared items once and empties the menu on every call.
 * FillIndicatorTitleMenu then binds the chosen items to one grid and appends copies of the grid's
 * own dropdown menu.
 */
#include "libs/grid/core/DBGridGxCenter.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxFindDialogHook.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxIndicatorTitle.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"

#include <algorithm>

CLASSLIB_IMPLEMENT_CLASS(TColumnGxMenuItem, TMenuItem, ComponentCreator<TColumnGxMenuItem>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBGridGxMenuItem, TMenuItem, ComponentCreator<TDBGridGxMenuItem>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBGridGxCenter, TPersistent, DefaultCreator<TDBGridGxCenter>, nullptr)

namespace {

// Null until SetGridCenter; the destructor resets it when the centre being destroyed is the
// current one, so GridCenter() never returns a freed centre.
TDBGridGxCenter* g_center = nullptr;
TGridClipboardHookGx g_clipboardHook = nullptr;
TGridLocateTextHookGx g_locateTextHook = nullptr;
// While this is null, FeaturesOf returns null for every grid, so each routed operation falls
// through to its default or to false.
TGridDataSetFeaturesHookGx g_featuresHook = nullptr;

struct TSharedItemGx {
    const char* Caption;
    TDBGridGxEditAction EditAction;
};
// The shared items after "Visible columns", in menu order; the action number is the index + 1.
constexpr TSharedItemGx EditItems[] = {
    {"Cut", geaCutGx},
    {"Copy", geaCopyGx},
    {"Paste", geaPasteGx},
    {"Delete", geaDeleteGx},
    {"Select All", geaSelectAllGx},
};

} // namespace

void SetGridClipboardHook(TGridClipboardHookGx hook) { g_clipboardHook = hook; }
TGridClipboardHookGx GridClipboardHook() { return g_clipboardHook; }
void SetGridLocateTextHook(TGridLocateTextHookGx hook) { g_locateTextHook = hook; }
TGridLocateTextHookGx GridLocateTextHook() { return g_locateTextHook; }
void SetGridDataSetFeaturesHook(TGridDataSetFeaturesHookGx hook) { g_featuresHook = hook; }
TGridDataSetFeaturesHookGx GridDataSetFeaturesHook() { return g_featuresHook; }

TDBGridGxCenter* GridCenter() { return g_center; }
void SetGridCenter(TDBGridGxCenter* center) { g_center = center; }

// ---- Menu items ---------------------------------------------------------------------------------------------------

void TColumnGxMenuItem::Click()
{
    // The base click runs first; an item with no bound column does nothing more.
    TMenuItem::Click();
    if (m_column)
        m_column->SetVisible(!m_column->Visible());
}

void TDBGridGxMenuItem::Click()
{
    TMenuItem::Click();
    // Action 0 ("Visible columns"), out-of-range actions and items with no grid (for example after
    // UnregisterGrid) do nothing. Action n runs EditItems[n - 1], so action 3 runs index 2,
    // geaPasteGx.
    if (!m_grid || m_action < 1 || m_action > SelectAllAction)
        return;
    m_grid->ExecuteEditAction(EditItems[m_action - 1].EditAction);
}

// ---- The centre ---------------------------------------------------------------------------------------------------

TDBGridGxCenter::TDBGridGxCenter() = default;

TDBGridGxCenter::~TDBGridGxCenter()
{
    if (g_center == this)
        g_center = nullptr;
    // The loop walks a copy, so it stays valid if CenterGone changes m_grids, for example through
    // UnregisterGrid.
    for (TCustomDBGridGx* grid : std::vector<TCustomDBGridGx*>(m_grids))
        grid->CenterGone(this);
    // The menu holds the shared items without owning them: take them out before freeing either.
    if (m_menu) {
        for (TDBGridGxMenuItem* item : m_items)
            if (item && item->Parent())
                item->Parent()->Remove(item);
        delete m_menu;
    }
    // The shared items are made with no owner, so the centre frees them itself; entries stay null
    // if the menu was never built, and deleting null does nothing.
    for (TDBGridGxMenuItem* item : m_items)
        delete item;
}

void TDBGridGxCenter::RegisterGrid(TCustomDBGridGx* grid)
{
    // A grid that is already registered is not added twice.
    if (!IsGridRegistered(grid))
        m_grids.push_back(grid);
}

bool TDBGridGxCenter::IsGridRegistered(TCustomDBGridGx* grid) const
{
    return std::ranges::find(m_grids, grid) != m_grids.end();
}

void TDBGridGxCenter::UnregisterGrid(TCustomDBGridGx* grid)
{
    // Erases every occurrence; a grid that was never registered leaves the list unchanged.
    std::erase(m_grids, grid);
    for (TDBGridGxMenuItem* item : m_items) {
        if (!item || item->Grid() != grid)
            continue;
        item->SetGrid(nullptr);
        // "Visible columns" also drops its column sub-items, which point at the departing grid's
        // columns.
        if (item->Action() == 0)
            item->Clear();
    }
}

IGridDataSetFeaturesGx* TDBGridGxCenter::FeaturesOf(TCustomDBGridGx& grid)
{
    TDataSet* dataSet = grid.DataLink().DataSet();
    // Null when no features hook is installed or the grid has no data set.
    return g_featuresHook && dataSet ? g_featuresHook(dataSet) : nullptr;
}

bool TDBGridGxCenter::LocateText(TCustomDBGridGx& grid, const TGridLocateRequestGx& request)
{
    if (IGridDataSetFeaturesGx* features = FeaturesOf(grid)) {
        bool found = false;
        // True means the features handled the search, and their `found` is the answer even when it
        // is false. False falls through to the library's text search hook, and with no hook the
        // result is not found.
        if (features->LocateText(grid, request, found))
            return found;
    }
    return g_locateTextHook && g_locateTextHook(grid, request);
}

bool TDBGridGxCenter::DataSetQuery(TCustomDBGridGx& grid, TGridDataSetQueryGx query)
{
    IGridDataSetFeaturesGx* features = FeaturesOf(grid);
    return features && features->DataSetQuery(grid, query);
}

bool TDBGridGxCenter::DoLocateText(TCustomDBGridGx& grid, const TGridLocateRequestGx& request)
{
    if (!m_onLocateText)
        return LocateText(grid, request);
    // An assigned event replaces LocateText entirely; `found` starts false, so an event that never
    // sets it reports not found.
    bool found = false;
    m_onLocateText(&grid, request, found);
    return found;
}

bool TDBGridGxCenter::DoDataSetQuery(TCustomDBGridGx& grid, TGridDataSetQueryGx query)
{
    // There is no event for queries; it forwards to the virtual so that a subclass override still
    // applies.
    return DataSetQuery(grid, query);
}

void TDBGridGxCenter::ApplyFilter(TCustomDBGridGx& grid)
{
    if (m_onApplyFilter)
        m_onApplyFilter(&grid);
    else
        DataSetApplyFilter(grid);
}

void TDBGridGxCenter::ApplySorting(TCustomDBGridGx& grid)
{
    if (m_onApplySorting)
        m_onApplySorting(&grid);
    else
        DataSetApplySorting(grid);
}

bool TDBGridGxCenter::ExecuteFindDialog(TCustomDBGridGx& grid, const std::string& text, bool modal)
{
    // The features' dialog wins when it takes the request. Otherwise true means only that the
    // library's dialog was opened, not that anything was found.
    if (IGridDataSetFeaturesGx* features = FeaturesOf(grid); features && features->ExecuteFindDialog(grid, text, modal))
        return true;
    const TGridFindDialogHookGx dialog = GridFindDialogHook();
    if (!dialog)
        return false;
    dialog(grid, text, modal);
    return true;
}

bool TDBGridGxCenter::DoMoveRecords(TCustomDBGridGx& grid, const std::vector<std::string>& bookmarks, int toRecNo,
                                    int treeLevel, bool checkOnly)
{
    if (!m_onMoveRecords)
        return MoveRecords(grid, bookmarks, toRecNo, treeLevel, checkOnly);
    // Works like DoLocateText: an event that leaves `moved` unset reports no move.
    bool moved = false;
    m_onMoveRecords(&grid, bookmarks, toRecNo, treeLevel, checkOnly, moved);
    return moved;
}

// A data set whose class filters itself gets the conditions; any other is filtered in memory.
void TDBGridGxCenter::DataSetApplyFilter(TCustomDBGridGx& grid)
{
    // Only features that answer gdqFiltersItselfGx get the filter; without features, or when they
    // decline, the filter row filters in memory.
    if (IGridDataSetFeaturesGx* features = FeaturesOf(grid);
        features && features->DataSetQuery(grid, gdqFiltersItselfGx))
        features->ApplyFilter(grid);
    else
        grid.FilterRow().ApplyInMemory();
}

void TDBGridGxCenter::DataSetApplySorting(TCustomDBGridGx& grid)
{
    // Without features, automatic sorting does nothing.
    if (IGridDataSetFeaturesGx* features = FeaturesOf(grid))
        features->ApplySorting(grid);
}

// Records move only where the data set's features know how.
bool TDBGridGxCenter::MoveRecords(TCustomDBGridGx& grid, const std::vector<std::string>& bookmarks, int toRecNo,
                                  int treeLevel, bool checkOnly)
{
    IGridDataSetFeaturesGx* features = FeaturesOf(grid);
    return features && features->MoveRecords(grid, bookmarks, toRecNo, treeLevel, checkOnly);
}

TPopupMenu* TDBGridGxCenter::DoFillIndicatorTitleMenu(TCustomDBGridGx& grid)
{
    // With an event assigned, the menu stays null unless the event sets it, and a null result
    // means no menu.
    TPopupMenu* menu = nullptr;
    if (m_onFillIndicatorTitleMenu)
        m_onFillIndicatorTitleMenu(&grid, menu);
    else
        FillIndicatorTitleMenu(grid, menu);
    return menu;
}

void TDBGridGxCenter::DoIndicatorTitleHook(TCustomDBGridGx& grid)
{
    if (m_onIndicatorTitleHook)
        m_onIndicatorTitleHook(&grid);
    else
        IndicatorTitleHook(grid);
}

// ---- The indicator title's menu -----------------------------------------------------------------------------------

TPopupMenu& TDBGridGxCenter::SharedMenu()
{
    // Created on first use with the screen as owner. Item i gets action i, and the caption
    // "Visible columns" for i = 0, else EditItems[i - 1]; for example, i = 2 gives "Copy" with
    // action 2.
    if (!m_menu) {
        m_menu = new TPopupMenu(Screen);
        m_menu->SetName("DBGridGxIndicatorTitlePopupMenu");
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            m_items[i] = new TDBGridGxMenuItem(nullptr);
            m_items[i]->SetCaption(i == 0 ? "Visible columns" : EditItems[i - 1].Caption);
            m_items[i]->SetAction(static_cast<int>(i));
        }
    }
    // The shared items are taken out; the copies of a grid's own menu items are the menu's and go.
    TMenuItem& root = *m_menu->Items();
    // Taking items from the end keeps Count() - 1 a valid index after each removal.
    while (root.Count() > 0) {
        TMenuItem* item = root.Items(root.Count() - 1);
        if (item->Owner() == m_menu)
            root.Delete(root.Count() - 1);
        else
            root.Remove(item);
    }
    return *m_menu;
}

void TDBGridGxCenter::FillIndicatorTitleMenu(TCustomDBGridGx& grid, TPopupMenu*& menu)
{
    // The result is always the shared menu, emptied by SharedMenu, so every call rebuilds it for
    // this grid.
    menu = &SharedMenu();
    TDBGridGxIndicatorTitle& title = *grid.IndicatorTitle();
    if (title.UseGlobalMenu()) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            // Flag values equal the indexes of m_items, so gmiCopyGx (2) selects m_items[2],
            // "Copy".
            if (!m_menuItemSet.Contains(static_cast<TDBGridGxMenuItemFlag>(i)))
                continue;
            TDBGridGxMenuItem* item = m_items[i];
            // The item stays bound to this grid until the next fill or until UnregisterGrid.
            item->SetGrid(&grid);
            if (i == 0) {
                FillVisibleColumns(grid);
            } else {
                const TDBGridGxEditAction action = EditItems[i - 1].EditAction;
                // Enabled only when the grid lists the action and can carry it out now.
                item->SetEnabled(grid.EditActions().Contains(action) && grid.CanEditAction(action));
            }
            menu->Items()->Add(item);
        }
    }
    if (TPopupMenu* own = title.DropdownMenu())
        CopyDropdownMenu(*own, *menu);
}

void TDBGridGxCenter::FillVisibleColumns(TCustomDBGridGx& grid)
{
    TDBGridGxMenuItem& visibleColumns = *m_items[gmiVisibleColumnsGx];
    // The list is rebuilt on every fill; columns whose title caption is empty are left out.
    visibleColumns.Clear();
    TDBGridColumnsGx& columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TColumnGx* column = columns.ColumnAt(i);
        const std::string caption = column->Title()->Caption();
        if (caption.empty())
            continue;
        auto* item = new TColumnGxMenuItem(&visibleColumns);
        item->SetCaption(caption);
        item->SetChecked(column->Visible());
        item->SetColumn(column);
        visibleColumns.Add(item);
    }
}

void TDBGridGxCenter::CopyDropdownMenu(const TPopupMenu& source, TPopupMenu& target)
{
    TMenuItem& items = *target.Items();
    // The separator goes in only when shared items come before it, so a menu holding only the
    // grid's items starts with no line.
    if (items.Count() > 0) {
        auto* line = new TMenuItem(&target);
        line->SetCaption(cLineCaption);
        items.Add(line);
    }
    // Only the source's top-level items are copied; their sub-items are not.
    for (int i = 0; i < source.Items()->Count(); ++i) {
        const TMenuItem& from = *source.Items()->Items(i);
        auto* copy = new TMenuItem(&target);
        copy->SetAutoCheck(from.AutoCheck());
        copy->SetAutoHotkeys(from.AutoHotkeys());
        copy->SetAutoLineReduction(from.AutoLineReduction());
        if (from.Bitmap())
            copy->SetBitmap(from.Bitmap());
        copy->SetBreak(from.Break());
        copy->SetCaption(from.Caption());
        copy->SetRadioItem(from.RadioItem());
        copy->SetGroupIndex(from.GroupIndex());
        copy->SetChecked(from.Checked());
        copy->SetSubMenuImages(from.SubMenuImages());
        copy->SetDefault(from.Default());
        copy->SetEnabled(from.Enabled());
        copy->SetHelpContext(from.HelpContext());
        copy->SetHint(from.Hint());
        copy->SetImageIndex(from.ImageIndex());
        copy->SetShortCut(from.ShortCut());
        copy->SetVisible(from.Visible());
        // The copy keeps the source's handlers, so clicking the copy runs the same OnClick as the
        // grid's own item.
        copy->SetOnClick(from.OnClick());
        copy->SetOnDrawItem(from.OnDrawItem());
        copy->SetOnMeasureItem(from.OnMeasureItem());
        items.Add(copy);
    }
}
