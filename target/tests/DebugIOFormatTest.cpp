// Checks the debug I/O printf and scanf engines against their conversion language, and against
// the host C library where the two agree.
#include "target/DebugIOFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <variant>
#include <vector>

namespace {

using Arg = std::variant<int64_t, double, std::optional<std::string>>;

// Arguments from a list; stores go into a byte map like little-endian target memory.
class ListArguments : public DebugIOArguments {
public:
    explicit ListArguments(std::vector<Arg> list = {}) : list(std::move(list)) {}
    std::vector<Arg> list;
    size_t next = 0;
    std::map<uint32_t, uint8_t> memory;
    std::vector<int64_t> counts;

    int64_t integer() { return std::get<int64_t>(list.at(next++)); }
    int32_t nextInt() override { return static_cast<int32_t>(integer()); }
    int32_t nextLong() override { return static_cast<int32_t>(integer()); }
    int64_t nextLongLong() override { return integer(); }
    double nextDouble() override { return std::get<double>(list.at(next++)); }
    uint32_t nextPointer() override { return static_cast<uint32_t>(integer()); }
    std::optional<std::string> nextString() override
    {
        return std::get<std::optional<std::string>>(list.at(next++));
    }
    void storeCountLong(int64_t c) override { counts.push_back(c); }
    void storeCount(int64_t c) override { counts.push_back(c); }
    void put(uint32_t a, uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            memory[a + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void storeSignedChar(uint32_t a, int64_t v) override { put(a, v, 1); }
    void storeSignedShort(uint32_t a, int64_t v) override { put(a, v, 2); }
    void storeSignedInt(uint32_t a, int64_t v) override { put(a, v, 2); }
    void storeSignedLong(uint32_t a, int64_t v) override { put(a, v, 4); }
    void storeSignedLongLong(uint32_t a, int64_t v) override { put(a, v, 8); }
    void storeUnsignedChar(uint32_t a, uint64_t v) override { put(a, v, 1); }
    void storeUnsignedShort(uint32_t a, uint64_t v) override { put(a, v, 2); }
    void storeUnsignedInt(uint32_t a, uint64_t v) override { put(a, v, 2); }
    void storeUnsignedLong(uint32_t a, uint64_t v) override { put(a, v, 4); }
    void storeUnsignedLongLong(uint32_t a, uint64_t v) override { put(a, v, 8); }

    uint64_t read(uint32_t a, int size)
    {
        uint64_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | memory[a + i];
        return v;
    }
    std::string text(uint32_t a)
    {
        std::string s;
        while (memory.count(a) && memory[a])
            s.push_back(static_cast<char>(memory[a++]));
        return s;
    }
};

std::string format(const char *fmt, std::vector<Arg> args)
{
    ListArguments a(std::move(args));
    std::vector<char> buffer(4096);
    DebugIOOutput sink;
    sink.buffer = buffer.data();
    sink.limit = static_cast<uint32_t>(buffer.size());
    int64_t n = formatDebugIOPrintf(sink, fmt, a);
    EXPECT_EQ(n, static_cast<int64_t>(std::strlen(buffer.data())));
    return buffer.data();
}

struct PrintCase {
    const char *format;
    Arg argument;
    const char *expected;
};

const std::optional<std::string> Null;
const double Inf = INFINITY;

class PrintfCases : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintfCases, ProducesExpectedText)
{
    const PrintCase &c = GetParam();
    EXPECT_EQ(format(c.format, {c.argument}), c.expected) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PrintfCases,
    testing::Values(
        PrintCase{"%'ld", int64_t(1234567), "1,234,567"}, PrintCase{"%'d", int64_t(-1000), "-1,000"},
        PrintCase{"%'ld", int64_t(-1000), "-1,000"},
        PrintCase{"%^.3e", 12345.0, "12.345e+03"}, PrintCase{"%^e", 0.5, "500.000000e-03"},
        PrintCase{"%e", 0.0, "0.000000e+00"}, PrintCase{"%e", 1e100, "1.000000e+100"},
        PrintCase{"%E", -1.5e-7, "-1.500000E-07"},
        PrintCase{"%g", 100000.0, "100000"}, PrintCase{"%g", 1000000.0, "1e+06"},
        PrintCase{"%g", 0.0001, "0.0001"}, PrintCase{"%g", 0.00001, "1e-05"},
        PrintCase{"%#g", 1.5, "1.50000"}, PrintCase{"%g", 2.5, "2.5"}, PrintCase{"%G", 1e-10, "1E-10"},
        PrintCase{"%f", 1e20, "100000000000000000000.000000"},
        PrintCase{"%.20f", 0.1, "0.10000000000000000000"},
        PrintCase{"%+f", Inf, "+inf"}, PrintCase{"%5f", NAN, "  nan"}, PrintCase{"%F", -Inf, "-INF"},
        PrintCase{"%f", -0.0, "-0.000000"}, PrintCase{"%.0f", 2.0, "2"}, PrintCase{"%#.0f", 2.0, "2."},
        PrintCase{"%08.2f", -3.14159, "-0003.14"}, PrintCase{"%-8.1f|", 2.26, "2.3     |"},
        PrintCase{"%#x", int64_t(0), "0x0"}, PrintCase{"%#X", int64_t(255), "0XFF"},
        PrintCase{"%p", int64_t(0x1234), "00001234"}, PrintCase{"%#p", int64_t(0x1234), "#00001234"},
        PrintCase{"%s", Null, "(null)"}, PrintCase{"%.3s", Null, "(nu"},
        PrintCase{"%-4s|", std::optional<std::string>("ab"), "ab  |"},
        PrintCase{"%5d", int64_t(42), "   42"}, PrintCase{"%-5d|", int64_t(42), "42   |"},
        PrintCase{"%05d", int64_t(-42), "-0042"}, PrintCase{"% +f", 1.0, "+1.000000"},
        PrintCase{"%.0d", int64_t(0), ""}, PrintCase{"%#.0o", int64_t(0), "0"},
        PrintCase{"%u", int64_t(-1), "65535"}, PrintCase{"%hhd", int64_t(0x1ff), "-1"},
        PrintCase{"%lu", int64_t(-1), "4294967295"}, PrintCase{"%llx", int64_t(-1), "ffffffffffffffff"},
        PrintCase{"%lld", int64_t(INT64_MIN), "-9223372036854775808"},
        PrintCase{"%03c", int64_t('A'), "00A"}, PrintCase{"%y", int64_t(1), ""},
        PrintCase{"100%%", int64_t(0), "100%"}));

TEST(DebugIOPrintf, AgreesWithHostLibrary)
{
    // Conversions whose meaning the engine shares with C, over a spread of values.
    const char *integerFormats[] = {"%d", "%5d", "%-7d|", "%+d", "% d", "%.4d", "%08d", "%x", "%#o", "%#10.6x"};
    const int values[] = {0, 1, -1, 42, -32768, 32767, 1000};
    for (const char *f : integerFormats)
        for (int v : values) {
            // '#' keeps its prefix for 0 here, unlike C.
            if ((std::strchr(f, 'x') || std::strchr(f, 'o')) && (v < 0 || (v == 0 && std::strchr(f, '#'))))
                continue;
            char expected[64];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(format(f, {int64_t(v)}), expected) << f << " " << v;
        }
    const char *floatFormats[] = {"%f", "%.3f", "%12.4f", "%e", "%.2e", "%g", "%.3g", "%#g", "%+.1f", "%-12e|"};
    // Values below 10^17: above it the engine keeps 17 significant digits and C prints them all.
    const double doubles[] = {0.0, 1.0, -2.5, 3.14159265, 123456.789, 1e-3, 6.02e13, 9.9999, 0.5, 1e-7};
    for (const char *f : floatFormats)
        for (double v : doubles) {
            char expected[64];
            std::snprintf(expected, sizeof expected, f, v);
            EXPECT_EQ(format(f, {v}), expected) << f << " " << v;
        }
}

TEST(DebugIOPrintf, SinkKeepsTerminatorAndCountsEverything)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    DebugIOOutput sink;
    sink.buffer = buffer;
    sink.limit = 4;
    ListArguments a;
    EXPECT_EQ(formatDebugIOPrintf(sink, "abcdef", a), 6);
    EXPECT_STREQ(buffer, "abc");

    std::string seen;
    DebugIOOutput console;
    console.limit = 10;
    console.put = [&](int c) {
        seen.push_back(static_cast<char>(c));
        return 0;
    };
    ListArguments huge({int64_t(0x7fffffff), int64_t(7)});
    // A width near 2^31 is counted, not produced.
    EXPECT_EQ(formatDebugIOPrintf(console, "%*d", huge), 0x7fffffff);
    EXPECT_EQ(seen, std::string(10, ' '));
}

TEST(DebugIOPrintf, StarWidthAndPrecisionAndCountStores)
{
    EXPECT_EQ(format("%*d|", {int64_t(-4), int64_t(7)}), "7   |");
    EXPECT_EQ(format("%.*f", {int64_t(-1), 1.5}), "1.500000");
    EXPECT_EQ(format("%.*s", {int64_t(2), std::optional<std::string>("hello")}), "he");
    ListArguments a({std::optional<std::string>("abc")});
    char buffer[16];
    DebugIOOutput sink;
    sink.buffer = buffer;
    sink.limit = 16;
    formatDebugIOPrintf(sink, "%s%n--%ln%hhn", a);
    EXPECT_EQ(a.counts, (std::vector<int64_t>{3, 5}));
}

struct ScanResult {
    int result;
    ListArguments args;
    std::string rest;
};

ScanResult scan(const char *input, const char *fmt, std::vector<Arg> pointers)
{
    ScanResult r{0, ListArguments(std::move(pointers)), {}};
    DebugIOInput source;
    source.text = input;
    r.result = parseDebugIOScanf(source, fmt, r.args);
    r.rest = source.text;
    return r;
}

TEST(DebugIOScanf, IntegerBasesAndFailures)
{
    auto r = scan("0x1f", "%i", {int64_t(0x200)});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.args.read(0x200, 2), 31u);

    r = scan("0x1f", "%d", {int64_t(0x200)});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.args.read(0x200, 2), 0u);
    EXPECT_EQ(r.rest, "x1f");

    EXPECT_EQ(scan("0xg", "%x", {int64_t(0x200)}).result, 0);
    EXPECT_EQ(scan("", "%d", {int64_t(0x200)}).result, -1);
    EXPECT_EQ(scan("x", "%d", {int64_t(0x200)}).result, 0);
    EXPECT_EQ(scan("   ", "%d", {int64_t(0x200)}).result, -1);

    r = scan(" -017 12 ff 777", "%i %hd %x %lo", {int64_t(0x200), int64_t(0x210), int64_t(0x220), int64_t(0x230)});
    EXPECT_EQ(r.result, 4);
    EXPECT_EQ(r.args.read(0x200, 2), 0xfff1u); // -15 in octal
    EXPECT_EQ(r.args.read(0x210, 2), 12u);
    EXPECT_EQ(r.args.read(0x220, 2), 0xffu);
    EXPECT_EQ(r.args.read(0x230, 4), 0777u);

    r = scan("12345", "%3d%d", {int64_t(0x200), int64_t(0x210)});
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.args.read(0x200, 2), 123u);
    EXPECT_EQ(r.args.read(0x210, 2), 45u);

    r = scan("-1", "%lld", {int64_t(0x200)});
    EXPECT_EQ(r.args.read(0x200, 8), ~uint64_t(0));
}

TEST(DebugIOScanf, StringsCharactersLiteralsAndCounts)
{
    auto r = scan("abc", "%2s%s", {int64_t(0x100), int64_t(0x110)});
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.args.text(0x100), "ab");
    EXPECT_EQ(r.args.text(0x110), "c");

    r = scan("x=5, y", "x=%d,%c%c", {int64_t(0x100), int64_t(0x110), int64_t(0x120)});
    EXPECT_EQ(r.result, 3);
    EXPECT_EQ(r.args.read(0x110, 1), uint64_t(' '));
    EXPECT_EQ(r.args.read(0x120, 1), uint64_t('y'));

    r = scan("x=5", "y=%d", {int64_t(0x100)});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.rest, "x=5");

    r = scan("ab 7", "%*s %d%n", {int64_t(0x100), int64_t(0x110)});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.args.read(0x110, 2), 4u);

    EXPECT_EQ(scan("a", "%2c", {int64_t(0x100)}).result, -1);
    EXPECT_EQ(scan("7 1.5", "%d %f", {int64_t(0x100), int64_t(0x110)}).result, 1);
    EXPECT_EQ(scan("5%", "%d%%", {int64_t(0x100)}).result, 1);
}

TEST(DebugIOScanf, CallbackSourceGivesCharactersBack)
{
    std::string text = "42 rest";
    size_t pos = 0;
    DebugIOInput source;
    source.isString = false;
    source.read = [&] { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1; };
    source.unread = [&](int) { --pos; };
    ListArguments a({int64_t(0x100)});
    EXPECT_EQ(parseDebugIOScanf(source, "%d", a), 1);
    EXPECT_EQ(a.read(0x100, 2), 42u);
    EXPECT_EQ(text.substr(pos), " rest");
    EXPECT_EQ(digitValue('z', 36), 35);
    EXPECT_EQ(digitValue('a', 10), -1);
}

} // namespace
