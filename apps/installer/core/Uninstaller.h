#pragma once

#include "apps/installer/core/Payload.h"
#include "apps/installer/core/Shortcuts.h"

#include <span>
#include <string>
#include <vector>

// What the uninstaller removes: every file the installer wrote (payload and shortcuts), then the
// folders it made (MadeFolders.h) when nothing else is left in them. Files of the user's own stay,
// and so do the folders holding them.
//
// The uninstaller may run as root in a folder another user owns, so it removes only what it finds
// in its own folder and the shortcut folders, and never through a symbolic link: a link where a
// file of ours belongs is left as it is (and reported), a linked folder is not entered, and each
// folder is held open while it is worked in. The folders recorded as made by the installation are
// trusted only from a settings file that belongs to the user running the uninstaller and that no
// one else may write, and only when they are the install folder, the program group or the
// desktop, or folders above one of these.

// The install folder recorded in the settings file `settingsFile` ([Install] Path=); "" when
// the file or the key is missing.
[[nodiscard]] std::string RecordedInstallFolder(const std::string& settingsFile);

// Removes the installation in `installDir`, the folder the uninstaller itself is in (an absolute
// path); returns the paths that were there and could not be removed.
std::vector<std::string> RemoveInstallation(const std::string& installDir, std::span<const TPayloadFile> payload,
                                            const TShortcutFolders& folders);
