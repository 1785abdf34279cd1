/*
 * Lays out and paints a glyph strip beside a caption for the button classes. Draw measures the
 * caption and asks Place for the positions of one glyph cell and the text, with MarginAndSpacing
 * settling any -1 settings along the layout's axis. It then draws the cell for the state and the
 * caption. The bitmap is owned here: its change event recounts the cells and passes the notice on
 * to the owner's handler, as SetNumGlyphs also does. Cells are drawn with a transparent colour,
 * and a disabled state without a cell of its own is embossed from the bitmap's mask.
 */
#include "platform/classlib/forms/buttons/ButtonsBitBtnGlyph.h"

#include "platform/classlib/forms/graphics/GraphicsCanvas.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/MemoryDC.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>
#include <utility>

namespace {

// Paints the brush where the source is black and keeps the destination where it is white.
constexpr DWORD ROP_BRUSH_WHERE_BLACK = 0x00B8074A;

struct Placement {
    POINT glyph{};
    RECT text{};
};

// Along the layout's axis: the margin before the first item and the spacing between the two.
std::pair<int, int> MarginAndSpacing(int client, int glyph, int text, int margin, int spacing)
{
    // When only one of the glyph and the text is present, there is no gap between them.
    if (glyph == 0 || text == 0)
        spacing = 0;
    // When both are automatic, the free space splits into equal parts: 3 with both items (before,
    // between and after) and 2 with one. For example, client 75, glyph 16 and text 29 give 30/3 =
    // 10 for both the margin and the spacing.
    if (margin == -1 && spacing == -1) {
        const int parts = glyph == 0 || text == 0 ? 2 : 3;
        margin = (client - glyph - text) / parts;
        return {margin, glyph == 0 || text == 0 ? 0 : margin};
    }
    // An automatic margin centres the group and rounds up. For example, client 75, glyph 16,
    // spacing 4 and text 29 give (75-16-4-29+1)/2 = 13.
    if (margin == -1)
        return {(client - glyph - spacing - text + 1) / 2, spacing};
    // With a fixed margin, an automatic spacing takes half of the space that remains.
    if (spacing == -1)
        spacing = glyph == 0 || text == 0 ? 0 : (client - margin - glyph - text) / 2;
    return {margin, spacing};
}

// The layout of a glyph and a caption in a client area, as the class library's buttons place them.
Placement Place(SIZE client, SIZE glyph, SIZE text, const TButtonGlyph::TLayoutParams& params)
{
    // Left and right layouts work along the width, and top and bottom layouts along the height. On
    // the other axis each item is centred on its own.
    const bool horizontal = params.layout == blGlyphLeft || params.layout == blGlyphRight;
    const int clientAlong = horizontal ? client.cx : client.cy;
    const int glyphAlong = horizontal ? glyph.cx : glyph.cy;
    const int textAlong = horizontal ? text.cx : text.cy;
    const auto [margin, spacing] = MarginAndSpacing(clientAlong, glyphAlong, textAlong, params.margin, params.spacing);
    int glyphAt = margin;
    int textAt = margin + glyphAlong + spacing;
    // Glyph-right and glyph-bottom measure from the far edge and put the text before the glyph.
    // For example, client 75, margin 13 and glyph 16 put the glyph at 46; with spacing 4 and text
    // 29, the text starts at 13.
    if (params.layout == blGlyphRight || params.layout == blGlyphBottom) {
        glyphAt = clientAlong - margin - glyphAlong;
        textAt = glyphAt - spacing - textAlong;
    }
    Placement placement;
    if (horizontal) {
        // The +1 rounds an odd leftover pixel towards the bottom or the right.
        placement.glyph = POINT{glyphAt, (client.cy - glyph.cy + 1) / 2};
        const int top = (client.cy - text.cy + 1) / 2;
        placement.text = RECT{textAt, top, textAt + text.cx, top + text.cy};
    } else {
        placement.glyph = POINT{(client.cx - glyph.cx + 1) / 2, glyphAt};
        const int left = (client.cx - text.cx + 1) / 2;
        placement.text = RECT{left, textAt, left + text.cx, textAt + text.cy};
    }
    return placement;
}

} // namespace

const TTypeInfo& ButtonLayoutTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return info;
}

TButtonGlyph::TButtonGlyph(TNotifyEvent changed) : m_glyph(std::make_unique<TBitmap>()), m_changed(std::move(changed))
{
    m_glyph->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { GlyphChanged(); }));
}

TButtonGlyph::~TButtonGlyph() = default;

void TButtonGlyph::SetNumGlyphs(int numGlyphs)
{
    // Out-of-range counts clamp, so 0 becomes 1 and 7 becomes 4. An unchanged count sends no
    // notice.
    numGlyphs = std::clamp(numGlyphs, 1, 4);
    if (numGlyphs == m_numGlyphs)
        return;
    m_numGlyphs = numGlyphs;
    m_changed(nullptr);
}

void TButtonGlyph::GlyphChanged()
{
    const int height = m_glyph->Height();
    // A strip whose width is 1 to 4 times its height sets the count; for example, 64x16 gives 4. A
    // zero height skips the division, other shapes keep the current count, and the notice is sent
    // either way.
    const int cells = height > 0 ? m_glyph->Width() / height : 0;
    if (cells >= 1 && cells <= 4 && m_glyph->Width() % height == 0)
        m_numGlyphs = cells;
    m_changed(nullptr);
}

SIZE TButtonGlyph::CellSize() const
{
    if (m_glyph->Empty())
        return SIZE{0, 0};
    // The cells split the width evenly. An empty bitmap yields a zero size, so Place lays out the
    // caption as if there were no glyph.
    return SIZE{m_glyph->Width() / m_numGlyphs, m_glyph->Height()};
}

void TButtonGlyph::Draw(HDC dc, const RECT& client, const std::string& caption, const TLayoutParams& params,
                        TButtonState state) const
{
    SIZE text{0, 0};
    if (!caption.empty()) {
        // DT_CALCRECT writes the single-line text size into measured, starting from the client
        // width.
        RECT measured{0, 0, client.right - client.left, 0};
        (void)DrawTextA(dc, caption.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
        text = SIZE{measured.right, measured.bottom};
    }
    const SIZE size{client.right - client.left, client.bottom - client.top};
    Placement placement = Place(size, CellSize(), text, params);
    (void)OffsetRect(&placement.text, client.left, client.top);
    if (!m_glyph->Empty())
        DrawCell(dc, POINT{client.left + placement.glyph.x, client.top + placement.glyph.y}, state);
    if (caption.empty())
        return;
    (void)SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Disabled text is drawn twice: first in the highlight colour 1 pixel down and right, then in
    // grey text over it.
    if (state == bsDisabled) {
        RECT raised = placement.text;
        (void)OffsetRect(&raised, 1, 1);
        (void)SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        (void)DrawTextA(dc, caption.c_str(), -1, &raised, format);
        (void)SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    (void)DrawTextA(dc, caption.c_str(), -1, &placement.text, format);
}

void TButtonGlyph::DrawCell(HDC dc, POINT at, TButtonState state) const
{
    // The cell index is the state's enum value, and a state beyond the strip falls back to the
    // first cell. For example, bsDown with 2 cells uses cell 0.
    int cell = static_cast<int>(state);
    if (cell >= m_numGlyphs)
        cell = 0;
    // A disabled look with no disabled cell of its own is embossed rather than drawn from the
    // strip.
    if (state == bsDisabled && cell == 0) {
        DrawEmbossed(dc, at);
        return;
    }
    const SIZE size = CellSize();
    // The bitmap stays in its own canvas's DC, which is the source.
    const auto transparent = static_cast<UINT>(ColorToRGB(m_glyph->TransparentColor()));
    (void)TransparentBlt(dc, at.x, at.y, size.cx, size.cy, m_glyph->Canvas()->Handle(), cell * size.cx, 0, size.cx,
                         size.cy, transparent);
}

// A glyph without a disabled cell: its shape in the highlight colour under the shadow colour.
void TButtonGlyph::DrawEmbossed(HDC dc, POINT at) const
{
    const SIZE size = CellSize();
    // The monochrome mask is the source. With the text colour black and the background white, its
    // bits convert so that the brush lands where the mask is black.
    const MemoryDC source(dc, m_glyph->MaskHandle());
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    {
        // The highlight pass goes 1 pixel down and right, and the shadow pass is drawn at the spot
        // over it, which gives the embossed edge.
        const SelectionGuard selectBrush(dc, GetSysColorBrush(COLOR_3DHILIGHT));
        (void)BitBlt(dc, at.x + 1, at.y + 1, size.cx, size.cy, source.Handle(), 0, 0, ROP_BRUSH_WHERE_BLACK);
        (void)SelectObject(dc, GetSysColorBrush(COLOR_3DSHADOW));
        (void)BitBlt(dc, at.x, at.y, size.cx, size.cy, source.Handle(), 0, 0, ROP_BRUSH_WHERE_BLACK);
    }
    (void)SetTextColor(dc, text);
    (void)SetBkColor(dc, back);
}
