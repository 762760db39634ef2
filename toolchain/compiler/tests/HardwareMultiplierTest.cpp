// Products with -mmpy: which are in line on the hardware multiplier and which stay calls, the
// multiplier's registers where the device's map puts them, and products while an interrupt
// routine multiplies too: the routine is entered at every instruction boundary of a function
// whose products are in line or run-time calls, as the processor enters it (only while
// interrupts are on), and the function's result and the routine's product must both come out
// as without the interrupt.
#include "toolchain/runtime/tests/RuntimeTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const char *const kSource = R"(
volatile unsigned isr_a = 0x1234, isr_b = 0x5678, isr_product;
volatile long isr_wide;
void tick(void) __interrupt
{
    isr_product = isr_a * isr_b;
    isr_wide = (long)(int)isr_a * (int)isr_b;
}
unsigned a_in[3] = {0xFFFF, 0x8001, 12345}, b_in[3] = {0xFFFE, 0x7FFF, 54321};
unsigned x0 = 0x3579, x1 = 0xfedc, y0 = 0x8642, y1 = 0x0135;
unsigned long compute(void)
{
    unsigned long h = 1;
    int i;
    for (i = 0; i < 3; i++) {
        h = h * 33 + a_in[i] * b_in[i];
        h ^= (long)(int)a_in[i] * (int)b_in[i];
        h += (unsigned long)a_in[i] * b_in[i];
    }
    /* Products one right after the other share their hold-off. */
    h += x0 * y0 - x1 * y1 + x0 * y1;
    return h;
}
void (*volatile hook)(void);
int main(void)
{
    hook = tick;
    return (int)compute();
}
)";

uint32_t expectedCompute()
{
    const uint16_t a[3] = {0xFFFF, 0x8001, 12345}, b[3] = {0xFFFE, 0x7FFF, 54321};
    uint32_t h = 1;
    for (int i = 0; i < 3; i++) {
        h = h * 33u + uint16_t(uint32_t(a[i]) * b[i]);
        h ^= uint32_t(int32_t(int16_t(a[i])) * int16_t(b[i]));
        h += uint32_t(a[i]) * b[i];
    }
    const uint16_t x0 = 0x3579, x1 = 0xfedc, y0 = 0x8642, y1 = 0x0135;
    h += uint16_t(uint16_t(x0 * y0) - uint16_t(x1 * y1) + uint16_t(x0 * y1));
    return h;
}

class InterruptedProducts : public ::testing::TestWithParam<const char *> {};

} // namespace

TEST_P(InterruptedProducts, GiveTheirResultsWhereverTheInterruptComes)
{
    RuntimeVariant variant;
    variant.extension = GetParam();
    RuntimeProgram program(variant);
    ASSERT_TRUE(program.buildC(kSource, {"-O"})) << program.errors;
    const uint32_t entry = program.symbol("_compute"), isr = program.symbol("_tick");
    const uint32_t product = program.symbol("_isr_product"), wide = program.symbol("_isr_wide");
    auto &core = program.core;

    // Steps of the undisturbed run, and the boundaries where interrupts were on.
    auto start = [&]() {
        core.registers[1] = runtimetest::StackTop - 2;
        core.poke16(runtimetest::StackTop - 2, uint16_t(runtimetest::ReturnTrap));
        core.poke16(runtimetest::ReturnTrap, 0x3FFF);
        core.registers[0] = entry;
        core.registers[2] = 0x0008; // GIE
        core.poke16(product, 0);
    };
    start();
    long long steps = 0, cycles = 0;
    for (long long one = 1; core.runUntil(runtimetest::ReturnTrap, one, cycles) == runtimetest::RuntimeCore::Stop::Limit;
         one = 1)
        ASSERT_LT(++steps, 100000);
    const uint32_t expected = expectedCompute();
    ASSERT_EQ(uint32_t(core.registers[14] & 0xFFFF) | uint32_t(core.registers[15] & 0xFFFF) << 16, expected);

    int entered = 0;
    for (long long at = 0; at < steps; ++at) {
        start();
        long long left = at;
        ASSERT_EQ(core.runUntil(runtimetest::ReturnTrap, left, cycles), runtimetest::RuntimeCore::Stop::Limit);
        if (!(core.registers[2] & 0x0008))
            continue; // interrupts held off here: the processor would enter later
        ++entered;
        // The processor's entry: the return address and the status register pushed, GIE off.
        core.registers[1] -= 2;
        core.poke16(core.registers[1], uint16_t(core.registers[0]));
        core.registers[1] -= 2;
        core.poke16(core.registers[1], uint16_t(core.registers[2]));
        core.registers[2] &= ~0x0018u;
        core.registers[0] = isr;
        long long rest = 200000;
        ASSERT_EQ(core.runUntil(runtimetest::ReturnTrap, rest, cycles), runtimetest::RuntimeCore::Stop::Trap)
            << "interrupt at step " << at;
        EXPECT_EQ(uint32_t(core.registers[14] & 0xFFFF) | uint32_t(core.registers[15] & 0xFFFF) << 16, expected)
            << "interrupt at step " << at;
        EXPECT_EQ(core.peek16(product), uint16_t(0x1234u * 0x5678u)) << "interrupt at step " << at;
        EXPECT_EQ(uint32_t(core.peek16(wide)) | uint32_t(core.peek16(wide + 2)) << 16, uint32_t(0x1234 * 0x5678))
            << "interrupt at step " << at;
    }
    EXPECT_GT(entered, 20);
}

INSTANTIATE_TEST_SUITE_P(Multipliers, InterruptedProducts, ::testing::Values("_hw16_double", "_hw32_double"));

namespace {

std::string multiplierListing(const std::string &source, const QStringList &options)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("t.c"));
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write t.c";
    file.write(source.data(), qint64(source.size()));
    file.close();
    std::string errors;
    if (!runtimetest::runTool("mccomp", options + QStringList{dir.filePath("t.c"), "-o", dir.filePath("t.kxo")}, &errors))
        return "mccomp failed: " + errors;
    std::string text;
    runtimetest::runTool("mclist", {dir.filePath("t.kxo")}, &text);
    return text;
}

} // namespace

TEST(HardwareMultiplier, WordProductsAreInLineAndTheOthersCalls)
{
    struct Case {
        const char *source;
        const char *wanted;   // in the listing with -mmpy
        const char *unwanted; // nowhere in it
    };
    const Case cases[] = {
        // The operands go to MPY and OP2 with interrupts off; DINT takes effect after the NOP.
        {"int f(int a, int b) { return a * b; }", "DINT\n                                NOP\n"
                                                  "                                MOV.W   R15, &___MPY_Address\n",
         "CALL"},
        {"int f(int a, int b) { return a * b; }", "MOV.W   R14, &___MPY_Address + 8", "CALL"},
        // A signed product of widened words starts on MPYS and takes both result words.
        {"long f(int a, int b) { return (long)a * b; }", "&___MPY_Address + 2", "CALL"},
        {"long f(int a, int b) { return (long)a * b; }", "MOV.W   &___MPY_Address + 12", "CALL"},
        {"unsigned long f(unsigned a, unsigned b) { return (unsigned long)a * b; }", "R15, &___MPY_Address\n", "CALL"},
        // Small constant factors are shifts and adds, powers of two shifts alone.
        {"int f(int a) { return a * 10; }", "ADD.W   R15, R14", "MPY_Address"},
        {"int f(int a) { return a * 64; }", "ADD.W   R14, R14", "MPY_Address"},
        {"int f(int a) { return a * 25173; }", "#0x6255, &___MPY_Address + 8", "CALL"},
        // Wider products are the run-time's, for the device's 16- or 32-bit multiplier.
        {"long f(long a, long b) { return a * b; }", "CALL    #___int32_mul", "MPY_Address"},
        {"long long f(long long a, long long b) { return a * b; }", "CALL    #___int64_mul", "MPY_Address"},
        {"unsigned long f(int a) { return a * 40000UL; }", "CALL    #___int32_mul", "MPY_Address"},
    };
    for (const Case &c : cases) {
        const std::string text = multiplierListing(c.source, {"-mmpy"});
        EXPECT_NE(text.find(c.wanted), std::string::npos) << c.source << "\n" << text;
        EXPECT_EQ(text.find(c.unwanted), std::string::npos) << c.source << "\n" << text;
        EXPECT_EQ(multiplierListing(c.source, {}).find("MPY_Address"), std::string::npos) << c.source;
    }
}

// Products with nothing between them (no label, no load) keep interrupts held off from the
// first one's operands to the last one's result: one push and one restore of the status word.
// Where something comes between, each has its own.
TEST(HardwareMultiplier, ProductsInARowShareTheirHoldOff)
{
    auto count = [](const std::string &text, const std::string &what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const std::string joined = multiplierListing("int f(int a, int b, int c, int d) { return a * b - c * d; }", {"-O", "-mmpy"});
    EXPECT_EQ(count(joined, "&___MPY_Address + 8"), 2) << joined;
    EXPECT_EQ(count(joined, "PUSH.W  SR"), 1) << joined;
    EXPECT_EQ(count(joined, "POP.W   SR"), 1) << joined;
    const std::string apart = multiplierListing(
        "int g(int); int f(int a, int b, int c, int d) { int p = a * b; return g(p) + c * d; }", {"-O", "-mmpy"});
    EXPECT_EQ(count(apart, "PUSH.W  SR"), 2) << apart;
    EXPECT_EQ(count(apart, "POP.W   SR"), 2) << apart;
}

// The in-line products address the multiplier at ___MPY_Address: the variant's usual place, or
// where the device's map (passed to the link) puts it.
TEST(HardwareMultiplier, InLineProductsUseTheMultiplierWhereTheDeviceHasIt)
{
    struct Case {
        const char *variant;
        uint32_t device; // 0: no device named
        uint32_t expected;
    };
    const char *source = "int product(int a, int b) { return a * b; }\n"
                         "long wide(int a, int b) { return (long)a * b; }\n"
                         "int main(void) { return product(3, 4) + (int)wide(5, 6); }\n";
    for (const Case &c : {Case{"_hw16_double", 0, 0x130}, Case{"_hw32_double", 0, 0x4C0},
                          Case{"_hw16_double", 0x4C0, 0x4C0}, Case{"_hw32_double", 0x130, 0x130}}) {
        RuntimeVariant variant;
        variant.extension = c.variant;
        RuntimeProgram program(variant);
        if (c.device)
            program.linkExtras << QStringLiteral("-D___MPY_Address=%1").arg(c.device);
        program.core.multiplierAddress = c.expected;
        ASSERT_TRUE(program.buildC(source)) << program.errors;
        EXPECT_EQ(program.symbol("___MPY_Address"), c.expected) << c.variant;
        EXPECT_EQ(program.call("_product", {{15, 0xFFFD}, {14, 0x1234}}).r15(), uint16_t(0xFFFDu * 0x1234u))
            << c.variant << " at 0x" << std::hex << c.expected;
        EXPECT_EQ(program.call("_wide", {{15, 0xFFFD}, {14, 0x1234}}).r14r15(), uint32_t(-3 * 0x1234))
            << c.variant << " at 0x" << std::hex << c.expected;
    }
}
