// The SMS boxes and templates over the manager's SMS page, driven as a user drives them (rows
// double-clicked, the popup menu opened on the row chosen, the questions answered), with the
// window and the database checked. Messages arrive from the simulated modem where the order of
// events matters; every wait for it is bounded and handles the window's messages meanwhile.

#include "DatabaseRows.h"
#include "ModemProgramFixture.h"

#include "apps/modem/app/MainForm.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/rtl/DateTime.h"
#include "platform/winapi/user/MessageBox.h"
#include "platform/winapi/user/WinUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The Tag that the ISMS image carries while some inbox row is unread; the tests compare it with 0
// once none is left.
constexpr int UnreadMark = 6;

// Each message box gets the answer held in m_answer, and each question asked is recorded in
// m_asked, so a test can choose OK or Cancel before a click and then check what it was asked.
class SmsBoxesTest : public ModemProgramFixture {
protected:
    SmsBoxesTest()
    {
        // Records "caption: text", for example "SMS: Are you sure to Delete?", and returns
        // m_answer, so the test's last setting decides the outcome.
        SetMessageBoxHandler([this](HWND, const std::string& text, const std::string& caption, UINT) {
            m_asked.push_back(caption + ": " + text);
            return m_answer;
        });
        // Message dialogs are always answered mrOk; only their text is recorded.
        SetMessageDlgHandler([this](const std::string& text, const std::string&, TMsgDlgType, TMsgDlgButtons) {
            m_asked.push_back(text);
            return mrOk;
        });
    }

    ~SmsBoxesTest() override
    {
        // The form is closed before the handlers are removed, so a question the form asks while
        // closing is still answered by the test's handlers.
        CloseForm();
        SetMessageBoxHandler(nullptr);
        SetMessageDlgHandler(nullptr);
    }

    // A control that is missing or of another type fails the test, with its name in the message.
    template <class T>
    T& Control(const char* name)
    {
        auto* control = dynamic_cast<T*>(m_form->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    // Calls the menu's OnPopup handler directly, as opening the menu does; that handler sets the
    // items' captions, visibility and enabled state for the box shown, which the tests then check.
    void Popup() { Control<TPopupMenu>("PMSMS").OnPopup()(&Control<TPopupMenu>("PMSMS")); }
    void Click(const char* name)
    {
        // Menu items and buttons share this helper: the name is tried as a menu item first and
        // otherwise taken as a button.
        if (auto* item = dynamic_cast<TMenuItem*>(m_form->FindComponent(name)))
            item->Click();
        else
            Control<TButton>(name).Click();
    }

    // The SMS page with its boxes shown on `tab`, each box read afresh.
    void ShowBox(TTabSheet* tab)
    {
        // BSMS is clicked only while the page PS is hidden, so a page already shown is left as it
        // is.
        if (!m_form->PS->Visible())
            m_form->BSMS->Click();
        // Closing and reopening each query makes the grids show rows that Store wrote through its
        // own query.
        for (TADOQuery* box : {m_form->QIB, m_form->QOB, m_form->QSB, m_form->QTEMP}) {
            box->Close();
            box->Open();
        }
        // The page change is handled by calling PCSMSChange by hand after SetActivePage, so the
        // form reacts as it would to a click on the tab.
        m_form->BBox->Click();
        m_form->PCSMS->SetActivePage(tab);
        m_form->PCSMSChange(m_form->PCSMS);
    }

    // The row of `query` whose `field` is `value` chosen, as a click on it does.
    static void Choose(TADOQuery& query, const std::string& field, const std::string& value)
    {
        // The test stops when no row matches, because every later step would otherwise act on
        // whatever row was current.
        ASSERT_TRUE(query.Locate(field, Variant(value), 0)) << value;
    }

    // Runs the grid's double-click handler on its current row, which Choose has set.
    static void DoubleClick(TDBGridGx& grid) { grid.OnDblClick()(&grid); }

    // A row of a box (IB, OB, SB) or a template (TP, whose only field is TEXT).
    void Store(const char* table, const std::string& name, const std::string& number, const std::string& text,
               bool unread = false)
    {
        // A separate query on the form's connection string writes the row to the file without
        // moving any of the form's queries.
        TADOQuery writer(nullptr);
        writer.SetConnectionString(m_form->QAll->ConnectionString());
        writer.SQL()->SetText(std::string("SELECT * FROM ") + table);
        writer.Open();
        writer.Append();
        // Template rows have only TEXT, so the name and number are ignored for TP.
        if (std::string(table) != "TP") {
            writer.FieldByName("NAME")->SetAsString(name);
            writer.FieldByName("NUM")->SetAsString(number);
            // m_stored counts up, so each row is one minute later than the one before on the same
            // day: the first is 09:01, the second 09:02, giving the rows a fixed order by time.
            writer.FieldByName("DT")->SetAsDateTime(EncodeDate(2026, 12, 10) + EncodeTime(9, ++m_stored, 0, 0));
            // R set to true marks the row unread.
            writer.FieldByName("R")->SetAsBoolean(unread);
        }
        writer.FieldByName("TEXT")->SetAsString(text);
        writer.Post();
    }

    // Every row a statement selects, read afresh from the file: the named fields joined by '|'.
    std::vector<std::string> Rows(const std::string& sql, const std::vector<std::string>& fields)
    {
        return DatabaseRows(m_form->QAll->ConnectionString(), sql, fields);
    }

    [[nodiscard]] std::vector<std::string> Recipients() const
    {
        // The items of CBNum, in order, are the recipients shown on the compose view.
        std::vector<std::string> names;
        for (int i = 0; i < m_form->CBNum->Items()->Count(); ++i)
            names.push_back(m_form->CBNum->Items()->Strings(i));
        return names;
    }

    [[nodiscard]] bool ComposeShown() const
    {
        // The compose view counts as shown when PS is visible, the boxes, the message panel and
        // the template panel are all hidden, and PCSMS is enabled again after reading has disabled
        // it.
        return m_form->PS->Visible() && !m_form->PCSMS->Visible() && !m_form->PSMS->Visible() &&
               !m_form->PTEMP->Visible() && m_form->PCSMS->Enabled();
    }

    // Every question asked, in order: "caption: text" for message boxes, the text alone for
    // dialogs.
    std::vector<std::string> m_asked;
    // The next message box's answer; IDOK unless a test sets IDCANCEL first.
    int m_answer = IDOK;
    // The minute offset of the last row Store wrote.
    int m_stored = 0;
};

// A reply goes to the sender of the message read, and a forward carries its text, even when
// another message has arrived while the message was read.
TEST_F(SmsBoxesTest, ReplyAndForwardActOnTheMessageReadAndReadingTakesTheUnreadMarkAway)
{
    PlugModem(26);
    StartProgram();
    // Messages are delivered only once the port is Ready and message routing is on, so that they
    // are handed to the program.
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready && m_modem->Status().messageRouting; })) << Transcript();
    // Eve goes into the phonebook through QAll, so the second sender has a name while the first
    // stays "Unknown".
    m_form->QAll->Append();
    m_form->QAll->FieldByName("NAME")->SetAsString("Eve");
    m_form->QAll->FieldByName("NUM")->SetAsString("5552222");
    m_form->QAll->Post();
    m_modem->DeliverSms("5551111", "Lunch at noon?");
    m_modem->DeliverSms("5552222", "The keys are under the mat");
    // Both messages must reach the inbox before the unread mark is checked.
    ASSERT_TRUE(PumpUntil([&] { return m_form->QIB->Active() && m_form->QIB->RecordCount() == 2; })) << Transcript();
    EXPECT_EQ(m_form->ISMS->Tag(), UnreadMark);

    ShowBox(m_form->TSIB);
    SaveScreenshot("window-sms-inbox");
    Choose(*m_form->QIB, "NUM", "5551111");
    DoubleClick(*m_form->DBGIB);
    EXPECT_TRUE(m_form->PSMS->Visible());
    EXPECT_FALSE(m_form->PCSMS->Enabled());
    EXPECT_EQ(Control<TEdit>("EMName").Text(), "Unknown");
    EXPECT_EQ(Control<TEdit>("EMNum").Text(), "5551111");
    EXPECT_EQ(Control<TMemo>("MMText").Text(), "Lunch at noon?");
    // Reading the stranger's message clears its R flag, so only Eve's number is still unread.
    EXPECT_EQ(Rows("SELECT * FROM IB WHERE R <> 0", {"NUM"}), std::vector<std::string>{"5552222"});
    EXPECT_EQ(m_form->ISMS->Tag(), UnreadMark) << "one message is still unread";
    EXPECT_TRUE(m_form->ISMS->Visible());
    SaveScreenshot("window-sms-read");

    m_modem->DeliverSms("5553333", "Did you get my message?");
    ASSERT_TRUE(PumpUntil([&] { return m_form->QIB->Active() && m_form->QIB->RecordCount() == 3; })) << Transcript();
    // The child window visible at a point of PS inside the message panel must still be PSMS after
    // the third message arrives, which shows that the arrival did not bring the boxes forward.
    const HWND onTop = ChildWindowFromPointEx(m_form->PS->Handle(), POINT{212, 164}, CWP_SKIPINVISIBLE);
    EXPECT_EQ(onTop, m_form->PSMS->Handle()) << "the message read stays in front of the boxes";
    // Text typed before the reply, which the reply must keep.
    m_form->MM->SetText("Yes, ");
    Click("BIR");
    SaveScreenshot("window-sms-replied");
    EXPECT_TRUE(ComposeShown());
    EXPECT_EQ(Recipients(), std::vector<std::string>{"5551111"}) << "the number the reply goes to";
    EXPECT_EQ(m_form->MM->Text(), "Yes, ") << "a reply keeps the text typed";
    m_form->BMSend->Click();
    // The wait lasts until the send command appears; the next check looks for the quoted number in
    // it.
    ASSERT_TRUE(PumpUntil([&] { return Transcript().find("AT$QCMGS=") != std::string::npos; })) << Transcript();
    EXPECT_NE(Transcript().find("AT$QCMGS=\"5551111\""), std::string::npos) << "to the sender of the message read\n"
                                                                            << Transcript();
    ASSERT_TRUE(PumpUntil([&] { return !Rows("SELECT * FROM SB", {"NUM"}).empty(); })) << Transcript();
    // The sent row keeps "Unknown" as the name, because the reply went to a stranger.
    EXPECT_EQ(Rows("SELECT * FROM SB", {"NAME", "NUM"}), std::vector<std::string>{"Unknown|5551111"});

    ShowBox(m_form->TSIB);
    Choose(*m_form->QIB, "NUM", "5552222");
    // The menu opens on Eve's row; the next line then moves the data source to the first row.
    Popup();
    EXPECT_EQ(Control<TMenuItem>("PMRM").Caption(), "Read This Message");
    EXPECT_TRUE(Control<TMenuItem>("PSMDelO").Visible());
    m_form->QIB->First(); // the data source moves on; the menu acts on the row it opened on
    // Read still opens the row the menu opened on, so Eve's name appears and not the first row's.
    Click("PMRM");
    EXPECT_EQ(Control<TEdit>("EMName").Text(), "Eve");
    Click("BIF");
    EXPECT_TRUE(ComposeShown());
    EXPECT_TRUE(Recipients().empty()) << "a forward starts without recipients";
    EXPECT_EQ(m_form->MM->Text(), "The keys are under the mat");
    // The forwarded text "The keys are under the mat" is 26 characters, so LSMS shows 160 - 26 =
    // 134 characters left.
    EXPECT_EQ(m_form->LSMS->Caption(), std::to_string(160 - 26));

    ShowBox(m_form->TSIB);
    Choose(*m_form->QIB, "NUM", "5553333");
    DoubleClick(*m_form->DBGIB);
    // Reading the third message leaves no unread row, so the tag drops to 0 and ISMS is hidden.
    EXPECT_EQ(m_form->ISMS->Tag(), 0) << "no unread message is left";
    EXPECT_FALSE(m_form->ISMS->Visible());
    Click("BIB");
    EXPECT_FALSE(m_form->PSMS->Visible());
    EXPECT_TRUE(m_form->PCSMS->Visible() && m_form->PCSMS->Enabled());
    EXPECT_TRUE(Rows("SELECT * FROM IB WHERE R <> 0", {"NUM"}).empty());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// A reply's recipient reads as the message will be addressed: the sender's name when the phonebook
// knew it, its number otherwise, never the "Unknown" the inbox shows for a stranger.
TEST_F(SmsBoxesTest, AReplyShowsItsRecipientAsItWillBeSentTo)
{
    StartProgram();
    Store("IB", "Unknown", "5551111", "From a stranger");
    Store("IB", "Eve", "5552222", "From a contact");
    struct Case {
        std::string text;
        std::vector<std::string> recipients;
    };
    // The second case's list still holds the first reply's number, because the recipients are not
    // cleared between replies; the contact is then added by name, as Eve.
    const std::vector<Case> cases = {{"From a stranger", {"5551111"}}, {"From a contact", {"5551111", "Eve"}}};
    for (const Case& each : cases) {
        ShowBox(m_form->TSIB);
        Choose(*m_form->QIB, "TEXT", each.text);
        DoubleClick(*m_form->DBGIB);
        Click("BIR");
        EXPECT_TRUE(ComposeShown()) << each.text;
        EXPECT_EQ(Recipients(), each.recipients) << each.text;
    }
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(SmsBoxesTest, MessagesAreDeletedOneOrAllAfterTheQuestionAndTemplatesOfferNoDelete)
{
    StartProgram();
    Store("IB", "Ann", "5550001", "Unread news", true);
    Store("IB", "Bob", "5550002", "Old news");
    Store("OB", "Cid", "5550003", "Draft one");
    Store("OB", "Dan", "5550004", "Draft two");
    Store("SB", "Eve", "5550005", "Sent");

    // After ShowNewMessage, the unread mark is up for Ann's unread row, which the check after the
    // cancelled delete relies on.
    m_form->ShowNewMessage();
    ShowBox(m_form->TSIB);
    Choose(*m_form->QIB, "NAME", "Ann");
    Popup();
    // Answering Cancel means the question is asked once and both inbox rows remain.
    m_answer = IDCANCEL;
    Click("PSMDelO");
    EXPECT_EQ(m_asked, std::vector<std::string>{"SMS: Are you sure to Delete?"});
    EXPECT_EQ(Rows("SELECT * FROM IB ORDER BY NAME", {"NAME"}).size(), 2U);
    EXPECT_EQ(m_form->ISMS->Tag(), UnreadMark);

    Choose(*m_form->QIB, "NAME", "Ann");
    Popup();
    // The data source moves to Bob after the popup, but the delete still removes Ann, the row the
    // menu opened on.
    m_form->QIB->Last();
    m_answer = IDOK;
    Click("PSMDelO");
    EXPECT_EQ(Rows("SELECT * FROM IB", {"NAME"}), std::vector<std::string>{"Bob"}) << "the row chosen went";
    EXPECT_EQ(m_form->QIB->RecordCount(), 1) << "the grid shows it gone";
    EXPECT_EQ(m_form->ISMS->Tag(), 0) << "the unread message is gone with it";

    ShowBox(m_form->TSOB);
    Popup();
    // m_answer is still IDOK here, so any question the delete-all asks is accepted.
    Click("PSMDelA");
    EXPECT_TRUE(Rows("SELECT * FROM OB", {"NAME"}).empty());
    EXPECT_EQ(Rows("SELECT * FROM SB", {"NAME"}), std::vector<std::string>{"Eve"}) << "other boxes keep theirs";
    Popup();
    // In an empty box, Read and Delete All are disabled.
    EXPECT_FALSE(Control<TMenuItem>("PMRM").Enabled()) << "nothing to act on in an empty box";
    EXPECT_FALSE(Control<TMenuItem>("PSMDelA").Enabled());

    ShowBox(m_form->TSTemp);
    Popup();
    EXPECT_EQ(Control<TMenuItem>("PMRM").Caption(), "Read This Template");
    EXPECT_TRUE(Control<TMenuItem>("PMRM").Enabled());
    EXPECT_FALSE(Control<TMenuItem>("PSMDelO").Visible());
    EXPECT_FALSE(Control<TMenuItem>("PSMDelA").Visible());
    Click("PBack");
    EXPECT_FALSE(m_form->PCSMS->Visible());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// A stored message opens again for sending: its recipient (a bare number when its name is
// "Unknown", none for a draft saved without one) and its text.
TEST_F(SmsBoxesTest, StoredMessagesOpenAgainForSendingWithTheirRecipient)
{
    StartProgram();
    Store("SB", "Unknown", "5550007", "Sent to a number");
    Store("SB", "Fay", "5550008", "Sent to a contact");
    // A draft whose name and number hold the text NULL; the case below expects it to open with no
    // recipient.
    Store("OB", "NULL", "NULL", "A draft for nobody");

    struct Case {
        TTabSheet* tab;
        std::string text;
        std::vector<std::string> recipients;
    };
    const std::vector<Case> cases = {{m_form->TSSB, "Sent to a number", {"5550007"}},
                                     {m_form->TSSB, "Sent to a contact", {"Fay"}},
                                     {m_form->TSOB, "A draft for nobody", {}}};
    for (const Case& each : cases) {
        ShowBox(each.tab);
        // A recipient is typed and entered first; opening a stored message must replace it, since
        // no expected list contains 5559999.
        m_form->CBNum->SetText("5559999");
        char enter = '\r';
        m_form->CBNum->OnKeyPress()(m_form->CBNum, enter);
        // The query and the grid are chosen from the tab: the sent box for TSSB, the outbox
        // otherwise.
        TADOQuery& box = each.tab == m_form->TSSB ? *m_form->QSB : *m_form->QOB;
        Choose(box, "TEXT", each.text);
        DoubleClick(each.tab == m_form->TSSB ? *m_form->DBGSB : *m_form->DBGOB);
        EXPECT_TRUE(ComposeShown()) << each.text;
        EXPECT_EQ(Recipients(), each.recipients) << each.text;
        EXPECT_EQ(m_form->MM->Text(), each.text);
    }
    EXPECT_TRUE(m_asked.empty()) << m_asked.front();
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// "Copy" puts the template after the text typed, cut to one SMS where the user sees it; "Edit"
// changes the template the panel shows, even when a message arriving meanwhile has pointed the
// boxes' data source at the inbox.
TEST_F(SmsBoxesTest, ATemplateIsCopiedOntoTheMessageAndChangedInItsOwnRow)
{
    StartProgram();
    Store("IB", "Ann", "5550001", "A received message");
    // A 150-character template, used later to check that copied text is cut to one SMS.
    Store("TP", "", "", std::string(150, 't'));

    ShowBox(m_form->TSTemp);
    // This template is not stored by the test, so it comes from the program's own database.
    Choose(*m_form->QTEMP, "TEXT", "On my way, see you in a few minutes!");
    DoubleClick(*m_form->DBGT);
    EXPECT_TRUE(m_form->PTEMP->Visible());
    EXPECT_FALSE(m_form->PCSMS->Enabled());
    EXPECT_EQ(Control<TMemo>("MTemp").Text(), "On my way, see you in a few minutes!");
    // LTEMP shows the template's length: "On my way, see you in a few minutes!" is 36 characters.
    EXPECT_EQ(Control<TLabel>("LTEMP").Caption(), "36");
    SaveScreenshot("window-sms-template");

    // The boxes' data source now points at the inbox; the edit must still change the template row,
    // and the inbox row is checked unchanged afterwards.
    m_form->ShowSmsBox(TSmsBox::Inbox); // what a message arriving now does
    Control<TMemo>("MTemp").SetText("On my way!");
    // "On my way!" is 10 characters.
    EXPECT_EQ(Control<TLabel>("LTEMP").Caption(), "10");
    m_answer = IDCANCEL;
    Click("BTE");
    EXPECT_EQ(m_asked, std::vector<std::string>{"Message Template: Are you sure to Change?"});
    EXPECT_TRUE(Rows("SELECT * FROM TP WHERE TEXT = 'On my way!'", {"TEXT"}).empty());
    m_answer = IDOK;
    Click("BTE");
    EXPECT_EQ(Rows("SELECT * FROM TP WHERE TEXT LIKE 'On my way%'", {"TEXT"}), std::vector<std::string>{"On my way!"});
    EXPECT_EQ(Rows("SELECT * FROM IB", {"TEXT"}), std::vector<std::string>{"A received message"});

    m_form->MM->SetText("Sorry. ");
    // Copy appends the template to the typed text: "Sorry. " followed by "On my way!".
    Click("BTC");
    EXPECT_TRUE(ComposeShown());
    EXPECT_EQ(m_form->MM->Text(), "Sorry. On my way!") << "the template as changed";

    ShowBox(m_form->TSTemp);
    Choose(*m_form->QTEMP, "TEXT", std::string(150, 't'));
    Popup();
    Click("PMRM");
    Click("BTC");
    // "Sorry. On my way!" is 17 characters, so only 160 - 17 = 143 of the 150 characters fit,
    // leaving 0.
    EXPECT_EQ(m_form->MM->Text(), "Sorry. On my way!" + std::string(143, 't')) << "cut to one SMS";
    EXPECT_EQ(m_form->LSMS->Caption(), "0");

    ShowBox(m_form->TSTemp);
    // No Choose is made, so the grid's current row is the one opened.
    DoubleClick(*m_form->DBGT);
    Click("BTB");
    EXPECT_FALSE(m_form->PTEMP->Visible());
    EXPECT_TRUE(m_form->PCSMS->Visible() && m_form->PCSMS->Enabled());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

} // namespace
