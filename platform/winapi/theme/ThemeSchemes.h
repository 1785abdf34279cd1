#pragma once

#include "platform/winapi/gdi/WinGdi.h"

#include <string_view>

namespace winapi_theme::detail {

// The inks of one colour scheme of the style. The faces of buttons and fields are the same
// warm white in every scheme; the schemes differ in their borders, accents and bars.
struct SchemeInks {
    COLORREF ButtonBorder;
    COLORREF DefaultLight; // the ring of the button Enter clicks
    COLORREF DefaultDark;
    COLORREF CheckBorder;
    COLORREF CheckMark;
    COLORREF FieldBorder; // edits and progress bars
    COLORREF DropFaceTop; // the drop-down button of a combo box
    COLORREF DropFaceBottom;
    COLORREF DropBorder;
    COLORREF DropArrow;
    COLORREF ChunkEdge; // the chunks of a progress bar: light at the edges, full in the middle
    COLORREF ChunkMiddle;
    COLORREF HeaderShade; // the band under a header item and its divider; a status bar's dividers
    COLORREF GroupText;   // the caption of a group box
    COLORREF CaptionTop;  // an active window's caption bar and frame
    COLORREF CaptionBottom;
    COLORREF CaptionText;
    COLORREF CaptionButton; // the face of its minimise, maximise and help buttons
    COLORREF CloseButton;
};

// Blue for "NORMALCOLOR" (and any other name), olive for "HOMESTEAD", silver for "METALLIC".
[[nodiscard]] const SchemeInks& InksOfScheme(std::string_view colorName);
// The scheme of the user's present style.
[[nodiscard]] const SchemeInks& CurrentInks();

// The same in every scheme.
inline constexpr COLORREF FaceTop = RGB(255, 255, 255);
inline constexpr COLORREF FaceBottom = RGB(214, 208, 197);
inline constexpr COLORREF PressedTop = RGB(209, 204, 193);
inline constexpr COLORREF PressedBottom = RGB(240, 240, 234);
inline constexpr COLORREF DisabledFace = RGB(245, 244, 234);
// Dark enough to stand out on the classic button face that dialogs still wear around the parts.
inline constexpr COLORREF DisabledBorder = RGB(172, 168, 153);
inline constexpr COLORREF DisabledText = RGB(161, 161, 146);
inline constexpr COLORREF HotLight = RGB(255, 240, 207);
inline constexpr COLORREF HotDark = RGB(229, 151, 0);
inline constexpr COLORREF BarTop = RGB(236, 236, 236);
inline constexpr COLORREF BarBottom = RGB(255, 255, 255);
inline constexpr COLORREF HeaderFaceBottom = RGB(235, 234, 219);

} // namespace winapi_theme::detail
