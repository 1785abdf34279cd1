/*
 * Builds test bitmaps by setting every pixel through the canvas from a colour callback, and reads
 * pixels back the same way. SolidBitmap and StripBitmap are callbacks over MakeBitmap, and
 * BmpBytes saves a bitmap to a memory stream and copies out the file bytes.
 */
#include "SkinTestImages.h"

#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

std::unique_ptr<TBitmap> MakeBitmap(int width, int height, const TPixelSource& pixel, TPixelFormat format)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Canvas()->SetPixels(x, y, pixel(x, y));
    return bitmap;
}

std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor colour)
{
    return MakeBitmap(width, height, [colour](int, int) { return colour; });
}

std::unique_ptr<TBitmap> StripBitmap(int frameWidth, int height, const std::vector<TColor>& colours)
{
    // The frame index is x / frameWidth; with frameWidth 4, columns 0 to 3 use colours[0] and
    // columns 4 to 7 use colours[1]. An empty colour list gives a zero-width bitmap.
    return MakeBitmap(frameWidth * static_cast<int>(colours.size()), height,
                      [&](int x, int) { return colours[static_cast<std::size_t>(x / frameWidth)]; });
}

std::vector<std::uint8_t> BmpBytes(TBitmap& bitmap)
{
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
    return std::vector<std::uint8_t>(bytes, bytes + stream.Size());
}

TColor PixelAt(TBitmap& bitmap, int x, int y) { return bitmap.Canvas()->Pixels(x, y); }
