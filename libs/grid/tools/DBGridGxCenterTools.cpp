/*
 * Connects the grid core's centre hooks to the import/export and text-locate tools.
 * RegisterGridCenterTools installs the clipboard, locate and data-set-features hooks.
 */
#include "libs/grid/tools/DBGridGxCenterTools.h"

#include "libs/grid/core/DBGridGxCenterHooks.h"
#include "libs/grid/tools/DBGridGxImpExp.h"
#include "libs/grid/tools/DBGridGxImpExpGrid.h"
#include "libs/grid/tools/DBGridGxLocateText.h"
#include "libs/grid/tools/PropFilerGx.h"

namespace {

// The centre's actions work on what is selected, never on the whole data set.
void RunClipboardAction(TCustomDBGridGx& grid, TGridClipboardActionGx action)
{
    TDBGridGxImpExpAdapter adapter(grid);
    // An action not listed here does nothing.
    switch (action) {
    case gcaCutGx:
        CutGridSelection(adapter, false);
        break;
    case gcaCopyGx:
        CopyGridSelection(adapter, false);
        break;
    case gcaPasteGx:
        PasteIntoGrid(adapter, false);
        break;
    case gcaDeleteGx:
        DeleteGridSelection(adapter, false);
        break;
    }
}

bool LocateText(TCustomDBGridGx& grid, const TGridLocateRequestGx& request)
{
    // Direction and match type are cast to the locate tool's own enums, so the two enum orders
    // must agree.
    return GridLocateText(&grid, request.FieldName, request.Text, request.Options,
                          static_cast<TLocateTextDirectionGx>(request.Direction),
                          static_cast<TLocateTextMatchTypeGx>(request.MatchType), request.TreeRange);
}

// Passes straight through to FeaturesForDataSet.
IGridDataSetFeaturesGx* Features(const TObject* dataSet) { return FeaturesForDataSet(dataSet); }

} // namespace

void RegisterGridCenterTools()
{
    SetGridClipboardHook(&RunClipboardAction);
    SetGridLocateTextHook(&LocateText);
    SetGridDataSetFeaturesHook(&Features);
}
