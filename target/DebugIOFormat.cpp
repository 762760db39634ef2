// The debug I/O conversion language: a C-like printf with engineering notation and digit
// grouping, and a scanf without floating point. Every field is bounded by the sink's limit.
#include "DebugIOFormat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum : uint32_t {
    FlagLong = 0x1,
    FlagLongLong = 0x2,
    FlagShort = 0x4,
    FlagChar = 0x8,
    FlagLeft = 0x10,
    FlagPlus = 0x20,
    FlagSpace = 0x40,
    FlagAlternate = 0x80,
    FlagPrecision = 0x100,
    FlagZero = 0x200,
    FlagExponent = 0x400,
    FlagFixed = 0x800,
    FlagEngineering = 0x1000,
    FlagUpper = 0x2000,
    FlagSigned = 0x4000,
    FlagGrouping = 0x8000,
};

constexpr int64_t WidthCap = std::numeric_limits<int32_t>::max();

void putText(const std::string &text, DebugIOOutput &sink)
{
    for (char c : text)
        putOutputChar(sink, static_cast<unsigned char>(c));
}

// Decimal digits of a format field, saturating instead of overflowing.
int64_t readNumber(const char *&p)
{
    int64_t n = 0;
    while (*p >= '0' && *p <= '9') {
        n = std::min<int64_t>(n * 10 + (*p - '0'), WidthCap);
        ++p;
    }
    return n;
}

double powerOfTen(int e)
{
    // Split large exponents so that neither factor overflows nor underflows on its own.
    if (e > 300)
        return std::pow(10.0, 300) * std::pow(10.0, e - 300);
    if (e < -300)
        return std::pow(10.0, -300) * std::pow(10.0, e + 300);
    return std::pow(10.0, e);
}

// Multiplies v by 10^-e without passing through an infinite or zero power.
double scaleByPowerOfTen(double v, int e)
{
    if (e > 300)
        return v / std::pow(10.0, 300) / std::pow(10.0, e - 300);
    if (e < -300)
        return v * std::pow(10.0, 300) * std::pow(10.0, -e - 300);
    return e >= 0 ? v / std::pow(10.0, e) : v * std::pow(10.0, -e);
}

void formatField(const std::string &text, uint32_t flags, int64_t width, bool zeroFill,
                 DebugIOOutput &sink)
{
    int64_t pad = width - static_cast<int64_t>(text.size());
    if (!(flags & FlagLeft))
        repeatOutputChar(zeroFill ? '0' : ' ', pad, sink);
    putText(text, sink);
    if (flags & FlagLeft)
        repeatOutputChar(' ', pad, sink);
}

void formatInteger(char conversion, uint32_t flags, int64_t width, int64_t precision,
                   DebugIOArguments &args, DebugIOOutput &sink)
{
    bool isSigned = flags & FlagSigned;
    uint64_t magnitude = 0;
    bool negative = false;
    if (conversion == 'p') {
        magnitude = args.nextPointer();
    } else {
        int64_t raw;
        unsigned bits;
        if (flags & FlagLongLong) {
            raw = args.nextLongLong();
            bits = 64;
        } else if (flags & FlagLong) {
            raw = args.nextLong();
            bits = 32;
        } else {
            raw = args.nextInt();
            bits = std::min(32u, std::max(8u, args.intBits()));
        }
        if (flags & FlagChar)
            bits = 8;
        else if (flags & FlagShort)
            bits = std::min(bits, 16u);
        uint64_t value = bits == 64 ? static_cast<uint64_t>(raw)
                                    : static_cast<uint64_t>(raw) & ((uint64_t(1) << bits) - 1);
        if (isSigned) {
            int64_t s = bits == 64 ? static_cast<int64_t>(value)
                                   : static_cast<int64_t>(value << (64 - bits)) >> (64 - bits);
            negative = s < 0;
            magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(s) : static_cast<uint64_t>(s);
        } else {
            magnitude = value;
        }
    }

    unsigned base = 10;
    if (conversion == 'o')
        base = 8;
    else if (conversion == 'x' || conversion == 'X' || conversion == 'p')
        base = 16;
    const char *digitSet = (flags & FlagUpper) ? "0123456789ABCDEF" : "0123456789abcdef";

    std::string prefix;
    if (isSigned) {
        if (negative)
            prefix = "-";
        else if (flags & FlagPlus)
            prefix = "+";
        else if (flags & FlagSpace)
            prefix = " ";
    }
    if (flags & FlagAlternate) {
        if (conversion == 'o')
            prefix = "0";
        else if (conversion == 'x' || conversion == 'X')
            prefix = (flags & FlagUpper) ? "0X" : "0x";
        else if (conversion == 'p')
            prefix = "#";
    }

    if (conversion == 'p') {
        precision = (flags & FlagPrecision) ? std::max<int64_t>(precision, 8) : 8;
    } else if (flags & FlagPrecision) {
        flags &= ~FlagZero;
    } else {
        precision = 1;
    }

    bool group = (flags & FlagGrouping) && base == 10;
    std::string digits; // least significant first
    int inGroup = 0;
    for (uint64_t v = magnitude; v != 0; v /= base) {
        if (group && inGroup == 3) {
            digits.push_back(',');
            inGroup = 0;
        }
        digits.push_back(digitSet[v % base]);
        ++inGroup;
    }
    int64_t digitCount = static_cast<int64_t>(digits.size());
    int64_t zeros = std::max<int64_t>(0, precision - digitCount);
    int64_t remaining = width - digitCount - zeros - static_cast<int64_t>(prefix.size());

    if (!(flags & FlagZero) && !(flags & FlagLeft))
        repeatOutputChar(' ', remaining, sink);
    putText(prefix, sink);
    if ((flags & FlagZero) && !(flags & FlagLeft))
        repeatOutputChar('0', remaining, sink);
    repeatOutputChar('0', zeros, sink);
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        putOutputChar(sink, static_cast<unsigned char>(*it));
    if (flags & FlagLeft)
        repeatOutputChar(' ', remaining, sink);
}

// Up to 16 digits of a fraction in [0, 1), then zeros up to count.
std::string fractionDigits(double fraction, int64_t count, DebugIOOutput &)
{
    std::string out;
    int64_t fromValue = std::min<int64_t>(count, 16);
    for (int64_t i = 0; i < fromValue; ++i) {
        fraction *= 10;
        int d = static_cast<int>(fraction);
        if (d > 9)
            d = 9;
        out.push_back(static_cast<char>('0' + d));
        fraction -= d;
    }
    return out;
}

std::string decimalText(uint64_t v)
{
    std::string s = std::to_string(v);
    return s;
}

void formatFloat(char conversion, uint32_t flags, int64_t width, int64_t precision,
                 DebugIOArguments &args, DebugIOOutput &sink)
{
    double v = args.nextDouble();
    bool isG = (flags & FlagExponent) && (flags & FlagFixed);
    bool upper = flags & FlagUpper;
    if (!(flags & FlagPrecision))
        precision = 6;
    if (isG && precision == 0)
        precision = 1;

    auto printInfinity = [&](bool negative) {
        std::string word = negative ? "-inf" : (flags & FlagPlus) ? "+inf" : "inf";
        if (upper)
            for (char &c : word)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        formatField(word, flags, width, false, sink);
    };
    if (std::isnan(v)) {
        formatField(upper ? "NAN" : "nan", flags, width, false, sink);
        return;
    }
    if (std::isinf(v)) {
        printInfinity(v < 0);
        return;
    }
    bool negative = std::signbit(v);
    if (negative)
        v = -v;

    int binaryExponent = 0;
    std::frexp(v, &binaryExponent);
    int e = binaryExponent * 3 / 10;
    if (v != 0) {
        while (v > powerOfTen(e + 1))
            ++e;
        while (v < powerOfTen(e))
            --e;
    }

    bool exponentForm = conversion == 'e' || (isG && (precision <= e || e < -4));
    std::string integerDigits;
    std::string extraZeros;
    std::string fraction;
    bool point;

    if (exponentForm) {
        double m = scaleByPowerOfTen(v, e);
        if (std::isinf(m)) {
            printInfinity(negative);
            return;
        }
        if (m != 0) {
            while (m >= 10) {
                m /= 10;
                ++e;
            }
            while (m < 1) {
                m *= 10;
                --e;
            }
        }
        if (isG)
            precision -= 1;
        double top = 10;
        if (flags & FlagEngineering) {
            int r = ((e % 3) + 3) % 3;
            if (r == 1) {
                m *= 10;
                e -= 1;
            } else if (r == 2) {
                m *= 100;
                e -= 2;
            }
            if (precision < 0)
                precision = 0;
            top = 1000;
        }
        m += 0.5 * powerOfTen(static_cast<int>(-std::min<int64_t>(precision, 400)));
        if (m >= top) {
            if (flags & FlagEngineering) {
                m /= 1000;
                e += 3;
            } else {
                m /= 10;
                e += 1;
            }
        }
        bool trim = isG && !(flags & FlagAlternate);
        if (trim)
            precision = std::min<int64_t>(precision, 16);
        double whole = std::floor(m);
        integerDigits = decimalText(static_cast<uint64_t>(whole));
        fraction = fractionDigits(m - whole, precision, sink);
        if (trim) {
            while (!fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
            precision = static_cast<int64_t>(fraction.size());
        }
    } else {
        bool trim = false;
        if (isG) {
            precision = std::min<int64_t>(precision - 1 - e, 16);
            if (precision < 0)
                precision = 0;
            if (e >= 15)
                precision = 0;
            else if (!(flags & FlagAlternate))
                trim = true;
        }
        v += 0.5 * powerOfTen(static_cast<int>(-std::min<int64_t>(precision, 400)));
        if (v > powerOfTen(e + 1))
            ++e;
        double whole = std::floor(v);
        if (e < 0) {
            integerDigits = "0";
            fraction = fractionDigits(v, precision, sink);
        } else if (e < 17) {
            integerDigits = decimalText(static_cast<uint64_t>(whole));
            fraction = fractionDigits(v - whole, precision, sink);
        } else {
            integerDigits = decimalText(static_cast<uint64_t>(std::floor(scaleByPowerOfTen(v, e - 16))));
            extraZeros.assign(static_cast<size_t>(e - 16), '0');
            fraction = fractionDigits(0, precision, sink);
        }
        if (trim) {
            while (!fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
            precision = static_cast<int64_t>(fraction.size());
        }
    }
    point = precision != 0 || (flags & FlagAlternate);

    std::string exponentText;
    if (exponentForm) {
        exponentText.push_back(upper ? 'E' : 'e');
        exponentText.push_back(e < 0 ? '-' : '+');
        int a = std::abs(e);
        if (a >= 100)
            exponentText.push_back(static_cast<char>('0' + (a / 100) % 10));
        exponentText.push_back(static_cast<char>('0' + (a / 10) % 10));
        exponentText.push_back(static_cast<char>('0' + a % 10));
    }
    char sign = negative ? '-' : (flags & FlagPlus) ? '+' : (flags & FlagSpace) ? ' ' : 0;
    int64_t fractionZeros = std::max<int64_t>(0, precision - static_cast<int64_t>(fraction.size()));
    int64_t remaining = width - static_cast<int64_t>(integerDigits.size() + extraZeros.size() +
                                                     fraction.size() + exponentText.size()) -
                        fractionZeros - (point ? 1 : 0) - (sign ? 1 : 0);

    if (!(flags & (FlagLeft | FlagZero)))
        repeatOutputChar(' ', remaining, sink);
    if (sign)
        putOutputChar(sink, sign);
    if (!(flags & FlagLeft) && (flags & FlagZero))
        repeatOutputChar('0', remaining, sink);
    putText(integerDigits, sink);
    putText(extraZeros, sink);
    if (point)
        putOutputChar(sink, '.');
    putText(fraction, sink);
    repeatOutputChar('0', fractionZeros, sink);
    putText(exponentText, sink);
    if (flags & FlagLeft)
        repeatOutputChar(' ', remaining, sink);
}

} // namespace

int putOutputChar(DebugIOOutput &sink, int character)
{
    int result = 0;
    if (sink.count >= 0 && sink.count < static_cast<int64_t>(sink.limit)) {
        if (sink.buffer)
            sink.buffer[sink.count] =
                sink.count + 1 == static_cast<int64_t>(sink.limit) ? '\0' : static_cast<char>(character);
        if (sink.put)
            result = sink.put(character);
    }
    ++sink.count;
    return result;
}

void repeatOutputChar(int character, int64_t n, DebugIOOutput &sink)
{
    // Only the part of a huge field that fits is produced; the rest is counted.
    while (n > 0 && sink.count < static_cast<int64_t>(sink.limit)) {
        putOutputChar(sink, character);
        --n;
    }
    if (n > 0)
        sink.count += n;
}

void padField(uint32_t flags, int64_t n, DebugIOOutput &sink)
{
    if (flags & FlagLeft)
        return;
    repeatOutputChar((flags & FlagZero) ? '0' : ' ', n, sink);
}

int64_t formatDebugIOPrintf(DebugIOOutput &sink, const char *format, DebugIOArguments &args)
{
    sink.count = 0;
    const char *p = format ? format : "";
    while (*p) {
        if (*p != '%') {
            putOutputChar(sink, static_cast<unsigned char>(*p++));
            continue;
        }
        ++p;
        uint32_t flags = 0;
        for (;; ++p) {
            if (*p == ' ')
                flags |= FlagSpace;
            else if (*p == '#')
                flags |= FlagAlternate;
            else if (*p == '\'')
                flags |= FlagGrouping;
            else if (*p == '+')
                flags |= FlagPlus;
            else if (*p == '-')
                flags |= FlagLeft;
            else if (*p == '0')
                flags |= FlagZero;
            else if (*p == '^')
                flags |= FlagEngineering;
            else
                break;
        }
        int64_t width = 0;
        if (*p == '*') {
            ++p;
            int64_t w = args.nextInt();
            if (w < 0) {
                flags |= FlagLeft;
                w = -w;
            }
            width = std::min(w, WidthCap);
        } else {
            width = readNumber(p);
        }
        int64_t precision = 0;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                int64_t pr = args.nextInt();
                if (pr >= 0) {
                    precision = std::min(pr, WidthCap);
                    flags |= FlagPrecision;
                }
            } else {
                precision = readNumber(p);
                flags |= FlagPrecision;
            }
        }
        for (bool more = true; more;) {
            switch (*p) {
            case 't':
            case 'z':
                ++p;
                break;
            case 'j':
                flags |= FlagLongLong;
                ++p;
                break;
            case 'l':
                ++p;
                if (*p == 'l') {
                    flags |= FlagLongLong;
                    ++p;
                } else {
                    flags |= FlagLong;
                }
                break;
            case 'L':
                flags |= FlagLong;
                ++p;
                break;
            case 'h':
                ++p;
                if (*p == 'h') {
                    flags |= FlagChar;
                    ++p;
                } else {
                    flags |= FlagShort;
                }
                break;
            default:
                more = false;
            }
        }
        char conversion = *p;
        if (!conversion)
            break;
        ++p;
        switch (conversion) {
        case '%':
            putOutputChar(sink, '%');
            break;
        case 'd':
        case 'i':
            formatInteger(conversion, flags | FlagSigned, width, precision, args, sink);
            break;
        case 'X':
            formatInteger(conversion, flags | FlagUpper, width, precision, args, sink);
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'p':
            formatInteger(conversion, flags, width, precision, args, sink);
            break;
        case 'c': {
            std::string text(1, static_cast<char>(args.nextInt() & 0xff));
            formatField(text, flags, width, flags & FlagZero, sink);
            break;
        }
        case 's': {
            std::optional<std::string> s = args.nextString();
            std::string text = s ? *s : std::string("(null)");
            if ((flags & FlagPrecision) && static_cast<int64_t>(text.size()) > precision)
                text.resize(static_cast<size_t>(precision));
            formatField(text, flags, width, false, sink);
            break;
        }
        case 'n':
            if (flags & (FlagLong | FlagLongLong))
                args.storeCountLong(sink.count);
            else if (!(flags & FlagChar))
                args.storeCount(sink.count);
            break;
        case 'e':
        case 'E':
            formatFloat('e', flags | FlagExponent | (conversion == 'E' ? uint32_t(FlagUpper) : 0u), width,
                        precision, args, sink);
            break;
        case 'f':
        case 'F':
            formatFloat('f', flags | FlagFixed | (conversion == 'F' ? uint32_t(FlagUpper) : 0u), width,
                        precision, args, sink);
            break;
        case 'g':
        case 'G':
            formatFloat('g', flags | FlagExponent | FlagFixed | (conversion == 'G' ? uint32_t(FlagUpper) : 0u),
                        width, precision, args, sink);
            break;
        default:
            break;
        }
    }
    if (sink.buffer && sink.count >= 0 && sink.count < static_cast<int64_t>(sink.limit))
        sink.buffer[sink.count] = '\0';
    return sink.count;
}

int readInputChar(DebugIOInput &source)
{
    if (!source.isString)
        return source.read ? source.read() : -1;
    if (!source.text || *source.text == '\0')
        return -1;
    return static_cast<unsigned char>(*source.text++);
}

void unreadInputChar(int character, DebugIOInput &source)
{
    if (character == -1)
        return;
    if (source.isString) {
        if (source.text)
            --source.text;
    } else if (source.unread) {
        source.unread(character);
    }
}

int digitValue(int c, int base)
{
    int v;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        v = c - 'A' + 10;
    else
        return -1;
    return v < base ? v : -1;
}

namespace {

// Counts what the scan consumed, for %n.
struct ScanCursor {
    DebugIOInput &source;
    int64_t consumed = 0;
    int get()
    {
        int c = readInputChar(source);
        if (c != -1)
            ++consumed;
        return c;
    }
    void unget(int c)
    {
        if (c == -1)
            return;
        unreadInputChar(c, source);
        --consumed;
    }
};

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int skipSpace(ScanCursor &in)
{
    int c;
    do
        c = in.get();
    while (isSpace(c));
    return c;
}

int scanInteger(ScanCursor &in, DebugIOArguments &args, uint32_t flags, bool suppress, bool isPointer,
                int base, int64_t width)
{
    int c = skipSpace(in);
    if (c == -1)
        return -1;
    int64_t start = in.consumed - 1;
    int64_t left = width;
    bool negative = false;
    bool anyDigit = false;
    uint64_t value = 0;
    if (!isPointer && (c == '+' || c == '-') && left > 0) {
        negative = c == '-';
        --left;
        c = left > 0 ? in.get() : -2;
    }
    if (c == '0' && left > 0) {
        --left;
        anyDigit = true;
        c = left > 0 ? in.get() : -2;
        if ((c == 'x' || c == 'X') && (base == 0 || base == 16)) {
            base = 16;
            anyDigit = false;
            --left;
            c = left > 0 ? in.get() : -2;
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0)
        base = 10;
    while (c >= 0 && left > 0) {
        int d = digitValue(c, base);
        if (d < 0)
            break;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        anyDigit = true;
        --left;
        c = left > 0 ? in.get() : -2;
    }
    if (c != -2)
        in.unget(c);
    if (!anyDigit)
        return -2;
    if (!suppress) {
        if (negative)
            value = uint64_t(0) - value;
        uint32_t address = args.nextPointer();
        if (isPointer)
            args.storeUnsignedInt(address, value);
        else if (flags & FlagLongLong)
            args.storeUnsignedLongLong(address, value);
        else if (flags & FlagLong)
            args.storeUnsignedLong(address, value);
        else if (flags & FlagChar)
            args.storeUnsignedChar(address, value);
        else if (flags & FlagShort)
            args.storeUnsignedShort(address, value);
        else
            args.storeUnsignedInt(address, value);
    }
    return static_cast<int>(std::min<int64_t>(in.consumed - start, WidthCap));
}

int scanString(ScanCursor &in, DebugIOArguments &args, bool suppress, int64_t width)
{
    int c = skipSpace(in);
    if (c == -1)
        return -1;
    uint32_t address = suppress ? 0 : args.nextPointer();
    int64_t n = 0;
    while (c != -1 && !isSpace(c) && n < width) {
        if (!suppress)
            args.storeSignedChar(address + static_cast<uint32_t>(n), static_cast<signed char>(c));
        ++n;
        c = n < width ? in.get() : -2;
    }
    if (c != -2)
        in.unget(c);
    if (!suppress)
        args.storeSignedChar(address + static_cast<uint32_t>(n), 0);
    return static_cast<int>(std::min<int64_t>(n, WidthCap));
}

} // namespace

int parseDebugIOScanf(DebugIOInput &source, const char *format, DebugIOArguments &args)
{
    ScanCursor in{source};
    int assigned = 0;
    const char *p = format ? format : "";
    auto ended = [&](int c) { return c == -1 && assigned == 0 ? -1 : assigned; };
    while (*p) {
        if (isSpace(static_cast<unsigned char>(*p))) {
            while (isSpace(static_cast<unsigned char>(*p)))
                ++p;
            in.unget(skipSpace(in));
            continue;
        }
        if (*p != '%' || p[1] == '%') {
            int expected = *p == '%' ? '%' : static_cast<unsigned char>(*p);
            p += *p == '%' ? 2 : 1;
            int c = in.get();
            if (c != expected) {
                in.unget(c);
                return ended(c);
            }
            continue;
        }
        ++p;
        bool suppress = false;
        if (*p == '*') {
            suppress = true;
            ++p;
        }
        int64_t width = readNumber(p);
        bool widthGiven = width > 0 || (p[-1] >= '0' && p[-1] <= '9');
        uint32_t flags = 0;
        if (*p == 'l') {
            ++p;
            if (*p == 'l') {
                ++p;
                flags |= FlagLongLong;
            } else {
                flags |= FlagLong;
            }
        } else if (*p == 'L') {
            ++p;
            flags |= FlagLong;
        } else if (*p == 'h') {
            ++p;
            if (*p == 'h') {
                ++p;
                flags |= FlagChar;
            } else {
                flags |= FlagShort;
            }
        }
        int64_t fieldWidth = widthGiven ? width : WidthCap;
        char conversion = *p;
        if (!conversion)
            return assigned;
        ++p;
        int result;
        switch (conversion) {
        case 'd':
        case 'u':
            result = scanInteger(in, args, flags, suppress, false, 10, fieldWidth);
            break;
        case 'i':
            result = scanInteger(in, args, flags, suppress, false, 0, fieldWidth);
            break;
        case 'o':
            result = scanInteger(in, args, flags, suppress, false, 8, fieldWidth);
            break;
        case 'x':
        case 'X':
            result = scanInteger(in, args, flags, suppress, false, 16, fieldWidth);
            break;
        case 'p':
            result = scanInteger(in, args, flags, suppress, true, 16, fieldWidth);
            break;
        case 's':
            result = scanString(in, args, suppress, fieldWidth);
            break;
        case 'c': {
            int64_t count = widthGiven ? width : 1;
            if (count == 0)
                return assigned;
            uint32_t address = suppress ? 0 : args.nextPointer();
            for (int64_t i = 0; i < count; ++i) {
                int c = in.get();
                if (c == -1)
                    return ended(-1);
                if (!suppress)
                    args.storeSignedChar(address + static_cast<uint32_t>(i), static_cast<signed char>(c));
            }
            result = 1;
            break;
        }
        case 'n':
            if (!suppress) {
                uint32_t address = args.nextPointer();
                if (flags & FlagLongLong)
                    args.storeSignedLongLong(address, in.consumed);
                else if (flags & FlagLong)
                    args.storeSignedLong(address, in.consumed);
                else if (flags & FlagChar)
                    args.storeSignedChar(address, in.consumed);
                else if (flags & FlagShort)
                    args.storeSignedShort(address, in.consumed);
                else
                    args.storeSignedInt(address, in.consumed);
            }
            continue;
        default:
            return assigned;
        }
        if (result == -1)
            return ended(-1);
        if (result == -2)
            return assigned;
        if (!suppress)
            ++assigned;
    }
    return assigned;
}
