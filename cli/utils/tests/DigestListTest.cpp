// digestlist as the installation build runs it: usage and error texts, the plain and the
// manifest form, directory walks with their path prefixes, ignore patterns, and checksums
// against an independent CRC-32/BZIP2 (Python's crcmod).
#include "UtilityTestSupport.h"

#include <QRandomGenerator>

#include <unistd.h>

namespace {

struct CommandCase {
    QStringList arguments;
    int status;
    const char *standardOutput;  // exactly
    const char *standardError;   // contained
};

const CommandCase commandCases[] = {
    {{}, 1, "", "usage:\n  digestlist files1 [file2...]\n\noptions:\n  -help                      Display help page\n"},
    {{"-help", "a.txt"}, 1, "", "  -recursive                 Iterate directories recursively\n"},
    {{"-recursive"}, 1, "", "usage:\n"},
    {{"a.txt", "-ignore"}, 1, "", "error: parameter expected\n"},
    {{"-manifest-name"}, 1, "", "error: parameter expected\n"},
    {{"-bogus", "a.txt"}, 1, "", "error: unknown option\n"},
    {{"abc.txt"}, 0, "648cbb73 *abc.txt\n", ""},
    {{"-invert", "abc.txt"}, 0, "9b73448c *abc.txt\n", ""},
    {{"missing"}, 1, "", "error: missing: No such file or directory\n"},
    {{"abc.txt", "missing", "a.txt"}, 1, "648cbb73 *abc.txt\n", "error: missing: No such file or directory\n"},
    {{"-ignore", "a.txt", "./a.txt"}, 0, "19939b6b *./a.txt\n", ""},
    {{"-ignore", "a.txt", "a.txt"}, 0, "", ""},
    {{"tools"}, 0, "", ""},
    {{"-manifest-version", "3.1", "abc.txt"}, 0,
     "<!DOCTYPE Tarvex_Manifest>\n<manifest version=\"3.1\">\n  <file file_name=\"abc.txt\" crc32=\"0x648cbb73\" />\n</manifest>\n", ""},
    {{"-manifest", "-manifest-name", "Kit", "-invert", "abc.txt"}, 0,
     "<!DOCTYPE Tarvex_Manifest>\n<manifest name=\"Kit\">\n  <file file_name=\"abc.txt\" crc32=\"0x9b73448c\" />\n</manifest>\n", ""},
    {{"-manifest", "abc.txt", "missing"}, 1,
     "<!DOCTYPE Tarvex_Manifest>\n<manifest>\n  <file file_name=\"abc.txt\" crc32=\"0x648cbb73\" />\n", "error: missing: No such file or directory\n"},
};

using DigestListTest = UtilityTest;

TEST_F(DigestListTest, UsageErrorsAndLines)
{
    write("abc.txt", "abc");
    write("a.txt", "a");
    write("tools/t.txt", "t");
    write("unreadable.txt", "u");
    for (const CommandCase &c : commandCases) {
        const ToolRun r = run("digestlist", c.arguments);
        const std::string label = c.arguments.join(' ').toStdString() + "\n" + describe(r);
        EXPECT_EQ(r.status, c.status) << label;
        EXPECT_EQ(r.out, QString::fromUtf8(c.standardOutput)) << label;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.standardError))) << label;
    }
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(path("unreadable.txt")).constData(), 0), 0);
        const ToolRun r = run("digestlist", {"unreadable.txt"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, QLatin1String("error: unreadable.txt: cannot open file\n"));
    }
}

TEST_F(DigestListTest, WalksDirectoriesWithTheirPrefixes)
{
    write("tools/B.txt", "b");
    write("tools/a.txt", "a");
    write("tools/.hidden", "h");
    write("tools/sub/c.pdb", "c");
    write("tools/sub/d.txt", "d");
    write("top.txt", "t");
    auto names = [](const QString &out) {
        QStringList list;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            list.append(line.mid(10));
        return list;
    };
    // Entries by name ignoring case, depth first, hidden ones left out.
    const QStringList inTools{"tools/a.txt", "tools/B.txt", "tools/sub/c.pdb", "tools/sub/d.txt"};
    EXPECT_EQ(names(run("digestlist", {"-recursive", "tools"}).out), inTools);
    EXPECT_EQ(names(run("digestlist", {"-recursive", "./tools"}).out), inTools);
    EXPECT_EQ(names(run("digestlist", {"-recursive", "tools/"}).out), inTools);
    EXPECT_EQ(names(run("digestlist", {"-recursive", "."}).out), QStringList({"tools/a.txt", "tools/B.txt", "tools/sub/c.pdb",
                                                                               "tools/sub/d.txt", "top.txt"}));
    EXPECT_EQ(names(run("digestlist", {"-recursive", "-ignore", "*.pdb", "."}).out),
              QStringList({"tools/a.txt", "tools/B.txt", "tools/sub/d.txt", "top.txt"}));
    EXPECT_EQ(names(run("digestlist", {"-recursive", "-ignore", "tools/sub", "tools"}).out),
              QStringList({"tools/a.txt", "tools/B.txt"}));

    // A link back up the tree does not make the walk endless.
    ASSERT_EQ(::symlink("..", QFile::encodeName(path("tools/sub/up")).constData()), 0);
    const ToolRun r = run("digestlist", {"-recursive", "tools"});
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_LT(r.out.count(QLatin1Char('\n')), 20);
}

TEST_F(DigestListTest, ChecksumsAgreeWithCrcmod)
{
    if (oracle(QStringLiteral("/usr/bin/python3"), {"-c", "import crcmod; print('ok')"}) != "ok\n")
        GTEST_SKIP() << "python3-crcmod is not installed";
    QRandomGenerator random(51);
    QStringList files;
    const int sizes[] = {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 255, 4096, 100000, 1 << 20, (1 << 20) + 3, 3 * (1 << 20) + 11};
    for (int size : sizes) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(random.generate());
        const QString name = QStringLiteral("r%1.bin").arg(size);
        write(name, bytes);
        files.append(name);
    }
    const ToolRun r = run("digestlist", files);
    ASSERT_EQ(r.status, 0) << describe(r);
    const QByteArray expected = oracle(QStringLiteral("/usr/bin/python3"),
                                       QStringList{"-c", "import sys, crcmod\n"
                                                         "f = crcmod.predefined.mkCrcFun('crc-32-bzip2')\n"
                                                         "for n in sys.argv[1:]:\n"
                                                         "    print('%08x *%s' % (f(open(n, 'rb').read()), n))\n"}
                                           + files);
    EXPECT_EQ(r.out.toUtf8(), expected);
}

TEST_F(DigestListTest, ManifestEscapesPathsAndPassesXmllint)
{
    write("kit/a&b.txt", "1");
    write("kit/<lt>.txt", "2");
    write("kit/q\"uote'.txt", "3");
    write("kit/plain.txt", "4");
    const ToolRun r = run("digestlist", {"-recursive", "-manifest-name", "A&B", "-manifest-version", "1\"2", "kit"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(r.out.contains(QLatin1String("file_name=\"kit/a&amp;b.txt\""))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("file_name=\"kit/&lt;lt&gt;.txt\""))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("file_name=\"kit/q&quot;uote&apos;.txt\""))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("<manifest name=\"A&amp;B\" version=\"1&quot;2\">"))) << r.out.toStdString();
    write("manifest.xml", r.out.toUtf8());
    int status = -1;
    const QByteArray lint = oracle(QStringLiteral("xmllint"), {"--noout", "manifest.xml"}, &status);
    if (lint == "<failed>")
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(status, 0) << lint.toStdString();
    // The names read back are the file names.
    const QByteArray names = oracle(QStringLiteral("xmllint"), {"--xpath", "//file/@file_name", "manifest.xml"});
    EXPECT_TRUE(names.contains("file_name=\"kit/a&amp;b.txt\"")) << names.toStdString();
}

} // namespace
