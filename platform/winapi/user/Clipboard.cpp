/*
 * Implements the Win32 clipboard calls on top of the display backend's clipboard, keeping one
 * process-wide state behind a mutex. OpenClipboard binds a session to the calling thread and
 * window. EmptyClipboard makes the contents this process's, SetClipboardData stores handles by
 * format, and CloseClipboard offers text, registered formats and a BMP image to the display when
 * the session changed anything. GetClipboardData returns stored handles first, then handles
 * converted or read during the session, which are freed on the next Set or Close. When the display
 * no longer holds exactly what was offered, the contents are dropped and the previous owner gets
 * WM_DESTROYCLIPBOARD.
 */
#include "platform/winapi/user/Clipboard.h"

#include "platform/winapi/display/DisplayBackend.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/user/ClipboardData.h"

#include <algorithm>
#include <mutex>
#include <strings.h>
#include <thread>
#include <vector>

namespace detail = winapi_user::detail;

namespace {

using detail::FreeClipboardHandle;
using detail::IsTextFormat;

// One clipboard format and the handle holding its data: a GDI object for GDI formats and a global
// memory block otherwise, matching how FreeClipboardHandle frees it.
struct Entry {
    UINT format = 0;
    HANDLE handle = nullptr;
};

// Sets the thread's last error and returns the failure value, so each failing path is one return
// expression; Fail<UINT>(ERROR_SUCCESS) returns 0 and clears the error.
template <typename T>
T Fail(DWORD error, T result = T{})
{
    SetLastError(error);
    return result;
}

// Maps registered names to ids by position: the name at index i has id CF_REGISTEREDFIRST + i, and
// names are only appended, so an id keeps its name for the life of the process.
class FormatNames {
public:
    UINT Register(const std::string& name)
    {
        // Names compare case-insensitively, so registering "Rich Text" and then "rich text" yields
        // the same id.
        const auto it = std::find_if(m_names.begin(), m_names.end(), [&](const std::string& known) {
            return strcasecmp(known.c_str(), name.c_str()) == 0;
        });
        if (it != m_names.end())
            return CF_REGISTEREDFIRST + static_cast<UINT>(it - m_names.begin());
        // The check runs before appending: with n names the next id would be CF_REGISTEREDFIRST +
        // n, which must not exceed 0xFFFF.
        if (CF_REGISTEREDFIRST + m_names.size() > 0xFFFF)
            return Fail<UINT>(ERROR_NOT_ENOUGH_MEMORY);
        m_names.push_back(name);
        return CF_REGISTEREDFIRST + static_cast<UINT>(m_names.size() - 1);
    }

    [[nodiscard]] const std::string* Name(UINT format) const
    {
        // Predefined formats and ids past the last registered name have no name; testing the lower
        // bound first keeps the subtraction from wrapping.
        if (format < CF_REGISTEREDFIRST || format - CF_REGISTEREDFIRST >= m_names.size())
            return nullptr;
        return &m_names[format - CF_REGISTEREDFIRST];
    }

private:
    std::vector<std::string> m_names;
};

// The process's view of the clipboard. The contents are this process's own from EmptyClipboard
// until another program takes the clipboard; that is noticed by comparing what the display holds
// with what was offered to it, so no event has to reach the clipboard.
class ClipboardState {
public:
    // A null window is accepted. While a session is open, a repeated open from the same thread
    // with the same window succeeds again, and any other open fails with ERROR_ACCESS_DENIED.
    BOOL Open(HWND window)
    {
        if (window && !IsWindow(window))
            return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE);
        std::lock_guard lock(m_mutex);
        if (m_open)
            return m_openThread == std::this_thread::get_id() && m_openWindow == window
                       ? TRUE
                       : Fail<BOOL>(ERROR_ACCESS_DENIED);
        m_open = true;
        m_openThread = std::this_thread::get_id();
        m_openWindow = window;
        // Each session starts unchanged, so Close offers to the display only if this session
        // emptied or set data.
        m_changed = false;
        return TRUE;
    }

    BOOL Close()
    {
        std::lock_guard lock(m_mutex);
        if (!OpenHere())
            return Fail<BOOL>(ERROR_CLIPBOARD_NOT_OPEN);
        // Converted and foreign handles last only for the session; they are freed before the
        // offer, which reads only the stored entries.
        FreeRendered();
        if (m_changed)
            Offer();
        m_open = false;
        m_openWindow = nullptr;
        return TRUE;
    }

    // Frees every held handle and makes the session's window the owner, even a null one; only Set
    // checks for a window. The previous owner is sent WM_DESTROYCLIPBOARD after the mutex is
    // released, so its handler can call clipboard functions without blocking on the non-recursive
    // mutex.
    BOOL Empty()
    {
        HWND previousOwner = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (!OpenHere())
                return Fail<BOOL>(ERROR_CLIPBOARD_NOT_OPEN);
            // An owner is remembered only while the contents are ours; after a loss to another
            // program there is no window to tell.
            previousOwner = m_ours ? m_owner : nullptr;
            FreeContents();
            m_ours = true;
            m_owner = m_openWindow;
            m_changed = true;
        }
        if (previousOwner && IsWindow(previousOwner))
            (void)SendMessageA(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
        return TRUE;
    }

    // Needs a session on this thread, contents made ours by Empty and a non-null open window, or
    // fails with ERROR_CLIPBOARD_NOT_OPEN. A null handle fails with ERROR_INVALID_PARAMETER, a
    // handle of the wrong kind with ERROR_INVALID_HANDLE. Setting a format again replaces its
    // handle and frees the old one unless it is the same handle.
    HANDLE Set(UINT format, HANDLE handle)
    {
        std::lock_guard lock(m_mutex);
        if (!OpenHere() || !m_ours || !m_openWindow)
            return Fail<HANDLE>(ERROR_CLIPBOARD_NOT_OPEN);
        if (format == 0 || !IsValidData(format, handle))
            return Fail<HANDLE>(handle ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        // Cached conversions may be derived from the data being replaced, so all of them are
        // dropped.
        FreeRendered();
        const auto it = FindEntry(format);
        if (it == m_entries.end()) {
            m_entries.push_back(Entry{format, handle});
        } else {
            if (it->handle != handle)
                FreeClipboardHandle(format, it->handle);
            it->handle = handle;
        }
        m_changed = true;
        return handle;
    }

    // Looks in the stored entries, then in this session's rendered handles, and only then converts
    // from the own contents or reads from the display. A new handle is kept in m_rendered, so
    // asking twice for a format returns the same handle; the caller must not free it, and it lasts
    // until the next Set or Close.
    HANDLE Get(UINT format)
    {
        std::unique_lock lock(m_mutex);
        if (!OpenHere())
            return Fail<HANDLE>(ERROR_CLIPBOARD_NOT_OPEN);
        // Runs before any lookup so contents another program has replaced are not returned.
        NoticeLoss(lock);
        if (const auto it = FindEntry(format); it != m_entries.end())
            return it->handle;
        if (const auto it =
                std::find_if(m_rendered.begin(), m_rendered.end(), [&](const Entry& e) { return e.format == format; });
            it != m_rendered.end())
            return it->handle;
        const HANDLE handle = m_ours ? Synthesise(format) : ReadForeign(format);
        if (!handle)
            return Fail<HANDLE>(ERROR_INVALID_PARAMETER); // not on the clipboard, or unreadable
        m_rendered.push_back(Entry{format, handle});
        return handle;
    }

    // Lists the own formats while the contents are ours, otherwise the formats the display
    // reports; this order is the one EnumClipboardFormats walks.
    std::vector<UINT> Formats()
    {
        std::unique_lock lock(m_mutex);
        NoticeLoss(lock);
        return m_ours ? OwnFormats() : ForeignFormats();
    }

    HWND Owner()
    {
        std::unique_lock lock(m_mutex);
        NoticeLoss(lock);
        // An owner window destroyed since Empty is reported as no owner.
        return m_ours && IsWindow(m_owner) ? m_owner : nullptr;
    }

    HWND OpenWindow()
    {
        std::lock_guard lock(m_mutex);
        return m_open ? m_openWindow : nullptr;
    }

    UINT Register(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        return m_names.Register(name);
    }

    std::string Name(UINT format)
    {
        std::lock_guard lock(m_mutex);
        const std::string* name = m_names.Name(format);
        return name ? *name : std::string();
    }

    bool IsOpenHere()
    {
        std::lock_guard lock(m_mutex);
        return OpenHere();
    }

private:
    // A session counts only for the thread that opened it; any other thread sees the clipboard as
    // not open.
    [[nodiscard]] bool OpenHere() const { return m_open && m_openThread == std::this_thread::get_id(); }

    std::vector<Entry>::iterator FindEntry(UINT format)
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.format == format; });
    }

    // GDI formats need a live GDI object, and CF_BITMAP exactly a bitmap. GlobalSize returns 0
    // both for an empty block and for a bad handle, so the last error is cleared first and a zero
    // size is rejected only when the call set ERROR_INVALID_HANDLE.
    static bool IsValidData(UINT format, HANDLE handle)
    {
        if (!handle)
            return false;
        if (detail::IsGdiFormat(format)) {
            const DWORD type = GetObjectType(static_cast<HGDIOBJ>(handle));
            return format == CF_BITMAP ? type == OBJ_BITMAP : type != 0;
        }
        SetLastError(ERROR_SUCCESS);
        return GlobalSize(handle) != 0 || GetLastError() != ERROR_INVALID_HANDLE;
    }

    void FreeRendered()
    {
        for (const Entry& entry : m_rendered)
            FreeClipboardHandle(entry.format, entry.handle);
        m_rendered.clear();
    }

    void FreeContents()
    {
        FreeRendered();
        for (const Entry& entry : m_entries)
            FreeClipboardHandle(entry.format, entry.handle);
        m_entries.clear();
    }

    [[nodiscard]] HANDLE HandleOf(UINT format) const
    {
        const auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.format == format; });
        return it == m_entries.end() ? nullptr : it->handle;
    }

    [[nodiscard]] bool Has(UINT format) const { return HandleOf(format) != nullptr; }

    // The handle holding the text, the wide form first (it loses nothing).
    [[nodiscard]] const Entry* TextSource() const
    {
        // With no wide text held, CF_TEXT is preferred over CF_OEMTEXT.
        for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
            for (const Entry& entry : m_entries)
                if (entry.format == format)
                    return &entry;
        return nullptr;
    }

    // Stored formats come first in the order they were set, then the conversions Synthesise can
    // make that are not stored. For example, contents holding CF_TEXT and CF_DIB list CF_TEXT,
    // CF_DIB, CF_OEMTEXT, CF_UNICODETEXT, CF_BITMAP.
    [[nodiscard]] std::vector<UINT> OwnFormats() const
    {
        std::vector<UINT> formats;
        for (const Entry& entry : m_entries)
            formats.push_back(entry.format);
        std::vector<UINT> derived;
        if (TextSource())
            derived = {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};
        if (Has(CF_DIB) || Has(CF_BITMAP)) {
            derived.push_back(CF_BITMAP);
            derived.push_back(CF_DIB);
        }
        for (UINT format : derived)
            if (!Has(format))
                formats.push_back(format);
        return formats;
    }

    // Any text form is decoded from the preferred held text to UTF-8 and re-encoded in the
    // requested form; CF_DIB and CF_BITMAP are converted into each other. Other formats and failed
    // conversions give null; the caller owns a non-null result.
    HANDLE Synthesise(UINT format) const
    {
        if (IsTextFormat(format)) {
            const Entry* source = TextSource();
            return source ? detail::TextBlock(format, detail::TextOfBlock(source->format, source->handle)) : nullptr;
        }
        if (format == CF_DIB && Has(CF_BITMAP))
            return detail::DibOfBitmap(static_cast<HBITMAP>(HandleOf(CF_BITMAP)));
        if (format == CF_BITMAP && Has(CF_DIB))
            return detail::BitmapOfDib(HandleOf(CF_DIB));
        return nullptr;
    }

    // ---- The system clipboard ----

    std::vector<UINT> ForeignFormats()
    {
        std::vector<UINT> formats;
        // Skips duplicates and 0, which Register returns once the id space is full.
        const auto add = [&](std::initializer_list<UINT> ids) {
            for (UINT id : ids)
                if (id && std::find(formats.begin(), formats.end(), id) == formats.end())
                    formats.push_back(id);
        };
        // The text name stands for all three text forms and the BMP name for CF_DIB and CF_BITMAP;
        // any other non-empty name is registered to give it a stable id, through m_names directly
        // because the mutex is already held.
        for (const std::string& name : Display().ClipboardFormats()) {
            if (name == CLIPBOARD_TEXT_FORMAT)
                add({CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT});
            else if (name == CLIPBOARD_BMP_FORMAT)
                add({CF_DIB, CF_BITMAP});
            else if (!name.empty())
                add({m_names.Register(name)});
        }
        return formats;
    }

    // Reads the display at request time. A BMP file is unpacked to a packed DIB in a new block;
    // for CF_BITMAP that block is turned into a bitmap and then freed, so only the bitmap is
    // returned. A registered format returns its bytes in a new block; anything else gives null.
    HANDLE ReadForeign(UINT format)
    {
        if (IsTextFormat(format)) {
            const auto text = Display().ClipboardData(CLIPBOARD_TEXT_FORMAT);
            return text ? detail::TextBlock(format, *text) : nullptr;
        }
        if (format == CF_DIB || format == CF_BITMAP) {
            const auto bmp = Display().ClipboardData(CLIPBOARD_BMP_FORMAT);
            const auto dib = bmp ? detail::DibOfBmpFile(*bmp) : std::nullopt;
            if (!dib)
                return nullptr;
            const HGLOBAL block = detail::BlockOf(*dib);
            if (format == CF_DIB || !block)
                return block;
            const HBITMAP bitmap = detail::BitmapOfDib(block);
            (void)GlobalFree(block);
            return bitmap;
        }
        const std::string* name = m_names.Name(format);
        const auto data = name ? Display().ClipboardData(*name) : std::nullopt;
        return data ? detail::BlockOf(*data) : nullptr;
    }

    // Publishes the contents under the display's names: text as UTF-8 from the preferred text
    // entry, each registered format as its raw block bytes, and a BMP file from CF_DIB or
    // converted from CF_BITMAP. Predefined formats other than text and bitmaps stay in this
    // process. The items are kept so DisplayHoldsOffer can compare against them later.
    void Offer()
    {
        std::vector<ClipboardItem> items;
        if (const Entry* text = TextSource())
            items.push_back({CLIPBOARD_TEXT_FORMAT, detail::TextOfBlock(text->format, text->handle)});
        for (const Entry& entry : m_entries)
            if (const std::string* name = m_names.Name(entry.format))
                items.push_back({*name, detail::BlockBytes(entry.handle)});
        if (auto bmp = BmpOfContents())
            items.push_back({CLIPBOARD_BMP_FORMAT, std::move(*bmp)});
        Display().OfferClipboard(items);
        m_offered = std::move(items);
    }

    // The DIB converted from a bitmap is temporary and freed here; only the file bytes are kept.
    std::optional<std::string> BmpOfContents() const
    {
        if (Has(CF_DIB))
            return detail::BmpFileOfDib(detail::BlockBytes(HandleOf(CF_DIB)));
        if (!Has(CF_BITMAP))
            return std::nullopt;
        const HGLOBAL dib = Synthesise(CF_DIB);
        const auto bmp = dib ? detail::BmpFileOfDib(detail::BlockBytes(dib)) : std::nullopt;
        (void)GlobalFree(dib);
        return bmp;
    }

    // The display must list exactly the offered names in the same order and return identical bytes
    // for each; any difference counts as another program having taken the clipboard. With nothing
    // offered, an empty display clipboard matches.
    [[nodiscard]] bool DisplayHoldsOffer() const
    {
        std::vector<std::string> offeredNames;
        for (const ClipboardItem& item : m_offered)
            offeredNames.push_back(item.format);
        if (Display().ClipboardFormats() != offeredNames)
            return false;
        return std::all_of(m_offered.begin(), m_offered.end(),
                           [](const ClipboardItem& item) { return Display().ClipboardData(item.format) == item.data; });
    }

    // Another program took the clipboard since we offered ours: our contents are gone, and their
    // owner hears of it as it would from EmptyClipboard.
    void NoticeLoss(std::unique_lock<std::mutex>& lock)
    {
        // Nothing can be lost when the contents are not ours. During this thread's session with
        // unoffered changes the display still holds the older offer, so the comparison waits until
        // Close offers the new contents.
        if (!m_ours || (OpenHere() && m_changed) || DisplayHoldsOffer())
            return;
        const HWND owner = m_owner;
        FreeContents();
        m_ours = false;
        m_owner = nullptr;
        m_offered.clear();
        if (owner && IsWindow(owner)) {
            // State is updated before unlocking, so the owner's handler, which may call clipboard
            // functions, already sees the contents as no longer ours.
            lock.unlock();
            (void)SendMessageA(owner, WM_DESTROYCLIPBOARD, 0, 0);
            lock.lock();
        }
    }

    // Guards every field below; released only while WM_DESTROYCLIPBOARD is sent.
    std::mutex m_mutex;
    FormatNames m_names;
    // The open session.
    bool m_open = false;
    std::thread::id m_openThread;
    HWND m_openWindow = nullptr;
    // Set by Empty and Set; tells Close to offer and NoticeLoss to wait.
    bool m_changed = false;
    // The contents while they are this process's.
    bool m_ours = false;
    // The window that was open when Empty was called; may be null.
    HWND m_owner = nullptr;
    // Handles owned by the clipboard, in the order their formats were first set.
    std::vector<Entry> m_entries;
    // What the last Offer gave the display, compared to detect a loss.
    std::vector<ClipboardItem> m_offered;
    // Handles converted or read from another program during the open session.
    std::vector<Entry> m_rendered;
};

// Created on first use; the function-local static makes that first creation thread-safe.
ClipboardState& State()
{
    static ClipboardState* state = new ClipboardState; // never destroyed: used until exit
    return *state;
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner) { return State().Open(hWndNewOwner); }
BOOL CloseClipboard() { return State().Close(); }
BOOL EmptyClipboard() { return State().Empty(); }
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) { return State().Set(uFormat, hMem); }
HANDLE GetClipboardData(UINT uFormat) { return State().Get(uFormat); }

UINT RegisterClipboardFormatA(LPCSTR lpszFormat)
{
    // Names must be 1 to 255 characters; a null or empty name fails with ERROR_INVALID_PARAMETER.
    if (!lpszFormat || !*lpszFormat || std::char_traits<char>::length(lpszFormat) > 255)
        return Fail<UINT>(ERROR_INVALID_PARAMETER);
    return State().Register(lpszFormat);
}

// Predefined and unknown formats have no name and fail. The copy is cut to cchMaxCount - 1
// characters and always terminated: a 10-character name into a buffer of 5 copies 4 characters and
// returns 4.
int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount)
{
    const std::string name = State().Name(format);
    if (name.empty() || !lpszFormatName || cchMaxCount <= 0)
        return Fail<int>(ERROR_INVALID_PARAMETER);
    const std::size_t count = std::min(name.size(), static_cast<std::size_t>(cchMaxCount - 1));
    name.copy(lpszFormatName, count);
    lpszFormatName[count] = '\0';
    return static_cast<int>(count);
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // Works without an open clipboard, but still notices a loss to another program.
    const std::vector<UINT> formats = State().Formats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// Format 0 starts the walk and any listed format yields the next one; the list is rebuilt on each
// call. At the end, or for a format not listed, it returns 0 with last error ERROR_SUCCESS, which
// tells the end apart from the not-open failure.
UINT EnumClipboardFormats(UINT format)
{
    if (!State().IsOpenHere())
        return Fail<UINT>(ERROR_CLIPBOARD_NOT_OPEN);
    const std::vector<UINT> formats = State().Formats();
    auto it = format == 0 ? formats.begin() : std::find(formats.begin(), formats.end(), format);
    if (format != 0 && it != formats.end())
        ++it;
    return it == formats.end() ? Fail<UINT>(ERROR_SUCCESS) : *it;
}

// Counts the same list EnumClipboardFormats walks, without needing the clipboard open.
int CountClipboardFormats() { return static_cast<int>(State().Formats().size()); }
HWND GetClipboardOwner() { return State().Owner(); }
HWND GetOpenClipboardWindow() { return State().OpenWindow(); }
