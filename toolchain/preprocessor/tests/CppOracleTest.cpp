// Differential check against GNU cpp where the two languages overlap: the golden cases and a
// few real system headers must give the same token sequence. Skipped when cpp is absent.
#include "PpTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

namespace {

// The golden cases are C99 examples (empty arguments, // comments), so cpp reads them as C99.
// Golden cases that depart from cpp by design: __LINE__ inside a macro argument that runs
// over lines is the line where the invocation began; bad_paste reports errors.
const char *const departures[] = {"rescanning", "bad_paste"};

// Real headers whose preprocessing needs no GNU extension on the paths these options take.
const char *const realHeaders[] = {"stdio.h", "stdlib.h", "string.h", "bzlib.h", "expat.h", "sqlite3.h"};

std::string cppOutput(const QString &cpp, const char *standard, const QStringList &args, int *status)
{
    QProcess process;
    process.start(cpp, QStringList {"-P", "-undef", "-nostdinc", QString::fromLatin1(standard)} + args);
    process.waitForFinished(60000);
    *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput().toStdString();
}

std::string cppLine(const QString &cpp, const char *option)
{
    QProcess process;
    process.start(cpp, {QString::fromLatin1(option)});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed().toStdString();
}

class CppOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_cpp = QStandardPaths::findExecutable(QStringLiteral("cpp"));
        if (m_cpp.isEmpty())
            GTEST_SKIP() << "GNU cpp is not installed";
    }
    QString m_cpp;
};

TEST_F(CppOracle, GoldenCasesAgree)
{
    const QDir dir(QStringLiteral(TARVEX_TEST_DATA "/golden"));
    int compared = 0;
    for (const QString &file : dir.entryList({QStringLiteral("*.c")}, QDir::Files, QDir::Name)) {
        const std::string name = QFileInfo(file).completeBaseName().toStdString();
        if (std::find(std::begin(departures), std::end(departures), name) != std::end(departures))
            continue;
        int status = 0;
        const std::string expected = cppOutput(m_cpp, "-std=c99", {"-I" + dir.path(), dir.filePath(file)}, &status);
        ASSERT_EQ(status, 0) << name;
        PpScratch scratch;
        const PpResult ours = scratch.run(dir.filePath(file).toStdString(), {"-I" + dir.path().toStdString()});
        EXPECT_EQ(ours.errors, 0) << name << ours.diagnostics;
        EXPECT_EQ(cTokens(body(ours.output)), cTokens(expected)) << name;
        ++compared;
    }
    EXPECT_GT(compared, 4);
}

TEST_F(CppOracle, RealHeadersAgree)
{
    const std::string gccInclude = cppLine(m_cpp, "-print-file-name=include");
    const std::string multiarch = "/usr/include/" + cppLine(m_cpp, "-print-multiarch");
    const std::vector<std::string> dirs = {gccInclude, multiarch, "/usr/include"};
    int compared = 0;
    for (const char *header : realHeaders) {
        if (!QFile::exists(QStringLiteral("/usr/include/") + header))
            continue;
        PpScratch scratch;
        scratch.write("h.c", std::string("#include <") + header + ">\n");
        QStringList cppArgs {"-D__x86_64__", "-D__linux__"};
        std::vector<std::string> ourOptions {"-D__x86_64__", "-D__linux__"};
        for (const std::string &d : dirs) {
            cppArgs << QString::fromStdString("-I" + d);
            ourOptions.push_back("-J" + d);
        }
        int status = 0;
        const std::string expected = cppOutput(m_cpp, "-std=iso9899:199409", cppArgs << QStringLiteral("h.c"), &status);
        if (status != 0)
            continue;  // this system's header needs more than these options
        const PpResult ours = scratch.run("h.c", ourOptions);
        EXPECT_EQ(ours.errors, 0) << header << "\n" << ours.diagnostics;
        EXPECT_EQ(cTokens(body(ours.output)), cTokens(expected)) << header;
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "none of the chosen headers is installed";
}

} // namespace
