// C programs compiled by mccomp, linked with the run-time and run on the instruction-set core
// must print what the host's build of the same source prints (each file in data/programs), also
// when the link-time optimiser has reworked the code at its highest level.
#include "toolchain/runtime/tests/RuntimeTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sstream>

#include <string>
#include <vector>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const QString kPrograms = QStringLiteral(TARVEX_SOURCE_DIR "/toolchain/compiler/tests/data/programs");

struct HostRun {
    bool ok = false;
    bool noCompiler = false; // the only reason to skip: a program the host refuses is broken
    std::string output;
    int status = 0;
    std::string problem;
};

// The reference: the host's C compiler with the target's choices (unsigned plain char,
// wrapping signed arithmetic).
HostRun runOnHost(const QString &source, const QTemporaryDir &dir, const QStringList &options)
{
    HostRun run;
    const QString exe = dir.filePath("host");
    QProcess cc;
    cc.start("cc", QStringList{"-std=c99", "-DHOST", "-fwrapv", "-funsigned-char", "-w", "-I" + kPrograms}
                       << options << source << "-o" << exe);
    if (!cc.waitForStarted(10000)) {
        run.noCompiler = true;
        run.problem = "no host C compiler";
        return run;
    }
    cc.waitForFinished(60000);
    if (cc.exitCode() != 0) {
        run.problem = "host build failed: " + cc.readAllStandardError().toStdString();
        return run;
    }
    QProcess program;
    program.start(exe, {});
    program.waitForFinished(60000);
    run.output = program.readAllStandardOutput().toStdString();
    run.status = program.exitCode();
    run.ok = true;
    return run;
}

bool compileForTarget(const QString &source, const QString &object, const QStringList &options,
                      std::string *errors)
{
    QStringList arguments = options;
    arguments << "-w";
    // The run-time's own headers (stdarg.h) are the system headers, as in an installation.
    arguments << "-I" + kPrograms << "-J" TARVEX_ROOT_DIR "/include" << source << "-o" << object;
    return runtimetest::runTool("mccomp", arguments, errors);
}

std::vector<std::string> programNames()
{
    std::vector<std::string> names;
    for (const QString &file : QDir(kPrograms).entryList({"*.c"}, QDir::Files, QDir::Name))
        names.push_back(file.chopped(2).toStdString());
    return names;
}

// A program that mentions SINGLE_DOUBLE is also built with double as wide as float; both
// builds then see SINGLE_DOUBLE defined, so that the program keeps to values a float holds.
bool knowsSingleDouble(const std::string &name)
{
    QFile file(kPrograms + "/" + QString::fromStdString(name) + ".c");
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("SINGLE_DOUBLE");
}

struct ProgramCase {
    std::string name;
    std::string file;
    RuntimeVariant variant;
    QStringList options;
    QStringList linkOptions; // given to mclink as well
    QStringList hostOptions;
};

class CompiledProgramTest : public ::testing::TestWithParam<ProgramCase> {};

} // namespace

TEST_P(CompiledProgramTest, PrintsWhatTheHostBuildPrints)
{
    const ProgramCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = kPrograms + "/" + QString::fromStdString(c.file) + ".c";
    const HostRun expected = runOnHost(source, dir, c.hostOptions);
    if (expected.noCompiler)
        GTEST_SKIP() << expected.problem;
    ASSERT_TRUE(expected.ok) << expected.problem;

    const QString object = dir.filePath("program.kxo");
    std::string errors;
    ASSERT_TRUE(compileForTarget(source, object, c.options, &errors)) << errors;
    RuntimeProgram program(c.variant);
    program.linkExtras << object << c.linkOptions;
    ASSERT_TRUE(program.build("")) << program.errors;
    if (!c.linkOptions.isEmpty()) {
        // The optimiser must never make the code larger than the plain link of the same object.
        RuntimeProgram plain(c.variant);
        plain.linkExtras << object;
        ASSERT_TRUE(plain.build("")) << plain.errors;
        EXPECT_LE(program.codeBytes, plain.codeBytes) << c.name;
        // Nor may it lose a public: a function whose body it merged with another one, or
        // whose callers it sent past its first jump, keeps its name.
        for (const auto &[name, address] : plain.symbols)
            EXPECT_TRUE(program.hasSymbol(name)) << c.name << ": " << name << " lost";
    }
    const auto result = program.run({}, 300000000);
    EXPECT_TRUE(result.exited) << "stalled: " << result.stalled;
    EXPECT_EQ(result.status, expected.status);
    // Compare line by line so a failure names the first line that differs.
    std::istringstream got(result.output), want(expected.output);
    std::string g, w;
    int line = 0;
    while (std::getline(want, w)) {
        ++line;
        std::getline(got, g);
        ASSERT_EQ(g, w) << c.name << " line " << line;
    }
    EXPECT_FALSE(std::getline(got, g)) << "extra output: " << g;
}

namespace {

std::vector<ProgramCase> allCases()
{
    std::vector<ProgramCase> cases;
    for (const std::string &name : programNames()) {
        cases.push_back({name, name, RuntimeVariant{}, {}, {}, {}});
        RuntimeVariant cpux;
        cpux.extension = "_soft_double_cpux";
        cases.push_back({name + "_cpux", name, cpux, {"-mcpux", "-m1m"}, {}, {}});
        // "-O" alone is the highest level and "-Oxx" turns every pass on. The MSP430X build
        // is left out: the optimiser does nothing there.
        cases.push_back({name + "_optimised", name, RuntimeVariant{}, {}, {"-O", "-Oxx"}, {}});
        // With the hardware multiplier (products in line, on the 16-bit and on the 32-bit
        // multiplier's run-time), also through the link-time optimiser.
        RuntimeVariant hw16, hw32;
        hw16.extension = "_hw16_double";
        hw32.extension = "_hw32_double";
        cases.push_back({name + "_multiplier", name, hw16, {"-mmpy"}, {"-O", "-Oxx"}, {}});
        cases.push_back({name + "_multiplier32", name, hw32, {"-O", "-mmpy"}, {}, {}});
        if (knowsSingleDouble(name)) {
            RuntimeVariant single;
            single.extension = "_soft_single";
            cases.push_back({name + "_single_double", name, single, {"-msd", "-DSINGLE_DOUBLE"}, {}, {"-DSINGLE_DOUBLE"}});
        }
    }
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Programs, CompiledProgramTest, ::testing::ValuesIn(allCases()),
                         [](const auto &info) { return info.param.name; });
