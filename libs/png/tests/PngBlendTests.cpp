/*
 * Checks the alpha blend that draws a loaded image onto a 32-bit surface. BlendChannel mixes one
 * channel. BlendImageOver walks the image's rows and takes each pixel's alpha either from the
 * pixel itself or from its palette entry's tRNS value.
 */
#include "libs/png/PngBlend.h"
#include "libs/png/PngCodec.h"
#include "libs/png/tests/PngTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PngBlend, ChannelsMixByAlpha)
{
    // Alpha 255 yields the source whatever the destination, and alpha 0 keeps the destination. 255
    // over 0 at alpha 128 gives 255 × 128 / 255 = 128.
    for (int value = 0; value < 256; ++value) {
        const auto v = static_cast<std::uint8_t>(value);
        ASSERT_EQ(BlendChannel(255, v, 77), v);
        ASSERT_EQ(BlendChannel(0, 77, v), v);
    }
    EXPECT_EQ(BlendChannel(128, 255, 0), 128);
}

TEST(PngBlend, RgbaPixelsBlendOverTheSurface)
{
    // One row: opaque red, transparent, half-transparent white.
    TPNGObject image;
    LoadFromBytes(image, TPngBuilder()
                             .Signature()
                             .Header(3, 1, 8, COLOR_RGBALPHA)
                             .ImageData({0, 255, 0, 0, 255, 9, 9, 9, 0, 255, 255, 255, 128})
                             .End()
                             .Bytes());
    std::vector<std::uint8_t> surface(3 * 4, 0);
    surface[4] = 50;
    BlendImageOver(image, surface.data(), 12);
    // Surface bytes run blue, green, red, so opaque red lands as 0, 0, 255. The alpha-0 pixel
    // leaves its 50, and white at 128 over 0 gives 128.
    EXPECT_EQ(std::vector<std::uint8_t>(surface.begin(), surface.begin() + 3), (std::vector<std::uint8_t>{0, 0, 255}));
    EXPECT_EQ(surface[4], 50);
    EXPECT_EQ(surface[8], 128);
}

TEST(PngBlend, PalettePixelsTakeTheirEntrysAlphaAndStopAtTheImageWidth)
{
    // 10 pixels of 1-bit palette: index 1 (white, alpha 0) at even x, index 0 (blue, opaque) at odd x.
    TPNGObject image;
    LoadFromBytes(image, TPngBuilder()
                             .Signature()
                             .Header(10, 1, 1, COLOR_PALETTE)
                             .Chunk("PLTE", {0, 0, 255, 255, 255, 255})
                             .Chunk("tRNS", {255, 0})
                             .ImageData({0, 0xAA, 0x80})
                             .End()
                             .Bytes());
    EXPECT_EQ(image.TransparencyKind(), TTransparencyKind::tkSingleColor);
    std::vector<std::uint8_t> surface(11 * 4, 7);
    BlendImageOver(image, surface.data(), 11 * 4);
    // Data byte 0xAA holds indexes 1, 0, 1, 0, ... from its top bit. Only the opaque blue pixels
    // write 255 into their first byte, which is blue.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(surface[x * 4], x % 2 ? 255 : 7) << x;
    EXPECT_EQ(surface[10 * 4], 7) << "past the image's width";
}

} // namespace
