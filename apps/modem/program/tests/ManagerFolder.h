#pragma once

#include "tools/fakemodem/lib/FakeModem.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

// The manager as a test runs it: from a folder of the test's own, where it keeps its database and
// settings, with the home, system and root folders of its private desktop beside it. The program
// is linked there, or copied where the link cannot be made.
inline void PlaceManager(const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    for (const char* folder : {"app", "home", "sys", "root"})
        fs::create_directories(dir / folder);
    std::error_code error;
    fs::create_hard_link(MODEM_PROGRAM, dir / "app/Modem", error);
    if (error)
        fs::copy_file(MODEM_PROGRAM, dir / "app/Modem");
}

// The simulated modem the placed manager finds: its overlay in the test's folder, on COM7.
inline FakeModemOptions PlacedManagersModem(const std::filesystem::path& dir)
{
    FakeModemOptions options;
    options.overlayPath = (dir / "overlay.ini").string();
    options.comName = "COM7";
    return options;
}

// The lock file the placed manager keeps for the simulated modem's port while it holds it, when
// its lock folder (MODEM_LOCK_DIR) is `lockFolder`: "/dev/pts/3" -> "LCK..pts_3".
inline std::filesystem::path PlacedManagersLockFile(const std::filesystem::path& lockFolder, const FakeModem& modem)
{
    std::string name = modem.DevicePath().substr(5);
    std::replace(name.begin(), name.end(), '/', '_');
    return lockFolder / ("LCK.." + name);
}
