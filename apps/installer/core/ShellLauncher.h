#pragma once

#include "platform/winapi/kernel/WinTypes.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Opening a document with the desktop's opener and starting a program, for the person who runs
// the installer. Neither waits for what it started.
//
// An installer run as root (through sudo or pkexec) starts them as the user who asked for root,
// never as root: a web browser or the manager with root's rights is nothing that user asked for.
// When root's caller cannot be told, nothing is started and the caller says how to do it by hand.

enum class TLaunchResult {
    Started,
    NoProgram,   // the program, or the desktop's opener, could not be started
    UserUnknown, // run as root for no user that can be told: not started
};

// What became of the last document handed to the desktop's opener. The opener exits with an error
// when no program on the desktop opens the document.
enum class TOpenerState { None, Working, Done, Failed };

// Whom the installer starts programs as.
struct TLaunchUser {
    enum class TKind { Self, Other, Unknown };
    TKind kind = TKind::Self;
    uid_t uid = 0; // for Other
    friend bool operator==(const TLaunchUser&, const TLaunchUser&) = default;
};

// Decides from the installer's effective user and the variables that pkexec (PKEXEC_UID) and sudo
// (SUDO_UID) leave: not root, itself; root, the user those name (pkexec's first, being the nearer
// step), or itself when they name root; otherwise Unknown. A value that is not a plain decimal
// user id counts as missing.
[[nodiscard]] TLaunchUser LaunchUserFor(uid_t effectiveUser, const char* pkexecUid, const char* sudoUid);
// The same for this process.
[[nodiscard]] TLaunchUser LaunchUserOfThisProcess();

class IShellLauncher {
public:
    virtual ~IShellLauncher() = default;
    virtual TLaunchResult OpenDocument(const std::string& path) = 0;
    // The opener of the last document started; None before one was.
    [[nodiscard]] virtual TOpenerState LastOpener() = 0;
    // Starts `program` with `workingFolder` as its current folder, so that it finds the files it
    // keeps beside itself.
    virtual TLaunchResult StartProgram(const std::string& program, const std::string& workingFolder) = 0;
};

// Documents through xdg-open, programs directly, each as `user`; each path is one argument, no
// shell sees it.
class TShellLauncher : public IShellLauncher {
public:
    explicit TShellLauncher(TLaunchUser user = LaunchUserOfThisProcess());
    ~TShellLauncher() override;
    TShellLauncher(const TShellLauncher&) = delete;
    TShellLauncher& operator=(const TShellLauncher&) = delete;

    TLaunchResult OpenDocument(const std::string& path) override;
    [[nodiscard]] TOpenerState LastOpener() override;
    TLaunchResult StartProgram(const std::string& program, const std::string& workingFolder) override;

private:
    // Starts the process; its handle goes to `process` when given, and is closed otherwise.
    TLaunchResult Start(const std::vector<std::string>& arguments, const char* workingFolder,
                        HANDLE* process = nullptr) const;
    void ForgetOpener();

    TLaunchUser m_user;
    HANDLE m_opener = nullptr; // the last document's opener, until it is replaced
};
