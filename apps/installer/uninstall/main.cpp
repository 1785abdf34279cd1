// Uninstall: removes the Norra software from the folder it sits in, asking first. It removes
// nothing elsewhere but the shortcuts, whatever Modem.ini beside it says: whoever could write that
// file could name any folder, and the uninstaller may run as root. While the manager runs from the
// folder, it removes nothing: the manager would be left working on files that are gone.

#include "apps/installer/core/Payload.h"
#include "apps/installer/core/RunningPrograms.h"
#include "apps/installer/core/Uninstaller.h"

#include "platform/classlib/forms/Dialogs.h"
#include "platform/classlib/forms/Forms.h"

#include <filesystem>
#include <unistd.h>

int main()
{
    Application->Initialize();
    Application->SetTitle("Norra Uninstall");
    const std::string installDir = std::filesystem::path(Application->ExeName()).parent_path().string();
    if (MessageDlg("Do you want to remove Norra dialer software from " + installDir +
                       "?\nYour phonebook and messages in it are removed too.",
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return 0;
    if (!ProcessesRunningFrom(installDir, ::getpid()).empty()) {
        (void)MessageDlg("Please close the modem manager before uninstalling it.", mtWarning, {mbOK}, 0);
        return 1;
    }
    const auto failures = RemoveInstallation(installDir, InstallerPayload(), DefaultShortcutFolders());
    if (failures.empty()) {
        (void)MessageDlg("Norra dialer software has been removed.", mtInformation, {mbOK}, 0);
        return 0;
    }
    std::string text = "These files could not be removed:";
    for (const std::string& path : failures)
        text += "\n" + path;
    (void)MessageDlg(text, mtWarning, {mbOK}, 0);
    return 1;
}
