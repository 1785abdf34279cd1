/*
 * Checks that bit buttons, speed buttons and group boxes draw with the active visual style. Each
 * case builds its expected face by drawing the theme part into a memory bitmap over the form's
 * colour and compares a strip of the control's left edge with it pixel by pixel. The visual style
 * is switched on before the form is made and reset after it is torn down.
 */
#include "StdCtrlsButtonsTestForm.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <functional>

// The glyph buttons under a visual style wear the style's push-button face (a flat speed button
// the tool-bar button's) in the state they are in.

namespace {

class ButtonsThemedFaceTest : public ButtonsFormTest {
protected:
    void SetUp() override
    {
        // Turned on before the base SetUp so the form is made under the style.
        SetVisualStyleSetting({.active = true, .colorName = "NORMALCOLOR"});
        ButtonsFormTest::SetUp();
    }
    void TearDown() override
    {
        // Torn down in reverse order so the form goes before the style is reset.
        ButtonsFormTest::TearDown();
        ResetVisualStyleSetting();
    }

    // The pixels of the control's left edge strip (clear of caption, glyph and focus rectangle)
    // that differ from the part drawn over the control on the form's colour (from the bare form
    // when themeClass is null).
    [[nodiscard]] int Mismatches(TControl& control, const wchar_t* themeClass, int part, int state) const
    {
        const RECT all{0, 0, control.Width(), control.Height()};
        // A 32-bit bitmap the size of the control holds the expected picture.
        const GdiObject<HBITMAP> bitmap(CreateBitmap(all.right, all.bottom, 1, 32, nullptr));
        const MemoryDC dc(nullptr, bitmap.Get());
        const GdiObject<HBRUSH> face(CreateSolidBrush(ColorToRGB(m_form->Color())));
        (void)FillRect(dc.Handle(), &all, face.Get());
        if (themeClass) {
            const HTHEME theme = OpenThemeData(nullptr, themeClass);
            // Draws the part in the given state over the whole control rectangle.
            EXPECT_EQ(DrawThemeBackground(theme, dc.Handle(), part, state, &all, nullptr), S_OK);
            (void)CloseThemeData(theme);
        }
        int mismatches = 0;
        for (int y = 0; y < all.bottom; ++y)
            for (int x = 0; x < 3; ++x)
                mismatches += Shown(control, POINT{x, y}) != RgbOf(GetPixel(dc.Handle(), x, y));
        return mismatches;
    }

    // Moves the pointer to (3,3) inside the control with no button held.
    void Hover(TControl& control) { m_display->InjectMouseMove(Id(*m_form), InTopLevel(control, POINT{3, 3})); }
};

TEST_F(ButtonsThemedFaceTest, GlyphButtonsWearTheStylesFaceForTheirState)
{
    struct Case {
        const char* name;
        std::function<TControl&(TButtonsTestForm&)> control;
        std::function<void(TControl&)> setUp;
        const wchar_t* themeClass;
        int part;
        int state;
    };
    const auto bitBtn = [](TButtonsTestForm& form) -> TControl& { return *form.Retry; };
    const auto speed = [](TButtonsTestForm& form) -> TControl& { return *form.Speed1; };
    // Selecting this control also makes it flat, before the case's setUp runs.
    const auto flat = [](TButtonsTestForm& form) -> TControl& {
        form.Speed1->SetFlat(true);
        return *form.Speed1;
    };
    const auto nothing = [](TControl&) {};
    const auto hover = [this](TControl& control) { Hover(control); };
    const auto latch = [](TControl& control) { static_cast<TSpeedButton&>(control).SetDown(true); };
    // Pressed under the pointer and dragged off, still held: the plain face, not the hot one.
    const auto dragOff = [this](TControl& control) {
        Hover(control);
        PumpMessages();
        m_display->InjectMouseButton(Id(*m_form), InTopLevel(control, POINT{3, 3}), MouseButton::Left, true);
        PumpMessages();
        m_display->InjectMouseMove(Id(*m_form), InTopLevel(control, POINT{-6, -6}), ModLeftButton);
    };
    const std::vector<Case> cases{
        {"bit button at rest", bitBtn, nothing, L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL},
        {"bit button under the pointer", bitBtn, hover, L"BUTTON", BP_PUSHBUTTON, PBS_HOT},
        {"bit button held down", bitBtn,
         [this](TControl& control) {
             m_display->InjectMouseButton(Id(*m_form), InTopLevel(control, POINT{3, 3}), MouseButton::Left, true);
         },
         L"BUTTON", BP_PUSHBUTTON, PBS_PRESSED},
        // The press gave it the focus: it is the button Enter clicks.
        {"bit button dragged off while held", bitBtn, dragOff, L"BUTTON", BP_PUSHBUTTON, PBS_DEFAULTED},
        {"bit button disabled", bitBtn, [](TControl& control) { control.SetEnabled(false); }, L"BUTTON", BP_PUSHBUTTON,
         PBS_DISABLED},
        {"speed button at rest", speed, nothing, L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL},
        {"speed button under the pointer", speed, hover, L"BUTTON", BP_PUSHBUTTON, PBS_HOT},
        {"speed button dragged off while held", speed, dragOff, L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL},
        {"speed button latched down", speed, latch, L"BUTTON", BP_PUSHBUTTON, PBS_PRESSED},
        {"flat speed button at rest", flat, nothing, nullptr, 0, 0},
        {"flat speed button under the pointer", flat, hover, L"TOOLBAR", TP_BUTTON, TS_HOT},
        {"flat speed button latched down", flat, latch, L"TOOLBAR", TP_BUTTON, TS_CHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case keeps state such as flatness, focus or the held mouse button
        // from carrying over.
        ShowNewForm();
        TControl& control = c.control(*m_form);
        c.setUp(control);
        // Retries until repaints settle, then reports how many pixels still differ.
        EXPECT_TRUE(PumpUntil([&] { return Mismatches(control, c.themeClass, c.part, c.state) == 0; }))
            << Mismatches(control, c.themeClass, c.part, c.state) << " pixels differ";
    }
}

// A group box wears the style's frame, its caption in the style's group ink; disabled, both grey.
TEST_F(ButtonsThemedFaceTest, AGroupBoxWearsTheStylesFrameAndCaptionInk)
{
    TGroupBox& box = *m_form->Box;
    for (const int state : {GBS_NORMAL, GBS_DISABLED}) {
        SCOPED_TRACE(state);
        // GBS_NORMAL enables the box and GBS_DISABLED disables it, so the theme state matches the
        // control.
        box.SetEnabled(state == GBS_NORMAL);
        box.Repaint();
        Application->ProcessMessages();
        const HTHEME theme = OpenThemeData(nullptr, L"BUTTON");
        COLORREF border = 0;
        COLORREF caption = 0;
        EXPECT_EQ(GetThemeColor(theme, BP_GROUPBOX, state, TMT_BORDERCOLOR, &border), S_OK);
        EXPECT_EQ(GetThemeColor(theme, BP_GROUPBOX, state, TMT_TEXTCOLOR, &caption), S_OK);
        (void)CloseThemeData(theme);
        // The middle of the right edge lies on the frame line.
        EXPECT_EQ(Shown(box, POINT{box.Width() - 1, box.Height() / 2}), RgbOf(border));
        bool inked = false;
        // Scans the top strip where the caption is drawn for any pixel in the caption ink.
        for (int y = 0; y < 14 && !inked; ++y)
            for (int x = 8; x < 40 && !inked; ++x)
                inked = Shown(box, POINT{x, y}) == RgbOf(caption);
        EXPECT_TRUE(inked) << "the caption";
    }
}

} // namespace
