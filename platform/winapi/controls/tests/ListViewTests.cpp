/*
 * Tests a report-style list view with LVS_SINGLESEL and LVS_SHOWSELALWAYS. The fixture adds the
 * columns Name (120) and Number (100) and 30 items, each with text "Item i", sub-item "555-i" and
 * lParam 1000 + i. Helpers query the header, the count, the selected index, item texts and item
 * rectangles by message. Tests cover texts and geometry, out-of-range input, clicks and refused
 * changes, and a parent that empties the list while notified. They also cover keyboard movement,
 * custom-draw colours, column clicks and hit testing, list-mode layout, live column sizing, and
 * greying the header when the list is disabled.
 */
#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/ListView.h"
#include "tests/support/controls/ControlTestHost.h"

#include <string>
#include <utility>

namespace {

// The colours that custom draw answers, checked against the shown pixels.
constexpr COLORREF CUSTOM_TEXT = RGB(200, 0, 0);
constexpr COLORREF CUSTOM_BACK = RGB(0, 160, 0);

class ListViewTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        RegisterListViewClass();
        m_list = Control(WC_LISTVIEWA, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, {10, 10, 310, 210});
        AddColumn("Name", 120);
        AddColumn("Number", 100);
        for (int i = 0; i < 30; ++i)
            AddItem("Item " + std::to_string(i), "555-" + std::to_string(i));
        // Pump and then ForgetNotes, so notifications from setup and the first paint are kept out
        // of the tests' records.
        Pump();
        ForgetNotes();
    }

    void AddColumn(const char* title, int width)
    {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<LPSTR>(title);
        column.cx = width;
        // New columns go after the header's current items, so columns keep the order they were
        // added in.
        const auto at = static_cast<WPARAM>(SendMessageA(Header(), HDM_GETITEMCOUNT, 0, 0));
        (void)SendMessageA(m_list, LVM_INSERTCOLUMN, at, reinterpret_cast<LPARAM>(&column));
    }

    void AddItem(const std::string& text, const std::string& sub)
    {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // Count is read twice, once for the index and once for lParam. Both equal the item count
        // before the insert, so item i gets lParam 1000 + i.
        item.iItem = Count();
        item.pszText = const_cast<LPSTR>(text.c_str());
        item.lParam = 1000 + Count();
        const auto at = static_cast<int>(SendMessageA(m_list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        LVITEMA subItem{};
        // The sub-item text goes to the index that LVM_INSERTITEM returned. Only iSubItem and
        // pszText are filled in for LVM_SETITEMTEXT.
        subItem.iSubItem = 1;
        subItem.pszText = const_cast<LPSTR>(sub.c_str());
        (void)SendMessageA(m_list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&subItem));
    }

    [[nodiscard]] HWND Header() const { return reinterpret_cast<HWND>(SendMessageA(m_list, LVM_GETHEADER, 0, 0)); }
    [[nodiscard]] int Count() const { return static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0)); }
    [[nodiscard]] int Selected() const
    {
        // Searching from -1 returns the first selected item, or -1 when there is none.
        return static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    [[nodiscard]] std::string Text(int item, int subItem) const
    {
        char buffer[64] = {};
        LVITEMA query{};
        query.iSubItem = subItem;
        query.pszText = buffer;
        // The buffer starts zeroed, so a sub-item with no text reads back as an empty string.
        query.cchTextMax = sizeof buffer;
        (void)SendMessageA(m_list, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&query));
        return buffer;
    }

    [[nodiscard]] RECT ItemRect(int item, int code = LVIR_BOUNDS) const
    {
        // LVM_GETITEMRECT reads which part of the item is wanted from rect.left on input, so the
        // code goes there before the call.
        RECT rect{code, 0, 0, 0};
        (void)SendMessageA(m_list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    HWND m_list = nullptr;
};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsKeepTheirTexts)
{
    EXPECT_EQ(Count(), 30);
    EXPECT_EQ(SendMessageA(Header(), HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(3, 0), "Item 3");
    EXPECT_EQ(Text(3, 1), "555-3");
    EXPECT_EQ(Text(3, 5), "");

    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = 4;
    ASSERT_TRUE(SendMessageA(m_list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 1004);

    char title[32] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = sizeof title;
    ASSERT_TRUE(SendMessageA(m_list, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(title, "Number");
    EXPECT_EQ(column.cx, 100);

    // Rows lie under the header, one row height apart.
    RECT header{};
    (void)GetWindowRect(Header(), &header);
    const RECT first = ItemRect(0);
    const RECT second = ItemRect(1);
    // The first row starts right under the header, whose height comes from its window rectangle. A
    // row spans both columns, 120 + 100 = 220.
    EXPECT_EQ(first.top, header.bottom - header.top);
    EXPECT_EQ(second.top, first.bottom);
    EXPECT_EQ(first.right, 220);

    // Deleting item 0 moves the rest up one, and LVN_DELETEITEM is the last notification.
    ASSERT_TRUE(SendMessageA(m_list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(Text(0, 0), "Item 1");
    EXPECT_EQ(NotifyCodes().back(), LVN_DELETEITEM);

    // The new column width must show in the header item's rectangle as well as through
    // LVM_GETCOLUMNWIDTH.
    ASSERT_TRUE(SendMessageA(m_list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(150, 0)));
    RECT resized{};
    (void)SendMessageA(Header(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&resized));
    EXPECT_EQ(resized.right, 150);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETCOLUMNWIDTH, 0, 0), 150);
}

TEST_F(ListViewTest, AbsurdSubItemNumbersAndCountHintsAreHarmless)
{
    LVITEMA item{};
    // A sub-item index of INT_MAX and a count hint of -1, the largest WPARAM: the hint must
    // succeed and the items must still be there.
    item.iSubItem = 0x7FFFFFFF;
    item.pszText = const_cast<LPSTR>("far away");
    (void)SendMessageA(m_list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(SendMessageA(m_list, LVM_SETITEMCOUNT, static_cast<WPARAM>(-1), 0), TRUE);
    EXPECT_GT(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, AClickSelectsTheItemAndReportsTheChange)
{
    const RECT label = ItemRect(2, LVIR_LABEL);
    // The click lands inside item 2's label. LVN_ITEMCHANGED must be among the notifications, with
    // NM_CLICK somewhere after it.
    Click(m_list, {label.left + 5, (label.top + label.bottom) / 2});
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
    const std::vector<UINT> codes = NotifyCodes();
    const auto changed = std::find(codes.begin(), codes.end(), LVN_ITEMCHANGED);
    EXPECT_NE(changed, codes.end());
    EXPECT_NE(std::find(changed, codes.end(), NM_CLICK), codes.end());
    Pump();
    // Now that the click has given the list focus, the selected label shows the highlight colour.
    EXPECT_EQ(Shown(m_list, {label.left + 1, label.top + 1}), Rgb(GetSysColor(COLOR_HIGHLIGHT)));

    // A refused change leaves the selection alone.
    AnswerNotify([](NMHDR* header) -> LRESULT { return header->code == LVN_ITEMCHANGING ? TRUE : 0; });
    const RECT other = ItemRect(5, LVIR_LABEL);
    // The parent's TRUE to LVN_ITEMCHANGING refuses the selection of item 5.
    Click(m_list, {other.left + 5, (other.top + other.bottom) / 2});
    EXPECT_EQ(Selected(), 2);
}

TEST_F(ListViewTest, AParentThatEmptiesTheListWhileAskedLeavesNoStaleRow)
{
    // Two rounds. In one, the parent empties the list while asked to allow a selection change; in
    // the other, while told of a single deletion. reacted makes it act only once, not again on the
    // notifications its own deletion sends.
    for (const UINT fatal : {UINT{LVN_ITEMCHANGING}, UINT{LVN_DELETEITEM}}) {
        bool reacted = false;
        AnswerNotify([this, fatal, &reacted](NMHDR* header) -> LRESULT {
            if (header->code == fatal && !std::exchange(reacted, true))
                (void)SendMessageA(m_list, LVM_DELETEALLITEMS, 0, 0);
            return 0;
        });
        // Tops the list up to 5 items. The first round adds none, as 30 remain from setup; after
        // the first round empties the list, five are added.
        for (int i = Count(); i < 5; ++i)
            AddItem("Item " + std::to_string(i), "");
        if (fatal == LVN_ITEMCHANGING) {
            const RECT label = ItemRect(2, LVIR_LABEL);
            Click(m_list, {label.left + 5, (label.top + label.bottom) / 2});
        } else {
            (void)SendMessageA(m_list, LVM_DELETEITEM, 3, 0);
        }
        EXPECT_EQ(Count(), 0) << fatal;
    }
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndScrollItIntoView)
{
    (void)SetFocus(m_list);
    Pump();
    ForgetNotes();
    // The first Down, with nothing selected, selects item 0, and LVN_KEYDOWN comes before any
    // other notification.
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(NotifyCodes().front(), LVN_KEYDOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), 1);
    Key(VK_END);
    EXPECT_EQ(Selected(), 29);
    // End must scroll the view so that item 29's bottom lies within the client area.
    EXPECT_GT(SendMessageA(m_list, LVM_GETTOPINDEX, 0, 0), 0);
    const RECT last = ItemRect(29);
    RECT client{};
    (void)GetClientRect(m_list, &client);
    EXPECT_LE(last.bottom, client.bottom);
    Key(VK_HOME);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETTOPINDEX, 0, 0), 0);
    Key(VK_NEXT);
    EXPECT_GT(Selected(), 5);
    // Single selection: one item at a time.
    EXPECT_EQ(SendMessageA(m_list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(ListViewTest, CustomDrawColoursItemsAndSubItems)
{
    // Asks for item notifications at prepaint, and for sub-item notifications only on item 1. Only
    // sub-item 1 of item 1 is given the custom colours.
    AnswerNotify([](NMHDR* header) -> LRESULT {
        if (header->code != NM_CUSTOMDRAW)
            return 0;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
            return draw->nmcd.dwItemSpec == 1 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
        if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw->iSubItem == 1) {
            draw->clrText = CUSTOM_TEXT;
            draw->clrTextBk = CUSTOM_BACK;
        }
        return CDRF_DODEFAULT;
    });
    (void)InvalidateRect(m_list, nullptr, TRUE);
    Pump();
    // LVM_GETSUBITEMRECT takes the sub-item in top and the part wanted in left. Here the cell is
    // item 1's second column.
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    ASSERT_TRUE(SendMessageA(m_list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell)));
    EXPECT_EQ(Shown(m_list, {cell.right - 3, cell.top + 2}), Rgb(CUSTOM_BACK));
    // Item 2 got no custom colours, so its right edge shows the window colour.
    const RECT plain = ItemRect(2, LVIR_BOUNDS);
    EXPECT_EQ(Shown(m_list, {plain.right - 3, plain.top + 2}), Rgb(GetSysColor(COLOR_WINDOW)));
}

// A parent that clears CDIS_SELECTED has a selected row drawn in the colours it answers (a look
// that gives selections its own colours); one that leaves it set gets the highlight whatever it answers.
TEST_F(ListViewTest, CustomDrawThatClearsTheSelectedStateColoursTheSelectedRow)
{
    LVITEMA selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    (void)SendMessageA(m_list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    // Item 1 is selected but the list has no focus. With CDIS_SELECTED left set, its label shows
    // the unfocused selection colour, COLOR_BTNFACE, in spite of the custom answer.
    for (const bool clear : {true, false}) {
        AnswerNotify([clear](NMHDR* header) -> LRESULT {
            if (header->code != NM_CUSTOMDRAW)
                return 0;
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
                return CDRF_NOTIFYITEMDRAW;
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (draw->nmcd.uItemState & CDIS_SELECTED) != 0) {
                if (clear)
                    draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
                draw->clrText = CUSTOM_TEXT;
                draw->clrTextBk = CUSTOM_BACK;
            }
            return CDRF_DODEFAULT;
        });
        (void)InvalidateRect(m_list, nullptr, TRUE);
        Pump();
        const RECT label = ItemRect(1, LVIR_LABEL);
        const COLORREF unfocused = GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(Shown(m_list, {label.right - 3, label.top + 2}), Rgb(clear ? CUSTOM_BACK : unfocused)) << clear;
    }
}

TEST_F(ListViewTest, ColumnClicksAndFullRowHitTesting)
{
    RECT title{};
    (void)SendMessageA(Header(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title));
    int column = -1;
    AnswerNotify([&](NMHDR* header) -> LRESULT {
        if (header->code == LVN_COLUMNCLICK)
            column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        return 0;
    });
    // A click 10 pixels into the header's second caption must arrive as LVN_COLUMNCLICK for column
    // 1.
    Click(Header(), {title.left + 10, 5});
    EXPECT_EQ(column, 1);

    const RECT row = ItemRect(3);
    // 180 pixels from the row's left lies in the Number column (120 to 220), outside item 3's
    // label, so without full-row selection it hits nothing.
    LVHITTESTINFO hit{{row.left + 180, row.top + 3}, 0, 0, 0};
    EXPECT_EQ(SendMessageA(m_list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    (void)SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // With LVS_EX_FULLROWSELECT the same point hits item 3 in sub-item 1.
    EXPECT_EQ(SendMessageA(m_list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 3);
    EXPECT_EQ(hit.iSubItem, 1);
}

TEST_F(ListViewTest, ListViewLaysItemsOutInColumns)
{
    (void)SetWindowLongA(m_list, GWL_STYLE,
                         (GetWindowLongA(m_list, GWL_STYLE) & ~static_cast<LONG>(LVS_TYPEMASK)) |
                             static_cast<LONG>(LVS_LIST));
    (void)SetWindowPos(m_list, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    (void)SendMessageA(m_list, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
    const RECT first = ItemRect(0);
    const RECT second = ItemRect(1);
    // In list mode the header is hidden, so the first item starts at 0 and the items stack down a
    // column.
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(second.top, first.bottom);
    const auto perColumn = static_cast<int>(SendMessageA(m_list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(perColumn, 1);
    EXPECT_FALSE(IsWindowVisible(Header()));
}

// Sizing a column is tracked live, as in the header alone: the column and the cells under it
// follow the divider while the mouse still holds it.
TEST_F(ListViewTest, SizingAColumnMovesTheCellsWhileTheDividerIsHeld)
{
    const RECT row = ItemRect(0);
    // The background colour is sampled 20 pixels past the row's right edge.
    const std::uint32_t background = Shown(m_list, {row.right + 20, (row.top + row.bottom) / 2});
    // The first client column at or after `from` in the first row that is not background.
    const auto firstInk = [&](int from) {
        // Scans columns left to right, up to 60 pixels past the row's end, and returns -1 when no
        // pixel differs from the background.
        for (int x = from; x < row.right + 60; ++x)
            for (int y = row.top; y < row.bottom; ++y)
                if (Shown(m_list, {x, y}) != background)
                    return x;
        return -1;
    };
    const int oldDivider = 120;
    const int newDivider = 170;
    // Before sizing, the second column's text starts between the old divider at 120 and the new
    // one at 170.
    ASSERT_GT(firstInk(oldDivider), oldDivider);
    ASSERT_LT(firstInk(oldDivider), newDivider) << "the second column's text starts near the old divider";

    // Press on the divider and move to 170 without releasing. The column width and the second
    // cell's left edge must already be 170.
    Press(Header(), {oldDivider, 5}, true);
    Move(Header(), {newDivider, 5});
    EXPECT_EQ(SendMessageA(m_list, LVM_GETCOLUMNWIDTH, 0, 0), newDivider);
    RECT cell{LVIR_BOUNDS, 1, 0, 0};
    (void)SendMessageA(m_list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
    EXPECT_EQ(cell.left, newDivider);
    EXPECT_GT(firstInk(oldDivider), newDivider) << "the second column's text has moved with the divider";

    // Releasing keeps the width and gives up the capture.
    Press(Header(), {newDivider, 5}, false);
    EXPECT_EQ(SendMessageA(m_list, LVM_GETCOLUMNWIDTH, 0, 0), newDivider);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A disabled list's captions grey with its items: its header is disabled with it, and back.
TEST_F(ListViewTest, DisablingTheListGreysItsHeader)
{
    RECT caption{};
    (void)SendMessageA(Header(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&caption));
    // Counts the pixels of the given system colour inside the first caption, 2 pixels in from each
    // side.
    const auto captionInk = [&](int index) {
        int ink = 0;
        for (int y = caption.top; y < caption.bottom; ++y)
            for (int x = caption.left + 2; x < caption.right - 2; ++x)
                ink += Shown(Header(), {x, y}) == Rgb(GetSysColor(index));
        return ink;
    };
    ASSERT_GT(captionInk(COLOR_BTNTEXT), 0);
    (void)EnableWindow(m_list, FALSE);
    Pump();
    EXPECT_FALSE(IsWindowEnabled(Header()));
    EXPECT_EQ(captionInk(COLOR_BTNTEXT), 0);
    EXPECT_GT(captionInk(COLOR_GRAYTEXT), 0);
    (void)EnableWindow(m_list, TRUE);
    Pump();
    EXPECT_TRUE(IsWindowEnabled(Header()));
    EXPECT_GT(captionInk(COLOR_BTNTEXT), 0);

    // A list created with WS_DISABLED must start with its header disabled as well.
    const HWND bornDisabled = Control(WC_LISTVIEWA, LVS_REPORT | WS_DISABLED, {10, 220, 310, 300});
    EXPECT_FALSE(IsWindowEnabled(reinterpret_cast<HWND>(SendMessageA(bornDisabled, LVM_GETHEADER, 0, 0))));
}

} // namespace
