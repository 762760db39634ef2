// projmake -cl builds a Windows program and its library with the LLVM stand-ins of the
// compiler, linker and librarian; the headers the compiler reports land in the dependency
// files (serially and with parallel builders), and its messages read back as linked items.
#include "project/build/Bookmark.h"
#include "project/flavours/host/CLDependencyFile.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/flavours/host/tests/ProjmakeFixture.h"

#include <QStandardPaths>

namespace {

class CLProjmake : public ProjmakeFixture {
protected:
    void SetUp() override
    {
        for (const char *tool : {"clang-cl-14", "lld-link", "llvm-lib-14"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(dir.isValid());
        write("include/util.h", "#define GREETING 42\nint util_value(void);\n");
        write("util/util.c", "#include \"util.h\"\nint util_value(void) { return GREETING; }\n");
        write("app/main.c", "#include \"util.h\"\nint start(void) { return util_value(); }\n");
        // No C library or start-up code exists for the target here: the program brings its own
        // entry point and links against nothing else.
        write("host.kxp",
              "<!DOCTYPE Kestrum_Project_File>\n"
              "<solution Name=\"Win\" version=\"2\">\n"
              "  <configuration Name=\"Common\" Platform=\"W32\" c_user_include_directories=\"$(ProjectDir)/../include\" />\n"
              "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
              "  <project Name=\"Util\">\n"
              "    <configuration Name=\"Common\" project_directory=\"util\" project_type=\"Library\" />\n"
              "    <file file_name=\"util.c\" />\n"
              "  </project>\n"
              "  <project Name=\"App\">\n"
              "    <configuration Name=\"Common\" project_directory=\"app\" project_type=\"Executable\"\n"
              "      project_dependencies=\"Util\"\n"
              "      linker_additional_options=\"IgnoreAllDefaultLibraries=Yes;EntryPointSymbol&amp;eq;start;SubSystem=1\" />\n"
              "    <file file_name=\"main.c\" />\n"
              "  </project>\n"
              "</solution>\n");
    }
    ProjmakeRun build(int threads = 1) { return projmake({QStringLiteral("-cl")}, threads); }
    // The dependency file of the object of that name.
    QStringList dependencies(const char *directory, const char *object)
    {
        const QString path = find(directory, object);
        return path.isEmpty() ? QStringList() : readCLDependencyFile(path);
    }
};

class CLProjmakeThreads : public CLProjmake, public ::testing::WithParamInterface<int> {};

TEST_P(CLProjmakeThreads, BuildsAWindowsProgramAndRebuildsAfterHeaderEdit)
{
    const int threads = GetParam();
    ProjmakeRun first = build(threads);
    ASSERT_EQ(first.status, 0) << first.out.toStdString() << first.err.toStdString();
    const QString program = find("app", "App.exe");
    ASSERT_FALSE(program.isEmpty()) << first.out.toStdString();
    QFile image(program);
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.read(2), QByteArray("MZ"));
    EXPECT_FALSE(find("util", "Util.lib").isEmpty()) << first.out.toStdString();
    // The include report reached the dependency files, in parallel builds as well.
    for (const auto &[directory, object, source] :
         {std::tuple{"util", "util.obj", "util.c"}, std::tuple{"app", "main.obj", "main.c"}}) {
        const QStringList list = dependencies(directory, object);
        ASSERT_EQ(list.size(), 2) << object << ": " << list.join(u'|').toStdString();
        EXPECT_TRUE(list.at(0).endsWith(QLatin1String(source)));
        EXPECT_EQ(QFileInfo(list.at(1)).canonicalFilePath(),
                  QFileInfo(dir.filePath(QStringLiteral("include/util.h"))).canonicalFilePath());
    }

    ProjmakeRun second = build(threads);
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(second.out.contains(QStringLiteral("Compiling"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("Linking"))) << second.out.toStdString();

    setFutureTime("include/util.h");
    ProjmakeRun third = build(threads);
    ASSERT_EQ(third.status, 0) << third.out.toStdString() << third.err.toStdString();
    for (const char *step : {"Compiling 'util.c'", "Compiling 'main.c'", "Archiving 'Util.lib'", "Linking 'App.exe'"})
        EXPECT_TRUE(third.out.contains(QLatin1String(step))) << step << "\n" << third.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Builders, CLProjmakeThreads, ::testing::Values(1, 3));

TEST_F(CLProjmake, CompilerErrorsBecomeLinkedItems)
{
    write("app/main.c", "#include \"util.h\"\nint start(void)\n{\n    return undeclared_value;\n}\n");
    ProjmakeRun run = build();
    EXPECT_NE(run.status, 0);
    // projmake has filtered the output already; what is left is parsed as the IDE would.
    CLDiagnosticParser parser;
    parser.directory = dir.filePath(QStringLiteral("app"));
    bool found = false;
    for (const QString &line : (run.out + u'\n' + run.err).split(u'\n', Qt::SkipEmptyParts)) {
        Bookmark mark;
        if (parser.parse(line, mark, true))
            found = found
                    || (mark.kind == 4 && mark.line == 4
                        && QFileInfo(mark.location) == QFileInfo(dir.filePath(QStringLiteral("app/main.c")))
                        && mark.text.contains(QStringLiteral("undeclared_value")));
    }
    EXPECT_TRUE(found) << run.out.toStdString() << run.err.toStdString();
}

}  // namespace
