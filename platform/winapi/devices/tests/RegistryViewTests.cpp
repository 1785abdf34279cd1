/*
 * Drives the read-only registry calls against fake sysfs devices, overlay files, the locale and
 * the visual style setting. The checks confirm that keys and values appear where Windows programs
 * look for serial ports and device details. The Key helper opens a key read-only, closes it on
 * destruction and wraps value reads and enumeration. Each test sets up its devices before opening
 * keys, because a key's contents come from what is present when it is opened.
 */
#include "platform/winapi/devices/ComPorts.h"
#include "platform/winapi/devices/VisualStyleSetting.h"
#include "platform/winapi/devices/WinReg.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/devices/FakeDevices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Written in lower case on purpose, since lookup ignores case; ModemAtKey's trailing backslash is
// tolerated as well.
constexpr const char* SerialComm = "hardware\\devicemap\\serialcomm";
constexpr const char* ModemAtKey = "system\\currentcontrolset\\enum\\usb\\Vid_05c6&Pid_3197&MI_00\\";
constexpr const char* ModemDataKey = "system\\currentcontrolset\\enum\\usb\\Vid_05c6&Pid_3197&MI_01";

using Values = std::vector<std::pair<std::string, std::string>>;

// A key opened read-only and closed again when the test is done with it.
class Key {
public:
    // The status is kept for IsOpen; the destructor calls RegCloseKey whatever the status was.
    Key(HKEY root, const std::string& path) { m_status = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &m_key); }
    ~Key() { RegCloseKey(m_key); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_status == ERROR_SUCCESS; }
    [[nodiscard]] HKEY Handle() const { return m_key; }

    // Size goes in as the buffer size and comes back as the byte count including the terminating
    // NUL, which size - 1 drops; every value of the view is expected to be REG_SZ.
    [[nodiscard]] std::optional<std::string> Read(const std::string& name) const
    {
        char data[512];
        DWORD size = sizeof data, type = REG_NONE;
        if (RegQueryValueExA(m_key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data), &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        EXPECT_EQ(type, REG_SZ);
        return std::string(data, size - 1);
    }

    // Enumerates from index 0 until any failure, normally ERROR_NO_MORE_ITEMS. The returned name
    // length excludes the NUL while the data size includes it, which is why the two are handled
    // differently.
    [[nodiscard]] Values AllValues() const
    {
        Values values;
        char name[256], data[256];
        for (DWORD index = 0;; ++index) {
            DWORD nameLength = sizeof name, size = sizeof data;
            if (RegEnumValueA(m_key, index, name, &nameLength, nullptr, nullptr, reinterpret_cast<LPBYTE>(data),
                              &size) != ERROR_SUCCESS)
                return values;
            values.emplace_back(std::string(name, nameLength), std::string(data, size - 1));
        }
    }

    // Stops at the first failure, as AllValues does; the returned length excludes the NUL.
    [[nodiscard]] std::vector<std::string> SubKeys() const
    {
        std::vector<std::string> names;
        char name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                return names;
            names.emplace_back(name, length);
        }
    }

private:
    HKEY m_key = nullptr;
    LSTATUS m_status;
};

TEST(RegistryView, ModemInterfacesShowAsWindowsListsThem)
{
    FakeDevices devices;
    devices.AddModem();
    devices.AddDevice("1-3", "0403", "6001", {{0, "FT232R", "ftdi_sio", "ttyUSB2"}});

    // The programs pick the modem's ports by "qcusb" at characters 9 to 13 of the value name.
    const Key serialComm(HKEY_LOCAL_MACHINE, SerialComm);
    ASSERT_TRUE(serialComm.IsOpen());
    // One value per port in COM order: the modem's two interfaces take COM3 and COM4, and the
    // other adapter's ttyUSB2 takes COM5, consistent with the ttyUSBn to COM(n+3) mapping in
    // DeviceNamesTests.
    EXPECT_EQ(
        serialComm.AllValues(),
        (Values{{"\\Device\\qcusbser3", "COM3"}, {"\\Device\\qcusbser4", "COM4"}, {"\\Device\\ftdi_sio5", "COM5"}}));

    const Key atInterface(HKEY_LOCAL_MACHINE, ModemAtKey);
    ASSERT_TRUE(atInterface.IsOpen());
    // The instance subkey is named after the sysfs device name.
    ASSERT_EQ(atInterface.SubKeys(), std::vector<std::string>{"1-2"});
    const Key parameters(atInterface.Handle(), "1-2\\Device Parameters");
    EXPECT_EQ(parameters.Read("PortName"), "COM3");
    const Key instance(atInterface.Handle(), "1-2");
    // FriendlyName is the description followed by the COM name in parentheses; DeviceDesc is the
    // description alone, and Driver is the bound kernel driver.
    EXPECT_EQ(instance.Read("FriendlyName"), "Qualcomm CDMA Technologies MSM (COM3)");
    EXPECT_EQ(instance.Read("DeviceDesc"), "Qualcomm CDMA Technologies MSM");
    EXPECT_EQ(instance.Read("Driver"), "option");

    // ComPortDevicePath accepts any case and the device prefix; COM6 belongs to no port.
    EXPECT_EQ(ComPortDevicePath("com3"), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevicePath("\\\\.\\COM4"), "/dev/ttyUSB1");
    EXPECT_EQ(ComPortDevicePath("COM6"), std::nullopt);
}

TEST(RegistryView, InterfaceWithoutDriverHasNoDriverValueAndNoPort)
{
    FakeDevices devices;
    devices.AddModem("1-2", "");

    // With no bound driver, the data interface still gets its enumeration key and description but
    // no Driver, no FriendlyName and no serialcomm entry.
    const Key data(HKEY_LOCAL_MACHINE, std::string(ModemDataKey) + "\\1-2");
    ASSERT_TRUE(data.IsOpen());
    EXPECT_EQ(data.Read("DeviceDesc"), "Data Interface");
    EXPECT_EQ(data.Read("Driver"), std::nullopt);
    EXPECT_EQ(data.Read("FriendlyName"), std::nullopt);
    EXPECT_EQ(Key(HKEY_LOCAL_MACHINE, SerialComm).AllValues(), (Values{{"\\Device\\qcusbser3", "COM3"}}));
}

TEST(RegistryView, UnpluggedModemIsGoneAtTheNextOpen)
{
    FakeDevices devices;
    devices.AddModem();
    const Key before(HKEY_LOCAL_MACHINE, ModemAtKey);
    ASSERT_TRUE(before.IsOpen());

    devices.RemoveDevice("1-2");

    // Once the modem is gone, new opens find neither its key nor a serialcomm key, since no port
    // would be listed there.
    EXPECT_FALSE(Key(HKEY_LOCAL_MACHINE, ModemAtKey).IsOpen());
    EXPECT_FALSE(Key(HKEY_LOCAL_MACHINE, SerialComm).IsOpen());
    EXPECT_EQ(ComPortDevicePath("COM3"), std::nullopt);
    // A key opened before keeps answering from what it saw.
    EXPECT_EQ(before.SubKeys(), std::vector<std::string>{"1-2"});

    // Plugging the modem back in at another socket shows only the new instance name.
    devices.AddModem("1-4");
    EXPECT_EQ(Key(HKEY_LOCAL_MACHINE, ModemAtKey).SubKeys(), std::vector<std::string>{"1-4"});
}

TEST(RegistryView, KeyNamesIgnoreCaseAndTrailingBackslashes)
{
    FakeDevices devices;
    devices.AddModem();
    // Case and one or more trailing backslashes don't matter, and value names also match in any
    // case.
    for (const char* path : {"HARDWARE\\DEVICEMAP\\SERIALCOMM", "hardware\\devicemap\\serialcomm\\",
                             "Hardware\\DeviceMap\\SerialComm\\\\"}) {
        const Key key(HKEY_LOCAL_MACHINE, path);
        EXPECT_TRUE(key.IsOpen()) << path;
        EXPECT_EQ(key.Read("\\DEVICE\\QCUSBSER3"), "COM3") << path;
    }
    // An empty component inside the path, or a mere prefix of a key name, does not open.
    EXPECT_FALSE(Key(HKEY_LOCAL_MACHINE, "hardware\\\\devicemap\\serialcomm").IsOpen());
    EXPECT_FALSE(Key(HKEY_LOCAL_MACHINE, "hardware\\devicemap\\serialcom").IsOpen());
}

TEST(RegistryView, QueriesFollowWin32BufferRules)
{
    FakeDevices devices;
    devices.AddModem();
    const Key key(HKEY_LOCAL_MACHINE, SerialComm);

    DWORD size = 0, type = REG_NONE;
    // Null data with a size pointer asks only for the size: 5 bytes, the four characters plus the
    // NUL.
    ASSERT_EQ(RegQueryValueExA(key.Handle(), "\\Device\\qcusbser3", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u); // "COM3" and its NUL
    char small[4];
    size = sizeof small;
    // A 4-byte buffer is one byte short, so the call returns ERROR_MORE_DATA and sets size to the
    // needed 5.
    EXPECT_EQ(
        RegQueryValueExA(key.Handle(), "\\Device\\qcusbser3", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(RegQueryValueExA(key.Handle(), "missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    char name[8];
    DWORD nameLength = sizeof name;
    // An 8-byte name buffer cannot hold the 17-character value name, so enumeration also returns
    // ERROR_MORE_DATA.
    EXPECT_EQ(RegEnumValueA(key.Handle(), 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // subKeys starts at 7 to prove the call overwrites it with 0.
    DWORD values = 0, maxName = 0, maxData = 0, subKeys = 7;
    ASSERT_EQ(RegQueryInfoKeyA(key.Handle(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, &maxName,
                               &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 2u);
    // The longest value name is counted without its NUL, and the longest data with it.
    EXPECT_EQ(maxName, std::string("\\Device\\qcusbser3").size());
    EXPECT_EQ(maxData, 5u);
    nameLength = sizeof name;
    // Index 2 is past the key's two values.
    EXPECT_EQ(RegEnumValueA(key.Handle(), 2, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

TEST(RegistryView, WritesAndStaleHandlesAreRefused)
{
    FakeDevices devices;
    devices.AddModem();
    HKEY key = nullptr;
    // Requesting any write access refuses the open, and the handle stays nullptr.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, SerialComm, 0, KEY_ALL_ACCESS, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, SerialComm, 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_ACCESS_DENIED);

    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, SerialComm, 0, KEY_READ, &key), ERROR_SUCCESS);
    const BYTE data[] = "COM9";
    // A key opened for reading still refuses value writes.
    EXPECT_EQ(RegSetValueExA(key, "\\Device\\qcusbser9", 0, REG_SZ, data, sizeof data), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    DWORD size = 0;
    // After RegCloseKey the handle is stale: a query and a second close give ERROR_INVALID_HANDLE,
    // as does opening under a null root.
    EXPECT_EQ(RegQueryValueExA(key, "\\Device\\qcusbser3", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(nullptr, SerialComm, 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
}

TEST(RegistryView, InstallLanguageFollowsTheLocale)
{
    FakeDevices devices;
    ScopedEnvironment environment;
    // The language follows LC_ALL at each open, so changing it between reads changes the value.
    for (const auto& [locale, id] : {std::pair{"zh_CN.UTF-8", "0804"}, std::pair{"en_US.UTF-8", "0409"}}) {
        environment.Set("LC_ALL", locale);
        EXPECT_EQ(Key(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Nls\\Language").Read("InstallLanguage"),
                  id);
    }
}

TEST(RegistryView, OverlayPresentsASimulatedModemLikeARealOne)
{
    FakeDevices devices;
    devices.AddModem(); // COM3 and COM4 from sysfs
    // The usb line gives its ids in upper case and still lands under the lower-case enumeration
    // key. The [ports] line adds COM9 only as a device path, without a serialcomm value.
    devices.WriteOverlay("; simulated modem\n"
                         "[usb]\n"
                         "COM4=/dev/pts/7 05C6:3197:00 Simulated modem\n"
                         "[ports]\n"
                         "com9=/dev/pts/9\n");

    // The overlay's modem takes COM4 from the sysfs port that had it.
    EXPECT_EQ(Key(HKEY_LOCAL_MACHINE, SerialComm).AllValues(),
              (Values{{"\\Device\\qcusbser3", "COM3"}, {"\\Device\\qcusbser4", "COM4"}}));
    const Key atInterface(HKEY_LOCAL_MACHINE, ModemAtKey);
    // Overlay instances are named "Overlay&" plus the COM name and are listed after the sysfs
    // instance.
    ASSERT_EQ(atInterface.SubKeys(), (std::vector<std::string>{"1-2", "Overlay&COM4"}));
    EXPECT_EQ(Key(atInterface.Handle(), "Overlay&COM4").Read("FriendlyName"), "Simulated modem (COM4)");
    EXPECT_EQ(Key(atInterface.Handle(), "Overlay&COM4\\Device Parameters").Read("PortName"), "COM4");
    // COM4 now leads to the overlay's pseudo-terminal, while COM3 still goes to the sysfs tty.
    EXPECT_EQ(ComPortDevicePath("COM4"), "/dev/pts/7");
    EXPECT_EQ(ComPortDevicePath("COM9"), "/dev/pts/9");
    EXPECT_EQ(ComPortDevicePath("COM3"), "/dev/ttyUSB0");
}

TEST(RegistryView, OverlayKeysMergeIntoTheViewAndCanRemoveKeys)
{
    FakeDevices devices;
    devices.AddModem();
    // The key section sets values into an existing key: qcusbser3 keeps its place with new data,
    // and Serial0 is added last. The removal header deletes only the MI_01 key, and the HKCU
    // section creates a path that was not there before.
    devices.WriteOverlay("[HKEY_LOCAL_MACHINE\\hardware\\devicemap\\serialcomm]\n"
                         "\\Device\\qcusbser3=COM12\n"
                         "\\Device\\Serial0=COM1\n"
                         "[-HKLM\\system\\currentcontrolset\\enum\\usb\\Vid_05c6&Pid_3197&MI_01]\n"
                         "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\n"
                         "ColorName=Metallic\n");

    EXPECT_EQ(
        Key(HKEY_LOCAL_MACHINE, SerialComm).AllValues(),
        (Values{{"\\Device\\qcusbser3", "COM12"}, {"\\Device\\qcusbser4", "COM4"}, {"\\Device\\Serial0", "COM1"}}));
    EXPECT_FALSE(Key(HKEY_LOCAL_MACHINE, ModemDataKey).IsOpen());
    EXPECT_TRUE(Key(HKEY_LOCAL_MACHINE, ModemAtKey).IsOpen());
    // Overlay data is shown as written, so "Metallic" is not upper-cased.
    EXPECT_EQ(Key(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager").Read("ColorName"),
              "Metallic");
    // A key created under one root does not appear under another.
    EXPECT_FALSE(Key(HKEY_CURRENT_USER, SerialComm).IsOpen());
}

TEST(RegistryView, TheThemeManagerNamesTheSchemeOfTheUsersVisualStyleWhileOneIsOn)
{
    const std::string themeKey = "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
    struct Case {
        const char* styles;
        const char* scheme;
        std::optional<std::string> colorName;
    };
    // The key exists only while MODEM_VISUAL_STYLES is exactly "1". The scheme is upper-cased, and
    // an unset or unknown scheme gives NORMALCOLOR.
    for (const Case& c : {Case{nullptr, "METALLIC", std::nullopt}, Case{"0", "METALLIC", std::nullopt},
                          Case{"1", nullptr, "NORMALCOLOR"}, Case{"1", "homestead", "HOMESTEAD"},
                          Case{"1", "Metallic", "METALLIC"}, Case{"1", "luna", "NORMALCOLOR"}}) {
        SCOPED_TRACE(std::string(c.styles ? c.styles : "unset") + " " + (c.scheme ? c.scheme : "unset"));
        ScopedEnvironment environment;
        // Each case sets or clears both variables and then calls ResetVisualStyleSetting, so the
        // cached setting is read again from this case's environment.
        c.styles ? environment.Set("MODEM_VISUAL_STYLES", c.styles) : environment.Unset("MODEM_VISUAL_STYLES");
        c.scheme ? environment.Set("MODEM_VISUAL_STYLES_SCHEME", c.scheme)
                 : environment.Unset("MODEM_VISUAL_STYLES_SCHEME");
        ResetVisualStyleSetting();
        const Key key(HKEY_CURRENT_USER, themeKey);
        EXPECT_EQ(key.IsOpen(), c.colorName.has_value());
        if (c.colorName) {
            EXPECT_EQ(key.Read("ColorName"), *c.colorName);
            EXPECT_EQ(key.Read("ThemeActive"), "1");
        }
    }
    // Clears the cache so that later tests read their own environment.
    ResetVisualStyleSetting();
}

TEST(RegistryView, ASwitchedVisualStyleShowsAtTheNextRead)
{
    const std::string themeKey = "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
    // A setting made in code takes precedence over the environment and shows, upper-cased, at the
    // next open; turning the style off removes the key.
    SetVisualStyleSetting({.active = true, .colorName = "homestead"});
    EXPECT_EQ(Key(HKEY_CURRENT_USER, themeKey).Read("ColorName"), "HOMESTEAD");
    SetVisualStyleSetting({.active = false, .colorName = "METALLIC"});
    EXPECT_FALSE(Key(HKEY_CURRENT_USER, themeKey).IsOpen());
    ResetVisualStyleSetting();
}

} // namespace
