/*
 * Turns canvas drawings into RGBA pictures and encodes them as PNG or icon files. PaintRgba runs
 * one drawing twice, over a black and over a white matte, and Recover derives each pixel's alpha
 * and unblended colour from the difference between the two. TArtPicture::Over composites one
 * picture onto another with source-over blending and an extra opacity, and Cut copies out a
 * region. EncodePng writes RGB, or RGB plus alpha when any pixel is translucent, through the PNG
 * codec library. EncodeIcon packs several pictures into one icon file, each as a 32-bit bitmap
 * followed by a 1-bit mask.
 */
#include "tools/modemart/lib/ArtPicture.h"

#include "libs/png/PngCodec.h"

#include "platform/classlib/core/Streams.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest integer and clips to 0..255, so 255.6 becomes 255 and -0.4 becomes 0.
std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::clamp<long>(std::lround(value), 0, 255)); }

// Takes one pixel as drawn over black and over white. Over black it reads alpha*c, and over white
// alpha*c + (1-alpha)*255. For half-covering pure red, black gives (128,0,0) and white
// (255,128,128), so seen = 383, alpha = 1 - 383/765 ≈ 0.5 and red = 128/0.5 ≈ 256, clipped to 255.
TArtPixel Recover(TColor onBlack, TColor onWhite)
{
    // A black-pass pixel equal to KeyColour counts as fully transparent, and the white pass is not
    // consulted.
    if (onBlack == KeyColour)
        return {};
    // The low byte is red, then green, then blue, which matches TArtPixel's field order.
    const int black[3] = {int(onBlack & 0xFF), int((onBlack >> 8) & 0xFF), int((onBlack >> 16) & 0xFF)};
    const int white[3] = {int(onWhite & 0xFF), int((onWhite >> 8) & 0xFF), int((onWhite >> 16) & 0xFF)};
    // A pixel blended over the matte shows the matte through by (1 - alpha) on every channel.
    double seen = 0;
    for (int c = 0; c < 3; ++c)
        seen += white[c] - black[c];
    // Averages the three channels' show-through, and the clamp absorbs rounding where white reads
    // darker than black.
    const double alpha = std::clamp(1.0 - seen / (3 * 255.0), 0.0, 1.0);
    // Returning here also keeps the divisions below from dividing by zero.
    if (alpha <= 0)
        return {};
    // Dividing by alpha undoes the darkening from the black matte, and Channel clips any overshoot
    // from rounding.
    return {Channel(black[0] / alpha), Channel(black[1] / alpha), Channel(black[2] / alpha), Channel(alpha * 255)};
}

// Writes the low 16 bits little-endian, as the icon format requires.
void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Is true only when every alpha is 255; an empty picture counts as opaque.
bool Opaque(const TArtPicture& image)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.At(x, y).alpha != 255)
                return false;
    return true;
}

} // namespace

// Source-over compositing. The source's coverage a is scaled by opacity, and the target keeps
// b*(1-a). A fully opaque source at opacity 0.55 over a transparent pixel gives alpha 0.55 and the
// source's colour; over an opaque pixel it gives alpha 1. Source pixels that land outside this
// picture are skipped, so left and top may be negative.
void TArtPicture::Over(const TArtPicture& above, int left, int top, double opacity)
{
    for (int y = 0; y < above.Height(); ++y)
        for (int x = 0; x < above.Width(); ++x) {
            const int tx = left + x, ty = top + y;
            if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height)
                continue;
            const TArtPixel& source = above.At(x, y);
            TArtPixel& target = At(tx, ty);
            const double a = source.alpha / 255.0 * opacity;
            const double b = target.alpha / 255.0;
            const double out = a + b * (1 - a);
            // When both pixels are fully transparent, the target is left as it is and the division
            // below is avoided.
            if (out <= 0)
                continue;
            // Colours are stored unpremultiplied, so each is weighted by its coverage and the sum
            // is divided by the combined alpha.
            const auto mix = [&](std::uint8_t s, std::uint8_t t) { return Channel((s * a + t * b * (1 - a)) / out); };
            target = {mix(source.red, target.red), mix(source.green, target.green), mix(source.blue, target.blue),
                      Channel(out * 255)};
        }
}

// The region must lie inside this picture, because its coordinates go to At unchanged.
TArtPicture TArtPicture::Cut(int left, int top, int width, int height) const
{
    TArtPicture part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.At(x, y) = At(left + x, top + y);
    return part;
}

// The drawing is run twice, so it must draw the same thing both times; otherwise Recover reads
// unrelated pixels as transparency.
TArtPicture PaintRgba(int width, int height, const TArtDrawing& draw)
{
    const auto paint = [&](TColor matte) {
        std::unique_ptr<TBitmap> bitmap = NewStrip(width, height, 1);
        TArtCanvas art(*bitmap, matte);
        draw(art);
        return bitmap;
    };
    const std::unique_ptr<TBitmap> onBlack = paint(Rgb(0, 0, 0));
    const std::unique_ptr<TBitmap> onWhite = paint(Rgb(255, 255, 255));
    TArtPicture image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = Recover(ReadPixel(*onBlack, x, y), ReadPixel(*onWhite, x, y));
    return image;
}

std::string EncodePng(const TArtPicture& image)
{
    const bool alpha = !Opaque(image);
    TPNGObject png;
    // The chunk list is rebuilt as header, data, end, the order a PNG needs.
    png.ClearChunkList();
    auto& header = static_cast<TChunkIHDR&>(png.Chunks().Add(ChunkClassForName(png, "IHDR")));
    png.Chunks().Add(ChunkClassForName(png, "IDAT"));
    png.Chunks().Add(ChunkClassForName(png, "IEND"));
    header.SetWidth(static_cast<std::uint32_t>(image.Width()));
    header.SetHeight(static_cast<std::uint32_t>(image.Height()));
    header.SetBitDepth(8);
    header.SetColorType(alpha ? COLOR_RGBALPHA : COLOR_RGB);
    // Storage is prepared only after size, depth and colour type are set, since its layout depends
    // on them.
    header.PrepareImageStorage();
    TImageStorage& storage = header.Storage();
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* row = storage.Row(static_cast<std::uint32_t>(y));
        for (int x = 0; x < image.Width(); ++x) {
            const TArtPixel& pixel = image.At(x, y);
            // Each storage row holds three bytes per pixel in blue, green, red order. Alpha goes
            // to a separate per-row array, written only when the header declares alpha.
            row[3 * x] = pixel.blue;
            row[3 * x + 1] = pixel.green;
            row[3 * x + 2] = pixel.red;
            if (alpha)
                storage.AlphaRow(static_cast<std::uint32_t>(y))[x] = pixel.alpha;
        }
    }
    TMemoryStream stream;
    png.SaveToStream(stream);
    // Copies the stream's bytes into the returned string.
    return {reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())};
}

// Builds an icon file: a 6-byte header (reserved, type 1, count), a 16-byte directory entry per
// picture, then each picture's body. A body is a 40-byte bitmap info header, bottom-up 32-bit
// pixels and a 1-bit mask.
std::string EncodeIcon(const std::vector<TArtPicture>& images)
{
    constexpr std::uint32_t DirectorySize = 6, EntrySize = 16, InfoHeaderSize = 40;
    std::string directory, bodies;
    Put16(directory, 0);
    Put16(directory, 1);
    Put16(directory, static_cast<std::uint32_t>(images.size()));
    // The first body starts right after the directory; for two pictures that is 6 + 2*16 = 38.
    std::uint32_t offset = DirectorySize + EntrySize * static_cast<std::uint32_t>(images.size());
    for (const TArtPicture& image : images) {
        const int width = image.Width(), height = image.Height();
        // Mask rows are padded to whole 32-bit words: width 16 or 32 gives 4 bytes, and 33 gives
        // 8.
        const std::uint32_t maskStride = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
        std::string body;
        Put32(body, InfoHeaderSize);
        Put32(body, static_cast<std::uint32_t>(width));
        Put32(body, static_cast<std::uint32_t>(height * 2)); // colour image and mask
        // One plane, 32 bits per pixel.
        Put16(body, 1);
        Put16(body, 32);
        for (int i = 0; i < 6; ++i)
            Put32(body, 0);                   // compression, sizes, resolutions, colours
        for (int y = height - 1; y >= 0; --y) // rows bottom-up
            for (int x = 0; x < width; ++x) {
                const TArtPixel& p = image.At(x, y);
                // Stored little-endian, this gives the bytes blue, green, red, alpha.
                Put32(body, p.blue | (p.green << 8) | (p.red << 16) | (std::uint32_t(p.alpha) << 24));
            }
        // A set mask bit marks a fully transparent pixel, most significant bit first; x = 10 sets
        // 0x20 in byte 1.
        for (int y = height - 1; y >= 0; --y) {
            std::string row(maskStride, '\0');
            for (int x = 0; x < width; ++x)
                if (image.At(x, y).alpha == 0)
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            body += row;
        }
        // Width and height take one byte each in the directory entry.
        directory.push_back(static_cast<char>(width));
        directory.push_back(static_cast<char>(height));
        Put16(directory, 0); // no palette, reserved
        Put16(directory, 1);
        Put16(directory, 32);
        // The entry records each body's size and offset, and offset then advances past that body
        // for the next entry.
        Put32(directory, static_cast<std::uint32_t>(body.size()));
        Put32(directory, offset);
        offset += static_cast<std::uint32_t>(body.size());
        bodies += body;
    }
    return directory + bodies;
}
