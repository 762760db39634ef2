// bundletool run as a user runs it: archives it writes are read by the independent Python
// reader, extraction is compared byte for byte with cmp, and the options, outputs and errors
// behave as its usage promises.
#include "CliTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

const QString oracle = QStringLiteral(TARVEX_SOURCE_DIR "/ide/packages/tests/data/kxqtool.py");

class BundletoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        write("src/a.c", "int a;\n");
        write("src/sub/b.c", QByteArray(50000, 'b'));
        write("src/tmp/t.c", "tmp\n");
        write("src/Upper.C", "upper\n");
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ToolRun tool(const QStringList &arguments) { return runInstalledTool("bundletool", m_dir.path(), arguments); }
    ToolRun python(const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral("/usr/bin/python3"), QStringList{oracle} + arguments);
        ToolRun result;
        if (process.waitForFinished(60000))
            result.status = process.exitCode();
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    // The names the oracle reads from the archive.
    QStringList oracleNames(const QString &archive)
    {
        const ToolRun listed = python({"list", archive});
        EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
        QStringList names;
        for (const QString &line : listed.out.split('\n', Qt::SkipEmptyParts))
            names.append(line.section(' ', 0, 0));
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(BundletoolTest, WritesWhatTheIndependentReaderReadsInEveryFormat)
{
    const QStringList formats[] = {{}, {"-format", "2"}, {"-bzip2"}, {"-bzip2", "-format", "1"}};
    const char *const infos[] = {"1:0,,,,\n", "2:0,,,,\n", "2:1,,,,\n", "2:1,,,,\n"};
    for (int i = 0; i < 4; ++i) {
        // Options and files interleaved; the later -c wins over -t.
        const ToolRun made = tool(QStringList{"a.kxq", "-t", "-c", "src", "-v", "-exclude", "src/tmp"} + formats[i]);
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        EXPECT_TRUE(made.out.startsWith("Adding src/a.c\nAdding src/sub/b.c\nAdding src/Upper.C\n")) << made.out.toStdString();
        EXPECT_TRUE(made.out.endsWith("Saving a.kxq\n"));
        EXPECT_EQ(oracleNames("a.kxq"), QStringList({"src/a.c", "src/sub/b.c", "src/Upper.C"}));
        EXPECT_EQ(tool({"-info", "a.kxq"}).out, infos[i]);
        QDir(path("out")).removeRecursively();
        ASSERT_EQ(tool({"-x", "a.kxq", "out"}).status, 0);
        for (const char *file : {"src/a.c", "src/sub/b.c", "src/Upper.C"}) {
            QProcess cmp;
            cmp.start("cmp", {path(file), path(QString("out/") + file)});
            ASSERT_TRUE(cmp.waitForFinished());
            EXPECT_EQ(cmp.exitCode(), 0) << file;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path("a.kxq.part")));
}

TEST_F(BundletoolTest, ExtractsWhatTheIndependentWriterWrote)
{
    const ToolRun written = python({"write", "o.kxq", "2", "1", "9", "x/a.c=src/a.c", "x/b.c=src/sub/b.c"});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    ASSERT_EQ(tool({"-x", "o.kxq", "out"}).status, 0);
    QProcess cmp;
    cmp.start("cmp", {path("src/sub/b.c"), path("out/x/b.c")});
    ASSERT_TRUE(cmp.waitForFinished());
    EXPECT_EQ(cmp.exitCode(), 0);
    EXPECT_EQ(tool({"-f", "o.kxq", "*a.c"}).out, "int a;\n");
    // Extracting again refuses to overwrite unless asked.
    const ToolRun again = tool({"-x", "o.kxq", "out"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "error: cannot overwrite file out/x/a.c\n");
    EXPECT_EQ(tool({"-x", "-overwrite", "o.kxq", "out"}).status, 0);
}

TEST_F(BundletoolTest, ListsReplacesAndRemoves)
{
    ASSERT_EQ(tool({"-c", "p.kxq", "src/a.c", "src/sub/b.c"}).status, 0);
    const ToolRun listed = tool({"-t", "p.kxq"});
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << listed.out.toStdString();
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_TRUE(lines[0].startsWith("-rw-rw-rw-         7  ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("  src/a.c"));
    EXPECT_EQ(lines[2], "2 Files, 50007 Bytes");
    EXPECT_EQ(tool({"-t", "p.kxq", "*.C"}).out, "0 Files, 0 Bytes\n");
    // Replace an entry, append one; -readonly clears the write bits.
    write("src/a.c", "replaced\n");
    ASSERT_EQ(tool({"-r", "-readonly", "p.kxq", "src/a.c", "src/Upper.C"}).status, 0);
    EXPECT_EQ(oracleNames("p.kxq"), QStringList({"src/a.c", "src/sub/b.c", "src/Upper.C"}));
    EXPECT_TRUE(tool({"-t", "p.kxq", "src/a.c"}).out.startsWith("-r--r--r--         9  "));
    const ToolRun removed = tool({"-d", "p.kxq", "src/sub/b.c", "missing"});
    EXPECT_EQ(removed.status, 0);
    EXPECT_EQ(removed.err, "warning: cannot remove missing\n");
    EXPECT_EQ(oracleNames("p.kxq"), QStringList({"src/a.c", "src/Upper.C"}));
    // An empty archive from -c without files.
    ASSERT_EQ(tool({"-c", "empty.kxq"}).status, 0);
    EXPECT_EQ(tool({"-t", "empty.kxq"}).out, "0 Files, 0 Bytes\n");
}

TEST_F(BundletoolTest, LevelsClampAndTheVersionBannerGoesToStandardOutput)
{
    for (const QStringList &pair : {QStringList{"12", "9"}, QStringList{"-5", "7"}}) {
        ASSERT_EQ(tool({"-c", "given.kxq", "src", "-compress", pair[0]}).status, 0);
        ASSERT_EQ(tool({"-c", "used.kxq", "src", "-compress", pair[1]}).status, 0);
        QFile given(path("given.kxq")), used(path("used.kxq"));
        ASSERT_TRUE(given.open(QIODevice::ReadOnly) && used.open(QIODevice::ReadOnly));
        // Entry times are the same files', so the archives are equal byte for byte.
        EXPECT_EQ(given.readAll(), used.readAll()) << pair[0].toStdString();
    }
    ASSERT_EQ(tool({"-c", "default.kxq", "src"}).status, 0);
    EXPECT_EQ(QFileInfo(path("default.kxq")).size(), QFileInfo(path("used.kxq")).size());
    const ToolRun versioned = tool({"-V", "-t", "default.kxq"});
    EXPECT_TRUE(versioned.out.startsWith("Tarvex for MSP430 Package Maintainer - Release ")) << versioned.out.toStdString();
    EXPECT_TRUE(versioned.err.isEmpty());
}

TEST_F(BundletoolTest, UsageAndErrors)
{
    for (const QStringList &arguments : {QStringList{}, QStringList{"-V"}, QStringList{"-c"}}) {
        const ToolRun usage = tool(arguments);
        EXPECT_EQ(usage.status, 1);
        EXPECT_TRUE(usage.err.startsWith("Tarvex for MSP430 Package Maintainer - Release "));
        EXPECT_TRUE(usage.err.contains("\nUsage:\n  bundletool [options] package file...\n"));
        EXPECT_TRUE(usage.err.endsWith("  -x               extract files from package\n"));
        EXPECT_TRUE(usage.out.isEmpty());
    }
    ASSERT_EQ(tool({"-c", "p.kxq", "src/a.c"}).status, 0);
    const struct {
        QStringList arguments;
        const char *error;
    } cases[] = {
        {{"-", "p.kxq"}, "error: unknown option \n"},
        {{"-C", "p.kxq"}, "error: unknown option C\n"},
        {{"-c", "p.kxq", "-compress"}, "error: argument expected\n"},
        {{"-f", "p.kxq"}, "error: wildcard expected\n"},
        {{"-x", "p.kxq"}, "error: output directory not specified\n"},
        {{"-t", "none.kxq"}, "error: none.kxq does not exist\n"},
        {{"-c", "q.kxq", "nodir/*.c"}, "error: can't open nodir\n"},
        {{"-c", "q.kxq", "src", "-format", "3"}, "error: unsupported package file version\n"},
        {{"-r", "p.kxq", "src", "-format", "3"}, "error: unsupported package file version\n"},
    };
    for (const auto &c : cases) {
        const ToolRun run = tool(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, c.error) << c.arguments.join(' ').toStdString();
    }
    // A failed save leaves the package as it was and no ".part" file.
    EXPECT_EQ(oracleNames("p.kxq"), QStringList({"src/a.c"}));
    EXPECT_FALSE(QFileInfo::exists(path("p.kxq.part")));
    EXPECT_FALSE(QFileInfo::exists(path("q.kxq")));
    EXPECT_FALSE(QFileInfo::exists(path("q.kxq.part")));
    // Patterns match case-sensitively, in their own directory only.
    ASSERT_EQ(tool({"-c", "w.kxq", "src/*.c"}).status, 0);
    EXPECT_EQ(oracleNames("w.kxq"), QStringList({"src/a.c"}));
    // Exclusions compare paths exactly.
    for (const char *exclude : {"./src/tmp", "SRC/tmp"}) {
        ASSERT_EQ(tool({"-c", "e.kxq", "src", "-exclude", exclude}).status, 0);
        EXPECT_TRUE(oracleNames("e.kxq").contains("src/tmp/t.c")) << exclude;
    }
}

// Names are listed escaped: one line per entry whatever a name holds, and no control
// character reaches the terminal.
TEST_F(BundletoolTest, ListingEscapesEntryNames)
{
    const ToolRun written = python({"write", "o.kxq", "2", "0", "9", "two\nlines.c=src/a.c", "tab\tesc\x1b[31m=src/a.c",
                                    "back\\slash=src/a.c", "del\x7f\xc3\xa9=src/a.c"});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    const ToolRun listed = tool({"-t", "o.kxq"});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << listed.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("  two\\nlines.c")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("  tab\\tesc\\x1b[31m")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("  back\\\\slash")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QString::fromUtf8("  del\\x7f\xc3\xa9"))) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "4 Files, 28 Bytes");
    EXPECT_FALSE(listed.out.contains(QChar(0x1b)));
}

// Extracted files get the user's usual permissions: the umask applies, as to any file made.
TEST_F(BundletoolTest, ExtractedFilesFollowTheUmask)
{
    ASSERT_EQ(tool({"-c", "-format", "1", "p.kxq", "src/a.c"}).status, 0);
    QProcess shell;
    shell.setWorkingDirectory(m_dir.path());
    shell.start("/bin/sh", {"-c", "umask 027 && exec \"$0\" -x p.kxq out", QStringLiteral(TARVEX_ROOT_DIR "/bin/bundletool")});
    ASSERT_TRUE(shell.waitForFinished(60000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(QFileInfo(path("out/src/a.c")).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// A killed -c leaves its hidden temporary beside the package; the next run of the same
// package removes it.
TEST_F(BundletoolTest, TheNextRunRemovesTheTemporaryOfAKilledOne)
{
    const QString stale = path(".p.kxq.part.999999999.tmp.a1B2c3");
    write(".p.kxq.part.999999999.tmp.a1B2c3", "left by a killed run");
    ASSERT_EQ(tool({"-c", "p.kxq", "src/a.c"}).status, 0);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_EQ(QDir(m_dir.path()).entryList({".p.kxq*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The new package replaces the old one in one rename: a run killed at that rename (strace
// kills it there, before the call takes effect) leaves the old package whole, for each
// command that rewrites a package.
TEST_F(BundletoolTest, AKillAtTheReplacingRenameLeavesTheOldPackage)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/strace")).isExecutable())
        GTEST_SKIP() << "strace is not installed";
    const QStringList commands[] = {{"-c", "p.kxq", "src/Upper.C"}, {"-r", "p.kxq", "src/Upper.C"}, {"-d", "p.kxq", "src/a.c"}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QFile::remove(path("p.kxq"));
        ASSERT_EQ(tool({"-c", "p.kxq", "src/a.c", "src/sub/b.c"}).status, 0);
        QFile package(path("p.kxq"));
        ASSERT_TRUE(package.open(QIODevice::ReadOnly));
        const QByteArray before = package.readAll();
        package.close();
        // The first rename puts the archive in place as "p.kxq.part", the second moves that
        // over the package.
        QProcess traced;
        traced.setWorkingDirectory(m_dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), path("home"));
        traced.setProcessEnvironment(environment);
        traced.start(QStringLiteral("/usr/bin/strace"),
                     QStringList{"-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                                 "inject=rename,renameat,renameat2:error=EIO:signal=KILL:when=2",
                                 QStringLiteral(TARVEX_ROOT_DIR "/bin/bundletool")}
                         + command);
        ASSERT_TRUE(traced.waitForFinished(60000));
        EXPECT_FALSE(traced.exitStatus() == QProcess::NormalExit && traced.exitCode() == 0)
            << "the run was not stopped at its rename";
        ASSERT_TRUE(package.open(QIODevice::ReadOnly)) << "no package is left";
        EXPECT_EQ(package.readAll(), before);
        package.close();
        EXPECT_EQ(oracleNames("p.kxq"), QStringList({"src/a.c", "src/sub/b.c"}));
        // Without the kill the same command goes through, over the temporary it left.
        EXPECT_EQ(tool(command).status, 0);
    }
}

// Entry names are Latin-1: a file whose name has characters beyond it is refused by name,
// rather than stored under a name two files could share, and the package stays as it was.
TEST_F(BundletoolTest, NamesBeyondLatin1AreRefusedByName)
{
    write(QString::fromUtf8("src/u/\u0109.c"), "c circumflex\n");
    write(QString::fromUtf8("src/u/\u011d.c"), "g circumflex\n");
    write(QString::fromUtf8("src/u/\u00e9.c"), "e acute\n");
    const ToolRun refused = tool({"-c", "p.kxq", "src/u"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.startsWith(QString::fromUtf8("error: cannot store src/u/\u0109.c: "))) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("p.kxq")));
    ASSERT_EQ(tool({"-c", "p.kxq", QString::fromUtf8("src/u/\u00e9.c")}).status, 0);
    EXPECT_EQ(tool({"-r", "p.kxq", QString::fromUtf8("src/u/\u011d.c")}).status, 1);
    const ToolRun listed = tool({"-t", "p.kxq"});
    EXPECT_TRUE(listed.out.contains(QString::fromUtf8("  src/u/\u00e9.c\n"))) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.endsWith("1 Files, 8 Bytes\n")) << listed.out.toStdString();
}

TEST_F(BundletoolTest, ProjectArchiveOfASolution)
{
    QDir().mkpath(path("dir"));
    ASSERT_TRUE(QFile::copy(TARVEX_SOURCE_DIR "/examples/hello/hello.kxp", path("dir/my.app.kxp")));
    ASSERT_TRUE(QFile::copy(TARVEX_SOURCE_DIR "/examples/hello/hello.s", path("dir/hello.s")));
    write("dir/my_package.xml", "<root><package name=\"my\" version=\"1.0\" filetype=\"kxr\"/></root>\n");
    const ToolRun made = tool({"-kxr", "dir/my.app.kxp"});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(oracleNames("my.kxr"), QStringList({"my.app.kxp", "hello.s", "my_package.xml"}));
    EXPECT_EQ(tool({"-info", "my.kxr"}).out, "1:0,my,1.0,,\n");
    const ToolRun missing = tool({"-kxr", "dir/none.kxp", "x.kxr"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.startsWith("error: ")) << missing.err.toStdString();
}

// A project archive holds what its solution needs to build: files named with macros, the
// header the sources include and the memory map the project names in its properties. What
// it cannot pack it says: a missing file, one outside the solution's directory.
TEST_F(BundletoolTest, ProjectArchiveHoldsWhatTheSolutionNeedsAndSaysWhatItLeftOut)
{
    write("dir/app.kxp", "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"App\" target=\"9\" version=\"2\">\n"
                         "  <configuration Name=\"Common\" />\n  <project Name=\"App\">\n"
                         "    <configuration Name=\"Common\" linker_memory_map_file=\"$(ProjectDir)/memory.xml\"\n"
                         "      project_directory=\"app\" project_type=\"Executable\" />\n"
                         "    <file file_name=\"$(KestDir)/lib/crt0.kxo\" />\n"
                         "    <file file_name=\"main.c\" />\n"
                         "    <folder Name=\"Headers\"><file file_name=\"$(ProjectDir)/inc/app.h\" /></folder>\n"
                         "    <file file_name=\"gone.c\" />\n"
                         "  </project>\n</solution>\n");
    write("dir/app/main.c", "#include \"inc/app.h\"\nint main(void) { return VALUE; }\n");
    write("dir/app/inc/app.h", "#define VALUE 3\n");
    write("dir/app/memory.xml", "<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"MSP430F149\"/>\n");
    const ToolRun made = tool({"-kxr", "dir/app.kxp", "app.kxr"});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(oracleNames("app.kxr"), QStringList({"app.kxp", "app/memory.xml", "app/main.c", "app/inc/app.h"}));
    EXPECT_TRUE(made.err.contains("warning: " + path("dir/app/gone.c") + " not found, not packed\n")) << made.err.toStdString();
    EXPECT_TRUE(made.err.contains(" lies outside the solution's directory, not packed\n")) << made.err.toStdString();
    EXPECT_TRUE(made.err.contains("crt0.kxo")) << made.err.toStdString();
}

} // namespace
