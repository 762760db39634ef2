// A second opinion on the test programs: each one built by clang for the MSP430 and run on
// mspdebug's simulator must print what the host's build of the same source prints.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const QString kOraclePrograms = QStringLiteral(TARVEX_SOURCE_DIR "/toolchain/compiler/tests/data/programs");
const QString kSupport = QStringLiteral(TARVEX_SOURCE_DIR "/toolchain/compiler/tests/data/clang");

// The exhaustive 8-bit loops visit every fifth operand in these runs: the simulator is too slow
// for all 65536 pairs, and both builds of a run use the same stride.
const QString kStride = QStringLiteral("-DSTEP8=5");

// Where __stop sits (link.ld puts it first in .text) and where the start-up keeps main's result.
const QString kStopAddress = QStringLiteral("0x0200");
const QString kStatusAddress = QStringLiteral("0x01fe");

struct Tools {
    QString clang, lld, objcopy, mspdebug;
    QString missing;
};

QString findTool(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

const Tools &tools()
{
    static const Tools found = [] {
        Tools t;
        t.clang = findTool({"clang-14", "clang"});
        t.lld = findTool({"ld.lld-14", "ld.lld"});
        t.objcopy = findTool({"llvm-objcopy-14", "llvm-objcopy"});
        t.mspdebug = findTool({"mspdebug"});
        if (t.clang.isEmpty())
            t.missing = "clang";
        else if (t.lld.isEmpty())
            t.missing = "ld.lld";
        else if (t.objcopy.isEmpty())
            t.missing = "llvm-objcopy";
        else if (t.mspdebug.isEmpty())
            t.missing = "mspdebug";
        return t;
    }();
    return found;
}

struct OracleToolRun {
    bool ok = false;
    int status = 0;
    std::string out, err;
};

OracleToolRun run(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    OracleToolRun r;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        r.err = "cannot start " + program.toStdString();
        return r;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        r.err = program.toStdString() + " did not finish";
        return r;
    }
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    r.status = process.exitCode();
    r.ok = process.exitStatus() == QProcess::NormalExit;
    return r;
}

// The clang builds have no floating-point helpers, so programs that use floating types are
// left to the mccomp comparison, which checks its own helpers bit for bit against the host.
bool usesFloatingPoint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression floating(QStringLiteral("\\b(float|double)\\b"));
    return floating.match(QString::fromUtf8(file.readAll())).hasMatch();
}

// The text the program wrote to the console device: between mspdebug's "Running" line and the
// register dump of the stop, less the newline the start-up adds to flush the last line.
bool consoleText(const std::string &log, std::string *text, std::string *problem)
{
    const std::string running = "Running. Press Ctrl+C to interrupt...\n";
    const size_t start = log.find(running);
    if (start == std::string::npos) {
        *problem = "the program did not start";
        return false;
    }
    const size_t from = start + running.size();
    const size_t dump = log.find("    ( PC: ", from);
    if (dump == std::string::npos) {
        *problem = "no stop after the run";
        return false;
    }
    const int stopPc = kStopAddress.toInt(nullptr, 16);
    if (log.compare(dump, 16, QStringLiteral("    ( PC: %1)").arg(stopPc, 5, 16, QLatin1Char('0')).toStdString()) != 0) {
        *problem = "stopped elsewhere than __stop: " + log.substr(dump, 80);
        return false;
    }
    *text = log.substr(from, dump - from);
    if (text->empty() || text->back() != '\n') {
        *problem = "the start-up's final newline is missing";
        return false;
    }
    text->pop_back();
    return true;
}

bool exitStatus(const std::string &log, int *status)
{
    static const QRegularExpression line(QStringLiteral("\\n\\s*001fe: ([0-9a-f]{2}) ([0-9a-f]{2})"));
    const auto match = line.match(QString::fromStdString(log));
    if (!match.hasMatch())
        return false;
    *status = match.captured(1).toInt(nullptr, 16) | match.captured(2).toInt(nullptr, 16) << 8;
    return true;
}

// The start-up, the run-time routines and the 64-bit bridges, built once and shared by every
// case (each runs in its own process): kept in a directory named after their sources' digest,
// which the first builder renames into place whole, under the build tree.
QStringList supportObjects(std::string *problem)
{
    const Tools &t = tools();
    const QStringList sources = {kSupport + "/start.s", kSupport + "/clangrt.c", kSupport + "/helpers64.s"};
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const QString &source : sources) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            *problem = "cannot read " + source.toStdString();
            return {};
        }
        digest.addData(file.readAll());
    }
    digest.addData(t.clang.toUtf8());
    const QDir parent(QStringLiteral(TARVEX_ROOT_DIR "/test-cache"));
    parent.mkpath(".");
    const QString cache = parent.filePath("clang-oracle-" + digest.result().toHex().left(16));
    QStringList objects;
    for (const QString &source : sources)
        objects << cache + "/" + QFileInfo(source).completeBaseName() + ".o";
    if (QFileInfo::exists(objects.last()))
        return objects;

    QTemporaryDir build(parent.filePath("building-XXXXXX"));
    build.setAutoRemove(true);
    if (!build.isValid()) {
        *problem = "cannot make a temporary directory";
        return {};
    }
    for (const QString &source : sources) {
        QStringList flags = {"--target=msp430"};
        if (source.endsWith(".c"))
            flags << "-O2" << "-ffreestanding" << "-fwrapv";
        const QString object = build.filePath(QFileInfo(source).completeBaseName() + ".o");
        const OracleToolRun compile = run(t.clang, flags + QStringList{"-c", source, "-o", object});
        if (!compile.ok || compile.status != 0) {
            *problem = source.toStdString() + ":\n" + compile.err;
            return {};
        }
    }
    // Another case may have won the race; its objects are the same.
    if (QDir().rename(build.path(), cache))
        build.setAutoRemove(false);
    if (!QFileInfo::exists(objects.last())) {
        *problem = "cannot keep the support objects in " + cache.toStdString();
        return {};
    }
    return objects;
}

class ClangOracleTest : public ::testing::TestWithParam<std::string> {};

} // namespace

namespace {

// Builds the source with clang at one optimisation level, runs it on mspdebug's simulator and
// compares its console text and exit status with the host build's.
void checkClangBuild(const QString &source, const QString &optimisation, const OracleToolRun &expected,
                     const QTemporaryDir &dir)
{
    const Tools &t = tools();
    // Plain char is unsigned in our dialect, clang's default for the MSP430 is signed; signed
    // arithmetic wraps, as in the host build, so the optimiser may not assume it does not.
    const QStringList cflags = {"--target=msp430", optimisation, "-funsigned-char", "-fwrapv", "-ffreestanding",
                                "-w", kStride};
    const QString program = dir.filePath("program.o"), elf = dir.filePath("program.elf"),
                  hex = dir.filePath("program.hex");
    const OracleToolRun compile = run(t.clang, cflags + QStringList{"-I" + kOraclePrograms, "-c", source, "-o", program});
    ASSERT_TRUE(compile.ok && compile.status == 0) << compile.err;
    std::string problem;
    const QStringList support = supportObjects(&problem);
    ASSERT_FALSE(support.isEmpty()) << problem;
    const QString start = support[0], runtime = support[1], helpers = support[2];
    const OracleToolRun link = run(t.lld, {"-T", kSupport + "/link.ld", start, program, runtime, helpers, "-o", elf});
    ASSERT_TRUE(link.ok && link.status == 0) << link.err;
    const OracleToolRun image = run(t.objcopy, {"-O", "ihex", elf, hex});
    ASSERT_TRUE(image.ok && image.status == 0) << image.err;

    const OracleToolRun sim = run(t.mspdebug, {"-q", "-n", "sim", "simio add console console", "prog " + hex,
                                         "setbreak " + kStopAddress, "run", "md " + kStatusAddress + " 2"},
                            120000);
    ASSERT_TRUE(sim.ok) << sim.err;
    std::string output;
    ASSERT_TRUE(consoleText(sim.out, &output, &problem)) << problem << "\n" << sim.out.substr(0, 2000);
    int status = 0;
    ASSERT_TRUE(exitStatus(sim.out, &status)) << sim.out.substr(sim.out.size() > 2000 ? sim.out.size() - 2000 : 0);
    EXPECT_EQ(status & 0xFF, expected.status);

    std::istringstream got(output), want(expected.out);
    std::string g, w;
    int line = 0;
    while (std::getline(want, w)) {
        ++line;
        std::getline(got, g);
        ASSERT_EQ(g, w) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, g)) << "extra output: " << g;
}

} // namespace

TEST_P(ClangOracleTest, PrintsWhatTheHostBuildPrints)
{
    const Tools &t = tools();
    if (!t.missing.isEmpty())
        GTEST_SKIP() << t.missing.toStdString() << " is not installed";
    const QString source = kOraclePrograms + "/" + QString::fromStdString(GetParam()) + ".c";
    if (usesFloatingPoint(source))
        GTEST_SKIP() << "uses floating point, which the clang builds have no helpers for";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The reference, built as the mccomp comparison builds it.
    const QString host = dir.filePath("host");
    const OracleToolRun hostBuild = run("cc", {"-std=c99", "-DHOST", kStride, "-fwrapv", "-funsigned-char", "-w",
                                         "-I" + kOraclePrograms, source, "-o", host});
    if (!hostBuild.ok && hostBuild.err.rfind("cannot start", 0) == 0)
        GTEST_SKIP() << "no host C compiler";
    ASSERT_TRUE(hostBuild.ok && hostBuild.status == 0) << hostBuild.err;
    const OracleToolRun expected = run(host, {});
    ASSERT_TRUE(expected.ok) << expected.err;

    for (const char *optimisation : {"-O2", "-Os"}) {
        SCOPED_TRACE(optimisation);
        checkClangBuild(source, QLatin1String(optimisation), expected, dir);
    }
}

namespace {

std::vector<std::string> oracleCases()
{
    std::vector<std::string> cases;
    for (const QString &file : QDir(kOraclePrograms).entryList({"*.c"}, QDir::Files, QDir::Name))
        cases.push_back(file.chopped(2).toStdString());
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Programs, ClangOracleTest, ::testing::ValuesIn(oracleCases()),
                         [](const auto &info) { return info.param; });
