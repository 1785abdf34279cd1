/*
 * Forwards each probe call to the device detection functions; the wizard search ignores its
 * language and reports whether the modem awaits a driver.
 */
#include "apps/installer/core/SystemDeviceProbe.h"

#include "apps/installer/core/DeviceDetection.h"

bool TSystemDeviceProbe::FindModemPorts(std::vector<std::string>& ports) { return ::FindModemPorts(ports); }

int TSystemDeviceProbe::CountUninstalledInterfaces() { return ::CountUninstalledInterfaces(); }

bool TSystemDeviceProbe::FindHardwareWizard(const std::string&) { return ModemAwaitsDriver(); }
