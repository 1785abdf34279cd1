#include "tools/gallery/GalleryPage.h"
#include "tools/gallery/GallerySkin.h"
#include "tools/gallery/GalleryWindow.h"

#include "libs/controls/KvButton.h"
#include "libs/controls/KvLEDDisplay.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/theme/UxTheme.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The product-controls page on the headless screen in each look, with the enabled column's push
// buttons found by their captions.
class ControlsGalleryTest : public testing::Test {
protected:
    void SetUp() override
    {
        UsePrivateUserFolders(m_environment, m_dir.Path());
        m_display = &SelectHeadlessDisplay();
        m_window.ShowPage(GalleryPage::Controls);
        CollectButtons(*m_window.Page());
        m_window.Show();
        Application->ProcessMessages();
    }

    void TearDown() override
    {
        SwitchVisualStyle(FALSE, "NORMALCOLOR");
        if (m_skinned)
            EndGallerySkin();
    }

    // Also stills the scrolling LED display.
    void CollectButtons(TWinControl& parent)
    {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            if (auto* button = dynamic_cast<TKvButton*>(parent.Controls(i)); button && button->Enabled())
                m_buttons[button->Caption()] = button;
            // Its timer would keep the queue from ever running dry.
            if (auto* led = dynamic_cast<TKvLEDDisplay*>(parent.Controls(i)))
                led->SetScrolling(false);
            if (auto* inner = dynamic_cast<TWinControl*>(parent.Controls(i)))
                CollectButtons(*inner);
        }
    }

    // The button's left edge half way down, from the outside in: the default frame changes it.
    [[nodiscard]] std::vector<std::uint32_t> LeftEdge(TKvButton& button) const
    {
        std::vector<std::uint32_t> edge;
        for (int x = 0; x < 3; ++x) {
            POINT at{x, button.Height() / 2};
            (void)ClientToScreen(button.Handle(), &at);
            edge.push_back(m_display->ScreenPixel(at.x, at.y));
        }
        return edge;
    }

    // The captions of the buttons whose edge differs from that of Help, which is neither a
    // default button nor focused in any case below.
    [[nodiscard]] std::set<std::string> Framed()
    {
        Application->ProcessMessages();
        const auto plain = LeftEdge(*m_buttons.at("&Help"));
        std::set<std::string> framed;
        for (const auto& [caption, button] : m_buttons)
            if (LeftEdge(*button) != plain)
                framed.insert(caption);
        return framed;
    }

    TempDir m_dir;
    ScopedEnvironment m_environment;
    HeadlessDisplay* m_display = nullptr;
    TGalleryWindow m_window{nullptr};
    std::map<std::string, TKvButton*> m_buttons;
    bool m_skinned = false;
};

// Every look, the skin's too, frames the buttons Enter would press: the focused push button, or,
// while the focus is on something else, every default button (Default, and the stock OK and Yes).
TEST_F(ControlsGalleryTest, EveryLookFramesTheButtonsEnterWouldPress)
{
    ASSERT_EQ(m_buttons.size(), 10U);
    const std::set<std::string> defaults{"Default", "OK", "&Yes"};
    const struct {
        const char* focus; // a button's caption, or nullptr for the page's first edit
        std::set<std::string> framed;
    } cases[] = {
        {nullptr, defaults}, {"Cancel", {"Cancel"}}, {"OK", {"OK"}}, {"Button", {"Button"}}, {nullptr, defaults}};
    const struct {
        const char* name;
        BOOL styled;
        bool skinned;
    } looks[] = {{"classic", FALSE, false}, {"Blue", TRUE, false}, {"skinned", FALSE, true}};
    for (const auto& look : looks) {
        SwitchVisualStyle(look.styled, "NORMALCOLOR");
        if (look.skinned) {
            // The window takes its skin as it shows.
            m_window.Hide();
            ASSERT_TRUE(m_skinned = SkinGallery(m_window, std::string(MODEM_SOURCE_DIR) + "/assets/skin/modem.skn"));
            m_window.Show();
        }
        for (const auto& c : cases) {
            if (c.focus)
                m_buttons.at(c.focus)->SetFocus();
            else
                m_window.Page()->FindNextControl(nullptr, true, true, false)->SetFocus();
            EXPECT_EQ(Framed(), c.framed) << look.name << ", focus on " << (c.focus ? c.focus : "the first edit");
        }
    }
}

} // namespace
