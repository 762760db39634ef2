// Values, atoms and conversions: the language's edge cases, and number text checked against
// tables made with independent tools.
#include "script/engine/tests/ESTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

double fromHex(const QByteArray &hex)
{
    const uint64_t bits = hex.toULongLong(nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ESValue, ToNumberOfText)
{
    ESTestContext context;
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"", nan},        {"   ", nan},        {" 42 ", 42},   {"0x1F", 31},       {"0X", nan},
        {"0x100000000", nan}, {"0xFFFFFFFF", 4294967295.0}, {"1e3", 1000}, {"12abc", nan}, {"-0x10", nan},
        {"  -1.5\n", -1.5}, {".5", 0.5},      {"5.", 5},      {"Infinity", INFINITY}, {"-Infinity", -INFINITY},
        {"inf", nan},     {"nan", nan},       {"1e400", INFINITY}, {"1e-400", 0}, {"+7", 7},
    };
    for (const auto &c : cases) {
        ESValue value = context.newString(QString::fromLatin1(c.text));
        context.toNumber(value);
        ASSERT_EQ(value.tag, ESValue::Number) << c.text;
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(value.number)) << c.text;
        else
            EXPECT_EQ(value.number, c.expected) << c.text;
    }
}

TEST(ESValue, ToNumberOfOtherTypes)
{
    ESTestContext context;
    ESValue value;
    context.toNumber(value);
    EXPECT_TRUE(std::isnan(value.number));
    value = ESValue::nullValue();
    context.toNumber(value);
    EXPECT_EQ(value.number, 0);
    value = ESValue::fromBoolean(true);
    context.toNumber(value);
    EXPECT_EQ(value.tag, ESValue::Number);
    EXPECT_EQ(value.number, 1);
    ESValue bad;
    bad.tag = 6;
    try {
        context.toNumber(bad);
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("bad type in toNumber"));
    }
    try {
        context.toBoolean(bad);
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("bad type in toBoolean"));
    }
    try {
        context.toString(bad);
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("unknown type in toString"));
    }
    try {
        context.toObject(bad);
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("unknown type in toObject"));
    }
}

TEST(ESValue, ToStringEdgeCases)
{
    ESTestContext context;
    const struct {
        double value;
        int radix;
        const char *expected;
    } cases[] = {
        {5, 10, "5"},          {-5, 10, "-5"},          {2.5, 10, "2.5"},        {255, 16, "ff"},
        {2.5, 16, "2.5"},      {1e-7, 10, "1e-7"},      {-0.0, 10, "0"},         {1234567.5, 10, "1234567.5"},
        {1.0 / 3, 10, "0.3333333333333333"}, {nan, 10, "NaN"}, {INFINITY, 10, "Infinity"}, {-INFINITY, 16, "-Infinity"},
        {-255, 16, "-ff"},     {-255, 2, "-11111111"},  {35, 36, "z"},           {1e21, 10, "1e+21"},
        {1e21, 16, "1e+21"},   {123e-20, 10, "1.23e-18"}, {0.000001, 10, "0.000001"}, {1e20, 10, "100000000000000000000"},
        {9223372036854775807.0, 16, "9223372036854776000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(context.toString(ESValue::fromNumber(c.value), c.radix), QString::fromLatin1(c.expected))
            << c.value << " radix " << c.radix;
    EXPECT_EQ(context.toString(ESValue()), QStringLiteral("undefined"));
    EXPECT_EQ(context.toString(ESValue::nullValue()), QStringLiteral("null"));
    EXPECT_EQ(context.toString(ESValue::fromBoolean(false)), QStringLiteral("false"));
}

TEST(ESValue, RadixOutsideTwoToThirtySixIsARangeError)
{
    ESTestContext context;
    for (int radix : {0, 1, 37, -2}) {
        try {
            context.toString(ESValue::fromNumber(10), radix);
            FAIL() << radix;
        } catch (const ESException &exception) {
            ESObject *error = exception.value.objectOrNull();
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->prototype, context.nativeClass(ESContext::RangeErrorClass)->prototypeObject());
        }
    }
}

// Shortest round-trip text, as the language writes numbers; the table was made with node and
// its digits checked against Python's repr.
TEST(ESValue, NumberTextAgreesWithOracleTable)
{
    QFile file(QStringLiteral(TARVEX_TEST_DATA "/number_text.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        ASSERT_EQ(fields.size(), 2);
        const double value = fromHex(fields[0]);
        EXPECT_EQ(numberToText(value), QString::fromLatin1(fields[1])) << fields[0].constData();
        // And the text reads back as the same number.
        EXPECT_EQ(textToNumber(QString::fromLatin1(fields[1])), value) << fields[1].constData();
        ++rows;
    }
    EXPECT_GT(rows, 300);
}

TEST(ESValue, IntegerConversionsAgreeWithModularArithmetic)
{
    ESTestContext context;
    EXPECT_EQ(context.toInt32(ESValue::fromNumber(4294967295.0)), -1);
    EXPECT_EQ(context.toUint32(ESValue::fromNumber(-1)), 4294967295u);
    EXPECT_EQ(context.toUint8(ESValue::fromNumber(257)), 1);
    EXPECT_EQ(context.toUint16(ESValue::fromNumber(65537)), 1);
    EXPECT_EQ(context.toInteger(ESValue::fromNumber(-2.7)), -2);
    EXPECT_EQ(context.toInteger(ESValue::fromNumber(nan)), 0);
    EXPECT_EQ(context.toInteger(ESValue::fromNumber(-INFINITY)), -INFINITY);

    QFile file(QStringLiteral(TARVEX_TEST_DATA "/int32.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        const ESValue value = ESValue::fromNumber(fromHex(fields[0]));
        EXPECT_EQ(context.toInt32(value), fields[1].toLongLong()) << fields[0].constData();
        EXPECT_EQ(context.toUint32(value), fields[2].toULongLong()) << fields[0].constData();
        ++rows;
    }
    EXPECT_GT(rows, 100);
}

TEST(ESValue, ToBoolean)
{
    ESTestContext context;
    EXPECT_FALSE(context.toBoolean(ESValue::fromNumber(nan)));
    EXPECT_FALSE(context.toBoolean(ESValue::fromNumber(-0.0)));
    EXPECT_TRUE(context.toBoolean(ESValue::fromNumber(0.5)));
    EXPECT_FALSE(context.toBoolean(ESValue::fromText(QString())));
    EXPECT_TRUE(context.toBoolean(ESValue::fromText(QStringLiteral("0"))));
    EXPECT_FALSE(context.toBoolean(ESValue::nullValue()));
    EXPECT_TRUE(context.toBoolean(ESValue::fromObject(context.newArray(0, nullptr))));
}

TEST(ESValue, EqualityAndKeys)
{
    ESTestContext context;
    EXPECT_FALSE(context.strictEquals(ESValue::fromNumber(nan), ESValue::fromNumber(nan)));
    EXPECT_TRUE(context.strictEquals(ESValue::fromText(QStringLiteral("ab")), context.newString(QStringLiteral("ab"))));
    EXPECT_FALSE(context.strictEquals(ESValue::fromObject(context.newPlainObject()),
                                      ESValue::fromObject(context.newPlainObject())));
    EXPECT_TRUE(context.looseEquals(ESValue::nullValue(), ESValue()));
    EXPECT_TRUE(context.looseEquals(ESValue::fromNumber(0), ESValue::fromBoolean(false)));
    EXPECT_TRUE(context.looseEquals(ESValue::fromText(QStringLiteral("1")), ESValue::fromNumber(1)));
    EXPECT_FALSE(context.looseEquals(ESValue::nullValue(), ESValue::fromNumber(0)));

    EXPECT_EQ(context.propertyAtom(ESValue::fromNumber(99)), indexAtom(99));
    EXPECT_EQ(indexAtom(7)->index, 7); // the pre-made atoms come first in the shared table
    EXPECT_EQ(context.propertyAtom(ESValue::fromNumber(1.0)), context.propertyAtom(ESValue::fromText(QStringLiteral("1"))));
    EXPECT_EQ(context.propertyAtom(ESValue::fromNumber(1.5))->text, QStringLiteral("1.5"));
    EXPECT_EQ(context.propertyAtom(ESValue::fromBoolean(true)), esAtoms().trueAtom);
    // Keys made at run time stay in the context: the shared table does not grow.
    const int shared = atomCount();
    ESAtom *key = context.propertyAtom(ESValue::fromNumber(123456789));
    EXPECT_EQ(key->text, QStringLiteral("123456789"));
    EXPECT_EQ(key->index, -1);
    EXPECT_EQ(context.propertyAtom(ESValue::fromNumber(-1))->text, QStringLiteral("-1"));
    EXPECT_EQ(context.propertyAtom(context.newString(QStringLiteral("123456789"))), key);
    EXPECT_EQ(atomCount(), shared);
}

TEST(ESValue, SharedAtomTakesOverTheContextsKey)
{
    ESTestContext context;
    ESObject *object = context.newPlainObject();
    ESAtom *own = context.keyAtom(QStringLiteral("lateName41"));
    ASSERT_EQ(own->index, -1);
    context.putProperty(object, 0, own, ESValue::fromNumber(7));
    // A later compilation interns the name: code then names the shared atom.
    ESAtom *shared = internAtom(QStringLiteral("lateName41"));
    EXPECT_EQ(context.getProperty(object, shared).number, 7);
    EXPECT_EQ(context.keyAtom(QStringLiteral("lateName41")), shared);
    EXPECT_EQ(context.propertyAtom(ESValue::fromAtom(own)), shared);
}

// The first index from this one up whose text no code of the process has interned: the
// texts other tests named are shared atoms, with their text.
int64_t unsharedIndex(int64_t from)
{
    while (findAtom(QString::number(from)))
        ++from;
    return from;
}

// A large array makes a key per element: a key of an index is made without its text, which
// is spelled when first read, alone or as a part of a concatenation.
TEST(ESValue, IndexKeysSpellTheirTextWhenRead)
{
    ESTestContext context;
    // An array filled from the front.
    for (int64_t i = 0; i < 5000; ++i)
        context.indexKey(i);
    const int64_t index = unsharedIndex(4321), otherIndex = unsharedIndex(4987);
    const QString text = QString::number(index);
    ESAtom *key = context.indexKey(index);
    EXPECT_TRUE(key->isPending());
    EXPECT_EQ(ESValue::fromAtom(key).textLength(), 4);
    EXPECT_EQ(context.indexKey(index), key);
    EXPECT_EQ(context.keyAtom(text), key);
    EXPECT_EQ(context.propertyAtom(ESValue::fromNumber(double(index))), key);
    EXPECT_EQ(context.propertyAtom(context.newString(text)), key);

    // As the last part of a pending concatenation, then on its own.
    const QString prefix(70, QLatin1Char('x'));
    ESAtom *other = context.indexKey(otherIndex);
    const ESValue joined = context.concatenate(context.newString(prefix), ESValue::fromAtom(other));
    EXPECT_EQ(joined.textLength(), 74);
    EXPECT_EQ(joined.text(), prefix + QString::number(otherIndex));
    EXPECT_EQ(ESValue::fromAtom(key).text(), text);
    EXPECT_FALSE(key->isPending());
    EXPECT_EQ(context.keyAtom(text), key);
    EXPECT_EQ(context.toString(ESValue::fromAtom(other)), QString::number(otherIndex));
    EXPECT_EQ(context.numberOf(ESValue::fromAtom(context.indexKey(100))), 100);

    // Indices the table does not cover keep their text from the start.
    EXPECT_EQ(context.indexKey(int64_t(1) << 21)->text, QStringLiteral("2097152"));
}

TEST(ESValue, SharedAtomTakesOverAnIndexKey)
{
    ESTestContext context;
    ESObject *object = context.newPlainObject();
    for (int64_t i = 0; i < 600; ++i)
        context.indexKey(i);
    const int64_t index = unsharedIndex(543);
    const QString text = QString::number(index);
    ESAtom *own = context.indexKey(index);
    ASSERT_EQ(own->index, -1);
    context.putProperty(object, 0, own, ESValue::fromNumber(9));
    const ESValue heldAsText = ESValue::fromAtom(own);
    context.addRoot(heldAsText);
    ASSERT_TRUE(own->isPending());
    ESAtom *shared = internAtom(text);
    EXPECT_EQ(context.getProperty(object, shared).number, 9);
    EXPECT_EQ(context.indexKey(index), shared);
    EXPECT_EQ(context.keyAtom(text), shared);
    // The own key lives on while a value holds it, and then goes with a collection.
    context.collectGarbage();
    EXPECT_EQ(heldAsText.text(), text);
    const std::size_t held = context.localAtomCount();
    context.removeRoot(heldAsText);
    context.collectGarbage();
    EXPECT_EQ(context.localAtomCount(), held - 1);
}

TEST(ESValue, CollectionFreesIndexKeysNoLongerUsed)
{
    ESTestContext context;
    const std::size_t before = context.localAtomCount();
    ASSERT_EQ(context.evaluate(QStringLiteral("k.js"),
                               QStringLiteral("var a = []; for (var i = 0; i < 5000; i++) a.push(i);\n"
                                              "function last(o) { var n; for (n in o) ; return n; }\n"
                                              "var name = last(a);\n"))
                  .kind,
              ESEvalResult::Normal);
    context.collectGarbage();
    EXPECT_GE(context.localAtomCount(), before + 4800); // (other tests share a few index texts)
    // The array goes; the last for-in name (a key, as text) stays.
    ASSERT_EQ(context.evaluate(QStringLiteral("k.js"), QStringLiteral("a = null;")).kind, ESEvalResult::Normal);
    context.collectGarbage();
    EXPECT_EQ(context.localAtomCount(), before + (findAtom(QStringLiteral("4999")) ? 0 : 1));
    ESValue name;
    context.lookupVariable(internAtom(QStringLiteral("name")), name);
    EXPECT_EQ(name.text(), QStringLiteral("4999"));
    // Made again after they were freed.
    ASSERT_EQ(context.evaluate(QStringLiteral("k.js"),
                               QStringLiteral("var b = []; for (var i = 0; i < 300; i++) b[i] = i;\n"
                                              "var s = 0; for (var n in b) s += n.length;\n"))
                  .kind,
              ESEvalResult::Normal);
    ESValue sum;
    context.lookupVariable(internAtom(QStringLiteral("s")), sum);
    EXPECT_EQ(sum.number, 10 + 2 * 90 + 3 * 200);
}

TEST(ESValue, NumberTextIgnoresTheLocale)
{
    const char *previous = std::setlocale(LC_ALL, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    bool switched = false;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    }
    EXPECT_EQ(textToNumber(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(numberToText(1.5), QStringLiteral("1.5"));
    EXPECT_TRUE(std::isnan(textToNumber(QStringLiteral("1,5"))));
    std::setlocale(LC_ALL, saved.constData());
    (void)switched;
}

// Decimal and hexadecimal text read as node's Number() reads it, bit for bit (correct rounding
// at the ends of the range included).
TEST(ESValue, TextToNumberAgreesWithOracleTable)
{
    QFile file(QStringLiteral(TARVEX_TEST_DATA "/text_number.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype split = line.lastIndexOf(' ');
        const QJsonDocument text = QJsonDocument::fromJson("[" + line.left(split) + "]");
        ASSERT_TRUE(text.isArray()) << line.constData();
        const QString input = text.array().at(0).toString();
        const double value = textToNumber(input);
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        EXPECT_EQ(QByteArray::number(qulonglong(bits), 16).rightJustified(16, '0'), line.mid(split + 1))
            << line.constData();
        ++rows;
    }
    EXPECT_GT(rows, 400);
}

// Integral numbers in radices 2 to 36, against node's Number.prototype.toString(radix).
TEST(ESValue, RadixTextAgreesWithOracleTable)
{
    QFile file(QStringLiteral(TARVEX_TEST_DATA "/radix_text.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        ASSERT_EQ(fields.size(), 3);
        EXPECT_EQ(numberToText(fromHex(fields[0]), fields[1].toInt()), QString::fromLatin1(fields[2])) << line.constData();
        ++rows;
    }
    EXPECT_GT(rows, 250);
}

} // namespace
