/*
 * Implements device contexts and the DC-level state functions, such as creating and deleting DCs,
 * save and restore, map modes and coordinate mapping, attribute setters, and device capabilities.
 * Each public function looks up its handle with LookupDC, then reads or changes the DC's `state`.
 * SaveDC pushes copies of that state onto `saved`, and RestoreDC pops back to one of them. Drawing
 * code maps points with ToDevice, limits output with EffectiveClip, and brackets pixel writes
 * between AcquireTarget and ReleaseTarget so that a memory DC's bitmap is committed. The screen
 * size is shared by every DC: SetScreenSize sets it and GetDeviceCaps reports it.
 */
#include "platform/winapi/gdi/DeviceContext.h"

#include "platform/winapi/gdi/Bitmaps.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Objects.h"
#include "platform/winapi/gdi/SurfaceDC.h"
#include "platform/winapi/kernel/WinError.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace detail = winapi_gdi::detail;

namespace {

// The screen size in pixels that GetDeviceCaps reports. It is 1024 by 768 until SetScreenSize
// stores another size, and it is global, not per DC.
std::atomic<LONG> g_screenWidth{1024};
std::atomic<LONG> g_screenHeight{768};

// (value * numerator) / denominator rounded half away from zero, as MulDiv rounds.
int Scale(long long value, long long numerator, long long denominator)
{
    // A zero denominator yields 0 instead of dividing. Example: Scale(5, 3, 2) forms 15, adds 1
    // (half of 2) and gives 8; Scale(-5, 3, 2) works on 15 the same way and returns -8.
    if (denominator == 0)
        return 0;
    long long product = value * numerator;
    // The sign is settled first and the division is done on magnitudes, because C++ division
    // truncates toward zero and adding d / 2 to a negative product would round the wrong way.
    const bool negative = (product < 0) != (denominator < 0);
    product = std::llabs(product);
    const long long d = std::llabs(denominator);
    const long long q = (product + d / 2) / d;
    return int(negative ? -q : q);
}

SelectionRef Stock(int index) { return SelectionRef(winapi_gdi::LookupGdiObject(GetStockObject(index))); }

// Only MM_TEXT skips Scale. Every other mode, including those whose extents SetMapMode resets to 1
// by 1, takes the scaled path.
bool IsScaling(const DcState& s) { return s.mapMode != MM_TEXT; }

} // namespace

// Every DC starts with the stock black pen, white brush and default palette, plus the system font
// when one exists. Only a memory DC also gets the default bitmap, so TargetSize and AcquireTarget
// have a bitmap to use from the start.
DeviceContext::DeviceContext(Kind kind, std::shared_ptr<Surface> surface, POINT origin, std::optional<Region> visible)
    : m_kind(kind), m_surface(std::move(surface)), m_origin(origin), m_visible(std::move(visible))
{
    state.pen = Stock(BLACK_PEN);
    state.brush = Stock(WHITE_BRUSH);
    if (HGDIOBJ font = GetStockObject(SYSTEM_FONT))
        state.font = SelectionRef(winapi_gdi::LookupGdiObject(font));
    state.palette = Stock(DEFAULT_PALETTE);
    if (kind == Kind::Memory)
        state.bitmap = SelectionRef(winapi_gdi::LookupGdiObject(winapi_gdi::DefaultBitmap()));
}

// Subtract the window origin, scale by viewport extent over window extent, then add the viewport
// origin. Example: window origin 10, viewport origin 100, extents 2 over 1: logical 15 maps to (15
// - 10) * 2 + 100 = 110.
POINT DeviceContext::ToDevice(POINT p) const
{
    const DcState& s = state;
    if (!IsScaling(s))
        return {p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
    return {Scale(p.x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
            Scale(p.y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

// Inverse of ToDevice with the extents swapped. Because Scale rounds, a round trip can miss the
// starting point when the extents do not divide evenly.
POINT DeviceContext::ToLogical(POINT p) const
{
    const DcState& s = state;
    if (!IsScaling(s))
        return {p.x - s.viewportOrg.x + s.windowOrg.x, p.y - s.viewportOrg.y + s.windowOrg.y};
    return {Scale(p.x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
            Scale(p.y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

// Scales a length, not a position: the origins are left out, so only the extent ratio applies.
int DeviceContext::ScaleX(int logical) const
{
    return IsScaling(state) ? Scale(logical, state.viewportExt.cx, state.windowExt.cx) : logical;
}

int DeviceContext::ScaleY(int logical) const
{
    return IsScaling(state) ? Scale(logical, state.viewportExt.cy, state.windowExt.cy) : logical;
}

// Corners are reordered after mapping because a negative extent flips an axis. Example: viewport
// extent -1 over window extent 1 maps left 10 and right 20 to -10 and -20, which become left -20
// and right -10.
RECT DeviceContext::ToDeviceRect(const RECT& r) const
{
    const POINT a = ToDevice({r.left, r.top});
    const POINT b = ToDevice({r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

BitmapObject* DeviceContext::Bitmap() const { return state.bitmap.As<BitmapObject>(); }

bool DeviceContext::IsMonochrome() const
{
    const BitmapObject* bitmap = Bitmap();
    return bitmap && bitmap->IsMonochrome();
}

SIZE DeviceContext::TargetSize() const
{
    // A surface DC measures its surface and a memory DC measures its selected bitmap; either gives
    // 0 by 0 when there is nothing to measure.
    if (m_kind == Kind::Surface)
        return m_surface ? SIZE{m_surface->Width(), m_surface->Height()} : SIZE{0, 0};
    const BitmapObject* bitmap = Bitmap();
    return bitmap ? SIZE{bitmap->Width(), bitmap->Height()} : SIZE{0, 0};
}

Region DeviceContext::VisibleRegion() const
{
    const SIZE size = TargetSize();
    // The target's pixels, shifted into DC coordinates by the origin. Example: origin (100, 50) on
    // a 640 by 480 surface gives {-100, -50, 540, 430}. A region given at creation gets the same
    // shift before the intersection.
    Region visible(RECT{-m_origin.x, -m_origin.y, size.cx - m_origin.x, size.cy - m_origin.y});
    if (m_visible) {
        Region shifted = *m_visible;
        shifted.Offset(-m_origin.x, -m_origin.y);
        visible = Region::Combine(visible, shifted, RGN_AND);
    }
    return visible;
}

Region DeviceContext::EffectiveClip() const
{
    Region visible = VisibleRegion();
    // The clip region in the state narrows the visible region further only when one is set.
    return state.clip ? Region::Combine(visible, *state.clip, RGN_AND) : visible;
}

Surface* DeviceContext::AcquireTarget()
{
    // Pair each call with ReleaseTarget. A memory DC returns its selected bitmap's pixels, or null
    // when no bitmap is selected, so callers must check the result before drawing.
    if (m_kind == Kind::Surface)
        return m_surface.get();
    BitmapObject* bitmap = Bitmap();
    return bitmap ? &bitmap->Pixels() : nullptr;
}

void DeviceContext::ReleaseTarget(bool modified)
{
    // The bitmap is committed only when the caller reports that pixels changed; with no bitmap
    // selected there is nothing to commit.
    if (BitmapObject* bitmap = Bitmap(); bitmap && modified)
        bitmap->Commit();
}

std::uint32_t DeviceContext::PixelFor(COLORREF color) const
{
    std::uint32_t pixel;
    // A COLORREF whose top byte is 1 names a palette entry by its low 16 bits. With no palette, or
    // an index past its end, a zeroed entry is used, which gives black. Other colours keep only
    // their low 24 bits.
    if ((color & 0xFF000000u) == 0x01000000u) {
        const auto* palette = state.palette.As<PaletteObject>();
        const std::size_t index = color & 0xFFFF;
        const PALETTEENTRY e = palette && index < palette->entries.size() ? palette->entries[index] : PALETTEENTRY{};
        pixel = PixelFromColor(RGB(e.peRed, e.peGreen, e.peBlue));
    } else {
        pixel = PixelFromColor(color & 0xFFFFFF);
    }
    return IsMonochrome() ? QuantiseToMonochrome(pixel) : pixel;
}

std::shared_ptr<DeviceContext> LookupDC(HDC dc) { return winapi_gdi::LookupGdi<DeviceContext>(dc); }

// --- Creation ---------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC dc)
{
    // A null DC is accepted, but a non-null one must be a known DC. The new memory DC takes
    // nothing from it: no surface, origin 0 and no visible-region limit.
    if (dc && !LookupDC(dc))
        return nullptr;
    auto context = std::make_shared<DeviceContext>(DeviceContext::Kind::Memory, nullptr, POINT{0, 0}, std::nullopt);
    return static_cast<HDC>(winapi_gdi::NewGdiHandle(std::move(context)));
}

BOOL DeleteDC(HDC dc)
{
    if (!LookupDC(dc))
        return FALSE;
    return winapi_gdi::DeleteGdiHandle(dc) ? TRUE : FALSE;
}

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, HRGN visibleRegion)
{
    std::optional<Region> visible;
    if (visibleRegion) {
        auto region = winapi_gdi::LookupGdi<RegionObject>(visibleRegion);
        // An unknown region handle fails without setting an error code, and this is checked before
        // the surface.
        if (!region)
            return nullptr;
        visible = region->region;
    }
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto context =
        std::make_shared<DeviceContext>(DeviceContext::Kind::Surface, std::move(surface), origin, std::move(visible));
    return static_cast<HDC>(winapi_gdi::NewGdiHandle(std::move(context)));
}

BOOL DeleteSurfaceDC(HDC dc)
{
    auto context = LookupDC(dc);
    // Only surface DCs are deleted here; a memory DC's handle returns FALSE and stays alive.
    if (!context || context->DcKind() != DeviceContext::Kind::Surface)
        return FALSE;
    return winapi_gdi::DeleteGdiHandle(dc) ? TRUE : FALSE;
}

void SetScreenSize(SIZE size)
{
    g_screenWidth = size.cx;
    g_screenHeight = size.cy;
}

// --- State ------------------------------------------------------------------------------------

int SaveDC(HDC dc)
{
    auto context = LookupDC(dc);
    if (!context)
        return 0;
    // The whole state is copied. The return value is the new depth, so the first save returns 1.
    context->saved.push_back(context->state);
    return int(context->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDc)
{
    auto context = LookupDC(dc);
    if (!context)
        return FALSE;
    const int depth = int(context->saved.size());
    // Negative: relative to the current level; positive: an absolute level that must exist.
    const int level = savedDc < 0 ? depth + 1 + savedDc : savedDc;
    if (level <= 0 || level > depth)
        return FALSE;
    // Example with three saves: -1 gives level 3 and restores the latest save, while 1 restores
    // the first. The restored entry and all entries above it are dropped, leaving level - 1. Zero,
    // or a level outside 1 to depth, fails and leaves the state unchanged.
    context->state = context->saved[std::size_t(level - 1)];
    context->saved.resize(std::size_t(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (!LookupDC(dc))
        return 0;
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
        return g_screenWidth;
    case VERTRES:
        return g_screenHeight;
    case HORZSIZE:
        // Millimetres at the 96 pixels per inch reported below: pixels * 25.4 / 96, kept in
        // integers as * 254 / 960 and truncated, so 1024 pixels gives 270.
        return g_screenWidth * 254 / 960;
    case VERTSIZE:
        return g_screenHeight * 254 / 960;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case RASTERCAPS:
        return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return 0;
    }
}

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    auto context = LookupDC(dc);
    // The colour makes a round trip through PixelFor, so the answer includes the palette lookup
    // and monochrome quantising for this DC.
    return context ? ColorFromPixel(context->PixelFor(color)) : CLR_INVALID;
}

namespace {

template <class T, class Apply>
T Exchange(HDC dc, T failure, Apply apply)
{
    auto context = LookupDC(dc);
    // Returns the lambda's result, or `failure` unchanged when the handle is not a DC. Setters
    // build their lambda on std::exchange so they return the previous value.
    return context ? apply(context->state) : failure;
}

} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return Exchange(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.textColor, color); });
}
COLORREF GetTextColor(HDC dc)
{
    return Exchange(dc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return Exchange(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.bkColor, color); });
}
COLORREF GetBkColor(HDC dc)
{
    return Exchange(dc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int SetBkMode(HDC dc, int mode)
{
    // Invalid values are refused before the handle lookup, so they return 0 even for a valid DC;
    // SetROP2, SetPolyFillMode, SetStretchBltMode and SetMapMode do the same.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return Exchange(dc, 0, [&](DcState& s) { return std::exchange(s.bkMode, mode); });
}
int GetBkMode(HDC dc)
{
    return Exchange(dc, 0, [](DcState& s) { return s.bkMode; });
}
UINT SetTextAlign(HDC dc, UINT align)
{
    // Alignment flags are not checked; any value is stored.
    return Exchange(dc, GDI_ERROR, [&](DcState& s) { return std::exchange(s.textAlign, align); });
}
UINT GetTextAlign(HDC dc)
{
    return Exchange(dc, GDI_ERROR, [](DcState& s) { return s.textAlign; });
}
int SetROP2(HDC dc, int rop2)
{
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    return Exchange(dc, 0, [&](DcState& s) { return std::exchange(s.rop2, rop2); });
}
int GetROP2(HDC dc)
{
    return Exchange(dc, 0, [](DcState& s) { return s.rop2; });
}
int SetPolyFillMode(HDC dc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return Exchange(dc, 0, [&](DcState& s) { return std::exchange(s.polyFillMode, mode); });
}
int GetPolyFillMode(HDC dc)
{
    return Exchange(dc, 0, [](DcState& s) { return s.polyFillMode; });
}
int SetStretchBltMode(HDC dc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return Exchange(dc, 0, [&](DcState& s) { return std::exchange(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC dc)
{
    return Exchange(dc, 0, [](DcState& s) { return s.stretchMode; });
}
COLORREF SetDCBrushColor(HDC dc, COLORREF color)
{
    return Exchange(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.dcBrushColor, color); });
}
COLORREF SetDCPenColor(HDC dc, COLORREF color)
{
    return Exchange(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.dcPenColor, color); });
}

int SetMapMode(HDC dc, int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    return Exchange(dc, 0, [&](DcState& s) {
        const int previous = std::exchange(s.mapMode, mode);
        // Switching to any mode other than the two that keep user extents resets both extents to 1
        // by 1, so a later switch back to MM_ISOTROPIC or MM_ANISOTROPIC starts from a 1:1 ratio.
        if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
            s.windowExt = {1, 1};
            s.viewportExt = {1, 1};
        }
        return previous;
    });
}
int GetMapMode(HDC dc)
{
    return Exchange(dc, 0, [](DcState& s) { return s.mapMode; });
}

namespace {

BOOL SetPoint(HDC dc, POINT DcState::*member, POINT value, LPPOINT previous)
{
    // A member pointer lets one helper serve the viewport, window and brush origins. The old value
    // is written only when the caller supplies somewhere to put it.
    return Exchange(dc, FALSE, [&](DcState& s) {
        if (previous)
            *previous = s.*member;
        s.*member = value;
        return TRUE;
    });
}

BOOL GetPoint(HDC dc, POINT DcState::*member, LPPOINT out)
{
    return Exchange(dc, FALSE, [&](DcState& s) {
        if (out)
            *out = s.*member;
        return TRUE;
    });
}

// Extents only change in the scaling map modes, as in Win32.
BOOL SetExtent(HDC dc, SIZE DcState::*member, SIZE value, LPSIZE previous)
{
    return Exchange(dc, FALSE, [&](DcState& s) {
        if (previous)
            *previous = s.*member;
        // The previous extent is reported even when a zero component then fails the call. Outside
        // the two scaling modes the call succeeds but stores nothing.
        if (value.cx == 0 || value.cy == 0)
            return FALSE;
        if (s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC)
            s.*member = value;
        return TRUE;
    });
}

BOOL GetExtent(HDC dc, SIZE DcState::*member, LPSIZE out)
{
    return Exchange(dc, FALSE, [&](DcState& s) {
        if (out)
            *out = s.*member;
        return TRUE;
    });
}

} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return SetPoint(dc, &DcState::viewportOrg, {x, y}, previous);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT point) { return GetPoint(dc, &DcState::viewportOrg, point); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    auto context = LookupDC(dc);
    if (!context)
        return FALSE;
    // Reads the origin and then sets it through SetViewportOrgEx, so `previous` receives the
    // origin as it was before the offset.
    const POINT o = context->state.viewportOrg;
    return SetViewportOrgEx(dc, o.x + dx, o.y + dy, previous);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return SetPoint(dc, &DcState::windowOrg, {x, y}, previous);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT point) { return GetPoint(dc, &DcState::windowOrg, point); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous)
{
    auto context = LookupDC(dc);
    if (!context)
        return FALSE;
    const POINT o = context->state.windowOrg;
    return SetWindowOrgEx(dc, o.x + dx, o.y + dy, previous);
}
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous)
{
    return SetExtent(dc, &DcState::viewportExt, {x, y}, previous);
}
BOOL GetViewportExtEx(HDC dc, LPSIZE size) { return GetExtent(dc, &DcState::viewportExt, size); }
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous)
{
    return SetExtent(dc, &DcState::windowExt, {x, y}, previous);
}
BOOL GetWindowExtEx(HDC dc, LPSIZE size) { return GetExtent(dc, &DcState::windowExt, size); }
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return SetPoint(dc, &DcState::brushOrg, {x, y}, previous);
}
BOOL GetBrushOrgEx(HDC dc, LPPOINT point) { return GetPoint(dc, &DcState::brushOrg, point); }

BOOL LPtoDP(HDC dc, LPPOINT points, int count)
{
    auto context = LookupDC(dc);
    if (!context || (count > 0 && !points))
        return FALSE;
    // A count of zero or less converts nothing and still succeeds; `points` is needed only when
    // there is something to convert.
    for (int i = 0; i < count; ++i)
        points[i] = context->ToDevice(points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count)
{
    auto context = LookupDC(dc);
    if (!context || (count > 0 && !points))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = context->ToLogical(points[i]);
    return TRUE;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    auto context = LookupDC(dc);
    if (!context)
        return nullptr;
    // Returns the handles of the current selections; any other type code gives null.
    switch (type) {
    case OBJ_PEN:
        return context->state.pen.Handle();
    case OBJ_BRUSH:
        return context->state.brush.Handle();
    case OBJ_FONT:
        return context->state.font.Handle();
    case OBJ_BITMAP:
        return context->state.bitmap.Handle();
    case OBJ_PAL:
        return context->state.palette.Handle();
    default:
        return nullptr;
    }
}

BOOL GetDCOrgEx(HDC dc, LPPOINT point)
{
    auto context = LookupDC(dc);
    if (!context || !point)
        return FALSE;
    *point = context->Origin();
    return TRUE;
}
