// The main window's pages as a user meets them on the screen: what shows, where, in which colours.

#include "MainWindowFixture.h"

#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/winapi/controls/ComboBox.h"
#include "platform/winapi/controls/ListBox.h"
#include "tests/support/manager/Contacts.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t ShownRed = 0xFF0000;
constexpr std::uint32_t ShownGreen = 0x008000;

template <class T>
T& Part(TMainForm& form, const std::string& name)
{
    auto* part = dynamic_cast<T*>(form.FindComponent(name));
    EXPECT_NE(part, nullptr) << name;
    return *part;
}

class MainWindowLookTest : public MainWindowFixture {
protected:
    void OpenCallPage() { m_form->BCallMClick(m_form->BCallM); }

    void OpenCallHistory()
    {
        OpenCallPage();
        Click(Part<TButton>(*m_form, "BCH"), {10, 10});
    }

    // Whether some pixel of the control's client shows `colour`.
    [[nodiscard]] bool Shows(TControl& control, std::uint32_t colour) const
    {
        for (int y = 0; y < control.ClientHeight(); ++y)
            for (int x = 0; x < control.ClientWidth(); ++x)
                if (Shown(control, {x, y}) == colour)
                    return true;
        return false;
    }

    // Typed into the SMS page's recipient box, clicked first.
    void TypeRecipient(const std::string& text)
    {
        Click(*m_form->CBNum, {20, 8});
        Screen().InjectText(TopLevelId(m_form->Handle()), text);
        Application->ProcessMessages();
    }

    // The colour of the dial display's first character.
    [[nodiscard]] TColor FirstDigitColour() const
    {
        m_form->EDNum->SetSelStart(0);
        m_form->EDNum->SetSelLength(1);
        return m_form->EDNum->SelAttributes()->Color();
    }
};

TEST_F(MainWindowLookTest, TheCallHistorysClosePictureShowsAboveItsTabsAndClosesIt)
{
    OpenCallHistory();
    ASSERT_TRUE(m_form->PCH->Visible());
    SaveScreenshot("call-history");
    TImage& close = Part<TImage>(*m_form, "ICHClose");
    // The picture is a red disc: its red shows, not the tabs' strip.
    const std::uint32_t middle = Shown(close, {close.Width() / 2 + 3, close.Height() / 2});
    EXPECT_GT(middle >> 16, 0xB0u) << std::hex << middle;
    EXPECT_LT((middle >> 8) & 0xFF, 0x80u) << std::hex << middle;
    Click(close, {close.Width() / 2, close.Height() / 2});
    EXPECT_FALSE(m_form->PCH->Visible());
}

TEST_F(MainWindowLookTest, TheFirstDigitIsRedEachTimeTheCallPageIsOpened)
{
    for (int visit = 0; visit < 2; ++visit) {
        OpenCallPage();
        Click(Part<TButton>(*m_form, "BD1"), {10, 10});
        EXPECT_EQ(m_form->EDNum->Text(), "1");
        EXPECT_EQ(FirstDigitColour(), clRed) << "visit " << visit;
        EXPECT_TRUE(Shows(*m_form->EDNum, ShownRed)) << "visit " << visit;
        m_form->BSMSClick(m_form->BSMS);
    }
}

TEST_F(MainWindowLookTest, AnIncomingCallersNumberShowsInTheDisplaysColours)
{
    m_form->ShowIncomingCaller("5550001", "");
    SaveScreenshot("incoming-call");
    EXPECT_EQ(m_form->EDNum->Text(), "5550001");
    EXPECT_EQ(FirstDigitColour(), clRed);
    EXPECT_TRUE(Shows(*m_form->EDNum, ShownRed));
    EXPECT_TRUE(Shows(*m_form->EDNum, ShownGreen));
}

// A call that comes in while the window is out of sight makes it ask to be looked at; in front
// of the user the call page is sign enough.
TEST_F(MainWindowLookTest, AnIncomingCallAsksForAttentionOnlyWhileTheWindowIsMinimised)
{
    const WindowId window = TopLevelId(m_form->Handle());
    m_form->ShowIncomingCaller("5550001", "");
    EXPECT_FALSE(Screen().Window(window)->demandsAttention) << "in front";

    (void)ShowWindow(m_form->Handle(), SW_MINIMIZE);
    Application->ProcessMessages();
    m_form->ShowIncomingCaller("5550002", "");
    EXPECT_TRUE(Screen().Window(window)->demandsAttention) << "minimised";
}

TEST_F(MainWindowLookTest, TheEngineeringPanelGoesWithTheSettingTabAndTakesTheFocusToItsMinField)
{
    m_form->ShowCallServicesTab();
    OpenCallHistory();
    m_form->PCCH->SetActivePage(m_form->TSSet);
    Application->ProcessMessages();
    Screen().InjectKeyChord(TopLevelId(m_form->Handle()), 'E', ModControl | ModShift);
    Application->ProcessMessages();
    ASSERT_TRUE(IsWindowVisible(m_form->PEngineer->Handle()));
    EXPECT_EQ(GetFocus(), Part<TEdit>(*m_form, "EMin").Handle());
    SaveScreenshot("engineering");
    // It lies clear of the services' controls, within the tab.
    const TRect panel = m_form->PEngineer->BoundsRect();
    TRect overlap{};
    for (const char* group : {"GBCW", "GBForward"}) {
        const TRect services = Part<TGroupBox>(*m_form, group).BoundsRect();
        EXPECT_FALSE(IntersectRect(&overlap, &panel, &services)) << group;
    }
    const TRect tab = m_form->TSSet->ClientRect();
    EXPECT_TRUE(IntersectRect(&overlap, &panel, &tab) && EqualRect(&overlap, &panel)) << "within the tab";
    // Below its frame the tab leaves as much room as lies between the frames of the groups above
    // it, whose frame lines run half a caption below their tops.
    const int captionMiddle = Part<TGroupBox>(*m_form, "GBEngineer").Canvas()->TextHeight("0") / 2 - 1;
    const int between = panel.top + captionMiddle - Part<TGroupBox>(*m_form, "GBForward").BoundsRect().bottom;
    EXPECT_GE(tab.bottom - panel.bottom, between - 1) << between << " between the groups";

    m_form->PCCH->SetActivePage(m_form->PCCH->Pages(0));
    Application->ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(m_form->PEngineer->Handle())) << "another tab";
    m_form->PCCH->SetActivePage(m_form->TSSet);
    Click(Part<TImage>(*m_form, "ICHClose"), {10, 10});
    EXPECT_FALSE(IsWindowVisible(m_form->PEngineer->Handle())) << "the keypad again";
}

TEST_F(MainWindowLookTest, PickingANameFromTheSmsLookupLeavesTheMessageInView)
{
    AddContact(*m_form->QAll, "Anna", "5551234");
    m_form->BSMSClick(m_form->BSMS);
    TypeRecipient("555");
    ASSERT_TRUE(IsWindowVisible(m_form->LBNameS->Handle())) << "the names starting so";
    const TRect first = m_form->LBNameS->ItemRect(0);
    DoubleClick(*m_form->LBNameS, {first.left + 10, first.top + 4});
    ASSERT_EQ(m_form->CBNum->Items()->Count(), 1);
    EXPECT_FALSE(IsWindowVisible(m_form->LBNameS->Handle()));
    SaveScreenshot("sms-recipient-picked");
}

// A name too long for a name list ends in "..." rather than in half a letter: near the row's right
// edge only the low dots are inked, nothing as high as the letters. Every list of names: the
// caller's name on the call page, the names the SMS page offers for a typed number and the SMS
// page's recipients.
TEST_F(MainWindowLookTest, TheNameListsEndALongNameWithAnEllipsis)
{
    const std::string name = "Alice Longname-Worthington the Third of Somewhere";
    const auto offerName = [&] {
        AddContact(*m_form->QAll, name, "5550101");
        m_form->BSMSClick(m_form->BSMS);
        TypeRecipient("555");
    };
    struct Case {
        const char* shot;
        TWinControl* control; // whose font the list draws in
        std::function<HWND()> list;
        std::function<void()> fill;
    };
    const std::vector<Case> table = {
        {"incoming-long-name", m_form->LBName, [&] { return m_form->LBName->Handle(); },
         [&] { m_form->ShowIncomingCaller("5550101", name); }},
        {"sms-long-name", m_form->LBNameS, [&] { return m_form->LBNameS->Handle(); }, offerName},
        {"sms-long-recipient", m_form->CBNum, [&] { return m_form->CBNum->ListHandle(); },
         [&] {
             offerName();
             const TRect first = m_form->LBNameS->ItemRect(0);
             DoubleClick(*m_form->LBNameS, {first.left + 10, first.top + 4});
         }},
    };
    for (const Case& c : table) {
        c.fill();
        Application->ProcessMessages();
        const HWND list = c.list();
        ASSERT_TRUE(IsWindowVisible(list)) << c.shot;
        ASSERT_GT(SendMessageA(list, LB_GETCOUNT, 0, 0), 0) << c.shot;
        SaveScreenshot(c.shot);
        RECT row{};
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)), LB_ERR) << c.shot;
        RECT window{};
        (void)GetWindowRect(m_form->Handle(), &window);
        const auto shown = [&](int x, int y) {
            POINT point{x, y};
            (void)ClientToScreen(list, &point);
            return Screen()
                       .WindowPixel(TopLevelId(m_form->Handle()), point.x - window.left, point.y - window.top)
                       .value_or(0xDEADBEEF) &
                   0xFFFFFF;
        };
        const std::uint32_t background = shown(row.left + 1, row.top + 1);
        const auto inkedRows = [&](int left, int right) {
            std::vector<int> rows;
            for (int y = row.top + 1; y < row.bottom - 1; ++y)
                for (int x = left; x < right; ++x)
                    if (shown(x, y) != background) {
                        rows.push_back(y);
                        break;
                    }
            return rows;
        };
        const std::vector<int> letters = inkedRows(row.left + 2, row.left + 40);
        TControlCanvas canvas(c.control);
        canvas.Font()->Assign(c.control->Font());
        RECT client{};
        (void)GetClientRect(list, &client);
        const std::vector<int> end = inkedRows(client.right - 2 - canvas.TextWidth("..."), client.right - 1);
        ASSERT_FALSE(letters.empty()) << c.shot;
        ASSERT_FALSE(end.empty()) << c.shot;
        EXPECT_GT(end.front(), letters.front() + (letters.back() - letters.front()) / 2) << c.shot;
    }
}

// The status report keeps its lines whole: one wider than the report scrolls into view sideways.
TEST_F(MainWindowLookTest, ALongLineOfTheStatusReportScrollsIntoView)
{
    m_form->MDR->Lines()->Add("==Connection Error: The dial-up program pppd could not be started; install the ppp "
                              "package and allow this user to run pppd.== 12:00:00");
    Application->ProcessMessages();
    SaveScreenshot("status-report");
    const HWND report = m_form->MDR->Handle();
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(report, SB_HORZ, &bar));
    EXPECT_GT(bar.nMax - bar.nMin + 1, static_cast<int>(bar.nPage)) << "more to see than the report shows";
    (void)SendMessage(report, WM_HSCROLL, SB_RIGHT, 0);
    ASSERT_TRUE(GetScrollInfo(report, SB_HORZ, &bar));
    EXPECT_EQ(bar.nPos + static_cast<int>(bar.nPage), bar.nMax + 1) << "scrolled to the line's end";
}

// Recipients fill a column beside the message, which stays where it is; the name list opened
// under them covers neither the message nor the buttons.
TEST_F(MainWindowLookTest, TheMessageKeepsItsPlaceAsRecipientsAreAdded)
{
    AddContact(*m_form->QAll, "Anna", "5551234");
    m_form->BSMSClick(m_form->BSMS);
    const TRect message = m_form->MM->BoundsRect();
    TRect overlap{};
    for (int recipient = 1; recipient <= 9; ++recipient) {
        TypeRecipient("55500" + std::to_string(recipient) + "\r");
        ASSERT_EQ(m_form->CBNum->Items()->Count(), recipient);
        const TRect shown = m_form->MM->BoundsRect();
        EXPECT_TRUE(EqualRect(&shown, &message)) << recipient << " recipients";
        const TRect recipients = m_form->CBNum->BoundsRect();
        EXPECT_FALSE(IntersectRect(&overlap, &recipients, &message)) << recipient << " recipients";
    }
    TypeRecipient("555");
    ASSERT_TRUE(IsWindowVisible(m_form->LBNameS->Handle()));
    SaveScreenshot("sms-recipients");
    const TRect names = m_form->LBNameS->BoundsRect();
    EXPECT_EQ(names.top, m_form->CBNum->BoundsRect().bottom + 10);
    EXPECT_FALSE(IntersectRect(&overlap, &names, &message));
    EXPECT_LE(names.bottom, Part<TButton>(*m_form, "BMClear").Top());
}

// The list scrolls each new recipient into view once there are more than it shows.
TEST_F(MainWindowLookTest, TheNewestRecipientIsScrolledIntoView)
{
    m_form->BSMSClick(m_form->BSMS);
    const HWND recipients = m_form->CBNum->Handle();
    for (int recipient = 1; recipient <= 19; ++recipient) {
        TypeRecipient(std::to_string(5550000 + recipient) + "\r");
        const auto top = static_cast<int>(SendMessageA(recipients, CB_GETTOPINDEX, 0, 0));
        const auto row = static_cast<int>(SendMessageA(recipients, CB_GETITEMHEIGHT, 0, 0));
        const auto field = static_cast<int>(SendMessageA(recipients, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        const int shown = (m_form->CBNum->Height() - field - 4) / row;
        EXPECT_LE(top, recipient - 1) << recipient << " recipients";
        EXPECT_GT(top + shown, recipient - 1) << recipient << " recipients, " << shown << " shown";
    }
    SaveScreenshot("sms-many-recipients");
}

} // namespace
