/*
 * Tests the report-style list view wrapper. It covers items built before the native window exists,
 * later edits, deletes and clears mirrored into the window, and small images tied to an image
 * list's lifetime. It also covers selection and click events, custom-draw colouring and column
 * clicks. The fixture makes a 360x240 list with two 120-pixel columns and five items, "Contact i"
 * with sub-item "555-i", but leaves the form hidden so that each test decides when the window
 * appears. WindowText reads a cell straight from the native control, and ClickItem clicks just
 * inside an item's label, so checks see what the window holds rather than the wrapper's own copy.
 */
#include "ControlsTestClasses.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/comctrls/ComCtrlsListView.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/winapi/controls/ListView.h"

#include <string>
#include <vector>

namespace {

class ListViewTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        m_form.SetBounds(0, 0, 400, 300);
        m_list = new TListView(&m_form);
        m_list->SetParent(&m_form);
        m_list->SetBounds(10, 10, 360, 240);
        m_list->SetViewStyle(vsReport);
        for (const char* caption : {"Name", "Number"}) {
            TListColumn* column = m_list->Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(120);
        }
        // Items are added while no window exists; they must appear once the form is shown.
        for (int i = 0; i < 5; ++i) {
            TListItem* item = m_list->Items()->Add();
            item->SetCaption("Contact " + std::to_string(i));
            item->SubItems()->Add("555-" + std::to_string(i));
        }
    }

    [[nodiscard]] std::string WindowText(int item, int subItem) const
    {
        char buffer[64] = {};
        LVITEMA query{};
        // LVM_GETITEMTEXTA takes the item index in wParam and the sub-item in the struct, where
        // sub-item 0 is the caption.
        query.iSubItem = subItem;
        query.pszText = buffer;
        query.cchTextMax = sizeof buffer;
        (void)SendMessageA(m_list->Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(item),
                           reinterpret_cast<LPARAM>(&query));
        return buffer;
    }

    void ClickItem(int index)
    {
        // For LVM_GETITEMRECT, rect.left carries the part wanted on input, and LVIR_LABEL asks for
        // the label area.
        RECT rect{LVIR_LABEL, 0, 0, 0};
        (void)SendMessageA(m_list->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&rect));
        // The click lands 4 pixels inside the label's left edge, at its vertical centre.
        m_display->InjectClick(Id(m_form), InTopLevel(*m_list, {rect.left + 4, (rect.top + rect.bottom) / 2}));
        Application->ProcessMessages();
    }

    TForm m_form{nullptr};
    TListView* m_list = nullptr;
};

TEST_F(ListViewTest, ItemsMadeBeforeTheWindowAppearInItAndFollowChanges)
{
    // A selection set before the window exists must carry over, so ItemIndex reads 1 after
    // showing.
    m_list->Items()->Item(1)->SetSelected(true);
    m_form.Show();
    Application->ProcessMessages();
    EXPECT_EQ(SendMessageA(m_list->Handle(), LVM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(WindowText(2, 0), "Contact 2");
    EXPECT_EQ(WindowText(2, 1), "555-2");
    EXPECT_EQ(m_list->ItemIndex(), 1);

    TListItem* item = m_list->Items()->Item(3);
    // Editing the caption and a sub-item string after the window exists updates the native cells
    // at once.
    item->SetCaption("Renamed");
    item->SubItems()->SetStrings(0, "123");
    EXPECT_EQ(WindowText(3, 0), "Renamed");
    EXPECT_EQ(WindowText(3, 1), "123");

    // Deleting item 0 shifts the others up. The renamed item moves from index 3 to 2, and native
    // row 2 now shows it.
    m_list->Items()->Item(0)->Delete();
    EXPECT_EQ(m_list->Items()->Count(), 4);
    EXPECT_EQ(item->Index(), 2);
    EXPECT_EQ(WindowText(2, 0), "Renamed");
    // Clear empties the native window and leaves no selected item.
    m_list->Clear();
    EXPECT_EQ(SendMessageA(m_list->Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(m_list->Selected(), nullptr);
}

TEST_F(ListViewTest, SmallImagesFollowTheImageListUntilItIsFreed)
{
    // A 12x12 image list owned by the form is given to the list as SmallImages before it holds any
    // image.
    auto* images = new TImageList(&m_form, 12, 12);
    TBitmap image;
    image.SetSize(12, 12);
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect(Rect(0, 0, 12, 12));
    m_list->SetSmallImages(images);
    // Item 2 refers to image 0, which does not exist yet, so its row first shows no red.
    m_list->Items()->Item(2)->SetImageIndex(0);
    m_form.Show();
    Application->ProcessMessages();
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    (void)SendMessageA(m_list->Handle(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    // Counts red pixels in row 2 across its first 40 columns, where the small icon is drawn.
    const auto redInRow = [&] {
        int count = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.left + 40; ++x)
                count += Shown(*m_list, {x, y}) == Rgb(clRed) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(redInRow(), 0) << "the list is still empty";

    // Adding the red 12x12 image makes it index 0. After repainting, all 144 of its pixels (12
    // times 12) show in the row, since clFuchsia masks none of the red.
    ASSERT_EQ(images->AddMasked(&image, clFuchsia), 0);
    Application->ProcessMessages();
    EXPECT_EQ(redInRow(), 144);

    // Deleting the image list clears SmallImages and the native LVSIL_SMALL list, and after a
    // repaint the red icon is gone.
    delete images;
    EXPECT_EQ(m_list->SmallImages(), nullptr);
    EXPECT_EQ(SendMessageA(m_list->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
    m_list->Invalidate();
    Application->ProcessMessages();
    EXPECT_EQ(redInRow(), 0);
}

TEST_F(ListViewTest, AClickSelectsAndFiresTheEvents)
{
    std::vector<std::string> events;
    // Events are recorded as text so the test can check both their order and which item each one
    // concerns.
    m_list->SetOnSelectItem(TLVSelectItemEvent::FromFunction([&](TObject*, TListItem* item, bool selected) {
        events.push_back((selected ? "select " : "unselect ") + item->Caption());
    }));
    m_list->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { events.push_back("click"); }));
    m_form.Show();
    Application->ProcessMessages();
    ClickItem(2);
    EXPECT_EQ(m_list->Selected(), m_list->Items()->Item(2));
    EXPECT_TRUE(m_list->Items()->Item(2)->Focused());
    EXPECT_EQ(events, (std::vector<std::string>{"select Contact 2", "click"}));

    events.clear();
    // Setting ItemIndex in code fires OnSelectItem too, first unselecting item 2 and then
    // selecting item 4. One item stays selected and no click is reported.
    m_list->SetItemIndex(4);
    EXPECT_EQ(events, (std::vector<std::string>{"unselect Contact 2", "select Contact 4"}));
    EXPECT_EQ(m_list->SelCount(), 1);
}

TEST_F(ListViewTest, AnOnChangeThatClearsTheItemsEndsTheSelectionEvents)
{
    int selections = 0;
    m_form.Show();
    Application->ProcessMessages();
    // OnChange clears every item, so the click must end without OnSelectItem running on a deleted
    // item; selections stays 0.
    m_list->SetOnChange(
        TLVChangeEvent::FromFunction([&](TObject*, TListItem*, TItemChange) { m_list->Items()->Clear(); }));
    m_list->SetOnSelectItem(TLVSelectItemEvent::FromFunction([&](TObject*, TListItem*, bool) { ++selections; }));
    ClickItem(2);
    EXPECT_EQ(m_list->Items()->Count(), 0);
    EXPECT_EQ(selections, 0);
}

TEST_F(ListViewTest, CustomDrawEventsColourTheirItems)
{
    // Only item 1's sub-item 1 gets a yellow brush, and the bool& argument is left untouched.
    m_list->SetOnCustomDrawSubItem(TLVCustomDrawSubItemEvent::FromFunction(
        [](TCustomListView* sender, TListItem* item, int subItem, TCustomDrawState, bool&) {
            if (item->Index() == 1 && subItem == 1)
                sender->Canvas()->Brush()->SetColor(clYellow);
        }));
    m_form.Show();
    // For LVM_GETSUBITEMRECT, top holds the sub-item index and left the part wanted, while wParam
    // names the item: here item 1, sub-item 1.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    (void)SendMessageA(m_list->Handle(), LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
    // The check repeats through PumpUntil because the custom-drawn paint only happens after Show.
    ASSERT_TRUE(PumpUntil([&] { return Shown(*m_list, {cell.right - 3, cell.top + 2}) == Rgb(clYellow); }));
    RECT other{LVIR_BOUNDS, 1, 0, 0};
    (void)SendMessageA(m_list->Handle(), LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(Shown(*m_list, {other.right - 3, other.top + 2}), Rgb(clWindow));
}

TEST_F(ListViewTest, ColumnClicksNameTheColumn)
{
    TListColumn* clicked = nullptr;
    m_list->SetOnColumnClick(
        TLVColumnClickEvent::FromFunction([&](TObject*, TListColumn* column) { clicked = column; }));
    m_form.Show();
    Application->ProcessMessages();
    // The column header is a child window. The point 150,5 in its coordinates falls in the second
    // 120-pixel column and is mapped into list coordinates before the click.
    const HWND header = reinterpret_cast<HWND>(SendMessageA(m_list->Handle(), LVM_GETHEADER, 0, 0));
    POINT point{150, 5};
    (void)MapWindowPoints(header, m_list->Handle(), &point, 1);
    m_display->InjectClick(Id(m_form), InTopLevel(*m_list, point));
    Application->ProcessMessages();
    EXPECT_EQ(clicked, m_list->Columns()->Items(1));
}

} // namespace
