// projmake on the two-project sample solution with the suite's own assembler, archiver,
// linker and image converter: Debug and Release, up-to-date runs, rebuild, clean and errors.
#include "cli/tests/CliTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct RunResult {
    int status = -1;
    QString out;
    QString err;
};

class ProjmakeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib");
        for (const char *name : {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"}) {
            const QString target = dir.filePath(QLatin1String(name));
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(source + u'/' + QLatin1String(name), target)) << name;
        }
    }
    RunResult projmake(QStringList arguments)
    {
        arguments << QStringLiteral("-kestdir") << QStringLiteral(TARVEX_ROOT_DIR) << QStringLiteral("-rootuserdir")
                  << dir.filePath(QStringLiteral("home")) << QStringLiteral("blinklib.kxp");
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"), arguments);
        RunResult result;
        if (!process.waitForFinished(60000))
            return result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    QString path(const char *name) { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

TEST_F(ProjmakeEndToEnd, BuildsBothConfigurationsAndThenNothing)
{
    for (const char *configuration : {"Debug", "Release"}) {
        const QString config = QLatin1String(configuration);
        RunResult first = projmake({QStringLiteral("-config"), config, QStringLiteral("-threadnum"), QStringLiteral("1")});
        ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
        EXPECT_TRUE(first.out.contains(QStringLiteral("  Archiving 'Delay.kxa' from project 'Delay' in configuration '")
                                       + config + u'\''))
            << first.out.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("blink/Blink ") + config + QStringLiteral("/Blink.kxx"))));
        QFile hex(dir.filePath(QStringLiteral("blink/Blink ") + config + QStringLiteral("/Blink.hex")));
        ASSERT_TRUE(hex.open(QIODevice::ReadOnly));
        // The program starts at the bottom of FLASH with MOV #0x5A80,&0x0120.
        EXPECT_TRUE(hex.readLine().startsWith(":10F80000B240805A2001")) << config.toStdString();

        RunResult second = projmake({QStringLiteral("-config"), config});
        EXPECT_EQ(second.status, 0);
        EXPECT_FALSE(second.out.contains(QStringLiteral("from project"))) << second.out.toStdString();
    }

    RunResult rebuild = projmake({QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-rebuild"),
                                  QStringLiteral("-threadnum"), QStringLiteral("2")});
    EXPECT_EQ(rebuild.status, 0);
    EXPECT_EQ(rebuild.out.count(QStringLiteral("from project")), 4) << rebuild.out.toStdString();
    for (const QString &line : rebuild.out.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.contains(QStringLiteral("from project"))) {
            EXPECT_TRUE(line.startsWith(QStringLiteral("1>")) || line.startsWith(QStringLiteral("2>")))
                << line.toStdString();
        }
    }

    RunResult clean = projmake({QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-clean")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_FALSE(QFile::exists(path("blink/Blink Debug/Blink.kxx")));
    EXPECT_FALSE(QFile::exists(path("delay/Delay Debug/Delay.kxa")));
    EXPECT_TRUE(QFile::exists(path("blink/Blink Release/Blink.kxx")));
}

TEST_F(ProjmakeEndToEnd, BrokenSourceReportsFileLineAndFails)
{
    QFile source(path("delay/delay.s"));
    ASSERT_TRUE(source.open(QIODevice::Append));
    source.write("        BAD     R99\n");
    source.close();
    RunResult run = projmake({QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-threadnum"),
                              QStringLiteral("1")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("delay.s(9): error:"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("There were 1 build errors"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("blink/Blink Debug/Blink.kxx")));
}

// A link that fails takes every output it names with it, the old map too: nothing it would
// have made may look current after a failed run.
TEST_F(ProjmakeEndToEnd, FailedLinkRemovesTheExecutableAndItsMap)
{
    QFile solution(path("blinklib.kxp"));
    ASSERT_TRUE(solution.open(QIODevice::ReadOnly));
    QByteArray text = solution.readAll();
    solution.close();
    text.replace("linker_output_format=\"hex\"", "linker_map_file=\"Yes\"\n      linker_output_format=\"hex\"");
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly | QIODevice::Truncate));
    solution.write(text);
    solution.close();
    QFile program(path("blink/main.s"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray good = program.readAll();
    program.close();
    // One builder, and several (where the step is recorded and replayed).
    for (const char *threads : {"1", "2"}) {
        const QStringList debug = {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-threadnum"),
                                   QLatin1String(threads)};
        ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
        program.write(good);
        program.close();
        RunResult first = projmake(debug);
        ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
        ASSERT_TRUE(QFile::exists(path("blink/Blink Debug/Blink.kxx")));
        ASSERT_TRUE(QFile::exists(path("blink/Blink Debug/Blink.map")));

        ASSERT_TRUE(program.open(QIODevice::Append));
        program.write("        .EXTERN nowhere\n        .CODE\n        CALL    #nowhere\n");
        program.close();
        RunResult failed = projmake(debug + QStringList{QStringLiteral("-keepgoing")});
        EXPECT_EQ(failed.status, 1) << failed.out.toStdString() << failed.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("blink/Blink Debug/Blink.kxx"))) << threads;
        EXPECT_FALSE(QFile::exists(path("blink/Blink Debug/Blink.map"))) << threads;
    }
}

// A solution nested 20,000 levels deep is refused with its file, line and reason; it does not
// take the builder's stack.
TEST_F(ProjmakeEndToEnd, DeeplyNestedSolutionIsRefusedWithItsLine)
{
    QFile deep(path("deep.kxp"));
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    deep.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"S\">\n" + QByteArray("<folder Name=\"F\">").repeated(20000)
               + QByteArray("</folder>").repeated(20000) + "\n</solution>\n");
    deep.close();
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                  {QStringLiteral("-kestdir"), QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                   path("home"), QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("deep.kxp")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(process.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("deep.kxp:3: elements nested more than 256 levels deep"))) << err.toStdString();
}

TEST_F(ProjmakeEndToEnd, LookupFailuresListTheNames)
{
    RunResult project = projmake({QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-project"),
                                  QStringLiteral("Nothing")});
    EXPECT_EQ(project.status, 1);
    EXPECT_TRUE(project.out.contains(QStringLiteral("can't find project 'Nothing' supported projects:\nBlink\nDelay\n")))
        << project.out.toStdString();
    RunResult prefix = projmake({QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-project"),
                                 QStringLiteral("Del"), QStringLiteral("-threadnum"), QStringLiteral("1")});
    EXPECT_EQ(prefix.status, 0);
    EXPECT_TRUE(prefix.out.contains(QStringLiteral("from project 'Delay'")));
    EXPECT_FALSE(prefix.out.contains(QStringLiteral("from project 'Blink'")));
    RunResult configuration = projmake({QStringLiteral("-config"), QStringLiteral("Fast")});
    EXPECT_EQ(configuration.status, 1);
    EXPECT_TRUE(configuration.out.contains(QStringLiteral("can't find configuration 'Fast' supported configurations:")));
}

// The program ends its code and its constants on an odd byte and the library it links
// follows with words: the solution's build keeps them at even addresses.
TEST_F(ProjmakeEndToEnd, LibraryWordsAfterOddSizedProgramDataStayEven)
{
    QFile program(path("blink/main.s"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
    program.write("        .PUBLIC start\n"
                  "        .EXTERN delay, table\n"
                  "        .CONST\nbytes:  .DB     0x22, 0x33, 0x44\n"
                  "        .CODE\nstart:  MOV.B   &bytes, R14\n        MOV.W   &table, R14\n"
                  "        CALL    #delay\n        .DB     0x55\n");
    program.close();
    QFile library(path("delay/delay.s"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
    library.write("        .PUBLIC delay, table\n"
                  "        .CONST\ntable:  .DW     0xB4D2\n"
                  "        .CODE\ndelay:  MOV.W   #0xE1F0, R14\n        RET\n");
    library.close();
    RunResult run = projmake({QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-threadnum"),
                              QStringLiteral("1")});
    ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    QFile hex(path("blink/Blink Debug/Blink.hex"));
    ASSERT_TRUE(hex.open(QIODevice::ReadOnly));
    const std::vector<uint32_t> found = wordAddresses(hexImage(hex.readAll()), {0xB4D2, 0xE1F0});
    ASSERT_EQ(found.size(), 2u);
    for (uint32_t address : found)
        EXPECT_EQ(address % 2, 0u) << "a word at 0x" << std::hex << address;
}

// Many small files on several builders: a step is worked out while every builder runs a
// command, before it is known which builder will run it. What it says then (here the error of
// a file whose options file is missing) must still come from the builder that takes it, and
// its failure must still stop the build, as with one builder.
TEST_F(ProjmakeEndToEnd, StepsWorkedOutAheadSayAndFailAsWithOneBuilder)
{
    QByteArray files;
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = "f" + QByteArray::number(i) + ".s";
        QFile source(path("many/") + QString::fromLatin1(name));
        ASSERT_TRUE(QDir().mkpath(path("many")) && source.open(QIODevice::WriteOnly));
        source.write("        .CODE\nf" + QByteArray::number(i) + ":  MOV.W   #" + QByteArray::number(i) + ", R12\n        RET\n");
        files += "    <file file_name=\"" + name + "\">"
            + (i == 11 ? "<configuration Name=\"Common\" asm_additional_options_from_file=\"none.txt\" />" : "")
            + "</file>\n";
    }
    auto write = [&](const QByteArray &list) {
        QFile solution(path("many/many.kxp"));
        ASSERT_TRUE(solution.open(QIODevice::WriteOnly | QIODevice::Truncate));
        solution.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"M\" target=\"9\" version=\"2\">\n"
                       "  <configuration Name=\"Common\" />\n  <configuration Name=\"Debug\" />\n"
                       "  <project Name=\"P\">\n    <configuration Name=\"Common\" project_type=\"Library\" />\n"
                       + list + "  </project>\n</solution>\n");
    };
    auto run = [&](const char *threads) {
        QProcess process;
        process.setWorkingDirectory(path("many"));
        process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"),
                      {QStringLiteral("-kestdir"), QStringLiteral(TARVEX_ROOT_DIR), QStringLiteral("-rootuserdir"),
                       path("home"), QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-rebuild"),
                       QStringLiteral("-threadnum"), QLatin1String(threads), QStringLiteral("many.kxp")});
        RunResult result;
        if (process.waitForFinished(60000))
            result.status = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        return result;
    };
    // The lines of the steps, without the builder's number: the same from one builder and four.
    auto stepLines = [](const QString &out) {
        QStringList lines;
        for (QString line : out.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype mark = line.indexOf(u'>');
            if (mark > 0 && mark < 3)
                line = line.mid(mark + 1);
            else
                line = line.trimmed();
            if (line.startsWith(QStringLiteral("Assembling")) || line.startsWith(QStringLiteral("Archiving"))
                || line.startsWith(QStringLiteral("Cannot")))
                lines.append(line);
        }
        lines.sort();
        return lines;
    };

    write(QByteArray(files).replace("<configuration Name=\"Common\" asm_additional_options_from_file=\"none.txt\" />", ""));
    const RunResult one = run("1");
    ASSERT_EQ(one.status, 0) << one.out.toStdString();
    const RunResult four = run("4");
    ASSERT_EQ(four.status, 0) << four.out.toStdString();
    EXPECT_EQ(stepLines(four.out), stepLines(one.out)) << four.out.toStdString();
    EXPECT_EQ(stepLines(four.out).size(), 17) << four.out.toStdString();
    for (const QString &line : four.out.split(u'\n', Qt::SkipEmptyParts))
        if (line.contains(QStringLiteral("Assembling")))
            EXPECT_TRUE(line.size() > 2 && line.at(0) >= u'1' && line.at(0) <= u'4' && line.at(1) == u'>')
                << line.toStdString();

    write(files);
    const RunResult failed = run("4");
    EXPECT_EQ(failed.status, 1) << failed.out.toStdString();
    const QString error = QStringLiteral("Cannot load options file: none.txt");
    EXPECT_EQ(failed.out.count(error), 1) << failed.out.toStdString();
    bool fromABuilder = false;
    for (const QString &line : failed.out.split(u'\n', Qt::SkipEmptyParts))
        fromABuilder = fromABuilder || (line.endsWith(error) && line.size() == error.size() + 2 && line.at(1) == u'>');
    EXPECT_TRUE(fromABuilder) << failed.out.toStdString();
    EXPECT_FALSE(failed.out.contains(QStringLiteral("Assembling 'f11.s'"))) << failed.out.toStdString();
    EXPECT_FALSE(failed.out.contains(QStringLiteral("Archiving"))) << failed.out.toStdString();
}

}  // namespace
