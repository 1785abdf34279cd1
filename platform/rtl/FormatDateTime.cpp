/*
 * Turns a `TDateTime` into text from a picture string. The constructor decodes the date and time
 * fields once. `Append` then walks the picture, grouping case-insensitive runs of one letter into
 * tokens that `AppendToken` expands. Quoted text is copied as it stands. Tokens such as c, t,
 * ddddd and dddddd expand the locale format strings through a recursive `Append` call with a
 * deeper nesting level. 'm' right after an hour token means minutes, and each hour decides on its
 * own whether a later am/pm marker puts it on the 12-hour clock.
 */
#include <cmath>
#include <cstdio>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/LocaleSettings.h"

namespace {

// Formats that name other formats (c, ddddd, t, ...) nest at most this deep, so a setting that
// names itself cannot recurse forever.
constexpr int MaxNesting = 2;

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    // The remaining length must hold the word; every caller passes a position inside text.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // OR-ing 0x20 folds ASCII letters, so "AM/PM", "am/pm" and "Am/pM" all match.
        if ((text[at + i] | 0x20) != (word[i] | 0x20))
            return false;
    }
    return true;
}

std::string Padded(int value, int width)
{
    char buffer[16];
    // "%0*d" pads only to a minimum. For example, 7 at width 2 gives "07", while 2024 at width 2
    // stays "2024".
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

class DateTimeFormatter {
public:
    explicit DateTimeFormatter(TDateTime value) : m_value(value)
    {
        DecodeDate(value, m_year, m_month, m_day);
        DecodeTime(value, m_hour, m_minute, m_second, m_millisecond);
    }

    std::string Run(std::string_view format)
    {
        // An empty picture means "c", the short date plus the time unless it is midnight.
        Append(format.empty() ? "c" : format, 0);
        return m_out;
    }

private:
    void Append(std::string_view format, int nesting)
    {
        // Past the limit, the nested format adds nothing.
        if (nesting > MaxNesting)
            return;
        char lastLetter = 0;
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            const char letter = static_cast<char>(c | 0x20);
            std::size_t count = 1;
            // Only letters form runs, and case is ignored, so "Mm" counts as two m's.
            while (i + count < format.size() && (format[i + count] | 0x20) == letter && letter >= 'a' && letter <= 'z')
                ++count;
            if (c == '"' || c == '\'') {
                // An unclosed quote copies the rest of the picture. close becomes the size, so i
                // moves past the end and the loop stops.
                const std::size_t close = std::min(format.find(c, i + 1), format.size());
                m_out.append(format.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            if (letter == 'a') {
                i += AppendAmPm(format, i);
                lastLetter = 'a';
                continue;
            }
            const bool isLetter = letter >= 'a' && letter <= 'z';
            // 'm' after 'h' (non-letters in between do not count) means minutes. After minutes,
            // lastLetter is 'n', so "h:mm mm" reads as minutes and then month.
            const char token = letter == 'm' && lastLetter == 'h' ? 'n' : letter;
            // Non-letters are taken one at a time, so "//" gives two separators.
            if (!isLetter)
                count = 1;
            AppendToken(c, token, static_cast<int>(count), format, i, nesting);
            if (isLetter)
                lastLetter = token == 'n' ? 'n' : letter;
            i += count;
        }
    }

    void AppendToken(char c, char token, int count, std::string_view format, std::size_t at, int nesting)
    {
        switch (token) {
        case 'c':
            Append(ShortDateFormat, nesting + 1);
            // Only hour, minute and second are checked, so milliseconds alone do not add the time.
            if (m_hour != 0 || m_minute != 0 || m_second != 0) {
                m_out += ' ';
                Append(LongTimeFormat, nesting + 1);
            }
            break;
        case 'd':
            AppendDay(count, nesting);
            break;
        case 'm':
            AppendMonth(count);
            break;
        case 'y':
            // "y" and "yy" give the last two digits (2024 becomes "24"); three or more y's give
            // four digits.
            m_out += count <= 2 ? Padded(m_year % 100, 2) : Padded(m_year, 4);
            break;
        case 'h':
            // (h + 11) % 12 + 1 maps 0 to 12, 13 to 1 and 12 to 12.
            m_out += Padded(TwelveHourClock(format, at) ? (m_hour + 11) % 12 + 1 : m_hour, count >= 2 ? 2 : 1);
            break;
        case 'n':
            m_out += Padded(m_minute, count >= 2 ? 2 : 1);
            break;
        case 's':
            m_out += Padded(m_second, count >= 2 ? 2 : 1);
            break;
        case 'z':
            m_out += Padded(m_millisecond, count >= 3 ? 3 : 1);
            break;
        case 't':
            Append(count == 1 ? ShortTimeFormat : LongTimeFormat, nesting + 1);
            break;
        case '/':
            m_out += DateSeparator;
            break;
        case ':':
            m_out += TimeSeparator;
            break;
        default:
            // Unhandled characters, including whole runs of other letters, are copied as often as
            // they appeared.
            m_out.append(static_cast<std::size_t>(count), c);
            break;
        }
    }

    void AppendDay(int count, int nesting)
    {
        switch (count) {
        case 1:
        case 2:
            m_out += Padded(m_day, count);
            break;
        case 3:
            // `DayOfWeek` counts from 1 for Sunday, so subtracting 1 indexes the Sunday-first name
            // arrays.
            m_out += ShortDayNames[DayOfWeek(m_value) - 1];
            break;
        case 4:
            m_out += LongDayNames[DayOfWeek(m_value) - 1];
            break;
        case 5:
            Append(ShortDateFormat, nesting + 1);
            break;
        // Six or more d's give the long date format.
        default:
            Append(LongDateFormat, nesting + 1);
            break;
        }
    }

    void AppendMonth(int count)
    {
        if (count <= 2)
            m_out += Padded(m_month, count);
        else if (m_month >= 1)
            m_out += (count == 3 ? ShortMonthNames : LongMonthNames)[m_month - 1];
    }

    // am/pm and a/p copy the letters as the format wrote them; ampm uses the locale's words.
    std::size_t AppendAmPm(std::string_view format, std::size_t at)
    {
        const bool pm = m_hour >= 12;
        if (StartsWithNoCase(format, at, "am/pm")) {
            // Copies "AM" or "PM" in the case the picture wrote them: the first two characters, or
            // the two after the slash.
            m_out.append(format.substr(at + (pm ? 3 : 0), 2));
            return 5;
        }
        if (StartsWithNoCase(format, at, "a/p")) {
            m_out += format[at + (pm ? 2 : 0)];
            return 3;
        }
        if (StartsWithNoCase(format, at, "ampm")) {
            m_out += pm ? TimePMString : TimeAMString;
            return 4;
        }
        // A lone 'a' that starts no marker is copied as literal text.
        m_out += format[at];
        return 1;
    }

    // An hour is on the 12-hour clock when an am/pm marker follows it before the next hour;
    // the first 'a' outside quotes ends the search either way, as the class library did.
    static bool TwelveHourClock(std::string_view format, std::size_t at)
    {
        char quote = 0;
        for (std::size_t i = at; i < format.size(); ++i) {
            const char c = format[i];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if ((c | 0x20) == 'a') {
                return StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
                       StartsWithNoCase(format, i, "ampm");
            } else if ((c | 0x20) == 'h' && i > at && (format[i - 1] | 0x20) != 'h') {
                return false;
            }
        }
        return false;
    }

    TDateTime m_value;
    // Filled once by `DecodeDate` and `DecodeTime` in the constructor, then only read.
    std::uint16_t m_year = 0, m_month = 0, m_day = 0;
    std::uint16_t m_hour = 0, m_minute = 0, m_second = 0, m_millisecond = 0;
    std::string m_out;
};

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) { return DateTimeFormatter(value).Run(format); }
