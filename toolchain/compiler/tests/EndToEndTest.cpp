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

// The run-time objects are built once per test program run.
class EndToEnd : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QString output;
        s_ready = runTool("has", {dataDir + "/runtime/crt0.s", "-o", s_dir->filePath("crt0.kxo")}, &output) &&
                  runTool("mccomp", {dataDir + "/runtime/helpers.c", "-o", s_dir->filePath("helpers.kxo")},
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
    const QString name = QString::fromStdString(GetParam());
    const QString object = s_dir->filePath(name + ".kxo");
    const QString image = s_dir->filePath(name + ".hex");
    QString output;
    ASSERT_TRUE(runTool("mccomp", {"-I" + dataDir + "/runtime", dataDir + "/programs/" + name + ".c", "-o", object},
                        &output))
        << output.toStdString();
    ASSERT_TRUE(runTool("mclink", {"-l-", "-TCODE,CONST,ISR=0x4400-0xBFFF", "-TIDATA0,UDATA0=0x0200-0x2BFF", "-Fhex",
                                   "-o", image, s_dir->filePath("crt0.kxo"), object, s_dir->filePath("helpers.kxo")},
                        &output))
        << output.toStdString();

    ArrayCore core(false);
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

std::vector<std::string> programs()
{
    std::vector<std::string> names;
    const QStringList files = QDir(dataDir + "/programs").entryList({"*.c"}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names.push_back(file.chopped(2).toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Programs, EndToEnd, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
