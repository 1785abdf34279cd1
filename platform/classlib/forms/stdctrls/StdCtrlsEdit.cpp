/*
 * Wraps the built-in Edit window as a single-line edit and, with ES_MULTILINE added, as a memo.
 * Settings that are creation styles are stored and applied by recreating the window; the others
 * are sent as EM_ messages when a window exists and replayed in CreateWnd. DestroyWnd saves the
 * modified flag for the next window. TMemoStrings presents the memo's text as lines: with a window
 * it edits by character offsets and selection replacement, and without one it splits Text() into a
 * TStringList, changes that and writes the whole text back.
 */
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"

#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/Gdi.h"

#include <algorithm>
#include <cstring>

namespace {

// Names in TAlignment's order, used by the memo's Alignment property.
const TTypeInfo& AlignmentTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}

void DescribeCustomEdit(TClassBuilder& c)
{
    c.Boolean("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    c.Boolean("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true);
    c.Enum("BorderStyle", BorderStyleTypeInfo(), &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle)
        .Default(bsSingle);
    c.Enum("CharCase", EditCharCaseTypeInfo(), &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    c.Boolean("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    c.Integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    c.Boolean("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false);
    c.Ordinal("PasswordChar", CharTypeInfo(), &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(0);
    c.Boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    c.String("Text", &TControl::Text, &TControl::SetText).StoredWhen(&TCustomEdit::IsTextStored);
    c.Event("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

void DescribeCustomMemo(TClassBuilder& c)
{
    c.Enum("Alignment", AlignmentTypeInfo(), &TCustomMemo::Alignment, &TCustomMemo::SetAlignment)
        .Default(taLeftJustify);
    // Lines is an object property: SetLines copies into the memo's own list.
    c.Object("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    c.Enum("ScrollBars", ScrollStyleTypeInfo(), &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    c.Boolean("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    c.Boolean("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    c.Boolean("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TCustomEdit, TWinControl, nullptr, DescribeCustomEdit)
CLASSLIB_IMPLEMENT_CLASS(TEdit, TCustomEdit, ComponentCreator<TEdit>, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TMemoStrings, TStrings, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TCustomMemo, TCustomEdit, nullptr, DescribeCustomMemo)
CLASSLIB_IMPLEMENT_CLASS(TMemo, TCustomMemo, ComponentCreator<TMemo>, nullptr)

const TTypeInfo& EditCharCaseTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
    return info;
}

const TTypeInfo& ScrollStyleTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return info;
}

// ---- TCustomEdit --------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner), m_brush(std::make_unique<TBrush>())
{
    // TCustomMemo's constructor takes csFixedHeight out again.
    SetControlStyle(TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight});
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

// Registers the edit class before its name is handed to CreateSubClass.
const char* TCustomEdit::BuiltinClassName() const
{
    RegisterEditClass();
    return WC_EDITA;
}

void TCustomEdit::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, BuiltinClassName());
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (m_borderStyle == bsSingle)
        params.ExStyle |= WS_EX_CLIENTEDGE;
    // Any non-null password character makes a password edit at creation; the character itself is
    // sent in CreateWnd.
    if (m_passwordChar != '\0')
        params.Style |= ES_PASSWORD;
    if (m_readOnly)
        params.Style |= ES_READONLY;
    if (!m_hideSelection)
        params.Style |= ES_NOHIDESEL;
    if (m_oemConvert)
        params.Style |= ES_OEMCONVERT;
    if (m_charCase == ecUpperCase)
        params.Style |= ES_UPPERCASE;
    else if (m_charCase == ecLowerCase)
        params.Style |= ES_LOWERCASE;
}

void TCustomEdit::CreateWnd()
{
    // m_creating suppresses Change for any EN_CHANGE that arrives during the base creation. It is
    // reset if creation throws, so later edits still fire OnChange.
    m_creating = true;
    try {
        TWinControl::CreateWnd();
    } catch (...) {
        m_creating = false;
        throw;
    }
    m_creating = false;
    // The font, length limit, modified flag and password character are replayed from the fields,
    // since a new window starts with none of them.
    const HWND window = Handle();
    (void)SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    (void)SendMessageA(window, EM_LIMITTEXT, static_cast<WPARAM>(m_maxLength), 0);
    (void)SendMessageA(window, EM_SETMODIFY, m_modified ? TRUE : FALSE, 0);
    if (m_passwordChar != '\0')
        (void)SendMessageA(window, EM_SETPASSWORDCHAR, static_cast<BYTE>(m_passwordChar), 0);
}

void TCustomEdit::DestroyWnd()
{
    // Kept so that CreateWnd can give the next window the same flag.
    m_modified = Modified();
    TWinControl::DestroyWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    // WS_EX_CLIENTEDGE is a creation style, hence the recreate.
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    // The new window converts the text it is given.
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool hide)
{
    if (hide == m_hideSelection)
        return;
    m_hideSelection = hide;
    RecreateWnd();
}

void TCustomEdit::SetMaxLength(int maxLength)
{
    // Negative values become 0; EM_LIMITTEXT with 0 sets the window's default maximum.
    m_maxLength = std::max(maxLength, 0);
    if (HandleAllocated())
        (void)SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(m_maxLength), 0);
}

void TCustomEdit::SetOEMConvert(bool convert)
{
    if (convert == m_oemConvert)
        return;
    m_oemConvert = convert;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char c)
{
    if (c == m_passwordChar)
        return;
    m_passwordChar = c;
    // Invalidate redraws the text with the new character.
    if (HandleAllocated()) {
        (void)SendMessageA(Handle(), EM_SETPASSWORDCHAR, static_cast<BYTE>(c), 0);
        Invalidate();
    }
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (HandleAllocated())
        (void)SendMessageA(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool TCustomEdit::Modified() const
{
    // Without a window, this is the last flag set, or the one DestroyWnd saved.
    if (!HandleAllocated())
        return m_modified;
    return SendMessageA(const_cast<TCustomEdit*>(this)->Handle(), EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool modified)
{
    m_modified = modified;
    if (HandleAllocated())
        (void)SendMessageA(Handle(), EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}

bool TCustomEdit::CanUndo() { return HandleAllocated() && SendMessageA(Handle(), EM_CANUNDO, 0, 0) != 0; }

int TCustomEdit::SelStart()
{
    // EM_GETSEL writes the selection start through wParam; the end is not asked for.
    DWORD start = 0;
    (void)SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

// Start and end are equal, so the selection collapses to a caret at start.
void TCustomEdit::SetSelStart(int start) { (void)SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start); }

int TCustomEdit::SelLength()
{
    DWORD start = 0, end = 0;
    (void)SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Example: a selection from 3 to 7 gives 4; with no selection, start equals end and the length
    // is 0.
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int length)
{
    // The start stays and only the end moves. A negative length becomes 0, which collapses the
    // selection, and the caret is then scrolled into view.
    const int start = SelStart();
    (void)SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + std::max(length, 0));
    (void)SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

std::string TCustomEdit::SelText()
{
    const int start = SelStart();
    const std::string text = TCustomEdit::GetText();
    // The start is clamped to the text size so substr never throws; a count that runs past the end
    // is cut short by substr.
    return text.substr(std::min<std::size_t>(static_cast<std::size_t>(start), text.size()),
                       static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const std::string& text)
{
    (void)SendMessageA(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The range 0 to -1 selects all the text.
void TCustomEdit::SelectAll() { (void)SendMessageA(Handle(), EM_SETSEL, 0, -1); }
void TCustomEdit::ClearSelection() { (void)SendMessageA(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { (void)SendMessageA(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { (void)SendMessageA(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { (void)SendMessageA(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { (void)SendMessageA(Handle(), WM_UNDO, 0, 0); }

void TCustomEdit::ClearUndo()
{
    if (HandleAllocated())
        (void)SendMessageA(Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
}

void TCustomEdit::Change()
{
    if (m_onChange)
        m_onChange(this);
}

void TCustomEdit::DoEnter()
{
    // Auto-selects only when the control is not entered with the left button down and is not
    // multi-line.
    if (m_autoSelect && !ControlState().Contains(csLButtonDown) &&
        !(GetWindowLongA(Handle(), GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TWinControl::DoEnter();
}

LRESULT TCustomEdit::ControlColors(HDC dc)
{
    (void)SetTextColor(dc, ColorToRGB(Font()->Color()));
    (void)SetBkColor(dc, ColorToRGB(Color()));
    // The brush is a member, so its handle stays valid after it is returned to the window; its
    // colour follows Color() on each query.
    m_brush->SetColor(Color());
    return reinterpret_cast<LRESULT>(m_brush->Handle());
}

void TCustomEdit::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CN_COMMAND:
        // Other notifications are dropped here and do not reach the base handler.
        if (HIWORD(message.WParam) == EN_CHANGE && !m_creating)
            Change();
        return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC:
        message.Result = ControlColors(reinterpret_cast<HDC>(message.WParam));
        return;
    case CM_TEXTCHANGED:
        TWinControl::Dispatch(message);
        // The window reports no change for a multi-line control, nor without a window.
        if (!HandleAllocated() || (GetWindowLongA(Handle(), GWL_STYLE) & ES_MULTILINE))
            Change();
        return;
    case CM_FONTCHANGED:
        if (HandleAllocated())
            (void)SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
        TWinControl::Dispatch(message);
        return;
    // CM_ENTER goes through DoEnter, where the auto-selection happens before the base's enter
    // handling.
    case CM_ENTER:
        DoEnter();
        return;
    default:
        TWinControl::Dispatch(message);
        return;
    }
}

// ---- TMemoStrings -------------------------------------------------------------------------------

HWND TMemoStrings::Window() const { return m_memo->HandleAllocated() ? m_memo->Handle() : nullptr; }

int TMemoStrings::Count() const
{
    const HWND window = Window();
    // Without a window, the count comes from splitting Text() with a TStringList.
    if (!window) {
        TStringList list;
        list.SetText(m_memo->Text());
        return list.Count();
    }
    auto count = static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
    // The empty line after a final line break is not an item.
    const LRESULT lastStart = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
    // Example: "a\r\nb\r\n" gives 3 window lines, the last of length 0, so the count is 2; empty
    // text gives 1 line of length 0, so the count is 0.
    if (SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0)
        --count;
    return count;
}

std::string TMemoStrings::Strings(int index) const
{
    const HWND window = Window();
    if (!window) {
        TStringList list;
        list.SetText(m_memo->Text());
        return list.Strings(index);
    }
    // Checked against the adjusted Count, so the empty line after a final break cannot be read.
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    const LRESULT start = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    const auto length = static_cast<std::size_t>(SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    // EM_GETLINE reads the buffer size from the buffer's first WORD, so the buffer holds at least
    // two bytes even for an empty line, and the size is capped at 0xFFFF to fit that WORD.
    std::string line(std::max<std::size_t>(length, sizeof(WORD)), '\0');
    const auto size = static_cast<WORD>(std::min<std::size_t>(line.size(), 0xFFFF));
    std::memcpy(line.data(), &size, sizeof size);
    // The reply is the number of characters copied, with no terminator, and it sets the string's
    // final length.
    line.resize(static_cast<std::size_t>(
        SendMessageA(window, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()))));
    return line;
}

// Selects from..to and replaces the selection, so one method serves setting, inserting and
// deleting; from equal to to inserts.
void TMemoStrings::Replace(int from, int to, const std::string& text) const
{
    const HWND window = Window();
    (void)SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(from), to);
    (void)SendMessageA(window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemoStrings::SetStrings(int index, const std::string& s)
{
    const HWND window = Window();
    // Without a window, each edit goes through a TStringList built from Text() and writes the
    // whole text back, here and in Insert and Delete.
    if (!window) {
        TStringList list;
        list.SetText(m_memo->Text());
        list.SetStrings(index, s);
        m_memo->SetText(list.Text());
        return;
    }
    // Checked here: the window reads line -1 as the caret's line.
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    // Only the line's text, without its break, is replaced, so the line count stays the same.
    const auto start = static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0));
    Replace(start, start + static_cast<int>(SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0)), s);
}

void TMemoStrings::Insert(int index, const std::string& s)
{
    const HWND window = Window();
    if (!window) {
        TStringList list;
        list.SetText(m_memo->Text());
        list.Insert(index, s);
        m_memo->SetText(list.Text());
        return;
    }
    // Negative indexes are ignored rather than raised.
    if (index < 0)
        return;
    // The window answers -1 when the line does not exist; otherwise the text and a break go in
    // front of that line. Example: in "a\r\n", index 1 starts at 3, giving "a\r\ns\r\n".
    auto start = static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0));
    if (start >= 0) {
        Replace(start, start, s + "\r\n");
        return;
    }
    // After the last line, which has no line break yet.
    start = static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index - 1), 0));
    if (start < 0)
        return;
    const auto length = static_cast<int>(SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    if (length == 0)
        return;
    Replace(start + length, start + length, "\r\n" + s);
}

void TMemoStrings::Delete(int index)
{
    const HWND window = Window();
    if (!window) {
        TStringList list;
        list.SetText(m_memo->Text());
        list.Delete(index);
        m_memo->SetText(list.Text());
        return;
    }
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    const auto start = static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0));
    auto end = static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index + 1), 0));
    if (end < 0)
        end = start + static_cast<int>(SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    Replace(start, end, "");
}

void TMemoStrings::Clear() { m_memo->SetText(""); }

std::string TMemoStrings::Text() const { return m_memo->Text(); }

void TMemoStrings::SetText(std::string_view text)
{
    // Every line break becomes CR LF, as the window keeps them.
    std::string adjusted;
    // Example: "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            adjusted += "\r\n";
            // A CR followed by LF is one break, so the LF is skipped.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            adjusted += text[i];
        }
    }
    m_memo->SetText(adjusted);
}

// ---- TCustomMemo --------------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), m_lines(std::make_unique<TMemoStrings>(this))
{
    // Keeps the position and changes only the size to 185 by 89; AutoSize is turned off and
    // csFixedHeight removed so the memo's height can be set.
    SetBounds(Left(), Top(), 185, 89);
    SetAutoSize(false);
    SetControlStyle(ControlStyle() - TControlStyle{csFixedHeight});
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* lines)
{
    if (lines)
        m_lines->Assign(*lines);
}

void TCustomMemo::SetAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle scrollBars)
{
    if (scrollBars == m_scrollBars)
        return;
    m_scrollBars = scrollBars;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos()
{
    // EM_GETSEL writes the selection end through lParam, which is taken as the caret's place.
    DWORD end = 0;
    (void)SendMessageA(Handle(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    TPoint pos{};
    pos.y = static_cast<int>(SendMessageA(Handle(), EM_LINEFROMCHAR, end, 0));
    // Example: in "ab\r\ncd" with end 5, the line is 1, which starts at 4, so the caret is at (1,
    // 1).
    pos.x =
        static_cast<int>(end) - static_cast<int>(SendMessageA(Handle(), EM_LINEINDEX, static_cast<WPARAM>(pos.y), 0));
    return pos;
}

void TCustomMemo::SetCaretPos(TPoint pos)
{
    // The line's starting offset plus the column; both ends of the selection go there, leaving a
    // bare caret.
    const auto index = static_cast<int>(SendMessageA(Handle(), EM_LINEINDEX, static_cast<WPARAM>(pos.y), 0)) + pos.x;
    (void)SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(index), index);
}

void TCustomMemo::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE;
    if (m_wordWrap)
        params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
    if (m_alignment == taRightJustify)
        params.Style |= ES_RIGHT;
    else if (m_alignment == taCenter)
        params.Style |= ES_CENTER;
    if (m_scrollBars == ssVertical || m_scrollBars == ssBoth)
        params.Style |= WS_VSCROLL;
    if (m_scrollBars == ssHorizontal || m_scrollBars == ssBoth)
        params.Style |= WS_HSCROLL;
}

void TCustomMemo::Dispatch(TMessage& message)
{
    if (message.Msg != WM_GETDLGCODE) {
        TCustomEdit::Dispatch(message);
        return;
    }
    // The base answer is taken first, and only the tab and all-keys flags are adjusted.
    TCustomEdit::Dispatch(message);
    if (m_wantTabs)
        message.Result |= DLGC_WANTTAB;
    else
        message.Result &= ~DLGC_WANTTAB;
    // Without WantReturns, the memo stops asking for all keys, Enter among them.
    if (!m_wantReturns)
        message.Result &= ~DLGC_WANTALLKEYS;
}

void TCustomMemo::KeyPress(char& key)
{
    TCustomEdit::KeyPress(key);
    // Runs after the base key handling, so the handlers still see Enter; without WantReturns the
    // key is then handed back as '\0'.
    if (key == '\r' && !m_wantReturns)
        key = '\0';
}
