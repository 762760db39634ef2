// The Date natives: the calendar arithmetic, and tables of scripts and their results.
#include "script/engine/ESNativeDate.h"
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ESCalendar, JulianDayNumbers)
{
    struct {
        int64_t year;
        int month, day;
        int64_t julianDay;
    } const cases[] = {{1970, 1, 1, 2440588}, {2000, 2, 29, 2451604}, {2000, 1, 1, 2451545},
                       {1582, 10, 15, 2299161}, {1, 1, 1, 1721426}, {2100, 3, 1, 2488129}, {-4713, 11, 24, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ESCalendar::toJulianDay(c.year, c.month, c.day), c.julianDay) << c.year << "-" << c.month;
        const ESCalendar::Fields fields = ESCalendar::fromJulianDay(c.julianDay);
        EXPECT_EQ(fields.year, c.year);
        EXPECT_EQ(fields.month, c.month);
        EXPECT_EQ(fields.day, c.day);
    }
    // Every day of four centuries there and back.
    for (int64_t day = 2415021; day < 2415021 + 146097; ++day) {
        const ESCalendar::Fields f = ESCalendar::fromJulianDay(day);
        ASSERT_EQ(ESCalendar::toJulianDay(f.year, f.month, f.day), day);
    }
}

TEST(ESCalendar, DaysAndTimes)
{
    EXPECT_EQ(ESCalendar::makeDay(1970, 0, 1), 0);
    EXPECT_EQ(ESCalendar::makeDay(2000, 1, 29), 2451604 - 2440588);
    EXPECT_TRUE(std::isnan(ESCalendar::makeDay(2001, 1, 29)));
    EXPECT_TRUE(std::isnan(ESCalendar::makeDay(2000, 12, 1)));
    EXPECT_TRUE(std::isnan(ESCalendar::makeDay(NAN, 0, 1)));
    EXPECT_EQ(ESCalendar::makeTime(1, 2, 3.9, 4.5), 3723004);
    EXPECT_TRUE(std::isnan(ESCalendar::timeClip(1e16)));
    EXPECT_TRUE(std::isinf(ESCalendar::timeClip(INFINITY)));
    EXPECT_EQ(ESCalendar::timeClip(8.64e15), 8.64e15);
}

const ESScriptCase dateCases[] = {
    {"new Date(0).valueOf()", "0"},
    {"new Date(2020, 0, 1).valueOf()", "1577836800000"},
    {"new Date(2000, 1, 29, 12, 30, 15, 250).getTime()", "951827415250"},
    {"new Date(99, 0).getFullYear()", "1999"},
    {"var d = new Date(0); d.getFullYear() + ' ' + d.getMonth() + ' ' + d.getDate() + ' ' + d.getDay()", "1970 0 1 4"},
    {"new Date(2020, 0, 1).getMonth()", "0"},
    {"new Date(2023, 0, 1).getDay()", "0"},
    {"new Date(-1).getFullYear() + ' ' + new Date(-1).getHours() + ' ' + new Date(-1).getMilliseconds()", "1969 23 999"},
    {"var d = new Date(2020, 5, 15, 8, 20, 30, 400); d.setHours(10); "
     "d.getHours() + ' ' + d.getMinutes() + ' ' + d.getSeconds() + ' ' + d.getMilliseconds() + ' ' + d.getDate()",
     "10 20 30 400 15"},
    {"var d = new Date(2020, 5, 15, 8, 20, 30); d.setMinutes(5, 30); d.getMinutes() + ' ' + d.getSeconds()", "5 30"},
    {"var d = new Date(2021, 2, 3, 4, 5); d.setDate(15); d.getMonth() + ' ' + d.getDate() + ' ' + d.getHours()", "2 15 4"},
    {"var d = new Date(2021, 2, 3); d.setMonth(1, 30)", "NaN"},
    {"var d = new Date(2021, 2, 3); d.setMonth(1, 30); d.getTime()", "NaN"},
    {"var d = new Date(2021, 2, 31); d.setMonth(3)", "NaN"},
    {"var d = new Date(2021, 2, 3); d.setFullYear(2024, 1, 29); d.getFullYear() + ' ' + d.getDate()", "2024 29"},
    {"var d = new Date(0); d.setSeconds(59, 999); d.getTime()", "59999"},
    {"var d = new Date(0); d.setMilliseconds(5)", "5"},
    {"var d = new Date(0); d.setUTCHours(25)", "90000000"},
    {"var d = new Date(0); d.setTime(1e16)", "NaN"},
    {"var d = new Date(0); d.setTime(Infinity); d.valueOf()", "Infinity"},
    {"var d = new Date(0); d.setTime('12'); d.getTime()", "12"},
    {"new Date(0).getTimezoneOffset()", "0"},
    {"Date.prototype.getTimezoneOffset.call(5)", "0"},
    {"new Date(NaN).getFullYear()", "NaN"},
    {"var d = new Date(NaN); d.setFullYear(2000); d.getTime()", "946684800000"},
    {"new Date(NaN).toString()", "Invalid Date"},
    {"new Date(0).toString()", "Thu Jan 1 00:00:00 1970"},
    {"new Date(0).toDateString()", "Thu Jan 1 1970"},
    {"new Date(3723004).toTimeString()", "01:02:03"},
    {"new Date(0).toUTCString() == new Date(0).toString()", "true"},
    {"new Date('2000-01-02T03:04:05Z').getTime()", "946782245000"},
    {"new Date('not a date').getTime()", "NaN"},
    {"new Date(8.64e15 + 1).getTime()", "NaN"},
    {"var a = new Date().getTime(); a > 1.6e12", "true"},
    {"Date.prototype.getTime.call({})", "throws TypeError: Date object required"},
    {"Date.prototype.getTime()", "NaN"},
    {"Date()", "throws Error: bad signature in builtin call"},
    {"new Date.prototype.getTime()", "throws TypeError: new must be given a constructor object"},
    {"new Date(5) - new Date(2)", "3"},
    {"typeof (new Date(0) + 1)", "string"},
    {"Date.prototype.length", "7"},
    {"new Date(new Date(1234)).getTime()", "1234"},
    {"var f = function () {}; Date.prototype.setTime.call(f, 5) + ' ' + typeof f", "5 function"},
};

INSTANTIATE_TEST_SUITE_P(Date, ESNativeCases, ::testing::ValuesIn(dateCases));

} // namespace
