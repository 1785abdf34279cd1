/*
 * Maps the standard edit actions (copy, paste, cut, select all, delete) onto the grid's own edit
 * actions. The action framework calls UpdateAction to enable or disable an action and
 * ExecuteAction to run it. Both answer only while the grid has the focus and the action is one of
 * the five. CanEditAction decides from the data link, the selection type, read-only state and the
 * allowed operations. ExecuteEditAction selects all itself and passes the other four to the
 * clipboard hook.
 */
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxCenterHooks.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/forms/StdActns.h"
#include "platform/winapi/user/Clipboard.h"

#include <optional>

namespace {

// What a paste can take: the grids' own cell format, which the clipboard actions write, or text.
[[nodiscard]] bool ClipboardHasGridData()
{
    // The grid format is registered by name, so every grid in the process gets the same format id.
    return IsClipboardFormatAvailable(RegisterClipboardFormatA("VCLDBIF")) ||
           IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

[[nodiscard]] std::optional<TDBGridGxEditAction> EditActionOf(const TBasicAction& action)
{
    if (dynamic_cast<const TEditCopy*>(&action))
        return geaCopyGx;
    if (dynamic_cast<const TEditPaste*>(&action))
        return geaPasteGx;
    if (dynamic_cast<const TEditCut*>(&action))
        return geaCutGx;
    if (dynamic_cast<const TEditSelectAll*>(&action))
        return geaSelectAllGx;
    if (dynamic_cast<const TEditDelete*>(&action))
        return geaDeleteGx;
    return std::nullopt;
}

} // namespace

bool TCustomDBGridGx::ExecuteAction(TBasicAction& action)
{
    const std::optional<TDBGridGxEditAction> kind = EditActionOf(action);
    // Returning false leaves the action to other targets: when the grid is unfocused, the action
    // is not in m_editActions, or it cannot run now.
    if (!kind || !Focused() || !m_editActions.Contains(*kind) || !CanEditAction(*kind))
        return false;
    ExecuteEditAction(*kind);
    return true;
}

bool TCustomDBGridGx::UpdateAction(TBasicAction& action)
{
    const std::optional<TDBGridGxEditAction> kind = EditActionOf(action);
    auto* shown = dynamic_cast<TCustomAction*>(&action);
    // Only a TCustomAction can be enabled or disabled; other actions stay with other targets.
    if (!kind || !shown || !Focused())
        return false;
    shown->SetEnabled(m_editActions.Contains(*kind) && CanEditAction(*kind));
    return true;
}

bool TCustomDBGridGx::CanEditAction(TDBGridGxEditAction action)
{
    if (!m_dataLink->Active())
        return false;
    TDataSet* dataSet = m_dataLink->DataSet();
    const TDBGridGxSelectionType kind = m_selection->SelectionType();
    const bool modifiable = !m_readOnly && dataSet->CanModify();
    switch (action) {
    case geaCopyGx:
        return kind != gstNon;
    case geaPasteGx:
        return modifiable && ClipboardHasGridData() &&
               (dataSet->State() == dsInsert || m_allowedOperations.Contains(alopUpdateGx));
    case geaCutGx:
        // Cut is allowed only where both the copy and the delete of the same selection are.
        return CanEditAction(geaCopyGx) && CanEditAction(geaDeleteGx);
    case geaSelectAllGx:
        return !dataSet->IsEmpty() && m_allowedSelections.Contains(gstAll);
    case geaDeleteGx:
        if (!modifiable || dataSet->IsEmpty())
            return false;
        if (kind == gstRecordBookmarks || kind == gstAll)
            return m_allowedOperations.Contains(alopDeleteGx);
        // Deleting a rectangle or columns changes field values rather than removing records, so it
        // needs the update permission instead of the delete one.
        return (kind == gstRectangle || kind == gstColumns) && m_allowedOperations.Contains(alopUpdateGx);
    }
    return false;
}

// Cut, copy, paste and delete are the tools library's clipboard actions; without them they do
// nothing.
void TCustomDBGridGx::ExecuteEditAction(TDBGridGxEditAction action)
{
    if (action == geaSelectAllGx) {
        m_selection->SelectAll();
        return;
    }
    // The array is indexed by the action's value, so its order must match the enumeration's order
    // for cut, copy, paste and delete; select all has already returned above.
    constexpr TGridClipboardActionGx clipboardActions[] = {gcaCutGx, gcaCopyGx, gcaPasteGx, gcaDeleteGx};
    if (const TGridClipboardHookGx hook = GridClipboardHook())
        hook(*this, clipboardActions[action]);
}
