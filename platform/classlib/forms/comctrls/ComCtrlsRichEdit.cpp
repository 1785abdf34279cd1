/*
 * Reads and writes character formatting of a rich edit window through CHARFORMATA messages, and
 * sets that window up for TCustomRichEdit. Each TTextAttributes getter fetches the whole format
 * through Get. Each setter builds a zeroed format whose dwMask names only what it changes, so
 * other attributes are left as they are. Both target the selection or the default text according
 * to m_type, and both need the owning edit's window. TCustomRichEdit owns one attributes object of
 * each kind and reapplies its Font to the default ones when the window is made or the font
 * changes.
 */
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"

#include "platform/winapi/controls/RichEdit.h"

#include <cstring>

namespace {

// CHARFORMAT heights are in twips; 20 twips make a point.
constexpr int TWIPS_PER_POINT = 20;

void DescribeCustomRichEdit(TClassBuilder& c)
{
    c.Boolean("PlainText", &TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText).Default(false);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TTextAttributes, TPersistent, nullptr, nullptr)
CLASSLIB_IMPLEMENT_CLASS(TCustomRichEdit, TCustomMemo, nullptr, DescribeCustomRichEdit)
CLASSLIB_IMPLEMENT_CLASS(TRichEdit, TCustomRichEdit, ComponentCreator<TRichEdit>, nullptr)

// ---- TTextAttributes ----------------------------------------------------------------------------

struct TTextAttributes::Format {
    CHARFORMATA value;
};

TTextAttributes::Format TTextAttributes::Get() const
{
    Format format{};
    format.value.cbSize = sizeof format.value;
    (void)SendMessageA(m_richEdit->Handle(), EM_GETCHARFORMAT, m_type == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                       reinterpret_cast<LPARAM>(&format.value));
    return format;
}

void TTextAttributes::Set(const Format& format) const
{
    (void)SendMessageA(m_richEdit->Handle(), EM_SETCHARFORMAT, m_type == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                       reinterpret_cast<LPARAM>(&format.value));
}

TColor TTextAttributes::Color() const
{
    const Format format = Get();
    // Automatic colour has no value in crTextColor, so it is reported as clWindowText.
    return (format.value.dwEffects & CFE_AUTOCOLOR) ? clWindowText : static_cast<TColor>(format.value.crTextColor);
}

void TTextAttributes::SetColor(TColor color)
{
    Format format{};
    format.value.cbSize = sizeof format.value;
    format.value.dwMask = CFM_COLOR;
    // clWindowText is written as automatic colour rather than as a fixed RGB value, the inverse of
    // Color().
    if (color == clWindowText)
        format.value.dwEffects = CFE_AUTOCOLOR;
    else
        format.value.crTextColor = ColorToRGB(color);
    Set(format);
}

std::string TTextAttributes::Name() const { return Get().value.szFaceName; }

void TTextAttributes::SetName(const std::string& name)
{
    Format format{};
    format.value.cbSize = sizeof format.value;
    format.value.dwMask = CFM_FACE;
    // At most LF_FACESIZE - 1 characters are copied, so longer names are cut; the zeroed format
    // keeps the last byte as the terminator.
    std::strncpy(format.value.szFaceName, name.c_str(), LF_FACESIZE - 1);
    Set(format);
}

// Integer division truncates: a height of 230 twips reads as 11 points.
int TTextAttributes::Size() const { return Get().value.yHeight / TWIPS_PER_POINT; }

void TTextAttributes::SetSize(int size)
{
    Format format{};
    format.value.cbSize = sizeof format.value;
    format.value.dwMask = CFM_SIZE;
    format.value.yHeight = size * TWIPS_PER_POINT;
    Set(format);
}

TFontStyles TTextAttributes::Style() const
{
    const DWORD effects = Get().value.dwEffects;
    TFontStyles style;
    if (effects & CFE_BOLD)
        style.Include(fsBold);
    if (effects & CFE_ITALIC)
        style.Include(fsItalic);
    if (effects & CFE_UNDERLINE)
        style.Include(fsUnderline);
    if (effects & CFE_STRIKEOUT)
        style.Include(fsStrikeOut);
    return style;
}

void TTextAttributes::SetStyle(TFontStyles style)
{
    Format format{};
    format.value.cbSize = sizeof format.value;
    // All four style bits are in the mask, so a style left out of the set is switched off rather
    // than left as it was.
    format.value.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    format.value.dwEffects = (style.Contains(fsBold) ? CFE_BOLD : 0) | (style.Contains(fsItalic) ? CFE_ITALIC : 0) |
                             (style.Contains(fsUnderline) ? CFE_UNDERLINE : 0) |
                             (style.Contains(fsStrikeOut) ? CFE_STRIKEOUT : 0);
    Set(format);
}

void TTextAttributes::Assign(const TPersistent* source)
{
    // A font is applied one attribute at a time, each in its own EM_SETCHARFORMAT.
    if (const auto* font = dynamic_cast<const TFont*>(source)) {
        SetName(font->Name());
        SetSize(font->Size());
        SetStyle(font->Style());
        SetColor(font->Color());
        return;
    }
    if (const auto* attributes = dynamic_cast<const TTextAttributes*>(source)) {
        // Another attributes object's whole format, as its window returns it, is written in one
        // message.
        Set(attributes->Get());
        return;
    }
    TPersistent::Assign(source);
}

// ---- TCustomRichEdit ----------------------------------------------------------------------------

TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TCustomMemo(owner), m_selAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      m_defAttributes(std::make_unique<TTextAttributes>(this, atDefaultText))
{
}

TCustomRichEdit::~TCustomRichEdit() = default;

const char* TCustomRichEdit::BuiltinClassName() const
{
    RegisterRichEditClass();
    return RICHEDIT_CLASSA;
}

void TCustomRichEdit::CreateWnd()
{
    TCustomMemo::CreateWnd();
    // The window reports changes, selection changes, size requests and protected-text edits to its
    // parent.
    const HWND window = Handle();
    (void)SendMessageA(window, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_PROTECTED);
    (void)SendMessageA(window, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    // The default attributes can only be set once the window exists, since Set sends to its
    // handle.
    m_defAttributes->Assign(Font());
}

void TCustomRichEdit::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case CM_COLORCHANGED:
        if (HandleAllocated())
            (void)SendMessageA(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
        TCustomMemo::Dispatch(message);
        return;
    // The default attributes follow Font only after the memo has handled the change, and only when
    // there is a window to send to.
    case CM_FONTCHANGED:
        TCustomMemo::Dispatch(message);
        if (HandleAllocated())
            m_defAttributes->Assign(Font());
        return;
    default:
        TCustomMemo::Dispatch(message);
        return;
    }
}
