/*
 * Turns keyboard, mouse, focus and clipboard messages into caret moves and edits of the model.
 * Typed bytes are gathered into whole UTF-8 characters in m_pendingBytes before InsertText sees
 * them. Control and clipboard keys are sent again as window messages. Caret keys compute a new
 * position from the model's character and word steps or from the laid-out lines, then go through
 * SetSelection. A mouse drag holds the capture from button down to button up, and m_selecting
 * marks it. Typing, deleting and pasting all end in InsertText.
 */
#include "platform/winapi/controls/EditControl.h"

#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/user/Clipboard.h"

#include <algorithm>
#include <cstring>

namespace {

// The high bit of GetKeyState is set while the key was held as of the message being handled.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The length of the UTF-8 character a lead byte starts.
std::size_t SequenceLength(BYTE lead)
{
    // Continuation bytes 0x80 to 0xBF never reach here from OnChar, so any byte below 0xC0 is a
    // one-byte character; 0xE2, for one, gives 3.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

void EditControl::OnChar(BYTE c)
{
    // Control characters and DEL drop a half-collected character and go to key handling instead of
    // into the text.
    if (c < 0x20 || c == 0x7F) {
        m_pendingBytes.clear();
        OnControlChar(c);
        return;
    }
    // A multi-byte character arrives one byte per WM_CHAR: collect it whole.
    if (c >= 0x80 && c < 0xC0) {
        // A continuation byte with no lead byte before it, or one after the character was already
        // complete, is dropped.
        if (m_pendingBytes.empty())
            return;
        m_pendingBytes.push_back(static_cast<char>(c));
    } else {
        // A new lead byte starts over and drops any unfinished character. Example: U+00E9 arrives
        // as 0xC3, which sets the length to 2 and waits, then 0xA9, which completes it.
        m_pendingBytes.assign(1, static_cast<char>(c));
        m_pendingLength = SequenceLength(c);
    }
    if (m_pendingBytes.size() < m_pendingLength)
        return;
    std::string character = std::move(m_pendingBytes);
    // The buffer is left empty for the next lead byte, whatever the moved-from string holds.
    m_pendingBytes.clear();
    // ES_NUMBER looks at the first byte only, so every multi-byte character is refused there too.
    if (IsReadOnly() || ((Style() & ES_NUMBER) && !(character[0] >= '0' && character[0] <= '9'))) {
        (void)MessageBeep(0);
        return;
    }
    (void)InsertText(std::move(character), true);
}

void EditControl::OnControlChar(BYTE c)
{
    switch (c) {
    case '\b':
        DeleteBackward();
        return;
    // The clipboard keys go through the messages, so that a subclassing control sees them.
    case 0x03: // Ctrl+C
        (void)SendMessageA(Window(), WM_COPY, 0, 0);
        return;
    case 0x16: // Ctrl+V
        (void)SendMessageA(Window(), WM_PASTE, 0, 0);
        return;
    case 0x18: // Ctrl+X
        (void)SendMessageA(Window(), WM_CUT, 0, 0);
        return;
    case 0x1A: // Ctrl+Z
        (void)SendMessageA(Window(), WM_UNDO, 0, 0);
        return;
    case '\r':
    case '\t':
        // Single-line and read-only edits ignore Enter and Tab; a multi-line edit stores Enter as
        // CR LF.
        if (IsMultiLine() && !IsReadOnly())
            (void)InsertText(c == '\r' ? "\r\n" : "\t", true);
        return;
    default:
        return;
    }
}

std::size_t EditControl::VerticalMove(int lines) const
{
    const std::size_t caret = m_model.Caret();
    // The target line is clamped to the laid-out lines, which are never empty, and the caret's
    // pixel column is kept; PosInLine picks the nearest character edge in that line.
    const int index = std::clamp(static_cast<int>(LineOf(caret)) + lines, 0, static_cast<int>(m_lines.size()) - 1);
    return PosInLine(static_cast<std::size_t>(index), PosToClient(caret).x);
}

// Extending keeps the anchor, so the selection grows or shrinks from its fixed end.
void EditControl::MoveCaret(std::size_t pos, bool extend) { SetSelection(extend ? m_model.Anchor() : pos, pos, true); }

void EditControl::OnKeyDown(WPARAM key)
{
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    const std::size_t caret = m_model.Caret();
    // Without Shift, a selection collapses to its left or right end on the first Left or Right
    // press instead of stepping a character; Ctrl still jumps by word.
    const bool collapse = !shift && m_model.HasSelection();
    // The caret's display line, used by Home and End; with wrapping they reach the ends of the
    // wrapped piece, not of the hard line.
    const EditLine& line = m_lines[LineOf(caret)];
    switch (key) {
    case VK_LEFT:
        MoveCaret(collapse && !ctrl ? m_model.SelStart()
                  : ctrl            ? m_model.PrevWord(caret)
                                    : m_model.PrevChar(caret),
                  shift);
        return;
    case VK_RIGHT:
        MoveCaret(collapse && !ctrl ? m_model.SelEnd()
                  : ctrl            ? m_model.NextWord(caret)
                                    : m_model.NextChar(caret),
                  shift);
        return;
    case VK_UP:
        // In a single-line edit Up and Down move like Left and Right.
        MoveCaret(IsMultiLine() ? VerticalMove(-1) : m_model.PrevChar(caret), shift);
        return;
    case VK_DOWN:
        MoveCaret(IsMultiLine() ? VerticalMove(1) : m_model.NextChar(caret), shift);
        return;
    case VK_PRIOR:
    case VK_NEXT:
        if (IsMultiLine()) {
            // The view scrolls by one page first, then the caret moves the same number of lines
            // from its old line.
            const int page = VisibleLines() * (key == VK_PRIOR ? -1 : 1);
            ScrollLines(page);
            MoveCaret(VerticalMove(page), shift);
        }
        return;
    case VK_HOME:
        MoveCaret(ctrl ? 0 : line.start, shift);
        return;
    case VK_END:
        MoveCaret(ctrl ? m_model.Length() : line.end, shift);
        return;
    case VK_DELETE:
        // Shift+Delete and the Insert combinations go through the clipboard messages, as the Ctrl
        // keys do.
        if (shift)
            (void)SendMessageA(Window(), WM_CUT, 0, 0);
        else
            DeleteForward();
        return;
    case VK_INSERT:
        if (ctrl)
            (void)SendMessageA(Window(), WM_COPY, 0, 0);
        else if (shift)
            (void)SendMessageA(Window(), WM_PASTE, 0, 0);
        return;
    default:
        return;
    }
}

void EditControl::DeleteForward()
{
    // A read-only edit ignores Delete silently, while Backspace beeps.
    if (IsReadOnly())
        return;
    if (!m_model.HasSelection()) {
        if (m_model.Caret() >= m_model.Length())
            return;
        // With no selection the next character, CR LF counting as one, becomes the selection and
        // is replaced by nothing; at the end of the text nothing happens.
        m_model.Select(m_model.Caret(), m_model.NextChar(m_model.Caret()));
    }
    (void)InsertText({}, true);
}

void EditControl::DeleteBackward()
{
    if (IsReadOnly()) {
        (void)MessageBeep(0);
        return;
    }
    if (!m_model.HasSelection()) {
        if (m_model.Caret() == 0)
            return;
        // The character before the caret, or a whole CR LF, is selected and removed; at position 0
        // nothing happens.
        m_model.Select(m_model.PrevChar(m_model.Caret()), m_model.Caret());
    }
    (void)InsertText({}, true);
}

void EditControl::OnButtonDown(WPARAM keys, POINT point)
{
    if (GetFocus() != Window())
        (void)SetFocus(Window());
    const std::size_t pos = PosFromClient(point);
    // Shift+click extends from the current anchor; a plain click puts both ends at the clicked
    // position.
    SetSelection((keys & MK_SHIFT) ? m_model.Anchor() : pos, pos, true);
    // The capture keeps mouse moves coming while the drag leaves the window, so the selection can
    // follow above or below the text.
    m_selecting = true;
    (void)SetCapture(Window());
}

void EditControl::OnMouseMove(POINT point)
{
    // A drag also stops extending when another window has taken the capture.
    if (!m_selecting || GetCapture() != Window())
        return;
    SetSelection(m_model.Anchor(), PosFromClient(point), true);
}

void EditControl::OnButtonUp()
{
    if (!m_selecting)
        return;
    m_selecting = false;
    if (GetCapture() == Window())
        (void)ReleaseCapture();
}

void EditControl::OnDoubleClick(POINT point)
{
    // WordAt gives the run of like characters under the point, reaching past it by one character
    // when the point is on a line break.
    const auto [start, end] = m_model.WordAt(PosFromClient(point));
    SetSelection(start, end, true);
}

void EditControl::OnSetFocus()
{
    // The flag is set before UpdateCaret, which does nothing without it; the caret made here is
    // one pixel wide and a line high.
    m_focused = true;
    (void)CreateCaret(Window(), nullptr, 1, m_lineHeight);
    UpdateCaret();
    (void)ShowCaret(Window());
    // The repaint brings back the selection, which ShowsSelection draws only with the focus or
    // ES_NOHIDESEL.
    Invalidate();
    (void)Notify(EN_SETFOCUS);
}

void EditControl::OnKillFocus()
{
    m_focused = false;
    // Losing the focus ends any drag, so a later mouse move does not extend the selection.
    m_selecting = false;
    (void)DestroyCaret();
    Invalidate();
    (void)Notify(EN_KILLFOCUS);
}

void EditControl::Copy()
{
    // A password never leaves the control.
    if (!m_model.HasSelection() || IsPassword() || !OpenClipboard(Window()))
        return;
    const std::string text = m_model.SelectedText();
    (void)EmptyClipboard();
    // Emptying makes this window the clipboard owner. The movable block holds the text and its
    // NUL; once SetClipboardData succeeds the system owns the block, and on failure it is freed
    // here.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        auto* bytes = static_cast<char*>(GlobalLock(block));
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        (void)GlobalUnlock(block);
        if (!SetClipboardData(CF_TEXT, block))
            (void)GlobalFree(block);
    }
    (void)CloseClipboard();
}

void EditControl::Cut()
{
    // The checks come before Copy, so a password or read-only edit never loses its selection to a
    // cut.
    if (IsReadOnly() || IsPassword() || !m_model.HasSelection())
        return;
    Copy();
    Clear();
}

void EditControl::Paste()
{
    if (IsReadOnly() || !OpenClipboard(Window()))
        return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // The block's own size bounds the read: clipboard data from elsewhere may lack its NUL.
        const std::size_t size = GlobalSize(block);
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            text.assign(bytes, strnlen(bytes, size));
            (void)GlobalUnlock(block);
        }
    }
    (void)CloseClipboard();
    // Empty or missing clipboard text changes nothing; otherwise the text goes through InsertText
    // like typed text, so the limit applies to it too.
    if (!text.empty())
        (void)InsertText(std::move(text), true);
}

void EditControl::Clear()
{
    if (!IsReadOnly() && m_model.HasSelection())
        (void)InsertText({}, true);
}

void EditControl::Undo()
{
    // The model swaps its current and saved states, so a second Undo restores what the first took
    // back.
    if (IsReadOnly() || !m_model.Undo())
        return;
    // The text differs from before the undo either way, so the edit counts as modified.
    m_modified = true;
    (void)AfterChange();
}
