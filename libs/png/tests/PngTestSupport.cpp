/*
 * Test helpers shared by the PNG tests: finding and reading test data, moving a TPNGObject to and
 * from bytes through a memory stream, and describing how two RGBA images differ. Two reference
 * decoders give expected pixels: DecodeWithLibpng yields 8-bit RGBA with gamma correction for a
 * 2.2 display and tRNS key colours applied, and DecodeWithSpng16 yields 16-bit RGBA. PixelsOf
 * renders a TPNGObject into the same RGBA layout so the results compare directly. TPngBuilder
 * writes PNG files by hand, with chained calls appending the signature and each chunk with its
 * length and CRC, in file order.
 */
#include "libs/png/tests/PngTestSupport.h"

#include "platform/classlib/core/Streams.h"

#include <png.h>
#include <spng.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

std::string TestDataPath(const std::string& relative)
{
    // Relative paths are taken under the PNG test data directory of MODEM_SOURCE_DIR.
    return std::string(MODEM_SOURCE_DIR) + "/libs/png/tests/data/" + relative;
}

TBytes ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file throws rather than giving empty bytes.
    if (!file)
        throw std::runtime_error("cannot open " + path);
    return TBytes(std::istreambuf_iterator<char>(file), {});
}

void LoadFromBytes(TPNGObject& image, const TBytes& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), bytes.size());
    // Rewinds to the first byte written so LoadFromStream reads the whole file.
    stream.SetPosition(0);
    image.LoadFromStream(stream);
}

TBytes SaveToBytes(TPNGObject& image)
{
    TMemoryStream stream;
    image.SaveToStream(stream);
    return TBytes(stream.Memory(), stream.Memory() + stream.Size());
}

std::string FirstDifference(const TRgbaImage& expected, const TRgbaImage& actual)
{
    std::ostringstream text;
    // Sizes are checked first because the pixel walk below relies on both images sharing one
    // width.
    if (expected.Width != actual.Width || expected.Height != actual.Height) {
        text << "size " << expected.Width << "x" << expected.Height << " vs " << actual.Width << "x" << actual.Height;
        return text.str();
    }
    // Steps one RGBA pixel (4 bytes) at a time; with width 3, byte offset 20 is pixel 5, reported
    // as (2, 1).
    for (std::size_t i = 0; i < expected.Pixels.size(); i += 4)
        if (std::memcmp(&expected.Pixels[i], &actual.Pixels[i], 4) != 0) {
            const std::size_t pixel = i / 4;
            text << "pixel (" << pixel % expected.Width << ", " << pixel / expected.Width << "): expected";
            for (int c = 0; c < 4; ++c)
                text << " " << int(expected.Pixels[i + c]);
            text << ", actual";
            for (int c = 0; c < 4; ++c)
                text << " " << int(actual.Pixels[i + c]);
            return text.str();
        }
    return "none";
}

namespace {

// Read cursor into the file bytes, given to libpng as its I/O pointer.
struct TReadState {
    const TBytes* File;
    std::size_t Position;
};

void ReadFromMemory(png_structp png, png_bytep target, png_size_t count)
{
    auto* state = static_cast<TReadState*>(png_get_io_ptr(png));
    // png_error does not return: it calls RaiseError, which jumps away, so the copy never reads
    // past the buffer.
    if (state->Position + count > state->File->size())
        png_error(png, "read past the end");
    std::memcpy(target, state->File->data() + state->Position, count);
    state->Position += count;
}

// libpng error handler: stores the message in the string registered as the error pointer, then
// longjmps to the setjmp in DecodeWithLibpng, which throws it; it must never return to libpng.
void RaiseError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The display correction for a 2.2 display of an image with the given gamma (times 100000).
std::array<std::uint8_t, 256> GammaCorrection(bool present, png_fixed_point gamma)
{
    // Starts as the identity and is returned unchanged when there is no gAMA value or it is not
    // positive.
    std::array<std::uint8_t, 256> table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(i);
    if (!present || gamma <= 0)
        return table;
    // Each value becomes (i/255) raised to 100000/(gamma*2.2), rounded; with gamma 100000 the
    // exponent is about 0.4545 and 128 maps to about 186, while 0 and 255 stay fixed.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(std::rint(std::pow(i / 255.0, 100000.0 / (gamma * 2.2)) * 255.0));
    return table;
}

// Brings one sample to 8 bits: 16-bit keeps the high byte, lower depths scale to 0-255 (a 2-bit 2
// gives 2*255/3 = 170), and 8-bit passes through.
std::uint8_t ReduceSample(unsigned sample, int depth)
{
    if (depth == 16)
        return static_cast<std::uint8_t>(sample >> 8);
    if (depth < 8)
        return static_cast<std::uint8_t>((sample & ((1u << depth) - 1)) * 255 / ((1u << depth) - 1));
    return static_cast<std::uint8_t>(sample);
}

// Owns libpng's read and info structs; the destructor frees both whether decoding returns or
// throws.
struct TLibpngRead {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TLibpngRead() { png_destroy_read_struct(&Png, &Info, nullptr); }
};

} // namespace

TRgbaImage DecodeWithLibpng(const TBytes& file)
{
    std::string error;
    TLibpngRead read;
    read.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, RaiseError, IgnoreWarning);
    read.Info = png_create_info_struct(read.Png);
    TReadState state{&file, 0};
    TRgbaImage image;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> data;
    // setjmp returns 0 on entry and nonzero after RaiseError's longjmp, by which time error holds
    // libpng's message.
    if (setjmp(png_jmpbuf(read.Png)))
        throw std::runtime_error("libpng: " + error);
    png_set_read_fn(read.Png, &state, ReadFromMemory);
    png_read_info(read.Png, read.Info);
    const int colorType = png_get_color_type(read.Png, read.Info);
    const int depth = png_get_bit_depth(read.Png, read.Info);
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    png_color_16p transColor = nullptr;
    // Only grey and RGB images read a tRNS key colour here.
    const bool hasKey = (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_RGB) &&
                        png_get_tRNS(read.Png, read.Info, &transAlpha, &transCount, &transColor) != 0;
    png_fixed_point gammaValue = 0;
    const bool hasGamma = png_get_gAMA_fixed(read.Png, read.Info, &gammaValue) != 0;
    // The table comes from the file's gAMA and is applied to colour channels and to the key alike,
    // never to alpha.
    const auto gamma = GammaCorrection(hasGamma, gammaValue);

    // These transforms make the output 8-bit RGB or RGBA: 16-bit samples cut to 8 bits, palettes
    // expanded, grey widened to 8 bits and copied into three channels.
    png_set_strip_16(read.Png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(read.Png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_expand_gray_1_2_4_to_8(read.Png);
        png_set_gray_to_rgb(read.Png);
    }
    // With interlace handling on, png_read_image runs every Adam7 pass and leaves full rows.
    png_set_interlace_handling(read.Png);
    // Updating the info makes channels and row size describe the transformed rows, not the file's.
    png_read_update_info(read.Png, read.Info);
    image.Width = png_get_image_width(read.Png, read.Info);
    image.Height = png_get_image_height(read.Png, read.Info);
    const std::size_t channels = png_get_channels(read.Png, read.Info);
    const std::size_t rowBytes = png_get_rowbytes(read.Png, read.Info);
    // One contiguous buffer, with rows pointing at the start of each row in it.
    data.resize(rowBytes * image.Height);
    for (std::uint32_t y = 0; y < image.Height; ++y)
        rows.push_back(data.data() + y * rowBytes);
    png_read_image(read.Png, rows.data());

    std::uint8_t key[3] = {};
    // The key comes from the original-depth tRNS values, reduced and gamma-corrected like the
    // pixels so the comparison below is like for like.
    if (hasKey) {
        const bool grey = colorType == PNG_COLOR_TYPE_GRAY;
        key[0] = gamma[ReduceSample(grey ? transColor->gray : transColor->red, depth)];
        key[1] = gamma[ReduceSample(grey ? transColor->gray : transColor->green, depth)];
        key[2] = gamma[ReduceSample(grey ? transColor->gray : transColor->blue, depth)];
    }
    image.Pixels.resize(std::size_t{image.Width} * image.Height * 4);
    for (std::uint32_t y = 0; y < image.Height; ++y)
        for (std::uint32_t x = 0; x < image.Width; ++x) {
            const std::uint8_t* source = rows[y] + x * channels;
            std::uint8_t* target = &image.Pixels[(std::size_t{y} * image.Width + x) * 4];
            for (int c = 0; c < 3; ++c)
                target[c] = gamma[source[c]];
            // Alpha comes from a fourth channel when libpng outputs one, else the pixel is opaque;
            // a colour equal to the key then gets alpha 0.
            target[3] = channels == 4 ? source[3] : 255;
            if (hasKey && std::memcmp(target, key, 3) == 0)
                target[3] = 0;
        }
    return image;
}

std::vector<std::uint16_t> DecodeWithSpng16(const TBytes& file)
{
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), spng_ctx_free);
    std::size_t size = 0;
    if (spng_set_png_buffer(context.get(), file.data(), file.size()) != 0 ||
        spng_decoded_image_size(context.get(), SPNG_FMT_RGBA16, &size) != 0)
        throw std::runtime_error("libspng cannot read the header");
    // size counts bytes, two per 16-bit sample, so the vector holds four samples per pixel.
    std::vector<std::uint16_t> samples(size / 2);
    // SPNG_DECODE_TRNS folds tRNS into the alpha channel; failures throw with libspng's message.
    if (const int error = spng_decode_image(context.get(), samples.data(), size, SPNG_FMT_RGBA16, SPNG_DECODE_TRNS))
        throw std::runtime_error(std::string("libspng: ") + spng_strerror(error));
    return samples;
}

TRgbaImage PixelsOf(const TPNGObject& image)
{
    TRgbaImage result;
    result.Width = static_cast<std::uint32_t>(image.Width());
    result.Height = static_cast<std::uint32_t>(image.Height());
    result.Pixels.resize(std::size_t{result.Width} * result.Height * 4);
    const TChunkIHDR& header = image.HeaderChunk();
    const TImageStorage& storage = header.Storage();
    // Colour comes from PixelColor; alpha comes from the storage's alpha row, else the palette's
    // tRNS table, else the key colour, in that order.
    const TChunktRNS* transparency = image.Chunks().ItemFromClass<TChunktRNS>();
    for (std::uint32_t y = 0; y < result.Height; ++y)
        for (std::uint32_t x = 0; x < result.Width; ++x) {
            const TColor color = image.PixelColor(static_cast<int>(x), static_cast<int>(y));
            std::uint8_t* target = &result.Pixels[(std::size_t{y} * result.Width + x) * 4];
            // Red sits in the low byte of TColor, green next and blue above.
            target[0] = static_cast<std::uint8_t>(color);
            target[1] = static_cast<std::uint8_t>(color >> 8);
            target[2] = static_cast<std::uint8_t>(color >> 16);
            target[3] = 255;
            if (storage.HasAlpha())
                target[3] = storage.AlphaRow(y)[x];
            else if (transparency && header.ColorType() == COLOR_PALETTE) {
                const unsigned bits = storage.BitsPerPixel();
                const std::uint8_t* row = image.RowPointer(static_cast<int>(y));
                // Extracts a packed palette index, high bits first: with 2 bits per pixel and x =
                // 5, the byte is 5*2/8 = 1, the shift 8-2-2 = 4 and the mask 3.
                const unsigned index = (row[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1u << bits) - 1);
                target[3] = transparency->AlphaTable()[index];
            } else if (transparency && color == image.TransparentKeyColor())
                target[3] = 0;
        }
    return result;
}

TBytes BigEndian32(std::uint32_t value)
{
    // Most significant byte first, as PNG lengths and sizes are stored: 0x01020304 gives {1, 2, 3,
    // 4}.
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

TBytes Deflate(const TBytes& data)
{
    // compressBound gives the worst case; compress writes a zlib stream, the form IDAT data takes,
    // and size shrinks to what was written.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    TBytes compressed(size);
    if (compress(compressed.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    compressed.resize(size);
    return compressed;
}

TPngBuilder& TPngBuilder::Signature() { return Raw({137, 80, 78, 71, 13, 10, 26, 10}); }

// Every builder call returns *this so calls chain in file order.
TPngBuilder& TPngBuilder::Raw(const TBytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// The length counts only the data, while the CRC covers name plus data from nameAt; an empty IEND
// chunk takes 12 bytes.
TPngBuilder& TPngBuilder::Chunk(const std::string& name, const TBytes& data)
{
    Raw(BigEndian32(static_cast<std::uint32_t>(data.size())));
    const std::size_t nameAt = m_bytes.size();
    m_bytes.insert(m_bytes.end(), name.begin(), name.end());
    Raw(data);
    const auto crc = crc32(0, m_bytes.data() + nameAt, static_cast<uInt>(m_bytes.size() - nameAt));
    return Raw(BigEndian32(static_cast<std::uint32_t>(crc)));
}

// The 13 data bytes are width and height big-endian, then depth, colour type, compression 0,
// filter 0 and interlace.
TPngBuilder& TPngBuilder::Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colorType,
                                 std::uint8_t interlace)
{
    TBytes data = BigEndian32(width);
    const TBytes h = BigEndian32(height);
    data.insert(data.end(), h.begin(), h.end());
    data.insert(data.end(), {depth, colorType, 0, 0, interlace});
    return Chunk("IHDR", data);
}

// Compresses all rows once and splits the stream into IDAT chunks: chunk i takes chunkSizes[i] and
// later chunks reuse the last size, so 10 bytes with sizes {3, 4} give chunks of 3, 4 and 3. The
// list must be non-empty with sizes above zero for the loop to advance.
TPngBuilder& TPngBuilder::ImageData(const TBytes& filteredRows, std::vector<std::size_t> chunkSizes)
{
    const TBytes compressed = Deflate(filteredRows);
    std::size_t at = 0;
    for (std::size_t i = 0; at < compressed.size(); ++i) {
        const std::size_t size = std::min(chunkSizes[std::min(i, chunkSizes.size() - 1)], compressed.size() - at);
        Chunk("IDAT", TBytes(compressed.begin() + static_cast<std::ptrdiff_t>(at),
                             compressed.begin() + static_cast<std::ptrdiff_t>(at + size)));
        at += size;
    }
    return *this;
}

TPngBuilder& TPngBuilder::End() { return Chunk("IEND", {}); }
