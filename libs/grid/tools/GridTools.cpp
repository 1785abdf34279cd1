/*
 * Gathers the registration calls of the centre tools, find dialog, cell drop-downs, filter editor
 * and special rows into one start-up call.
 */
#include "libs/grid/tools/GridTools.h"

#include "libs/grid/tools/DBGridGxCellDropDowns.h"
#include "libs/grid/tools/DBGridGxCenterTools.h"
#include "libs/grid/tools/DBGridGxFilterEditor.h"
#include "libs/grid/tools/DBGridGxFindDlgs.h"
#include "libs/grid/tools/ListExtraRowGx.h"

void RegisterGridTools()
{
    RegisterGridCenterTools();
    RegisterGridFindDialog();
    RegisterGridCellDropDowns();
    RegisterInplaceFilterEditor();
    RegisterColumnSpecialRows();
}
