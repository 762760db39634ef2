// Shifts, compound assignments through a pointer, the bit-field store and the interrupt entry
// and exit routines, on the simulator against the host's arithmetic.
#include "RuntimeTestSupport.h"

#include <random>

namespace {

using runtimetest::CallResult;
using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

constexpr uint32_t X = 0x2A00; // the assigned variable, in RAM beyond the linked data

uint64_t mask(int bits) { return bits == 64 ? ~0ull : (1ull << bits) - 1; }
int64_t signExtend(uint64_t v, int bits) { return bits == 64 ? int64_t(v) : int64_t(v << (64 - bits)) >> (64 - bits); }

// The documented shift results: counts of the width or more shift everything out.
uint64_t shifted(const std::string &kind, int bits, uint64_t v, unsigned count)
{
    v &= mask(bits);
    if (kind == "lsl")
        return count >= unsigned(bits) ? 0 : (v << count) & mask(bits);
    if (kind == "lsr")
        return count >= unsigned(bits) ? 0 : v >> count;
    return uint64_t(signExtend(v, bits) >> std::min(count, unsigned(bits - 1))) & mask(bits);
}

uint64_t valueOf(int bits, const CallResult &r)
{
    if (bits <= 16)
        return r.r15() & mask(bits);
    return bits == 32 ? r.r14r15() : r.r12to15();
}

class AssignmentHelpers : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        RuntimeVariant variant;
        variant.extension = GetParam();
        program = std::make_unique<RuntimeProgram>(variant);
        std::string source = R"(
#include "runtime.inc"
        .PUBLIC _main, isr
        .CONST
keep:   .DW     ___int64_lsl, ___int64_lsr, ___int64_asr, ___int16_field_asgn, ___ZTB_read_tp, isr
)";
        for (const char *kind : {"lsl", "lsr", "asr"})
            for (int bits : {8, 16, 32, 64})
                source += "        .DW     ___int" + std::to_string(bits) + "_" + kind + "_asgn\n";
        for (const char *op : {"mul", "mod"})
            for (int bits : {8, 16, 32, 64})
                source += "        .DW     ___int" + std::to_string(bits) + "_" + op + "_asgn\n";
        for (int bits : {8, 16, 32, 64})
            source += "        .DW     ___uint" + std::to_string(bits) + "_mod_asgn\n";
        // An interrupt routine as the compiler makes one for __ctl_interrupt: it saves nothing
        // itself, so it may change every register between the entry and the exit.
        source += R"(
        .CODE
_main:  MOV.W   #keep, R15
        RET
isr:    RTCALL  #_ctl_enter_isr
        SUB.W   #4, SP
        MOV.W   #1, R4
        MOV.W   #2, R5
        MOV.W   #3, R6
        MOV.W   #4, R7
        MOV.W   #5, R8
        MOV.W   #6, R9
        MOV.W   #7, R10
        MOV.W   #8, R11
        MOV.W   #9, R12
        MOV.W   #10, R13
        MOV.W   #11, R14
        MOV.W   #12, R15
        ADD.W   #4, SP
        JMP     _ctl_exit_isr
)";
        ASSERT_TRUE(program->build(source)) << program->errors;
    }

    std::unique_ptr<RuntimeProgram> program;
};

TEST_P(AssignmentHelpers, SixtyFourBitShiftsTakeTheirCountFromTheStack)
{
    std::mt19937_64 random(64);
    for (int round = 0; round < 12; ++round) {
        const uint64_t v = round == 0 ? 0x8000000000000001ull : random();
        for (unsigned count : {0u, 1u, 3u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 63u, 64u, 65u, 200u, 0xFFFFu}) {
            const std::map<int, uint16_t> regs{{12, uint16_t(v)}, {13, uint16_t(v >> 16)}, {14, uint16_t(v >> 32)},
                                               {15, uint16_t(v >> 48)}};
            for (const char *kind : {"lsl", "lsr", "asr"})
                EXPECT_EQ(program->call(std::string("___int64_") + kind, regs, {uint16_t(count)}).r12to15(),
                          shifted(kind, 64, v, count))
                    << kind << " 0x" << std::hex << v << " by " << std::dec << count;
        }
    }
}

TEST_P(AssignmentHelpers, ShiftAssignmentsStoreAndAnswerTheNewValue)
{
    std::mt19937_64 random(8);
    for (int bits : {8, 16, 32, 64})
        for (int round = 0; round < 6; ++round) {
            const uint64_t v = (round == 0 ? 1ull << (bits - 1) : random()) & mask(bits);
            for (unsigned count : {0u, 1u, 5u, 7u, 8u, 15u, 16u, 31u, 32u, 63u, 64u, 300u})
                for (const char *kind : {"lsl", "lsr", "asr"}) {
                    program->pokeValue(X, v, bits / 8);
                    program->pokeValue(X + bits / 8, 0xA5A5, 2);
                    const std::string routine = "___int" + std::to_string(bits) + "_" + kind + "_asgn";
                    const CallResult r = program->call(routine, {{15, X}, {14, uint16_t(count)}});
                    const uint64_t expected = shifted(kind, bits, v, count);
                    EXPECT_EQ(program->peek(X, bits / 8), expected) << routine << " 0x" << std::hex << v << " by " << count;
                    EXPECT_EQ(valueOf(bits, r), expected) << routine;
                    EXPECT_EQ(program->peek(X + bits / 8, 2), 0xA5A5u) << routine << " wrote past x";
                }
        }
}

TEST_P(AssignmentHelpers, MultiplyAndRemainderAssignments)
{
    const struct {
        uint64_t x, y;
    } cases[] = {{7, 3}, {0xFFFFFFFFFFFFFFF9ull, 3}, {100, 0xFFFFFFFFFFFFFFFDull}, {0x8000000000000000ull, 7},
                 {12345678901234ull, 1000003}, {5, 0x10}};
    for (int bits : {8, 16, 32, 64})
        for (const auto &c : cases) {
            const uint64_t m = mask(bits), x = c.x & m, y = c.y & m;
            const int64_t sx = signExtend(x, bits), sy = signExtend(y, bits);
            const struct {
                std::string routine;
                uint64_t expected;
            } ops[] = {{"___int" + std::to_string(bits) + "_mul_asgn", (x * y) & m},
                       {"___int" + std::to_string(bits) + "_mod_asgn", sy == -1 ? 0 : uint64_t(sx % sy) & m},
                       {"___uint" + std::to_string(bits) + "_mod_asgn", x % y}};
            for (const auto &op : ops) {
                program->pokeValue(X, x, bits / 8);
                CallResult r;
                if (bits <= 16)
                    r = program->call(op.routine, {{15, X}, {14, uint16_t(y)}});
                else if (bits == 32)
                    r = program->call(op.routine, {{15, X}, {13, uint16_t(y)}, {14, uint16_t(y >> 16)}});
                else
                    r = program->call(op.routine, {{15, X}},
                                      {uint16_t(y), uint16_t(y >> 16), uint16_t(y >> 32), uint16_t(y >> 48)});
                EXPECT_EQ(program->peek(X, bits / 8), op.expected) << op.routine << " " << x << ", " << y;
                EXPECT_EQ(valueOf(bits, r), op.expected) << op.routine;
            }
        }
}

TEST_P(AssignmentHelpers, FieldStoreChangesOnlyTheFieldAndKeepsEveryRegister)
{
    const struct {
        uint16_t container, value;
        int position, width;
    } cases[] = {{0xFFFF, 0, 4, 3}, {0x0000, 7, 4, 3}, {0x1234, 0xFFFF, 0, 16}, {0xABCD, 5, 15, 1},
                 {0xABCD, 0x3FF, 6, 10}, {0x5555, 2, 0, 1}, {0x0F0F, 0x1A, 8, 4}};
    for (const auto &c : cases) {
        const uint16_t fieldMask = uint16_t(((1u << c.width) - 1) << c.position);
        program->pokeValue(X, c.container, 2);
        // The caller pushes the address, the mask, the position and the value, in that order.
        const CallResult r = program->call("___int16_field_asgn", {{12, 0x1212}, {13, 0x1313}, {14, 0x1414}, {15, c.value}},
                                           {c.value, uint16_t(c.position), fieldMask, uint16_t(X)});
        const uint16_t expected = uint16_t((c.container & ~fieldMask) | ((c.value << c.position) & fieldMask));
        EXPECT_EQ(program->peek(X, 2), expected) << c.value << " at " << c.position;
        EXPECT_EQ(r.r[12], 0x1212u);
        EXPECT_EQ(r.r[13], 0x1313u);
        EXPECT_EQ(r.r[14], 0x1414u);
        EXPECT_EQ(r.r[15], c.value);
    }
}

TEST_P(AssignmentHelpers, InterruptEntryAndExitKeepEveryRegister)
{
    const CallResult r = program->interrupt("isr", {{12, 0x1212}, {13, 0x1313}, {14, 0x1414}, {15, 0x1515}});
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.r[12], 0x1212u);
    EXPECT_EQ(r.r[13], 0x1313u);
    EXPECT_EQ(r.r[14], 0x1414u);
    EXPECT_EQ(r.r[15], 0x1515u);
}

TEST_P(AssignmentHelpers, ThreadPointerOfASingleThreadedProgramIsZero)
{
    EXPECT_EQ(program->call("___ZTB_read_tp", {{15, 0x5555}}).r15(), 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, AssignmentHelpers,
                         testing::Values("_soft_double", "_hw16_double", "_soft_double_cpux", "_soft_double_cpux_64k"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
