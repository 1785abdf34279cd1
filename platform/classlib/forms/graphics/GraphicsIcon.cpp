/*
 * Loads .ico files into a Win32 icon handle and writes icons back out as .ico data. ReadDirectory
 * splits the file into entries, and BestEntry picks one. DecodeImage turns that entry's DIB into
 * an HICON. EncodeIcon goes the other way for icons that arrived as a bare handle. TIcon owns both
 * the HICON and the raw file bytes, and every change of either goes through Adopt, which also
 * refreshes the cached size and fires Changed. Saving writes the kept bytes unchanged, so a loaded
 * multi-image file round-trips intact.
 */
#include "platform/classlib/forms/graphics/GraphicsIcon.h"

#include "platform/classlib/core/Streams.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// Byte sizes of the ICONDIR header, one ICONDIRENTRY and a BITMAPINFOHEADER.
constexpr std::size_t DirectorySize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::size_t InfoHeaderSize = 40;
// Bigger icons than this are not icons.
constexpr int MaxIconSide = 256;

// Every parse failure in this file ends here, so callers see one exception type and message.
[[noreturn]] void RaiseInvalidIcon() { throw EInvalidGraphic("Invalid icon"); }

// Little-endian read that throws instead of reading past the end of the span.
std::uint32_t Get16(std::span<const std::uint8_t> data, std::size_t at)
{
    if (at + 2 > data.size())
        RaiseInvalidIcon();
    return data[at] | (data[at + 1] << 8);
}

std::uint32_t Get32(std::span<const std::uint8_t> data, std::size_t at)
{
    if (at + 4 > data.size())
        RaiseInvalidIcon();
    // The whole 4-byte range is checked first, so neither half-read can fail partway.
    return Get16(data, at) | (Get16(data, at + 2) << 16);
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct TIconEntry {
    int Width;
    int Height;
    int BitCount;
    std::span<const std::uint8_t> Image;
};

// The header must be reserved 0 and type 1 (icon) with at least one image; each entry's data range
// is checked against the file before it is kept as a subspan, so later decoding never leaves the
// buffer. A truncated directory throws from Get16 or Get32.
std::vector<TIconEntry> ReadDirectory(std::span<const std::uint8_t> file)
{
    if (Get16(file, 0) != 0 || Get16(file, 2) != 1)
        RaiseInvalidIcon();
    const std::size_t count = Get16(file, 4);
    if (count == 0)
        RaiseInvalidIcon();
    std::vector<TIconEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = DirectorySize + i * EntrySize;
        const std::size_t size = Get32(file, at + 8);
        const std::size_t offset = Get32(file, at + 12);
        // Written as two comparisons so that offset + size cannot overflow.
        if (offset > file.size() || size > file.size() - offset)
            RaiseInvalidIcon();
        // A stored width or height of 0 means 256 in this format.
        const int width = file[at] == 0 ? 256 : file[at];
        const int height = file[at + 1] == 0 ? 256 : file[at + 1];
        entries.push_back({width, height, static_cast<int>(Get16(file, at + 6)), file.subspan(offset, size)});
    }
    return entries;
}

// Nearest the system icon size, then the deepest colours.
const TIconEntry& BestEntry(const std::vector<TIconEntry>& entries)
{
    const TIconEntry* best = &entries.front();
    const auto distance = [](const TIconEntry& e) {
        return std::abs(e.Width - SystemIconSize) + std::abs(e.Height - SystemIconSize);
    };
    for (const TIconEntry& entry : entries) {
        // Positive when entry is closer to the system size, e.g. a distance of 10 against the
        // current best's 20 gives 10. On a tie, the higher BitCount wins, and the first of fully
        // equal entries stays.
        const int nearer = distance(*best) - distance(entry);
        if (nearer > 0 || (nearer == 0 && entry.BitCount > best->BitCount))
            best = &entry;
    }
    return *best;
}

// The colour image (32 bits, top-down, alpha only from 32-bit sources) and the one-bit mask
// (rows of whole words, top-down) of a DIB-format icon image.
HICON DecodeImage(std::span<const std::uint8_t> image)
{
    const std::uint32_t headerSize = Get32(image, 0);
    const auto width = static_cast<std::int32_t>(Get32(image, 4));
    const auto doubleHeight = static_cast<std::int32_t>(Get32(image, 8));
    const std::uint32_t bitCount = Get16(image, 14);
    const std::uint32_t compression = Get32(image, 16);
    const std::uint32_t colorsUsed = Get32(image, 32);
    // The DIB height covers the colour rows plus the mask rows, so the image itself is half of it.
    const int height = doubleHeight / 2;
    if (headerSize < InfoHeaderSize || headerSize > image.size() || width < 1 || width > MaxIconSide || height < 1 ||
        height > MaxIconSide || compression != 0 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32))
        RaiseInvalidIcon();
    // Paletted depths use colorsUsed, or 2^bitCount when that is 0, e.g. 16 entries for 4 bits.
    const std::size_t paletteCount = bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : 0;
    if (paletteCount > 256)
        RaiseInvalidIcon();
    const std::size_t paletteAt = headerSize;
    const std::size_t colourAt = paletteAt + paletteCount * 4;
    // Rows are padded to 4 bytes. For example, width 20 at 24 bits gives (480+31)/32*4 = 60 bytes,
    // and its mask row (20+31)/32*4 = 4 bytes.
    const std::size_t colourStride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    const std::size_t maskAt = colourAt + colourStride * height;
    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    // This single bound covers the palette, colour rows and mask rows, because each lies before
    // maskAt plus the mask's size.
    if (maskAt + maskStride * height > image.size())
        RaiseInvalidIcon();

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // CreateBitmap takes rows padded to 2-byte words, not the file's 4-byte rows, so the mask is
    // repacked. Width 20 gives (35)/16*2 = 4 bytes.
    const std::size_t wordStride = (static_cast<std::size_t>(width) + 15) / 16 * 2;
    std::vector<std::uint8_t> mask(wordStride * height);
    for (int y = 0; y < height; ++y) {
        const std::size_t source = static_cast<std::size_t>(height - 1 - y); // the file is bottom-up
        const std::uint8_t* row = image.data() + colourAt + source * colourStride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            if (bitCount == 32) {
                // 32-bit pixels are taken whole, alpha included; the other depths leave the top
                // byte 0.
                std::memcpy(&pixel, row + x * 4, 4);
            } else if (bitCount == 24) {
                pixel = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                // Pixels pack from the high bit down. At 4 bits, x = 3 is bit 12: byte 1, shift
                // 8-4-4 = 0, the low nibble. At 1 bit, x = 5 shifts by 2.
                const std::size_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                // An index past the palette is left black instead of read.
                if (index < paletteCount)
                    pixel = Get32(image, paletteAt + index * 4) & 0xFFFFFF;
            }
            pixels[static_cast<std::size_t>(y) * width + x] = pixel;
        }
        // Copies only wordStride bytes of each file mask row, which is never shorter than that.
        std::memcpy(mask.data() + y * wordStride, image.data() + maskAt + source * maskStride, wordStride);
    }
    // The GdiObject owners delete both bitmaps when the function returns; CreateIconIndirect works
    // from these bitmaps and does not keep them.
    const GdiObject colour(CreateBitmap(width, height, 1, 32, pixels.data()));
    const GdiObject maskBitmap(CreateBitmap(width, height, 1, 1, mask.data()));
    const ICONINFO info{TRUE, 0, 0, maskBitmap.Get(), colour.Get()};
    const HICON icon = CreateIconIndirect(&info);
    if (!icon)
        RaiseInvalidIcon();
    return icon;
}

// A one-image, 32-bit .ico file of the icon.
std::vector<std::uint8_t> EncodeIcon(HICON icon, int width, int height)
{
    // Reads the icon back through its bitmaps. The buffers assume 32-bit colour rows and
    // word-padded mask rows of the given size.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const std::size_t wordStride = (static_cast<std::size_t>(width) + 15) / 16 * 2;
    std::vector<std::uint8_t> mask(wordStride * height);
    {
        ICONINFO info{};
        const bool described = GetIconInfo(icon, &info);
        // GetIconInfo hands the caller both bitmaps, so they are owned here even when the call
        // fails or the icon is monochrome.
        const GdiObject maskBitmap(info.hbmMask);
        const GdiObject colour(info.hbmColor);
        if (!described || !colour)
            throw EInvalidGraphic("Cannot save a monochrome icon");
        (void)GetBitmapBits(colour.Get(), static_cast<LONG>(pixels.size() * 4), pixels.data());
        (void)GetBitmapBits(maskBitmap.Get(), static_cast<LONG>(mask.size()), mask.data());
    }

    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::size_t imageSize = InfoHeaderSize + pixels.size() * 4 + maskStride * height;
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    // The & 0xFF turns 256 into 0, which ReadDirectory reads back as 256.
    out.push_back(static_cast<std::uint8_t>(width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(height & 0xFF));
    Put16(out, 0); // no palette, reserved
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(imageSize));
    Put32(out, DirectorySize + EntrySize);
    Put32(out, InfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    // Doubled because the DIB height counts the mask rows after the colour rows.
    Put32(out, static_cast<std::uint32_t>(height * 2));
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0); // compression, sizes, resolutions, colours
    // DIB rows run bottom-up, so the top-down buffer is written last row first.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            Put32(out, pixels[static_cast<std::size_t>(y) * width + x]);
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = mask.data() + y * wordStride;
        out.insert(out.end(), row, row + wordStride);
        // Pads each word-aligned mask row with zeros out to the file's 4-byte stride.
        out.resize(out.size() + (maskStride - wordStride), 0);
    }
    return out;
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TIcon, TGraphic, DefaultCreator<TIcon>, nullptr)

TIcon::TIcon() = default;

// The icon owns m_handle unless ReleaseHandle gave it away.
TIcon::~TIcon()
{
    if (m_handle)
        (void)DestroyIcon(m_handle);
}

void TIcon::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TIcon*>(source);
    if (!other) {
        TGraphic::Assign(source);
        return;
    }
    // CopyIcon gives each TIcon a handle of its own, so destroying one never frees the other's.
    // The file bytes are copied too, so saving the copy writes the same file.
    Adopt(other->m_handle ? CopyIcon(other->m_handle) : nullptr, other->m_file);
}

// Any other value throws, while setting the current size is accepted so that generic code can
// write it back.
void TIcon::SetWidth(int width)
{
    if (width != m_width)
        throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHeight(int height)
{
    if (height != m_height)
        throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHandle(HICON icon) { Adopt(icon, {}); }

HICON TIcon::ReleaseHandle()
{
    HICON icon = m_handle;
    // Cleared before Adopt so that Adopt does not destroy the handle being returned.
    m_handle = nullptr;
    Adopt(nullptr, {});
    return icon;
}

int TIcon::ImageCount() const
{
    if (m_file.empty())
        return m_handle ? 1 : 0;
    // Reads the image count from the kept file header.
    return static_cast<int>(Get16(m_file, 4));
}

// Replaces the handle, destroying the old one unless it is the same handle, then takes the size
// from the mask bitmap. A monochrome icon has no colour bitmap and its mask stacks two masks, so
// its height is halved. If GetIconInfo fails, the size stays 0.
void TIcon::Adopt(HICON icon, std::vector<std::uint8_t> file)
{
    if (m_handle && m_handle != icon)
        (void)DestroyIcon(m_handle);
    m_handle = icon;
    m_file = std::move(file);
    m_width = 0;
    m_height = 0;
    if (m_handle) {
        ICONINFO info{};
        const bool described = GetIconInfo(m_handle, &info);
        const GdiObject maskBitmap(info.hbmMask);
        const GdiObject colour(info.hbmColor);
        if (described) {
            BITMAP mask{};
            (void)GetObjectA(maskBitmap.Get(), sizeof(mask), &mask);
            m_width = mask.bmWidth;
            m_height = colour ? mask.bmHeight : mask.bmHeight / 2;
        }
    }
    Changed();
}

void TIcon::LoadFromStream(TStream& stream)
{
    const std::int64_t size = stream.Size() - stream.Position();
    // Reads everything from the current position to the end. A negative remainder becomes an empty
    // buffer, which ReadDirectory rejects.
    std::vector<std::uint8_t> file(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    stream.ReadBuffer(file.data(), file.size());
    const std::vector<TIconEntry> entries = ReadDirectory(file);
    // Decoding completes before Adopt, so a throw leaves the current handle and file untouched.
    const HICON icon = DecodeImage(BestEntry(entries).Image);
    Adopt(icon, std::move(file));
}

void TIcon::SaveToStream(TStream& stream)
{
    // A handle-only icon is encoded once and the result kept, so later saves and ImageCount use
    // that file.
    if (m_file.empty() && m_handle)
        m_file = EncodeIcon(m_handle, m_width, m_height);
    stream.WriteBuffer(m_file.data(), m_file.size());
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect)
{
    if (m_handle)
        (void)DrawIconEx(canvas.Handle(), rect.left, rect.top, m_handle, rect.right - rect.left, rect.bottom - rect.top,
                         0, nullptr, DI_NORMAL);
}

// Must run before icons can be loaded by extension or created by class name from streamed data.
void RegisterIconGraphic()
{
    TPicture::RegisterFileFormat("ico", "Icons", TIcon::StaticClass());
    RegisterClass(TIcon::StaticClass());
}
