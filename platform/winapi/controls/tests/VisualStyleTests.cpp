#include "tests/support/controls/ControlTestHost.h"
#include "tests/support/windows/HeadlessWindows.h"

#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/controls/DateTimePick.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/controls/Header.h"
#include "platform/winapi/controls/ListView.h"
#include "platform/winapi/controls/ProgressBar.h"
#include "platform/winapi/controls/StatusBar.h"
#include "platform/winapi/controls/TabControl.h"
#include "platform/winapi/controls/TrackBar.h"
#include "platform/winapi/controls/UpDown.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/Button.h"
#include "platform/winapi/user/ButtonStyle.h"
#include "platform/winapi/user/ScrollBarControl.h"

#include <functional>
#include <string>
#include <vector>

// The standard controls under a visual style: each draws the theme's parts for its state, follows
// a switch of the look live, and is pixel for pixel its classic self once the style is off.

namespace {

// A colour the present style draws a part with.
std::uint32_t Ink(const wchar_t* themeClass, int part, int state, int property)
{
    const HTHEME theme = OpenThemeData(nullptr, themeClass);
    COLORREF colour = 0;
    EXPECT_EQ(GetThemeColor(theme, part, state, property, &colour), S_OK);
    (void)CloseThemeData(theme);
    return RgbOf(colour);
}

// A control of the page and one of its pixels that shows the style's part.
struct Probe {
    const char* name;
    HWND control;
    POINT at; // client coordinates; negative ones lie on the frame
    std::function<std::uint32_t()> ink;
};

class VisualStyleTest : public ControlTestHost {
protected:
    void SetUp() override
    {
        ControlTestHost::SetUp();
        InitCommonControls();
        SetVisualStyleSetting({.active = true, .colorName = "NORMALCOLOR"});
    }
    void TearDown() override
    {
        ResetVisualStyleSetting();
        ControlTestHost::TearDown();
    }

    HWND Child(const char* className, DWORD style, RECT rect, const char* text = "", DWORD exStyle = 0)
    {
        const HWND control =
            MakeChild(m_host, className, text, WS_CHILD | WS_VISIBLE | style, rect, ++m_nextId, exStyle);
        Pump();
        return control;
    }

    // One of each standard control, and where each shows its style.
    std::vector<Probe> MakePage()
    {
        const HWND push = Child(WC_BUTTONA, BS_PUSHBUTTON, {10, 10, 90, 35}, "Push");
        const HWND check = Child(WC_BUTTONA, BS_AUTOCHECKBOX, {10, 40, 100, 57}, "Check");
        const HWND radio = Child(WC_BUTTONA, BS_AUTORADIOBUTTON, {10, 60, 100, 77}, "Radio");
        const HWND group = Child(WC_BUTTONA, BS_GROUPBOX, {10, 80, 150, 140}, "Group");
        const HWND edit = Child(WC_EDITA, ES_AUTOHSCROLL, {160, 10, 260, 31}, "Text", WS_EX_CLIENTEDGE);
        const HWND combo = Child("ComboBox", CBS_DROPDOWNLIST, {160, 40, 280, 140});
        const HWND bar = Child(PROGRESS_CLASSA, 0, {160, 80, 280, 98});
        (void)SendMessageA(bar, PBM_SETPOS, 50, 0);
        const HWND readOnly = Child(WC_EDITA, ES_READONLY, {290, 10, 390, 31}, "Fixed", WS_EX_CLIENTEDGE);
        const HWND list = Child("ListBox", 0, {290, 40, 390, 100}, "", WS_EX_CLIENTEDGE);
        const HWND view = Child(WC_LISTVIEWA, LVS_REPORT, {290, 110, 390, 170}, "", WS_EX_CLIENTEDGE);
        const HWND picker = Child(DATETIMEPICK_CLASSA, 0, {160, 150, 280, 171}, "", WS_EX_CLIENTEDGE);
        const HWND tabs = Tabs({10, 180, 200, 260});
        const HWND scrollBar = ScrollBar({400, 10, 417, 110});
        const HWND memo = Child(WC_EDITA, ES_MULTILINE | WS_VSCROLL, {210, 180, 330, 260}, "Memo", WS_EX_CLIENTEDGE);
        const HWND slider = Child(TRACKBAR_CLASSA, 0, {340, 180, 460, 210});
        RECT sliderThumb{};
        (void)SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&sliderThumb));
        RECT memoClient{};
        (void)GetClientRect(memo, &memoClient);
        RECT comboClient{};
        (void)GetClientRect(combo, &comboClient);
        const int middle = comboClient.bottom / 2;
        const int dropLeft = comboClient.right - 2 - GetSystemMetrics(SM_CXVSCROLL);
        RECT pickerClient{};
        (void)GetClientRect(picker, &pickerClient);
        const POINT pickerDrop{pickerClient.right - GetSystemMetrics(SM_CXVSCROLL), pickerClient.bottom / 2};
        Pump();
        const auto border = [](const wchar_t* themeClass, int part, int state) {
            return [=] { return Ink(themeClass, part, state, TMT_BORDERCOLOR); };
        };
        return {
            {"push button", push, {0, 12}, border(L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL)},
            {"check box", check, {0, 8}, border(L"BUTTON", BP_CHECKBOX, CBS_UNCHECKEDNORMAL)},
            {"radio button", radio, {6, 2}, border(L"BUTTON", BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL)},
            {"group box", group, {0, 40}, border(L"BUTTON", BP_GROUPBOX, GBS_NORMAL)},
            {"edit", edit, {-2, 10}, border(L"EDIT", EP_EDITTEXT, ETS_NORMAL)},
            {"combo box field", combo, {0, middle}, border(L"EDIT", EP_EDITTEXT, ETS_NORMAL)},
            {"combo box button", combo, {dropLeft, middle}, border(L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL)},
            {"read-only edit", readOnly, {-2, 10}, border(L"EDIT", EP_EDITTEXT, ETS_READONLY)},
            // Inside the border the field takes the read-only look too.
            {"read-only edit's field",
             readOnly,
             {-1, 10},
             [] { return Ink(L"EDIT", EP_EDITTEXT, ETS_READONLY, TMT_FILLCOLOR); }},
            {"list box", list, {-2, 10}, border(L"EDIT", EP_EDITTEXT, ETS_NORMAL)},
            {"list view", view, {10, -2}, border(L"EDIT", EP_EDITTEXT, ETS_NORMAL)},
            {"date picker", picker, {-2, 10}, border(L"EDIT", EP_EDITTEXT, ETS_NORMAL)},
            {"date picker button", picker, pickerDrop, border(L"COMBOBOX", CP_DROPDOWNBUTTON, CBXS_NORMAL)},
            {"progress bar", bar, {0, 9}, border(L"PROGRESS", PP_BAR, 1)},
            // The middle row of the first chunk, a pixel clear of the frame.
            {"progress chunk", bar, {4, 8}, [] { return Ink(L"PROGRESS", PP_CHUNK, 1, TMT_FILLCOLOR); }},
            {"scroll bar's arrow", scrollBar, {0, 8}, border(L"SCROLLBAR", SBP_ARROWBTN, ABS_UPNORMAL)},
            // Its one line leaves nothing to scroll: the bar is disabled.
            {"window's scroll bar", memo, {memoClient.right, 8}, border(L"SCROLLBAR", SBP_ARROWBTN, ABS_UPDISABLED)},
            {"track bar's thumb",
             slider,
             {sliderThumb.left, sliderThumb.top + 6},
             border(L"TRACKBAR", TKP_THUMBBOTTOM, TUS_NORMAL)},
            {"tab control's pane", tabs, {0, 70}, border(L"TAB", TABP_PANE, 1)},
            // The foot of the selected tab covers the pane's border: it joins the pane.
            {"selected tab",
             tabs,
             {10, SelectedFoot(tabs)},
             [] { return Ink(L"TAB", TABP_TABITEM, TIS_SELECTED, TMT_FILLCOLOR); }},
        };
    }

    // A tab control with three tabs, the first selected.
    HWND Tabs(RECT rect)
    {
        const HWND tabs = Child(WC_TABCONTROLA, 0, rect);
        for (const char* text : {"One", "Two", "Three"}) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(text);
            (void)SendMessageA(tabs, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&item));
        }
        Pump();
        return tabs;
    }

    // A vertical scroll bar control over a range of 0 to 100, ten to a page.
    HWND ScrollBar(RECT rect)
    {
        const HWND bar = Child(WC_SCROLLBARA, SBS_VERT, rect);
        const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
        (void)SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
        Pump();
        return bar;
    }

    static RECT TabRect(HWND tabs, int index)
    {
        RECT rect{};
        (void)SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // The row of the pane's top border, under the selected tab's foot.
    static int SelectedFoot(HWND tabs) { return TabRect(tabs, 0).bottom; }

    // Every pixel of a control and its frame, as shown.
    [[nodiscard]] std::vector<std::uint32_t> Pixels(HWND control) const
    {
        RECT client{};
        (void)GetClientRect(control, &client);
        std::vector<std::uint32_t> pixels;
        for (int y = -2; y < client.bottom + 2; ++y)
            for (int x = -2; x < client.right + 2; ++x)
                pixels.push_back(Shown(control, {x, y}));
        return pixels;
    }

    // The pixels of `area` (client coordinates) that differ from the part drawn over `area` on the
    // host's face; none when the control shows exactly the theme's part in that state. Only
    // `shown` of it is compared (all of it when empty), where no caption lies.
    [[nodiscard]] int Mismatches(HWND control, RECT area, int part, int state, RECT shown = {}) const
    {
        return Mismatches(control, L"BUTTON", area, part, state, shown);
    }
    [[nodiscard]] int Mismatches(HWND control, const wchar_t* themeClass, RECT area, int part, int state,
                                 RECT shown) const
    {
        if (IsRectEmpty(&shown))
            shown = area;
        const GdiObject<HBITMAP> bitmap(CreateBitmap(area.right, area.bottom, 1, 32, nullptr));
        const MemoryDC dc(nullptr, bitmap.Get());
        const RECT all{0, 0, area.right, area.bottom};
        (void)FillRect(dc.Handle(), &all, GetSysColorBrush(COLOR_BTNFACE));
        const HTHEME theme = OpenThemeData(control, themeClass);
        EXPECT_EQ(DrawThemeBackground(theme, dc.Handle(), part, state, &area, nullptr), S_OK);
        (void)CloseThemeData(theme);
        int mismatches = 0;
        for (int y = shown.top; y < shown.bottom; ++y)
            for (int x = shown.left; x < shown.right; ++x)
                mismatches += Shown(control, {x, y}) != RgbOf(GetPixel(dc.Handle(), x, y));
        return mismatches;
    }

    // The pointer moves over a point of a window, no button held.
    void Hover(HWND window, POINT client)
    {
        m_display->InjectMouseMove(TopLevelId(window), InTopLevel(window, client));
        Pump();
    }

    int m_nextId = 100;
};

TEST_F(VisualStyleTest, EachStandardControlDrawsTheStylesPartsInEveryScheme)
{
    const std::vector<Probe> page = MakePage();
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SCOPED_TRACE(scheme);
        SwitchVisualStyle(TRUE, scheme);
        Pump();
        for (const Probe& probe : page)
            EXPECT_EQ(Shown(probe.control, probe.at), probe.ink()) << probe.name;
    }
}

// The button's part follows its state: the pointer over it (until it leaves), the mouse holding
// it down, the button Enter clicks, a disabled one; a check box's glyph shows its check too.
TEST_F(VisualStyleTest, ButtonsShowTheStylesStateForHotPressedDefaultedAndDisabled)
{
    const HWND push = Child(WC_BUTTONA, BS_PUSHBUTTON, {10, 10, 90, 35}, "Push");
    const HWND defaulted = Child(WC_BUTTONA, BS_DEFPUSHBUTTON, {100, 10, 180, 35}, "Default");
    const HWND check = Child(WC_BUTTONA, BS_AUTOCHECKBOX, {10, 40, 100, 57}, "Check");
    const RECT face{0, 0, 80, 25};
    const RECT glyph{0, 2, 13, 15};
    const RECT edgeStrip{0, 0, 3, 25}; // left of the caption and the focus rectangle
    EXPECT_EQ(Mismatches(push, face, BP_PUSHBUTTON, PBS_NORMAL, edgeStrip), 0);
    EXPECT_EQ(Mismatches(defaulted, face, BP_PUSHBUTTON, PBS_DEFAULTED, edgeStrip), 0);

    Hover(push, {40, 12});
    EXPECT_EQ(Mismatches(push, face, BP_PUSHBUTTON, PBS_HOT, edgeStrip), 0);
    Press(push, {40, 12}, true);
    Pump();
    EXPECT_EQ(Mismatches(push, face, BP_PUSHBUTTON, PBS_PRESSED, edgeStrip), 0);
    Press(push, {40, 12}, false);
    Pump();
    Hover(check, {6, 8});
    EXPECT_EQ(Mismatches(push, face, BP_PUSHBUTTON, PBS_NORMAL, edgeStrip), 0) << "the pointer left";
    EXPECT_EQ(Mismatches(check, glyph, BP_CHECKBOX, CBS_UNCHECKEDHOT), 0);

    (void)SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    (void)EnableWindow(push, FALSE);
    Hover(defaulted, {40, 12});
    EXPECT_EQ(Mismatches(check, glyph, BP_CHECKBOX, CBS_CHECKEDNORMAL), 0);
    EXPECT_EQ(Mismatches(push, face, BP_PUSHBUTTON, PBS_DISABLED, edgeStrip), 0);
    // A disabled caption is in the style's ink, not embossed in white as the classic one is.
    const std::uint32_t ink = Ink(L"BUTTON", BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR);
    int inked = 0;
    int white = 0;
    for (int y = 0; y < face.bottom; ++y)
        for (int x = 0; x < face.right; ++x) {
            inked += Shown(push, {x, y}) == ink;
            white += Shown(push, {x, y}) == 0xFFFFFF;
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(white, 0);
}

// A button held down and dragged off shows its plain look, not the hot one, until the pointer
// comes back over it and it shows pressed again.
TEST_F(VisualStyleTest, AButtonDraggedOffWhileHeldIsNotHot)
{
    struct Case {
        const char* name;
        DWORD style;
        RECT bounds;
        RECT area;  // where the part lies
        RECT shown; // the piece of it clear of the caption
        int part;
        int normal;
        int pressed;
    };
    const Case cases[] = {
        {"push button",
         BS_PUSHBUTTON,
         {10, 10, 90, 35},
         {0, 0, 80, 25},
         {0, 0, 3, 25},
         BP_PUSHBUTTON,
         PBS_NORMAL,
         PBS_PRESSED},
        {"check box",
         BS_AUTOCHECKBOX,
         {10, 10, 100, 27},
         {0, 2, 13, 15},
         {},
         BP_CHECKBOX,
         CBS_UNCHECKEDNORMAL,
         CBS_UNCHECKEDPRESSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND button = Child(WC_BUTTONA, c.style, c.bounds, "Held");
        Hover(button, {40, 12});
        Press(button, {40, 12}, true);
        Move(button, {250, 150});
        EXPECT_EQ(Mismatches(button, c.area, c.part, c.normal, c.shown), 0) << "dragged off";
        Move(button, {40, 12});
        EXPECT_EQ(Mismatches(button, c.area, c.part, c.pressed, c.shown), 0) << "back over it";
        Move(button, {250, 150});
        Press(button, {250, 150}, false);
        EXPECT_EQ(Mismatches(button, c.area, c.part, c.normal, c.shown), 0) << "let go off it";
        (void)DestroyWindow(button);
    }
}

// The combo box's drop-down button is hot while the pointer is over the combo.
TEST_F(VisualStyleTest, AComboBoxsDropDownButtonIsHotWhileThePointerIsOverIt)
{
    const HWND combo = Child("ComboBox", CBS_DROPDOWNLIST, {10, 10, 130, 100});
    RECT client{};
    (void)GetClientRect(combo, &client);
    const RECT button{client.right - 2 - GetSystemMetrics(SM_CXVSCROLL), 2, client.right - 2, client.bottom - 2};
    // Inside the button's border, whose corners show the field below.
    const RECT face{button.left + 1, button.top + 1, button.right - 1, button.bottom - 1};
    EXPECT_EQ(Mismatches(combo, L"COMBOBOX", button, CP_DROPDOWNBUTTON, CBXS_NORMAL, face), 0);
    Hover(combo, {button.left + 4, client.bottom / 2});
    EXPECT_EQ(Mismatches(combo, L"COMBOBOX", button, CP_DROPDOWNBUTTON, CBXS_HOT, face), 0);
    Hover(m_host, {300, 250});
    EXPECT_EQ(Mismatches(combo, L"COMBOBOX", button, CP_DROPDOWNBUTTON, CBXS_NORMAL, face), 0) << "the pointer left";
}

// An up-down's arrows are the style's spin buttons: the one under the pointer hot, the one held
// down pressed, both disabled with the control.
TEST_F(VisualStyleTest, AnUpDownsArrowsAreTheStylesSpinButtonsInTheirStates)
{
    const HWND upDown = Child(UPDOWN_CLASSA, 0, {10, 10, 26, 41});
    const RECT up{0, 0, 16, 15};
    const RECT down{0, 15, 16, 31};
    const auto shows = [&](int upState, int downState) {
        return Mismatches(upDown, L"SPIN", up, SPNP_UP, upState, {}) +
               Mismatches(upDown, L"SPIN", down, SPNP_DOWN, downState, {});
    };
    EXPECT_EQ(shows(UPS_NORMAL, DNS_NORMAL), 0);
    Hover(upDown, {8, 5});
    EXPECT_EQ(shows(UPS_HOT, DNS_NORMAL), 0);
    Hover(upDown, {8, 25});
    EXPECT_EQ(shows(UPS_NORMAL, DNS_HOT), 0);
    Press(upDown, {8, 25}, true);
    Pump();
    EXPECT_EQ(shows(UPS_NORMAL, DNS_PRESSED), 0);
    Press(upDown, {8, 25}, false);
    Hover(m_host, {300, 250});
    EXPECT_EQ(shows(UPS_NORMAL, DNS_NORMAL), 0) << "the pointer left";
    (void)EnableWindow(upDown, FALSE);
    Pump();
    EXPECT_EQ(shows(UPS_DISABLED, DNS_DISABLED), 0);
}

// A header's items, and the empty space past the last, are the style's header items; the one
// held down is pressed.
TEST_F(VisualStyleTest, AHeadersItemsAreTheStylesHeaderItems)
{
    const HWND header = Child(WC_HEADERA, HDS_BUTTONS, {10, 60, 210, 80});
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 80;
    item.pszText = const_cast<char*>("Name");
    (void)SendMessageA(header, HDM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    Pump();
    const RECT first{0, 0, 80, 20};
    const RECT edgeStrip{0, 0, 3, 20}; // left of the caption
    const RECT rest{80, 0, 200, 20};
    EXPECT_EQ(Mismatches(header, L"HEADER", first, HP_HEADERITEM, HIS_NORMAL, edgeStrip), 0);
    EXPECT_EQ(Mismatches(header, L"HEADER", rest, HP_HEADERITEM, HIS_NORMAL, {}), 0);
    Press(header, {40, 10}, true);
    Pump();
    EXPECT_EQ(Mismatches(header, L"HEADER", first, HP_HEADERITEM, HIS_PRESSED, edgeStrip), 0);
    Press(header, {40, 10}, false);
    Pump();
}

// A status bar's panes lie flat, a divider between them, and its gripper is the style's; the
// last pane, beside the gripper, has no divider.
TEST_F(VisualStyleTest, AStatusBarsPanesAndGripperAreTheStyles)
{
    const HWND bar = Child(STATUSCLASSNAMEA, SBARS_SIZEGRIP, {0, 0, 0, 0});
    const int rights[] = {100, -1};
    (void)SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights));
    Pump();
    RECT first{};
    (void)SendMessageA(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
    RECT last{};
    (void)SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&last));
    RECT client{};
    (void)GetClientRect(bar, &client);
    const int grip = GetSystemMetrics(SM_CXVSCROLL);
    const RECT gripper{client.right - grip, client.bottom - grip, client.right, client.bottom};
    const RECT divider{first.right - 2, first.top, first.right, first.bottom};
    const RECT lastEdge{last.right - 2, last.top, last.right, gripper.top};
    EXPECT_EQ(Mismatches(bar, L"STATUS", first, SP_PANE, 1, divider), 0);
    EXPECT_EQ(Mismatches(bar, L"STATUS", last, SP_GRIPPERPANE, 1, lastEdge), 0);
    EXPECT_EQ(Mismatches(bar, L"STATUS", gripper, SP_GRIPPER, 1, {}), 0);
}

// Where a hit-test answer lies on a top-level window, in window coordinates, and the colour a
// window point shows.
RECT HitArea(HWND window, LRESULT hit)
{
    RECT frame{};
    (void)GetWindowRect(window, &frame);
    RECT area{frame.right, frame.bottom, frame.left, frame.top};
    for (int y = frame.top; y < frame.bottom; ++y)
        for (int x = frame.left; x < frame.right; ++x)
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) == hit)
                area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                        std::max(area.bottom, y + 1)};
    (void)OffsetRect(&area, -frame.left, -frame.top);
    return area;
}

// A window's caption is the style's; a caption button the window does not offer is the style's
// disabled button, the others its normal ones.
TEST_F(VisualStyleTest, ACaptionAndItsButtonsAreTheStyles)
{
    const HWND window = MakeHostWindow("StyledCaption", DefWindowProcA, COLOR_BTNFACE,
                                       WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, {50, 50, 350, 250},
                                       "Title");
    Pump();
    RECT frame{};
    (void)GetWindowRect(window, &frame);
    POINT client{0, 0};
    (void)ClientToScreen(window, &client);
    const auto shown = [&](int x, int y) {
        return ShownPixel(*m_display, window, {x - (client.x - frame.left), y - (client.y - frame.top)});
    };
    const bool active = GetActiveWindow() == window;
    const RECT caption = HitArea(window, HTCAPTION);
    EXPECT_EQ(shown(caption.left + 60, caption.top),
              Ink(L"WINDOW", WP_CAPTION, active ? CS_ACTIVE : CS_INACTIVE, TMT_FILLCOLOR));
    struct Case {
        LRESULT hit;
        int part;
        int state;
    };
    const int live = active ? CBS_NORMAL : CBS_INACTIVE;
    for (const Case& c : {Case{HTMINBUTTON, WP_MINBUTTON, live}, Case{HTMAXBUTTON, WP_MAXBUTTON, CBS_DISABLED},
                          Case{HTCLOSE, WP_CLOSEBUTTON, live}}) {
        SCOPED_TRACE(c.part);
        const RECT button = HitArea(window, c.hit);
        ASSERT_FALSE(IsRectEmpty(&button));
        const GdiObject<HBITMAP> bitmap(CreateBitmap(button.right, button.bottom, 1, 32, nullptr));
        const MemoryDC dc(nullptr, bitmap.Get());
        const HTHEME theme = OpenThemeData(nullptr, L"WINDOW");
        EXPECT_EQ(DrawThemeBackground(theme, dc.Handle(), c.part, c.state, &button, nullptr), S_OK);
        (void)CloseThemeData(theme);
        int mismatches = 0;
        for (int y = button.top + 1; y < button.bottom - 1; ++y)
            for (int x = button.left + 1; x < button.right - 1; ++x)
                mismatches += shown(x, y) != RgbOf(GetPixel(dc.Handle(), x, y));
        EXPECT_EQ(mismatches, 0);
    }
    (void)DestroyWindow(window);
}

// A tab control's tabs are the style's tabs: the one under the pointer hot until it leaves, the
// selected one standing forward over the pane, all disabled with the control.
TEST_F(VisualStyleTest, ATabControlsTabsAreTheStylesTabsInTheirStates)
{
    const HWND tabs = Tabs({10, 10, 250, 110});
    const RECT second = TabRect(tabs, 1);
    // The right edge and the top band of the second tab, clear of its caption and of the
    // selected tab, which stands two pixels out over its neighbours.
    const auto shows = [&](int state) {
        const RECT edge{second.right - 3, second.top, second.right, second.bottom};
        const RECT band{second.left + 3, second.top, second.right, second.top + 3};
        return Mismatches(tabs, L"TAB", second, TABP_TABITEM, state, edge) +
               Mismatches(tabs, L"TAB", second, TABP_TABITEM, state, band);
    };
    EXPECT_EQ(shows(TIS_NORMAL), 0);
    Hover(tabs, {second.left + 4, second.top + 4});
    EXPECT_EQ(shows(TIS_HOT), 0);
    Hover(m_host, {300, 250});
    EXPECT_EQ(shows(TIS_NORMAL), 0) << "the pointer left";

    RECT first = TabRect(tabs, 0);
    first = {first.left - 2, first.top - 2, first.right + 2, first.bottom + 1};
    const RECT firstEdge{first.left, first.top, first.left + 3, first.bottom};
    EXPECT_EQ(Mismatches(tabs, L"TAB", first, TABP_TABITEMLEFTEDGE, TIS_SELECTED, firstEdge), 0);
    RECT client{};
    (void)GetClientRect(tabs, &client);
    const RECT pane{0, second.bottom, client.right, client.bottom};
    const RECT paneRight{client.right - 3, pane.top, client.right, client.bottom};
    EXPECT_EQ(Mismatches(tabs, L"TAB", pane, TABP_PANE, 1, paneRight), 0);

    (void)EnableWindow(tabs, FALSE);
    Pump();
    EXPECT_EQ(shows(TIS_DISABLED), 0);
    EXPECT_EQ(Mismatches(tabs, L"TAB", first, TABP_TABITEMLEFTEDGE, TIS_DISABLED, firstEdge), 0)
        << "the selected tab loses its accent";
}

// A scroll bar's arrows, thumb and track are the style's: the part under the pointer hot until it
// leaves, the part held down pressed, all disabled with the bar.
TEST_F(VisualStyleTest, AScrollBarsPartsAreTheStylesInTheirStates)
{
    const HWND bar = ScrollBar({10, 10, 27, 210});
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    (void)SendMessageA(bar, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int arrow = info.dxyLineButton;
    const RECT up{0, 0, 17, arrow};
    const RECT down{0, 200 - arrow, 17, 200};
    const RECT thumb{0, info.xyThumbTop, 17, info.xyThumbBottom};
    const RECT thumbEdge{0, info.xyThumbTop, 3, info.xyThumbBottom}; // beside its gripper
    const RECT track{0, info.xyThumbBottom, 17, 200 - arrow};
    const auto shows = [&](int upState, int downState, int thumbState, int trackState) {
        return Mismatches(bar, L"SCROLLBAR", up, SBP_ARROWBTN, upState, {}) +
               Mismatches(bar, L"SCROLLBAR", down, SBP_ARROWBTN, downState, {}) +
               Mismatches(bar, L"SCROLLBAR", thumb, SBP_THUMBBTNVERT, thumbState, thumbEdge) +
               Mismatches(bar, L"SCROLLBAR", track, SBP_UPPERTRACKVERT, trackState, {});
    };
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNNORMAL, SCRBS_NORMAL, SCRBS_NORMAL), 0);
    Hover(bar, {8, 200 - arrow / 2});
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNHOT, SCRBS_NORMAL, SCRBS_NORMAL), 0);
    Hover(bar, {8, (info.xyThumbTop + info.xyThumbBottom) / 2});
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNNORMAL, SCRBS_HOT, SCRBS_NORMAL), 0);
    Hover(m_host, {300, 250});
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNNORMAL, SCRBS_NORMAL, SCRBS_NORMAL), 0) << "the pointer left";
    // A disabled bar has no thumb: the track runs between the arrows.
    (void)EnableWindow(bar, FALSE);
    Pump();
    const RECT middle{0, arrow, 17, 200 - arrow};
    EXPECT_EQ(Mismatches(bar, L"SCROLLBAR", up, SBP_ARROWBTN, ABS_UPDISABLED, {}) +
                  Mismatches(bar, L"SCROLLBAR", middle, SBP_LOWERTRACKVERT, SCRBS_DISABLED, {}),
              0);
}

// A window's own scroll bar follows the pointer over its frame: the arrow under the pointer is hot
// until the pointer moves to another piece, into the client area or off the window.
TEST_F(VisualStyleTest, AWindowsScrollBarShowsThePieceUnderThePointerHot)
{
    std::string lines;
    for (int line = 0; line < 30; ++line)
        lines += "line\r\n";
    const HWND memo = Child(WC_EDITA, ES_MULTILINE | WS_VSCROLL, {10, 10, 130, 210}, lines.c_str());
    RECT client{};
    (void)GetClientRect(memo, &client);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const RECT up{client.right, 0, client.right + width, arrow};
    const RECT down{client.right, client.bottom - arrow, client.right + width, client.bottom};
    const auto shows = [&](int upState, int downState) {
        return Mismatches(memo, L"SCROLLBAR", up, SBP_ARROWBTN, upState, {}) +
               Mismatches(memo, L"SCROLLBAR", down, SBP_ARROWBTN, downState, {});
    };
    const POINT onDown{client.right + width / 2, client.bottom - arrow / 2};
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNNORMAL), 0);
    Hover(memo, onDown);
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNHOT), 0);
    Hover(memo, {client.right + width / 2, arrow / 2});
    EXPECT_EQ(shows(ABS_UPHOT, ABS_DOWNNORMAL), 0) << "moved to the other arrow";
    Hover(memo, {20, 20});
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNNORMAL), 0) << "moved into the client area";
    Hover(memo, onDown);
    Hover(m_host, {300, 250});
    EXPECT_EQ(shows(ABS_UPNORMAL, ABS_DOWNNORMAL), 0) << "moved off the window";
}

// A track bar's channel and thumb are the style's; the thumb points at one-sided tick marks, is
// hot under the pointer until it leaves, pressed while dragged, focused with the focus, and
// disabled with the bar.
TEST_F(VisualStyleTest, ATrackBarsChannelAndThumbAreTheStylesInTheirStates)
{
    const HWND horizontal = Child(TRACKBAR_CLASSA, 0, {10, 10, 210, 45});
    const HWND vertical = Child(TRACKBAR_CLASSA, TBS_VERT | TBS_LEFT, {220, 10, 255, 210});
    const HWND both = Child(TRACKBAR_CLASSA, TBS_BOTH, {10, 60, 210, 95});
    const auto rectOf = [](HWND bar, UINT message) {
        RECT rect{};
        (void)SendMessageA(bar, message, 0, reinterpret_cast<LPARAM>(&rect));
        return rect;
    };
    const RECT thumb = rectOf(horizontal, TBM_GETTHUMBRECT);
    const auto shows = [&](HWND bar, int part, int state) {
        return Mismatches(bar, L"TRACKBAR", rectOf(bar, TBM_GETTHUMBRECT), part, state, {});
    };
    EXPECT_EQ(shows(horizontal, TKP_THUMBBOTTOM, TUS_NORMAL), 0);
    EXPECT_EQ(shows(vertical, TKP_THUMBLEFT, TUS_NORMAL), 0);
    EXPECT_EQ(shows(both, TKP_THUMB, TUS_NORMAL), 0);
    const RECT channel = rectOf(horizontal, TBM_GETCHANNELRECT);
    const RECT pastThumb{thumb.right, channel.top, channel.right, channel.bottom};
    EXPECT_EQ(Mismatches(horizontal, L"TRACKBAR", channel, TKP_TRACK, TKS_NORMAL, pastThumb), 0);

    const POINT onThumb{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    Hover(horizontal, onThumb);
    EXPECT_EQ(shows(horizontal, TKP_THUMBBOTTOM, TUS_HOT), 0);
    Hover(m_host, {300, 250});
    EXPECT_EQ(shows(horizontal, TKP_THUMBBOTTOM, TUS_NORMAL), 0) << "the pointer left";
    Press(horizontal, onThumb, true);
    Pump();
    EXPECT_EQ(shows(horizontal, TKP_THUMBBOTTOM, TUS_PRESSED), 0);
    Press(horizontal, onThumb, false);
    Hover(m_host, {300, 250});
    EXPECT_EQ(shows(horizontal, TKP_THUMBBOTTOM, TUS_FOCUSED), 0) << "the press gave it the focus";
    (void)EnableWindow(horizontal, FALSE);
    Pump();
    EXPECT_EQ(shows(horizontal, TKP_THUMBBOTTOM, TUS_DISABLED), 0);
}

// Switched on and off live, every control repaints in the new look; off again, it is exactly
// what it was before the style was ever installed.
TEST_F(VisualStyleTest, ASwitchRepaintsEveryControlAndTheClassicLookComesBackUnchanged)
{
    SetVisualStyleSetting({.active = false});
    winapi_user::SetButtonStyle(nullptr);
    const std::vector<Probe> page = MakePage();
    std::vector<std::vector<std::uint32_t>> classic;
    for (const Probe& probe : page)
        classic.push_back(Pixels(probe.control));

    InitCommonControls();
    (void)RedrawWindow(m_host, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    for (std::size_t i = 0; i < page.size(); ++i)
        EXPECT_EQ(Pixels(page[i].control), classic[i]) << page[i].name << " with the style installed but off";

    SwitchVisualStyle(TRUE, "HOMESTEAD");
    Pump();
    for (const Probe& probe : page)
        EXPECT_EQ(Shown(probe.control, probe.at), probe.ink()) << probe.name;

    SwitchVisualStyle(FALSE, nullptr);
    Pump();
    for (std::size_t i = 0; i < page.size(); ++i)
        EXPECT_EQ(Pixels(page[i].control), classic[i]) << page[i].name << " back in the classic look";
}

// The windows of other threads only hear a posted WM_THEMECHANGED: each control repaints itself,
// frame included, on the message alone.
TEST_F(VisualStyleTest, WmThemeChangedAloneRepaintsEachControl)
{
    SetVisualStyleSetting({.active = false});
    const std::vector<Probe> page = MakePage();
    SetVisualStyleSetting({.active = true, .colorName = "METALLIC"});
    for (const Probe& probe : page)
        (void)PostMessageA(probe.control, WM_THEMECHANGED, 0, 0);
    Pump();
    for (const Probe& probe : page)
        EXPECT_EQ(Shown(probe.control, probe.at), probe.ink()) << probe.name;
}

} // namespace
