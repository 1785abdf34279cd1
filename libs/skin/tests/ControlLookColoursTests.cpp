#include "MultiLineWindowEdit.h"
#include "SkinnedFormFixture.h"

#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsListView.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsShapes.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/controls/ListView.h"

#include <algorithm>
#include <string>

// Panels, bevels, calendars, list boxes and edits draw their edges and chosen parts themselves; in
// a skinned window they take the skin's button highlight and shadow and its highlight colours.

namespace {

constexpr TColor Light = 0x20F0D0;
constexpr TColor Shadow = 0xA04010;
constexpr TColor Selection = 0x30C0F0;
constexpr TColor SelectionText = 0x102030;

class ControlLookColoursTest : public SkinnedFormFixture {
protected:
    void SetUp() override
    {
        SkinnedFormFixture::SetUp();
        m_panel = Place<TPanel>(10, 10, 120, 40);
        m_bevel = Place<TBevel>(140, 10, 60, 40);
        m_calendar = Place<TMonthCalendar>(10, 60, 200, 160);
        m_calendar->SetDate(EncodeDate(2024, 5, 17));
    }

    template <class C>
    C* Place(int left, int top, int width, int height)
    {
        auto* control = new C(m_form.get());
        control->SetParent(m_form.get());
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Our skin with its edge and highlight colours set apart from any other of its colours.
    void ShowInMarkedSkin()
    {
        ShowSkinned();
        ASSERT_TRUE(LoadPackage(OurSkinPackage([](TSkinEntries& entries) {
            Setting("ButtonHilight", "208 240 32")(entries);
            Setting("ButtonShadow", "16 64 160")(entries);
            Setting("Hilight", "240 192 48")(entries);
            Setting("HilightText", "48 32 16")(entries);
        })));
        Pump();
    }

    // The colour shown at a point of the control, as a TColor.
    [[nodiscard]] TColor ShownAt(const TControl& control, int x, int y) const
    {
        const TPoint screen = control.ClientToScreen(TPoint{x, y});
        RECT window{};
        (void)GetWindowRect(Window(), &window);
        const std::uint32_t rgb = Shown(POINT{screen.x - window.left, screen.y - window.top});
        return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }

    // The longest run of `colour` along any row of the control below `top`.
    [[nodiscard]] int LongestRun(const TControl& control, int top, TColor colour) const
    {
        int longest = 0;
        for (int y = top; y < control.Height(); ++y)
            for (int x = 0, run = 0; x < control.Width(); ++x) {
                run = ShownAt(control, x, y) == colour ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    }

    TPanel* m_panel = nullptr;
    TBevel* m_bevel = nullptr;
    TMonthCalendar* m_calendar = nullptr;
};

} // namespace

TEST_F(ControlLookColoursTest, PanelsAndBevelsAreRaisedAndLoweredInTheSkinsEdgeColours)
{
    ShowInMarkedSkin();
    const int panelMiddle = m_panel->Height() / 2;
    EXPECT_EQ(ShownAt(*m_panel, 0, panelMiddle), Light) << "a raised panel's light left edge";
    EXPECT_EQ(ShownAt(*m_panel, m_panel->Width() - 1, panelMiddle), Shadow) << "and its shadowed right edge";
    const int bevelMiddle = m_bevel->Height() / 2;
    EXPECT_EQ(ShownAt(*m_bevel, 0, bevelMiddle), Shadow) << "a lowered bevel's shadowed left edge";
    EXPECT_EQ(ShownAt(*m_bevel, m_bevel->Width() - 1, bevelMiddle), Light) << "and its light right edge";
}

TEST_F(ControlLookColoursTest, ACalendarsTitleAndChosenDayTakeTheSkinsHighlight)
{
    ShowInMarkedSkin();
    EXPECT_EQ(ShownAt(*m_calendar, 3, 3), Selection) << "the title's ground";
    EXPECT_GT(LongestRun(*m_calendar, 0, SelectionText), 0) << "the title's text";
    // The arrows stand flat on the title, with no button in the system's colours.
    constexpr int titleHeight = 30;
    for (const int system : {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_3DDKSHADOW})
        for (int y = 0; y < titleHeight; ++y)
            for (int x = 0; x < m_calendar->Width(); ++x)
                ASSERT_NE(ShownAt(*m_calendar, x, y), static_cast<TColor>(GetSysColor(system))) << x << "," << y;
    // Below the title only the chosen day's cell is filled; the day names are mere strokes.
    EXPECT_GE(LongestRun(*m_calendar, titleHeight, Selection), 14) << "the chosen day's cell";
}

// A list box's chosen row, whether the list box draws its rows or leaves them to its owner.
TEST_F(ControlLookColoursTest, AListBoxsChosenRowTakesTheSkinsHighlight)
{
    std::vector<TListBox*> lists;
    for (const TListBoxStyle style : {lbStandard, lbOwnerDrawFixed}) {
        auto* list = Place<TListBox>(220 + 100 * style, 10, 90, 80);
        list->SetStyle(style);
        for (const char* item : {"Alpha", "Bravo", "Charlie"})
            list->Items()->Add(item);
        list->SetItemIndex(1);
        lists.push_back(list);
    }
    ShowInMarkedSkin();
    for (const TListBox* list : lists) {
        const int chosenRow = list->ItemHeight() + list->ItemHeight() / 2;
        EXPECT_EQ(ShownAt(*list, list->ClientWidth() - 4, chosenRow), Selection) << list->Style();
        EXPECT_GT(LongestRun(*list, chosenRow - 2, SelectionText), 0) << list->Style();
        EXPECT_EQ(LongestRun(*list, 0, static_cast<TColor>(ColorToRGB(clHighlight))), 0) << list->Style();
    }
}

// A list view's selected row, and a list box's chosen one: the skin's highlight while enabled;
// disabled, no highlight at all but the skin's face under the row.
TEST_F(ControlLookColoursTest, ListsShowTheirSelectionInTheSkinsHighlightOnlyWhileEnabled)
{
    auto* view = Place<TListView>(220, 10, 180, 80);
    view->SetViewStyle(vsReport);
    view->SetRowSelect(true);
    view->SetHideSelection(false);
    view->Columns()->Add()->SetWidth(200);
    for (const char* caption : {"Anna", "Ben"})
        view->Items()->Add()->SetCaption(caption);
    view->Items()->Item(0)->SetSelected(true);
    auto* list = Place<TListBox>(220, 100, 90, 80);
    for (const char* item : {"Alpha", "Bravo", "Charlie"})
        list->Items()->Add(item);
    list->SetItemIndex(1);
    ShowInMarkedSkin();
    const TColor face = m_data->Elements().Colours().ButtonFace;
    RECT selectedRow{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(view->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&selectedRow)));
    const struct {
        TWinControl* control;
        int chosenRow;
    } lists[] = {{view, (selectedRow.top + selectedRow.bottom) / 2},
                 {list, list->ItemHeight() + list->ItemHeight() / 2}};
    for (const bool enabled : {true, false}) {
        for (const auto& shown : lists) {
            shown.control->SetEnabled(enabled);
            (void)RedrawWindow(shown.control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        Pump();
        for (const auto& shown : lists) {
            const TWinControl& control = *shown.control;
            const TColor row = ShownAt(control, control.ClientWidth() - 6, shown.chosenRow);
            EXPECT_EQ(row, enabled ? Selection : face) << control.ClassName() << " enabled " << enabled;
            EXPECT_EQ(LongestRun(control, 0, static_cast<TColor>(ColorToRGB(clHighlight))), 0) << control.ClassName();
            EXPECT_EQ(LongestRun(control, 0, static_cast<TColor>(ColorToRGB(clBtnFace))), 0) << control.ClassName();
            if (!enabled) {
                EXPECT_EQ(LongestRun(control, 0, Selection), 0) << control.ClassName();
            }
        }
    }
}

// The chosen text of a skinned edit, wherever and however the edit draws it: in an edit scrolled
// away from its start, over the lines of a multi-line edit, and masked in a password edit.
TEST_F(ControlLookColoursTest, AnEditsChosenTextTakesTheSkinsHighlight)
{
    const auto place = [this](TEdit* edit, int top, int height, const std::string& text) {
        edit->SetParent(m_form.get());
        edit->SetBounds(220, top, 150, height);
        edit->SetText(text);
        edit->SetHideSelection(false);
        return edit;
    };
    const std::string longLine = "a line far too long for its box, chosen at its end";
    TEdit* scrolled = place(new TEdit(m_form.get()), 10, 22, longLine);
    TEdit* lines = place(new TMultiLineWindowEdit(m_form.get()), 40, 40, "first line\r\nsecond line");
    TEdit* password = place(new TEdit(m_form.get()), 90, 22, "secret");
    password->SetPasswordChar('*');
    TEdit* stars = place(new TEdit(m_form.get()), 120, 22, "******");
    ShowInMarkedSkin();
    const struct {
        const char* name;
        TEdit* edit;
        std::size_t start, end;
    } edits[] = {{"scrolled", scrolled, longLine.size() - 10, longLine.size()},
                 {"multi-line", lines, 6, 18},
                 {"password", password, 0, 6},
                 {"stars", stars, 0, 6}};
    for (const auto& [name, edit, start, end] : edits)
        (void)SendMessageA(edit->Handle(), EM_SETSEL, start, end);
    (void)SetFocus(Window()); // no caret in the pictures compared
    Pump();
    ASSERT_LT(GET_X_LPARAM(SendMessageA(scrolled->Handle(), EM_POSFROMCHAR, 0, 0)), 0) << "scrolled";
    for (const auto& [name, edit, start, end] : edits) {
        SCOPED_TRACE(name);
        const HWND window = edit->Handle();
        const auto top = [window](std::size_t at) { return GET_Y_LPARAM(SendMessageA(window, EM_POSFROMCHAR, at, 0)); };
        EXPECT_GE(LongestRun(*edit, top(start), Selection), 10) << "where the selection starts";
        EXPECT_GE(LongestRun(*edit, top(end - 1), Selection), 10) << "where it ends";
        EXPECT_GT(LongestRun(*edit, 0, SelectionText), 0) << "the chosen text";
        EXPECT_EQ(LongestRun(*edit, 0, static_cast<TColor>(ColorToRGB(clHighlight))), 0);
    }
    for (int y = 0; y < password->ClientHeight(); ++y)
        for (int x = 0; x < password->ClientWidth(); ++x)
            ASSERT_EQ(ShownAt(*password, x, y), ShownAt(*stars, x, y))
                << "the password shows only its mask at " << x << "," << y;
}
