// The phonebook page and the call-history panel of the manager's main window, driven as a user
// drives them (popup menus opened on the row chosen, the detail panel filled in, the questions
// answered), with the window and the database checked. Only the call services of the panel's
// "Setting" tab need the simulated modem; every wait for it is bounded and handles the window's
// messages meanwhile.

#include "DatabaseRows.h"
#include "ModemProgramFixture.h"

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/Welcome.h"
#include "apps/modem/core/MainTimer.h"

#include "libs/controls/KvEdit.h"
#include "libs/grid/core/DBGridGx.h"
#include "libs/panels/KvPanel.h"

#include "platform/classlib/core/Timers.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Menus.h"
#include "platform/classlib/forms/buttons/ButtonsBitBtn.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/rtl/DateTime.h"
#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/devices/DeviceSources.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/user/MessageBox.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Page indices of PCPB in order; ShowPhonebookTab passes them as the index. The counts below show
// tab n listing contacts of group n for 1 to 3, e.g. FamilyTab's 2 rows are Ann and Fay, both
// group 1, while group 0 appears only under AllTab.
enum TPhonebookTab { AllTab, FamilyTab, FriendTab, OfficeTab };

class PhonebookAndCallHistoryTest : public ModemProgramFixture {
protected:
    PhonebookAndCallHistoryTest()
    {
        // Every message box is recorded as "caption: text" and answered with m_answer, which tests
        // switch between IDOK and IDCANCEL.
        SetMessageBoxHandler([this](HWND, const std::string& text, const std::string& caption, UINT) {
            m_asked.push_back(caption + ": " + text);
            return m_answer;
        });
        // A refused number's warning.
        SetMessageDlgHandler([this](const std::string& text, const std::string& caption, TMsgDlgType, TMsgDlgButtons) {
            // Always answered OK; the recording lets tests count refusals.
            m_asked.push_back(caption + ": " + text);
            return mrOk;
        });
    }

    ~PhonebookAndCallHistoryTest() override
    {
        // The form closes first, while the handlers still record any question it asks; they are
        // then removed because their lambdas capture this, which dies with the fixture.
        CloseForm();
        SetMessageBoxHandler(nullptr);
        SetMessageDlgHandler(nullptr);
    }

    // The modem plugged in, the program started, the modem initialised and registered.
    void StartReady()
    {
        PlugModem(26);
        StartProgram();
        // Both Ready and ISignal's tag 4, as the port can be Ready before the signal reading
        // arrives.
        ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready && m_form->ISignal->Tag() == 4; }))
            << PortStatus() << "\n"
            << m_errors << Transcript();
    }

    template <class T>
    T& Control(const char* name)
    {
        // Looked up by the component's name on the form; a missing component or one of another
        // type fails the test with its name.
        auto* control = dynamic_cast<T*>(m_form->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    // The popup menu opened over the row the user has chosen, then one of its items clicked.
    void Popup(const char* menu) { Control<TPopupMenu>(menu).OnPopup()(&Control<TPopupMenu>(menu)); }
    void Click(const char* item) { Control<TMenuItem>(item).Click(); }

    void ShowPhonebookTab(TPhonebookTab tab)
    {
        // The phonebook button first, so the page control is shown; then the page is set from code
        // and the change handler called by hand, as a user's click on the tab would do both.
        m_form->BPBM->Click();
        m_form->PCPB->SetActivePageIndex(tab);
        m_form->PCPBChange(m_form->PCPB);
    }

    // The grid's row of `name` chosen, as a click on it does.
    void ChooseRow(TADOQuery& query, const std::string& name)
    {
        // Locate with no options matches NAME exactly and moves the query's cursor to that row.
        ASSERT_TRUE(query.Locate("NAME", Variant(name), 0)) << name;
    }

    void FillPanel(const std::string& name, const std::string& number, int group)
    {
        Control<TEdit>("PBNam").SetText(name);
        Control<TEdit>("PBNum").SetText(number);
        // group is the combo's item index, which the PB table's GROUP column then holds, e.g. 1
        // for Ann in the first test.
        Control<TComboBox>("PBG").SetItemIndex(group);
    }

    void AddContact(const std::string& name, const std::string& number, int group)
    {
        // Add from the popup opens the detail panel; BPBOp then confirms it. The panel stays open
        // if the input is refused.
        Popup("PMPB");
        Click("PMAdd");
        FillPanel(name, number, group);
        Control<TButton>("BPBOp").Click();
    }

    void Tick(const std::string& name)
    {
        // The tick is written straight into the chosen row's SEL field and posted, as a checkbox
        // in the grid would set it.
        ChooseRow(*m_form->QAll, name);
        m_form->QAll->Edit();
        m_form->QAll->FieldByName("SEL")->SetAsBoolean(true);
        m_form->QAll->Post();
    }

    // Every row of a table, read afresh from the file: the named fields joined by '|'.
    std::vector<std::string> Rows(const std::string& sql, const std::vector<std::string>& fields)
    {
        // DatabaseRows reads with a fresh connection; while the form lives its connection string
        // is used, after CloseForm the one saved in m_connection.
        return DatabaseRows(m_form ? m_form->QAll->ConnectionString() : m_connection, sql, fields);
    }

    // Ordered by NAME, so a contact with an empty name comes first, as "5550003|2" does in the
    // refusal test.
    std::vector<std::string> Contacts() { return Rows("SELECT * FROM PB ORDER BY NAME", {"NAME", "NUM", "GROUP"}); }

    void LogCall(const char* table, const std::string& name, const std::string& number)
    {
        // A query of its own, so the rows go into the file behind the form's back; ShowCallHistory
        // reopens the form's log queries to show them.
        TADOQuery writer(nullptr);
        writer.SetConnectionString(m_form->QAll->ConnectionString());
        writer.SQL()->SetText(std::string("SELECT * FROM ") + table);
        writer.Open();
        writer.Append();
        writer.FieldByName("NAME")->SetAsString(name);
        writer.FieldByName("NUM")->SetAsString(number);
        // Each call is one minute after the last, with m_calls counting from 1, so rows get
        // distinct times in logging order.
        writer.FieldByName("DT")->SetAsDateTime(EncodeDate(2026, 12, 10) + EncodeTime(9, ++m_calls, 0, 0));
        writer.Post();
    }

    void ShowCallHistory(TTabSheet* tab)
    {
        // The call page's button clears the dial display; the panel opens over what it shows.
        if (!m_form->PC->Visible())
            m_form->BCallM->Click();
        // Reopened so rows LogCall wrote since the last open appear in the grids.
        for (TADOQuery* log : {m_form->QOUT, m_form->QIN, m_form->QMISS}) {
            log->Close();
            log->Open();
        }
        // The panel is shown over the call page, then the tab chosen and the change handler called
        // by hand, as ShowPhonebookTab does.
        m_form->PCH->SetVisible(true);
        m_form->PCH->BringToFront();
        m_form->PCCH->SetActivePage(tab);
        m_form->PCCHChange(m_form->PCCH);
    }

    // A click on the first row of `grid`, in its Name column.
    static void ClickFirstRow(TDBGridGx& grid)
    {
        // Cell (2, 1) of the grid; the click goes to its centre, e.g. a cell spanning x 100 to 180
        // is clicked at x 140.
        const TRect cell = grid.CellRect(2, 1);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        // SendMessageA delivers down and up synchronously; ProcessMessages then handles whatever
        // the click posted.
        SendMessageA(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(grid.Handle(), WM_LBUTTONUP, 0, at);
        Application->ProcessMessages();
    }

    // Kept before CloseForm by tests that read the database after the form is gone.
    std::string m_connection;
    std::string m_errors;
    std::vector<std::string> m_asked;
    // The answer every message box gets; tests change it before the click that asks.
    int m_answer = IDOK;
    // Minutes counter for LogCall's times.
    int m_calls = 0;
};

TEST_F(PhonebookAndCallHistoryTest, ContactsAreAddedUnderEveryTabAndDeletedOnlyWithinTheTabShown)
{
    StartProgram();
    ShowPhonebookTab(AllTab);
    AddContact("Ann", "5550001", 1);
    AddContact("Bob", "5550002", 2);
    AddContact("Cid", "5550003", 3);
    AddContact("Dan", "5550004", 0);
    // A leading plus is accepted as part of a number.
    AddContact("Fay", "+445550005", 1);
    // The panel closed after the last Add and the page control is usable again.
    EXPECT_FALSE(m_form->POp->Visible());
    EXPECT_TRUE(m_form->PCPB->Enabled());
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ann|5550001|1", "Bob|5550002|2", "Cid|5550003|3", "Dan|5550004|0",
                                                    "Fay|+445550005|1"}));
    EXPECT_EQ(m_form->QAll->RecordCount(), 5) << "the grid shows the new rows";

    const std::vector<std::pair<TPhonebookTab, int>> shown = {{FamilyTab, 2}, {FriendTab, 1}, {OfficeTab, 1}};
    for (const auto& [tab, rows] : shown) {
        ShowPhonebookTab(tab);
        EXPECT_EQ(m_form->QAll->RecordCount(), rows) << tab;
    }

    // A number that no dial command could take is refused, and the panel stays for mending.
    Popup("PMPB");
    Click("PMAdd");
    EXPECT_EQ(Control<TButton>("BPBOp").Caption(), "Add");
    // Quote, carriage return and semicolon: characters the number check turns away, with a warning
    // that mentions digits.
    FillPanel("Eve", "555\"\r;ATH", 2);
    m_asked.clear();
    Control<TButton>("BPBOp").Click();
    ASSERT_EQ(m_asked.size(), 1U);
    EXPECT_NE(m_asked[0].find("digits"), std::string::npos) << m_asked[0];
    // Refused, the panel stays open and the page control stays disabled; BPBC closes it unsaved.
    EXPECT_TRUE(m_form->POp->Visible());
    EXPECT_FALSE(m_form->PCPB->Enabled());
    Control<TButton>("BPBC").Click();
    EXPECT_FALSE(m_form->POp->Visible());
    EXPECT_EQ(Contacts().size(), 5U);

    // Cancel keeps the contact; OK deletes the chosen one only.
    ShowPhonebookTab(FamilyTab);
    // Chosen under the Family tab, whose filter shows only Ann and Fay.
    ChooseRow(*m_form->QAll, "Fay");
    Popup("PMPB");
    m_answer = IDCANCEL;
    m_asked.clear();
    // Cancel answers the question, so nothing is deleted; the same click with OK deletes only Fay.
    Click("PMDelO");
    EXPECT_EQ(m_asked, std::vector<std::string>{"PhoneBook: Are you sure to Delete?"});
    EXPECT_EQ(Contacts().size(), 5U);
    m_answer = IDOK;
    Click("PMDelO");
    EXPECT_EQ(Contacts().size(), 4U);
    // Ann remains under Family; the other tabs' contacts were never touched.
    EXPECT_EQ(m_form->QAll->RecordCount(), 1) << "the Family tab still shows its own rows";

    ShowPhonebookTab(FriendTab);
    Popup("PMPB");
    // Delete all removes only the Friend tab's rows, here Bob; Ann, Cid and Dan stay.
    Click("PMDelA");
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ann|5550001|1", "Cid|5550003|3", "Dan|5550004|0"}));
    EXPECT_TRUE(m_form->QAll->IsEmpty());
    // Popup again over the emptied tab, so the items' enabled state is worked out anew.
    Popup("PMPB");
    for (const char* item : {"PMCall", "PMSM", "PPME", "PMDelO", "PMDelA"})
        EXPECT_FALSE(Control<TMenuItem>(item).Enabled()) << item << " on an empty tab";
    EXPECT_TRUE(Control<TMenuItem>("PMAdd").Enabled());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// A contact needs a name or a number: one with neither (blanks count as nothing) is refused, new
// or changed, before the question is asked, and the panel keeps everything typed into it.
TEST_F(PhonebookAndCallHistoryTest, AContactWithNeitherNameNorNumberIsRefusedAndThePanelKeepsTheInput)
{
    StartProgram();
    ShowPhonebookTab(AllTab);
    AddContact("Ann", "5550001", 1);
    struct Case {
        const char* item;
        std::string name, number;
        bool refused;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"PMAdd", "",   "",        true},
        {"PPME",  "  ", "",        true},
        {"PMAdd", "Cy", "",        false},
        {"PMAdd", "",   "5550003", false},
    };
    // clang-format on
    for (const Case& each : cases) {
        // Names the case in every failure inside the loop.
        SCOPED_TRACE(std::string(each.item) + " '" + each.name + "' '" + each.number + "'");
        // Ann is chosen before each case so that PPME always edits Ann, the only contact at first.
        ChooseRow(*m_form->QAll, "Ann");
        Popup("PMPB");
        Click(each.item);
        FillPanel(each.name, each.number, 2);
        // An address is typed too, to check that a refusal keeps fields other than name and
        // number.
        Control<TMemo>("PBA").SetText("1 High Street");
        m_asked.clear();
        Control<TButton>("BPBOp").Click();
        if (!each.refused) {
            // Accepted cases close the panel and are checked only in the final contact list.
            EXPECT_FALSE(m_form->POp->Visible());
            continue;
        }
        // Only the refusal is asked: the confirmation question never comes.
        EXPECT_EQ(m_asked, std::vector<std::string>{"PhoneBook: Please enter a name or a number."});
        EXPECT_TRUE(m_form->POp->Visible());
        EXPECT_FALSE(m_form->PCPB->Enabled());
        EXPECT_EQ(Control<TEdit>("PBNam").Text(), each.name);
        EXPECT_EQ(Control<TMemo>("PBA").Text(), "1 High Street");
        EXPECT_EQ(Control<TComboBox>("PBG").ItemIndex(), 2);
        // BPBC closes the kept panel, so the next case starts from the popup again.
        Control<TButton>("BPBC").Click();
    }
    // The number-only contact sorts first by its empty name; Ann is unchanged because the blank
    // edit was refused.
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"5550003|2", "Ann|5550001|1", "Cy||2"}));
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, EditAfterACancelChangesTheContactThePanelShows)
{
    StartProgram();
    ShowPhonebookTab(AllTab);
    AddContact("Ann", "5550001", 1);
    AddContact("Zoe", "5550009", 3);
    ShowPhonebookTab(OfficeTab);
    ChooseRow(*m_form->QAll, "Zoe");
    Popup("PMPB");
    Click("PPME");
    EXPECT_EQ(Control<TButton>("BPBOp").Caption(), "Edit");
    EXPECT_EQ(Control<TEdit>("PBNam").Text(), "Zoe");
    EXPECT_EQ(Control<TComboBox>("PBG").ItemIndex(), 3);
    SaveScreenshot("window-phonebook-details");

    FillPanel("Zoe Park", "5550010", 2);
    m_answer = IDCANCEL;
    // Cancel on the confirmation leaves Zoe unchanged and the panel open with the new input.
    Control<TButton>("BPBOp").Click();
    EXPECT_TRUE(m_form->POp->Visible()) << "after Cancel the panel stays open";
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ann|5550001|1", "Zoe|5550009|3"}));

    // Meanwhile the shared query has moved on to another contact and another filter.
    m_form->QAll->SetFiltered(false);
    m_form->QAll->First();
    ASSERT_EQ(m_form->QAll->FieldByName("NAME")->AsString(), "Ann");
    m_answer = IDOK;
    m_asked.clear();
    // The change goes to Zoe, the contact the panel was opened on, not to Ann where the query now
    // stands.
    Control<TButton>("BPBOp").Click();
    EXPECT_EQ(m_asked, std::vector<std::string>{"PhoneBook: Are you sure to Change?"});
    EXPECT_FALSE(m_form->POp->Visible());
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ann|5550001|1", "Zoe Park|5550010|2"}));
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, TicksUnderEveryTabAreAllGoneAfterClosingWithAFilteredPhonebook)
{
    StartProgram();
    ShowPhonebookTab(AllTab);
    AddContact("Ann", "5550001", 1);
    AddContact("Bob", "5550002", 2);
    AddContact("Cid", "5550003", 3);
    AddContact("Dan", "5550004", 0);
    const std::vector<std::pair<TPhonebookTab, const char*>> ticks = {
        {AllTab, "Dan"}, {FamilyTab, "Ann"}, {FriendTab, "Bob"}, {OfficeTab, "Cid"}};
    // Each tick is made while its own tab is shown, so the close below must clear ticks set under
    // every filter.
    for (const auto& [tab, name] : ticks) {
        ShowPhonebookTab(tab);
        Tick(name);
    }
    // All four ticks are in the file before the close.
    EXPECT_EQ(Rows("SELECT * FROM PB WHERE SEL <> 0", {"NAME"}).size(), 4U);
    ShowPhonebookTab(AllTab);
    SaveScreenshot("window-phonebook-tabs");

    // Closed while the Family filter is on: the close must clear ticks on rows the filter hides as
    // well.
    ShowPhonebookTab(FamilyTab);
    // Saved now, since Rows falls back to it once m_form is gone.
    m_connection = m_form->QAll->ConnectionString();
    CloseForm();
    EXPECT_TRUE(Rows("SELECT * FROM PB WHERE SEL <> 0", {"NAME"}).empty());
    EXPECT_EQ(Rows("SELECT * FROM PB", {"NAME"}).size(), 4U);
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// "Call" puts the first ticked number in name order on the display without dialling, "Send
// Message" makes every ticked contact a recipient once; both take the ticks away.
TEST_F(PhonebookAndCallHistoryTest, CallAndSendMessageTakeTheTickedContactsAndClearTheirTicks)
{
    StartProgram();
    ShowPhonebookTab(AllTab);
    AddContact("Cid", "5550003", 1);
    AddContact("Ann", "5550001", 2);
    AddContact("Bob", "5550002", 0);
    // Ticked under the All tab, where every contact is visible.
    for (const char* name : {"Cid", "Ann", "Bob"})
        Tick(name);
    // Under Friend only Ann, group 2, shows, and Call takes the first ticked number in name order,
    // which is also Ann's: 5550001.
    ShowPhonebookTab(FriendTab);
    Popup("PMPB");
    Click("PMCall");
    EXPECT_TRUE(m_form->PC->Visible());
    EXPECT_EQ(m_form->EDNum->Text(), "5550001");
    // Call clears every tick, Bob's and Cid's included, and switches the filter off.
    EXPECT_TRUE(Rows("SELECT * FROM PB WHERE SEL <> 0", {"NAME"}).empty());
    EXPECT_FALSE(m_form->QAll->Filtered());

    ShowPhonebookTab(AllTab);
    Popup("PMPB");
    Click("PMCall");
    EXPECT_EQ(m_form->EDNum->Text(), "") << "nothing ticked: an empty display";

    for (const char* name : {"Bob", "Ann"})
        Tick(name);
    Popup("PMPB");
    // Bob and Ann become recipients, then "Hello" is typed as the text.
    Click("PMSM");
    m_form->MM->SetText("Hello");
    ShowPhonebookTab(AllTab);
    Tick("Ann");
    Popup("PMPB");
    // A second Send Message with Ann ticked again: Ann is not added twice, and the typed text
    // stays.
    Click("PMSM");
    EXPECT_TRUE(m_form->PS->Visible());
    EXPECT_EQ(m_form->MM->Text(), "Hello");
    EXPECT_EQ(m_form->LSMS->Caption(), "155") << "the counter goes with the text that stays";
    ASSERT_EQ(m_form->CBNum->Items()->Count(), 2);
    // The combo holds recipients by name, Ann before Bob.
    EXPECT_EQ(m_form->CBNum->Items()->Strings(0), "Ann");
    EXPECT_EQ(m_form->CBNum->Items()->Strings(1), "Bob");
    EXPECT_TRUE(Rows("SELECT * FROM PB WHERE SEL <> 0", {"NAME"}).empty());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, CallHistoryRowsAreDeletedFromTheLogTheyWereChosenIn)
{
    StartProgram();
    LogCall("CI", "Ann", "5550001");
    LogCall("CI", "Unknown", "Anonymous");
    LogCall("CO", "Bob", "*72#5550002");
    LogCall("CO", "Cid", "5550003");
    LogCall("CM", "Dan", "5550004");
    // CI then holds Ann and the withheld caller, CO Bob and Cid, CM Dan.
    ShowCallHistory(m_form->TSIN);
    // Clicking the first row sets the grid's hint to that row's NAME.
    ClickFirstRow(*m_form->DBGIN);
    EXPECT_EQ(m_form->DBGIN->Hint(), m_form->QIN->FieldByName("NAME")->AsString());
    EXPECT_TRUE(m_form->DBGIN->ShowHint());
    // Ann is then made the current row of QIN, the one the deletion below must hit.
    ChooseRow(*m_form->QIN, "Ann");
    SaveScreenshot("window-call-history");
    Popup("PMCH");
    for (const char* item : {"PCD", "PCDelO", "PCDelA"})
        EXPECT_TRUE(Control<TMenuItem>(item).Enabled()) << item;

    // A call logged meanwhile switches the grids to its own log; the chosen row is still the one.
    m_form->DSC->SetDataSet(m_form->QMISS);
    m_answer = IDCANCEL;
    // Cancel leaves both CI rows.
    Click("PCDelO");
    EXPECT_EQ(Rows("SELECT * FROM CI", {"NAME"}).size(), 2U);
    m_answer = IDOK;
    m_asked.clear();
    // With OK only Ann goes from CI, though DSC now points at QMISS; CM still holds Dan.
    Click("PCDelO");
    EXPECT_EQ(m_asked, std::vector<std::string>{"Call History: Are you sure to Delete?"});
    EXPECT_EQ(Rows("SELECT * FROM CI", {"NAME"}), std::vector<std::string>{"Unknown"});
    EXPECT_EQ(Rows("SELECT * FROM CM", {"NAME"}), std::vector<std::string>{"Dan"});
    EXPECT_EQ(m_form->QIN->RecordCount(), 1) << "the grid shows what is left";

    ShowCallHistory(m_form->TSOUT);
    Popup("PMCH");
    Click("PCDelA");
    EXPECT_TRUE(Rows("SELECT * FROM CO", {"NAME"}).empty());
    EXPECT_EQ(Rows("SELECT * FROM CI", {"NAME"}).size(), 1U) << "only the shown log is emptied";
    EXPECT_EQ(Rows("SELECT * FROM CM", {"NAME"}).size(), 1U);
    Popup("PMCH");
    for (const char* item : {"PCD", "PCDelO", "PCDelA"})
        EXPECT_FALSE(Control<TMenuItem>(item).Enabled()) << item << " with an empty log";
    // The hint is cleared first, so an unchanged empty hint shows the click on the empty grid set
    // none.
    m_form->DBGOUT->SetHint("");
    ClickFirstRow(*m_form->DBGOUT);
    EXPECT_EQ(m_form->DBGOUT->Hint(), "") << "an empty log sets no hint";
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, CallThisNumberFillsTheDisplayWithoutDiallingAndRefusesAWithheldCaller)
{
    StartProgram();
    // The number keeps its *72# prefix and must reach the display exactly as logged.
    LogCall("CO", "Bob", "*72#5550002");
    LogCall("CI", "Unknown", "Anonymous");
    ShowCallHistory(m_form->TSOUT);
    Popup("PMCH");
    // Call this number copies the number, closes the history panel and dials nothing.
    Click("PCD");
    EXPECT_EQ(m_form->EDNum->Text(), "*72#5550002");
    EXPECT_FALSE(m_form->PCH->Visible()) << "back to the dial pad";
    EXPECT_TRUE(m_form->PC->Visible());

    ShowCallHistory(m_form->TSIN);
    Popup("PMCH");
    // The incoming log's only row is the withheld caller, so the display is left alone and the
    // panel stays open with a status message.
    Click("PCD");
    EXPECT_EQ(m_form->StatusText(1), "Unknown number.");
    EXPECT_TRUE(m_form->PCH->Visible());
    EXPECT_EQ(m_form->EDNum->Text(), "*72#5550002") << "the display keeps what it had";

    Click("PMBD");
    EXPECT_FALSE(m_form->PCH->Visible());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, CallWaitingAndForwardingRequestsWaitForTheModemsAnswer)
{
    StartReady();
    ShowCallHistory(m_form->TSSet);
    // A request's wait is over when Pwait is hidden and PCH is usable again.
    const auto waitEnded = [&] { return !m_form->Pwait->Visible() && m_form->PCH->Enabled(); };

    Control<TRadioButton>("RCWopen").SetChecked(true);
    // Pwait shows and PCH is disabled as soon as the request is sent, before any answer.
    Control<TButton>("BSetCW").Click();
    EXPECT_TRUE(m_form->Pwait->Visible());
    EXPECT_FALSE(m_form->PCH->Enabled());
    SaveScreenshot("window-call-services");
    ASSERT_TRUE(PumpUntil(waitEnded)) << m_modem->GetTranscript().Text();
    // The simulated modem's own state proves the request reached it.
    EXPECT_TRUE(m_modem->Status().callWaiting);

    Control<TSpeedButton>("BFwdbusy").Click();
    // The busy button retitles GBFwd; choosing all-on shows ETonum for the target number.
    EXPECT_EQ(Control<TGroupBox>("GBFwd").Caption(), "When Busy");
    Control<TRadioButton>("RCFallon").SetChecked(true);
    EXPECT_TRUE(m_form->ETonum->Visible());
    m_asked.clear();
    // An empty target number is refused before anything is sent, with a message box.
    Control<TBitBtn>("BCFSet").Click();
    EXPECT_EQ(m_asked, std::vector<std::string>{"USB MODEM: Please add the phone number."});
    EXPECT_FALSE(m_form->Pwait->Visible()) << "nothing was asked of the modem";
    m_form->ETonum->SetText("555;ATH");
    // Refused like the empty one: a second recorded question and still no wait.
    Control<TBitBtn>("BCFSet").Click();
    EXPECT_EQ(m_asked.size(), 2U) << "a pasted number that is no dial string is refused";
    EXPECT_FALSE(m_form->Pwait->Visible());

    m_form->ETonum->SetText("5550100");
    Control<TBitBtn>("BCFSet").Click();
    ASSERT_TRUE(PumpUntil(waitEnded)) << m_modem->GetTranscript().Text();
    // The modem holds 5550100 in forwarding[1] once the request succeeded.
    EXPECT_EQ(m_modem->Status().forwarding[1], "5550100");

    Control<TRadioButton>("RCFalloff").SetChecked(true);
    EXPECT_FALSE(m_form->ETonum->Visible());
    // Turning forwarding off needs no number; ETonum is hidden and the slot is cleared.
    Control<TBitBtn>("BCFSet").Click();
    ASSERT_TRUE(PumpUntil(waitEnded)) << m_modem->GetTranscript().Text();
    EXPECT_EQ(m_modem->Status().forwarding[1], "");
    const std::string transcript = m_modem->GetTranscript().Text();
    // The transcript shows AT+CDV*900 was sent and no "ATH;" ever reached the modem.
    EXPECT_NE(transcript.find("AT+CDV*900"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("ATH;"), std::string::npos) << transcript;
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, ARequestLeftUnansweredIsGivenUpAndTheAnswerCanNoLongerEndIt)
{
    StartReady();
    ShowCallHistory(m_form->TSSet);
    auto& answerWait = Control<TTimer>("TServiceWait");
    Control<TSpeedButton>("BFwdcancel").Click();
    ASSERT_TRUE(m_form->Pwait->Visible());
    EXPECT_TRUE(answerWait.Enabled());
    // 35000 ms = 35 s before the request is given up.
    EXPECT_EQ(answerWait.Interval(), 35000U);

    // Firing the handler by hand stands in for the 35 s passing.
    answerWait.OnTimer()(&answerWait); // the modem has not answered in time
    EXPECT_FALSE(m_form->Pwait->Visible());
    EXPECT_TRUE(m_form->PCH->Enabled());
    EXPECT_FALSE(answerWait.Enabled());
    EXPECT_EQ(m_asked, std::vector<std::string>{"USB MODEM: The modem did not answer the request. Please try later."});

    // The late answer, and a time-out after an answered request, change nothing.
    ASSERT_TRUE(PumpUntil([&] { return m_modem->GetTranscript().Text().find("AT+CDV*730") != std::string::npos; }));
    // A fresh request, answered normally; the timer fired afterwards must find nothing waiting.
    Control<TRadioButton>("RCWclose").SetChecked(true);
    Control<TButton>("BSetCW").Click();
    ASSERT_TRUE(PumpUntil([&] { return !m_form->Pwait->Visible(); })) << m_modem->GetTranscript().Text();
    answerWait.OnTimer()(&answerWait);
    // Still just the first message: neither the late answer nor the late timer told the user
    // anything.
    EXPECT_EQ(m_asked.size(), 1U);
    EXPECT_TRUE(m_form->PCH->Enabled());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, TheEngineeringPanelOpensOnItsKeysAndSendsACheckedMin)
{
    StartReady();
    // Sends Ctrl+Shift+E through the form's own OnKeyDown handler, as a key press on the form
    // would.
    const auto pressCtrlShiftE = [&] {
        WORD key = 'E';
        m_form->OnKeyDown()(m_form.get(), key, TShiftState{ssCtrl, ssShift});
    };
    pressCtrlShiftE();
    EXPECT_FALSE(m_form->PEngineer->Visible()) << "only from the Setting tab";
    ShowCallHistory(m_form->TSSet);
    pressCtrlShiftE();
    ASSERT_TRUE(m_form->PEngineer->Visible());
    SaveScreenshot("window-engineering");

    Control<TEdit>("EMin").SetText("12;AT&F");
    // A pasted MIN with a command in it is refused with a message and nothing is sent.
    Control<TButton>("Bminok").Click();
    EXPECT_EQ(m_asked.size(), 1U) << "a pasted MIN that is not digits is refused";
    Control<TEdit>("EMin").SetText("3105550100");
    Control<TButton>("Bminok").Click();
    // The digits-only MIN reaches the modem, which records it as its min.
    ASSERT_TRUE(PumpUntil([&] { return m_modem->Status().min == "3105550100"; })) << m_modem->GetTranscript().Text();
    // The modem's answer is the user's only sign that the MIN went through.
    EXPECT_TRUE(PumpUntil([&] { return m_form->StatusText(1) == MinSetText; })) << m_form->StatusText(1);
    EXPECT_TRUE(m_form->PEngineer->Visible()) << "the panel stays until Cancel";
    Control<TButton>("BminCan").Click();
    EXPECT_FALSE(m_form->PEngineer->Visible());
    // Cancel hides the panel and empties EMin.
    EXPECT_EQ(Control<TEdit>("EMin").Text(), "");
    // AT&F from the refused input never reached the modem.
    EXPECT_EQ(m_modem->GetTranscript().Text().find("AT&F"), std::string::npos);
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(PhonebookAndCallHistoryTest, WithoutAModemAServiceRequestIsRefusedAndNothingWaits)
{
    // No PlugModem: there is no modem to take the request.
    StartProgram();
    ShowCallHistory(m_form->TSSet);
    // Refused at once with a message, so Pwait never shows and PCH stays usable.
    Control<TSpeedButton>("BFwdcancel").Click();
    ASSERT_EQ(m_asked.size(), 1U);
    EXPECT_NE(m_asked[0].find("cannot take the request"), std::string::npos) << m_asked[0];
    EXPECT_FALSE(m_form->Pwait->Visible());
    EXPECT_TRUE(m_form->PCH->Enabled());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

} // namespace
