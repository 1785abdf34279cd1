/*
 * Checks the PNG encoder by reading its output with a separate zlib-based reader. The reader
 * checks the signature, every chunk CRC, the chunk order, the IHDR fields, and the inflated
 * scanlines. One test encodes a padded pixel array directly. The other builds a small headless
 * screen with overlapping, shaped, partly off-screen and hidden windows, saves one window and the
 * whole screen, and requires every saved screen pixel to equal ScreenPixel at that point.
 */
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "platform/winapi/gdi/Surface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// A reading of the file that checks what every decoder checks: signature, chunk CRCs, IHDR, and
// the deflated scanlines. Returns the raw scanlines.
std::string DecodeScanlines(const std::string& png, std::uint32_t& width, std::uint32_t& height)
{
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::map<std::string, std::string> chunks;
    std::vector<std::string> order;
    // Each chunk is 12 bytes of framing plus its data; the loop stops when fewer than 12 bytes
    // remain.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        EXPECT_EQ(BigEndian(png, at + 8 + length), crc) << type;
        // Data of one type is appended, so several IDAT chunks would be joined before inflating.
        chunks[type] += data;
        order.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const std::string& header = chunks["IHDR"];
    EXPECT_EQ(header.size(), 13u);
    width = BigEndian(header, 0);
    height = BigEndian(header, 4);
    EXPECT_EQ(header.substr(8), std::string("\x08\x02\x00\x00\x00", 5));
    // Exactly height × (1 + 3 × width) bytes are expected; the size check after uncompress rejects
    // output that is too short.
    std::string raw(static_cast<std::size_t>(height) * (1 + 3 * width), '\0');
    uLongf rawSize = raw.size();
    const std::string& idat = chunks["IDAT"];
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(idat.data()),
                         idat.size()),
              Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    return raw;
}

TEST(PngWriter, WritesEveryPixelAsRgbRowsWithoutFilters)
{
    // Three by two, with a stride wider than the row.
    const std::uint32_t pixels[2][4] = {{0xFF102030, 0x00405060, 0xFF708090, 0xDEADBEEF},
                                        {0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203, 0xDEADBEEF}};
    // A stride of 16 bytes is four words, one more than the width, so each row's last word must
    // not appear in the output.
    const std::string png = EncodePng(3, 2, &pixels[0][0], sizeof pixels[0]);
    std::uint32_t width = 0, height = 0;
    const std::string raw = DecodeScanlines(png, width, height);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    // Two rows of a 0 filter byte and three RGB triples each: 20 bytes. The alpha bytes, including
    // the 0x00 one, leave no trace.
    EXPECT_EQ(raw, std::string("\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90"
                               "\x00\xA0\xB0\xC0\xD0\xE0\xF0\x01\x02\x03",
                               20));
}

TEST(PngWriter, SavesAWindowAndTheScreenAsScreenPixelComposesIt)
{
    HeadlessDisplay display;
    display.SetScreenRect(RECT{0, 0, 64, 48}, RECT{0, 0, 64, 40});
    const auto show = [&](WindowId id, RECT rect, int presentedWidth, int presentedHeight, std::uint32_t pixel) {
        display.CreateTopLevel(id, TopLevelDesc{rect, TopLevelKind::Normal, "", 0});
        display.ShowTopLevel(id, true);
        Surface surface(presentedWidth, presentedHeight);
        surface.Fill(pixel);
        display.Present(id, surface, {RECT{0, 0, presentedWidth, presentedHeight}});
    };
    show(1, RECT{8, 8, 24, 16}, 16, 8, 0xFF00FF00);
    // Partly off the screen on two sides, and only partly ever presented.
    show(2, RECT{-10, 30, 20, 60}, 20, 10, 0xFF0000FF);
    // Over both, let through by its shape only in its top-left corner and a strip.
    show(3, RECT{4, 4, 40, 40}, 36, 36, 0xFFFF0000);
    // In screen terms window 3 shows only (4,4)-(12,12) and the strip x 4..39, y 34..36.
    display.SetShape(3, std::vector<RECT>{RECT{0, 0, 8, 8}, RECT{0, 30, 36, 33}});
    // Hidden, over everything.
    show(4, RECT{0, 0, 64, 48}, 64, 48, 0xFFFFFFFF);
    display.ShowTopLevel(4, false);

    TempDir folder;
    ASSERT_TRUE(display.SaveWindowPng(1, folder / "window.png"));
    ASSERT_TRUE(display.SaveScreenPng(folder / "screen.png"));
    // A missing folder gives false rather than an exception.
    EXPECT_FALSE(display.SaveScreenPng(folder / "missing" / "screen.png"));

    std::uint32_t width = 0, height = 0;
    DecodeScanlines(folder.ReadFile("window.png"), width, height);
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 8u);
    const std::string screen = DecodeScanlines(folder.ReadFile("screen.png"), width, height);
    ASSERT_EQ(width, 64u);
    ASSERT_EQ(height, 48u);
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t pixel = display.ScreenPixel(x, y);
            const char rgb[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                static_cast<char>(pixel)};
            // Row y starts at y × (1 + 3 × 64); one more byte skips the filter byte, then 3 × x
            // reaches the pixel. Every differing pixel is counted, but only the first is reported.
            if (screen.compare(static_cast<std::size_t>(y) * (1 + 3 * 64) + 1 + 3 * x, 3, rgb, 3) != 0 &&
                differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(display.ScreenPixel(0, 0), HeadlessDisplay::DESKTOP_COLOR);
    // Inside window 3's corner shape.
    EXPECT_EQ(display.ScreenPixel(5, 5), 0xFFFF0000u);
    // Outside window 3's shape, so window 1 (x 8..23, y 8..15) shows through.
    EXPECT_EQ(display.ScreenPixel(20, 12), 0xFF00FF00u);
    EXPECT_EQ(display.ScreenPixel(5, 35), 0xFFFF0000u);
    // Below window 3's strip, window 2's presented rows reach down to y 39.
    EXPECT_EQ(display.ScreenPixel(5, 38), 0xFF0000FFu);
    // Inside window 2 but below what it presented, ScreenPixel gives 0 rather than the desktop
    // colour.
    EXPECT_EQ(display.ScreenPixel(5, 45), 0u) << "never presented";
}

} // namespace
