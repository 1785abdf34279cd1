// The SMS boxes on the main window: what the grids' own keys do to the messages and the icon row.

#include "MainWindowFixture.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/rtl/DateTime.h"
#include "platform/winapi/user/MessageBox.h"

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
        SetMessageBoxHandler([this](HWND, const std::string& question, const std::string&, UINT) {
            m_asked.push_back(question);
            return IDOK;
        });
    }

    ~SmsBoxesPageTest() override
    {
        SetMessageBoxHandler(nullptr);
        SetMessageDlgHandler(nullptr);
    }

    // A message arrives in the inbox, unread, and the boxes come up as they do for one.
    void ReceiveMessage(const std::string& name = "Mary", TDateTime when = Now())
    {
        TADOQuery& inbox = *m_form->QIB;
        inbox.Append();
        inbox.FieldByName("NAME")->SetAsString(name);
        inbox.FieldByName("NUM")->SetAsString("5551234");
        inbox.FieldByName("DT")->SetAsDateTime(when);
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

// The boxes select one row at a time: Ctrl+click marks nothing, it only makes the clicked row
// current, and Ctrl+Delete then deletes that one message after the grid's own question.
TEST_F(SmsBoxesPageTest, CtrlClickMarksNoMessageAndCtrlDeleteDeletesTheCurrentOne)
{
    for (const char* name : {"Mary", "John", "Anna"})
        ReceiveMessage(name);
    TDBGridGx& inbox = *m_form->DBGIB;
    const WindowId window = TopLevelId(m_form->Handle());
    for (const int row : {1, 3}) {
        const POINT at = InForm(inbox, {100, inbox.CellRect(2, row).top + 4});
        Screen().InjectMouseButton(window, at, MouseButton::Left, true, ModControl);
        Screen().InjectMouseButton(window, at, MouseButton::Left, false, ModControl | ModLeftButton);
        Application->ProcessMessages();
    }
    EXPECT_EQ(inbox.SelectedRows().BookmarkCount(), 0);
    ASSERT_EQ(inbox.Row(), 3);
    const std::string current = m_form->QIB->FieldByName("NAME")->AsString();

    Screen().InjectKeyChord(window, VK_DELETE, ModControl);
    Application->ProcessMessages();
    EXPECT_EQ(m_asked, std::vector<std::string>{"Delete record?"});
    ASSERT_EQ(m_form->QIB->RecordCount(), 2);
    for (m_form->QIB->First(); !m_form->QIB->Eof(); m_form->QIB->Next())
        EXPECT_NE(m_form->QIB->FieldByName("NAME")->AsString(), current);
}

// "Delete This Message" deletes the message the right button was pressed on, not the one that was
// current before.
TEST_F(SmsBoxesPageTest, TheMessageRightClickedIsTheOneDeleted)
{
    ReceiveMessage("Mary", Now() - 1);
    ReceiveMessage("John", Now());
    TDBGridGx& inbox = *m_form->DBGIB;
    const std::string current = m_form->QIB->FieldByName("NAME")->AsString();
    const int otherRow = inbox.Row() == 1 ? 2 : 1;
    const WindowId window = TopLevelId(m_form->Handle());
    const TRect other = inbox.CellRect(3, otherRow);
    Screen().InjectClick(window, InForm(inbox, {other.left + 4, other.top + 4}), MouseButton::Right);
    // The menu reads the keys queued behind the click: past "Read This Message" to "Delete This Message".
    for (const unsigned key : {VK_DOWN, VK_DOWN, VK_RETURN})
        Screen().InjectKeyPress(window, key);
    Application->ProcessMessages();
    EXPECT_EQ(m_asked, std::vector<std::string>{"Are you sure to Delete?"});
    ASSERT_EQ(m_form->QIB->RecordCount(), 1);
    EXPECT_EQ(m_form->QIB->FieldByName("NAME")->AsString(), current) << "the row that was current stays";
}

// A draft saved without a recipient is stored with "NULL" for its name and number; the outbox
// shows those cells empty.
TEST_F(SmsBoxesPageTest, ADraftWithoutARecipientShowsNoNameOrNumber)
{
    m_form->BSMSClick(m_form->BSMS);
    m_form->MM->SetText("Remember the milk");
    dynamic_cast<TButton&>(*m_form->FindComponent("BMSave")).Click();
    Application->ProcessMessages();
    ASSERT_EQ(m_form->QOB->FieldByName("NUM")->AsString(), "NULL");
    SaveScreenshot("outbox-draft");
    TDBGridGx& outbox = *m_form->DBGOB;
    const auto inked = [&](int col) {
        const TRect cell = outbox.CellRect(col, 1);
        const std::uint32_t ground = Shown(outbox, {cell.left + 1, cell.top + 1});
        for (int y = cell.top + 1; y < cell.bottom - 1; ++y)
            for (int x = cell.left + 1; x < cell.right - 1; ++x)
                if (Shown(outbox, {x, y}) != ground)
                    return true;
        return false;
    };
    EXPECT_FALSE(inked(2)) << "name";
    EXPECT_FALSE(inked(3)) << "number";
    EXPECT_TRUE(inked(4)) << "the time is shown";
}

} // namespace
