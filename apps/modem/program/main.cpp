// Modem: the manager of the CDMA USB modem. The splash comes first, then the main window, which
// serves as the application's main window until it closes.

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/Welcome.h"
#include "libs/grid/core/DBGridGxUnit.h"
#include "libs/grid/tools/GridTools.h"
#include "libs/skin/SkinManage.h"
#include "platform/classlib/core/Thread.h"
#include "platform/winapi/display/DisplayBackend.h"
#include "platform/winapi/kernel/Console.h"

#include <unistd.h>

#include <iostream>

namespace {

// Whether the program was asked to end from outside; only the main thread looks.
bool g_endAsked = false;

// Nobody is left to answer a box once the end is asked: what fails on the way out goes to stderr.
void ReportOnStderr(const std::string& text, const std::string& title) { std::cerr << title << ": " << text << '\n'; }

// On the main thread: every message box and modal loop ends, and so does the message loop; then
// the main window closes as when the user closes it, putting the port with its lock file, the
// settings and the database away.
void EndAsAsked()
{
    if (g_endAsked)
        return;
    g_endAsked = true;
    Application->SetShowExceptionHook(&ReportOnStderr);
    Application->Terminate();
}

// SIGTERM (the session ending, an "end task") or SIGINT (Ctrl+C in the terminal that started it),
// on the console handler's own thread.
BOOL EndOnRequest(DWORD)
{
    TThread::Queue([] { EndAsAsked(); });
    return TRUE;
}

} // namespace

int main()
{
    if (!SelectProgramDisplay("Modem"))
        return 1;
    Application->Initialize();
    (void)SetConsoleCtrlHandler(&EndOnRequest, TRUE);
    // The grids' shared style and centre live until the forms are about to go; through the tools
    // the lists get their clipboard menu, the find dialog on Ctrl+F and the cell drop-downs.
    const TGridUnitScope gridUnit;
    RegisterGridTools();
    RegisterModemClasses();
    FW = static_cast<TFW*>(TCustomForm::Create(TFW::StaticClass(), nullptr));
    Application->CreateForm(MainForm);
    MainForm->WarnIfRoot(geteuid());
    // Asked while the window was being made, it closes once made (before it shows); asked while
    // it ran, it closes unless the user had closed it (closing hides it first).
    const bool askedWhileMade = g_endAsked;
    if (!askedWhileMade)
        Application->Run();
    if (askedWhileMade || (g_endAsked && MainForm->Visible()))
        MainForm->Close();
    // The windows go while everything they use is still there (the static objects of the libraries
    // end after main), the skin engine first, giving every window back its own look.
    FreeSkinManager();
    Application->DestroyComponents();
    return 0;
}
