#include "apps/installer/app/Main.h"

#include "apps/installer/app/InstallerGlyphs.h"
#include "apps/installer/core/DeviceDetection.h"
#include "apps/installer/core/DriverTool.h"
#include "apps/installer/core/ForeignFolders.h"
#include "apps/installer/core/InstallEngine.h"
#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/Payload.h"
#include "apps/installer/core/SystemDeviceProbe.h"

#include "libs/controls/KvButton.h"
#include "libs/controls/KvControlLibrary.h"
#include "libs/controls/KvEdit.h"
#include "libs/controls/KvLEDDisplay.h"
#include "libs/controls/KvLabel.h"
#include "libs/controls/KvProgressBar.h"
#include "libs/controls/KvRadChk.h"
#include "libs/controls/KvTabsPages.h"
#include "libs/unitversion/UclUnits.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/FileCtrl.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/StandardClasses.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsLabel.h"

#include <filesystem>

TFMain* FMain = nullptr;

namespace {

void DescribeFMain(TClassBuilder& c)
{
#define FMAIN_FIELD(name) c.Field(#name, &TFMain::name)
    FMAIN_FIELD(PageMain);
    FMAIN_FIELD(Path);
    FMAIN_FIELD(Wait);
    FMAIN_FIELD(Label1);
    FMAIN_FIELD(EPath);
    FMAIN_FIELD(BBrowse);
    FMAIN_FIELD(BNext);
    FMAIN_FIELD(BCancel);
    FMAIN_FIELD(LED);
    FMAIN_FIELD(Progress);
    FMAIN_FIELD(LOS);
    FMAIN_FIELD(Run);
    FMAIN_FIELD(BFinish);
    FMAIN_FIELD(BHelp);
    FMAIN_FIELD(PCancel);
    FMAIN_FIELD(ImgLogo);
    FMAIN_FIELD(Timer1);
    FMAIN_FIELD(Timer2);
#undef FMAIN_FIELD
    c.Method("FormShow", &TFMain::FormShow);
    c.Method("FormClose", &TFMain::FormClose);
    c.Method("BBrowseClick", &TFMain::BBrowseClick);
    c.Method("BNextClick", &TFMain::BNextClick);
    c.Method("BCancelClick", &TFMain::BCancelClick);
    c.Method("PCancelClick", &TFMain::PCancelClick);
    c.Method("BFinishClick", &TFMain::BFinishClick);
    c.Method("BHelpClick", &TFMain::BHelpClick);
    c.Method("Timer1Timer", &TFMain::Timer1Timer);
    c.Method("Timer2Timer", &TFMain::Timer2Timer);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TFMain, TForm, ComponentCreator<TFMain>, DescribeFMain)

TFMain::TFMain(TComponent* owner)
    : TForm(owner), m_systemProbe(std::make_unique<TSystemDeviceProbe>()),
      m_systemTool(std::make_unique<TDriverToolRunner>()), m_systemLauncher(std::make_unique<TShellLauncher>())
{
    m_services = {DefaultShortcutFolders(), m_systemProbe.get(), m_systemTool.get(), m_systemLauncher.get(),
                  [](const std::string& caption, std::string& folder) { return SelectDirectory(caption, "", folder); }};
}

void TFMain::Loaded()
{
    TForm::Loaded();
    DrawInstallerGlyphs(*ImgLogo);
    EPath->SetText(DefaultInstallFolder());
    m_copyTimer = new TTimer(this);
    m_copyTimer->SetEnabled(false);
    m_copyTimer->SetInterval(CopyStepInterval);
    m_copyTimer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { CopyStep(); }));
    m_openerWatch = new TTimer(this);
    m_openerWatch->SetEnabled(false);
    m_openerWatch->SetInterval(OpenerWatchInterval);
    m_openerWatch->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { WatchOpener(); }));
}

TFMain::~TFMain()
{
    if (m_openerWatch && m_openerWatch->Enabled())
        StopWatchingOpener();
}

void TFMain::FormShow(TObject*) { (void)MessageDlg(WelcomeText, mtInformation, {mbOK}, 0); }

// While the payload is being written, the writing waits for the answer; Yes gives the installation
// up and removes what it wrote where nothing was.
void TFMain::FormClose(TObject*, TCloseAction& action)
{
    if (BFinish->Enabled()) {
        StopWatchingOpener(); // the window is going: an opener's failure has nobody to tell
        return;
    }
    m_copyTimer->SetEnabled(false);
    if (MessageDlg(CancelQuestion, mtCustom, {mbYes, mbNo}, 0) != mrYes) {
        m_copyTimer->SetEnabled(m_run != nullptr);
        action = caNone;
        return;
    }
    if (m_run) {
        m_run->Abandon();
        m_run.reset();
    }
    RemoveDriverTool(m_installDir);
    action = caFree;
}

void TFMain::BBrowseClick(TObject*)
{
    std::string folder = EPath->Text();
    if (!m_services.selectFolder(BrowseCaption, folder))
        return;
    EPath->SetText(BrowsedFolderText(folder));
    // The caret at the end scrolls a long path to its end: the folder just chosen.
    EPath->SetSelStart(static_cast<int>(EPath->Text().size()));
    BNext->SetEnabled(true);
}

// The progress page comes first and shows the payload being written, a block at a time from the
// message loop, so that the window keeps painting and Cancel keeps working meanwhile.
void TFMain::BNextClick(TObject*)
{
    try {
        m_run = std::make_unique<TInstallRun>(InstallerPayload(), m_services.shortcutFolders, EPath->Text());
    } catch (const EInstallFolderRefused& refused) {
        // Nothing was made: the user chooses another folder on the same page.
        (void)MessageDlg(refused.Message(), mtError, {mbOK}, 0);
        return;
    }
    BHelp->SetEnabled(false); // the guide is written last
    ShowCopyProgress();
    ShowPage(Wait);
    m_copyTimer->SetEnabled(true);
}

// A failure goes back to the folder page, with the files written so far kept, and on to the
// application's error box; Next starts again from the first file.
void TFMain::CopyStep()
{
    try {
        if (m_run->Step()) {
            ShowCopyProgress();
            return;
        }
        m_run->Complete();
    } catch (...) {
        m_copyTimer->SetEnabled(false);
        m_run.reset();
        BHelp->SetEnabled(true);
        ShowPage(Path);
        throw;
    }
    m_copyTimer->SetEnabled(false);
    m_installDir = m_run->InstallDir();
    m_run.reset();
    BHelp->SetEnabled(true);
    StartDriverWatch();
}

void TFMain::ShowCopyProgress()
{
    if (const TPayloadFile* file = m_run->NextFile())
        ShowNotice("Copying " + std::filesystem::path(file->target).filename().string(), false);
    SetPercent(m_run->Percent());
}

void TFMain::StartDriverWatch()
{
    const TDriverWatchSettings settings{m_installDir, GetOSVersionCode(), GetInstallLanguage()};
    m_watch = std::make_unique<TDriverWatch>(static_cast<IDriverWatchView&>(*this), *m_services.probe, *m_services.tool,
                                             settings);
    m_watch->Start();
    ShowPage(Wait);
}

// The window shows one page or the other, never the new page's controls over the old page: the
// swap is drawn as a whole, at once.
void TFMain::ShowPage(TKvTabSheet* page)
{
    if (PageMain->ActivePage() == page)
        return;
    (void)SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
    PageMain->SetActivePage(page);
    (void)SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
    (void)RedrawWindow(Handle(), nullptr, nullptr,
                       RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TFMain::BCancelClick(TObject*) { Close(); }

void TFMain::PCancelClick(TObject*) { Close(); }

void TFMain::BFinishClick(TObject*)
{
    if (Run->Checked()) {
        const std::string program = JoinPath(m_installDir, ManagerProgramFile);
        if (m_services.launcher->StartProgram(program, m_installDir) == TLaunchResult::UserUnknown)
            (void)MessageDlg("The installer runs as root and cannot tell for which user, so it does not start Norra "
                             "with root's rights: start \"" +
                                 program + "\" as your own user.",
                             mtInformation, {mbOK}, 0);
    }
    Close();
}

void TFMain::BHelpClick(TObject*) { OpenDriverGuide(); }

void TFMain::Timer1Timer(TObject*)
{
    if (m_watch)
        m_watch->Tick();
}

void TFMain::Timer2Timer(TObject*)
{
    if (m_watch)
        m_watch->Deadline();
}

void TFMain::ShowNotice(const std::string& text, bool scroll)
{
    LED->SetCaption(text);
    LED->SetScrolling(scroll);
}

int TFMain::Percent() const { return Progress->Percent(); }

void TFMain::SetPercent(int percent) { Progress->SetPercent(static_cast<std::uint16_t>(percent)); }

// Finish becomes the default button: the one Enter presses and the frame marks.
void TFMain::EnableFinish()
{
    BFinish->SetEnabled(true);
    SetActiveControl(BFinish);
}

void TFMain::ShowSystemNotice() { LOS->SetVisible(true); }

// Busy from the request on: starting the opener comes first, and the opener may then take seconds
// to find a program, or to find there is none.
void TFMain::OpenDriverGuide()
{
    Screen->SetCursor(crHourGlass);
    const std::string guide = DriverGuide();
    const TLaunchResult result = m_services.launcher->OpenDocument(guide);
    if (result == TLaunchResult::Started) {
        m_openerTicks = 0;
        m_openerWatch->SetEnabled(true);
        return;
    }
    StopWatchingOpener();
    if (result == TLaunchResult::NoProgram)
        (void)MessageDlg("Cannot open \"" + guide +
                             "\": no program to open documents was found (xdg-open, "
                             "in the Debian package xdg-utils).",
                         mtError, {mbOK}, 0);
    else
        (void)MessageDlg(
            "The driver guide is \"" + guide +
                "\". The installer runs as root and cannot tell for "
                "which user, so it opens no documents with root's rights: open the guide as your own user.",
            mtInformation, {mbOK}, 0);
}

std::string TFMain::DriverGuide() const { return JoinPath(m_installDir, DriverGuideFile); }

void TFMain::WatchOpener()
{
    const TOpenerState state = m_services.launcher->LastOpener();
    if (state == TOpenerState::Working && ++m_openerTicks < OpenerWatchTicks)
        return;
    StopWatchingOpener();
    if (state == TOpenerState::Failed)
        (void)MessageDlg("Cannot open \"" + DriverGuide() + "\": no program on this desktop opens it.", mtError, {mbOK},
                         0);
}

void TFMain::StopWatchingOpener()
{
    m_openerWatch->SetEnabled(false);
    Screen->SetCursor(crDefault);
}

void TFMain::SetTickEnabled(bool enabled) { Timer1->SetEnabled(enabled); }

void TFMain::SetDeadlineEnabled(bool enabled) { Timer2->SetEnabled(enabled); }

void RegisterInstallerClasses()
{
    InitializeUclUnits(nullptr); // the program's own module, as for its resources
    RegisterStandardClasses();
    RegisterControlLibraryClasses();
    RegisterClasses({TFMain::StaticClass()});
}
