/*
 * Implements the data-aware edit. The link's events send record changes to LinkDataChanged,
 * editing changes to the window's read-only state, update requests to CommitValue, and active
 * changes to both a reload and a button refresh. Text reaches the window through PutText, which
 * sets m_loadingText so that Change does not mark the link modified; typing, deleting, pasting and
 * cutting call EditValue first to put the data set in edit state. CommitValue gives an
 * OnUpdateData handler the first chance, and otherwise PostToLink writes the text; m_posting stops
 * SetEditorText from committing again during a post. The control also paints a flat border and a
 * dotted red line for required values left empty.
 */
#include "libs/grid/tools/DBCtrlsGx.h"

#include "platform/classlib/data/DBDataSet.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/SysColors.h"

CLASSLIB_IMPLEMENT_CLASS(TCustomDBEditGx, TCustomMaskEdit, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TDBEditGx, TCustomDBEditGx, ComponentCreator<TDBEditGx>, nullptr)

namespace {

// Only these two types lend the editor a maximum length taken from the field size.
bool IsStringField(const TField* field)
{
    return field && (field->DataType() == ftString || field->DataType() == ftWideString);
}

} // namespace

TCustomDBEditGx::TCustomDBEditGx(TComponent* owner)
    : TCustomMaskEdit(owner), m_link(std::make_unique<TFieldDataLinkGx>(this)),
      m_editButton(std::make_unique<TEditButtonGx>(static_cast<TWinControl*>(this))),
      m_editButtons(std::make_unique<TEditButtonsGx>(this, TVisibleEditButtonGx::StaticClass())),
      m_mruList(std::make_unique<TMRUListGx>(this)), m_editImage(std::make_unique<TEditImageGx>(*this))
{
    SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse, csReplicatable});
    m_link->SetOnDataChange(TNotifyEvent::FromFunction([this](TObject*) { LinkDataChanged(); }));
    m_link->SetOnEditingChange(TNotifyEvent::FromFunction([this](TObject*) { UpdateWindowReadOnly(); }));
    m_link->SetOnUpdateData(TNotifyEvent::FromFunction([this](TObject*) { CommitValue(); }));
    m_link->SetOnActiveChange(TNotifyEvent::FromFunction([this](TObject*) {
        LinkDataChanged();
        RefreshButtonStates();
    }));
    // Any change to the single button or to the button collection lays out the buttons again.
    const auto relayout = TNotifyEvent::FromFunction([this](TObject*) { LayoutButtons(); });
    m_editButton->SetOnChange(relayout);
    m_editButtons->SetOnChanged(
        TEvent<TObject*, TCollectionItem*>::FromFunction([this](TObject*, TCollectionItem*) { LayoutButtons(); }));
    m_mruList->SetOnDropDown(TNotifyEvent::FromFunction([this](TObject*) { OpenMRUList(); }));
    m_mruList->SetOnCloseUp(
        TEvent<TObject*, bool>::FromFunction([this](TObject*, bool accept) { CloseMRUList(accept); }));
}

TCustomDBEditGx::~TCustomDBEditGx()
{
    // The handlers are cleared before the source is dropped, so any notification that dropping it
    // raises cannot call back into this editor while it is being destroyed.
    m_link->SetOnDataChange({});
    m_link->SetOnEditingChange({});
    m_link->SetOnUpdateData({});
    m_link->SetOnActiveChange({});
    m_link->SetDataSource(nullptr);
}

// ---- data

void TCustomDBEditGx::SetDataSource(TDataSource* source)
{
    // The text and button states are reloaded for the new source.
    m_link->SetLinkDataSource(source);
    LinkDataChanged();
    RefreshButtonStates();
}

void TCustomDBEditGx::SetDataField(const std::string& name)
{
    // A length taken over from the old field goes with it.
    if (MaxLength() > 0 && IsStringField(Field()) && Field()->Size() == MaxLength())
        SetMaxLength(0);
    m_link->SetFieldName(name);
    LinkDataChanged();
    RefreshButtonStates();
}

// The value is always the shown text, as a string.
Variant TCustomDBEditGx::Value() const { return Variant(GetText()); }

void TCustomDBEditGx::SetValue(const Variant& value)
{
    std::string text;
    try {
        // Arrays and Null show as empty text, and so does a value whose conversion throws.
        text = VarIsArray(value) || VarIsNull(value) ? std::string() : value.ToString();
    } catch (const Exception&) {
        text.clear();
    }
    SetEditorText(text);
}

void TCustomDBEditGx::SetEditorText(const std::string& text)
{
    // A bound editor puts the link in edit state before writing; unbound editors skip this.
    if (!m_link->DataIndependent())
        (void)m_link->EditValue();
    PutText(text);
    // During a post the text is only shown, because committing again would re-enter OnUpdateData
    // or PostToLink.
    if (m_posting)
        return;
    try {
        CommitValue();
    } catch (...) {
        // After a failed commit the editor shows the stored value again and passes the error on.
        m_link->Reset();
        throw;
    }
}

void TCustomDBEditGx::RevertText()
{
    m_link->Reset();
    SelectAll();
}

// The window keeps its caret and selection when the text stays the same.
void TCustomDBEditGx::PutText(const std::string& text)
{
    if (HandleAllocated() && text == EditText())
        return;
    // The flag tells Change that this text was not typed, so the link stays unmodified.
    m_loadingText = true;
    SetEditText(text);
    m_loadingText = false;
}

// The field's (or the link's own) value into the window: its edit text while the user may change
// it, its display text otherwise.
void TCustomDBEditGx::LinkDataChanged()
{
    if (TField* field = Field()) {
        // The field's mask is used only when the editor has none of its own.
        if (EditMask().empty() && !field->EditMask().empty())
            SetEditMask(field->EditMask());
        // The length comes from the field only while none is set; SetDataField resets it to 0 when
        // it still equals the old field's size.
        if (IsStringField(field) && MaxLength() == 0)
            SetMaxLength(field->Size());
        // A focused, modifiable editor shows Text, the form meant for editing; otherwise
        // DisplayText is shown. Memo fields always show AsString.
        const bool editing = Focused() && m_link->CanModify();
        PutText(field->DataType() == ftMemo ? field->AsString() : editing ? field->Text() : field->DisplayText());
    } else if (m_link->DataIndependent()) {
        const Variant& value = m_link->UnboundValue();
        std::string text;
        try {
            text = VarIsArray(value) || VarIsNull(value) ? std::string() : value.ToString();
        } catch (const Exception&) {
            text.clear();
        }
        PutText(text);
    } else {
        PutText("");
    }
    UpdateWindowReadOnly();
    // A freshly loaded value counts as unmodified.
    SetModified(false);
}

void TCustomDBEditGx::CommitValue()
{
    if (Focused())
        ValidateEdit();
    bool handled = false;
    m_posting = true;
    try {
        // The handler can set handled to take the value itself; m_posting stays set meanwhile, so
        // any SetEditorText it calls is not committed again.
        m_onUpdateData(this, handled);
    } catch (...) {
        m_posting = false;
        throw;
    }
    m_posting = false;
    if (!handled)
        PostToLink();
    SetModified(false);
    // The MRU list records the text only when it adds automatically, is active and the editor is
    // showing.
    if (m_mruList->AutoAdd() && m_mruList->Active() && Showing())
        m_mruList->AddText(GetText());
}

void TCustomDBEditGx::PostToLink()
{
    m_posting = true;
    try {
        // Unbound links store EditText; bound links get GetText.
        m_link->AssignText(m_link->DataIndependent() ? EditText() : GetText());
    } catch (...) {
        m_posting = false;
        throw;
    }
    m_posting = false;
}

void TCustomDBEditGx::SetEditorReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_link->SetReadOnly(readOnly);
    UpdateWindowReadOnly();
}

// Read-only unless the link edits (or an OnUpdateData handler takes the value while the data
// set edits).
void TCustomDBEditGx::UpdateWindowReadOnly()
{
    if (!HandleAllocated())
        return;
    // While the data set is in dsEdit, an OnUpdateData handler lets the user type even though the
    // link is not editing.
    const bool handlerEdits = m_onUpdateData && m_link->DataSet() && m_link->DataSet()->State() == dsEdit;
    const bool holderForbids = m_holder && !m_holder->EditorMayModify();
    // For example, with the link not editing and no handler, the window is read-only; m_readOnly
    // or the holder make it read-only in every case.
    SetReadOnly(m_readOnly || holderForbids || (!m_link->EditingValue() && !handlerEdits));
    // The required mark depends on the editing state, so it is painted again.
    if (m_highlightRequired)
        Invalidate();
}

// ---- typing

void TCustomDBEditGx::KeyPress(char& key)
{
    // The holder sees the key first and consumes it by setting it to 0.
    if (m_holder) {
        m_holder->EditorKeyPress(*this, key);
        if (key == 0)
            return;
    }
    TCustomMaskEdit::KeyPress(key);
    const auto code = static_cast<unsigned char>(key);
    // A printable character that the field rejects beeps and is dropped.
    if (code >= 32 && Field() && !Field()->IsValidChar(key)) {
        (void)MessageBeep(0);
        key = 0;
        return;
    }
    // Printable keys, backspace and the two listed control codes start editing unless the editor
    // is read-only.
    if ((code >= 32 || key == VK_BACK || key == 22 || key == 24) && !m_readOnly)
        (void)m_link->EditValue();
    // Escape brings back the stored value and selects it.
    if (key == VK_ESCAPE) {
        m_link->Reset();
        SelectAll();
        key = 0;
    }
}

void TCustomDBEditGx::KeyDown(WORD& key, TShiftState shift)
{
    if (m_holder) {
        m_holder->EditorKeyDown(*this, key, shift);
        if (key == 0)
            return;
    }
    // An open MRU list takes the keys it handles.
    if (MRUListOpen() && ForwardToMRUList(key, shift)) {
        key = 0;
        return;
    }
    TCustomMaskEdit::KeyDown(key, shift);
    if (key == 0)
        return;
    // Delete and Shift+Insert start editing unless the editor is read-only.
    if ((key == VK_DELETE || (key == VK_INSERT && shift.Contains(ssShift))) && !m_readOnly)
        (void)m_link->EditValue();
    if (key == 'A' && shift == TShiftState{ssCtrl})
        SelectAll();
    if (TakeShortCut(key, shift))
        key = 0;
}

void TCustomDBEditGx::Change()
{
    TCustomMaskEdit::Change();
    RefreshImageIndex();
    // Text set by the program leaves the link unmodified and raises no user-edit notice.
    if (m_loadingText)
        return;
    m_link->SetModified();
    TextEditedByUser();
}

// The window is multi-line, which the edit's own selecting on entry leaves alone.
void TCustomDBEditGx::DoEnter()
{
    // Entering reloads the value, which can switch the text from display form to edit form.
    m_link->Reset();
    // When focus comes from a mouse press, the caret the click placed is kept.
    if (AutoSelect() && !ControlState().Contains(csLButtonDown))
        SelectAll();
    TCustomMaskEdit::DoEnter();
}

void TCustomDBEditGx::DoExit()
{
    CloseMRUList(false);
    TCustomMaskEdit::DoExit();
    try {
        // If the commit fails, focus stays here with the text selected and the error is passed on.
        m_link->CommitPending();
    } catch (...) {
        SelectAll();
        SetFocus();
        throw;
    }
    // After a commit the value reloads, showing the display form again.
    m_link->Reset();
}

// ---- window

void TCustomDBEditGx::CreateParams(TCreateParams& params)
{
    TCustomMaskEdit::CreateParams(params);
    // Password editors stay single-line.
    if (PasswordChar() == '\0')
        params.Style |= ES_MULTILINE;
}

void TCustomDBEditGx::CreateWnd()
{
    TCustomMaskEdit::CreateWnd();
    LayoutButtons();
    UpdateWindowReadOnly();
    RedrawFrame();
}

void TCustomDBEditGx::Dispatch(TMessage& message)
{
    if (m_holder && m_holder->EditorMessageHook(*this, message))
        return;
    switch (message.Msg) {
    case WM_CHAR:
        // One line: no line breaks, and Tab moves on.
        if (message.WParam == '\r' || message.WParam == '\n' || message.WParam == '\t')
            return;
        break;
    case WM_GETDLGCODE:
        // Arrows and characters are always wanted; Tab only when the holder asks for it.
        message.Result = DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS;
        if (m_holder && m_holder->EditorWantsTabs())
            message.Result |= DLGC_WANTTAB;
        return;
    case WM_LBUTTONDOWN:
        // A press that pairs with the holder's earlier press is handled as a double click.
        if (m_holder && PairsWithHolderPress(message.LParam))
            message.Msg = WM_LBUTTONDBLCLK;
        break;
    case CM_WANTSPECIALKEY:
        // Enter and Escape are claimed while the MRU list has a selection; Escape is also claimed
        // while modified, so KeyPress can revert.
        if ((message.WParam == VK_RETURN || message.WParam == VK_ESCAPE) && MRUListOpen() &&
            m_mruControl->ItemIndex() >= 0) {
            message.Result = 1;
            return;
        }
        if (message.WParam == VK_ESCAPE && m_link->IsModified()) {
            message.Result = 1;
            return;
        }
        break;
    case WM_PASTE:
    case WM_CUT:
    case WM_UNDO:
        // Paste, cut and undo start editing unless the editor is read-only.
        if (!m_readOnly)
            (void)m_link->EditValue();
        break;
    case WM_MOUSEWHEEL:
        // The wheel scrolls the open MRU list instead of the edit.
        if (MRUListOpen()) {
            (void)SendMessageA(m_mruControl->Handle(), WM_MOUSEWHEEL, message.WParam, message.LParam);
            message.Result = 1;
            return;
        }
        break;
    case WM_EDITIMAGE_CHANGED:
        LayoutButtons();
        Invalidate();
        return;
    case WM_SYSCOLORCHANGE:
        ClearEditButtonBitmapCache();
        break;
    case WM_NCPAINT:
        // A flat single border is painted here, in place of the default frame.
        if (m_flat && BorderStyle() == bsSingle) {
            PaintFlatBorder();
            return;
        }
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        m_mouseOver = message.Msg == CM_MOUSEENTER;
        UpdateBorderLit();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The base handles focus first, so Focused() in UpdateBorderLit sees the new state.
        TCustomMaskEdit::Dispatch(message);
        UpdateBorderLit();
        return;
    default:
        break;
    }
    TCustomMaskEdit::Dispatch(message);
    if (message.Msg == WM_SIZE)
        LayoutButtons();
    if (message.Msg == CM_ENABLEDCHANGED)
        RefreshButtonStates();
    // The image and the required mark are drawn after the base paint, so they lie on top of the
    // text.
    if (message.Msg == WM_PAINT) {
        DrawEditImage();
        DrawRequiredMark();
    }
}

void TCustomDBEditGx::SetFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    LayoutButtons();
    // The window is created again so the new style takes effect.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomDBEditGx::SetAlwaysShowBorder(bool always)
{
    m_alwaysShowBorder = always;
    UpdateBorderLit();
}

void TCustomDBEditGx::UpdateBorderLit()
{
    // The border is lit when focused, hovered or set to always show.
    const bool lit = Focused() || m_mouseOver || m_alwaysShowBorder;
    if (lit == m_borderLit)
        return;
    m_borderLit = lit;
    RefreshButtonStates();
    RedrawFrame();
}

void TCustomDBEditGx::RedrawFrame()
{
    // SWP_FRAMECHANGED makes the window repaint its frame, so the flat border is drawn again.
    if (m_flat && HandleAllocated())
        (void)SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lit: a thin sunken edge; unlit: the button face. Inside either, a line of the button face.
void TCustomDBEditGx::PaintFlatBorder()
{
    // The rectangle is in window coordinates, covering the whole frame.
    RECT frame{0, 0, Width(), Height()};
    const HDC dc = GetWindowDC(Handle());
    const GdiObject<HBRUSH> face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    if (m_borderLit)
        (void)DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
    else
        (void)FrameRect(dc, &frame, face.Get());
    // The inner ring lies one pixel inside the outer one.
    InflateRect(&frame, -1, -1);
    (void)FrameRect(dc, &frame, face.Get());
    (void)ReleaseDC(Handle(), dc);
}

void TCustomDBEditGx::SetHighlightRequired(bool highlight)
{
    m_highlightRequired = highlight;
    Invalidate();
}

// Data-independent: no value or no text; bound: a required field left empty while the record
// is edited or inserted.
bool TCustomDBEditGx::RequiredMarkShown() const
{
    bool draw = false;
    if (m_highlightRequired && m_link->LinkActive()) {
        if (m_link->DataIndependent()) {
            // Unbound, the mark shows when the value is Null or the text is empty.
            draw = VarIsNull(m_link->UnboundValue()) || GetText().empty();
        } else if (TField* field = Field()) {
            const TDataSetState state = m_link->DataSet()->State();
            // Bound, it shows only in edit or insert state, for a required field that is null.
            draw = (state == dsEdit || state == dsInsert) && field->Required() && field->IsNull();
        }
    }
    // The handler may turn the mark on or off.
    m_onCheckDrawRequiredState(const_cast<TCustomDBEditGx*>(this), draw);
    return draw;
}

void TCustomDBEditGx::DrawRequiredMark()
{
    if (!HandleAllocated() || !RequiredMarkShown())
        return;
    const TRect text = TextAreaRect();
    // The line runs along the bottom client row inside the text area; for example, with an image
    // column of 16, a width of 100 and buttons 20 wide, it goes from 18 to 77.
    const int y = ClientRect().bottom - 1;
    const HDC dc = GetDC(Handle());
    {
        const GdiObject<HPEN> pen(CreatePen(PS_DOT, 1, RGB(255, 0, 0)));
        const SelectionGuard selected(dc, pen.Get());
        (void)MoveToEx(dc, text.left + 2, y, nullptr);
        (void)LineTo(dc, text.right - 3, y);
    }
    (void)ReleaseDC(Handle(), dc);
}

TRect TCustomDBEditGx::TextAreaRect() const
{
    const TRect client = ClientRect();
    // The text area leaves out the image column on the left and the buttons on the right.
    return Rect(m_editImage->ColumnWidth(), 0, client.right - m_buttonWidth, client.bottom);
}

void TCustomDBEditGx::SetDroppedDown(bool droppedDown)
{
    m_droppedDown = droppedDown;
    // The form is watched only while the list is down, and the first button control is drawn
    // pressed for as long as it is.
    if (droppedDown)
        m_formWatch.Watch(Handle(), *this);
    else
        m_formWatch.Stop();
    if (!m_buttonControls.empty())
        m_buttonControls.front()->SetAlwaysDown(droppedDown);
}

// The base ignores accept and only clears the dropped-down state.
void TCustomDBEditGx::ClosePopup(bool /*accept*/) { SetDroppedDown(false); }
