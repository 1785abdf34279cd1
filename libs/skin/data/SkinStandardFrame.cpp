/*
 * Draws a window frame from the system's colours and metrics into skin elements: border pictures
 * for the four sides, caption buttons pictured by DrawFrameControl, and the caption text margins.
 * Every size is read from GetSystemMetrics at the time of the call, so the pictures follow the
 * current frame width, caption height and button size. DrawStandardBorders fills only the borders
 * that have no picture. StandardCaptionButtons returns new buttons owned by the caller.
 * PlaceStandardCaptionText sets the title margins so that the text ends before the button places
 * StandardButton computes.
 */
#include "libs/skin/data/SkinStandardFrame.h"

#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/user/WinUser.h"

#include <array>
#include <string>

namespace {

// This is the length of the repeating side of each border picture. The borders tile (Tile = 1), so
// it only sets the tile period.
constexpr int PictureLength = 32;
constexpr int ButtonFrames = 4;
constexpr int ButtonGap = 2;
constexpr int IconSize = 16;

int FrameWidth() { return GetSystemMetrics(SM_CXFRAME); }

int CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }

// A button is two pixels narrower and four pixels lower than the caption's size cell: an 18 by 18
// cell gives a 16 by 14 button.
SIZE ButtonSize() { return SIZE{GetSystemMetrics(SM_CXSIZE) - 2, GetSystemMetrics(SM_CYSIZE) - 4}; }

void Fill(TBitmap& picture, const RECT& rect, int systemColour)
{
    const HBRUSH brush = GetSysColorBrush(systemColour);
    RECT r = rect;
    (void)FillRect(picture.Canvas()->Handle(), &r, brush);
}

void SetUp(TDataSkinBorder& border, const char* name, int width, int height, int frames)
{
    border.Name = name;
    border.Frame = frames;
    border.Tile = 1;
    border.Trans = 0;
    border.Image.SetPixelFormat(pf24bit);
    border.Image.SetSize(width, height);
}

// One frame of a border: face colour with the raised edge of a window's outer rim on the sides
// the border touches.
void DrawRim(TBitmap& picture, const RECT& frame, UINT sides)
{
    Fill(picture, frame, COLOR_BTNFACE);
    RECT r = frame;
    (void)DrawEdge(picture.Canvas()->Handle(), &r, EDGE_RAISED, sides);
}

void DrawTop(TDataSkinBorder& top)
{
    const int frame = FrameWidth();
    const int height = frame + CaptionHeight();
    // The two frames are stacked, active caption on top and inactive below. With frame 4 and
    // caption 19 each frame is 23 high, and the picture is 32 by 46.
    SetUp(top, "Top", PictureLength, 2 * height, 2);
    // The side margins keep the rim corners from being tiled along the top.
    top.LeftWidth = top.RightWidth = frame;
    const std::array<int, 2> captions{COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION};
    for (int state = 0; state < 2; ++state) {
        const int y = state * height;
        DrawRim(top.Image, RECT{0, y, PictureLength, y + height}, BF_LEFT | BF_TOP | BF_RIGHT);
        // The caption colour leaves the rim showing on three sides and one face-coloured row at
        // the bottom of each frame.
        Fill(top.Image, RECT{frame, y + frame, PictureLength - frame, y + height - 1}, captions[state]);
    }
}

void DrawSide(TDataSkinBorder& side, const char* name, UINT rim)
{
    const int frame = FrameWidth();
    // The two states sit side by side, each one frame width wide, and only the outer edge gets a
    // rim.
    SetUp(side, name, 2 * frame, PictureLength, 2);
    for (int state = 0; state < 2; ++state)
        DrawRim(side.Image, RECT{state * frame, 0, (state + 1) * frame, PictureLength}, rim);
}

void DrawBottom(TDataSkinBorder& bottom)
{
    const int frame = FrameWidth();
    SetUp(bottom, "Bottom", PictureLength, 2 * frame, 2);
    bottom.LeftWidth = bottom.RightWidth = frame;
    for (int state = 0; state < 2; ++state)
        DrawRim(bottom.Image, RECT{0, state * frame, PictureLength, (state + 1) * frame},
                BF_LEFT | BF_BOTTOM | BF_RIGHT);
}

struct TStandardButton {
    const char* name;
    int action;
    UINT glyph;
    // Which buttons sit between this one and the right border.
    int fromRight;
    int visibility;
    int visibility1;
};

// Close, then maximise or restore in one place, then minimise; the same visibility rules as our
// own skin's buttons.
constexpr std::array<TStandardButton, 4> Buttons{{
    {"BUTTON.CLOSE", 0, DFCS_CAPTIONCLOSE, 0, 0, 0},
    {"BUTTON.MAXIMIZE", 1, DFCS_CAPTIONMAX, 1, 2, 6},
    {"BUTTON.RESTORE", 1, DFCS_CAPTIONRESTORE, 1, 1, 6},
    {"BUTTON.MINIMIZE", 2, DFCS_CAPTIONMIN, 2, 6, 6},
}};

std::unique_ptr<TDataSkinSysButton> StandardButton(const TStandardButton& kind)
{
    const SIZE size = ButtonSize();
    auto button = std::make_unique<TDataSkinSysButton>();
    button->Name = kind.name;
    button->Action = kind.action;
    button->Align = 1;
    // With frame 4 and a 16-wide button: close is 4 + 2 + 16 = 22, maximise and restore 4 + 2 + 32
    // + 2 = 40, and minimise 4 + 2 + 48 + 2 = 56. The extra gap sets the close button apart from
    // the others.
    button->XCoord = FrameWidth() + ButtonGap + (kind.fromRight + 1) * size.cx + (kind.fromRight > 0 ? ButtonGap : 0);
    // This centres the button in the caption below the top rim, leaving out the caption's last
    // row: caption 19 and button 14 give 4 + 2 = 6.
    button->YCoord = FrameWidth() + (CaptionHeight() - 1 - size.cy) / 2;
    button->Visibility = kind.visibility;
    button->Visibility1 = kind.visibility1;
    button->Frame = ButtonFrames;
    button->Image.SetPixelFormat(pf24bit);
    button->Image.SetSize(ButtonFrames * size.cx, size.cy);
    // The third frame gets no state flag, so it is drawn exactly like the first.
    const std::array<UINT, ButtonFrames> states{0, DFCS_PUSHED, 0, DFCS_INACTIVE};
    for (int frame = 0; frame < ButtonFrames; ++frame) {
        RECT cell{frame * size.cx, 0, (frame + 1) * size.cx, size.cy};
        (void)DrawFrameControl(button->Image.Canvas()->Handle(), &cell, DFC_CAPTION,
                               kind.glyph | states[static_cast<std::size_t>(frame)]);
    }
    return button;
}

} // namespace

void DrawStandardBorders(TDataSkinBorder& left, TDataSkinBorder& top, TDataSkinBorder& right, TDataSkinBorder& bottom)
{
    // Only borders without a picture are drawn, so any border the skin supplies stays as it is.
    if (top.Image.Empty())
        DrawTop(top);
    if (left.Image.Empty())
        DrawSide(left, "Left", BF_LEFT);
    if (right.Image.Empty())
        DrawSide(right, "Right", BF_RIGHT);
    if (bottom.Image.Empty())
        DrawBottom(bottom);
}

std::vector<std::unique_ptr<TDataSkinSysButton>> StandardCaptionButtons()
{
    std::vector<std::unique_ptr<TDataSkinSysButton>> buttons;
    // The icon entry has one frame and no picture of its own.
    auto icon = std::make_unique<TDataSkinSysButton>();
    icon->Name = "BUTTON.ICON";
    icon->Action = 3;
    icon->XCoord = FrameWidth() + ButtonGap;
    // The icon uses the same centring as the buttons, with a 16-pixel icon.
    icon->YCoord = FrameWidth() + (CaptionHeight() - 1 - IconSize) / 2;
    icon->Frame = 1;
    buttons.push_back(std::move(icon));
    for (const TStandardButton& kind : Buttons)
        buttons.push_back(StandardButton(kind));
    return buttons;
}

void PlaceStandardCaptionText(TDataSkinTitle& title)
{
    title.TextAlignment = 0;
    // From the caption's left, inside the border: the text starts at the icon's right edge.
    title.LeftWidth = ButtonGap + IconSize;
    title.TopHeight = 0;
    // Only three button widths are counted because maximise and restore share one place. Frame 4
    // and width 16 give 4 + 4 + 48 + 2 = 58, two pixels past the minimise button's 56.
    title.RightWidth = FrameWidth() + 2 * ButtonGap + 3 * ButtonSize().cx + ButtonGap;
}
