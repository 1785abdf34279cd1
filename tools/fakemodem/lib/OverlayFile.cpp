/*
 * Announces the simulated device by writing a small ini-style file that maps a COM name to the
 * device path, the product's USB id and a description. Present writes a ".new" sibling first and
 * renames it over the real path, so a reader sees either the old file or the complete new one.
 * Withdraw deletes the file, and the destructor calls it, so the device disappears with the
 * object.
 */
#include "tools/fakemodem/lib/OverlayFile.h"

#include "apps/modem/product/ModemProduct.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

OverlayFile::OverlayFile(std::string path, std::string comName, std::string description)
    : m_path(std::move(path)), m_comName(std::move(comName)), m_description(std::move(description))
{
}

OverlayFile::~OverlayFile() { Withdraw(); }

void OverlayFile::Present(const std::string& devicePath)
{
    const std::string temporary = m_path + ".new";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << "; The simulated modem (fakemodem), present while this file exists.\n"
             << "[usb]\n"
             << m_comName << '=' << devicePath << ' ' << ModemUsbId << ":00 " << m_description << '\n';
        if (!file.flush())
            throw std::runtime_error("cannot write the device overlay " + temporary);
    }
    // On failure the temporary file is removed, so no stray ".new" file is left behind.
    if (std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write the device overlay " + m_path);
    }
}

void OverlayFile::Withdraw() { std::remove(m_path.c_str()); }

// The name carries the process id, so two simulators do not share a file. For example, with
// XDG_RUNTIME_DIR unset or empty and pid 4242, the result is "/tmp/fakemodem-4242.ini".
std::string OverlayFile::DefaultPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? runtime : "/tmp";
    return folder + "/fakemodem-" + std::to_string(getpid()) + ".ini";
}
