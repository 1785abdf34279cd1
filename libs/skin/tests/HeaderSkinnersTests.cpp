/*
 * Checks that list-view headers and header controls are painted from the skin's Headerbar picture:
 * frame 1 for normal items and for the empty strip past the last one, and frame 2 for the item
 * under the mouse. The fixture builds a report-style list view with two columns. Item maps a
 * header item's rectangle into whole-window coordinates. ExpectItemFrame compares the item's
 * top-left and bottom-left corner blocks with the same blocks of the chosen frame. Further tests
 * cover hot tracking near a divider, disabled captions, divider dragging, an empty header,
 * re-creating the window and a standalone THeaderControl.
 */
#include "SkinTestImages.h"
#include "SkinnedFormFixture.h"

#include "libs/skin/controls/SkinHeader.h"
#include "platform/classlib/forms/comctrls/ComCtrlsHeader.h"
#include "platform/classlib/forms/comctrls/ComCtrlsListView.h"
#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/ListView.h"

namespace {

// Pictures hold TColor (0xBBGGRR); the screen answers 0xRRGGBB.
std::uint32_t SwapRB(std::uint32_t colour)
{
    // Swaps the low and high bytes while green stays put; 0x0000A0 becomes 0xA00000.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace

class HeaderSkinnersTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_list = new TListView(m_form.get());
        m_list->SetParent(m_form.get());
        m_list->SetBounds(20, 20, 250, 150);
        // Report view gives the list a header window, which Header fetches with LVM_GETHEADER.
        m_list->SetViewStyle(vsReport);
        for (const auto& [caption, width] : {std::pair{"Name", 80}, std::pair{"Number", 60}}) {
            TListColumn* column = m_list->Columns()->Add();
            column->SetCaption(caption);
            column->SetWidth(width);
        }
    }

    [[nodiscard]] HWND Header() const
    {
        return reinterpret_cast<HWND>(SendMessageA(m_list->Handle(), LVM_GETHEADER, 0, 0));
    }

    // The header item's rectangle in the form's whole window (of the list view's header by default).
    [[nodiscard]] RECT Item(int index, HWND header = nullptr) const
    {
        if (!header)
            header = Header();
        RECT item{};
        // HDM_GETITEMRECT gives header-relative coordinates; mapping both corners to the screen
        // and subtracting the form window's origin puts them where Shown reads.
        EXPECT_TRUE(SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
        (void)MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&item), 2);
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        OffsetRect(&item, -window.left, -window.top);
        return item;
    }

    // Whether the corners kept at their own size at the left of the item show frame `frame`.
    void ExpectItemFrame(const RECT& item, int frame) const
    {
        TDataSkinObject& bar = *m_data->Elements().Element("Headerbar");
        // Frames lie side by side in the picture, so frame n starts at width × (n − 1).
        const int width = bar.Image.Width() / bar.Frame;
        const int height = item.bottom - item.top;
        // Only the LeftWidth × TopHeight corner blocks are compared, because they keep their own
        // size; the bottom block matches picture row Height−1−y with item row height−1−y.
        for (int y = 0; y < bar.TopHeight; ++y)
            for (int x = 0; x < bar.LeftWidth; ++x) {
                // The mask drops the byte above the colour before comparing.
                const auto top = static_cast<std::uint32_t>(PixelAt(bar.Image, width * (frame - 1) + x, y)) & 0xFFFFFF;
                const auto bottom = static_cast<std::uint32_t>(
                                        PixelAt(bar.Image, width * (frame - 1) + x, bar.Image.Height() - 1 - y)) &
                                    0xFFFFFF;
                // A failed ASSERT returns only from this helper, stopping at the first wrong
                // pixel, while the calling test goes on.
                ASSERT_EQ(Shown({item.left + x, item.top + y}), SwapRB(top)) << "frame " << frame;
                ASSERT_EQ(Shown({item.left + x, item.top + height - 1 - y}), SwapRB(bottom)) << "frame " << frame;
            }
    }

    TListView* m_list = nullptr;
};

TEST_F(HeaderSkinnersTest, AListViewHeaderShowsItsItemsFromTheSkinAndTracksTheHotOne)
{
    ShowSkinned();
    auto* skinner = dynamic_cast<TSkinListView*>(Skinner()->FindSkinner(m_list->Handle()));
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(skinner->Header(), nullptr);
    ExpectItemFrame(Item(0), 1);
    ExpectItemFrame(Item(1), 1);
    // The strip beyond the last item is the bar's first frame too.
    const RECT rest{Item(1).right, Item(1).top, Item(1).right + 20, Item(1).bottom};
    ExpectItemFrame(rest, 1);

    const RECT second = Item(1);
    MoveMouse(POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    // Hovering the centre of the second item makes it hot.
    EXPECT_EQ(skinner->Header()->HotItem(), 1);
    ExpectItemFrame(Item(1), 2);
    ExpectItemFrame(Item(0), 1);
    // Into the gap at the item's left edge: it stays hot.
    MoveMouse(POINT{second.left + 1, (second.top + second.bottom) / 2});
    // One pixel inside the item's left edge, beside the divider, still counts as that item.
    EXPECT_EQ(skinner->Header()->HotItem(), 1);
    // This point lies well below the list, so no item is hot, which is reported as −1.
    MoveMouse(POINT{10, 300});
    EXPECT_EQ(skinner->Header()->HotItem(), -1);
    ExpectItemFrame(Item(1), 1);
}

// The skin never greys a header's captions: a disabled list's header keeps them in the font's
// colour on the bar's frame.
TEST_F(HeaderSkinnersTest, ADisabledListsHeaderKeepsItsCaptionsUngreyed)
{
    ShowSkinned();
    // Counts pixels in the first item, inset 3 from each edge, that exactly match the given
    // colour.
    const auto ink = [&](TColor colour) {
        const RECT item = Item(0);
        int count = 0;
        for (int y = item.top + 3; y < item.bottom - 3; ++y)
            for (int x = item.left + 3; x < item.right - 3; ++x)
                count += Shown({x, y}) == SwapRB(static_cast<std::uint32_t>(ColorToRGB(colour)));
        return count;
    };
    const int captionInk = ink(m_list->Font()->Color());
    // Caption ink must exist, or the later equality would hold trivially at zero.
    ASSERT_GT(captionInk, 0);
    m_list->SetEnabled(false);
    Pump();
    EXPECT_EQ(ink(m_list->Font()->Color()), captionInk);
    ExpectItemFrame(Item(0), 1);
}

TEST_F(HeaderSkinnersTest, DraggingADividerSizesItsColumn)
{
    ShowSkinned();
    const RECT first = Item(0);
    // Pressing on the first item's last pixel column and dragging 30 pixels right widens column 0
    // from 80 to 110, and the second item moves right by 30.
    const POINT divider{first.right - 1, (first.top + first.bottom) / 2};
    // Raw events are injected so the left button stays down across the move.
    const auto id = reinterpret_cast<WindowId>(Window());
    m_display->InjectMouseMove(id, divider);
    m_display->InjectMouseButton(id, divider, MouseButton::Left, true);
    m_display->InjectMouseMove(id, POINT{divider.x + 30, divider.y});
    m_display->InjectMouseButton(id, POINT{divider.x + 30, divider.y}, MouseButton::Left, false);
    Pump();
    EXPECT_EQ(SendMessageA(m_list->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 110);
    EXPECT_EQ(Item(1).left, first.right + 30);
    // Moving away clears the hot item, so the second item returns to frame 1.
    MoveMouse(POINT{10, 300});
    ExpectItemFrame(Item(1), 1);
}

TEST_F(HeaderSkinnersTest, AHeaderWithoutItemsIsOneStrip)
{
    // With no columns there is no item rectangle, so the header's whole window rectangle is
    // checked as one strip.
    m_list->Columns()->Clear();
    ShowSkinned();
    RECT header{};
    (void)GetWindowRect(Header(), &header);
    RECT window{};
    (void)GetWindowRect(Window(), &window);
    OffsetRect(&header, -window.left, -window.top);
    // The header must still have some height for the corner check to mean anything.
    ASSERT_GT(header.bottom, header.top);
    ExpectItemFrame(header, 1);
}

TEST_F(HeaderSkinnersTest, ARecreatedListViewGetsItsNewHeaderSkinned)
{
    ShowSkinned();
    // RecreateWnd rebuilds the list's window and header; the skinner found under the new handle
    // must hold a header skinner.
    m_list->RecreateWnd();
    Pump();
    auto* skinner = dynamic_cast<TSkinListView*>(Skinner()->FindSkinner(m_list->Handle()));
    ASSERT_NE(skinner, nullptr);
    ASSERT_NE(skinner->Header(), nullptr);
    ExpectItemFrame(Item(0), 1);
    // The list is deleted and m_list cleared, then SkinChildren and a pump run with its windows
    // gone.
    delete m_list;
    m_list = nullptr;
    Skinner()->SkinChildren();
    Pump();
}

TEST_F(HeaderSkinnersTest, AHeaderControlIsSkinnedToo)
{
    auto* header = new THeaderControl(m_form.get());
    header->SetParent(m_form.get());
    header->SetAlign(alNone);
    header->SetBounds(20, 200, 250, 22);
    for (const char* text : {"Calls", "Messages"}) {
        THeaderSection* section = header->Sections()->Add();
        section->SetText(text);
        section->SetWidth(90);
    }
    ShowSkinned();
    ASSERT_NE(dynamic_cast<TSkinHeader*>(Skinner()->FindSkinner(header->Handle())), nullptr);
    // Item is given this control's handle instead of the list view's header.
    ExpectItemFrame(Item(1, header->Handle()), 1);
    const RECT second = Item(1, header->Handle());
    MoveMouse(POINT{(second.left + second.right) / 2, (second.top + second.bottom) / 2});
    ExpectItemFrame(second, 2);
}
