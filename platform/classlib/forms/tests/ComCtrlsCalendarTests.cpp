/*
 * Tests the month calendar and date-time picker wrappers inside a shown form. It covers keyboard
 * moves capped by a maximum date, auto-sizing to the native minimum rectangle, keeping the time
 * when only the date is set and the reverse, change and drop-down events, and dates given before
 * the native window exists. The fixture creates and shows one form per test; the controls are
 * owned by it and freed with it in TearDown. Key sends one key press to the form through the
 * fixture's display, then pumps messages so the focused control has handled it before the next
 * check.
 */
#include "ControlsTestClasses.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"
#include "platform/winapi/controls/DateTimePick.h"

#include <memory>

namespace {

class CalendarTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // TDateTimePicker is registered so that ReadComponentText can build pickers named by class
        // in form data.
        RegisterClasses({TDateTimePicker::StaticClass()});
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(20, 20, 400, 300);
        // Showing the form and pumping messages makes native windows exist and be laid out before
        // any test body runs.
        m_form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override
    {
        // The form is destroyed first, taking its owned controls with it, before the base fixture
        // tears down.
        m_form.reset();
        ControlsFixture::TearDown();
    }
    void Key(unsigned key, unsigned modifiers = 0)
    {
        // Keys go to the form's window id, and the control that has focus receives them.
        m_display->InjectKeyPress(Id(*m_form), key, {}, modifiers);
        Application->ProcessMessages();
    }

    std::unique_ptr<TForm> m_form;
};

TEST_F(CalendarTest, MonthCalendarDateFollowsTheKeyboardAndAutoSizeTakesTheMinimum)
{
    auto* calendar = new TMonthCalendar(m_form.get());
    calendar->SetParent(m_form.get());
    // The half day added to the date is dropped, so Date() returns midnight of 10 December 2026.
    calendar->SetDate(EncodeDate(2026, 12, 10) + 0.5);
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 12, 10));
    // MaxDate of 12 December caps navigation. Right moves to the 11th, and Down, which would go a
    // week later to the 18th, stops at the 12th.
    calendar->SetMaxDate(EncodeDate(2026, 12, 12));
    calendar->SetFocus();
    Key(VK_RIGHT);
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 12, 11));
    Key(VK_DOWN);
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 12, 12));

    // With AutoSize on, the client size must equal the native minimum from MCM_GETMINREQRECT.
    // Comparing right and bottom to width and height treats that rect as starting at the origin.
    calendar->SetAutoSize(true);
    RECT minimum{};
    (void)calendar->Perform(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&minimum));
    EXPECT_EQ(calendar->ClientWidth(), minimum.right);
    EXPECT_EQ(calendar->ClientHeight(), minimum.bottom);
}

TEST_F(CalendarTest, PickerKeepsTheOtherPartAndReportsTheUsersChanges)
{
    auto* picker = new TDateTimePicker(m_form.get());
    picker->SetParent(m_form.get());
    // changes counts OnChange calls, while events records drop-down and close-up in the order they
    // occur.
    int changes = 0;
    std::vector<std::string> events;
    picker->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
    picker->SetOnDropDown(TNotifyEvent::FromFunction([&](TObject*) { events.emplace_back("drop down"); }));
    picker->SetOnCloseUp(TNotifyEvent::FromFunction([&](TObject*) { events.emplace_back("close up"); }));
    // SetDate keeps the time part and SetTime keeps the date part, so the result combines 1 March
    // 2027 with 18:00. None of these code changes fires OnChange.
    picker->SetDateTime(EncodeDate(2026, 12, 10) + EncodeTime(9, 15, 0, 0));
    picker->SetDate(EncodeDate(2027, 3, 1));
    picker->SetTime(EncodeTime(18, 0, 0, 0));
    EXPECT_EQ(picker->DateTime(), EncodeDate(2027, 3, 1) + EncodeTime(18, 0, 0, 0));
    EXPECT_EQ(changes, 0);

    picker->SetFocus();
    // Up on the focused field raises March to April while the time stays 18:00. This user change
    // fires OnChange exactly once.
    Key(VK_UP); // the month field comes first in the short date
    EXPECT_EQ(picker->Date(), EncodeDate(2027, 4, 1));
    EXPECT_EQ(picker->Time(), EncodeTime(18, 0, 0, 0));
    EXPECT_EQ(changes, 1);

    // Alt+Down opens the drop-down and Escape closes it, firing OnDropDown and then OnCloseUp.
    Key(VK_DOWN, ModAlt);
    EXPECT_TRUE(picker->DroppedDown());
    Key(VK_ESCAPE);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"drop down", "close up"}));

    // Raising MinDate past the current date of 1 April pulls the date up to the new minimum, 1 May
    // 2027.
    picker->SetMinDate(EncodeDate(2027, 5, 1));
    EXPECT_EQ(picker->Date(), EncodeDate(2027, 5, 1));
}

TEST_F(CalendarTest, PickerShowsTheDateItWasGivenBeforeItHadAWindow)
{
    // Two pickers get the date before their windows exist, one from form data and one in code
    // before it has a parent; their twin is told once its window shows. All must answer, read and
    // paint the given day, not the present one.
    (void)ReadComponentText(R"(object Form1: TForm
  object FromData: TDateTimePicker
    Left = 8
    Top = 8
    Date = 45429
  end
  object Twin: TDateTimePicker
    Left = 8
    Top = 72
  end
end
)",
                            m_form.get());
    // This picker gets its date in code while it has no parent and therefore no window. SetParent
    // afterwards must carry that date into the native control.
    auto* inCode = new TDateTimePicker(m_form.get());
    inCode->SetBounds(8, 40, 186, 21);
    inCode->SetDate(EncodeDate(2024, 5, 17));
    inCode->SetParent(m_form.get());
    // Twin comes from form data with no date and is told the day only after its window exists. It
    // serves as the reference for text and pixels.
    auto* twin = static_cast<TDateTimePicker*>(m_form->FindComponent("Twin"));
    ASSERT_NE(twin, nullptr);
    Application->ProcessMessages();
    twin->SetDate(EncodeDate(2024, 5, 17));
    Application->ProcessMessages();

    char twinText[64] = {};
    (void)GetWindowTextA(twin->Handle(), twinText, sizeof twinText);
    // Only the year is checked in the twin's text, because the text's layout follows the short
    // date format.
    EXPECT_NE(std::string(twinText).find("2024"), std::string::npos) << twinText;
    // Each early-dated picker must match the twin in Date(), in the native DTM_GETSYSTEMTIME, in
    // window text and in every client pixel.
    for (auto* picker : {static_cast<TDateTimePicker*>(m_form->FindComponent("FromData")), inCode}) {
        ASSERT_NE(picker, nullptr);
        SCOPED_TRACE(picker->Name());
        EXPECT_EQ(picker->Date(), EncodeDate(2024, 5, 17));
        SYSTEMTIME shown{};
        // GDT_VALID means the control holds a date rather than reporting none.
        ASSERT_EQ(SendMessageA(picker->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
        EXPECT_EQ((std::vector<int>{shown.wYear, shown.wMonth, shown.wDay}), (std::vector<int>{2024, 5, 17}));
        char text[64] = {};
        (void)GetWindowTextA(picker->Handle(), text, sizeof text);
        EXPECT_STREQ(text, twinText);
        int differing = 0;
        for (int y = 0; y < picker->ClientHeight(); ++y)
            for (int x = 0; x < picker->ClientWidth(); ++x)
                differing += Shown(*picker, {x, y}) != Shown(*twin, {x, y});
        EXPECT_EQ(differing, 0) << "it paints another date than its twin";
    }
}

} // namespace
