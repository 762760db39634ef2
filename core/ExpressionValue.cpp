// The arithmetic, conversions and display of expression values. Integer arithmetic is done on
// uint64_t so that every wrap, shift and division the target's C would allow is defined here too.
#include "core/ExpressionValue.h"

#include "core/IntegerText.h"

#include <bit>
#include <cmath>
#include <limits>

MarkerType::~MarkerType() = default;

enum class ExpressionValue::BinaryOp {
    Add, Subtract, Multiply, Divide, Modulo, BitAnd, BitOr, BitXor, LogicalAnd, LogicalOr
};
enum class ExpressionValue::CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

namespace {

const char kUnsupportedBinary[] = "unsupported binary numeric operation";
const char kUnsupportedCompare[] = "unsupported comparison operation";
const char kUnsupportedUnary[] = "unsupported unary num operation";
const char kDivideByZero[] = "divide by zero";
const char kShiftValueExpected[] = "integer shift value expected";
const char kShiftNumericOnly[] = "can only shift numeric values";

uint64_t bitsOf(double value) { return std::bit_cast<uint64_t>(value); }

// C++ leaves the conversion of NaN and out-of-range doubles undefined; the target's value
// saturates instead, and NaN reads as 0.
int64_t truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<int64_t>::max();
    if (value < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

template <typename T>
bool compareWith(T l, T r, int op)
{
    switch (op) {
    case 0: return l == r;
    case 1: return l != r;
    case 2: return l < r;
    case 3: return l <= r;
    case 4: return l > r;
    default: return l >= r;
    }
}

} // namespace

ExpressionValue::ExpressionValue() = default;

ExpressionValue::ExpressionValue(Kind kind, uint64_t payload, int size, int bitSize)
    : m_kind(kind), m_payload(payload), m_size(size), m_bitSize(bitSize)
{
}

ExpressionValue::ExpressionValue(const ExpressionValue &other)
    : m_kind(other.m_kind), m_payload(other.m_payload), m_size(other.m_size),
      m_bitSize(other.m_bitSize), m_text(other.m_text), m_marker(other.m_marker)
{
    if (m_marker)
        ++m_marker->count;
}

ExpressionValue::ExpressionValue(ExpressionValue &&other) noexcept
    : m_kind(other.m_kind), m_payload(other.m_payload), m_size(other.m_size),
      m_bitSize(other.m_bitSize), m_text(std::move(other.m_text)), m_marker(other.m_marker)
{
    other.m_marker = nullptr;
    other.m_kind = None;
}

ExpressionValue &ExpressionValue::operator=(const ExpressionValue &other)
{
    // Count the new reference before dropping the old one, so sharing one reference is harmless.
    MarkerReference *reference = other.m_marker;
    if (reference)
        ++reference->count;
    releaseMarker();
    m_kind = other.m_kind;
    m_payload = other.m_payload;
    m_size = other.m_size;
    m_bitSize = other.m_bitSize;
    m_text = other.m_text;
    m_marker = reference;
    return *this;
}

ExpressionValue &ExpressionValue::operator=(ExpressionValue &&other) noexcept
{
    if (this != &other) {
        releaseMarker();
        m_kind = other.m_kind;
        m_payload = other.m_payload;
        m_size = other.m_size;
        m_bitSize = other.m_bitSize;
        m_text = std::move(other.m_text);
        m_marker = other.m_marker;
        other.m_marker = nullptr;
        other.m_kind = None;
    }
    return *this;
}

ExpressionValue::~ExpressionValue()
{
    releaseMarker();
}

void ExpressionValue::releaseMarker()
{
    if (m_marker && --m_marker->count == 0)
        delete m_marker;
    m_marker = nullptr;
}

ExpressionValue ExpressionValue::fromBool(bool value)
{
    return ExpressionValue(Boolean, value ? 1 : 0, 0, 0);
}

ExpressionValue ExpressionValue::fromSigned(int64_t value, int size, int bitSize)
{
    return ExpressionValue(Signed, static_cast<uint64_t>(value), size, bitSize);
}

ExpressionValue ExpressionValue::fromUnsigned(uint64_t value, int size, int bitSize)
{
    return ExpressionValue(Unsigned, value, size, bitSize);
}

ExpressionValue ExpressionValue::fromDouble(double value, int size)
{
    return ExpressionValue(Floating, bitsOf(value), size, 0);
}

ExpressionValue ExpressionValue::fromMarker(MarkerType *marker)
{
    ExpressionValue value(Marker, 0, 0, 0);
    value.m_marker = new MarkerReference{1, marker};
    return value;
}

ExpressionValue ExpressionValue::fromString(const QString &text, int size)
{
    ExpressionValue value(String, 0, size, 0);
    value.m_text = text;
    return value;
}

ExpressionValue ExpressionValue::fromTargetBytes(const uint8_t *bytes, int count, bool escape,
                                                 bool quote)
{
    QString text;
    if (quote)
        text += QLatin1Char('"');
    for (int i = 0; bytes && i < count && bytes[i] != 0; ++i) {
        const uint8_t b = bytes[i];
        // Printable ASCII by value, not by the C library's locale-dependent isprint.
        if (!escape || (b >= 0x20 && b < 0x7F)) {
            text += QChar(b);
            continue;
        }
        static const char escapes[] = "abtnvfr";
        if (b >= 7 && b <= 13) {
            text += QLatin1Char('\\');
            text += QLatin1Char(escapes[b - 7]);
        } else {
            text += QLatin1Char('\\');
            text += QLatin1Char(static_cast<char>('0' + ((b >> 6) & 7)));
            text += QLatin1Char(static_cast<char>('0' + ((b >> 3) & 7)));
            text += QLatin1Char(static_cast<char>('0' + (b & 7)));
        }
    }
    if (quote)
        text += QLatin1Char('"');
    ExpressionValue value(String, 0, count, 0);
    value.m_text = text;
    return value;
}

ExpressionValue ExpressionValue::fromText(const QString &text, const ExpressionValue &pattern)
{
    ExpressionValue value(pattern.m_kind, 0, pattern.m_size, pattern.m_bitSize);
    switch (pattern.m_kind) {
    case Boolean:
        value.m_payload = text == QLatin1String("true") ? 1 : 0;
        break;
    case Signed:
    case Unsigned:
        value.m_payload = static_cast<uint64_t>(parseIntegerLiteral(text.toUtf8().constData()));
        break;
    case Floating:
        value.m_payload = bitsOf(parseDouble(text.toUtf8().constData()));
        break;
    case String:
        value.m_text = text;
        break;
    case Marker:
        value.m_marker = pattern.m_marker;
        if (value.m_marker) {
            ++value.m_marker->count;
            if (value.m_marker->marker)
                value.m_marker->marker->setFromText(text);
        }
        break;
    case None:
        break;
    }
    return value;
}

MarkerType *ExpressionValue::marker() const
{
    return m_marker ? m_marker->marker : nullptr;
}

double ExpressionValue::floatingValue() const
{
    return std::bit_cast<double>(m_payload);
}

int64_t ExpressionValue::toInt64() const
{
    switch (m_kind) {
    case Boolean:
        return m_payload != 0 ? 1 : 0;
    case Signed:
    case Unsigned:
        if (m_bitSize > 0) {
            if (m_bitSize >= 64 || !(m_payload >> (m_bitSize - 1) & 1))
                return static_cast<int64_t>(m_payload);
            return static_cast<int64_t>(m_payload | (~uint64_t(0) << m_bitSize));
        }
        switch (m_size) {
        case 1: return static_cast<int8_t>(m_payload);
        case 2: return static_cast<int16_t>(m_payload);
        case 4: return static_cast<int32_t>(m_payload);
        default: return static_cast<int64_t>(m_payload);
        }
    case Floating:
        return truncateToInt64(floatingValue());
    default:
        return 0;
    }
}

uint64_t ExpressionValue::toUInt64() const
{
    switch (m_kind) {
    case Boolean:
        return m_payload != 0 ? 1 : 0;
    case Signed:
    case Unsigned:
        switch (m_size) {
        case 1: return static_cast<uint8_t>(m_payload);
        case 2: return static_cast<uint16_t>(m_payload);
        case 4: return static_cast<uint32_t>(m_payload);
        default: return m_payload;
        }
    case Floating:
        if (m_size == 4)
            return std::bit_cast<uint32_t>(static_cast<float>(floatingValue()));
        return m_size == 8 ? m_payload : 0;
    default:
        return 0;
    }
}

double ExpressionValue::toDouble() const
{
    switch (m_kind) {
    case Boolean: return m_payload != 0 ? 1.0 : 0.0;
    case Signed: return static_cast<double>(toInt64());
    case Unsigned: return static_cast<double>(toUInt64());
    case Floating: return floatingValue();
    default: return 0.0;
    }
}

void ExpressionValue::setKind(Kind kind)
{
    if (kind == Floating && m_size == 4 &&
        (m_kind == Boolean || m_kind == Signed || m_kind == Unsigned)) {
        const float single = std::bit_cast<float>(static_cast<uint32_t>(m_payload));
        m_payload = bitsOf(static_cast<double>(single));
    }
    // A value that stops being a marker must not keep (or leak) its share of the reference.
    if (m_kind == Marker && kind != Marker) {
        releaseMarker();
        m_payload = 0;
    }
    m_kind = kind;
}

void ExpressionValue::resolve()
{
    if (m_kind == Marker && marker())
        *this = marker()->value();
}

bool ExpressionValue::operator==(const ExpressionValue &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Boolean:
        return (m_payload & 0xFF) == (other.m_payload & 0xFF);
    case Signed:
    case Unsigned:
        return m_size == other.m_size && m_payload == other.m_payload;
    case Floating:
        return m_size == other.m_size && floatingValue() == other.floatingValue();
    case String:
        return m_text == other.m_text;
    case Marker: {
        MarkerType *mine = marker();
        MarkerType *theirs = other.marker();
        if (!mine || !theirs)
            return mine == theirs;
        return mine->equals(*theirs);
    }
    case None:
        return true;
    }
    return false;
}

QString ExpressionValue::typeName(bool byteForChar) const
{
    switch (m_kind) {
    case Boolean:
        return QStringLiteral("boolean");
    case Signed:
        switch (m_size) {
        case 1: return byteForChar ? QStringLiteral("byte") : QStringLiteral("char");
        case 2: return QStringLiteral("short");
        case 4: return QStringLiteral("int");
        case 8: return QStringLiteral("long long");
        }
        break;
    case Unsigned:
        switch (m_size) {
        case 1: return QStringLiteral("unsigned char");
        case 2: return QStringLiteral("unsigned short");
        case 4: return QStringLiteral("unsigned int");
        case 8: return QStringLiteral("unsigned long long");
        }
        break;
    case String:
        return QStringLiteral("string");
    case Marker:
        return QStringLiteral("marker");
    case Floating:
        return m_size == 4 ? QStringLiteral("float") : QStringLiteral("double");
    case None:
        break;
    }
    return QStringLiteral("unknown");
}

QString ExpressionValue::toString(int radix, bool unsignedDecimal, bool character,
                                  const char *floatFormat) const
{
    switch (m_kind) {
    case Boolean:
        return m_payload != 0 ? QStringLiteral("true") : QStringLiteral("false");
    case String:
        return m_text;
    case Marker:
        return marker() ? marker()->text(0) : QString();
    case None:
        return QString();
    default:
        break;
    }

    if (character) {
        const unsigned code = static_cast<unsigned>(m_payload & 0xFFFF);
        if (code >= 32 && code <= 126)
            return QString(QChar(code));
        return QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    }
    if (m_kind == Signed && radix == 10 && !unsignedDecimal)
        return QString::fromStdString(formatSigned(toInt64(), 10));
    if (m_kind == Floating && radix == 10)
        return QString::fromStdString(formatDouble(floatingValue(), floatFormat ? floatFormat : "%g"));

    std::string digits = formatUnsigned(toUInt64(), radix);
    // Widths cover the full unsigned range of each size, so no unsigned value loses digits.
    int count = 0;
    bool pad = true;
    switch (radix) {
    case 16:
        count = m_bitSize != 0 ? (m_bitSize + 3) / 4 : 2 * m_size;
        break;
    case 2:
        count = m_bitSize != 0 ? m_bitSize : 8 * m_size;
        break;
    case 8:
        switch (m_size) {
        case 1: count = 3; break;
        case 2: count = 6; break;
        case 4: count = 11; break;
        case 8: count = 22; break;
        }
        break;
    case 10:
        pad = false;
        switch (m_size) {
        case 1: count = 3; break;
        case 2: count = 5; break;
        case 4: count = 10; break;
        case 8: count = 20; break;
        }
        break;
    }
    // A count of 0 (a value without a size) shows the digits as they are rather than none.
    if (count > 0) {
        const size_t width = static_cast<size_t>(count);
        if (pad && digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        if (digits.size() > width)
            digits.erase(0, digits.size() - width);
    }
    const char *prefix = radix == 16 ? "0x" : radix == 8 ? "0" : radix == 2 ? "0b" : "";
    return QString::fromLatin1(prefix) + QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

ExpressionValue ExpressionValue::binary(BinaryOp op, ExpressionValue right) const
{
    ExpressionValue left(*this);
    left.resolve();
    right.resolve();

    const bool arithmetic = op == BinaryOp::Add || op == BinaryOp::Subtract ||
                            op == BinaryOp::Multiply || op == BinaryOp::Divide;
    if (arithmetic && right.m_kind == Floating && left.m_kind != Floating) {
        switch (left.m_kind) {
        case Boolean:
            left = fromDouble(static_cast<double>(left.m_payload & 0xFF), left.m_size);
            break;
        case Signed:
            left = fromDouble(static_cast<double>(left.toInt64()), left.m_size);
            break;
        case Unsigned:
            left = fromDouble(static_cast<double>(left.toUInt64()), left.m_size);
            break;
        case String:
        case None:
            left = fromDouble(0.0, left.m_size);
            break;
        default:
            break;
        }
    }

    const Kind kind = left.m_kind;
    const int size = left.m_size;
    const uint64_t l = left.m_payload;

    if (op == BinaryOp::Divide || op == BinaryOp::Modulo) {
        if (op == BinaryOp::Divide && !right.isNumeric() && right.m_kind != Boolean)
            throw ParserException(kUnsupportedBinary);
        bool zero = false;
        switch (kind) {
        case Boolean: zero = (right.m_payload & 0xFF) == 0; break;
        case Signed: zero = right.toInt64() == 0; break;
        case Unsigned: zero = right.toUInt64() == 0; break;
        case Floating: zero = right.toDouble() == 0.0; break;
        default: break;
        }
        if (zero)
            throw ParserException(kDivideByZero);
    }

    switch (kind) {
    case Boolean: {
        const uint64_t lb = l & 0xFF;
        const uint64_t rb = right.m_payload & 0xFF;
        bool result = false;
        switch (op) {
        case BinaryOp::Add: result = lb + rb != 0; break;
        case BinaryOp::Subtract: result = lb != rb; break;
        case BinaryOp::Multiply: result = lb * rb != 0; break;
        case BinaryOp::Divide: result = lb / rb != 0; break;
        case BinaryOp::Modulo: result = lb % rb != 0; break;
        case BinaryOp::BitAnd: result = (lb & rb) != 0; break;
        case BinaryOp::BitOr: result = (lb | rb) != 0; break;
        case BinaryOp::BitXor: result = lb != rb; break;
        case BinaryOp::LogicalAnd: result = lb != 0 && rb != 0; break;
        case BinaryOp::LogicalOr: result = lb != 0 || rb != 0; break;
        }
        return ExpressionValue(Boolean, result ? 1 : 0, size, 0);
    }
    case Signed:
    case Unsigned: {
        const bool isSigned = kind == Signed;
        const uint64_t r = isSigned ? static_cast<uint64_t>(right.toInt64()) : right.toUInt64();
        uint64_t result = 0;
        switch (op) {
        case BinaryOp::Add: result = l + r; break;
        case BinaryOp::Subtract: result = l - r; break;
        case BinaryOp::Multiply: result = l * r; break;
        case BinaryOp::Divide:
        case BinaryOp::Modulo:
            if (!isSigned) {
                result = op == BinaryOp::Divide ? l / r : l % r;
            } else if (static_cast<int64_t>(r) == -1) {
                // INT64_MIN / -1 traps on x86-64; the wrapped quotient is what the target gives.
                result = op == BinaryOp::Divide ? 0 - l : 0;
            } else {
                const int64_t sl = static_cast<int64_t>(l);
                const int64_t sr = static_cast<int64_t>(r);
                result = static_cast<uint64_t>(op == BinaryOp::Divide ? sl / sr : sl % sr);
            }
            break;
        case BinaryOp::BitAnd: result = l & r; break;
        case BinaryOp::BitOr: result = l | r; break;
        case BinaryOp::BitXor: result = l ^ r; break;
        case BinaryOp::LogicalAnd: result = (l != 0 && r != 0) ? 1 : 0; break;
        case BinaryOp::LogicalOr: result = (l != 0 || r != 0) ? 1 : 0; break;
        }
        return ExpressionValue(kind, result, size, 0);
    }
    case Floating: {
        const double x = left.floatingValue();
        const double y = right.toDouble();
        switch (op) {
        case BinaryOp::Add: return fromDouble(x + y, size);
        case BinaryOp::Subtract: return fromDouble(x - y, size);
        case BinaryOp::Multiply: return fromDouble(x * y, size);
        case BinaryOp::Divide: return fromDouble(x / y, size);
        default: throw ParserException(kUnsupportedBinary);
        }
    }
    default:
        throw ParserException(kUnsupportedBinary);
    }
}

ExpressionValue ExpressionValue::add(ExpressionValue right) const { return binary(BinaryOp::Add, std::move(right)); }
ExpressionValue ExpressionValue::subtract(ExpressionValue right) const { return binary(BinaryOp::Subtract, std::move(right)); }
ExpressionValue ExpressionValue::multiply(ExpressionValue right) const { return binary(BinaryOp::Multiply, std::move(right)); }
ExpressionValue ExpressionValue::divide(ExpressionValue right) const { return binary(BinaryOp::Divide, std::move(right)); }
ExpressionValue ExpressionValue::modulo(ExpressionValue right) const { return binary(BinaryOp::Modulo, std::move(right)); }
ExpressionValue ExpressionValue::bitAnd(ExpressionValue right) const { return binary(BinaryOp::BitAnd, std::move(right)); }
ExpressionValue ExpressionValue::bitOr(ExpressionValue right) const { return binary(BinaryOp::BitOr, std::move(right)); }
ExpressionValue ExpressionValue::bitXor(ExpressionValue right) const { return binary(BinaryOp::BitXor, std::move(right)); }
ExpressionValue ExpressionValue::logicalAnd(ExpressionValue right) const { return binary(BinaryOp::LogicalAnd, std::move(right)); }
ExpressionValue ExpressionValue::logicalOr(ExpressionValue right) const { return binary(BinaryOp::LogicalOr, std::move(right)); }

ExpressionValue ExpressionValue::shift(bool leftShift, ExpressionValue right) const
{
    ExpressionValue left(*this);
    left.resolve();
    right.resolve();
    if (right.m_kind != Signed)
        throw ParserException(kShiftValueExpected);
    // Only the low 8 bits count; anything from 64 up shifts every bit out, which C++ leaves undefined.
    const unsigned count = static_cast<uint8_t>(right.toInt64());
    const uint64_t l = left.m_payload;
    uint64_t result;
    if (left.m_kind == Signed) {
        if (leftShift)
            result = count >= 64 ? 0 : l << count;
        else if (count >= 64)
            result = static_cast<int64_t>(l) < 0 ? ~uint64_t(0) : 0;
        else
            result = static_cast<uint64_t>(static_cast<int64_t>(l) >> count);
    } else if (left.m_kind == Unsigned) {
        if (count >= 64)
            result = 0;
        else
            result = leftShift ? l << count : l >> count;
    } else {
        throw ParserException(kShiftNumericOnly);
    }
    return ExpressionValue(left.m_kind, result, left.m_size, 0);
}

ExpressionValue ExpressionValue::shiftLeft(ExpressionValue right) const { return shift(true, std::move(right)); }
ExpressionValue ExpressionValue::shiftRight(ExpressionValue right) const { return shift(false, std::move(right)); }

ExpressionValue ExpressionValue::compare(CompareOp op, ExpressionValue right) const
{
    ExpressionValue left(*this);
    left.resolve();
    right.resolve();
    const int o = static_cast<int>(op);
    // Numbers meet a floating operand as doubles, the way the arithmetic promotes: a watch
    // condition such as x < 2.5 must not silently compare against 2.
    const bool integerLeft = left.m_kind == Boolean || left.m_kind == Signed || left.m_kind == Unsigned;
    if (left.m_kind == Floating || (integerLeft && right.m_kind == Floating)) {
        const double x = left.m_kind == Boolean ? static_cast<double>(left.m_payload & 0xFF)
                                                : left.toDouble();
        return fromBool(compareWith(x, right.toDouble(), o));
    }
    switch (left.m_kind) {
    case Boolean:
        return fromBool(compareWith<uint64_t>(left.m_payload & 0xFF, right.m_payload & 0xFF, o));
    case Signed:
        return fromBool(compareWith(static_cast<int64_t>(left.m_payload), right.toInt64(), o));
    case Unsigned:
        return fromBool(compareWith(left.m_payload, right.toUInt64(), o));
    case String:
        return fromBool(compareWith(QString::compare(left.m_text, right.m_text), 0, o));
    default:
        throw ParserException(kUnsupportedCompare);
    }
}

ExpressionValue ExpressionValue::compareEqual(ExpressionValue right) const { return compare(CompareOp::Equal, std::move(right)); }
ExpressionValue ExpressionValue::compareNotEqual(ExpressionValue right) const { return compare(CompareOp::NotEqual, std::move(right)); }
ExpressionValue ExpressionValue::compareLess(ExpressionValue right) const { return compare(CompareOp::Less, std::move(right)); }
ExpressionValue ExpressionValue::compareLessEqual(ExpressionValue right) const { return compare(CompareOp::LessEqual, std::move(right)); }
ExpressionValue ExpressionValue::compareGreater(ExpressionValue right) const { return compare(CompareOp::Greater, std::move(right)); }
ExpressionValue ExpressionValue::compareGreaterEqual(ExpressionValue right) const { return compare(CompareOp::GreaterEqual, std::move(right)); }

ExpressionValue ExpressionValue::negate() const
{
    ExpressionValue v(*this);
    v.resolve();
    switch (v.m_kind) {
    case Boolean: return ExpressionValue(Signed, 0 - (v.m_payload & 0xFF), v.m_size, 0);
    case Signed:
    case Unsigned: return ExpressionValue(v.m_kind, 0 - v.m_payload, v.m_size, 0);
    case Floating: return fromDouble(-v.floatingValue(), v.m_size);
    default: throw ParserException(kUnsupportedUnary);
    }
}

ExpressionValue ExpressionValue::bitNot() const
{
    ExpressionValue v(*this);
    v.resolve();
    if (v.m_kind != Signed && v.m_kind != Unsigned)
        throw ParserException(kUnsupportedUnary);
    return ExpressionValue(v.m_kind, ~v.m_payload, v.m_size, 0);
}

ExpressionValue ExpressionValue::logicalNot() const
{
    ExpressionValue v(*this);
    v.resolve();
    bool zero;
    switch (v.m_kind) {
    case Boolean: zero = (v.m_payload & 0xFF) == 0; break;
    case Signed:
    case Unsigned: zero = v.m_payload == 0; break;
    case Floating: zero = v.floatingValue() == 0.0; break;
    default: throw ParserException(kUnsupportedUnary);
    }
    return ExpressionValue(Boolean, zero ? 1 : 0, v.m_size, 0);
}
