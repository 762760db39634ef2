// The integer helpers the compiler calls, run on the simulator against the host's arithmetic
// over tables of edge and random operands, in every multiplier and code-address variant.
#include "RuntimeTestSupport.h"

#include <functional>
#include <random>

namespace {

using runtimetest::CallResult;
using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

uint64_t integerMask(int bits) { return bits == 64 ? ~0ull : (1ull << bits) - 1; }
int64_t integerSignExtend(uint64_t v, int bits) { return bits == 64 ? int64_t(v) : int64_t(v << (64 - bits)) >> (64 - bits); }

// Edge operands of a width, then random ones of mixed magnitudes (fixed seed).
std::vector<uint64_t> operands(int bits, int randomCount)
{
    const uint64_t m = integerMask(bits);
    const uint64_t min = 1ull << (bits - 1);
    std::vector<uint64_t> list{0, 1, 2, 3, 7, 10, m, m - 1, min, min - 1, min + 1, m & 0x5555555555555555ull,
                               m & 0xAAAAAAAAAAAAAAAAull, m - 9, 1ull << (bits / 2), (1ull << (bits / 2)) - 1};
    std::mt19937_64 random(bits * 7919);
    for (int i = 0; i < randomCount; ++i) {
        const int width = 1 + int(random() % bits);
        uint64_t v = random() & integerMask(width);
        if (random() & 1)
            v = (0 - v);
        list.push_back(v & m);
    }
    return list;
}

// Registers and stack words for one operand pair, in the calling convention's places.
struct Placed {
    std::map<int, uint16_t> registers;
    std::vector<uint16_t> stack;
};

Placed place(int bits, uint64_t a, uint64_t b)
{
    Placed p;
    if (bits <= 16) {
        p.registers = {{15, uint16_t(a)}, {14, uint16_t(b)}};
    } else if (bits == 32) {
        p.registers = {{14, uint16_t(a)}, {15, uint16_t(a >> 16)}, {12, uint16_t(b)}, {13, uint16_t(b >> 16)}};
    } else {
        p.registers = {{12, uint16_t(a)}, {13, uint16_t(a >> 16)}, {14, uint16_t(a >> 32)}, {15, uint16_t(a >> 48)}};
        p.stack = {uint16_t(b), uint16_t(b >> 16), uint16_t(b >> 32), uint16_t(b >> 48)};
    }
    return p;
}

uint64_t answer(int bits, const CallResult &r)
{
    if (bits <= 16)
        return r.r15() & integerMask(bits);
    return bits == 32 ? r.r14r15() : r.r12to15();
}

// The documented results: truncating division, the remainder with the dividend's sign, the
// most negative value divided by -1 wraps, and a zero divisor gives -1 and the dividend.
uint64_t reference(const std::string &op, int bits, uint64_t a, uint64_t b)
{
    const uint64_t m = integerMask(bits);
    a &= m;
    b &= m;
    const int64_t sa = integerSignExtend(a, bits), sb = integerSignExtend(b, bits);
    if (op == "mul")
        return (a * b) & m;
    if (op == "udiv")
        return b ? a / b : m;
    if (op == "umod")
        return b ? a % b : a;
    if (op == "div") {
        if (!b)
            return m;
        if (sb == -1)
            return (0 - a) & m;
        return uint64_t(sa / sb) & m;
    }
    if (op == "mod") {
        if (!b)
            return a;
        if (sb == -1)
            return 0;
        return uint64_t(sa % sb) & m;
    }
    if (op == "max")
        return uint64_t(std::max(sa, sb)) & m;
    if (op == "min")
        return uint64_t(std::min(sa, sb)) & m;
    if (op == "umax")
        return std::max(a, b);
    if (op == "umin")
        return std::min(a, b);
    ADD_FAILURE() << "no reference for " << op;
    return 0;
}

struct BinaryCase {
    const char *routine;
    const char *op;
    int bits;
};

const BinaryCase binaryCases[] = {
    {"___int8_mul", "mul", 8},      {"___int16_mul", "mul", 16},   {"___int32_mul", "mul", 32},
    {"___int64_mul", "mul", 64},    {"___int8_div", "div", 8},     {"___uint8_div", "udiv", 8},
    {"___int8_mod", "mod", 8},      {"___uint8_mod", "umod", 8},   {"___int16_div", "div", 16},
    {"___uint16_div", "udiv", 16},  {"___int16_mod", "mod", 16},   {"___uint16_mod", "umod", 16},
    {"___int32_div", "div", 32},    {"___uint32_div", "udiv", 32}, {"___int32_mod", "mod", 32},
    {"___uint32_mod", "umod", 32},  {"___int64_div", "div", 64},   {"___uint64_div", "udiv", 64},
    {"___int64_mod", "mod", 64},    {"___uint64_mod", "umod", 64}, {"___int16_max", "max", 16},
    {"___int16_min", "min", 16},    {"___uint16_max", "umax", 16}, {"___uint16_min", "umin", 16},
    {"___int32_max", "max", 32},    {"___int32_min", "min", 32},   {"___uint32_max", "umax", 32},
    {"___uint32_min", "umin", 32},  {"___int64_max", "max", 64},   {"___int64_min", "min", 64},
    {"___uint64_max", "umax", 64},  {"___uint64_min", "umin", 64},
};

class IntegerHelpers : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        RuntimeVariant variant;
        variant.extension = GetParam();
        program = std::make_unique<RuntimeProgram>(variant);
        std::vector<std::string> routines;
        for (const BinaryCase &c : binaryCases)
            routines.push_back(c.routine);
        for (const char *r : {"___int32_mul_16x16", "___uint32_mul_16x16", "___int64_mul_32x32", "___uint64_mul_32x32"})
            routines.push_back(r);
        ASSERT_TRUE(program->build(runtimetest::programKeeping(routines))) << program->errors;
    }

    std::unique_ptr<RuntimeProgram> program;
};

TEST_P(IntegerHelpers, BinaryOperationsMatchTheHost)
{
    for (const BinaryCase &c : binaryCases) {
        const std::vector<uint64_t> list = operands(c.bits, c.bits == 64 ? 24 : 40);
        int failures = 0;
        for (uint64_t a : list)
            for (uint64_t b : list) {
                const Placed p = place(c.bits, a, b);
                const CallResult r = program->call(c.routine, p.registers, p.stack);
                const uint64_t expected = reference(c.op, c.bits, a, b);
                if (answer(c.bits, r) != expected && ++failures <= 3)
                    ADD_FAILURE() << c.routine << " (0x" << std::hex << a << ", 0x" << b << ") = 0x"
                                  << answer(c.bits, r) << ", expected 0x" << expected;
            }
        EXPECT_EQ(failures, 0) << c.routine;
    }
}

TEST_P(IntegerHelpers, WideningProductsMatchTheHost)
{
    for (int bits : {16, 32}) {
        for (uint64_t a : operands(bits, 40))
            for (uint64_t b : operands(bits, 40)) {
                const uint64_t product = a * b;
                const uint64_t signedProduct = uint64_t(integerSignExtend(a, bits) * integerSignExtend(b, bits));
                if (bits == 16) {
                    const std::map<int, uint16_t> regs{{15, uint16_t(a)}, {14, uint16_t(b)}};
                    EXPECT_EQ(program->call("___uint32_mul_16x16", regs).r14r15(), uint32_t(product)) << a << "*" << b;
                    EXPECT_EQ(program->call("___int32_mul_16x16", regs).r14r15(), uint32_t(signedProduct)) << a << "*" << b;
                } else {
                    const Placed p = place(32, a, b);
                    EXPECT_EQ(program->call("___uint64_mul_32x32", p.registers).r12to15(), product) << a << "*" << b;
                    EXPECT_EQ(program->call("___int64_mul_32x32", p.registers).r12to15(), signedProduct) << a << "*" << b;
                }
                if (HasFailure())
                    return;
            }
    }
}

TEST_P(IntegerHelpers, DivisionByZeroIsReportedAndGivesTheDocumentedResult)
{
    program->errorsSeen.clear();
    EXPECT_EQ(program->call("___int16_div", {{15, 1234}, {14, 0}}).r15(), 0xFFFF);
    EXPECT_EQ(program->call("___int16_mod", {{15, uint16_t(-1234)}, {14, 0}}).r15(), uint16_t(-1234));
    EXPECT_EQ(program->call("___uint32_div", {{14, 5}, {15, 6}, {12, 0}, {13, 0}}).r14r15(), 0xFFFFFFFFu);
    const Placed p = place(64, 0x123456789ull, 0);
    EXPECT_EQ(program->call("___int64_mod", p.registers, p.stack).r12to15(), 0x123456789ull);
    EXPECT_EQ(program->errorsSeen, (std::vector<std::string>(4, "divide by zero")));
}

// The multiplier lies where the device has it: a device's memory map names its MPY segment,
// which the link passes on as ___MPY_Address, and the products are right only when the
// library's code addresses that block and not the variant's usual one.
TEST(MultiplierAddress, TheDeviceChoosesWhereTheLibraryFindsTheMultiplier)
{
    struct Case {
        const char *variant;
        uint32_t device; // 0: no device named, the variant's usual address
        uint32_t expected;
    };
    for (const Case &c : {Case{"_hw16_double", 0, 0x130}, Case{"_hw32_double", 0, 0x4C0},
                          Case{"_hw16_double", 0x4C0, 0x4C0}, Case{"_hw32_double", 0x130, 0x130}}) {
        RuntimeVariant variant;
        variant.extension = c.variant;
        RuntimeProgram program(variant);
        if (c.device)
            program.linkExtras << QStringLiteral("-D___MPY_Address=%1").arg(c.device);
        program.core.multiplierAddress = c.expected;
        ASSERT_TRUE(program.build(runtimetest::programKeeping({"___uint32_mul_16x16", "___uint64_mul_32x32"})))
            << program.errors;
        EXPECT_EQ(program.symbol("___MPY_Address"), c.expected) << c.variant;
        EXPECT_EQ(program.call("___uint32_mul_16x16", {{15, 0xFFFF}, {14, 0x1234}}).r14r15(), 0xFFFFu * 0x1234u)
            << c.variant << " at 0x" << std::hex << c.expected;
        EXPECT_EQ(program.call("___uint64_mul_32x32", {{14, 0x5678}, {15, 0x1234}, {12, 0xDEF0}, {13, 0x9ABC}})
                      .r12to15(),
                  0x12345678ull * 0x9ABCDEF0ull)
            << c.variant << " at 0x" << std::hex << c.expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, IntegerHelpers,
                         testing::Values("_soft_double", "_hw16_double", "_hw32_double", "_soft_double_cpux",
                                         "_hw32_single_cpux_64k"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
