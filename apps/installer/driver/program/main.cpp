// Driver: the driver tool the installer runs as root, from a folder only root can write. It reads
// its settings from driverforge.ini beside it, and only when no one but root could have written
// that file.

#include "apps/installer/driver/DriverHelper.h"

#include "platform/winapi/devices/DeviceSources.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::error_code error;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::optional<TDriverSettings> settings = ReadDriverSettings(folder.string(), ::geteuid(), std::cerr);
    if (!settings)
        return DriverRefused;
    TDriverSystem system;
    system.sysfsRoot = SysfsRoot();
    if (const char* rules = std::getenv("MODEM_UDEV_RULES_DIR"))
        system.udevRulesFolder = rules;
    system.loadDriverModule = system.sysfsRoot == "/sys";
    return RunDriverTool(std::vector<std::string>(argv + 1, argv + argc), *settings, system, std::cout, std::cerr);
}
