#pragma once

#include "apps/installer/core/Payload.h"
#include "apps/installer/core/Shortcuts.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What Next does before the driver watch starts: the install folder from the field's text, the
// folders, every payload file, the shortcuts and the install folder recorded in Modem.ini.
//
// Every file is written beside its place and renamed over it (TAtomicFileWriter), so a link
// standing there is replaced, never followed. Run as root, it refuses (EInstallFolderRefused,
// before anything is made) an install folder, program group or desktop folder that another user
// may change, or that lies in such a folder (see ForeignFolders.h).
//
// Nothing else is caught: a missing resource raises EResNotFound ("Resource %s not found"), a
// folder or file that cannot be made EFCreateError with the system's reason; the files written so
// far stay and the empty folders this run made are removed. Running it again repeats the whole
// sequence and overwrites what is there, except the user's own files (the manager's settings and
// the database), which are written only when there is no such file yet.
//
// A run goes a step at a time, so that a window can show it and stay alive: the folders when it
// is made, then a block of a payload file per Step, then Complete.
class TInstallRun {
public:
    // The most of a file one Step writes.
    static constexpr std::size_t BlockSize = std::size_t{4} << 20;

    // Makes the folders (the install folder, the program group and the desktop).
    TInstallRun(std::span<const TPayloadFile> payload, TShortcutFolders shortcutFolders, std::string_view folderText);
    ~TInstallRun();
    TInstallRun(const TInstallRun&) = delete;
    TInstallRun& operator=(const TInstallRun&) = delete;

    [[nodiscard]] const std::string& InstallDir() const { return m_installDir; }
    // Writes the next block of the payload; false once every file is written.
    bool Step();
    // The file the next Step writes; none once every file is written.
    [[nodiscard]] const TPayloadFile* NextFile() const;
    // How much of the payload is written: each file counts alike, a file being written by its part
    // written.
    [[nodiscard]] int Percent() const;
    // The shortcuts and the install folder recorded in Modem.ini, once every file is written.
    void Complete();
    // The run given up before its Complete: removes the files it made where there were none (the
    // file being written included) and the folders it made, so that nothing is left half
    // installed; files it wrote over stay.
    void Abandon();

private:
    class TFileCopy;

    void StartFile();
    void FinishFile();
    // Runs `action`; when it raises, the empty folders the run made go before the error goes on.
    template <typename Action>
    auto RemovingMadeFoldersOnFailure(Action&& action);

    std::span<const TPayloadFile> m_payload;
    TShortcutFolders m_shortcutFolders;
    std::string m_installDir;
    std::vector<std::string> m_madeNow;   // the folders recorded in the settings
    std::vector<std::string> m_madeBelow; // the payload's own folders the run made
    std::vector<std::string> m_created;   // the files the run made where there were none
    std::size_t m_next = 0;
    std::unique_ptr<TFileCopy> m_copy;
};

// All the steps of a run at once.
class TInstallEngine {
public:
    TInstallEngine(std::span<const TPayloadFile> payload, TShortcutFolders shortcutFolders);

    // Returns the install folder.
    std::string Install(std::string_view folderText) const;

private:
    std::span<const TPayloadFile> m_payload;
    TShortcutFolders m_shortcutFolders;
};

// What Cancel leaves behind: the driver tool and its settings are deleted (a failure is passed
// over); nothing when Next never ran.
void RemoveDriverTool(const std::string& installDir);
