// The shared atom table and the conversions between numbers and text. No number text consults
// the locale the application adopted: integers are spelled by hand, the rest goes through
// std::to_chars/from_chars.
#include "script/engine/ESValue.h"

#include "script/engine/ESContextRegistry.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <vector>

namespace {

struct AtomTable {
    QHash<QString, ESAtom *> byText;
    std::vector<ESAtom *> atoms;
    ESAtom *indexAtoms[100] = {};
    // The atoms of index texts from 100 up, by index: a context's index key is made without
    // its text, so it looks for a shared atom of the index by number.
    QHash<int32_t, ESAtom *> byElement;

    AtomTable()
    {
        for (int i = 0; i < 100; ++i)
            indexAtoms[i] = add(QString::number(i));
    }
    ~AtomTable()
    {
        for (ESAtom *atom : atoms)
            delete atom;
        atoms.clear();
        byText.clear();
        byElement.clear();
    }
    ESAtom *add(const QString &text)
    {
        auto *atom = new ESAtom;
        atom->text = text;
        atom->elementIndex = elementIndexOf(text);
        atom->index = int32_t(atoms.size());
        atoms.push_back(atom);
        byText.insert(text, atom);
        if (atom->elementIndex >= 100)
            byElement.insert(atom->elementIndex, atom);
        return atom;
    }
};

AtomTable &table()
{
    static AtomTable instance;
    return instance;
}

// Made at start-up, so the pre-made index atoms exist before any context.
const bool atomTableReady = (table(), true);

} // namespace

int decimalDigits(int32_t index)
{
    int digits = 1;
    for (; index >= 10; index /= 10)
        ++digits;
    return digits;
}

void ESText::flatten()
{
    if (!contextString) {
        text = QString::number(static_cast<ESAtom *>(this)->elementIndex);
        pendingLength = 0;
        return;
    }
    // In order, without recursion: a text built by a hundred thousand appends is a chain as
    // deep as that.
    auto *self = static_cast<ESConcatenation *>(this);
    QString out;
    out.reserve(pendingLength);
    std::vector<const ESText *> pending{self->right, self->left};
    while (!pending.empty()) {
        const ESText *piece = pending.back();
        pending.pop_back();
        if (piece->isPending() && !piece->contextString) {
            out += QString::number(static_cast<const ESAtom *>(piece)->elementIndex);
        } else if (piece->isPending()) {
            const auto *parts = static_cast<const ESConcatenation *>(piece);
            pending.push_back(parts->right);
            pending.push_back(parts->left);
        } else {
            out += piece->text;
        }
    }
    text = std::move(out);
    self->left = self->right = nullptr;
    pendingLength = 0;
    esTextBytesMade += std::size_t(text.size()) * sizeof(QChar);
}

int32_t elementIndexOf(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 10)
        return -1;
    const QChar *c = text.constData();
    if (c[0] == QLatin1Char('0'))
        return n == 1 ? 0 : -1;
    int64_t value = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const ushort u = c[i].unicode();
        if (u < '0' || u > '9')
            return -1;
        value = value * 10 + (u - '0');
    }
    return value <= 2147483646 ? int32_t(value) : -1;
}

ESAtom *internAtom(const QString &text)
{
    AtomTable &t = table();
    auto it = t.byText.constFind(text);
    if (it != t.byText.constEnd())
        return it.value();
    ESAtom *atom = t.add(text);
    // A context may already key properties by its own atom of this text; from now on the
    // compiled code names the shared one, so the contexts switch over to it.
    adoptSharedAtomInContexts(atom);
    return atom;
}

ESAtom *findAtom(const QString &text)
{
    const AtomTable &t = table();
    auto it = t.byText.constFind(text);
    return it == t.byText.constEnd() ? nullptr : it.value();
}

ESAtom *findIndexAtom(int32_t index)
{
    if (index >= 0 && index < 100)
        return table().indexAtoms[index];
    const AtomTable &t = table();
    auto it = t.byElement.constFind(index);
    return it == t.byElement.constEnd() ? nullptr : it.value();
}

ESAtom *atomAt(int index)
{
    return table().atoms[std::size_t(index)];
}

int atomCount()
{
    return int(table().atoms.size());
}

ESAtom *indexAtom(uint32_t i)
{
    if (i < 100)
        return table().indexAtoms[i];
    return internAtom(QString::number(i));
}

ESAtom *indexAtom(int64_t i)
{
    if (i >= 0 && i < 100)
        return table().indexAtoms[i];
    return internAtom(QString::number(i));
}

ESValue ESValue::fromText(const QString &text)
{
    return fromAtom(internAtom(text));
}

ESAtom *ESValue::asAtom() const
{
    if (tag == Atom)
        return atom();
    return internAtom(text());
}

namespace {

// An integral value below 2^63 in magnitude in the digits of a radix.
QString integerText(double value, int radix)
{
    static const char digitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    uint64_t magnitude = uint64_t(std::fabs(value));
    char buffer[72];
    char *p = buffer + sizeof buffer;
    do {
        *--p = digitChars[magnitude % unsigned(radix)];
        magnitude /= unsigned(radix);
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(buffer + sizeof buffer - p));
}

} // namespace

QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (value == 0)
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Below 2^53 an integer's own digits are its shortest form: written directly, which is
    // quicker and leaves the library's conversion code and tables unread for scripts that
    // only ever print integers.
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value))
        return integerText(value, 10);
    char buffer[64];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char *p = buffer;
    const char *end = converted.ptr;
    QString out;
    if (*p == '-') {
        out += QLatin1Char('-');
        ++p;
    }
    // Significant digits without the point, and the decimal exponent of the first digit.
    QString digits;
    while (p < end && *p != 'e') {
        if (*p != '.')
            digits += QLatin1Char(*p);
        ++p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    const int k = int(digits.size());
    const int n = exponent + 1;
    if (k <= n && n <= 21) {
        out += digits;
        out += QString(n - k, QLatin1Char('0'));
    } else if (0 < n && n <= 21) {
        out += digits.left(n);
        out += QLatin1Char('.');
        out += digits.mid(n);
    } else if (-6 < n && n <= 0) {
        out += QStringLiteral("0.");
        out += QString(-n, QLatin1Char('0'));
        out += digits;
    } else {
        out += digits.at(0);
        if (k > 1) {
            out += QLatin1Char('.');
            out += digits.mid(1);
        }
        out += QLatin1Char('e');
        out += n - 1 < 0 ? QLatin1Char('-') : QLatin1Char('+');
        out += QString::number(std::abs(n - 1));
    }
    return out;
}

QString numberToText(double value, int radix)
{
    if (radix == 10 || !std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 9223372036854775808.0)
        return numberToText(value);
    return integerText(value, radix);
}

namespace {

bool isStrSpace(QChar c)
{
    return c.isSpace() || c.unicode() == 0xFEFF;
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

double textToNumber(const QString &text)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    qsizetype begin = 0, end = text.size();
    while (begin < end && isStrSpace(text.at(begin)))
        ++begin;
    while (end > begin && isStrSpace(text.at(end - 1)))
        --end;
    if (begin == end)
        return nan;
    if (end - begin >= 2 && text.at(begin) == QLatin1Char('0')
        && (text.at(begin + 1) == QLatin1Char('x') || text.at(begin + 1) == QLatin1Char('X'))) {
        if (end - begin == 2)
            return nan;
        uint64_t value = 0;
        for (qsizetype i = begin + 2; i < end; ++i) {
            const int digit = hexDigit(text.at(i));
            if (digit < 0)
                return nan;
            value = value * 16 + unsigned(digit);
            if (value > 0xFFFFFFFFu)
                return nan;
        }
        return double(value);
    }
    QByteArray latin;
    latin.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const ushort u = text.at(i).unicode();
        if (u > 0x7F)
            return nan;
        latin += char(u);
    }
    const char *p = latin.constData();
    const char *stop = p + latin.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (stop - p == 8 && std::equal(p, stop, "Infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // from_chars would also read "inf" and "nan", which are not numbers here.
    if (p == stop || !((*p >= '0' && *p <= '9') || *p == '.'))
        return nan;
    double value = 0;
    const auto parsed = std::from_chars(p, stop, value, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Overflow reads as Infinity and underflow as zero, as a decimal literal does; only a
        // negative exponent can make a well-formed number too small.
        if (parsed.ptr != stop)
            return nan;
        const char *e = std::find_if(p, stop, [](char c) { return c == 'e' || c == 'E'; });
        value = (e != stop && e + 1 != stop && e[1] == '-') ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (parsed.ec != std::errc() || parsed.ptr != stop) {
        return nan;
    }
    return negative ? -value : value;
}

const ESCommonAtoms &esAtoms()
{
    static const ESCommonAtoms atoms{
        internAtom(QStringLiteral("length")),     internAtom(QStringLiteral("prototype")),
        internAtom(QStringLiteral("null")),       internAtom(QStringLiteral("true")),
        internAtom(QStringLiteral("false")),      internAtom(QStringLiteral("eval")),
        internAtom(QStringLiteral("arguments")),  internAtom(QStringLiteral("callee")),
        internAtom(QStringLiteral("constructor")), internAtom(QStringLiteral("index")),
        internAtom(QStringLiteral("help")),       internAtom(QStringLiteral("message")),
        internAtom(QStringLiteral("name")),       internAtom(QStringLiteral("fileName")),
        internAtom(QStringLiteral("lineNumber")), internAtom(QStringLiteral("sourceLine")),
        internAtom(QStringLiteral("toString")),   internAtom(QStringLiteral("valueOf")),
        internAtom(QStringLiteral("undefined")),  internAtom(QStringLiteral("object")),
        internAtom(QStringLiteral("boolean")),    internAtom(QStringLiteral("number")),
        internAtom(QStringLiteral("string")),     internAtom(QStringLiteral("function")),
        internAtom(QStringLiteral("[object global]")),
    };
    return atoms;
}

// A large array makes a key atom per element (and a split a string per piece): they stay one
// small block each.
static_assert(sizeof(void *) != 8 || (sizeof(ESAtom) <= 40 && sizeof(ESString) <= 40 && sizeof(ESConcatenation) <= 56));
