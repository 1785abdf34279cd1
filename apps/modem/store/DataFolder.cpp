#include "apps/modem/store/DataFolder.h"

#include "apps/modem/ModemSchema.h"
#include "platform/winapi/shell/ShellFolders.h"
#include "platform/winapi/shell/ShlObj.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* ProductFolderName = "Norra";

// The files the manager writes, which the data folder keeps.
constexpr std::string_view DataFiles[] = {ModemDatabaseFileName, ModemSettingsFileName};

// Asked of the file system itself, as the user the program runs as: a read-only mount or an
// immutable folder refuses even root.
bool UserCanWrite(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The folder itself and every data file already in it.
bool HoldsData(const std::string& folder)
{
    if (!UserCanWrite(folder))
        return false;
    for (const std::string_view file : DataFiles) {
        const std::string path = folder + std::string(file);
        if (Exists(path) && !UserCanWrite(path))
            return false;
    }
    return true;
}

bool MakePrivateFolder(const std::string& folder)
{
    std::error_code error;
    if (fs::create_directories(folder, error))
        fs::permissions(folder, fs::perms::owner_all, error);
    return !error && UserCanWrite(folder);
}

// A copy only the user can read. An installed file that cannot be read leaves none: the manager
// then starts afresh, as with no installed file at all.
void CopyPrivately(const std::string& from, const std::string& to)
{
    if (Exists(to) || !Exists(from))
        return;
    std::error_code error;
    fs::copy_file(from, to, error);
    if (!error)
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
    if (error)
        fs::remove(to, error);
}

} // namespace

std::string UserDataFolder() { return SpecialFolderPath(CSIDL_APPDATA) + "/" + ProductFolderName + "/"; }

TDataFolder::TDataFolder(const std::string& programFolder) : m_path(programFolder)
{
    if (HoldsData(programFolder))
        return;
    const std::string own = UserDataFolder();
    if (!MakePrivateFolder(own))
        return;
    for (const std::string_view file : DataFiles)
        CopyPrivately(programFolder + std::string(file), own + std::string(file));
    m_path = own;
}

TDataFolder::~TDataFolder()
{
    if (m_scratch.empty())
        return;
    std::error_code error;
    fs::remove_all(m_scratch, error);
}

void TDataFolder::UseScratchFolder()
{
    if (!m_scratch.empty())
        return;
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / (std::string(ProductFolderName) + "-XXXXXX")).string();
    if (error || !::mkdtemp(pattern.data()))
        return;
    m_scratch = pattern;
    m_path = m_scratch + "/";
}
