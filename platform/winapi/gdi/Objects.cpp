/*
 * Creates, describes and selects pens, brushes and palettes, and serves the stock objects. Each
 * creation function checks its parameters, builds a PenObject, BrushObject or PaletteObject and
 * registers it as a handle. GetObjectA, GetObjectType and DeleteObject look up the handle and act
 * through the object's own Describe and Type. Stock objects are built on first request by
 * MakeStock and kept in one mutex-guarded table for the life of the process; a default bitmap is
 * kept there too. SelectObject stores each selection in a DC state slot and returns the handle the
 * slot held before.
 */
#include "platform/winapi/gdi/Objects.h"

#include "platform/winapi/gdi/Bitmaps.h"
#include "platform/winapi/gdi/DeviceContext.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/kernel/WinError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace detail = winapi_gdi::detail;

namespace winapi_gdi::detail {
// Weak: the font engine defines it when it is linked in.
[[gnu::weak]] std::shared_ptr<GdiHandleObject> CreateStockFont(int stockIndex);
} // namespace winapi_gdi::detail

namespace {

// Follows the two-call size rule. A null buffer returns the bytes needed. A buffer smaller than
// the data returns 0 and writes nothing. Otherwise the data is copied and its size returned.
int CopyOut(const void* data, int dataSize, int size, void* buffer)
{
    if (!buffer)
        return dataSize;
    if (size < dataSize)
        return 0;
    std::memcpy(buffer, data, std::size_t(dataSize));
    return dataSize;
}

// Stock indexes run from 0 to DC_PEN, with one table slot each. Indexes in this range that
// MakeStock has no case for have no object.
constexpr int StockCount = DC_PEN + 1;

// Builds a new object for a stock index, or nullptr. Stock pens have width 0, which DrawPenPath
// draws as thin lines.
std::shared_ptr<GdiHandleObject> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return std::make_shared<BrushObject>(BS_SOLID, RGB(255, 255, 255), 0);
    case LTGRAY_BRUSH:
        return std::make_shared<BrushObject>(BS_SOLID, RGB(192, 192, 192), 0);
    case GRAY_BRUSH:
        return std::make_shared<BrushObject>(BS_SOLID, RGB(128, 128, 128), 0);
    case DKGRAY_BRUSH:
        return std::make_shared<BrushObject>(BS_SOLID, RGB(64, 64, 64), 0);
    case BLACK_BRUSH:
        return std::make_shared<BrushObject>(BS_SOLID, RGB(0, 0, 0), 0);
    case NULL_BRUSH:
        return std::make_shared<BrushObject>(BS_NULL, 0, 0);
    case WHITE_PEN:
        return std::make_shared<PenObject>(PS_SOLID, 0, RGB(255, 255, 255), false);
    case BLACK_PEN:
        return std::make_shared<PenObject>(PS_SOLID, 0, RGB(0, 0, 0), false);
    case NULL_PEN:
        return std::make_shared<PenObject>(PS_NULL, 0, 0, false);
    case DEFAULT_PALETTE: {
        // The default palette has 20 fixed entries, each with peFlags 0.
        std::vector<PALETTEENTRY> entries;
        // clang-format off
        static const BYTE system[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        // clang-format on
        for (const auto& c : system)
            entries.push_back({c[0], c[1], c[2], 0});
        return std::make_shared<PaletteObject>(std::move(entries));
    }
    case DC_BRUSH: {
        // The flags set on the DC brush and DC pen make realisation use the DC's dcBrushColor or
        // dcPenColor. The white and black given here are only the stored colours.
        auto brush = std::make_shared<BrushObject>(BS_SOLID, RGB(255, 255, 255), 0);
        brush->SetDcBrush();
        return brush;
    }
    case DC_PEN: {
        auto pen = std::make_shared<PenObject>(PS_SOLID, 0, RGB(0, 0, 0), false);
        pen->SetDcColor(true);
        return pen;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        // CreateStockFont is weak. Without the font engine its address is null, and every font
        // index yields no object.
        return detail::CreateStockFont ? detail::CreateStockFont(index) : nullptr;
    default:
        return nullptr;
    }
}

// Handles start null and are filled on first request. The mutex guards both the handles and
// defaultBitmap.
struct StockTable {
    std::mutex mutex;
    std::array<HGDIOBJ, StockCount> handles{};
    HBITMAP defaultBitmap = nullptr;
};

StockTable& Stock()
{
    // Never destroyed: objects freed at program exit (the class library's Application and its
    // forms) still reach it after static destructors have begun.
    static StockTable& table = *new StockTable;
    return table;
}

} // namespace

// A negative width is stored as 0.
PenObject::PenObject(UINT style, int width, COLORREF color, bool extended)
    : m_style(style), m_width(std::max(width, 0)), m_color(color), m_extended(extended)
{
}

int PenObject::Describe(int size, void* buffer) const
{
    // Pens from ExtCreatePen describe themselves as EXTLOGPEN with a solid brush. All other pens
    // describe as LOGPEN, whose width goes in the x field.
    if (m_extended) {
        EXTLOGPEN pen{};
        pen.elpPenStyle = m_style;
        pen.elpWidth = DWORD(m_width);
        pen.elpBrushStyle = BS_SOLID;
        pen.elpColor = m_color;
        return CopyOut(&pen, sizeof pen, size, buffer);
    }
    LOGPEN pen{m_style, {m_width, 0}, m_color};
    return CopyOut(&pen, sizeof pen, size, buffer);
}

BrushObject::BrushObject(UINT style, COLORREF color, int hatch) : m_style(style), m_color(color), m_hatch(hatch) {}

BrushObject::BrushObject(Surface pattern, bool monochrome)
    : m_style(BS_PATTERN), m_pattern(std::move(pattern)), m_monochrome(monochrome)
{
}

int BrushObject::Describe(int size, void* buffer) const
{
    LOGBRUSH brush{m_style, m_color, ULONG_PTR(m_hatch)};
    return CopyOut(&brush, sizeof brush, size, buffer);
}

// A palette describes itself as its entry count alone, written as a WORD.
int PaletteObject::Describe(int size, void* buffer) const
{
    const WORD count = WORD(entries.size());
    return CopyOut(&count, sizeof count, size, buffer);
}

// Entries are reordered into RGBQUAD (blue, green, red) so that the search shared with colour
// tables can be used.
UINT PaletteObject::NearestIndex(COLORREF color) const
{
    std::vector<RGBQUAD> quads;
    for (const PALETTEENTRY& e : entries)
        quads.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    return UINT(NearestColorIndex(quads.data(), quads.size(), color));
}

// Finds the nearest colour by squared RGB distance. On a tie the earlier index is kept, because
// only a strictly smaller distance replaces the best. An exact match stops the search, and a count
// of 0 returns 0. Example: (100,100,100) is 3*28^2 = 2352 from (128,128,128) and 3*36^2 = 3888
// from (64,64,64), so the first is chosen.
std::size_t NearestColorIndex(const RGBQUAD* colors, std::size_t count, COLORREF color)
{
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const long dr = long(colors[i].rgbRed) - GetRValue(color);
        const long dg = long(colors[i].rgbGreen) - GetGValue(color);
        const long db = long(colors[i].rgbBlue) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

HGDIOBJ GetStockObject(int index)
{
    // An out-of-range index returns null without touching the table.
    if (index < 0 || index >= StockCount)
        return nullptr;
    StockTable& stock = Stock();
    std::lock_guard lock(stock.mutex);
    // When MakeStock returns nullptr the slot stays empty and is tried again on the next call.
    // Once a slot is filled, every call returns the same handle.
    if (!stock.handles[std::size_t(index)]) {
        if (auto object = MakeStock(index))
            stock.handles[std::size_t(index)] = winapi_gdi::NewStockHandle(std::move(object));
    }
    return stock.handles[std::size_t(index)];
}

HBITMAP winapi_gdi::DefaultBitmap()
{
    StockTable& stock = Stock();
    std::lock_guard lock(stock.mutex);
    if (!stock.defaultBitmap)
        stock.defaultBitmap = static_cast<HBITMAP>(NewStockHandle(std::make_shared<BitmapObject>(1, 1, 1)));
    return stock.defaultBitmap;
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto found = winapi_gdi::LookupGdiObject(object);
    // DC handles are refused, so a DC is never freed through DeleteObject.
    if (!found || found->Type() == OBJ_DC || found->Type() == OBJ_MEMDC)
        return FALSE;
    return winapi_gdi::DeleteGdiHandle(object) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    auto found = winapi_gdi::LookupGdiObject(object);
    // The object's Describe answers the call, so CopyOut's size rules apply. An unknown handle
    // gives 0.
    return found ? found->Describe(size, buffer) : 0;
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto found = winapi_gdi::LookupGdiObject(object);
    return found ? found->Type() : 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // A style outside PS_SOLID..PS_INSIDEFRAME fails with ERROR_INVALID_PARAMETER.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Styled pens are cosmetic: wider than one pixel they draw solid.
    if (width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT)
        style = PS_SOLID;
    return static_cast<HPEN>(winapi_gdi::NewGdiHandle(std::make_shared<PenObject>(UINT(style), width, color, false)));
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen)
        return nullptr;
    // Only the x field of lopnWidth is used as the width.
    return CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD*)
{
    // Only solid-brush pens with built-in styles are accepted. A custom dash array or any other
    // brush style fails with ERROR_INVALID_PARAMETER.
    if (!brush || styleCount != 0 || (style & PS_STYLE_MASK) == PS_USERSTYLE || brush->lbStyle != BS_SOLID) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Cosmetic pens are one pixel wide whatever the width says.
    const int penWidth = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? int(width) : 1;
    return static_cast<HPEN>(
        winapi_gdi::NewGdiHandle(std::make_shared<PenObject>(style, penWidth, brush->lbColor, true)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(winapi_gdi::NewGdiHandle(std::make_shared<BrushObject>(BS_SOLID, color, 0)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBRUSH>(winapi_gdi::NewGdiHandle(std::make_shared<BrushObject>(BS_HATCHED, color, hatch)));
}

HBRUSH CreatePatternBrush(HBITMAP handle)
{
    auto bitmap = LookupBitmap(handle);
    if (!bitmap)
        return nullptr;
    // The brush copies the bitmap's pixels row by row now. Later drawing into the bitmap does not
    // reach the brush.
    Surface pattern(bitmap->Width(), bitmap->Height());
    Surface& pixels = bitmap->Pixels();
    for (int y = 0; y < bitmap->Height(); ++y)
        std::copy_n(pixels.Row(y), bitmap->Width(), pattern.Row(y));
    return static_cast<HBRUSH>(
        winapi_gdi::NewGdiHandle(std::make_shared<BrushObject>(std::move(pattern), bitmap->IsMonochrome())));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return nullptr;
    switch (logBrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL:
        // A null-style brush returns the shared stock handle, not a new object.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(int(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN:
        // For BS_PATTERN, lbHatch carries the bitmap handle.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    // Only version 0x300 with at least one entry is accepted.
    if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<PALETTEENTRY> entries(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    return static_cast<HPALETTE>(winapi_gdi::NewGdiHandle(std::make_shared<PaletteObject>(std::move(entries))));
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color)
{
    auto palette = winapi_gdi::LookupGdi<PaletteObject>(handle);
    return palette ? palette->NearestIndex(color) : CLR_INVALID;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto palette = winapi_gdi::LookupGdi<PaletteObject>(handle);
    if (!palette)
        return 0;
    // A null `entries` asks for the palette's size.
    if (!entries)
        return UINT(palette->entries.size());
    if (start >= palette->entries.size())
        return 0;
    // The copy is clamped to the entries after `start`. Example: for a 20-entry palette, start 18
    // and count 5 copy 2 entries and return 2.
    const UINT n = std::min<UINT>(count, UINT(palette->entries.size()) - start);
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries)
{
    auto palette = winapi_gdi::LookupGdi<PaletteObject>(handle);
    if (!palette || !entries || start >= palette->entries.size())
        return 0;
    // Same clamp as GetPaletteEntries. The entries are written into the palette object in place.
    const UINT n = std::min<UINT>(count, UINT(palette->entries.size()) - start);
    std::copy_n(entries, n, palette->entries.begin() + start);
    return n;
}

HPALETTE SelectPalette(HDC dc, HPALETTE handle, BOOL)
{
    auto context = LookupDC(dc);
    auto palette = winapi_gdi::LookupGdi<PaletteObject>(handle);
    if (!context || !palette)
        return nullptr;
    // The BOOL argument has no effect.
    HPALETTE previous = static_cast<HPALETTE>(context->state.palette.Handle());
    context->state.palette = SelectionRef(palette);
    return previous;
}

UINT RealizePalette(HDC dc)
{
    // A true-colour screen has no hardware palette to change.
    return LookupDC(dc) ? 0 : GDI_ERROR;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
    auto context = LookupDC(dc);
    auto object = winapi_gdi::LookupGdiObject(handle);
    if (!context || !object)
        return nullptr;
    DcState& state = context->state;
    // Puts the new object in a slot and returns the handle that slot held before.
    auto swap = [&](SelectionRef& slot) {
        HGDIOBJ previous = slot.Handle();
        slot = SelectionRef(object);
        return previous;
    };
    switch (object->Type()) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return swap(state.pen);
    case OBJ_BRUSH:
        return swap(state.brush);
    case OBJ_FONT:
        return swap(state.font);
    case OBJ_REGION:
        // A region is not kept as a selection. SelectClipRgn's integer result is returned cast to
        // a handle.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(dc, static_cast<HRGN>(handle))));
    case OBJ_BITMAP: {
        // Only memory DCs hold bitmaps, and a bitmap is in one DC at a time (the stock default
        // bitmap excepted).
        if (context->DcKind() != DeviceContext::Kind::Memory)
            return nullptr;
        // Reselecting the bitmap already in this DC returns its handle and changes nothing.
        if (object.get() == state.bitmap.Get())
            return handle;
        // A non-stock bitmap that reports itself selected is refused with null.
        if (!object->IsStock() && object->IsSelected())
            return nullptr;
        return swap(state.bitmap);
    }
    default:
        return nullptr;
    }
}
