#pragma once

#include "platform/rtl/Exceptions.h"

#include <string>

// Run as root, the installer writes only into folders no other user can change. In a folder
// another user owns or may write to, that user could swap a file or a folder for a link between
// the installer's steps and make root overwrite any file of the system.

RTL_DECLARE_EXCEPTION(EInstallFolderRefused, Exception);

// The first folder on the way to `folder` (the folder itself, or its nearest existing parent, and
// every parent of that, with links resolved) that someone other than root and the running user
// owns, or that its group or others may write to without the sticky bit; "" when there is none.
[[nodiscard]] std::string ForeignFolderOnPath(const std::string& folder);

// Run as root, raises EInstallFolderRefused naming `folder` and the folder found by
// ForeignFolderOnPath; for a normal user, who writes only where they may anyway, does nothing.
void RefuseForeignFolder(const std::string& folder);
