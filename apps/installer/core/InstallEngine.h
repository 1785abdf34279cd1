#pragma once

#include "apps/installer/core/Payload.h"
#include "apps/installer/core/Shortcuts.h"

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// What Next does before the driver watch starts: the install folder from the field's text, the
// folders, every payload file, the shortcuts and the install folder recorded in Modem.ini.
//
// Every file is written beside its place and renamed over it (WriteFileAtomically), so a link
// standing there is replaced, never followed. Run as root, it refuses (EInstallFolderRefused,
// before anything is made) an install folder, program group or desktop folder that another user
// may change, or that lies in such a folder (see ForeignFolders.h).
//
// Nothing else is caught: a missing resource raises EResNotFound ("Resource %s not found"), a
// folder or file that cannot be made EFCreateError with the system's reason; the files written so
// far stay and the empty folders this run made are removed. Running it again repeats the whole
// sequence and overwrites what is there, except the user's own files (the manager's settings and
// the database), which are written only when there is no such file yet.
class TInstallEngine {
public:
    TInstallEngine(std::span<const TPayloadFile> payload, TShortcutFolders shortcutFolders);

    // Returns the install folder.
    std::string Install(std::string_view folderText) const;

private:
    void WriteFiles(const std::string& installDir, const std::vector<std::string>& madeNow) const;
    void WritePayload(const std::string& installDir) const;

    std::span<const TPayloadFile> m_payload;
    TShortcutFolders m_shortcutFolders;
};

// Writes one resource to `path`, byte for byte, with the mode of its kind.
void WritePayloadFile(const TPayloadFile& file, const std::string& path);
// The mode a payload file of that kind is given.
[[nodiscard]] mode_t PayloadFileMode(TPayloadKind kind);

// What Cancel leaves behind: the driver tool and its settings are deleted (a failure is passed
// over); nothing when Next never ran.
void RemoveDriverTool(const std::string& installDir);
