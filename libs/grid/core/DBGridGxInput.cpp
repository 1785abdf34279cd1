#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/filterrow/DBGridGxFilterRow.h"

#include "libs/grid/core/DBGridGxCellHint.h"
#include "libs/grid/core/DBGridGxCenter.h"
#include "libs/grid/core/DBGridGxFindDialogHook.h"
#include "libs/grid/core/DBGridGxIncSearch.h"
#include "libs/grid/core/DBGridGxRecordMoving.h"
#include "libs/grid/core/DBGridGxSelectionInput.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Hints.h"

#include <algorithm>

namespace {

TGridFindDialogHookGx FindDialogHook = nullptr;

} // namespace

void SetGridFindDialogHook(TGridFindDialogHookGx hook) { FindDialogHook = hook; }

TGridFindDialogHookGx GridFindDialogHook() { return FindDialogHook; }

// ---- Moving through the records --------------------------------------------------------------------------------------

// A row chosen in the base grid (mouse, its own keys) moves the data set to that row's record.
bool TCustomDBGridGx::SelectCell(int col, int row)
{
    // Leaving a cell for another column writes what was typed there into its own field first.
    if (col != Col() && m_dataLink->Active() && m_dataLink->EditorChanged())
        m_dataLink->UpdateRecord();
    if (m_syncingRow || !m_dataLink->Active() || row < m_titleOffset)
        return true;
    const int distance = row - m_titleOffset - m_dataLink->ActiveRecord();
    if (distance == 0)
        return true;
    (void)m_dataLink->MoveRecordBy(distance);
    // The link's notification has put the current cell on the record's row; the column chosen
    // follows it there.
    if (col != Col() && col >= m_indicatorOffset && col < ColCount()) {
        m_syncingRow = true;
        try {
            MoveCurrent(col, Row(), true, false);
        } catch (...) {
            m_syncingRow = false;
            throw;
        }
        m_syncingRow = false;
    }
    return false;
}

void TCustomDBGridGx::KeyDown(WORD& key, TShiftState shift)
{
    if (!m_dataLink->Active()) {
        TCustomGridGx::KeyDown(key, shift);
        return;
    }
    if (key == VK_ESCAPE && !m_incSearch->ControlKey(key)) {
        CancelEditorChange();
        (void)m_selectionInput->Key(key, shift);
        // A drag in progress (sizing, moving columns or records) ends where it began.
        (void)Perform(WM_CANCELMODE, 0, 0);
        key = 0;
        return;
    }
    if (m_incSearch->ControlKey(key) || m_selectionInput->Key(key, shift) || ClipboardKey(key, shift) ||
        (shift.Contains(ssCtrl) ? ControlKey(key, shift) : PlainKey(key, shift))) {
        key = 0;
        return;
    }
    TCustomGridGx::KeyDown(key, shift);
}

void TCustomDBGridGx::KeyPress(char& key)
{
    if (m_filterRow->TypeKey(key)) {
        key = 0;
        return;
    }
    if (TColumnGx* column = KeyedColumn(); column && m_incSearch->Applies() && m_incSearch->Key(key, *column)) {
        key = 0;
        return;
    }
    // With dghEnterAsTab the key-down has already moved on: the character that follows it has
    // nothing left to do.
    if (key == '\r' && m_optionsGx.Contains(dghEnterAsTab)) {
        key = 0;
        return;
    }
    // Enter writes the typed text into the field before the base grid closes the editor.
    if (key == '\r')
        PostEditorText();
    TCustomGridGx::KeyPress(key);
}

// Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste, Ctrl+X and Shift+Delete cut, when
// the grid takes that action and it can be done now.
bool TCustomDBGridGx::ClipboardKey(WORD key, TShiftState shift)
{
    const bool control = shift == TShiftState{ssCtrl};
    const bool shifted = shift == TShiftState{ssShift};
    TDBGridGxEditAction action{};
    if (control && (key == 'C' || key == VK_INSERT))
        action = geaCopyGx;
    else if ((control && key == 'V') || (shifted && key == VK_INSERT))
        action = geaPasteGx;
    else if ((control && key == 'X') || (shifted && key == VK_DELETE))
        action = geaCutGx;
    else
        return false;
    if (EditorShowing() && action != geaCopyGx)
        return false;
    if (m_editActions.Contains(action) && CanEditAction(action))
        ExecuteEditAction(action);
    return true;
}

bool TCustomDBGridGx::ControlKey(WORD key, TShiftState shift)
{
    TDataSet* dataSet = m_dataLink->DataSet();
    const bool extend = shift.Contains(ssShift) && m_options.Contains(dgMultiSelect);
    m_selectionInput->NavigationKey(key, shift);
    switch (key) {
    case VK_UP:
    case VK_PRIOR:
        m_selectionInput->MoveToScreenEdge(-1, extend);
        return true;
    case VK_DOWN:
    case VK_NEXT:
        m_selectionInput->MoveToScreenEdge(1, extend);
        return true;
    case VK_HOME:
        dataSet->First();
        return true;
    case VK_END:
        dataSet->Last();
        return true;
    case VK_DELETE:
        ConfirmAndDelete();
        return true;
    case VK_OEM_7:
        CopyPreviousRecordValue();
        return true;
    case 'F':
        return OpenFindDialog();
    default:
        return false;
    }
}

bool TCustomDBGridGx::PlainKey(WORD key, TShiftState shift)
{
    TDataSet* dataSet = m_dataLink->DataSet();
    const int page = std::max(1, m_dataLink->RecordCount());
    m_selectionInput->NavigationKey(key, shift);
    switch (key) {
    case VK_RETURN:
        // Enter as Tab moves on the key itself, so that a key-down without its character moves
        // too; the typed text goes into the field first.
        if (!m_optionsGx.Contains(dghEnterAsTab))
            return false;
        PostEditorText();
        TabToNextCell(shift.Contains(ssShift));
        return true;
    case VK_UP:
        // Up leaves a new record nothing was typed into; from the first record it goes into the
        // filter row.
        if (dataSet->State() == dsInsert && !dataSet->Modified() && !m_dataLink->EditorChanged())
            dataSet->Cancel();
        else if (!m_selectionInput->MoveRows(-1, shift) && shift.Empty())
            m_filterRow->ShowEditor(SelectedIndex());
        return true;
    case VK_DOWN:
        if (!m_selectionInput->MoveRows(1, shift) && shift.Empty() && CanAppendByKey())
            dataSet->Append();
        return true;
    case VK_PRIOR:
        (void)m_selectionInput->MoveRows(-page, shift);
        return true;
    case VK_NEXT:
        (void)m_selectionInput->MoveRows(page, shift);
        return true;
    case VK_HOME:
    case VK_END:
        if (!m_options.Contains(dgRowSelect))
            return false;
        key == VK_HOME ? dataSet->First() : dataSet->Last();
        return true;
    case VK_INSERT:
        if (!shift.Empty())
            return false;
        InsertByKey();
        return true;
    case VK_DELETE:
        return shift.Empty() && ClearSteppedCell();
    case VK_SPACE:
        // Row-select grids too: the tick follows the column's right to change, not the selection.
        if (TColumnGx* column = KeyedColumn(); column && column->SteppedCell() && ColumnCanToggle(*column)) {
            StepCellValue(*column, shift.Contains(ssShift));
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TCustomDBGridGx::CanAppendByKey() const
{
    const TDataSet* dataSet = m_dataLink->DataSet();
    return m_options.Contains(dgEditing) && !m_readOnly && dataSet->CanModify() && !m_dataLink->ReadOnly() &&
           m_allowedOperations.Contains(alopAppendGx) && dataSet->State() != dsInsert;
}

// Insert: a new record before the current one, or at the end when only appending is allowed.
void TCustomDBGridGx::InsertByKey()
{
    TDataSet* dataSet = m_dataLink->DataSet();
    if (m_readOnly || !m_options.Contains(dgEditing) || !dataSet->CanModify() || m_dataLink->ReadOnly())
        return;
    if (m_allowedOperations.Contains(alopInsertGx)) {
        m_selection->Clear();
        dataSet->Insert();
    } else if (m_allowedOperations.Contains(alopAppendGx)) {
        m_selection->Clear();
        dataSet->Append();
    }
}

void TCustomDBGridGx::PostEditorText()
{
    if (!m_options.Contains(dgAlwaysShowEditor) && EditorShowing())
        m_dataLink->UpdateRecord();
}

// Enter as Tab: the next cell of the row, or the first of the next record at the row's end
// (Shift: backwards).
void TCustomDBGridGx::TabToNextCell(bool backwards)
{
    WORD tab = VK_TAB;
    TCustomGridGx::KeyDown(tab, backwards ? TShiftState{ssShift} : TShiftState{});
}

// Ctrl+': the current column's field takes the value it has in the record before; nothing on the
// first record.
void TCustomDBGridGx::CopyPreviousRecordValue()
{
    TColumnGx* column = SelectedColumn();
    TField* field = column ? column->Field() : nullptr;
    if (!field || !column->CanModify(false))
        return;
    TDataSet* dataSet = m_dataLink->DataSet();
    const TBookmarkStr here = dataSet->Bookmark();
    Variant previous;
    bool first = false;
    dataSet->DisableControls();
    try {
        dataSet->Prior();
        first = dataSet->CompareBookmarks(dataSet->Bookmark(), here) == 0;
        previous = field->Value();
        dataSet->SetBookmark(here);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    if (first || !column->CanModify(true))
        return;
    field->SetValue(previous);
    m_selection->Clear();
    if (EditorShowing())
        InvalidateEditor();
}

// Delete in a check-box or image cell empties a field that may be empty.
bool TCustomDBGridGx::ClearSteppedCell()
{
    TColumnGx* column = SelectedColumn();
    TField* field = column ? column->Field() : nullptr;
    if (m_options.Contains(dgRowSelect) || !field || !column->SteppedCell() || field->Required() ||
        !ColumnCanToggle(*column) || !column->CanModify(true))
        return false;
    field->Clear();
    return true;
}

// The grid's own search starts from the editor's text; the dialog is modal unless a descendant
// says otherwise.
bool TCustomDBGridGx::OpenFindDialog()
{
    if (!m_optionsGx.Contains(dghDialogFind))
        return false;
    const std::string text = EditorShowing() ? EditorText() : std::string();
    if (m_center)
        return m_center->ExecuteFindDialog(*this, text, FindDialogModal());
    if (!FindDialogHook)
        return false;
    FindDialogHook(*this, text, FindDialogModal());
    return true;
}

// Ctrl+Delete: the selection through the delete action when the grid takes it; else the marked
// rows, or the current record when none is marked.
void TCustomDBGridGx::ConfirmAndDelete()
{
    if (m_editActions.Contains(geaDeleteGx) && m_selection->SelectionType() != gstNon) {
        if (CanEditAction(geaDeleteGx))
            ExecuteEditAction(geaDeleteGx);
        return;
    }
    TDataSet* dataSet = m_dataLink->DataSet();
    if (m_readOnly || !m_allowedOperations.Contains(alopDeleteGx) || dataSet->IsEmpty() || !dataSet->CanModify() ||
        m_dataLink->ReadOnly())
        return;
    const int marked = m_selectedRows->BookmarkCount();
    const char* question = marked >= 2 ? "Delete all selected records?" : "Delete record?";
    if (m_options.Contains(dgConfirmDelete) && MessageDlg(question, mtConfirmation, mbOKCancel, 0) != mrOk)
        return;
    if (marked > 0)
        m_selectedRows->DeleteSelected();
    else
        DeleteCurrentRecord();
}

void TCustomDBGridGx::DeleteCurrentRecord() { m_dataLink->DataSet()->Delete(); }

// ---- Mouse ------------------------------------------------------------------------------------------------------------

// Ticking follows the column's own right to change its field, not the grid's text editing switch:
// a row-select grid without editing still lets its check-box columns be ticked.
bool TCustomDBGridGx::ColumnCanToggle(TColumnGx& column)
{
    return !m_readOnly && m_allowedOperations.Contains(alopUpdateGx) && column.CanModify(false);
}

TColumnGx* TCustomDBGridGx::KeyedColumn() const
{
    return ColumnAtGridCol(m_options.Contains(dgRowSelect) ? m_clickedCol : Col());
}

// A check box ticks or unticks; an image cell shows the next image (the previous one backwards).
void TCustomDBGridGx::StepCellValue(TColumnGx& column, bool backwards)
{
    if (!column.CanModify(true))
        return;
    column.SetNextFieldValue(backwards ? -1 : 1);
    TDataSet* dataSet = m_dataLink->DataSet();
    if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
        dataSet->Post();
}

void TCustomDBGridGx::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    m_pressedCheckBox = {-1, -1};
    m_pressedTitle = {};
    if (button == mbLeft)
        RememberPress(x, y);
    const TGridCoord cell = CellAtPoint(x, y);
    if (m_filterRow->MouseDown(button, cell, x))
        return;
    if (button == mbLeft && cell.Y >= 0 && cell.Y < TitleRowCount() && cell.X >= m_indicatorOffset) {
        // The base grid sizes a column from its title's edge or starts moving it; a press in the
        // select zone selects the column instead, and any other press is a title click when
        // released over the same title. The second press of a double click on an edge drags no
        // edge and is no title click either, also when the column it fits to its best width
        // leaves the point over the next title.
        TakeMouseFocus();
        if (shift.Contains(ssDouble) && SizingSpotAt(x, y).State == gsColSizingGx) {
            if (TColumnGx* column = ColumnAtGridCol(DividerColumnAt(x, y)))
                OptimizeColumnsWidth(*column);
            return;
        }
        TCustomGridGx::MouseDown(button, shift, x, y);
        if (GridState() == gsColSizingGx && m_optionsGx.Contains(dghTraceColSizing))
            StartTracedSizing(x, y);
        if (GridState() == gsColSizingGx || m_tracedSizing.Col >= 0)
            return;
        if (m_selectionInput->TitlePress(ColumnAtGridCol(cell.X), shift, cell, y)) {
            (void)Perform(WM_CANCELMODE, 0, 0);
            m_selectionInput->StartColumnDrag();
            return;
        }
        TColumnGx* column = ColumnAtGridCol(cell.X);
        bool titleButton = column && column->Title()->TitleButton();
        if (column)
            CheckTitleButton(cell.X - m_indicatorOffset, titleButton);
        m_pressedTitle = {cell, column, titleButton};
        return;
    }
    const bool indicatorTitle = cell.X >= 0 && cell.X < m_indicatorOffset && cell.Y >= 0 && cell.Y < m_titleOffset;
    if (indicatorTitle && !Outlives([&] { m_events.IndicatorTitleMouseDown(this, cell, button, shift, x, y); }))
        return;
    if (button == mbLeft && indicatorTitle) {
        TakeMouseFocus();
        if (m_indicatorTitle->Click())
            return;
    }
    const TGridCoord before{Col(), Row()};
    if (!Outlives([&] { TCustomGridGx::MouseDown(button, shift, x, y); }))
        return;
    if (button == mbLeft && !shift.Contains(ssDouble) && m_recordMoving->Press(cell, shift))
        return;
    // A right press goes to its record as well, so that the popup menu it opens acts on that row.
    if (button == mbRight && cell.Y >= m_titleOffset && cell.X >= m_indicatorOffset && m_dataLink->Active())
        MoveCurrent(cell.X, cell.Y, true, true);
    if (button == mbLeft && cell.Y >= m_titleOffset && !shift.Contains(ssDouble) &&
        !m_selectionInput->ArmRowDrag(cell, shift, x, y)) {
        if (cell.X >= m_indicatorOffset)
            m_selectionInput->DataPress(before, cell, shift);
        m_selectionInput->RowPress(cell, shift);
    }
    // A quick second click on a tick is a tick too, not a double click to ignore.
    if (button != mbLeft || cell.Y < m_titleOffset || !m_dataLink->Active())
        return;
    m_clickedCol = cell.X;
    if (TColumnGx* column = ColumnAtGridCol(cell.X); column && column->SteppedCell())
        m_pressedCheckBox = cell;
}

void TCustomDBGridGx::MouseMove(TShiftState shift, int x, int y)
{
    // A drag of the marked records takes the mouse before the grid's own selecting follows it.
    if (!Outlives([&] { m_selectionInput->BeginArmedDrag(x, y); }))
        return;
    TCustomGridGx::MouseMove(shift, x, y);
    m_selectionInput->MouseMove(x, y);
    m_recordMoving->MouseMove(y);
    TraceSizing(x);
}

// With dghTraceColSizing the column follows its dragged edge, instead of a line showing where
// the edge will go: the data grid takes the sizing over from the base grid.
void TCustomDBGridGx::StartTracedSizing(int x, int y)
{
    const TSizingSpot spot = SizingSpotAt(x, y);
    (void)Perform(WM_CANCELMODE, 0, 0);
    m_tracedSizing = {spot.Index, spot.Offset};
}

// What the base grid's sizing test says of the point.
TCustomDBGridGx::TSizingSpot TCustomDBGridGx::SizingSpotAt(int x, int y)
{
    TGridDrawInfoGx info;
    CalcDrawInfo(info);
    TSizingSpot spot;
    int position = 0;
    SizingHitTest(x, y, info, spot.State, spot.Index, position, spot.Offset);
    return spot;
}

// The width is applied at every move, at least a pixel; fitted columns grow only while they
// still fit the client.
void TCustomDBGridGx::TraceSizing(int x)
{
    const int col = m_tracedSizing.Col;
    if (col < 0)
        return;
    const int width = std::max(1, x + m_tracedSizing.Offset - CellRect(col, 0).left);
    const int growth = width - ColumnWidthAt(col);
    if (growth == 0)
        return;
    if (m_autoFitColWidths && growth > 0 && CellRect(ColCount() - 1, 0).right + growth > ClientWidth())
        return;
    SetColWidths(col, width);
}

bool TCustomDBGridGx::WheelHandled(const TMessage& message)
{
    const bool down = GET_WHEEL_DELTA_WPARAM(message.WParam) < 0;
    const TMouseWheelUpDownEventGx& handler = down ? m_events.MouseWheelDown : m_events.MouseWheelUp;
    if (!handler || !RecordsNumbered())
        return false;
    const TPoint pos = ScreenToClient(TPoint{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
    bool handled = false;
    // A handler that freed the grid leaves nothing to move.
    const bool stands =
        Outlives([&] { handler(this, KeysToShiftState(GET_KEYSTATE_WPARAM(message.WParam)), pos, handled); });
    return handled || !stands;
}

void TCustomDBGridGx::TakeMouseFocus()
{
    if (CanFocus() && !Focused())
        SetFocus();
}

// A tick or an image cell changes on release over the cell that was pressed.
void TCustomDBGridGx::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    const TGridCoord pressed = m_pressedCheckBox;
    m_pressedCheckBox = {-1, -1};
    m_selectionInput->MouseUp(shift);
    const TPressedTitle title = m_pressedTitle;
    m_pressedTitle = {};
    m_tracedSizing = {};
    if (m_recordMoving->Active()) {
        m_recordMoving->Drop(y);
        TCustomGridGx::MouseUp(button, shift, x, y);
        return;
    }
    TCustomGridGx::MouseUp(button, shift, x, y);
    if (button == mbLeft && title.Column && CellAtPoint(x, y) == title.Cell &&
        ColumnAtGridCol(title.Cell.X) == title.Column) {
        if (title.Button)
            TitleBtnClick(title.Cell.X - m_indicatorOffset, title.Column);
        MarkSortOnTitleClick(*title.Column, shift, title.Button);
        TitleClick(title.Column);
        return;
    }
    if (button != mbLeft || pressed.X < 0 || !(CellAtPoint(x, y) == pressed))
        return;
    if (TColumnGx* column = ColumnAtGridCol(pressed.X); column && ColumnCanToggle(*column))
        StepCellValue(*column, shift.Contains(ssShift));
}

// A double click on a title's edge, with dghDblClickOptimizeColWidth, is no double click for the
// program: the press that follows sizes the column to its best width.
void TCustomDBGridGx::DblClick()
{
    POINT screen{};
    if (GetCursorPos(&screen)) {
        const POINT point = ScreenToClient(screen);
        if (DividerColumnAt(point.x, point.y) >= 0)
            return;
    }
    TCustomGridGx::DblClick();
}

// The grid column whose right edge in the titles is at the point, when double clicks size columns
// to their best width; -1 otherwise.
int TCustomDBGridGx::DividerColumnAt(int x, int y)
{
    if (!m_optionsGx.Contains(dghDblClickOptimizeColWidth) || !m_options.Contains(dgColumnResize))
        return -1;
    const TSizingSpot spot = SizingSpotAt(x, y);
    return spot.State == gsColSizingGx && ColumnAtGridCol(spot.Index) ? spot.Index : -1;
}

// A press on a row starts the base grid's selecting state; a click there is still a click.
bool TCustomDBGridGx::CanCellClick(int x, int y) const
{
    return (GridState() == gsNormalGx || GridState() == gsSelectingGx) && x >= 0 && y >= 0;
}

// Clicks on titles and the indicator are the title's and the indicator's own business.
void TCustomDBGridGx::CellMouseClick(TGridCoord cell, TMouseButton button, TShiftState shift, int x, int y)
{
    if (!Outlives([&] { OnCellMouseClick()(this, cell, button, shift, x, y); }))
        return;
    if (cell.Y >= m_titleOffset && cell.X >= m_indicatorOffset)
        CellClick();
}

void TCustomDBGridGx::ColumnMoved(int from, int to)
{
    TColumnGx* column = ColumnAtGridCol(from);
    if (!column || !ColumnAtGridCol(to))
        return;
    column->SetIndex(to - m_indicatorOffset);
}

void TCustomDBGridGx::CellClick()
{
    if (m_onCellClick)
        m_onCellClick(ColumnAtGridCol(Col()));
}

void TCustomDBGridGx::TitleClick(TColumnGx* column)
{
    if (m_onTitleClick)
        m_onTitleClick(column);
}

void TCustomDBGridGx::CheckTitleButton(int dataCol, bool& enabled)
{
    if (m_onCheckButton)
        m_onCheckButton(this, dataCol, ColumnAtGridCol(dataCol + m_indicatorOffset), enabled);
}

void TCustomDBGridGx::TitleBtnClick(int dataCol, TColumnGx* column)
{
    if (m_onTitleBtnClick)
        m_onTitleBtnClick(this, dataCol, column);
}

// ---- Messages ---------------------------------------------------------------------------------------------------------

// A multi-selecting grid that drags automatically still selects with its presses: they are
// taken as under a manual drag mode, and one on a marked record may start the drag later.
void TCustomDBGridGx::WndProc(TMessage& message)
{
    const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
    if (!press || DragMode() != dmAutomatic || !m_options.Contains(dgMultiSelect)) {
        TCustomGridGx::WndProc(message);
        return;
    }
    SetDragMode(dmManual);
    m_selectionInput->SetPressMayDrag(true);
    if (Outlives([&] { TCustomGridGx::WndProc(message); })) {
        SetDragMode(dmAutomatic);
        m_selectionInput->SetPressMayDrag(false);
    }
}

void TCustomDBGridGx::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_DEFERRED_LAYOUT:
        m_layoutQueued = false;
        LayoutChanged();
        return;
    case WM_SIZE:
        TCustomGridGx::Dispatch(message);
        // A scroll bar the layout itself showed, or a column the user has just sized, resizes the
        // client: lay out again once the layout is done or the new width is the column's.
        if (m_inLayout || GridState() == gsColSizingGx)
            PostDeferredLayout();
        else
            LayoutChanged();
        return;
    case WM_HSCROLL:
        if (message.LParam == 0) {
            // A tracked thumb scrolls as it moves.
            if (LOWORD(message.WParam) == SB_THUMBTRACK && m_horzScrollBar->Tracking())
                message.WParam = MAKEWPARAM(SB_THUMBPOSITION, HIWORD(message.WParam));
            TCustomGridGx::Dispatch(message);
            m_horzScrollBar->FollowLeftCol();
            return;
        }
        break;
    case WM_VSCROLL:
        if (message.LParam == 0) {
            if (m_dataLink->Active()) {
                m_vertScrollBar->Scroll(LOWORD(message.WParam), HIWORD(message.WParam));
                UpdateVertScrollBar();
            }
            message.Result = 0;
            return;
        }
        break;
    case CM_HINTSHOW:
        TCustomGridGx::Dispatch(message);
        if (message.Result == 0 && message.LParam != 0)
            m_cellHint->Fill(*reinterpret_cast<THintInfo*>(message.LParam));
        return;
    case CM_ACTIONEXECUTE:
        message.Result = ExecuteAction(*reinterpret_cast<TBasicAction*>(message.LParam)) ? 1 : 0;
        return;
    case CM_ACTIONUPDATE:
        message.Result = UpdateAction(*reinterpret_cast<TBasicAction*>(message.LParam)) ? 1 : 0;
        return;
    case CM_HINTSHOWPAUSE:
        TCustomGridGx::Dispatch(message);
        if (message.LParam != 0) {
            POINT cursor{};
            (void)GetCursorPos(&cursor);
            const TPoint pos = ScreenToClient(cursor);
            if (m_cellHint->TipCellAt(pos.x, pos.y))
                *reinterpret_cast<int*>(message.LParam) = 0;
        }
        return;
    case WM_TIMER:
        if (message.WParam == grid_core::detail::TDBGridGxRecordMoving::TimerId && m_recordMoving->Active()) {
            m_recordMoving->Tick();
            message.Result = 0;
            return;
        }
        if (message.WParam == IncSearchTimerId) {
            EndIncSearch();
            message.Result = 0;
            return;
        }
        break;
    case WM_MOUSEWHEEL:
        if (m_filterRow && m_filterRow->ForwardMessage(message))
            return;
        if (WheelHandled(message)) {
            message.Result = 1;
            return;
        }
        (void)m_dataLink->MoveRecordBy(GET_WHEEL_DELTA_WPARAM(message.WParam) < 0 ? 1 : -1);
        message.Result = 1;
        return;
    case CM_CANCELMODE:
        if (m_filterRow)
            (void)m_filterRow->ForwardMessage(message);
        m_recordMoving->End(false);
        m_selectionInput->Cancel();
        break;
    case WM_CANCELMODE:
        m_recordMoving->End(false);
        m_selectionInput->Cancel();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomGridGx::Dispatch(message);
        if (message.Msg == WM_SETFOCUS && m_filterRow)
            m_filterRow->TakeFocus();
        InvalidateCurrentRow();
        // Marked records and cells change their shade with the focus.
        if (m_selection && m_selection->SelectionType() != gstNon)
            Invalidate();
        return;
    default:
        break;
    }
    TCustomGridGx::Dispatch(message);
}
