/*
 * Tests a header control created with HDS_BUTTONS. The fixture builds a 400-by-20 header holding
 * two left-aligned text items, 100 and 80 pixels wide. The tests then check item geometry and hit
 * testing, divider dragging and the notifications it sends, a parent that deletes an item
 * mid-drag, item clicks, and owner drawing. Queries and changes go straight to the control with
 * SendMessageA. Mouse input, recorded notifications and the parent's answers go through the
 * ControlTestHost base, whose AnswerNotify callback decides what the parent returns.
 */
#include "platform/winapi/controls/Header.h"
#include "tests/support/controls/ControlTestHost.h"

#include <string>

namespace {

class HeaderTest : public ControlTestHost {
protected:
    // The base SetUp runs before the class is registered and the control is created. The items are
    // appended in order, so item 0 spans x 0 to 100 and item 1 spans 100 to 180.
    void SetUp() override
    {
        ControlTestHost::SetUp();
        RegisterHeaderClass();
        m_header = Control(WC_HEADERA, HDS_BUTTONS, {0, 0, 400, 20});
        Insert("Name", 100);
        Insert("Number", 80);
        // Clears what was noted during setup, so NotifyCodes in each test starts from what that
        // test itself does.
        ForgetNotes();
    }

    // The position is the current item count, so each call appends after the existing items and
    // items keep the order they were inserted in.
    void Insert(const char* text, int width)
    {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<LPSTR>(text);
        item.cxy = width;
        item.fmt = HDF_LEFT | HDF_STRING;
        const auto at = static_cast<WPARAM>(SendMessageA(m_header, HDM_GETITEMCOUNT, 0, 0));
        (void)SendMessageA(m_header, HDM_INSERTITEM, at, reinterpret_cast<LPARAM>(&item));
    }

    // Asks only for HDI_WIDTH and returns cxy as the control filled it in.
    [[nodiscard]] int Width(int index) const
    {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        (void)SendMessageA(m_header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }

    HWND m_header = nullptr;
};

TEST_F(HeaderTest, ItemsLieSideBySideAndAnswerHitTests)
{
    RECT second{};
    // Item 1 starts where item 0's 100 pixels end and runs 80 more, to 180.
    ASSERT_TRUE(SendMessageA(m_header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)));
    EXPECT_EQ(second.left, 100);
    EXPECT_EQ(second.right, 180);

    struct Case {
        POINT point;
        int item;
        UINT flags;
    };
    // x 50 and x 140 lie inside items 0 and 1. x 101 is close enough to item 0's right edge at 100
    // to count as its divider, so it reports item 0 with HHT_ONDIVIDER. x 300 lies past the last
    // item's edge at 180 and gets -1 with HHT_NOWHERE.
    for (const Case& c : {Case{{50, 5}, 0, HHT_ONHEADER}, Case{{101, 5}, 0, HHT_ONDIVIDER},
                          Case{{140, 5}, 1, HHT_ONHEADER}, Case{{300, 5}, -1, HHT_NOWHERE}}) {
        HDHITTESTINFO info{c.point, 0, 0};
        EXPECT_EQ(SendMessageA(m_header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item) << c.point.x;
        EXPECT_EQ(info.flags, c.flags) << c.point.x;
    }

    WCHAR text[101] = {};
    HDITEMW wide{};
    wide.mask = HDI_TEXT | HDI_FORMAT;
    wide.pszText = text;
    wide.cchTextMax = 101;
    // Sent through SendMessageA but with the wide structure and HDM_GETITEMW, so the text must
    // come back as UTF-16. The buffer has room for 100 characters plus the terminator.
    ASSERT_TRUE(SendMessageA(m_header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&wide)));
    EXPECT_EQ(std::u16string(text), u"Number");

    RECT area{0, 0, 300, 200};
    WINDOWPOS position{};
    HDLAYOUT layout{&area, &position};
    // HDLAYOUT asks where the header belongs in a 300-by-200 area. The window position gets the
    // full width and a height over 12, and the area's top moves down by that same height.
    ASSERT_TRUE(SendMessageA(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_GT(position.cy, 12);
    EXPECT_EQ(area.top, position.cy);
    EXPECT_EQ(position.cx, 300);
}

TEST_F(HeaderTest, DraggingADividerResizesWithTheTrackingSequence)
{
    // Grabs the divider at item 0's right edge (x 100) and releases 30 pixels to the right, so
    // item 0 grows from 100 to 130.
    Drag(m_header, {100, 8}, {130, 8});
    EXPECT_EQ(Width(0), 130);
    // Tracking notifications come first, then the change is asked for and confirmed, in exactly
    // this order.
    const std::vector<UINT> expected{HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK, HDN_ITEMCHANGING, HDN_ITEMCHANGED};
    EXPECT_EQ(NotifyCodes(), expected);

    // A parent that refuses the change keeps the width.
    ForgetNotes();
    // Answering TRUE to HDN_ITEMCHANGING refuses the change. The drag back to x 60 then leaves the
    // width at 130, and the recorded sequence ends at the refused notification.
    AnswerNotify([](NMHDR* header) -> LRESULT { return header->code == HDN_ITEMCHANGING ? TRUE : 0; });
    Drag(m_header, {130, 8}, {60, 8});
    EXPECT_EQ(Width(0), 130);
    EXPECT_EQ(NotifyCodes().back(), HDN_ITEMCHANGING);
}

TEST_F(HeaderTest, AParentThatDeletesTheTrackedItemEndsTheDrag)
{
    // Deleting the item under the drag while the parent is told it ended leaves no stale index
    // behind for the width change that follows.
    AnswerNotify([this](NMHDR* header) -> LRESULT {
        if (header->code == HDN_ENDTRACK)
            (void)SendMessageA(m_header, HDM_DELETEITEM, 0, 0);
        return 0;
    });
    // The drag starts on the divider at 100. When the parent deletes item 0 on HDN_ENDTRACK, the
    // former item 1 becomes index 0; it must not take the dragged width, and the header must not
    // keep the mouse capture.
    Drag(m_header, {100, 8}, {150, 8});
    EXPECT_EQ(SendMessageA(m_header, HDM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(Width(0), 80) << "the remaining item keeps its width";
    EXPECT_NE(GetCapture(), m_header);
}

TEST_F(HeaderTest, AClickOnAButtonItemReportsTheItem)
{
    int clicked = -1;
    AnswerNotify([&](NMHDR* header) -> LRESULT {
        if (header->code == HDN_ITEMCLICK)
            clicked = reinterpret_cast<NMHEADERA*>(header)->iItem;
        return 0;
    });
    // x 140 lies inside item 1 (100 to 180). The HDS_BUTTONS style from SetUp makes the items act
    // as buttons.
    Click(m_header, {140, 8});
    EXPECT_EQ(clicked, 1);
}

TEST_F(HeaderTest, OwnerDrawnItemsAreDrawnByTheParent)
{
    HDITEMA item{};
    item.mask = HDI_FORMAT | HDI_LPARAM;
    item.fmt = HDF_OWNERDRAW;
    item.lParam = 77;
    // Only the format and lParam of item 1 change. The set itself must produce the changing and
    // changed pair.
    ASSERT_TRUE(SendMessageA(m_header, HDM_SETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(NotifyCodes(), (std::vector<UINT>{HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
    (void)InvalidateRect(m_header, nullptr, TRUE);
    // The pump lets the invalidated header repaint. For an HDF_OWNERDRAW item this goes to the
    // parent as WM_DRAWITEM, which DrawItems returns.
    Pump();
    ASSERT_FALSE(DrawItems().empty());
    EXPECT_EQ(DrawItems().back().CtlType, ODT_HEADER);
    EXPECT_EQ(DrawItems().back().itemID, 1U);
    // itemData carries the item's lParam, 77, and itemID its index.
    EXPECT_EQ(DrawItems().back().itemData, 77U);
}

} // namespace
