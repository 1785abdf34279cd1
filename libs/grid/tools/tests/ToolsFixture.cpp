/*
 * Runs the editors and tools under test on a headless display. SetUp picks the display, records
 * exception text in m_errors instead of showing it, shows a 460 by 380 form and pumps messages.
 * Each input helper maps a control's client point to a window point, injects the input through the
 * display or MouseInput, then pumps so the form has handled it before the test checks anything.
 * TearDown releases capture, destroys the form and pumps before unhooking, so errors raised during
 * destruction are still recorded and fail the test.
 */
#include "ToolsFixture.h"

#include "tests/support/windows/HeadlessWindows.h"

#include <utility>

namespace {

// The window that receives a control's input, and the control's point in that window.
std::pair<HWND, POINT> WindowPoint(TControl& control, POINT client)
{
    if (auto* window = dynamic_cast<TWinControl*>(&control))
        return {window->Handle(), client};
    // A windowless control takes its input through its parent, offset by its own position; for
    // example, Left 10, Top 5 and client (3, 4) give (13, 9) in the parent. The control must have
    // a parent here.
    return {control.Parent()->Handle(), POINT{client.x + control.Left(), client.y + control.Top()}};
}

} // namespace

void ToolsFixture::SetUp()
{
    m_display = &SelectHeadlessDisplay();
    Application->SetShowExceptionHook(
        [this](const std::string& text, const std::string&) { m_errors.push_back(text); });
    m_form = std::make_unique<TForm>(nullptr);
    m_form->SetBounds(20, 20, 460, 380);
    m_form->Show();
    Pump();
}

void ToolsFixture::TearDown()
{
    (void)ReleaseCapture();
    m_form.reset();
    // Pumping before the hook is removed lets messages sent during the form's destruction report
    // their exceptions into m_errors.
    Pump();
    Application->SetShowExceptionHook(nullptr);
    // The streamed message is built only when the expectation fails, so front() is read only when
    // at least one error exists; only the first error is shown.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

void ToolsFixture::Pump() { Application->ProcessMessages(); }

void ToolsFixture::Key(unsigned virtualKey, unsigned modifiers, std::string text)
{
    const WindowId id = TopLevelId(m_form->Handle());
    m_display->InjectKeyChord(id, virtualKey, modifiers, std::move(text));
    Pump();
}

void ToolsFixture::Type(const std::string& text)
{
    m_display->InjectText(TopLevelId(m_form->Handle()), text);
    Pump();
}

void ToolsFixture::Click(TControl& control, POINT client)
{
    const auto [window, point] = WindowPoint(control, client);
    MouseInput(*m_display).Click(window, point);
    Pump();
}

void ToolsFixture::Press(TControl& control, POINT client, bool down)
{
    const auto [window, point] = WindowPoint(control, client);
    MouseInput(*m_display).Press(window, point, down);
    Pump();
}

void ToolsFixture::MoveHeld(TControl& control, POINT client)
{
    const auto [window, point] = WindowPoint(control, client);
    MouseInput(*m_display).MoveHeld(window, point);
    Pump();
}

void ToolsFixture::Wheel(TControl& control, POINT client, int delta)
{
    const auto [window, point] = WindowPoint(control, client);
    // Wheel input goes to the top-level window, with the point converted into that window's
    // coordinates, rather than through MouseInput.
    m_display->InjectWheel(TopLevelId(window), InTopLevel(window, point), delta);
    Pump();
}

std::uint32_t ToolsFixture::Shown(TControl& control, POINT client) const
{
    const auto [window, point] = WindowPoint(control, client);
    return ShownPixel(*m_display, window, point);
}

std::uint32_t ToolsFixture::SysRgb(int index) { return RgbOf(GetSysColor(index)); }
