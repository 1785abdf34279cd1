/*
 * Turns keys of a skin's INI file and bitmaps from its package into skin element objects. The
 * small readers wrap the INI. Each element builder first checks its image key and returns null
 * when it is empty; otherwise it fills a new element from a fixed list of keys and loads every
 * picture through ReadImage. The stored text default is read when a builder runs, so changing it
 * affects only elements built afterwards. ResourceElement loads from the program's own resources,
 * not from the package.
 */
#include "libs/skin/data/SkinElementReader.h"

#include "libs/skin/data/QuickIni.h"
#include "libs/skin/data/SkinReader.h"
#include "platform/classlib/core/Resources.h"
#include "platform/classlib/core/Streams.h"
#include "platform/classlib/forms/graphics/GraphicsPicture.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Strings.h"

#include <cstdint>
#include <iostream>

namespace {

// A Tile value above 1 is replaced by the cap, and 0, 1 and negative values pass through. For
// example, Tile 2 with cap 0 gives 0, and Tile 1 with cap 0 stays 1.
int CapTile(int tile, int cap) { return tile > 1 ? cap : tile; }

} // namespace

TColor ParseSkinRgb(std::string_view text, TColor defaultColour)
{
    // Empty text returns the caller's default, but text with no digits at all still yields black
    // (all three components 0).
    if (text.empty())
        return defaultColour;
    const std::string trimmed = Trim(text);
    std::uint32_t components[3] = {0, 0, 0};
    int stored = 0;
    std::uint32_t number = 0;
    bool inNumber = false;
    // Any non-digit ends a number, so "10,20;30" parses the same as "10 20 30". Digits past 32
    // bits wrap, and only the low byte of each component is kept, so 300 becomes 44.
    for (const char ch : trimmed) {
        if (ch >= '0' && ch <= '9') {
            number = number * 10 + static_cast<std::uint32_t>(ch - '0');
            inNumber = true;
            continue;
        }
        if (inNumber && stored < 3)
            components[stored++] = number;
        number = 0;
        inNumber = false;
    }
    // A trailing number is kept only when it would be the third. In "10 20 30", 30 becomes blue.
    // In "255 0", the trailing 0 is dropped, leaving green at its zero start.
    if (inNumber && stored == 2)
        components[stored++] = number;
    // Red goes in the low byte and blue in the third, so "255 0 0" gives 0x0000FF.
    return static_cast<TColor>((components[0] & 0xFF) | (components[1] & 0xFF) << 8 | (components[2] & 0xFF) << 16);
}

TSkinElementReader::TSkinElementReader(const TQuickIni& ini, const TSkinReader& package, TColor textDefault)
    : m_ini(ini), m_package(package), m_textDefault(textDefault)
{
}

int TSkinElementReader::Integer(const std::string& section, const std::string& key, int defaultValue) const
{
    return m_ini.ReadInteger(section, key, defaultValue);
}

std::string TSkinElementReader::String(const std::string& section, const std::string& key) const
{
    return m_ini.ReadString(section, key, "");
}

TColor TSkinElementReader::Rgb(const std::string& section, const std::string& key, TColor defaultColour) const
{
    return ParseSkinRgb(String(section, key), defaultColour);
}

void TSkinElementReader::ReadImage(const std::string& value, TBitmap& target) const
{
    // The bitmap is emptied first, so each early return below leaves an empty picture instead of
    // the previous one.
    target.SetSize(0, 0);
    // Only the file-name part of the value is used, and it is looked up in the package in lower
    // case. A value like "pics\Top.bmp" looks for the entry "top.bmp".
    const std::string name = ExtractFileName(value);
    if (name.empty() || ExtractFileExt(value) != ".bmp")
        return;
    TMemoryStream entry;
    m_package.GetEntry(LowerCase(name), entry);
    if (entry.Size() == 0)
        return;
    try {
        target.LoadFromStream(entry);
    } catch (const EInvalidGraphic& error) {
        // One bad picture leaves its element bare instead of costing the whole skin, but the skin's
        // author has to learn which picture it was and why.
        std::cerr << "skin: the picture \"" << name << "\" is left out. " << error.Message() << '\n';
        // A failed load can leave a partly set bitmap, so it is emptied again.
        target.SetSize(0, 0);
    }
}

void TSkinElementReader::ReadMargins(const std::string& section, TDataSkinObject& element) const
{
    element.LeftWidth = Integer(section, "LeftWidth", 0);
    element.RightWidth = Integer(section, "RightWidth", 0);
    element.TopHeight = Integer(section, "TopHeight", 0);
    element.BottomHeight = Integer(section, "BottomHeight", 0);
}

void TSkinElementReader::ReadTextColours(const std::string& section, TDataSkinObject& element) const
{
    // The plain colour keys default to -1, while the ...Colour2 keys are parsed as "R G B" text
    // and fall back to the reader's current text default.
    element.NormalColour = Integer(section, "NormalColour", -1);
    element.MouseOverColour = Integer(section, "MouseOverColour", -1);
    element.PressedColour = Integer(section, "PressedColour", -1);
    element.NormalColour2 = Rgb(section, "NormalColour2", m_textDefault);
    element.MouseOverColour2 = Rgb(section, "MouseOverColour2", m_textDefault);
    element.PressedColour2 = Rgb(section, "PressedColour2", m_textDefault);
}

void TSkinElementReader::ReadCommon(const std::string& section, TDataSkinObject& element, bool withFrame,
                                    int tileCap) const
{
    // The section name becomes the element name, which is how later steps find it in the skin's
    // element map.
    element.Name = section;
    element.Style = Integer(section, "Style", 0);
    ReadMargins(section, element);
    // Only Plain passes true here; the bordered and box-label elements keep their Frame at
    // whatever their constructor gives.
    if (withFrame)
        element.Frame = Integer(section, "Frame", 0);
    element.Trans = Integer(section, "Trans", 0);
    element.Tile = CapTile(Integer(section, "Tile", 0), tileCap);
    ReadTextColours(section, element);
    // The image is loaded last, after every number is read, so a bad picture never stops the other
    // keys from being filled.
    ReadImage(String(section, "Image"), element.Image);
}

std::unique_ptr<TDataSkinObject> TSkinElementReader::Plain(const std::string& section) const
{
    if (String(section, "Image").empty())
        return nullptr;
    auto element = std::make_unique<TDataSkinObject>();
    // A tile cap of 0 means any Tile above 1 turns tiling off.
    ReadCommon(section, *element, true, 0);
    return element;
}

std::unique_ptr<TDataSkinBorder> TSkinElementReader::Bordered(const std::string& section,
                                                              const std::string& glyphKey) const
{
    if (String(section, "Image").empty())
        return nullptr;
    auto element = std::make_unique<TDataSkinBorder>();
    ReadCommon(section, *element, false, 0);
    // The glyph comes from a caller-chosen key; an empty or unknown key simply leaves Glyph empty
    // through ReadImage.
    ReadImage(String(section, glyphKey), element->Glyph);
    return element;
}

std::unique_ptr<TDataSkinBorder> TSkinElementReader::BitmapElement(const std::string& section) const
{
    // This element uses the "Bitmap" key instead of "Image". It reads neither Frame nor the text
    // colours, and Tile above 1 is capped to 1, not 0.
    const std::string image = String(section, "Bitmap");
    if (image.empty())
        return nullptr;
    auto element = std::make_unique<TDataSkinBorder>();
    element->Name = section;
    element->Style = Integer(section, "Style", 0);
    ReadMargins(section, *element);
    element->Trans = Integer(section, "Trans", 0);
    element->Tile = CapTile(Integer(section, "Tile", 0), 1);
    ReadImage(image, element->Image);
    return element;
}

std::unique_ptr<TDataSkinBoxLabel> TSkinElementReader::BoxLabel(const std::string& section) const
{
    if (String(section, "Image").empty())
        return nullptr;
    auto element = std::make_unique<TDataSkinBoxLabel>();
    ReadCommon(section, *element, false, 0);
    element->BackgroundAlignment = Integer(section, "BackgroundAlignment", 0);
    element->BackgroundLeftShift = Integer(section, "BackgroundLeftShift", 0);
    element->BackgroundRightShift = Integer(section, "BackgroundRightShift", 0);
    return element;
}

std::unique_ptr<TDataSkinObject> TSkinElementReader::MenuBar() const
{
    const std::string image = String("Personality", "menuBar");
    if (image.empty())
        return nullptr;
    auto element = std::make_unique<TDataSkinObject>();
    element->Name = "MenuBar";
    // Reads from the [Personality] section with a default of 1 for all three keys. The left and
    // right menu-tile counts are stored in the margin fields.
    element->Tile = CapTile(Integer("Personality", "TileMenu", 1), 1);
    element->LeftWidth = Integer("Personality", "TileLeftMenu", 1);
    element->RightWidth = Integer("Personality", "TileRightMenu", 1);
    ReadImage(image, element->Image);
    return element;
}

std::unique_ptr<TDataSkinObject> TSkinElementReader::ResourceElement(const std::string& name)
{
    auto element = std::make_unique<TDataSkinObject>();
    element->Name = name;
    // All four margins are fixed at 3 and Frame at 1, because a resource image carries no INI
    // keys.
    element->LeftWidth = element->TopHeight = element->RightWidth = element->BottomHeight = 3;
    element->Frame = 1;
    try {
        // A missing resource or an unreadable one both leave an empty image, so the caller always
        // gets an element.
        element->Image.LoadFromResourceName(nullptr, name);
    } catch (const EResNotFound&) {
        element->Image.SetSize(0, 0);
    } catch (const EInvalidGraphic&) {
        element->Image.SetSize(0, 0);
    }
    return element;
}
