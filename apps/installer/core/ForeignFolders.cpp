#include "apps/installer/core/ForeignFolders.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool OthersMayChange(const struct stat& info)
{
    const bool trustedOwner = info.st_uid == 0 || info.st_uid == ::geteuid();
    const bool shared = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0;
    return !trustedOwner || shared;
}

// `folder`, or its nearest parent that exists, with every link on the way resolved.
fs::path ExistingPart(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::absolute(folder, error).lexically_normal();
    while (!fs::exists(path, error) && path != path.parent_path())
        path = path.parent_path();
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved;
}

} // namespace

std::string ForeignFolderOnPath(const std::string& folder)
{
    for (fs::path path = ExistingPart(folder);; path = path.parent_path()) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || OthersMayChange(info))
            return path.string();
        if (path == path.parent_path())
            return "";
    }
}

void RefuseForeignFolder(const std::string& folder)
{
    if (::geteuid() != 0)
        return;
    const std::string foreign = ForeignFolderOnPath(folder);
    if (!foreign.empty())
        throw EInstallFolderRefused("Cannot install into \"" + folder + "\": \"" + foreign +
                                    "\" belongs to another user or other users may change it. Please choose a "
                                    "folder that only root can change.");
}
