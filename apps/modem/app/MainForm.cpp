/*
 * Builds and runs the manager's main window. FormCreate makes the dialer, serial port, data
 * folder, records, modem session, port watch and page objects in the order their constructors need
 * one another, then opens the queries and reads the settings. FormClose hangs up, saves the
 * settings and closes the port, and the destructor takes the watch, worker and port down before
 * anything they report to. The page buttons pick which of the four panels is visible, and the tab
 * handlers point the shared data sources at the query of the tab shown. The rest implements the
 * view and engine interfaces, mostly by forwarding to the session or setting one control.
 */
#include "apps/modem/app/MainForm.h"

#include "apps/modem/app/CallHistoryPage.h"
#include "apps/modem/app/CallPage.h"
#include "apps/modem/app/CallServicesPage.h"
#include "apps/modem/app/DataConnectionPage.h"
#include "apps/modem/app/Delay.h"
#include "apps/modem/app/ManagerGrids.h"
#include "apps/modem/app/ModemSession.h"
#include "apps/modem/app/PhonebookPage.h"
#include "apps/modem/app/Pictures.h"
#include "apps/modem/app/SmsBoxesPage.h"
#include "apps/modem/app/SmsComposePage.h"
#include "apps/modem/app/StoreRecords.h"
#include "apps/modem/app/Welcome.h"
#include "apps/modem/store/DataFolder.h"
#include "apps/modem/store/ModemDatabase.h"
#include "apps/modem/store/RingTones.h"

#include "libs/controls/KvEdit.h"
#include "libs/dialup/RASDail.h"
#include "libs/grid/core/DBGridGx.h"
#include "libs/panels/KvPanel.h"
#include "libs/serial/Pelcomm.h"

#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/MPlayer.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsRichEdit.h"
#include "platform/classlib/forms/comctrls/ComCtrlsStatusBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTrackBar.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsComboBox.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsEdit.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsListBox.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysMath.h"
#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/user/WinUser.h"

#include <exception>
#include <filesystem>
#include <iostream>

// Set first thing in FormCreate; the destructor clears it only while it still points at that form.
TMainForm* MainForm = nullptr;

namespace {

// Handed to the ring-tone player by PlayTone: the ring tone gets the second name, any other tone
// this one.
constexpr const char* SmsToneFile = "sms.mid";
constexpr const char* RingToneFile = "incall.mid";
// The TAuto interval in milliseconds; FormCreate's waits are timed against the first tick falling
// due this long after the timer is enabled.
constexpr unsigned PortWatchInterval = 3000;
// Shown as the SMS counter whenever the SMS page opens with its text cleared.
constexpr int SmsMaxLength = 160;
// The signal pictures: 0 to 5 bars, and the unread-message mark.
constexpr int NewMessagePicture = 6;

// The frame count passed with every index of the ILSIGNAL strip, so NewMessagePicture, 6, is the
// last of the seven.
constexpr int SignalPictures = 7;

// Shows signal picture `index` of the signal strip; the image's Tag keeps the index.
void ShowSignalPicture(TImage& image, int index)
{
    // Tag takes the index before the load, so it holds the index even when the picture leaves the
    // image empty.
    image.SetTag(index);
    LoadPictureFrame(image, "ILSIGNAL", index, SignalPictures);
}

// A function-local static, so it exists before any form does and starts empty; an empty string
// means no override.
std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}

void DescribeMainForm(TClassBuilder& c)
{
// The macro stringizes each member, so every registered name is exactly the field's own name.
#define MAINFORM_FIELD(name) c.Field(#name, &TMainForm::name)
    MAINFORM_FIELD(BModem);
    MAINFORM_FIELD(BSMS);
    MAINFORM_FIELD(BCallM);
    MAINFORM_FIELD(BPBM);
    MAINFORM_FIELD(ISignal);
    MAINFORM_FIELD(ISMS);
    MAINFORM_FIELD(PM);
    MAINFORM_FIELD(PS);
    MAINFORM_FIELD(PC);
    MAINFORM_FIELD(PP);
    MAINFORM_FIELD(LTime);
    MAINFORM_FIELD(LSpeed);
    MAINFORM_FIELD(LSend);
    MAINFORM_FIELD(LRvd);
    MAINFORM_FIELD(MDR);
    MAINFORM_FIELD(BDial);
    MAINFORM_FIELD(BSet);
    MAINFORM_FIELD(Image3);
    MAINFORM_FIELD(PNet);
    MAINFORM_FIELD(EUN);
    MAINFORM_FIELD(EPWD);
    MAINFORM_FIELD(ENUM);
    MAINFORM_FIELD(EAPN);
    MAINFORM_FIELD(BSave);
    MAINFORM_FIELD(BDef);
    MAINFORM_FIELD(BBack);
    MAINFORM_FIELD(CBNum);
    MAINFORM_FIELD(LBNameS);
    MAINFORM_FIELD(MM);
    MAINFORM_FIELD(LSMS);
    MAINFORM_FIELD(BMSend);
    MAINFORM_FIELD(BBox);
    MAINFORM_FIELD(PCSMS);
    MAINFORM_FIELD(TSIB);
    MAINFORM_FIELD(TSOB);
    MAINFORM_FIELD(TSSB);
    MAINFORM_FIELD(TSTemp);
    MAINFORM_FIELD(DBGIB);
    MAINFORM_FIELD(DBGOB);
    MAINFORM_FIELD(DBGSB);
    MAINFORM_FIELD(DBGT);
    MAINFORM_FIELD(PSMS);
    MAINFORM_FIELD(IReadClose);
    MAINFORM_FIELD(PTEMP);
    MAINFORM_FIELD(ITempClose);
    MAINFORM_FIELD(ETitle);
    MAINFORM_FIELD(EDNum);
    MAINFORM_FIELD(LBName);
    MAINFORM_FIELD(BCall);
    MAINFORM_FIELD(BHang);
    MAINFORM_FIELD(BRecall);
    MAINFORM_FIELD(BClear);
    MAINFORM_FIELD(BCV);
    MAINFORM_FIELD(IMute);
    MAINFORM_FIELD(ETonum);
    MAINFORM_FIELD(PVol);
    MAINFORM_FIELD(TBVol);
    MAINFORM_FIELD(Image1);
    MAINFORM_FIELD(PCH);
    MAINFORM_FIELD(PCCH);
    MAINFORM_FIELD(TSIN);
    MAINFORM_FIELD(TSOUT);
    MAINFORM_FIELD(TSMISS);
    MAINFORM_FIELD(TSSet);
    MAINFORM_FIELD(DBGOUT);
    MAINFORM_FIELD(DBGIN);
    MAINFORM_FIELD(DBGM);
    MAINFORM_FIELD(ICHClose);
    MAINFORM_FIELD(Pwait);
    MAINFORM_FIELD(PEngineer);
    MAINFORM_FIELD(PCPB);
    MAINFORM_FIELD(DBGAll);
    MAINFORM_FIELD(DBGFa);
    MAINFORM_FIELD(DBGFr);
    MAINFORM_FIELD(DBGO);
    MAINFORM_FIELD(POp);
    MAINFORM_FIELD(IPBClose);
    MAINFORM_FIELD(StatusBar);
    MAINFORM_FIELD(TAuto);
    MAINFORM_FIELD(TMain);
    MAINFORM_FIELD(TCall);
    MAINFORM_FIELD(TNet);
    MAINFORM_FIELD(MediaPlayer);
    MAINFORM_FIELD(QAll);
    MAINFORM_FIELD(QIB);
    MAINFORM_FIELD(QOB);
    MAINFORM_FIELD(QSB);
    MAINFORM_FIELD(QTEMP);
    MAINFORM_FIELD(QIN);
    MAINFORM_FIELD(QOUT);
    MAINFORM_FIELD(QMISS);
    MAINFORM_FIELD(DS);
    MAINFORM_FIELD(DSSMS);
    MAINFORM_FIELD(DSC);
#undef MAINFORM_FIELD
    // The event handlers are registered by name the same way.
    c.Method("FormCreate", &TMainForm::FormCreate);
    c.Method("FormShow", &TMainForm::FormShow);
    c.Method("FormClose", &TMainForm::FormClose);
    c.Method("BModemClick", &TMainForm::BModemClick);
    c.Method("BSMSClick", &TMainForm::BSMSClick);
    c.Method("BCallMClick", &TMainForm::BCallMClick);
    c.Method("PMCallClick", &TMainForm::PMCallClick);
    c.Method("PMSMClick", &TMainForm::PMSMClick);
    c.Method("BPBMClick", &TMainForm::BPBMClick);
    c.Method("BBoxClick", &TMainForm::BBoxClick);
    c.Method("PCSMSChange", &TMainForm::PCSMSChange);
    c.Method("PCCHChange", &TMainForm::PCCHChange);
    c.Method("PCPBChange", &TMainForm::PCPBChange);
    c.Method("TAutoTimer", &TMainForm::TAutoTimer);
    c.Method("TMainTimer", &TMainForm::TMainTimer);
    c.Method("TCallTimer", &TMainForm::TCallTimer);
    c.Method("MediaPlayerNotify", &TMainForm::MediaPlayerNotify);
}

} // namespace

// Ties the class to TForm as its base, a component creator and the description above.
CLASSLIB_IMPLEMENT_CLASS(TMainForm, TForm, ComponentCreator<TMainForm>, DescribeMainForm)

std::string ProgramFolder()
{
    // A non-empty override wins and is returned exactly as given: no delimiter is added to it.
    if (!ProgramFolderOverride().empty())
        return ProgramFolderOverride();
    // Otherwise the executable's folder plus "/": an ExeName of /opt/modem/modem gives
    // /opt/modem/.
    return std::filesystem::path(Application->ExeName()).parent_path().string() + "/";
}

// Setting an empty string drops the override, and ProgramFolder goes back to the executable's
// folder.
void SetProgramFolder(const std::string& folder) { ProgramFolderOverride() = folder; }

// Controls and owned objects are all made in FormCreate; until it runs, every unique pointer here
// is empty.
TMainForm::TMainForm(TComponent* owner) : TForm(owner) {}

TMainForm::~TMainForm()
{
    // The worker and the port go before the controls they report to.
    m_portWatch.reset();
    // The session goes after the watch that drives it, and before the port it holds a reference
    // to.
    m_session.reset();
    m_comm.reset();
    // HandleAllocated is checked first, so Handle() is only read for a window that exists; the
    // global is cleared only if it still names this window.
    if (HandleAllocated() && RasNotifyWindow == Handle())
        RasNotifyWindow = nullptr;
    // The dialer goes only after no notifications are aimed at this window any more.
    m_dialer.reset();
    if (MainForm == this)
        MainForm = nullptr;
}

// ---- Life cycle ---------------------------------------------------------------------------------

void TMainForm::FormCreate(TObject*)
{
    // Set before any other step, so MainForm is valid throughout the construction below.
    MainForm = this;
    LoadPictures();
    if (FW) {
        FW->Show();
        FW->Update();
    }
    // The dialer gets this window's handle, and RasNotifyWindow the same one; the destructor
    // clears both.
    m_dialer = std::make_unique<TRASConnection>(Handle());
    RasNotifyWindow = Handle();
    // Every start draws other dial-parameter ids and GUIDs for the dial-up entry.
    Randomize();
    const std::string folder = ProgramFolder();
    // The tones come from the program's folder, not the data folder chosen below.
    m_tones = std::make_unique<TRingTones>(*MediaPlayer, folder);
    m_comm = std::make_unique<TComm>(nullptr);
    m_comm->SetBaudRate(115200);
    // The handler dereferences m_session, which is made only at the session step below; it relies
    // on no data arriving before the port is opened.
    m_comm->SetOnReceiveData(TReceiveDataEvent::FromFunction([this](TObject* sender, const void* buffer, WORD length) {
        m_session->ComReceiveData(sender, buffer, length);
    }));
    // Must run before anything reads the data path: it creates m_dataFolder and may move it to a
    // scratch folder.
    const TDatabaseAccess access = PrepareDataFolder();
    // Read after PrepareDataFolder, so when the database could not be opened this already names
    // the scratch folder.
    const std::string& data = m_dataFolder->Path();
    // The records get the call and SMS queries, this form as their view, and a wait built on
    // Delay, which keeps the window responsive.
    m_records = std::make_unique<TStoreRecords>(data, access, TCallQueries{*QIN, *QOUT, *QMISS},
                                                TSmsQueries{*QIB, *QOB, *QSB}, *this, [](unsigned ms) { ::Delay(ms); });
    // Made only after the port, the form and the records it takes by reference.
    m_session = std::make_unique<TModemSession>(*m_comm, *this, *m_records);
    // The form serves the watch as both its engine and its view.
    m_portWatch = std::make_unique<TPortWatch>(*this, *this);
    m_settleTimer = std::make_unique<TTimer>(nullptr);
    m_settleTimer->SetEnabled(false);
    // The timer switches itself off before calling the watch, so each StartSettleTimer yields
    // exactly one ModemSettled.
    m_settleTimer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) {
        m_settleTimer->SetEnabled(false);
        m_portWatch->ModemSettled();
    }));
    // The pages come after the session and dialer; the boxes page needs the compose page, and the
    // history page needs the call page.
    m_dataConnectionPage = std::make_unique<TDataConnectionPage>(*this, *m_dialer, *m_session, m_settings);
    m_callPage = std::make_unique<TCallPage>(*this, *m_session, m_settings, data);
    m_smsComposePage = std::make_unique<TSmsComposePage>(*this, *m_session, data);
    m_smsBoxesPage = std::make_unique<TSmsBoxesPage>(*this, *m_smsComposePage, data);
    m_phonebookPage = std::make_unique<TPhonebookPage>(*this, data);
    m_callHistoryPage = std::make_unique<TCallHistoryPage>(*this, *m_callPage, data);
    m_callServicesPage = std::make_unique<TCallServicesPage>(*this, *m_session);

    // TAuto drives the port watch from here on; the waits below let its ticks run.
    TAuto->SetInterval(PortWatchInterval);
    TAuto->SetEnabled(true);
    ShowPage(PM);
    // The grids are painted before their queries open.
    SetUpGrids();
    OpenQueries();
    m_smsBoxesPage->ShowUnreadMark();
    // Read-only or no access: the status bar says new messages stay on the modem.
    if (access != TDatabaseAccess::ReadWrite)
        SetStatusText(1, std::string(MessagesStayOnModemText));
    const std::string settingsPath = m_dataFolder->SettingsFile();
    // Made private before it is opened here, and again after each write in FormClose.
    MakeSettingsFilePrivate(settingsPath);
    m_settingsFile = std::make_unique<TIniFile>(settingsPath);
    // Assigned in place after the pages were built, so pages holding a reference to m_settings see
    // the values read here.
    m_settings = ReadSettings(*m_settingsFile);
    ::Delay(1500);
    // The port watch's first tick falls due 3 s after it was switched on, inside the wait above
    // when the steps before it ran slowly, and then opened the port and made the worker that its
    // settle timer resumes (or has resumed): that worker must stay. A fresh one in its place would
    // stay suspended, and the modem unheard.
    if (!m_session->HasWorker())
        m_session->CreateWorker();
    ::Delay(1000);
    delete FW;
    FW = nullptr;
}

// The window's art, by the names of its pictures; a picture not yet drawn leaves its image empty.
void TMainForm::LoadPictures()
{
    // All six close images share one picture.
    for (TImage* close : {Image1, Image3, ICHClose, IReadClose, ITempClose, IPBClose})
        LoadPicture(*close, "CLOSE");
    LoadPictureFrame(*IMute, "ILMUTE", 0, 2);
    // The page pictures' strips hold the pictogram in a 48-pixel tile; the buttons show it alone.
    constexpr int PageTileMargin = 8;
    LoadButtonGlyph(*BModem, "BMODEM", 3, PageTileMargin);
    LoadButtonGlyph(*BSMS, "BSMS", 3, PageTileMargin);
    LoadButtonGlyph(*BCallM, "BCALLM", 3, PageTileMargin);
    LoadButtonGlyph(*BPBM, "BPBM", 3, PageTileMargin);
    // The window starts with no signal bars and no unread mark; the records decide the mark later.
    ShowSignalBars(0);
    ShowUnreadMark(false);
}

// The data folder, its database made ready before anything opens it. A database that cannot be
// opened at all leaves the manager on a scratch one for this run: the window and the modem still
// serve calls, and new messages stay on the modem all the same.
TDatabaseAccess TMainForm::PrepareDataFolder()
{
    m_dataFolder = std::make_unique<TDataFolder>(ProgramFolder());
    // Any moved-aside path is reported first, then any access below read-write is written to
    // stderr.
    const TDatabaseReadiness database = MakeModemDatabaseReady(m_dataFolder->Path());
    if (!database.MovedAside.empty())
        TellDatabaseMovedAside(database.MovedAside);
    if (database.Access != TDatabaseAccess::ReadWrite)
        std::cerr << "Modem: the database in " << m_dataFolder->Path() << " cannot keep new rows: " << database.Problem
                  << "\n";
    // Only None moves to a scratch folder; read-only access keeps the real one. The scratch
    // preparation's result is ignored.
    if (database.Access == TDatabaseAccess::None) {
        m_dataFolder->UseScratchFolder();
        (void)MakeModemDatabaseReady(m_dataFolder->Path());
    }
    // Returns the real database's access, not the scratch's, so FormCreate still shows that
    // messages stay on the modem.
    return database.Access;
}

void TMainForm::TellDatabaseMovedAside(const std::string& aside)
{
    // Shown as a modal warning owned by this window; its result is ignored.
    const std::string text =
        "The database was damaged. It has been moved to\n" + aside + "\nand a new, empty database has been made.";
    (void)MessageBoxA(Handle(), text.c_str(), "USB MODEM", MB_OK | MB_ICONWARNING);
}

void TMainForm::OpenQueries()
{
    // ModemQueries must list these eight queries in this order: entry i's SQL goes to queries[i].
    TADOQuery* const queries[] = {QAll, QIB, QOB, QSB, QTEMP, QIN, QOUT, QMISS};
    for (std::size_t index = 0; index < ModemQueries.size(); ++index) {
        queries[index]->SQL()->SetText(std::string(ModemQueries[index].sql));
        OpenModemQuery(*queries[index], m_dataFolder->Path());
        // Each source is bound once the last query of its group is open, and to its first tab's
        // query: QIB for the boxes, QOUT for the call logs.
        if (queries[index] == QAll)
            DS->SetDataSet(QAll);
        else if (queries[index] == QTEMP)
            DSSMS->SetDataSet(QIB);
        else if (queries[index] == QMISS)
            DSC->SetDataSet(QOUT);
    }
}

void TMainForm::SetUpGrids()
{
    PaintManagerGrid(*DBGAll, TManagerList::PhonebookAll);
    for (TDBGridGx* group : {DBGFa, DBGFr, DBGO})
        PaintManagerGrid(*group, TManagerList::PhonebookGroup);
    PaintManagerGrid(*DBGIB, TManagerList::Inbox);
    PaintManagerGrid(*DBGOB, TManagerList::Outbox);
    PaintManagerGrid(*DBGSB, TManagerList::SentBox);
    PaintManagerGrid(*DBGT, TManagerList::Templates);
    for (TDBGridGx* grid : {DBGOUT, DBGIN})
        PaintManagerGrid(*grid, TManagerList::CallLog);
    PaintManagerGrid(*DBGM, TManagerList::MissedCalls);
}

void TMainForm::FormShow(TObject*)
{
    // Only with the port opened and the modem not yet set up; any other state returns and leaves
    // TMain off.
    if (m_session->ModemState() != TModemState::PortOpened)
        return;
    // The modem is set up before the worker resumes and before the main timer starts polling.
    m_session->InitialModem();
    m_session->ResumeWorker();
    TMain->SetEnabled(true);
}

void TMainForm::FormClose(TObject*, TCloseAction&)
{
    // Hidden first, so the window is gone while the hang-up and the port close run.
    Hide();
    // Null-checked because FormCreate may not have got as far as the dialer.
    if (m_dialer && m_dialer->FindActiveConnection()) {
        AddLog("==Disconnecting==");
        m_dialer->Disconnect();
    }
    // Every contact's tick, not only those a group tab or a lookup filter shows: a tick left
    // behind would be picked up by the next run's "Call" or "Send Message".
    if (m_phonebookPage)
        m_phonebookPage->ClearTicks();
    // A failed write is shown and the close goes on; the file is made private again even then.
    if (m_settingsFile) {
        try {
            WriteSettings(*m_settingsFile, m_settings);
        } catch (const std::exception& error) {
            Application->ShowException(error);
        }
        MakeSettingsFilePrivate(m_settingsFile->FileName());
    }
    // The timers stop before the port closes, so no tick runs against a closing port.
    TAuto->SetEnabled(false);
    TMain->SetEnabled(false);
    try {
        // PortLost runs first; StopComm only if the state is still something other than NoPort
        // afterwards.
        m_session->PortLost();
        if (m_session->ModemState() != TModemState::NoPort)
            m_session->StopComm();
    } catch (const std::exception&) {
        // The port may already be gone with the device; nothing is left to close then.
    }
}

// The log lives on the data connection page; the form only forwards to it.
void TMainForm::AddLog(const std::string& text) { m_dataConnectionPage->AddLog(text); }

// ---- Pages --------------------------------------------------------------------------------------

void TMainForm::ShowPage(TPanel* page)
{
    const std::pair<TPanel*, TSpeedButton*> pages[] = {{PM, BModem}, {PS, BSMS}, {PC, BCallM}, {PP, BPBM}};
    for (const auto& [each, button] : pages) {
        // Every other page is hidden, and only the shown page's button is pressed; the others are
        // not raised here.
        each->SetVisible(each == page);
        if (each == page)
            button->SetDown(true);
    }
}

void TMainForm::BModemClick(TObject*) { ShowPage(PM); }

void TMainForm::BSMSClick(TObject*)
{
    ShowPage(PS);
    // The text is cleared below, so the counter shows the full 160.
    LSMS->SetCaption(std::to_string(SmsMaxLength));
    m_smsComposePage->MDelAClick();
    MM->Clear();
    LBNameS->Items()->Clear();
    m_smsBoxesPage->HideBoxes();
}

void TMainForm::BCallMClick(TObject*)
{
    ShowPage(PC);
    m_callPage->TakeTyping();
    PCH->SetVisible(false);
    PVol->SetVisible(false);
    // During a call the number and name shown stay; otherwise the display and the name hint are
    // cleared.
    if (m_session && m_session->CallActive())
        return;
    ClearCallDisplay();
    LBName->SetHint("");
    LBName->SetShowHint(false);
}

void TMainForm::PMCallClick(TObject*)
{
    ShowPage(PC);
    m_callPage->TakeTyping();
    ClearCallDisplay();
    // Only the first ticked contact is used; with none ticked an empty number is shown.
    const std::vector<TTickedContact> ticked = m_phonebookPage->TakeTicked();
    m_callPage->ShowTickedNumber(ticked.empty() ? std::string() : ticked.front().Number);
}

// The ticked contacts join the recipients; those already there and the text stay.
void TMainForm::PMSMClick(TObject*)
{
    // Each ticked contact is offered to the recipients; CBNumAdd's result is ignored.
    for (const TTickedContact& contact : m_phonebookPage->TakeTicked())
        (void)m_smsComposePage->CBNumAdd(contact.Name, contact.Number);
    // The first recipient is selected whenever any exist, new or old.
    if (CBNum->Items()->Count() > 0)
        CBNum->SetItemIndex(0);
    ShowPage(PS);
    m_smsComposePage->MMChange(); // the counter goes with the text that stays
    m_smsBoxesPage->HideBoxes();
}

void TMainForm::BPBMClick(TObject*)
{
    // The group filter is applied before the page shows, so it never appears with a stale filter.
    PCPBChange(PCPB);
    ShowPage(PP);
}

// A message arriving while a message or template is open brings the boxes forward: the open
// panel stays above them, where the user can still act on it.
void TMainForm::BBoxClick(TObject*)
{
    PCSMS->SetVisible(true);
    PCSMS->BringToFront();
    for (TPanel* panel : {PSMS, PTEMP})
        if (panel->Visible())
            panel->BringToFront();
}

// The boxes share one data source, switched to the query of the tab shown.
void TMainForm::PCSMSChange(TObject*)
{
    // The array follows the tab order; an index outside 0..3, such as -1 with no active tab,
    // leaves the source as it was.
    TADOQuery* const boxes[] = {QIB, QOB, QSB, QTEMP};
    const int tab = PCSMS->ActivePageIndex();
    if (tab >= 0 && tab < 4)
        DSSMS->SetDataSet(boxes[tab]);
    // A hint names the row clicked in the box it was clicked in.
    for (TDBGridGx* grid : {DBGIB, DBGOB, DBGSB})
        grid->SetShowHint(false);
}

// So do the call logs; the "Setting" tab shows no log.
void TMainForm::PCCHChange(TObject*)
{
    // Tab 3 is "Setting" and falls outside the array, leaving DSC on the last log shown.
    TADOQuery* const logs[] = {QOUT, QIN, QMISS};
    const int tab = PCCH->ActivePageIndex();
    if (tab >= 0 && tab < 3)
        DSC->SetDataSet(logs[tab]);
}

void TMainForm::PCPBChange(TObject*)
{
    // An empty filter turns filtering off, so that tab shows every contact.
    const std::string filter = PhonebookGroupFilter(PCPB->ActivePageIndex());
    QAll->SetFilter(filter);
    QAll->SetFiltered(!filter.empty());
}

// ---- Timers and the ring tones -----------------------------------------------------------------

void TMainForm::TAutoTimer(TObject*) { m_portWatch->TAutoTimer(); }

void TMainForm::TMainTimer(TObject*) { m_session->MainTimerTick(); }

void TMainForm::TCallTimer(TObject*) { m_callPage->TCallTimer(); }

void TMainForm::MediaPlayerNotify(TObject* sender) { m_tones->MediaPlayerNotify(sender); }

// ---- The engine's view --------------------------------------------------------------------------

std::string TMainForm::StatusText(int panel) const { return StatusBar->Panels()->Items(panel & 1)->Text(); }

void TMainForm::SetStatusText(int panel, const std::string& text)
{
    // A notice gives way to the next status text.
    if (StatusBar->SimplePanel())
        StatusBar->SetSimplePanel(false);
    // Only two panels exist: the index is masked, so 2 writes panel 0 and 3 writes panel 1.
    StatusBar->Panels()->Items(panel & 1)->SetText(text);
}

std::string TMainForm::RestingNetworkText() const
{
    // While the unread mark is up the new-message text wins; otherwise the standing note, empty
    // unless the root warning was set.
    return ISMS->Visible() ? std::string(NewMessageText) : m_standingNote;
}

void TMainForm::SetMainTimerEnabled(bool enabled) { TMain->SetEnabled(enabled); }

void TMainForm::SetCallTimerEnabled(bool enabled) { TCall->SetEnabled(enabled); }

std::string TMainForm::CallCaption() const { return BCall->Caption(); }

void TMainForm::SetCallCaption(const std::string& caption) { BCall->SetCaption(caption); }

TButton* TMainForm::CallButton(TCallButton button) const
{
    // Clear, and any value not listed, falls through to BClear.
    switch (button) {
    case TCallButton::Call:
        return BCall;
    case TCallButton::Hang:
        return BHang;
    case TCallButton::Recall:
        return BRecall;
    case TCallButton::Clear:
        break;
    }
    return BClear;
}

bool TMainForm::ButtonEnabled(TCallButton button) const { return CallButton(button)->Enabled(); }

void TMainForm::SetButtonEnabled(TCallButton button, bool enabled) { CallButton(button)->SetEnabled(enabled); }

void TMainForm::SetCallTitle(const std::string& text) { ETitle->SetText(text); }

std::string TMainForm::DialDisplay() const { return EDNum->Text(); }

// The call buttons count as in view when the history panel is hidden or the call page itself is
// showing.
bool TMainForm::CallButtonsInView() const { return !PCH->Visible() || PC->Visible(); }

void TMainForm::ShowIncomingCaller(const std::string& number, const std::string& name)
{
    // Brings the call page forward as its button does, then clears the display even during an
    // active call, which BCallMClick leaves alone.
    BCallMClick(BCallM);
    ClearCallDisplay();
    // An empty caller number shows as "Anonymous"; an empty name adds no line.
    m_callPage->ShowNumber(number.empty() ? "Anonymous" : number);
    if (!name.empty())
        LBName->Items()->Add(name);
    // The call page is in front now; a window out of sight asks to be looked at as well.
    FLASHWINFO flash{sizeof(FLASHWINFO), Handle(), FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    (void)FlashWindowEx(&flash);
}

void TMainForm::EndServiceWait(TServiceEnd how) { m_callServicesPage->EndWait(how); }

void TMainForm::ShowSignal(int image) { ShowSignalBars(image); }

void TMainForm::ShowNewMessage()
{
    // The boxes come forward first, then the mark goes up.
    BBoxClick(BBox);
    ShowUnreadMark(true);
}

// Without an unread message the mark's place stays empty, rather than show a second, empty signal
// strength beside the real one, and the status line's news of a message goes with it.
void TMainForm::ShowUnreadMark(bool unread)
{
    // Hidden, the mark is set to frame 0, not left on the message picture.
    ShowSignalPicture(*ISMS, unread ? NewMessagePicture : 0);
    ISMS->SetVisible(unread);
    // The status reverts only while it still shows the new-message text; any other text stays.
    if (!unread && StatusText(1) == NewMessageText)
        SetStatusText(1, RestingNetworkText());
}

void TMainForm::PlayTone(TTone tone, bool looping)
{
    // The player's Notify flag doubles as the looping flag; ToneLooping reads it back.
    MediaPlayer->SetNotify(looping);
    m_tones->MediaPlay(tone == TTone::Ring ? RingToneFile : SmsToneFile);
}

void TMainForm::StopTone() { m_tones->MediaStop(); }

bool TMainForm::ToneLooping() const { return MediaPlayer->Notify(); }

// ---- The port watch's engine and view -----------------------------------------------------------

TModemState TMainForm::ModemState() const { return m_session->ModemState(); }

void TMainForm::SetModemState(TModemState state) { m_session->SetModemState(state); }

void TMainForm::StartComm(const std::string& port)
{
    // The port name is set on the port before the session opens it.
    m_comm->SetCommName(port);
    m_session->StartComm();
}

void TMainForm::StopComm() { m_session->StopComm(); }

bool TMainForm::CommOpened() const { return m_comm->Opened(); }

std::optional<TPortHolder> TMainForm::PortHolder(const std::string& port) const
{
    const auto holder = GetCommPortHolder(port);
    // No holder found: nullopt, and the watch gets nothing to name.
    if (!holder)
        return std::nullopt;
    return TPortHolder{holder->processId, holder->programName};
}

void TMainForm::CreateWorker() { m_session->CreateWorker(); }

void TMainForm::ResumeWorker() { m_session->ResumeWorker(); }

void TMainForm::StopEngine() { m_session->PortLost(); }

void TMainForm::InitialModem() { m_session->InitialModem(); }

void TMainForm::StartMainTimer() { TMain->SetEnabled(true); }

void TMainForm::ResetSignalPoll() { m_session->ResetSignalPoll(); }

void TMainForm::SetSignalPollAllowed(bool allowed) { m_session->SetSignalPollAllowed(allowed); }

void TMainForm::StartSettleTimer(unsigned milliseconds)
{
    // Disabled first, so the interval restarts from now; a second call postpones the single
    // firing.
    m_settleTimer->SetEnabled(false);
    m_settleTimer->SetInterval(milliseconds);
    m_settleTimer->SetEnabled(true);
}

void TMainForm::ProcessMessages() { Application->ProcessMessages(); }

void TMainForm::ShowPortStatus(const std::string& text) { SetStatusText(0, text); }

void TMainForm::ShowNetworkStatus(const std::string& text) { SetStatusText(1, text); }

void TMainForm::WarnIfRoot(uid_t effectiveUser)
{
    // In the network panel, empty until the modem has registered: the port's is too narrow.
    if (effectiveUser != 0)
        return;
    // Kept, so RestingNetworkText brings it back whenever panel 1 is otherwise idle.
    m_standingNote = "Modem is running as root; run it as your own user.";
    SetStatusText(1, m_standingNote);
}

void TMainForm::ShowStatusNotice(const std::string& text)
{
    // The notice takes the whole bar until SetStatusText switches the panels back.
    StatusBar->SetSimpleText(text);
    StatusBar->SetSimplePanel(true);
}

void TMainForm::ShowSignalBars(int image) { ShowSignalPicture(*ISignal, image); }

void TMainForm::EnableWorkingControls(bool enabled)
{
    // These buttons, and the mute image's visibility, all follow the same switch.
    for (TButton* button : {BCall, BCV, BHang, BRecall, BDial, BMSend, BSave, BDef})
        button->SetEnabled(enabled);
    IMute->SetVisible(enabled);
}

void TMainForm::ShowCallServicesTab() { TSSet->SetTabVisible(true); }

// ---- The records' view --------------------------------------------------------------------------

void TMainForm::ShowCallList(TCallList list)
{
    struct Shown {
        TADOQuery* query;
        TTabSheet* tab;
    };
    // Any list other than incoming or outgoing shows the missed calls.
    const Shown shown = list == TCallList::Incoming   ? Shown{QIN, TSIN}
                        : list == TCallList::Outgoing ? Shown{QOUT, TSOUT}
                                                      : Shown{QMISS, TSMISS};
    DSC->SetDataSet(shown.query);
    PCCH->SetActivePage(shown.tab);
}

void TMainForm::ShowSmsBox(TSmsBox box)
{
    struct Shown {
        TADOQuery* query;
        TTabSheet* tab;
    };
    // Any box other than inbox or outbox shows the sent box; the templates tab is never chosen
    // here.
    const Shown shown = box == TSmsBox::Inbox    ? Shown{QIB, TSIB}
                        : box == TSmsBox::Outbox ? Shown{QOB, TSOB}
                                                 : Shown{QSB, TSSB};
    DSSMS->SetDataSet(shown.query);
    PCSMS->SetActivePage(shown.tab);
}

void TMainForm::ClearCallDisplay()
{
    // The title, the call page's own display and the caller's name list are cleared together.
    ETitle->Clear();
    m_callPage->ClearDisplay();
    LBName->Items()->Clear();
}
