// Whole programs through the start-up code and the debug I/O client: output, input and exit
// status as a debugger serving the channel sees them.
#include "RuntimeTestSupport.h"

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

TEST(ConsoleProgram, MainsResultBecomesTheExitStatusAndZeroedDataIsCleared)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.build(R"(
        .PUBLIC _main, counter
        .BSS
counter: .DS.W  4
        .CODE
_main:  MOV.W   &counter+6, R15        ; zero after start-up
        ADD.W   #42, R15
        RET
)")) << program.errors;
    // Garbage in zeroed data before the start shows that the start-up code clears it.
    program.pokeValue(program.symbol("counter"), 0x1234567812345678ull, 8);
    const auto result = program.run();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 42);
    EXPECT_EQ(program.peek(program.symbol("counter"), 8), 0u);
    EXPECT_EQ(program.core.registers[1] & 0xF000, 0x3000u) << "the stack starts at the top of RAM";
}

TEST(ConsoleProgram, PutsPutcharAndPrintfWriteTheConsole)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .CONST
hello:  .DB     "hello", 0
format: .DB     "%d-%s-%x!", 10, 0
world:  .DB     "world", 0
        .CODE
_main:  MOV.W   #hello, R15
        RTCALL  #_puts
        MOV.W   #'A', R15
        RTCALL  #_putchar
        MOV.W   R15, R10              ; putchar answers its character
        MOV.W   #10, R15
        RTCALL  #_putchar
        PUSH.W  #0xBEEF
        PUSH.W  #world
        PUSH.W  #-12
        MOV.W   #format, R15
        RTCALL  #_printf
        ADD.W   #6, SP
        MOV.W   R15, R11              ; printf answers the characters written
        MOV.W   #7, R15
        RTCALL  #_exit
)")) << program.errors;
    const auto result = program.run();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 7);
    EXPECT_EQ(result.output, "hello\nA\n-12-world-beef!\n");
    EXPECT_EQ(program.core.registers[10], unsigned('A'));
    EXPECT_EQ(program.core.registers[11], 16u);
}

TEST(ConsoleProgram, GetcharAndGetsReadTheTerminal)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .BSS
line:   .DS     32
        .CODE
_main:  RTCALL  #_getchar            ; 'x'
        MOV.W   R15, R10
        RTCALL  #_getchar            ; the newline
        MOV.W   #line, R15
        RTCALL  #_gets               ; "a line"
        RTCALL  #_puts               ; gets answers the buffer
        RTCALL  #_getchar            ; end of input
        MOV.W   R15, R11
        MOV.W   R10, R15
        RET
)")) << program.errors;
    const auto result = program.run("x\na line\n");
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 'x');
    EXPECT_EQ(result.output, "a line\n");
    EXPECT_EQ(program.core.registers[11], 0xFFFFu);
}

TEST(ConsoleProgram, WithoutADebuggerRequestsFailAndExitSleeps)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .CONST
hello:  .DB     "unheard", 0
        .CODE
_main:  MOV.W   #hello, R15
        RTCALL  #_puts
        RET
)")) << program.errors;
    // Nobody writes the enable word: the program runs on its own and must not wait, whether its
    // data was downloaded (0) or RAM still holds whatever it held (the start-up code closes the
    // channel unless a debugger wrote exactly 1).
    const uint32_t snapshotEnd = 0x10000;
    const std::vector<uint8_t> image(program.core.memory.begin(), program.core.memory.begin() + snapshotEnd);
    for (uint16_t enable : {uint16_t(0), uint16_t(0x5A5A), uint16_t(0xFFFF)}) {
        SCOPED_TRACE(enable);
        std::copy(image.begin(), image.end(), program.core.memory.begin());
        program.core.poke16(program.symbol("___dbgEnabled"), enable);
        program.core.registers[0] = program.symbol("start");
        program.core.registers[2] = 0;
        for (int i = 0; i < 2000; ++i) {
            ASSERT_NE(program.core.peek16(program.core.registers[0]), 0x4343) << "a request was posted";
            program.core.execute();
        }
        EXPECT_EQ(program.core.registers[2] & 0x10, 0x10u) << "exit leaves the CPU off";
        EXPECT_EQ(program.core.peek16(program.symbol("_dbgCntrlWord")), 0u);
        EXPECT_EQ(program.core.peek16(program.symbol("___dbgEnabled")), 0u);
    }
}

} // namespace

namespace {

// One program through every code-address model: helpers called from main, results printed.
class ProgramVariants : public testing::TestWithParam<RuntimeVariant> {};

TEST_P(ProgramVariants, HelpersAndPrintfFromMain)
{
    RuntimeProgram program(GetParam());
    ASSERT_TRUE(program.build(R"(
#include "runtime.inc"
        .PUBLIC _main
        .CONST
format: .DB     "%ld %ld %d", 10, 0
        .CODE
_main:  MOV.W   #0x5678, R14
        MOV.W   #0x1234, R15
        MOV.W   #1000, R12
        CLR.W   R13
        RTCALL  #___int32_div
        MOV.W   R14, R8
        MOV.W   R15, R9
        MOV.W   #0x5678, R14
        MOV.W   #0x1234, R15
        MOV.W   #1000, R12
        CLR.W   R13
        RTCALL  #___int32_mod
        MOV.W   R14, R10
        MOV.W   R15, R11
        MOV.W   #300, R15
        MOV.W   #-3, R14
        RTCALL  #___int16_mul
        PUSH.W  R15
        PUSH.W  R11
        PUSH.W  R10
        PUSH.W  R9
        PUSH.W  R8
        MOV.W   #format, R15
        RTCALL  #_printf
        ADD.W   #10, SP
        MOV.W   #3, R15
        RTRET
)")) << program.errors;
    if (GetParam().codeRange.rfind("0x10000", 0) == 0) {
        EXPECT_GE(program.symbol("_main"), 0x10000u) << "the code lies above 64K";
    }
    const auto result = program.run();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "305419 896 -900\n");
}

// The start-up code asks the host for the argument vector and hands it to main; what does not
// fit its area is left out by the host, and a host that does not serve the request leaves main
// an empty vector.
TEST_P(ProgramVariants, MainReceivesTheArgumentVector)
{
    const struct {
        std::vector<std::string> arguments;
        bool served;
        std::string output;
        int status;
    } cases[] = {
        {{""}, true, "1:[]", 1},
        {{"", "a", "b c"}, true, "3:[][a][b c]", 3},
        // 128 bytes hold the pointers and strings of the first two only.
        {{"", std::string(100, 'x'), std::string(30, 'y')}, true, "2:[][" + std::string(100, 'x') + "]", 2},
        {{"", "a"}, false, "0:", 0},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.output);
        RuntimeProgram program(GetParam());
        ASSERT_TRUE(program.buildAs(R"(
int printf(const char *format, ...);
int main(int argc, char **argv)
{
    int i;
    printf("%d:", argc);
    for (i = 0; argv[i]; ++i)
        printf("[%s]", argv[i]);
    return argc;
}
)", true, true)) << program.errors;
        program.programArguments = entry.arguments;
        if (!entry.served)
            program.answers[84] = -1;
        const auto result = program.run();
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.output, entry.output);
        EXPECT_EQ(result.status, entry.status);
    }
}

RuntimeVariant variantOf(const char *extension, const char *codeRange = "0x8000-0xDFFF")
{
    RuntimeVariant v;
    v.extension = extension;
    v.codeRange = codeRange;
    return v;
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramVariants,
                         testing::Values(variantOf("_soft_double"), variantOf("_hw16_double"),
                                         variantOf("_soft_double_cpux", "0x10000-0x1FFFF"),
                                         variantOf("_hw32_double_cpux", "0x10000-0x1FFFF"),
                                         variantOf("_hw32_double_cpux_64k")),
                         [](const testing::TestParamInfo<RuntimeVariant> &info) {
                             return info.param.extension.substr(1) + (info.param.codeRange[2] == '1' ? "_high" : "");
                         });

} // namespace
