/*
 * Builds a small sysfs tree inside a temporary directory and points the platform's device lookup
 * at it: the constructor sets the sysfs root and the overlay path, and the destructor sets both
 * back to empty. AddDevice writes each USB device's attribute files under a fixed PCI path and
 * links the device and each interface from bus/usb/devices, the way sysfs lists them. PlugInModem
 * starts a FakeModem that writes the same overlay file, and MapPort writes it directly.
 */
#include "tests/support/devices/FakeDevices.h"

#include "apps/modem/product/ModemProduct.h"
#include "platform/winapi/devices/DeviceSources.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // Each write replaces the file, and the value ends with a newline as sysfs attributes do.
    std::ofstream(file) << text << '\n';
}

} // namespace

FakeDevices::FakeDevices()
{
    // AddDevice puts its links in this directory, so it must exist before any device is added.
    fs::create_directories(m_dir / "sys/bus/usb/devices");
    SetSysfsRoot((m_dir / "sys").string());
    SetDeviceOverlayPath(OverlayPath());
}

FakeDevices::~FakeDevices()
{
    SetSysfsRoot("");
    SetDeviceOverlayPath("");
}

void FakeDevices::AddDevice(const std::string& name, const std::string& vendor, const std::string& product,
                            const std::vector<Interface>& interfaces)
{
    const fs::path sys = m_dir / "sys";
    const fs::path device = DevicePath(name);
    Write(device / "idVendor", vendor);
    Write(device / "idProduct", product);
    Write(device / "product", "Fake USB device");
    // create_directory_symlink throws if the link already exists, so adding the same name twice
    // fails here.
    fs::create_directory_symlink(device, sys / "bus/usb/devices" / name);
    for (const Interface& usbInterface : interfaces) {
        // Interfaces are named after configuration 1, e.g. device "1-2" with interface 0 gives
        // "1-2:1.0".
        const std::string interfaceName = name + ":1." + std::to_string(usbInterface.number);
        const fs::path interface = device / interfaceName;
        char number[3];
        // Two lowercase hex digits plus the terminator fill the buffer, e.g. interface 10 writes
        // "0a".
        std::snprintf(number, sizeof number, "%02x", usbInterface.number);
        Write(interface / "bInterfaceNumber", number);
        if (!usbInterface.description.empty())
            Write(interface / "interface", usbInterface.description);
        if (!usbInterface.driver.empty()) {
            fs::create_directories(sys / "bus/usb/drivers" / usbInterface.driver);
            fs::create_directory_symlink(sys / "bus/usb/drivers" / usbInterface.driver, interface / "driver");
        }
        // An ACM tty sits at <interface>/tty/<name>; any other tty, e.g. ttyUSB0, sits one level
        // deeper at <interface>/ttyUSB0/tty/ttyUSB0.
        if (usbInterface.tty.starts_with("ttyACM"))
            fs::create_directories(interface / "tty" / usbInterface.tty);
        else if (!usbInterface.tty.empty())
            fs::create_directories(interface / usbInterface.tty / "tty" / usbInterface.tty);
        fs::create_directory_symlink(interface, sys / "bus/usb/devices" / interfaceName);
    }
}

void FakeDevices::AddModem(const std::string& name, const std::string& dataDriver)
{
    // Interface 0 always has ttyUSB0; interface 1 gets ttyUSB1 only when a data driver is named,
    // and an empty driver leaves it with no driver link.
    AddDevice(name, std::string(ModemVendorId), std::string(ModemProductId),
              {{0, "Qualcomm CDMA Technologies MSM", "option", "ttyUSB0"},
               {1, "Data Interface", dataDriver, dataDriver.empty() ? "" : "ttyUSB1"}});
}

// Deletes the device's directory tree; the links made under bus/usb/devices are not removed here.
void FakeDevices::RemoveDevice(const std::string& name) { fs::remove_all(DevicePath(name)); }

std::unique_ptr<FakeModem> FakeDevices::PlugInModem(const ModemSettings& settings, const std::string& comName) const
{
    FakeModemOptions options;
    options.overlayPath = OverlayPath();
    options.comName = comName;
    options.settings = settings;
    return std::make_unique<FakeModem>(options);
}

// The whole file is rewritten, so each call replaces any earlier overlay text.
void FakeDevices::WriteOverlay(const std::string& text) const { (void)m_dir.WriteFile("overlay.ini", text); }

void FakeDevices::MapPort(const std::string& comName, const std::string& devicePath) const
{
    // e.g. MapPort("COM3", "/dev/ttyUSB0") writes "[ports]\nCOM3=/dev/ttyUSB0\n".
    WriteOverlay("[ports]\n" + comName + "=" + devicePath + "\n");
}

std::string FakeDevices::OverlayPath() const { return (m_dir / "overlay.ini").string(); }

fs::path FakeDevices::DevicePath(const std::string& name) const
{
    return m_dir / ("sys/devices/pci0000:00/0000:00:14.0/usb1/" + name);
}
