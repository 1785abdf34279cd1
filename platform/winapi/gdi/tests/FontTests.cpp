/*
 * Tests how logical fonts are matched, realised and drawn through the GDI font calls. It covers
 * Windows face names resolved to installed families, heights at 96 DPI, crisp versus smoothed
 * text, real and synthesised styles, a private bitmap font, stock fonts and Marlett. FontTest adds
 * two readers of GetOutlineTextMetricsA for the font selected into m_dc. The tests select fonts
 * with Use and inspect metrics, extents and inked pixels.
 */
#include "TextFixture.h"

#include "platform/winapi/gdi/FontSubstitution.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "tests/support/fonts/RasterTestFont.h"

#include <vector>

class FontTest : public TextFixture {
protected:
    // The family the selected font was realised with, from its outline metrics.
    std::string RealisedFamily()
    {
        // With a null buffer the call returns the full size, including the strings that follow the
        // structure. After the second call, otmpFamilyName holds a byte offset from the buffer
        // start, so it is checked against size before use.
        const UINT size = GetOutlineTextMetricsA(m_dc, 0, nullptr);
        std::vector<char> buffer(size);
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
        EXPECT_EQ(GetOutlineTextMetricsA(m_dc, size, otm), size);
        const auto offset = reinterpret_cast<std::uintptr_t>(otm->otmpFamilyName);
        EXPECT_LT(offset, size);
        return buffer.data() + offset;
    }

    OUTLINETEXTMETRICA Outline()
    {
        OUTLINETEXTMETRICA otm{};
        // Only the fixed structure is fetched, which is enough for the numeric fields.
        EXPECT_EQ(GetOutlineTextMetricsA(m_dc, sizeof otm, &otm), sizeof otm);
        return otm;
    }
};

TEST_F(FontTest, WindowsFaceNamesMapToInstalledFamilies)
{
    // Debian: fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra.
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        const char* family;
    } cases[] = {
        {"MS Sans Serif", 0, "DejaVu Sans Condensed"},
        {"ms sans serif", 0, "DejaVu Sans Condensed"},
        {"Tahoma", 0, "DejaVu Sans Condensed"},
        {"Arial", 0, "Liberation Sans"},
        {"Verdana", 0, "DejaVu Sans"},
        {"Courier New", 0, "Liberation Mono"},
        {"Times New Roman", 0, "Liberation Serif"},
        {"System", 0, "DejaVu Sans Condensed"},
        {"MS Shell Dlg", 0, "DejaVu Sans Condensed"},
        {"No Such Face", 0, "DejaVu Sans Condensed"},
        {"", 0, "DejaVu Sans Condensed"},
        {"", FIXED_PITCH, "Liberation Mono"},
        {"", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
        {"DejaVu Sans Mono", 0, "DejaVu Sans Mono"},
    };
    // Names match regardless of case. Unknown or empty names fall back to DejaVu Sans Condensed
    // unless the pitch and family bits ask for fixed pitch or a roman face. A name that is already
    // an installed family is kept.
    for (const Case& c : cases) {
        const std::optional<FontFile> file = FindFontFile(c.face, false, false, c.pitchAndFamily);
        ASSERT_TRUE(file) << c.face;
        EXPECT_EQ(file->family, c.family) << c.face;
        EXPECT_FALSE(file->bold || file->italic) << c.face;
    }
    // Bold italic must pick the family's own bold-italic file, which the test identifies by its
    // path.
    const std::optional<FontFile> boldItalic = FindFontFile("Arial", true, true, 0);
    ASSERT_TRUE(boldItalic);
    EXPECT_TRUE(boldItalic->bold && boldItalic->italic);
    EXPECT_NE(boldItalic->path.find("BoldItalic"), std::string::npos);

    // Comparing pointers checks that each entry is found as itself, so no earlier entry shadows a
    // later one.
    for (const FontSubstitute& entry : FontSubstitutes())
        EXPECT_EQ(FindFontSubstitute(entry.windowsName), &entry);
    EXPECT_EQ(FindFontSubstitute("Marlett"), nullptr); // drawn by us, never substituted

    // Through the GDI calls: the realised face is the substitute.
    Use(Font("Arial", -11));
    EXPECT_EQ(RealisedFamily(), "Liberation Sans");
}

// Interface text at its usual sizes is drawn in whole pixels, as the classic look draws it; large
// text, and any font that asks for smoothing, has grey edges.
TEST_F(FontTest, SmallTextIsCrispUnlessTheFontAsksForSmoothing)
{
    // Counts pixels that are neither black nor white; each one is a smoothed edge.
    const auto greyPixels = [this](HFONT font) {
        Clear();
        Use(font);
        TextOutA(m_dc, 2, 2, "Crisp text", 10);
        int grey = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 150; ++x)
                grey += Pixel(x, y) != 0 && Pixel(x, y) != (White & 0xFFFFFF) ? 1 : 0;
        return grey;
    };
    EXPECT_EQ(greyPixels(Font("Tahoma", -11)), 0);
    EXPECT_EQ(greyPixels(Font("Tahoma", -11, FW_BOLD)), 0);
    EXPECT_GT(greyPixels(Font("Tahoma", -24)), 0);
    // An explicit quality overrides the size rule both ways, smoothing 11-pixel text or keeping
    // 24-pixel text crisp.
    const GdiObject<HFONT> smoothed(
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Tahoma"));
    EXPECT_GT(greyPixels(smoothed.Get()), 0);
    const GdiObject<HFONT> crisp(
        CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma"));
    EXPECT_EQ(greyPixels(crisp.Get()), 0);
    // Selects another font so that neither local handle is still in the DC when it goes out of
    // scope.
    Use(Font("Arial", -11));
}

TEST_F(FontTest, HeightsFollowGdiAt96Dpi)
{
    // A negative height is the em size, so cell height minus internal leading equals em. A
    // positive height asks for the cell height, within a pixel.
    for (int em : {8, 11, 13, 16, 24, 40}) {
        Use(Font("Arial", -em));
        const TEXTMETRICA tm = Metrics();
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, em) << em;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << em;
        EXPECT_GT(tm.tmAveCharWidth, 0) << em;
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << em;
    }
    for (int cell : {13, 16, 20, 32}) {
        Use(Font("Tahoma", cell));
        EXPECT_NEAR(Metrics().tmHeight, cell, 1) << cell;
    }
    // A wild height is capped instead of rendering gigantic glyphs.
    Use(Font("Arial", -2000000000));
    EXPECT_LE(Metrics().tmHeight, 2 * 1024);
    EXPECT_TRUE(TextOutA(m_dc, 0, 0, "W", 1));
}

TEST_F(FontTest, StylesShowInMetricsAndInk)
{
    Use(Font("Arial", -13));
    const int regular = Extent("Bold text").cx;
    EXPECT_EQ(Outline().otmsCharSlopeRun, 0);

    Use(Font("Arial", -13, FW_BOLD));
    EXPECT_EQ(Metrics().tmWeight, FW_BOLD);
    EXPECT_GT(Extent("Bold text").cx, regular);

    Use(Font("Arial", -13, FW_NORMAL, 0, true));
    EXPECT_NE(Metrics().tmItalic, 0);
    EXPECT_GT(Outline().otmsCharSlopeRun, 0) << "italic leans right";
    EXPECT_GT(Outline().otmsCharSlopeRise, 0);

    // Underline: ink below the baseline across the whole extent.
    Use(Font("Arial", -13, FW_NORMAL, 0, false, true));
    const TEXTMETRICA tm = Metrics();
    TextOutA(m_dc, 0, 0, "ooo", 3);
    // The rows from the ascent to the cell bottom lie below the baseline. 'o' has no descender, so
    // ink across the full width there comes from the underline.
    const RECT below = InkBoxIn(RECT{0, tm.tmAscent, 100, tm.tmHeight});
    EXPECT_LE(below.left, 1);
    EXPECT_GE(below.right, Extent("ooo").cx - 1);
}

TEST_F(FontTest, MissingBoldAndItalicAreSynthesised)
{
    // This face has neither a bold nor an italic of its own.
    Use(Font("DejaVu Math TeX Gyre", -13));
    const int regular = Extent("mmmm").cx;

    Use(Font("DejaVu Math TeX Gyre", -13, FW_BOLD));
    // Synthesised bold widens each glyph by one pixel, so four glyphs add exactly 4.
    EXPECT_EQ(Extent("mmmm").cx, regular + 4) << "a pixel more per glyph";

    Use(Font("DejaVu Math TeX Gyre", -13, FW_NORMAL, 0, true));
    EXPECT_GT(Outline().otmsCharSlopeRun, 0);
    // The stem leans right: its top row starts further right than its bottom row.
    TextOutA(m_dc, 10, 0, "l", 1);
    const RECT ink = InkBox();
    // Boxes one row tall at the top and bottom of the stem show where each row begins.
    const RECT top = InkBoxIn(RECT{0, ink.top, 100, ink.top + 1});
    const RECT bottom = InkBoxIn(RECT{0, ink.bottom - 1, 100, ink.bottom});
    EXPECT_GT(top.left, bottom.left);
}

TEST_F(FontTest, PitchAndTrueTypeFlags)
{
    Use(Font("Arial", -11));
    EXPECT_TRUE(Metrics().tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH) << "set means variable pitch";
    EXPECT_EQ(Metrics().tmPitchAndFamily & 0xF0, FF_SWISS);
    Use(Font("Courier New", -11));
    EXPECT_FALSE(Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH);
    // In a fixed-pitch face, narrow and wide letters give equal extents.
    EXPECT_EQ(Extent("iiii").cx, Extent("WWWW").cx);
}

TEST_F(FontTest, APrivateBitmapFontIsARasterFaceDrawnFromItsStrike)
{
    const std::string family = raster_test_font::Install();
    ASSERT_EQ(family, raster_test_font::Family);
    // Heights of 0, smaller and larger all realise the single strike, because a raster face is not
    // scaled.
    for (const int height : {-10, 0, -30}) {
        Use(Font(family.c_str(), height));
        const TEXTMETRICA tm = Metrics();
        EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE), 0) << "a raster face, at " << height;
        EXPECT_EQ(tm.tmHeight, raster_test_font::CellHeight) << "the one strike there is, at " << height;
        EXPECT_EQ(tm.tmAscent, raster_test_font::Ascent);
        EXPECT_EQ(RealisedFamily(), family);
    }
    EXPECT_EQ(Extent("AA").cx, 2 * raster_test_font::GlyphWidth);
    Clear();
    ASSERT_TRUE(TextOutA(m_dc, 10, 20, "A", 1));
    // Each LetterA row is a bitmask with the leftmost pixel in the top bit, so column c is tested
    // with 0x80 >> c against the glyph drawn at (10,20).
    for (int row = 0; row < static_cast<int>(raster_test_font::LetterA.size()); ++row)
        for (int column = 0; column < raster_test_font::GlyphWidth; ++column)
            EXPECT_EQ(Inked(10 + column, 20 + row), (raster_test_font::LetterA[row] & (0x80 >> column)) != 0)
                << "pixel " << column << "," << row;

    Use(Font("Arial", -11));
    EXPECT_NE(Metrics().tmPitchAndFamily & TMPF_TRUETYPE, 0) << "the installed faces stay scalable";
    EXPECT_EQ(AddFontResourceExA("/nonexistent/font.bdf", FR_PRIVATE, nullptr), 0);
}

TEST_F(FontTest, GetObjectReturnsTheLogicalFontAndStaleHandlesFail)
{
    // Escapement is in tenths of a degree, so 900 means 90 degrees. GetObjectA must return each
    // field as it was given.
    HFONT font = CreateFontA(-13, 0, 900, 900, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Verdana");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    LOGFONTA logFont{};
    EXPECT_EQ(GetObjectA(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfEscapement, 900);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_STREQ(logFont.lfFaceName, "Verdana");

    // Once deleted the handle is stale, so GetObjectA copies nothing and SelectObject returns
    // null.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectA(font, sizeof logFont, &logFont), 0);
    EXPECT_EQ(SelectObject(m_dc, font), nullptr);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);

    // A face name that fills the whole field is cut, not read past.
    LOGFONTA full{};
    // The face name has no terminating null, so creating and drawing with it must stop at
    // LF_FACESIZE.
    std::memset(full.lfFaceName, 'A', LF_FACESIZE);
    HFONT cut = CreateFontIndirectA(&full);
    m_fonts.push_back(cut);
    Use(cut);
    EXPECT_TRUE(TextOutA(m_dc, 0, 0, "x", 1));
}

TEST_F(FontTest, StockFonts)
{
    // clang-format off
    struct Case {
        int index;
        const char* face;
        LONG height;
    } cases[] = {
        {DEFAULT_GUI_FONT, "MS Shell Dlg", -11}, {ANSI_VAR_FONT, "MS Sans Serif", -11},
        {SYSTEM_FONT, "System", 16},             {ANSI_FIXED_FONT, "Courier New", -13},
    };
    // clang-format on
    for (const Case& c : cases) {
        // SYSTEM_FONT reports a positive cell height, while the other stock fonts give em heights.
        HGDIOBJ stock = GetStockObject(c.index);
        ASSERT_NE(stock, nullptr) << c.face;
        LOGFONTA logFont{};
        ASSERT_EQ(GetObjectA(stock, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
        EXPECT_STREQ(logFont.lfFaceName, c.face);
        EXPECT_EQ(logFont.lfHeight, c.height);
        SelectObject(m_dc, stock);
        EXPECT_GT(Extent("x").cx, 0) << c.face;
    }
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), GetStockObject(SYSTEM_FONT));

    // A fresh DC draws in the system font.
    HDC fresh = CreateCompatibleDC(nullptr);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(fresh, &tm));
    // A new DC draws in a bold font with a 16-pixel cell.
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    DeleteDC(fresh);
}

TEST_F(FontTest, MarlettSymbolsAreDrawn)
{
    Use(Font("Marlett", -16));
    // At -16 the glyph is 16 pixels wide.
    EXPECT_EQ(Extent("r").cx, 16);
    EXPECT_EQ(Metrics().tmCharSet, SYMBOL_CHARSET);

    // The close cross: ink in the middle and near all four corners, none at the edge midpoints.
    TextOutA(m_dc, 0, 0, "r", 1);
    EXPECT_TRUE(Inked(8, 8));
    EXPECT_TRUE(Inked(4, 4) && Inked(11, 4) && Inked(4, 11) && Inked(11, 11));
    EXPECT_FALSE(Inked(8, 3) || Inked(3, 8) || Inked(12, 8) || Inked(8, 12));

    // The check mark: its lowest point lies left of the middle.
    Clear();
    TextOutA(m_dc, 0, 0, "a", 1);
    const RECT ink = InkBox();
    int lowest = -1;
    // Scans the bottom ink row from the left and stops at the first inked pixel.
    for (int x = ink.left; x < ink.right && lowest < 0; ++x)
        if (Inked(x, ink.bottom - 1))
            lowest = x;
    EXPECT_LT(lowest, 8);
    EXPECT_GT(ink.right - ink.left, 8);

    // Letters it has no symbol for take their room and draw nothing.
    Clear();
    TextOutA(m_dc, 0, 0, "z", 1);
    // A letter with no symbol still advances but leaves no ink.
    EXPECT_TRUE(NoInk());
}
