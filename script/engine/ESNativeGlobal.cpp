// The global functions: eval, the number parsers and tests, and load.
#include "script/engine/ESNativeGlobal.h"

#include "script/engine/ESContext.h"

#include <QFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

enum GlobalMethod { Eval = 1, ParseInt, ParseFloat, IsNaN, IsFinite, Load };


bool isStrWhiteSpace(QChar c)
{
    return c.isSpace() || c.unicode() == 0xFEFF;
}

int digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return 99;
}

// The evaluation of nested text replaces the context's file name and source; the caller's
// later errors must still name its own file and lines.
class ESSourceKeeper {
public:
    explicit ESSourceKeeper(ESContext *context)
        : m_context(context), m_fileName(context->fileName()), m_source(context->sourceText())
    {
    }
    ~ESSourceKeeper() { m_context->setSource(m_fileName, m_source); }

private:
    ESContext *m_context;
    QString m_fileName;
    QString m_source;
};

} // namespace

QString decodeScriptText(const QByteArray &bytes)
{
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (!decoder.hasError())
            return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

double parseIntText(const QString &text, int32_t radix)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isStrWhiteSpace(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool stripPrefix = true;
    if (radix != 0) {
        if (radix < 2 || radix > 36)
            return notANumber;
        if (radix != 16)
            stripPrefix = false;
    } else {
        radix = 10;
    }
    if (stripPrefix && i + 1 < n && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        i += 2;
        radix = 16;
    }
    const qsizetype start = i;
    while (i < n && digitValue(text.at(i)) < radix)
        ++i;
    if (i == start)
        return notANumber;
    double value = 0;
    if (radix == 10) {
        // Decimal digits read exactly rounded, as a decimal literal would be.
        const QByteArray digits = text.mid(start, i - start).toLatin1();
        std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    } else {
        for (qsizetype k = start; k < i; ++k)
            value = value * radix + digitValue(text.at(k));
    }
    return negative ? -value : value;
}

double parseFloatText(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isStrWhiteSpace(text.at(i)))
        ++i;
    const qsizetype start = i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (QStringView(text).mid(i).startsWith(QLatin1String("Infinity")))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
    const qsizetype mantissa = i;
    while (isDigit(i))
        ++i;
    bool digits = i > mantissa;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        const qsizetype fraction = i + 1;
        qsizetype k = fraction;
        while (isDigit(k))
            ++k;
        if (k > fraction || digits) {
            digits = digits || k > fraction;
            i = k;
        }
    }
    if (!digits)
        return notANumber;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (text.at(k) == QLatin1Char('+') || text.at(k) == QLatin1Char('-')))
            ++k;
        const qsizetype exponent = k;
        while (isDigit(k))
            ++k;
        if (k > exponent)
            i = k;
    }
    const QByteArray literal = text.mid(start, i - start).toLatin1();
    const char *begin = literal.constData();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto parsed = std::from_chars(begin, literal.constData() + literal.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow.
        const bool tiny = literal.contains("e-") || literal.contains("E-");
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (*begin == '-')
            value = -value;
    }
    return value;
}

ESObject *ESNativeGlobal::install(ESContext *context)
{
    ESObject *global = context->globalObject();
    context->putProperty(global, DontEnum, internAtom(QStringLiteral("NaN")), ESValue::fromNumber(notANumber));
    context->putProperty(global, DontEnum, internAtom(QStringLiteral("Infinity")),
                         ESValue::fromNumber(std::numeric_limits<double>::infinity()));
    context->putProperty(global, DontEnum, esAtoms().undefined, ESValue());
    defineMethods(context, global,
                  {{"eval", 1, Eval},
                   {"parseInt", 2, ParseInt},
                   {"parseFloat", 1, ParseFloat},
                   {"isNaN", 1, IsNaN},
                   {"isFinite", 1, IsFinite},
                   {"load", 1, Load}});
    return global;
}

void ESNativeGlobal::call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments)
{
    const ESValue argument = esArgument(argumentCount, arguments, 0);
    switch (function->nativeMethodId) {
    case Eval: {
        ESValue x = argument;
        context->unwrapPrimitive(x);
        if (!x.isText()) {
            arguments[0] = x;
            return;
        }
        ESEvalResult result;
        {
            ESSourceKeeper keeper(context);
            context->setCompilingEvalCode(true);
            result = context->evaluate(QString(), x.text());
        }
        arguments[0] = result.kind == ESEvalResult::Normal ? result.value : ESValue();
        return;
    }
    case ParseInt: {
        const QString text = context->toString(argument);
        const int32_t radix = context->toInt32(esArgument(argumentCount, arguments, 1));
        arguments[0] = ESValue::fromNumber(parseIntText(text, radix));
        return;
    }
    case ParseFloat:
        arguments[0] = ESValue::fromNumber(parseFloatText(context->toString(argument)));
        return;
    case IsNaN:
        arguments[0] = ESContext::makeBoolean(std::isnan(context->numberOf(argument)));
        return;
    case IsFinite:
        arguments[0] = ESContext::makeBoolean(std::isfinite(context->numberOf(argument)));
        return;
    case Load: {
        const QString name = context->toString(argument);
        ESEvalResult result;
        bool found = false;
        {
            ESSourceKeeper keeper(context);
            found = loadFromPath(context, name, result);
        }
        if (found && result.kind == ESEvalResult::Exception)
            throw ESException{result.value};
        arguments[0] = ESContext::makeBoolean(found);
        return;
    }
    default:
        badCall(context);
    }
}

ESObject *ESNativeGlobal::construct(ESContext *context, ESObject *, int, ESValue *)
{
    badConstruct(context);
}

bool ESNativeGlobal::loadFile(ESContext *context, const QString &fileName, ESEvalResult &result)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    result = context->evaluate(fileName, decodeScriptText(bytes));
    return true;
}

bool ESNativeGlobal::loadFromPath(ESContext *context, const QString &fileName, ESEvalResult &result)
{
    if (loadFile(context, fileName, result))
        return true;
    for (const QString &directory : m_loadDirectories) {
        if (loadFile(context, directory + QLatin1Char('/') + fileName, result))
            return true;
    }
    return false;
}
