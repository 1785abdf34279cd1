// The committed stock glyphs are exactly what the code draws, and they are bitmaps of the shape
// the bit button cuts into cells.

#include "tools/stockglyphs/lib/StockGlyphArt.h"

#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The glyphs are compared against the committed files under assets/controls in the source tree.
const std::filesystem::path Assets = std::filesystem::path(MODEM_SOURCE_DIR) / "assets" / "controls";

// Reads the whole file as raw bytes, so the comparison is exact.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Saves the bitmap to memory and returns those bytes, so they can be compared with the file on
// disk.
std::string Saved(TBitmap& bitmap)
{
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TEST(StockGlyphArt, CommittedGlyphsAreWhatTheCodeDraws)
{
    const auto glyphs = DrawStockGlyphs();
    ASSERT_EQ(glyphs.size(), 10u);
    for (const TStockGlyphArt& glyph : glyphs) {
        SCOPED_TRACE(glyph.resourceName);
        // A byte-for-byte comparison: any change to the drawing code fails here until the assets
        // are drawn again.
        EXPECT_EQ(ReadFile(Assets / (glyph.resourceName + ".bmp")), Saved(*glyph.bitmap))
            << "regenerate with the target regenerate_stock_glyphs";
    }
}

TEST(StockGlyphArt, EachGlyphIsTwoCellsOn256ColoursWithTheTransparentColourBottomLeft)
{
    for (const TStockGlyphArt& glyph : DrawStockGlyphs()) {
        SCOPED_TRACE(glyph.resourceName);
        TBitmap& bitmap = *glyph.bitmap;
        EXPECT_EQ(bitmap.Width(), 32);
        EXPECT_EQ(bitmap.Height(), 16);
        EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
        EXPECT_EQ(bitmap.TransparentColor(), StockGlyphTransparentColour());
        // Both cells hold a picture, and the disabled one shows no colour of the first.
        int drawn[2] = {0, 0};
        // Counts the non-transparent pixels of each cell: x / 16 is 0 for the picture (x 0..15)
        // and 1 for the disabled look (x 16..31).
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                const TColor colour = bitmap.Canvas()->Pixels(x, y);
                if (colour == StockGlyphTransparentColour())
                    continue;
                ++drawn[x / 16];
                if (x >= 16) {
                    const COLORREF rgb = ColorToRGB(colour);
                    // Each drawn pixel of the disabled cell must be a grey, with red, green and
                    // blue all equal.
                    EXPECT_TRUE(GetRValue(rgb) == GetGValue(rgb) && GetGValue(rgb) == GetBValue(rgb)) << x << "," << y;
                }
            }
        EXPECT_GT(drawn[0], 20);
        // The disabled cell must have more pixels than the picture, because it adds a white copy
        // shifted one pixel down and right beneath the grey silhouette.
        EXPECT_GT(drawn[1], drawn[0]);
    }
}

} // namespace
