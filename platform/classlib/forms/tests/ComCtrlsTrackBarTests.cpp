/*
 * Tests the track bar and other common controls on a form. One test builds them all from form text
 * and checks both the class properties and the native window state. One counts OnChange across
 * code, keyboard and range changes. One swaps the track bar's WindowProc to answer custom-draw
 * notifications. The fixture registers the common-control classes so form text can name them, and
 * shows a form holding a track bar whose OnChange counts into m_changes.
 */
#include "ControlsTestClasses.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/comctrls/ComCtrlsCalendar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsProgressBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTrackBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsUpDown.h"
#include "platform/winapi/controls/TrackBar.h"

#include <memory>

namespace {

class TrackBarTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // Registration has to come before ReadComponentText, which creates components from the
        // class names in the text; TTestEditBox comes from the base SetUp's own registration.
        RegisterClasses({TTrackBar::StaticClass(), TProgressBar::StaticClass(), TUpDown::StaticClass(),
                         TMonthCalendar::StaticClass(), TDateTimePicker::StaticClass()});
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(20, 20, 400, 300);
        m_track = new TTrackBar(m_form.get());
        m_track->SetParent(m_form.get());
        // A range ending at 4 with a page of 1 makes each arrow key move one step, and lets the
        // OnChange test push 9 past the end.
        m_track->SetMax(4);
        m_track->SetPageSize(1);
        m_track->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { ++m_changes; }));
        // Showing the form and pumping once means the windows exist before any test sends them
        // messages.
        m_form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override
    {
        // The form goes before the base TearDown, which pumps the remaining messages and removes
        // the exception hooks.
        m_form.reset();
        ControlsFixture::TearDown();
    }

    std::unique_ptr<TForm> m_form;
    TTrackBar* m_track = nullptr;
    int m_changes = 0;
};

TEST_F(TrackBarTest, FormDataMakesEveryCommonControlWithItsProperties)
{
    (void)ReadComponentText(R"(object Form1: TForm
  object Vol: TTrackBar
    Max = 4
    PageSize = 1
    Position = 3
    TickMarks = tmBoth
  end
  object Bar: TProgressBar
    Max = 50
    Position = 20
    Smooth = True
  end
  object Edit1: TTestEditBox
    Top = 40
  end
  object Spin: TUpDown
    Associate = Edit1
    Max = 9
    Position = 7
  end
  object Cal: TMonthCalendar
    Top = 80
    Date = 46366
  end
  object Pick: TDateTimePicker
    Top = 250
    Kind = dtkTime
  end
end
)",
                            m_form.get());
    auto* vol = static_cast<TTrackBar*>(m_form->FindComponent("Vol"));
    ASSERT_NE(vol, nullptr);
    EXPECT_EQ(vol->Position(), 3);
    EXPECT_EQ(vol->TickMarks(), tmBoth);
    // TBM_GETPOS asks the native window, so this checks that the streamed position reached the
    // control itself and not only the class field.
    EXPECT_EQ(SendMessageA(vol->Handle(), TBM_GETPOS, 0, 0), 3);
    EXPECT_NE(GetWindowLongA(vol->Handle(), GWL_STYLE) & TBS_BOTH, 0);
    EXPECT_EQ(static_cast<TProgressBar*>(m_form->FindComponent("Bar"))->Position(), 20);
    auto* spin = static_cast<TUpDown*>(m_form->FindComponent("Spin"));
    EXPECT_EQ(spin->Associate(), m_form->FindComponent("Edit1"));
    (void)spin->Handle();
    EXPECT_EQ(spin->Associate()->Text(), "7");
    EXPECT_EQ(static_cast<TMonthCalendar*>(m_form->FindComponent("Cal"))->Date(), 46366.0);
    EXPECT_EQ(static_cast<TDateTimePicker*>(m_form->FindComponent("Pick"))->Kind(), dtkTime);
}

TEST_F(TrackBarTest, OnChangeFiresWhenThePositionChangesInCodeOrByTheUser)
{
    m_track->SetPosition(3);
    // Setting the same value again is no change, so the count stays at 1.
    m_track->SetPosition(3);
    EXPECT_EQ(m_changes, 1);
    // 9 lies past Max 4 and is pulled in to 4; that is a change from 3, so the count becomes 2.
    m_track->SetPosition(9);
    EXPECT_EQ(m_track->Position(), 4);
    EXPECT_EQ(m_changes, 2);

    m_track->SetFocus();
    // From 4, the left arrow steps the position down to 3.
    m_display->InjectKeyPress(Id(*m_form), VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return m_track->Position() == 3; }));
    Application->ProcessMessages();
    EXPECT_EQ(m_changes, 3) << "one change for the step, none for the end of the track";

    // Lowering the maximum pulls the position in, which is a change too.
    m_track->SetMax(2);
    EXPECT_EQ(m_track->Position(), 2);
    EXPECT_EQ(m_changes, 4);
}

TEST_F(TrackBarTest, CustomDrawReachesAHookOnTheControlsWindowProc)
{
    // The way a skin paints the thumb itself: it answers the reflected notification.
    std::vector<DWORD_PTR> items;
    // The previous handler is kept so every other message still goes through it, and so it can be
    // restored at the end.
    const TWndMethod previous = m_track->WindowProc();
    m_track->SetWindowProc([&, previous](TMessage& message) {
        const auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(message.LParam);
        // The || stops early, so draw is read only for CN_NOTIFY messages, whose LParam holds a
        // notification header.
        if (message.Msg != CN_NOTIFY || draw->hdr.code != NM_CUSTOMDRAW) {
            previous(message);
            return;
        }
        // Returning CDRF_NOTIFYITEMDRAW at the prepaint stage asks for one notice per part;
        // without it, items would stay empty.
        if (draw->dwDrawStage == CDDS_PREPAINT) {
            message.Result = CDRF_NOTIFYITEMDRAW;
            return;
        }
        items.push_back(draw->dwItemSpec);
        // Skipping the default for the thumb alone leaves the channel and tics painted normally.
        message.Result = draw->dwItemSpec == TBCD_THUMB ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    });
    // Repainting sends one item notice for each part, in the order the next check expects.
    m_track->Repaint();
    EXPECT_EQ(items, (std::vector<DWORD_PTR>{TBCD_CHANNEL, TBCD_TICS, TBCD_THUMB}));
    RECT thumb{};
    (void)m_track->Perform(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // Three pixels below the thumb's top edge, the button-face colour shows because the thumb was
    // not painted.
    EXPECT_EQ(Shown(*m_track, POINT{thumb.left, thumb.top + 3}), Rgb(clBtnFace));
    // The hook captures the local items vector, so it has to be removed before the test returns.
    m_track->SetWindowProc(previous);
}

} // namespace
