// projmake -gcc builds a host program and its library with the system's gcc, rebuilds after a
// header edit, and its compile and link messages read back as linked diagnostic items.
#include "project/Bookmark.h"
#include "project/hostflavours/GCCDiagnosticParser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/time.h>

namespace {

struct RunResult {
    int status = -1;
    QString out;
    QString err;
};

class GCCProjmake : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("include/util.h", "#define GREETING 42\nint util_value(void);\n");
        write("util/util.c", "#include \"util.h\"\nint util_value(void) { return GREETING; }\n");
        write("app/main.c", "#include <stdio.h>\n#include \"util.h\"\n"
                            "int main(void)\n{\n    printf(\"%d\\n\", util_value());\n    return 0;\n}\n");
        writeSolution("");
    }
    void write(const char *name, const QByteArray &text)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void writeSolution(const QByteArray &appOptions)
    {
        write("host.kxp",
              "<!DOCTYPE Kestrum_Project_File>\n"
              "<solution Name=\"Host\" version=\"2\">\n"
              "  <configuration Name=\"Common\" Platform=\"W32_GCC\" c_user_include_directories=\"$(ProjectDir)/../include\" />\n"
              "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
              "  <project Name=\"Util\">\n"
              "    <configuration Name=\"Common\" project_directory=\"util\" project_type=\"Library\" />\n"
              "    <file file_name=\"util.c\" />\n"
              "  </project>\n"
              "  <project Name=\"App\">\n"
              "    <configuration Name=\"Common\" project_directory=\"app\" project_type=\"Executable\"\n"
              "      project_dependencies=\"Util\" "
              + appOptions
              + " />\n"
                "    <file file_name=\"main.c\" />\n"
                "  </project>\n"
                "</solution>\n");
    }
    RunResult projmake()
    {
        const QStringList arguments{QStringLiteral("-gcc"),
                                    QStringLiteral("-D"),
                                    QStringLiteral("GCCDIR=/usr/bin"),
                                    QStringLiteral("-config"),
                                    QStringLiteral("Debug"),
                                    QStringLiteral("-threadnum"),
                                    QStringLiteral("1"),
                                    QStringLiteral("-kestdir"),
                                    QStringLiteral(TARVEX_ROOT_DIR),
                                    QStringLiteral("-rootuserdir"),
                                    dir.filePath(QStringLiteral("home")),
                                    QStringLiteral("host.kxp")};
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/projmake"), arguments);
        RunResult result;
        if (!process.waitForFinished(120000))
            return result;
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    QString executable()
    {
        QDirIterator it(dir.filePath(QStringLiteral("app")), {QStringLiteral("App.exe")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    QString runProgram()
    {
        QProcess process;
        process.start(executable(), {});
        if (!process.waitForFinished(10000))
            return QStringLiteral("<timeout>");
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    // Every item the parser makes of the build's output, read as the builder would for the tool.
    QList<Bookmark> items(const RunResult &run, const QString &program)
    {
        GCCDiagnosticParser parser;
        parser.program = program;
        parser.directory = dir.filePath(QStringLiteral("app"));
        QList<Bookmark> list;
        for (const QString &line : (run.out + u'\n' + run.err).split(u'\n', Qt::SkipEmptyParts)) {
            if (parser.filter(line))
                continue;
            Bookmark mark;
            if (parser.parse(line, mark, true) && mark.kind >= 3)
                list.append(mark);
        }
        return list;
    }
    static void setFutureTime(const QString &path)
    {
        struct timeval times[2];
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec += 5;
        times[1] = times[0];
        utimes(QFile::encodeName(path).constData(), times);
    }

    QTemporaryDir dir;
};

TEST_F(GCCProjmake, BuildsRunsAndRebuildsAfterHeaderEdit)
{
    RunResult first = projmake();
    ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Archiving 'libUtil.a'")) || first.out.contains(QStringLiteral("Archiving '")))
        << first.out.toStdString();
    ASSERT_FALSE(executable().isEmpty()) << first.out.toStdString();
    EXPECT_EQ(runProgram(), QStringLiteral("42"));

    RunResult second = projmake();
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(second.out.contains(QStringLiteral("from project"))) << second.out.toStdString();

    write("include/util.h", "#define GREETING 43\nint util_value(void);\n");
    setFutureTime(dir.filePath(QStringLiteral("include/util.h")));
    RunResult third = projmake();
    ASSERT_EQ(third.status, 0) << third.out.toStdString() << third.err.toStdString();
    EXPECT_TRUE(third.out.contains(QStringLiteral("Compiling 'util.c'"))) << third.out.toStdString();
    EXPECT_EQ(runProgram(), QStringLiteral("43"));
}

TEST_F(GCCProjmake, CompileMessagesBecomeLinkedItems)
{
    write("app/main.c", "int main(void)\n{\n    int unused;\n    return undeclared_value;\n}\n");
    writeSolution("c_additional_options=\"-Wall\"");
    RunResult run = projmake();
    EXPECT_NE(run.status, 0);
    const QList<Bookmark> list = items(run, QStringLiteral("gcc"));
    const QString source = QFileInfo(dir.filePath(QStringLiteral("app/main.c"))).absoluteFilePath();
    bool error = false;
    bool warning = false;
    for (const Bookmark &mark : list) {
        if (QFileInfo(mark.location).absoluteFilePath() != source)
            continue;
        error = error || (mark.kind == 4 && mark.line == 4 && mark.text.contains(QStringLiteral("undeclared_value")));
        warning = warning || (mark.kind == 3 && mark.line == 3 && mark.text.contains(QStringLiteral("unused")));
    }
    EXPECT_TRUE(error) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(warning) << run.out.toStdString() << run.err.toStdString();
}

TEST_F(GCCProjmake, MissingLibraryIsAnError)
{
    writeSolution("linker_additional_options=\"-lnot_a_library_here\"");
    RunResult run = projmake();
    EXPECT_NE(run.status, 0);
    bool found = false;
    for (const Bookmark &mark : items(run, QStringLiteral("g++")))
        found = found
                || (mark.kind == 4 && mark.location.isEmpty()
                    && mark.text.startsWith(QStringLiteral("cannot find -lnot_a_library_here")));
    EXPECT_TRUE(found) << run.out.toStdString() << run.err.toStdString();
}

}  // namespace
