/*
 * Keeps one process-wide list of the messages windows receive and turns it into name sequences for
 * tests. LoggingProc appends each message before handing it to DefWindowProcA, so entries are in
 * arrival order. Names and Labelled drop a fixed set of frequent messages and name the rest
 * through MessageName.
 */
#include "MessageLog.h"

MessageLog& MessageLog::Instance()
{
    static MessageLog log;
    return log;
}

void MessageLog::Add(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    m_entries.push_back(LoggedMessage{hwnd, message, wParam, lParam});
}

namespace {

bool IsChatter(UINT message)
{
    // These arrive in numbers that depend on the mouse and text queries, not on the operation a
    // test checks.
    return message == WM_NCHITTEST || message == WM_SETCURSOR || message == WM_GETTEXT || message == WM_GETTEXTLENGTH ||
           message == WM_GETICON || message == WM_STYLECHANGING || message == WM_STYLECHANGED;
}

} // namespace

std::vector<std::string> MessageLog::Names(HWND hwnd) const
{
    std::vector<std::string> names;
    for (const auto& entry : m_entries)
        if ((!hwnd || entry.hwnd == hwnd) && !IsChatter(entry.message))
            names.push_back(MessageName(entry.message));
    return names;
}

std::vector<std::string> MessageLog::Labelled(const std::vector<std::pair<HWND, std::string>>& labels) const
{
    std::vector<std::string> names;
    for (const auto& entry : m_entries) {
        if (IsChatter(entry.message))
            continue;
        std::string label = "?";
        // The last matching label wins; a window with no label shows as "?".
        for (const auto& [hwnd, name] : labels)
            if (hwnd == entry.hwnd)
                label = name;
        names.push_back(MessageName(entry.message) + "@" + label);
    }
    return names;
}

std::string Describe(const std::vector<std::string>& sequence)
{
    std::string text;
    for (const auto& name : sequence)
        text += (text.empty() ? "" : ", ") + name;
    return "[" + text + "]";
}

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog::Instance().Add(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterLoggedClass()
{
    // The static initializer registers both classes once per process; RegisterClassA's results are
    // not checked.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = LOGGED_CLASS;
        (void)RegisterClassA(&wc);
        // The same WNDCLASSA is reused, so the second class differs only in name and CS_DBLCLKS,
        // which makes its windows receive double-click messages.
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = LOGGED_DBLCLK_CLASS;
        (void)RegisterClassA(&wc);
        return true;
    }();
    (void)registered;
}
