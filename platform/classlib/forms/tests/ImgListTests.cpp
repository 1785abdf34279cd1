/*
 * Exercises the image list: one call adds a strip as several fixed-size images, and a key colour
 * turns into a mask. The tests draw images transparently, enabled or embossed, replace and delete
 * them, notify registered change links, and round-trip the list through form text and raw stream
 * data. The helpers build an 8x4 strip holding two 4x4 images, and a target canvas filled with one
 * colour. Each test draws into the target and reads single pixels back to see which colour won.
 */
#include "platform/classlib/core/FormReader.h"
#include "platform/classlib/core/FormWriter.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Two 4x4 images side by side: red with a fuchsia (see-through) corner, and blue.
std::unique_ptr<TBitmap> TwoImages()
{
    // The 8-pixel width holds exactly two 4-pixel-wide images, so one AddMasked call on a 4x4 list
    // yields two entries.
    auto strip = std::make_unique<TBitmap>();
    strip->SetSize(8, 4);
    TCanvas* canvas = strip->Canvas();
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(Rect(0, 0, 4, 4));
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(Rect(4, 0, 8, 4));
    // This is set after the red fill, so only the top-left pixel of the first image carries the
    // key colour.
    canvas->SetPixels(0, 0, clFuchsia);
    return strip;
}

// Any pixel a draw leaves alone reads back as the fill colour, which is how the tests tell
// untouched pixels from drawn ones.
std::unique_ptr<TBitmap> WhiteCanvas(int width, int height, TColor color = clWhite)
{
    auto target = std::make_unique<TBitmap>();
    target->SetSize(width, height);
    target->Canvas()->Brush()->SetColor(color);
    target->Canvas()->FillRect(Rect(0, 0, width, height));
    return target;
}

TEST(ImageList, MaskedImagesDrawTransparentlyWhereTheirKeyColourWas)
{
    TImageList list(nullptr, 4, 4);
    const auto strip = TwoImages();
    // AddMasked returns the index of the first image it added, and the strip's two images land at
    // 0 and 1.
    EXPECT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);
    EXPECT_EQ(list.Count(), 2);

    const auto target = WhiteCanvas(12, 12);
    // Image 0 covers 2..5 and image 1 covers 6..9, so (2,2) is image 0's key pixel, (3,2) is its
    // red and (9,9) is image 1's last blue pixel.
    list.Draw(target->Canvas(), 2, 2, 0);
    list.Draw(target->Canvas(), 6, 6, 1);
    list.Draw(target->Canvas(), 0, 0, 2); // out of range: nothing
    TCanvas* canvas = target->Canvas();
    EXPECT_EQ(canvas->Pixels(2, 2), clWhite) << "the key colour is see-through";
    EXPECT_EQ(canvas->Pixels(3, 2), clRed);
    EXPECT_EQ(canvas->Pixels(9, 9), clBlue);
    // The out-of-range draw left (0,0) untouched.
    EXPECT_EQ(canvas->Pixels(0, 0), clWhite);
    list.SetBkColor(clYellow);
    // Drawing over the same spot again with a background colour set fills the key pixel instead of
    // letting the target show.
    list.Draw(canvas, 2, 2, 0);
    EXPECT_EQ(canvas->Pixels(2, 2), clYellow) << "a background colour fills the see-through parts";

    // This copy of the strip has its first image painted green from (1,1) to (3,3), so its top row
    // and left column stay red and (0,0) keeps the key colour.
    auto green = TwoImages();
    green->Canvas()->Brush()->SetColor(clGreen);
    green->Canvas()->FillRect(Rect(1, 1, 4, 4));
    // Image 1 is replaced by the bitmap's leftmost 4x4 image, masked by the same key, so drawing
    // index 1 shows green inside and red along the top row.
    list.ReplaceMasked(1, green.get(), clFuchsia);
    const auto replaced = WhiteCanvas(4, 4);
    // clNone switches the background fill off again, so the key pixel shows the white target.
    list.SetBkColor(clNone);
    list.Draw(replaced->Canvas(), 0, 0, 1);
    EXPECT_EQ(replaced->Canvas()->Pixels(0, 0), clWhite) << "replaced with its own mask";
    EXPECT_EQ(replaced->Canvas()->Pixels(2, 2), clGreen);
    EXPECT_EQ(replaced->Canvas()->Pixels(1, 0), clRed);
    // Index 2 is past the list's two images, so the replacement is refused.
    EXPECT_THROW(list.ReplaceMasked(2, green.get(), clFuchsia), EInvalidOperation);

    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    // Changing the width clears the one remaining image, and Delete on the empty list then throws.
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0) << "a new size empties the list";
    EXPECT_THROW(list.Delete(0), EInvalidOperation);
}

TEST(ImageList, DisabledImagesAreEmbossedInTheButtonColours)
{
    // The image is white with a navy square at 2..3, and white is the key, so only the square is
    // opaque.
    TImageList list(nullptr, 6, 6);
    TBitmap image;
    image.SetSize(6, 6);
    image.Canvas()->Brush()->SetColor(clWhite);
    image.Canvas()->FillRect(Rect(0, 0, 6, 6));
    image.Canvas()->Brush()->SetColor(clNavy);
    image.Canvas()->FillRect(Rect(2, 2, 4, 4)); // a 2x2 dark square
    ASSERT_EQ(list.AddMasked(&image, clWhite), 0);

    // A lime background tells untouched pixels apart from the white key colour.
    const auto target = WhiteCanvas(10, 10, clLime);
    // The final false draws the image disabled. The square's pixels come out in the shadow colour,
    // while (4,4), just past the square's corner, gets the highlight. The values are compared
    // after ColorToRGB so that system colour constants can match plain pixel colours.
    list.Draw(target->Canvas(), 0, 0, 0, false);
    TCanvas* canvas = target->Canvas();
    EXPECT_EQ(ColorToRGB(canvas->Pixels(2, 2)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(3, 3)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(4, 4)), ColorToRGB(clBtnHighlight)) << "the highlight below and right";
    EXPECT_EQ(canvas->Pixels(1, 1), clLime) << "the rest shows through";
    EXPECT_EQ(canvas->Pixels(5, 2), clLime);
}

TEST(ImageList, ChangeLinksHearOfChangesUntilTheyLeave)
{
    // The list lives on the heap so reset can free it while the link is still alive.
    auto list = std::make_unique<TImageList>(nullptr, 4, 4);
    TChangeLink link;
    std::vector<TObject*> senders;
    link.SetOnChange(TNotifyEvent::FromFunction([&](TObject* sender) { senders.push_back(sender); }));
    // Registering makes the list the link's Sender.
    list->RegisterChanges(&link);
    EXPECT_EQ(link.Sender(), list.get());

    const auto strip = TwoImages();
    (void)list->Add(strip.get(), nullptr);
    list->SetBkColor(clBlack);
    list->Clear();
    // Add, SetBkColor and Clear each notify once, and every notice names the list as sender.
    EXPECT_EQ(senders, (std::vector<TObject*>(3, list.get())));

    list->UnRegisterChanges(&link);
    EXPECT_EQ(link.Sender(), nullptr);
    (void)list->Add(strip.get(), nullptr);
    // The count is still 3, because the unregistered link no longer hears the Add.
    EXPECT_EQ(senders.size(), 3u);

    {
        // This link is destroyed while still registered, and the list is freed afterwards, so the
        // list has to cope with a registered link that has gone away.
        TChangeLink shortLived;
        list->RegisterChanges(&shortLived);
    }
    list->RegisterChanges(&link);
    // Freeing the list clears Sender on the link that is still registered.
    list.reset();
    EXPECT_EQ(link.Sender(), nullptr) << "a freed list lets its links go";
}

TEST(ImageList, FormDataKeepsImagesMasksAndSize)
{
    // Registration lets ReadComponentText build a TImageList from the class name written in the
    // text.
    RegisterImageListClasses();
    TImageList list(nullptr, 4, 4);
    list.SetName("Images");
    const auto strip = TwoImages();
    ASSERT_EQ(list.AddMasked(strip.get(), clFuchsia), 0);

    // The text must carry the image width and the bitmap data block.
    const std::string text = WriteComponentText(&list);
    EXPECT_NE(text.find("Width = 4"), std::string::npos);
    EXPECT_NE(text.find("Bitmap = {"), std::string::npos);
    std::unique_ptr<TComponent> read(ReadComponentText(text));
    // Reading without a root object builds a new component, and the cast checks that it came back
    // as an image list.
    auto* copy = dynamic_cast<TImageList*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Width(), 4);

    const auto target = WhiteCanvas(4, 4);
    copy->Draw(target->Canvas(), 0, 0, 0);
    // Pixel (0,0) was the key colour, so if it stays white the mask survived the round trip, not
    // just the colours.
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), clWhite) << "the mask came back";
    EXPECT_EQ(target->Canvas()->Pixels(1, 0), clRed);
    TBitmap second;
    // GetBitmap copies one image into a bitmap that is one list image wide.
    copy->GetBitmap(1, &second);
    EXPECT_EQ(second.Width(), 4);
    EXPECT_EQ(second.Canvas()->Pixels(2, 2), clBlue);
}

TEST(ImageList, BrokenFormDataIsRefusedAndTheListKept)
{
    // Raw words as this (little-endian) machine stores them.
    struct Case {
        const char* name;
        std::vector<std::uint32_t> words;
    };
    TImageList list(nullptr, 4, 4);
    const auto strip = TwoImages();
    (void)list.Add(strip.get(), nullptr);
    // Each case feeds ReadData a malformed block, and its name says what is wrong with it. A count
    // still at 2 afterwards shows that a refused read leaves the earlier images in place.
    for (const Case& test :
         {Case{"truncated header", {1, 4}}, Case{"zero width", {0, 0, 4}}, Case{"huge images", {1, 5000, 5000}},
          Case{"too many images", {100000, 16, 16}}, Case{"images missing", {2, 4, 4}},
          Case{"block longer than the data", {2, 4, 4, 0x7FFFFFFF}}}) {
        TMemoryStream stream;
        stream.WriteBuffer(test.words.data(), test.words.size() * sizeof(std::uint32_t));
        stream.SetPosition(0);
        EXPECT_THROW(list.ReadData(stream), EStreamError) << test.name;
        EXPECT_EQ(list.Count(), 2) << test.name;
    }
}

} // namespace
