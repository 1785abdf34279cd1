/*
 * Writes, stages and runs the driver tool, and tracks a run for the driver watch.
 * ConfigureSettings holds the three settings that are written both into the install folder's
 * settings file and into the payload settings text that gets staged. RunDriverToolAsRoot stages
 * the payload copy in a private folder, runs it through RunAndWait and removes the folder through
 * the staged object. TDriverToolRunner hands its TRun to a self-freeing TWaitFor thread; the two
 * share only an Outcome, which the watch polls under its lock.
 */
#include "apps/installer/core/DriverTool.h"

#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/Payload.h"
#include "apps/installer/driver/DriverHelper.h"
#include "apps/installer/driver/NoLinkFiles.h"

#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/IniText.h"
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/core/Thread.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/Synch.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdlib.h>
#include <unistd.h>
#include <utility>

// Both the runner and the thread hold this through a shared_ptr, so it lives as long as either of
// them.
struct TDriverToolRunner::Outcome {
    mutable std::mutex lock;
    mutable std::condition_variable ended;
    TToolState state = TToolState::NotStarted;
    std::optional<int> exitCode;

    void Set(TToolState newState, std::optional<int> code = std::nullopt)
    {
        {
            const std::lock_guard guard(lock);
            state = newState;
            exitCode = code;
        }
        // The notification comes after the lock is released, so a waiter in WaitUntilEnded can
        // re-check the new state without blocking on it.
        ended.notify_all();
    }
};

namespace {

class TWaitFor : public TThread {
public:
    TWaitFor(TDriverToolRunner::TRun run, std::string installDir, std::shared_ptr<TDriverToolRunner::Outcome> outcome)
        : m_run(std::move(run)), m_installDir(std::move(installDir)), m_outcome(std::move(outcome))
    {
        SetFreeOnTerminate(true);
    }

protected:
    void Execute() override
    {
        const std::optional<int> code = m_run(m_installDir);
        // A run that returns no exit code means the tool never started, and that is recorded as
        // FailedToStart.
        m_outcome->Set(code ? TToolState::Exited : TToolState::FailedToStart, code);
    }

private:
    TDriverToolRunner::TRun m_run;
    std::string m_installDir;
    std::shared_ptr<TDriverToolRunner::Outcome> m_outcome;
};

// The three settings the installer gives the tool, through `set(section, key, value)`.
template <typename Set>
void ConfigureSettings(const std::string& installDir, Set set)
{
    set("AutoInstall", "Automatic_Install", "Y");
    set("AutoInstall", "Silent_Install", "Y");
    set("Drivers", "Uncompressed_Driver_Location", JoinPath(installDir, DriversFolder));
}

std::string ResourceText(std::string_view name)
{
    // Copies the bytes of the named payload resource into a string unchanged.
    const auto bytes = TResourceStream(nullptr, name, PayloadDataType).Memory();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view PayloadName(std::string_view target)
{
    for (const TPayloadFile& file : InstallerPayload())
        if (file.target == target)
            return file.name;
    // Returns an empty view when no payload file has that target.
    return {};
}

} // namespace

void ConfigureDriverTool(const std::string& installDir)
{
    TIniFile settings(JoinPath(installDir, DriverSettingsFile));
    ConfigureSettings(installDir, [&](const char* section, const char* key, const std::string& value) {
        settings.WriteString(section, key, value);
    });
    settings.UpdateFile();
}

TDriverToolFiles PayloadDriverTool(const std::string& installDir)
{
    TIniText settings(ResourceText(PayloadName(DriverSettingsFile)));
    ConfigureSettings(installDir, [&](const char* section, const char* key, const std::string& value) {
        (void)settings.SetValue(section, key, value);
    });
    return {ResourceText(PayloadName(DriverToolFile)), settings.Text()};
}

std::unique_ptr<TStagedDriverTool> TStagedDriverTool::Stage(const std::string& base, const TDriverToolFiles& files)
{
    std::string folder = JoinPath(base, "norra-driver.XXXXXX");
    // mkdtemp replaces the XXXXXX in `folder` in place and creates the folder. If it fails,
    // nothing was made and nothing needs removing.
    if (!::mkdtemp(folder.data()))
        return nullptr;
    // The object exists before the files are written, so any failed write below returns through
    // its destructor, which removes the half-filled folder.
    std::unique_ptr<TStagedDriverTool> staged(new TStagedDriverTool(folder));
    const TFolderHandle handle = OpenFolderNoLinks(folder);
    if (!handle.Valid() || !ReplaceFileNoFollow(handle, "Driver", files.program, 0700) ||
        !ReplaceFileNoFollow(handle, DriverSettingsFileName, files.settings, 0600))
        return nullptr;
    return staged;
}

TStagedDriverTool::~TStagedDriverTool()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_folder, error);
}

std::string TStagedDriverTool::Program() const { return JoinPath(m_folder, "Driver"); }

std::optional<int> RunDriverToolAsRoot(const std::string& installDir)
{
    // Without root the tool is not started, and the caller sees nothing, just as when staging
    // fails.
    if (::geteuid() != 0)
        return std::nullopt;
    const auto staged = TStagedDriverTool::Stage(DriverStagingBase, PayloadDriverTool(installDir));
    if (!staged)
        return std::nullopt;
    // `staged` outlives the wait, so the folder and the tool are removed only after the process
    // has exited.
    return RunAndWait({staged->Program()});
}

std::optional<int> RunAndWait(const std::vector<std::string>& arguments)
{
    PROCESS_INFORMATION process{};
    if (!CreateProcessArgv(arguments, nullptr, &process))
        return std::nullopt;
    // Blocks the calling thread, which for the runner is the TWaitFor thread and not the window.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

TDriverToolRunner::TDriverToolRunner(TRun run) : m_run(std::move(run)), m_outcome(std::make_shared<Outcome>()) {}

void TDriverToolRunner::Configure(const std::string& installDir) { ConfigureDriverTool(installDir); }

void TDriverToolRunner::Start(const std::string& installDir)
{
    // Running is set before the thread starts, so a tool that ends at once cannot have its Exited
    // or FailedToStart overwritten by this line.
    m_outcome->Set(TToolState::Running);
    (new TWaitFor(m_run, installDir, m_outcome))->Start();
}

TToolState TDriverToolRunner::State() const
{
    const std::lock_guard guard(m_outcome->lock);
    return m_outcome->state;
}

std::optional<int> TDriverToolRunner::ExitCode() const
{
    const std::lock_guard guard(m_outcome->lock);
    return m_outcome->exitCode;
}

void TDriverToolRunner::WaitUntilEnded() const
{
    std::unique_lock guard(m_outcome->lock);
    // The predicate guards against spurious wakeups. NotStarted and Running keep waiting, so a
    // call made before Start returns only after a started thread has finished.
    m_outcome->ended.wait(guard, [this] {
        return m_outcome->state == TToolState::Exited || m_outcome->state == TToolState::FailedToStart;
    });
}
