// mcdriver's option table in process: which translator each option reaches, in what form, and
// the input kinds, without running anything.
#include "toolchain/drivers/Mcdriver.h"
#include "toolchain/drivers/McdriverOptions.h"

#include "core/ToolDiagnostics.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using List = std::vector<std::string>;

const List kPredefined = {"-D__TARVEX_MSP430", "-D__TARVEX"};

struct Parsed {
    McdriverState state;
    std::string errors;
    int errorCount = 0;
};

Parsed parse(const List &words)
{
    Parsed result;
    std::ostringstream stream;
    ToolDiagnostics diagnostics("mcdriver", stream);
    result.state.macros = kPredefined;
    result.state.userIncludes = {"-I."};
    result.state.systemIncludes = {"-J/opt/t/include"};
    McdriverArgParse parser(result.state);
    std::vector<const char *> argv;
    for (const std::string &w : words)
        argv.push_back(w.c_str());
    parser.parse(static_cast<int>(argv.size()), argv.data(), 1);
    result.errors = stream.str();
    result.errorCount = diagnostics.errorCount();
    return result;
}

struct KindCase {
    const char *file;
    int kind;
};

class InputKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(InputKind, ComesFromTheExtensionCaseSensitively)
{
    EXPECT_EQ(mcdriverKindOfFile(GetParam().file), GetParam().kind) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Extensions, InputKind, ::testing::Values(
    KindCase{"main.c", McdriverC}, KindCase{"MAIN.C", McdriverC}, KindCase{"p.bas", McdriverBasic},
    KindCase{"p.FTH", McdriverForth}, KindCase{"A.java", McdriverJavaSource},
    KindCase{"A.CLASS", McdriverJavaClass}, KindCase{"u.s", McdriverAssembly},
    KindCase{"u.S", McdriverAssembly}, KindCase{"u.asm", McdriverAssembly},
    KindCase{"o.kxo", McdriverObject}, KindCase{"lib/a.b.kxo", McdriverObject},
    // Mixed case is no known extension: handed to the linker as it is.
    KindCase{"x.Asm", McdriverUnknown}, KindCase{".c", McdriverUnknown},
    KindCase{"dir.c/file", McdriverUnknown}, KindCase{"noextension", McdriverUnknown},
    KindCase{"lib.kxa", McdriverUnknown}));

struct RouteCase {
    const char *name;
    List words;
    McdriverTool tool;
    List expected;
};

class OptionRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(OptionRoute, ReachesTheToolInItsForm)
{
    Parsed p = parse(GetParam().words);
    EXPECT_EQ(p.errorCount, 0) << p.errors;
    EXPECT_EQ(p.state.toolOptions(GetParam().tool), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionRoute, ::testing::Values(
    RouteCase{"GOnceToC", {"-g", "-g"}, McdriverCompiler, {"-g"}},
    RouteCase{"GOnceToLinker", {"-g", "-g"}, McdriverLinker, {"-g"}},
    RouteCase{"GNotToAssembler", {"-g"}, McdriverAssembler, {}},
    RouteCase{"WlOneArgument", {"-Wl,-Map,out"}, McdriverLinker, {"-Map,out"}},
    RouteCase{"WaOneArgument", {"-Wa,-x,y"}, McdriverAssembler, {"-x,y"}},
    RouteCase{"LibrariesAsWritten", {"-l-", "-lm", "-L/x"}, McdriverLinker, {"-l-", "-lm", "-L/x"}},
    RouteCase{"LevelToC", {"-O2"}, McdriverCompiler, {"-O2"}},
    RouteCase{"BareOToForth", {"-O2"}, McdriverForthTool, {"-O"}},
    RouteCase{"ProcessorToAssembler", {"-m430x"}, McdriverAssembler, {"-m430x"}},
    RouteCase{"SectionNameToC", {"-Rc,MYCODE"}, McdriverCompiler, {"-Rc,MYCODE"}},
    RouteCase{"WarningsToLinker", {"-w", "-we"}, McdriverLinker, {"-w", "-we"}},
    RouteCase{"RelocatableDropsValue", {"-rxyz"}, McdriverLinker, {"-r"}},
    RouteCase{"MapSwitchAndJoined", {"-M-", "-Mfile"}, McdriverLinker, {"-M-", "-Mfile"}},
    RouteCase{"AnsiToC", {"-ansi"}, McdriverCompiler, {"-ansi"}},
    RouteCase{"PreprocessIsNotACompilerOption", {"-E"}, McdriverCompiler, {}}),
    [](const ::testing::TestParamInfo<RouteCase> &info) { return info.param.name; });

TEST(McdriverOptions, DefineListsFollowTheOrderOfResets)
{
    EXPECT_EQ(parse({"-DX", "-D-"}).state.macros, List{});
    EXPECT_EQ(parse({"-D-", "-DX", "-UY"}).state.macros, (List{"-DX", "-UY"}));
    EXPECT_EQ(parse({"-DA=1"}).state.macros, (List{"-D__TARVEX_MSP430", "-D__TARVEX", "-DA=1"}));

    Parsed includes = parse({"-Ia", "-I-", "-Ib", "-Jc"});
    EXPECT_EQ(includes.state.userIncludes, List{"-Ib"});
    EXPECT_EQ(includes.state.systemIncludes, List{"-Jc"});
}

TEST(McdriverOptions, TypeOverridesTheExtensionUntilAnUnknownType)
{
    Parsed p = parse({"-x", "Java", "a.txt", "b.c", "-x", "None", "c.c", "d.s"});
    EXPECT_EQ(p.state.inputFiles, (List{"a.txt", "b.c", "c.c", "d.s"}));
    EXPECT_EQ(p.state.inputKinds, (std::vector<int>{McdriverJavaSource, McdriverJavaSource, McdriverC,
                                                    McdriverAssembly}));
}

TEST(McdriverOptions, FlagsToolPathsAndNames)
{
    Parsed p = parse({"-Xl,mylinker", "-Xc=cc", "-sboot", "-Fhex", "-o", "app", "-savesize", "x",
                      "-c", "-v", "-n", "-ar", "-jc"});
    EXPECT_EQ(p.errorCount, 0) << p.errors;
    EXPECT_EQ(p.state.toolPaths[McdriverLinker], "mylinker");
    EXPECT_EQ(p.state.toolPaths[McdriverCompiler], "cc");
    EXPECT_EQ(p.state.startupName, "boot");
    EXPECT_EQ(p.state.formatOption, "-Fhex");
    EXPECT_TRUE(p.state.hasOutputName);
    EXPECT_EQ(p.state.outputName, "app");
    EXPECT_TRUE(p.state.inputFiles.empty()) << "-savesize takes its value";
    EXPECT_TRUE(p.state.compileOnly && p.state.verbose && p.state.showOnly && p.state.archive
                && p.state.javaCard);
    EXPECT_FALSE(p.state.noStartup);
    EXPECT_TRUE(parse({"-s-"}).state.noStartup);
    EXPECT_TRUE(parse({"-r"}).state.noStartup);
    EXPECT_TRUE(parse({"-E"}).state.compileOnly && parse({"-E"}).state.preprocessOnly);
}

TEST(McdriverOptions, BadWordsAreCountedErrors)
{
    // -E is a switch, whatever the usage text suggests.
    Parsed joined = parse({"-Emain"});
    EXPECT_EQ(joined.errorCount, 1);
    EXPECT_EQ(joined.errors, "mcdriver: error: unrecognised option -Emain\n");

    Parsed missing = parse({"a.c", "-o"});
    EXPECT_EQ(missing.errorCount, 1);
    EXPECT_EQ(missing.errors, "mcdriver: error: expected argument for option -o\n");
    EXPECT_FALSE(missing.state.hasOutputName);
}

TEST(McdriverOptions, InstallationRootIsTwoLevelsUp)
{
    EXPECT_EQ(mcdriverInstallationRoot("/opt/tarvex/bin/mcdriver"), "/opt/tarvex/");
    EXPECT_EQ(mcdriverInstallationRoot("/bin/mcdriver"), "/");
    EXPECT_EQ(mcdriverInstallationRoot("/mcdriver"), "");
    EXPECT_EQ(mcdriverInstallationRoot("mcdriver"), "");
}

} // namespace
