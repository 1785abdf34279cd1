/*
 * Checks that a gradient panel in the Office colour style draws its top, bottom and frame in
 * colours that follow the visual style's colour scheme, and system colours under the classic look.
 * Each test builds a form holding one panel on a headless display, with a visual style active
 * under its "NORMALCOLOR" scheme, and reads the drawn pixels back from that display. SetUp saves
 * the global XPColorScheme, and TearDown puts it back after destroying the form, so one test's
 * theme does not reach the next.
 */
#include "libs/panels/KvPanel.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/windows/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Packs a colour with red in the high byte and blue in the low byte, since COLORREF keeps red
// lowest; the checks compare it in this layout with pixels read from the display.
[[nodiscard]] std::uint32_t Rgb(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

// True when each of the three low bytes differs by at most 12. The gradient's end rows need this
// slack, while frame pixels are compared exactly.
[[nodiscard]] bool Near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

// An Office-coloured gradient panel with a flat frame, under the blue scheme of a visual style.
class PanelThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_display = &SelectHeadlessDisplay();
        SetVisualStyleSetting({.active = true, .colorName = "NORMALCOLOR"});
        m_savedScheme = XPColorScheme;
        XPColorScheme = CurrentXPColorScheme();
        RegisterKvPanelClass();
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(20, 20, 400, 300);
        m_panel = new TKvPanel(m_form.get());
        m_panel->SetParent(m_form.get());
        m_panel->SetBounds(10, 10, 200, 150);
        m_panel->SetBorderOuter(fsFlat);
        m_panel->SetFlatColorAdjustment(0);
        m_panel->SetVisualStyle(vsGradient);
        m_panel->SetGradientColorStyle(gcsMSOffice);
        m_form->Show();
    }
    void TearDown() override
    {
        m_form.reset();
        XPColorScheme = m_savedScheme;
        ResetVisualStyleSetting();
    }

    // Processes pending messages, such as paint, before reading. The panel's client point goes to
    // screen coordinates and then to an offset from the form window's corner, which is what
    // WindowPixel takes. A pixel the display cannot give turns into a fixed fallback rather than a
    // failure, and only the low 24 bits are compared.
    [[nodiscard]] std::uint32_t Shown(POINT client) const
    {
        Application->ProcessMessages();
        const TPoint screen = m_panel->ClientToScreen(client);
        RECT window{};
        (void)GetWindowRect(m_form->Handle(), &window);
        const auto id = reinterpret_cast<WindowId>(m_form->Handle());
        return m_display->WindowPixel(id, screen.x - window.left, screen.y - window.top).value_or(0xDEADBEEF) &
               0xFFFFFF;
    }
    // Rows 1 and 148 lie just inside the top and bottom of the 150-pixel-high panel, where the
    // gradient's start and stop colours show. Column 0 is the left edge, where the flat frame is
    // drawn.
    void ExpectLook(TColor start, TColor stop, TColor frame) const
    {
        EXPECT_TRUE(Near(Shown(POINT{100, 1}), Rgb(start))) << std::hex << Shown(POINT{100, 1});
        EXPECT_TRUE(Near(Shown(POINT{100, 148}), Rgb(stop))) << std::hex << Shown(POINT{100, 148});
        EXPECT_EQ(Shown(POINT{0, 70}), Rgb(frame));
    }

    HeadlessDisplay* m_display = nullptr;
    std::uint8_t m_savedScheme = 0;
    std::unique_ptr<TForm> m_form;
    TKvPanel* m_panel = nullptr;
};

TEST_F(PanelThemeTest, OfficeColoursFollowTheColourSchemeAsTheThemeChanges)
{
    ExpectLook(static_cast<TColor>(0xFFEFE3), static_cast<TColor>(0xEABB99), static_cast<TColor>(0xBF7F57));

    SwitchVisualStyle(TRUE, "HOMESTEAD");
    EXPECT_EQ(static_cast<std::uint8_t>(XPColorScheme), 1);
    ExpectLook(static_cast<TColor>(0xEDFFFF), static_cast<TColor>(0x92C7B8), static_cast<TColor>(0x77A17F));

    SwitchVisualStyle(TRUE, "METALLIC");
    ExpectLook(static_cast<TColor>(0xFFF9F9), static_cast<TColor>(0xD0BCBD), static_cast<TColor>(0xB19F9F));

    // The classic look gives the system's colours, whatever scheme was last named.
    SwitchVisualStyle(FALSE, "METALLIC");
    // Turning the style off resets the scheme to 0, even though the last name given was METALLIC.
    EXPECT_EQ(static_cast<std::uint8_t>(XPColorScheme), 0);
    ExpectLook(clWindow, DarkenLuminance(clBtnFace, 10), LightenLuminance(clBtnShadow, 30));
}

TEST_F(PanelThemeTest, ASchemeTheLibraryDoesNotKnowFramesInTheButtonShadow)
{
    XPColorScheme = 3;
    EXPECT_EQ(GetGradientPanelFrameColor(gcsMSOffice), clBtnShadow);
    EXPECT_EQ(GetGradientPanelFrameColor(gcsSystem), LightenLuminance(clBtnShadow, 30));
}

} // namespace
