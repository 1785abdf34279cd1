/*
 * Tests TRegistry and TRegIniFile against devices that FakeDevices adds, removes or writes into an
 * overlay. FindNameByCom, ModemPorts and CountUninstalledInterfaces repeat how the programs read
 * the registry. Each opens keys read-only under HKEY_LOCAL_MACHINE, lists subkeys or value names
 * into a TStringList, and reads strings from them, so the tests check what those readers would
 * see. Every test builds its own FakeDevices, and the helpers create a new TRegistry on each call.
 * The other tests check the access mode, how paths resolve from the open key or the root, and the
 * INI-style reader's fallback to defaults.
 */
#include "platform/classlib/core/Registry.h"
#include "platform/classlib/core/StringLists.h"
#include "tests/support/devices/FakeDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

// Paths relative to HKEY_LOCAL_MACHINE. The USB path ends in a backslash so device keys can be
// appended directly; the tests show CurrentPath drops that trailing separator.
const std::string SerialComm = "hardware\\devicemap\\serialcomm";
const std::string UsbEnum = "system\\currentcontrolset\\enum\\usb\\";
// Two interface keys under the same device prefix; the helpers look at the instance subkeys
// beneath each.
const std::string ModemAtKey = UsbEnum + "Vid_05c6&Pid_3197&MI_00\\";
const std::string ModemDataKey = UsbEnum + "Vid_05c6&Pid_3197&MI_01\\";
// The path starts with a backslash. The overlay test shows TRegIniFile resolves it under
// HKEY_CURRENT_USER and appends the section name as a subkey.
const std::string ThemeFile = "\\Software\\Microsoft\\Windows\\CurrentVersion";

std::string Upper(std::string text)
{
    // Each char is cast through unsigned char first, because passing a negative char value to
    // toupper is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Copies the strings out by index, so callers can loop over a snapshot while the registry reopens
// keys, and can compare whole lists with EXPECT_EQ.
std::vector<std::string> Items(const TStrings& strings)
{
    std::vector<std::string> items;
    for (int i = 0; i < strings.Count(); ++i)
        items.push_back(strings.Strings(i));
    return items;
}

// The manager's port discovery, written the way the programs read the registry: the modem's
// ports from the serial map ("qcusb" at characters 9 to 13), in number order, each with the
// friendly name of the AT interface instance whose PortName it is.
std::string FindNameByCom(const std::string& port)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    TStringList instances;
    // Gives an empty name when the AT interface key is missing or when no instance has a PortName
    // equal to port.
    if (!registry.OpenKeyReadOnly(ModemAtKey))
        return {};
    registry.GetKeyNames(instances);
    for (const auto& instance : Items(instances)) {
        // The key is closed before each open because a path without a leading backslash resolves
        // from the open key. Without the close, ModemAtKey would be appended to the previous
        // instance's key.
        registry.CloseKey();
        if (registry.OpenKeyReadOnly(ModemAtKey + instance + "\\Device Parameters") &&
            registry.ReadString("PortName") == port) {
            // FriendlyName lives in the instance key, one level above Device Parameters, so that
            // key is reopened by its full path.
            registry.CloseKey();
            return registry.OpenKeyReadOnly(ModemAtKey + instance) ? registry.ReadString("FriendlyName") : "";
        }
    }
    return {};
}

std::vector<std::pair<std::string, std::string>> ModemPorts()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    TStringList names;
    // If the serial map is missing, names stays empty and the function returns no ports.
    if (registry.OpenKeyReadOnly(SerialComm))
        registry.GetValueNames(names);
    TStringList numbers;
    // The numbers are sorted as text, so a single-digit number is padded: COM4 is stored as "04",
    // which sorts before "12" from COM12.
    numbers.SetSorted(true);
    for (const auto& name : Items(names)) {
        // The value data is the port name; it is uppercased so that a lower-case "com3" still
        // passes the COM prefix check.
        const auto data = Upper(registry.ReadString(name));
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The size check keeps substr(8, 5) in range. For example, "\Device\qcusbser3" lowercased
        // has "qcusb" starting at offset 8.
        if (lower.size() >= 13 && lower.substr(8, 5) == "qcusb" && data.rfind("COM", 0) == 0)
            numbers.Add((data.size() == 4 ? "0" : "") + data.substr(3));
    }
    std::vector<std::pair<std::string, std::string>> ports;
    for (const auto& number : Items(numbers)) {
        // stoi removes the padding again, so "04" becomes COM4.
        const auto port = "COM" + std::to_string(std::stoi(number));
        // A port is skipped when no AT interface instance claims it.
        if (const auto friendlyName = FindNameByCom(port); !friendlyName.empty())
            ports.emplace_back(port, friendlyName);
    }
    return ports;
}

// The installer's count of data interfaces that wait for their driver.
int CountUninstalledInterfaces()
{
    int count = 0;
    // An instance counts when its DeviceDesc is "Data Interface" in any case and its Driver is
    // empty. A missing Driver value also reads as "".
    for (const auto& key : {ModemAtKey, ModemDataKey}) {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        TStringList instances;
        if (!registry.OpenKeyReadOnly(key))
            continue;
        registry.GetKeyNames(instances);
        for (const auto& instance : Items(instances)) {
            // The key is closed first for the same relative-path reason as in FindNameByCom.
            registry.CloseKey();
            if (registry.OpenKeyReadOnly(key + instance) &&
                Upper(registry.ReadString("DeviceDesc")) == "DATA INTERFACE" && registry.ReadString("Driver").empty())
                ++count;
        }
    }
    return count;
}

// The first plug leaves one data interface without a driver. Removing the device empties both
// readers. Plugging in again under another instance with a driver argument lists the same port but
// nothing waiting.
TEST(TRegistry, ProgramsFindThePluggedModemsAtPort)
{
    FakeDevices devices;
    EXPECT_TRUE(ModemPorts().empty());

    devices.AddModem("1-2", "");
    EXPECT_EQ(ModemPorts(),
              (std::vector<std::pair<std::string, std::string>>{{"COM3", "Qualcomm CDMA Technologies MSM (COM3)"}}));
    EXPECT_EQ(CountUninstalledInterfaces(), 1);

    devices.RemoveDevice("1-2");
    EXPECT_TRUE(ModemPorts().empty());
    EXPECT_EQ(CountUninstalledInterfaces(), 0);

    devices.AddModem("1-3", "option"); // plugged in again, now with every driver
    EXPECT_EQ(ModemPorts(),
              (std::vector<std::pair<std::string, std::string>>{{"COM3", "Qualcomm CDMA Technologies MSM (COM3)"}}));
    EXPECT_EQ(CountUninstalledInterfaces(), 0);
}

// The overlay lists COM12 first, but the padded sort returns COM4 first. Each friendly name comes
// back with its port appended in parentheses.
TEST(TRegistry, ProgramsFindAnOverlayModemOnTwoPortsInNumberOrder)
{
    FakeDevices devices;
    devices.WriteOverlay("[usb]\n"
                         "COM12=/dev/pts/2 05c6:3197:00 Modem B\n"
                         "COM4=/dev/pts/1 05c6:3197:00 Modem A\n");
    EXPECT_EQ(ModemPorts(), (std::vector<std::pair<std::string, std::string>>{{"COM4", "Modem A (COM4)"},
                                                                              {"COM12", "Modem B (COM12)"}}));
}

// Under the default access, neither opening nor creating the serial map succeeds. Only after
// SetAccess(KEY_READ) does OpenKey work, and creating another key still fails.
TEST(TRegistry, OpensOnlyForReading)
{
    FakeDevices devices;
    devices.AddModem();
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(registry.OpenKey(SerialComm, false)); // the class library's default: full access
    EXPECT_FALSE(registry.OpenKey(SerialComm, true));
    EXPECT_EQ(registry.CurrentKey(), nullptr);

    registry.SetAccess(KEY_READ);
    EXPECT_TRUE(registry.OpenKey(SerialComm, false));
    EXPECT_FALSE(registry.OpenKey("Software\\New", true));
    EXPECT_EQ(registry.CurrentPath(), SerialComm); // a failed open keeps the open key
}

// A path without a leading backslash resolves under the open key, and one with a leading backslash
// resolves from the root. Key and value names match in any case.
TEST(TRegistry, KeyNamesResolveFromTheOpenKeyOrFromTheRoot)
{
    FakeDevices devices;
    devices.AddModem();
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);

    ASSERT_TRUE(registry.OpenKeyReadOnly(UsbEnum));
    EXPECT_EQ(registry.CurrentPath(), "system\\currentcontrolset\\enum\\usb");
    EXPECT_TRUE(registry.KeyExists("VID_05C6&PID_3197&MI_00"));
    EXPECT_FALSE(registry.KeyExists(SerialComm));
    EXPECT_TRUE(registry.KeyExists("\\" + SerialComm));

    ASSERT_TRUE(registry.OpenKeyReadOnly("Vid_05c6&Pid_3197&MI_00\\1-2\\"));
    EXPECT_EQ(registry.CurrentPath(), "system\\currentcontrolset\\enum\\usb\\Vid_05c6&Pid_3197&MI_00\\1-2");
    TStringList strings;
    registry.GetKeyNames(strings);
    EXPECT_EQ(Items(strings), std::vector<std::string>{"Device Parameters"});
    // GetValueNames replaces the list rather than appending to it, so the subkey name read just
    // before is gone.
    registry.GetValueNames(strings);
    EXPECT_EQ(Items(strings), (std::vector<std::string>{"DeviceDesc", "Driver", "FriendlyName"}));
    EXPECT_TRUE(registry.ValueExists("friendlyname"));
    EXPECT_FALSE(registry.ValueExists("Nothing"));
    EXPECT_EQ(registry.ReadString("Nothing"), "");

    ASSERT_TRUE(registry.OpenKeyReadOnly("\\" + SerialComm));
    EXPECT_EQ(registry.CurrentPath(), SerialComm);

    registry.SetRootKey(HKEY_CURRENT_USER); // closes the key
    EXPECT_EQ(registry.CurrentKey(), nullptr);
    // The stale entry checks that GetValueNames empties the list even when no key is open.
    strings.Add("stale");
    registry.GetValueNames(strings);
    EXPECT_EQ(strings.Count(), 0);
    // With no key open, every ReadString returns an empty string.
    EXPECT_EQ(registry.ReadString("\\Device\\qcusbser3"), "");
}

// Without the overlay the default comes back. With it, a present value is read, while a missing
// value or a missing section still falls back to the default.
TEST(TRegIniFile, ReadsTheThemeSchemeOrTheDefault)
{
    FakeDevices devices;
    EXPECT_EQ(TRegIniFile(ThemeFile).ReadString("ThemeManager", "ColorName", "none"), "none");

    devices.WriteOverlay("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\n"
                         "ColorName=HomeStead\n");
    const TRegIniFile ini(ThemeFile);
    EXPECT_EQ(ini.ReadString("ThemeManager", "ColorName", ""), "HomeStead");
    EXPECT_EQ(ini.ReadString("ThemeManager", "DllName", "none"), "none");
    EXPECT_EQ(ini.ReadString("Missing", "ColorName", "none"), "none");
}

} // namespace
