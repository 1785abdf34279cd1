/*
 * Builds the small event handlers and drawing helpers the pages share when they wire themselves to
 * the main window's controls, including owner-drawn list rows with an end ellipsis and the lookup
 * of the number behind a selected name.
 */
#include "apps/modem/app/PageWiring.h"

#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/winapi/gdi/Text.h"

TNotifyEvent PageHandler(std::function<void()> action)
{
    return TNotifyEvent::FromFunction([action = std::move(action)](TObject*) { action(); });
}

bool IsDigitOrBackspace(char key) { return (key >= '0' && key <= '9') || key == '\b'; }

TKeyPressEvent DigitKeysOnly()
{
    return TKeyPressEvent::FromFunction([](TObject*, char& key) {
        // Setting key to 0 drops the keystroke, so a letter never reaches the edit.
        if (!IsDigitOrBackspace(key))
            key = 0;
    });
}

void EndCutItemsWithEllipsis(TListBox& list)
{
    // The list box's own rows are as high as its font: an owner-drawn list keeps that height.
    (void)list.Handle();
    // Handle() is read first so the window exists before ItemHeight is taken and the style
    // changes.
    const int rowHeight = list.ItemHeight();
    list.SetStyle(lbOwnerDrawFixed);
    list.SetItemHeight(rowHeight);
    list.SetOnDrawItem(TDrawItemEvent::FromFunction([&list](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        DrawEndCutRow(*list.Canvas(), rect, list.Items()->Strings(index));
    }));
}

void DrawEndCutRow(TCanvas& canvas, TRect rect, const std::string& text)
{
    canvas.FillRect(rect);
    RECT textRect{rect.left + 2, rect.top, rect.right, rect.bottom};
    (void)DrawTextA(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

const std::string* SelectedNumber(const TListBox& names, const std::vector<std::string>& numbers)
{
    const int index = names.ItemIndex();
    // An index of -1 (no selection), or one at or past the numbers' end, gives null rather than
    // reading out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= numbers.size())
        return nullptr;
    return &numbers[static_cast<std::size_t>(index)];
}
