/*
 * Tests drawing PNG images onto a GDI bitmap canvas and moving them between bitmaps, pictures and
 * form data. Each test builds its image in memory with TPngBuilder, often through PaletteImage and
 * Rows, and loads it with LoadFromBytes. It then draws onto a TTestCanvas filled beforehand with
 * one background colour and checks pixel by pixel, so any pixel a draw leaves untouched reads back
 * as that background. A small component class publishes a Picture property so that form text can
 * load a PNG through the graphic registry. LiveGdiObjects counts live GDI objects so a test can
 * confirm that drawing and conversions leave none behind.
 */
#include "libs/png/tests/PngTestSupport.h"

#include "platform/classlib/core/Components.h"
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/rtl/Format.h"
#include "platform/winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Component whose only described property is Picture, so ReadComponentText can fill it from a
// Picture.Data entry once the class is registered.
class TPngPictureHolder : public TComponent {
    CLASSLIB_DECLARE_CLASS;

    explicit TPngPictureHolder(TComponent* owner) : TComponent(owner) {}

    [[nodiscard]] TPicture* Picture() const { return m_picture.get(); }
    // Passes the argument to Assign on the owned picture; the holder's own pointer never changes.
    void SetPicture(TPicture* picture) { m_picture->Assign(picture); }

private:
    // Created with the holder, so Picture() is non-null for the holder's whole life.
    std::unique_ptr<TPicture> m_picture = std::make_unique<TPicture>();
};

namespace {

void DescribePngPictureHolder(TClassBuilder& c)
{
    // Picture is read through Picture() and written through SetPicture when form data names it.
    c.Object("Picture", &TPngPictureHolder::Picture, &TPngPictureHolder::SetPicture);
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TPngPictureHolder, TComponent, ComponentCreator<TPngPictureHolder>, DescribePngPictureHolder)

namespace {

// TColor holds red in the low byte and blue in the third, so 0x0000FF is red and 0xFF0000 blue;
// expected rows compare against these.
constexpr TColor Black = 0x000000;
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;

// GDI objects alive now. The GDI offers no count, so this reads its handle layout (slot index in
// bits 0-23, slot generation in bits 24-47): probe brushes are made until one lands in a slot
// never used before (generation 1); the slots below it, less the freed ones the probes reused,
// hold live objects.
long LiveGdiObjects()
{
    std::vector<HBRUSH> probes;
    // -1 means no generation-1 probe yet; the loop keeps making brushes until one appears.
    long live = -1;
    while (live < 0) {
        HBRUSH probe = CreateSolidBrush(0);
        probes.push_back(probe);
        const auto value = reinterpret_cast<std::uintptr_t>(probe);
        // For example, if the third probe is the first with generation 1 and sits at index 40,
        // live is 40 - 3 = 37.
        if (((value >> 24) & 0xFFFFFF) == 1)
            live = static_cast<long>(value & 0xFFFFFF) - static_cast<long>(probes.size());
    }
    // The probes are deleted only after the count, so they never appear in the caller's numbers.
    for (HBRUSH probe : probes)
        (void)DeleteObject(probe);
    return live;
}

// Joins rows into raw image data, putting a 0 filter-type byte (no filter) before each row:
// Rows({{1, 2}, {3}}) gives {0, 1, 2, 0, 3}.
TBytes Rows(std::initializer_list<TBytes> rows)
{
    TBytes data;
    for (const TBytes& row : rows) {
        data.push_back(0);
        for (const BYTE value : row)
            data.push_back(value);
    }
    return data;
}

void Load(TPNGObject& image, const TBytes& bytes) { LoadFromBytes(image, bytes); }

// A canvas of the given size filled with one colour.
class TTestCanvas {
public:
    // The whole bitmap is filled first, so every pixel a draw skips reads as background.
    TTestCanvas(int width, int height, TColor background)
    {
        m_bitmap.SetSize(width, height);
        m_bitmap.Canvas()->Brush()->SetColor(background);
        m_bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
    }
    void Draw(TGraphic& graphic, const TRect& rect) { m_bitmap.Canvas()->StretchDraw(rect, &graphic); }
    [[nodiscard]] TColor Pixel(int x, int y) { return m_bitmap.Canvas()->Pixels(x, y); }
    // Row y, x from 0 to count - 1.
    [[nodiscard]] std::vector<TColor> Row(int y, int count)
    {
        std::vector<TColor> row;
        for (int x = 0; x < count; ++x)
            row.push_back(Pixel(x, y));
        return row;
    }
    // Lets a test draw through the bitmap's canvas directly, without the stretching in Draw.
    [[nodiscard]] TBitmap& Bitmap() { return m_bitmap; }

private:
    TBitmap m_bitmap;
};

// 3 x 1 palette image of entries red, green, blue, with pixel indexes `indexes`.
TBytes PaletteImage(const TBytes& indexes, const TBytes& transparency)
{
    TPngBuilder builder;
    // Width is the count of indexes, one row high, 8 bits per index.
    builder.Signature().Header(static_cast<std::uint32_t>(indexes.size()), 1, 8, COLOR_PALETTE);
    builder.Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255});
    // An empty list writes no tRNS chunk and the image stays opaque; otherwise entry n gets alpha
    // transparency[n].
    if (!transparency.empty())
        builder.Chunk("tRNS", transparency);
    return builder.ImageData(Rows({indexes})).End().Bytes();
}

// The 2 x 1 red and blue image is stretched into the 4 x 2 rect at (1, 1), so each source pixel
// covers two columns of rows 1 and 2, while row 0 and columns 0 and 5 stay yellow.
TEST(PngDraw, OpaqueImageIsStretchedIntoTheRect)
{
    TPNGObject image;
    Load(image,
         TPngBuilder().Signature().Header(2, 1, 8, COLOR_RGB).ImageData(Rows({{255, 0, 0, 0, 0, 255}})).End().Bytes());
    TTestCanvas canvas(6, 3, Yellow);
    canvas.Draw(image, Rect(1, 1, 5, 3));
    EXPECT_EQ(canvas.Row(0, 6), std::vector<TColor>(6, Yellow));
    for (int y = 1; y < 3; ++y)
        EXPECT_EQ(canvas.Row(y, 6), (std::vector<TColor>{Yellow, Red, Red, Blue, Blue, Yellow})) << y;
}

TEST(PngDraw, SingleTransparentColourLeavesHolesWhereverThatColourIs)
{
    TPNGObject image;
    // Entry 1 (green) is the only transparent one; index 3 is past the palette and draws black.
    Load(image, PaletteImage({0, 1, 2, 1, 3}, {255, 0}));
    ASSERT_EQ(image.TransparencyKind(), TTransparencyKind::tkSingleColor);
    TTestCanvas canvas(10, 2, Yellow);
    // Stretched to 10 x 2, each index covers two columns: 0 red, 1 a yellow hole, 2 blue, 1 a hole
    // again, 3 black.
    canvas.Draw(image, Rect(0, 0, 10, 2));
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(canvas.Row(y, 10),
                  (std::vector<TColor>{Red, Red, Yellow, Yellow, Blue, Blue, Yellow, Yellow, Black, Black}))
            << y;
}

TEST(PngDraw, AlphaIsBlendedOverTheCanvasAtTheImagesOwnSize)
{
    TPNGObject image;
    // Pixels are opaque red, green with alpha 0, and white with alpha 128. The rect is 6 x 2, yet
    // the image lands 3 x 1 at (1, 1): green lets the black through, white at 128/255 over black
    // gives 0x80 in each channel, and row 2 stays black.
    Load(image, TPngBuilder()
                    .Signature()
                    .Header(3, 1, 8, COLOR_RGBALPHA)
                    .ImageData(Rows({{255, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 128}}))
                    .End()
                    .Bytes());
    TTestCanvas canvas(6, 3, Black);
    canvas.Draw(image, Rect(1, 1, 7, 3));
    EXPECT_EQ(canvas.Row(1, 6), (std::vector<TColor>{Black, Red, Black, 0x808080, Black, Black}));
    EXPECT_EQ(canvas.Row(2, 6), std::vector<TColor>(6, Black));
}

TEST(PngDraw, PartiallyTransparentPalettesBlendEveryPixelOfTheRow)
{
    // 1-bit palette 10 pixels wide: entry 0 red half transparent, entry 1 blue opaque.
    TPNGObject image;
    Load(image, TPngBuilder()
                    .Signature()
                    .Header(10, 1, 1, COLOR_PALETTE)
                    .Chunk("PLTE", {255, 0, 0, 0, 0, 255})
                    .Chunk("tRNS", {128})
                    .ImageData(Rows({{0b01000000, 0b01000000}}))
                    .End()
                    .Bytes());
    ASSERT_EQ(image.TransparencyKind(), TTransparencyKind::tkPartial);
    TTestCanvas canvas(12, 1, Black);
    canvas.Draw(image, Rect(0, 0, 12, 1));
    // Red at alpha 128 over black puts 0x80 in the red (low) byte. Blue has no tRNS entry and
    // stays opaque, and columns 10 and 11 lie outside the unstretched 10-pixel image.
    std::vector<TColor> expected(12, 0x000080);
    expected[1] = Blue;
    expected[9] = Blue;
    expected[10] = expected[11] = Black;
    EXPECT_EQ(canvas.Row(0, 12), expected);
}

TEST(PngDraw, PaletteIndexesPastThePaletteDrawAndReadBlackOnEveryPath)
{
    struct TCase {
        const char* Name;
        TBytes Transparency;
    };
    // No tRNS, entry 0 fully transparent, and entry 1 half transparent, one per drawing path;
    // index 200 lies past all three palette entries and must read and draw black, not leave
    // yellow.
    const TCase cases[] = {{"opaque", {}}, {"colour keyed", {0}}, {"blended", {255, 128}}};
    for (const TCase& test : cases) {
        TPNGObject image;
        Load(image, PaletteImage({0, 200}, test.Transparency));
        EXPECT_EQ(image.PixelColor(1, 0), Black) << test.Name;
        TTestCanvas canvas(2, 1, Yellow);
        canvas.Draw(image, Rect(0, 0, 2, 1));
        EXPECT_EQ(canvas.Pixel(1, 0), Black) << test.Name;
    }
}

TEST(PngDraw, DrawingReleasesEveryGdiObject)
{
    const TBytes opaque = PaletteImage({0, 1, 2}, {});
    const TBytes keyed = PaletteImage({0, 1, 2}, {255, 0});
    const TBytes blended = PaletteImage({0, 1, 2}, {255, 128});
    // The canvas is made and read once before the first count, so any objects it creates on first
    // use fall in every count.
    TTestCanvas canvas(8, 8, Yellow);
    (void)canvas.Pixel(0, 0);
    // The count sees one object more.
    const long start = LiveGdiObjects();
    // Checks the counter itself: one extra brush must show as one more object.
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(LiveGdiObjects(), start + 1);
    EXPECT_TRUE(DeleteObject(brush));
    // Each image, copy and bitmap is destroyed at the end of the inner block, before the count is
    // taken again.
    for (const TBytes* bytes : {&opaque, &keyed, &blended}) {
        const long before = LiveGdiObjects();
        {
            TPNGObject image;
            Load(image, *bytes);
            // A stretched draw, a zero-size draw, reading the palette, Assign and AssignTo each
            // get a chance to leave GDI objects behind.
            canvas.Draw(image, Rect(0, 0, 6, 2));
            canvas.Draw(image, Rect(2, 2, 2, 2)); // empty rect
            (void)image.Palette();
            TPNGObject copy;
            copy.Assign(&image);
            TBitmap bitmap;
            image.AssignTo(&bitmap);
        }
        EXPECT_EQ(LiveGdiObjects(), before);
    }
}

TEST(PngDraw, ImageWithoutHeaderDrawsNothing)
{
    // A default TPNGObject has no loaded header; drawing it must neither throw nor touch the
    // canvas.
    TPNGObject image;
    TTestCanvas canvas(2, 2, Yellow);
    EXPECT_NO_THROW(canvas.Draw(image, Rect(0, 0, 2, 2)));
    EXPECT_EQ(canvas.Row(0, 2), std::vector<TColor>(2, Yellow));
}

TEST(PngGraphic, PictureInFormDataLoadsThroughTheRegistryAndDraws)
{
    // Both registrations precede reading: the holder class is found by name in the text, and the
    // data's class-name prefix must resolve to the PNG graphic.
    RegisterPngGraphic();
    RegisterClass(TPngPictureHolder::StaticClass());
    const TBytes png = PaletteImage({0, 1, 2}, {});
    std::string data = "0A54504E474F626A656374"; // "\x0ATPNGObject"
    // Each PNG byte becomes two uppercase hex digits, 255 giving "FF", after the prefix.
    for (std::uint8_t byte : png)
        data += Format("%.2X", {static_cast<int>(byte)});
    std::unique_ptr<TComponent> root(
        ReadComponentText("object Holder: TPngPictureHolder\n  Picture.Data = {\n    " + data + "}\nend\n"));
    auto* holder = dynamic_cast<TPngPictureHolder*>(root.get());
    ASSERT_NE(holder, nullptr);
    auto* image = dynamic_cast<TPNGObject*>(holder->Picture()->Graphic());
    ASSERT_NE(image, nullptr);
    TTestCanvas canvas(3, 1, Yellow);
    // Draw at (0, 0) places the 3 x 1 image unscaled: columns 0 to 2 read red, green, blue.
    canvas.Bitmap().Canvas()->Draw(0, 0, image);
    EXPECT_EQ(canvas.Row(0, 3), (std::vector<TColor>{Red, Green, Blue}));
    EXPECT_EQ(TPicture::GraphicClassForExtension("PNG"), TPNGObject::StaticClass());
}

TEST(PngGraphic, AssigningToAndFromBitmapsKeepsThePixels)
{
    TPNGObject image;
    // Indexes 2, 1, 0 give blue, green, red, and tRNS {0} makes entry 0 (red) fully transparent.
    Load(image, PaletteImage({2, 1, 0}, {0}));
    TBitmap bitmap;
    image.AssignTo(&bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_TRUE(bitmap.Transparent());
    EXPECT_EQ(bitmap.TransparentColor(), Red);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), Blue);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 0), Red);

    TPNGObject back;
    // Read back from an 8-bit bitmap, the PNG gets a 256-entry palette and a tRNS chunk whose key
    // is the bitmap's transparent colour.
    back.Assign(&bitmap);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < back.Chunks().Count(); ++i)
        names.push_back(back.Chunks().Item(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}));
    EXPECT_EQ(back.Chunks().ItemFromClass<TChunkPLTE>()->EntryCount(), 256u);
    EXPECT_EQ(back.TransparentKeyColor(), Red);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(back.PixelColor(x, 0), image.PixelColor(x, 0)) << x;

    // A 24-bit bitmap gives an RGB image of three chunks, and its pixel must survive the trip back
    // to a 24-bit bitmap and a save and reload.
    TBitmap rgb;
    rgb.SetPixelFormat(pf24bit);
    rgb.SetSize(2, 2);
    rgb.Canvas()->SetPixels(1, 1, 0x123456);
    TPNGObject fromRgb;
    fromRgb.Assign(&rgb);
    EXPECT_EQ(fromRgb.HeaderChunk().ColorType(), COLOR_RGB);
    EXPECT_EQ(fromRgb.Chunks().Count(), 3u);
    EXPECT_EQ(fromRgb.PixelColor(1, 1), 0x123456);
    TBitmap again;
    fromRgb.AssignTo(&again);
    EXPECT_EQ(again.PixelFormat(), pf24bit);
    EXPECT_EQ(again.Canvas()->Pixels(1, 1), 0x123456);
    const TBytes saved = SaveToBytes(fromRgb);
    TPNGObject reloaded;
    Load(reloaded, saved);
    EXPECT_EQ(reloaded.PixelColor(1, 1), 0x123456);
}

} // namespace
