/*
 * Wraps fontconfig for the font code: the constructor loads the system configuration once, and
 * Match turns a family and style into a FontFile. Match builds a request pattern, runs the
 * configuration's and the default substitutions on it, asks for the best match, then reads the
 * file, face index, family and style from the result. Each pattern is held by a Pattern
 * (unique_ptr with PatternRelease), so every early return destroys it. When the match carries the
 * requested family among its names, the caller's spelling replaces the matched one.
 */
#include "platform/winapi/gdi/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include "platform/rtl/Strings.h"

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Set under GCC's address-sanitizer macro, or under Clang when address or leak sanitizing is
// compiled in.
#define FONTCONFIG_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define FONTCONFIG_LEAK_CHECKED 1
#endif
#endif
#ifdef FONTCONFIG_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The system's configuration and fonts. Its patterns are out of a leak check's sight (FontConfig.h
// says why), so the leak checker ignores what the load allocates; FcConfigDestroy frees it all.
FcConfig* LoadConfiguration()
{
#ifdef FONTCONFIG_LEAK_CHECKED
    // The disabler lasts only until the return, so it excuses exactly the allocations made by the
    // load call below.
    const __lsan::ScopedDisabler configurationOutOfSight;
#endif
    return FcInitLoadConfigAndFonts();
}

// Lets Pattern free fontconfig patterns with FcPatternDestroy when it goes out of scope.
struct PatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

Pattern RequestPattern(std::string_view family, bool bold, bool italic)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    // A string_view need not end in NUL, so it is copied to get a terminated c_str for fontconfig.
    const std::string familyText(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Asks fontconfig to prefer outline fonts.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return pattern;
}

// Null when the match lacks a file path or a family name; weight and slant fall back to regular
// and roman when absent.
std::optional<FontFile> Describe(FcPattern* found)
{
    FcChar8* path = nullptr;
    FcChar8* foundFamily = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &path) != FcResultMatch ||
        FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) != FcResultMatch)
        return std::nullopt;
    FontFile file;
    file.path = reinterpret_cast<const char*>(path);
    file.family = reinterpret_cast<const char*>(foundFamily);
    int index = 0;
    // Without FC_INDEX the index keeps FontFile's default.
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch)
        file.index = index;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    // fontconfig marks a face it would embolden as bold; that boldness is ours to make.
    FcBool embolden = FcFalse;
    FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
    // For example, a regular face matched to a bold request comes back with a bold weight and
    // embolden set, so bold is false here and the face is later emboldened by FreeType.
    file.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
    // Any slant other than roman, oblique included, counts as italic.
    file.italic = slant != FC_SLANT_ROMAN;
    return file;
}

// Walks every family name of the match, at indices 0, 1, … until fontconfig reports no more,
// comparing each with SameText.
bool HasFamily(FcPattern* found, std::string_view family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (SameText(reinterpret_cast<const char*>(name), family))
            return true;
    return false;
}

} // namespace

// Defined here so that the header needs only the forward-declared config type.
void FontConfig::ConfigRelease::operator()(FcConfig* config) const { FcConfigDestroy(config); }

// LoadConfiguration can yield null; Match then returns empty on every call.
FontConfig::FontConfig() : m_config(LoadConfiguration()) {}

FontConfig::~FontConfig() = default;

std::optional<FontFile> FontConfig::Match(std::string_view family, bool bold, bool italic, bool exact) const
{
    if (!m_config)
        return std::nullopt;
    Pattern pattern = RequestPattern(family, bold, italic);
    if (!pattern)
        return std::nullopt;
    // fontconfig needs the configuration's substitutions and then the default ones applied to the
    // pattern before FcFontMatch.
    FcConfigSubstitute(m_config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(m_config.get(), pattern.get(), &result));
    if (!found)
        return std::nullopt;
    std::optional<FontFile> file = Describe(found.get());
    // Checked before the exact test so that a non-exact match can still take the requested
    // spelling below.
    const bool named = HasFamily(found.get(), family);
    if (!file || (exact && !named))
        return std::nullopt;
    if (named)
        file->family = family;
    return file;
}
