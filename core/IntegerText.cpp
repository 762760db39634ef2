// Radix formatting and C-literal parsing shared by the expression language, the object model and
// the target windows; floating text goes through the "C" locale whatever the user's locale is.
#include "core/IntegerText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Switches the calling thread (only) to the "C" locale for the lifetime of the guard.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when format holds exactly one conversion that consumes one double and nothing else.
bool isSingleDoubleFormat(const char *format)
{
    int conversions = 0;
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            ++p;
        while (isDigit(*p))
            ++p;
        if (*p == '.') {
            ++p;
            while (isDigit(*p))
                ++p;
        }
        if (*p == 'l')
            ++p;
        switch (*p) {
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            ++conversions;
            break;
        default:
            return false;
        }
    }
    return conversions == 1;
}

} // namespace

std::string formatUnsigned(uint64_t value, int radix)
{
    if (radix < 2 || radix > 36)
        radix = 10;
    char buffer[65];
    char *end = buffer + sizeof buffer;
    char *p = end;
    const uint64_t base = static_cast<uint64_t>(radix);
    do {
        *--p = kDigits[value % base];
        value /= base;
    } while (value != 0);
    return std::string(p, end);
}

std::string formatSigned(int64_t value, int radix)
{
    if (value >= 0)
        return formatUnsigned(static_cast<uint64_t>(value), radix);
    // Negating in unsigned arithmetic keeps INT64_MIN's magnitude.
    return "-" + formatUnsigned(0 - static_cast<uint64_t>(value), radix);
}

std::string formatDouble(double value, const char *format)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return "Inf";
    if (!format || !isSingleDoubleFormat(format))
        format = "%g";
    CLocaleScope scope;
    char small[64];
    const int needed = std::snprintf(small, sizeof small, format, value);
    if (needed < 0)
        return std::string();
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<size_t>(needed));
    return text;
}

int64_t parseIntegerLiteral(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    auto at = [&](size_t k) { return k < n ? text[k] : '\0'; };
    while (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))
        ++i;
    bool negative = false;
    if (at(i) == '-') {
        negative = true;
        ++i;
    } else if (at(i) == '+') {
        ++i;
    }
    uint64_t radix = 10;
    if (at(i) == '0') {
        radix = 8;
        ++i;
        if (at(i) == 'x') {
            radix = 16;
            ++i;
        } else if (at(i) == 'b') {
            radix = 2;
            ++i;
        }
    }
    uint64_t value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '\0' || c == 'L' || c == 'U' || c == 'l' || c == 'u')
            break;
        // Digits are deliberately not checked against the radix: any text yields some value.
        int64_t digit;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else
            digit = static_cast<unsigned char>(c) - 55;
        value = value * radix + static_cast<uint64_t>(digit);
    }
    if (negative)
        value = 0 - value;
    return static_cast<int64_t>(value);
}

int64_t parseIntegerLiteral(const char *text)
{
    return text ? parseIntegerLiteral(std::string_view(text)) : 0;
}

double parseDouble(const char *text)
{
    if (!text)
        return 0.0;
    return strtod_l(text, nullptr, cLocale());
}

int bytesToHex(const uint8_t *bytes, char *output, int count, bool spaced)
{
    static const char hex[] = "0123456789ABCDEF";
    char *p = output;
    for (int i = 0; i < count; ++i) {
        if (spaced && i > 0)
            *p++ = ' ';
        *p++ = hex[bytes[i] >> 4];
        *p++ = hex[bytes[i] & 0xF];
    }
    *p = '\0';
    return static_cast<int>(p - output);
}

int hexToBytes(const char *text, uint8_t *output, int length, int maximum)
{
    if (!text)
        return 0;
    int count = 0;
    bool pending = false;
    for (int i = 0; length < 0 ? text[i] != '\0' : i < length; ++i) {
        if (maximum >= 0 && count >= maximum)
            return count;
        const char c = text[i];
        int nibble;
        if (isDigit(c))
            nibble = c - '0';
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else {
            if (pending) {
                pending = false;
                ++count;
            }
            continue;
        }
        if (!pending) {
            if (output)
                output[count] = static_cast<uint8_t>(nibble);
            pending = true;
        } else {
            if (output)
                output[count] = static_cast<uint8_t>(output[count] * 16 + nibble);
            pending = false;
            ++count;
        }
    }
    if (pending)
        ++count;
    return count;
}
