/*
 * Builds what a dial hands to pppd: a chat script, an options file holding the credentials, and
 * pppd's argument vector that points at both. Create makes a fresh folder with mkdtemp and writes
 * each file with exclusive create at mode 0600. If either write fails, the partly built object is
 * dropped, and its destructor removes the folder. PppdArguments passes only paths, so the
 * DialFiles object must outlive the pppd run that reads them.
 */
#include "platform/winapi/ras/DialCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

std::string ConfiguredProgram(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // An unset variable and an empty one both fall back, e.g. MODEM_CHAT="" gives /usr/sbin/chat.
    return (value && *value) ? value : fallback;
}

std::string PrivateFolderBase()
{
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        std::error_code error;
        // Only an absolute path naming an existing directory is taken, so a relative or dangling
        // value falls through to the next variable; the error_code overload keeps a stat failure
        // from throwing.
        if (value && *value == '/' && std::filesystem::is_directory(value, error))
            return value;
    }
    return "/tmp";
}

bool WritePrivateFile(const std::string& path, const std::string& content)
{
    // O_EXCL fails if anything already exists at the path, and O_NOFOLLOW refuses a symbolic link
    // there, so an existing file's content or mode is never reused.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The umask may only take bits away, but be exact about who may read a password.
    bool written = fchmod(fd, 0600) == 0;
    std::size_t offset = 0;
    // write may take fewer bytes than asked; the loop resumes at offset, and a return of 0 or -1
    // ends it as a failure.
    while (written && offset < content.size()) {
        const auto count = write(fd, content.data() + offset, content.size() - offset);
        written = count > 0;
        if (written)
            offset += static_cast<std::size_t>(count);
    }
    // close is evaluated first, so it runs even after a failed write; a failed close also counts
    // as failure.
    return close(fd) == 0 && written;
}

// `name "value"` as pppd reads it from an options file, on a line of its own; nothing for an
// empty value.
std::string QuotedOption(std::string_view name, std::string_view value)
{
    if (value.empty())
        return "";
    std::string line = std::string(name) + " \"";
    for (const char c : value) {
        // e.g. user a"b\c becomes the line user "a\"b\\c".
        if (c == '\\' || c == '"')
            line += '\\';
        line += c;
    }
    return line + "\"\n";
}

} // namespace

std::string WithoutSeparators(std::string_view number)
{
    std::string digits;
    std::copy_if(number.begin(), number.end(), std::back_inserter(digits),
                 [](char c) { return std::string_view(" -.()").find(c) == std::string_view::npos; });
    return digits;
}

bool IsDialableNumber(std::string_view number)
{
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+' || c == ',';
    });
}

bool IsPlainText(std::string_view text)
{
    // Bytes 0x80 and above pass, so UTF-8 text is accepted; a newline, which would start a new
    // options line, is refused.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string ChatScript(std::string_view number)
{
    // Lines are expect-send pairs: after AT the modem must answer OK before ATDT and the number go
    // out, and CONNECT ends the script with nothing sent. The number is pasted unquoted, so a
    // space or quote in it would break the chat words.
    return "ABORT BUSY\n"
           "ABORT 'NO CARRIER'\n"
           "ABORT 'NO ANSWER'\n"
           "ABORT 'NO DIALTONE'\n"
           "ABORT ERROR\n"
           "TIMEOUT " +
           std::to_string(ChatReplyTimeout.count()) +
           "\n"
           "'' AT\n"
           "OK ATDT" +
           std::string(number) +
           "\n"
           "CONNECT ''\n";
}

std::string CredentialOptions(std::string_view userName, std::string_view password)
{
    // An empty user name leaves only the password line; both empty give an empty file.
    return QuotedOption("user", userName) + QuotedOption("password", password);
}

std::string ShellQuote(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::unique_ptr<DialFiles> DialFiles::Create(const DialRequest& request)
{
    std::string pattern = PrivateFolderBase() + "/usbmodem-dial-XXXXXX";
    // mkdtemp replaces XXXXXX in place and creates the folder with mode 0700.
    if (!mkdtemp(pattern.data()))
        return nullptr;
    // From here the object owns the folder, so each early return below removes it with any file
    // already written.
    std::unique_ptr<DialFiles> files(new DialFiles(pattern));
    if (!WritePrivateFile(files->OptionsPath(), CredentialOptions(request.userName, request.password)) ||
        !WritePrivateFile(files->ChatScriptPath(), ChatScript(request.phoneNumber)))
        return nullptr;
    return files;
}

DialFiles::DialFiles(std::string folder) : m_folder(std::move(folder)) {}

DialFiles::~DialFiles()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
    std::filesystem::remove_all(m_folder, ignored);
}

std::vector<std::string> PppdArguments(const DialRequest& request, const DialFiles& files)
{
    const auto chat = ConfiguredProgram("MODEM_CHAT", "/usr/sbin/chat");
    // pppd runs the connect string through /bin/sh, hence both paths are single-quoted; the
    // credentials reach pppd only through the options file's path, never as arguments.
    std::vector<std::string> arguments = {
        ConfiguredProgram("MODEM_PPPD", "/usr/sbin/pppd"),
        request.devicePath,
        "115200",
        "crtscts",
        "modem",
        "lock",
        "nodetach",
        "logfd",
        "2",
        "noipdefault",
        "defaultroute",
        "usepeerdns",
        "connect",
        ShellQuote(chat) + " -v -s -f " + ShellQuote(files.ChatScriptPath()),
        "file",
        files.OptionsPath(),
    };
    // Only root may waive the peer's authentication; other users get pppd's default, which asks
    // for it only while the machine already has a default route.
    if (geteuid() == 0)
        arguments.push_back("noauth");
    return arguments;
}
