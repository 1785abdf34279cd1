/*
 * Pixel utilities for skin bitmaps: greying, replacing the key colour, mirroring, flipping and
 * rotating. The file also blends colours, measures saturation, fills gradients from a small cache
 * of colour tables, and wraps system functions bound once in SkinSystem. In-place edits convert
 * the bitmap to 24 bits and walk ScanLine rows. Geometric changes first copy every pixel with
 * ReadPixels32 and then rebuild the bitmap with WritePixels24, possibly at swapped width and
 * height. A table reference from GradientTable stays valid only until later misses wrap round and
 * reuse its slot.
 */
#include "libs/skin/drawing/SkinRoutines.h"

#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/rtl/Exceptions.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/gdi/TextUtf8.h"
#include "platform/winapi/kernel/SystemInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct TRgb {
    int r, g, b;
};

// ColorToRGB resolves system colours before the channels are split.
TRgb Channels(TColor colour)
{
    const COLORREF rgb = ColorToRGB(colour);
    return {static_cast<int>(GetRValue(rgb)), static_cast<int>(GetGValue(rgb)), static_cast<int>(GetBValue(rgb))};
}

// The BYTE casts keep only the low 8 bits, so callers must pass channels already within 0..255.
TColor FromChannels(int r, int g, int b)
{
    return static_cast<TColor>(RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)));
}

std::uint8_t* Row24(TBitmap& bitmap, int row) { return static_cast<std::uint8_t*>(bitmap.ScanLine(row)); }

// Calls `visit` with each pixel's blue, green and red bytes.
template <class Visit>
void ForEachPixel24(TBitmap& bitmap, Visit visit)
{
    // After the format change each pixel is 3 bytes in blue, green, red order. Each row restarts
    // from ScanLine, so row padding is never touched.
    bitmap.SetPixelFormat(pf24bit);
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* pixel = Row24(bitmap, y);
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 3)
            visit(pixel);
    }
}

// The bitmap's pixels as 0x00RRGGBB, row by row from the top.
std::vector<std::uint32_t> ReadPixels32(TBitmap& bitmap)
{
    // At 32 bits a row is exactly width * 4 bytes. It is copied row by row because ScanLine rows
    // need not be contiguous in memory.
    bitmap.SetPixelFormat(pf32bit);
    const int width = bitmap.Width();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width, bitmap.ScanLine(y),
                    static_cast<std::size_t>(width) * 4);
    return pixels;
}

// Rebuilds the bitmap at the new size as 24 bits a pixel, taking pixel (x, y) from `source(x, y)`.
template <class Source>
void WritePixels24(TBitmap& bitmap, int width, int height, Source source)
{
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = Row24(bitmap, y);
        for (int x = 0; x < width; ++x, pixel += 3) {
            // The low byte goes to blue and the next to green, which matches the byte order
            // ReadPixels32 copies.
            const std::uint32_t value = source(x, y);
            pixel[0] = static_cast<std::uint8_t>(value);
            pixel[1] = static_cast<std::uint8_t>(value >> 8);
            pixel[2] = static_cast<std::uint8_t>(value >> 16);
        }
    }
}

// A slot remembers what it was asked for: a descending gradient's last entry and a one-line
// gradient's only entry differ from the requested end points, so the entries cannot say.
struct TGradientSlot {
    // A count of 0 marks an unused slot, and it never matches because GradientTable rejects counts
    // below 1.
    int count = 0;
    TColor start = 0;
    TColor end = 0;
    TGradientTable table;
};

struct TGradientCache {
    std::array<TGradientSlot, GradientCacheSlots> slots;
    // The slot to overwrite on the next miss; it cycles round the slots in order.
    int next = 0;
};

TGradientCache& GradientCache()
{
    // One cache shared by every caller in the process.
    static TGradientCache cache;
    return cache;
}

void ComputeGradient(TGradientTable& table, int count, TColor start, TColor end)
{
    const TRgb from = Channels(start);
    const TRgb to = Channels(end);
    const TRgb delta{to.r - from.r, to.g - from.g, to.b - from.b};
    table.resize(static_cast<std::size_t>(count));
    if (count == 1) {
        // With a single line the entry is the truncated midpoint, for example 0 to 255 gives 127.
        table[0] = FromChannels(from.r + delta.r / 2, from.g + delta.g / 2, from.b + delta.b / 2);
        return;
    }
    const int m = count - 1;
    // Adding m / 2 rounds the step, but division truncates toward zero, so falling channels stop
    // short. Example: red 255 to 0 with count 3 gives entries 255, 128, 1.
    for (int i = 0; i < count; ++i) {
        table[static_cast<std::size_t>(i)] = FromChannels(
            from.r + (m / 2 + i * delta.r) / m, from.g + (m / 2 + i * delta.g) / m, from.b + (m / 2 + i * delta.b) / m);
    }
}

} // namespace

void GreyBitmap(TBitmap& bitmap)
{
    // The three channels are averaged with truncation, for example (10, 20, 31) gives 20.
    ForEachPixel24(bitmap, [](std::uint8_t* pixel) {
        const auto grey = static_cast<std::uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
        pixel[0] = pixel[1] = pixel[2] = grey;
    });
}

HICON WindowSmallIcon(HWND window)
{
    if (!window)
        return nullptr;
    // The small icon is asked for first and the big one is the fallback; the result can still be
    // null.
    if (auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0)))
        return icon;
    return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
}

void PaintSmallIcon(TBitmap& bitmap, HICON icon)
{
    const int cx = GetSystemMetrics(SM_CXSMICON);
    const int cy = GetSystemMetrics(SM_CYSMICON);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(cx, cy);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(clFuchsia);
    // The bitmap is filled with fuchsia, the colour set as transparent. A null icon, or pixels the
    // icon leaves uncovered, show through as transparent.
    canvas.FillRect(TRect{0, 0, cx, cy});
    if (icon)
        (void)DrawIconEx(canvas.Handle(), 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL);
    bitmap.SetTransparentColor(clFuchsia);
}

void ReplaceKeyColour(TBitmap& bitmap, TColor colour)
{
    const TRgb with = Channels(colour);
    ForEachPixel24(bitmap, [&](std::uint8_t* pixel) {
        // Only exact magenta matches. Bytes are in blue, green, red order, so the new colour's
        // blue goes to pixel[0].
        if (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255) {
            pixel[0] = static_cast<std::uint8_t>(with.b);
            pixel[1] = static_cast<std::uint8_t>(with.g);
            pixel[2] = static_cast<std::uint8_t>(with.r);
        }
    });
}

void MirrorBitmap(TBitmap& bitmap)
{
    // Every pixel is copied out before WritePixels24 overwrites the bitmap. With width 4, output
    // column 0 takes source column 3.
    const std::vector<std::uint32_t> pixels = ReadPixels32(bitmap);
    const int width = bitmap.Width();
    WritePixels24(bitmap, width, bitmap.Height(), [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(width - 1 - x)];
    });
}

void FlipBitmap(TBitmap& bitmap)
{
    const std::vector<std::uint32_t> pixels = ReadPixels32(bitmap);
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    WritePixels24(bitmap, width, height, [&](int x, int y) {
        return pixels[static_cast<std::size_t>(height - 1 - y) * width + static_cast<std::size_t>(x)];
    });
}

void RotateLeft(TBitmap& bitmap)
{
    // Source (row r, column c) lands on (row oldWidth - 1 - c, column r).
    const std::vector<std::uint32_t> pixels = ReadPixels32(bitmap);
    const int oldWidth = bitmap.Width();
    // Width and height swap. Example: for 3 wide and 2 high, output (0, 0) takes row 0, column 2,
    // so the top-right corner becomes top-left.
    WritePixels24(bitmap, bitmap.Height(), oldWidth, [&](int x, int y) {
        return pixels[static_cast<std::size_t>(x) * oldWidth + static_cast<std::size_t>(oldWidth - 1 - y)];
    });
}

void RotateRight(TBitmap& bitmap)
{
    // Source (row r, column c) lands on (row c, column oldHeight - 1 - r).
    const std::vector<std::uint32_t> pixels = ReadPixels32(bitmap);
    const int oldWidth = bitmap.Width();
    const int oldHeight = bitmap.Height();
    // Output (x, y) reads source row oldHeight - 1 - x, column y, so the bottom-left corner
    // becomes top-left.
    WritePixels24(bitmap, oldHeight, oldWidth, [&](int x, int y) {
        return pixels[static_cast<std::size_t>(oldHeight - 1 - x) * oldWidth + static_cast<std::size_t>(y)];
    });
}

TColor BlendColors(TColor c1, TColor c2, int share)
{
    const TRgb a = Channels(c1);
    const TRgb b = Channels(c2);
    // share is c1's weight: out of 100 when below 100, otherwise out of 1000, so 100 itself means
    // 10%. Example: red channels 200 and 100 with share 30 give (7000 + 6000 + 50) / 100 = 130.
    const int scale = share < 100 ? 100 : 1000;
    const auto mix = [&](int first, int second) {
        return (second * (scale - share) + first * share + scale / 2) / scale;
    };
    return FromChannels(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

const TGradientTable& GradientTable(int count, TColor start, TColor end)
{
    if (count < 1)
        throw EInvalidOperation("A gradient needs at least one line");
    TGradientCache& cache = GradientCache();
    for (int index = GradientCacheSlots - 1; index >= 0; --index) {
        const TGradientSlot& slot = cache.slots[static_cast<std::size_t>(index)];
        if (slot.count == count && slot.start == start && slot.end == end)
            return slot.table;
    }
    // On a miss the oldest slot is overwritten, which replaces the table that any earlier
    // reference into that slot points at.
    TGradientSlot& slot = cache.slots[static_cast<std::size_t>(cache.next)];
    cache.next = (cache.next + 1) % GradientCacheSlots;
    slot.count = count;
    slot.start = start;
    slot.end = end;
    ComputeGradient(slot.table, count, start, end);
    return slot.table;
}

void FillGradient(HDC dc, const TRect& rect, TColor start, bool vertical, TColor end)
{
    if (!RectVisible(dc, &rect))
        return;
    // Colours are resolved before the lookup, so the cache key holds actual RGB values.
    const TColor from = static_cast<TColor>(ColorToRGB(start));
    const TColor to = static_cast<TColor>(ColorToRGB(end));
    const int count = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    if (count <= 0)
        return;
    RECT clip{};
    GetClipBox(dc, &clip);
    const int origin = vertical ? rect.top : rect.left;
    const int first = std::max(0, (vertical ? clip.top : clip.left) - origin);
    const int last = std::min(count, (vertical ? clip.bottom : clip.right) - origin);
    const TGradientTable& table = GradientTable(count, from, to);
    for (int i = first; i < last; ++i) {
        const RECT line = vertical ? RECT{rect.left, origin + i, rect.right, origin + i + 1}
                                   : RECT{origin + i, rect.top, origin + i + 1, rect.bottom};
        // The table entries are already RGB, so they are used as COLORREFs directly. Each line
        // gets its own brush.
        const GdiObject brush(CreateSolidBrush(static_cast<COLORREF>(table[static_cast<std::size_t>(i)])));
        FillRect(dc, &line, brush.Get());
    }
}

int ColourSaturation(TColor colour)
{
    const TRgb c = Channels(colour);
    const int high = std::max({c.r, c.g, c.b});
    // Any colour whose brightest channel is under 160 gets the fixed answer 200.
    if (high < 160)
        return 200;
    const int low = std::min({c.r, c.g, c.b});
    // Example: (200, 200, 160) gives 40 / 200 * 255 = 51.
    return static_cast<int>(std::nearbyint(static_cast<double>(high - low) / high * 255.0));
}

TSkinSystemFunctions& SkinSystem()
{
    // The function pointers and version are set up on the first call only. If GetVersionExA fails,
    // the version fields keep their initial values.
    static TSkinSystemFunctions functions = [] {
        TSkinSystemFunctions bound{&::GetScrollBarInfo, &::TrackMouseEvent};
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        if (GetVersionExA(&version)) {
            bound.IsNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
            bound.MajorVersion = version.dwMajorVersion;
            bound.MinorVersion = version.dwMinorVersion;
        }
        return bound;
    }();
    return functions;
}

bool RemovesCaption(LONG exStyle, bool owned, bool mdiChild)
{
    const TSkinSystemFunctions& system = SkinSystem();
    // Example: major 5 with minor 1 returns false, and so does any major version of 4 or lower.
    if (system.MajorVersion <= 4 || system.MinorVersion != 0)
        return false;
    return (system.IsNT && (exStyle & WS_EX_APPWINDOW)) || (!owned && !mdiChild);
}

BOOL ScrollBarInfo(HWND window, LONG objectId, SCROLLBARINFO& info)
{
    const auto function = SkinSystem().GetScrollBarInfo;
    // A function pointer that was not bound yields FALSE without a call.
    return function ? function(window, objectId, &info) : FALSE;
}

void TrackMouseLeave(HWND window)
{
    const auto function = SkinSystem().TrackMouseEvent;
    if (!function)
        return;
    TRACKMOUSEEVENT track{};
    // TrackMouseEvent requires cbSize. TME_LEAVE requests a WM_MOUSELEAVE when the cursor leaves
    // the window.
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    function(&track);
}

std::u16string ToWideText(std::string_view text) { return ToUtf16(text); }

std::u16string WideTextPart(const WCHAR* text, int count)
{
    if (!text)
        return {};
    const std::u16string_view whole(text);
    // A negative count takes the whole null-terminated text. A count past its end is clamped by
    // substr.
    if (count < 0)
        return std::u16string(whole);
    return std::u16string(whole.substr(0, static_cast<std::size_t>(count)));
}

int DrawTextAuto(HDC dc, const std::u16string& text, RECT& rect, UINT format)
{
    // On NT the UTF-16 text is drawn with its explicit length. Otherwise it is converted to UTF-8
    // for DrawTextA. Flags such as DT_CALCRECT update the caller's rectangle in both paths.
    if (SkinSystem().IsNT)
        return DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    const std::string narrow = ToUtf8(text).text;
    return DrawTextA(dc, narrow.c_str(), -1, &rect, format);
}
