#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TIniFile;
class TIniText;

// The folders an installation made where there were none (the install folder's parents such as
// ~/.local/opt, the applications menu's folders, the desktop). They are kept in Modem.ini, so that
// the uninstaller removes the ones it made once they are empty, and never one that was there before.

// `folder` and each of its parents that does not exist yet, outermost first.
[[nodiscard]] std::vector<std::string> MissingFolders(const std::string& folder);

// Records `made` (each folder once) as the folders the installation made.
void RecordMadeFolders(TIniFile& settings, std::vector<std::string> made);

// The folders `settings` records as made by an installation.
[[nodiscard]] std::vector<std::string> RecordedMadeFolders(const TIniFile& settings);
// The same, from the text of a settings file already read.
[[nodiscard]] std::vector<std::string> RecordedMadeFolders(const TIniText& settings);

// Removes a folder when it is empty; a folder holding anything, or a link, stays.
using TRemoveFolderIfEmpty = std::function<void(const std::filesystem::path& folder)>;

// Calls `removeIfEmpty` on each of `folders`, innermost first, so that a parent emptied by the
// removal of its child goes too.
void RemoveInnermostFirst(std::vector<std::filesystem::path> folders, const TRemoveFolderIfEmpty& removeIfEmpty);

// RemoveInnermostFirst with a plain rmdir, for folders just made by the running user.
void RemoveEmptyFolders(const std::vector<std::string>& folders);
