#pragma once

#include "apps/installer/core/DriverWatch.h"
#include "apps/installer/core/ShellLauncher.h"
#include "apps/installer/core/Shortcuts.h"

#include "platform/classlib/forms/Forms.h"

#include <functional>
#include <memory>
#include <string>

class TImageList;
class TKvBitBtn;
class TKvCheckBox;
class TKvEdit;
class TKvLEDDisplay;
class TKvLabel;
class TKvPageControl;
class TKvProgressBar;
class TKvTabSheet;
class TLabel;
class TInstallRun;
class TTimer;

// What the wizard reaches outside itself; the program uses the system's, tests their own.
struct TInstallerServices {
    TShortcutFolders shortcutFolders;
    IDeviceProbe* probe = nullptr;
    IDriverTool* tool = nullptr;
    IShellLauncher* launcher = nullptr;
    // The folder dialog: true and the chosen folder when the user confirms.
    std::function<bool(const std::string& caption, std::string& folder)> selectFolder;
};

// The installer's window: the folder page, and the progress page driven by the driver watch. Its
// controls come from its form data (Main.dfm).
class TFMain : public TForm, private IDriverWatchView {
    CLASSLIB_DECLARE_CLASS;

    explicit TFMain(TComponent* owner);
    ~TFMain() override;

    TKvPageControl* PageMain = nullptr;
    TKvTabSheet* Path = nullptr;
    TKvTabSheet* Wait = nullptr;
    TLabel* Label1 = nullptr;
    TKvEdit* EPath = nullptr;
    TKvBitBtn* BBrowse = nullptr;
    TKvBitBtn* BNext = nullptr;
    TKvBitBtn* BCancel = nullptr;
    TKvLEDDisplay* LED = nullptr;
    TKvProgressBar* Progress = nullptr;
    TKvLabel* LOS = nullptr;
    TKvCheckBox* Run = nullptr;
    TKvBitBtn* BFinish = nullptr;
    TKvBitBtn* BHelp = nullptr;
    TKvBitBtn* PCancel = nullptr;
    TImageList* ImgLogo = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;

    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void BBrowseClick(TObject* sender);
    void BNextClick(TObject* sender);
    void BCancelClick(TObject* sender);
    void PCancelClick(TObject* sender);
    void BFinishClick(TObject* sender);
    void BHelpClick(TObject* sender);
    void Timer1Timer(TObject* sender);
    void Timer2Timer(TObject* sender);

    [[nodiscard]] TInstallerServices& Services() { return m_services; }
    [[nodiscard]] const std::string& InstallDir() const { return m_installDir; }

protected:
    // The glyphs and the default folder, once the form data has made the controls.
    void Loaded() override;

private:
    void ShowNotice(const std::string& text, bool scroll) override;
    [[nodiscard]] int Percent() const override;
    void SetPercent(int percent) override;
    void EnableFinish() override;
    void ShowSystemNotice() override;
    void OpenDriverGuide() override;
    void SetTickEnabled(bool enabled) override;
    void SetDeadlineEnabled(bool enabled) override;
    // Writes the next block of the payload; once all is written, completes the installation and
    // starts the driver watch.
    void CopyStep();
    void ShowCopyProgress();
    void StartDriverWatch();
    void ShowPage(TKvTabSheet* page);
    // Watches the opener of the guide until it is done, says so when it fails, and gives up
    // watching after OpenerWatchTicks; the busy cursor shows while it watches.
    void WatchOpener();
    void StopWatchingOpener();
    [[nodiscard]] std::string DriverGuide() const;

    TInstallerServices m_services;
    std::unique_ptr<IDeviceProbe> m_systemProbe;
    std::unique_ptr<IDriverTool> m_systemTool;
    std::unique_ptr<IShellLauncher> m_systemLauncher;
    std::string m_installDir;
    // The installation being written, from Next until it is complete.
    std::unique_ptr<TInstallRun> m_run;
    TTimer* m_copyTimer = nullptr;
    std::unique_ptr<TDriverWatch> m_watch;
    TTimer* m_openerWatch = nullptr;
    int m_openerTicks = 0;
};

extern TFMain* FMain;

// Registers the installer's form and the control library's classes with form data, and records
// the library units' versions; once, before the window is made.
void RegisterInstallerClasses();

// The texts of the window's questions.
inline constexpr const char* WelcomeText = "This installer will install Norra dialer software and drivers for you.\n"
                                           "Before installation please remove Norra from your PC if you have inserted.";
inline constexpr const char* CancelQuestion = "Do you want to cancel installation without completion?";
inline constexpr const char* BrowseCaption = "Please select a folder to install";

// How often the window writes the next block of the payload: between blocks it paints and answers
// the user.
inline constexpr unsigned CopyStepInterval = 10;

// How often, and for how long, the window asks whether the desktop's opener could open the guide.
// Without a program for the document, xdg-open takes seconds to fail: it asks the desktop's MIME
// data and then tries its list of browsers one by one. One still at work after that has handed
// the guide to a program.
inline constexpr unsigned OpenerWatchInterval = 250;
inline constexpr int OpenerWatchTicks = 40;
