/*
 * Tests the theme service only through its public calls. SetUp turns a style on in the blue
 * scheme, and TearDown resets the setting. Parts are drawn onto white 32-bit memory surfaces and
 * read back pixel by pixel. Colours from GetThemeColor are compared with painted pixels, and the
 * looks of different states or schemes are checked to be pairwise distinct through AllApart. The
 * last two tests build real windows to check DrawThemeParentBackground and what SwitchVisualStyle
 * sends and stores.
 */
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/devices/WinReg.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/windows/HeadlessWindows.h"
#include "tests/support/windows/MessageLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A white surface to draw parts on.
class Surface {
public:
    // Selects a width×height, 32-bit bitmap into a memory DC. m_dc's initialiser uses m_bitmap,
    // which works only because m_bitmap is declared first.
    Surface(int width, int height)
        : m_bitmap(CreateBitmap(width, height, 1, 32, nullptr)), m_dc(nullptr, m_bitmap.Get())
    {
        // Starts all white, so the tests can tell untouched pixels (white) from drawn ones.
        const RECT all{0, 0, width, height};
        const GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
        (void)FillRect(m_dc.Handle(), &all, white.Get());
    }
    [[nodiscard]] HDC Dc() const { return m_dc.Handle(); }
    [[nodiscard]] COLORREF At(int x, int y) const { return GetPixel(m_dc.Handle(), x, y); }

private:
    // Declared before m_dc, so it is constructed before the DC that selects it and destroyed after
    // that DC.
    GdiObject<HBITMAP> m_bitmap;
    MemoryDC m_dc;
};

// Owns one theme handle for a scope. Copying is deleted so that each handle opened here is closed
// exactly once.
class Theme {
public:
    explicit Theme(const wchar_t* classList) : m_theme(OpenThemeData(nullptr, classList)) {}
    // The result of CloseThemeData is discarded, including when OpenThemeData returned null.
    ~Theme() { (void)CloseThemeData(m_theme); }
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;
    [[nodiscard]] HTHEME Get() const { return m_theme; }
    // A failing GetThemeColor is a non-fatal expectation, so the test continues. colour starts at
    // 0 so it is never read uninitialised.
    [[nodiscard]] COLORREF Color(int part, int state, int property) const
    {
        COLORREF colour = 0;
        EXPECT_EQ(GetThemeColor(m_theme, part, state, property, &colour), S_OK);
        return colour;
    }

private:
    HTHEME m_theme;
};

class ThemeServiceTest : public ::testing::Test {
protected:
    // Each test starts from the same state: a headless display and the blue scheme switched on.
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        SetVisualStyleSetting({.active = true, .colorName = "NORMALCOLOR"});
    }
    // Resets the setting so that a scheme or an off switch chosen by one test does not carry into
    // the next.
    void TearDown() override { ResetVisualStyleSetting(); }
};

// Every pixel of the part in the state, drawn over `rect` on white.
std::vector<COLORREF> LookOf(const Theme& theme, int part, int state, const RECT& rect)
{
    // The surface is rect.right × rect.bottom, so the rect must start at or after the origin. The
    // pixels read back include any margin left of or above the rect.
    Surface surface(rect.right, rect.bottom);
    EXPECT_EQ(DrawThemeBackground(theme.Get(), surface.Dc(), part, state, &rect, nullptr), S_OK) << state;
    std::vector<COLORREF> look;
    for (int y = 0; y < rect.bottom; ++y)
        for (int x = 0; x < rect.right; ++x)
            look.push_back(surface.At(x, y));
    return look;
}

// Whether no two of the values are alike.
template <typename T>
bool AllApart(std::vector<T> values)
{
    // Takes a copy, sorts it and looks for equal neighbours, so it works for COLORREFs and for
    // whole looks, which compare element by element. An empty or one-element list counts as all
    // apart.
    std::ranges::sort(values);
    return std::adjacent_find(values.begin(), values.end()) == values.end();
}

// Whether the part looks different in each of the states, drawn over `rect` on white.
bool StatesLookApart(const Theme& theme, int part, const std::vector<int>& states, const RECT& rect)
{
    // Each look is a full pixel vector. Two states pass only if they differ in at least one pixel.
    std::vector<std::vector<COLORREF>> looks;
    for (const int state : states)
        looks.push_back(LookOf(theme, part, state, rect));
    return AllApart(std::move(looks));
}

TEST_F(ThemeServiceTest, WithTheClassicLookNoThemeOpensAndEveryClassOpensWithAStyleOn)
{
    // With the style off, both activity queries are false and a class the style knows still gets
    // no theme.
    SetVisualStyleSetting({.active = false});
    EXPECT_FALSE(IsThemeActive());
    EXPECT_FALSE(IsAppThemed());
    EXPECT_EQ(OpenThemeData(nullptr, L"BUTTON"), nullptr);

    SetVisualStyleSetting({.active = true});
    EXPECT_TRUE(IsThemeActive());
    EXPECT_TRUE(IsAppThemed());
    // Covers classes named in any case, and a list whose first entry is unknown
    // ("TreeView;Button"), which opens the first class the style knows.
    for (const wchar_t* list : {L"BUTTON", L"edit", L"ComboBox", L"PROGRESS", L"TreeView;Button", L"Header", L"spin",
                                L"ToolBar", L"Tab", L"ScrollBar", L"TRACKBAR", L"Status", L"Window"}) {
        const HTHEME theme = OpenThemeData(nullptr, list);
        EXPECT_NE(theme, nullptr);
        EXPECT_EQ(CloseThemeData(theme), S_OK);
        // Closing twice must fail the second time, so handles are not reused while closed.
        EXPECT_EQ(CloseThemeData(theme), E_HANDLE) << "a closed handle stays closed";
    }
    // A list with no known class gets null even while a style is on.
    EXPECT_EQ(OpenThemeData(nullptr, L"TreeView"), nullptr);
}

TEST_F(ThemeServiceTest, PartsAndStatesTheClassHasNotAndStaleHandlesFailTheWin32Way)
{
    Surface surface(20, 20);
    const RECT rect{0, 0, 20, 20};
    const Theme button(L"BUTTON");
    // PBS_DEFAULTED is the push button's last state (5), so state 6 must fail.
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_PUSHBUTTON, PBS_DEFAULTED, &rect, nullptr), S_OK);
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_PUSHBUTTON, 6, &rect, nullptr), E_INVALIDARG);
    // The check box has twelve states, so the mixed-disabled state, 12, is the last valid one.
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_CHECKBOX, CBS_MIXEDDISABLED, &rect, nullptr), S_OK);
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_RADIOBUTTON, RBS_CHECKEDDISABLED + 1, &rect, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_GROUPBOX, GBS_DISABLED + 1, &rect, nullptr),
              E_INVALIDARG);
    // Part 5 is not a BUTTON part.
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), 5, 1, &rect, nullptr), E_INVALIDARG);
    // PP_CHUNK equals BP_CHECKBOX (3), so this call is a valid part with state 0. It fails because
    // states start at 1.
    EXPECT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), PP_CHUNK, 0, &rect, nullptr), E_INVALIDARG);
    const Theme progress(L"PROGRESS");
    EXPECT_EQ(DrawThemeBackground(progress.Get(), surface.Dc(), PP_CHUNKVERT, 1, &rect, nullptr), S_OK);
    COLORREF colour = 0;
    // 3899 is not one of the three property ids GetThemeColor answers.
    EXPECT_EQ(GetThemeColor(progress.Get(), PP_BAR, 1, 3899, &colour), E_INVALIDARG);

    // A handle that was really issued and then closed must fail in drawing and in colour queries
    // alike, just as a never-issued value does.
    const HTHEME stale = OpenThemeData(nullptr, L"EDIT");
    (void)CloseThemeData(stale);
    EXPECT_EQ(DrawThemeBackground(stale, surface.Dc(), EP_EDITTEXT, ETS_NORMAL, &rect, nullptr), E_HANDLE);
    EXPECT_EQ(GetThemeColor(stale, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, &colour), E_HANDLE);
    EXPECT_EQ(DrawThemeBackground(reinterpret_cast<HTHEME>(0x1234), surface.Dc(), 1, 1, &rect, nullptr), E_HANDLE);
}

// A push button's border is rounded (the corner pixel stays what was below); each state shows
// its own face just inside the border.
TEST_F(ThemeServiceTest, APushButtonShowsEachStateInsideARoundedBorder)
{
    const Theme button(L"BUTTON");
    const RECT rect{0, 0, 40, 20};
    std::vector<COLORREF> faces;
    for (int state : {PBS_NORMAL, PBS_HOT, PBS_PRESSED, PBS_DISABLED, PBS_DEFAULTED}) {
        SCOPED_TRACE(state);
        Surface surface(40, 20);
        ASSERT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_PUSHBUTTON, state, &rect, nullptr), S_OK);
        const COLORREF border = button.Color(BP_PUSHBUTTON, state, TMT_BORDERCOLOR);
        // The corner pixel stays white because the border is rounded, while (1,1) lies on the
        // curve.
        EXPECT_EQ(surface.At(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(surface.At(1, 1), border);
        EXPECT_EQ(surface.At(0, 10), border);
        EXPECT_EQ(surface.At(20, 19), border);
        // Samples the face one pixel inside the left border, at mid-height. Each of the five
        // states must give a different colour here.
        faces.push_back(surface.At(1, 10));
    }
    std::ranges::sort(faces);
    EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end())
        << "two states look alike just inside the border";
}

// The radio glyph is round: its corners keep what was below, its border touches the middle of
// each side, and the checked states have a dot of their own at the centre.
TEST_F(ThemeServiceTest, ARadioButtonIsARoundGlyphWithADotWhenChecked)
{
    const Theme button(L"BUTTON");
    // 13×13 is the glyph size that GetThemePartSize reports for the radio button.
    const RECT rect{0, 0, 13, 13};
    std::vector<COLORREF> centres;
    for (int state = RBS_UNCHECKEDNORMAL; state <= RBS_CHECKEDDISABLED; ++state) {
        SCOPED_TRACE(state);
        Surface surface(13, 13);
        ASSERT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_RADIOBUTTON, state, &rect, nullptr), S_OK);
        const COLORREF border = button.Color(BP_RADIOBUTTON, state, TMT_BORDERCOLOR);
        // The four corners, and (1,1) just inside the top-left corner, lie outside the circle.
        for (const POINT outside : {POINT{0, 0}, POINT{1, 1}, POINT{12, 0}, POINT{0, 12}, POINT{12, 12}})
            EXPECT_EQ(surface.At(outside.x, outside.y), RGB(255, 255, 255)) << outside.x << "," << outside.y;
        for (const POINT edge : {POINT{6, 0}, POINT{0, 6}, POINT{12, 6}, POINT{6, 12}})
            EXPECT_EQ(surface.At(edge.x, edge.y), border) << edge.x << "," << edge.y;
        centres.push_back(surface.At(6, 6));
    }
    // Row r pairs unchecked state r+1 with checked state r+5: the same column of normal, hot,
    // pressed or disabled. The centre pixel must differ between the two.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NE(centres[row], centres[row + 4]) << "checked and unchecked look alike";
        EXPECT_GT(GetGValue(centres[row]), 200) << "an unchecked glyph's face is light";
    }
    // A checked, disabled radio's text ink is the push button's disabled text ink.
    EXPECT_EQ(button.Color(BP_RADIOBUTTON, RBS_CHECKEDDISABLED, TMT_TEXTCOLOR),
              button.Color(BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR));
}

// Disabled glyphs stand on the dialog's face: their border must show on it in every scheme.
TEST_F(ThemeServiceTest, DisabledGlyphsKeepABorderThatShowsOnTheButtonFace)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A weighted lightness in 0–255: 30, 59 and 11 hundredths of red, green and blue.
    const auto lightness = [](COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; };
    const RECT rect{0, 0, 13, 13};
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        const Theme button(L"BUTTON");
        for (const auto& [part, state] :
             {std::pair{BP_CHECKBOX, CBS_UNCHECKEDDISABLED}, std::pair{BP_CHECKBOX, CBS_CHECKEDDISABLED},
              std::pair{BP_RADIOBUTTON, RBS_UNCHECKEDDISABLED}}) {
            SCOPED_TRACE(std::string(scheme) + " part " + std::to_string(part) + " state " + std::to_string(state));
            Surface surface(13, 13);
            // Fills the surface with the system button face instead of white, because disabled
            // glyphs are meant to be seen on that face.
            const GdiObject<HBRUSH> faceBrush(CreateSolidBrush(face));
            (void)FillRect(surface.Dc(), &rect, faceBrush.Get());
            ASSERT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), part, state, &rect, nullptr), S_OK);
            // The left border pixel, at mid-height, must be at least 32 lightness steps darker
            // than the face, in each scheme and for each disabled glyph.
            EXPECT_GE(lightness(face) - lightness(surface.At(0, 6)), 32) << "the left border on the face";
        }
    }
}

// A group box is only its rounded frame: what lies inside stays.
TEST_F(ThemeServiceTest, AGroupBoxIsAHollowRoundedFrame)
{
    const Theme button(L"BUTTON");
    for (int state : {GBS_NORMAL, GBS_DISABLED}) {
        SCOPED_TRACE(state);
        Surface surface(40, 30);
        const RECT rect{0, 0, 40, 30};
        ASSERT_EQ(DrawThemeBackground(button.Get(), surface.Dc(), BP_GROUPBOX, state, &rect, nullptr), S_OK);
        const COLORREF border = button.Color(BP_GROUPBOX, state, TMT_BORDERCOLOR);
        // Rules out a white border, which would make the checks of untouched white pixels below
        // meaningless.
        EXPECT_NE(border, RGB(255, 255, 255));
        EXPECT_EQ(surface.At(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(surface.At(1, 1), border);
        EXPECT_EQ(surface.At(20, 0), border);
        EXPECT_EQ(surface.At(39, 15), border);
        // The centre stays white: the group box draws no fill.
        EXPECT_EQ(surface.At(20, 15), RGB(255, 255, 255));
    }
}

// The caption of a group box is in its scheme's own ink, and greys out when disabled.
TEST_F(ThemeServiceTest, AGroupBoxCaptionIsInTheSchemesGroupInk)
{
    std::vector<COLORREF> captions;
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SCOPED_TRACE(scheme);
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        const Theme button(L"BUTTON");
        captions.push_back(button.Color(BP_GROUPBOX, GBS_NORMAL, TMT_TEXTCOLOR));
        // A group caption uses the scheme's GroupText, not the push button's text ink. When
        // disabled, it falls back to the shared disabled ink.
        EXPECT_NE(captions.back(), button.Color(BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR));
        EXPECT_EQ(button.Color(BP_GROUPBOX, GBS_DISABLED, TMT_TEXTCOLOR),
                  button.Color(BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR));
    }
    // The three schemes' caption inks must all differ.
    EXPECT_TRUE(AllApart(captions));
}

// A status bar's pane is flat with a divider at its right edge, the pane beside the gripper has
// none, and the gripper's dots fill the lower right corner in the scheme's ink.
TEST_F(ThemeServiceTest, StatusPanesAreFlatWithADividerAndTheGripperSitsInTheCorner)
{
    struct Case {
        int part;
        std::vector<POINT> inked; // in the border ink
        std::vector<POINT> clear; // left as they were
    };
    // On a 40×20 rect: the pane's divider sits at x 38 and stops short of the top and bottom rows.
    // The gripper pane has no divider. The gripper's dots run up and left from the lower right
    // corner, and the gaps between dots stay clear.
    const std::vector<Case> cases{
        {SP_PANE, {{38, 1}, {38, 10}, {38, 18}}, {{0, 10}, {20, 10}, {39, 10}, {38, 0}, {38, 19}}},
        {SP_GRIPPERPANE, {}, {{0, 0}, {20, 10}, {38, 10}, {39, 19}}},
        {SP_GRIPPER,
         {{36, 16}, {37, 17}, {32, 16}, {28, 16}, {36, 12}, {32, 12}, {36, 8}},
         {{0, 0}, {28, 8}, {28, 12}, {32, 8}, {20, 10}}},
    };
    std::vector<COLORREF> grippers;
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        const Theme status(L"STATUS");
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << scheme << " part " << c.part);
            Surface surface(40, 20);
            const RECT rect{0, 0, 40, 20};
            ASSERT_EQ(DrawThemeBackground(status.Get(), surface.Dc(), c.part, 1, &rect, nullptr), S_OK);
            // Status parts have a single state, so state 2 is refused.
            EXPECT_EQ(DrawThemeBackground(status.Get(), surface.Dc(), c.part, 2, &rect, nullptr), E_INVALIDARG);
            const COLORREF ink = status.Color(c.part, 1, TMT_BORDERCOLOR);
            for (const POINT p : c.inked)
                EXPECT_EQ(surface.At(p.x, p.y), ink) << p.x << "," << p.y;
            for (const POINT p : c.clear)
                EXPECT_EQ(surface.At(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
            // Records the gripper ink once per scheme. The three inks are compared after the loop.
            if (c.part == SP_GRIPPER)
                grippers.push_back(surface.At(36, 16));
        }
    }
    EXPECT_TRUE(AllApart(grippers));
}

TEST_F(ThemeServiceTest, TheSchemesDrawTheDropDownArrowAndTheBordersInTheirOwnInks)
{
    const RECT rect{0, 0, 16, 20};
    std::vector<COLORREF> arrows;
    std::vector<COLORREF> borders;
    std::vector<COLORREF> headerShades;
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SCOPED_TRACE(scheme);
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        const Theme combo(L"COMBOBOX");
        // The surface is one pixel larger than the rect, so pixels just past the rect stay
        // addressable.
        Surface surface(17, 21);
        ASSERT_EQ(DrawThemeBackground(combo.Get(), surface.Dc(), CP_DROPDOWNBUTTON, CBXS_NORMAL, &rect, nullptr), S_OK);
        arrows.push_back(surface.At(8, 10));
        // The centre pixel must differ from the button's fill, which shows that the arrow, and not
        // the face, was sampled.
        EXPECT_NE(arrows.back(), combo.Color(CP_DROPDOWNBUTTON, CBXS_NORMAL, TMT_FILLCOLOR));
        // Opens a temporary BUTTON theme and a temporary HEADER theme while the current scheme is
        // active, and closes each at the end of its expression.
        borders.push_back(Theme(L"BUTTON").Color(BP_PUSHBUTTON, PBS_NORMAL, TMT_BORDERCOLOR));
        headerShades.push_back(Theme(L"HEADER").Color(HP_HEADERITEM, HIS_NORMAL, TMT_BORDERCOLOR));
    }
    // Across the three schemes, the arrows, the button borders and the header shades must each be
    // three distinct colours.
    for (auto* inks : {&arrows, &borders, &headerShades}) {
        std::ranges::sort(*inks);
        EXPECT_EQ(std::adjacent_find(inks->begin(), inks->end()), inks->end());
    }
}

// Every state of the header item, the spin halves and the tool-bar button looks its own, and
// states past the last fail.
TEST_F(ThemeServiceTest, HeaderSpinAndToolBarPartsDrawEachOfTheirStatesApart)
{
    struct Case {
        const wchar_t* themeClass;
        const char* name;
        int part;
        int states;
    };
    const RECT rect{0, 0, 24, 18};
    for (const Case& c : {Case{L"HEADER", "header item", HP_HEADERITEM, 3}, Case{L"SPIN", "up", SPNP_UP, 4},
                          Case{L"SPIN", "down", SPNP_DOWN, 4}, Case{L"TOOLBAR", "tool-bar button", TP_BUTTON, 5}}) {
        SCOPED_TRACE(c.name);
        const Theme theme(c.themeClass);
        // Fills states with 1 through c.states, which are every state of the part.
        std::vector<int> states(static_cast<std::size_t>(c.states));
        std::iota(states.begin(), states.end(), 1);
        EXPECT_TRUE(StatesLookApart(theme, c.part, states, rect)) << "two states look alike";
        Surface surface(24, 18);
        // One past the last state is refused.
        EXPECT_EQ(DrawThemeBackground(theme.Get(), surface.Dc(), c.part, c.states + 1, &rect, nullptr), E_INVALIDARG);
        // Part 3 exists in none of these classes: HEADER has only part 1, SPIN parts 1–2 and
        // TOOLBAR part 1.
        EXPECT_EQ(DrawThemeBackground(theme.Get(), surface.Dc(), 3, 1, &rect, nullptr), E_INVALIDARG);
    }
}

// Every state of the tab, scroll-bar and track-bar parts a control asks for has a look of its
// own (a selected tab's is also its focused one's; a track has no hot look); a state past the
// last is refused.
TEST_F(ThemeServiceTest, TabScrollBarAndTrackBarPartsDrawEachOfTheirStatesApart)
{
    struct Case {
        const wchar_t* themeClass;
        const char* name;
        int part;
        std::vector<int> states;
        int lastState;
    };
    const RECT rect{0, 0, 21, 24};
    for (const Case& c : {
             // TIS_FOCUSED is left out of the compared states because it looks like the selected
             // tab. It remains the last valid state, so state 6 is refused.
             Case{L"TAB", "tab", TABP_TABITEM, {TIS_NORMAL, TIS_HOT, TIS_SELECTED, TIS_DISABLED}, TIS_FOCUSED},
             Case{L"SCROLLBAR", "arrow", SBP_ARROWBTN, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 16},
             Case{L"SCROLLBAR", "thumb", SBP_THUMBBTNVERT, {1, 2, 3, 4}, SCRBS_DISABLED},
             Case{L"SCROLLBAR",
                  "track",
                  SBP_LOWERTRACKHORZ,
                  {SCRBS_NORMAL, SCRBS_PRESSED, SCRBS_DISABLED},
                  SCRBS_DISABLED},
             Case{L"TRACKBAR", "thumb", TKP_THUMBBOTTOM, {1, 2, 3, 4, 5}, TUS_DISABLED},
         }) {
        SCOPED_TRACE(c.name);
        const Theme theme(c.themeClass);
        EXPECT_TRUE(StatesLookApart(theme, c.part, c.states, rect)) << "two states look alike";
        Surface surface(21, 24);
        EXPECT_EQ(DrawThemeBackground(theme.Get(), surface.Dc(), c.part, c.lastState + 1, &rect, nullptr),
                  E_INVALIDARG);
    }
}

// Each caption button looks its own in each of its states, and an inactive caption and frame
// fade from the active ones; the caption's light runs down from the scheme's top ink.
TEST_F(ThemeServiceTest, WindowPartsDrawEachOfTheirStatesApartInTheSchemesCaptionInks)
{
    struct Case {
        int part;
        int lastState;
    };
    const RECT rect{0, 0, 21, 21};
    std::vector<COLORREF> captionTops;
    for (const char* scheme : {"NORMALCOLOR", "HOMESTEAD", "METALLIC"}) {
        SetVisualStyleSetting({.active = true, .colorName = scheme});
        const Theme window(L"WINDOW");
        for (const Case& c :
             {Case{WP_CAPTION, CS_DISABLED}, Case{WP_FRAMELEFT, FS_INACTIVE}, Case{WP_FRAMEBOTTOM, FS_INACTIVE},
              Case{WP_MINBUTTON, CBS_INACTIVE}, Case{WP_MAXBUTTON, CBS_INACTIVE}, Case{WP_CLOSEBUTTON, CBS_INACTIVE},
              Case{WP_RESTOREBUTTON, CBS_INACTIVE}, Case{WP_HELPBUTTON, CBS_INACTIVE}}) {
            SCOPED_TRACE(testing::Message() << scheme << " part " << c.part);
            // Only the caption's first two states are compared, because a disabled caption is
            // painted like an inactive one. Frames compare states 1–2 and buttons 1–5.
            std::vector<int> states(static_cast<std::size_t>(c.part == WP_CAPTION ? 2 : c.lastState));
            std::iota(states.begin(), states.end(), 1);
            EXPECT_TRUE(StatesLookApart(window, c.part, states, rect)) << "two states look alike";
            Surface surface(21, 21);
            EXPECT_EQ(DrawThemeBackground(window.Get(), surface.Dc(), c.part, c.lastState + 1, &rect, nullptr),
                      E_INVALIDARG);
        }
        // In the normal state the five buttons must also differ from one another, which shows that
        // their glyphs are distinct.
        std::vector<std::vector<COLORREF>> buttons;
        for (const int part : {WP_MINBUTTON, WP_MAXBUTTON, WP_RESTOREBUTTON, WP_CLOSEBUTTON, WP_HELPBUTTON})
            buttons.push_back(LookOf(window, part, CBS_NORMAL, rect));
        EXPECT_TRUE(AllApart(std::move(buttons))) << "two buttons look alike";
        Surface surface(21, 21);
        ASSERT_EQ(DrawThemeBackground(window.Get(), surface.Dc(), WP_CAPTION, CS_ACTIVE, &rect, nullptr), S_OK);
        // Row 0 is where the caption's gradient starts, so the pixel there must equal the
        // caption's fill colour (its top ink).
        captionTops.push_back(surface.At(10, 0));
        EXPECT_EQ(captionTops.back(), window.Color(WP_CAPTION, CS_ACTIVE, TMT_FILLCOLOR));
        // An inactive title's text ink must differ from the active one's.
        EXPECT_NE(window.Color(WP_CAPTION, CS_ACTIVE, TMT_TEXTCOLOR),
                  window.Color(WP_CAPTION, CS_INACTIVE, TMT_TEXTCOLOR));
    }
    EXPECT_TRUE(AllApart(captionTops));
}

// A track bar's thumb narrows to a one-pixel tip at the end it points to and is flat at the
// other; a scroll bar's arrows point their four ways.
TEST_F(ThemeServiceTest, ThumbsPointAtTheirTicksAndArrowsTheirFourWays)
{
    const Theme trackBar(L"TRACKBAR");
    const COLORREF white = RGB(255, 255, 255);
    struct Thumb {
        int part;
        RECT rect;
        POINT tip;       // the lone pixel of the pointed end
        POINT besideTip; // the background beside it
        POINT flatEnd;   // the middle of the flat end, drawn
    };
    // Each thumb is 11 pixels across and 21 long. tip is the pointed end, and besideTip is the
    // pixel next to it, which must stay white.
    for (const Thumb& t : {Thumb{TKP_THUMBBOTTOM, {0, 0, 11, 21}, {5, 20}, {4, 20}, {5, 0}},
                           Thumb{TKP_THUMBTOP, {0, 0, 11, 21}, {5, 0}, {6, 0}, {5, 20}},
                           Thumb{TKP_THUMBRIGHT, {0, 0, 21, 11}, {20, 5}, {20, 4}, {0, 5}},
                           Thumb{TKP_THUMBLEFT, {0, 0, 21, 11}, {0, 5}, {0, 6}, {20, 5}}}) {
        SCOPED_TRACE(t.part);
        Surface surface(21, 21);
        ASSERT_EQ(DrawThemeBackground(trackBar.Get(), surface.Dc(), t.part, TUS_NORMAL, &t.rect, nullptr), S_OK);
        const COLORREF border = trackBar.Color(t.part, TUS_NORMAL, TMT_BORDERCOLOR);
        EXPECT_EQ(surface.At(t.tip.x, t.tip.y), border);
        EXPECT_EQ(surface.At(t.besideTip.x, t.besideTip.y), white);
        EXPECT_EQ(surface.At(t.flatEnd.x, t.flatEnd.y), border);
    }

    // The tip of each arrow is the lone pixel of its middle line, one pixel past the centre.
    const Theme scrollBar(L"SCROLLBAR");
    const RECT rect{0, 0, 16, 16};
    // The same value as the blue scheme's DropArrow, which applies because SetUp chose
    // NORMALCOLOR.
    const COLORREF ink = RGB(77, 97, 133); // the blue scheme's arrow
    // For each direction: the tip pixel, and its neighbour across the arrow's axis, which must not
    // be arrow ink.
    for (const auto& [state, tip, beside] :
         {std::tuple{ABS_DOWNNORMAL, POINT{8, 9}, POINT{7, 9}}, std::tuple{ABS_UPNORMAL, POINT{8, 5}, POINT{7, 5}},
          std::tuple{ABS_RIGHTNORMAL, POINT{9, 8}, POINT{9, 7}},
          std::tuple{ABS_LEFTNORMAL, POINT{5, 8}, POINT{5, 7}}}) {
        SCOPED_TRACE(state);
        Surface surface(16, 16);
        ASSERT_EQ(DrawThemeBackground(scrollBar.Get(), surface.Dc(), SBP_ARROWBTN, state, &rect, nullptr), S_OK);
        EXPECT_EQ(surface.At(tip.x, tip.y), ink);
        EXPECT_NE(surface.At(beside.x, beside.y), ink);
    }
}

// The up half's chevron points up, the down half's down: the tip is the lone pixel of the
// middle column, below the centre pointing down and above it pointing up.
TEST_F(ThemeServiceTest, TheSpinHalvesPointTheirArrowsUpAndDown)
{
    const Theme spin(L"SPIN");
    const RECT rect{0, 0, 16, 20};
    Surface up(16, 20);
    Surface down(16, 20);
    ASSERT_EQ(DrawThemeBackground(spin.Get(), up.Dc(), SPNP_UP, UPS_NORMAL, &rect, nullptr), S_OK);
    ASSERT_EQ(DrawThemeBackground(spin.Get(), down.Dc(), SPNP_DOWN, DNS_NORMAL, &rect, nullptr), S_OK);
    // Takes the arrow ink from the down half's tip, below the centre. The next check makes sure
    // this is not the face colour.
    const COLORREF arrow = down.At(8, 11);
    EXPECT_NE(arrow, spin.Color(SPNP_DOWN, DNS_NORMAL, TMT_FILLCOLOR));
    EXPECT_NE(down.At(7, 11), arrow) << "the tip is one pixel wide";
    EXPECT_NE(down.At(8, 7), arrow);
    // The up half has its tip above the centre, at (8,7). In the down half that pixel is not arrow
    // ink.
    EXPECT_EQ(up.At(8, 7), arrow);
    EXPECT_NE(up.At(7, 7), arrow);
    EXPECT_NE(up.At(8, 11), arrow);

    const Theme combo(L"COMBOBOX");
    Surface dropDown(16, 20);
    ASSERT_EQ(DrawThemeBackground(combo.Get(), dropDown.Dc(), CP_DROPDOWNBUTTON, CBXS_NORMAL, &rect, nullptr), S_OK);
    // On the same 16×20 rect, the combo box's drop-down button must match the spin's down half in
    // every pixel.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(dropDown.At(x, y), down.At(x, y)) << "the down half is the drop-down button: " << x << "," << y;
}

// A header item stands on a band in the scheme's shade, orange while hot, with a divider in the
// shade at its right; pressed, its face starts dark. A tool-bar button shows its border only
// when hot, pressed or checked.
TEST_F(ThemeServiceTest, AHeaderItemShowsItsStateInItsBandAndAToolBarButtonItsBorderOnlyWhenUsed)
{
    const Theme header(L"HEADER");
    const RECT rect{0, 0, 40, 20};
    // The header's border colour is the scheme's shade, used for both the band and the divider.
    const COLORREF shade = header.Color(HP_HEADERITEM, HIS_NORMAL, TMT_BORDERCOLOR);
    const auto draw = [&](const Theme& theme, int part, int state, Surface& surface) {
        ASSERT_EQ(DrawThemeBackground(theme.Get(), surface.Dc(), part, state, &rect, nullptr), S_OK);
    };
    Surface normal(40, 20);
    Surface hot(40, 20);
    Surface pressed(40, 20);
    draw(header, HP_HEADERITEM, HIS_NORMAL, normal);
    draw(header, HP_HEADERITEM, HIS_HOT, hot);
    draw(header, HP_HEADERITEM, HIS_PRESSED, pressed);
    // The bottom row is the band in the shade, x 38 is the divider, and the top row starts light.
    EXPECT_EQ(normal.At(20, 19), shade);
    EXPECT_EQ(normal.At(38, 8), shade) << "the divider";
    EXPECT_EQ(normal.At(20, 0), RGB(255, 255, 255));
    const COLORREF hotBand = hot.At(20, 19);
    // Checks "orange" as red exceeding blue by more than 100 on the hot band.
    EXPECT_GT(GetRValue(hotBand), GetBValue(hotBand) + 100) << "orange";
    EXPECT_LT(GetRValue(pressed.At(20, 0)), 240) << "a pressed face starts dark";
    EXPECT_EQ(pressed.At(20, 19), shade);

    const Theme toolBar(L"TOOLBAR");
    // The tool-bar border ink is read from the hot state, since the normal state shows no border.
    const COLORREF border = toolBar.Color(TP_BUTTON, TS_HOT, TMT_BORDERCOLOR);
    for (const int state : {TS_NORMAL, TS_HOT, TS_PRESSED, TS_DISABLED, TS_CHECKED}) {
        SCOPED_TRACE(state);
        Surface surface(40, 20);
        draw(toolBar, TP_BUTTON, state, surface);
        const bool bordered = state == TS_HOT || state == TS_PRESSED || state == TS_CHECKED;
        // A pixel on the left edge and one on the bottom edge must be border ink exactly in the
        // hot, pressed and checked states.
        EXPECT_EQ(surface.At(0, 10) == border, bordered);
        EXPECT_EQ(surface.At(20, 19) == border, bordered);
    }
}

// Chunks are 8 pixels long with 2 pixels between them, from the start of the rectangle; the last
// is cut where the rectangle ends.
TEST_F(ThemeServiceTest, ChunksRunFromTheStartOfTheirRectangleEightPixelsLongTwoApart)
{
    const Theme progress(L"PROGRESS");
    const COLORREF white = RGB(255, 255, 255);
    {
        Surface surface(40, 10);
        // With ChunkLength 8 and ChunkSpace 2 starting at x 2, the chunks cover x 2–9 and 12–19,
        // and a third starts at 22 but is cut to 22–24 by the rect's end at 25. So 1, 10, 11, 20,
        // 21 and 25 stay white.
        const RECT rect{2, 1, 25, 9};
        ASSERT_EQ(DrawThemeBackground(progress.Get(), surface.Dc(), PP_CHUNK, 1, &rect, nullptr), S_OK);
        for (int x : {2, 9, 12, 19, 22, 24})
            EXPECT_NE(surface.At(x, 5), white) << x;
        for (int x : {1, 10, 11, 20, 21, 25})
            EXPECT_EQ(surface.At(x, 5), white) << x;
        // Rows 0 and 9 lie just outside the rect's top and bottom, so they stay white.
        EXPECT_EQ(surface.At(5, 0), white);
        EXPECT_EQ(surface.At(5, 9), white);
    }
    {
        Surface surface(10, 40);
        // Vertically, chunks run down from y 3: y 3–10, then 13–15, cut at the rect's end at 16.
        // So 2, 11, 12 and 16 stay white.
        const RECT rect{1, 3, 9, 16};
        ASSERT_EQ(DrawThemeBackground(progress.Get(), surface.Dc(), PP_CHUNKVERT, 1, &rect, nullptr), S_OK);
        for (int y : {3, 10, 13, 15})
            EXPECT_NE(surface.At(5, y), white) << y;
        for (int y : {2, 11, 12, 16})
            EXPECT_EQ(surface.At(5, y), white) << y;
    }
}

TEST_F(ThemeServiceTest, FixedPartsHaveTheirOwnSizeAndStretchingPartsTakeTheirRectangle)
{
    const Theme button(L"BUTTON");
    const Theme progress(L"PROGRESS");
    // A 40×25 rect. Check boxes and radio buttons keep 13×13 even for TS_DRAW. A push button takes
    // the whole rect, and a chunk takes ChunkLength along the bar and the whole rect across it.
    const RECT rect{5, 5, 45, 30};
    struct Case {
        HTHEME theme;
        int part;
        THEMESIZE size;
        SIZE expected;
    };
    for (const Case& c :
         {Case{button.Get(), BP_CHECKBOX, TS_TRUE, {13, 13}}, Case{button.Get(), BP_CHECKBOX, TS_DRAW, {13, 13}},
          Case{button.Get(), BP_RADIOBUTTON, TS_DRAW, {13, 13}}, Case{button.Get(), BP_PUSHBUTTON, TS_DRAW, {40, 25}},
          Case{progress.Get(), PP_CHUNK, TS_DRAW, {8, 25}}, Case{progress.Get(), PP_CHUNKVERT, TS_DRAW, {40, 8}}}) {
        SCOPED_TRACE(c.part);
        SIZE size{};
        // Passes no DC, since the sizes asked for here depend only on the part and the rect.
        ASSERT_EQ(GetThemePartSize(c.theme, nullptr, c.part, 1, &rect, c.size, &size), S_OK);
        EXPECT_EQ(size.cx, c.expected.cx);
        EXPECT_EQ(size.cy, c.expected.cy);
    }
    SIZE size{};
    // An invalid state is refused when asking for a size, just as it is when drawing.
    EXPECT_EQ(GetThemePartSize(button.Get(), nullptr, BP_PUSHBUTTON, 9, &rect, TS_TRUE, &size), E_INVALIDARG);
}

TEST_F(ThemeServiceTest, TheTextOfADisabledPartIsInItsDisabledInk)
{
    const Theme button(L"BUTTON");
    Surface surface(60, 20);
    const RECT rect{0, 0, 60, 20};
    ASSERT_EQ(
        DrawThemeText(button.Get(), surface.Dc(), BP_PUSHBUTTON, PBS_DISABLED, L"WWW", -1, DT_LEFT | DT_TOP, 0, &rect),
        S_OK);
    const COLORREF ink = button.Color(BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR);
    // Scans for any pixel exactly in the disabled ink. Only pixels in that ink count, so
    // anti-aliased edges in other shades are ignored.
    bool found = false;
    for (int y = 0; y < 20 && !found; ++y)
        for (int x = 0; x < 60 && !found; ++x)
            found = surface.At(x, y) == ink;
    EXPECT_TRUE(found);
    EXPECT_NE(ink, button.Color(BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR));
}

// A parent window procedure. On WM_ERASEBKGND it paints its client's left half red and returns 1
// for "erased". On WM_PRINTCLIENT it paints the right half blue. Each message leaves its own mark
// in the DC it receives.
LRESULT HalvesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto dc = reinterpret_cast<HDC>(wParam);
    if (message == WM_ERASEBKGND) {
        const RECT left{0, 0, 50, 100};
        const GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
        (void)FillRect(dc, &left, red.Get());
        return 1;
    }
    if (message == WM_PRINTCLIENT) {
        const RECT right{50, 0, 100, 100};
        const GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
        (void)FillRect(dc, &right, blue.Get());
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The parent erases and prints its client into the child's DC, moved so that the child's
// origin falls on the child's place in the parent.
TEST_F(ThemeServiceTest, TheParentsBackgroundLandsUnderTheChildsPlace)
{
    const HWND parent =
        MakeHostWindow("ThemeHalves", HalvesProc, COLOR_WINDOW, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    RegisterLoggedClass();
    // The child covers parent x 40–60 and y 10–30, so its x 0 lies on parent x 40.
    const HWND child = MakeChild(parent, "Logged", "", WS_CHILD | WS_VISIBLE, {40, 10, 60, 30}, 1);
    Surface surface(20, 20);
    const RECT only{0, 0, 15, 20};
    // Asks only for child x 0–15. Child x 9 maps to parent x 49, which is red from the erase; x 10
    // maps to 50, which is blue from the print.
    ASSERT_EQ(DrawThemeParentBackground(child, surface.Dc(), &only), S_OK);
    EXPECT_EQ(surface.At(9, 5), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(10, 5), RGB(0, 0, 255));
    // Child x 16 lies past the requested rect and must stay white.
    EXPECT_EQ(surface.At(16, 5), RGB(255, 255, 255)) << "outside the rectangle asked for";
    // A top-level window has no parent to paint, so the call is refused.
    EXPECT_EQ(DrawThemeParentBackground(parent, surface.Dc(), nullptr), E_INVALIDARG);
    DestroyWindow(parent);
}

TEST_F(ThemeServiceTest, ASwitchTellsEveryWindowRecalculatesItsFrameAndNamesTheSchemeInTheRegistry)
{
    RegisterLoggedClass();
    const HWND top =
        MakeHostWindow("Logged", nullptr, COLOR_WINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
    const HWND child = MakeChild(top, "Logged", "", WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, 1);
    const HWND grandchild = MakeChild(child, "Logged", "", WS_CHILD | WS_VISIBLE, {1, 1, 20, 20}, 2);
    // Drains the creation messages, and the log is cleared next, so only what the switch sends is
    // checked.
    PumpMessages();
    MessageLog::Instance().Clear();

    // Passes the scheme name in lower case. The registry value read below must come back as
    // "METALLIC".
    SwitchVisualStyle(TRUE, "metallic");

    // The top window, its child and its grandchild must each get WM_THEMECHANGED and a frame
    // recalculation (WM_NCCALCSIZE).
    for (const HWND window : {top, child, grandchild}) {
        const auto names = MessageLog::Instance().Names(window);
        EXPECT_NE(std::ranges::find(names, "WM_THEMECHANGED"), names.end());
        EXPECT_NE(std::ranges::find(names, "WM_NCCALCSIZE"), names.end());
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    // A zeroed 32-byte buffer, so the value read is terminated for EXPECT_STREQ whenever it is
    // shorter than the buffer.
    char name[32] = {};
    DWORD size = sizeof name;
    EXPECT_EQ(RegQueryValueExA(key, "ColorName", nullptr, nullptr, reinterpret_cast<LPBYTE>(name), &size),
              ERROR_SUCCESS);
    (void)RegCloseKey(key);
    EXPECT_STREQ(name, "METALLIC");

    // Switches the style off again, which must make IsThemeActive false straight away.
    SwitchVisualStyle(FALSE, "METALLIC");
    EXPECT_FALSE(IsThemeActive());
    DestroyWindow(top);
}

} // namespace
