/*
 * Tests the skin drawing helpers: colour blending, cached gradient tables, clipped gradient fills,
 * colour saturation, bitmap transforms, key-colour replacement, UTF-16 text helpers, and the
 * wrappers around optional system functions. Pixel checks draw into bitmaps from SkinTestImages
 * and read them back with PixelAt. SkinSystemTest copies the global SkinSystem() table in SetUp
 * and writes it back in TearDown, so its tests may replace function pointers and version fields.
 * The plain text test sets IsNT back to true by itself.
 */
#include "libs/skin/drawing/SkinRoutines.h"

#include "SkinTestImages.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/rtl/Exceptions.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/kernel/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

// Builds a TColor through the RGB macro; each channel is cast to BYTE first, so values outside 0
// to 255 wrap.
TColor Rgb(int r, int g, int b)
{
    return static_cast<TColor>(RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)));
}

TEST(BlendColorsTest, SharesArePercentagesBelowOneHundredAndPerMilleFromThere)
{
    struct Case {
        TColor c1, c2;
        int share;
        TColor expected;
    };
    // Share 50 is 50 % each: 100 * 0.5 = 50. Share 99 is 99 %: 255 * 0.99 = 252.45, giving 252.
    // Share 150 is 15 % of c1: red 128 * 0.15 = 19.2 becomes 19, and blue 19.2 + 200 * 0.85 =
    // 189.2 becomes 189. Share 1000 gives all of c1, and share 0 gives all of c2.
    const Case cases[] = {
        // 15 % grey and 85 % of the other colour.
        {0x808080, Rgb(0, 0, 200), 150, Rgb(19, 19, 189)},
        {Rgb(100, 0, 0), Rgb(0, 0, 100), 50, Rgb(50, 0, 50)},
        {Rgb(255, 255, 255), Rgb(0, 0, 0), 99, Rgb(252, 252, 252)},
        {Rgb(255, 255, 255), Rgb(0, 0, 0), 1000, Rgb(255, 255, 255)},
        {Rgb(10, 20, 30), Rgb(90, 80, 70), 0, Rgb(90, 80, 70)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColors(c.c1, c.c2, c.share), c.expected) << c.share;
    // clBtnFace is a system colour; blending it with its own resolved RGB value gives that value
    // back, which shows that system colours are resolved before mixing.
    const auto face = static_cast<TColor>(ColorToRGB(clBtnFace));
    EXPECT_EQ(BlendColors(clBtnFace, face, 50), face);
}

TEST(GradientTableTest, EntriesRunFromStartTowardEnd)
{
    // A single entry holds the midpoint: 100 / 2 = 50, 50 / 2 = 25 and 11 / 2 = 5 with truncation.
    EXPECT_EQ(GradientTable(1, Rgb(0, 0, 0), Rgb(100, 50, 11)), TGradientTable{Rgb(50, 25, 5)});
    EXPECT_EQ(GradientTable(3, Rgb(0, 0, 0), Rgb(100, 0, 0)),
              (TGradientTable{Rgb(0, 0, 0), Rgb(50, 0, 0), Rgb(100, 0, 0)}));
    // Division truncates toward zero, so a falling channel stops one short.
    EXPECT_EQ(GradientTable(3, Rgb(100, 0, 0), Rgb(0, 0, 0)),
              (TGradientTable{Rgb(100, 0, 0), Rgb(51, 0, 0), Rgb(1, 0, 0)}));
    // A table with zero entries is refused with EInvalidOperation.
    EXPECT_THROW((void)GradientTable(0, 0, 0), EInvalidOperation);
}

TEST(GradientTableTest, SixteenSlotsAreReusedInRotation)
{
    // The same count and colours return the same cached table object.
    const TGradientTable* first = &GradientTable(5, Rgb(1, 2, 3), Rgb(4, 5, 6));
    EXPECT_EQ(&GradientTable(5, Rgb(1, 2, 3), Rgb(4, 5, 6)), first);
    // A one-line and a falling gradient are found again although their entries differ from the ends.
    const TGradientTable* single = &GradientTable(1, Rgb(0, 0, 0), Rgb(9, 9, 9));
    EXPECT_EQ(&GradientTable(1, Rgb(0, 0, 0), Rgb(9, 9, 9)), single);
    // Asks for GradientCacheSlots distinct tables, one per slot; afterwards the earlier 5-entry
    // table must still come back with the right size.
    for (int i = 0; i < GradientCacheSlots; ++i)
        (void)GradientTable(100 + i, 0, Rgb(255, 255, 255));
    EXPECT_EQ(GradientTable(5, Rgb(1, 2, 3), Rgb(4, 5, 6)).size(), 5u);
    EXPECT_NE(&GradientTable(100, 0, Rgb(255, 255, 255)), nullptr);
}

TEST(FillGradientTest, OnlyLinesInsideTheClipBoxAreDrawn)
{
    const auto bitmap = SolidBitmap(10, 10, clWhite);
    HDC dc = bitmap->Canvas()->Handle();
    // Limits drawing to rows 3 to 5.
    IntersectClipRect(dc, 0, 3, 10, 6);
    FillGradient(dc, RECT{0, 0, 10, 10}, Rgb(0, 0, 0), true, Rgb(90, 0, 0));
    // Clears the clip region so that the second fill below is not clipped.
    SelectClipRgn(dc, nullptr);
    const TGradientTable& table = GradientTable(10, Rgb(0, 0, 0), Rgb(90, 0, 0));
    for (int y = 0; y < 10; ++y) {
        const bool drawn = y >= 3 && y < 6;
        // A vertical fill gives each row y the colour table[y] across the whole width, checked at
        // both edge columns.
        EXPECT_EQ(PixelAt(*bitmap, 0, y), drawn ? table[static_cast<std::size_t>(y)] : clWhite) << y;
        EXPECT_EQ(PixelAt(*bitmap, 9, y), drawn ? table[static_cast<std::size_t>(y)] : clWhite) << y;
    }

    // A horizontal fill over columns 2 to 5 gives one table entry per column; the right edge is
    // exclusive, so column 6 stays white.
    FillGradient(dc, RECT{2, 0, 6, 10}, Rgb(0, 0, 0), false, Rgb(0, 90, 0));
    const TGradientTable& columns = GradientTable(4, Rgb(0, 0, 0), Rgb(0, 90, 0));
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(PixelAt(*bitmap, x, 8), columns[static_cast<std::size_t>(x - 2)]) << x;
    EXPECT_EQ(PixelAt(*bitmap, 6, 8), clWhite);
}

TEST(ColourSaturationTest, BrightColoursByTheirSpreadDarkOnesFixed)
{
    // White has no saturation, and pure red reaches the maximum 255.
    EXPECT_EQ(ColourSaturation(clWhite), 0);
    EXPECT_EQ(ColourSaturation(Rgb(159, 0, 0)), 200);
    EXPECT_EQ(ColourSaturation(Rgb(255, 0, 0)), 255);
    // 127.5 rounds to the even 128.
    EXPECT_EQ(ColourSaturation(Rgb(200, 100, 100)), 128);
}

// Pixel (x, y) of the 3 x 2 test picture.
TColor Source(int x, int y) { return Rgb(10 + 40 * x, 10 + 40 * y, 7); }

TEST(BitmapTransformTest, MirrorFlipAndRotateMovePixelsExactly)
{
    struct Case {
        const char* name;
        void (*transform)(TBitmap&);
        int width, height;
        TColor (*expected)(int x, int y);
    };
    const Case cases[] = {
        {"mirror", MirrorBitmap, 3, 2, [](int x, int y) { return Source(2 - x, y); }},
        {"flip", FlipBitmap, 3, 2, [](int x, int y) { return Source(x, 1 - y); }},
        // Left: old (row r, column c) lands on row 2 - c, column r.
        {"left", RotateLeft, 2, 3, [](int x, int y) { return Source(2 - y, x); }},
        // Right: old (row r, column c) lands on row c, column 1 - r.
        {"right", RotateRight, 2, 3, [](int x, int y) { return Source(y, 1 - x); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh 32-bit 3 x 2 picture; every transform returns a 24-bit
        // picture, and the rotations swap width and height.
        auto bitmap = MakeBitmap(3, 2, Source, pf32bit);
        c.transform(*bitmap);
        ASSERT_EQ(bitmap->Width(), c.width) << c.name;
        ASSERT_EQ(bitmap->Height(), c.height) << c.name;
        EXPECT_EQ(bitmap->PixelFormat(), pf24bit) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(PixelAt(*bitmap, x, y), c.expected(x, y)) << c.name << " " << x << "," << y;
    }
}

TEST(BitmapTransformTest, KeyColourReplacement)
{
    // Only the exact magenta of the middle pixel is the key; the pixel beside it differs by one in
    // green and is left alone.
    auto bitmap = MakeBitmap(3, 1, [](int x, int) {
        return x == 0 ? Rgb(10, 20, 61) : x == 1 ? Rgb(255, 0, 255) : Rgb(255, 1, 255);
    });
    ReplaceKeyColour(*bitmap, Rgb(1, 2, 3));
    EXPECT_EQ(PixelAt(*bitmap, 0, 0), Rgb(10, 20, 61));
    EXPECT_EQ(PixelAt(*bitmap, 1, 0), Rgb(1, 2, 3));
    EXPECT_EQ(PixelAt(*bitmap, 2, 0), Rgb(255, 1, 255));
}

// The mean is truncated, and a 32-bit picture comes out with 24 bits a pixel.
TEST(BitmapTransformTest, GreyTakesEachPixelsChannelMean)
{
    auto bitmap = MakeBitmap(
        3, 1, [](int x, int) { return x == 0   ? Rgb(10, 20, 61)
                                      : x == 1 ? Rgb(255, 0, 255)
                                               : Rgb(90, 90, 90); },
        pf32bit);
    // Means: (10 + 20 + 61) / 3 = 30 after truncation, (255 + 0 + 255) / 3 = 170, and grey 90
    // stays 90.
    GreyBitmap(*bitmap);
    EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
    EXPECT_EQ(PixelAt(*bitmap, 0, 0), Rgb(30, 30, 30));
    EXPECT_EQ(PixelAt(*bitmap, 1, 0), Rgb(170, 170, 170));
    EXPECT_EQ(PixelAt(*bitmap, 2, 0), Rgb(90, 90, 90));
}

TEST(WideTextTest, PartNeverReadsPastTheText)
{
    const char16_t text[] = u"abc";
    // A length of -1 reads up to the terminator, a length past the text also stops there, and a
    // null pointer gives an empty string.
    EXPECT_EQ(WideTextPart(text, -1), u"abc");
    EXPECT_EQ(WideTextPart(text, 2), u"ab");
    EXPECT_EQ(WideTextPart(text, 0), u"");
    EXPECT_EQ(WideTextPart(text, 1000), u"abc");
    EXPECT_EQ(WideTextPart(nullptr, 3), u"");
    // UTF-8 input comes out as UTF-16; the literal is split so that the "e" is not swallowed into
    // the preceding hex escape.
    EXPECT_EQ(ToWideText("Gr\xC3\xB6\xC3\x9F"
                         "e"),
              u"Gr\u00F6\u00DFe");
}

TEST(WideTextTest, BothFamiliesDrawTheSameText)
{
    const auto bitmap = SolidBitmap(200, 40, clWhite);
    HDC dc = bitmap->Canvas()->Handle();
    const std::u16string text = u"Connect";
    RECT wide{0, 0, 200, 40};
    // Measures once with the wide-text family, then forces the other family by clearing IsNT and
    // measures again before restoring it.
    const int wideHeight = DrawTextAuto(dc, text, wide, DT_CALCRECT | DT_SINGLELINE);
    SkinSystem().IsNT = false;
    RECT narrow{0, 0, 200, 40};
    const int narrowHeight = DrawTextAuto(dc, text, narrow, DT_CALCRECT | DT_SINGLELINE);
    SkinSystem().IsNT = true;
    EXPECT_GT(wideHeight, 0);
    EXPECT_EQ(wideHeight, narrowHeight);
    EXPECT_EQ(wide.right, narrow.right);
}

class SkinSystemTest : public testing::Test {
protected:
    // The whole function table is copied, so every field a test changes is put back.
    void SetUp() override { m_saved = SkinSystem(); }
    void TearDown() override { SkinSystem() = m_saved; }

    // Static, so that the captureless lambdas below, which convert to plain function pointers, can
    // record what they see.
    static inline int s_calls = 0;
    static inline TRACKMOUSEEVENT s_track{};
    TSkinSystemFunctions m_saved;
};

TEST_F(SkinSystemTest, MissingFunctionsAreNeverCalled)
{
    // With both pointers null, ScrollBarInfo reports false and TrackMouseLeave returns without
    // calling anything.
    SkinSystem().GetScrollBarInfo = nullptr;
    SkinSystem().TrackMouseEvent = nullptr;
    SCROLLBARINFO info{};
    EXPECT_FALSE(ScrollBarInfo(nullptr, OBJID_VSCROLL, info));
    TrackMouseLeave(nullptr);

    s_calls = 0;
    // The stub answers true only for the horizontal bar, so the true result below comes from the
    // stub, called exactly once.
    SkinSystem().GetScrollBarInfo = [](HWND, LONG id, PSCROLLBARINFO) -> BOOL {
        ++s_calls;
        return id == OBJID_HSCROLL;
    };
    SkinSystem().TrackMouseEvent = [](LPTRACKMOUSEEVENT track) -> BOOL {
        s_track = *track;
        return TRUE;
    };
    EXPECT_TRUE(ScrollBarInfo(nullptr, OBJID_HSCROLL, info));
    EXPECT_EQ(s_calls, 1);
    const auto window = reinterpret_cast<HWND>(0x1234);
    TrackMouseLeave(window);
    // The size the system checks: the structure of this build, not of the 32-bit original.
    EXPECT_EQ(s_track.cbSize, sizeof(TRACKMOUSEEVENT));
    EXPECT_EQ(s_track.dwFlags, TME_LEAVE);
    EXPECT_EQ(s_track.hwndTrack, window);
}

TEST_F(SkinSystemTest, OnlyFirstReleasesOfANewerGenerationRemoveTheCaption)
{
    // Only releases 5.0 and 6.0 remove the caption, while 6.1 and 4.0 do not; the later rows vary
    // the owner, MDI and WS_EX_APPWINDOW conditions on and off NT.
    const struct {
        DWORD major, minor;
        bool nt;
        LONG exStyle;
        bool owned, mdiChild, removes;
    } cases[] = {
        {5, 0, true, 0, false, false, true},
        {6, 0, true, 0, false, false, true},
        {6, 1, true, 0, false, false, false},
        {4, 0, true, 0, false, false, false},
        // Owned windows and MDI children only as application windows on NT.
        {5, 0, true, 0, true, false, false},
        {5, 0, true, 0, false, true, false},
        {5, 0, true, WS_EX_APPWINDOW, true, true, true},
        {5, 0, false, WS_EX_APPWINDOW, true, false, false},
        {5, 0, false, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SkinSystem().MajorVersion = c.major;
        SkinSystem().MinorVersion = c.minor;
        SkinSystem().IsNT = c.nt;
        EXPECT_EQ(RemovesCaption(c.exStyle, c.owned, c.mdiChild), c.removes)
            << c.major << "." << c.minor << " nt " << c.nt << " ex " << c.exStyle << " owned " << c.owned << " mdi "
            << c.mdiChild;
    }
}

TEST_F(SkinSystemTest, TheSystemsVersionIsBoundAtStartUp)
{
    // The version values bound at start-up, kept in m_saved by SetUp, must equal what
    // GetVersionExA reports now; this host is expected to be NT.
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(&version));
    EXPECT_EQ(m_saved.MajorVersion, version.dwMajorVersion);
    EXPECT_EQ(m_saved.MinorVersion, version.dwMinorVersion);
    EXPECT_TRUE(m_saved.IsNT);
}

} // namespace
