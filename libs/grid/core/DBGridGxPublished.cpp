// What form data reads and writes of a grid placed on a form: the grid's settings, its owned
// settings objects filled in place, and its events. The custom grid keeps only its columns and
// title settings published, so that grids built on it (the lookup lists) publish what they choose.
#include "libs/grid/core/DBGridGx.h"

#include "libs/grid/core/DBGridGxSelection.h"
#include "platform/classlib/core/Colors.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/forms/ImgList.h"

namespace {

// Each published set is built from two type infos: an enumeration naming the members and the set
// type over it. Both are function-local statics, built on the first call and kept for the
// program's life. This means the member info the set is made from never goes away before it.
const TTypeInfo& DBGridGxOptionsTypeInfo()
{
    // Form data spells the members of OptionsGx with these names, so the list has to stay in step
    // with the grid's option enumeration.
    static const TTypeInfo member = EnumerationTypeInfo(
        "TDBGridGxOption",
        {"dghFixed3D", "dghFrozen3D", "dghFooter3D", "dghData3D", "dghResizeWholeRightPart", "dghHighlightFocus",
         "dghClearSelection", "dghFitRowHeightToText", "dghAutoSortMarking", "dghMultiSortMarking", "dghEnterAsTab",
         "dghTraceColSizing", "dghIncSearch", "dghPreferIncSearch", "dghRowHighlight", "dghDblClickOptimizeColWidth",
         "dghDialogFind", "dghRecordMoving"});
    // Returned by reference; every call hands back the same object.
    static const TTypeInfo info = SetTypeInfo("TDBGridGxOptions", member);
    return info;
}

// The names the AllowedOperations set uses in form data; AllOperations below contains all four.
const TTypeInfo& AllowedOperationsTypeInfo()
{
    static const TTypeInfo member = EnumerationTypeInfo(
        "TDBGridGxAllowedOperation", {"alopInsertGx", "alopUpdateGx", "alopDeleteGx", "alopAppendGx"});
    static const TTypeInfo info = SetTypeInfo("TDBGridGxAllowedOperations", member);
    return info;
}

// The names used for AllowedSelections; record moving reads gstRecordBookmarks from this set to
// decide whether a press must hit a marked row.
const TTypeInfo& AllowedSelectionsTypeInfo()
{
    static const TTypeInfo member = EnumerationTypeInfo(
        "TDBGridGxSelectionType", {"gstNon", "gstRecordBookmarks", "gstRectangle", "gstColumns", "gstAll"});
    static const TTypeInfo info = SetTypeInfo("TDBGridGxAllowedSelections", member);
    return info;
}

// The names used for EditActions, whose published default is the empty set.
const TTypeInfo& EditActionsTypeInfo()
{
    static const TTypeInfo member = EnumerationTypeInfo(
        "TDBGridGxEditAction", {"geaCutGx", "geaCopyGx", "geaPasteGx", "geaDeleteGx", "geaSelectAllGx"});
    static const TTypeInfo info = SetTypeInfo("TDBGridGxEditActions", member);
    return info;
}

// The grid's border is one of the two the class library's border style starts with.
const TTypeInfo& GridBorderStyleTypeInfo()
{
    // Only the class library's first two names are given, so form data can spell just these two
    // for BorderStyle, whose default is bsSingleGx.
    static const TTypeInfo info = EnumerationTypeInfo("TBorderStyle", {"bsNone", "bsSingle"});
    return info;
}

// The published default of AllowedOperations. A grid that allows every operation matches it and
// writes nothing for that setting.
constexpr TDBGridGxAllowedOperations AllOperations{alopInsertGx, alopUpdateGx, alopDeleteGx, alopAppendGx};

// The control's settings whose defaults differ for a grid, and those the class library publishes
// only on the controls that show them.
void DescribeGridControl(TClassBuilder& c)
{
    using C = TDBGridGx;
    // The default and a StoredWhen predicate of the grid together decide whether BiDiMode is
    // written.
    c.Enum("BiDiMode", BiDiModeTypeInfo(), &C::BiDiMode, &C::SetBiDiMode)
        .Default(bdLeftToRight)
        .StoredWhen(&C::IsBiDiModeStored);
    c.Enum("BorderStyle", GridBorderStyleTypeInfo(), &C::BorderStyle, &C::SetBorderStyle).Default(bsSingleGx);
    // Constraints has a setter, so form data can assign it as well as read it.
    c.Object("Constraints", &C::Constraints, &C::SetConstraints);
    c.Boolean("Ctl3D", &C::Ctl3D, &C::SetCtl3D).Default(true).StoredWhen(&C::IsCtl3DStored);
    // The cursor goes through cursor type info, so it is written as a cursor value with crDrag as
    // default.
    c.Ordinal("DragCursor", CursorTypeInfo(), &C::DragCursor, &C::SetDragCursor).Default(crDrag);
    c.Boolean("Flat", &C::Flat, &C::SetFlat).Default(false);
    c.Enum("ImeMode", ImeModeTypeInfo(), &C::ImeMode, &C::SetImeMode).Default(imDontCare);
    c.String("ImeName", &C::ImeName, &C::SetImeName);
    c.Boolean("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    c.Boolean("ParentColor", &C::ParentColor, &C::SetParentColor).Default(false);
    c.Boolean("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D).Default(true);
    c.Boolean("TabStop", &C::TabStop, &C::SetTabStop).Default(true);
}

void DescribeSettings(TClassBuilder& c)
{
    using C = TDBGridGx;
    // The setting names, their type infos and defaults are given here; reading and writing go
    // through the getter and setter pairs.
    c.Set("AllowedOperations", AllowedOperationsTypeInfo(), &C::AllowedOperations, &C::SetAllowedOperations)
        .Default(AllOperations);
    c.Set("AllowedSelections", AllowedSelectionsTypeInfo(), &C::AllowedSelections, &C::SetAllowedSelections)
        .Default(DefaultAllowedSelections);
    c.Boolean("AutoFitColWidths", &C::AutoFitColWidths, &C::SetAutoFitColWidths).Default(false);
    // Objects given with a setter (ColumnDefValues, DataSource, TitleImages) can be assigned.
    // Those given with a getter only are filled in place.
    c.Object("ColumnDefValues", &C::ColumnDefValues, &C::SetColumnDefValues);
    c.Integer("ContraColCount", &C::ContraColCount, &C::SetContraColCount).Default(0);
    // DataSource and TitleImages name other components. When the title images are freed,
    // Notification drops the reference and repaints.
    c.Object("DataSource", &C::DataSource, &C::SetDataSource);
    c.Boolean("DefaultDrawing", &C::DefaultDrawing, &C::SetDefaultDrawing).Default(true);
    c.Boolean("DrawMemoText", &C::DrawMemoText, &C::SetDrawMemoText).Default(false);
    c.Set("EditActions", EditActionsTypeInfo(), &C::EditActions, &C::SetEditActions).Default(TDBGridGxEditActions{});
    // EvenRowColor and OddRowColor have no default; only their StoredWhen predicates decide
    // whether they are written.
    c.Ordinal("EvenRowColor", ColorTypeInfo(), &C::EvenRowColor, &C::SetEvenRowColor)
        .StoredWhen(&C::IsEvenRowColorStored);
    c.Ordinal("FooterColor", ColorTypeInfo(), &C::FooterColor, &C::SetFooterColor).Default(clWindow);
    // FooterFont and TitleFont share IsFontStored and have no setter, so form data fills the
    // grid's own font objects.
    c.Object("FooterFont", &C::FooterFont).StoredWhen(&C::IsFontStored);
    c.Integer("FooterRowCount", &C::FooterRowCount, &C::SetFooterRowCount).Default(0);
    c.Integer("FrozenCols", &C::FrozenCols, &C::SetFrozenCols).Default(0);
    c.Object("HorzScrollBar", &C::HorzScrollBar);
    c.Object("IndicatorTitle", &C::IndicatorTitle);
    c.Integer("MinAutoFitWidth", &C::MinAutoFitWidth, &C::SetMinAutoFitWidth).Default(0);
    c.Ordinal("OddRowColor", ColorTypeInfo(), &C::OddRowColor, &C::SetOddRowColor).StoredWhen(&C::IsOddRowColorStored);
    // Options takes its type info from outside this file; OptionsGx takes the option set built
    // above.
    c.Set("Options", DBGridOptionsTypeInfo(), &C::Options, &C::SetOptions).Default(DefaultDBGridOptions);
    c.Set("OptionsGx", DBGridGxOptionsTypeInfo(), &C::OptionsGx, &C::SetOptionsGx).Default(DefaultDBGridGxOptions);
    c.Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    c.Integer("RowHeight", &C::RowHeight, &C::SetRowHeight).Default(0);
    c.Integer("RowLines", &C::RowLines, &C::SetRowLines).Default(0);
    c.Boolean("SortLocal", &C::SortLocal, &C::SetSortLocal).Default(false);
    // STFilter, SumList, the scroll bars and IndicatorTitle are read in place into the objects the
    // grid owns.
    c.Object("STFilter", &C::STFilter);
    c.Object("SumList", &C::SumList);
    c.Object("TitleFont", &C::TitleFont).StoredWhen(&C::IsFontStored);
    c.Object("TitleImages", &C::TitleImages, &C::SetTitleImages);
    c.Object("VertScrollBar", &C::VertScrollBar);
}

// Every event is given with both getter and setter, so form data can connect a handler and read it
// back.
void DescribeEvents(TClassBuilder& c)
{
    using C = TDBGridGx;
    c.Event("OnApplyFilter", &C::OnApplyFilter, &C::SetOnApplyFilter);
    c.Event("OnBuildIndicatorTitleMenu", &C::OnBuildIndicatorTitleMenu, &C::SetOnBuildIndicatorTitleMenu);
    c.Event("OnCellClick", &C::OnCellClick, &C::SetOnCellClick);
    c.Event("OnCellMouseClick", &C::OnCellMouseClick, &C::SetOnCellMouseClick);
    c.Event("OnCheckButton", &C::OnCheckButton, &C::SetOnCheckButton);
    c.Event("OnColEnter", &C::OnColEnter, &C::SetOnColEnter);
    c.Event("OnColExit", &C::OnColExit, &C::SetOnColExit);
    c.Event("OnColumnMoved", &C::OnColumnMoved, &C::SetOnColumnMoved);
    c.Event("OnColWidthsChanged", &C::OnColWidthsChanged, &C::SetOnColWidthsChanged);
    c.Event("OnDragDrop", &C::OnDragDrop, &C::SetOnDragDrop);
    c.Event("OnDragOver", &C::OnDragOver, &C::SetOnDragOver);
    c.Event("OnDrawColumnCell", &C::OnDrawColumnCell, &C::SetOnDrawColumnCell);
    c.Event("OnDrawDataCell", &C::OnDrawDataCell, &C::SetOnDrawDataCell);
    c.Event("OnDrawFooterCell", &C::OnDrawFooterCell, &C::SetOnDrawFooterCell);
    c.Event("OnEditButtonClick", &C::OnEditButtonClick, &C::SetOnEditButtonClick);
    c.Event("OnEndDock", &C::OnEndDock, &C::SetOnEndDock);
    c.Event("OnEndDrag", &C::OnEndDrag, &C::SetOnEndDrag);
    c.Event("OnGetBtnParams", &C::OnGetBtnParams, &C::SetOnGetBtnParams);
    c.Event("OnGetCellParams", &C::OnGetCellParams, &C::SetOnGetCellParams);
    c.Event("OnGetFooterParams", &C::OnGetFooterParams, &C::SetOnGetFooterParams);
    c.Event("OnIndicatorTitleMouseDown", &C::OnIndicatorTitleMouseDown, &C::SetOnIndicatorTitleMouseDown);
    c.Event("OnMouseWheelDown", &C::OnMouseWheelDown, &C::SetOnMouseWheelDown);
    c.Event("OnMouseWheelUp", &C::OnMouseWheelUp, &C::SetOnMouseWheelUp);
    // OnMoveRecords is the handler MoveRecordsEvent calls. When it is assigned, it answers both
    // the check made on press and the move made on drop, and the default move through the centre
    // is not used.
    c.Event("OnMoveRecords", &C::OnMoveRecords, &C::SetOnMoveRecords);
    c.Event("OnSelectionChanged", &C::OnSelectionChanged, &C::SetOnSelectionChanged);
    c.Event("OnSortMarkingChanged", &C::OnSortMarkingChanged, &C::SetOnSortMarkingChanged);
    c.Event("OnStartDock", &C::OnStartDock, &C::SetOnStartDock);
    c.Event("OnStartDrag", &C::OnStartDrag, &C::SetOnStartDrag);
    c.Event("OnSumListAfterRecalcAll", &C::OnSumListAfterRecalcAll, &C::SetOnSumListAfterRecalcAll);
    c.Event("OnSumListRecalcAll", &C::OnSumListRecalcAll, &C::SetOnSumListRecalcAll);
    c.Event("OnTitleBtnClick", &C::OnTitleBtnClick, &C::SetOnTitleBtnClick);
    c.Event("OnTitleClick", &C::OnTitleClick, &C::SetOnTitleClick);
}

// All three groups go onto the one builder for TDBGridGx: the control settings, then the grid
// settings, then the events.
void DescribePublishedDBGrid(TClassBuilder& c)
{
    DescribeGridControl(c);
    DescribeSettings(c);
    DescribeEvents(c);
}

} // namespace

// Registers TDBGridGx under TCustomDBGridGx, created through ComponentCreator and described by
// DescribePublishedDBGrid.
CLASSLIB_IMPLEMENT_CLASS(TDBGridGx, TCustomDBGridGx, ComponentCreator<TDBGridGx>, DescribePublishedDBGrid)
