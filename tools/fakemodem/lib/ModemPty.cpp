/*
 * Creates a pseudo-terminal whose slave path stands in for the modem's serial device, while the
 * simulation reads and writes the master side. Setup grants and unlocks the master, opens a second
 * descriptor on the slave and keeps it for the object's lifetime, and puts the line in raw mode.
 * If any step fails, the constructor throws and closes the master it opened. The destructor closes
 * both ends.
 */
#include "tools/fakemodem/lib/ModemPty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

ModemPty::ModemPty()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    char name[128];
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof(name)) != 0) {
        if (m_master >= 0)
            close(m_master);
        throw std::runtime_error("cannot create a pseudo-terminal");
    }
    m_slavePath = name;
    // The slave descriptor stays open until destruction, so the line exists even while no host has
    // the path open.
    m_slaveKeeper = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slaveKeeper < 0) {
        close(m_master);
        throw std::runtime_error("cannot open the pseudo-terminal's slave side " + m_slavePath);
    }
    termios settings{};
    tcgetattr(m_slaveKeeper, &settings);
    // Raw mode turns off the terminal's echo and its CR/LF translation, so host and modem see each
    // other's bytes unchanged.
    cfmakeraw(&settings);
    tcsetattr(m_slaveKeeper, TCSANOW, &settings);
}

ModemPty::~ModemPty()
{
    // Closing the master hangs the line up: the host's reads end as when the modem is pulled out.
    close(m_master);
    close(m_slaveKeeper);
}

// The master is non-blocking. A write that cannot proceed, or any error other than EINTR, returns
// 0. A partial write returns the count actually written.
std::size_t ModemPty::WriteSome(std::string_view bytes) const
{
    while (true) {
        const ssize_t written = write(m_master, bytes.data(), bytes.size());
        if (written >= 0)
            return static_cast<std::size_t>(written);
        if (errno != EINTR)
            return 0;
    }
}
