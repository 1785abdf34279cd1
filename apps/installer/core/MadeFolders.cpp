#include "apps/installer/core/MadeFolders.h"

#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/IniText.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Section = "Install";

std::string KeyOf(std::size_t index) { return "MadeFolder" + std::to_string(index + 1); }

// MadeFolder1, MadeFolder2, ... up to the first that is missing or empty.
std::vector<std::string> RecordedFolders(const std::function<std::string(const std::string& key)>& read)
{
    std::vector<std::string> recorded;
    for (std::string folder; !(folder = read(KeyOf(recorded.size()))).empty();)
        recorded.push_back(folder);
    return recorded;
}

} // namespace

std::vector<std::string> MissingFolders(const std::string& folder)
{
    std::vector<std::string> missing;
    std::error_code error;
    for (fs::path path = fs::path(folder).lexically_normal(); !path.empty() && !fs::exists(path, error);
         path = path.parent_path()) {
        missing.push_back(path.string());
        if (path == path.parent_path())
            break;
    }
    std::reverse(missing.begin(), missing.end());
    return missing;
}

void RecordMadeFolders(TIniFile& settings, std::vector<std::string> made)
{
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    for (std::size_t index = 0; index < made.size(); ++index)
        settings.WriteString(Section, KeyOf(index), made[index]);
}

std::vector<std::string> RecordedMadeFolders(const TIniFile& settings)
{
    return RecordedFolders([&](const std::string& key) { return settings.ReadString(Section, key, ""); });
}

std::vector<std::string> RecordedMadeFolders(const TIniText& settings)
{
    return RecordedFolders([&](const std::string& key) { return settings.Value(Section, key).value_or(""); });
}

void RemoveInnermostFirst(std::vector<fs::path> folders, const TRemoveFolderIfEmpty& removeIfEmpty)
{
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    for (const fs::path& folder : folders)
        removeIfEmpty(folder);
}

void RemoveEmptyFolders(const std::vector<std::string>& folders)
{
    RemoveInnermostFirst({folders.begin(), folders.end()}, [](const fs::path& folder) { ::rmdir(folder.c_str()); });
}
