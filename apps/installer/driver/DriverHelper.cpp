/*
 * Installs a udev rule for one USB modem and, when the settings ask for it, hands the modem to the
 * kernel's USB serial driver now by writing its id to that driver's new_id in sysfs. RunDriverTool
 * checks the arguments first, writes the rule next through the link-refusing file helpers, and
 * only then binds the device. ReadDriverSettings gates the settings text on file ownership and
 * mode before ParseDriverSettings turns its three keys into a TDriverSettings. Every failure is
 * reported on the given error stream and mapped to an exit code.
 */
#include "apps/installer/driver/DriverHelper.h"

#include "apps/installer/driver/NoLinkFiles.h"

#include "platform/classlib/core/IniText.h"
#include "platform/rtl/Strings.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/Synch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A missing key reads as "N". The value is trimmed and compared without case, so " y " is on while
// "yes" or "1" is off.
bool IsYes(const TIniText& settings, const char* section, const char* key)
{
    return SameText(Trim(settings.Value(section, key).value_or("N")), "Y");
}

// The id as the kernel's new_id takes it: "vvvv pppp".
std::string NewIdText() { return std::string(ModemVendorId) + ' ' + std::string(ModemProductId); }

// Only two forms pass: no arguments, or exactly "--device" plus the modem's id in any case, so
// "05C6:3197" lowercases to a match. A wrong id gets the "only" message, and anything else gets
// the usage line.
bool AcceptsArguments(const std::vector<std::string>& arguments, std::ostream& err)
{
    if (arguments.empty())
        return true;
    if (arguments.size() == 2 && arguments[0] == "--device") {
        if (LowerCase(arguments[1]) == ModemUsbId)
            return true;
        err << "Driver: this tool serves the Norra USB modem (" << ModemUsbId << ") only, not " << arguments[1] << "\n";
        return false;
    }
    err << "Driver: usage: Driver [--device " << ModemUsbId << "]\n";
    return false;
}

// The rules folder belongs to root, but the rule is still written as every file of a root step
// is: never through a link, whole or not at all, with its mode set on the file itself.
bool InstallRule(const TDriverSystem& system, std::ostream& err)
{
    std::error_code error;
    // Errors here are ignored on purpose. If the folder still is not there, OpenFolderNoLinks
    // below fails and the message reports it.
    fs::create_directories(system.udevRulesFolder, error);
    const TFolderHandle folder =
        OpenFolderNoLinks(fs::absolute(system.udevRulesFolder, error).lexically_normal().string());
    // The 0644 mode is set on the file itself, so the process umask does not change it.
    if (!folder.Valid() || !ReplaceFileNoFollow(folder, UdevRuleFileName, UdevRuleText(), 0644)) {
        err << "Driver: cannot write " << (fs::path(system.udevRulesFolder) / UdevRuleFileName).string()
            << " (written only into a folder reached without symbolic links)\n";
        return false;
    }
    return true;
}

void LoadDriverModule()
{
    // A modprobe that cannot be started is ignored; the open of new_id in BindDevice then reports
    // that the driver is missing.
    PROCESS_INFORMATION process{};
    if (!CreateProcessArgv({"modprobe", SerialDriverName}, nullptr, &process))
        return;
    // Waits for modprobe to finish so the driver's new_id exists before BindDevice opens it.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Writes the modem's id to the serial driver's new_id; an id the driver already knows counts as
// done.
bool BindDevice(const TDriverSystem& system, std::ostream& err)
{
    const fs::path newId = fs::path(system.sysfsRoot) / "bus/usb/drivers" / SerialDriverName / "new_id";
    std::error_code error;
    // Loads the module only on the real system and only when new_id is absent.
    if (system.loadDriverModule && !fs::exists(newId, error))
        LoadDriverModule();
    const int fd = ::open(newId.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        err << "Driver: the kernel's " << SerialDriverName << " driver is not loaded (" << newId.string() << ": "
            << std::strerror(errno) << ")\n";
        return false;
    }
    const std::string text = NewIdText() + "\n";
    // EEXIST means the kernel already has this id for the driver, so it counts as success.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) || errno == EEXIST;
    // errno is saved before close, which may change it, so the message shows the write's error.
    const int writeError = errno;
    ::close(fd);
    if (!written)
        err << "Driver: cannot write " << newId.string() << ": " << std::strerror(writeError) << "\n";
    return written;
}

} // namespace

TDriverSettings ParseDriverSettings(std::string_view text)
{
    const TIniText settings(text);
    // A missing driver location becomes an empty string.
    return {IsYes(settings, "AutoInstall", "Automatic_Install"), IsYes(settings, "AutoInstall", "Silent_Install"),
            settings.Value("Drivers", "Uncompressed_Driver_Location").value_or("")};
}

std::optional<TDriverSettings> ReadDriverSettings(const std::string& folder, uid_t owner, std::ostream& err)
{
    const std::string path = (fs::path(folder) / DriverSettingsFileName).string();
    const TFolderHandle handle = OpenFolderNoLinks(folder);
    // Without a folder handle there is no file to check, so the reason is filled in here and takes
    // the same refusal path as a failed check.
    const TOwnedFileText file =
        handle.Valid() ? ReadOwnedFile(handle, DriverSettingsFileName, owner, MaxDriverSettingsSize)
                       : TOwnedFileText{std::nullopt, "its folder cannot be reached without symbolic links"};
    if (!file.text) {
        err << "Driver: refusing the settings " << path << ": " << file.problem << "; they must be a file only user "
            << owner << " can write\n";
        return std::nullopt;
    }
    return ParseDriverSettings(*file.text);
}

std::string UdevRuleText()
{
    // The same vendor and product match is used by all three rules below.
    const std::string match = "ATTRS{idVendor}==\"" + std::string(ModemVendorId) + "\", ATTRS{idProduct}==\"" +
                              std::string(ModemProductId) + "\"";
    return "# Norra USB modem (" + std::string(ModemUsbId) +
           "), written by its driver tool.\n"
           "# Serve it with the kernel's USB serial driver whenever it is plugged in.\n"
           "ACTION==\"add\", SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", " +
           match + ", RUN+=\"/sbin/modprobe " + SerialDriverName + "\", RUN+=\"/bin/sh -c 'echo " + NewIdText() +
           " > /sys/bus/usb/drivers/" + SerialDriverName +
           "/new_id'\"\n"
           "# Its ports belong to the dialout group; other modem software leaves the device alone.\n"
           "SUBSYSTEM==\"usb\", " +
           match +
           ", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"
           "SUBSYSTEM==\"tty\", " +
           match + ", GROUP=\"dialout\", MODE=\"0660\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n";
}

int RunDriverTool(const std::vector<std::string>& arguments, const TDriverSettings& settings,
                  const TDriverSystem& system, std::ostream& out, std::ostream& err)
{
    // Arguments are checked before anything is written, so a refused call leaves no rule and no
    // binding.
    if (!AcceptsArguments(arguments, err))
        return DriverRefused;
    if (!InstallRule(system, err))
        return DriverFailed;
    if (!settings.silentInstall)
        out << "Installed the udev rule for the Norra USB modem.\n";
    // Without Automatic_Install the tool stops after the rule, and udev binds the modem at its
    // next plugging.
    if (!settings.automaticInstall)
        return DriverInstalled;
    if (!BindDevice(system, err))
        return DriverFailed;
    if (!settings.silentInstall)
        out << "The Norra USB modem is served by the " << SerialDriverName << " driver.\n";
    return DriverInstalled;
}
