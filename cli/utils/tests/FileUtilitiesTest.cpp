// filecopy, filedelete and fileperm as build steps run them: usage and failure texts with
// their exit statuses, byte and text copies, includes, macro expansion, and the guards that
// keep data: a copy onto its own source, links met by a recursive delete.
#include "UtilityTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileCommandCase {
    const char *tool;
    QStringList arguments;
    int status;
    const char *standardError;  // contained in standard error
};

const FileCommandCase fileCommandCases[] = {
    {"filecopy", {}, 0, "Usage: filecopy [option] source... destination\n"},
    {"filecopy", {"a.txt"}, 0, "  -M macro=file          Define 'macro' as contents of 'file'\n"},
    {"filecopy", {"-help", "a.txt", "b.txt"}, 0, "  -makedir               Create destination directory if it doesn't exist\n"},
    {"filecopy", {"-bogus", "a.txt", "b.txt"}, 1, ": error: unrecognised option -bogus\n"},
    {"filecopy", {"a.txt", "-D"}, 1, ": error: expected argument for option -D\n"},
    {"filecopy", {"-M", "X", "a.txt", "b.txt"}, 1, "filecopy failed: syntax error in argument to \"-M\"\n"},
    {"filecopy", {"-M", "X=a=b", "a.txt", "b.txt"}, 1, "filecopy failed: syntax error in argument to \"-M\"\n"},
    {"filecopy", {"-M", "X=nothing.txt", "a.txt", "b.txt"}, 1, "filecopy failed: can't open \"nothing.txt\"\n"},
    {"filecopy", {"nothing.txt", "b.txt"}, 1, "filecopy failed: can't copy \"nothing.txt\" to \"b.txt\"\n"},
    {"filecopy", {"-expandmacros", "nothing.txt", "b.txt"}, 1, "filecopy failed: can't read from \"nothing.txt\" \n"},
    {"filecopy", {"-includes", "a.txt", "no/such/dir/b.txt"}, 1, "filecopy failed: can't write to \"no/such/dir/b.txt\" \n"},
    {"filecopy", {"a.txt", "."}, 1, "filecopy failed: can't copy \"a.txt\" to \"./a.txt\"\n"},
    {"filecopy", {"*.h", "out/"}, 0, ""},
    {"filedelete", {}, 0, "Usage: filedelete [options] file...\n"},
    {"filedelete", {"-help"}, 0, "  -r           Remove directories and their contents recursively\n"},
    {"filedelete", {"-r", "missing"}, 1, "filedelete failed: can't delete missing"},
    {"filedelete", {"missing"}, 1, "filedelete failed: can't delete missing"},
    {"filedelete", {"-x"}, 1, ": error: unrecognised option -x\n"},
    {"fileperm", {}, 0, "Usage: fileperm [option] file\n"},
    {"fileperm", {"-help", "a.txt"}, 0, "  +w                     Make file writeable\n"},
    {"fileperm", {"missing"}, 1, "fileperm failed: can't make missing readonly"},
    {"fileperm", {"+w", "missing"}, 1, "fileperm failed: can't make missing writable"},
};

using FileUtilitiesTest = UtilityTest;

TEST_F(FileUtilitiesTest, UsageFailuresAndStatuses)
{
    for (const FileCommandCase &c : fileCommandCases) {
        write("a.txt", "alpha\n");
        const ToolRun r = run(c.tool, c.arguments);
        const std::string label = std::string(c.tool) + " " + c.arguments.join(' ').toStdString() + "\n" + describe(r);
        EXPECT_EQ(r.status, c.status) << label;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.standardError))) << label;
        EXPECT_EQ(read("a.txt"), "alpha\n") << label;
    }
    // The failure texts of filedelete and fileperm end without a line feed, as builds expect.
    EXPECT_TRUE(run("filedelete", {"missing"}).err.endsWith(QLatin1String("can't delete missing")));
    // The banner comes first, with the program's title.
    EXPECT_TRUE(run("fileperm", {}).err.startsWith(QLatin1String("Tarvex for MSP430 fileperm - Release ")));
}

TEST_F(FileUtilitiesTest, CopiesBytesWithTimesIntoDirectories)
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += char(i * 7);
    write("a.bin", bytes);
    write("b.txt", "bravo\n");
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path("a.bin")).constData(), times, 0), 0);

    ToolRun r = run("filecopy", {"a.bin", "b.txt", "out/"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.err.contains(QLatin1String("can't copy \"a.bin\" to \"out/a.bin\""))) << describe(r);

    r = run("filecopy", {"-makedir", "-verbose", "a.bin", "b.txt", "out/"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.out, QLatin1String("Copying a.bin to out/a.bin\nCopying b.txt to out/b.txt\n"));
    EXPECT_EQ(read("out/a.bin"), bytes);
    EXPECT_EQ(read("out/b.txt"), "bravo\n");
    EXPECT_EQ(QFileInfo(path("out/a.bin")).lastModified().toSecsSinceEpoch(), 1000000000);

    // An existing directory is a directory destination without the separator too; a file
    // destination gets its parent made.
    r = run("filecopy", {"b.txt", "out"});
    EXPECT_EQ(r.status, 0) << describe(r);
    r = run("filecopy", {"-makedir", "b.txt", "deep/er/c.txt"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("deep/er/c.txt"), "bravo\n");

    write("src/x.h", "x\n");
    write("src/y.h", "y\n");
    write("src/z.c", "z\n");
    r = run("filecopy", {"src/*.h", "headers/", "-makedir"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(QDir(path("headers")).entryList(QDir::Files), QStringList({"x.h", "y.h"}));
}

TEST_F(FileUtilitiesTest, NeverLosesTheSourceOrWhatALinkPointsAt)
{
    write("a.txt", "precious\n");
    // The same file under another spelling, and through a link, is refused too.
    ToolRun r = run("filecopy", {"a.txt", "./a.txt"});
    EXPECT_EQ(r.status, 1) << describe(r);
    ASSERT_EQ(::symlink("a.txt", QFile::encodeName(path("link.txt")).constData()), 0);
    r = run("filecopy", {"-expandmacros", "a.txt", "link.txt"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_EQ(read("a.txt"), "precious\n");

    // A read-only target is replaced; a link as target is replaced by a file of its own.
    write("b.txt", "new\n");
    write("old.txt", "old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("old.txt")).constData(), 0444), 0);
    r = run("filecopy", {"b.txt", "old.txt"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("old.txt"), "new\n");
    write("kept.txt", "kept\n");
    ASSERT_EQ(::symlink("kept.txt", QFile::encodeName(path("pointer.txt")).constData()), 0);
    r = run("filecopy", {"b.txt", "pointer.txt"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_FALSE(QFileInfo(path("pointer.txt")).isSymLink());
    EXPECT_EQ(read("pointer.txt"), "new\n");
    EXPECT_EQ(read("kept.txt"), "kept\n");
    // No temporary is left beside the targets.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral(".*")}, QDir::Hidden | QDir::Files), QStringList());
}

TEST_F(FileUtilitiesTest, ExpandsMacrosAsText)
{
    write("v.txt", "v$(VERSION)\n$(A) and $(UNKNOWN)\n$(Inner)\nno line end");
    write("m.txt", "from a file");
    ASSERT_EQ(::chmod(QFile::encodeName(path("v.txt")).constData(), 0640), 0);
    const ToolRun r = run("filecopy", {"-expandmacros", "-D", "VERSION=1.2", "-D", "A=B=C", "-D", "Inner=$(M)",
                                       "-M", "M=m.txt", "v.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("out.txt"), "v1.2\nB=C and $(UNKNOWN)\nfrom a file\nno line end\n");
    EXPECT_EQ(QFileInfo(path("out.txt")).permissions() & 0x0fff, QFileInfo(path("v.txt")).permissions() & 0x0fff);

    // Bytes that are not UTF-8 come through an expanding copy unchanged.
    write("latin.txt", "caf\xe9 $(VERSION)\r\n");
    const ToolRun latin = run("filecopy", {"-expandmacros", "-D", "VERSION=1.2", "latin.txt", "latin.out"});
    EXPECT_EQ(latin.status, 0) << describe(latin);
    EXPECT_EQ(read("latin.out"), "caf\xe9 1.2\r\n");

    // A macro defined through itself would grow for ever: it is stopped and reported.
    write("g.txt", "$(G)\n");
    const ToolRun grow = run("filecopy", {"-expandmacros", "-D", "G=x$(G)", "g.txt", "g.out"});
    EXPECT_EQ(grow.status, 1) << describe(grow);
    EXPECT_TRUE(grow.err.contains(QLatin1String("filecopy failed: macro expansion does not end"))) << describe(grow);
    EXPECT_FALSE(exists("g.out"));
}

TEST_F(FileUtilitiesTest, ProcessesIncludesRelativeToTheIncludingFile)
{
    write("top.txt", "first\n  #include \"sub/part.h\" // the part\n#include <x.h>\nlast $(X)\n");
    write("sub/part.h", "part $(X)\n#include \"inner.h\"\n");
    write("sub/inner.h", "inner\n");
    ToolRun r = run("filecopy", {"-includes", "top.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("out.txt"), "first\npart $(X)\ninner\n#include <x.h>\nlast $(X)\n");
    r = run("filecopy", {"-includes", "-expandmacros", "-D", "X=1", "top.txt", "out.txt"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("out.txt"), "first\npart 1\ninner\n#include <x.h>\nlast 1\n");

    // A failed copy leaves the old target as it was.
    write("out2.txt", "old\n");
    write("missing.txt", "#include \"gone.h\"\n");
    r = run("filecopy", {"-includes", "missing.txt", "out2.txt"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.err.contains(QLatin1String("filecopy failed: can't read from \"gone.h\" \n"))) << describe(r);
    EXPECT_EQ(read("out2.txt"), "old\n");
}

TEST_F(FileUtilitiesTest, SixtyFiveNestedIncludesWorkAndSixtySixFail)
{
    // The top-level file includes c<N>/f1; each f<i> includes f<i+1> beside it, and f<N> ends
    // the chain, N inclusions below the top-level file.
    auto chain = [this](int depth) {
        const QString directory = QStringLiteral("c%1/").arg(depth);
        write(QStringLiteral("top%1").arg(depth), ("#include \"" + directory + "f1\"\n").toUtf8());
        for (int i = 1; i < depth; ++i)
            write(directory + QStringLiteral("f%1").arg(i), QStringLiteral("#include \"f%1\"\n").arg(i + 1).toUtf8());
        write(directory + QStringLiteral("f%1").arg(depth), "bottom\n");
        return run("filecopy", {"-includes", QStringLiteral("top%1").arg(depth), QStringLiteral("out%1").arg(depth)});
    };
    ToolRun r = chain(65);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("out65"), "bottom\n");
    r = chain(66);
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.err.contains(QLatin1String("filecopy failed: #include recursion depth exceeded\n"))) << describe(r);
    // A file including itself ends the same way.
    write("self.txt", "#include \"self.txt\"\n");
    r = run("filecopy", {"-includes", "self.txt", "self.out"});
    EXPECT_EQ(r.status, 1) << describe(r);
}

TEST_F(FileUtilitiesTest, DeletesFilesAndTreesButNeverThroughLinks)
{
    write("tree/a.txt", "a");
    write("tree/sub/b.txt", "b");
    write("outside/precious.txt", "p");
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(), QFile::encodeName(path("tree/link")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(), QFile::encodeName(path("alias")).constData()), 0);

    ToolRun r = run("filedelete", {"tree"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(exists("tree/a.txt"));

    r = run("filedelete", {"-r", "alias/"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_FALSE(exists("alias"));
    EXPECT_EQ(read("outside/precious.txt"), "p");
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(), QFile::encodeName(path("alias")).constData()), 0);
    r = run("filedelete", {"-r", "alias"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_FALSE(exists("alias"));
    EXPECT_EQ(read("outside/precious.txt"), "p");

    r = run("filedelete", {"-r", "tree"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_FALSE(exists("tree"));
    EXPECT_EQ(read("outside/precious.txt"), "p");

    // Read-only files go too; the first failure stops the run, earlier files stay deleted.
    write("r.txt", "r");
    ASSERT_EQ(::chmod(QFile::encodeName(path("r.txt")).constData(), 0444), 0);
    write("later.txt", "l");
    r = run("filedelete", {"r.txt", "missing", "later.txt"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_FALSE(exists("r.txt"));
    EXPECT_TRUE(exists("later.txt"));
}

TEST_F(FileUtilitiesTest, SetsAndClearsOwnerWrite)
{
    write("f", "f");
    auto writable = [this] { return bool(QFileInfo(path("f")).permissions() & QFileDevice::WriteOwner); };
    struct Step {
        QStringList arguments;
        bool writable;
    };
    const Step steps[] = {{{"f"}, false}, {{"+w", "f"}, true}, {{"-w", "f"}, false}, {{"+w", "f"}, true}, {{"other", "f"}, false}};
    for (const Step &step : steps) {
        const ToolRun r = run("fileperm", step.arguments);
        EXPECT_EQ(r.status, 0) << step.arguments.join(' ').toStdString() << describe(r);
        EXPECT_EQ(writable(), step.writable) << step.arguments.join(' ').toStdString();
    }
}

} // namespace
