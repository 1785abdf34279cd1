/*
 * Implements TCanvas, which draws on a device context it either borrows through SetHandle or gets
 * from a subclass's CreateHandle. Each drawing method calls RequireDC first, which makes the DC if
 * it can and selects any of pen, brush and font not yet selected. The method then brackets its GDI
 * call with Changing and Changed so that owners can react. m_selected records which objects are
 * selected; a change to one clears its bit and reselects it at once when a DC exists.
 * DeselectHandles drops all three guards, which puts back what the DC held before.
 */
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsPicture.h"
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/gdi/Text.h"

#include <climits>

namespace {

// Where the mask is set the pattern, elsewhere the destination: (P & S) | (D & ~S).
constexpr DWORD RopPatternWhereSource = 0x00E20746;

// A DC state change undone at the end of a scope.
class TTextColours {
public:
    // SetTextColor and SetBkColor return the previous colours; these are kept so the destructor
    // can restore them.
    TTextColours(HDC dc, COLORREF text, COLORREF background)
        : m_dc(dc), m_text(SetTextColor(dc, text)), m_background(SetBkColor(dc, background))
    {
    }
    ~TTextColours()
    {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_background);
    }
    TTextColours(const TTextColours&) = delete;
    TTextColours& operator=(const TTextColours&) = delete;

private:
    HDC m_dc;
    COLORREF m_text;
    COLORREF m_background;
};

} // namespace

TCanvas::TCanvas()
    : m_font(std::make_unique<TFont>()), m_pen(std::make_unique<TPen>()), m_brush(std::make_unique<TBrush>())
{
    // These handlers make any edit to the font, pen or brush invalidate its selection in the DC.
    m_font->SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
    m_pen->SetOnChange(TNotifyEvent(this, &TCanvas::PenChanged));
    m_brush->SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
}

// Letting go of the DC here runs the selection guards while the font, pen and brush still exist.
// Being declared earlier, the guards would otherwise be destroyed after those objects.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() { return RequireDC(); }

void TCanvas::SetHandle(HDC dc)
{
    // The same DC again keeps the current selections.
    if (dc == m_handle)
        return;
    // The old DC gets its own objects back before the canvas switches away from it.
    DeselectHandles();
    m_handle = dc;
}

HDC TCanvas::RequireDC()
{
    if (!m_handle)
        CreateHandle();
    // The base CreateHandle does nothing, so a plain canvas with no borrowed DC raises here.
    if (!m_handle)
        throw EInvalidGraphicOperation("Canvas does not allow drawing");
    SelectObjects();
    return m_handle;
}

void TCanvas::SelectObjects()
{
    if (!(m_selected & PenSelected)) {
        Select(m_penSelection, m_pen->Handle());
        // Pen modes count from 0 while the R2_ codes start at R2_BLACK, so the first mode maps to
        // R2_BLACK.
        SetROP2(m_handle, static_cast<int>(m_pen->Mode()) + R2_BLACK);
        m_selected |= PenSelected;
    }
    if (!(m_selected & BrushSelected)) {
        Select(m_brushSelection, m_brush->Handle());
        // Hatches and text backgrounds take the brush colour when it is solid.
        const COLORREF colour = ColorToRGB(m_brush->Color());
        if (m_brush->Style() == bsSolid) {
            SetBkColor(m_handle, colour);
            SetBkMode(m_handle, OPAQUE);
        } else {
            // Example: a brush colour of 0x0000FF sets a background of 0xFFFF00.
            SetBkColor(m_handle, ~colour & 0xFFFFFF);
            SetBkMode(m_handle, TRANSPARENT);
        }
        m_selected |= BrushSelected;
    }
    if (!(m_selected & FontSelected)) {
        Select(m_fontSelection, m_font->Handle());
        SetTextColor(m_handle, ColorToRGB(m_font->Color()));
        m_selected |= FontSelected;
    }
}

void TCanvas::Select(std::optional<SelectionGuard>& selection, HGDIOBJ object)
{
    // The first selection remembers what the DC held before the canvas took it over; later ones
    // only swap the canvas's own objects.
    if (selection && selection->Previous())
        SelectObject(m_handle, object);
    else
        selection.emplace(m_handle, object);
}

void TCanvas::DeselectHandles()
{
    // Resetting each guard puts back the object the DC held before the canvas selected its own.
    m_penSelection.reset();
    m_brushSelection.reset();
    m_fontSelection.reset();
    m_selected = 0;
}

void TCanvas::PenChanged(TObject*)
{
    // Only the changed object is reselected; the other two keep their bits and stay selected.
    m_selected &= ~PenSelected;
    if (m_handle)
        SelectObjects();
}

void TCanvas::BrushChanged(TObject*)
{
    m_selected &= ~BrushSelected;
    if (m_handle)
        SelectObjects();
}

void TCanvas::FontChanged(TObject*)
{
    m_selected &= ~FontSelected;
    if (m_handle)
        SelectObjects();
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() { m_onChanging(this); }

void TCanvas::Changed() { m_onChange(this); }

void TCanvas::Lock()
{
    // The mutex is recursive, so one thread may nest Lock calls. Each Lock, and each successful
    // TryLock, needs its own Unlock.
    m_lock.lock();
    ++m_lockCount;
}

void TCanvas::Unlock()
{
    --m_lockCount;
    m_lock.unlock();
}

bool TCanvas::TryLock()
{
    if (!m_lock.try_lock())
        return false;
    ++m_lockCount;
    return true;
}

// GetPixel returns CLR_INVALID for a point outside the clip region, and that value is passed on as
// a TColor.
TColor TCanvas::Pixels(int x, int y) { return static_cast<TColor>(GetPixel(RequireDC(), x, y)); }

void TCanvas::SetPixels(int x, int y, TColor color)
{
    // RequireDC comes before Changing, so a canvas that cannot draw raises before OnChanging
    // fires.
    HDC dc = RequireDC();
    Changing();
    SetPixel(dc, x, y, ColorToRGB(color));
    Changed();
}

TPoint TCanvas::PenPos()
{
    TPoint position{};
    GetCurrentPositionEx(RequireDC(), &position);
    return position;
}

void TCanvas::SetPenPos(TPoint position) { MoveToEx(RequireDC(), position.x, position.y, nullptr); }

TRect TCanvas::ClipRect()
{
    TRect rect{};
    GetClipBox(RequireDC(), &rect);
    return rect;
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(RequireDC(), x, y, nullptr); }

void TCanvas::LineTo(int x, int y)
{
    HDC dc = RequireDC();
    Changing();
    ::LineTo(dc, x, y);
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points)
{
    HDC dc = RequireDC();
    Changing();
    ::Polyline(dc, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    HDC dc = RequireDC();
    Changing();
    ::Polygon(dc, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    HDC dc = RequireDC();
    Changing();
    ::Rectangle(dc, left, top, right, bottom);
    Changed();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    HDC dc = RequireDC();
    Changing();
    ::RoundRect(dc, left, top, right, bottom, cornerWidth, cornerHeight);
    Changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    HDC dc = RequireDC();
    Changing();
    ::Ellipse(dc, left, top, right, bottom);
    Changed();
}

void TCanvas::FillRect(const TRect& rect)
{
    HDC dc = RequireDC();
    Changing();
    ::FillRect(dc, &rect, m_brush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& rect)
{
    HDC dc = RequireDC();
    Changing();
    ::FrameRect(dc, &rect, m_brush->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    HDC dc = RequireDC();
    Changing();
    ::DrawFocusRect(dc, &rect);
    Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    HDC dc = RequireDC();
    Changing();
    ExtTextOutA(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
    // The pen moves to the end of the text, as the class library's TextOut did.
    MoveToEx(dc, x + TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text)
{
    HDC dc = RequireDC();
    Changing();
    UINT options = ETO_CLIPPED;
    // ETO_OPAQUE fills the rectangle with the DC's background colour, which SelectObjects sets
    // from the brush.
    if (m_brush->Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutA(dc, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

SIZE TCanvas::TextExtent(std::string_view text)
{
    SIZE size{};
    GetTextExtentPoint32A(RequireDC(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // Passing the graphic's own size to StretchDraw means no scaling takes place.
    StretchDraw(Rect(x, y, x + graphic->Width(), y + graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // Called for its side effects: it raises when there is no DC, and it selects the pen, brush
    // and font before the graphic draws.
    RequireDC();
    Changing();
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source)
{
    HDC dc = RequireDC();
    HDC sourceDc = canvas->Handle();
    Changing();
    StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, sourceDc, source.left,
               source.top, source.right - source.left, source.bottom - source.top, m_copyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color)
{
    if (!bitmap || bitmap->Empty())
        return;
    HDC dc = RequireDC();
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    // An empty or inverted destination returns before Changing fires.
    if (width <= 0 || height <= 0)
        return;
    HDC bitmapDc = bitmap->Canvas()->Handle();
    Changing();
    // The copy at the destination's size, then a mask of `color` in it (set where it matches).
    const GdiObject copyBitmap(CreateBitmap(width, height, 1, 32, nullptr));
    const MemoryDC copy(dc, copyBitmap.Get());
    StretchBlt(copy.Handle(), 0, 0, width, height, bitmapDc, source.left, source.top, source.right - source.left,
               source.bottom - source.top, SRCCOPY);
    const GdiObject maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
    const MemoryDC mask(dc, maskBitmap.Get());
    SetBkColor(copy.Handle(), ColorToRGB(color));
    // In a colour-to-monochrome BitBlt, pixels equal to the source DC's background colour become 1
    // and all others 0, so the mask is set exactly where `color` appears.
    BitBlt(mask.Handle(), 0, 0, width, height, copy.Handle(), 0, 0, SRCCOPY);
    // The whole copy is drawn first; the next blit then replaces only the masked pixels.
    BitBlt(dc, dest.left, dest.top, width, height, copy.Handle(), 0, 0, SRCCOPY);
    {
        // Monochrome 0 bits take the text colour and 1 bits the background colour, so mask bits
        // become black and white. With (P & S) | (D & ~S), white shows the brush and black keeps
        // the copied pixel.
        const TTextColours colours(dc, RGB(0, 0, 0), RGB(255, 255, 255));
        BitBlt(dc, dest.left, dest.top, width, height, mask.Handle(), 0, 0, RopPatternWhereSource);
    }
    Changed();
}

CLASSLIB_IMPLEMENT_CLASS(TCanvas, TPersistent, nullptr, nullptr)
