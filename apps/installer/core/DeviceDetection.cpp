/*
 * Reads what the driver watch needs from the registry view and from uname: a version code, the
 * install language, the modem's COM ports and the driver state of its interface instances.
 * ForEachInterfaceInstance walks the instance subkeys under both interface keys and hands each
 * opened instance to a visitor. CountUninstalledInterfaces and ModemAwaitsDriver each pass it
 * their own test. Every function opens its own TRegistry on HKEY_LOCAL_MACHINE, so no state is
 * shared and no call order is needed.
 */
#include "apps/installer/core/DeviceDetection.h"

#include "apps/modem/product/ModemProduct.h"
#include "platform/classlib/core/Registry.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Strings.h"

#include <cstdio>
#include <functional>
#include <sys/utsname.h>

namespace {

constexpr const char* SerialCommKey = "hardware\\devicemap\\serialcomm";
constexpr std::string_view InterfaceKeys[] = {ModemAtInterfaceKey, ModemDataInterfaceKey};
constexpr const char* LanguageKey = "SYSTEM\\CurrentControlSet\\Control\\Nls\\Language";

// Calls `visit` with each instance subkey of the modem's interfaces 00 and 01 opened; keys that
// do not open count as empty.
void ForEachInterfaceInstance(const std::function<void(TRegistry&)>& visit)
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    for (const std::string_view key : InterfaceKeys) {
        // An interface key that does not open is skipped, so an absent modem gives no visits
        // rather than an error.
        if (!registry.OpenKeyReadOnly(std::string(key)))
            continue;
        TStringList instances;
        registry.GetKeyNames(instances);
        for (int i = 0; i < instances.Count(); ++i) {
            // Each instance gets its own TRegistry so that the visitor reads values relative to
            // that instance's key while `registry` stays on the interface key. The path is the
            // interface key followed directly by the subkey name.
            TRegistry instance(KEY_READ);
            instance.SetRootKey(HKEY_LOCAL_MACHINE);
            if (instance.OpenKeyReadOnly(std::string(key) + instances.Strings(i)))
                visit(instance);
        }
    }
}

} // namespace

std::uint8_t OSVersionCode(const OSVERSIONINFOA& version)
{
    return static_cast<std::uint8_t>(WindowsVersionCode(version, LaterNt5::AsServer2003));
}

OSVERSIONINFOA LinuxVersionInfo()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwPlatformId = VER_PLATFORM_LINUX;
    utsname name{};
    if (::uname(&name) == 0) {
        unsigned major = 0;
        unsigned minor = 0;
        // A release such as "5.15.0-91" gives major 5 and minor 15. When uname fails, or the
        // release does not begin with two numbers, both stay 0.
        if (std::sscanf(name.release, "%u.%u", &major, &minor) == 2) {
            version.dwMajorVersion = major;
            version.dwMinorVersion = minor;
        }
    }
    return version;
}

std::uint8_t GetOSVersionCode() { return OSVersionCode(LinuxVersionInfo()); }

std::string GetInstallLanguage()
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(LanguageKey))
        return "";
    return registry.ReadString("InstallLanguage");
}

bool FindModemPorts(std::vector<std::string>& ports)
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKeyReadOnly(SerialCommKey);
    TStringList names;
    registry.GetValueNames(names);
    bool found = false;
    for (int i = 0; i < names.Count(); ++i) {
        // The data is trimmed and uppercased before any test, so " com3 " is read as "COM3".
        const std::string data = UpperCase(Trim(registry.ReadString(names.Strings(i))));
        if (Copy(LowerCase(names.Strings(i)), 9, 5) != "qcusb" || !data.starts_with("COM"))
            continue;
        const std::string number = data.substr(3);
        int value = 0;
        // The rest after COM must be all digits and must convert: "COM12" adds "COM12", while
        // "COM" and "COM1A" are passed over.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            !TryStrToInt(number, value))
            continue;
        ports.push_back("COM" + number);
        found = true;
    }
    return found;
}

int CountUninstalledInterfaces()
{
    int count = 0;
    ForEachInterfaceInstance([&count](TRegistry& instance) {
        // The description matches case-insensitively, and the instance counts only when its Driver
        // value also reads empty.
        if (UpperCase(instance.ReadString("DeviceDesc")) == "DATA INTERFACE" && instance.ReadString("Driver").empty())
            ++count;
    });
    return count;
}

bool ModemAwaitsDriver()
{
    bool awaits = false;
    ForEachInterfaceInstance([&awaits](TRegistry& instance) {
        // Unlike the count, this ignores the description: any instance with an empty Driver sets
        // the flag, and the walk still visits every instance.
        if (instance.ReadString("Driver").empty())
            awaits = true;
    });
    return awaits;
}
