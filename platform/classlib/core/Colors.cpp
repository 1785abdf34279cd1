/*
 * Converts colors to and from their constant names through one table, read in both directions by
 * IdentToInt and IntToIdent. Values the table lacks are written as '$' followed by eight hex
 * digits and read back through StrToInt. ColorTypeInfo hands the same two converters to the type
 * registry, on a range type spanning the whole int32 range.
 */
#include "platform/classlib/core/Colors.h"

#include "platform/classlib/core/IdentMap.h"
#include "platform/rtl/Conversions.h"

#include <cstdio>

namespace {

constexpr TIdentMapEntry ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

} // namespace

bool IdentToColor(std::string_view ident, std::int64_t& color) { return IdentToInt(ident, color, ColorNames); }

bool ColorToIdent(std::int64_t color, std::string& ident) { return IntToIdent(color, ident, ColorNames); }

std::string ColorToString(TColor color)
{
    std::string ident;
    if (ColorToIdent(color, ident))
        return ident;
    char text[12];
    // The unsigned cast prints negative values in two's complement; a value the table lacks, such
    // as 0x123456, prints as $00123456, ten bytes with the terminating NUL, within the 12-byte
    // buffer.
    std::snprintf(text, sizeof text, "$%.8X", static_cast<unsigned>(color));
    return text;
}

TColor StringToColor(std::string_view text)
{
    std::int64_t color = 0;
    // Names are tried before numbers, so the text of a known constant never reaches StrToInt.
    if (IdentToColor(text, color))
        return static_cast<TColor>(color);
    return static_cast<TColor>(StrToInt(text));
}

void GetColorValues(const std::function<void(const std::string& name)>& proc)
{
    // Calls proc once per table entry, in table order.
    for (const TIdentMapEntry& entry : ColorNames)
        proc(std::string(entry.Name));
}

const TTypeInfo& ColorTypeInfo()
{
    // Built once, on the first call, and the same object is returned to every later caller.
    static const TTypeInfo info = [] {
        TTypeInfo type = RangeTypeInfo("TColor", INT32_MIN, INT32_MAX);
        type.IdentToInt = IdentToColor;
        type.IntToIdent = ColorToIdent;
        return type;
    }();
    return info;
}
