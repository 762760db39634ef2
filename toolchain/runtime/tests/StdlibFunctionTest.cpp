// The general utilities of stdlib.h on the target against the host's C library: C programs
// compiled by mccomp convert tables of texts, sort and search, draw pseudo-random numbers and
// work the heap, and print what they got; the host works out the same with its own functions,
// within the target's type widths (16-bit int, 32-bit long).
#include "RuntimeTestSupport.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const QStringList StdlibIncludes = {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")};

// A C string literal of the text, with every byte escaped that needs it.
std::string stdlibQuoted(const std::string &text)
{
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            s += '\\', s += c;
        else if (c == '\n')
            s += "\\n";
        else if (c == '\t')
            s += "\\t";
        else
            s += c;
    }
    return s + "\"";
}

std::string stdlibTextTable(const char *name, const std::vector<std::string> &texts)
{
    std::string s = "static const char *const " + std::string(name) + "[] = {\n";
    for (const std::string &t : texts)
        s += "    " + stdlibQuoted(t) + ",\n";
    return s + "};\n";
}

const std::vector<std::string> StdlibIntegerTexts = {
    "0",          "123",         "-123",        "  +42xyz",    "0x1F",        "0X1f",        "017",
    "zz",         "",            "   ",         "-",           "+",           "2147483647",  "2147483648",
    "-2147483648", "-2147483649", "4294967295", "4294967296",  "99999999999", "0x",          "0xg",
    "1e5",        "\t\n-0",      "-0x80000000", "7fffffff",    "Zz9",         "-1",          "101019",
    "  -077",     "0x7FFFFFFF1", "--5",         "+-5",         "1_000"};
const int StdlibIntegerBases[] = {0, 2, 8, 10, 16, 36};

// strtol and strtoul as the target's 32-bit long computes them, from the host's 64-bit ones.
struct StdlibConverted {
    unsigned long long value;
    long offset;
    bool range;
};

StdlibConverted stdlibHostStrtol(const std::string &text, int base)
{
    char *end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, base);
    bool range = errno == ERANGE;
    if (v > INT32_MAX)
        v = INT32_MAX, range = true;
    if (v < INT32_MIN)
        v = INT32_MIN, range = true;
    return {uint32_t(int32_t(v)), end - text.c_str(), range};
}

StdlibConverted stdlibHostStrtoul(const std::string &text, int base)
{
    const char *p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p == '+' || *p == '-' || std::isspace(static_cast<unsigned char>(*p)))
        return {0, 0, false};
    char *end = nullptr;
    errno = 0;
    unsigned long long m = std::strtoull(p, &end, base);
    if (end == p)
        return {0, 0, false};
    if (errno == ERANGE || m > UINT32_MAX)
        return {UINT32_MAX, end - text.c_str(), true};
    return {negative ? uint32_t(0u - uint32_t(m)) : uint32_t(m), end - text.c_str(), false};
}

class StdlibFunctions : public testing::TestWithParam<std::string> {
protected:
    RuntimeVariant variant() const
    {
        RuntimeVariant v;
        v.extension = GetParam();
        return v;
    }
};

TEST_P(StdlibFunctions, IntegerConversionsAgreeWithTheHost)
{
    RuntimeProgram target(variant());
    std::string source = "#include <stdio.h>\n#include <stdlib.h>\n#include <errno.h>\n";
    source += stdlibTextTable("texts", StdlibIntegerTexts);
    source += R"(
static const int bases[] = {0, 2, 8, 10, 16, 36};
int main(void)
{
    unsigned i, j;
    char *end;
    for (i = 0; i < sizeof texts / sizeof texts[0]; i++) {
        for (j = 0; j < sizeof bases / sizeof bases[0]; j++) {
            long l;
            unsigned long u;
            errno = 0;
            l = strtol(texts[i], &end, bases[j]);
            printf("%lx %d %d ", (unsigned long)l, (int)(end - texts[i]), errno == ERANGE);
            errno = 0;
            u = strtoul(texts[i], &end, bases[j]);
            printf("%lx %d %d\n", u, (int)(end - texts[i]), errno == ERANGE);
        }
        printf("%d %ld\n", atoi(texts[i]), atol(texts[i]));
    }
    return 0;
}
)";
    ASSERT_TRUE(target.buildC(source, StdlibIncludes)) << target.errors;
    const auto result = target.run({}, 100000000);
    ASSERT_TRUE(result.exited) << result.output;
    std::istringstream lines(result.output);
    for (const std::string &text : StdlibIntegerTexts) {
        for (int base : StdlibIntegerBases) {
            const StdlibConverted l = stdlibHostStrtol(text, base);
            const StdlibConverted u = stdlibHostStrtoul(text, base);
            std::ostringstream expected;
            expected << std::hex << l.value << std::dec << " " << l.offset << " " << l.range << " " << std::hex
                     << u.value << std::dec << " " << u.offset << " " << u.range;
            std::string line;
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line, expected.str()) << "strtol/strtoul(\"" << text << "\", " << base << ")";
        }
        const long long l = int32_t(stdlibHostStrtol(text, 10).value);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, std::to_string(int16_t(l)) + " " + std::to_string(l)) << "atoi/atol(\"" << text << "\")";
    }
}

// Texts of values spread over the whole range, written with 17, 15 and 7 significant digits,
// the same on every run, after the hand-picked ones.
std::vector<std::string> stdlibSpreadTexts(std::vector<std::string> texts)
{
    std::mt19937_64 random(1983);
    for (int i = 0; i < 60; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, 8);
        if (!std::isfinite(value))
            continue;
        for (const char *format : {"%.17g", "%.15g", "%.6e"}) {
            char text[40];
            std::snprintf(text, sizeof text, format, value);
            texts.push_back(text);
        }
    }
    return texts;
}

const std::vector<std::string> StdlibFloatTexts = stdlibSpreadTexts({
    "0", "1", "-1.5", "3.14159", "  2.5e10xyz", "1e-5", ".5", "5.", "-0", "1e308", "1e309", "-1e-330",
    "4.9e-324", "2.2250738585072014e-308", "123456789012345678901234567890", "0.000000000000000000000000000001",
    "1.7976931348623157e308", "abc", "", "e5", "1e", "1e+", "-.e1", "6.02214076e23", "1.0000000000000002", "0.1",
    "1e22", "1e23", "9007199254740993", "3.4028234663852886e38", "1.17549435e-38", "1e39", "1e-46", "+.25E+2",
    "0.30000000000000004", "12345.6789e-3", "1e0000000000000000000000002", "7.e-1x"});

uint64_t stdlibFloatBits(double value, bool single)
{
    if (single) {
        const float f = float(value);
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    }
    uint64_t b;
    std::memcpy(&b, &value, 8);
    return b;
}

TEST_P(StdlibFunctions, StrtodAndAtofRoundLikeTheHost)
{
    const bool single = variant().singleDouble();
    RuntimeProgram target(variant());
    std::string source = "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <errno.h>\n";
    source += stdlibTextTable("texts", StdlibFloatTexts);
    source += single ? "typedef unsigned long bits;\n#define BITS \"%lx\"\n"
                     : "typedef unsigned long long bits;\n#define BITS \"%llx\"\n";
    source += R"(
int main(void)
{
    unsigned i;
    char *end;
    for (i = 0; i < sizeof texts / sizeof texts[0]; i++) {
        double v, w;
        bits b, c;
        errno = 0;
        v = strtod(texts[i], &end);
        memcpy(&b, &v, sizeof b);
        printf(BITS " %d %d ", b, (int)(end - texts[i]), errno == ERANGE);
        w = atof(texts[i]);
        memcpy(&c, &w, sizeof c);
        printf("%d\n", b == c);
    }
    return 0;
}
)";
    ASSERT_TRUE(target.buildC(source, StdlibIncludes)) << target.errors;
    const auto result = target.run({}, 200000000);
    ASSERT_TRUE(result.exited) << result.output;
    std::istringstream lines(result.output);
    for (const std::string &text : StdlibFloatTexts) {
        char *end = nullptr;
        errno = 0;
        const double expected = single ? double(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
        const bool range = errno == ERANGE;
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        uint64_t got = 0;
        long offset = 0;
        int gotRange = 0, sameAsAtof = 0;
        fields >> std::hex >> got >> std::dec >> offset >> gotRange >> sameAsAtof;
        const uint64_t want = stdlibFloatBits(expected, single);
        // Rounded correctly, in both double sizes.
        const long long distance = (long long)(got - want);
        EXPECT_EQ(distance, 0) << "strtod(\"" << text << "\"): 0x" << std::hex << got << " against 0x"
                                            << want;
        EXPECT_EQ(offset, end - text.c_str()) << "end of strtod(\"" << text << "\")";
        // The host also reports results below the normal range; both agree on overflow and on
        // values that vanish.
        if (std::isinf(expected) || (expected == 0.0 && range)) {
            EXPECT_EQ(gotRange != 0, range) << "ERANGE of strtod(\"" << text << "\")";
        }
        EXPECT_EQ(sameAsAtof, 1) << "atof(\"" << text << "\")";
    }
}

TEST_P(StdlibFunctions, ArithmeticSortingSearchingAndRandomNumbers)
{
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(R"(
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static const int numerators[] = {7, -7, 7, -7, 0, 32767, -32767, -32768, 1, 100};
static const int denominators[] = {2, 2, -2, -2, 5, 10, 3, 7, 1, -9};
static const long longNumerators[] = {7L, -7L, 2147483647L, -2147483647L - 1, 123456789L, -1000000L};
static const long longDenominators[] = {-2L, 3L, 10L, 7L, -1000L, 999L};
static int values[] = {42, -5, 17, 0, 99, -32768, 32767, 17, 3, 8, -1, 64, 5, 5, 1000, -200, 7, 12, 31, 2};
struct pair { char name[6]; int key; };
static struct pair pairs[] = {{"pear", 3}, {"fig", 1}, {"plum", 4}, {"kiwi", 0}, {"lime", 2}};
static int byValue(const void *a, const void *b)
{
    int x = *(const int *)a, y = *(const int *)b;
    return x < y ? -1 : x > y;
}
static int byName(const void *a, const void *b)
{
    return strcmp(((const struct pair *)a)->name, ((const struct pair *)b)->name);
}
int main(void)
{
    unsigned i;
    int key;
    for (i = 0; i < sizeof numerators / sizeof numerators[0]; i++) {
        div_t d = div(numerators[i], denominators[i]);
        printf("%d %d %d\n", abs(numerators[i] == -32768 ? -32767 : numerators[i]), d.quot, d.rem);
    }
    for (i = 0; i < sizeof longNumerators / sizeof longNumerators[0]; i++) {
        ldiv_t d = ldiv(longNumerators[i], longDenominators[i]);
        printf("%ld %ld %ld\n", labs(longNumerators[i] < -2147483647L ? 5L : longNumerators[i]), d.quot, d.rem);
    }
    qsort(values, sizeof values / sizeof values[0], sizeof values[0], byValue);
    for (i = 0; i < sizeof values / sizeof values[0]; i++)
        printf("%d ", values[i]);
    printf("\n");
    for (key = -3; key <= 20; key += 1) {
        int *found = bsearch(&key, values, sizeof values / sizeof values[0], sizeof values[0], byValue);
        printf("%d", found ? *found == key : 0);
    }
    printf("\n");
    qsort(pairs, 5, sizeof pairs[0], byName);
    for (i = 0; i < 5; i++)
        printf("%s=%d ", pairs[i].name, pairs[i].key);
    printf("\n");
    qsort(values, 0, sizeof values[0], byValue);
    qsort(values, 1, sizeof values[0], byValue);
    for (i = 0; i < 5; i++)
        printf("%d ", rand());
    srand(12345);
    for (i = 0; i < 5; i++)
        printf("%d ", rand());
    srand(1);
    printf("%d\n", rand());
    return 0;
}
)",
                              StdlibIncludes))
        << target.errors;
    const auto result = target.run({}, 100000000);
    ASSERT_TRUE(result.exited) << result.output;

    std::ostringstream expected;
    const int numerators[] = {7, -7, 7, -7, 0, 32767, -32767, -32768, 1, 100};
    const int denominators[] = {2, 2, -2, -2, 5, 10, 3, 7, 1, -9};
    for (size_t i = 0; i < std::size(numerators); ++i) {
        const std::div_t d = std::div(numerators[i], denominators[i]);
        expected << std::abs(numerators[i] == -32768 ? -32767 : numerators[i]) << " " << d.quot << " " << d.rem << "\n";
    }
    const long long longNumerators[] = {7, -7, 2147483647LL, -2147483648LL, 123456789, -1000000};
    const long long longDenominators[] = {-2, 3, 10, 7, -1000, 999};
    for (size_t i = 0; i < std::size(longNumerators); ++i) {
        const std::lldiv_t d = std::lldiv(longNumerators[i], longDenominators[i]);
        expected << std::llabs(longNumerators[i] < -2147483647LL ? 5 : longNumerators[i]) << " " << d.quot << " "
                 << d.rem << "\n";
    }
    std::vector<int> values = {42, -5, 17, 0, 99, -32768, 32767, 17, 3, 8, -1, 64, 5, 5, 1000, -200, 7, 12, 31, 2};
    std::qsort(values.data(), values.size(), sizeof(int), [](const void *a, const void *b) {
        const int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
        return x < y ? -1 : x > y;
    });
    for (int v : values)
        expected << v << " ";
    expected << "\n";
    for (int key = -3; key <= 20; ++key)
        expected << (std::binary_search(values.begin(), values.end(), key) ? 1 : 0);
    expected << "\nfig=1 kiwi=0 lime=2 pear=3 plum=4 \n";
    // The C standard's example generator, which rand follows.
    uint32_t next = 1;
    auto reference = [&next] {
        next = next * 1103515245u + 12345u;
        return int((next >> 16) & 32767u);
    };
    for (int i = 0; i < 5; ++i)
        expected << reference() << " ";
    next = 12345;
    for (int i = 0; i < 5; ++i)
        expected << reference() << " ";
    next = 1;
    expected << reference() << "\n";
    EXPECT_EQ(result.output, expected.str());
}

// The heap: blocks that keep their contents through frees and moves, freed neighbours merging
// into room for a larger block, calloc's zeros and overflow check, and the null pointer once
// the free RAM is used up, with every block between the data and the stack.
const char *const StdlibHeapProgram = R"(
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
extern char __end_UDATA0[];
static char *blocks[400];
static int check(char *p, unsigned n, int seed)
{
    unsigned i;
    for (i = 0; i < n; i++)
        if (p[i] != (char)(seed + i))
            return 0;
    return 1;
}
static void fill(char *p, unsigned n, int seed)
{
    unsigned i;
    for (i = 0; i < n; i++)
        p[i] = (char)(seed + i);
}
int main(void)
{
    char local;
    unsigned i, count, good = 1;
    char *p, *q, *big;
    int *zeros;
    for (i = 0; i < 20; i++) {
        blocks[i] = malloc(i * 7 + 1);
        fill(blocks[i], i * 7 + 1, i);
    }
    for (i = 0; i < 20; i += 2)
        free(blocks[i]);
    for (i = 1; i < 20; i += 2) {
        good &= check(blocks[i], i * 7 + 1, i);
        blocks[i] = realloc(blocks[i], i * 13 + 40);
        good &= check(blocks[i], i * 7 + 1, i);
        fill(blocks[i], i * 13 + 40, i + 1);
    }
    for (i = 1; i < 20; i += 2) {
        good &= check(blocks[i], i * 13 + 40, i + 1);
        blocks[i] = realloc(blocks[i], 3);
        good &= check(blocks[i], 3, i + 1);
        free(blocks[i]);
    }
    zeros = calloc(50, sizeof(int));
    for (i = 0; i < 50; i++)
        good &= zeros[i] == 0;
    free(zeros);
    printf("%d %d %d %d\n", good, calloc(30000, 3) == NULL, malloc(65535U) == NULL, realloc(NULL, 4) != NULL);
    for (count = 0; count < 400; count++) {
        blocks[count] = malloc(100);
        if (!blocks[count])
            break;
        if (blocks[count] < __end_UDATA0 || blocks[count] + 100 > &local)
            good = 0;
        memset(blocks[count], count, 100);
    }
    for (i = 0; i < count; i++) {
        unsigned j;
        for (j = 0; j < 100; j++)
            good &= blocks[i][j] == (char)i;
    }
    for (i = 0; i < count; i++)
        free(blocks[count - 1 - i]);
    big = malloc(count * 100);
    p = malloc(10);
    q = malloc(0);
    printf("%u %d %d %d %d\n", count, good, big != NULL, p != NULL && p != q, q != NULL);
    free(NULL);
    return 0;
}
)";

TEST_P(StdlibFunctions, TheHeapTakesTheFreeRamUpToTheStack)
{
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(StdlibHeapProgram, StdlibIncludes)) << target.errors;
    const auto result = target.run({}, 100000000);
    ASSERT_TRUE(result.exited) << result.output;
    std::istringstream lines(result.output);
    std::string first, second;
    ASSERT_TRUE(std::getline(lines, first) && std::getline(lines, second)) << result.output;
    EXPECT_EQ(first, "1 1 1 1");
    unsigned count = 0;
    std::istringstream fields(second);
    fields >> count;
    // The test links RAM at 0x1100-0x30FF: after the program's data (under 1 KB) most of the
    // 8 KB is heap, less the stack's share.
    EXPECT_GT(count, 60u) << second;
    EXPECT_LT(count, 81u) << second;
    EXPECT_EQ(second.substr(second.find(' ')), " 1 1 1 1");
}

TEST_P(StdlibFunctions, TheLinksHeapSizeBoundsTheHeap)
{
    RuntimeProgram target(variant());
    target.linkExtras << "-Dheap_size=1024";
    ASSERT_TRUE(target.buildC(R"(
#include <stdio.h>
#include <stdlib.h>
static char *blocks[20];
int main(void)
{
    unsigned count, i;
    for (count = 0; count < 20 && (blocks[count] = malloc(100)) != NULL; count++)
        ;
    for (i = 0; i < count; i++)
        free(blocks[i]);
    printf("%u %d", count, malloc(1018) != NULL);
    printf(" %d", malloc(2) != NULL);
    printf(" %d\n", malloc(2) == NULL);
    return 0;
}
)",
                              StdlibIncludes))
        << target.errors;
    const auto result = target.run({}, 100000000);
    ASSERT_TRUE(result.exited) << result.output;
    // 1024 bytes hold ten blocks of 100 bytes and their size words (102 bytes each); freed, they
    // merge into one block of 1020 bytes, and the last 4 bytes hold one more small block.
    EXPECT_EQ(result.output, "10 1 1 1\n");
}

TEST_P(StdlibFunctions, ExitCallsTheAtexitFunctionsLastFirstAndAbortNone)
{
    const char *const source = R"(
#include <stdio.h>
#include <stdlib.h>
static void first(void) { printf("first\n"); }
static void second(void) { printf("second\n"); }
static void again(void) { printf("again\n"); }
int main(void)
{
    int i;
    atexit(first);
    atexit(second);
    for (i = 2; i < 32; i++)
        if (atexit(again) != 0)
            printf("refused %d\n", i);
    printf("%d\n", atexit(again));
    if (ABORT)
        abort();
    return 3;
}
)";
    for (const int abort : {0, 1}) {
        RuntimeProgram target(variant());
        ASSERT_TRUE(target.buildC(source, {StdlibIncludes.front(), QStringLiteral("-DABORT=%1").arg(abort)}))
            << target.errors;
        const auto result = target.run();
        ASSERT_TRUE(result.exited) << result.output;
        std::string expected = "-1\n";
        if (!abort) {
            for (int i = 2; i < 32; ++i)
                expected += "again\n";
            expected += "second\nfirst\n";
        }
        EXPECT_EQ(result.output, expected);
        EXPECT_EQ(result.status, abort ? 134 : 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, StdlibFunctions,
                         testing::Values("_soft_double", "_soft_single", "_hw32_double_cpux", "_hw16_single_cpux_64k"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
