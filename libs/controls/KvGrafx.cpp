/*
 * Holds the bitmap helpers the controls share and paints a parent's background behind a child.
 * DrawMaskedBitmap scales the source rectangle into an off-screen colour bitmap, builds a
 * monochrome mask from it and passes both to a transparent blit. PaintParentBackground has the
 * parent erase and paint into the child's DC. A thread-local list of controls, kept by the RAII
 * BackfillMark, stops a child from re-entering that paint for itself.
 */
#include "libs/controls/KvGrafx.h"

#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"

#include <algorithm>
#include <vector>

namespace {

// The controls whose parent is painting their background right now: the parent paints its
// graphic children too, and a child asking again from inside that paint would never end.
std::vector<const TControl*>& ControlsBeingBackfilled()
{
    // There is one list per thread, so paints on different threads never see each other's marks.
    thread_local std::vector<const TControl*> controls;
    return controls;
}

// Marks a control for exactly its own lifetime: the control is pushed on construction and erased
// on destruction, so an exception thrown by the parent's paint still clears the mark.
class BackfillMark {
public:
    explicit BackfillMark(const TControl& control) : m_control(&control)
    {
        ControlsBeingBackfilled().push_back(m_control);
    }
    ~BackfillMark() { std::erase(ControlsBeingBackfilled(), m_control); }
    // Copying is deleted because a copy's destructor would erase the mark while the original still
    // holds it.
    BackfillMark(const BackfillMark&) = delete;
    BackfillMark& operator=(const BackfillMark&) = delete;

    [[nodiscard]] static bool Marked(const TControl& control)
    {
        return std::ranges::find(ControlsBeingBackfilled(), &control) != ControlsBeingBackfilled().end();
    }

private:
    const TControl* m_control;
};

} // namespace

void DrawMaskedBitmap(TCanvas& canvas, TBitmap& bitmap, const TRect& destRect, const TRect& sourceRect,
                      TColor transparentColor)
{
    const int width = destRect.right - destRect.left;
    const int height = destRect.bottom - destRect.top;
    const int sourceWidth = sourceRect.right - sourceRect.left;
    const int sourceHeight = sourceRect.bottom - sourceRect.top;

    TBitmap colour;
    colour.SetSize(width, height);
    const HDC colourDC = colour.Canvas()->Handle();
    (void)StretchBlt(colourDC, 0, 0, width, height, bitmap.Canvas()->Handle(), sourceRect.left, sourceRect.top,
                     sourceWidth, sourceHeight, SRCCOPY);

    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(width, height);
    (void)SetBkColor(colourDC, ColorToRGB(transparentColor));
    const HDC maskDC = mask.Canvas()->Handle();
    (void)BitBlt(maskDC, 0, 0, width, height, colourDC, 0, 0, SRCCOPY);

    (void)TransparentStretchBlt(canvas.Handle(), 0, 0, width, height, colourDC, 0, 0, sourceWidth, sourceHeight, maskDC,
                                0, 0);
}

void FlipBitmapRows(TBitmap& bitmap)
{
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    TBitmap flipped;
    flipped.SetSize(width, height);
    TCanvas& source = *bitmap.Canvas();
    TCanvas& target = *flipped.Canvas();
    // Row y lands on row height - 1 - y: with height 4, row 0 goes to row 3 and row 3 goes to row
    // 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            target.SetPixels(x, height - 1 - y, source.Pixels(x, y));
    bitmap.Assign(&flipped);
}

void SizeToControl(TBitmap& buffer, const TControl& control)
{
    buffer.SetSize(std::min(control.Width(), MaxBitmapDimension), std::min(control.Height(), MaxBitmapDimension));
}

void PaintParentBackground(TControl& control, HDC dc, bool invalidateParent)
{
    TWinControl* parent = control.Parent();
    if (!parent || BackfillMark::Marked(control))
        return;
    {
        const BackfillMark mark(control);
        // The parent paints in its own client coordinates. Shifting the origin by the control's
        // position puts the parent's point (Left, Top) at the DC's (0, 0), and the clip keeps the
        // parent's painting inside its client area.
        const SavedDC saved(dc);
        (void)OffsetViewportOrgEx(dc, -control.Left(), -control.Top(), nullptr);
        (void)IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
        // Erase comes first so that the paint draws over the background and not under it.
        parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
        parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    }
    // This runs after the block, so the mark is already gone.
    if (invalidateParent && !dynamic_cast<TCustomControl*>(parent) && !dynamic_cast<TCustomForm*>(parent))
        parent->Invalidate();
}

void PaintParentBackgroundOnCanvas(TControl& control, TCanvas& canvas, bool invalidateParent)
{
    PaintParentBackground(control, canvas.Handle(), invalidateParent);
}
