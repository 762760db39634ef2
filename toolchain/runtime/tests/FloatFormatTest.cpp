// The floating conversions of sprintf on the target against the host's snprintf: a C program
// compiled by mccomp formats a table of values in every conversion, in both double sizes.
#include "RuntimeTestSupport.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

// Zeros of both signs, subnormals, the ends of both formats, infinities and NaNs, halfway cases
// of the rounding, and values with long exact expansions.
const double Values[] = {0.0, -0.0, 5e-324, 2.5e-310, 2.2250738585072014e-308, 1.401298464324817e-45,
                         1.1754943508222875e-38, 1e-300, 1e-5, 0.1, 1.0 / 3, -2.0 / 3, 0.125, 0.375, 2.5, 3.5,
                         -2.5, 0.5, 1.5, 0.05, 0.15, 9.5, 999.5, 99999.95, 123456789.0, 12345.678, 65536.0,
                         1e21, 1e300, 1.7976931348623157e308, 3.4028234663852886e38, -1.0, 7e-4, 6e-4,
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};

const char *const Formats[] = {"%f",     "%.0f",   "%.1f",    "%.2f",   "%.10f",  "%#.0f",  "%F",    "%e",
                               "%.0e",   "%#.0e",  "%.3E",    "%.20e",  "%g",     "%G",     "%.3g",   "%.0g",
                               "%#g",    "%.17g",  "%+.3e",   "% f",    "%+ g",   "%012.3f", "%-12.3e|", "%014g",
                               "%10.4g", "%-8G|",  "%+08.2f", "%.40f"};

// The value as the target's double holds it: itself, or rounded to float with -msd.
uint64_t targetBits(double value, bool single)
{
    if (single) {
        const float f = float(value);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return bits;
}

double hostValue(double value, bool single) { return single ? double(float(value)) : value; }

class FloatFormat : public testing::TestWithParam<std::string> {};

TEST_P(FloatFormat, EveryConversionMatchesTheHost)
{
    RuntimeVariant variant;
    variant.extension = GetParam();
    const bool single = variant.singleDouble();
    RuntimeProgram target(variant);

    std::ostringstream source;
    source << "#include <stdio.h>\n#include <string.h>\n";
    source << (single ? "static const unsigned long bits[] = {\n" : "static const unsigned long long bits[] = {\n");
    for (double v : Values)
        source << "    0x" << std::hex << targetBits(v, single) << std::dec << (single ? "UL,\n" : "ULL,\n");
    source << "};\nstatic const char *const formats[] = {\n";
    for (const char *f : Formats)
        source << "    \"" << f << "\",\n";
    source << R"(};
static char text[400];
int main(void)
{
    unsigned i, j;
    for (i = 0; i < sizeof bits / sizeof bits[0]; i++)
        for (j = 0; j < sizeof formats / sizeof formats[0]; j++) {
            double v;
            int n;
            memcpy(&v, &bits[i], sizeof v);
            n = sprintf(text, formats[j], v);
            printf("%s|%d\n", text, n);
        }
    return 0;
}
)";
    ASSERT_TRUE(target.buildC(source.str(), {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")})) << target.errors;
    const auto result = target.run({}, 400000000);
    ASSERT_TRUE(result.exited) << result.output;

    std::istringstream lines(result.output);
    for (double value : Values)
        for (const char *format : Formats) {
            char expected[400];
            const int n = std::snprintf(expected, sizeof expected, format, hostValue(value, single));
            std::string line;
            ASSERT_TRUE(std::getline(lines, line)) << "output ends before " << format << " of " << value;
            EXPECT_EQ(line, std::string(expected) + "|" + std::to_string(n)) << format << " of " << value;
        }
}

// printf is formatted by the debug I/O host, sprintf on the target: for values of ordinary length
// (no exact ties, at most 16 significant digits asked for, no sign flags on infinities) both
// print the same text.
TEST_P(FloatFormat, ConsoleAndMemoryAgree)
{
    RuntimeVariant variant;
    variant.extension = GetParam();
    RuntimeProgram target(variant);
    ASSERT_TRUE(target.buildC(R"(
#include <stdio.h>
static const double values[] = {0.0, -0.0, 1.5, -2.25, 0.1, 1.0 / 3, 123456789.0, 1e-5, 65536.0, 3.14159,
                                1e10, 1.0 / 0.0};
static const char *const formats[] = {"%f", "%e", "%g", "%.3f", "%10.2e", "%-10G|", "%+.4g", "%#.0f",
                                      "%08.3f", "%.0e", "%E", "%.12g"};
static char text[100];
int main(void)
{
    unsigned i, j;
    for (i = 0; i < sizeof values / sizeof values[0]; i++)
        for (j = 0; j < sizeof formats / sizeof formats[0]; j++) {
            sprintf(text, formats[j], values[i]);
            printf("%s\n", text);
            printf(formats[j], values[i]);
            printf("\n");
        }
    return 0;
}
)",
                              {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")}))
        << target.errors;
    const auto result = target.run({}, 100000000);
    ASSERT_TRUE(result.exited) << result.output;
    std::istringstream lines(result.output);
    int pairs = 0;
    for (std::string memory, console; std::getline(lines, memory) && std::getline(lines, console); ++pairs)
        EXPECT_EQ(console, memory);
    EXPECT_EQ(pairs, 12 * 12);
}

INSTANTIATE_TEST_SUITE_P(Variants, FloatFormat,
                         testing::Values("_soft_double", "_soft_single", "_hw32_double_cpux", "_hw16_single_cpux_64k"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
