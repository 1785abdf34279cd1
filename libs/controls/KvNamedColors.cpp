/*
 * Keeps one fixed table of 70 colour–name pairs and offers it either whole or searched in either
 * direction. Each lookup is a linear scan from the top, so when several entries match, the first
 * one wins. Palette builds the palette entries at compile time from 0xRRGGBB values.
 */
#include "libs/controls/KvNamedColors.h"

#include "platform/winapi/gdi/WinGdi.h"

#include <algorithm>
#include <array>

namespace {

// A palette colour written as the usual 0xRRGGBB.
constexpr TColor Palette(unsigned rgb)
{
    // Splits 0xRRGGBB into its bytes for RGB, which packs them as 0x00BBGGRR: 0xFF9900 becomes
    // RGB(255, 153, 0), stored as 0x000099FF.
    return static_cast<TColor>(RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
}

// The thirty system colours come first, so a reverse lookup answers with a system name before any
// palette name.
constexpr std::array<TKvNamedColor, 70> NamedColors{{
    {clMenuBar, "Menu Bar"},
    {clMenuHighlight, "Menu Highlight"},
    {clGradientInactiveCaption, "Gradient Inactive Caption"},
    {clGradientActiveCaption, "Gradient Active Caption"},
    {clHotLight, "Hot Light"},
    {clInfoBk, "Info Background"},
    {clInfoText, "Info Text"},
    {cl3DLight, "3D Light"},
    {cl3DDkShadow, "3D Dark Shadow"},
    {clBtnHighlight, "Button Highlight"},
    {clInactiveCaptionText, "Inactive Caption Text"},
    {clBtnText, "Button Text"},
    {clGrayText, "Gray Text"},
    {clBtnShadow, "Button Shadow"},
    {clBtnFace, "Button Face"},
    {clHighlightText, "Highlight Text"},
    {clHighlight, "Highlight"},
    {clAppWorkSpace, "App WorkSpace"},
    {clInactiveBorder, "Inactive Border"},
    {clActiveBorder, "Active Border"},
    {clCaptionText, "Caption Text"},
    {clWindowText, "Window Text"},
    {clMenuText, "Menu Text"},
    {clWindowFrame, "Window Frame"},
    {clWindow, "Window"},
    {clMenu, "Menu"},
    {clInactiveCaption, "Inactive Caption"},
    {clActiveCaption, "Active Caption"},
    {clBackground, "Background"},
    {clScrollBar, "Scroll Bar"},
    {Palette(0xFFFFFF), "White"},
    {Palette(0xCC99FF), "Lavender"},
    {Palette(0x99CCFF), "Pale Blue"},
    {Palette(0xCCFFFF), "Light Turquoise"},
    {Palette(0xCCFFCC), "Light Green"},
    {Palette(0xFFFF99), "Light Yellow"},
    {Palette(0xFFCC99), "Tan"},
    {Palette(0xFF99CC), "Rose"},
    {Palette(0xC0C0C0), "Gray 25%"},
    {Palette(0x993366), "Plum"},
    {Palette(0x00CCFF), "Sky Blue"},
    {Palette(0x00FFFF), "Turquoise"},
    {Palette(0x00FF00), "Bright Green"},
    {Palette(0xFFFF00), "Yellow"},
    {Palette(0xFFCC00), "Gold"},
    {Palette(0xFF00FF), "Pink"},
    {Palette(0x969696), "Gray 40%"},
    {Palette(0x800080), "Violet"},
    {Palette(0x3366FF), "Light Blue"},
    {Palette(0x33CCCC), "Aqua"},
    {Palette(0x339966), "Sea Green"},
    {Palette(0x99CC00), "Lime"},
    {Palette(0xFF9900), "Light Orange"},
    {Palette(0xFF0000), "Red"},
    {Palette(0x808080), "Gray 50%"},
    {Palette(0x666699), "Blue Gray"},
    {Palette(0x0000FF), "Blue"},
    {Palette(0x008080), "Teal"},
    {Palette(0x008000), "Green"},
    {Palette(0x808000), "Dark Yellow"},
    {Palette(0xFF6600), "Orange"},
    {Palette(0x800000), "Dark Red"},
    {Palette(0x333333), "Gray 80%"},
    {Palette(0x333399), "Indigo"},
    {Palette(0x000080), "Dark Blue"},
    {Palette(0x003366), "Dark Teal"},
    {Palette(0x003300), "Dark Green"},
    {Palette(0x333300), "Olive Green"},
    {Palette(0x993300), "Brown"},
    {Palette(0x000000), "Black"},
}};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const TKvNamedColor> KvNamedColors() { return NamedColors; }

bool KvNamedColorToColor(std::string_view name, TColor& color)
{
    // Compares whole names exactly, case included: "gold" finds nothing while "Gold" does.
    const auto found = std::ranges::find(NamedColors, name, &TKvNamedColor::name);
    // On a miss, color is left as the caller passed it.
    if (found == NamedColors.end())
        return false;
    color = found->color;
    return true;
}

std::string_view KvColorToNamedColor(TColor color)
{
    const auto found = std::ranges::find(NamedColors, color, &TKvNamedColor::color);
    return found == NamedColors.end() ? std::string_view{} : found->name;
}
