/*
 * Generates a one-strike BDF font as text, writes it into a temporary folder and adds it privately
 * to the process. Glyph renders each character's header and one hex line per bitmap row from the
 * header's constants, and FontText wraps the space and "A" in the font's header and properties.
 * Install does the writing and adding only once per process.
 */
#include "tests/support/fonts/RasterTestFont.h"

#include "platform/winapi/gdi/Font.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <string>

namespace raster_test_font {

namespace {

std::string Hex(std::uint8_t row)
{
    // Each row becomes two uppercase hex digits, e.g. 0x84 gives "84".
    char text[3];
    (void)std::snprintf(text, sizeof(text), "%02X", row);
    return text;
}

std::string Glyph(const char* name, int code, const std::array<std::uint8_t, 8>& rows)
{
    // The bounding box is GlyphWidth by 8 at offset 0,0, and DWIDTH advances the pen by GlyphWidth
    // pixels.
    std::string glyph = std::string("STARTCHAR ") + name + "\nENCODING " + std::to_string(code) +
                        "\nSWIDTH 600 0\nDWIDTH " + std::to_string(GlyphWidth) + " 0\nBBX " +
                        std::to_string(GlyphWidth) + " 8 0 0\nBITMAP\n";
    for (const std::uint8_t row : rows)
        glyph += Hex(row) + "\n";
    return glyph + "ENDCHAR\n";
}

std::string FontText()
{
    // The descent is CellHeight - Ascent, 10 - 8 = 2, so the cell height matches PIXEL_SIZE; the
    // space glyph gets eight zero rows.
    return std::string("STARTFONT 2.1\n"
                       "FONT -kv-raster test-medium-r-normal--10-100-75-75-c-60-iso10646-1\n"
                       "SIZE 10 75 75\n"
                       "FONTBOUNDINGBOX 6 8 0 0\n"
                       "STARTPROPERTIES 8\n"
                       "FAMILY_NAME \"") +
           Family +
           "\"\n"
           "WEIGHT_NAME \"Medium\"\n"
           "SLANT \"R\"\n"
           "PIXEL_SIZE 10\n"
           "FONT_ASCENT " +
           std::to_string(Ascent) + "\nFONT_DESCENT " + std::to_string(CellHeight - Ascent) +
           "\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "ENDPROPERTIES\n"
           "CHARS 2\n" +
           Glyph("space", 0x20, {}) + Glyph("A", 'A', LetterA) + "ENDFONT\n";
}

} // namespace

const char* Install()
{
    // The lambda runs once; its result is cached, so a failed install is not retried.
    static const bool installed = [] {
        // Static so the folder, and the file the font was added from, last until the process ends.
        static const TempDir folder;
        const std::string path = folder.WriteFile("kvraster.bdf", FontText()).string();
        // AddFontResourceExA returns the number of fonts added; anything but exactly one counts as
        // failure.
        return AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr) == 1;
    }();
    // On failure callers get an empty family name.
    return installed ? Family : "";
}

} // namespace raster_test_font
