// Dates: the time value is split into a day number and the milliseconds within the day;
// calendar fields come from the day number, and the toolkit validates dates being built and
// writes the texts.
#include "script/engine/ESNativeDate.h"

#include "script/engine/ESContext.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

enum DateMethod {
    ToString = 1, ToDateString, ToTimeString, ToLocaleString, ToLocaleDateString, ToLocaleTimeString, ValueOf, GetTime,
    GetFullYear, GetUTCFullYear, GetMonth, GetUTCMonth, GetDate, GetUTCDate, GetDay, GetUTCDay, GetHours, GetUTCHours,
    GetMinutes, GetUTCMinutes, GetSeconds, GetUTCSeconds, GetMilliseconds, GetUTCMilliseconds, GetTimezoneOffset,
    SetTime, SetMilliseconds, SetUTCMilliseconds, SetSeconds, SetUTCSeconds, SetMinutes, SetUTCMinutes, SetHours,
    SetUTCHours, SetDate, SetUTCDate, SetMonth, SetUTCMonth, SetFullYear, SetUTCFullYear, ToUTCString
};

constexpr double msPerDay = 86400000.0;
constexpr int64_t epochJulianDay = 2440588;

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The parts of a finite time value.
struct Parts {
    int64_t day; // days since 1970-01-01
    ESCalendar::Fields date;
    int weekDay;
    int hour, minute, second, millisecond;
};

Parts partsOf(double t)
{
    Parts p;
    const double day = std::floor(t / msPerDay);
    p.day = int64_t(day);
    const int64_t within = int64_t(t - day * msPerDay);
    p.date = ESCalendar::fromJulianDay(p.day + epochJulianDay);
    p.weekDay = int(((p.day + 4) % 7 + 7) % 7);
    p.hour = int(within / 3600000);
    p.minute = int(within / 60000 % 60);
    p.second = int(within / 1000 % 60);
    p.millisecond = int(within % 1000);
    return p;
}

QDateTime dateTimeOf(const Parts &p)
{
    return QDateTime(QDate::fromJulianDay(p.day + epochJulianDay), QTime(p.hour, p.minute, p.second, p.millisecond),
                     Qt::UTC);
}

QString dateText(double t, int method)
{
    if (!std::isfinite(t))
        return QStringLiteral("Invalid Date");
    const Parts p = partsOf(t);
    const QDateTime dateTime = dateTimeOf(p);
    switch (method) {
    case ToDateString:
    case ToLocaleDateString:
        return dateTime.date().toString(Qt::TextDate);
    case ToTimeString:
    case ToLocaleTimeString:
        return dateTime.time().toString(Qt::TextDate);
    default: {
        QString text = dateTime.toString(Qt::TextDate);
        // Local time is UTC here; the zone the toolkit names for UTC adds nothing.
        if (text.endsWith(QLatin1String(" GMT")))
            text.chop(4);
        return text;
    }
    }
}

double argumentOr(ESContext *context, int argumentCount, const ESValue *arguments, int i, double fallback)
{
    const ESValue value = esArgument(argumentCount, arguments, i);
    return value.isUndefined() ? fallback : context->numberOf(value);
}

} // namespace

namespace ESCalendar {

Fields fromJulianDay(int64_t julianDay)
{
    int64_t x = julianDay + 68569;
    const int64_t a = floorDiv(4 * x, 146097);
    x = x - floorDiv(146097 * a + 3, 4);
    const int64_t c = floorDiv(4000 * (x + 1), 1461001);
    x = x - floorDiv(1461 * c, 4) + 31;
    const int64_t d = floorDiv(80 * x, 2447);
    const int64_t dayOfMonth = x - floorDiv(2447 * d, 80);
    const int64_t f = floorDiv(d, 11);
    return Fields{100 * (a - 49) + c + f, int(d + 2 - 12 * f), int(dayOfMonth)};
}

int64_t toJulianDay(int64_t year, int month, int day)
{
    const int64_t b = 12 * year + month + 57597;
    const int64_t bMod12 = b - 12 * floorDiv(b, 12);
    return floorDiv(2 * bMod12 + 7 + 365 * b, 12) + day + floorDiv(b, 48) - 32083 + floorDiv(b, 4800)
           - floorDiv(b, 1200) + 38;
}

double makeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return notANumber;
    const double y = std::trunc(year), m = std::trunc(month), d = std::trunc(date);
    if (std::fabs(y) > 1e6 || m < 0 || m > 11 || d < 1 || d > 31)
        return notANumber;
    const QDate calendarDate(int(y), int(m) + 1, int(d));
    if (!calendarDate.isValid())
        return notANumber;
    return double(toJulianDay(int64_t(y), int(m) + 1, int(d)) - epochJulianDay);
}

double makeDayCarried(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return notANumber;
    const double y = std::trunc(year) + std::floor(std::trunc(month) / 12);
    const double m = std::trunc(month) - 12 * std::floor(std::trunc(month) / 12);
    const double d = std::trunc(date);
    if (std::fabs(y) > 1e6 || std::fabs(d) > 1e9)
        return notANumber;
    return double(toJulianDay(int64_t(y), int(m) + 1, 1) - epochJulianDay) + d - 1;
}

double makeTime(double hour, double minute, double second, double millisecond)
{
    if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second) || !std::isfinite(millisecond))
        return notANumber;
    return std::trunc(hour) * 3600000.0 + std::trunc(minute) * 60000.0 + std::trunc(second) * 1000.0
           + std::trunc(millisecond);
}

double timeClip(double time)
{
    if (!std::isfinite(time))
        return time;
    if (std::fabs(time) > 8.64e15)
        return notANumber;
    return std::trunc(time) + 0.0;
}

double currentTime()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

} // namespace ESCalendar

ESObject *ESNativeDate::install(ESContext *context)
{
    ESObject *prototype = context->datePrototype();
    prototype->value = ESValue::fromNumber(notANumber);
    context->putProperty(prototype, ReadOnly | DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(7));
    ESObject *constructor = defineClassConstructor(context, prototype, 1);
    defineMethods(context, prototype,
                  {{"toString", 0, ToString},
                   {"toDateString", 0, ToDateString},
                   {"toTimeString", 0, ToTimeString},
                   {"toLocaleString", 0, ToLocaleString},
                   {"toLocaleDateString", 0, ToLocaleDateString},
                   {"toLocaleTimeString", 0, ToLocaleTimeString},
                   {"valueOf", 0, ValueOf},
                   {"getTime", 0, GetTime},
                   {"getFullYear", 0, GetFullYear},
                   {"getUTCFullYear", 0, GetUTCFullYear},
                   {"getMonth", 0, GetMonth},
                   {"getUTCMonth", 0, GetUTCMonth},
                   {"getDate", 0, GetDate},
                   {"getUTCDate", 0, GetUTCDate},
                   {"getDay", 0, GetDay},
                   {"getUTCDay", 0, GetUTCDay},
                   {"getHours", 0, GetHours},
                   {"getUTCHours", 0, GetUTCHours},
                   {"getMinutes", 0, GetMinutes},
                   {"getUTCMinutes", 0, GetUTCMinutes},
                   {"getSeconds", 0, GetSeconds},
                   {"getUTCSeconds", 0, GetUTCSeconds},
                   {"getMilliseconds", 0, GetMilliseconds},
                   {"getUTCMilliseconds", 0, GetUTCMilliseconds},
                   {"getTimezoneOffset", 0, GetTimezoneOffset},
                   {"setTime", 1, SetTime},
                   {"setMilliseconds", 1, SetMilliseconds},
                   {"setUTCMilliseconds", 1, SetUTCMilliseconds},
                   {"setSeconds", 2, SetSeconds},
                   {"setUTCSeconds", 2, SetUTCSeconds},
                   {"setMinutes", 2, SetMinutes},
                   {"setUTCMinutes", 3, SetUTCMinutes},
                   {"setHours", 4, SetHours},
                   {"setUTCHours", 4, SetUTCHours},
                   {"setDate", 1, SetDate},
                   {"setUTCDate", 1, SetUTCDate},
                   {"setMonth", 2, SetMonth},
                   {"setUTCMonth", 2, SetUTCMonth},
                   {"setFullYear", 3, SetFullYear},
                   {"setUTCFullYear", 3, SetUTCFullYear},
                   {"toUTCString", 0, ToUTCString}});
    return constructor;
}

ESObject *ESNativeDate::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->nativeMethodId != 0)
        badConstruct(context);
    double time = notANumber;
    if (argumentCount == 0) {
        time = ESCalendar::currentTime();
    } else if (argumentCount == 1 && arguments[0].isObject() && arguments[0].object()->esClass == this) {
        // A copy of a date keeps its milliseconds, which its text would lose.
        time = context->numberOf(arguments[0].object()->value);
    } else if (argumentCount == 1) {
        ESValue value = arguments[0];
        context->toPrimitive(value, HintNone);
        if (value.isText()) {
            QDateTime parsed = QDateTime::fromString(value.text().trimmed(), Qt::ISODateWithMs);
            if (!parsed.isValid())
                parsed = QDateTime::fromString(value.text().trimmed(), Qt::TextDate);
            if (parsed.isValid()) {
                parsed.setTimeSpec(Qt::UTC);
                time = double(parsed.toMSecsSinceEpoch());
            }
        } else {
            time = ESCalendar::timeClip(context->numberOf(value));
        }
    } else {
        double year = context->numberOf(arguments[0]);
        if (std::isfinite(year) && std::trunc(year) >= 0 && std::trunc(year) <= 99)
            year = 1900 + std::trunc(year);
        const double day = ESCalendar::makeDayCarried(year, context->numberOf(arguments[1]),
                                               argumentOr(context, argumentCount, arguments, 2, 1));
        const double within = ESCalendar::makeTime(argumentOr(context, argumentCount, arguments, 3, 0),
                                                   argumentOr(context, argumentCount, arguments, 4, 0),
                                                   argumentOr(context, argumentCount, arguments, 5, 0),
                                                   argumentOr(context, argumentCount, arguments, 6, 0));
        time = ESCalendar::timeClip(day * msPerDay + within);
        if (std::isinf(time))
            time = notANumber;
    }
    return context->newWrapper(prototypeObject(), this, ESValue::fromNumber(time));
}

void ESNativeDate::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                        ESValue *arguments)
{
    const int method = function->nativeMethodId;
    if (method == GetTimezoneOffset) {
        arguments[0] = ESValue::fromNumber(0);
        return;
    }
    if (method == SetTime) {
        // No check of this: any this gets the time value back, but only a Date stores it (the
        // internal value of other objects means something else).
        const double time = ESCalendar::timeClip(context->numberOf(esArgument(argumentCount, arguments, 0)));
        if (thisObject && thisObject->esClass == this)
            thisObject->value = ESValue::fromNumber(time);
        arguments[0] = ESValue::fromNumber(time);
        return;
    }
    if (method < ToString || method > ToUTCString)
        badCall(context);
    requireThis(context, thisObject, "Date object required");
    const double t = context->numberOf(thisObject->value);
    ESValue &result = arguments[0];
    if (method <= ToLocaleTimeString || method == ToUTCString) {
        result = context->newString(dateText(t, method == ToUTCString ? ToString : method));
        return;
    }
    if (method == ValueOf) {
        result = thisObject->value;
        return;
    }
    const bool finite = std::isfinite(t);
    const Parts p = finite ? partsOf(t) : Parts{};
    if (method <= GetUTCMilliseconds) {
        if (!finite) {
            result = ESValue::fromNumber(notANumber);
            return;
        }
        double value = 0;
        switch (method) {
        case GetTime: value = t; break;
        case GetFullYear: case GetUTCFullYear: value = double(p.date.year); break;
        case GetMonth: case GetUTCMonth: value = p.date.month - 1; break;
        case GetDate: case GetUTCDate: value = p.date.day; break;
        case GetDay: case GetUTCDay: value = p.weekDay; break;
        case GetHours: case GetUTCHours: value = p.hour; break;
        case GetMinutes: case GetUTCMinutes: value = p.minute; break;
        case GetSeconds: case GetUTCSeconds: value = p.second; break;
        default: value = p.millisecond; break;
        }
        result = ESValue::fromNumber(value);
        return;
    }
    // The setters: absent arguments keep the components of t.
    auto arg = [&](int i, double fallback) { return argumentOr(context, argumentCount, arguments, i, fallback); };
    const double hour = finite ? p.hour : notANumber, minute = finite ? p.minute : notANumber;
    const double second = finite ? p.second : notANumber, millisecond = finite ? p.millisecond : notANumber;
    const double year = finite ? double(p.date.year) : notANumber, month = finite ? p.date.month - 1 : notANumber;
    const double date = finite ? p.date.day : notANumber;
    const double day = finite ? double(p.day) : notANumber;
    const double within = finite ? t - day * msPerDay : notANumber;
    double newTime = notANumber;
    switch (method) {
    case SetMilliseconds: case SetUTCMilliseconds:
        newTime = day * msPerDay + ESCalendar::makeTime(hour, minute, second, arg(0, notANumber));
        break;
    case SetSeconds: case SetUTCSeconds:
        newTime = day * msPerDay + ESCalendar::makeTime(hour, minute, arg(0, notANumber), arg(1, millisecond));
        break;
    case SetMinutes: case SetUTCMinutes:
        newTime = day * msPerDay + ESCalendar::makeTime(hour, arg(0, notANumber), arg(1, second), arg(2, millisecond));
        break;
    case SetHours: case SetUTCHours:
        newTime = day * msPerDay + ESCalendar::makeTime(arg(0, notANumber), arg(1, minute), arg(2, second), arg(3, millisecond));
        break;
    case SetDate: case SetUTCDate:
        newTime = ESCalendar::makeDay(year, month, arg(0, notANumber)) * msPerDay + within;
        break;
    case SetMonth: case SetUTCMonth:
        newTime = ESCalendar::makeDay(year, arg(0, notANumber), arg(1, date)) * msPerDay + within;
        break;
    default: {
        // A date that is not a time yet takes its other fields from +0.
        const Parts zero = partsOf(0);
        const double baseMonth = finite ? month : zero.date.month - 1;
        const double baseDate = finite ? date : zero.date.day;
        newTime = ESCalendar::makeDay(arg(0, notANumber), arg(1, baseMonth), arg(2, baseDate)) * msPerDay
                  + (finite ? within : 0);
        break;
    }
    }
    newTime = ESCalendar::timeClip(newTime);
    if (std::isinf(newTime))
        newTime = notANumber;
    thisObject->value = ESValue::fromNumber(newTime);
    result = thisObject->value;
}
