// Arrays keep their elements as ordinary properties keyed by the decimal index; this class
// raises "length" when an element is stored past it and deletes the elements a shorter
// "length" cuts off. The methods work on any object with a "length", through its class.
#include "script/engine/ESNativeArray.h"

#include "script/engine/ESContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// From this many entries an array grows by half its size.
constexpr std::size_t largeArrayEntries = 4096;

enum ArrayMethod { ToString = 2, ToLocaleString, Concat, Join, Pop, Push, Reverse, Shift, Slice, Sort };

uint32_t lengthOf(ESContext *context, ESObject *object)
{
    return context->toUint32(context->getProperty(object, esAtoms().length));
}

void putLength(ESContext *context, ESObject *object, double length)
{
    object->esClass->putProperty(context, object, esAtoms().length, ESValue::fromNumber(length));
}

ESValue element(ESContext *context, ESObject *object, int64_t index)
{
    return context->getProperty(object, context->indexKey(index));
}

void putElement(ESContext *context, ESObject *object, int64_t index, const ESValue &value)
{
    object->esClass->putProperty(context, object, context->indexKey(index), value);
}

// The elements joined as text; Undefined and Null elements count as empty texts.
QString joinElements(ESContext *context, ESObject *object, const QString &separator)
{
    const uint32_t length = lengthOf(context, object);
    // The separators alone may pass the longest text: then nothing is built.
    if (length > 1 && double(length - 1) * double(separator.size()) > double(ESContext::maxTextLength))
        context->throwError(ESContext::RangeErrorClass, QStringLiteral("string too long"));
    QString text;
    for (uint32_t k = 0; k < length; ++k) {
        if (text.size() > ESContext::maxTextLength)
            context->throwError(ESContext::RangeErrorClass, QStringLiteral("string too long"));
        if (k > 0)
            text += separator;
        const ESValue value = element(context, object, k);
        if (!value.isUndefined() && !value.isNull())
            text += context->toString(value);
    }
    return text;
}

// Start and end positions of slice: negative counts from the end, the rest is limited to
// the length.
int64_t relativePosition(double position, uint32_t length)
{
    if (position < 0)
        return int64_t(std::max(0.0, double(length) + position));
    return int64_t(std::min(position, double(length)));
}

} // namespace

int64_t ESNativeArray::arrayIndex(const ESAtom *atom)
{
    return atom->elementIndex;
}

ESObject *ESNativeArray::install(ESContext *context)
{
    ESObject *prototype = context->arrayPrototype();
    context->putProperty(prototype, DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(0));
    ESObject *constructor = defineClassConstructor(context, prototype, 0);
    defineMethods(context, prototype,
                  {{"toString", 0, ToString},
                   {"toLocaleString", 0, ToLocaleString},
                   {"concat", 0, Concat},
                   {"join", 1, Join},
                   {"pop", 0, Pop},
                   {"push", 0, Push},
                   {"reverse", 0, Reverse},
                   {"shift", 0, Shift},
                   {"slice", 2, Slice},
                   {"sort", 1, Sort}});
    return constructor;
}

void ESNativeArray::putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value)
{
    if (atom == esAtoms().length) {
        ESProperty *lengthEntry = object->findOwn(esAtoms().length);
        const uint32_t oldLength = lengthEntry ? context->toUint32(lengthEntry->value) : 0;
        if (lengthEntry && (lengthEntry->flags & ReadOnly))
            return;
        const uint32_t newLength = context->toUint32(value);
        if (newLength < oldLength) {
            // Walk the properties once rather than every index cut off: a length of 4e9
            // shrinking to 0 must not take 4e9 steps.
            for (ESProperty &property : object->properties) {
                if (!property.atom || (property.flags & DontDelete))
                    continue;
                const int64_t index = arrayIndex(property.atom);
                if (index >= newLength) {
                    indexRemoved(context, object, property.atom);
                    property.atom = nullptr;
                    property.flags = 0;
                    property.value = ESValue();
                }
            }
            object->compactProperties();
        }
        ESClass::putProperty(context, object, atom, ESValue::fromNumber(newLength));
        return;
    }
    if (object->properties.size() == object->properties.capacity() && object->properties.size() >= 16) {
        // Before the vector grows, drop the entries pop and shift left deleted, so a queue
        // does not grow without end.
        const auto deleted = std::count_if(object->properties.begin(), object->properties.end(),
                                           [](const ESProperty &property) { return property.atom == nullptr; });
        if (std::size_t(deleted) * 4 > object->properties.size())
            object->compactProperties();
    }
    const int64_t index = arrayIndex(atom);
    ESProperty *length = index >= 0 ? object->findOwn(esAtoms().length) : nullptr;
    if (length && !(length->flags & ReadOnly) && uint32_t(index) >= context->toUint32(length->value)) {
        // Every own index lies below "length", so a store at or past it is a new entry:
        // appending needs no lookup, which keeps filling an array from the front linear.
        if (object->properties.size() >= ESContext::maxProperties)
            context->throwError(ESContext::RangeErrorClass, QStringLiteral("array too large"));
        length->value = ESValue::fromNumber(double(index + 1));
        // Large arrays grow by half rather than double: less room left unused at the end,
        // and less held while the entries move to the larger block.
        std::vector<ESProperty> &entries = object->properties;
        if (entries.size() == entries.capacity() && entries.size() >= largeArrayEntries)
            entries.reserve(entries.size() + entries.size() / 2);
        entries.push_back(ESProperty{atom, 0, value});
        return;
    }
    ESClass::putProperty(context, object, atom, value);
    if (index < 0)
        return;
    length = object->findOwn(esAtoms().length);
    if (!length) {
        ESClass::putProperty(context, object, esAtoms().length, ESValue::fromNumber(double(index + 1)));
        return;
    }
    if (!(length->flags & ReadOnly) && uint32_t(index) >= context->toUint32(length->value))
        length->value = ESValue::fromNumber(double(index + 1));
}

void ESNativeArray::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                         ESValue *arguments)
{
    const int method = function->nativeMethodId;
    if (method == 0) {
        if (argumentCount == 1 && arguments[0].isNumber()) {
            const double n = arguments[0].number;
            if (double(context->toUint32(arguments[0])) != n)
                context->throwError(ESContext::RangeErrorClass, QStringLiteral("bad length in array constructor"));
            ESObject *array = context->newArray(0, nullptr);
            putLength(context, array, n);
            arguments[0] = ESValue::fromObject(array);
        } else {
            arguments[0] = ESValue::fromObject(context->newArray(argumentCount, arguments));
        }
        return;
    }
    ESObject *self = thisObject ? thisObject : context->globalObject();
    const ESValue argument = esArgument(argumentCount, arguments, 0);
    switch (method) {
    case ToString:
    case ToLocaleString:
        if (self->esClass != this)
            context->throwError(ESContext::TypeErrorClass, QStringLiteral("Array.prototype.toString requires an array"));
        arguments[0] = context->newString(joinElements(context, self, QStringLiteral(",")));
        return;
    case Join: {
        const QString separator = argument.isUndefined() ? QStringLiteral(",") : context->toString(argument);
        arguments[0] = context->newString(joinElements(context, self, separator));
        return;
    }
    case Concat: {
        ESObject *result = context->newArray(0, nullptr);
        int64_t n = 0;
        std::vector<ESValue> items;
        items.reserve(std::size_t(argumentCount) + 1);
        items.push_back(ESValue::fromObject(self));
        for (int i = 0; i < argumentCount; ++i)
            items.push_back(arguments[i]);
        for (const ESValue &item : items) {
            ESObject *source = item.objectOrNull();
            if (source && source->esClass == this) {
                // Missing elements stay missing, so the result keeps every position.
                const uint32_t length = lengthOf(context, source);
                for (uint32_t k = 0; k < length; ++k, ++n) {
                    ESAtom *key = context->indexKey(k);
                    if (context->chainOwns(source, key))
                        putElement(context, result, n, context->getProperty(source, key));
                }
            } else {
                putElement(context, result, n++, item);
            }
        }
        putLength(context, result, double(n));
        arguments[0] = ESValue::fromObject(result);
        return;
    }
    case Pop: {
        const uint32_t length = lengthOf(context, self);
        if (length == 0) {
            putLength(context, self, 0);
            arguments[0] = ESValue();
            return;
        }
        const ESValue last = element(context, self, length - 1);
        context->deleteIndex(self, length - 1);
        putLength(context, self, length - 1);
        arguments[0] = last;
        return;
    }
    case Push: {
        const uint32_t length = lengthOf(context, self);
        for (int j = 0; j < argumentCount; ++j)
            putElement(context, self, int64_t(length) + j, arguments[j]);
        const double newLength = double(length) + argumentCount;
        // An object that is not an Array learns its new length here.
        putLength(context, self, newLength);
        arguments[0] = ESValue::fromNumber(newLength);
        return;
    }
    case Reverse: {
        const uint32_t length = lengthOf(context, self);
        for (uint32_t lower = 0; lower < length / 2; ++lower) {
            const uint32_t upper = length - 1 - lower;
            ESAtom *lowerKey = context->indexKey(lower);
            ESAtom *upperKey = context->indexKey(upper);
            const bool lowerExists = context->chainOwns(self, lowerKey);
            const bool upperExists = context->chainOwns(self, upperKey);
            const ESValue lowerValue = context->getProperty(self, lowerKey);
            const ESValue upperValue = context->getProperty(self, upperKey);
            if (upperExists)
                self->esClass->putProperty(context, self, lowerKey, upperValue);
            else
                context->deleteOwnProperty(self, lowerKey);
            if (lowerExists)
                self->esClass->putProperty(context, self, upperKey, lowerValue);
            else
                context->deleteOwnProperty(self, upperKey);
        }
        arguments[0] = ESValue::fromObject(self);
        return;
    }
    case Shift: {
        const uint32_t length = lengthOf(context, self);
        if (length == 0) {
            putLength(context, self, 0);
            arguments[0] = ESValue();
            return;
        }
        const ESValue first = element(context, self, 0);
        for (uint32_t k = 1; k < length; ++k) {
            ESAtom *from = context->indexKey(k);
            if (context->chainOwns(self, from))
                self->esClass->putProperty(context, self, context->indexKey(k - 1), context->getProperty(self, from));
            else
                context->deleteIndex(self, k - 1);
        }
        context->deleteIndex(self, length - 1);
        putLength(context, self, length - 1);
        arguments[0] = first;
        return;
    }
    case Slice: {
        const uint32_t length = lengthOf(context, self);
        const int64_t start = relativePosition(context->toInteger(argument), length);
        const ESValue endArgument = esArgument(argumentCount, arguments, 1);
        const int64_t end =
            endArgument.isUndefined() ? int64_t(length) : relativePosition(context->toInteger(endArgument), length);
        ESObject *result = context->newArray(0, nullptr);
        int64_t n = 0;
        for (int64_t i = start; i < end; ++i, ++n) {
            ESAtom *key = context->indexKey(i);
            if (context->chainOwns(self, key))
                putElement(context, result, n, context->getProperty(self, key));
        }
        putLength(context, result, double(std::max<int64_t>(n, 0)));
        arguments[0] = ESValue::fromObject(result);
        return;
    }
    case Sort: {
        ESObject *comparator = nullptr;
        if (!argument.isUndefined()) {
            comparator = argument.objectOrNull();
            if (!comparator || !comparator->isCallable())
                context->throwError(ESContext::ErrorClass, QStringLiteral("Array.prototype.sort argument is not a function"));
        }
        const uint32_t n = lengthOf(context, self);
        // The elements are sorted in a copy and written back once; missing elements and
        // Undefined values go to the end, where they are deleted.
        std::vector<ESValue> values;
        values.reserve(n);
        for (uint32_t k = 0; k < n; ++k)
            values.push_back(element(context, self, k));
        auto compare = [&](const ESValue &x, const ESValue &y) -> double {
            if (comparator) {
                const ESValue pair[2] = {x, y};
                ESValue result;
                context->callWithArguments(comparator, self, 2, pair, result);
                const double d = context->numberOf(result);
                return std::isnan(d) ? 1 : d;
            }
            const QString a = context->toString(x);
            const QString b = context->toString(y);
            const int c = a.compare(b);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        };
        // A Shell sort with the gaps (n + 3) / 5, then (g + 1) / 3 down to 1.
        for (int64_t gap = (int64_t(n) + 3) / 5; gap > 0; gap = gap == 1 ? 0 : (gap + 1) / 3) {
            for (int64_t i = int64_t(n) - gap - 1; i >= 0; --i) {
                const ESValue x = values[std::size_t(i)];
                int64_t j = i + gap;
                int64_t last = -1;
                while (j < int64_t(n)) {
                    const ESValue &y = values[std::size_t(j)];
                    if (x.isUndefined()) {
                        if (y.isUndefined())
                            break;
                    } else if (y.isUndefined() || compare(x, y) <= 0) {
                        break;
                    }
                    values[std::size_t(j - gap)] = y;
                    last = j;
                    j += gap;
                }
                if (last >= 0)
                    values[std::size_t(last)] = x;
            }
        }
        for (uint32_t k = 0; k < n; ++k) {
            if (values[k].isUndefined())
                context->deleteIndex(self, k);
            else
                putElement(context, self, k, values[k]);
        }
        arguments[0] = ESValue::fromObject(self);
        return;
    }
    default:
        badCall(context);
    }
}
