// The XDG user-dirs file, whatever it holds, read for each folder the shell asks for. A folder
// found is always absolute and without a trailing separator (but "/" itself).

#include "platform/winapi/shell/XdgUserDirs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"DESKTOP", "DOCUMENTS", "TEMPLATES", "MUSIC", ""}) {
        const std::string folder = ParseXdgUserDir(text, name, "/home/user");
        if (folder.empty())
            continue;
        if (folder.front() != '/' || (folder.size() > 1 && folder.back() == '/'))
            std::abort();
    }
    return 0;
}
