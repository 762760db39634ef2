// Number and Math. Number text is produced in the C locale whatever the user's locale, and
// Math.random draws 15 bits, so its results are multiples of 1/32768 below 1.
#include "script/engine/ESNativeNumber.h"

#include "script/engine/ESContext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

enum NumberMethod { NumberToString = 2, ToFixed, NumberValueOf };
enum MathMethod {
    Abs = 1, Acos, Asin, Atan, Atan2, Ceil, Cos, Exp, Floor, Log, Max, Min, Pow, Random, Round, Sin, Sqrt, Tan
};

const double infinity = std::numeric_limits<double>::infinity();

void putConstant(ESContext *context, ESObject *target, const char *name, double value)
{
    context->putProperty(target, ReadOnly | DontEnum | DontDelete, internAtom(QString::fromLatin1(name)),
                         ESValue::fromNumber(value));
}

} // namespace

QString fixedText(double value, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        value = 0; // no sign on a negative zero
    // The largest double has 309 integral digits; with 20 fraction digits, a sign and the
    // point that is well inside the buffer.
    char buffer[400];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return QString::fromLatin1(buffer, int(converted.ptr - buffer));
}

// ---- Number.

ESObject *ESNativeNumber::install(ESContext *context)
{
    ESObject *prototype = context->numberPrototype();
    prototype->value = ESValue::fromNumber(0);
    ESObject *constructor = defineClassConstructor(context, prototype, 1);
    putConstant(context, constructor, "MAX_VALUE", std::numeric_limits<double>::max());
    putConstant(context, constructor, "MIN_VALUE", std::numeric_limits<double>::denorm_min());
    putConstant(context, constructor, "NaN", notANumber);
    putConstant(context, constructor, "NEGATIVE_INFINITY", -infinity);
    putConstant(context, constructor, "POSITIVE_INFINITY", infinity);
    defineMethods(context, prototype,
                  {{"toString", 1, NumberToString}, {"toFixed", 1, ToFixed}, {"valueOf", 0, NumberValueOf}});
    return constructor;
}

void ESNativeNumber::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    const ESValue argument = esArgument(argumentCount, arguments, 0);
    switch (function->nativeMethodId) {
    case 0:
        arguments[0] = ESValue::fromNumber(context->numberOf(argument));
        return;
    case NumberToString: {
        requireThis(context, thisObject, "Number.prototype.toString called on non-Number object");
        int32_t radix = argument.isUndefined() ? 10 : context->toInt32(argument);
        if (radix == 0)
            radix = 10;
        if (radix < 2 || radix > 36)
            context->throwError(ESContext::RangeErrorClass, QStringLiteral("radix must be between 2 and 36"));
        arguments[0] = context->newString(context->toString(thisObject->value, radix));
        return;
    }
    case ToFixed: {
        const double digits = argument.isUndefined() ? 0 : context->toInteger(argument);
        if (digits < 0 || digits > 20)
            context->throwError(ESContext::RangeErrorClass, QStringLiteral("fraction digits should 0 through 20"));
        const ESValue self = thisObject ? thisObject->value : ESValue();
        arguments[0] = context->newString(fixedText(context->numberOf(self), int(digits)));
        return;
    }
    case NumberValueOf:
        requireThis(context, thisObject, "Number.prototype.valueOf called on non-Number object");
        arguments[0] = thisObject->value;
        return;
    default:
        badCall(context);
    }
}

// ---- Math.

ESObject *ESNativeMath::install(ESContext *context)
{
    ESObject *math = context->newPlainObject();
    context->putProperty(context->globalObject(), DontEnum, internAtom(name()), ESValue::fromObject(math));
    putConstant(context, math, "E", std::exp(1.0));
    putConstant(context, math, "LN10", std::log(10.0));
    putConstant(context, math, "LN2", std::log(2.0));
    putConstant(context, math, "LOG2E", 1 / std::log(2.0));
    putConstant(context, math, "LOG10E", 1 / std::log(10.0));
    putConstant(context, math, "PI", 3.141592653589793);
    putConstant(context, math, "SQRT1_2", std::sqrt(0.5));
    putConstant(context, math, "SQRT2", std::sqrt(2.0));
    defineMethods(context, math,
                  {{"abs", 1, Abs},     {"acos", 1, Acos},     {"asin", 1, Asin},   {"atan", 1, Atan},
                   {"atan2", 2, Atan2}, {"ceil", 1, Ceil},     {"cos", 1, Cos},     {"exp", 1, Exp},
                   {"floor", 1, Floor}, {"log", 1, Log},       {"max", 0, Max},     {"min", 0, Min},
                   {"pow", 2, Pow},     {"random", 0, Random}, {"round", 1, Round}, {"sin", 1, Sin},
                   {"sqrt", 1, Sqrt},   {"tan", 1, Tan}});
    setPrototypeObject(math);
    return math;
}

void ESNativeMath::call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments)
{
    const int method = function->nativeMethodId;
    if (method == Max || method == Min) {
        double result = method == Max ? -infinity : infinity;
        for (int i = 0; i < argumentCount; ++i) {
            const double v = context->numberOf(arguments[i]);
            if (std::isnan(v)) {
                result = notANumber;
                break;
            }
            if (method == Max) {
                if (v > result || (v == 0 && result == 0 && !std::signbit(v)))
                    result = v;
            } else if (v < result || (v == 0 && result == 0 && std::signbit(v))) {
                result = v;
            }
        }
        arguments[0] = ESValue::fromNumber(result);
        return;
    }
    if (method == Random) {
        arguments[0] = ESValue::fromNumber(double(std::rand() & 0x7FFF) / 32768.0);
        return;
    }
    if (method < Abs || method > Tan)
        badCall(context);
    const double x = context->numberOf(esArgument(argumentCount, arguments, 0));
    double result = notANumber;
    switch (method) {
    case Abs: result = std::fabs(x); break;
    case Acos: result = std::acos(x); break;
    case Asin: result = std::asin(x); break;
    case Atan: result = std::atan(x); break;
    case Atan2: result = std::atan2(x, context->numberOf(esArgument(argumentCount, arguments, 1))); break;
    case Ceil: result = std::ceil(x); break;
    case Cos: result = std::cos(x); break;
    case Exp: result = std::exp(x); break;
    case Floor: result = std::floor(x); break;
    case Log: result = std::log(x); break;
    case Pow: {
        const double y = context->numberOf(esArgument(argumentCount, arguments, 1));
        // C gives 1 for pow(±1, ±Infinity) and pow(1, NaN); the language gives NaN.
        result = (std::isnan(y) || (std::isinf(y) && std::fabs(x) == 1)) ? notANumber : std::pow(x, y);
        break;
    }
    case Round:
        if (std::isnan(x) || std::isinf(x) || x == 0)
            result = x;
        else if (x < 0 && x >= -0.5)
            result = -0.0;
        else {
            // floor(x + 0.5) rounds 0.49999999999999994 and odd numbers past 2^52 up.
            const double lower = std::floor(x);
            result = x - lower >= 0.5 ? lower + 1 : lower;
        }
        break;
    case Sin: result = std::sin(x); break;
    case Sqrt: result = std::sqrt(x); break;
    case Tan: result = std::tan(x); break;
    default: break;
    }
    arguments[0] = ESValue::fromNumber(result);
}

ESObject *ESNativeMath::construct(ESContext *context, ESObject *, int, ESValue *)
{
    badConstruct(context);
}
