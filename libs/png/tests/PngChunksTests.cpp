/*
 * Loads small built PNG files that carry ancillary chunks and checks what the codec derives from
 * them: gamma tables from gAMA, transparency kind and key colour from tRNS, gamma-corrected
 * palette entries, tIME fields and text contents. It also checks how each of these survives a save
 * and reload. WithChunks places the given chunks between IHDR and the image data of a 2 x 2 image,
 * and Chunk<T> fetches the loaded chunk of a class.
 */
#include "libs/png/PngCodec.h"
#include "libs/png/tests/PngTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two rows, each a filter byte 0 followed by two 8-bit samples, which fit the 8-bit grey header.
// Tests of other depths or colour types pass rows sized for them.
const TBytes GreyRows = {0, 10, 20, 0, 30, 40};

TBytes WithChunks(std::uint8_t depth, std::uint8_t colorType, const std::vector<std::pair<std::string, TBytes>>& chunks,
                  const TBytes& rows = GreyRows)
{
    TPngBuilder builder;
    builder.Signature().Header(2, 2, depth, colorType);
    for (const auto& [name, data] : chunks)
        builder.Chunk(name, data);
    return builder.ImageData(rows).End().Bytes();
}

// Throws instead of returning null, so a test whose chunk was not kept fails at the lookup rather
// than dereferencing nothing.
template <class T>
T& Chunk(TPNGObject& image)
{
    T* chunk = image.Chunks().ItemFromClass<T>();
    if (!chunk)
        throw std::runtime_error("chunk missing");
    return *chunk;
}

TEST(PngGamma, TablesFollowTheImageGammaForADisplayOf22)
{
    TPNGObject image;
    // gAMA stores gamma times 100000, so 45455 is about 1/2.2 and cancels the 2.2 display into an
    // identity table. 100000 is gamma 1, where level 128 maps to 255 × (128/255)^(1/2.2) ≈ 186.
    LoadFromBytes(image, WithChunks(8, 0, {{"gAMA", BigEndian32(45455)}}));
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(image.GammaTable()[i], i);
    LoadFromBytes(image, WithChunks(8, 0, {{"gAMA", BigEndian32(100000)}}));
    EXPECT_EQ(image.GammaTable()[128], 186);
    EXPECT_EQ(image.InverseGamma()[186], 128);
}

// Tables built for one gamma value are kept for the next image with it: images of more values
// than are kept, taking turns, each get their own value's correction, as libpng applies it.
TEST(PngGamma, ImagesOfManyGammaValuesTakingTurnsEachGetTheirOwnTables)
{
    // A single row: filter byte 0, then each level from 0 to 255 once, so the whole table shows
    // across the 256 pixels.
    TBytes everyGrey = {0};
    for (int level = 0; level < 256; ++level)
        everyGrey.push_back(static_cast<std::uint8_t>(level));
    const std::uint32_t values[] = {100000, 45455, 30000, 60000, 250000, 70000, 80000, 90000, 110000, 35000};
    // Ten values over two rounds make each value come back after the others. Tables reused for a
    // returning value must still match libpng's decoding of it.
    for (int round = 0; round < 2; ++round)
        for (const std::uint32_t value : values) {
            TPngBuilder builder;
            builder.Signature().Header(256, 1, 8, 0).Chunk("gAMA", BigEndian32(value)).ImageData(everyGrey).End();
            TPNGObject image;
            LoadFromBytes(image, builder.Bytes());
            EXPECT_EQ(FirstDifference(DecodeWithLibpng(builder.Bytes()), PixelsOf(image)), "none") << value;
            // Where the forward table maps several levels to one output, InverseGamma must still
            // lead back to a level with that same output.
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(image.GammaTable()[image.InverseGamma()[image.GammaTable()[i]]], image.GammaTable()[i]);
        }
}

TEST(PngGamma, ValuesWithoutAUsableGammaLeaveTheTablesAlone)
{
    // None of these three values gives a usable gamma, so each load keeps the identity tables.
    for (const std::uint32_t value : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        TPNGObject image;
        LoadFromBytes(image, WithChunks(8, 0, {{"gAMA", BigEndian32(value)}}));
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(image.GammaTable()[i], i) << value;
    }
    TPNGObject extreme;
    // Gamma value 1 is so small an image gamma that 254 already falls to 0, while 255 stays 255.
    LoadFromBytes(extreme, WithChunks(8, 0, {{"gAMA", BigEndian32(1)}}));
    EXPECT_EQ(extreme.GammaTable()[255], 255);
    EXPECT_EQ(extreme.GammaTable()[254], 0);
}

TEST(PngTransparency, PaletteKindFollowsTheAlphaTable)
{
    // Four entries: black, red, green, blue. TColor keeps red in its low byte, so red reads as
    // 0x0000FF and green as 0x00FF00.
    const TBytes palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    const struct {
        TBytes Alpha;
        TTransparencyKind Kind;
        TColor Key;
    } cases[] = {
        {{255, 0, 255, 255}, TTransparencyKind::tkSingleColor, 0x0000FF},
        {{255, 128, 0}, TTransparencyKind::tkPartial, 0x00FF00},
        // One semi-transparent entry needs blending, not a colour key that would punch out black.
        {{255, 128, 255}, TTransparencyKind::tkPartial, 0},
        {{0, 0}, TTransparencyKind::tkPartial, 0},
    };
    // A lone entry of alpha 0 among opaque ones makes a single-colour key. An entry between 0 and
    // 255, or a second entry of 0, makes the kind partial. In the second case the key is still its
    // one entry of alpha 0, green.
    for (const auto& test : cases) {
        TPNGObject image;
        LoadFromBytes(image, WithChunks(8, COLOR_PALETTE, {{"PLTE", palette}, {"tRNS", test.Alpha}}));
        EXPECT_EQ(image.TransparencyKind(), test.Kind) << int(test.Alpha[1]);
        EXPECT_EQ(image.TransparentKeyColor(), test.Key) << int(test.Alpha[1]);
    }
    TPNGObject opaque;
    LoadFromBytes(opaque, WithChunks(8, COLOR_PALETTE, {{"PLTE", palette}}));
    EXPECT_EQ(opaque.TransparencyKind(), TTransparencyKind::tkNone);
}

TEST(PngTransparency, KeyColoursReadAsTheStoredPixelsDo)
{
    // A 16-bit key keeps its high byte, so 0x1234 gives 0x12. Low depths widen like pixels: 4-bit
    // 3 becomes 3 × 17 = 0x33, and 1-bit 1 becomes 0xFF. The RGB key 0x1199, 0x2299, 0x3399 reads
    // 0x332211 because red sits lowest.
    const struct {
        std::uint8_t Depth, ColorType;
        TBytes Key;
        TColor Expected;
    } cases[] = {
        {16, COLOR_GRAYSCALE, {0x12, 0x34}, 0x121212},
        {8, COLOR_GRAYSCALE, {0x00, 0x34}, 0x343434},
        {4, COLOR_GRAYSCALE, {0x00, 0x03}, 0x333333},
        {1, COLOR_GRAYSCALE, {0x00, 0x01}, 0xFFFFFF},
        {16, COLOR_RGB, {0x11, 0x99, 0x22, 0x99, 0x33, 0x99}, 0x332211},
    };
    for (const auto& test : cases) {
        TPNGObject image;
        const std::size_t rowBytes = BytesForPixels(2, test.ColorType, test.Depth);
        TBytes rows;
        for (int y = 0; y < 2; ++y) {
            rows.push_back(0);
            rows.insert(rows.end(), rowBytes, 0);
        }
        LoadFromBytes(image, WithChunks(test.Depth, test.ColorType, {{"tRNS", test.Key}}, rows));
        EXPECT_EQ(image.TransparencyKind(), TTransparencyKind::tkSingleColor);
        EXPECT_EQ(image.TransparentKeyColor(), test.Expected) << int(test.Depth);
    }
    // Gamma applies to the key as to the pixels.
    TPNGObject corrected;
    // Key 128 under gamma 1 becomes 186, or 0xBA, the same level the pixels' table gives 128.
    LoadFromBytes(corrected, WithChunks(8, COLOR_GRAYSCALE, {{"gAMA", BigEndian32(100000)}, {"tRNS", {0, 128}}}));
    EXPECT_EQ(corrected.TransparentKeyColor(), 0xBABABA);
}

TEST(PngTransparency, SetKeyColorWritesKeysWhereSaveAndLoadFindThem)
{
    for (const std::uint8_t colorType : {COLOR_GRAYSCALE, COLOR_RGB}) {
        // Grey uses depth 4, where 0x88 is exactly level 8 × 17; RGB uses 16 bits. The tRNS starts
        // zeroed at its size for the type, 2 or 6 bytes.
        const std::uint8_t depth = colorType == COLOR_RGB ? 16 : 4;
        TBytes rows;
        for (int y = 0; y < 2; ++y) {
            rows.push_back(0);
            rows.insert(rows.end(), BytesForPixels(2, colorType, depth), 0);
        }
        TPNGObject image;
        LoadFromBytes(image, WithChunks(depth, colorType, {{"tRNS", TBytes(colorType == COLOR_RGB ? 6 : 2)}}, rows));
        const TColor key = colorType == COLOR_RGB ? 0x336699 : 0x888888;
        Chunk<TChunktRNS>(image).SetKeyColor(key);
        EXPECT_EQ(image.TransparentKeyColor(), key);
        TPNGObject reloaded;
        LoadFromBytes(reloaded, SaveToBytes(image));
        EXPECT_EQ(reloaded.TransparentKeyColor(), key);
    }
}

TEST(PngTransparency, SetKeyColorOnAPaletteSearchesOnlyItsEntries)
{
    TBytes palette;
    // Six entries with red 10, 20, ..., 60 and no green or blue. The one-byte tRNS covers only
    // entry 0.
    for (int i = 0; i < 6; ++i)
        palette.insert(palette.end(), {static_cast<std::uint8_t>(i * 10 + 10), 0, 0});
    TPNGObject image;
    LoadFromBytes(image, WithChunks(8, COLOR_PALETTE, {{"PLTE", palette}, {"tRNS", {255}}}));
    TChunktRNS& transparency = Chunk<TChunktRNS>(image);
    // 0x00003C is red 60, which is entry 5. The alpha table grows to six bytes: entries 0 to 4
    // opaque and entry 5 at 0.
    transparency.SetKeyColor(0x00003C);
    EXPECT_EQ(TBytes(transparency.AlphaTable().begin(), transparency.AlphaTable().begin() + 6),
              (TBytes{255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(transparency.DataSize(), 6u);
    EXPECT_EQ(image.TransparencyKind(), TTransparencyKind::tkSingleColor);

    // Black is only in the zeroed table past the palette's six entries: nothing becomes transparent.
    transparency.SetKeyColor(0x000000);
    EXPECT_FALSE(transparency.SingleTransparentEntry());
    // With no transparent entry left, the save writes no tRNS chunk, as the search for its name
    // confirms.
    const TBytes saved = SaveToBytes(image);
    const TBytes name = {'t', 'R', 'N', 'S'};
    EXPECT_EQ(std::search(saved.begin(), saved.end(), name.begin(), name.end()), saved.end());
}

TEST(PngTransparency, TwoBitGreyKeysFollowTheImageToFourBits)
{
    TPNGObject image;
    // A 2-bit grey 2 x 2 image. Row 0's byte 0x80 holds pixels 2 then 0, and key 2 reads 2 × 85 =
    // 170, or 0xAA. Saving widens to 4 bits, where the reloaded key must be 10, since 10 × 17 =
    // 0xAA.
    LoadFromBytes(image, WithChunks(2, COLOR_GRAYSCALE, {{"tRNS", {0, 2}}}, {0, 0x80, 0, 0x40}));
    EXPECT_EQ(image.TransparentKeyColor(), 0xAAAAAA);
    TPNGObject reloaded;
    LoadFromBytes(reloaded, SaveToBytes(image));
    EXPECT_EQ(reloaded.HeaderChunk().BitDepth(), 4);
    EXPECT_EQ(reloaded.TransparentKeyColor(), 0xAAAAAA);
    EXPECT_EQ(reloaded.PixelColor(0, 0), 0xAAAAAA);
}

TEST(PngPalette, EntriesAreGammaCorrectedOnceAndWrittenBackUncorrected)
{
    TPNGObject image;
    // Gamma 1 applied to entry (128, 0, 255) turns red 128 into 186, so the pixel reads 0xFF00BA.
    // The reload reading 0xFF00BA again shows the palette was written with the uncorrected 128.
    LoadFromBytes(image, WithChunks(8, COLOR_PALETTE, {{"gAMA", BigEndian32(100000)}, {"PLTE", {128, 0, 255}}},
                                    {0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.PixelColor(0, 0), 0xFF00BA);
    const TPngColorEntry entry = Chunk<TChunkPLTE>(image).PaletteEntry(0);
    EXPECT_EQ(entry.rgbRed, 186);
    TPNGObject reloaded;
    LoadFromBytes(reloaded, SaveToBytes(image));
    EXPECT_EQ(reloaded.PixelColor(0, 0), 0xFF00BA);

    TPNGObject empty;
    LoadFromBytes(empty, WithChunks(8, COLOR_PALETTE, {{"PLTE", {}}}, {0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Chunk<TChunkPLTE>(empty).EntryCount(), 0u);
    EXPECT_THROW(Chunk<TChunkIHDR>(empty).Assign(Chunk<TChunkPLTE>(empty)), EPngError);
}

TEST(PngTime, OnlySevenBytesAreATime)
{
    TPNGObject image;
    // The year is big-endian in the first two bytes, 0x07D5 = 2005, followed by month, day, hour,
    // minute and second. With six bytes the year reads 0.
    LoadFromBytes(image, WithChunks(8, 0, {{"tIME", {0x07, 0xD5, 12, 31, 23, 59, 58}}}));
    const TChunktIME& time = Chunk<TChunktIME>(image);
    EXPECT_EQ(time.Year(), 2005);
    EXPECT_EQ(time.Second(), 58);
    LoadFromBytes(image, WithChunks(8, 0, {{"tIME", {0x07, 0xD5, 12, 31, 23, 59}}}));
    EXPECT_EQ(Chunk<TChunktIME>(image).Year(), 0);
}

TEST(PngText, TextChunksRoundTrip)
{
    const std::string long10000(10000, 'x');
    const TBytes compressedLong = [&] {
        TBytes data = {'L', 'o', 'n', 'g', 0, 0};
        const TBytes deflated = Deflate(TBytes(long10000.begin(), long10000.end()));
        data.insert(data.end(), deflated.begin(), deflated.end());
        return data;
    }();
    TPNGObject image;
    // The cases are: a keyword with text, a keyword with empty text, data with no NUL at all, a
    // compressed 10000-byte text, and a zTXt with nothing after its method byte.
    LoadFromBytes(image, WithChunks(8, 0,
                                    {{"tEXt", {'T', 'i', 't', 'l', 'e', 0, 'a', 'b', 'c'}},
                                     {"tEXt", {'a', 0}},
                                     {"tEXt", {'r', 'a', 'w'}},
                                     {"zTXt", compressedLong},
                                     {"zTXt", {'E', 0, 0}}}));
    std::vector<const TChunktEXt*> texts;
    // zTXt chunks are found through the same dynamic_cast to TChunktEXt, so all five appear in
    // file order.
    for (std::size_t i = 0; i < image.Chunks().Count(); ++i)
        if (auto* text = dynamic_cast<const TChunktEXt*>(image.Chunks().Item(i)))
            texts.push_back(text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0]->Keyword(), "Title");
    EXPECT_EQ(texts[0]->Text(), "abc");
    EXPECT_EQ(texts[1]->Keyword(), "a");
    EXPECT_EQ(texts[3]->Text(), long10000);

    TPNGObject reloaded;
    LoadFromBytes(reloaded, SaveToBytes(image));
    std::vector<const TChunktEXt*> again;
    for (std::size_t i = 0; i < reloaded.Chunks().Count(); ++i)
        if (auto* text = dynamic_cast<const TChunktEXt*>(reloaded.Chunks().Item(i)))
            again.push_back(text);
    ASSERT_EQ(again.size(), 5u);
    // After the reload, "Title", NUL, "abc" take 9 bytes and the empty text takes 2, so no
    // terminator is added. The NUL-less chunk keeps its three raw bytes.
    EXPECT_EQ(again[0]->DataSize(), 9u);
    EXPECT_EQ(again[1]->Keyword(), "a");
    EXPECT_EQ(again[1]->DataSize(), 2u);
    EXPECT_EQ(TBytes(again[2]->Data(), again[2]->Data() + again[2]->DataSize()), (TBytes{'r', 'a', 'w'}));
    EXPECT_EQ(again[3]->Text(), long10000);
}

TEST(PngText, AnEmptyCompressedTextIsSavedAsOneSpace)
{
    TPNGObject image;
    LoadFromBytes(image, WithChunks(8, 0, {{"zTXt", {'K', 0, 0, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}}}));
    TChunkzTXt& text = Chunk<TChunkzTXt>(image);
    EXPECT_EQ(text.Text(), "");
    TPNGObject reloaded;
    LoadFromBytes(reloaded, SaveToBytes(image));
    EXPECT_EQ(Chunk<TChunkzTXt>(reloaded).Text(), " ");
}

TEST(PngText, CompressedTextBeyondTheCapLoadsEmpty)
{
    // The text is one character past PngMaxTextSize, so the inflated text is dropped while the
    // keyword before the stream still loads.
    const std::string huge(PngMaxTextSize + 1, 'z');
    TBytes data = {'B', 'i', 'g', 0, 0};
    const TBytes deflated = Deflate(TBytes(huge.begin(), huge.end()));
    data.insert(data.end(), deflated.begin(), deflated.end());
    TPNGObject image;
    LoadFromBytes(image, WithChunks(8, 0, {{"zTXt", data}}));
    EXPECT_EQ(Chunk<TChunkzTXt>(image).Text(), "");
    EXPECT_EQ(Chunk<TChunkzTXt>(image).Keyword(), "Big");
}

} // namespace
