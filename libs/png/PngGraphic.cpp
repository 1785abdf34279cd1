/*
 * Connects TPNGObject to the platform's graphics classes and to GDI. Bitmaps come in through
 * LoadFromBitmapHandle, which rebuilds the chunk list and has GetDIBits write pixels straight into
 * the header's storage. They go out through AssignToBitmap, which copies the storage into a DIB
 * section of the same format. Clipboard transfers go through a temporary TBitmap, and Palette
 * builds a cached GDI palette from the storage's colour table.
 */
#include "libs/png/PngCodec.h"

#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

CLASSLIB_IMPLEMENT_CLASS(TPNGObject, TGraphic, DefaultCreator<TPNGObject>, nullptr)

namespace {

// Colour types whose stored pixels index a colour table: grey levels as well as palettes.
bool HasColorTablePalette(std::uint8_t colorType)
{
    return colorType == COLOR_GRAYSCALE || colorType == COLOR_GRAYSCALEALPHA || colorType == COLOR_PALETTE;
}

// Depths other than 1, 4, 8 and 24 bits map to pf32bit.
TPixelFormat FormatForBits(unsigned bits)
{
    switch (bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 24:
        return pf24bit;
    default:
        return pf32bit;
    }
}

// A memory DC compatible with the screen, released on every path.
class TScreenMemoryDC : public MemoryDC {
public:
    TScreenMemoryDC()
    {
        if (!Valid())
            throw EPNGOutMemory();
    }
};

} // namespace

void TPNGObject::Assign(const TPersistent* source)
{
    if (const auto* image = dynamic_cast<const TPNGObject*>(source)) {
        CopyFromImage(*image);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        // The bitmap works out an automatic transparent colour on demand, which is not const.
        auto& readable = const_cast<TBitmap&>(*bitmap);
        LoadFromBitmapHandle(readable.Handle(), readable.Transparent(),
                             static_cast<TColor>(ColorToRGB(readable.TransparentColor())));
        return;
    }
    TGraphic::Assign(source);
}

void TPNGObject::SaveToClipboardFormat(UINT& format, HANDLE& data, HPALETTE& palette)
{
    // Drawn onto a bitmap of its own size, which then supplies the clipboard data; a zero-size
    // bitmap is left undrawn.
    TBitmap bitmap;
    bitmap.SetSize(Width(), Height());
    if (!bitmap.Empty())
        bitmap.Canvas()->Draw(0, 0, this);
    bitmap.SaveToClipboardFormat(format, data, palette);
}

void TPNGObject::LoadFromClipboardFormat(UINT format, HANDLE data, HPALETTE palette)
{
    TBitmap bitmap;
    bitmap.LoadFromClipboardFormat(format, data, palette);
    // Clipboard data brings no transparency, so none is set.
    LoadFromBitmapHandle(bitmap.Handle(), false, 0);
}

void TPNGObject::AssignTo(TPersistent* dest) const
{
    if (auto* image = dynamic_cast<TPNGObject*>(dest)) {
        image->CopyFromImage(*this);
        return;
    }
    auto* bitmap = dynamic_cast<TBitmap*>(dest);
    // The bitmap route needs pixels to copy; without a header or prepared storage, the base class
    // handles the call.
    if (bitmap && HasHeader() && HeaderChunk().Storage().Prepared()) {
        AssignToBitmap(*bitmap);
        return;
    }
    TGraphic::AssignTo(dest);
}

// The bitmap gets a DIB section of the storage's own format and colour table, so every pixel
// comes across as stored.
void TPNGObject::AssignToBitmap(TBitmap& bitmap) const
{
    const TImageStorage& storage = HeaderChunk().Storage();
    void* bits = nullptr;
    // GdiObject deletes the section if anything below throws; Release comes after SetHandle, so
    // ownership passes only once the bitmap holds the handle.
    GdiObject section(CreateDIBSection(nullptr, storage.GdiInfo(), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || !bits)
        throw EPNGOutMemory();
    // The section shares the storage's row size, so a single copy moves every row.
    std::memcpy(bits, storage.Bits(), storage.RowSize() * storage.Height());
    bitmap.SetHandle(section.Get());
    (void)section.Release(); // the bitmap owns it now
    bitmap.SetPixelFormat(FormatForBits(storage.BitsPerPixel()));
    if (TransparencyKind() == TTransparencyKind::tkSingleColor) {
        bitmap.SetTransparentColor(TransparentKeyColor());
        bitmap.SetTransparent(true);
    }
}

void TPNGObject::LoadFromBitmapHandle(HBITMAP bitmap, bool transparent, TColor keyColor)
{
    // Old chunks go first, so a null handle, or one GetObject cannot describe, leaves an empty
    // image, which Changed still announces.
    ClearChunkList();
    BITMAP description{};
    if (!bitmap || GetObject(bitmap, sizeof description, &description) < static_cast<int>(sizeof description)) {
        Changed();
        return;
    }
    // Below 16 bits per pixel the bitmap becomes a palette image at its own depth; 16, 24 and 32
    // bits become 8-bit RGB.
    const bool indexed = description.bmBitsPixel < 16;
    // Chunks are added in PNG's required order: header, palette, transparency, data, end.
    auto& header = static_cast<TChunkIHDR&>(m_chunks.Add(ChunkClassForName(*this, "IHDR")));
    TChunkPLTE* palette = indexed ? &static_cast<TChunkPLTE&>(m_chunks.Add(ChunkClassForName(*this, "PLTE"))) : nullptr;
    TChunktRNS* transparency = transparent ? &static_cast<TChunktRNS&>(m_chunks.Add(ChunkClassForName(*this, "tRNS")))
                                           : nullptr;
    m_chunks.Add(ChunkClassForName(*this, "IDAT"));
    m_chunks.Add(ChunkClassForName(*this, "IEND"));

    // A negative height marks a top-down bitmap; the row count is its magnitude.
    const int height = std::abs(static_cast<int>(description.bmHeight));
    header.SetWidth(static_cast<std::uint32_t>(description.bmWidth));
    header.SetHeight(static_cast<std::uint32_t>(height));
    header.SetBitDepth(static_cast<std::uint8_t>(indexed ? description.bmBitsPixel : 8));
    header.SetColorType(indexed ? COLOR_PALETTE : COLOR_RGB);
    // The storage must exist before GetDIBits, which converts the bitmap into the format its info
    // block describes.
    header.PrepareImageStorage();
    TImageStorage& storage = header.Storage();
    {
        const TScreenMemoryDC dc;
        (void)GetDIBits(dc.Handle(), bitmap, 0, static_cast<UINT>(height), storage.Bits(),
                        reinterpret_cast<BITMAPINFO*>(&storage.Info()), DIB_RGB_COLORS);
    }
    // One entry per possible index; for example, 4 bits gives 16 entries.
    if (palette)
        palette->SetEntryCount(1u << description.bmBitsPixel);
    if (transparency)
        transparency->SetKeyColor(keyColor);
    Changed();
}

HPALETTE TPNGObject::Palette()
{
    if (!HasHeader() || !HasColorTablePalette(HeaderChunk().ColorType()) || !HeaderChunk().Storage().Prepared())
        return nullptr;
    // Built once, then the same handle is returned.
    if (m_palette)
        return m_palette.Get();
    // LOGPALETTE declares one entry, so 255 more make room for 256; 0x300 is the version GDI
    // expects.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = 256;
    // The entries run on past the one the structure declares.
    auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
    const TPngColorEntry* table = HeaderChunk().Storage().ColorTable();
    // Always 256 entries whatever the depth, each with a zero flags byte.
    for (unsigned i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    m_palette.Reset(CreatePalette(logPalette));
    return m_palette.Get();
}

void RegisterPngGraphic()
{
    // TPicture will load and save .png files through TPNGObject, and the class is registered by
    // name; UnregisterPngGraphic undoes both.
    TPicture::RegisterFileFormat("png", "Portable Network Graphics", TPNGObject::StaticClass());
    RegisterClass(TPNGObject::StaticClass());
}

void UnregisterPngGraphic()
{
    TPicture::UnregisterGraphicClass(TPNGObject::StaticClass());
    UnRegisterClass(TPNGObject::StaticClass());
}
