#include "ide/windows/core/CalcpadEngine.h"

#include <QStringList>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw message;
}

bool isFloating(const CalcpadState &state)
{
    return state.mode == 1;
}

// The whole text as an unsigned number in the radix, no sign or prefix.
bool readUnsigned(const QString &text, int radix, quint64 &value)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || text.size() != bytes.size())
        return false;
    const char *end = bytes.constData() + bytes.size();
    unsigned long long read = 0;
    const auto [stop, error] = std::from_chars(bytes.constData(), end, read, radix);
    if (error != std::errc() || stop != end)
        return false;
    value = read;
    return true;
}

// The whole text as a float or double, in the C locale.
template <class Floating>
bool readFloating(const QString &text, Floating &value)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty())
        return false;
    const char *end = bytes.constData() + bytes.size();
    Floating read = 0;
    const auto [stop, error] = std::from_chars(bytes.constData(), end, read);
    // Out of range reads as the infinity or zero a user expects of an overflowing entry.
    if (error == std::errc::result_out_of_range && stop == end) {
        value = read;
        return true;
    }
    if (error != std::errc() || stop != end)
        return false;
    value = read;
    return true;
}

template <class Floating>
QString floatingText(Floating value, int digits)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return error == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString();
}

quint64 add(quint64 x, quint64 y) { return x + y; }
quint64 subtract(quint64 x, quint64 y) { return x - y; }
quint64 multiply(quint64 x, quint64 y) { return x * y; }
quint64 divide(quint64 x, quint64 y) { return x / y; }
double addFloating(double x, double y) { return x + y; }
double subtractFloating(double x, double y) { return x - y; }
double multiplyFloating(double x, double y) { return x * y; }
double divideFloating(double x, double y) { return x / y; }
quint64 square(quint64 x) { return x * x; }
quint64 cube(quint64 x) { return x * x * x; }
double squareFloating(double x) { return x * x; }
double cubeFloating(double x) { return x * x * x; }

struct FunctionWord {
    const char *word;
    double (*function)(double);
};

// The functions of one argument, in radians.
const FunctionWord functionWords[] = {
    {"sin", [](double x) { return std::sin(x); }},   {"cos", [](double x) { return std::cos(x); }},
    {"tan", [](double x) { return std::tan(x); }},   {"asin", [](double x) { return std::asin(x); }},
    {"acos", [](double x) { return std::acos(x); }}, {"atan", [](double x) { return std::atan(x); }},
    {"sinh", [](double x) { return std::sinh(x); }}, {"cosh", [](double x) { return std::cosh(x); }},
    {"tanh", [](double x) { return std::tanh(x); }}, {"exp", [](double x) { return std::exp(x); }},
    {"log", [](double x) { return std::log10(x); }}, {"ln", [](double x) { return std::log(x); }},
};

} // namespace

quint64 CalcpadEngine::pop()
{
    if (m_state.stack.isEmpty())
        fail(QStringLiteral("Not enough inputs"));
    return m_state.stack.takeFirst();
}

float CalcpadEngine::popFloat()
{
    return std::bit_cast<float>(quint32(pop() & 0xffffffffu));
}

double CalcpadEngine::popDouble()
{
    return std::bit_cast<double>(pop());
}

void CalcpadEngine::pushFloat(float value)
{
    push(std::bit_cast<quint32>(value));
}

void CalcpadEngine::pushDouble(double value)
{
    push(std::bit_cast<quint64>(value));
}

void CalcpadEngine::binary(quint64 (*integer)(quint64, quint64), double (*floating)(double, double))
{
    if (!isFloating(m_state)) {
        const quint64 y = pop();
        const quint64 x = pop();
        push(integer(x, y));
    } else if (m_state.width == 32) {
        const double y = popFloat();
        const double x = popFloat();
        pushFloat(float(floating(x, y)));
    } else if (m_state.width == 64) {
        const double y = popDouble();
        const double x = popDouble();
        pushDouble(floating(x, y));
    } else {
        pop();
        pop();
        fail(QStringLiteral("Bad mode"));
    }
}

void CalcpadEngine::unary(quint64 (*integer)(quint64), double (*floating)(double))
{
    if (!isFloating(m_state)) {
        push(integer(pop()));
    } else if (m_state.width == 32) {
        pushFloat(float(floating(popFloat())));
    } else if (m_state.width == 64) {
        pushDouble(floating(popDouble()));
    } else {
        fail(QStringLiteral("Bad mode"));
    }
}

void CalcpadEngine::floatingFunction(double (*function)(double))
{
    if (m_state.width == 32)
        pushFloat(float(function(popFloat())));
    else if (m_state.width == 64)
        pushDouble(function(popDouble()));
    else
        fail(QStringLiteral("Bad width for floating operation"));
}

void CalcpadEngine::floatingConstant(double value)
{
    if (m_state.width == 32)
        pushFloat(float(value));
    else if (m_state.width == 64)
        pushDouble(value);
    else
        fail(QStringLiteral("Bad width for floating constant"));
}

void CalcpadEngine::pushTaxFactor(double factor)
{
    if (!isFloating(m_state))
        fail(QStringLiteral("Bad mode"));
    if (m_state.width == 32)
        pushFloat(float(factor));
    else if (m_state.width == 64)
        pushDouble(factor);
    else
        fail(QStringLiteral("Bad mode"));
}

void CalcpadEngine::process(const QString &typed)
{
    const QString word = typed.toLower();
    struct Setting {
        const char *word;
        int *field;
        int value;
    };
    const Setting settings[] = {
        {":flt", &m_state.mode, 1}, {":hex", &m_state.mode, 16}, {":dec", &m_state.mode, 10},
        {":bin", &m_state.mode, 2}, {":64", &m_state.width, 64}, {":32", &m_state.width, 32},
        {":16", &m_state.width, 16}, {":8", &m_state.width, 8},
    };
    for (const Setting &setting : settings) {
        if (word == QLatin1String(setting.word)) {
            *setting.field = setting.value;
            return;
        }
    }
    for (const FunctionWord &function : functionWords) {
        if (word == QLatin1String(function.word)) {
            floatingFunction(function.function);
            return;
        }
    }
    const auto is = [&word](std::initializer_list<const char *> words) {
        for (const char *one : words)
            if (word == QLatin1String(one))
                return true;
        return false;
    };
    if (is({":nodisp", ":disp"})) {
        if (showDisplay)
            showDisplay(word == QLatin1String(":disp"));
    } else if (is({"ac"})) {
        m_state.stack.clear();
    } else if (is({"drop"})) {
        if (!m_state.stack.isEmpty())
            m_state.stack.removeFirst();
    } else if (is({"new"})) {
        if (clearConsole)
            clearConsole();
        m_state.stack.clear();
    } else if (is({"cls"})) {
        if (clearConsole)
            clearConsole();
    } else if (is({"neg", "chs"})) {
        push(quint64(0) - pop());
    } else if (is({"not"})) {
        push(~pop());
    } else if (is({"pi"})) {
        floatingConstant(std::numbers::pi);
    } else if (is({"+inf", "inf"})) {
        floatingConstant(std::numeric_limits<double>::infinity());
    } else if (is({"-inf"})) {
        floatingConstant(-std::numeric_limits<double>::infinity());
    } else if (is({"dup", "enter"})) {
        const quint64 x = pop();
        push(x);
        push(x);
    } else if (is({"x", "swap"})) {
        const quint64 y = pop();
        const quint64 x = pop();
        push(y);
        push(x);
    } else if (is({"+"})) {
        binary(add, addFloating);
    } else if (is({"-"})) {
        binary(subtract, subtractFloating);
    } else if (is({"*"})) {
        binary(multiply, multiplyFloating);
    } else if (is({"/"})) {
        if (!isFloating(m_state) && !m_state.stack.isEmpty() && m_state.stack.first() == 0)
            fail(QStringLiteral("Division by zero"));
        binary(divide, divideFloating);
    } else if (is({"mod"})) {
        const quint64 y = pop();
        const quint64 x = pop();
        if (y == 0)
            fail(QStringLiteral("Division by zero"));
        push(x % y);
    } else if (is({"and", "&"})) {
        const quint64 y = pop();
        push(pop() & y);
    } else if (is({"or", "|"})) {
        const quint64 y = pop();
        push(pop() | y);
    } else if (is({"xor", "^"})) {
        const quint64 y = pop();
        push(pop() ^ y);
    } else if (is({"^2"})) {
        unary(square, squareFloating);
    } else if (is({"^3"})) {
        unary(cube, cubeFloating);
    } else if (is({"=tax"})) {
        if (!isFloating(m_state) || (m_state.width != 32 && m_state.width != 64))
            fail(QStringLiteral("Bad mode"));
        m_state.taxRate = m_state.width == 32 ? double(popFloat()) : popDouble();
    } else if (is({"tax"})) {
        pushTaxFactor(m_state.taxRate);
        binary(multiply, multiplyFloating);
    } else if (is({"+tax"})) {
        pushTaxFactor(1 + m_state.taxRate);
        binary(multiply, multiplyFloating);
    } else if (is({"-tax"})) {
        pushTaxFactor(1 + m_state.taxRate);
        binary(divide, divideFloating);
    } else {
        pushNumber(word);
    }
}

void CalcpadEngine::pushNumber(const QString &word)
{
    struct Prefix {
        const char *text;
        int radix;
        const char *failure;
    };
    const Prefix prefixes[] = {
        {"$", 16, "Bad hex '%1'"},
        {"0x", 16, "Bad hex '%1'"},
        {"%", 2, "Bad binary '%1'"},
        {"#", 10, "Bad decimal '%1'"},
    };
    for (const Prefix &prefix : prefixes) {
        const QLatin1String text(prefix.text);
        if (word.startsWith(text) && word.size() > text.size()) {
            quint64 value = 0;
            if (!readUnsigned(word.mid(text.size()), prefix.radix, value))
                fail(QString::fromLatin1(prefix.failure).arg(word));
            push(value);
            return;
        }
    }
    const bool floatingWidth = m_state.width == 32 || m_state.width == 64;
    const bool decimalPoint = !word.isEmpty() && word.front().isDigit() && word.contains(QLatin1Char('.'));
    if ((decimalPoint || isFloating(m_state)) && floatingWidth) {
        const QString failure = decimalPoint ? QStringLiteral("Bad decimal '%1'") : QStringLiteral("Bad command '%1'");
        if (m_state.width == 32) {
            float value = 0;
            if (!readFloating(word, value))
                fail(failure.arg(word));
            pushFloat(value);
        } else {
            double value = 0;
            if (!readFloating(word, value))
                fail(failure.arg(word));
            pushDouble(value);
        }
        return;
    }
    const int radix = isFloating(m_state) ? 10 : m_state.mode;
    quint64 value = 0;
    if (!readUnsigned(word, radix, value))
        fail(QStringLiteral("Bad command '%1'").arg(word));
    push(value);
}

QString CalcpadEngine::processLine(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const CalcpadState snapshot = m_state;
    try {
        for (const QString &word : words)
            process(word);
    } catch (const QString &message) {
        m_state = snapshot;
        return message;
    }
    return QString();
}

QString CalcpadEngine::itemText(const CalcpadState &state, quint64 item)
{
    if (state.mode == 1 && state.width == 32)
        return floatingText(std::bit_cast<float>(quint32(item & 0xffffffffu)), 7);
    if (state.mode == 1 && state.width == 64)
        return floatingText(std::bit_cast<double>(item), 13);
    const int radix = state.mode == 1 ? 10 : state.mode;
    return QString::number(item, radix);
}
