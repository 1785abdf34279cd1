/*
 * Holds three constant ink sets, one per colour scheme, and picks one by the scheme name that the
 * visual-style setting reports. InksOfScheme maps a name to a set, and CurrentInks feeds it the
 * name from the present setting. The sets live for the whole program, so callers may keep the
 * returned references. Because CurrentInks reads the setting on every call, a change of scheme is
 * seen at the next call.
 */
#include "platform/winapi/theme/ThemeSchemes.h"

#include "platform/winapi/devices/VisualStyleSetting.h"

namespace winapi_theme::detail {

namespace {

// The blue set, which InksOfScheme returns for every name it does not match, including
// "NORMALCOLOR".
constexpr SchemeInks Blue{
    .ButtonBorder = RGB(0, 60, 116),
    .DefaultLight = RGB(206, 231, 255),
    .DefaultDark = RGB(105, 130, 238),
    .CheckBorder = RGB(28, 81, 128),
    .CheckMark = RGB(33, 161, 33),
    .FieldBorder = RGB(127, 157, 185),
    .DropFaceTop = RGB(220, 233, 255),
    .DropFaceBottom = RGB(166, 194, 244),
    .DropBorder = RGB(151, 177, 227),
    .DropArrow = RGB(77, 97, 133),
    .ChunkEdge = RGB(176, 238, 181),
    .ChunkMiddle = RGB(47, 190, 65),
    .HeaderShade = RGB(165, 186, 222),
    .GroupText = RGB(0, 70, 213),
    .CaptionTop = RGB(9, 97, 255),
    .CaptionBottom = RGB(0, 72, 224),
    .CaptionText = RGB(255, 255, 255),
    .CaptionButton = RGB(52, 132, 255),
    .CloseButton = RGB(226, 88, 42),
};

// The olive set. Only the exact name "HOMESTEAD" selects it.
constexpr SchemeInks Olive{
    .ButtonBorder = RGB(55, 98, 6),
    .DefaultLight = RGB(226, 236, 180),
    .DefaultDark = RGB(168, 190, 102),
    .CheckBorder = RGB(85, 116, 37),
    .CheckMark = RGB(100, 142, 36),
    .FieldBorder = RGB(164, 185, 127),
    .DropFaceTop = RGB(245, 248, 222),
    .DropFaceBottom = RGB(196, 212, 150),
    .DropBorder = RGB(175, 192, 130),
    .DropArrow = RGB(84, 106, 44),
    .ChunkEdge = RGB(214, 228, 176),
    .ChunkMiddle = RGB(143, 172, 79),
    .HeaderShade = RGB(190, 204, 150),
    .GroupText = RGB(53, 102, 12),
    .CaptionTop = RGB(166, 188, 120),
    .CaptionBottom = RGB(122, 146, 80),
    .CaptionText = RGB(255, 255, 255),
    .CaptionButton = RGB(150, 174, 102),
    .CloseButton = RGB(204, 98, 56),
};

// The silver set. Its caption is light, so its caption text is black where the other two sets use
// white.
constexpr SchemeInks Silver{
    .ButtonBorder = RGB(96, 96, 118),
    .DefaultLight = RGB(232, 232, 240),
    .DefaultDark = RGB(165, 163, 190),
    .CheckBorder = RGB(118, 116, 151),
    .CheckMark = RGB(88, 86, 124),
    .FieldBorder = RGB(165, 172, 178),
    .DropFaceTop = RGB(250, 250, 252),
    .DropFaceBottom = RGB(204, 204, 216),
    .DropBorder = RGB(180, 180, 198),
    .DropArrow = RGB(72, 72, 96),
    .ChunkEdge = RGB(204, 218, 240),
    .ChunkMiddle = RGB(98, 138, 206),
    .HeaderShade = RGB(182, 182, 200),
    .GroupText = RGB(60, 60, 104),
    .CaptionTop = RGB(232, 232, 240),
    .CaptionBottom = RGB(176, 176, 196),
    .CaptionText = RGB(0, 0, 0),
    .CaptionButton = RGB(246, 246, 250),
    .CloseButton = RGB(214, 104, 80),
};

} // namespace

// Compares whole strings, case-sensitively: "metallic" or an empty name falls through to Blue. Any
// upper-casing must happen before this call.
const SchemeInks& InksOfScheme(std::string_view colorName)
{
    if (colorName == "HOMESTEAD")
        return Olive;
    if (colorName == "METALLIC")
        return Silver;
    return Blue;
}

// Reads the setting afresh on each call rather than caching a scheme, so the result follows the
// latest setting.
const SchemeInks& CurrentInks() { return InksOfScheme(CurrentVisualStyleSetting().colorName); }

} // namespace winapi_theme::detail
