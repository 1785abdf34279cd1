// Decode speed of skin packages: the LZ-Huffman decoder on 16 MiB of random bytes and of text,
// beside zlib inflate of the same data packed at level 6. The decoder's benchmarks carry the
// counter "zlib_ratio": how many times faster zlib inflates the same data.
// Also the load of the skin the program ships (assets/skin/modem.skn): unpacking the package
// alone, and the whole load into element objects as the skin data component does it.

#include "libs/skin/data/LZH.h"
#include "libs/skin/data/QuickIni.h"
#include "libs/skin/data/SkinElements.h"
#include "libs/skin/data/SkinReader.h"
#include "platform/classlib/core/Streams.h"
#include "tools/skinpack/lib/LzhEncoder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// 16u << 20 is 16 × 1,048,576 = 16,777,216 bytes, the unpacked size of both samples.
constexpr std::size_t InputSize = 16u << 20;

Bytes RandomInput()
{
    // The fixed seed gives every run the same bytes, so timings and packed sizes can be compared
    // across runs; each byte keeps only the low 8 bits of a 32-bit draw.
    std::mt19937 random(1);
    Bytes bytes(InputSize);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// INI-like lines with varying numbers: what a skin's text entries look like.
Bytes TextInput()
{
    static const char* const keys[] = {"LeftWidth", "Height", "Frame", "Colour", "Image", "Trans", "Tile"};
    // A second fixed seed keeps the text the same from run to run and different from the random
    // sample.
    std::mt19937 random(2);
    std::string text;
    while (text.size() < InputSize) {
        // About one line in eight is preceded by a section header, so the text mixes headers and
        // key=value lines.
        if (random() % 8 == 0)
            text += "[Section" + std::to_string(random() % 40) + "]\r\n";
        text += std::string(keys[random() % std::size(keys)]) + "=" + std::to_string(random() % 1000) + "\r\n";
    }
    // The last line appended usually runs past InputSize, so the text is cut mid-line to exactly
    // 16 MiB, the same length as the random sample.
    text.resize(InputSize);
    return Bytes(text.begin(), text.end());
}

struct Sample {
    Bytes original;
    Bytes lzh;
    Bytes deflated;
};

// Both packed forms are made up front, so the benchmarks time only decoding: Unpack reads the LZH
// bytes and Inflate reads the deflated bytes.
Sample MakeSample(Bytes original)
{
    Sample sample{std::move(original), {}, {}};
    sample.lzh = LzhEncode(sample.original.data(), sample.original.size());
    // compressBound is the largest size deflate can produce, so compress2 has room; the vector is
    // then shrunk to the size compress2 writes back into `size`.
    uLongf size = compressBound(static_cast<uLong>(sample.original.size()));
    sample.deflated.resize(size);
    if (compress2(sample.deflated.data(), &size, sample.original.data(), static_cast<uLong>(sample.original.size()),
                  6) != Z_OK)
        throw std::runtime_error("zlib could not compress the sample");
    sample.deflated.resize(size);
    return sample;
}

const Sample& RandomSample()
{
    // This is a function-local static, so it is packed once on first use and shared by the LZH and
    // zlib benchmarks of the same input; its 16 MiB input and both packed forms stay in memory
    // until exit.
    static const Sample sample = MakeSample(RandomInput());
    return sample;
}

const Sample& TextSample()
{
    static const Sample sample = MakeSample(TextInput());
    return sample;
}

void Inflate(const Sample& sample, Bytes& output)
{
    // The caller sizes output to the original length; uncompress returns something other than Z_OK
    // when the inflated data does not fit, and this throws.
    uLongf size = static_cast<uLongf>(output.size());
    if (uncompress(output.data(), &size, sample.deflated.data(), static_cast<uLong>(sample.deflated.size())) != Z_OK)
        throw std::runtime_error("zlib could not inflate the sample");
}

// Decodes the way the package reader does: a byte-at-a-time reader over the packed bytes and a
// writer into memory sized beforehand.
void Unpack(const Sample& sample, Bytes& output)
{
    std::size_t read = 0;
    std::size_t written = 0;
    // Each call hands out packed bytes from where the previous call stopped and returns 0 once all
    // of them are used; counts are 16-bit, so one request is at most 65,535 bytes.
    const TLZHReadProc reader = [&](void* buffer, std::uint16_t count) -> std::uint16_t {
        const std::size_t now = std::min<std::size_t>(count, sample.lzh.size() - read);
        std::memcpy(buffer, sample.lzh.data() + read, now);
        read += now;
        return static_cast<std::uint16_t>(now);
    };
    const TLZHWriteProc writer = [&](const void* buffer, std::uint16_t count) -> std::uint16_t {
        // Clamped to the room left in output, so bytes beyond the preallocated size are dropped
        // rather than written past the end.
        const std::size_t now = std::min<std::size_t>(count, output.size() - written);
        std::memcpy(output.data() + written, buffer, now);
        written += now;
        return static_cast<std::uint16_t>(now);
    };
    // The expected unpacked size is passed as a 32-bit count; 16 MiB fits easily.
    TLZH().Unpack(static_cast<std::int32_t>(output.size()), writer, reader);
}

double SecondsToInflate(const Sample& sample)
{
    Bytes output(sample.original.size());
    const auto start = std::chrono::steady_clock::now();
    Inflate(sample, output);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DecodeLzh(benchmark::State& state, const Sample& sample)
{
    // Allocated once outside the loop so allocation is not timed; each pass overwrites it.
    Bytes output(sample.original.size());
    double seconds = 0;
    for (auto _ : state) {
        // Timed by hand as well as by the library, so the mean decode time can be set against a
        // zlib time taken the same way.
        const auto start = std::chrono::steady_clock::now();
        Unpack(sample, output);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(output.data());
    }
    // Only the last pass's output is compared, once, after the loop.
    if (output != sample.original)
        state.SkipWithError("the decoded bytes differ from the original");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.original.size()));
    // Mean seconds per LZH decode divided by one timed inflate: for example, 0.40 s per decode
    // against 0.08 s to inflate gives 5, meaning zlib is five times faster; the inflate is timed
    // only once, so its noise enters the ratio.
    state.counters["zlib_ratio"] = seconds / static_cast<double>(state.iterations()) / SecondsToInflate(sample);
    // Packed size as a share of the original: 4 MiB of LZH output from 16 MiB gives 25.
    state.counters["packed_percent"] =
        100.0 * static_cast<double>(sample.lzh.size()) / static_cast<double>(sample.original.size());
}

void InflateZlib(benchmark::State& state, const Sample& sample)
{
    Bytes output(sample.original.size());
    for (auto _ : state) {
        Inflate(sample, output);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.original.size()));
    state.counters["packed_percent"] =
        100.0 * static_cast<double>(sample.deflated.size()) / static_cast<double>(sample.original.size());
}

void BM_LzhDecodeRandom(benchmark::State& state) { DecodeLzh(state, RandomSample()); }
void BM_LzhDecodeText(benchmark::State& state) { DecodeLzh(state, TextSample()); }
void BM_ZlibInflateRandom(benchmark::State& state) { InflateZlib(state, RandomSample()); }
void BM_ZlibInflateText(benchmark::State& state) { InflateZlib(state, TextSample()); }

// Read once from the source tree under MODEM_SOURCE_DIR and kept for the process; a missing file
// throws on first use.
const Bytes& OurSkinPackage()
{
    static const Bytes bytes = [] {
        const auto path = std::filesystem::path(MODEM_SOURCE_DIR) / "assets" / "skin" / "modem.skn";
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw std::runtime_error("no skin package at " + path.string());
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void UnpackOurSkin(TSkinReader& package)
{
    TMemoryStream stream;
    // The whole package is copied into a new memory stream on every call, so the copy is part of
    // the timed unpack; the stream is rewound so loading starts at its first byte.
    stream.WriteBuffer(OurSkinPackage().data(), OurSkinPackage().size());
    stream.SetPosition(0);
    if (!package.LoadFromStream(stream))
        throw std::runtime_error("the skin package does not load");
}

void BM_UnpackOurSkin(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh reader on each pass, so every load starts from an empty package; DoNotOptimize
        // on DataSize keeps the load from being discarded.
        TSkinReader package;
        UnpackOurSkin(package);
        benchmark::DoNotOptimize(package.DataSize());
    }
}

// Seven bytes whose size word claims 64 MiB: the reader has to see through them at once.
void BM_UnpackShortPackageClaiming64MiB(benchmark::State& state)
{
    const std::uint8_t bytes[] = {0x00, 0x00, 0x00, 0x04, 0xE6, 0xC6, 0x00};
    for (auto _ : state) {
        TMemoryStream stream;
        stream.WriteBuffer(bytes, sizeof bytes);
        TSkinReader package;
        // Only the time is measured: the load result goes to DoNotOptimize so that the call stays,
        // and it is not checked.
        benchmark::DoNotOptimize(package.LoadFromStream(stream));
    }
}

void BM_LoadOurSkinIntoElements(benchmark::State& state)
{
    for (auto _ : state) {
        TSkinReader package;
        UnpackOurSkin(package);
        TMemoryStream iniText;
        std::string iniName;
        (void)package.FindEntry(".ini", iniText, iniName);
        TQuickIni ini;
        ini.LoadFromStream(&iniText);
        TSkinElements skin;
        // ReadSkin receives both the parsed settings and the package, so the timing covers the
        // whole build of element objects.
        skin.ReadSkin(ini, package);
        benchmark::DoNotOptimize(skin.ButtonFaceBrush());
    }
}

} // namespace

// Benchmarks run in registration order: the shipped skin first, then each decoder followed by zlib
// on the same input.
BENCHMARK(BM_UnpackOurSkin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackShortPackageClaiming64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOurSkinIntoElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzhDecodeRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzhDecodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateText)->Unit(benchmark::kMillisecond);
