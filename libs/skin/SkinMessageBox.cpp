/*
 * Paints a message box's buttons with the skin's push-button faces, but only when the box's window
 * has a live form skinner whose skin data is not pending and has a button picture. SkinOfBox finds
 * that skin data from the window behind the drawing context. PaintSkinnedBoxButton fills the face,
 * draws the frame, centres the label and adds a focus rectangle; when it returns false, the caller
 * draws a plain button.
 */
#include "libs/skin/SkinMessageBox.h"

#include "libs/skin/SkinManage.h"
#include "libs/skin/controls/SkinButton.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Text.h"

namespace {

TSkinData* SkinOfBox(HWND box)
{
    TSkinManage* manager = SkinManager();
    const TWinSkinForm* skinner = manager && box ? manager->FindFormSkinner(box) : nullptr;
    // A dead skinner, or one without skin data, leaves the box unskinned.
    TSkinData* data = skinner && !skinner->IsDead() ? skinner->SkinData() : nullptr;
    return data && !data->Pending() && !data->Elements().Buttons().Image.Empty() ? data : nullptr;
}

} // namespace

bool PaintSkinnedBoxButton(HDC dc, const MessageBoxButtonLook& button)
{
    TSkinData* data = SkinOfBox(WindowFromDC(dc));
    if (!data)
        return false;
    TSkinElements& skin = data->Elements();
    // Pressed wins over focused, so a pressed button that also has focus gets the pressed face.
    const TButtonFrame frame = button.Pressed ? bfPressed : button.Focused ? bfFocused : bfNormal;
    FillRectColor(dc, button.Rect, skin.Colours().ButtonFace);
    DrawSkinElement(dc, button.Rect, 5, frame, skin.Buttons());
    RECT label = button.Rect;
    (void)SetBkMode(dc, TRANSPARENT);
    (void)SetTextColor(dc, ColorToRGB(ButtonCaptionColour(skin.Buttons(), frame, skin.Colours().ButtonText)));
    (void)DrawTextA(dc, button.Label.c_str(), static_cast<int>(button.Label.size()), &label,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (button.Focused && !data->Options().Contains(xoNoFocusRect)) {
        RECT focus = button.Rect;
        // The focus rectangle sits 4 pixels inside each edge of the button, and is left out under
        // xoNoFocusRect.
        InflateRect(&focus, -4, -4);
        (void)DrawFocusRect(dc, &focus);
    }
    return true;
}
