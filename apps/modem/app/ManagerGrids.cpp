/*
 * Gives the main window's data grids their row painting and builds the phonebook's group filter. A
 * cell-params handler picks each row's background from its record number, and on the inbox it
 * highlights rows whose "R" field is true. A draw handler writes the record number into data
 * column 0. Both handlers read the grid's data set when they paint, so they follow whatever data
 * source the grid has at that time.
 */
#include "apps/modem/app/ManagerGrids.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"

#include <string>

namespace {

// An unread message of the inbox (its "R" ticked) on the row being painted.
bool UnreadRow(TDataSet& dataSet)
{
    const TField* read = dataSet.FindField("R");
    return read && read->AsBoolean();
}

} // namespace

TColor ManagerRowColour(int recNo, bool unread)
{
    if (unread)
        return clMenuHighlight;
    // Record 1 is odd and goes sky blue, record 2 money green, and so on alternating down the
    // grid.
    return recNo % 2 != 0 ? clSkyBlue : clMoneyGreen;
}

void PaintManagerGrid(TDBGridGx& grid, TManagerList list)
{
    const bool marksUnread = list == TManagerList::Inbox;
    grid.SetOnGetCellParams(TGetCellParamsEventGx::FromFunction(
        [&grid, marksUnread](TObject*, TColumnGx*, TFont* font, TColor& background, TGridDrawState) {
            TDataSet* dataSet = grid.DataLink().DataSet();
            if (!dataSet)
                return;
            const bool unread = marksUnread && UnreadRow(*dataSet);
            background = ManagerRowColour(dataSet->RecNo(), unread);
            // Dark text would not read on the highlight.
            if (unread)
                font->SetColor(clHighlightText);
        }));
    grid.SetOnDrawColumnCell(TDrawColumnCellEventGx::FromFunction(
        [&grid](TObject*, const TRect& rect, int dataCol, TColumnGx*, TGridDrawState) {
            TDataSet* dataSet = grid.DataLink().DataSet();
            if (dataCol != 0 || !dataSet || dataSet->RecNo() == -1)
                return;
            grid.Canvas()->TextOut(rect.left + 3, rect.top + 2, std::to_string(dataSet->RecNo()));
        }));
}

std::string PhonebookGroupFilter(int tabIndex)
{
    // Tab 0 and any index outside 1-3 give an empty filter; tab 2 gives "(GROUP = 2)".
    if (tabIndex < 1 || tabIndex > 3)
        return {};
    return "(GROUP = " + std::to_string(tabIndex) + ")";
}
