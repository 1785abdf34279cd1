/*
 * Lets controls that paint their own buttons, bevels and highlights borrow the skin worn by their
 * top-level window. Both exported functions start from SkinOfWindow. It finds the form skinner of
 * the window's root, or failing that its root owner, and yields that skinner's data only while the
 * skinner is alive, started and not tearing down, and the data is not pending.
 * PaintSkinnedControlFace turns the face state into the enabled flag and mouse bits the skinners
 * use, then sends the part to a painter for push buttons, drop-down arrows or spin halves. Each
 * painter gives nothing when the skin leaves that control kind alone or lacks the picture.
 * Otherwise it fills the rectangle with the button face, draws the picture and returns the text
 * colour to draw over it. SkinnedControlLookColors reads the skin's colour table and adds a bar
 * colour sampled from the progress picture.
 */
#include "libs/skin/SkinControlFaces.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/controls/SkinButton.h"
#include "libs/skin/controls/SkinComBox.h"
#include "libs/skin/controls/SkinListRows.h"
#include "libs/skin/controls/SkinUpDown.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>

namespace {

// A face state as the skinners keep it.
struct TMouseLook {
    bool Enabled = true;
    int MouseState = 0;
};

TMouseLook MouseLookOf(TControlFaceState state)
{
    // Pressed sets both mouse bits. Normal, and any value outside the four, falls through to the
    // defaults: enabled, with no mouse bits.
    switch (state) {
    case TControlFaceState::Hot:
        return {true, TSkinHook::MouseHot};
    case TControlFaceState::Pressed:
        return {true, TSkinHook::MouseHot | TSkinHook::MousePressed};
    case TControlFaceState::Disabled:
        return {false, 0};
    case TControlFaceState::Normal:
        break;
    }
    return {};
}

// The skin data of the skinned top-level window that holds `window`, or null.
TSkinData* SkinOfWindow(HWND window)
{
    TSkinManage* manager = SkinManager();
    if (!manager || !window)
        return nullptr;
    // A drop-down is a window of its own, owned by the form it drops from, and wears its skin.
    const TWinSkinForm* skinner = manager->FindFormSkinner(GetAncestor(window, GA_ROOT));
    if (!skinner)
        skinner = manager->FindFormSkinner(GetAncestor(window, GA_ROOTOWNER));
    // NotStarted and Destroying skinners are refused like dead ones, so no face is drawn from a
    // skin that is being set up or torn down.
    if (!skinner || skinner->IsDead() || skinner->Lifecycle() == TWinSkinForm::NotStarted ||
        skinner->Lifecycle() == TWinSkinForm::Destroying)
        return nullptr;
    TSkinData* data = skinner->SkinData();
    // Data that is still pending counts as no skin.
    return data && !data->Pending() ? data : nullptr;
}

std::optional<COLORREF> PaintPushFace(TSkinData& data, HDC dc, const RECT& rect, TMouseLook look)
{
    TSkinElements& skin = data.Elements();
    if (!data.SkinControls().Contains(xcButton) || skin.Buttons().Image.Empty())
        return std::nullopt;
    const TButtonFrame frame = ButtonFrameOf(look.Enabled, look.MouseState, false);
    FillRectColor(dc, rect, skin.Colours().ButtonFace);
    DrawSkinElement(dc, rect, 5, frame, skin.Buttons());
    // The caption colour comes from the button picture for the same frame, with the skin's button
    // text colour passed along.
    return ColorToRGB(ButtonCaptionColour(skin.Buttons(), frame, skin.Colours().ButtonText));
}

// A skin that draws its combos as one picture has the button in the picture's right part: the
// picture is drawn so that its right edge meets the rectangle's, and only the rectangle shows.
void DrawButtonOfWholeCombo(HDC dc, const RECT& rect, int frame, TDataSkinObject& picture)
{
    const SavedDC saved(dc);
    (void)IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The picture starts far enough left that its right part ends at rect.right. For rect
    // 100..120, RightWidth 30 and LeftWidth 10, this gives min(100, 90) - 10 - 1 = 79.
    const int left = std::min<int>(rect.left, rect.right - picture.RightWidth) - picture.LeftWidth - 1;
    DrawSkinElement(dc, RECT{left, rect.top, rect.right, rect.bottom}, picture.Frame, frame, picture);
}

std::optional<COLORREF> PaintDropDownArrow(TSkinData& data, HDC dc, const RECT& rect, TMouseLook look)
{
    TSkinElements& skin = data.Elements();
    TDataSkinBorder* button = skin.BorderElement("ComboButton");
    if (!data.SkinControls().Contains(xcCombo) || !button || button->Image.Empty())
        return std::nullopt;
    // Button style selects the drawing: 1 also changes the frame chosen, 2 draws from a
    // whole-combo picture, 0 is the classic button with an arrow laid over it.
    const int frame = ComboFrameIndex(look.Enabled, false, look.MouseState, button->Style == 1);
    FillRectColor(dc, rect, skin.Colours().ButtonFace);
    if (button->Style == 2) {
        DrawButtonOfWholeCombo(dc, rect, frame, *button);
        return ColorToRGB(skin.Colours().ButtonText);
    }
    // Any style but 2 takes its frame from the button's own strip of frames.
    BlitStripFrame(dc, rect, button->Frame, frame, button->Image);
    // The classic combo button takes its arrow from the extra images.
    if (TDataSkinObject* arrow = skin.Element("ExtraImages"); button->Style == 0 && arrow && !arrow->Image.Empty())
        DrawElementFrameCentred(dc, rect, arrow->Image, true, arrow->Frame, frame);
    return ColorToRGB(skin.Colours().ButtonText);
}

std::optional<COLORREF> PaintSpinHalf(TSkinData& data, HDC dc, const RECT& rect, int direction, TMouseLook look)
{
    TSkinElements& skin = data.Elements();
    const TDataSkinBorder* halves = skin.BorderElement("UpDown.Vert");
    if (!data.SkinControls().Contains(xcSpin) || !halves || halves->Image.Empty())
        return std::nullopt;
    FillRectColor(dc, rect, skin.Colours().ButtonFace);
    // A direction of 0 is the upper half and 1 the lower, as PaintSkinnedControlFace passes them
    // for SpinUp and SpinDown.
    DrawSkinUpDownHalf(dc, rect, data, false, direction, UpDownHalfState(look.Enabled, true, look.MouseState));
    return ColorToRGB(skin.Colours().ButtonText);
}

// The body of the skin's filled progress bar (the second of the Progress picture's two frames),
// two thirds of the way down, below a glossy top; nothing without the picture or on its key colour.
std::optional<COLORREF> ProgressBarColour(const TSkinElements& skin)
{
    const TDataSkinObject* progress = skin.Element("Progress");
    if (!progress || progress->Style != 0 || progress->Image.Empty())
        return std::nullopt;
    // The canvas is reached only through a non-const bitmap; the bitmap itself is only read.
    TBitmap& image = const_cast<TBitmap&>(progress->Image);
    const int frameWidth = image.Width() / 2;
    if (frameWidth <= 0)
        return std::nullopt;
    // The point sampled is the middle of the second frame. For an image 40 by 12, x = 20 + 10 = 30
    // and y = 12 * 2 / 3 = 8. The mask drops the top byte so only the colour is compared.
    const COLORREF body = GetPixel(image.Canvas()->Handle(), frameWidth + frameWidth / 2, image.Height() * 2 / 3) &
                          0xFFFFFF;
    if (body == RGB(255, 0, 255))
        return std::nullopt;
    return body;
}

} // namespace

std::optional<COLORREF> PaintSkinnedControlFace(HWND window, HDC dc, const RECT& rect, TControlFacePart part,
                                                TControlFaceState state)
{
    TSkinData* data = SkinOfWindow(window);
    // An empty rectangle paints nothing and leaves the face to the control.
    if (!data || rect.right <= rect.left || rect.bottom <= rect.top)
        return std::nullopt;
    const TMouseLook look = MouseLookOf(state);
    switch (part) {
    case TControlFacePart::PushButton:
        return PaintPushFace(*data, dc, rect, look);
    case TControlFacePart::DropDownArrow:
        return PaintDropDownArrow(*data, dc, rect, look);
    case TControlFacePart::SpinUp:
        return PaintSpinHalf(*data, dc, rect, 0, look);
    case TControlFacePart::SpinDown:
        return PaintSpinHalf(*data, dc, rect, 1, look);
    }
    // A part outside the four also leaves the face to the control.
    return std::nullopt;
}

std::optional<TControlLookColors> SkinnedControlLookColors(HWND window)
{
    TSkinData* data = SkinOfWindow(window);
    if (!data)
        return std::nullopt;
    const TSkinColours& colours = data->Elements().Colours();
    // The button shadow serves both the shadow ring and the lines.
    const COLORREF shadow = ColorToRGB(colours.ButtonShadow);
    return TControlLookColors{.Light = ColorToRGB(colours.ButtonHilight),
                              .Shadow = shadow,
                              .Line = shadow,
                              .Selection = ColorToRGB(colours.Hilight),
                              .SelectionText = ColorToRGB(colours.HilightText),
                              .Face = ColorToRGB(colours.ButtonFace),
                              .SoftLight = ColorToRGB(colours.Buttonlight),
                              .DarkShadow = ColorToRGB(colours.ButtonDkShadow),
                              .Bar = ProgressBarColour(data->Elements()),
                              .SelectionEdge = ChosenMenuItemEdge(data->Elements())};
}
