/*
 * Implements the masked edit on top of TCustomEdit. A TEditMask parsed from EditMask decides which
 * window positions are literals and what each input position accepts. Typing, Backspace, Delete,
 * cut, clear and paste are caught in KeyPress, KeyDown and Dispatch and turned into whole-text
 * replacements through ReplaceEditText, so the window keeps a text of the mask's length.
 * m_oldValue is the text Escape puts back; it is refreshed when the control gets the focus and
 * whenever text is set from code. Leaving the control runs ValidateEdit, which throws when the
 * modified text breaks the mask.
 */
#include "platform/classlib/forms/Mask.h"

#include "platform/classlib/forms/Clipbrd.h"
#include "platform/winapi/controls/Edit.h"

namespace {

const char* const MASK_EDIT_ERROR = "Invalid input value.  Use escape key to abandon changes";

void DescribeCustomMaskEdit(TClassBuilder& c)
{
    c.String("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomMaskEdit, TCustomEdit, nullptr, DescribeCustomMaskEdit)
CLASSLIB_IMPLEMENT_CLASS(TMaskEdit, TCustomMaskEdit, ComponentCreator<TMaskEdit>, nullptr)

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

// Reads Text under the old mask before switching, then stores it again under the new one, so the
// typed input survives a mask change with the new literals around it. MaxLength follows the mask's
// size only when the new mask masks something; an unmasked edit keeps its previous MaxLength.
void TCustomMaskEdit::SetEditMask(const std::string& editMask)
{
    if (editMask == m_editMask)
        return;
    const std::string text = GetText();
    m_editMask = editMask;
    m_mask = TEditMask(editMask);
    if (IsMasked())
        SetMaxLength(static_cast<int>(m_mask.Size()));
    SetText(text);
    // This line also covers the unmasked case, where StoreText does not set the Escape target.
    m_oldValue = EditText();
}

// Text is the input with the literals removed and the padding spaces trimmed by RemoveFormat, then
// laid out again with spaces for blanks when literals are saved. Example: with mask "(000)", blank
// '_' and window text "(12_)", Text is "12" without literals and "(12 )" with them.
std::string TCustomMaskEdit::GetText() const
{
    const std::string editText = TCustomEdit::GetText();
    if (!IsMasked())
        return editText;
    const std::string input = m_mask.RemoveFormat(editText);
    return m_mask.SaveLiterals() ? m_mask.FormatInput(input, ' ') : input;
}

// When literals are saved, the incoming text is expected to carry them and PadLiterals steps over
// them; otherwise it is plain input that FormatInput places. Either way the window shows empty
// positions as the mask's blank character.
void TCustomMaskEdit::StoreText(const std::string& text)
{
    if (!IsMasked()) {
        TCustomEdit::StoreText(text);
        return;
    }
    TCustomEdit::StoreText(m_mask.SaveLiterals() ? m_mask.PadLiterals(text, m_mask.Blank())
                                                 : m_mask.FormatInput(text, m_mask.Blank()));
    m_oldValue = EditText();
}

// Stores the window text as given, bypassing the mask, and makes it the Escape target;
// CM_TEXTCHANGED is sent only when the text actually changed.
void TCustomMaskEdit::SetEditText(const std::string& text)
{
    const std::string old = EditText();
    TCustomEdit::StoreText(text);
    m_oldValue = text;
    if (old != text)
        Perform(CM_TEXTCHANGED);
}

// Goes through ReplaceEditText so the window sees an ordinary edit, then clears the Modified flag
// that this replacement set.
void TCustomMaskEdit::Reset()
{
    if (!Modified())
        return;
    ReplaceEditText(m_oldValue, 0);
    SetModified(false);
}

void TCustomMaskEdit::ValidateEdit()
{
    if (!IsMasked() || !Modified())
        return;
    // FirstInvalid returns Size() when every position is valid, so any smaller value is the
    // position to correct.
    const std::size_t invalid = m_mask.FirstInvalid(EditText());
    if (invalid >= m_mask.Size())
        return;
    // The focus and caret are moved only when a window exists, so the user lands on the bad
    // position before the error is raised.
    if (HandleAllocated()) {
        if (CanFocus())
            SetFocus();
        PlaceCaret(invalid);
    }
    ValidateError();
}

// Always throws, after the beep.
void TCustomMaskEdit::ValidateError()
{
    (void)MessageBeep(0);
    throw EDBEditError(MASK_EDIT_ERROR);
}

// Skips literals forward and returns Size() when no input position lies at or after pos. Example:
// for mask "(000)", 0 gives 1 and 4 gives 5.
std::size_t TCustomMaskEdit::NextInput(std::size_t pos) const
{
    while (pos < m_mask.Size() && m_mask.IsLiteral(pos))
        ++pos;
    return pos;
}

// Looks only before pos and returns Size(), not zero, when none is found, so callers compare the
// result with Size(). Example: for mask "(000)", 1 gives Size(), since only the literal '(' lies
// before it.
std::size_t TCustomMaskEdit::PrevInput(std::size_t pos) const
{
    while (pos > 0) {
        --pos;
        if (!m_mask.IsLiteral(pos))
            return pos;
    }
    return m_mask.Size();
}

// An empty selection at pos places the caret there.
void TCustomMaskEdit::PlaceCaret(std::size_t pos)
{
    (void)SendMessageA(Handle(), EM_SETSEL, pos, static_cast<LPARAM>(pos));
}

// Changes the window's text as typing does: modified, with EN_CHANGE.
void TCustomMaskEdit::ReplaceEditText(const std::string& text, std::size_t caret)
{
    const HWND window = Handle();
    (void)SendMessageA(window, EM_SETSEL, 0, -1);
    (void)SendMessageA(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    // The replacement leaves the caret after the new text, so the caret is moved afterwards.
    PlaceCaret(caret);
}

// Works on a copy padded to the mask's length with blanks, so a short window text still has every
// position. The character goes to the first input position at or after the selection start, after
// the position's case is applied. Example: with mask ">LL" and the selection starting at 0, typing
// 'a' stores 'A' and moves the caret to 1.
bool TCustomMaskEdit::Input(char c)
{
    if (!EditCanModify())
        return false;
    std::string text = EditText();
    text.resize(m_mask.Size(), m_mask.Blank());
    const int start = SelStart();
    const int length = SelLength();
    const std::size_t pos = NextInput(static_cast<std::size_t>(start));
    const char accepted = pos < m_mask.Size() ? m_mask.Accept(pos, c) : '\0';
    if (accepted == '\0') {
        (void)MessageBeep(0);
        return false;
    }
    // A selection is blanked before the character lands, so typing over a selection clears it;
    // literals inside it stay.
    for (auto i = static_cast<std::size_t>(start); i < static_cast<std::size_t>(start + length) && i < text.size(); ++i)
        if (!m_mask.IsLiteral(i))
            text[i] = m_mask.Blank();
    text[pos] = accepted;
    ReplaceEditText(text, NextInput(pos + 1));
    return true;
}

// Blanks the input positions in [from, to), keeps the literals and leaves the caret at from.
void TCustomMaskEdit::Blank(std::size_t from, std::size_t to)
{
    std::string text = EditText();
    text.resize(m_mask.Size(), m_mask.Blank());
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        if (!m_mask.IsLiteral(i))
            text[i] = m_mask.Blank();
    ReplaceEditText(text, from);
}

// With a selection, the whole selection is blanked. Otherwise Backspace blanks the input position
// before the caret and Delete the one at or after it; when there is no such position, nothing
// changes.
void TCustomMaskEdit::DeleteKey(WORD key)
{
    if (!EditCanModify()) {
        (void)MessageBeep(0);
        return;
    }
    const auto start = static_cast<std::size_t>(SelStart());
    const auto length = static_cast<std::size_t>(SelLength());
    if (length > 0) {
        Blank(start, start + length);
    } else if (key == VK_BACK) {
        const std::size_t pos = PrevInput(start);
        if (pos < m_mask.Size())
            Blank(pos, pos + 1);
    } else {
        const std::size_t pos = NextInput(start);
        if (pos < m_mask.Size())
            Blank(pos, pos + 1);
    }
}

// Feeds the clipboard text in as typed characters. The first refused character ends the paste,
// with its beep, and keeps what was placed before it.
void TCustomMaskEdit::PasteText()
{
    if (!EditCanModify())
        return;
    for (const char c : Clipboard()->AsText())
        if (!Input(c))
            return;
}

void TCustomMaskEdit::KeyDown(WORD& key, TShiftState shift)
{
    if (!Outlives([&] { TCustomEdit::KeyDown(key, shift); }) || !IsMasked() || key == 0)
        return;
    // Shift+Delete is left to the edit, which treats it as cut and so reaches WM_CUT in Dispatch.
    if (key == VK_DELETE && !shift.Contains(ssShift)) {
        DeleteKey(key);
        key = 0;
    } else if (key == VK_ESCAPE && Modified()) {
        Reset();
        key = 0;
    }
}

void TCustomMaskEdit::KeyPress(char& key)
{
    if (!Outlives([&] { TCustomEdit::KeyPress(key); }) || !IsMasked() || key == '\0')
        return;
    // Escape and Enter reach the last line and are swallowed; the restore on Escape happens in
    // KeyDown.
    if (key == '\b')
        DeleteKey(VK_BACK);
    else if (static_cast<unsigned char>(key) >= 0x20)
        (void)Input(key);
    else if (key != '\x1B' && key != '\r')
        return; // Ctrl+C and the other control characters go to the window.
    key = '\0';
}

void TCustomMaskEdit::DoEnter()
{
    // The Escape target is recorded when editing begins, before the base class handles the focus.
    if (IsMasked())
        m_oldValue = EditText();
    TCustomEdit::DoEnter();
}

// An unmasked edit gets no special handling. For a masked one, paste, cut and clear go through the
// mask instead of the window: cut copies the selection and then blanks it, so the positions stay
// in place.
void TCustomMaskEdit::Dispatch(TMessage& message)
{
    if (!IsMasked()) {
        TCustomEdit::Dispatch(message);
        return;
    }
    switch (message.Msg) {
    case WM_PASTE:
        PasteText();
        return;
    case WM_CUT:
        (void)SendMessageA(Handle(), WM_COPY, 0, 0);
        DeleteKey(VK_DELETE);
        return;
    case WM_CLEAR:
        DeleteKey(VK_DELETE);
        return;
    case CM_EXIT:
        // Validation runs before the base handling of leaving, so an invalid text throws and that
        // handling does not happen.
        ValidateEdit();
        TCustomEdit::Dispatch(message);
        return;
    default:
        TCustomEdit::Dispatch(message);
        return;
    }
}
