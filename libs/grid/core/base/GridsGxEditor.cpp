/*
 * Manages the grid's in-place editor and the editor control itself. The grid creates a
 * TInplaceEdit on first need in UpdateEdit, fills it from GetEditText for the current cell, and
 * records that cell in m_inplaceCol/m_inplaceRow. HideEdit writes the text back through
 * SetEditText and clears the record, so every show, refill or hide passes through that record. The
 * editor is a masked edit bound to the grid: it hands navigation keys, key-ups, double clicks and
 * wheel messages to the grid. It also enforces the grid's edit limit counted in UTF-8 characters,
 * while its MaxLength only caps bytes.
 */
#include "libs/grid/core/base/GridsGx.h"

#include "libs/grid/core/GridLibGx.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/controls/Edit.h"

#include <algorithm>
#include <limits>

namespace {

// The longest character in UTF-8.
constexpr int MaxCharacterBytes = 4;

// Counts UTF-8 characters, not bytes, so limits below match what the user sees; the count is
// narrowed to int.
[[nodiscard]] int CharacterCount(const std::string& text) { return static_cast<int>(Utf8CharacterCount(text)); }

// The first `count` characters of `text`.
[[nodiscard]] std::string FirstCharacters(const std::string& text, int count)
{
    // Cuts at the byte offset where character `count` begins, so a multi-byte character is never
    // split; for "aéb" and a count of 2 the offset is 3 and the result is "aé".
    return text.substr(0, Utf8CharacterOffset(text, static_cast<std::size_t>(count)));
}

} // namespace

// ---- The grid's side ------------------------------------------------------------------------------------

TInplaceEdit* TCustomGridGx::CreateEditor() { return new TInplaceEdit(this); }

// Every one of these must hold; the final clause lets an editor stay up while the grid is
// unfocused only under goAlwaysShowEditor.
bool TCustomGridGx::CanEditShow()
{
    return m_options.Contains(goEditing) && !m_options.Contains(goRowSelect) && m_editorMode && HandleAllocated() &&
           (m_options.Contains(goAlwaysShowEditor) || IsActiveControl());
}

// Hiding goes through HideEdit, so turning editor mode off also writes the typed text back to the
// cell.
void TCustomGridGx::SetEditorMode(bool value)
{
    if (!value) {
        HideEditor();
        return;
    }
    ShowEditor();
    // Undoes FillEditor's SelectAll by collapsing the selection to the end of the text, so
    // entering editor mode this way does not leave the whole cell selected.
    if (m_inplaceEditor && m_inplaceEditor->HandleAllocated())
        m_inplaceEditor->Deselect();
}

void TCustomGridGx::ShowEditor()
{
    m_editorMode = true;
    UpdateEdit();
}

void TCustomGridGx::HideEditor()
{
    m_editorMode = false;
    HideEdit();
}

// The character is posted rather than sent, so it arrives after the editor is filled and placed;
// when the editor was just filled, all its text is selected and the typed character replaces it.
void TCustomGridGx::ShowEditorChar(WPARAM c)
{
    ShowEditor();
    if (m_inplaceEditor && m_inplaceEditor->HandleAllocated())
        (void)PostMessageA(m_inplaceEditor->Handle(), WM_CHAR, c, 0);
}

// Clearing the recorded cell makes UpdateEdit see a different cell and refill from the grid even
// if the current cell is unchanged, and UpdateText then skips writing the stale editor text back.
void TCustomGridGx::InvalidateEditor()
{
    m_inplaceCol = -1;
    m_inplaceRow = -1;
    UpdateEdit();
}

// Three cases: no editor yet, so create, parent and fill it; a different current cell, so write
// the old cell back and refill; the same cell, so only reposition.
void TCustomGridGx::UpdateEdit()
{
    if (!CanEditShow())
        return;
    if (!m_inplaceEditor) {
        m_inplaceEditor = CreateEditor();
        m_inplaceEditor->SetGrid(this);
        m_inplaceEditor->SetParent(this);
        FillEditor();
    } else if (m_current.X != m_inplaceCol || m_current.Y != m_inplaceRow) {
        HideEdit();
        FillEditor();
    }
    // Checked again because the write-back and refill above ran SetEditText, GetEditText and
    // GetEditMask between the two checks.
    if (CanEditShow())
        m_inplaceEditor->UpdateLoc(CellRect(m_current.X, m_current.Y), true);
}

void TCustomGridGx::FillEditor()
{
    // The cell is recorded before the contents load, so later write-backs and EN_CHANGE updates
    // target this cell.
    m_inplaceCol = m_current.X;
    m_inplaceRow = m_current.Y;
    m_inplaceEditor->UpdateContents();
    // An edit limit of -1 marks the cell read-only; 0 means unlimited and still modifiable.
    m_canEditModify = m_inplaceEditor->EditLimit() != -1;
    m_inplaceEditor->SelectAll();
}

void TCustomGridGx::HideEdit()
{
    if (!m_inplaceEditor)
        return;
    // If the write-back throws, the editor is still detached from its cell and hidden before the
    // failure goes on, so it never shows a cell it no longer tracks.
    try {
        UpdateText();
    } catch (...) {
        m_inplaceCol = -1;
        m_inplaceRow = -1;
        m_inplaceEditor->Hide();
        throw;
    }
    m_inplaceCol = -1;
    m_inplaceRow = -1;
    m_inplaceEditor->Hide();
}

void TCustomGridGx::UpdateText()
{
    // Skipped when no cell is recorded, for example after InvalidateEditor or an earlier HideEdit,
    // so a second hide writes nothing.
    if (m_inplaceCol != -1 && m_inplaceRow != -1)
        SetEditText(m_inplaceCol, m_inplaceRow, m_inplaceEditor->Text());
}

// ---- TInplaceEdit ------------------------------------------------------------------------------------------

CLASSLIB_IMPLEMENT_CLASS(TInplaceEdit, TCustomMaskEdit, ComponentCreator<TInplaceEdit>, nullptr)

TInplaceEdit::TInplaceEdit(TComponent* owner) : TCustomMaskEdit(owner)
{
    // The grid, not its editor, is the tab stop, and the editor draws no border of its own inside
    // the cell.
    SetTabStop(false);
    SetBorderStyle(bsNone);
}

void TInplaceEdit::CreateParams(TCreateParams& params)
{
    TCustomMaskEdit::CreateParams(params);
    params.Style |= ES_MULTILINE; // so that the text rectangle can be set
}

bool TInplaceEdit::EditCanModify() { return m_grid && m_grid->CanEditModify(); }

void TInplaceEdit::Deselect() { (void)SendMessageA(Handle(), EM_SETSEL, 0x7FFFFFFF, static_cast<LPARAM>(-1)); }

bool TInplaceEdit::IsVisible() const
{
    // Uses the real window visibility, because Hide and UpdateLoc show and hide the window
    // directly with SetWindowPos.
    return HandleAllocated() && IsWindowVisible(const_cast<TInplaceEdit*>(this)->Handle());
}

void TInplaceEdit::Hide()
{
    if (!IsVisible())
        return;
    // The area is invalidated before hiding so the grid repaints the cell under the editor; if the
    // editor had the focus, it goes back to the grid so keys still reach it.
    InvalidateArea();
    const bool hadFocus = Focused();
    (void)SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE);
    if (hadFocus && m_grid && m_grid->HandleAllocated())
        (void)::SetFocus(m_grid->Handle());
}

void TInplaceEdit::UpdateLoc(const TRect& rect, bool redraw)
{
    // An empty rectangle, such as the one CellRect gives for a cell scrolled out of view, hides
    // the editor instead of moving it.
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        Hide();
        return;
    }
    HandleNeeded();
    // A hidden editor is always fully redrawn when shown; SWP_NOREDRAW leaves the painting to
    // InvalidateArea.
    if (!IsVisible())
        redraw = true;
    InvalidateArea();
    (void)SetWindowPos(Handle(), HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_SHOWWINDOW | SWP_NOREDRAW);
    BoundsChanged();
    if (redraw)
        InvalidateArea();
    // The editor takes the focus only from a focused grid, never from another control.
    if (m_grid && m_grid->Focused())
        (void)::SetFocus(Handle());
}

void TInplaceEdit::SetFocus()
{
    if (IsVisible())
        (void)::SetFocus(Handle());
}

void TInplaceEdit::BoundsChanged()
{
    RECT client{};
    (void)GetClientRect(Handle(), &client);
    // Insets the text 2 pixels on the left, top and right; a client area of 80 by 20 gives {2, 2,
    // 78, 20}. The multiline style is what lets EM_SETRECTNP apply, and EM_SCROLLCARET keeps the
    // caret in view after a resize.
    const RECT text{2, 2, client.right - 2, client.bottom};
    (void)SendMessageWithRecord(Handle(), EM_SETRECTNP, 0, &text);
    (void)SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::InvalidateArea()
{
    // Repaints the editor itself, then maps its client rectangle into grid coordinates, both
    // corners at once, and invalidates that part of the grid without erasing.
    if (!HandleAllocated() || !m_grid || !m_grid->HandleAllocated())
        return;
    (void)ValidateWindowRect(Handle(), nullptr);
    (void)InvalidateWindowRect(Handle(), nullptr, true);
    RECT area{};
    (void)GetClientRect(Handle(), &area);
    (void)MapWindowPoints(Handle(), m_grid->Handle(), reinterpret_cast<POINT*>(&area), 2);
    (void)ValidateWindowRect(m_grid->Handle(), &area);
    (void)InvalidateWindowRect(m_grid->Handle(), &area, false);
}

void TInplaceEdit::UpdateContents() { ShowCellText(GridEditText()); }

std::string TInplaceEdit::GridEditText() const { return m_grid->GetEditText(m_grid->Col(), m_grid->Row()); }

// The old text is cleared before the new mask is set, so the mask is applied to an empty editor
// and then receives the cell's text.
void TInplaceEdit::ShowCellText(const std::string& text)
{
    SetText("");
    SetEditMask(m_grid->GetEditMask(m_grid->Col(), m_grid->Row()));
    SetText(text);
    m_editLimit = m_grid->GetEditLimit();
    // MaxLength counts bytes, so a limit of 5 characters allows 20 bytes; the true character limit
    // is kept by OverCharacterLimit and PasteWithinLimit, and 0 or -1 pass through unchanged.
    SetMaxLength(m_editLimit > 0 ? m_editLimit * MaxCharacterBytes : m_editLimit);
}

// Characters that may still be typed in place of the selection; unlimited without a limit.
int TInplaceEdit::CharacterRoom()
{
    if (m_editLimit <= 0)
        return std::numeric_limits<int>::max();
    // With a limit of 10, 8 characters of text and 2 of them selected, the room is 10 - 8 + 2 = 4,
    // since typing replaces the selection.
    return m_editLimit - CharacterCount(Text()) + CharacterCount(SelText());
}

// A typed byte that starts a character there is no room for; the rest of its bytes go with it.
bool TInplaceEdit::OverCharacterLimit(char key)
{
    // Control codes are never dropped, so Backspace and the like still work at the limit.
    if (static_cast<unsigned char>(key) < 32)
        return false;
    // Continuation bytes follow the decision made for their lead byte: with no room, a two-byte
    // character's lead byte sets m_droppingCharacter and its second byte is dropped too.
    if (IsUtf8Continuation(key))
        return m_droppingCharacter;
    m_droppingCharacter = CharacterRoom() <= 0;
    return m_droppingCharacter;
}

void TInplaceEdit::PasteWithinLimit()
{
    // The room can be negative when the text already exceeds the limit; clamping to 0 then pastes
    // nothing, for example limit 5, 7 characters, none selected.
    SetSelText(FirstCharacters(Clipboard()->AsText(), std::max(0, CharacterRoom())));
}

// ---- Keys ------------------------------------------------------------------------------------------------

void TInplaceEdit::SendToGrid(WORD& key, TShiftState shift)
{
    // Zeroing the key after the grid handles it stops the rest of KeyDown, including the grid's
    // OnKeyDown and the mask edit.
    m_grid->KeyDown(key, shift);
    key = 0;
}

void TInplaceEdit::RaiseGridEvent(WORD& key, TShiftState shift)
{
    // Fires the grid's OnKeyDown with the grid as sender; the handler may change or zero the key.
    if (m_grid->OnKeyDown())
        m_grid->OnKeyDown()(m_grid, key, shift);
}

bool TInplaceEdit::AtLeftSide()
{
    const int length = GetWindowTextLengthA(Handle());
    const int start = SelStart();
    const int selected = SelLength();
    // True for a caret at position 0 with no selection, or for the whole text selected.
    return start == 0 && (selected == 0 || selected == length);
}

bool TInplaceEdit::AtRightSide()
{
    const int length = GetWindowTextLengthA(Handle());
    const int start = SelStart();
    const int selected = SelLength();
    // With 5 characters of text: caret at 5 with no selection is true, all 5 selected from 0 is
    // true, 3 selected from 2 is false.
    return start + selected == length && (selected == 0 || start == 0);
}

void TInplaceEdit::KeyDown(WORD& key, TShiftState shift)
{
    if (!m_grid) {
        TCustomMaskEdit::KeyDown(key, shift);
        return;
    }
    // Under goAlwaysShowEditor, Left, Right, Home and End move between cells only at the text's
    // edge or with Ctrl; otherwise they stay inside the editor.
    const bool forward = m_grid->Options().Contains(goAlwaysShowEditor);
    const bool ctrl = shift.Contains(ssCtrl);
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
        SendToGrid(key, shift);
        break;
    case VK_TAB:
        if (!shift.Contains(ssAlt))
            SendToGrid(key, shift);
        break;
    case VK_INSERT:
        // Plain Insert goes to the grid; Shift+Insert pastes, so it is swallowed for a read-only
        // cell.
        if (shift.Empty())
            SendToGrid(key, shift);
        else if (shift == TShiftState{ssShift} && !m_grid->CanEditModify())
            key = 0;
        break;
    case VK_LEFT:
    case VK_HOME:
        if (forward && (ctrl || AtLeftSide()))
            SendToGrid(key, shift);
        break;
    case VK_RIGHT:
    case VK_END:
        if (forward && (ctrl || AtRightSide()))
            SendToGrid(key, shift);
        break;
    case VK_DELETE:
        if (ctrl)
            SendToGrid(key, shift);
        else if (!m_grid->CanEditModify())
            key = 0;
        break;
    case VK_F2:
        // When Outlives reports false, the method returns without touching members again.
        if (!Outlives([&] { RaiseGridEvent(key, shift); }))
            return;
        // A key the handler leaves as F2 only collapses the selection and skips the mask edit's
        // own handling.
        if (key == VK_F2) {
            Deselect();
            return;
        }
        break;
    default:
        break;
    }
    // Keys the grid already took are zero here; any other key raises OnKeyDown before the mask
    // edit sees it.
    if (key == 0 || !Outlives([&] { RaiseGridEvent(key, shift); }))
        return;
    if (key != 0)
        TCustomMaskEdit::KeyDown(key, shift);
}

void TInplaceEdit::CycleSelection()
{
    const int length = GetWindowTextLengthA(Handle());
    const int start = SelStart();
    // Enter toggles between all text selected and none selected.
    if (start == 0 && start + SelLength() == length)
        Deselect();
    else
        SelectAll();
}

void TInplaceEdit::KeyPress(char& key)
{
    if (!m_grid) {
        TCustomMaskEdit::KeyPress(key);
        return;
    }
    // The grid's OnKeyPress may free the grid, and this editor with it.
    if (!Outlives([&] { m_grid->KeyPress(key); }))
        return;
    const auto code = static_cast<unsigned char>(key);
    // Printable characters the grid refuses are dropped with a beep.
    if (code > 31 && !m_grid->CanEditAcceptKey(key)) {
        key = 0;
        (void)MessageBeep(0);
    }
    // 8 is Backspace, 22 Ctrl+V and 24 Ctrl+X; Ctrl+C (3) is not among them, so copying still
    // works in a read-only cell.
    const bool modifying = code == 8 || code == 22 || code == 24 || code >= 32;
    if (modifying && !m_grid->CanEditModify())
        key = 0;
    if (key == '\r')
        CycleSelection();
    // Enter, Tab and Esc never reach the multiline edit, which would otherwise insert them.
    if (key == '\r' || key == '\t' || key == 27)
        key = 0;
    if (key != 0 && OverCharacterLimit(key)) {
        key = 0;
        (void)MessageBeep(0);
    }
    // A key TypeCharacter reports as handled is not passed on to the mask edit.
    if (key != 0 && TypeCharacter(key))
        key = 0;
    if (key != 0)
        TCustomMaskEdit::KeyPress(key);
}

void TInplaceEdit::KeyUp(WORD& key, TShiftState shift)
{
    // Key-ups go only to the grid, never to the mask edit.
    if (m_grid)
        m_grid->KeyUp(key, shift);
}

void TInplaceEdit::DblClick()
{
    if (m_grid)
        m_grid->DblClick();
}

// ---- Messages ------------------------------------------------------------------------------------------

void TInplaceEdit::ForwardToGrid(TMessage& message)
{
    // The grid's result is returned to the sender of the message.
    message.Result = m_grid->Perform(message.Msg, message.WParam, message.LParam);
}

void TInplaceEdit::SetFocusMessage(TMessage& message)
{
    // The form keeps the grid as its active control while the grid's editor has the focus.
    if (TCustomForm* form = GetParentForm(this); form && m_grid)
        form->SetFocusedControl(m_grid);
    DefaultHandler(message);
}

// Without a grid every message takes the mask edit's default path.
void TInplaceEdit::Dispatch(TMessage& message)
{
    if (!m_grid) {
        TCustomMaskEdit::Dispatch(message);
        return;
    }
    switch (message.Msg) {
    case WM_PASTE:
        // With a limit, the paste is done here and the message dropped; with no limit, the default
        // paste runs; for a read-only cell nothing is pasted.
        if (EditCanModify() && m_editLimit > 0)
            PasteWithinLimit();
        if (!EditCanModify() || m_editLimit > 0)
            return;
        break;
    case WM_CLEAR:
    case WM_CUT:
        if (!EditCanModify())
            return;
        break;
    case WM_GETDLGCODE:
        TCustomMaskEdit::Dispatch(message);
        // Asking for Tab lets it reach KeyDown, which hands it to the grid.
        if (m_grid->Options().Contains(goTabs))
            message.Result |= DLGC_WANTTAB;
        return;
    case CM_SHOWINGCHANGED:
        return; // only UpdateLoc and Hide show and hide the editor
    case WM_MOUSEWHEEL:
        // The wheel moves the grid's current row instead of scrolling the editor.
        ForwardToGrid(message);
        return;
    case WM_SETFOCUS:
        SetFocusMessage(message);
        return;
    case WM_LBUTTONDOWN:
        // m_clickTime is set when the grid is pressed, so a press in the editor within the
        // double-click time after that counts as a double click; unsigned subtraction keeps
        // working when the tick count wraps.
        if (static_cast<UINT>(GetMessageTime() - m_clickTime) < GetDoubleClickTime())
            message.Msg = WM_LBUTTONDBLCLK;
        // Reset so a third press is not taken as another double click.
        m_clickTime = 0;
        break;
    default:
        break;
    }
    TCustomMaskEdit::Dispatch(message);
}
