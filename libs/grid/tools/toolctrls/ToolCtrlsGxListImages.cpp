/*
 * Gives the popup list an image list that it tracks through free notification. Also draws the two
 * owner-drawn item kinds that Dispatch picks on CN_DRAWITEM: an item with an image column, and a
 * separating line.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGxDropDowns.h"

#include "platform/classlib/forms/ControlFaces.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/winapi/gdi/DrawHelpers.h"

void TPopupListboxGx::SetImages(TCustomImageList* images)
{
    // Setting the same list again changes nothing.
    if (images == m_images)
        return;
    // The old list's free notification is dropped and the new list's is taken, so Notification
    // clears the pointer when the list in use is destroyed.
    if (m_images)
        m_images->RemoveFreeNotification(this);
    m_images = images;
    if (m_images)
        m_images->FreeNotification(this);
    if (HandleAllocated())
        Invalidate();
}

void TPopupListboxGx::Notification(TComponent* component, TOperation operation)
{
    TCustomListBox::Notification(component, operation);
    if (operation == opRemove && component == m_images)
        m_images = nullptr;
}

// The image column stays in the list's colour; the text part carries the selection colours and
// the focus rectangle.
void TPopupListboxGx::DrawImageItem(const DRAWITEMSTRUCT& item)
{
    TCanvas& canvas = *Canvas();
    // The canvas borrows the item's DC for this call only and gives it back at the end.
    canvas.SetHandle(item.hDC);
    const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
    const bool selected = state.Contains(odSelected);
    const auto index = static_cast<int>(item.itemID);
    const TRect rect = item.rcItem;
    // The image column is the image width plus 4; the text starts one pixel further, at image
    // width plus 5.
    const TRect imageRect{rect.left, rect.top, rect.left + m_images->Width() + 4, rect.bottom};
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(imageRect);
    const bool isItem = index >= 0 && index < Count();
    if (isItem) {
        int imageIndex = index;
        // The image index starts as the item's own index and the handler may replace it; a
        // negative result draws no image.
        m_onGetItemImageIndex(Owner(), index, imageIndex);
        if (imageIndex >= 0)
            DrawImageListImage(item.hDC, imageRect, *m_images, imageIndex, selected);
    }
    const TRect textRect{imageRect.right, rect.top, rect.right, rect.bottom};
    canvas.Font()->Assign(Font());
    canvas.Brush()->SetColor(selected ? ColorInLook(item.hwndItem, clHighlight) : Color());
    if (selected)
        canvas.Font()->SetColor(ColorInLook(item.hwndItem, clHighlightText));
    // An index outside the items, such as the -1 of an empty list's focus, draws empty text.
    canvas.TextRect(textRect, rect.left + m_images->Width() + 5, rect.top, isItem ? ItemText(index) : std::string());
    if (state.Contains(odFocused))
        (void)DrawFocusRect(item.hDC, &textRect);
    canvas.SetHandle(nullptr);
}

// A line across the middle of the item, in the list's colour otherwise, selected or not.
void TPopupListboxGx::DrawLineItem(const DRAWITEMSTRUCT& item)
{
    TCanvas& canvas = *Canvas();
    canvas.SetHandle(item.hDC);
    const TRect rect = item.rcItem;
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(rect);
    // For example, an item from 20 to 36 gets its one-pixel line at row 28, inset 2 pixels from
    // each side.
    const int middle = (rect.top + rect.bottom) / 2;
    canvas.Brush()->SetColor(ColorInLook(item.hwndItem, clBtnShadow));
    canvas.FillRect(TRect{rect.left + 2, middle, rect.right - 2, middle + 1});
    canvas.SetHandle(nullptr);
}
