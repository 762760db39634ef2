// projmake -gcc builds a host program and its library with the system's gcc, rebuilds after a
// header edit (serially and with parallel builders), and its compile and link messages read
// back as linked diagnostic items.
#include "project/build/Bookmark.h"
#include "project/flavours/host/GCCDiagnosticParser.h"
#include "project/flavours/host/tests/ProjmakeFixture.h"

namespace {

class GCCProjmake : public ProjmakeFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("include/util.h", "#define GREETING 42\nint util_value(void);\n");
        write("util/util.c", "#include \"util.h\"\nint util_value(void) { return GREETING; }\n");
        write("util/twice.c", "#include \"util.h\"\nint util_twice(void) { return 2 * GREETING; }\n");
        write("app/main.c", "#include <stdio.h>\n#include \"util.h\"\n"
                            "int main(void)\n{\n    printf(\"%d\\n\", util_value());\n    return 0;\n}\n");
        writeSolution("");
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
              "    <file file_name=\"twice.c\" />\n"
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
    ProjmakeRun build(int threads = 1)
    {
        return projmake({QStringLiteral("-gcc"), QStringLiteral("-D"), QStringLiteral("GCCDIR=/usr/bin")}, threads);
    }
    QString runProgram()
    {
        QProcess process;
        process.start(find("app", "App.exe"), {});
        if (!process.waitForFinished(30000))
            return QStringLiteral("<timeout>");
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    // Every item the parser makes of the build's output, read as the builder would for the tool.
    QList<Bookmark> items(const ProjmakeRun &run, const QString &program)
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
};

// Serially and with parallel builders: a header edit recompiles what includes it and relinks.
class GCCProjmakeThreads : public GCCProjmake, public ::testing::WithParamInterface<int> {};

TEST_P(GCCProjmakeThreads, BuildsRunsAndRebuildsAfterHeaderEdit)
{
    const int threads = GetParam();
    ProjmakeRun first = build(threads);
    ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("Archiving '"))) << first.out.toStdString();
    ASSERT_FALSE(find("app", "App.exe").isEmpty()) << first.out.toStdString();
    EXPECT_EQ(runProgram(), QStringLiteral("42"));
    // gcc's own dependency file names the header.
    QFile dependencies(find("app", "main.d"));
    ASSERT_TRUE(dependencies.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dependencies.readAll().contains("include/util.h"));

    ProjmakeRun second = build(threads);
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(second.out.contains(QStringLiteral("Compiling"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("Linking"))) << second.out.toStdString();

    write("include/util.h", "#define GREETING 43\nint util_value(void);\n");
    setFutureTime("include/util.h");
    ProjmakeRun third = build(threads);
    ASSERT_EQ(third.status, 0) << third.out.toStdString() << third.err.toStdString();
    for (const char *step : {"Compiling 'util.c'", "Compiling 'twice.c'", "Compiling 'main.c'", "Linking '"})
        EXPECT_TRUE(third.out.contains(QLatin1String(step))) << step << "\n" << third.out.toStdString();
    EXPECT_EQ(runProgram(), QStringLiteral("43"));
}

INSTANTIATE_TEST_SUITE_P(Builders, GCCProjmakeThreads, ::testing::Values(1, 3));

TEST_F(GCCProjmake, CompileMessagesBecomeLinkedItems)
{
    write("app/main.c", "int main(void)\n{\n    int unused;\n    return undeclared_value;\n}\n");
    writeSolution("c_additional_options=\"-Wall\"");
    ProjmakeRun run = build();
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
    ProjmakeRun run = build();
    EXPECT_NE(run.status, 0);
    bool found = false;
    for (const Bookmark &mark : items(run, QStringLiteral("g++")))
        found = found
                || (mark.kind == 4 && mark.location.isEmpty()
                    && mark.text.startsWith(QStringLiteral("cannot find -lnot_a_library_here")));
    EXPECT_TRUE(found) << run.out.toStdString() << run.err.toStdString();
}

}  // namespace
