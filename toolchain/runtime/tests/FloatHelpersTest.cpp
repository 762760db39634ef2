// The float and double helper routines run on the simulator core against the host's IEEE
// arithmetic: edge operands and thousands of random ones, compared bit for bit.
#include "RuntimeTestSupport.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

// Every routine under test; the test program refers to them all so that the link pulls them
// out of the library.
const char *const kRoutines[] = {
    "___float32_add", "___float32_sub", "___float32_mul", "___float32_div", "___float32_sqr",
    "___float64_add", "___float64_sub", "___float64_mul", "___float64_div",
    "___float32_eq", "___float32_lt", "___float32_le", "___float64_eq", "___float64_lt", "___float64_le",
    "_fmaxf", "_fminf", "_fmax", "_fmin", "_ldexpf",
    "___float32_to_float64", "___float64_to_float32",
    "___float32_to_int16", "___float32_to_int32", "___float32_to_int64",
    "___float64_to_int16", "___float64_to_int32", "___float64_to_int64",
    "___int16_to_float32", "___int32_to_float32", "___int64_to_float32",
    "___uint16_to_float32", "___uint32_to_float32", "___uint64_to_float32",
    "___int16_to_float64", "___int32_to_float64", "___int64_to_float64",
    "___uint16_to_float64", "___uint32_to_float64", "___uint64_to_float64",
    "___float32_add_asgn", "___float32_sub_asgn", "___float32_div_asgn",
    "___float64_add_asgn", "___float64_sub_asgn", "___float64_div_asgn",
};
constexpr uint32_t kVariable = 0x1000; // the target of the compound assignments, outside the link

const uint32_t kNan32 = 0x7FC00000u;
const uint64_t kNan64 = 0x7FF8000000000000ull;

// The helpers of one library variant, linked into a program and called one at a time.
class FloatMachine {
public:
    explicit FloatMachine(const std::string &extension) : m_program(variantOf(extension)) {}

    bool build(std::string &error)
    {
        if (m_program.build(runtimetest::programKeeping({std::begin(kRoutines), std::end(kRoutines)})))
            return true;
        error = m_program.errors;
        return false;
    }

    uint32_t peek32(uint32_t address) const { return uint32_t(m_program.peek(address, 4)); }
    void poke16(uint32_t address, uint16_t value) { m_program.pokeValue(address, value, 2); }

    // Calls a routine with R12..R15 and stack argument words (lowest address first) and
    // returns R12..R15; the harness checks the return, the stack and R4..R11.
    std::array<uint16_t, 4> call(const char *name, std::array<uint16_t, 4> in, const std::vector<uint16_t> &stack = {})
    {
        const runtimetest::CallResult r =
            m_program.call(name, {{12, in[0]}, {13, in[1]}, {14, in[2]}, {15, in[3]}}, stack);
        return {uint16_t(r.r[12]), uint16_t(r.r[13]), uint16_t(r.r[14]), uint16_t(r.r[15])};
    }

private:
    static RuntimeVariant variantOf(const std::string &extension)
    {
        RuntimeVariant variant;
        variant.extension = extension;
        return variant;
    }

    RuntimeProgram m_program;
};

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }
float asFloat(uint32_t u) { return std::bit_cast<float>(u); }
double asDouble(uint64_t u) { return std::bit_cast<double>(u); }

// The calling convention: a float in R14 (low) and R15, a double in R12 (lowest) to R15.
std::array<uint16_t, 4> floatArgs(uint32_t a, uint32_t b)
{
    return {uint16_t(b), uint16_t(b >> 16), uint16_t(a), uint16_t(a >> 16)};
}
std::array<uint16_t, 4> doubleArg(uint64_t a)
{
    return {uint16_t(a), uint16_t(a >> 16), uint16_t(a >> 32), uint16_t(a >> 48)};
}
std::vector<uint16_t> doubleStack(uint64_t b)
{
    return {uint16_t(b), uint16_t(b >> 16), uint16_t(b >> 32), uint16_t(b >> 48)};
}
uint32_t floatResult(const std::array<uint16_t, 4> &r) { return r[2] | uint32_t(r[3]) << 16; }
uint64_t doubleResult(const std::array<uint16_t, 4> &r)
{
    return r[0] | uint64_t(r[1]) << 16 | uint64_t(r[2]) << 32 | uint64_t(r[3]) << 48;
}

// Expected result bits: the host's, with every NaN the default NaN.
uint32_t expected(float f) { return std::isnan(f) ? kNan32 : bits(f); }
uint64_t expected(double d) { return std::isnan(d) ? kNan64 : bits(d); }

std::string hex(uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
    return text;
}

const uint32_t kFloatEdges[] = {
    0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x00000002, 0x007FFFFF, 0x807FFFFF, 0x00800000,
    0x80800000, 0x00800001, 0x3F800000, 0xBF800000, 0x3F800001, 0x3F7FFFFF, 0x40000000, 0x40400000,
    0x3F000000, 0x3EAAAAAB, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F000000, 0x7F800000, 0xFF800000, 0x7FC00000,
    0xFFC00000, 0x7F800001, 0x7FFFFFFF, 0x33800000, 0x34000000, 0x4B000000, 0x4B800000, 0x4F000000,
    0x5F000000, 0x5F800000, 0x47000000, 0x477FFF00, 0x47800000, 0xC7000000, 0xC7000080, 0x3FC00000,
    0x00400000, 0x1F800000, 0x60000000, 0x3F800002, 0x4CFFFFFF, 0x4EFFFFFF,
};
const uint64_t kDoubleEdges[] = {
    0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x8000000000000001, 0x000FFFFFFFFFFFFF,
    0x0010000000000000, 0x8010000000000000, 0x0010000000000001, 0x3FF0000000000000, 0xBFF0000000000000,
    0x3FF0000000000001, 0x3FEFFFFFFFFFFFFF, 0x4000000000000000, 0x3FE0000000000000, 0x3FD5555555555555,
    0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000,
    0xFFF8000000000000, 0x7FF0000000000001, 0x3CA0000000000000, 0x3CB0000000000000, 0x4330000000000000,
    0x43E0000000000000, 0x43F0000000000000, 0x41E0000000000000, 0x41F0000000000000, 0x40E0000000000000,
    0x40EFFFE000000000, 0x40F0000000000000, 0xC0E0000000000000, 0xC1E0000000000000, 0xC3E0000000000000,
    0x36A0000000000000, 0x3690000000000000, 0x47EFFFFFE0000000, 0x47EFFFFFF0000000, 0x47F0000000000000,
    0x380FFFFFFFFFFFFF, 0x3800000000000000, 0x36A0000000000001, 0x3FF8000000000000, 0x0008000000000000,
    0x43DFFFFFFFFFFFFF, 0x43EFFFFFFFFFFFFF, 0xC3DFFFFFFFFFFFFF, 0x3FF0000010000000, 0x3FF0000030000000,
};

// Operands that reach every path: random bit patterns (any exponent), values of similar
// size (cancellation, ties), small integers, and the edge values.
class Operands {
public:
    uint32_t float32()
    {
        switch (m_random() % 8) {
        case 0:
            return kFloatEdges[m_random() % std::size(kFloatEdges)];
        case 1:
            return bits(float(int(m_random() % 2001) - 1000));
        case 2: // small exponents: subnormal results
            return uint32_t(m_random() & 0x80FFFFFFu) ^ uint32_t(m_random() % 3 << 24);
        case 3: // near the previous value
            return m_lastFloat ^ uint32_t(m_random() & 0x800000FFu);
        default:
            return m_lastFloat = uint32_t(m_random());
        }
    }
    uint64_t float64()
    {
        switch (m_random() % 8) {
        case 0:
            return kDoubleEdges[m_random() % std::size(kDoubleEdges)];
        case 1:
            return bits(double(int(m_random() % 2001) - 1000));
        case 2:
            return (m_random() & 0x801FFFFFFFFFFFFFull) ^ (m_random() % 3 << 53);
        case 3:
            return m_lastDouble ^ (m_random() & 0x80000000000007FFull);
        case 4: // values in ranges that convert to integers
            return bits(std::ldexp(double(int64_t(m_random())), -int(m_random() % 70)));
        default:
            return m_lastDouble = m_random();
        }
    }
    uint64_t integer() { return m_random() >> (m_random() % 64); }

private:
    std::mt19937_64 m_random{20261217};
    uint32_t m_lastFloat = 0x3F800000;
    uint64_t m_lastDouble = 0x3FF0000000000000;
};

constexpr int kRandomPairs = 3000;

// The float code is the same in every library variant but for the width of code addresses
// (16 bits, 20 bits, and MSP430X with 16-bit code addresses).
const char *const kVariants[] = {"_soft_double", "_soft_double_cpux", "_hw16_double", "_hw32_single_cpux_64k"};

class FloatHelpers : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        for (int i = 0; i < int(std::size(kVariants)); ++i) {
            s_machine[i] = std::make_unique<FloatMachine>(kVariants[i]);
            if (!s_machine[i]->build(s_error[i]) && s_error[i].empty())
                s_error[i] = "build failed";
        }
    }
    static void TearDownTestSuite()
    {
        for (auto &machine : s_machine)
            machine.reset();
    }
    void SetUp() override { ASSERT_TRUE(s_error[GetParam()].empty()) << s_error[GetParam()]; }
    FloatMachine &machine() { return *s_machine[GetParam()]; }

    static std::unique_ptr<FloatMachine> s_machine[std::size(kVariants)];
    static std::string s_error[std::size(kVariants)];
};
std::unique_ptr<FloatMachine> FloatHelpers::s_machine[std::size(kVariants)];
std::string FloatHelpers::s_error[std::size(kVariants)];

// Every pair of edge values, then kRandomPairs pairs from `random(i)`.
template <class Bits, std::size_t N, class Random>
std::vector<std::pair<Bits, Bits>> operandPairs(const Bits (&edges)[N], Random random)
{
    std::vector<std::pair<Bits, Bits>> pairs;
    for (Bits a : edges)
        for (Bits b : edges)
            pairs.emplace_back(a, b);
    for (int i = 0; i < kRandomPairs; ++i)
        pairs.push_back(random(i));
    return pairs;
}

template <class Value> struct HostOperation {
    const char *name;
    Value (*host)(Value, Value);
};

// Each routine over every pair against the host's operation; `call` runs the routine on the
// operand bits and returns the result bits. The first few differences are named.
template <class Value, class Bits, std::size_t N, class Call>
void expectRoutinesMatchHost(const HostOperation<Value> (&ops)[N], const std::vector<std::pair<Bits, Bits>> &pairs,
                             Call call)
{
    for (const HostOperation<Value> &op : ops) {
        int failures = 0;
        for (const auto &[a, b] : pairs) {
            const Bits got = call(op.name, a, b);
            const Bits want = expected(op.host(std::bit_cast<Value>(a), std::bit_cast<Value>(b)));
            if (got != want && ++failures <= 5)
                ADD_FAILURE() << op.name << "(" << hex(a) << ", " << hex(b) << ") = " << hex(got) << ", host "
                              << hex(want);
        }
        EXPECT_EQ(failures, 0) << op.name;
    }
}

// Every pair of edge values, then random pairs, through the four float operations.
TEST_P(FloatHelpers, FloatArithmeticMatchesHost)
{
    const HostOperation<float> ops[] = {{"___float32_add", [](float a, float b) { return a + b; }},
                                        {"___float32_sub", [](float a, float b) { return a - b; }},
                                        {"___float32_mul", [](float a, float b) { return a * b; }},
                                        {"___float32_div", [](float a, float b) { return a / b; }}};
    Operands operands;
    const auto pairs = operandPairs(kFloatEdges, [&](int) {
        const uint32_t a = operands.float32();
        return std::pair(a, operands.float32());
    });
    expectRoutinesMatchHost(ops, pairs, [&](const char *name, uint32_t a, uint32_t b) {
        return floatResult(machine().call(name, floatArgs(a, b)));
    });
}

TEST_P(FloatHelpers, DoubleArithmeticMatchesHost)
{
    const HostOperation<double> ops[] = {{"___float64_add", [](double a, double b) { return a + b; }},
                                         {"___float64_sub", [](double a, double b) { return a - b; }},
                                         {"___float64_mul", [](double a, double b) { return a * b; }},
                                         {"___float64_div", [](double a, double b) { return a / b; }}};
    Operands operands;
    const auto pairs = operandPairs(kDoubleEdges, [&](int) {
        const uint64_t a = operands.float64();
        return std::pair(a, operands.float64());
    });
    expectRoutinesMatchHost(ops, pairs, [&](const char *name, uint64_t a, uint64_t b) {
        return doubleResult(machine().call(name, doubleArg(a), doubleStack(b)));
    });
}

TEST_P(FloatHelpers, SquareMatchesHost)
{
    Operands operands;
    std::vector<uint32_t> values(std::begin(kFloatEdges), std::end(kFloatEdges));
    for (int i = 0; i < kRandomPairs; ++i)
        values.push_back(operands.float32());
    for (uint32_t a : values) {
        const uint32_t got = floatResult(machine().call("___float32_sqr", floatArgs(a, 0x12345678)));
        ASSERT_EQ(hex(got), hex(expected(asFloat(a) * asFloat(a)))) << hex(a);
    }
}

// Comparisons are false when a NaN takes part and treat -0 as +0; fmax/fmin return the
// number when one operand is NaN and order -0 below +0.
TEST_P(FloatHelpers, ComparisonsAndMaximaMatchHost)
{
    Operands operands;
    const auto pairs = operandPairs(kDoubleEdges, [&](int i) {
        const uint64_t a = operands.float64();
        // Equal values must come up often enough to matter.
        return std::pair(a, i % 4 == 0 ? a : operands.float64());
    });
    auto pick = [](auto a, auto b, bool max) {
        using Bits = decltype(bits(a));
        if (std::isnan(a) && std::isnan(b))
            return sizeof a == 4 ? Bits(kNan32) : Bits(kNan64);
        if (std::isnan(a))
            return bits(b);
        if (std::isnan(b))
            return bits(a);
        if (a == b)
            return max ? Bits(bits(a) & bits(b)) : Bits(bits(a) | bits(b));
        return bits((a < b) == max ? b : a);
    };
    for (const auto &[a64, b64] : pairs) {
        const double a = asDouble(a64), b = asDouble(b64);
        EXPECT_EQ(machine().call("___float64_eq", doubleArg(a64), doubleStack(b64))[3], a == b ? 1 : 0)
            << hex(a64) << " == " << hex(b64);
        EXPECT_EQ(machine().call("___float64_lt", doubleArg(a64), doubleStack(b64))[3], a < b ? 1 : 0)
            << hex(a64) << " < " << hex(b64);
        EXPECT_EQ(machine().call("___float64_le", doubleArg(a64), doubleStack(b64))[3], a <= b ? 1 : 0)
            << hex(a64) << " <= " << hex(b64);
        EXPECT_EQ(hex(doubleResult(machine().call("_fmax", doubleArg(a64), doubleStack(b64)))), hex(pick(a, b, true)))
            << "fmax " << hex(a64) << ", " << hex(b64);
        EXPECT_EQ(hex(doubleResult(machine().call("_fmin", doubleArg(a64), doubleStack(b64)))), hex(pick(a, b, false)))
            << "fmin " << hex(a64) << ", " << hex(b64);
        // The same pairs, narrowed, for the float routines.
        const float fa = float(a), fb = a64 == b64 ? fa : float(b);
        const uint32_t fa32 = bits(fa), fb32 = bits(fb);
        EXPECT_EQ(machine().call("___float32_eq", floatArgs(fa32, fb32))[3], fa == fb ? 1 : 0)
            << hex(fa32) << " == " << hex(fb32);
        EXPECT_EQ(machine().call("___float32_lt", floatArgs(fa32, fb32))[3], fa < fb ? 1 : 0)
            << hex(fa32) << " < " << hex(fb32);
        EXPECT_EQ(machine().call("___float32_le", floatArgs(fa32, fb32))[3], fa <= fb ? 1 : 0)
            << hex(fa32) << " <= " << hex(fb32);
        EXPECT_EQ(hex(floatResult(machine().call("_fmaxf", floatArgs(fa32, fb32)))), hex(pick(fa, fb, true)))
            << "fmaxf " << hex(fa32) << ", " << hex(fb32);
        EXPECT_EQ(hex(floatResult(machine().call("_fminf", floatArgs(fa32, fb32)))), hex(pick(fa, fb, false)))
            << "fminf " << hex(fa32) << ", " << hex(fb32);
    }
}

// The float comparisons also over every pair of float edge values (NaNs with payloads,
// subnormals), which the narrowed double pairs above only partly reach.
TEST_P(FloatHelpers, FloatComparisonsOfEdgeValuesMatchHost)
{
    for (uint32_t a : kFloatEdges) {
        for (uint32_t b : kFloatEdges) {
            const float fa = asFloat(a), fb = asFloat(b);
            EXPECT_EQ(machine().call("___float32_eq", floatArgs(a, b))[3], fa == fb ? 1 : 0)
                << hex(a) << " == " << hex(b);
            EXPECT_EQ(machine().call("___float32_lt", floatArgs(a, b))[3], fa < fb ? 1 : 0)
                << hex(a) << " < " << hex(b);
            EXPECT_EQ(machine().call("___float32_le", floatArgs(a, b))[3], fa <= fb ? 1 : 0)
                << hex(a) << " <= " << hex(b);
        }
    }
}

// x * 2^n rounded once, also where the result becomes subnormal, zero or infinite.
TEST_P(FloatHelpers, LdexpfMatchesHost)
{
    Operands operands;
    std::vector<uint32_t> values(std::begin(kFloatEdges), std::end(kFloatEdges));
    for (int i = 0; i < 300; ++i)
        values.push_back(operands.float32());
    const int counts[] = {0, 1, 2, 3, -1, -2, 23, 24, -24, -25, 126, 127, 128, -126, -127, -149, -150,
                          253, 254, 255, -253, -277, -278, 300, -300, 400, -400, 401, -401, 32767, -32768};
    for (uint32_t a : values) {
        for (int n : counts) {
            // n in R13, x in R14:R15.
            const auto r = machine().call("_ldexpf", {0, uint16_t(n), uint16_t(a), uint16_t(a >> 16)});
            ASSERT_EQ(hex(floatResult(r)), hex(expected(std::ldexp(asFloat(a), n)))) << hex(a) << ", " << n;
        }
    }
}

TEST_P(FloatHelpers, FloatDoubleConversionsMatchHost)
{
    Operands operands;
    std::vector<uint64_t> doubles(std::begin(kDoubleEdges), std::end(kDoubleEdges));
    std::vector<uint32_t> floats(std::begin(kFloatEdges), std::end(kFloatEdges));
    for (int i = 0; i < kRandomPairs; ++i) {
        doubles.push_back(operands.float64());
        floats.push_back(operands.float32());
    }
    for (uint64_t d : doubles)
        ASSERT_EQ(hex(floatResult(machine().call("___float64_to_float32", doubleArg(d)))),
                  hex(expected(float(asDouble(d)))))
            << hex(d);
    for (uint32_t f : floats)
        ASSERT_EQ(hex(doubleResult(machine().call("___float32_to_float64", floatArgs(f, 0)))),
                  hex(expected(double(asFloat(f)))))
            << hex(f);
}

// Truncation toward zero; magnitudes below 2^width give the value modulo 2^width (so one
// routine serves signed and unsigned targets), anything else the most negative value.
uint64_t expectedInteger(double v, int width)
{
    const uint64_t mask = width == 64 ? ~0ull : (1ull << width) - 1;
    const uint64_t invalid = 1ull << (width - 1);
    if (std::isnan(v) || std::fabs(std::trunc(v)) >= std::ldexp(1.0, width))
        return invalid;
    const double t = std::trunc(v);
    const uint64_t magnitude = uint64_t(std::fabs(t));
    return (t < 0 ? 0 - magnitude : magnitude) & mask;
}

uint64_t integerResult(const std::array<uint16_t, 4> &r, int width)
{
    if (width == 16)
        return r[3];
    if (width == 32)
        return r[2] | uint32_t(r[3]) << 16;
    return doubleResult(r);
}

TEST_P(FloatHelpers, FloatToIntegerConversionsTruncate)
{
    Operands operands;
    std::vector<uint64_t> doubles(std::begin(kDoubleEdges), std::end(kDoubleEdges));
    for (double d : {0.5, -0.5, 0.999, -1.0, 32767.9, 32768.0, -32768.0, -32769.0, 65535.5, 65536.0, -65535.9,
                     2147483647.0, 4294967295.0, 4294967296.0, -2147483648.0, 9.2233720368547758e18,
                     1.8446744073709550e19, 1.8446744073709552e19, -9.2233720368547758e18, -1.8446744073709550e19})
        doubles.push_back(bits(d));
    for (int i = 0; i < kRandomPairs; ++i)
        doubles.push_back(operands.float64());
    const char *const fromDouble[] = {"___float64_to_int16", "___float64_to_int32", "___float64_to_int64"};
    const char *const fromFloat[] = {"___float32_to_int16", "___float32_to_int32", "___float32_to_int64"};
    for (uint64_t d : doubles) {
        const float f = float(asDouble(d));
        for (int w = 0; w < 3; ++w) {
            const int width = 16 << w;
            ASSERT_EQ(hex(integerResult(machine().call(fromDouble[w], doubleArg(d)), width)),
                      hex(expectedInteger(asDouble(d), width)))
                << fromDouble[w] << " " << hex(d);
            ASSERT_EQ(hex(integerResult(machine().call(fromFloat[w], floatArgs(bits(f), 0)), width)),
                      hex(expectedInteger(f, width)))
                << fromFloat[w] << " " << hex(bits(f));
        }
    }
}

TEST_P(FloatHelpers, IntegerToFloatConversionsRound)
{
    Operands operands;
    std::vector<uint64_t> values{0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                 0x1000001, 0x1000003, 0xFFFFFF7F, 0xFFFFFF80, 0x7FFFFFFFFFFFFFFF,
                                 0x8000000000000000, 0xFFFFFFFFFFFFFFFF, 0x20000000000001, 0x20000000000003,
                                 0xFFFFFFFFFFFFFC00, 0xFFFFFFFFFFFFFBFF};
    for (int i = 0; i < kRandomPairs; ++i)
        values.push_back(operands.integer());
    for (uint64_t v : values) {
        const auto i16 = int16_t(v);
        const auto i32 = int32_t(v);
        const auto i64 = int64_t(v);
        const auto u16 = uint16_t(v);
        const auto u32 = uint32_t(v);
        const std::array<uint16_t, 4> r16{0, 0, 0, u16}, r32{0, 0, uint16_t(v), uint16_t(v >> 16)};
        const std::array<uint16_t, 4> r64 = doubleArg(v);
        struct Case {
            const char *name;
            std::array<uint16_t, 4> in;
            uint64_t want;
            bool isDouble;
        };
        const Case cases[] = {
            {"___int16_to_float32", r16, bits(float(i16)), false},
            {"___uint16_to_float32", r16, bits(float(u16)), false},
            {"___int32_to_float32", r32, bits(float(i32)), false},
            {"___uint32_to_float32", r32, bits(float(u32)), false},
            {"___int64_to_float32", r64, bits(float(i64)), false},
            {"___uint64_to_float32", r64, bits(float(v)), false},
            {"___int16_to_float64", r16, bits(double(i16)), true},
            {"___uint16_to_float64", r16, bits(double(u16)), true},
            {"___int32_to_float64", r32, bits(double(i32)), true},
            {"___uint32_to_float64", r32, bits(double(u32)), true},
            {"___int64_to_float64", r64, bits(double(i64)), true},
            {"___uint64_to_float64", r64, bits(double(v)), true},
        };
        for (const Case &c : cases) {
            const auto result = machine().call(c.name, c.in);
            ASSERT_EQ(hex(c.isDouble ? doubleResult(result) : floatResult(result)), hex(c.want))
                << c.name << " " << hex(v);
        }
    }
}

// x op= y through a pointer: the new value is stored and returned.
TEST_P(FloatHelpers, CompoundAssignmentsStoreAndReturn)
{
    Operands operands;
    for (int i = 0; i < 300; ++i) {
        const uint32_t x = operands.float32(), y = operands.float32();
        struct Op {
            const char *name;
            float value;
        };
        for (const Op &op : {Op{"___float32_add_asgn", asFloat(x) + asFloat(y)},
                             Op{"___float32_sub_asgn", asFloat(x) - asFloat(y)},
                             Op{"___float32_div_asgn", asFloat(x) / asFloat(y)}}) {
            machine().poke16(kVariable, uint16_t(x));
            machine().poke16(kVariable + 2, uint16_t(x >> 16));
            // p in R15, y in R13 (low) and R14.
            const auto r = machine().call(op.name, {0, uint16_t(y), uint16_t(y >> 16), uint16_t(kVariable)});
            ASSERT_EQ(hex(floatResult(r)), hex(expected(op.value))) << op.name << " " << hex(x) << ", " << hex(y);
            ASSERT_EQ(hex(machine().peek32(kVariable)), hex(expected(op.value))) << op.name;
        }
        const uint64_t dx = operands.float64(), dy = operands.float64();
        struct DoubleOp {
            const char *name;
            double value;
        };
        for (const DoubleOp &op : {DoubleOp{"___float64_add_asgn", asDouble(dx) + asDouble(dy)},
                                   DoubleOp{"___float64_sub_asgn", asDouble(dx) - asDouble(dy)},
                                   DoubleOp{"___float64_div_asgn", asDouble(dx) / asDouble(dy)}}) {
            for (int w = 0; w < 4; ++w)
                machine().poke16(kVariable + 2 * uint32_t(w), uint16_t(dx >> (16 * w)));
            const auto r = machine().call(op.name, {0, 0, 0, uint16_t(kVariable)}, doubleStack(dy));
            ASSERT_EQ(hex(doubleResult(r)), hex(expected(op.value))) << op.name << " " << hex(dx) << ", " << hex(dy);
            const uint64_t stored = machine().peek32(kVariable) | uint64_t(machine().peek32(kVariable + 4)) << 32;
            ASSERT_EQ(hex(stored), hex(expected(op.value))) << op.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FloatHelpers, ::testing::Range(0, int(std::size(kVariants))),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(kVariants[info.param] + 1);
                         });

} // namespace
