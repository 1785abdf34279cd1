/*
 * Draws UTF-8 text and images inside grid cells: single-line or word-wrapped horizontal text, text
 * rotated for vertical titles, and images clipped to the cell. Text is cut only at the offsets
 * from CharacterStarts, which keeps combining marks with their base letter. ShortenWithEllipsis
 * binary-searches over those offsets. When the device can only dither the canvas brush colour,
 * DrawOffScreen paints the cell into one process-wide bitmap, counted by AcquireDrawBitmap and
 * ReleaseDrawBitmap, and copies the result. Small scope guards lock the canvas and restore its
 * brush style and font when a routine returns.
 */
#include "libs/grid/core/painting/DBGridGxTextDrawing.h"

#include "libs/grid/core/DBGridGxRoutines.h"
#include "libs/grid/core/GridLibGx.h"
#include "platform/classlib/forms/ImgList.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Draw-text formats by alignment (left, right, centre): tabs expanded, '&' shown as it is.
constexpr UINT HorizontalFormats[] = {DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX, DT_RIGHT | DT_EXPANDTABS | DT_NOPREFIX,
                                      DT_CENTER | DT_EXPANDTABS | DT_NOPREFIX};
// Same as the horizontal formats plus word breaking, indexed by alignment for the rotated
// off-screen text.
constexpr UINT VerticalFormats[] = {HorizontalFormats[0] | DT_WORDBREAK, HorizontalFormats[1] | DT_WORDBREAK,
                                    HorizontalFormats[2] | DT_WORDBREAK};
constexpr char Ellipsis[] = "...";

// Users counts the current holders; Bitmap exists exactly while Users is above zero, because only
// Acquire and Release change either field.
struct TSharedBitmap {
    std::unique_ptr<TBitmap> Bitmap;
    int Users = 0;
};

TSharedBitmap& Shared()
{
    // A function-local static, so the shared record is built on first use rather than during
    // static initialisation.
    static TSharedBitmap shared;
    return shared;
}

// A combining mark belongs to the character before it: cutting between them would strip an
// accent off its letter.
[[nodiscard]] bool IsCombiningMark(char32_t code)
{
    // The combining diacritical blocks (basic, extended, supplement and for symbols), the
    // variation selectors and the combining half marks.
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
           (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
           (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xFE20 && code <= 0xFE2F);
}

// The code point of the well-formed sequence at `pos`, or 0 where the bytes are no UTF-8.
[[nodiscard]] char32_t CodePointAt(const std::string& text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The sequence length comes from the lead byte's high bits: 0xF0 and up means 4 bytes, 0xE0
    // means 3, and 0xC0 means 2.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A stray continuation byte, or a lead byte whose sequence runs past the end, yields 0, which
    // IsCombiningMark rejects.
    if (length == 1 || pos + length > text.size())
        return lead < 0x80 ? lead : 0;
    // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. For "é"
    // (C3 A9), 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsUtf8Continuation(static_cast<char>(byte)))
            return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    return code;
}

// Byte offsets where the characters of `text` start, plus the end: the places it may be cut.
[[nodiscard]] std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (IsUtf8Continuation(text[pos]))
            continue;
        // A mark joins the character before it, but a mark at the very start still opens a
        // character. For "e" followed by U+0301 (bytes 65 CC 81), the starts are {0, 3}: one
        // character.
        if (!starts.empty() && IsCombiningMark(CodePointAt(text, pos)))
            continue;
        starts.push_back(pos);
    }
    // The end offset is always added, so the list size minus one is the character count; empty
    // text gives {0}.
    starts.push_back(text.size());
    return starts;
}

class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas& canvas) : m_canvas(canvas) { m_canvas.Lock(); }
    ~TCanvasLock() { m_canvas.Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas& m_canvas;
};

class TBrushStyleRestore {
public:
    // The style is put back only if it changed in the meantime, for example to bsClear.
    explicit TBrushStyleRestore(TCanvas& canvas) : m_canvas(canvas), m_style(canvas.Brush()->Style()) {}
    ~TBrushStyleRestore()
    {
        if (m_canvas.Brush()->Style() != m_style)
            m_canvas.Brush()->SetStyle(m_style);
    }
    TBrushStyleRestore(const TBrushStyleRestore&) = delete;
    TBrushStyleRestore& operator=(const TBrushStyleRestore&) = delete;

private:
    TCanvas& m_canvas;
    TBrushStyle m_style;
};

class TFontRestore {
public:
    // The font is copied here and assigned back on destruction, which also undoes a font handle
    // replaced in between.
    explicit TFontRestore(TCanvas& canvas) : m_canvas(canvas) { m_saved.Assign(canvas.Font()); }
    ~TFontRestore() { m_canvas.Font()->Assign(&m_saved); }
    TFontRestore(const TFontRestore&) = delete;
    TFontRestore& operator=(const TFontRestore&) = delete;

private:
    TCanvas& m_canvas;
    TFont m_saved;
};

[[nodiscard]] int RectWidth(const TRect& rect) { return rect.right - rect.left; }
[[nodiscard]] int RectHeight(const TRect& rect) { return rect.bottom - rect.top; }
// Inverted rectangles also count as empty, since their width or height is negative.
[[nodiscard]] bool IsEmptyCell(const TRect& rect) { return RectWidth(rect) <= 0 || RectHeight(rect) <= 0; }

// The device shows the brush colour only approximately (it would dither it).
[[nodiscard]] bool BrushIsDithered(TCanvas& canvas)
{
    const COLORREF colour = ColorToRGB(canvas.Brush()->Color());
    // ColorToRGB resolves system colours first; any difference from the nearest device colour
    // means the brush would be dithered.
    return GetNearestColor(canvas.Handle(), colour) != colour;
}

// Paints a cell through the shared bitmap: a solid fill in the target's brush, then `draw` on the
// bitmap's canvas (font and colours as the target's, transparent background) in the cell's size,
// then a copy to the cell. Works without a grid holding the bitmap too.
template <class Draw>
void DrawOffScreen(TCanvas& target, const TRect& rect, Draw draw)
{
    const int width = RectWidth(rect);
    const int height = RectHeight(rect);
    // A cell without area paints nothing and does not touch the shared bitmap.
    if (width <= 0 || height <= 0)
        return;
    // This hold keeps the bitmap alive for the call even when no grid holds it, so
    // SharedDrawBitmap is not null below.
    const TDrawBitmapHoldGx hold;
    TBitmap& bitmap = *SharedDrawBitmap();
    TCanvas& canvas = *bitmap.Canvas();
    const TCanvasLock lock(canvas);
    // The bitmap grows in each direction separately and never shrinks: a 100x20 bitmap asked for
    // an 80x30 cell becomes 100x30.
    if (bitmap.Width() < width || bitmap.Height() < height)
        bitmap.SetSize(std::max(bitmap.Width(), width), std::max(bitmap.Height(), height));
    canvas.Font()->Assign(target.Font());
    canvas.Brush()->Assign(target.Brush());
    // A solid style, so the fill is painted even when the target brush is clear.
    canvas.Brush()->SetStyle(bsSolid);
    const TRect cell{0, 0, width, height};
    canvas.FillRect(cell);
    (void)SetBkMode(canvas.Handle(), TRANSPARENT);
    // The callback draws in bitmap coordinates, with the cell's top-left corner at (0,0).
    draw(canvas, cell);
    (void)BitBlt(target.Handle(), rect.left, rect.top, width, height, canvas.Handle(), 0, 0, SRCCOPY);
}

// Word-wrapping and ellipsis drawing through DrawTextEx, margins inside the cell.
void DrawTextInCell(TCanvas& canvas, const TRect& rect, int dx, int dy, const std::string& text, TAlignment alignment,
                    TTextLayout layout, bool multiLine, bool endEllipsis, int leftMargin, int rightMargin,
                    bool rightToLeft)
{
    // HorizontalFormats is indexed by the alignment value in the order left, right, centre.
    UINT format = HorizontalFormats[alignment] | (rightToLeft ? DT_RTLREADING : 0u);
    if (multiLine)
        format |= DT_WORDBREAK;
    if (endEllipsis)
        format |= DT_END_ELLIPSIS;
    DRAWTEXTPARAMS params{};
    params.iLeftMargin = leftMargin;
    params.iRightMargin = rightMargin;
    // The length is in bytes, the same for drawing and for measuring.
    const int length = static_cast<int>(text.size());
    params.uiLengthDrawn = static_cast<UINT>(length);
    const HDC dc = canvas.Handle();
    TRect box = rect;
    (void)InflateRect(&box, -dx, -dy);
    // For centred or bottom layout, the wrapped height is first measured with DT_CALCRECT, then
    // the box top is moved. For a box from 0 to 40 with text 14 high, centring puts the top at 0 +
    // 20 - 7 = 13, and bottom layout puts it at 26.
    if (layout != tlTop) {
        TRect measured = box;
        (void)DrawStringTextEx(dc, text, length, measured, format | DT_CALCRECT, params);
        const int textHeight = RectHeight(measured);
        box.top = layout == tlCenter ? box.top + RectHeight(box) / 2 - textHeight / 2 : box.bottom - textHeight;
    }
    if (dx > 0)
        ++box.bottom;
    (void)DrawStringTextEx(dc, text, length, box, format, params);
}

// The width the single-line text takes: bold and italic glyphs overhang their advance, which
// matters when the text is pushed against the right edge or centred.
[[nodiscard]] int SingleLineWidth(TCanvas& canvas, const std::string& text, TAlignment alignment)
{
    const TFontStyles style = canvas.Font()->Style();
    if (alignment != taLeftJustify && (style.Contains(fsBold) || style.Contains(fsItalic)))
        return MeasureTextWidth(canvas, text);
    return canvas.TextWidth(text);
}

void DrawSingleLine(TCanvas& canvas, const TRect& rect, bool fill, int dx, int dy, std::string text,
                    TAlignment alignment, TTextLayout layout, bool endEllipsis)
{
    // The text is shortened to the cell width less the left margin dx.
    if (endEllipsis)
        text = ShortenWithEllipsis(text, canvas, RectWidth(rect) - dx);
    const int width = SingleLineWidth(canvas, text, alignment);
    int x = rect.left + dx;
    // Right-justified text sits 3 pixels inside the right edge, whatever dx is.
    if (alignment == taRightJustify)
        x = rect.right - width - 3;
    else if (alignment == taCenter)
        x = rect.left < rect.right ? rect.left + RectWidth(rect) / 2 - width / 2 : 0;
    int y = rect.top + dy;
    const int height = canvas.TextHeight(text);
    // The text is moved vertically only when it fits in the height less dy; otherwise it stays at
    // top plus dy.
    if (layout != tlTop && height < RectHeight(rect) - dy)
        y = layout == tlCenter ? (rect.top + rect.bottom - height) / 2 : rect.bottom - height;
    const TBrushStyleRestore restore(canvas);
    if (!fill)
        canvas.Brush()->SetStyle(bsClear);
    // TextRect clips the glyphs to the cell.
    canvas.TextRect(rect, x, y, text);
}

// The slant of an italic TrueType font, which reaches past the advance of the last character;
// otherwise the font's own overhang.
[[nodiscard]] int TextOverhang(HDC dc)
{
    TEXTMETRICA metrics{};
    // If the metrics cannot be read, no overhang is assumed.
    if (!GetTextMetrics(dc, &metrics))
        return 0;
    if (!(metrics.tmPitchAndFamily & TMPF_TRUETYPE) || !metrics.tmItalic)
        return metrics.tmOverhang;
    OUTLINETEXTMETRICA outline{};
    if (!QueryOutlineTextMetrics(dc, sizeof outline, &outline) || outline.otmsCharSlopeRise == 0)
        return metrics.tmOverhang;
    // The overhang is the slope times the height less internal leading. For height 16, leading 3
    // and slope 1/5, it is 13 * 1 / 5 = 2 in integer division.
    return (metrics.tmHeight - metrics.tmInternalLeading) * outline.otmsCharSlopeRun / outline.otmsCharSlopeRise;
}

} // namespace

void AcquireDrawBitmap()
{
    TSharedBitmap& shared = Shared();
    // The bitmap is created only when the first holder arrives.
    if (shared.Users++ == 0)
        shared.Bitmap = std::make_unique<TBitmap>();
}

void ReleaseDrawBitmap()
{
    TSharedBitmap& shared = Shared();
    // An extra release finds the count at zero and changes nothing, so the count never goes
    // negative.
    if (shared.Users == 0)
        return;
    if (--shared.Users == 0)
        shared.Bitmap.reset();
}

TBitmap* SharedDrawBitmap() { return Shared().Bitmap.get(); }

std::string ShortenWithEllipsis(const std::string& text, TCanvas& canvas, int maxWidth)
{
    if (text.empty() || canvas.TextWidth(text) <= maxWidth)
        return text;
    // Keep the longest prefix of at most all but two characters that fits with the ellipsis.
    // Widths grow with the prefix, so the longest one is found by halving.
    const std::vector<std::size_t> starts = CharacterStarts(text);
    // This is the character count, not the byte count, so prefixes never end inside a multi-byte
    // character or before its marks.
    const int characters = static_cast<int>(starts.size()) - 1;
    const auto shortened = [&](int keep) { return text.substr(0, starts[keep]) + Ellipsis; };
    int fitting = 0;
    int low = 1;
    // The upper bound drops at least two characters. With two characters or fewer, the loop never
    // runs and "..." alone is returned, even if that is wider than maxWidth. With 10 characters,
    // the search covers 1 to 8, and if prefixes of up to 5 fit, the result is the first 5 plus
    // "...".
    int high = std::max(0, characters - 2);
    // Halving works because a longer prefix is never narrower than a shorter one.
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (canvas.TextWidth(shortened(middle)) <= maxWidth) {
            fitting = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return shortened(fitting);
}

void DrawCellText(TCanvas& canvas, const TRect& rect, bool fill, int dx, int dy, const std::string& text,
                  TAlignment alignment, TTextLayout layout, bool multiLine, bool endEllipsis, int leftMargin,
                  int rightMargin, bool rightToLeft)
{
    // A cell without area shows nothing: word-wrapped text would otherwise spill over its
    // neighbours, as the draw-text rectangle of an empty cell clips nothing.
    if (IsEmptyCell(rect))
        return;
    // On the dithered path the cell is filled with the brush whatever `fill` says, since
    // DrawOffScreen always fills first.
    if (BrushIsDithered(canvas)) {
        DrawOffScreen(canvas, rect, [&](TCanvas& offScreen, const TRect& cell) {
            DrawTextInCell(offScreen, cell, dx, dy, text, alignment, layout, multiLine, endEllipsis, leftMargin,
                           rightMargin, rightToLeft);
        });
    } else if (multiLine) {
        // On screen, word-wrapped text is either drawn over a fresh fill or drawn with a clear
        // brush, so only the glyphs are painted.
        const TBrushStyleRestore restore(canvas);
        if (fill)
            canvas.FillRect(rect);
        else
            canvas.Brush()->SetStyle(bsClear);
        DrawTextInCell(canvas, rect, dx, dy, text, alignment, layout, multiLine, endEllipsis, leftMargin, rightMargin,
                       rightToLeft);
    } else {
        DrawSingleLine(canvas, rect, fill, dx, dy, text, alignment, layout, endEllipsis);
    }
}

GdiObject<HFONT> MakeVerticalFont(const TFont& font)
{
    LOGFONTA logFont{};
    logFont.lfHeight = font.Height();
    logFont.lfWidth = 0;
    // Both angles are in tenths of a degree: 900 turns the text 90 degrees counter-clockwise, so
    // it reads from bottom to top.
    logFont.lfEscapement = 900;
    logFont.lfOrientation = 900;
    const TFontStyles style = font.Style();
    logFont.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = style.Contains(fsItalic);
    logFont.lfUnderline = style.Contains(fsUnderline);
    logFont.lfStrikeOut = style.Contains(fsStrikeOut);
    logFont.lfCharSet = font.Charset();
    // Only TrueType fonts are picked, since GDI rotates only outline fonts.
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    logFont.lfClipPrecision = 0;
    logFont.lfQuality = 0;
    // Any other pitch maps to 0, the default pitch.
    logFont.lfPitchAndFamily = font.Pitch() == fpVariable ? VARIABLE_PITCH : font.Pitch() == fpFixed ? FIXED_PITCH : 0;
    const std::string name = font.Name() == "Default" ? std::string("MS Sans Serif") : font.Name();
    std::size_t length = 0;
    // The kept length is the largest character start below LF_FACESIZE, so at most 31 bytes are
    // copied, no character is split, and the zero-initialised last byte ends the name. A 12-byte
    // name reaches its end offset 12 and is copied whole.
    for (const std::size_t start : CharacterStarts(name)) {
        if (start >= LF_FACESIZE)
            break;
        length = start;
    }
    std::memcpy(logFont.lfFaceName, name.data(), length);
    return GdiObject<HFONT>(CreateFontIndirect(&logFont));
}

int DrawCellTextVertical(TCanvas& canvas, const TRect& rect, bool fill, int dx, int dy, const std::string& text,
                         TAlignment alignment, TTextLayout layout, bool measureOnly)
{
    // The caller's font comes back when the routine returns, on every path.
    const TFontRestore restoreFont(canvas);
    {
        const GdiObject<HFONT> vertical = MakeVerticalFont(*canvas.Font());
        canvas.Font()->SetHandle(vertical.Get());
    }
    const int overhang = TextOverhang(canvas.Handle());
    // The extent is the text's length along the column, with the italic slant added.
    const int extent = overhang + canvas.TextWidth(text);
    // When only measuring, or when the cell is empty, the font is still switched so the extent
    // matches the rotated font.
    if (measureOnly || IsEmptyCell(rect))
        return extent;

    // Dithered brushes go off-screen only when the cell is filled; without a fill the text is
    // drawn directly.
    if (fill && BrushIsDithered(canvas)) {
        DrawOffScreen(canvas, rect, [&](TCanvas& offScreen, const TRect& cell) {
            // The rotated text runs upward from the cell's lower edge.
            TRect box{dx, cell.bottom - 1, cell.right - 1, dy};
            (void)DrawStringText(offScreen.Handle(), text, static_cast<int>(text.size()), box,
                                 VerticalFormats[alignment]);
        });
        return extent;
    }

    // The text runs upward from (x, y), its glyphs reaching to the right of x.
    const int textHeight = canvas.TextHeight(text);
    int x = rect.left + dx;
    // Across the column, the rotated text's height is its width. Right-justified text ends at the
    // right edge. Centred text in a 40-wide cell, 14 high with overhang 2, starts at x = 20 - 8 =
    // 12.
    if (alignment == taRightJustify)
        x = rect.right - textHeight;
    else if (alignment == taCenter)
        x = rect.left + RectWidth(rect) / 2 - (textHeight + overhang) / 2;
    // By default the text is centred along the column. For a cell from 0 to 100 and extent 60, y
    // is 100 - 50 + 30 = 80, and the text runs up to 20.
    int y = rect.bottom - RectHeight(rect) / 2 + extent / 2;
    if (layout == tlTop)
        y = rect.top + extent;
    else if (layout == tlBottom)
        y = rect.bottom - dy;
    const TBrushStyleRestore restoreBrush(canvas);
    if (!fill)
        canvas.Brush()->SetStyle(bsClear);
    canvas.TextRect(TRect{rect.left, rect.bottom, rect.right, rect.top}, x, y, text);
    return extent;
}

void DrawImageClipped(TCustomImageList* imageList, TGraphic* graphic, TCanvas& canvas, const TRect& rect,
                      TAlignment alignment, int xOffset, int imageIndex)
{
    // With neither source there is no size to place, so nothing is drawn.
    if (!imageList && !graphic)
        return;
    const int width = imageList ? imageList->Width() : graphic->Width();
    const int height = imageList ? imageList->Height() : graphic->Height();
    int x = rect.left;
    if (alignment == taRightJustify)
        x = rect.right - width;
    else if (alignment == taCenter)
        x = (rect.right + rect.left - width) / 2;
    x += xOffset;
    // The image is always centred vertically, and it may stick out of a cell lower than the image.
    const int y = (rect.bottom + rect.top - height) / 2;
    const auto draw = [&] {
        if (imageList)
            imageList->Draw(&canvas, x, y, imageIndex, true);
        else
            canvas.Draw(x, y, graphic);
    };
    // An image that lies fully inside the cell is drawn without touching the clip region.
    if (x >= rect.left && y >= rect.top && x + width <= rect.right && y + height <= rect.bottom) {
        draw();
        return;
    }
    const HDC dc = canvas.Handle();
    const GdiObject<HRGN> saved(CreateRectRgn(0, 0, 0, 0));
    // GetClipRgn returns 1 only when the DC has its own clip region. After drawing, that region is
    // selected back, or clipping is removed by selecting null when there was none.
    const bool hadClip = GetClipRgn(dc, saved.Get()) == 1;
    (void)IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    draw();
    (void)SelectClipRgn(canvas.Handle(), hadClip ? saved.Get() : nullptr);
}
