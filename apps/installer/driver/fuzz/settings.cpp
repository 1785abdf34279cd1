// Feeds arbitrary bytes to the driver tool's settings parser, which the tool runs as root: it must
// take any text, and a setting it reports as on must read as "Y" in the text.
#include "apps/installer/driver/DriverHelper.h"

#include "platform/classlib/core/IniText.h"
#include "platform/rtl/Strings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > MaxDriverSettingsSize)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TDriverSettings settings = ParseDriverSettings(text);
    const TIniText ini(text);
    if (settings.automaticInstall && !SameText(Trim(ini.Value("AutoInstall", "Automatic_Install").value_or("")), "Y"))
        std::abort();
    if (settings.driverLocation != ini.Value("Drivers", "Uncompressed_Driver_Location").value_or(""))
        std::abort();
    return 0;
}
