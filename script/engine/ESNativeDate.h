// Date objects: a time value in milliseconds since 1970-01-01 UTC as the internal value, the
// Date constructor and the methods of Date.prototype. Local time is UTC: there are no time
// zones.
#pragma once

#include "script/engine/ESNativeBuiltin.h"

#include <cstdint>

class ESNativeDate : public ESBuiltinClass {
public:
    ESNativeDate() : ESBuiltinClass(QStringLiteral("Date")) {}
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments) override;
};

// The calendar arithmetic of dates, on Julian day numbers (the day that began at noon UTC
// on 1 January 4713 BC is day 0; 1970-01-01 is day 2440588).
namespace ESCalendar {
struct Fields {
    int64_t year;
    int month; // 1 to 12
    int day;   // 1 to 31
};
Fields fromJulianDay(int64_t julianDay);
int64_t toJulianDay(int64_t year, int month, int day);
// The day number of a valid proleptic Gregorian date; NaN when the toolkit rejects it or an
// argument is not finite. The month counts from 0.
double makeDay(double year, double month, double date);
// The constructor's form: a month outside 0..11 moves the year and a date outside the
// month moves the month, as the hours, minutes and seconds of the time already carry over.
double makeDayCarried(double year, double month, double date);
double makeTime(double hour, double minute, double second, double millisecond);
double timeClip(double time);
// A time value from the toolkit's current date and time.
double currentTime();
} // namespace ESCalendar
