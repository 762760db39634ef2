// String methods on the toolkit's string class. The engine has no regular expressions:
// match, replace and search take their pattern as literal text.
#include "script/engine/ESNativeString.h"

#include "script/engine/ESContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum StringMethod {
    FromCharCode = 1, ToString, ValueOf, CharAt, CharCodeAt, Concat, IndexOf, LastIndexOf, LocaleCompare, Match,
    Replace, Search, Slice, Split, Substring, ToLowerCase, ToLocaleLowerCase, ToUpperCase, ToLocaleUpperCase, Trim
};

// A position argument as an integer within 0..length (negative and NaN give 0).
qsizetype clampPosition(double position, qsizetype length)
{
    if (!(position > 0))
        return 0;
    return position >= double(length) ? length : qsizetype(position);
}

// slice's positions: negative counts from the end.
qsizetype slicePosition(double position, qsizetype length)
{
    if (position < 0)
        return qsizetype(std::max(0.0, double(length) + position));
    return position >= double(length) ? length : qsizetype(position);
}

// The replacement text with its $ forms: $$, $& (the match), $` (before it), $' (after it).
QString expandReplacement(const QString &replacement, const QString &text, qsizetype position, qsizetype length)
{
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c != QLatin1Char('$') || i + 1 >= replacement.size()) {
            out += c;
            continue;
        }
        const QChar next = replacement.at(i + 1);
        if (next == QLatin1Char('$'))
            out += QLatin1Char('$');
        else if (next == QLatin1Char('&'))
            out += QStringView(text).mid(position, length);
        else if (next == QLatin1Char('`'))
            out += QStringView(text).left(position);
        else if (next == QLatin1Char('\''))
            out += QStringView(text).mid(position + length);
        else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

} // namespace

ESObject *ESNativeString::install(ESContext *context)
{
    ESObject *prototype = context->stringPrototype();
    prototype->value = ESValue::fromText(QString());
    context->putProperty(prototype, ReadOnly | DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(1));
    ESObject *constructor = defineClassConstructor(context, prototype, 1);
    defineMethods(context, constructor, {{"fromCharCode", 0, FromCharCode}});
    defineMethods(context, prototype,
                  {{"toString", 0, ToString},
                   {"valueOf", 0, ValueOf},
                   {"charAt", 1, CharAt},
                   {"charCodeAt", 1, CharCodeAt},
                   {"concat", 0, Concat},
                   {"indexOf", 2, IndexOf},
                   {"lastIndexOf", 2, LastIndexOf},
                   {"localeCompare", 1, LocaleCompare},
                   {"match", 1, Match},
                   {"replace", 2, Replace},
                   {"search", 1, Search},
                   {"slice", 2, Slice},
                   {"split", 2, Split},
                   {"substring", 2, Substring},
                   {"toLowerCase", 0, ToLowerCase},
                   {"toLocaleLowerCase", 0, ToLocaleLowerCase},
                   {"toUpperCase", 0, ToUpperCase},
                   {"toLocaleUpperCase", 0, ToLocaleUpperCase},
                   {"trim", 0, Trim}});
    return constructor;
}

ESValue ESNativeString::getProperty(ESContext *context, ESObject *object, ESAtom *atom)
{
    // The class's functions (the constructor, fromCharCode) hold their name as internal
    // value and keep their own "length".
    if (atom == esAtoms().length && !object->isCallable())
        return ESValue::fromNumber(object->value.isText() ? double(object->value.textLength()) : 0);
    return ESClass::getProperty(context, object, atom);
}

void ESNativeString::putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value)
{
    if (atom == esAtoms().length && !object->isCallable())
        return;
    ESClass::putProperty(context, object, atom, value);
}

void ESNativeString::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    const int method = function->nativeMethodId;
    const ESValue argument = esArgument(argumentCount, arguments, 0);
    switch (method) {
    case 0:
        arguments[0] = context->newString(context->toString(argument));
        return;
    case FromCharCode: {
        QString text;
        text.reserve(argumentCount);
        for (int i = 0; i < argumentCount; ++i)
            text += QChar(context->toUint16(arguments[i]));
        arguments[0] = context->newString(text);
        return;
    }
    case ToString:
        requireThis(context, thisObject, "String.prototype.toString called on non-String object");
        arguments[0] = thisObject->value;
        return;
    case ValueOf:
        requireThis(context, thisObject, "String.prototype.valueOf called on non-String object");
        arguments[0] = thisObject->value;
        return;
    default:
        break;
    }
    if (method < CharAt || method > Trim)
        badCall(context);
    // The methods work on the text of any this: a primitive string arrives as its wrapper.
    ESObject *self = thisObject ? thisObject : context->globalObject();
    if (method == Concat) {
        // Joined as the + operator joins, so appending in a loop costs no copy per step.
        ESValue text = self->esClass == this && self->value.isText()
                           ? self->value
                           : context->newString(context->toString(ESValue::fromObject(self)));
        for (int i = 0; i < argumentCount; ++i) {
            const ESValue piece = arguments[i].isText() ? arguments[i] : context->newString(context->toString(arguments[i]));
            text = context->concatenate(text, piece);
        }
        arguments[0] = text;
        return;
    }
    const QString s = self->esClass == this && self->value.isText() ? self->value.text()
                                                                   : context->toString(ESValue::fromObject(self));
    const qsizetype length = s.size();
    ESValue &result = arguments[0];
    switch (method) {
    case CharAt: {
        const double position = context->toInteger(argument);
        result = position >= 0 && position < double(length) ? context->newString(QString(s.at(qsizetype(position))))
                                                            : ESValue::fromText(QString());
        return;
    }
    case CharCodeAt: {
        const double position = context->toInteger(argument);
        result = ESValue::fromNumber(position >= 0 && position < double(length)
                                         ? double(s.at(qsizetype(position)).unicode())
                                         : std::numeric_limits<double>::quiet_NaN());
        return;
    }
    case IndexOf: {
        const QString search = context->toString(argument);
        const ESValue start = esArgument(argumentCount, arguments, 1);
        const qsizetype from = start.isUndefined() ? 0 : clampPosition(context->toInteger(start), length);
        result = ESValue::fromNumber(double(s.indexOf(search, from, Qt::CaseSensitive)));
        return;
    }
    case LastIndexOf: {
        const QString search = context->toString(argument);
        const ESValue start = esArgument(argumentCount, arguments, 1);
        double from = start.isUndefined() ? 2147483647.0 : context->numberOf(start);
        // A NaN start searches the whole text, as an absent one does.
        if (std::isnan(from))
            from = 2147483647.0;
        const qsizetype position = std::min(clampPosition(std::trunc(from), length), length - search.size());
        result = ESValue::fromNumber(position < 0 ? -1.0
                                                  : double(s.lastIndexOf(search, position, Qt::CaseSensitive)));
        return;
    }
    case LocaleCompare: {
        const int c = QString::localeAwareCompare(s, context->toString(argument));
        result = ESValue::fromNumber(c < 0 ? -1 : c > 0 ? 1 : 0);
        return;
    }
    case Match: {
        // A literal pattern: an array of the first occurrence with "index" and "input", or null.
        const QString pattern = context->toString(argument);
        const qsizetype position = s.indexOf(pattern);
        if (position < 0) {
            result = ESValue::nullValue();
            return;
        }
        const ESValue matched = context->newString(pattern);
        ESObject *array = context->newArray(1, &matched);
        context->putProperty(array, 0, esAtoms().index, ESValue::fromNumber(double(position)));
        context->putProperty(array, 0, internAtom(QStringLiteral("input")), context->newString(s));
        result = ESValue::fromObject(array);
        return;
    }
    case Replace:
        replace(context, s, argumentCount, arguments);
        return;
    case Search:
        result = ESValue::fromNumber(double(s.indexOf(context->toString(argument))));
        return;
    case Slice: {
        const qsizetype start = slicePosition(context->toInteger(argument), length);
        const ESValue endArgument = esArgument(argumentCount, arguments, 1);
        const qsizetype end = endArgument.isUndefined() ? length : slicePosition(context->toInteger(endArgument), length);
        result = context->newString(end > start ? s.mid(start, end - start) : QString());
        return;
    }
    case Split: {
        const ESValue limitArgument = esArgument(argumentCount, arguments, 1);
        const uint32_t limit = limitArgument.isUndefined() ? 0xFFFFFFFFu : context->toUint32(limitArgument);
        // The pieces go straight into the array: a list of them beside it would double what
        // splitting a large text holds at its peak.
        ESObject *array = nullptr;
        if (limit == 0) {
            array = context->newArray(0, nullptr);
        } else if (argument.isUndefined()) {
            array = context->newArrayOfTexts(1, [&] { return s; });
        } else if (const QString separator = context->toString(argument); separator.isEmpty()) {
            qsizetype next = 0;
            array = context->newArrayOfTexts(std::min<qsizetype>(length, limit), [&] { return QString(s.at(next++)); });
        } else {
            qsizetype count = 1;
            for (qsizetype at = s.indexOf(separator); at >= 0 && uint32_t(count) < limit;
                 at = s.indexOf(separator, at + separator.size()))
                ++count;
            qsizetype from = 0;
            array = context->newArrayOfTexts(count, [&] {
                const qsizetype at = s.indexOf(separator, from);
                const QString piece = at < 0 ? s.mid(from) : s.mid(from, at - from);
                from = at + separator.size();
                return piece;
            });
        }
        result = ESValue::fromObject(array);
        return;
    }
    case Substring: {
        const qsizetype start = clampPosition(context->toInteger(argument), length);
        const ESValue endArgument = esArgument(argumentCount, arguments, 1);
        const qsizetype end = endArgument.isUndefined() ? length : clampPosition(context->toInteger(endArgument), length);
        const qsizetype from = std::min(start, end);
        result = context->newString(s.mid(from, std::max(start, end) - from));
        return;
    }
    case ToLowerCase:
    case ToLocaleLowerCase:
        result = context->newString(s.toLower());
        return;
    case ToUpperCase:
    case ToLocaleUpperCase:
        result = context->newString(s.toUpper());
        return;
    case Trim:
        result = context->newString(s.trimmed());
        return;
    default:
        badCall(context);
    }
}

void ESNativeString::replace(ESContext *context, const QString &text, int argumentCount, ESValue *arguments)
{
    const QString pattern = context->toString(esArgument(argumentCount, arguments, 0));
    const ESValue replacement = esArgument(argumentCount, arguments, 1);
    const qsizetype position = text.indexOf(pattern);
    if (position < 0) {
        arguments[0] = context->newString(text);
        return;
    }
    QString inserted;
    ESObject *function = replacement.objectOrNull();
    if (function && function->isCallable()) {
        const ESValue callArguments[3] = {context->newString(pattern), ESValue::fromNumber(double(position)),
                                          context->newString(text)};
        ESValue result;
        context->callWithArguments(function, context->globalObject(), 3, callArguments, result);
        inserted = context->toString(result);
    } else {
        inserted = expandReplacement(context->toString(replacement), text, position, pattern.size());
    }
    arguments[0] = context->newString(text.left(position) + inserted + text.mid(position + pattern.size()));
}
