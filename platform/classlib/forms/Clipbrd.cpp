/*
 * Wraps the system clipboard in a counted open and close: each read or write opens a Session, and
 * nested sessions share one OpenClipboard, made with a window created for that session alone.
 * Writers call Adding, which empties the clipboard only on the first write of an outer session, so
 * several formats set inside one session remain side by side. Text travels as CF_TEXT global
 * blocks and bitmaps as CF_BITMAP handles. Bitmaps can move through Assign and AssignTo with
 * TPicture and TBitmap. Clipboard() hands out one instance for the whole program.
 */
#include "platform/classlib/forms/Clipbrd.h"

#include "platform/classlib/core/AllocateHWnd.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsPicture.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"

#include <algorithm>
#include <cstring>
#include <memory>

CLASSLIB_IMPLEMENT_CLASS(TClipboard, TPersistent, nullptr, nullptr)

namespace {

// Opens a session for one read or write, closed however it ends.
class Session {
public:
    // When Open throws, the count was not raised and no destructor runs, so nothing is closed.
    explicit Session(TClipboard& clipboard) : m_clipboard(clipboard) { m_clipboard.Open(); }
    ~Session() { m_clipboard.Close(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    TClipboard& m_clipboard;
};

// The text in a global block, up to its null or the end of the block, whichever comes first.
std::string BlockText(HANDLE data)
{
    const auto block = static_cast<HGLOBAL>(data);
    // When the block cannot be locked, the text is empty.
    const auto* text = static_cast<const char*>(GlobalLock(block));
    if (!text)
        return {};
    // GlobalSize bounds the search, so a block with no null ends at its last byte rather than
    // beyond it.
    const std::size_t size = GlobalSize(block);
    const std::string result(text, std::find(text, text + size, '\0'));
    (void)GlobalUnlock(block);
    return result;
}

} // namespace

TClipboard::TClipboard() = default;

// Forcing the count to 1 lets a single Close bring it to zero and close the clipboard, however
// deep the nesting was.
TClipboard::~TClipboard()
{
    if (m_openRefCount > 0) {
        m_openRefCount = 1;
        Close();
    }
}

void TClipboard::Open()
{
    if (m_openRefCount == 0) {
        // A window of its own for each session: the program's clipboard object outlives the
        // windows of the program, so it must not hold one between sessions.
        m_window = AllocateHWnd([](TMessage&) {});
        // On failure, the window is freed and the count stays as it was, so the next Open tries
        // again from scratch.
        if (!OpenClipboard(m_window)) {
            DeallocateHWnd(m_window);
            m_window = nullptr;
            throw EClipboardException("Cannot open clipboard");
        }
        // Each outer session starts unemptied, so its first write clears what an earlier session
        // left.
        m_emptied = false;
    }
    ++m_openRefCount;
}

void TClipboard::Close()
{
    // An unbalanced Close is ignored, so the count never goes below zero.
    if (m_openRefCount == 0)
        return;
    if (--m_openRefCount > 0)
        return;
    (void)CloseClipboard();
    DeallocateHWnd(m_window);
    m_window = nullptr;
}

void TClipboard::Clear()
{
    Session session(*this);
    (void)EmptyClipboard();
}

// Acts only inside an open session. Called from SetBuffer, the count is 1; Clear nests to 2 and
// back to 1, so the clipboard stays open.
void TClipboard::Adding()
{
    if (m_openRefCount != 0 && !m_emptied) {
        Clear();
        m_emptied = true;
    }
}

// Asks the system directly without opening a session.
bool TClipboard::HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != FALSE; }

std::string TClipboard::AsText()
{
    Session session(*this);
    const HANDLE data = GetClipboardData(CF_TEXT);
    return data ? BlockText(data) : std::string();
}

// The size includes the terminating null: "abc" is stored as 4 bytes.
void TClipboard::SetAsText(const std::string& text) { SetBuffer(CF_TEXT, text.c_str(), text.size() + 1); }

// Copies at most bufSize - 1 characters and always ends with a null. Example: bufSize 5 and text
// "abcdef" give "abcd", and the method returns 4.
int TClipboard::GetTextBuf(char* buffer, int bufSize)
{
    if (!buffer || bufSize <= 0)
        return 0;
    const std::string text = AsText();
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(bufSize - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

void TClipboard::SetTextBuf(const char* buffer)
{
    const char* text = buffer ? buffer : "";
    SetBuffer(CF_TEXT, text, std::strlen(text) + 1);
}

void TClipboard::SetBuffer(UINT format, const void* buffer, std::size_t size)
{
    Session session(*this);
    Adding();
    // If this throws, the session's destructor still closes the clipboard.
    const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!data)
        throw EOutOfMemory("Out of memory");
    if (void* target = GlobalLock(data); target && size > 0) {
        std::memcpy(target, buffer, size);
        (void)GlobalUnlock(data);
    }
    // On success the clipboard owns the block; on failure it is still ours, so it is freed here.
    if (!SetClipboardData(format, data))
        (void)GlobalFree(data);
}

HANDLE TClipboard::GetAsHandle(UINT format)
{
    Session session(*this);
    return GetClipboardData(format);
}

void TClipboard::SetAsHandle(UINT format, HANDLE value)
{
    Session session(*this);
    Adding();
    (void)SetClipboardData(format, value);
}

int TClipboard::FormatCount() const { return CountClipboardFormats(); }

// Enumeration needs the clipboard open. It takes index + 1 steps from format 0 and answers 0 once
// the list runs out. Example: index 2 makes three calls.
UINT TClipboard::Formats(int index)
{
    Session session(*this);
    UINT format = 0;
    for (int i = 0; i <= index; ++i) {
        format = EnumClipboardFormats(format);
        if (format == 0)
            break;
    }
    return format;
}

void TClipboard::Assign(const TPersistent* source)
{
    const auto* picture = dynamic_cast<const TPicture*>(source);
    // A picture contributes its graphic, so a picture that holds a bitmap goes the bitmap way;
    // anything else falls to TPersistent::Assign.
    const TPersistent* graphic = picture ? picture->Graphic() : source;
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(graphic)) {
        // The clipboard takes the handle it is given, so it gets a copy of its own.
        TBitmap copy;
        copy.Assign(bitmap);
        AssignBitmap(copy.ReleaseHandle());
        return;
    }
    TPersistent::Assign(source);
}

// Release is called only when SetClipboardData succeeds; otherwise the handle stays with owned.
void TClipboard::AssignBitmap(HBITMAP bitmap)
{
    Session session(*this);
    Adding();
    GdiObject owned(bitmap);
    if (SetClipboardData(CF_BITMAP, owned.Get()))
        (void)owned.Release(); // the clipboard owns it now
}

void TClipboard::AssignTo(TPersistent* dest) const
{
    // Only pictures and bitmaps are filled here; other targets go to TPersistent::AssignTo.
    if (dynamic_cast<TPicture*>(dest) || dynamic_cast<TBitmap*>(dest)) {
        // Reading opens a session, which is bookkeeping rather than a change of the clipboard.
        const_cast<TClipboard*>(this)->CopyBitmapTo(dest);
        return;
    }
    TPersistent::AssignTo(dest);
}

// Throws when there is no CF_BITMAP or its header cannot be read. Otherwise the target becomes a
// 24-bit bitmap of the source's size and receives its pixels through a memory DC. The static_cast
// relies on AssignTo passing only a TPicture or a TBitmap.
void TClipboard::CopyBitmapTo(TPersistent* dest)
{
    Session session(*this);
    const auto source = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (!source || GetObjectA(source, sizeof(info), &info) == 0)
        throw EInvalidGraphic("Unsupported clipboard format");
    auto* picture = dynamic_cast<TPicture*>(dest);
    TBitmap* bitmap = picture ? picture->Bitmap() : static_cast<TBitmap*>(dest);
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetWidth(info.bmWidth);
    bitmap->SetHeight(info.bmHeight);
    const MemoryDC sourceDC(nullptr, source);
    (void)BitBlt(bitmap->Canvas()->Handle(), 0, 0, info.bmWidth, info.bmHeight, sourceDC.Handle(), 0, 0, SRCCOPY);
    bitmap->SetModified(true);
}

// Created on the first call and kept until the program ends.
TClipboard* Clipboard()
{
    static const std::unique_ptr<TClipboard> clipboard = std::make_unique<TClipboard>();
    return clipboard.get();
}
