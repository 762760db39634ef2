// The instruction shapes the code generator promises for common C idioms: each case compiles a
// small unit with mccomp, lists it with mclist and looks for its sequence of instructions.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct ShapeCase {
    const char *name;
    const char *source;
    std::vector<std::string> expected;  // consecutive instructions, as mclist prints them
    std::vector<std::string> absent;    // instructions that must not appear
    std::vector<const char *> options;
};

bool runShapeTool(const char *tool, const QStringList &arguments, std::string *output)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(60000))
        return false;
    *output = process.readAllStandardOutput().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The listing's instructions with their fields separated by single spaces.
std::vector<std::string> listing(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, joined;
        while (words >> word)
            joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty())
            lines.push_back(joined);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    return all;
}

class InstructionShapeTest : public ::testing::TestWithParam<ShapeCase> {};

const ShapeCase kShapes[] = {
    {"NegationInMemory", "int x; void f(void) { x = -x; }", {"XOR.W #-1, &_x", "ADD.W #1, &_x"}, {}, {}},
    {"MaskAndSetOnTheGlobal", "unsigned flags; void f(void) { flags = (flags & 0xFFF0) | 5; }",
     {"AND.W #0xfff0, &_flags", "BIS.W #5, &_flags"}, {}, {}},
    {"WideSumPlusUnsignedWord", "long sum; unsigned u; void f(void) { sum += u; }",
     {"ADD.W &_u, &_sum", "ADDC.W #0, &_sum + 2"}, {}, {}},
    {"AllOnesIntoBitFieldIsOneBis", "struct { unsigned a : 4; unsigned f : 3; } s; void f(void) { s.f = 7; }",
     {"BIS.W #0x70, &_s"}, {}, {}},
    {"ConditionalOfABitTestUsesTheCarry", "int x, y; void f(void) { y = (x & 4) ? 3 : 2; }",
     {"BIT.W #4, &_x", "MOV.W #2, R15", "ADDC.W #0, R15", "MOV.W R15, &_y"}, {}, {}},
    {"LongShiftBySixteenMovesWords", "unsigned long x; unsigned long f(void) { return x >> 16; }",
     {"MOV.W R15, R14", "MOV.W #0, R15"}, {}, {}},
    {"SignBitOfAByteIsTst", "unsigned char c; int f(void) { if ((c & 0x80) != 0) return 1; return 0; }",
     {"CMP.B #0, &_c"}, {"BIT.B #0x80, &_c"}, {}},
    {"BitOfTheHighWordTestsOneWord", "long l; int f(void) { if ((l & 65536) == 0) return 1; return 0; }",
     {"BIT.W #1, &_l + 2"}, {}, {}},
    {"GreaterThanConstantIsGreaterOrEqualToTheNext", "int x; int g(void); int f(void) { if (x > 5) return g(); return 0; }",
     {"CMP.W #6, &_x"}, {}, {}},
    {"WideCompareWithLowWordZeroUsesHighWords", "long x; int g(void); int f(void) { if (x < 0x30000) return g(); return 0; }",
     {"CMP.W #3, &_x + 2"}, {"SUBC.W"}, {}},
    // Ordered comparisons of wide values that stay where they are: the first words compared in
    // place, the others through one register; the sign alone is the top word's.
    {"WideComparisonPassesWordsThroughOneRegister", "long long x, y; int g(void); int f(void) { if (x < y) return g(); return 0; }",
     {"CMP.W &_y, &_x", "MOV.W &_x + 2, R15", "SUBC.W &_y + 2, R15", "MOV.W &_x + 4, R15", "SUBC.W &_y + 4, R15"}, {}, {}},
    {"SignOfAWideValueIsItsTopWord", "long long x; int g(void); int f(void) { if (x < 0) return g(); return 0; }",
     {"CMP.W #0, &_x + 6", "JGE @0"}, {"SUBC.W"}, {}},
    {"WideParametersAreComparedWithoutSaves", "int f(long long a, long long b) { return a < b ? 1 : 2; }",
     {"CMP.W 2(SP), R12"}, {"PUSH.W", "POP.W"}, {}},
    // A wide value in registers and a bitwise pair of variables: each word of the pair passes
    // through one register, which is all the function saves.
    {"WideBitwisePairPassesThroughOneRegister", "long long a, b, c; long long f(long long x) { return (x - c) & (a ^ b); }",
     {"PUSH.W R7", "SUB.W &_c, R12"}, {"PUSH.W R8"}, {}},
    {"WideBitwisePairWordsAreFormedInTurn", "long long a, b, c; long long f(long long x) { return (x - c) & (a ^ b); }",
     {"MOV.W &_a, R7", "XOR.W &_b, R7", "AND.W R7, R12", "MOV.W &_a + 2, R7"}, {}, {}},
    {"ComplementedMaskIsBic", "long a, b; long f(void) { return a & ~b; }", {"BIC.W &_b, R14", "BIC.W &_b + 2, R15"},
     {"XOR.W #-1"}, {}},
    {"AddingADoubledGlobalAddsTwice", "int a, b; int f(void) { return a + (b << 1); }",
     {"ADD.W &_b, R15", "ADD.W &_b, R15"}, {}, {}},
    {"ArgumentsInRegistersNeedNoCleanup", "int g(int a, long b, int c); int f(void) { return g(1, 2L, 3); }",
     {"MOV.W #1, R15", "MOV.W #2, R13", "MOV.W #0, R14", "MOV.W #3, R12", "CALL #_g"}, {"ADD.W #2, SP"}, {}},
    {"VariadicArgumentsArePushed", "int p(const char *f, ...); void f(int i) { p(\"x\", i); }",
     {"PUSH.W R15", "MOV.W #L$2, R15", "CALL #_p"}, {}, {}},
    {"PostIncrementReadsThroughAutoincrement",
     "int f(unsigned char *p, int n) { int s = 0; while (n--) s += *p++; return s; }",
     {"MOV.B @R15+, R12", "ADD.W R12, R13"}, {}, {}},
    {"ShiftOfAGlobalByEightReadsTheLowByte", "unsigned x; unsigned f(void) { return x << 8; }",
     {"MOV.B &_x, R15", "SWPB R15"}, {}, {}},
    {"RegisterRunsPushAsOneWithCpux", "int g(int); int f(int a, int b) { return g(a) + g(b) + a + b; }",
     {"PUSHM.W R11-R9"}, {"PUSH.W R11"}, {"-mcpux"}},
    // With -O an index still in its register is not built again, on the branch's either side.
    {"IndexStillHeldIsNotBuiltAgain",
     "struct p { int k, v; }; extern const struct p t[8]; int f(int i, int key) { if (t[i].k == key) return t[i].v; return t[i].k - key; }",
     {"CMP.W _t(R13), R14", "JNZ @0", "MOV.W _t + 2(R13), R15", "JMP @1", "@0", "MOV.W _t(R13), R13"}, {}, {"-O"}},
    {"ValueBuiltInTheRegisterItIsCopiedTo",
     "int f(int l, int u, int k) { while (l <= u) { int m = (l + u) >> 1; if (m == k) return m; u = m - 1; } return -1; }",
     {"@2", "SUB.W #1, R14", "@0"}, {}, {"-O"}},
    {"ByteOperandIsReadWhereItIs", "unsigned char f(int a, int b) { return (unsigned char)a + (unsigned char)b; }",
     {"MOV.B R15, R15", "ADD.B R14, R15"}, {"MOV.B R14, R12"}, {"-O"}},
    // A comparison with a static constant object that the flags still hold is not made again.
    {"ComparisonTheFlagsHoldIsNotMadeAgain",
     "static const int t[8] = {1}; int f(int i, int k) { if (t[i] == k) return 0; if (t[i] > k) return 1; return 2; }",
     {"CMP.W _t(R13), R14", "JNZ @0", "MOV.W #0, R15", "JMP @1", "@0", "JGE @2"}, {}, {"-O"}},
    // A switch on the counter of a loop around it whose table covers the loop's range.
    {"SwitchOnTheLoopCounterNeedsNoRangeCheck",
     "unsigned f(unsigned c) { int i; for (i = 0; i < 6; i++) switch (i) { case 0: c += 1; break; case 1: c ^= 3; break;"
     " case 2: c -= 2; break; case 3: c += 7; break; case 4: c ^= 9; break; case 5: c -= 5; break; } return c; }",
     {"@0", "MOV.W R14, R13", "ADD.W R13, R13", "BR @1(R13)"}, {"JC"}, {"-O"}},
    // Values whose lives end before the call, or that meet only a run-time routine's call,
    // take free registers of R12-R15 and need no save; one read after a call keeps its own.
    {"ParametersOfAProductNeedNoSave", "int f(signed char a, signed char b) { return a * b; }",
     {"MOV.B R15, R15", "SXT R15", "MOV.B R14, R14", "SXT R14", "CALL #___int16_mul"}, {"PUSH.W", "POP.W"}, {}},
    {"ArgumentsReadBeforeACallNeedNoSave", "int g(int); int f(int a, int b) { return g(a ^ b) + 1; }",
     {"CALL #_g", "ADD.W #1, R15"}, {"PUSH.W", "POP.W"}, {}},
    // A parameter that came on the stack and is read twice is read there, not copied into
    // registers that would need saving.
    {"StackParameterReadTwiceStaysInPlace", "long long f(long long a, long long b) { return b == 0 ? a : a / b; }",
     {"CMP.W #0, 2(SP)", "JNZ @0"}, {"PUSH.W R", "POP.W"}, {}},
    // A wide value made from a local that only ever holds one number is that number: an
    // immediate after the call, not an extension kept in saved registers across it.
    {"WideValueOfAConstantLocalIsAnImmediateAfterTheCall",
     "long long f(unsigned long long x); int g(unsigned long long p) { long l = 50002; return f(p) == l; }",
     {"CALL #_f", "CMP.W #0xc352, R12", "JNZ @0", "CMP.W #0, R13"}, {"PUSH.W", "XOR.W #-1"}, {}},
    {"WideValueOfAConstantLocalIsAnImmediateAfterTheCallWithO",
     "long long f(unsigned long long x); int g(unsigned long long p) { signed char l = -5; return f(p) == l; }",
     {"CALL #_f", "CMP.W #-5, R12", "JNZ @0", "CMP.W #-1, R13"}, {"PUSH.W", "XOR.W #-1"}, {"-O"}},
    // The guard of a shift by a local that only ever holds one number is decided here.
    {"ShiftGuardOfAConstantLocalIsNotTested",
     "unsigned f(unsigned x) { int n = 4; return (n < 0 || n >= 16) ? x : x >> n; }",
     {"MOV.W R15, R14", "CLRC", "RRC.W R14"}, {"CMP.W"}, {}},
    {"ConditionalDecidedByAConstantLocalIsItsArm", "int g(int); int f(int x) { int n = 1; return g(n ? x : x * 3); }",
     {"_f", "CALL #_g"}, {"CMP.W", "JMP"}, {}},
    {"ValueReadAfterACallKeepsItsSave", "int g(int); int f(int a) { return g(a) + a; }",
     {"PUSH.W R11", "MOV.W R15, R11"}, {}, {}},
    // A signed quotient or remainder by a power of two is a shift or a mask with the sign's
    // correction, as a hand would write it, never the division routine.
    {"SignedHalvingIsAShiftWithTheSignsCorrection", "int f(int a, int b) { return (a + b) / 2; }",
     {"CMP.W #0, R13", "JGE @0", "ADD.W #1, R13", "@0", "RRA.W R13"}, {"CALL"}, {}},
    {"SignedRemainderByEightIsAMask", "int f(int a) { return a % 8; }",
     {"AND.W #7, R14", "JZ @1"}, {"CALL"}, {}},
    {"LongQuarterIsAPairShift", "long f(long a) { return a / 4; }",
     {"ADD.W #3, R12", "ADDC.W #0, R13", "@0", "RRA.W R13", "RRC.W R12", "RRA.W R13", "RRC.W R12"}, {"CALL"}, {}},
    {"LongLongHalfIsAGroupShift", "long long f(long long a) { return a / 2; }",
     {"ADDC.W #0, R15", "@0", "RRA.W R15", "RRC.W R14", "RRC.W R13", "RRC.W R12"}, {"CALL", "MOV.W"}, {}},
    {"LongLongQuotientByEightPlacesSwapsBytes", "long long f(long long a) { return a / (1LL << 47); }",
     {"SWPB R12", "SWPB R13", "XOR.B R13, R12", "XOR.W R13, R12", "SXT R13", "RRA.W R13", "RRC.W R12"},
     {"CALL"}, {}},
    {"LongLongRemainderIsAMask", "long long f(long long a) { return a % 1024; }",
     {"AND.W #0x3ff, R12"}, {"CALL"}, {}},
    {"CompoundQuotientOfAGlobalNeedsNoRoutine", "int g; void f(void) { g /= 16; g %= 4; }", {"RRA.W R15"}, {"CALL"}, {}},
    // A call whose value is the caller's own is a branch at -O: the callee returns to the
    // caller's caller, with the stack arguments that came (never ones moved about).
    {"TailCallForwardsTheStackArguments",
     "long long g(long long, long long); long long f(long long a, long long b) { return g(a, b); }",
     {"_f", "BR #_g"}, {"CALL", "PUSH"}, {"-O"}},
    {"CallWhoseStackArgumentsMoveStaysACall",
     "long long g(long long, long long); long long f(long long a, long long b) { return g(b, a); }",
     {"CALL #_g"}, {"BR"}, {"-O"}},
    {"CallFollowedByWorkStaysACall", "int g(int); int f(int a) { return g(a) + 1; }", {"CALL #_g"}, {"BR"}, {"-O"}},
    {"TailCallsOnEveryPath", "int g(int); int h(int); int f(int a) { if (a > 3) return g(a); return h(a + 1); }",
     {"BR #_g"}, {"CALL"}, {"-O"}},
    {"TailCallAfterTheSavedRegistersAreRestored", "int g(int); int h(int, int); int f(int a) { int b = g(a); return h(b, a); }",
     {"POP.W R10", "BR #_h"}, {"CALL #_h"}, {"-O"}},
    {"CallHandedALocalOfTheFrameStaysACall", "int g(int *); int f(int a) { int x = a; return g(&x); }",
     {"CALL #_g"}, {"BR"}, {"-O"}},
    {"TailCallWaitsForTheOptimiser", "int g(int); int f(int a) { return g(a); }", {"CALL #_g"}, {"BR"}, {}},
    {"ComparisonWithAVolatileObjectIsMadeAgain",
     "static const volatile int t[8] = {1}; int f(int i, int k) { if (t[i] == k) return 0; if (t[i] > k) return 1; return 2; }",
     {"@0", "CMP.W _t(R13), R14"}, {}, {"-O"}},
};

} // namespace

TEST_P(InstructionShapeTest, EmitsTheSequence)
{
    const ShapeCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("t.c");
    const QString object = dir.filePath("t.kxo");
    {
        FILE *f = std::fopen(source.toLocal8Bit().constData(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.source, f);
        std::fclose(f);
    }
    QStringList arguments{"-w"};
    for (const char *option : c.options)
        arguments << option;
    arguments << source << "-o" << object;
    std::string output;
    ASSERT_TRUE(runShapeTool("mccomp", arguments, &output)) << output;
    ASSERT_TRUE(runShapeTool("mclist", {object}, &output)) << output;
    const std::vector<std::string> lines = listing(output);
    bool found = false;
    for (size_t i = 0; i + c.expected.size() <= lines.size() && !found; ++i) {
        size_t k = 0;
        while (k < c.expected.size() && lines[i + k] == c.expected[k])
            ++k;
        found = k == c.expected.size();
    }
    EXPECT_TRUE(found) << "expected:\n" << joinLines(c.expected) << "in:\n" << joinLines(lines);
    for (const std::string &line : c.absent)
        for (const std::string &have : lines)
            EXPECT_EQ(have.find(line), std::string::npos) << line << " in:\n" << joinLines(lines);
}

INSTANTIATE_TEST_SUITE_P(Shapes, InstructionShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto &info) { return std::string(info.param.name); });
