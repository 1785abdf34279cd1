/*
 * Tests the calculator control and its drop-down version by driving them with simulated keys,
 * clicks and wheel turns on a fixture form. The checks cover the display text, the equal key's
 * caption, the clipboard, focus and activation, close calls and pixels on screen. Calculator puts
 * one focused calculator on the form, with helpers that turn characters into key presses or click
 * a key by tag. ThemedCalculator also turns a visual style on and compares the key edges it shows
 * with the push-button face the style draws. TPopupOwner records each close of the drop-down.
 */
#include "ToolsFixture.h"

#include "libs/grid/tools/CalculatorGx.h"
#include "platform/classlib/forms/Clipbrd.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class Calculator : public ToolsFixture {
protected:
    // Pump follows each step so the form has handled one change before the next is made; the
    // calculator gets the focus so that typed keys reach it.
    void SetUp() override
    {
        ToolsFixture::SetUp();
        m_calculator = new TCalculatorGx(m_form.get());
        m_calculator->SetParent(m_form.get());
        m_calculator->SetBounds(10, 10, 184, 127);
        Pump();
        m_form->SetActiveControl(m_calculator);
        Pump();
    }
    // Types keys as characters; '\r' is Enter, '\b' Backspace.
    void Keys(const std::string& keys)
    {
        // '\x16', the character Ctrl+V produces, is sent as Ctrl+V so a paste can be written
        // inside a key string; any other character is typed as text.
        for (const char key : keys) {
            if (key == '\r')
                Key(VK_RETURN, 0, "\r");
            else if (key == '\x16')
                Key('V', ModControl, "\x16");
            else if (key == '\b')
                Key(VK_BACK, 0, "\b");
            else
                Type(std::string(1, key));
        }
    }
    void Escape() { Key(VK_ESCAPE, 0, "\x1b"); }
    // Clicks the middle of the key with this tag. The tests rely on tag 1 being 7, 2 being 8, 22
    // plus, 23 the equal key, 6 C, and 8 a key that types 5.
    void ClickKey(int tag)
    {
        TSpeedButtonGx* button = m_calculator->KeyButton(tag);
        Click(*button, POINT{button->Width() / 2, button->Height() / 2});
    }

    TCalculatorGx* m_calculator = nullptr;
};

// The calculator with the visual style on.
class ThemedCalculator : public Calculator {
protected:
    // Invalidate and Pump repaint the calculator under the style, so the pixels checked come from
    // styled drawing; TearDown resets the style before the base teardown.
    void SetUp() override
    {
        Calculator::SetUp();
        SetVisualStyleSetting({.active = true, .colorName = "NORMALCOLOR"});
        m_calculator->Invalidate();
        Pump();
    }
    void TearDown() override
    {
        ResetVisualStyleSetting();
        Calculator::TearDown();
    }

    // How many pixels of a key's edges (three pixels deep) differ from the push-button face's.
    [[nodiscard]] int EdgesUnlikeFace(TControl& key, int state) const
    {
        // Both walks visit the same pixels in the same order, so index lines each shown pixel up
        // with the face pixel at the same place; 0 means every edge pixel matches.
        const std::vector<std::uint32_t> face = PushFaceEdges(key, state);
        std::size_t index = 0;
        int unlike = 0;
        ForEachEdgePixel(key, [&](int x, int y) { unlike += Shown(key, POINT{x, y}) != face[index++] ? 1 : 0; });
        return unlike;
    }
    // The same pixels of the style's push-button face in `state`, drawn over the calculator's colour.
    [[nodiscard]] std::vector<std::uint32_t> PushFaceEdges(TControl& key, int state) const
    {
        // Draws off screen into a bitmap of the key's size. The bitmap is first filled with the
        // calculator's colour, the colour the key stands on, and the style's push-button part in
        // `state` is drawn over it. The edge pixels are then read back.
        const HDC screen = GetDC(nullptr);
        const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, key.Width(), key.Height()));
        (void)ReleaseDC(nullptr, screen);
        const MemoryDC dc(nullptr, bitmap.Get());
        const RECT face{0, 0, key.Width(), key.Height()};
        const GdiObject<HBRUSH> background(CreateSolidBrush(ColorToRGB(m_calculator->Color())));
        (void)FillRect(dc.Handle(), &face, background.Get());
        const HTHEME theme = OpenThemeData(nullptr, L"BUTTON");
        EXPECT_EQ(DrawThemeBackground(theme, dc.Handle(), BP_PUSHBUTTON, state, &face, nullptr), S_OK);
        (void)CloseThemeData(theme);
        std::vector<std::uint32_t> pixels;
        ForEachEdgePixel(key, [&](int x, int y) { pixels.push_back(RgbOf(GetPixel(dc.Handle(), x, y))); });
        return pixels;
    }

private:
    template <class Visit>
    static void ForEachEdgePixel(const TControl& key, const Visit& visit)
    {
        // Visits, row by row, each pixel within three of an edge. For a 30 x 25 key that is 750
        // pixels less the 24 x 19 inner block, 294 pixels.
        for (int y = 0; y < key.Height(); ++y)
            for (int x = 0; x < key.Width(); ++x)
                if (x < 3 || y < 3 || x >= key.Width() - 3 || y >= key.Height() - 3)
                    visit(x, y);
    }
};

// The editor a drop-down calculator closes up through.
class TPopupOwner : public TComponent, public IPopupOwnerGx {
public:
    explicit TPopupOwner(TComponent* owner) : TComponent(owner) {}
    // Each close appends its accept flag, so the tests can check both the order of closes and
    // whether each one accepted.
    void ClosePopup(bool accept) override { Closes.push_back(accept); }
    std::vector<bool> Closes;
};

} // namespace

TEST_F(Calculator, TypedSumsShowTheirResultsAndTheEqualKeyFollowsTheEntry)
{
    struct Case {
        const char* Keys;
        const char* Display;
        const char* EqualCaption;
    };
    // The caption is "=" while an operator and a typed operand wait to be combined, and "Ok" once
    // a result or a lone operand is shown. I, S and R negate, take the square root and take the
    // reciprocal: 9I shows -9, 4S 2 and 4R 0.25.
    const Case cases[] = {
        {"1+2=", "3", "Ok"},       {"1+2+", "3", "Ok"},    // the sum so far, "+" waiting
        {"1+2+4", "4", "="},       {"50+10%", "55", "Ok"}, // 10 % of 50 added
        {"50*10%", "5", "Ok"},     {"0-5", "5", "="},      // the first operand 0 still waits for "="
        {"0-5=", "-5", "Ok"},      {"0*5=", "0", "Ok"},    {"12\b\b", "0", "Ok"},
        {"-3\b", "0", "="}, // the 3 typed after a pending minus, taken back
        {"9I", "-9", "Ok"},        {"4S", "2", "Ok"},      {"4R", "0.25", "Ok"},
        {".5+.25=", "0.75", "Ok"}, {"1..5", "1.5", "Ok"},  {"0.1+0.2=", "0.3", "Ok"}, // fifteen significant digits
    };
    for (const Case& c : cases) {
        // Escape clears the previous case, so each one starts from 0.
        Escape();
        Keys(c.Keys);
        EXPECT_EQ(m_calculator->DisplayText(), c.Display) << c.Keys;
        EXPECT_EQ(m_calculator->EqualButton()->Caption(), c.EqualCaption) << c.Keys;
    }
}

TEST_F(Calculator, SixteenDigitsLeaveFifteenAndANegatedNumberKeepsItsSign)
{
    // The sixteenth digit is dropped, so the display keeps only the first fifteen.
    Keys("1234567890123456");
    EXPECT_EQ(m_calculator->DisplayText(), "123456789012345");
    Escape();
    Keys("12I");
    EXPECT_EQ(m_calculator->DisplayText(), "-12");
}

TEST_F(Calculator, AnErrorIgnoresEveryKeyButClear)
{
    // An overflow, from pasted operands, is an error as well.
    Clipboard()->SetAsText("1e300");
    // The cases reach the error in four ways: division by zero, the reciprocal of 0, the square
    // root of -4, and 1e300 pasted, times 1e300 pasted over the typed 9. Digits, an operator,
    // Enter, Escape and the wheel all leave "Error"; only c clears it.
    for (const char* keys : {"5/0=", "0R", "4IS", "\x16*9\x16="}) {
        Escape();
        Keys(keys);
        EXPECT_EQ(m_calculator->DisplayText(), "Error") << keys;
        Keys("12+\r");
        Escape();
        Wheel(*m_calculator, POINT{90, 10}, 120);
        EXPECT_EQ(m_calculator->DisplayText(), "Error") << keys;
        Keys("c");
        EXPECT_EQ(m_calculator->DisplayText(), "0") << keys;
    }
    // The C button clears it too, and Delete stands for C.
    Keys("5/0=");
    // Tag 6 is the C key; Delete then clears the 7 typed after the error is gone.
    ClickKey(6);
    EXPECT_EQ(m_calculator->DisplayText(), "0");
    Keys("7");
    Key(VK_DELETE);
    EXPECT_EQ(m_calculator->DisplayText(), "0");
}

TEST_F(Calculator, KeyButtonsAndTheWheelWorkLikeKeys)
{
    for (const int tag : {1, 22, 2, 23}) // 7 + 8 Ok
        ClickKey(tag);
    EXPECT_EQ(m_calculator->DisplayText(), "15");
    // A turn of 120 adds one. The turn of -240 takes only one, 16 to 15 rather than 14, so a
    // larger delta still steps by one.
    Wheel(*m_calculator, POINT{90, 10}, 120);
    EXPECT_EQ(m_calculator->DisplayText(), "16");
    Wheel(*m_calculator, POINT{90, 10}, -240);
    EXPECT_EQ(m_calculator->DisplayText(), "15");
}

// A click on the calculator, on a key or beside the keys, takes the focus from another control:
// the keys typed next calculate.
TEST_F(Calculator, AClickTakesTheFocusForTheKeysTypedNext)
{
    auto* other = new TEdit(m_form.get());
    other->SetParent(m_form.get());
    other->SetBounds(10, 200, 100, 21);
    const struct {
        const char* where;
        std::function<void()> click;
    } cases[] = {
        {"the C key", [&] { ClickKey(6); }},
        {"beside the keys",
         [&] {
             // (180, 60) lies inside the 184-pixel-wide calculator but right of its keys.
             Click(*m_calculator, POINT{180, 60});
         }},
    };
    // The edit gets the focus before each click. "2*3" and Enter must then give 6 and leave the
    // edit empty, which shows that the click moved the focus.
    for (const auto& c : cases) {
        m_form->SetActiveControl(other);
        Pump();
        c.click();
        Keys("2*3\r");
        EXPECT_TRUE(m_calculator->Focused()) << c.where;
        EXPECT_EQ(m_calculator->DisplayText(), "6") << c.where;
        EXPECT_EQ(other->Text(), "") << c.where;
    }
}

TEST_F(Calculator, CopyAndPasteGoThroughTheClipboard)
{
    Keys("42");
    Key('C', ModControl, "\x03");
    EXPECT_EQ(Clipboard()->AsText(), "42");
    // The spaces around the pasted text are trimmed. Calling PasteDisplay directly with text that
    // is no number throws and leaves the display as it was.
    Clipboard()->SetAsText(" 2.5 ");
    Key('V', ModControl, "\x16");
    EXPECT_EQ(m_calculator->DisplayText(), "2.5");
    Clipboard()->SetAsText("two");
    EXPECT_THROW(m_calculator->PasteDisplay(), EConvertError);
    EXPECT_EQ(m_calculator->DisplayText(), "2.5");
}

TEST_F(Calculator, TheDisplayShowsTheTypedNumberAtItsRightEdge)
{
    Keys("8");
    Pump();
    // Panel1 at (6, 4) 171 x 19, the display inside its bevel from x 7 to 176: the digit's ink is
    // near the right, a few pixels in from the edge; the left stays the window colour.
    const std::uint32_t window = SysRgb(COLOR_WINDOW);
    EXPECT_EQ(Shown(*m_calculator, POINT{30, 13}), window);
    // Counts the pixels that are not the window colour in rows 7 to 20 between two columns. The
    // digit must leave ink in columns 150 to 172 and none in 173 to 175, next to the inner edge.
    const auto inked = [&](int left, int right) {
        int ink = 0;
        for (int x = left; x < right; ++x)
            for (int y = 7; y < 21; ++y)
                ink += Shown(*m_calculator, POINT{x, y}) != window ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inked(150, 173), 0);
    EXPECT_EQ(inked(173, 176), 0) << "the digits keep clear of the right edge";
}

TEST_F(Calculator, TheDropDownClosesOnEnterOnlyWhenNoCalculationWaits)
{
    auto* owner = new TPopupOwner(m_form.get());
    auto* popup = new TPopupCalculatorGx(owner);
    popup->SetPopupValue(Variant(2.0));
    EXPECT_EQ(popup->DisplayText(), "2");
    for (const char key : std::string("*3"))
        popup->HandleKey(key);
    EXPECT_FALSE(popup->AcceptOnEnter());
    // The first Enter only completes 2*3, since AcceptOnEnter was false. The second, with nothing
    // waiting, closes and accepts, and the popup value becomes 6.
    popup->HandleKey('\r');
    EXPECT_EQ(popup->DisplayText(), "6");
    EXPECT_TRUE(owner->Closes.empty());
    popup->HandleKey('\r');
    EXPECT_EQ(owner->Closes, (std::vector<bool>{true}));
    EXPECT_DOUBLE_EQ(popup->GetPopupValue().ToDouble(), 6.0);

    WORD escape = VK_ESCAPE;
    popup->Perform(WM_KEYDOWN, escape, 0);
    popup->Perform(WM_DROPDOWN_CLOSEUP, 0, 0);
    // Escape and the close-up message each add a close without accepting; asking whether Return is
    // a special key answers 1 and adds a close that accepts.
    EXPECT_EQ(owner->Closes, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(popup->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 1);
    EXPECT_EQ(owner->Closes.back(), true);

    for (const char key : std::string("1/0="))
        popup->HandleKey(key);
    // After 1/0= the popup's value is an error variant; a mouse activation is answered
    // MA_NOACTIVATE.
    EXPECT_EQ(popup->GetPopupValue().VType(), varError);
    EXPECT_EQ(popup->Perform(WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
}

TEST_F(Calculator, TheShownDropDownLeavesTheFocusAndActivationWithTheForm)
{
    auto* owner = new TPopupOwner(m_form.get());
    auto* popup = new TPopupCalculatorGx(owner);
    const HWND focused = GetFocus();
    const HWND active = GetActiveWindow();
    (void)SetWindowPos(popup->Handle(), HWND_TOPMOST, 100, 100, popup->Width(), popup->Height(),
                       SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Pump();
    Click(*popup, POINT{20, 40});
    EXPECT_EQ(GetFocus(), focused);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(popup->DisplayText(), "7"); // the click still reached the key
    // The frame: a dark outer line.
    EXPECT_EQ(Shown(*popup, POINT{-2, -2}), SysRgb(COLOR_3DDKSHADOW));
}

// In the visual style every key stands on the style's push-button face, in the key's state:
// normal, hot under the mouse, pressed while held.
TEST_F(ThemedCalculator, KeysStandOnTheStylesPushButtonFacesInTheirState)
{
    TSpeedButtonGx& key = *m_calculator->KeyButton(8);
    TSpeedButtonGx& other = *m_calculator->KeyButton(1);
    const POINT middle{key.Width() / 2, key.Height() / 2};
    const auto hover = [&](TControl& control) {
        const HWND window = m_calculator->Handle();
        const POINT at{control.Left() + middle.x, control.Top() + middle.y};
        m_display->InjectMouseMove(TopLevelId(window), InTopLevel(window, at));
        Pump();
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        int state;
    };
    const std::vector<Case> cases{
        {"normal", [] {}, PBS_NORMAL},
        {"hot", [&] { hover(key); }, PBS_HOT},
        {"pressed", [&] { Press(key, middle, true); }, PBS_PRESSED},
        {"released and left",
         [&] {
             Press(key, middle, false);
             hover(other);
         },
         PBS_NORMAL},
    };
    // The style must draw the states differently, or a matching face would prove nothing about the
    // state shown.
    ASSERT_NE(PushFaceEdges(key, PBS_NORMAL), PushFaceEdges(key, PBS_HOT));
    ASSERT_NE(PushFaceEdges(key, PBS_NORMAL), PushFaceEdges(key, PBS_PRESSED));
    // The cases run in order and build on each other: hover, press, then release while moving to
    // the other key, which must then show hot.
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(EdgesUnlikeFace(key, c.state), 0) << c.what;
    }
    EXPECT_EQ(EdgesUnlikeFace(other, PBS_HOT), 0) << "the key under the mouse";
    // Pressing and releasing the key typed its 5, so the press was a real click.
    EXPECT_EQ(m_calculator->DisplayText(), "5");
}

// In the visual style the display is framed as the style frames a field, inside it the window
// colour.
TEST_F(ThemedCalculator, TheDisplayIsFramedAsTheStylesFields)
{
    // The border colour comes from the style's field part. The display spans x 6 to 176 and y 4 to
    // 22 (6 + 171 - 1, 4 + 19 - 1), and the midpoints of its four edges must show that colour.
    const HTHEME theme = OpenThemeData(nullptr, L"EDIT");
    COLORREF border = 0;
    EXPECT_EQ(GetThemeColor(theme, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, &border), S_OK);
    (void)CloseThemeData(theme);
    // Panel1 at (6, 4) 171 x 19.
    for (const POINT edge : {POINT{6, 13}, POINT{176, 13}, POINT{90, 4}, POINT{90, 22}})
        EXPECT_EQ(Shown(*m_calculator, edge), RgbOf(border)) << edge.x << "," << edge.y;
    EXPECT_EQ(Shown(*m_calculator, POINT{30, 13}), SysRgb(COLOR_WINDOW));
}
