/*
 * Sets up the dial-up test fixture. Each DialTest points HOME, TMPDIR and the modem variables at a
 * private temporary folder, copies the fake pppd and chat scripts into it, maps COM7 to a fake
 * device and writes a phonebook with the USB MODEM entry. Tests dial through Dial or DialModem,
 * which pass DialRecorder::Notifier to RasDialA. The notifier appends each reported state to one
 * process-wide recorder under its mutex and wakes any thread waiting in WaitFor. Handles from
 * accepted dials are kept and hung up by the destructor.
 */
#include "platform/winapi/ras/tests/DialFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Upper bound for every wait in the fixture, on recorder events and on the announcement FIFO
// alike; reaching it reports failure instead of hanging the run.
constexpr auto LongWait = std::chrono::seconds(30);

// MODEM_SOURCE_DIR is a macro naming the source root; the fake scripts are read from this tests
// folder inside it.
fs::path SourceFolder() { return fs::path(MODEM_SOURCE_DIR) / "platform" / "winapi" / "ras" / "tests"; }

// Makes the copy executable for its owner; overwrite_existing lets a target be replaced, and
// create_directories builds any folder on the way, including one named with quotes and $(...).
void CopyProgram(const fs::path& source, const fs::path& target)
{
    fs::create_directories(target.parent_path());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Copies at most size - 1 characters and always ends with a terminator, which strncpy alone omits
// when text fills the field; for a 4-byte field and "abcdef" the field holds "abc". size must be
// at least 1.
void CopyField(char* target, std::size_t size, const std::string& text)
{
    std::strncpy(target, text.c_str(), size - 1);
    target[size - 1] = '\0';
}

} // namespace

DialRecorder& DialRecorder::Instance()
{
    // Function-local static built on first use and shared by every test in the process, so its
    // events outlive each fixture.
    static DialRecorder recorder;
    return recorder;
}

// Passed to RasDialA as the notifier, so it may run on a service thread; it records the calling
// thread id for tests to compare, and notifies only after the lock is released.
void DialRecorder::Notifier(UINT unMsg, RASCONNSTATE state, DWORD error)
{
    EXPECT_EQ(unMsg, WM_RASDIALEVENT);
    auto& recorder = Instance();
    {
        std::lock_guard lock(recorder.m_mutex);
        recorder.m_events.push_back({state, error, std::this_thread::get_id()});
    }
    recorder.m_changed.notify_all();
}

void DialRecorder::Clear()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

// Returns a copy taken under the lock, so the caller can inspect it while the notifier keeps
// appending.
std::vector<DialEvent> DialRecorder::Events()
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

// The predicate is checked before sleeping and after each wakeup, so events recorded before the
// call count; false means done still failed after LongWait.
bool DialRecorder::WaitFor(const std::function<bool(const std::vector<DialEvent>&)>& done)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, LongWait, [&] { return done(m_events); });
}

bool DialRecorder::WaitForEvent(RASCONNSTATE state, DWORD error)
{
    return WaitFor([&](const auto& events) {
        for (const auto& event : events)
            if (event.state == state && event.error == error)
                return true;
        return false;
    });
}

// Any event with a nonzero error, or the Disconnected state, ends the wait; successful states
// alone do not.
bool DialRecorder::WaitForEnd()
{
    return WaitFor([](const auto& events) {
        for (const auto& event : events)
            if (event.error != 0 || event.state == RASCS_Disconnected)
                return true;
        return false;
    });
}

DialTest::DialTest()
{
    // Drops events left by an earlier test in the shared recorder.
    DialRecorder::Instance().Clear();
    // Redirects home, system root and temporary folders into m_dir, and unsets the XDG variables
    // so values from the surrounding environment cannot point elsewhere.
    m_env.Set("HOME", (m_dir / "home").string());
    m_env.Unset("XDG_DATA_HOME");
    m_env.Set("MODEM_SYSTEM_ROOT", (m_dir / "root").string());
    m_env.Set("TMPDIR", (m_dir / "tmp").string());
    m_env.Unset("XDG_RUNTIME_DIR");
    fs::create_directories(m_dir / "tmp");
    CopyProgram(SourceFolder() / "fake-pppd.sh", m_dir / "bin/fake-pppd");
    // A folder name that a shell would split and unquote: the connect option must survive it.
    CopyProgram(SourceFolder() / "fake-chat.sh", m_dir / "bin/it's a $(chat)/fake-chat");
    // FAKE_PPPD_DIR is m_dir, the folder FakePppdPid and FakePppdFile read; scenario and chat
    // result start unset so each test picks its own.
    m_env.Set("MODEM_PPPD", (m_dir / "bin/fake-pppd").string());
    m_env.Set("MODEM_CHAT", (m_dir / "bin/it's a $(chat)/fake-chat").string());
    m_env.Set("FAKE_PPPD_DIR", m_dir.Path().string());
    m_env.Unset("FAKE_PPPD_SCENARIO");
    m_env.Unset("FAKE_CHAT_RESULT");
    m_devicePath = (m_dir / "ttyFAKE0").string();
    m_devices.MapPort("COM7", m_devicePath);
    WritePhonebook("\r\n" + Entry("USB MODEM", "COM7"));
}

DialTest::~DialTest()
{
    // Hangs up every handle an accepted dial returned, including ones a test already hung up, so
    // the results are ignored.
    for (const auto handle : m_handles)
        (void)RasHangUpA(handle);
    if (m_announcements >= 0)
        close(m_announcements);
}

std::string DialTest::PhonebookPath() const
{
    return (m_dir / "home/.local/share/Microsoft/Network/Connections/Pbk/rasphone.pbk").string();
}

void DialTest::WritePhonebook(const std::string& text) const
{
    fs::create_directories(fs::path(PhonebookPath()).parent_path());
    std::ofstream(PhonebookPath(), std::ios::binary) << text;
}

std::string DialTest::Entry(const std::string& name, const std::string& port)
{
    // One section with device Test Modem at 115200 and an empty PhoneNumber, so the number comes
    // from the caller.
    return "[" + name + "]\r\nEncoding=1\r\nType=1\r\n\r\nMEDIA=serial\r\nPort=" + port +
           "\r\nDevice=Test Modem\r\nConnectBPS=115200\r\n\r\nDEVICE=modem\r\nPhoneNumber=\r\n\r\n";
}

DWORD DialTest::Dial(const std::string& entry, const std::string& number, const std::string& user,
                     const std::string& password, HRASCONN* handle)
{
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    CopyField(params.szEntryName, sizeof params.szEntryName, entry);
    CopyField(params.szPhoneNumber, sizeof params.szPhoneNumber, number);
    CopyField(params.szUserName, sizeof params.szUserName, user);
    CopyField(params.szPassword, sizeof params.szPassword, password);
    *handle = nullptr;
    const DWORD result =
        RasDialA(nullptr, nullptr, &params, 0, reinterpret_cast<LPVOID>(&DialRecorder::Notifier), handle);
    if (result == 0)
        m_handles.push_back(*handle);
    return result;
}

HRASCONN DialTest::DialModem(const std::string& password)
{
    HRASCONN handle = nullptr;
    EXPECT_EQ(Dial("USB MODEM", "#777", "plum", password, &handle), 0u);
    EXPECT_NE(handle, nullptr);
    return handle;
}

pid_t DialTest::FakePppdPid() const
{
    const auto text = m_dir.ReadFile("pid");
    // Empty until the fake has written its pid, giving 0; std::stol throws on text that is not a
    // number.
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

// The fake announces itself on a FIFO, open for reading before the fake opens it for writing so
// that it never blocks there.
pid_t DialTest::DialAnnounced(const std::string& scenario, HRASCONN* handle)
{
    // The FIFO is opened non-blocking for reading before dialling, so that open succeeds without a
    // writer. poll waits up to LongWait, then at most 31 bytes are read and parsed: "4321\n" gives
    // 4321.
    m_env.Set("FAKE_PPPD_SCENARIO", scenario);
    const auto path = (m_dir / "started").string();
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    m_announcements = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(m_announcements, 0) << std::strerror(errno);
    *handle = DialModem();
    pollfd fd{m_announcements, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(std::chrono::milliseconds(LongWait).count())) != 1)
        return 0;
    char text[32] = {};
    const auto count = read(m_announcements, text, sizeof text - 1);
    return count > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

std::string DialTest::FakePppdFile(const std::string& name) const { return m_dir.ReadFile(name); }

void DialTest::WriteCounters(const std::string& interfaceName, std::uint64_t sent, std::uint64_t received) const
{
    // Each counter is written as one decimal line, so sent 2500 becomes "2500\n".
    const auto folder = "sys/class/net/" + interfaceName + "/statistics/";
    m_devices.Dir().WriteFile(folder + "tx_bytes", std::to_string(sent) + "\n");
    m_devices.Dir().WriteFile(folder + "rx_bytes", std::to_string(received) + "\n");
}

// pid must be positive, because kill with 0 or a negative id addresses a process group.
bool ProcessIsGone(pid_t pid)
{
    // Reaped: the id is free (a zombie would still answer kill with 0).
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

// Empty when RasGetErrorStringA fails, for example for an unknown code or a text that does not fit
// in 256 bytes.
std::string ErrorText(DWORD code)
{
    char text[256] = {};
    return RasGetErrorStringA(code, text, sizeof text) == 0 ? text : "";
}
