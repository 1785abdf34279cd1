/*
 * A pocket calculator control: a display panel holding a right-aligned label, and a grid of flat
 * speed buttons built from a layout table. Every input is reduced to one key character: a click
 * maps its button's tag through TagKeys, typed characters arrive through KeyPress, Delete through
 * KeyDown, and the wheel is handled in Dispatch. HandleKey runs that character through a small
 * state machine (a new number is due, digits are being typed, or an error is shown) with a pending
 * operator and an accumulator. It ends by updating the caption of the Ok button.
 */
#include "libs/grid/tools/CalculatorGx.h"

#include "libs/grid/core/painting/StylePartGx.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/LocaleSettings.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/theme/UxTheme.h"

#include <cctype>
#include <cmath>
#include <cstddef>

CLASSLIB_IMPLEMENT_CLASS(TCalculatorGx, TCustomControl, ComponentCreator<TCalculatorGx>, nullptr)

namespace {

// Character codes KeyPress delivers for Backspace, Enter and Escape, and for Ctrl+C and Ctrl+V.
constexpr char KeyBackspace = 8;
constexpr char KeyEnter = 13;
constexpr char KeyEscape = 27;
constexpr char KeyCopy = 3;
constexpr char KeyPaste = 22;
// Typed numbers hold at most this many characters, a leading minus aside.
constexpr std::size_t MaxDigits = 15;

// The key each button's tag stands for.
constexpr std::array<char, 24> TagKeys{0,   '7', '8', '9', '/', 'S', 'C',          '4', '5', '6', '*', '%',
                                       'A', '1', '2', '3', '-', 'R', KeyBackspace, '0', 'I', '.', '+', '='};

// One button: its caption, its tag (an index into both TagKeys and m_keys), its bounds in client
// pixels and its caption colour.
struct KeyLayout {
    const char* Caption;
    int Tag;
    int Left;
    int Top;
    int Width;
    int Height;
    TColor FontColor;
};

// clang-format off
constexpr std::array<KeyLayout, 23> Layout{{
    {"7", 1, 6, 29, 27, 22, clBlue},     {"8", 2, 35, 29, 27, 22, clBlue},    {"9", 3, 64, 29, 27, 22, clBlue},
    {"4", 7, 6, 53, 27, 22, clBlue},     {"5", 8, 35, 53, 27, 22, clBlue},    {"6", 9, 64, 53, 27, 22, clBlue},
    {"1", 13, 6, 77, 27, 22, clBlue},    {"2", 14, 35, 77, 27, 22, clBlue},   {"3", 15, 64, 77, 27, 22, clBlue},
    {"0", 19, 6, 101, 27, 22, clBlue},   {"+/-", 20, 35, 101, 27, 22, clBlue}, {".", 21, 64, 101, 27, 22, clBlue},
    {"/", 4, 93, 29, 27, 22, clRed},     {"*", 10, 93, 53, 27, 22, clRed},    {"-", 16, 93, 77, 27, 22, clRed},
    {"+", 22, 93, 101, 27, 22, clRed},   {"sqrt", 5, 122, 29, 27, 22, clBlue}, {"%", 11, 122, 53, 27, 22, clBlue},
    {"1/x", 17, 122, 77, 27, 22, clBlue}, {"Ok", 23, 122, 101, 56, 22, clRed}, {"C", 6, 151, 29, 27, 46, clRed},
    {"<-", 18, 151, 77, 27, 22, clRed},   {"", 0, 0, 0, 0, 0, clRed},
}};
// clang-format on

constexpr int CalculatorClientWidth = 184;
constexpr int CalculatorClientHeight = 127;

// Only the four binary operators; '%', '=' and Enter are applied by ApplyOperator too but do not
// count here.
bool IsOperator(char key) { return key == '*' || key == '+' || key == '-' || key == '/'; }

// The display's text keeps this many pixels from the display's sides.
constexpr int DisplayMargin = 4;

// In the visual style the display is framed as the style frames a field: by its one-pixel border.
class TDisplayPanel : public TPanel {
public:
    using TPanel::TPanel;

protected:
    // Draws the frame of a styled edit field; when DrawStylePart returns false, the panel's own
    // bevel is painted instead.
    void Paint() override
    {
        const RECT frame{0, 0, Width(), Height()};
        if (!DrawStylePart(Canvas()->Handle(), L"EDIT", EP_EDITTEXT, ETS_NORMAL, frame))
            TPanel::Paint();
    }
};

class TDisplayLabel : public TLabel {
public:
    using TLabel::TLabel;

protected:
    void DoDrawText(TRect& rect, UINT flags) override
    {
        // The margin is taken off only when drawing, not when measuring with DT_CALCRECT, so
        // right-justified text ends 4 pixels before the display's edge.
        if ((flags & DT_CALCRECT) == 0)
            (void)InflateRect(&rect, -DisplayMargin, 0);
        TLabel::DoDrawText(rect, flags);
    }
};

} // namespace

TCalculatorGx::TCalculatorGx(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnFace);
    Font()->SetHeight(-11);
    SetBounds(0, 0, CalculatorClientWidth, CalculatorClientHeight);
    SetTabStop(true);
    m_panel = new TDisplayPanel(this);
    m_panel->SetParent(this);
    m_panel->SetBounds(6, 4, 171, 19);
    m_panel->SetBevelOuter(bvLowered);
    m_panel->SetBorderWidth(1);
    m_panel->SetParentColor(false);
    m_panel->SetColor(clWindow);
    // The display reads as a field in the window colour whatever colour a look gives the panel
    // (a skin puts its face on every panel): the text box fills the panel inside its bevel with it.
    m_textBox = new TDisplayLabel(this);
    m_textBox->SetParent(m_panel);
    m_textBox->SetAutoSize(false);
    // At (1, 1) and 169 by 17, the label fills the 171 by 19 panel inside its one-pixel border.
    m_textBox->SetBounds(1, 1, 169, 17);
    m_textBox->SetParentColor(false);
    m_textBox->SetColor(clWindow);
    m_textBox->SetTransparent(false);
    m_textBox->SetAlignment(taRightJustify);
    m_textBox->SetLayout(tlCenter);
    // The display starts at "0" with the entry state at its default; ResetCalculator brings back
    // the same display.
    m_textBox->SetCaption("0");
    BuildKeys();
}

TCalculatorGx::~TCalculatorGx() = default;

void TCalculatorGx::BuildKeys()
{
    // The last layout entry has tag 0 and makes no button, so 22 buttons are built.
    for (const KeyLayout& key : Layout) {
        if (key.Tag == 0)
            continue;
        auto* button = new TSpeedButtonGx(this);
        button->SetParent(this);
        button->SetBounds(key.Left, key.Top, key.Width, key.Height);
        button->SetCaption(key.Caption);
        button->SetTag(key.Tag);
        button->SetFlat(true);
        button->SetStyle(ebsGlyphGx);
        button->SetActive(true);
        button->SetParentFont(false);
        button->Font()->Assign(Font());
        button->Font()->SetColor(key.FontColor);
        button->SetOnClick(TNotifyEvent::FromFunction([this](TObject* sender) { SpeedButtonClick(sender); }));
        // Stored by tag, so KeyButton(tag) and the TagKeys lookup in SpeedButtonClick use the same
        // index.
        m_keys[static_cast<std::size_t>(key.Tag)] = button;
    }
    // Tag 23 is the "Ok" button, whose caption RefreshEqualCaption switches to "=".
    m_equal = m_keys[23];
}

TSpeedButtonGx* TCalculatorGx::KeyButton(int tag) const
{
    // Tags outside 1 to the size of m_keys minus 1 give nullptr.
    return tag > 0 && tag < static_cast<int>(m_keys.size()) ? m_keys[static_cast<std::size_t>(tag)] : nullptr;
}

void TCalculatorGx::SpeedButtonClick(TObject* sender)
{
    const auto* button = dynamic_cast<TComponent*>(sender);
    // The tag picks the key from TagKeys: tag 18 gives Backspace, tag 20 'I' (negate) and tag 23
    // '='; tag 0 or a sender that is not a component does nothing.
    if (button && button->Tag() > 0 && button->Tag() < static_cast<int>(TagKeys.size()))
        HandleKey(TagKeys[static_cast<std::size_t>(button->Tag())]);
}

// In the error state the value is 0; otherwise the display text is trimmed and parsed.
double TCalculatorGx::DisplayValue() const { return InError() ? 0 : StrToFloat(Trim(DisplayText())); }

void TCalculatorGx::SetDisplayValue(double value)
{
    // An infinite or NaN result, for example from an overflow, shows "Error" instead of a number.
    if (!std::isfinite(value)) {
        EnterError();
        return;
    }
    // General format with 15 significant digits.
    SetText(FloatToStrF(value, ffGeneral, 15, 0));
}

void TCalculatorGx::SetText(const std::string& text) { m_textBox->SetCaption(text); }

void TCalculatorGx::EnterError()
{
    m_entryState = EntryState::Error;
    SetText("Error");
}

void TCalculatorGx::CopyDisplay() const { Clipboard()->SetAsText(DisplayText()); }

void TCalculatorGx::PasteDisplay()
{
    // Only clipboard text is read; the parsed value goes through SetDisplayValue, so a non-finite
    // one shows "Error", and the entry state is left unchanged.
    if (Clipboard()->HasFormat(CF_TEXT))
        SetDisplayValue(StrToFloat(Trim(Clipboard()->AsText())));
}

void TCalculatorGx::ResetCalculator()
{
    // With '=' pending, the next Calculate just shows its operand, so the accumulator's 0 does not
    // count.
    m_entryState = EntryState::NewNumber;
    SetText("0");
    m_pendingOp = '=';
    m_accumulator = 0;
}

void TCalculatorGx::StartTyping()
{
    // Only the first key of a new number clears the display; while typing, this does nothing.
    if (m_entryState != EntryState::NewNumber)
        return;
    m_entryState = EntryState::Typing;
    SetText("0");
}

void TCalculatorGx::AppendSeparator()
{
    StartTyping();
    const std::string text = DisplayText();
    // A second separator is ignored; whatever key was used, the locale's DecimalSeparator is the
    // one appended.
    if (text.find(DecimalSeparator) == std::string::npos)
        SetText(text + DecimalSeparator);
}

void TCalculatorGx::AppendDigit(char digit)
{
    StartTyping();
    std::string text = DisplayText();
    // A lone "0" is replaced rather than extended, so typing 5 gives "5", not "05"; "0." is kept.
    if (text == "0")
        text.clear();
    // Up to 15 characters, or 16 with a leading minus, counted as UTF-8 characters; a display with
    // an exponent 'E' takes no more digits.
    const std::size_t limit = !text.empty() && text.front() == '-' ? MaxDigits + 1 : MaxDigits;
    if (text.find('E') == std::string::npos && Utf8CharacterCount(text) < limit)
        text += digit;
    SetText(text);
}

void TCalculatorGx::Backspace()
{
    StartTyping();
    std::string text = DisplayText();
    // A single character, or a minus and one digit, leaves "0": "12" becomes "1", "-7" becomes
    // "0". After a result, StartTyping has already set "0", so the display is cleared.
    if (text.size() == 1 || (text.size() == 2 && text.front() == '-'))
        text = "0";
    else
        text.pop_back();
    SetText(text);
}

void TCalculatorGx::Calculate(double x)
{
    // With '=', Enter or '%' pending, the operand is only shown; dividing by zero shows "Error".
    switch (m_pendingOp) {
    case '*':
        ShowResult(m_accumulator * x);
        break;
    case '+':
        ShowResult(m_accumulator + x);
        break;
    case '-':
        ShowResult(m_accumulator - x);
        break;
    case '/':
        if (x == 0)
            EnterError();
        else
            ShowResult(m_accumulator / x);
        break;
    default:
        ShowResult(x);
        break;
    }
}

void TCalculatorGx::ShowResult(double value) { SetDisplayValue(value); }

void TCalculatorGx::ApplyOperator(char key)
{
    // The pending operator is applied only if a number was typed since the last operator;
    // otherwise the new key just replaces it, so "5 + *" multiplies.
    if (m_entryState == EntryState::Typing) {
        m_entryState = EntryState::NewNumber;
        double x = DisplayValue();
        // Percent of the accumulator under + and -: 200 + 10 % gives x = 200 × 10 / 100 = 20 and
        // shows 220; under * and / it divides x by 100, so 50 * 10 % shows 5.
        if (key == '%') {
            if (m_pendingOp == '*' || m_pendingOp == '/')
                x /= 100;
            else if (m_pendingOp == '+' || m_pendingOp == '-')
                x = m_accumulator * x / 100;
        }
        Calculate(x);
    }
    // After an error the pending operator and the accumulator are left as they were.
    if (InError())
        return;
    m_pendingOp = key;
    // The accumulator takes the value now shown, the result just calculated or the number already
    // on the display.
    m_accumulator = DisplayValue();
}

void TCalculatorGx::HandleKey(char key)
{
    // Upper-casing lets 'c', 'i', 'r' and 's' work as their capitals; control codes pass
    // unchanged.
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    // While "Error" shows, only 'C' (or Delete, which KeyDown turns into 'C') gets through; Escape
    // is ignored.
    if (InError() && key != 'C') {
        RefreshEqualCaption();
        return;
    }
    // A comma or a period starts the fraction whatever the locale's separator is.
    if (key == DecimalSeparator || key == ',' || key == '.')
        AppendSeparator();
    else if (key == KeyCopy)
        CopyDisplay();
    else if (key == KeyPaste)
        PasteDisplay();
    else if (key == KeyBackspace)
        Backspace();
    else if (key >= '0' && key <= '9')
        AppendDigit(key);
    else if (key == KeyEnter || key == '%' || key == '=' || IsOperator(key))
        ApplyOperator(key);
    else if (key == KeyEscape || key == 'C')
        ResetCalculator();
    else if (key == 'I')
        SetDisplayValue(-DisplayValue());
    else if (key == 'R') {
        // The result ends the entry, so the next digit starts a new number; the reciprocal of 0
        // shows "Error".
        m_entryState = EntryState::NewNumber;
        if (DisplayValue() == 0)
            EnterError();
        else
            SetDisplayValue(1 / DisplayValue());
    } else if (key == 'S') {
        // The square root of a negative value shows "Error".
        m_entryState = EntryState::NewNumber;
        if (DisplayValue() < 0)
            EnterError();
        else
            SetDisplayValue(std::sqrt(DisplayValue()));
    }
    // Runs after every accepted key, so the button caption follows the new state.
    RefreshEqualCaption();
}

// "=" while a second operand is being typed after an operator, whatever the first operand was.
void TCalculatorGx::RefreshEqualCaption()
{
    // After "5 +", the caption stays "Ok" until the first digit of the second number; then it
    // becomes "=".
    const bool calculating = m_entryState == EntryState::Typing && IsOperator(m_pendingOp);
    m_equal->SetCaption(calculating ? "=" : "Ok");
}

void TCalculatorGx::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // Delete yields no character for KeyPress, so it is caught here and clears like 'C'.
    if (key == VK_DELETE)
        HandleKey('C');
}

void TCalculatorGx::KeyPress(char& key)
{
    // The base class handles the key first; HandleKey then gets the character as the base left it.
    TCustomControl::KeyPress(key);
    HandleKey(key);
}

// A calculator in its form's tab order takes the focus when clicked, on a key or beside them, so
// that the keys typed next reach it; the drop-down is in none and leaves the focus to its editor.
void TCalculatorGx::WndProc(TMessage& message)
{
    const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
    // Only a focusable calculator in the tab order that lacks the focus takes it, before the base
    // handles the click.
    if (press && TabStop() && !Focused() && CanFocus())
        SetFocus();
    TCustomControl::WndProc(message);
}

void TCalculatorGx::Dispatch(TMessage& message)
{
    // Each wheel message moves the display by exactly 1, up for a positive delta and down
    // otherwise, whatever the delta's size; the entry state does not change.
    if (message.Msg == WM_MOUSEWHEEL) {
        if (!InError()) {
            const auto delta = static_cast<short>(HIWORD(message.WParam));
            SetDisplayValue(DisplayValue() + (delta > 0 ? 1 : -1));
            RefreshEqualCaption();
        }
        // The wheel counts as handled even in the error state, and the base class never sees it.
        message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(message);
}
