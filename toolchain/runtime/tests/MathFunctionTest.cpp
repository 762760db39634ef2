// The functions of math.h on the target against the host's libm: a C program compiled by mccomp
// computes each function over a table of arguments and prints the bits of the results, which
// must lie within a few units in the last place of the host's, in both double sizes and for the
// float functions.
#include "RuntimeTestSupport.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const double MathInfinity = std::numeric_limits<double>::infinity();
const double MathNotANumber = std::numeric_limits<double>::quiet_NaN();

// One function of one argument, its arguments, and how many ulps it may be off.
struct MathUnaryCase {
    const char *name;
    double (*host)(double);
    float (*hostFloat)(float);
    std::vector<double> arguments;
    int ulps;
};

const std::vector<double> MathTrigArguments = {0.0, -0.0, 1e-9, 0.1, -0.5, 0.7853981633974483, 1.0, 1.5707963267948966,
                                           2.0, -3.0, 3.141592653589793, 4.5, 10.0, -100.0, 1000.5, 12345.678};
const std::vector<double> MathUnitArguments = {0.0, -0.0, 1e-8, 0.1, -0.25, 0.5, -0.5, 0.7, 0.9, -0.99, 0.999999, 1.0,
                                           -1.0, 1.5, MathNotANumber};
const std::vector<double> MathPositiveArguments = {1e-300, 1e-30, 2.5e-10, 0.001, 0.1, 0.5, 0.7, 0.9999999, 1.0,
                                               1.0000001, 2.0, 2.718281828459045, 10.0, 100.0, 1000.0, 123456.789,
                                               1e30, 1e300, MathInfinity, 0.0, -1.0, MathNotANumber};
// Arguments spread over the whole range of exponents, the same on every run.
std::vector<double> mathSpreadArguments(std::vector<double> fixed)
{
    std::mt19937_64 random(83);
    for (int i = 0; i < 120; ++i) {
        const uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFULL;
        double value;
        std::memcpy(&value, &bits, 8);
        if (std::isfinite(value))
            fixed.push_back(value);
    }
    return fixed;
}

const std::vector<double> MathRootArguments = mathSpreadArguments({2.0, 3.0, 5.0, 0.3, 1e-310, 5e-324, 4503599627370497.0,
                                               1.0000000000000002, 0.9999999999999999, 1.7976931348623157e308,
                                               0.0, -0.0, 2.2250738585072014e-308, 1e-45, 3.4e38, 12345678.9,
                                               0.0625, 7e-12, -4.0, MathInfinity});
const std::vector<double> MathExpArguments = {0.0, -0.0, 1e-10, 0.5, -0.5, 1.0, -1.0, 2.302585092994046, 10.0, -10.0,
                                          50.5, -87.0, 88.0, 700.0, -700.0, 709.0, 710.0, -746.0, MathInfinity, -MathInfinity};
const std::vector<double> MathRoundingArguments = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.5, -2.5, 123.456,
                                               -123.456, 4503599627370495.5, 1e20, -1e20, 1e-310, -1e-310, 8388607.5,
                                               MathInfinity, -MathInfinity};
const std::vector<double> MathHyperbolicArguments = {0.0, -0.0, 1e-9, 0.1, -0.4, 0.5, 0.9, 1.0, -2.0, 5.0, 10.0, -20.0, 25.0,
                                                 80.0, 700.0, 710.0, -710.5};
const std::vector<double> MathAtanArguments = {0.0, -0.0, 1e-9, 0.1, 0.2679, 0.3, -0.5, 1.0, -1.0, 1.7320508, 3.0, -10.0,
                                           1e10, -1e300, MathInfinity, -MathInfinity};

const MathUnaryCase MathUnaryCases[] = {
    {"sqrt", std::sqrt, std::sqrt, MathPositiveArguments, 0},
    {"sqrt", std::sqrt, std::sqrt, MathRootArguments, 0},
    {"exp", std::exp, std::exp, MathExpArguments, 1},
    {"log", std::log, std::log, MathPositiveArguments, 1},
    {"log10", std::log10, std::log10, MathPositiveArguments, 1},
    {"sin", std::sin, std::sin, MathTrigArguments, 1},
    {"cos", std::cos, std::cos, MathTrigArguments, 1},
    {"tan", std::tan, std::tan, MathTrigArguments, 1},
    {"asin", std::asin, std::asin, MathUnitArguments, 1},
    {"acos", std::acos, std::acos, MathUnitArguments, 1},
    {"atan", std::atan, std::atan, MathAtanArguments, 1},
    {"sinh", std::sinh, std::sinh, MathHyperbolicArguments, 1},
    {"cosh", std::cosh, std::cosh, MathHyperbolicArguments, 1},
    {"tanh", std::tanh, std::tanh, MathHyperbolicArguments, 1},
    {"fabs", std::fabs, std::fabs, MathRoundingArguments, 0},
    {"floor", std::floor, std::floor, MathRoundingArguments, 0},
    {"ceil", std::ceil, std::ceil, MathRoundingArguments, 0},
};

// One function of two arguments.
struct MathBinaryCase {
    const char *name;
    double (*host)(double, double);
    float (*hostFloat)(float, float);
    std::vector<std::pair<double, double>> arguments;
    int ulps;
};

const MathBinaryCase MathBinaryCases[] = {
    {"atan2", std::atan2, std::atan2,
     {{0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {1.0, 0.0}, {-1.0, 0.0}, {1.0, 1.0}, {-1.0, -1.0}, {1.0, -2.0},
      {3.0, 4.0}, {-5.0, 0.5}, {1e-300, 1e300}, {MathInfinity, 1.0}, {1.0, -MathInfinity}, {MathInfinity, -MathInfinity}},
     1},
    {"pow", std::pow, std::pow,
     {{2.0, 10.0}, {2.0, 0.5}, {10.0, 20.0}, {10.0, -5.0}, {1.5, 2.5}, {0.5, -3.0}, {-2.0, 3.0}, {-2.0, 4.0},
      {-8.0, 1.0 / 3}, {0.0, 2.0}, {-0.0, 3.0}, {0.0, -1.0}, {1.0, MathNotANumber}, {MathNotANumber, 0.0}, {3.0, 200.0},
      {1.0000001, 1e6}, {7.0, -0.25}, {123.456, 3.21}, {2.0, 1100.0}, {2.0, -1100.0}, {0.9, MathInfinity}},
     1},
    {"fmod", std::fmod, std::fmod,
     {{5.5, 2.0}, {-5.5, 2.0}, {5.5, -2.0}, {1e20, 3.0}, {1.0, 1e-300}, {0.0, 1.0}, {-0.0, 1.0}, {3.0, 3.0},
      {2.0, 3.0}, {1.0, 0.0}, {MathInfinity, 1.0}, {1.0, MathInfinity}, {1e300, 1e-300}, {6.283185307179586, 3.141592653589793}},
     0},
};

// Bits of a value as the target holds it, and the distance of two values in ulps (NaNs of any
// kind are equal to each other, zeros of opposite sign are one apart).
uint64_t mathBitsOf(double value, bool single)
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

double mathValueOf(uint64_t bits, bool single)
{
    if (single) {
        float f;
        const uint32_t b = uint32_t(bits);
        std::memcpy(&f, &b, 4);
        return f;
    }
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

long long mathUlpDistance(uint64_t a, uint64_t b, bool single)
{
    const double x = mathValueOf(a, single), y = mathValueOf(b, single);
    if (std::isnan(x) || std::isnan(y))
        return std::isnan(x) && std::isnan(y) ? 0 : std::numeric_limits<long long>::max();
    const int width = single ? 32 : 64;
    const uint64_t sign = uint64_t(1) << (width - 1);
    auto ordered = [&](uint64_t v) { return (v & sign) ? -(long long)(v & (sign - 1)) - 1 : (long long)v; };
    const long long d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

std::string mathLiteral(double value, bool single)
{
    std::ostringstream s;
    s << "0x" << std::hex << mathBitsOf(value, single) << (single ? "UL" : "ULL");
    return s.str();
}

// The target program: each table of arguments as bits, each function applied to each argument,
// one line of result bits per call, with errno after it.
std::string mathMathProgram(bool single, bool floats)
{
    const char *type = floats ? "float" : "double";
    const char *bitsType = single || floats ? "unsigned long" : "unsigned long long";
    const char *format = single || floats ? "%lx %d\\n" : "%llx %d\\n";
    const char *suffix = floats ? "f" : "";
    std::ostringstream s;
    s << "#include <math.h>\n#include <errno.h>\n#include <stdio.h>\n#include <string.h>\n";
    s << "typedef " << type << " real;\ntypedef " << bitsType << " bits;\n";
    s << "static void show(real v)\n{\n    bits b;\n    memcpy(&b, &v, sizeof b);\n    printf(\"" << format
      << "\", b, errno);\n    errno = 0;\n}\n";
    s << "static real from(bits b)\n{\n    real v;\n    memcpy(&v, &b, sizeof v);\n    return v;\n}\n";
    int table = 0;
    for (const MathUnaryCase &c : MathUnaryCases) {
        s << "static const bits u" << table++ << "[] = {";
        for (double a : c.arguments)
            s << mathLiteral(a, single || floats) << ", ";
        s << "};\n";
    }
    table = 0;
    for (const MathBinaryCase &c : MathBinaryCases) {
        s << "static const bits b" << table++ << "[] = {";
        for (const auto &[a, b] : c.arguments)
            s << mathLiteral(a, single || floats) << ", " << mathLiteral(b, single || floats) << ", ";
        s << "};\n";
    }
    s << "static const bits fr[] = {";
    for (double a : MathRoundingArguments)
        s << mathLiteral(a, single || floats) << ", ";
    s << "};\n";
    s << "int main(void)\n{\n    unsigned i;\n    int e;\n    real w;\n    errno = 0;\n";
    table = 0;
    for (const MathUnaryCase &c : MathUnaryCases) {
        s << "    for (i = 0; i < sizeof u" << table << " / sizeof u" << table << "[0]; i++)\n        show(" << c.name
          << suffix << "(from(u" << table << "[i])));\n";
        ++table;
    }
    table = 0;
    for (const MathBinaryCase &c : MathBinaryCases) {
        s << "    for (i = 0; i < sizeof b" << table << " / sizeof b" << table << "[0]; i += 2)\n        show(" << c.name
          << suffix << "(from(b" << table << "[i]), from(b" << table << "[i + 1])));\n";
        ++table;
    }
    s << "    for (i = 0; i < sizeof fr / sizeof fr[0]; i++) {\n"
      << "        show(frexp" << suffix << "(from(fr[i]), &e));\n        printf(\"%d\\n\", e);\n"
      << "        show(modf" << suffix << "(from(fr[i]), &w));\n        show(w);\n"
      << "        show(ldexp" << suffix << "(from(fr[i]), 3));\n        show(ldexp" << suffix << "(from(fr[i]), -1040));\n"
      << "        show(ldexp" << suffix << "(from(fr[i]), 1000));\n    }\n";
    s << "    return 0;\n}\n";
    return s.str();
}

struct MathRun {
    std::istringstream lines;
    bool single;
    bool floats;
};

// The next result line: its bits and the errno the target reported with it.
bool mathNextResult(MathRun &run, uint64_t *bits, int *error)
{
    std::string line;
    if (!std::getline(run.lines, line))
        return false;
    std::istringstream fields(line);
    fields >> std::hex >> *bits >> std::dec >> *error;
    return true;
}

// The next result within ulps of the host's, and errno as the host left it: EDOM alike, and
// ERANGE alike where the result overflowed or vanished (the host also reports results below the
// normal range, which the target does not).
void mathExpectNear(MathRun &run, double expected, int ulps, const std::string &what, int hostErrno = -1)
{
    uint64_t got = 0;
    int error = 0;
    ASSERT_TRUE(mathNextResult(run, &got, &error)) << "output ends before " << what;
    const bool narrow = run.single || run.floats;
    const uint64_t want = mathBitsOf(expected, narrow);
    EXPECT_LE(mathUlpDistance(got, want, narrow), ulps)
        << what << ": target " << mathValueOf(got, narrow) << " (0x" << std::hex << got << "), host " << expected << " (0x"
        << want << ")";
    if (hostErrno < 0)
        return;
    if (hostErrno == EDOM || error == EDOM) {
        EXPECT_EQ(error, hostErrno) << "errno of " << what;
    }
    if (std::isinf(expected) || expected == 0.0) {
        EXPECT_EQ(error == ERANGE, hostErrno == ERANGE) << "ERANGE of " << what;
    }
}

class MathFunctions : public testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(MathFunctions, AgreeWithTheHostWithinAFewUlps)
{
    const auto &[extension, floats] = GetParam();
    RuntimeVariant variant;
    variant.extension = extension;
    const bool single = variant.singleDouble();
    RuntimeProgram target(variant);
    ASSERT_TRUE(target.buildC(mathMathProgram(single, floats), {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")}))
        << target.errors;
    const auto result = target.run({}, 800000000);
    ASSERT_TRUE(result.exited) << result.output;
    MathRun run{std::istringstream(result.output), single, floats};
    const bool narrow = single || floats;
    // The host's float functions stand for the target's 4-byte doubles and its f functions.
    auto arg = [&](double a) { return mathValueOf(mathBitsOf(a, narrow), narrow); };
    for (const MathUnaryCase &c : MathUnaryCases)
        for (double a : c.arguments) {
            const double x = arg(a);
            errno = 0;
            const double expected = narrow ? double(c.hostFloat(float(x))) : c.host(x);
            const int hostErrno = errno;
            mathExpectNear(run, expected, c.ulps, std::string(c.name) + "(" + std::to_string(x) + ")",
                           std::isfinite(x) || hostErrno == EDOM ? hostErrno : -1);
        }
    for (const MathBinaryCase &c : MathBinaryCases)
        for (const auto &[a, b] : c.arguments) {
            const double x = arg(a), y = arg(b);
            const double expected = narrow ? double(c.hostFloat(float(x), float(y))) : c.host(x, y);
            mathExpectNear(run, expected, c.ulps,
                       std::string(c.name) + "(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    for (double a : MathRoundingArguments) {
        const double x = arg(a);
        int e = 0;
        const double m = narrow ? double(std::frexp(float(x), &e)) : std::frexp(x, &e);
        mathExpectNear(run, m, 0, "frexp(" + std::to_string(x) + ")");
        std::string line;
        ASSERT_TRUE(std::getline(run.lines, line));
        if (std::isfinite(x)) {
            EXPECT_EQ(std::stoi(line), e) << "exponent of frexp(" << x << ")";
        }
        // ldexp's range errors as the host reports them. ldexpf is also the helper of the
        // compiler's products by 2 and 4, which leave errno alone, so it reports none.
        auto hostLdexp = [&](int n, int *hostErrno) {
            errno = 0;
            const double r = narrow ? double(std::ldexp(float(x), n)) : std::ldexp(x, n);
            *hostErrno = std::isfinite(x) && !floats ? errno : -1;
            return r;
        };
        int hostErrno = 0;
        if (narrow) {
            float whole = 0;
            const float fraction = std::modf(float(x), &whole);
            mathExpectNear(run, fraction, 0, "modf(" + std::to_string(x) + ")");
            mathExpectNear(run, whole, 0, "integral part of modf(" + std::to_string(x) + ")");
        } else {
            double whole = 0;
            const double fraction = std::modf(x, &whole);
            mathExpectNear(run, fraction, 0, "modf(" + std::to_string(x) + ")");
            mathExpectNear(run, whole, 0, "integral part of modf(" + std::to_string(x) + ")");
        }
        for (const int n : {3, -1040, 1000}) {
            const double r = hostLdexp(n, &hostErrno);
            mathExpectNear(run, r, 0, "ldexp(" + std::to_string(x) + ", " + std::to_string(n) + ")", hostErrno);
        }
    }
    std::string rest;
    EXPECT_FALSE(std::getline(run.lines, rest)) << "more output than results: " << rest;
}

INSTANTIATE_TEST_SUITE_P(Variants, MathFunctions,
                         testing::Combine(testing::Values("_soft_double", "_soft_single", "_hw32_double_cpux",
                                                          "_hw16_single_cpux_64k"),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<std::string, bool>> &info) {
                             return std::get<0>(info.param).substr(1) + (std::get<1>(info.param) ? "_float" : "");
                         });

} // namespace
