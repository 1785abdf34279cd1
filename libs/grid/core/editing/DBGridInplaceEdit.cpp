/*
 * Implements the data grid's cell editor: a masked edit with a built-in button, its own pick-list
 * popup, and the calendar, calculator and lookup drop-downs made by the installed factory. Each
 * time the editor moves to a cell, UpdateContents closes any open list, reads the cell's
 * parameters and calls SetEditStyle, which creates the list the style needs once and keeps it.
 * DropDown and CloseUp open and close whichever list is active and share m_listVisible and
 * m_activeHooked. Keys pass through KeyDown in a fixed order: MRU list, drop-down keys, the open
 * list, grid keys, keyed delete, caret movement. Typed text reaches the grid through
 * SetCellEditText.
 */
#include "libs/grid/core/editing/DBGridInplaceEdit.h"

#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/DBGridGxRoutines.h"
#include "libs/grid/core/GridLibGx.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/classlib/data/DBDataSet.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/ControlsMessages.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/ImageLists.h"

#include <algorithm>

namespace {

// Null until SetCellDropDownFactory is called; while it is null, date, numeric and lookup styles
// still get their button, but no list drops down.
TCellDropDownFactoryGx DropDownFactory = nullptr;

// The list's first item that begins with prefix (letter case ignored); -1 when none does.
int FindPrefix(const TStrings& list, int count, const std::string& prefix)
{
    // count may be smaller than the list; callers pass the key list's count to skip picks that no
    // key stands for.
    for (int i = 0; i < count; ++i) {
        if (StartsWithIgnoringCase(list.Strings(i), prefix))
            return i;
    }
    return -1;
}

// The width of the list's widest item in the font.
int WidestItem(const TStrings& items, TFont& font)
{
    const HDC dc = GetDC(nullptr);
    int widest = 0;
    {
        // The guard's scope ends before ReleaseDC, so the previous font is back in the screen DC
        // before the DC is released.
        const SelectionGuard selected(dc, font.Handle());
        for (int i = 0; i < items.Count(); ++i) {
            const std::string& item = items.Strings(i);
            SIZE size{};
            (void)GetTextExtentPoint32A(dc, item.c_str(), static_cast<int>(item.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
    }
    (void)ReleaseDC(nullptr, dc);
    return widest;
}

} // namespace

void SetCellDropDownFactory(TCellDropDownFactoryGx factory) { DropDownFactory = factory; }

TCellDropDownFactoryGx CellDropDownFactory() { return DropDownFactory; }

// ---- The pick list --------------------------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TGridPickListGx, TCustomListBox, nullptr, nullptr)

TGridPickListGx::TGridPickListGx(TComponent* owner, TDBGridInplaceEdit& editor)
    : TCustomListBox(owner), m_editor(editor)
{
    SetTabStop(false);
    SetVisible(false);
}

void TGridPickListGx::CreateParams(TCreateParams& params)
{
    TCustomListBox::CreateParams(params);
    // As a border-only popup instead of a child, the list can extend past the grid and the editor;
    // the no-activate style keeps the focus in the editor while the list is shown.
    params.Style = (params.Style & ~(WS_CHILD | WS_HSCROLL)) | WS_POPUP | WS_BORDER | WS_VSCROLL;
    params.ExStyle = (params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    // The editor window owns the popup, so the list stays above the editor and is destroyed with
    // it.
    params.WndParent = m_editor.Handle();
}

// At least one row, plus 2 pixels for the border: 5 rows of 16 pixels give 82, and 0 rows give 18.
int TGridPickListGx::HeightForRows(int rows) const { return std::max(rows, 1) * ItemHeight() + 2; }

void TGridPickListGx::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEACTIVATE:
        // A click in the list must not take activation from the form, or the editor would lose the
        // focus and close the list (see WM_KILLFOCUS below).
        message.Result = MA_NOACTIVATE;
        return;
    case WM_LBUTTONUP: {
        // The base handler runs first so the list has processed the click; ItemAtPos with true
        // returns -1 below the last item, so such a click closes nothing.
        TCustomListBox::Dispatch(message);
        const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        const int item = ItemAtPos(point, true);
        if (item >= 0) {
            SetItemIndex(item);
            m_editor.CloseUp(true);
        }
        return;
    }
    default:
        TCustomListBox::Dispatch(message);
        return;
    }
}

// ---- The editor -------------------------------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TDBGridInplaceEdit, TInplaceEdit, nullptr, nullptr)

TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* owner) : TInplaceEdit(owner) {}

TDBGridInplaceEdit::~TDBGridInplaceEdit() = default;

// Null when the editor sits in a grid that is not a data grid; every caller checks it.
TCustomDBGridGx* TDBGridInplaceEdit::DataGrid() const { return dynamic_cast<TCustomDBGridGx*>(Grid()); }

TColumnGx* TDBGridInplaceEdit::Column() const
{
    const TCustomDBGridGx* grid = DataGrid();
    return grid ? grid->SelectedColumn() : nullptr;
}

bool TDBGridInplaceEdit::KeyPickColumn() const
{
    const TColumnGx* column = Column();
    return column && column->CellImageKind() == cikKeyPickList;
}

// Keyed columns hold only values from a list: lookup columns and key-pick columns; ListColumn adds
// plain pick lists.
bool TDBGridInplaceEdit::KeyedColumn() const { return m_editStyle == esDataListGx || KeyPickColumn(); }

bool TDBGridInplaceEdit::ListColumn() const { return m_editStyle == esPickListGx || KeyedColumn(); }

// The key the lookup field's key fields hold now.
Variant TDBGridInplaceEdit::LookupKeyValue() const
{
    const TColumnGx* column = Column();
    const TField* field = column ? column->Field() : nullptr;
    if (!field || !field->Lookup())
        return Null();
    // The key fields are read from the lookup field's own data set, not from the list it looks up.
    return field->DataSet()->FieldValues(field->KeyFields());
}

// A key chosen or typed goes into the lookup field's key fields at once; the editor shows what the
// field shows for it.
void TDBGridInplaceEdit::WriteKey(const std::string& display, const Variant& key)
{
    TColumnGx* column = Column();
    // The display text and key go in through the column, then the grid's edit text is set to the
    // display text; the grid's refusal (read-only) is ignored here.
    column->UpdateDataValues(display, key, false);
    if (TCustomDBGridGx* grid = DataGrid())
        (void)grid->SetCellEditText(display);
}

// The style follows the column's button style; an automatic one follows what the field holds.
// The two enumerations name the same kinds in the same order.
static_assert(static_cast<int>(esEllipsisGx) == bbkEllipsis && static_cast<int>(esPickListGx) == bbkPickListDropDown &&
              static_cast<int>(esDataListGx) == bbkLookupDropDown && static_cast<int>(esDateGx) == bbkDateDropDown &&
              static_cast<int>(esUpDownGx) == bbkUpDown && static_cast<int>(esDropDownGx) == bbkDropDown);

void TDBGridInplaceEdit::UpdateContents()
{
    // Any list still open for the previous cell closes without accepting, before the style and
    // list change.
    CloseUp(false);
    TColumnGx* column = Column();
    TCustomDBGridGx* grid = DataGrid();
    // Outside a data grid, or with no selected column, the editor behaves as a plain edit with no
    // button or image.
    if (!column || !grid) {
        SetEditStyle(esSimpleGx);
        UpdateWindowStyle(taLeftJustify);
        TInplaceEdit::UpdateContents();
        RefreshImageIndex();
        return;
    }
    Font()->Assign(column->Font());
    const TColCellParamsGx params = EditCellParams(*grid, *column);
    SetColor(params.Background);
    // The cast is valid because of the static_assert above.
    SetEditStyle(static_cast<TEditStyleGx>(column->BuiltInButtonKind()));
    UpdateWindowStyle(params.Alignment);
    ShowCellText(params.Text);
    SetImageIndex(params.ImageIndex);
    // A handler that makes the cell read-only (or editable) decides; else the column does.
    SetReadOnly(params.ReadOnly != !column->CanModify(false) ? params.ReadOnly : column->ReadOnly());
}

// The cell as the editor starts it: the column's look in the editor's font, the grid's text of the
// cell, read-only when the column cannot change; the grid's and the column's OnGetCellParams may
// change any of it.
TColCellParamsGx TDBGridInplaceEdit::EditCellParams(TCustomDBGridGx& grid, TColumnGx& column)
{
    TColCellParamsGx params;
    column.FillColCellParams(params);
    params.Col = grid.Col();
    params.Row = grid.Row();
    params.Font = Font();
    // Starts from the grid's edit text, so key lists already show their pick text here.
    params.Text = GridEditText();
    params.ReadOnly = !column.CanModify(false);
    grid.GetCellParams(column, true, params);
    return params;
}

void TDBGridInplaceEdit::SetEditStyle(TEditStyleGx style)
{
    m_editStyle = style;
    // Cleared first, so a style whose list is not created (no factory, no list data set, not a
    // number field) leaves no hooked list active.
    m_activeHooked = nullptr;
    const TColumnGx* column = Column();
    const TField* field = column ? column->Field() : nullptr;
    // Each kind's list is made at most once and then reused; the factory receives the editor as
    // the owner that the list closes through.
    const auto hooked = [this](std::unique_ptr<ICellDropDownGx>& list, TCellDropDownKindGx kind) {
        if (!list && DropDownFactory)
            list = DropDownFactory(kind, *this);
        return list.get();
    };
    // The pick list is made once, owned by the editor component, and kept across styles.
    if (style == esPickListGx && !m_pickList)
        m_pickList = new TGridPickListGx(this, *this);
    else if (style == esDateGx)
        m_activeHooked = hooked(m_calendar, cdkCalendarGx);
    else if (style == esDataListGx && column->LookupListDataSet())
        m_activeHooked = hooked(m_dataList, cdkLookupGridGx);
    else if (style == esDropDownGx && field && IsNumberFieldType(field->DataType()))
        m_activeHooked = hooked(m_calculator, cdkCalculatorGx);
    // Any style with a button reserves one scroll-bar width; BoundsChanged then narrows the text
    // by that width.
    m_buttonWidth = style == esSimpleGx ? 0 : GetSystemMetrics(SM_CXVSCROLL);
    // Without a window there is no formatting rectangle to set yet; the next creation sets it.
    if (HandleAllocated()) {
        BoundsChanged();
        Invalidate();
    }
}

void TDBGridInplaceEdit::CreateParams(TCreateParams& params)
{
    TInplaceEdit::CreateParams(params);
    // Dropping ES_AUTOHSCROLL makes the text wrap at the edge instead of scrolling sideways.
    if (m_wordWrap)
        params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    if (m_alignment == taRightJustify)
        params.Style |= ES_RIGHT;
    else if (m_alignment == taCenter)
        params.Style |= ES_CENTER;
}

// A change of wrapping or alignment makes the window anew: the edit takes its scrolling and
// alignment styles when it is made.
void TDBGridInplaceEdit::UpdateWindowStyle(TAlignment alignment)
{
    const TColumnGx* column = Column();
    const TCustomDBGridGx* grid = DataGrid();
    // Text wraps only for a word-wrap column whose rows can hold more than one line: several row
    // lines, or a fixed row height.
    const bool wrap = column && grid && column->WordWrap() && (grid->RowLines() > 1 || grid->RowHeight() > 0);
    // Recreating the window is needed only when wrapping or alignment actually changes.
    if (wrap == m_wordWrap && alignment == m_alignment)
        return;
    m_wordWrap = wrap;
    m_alignment = alignment;
    if (HandleAllocated())
        RecreateWnd();
}

// In wrapped text always shown, Up and Down move the caret between the lines; the grid takes them
// on the first line (Up), the last (Down), or when the whole text is selected.
bool TDBGridInplaceEdit::CaretMovesInText(WORD key)
{
    const TCustomDBGridGx* grid = DataGrid();
    if (!m_wordWrap || (key != VK_UP && key != VK_DOWN) || !grid || !grid->Options().Contains(dgAlwaysShowEditor))
        return false;
    const int length = GetWindowTextLengthA(Handle());
    // With the whole text selected, Up and Down go to the grid regardless of the line.
    if (SelStart() == 0 && SelLength() == length)
        return false;
    const auto line = SendMessageA(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0);
    const auto lines = SendMessageA(Handle(), EM_GETLINECOUNT, 0, 0);
    return key == VK_UP ? line > 0 : line < lines - 1;
}

// Width the cell image takes at the text's left: the image and a gap.
int TDBGridInplaceEdit::ImageWidth() const
{
    const TColumnGx* column = Column();
    const TCustomImageList* images = column ? column->ImageList() : nullptr;
    // 5 pixels of gap follow the image; without an image list or ShowImageAndText, no space is
    // reserved.
    return images && column->ShowImageAndText() ? images->Width() + 5 : 0;
}

// The text stops short of the button, and starts after the cell image.
void TDBGridInplaceEdit::BoundsChanged()
{
    RECT client{};
    (void)GetClientRect(Handle(), &client);
    const int left = 2 + ImageWidth();
    // Client width 100, 17-pixel buttons, no image: the text runs from x 2 to 81; the right edge
    // is never left of the left one.
    const RECT text{left, 2, std::max(left, static_cast<int>(client.right) - 2 - ButtonsWidth()), client.bottom};
    (void)SendMessageWithRecord(Handle(), EM_SETRECTNP, 0, &text);
    (void)SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

// ---- The button -------------------------------------------------------------------------------------------------

// The image of what the editor holds: a pick list's item by the text, else the field's value.
void TDBGridInplaceEdit::RefreshImageIndex()
{
    const TColumnGx* column = Column();
    int index = -1;
    if (column && column->ImageList())
        index = column->HasPickItems() ? column->PickList()->IndexOf(Text()) : column->ImageIndexOfValue();
    if (index == -1 && column && column->ImageList())
        index = column->NotInKeyListIndex();
    SetImageIndex(index);
}

void TDBGridInplaceEdit::SetImageIndex(int index)
{
    // Repaints only on a change, because Change calls this on every keystroke.
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    Invalidate();
}

void TDBGridInplaceEdit::Change()
{
    TInplaceEdit::Change();
    RefreshImageIndex();
}

void TDBGridInplaceEdit::DrawCellImage()
{
    const TColumnGx* column = Column();
    TCustomImageList* images = column ? column->ImageList() : nullptr;
    if (!images || !column->ShowImageAndText() || m_imageIndex < 0 || !HandleAllocated())
        return;
    RECT client{};
    (void)GetClientRect(Handle(), &client);
    const HDC dc = GetDC(Handle());
    const RECT strip{0, 0, ImageWidth(), client.bottom};
    // The strip is cleared in the editor's colour, then the image is drawn at x 2, vertically
    // centred, matching the left edge BoundsChanged leaves.
    const GdiObject<HBRUSH> background(CreateSolidBrush(ColorToRGB(Color())));
    (void)FillRect(dc, &strip, background.Get());
    (void)ImageList_Draw(images->Handle(), m_imageIndex, dc, 2, (client.bottom - images->Height()) / 2, ILD_NORMAL);
    (void)ReleaseDC(Handle(), dc);
}

// A required field left empty while the record is edited is underlined with a red dotted line;
// OnCheckDrawRequiredState may decide otherwise.
void TDBGridInplaceEdit::DrawRequiredState()
{
    const TColumnGx* column = Column();
    TCustomDBGridGx* grid = DataGrid();
    if (!column || !grid || !HandleAllocated())
        return;
    const TField* field = column->Field();
    const TDataSet* dataSet = grid->DataLink().Active() ? grid->DataLink().DataSet() : nullptr;
    // The underline needs a HighlightRequired column on a required field that is Null while its
    // data set is in edit or insert state.
    bool draw = column->HighlightRequired() && field && dataSet &&
                (dataSet->State() == dsEdit || dataSet->State() == dsInsert) && field->Required() && field->IsNull();
    // The handler receives the current text and may set draw either way.
    if (column->OnCheckDrawRequiredState())
        column->OnCheckDrawRequiredState()(this, Text(), draw);
    if (!draw)
        return;
    RECT client{};
    (void)GetClientRect(Handle(), &client);
    const HDC dc = GetDC(Handle());
    // Every second pixel along the bottom row, from x 2 up to 3 pixels before the buttons.
    for (int x = 2; x < client.right - ButtonsWidth() - 3; x += 2)
        (void)SetPixel(dc, x, client.bottom - 1, RGB(255, 0, 0));
    (void)ReleaseDC(Handle(), dc);
}

void TDBGridInplaceEdit::BuiltInButtonDown(bool bottomHalf)
{
    // For an up-down button, the upper half steps up and the lower half steps down.
    if (m_editStyle == esUpDownGx) {
        StepValue(!bottomHalf);
        return;
    }
    if (!m_listVisible) {
        DropDown();
        // Records whether this press actually opened a list; DropDown leaves m_listVisible false
        // when the style has no list.
        m_noCloseUpOnClick = m_listVisible;
    }
}

// The upper half adds the column's increment, the lower half takes it away; a list column's
// items run the other way (the upper half goes to the item above).
void TDBGridInplaceEdit::StepValue(bool upperHalf)
{
    TCustomDBGridGx* grid = DataGrid();
    TColumnGx* column = Column();
    if (!grid || !column || !column->CanModify(false))
        return;
    // Text typed but not yet written goes into the record first, so the step starts from what is
    // shown.
    if (Text() != grid->EditText()) {
        (void)grid->SetCellEditText(Text());
        grid->DataLink().UpdateRecord();
    }
    long double step = upperHalf ? column->Increment() : -column->Increment();
    // A list column steps through items in the other direction: with increment 1, the upper half
    // gives -1, the item above.
    if (column->CellImageKind() != cikPlain)
        step = -step;
    column->SetNextFieldValue(step);
    SelectAll();
}

// ---- Drop-down lists ---------------------------------------------------------------------------------------------

void TDBGridInplaceEdit::FillPickList()
{
    const TColumnGx* column = Column();
    TStrings* items = m_pickList->Items();
    items->Clear();
    const TStrings& picks = *column->PickList();
    // With a key list, only picks that a key stands for are offered: 5 picks and 3 keys give 3
    // items.
    const int count = column->HasKeyItems() ? std::min(column->KeyList()->Count(), picks.Count()) : picks.Count();
    for (int i = 0; i < count; ++i)
        items->Add(picks.Strings(i));
}

// Under the editor, or over it when the screen ends below.
void TDBGridInplaceEdit::PlaceList(TWinControl& list, int width, int height)
{
    RECT editor{};
    (void)GetWindowRect(Handle(), &editor);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int top = editor.bottom;
    // The list flips above the editor only when it fits there; otherwise it stays below, even past
    // the primary screen's bottom.
    if (top + height > screenHeight && editor.top - height >= 0)
        top = editor.top - height;
    (void)SetWindowPos(list.Handle(), HWND_TOP, editor.left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    list.SetVisible(true);
}

Variant TDBGridInplaceEdit::HookedOpenValue() const
{
    // The lookup list opens on the key the record holds, not on the text shown.
    if (m_activeHooked == m_dataList.get())
        return LookupKeyValue();
    const std::string text = const_cast<TDBGridInplaceEdit*>(this)->Text();
    if (m_activeHooked == m_calculator.get()) {
        double number = 0;
        // Empty or non-numeric text opens the calculator at 0.
        return Variant(text.empty() || !TryStrToFloat(text, number) ? 0.0 : number);
    }
    // A text that is no date opens the calendar on the field's date, or today.
    TDateTime date{};
    if (!text.empty() && TryStrToDateTime(text, date))
        return Variant::FromDateTime(date);
    const TColumnGx* column = Column();
    const TField* field = column ? column->Field() : nullptr;
    // A zero date-time counts as no date, the same as Null.
    if (!text.empty() && field && !field->IsNull() && field->AsDateTime() != 0)
        return Variant::FromDateTime(field->AsDateTime());
    return Variant::FromDateTime(Date());
}

void TDBGridInplaceEdit::DropDown()
{
    if (m_listVisible)
        return;
    // Kept so that Esc, or a refused choice, puts this text back.
    m_textBeforeDropDown = Text();
    if (m_editStyle == esPickListGx && m_pickList) {
        const TColumnGx* column = Column();
        m_pickList->Font()->Assign(Font());
        m_pickList->SetColor(Color());
        // The list needs a window before its items can be filled and measured.
        m_pickList->HandleNeeded();
        FillPickList();
        const int count = m_pickList->Items()->Count();
        // Rows are at least 1 and at most the item count: 20 items and DropDownRows 8 give 8 rows
        // with a scroll bar, 3 items give 3 rows and none.
        const int rows = std::min(count, std::max(1, column->DropDownRows()));
        const int widest = WidestItem(*m_pickList->Items(), *m_pickList->Font());
        const int bar = count > rows ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        // Never narrower than the editor; otherwise the widest item plus 4, the scroll bar and 2
        // border pixels.
        const int width = std::max(Width(), widest + 4 + bar + 2);
        const TField* field = column->Field();
        // A Null field selects no item, even if its text matches one.
        m_pickList->SetItemIndex(field && !field->IsNull() ? m_pickList->Items()->IndexOf(Text()) : -1);
        PlaceList(*m_pickList, width, m_pickList->HeightForRows(rows));
    } else if (m_activeHooked) {
        // While the calculator takes the characters, the editor's caret is hidden and nothing is
        // selected; CloseHookedList shows the caret again.
        if (m_activeHooked == m_calculator.get()) {
            (void)HideCaret(Handle());
            SetSelLength(0);
        }
        m_activeHooked->Open(HookedOpenValue());
    } else {
        // Nothing to open: the button and list state stay as they were.
        return;
    }
    m_listVisible = true;
    m_buttonPressed = true;
    PaintButton();
}

bool TDBGridInplaceEdit::IsListWindow(HWND window) const
{
    // An open MRU box counts as a list window even when no drop-down is visible.
    if (window && MRUListOpen() && (window == m_mruBox->Handle() || IsChild(m_mruBox->Handle(), window)))
        return true;
    if (!window || !m_listVisible)
        return false;
    // Only the list that is active can claim the window; the pick list counts only once its window
    // exists.
    const HWND list = m_activeHooked ? m_activeHooked->WindowHandle()
                                     : (m_pickList && m_pickList->HandleAllocated() ? m_pickList->Handle() : nullptr);
    return list && (window == list || IsChild(list, window));
}

void TDBGridInplaceEdit::CloseUp(bool accept)
{
    // The MRU list closes first; any drop-down under it stays as it is.
    if (MRUListOpen()) {
        CloseMRUList(accept);
        return;
    }
    if (!m_listVisible)
        return;
    // The focus returns to the editor before the list hides, so it is not left on a hidden window.
    if (IsListWindow(GetFocus()))
        SetFocus();
    m_listVisible = false;
    m_buttonPressed = false;
    // A button press captured the mouse; the capture must not outlive the list.
    if (GetCapture() == Handle())
        (void)ReleaseCapture();
    if (m_activeHooked)
        CloseHookedList(accept);
    else
        ClosePickList(accept);
    PaintButton();
}

// The chosen item (with a key list, the item that stands for its key) becomes the text; Esc puts
// back the text from before the list opened.
void TDBGridInplaceEdit::ClosePickList(bool accept)
{
    if (!m_pickList)
        return;
    const int index = m_pickList->ItemIndex();
    (void)ShowWindow(m_pickList->Handle(), SW_HIDE);
    m_pickList->SetVisible(false);
    TCustomDBGridGx* grid = DataGrid();
    // Esc, no item chosen, or a grid that refuses the change all put back the text from before the
    // list opened.
    if (!accept || index < 0 || !grid || !grid->SetCellEditText(m_pickList->Items()->Strings(index))) {
        SetText(m_textBeforeDropDown);
        SelectAll();
        return;
    }
    SetText(m_pickList->Items()->Strings(index));
    (void)grid->SetCellEditText(Text());
    SelectAll();
}

void TDBGridInplaceEdit::CloseHookedList(bool accept)
{
    ICellDropDownGx* list = m_activeHooked;
    // The value is read before Hide, while the list still holds the choice.
    const Variant value = list->Value();
    list->Hide();
    if (list == m_calculator.get())
        (void)ShowCaret(Handle());
    TCustomDBGridGx* grid = DataGrid();
    TColumnGx* column = Column();
    // A Null or Empty value means nothing was chosen; passing the current text to the grid checks
    // that the cell may change. Only the lookup list puts back the earlier text.
    if (!accept || !grid || !column || VarIsNull(value) || VarIsEmpty(value) || !grid->SetCellEditText(Text())) {
        if (list == m_dataList.get())
            SetText(m_textBeforeDropDown);
        return;
    }
    if (list == m_calculator.get()) {
        // The calculator's number becomes the text and the grid's edit text.
        SetText(FloatToStr(value.ToDouble()));
        (void)grid->SetCellEditText(Text());
    } else if (list == m_dataList.get()) {
        // The lookup key goes in with an empty display text; the editor then shows what the field
        // shows for that key.
        WriteKey({}, value);
        SetText(column->Field()->Text());
    } else {
        const TDateTime date = value.ToDateTime();
        // The calendar writes its date straight into the field, with the date's text as the
        // display text.
        column->UpdateDataValues(DateToStr(date), Variant::FromDateTime(date), false);
    }
    SelectAll();
}

// The open list takes the keys that move its selection; a pick list shows the item it moved to.
bool TDBGridInplaceEdit::ForwardToList(WORD key, TShiftState shift)
{
    if (m_activeHooked) {
        if (!m_activeHooked->TakeKey(key, shift))
            return false;
        // A lookup list that moved shows the chosen text at once, fully selected; an empty text
        // leaves the editor unchanged.
        if (const std::string chosen = m_activeHooked->ChosenText(); !chosen.empty()) {
            SetText(chosen);
            SelectAll();
        }
        return true;
    }
    const bool ctrlEnd = shift == TShiftState{ssCtrl} && (key == VK_HOME || key == VK_END);
    // Only plain Up, Down, PgUp, PgDn and Ctrl+Home or Ctrl+End move the pick list; other keys go
    // back to the editor.
    const bool moving = shift.Empty() && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT);
    if (!m_pickList || (!moving && !ctrlEnd))
        return false;
    const int count = m_pickList->Items()->Count();
    // An empty list still swallows the key, so it does not move the grid.
    if (count == 0)
        return true;
    // A page is the number of whole rows the list's client area shows, at least 1.
    const int rows = std::max(1, m_pickList->ClientHeight() / std::max(1, m_pickList->ItemHeight()));
    const int current = m_pickList->ItemIndex();
    int next = current;
    switch (key) {
    case VK_UP:
        next = current - 1;
        break;
    case VK_DOWN:
        next = current + 1;
        break;
    case VK_PRIOR:
        next = current - rows;
        break;
    case VK_NEXT:
        // With nothing selected, PgDn goes to the last row of the first page: 8 rows give item 7.
        next = current < 0 ? rows - 1 : current + rows;
        break;
    case VK_HOME:
        next = 0;
        break;
    default:
        // Reached only for Ctrl+End, the one key left after the tests above.
        next = count - 1;
        break;
    }
    // Clamped to the list: item 2 with PgUp and 8 rows gives -6, so item 0.
    ShowListItem(std::clamp(next, 0, count - 1));
    return true;
}

void TDBGridInplaceEdit::ShowListItem(int index)
{
    m_pickList->SetItemIndex(index);
    SetText(m_pickList->Items()->Strings(index));
    SelectAll();
}

bool TDBGridInplaceEdit::DoDropDownKeys(WORD key, TShiftState shift)
{
    // Only styles with a drop-down take these keys.
    if (m_editStyle != esPickListGx && !m_activeHooked)
        return false;
    const bool alt = shift.Contains(ssAlt);
    // Alt+Up or Alt+Down toggles the list; closing this way accepts the choice.
    if ((key == VK_UP || key == VK_DOWN) && alt) {
        if (m_listVisible)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    // With a list open, Enter accepts and Esc rejects; both are swallowed.
    if ((key == VK_RETURN || key == VK_ESCAPE) && m_listVisible && !alt) {
        // The calculator closes itself on their characters.
        if (!m_activeHooked || !m_activeHooked->TakesCharacters())
            CloseUp(key == VK_RETURN);
        return true;
    }
    // Ctrl+Enter opens a closed list; with an ellipsis style it reaches GridKeys instead.
    if (key == VK_RETURN && shift.Contains(ssCtrl) && !m_listVisible) {
        DropDown();
        return true;
    }
    return false;
}

// Ctrl+Enter clicks an ellipsis or drop-down button; Ctrl+F asks the grid for its search; Enter
// (Shift+Enter) goes to the grid when it takes Enter as Tab.
bool TDBGridInplaceEdit::GridKeys(WORD& key, TShiftState shift)
{
    const bool ctrlOnly = shift == TShiftState{ssCtrl};
    // With dghEnterAsTab, Enter and Shift+Enter are sent to the grid and never reach the edit.
    if (key == VK_RETURN && (shift.Empty() || shift == TShiftState{ssShift}) && DataGrid() &&
        DataGrid()->OptionsGx().Contains(dghEnterAsTab)) {
        SendToGrid(key, shift);
        return true;
    }
    if (key == VK_RETURN && ctrlOnly && (m_editStyle == esEllipsisGx || m_editStyle == esDropDownGx)) {
        if (TCustomDBGridGx* grid = DataGrid())
            grid->EditButtonClick();
        key = 0;
        return true;
    }
    if (key == 'F' && ctrlOnly) {
        SendToGrid(key, shift);
        return true;
    }
    return false;
}

// ---- Keys ---------------------------------------------------------------------------------------------------------

void TDBGridInplaceEdit::KeyDown(WORD& key, TShiftState shift)
{
    // Reset for each key; set when this key closed a list, so KeyPress drops the character of the
    // same key.
    m_closedByKey = false;
    if (MRUListOpen() && ForwardToMRUList(key, shift)) {
        m_closedByKey = key == VK_RETURN || key == VK_ESCAPE;
        key = 0;
        return;
    }
    if (DoDropDownKeys(key, shift)) {
        m_closedByKey = key == VK_RETURN || key == VK_ESCAPE;
        key = 0;
        return;
    }
    if (m_listVisible && ForwardToList(key, shift)) {
        key = 0;
        return;
    }
    if (GridKeys(key, shift)) {
        m_closedByKey = true;
        return;
    }
    // Checked after the grid keys, so Delete and Backspace in keyed columns never reach the edit
    // as plain keys.
    if (KeyedColumn() && KeyedDelete(key, shift))
        return;
    if (shift.Empty() && CaretMovesInText(key)) {
        // Caret movement between wrapped lines goes to the masked edit's own handling, skipping
        // the in-place editor's.
        TCustomMaskEdit::KeyDown(key, shift);
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

// A key-list or lookup column holds only its list's values: Delete clears a whole selected text
// (a lookup column's key becomes Null), Backspace moves left, unless OnNotInList lets other texts
// in.
bool TDBGridInplaceEdit::KeyedDelete(WORD& key, TShiftState shift)
{
    const TColumnGx* column = Column();
    TCustomDBGridGx* grid = DataGrid();
    // With OnNotInList set, any text is allowed, so Delete and Backspace edit as usual.
    if ((key != VK_DELETE && key != VK_BACK) || !shift.Empty() || !column->CanModify(false) || column->OnNotInList())
        return false;
    if (key == VK_BACK) {
        // Backspace becomes Left; the flag makes KeyPress drop the backspace character that
        // follows.
        key = VK_LEFT;
        m_backspaceAsLeft = true;
        return false;
    }
    const int length = GetWindowTextLengthA(Handle());
    // Only a fully selected text is cleared; Delete on a partial selection is swallowed and
    // changes nothing.
    if (SelStart() == 0 && SelLength() == length && grid->SetCellEditText({})) {
        if (m_editStyle == esDataListGx)
            WriteKey({}, Null());
        SetText({});
    }
    key = 0;
    return true;
}

void TDBGridInplaceEdit::KeyPress(char& key)
{
    if (key == '\b' && m_backspaceAsLeft) {
        m_backspaceAsLeft = false;
        key = 0;
        return;
    }
    const auto code = static_cast<unsigned char>(key);
    // A list that takes characters gets printable ones, Enter, Esc and Backspace; the editor's
    // text is left alone.
    if (m_listVisible && m_activeHooked && m_activeHooked->TakesCharacters() &&
        (code >= 32 || key == '\r' || key == 27 || key == '\b')) {
        m_activeHooked->TakeChar(key);
        key = 0;
        return;
    }
    // Enter and Esc that closed a list go no further.
    if ((key == '\r' || key == '\n' || key == 27) && (m_listVisible || m_closedByKey)) {
        m_closedByKey = false;
        key = 0;
        return;
    }
    const TColumnGx* column = Column();
    // The first printable character opens an AutoDropDown pick list before it is typed.
    if (code >= 32 && !m_listVisible && column && column->AutoDropDown() && m_editStyle == esPickListGx)
        DropDown();
    TInplaceEdit::KeyPress(key);
}

// Characters come a byte at a time; the completion looks at whole ones.
bool TDBGridInplaceEdit::TypeCharacter(char key)
{
    const auto code = static_cast<unsigned char>(key);
    // Outside list columns, and for control characters other than Backspace, typing is handled as
    // usual.
    if (!ListColumn() || (code < 32 && key != '\b'))
        return false;
    m_pendingChar += key;
    // Bytes wait until the UTF-8 sequence is complete: a 2-byte character's first byte is
    // swallowed, and its second completes it.
    if (m_pendingChar.size() < Utf8SequenceLength(static_cast<unsigned char>(m_pendingChar.front())))
        return true;
    const std::string text = std::move(m_pendingChar);
    m_pendingChar.clear();
    if (KeyPressStr(text))
        return true;
    // An unmatched multibyte character is inserted whole, since returning false would pass on only
    // its last byte.
    if (text.size() > 1) {
        (void)SendMessageWithText(Handle(), EM_REPLACESEL, TRUE, text);
        return true;
    }
    return false;
}

// The text before the caret plus what was typed is looked up as a prefix of the list's items:
// the first match shows with its untyped rest selected.
bool TDBGridInplaceEdit::KeyPressStr(const std::string& text)
{
    TColumnGx* column = Column();
    TCustomDBGridGx* grid = DataGrid();
    if (m_editStyle == esDataListGx)
        return TypeIntoLookup(text);
    if (!column || !grid || !column->HasPickItems())
        return false;
    const bool backspace = text == "\b";
    // Backspace is completed only in a pick-list style; elsewhere it edits as usual.
    if (backspace && m_editStyle != esPickListGx)
        return false;
    std::string candidate = WholePrefix(Text(), static_cast<std::size_t>(SelStart()));
    if (backspace) {
        if (candidate.empty())
            return false;
        // Backspace drops the last whole character before the caret and completes again: text
        // Apple with SelStart 2 gives Ap, then A.
        candidate.resize(Utf8PreviousStart(candidate, candidate.size()));
        if (candidate.empty())
            return false;
    } else {
        candidate += text;
    }
    const TStrings& picks = *column->PickList();
    const int count = column->HasKeyItems() ? std::min(column->KeyList()->Count(), picks.Count()) : picks.Count();
    const int found = FindPrefix(picks, count, candidate);
    if (found >= 0) {
        CompleteText(picks.Strings(found), candidate.size());
        if (m_listVisible && m_pickList)
            m_pickList->SetItemIndex(found);
        return true;
    }
    // In a plain pick list an unmatched text is typed as usual; a key-pick column takes it only
    // with OnNotInList, and otherwise beeps.
    if (!KeyPickColumn())
        return false;
    if (column->OnNotInList()) {
        CompleteText(candidate, candidate.size());
        if (m_listVisible && m_pickList)
            m_pickList->SetItemIndex(-1);
    } else {
        (void)MessageBeep(0);
    }
    return true;
}

// The text before the caret plus what was typed is looked up in a lookup column's list.
bool TDBGridInplaceEdit::TypeIntoLookup(const std::string& text)
{
    if (text == "\b")
        return false;
    return LookupComplete(WholePrefix(Text(), static_cast<std::size_t>(SelStart())) + text);
}

// A candidate text is looked up (letter case ignored) as the start of a lookup list's shown value:
// the first match's key goes into the field and its text shows with the rest after the candidate
// selected. The list is searched in memory; the text reaches no query.
bool TDBGridInplaceEdit::LookupComplete(const std::string& candidate)
{
    TColumnGx* column = Column();
    TDataSet* list = column ? column->LookupListDataSet() : nullptr;
    const TField* field = column ? column->Field() : nullptr;
    if (!list || !list->Active() || !field || !column->CanModify(true))
        return false;
    // Case is ignored and a partial key matches, so the candidate may be any prefix of the shown
    // value.
    const TLocateOptions prefixAnyCase = LocateOptions({loCaseInsensitive, loPartialKey});
    // A successful Locate moves the list data set's current record, which the following reads
    // depend on.
    if (list->Locate(field->LookupResultField(), Variant(candidate), prefixAnyCase)) {
        const std::string shown = list->FieldByName(field->LookupResultField())->Text();
        WriteKey(shown, list->FieldValues(field->LookupKeyFields()));
        CompleteText(shown, candidate.size());
        return true;
    }
    if (column->OnNotInList()) {
        // With OnNotInList, an unmatched text stays and the key becomes Null.
        WriteKey(candidate, Null());
        CompleteText(candidate, candidate.size());
    } else {
        (void)MessageBeep(0);
    }
    return true;
}

void TDBGridInplaceEdit::CompleteText(const std::string& text, std::size_t typedLength)
{
    // The typed part stays unselected: text Apple with 2 typed selects ple, from 2 to 5.
    const std::string typed = WholePrefix(text, typedLength);
    SetText(text);
    (void)SendMessageA(Handle(), EM_SETSEL, typed.size(), static_cast<LPARAM>(text.size()));
    if (TCustomDBGridGx* grid = DataGrid())
        (void)grid->SetCellEditText(text);
}

// Pasting into a key-list or lookup column completes the pasted text from the list, as typing
// does.
bool TDBGridInplaceEdit::PasteIntoList()
{
    TColumnGx* column = Column();
    TCustomDBGridGx* grid = DataGrid();
    if (!KeyedColumn() || !grid || !column->CanModify(false))
        return false;
    const std::string pasted = Clipboard()->AsText();
    if (pasted.empty())
        return true;
    const std::string text = Text();
    const auto start = static_cast<std::size_t>(SelStart());
    const auto end = start + static_cast<std::size_t>(SelLength());
    // The pasted text replaces the selection: abcde with cd selected and X pasted gives abXe.
    const std::string candidate = text.substr(0, start) + pasted + text.substr(std::min(end, text.size()));
    if (m_editStyle == esDataListGx) {
        (void)LookupComplete(candidate);
        return true;
    }
    const TStrings& picks = *column->PickList();
    const int found = FindPrefix(picks, std::min(column->KeyList()->Count(), picks.Count()), candidate);
    // An unmatched paste without OnNotInList is dropped, but still counts as handled so the edit
    // does not paste it.
    if (found < 0 && !column->OnNotInList())
        return true;
    if (!grid->SetCellEditText(candidate))
        return true;
    CompleteText(found >= 0 ? picks.Strings(found) : candidate, candidate.size());
    return true;
}

void TDBGridInplaceEdit::DblClick()
{
    TColumnGx* column = Column();
    if (column && column->DblClickNextVal()) {
        // Shift double-click steps back, a plain double-click steps forward.
        column->SetNextFieldValue(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return;
    }
    TInplaceEdit::DblClick();
}

// ---- Messages ---------------------------------------------------------------------------------------------------

void TDBGridInplaceEdit::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT:
        TInplaceEdit::Dispatch(message);
        // The button, the required underline and the cell image are painted over the edit's own
        // paint.
        PaintButton();
        DrawRequiredState();
        DrawCellImage();
        return;
    case CM_CANCELMODE: {
        auto* sender = reinterpret_cast<TControl*>(message.LParam);
        auto* window = dynamic_cast<TWinControl*>(sender);
        // Another control's cancel mode closes the list, unless it came from the list's own
        // window.
        if (sender != this && !(window && window->HandleAllocated() && IsListWindow(window->Handle())))
            CloseUp(false);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (InButton(message.LParam)) {
            // Capturing the mouse makes the matching release arrive here even when it happens
            // outside the editor.
            SetCapture(Handle());
            ButtonPress(GET_Y_LPARAM(message.LParam));
            return;
        }
        if (const int extra = ExtraButtonAt(message.LParam); extra >= 0) {
            SetCapture(Handle());
            ExtraButtonPress(extra, GET_Y_LPARAM(message.LParam));
            return;
        }
        break;
    case WM_LBUTTONUP:
        if (m_pressedExtra >= 0) {
            (void)ReleaseCapture();
            ExtraButtonRelease(ExtraButtonAt(message.LParam) == m_pressedExtra);
            return;
        }
        if (GetCapture() == Handle() && InButton(message.LParam)) {
            (void)ReleaseCapture();
            ButtonRelease();
            return;
        }
        // A captured release outside the button, with no list open, just draws the button
        // unpressed.
        if (GetCapture() == Handle() && m_buttonWidth > 0 && !m_listVisible) {
            (void)ReleaseCapture();
            m_buttonPressed = false;
            PaintButton();
            return;
        }
        break;
    case WM_CHAR: {
        const std::string before = Text();
        // If the editor does not outlive the dispatch, nothing of it is touched afterwards.
        if (!Outlives([&] { TInplaceEdit::Dispatch(message); }))
            return;
        // Only characters that changed the text count as edits by the user.
        if (Text() != before)
            TextEditedByUser();
        return;
    }
    case WM_MOUSEMOVE:
        TrackHotButton(message.LParam);
        break;
    case CM_MOUSELEAVE:
        SetHotButton(NoButton, ppNone);
        break;
    case WM_MOUSEWHEEL:
        if (m_listVisible) {
            // The wheel is swallowed while a list is open.
            message.Result = 1;
            return;
        }
        break;
    case WM_SETCURSOR:
        if (ButtonsWidth() > 0) {
            POINT point{};
            (void)GetCursorPos(&point);
            (void)::ScreenToClient(Handle(), &point);
            // Over the buttons the arrow cursor replaces the edit's text cursor.
            if (InButton(MAKELPARAM(point.x, point.y)) || ExtraButtonAt(MAKELPARAM(point.x, point.y)) >= 0) {
                (void)::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
                message.Result = TRUE;
                return;
            }
        }
        break;
    case WM_KILLFOCUS:
        // The focus moving into the list keeps it open; moving anywhere else closes it without
        // accepting.
        if (!IsListWindow(reinterpret_cast<HWND>(message.WParam)))
            CloseUp(false);
        break;
    case WM_PASTE:
        // Keyed columns complete a paste themselves; other columns paste as usual.
        if (PasteIntoList())
            return;
        break;
    default:
        break;
    }
    TInplaceEdit::Dispatch(message);
}
