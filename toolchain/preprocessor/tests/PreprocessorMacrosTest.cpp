// Macro definition and expansion beyond the golden cases: command-line definitions, limits,
// built-ins, long chains and argument lists that run over lines or off the end of a file.
#include "PpTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct CommandLineCase {
    const char *option;
    const char *expected;  // body for the source "X Y"
};

class CommandLineDefinition : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineDefinition, Defines)
{
    PpScratch scratch;
    const PpResult r = scratch.text("X Y\n", {GetParam().option});
    EXPECT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), GetParam().expected);
}

const CommandLineCase commandLineCases[] = {
    {"-DX", "1 Y\n"},
    {"-DX=", " Y\n"},
    {"-DX=a b", "a b Y\n"},
    {"-DX=Y", "Y Y\n"},
    {"-UX", "X Y\n"},
    {"-Unever_defined", "X Y\n"},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, CommandLineDefinition, ::testing::ValuesIn(commandLineCases));

TEST(PreprocessorMacros, CommandLineDefinitionsApplyInOrder)
{
    PpScratch scratch;
    EXPECT_EQ(body(scratch.text("X\n", {"-DX=2", "-UX"}).output), "X\n");
    EXPECT_EQ(body(scratch.text("X\n", {"-UX", "-DX=3"}).output), "3\n");
}

TEST(PreprocessorMacros, IllegalCommandLineDefinitionIsFatal)
{
    for (const char *option : {"-D=1", "-DX+", "-D", "-UX=1", "-Df(a)=a"}) {
        PpScratch scratch;
        const PpResult r = scratch.text("x\n", {option});
        EXPECT_EQ(r.status, 10) << option;
        EXPECT_EQ(r.diagnostics.rfind("mccomp: fatal: illegal -D or -U argument ", 0), 0u)
            << r.diagnostics;
        EXPECT_EQ(r.output, "") << "nothing is read after an illegal definition";
    }
}

TEST(PreprocessorMacros, WarningWithoutNamedSourceNamesTheProgram)
{
    PpScratch scratch;
    const PpResult r = scratch.text("X\n", {"-DX=a /* open"});
    EXPECT_EQ(r.warnings, 1);
    EXPECT_EQ(r.diagnostics, "mccomp: warning: end of file inside comment\n");
}

TEST(PreprocessorMacros, RedefinitionIsSilentOnlyWhenIdentical)
{
    PpScratch scratch;
    EXPECT_EQ(scratch.text("#define A 1 + 2\n#define A 1   +  2\n").errors, 0);
    EXPECT_EQ(scratch.text("#define F(a) a\n#define F(a) a\n").errors, 0);
    const PpResult spacing = scratch.text("#define A 1 + 2\n#define A 1+2\nA\n");
    EXPECT_EQ(spacing.errors, 1);
    EXPECT_EQ(spacing.diagnostics, "t.c(2): error E1023: macro redefinition of A\n");
    EXPECT_EQ(body(spacing.output), "1+2\n") << "the new definition replaces the old";
    EXPECT_EQ(scratch.text("#define F(a) a\n#define F(b) b\n").errors, 1);
    EXPECT_EQ(scratch.text("#define F(a) a\n#define F a\n").errors, 1);
}

TEST(PreprocessorMacros, DefinitionErrors)
{
    PpScratch scratch;
    EXPECT_NE(scratch.text("#define 3 x\n").diagnostics.find("#define'd token is not a name"),
              std::string::npos);
    EXPECT_NE(scratch.text("#define __FILE__ x\n").diagnostics.find(
                  "#define'd token '__FILE__' can't be redefined"),
              std::string::npos);
    EXPECT_NE(scratch.text("#define defined x\n").diagnostics.find("can't be redefined"), std::string::npos);
    const PpResult dup = scratch.text("#define f(a, a) a\n");
    EXPECT_NE(dup.diagnostics.find("duplicate macro argument 'a'"), std::string::npos);
    const PpResult bad = scratch.text("#define f(a, 1) a\nf(2, 3)\n");
    EXPECT_NE(bad.diagnostics.find("syntax error in macro parameters"), std::string::npos);
    EXPECT_EQ(body(bad.output), "f(2, 3)\n") << "a failed definition defines nothing";
    // A blank before '(' makes an object-like macro.
    EXPECT_EQ(body(scratch.text("#define g (a) a\ng\n").output), "(a) a\n");
}

TEST(PreprocessorMacros, UndefKeepsBuiltins)
{
    PpScratch scratch;
    EXPECT_EQ(body(scratch.text("#define A 1\n#undef A\n#undef __LINE__\nA __LINE__\n").output),
              "A 4\n");
}

TEST(PreprocessorMacros, BuiltinsUseTheStartTimeAndTheFileBeingRead)
{
    PpScratch scratch;
    scratch.write("h.h", "__FILE__ __LINE__\n");
    scratch.write("t.c", "__DATE__ __TIME__\n#include \"h.h\"\n__FILE__ __LINE__\n");
    // PpScratch starts the clock at 0, which is 1 Jan 1970 in UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    const PpResult r = scratch.run("t.c", {"-I"});
    EXPECT_EQ(body(r.output), "\"Jan  1 1970\" \"00:00:00\"\n\"" + scratch.path() + "/h.h\" 1\n\"t.c\" 3\n");
}

TEST(PreprocessorMacros, ArgumentsMayRunOverManyLines)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#define f(a, b) a + b\nf(1,\n\n2\n)\nnext __LINE__\n");
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\n\n1 + 2\n#line 6 \"t.c\"\nnext 6\n");
}

TEST(PreprocessorMacros, LookaheadForParenthesisLeavesDirectivesAndEndOfFileAlone)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#define f(a) [a]\nf\n#define Z 9\nZ f\n");
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), "f\n9 f\n");
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\n\nf\n\n9 f\n");
}

TEST(PreprocessorMacros, EndOfFileInArgumentList)
{
    PpScratch scratch;
    scratch.write("h.h", "#define f(a) a\nf(1, \n");
    scratch.write("t.c", "#include \"h.h\"\nafter\n");
    const PpResult r = scratch.run("t.c", {"-I"});
    EXPECT_NE(r.diagnostics.find("end of file in macro argument list"), std::string::npos)
        << r.diagnostics;
    EXPECT_NE(body(r.output).find("after\n"), std::string::npos) << "the includer goes on";
}

TEST(PreprocessorMacros, TooManyArgumentsIsFatal)
{
    std::string params;
    std::string args;
    for (int i = 0; i < 32; ++i) {
        params += (i ? ",p" : "p") + std::to_string(i);
        args += (i ? "," : "") + std::to_string(i);
    }
    PpScratch scratch;
    const std::string p31 = params.substr(0, params.rfind(','));
    const std::string a31 = args.substr(0, args.rfind(','));
    EXPECT_EQ(scratch.text("#define f(" + p31 + ") p30\nf(" + a31 + ")\n").status, 0);
    const PpResult r = scratch.text("#define f(" + params + ") p31\nf(" + args + ")\n");
    EXPECT_EQ(r.status, 10);
    EXPECT_NE(r.diagnostics.find("fatal: too many macro arguments"), std::string::npos);
}

TEST(PreprocessorMacros, StringizedArgumentIsLimited)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#define s(a) #a\ns(" + std::string(600, 'x') + ")\n");
    EXPECT_NE(r.diagnostics.find("stringified macro argument is too long"), std::string::npos);
    const PpResult ok = scratch.text("#define s(a) #a\ns(" + std::string(240, 'x') + ")\n");
    EXPECT_EQ(ok.errors, 0);
}

TEST(PreprocessorMacros, LongChainsExpandCompletely)
{
    // M0 -> M1 -> ... -> M999 -> end: far more than 30 members in a hide set.
    std::string source;
    for (int i = 0; i < 1000; ++i)
        source += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    source += "#define M1000 end\nM0\n";
    PpScratch scratch;
    const PpResult r = scratch.text(source);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(body(r.output), "end\n");
}

TEST(PreprocessorMacros, ChainsDeeperThanTheLimitStopWithAnError)
{
    std::string source;
    const int depth = static_cast<int>(Preprocessor::maxHideSetSize) + 10;
    for (int i = 0; i < depth; ++i)
        source += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "\n";
    source += "M0\n";
    PpScratch scratch;
    const PpResult r = scratch.text(source);
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.diagnostics.find("nested more than 4096 expansions deep"), std::string::npos);
}

TEST(PreprocessorMacros, SelfFeedingFunctionMacrosTerminate)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#define f(x) g(x) f\n#define g(x) f(x)\nf(1)(2)(3)\n");
    EXPECT_EQ(r.errors, 0);
    // The second f comes from f itself and stays hidden, as in other preprocessors.
    EXPECT_EQ(cTokens(body(r.output)), cTokens("f(1) f(2)(3)\n"));
}

TEST(PreprocessorMacros, DefinitionsCarryOverBetweenFiles)
{
    PpScratch scratch;
    scratch.write("a.s", "#define WIDTH 16\nmov WIDTH\n");
    scratch.write("b.s", "mov WIDTH ; width from a.s\n");
    std::ostringstream messages;
    ToolDiagnostics diagnostics("has", messages);
    Preprocessor pp(diagnostics);
    pp.openInputFile("a.s", false);
    EXPECT_EQ(body(pp.output()), "mov 16\n");
    pp.openInputFile("b.s", false);
    EXPECT_EQ(body(pp.output()), "mov 16 \n");
    EXPECT_EQ(pp.dependencies().size(), 2u);
}

} // namespace

namespace {

// Each level doubles the one below: A40 would expand to 2^40 tokens.
std::string doublingChain(int levels, const char *last)
{
    std::string source = "#define A0 x\n";
    for (int i = 1; i <= levels; ++i)
        source += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    return source + last + "\n";
}

TEST(PreprocessorMacros, ExponentialExpansionStopsAsTooLarge)
{
    const struct {
        const char *what;
        std::string source;
    } cases[] = {
        {"object-like", doublingChain(40, "A40")},
        // The arguments of a call expand within the same bound as the line.
        {"argument", doublingChain(40, "#define id(a) a a a a\nid(A40)")},
        {"in #if", doublingChain(40, "#if A40\n#endif")},
        // One argument used many times makes a large result from a modest argument.
        {"repeated argument", doublingChain(16, "#define r(a) a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a\n"
                                              "#define r2(a) r(a) r(a) r(a) r(a) r(a) r(a) r(a) r(a)\nr2(A16)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PpScratch scratch;
        const PpResult r = scratch.text(c.source);
        EXPECT_EQ(r.status, 10);
        EXPECT_NE(r.diagnostics.find("fatal: macro expansion too large"), std::string::npos) << r.diagnostics;
    }
    // Far below the bound a doubling chain still expands whole.
    PpScratch scratch;
    const PpResult fits = scratch.text(doublingChain(12, "A12"));
    EXPECT_EQ(fits.errors, 0) << fits.diagnostics;
    const std::string text = body(fits.output);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 4096);
}

} // namespace

namespace {

std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Inputs of a few kilobytes that once ran for minutes and took gigabytes: each now ends the run
// with its bound's message, and quickly.
TEST(PreprocessorMacros, RunawayInputsEndWithTheirBound)
{
    // A line that moves just under 2^28 tokens: 1,024 expansions each moving the 2^17 tokens
    // the argument put behind them.
    const std::string heavyLine = doublingChain(17, "#define B1 y z\n#define B2 B1 B1\n#define B4 B2 B2\n"
                                                    "#define B8 B4 B4\n#define B16 B8 B8\n#define B32 B16 B16\n"
                                                    "#define B64 B32 B32\n#define B128 B64 B64\n#define B256 B128 B128\n"
                                                    "#define B512 B256 B256\n#define E(x) B512 x\n");
    const struct {
        const char *what;
        std::string source;
        const char *message;
    } cases[] = {
        {"calls nested in arguments", "#define F(x) x\n" + repeated("F(", 10000) + "1" + repeated(")", 10000) + "\n",
         "fatal: macro arguments nested more than 256 levels deep"},
        {"parentheses nested in arguments", "#define F(x) x\nF(" + repeated("(", 300) + "1" + repeated(")", 301) + "\n",
         "fatal: macro arguments nested more than 256 levels deep"},
        // Each call nests 200 deep in its definition, within the bound; pasted, the inner
        // call is not expanded first but inside the outer one's innermost argument.
        {"calls nested by expansions",
         "#define F(x) x\n#define M(x,e) " + repeated("F(", 200) + "x##e" + repeated(")", 200) + "\n#define N(x,e) "
             + repeated("F(", 200) + "x##e" + repeated(")", 200) + "\nN(M(1,),)\n",
         "fatal: macro arguments nested more than 256 levels deep"},
        // Each level doubles one token's text: 32 levels would make a 4 GB token.
        {"token pasting", "#define P(x,y) x##y\n#define Q(x) P(x,x)\n" + repeated("Q(", 32) + "a" + repeated(")", 32) + "\n",
         "fatal: macro expansion too large"},
        {"many lines below the line's bound", heavyLine + repeated("E(A17)\n", 200),
         "fatal: macro expansion too large: the expansions of this unit move more than 1073741824 tokens"},
        // Each line is a megabyte of output from 4,096 long tokens.
        {"output", "#define B " + std::string(255, 'x') + "\n" + doublingChain(12, "").replace(11, 1, "B")
                       + repeated("A12\n", 100),
         "fatal: too much preprocessed text (more than 67108864 characters of output)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PpScratch scratch;
        const PpResult r = scratch.text(c.source);
        EXPECT_EQ(r.status, 10);
        EXPECT_NE(r.diagnostics.find(c.message), std::string::npos) << r.diagnostics.substr(0, 2000);
    }
}

TEST(PreprocessorMacros, NestingAndPastingBelowTheBoundsExpandWhole)
{
    PpScratch scratch;
    PpResult r = scratch.text("#define F(x) x\n" + repeated("F(", 200) + "1" + repeated(")", 200) + "\n");
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), "1\n");
    r = scratch.text("#define P(x,y) x##y\n#define Q(x) P(x,x)\n" + repeated("Q(", 16) + "a" + repeated(")", 16) + "\n");
    EXPECT_EQ(r.errors, 0) << r.diagnostics.substr(0, 500);
    EXPECT_EQ(body(r.output), std::string(65536, 'a') + "\n");
}

} // namespace
