/*
 * Lays out, measures, scrolls and paints the edit. CharWidth and Measure give the character edges
 * that LayoutEditLines wraps by, and Relayout turns the model's text into m_lines. Every later
 * step reads positions and pixels from those lines together with m_format, m_firstLine and
 * m_xOffset, from LineOf and PosToClient to the scroll bars and PaintLine. Relayout has to run
 * after the text, font or format rectangle change, or m_lines still describes the old state.
 * Painting asks the parent for colours, fills the client area and draws each visible line clipped
 * to the format rectangle.
 */
#include "platform/winapi/controls/EditControl.h"

#include "platform/rtl/Utf8.h"
#include "platform/winapi/controls/Edit.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Text.h"

#include <algorithm>

namespace {

// Our fonts put a glyph's spacing on its right and start its ink on the pen column, the column the
// caret of that character covers. The pen starts this far into the character's cell, so the blank
// column comes first as in the classic bitmap fonts and the caret stands clear of the stem.
constexpr int GLYPH_INSET = 1;

// The stock GUI font is used while no font was set.
HFONT DefaultFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The first scroll offset from `offset` on that puts the start of one of the line's characters at
// the text's left edge, so that no glyph shows cut there. `edges` are the line's character edges,
// `align` where its first character starts.
int WholeCharOffset(const std::vector<int>& edges, int align, int offset)
{
    if (offset <= 0)
        return 0;
    const auto edge = std::lower_bound(edges.begin(), edges.end(), offset - align);
    // Example: edges {0, 7, 14}, align 0 and offset 10 give 14; an offset past the last edge is
    // kept as it is.
    return edge == edges.end() ? offset : align + *edge;
}

int LineHeightOf(HDC dc, HFONT font)
{
    const SelectionGuard scope(dc, font);
    TEXTMETRICA tm{};
    // Zero when the metrics cannot be read; Relayout keeps the line height at 1 or more.
    return GetTextMetricsA(dc, &tm) ? static_cast<int>(tm.tmHeight) : 0;
}

} // namespace

void EditControl::Create(const CREATESTRUCTA& cs)
{
    // Multi-line edits keep ES_PASSWORD out, as Win32 does.
    if (cs.style & ES_MULTILINE)
        (void)SetWindowLongA(Window(), GWL_STYLE, cs.style & ~static_cast<LONG>(ES_PASSWORD));
    // The default font's metrics are taken before the text is laid out.
    SetFont(nullptr, false);
    // A window name that is an integer resource gives empty text; the text gets the case style and
    // style 0.
    m_model.SetText(WithCase(cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : ""), 0);
    // The format rectangle is set before the layout, which wraps by its width.
    ResetFormatRect();
    Relayout();
}

void EditControl::SetFont(HFONT font, bool redraw)
{
    m_font = font;
    // The cached ASCII widths belong to the old font.
    m_asciiWidths.clear();
    {
        const SelectionGuard scope(m_measureDC, CurrentFont());
        TEXTMETRICA tm{};
        if (GetTextMetricsA(m_measureDC, &tm)) {
            // Both stay at 1 or more so VisibleLines never divides by zero; when the metrics fail,
            // the old values stay.
            m_lineHeight = std::max<int>(1, tm.tmHeight);
            m_avgCharWidth = std::max<int>(1, tm.tmAveCharWidth);
        }
    }
    // A single-line format height follows the line height, so the rectangle is rebuilt, and any
    // rectangle set by a caller is dropped.
    ResetFormatRect();
    Relayout();
    // The caret is made again at the new line height only while the edit has the focus, as
    // OnSetFocus made it.
    if (m_focused) {
        (void)CreateCaret(Window(), nullptr, 1, m_lineHeight);
        (void)ShowCaret(Window());
    }
    UpdateCaret();
    if (redraw)
        Invalidate();
}

HFONT EditControl::CurrentFont() const { return m_font ? m_font : DefaultFont(); }

void EditControl::ResetFormatRect()
{
    RECT client{};
    (void)GetClientRect(Window(), &client);
    // The right edge never goes left of the left one. Example: a 100 by 20 client area with
    // margins of 1 gives {1, 0, 99, 20}; a sunken single-line field with 16-pixel lines then moves
    // the top to 1.
    m_format = RECT{client.left + m_leftMargin, client.top,
                    std::max(client.left + m_leftMargin, client.right - m_rightMargin), client.bottom};
    if (IsMultiLine())
        return;
    // A sunken single-line field keeps one pixel above its text, so the line sits where a combo
    // box of the same height draws its field and both share a baseline.
    const bool sunken = (GetWindowLongA(Window(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    if (sunken && client.bottom - client.top >= m_lineHeight + 2)
        ++m_format.top;
    // A single line stays at least one line tall even in a shorter window.
    m_format.bottom = std::max(m_format.bottom, m_format.top + m_lineHeight);
}

void EditControl::SetFormatRect(const RECT* rect, bool redraw)
{
    if (rect)
        m_format = InsideSunkenEdge(*rect);
    else
        ResetFormatRect();
    Relayout();
    (void)ScrollToCaret();
    UpdateCaret();
    if (redraw)
        Invalidate();
}

// A rectangle given to a sunken edit keeps off its edge as the default one does: a pixel at each
// side, and one above when a line still fits, so its text shares a plain field's line.
RECT EditControl::InsideSunkenEdge(RECT rect) const
{
    if (!(GetWindowLongA(Window(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        return rect;
    InflateRect(&rect, -1, 0);
    if (rect.bottom - rect.top >= m_lineHeight + 2)
        ++rect.top;
    return rect;
}

bool EditControl::IsWrapping() const
{
    const DWORD style = Style();
    // Only a multi-line edit with neither ES_AUTOHSCROLL nor WS_HSCROLL wraps; the others scroll
    // sideways.
    return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

int EditControl::CharWidth(std::size_t from, std::size_t to) const
{
    const std::string& text = m_model.Text();
    // In a password edit every character, whatever its byte length, is as wide as the password
    // character.
    if (IsPassword()) {
        const SelectionGuard scope(m_measureDC, CurrentFont());
        SIZE size{};
        (void)GetTextExtentPoint32A(m_measureDC, &m_passwordChar, 1, &size);
        return size.cx;
    }
    if (text[from] == '\t')
        return m_avgCharWidth * 8;
    const int style = m_styles ? m_model.StyleAt(from) : 0;
    const auto c = static_cast<unsigned char>(text[from]);
    int* cached = nullptr;
    // Only single ASCII bytes are cached, per style (0 in a plain edit); -1 marks a width not yet
    // measured.
    if (to == from + 1 && c < 128) {
        auto [it, fresh] = m_asciiWidths.try_emplace(style);
        if (fresh)
            it->second.fill(-1);
        cached = &it->second[c];
        if (*cached >= 0)
            return *cached;
    }
    const SelectionGuard scope(m_measureDC, m_styles ? m_styles->Font(style) : CurrentFont());
    SIZE size{};
    (void)GetTextExtentPoint32A(m_measureDC, text.data() + from, static_cast<int>(to - from), &size);
    if (cached)
        *cached = size.cx;
    return size.cx;
}

std::vector<int> EditControl::Measure(std::size_t from, std::size_t to) const
{
    // x[k] is the width of the k bytes after `from`, and each byte of a multi-byte character gets
    // the edge after that character. Example: "aé" with widths 6 and 7 gives {0, 6, 13, 13}.
    std::vector<int> x(to - from + 1, 0);
    int acc = 0;
    for (std::size_t pos = from; pos < to;) {
        const std::size_t end = std::min(Utf8NextStart(m_model.Text(), pos), to);
        acc += CharWidth(pos, end);
        for (std::size_t k = pos + 1; k <= end; ++k)
            x[k - from] = acc;
        pos = end;
    }
    return x;
}

void EditControl::Relayout()
{
    if (m_styles) {
        // Every line of a rich edit is as tall as the tallest font among style 0 and the styles in
        // use.
        int height = LineHeightOf(m_measureDC, m_styles->Font(0));
        for (const EditModel::Run& run : m_model.Runs())
            height = std::max(height, LineHeightOf(m_measureDC, m_styles->Font(run.style)));
        m_lineHeight = std::max(height, 1);
    }
    // A wrap width of 0 turns wrapping off; a wrapping edit gets at least 1.
    const int wrap = IsWrapping() ? std::max<int>(1, m_format.right - m_format.left) : 0;
    m_lines = LayoutEditLines(m_model.Text(), IsMultiLine(), wrap,
                              [this](std::size_t from, std::size_t to) { return Measure(from, to); });
    // Shorter text may end before the old first visible line; at least one line always exists.
    m_firstLine = std::clamp(m_firstLine, 0, static_cast<int>(m_lines.size()) - 1);
    UpdateScrollBars();
}

// A partly visible line is not counted. Example: a format 50 pixels high with 16-pixel lines gives
// 3.
int EditControl::VisibleLines() const { return std::max<int>(1, (m_format.bottom - m_format.top) / m_lineHeight); }

std::size_t EditControl::LineOf(std::size_t pos) const
{
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), pos,
                                     [](std::size_t p, const EditLine& line) { return p < line.start; });
    return it == m_lines.begin() ? 0 : static_cast<std::size_t>(it - m_lines.begin()) - 1;
}

int EditControl::AlignOffset(const EditLine& line) const
{
    const DWORD align = Style() & (ES_CENTER | ES_RIGHT);
    // ES_LEFT is zero, so left-aligned text is never measured here. Example: 100 pixels of width
    // and 60 of text leave 39; centred text moves by 19, right-aligned text by 39.
    if (align == ES_LEFT)
        return 0;
    // One pixel is kept for the caret after the last character, so that a caret at the end of
    // right-aligned text is in view and never scrolls the text away.
    const int room = (m_format.right - m_format.left) - Measure(line.start, line.end).back() - 1;
    return room <= 0 ? 0 : align == ES_CENTER ? room / 2 : room;
}

POINT EditControl::PosToClient(std::size_t pos) const
{
    const std::size_t index = LineOf(pos);
    const EditLine& line = m_lines[index];
    // A position inside a line's CR LF counts as the line's end; lines scrolled out of view give
    // rows outside the format rectangle.
    const int x = Measure(line.start, std::min(pos, line.end)).back();
    return POINT{m_format.left + AlignOffset(line) + x - m_xOffset,
                 m_format.top + (static_cast<int>(index) - m_firstLine) * m_lineHeight};
}

std::size_t EditControl::PosInLine(std::size_t index, int x) const
{
    const EditLine& line = m_lines[index];
    const std::vector<int> xs = Measure(line.start, line.end);
    const int target = x - m_format.left - AlignOffset(line) + m_xOffset;
    std::size_t best = line.start;
    for (std::size_t pos = line.start + 1; pos <= line.end; ++pos) {
        if (pos < line.end && IsUtf8Continuation(m_model.Text()[pos]))
            continue;
        // A character is passed only when the target lies beyond its middle. Example: edges 0, 10
        // and 20 with target 14 stop at the edge at 10, since 14 is below 15.
        if ((xs[best - line.start] + xs[pos - line.start]) / 2 >= target)
            break;
        best = pos;
    }
    return best;
}

std::size_t EditControl::PosFromClient(POINT point) const
{
    // A point above the format rectangle gets row -1, where truncating division would give 0, so a
    // drag above the text reaches the line before the first visible one when there is one.
    const int row = point.y < m_format.top ? -1 : (point.y - m_format.top) / m_lineHeight;
    const int index = std::clamp(m_firstLine + row, 0, static_cast<int>(m_lines.size()) - 1);
    return PosInLine(static_cast<std::size_t>(index), point.x);
}

bool EditControl::ScrollToCaret()
{
    const int oldFirst = m_firstLine, oldX = m_xOffset;
    const std::size_t index = LineOf(m_model.Caret());
    if (IsMultiLine()) {
        const int line = static_cast<int>(index);
        if (line < m_firstLine)
            m_firstLine = line;
        else if (line >= m_firstLine + VisibleLines())
            m_firstLine = line - VisibleLines() + 1;
    }
    // Sideways, the caret is kept a quarter of the width inside the edge it crossed, snapped to a
    // whole character. Example: width 200, caret at 250 and offset 0 give an offset of at least
    // 100.
    if (!IsWrapping()) {
        const EditLine& line = m_lines[index];
        const int align = AlignOffset(line);
        const std::vector<int> edges = Measure(line.start, line.end);
        const int caretX = align + edges[std::min(m_model.Caret(), line.end) - line.start];
        const int width = std::max<int>(1, m_format.right - m_format.left);
        if (caretX < m_xOffset)
            m_xOffset = WholeCharOffset(edges, align, caretX - width / 4);
        else if (caretX >= m_xOffset + width)
            m_xOffset = WholeCharOffset(edges, align, caretX - width + width / 4);
    }
    // The scroll bars are updated when something moved, but repainting is left to the caller.
    if (oldFirst == m_firstLine && oldX == m_xOffset)
        return false;
    UpdateScrollBars();
    return true;
}

void EditControl::ScrollLines(int delta)
{
    // The first line can go as far as the last line, not only to a full last page.
    const int first = std::clamp(m_firstLine + delta, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
    if (first == m_firstLine)
        return;
    m_firstLine = first;
    UpdateScrollBars();
    Invalidate();
    UpdateCaret();
}

void EditControl::ScrollColumns(int pixels)
{
    if (IsWrapping() || pixels == 0)
        return;
    m_xOffset = std::max(0, m_xOffset + pixels);
    UpdateScrollBars();
    Invalidate();
    UpdateCaret();
}

void EditControl::OnScroll(int bar, WORD code)
{
    // The parent hears of the scroll first and may destroy the edit in reply, which ends the
    // handling.
    if (!Notify(bar == SB_VERT ? EN_VSCROLL : EN_HSCROLL))
        return;
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    (void)GetScrollInfo(Window(), bar, &si);
    const int page = static_cast<int>(std::max<UINT>(1, si.nPage));
    int target = si.nPos;
    switch (code) {
    case SB_LINEUP:
        // A line step is one text line vertically and one average character width horizontally,
        // since the horizontal bar counts pixels.
        target -= bar == SB_VERT ? 1 : m_avgCharWidth;
        break;
    case SB_LINEDOWN:
        target += bar == SB_VERT ? 1 : m_avgCharWidth;
        break;
    case SB_PAGEUP:
        target -= page;
        break;
    case SB_PAGEDOWN:
        target += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        target = si.nTrackPos;
        break;
    case SB_TOP:
        target = si.nMin;
        break;
    case SB_BOTTOM:
        target = si.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        ScrollLines(target - m_firstLine);
    else
        ScrollColumns(std::max(0, target) - m_xOffset);
}

void EditControl::UpdateScrollBars()
{
    const DWORD style = Style();
    // Single-line edits keep no scroll bars.
    if (!(style & ES_MULTILINE))
        return;
    if (style & WS_VSCROLL) {
        // The vertical range counts lines from 0 to the last, with the visible lines as its page;
        // SIF_DISABLENOSCROLL shows a bar that is not needed as disabled.
        SCROLLINFO si{sizeof si,
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      static_cast<int>(m_lines.size()) - 1,
                      static_cast<UINT>(VisibleLines()),
                      m_firstLine,
                      0};
        (void)SetScrollInfo(Window(), SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        // The horizontal range is the widest line in pixels, with the format width as its page;
        // every line is measured on each update.
        int widest = 0;
        for (const EditLine& line : m_lines)
            widest = std::max(widest, Measure(line.start, line.end).back());
        SCROLLINFO si{sizeof si,
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      widest,
                      static_cast<UINT>(std::max<int>(1, m_format.right - m_format.left)),
                      m_xOffset,
                      0};
        (void)SetScrollInfo(Window(), SB_HORZ, &si, TRUE);
    }
}

void EditControl::UpdateCaret()
{
    if (!m_focused)
        return;
    const POINT p = PosToClient(m_model.Caret());
    (void)SetCaretPos(p.x, p.y);
}

// No erase is asked for, since Paint fills the whole client area itself.
void EditControl::Invalidate() { (void)InvalidateRect(Window(), nullptr, FALSE); }

std::optional<HBRUSH> EditControl::PrepareColors(HDC dc, GdiObject<HBRUSH>& owned)
{
    const bool enabled = IsWindowEnabled(Window()) != FALSE;
    HBRUSH brush = nullptr;
    if (m_styles) {
        // A rich edit paints its own background colour with a brush held by `owned` and asks the
        // parent nothing.
        owned.Reset(CreateSolidBrush(m_background));
        brush = owned.Get();
        (void)SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    } else {
        // Read-only and disabled edits ask for the colours of static text, as Win32 does.
        const bool asStatic = !enabled || IsReadOnly();
        const int back = asStatic ? COLOR_3DFACE : COLOR_WINDOW;
        (void)SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        (void)SetBkColor(dc, GetSysColor(back));
        // The default colours are set before the parent is asked, so a parent that changes nothing
        // gets them, and a null brush in reply falls back to the system brush of that background.
        const Reply reply = SendToParent(asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(Window()));
        if (!reply.stands)
            return std::nullopt;
        brush = reinterpret_cast<HBRUSH>(reply.answer);
        if (!brush)
            brush = GetSysColorBrush(back);
    }
    // The gray text of a disabled edit is set after the reply, so it wins over the parent's
    // colour.
    if (!enabled)
        (void)SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return brush;
}

bool EditControl::ShowsSelection() const
{
    return (m_focused || (Style() & ES_NOHIDESEL)) && m_model.SelStart() < m_model.SelEnd();
}

void EditControl::PaintLine(HDC dc, std::size_t index, int y, const SelectionInk* selection)
{
    const EditLine& line = m_lines[index];
    const std::string& text = m_model.Text();
    const std::vector<int> xs = Measure(line.start, line.end);
    const int left = m_format.left + AlignOffset(line) - m_xOffset;
    const COLORREF normalColor = GetTextColor(dc);
    // With no selection ink both bounds are 0, so no piece counts as selected.
    const std::size_t selStart = selection ? m_model.SelStart() : 0;
    const std::size_t selEnd = selection ? m_model.SelEnd() : 0;
    std::size_t pos = line.start;
    while (pos < line.end) {
        // A piece of one selection state and one style.
        std::size_t end = line.end;
        // Each piece ends at the next selection bound or, in a rich edit, the next run end, so one
        // TextOutA call has one font and one colour. Example: a line from 0 to 10 with a selection
        // from 3 to 6 is drawn as 0 to 3, 3 to 6 and 6 to 10.
        for (std::size_t cut : {selStart, selEnd})
            if (cut > pos && cut < end)
                end = cut;
        if (m_styles) {
            std::size_t runStart = 0;
            for (const EditModel::Run& run : m_model.Runs()) {
                const std::size_t runEnd = runStart + run.length;
                if (runEnd > pos && runEnd < end)
                    end = runEnd;
                runStart = runEnd;
            }
            (void)SelectObject(dc, m_styles->Font(m_model.StyleAt(pos)));
        }
        const bool selected = pos >= selStart && pos < selEnd;
        const int x0 = left + xs[pos - line.start];
        const int x1 = left + xs[end - line.start];
        COLORREF color = normalColor;
        // A disabled rich edit ignores style colours so its gray text stands.
        if (m_styles && IsWindowEnabled(Window()))
            if (const COLORREF own = m_styles->TextColor(m_model.StyleAt(pos)); own != CLR_INVALID)
                color = own;
        if (selected) {
            const RECT band{x0, y, x1, y + m_lineHeight};
            (void)FillRect(dc, &band, selection->band);
            // Selected text takes the ink's colour over its band, which the transparent background
            // mode set in Paint leaves visible.
            color = selection->text;
        }
        (void)SetTextColor(dc, color);
        if (IsPassword()) {
            int x = x0 + GLYPH_INSET;
            // One password character is drawn per character, spaced by the first one's width,
            // which CharWidth makes equal for all.
            for (std::size_t p = pos; p < end; p = Utf8NextStart(text, p), x += xs[1] - xs[0])
                (void)TextOutA(dc, x, y, &m_passwordChar, 1);
        } else {
            std::string piece = text.substr(pos, end - pos);
            // A tab shows as a blank.
            std::replace(piece.begin(), piece.end(), '\t', ' ');
            (void)TextOutA(dc, x0 + GLYPH_INSET, y, piece.data(), static_cast<int>(piece.size()));
        }
        pos = end;
    }
    (void)SetTextColor(dc, normalColor);
}

void EditControl::Paint(HDC dc)
{
    if (!dc)
        return;
    GdiObject<HBRUSH> owned;
    const SavedDC saved(dc);
    const std::optional<HBRUSH> brush = PrepareColors(dc, owned);
    // Nothing comes back when the parent destroyed the edit while it was asked, and then nothing
    // more is touched.
    if (!brush)
        return;
    std::optional<SelectionInk> selection;
    if (ShowsSelection()) {
        selection = AskSelectionInk(*this, dc);
        // When no selection ink comes back, nothing is painted.
        if (!selection)
            return;
    }
    // The whole client area, margins included, gets the background; the text is then clipped to
    // the format rectangle.
    RECT client{};
    (void)GetClientRect(Window(), &client);
    (void)FillRect(dc, &client, *brush);
    (void)SelectObject(dc, CurrentFont());
    (void)SetBkMode(dc, TRANSPARENT);
    (void)IntersectClipRect(dc, m_format.left, m_format.top, m_format.right, m_format.bottom);
    // One line more than VisibleLines is drawn so that a partly visible last line shows.
    const int last = std::min<int>(static_cast<int>(m_lines.size()), m_firstLine + VisibleLines() + 1);
    for (int index = m_firstLine; index < last; ++index)
        PaintLine(dc, static_cast<std::size_t>(index), m_format.top + (index - m_firstLine) * m_lineHeight,
                  selection ? &*selection : nullptr);
}
