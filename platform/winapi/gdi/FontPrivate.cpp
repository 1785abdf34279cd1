#include "platform/rtl/Strings.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/FontSubstitution.h"

#include <algorithm>
#include <mutex>

// The fonts a program adds for itself with AddFontResourceExA(path, FR_PRIVATE, 0). They are read
// straight from their files, so a bitmap font counts too, and they come before the installed fonts
// of the same family name.

namespace {

struct PrivateFonts {
    std::mutex lock;
    std::vector<FontFile> faces;
};

PrivateFonts& Registry()
{
    static PrivateFonts fonts;
    return fonts;
}

} // namespace

int AddFontResourceExA(LPCSTR name, DWORD fl, LPVOID res)
{
    if (!name || fl != FR_PRIVATE || res)
        return 0;
    std::vector<FontFile> faces = winapi_gdi::detail::DescribeFontFaces(name);
    PrivateFonts& fonts = Registry();
    const std::lock_guard guard(fonts.lock);
    fonts.faces.insert(fonts.faces.end(), faces.begin(), faces.end());
    return static_cast<int>(faces.size());
}

namespace winapi_gdi::detail {

std::optional<FontFile> FindPrivateFont(std::string_view family, bool bold, bool italic)
{
    PrivateFonts& fonts = Registry();
    const std::lock_guard guard(fonts.lock);
    std::optional<FontFile> best;
    int bestMisses = 3;
    for (const FontFile& face : fonts.faces) {
        if (!SameText(face.family, family))
            continue;
        const int misses = (face.bold != bold ? 1 : 0) + (face.italic != italic ? 1 : 0);
        if (misses < bestMisses) {
            best = face;
            bestMisses = misses;
        }
    }
    return best;
}

} // namespace winapi_gdi::detail
