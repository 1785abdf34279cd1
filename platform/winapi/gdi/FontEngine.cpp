/*
 * Turns a LOGFONTA into a normalised FontRequest and serves the matching FontInstance from one
 * process-wide cache. RequestFor clamps and defaults the fields so that LOGFONTs that differ only
 * in ignored or out-of-range values map to the same key. The cache keeps weak references keyed by
 * request, plus strong references to the most recently used instances. A Marlett face name goes to
 * the Marlett builder and every other name to the FreeType one.
 */
#include "platform/winapi/gdi/FontEngine.h"

#include "platform/winapi/gdi/FontSubstitution.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>

namespace detail = winapi_gdi::detail;

namespace winapi_gdi::detail {

// The requested quality decides first; only the default qualities fall back to size, with text at
// or below CrispTextPixels rendered without anti-aliasing.
bool RendersCrisp(BYTE quality, LONG lfHeight)
{
    if (quality == NONANTIALIASED_QUALITY)
        return true;
    if (quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY)
        return false;
    const LONG pixels = lfHeight == 0 ? DefaultEmPixels : lfHeight < 0 ? -lfHeight : lfHeight;
    return pixels <= CrispTextPixels;
}

FontRequest RequestFor(const LOGFONTA& logFont)
{
    FontRequest request;
    const auto* name = logFont.lfFaceName;
    // Copies up to the first NUL, or all LF_FACESIZE bytes when none is present; bytes after the
    // NUL never reach the key.
    request.faceName.assign(name, std::find(name, name + LF_FACESIZE, '\0'));
    request.height = std::clamp<LONG>(logFont.lfHeight, -16384, 16384);
    request.width = std::clamp<LONG>(logFont.lfWidth, 0, 16384);
    // Wraps to 0..3599 tenths of a degree even when negative: -900 gives (-900 + 3600) % 3600 =
    // 2700.
    request.escapement = static_cast<int>(((logFont.lfEscapement % 3600) + 3600) % 3600);
    // FW_DONTCARE becomes FW_NORMAL; bold starts at FW_SEMIBOLD, so a weight of 550 stays regular.
    request.weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(logFont.lfWeight, 1, 1000);
    request.bold = request.weight >= FW_SEMIBOLD;
    request.italic = logFont.lfItalic != 0;
    request.underline = logFont.lfUnderline != 0;
    request.strikeOut = logFont.lfStrikeOut != 0;
    request.monochrome = RendersCrisp(logFont.lfQuality, request.height);
    request.charSet = logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont.lfCharSet;
    request.pitchAndFamily = logFont.lfPitchAndFamily;
    return request;
}

// A negative height is the em itself: -12 gives 12. A positive height is the cell, scaled to an
// em: 16 with 2048 units per em and a 2384-unit cell gives 16*2048/2384 = 13.7, rounded to 14.
// Zero, or a zero cell, takes DefaultEmPixels. The result is always within 1..MaxEmPixels.
int EmPixelsFor(int lfHeight, int unitsPerEm, int cellUnits)
{
    long em = DefaultEmPixels;
    if (lfHeight < 0)
        em = -static_cast<long>(lfHeight);
    else if (lfHeight > 0 && cellUnits > 0)
        em = std::lround(static_cast<double>(lfHeight) * unitsPerEm / cellUnits);
    return static_cast<int>(std::clamp<long>(em, 1, MaxEmPixels));
}

} // namespace winapi_gdi::detail

namespace {

// Case-insensitive on the requested name only; the literal is already lowercase.
bool IsMarlett(const std::string& faceName)
{
    constexpr std::string_view marlett = "marlett";
    return faceName.size() == marlett.size() &&
           std::equal(faceName.begin(), faceName.end(), marlett.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

class FontCache {
public:
    std::shared_ptr<FontInstance> Get(const detail::FontRequest& request)
    {
        std::lock_guard guard(m_lock);
        // An entry whose instance has expired falls through and is replaced below.
        if (auto known = m_live.find(request); known != m_live.end())
            if (auto instance = known->second.lock()) {
                Touch(instance);
                return instance;
            }
        // The lock is held while the font is built, so fonts are created one at a time.
        std::shared_ptr<FontInstance> instance = IsMarlett(request.faceName) ? detail::CreateMarlettFont(request)
                                                                             : detail::CreateFreeTypeFont(request);
        // Failures are not cached, so a bad request tries again on every call.
        if (!instance)
            return nullptr;
        m_live[request] = instance;
        Touch(instance);
        // Purging expired entries here stops the map from growing with every request that is no
        // longer used.
        ForgetDead();
        return instance;
    }

private:
    // Keeps the most recently used instances alive, so a font object created and deleted around
    // every paint does not render its glyphs again each time.
    void Touch(const std::shared_ptr<FontInstance>& instance)
    {
        // A linear scan over at most RecentCount + 1 entries moves the instance to the front
        // without duplicating it.
        std::erase(m_recent, instance);
        m_recent.push_front(instance);
        if (m_recent.size() > RecentCount)
            m_recent.pop_back();
    }

    void ForgetDead()
    {
        std::erase_if(m_live, [](const auto& entry) { return entry.second.expired(); });
    }

    static constexpr std::size_t RecentCount = 32;
    std::mutex m_lock;
    // Weak, so an instance lives only as long as a caller or m_recent holds it.
    std::map<detail::FontRequest, std::weak_ptr<FontInstance>> m_live;
    std::deque<std::shared_ptr<FontInstance>> m_recent;
};

} // namespace

std::shared_ptr<FontInstance> RealizeFont(const LOGFONTA& logFont)
{
    // Never destroyed: objects freed at program exit (the class library's Application and its
    // forms) still reach it after static destructors have begun.
    static FontCache& cache = *new FontCache;
    // Each request is normalised first, so equivalent LOGFONTs share one instance.
    return cache.Get(detail::RequestFor(logFont));
}
