/*
 * Checks the stock icons loaded with a null instance. Each predefined id, through the narrow or
 * the wide call, returns one shared handle whose bitmaps are the system icon size. Drawn over a
 * solid green ground, it shows see-through corners and plenty of the icon's own colour. The file
 * also checks the IDI_HAND and IDI_WINLOGO aliases, and that names, real instances and unknown
 * numbers fail with ERROR_RESOURCE_NAME_NOT_FOUND. DrawnOverGround renders into a 32-bit bitmap
 * and reads it back as 0xRRGGBB values, which Rgb and Count compare against.
 */
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/user/WinUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Must equal the brush colour RGB(0x20, 0xA0, 0x40) used in DrawnOverGround, written as 0xRRGGBB.
constexpr std::uint32_t Ground = 0x20A040; // a green no stock icon uses

// Reorders a COLORREF into 0xRRGGBB so it matches the read-back pixels; RGB(255, 0, 0) becomes
// 0xFF0000.
std::uint32_t Rgb(COLORREF color) { return GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color); }

// The icon drawn at its own size over the ground, as rows of 0xRRGGBB.
std::vector<std::uint32_t> DrawnOverGround(HICON icon)
{
    // A 32-bit bitmap, so each pixel reads back as one std::uint32_t.
    const GdiObject bitmap(CreateBitmap(SystemIconSize, SystemIconSize, 1, 32, nullptr));
    {
        // The inner scope ends the DC and brush owners before the bitmap's bits are read.
        const MemoryDC dc(nullptr, bitmap.Get());
        const RECT all{0, 0, SystemIconSize, SystemIconSize};
        const GdiObject ground(CreateSolidBrush(RGB(0x20, 0xA0, 0x40)));
        (void)FillRect(dc.Handle(), &all, ground.Get());
        // Zero width and height draw the icon at its own size, and DI_NORMAL applies the mask, so
        // transparent pixels keep the ground.
        EXPECT_TRUE(DrawIconEx(dc.Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    }
    std::vector<std::uint32_t> pixels(SystemIconSize * SystemIconSize);
    (void)GetBitmapBits(bitmap.Get(), static_cast<LONG>(pixels.size() * sizeof(std::uint32_t)), pixels.data());
    // The top byte of each pixel is dropped so that only colour is compared.
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    return pixels;
}

int Count(const std::vector<std::uint32_t>& pixels, std::uint32_t color)
{
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
}

// One stock icon: a name for the trace, the IDI_ value for the narrow call, its number for the
// wide call, and a colour its picture shows.
struct StockRow {
    const char* name;
    LPCSTR id;
    WORD number;
    COLORREF mark; // a colour the picture shows plenty of
};

// Each stock icon, by its narrow and its wide name, is one shared icon of the system size whose
// picture shows on a see-through square: its corners let the ground through.
TEST(StockIconsTest, StockIconsAreSharedPicturesOfTheSystemSize)
{
    const StockRow rows[] = {
        {"application", IDI_APPLICATION, 32512, RGB(0x2C, 0x3E, 0x5C)},
        {"error", IDI_ERROR, 32513, RGB(255, 0, 0)},
        {"question", IDI_QUESTION, 32514, RGB(0, 0, 255)},
        {"warning", IDI_WARNING, 32515, RGB(255, 255, 0)},
        {"information", IDI_INFORMATION, 32516, RGB(0, 0, 255)},
    };
    for (const StockRow& row : rows) {
        SCOPED_TRACE(row.name);
        const HICON icon = LoadIconA(nullptr, row.id);
        ASSERT_NE(icon, nullptr);
        // A second load must return the very same handle, which shows the icon is shared rather
        // than made for each call.
        EXPECT_EQ(LoadIconA(nullptr, row.id), icon);
        // The number must be the same id as row.id, so that the wide lookup lands on the same
        // icon.
        EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(row.number)), icon);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // GetIconInfo hands the caller its own mask and colour bitmaps; both stay in GdiObject
        // owners for the row's scope.
        const GdiObject mask(info.hbmMask);
        const GdiObject colour(info.hbmColor);
        BITMAP size{};
        ASSERT_NE(GetObjectA(colour.Get(), sizeof(size), &size), 0);
        EXPECT_EQ(size.bmWidth, SystemIconSize);
        EXPECT_EQ(size.bmHeight, SystemIconSize);

        const std::vector<std::uint32_t> shown = DrawnOverGround(icon);
        // Index 0 is the top-left pixel and the last index is the bottom-right one.
        for (const std::size_t corner : {std::size_t{0}, shown.size() - 1})
            EXPECT_EQ(shown[corner], Ground);
        // More than 20 pixels of the mark colour show that the picture was drawn, not just the
        // ground.
        EXPECT_GT(Count(shown, Rgb(row.mark)), 20);
    }
    // Both older ids resolve to the same shared handles as the newer names.
    EXPECT_EQ(LoadIconA(nullptr, IDI_HAND), LoadIconA(nullptr, IDI_ERROR));
    EXPECT_EQ(LoadIconA(nullptr, IDI_WINLOGO), LoadIconA(nullptr, IDI_APPLICATION));
}

// What is not a stock icon fails as Win32 fails a missing resource.
TEST(StockIconsTest, NamesInstancesAndUnknownNumbersAreNotFound)
{
    int instanceToken = 0;
    // The address of a local gives a non-null instance that names no module, so even a valid stock
    // id must fail for it.
    const HINSTANCE program = reinterpret_cast<HINSTANCE>(&instanceToken);
    const struct {
        const char* what;
        HINSTANCE instance;
        LPCSTR name;
    } rows[] = {
        {"a name", nullptr, "MAINICON"},
        {"an instance", program, IDI_APPLICATION},
        {"an unknown number", nullptr, MAKEINTRESOURCEA(32600)},
    };
    for (const auto& row : rows) {
        // Clearing the error first proves that the failed load is what set it.
        SetLastError(0);
        EXPECT_EQ(LoadIconA(row.instance, row.name), nullptr) << row.what;
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND) << row.what;
    }
    SetLastError(0);
    // A wide string name fails the same way as a narrow one.
    EXPECT_EQ(LoadIconW(nullptr, L"MAINICON"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

} // namespace
