/*
 * Writes a PNG image's pixel data as IDAT chunks. TChunkIDAT::SaveToStream builds a
 * TImageDataWriter over the stream and a TImageEncoder over the header's storage. It then runs
 * either one straight pass over the rows or the seven Adam7 passes, and calls Finish. The encoder
 * turns each storage row, or a pass's pixels from it, into PNG sample bytes in m_raw and lets the
 * TRowFilterChooser filter them. It then hands the filter byte and the filtered row to the writer,
 * which deflates the stream and emits an IDAT each time its buffer fills.
 */
#include "libs/png/PngCodec.h"
#include "libs/png/PngFilters.h"
#include "libs/png/PngInternal.h"

#include "platform/classlib/core/Streams.h"

#include <zlib.h>

#include <cstring>

using namespace png::detail;

namespace {

// Deflates image data and writes it as IDAT chunks of exactly the chunk size, the last shorter.
class TImageDataWriter {
public:
    // m_output's size is the chunk size, so an IDAT is sent exactly when zlib fills it.
    TImageDataWriter(TStream& stream, std::size_t chunkSize, int level) : m_stream(stream), m_output(chunkSize)
    {
        // m_zlib was value-initialised, so its allocator fields are null and zlib uses its default
        // allocator; any failure here, whatever zlib's code, is reported as out of memory.
        if (deflateInit(&m_zlib, level) != Z_OK)
            throw EPNGOutMemory();
        // Points zlib at the empty buffer; Write and Finish rely on avail_out counting the free
        // space left in it.
        ResetOutput();
    }
    ~TImageDataWriter() { deflateEnd(&m_zlib); }
    TImageDataWriter(const TImageDataWriter&) = delete;
    TImageDataWriter& operator=(const TImageDataWriter&) = delete;

    // Feeds the bytes to deflate until it has taken them all, sending the buffer as a chunk
    // whenever it is full; deflate may hold output back until Finish.
    void Write(const std::uint8_t* bytes, std::size_t count)
    {
        m_zlib.next_in = const_cast<Bytef*>(bytes);
        m_zlib.avail_in = static_cast<uInt>(count);
        while (m_zlib.avail_in != 0) {
            Deflate(Z_NO_FLUSH);
            if (m_zlib.avail_out == 0)
                WriteOutput();
        }
    }

    // With Z_FINISH, deflate returns Z_STREAM_END only once all output fits; any other return
    // means the buffer filled, so it is sent and deflate called again. The shorter tail then goes
    // out as the last IDAT, and nothing is sent if the tail is empty.
    void Finish()
    {
        while (Deflate(Z_FINISH) != Z_STREAM_END)
            WriteOutput();
        if (m_zlib.avail_out != m_output.size())
            WriteOutput();
    }

private:
    // Z_BUF_ERROR only means no progress was possible with the space given; the callers send the
    // buffer and retry. Any other error becomes EPNGZLIBError with zlib's text for the code.
    int Deflate(int flush)
    {
        const int result = deflate(&m_zlib, flush);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw EPNGZLIBError(zError(result));
        return result;
    }

    void ResetOutput()
    {
        m_zlib.next_out = m_output.data();
        m_zlib.avail_out = static_cast<uInt>(m_output.size());
    }

    // Emits one chunk in PNG's layout: a big-endian length, the type, the bytes zlib produced,
    // then a big-endian CRC over the type and data. With a chunk size of 8192, a full buffer gives
    // an IDAT of 8 + 8192 + 4 = 8204 bytes.
    void WriteOutput()
    {
        const std::size_t count = m_output.size() - m_zlib.avail_out;
        std::uint8_t header[8];
        WriteBigEndian32(header, static_cast<std::uint32_t>(count));
        std::memcpy(header + 4, "IDAT", 4);
        m_stream.WriteBuffer(header, sizeof header);
        m_stream.WriteBuffer(m_output.data(), count);
        std::uint8_t crc[4];
        WriteBigEndian32(crc, CrcUpdate(CrcStart("IDAT"), m_output.data(), count));
        m_stream.WriteBuffer(crc, sizeof crc);
        ResetOutput();
    }

    TStream& m_stream;
    z_stream m_zlib{};
    std::vector<std::uint8_t> m_output;
};

// Turns storage rows back into PNG samples, filters them and hands them to the writer.
class TImageEncoder {
public:
    // m_raw holds one PNG row at full width, and Adam7 passes use a prefix of it; it must be built
    // before the chooser, which is sized from it.
    TImageEncoder(const TPNGObject& image, const TChunkIHDR& header, TImageDataWriter& writer)
        : m_storage(header.Storage()), m_writer(writer), m_inverse(image.InverseGamma()),
          m_colorType(header.ColorType()),
          // 2-bit images are held, and so written, with 4 bits per pixel.
          m_depth(header.BitDepth() == 2 ? 4 : header.BitDepth()),
          m_raw(BytesForPixels(m_storage.Width(), m_colorType, m_depth), 0),
          m_chooser(image.RowFilters(), m_raw.size(), image.PixelLayout().FilterDistance)
    {
    }

    void EncodeRows()
    {
        m_chooser.StartPass(m_raw.size());
        for (std::uint32_t y = 0; y < m_storage.Height(); ++y) {
            ConvertRow(y, 0, 1, m_storage.Width());
            WriteRow(m_raw.size());
        }
    }

    void EncodeAdam7()
    {
        for (const TAdam7Pass& pass : Adam7Passes) {
            const std::uint32_t passWidth = PassWidth(pass, m_storage.Width());
            const std::size_t rowBytes = BytesForPixels(passWidth, m_colorType, m_depth);
            m_chooser.StartPass(rowBytes);
            // A pass with no pixels per row contributes no rows at all, not even filter bytes.
            // StartPass has already run, so the next pass still begins with a zeroed prior row.
            if (rowBytes == 0)
                continue;
            // If the image has no more than RowStart rows, the pass writes nothing.
            for (std::uint32_t y = pass.RowStart; y < m_storage.Height(); y += pass.RowStep) {
                ConvertRow(y, pass.ColumnStart, pass.ColumnStep, passWidth);
                WriteRow(rowBytes);
            }
        }
    }

private:
    // Choose must run before Filtered, since it fills the buffer that Filtered returns.
    void WriteRow(std::size_t rowBytes)
    {
        const TFilter filter = m_chooser.Choose(m_raw.data());
        const auto filterType = static_cast<std::uint8_t>(filter);
        m_writer.Write(&filterType, 1);
        m_writer.Write(m_chooser.Filtered(filter), rowBytes);
    }

    void ConvertRow(std::uint32_t y, std::uint32_t start, std::uint32_t step, std::uint32_t count)
    {
        const std::uint8_t* row = m_storage.Row(y);
        const std::uint8_t* alpha = m_storage.HasAlpha() ? m_storage.AlphaRow(y) : nullptr;
        const bool indexed = m_colorType == COLOR_GRAYSCALE || m_colorType == COLOR_PALETTE;
        // Grey or palette data up to 8 bits, taken at every column, is copied from the storage row
        // as it stands.
        if (step == 1 && indexed && m_depth <= 8) {
            std::memcpy(m_raw.data(), row, m_raw.size());
            return;
        }
        // Otherwise pixel i of the output is storage column start + i*step; for example, start 2
        // and step 4 read columns 2, 6, 10 into positions 0, 1, 2.
        for (std::uint32_t i = 0, x = start; i < count; ++i, x += step)
            ConvertPixel(row, alpha, x, i);
    }

    void ConvertPixel(const std::uint8_t* row, const std::uint8_t* alpha, std::uint32_t x, std::uint32_t i)
    {
        std::uint8_t samples[4];
        unsigned channels = 0;
        switch (m_colorType) {
        case COLOR_GRAYSCALE:
        case COLOR_PALETTE:
            if (m_depth <= 8) {
                // The value is read at the storage's bits per pixel and stored at the PNG depth.
                SetPackedValue(m_raw.data(), i, m_depth, PackedValue(row, x, m_storage.BitsPerPixel()));
                return;
            }
            samples[channels++] = row[x];
            break;
        case COLOR_GRAYSCALEALPHA:
            samples[channels++] = row[x];
            samples[channels++] = alpha[x];
            break;
        case COLOR_RGB:
        // Storage keeps colour pixels as blue, green, red; they go out as red, green, blue, each
        // through the inverse gamma table, and alpha is read from its separate plane.
        case COLOR_RGBALPHA: {
            const std::uint8_t* pixel = row + std::size_t{x} * 3;
            samples[channels++] = m_inverse[pixel[2]];
            samples[channels++] = m_inverse[pixel[1]];
            samples[channels++] = m_inverse[pixel[0]];
            if (alpha)
                samples[channels++] = alpha[x];
            break;
        }
        default:
            return;
        }
        // The offset is pixel index times channels times sample bytes; for example, pixel 3 of
        // 16-bit RGBA starts at 3*4*2 = 24.
        const unsigned sampleBytes = m_depth == 16 ? 2 : 1;
        std::uint8_t* out = m_raw.data() + std::size_t{i} * channels * sampleBytes;
        for (unsigned c = 0; c < channels; ++c, out += sampleBytes) {
            // The storage kept the high byte of a 16-bit sample: it is widened as v x 257, so
            // full levels stay full (255 becomes 65535, not 65280).
            out[0] = samples[c];
            if (sampleBytes == 2)
                out[1] = samples[c];
        }
    }

    const TImageStorage& m_storage;
    TImageDataWriter& m_writer;
    const TGammaTable& m_inverse;
    std::uint8_t m_colorType;
    std::uint8_t m_depth;
    std::vector<std::uint8_t> m_raw;
    TRowFilterChooser m_chooser;
};

} // namespace

// Returns false, writing nothing, when the storage is not prepared. The writer is built before the
// encoder that refers to it, and Finish runs only after every row, because it ends the deflate
// stream.
bool TChunkIDAT::SaveToStream(TStream& stream)
{
    const TChunkIHDR& header = Header();
    if (!header.Storage().Prepared())
        return false;
    TImageDataWriter writer(stream, Owner().ImageChunkSize(), Owner().DeflateLevel());
    TImageEncoder encoder(Owner(), header, writer);
    if (Owner().Interlacing() == TInterlaceMethod::imAdam7)
        encoder.EncodeAdam7();
    else
        encoder.EncodeRows();
    writer.Finish();
    return true;
}
