// C programs compiled by mccomp, linked by mclink with a small test run-time and run on the
// instruction-set simulator: what they print must be what the host build of them printed.
#include "objfile/LoadFile.h"
#include "target/simulator/tests/CoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

const QString dataDir = QStringLiteral(TARVEX_TEST_DATA "/endtoend");

bool runTool(const char *tool, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(120000))
        return false;
    *output = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A program and the instruction set it is built for: plain MSP430, or MSP430X with 20-bit
// code addresses (CALLA, RETA, thunks and 4-byte switch tables).
struct Build {
    std::string program;
    bool cpux;
};

// The run-time objects are built once per test program run, for both instruction sets.
class EndToEnd : public ::testing::TestWithParam<Build> {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QString output;
        s_ready = runTool("has", {dataDir + "/runtime/crt0.s", "-o", s_dir->filePath("crt0.kxo")}, &output) &&
                  runTool("mccomp", {dataDir + "/runtime/helpers.c", "-o", s_dir->filePath("helpers.kxo")},
                          &output) &&
                  runTool("has", {"-mcpux", dataDir + "/runtime/crt0x.s", "-o", s_dir->filePath("crt0x.kxo")},
                          &output) &&
                  runTool("mccomp", {"-mcpux", dataDir + "/runtime/helpers.c", "-o", s_dir->filePath("helpersx.kxo")},
                          &output);
        s_runtimeErrors = output;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static QTemporaryDir *s_dir;
    static bool s_ready;
    static QString s_runtimeErrors;
};

QTemporaryDir *EndToEnd::s_dir = nullptr;
bool EndToEnd::s_ready = false;
QString EndToEnd::s_runtimeErrors;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_P(EndToEnd, PrintsWhatTheHostBuildPrinted)
{
    ASSERT_TRUE(s_ready) << s_runtimeErrors.toStdString();
    const Build &build = GetParam();
    const QString name = QString::fromStdString(build.program);
    const QString suffix = build.cpux ? QStringLiteral("x") : QString();
    const QString object = s_dir->filePath(name + suffix + ".kxo");
    const QString image = s_dir->filePath(name + suffix + ".hex");
    QString output;
    QStringList compile{"-I" + dataDir + "/runtime", dataDir + "/programs/" + name + ".c", "-o", object};
    QStringList link{"-l-", "-TCODE,CONST,ISR=0x4400-0xBFFF", "-TIDATA0,UDATA0=0x0200-0x2BFF", "-Fhex", "-o", image,
                     s_dir->filePath("crt0" + suffix + ".kxo"), object, s_dir->filePath("helpers" + suffix + ".kxo")};
    if (build.cpux) {
        compile.prepend("-mcpux");
        link.prepend("-mcpux");
    }
    ASSERT_TRUE(runTool("mccomp", compile, &output)) << output.toStdString();
    ASSERT_TRUE(runTool("mclink", link, &output)) << output.toStdString();

    ArrayCore core(build.cpux);
    IntelHexLoadFile file(image);
    for (const auto &section : file.sections().program) {
        const uint8_t *bytes = section->data(false);
        std::copy(bytes, bytes + section->size(), core.memory.begin() + section->address());
    }
    core.registers[0] = 0x4400;
    bool parked = false;
    for (long step = 0; step < 20000000; ++step) {
        if (core.peek16(core.registers[0]) == 0x3FFF) {
            parked = true;
            break;
        }
        core.execute();
        ASSERT_TRUE(core.unsupported.empty()) << "unsupported opcode at " << std::hex << core.registers[0];
    }
    ASSERT_TRUE(parked) << "the program did not finish";
    const uint32_t end = core.peek16(0x01FE);
    ASSERT_GE(end, 0xC000u);
    const std::string printed(core.memory.begin() + 0xC000, core.memory.begin() + end);
    const QByteArray expected = readFile(dataDir + "/programs/" + name + ".expected");
    EXPECT_EQ(printed, expected.toStdString());
}

std::vector<Build> programs()
{
    std::vector<Build> builds;
    const QStringList files = QDir(dataDir + "/programs").entryList({"*.c"}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        for (bool cpux : {false, true})
            builds.push_back({file.chopped(2).toStdString(), cpux});
    return builds;
}

INSTANTIATE_TEST_SUITE_P(Programs, EndToEnd, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<Build> &info) {
                             return info.param.program + (info.param.cpux ? "_cpux" : "");
                         });

} // namespace
