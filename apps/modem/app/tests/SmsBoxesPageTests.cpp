// The SMS boxes on the main window: what the grids' own keys do to the messages and the icon row.

#include "MainWindowFixture.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/ButtonsSpeedButton.h"
#include "platform/classlib/forms/ComCtrlsTabs.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/ExtCtrlsImage.h"
#include "platform/classlib/forms/StdCtrlsButtons.h"
#include "platform/rtl/DateTime.h"

#include <string>
#include <vector>

namespace {

class SmsBoxesPageTest : public MainWindowFixture {
protected:
    SmsBoxesPageTest()
    {
        SetMessageDlgHandler([this](const std::string& question, const std::string&, TMsgDlgType, TMsgDlgButtons) {
            m_asked.push_back(question);
            return mrOk;
        });
    }

    ~SmsBoxesPageTest() override { SetMessageDlgHandler(nullptr); }

    // A message arrives in the inbox, unread, and the boxes come up as they do for one.
    void ReceiveMessage()
    {
        TADOQuery& inbox = *m_form->QIB;
        inbox.Append();
        inbox.FieldByName("NAME")->SetAsString("Mary");
        inbox.FieldByName("NUM")->SetAsString("5551234");
        inbox.FieldByName("DT")->SetAsDateTime(Now());
        inbox.FieldByName("TEXT")->SetAsString("See you");
        inbox.FieldByName("R")->SetAsBoolean(true);
        inbox.Post();
        m_form->BSMSClick(m_form->BSMS);
        m_form->ShowNewMessage();
        Application->ProcessMessages();
    }

    std::vector<std::string> m_asked;
};

// The last unread message deleted with the grid's Ctrl+Delete takes the unread mark with it, and
// the box left empty shows no row.
TEST_F(SmsBoxesPageTest, CtrlDeleteOfTheLastUnreadMessageTakesTheUnreadMarkAway)
{
    ReceiveMessage();
    ASSERT_TRUE(m_form->ISMS->Visible());
    TDBGridGx& inbox = *m_form->DBGIB;
    Click(inbox, {100, inbox.CellRect(2, 1).top + 4});
    Screen().InjectKeyChord(TopLevelId(m_form->Handle()), VK_DELETE, ModControl);
    Application->ProcessMessages();
    EXPECT_EQ(m_asked, std::vector<std::string>{"Delete record?"});
    EXPECT_TRUE(m_form->QIB->IsEmpty());
    EXPECT_FALSE(m_form->ISMS->Visible());
    SaveScreenshot("inbox-emptied");
    const TRect row = inbox.CellRect(2, 1);
    EXPECT_EQ(Shown(inbox, {row.left + 1, row.top}), RgbOf(ColorToRGB(clWindow))) << "no row under the titles";
}

// The status line's news of a message goes with the unread mark once the message is read; other
// news there stays.
TEST_F(SmsBoxesPageTest, ReadingTheLastUnreadMessageClearsItsNewsFromTheStatusLine)
{
    const std::string otherNews = "Modem is running as root; run it as your own user.";
    m_form->SetStatusText(1, otherNews);
    m_form->ShowUnreadMark(false);
    EXPECT_EQ(m_form->StatusText(1), otherNews);

    ReceiveMessage();
    m_form->SetStatusText(1, "New SMS received.");
    TDBGridGx& inbox = *m_form->DBGIB;
    DoubleClick(inbox, {100, inbox.CellRect(2, 1).top + 4});
    EXPECT_FALSE(m_form->ISMS->Visible());
    EXPECT_EQ(m_form->StatusText(1), "");
}

} // namespace
