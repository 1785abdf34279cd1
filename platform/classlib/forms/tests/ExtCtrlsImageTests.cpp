/*
 * Checks where TImage places its picture and how it paints it, using gtest. HalvesBitmap builds a
 * picture with a known colour in each half and a marked corner pixel. The layout tests compare
 * DestRect for each combination of Stretch, Center and Proportional on a 40 by 40 control, then
 * check AutoSize and what Canvas does for each kind of graphic. The windowed test paints three
 * images on a navy form, checks pixels, injects a click and draws on a canvas.
 */
#include "ControlsTestClasses.h"

#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsIcon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/winapi/gdi/Gdi.h"

#include <memory>

namespace {

// A bitmap whose left half is red and right half blue, with a fuchsia bottom-left corner pixel
// (the colour transparent bitmaps leave out).
std::unique_ptr<TBitmap> HalvesBitmap(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clRed);
    // Integer halving splits the width: for a width of 10, x 0..4 is red and 5..9 is blue. An odd
    // width gives its extra column to blue.
    canvas->FillRect(Rect(0, 0, width / 2, height));
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(Rect(width / 2, 0, width, height));
    // The corner is set after both fills, so it is the only fuchsia pixel.
    canvas->SetPixels(0, height - 1, clFuchsia);
    return bitmap;
}

// One layout row: the three flags, the picture's size, and the DestRect expected on a 40 by 40
// image.
struct DestCase {
    const char* name;
    bool stretch, center, proportional;
    int pictureWidth, pictureHeight;
    TRect expected;
};

TEST(ImageLayout, ThePictureIsPlacedByStretchCenterAndProportional)
{
    // Centring a 10 by 10 picture gives (15,15,25,25). Stretch with Proportional scales 20 by 10
    // by two to 40 by 20, and Center moves it down to top 10. Without Center, 10 by 20 becomes 20
    // by 40 at the origin. Proportional alone halves 80 by 40 to 40 by 20 but never enlarges 8 by
    // 4.
    for (const DestCase& test : {
             DestCase{"own size", false, false, false, 10, 10, Rect(0, 0, 10, 10)},
             DestCase{"centred", false, true, false, 10, 10, Rect(15, 15, 25, 25)},
             DestCase{"stretched", true, false, false, 10, 10, Rect(0, 0, 40, 40)},
             DestCase{"stretched keeping shape", true, true, true, 20, 10, Rect(0, 10, 40, 30)},
             DestCase{"tall keeping shape", true, false, true, 10, 20, Rect(0, 0, 20, 40)},
             DestCase{"too big shrinks when proportional", false, false, true, 80, 40, Rect(0, 0, 40, 20)},
             DestCase{"small stays small when proportional", false, false, true, 8, 4, Rect(0, 0, 8, 4)},
         }) {
        TImage image(nullptr);
        image.SetBounds(0, 0, 40, 40);
        const auto bitmap = HalvesBitmap(test.pictureWidth, test.pictureHeight);
        image.Picture()->SetGraphic(bitmap.get());
        image.SetStretch(test.stretch);
        image.SetCenter(test.center);
        image.SetProportional(test.proportional);
        const TRect actual = image.DestRect();
        EXPECT_TRUE(EqualRect(&actual, &test.expected))
            << test.name << ": " << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom;
    }
}

TEST(ImageLayout, AutoSizeFitsThePictureAndCanvasNeedsABitmap)
{
    TImage image(nullptr);
    // AutoSize is on before the picture arrives, so the control takes the picture's 12 by 7 size.
    image.SetAutoSize(true);
    const auto bitmap = HalvesBitmap(12, 7);
    image.Picture()->SetGraphic(bitmap.get());
    EXPECT_EQ(image.Width(), 12);
    EXPECT_EQ(image.Height(), 7);

    TImage blank(nullptr);
    blank.SetBounds(0, 0, 30, 20);
    (void)blank.Canvas();
    EXPECT_EQ(blank.Picture()->Width(), 30) << "an empty picture becomes a bitmap of the control's size";
    blank.Picture()->SetGraphic(nullptr);
    TIcon icon;
    // The icon gets a 4 by 4 colour bitmap and a 1-bit mask. CreateIconIndirect keeps its own
    // copies, so both are deleted right after.
    const HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr);
    const HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    const ICONINFO info{TRUE, 0, 0, mask, colour};
    icon.SetHandle(CreateIconIndirect(&info));
    (void)DeleteObject(colour);
    (void)DeleteObject(mask);
    blank.Picture()->SetGraphic(&icon);
    // Canvas works only on bitmap pictures, so with an icon it throws EInvalidOperation.
    EXPECT_THROW((void)blank.Canvas(), EInvalidOperation);
}

class ImageControlTest : public ControlsFixture {};

// plain shows the 10 by 10 picture at its corner, stretched fills its 40 by 40, and clear is
// centred at 15..25 and leaves its fuchsia corner out. A click on stretched must reach its
// OnClick.
TEST_F(ImageControlTest, PaintsStretchedCentredAndTransparentPicturesAndClicks)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    form.SetColor(clNavy);
    auto* plain = new TImage(&form);
    plain->SetBounds(10, 10, 40, 40);
    auto* stretched = new TImage(&form);
    stretched->SetBounds(60, 10, 40, 40);
    stretched->SetStretch(true);
    auto* clear = new TImage(&form);
    clear->SetBounds(110, 10, 40, 40);
    clear->SetCenter(true);
    clear->SetTransparent(true);
    const auto bitmap = HalvesBitmap(10, 10);
    for (TImage* image : {plain, stretched, clear}) {
        image->Picture()->SetGraphic(bitmap.get());
        image->SetParent(&form);
    }
    int clicks = 0;
    stretched->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
    form.Show();
    ASSERT_TRUE(PumpUntil([&] { return Shown(*plain, POINT{7, 2}) == Rgb(clBlue); }));

    EXPECT_EQ(Shown(*plain, POINT{20, 20}), Rgb(clNavy)) << "beyond the picture";
    EXPECT_EQ(Shown(*plain, POINT{0, 9}), Rgb(clFuchsia)) << "opaque pictures keep every colour";
    EXPECT_EQ(Shown(*stretched, POINT{5, 35}), Rgb(clRed));
    EXPECT_EQ(Shown(*stretched, POINT{35, 5}), Rgb(clBlue));
    EXPECT_EQ(Shown(*clear, POINT{16, 16}), Rgb(clRed));
    EXPECT_EQ(Shown(*clear, POINT{23, 16}), Rgb(clBlue));
    // In clear, (15,24) is picture pixel (0,9), the fuchsia corner, so the navy form shows
    // through. (16,16) maps to (1,1), which is red, and (23,16) maps to (8,1), which is blue.
    EXPECT_EQ(Shown(*clear, POINT{15, 24}), Rgb(clNavy)) << "the transparent colour shows the form";
    EXPECT_EQ(Shown(*clear, POINT{5, 5}), Rgb(clNavy));

    m_display->InjectClick(Id(form), InTopLevel(*stretched, POINT{20, 20}));
    ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));

    // Drawing on the canvas shows at once.
    plain->Canvas()->Brush()->SetColor(clYellow);
    // Drawing on the image's canvas must repaint the control without any further call.
    plain->Canvas()->FillRect(Rect(0, 0, 10, 10));
    ASSERT_TRUE(PumpUntil([&] { return Shown(*plain, POINT{2, 2}) == Rgb(clYellow); }));
}

} // namespace
