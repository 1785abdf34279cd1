/*
 * Sets up and drives GridFixture. SetUp selects a headless display, routes exception messages into
 * m_errors, and builds a form holding a borderless 400 x 300 grid of 10 x 20 cells without scroll
 * bars. It then shows the form and focuses the grid. Each input helper injects keys, text or mouse
 * events through the display at TargetHandle() and then pumps messages, so the grid has handled
 * them before the test checks anything. TearDown destroys the form and fails the test if any error
 * was recorded.
 */
#include "GridTestClasses.h"

#include "tests/support/windows/HeadlessWindows.h"

#include <utility>

void GridFixture::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    Application->SetShowExceptionHook(
        [this](const std::string& text, const std::string&) { m_errors.push_back(text); });
    m_form = std::make_unique<TForm>(nullptr);
    m_form->SetBounds(20, 20, 460, 380);
    m_grid = new TTestGrid(m_form.get());
    m_grid->SetParent(m_form.get());
    m_grid->SetBorderStyle(bsNoneGx);
    m_grid->SetScrollBars(ssNoneGx);
    m_grid->SetBounds(0, 0, 400, 300);
    m_grid->SetColCount(10);
    m_grid->SetRowCount(20);
    m_form->Show();
    // These pumps let the show and focus messages be handled before a test starts sending input.
    Pump();
    m_form->SetActiveControl(m_grid);
    Pump();
}

void GridFixture::TearDown()
{
    (void)ReleaseCapture();
    m_form.reset();
    Pump();
    // The hook is removed only after the final pump, so errors raised while the form closes are
    // still recorded.
    Application->SetShowExceptionHook(nullptr);
    // gtest builds the streamed message only when the check fails, so front() is read only when
    // m_errors is non-empty.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

void GridFixture::Pump() { Application->ProcessMessages(); }

void GridFixture::Key(unsigned virtualKey, unsigned modifiers, std::string text)
{
    // Key chords are injected at the top-level window of the target.
    const WindowId id = TopLevelId(TargetHandle());
    m_display->InjectKeyChord(id, virtualKey, modifiers, std::move(text));
    Pump();
}

void GridFixture::Type(const std::string& text)
{
    m_display->InjectText(TopLevelId(TargetHandle()), text);
    Pump();
}

void GridFixture::Click(POINT client)
{
    MouseInput(*m_display).Click(TargetHandle(), client);
    Pump();
}

void GridFixture::DoubleClick(POINT client)
{
    const HWND hwnd = TargetHandle();
    // Double clicks are injected at the top level, so the client point is converted to top-level
    // coordinates first.
    m_display->InjectDoubleClick(TopLevelId(hwnd), InTopLevel(hwnd, client));
    Pump();
}

void GridFixture::Press(POINT client, bool down)
{
    MouseInput(*m_display).Press(TargetHandle(), client, down);
    Pump();
}

void GridFixture::MoveHeld(POINT client)
{
    MouseInput(*m_display).MoveHeld(TargetHandle(), client);
    Pump();
}

std::uint32_t GridFixture::Shown(POINT client) const { return ShownPixel(*m_display, TargetHandle(), client); }

std::uint32_t GridFixture::SysRgb(int index) { return RgbOf(GetSysColor(index)); }
