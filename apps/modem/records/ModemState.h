#pragma once

#include <cstdint>

// What the manager's ModemState says about the port.
enum class TModemState : std::uint8_t {
    PortOpened = 0,  // transient, within one tick of the port watch
    NoPort = 1,      // at start, after an unplug, after a failed open
    Initialised = 2, // the modem answers commands
    Released = 4,    // the data connection has the port
};
