#pragma once

#include "apps/installer/core/DriverWatch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The driver tool Drivers/Driver and its settings file Drivers/driverforge.ini.

// Sets the tool up for an automatic, silent installation from the driver folder: [AutoInstall]
// Automatic_Install=Y and Silent_Install=Y, [Drivers] Uncompressed_Driver_Location=<the folder>.
// The tool's other settings stay as shipped.
void ConfigureDriverTool(const std::string& installDir);

// The tool runs as root, but the install folder may belong to the user, who could put another
// program or other settings in place of the tool's between their writing and their use. So the
// tool never runs from there: the installer, as root, writes the tool from its own payload and
// the settings the tool is configured with into a new folder that only root can enter, runs it
// from there and removes that folder after. An installer that is not root cannot write where only
// root can, so it does not start the tool at all (running the install folder's copy through
// pkexec would hand root whatever program is there at that moment); the driver watch then sends
// the user down the manual route.

// The tool's program and settings, as they are written for a run.
struct TDriverToolFiles {
    std::string program;
    std::string settings;
};

// The installer's own copy of the tool, and its shipped settings configured for `installDir` as
// ConfigureDriverTool configures them.
[[nodiscard]] TDriverToolFiles PayloadDriverTool(const std::string& installDir);

// A private folder made by mkdtemp in `base` (mode 0700, the running user's) holding the tool
// (0700) and its settings (0600); the folder is removed with what it holds when the object goes.
class TStagedDriverTool {
public:
    [[nodiscard]] static std::unique_ptr<TStagedDriverTool> Stage(const std::string& base,
                                                                  const TDriverToolFiles& files);
    ~TStagedDriverTool();
    TStagedDriverTool(const TStagedDriverTool&) = delete;
    TStagedDriverTool& operator=(const TStagedDriverTool&) = delete;

    [[nodiscard]] const std::string& Folder() const { return m_folder; }
    [[nodiscard]] std::string Program() const;

private:
    explicit TStagedDriverTool(std::string folder) : m_folder(std::move(folder)) {}
    std::string m_folder;
};

// The folder the private folders are made in: one that programs may run from (/tmp and /run are
// often mounted noexec).
inline constexpr const char* DriverStagingBase = "/var/tmp";

// Runs the tool for `installDir` as set out above and waits for it: its exit code, or nothing
// when it was not started (not root, or the private folder could not be made).
[[nodiscard]] std::optional<int> RunDriverToolAsRoot(const std::string& installDir);

// Starts `arguments` and waits for the process without a time limit; its exit code, or nothing
// when it could not start.
[[nodiscard]] std::optional<int> RunAndWait(const std::vector<std::string>& arguments);

// The tool run by a thread of its own (TWaitFor) that waits for it; the watch reads its state on
// its ticks. The thread shares nothing else and is not waited for when the installer ends.
class TDriverToolRunner : public IDriverTool {
public:
    // Runs the tool for an installation and waits for it: its exit code, or nothing when it did
    // not start.
    using TRun = std::function<std::optional<int>(const std::string& installDir)>;
    explicit TDriverToolRunner(TRun run = RunDriverToolAsRoot);

    void Configure(const std::string& installDir) override;
    void Start(const std::string& installDir) override;
    [[nodiscard]] TToolState State() const override;

    // The tool's exit code once it has ended.
    [[nodiscard]] std::optional<int> ExitCode() const;
    // Blocks until the tool has ended or failed to start (for tests and for a program that wants
    // to wait).
    void WaitUntilEnded() const;

    struct Outcome;

private:
    TRun m_run;
    std::shared_ptr<Outcome> m_outcome;
};
