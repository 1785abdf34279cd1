// The grid in the system's visual style: header items behind its fixed cells, and painting
// through an off-screen bitmap.
#include "libs/grid/core/DBGridGx.h"
#include "libs/grid/core/painting/DBGridGxBufferedPaint.h"
#include "libs/grid/core/painting/StylePartGx.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>
#include <atomic>

namespace {

// A function-local atomic flag, on by default, so the switch can be read and set from different
// threads without a data race.
std::atomic<bool>& BufferedPaint()
{
    static std::atomic<bool> enabled{true};
    return enabled;
}

} // namespace

bool GridBufferedPaintEnabled() { return BufferedPaint().load(); }

void SetGridBufferedPaintEnabled(bool enabled) { BufferedPaint().store(enabled); }

bool TCustomDBGridGx::Themed() const
{
    // The themed look needs a non-flat grid, an active visual style, 3D fixed cells, and both
    // column and row lines.
    return !Flat() && IsThemeActive() && m_optionsGx.Contains(dghFixed3D) && m_options.Contains(dgColLines) &&
           m_options.Contains(dgRowLines);
}

void TCustomDBGridGx::PaintHeaderItem(const TRect& rect, bool pressed)
{
    (void)DrawStylePart(Canvas()->Handle(), L"HEADER", HP_HEADERITEM, pressed ? HIS_PRESSED : HIS_NORMAL, rect);
}

bool TCustomDBGridGx::NeedsBufferedPaint() const { return Themed(); }

// Only the part the paint asks for is drawn off-screen (the erase and the cells alike) and copied.
void TCustomDBGridGx::PaintWindow(HDC dc)
{
    RECT dirty{};
    // The window is painted directly when buffering is not needed, is switched off globally, or
    // the clip box is empty.
    if (!NeedsBufferedPaint() || !GridBufferedPaintEnabled() || GetClipBox(dc, &dirty) == NULLREGION) {
        TCustomGridGx::PaintWindow(dc);
        return;
    }
    // The bitmap covers the whole client area, at least one pixel each way, so the dirty rectangle
    // has the same coordinates on both DCs.
    const GdiObject<HBITMAP> bitmap(
        CreateCompatibleBitmap(dc, std::max(ClientWidth(), 1), std::max(ClientHeight(), 1)));
    const MemoryDC memory(dc, bitmap.Get());
    // If the memory DC cannot be set up, the window is still painted directly.
    if (!memory.Valid()) {
        TCustomGridGx::PaintWindow(dc);
        return;
    }
    (void)IntersectClipRect(memory.Handle(), dirty.left, dirty.top, dirty.right, dirty.bottom);
    // The erase is sent with the memory DC, so the background is also drawn off-screen and the
    // screen never shows it without the cells.
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.Handle()), 0);
    // Only the dirty rectangle is copied to the window afterwards, at the same offsets.
    TCustomGridGx::PaintWindow(memory.Handle());
    (void)BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory.Handle(),
                 dirty.left, dirty.top, SRCCOPY);
}
