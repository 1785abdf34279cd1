/*
 * Adds character formatting to an edit control by giving each style number that its model stores
 * on text runs its own CHARFORMATA. RichFormats holds these formats, merges duplicates through
 * Intern, and builds a font per style on first use. RichEdit is made afresh for each message: it
 * merges a requested change into the formats of the affected runs, or reports where the
 * selection's formats agree. RichMessage handles the rich edit messages and passes every other
 * message to the base EditControl::Handle. RichEditControl installs its RichFormats in the
 * constructor, which FormatsOf relies on.
 */
#include "platform/winapi/controls/RichEdit.h"

#include "platform/rtl/SysMath.h"
#include "platform/winapi/controls/EditControl.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/user/ControlInstance.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Uses CFE_ values as masks, relying on each effect bit sharing its value with the matching CFM_
// bit, as the rich edit headers define them.
constexpr DWORD EFFECT_BITS = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED;
constexpr DWORD FULL_MASK = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_CHARSET |
                            CFM_OFFSET | CFM_FACE | CFM_COLOR | CFM_SIZE;
constexpr int TWIPS_PER_INCH = 1440;
constexpr int PIXELS_PER_INCH = 96;

bool SameFormat(const CHARFORMATA& a, const CHARFORMATA& b)
{
    // dwMask and cbSize are left out, so formats that differ only in those count as the same.
    // CFE_AUTOCOLOR lives in dwEffects and so takes part in the comparison.
    return a.dwEffects == b.dwEffects && a.yHeight == b.yHeight && a.yOffset == b.yOffset &&
           a.crTextColor == b.crTextColor && a.bCharSet == b.bCharSet &&
           std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) == 0;
}

// Takes the attributes `change` names in its mask over onto `format`.
CHARFORMATA Apply(CHARFORMATA format, const CHARFORMATA& change)
{
    const DWORD effects = change.dwMask & EFFECT_BITS;
    // Only effects named in the mask change. With bold and italic set and a change masking
    // CFM_BOLD with no effects, bold clears and italic stays.
    format.dwEffects = (format.dwEffects & ~effects) | (change.dwEffects & effects);
    if (change.dwMask & CFM_COLOR) {
        format.crTextColor = change.crTextColor;
        format.dwEffects = (format.dwEffects & ~CFE_AUTOCOLOR) | (change.dwEffects & CFE_AUTOCOLOR);
    }
    if (change.dwMask & CFM_FACE) {
        std::memcpy(format.szFaceName, change.szFaceName, LF_FACESIZE);
        // Forces a terminator even when the caller's face name fills the whole buffer.
        format.szFaceName[LF_FACESIZE - 1] = '\0';
    }
    // A zero or negative size is ignored rather than applied.
    if ((change.dwMask & CFM_SIZE) && change.yHeight > 0)
        format.yHeight = change.yHeight;
    if (change.dwMask & CFM_OFFSET)
        format.yOffset = change.yOffset;
    if (change.dwMask & CFM_CHARSET)
        format.bCharSet = change.bCharSet;
    return format;
}

// The mask bits of the attributes in which two formats agree.
DWORD Agreement(const CHARFORMATA& a, const CHARFORMATA& b)
{
    // Every effect bit on which the two formats differ is dropped. Bold in one format and not in
    // the other removes CFM_BOLD.
    DWORD mask = FULL_MASK & ~((a.dwEffects ^ b.dwEffects) & EFFECT_BITS);
    if (a.crTextColor != b.crTextColor || ((a.dwEffects ^ b.dwEffects) & CFE_AUTOCOLOR))
        mask &= ~CFM_COLOR;
    if (std::strncmp(a.szFaceName, b.szFaceName, LF_FACESIZE) != 0)
        mask &= ~CFM_FACE;
    if (a.yHeight != b.yHeight)
        mask &= ~CFM_SIZE;
    if (a.yOffset != b.yOffset)
        mask &= ~CFM_OFFSET;
    if (a.bCharSet != b.bCharSet)
        mask &= ~CFM_CHARSET;
    return mask;
}

// The formats in use, numbered as the model's styles (0 is the default format), and a font for
// each.
class RichFormats final : public EditStyleSource {
public:
    RichFormats() { SetDefaultFromFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))); }

    HFONT Font(int style) override
    {
        // operator[] creates an empty owner on first use, and the font is built then. An entry is
        // dropped only when the default format changes.
        GdiObject<HFONT>& font = m_fonts[style];
        if (!font)
            font.Reset(MakeFont(Format(style)));
        return font.Get();
    }

    COLORREF TextColor(int style) override
    {
        const CHARFORMATA& format = Format(style);
        // Answers CLR_INVALID instead of a colour when the format is auto-coloured.
        return (format.dwEffects & CFE_AUTOCOLOR) ? CLR_INVALID : format.crTextColor;
    }

    [[nodiscard]] const CHARFORMATA& Format(int style) const
    {
        // A style number past the table falls back to the default format, 0.
        return m_formats.at(static_cast<std::size_t>(style) < m_formats.size() ? static_cast<std::size_t>(style) : 0);
    }

    int Intern(const CHARFORMATA& format)
    {
        // A linear search that reuses an equal format, so repeated changes do not grow the table.
        // Indices never shift, because entries are only appended or replaced.
        for (std::size_t i = 0; i < m_formats.size(); ++i)
            if (SameFormat(m_formats[i], format))
                return static_cast<int>(i);
        m_formats.push_back(format);
        return static_cast<int>(m_formats.size() - 1);
    }

    void SetDefault(const CHARFORMATA& format)
    {
        m_formats.at(0) = format;
        // Drops the cached font so the next Font(0) call rebuilds it from the new format.
        m_fonts.erase(0);
    }

    void SetDefaultFromFont(HFONT font)
    {
        LOGFONTA lf{};
        // A null handle or an unreadable font leaves the formats as they were.
        if (!font || !GetObjectA(font, sizeof lf, &lf))
            return;
        CHARFORMATA format{};
        format.cbSize = sizeof format;
        format.dwMask = FULL_MASK;
        // Only weights of FW_BOLD or more count as bold. A semibold 600 reads as normal.
        format.dwEffects = CFE_AUTOCOLOR | (lf.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0) |
                           (lf.lfUnderline ? CFE_UNDERLINE : 0) | (lf.lfStrikeOut ? CFE_STRIKEOUT : 0);
        // A negative lfHeight gives the character height and a positive one the cell height, and
        // both are taken as pixels. An 11-pixel height becomes 11 × 1440 / 96 = 165 twips.
        const LONG pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
        format.yHeight = MulDiv(pixels, TWIPS_PER_INCH, PIXELS_PER_INCH);
        format.bCharSet = lf.lfCharSet;
        std::memcpy(format.szFaceName, lf.lfFaceName, LF_FACESIZE);
        if (m_formats.empty())
            m_formats.push_back(format);
        else
            SetDefault(format);
    }

private:
    static HFONT MakeFont(const CHARFORMATA& format)
    {
        LOGFONTA lf{};
        // Rounded, as a point size becomes pixels everywhere else: 8 pt is 11 px, not 10.
        lf.lfHeight = -MulDiv(format.yHeight, PIXELS_PER_INCH, TWIPS_PER_INCH);
        lf.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (format.dwEffects & CFE_ITALIC) ? 1 : 0;
        lf.lfUnderline = (format.dwEffects & CFE_UNDERLINE) ? 1 : 0;
        lf.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
        lf.lfCharSet = format.bCharSet;
        std::memcpy(lf.lfFaceName, format.szFaceName, LF_FACESIZE);
        return CreateFontIndirectA(&lf);
    }

    std::vector<CHARFORMATA> m_formats;
    std::map<int, GdiObject<HFONT>> m_fonts;
};

RichFormats& FormatsOf(EditControl& edit);

class RichEdit {
public:
    explicit RichEdit(EditControl& edit) : m_edit(edit), m_formats(FormatsOf(edit)) {}

    void SetCharFormat(WPARAM scope, const CHARFORMATA& change)
    {
        EditModel& model = m_edit.Model();
        // Each run's old style is mapped to the interned style of its own format with the change
        // applied, so attributes the change does not name survive per run.
        const auto restyle = [&](std::size_t from, std::size_t to) {
            model.Restyle(from, to,
                          [&](int style) { return m_formats.Intern(Apply(m_formats.Format(style), change)); });
        };
        if (scope & SCF_ALL) {
            restyle(0, model.Length());
            // Empty text has no runs to restyle, so the change goes into the default format that
            // new text takes.
            if (model.Length() == 0)
                m_formats.SetDefault(Apply(m_formats.Format(0), change));
        } else if (scope & SCF_SELECTION) {
            if (model.HasSelection())
                restyle(model.SelStart(), model.SelEnd());
            else
                m_edit.SetInsertStyle(m_formats.Intern(Apply(m_formats.Format(InsertionStyle()), change)));
        } else {
            m_formats.SetDefault(Apply(m_formats.Format(0), change));
        }
        // Called after every scope, so the edit picks up changed fonts and colours.
        m_edit.StylesChanged();
    }

    DWORD GetCharFormat(WPARAM scope, CHARFORMATA& out) const
    {
        const EditModel& model = m_edit.Model();
        // Any scope without SCF_SELECTION reports the default format, with every attribute counted
        // as known.
        if (!(scope & SCF_SELECTION)) {
            Copy(m_formats.Format(0), FULL_MASK, out);
            return FULL_MASK;
        }
        if (!model.HasSelection()) {
            Copy(m_formats.Format(InsertionStyle()), FULL_MASK, out);
            return FULL_MASK;
        }
        const CHARFORMATA& first = m_formats.Format(model.StyleAt(model.SelStart()));
        DWORD mask = FULL_MASK;
        std::size_t pos = 0;
        // Narrows the mask over each run overlapping [SelStart, SelEnd). For a selection of 3..8
        // over runs of length 5 and 10, both runs overlap, and each is compared with the format at
        // 3.
        for (const EditModel::Run& run : model.Runs()) {
            if (pos < model.SelEnd() && pos + run.length > model.SelStart())
                mask &= Agreement(first, m_formats.Format(run.style));
            pos += run.length;
        }
        Copy(first, mask, out);
        return mask;
    }

private:
    [[nodiscard]] int InsertionStyle() const
    {
        const EditModel& model = m_edit.Model();
        // The character before the caret gives the style new text takes, and the first character
        // gives it at the very start.
        return model.SelStart() > 0 ? model.StyleAt(model.SelStart() - 1) : model.StyleAt(0);
    }

    static void Copy(const CHARFORMATA& format, DWORD mask, CHARFORMATA& out)
    {
        // Keeps the caller's cbSize and reports in dwMask which attributes are valid.
        const UINT size = out.cbSize;
        out = format;
        out.cbSize = size;
        out.dwMask = mask;
    }

    EditControl& m_edit;
    RichFormats& m_formats;
};

// Only a RichEditControl gives an edit its formats, so the cast holds.
RichFormats& FormatsOf(EditControl& edit) { return *static_cast<RichFormats*>(edit.Styles()); }

LRESULT RichMessage(EditControl& edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    RichEdit rich(edit);
    switch (msg) {
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) {
            range->cpMin = static_cast<LONG>(edit.Model().SelStart());
            range->cpMax = static_cast<LONG>(edit.Model().SelEnd());
        }
        return 0;
    case EM_EXSETSEL: {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!range)
            return 0;
        const std::size_t length = edit.Model().Length();
        // A negative cpMin collapses the selection to the caret. A negative cpMax selects to the
        // end of the text.
        if (range->cpMin < 0)
            edit.SetSelection(edit.Model().Caret(), edit.Model().Caret(), true);
        else
            edit.SetSelection(static_cast<std::size_t>(range->cpMin),
                              range->cpMax < 0 ? length : static_cast<std::size_t>(range->cpMax), true);
        // Answers the selection end as the model holds it after the change.
        return static_cast<LRESULT>(edit.Model().SelEnd());
    }
    case EM_EXLIMITTEXT:
        // Calling the base handler by name skips the RichEditControl override, which would
        // otherwise route back into RichMessage. EM_EXLIMITTEXT carries its limit in lParam, which
        // EM_LIMITTEXT takes in wParam.
        return edit.EditControl::Handle(EM_LIMITTEXT, static_cast<WPARAM>(lParam), 0);
    case EM_EXLINEFROMCHAR:
        return edit.EditControl::Handle(EM_LINEFROMCHAR, static_cast<WPARAM>(lParam), 0);
    case EM_SETCHARFORMAT:
        if (!lParam)
            return FALSE;
        rich.SetCharFormat(wParam, *reinterpret_cast<const CHARFORMATA*>(lParam));
        return TRUE;
    case EM_GETCHARFORMAT:
        return lParam ? static_cast<LRESULT>(rich.GetCharFormat(wParam, *reinterpret_cast<CHARFORMATA*>(lParam))) : 0;
    case EM_SETEVENTMASK: {
        const DWORD old = edit.EventMask();
        edit.SetEventMask(static_cast<DWORD>(lParam));
        return static_cast<LRESULT>(old);
    }
    case EM_GETEVENTMASK:
        return static_cast<LRESULT>(edit.EventMask());
    case EM_SETBKGNDCOLOR: {
        const COLORREF old = edit.Background();
        // A nonzero wParam asks for the system window colour, and lParam is then ignored.
        edit.SetBackground(wParam ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(lParam));
        return static_cast<LRESULT>(old);
    }
    case EM_HIDESELECTION:
        return 0;
    case WM_SETFONT:
        // The font becomes the default format before the edit sees it. Styles other than 0 keep
        // their own fonts.
        FormatsOf(edit).SetDefaultFromFont(reinterpret_cast<HFONT>(wParam));
        return edit.EditControl::Handle(msg, wParam, lParam);
    default:
        return edit.EditControl::Handle(msg, wParam, lParam);
    }
}

// An edit with styles, and the rich edit's own messages before the edit's.
class RichEditControl final : public EditControl {
public:
    // The formats have to be installed before any message arrives, because FormatsOf casts the
    // edit's style source without checking it.
    explicit RichEditControl(HWND hwnd) : EditControl(hwnd) { MakeRich(std::make_unique<RichFormats>()); }

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override { return RichMessage(*this, msg, wParam, lParam); }
};

} // namespace

// CS_DBLCLKS lets the window receive double-click messages. IDC_IBEAM gives it the text cursor.
void RegisterRichEditClass()
{
    (void)RegisterControlInstanceClass<RichEditControl>(RICHEDIT_CLASSA, CS_DBLCLKS, IDC_IBEAM);
}
