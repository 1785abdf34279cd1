/*
 * Builds icon files byte by byte in the standard ICO layout and checks how TIcon loads, draws,
 * saves, passes through form data and rejects them. Put writes little-endian integers. ImageData
 * makes one image as a bitmap header, an optional palette, bottom-up colour rows and a one-bit
 * mask. IconFile puts a directory of 16-byte entries in front of those blocks. Load and Saved move
 * bytes through a TMemoryStream, and DrawnPixels samples a drawn icon at a masked spot and an
 * opaque one; the broken-file test patches single bytes at offsets that follow from this layout.
 */
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Writes the low `bytes` bytes of value, least significant first, so Put(out, 334, 2) appends 0x4E
// then 0x01.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A square image of one colour (0xRRGGBB) whose top-left quarter is see-through.
struct TestImage {
    int Size;
    int BitCount; // 4 or 24
    std::uint32_t Colour;
};

// The header is 40 bytes long. Its height is twice the size because the colour rows and the mask
// rows are stacked. It has one plane, the bit count, and six zero fields, so there is no
// compression and no palette count.
std::vector<std::uint8_t> ImageData(const TestImage& image)
{
    std::vector<std::uint8_t> out;
    const int n = image.Size;
    for (const std::uint32_t value : {40u, std::uint32_t(n), std::uint32_t(2 * n)})
        Put(out, value, 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(image.BitCount), 2);
    for (int i = 0; i < 6; ++i)
        Put(out, 0, 4);
    // Marks the top-left quarter; for size 16 that is every pixel with x and y below 8.
    const auto clear = [n](int x, int y) { return x < n / 2 && y < n / 2; };
    // A 4-bit image carries a 16-entry palette of four-byte entries written low byte first, so
    // 0xFF0000 is stored as 00 00 FF, that is blue, green, red.
    if (image.BitCount == 4) {
        Put(out, image.Colour, 4); // index 0; the others black
        for (int i = 1; i < 16; ++i)
            Put(out, 0, 4);
    }
    // Rows are padded to a multiple of four bytes: 16 pixels at 4 bits give 8 bytes, and 32 pixels
    // at 24 bits give 96.
    const int stride = (n * image.BitCount + 31) / 32 * 4;
    // The bottom row is written first, as the format stores rows.
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < n; ++x) {
            // In the 4-bit case, the clear quarter uses palette index 1, which is black, and the
            // rest uses index 0; an even x goes in the high nibble. In the 24-bit case, clear
            // pixels stay zero and the others get the colour, low byte first.
            if (image.BitCount == 4)
                row[x / 2] |= static_cast<std::uint8_t>((clear(x, y) ? 1 : 0) << (x % 2 ? 0 : 4));
            else if (!clear(x, y))
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = static_cast<std::uint8_t>(image.Colour >> (8 * c));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // The mask has one bit per pixel, set where the image is see-through, with the leftmost pixel
    // in the most significant bit; 16 and 32 pixels both need 4 bytes per row.
    const int maskStride = (n + 31) / 32 * 4;
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < n; ++x)
            if (clear(x, y))
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Lays out the six-byte header (reserved 0, type 1, image count). Then comes one 16-byte entry per
// image giving width, height, planes, bit count, byte size and file offset, followed by the image
// blocks in the same order.
std::vector<std::uint8_t> IconFile(const std::vector<TestImage>& images)
{
    std::vector<std::uint8_t> file;
    Put(file, 0, 2);
    Put(file, 1, 2);
    Put(file, static_cast<std::uint32_t>(images.size()), 2);
    std::vector<std::vector<std::uint8_t>> data;
    // Image data starts right after the directory, at 6 + 16 × 2 = 38 for two images. The 16-pixel
    // 4-bit image takes 40 + 64 + 128 + 64 = 296 bytes, so the second image starts at 334.
    std::size_t offset = 6 + 16 * images.size();
    for (const TestImage& image : images) {
        data.push_back(ImageData(image));
        // Width and height take one byte each.
        Put(file, static_cast<std::uint32_t>(image.Size), 1);
        Put(file, static_cast<std::uint32_t>(image.Size), 1);
        // The colour count and the reserved byte, both zero.
        Put(file, 0, 2);
        Put(file, 1, 2);
        Put(file, static_cast<std::uint32_t>(image.BitCount), 2);
        Put(file, static_cast<std::uint32_t>(data.back().size()), 4);
        Put(file, static_cast<std::uint32_t>(offset), 4);
        offset += data.back().size();
    }
    for (const auto& block : data)
        file.insert(file.end(), block.begin(), block.end());
    return file;
}

// An empty vector writes nothing, so the load sees an empty stream; the position is reset so
// LoadFromStream starts at the first byte.
void Load(TIcon& icon, const std::vector<std::uint8_t>& file)
{
    TMemoryStream stream;
    if (!file.empty())
        stream.WriteBuffer(file.data(), file.size());
    stream.SetPosition(0);
    icon.LoadFromStream(stream);
}

std::vector<std::uint8_t> Saved(TIcon& icon)
{
    TMemoryStream stream;
    icon.SaveToStream(stream);
    return {stream.Memory(), stream.Memory() + stream.Size()};
}

// Draws the icon on lime and gives the pixel colours at the see-through corner and elsewhere.
std::pair<TColor, TColor> DrawnPixels(TIcon& icon)
{
    TBitmap target;
    target.SetSize(icon.Width(), icon.Height());
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect(Rect(0, 0, icon.Width(), icon.Height()));
    target.Canvas()->Draw(0, 0, &icon);
    // Point (2,2) lies in the masked quarter, and the point three in from the bottom-right corner
    // lies in the opaque rest; lime at the first point shows the mask took effect.
    return {target.Canvas()->Pixels(2, 2), target.Canvas()->Pixels(icon.Width() - 3, icon.Height() - 3)};
}

const std::vector<std::uint8_t>& TwoImageFile()
{
    // Built once and shared, because the tests compare saved output against these exact bytes.
    static const std::vector<std::uint8_t> file = IconFile({{16, 4, 0xFF0000}, {32, 24, 0x0000FF}});
    return file;
}

TEST(Icon, TheImageNearestTheSystemSizeIsShownThroughItsMaskAndTheFileSavedAsLoaded)
{
    TIcon icon;
    Load(icon, TwoImageFile());
    EXPECT_EQ(icon.ImageCount(), 2);
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
    EXPECT_TRUE(icon.Transparent());
    // The 32-pixel 24-bit image is the one drawn, so the opaque pixel is its blue.
    EXPECT_EQ(DrawnPixels(icon), std::make_pair(clLime, clBlue));
    // Saving gives back the whole file, including both images, not only the one shown.
    EXPECT_EQ(Saved(icon), TwoImageFile());
    EXPECT_THROW(icon.SetWidth(16), EInvalidGraphicOperation);

    TIcon small;
    Load(small, IconFile({{16, 4, 0xFF0000}}));
    EXPECT_EQ(small.Width(), 16);
    EXPECT_EQ(DrawnPixels(small), std::make_pair(clLime, clRed)) << "from the 4-bit palette";
}

TEST(Icon, APictureKeepsAnIconInFormData)
{
    RegisterIconGraphic();
    EXPECT_EQ(TPicture::GraphicClassForExtension("ICO"), TIcon::StaticClass());
    TImage image(nullptr);
    image.SetName("Image1");
    TIcon icon;
    Load(icon, TwoImageFile());
    image.Picture()->SetGraphic(&icon);

    TImage copy(nullptr);
    (void)ReadComponentText(WriteComponentText(&image), &copy);
    auto* read = dynamic_cast<TIcon*>(copy.Picture()->Graphic());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ImageCount(), 2);
    EXPECT_EQ(Saved(*read), TwoImageFile());
}

TEST(Icon, AnIconMadeFromAHandleSavesAsAFileThatLoadsBack)
{
    TIcon loaded;
    Load(loaded, TwoImageFile());
    TIcon fromHandle;
    fromHandle.SetHandle(CopyIcon(loaded.Handle()));
    EXPECT_EQ(fromHandle.Width(), 32);
    EXPECT_EQ(fromHandle.ImageCount(), 1);

    TIcon copy;
    Load(copy, Saved(fromHandle));
    EXPECT_EQ(copy.Width(), 32);
    EXPECT_EQ(DrawnPixels(copy), std::make_pair(clLime, clBlue));

    const HICON released = copy.ReleaseHandle();
    EXPECT_TRUE(copy.Empty());
    EXPECT_TRUE(DestroyIcon(released));
}

TEST(Icon, BrokenFilesAreRefusedAndTheIconKept)
{
    const std::vector<std::uint8_t> good = TwoImageFile();
    const auto patched = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> file = good;
        file[at] = value;
        return file;
    };
    // Reads the low two bytes of the offset field in the second directory entry (entry at 22,
    // field at +12), which here is 334.
    const std::size_t secondImage = good[6 + 16 + 12] | (good[6 + 16 + 13] << 8);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    // Each case changes one thing: the type field, the image count, the top byte of the second
    // offset, or the file length. The last three change the second image's header: its width
    // becomes 4128, its bit count 7, or its compression field 1.
    const std::vector<Case> cases{
        {"empty", {}},
        {"a cursor file", patched(2, 2)},
        {"no images", patched(4, 0)},
        {"image beyond the file", patched(6 + 16 + 15, 0x7F)},
        {"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 200)},
        {"too wide", patched(secondImage + 5, 0x10)},
        {"unknown depth", patched(secondImage + 14, 7)},
        {"compressed", patched(secondImage + 16, 1)},
    };
    // A valid 16-pixel icon is loaded first, so each failed load can be checked to leave it
    // unchanged.
    TIcon icon;
    Load(icon, IconFile({{16, 4, 0xFF0000}}));
    for (const Case& test : cases) {
        EXPECT_THROW(Load(icon, test.file), EInvalidGraphic) << test.name;
        EXPECT_EQ(icon.Width(), 16) << test.name;
    }
}

} // namespace
