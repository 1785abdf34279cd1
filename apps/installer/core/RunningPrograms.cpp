#include "apps/installer/core/RunningPrograms.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<pid_t> ProcessId(const std::string& name)
{
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return pid;
}

// `folder` ends with a separator.
bool LiesIn(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.starts_with(folder);
}

} // namespace

std::vector<pid_t> ProcessesRunningFrom(const std::string& folder, pid_t except, const std::string& procRoot)
{
    std::error_code error;
    std::string within = fs::weakly_canonical(folder, error).string();
    std::vector<pid_t> found;
    if (error || within.empty())
        return found;
    if (!within.ends_with('/'))
        within += '/';
    for (const fs::directory_entry& entry : fs::directory_iterator(procRoot, error)) {
        const std::optional<pid_t> pid = ProcessId(entry.path().filename().string());
        if (!pid || *pid == except)
            continue;
        const fs::path program = fs::read_symlink(entry.path() / "exe", error);
        if (!error && LiesIn(program.string(), within))
            found.push_back(*pid);
    }
    return found;
}
