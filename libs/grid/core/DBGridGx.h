#pragma once

#include "libs/grid/core/DBGridGxDataLink.h"
#include "libs/grid/core/DBGridGxScrollBar.h"
#include "libs/grid/core/DBGridGxSelection.h"
#include "libs/grid/core/base/GridsGx.h"
#include "libs/grid/core/base/InplaceEditHolderGx.h"
#include "libs/grid/core/columns/DBGridGxColumnDefValues.h"
#include "libs/grid/core/columns/DBGridGxColumnTitle.h"
#include "libs/grid/core/columns/DBGridGxColumns.h"
#include "libs/grid/core/columns/DBGridGxEvents.h"
#include "libs/grid/core/columns/DBGridGxIndicatorTitle.h"
#include "libs/grid/core/columns/DataGridGx.h"
#include "libs/grid/core/filterrow/DBGridGxColumnFilter.h"
#include "libs/grid/core/footers/DBGridGxFooter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TBasicAction;
class TDataSource;
class TDBGridGxCenter;
class TDBGridGxStyle;
class TPopupMenu;
class TColumnTitleGx;
class TDBGridGxFilterRow;
class TCustomImageList;
class THeadTreeNode;
namespace grid_core::detail {
class TDBGridGxBestWidth;
class TDBGridGxCellHint;
class TDBGridGxIncSearch;
class TDBGridGxRecordMoving;
class TDBGridGxSelectionInput;
class TDBGridGxTitleTree;
} // namespace grid_core::detail

// clang-format off
enum TDBGridGxOption {
    dghFixed3D, dghFrozen3D, dghFooter3D, dghData3D, dghResizeWholeRightPart, dghHighlightFocus, dghClearSelection,
    dghFitRowHeightToText, dghAutoSortMarking, dghMultiSortMarking, dghEnterAsTab, dghTraceColSizing, dghIncSearch,
    dghPreferIncSearch, dghRowHighlight, dghDblClickOptimizeColWidth, dghDialogFind, dghRecordMoving
};
// clang-format on
using TDBGridGxOptions = TSet<TDBGridGxOption>;
inline constexpr TDBGridGxOptions DefaultDBGridGxOptions{dghFixed3D, dghHighlightFocus, dghClearSelection,
                                                         dghDialogFind};

enum TDBGridGxAllowedOperation { alopInsertGx, alopUpdateGx, alopDeleteGx, alopAppendGx };
using TDBGridGxAllowedOperations = TSet<TDBGridGxAllowedOperation>;

// The standard edit actions a grid takes (its EditActions; none by default).
enum TDBGridGxEditAction { geaCutGx, geaCopyGx, geaPasteGx, geaDeleteGx, geaSelectAllGx };
using TDBGridGxEditActions = TSet<TDBGridGxEditAction>;

class TCustomDBGridGx;
using TColumnEventGx = TEvent<TColumnGx*>;
// OnGetFooterParams(Sender, DataCol, FooterRow, Column, Font, Background, Alignment, State, Text).
using TGetFooterParamsEventGx =
    TEvent<TObject*, int, int, TColumnGx*, TFont*, TColor&, TAlignment&, TGridDrawState, std::string&>;
// OnColumnMoved(Sender, FromIndex, ToIndex): column indices before and after the move.
using TMovedEventGx = TEvent<TObject*, int, int>;
// OnDrawDataCell(Sender, Rect, Field, State): for grids showing the columns they made themselves.
using TDrawDataCellEventGx = TEvent<TObject*, const TRect&, TField*, TGridDrawState>;
// OnDrawFooterCell(Sender, DataCol, FooterRow, Column, Rect, State).
using TDrawFooterCellEventGx = TEvent<TObject*, int, int, TColumnGx*, const TRect&, TGridDrawState>;
// OnGetBtnParams(Sender, Column, Font, Background, SortMarker, IsDown): a title's look.
using TGetBtnParamsEventGx = TEvent<TObject*, TColumnGx*, TFont*, TColor&, TSortMarkerGx&, bool>;
// OnMoveRecords(Sender, Bookmarks, ToRecNo, TreeLevel, CheckOnly, Result): with CheckOnly whether
// the records may be dragged, else move them to record number ToRecNo; Result answers.
using TMoveRecordsEventGx = TEvent<TObject*, const std::vector<std::string>&, int, int, bool, bool&>;

// The data-aware grid: columns bound to the fields of a data set through a data link, a title
// row, an indicator column marking the current record, and rows that are the records the link
// buffers. The grid's rows never outnumber the rows on screen: moving through the data set moves
// the link's window, so the cost of a paint follows the visible rows, not the records.
class TCustomDBGridGx : public TCustomGridGx, public IDataGridGx, public IInplaceEditHolderGx {
    CLASSLIB_DECLARE_CLASS;

    // Posted to the grid's own window to run a layout once the current change is over.
    static constexpr UINT WM_DEFERRED_LAYOUT = WM_USER + 100;
    // Timer 2 ends an incremental search.
    static constexpr UINT_PTR IncSearchTimerId = 2;
    // The strip along the bottom of the titles where clicks select columns.
    static constexpr int ColumnSelectZoneHeight = 7;
    // Width of the indicator column.
    static constexpr int IndicatorWidth = 11;
    // The side of a drawn check box.
    static constexpr int CheckBoxSize = 13;
    // The room a title keeps around its text: two pixels above and below.
    static constexpr int TitleTextMargin = 4;

    explicit TCustomDBGridGx(TComponent* owner);
    ~TCustomDBGridGx() override;

    // ---- Data
    [[nodiscard]] TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    [[nodiscard]] TField* SelectedField() const;
    [[nodiscard]] TColumnGx* ColumnByFieldName(const std::string& name) const;
    [[nodiscard]] int SelectedIndex() const { return Col() - m_indicatorOffset; }
    // The column keys act on: the current cell's; a row-select grid keeps its current column on
    // the first, so there the column of the cell last clicked (none before a click).
    [[nodiscard]] TColumnGx* KeyedColumn() const;

    // ---- Options
    [[nodiscard]] TDBGridOptions Options() const { return m_options; }
    void SetOptions(TDBGridOptions value);
    [[nodiscard]] TDBGridGxOptions OptionsGx() const { return m_optionsGx; }
    void SetOptionsGx(TDBGridGxOptions value);
    [[nodiscard]] TDBGridGxAllowedOperations AllowedOperations() const { return m_allowedOperations; }
    void SetAllowedOperations(TDBGridGxAllowedOperations value) { m_allowedOperations = value; }
    [[nodiscard]] bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    // The grid's Color until assigned; form data keeps them only when assigned.
    [[nodiscard]] TColor EvenRowColor() const { return m_evenRowColor.value_or(Color()); }
    void SetEvenRowColor(TColor value);
    [[nodiscard]] bool IsEvenRowColorStored() const { return m_evenRowColor.has_value(); }
    [[nodiscard]] TColor OddRowColor() const { return m_oddRowColor.value_or(Color()); }
    void SetOddRowColor(TColor value);
    [[nodiscard]] bool IsOddRowColorStored() const { return m_oddRowColor.has_value(); }
    [[nodiscard]] TFont* TitleFont() const { return m_titleFont.get(); }
    [[nodiscard]] int FrozenCols() const { return m_frozenCols; }
    void SetFrozenCols(int value);
    [[nodiscard]] int RowLines() const { return m_rowLines; }
    void SetRowLines(int value);
    [[nodiscard]] int RowHeight() const { return m_rowHeight; }
    void SetRowHeight(int value);
    [[nodiscard]] TDBGridGxStyle* Style() const { return m_style; }
    [[nodiscard]] TDBGridGxCenter* Center() const { return m_center; }
    // The centre the grid registered with is going away; the grid drops it.
    void CenterGone(TDBGridGxCenter* center);

    // ---- Edit actions (DBGridGxEditActions.cpp): what the grid can do now, and doing it
    [[nodiscard]] TDBGridGxEditActions EditActions() const { return m_editActions; }
    void SetEditActions(TDBGridGxEditActions value) { m_editActions = value; }
    [[nodiscard]] bool CanEditAction(TDBGridGxEditAction action);
    void ExecuteEditAction(TDBGridGxEditAction action);
    // A standard edit action (cut, copy, paste, select all, delete) reaching the focused grid: it
    // runs, or is enabled, when it is among EditActions and the grid can do it now. False when the
    // action is none of those.
    bool ExecuteAction(TBasicAction& action);
    bool UpdateAction(TBasicAction& action);

    // ---- The indicator title (DBGridGxIndicatorTitle.cpp): a button with a menu
    [[nodiscard]] TDBGridGxIndicatorTitle* IndicatorTitle() const { return m_indicatorTitle.get(); }
    void SetOnBuildIndicatorTitleMenu(const TBuildIndicatorTitleMenuEventGx& handler)
    {
        m_indicatorTitle->SetOnBuildMenu(handler);
    }

    // ---- Fitting the columns to the client width (DBGridGxAutoFit.cpp): autofit columns share
    // what the others leave in proportion to their widths when fitting was switched on.
    [[nodiscard]] bool AutoFitColWidths() const { return m_autoFitColWidths; }
    void SetAutoFitColWidths(bool value);
    [[nodiscard]] int MinAutoFitWidth() const { return m_minAutoFitWidth; }
    void SetMinAutoFitWidth(int value);

    // ---- Selection (DBGridGxSelectionInput.cpp): the selected records, a rectangle of cells,
    // whole columns or everything. The base grid's Selection is its current cell range.
    [[nodiscard]] TBookmarkListGx& SelectedRows() { return *m_selectedRows; }
    [[nodiscard]] TDBGridGxSelection& DataSelection() { return *m_selection; }
    [[nodiscard]] TDBGridGxAllowedSelections AllowedSelections() const { return m_allowedSelections; }
    void SetAllowedSelections(TDBGridGxAllowedSelections value);
    // A move made for the user by other means than the grid's keys (a find, say) follows the rule
    // of a plain navigation key: with dghClearSelection the selection goes.
    void PlainMoveMade();
    // The bookmark of the record shown in data row `dataRow`.
    [[nodiscard]] TBookmarkStr BookmarkOfRow(int dataRow);
    void SetOnSelectionChanged(const TNotifyEvent& handler) { m_onSelectionChanged = handler; }
    void DoSelectionChanged();
    // The record number of the record shown in data row `dataRow` (the sum list's numbers for a
    // data set that does not number its records); 0 without data.
    [[nodiscard]] int RecNoOfRow(int dataRow);

    // ---- Record moving (DBGridGxRecordMoving.cpp), with dghRecordMoving
    [[nodiscard]] const TMoveRecordsEventGx& OnMoveRecords() const { return m_onMoveRecords; }
    void SetOnMoveRecords(const TMoveRecordsEventGx& handler) { m_onMoveRecords = handler; }

    // ---- Defaults of the columns' unassigned flags, titles and footers
    [[nodiscard]] TColumnDefValuesGx* ColumnDefValues() const { return m_columnDefValues.get(); }
    void SetColumnDefValues(TColumnDefValuesGx* value) { m_columnDefValues->Assign(value); }

    // ---- Title images (DBGridGxTitleCells.cpp): a title with an ImageIndex shows that image
    [[nodiscard]] TCustomImageList* TitleImages() const { return m_titleImages; }
    void SetTitleImages(TCustomImageList* images);

    // ---- Incremental search (DBGridGxIncSearch.cpp), with dghIncSearch
    [[nodiscard]] const std::string& IncSearchText() const;
    void EndIncSearch();

    // ---- Footers (DBGridGxFooterCells.cpp): rows below the data, fixed to the bottom edge
    [[nodiscard]] int FooterRowCount() const { return m_footerRowCount; }
    void SetFooterRowCount(int value);
    [[nodiscard]] TColor FooterColor() const override { return m_footerColor; }
    [[nodiscard]] TFont* GridFooterFont() const override { return m_footerFont.get(); }
    void SetFooterColor(TColor value);
    [[nodiscard]] TFont* FooterFont() const { return m_footerFont.get(); }
    // Starts inactive: set it active for sum, average and count footers.
    [[nodiscard]] TDBGridGxSumList* SumList() const { return m_sumList.get(); }
    // The text of a column's footer in footer row `footerRow`.
    [[nodiscard]] virtual std::string GetFooterValue(int footerRow, TColumnGx& column);
    // A footer cell as it is shown: the footer's font (into `font`), colour, alignment and text,
    // after OnGetFooterParams.
    [[nodiscard]] std::string FooterCellText(TColumnGx& column, int footerRow, TFont& font, TColor& background,
                                             TAlignment& alignment, TGridDrawState state);
    void InvalidateFooter();
    void FootersChanged(bool sums) override;

    // ---- Filter row (DBGridGxFilterRow.h): a row under the titles where each column's condition
    // is typed or chosen from a list; applying filters the records through OnApplyFilter, or
    // without a handler in memory.
    [[nodiscard]] TSTDBGridGxFilter* STFilter() const { return m_stFilter.get(); }
    [[nodiscard]] TDBGridGxFilterRow& FilterRow() const { return *m_filterRow; }
    [[nodiscard]] const TNotifyEvent& OnApplyFilter() const { return m_onApplyFilter; }
    void SetOnApplyFilter(const TNotifyEvent& handler) { m_onApplyFilter = handler; }
    void ApplyFilter();
    void ClearColumnFilters();

    // ---- Scroll bars (DBGridGxScrollBar.h): the vertical one counts records (three positions,
    // first, between and last, for a data set without record numbers); either may be an external
    // TScrollBar.
    [[nodiscard]] TDBGridGxScrollBar* HorzScrollBar() const { return m_horzScrollBar.get(); }
    [[nodiscard]] TVertDBGridGxScrollBar* VertScrollBar() const { return m_vertScrollBar.get(); }
    void ScrollBarsChanged();

    // ---- Layout
    void BeginLayout();
    void EndLayout();
    [[nodiscard]] bool LayoutLocked() const { return m_layoutLock > 0; }
    void LayoutChanged();
    [[nodiscard]] int TitleOffset() const { return m_titleOffset; }
    [[nodiscard]] int DataRowHeight() const { return DefaultRowHeight(); }

    // ---- The cell editor (DBGridGxEditing.cpp)
    // The column of the current cell; none on the indicator or without columns.
    [[nodiscard]] TColumnGx* SelectedColumn() const { return ColumnAtGridCol(Col()); }
    // The column shown in grid column `gridCol`; none on the indicator or past the columns.
    [[nodiscard]] TColumnGx* ColumnAtGridCol(int gridCol) const;
    // The text the grid holds for the editor: the cell's text, then what the user typed.
    [[nodiscard]] const std::string& EditText() const { return m_editText; }
    // The editor's text becomes the cell's pending text; false when the cell cannot change now
    // (the data set is put into edit state otherwise).
    bool SetCellEditText(const std::string& text);
    // The button of an ellipsis or drop-down column was clicked.
    virtual void EditButtonClick();
    void SetOnEditButtonClick(const TNotifyEvent& handler) { m_onEditButtonClick = handler; }

    // Scales the grid by multiplier / divisor for a form shown at another resolution (DBGridGxScale.cpp):
    // the grid's fonts and bounds, the fonts set on columns and titles, and the column widths,
    // which keep adding up to the scaled total.
    void ChangeScale(int multiplier, int divisor);

    // The raised edge of a fixed cell, with dghFixed3D (none when Themed).
    void DrawRaisedEdge(const TRect& rect);
    // Drawn in the system's visual style: not Flat, a style on, dghFixed3D, dgColLines and
    // dgRowLines. Fixed cells then stand on the style's header items, and no cell gets a 3-D edge.
    [[nodiscard]] bool Themed() const;
    // The style's header item behind a fixed cell.
    void PaintHeaderItem(const TRect& rect, bool pressed);

    // What the program makes of a data cell's look, once the column filled `params` in: the grid's
    // OnGetCellParams may change the font and background, then the column's own OnGetCellParams
    // anything in them (editMode: for the cell editor). Painting, the cell editor, best widths and
    // tool tips all see a cell through it.
    void GetCellParams(TColumnGx& column, bool editMode, TColCellParamsGx& params);

    // The default look of a data cell, for OnDrawColumnCell handlers that set colours first.
    void DrawColumnCellDefault(const TRect& rect, int dataCol, TColumnGx* column, TGridDrawState state);

    // ---- Events
    void SetOnDrawColumnCell(const TDrawColumnCellEventGx& handler) { m_onDrawColumnCell = handler; }
    void SetOnGetCellParams(const TGetCellParamsEventGx& handler) { m_onGetCellParams = handler; }
    [[nodiscard]] const TGetCellParamsEventGx& OnGetCellParams() const { return m_onGetCellParams; }
    void SetOnCellClick(const TColumnEventGx& handler) { m_onCellClick = handler; }
    void SetOnTitleClick(const TColumnEventGx& handler) { m_onTitleClick = handler; }
    [[nodiscard]] const TDrawColumnCellEventGx& OnDrawColumnCell() const { return m_onDrawColumnCell; }
    [[nodiscard]] const TCheckTitleButtonEventGx& OnCheckButton() const { return m_onCheckButton; }
    void SetOnCheckButton(const TCheckTitleButtonEventGx& handler) { m_onCheckButton = handler; }
    [[nodiscard]] const TTitleButtonClickEventGx& OnTitleBtnClick() const { return m_onTitleBtnClick; }
    void SetOnTitleBtnClick(const TTitleButtonClickEventGx& handler) { m_onTitleBtnClick = handler; }
    [[nodiscard]] const TNotifyEvent& OnSortMarkingChanged() const { return m_onSortMarkingChanged; }
    // Replaces the centre's sorting after a sort marker changed by a title click.
    void SetOnSortMarkingChanged(const TNotifyEvent& handler) { m_onSortMarkingChanged = handler; }
    // Kept for the program: whether it sorts the records itself rather than the data set.
    [[nodiscard]] bool SortLocal() const { return m_sortLocal; }
    void SetSortLocal(bool value) { m_sortLocal = value; }
    void SetOnGetFooterParams(const TGetFooterParamsEventGx& handler) { m_onGetFooterParams = handler; }
    [[nodiscard]] const TGetFooterParamsEventGx& OnGetFooterParams() const { return m_onGetFooterParams; }

    // ---- Title row and cell looks (DBGridGxTitleLayout.cpp). A fixed title height: TitleLines
    // lines of the title font plus TitleHeight pixels (both 0: as high as the titles need).
    [[nodiscard]] int TitleHeight() const { return m_titleHeight; }
    void SetTitleHeight(int value);
    [[nodiscard]] int TitleLines() const { return m_titleLines; }
    void SetTitleLines(int value);
    // The room left above and below a vertical title's text.
    [[nodiscard]] int VTitleMargin() const { return m_vTitleMargin; }
    void SetVTitleMargin(int value);
    // The user may size the data rows by dragging a row line; all rows take the new height.
    [[nodiscard]] bool RowSizingAllowed() const { return m_rowSizingAllowed; }
    void SetRowSizingAllowed(bool value);
    // Titles "Group|Caption" share a title cell over neighbouring columns of the same group.
    void SetUseMultiTitle(bool value);
    // The title tree and the leaf of each column, in column order (empty without multi-titles).
    [[nodiscard]] const THeadTreeNode* TitleRoot() const;
    [[nodiscard]] const std::vector<THeadTreeNode*>& TitleLeaves() const;
    // The columns as form data reads and writes them: stored when the program set them up.
    [[nodiscard]] TDBGridColumnsGx* ColumnsCollection() const { return m_columns.get(); }
    [[nodiscard]] bool ColumnsCustomized() const { return m_columns->State() == csCustomizedGx; }
    void SetOnColEnter(const TNotifyEvent& handler) { m_onColEnter = handler; }
    void SetOnColExit(const TNotifyEvent& handler) { m_onColExit = handler; }
    void SetOnColumnMoved(const TMovedEventGx& handler) { m_onColumnMoved = handler; }
    void SetOnDrawDataCell(const TDrawDataCellEventGx& handler) { m_onDrawDataCell = handler; }
    void SetOnDrawFooterCell(const TDrawFooterCellEventGx& handler) { m_onDrawFooterCell = handler; }
    void SetOnGetBtnParams(const TGetBtnParamsEventGx& handler) { m_onGetBtnParams = handler; }

    // ---- Published events (DBGridGxPublished.cpp reads and writes them by name)
    [[nodiscard]] const TColumnEventGx& OnCellClick() const { return m_onCellClick; }
    [[nodiscard]] const TColumnEventGx& OnTitleClick() const { return m_onTitleClick; }
    [[nodiscard]] const TNotifyEvent& OnColEnter() const { return m_onColEnter; }
    [[nodiscard]] const TNotifyEvent& OnColExit() const { return m_onColExit; }
    [[nodiscard]] const TMovedEventGx& OnColumnMoved() const { return m_onColumnMoved; }
    [[nodiscard]] const TDrawDataCellEventGx& OnDrawDataCell() const { return m_onDrawDataCell; }
    [[nodiscard]] const TDrawFooterCellEventGx& OnDrawFooterCell() const { return m_onDrawFooterCell; }
    [[nodiscard]] const TGetBtnParamsEventGx& OnGetBtnParams() const { return m_onGetBtnParams; }
    [[nodiscard]] const TNotifyEvent& OnEditButtonClick() const { return m_onEditButtonClick; }
    [[nodiscard]] const TNotifyEvent& OnSelectionChanged() const { return m_onSelectionChanged; }
    [[nodiscard]] const TBuildIndicatorTitleMenuEventGx& OnBuildIndicatorTitleMenu() const
    {
        return m_indicatorTitle->OnBuildMenu();
    }
    // After the user sized a column and the columns took the new widths.
    [[nodiscard]] const TNotifyEvent& OnColWidthsChanged() const { return m_events.ColWidthsChanged; }
    void SetOnColWidthsChanged(const TNotifyEvent& handler) { m_events.ColWidthsChanged = handler; }
    // A press on the indicator title, before it acts as a button or selects everything.
    [[nodiscard]] const TGridGxCellMouseEvent& OnIndicatorTitleMouseDown() const
    {
        return m_events.IndicatorTitleMouseDown;
    }
    void SetOnIndicatorTitleMouseDown(const TGridGxCellMouseEvent& handler)
    {
        m_events.IndicatorTitleMouseDown = handler;
    }
    // The sum list starts and ends a full pass over the records; the sender is the sum list.
    [[nodiscard]] const TNotifyEvent& OnSumListRecalcAll() const { return m_events.SumListRecalcAll; }
    void SetOnSumListRecalcAll(const TNotifyEvent& handler) { m_events.SumListRecalcAll = handler; }
    [[nodiscard]] const TNotifyEvent& OnSumListAfterRecalcAll() const { return m_events.SumListAfterRecalcAll; }
    void SetOnSumListAfterRecalcAll(const TNotifyEvent& handler) { m_events.SumListAfterRecalcAll = handler; }
    // The wheel over a grid of numbered records; a handler that sets Handled keeps the grid still.
    [[nodiscard]] const TMouseWheelUpDownEventGx& OnMouseWheelDown() const { return m_events.MouseWheelDown; }
    void SetOnMouseWheelDown(const TMouseWheelUpDownEventGx& handler) { m_events.MouseWheelDown = handler; }
    [[nodiscard]] const TMouseWheelUpDownEventGx& OnMouseWheelUp() const { return m_events.MouseWheelUp; }
    void SetOnMouseWheelUp(const TMouseWheelUpDownEventGx& handler) { m_events.MouseWheelUp = handler; }
    // Long memo texts are drawn in their cells rather than as "(MEMO)".
    [[nodiscard]] bool DrawMemoText() const override { return m_drawMemoText; }
    void SetDrawMemoText(bool value);

    // ---- IInplaceEditHolderGx (DBGridGxEditorHolder.cpp): the grid hosts editors over its cells
    bool EditorMayModify() const override { return true; }
    void PendingMouseDown(POINT& screenPos, DWORD& time) override;
    bool EditorMessageHook(TWinControl& editor, TMessage& message) override;
    void EditorKeyDown(TWinControl& editor, WORD& key, TShiftState shift) override;
    void EditorKeyPress(TWinControl& editor, char& key) override;
    void EditorKeyUp(TWinControl& editor, WORD& key, TShiftState shift) override;
    bool EditorWantsTabs() const override { return m_options.Contains(dgTabs); }

    // ---- IDataGridGx
    TComponent* GridComponent() override { return this; }
    bool GridLoading() const override;
    bool GridReadOnly() const override { return m_readOnly; }
    bool GridHasWindow() const override { return HandleAllocated(); }
    TGridDataLinkGx& DataLink() override { return *m_dataLink; }
    TDBGridColumnsGx& Columns() override { return *m_columns; }
    TColor GridColor() const override { return Color(); }
    TFont& GridFont() override { return *Font(); }
    TFont& GridTitleFont() override { return *m_titleFont; }
    TImeMode GridImeMode() const override { return ImeMode(); }
    std::string GridImeName() const override { return ImeName(); }
    TBiDiMode GridBiDiMode() const override { return BiDiMode(); }
    int DefaultColWidth() const override { return TCustomGridGx::DefaultColWidth(); }
    bool ColumnDefaultFlag(TColumnDefaultFlagGx flag) const override { return m_columnDefValues->Flag(flag); }
    TTextLayout ColumnDefaultLayout() const override { return m_columnDefValues->Layout(); }
    TColumnTitleDefaultsGx TitleDefaults() const override;
    bool MultiSortMarking() const override { return m_optionsGx.Contains(dghMultiSortMarking); }
    std::vector<TColumnGx*>& SortMarkedColumns() override { return m_sortMarked; }
    int SortNumberWidth(int sortIndex) override;
    void LockLayout() override { BeginLayout(); }
    void UnlockLayout() override { EndLayout(); }
    bool LayoutFromDataSet() const override { return m_layoutFromDataSet; }
    void SetLayoutFromDataSet(bool value) override { m_layoutFromDataSet = value; }
    bool FitsColumnWidths() const override { return m_autoFitColWidths && HandleAllocated(); }
    bool ColumnLines() const override { return m_options.Contains(dgColLines); }
    bool UseMultiTitle() const override { return m_useMultiTitle; }
    void ColumnIndexChanged(int from, int to) override;
    int IndicatorOffset() const override { return m_indicatorOffset; }
    int GridColCount() const override { return ColCount(); }
    int GridColWidth(int gridCol) const override { return ColumnWidthAt(gridCol); }
    void SetGridColWidth(int gridCol, int width) override { SetColWidths(gridCol, width); }
    void InvalidateGridCol(int gridCol) override { InvalidateCol(gridCol); }
    void InvalidateGrid() override { TCustomGridGx::InvalidateGrid(); }
    void RelayoutTitles() override;
    void RelayoutColumns() override { LayoutChanged(); }
    void RebuildColumns() override { LayoutChanged(); }
    void ColumnsUpdated() override;
    void FitColumnsToContent(const std::vector<TColumnGx*>& columns) override;
    // Sizes a column to its best width from a double click on its title's edge (DBGridGxBestWidth.cpp).
    void OptimizeColumnsWidth(TColumnGx& clicked);
    bool EditorShowing() const override;
    std::string EditorText() const override;
    bool AllowsChange(bool dataSetEmpty) const override;
    void LinkActiveChanged(bool active) override;
    void LinkDataSetChanged() override;
    void LinkDataSetScrolled(int distance) override;
    void LinkLayoutChanged() override;
    void LinkRecordChanged(TField* field) override;
    void LinkEditingChanged() override;
    bool FocusField(TField* field) override;
    void ShowCellEditor() override { ShowEditor(); }
    void WriteEditorToField() override;
    void InvalidateCurrentRow() override;
    // The title row and the filter row.
    int TitleRowCount() const override
    {
        return (m_options.Contains(dgTitles) ? 1 : 0) + (m_stFilter->Visible() ? 1 : 0);
    }
    int VisibleDataRowCount() const override;
    int TopRecordNumber() const override;
    bool RecordsNumbered() const override;
    bool SelectingRecordBookmarks() const override { return m_selection->SelectionType() == gstRecordBookmarks; }
    void SelectRecordBookmarks() override;
    void RefreshSelection() override { m_selection->Refresh(); }
    void SelectionChanged() override { m_selection->SelectionChanged(); }
    void StyleGone(TDBGridGxStyle* style) override;

protected:
    // ---- Overridable operations
    virtual void TitleClick(TColumnGx* column);
    // A title pressed: whether it acts as a button (its Title.TitleButton unless OnCheckButton says).
    virtual void CheckTitleButton(int dataCol, bool& enabled);
    virtual void TitleBtnClick(int dataCol, TColumnGx* column);
    virtual void SortMarkingChanged();
    virtual void DrawColumnCell(const TRect& rect, int dataCol, TColumnGx* column, TGridDrawState state);
    virtual void UpdateLayout();
    virtual void UpdateRowCountAndTop();
    virtual void UpdateVertScrollBar();
    virtual void ScrollRows(int distance);
    virtual void SetColumnAttributes();
    [[nodiscard]] virtual bool DataCellColors(bool selected, bool currentRow, TFont& font, TColor& background);
    [[nodiscard]] virtual bool GridHasFocus() const;
    // Whether a paint goes through an off-screen bitmap (DBGridGxBufferedPaint.h): when Themed.
    [[nodiscard]] virtual bool NeedsBufferedPaint() const;
    virtual void DeleteCurrentRecord();
    // Whether a press on a record's indicator may start moving records.
    [[nodiscard]] virtual bool AcceptRecordMovingStart() { return true; }
    // Fires OnMoveRecords; without a handler the records may be dragged, and the centre moves them.
    virtual bool MoveRecordsEvent(const std::vector<std::string>& bookmarks, int toRecNo, int treeLevel,
                                  bool checkOnly);
    virtual bool DefaultMoveRecords(const std::vector<std::string>& bookmarks, int toRecNo, int treeLevel);
    // Steps a check-box or image cell to its next value and posts it.
    virtual void StepCellValue(TColumnGx& column, bool backwards);
    // How Ctrl+F shows the find dialog.
    [[nodiscard]] virtual bool FindDialogModal() const { return true; }
    // Rows a descendant keeps between the titles and the records (a lookup list's special row):
    // fixed like the titles, as tall as a record row, and painted by the descendant.
    [[nodiscard]] virtual int LeadingRowCount() const { return 0; }
    virtual void DrawLeadingCell(int dataCol, int leadingRow, const TRect& rect, TGridDrawState state);
    // The fields the grid makes its own columns for, when the program adds none: the data set's
    // visible fields, in order.
    [[nodiscard]] virtual std::vector<std::string> DefaultColumnFields() const;

    // A grid whose columns are of a class derived from TColumnGx.
    TCustomDBGridGx(TComponent* owner, TClass columnClass);

    // ---- Base grid operations: the cell editor
    [[nodiscard]] TInplaceEdit* CreateEditor() override;
    [[nodiscard]] bool CanEditShow() override;
    [[nodiscard]] bool CanEditModify() override;
    [[nodiscard]] bool CanEditAcceptKey(char key) override;
    [[nodiscard]] std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& value) override;
    [[nodiscard]] int GetEditLimit() override;
    [[nodiscard]] std::string GetEditMask(int col, int row) override;

    // ---- Base grid operations
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    [[nodiscard]] bool FixedCellPressed(int col, int row) const override;
    [[nodiscard]] bool FixedCellsThemed() const override { return Themed(); }
    void PaintWindow(HDC dc) override;
    // Without a record the grid shows no row: no empty one under the titles, no focus on it.
    [[nodiscard]] bool ShowsNoRows() const override;
    bool SelectCell(int col, int row) override;
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void Paint() override;
    void CurrentColLeaving() override;
    void CurrentColEntered() override;
    void RowHeightsChanged() override;
    void CellClick() override;
    [[nodiscard]] bool CanCellClick(int x, int y) const override;
    void CellMouseClick(TGridCoord cell, TMouseButton button, TShiftState shift, int x, int y) override;
    // A title dragged to another place takes its column there.
    void ColumnMoved(int from, int to) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    void TimedScroll(int direction) override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Loaded() override;
    void DoExit() override;
    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The rectangle repaints the cells it gained or lost.
    friend class TDBGridGxSelectionRect;
    friend class TDBGridGxFilterRow;
    friend class grid_core::detail::TDBGridGxRecordMoving;
    friend class grid_core::detail::TDBGridGxBestWidth;
    friend class grid_core::detail::TDBGridGxCellHint;

    // ---- Layout (DBGridGxLayout.cpp)
    void BuildDefaultColumns();
    void DropGridMadeColumns();
    [[nodiscard]] bool HasProgramColumns() const;
    void UpdateRowHeights();
    [[nodiscard]] int FitRowHeightToText(int height, int textHeight, int extra);
    void PostDeferredLayout();
    void DropDeferredLayout();
    void SyncCurrentRow();

    // ---- Painting (DBGridGxPaint.cpp)
    void PaintIndicatorCell(int row, TRect rect);
    void PaintTitleCell(TColumnGx& column, TRect rect);
    void PaintDataCell(int dataCol, int dataRow, TRect rect, TGridDrawState state);
    void FillEmptyCell(TColumnGx* column, const TRect& rect);
    [[nodiscard]] TColor RowColor(TColumnGx& column) const;
    [[nodiscard]] bool DataCell3D(int gridCol) const;
    void DrawCellContent(const TRect& rect, TColumnGx& column, const TColCellParamsGx& params);

    // ---- Title cells (DBGridGxTitleCells.cpp)
    void MarkSortOnTitleClick(TColumnGx& column, TShiftState shift, bool button);

    // ---- Title layout (DBGridGxTitleLayout.cpp)
    [[nodiscard]] int TitleRowHeight();
    [[nodiscard]] int TitleNeededHeight(const TColumnGx& column);
    [[nodiscard]] bool FixedTitleHeight() const { return m_titleHeight > 0 || m_titleLines > 0; }
    void PaintTitleCaption(const TColumnTitleGx& title, const TRect& rect, const std::string& caption, bool leaf);

    // ---- Data cell looks (DBGridGxPaint.cpp)
    [[nodiscard]] bool DuplicateOfRecord(TColumnGx& column, int dataRow, int otherRow);
    void PaintRequiredMark(TColumnGx& column, bool currentRow, const TRect& rect);
    void CoverRowLine(TColumnGx& column, const TRect& rect, bool above);

    // ---- Footers (DBGridGxFooterCells.cpp)
    void PaintFooterCell(int dataCol, int footerRow, TRect rect, TGridDrawState state);
    [[nodiscard]] int FooterHeight() const;

    // ---- The cell editor (DBGridGxEditing.cpp)
    void RefreshEditorFromField(TField* field);
    void CancelEditorChange();

    // ---- The press a hosted editor pairs its first press with (DBGridGxEditorHolder.cpp)
    void RememberPress(int x, int y);

    // ---- Freed components (DBGridGxNotifications.cpp)
    void FieldFreed();

    // ---- Keyboard and mouse (DBGridGxInput.cpp)
    // Keys the grid takes itself: false when the base grid is to have them.
    [[nodiscard]] bool ClipboardKey(WORD key, TShiftState shift);
    [[nodiscard]] bool ControlKey(WORD key, TShiftState shift);
    [[nodiscard]] bool PlainKey(WORD key, TShiftState shift);
    [[nodiscard]] bool CanAppendByKey() const;
    void InsertByKey();
    void TabToNextCell(bool backwards);
    // Writes the editor's text into the field unless the editor is always shown.
    void PostEditorText();
    void CopyPreviousRecordValue();
    [[nodiscard]] bool ClearSteppedCell();
    [[nodiscard]] bool ColumnCanToggle(TColumnGx& column);
    void ConfirmAndDelete();
    // Ctrl+F: false when the grid has no find dialog to open.
    bool OpenFindDialog();
    void TakeMouseFocus();
    // OnMouseWheelDown/OnMouseWheelUp over numbered records: true when the handler kept the grid
    // still (or freed it).
    [[nodiscard]] bool WheelHandled(const TMessage& message);
    void KeepFirstSortMarker();
    void StartTracedSizing(int x, int y);
    struct TSizingSpot {
        TGridStateGx State = gsNormalGx;
        int Index = -1;
        int Offset = 0;
    };
    [[nodiscard]] TSizingSpot SizingSpotAt(int x, int y);
    void TraceSizing(int x);
    [[nodiscard]] int DividerColumnAt(int x, int y);

    std::unique_ptr<TDBGridColumnsGx> m_columns;
    std::unique_ptr<TGridDataLinkGx> m_dataLink;
    std::unique_ptr<TFont> m_titleFont;
    std::unique_ptr<TFont> m_footerFont;
    std::unique_ptr<TColumnDefValuesGx> m_columnDefValues;
    std::unique_ptr<TDBGridGxSumList> m_sumList;
    std::unique_ptr<TBookmarkListGx> m_selectedRows;
    std::unique_ptr<TDBGridGxSelection> m_selection;
    TDBGridGxAllowedSelections m_allowedSelections = DefaultAllowedSelections;
    TNotifyEvent m_onSelectionChanged;
    int m_footerRowCount = 0;
    bool m_autoFitColWidths = false;
    int m_minAutoFitWidth = 0;
    TColor m_footerColor = clWindow;
    std::vector<TColumnGx*> m_sortMarked;
    TDBGridGxStyle* m_style = nullptr;
    TDBGridGxCenter* m_center = nullptr;
    TDBGridGxEditActions m_editActions;
    std::unique_ptr<TDBGridGxIndicatorTitle> m_indicatorTitle;
    TCustomImageList* m_titleImages = nullptr;
    TDBGridOptions m_options = DefaultDBGridOptions;
    TDBGridGxOptions m_optionsGx = DefaultDBGridGxOptions;
    TDBGridGxAllowedOperations m_allowedOperations{alopInsertGx, alopUpdateGx, alopDeleteGx, alopAppendGx};
    bool m_readOnly = false;
    std::optional<TColor> m_evenRowColor;
    std::optional<TColor> m_oddRowColor;
    int m_indicatorOffset = 1;
    int m_titleOffset = 1;
    int m_frozenCols = 0;
    int m_rowLines = 0;
    int m_rowHeight = 0;
    int m_titleRowHeight = 0;
    int m_layoutLock = 0;
    bool m_layoutQueued = false;
    bool m_layoutFromDataSet = false;
    bool m_inLayout = false;
    bool m_syncingRow = false;
    std::string m_editText;
    TNotifyEvent m_onEditButtonClick;
    TGridCoord m_pressedCheckBox{-1, -1};
    int m_clickedCol = -1;
    // The last left press, for a hosted editor to pair its first press with.
    POINT m_pressScreenPos{};
    DWORD m_pressTime = 0;
    struct TPressedTitle {
        TGridCoord Cell{-1, -1};
        TColumnGx* Column = nullptr;
        bool Button = false;
    } m_pressedTitle;
    // A column edge dragged with dghTraceColSizing: the grid column and the edge's offset from the mouse.
    struct TTracedSizing {
        int Col = -1;
        int Offset = 0;
    } m_tracedSizing;
    TDrawColumnCellEventGx m_onDrawColumnCell;
    TGetCellParamsEventGx m_onGetCellParams;
    // The one cell-parameter record every painted data cell fills and hands to the events.
    TColCellParamsGx m_cellParams;
    TColumnEventGx m_onCellClick;
    TColumnEventGx m_onTitleClick;
    TCheckTitleButtonEventGx m_onCheckButton;
    TTitleButtonClickEventGx m_onTitleBtnClick;
    TNotifyEvent m_onSortMarkingChanged;
    bool m_sortLocal = false;
    TGetFooterParamsEventGx m_onGetFooterParams;
    std::unique_ptr<TDBGridGxScrollBar> m_horzScrollBar;
    std::unique_ptr<TVertDBGridGxScrollBar> m_vertScrollBar;
    std::unique_ptr<TSTDBGridGxFilter> m_stFilter;
    std::unique_ptr<TDBGridGxFilterRow> m_filterRow;
    std::unique_ptr<grid_core::detail::TDBGridGxIncSearch> m_incSearch;
    std::unique_ptr<grid_core::detail::TDBGridGxSelectionInput> m_selectionInput;
    std::unique_ptr<grid_core::detail::TDBGridGxRecordMoving> m_recordMoving;
    TMoveRecordsEventGx m_onMoveRecords;
    std::unique_ptr<grid_core::detail::TDBGridGxTitleTree> m_titleTree;
    std::unique_ptr<grid_core::detail::TDBGridGxCellHint> m_cellHint;
    TNotifyEvent m_onApplyFilter;
    int m_titleHeight = 0;
    int m_titleLines = 0;
    int m_vTitleMargin = 10;
    bool m_rowSizingAllowed = false;
    bool m_useMultiTitle = false;
    // Data rows are high enough for wrapped text: more than a line of the grid's font.
    bool m_wordWrapFits = false;
    TNotifyEvent m_onColEnter;
    TNotifyEvent m_onColExit;
    TMovedEventGx m_onColumnMoved;
    TDrawDataCellEventGx m_onDrawDataCell;
    TDrawFooterCellEventGx m_onDrawFooterCell;
    TGetBtnParamsEventGx m_onGetBtnParams;
    bool m_drawMemoText = false;
    struct TPublishedEvents {
        TNotifyEvent ColWidthsChanged;
        TGridGxCellMouseEvent IndicatorTitleMouseDown;
        TNotifyEvent SumListRecalcAll;
        TNotifyEvent SumListAfterRecalcAll;
        TMouseWheelUpDownEventGx MouseWheelDown;
        TMouseWheelUpDownEventGx MouseWheelUp;
    } m_events;
};

// The grid as forms place it.
class TDBGridGx : public TCustomDBGridGx {
    CLASSLIB_DECLARE_CLASS;
    using TCustomDBGridGx::TCustomDBGridGx;
};
