// The language's conversions between value types, equality and property keys.
#include "script/engine/ESContext.h"

#include <cmath>
#include <limits>

void ESContext::toNumber(ESValue &value)
{
    switch (value.tag) {
    case ESValue::Undefined:
        value = ESValue::fromNumber(std::numeric_limits<double>::quiet_NaN());
        return;
    case ESValue::Null:
        value = ESValue::fromNumber(0);
        return;
    case ESValue::Boolean:
        value.tag = ESValue::Number;
        return;
    case ESValue::Number:
        return;
    case ESValue::String:
    case ESValue::Atom:
        value = ESValue::fromNumber(textToNumber(value.text()));
        return;
    case ESValue::Object:
        toPrimitive(value, HintNumber);
        toNumber(value);
        return;
    default:
        throw ESFatalError(QStringLiteral("bad type in toNumber"));
    }
}

double ESContext::numberOf(const ESValue &value)
{
    if (value.tag == ESValue::Number)
        return value.number;
    ESValue copy = value;
    toNumber(copy);
    return copy.number;
}

bool ESContext::toBoolean(const ESValue &value)
{
    switch (value.tag) {
    case ESValue::Boolean:
    case ESValue::Number:
        // NaN is false, like zero.
        return value.number != 0 && !std::isnan(value.number);
    case ESValue::Undefined:
    case ESValue::Null:
        return false;
    case ESValue::String:
    case ESValue::Atom:
        return !value.text().isEmpty();
    case ESValue::Object:
        return true;
    default:
        throw ESFatalError(QStringLiteral("bad type in toBoolean"));
    }
}

QString ESContext::toString(const ESValue &value, int radix)
{
    switch (value.tag) {
    case ESValue::Undefined:
        return QStringLiteral("undefined");
    case ESValue::Null:
        return QStringLiteral("null");
    case ESValue::Boolean:
        return value.number == 0 ? QStringLiteral("false") : QStringLiteral("true");
    case ESValue::Number:
        if (radix < 2 || radix > 36)
            throwError(RangeErrorClass, QStringLiteral("radix must be between 2 and 36"));
        return numberToText(value.number, radix);
    case ESValue::String:
    case ESValue::Atom:
        return value.text();
    case ESValue::Object: {
        ESValue primitive = value;
        toPrimitive(primitive, HintString);
        return toString(primitive, 10);
    }
    default:
        throw ESFatalError(QStringLiteral("unknown type in toString"));
    }
}

double ESContext::toInteger(const ESValue &value)
{
    const double n = numberOf(value);
    if (std::isnan(n))
        return 0;
    if (n == 0 || std::isinf(n))
        return n;
    return n < 0 ? -std::floor(-n) : std::floor(n);
}

uint32_t ESContext::toUint32(const ESValue &value)
{
    const double n = numberOf(value);
    if (!std::isfinite(n) || n == 0)
        return 0;
    // Values that fit need no modular step.
    if (n >= -2147483648.0 && n < 4294967296.0)
        return uint32_t(int64_t(n));
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return uint32_t(m);
}

int32_t ESContext::toInt32(const ESValue &value)
{
    return int32_t(toUint32(value));
}

ESAtom *ESContext::propertyAtom(const ESValue &value)
{
    switch (value.tag) {
    case ESValue::Number: {
        const double n = value.number;
        if (n >= 0 && n < 100 && n == std::floor(n))
            return indexAtom(uint32_t(n));
        if (n == std::floor(n) && std::fabs(n) < 9007199254740992.0)
            return indexKey(int64_t(n));
        break;
    }
    case ESValue::Atom:
        // A context's own atom may since have been replaced by a shared one of its text.
        return value.atom()->index >= 0 ? value.atom() : keyAtom(value.text());
    case ESValue::String:
        return keyAtom(value.text());
    default:
        break;
    }
    return keyAtom(toString(value));
}

bool ESContext::strictEquals(const ESValue &a, const ESValue &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.tag) {
    case ESValue::Undefined:
    case ESValue::Null:
        return true;
    case ESValue::Number:
    case ESValue::Boolean:
        return a.number == b.number; // false when either is NaN
    case ESValue::String:
    case ESValue::Atom:
        return a.pointer == b.pointer || a.text() == b.text();
    case ESValue::Object:
        return a.pointer == b.pointer;
    default:
        throwError(TypeErrorClass, QStringLiteral("??"));
    }
}

bool ESContext::looseEquals(ESValue a, ESValue b)
{
    for (;;) {
        const uint32_t ta = a.type(), tb = b.type();
        if (ta == tb)
            return strictEquals(a, b);
        const bool aNullish = ta == ESValue::Undefined || ta == ESValue::Null;
        const bool bNullish = tb == ESValue::Undefined || tb == ESValue::Null;
        if (aNullish || bNullish)
            return aNullish && bNullish;
        if (tb == ESValue::Number && ta == ESValue::String) {
            toNumber(a);
        } else if (tb == ESValue::String && ta == ESValue::Number) {
            toNumber(b);
        } else if (tb == ESValue::Boolean) {
            toNumber(b);
        } else if (ta == ESValue::Boolean) {
            toNumber(a);
        } else if (ta == ESValue::Object && (tb == ESValue::String || tb == ESValue::Number)) {
            toPrimitive(a, HintNone);
        } else if (tb == ESValue::Object && (ta == ESValue::String || ta == ESValue::Number)) {
            toPrimitive(b, HintNone);
        } else {
            return false;
        }
    }
}
