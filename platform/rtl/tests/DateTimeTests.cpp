/*
 * Tests the date and time helpers: serial-day encoding and decoding, time-of-day fractions, a
 * replaceable clock, format-string rendering and text parsing. Whole days count from 1899-12-30 as
 * serial 0, and the time of day is the fractional part. Each case is compared against fixed tables
 * run through gtest parameterised suites. Several tests change global settings (the clock source,
 * DateSeparator, TimeSeparator, ShortDateFormat) and restore them only in their final lines, so a
 * fatal assertion added before those lines would leave the change in place for later tests.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LocaleSettings.h"
#include "tests/support/RowNames.h"

namespace {

// One table row: a calendar date and the serial EncodeDate must return for it; negative serials
// lie before 1899-12-30.
struct Ymd {
    int Year, Month, Day;
    double Serial;
};

class DateSerials : public testing::TestWithParam<Ymd> {};

TEST_P(DateSerials, EncodeAndDecodeRoundTrip)
{
    const Ymd& c = GetParam();
    EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial);
    std::uint16_t y = 0, m = 0, d = 0;
    // For serial -1 this decodes -1.75 and for 2 it decodes 2.75, so the check proves the
    // fractional part never shifts the decoded day.
    DecodeDate(c.Serial + (c.Serial < 0 ? -0.75 : 0.75), y, m, d); // the time runs away from zero
    EXPECT_EQ(y, c.Year);
    EXPECT_EQ(m, c.Month);
    EXPECT_EQ(d, c.Day);
}

// 1900 is treated as a common year: Jan 1 is 2, Feb 1 is 2+31=33, and Mar 1 is 33+28=61. The other
// rows cover a leap day, the day before the epoch and both ends of the range 1/1/1 to 9999/12/31.
INSTANTIATE_TEST_SUITE_P(Table, DateSerials,
                         testing::Values(Ymd{1899, 12, 30, 0}, Ymd{1900, 1, 1, 2}, Ymd{1900, 3, 1, 61},
                                         Ymd{2000, 2, 29, 36585}, Ymd{2000, 3, 1, 36586}, Ymd{1899, 12, 29, -1},
                                         Ymd{1, 1, 1, -693593}, Ymd{9999, 12, 31, 2958465}, Ymd{2024, 12, 31, 45657}),
                         [](const auto& info) {
                             const Ymd& c = info.param;
                             // Names each row by its index and its year, month and day, so a
                             // failing row is easy to find.
                             return RowName(info.index, std::to_string(c.Year) + " " + std::to_string(c.Month) + " " +
                                                            std::to_string(c.Day));
                         });

TEST(DateTimeEncoding, EveryDayOfFourCenturiesRoundTrips)
{
    // Walks every serial from 1800-01-01 to 2200-12-31; ASSERT stops at the first mismatch, so a
    // broken calendar rule reports one day rather than thousands.
    for (double day = EncodeDate(1800, 1, 1); day <= EncodeDate(2200, 12, 31); ++day) {
        std::uint16_t y = 0, m = 0, d = 0;
        DecodeDate(day, y, m, d);
        ASSERT_EQ(EncodeDate(y, m, d), day);
    }
}

TEST(DateTimeEncoding, RejectsInvalidArguments)
{
    // 2023 is not a leap year, and year 0 and month 13 are out of range; each must throw rather
    // than wrap.
    EXPECT_THROW((void)EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW((void)EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW((void)EncodeDate(2023, 13, 1), EConvertError);
    // This check also pins the exact message text, so rewording the error breaks it.
    try {
        (void)EncodeTime(24, 0, 0, 0);
        FAIL();
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "Invalid argument to time encode");
    }
    // TryEncodeDate reports failure through its result and must leave the output untouched, which
    // the sentinel 5 detects.
    TDateTime value = 5;
    EXPECT_FALSE(TryEncodeDate(2023, 4, 31, value));
    EXPECT_EQ(value, 5);
    std::uint16_t y = 1, m = 1, d = 1;
    // -800000 lies before 1/1/1 (serial -693593); decoding it sets all three outputs to zero, so
    // their sum is 0.
    DecodeDate(-800000, y, m, d);
    EXPECT_EQ(y + m + d, 0);
}

TEST(DateTimeEncoding, TimeRoundsToTheMillisecondAndRunsForwardBeforeTheEpoch)
{
    std::uint16_t h = 0, n = 0, s = 0, ms = 0;
    // Packs the four fields into one number so a single comparison checks them all: 13:45:30.250
    // gives 130000000 + 4500000 + 30000 + 250 = 134530250.
    DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, ms);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 134530250);
    // -1.25 is the day before the epoch plus a quarter: the time counts forward from that day's
    // start, giving 06:00, not 18:00.
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
    // The fraction is about 0.009 ms short of a full day, so rounding to whole milliseconds
    // carries into the next day: 2020-01-02 00:00:00.000.
    const TDateTime almostMidnight = EncodeDate(2020, 1, 1) + 0.9999999999;
    std::uint16_t y = 0, mo = 0, d = 0;
    DecodeDate(almostMidnight, y, mo, d);
    DecodeTime(almostMidnight, h, n, s, ms);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(h + n + s + ms, 0);
    // Sunday is 1, and serial -1, the Friday before the epoch, gives 6, so negative serials follow
    // the same weekday cycle.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 6, 9)), 1); // a Sunday
    EXPECT_EQ(DayOfWeek(-1), 6);
}

// Fixed clock at 2024-03-05 14:07:09.042, so tests that read the current date get stable results.
TDateTime FixedNow() { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 42); }

TEST(DateTimeClock, SourceCanBeReplaced)
{
    // Date and Time split the source value into whole and fractional parts; Time is compared
    // within 1e-9 because the recovered fraction need not match EncodeTime bit for bit.
    SetDateTimeSource(FixedNow);
    EXPECT_EQ(Date(), EncodeDate(2024, 3, 5));
    EXPECT_NEAR(Time(), EncodeTime(14, 7, 9, 42), 1e-9);
    // nullptr restores the default source, which is checked only loosely as later than 2020.
    SetDateTimeSource(nullptr);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

struct FormatCase {
    const char* Format;
    const char* Expected;
};

class FormatDateTimeCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateTimeCases, MatchTheClassLibrary)
{
    // Every row formats this same Tuesday afternoon, so 12-hour and day-name tokens both have
    // something to show.
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 42);
    EXPECT_EQ(FormatDateTime(GetParam().Format, value), GetParam().Expected) << GetParam().Format;
}

// 'mm' right after an hour means minutes. 'ddddd', 'dddddd', 't', 'tt' and 'c' expand the locale
// formats, and an empty format acts like 'c'. Quoted text is literal, am/pm markers keep their
// case, ampm uses the locale markers, and a lone 'a' stays literal with hh remaining 24-hour.
INSTANTIATE_TEST_SUITE_P(Table, FormatDateTimeCases,
                         testing::Values(FormatCase{"hh:nn:ss", "14:07:09"}, FormatCase{"h:m:s", "14:7:9"},
                                         FormatCase{"hh:mm", "14:07"}, FormatCase{"d/m/yy", "5/3/24"},
                                         FormatCase{"dd.mm.yyyy", "05.03.2024"}, FormatCase{"ddd dddd", "Tue Tuesday"},
                                         FormatCase{"mmm mmmm", "Mar March"}, FormatCase{"ddddd", "3/5/2024"},
                                         FormatCase{"dddddd", "Tuesday, March 5, 2024"},
                                         FormatCase{"t|tt", "2:07 PM|2:07:09 PM"},
                                         FormatCase{"c", "3/5/2024 2:07:09 PM"}, FormatCase{"", "3/5/2024 2:07:09 PM"},
                                         FormatCase{"h am/pm", "2 pm"}, FormatCase{"h A/P", "2 P"},
                                         FormatCase{"hh ampm", "02 PM"}, FormatCase{"hh 'at' nn", "14 at 07"},
                                         FormatCase{"\"h\"h", "h14"}, FormatCase{"z zzz", "42 042"},
                                         FormatCase{"YYYY-MM-DD", "2024-03-05"}, FormatCase{"hh:nn a", "14:07 a"}),
                         [](const auto& info) { return RowName(info.index, info.param.Format); });

TEST(FormatDateTime, UsesSeparatorsAndMidnightOmitsTheTime)
{
    // At exact midnight the time part is left out, and TimeToStr shows 00:05 as 12:05:00 AM.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "3/5/2024");
    EXPECT_EQ(TimeToStr(EncodeTime(0, 5, 0, 0)), "12:05:00 AM");
    // '/' and ':' in a format stand for DateSeparator and TimeSeparator, so changing them changes
    // the output; later tests rely on the defaults restored below.
    DateSeparator = '-';
    TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", EncodeDate(2024, 3, 5)), "2024-03-05 00.00");
    DateSeparator = '/';
    TimeSeparator = ':';
}

TEST(FormatDateTime, SelfReferringSettingsDoNotRecurseForever)
{
    const std::string saved = ShortDateFormat;
    // 'ddddd' expands to ShortDateFormat, which here is 'ddddd' itself; the formatter must give up
    // with empty text instead of expanding without end.
    ShortDateFormat = "ddddd";
    EXPECT_EQ(DateToStr(1), "");
    ShortDateFormat = saved;
}

TEST(StrToDate, ReadsShortDateOrder)
{
    // Fields follow the ShortDateFormat order, month/day/year by default, and spaces around fields
    // are accepted.
    EXPECT_EQ(StrToDate("3/5/2024"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate(" 12 / 31 / 1999 "), EncodeDate(1999, 12, 31));
    // With the fixed clock, a missing year takes the current year 2024, and the two-digit years 30
    // and 80 map to 2030 and 1980.
    SetDateTimeSource(FixedNow);
    EXPECT_EQ(StrToDate("3/5"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("1/2/30"), EncodeDate(2030, 1, 2));
    EXPECT_EQ(StrToDate("1/2/80"), EncodeDate(1980, 1, 2));
    const std::string saved = ShortDateFormat;
    // A day-first ShortDateFormat reads the same text "3/5/2024" as 3 May.
    ShortDateFormat = "dd/MM/yyyy";
    EXPECT_EQ(StrToDate("3/5/2024"), EncodeDate(2024, 5, 3));
    ShortDateFormat = saved;
    SetDateTimeSource(nullptr);
    // Empty text, a day past the month's end, too many fields, non-digits, the wrong separator and
    // a lone number all throw, with the text quoted in the message.
    for (const char* text : {"", "2/30/2024", "13/1/2024", "1/2/3/4", "a/b/c", "1-2-2024", "5"}) {
        try {
            (void)StrToDate(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), std::string("'") + text + "' is not a valid date");
        }
    }
}

TEST(StrToTime, ReadsTwentyFourAndTwelveHourClocks)
{
    // Seconds are optional, AM/PM may be either case, and 12 AM is midnight. A lone hour is
    // accepted only with a marker, and a fractional seconds part gives milliseconds.
    EXPECT_EQ(StrToTime("14:07"), EncodeTime(14, 7, 0, 0));
    EXPECT_EQ(StrToTime("2:07:09 PM"), EncodeTime(14, 7, 9, 0));
    EXPECT_EQ(StrToTime("12:00 am"), 0);
    EXPECT_EQ(StrToTime("11 PM"), EncodeTime(23, 0, 0, 0));
    EXPECT_EQ(StrToTime("1:02:03.456"), EncodeTime(1, 2, 3, 456));
    EXPECT_THROW((void)StrToTime("25:00"), EConvertError);
    EXPECT_THROW((void)StrToTime("13:00 PM"), EConvertError);
    EXPECT_THROW((void)StrToTime("14"), EConvertError);
    EXPECT_EQ(StrToDateTime("3/5/2024 2:07 PM"), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0));
    // Before the epoch the time moves the serial further from zero: day -1 at 06:00 is -1.25, not
    // -0.75. With no date part, the result is the bare fraction 0.25.
    EXPECT_EQ(StrToDateTime("12/29/1899 06:00"), -1.25);
    EXPECT_EQ(StrToDateTime("06:00"), 0.25);
    EXPECT_THROW((void)StrToDateTime("3/5/2024 x"), EConvertError);
}

} // namespace
