/*
 * Declares the non-text GDI functions with their Win32 signatures, grouped into device contexts,
 * attributes, objects, palettes, bitmaps, blits, drawing, regions and clipping. Handles made by
 * the Create functions are selected into a device context with SelectObject and released with
 * DeleteObject, or with DeleteDC for device contexts. [[nodiscard]] marks calls whose result must
 * be kept, such as new handles and queries.
 */
#pragma once

#include "platform/winapi/gdi/WinGdi.h"

// The Win32 GDI calls (everything but text, which the font engine declares), with Win32
// semantics: coordinates are logical, a bad or stale handle makes the call fail with 0/FALSE.

// Device contexts.
[[nodiscard]] HDC CreateCompatibleDC(HDC dc);
// Releases a device context made by CreateCompatibleDC.
BOOL DeleteDC(HDC dc);
// Returns the saved level, 0 on failure; RestoreDC takes that level, or a negative count back from
// the latest save.
[[nodiscard]] int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDc);
[[nodiscard]] int GetDeviceCaps(HDC dc, int index);
[[nodiscard]] COLORREF GetNearestColor(HDC dc, COLORREF color);
// The Set functions for modes and colours return the previous value, so a caller can put it back
// afterwards.
int SetMapMode(HDC dc, int mode);
[[nodiscard]] int GetMapMode(HDC dc);
// Origins and extents define the logical-to-device mapping: device = (logical - window origin) *
// viewport extent / window extent + viewport origin; the extents count only in the isotropic and
// anisotropic map modes.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT point);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC dc, LPPOINT point);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetViewportExtEx(HDC dc, LPSIZE size);
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
BOOL GetWindowExtEx(HDC dc, LPSIZE size);
// Converts `count` points in place.
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
[[nodiscard]] HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL GetDCOrgEx(HDC dc, LPPOINT point);

// Colours and modes.
COLORREF SetTextColor(HDC dc, COLORREF color);
[[nodiscard]] COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
[[nodiscard]] COLORREF GetBkColor(HDC dc);
// OPAQUE fills behind text and hatches with the background colour; TRANSPARENT leaves the ground
// untouched.
int SetBkMode(HDC dc, int mode);
[[nodiscard]] int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
[[nodiscard]] UINT GetTextAlign(HDC dc);
int SetROP2(HDC dc, int rop2);
[[nodiscard]] int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
[[nodiscard]] int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
[[nodiscard]] int GetStretchBltMode(HDC dc);
// Sets where the tile of a pattern or hatch brush starts, such as the 8 by 8 checker tile.
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC dc, LPPOINT point);
// Sets the colour used by the stock DC brush and DC pen, without creating objects.
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);

// Objects.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects from GetStockObject are shared and are not deleted by callers.
BOOL DeleteObject(HGDIOBJ object);
// With a null buffer, returns the size the object's description needs.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
// Forwards to the ANSI form, the only one declared.
inline int GetObject(HGDIOBJ object, int size, LPVOID buffer) { return GetObjectA(object, size, buffer); }
[[nodiscard]] DWORD GetObjectType(HGDIOBJ object);
[[nodiscard]] HGDIOBJ GetStockObject(int index);
[[nodiscard]] HPEN CreatePen(int style, int width, COLORREF color);
[[nodiscard]] HPEN CreatePenIndirect(const LOGPEN* logPen);
[[nodiscard]] HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
[[nodiscard]] HBRUSH CreateSolidBrush(COLORREF color);
[[nodiscard]] HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The brush repeats the bitmap as its tile, aligned to the brush origin.
[[nodiscard]] HBRUSH CreatePatternBrush(HBITMAP bitmap);
[[nodiscard]] HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);

// Palettes (the screen is true colour: palettes only translate indexes and find nearest entries).
[[nodiscard]] HPALETTE CreatePalette(const LOGPALETTE* logPalette);
[[nodiscard]] UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

// Bitmaps.
[[nodiscard]] HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
[[nodiscard]] HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// `bits` receives a pointer to the bitmap's pixel memory, which the caller can write directly.
[[nodiscard]] HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                       DWORD offset);
[[nodiscard]] HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                     const BITMAPINFO* info, UINT usage);
// Returns the number of scan lines copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);

// Blits.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop);
// `rop4` holds two raster operations, chosen per pixel by the mask bit.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, HBITMAP mask, int maskX,
             int maskY, DWORD rop4);
// Source pixels equal to `transparent` are skipped.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                BLENDFUNCTION blend);
// Returns the number of scan lines drawn, 0 on failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
[[nodiscard]] COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// Like SetPixel, but reports only success instead of the colour actually set.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);

// Lines and shapes.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT point);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
// Shapes outline with the selected pen and fill with the selected brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Fills with `brush` alone, ignoring the selected pen; the right and bottom edges are excluded.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);

// Regions.
[[nodiscard]] HRGN CreateRectRgn(int left, int top, int right, int bottom);
[[nodiscard]] HRGN CreateRectRgnIndirect(const RECT* rect);
[[nodiscard]] HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
[[nodiscard]] HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
[[nodiscard]] HRGN CreateEllipticRgnIndirect(const RECT* rect);
[[nodiscard]] HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
[[nodiscard]] HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
[[nodiscard]] HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const RGNDATA* data);
DWORD GetRegionData(HRGN region, DWORD count, RGNDATA* data);
// `dest` must already be a region; the result is the region's complexity (NULLREGION,
// SIMPLEREGION, COMPLEXREGION) or ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
[[nodiscard]] BOOL PtInRegion(HRGN region, int x, int y);
[[nodiscard]] BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, LPRECT rect);
[[nodiscard]] BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);

// Clipping.
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// Returns the complexity of the clipping region, like CombineRgn.
int GetClipBox(HDC dc, LPRECT rect);
// Returns 1 and copies the clip region into an existing `region`, 0 when there is no clip region,
// and -1 on error.
int GetClipRgn(HDC dc, HRGN region);
[[nodiscard]] BOOL RectVisible(HDC dc, const RECT* rect);
[[nodiscard]] BOOL PtVisible(HDC dc, int x, int y);
