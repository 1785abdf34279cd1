/*
 * Wraps the Win32 drawing, messaging, scrolling and text calls the grid code uses so that they
 * take std::string, RECT references and spans, clipping each character count to the text it comes
 * with. Also holds TMemoryStreamGx: a malloc'd block whose capacity grows in rounded steps, a size
 * that marks the end of the data, and a position that Read, Write and Seek move. Write grows the
 * block through SetCapacity before it copies, SetSize moves the position back when it shrinks the
 * data, and Clear frees the block.
 */
#include "libs/grid/core/GridLibGx.h"

#include "platform/classlib/data/DBDataSource.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

void PersistentNoOp(TPersistent* /*object*/) {}

int CompareDataSetBookmarks(const TDataSet& dataSet, const TBookmark& a, const TBookmark& b)
{
    // Defers wholly to the data set's own CompareBookmarks, so the order is whatever that data set
    // defines.
    return dataSet.CompareBookmarks(a, b);
}

TDataSet* DataSourceDataSetOfProperty(const TObject& instance, const TPropInfo* property)
{
    // Only a class-kind property with a getter can hold a data source; any other property gives
    // null before anything is read.
    if (!property || !property->PropType || property->Kind() != tkClass || !property->GetObject)
        return nullptr;
    try {
        auto* source = dynamic_cast<TDataSource*>(property->GetObject(instance));
        return source ? source->DataSet() : nullptr;
    } catch (const std::exception&) {
        return nullptr; // a property that cannot be read names no data set
    }
}

namespace {

// The count the Win32 text calls take: -1 (up to the terminator) or at most the text's length.
int ClippedCount(const std::string& text, int count)
{
    // Example: a count of 10 on a 4-byte text gives 4, and -1 stays -1, which c_str's terminator
    // makes safe for the text calls.
    return count < 0 ? -1 : std::min(count, static_cast<int>(text.size()));
}

} // namespace

int DrawStringText(HDC dc, const std::string& text, int count, RECT& rect, UINT format)
{
    return DrawTextA(dc, text.c_str(), ClippedCount(text, count), &rect, format);
}

int DrawStringTextEx(HDC dc, const std::string& text, int count, RECT& rect, UINT format, DRAWTEXTPARAMS params)
{
    // DT_MODIFYSTRING may write into the buffer: hand it a copy with room for the ellipsis.
    std::vector<char> buffer(text.begin(), text.end());
    // The zero bytes after the copied text also terminate it, so a count of -1 still stops at the
    // text's end.
    buffer.resize(text.size() + 5, '\0');
    // DrawTextEx needs cbSize filled in; params is a copy, so the caller's struct is not changed.
    params.cbSize = sizeof params;
    return DrawTextExA(dc, buffer.data(), ClippedCount(text, count), &rect, format, &params);
}

UINT QueryOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRICA* metrics)
{
    return GetOutlineTextMetricsA(dc, size, metrics);
}

BOOL OutputStringText(HDC dc, int x, int y, UINT options, const RECT* rect, const std::string& text, int count)
{
    const int clipped = ClippedCount(text, count);
    // ExtTextOut has no -1 convention, so -1 becomes the whole length: "abc" with -1 outputs 3
    // characters.
    const auto length = static_cast<UINT>(clipped < 0 ? static_cast<int>(text.size()) : clipped);
    return ExtTextOutA(dc, x, y, options, rect, text.c_str(), length, nullptr);
}

LRESULT SendMessageWithRecord(HWND window, UINT message, WPARAM first, const void* record)
{
    // The pointer travels in LPARAM; SendMessage returns only after the window has handled the
    // message, so the record need live only for the call.
    return SendMessageA(window, message, first, reinterpret_cast<LPARAM>(record));
}

LRESULT SendMessageWithText(HWND window, UINT message, WPARAM first, const std::string& text)
{
    return SendMessageWithRecord(window, message, first, text.c_str());
}

BOOL QuerySystemParameter(UINT action, UINT parameter, void* buffer, UINT profileFlags)
{
    return SystemParametersInfoA(action, parameter, buffer, profileFlags);
}

BOOL InvalidateWindowRect(HWND window, const RECT* rect, bool erase)
{
    // Maps the bool onto the TRUE or FALSE the API takes.
    return InvalidateRect(window, rect, erase ? TRUE : FALSE);
}

BOOL ValidateWindowRect(HWND window, const RECT* rect) { return ValidateRect(window, rect); }

int ScrollWindowArea(HWND window, int dx, int dy, UINT flags, const RECT* scroll, const RECT* clip, HRGN update)
{
    // ScrollWindowEx takes the flags last and an update rectangle this wrapper never asks for, so
    // nullptr goes in its place.
    return ScrollWindowEx(window, dx, dy, scroll, clip, update, nullptr, flags);
}

BOOL ScrollWindowSimple(HWND window, int dx, int dy, const RECT* rect, const RECT* clip)
{
    return ScrollWindow(window, dx, dy, rect, clip);
}

void LogicalToDevicePoints(HDC dc, POINT& first, POINT& second)
{
    // LPtoDP works on an array, so both points are copied in and back out.
    POINT points[] = {first, second};
    (void)LPtoDP(dc, points, 2);
    first = points[0];
    second = points[1];
}

HRGN MakePolygonRegion(std::span<const POINT> points, int highIndex, int count, int fillMode)
{
    // Example: 5 points, highIndex 4, count 10 gives min(10, 5) = 5 points; a negative count gives
    // 0.
    const auto taken =
        static_cast<std::size_t>(std::clamp(std::min(count, highIndex + 1), 0, static_cast<int>(points.size())));
    const std::vector<POINT> copy(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(taken));
    return CreatePolygonRgn(copy.data(), static_cast<int>(copy.size()), fillMode);
}

void GetEditSelection(HWND edit, int& start, int& end)
{
    DWORD first = 0;
    DWORD last = 0;
    (void)SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

std::string UpperCaseText(std::string_view text) { return AnsiUpperCase(text); }
std::string LowerCaseText(std::string_view text) { return AnsiLowerCase(text); }
int CompareTextExact(std::string_view a, std::string_view b) { return AnsiCompareStr(a, b); }
int CompareTextNoCase(std::string_view a, std::string_view b) { return AnsiCompareText(a, b); }

void LoadBitmapFromResource(TBitmap& bitmap, HINSTANCE instance, std::string_view name)
{
    bitmap.LoadFromResourceName(instance, name);
}

HBITMAP LoadBitmapResource(HINSTANCE instance, std::string_view name)
{
    TBitmap bitmap;
    LoadBitmapFromResource(bitmap, instance, name);
    // The local TBitmap gives up its handle before it goes out of scope, so the handle outlives
    // it.
    return bitmap.ReleaseHandle();
}

void ResizeVariantArray(Variant& array, int highBound)
{
    const int lowBound = array.LowBound();
    // The new array keeps the old low bound and element type; the varArray flag is masked off to
    // get that type.
    Variant resized = Variant::MakeArray(lowBound, highBound, array.VType() & ~varArray);
    // Copies up to the smaller high bound: bounds 0..5 resized to 3 copy 0..3; resized to 8 they
    // copy 0..5 and leave 6..8 as created.
    for (int index = lowBound; index <= std::min(highBound, array.HighBound()); ++index)
        resized.SetElement(index, array.Element(index));
    array = std::move(resized);
}

std::string WholePrefix(const std::string& text, std::size_t count)
{
    return text.substr(0, Utf8CharacterStart(text, count));
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    // The length test comes first, so a text shorter than the prefix never matches; only the
    // text's leading prefix-length bytes, cut by WholePrefix, are lower-cased and compared.
    return text.size() >= prefix.size() && AnsiLowerCase(WholePrefix(text, prefix.size())) == AnsiLowerCase(prefix);
}

// ---- TMemoryStreamGx ---------------------------------------------------------------------------

TMemoryStreamGx::~TMemoryStreamGx() { std::free(m_memory); }

void TMemoryStreamGx::SetHalfMemoryDelta(std::uint32_t halfDelta)
{
    // has_single_bit rejects zero as well as non-powers; 4096 gives a step of 8,192.
    if (!std::has_single_bit(halfDelta))
        throw EStreamError("The growth step of a memory stream must be a power of two");
    m_halfMemoryDelta = halfDelta;
}

std::size_t TMemoryStreamGx::RoundedCapacity(std::size_t requested) const
{
    // With a step of 8,192 a request of 10,000 becomes (10000 + 8191) with the low 13 bits
    // cleared, 16,384; 0, or a request equal to the current size, comes back unrounded.
    if (requested == 0 || requested == m_size)
        return requested;
    const std::size_t step = std::size_t{2} * m_halfMemoryDelta;
    return (requested + step - 1) & ~(step - 1);
}

void TMemoryStreamGx::SetCapacity(std::size_t capacity)
{
    const std::size_t wanted = RoundedCapacity(capacity);
    // An unchanged capacity skips realloc and keeps the block where it is.
    if (wanted == m_capacity)
        return;
    // Capacity 0 frees the block outright instead of calling realloc with size 0.
    if (wanted == 0) {
        std::free(m_memory);
        m_memory = nullptr;
        m_capacity = 0;
        return;
    }
    // Requests above MaxSize fail without calling realloc; on failure realloc leaves the old
    // block, so m_memory and m_capacity stay valid when the exception is thrown.
    void* grown = wanted > MaxSize ? nullptr : std::realloc(m_memory, wanted);
    if (!grown)
        throw EStreamError("Out of memory while expanding memory stream");
    m_memory = static_cast<std::uint8_t*>(grown);
    m_capacity = wanted;
}

void TMemoryStreamGx::SetSize(std::int64_t size)
{
    // Negative sizes and sizes above MaxSize are refused before any memory changes.
    if (size < 0 || static_cast<std::uint64_t>(size) > MaxSize)
        throw EStreamError("Out of memory while expanding memory stream");
    const auto newSize = static_cast<std::size_t>(size);
    // The capacity follows the new size, so shrinking can also shrink the block; the position is
    // then pulled back inside the data.
    SetCapacity(newSize);
    m_size = newSize;
    m_position = std::min(m_position, m_size);
}

void TMemoryStreamGx::Clear()
{
    SetCapacity(0);
    m_size = 0;
    m_position = 0;
}

std::size_t TMemoryStreamGx::Read(void* buffer, std::size_t count)
{
    // After a Seek past the end the position can exceed the size; such a read copies nothing and
    // returns 0.
    const std::size_t taken = m_position < m_size ? std::min(count, m_size - m_position) : 0;
    if (taken > 0)
        std::memcpy(buffer, m_memory + m_position, taken);
    m_position += taken;
    return taken;
}

std::size_t TMemoryStreamGx::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    // Written as a subtraction so that position plus count is never computed when it would pass
    // MaxSize.
    if (count > MaxSize - m_position)
        throw EStreamError("Out of memory while expanding memory stream");
    const std::size_t end = m_position + count;
    // The block grows only when the write ends past the capacity, and through SetCapacity's
    // rounding.
    if (end > m_capacity)
        SetCapacity(end);
    std::memcpy(m_memory + m_position, buffer, count);
    // A write inside the existing data leaves the size as it was; only a write past the end
    // extends it.
    m_size = std::max(m_size, end);
    m_position = end;
    return count;
}

std::int64_t TMemoryStreamGx::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = static_cast<std::int64_t>(m_position);
    else if (origin == TSeekOrigin::soEnd)
        base = static_cast<std::int64_t>(m_size);
    // A target before the start clamps to 0 (size 100, offset -150 from the end gives 0); a target
    // past the end is kept and changes no size.
    m_position = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
    return static_cast<std::int64_t>(m_position);
}
