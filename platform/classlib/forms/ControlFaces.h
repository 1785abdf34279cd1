#pragma once

#include "platform/classlib/core/Colors.h"
#include "platform/winapi/gdi/WinGdi.h"
#include "platform/winapi/user/WinUser.h"

#include <functional>
#include <optional>

// Faces that controls draw themselves (an editor's own buttons, which are no button windows)
// and that a look worn by the program may draw instead: a skin engine puts its own button and
// arrow faces on the windows it skins this way, as the standard controls it subclasses show them.

enum class TControlFacePart { PushButton, DropDownArrow, SpinUp, SpinDown };
enum class TControlFaceState { Normal, Hot, Pressed, Disabled };

// Draws the part's face into `rect` of `dc` for a control in `window` and answers the colour for
// what the control draws on a push button (its dots or glyph mark), or answers nothing, drawing
// nothing, to leave the face to the control. Arrows come with the face.
using TControlFacePainter = std::function<std::optional<COLORREF>(HWND window, HDC dc, const RECT& rect,
                                                                  TControlFacePart part, TControlFaceState state)>;
// Empty (the default) leaves every face to its control. GUI thread only.
void SetControlFacePainter(TControlFacePainter painter);
// The installed painter's answer; nothing without one.
[[nodiscard]] std::optional<COLORREF> PaintControlFace(HWND window, HDC dc, const RECT& rect, TControlFacePart part,
                                                       TControlFaceState state);

// The colours a look gives what controls draw themselves: 3-D edges (the light and the shadow
// ring, as its own headers and buttons show them, with the softer light and the darker shadow of
// their inner ring), the face they lie on, the dark lines between fixed cells, and what is chosen
// (a calendar's title and chosen day, as its menus show their chosen item).
struct TControlLookColors {
    COLORREF Light = 0;
    COLORREF Shadow = 0;
    COLORREF Line = 0;
    COLORREF Selection = 0;
    COLORREF SelectionText = 0;
    COLORREF Face = 0;
    COLORREF SoftLight = 0;
    COLORREF DarkShadow = 0;
    // What fills a progress bar drawn in the highlight colour: the look's own bar, when it has one.
    std::optional<COLORREF> Bar;
    // The edge of the chosen item of a list that drops down, drawn in place of a focus rectangle:
    // the look's edge of its menus' chosen item, when it has one.
    std::optional<COLORREF> SelectionEdge;
};

// Answers the colours of the look worn in `window`, or nothing to leave the system's.
using TControlLookColorsSource = std::function<std::optional<TControlLookColors>(HWND window)>;
// Empty (the default) leaves every window the system's colours. GUI thread only.
void SetControlLookColorsSource(TControlLookColorsSource source);
// The installed source's answer; nothing without one.
[[nodiscard]] std::optional<TControlLookColors> ControlLookColors(HWND window);

// What `color` stands for in `window`: a system colour the look worn there gives (the button face,
// its lights and shadows, the highlight and its text) in the look's colour, any other colour, and
// every colour without a look, as it is. Controls keep system colours in their settings and paint
// them through this, so that one control shows the system's or a look's colours as it is worn.
[[nodiscard]] TColor ColorInLook(HWND window, TColor color);

// The light and the shadow of a 3-D edge drawn in `window`: the look's, or the system's button
// highlight and shadow.
struct TControlEdgeInks {
    COLORREF Light = 0;
    COLORREF Shadow = 0;
};
[[nodiscard]] TControlEdgeInks ControlEdgeInks(HWND window);
