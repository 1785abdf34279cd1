#pragma once

#include <string>
#include <string_view>

// The settings file the manager keeps beside its database.
inline constexpr std::string_view ModemSettingsFileName = "Modem.ini";

// The folder the manager keeps what it writes in: its database and Modem.ini. Everything that
// reads or writes them takes the folder from here; what the manager only reads (its ring tones)
// stays in the program's folder.
//
// A program folder the user can write (a per-user install) keeps them, as it always has. One the
// user cannot write (a system-wide install under /opt, owned by root) cannot take a single row, so
// the manager keeps them in the user's own data folder instead, <XDG data home>/Norra (mode 0700),
// made on the first start from the installed files: private copies (0600), since Modem.ini holds
// the dial-up password. Copies already there are the user's and are kept. When not even that
// folder can be made, the program folder it is: its database may still be read.
class TDataFolder {
public:
    // `programFolder` ends with its delimiter.
    explicit TDataFolder(const std::string& programFolder);
    ~TDataFolder();
    TDataFolder(const TDataFolder&) = delete;
    TDataFolder& operator=(const TDataFolder&) = delete;

    // With its delimiter.
    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] std::string SettingsFile() const { return m_path + std::string(ModemSettingsFileName); }

    // For a database that cannot be opened at all: a fresh private folder for this run, removed
    // when the object goes, so that the window and the modem still work; nothing kept there lasts.
    void UseScratchFolder();

private:
    std::string m_path;
    std::string m_scratch;
};

// <XDG data home>/Norra/: $XDG_DATA_HOME, else ~/.local/share; with its delimiter.
[[nodiscard]] std::string UserDataFolder();
