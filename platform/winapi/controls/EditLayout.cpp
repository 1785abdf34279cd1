/*
 * Splits text into display lines. A single-line edit gets one line. A multi-line edit gets one
 * line per LF, with any CR before the LF kept out of the visible end. Those lines are cut again at
 * spaces when a wrap width is given. Each EditLine holds its start, its visible end and where the
 * next line starts, and empty text gives {0, 0, 0}.
 */
#include "platform/winapi/controls/EditLayout.h"

#include "platform/rtl/Utf8.h"

namespace {

// Where the wrapped line starting at `start` ends within the hard line [start, end).
std::size_t WrapEnd(std::string_view text, std::size_t start, std::size_t end, int width, const EditMeasure& measure)
{
    const std::vector<int> x = measure(start, end);
    std::size_t lastBreak = start;
    std::size_t fit = start;
    for (std::size_t pos = start + 1; pos <= end; ++pos) {
        if (pos < end && IsUtf8Continuation(text[pos]))
            continue;
        // A character past the width wraps, unless it is a space, which may hang past the edge, or
        // the piece's first one, so every piece keeps a character. Example: "ab cdef" at 10 pixels
        // each in width 50 breaks after the space.
        if (x[pos - start] > width && fit > start && text[pos - 1] != ' ')
            return lastBreak > start ? lastBreak : fit;
        fit = pos;
        if (text[pos - 1] == ' ')
            lastBreak = pos;
    }
    return end;
}

} // namespace

std::vector<EditLine> LayoutEditLines(std::string_view text, bool multiLine, int wrapWidth, const EditMeasure& measure)
{
    if (!multiLine)
        return {EditLine{0, text.size(), text.size()}};
    std::vector<EditLine> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t hardEnd = newline == std::string_view::npos                ? text.size()
                                    : (newline > start && text[newline - 1] == '\r') ? newline - 1
                                                                                     : newline;
        const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        std::size_t lineStart = start;
        while (wrapWidth > 0 && lineStart < hardEnd) {
            const std::size_t wrap = WrapEnd(text, lineStart, hardEnd, wrapWidth, measure);
            if (wrap >= hardEnd)
                break;
            // A wrapped piece ends where the next begins, and its trailing space stays with it.
            lines.push_back(EditLine{lineStart, wrap, wrap});
            lineStart = wrap;
        }
        lines.push_back(EditLine{lineStart, hardEnd, next});
        if (newline == std::string_view::npos)
            return lines;
        start = next;
    }
}
