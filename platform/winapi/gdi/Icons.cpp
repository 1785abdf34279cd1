/*
 * Icons and cursors live in their own handle table, created on first use; each IconObject owns
 * device-bitmap copies of its colour image and mask, plus a premultiplied copy of the colour image
 * when any of its pixels has alpha. CreateIconIndirect checks and copies the caller's bitmaps, and
 * CopyIcon and GetIconInfo copy again, so the caller's bitmaps and the icon's are separate
 * objects. DrawIconEx works out the destination rectangle and hands drawing to IconObject::Draw.
 * Draw either alpha-blends the premultiplied copy or ANDs the mask and XORs the image, each
 * through a memory DC and StretchBlt.
 */
#include "platform/winapi/gdi/Icons.h"

#include "platform/winapi/gdi/Bitmaps.h"
#include "platform/winapi/gdi/DeviceContext.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/kernel/HandleTable.h"

#include <algorithm>

namespace detail = winapi_gdi::detail;

namespace {

// A device bitmap of `bitsPixel` (1 or 32) holding `from`'s pixels: one-bit copies quantise, and
// only a 32-bit source brings its alpha.
HBITMAP CopyToDeviceBitmap(BitmapObject& from, int bitsPixel)
{
    HBITMAP copy = CreateBitmap(from.Width(), from.Height(), 1, UINT(bitsPixel), nullptr);
    auto to = LookupBitmap(copy);
    if (!to)
        return nullptr;
    const Surface& source = from.Pixels();
    Surface& target = to->Pixels();
    // A source of any other depth loses its top byte, so its copy has alpha 0 everywhere;
    // PremultipliedCopy then finds no alpha and the icon is drawn by mask and image.
    const std::uint32_t keep = from.BitsPixel() == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int y = 0; y < from.Height(); ++y)
        for (int x = 0; x < from.Width(); ++x) {
            const std::uint32_t p = source.Row(y)[x] & keep;
            // One-bit targets take the quantised value; 32-bit targets take the pixel as masked
            // above.
            target.Row(y)[x] = bitsPixel == 1 ? QuantiseToMonochrome(p) : p;
        }
    to->Commit();
    return copy;
}

// The colour image premultiplied by its alpha, for AlphaBlend; nothing when it has no alpha.
HBITMAP PremultipliedCopy(HBITMAP colour)
{
    auto from = LookupBitmap(colour);
    const Surface& source = from->Pixels();
    bool anyAlpha = false;
    // The scan stops at the first row holding a pixel with nonzero alpha.
    for (int y = 0; y < source.Height() && !anyAlpha; ++y)
        anyAlpha = std::any_of(source.Row(y), source.Row(y) + source.Width(), [](std::uint32_t p) { return p >> 24; });
    // Returning null leaves m_premultiplied empty, which sends Draw down the mask-and-image path.
    if (!anyAlpha)
        return nullptr;
    HBITMAP copy = CreateBitmap(source.Width(), source.Height(), 1, 32, nullptr);
    Surface& target = LookupBitmap(copy)->Pixels();
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const std::uint32_t p = source.Row(y)[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t out = a << 24;
            for (int shift = 0; shift < 24; shift += 8)
                out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
            target.Row(y)[x] = out;
        }
    return copy;
}

class IconObject {
public:
    // Takes over the bitmaps (colour may be null: a monochrome icon).
    IconObject(GdiObject<HBITMAP> colour, GdiObject<HBITMAP> mask, bool isIcon, POINT hotspot)
        : m_colour(std::move(colour)), m_mask(std::move(mask)),
          m_premultiplied(m_colour ? PremultipliedCopy(m_colour.Get()) : nullptr), m_isIcon(isIcon), m_hotspot(hotspot)
    {
        // The size comes from the colour image, or from the mask for a monochrome icon.
        auto sized = LookupBitmap(m_colour ? m_colour.Get() : m_mask.Get());
        // A monochrome mask holds the AND half above the XOR half, so a 32 x 64 mask gives a 32 x
        // 32 icon.
        m_size = {sized->Width(), m_colour ? sized->Height() : sized->Height() / 2};
        // Icons always get their centre as the hot spot (32 x 32 gives 16,16); cursors keep the
        // one passed in.
        if (m_isIcon)
            m_hotspot = {m_size.cx / 2, m_size.cy / 2};
    }
    IconObject(const IconObject&) = delete;
    IconObject& operator=(const IconObject&) = delete;

    // Makes fresh device bitmaps, so the new icon shares none with this one; its constructor
    // recomputes the premultiplied copy and the size.
    [[nodiscard]] std::shared_ptr<IconObject> Copy() const
    {
        return std::make_shared<IconObject>(
            GdiObject(m_colour ? CopyToDeviceBitmap(*LookupBitmap(m_colour.Get()), 32) : nullptr),
            GdiObject(CopyToDeviceBitmap(*LookupBitmap(m_mask.Get()), 1)), m_isIcon, m_hotspot);
    }
    void Describe(ICONINFO& info) const
    {
        info.fIcon = m_isIcon;
        info.xHotspot = DWORD(m_hotspot.x);
        info.yHotspot = DWORD(m_hotspot.y);
        // Each call hands out new bitmaps, which belong to the caller.
        info.hbmMask = CopyToDeviceBitmap(*LookupBitmap(m_mask.Get()), 1);
        info.hbmColor = m_colour ? CopyToDeviceBitmap(*LookupBitmap(m_colour.Get()), 32) : nullptr;
    }

    [[nodiscard]] SIZE Size() const { return m_size; }
    void Draw(HDC dc, const RECT& dest, UINT flags) const;

private:
    void Blit(HDC dc, const RECT& dest, HBITMAP bitmap, int sourceTop, DWORD rop) const;

    GdiObject<HBITMAP> m_colour;
    GdiObject<HBITMAP> m_mask;
    GdiObject<HBITMAP> m_premultiplied;
    bool m_isIcon;
    POINT m_hotspot;
    SIZE m_size{};
};

winapi_kernel::HandleTable<IconObject, HICON>& Icons()
{
    // The tag in the top byte keeps these handles apart from every other kind.
    static winapi_kernel::HandleTable<IconObject, HICON> table(
        winapi_kernel::HandleLayout{.tag = std::uintptr_t{0x1C} << 56});
    return table;
}

void IconObject::Blit(HDC dc, const RECT& dest, HBITMAP bitmap, int sourceTop, DWORD rop) const
{
    const MemoryDC source(dc, bitmap);
    // The source is always the full icon size, taken from sourceTop, and StretchBlt scales it to
    // the destination rectangle.
    StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.Handle(), 0, sourceTop,
               m_size.cx, m_size.cy, rop);
}

void IconObject::Draw(HDC dc, const RECT& dest, UINT flags) const
{
    // Blending needs both DI_MASK and DI_IMAGE and a colour image with alpha; either flag alone
    // takes the blit path.
    if ((flags & DI_NORMAL) == DI_NORMAL && m_premultiplied) {
        const MemoryDC source(dc, m_premultiplied.Get());
        AlphaBlend(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.Handle(), 0, 0,
                   m_size.cx, m_size.cy, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        return;
    }
    // One-bit bitmaps become black (0) and white (1) on a colour destination.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    // With these colours a one-bit source maps 0 to black and 1 to white; the previous colours are
    // restored at the end.
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    const bool both = (flags & DI_NORMAL) == DI_NORMAL;
    if (flags & DI_MASK)
        Blit(dc, dest, m_mask.Get(), 0, both ? SRCAND : SRCCOPY);
    if (flags & DI_IMAGE)
        Blit(dc, dest, m_colour ? m_colour.Get() : m_mask.Get(), m_colour ? 0 : m_size.cy, both ? SRCINVERT : SRCCOPY);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
}

} // namespace

HICON CreateIconIndirect(const ICONINFO* info)
{
    if (!info)
        return nullptr;
    auto mask = LookupBitmap(info->hbmMask);
    auto colour = info->hbmColor ? LookupBitmap(info->hbmColor) : nullptr;
    // Rejects a missing or unknown mask, an unknown colour handle, or a monochrome mask under 2
    // rows, which cannot be split into two halves.
    if (!mask || (info->hbmColor && !colour) || (!colour && mask->Height() < 2))
        return nullptr;
    // The icon works on its own copies, so the caller keeps its bitmaps and may delete them.
    GdiObject maskCopy(CopyToDeviceBitmap(*mask, 1));
    GdiObject colourCopy(colour ? CopyToDeviceBitmap(*colour, 32) : nullptr);
    if (!maskCopy || (colour && !colourCopy))
        return nullptr;
    const POINT hotspot{LONG(info->xHotspot), LONG(info->yHotspot)};
    return Icons().Add(
        std::make_shared<IconObject>(std::move(colourCopy), std::move(maskCopy), info->fIcon != FALSE, hotspot));
}

HICON CopyIcon(HICON icon)
{
    auto found = Icons().Find(icon);
    return found ? Icons().Add(found->Copy()) : nullptr;
}

// Remove returns the object taken out, so a non-null result means the handle was live.
BOOL DestroyIcon(HICON icon) { return Icons().Remove(icon) != nullptr; }

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    auto found = Icons().Find(icon);
    if (!found || !info)
        return FALSE;
    found->Describe(*info);
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFree, UINT flags)
{
    auto found = Icons().Find(icon);
    // At least one of DI_MASK and DI_IMAGE must be set.
    if (!found || !LookupDC(dc) || !(flags & DI_NORMAL))
        return FALSE;
    const bool systemSize = (flags & DI_DEFAULTSIZE) != 0;
    const SIZE own = found->Size();
    // An explicit size wins, then the system size with DI_DEFAULTSIZE, then the icon's own: width
    // 0 with DI_DEFAULTSIZE gives 32.
    const int w = width ? width : systemSize ? SystemIconSize : own.cx;
    const int h = height ? height : systemSize ? SystemIconSize : own.cy;
    const RECT dest{x, y, x + w, y + h};
    // The brush is painted first, so the icon is drawn on top of it.
    if (flickerFree)
        FillRect(dc, &dest, flickerFree);
    found->Draw(dc, dest, flags);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
