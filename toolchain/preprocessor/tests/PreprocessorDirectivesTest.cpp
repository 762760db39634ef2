// Directives and #if evaluation: conditional nesting, include search and nesting limits,
// #line, the message directives, #pragma and the evaluator's 32-bit arithmetic.
#include "PpTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ConditionCase {
    const char *expression;
    bool value;
    int errors;
    int warnings;
};

class Condition : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Condition, Evaluates)
{
    const ConditionCase &c = GetParam();
    PpScratch scratch;
    const PpResult r = scratch.text(std::string("#define ONE 1\n#if ") + c.expression
                                    + "\nyes\n#else\nno\n#endif\n");
    EXPECT_EQ(body(r.output), c.value ? "yes\n" : "no\n") << c.expression;
    EXPECT_EQ(r.errors, c.errors) << c.expression << "\n" << r.diagnostics;
    EXPECT_EQ(r.warnings, c.warnings) << c.expression << "\n" << r.diagnostics;
}

const ConditionCase conditionCases[] = {
    {"0x80000000 > 0", true, 0, 0},      // a hexadecimal constant with the top bit is unsigned
    {"2147483648 > 0", false, 0, 0},     // a decimal one wraps and stays signed
    {"-1 < 0u", false, 0, 0},
    {"-1 < 0", true, 0, 0},
    {"-1 >> 1 == -1", true, 0, 0},       // arithmetic shift of a signed value
    {"0xFFFFFFFF >> 31 == 1", true, 0, 0},
    {"1 << 33 == 2", true, 0, 0},         // counts are taken modulo 32
    {"1/0", true, 1, 0},                  // undefined, keeps the left operand
    {"0/0", false, 1, 0},
    {"5 % 0", true, 1, 0},
    {"0 && 1/0", false, 0, 0},            // the left operand decides
    {"1 || 1/0", true, 0, 0},
    {"1, 2", false, 0, 1},
    {"defined ONE && defined(ONE) && !defined TWO", true, 0, 0},
    {"defined __LINE__", true, 0, 0},
    {"defined", false, 1, 0},             // "defined" alone is then a name, 0
    {"UNKNOWN_NAME == 0", true, 0, 0},
    {"1 ? 2 ? 0 : 3 : 4", false, 0, 0},
    {"0 ? 1 : 0 ? 1 : 5", true, 0, 0},
    {"(1 + 2) * 3 == 9 && 1 + 2 * 3 == 7", true, 0, 0},
    {"~0 == -1 && !0 == 1 && +1 == 1", true, 0, 0},
    {"'a' == 97 && '\\n' == 10 && '\\x41' == 65 && '\\101' == 65", true, 0, 0},
    {"'\\377' == 255", true, 0, 1},       // character constant taken as not signed
    {"'ab' == 'a'", true, 0, 1},          // multi-byte: the first character
    {"'\\q' == 0", true, 0, 1},
    {"0b101 == 5 && 017 == 15 && 10UL == 10", true, 0, 0},
    {"09 == 9", true, 0, 1},              // bad digit, still counted
    {"12abc", true, 0, 3},                // a-f count as digits, with a warning each
    {"12xyz", true, 1, 0},
    {"\"s\"", false, 1, 0},
    {"1 +", false, 1, 0},
    {"1 2", false, 1, 0},
    {"* 2", false, 1, 0},
    {"1 @ 2", false, 1, 0},
    {"(1", false, 1, 0},
    {"1 : 2", false, 1, 0},
    {"1 ? 2", false, 1, 0},
    {"", false, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, Condition, ::testing::ValuesIn(conditionCases));

TEST(PreprocessorDirectives, DeepParenthesesOverflowTheEvaluatorStack)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#if " + std::string(200, '(') + "1" + std::string(200, ')')
                                    + "\n#endif\n");
    EXPECT_NE(r.diagnostics.find("Eval botch (stack overflow)"), std::string::npos) << r.diagnostics;
}

TEST(PreprocessorDirectives, ConditionalsNestAndSkip)
{
    PpScratch scratch;
    const PpResult r = scratch.text(
        "#ifdef A\na\n#elif 1\nb\n#if 1\nnot\n#endif\n#else\nc\n#endif\n"
        "#ifndef A\nd\n#if 0\n#bad directive ignored\n#elif 1\ne\n#else\nf\n#endif\n#endif\n");
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), "b\nnot\nd\ne\n");
    // Skipped and processed lines stay as empty lines, so no "#line" is needed.
    EXPECT_EQ(r.output.find("#line", 1), std::string::npos);
}

TEST(PreprocessorDirectives, ThirtyOneLevelsNestButThirtyTwoAreFatal)
{
    PpScratch scratch;
    std::string ok;
    for (int i = 0; i < 31; ++i)
        ok += "#if 1\n";
    ok += "x\n";
    for (int i = 0; i < 31; ++i)
        ok += "#endif\n";
    EXPECT_EQ(body(scratch.text(ok).output), "x\n");
    const PpResult r = scratch.text("#if 1\n" + ok + "#endif\n");
    EXPECT_EQ(r.status, 10);
    EXPECT_NE(r.diagnostics.find("fatal: too many nested #if controls"), std::string::npos);
    // The same limit holds while lines are skipped.
    EXPECT_EQ(scratch.text("#if 0\n" + ok + "#endif\n").status, 10);
}

struct MisuseCase {
    const char *source;
    const char *message;
};

class DirectiveMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(DirectiveMisuse, IsReported)
{
    PpScratch scratch;
    const PpResult r = scratch.text(GetParam().source);
    EXPECT_NE(r.diagnostics.find(GetParam().message), std::string::npos) << r.diagnostics;
}

const MisuseCase misuseCases[] = {
    {"#elif 1\n", "error E1023: #elif with no #if"},
    {"#if 1\n#else\n#elif 1\n#endif\n", "error E1023: #elif after #else"},
    {"#else\n", "error E1023: #else with no #if"},
    {"#if 1\n#else\n#else\n#endif\n", "error E1023: #else after #else"},
    {"#if 1\n#else x\n#endif\n", "error E1023: syntax error in #else"},
    {"#endif\n", "error E1023: #endif with no #if"},
    {"#if 1\n#endif x\n", "warning W1023: syntax error in #endif"},
    {"#if 1\n", "t.c(2): error E1023: unterminated #if/#ifdef/#ifndef"},
    {"#ifdef\n#endif\n", "error E1023: syntax error in #ifdef/#ifndef"},
    {"#ifdef A B\n#endif\n", "error E1023: syntax error in #ifdef/#ifndef"},
    {"#undef\n", "error E1023: syntax error in #undef"},
    {"#undef A B\n", "error E1023: syntax error in #undef"},
    {"#line x\n", "error E1023: syntax error in #line"},
    {"#line 40000\n", "error E1023: bad value for #line"},
    {"#line 0\n", "error E1023: bad value for #line"},
    {"# \"x\"\n", "error E1023: bad control line"},
    {"#defined\n", "error E1023: bad syntax for control line"},
    {"#__LINE__\n", "error E1023: preprocessor control '__LINE__' not yet implemented"},
    {"#ident \"x\"\n", "warning W1023: unknown preprocessor control 'ident'"},
    {"#include\n", "error E1023: syntax error in #include"},
    {"#include \"a.h\" x\n", "error E1023: syntax error in #include"},
    {"#include <a.h\n", "error E1023: syntax error in #include"},
    {"#include \"nothere.h\"\n", "error E1023: can't find include file \"nothere.h\""},
    {"#error stop  here\n", "t.c(1): error E1023: #error stop here\n"},
    {"#warning careful\n", "t.c(1): warning W1023: #warning careful\n"},
    {"#remark noted\n", "t.c(1): note N1023: #remark noted\n"},
    {"#define N 3\n#print N items\n", "t.c(2): note N1023: #print 3 items\n"},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, DirectiveMisuse, ::testing::ValuesIn(misuseCases));

TEST(PreprocessorDirectives, UnknownControlAndLoneHashPassThrough)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#ident \"v1\"\n#\nx\n");
    EXPECT_EQ(body(r.output), "#ident \"v1\"\n#\nx\n");
    EXPECT_EQ(r.errors, 0);
}

TEST(PreprocessorDirectives, PragmaIsPassedThroughExpanded)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#define SEG \"CODE\"\n#pragma codeseg(SEG)\n");
    EXPECT_EQ(body(r.output), "#pragma codeseg(\"CODE\")\n");
}

TEST(PreprocessorDirectives, LineSetsNumberAndNameEvenWhenOutOfRange)
{
    PpScratch scratch;
    const PpResult r = scratch.text("a\n#line 40000 \"other.c\"\nb\n__LINE__ __FILE__\n# 7\nc\n");
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\na\n\n#line 40000 \"other.c\"\nb\n40001 \"other.c\"\n\n"
                        "#line 7 \"other.c\"\nc\n");
}

TEST(PreprocessorDirectives, IncludeWritesLineMarkersAndDependencies)
{
    PpScratch scratch;
    scratch.write("h.h", "in_h __FILE__ __LINE__\n");
    scratch.write("t.c", "#include \"h.h\"\nafter __LINE__\n#include \"h.h\"\n");
    const PpResult r = scratch.run("t.c", {"-I."});
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    const std::string h = scratch.path() + "/h.h";
    EXPECT_EQ(r.output, "#line 1 \"t.c\"\n#line 1 \"" + h + "\"\nin_h \"" + h + "\" 1\n#line 2 \"t.c\"\n"
                        "after 2\n#line 1 \"" + h + "\"\nin_h \"" + h + "\" 1\n#line 4 \"t.c\"\n");
    // The main file's full path, then every include met, duplicates kept.
    ASSERT_EQ(r.dependencies.size(), 3u);
    EXPECT_EQ(r.dependencies[0], scratch.path() + "/t.c");
    EXPECT_EQ(r.dependencies[1], h);
    EXPECT_EQ(r.dependencies[2], h);
}

TEST(PreprocessorDirectives, IncludeSearchIsRelativeToTheMainFile)
{
    PpScratch scratch;
    scratch.write("src/inc/a.h", "from_src_inc\n");
    scratch.write("inc/a.h", "from_cwd_inc\n");
    scratch.write("sys/s.h", "from_sys\n");
    scratch.write("src/a.c", "#include \"a.h\"\n#include <a.h>\n#include <s.h>\n");
    const PpResult r = scratch.run("src/a.c", {"-Iinc", "-J" + scratch.path() + "/sys"});
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), "from_src_inc\nfrom_src_inc\nfrom_sys\n");
}

// Without any -I, a quoted name is found beside the file that includes it, before any search
// list; an angled name is not.
TEST(PreprocessorDirectives, QuotedIncludeIsFoundBesideTheIncludingFile)
{
    PpScratch scratch;
    scratch.write("lib/x.h", "#include \"y.h\"\n");
    scratch.write("lib/y.h", "from_lib\n");
    scratch.write("y.h", "from_top\n");
    scratch.write("t.c", "#include \"lib/x.h\"\n#include \"y.h\"\n#include <y.h>\n");
    const PpResult r = scratch.run("t.c", {});
    EXPECT_EQ(r.errors, 1) << r.diagnostics;
    EXPECT_NE(r.diagnostics.find("can't find include file <y.h>"), std::string::npos) << r.diagnostics;
    EXPECT_EQ(body(r.output), "from_lib\nfrom_top\n");
    ASSERT_EQ(r.dependencies.size(), 5u);
    EXPECT_EQ(r.dependencies[1], scratch.path() + "/lib/x.h");
    EXPECT_EQ(r.dependencies[2], scratch.path() + "/lib/y.h");
}

TEST(PreprocessorDirectives, MissingIncludeStillEntersTheDependencies)
{
    PpScratch scratch;
    const PpResult r = scratch.text("#include <gone.h>\nx\n");
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(body(r.output), "x\n");
    ASSERT_EQ(r.dependencies.size(), 2u);
    EXPECT_EQ(r.dependencies[1], "gone.h");
}

TEST(PreprocessorDirectives, IncludeNameFromMacro)
{
    PpScratch scratch;
    scratch.write("vers2.h", "version_two\n");
    scratch.write("t.c", "#define str(s) # s\n#define xstr(s) str(s)\n"
                         "#define INCFILE(n) vers ## n\n#include xstr(INCFILE(2).h)\n"
                         "#define HDR <vers2.h>\n#include HDR\n");
    const PpResult r = scratch.run("t.c", {"-I"});
    EXPECT_EQ(r.errors, 0) << r.diagnostics;
    EXPECT_EQ(body(r.output), "version_two\nversion_two\n");
}

TEST(PreprocessorDirectives, UnterminatedConditionalInIncludeIsClosedForTheIncluder)
{
    PpScratch scratch;
    scratch.write("h.h", "#if 0\nhidden\n");
    scratch.write("t.c", "a\n#include \"h.h\"\nb\n");
    const PpResult r = scratch.run("t.c", {"-I."});
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.diagnostics.find("t.c(2): error E1023: unterminated conditional in #include"),
              std::string::npos)
        << r.diagnostics;
    EXPECT_EQ(body(r.output), "a\nb\n");
}

TEST(PreprocessorDirectives, MessagesInIncludedFilesNameTheIncluders)
{
    PpScratch scratch;
    scratch.write("inner.h", "\n\n#error deep\n");
    scratch.write("outer.h", "#include \"inner.h\"\n");
    scratch.write("main.c", "\n\n\n\n\n\n\n\n\n#include \"outer.h\"\n");
    const PpResult r = scratch.run("main.c", {"-I"});
    const std::string inner = scratch.path() + "/inner.h";
    const std::string outer = scratch.path() + "/outer.h";
    EXPECT_EQ(r.diagnostics, inner + "(3): error E1023: included from " + outer
                                 + "(1): included from main.c(10): #error deep\n");
    EXPECT_EQ(r.errors, 1);
}

TEST(PreprocessorDirectives, IncludeNestingWarnsAboveTenAndStopsAboveTwenty)
{
    PpScratch scratch;
    // self.h includes itself until the depth counter stops it.
    scratch.write("self.h", "#if DEPTH_LIMIT\n#endif\n#include \"self.h\"\n");
    const PpResult r = scratch.text("#include \"self.h\"\n", {"-I"});
    EXPECT_EQ(r.status, 10);
    EXPECT_NE(r.diagnostics.find("self.h(3): fatal: included from"), std::string::npos);
    EXPECT_NE(r.diagnostics.find("included from t.c(1): too many nested #include directives\n"),
              std::string::npos);
    std::size_t warnings = 0;
    for (std::size_t at = 0; (at = r.diagnostics.find("#include directives nested 10 deep", at))
         != std::string::npos;
         ++at)
        ++warnings;
    EXPECT_EQ(warnings, 10u);
}

TEST(PreprocessorDirectives, MadeUpTextIsLimited)
{
    // Every two-line comment costs a "#line" line of the fixed text store.
    std::string source;
    for (int i = 0; i < 150000; ++i)
        source += "a /*\n*/\n";
    PpScratch scratch;
    const PpResult r = scratch.text(source);
    EXPECT_EQ(r.status, 10);
    EXPECT_NE(r.diagnostics.find("fatal: too much preprocessed text (more than 2621440 characters\n"),
              std::string::npos)
        << r.diagnostics.substr(0, 200);
}

TEST(PreprocessorDirectives, UnreadableMainFileIsFatalWithStatusOne)
{
    PpScratch scratch;
    const PpResult r = scratch.run("missing.c");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.diagnostics, "mccomp: fatal: can't open input file 'missing.c'\n");
}

TEST(PreprocessorDirectives, ReadFailureIsFatalNotEndOfFile)
{
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        GTEST_SKIP() << "no /proc";
    PpScratch scratch;
    // Reading this process's memory at offset 0 fails: that must not pass as an empty source.
    const PpResult r = scratch.run("/proc/self/mem");
    EXPECT_EQ(r.status, -1);
    EXPECT_NE(r.diagnostics.find("can't read file /proc/self/mem"), std::string::npos) << r.diagnostics;
    // A directory is no source at all.
    QDir().mkpath("dir.c");
    EXPECT_EQ(scratch.run("dir.c").status, 1);
    scratch.write("t.c", "#include \"sub\"\n");
    QDir().mkpath("sub");
    EXPECT_NE(scratch.run("t.c", {"-I"}).diagnostics.find("can't find include file \"sub\""),
              std::string::npos);
}

} // namespace
