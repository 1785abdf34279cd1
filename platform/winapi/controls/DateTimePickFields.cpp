/*
 * Turns a date/time picture string into a list of fields (numeric parts, names, an AM/PM marker
 * and runs of literal text), formats each field from a SYSTEMTIME, and edits a SYSTEMTIME one
 * field at a time by stepping or by a typed number. ParseDateTimePicture produces the fields that
 * DateTimeFieldText, StepDateTimeField, SetDateTimeField and DateTimeFieldDigits then read. There
 * are two letter schemes. With ownLetters, 't' is AM/PM, 'H' is 24-hour, 'h' is 12-hour, 'M' is
 * month and 'm' is minute. Otherwise an "ampm" or "am/pm" word marks the day half, the hour
 * letters depend on whether such a word appears, M/m is decided by whether it follows an hour, and
 * '/' and ':' become the locale separators. Month and year edits pull the day back into the new
 * month's length.
 */
#include "platform/winapi/controls/DateTimePickFields.h"

#include "platform/rtl/LocaleSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace winapi_controls::detail {

namespace {

using Kind = DateTimeFieldKind;

// True when word occurs at offset at; only the text side is lowercased, so word must already be
// lowercase. The size check is unsigned, so callers keep at within the text.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// The whole picture is scanned before parsing, so hour letters ahead of the marker still see it:
// in "hh:mm ampm" the 'h' run becomes Hour12.
bool HasDayHalf(std::string_view picture, bool ownLetters)
{
    for (std::size_t at = 0; at < picture.size(); ++at)
        if (StartsWithNoCase(picture, at, "ampm") || StartsWithNoCase(picture, at, "am/pm") ||
            (ownLetters && picture[at] == 't'))
            return true;
    return false;
}

// Joins consecutive literal text into one field with letters 0, so a quoted piece and the comma
// after it become a single literal.
void AddLiteral(std::vector<DateTimeField>& fields, std::string_view text)
{
    if (fields.empty() || fields.back().kind != Kind::Literal)
        fields.push_back({Kind::Literal, 0, {}});
    fields.back().literal += text;
}

// afterHour and afterHourSeparator settle M/m in the non-own scheme. In "hh:mm" the 'm' follows
// Hour12 then Literal(":") and becomes Minute. In "dd/mm/yy" it follows Day then a literal and
// becomes Month. Only one literal back is checked.
Kind LetterKind(char letter, int count, bool ownLetters, bool dayHalf, const std::vector<DateTimeField>& fields)
{
    const bool afterHour = !fields.empty() &&
                           (fields.back().kind == Kind::Hour12 || fields.back().kind == Kind::Hour24);
    const bool afterHourSeparator =
        fields.size() >= 2 && fields.back().kind == Kind::Literal &&
        (fields[fields.size() - 2].kind == Kind::Hour12 || fields[fields.size() - 2].kind == Kind::Hour24);
    switch (letter) {
    case 'd':
    case 'D':
        // One or two letters give the numeric day; three or more give a weekday name.
        return count <= 2 ? Kind::Day : Kind::DayName;
    case 'y':
    case 'Y':
        return Kind::Year;
    case 'H':
        // With own letters 'H' is always 24-hour; otherwise letter case is ignored and the
        // day-half marker decides.
        return ownLetters ? Kind::Hour24 : (dayHalf ? Kind::Hour12 : Kind::Hour24);
    case 'h':
        return ownLetters || dayHalf ? Kind::Hour12 : Kind::Hour24;
    case 'M':
        return ownLetters || !(afterHour || afterHourSeparator) ? Kind::Month : Kind::Minute;
    case 'm':
        return ownLetters || afterHour || afterHourSeparator ? Kind::Minute : Kind::Month;
    case 'n':
    case 'N':
        return Kind::Minute;
    case 's':
    case 'S':
        return Kind::Second;
    default:
        // Any other character, including 't' outside own letters, becomes literal text.
        return ownLetters && letter == 't' ? Kind::AmPm : Kind::Literal;
    }
}

// The padded form adds a leading zero up to two digits: 7 gives "07", while 123 stays "123".
std::string Number(int value, bool padded)
{
    char text[16];
    (void)std::snprintf(text, sizeof text, padded ? "%02d" : "%d", value);
    return text;
}

// Remainder kept non-negative for negative steps: Wrap(-1, 12) is 11, where -1 % 12 alone is -1.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

// Pulls the day back to the month's last day, e.g. 31 March moved to April becomes 30 April.
SYSTEMTIME WithDayInMonth(SYSTEMTIME value)
{
    value.wDay = static_cast<WORD>(std::min<int>(value.wDay, DaysInAMonth(value.wYear, value.wMonth)));
    return value;
}

} // namespace

// Each loop pass consumes a quoted literal, an am/pm word, or a run of one repeated character.
std::vector<DateTimeField> ParseDateTimePicture(std::string_view picture, bool ownLetters)
{
    std::vector<DateTimeField> fields;
    const bool dayHalf = HasDayHalf(picture, ownLetters);
    std::size_t at = 0;
    while (at < picture.size()) {
        const char letter = picture[at];
        if (letter == '\'' || letter == '"') {
            // An unclosed quote takes the rest of the picture as literal; at then passes the end
            // and the loop stops.
            const std::size_t close = picture.find(letter, at + 1);
            const std::size_t end = close == std::string_view::npos ? picture.size() : close;
            AddLiteral(fields, picture.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        if (!ownLetters && (StartsWithNoCase(picture, at, "ampm") || StartsWithNoCase(picture, at, "am/pm"))) {
            fields.push_back({Kind::AmPm, 2, {}});
            // Advances past whichever of the two words matched, four or five characters.
            at += StartsWithNoCase(picture, at, "ampm") ? 4 : 5;
            continue;
        }
        // Run length becomes the letter count, e.g. "MMMM" gives 4.
        std::size_t end = at + 1;
        while (end < picture.size() && picture[end] == letter)
            ++end;
        const int count = static_cast<int>(end - at);
        const Kind kind = LetterKind(letter, count, ownLetters, dayHalf, fields);
        if (kind != Kind::Literal)
            fields.push_back({kind, count, {}});
        else if (!ownLetters && letter == '/')
            AddLiteral(fields, std::string(1, DateSeparator));
        else if (!ownLetters && letter == ':')
            AddLiteral(fields, std::string(1, TimeSeparator));
        else
            AddLiteral(fields, picture.substr(at, 1));
        // Literal characters advance one at a time, so a run such as "--" is added character by
        // character and merged by AddLiteral.
        at = kind != Kind::Literal ? end : at + 1;
    }
    return fields;
}

std::string DateTimeFieldText(const DateTimeField& field, const SYSTEMTIME& value)
{
    // Numbers are zero-padded when the field was written with two or more letters.
    const bool padded = field.letters >= 2;
    switch (field.kind) {
    case Kind::Day:
        return Number(value.wDay, padded);
    case Kind::DayName: {
        // The weekday is recomputed from the date by converting there and back, so the input's
        // wDayOfWeek is not read.
        const auto index = static_cast<std::size_t>(DateTimeToSystemTime(SystemTimeToDateTime(value)).wDayOfWeek);
        return field.letters == 3 ? ShortDayNames[index] : LongDayNames[index];
    }
    case Kind::Month:
        if (field.letters <= 2)
            return Number(value.wMonth, padded);
        return field.letters == 3 ? ShortMonthNames[value.wMonth - 1U] : LongMonthNames[value.wMonth - 1U];
    case Kind::Year:
        // A short year shows the last two digits, always padded: 2005 gives "05". Longer runs show
        // the full year unpadded.
        return field.letters <= 2 ? Number(value.wYear % 100, true) : Number(value.wYear, false);
    case Kind::Hour12:
        // Hours 0 and 12 both show as 12; 13 shows as 1.
        return Number(value.wHour % 12 == 0 ? 12 : value.wHour % 12, padded);
    case Kind::Hour24:
        return Number(value.wHour, padded);
    case Kind::Minute:
        return Number(value.wMinute, padded);
    case Kind::Second:
        return Number(value.wSecond, padded);
    case Kind::AmPm:
        return value.wHour < 12 ? TimeAMString : TimePMString;
    case Kind::Literal:
        break;
    }
    return field.literal;
}

// Moves one field by delta, wrapping within that field instead of carrying into the next. A
// weekday field instead moves the whole date.
SYSTEMTIME StepDateTimeField(const DateTimeField& field, const SYSTEMTIME& value, int delta)
{
    SYSTEMTIME result = value;
    switch (field.kind) {
    case Kind::Day:
        // Day wraps inside the month: day 31 plus 1 in a 31-day month gives Wrap(31, 31) = 0, then
        // 1.
        result.wDay = static_cast<WORD>(Wrap(value.wDay - 1 + delta, DaysInAMonth(value.wYear, value.wMonth)) + 1);
        return result;
    case Kind::DayName:
        // Adds delta to the value from SystemTimeToDateTime and converts back, so the change can
        // carry into month and year.
        result = DateTimeToSystemTime(SystemTimeToDateTime(value) + delta);
        return result;
    case Kind::Month:
        result.wMonth = static_cast<WORD>(Wrap(value.wMonth - 1 + delta, 12) + 1);
        return WithDayInMonth(result);
    case Kind::Year:
        // The year clamps to 1–9999 instead of wrapping.
        result.wYear = static_cast<WORD>(std::clamp(value.wYear + delta, 1, 9999));
        return WithDayInMonth(result);
    case Kind::Hour12:
    case Kind::Hour24:
        // Both hour kinds wrap over 24 hours, so stepping a 12-hour field up from 11 crosses into
        // the other day half.
        result.wHour = static_cast<WORD>(Wrap(value.wHour + delta, 24));
        return result;
    case Kind::Minute:
        result.wMinute = static_cast<WORD>(Wrap(value.wMinute + delta, 60));
        return result;
    case Kind::Second:
        result.wSecond = static_cast<WORD>(Wrap(value.wSecond + delta, 60));
        return result;
    case Kind::AmPm:
        // Toggles AM/PM by moving the hour 12 ahead within the day.
        result.wHour = static_cast<WORD>((value.wHour + 12) % 24);
        return result;
    case Kind::Literal:
        break;
    }
    return result;
}

// Stores a typed number in the field, or returns nullopt when it is out of range or the field
// takes no number (names, AM/PM, literals).
std::optional<SYSTEMTIME> SetDateTimeField(const DateTimeField& field, const SYSTEMTIME& value, int number)
{
    SYSTEMTIME result = value;
    switch (field.kind) {
    case Kind::Day:
        if (number < 1 || number > DaysInAMonth(value.wYear, value.wMonth))
            return std::nullopt;
        result.wDay = static_cast<WORD>(number);
        return result;
    case Kind::Month:
        if (number < 1 || number > 12)
            return std::nullopt;
        result.wMonth = static_cast<WORD>(number);
        return WithDayInMonth(result);
    case Kind::Year:
        if (number < 1 || number > 9999)
            return std::nullopt;
        // A short-year field reads numbers below 100 as 2000 plus the number: 7 gives 2007.
        result.wYear = static_cast<WORD>(field.letters <= 2 && number < 100 ? 2000 + number : number);
        return WithDayInMonth(result);
    case Kind::Hour12:
        if (number < 1 || number > 12)
            return std::nullopt;
        // The current day half is kept: typing 12 gives hour 12 in the afternoon and 0 in the
        // morning, and typing 3 at 15:00 gives 15.
        result.wHour = static_cast<WORD>(number % 12 + (value.wHour >= 12 ? 12 : 0));
        return result;
    case Kind::Hour24:
        if (number > 23)
            return std::nullopt;
        result.wHour = static_cast<WORD>(number);
        return result;
    case Kind::Minute:
    case Kind::Second:
        if (number > 59)
            return std::nullopt;
        (field.kind == Kind::Minute ? result.wMinute : result.wSecond) = static_cast<WORD>(number);
        return result;
    default:
        return std::nullopt;
    }
}

// A long year takes four digits and every other field two.
int DateTimeFieldDigits(const DateTimeField& field) { return field.kind == Kind::Year && field.letters > 2 ? 4 : 2; }

} // namespace winapi_controls::detail
