#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/user/MessageBoxParts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The system's stock icons (IDI_*), at the system icon size. The application icon is a small
// window with a blue title bar; the others are the message boxes' pictures. They are drawn once,
// shared by every caller and never destroyed, as Win32's shared icons are.

namespace {

using Picture = std::function<void(HDC, const RECT&)>;

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    const GdiObject brush(CreateSolidBrush(color));
    (void)FillRect(dc, &rect, brush.Get());
}

// Drawn on a grid of 16 by 16 cells, so that at any multiple of 16 it shrinks to the same 16-pixel
// picture.
void DrawApplicationPicture(HDC dc, const RECT& box)
{
    const int cell = (box.right - box.left) / 16;
    const auto cells = [&](int left, int top, int right, int bottom) {
        return RECT{box.left + left * cell, box.top + top * cell, box.left + right * cell, box.top + bottom * cell};
    };
    Fill(dc, cells(1, 2, 15, 14), RGB(0x2C, 0x3E, 0x5C));
    Fill(dc, cells(2, 3, 14, 13), RGB(0xFF, 0xFF, 0xFF));
    for (int x = 2; x <= 13; ++x) {
        const int step = x - 2;
        Fill(dc, cells(x, 3, x + 1, 6), RGB(0x14 + 6 * step, 0x3C + 8 * step, 0x8C + 6 * step));
    }
}

// The picture's pixels on a ground of `ground`.
std::vector<std::uint32_t> Render(const Picture& picture, int size, COLORREF ground)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
    const GdiObject bitmap(CreateBitmap(size, size, 1, 32, nullptr));
    {
        const MemoryDC dc(nullptr, bitmap.Get());
        const RECT box{0, 0, size, size};
        Fill(dc.Handle(), box, ground);
        picture(dc.Handle(), box);
    }
    (void)GetBitmapBits(bitmap.Get(), static_cast<LONG>(pixels.size() * sizeof(std::uint32_t)), pixels.data());
    return pixels;
}

// Drawn on black and on white: where the two differ the ground shows through, and there the icon
// lets through what lies under it.
HICON MakeIcon(const Picture& picture)
{
    constexpr int Size = SystemIconSize;
    constexpr int MaskRowBytes = (Size + 15) / 16 * 2;
    const std::vector<std::uint32_t> onBlack = Render(picture, Size, RGB(0, 0, 0));
    const std::vector<std::uint32_t> onWhite = Render(picture, Size, RGB(255, 255, 255));
    std::vector<std::uint32_t> colour(onBlack.size());
    std::array<std::uint8_t, MaskRowBytes * Size> mask{};
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const auto at = static_cast<std::size_t>(y * Size + x);
            if ((onBlack[at] & 0xFFFFFFu) == (onWhite[at] & 0xFFFFFFu))
                colour[at] = 0xFF000000u | onBlack[at];
            else
                mask[static_cast<std::size_t>(y * MaskRowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    const GdiObject image(CreateBitmap(Size, Size, 1, 32, colour.data()));
    const GdiObject see(CreateBitmap(Size, Size, 1, 1, mask.data()));
    const ICONINFO info{TRUE, 0, 0, see.Get(), image.Get()};
    return CreateIconIndirect(&info);
}

Picture MessageBoxPicture(UINT icon)
{
    return [icon](HDC dc, const RECT& box) { winapi_user::detail::DrawMessageBoxIcon(dc, box, icon); };
}

WORD ResourceId(const void* name) { return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)); }

struct StockIcon {
    WORD id;
    HICON icon;
};

HICON FindStockIcon(WORD id)
{
    static const std::array<StockIcon, 5> stock{{
        {ResourceId(IDI_APPLICATION), MakeIcon(DrawApplicationPicture)},
        {ResourceId(IDI_HAND), MakeIcon(MessageBoxPicture(MB_ICONHAND))},
        {ResourceId(IDI_QUESTION), MakeIcon(MessageBoxPicture(MB_ICONQUESTION))},
        {ResourceId(IDI_EXCLAMATION), MakeIcon(MessageBoxPicture(MB_ICONEXCLAMATION))},
        {ResourceId(IDI_ASTERISK), MakeIcon(MessageBoxPicture(MB_ICONASTERISK))},
    }};
    // Windows long since shows the application icon for its old logo.
    const WORD wanted = id == ResourceId(IDI_WINLOGO) ? ResourceId(IDI_APPLICATION) : id;
    for (const StockIcon& entry : stock)
        if (entry.id == wanted)
            return entry.icon;
    return nullptr;
}

HICON LoadStockIcon(HINSTANCE instance, const void* name)
{
    // The program's own icon resources are the class library's resource layer's business.
    const HICON icon = !instance && IS_INTRESOURCE(name) ? FindStockIcon(ResourceId(name)) : nullptr;
    if (!icon)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return icon;
}

} // namespace

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) { return LoadStockIcon(hInstance, lpIconName); }

HICON LoadIconW(HINSTANCE hInstance, const wchar_t* lpIconName) { return LoadStockIcon(hInstance, lpIconName); }
