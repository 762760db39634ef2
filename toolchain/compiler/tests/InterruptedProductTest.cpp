// Products on the hardware multiplier while an interrupt routine multiplies too: the routine is
// entered at every instruction boundary of a function whose products are in line or run-time
// calls, as the processor enters it (only while interrupts are on), and the function's result
// and the routine's product must both come out as without the interrupt.
#include "toolchain/runtime/tests/RuntimeTestSupport.h"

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
unsigned long compute(void)
{
    unsigned long h = 1;
    int i;
    for (i = 0; i < 3; i++) {
        h = h * 33 + a_in[i] * b_in[i];
        h ^= (long)(int)a_in[i] * (int)b_in[i];
        h += (unsigned long)a_in[i] * b_in[i];
    }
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
