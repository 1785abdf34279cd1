/*
 * Implements the byte-offset walking declared in Utf8.h, where any byte that is not a continuation
 * byte starts a character. Counting, offset lookup and stepping all test single bytes with
 * IsUtf8Continuation and never read sequence lengths, so malformed text is walked through without
 * error.
 */
#include "platform/rtl/Utf8.h"

#include <algorithm>

std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    // 0xC3 & 0xE0 is 0xC0, so 0xC3 gives 2; continuation bytes and 0xF8 to 0xFF give 0.
    return (lead & 0xF8) == 0xF0 ? 4 : 0;
}

std::size_t Utf8CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsUtf8Continuation(c); }));
}

std::size_t Utf8CharacterOffset(std::string_view text, std::size_t count)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!IsUtf8Continuation(text[at]) && characters++ == count)
            return at;
    return text.size();
}

std::size_t Utf8PreviousStart(std::string_view text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    if (pos == 0)
        return 0;
    return Utf8CharacterStart(text, pos - 1);
}

std::size_t Utf8NextStart(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return text.size();
    ++pos;
    while (pos < text.size() && IsUtf8Continuation(text[pos]))
        ++pos;
    return pos;
}

std::size_t Utf8CharacterStart(std::string_view text, std::size_t pos)
{
    pos = std::min(pos, text.size());
    // pos == size fails the loop test, so the end position comes back unchanged.
    while (pos > 0 && pos < text.size() && IsUtf8Continuation(text[pos]))
        --pos;
    return pos;
}

void AppendUtf8(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // For U+00E9, 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29, giving C3 A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
