// mcarch through its own command line: archives checked by an independent parser (Python's
// struct module), failures that must leave the old archive as it was, and a link against it.
#include "UtilsFixture.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Mcarch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path().toStdString();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("objs"));
        writeFileText(dir + "/a.kxo", std::string(10, 'a'));
        writeFileText(dir + "/b.kxo", std::string(20, 'b'));
        writeFileText(dir + "/c.kxo", std::string(30, 'c'));
        writeFileText(dir + "/objs/A.KXO", std::string(5, 'A'));
    }

    ToolRun tool(const char *name, const QStringList &args) { return runTool(name, args, m_dir.path()); }
    ToolRun mcarch(const QStringList &args) { return tool("mcarch", args); }

    // "name offset size full|padded" per member, or the parser's complaint.
    std::string parsed(const std::string &archive, const std::string &extractTo = std::string())
    {
        const QString python = QStandardPaths::findExecutable("python3");
        if (python.isEmpty())
            return "no python3";
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        QStringList args{TARVEX_TEST_DATA "/kxa.py", QString::fromStdString(archive)};
        if (!extractTo.empty())
            args << QString::fromStdString(extractTo);
        process.start(python, args);
        process.waitForFinished(60000);
        return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    }

    std::string file(const std::string &name) { return readFileText(dir + "/" + name); }

    std::string dir;

private:
    QTemporaryDir m_dir;
};

TEST_F(Mcarch, CreatePlacesMembersAfterTheTableInOrder)
{
    const ToolRun run = mcarch({"-c", "lib.kxa", "a.kxo", "b.kxo", "c.kxo"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // 8 + 3 * 72 = 224.
    EXPECT_EQ(parsed("lib.kxa"), "a.kxo 224 10 padded\nb.kxo 234 20 padded\nc.kxo 254 30 padded\n");
    const ToolRun list = mcarch({"-t", "lib.kxa"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "a.kxo                 10\nb.kxo                 20\nc.kxo                 30\n");
    // The later mode wins: -d then -t lists.
    EXPECT_EQ(mcarch({"-d", "-t", "lib.kxa", "a.kxo"}).out, list.out);
    // Create ignores the old members.
    ASSERT_EQ(mcarch({"-c", "lib.kxa", "b.kxo"}).status, 0);
    EXPECT_EQ(parsed("lib.kxa"), "b.kxo 80 20 padded\n");
}

TEST_F(Mcarch, ReplaceMatchesIgnoringCaseAndMovesTheMemberToTheEnd)
{
    ASSERT_EQ(mcarch({"-c", "lib.kxa", "a.kxo", "b.kxo", "c.kxo"}).status, 0);
    const ToolRun run = mcarch({"-r", "lib.kxa", "objs/A.KXO"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(parsed("lib.kxa", dir + "/objs"), "b.kxo 224 20 padded\nc.kxo 244 30 padded\nA.KXO 274 5 padded\n");
    EXPECT_EQ(file("objs/b.kxo"), file("b.kxo"));
    EXPECT_EQ(file("objs/c.kxo"), file("c.kxo"));
    EXPECT_EQ(file("objs/A.KXO"), std::string(5, 'A'));
    // a.kxo replaces A.KXO in turn; b2.kxo is not yet there and is added.
    writeFileText(dir + "/b2.kxo", "b2");
    ASSERT_EQ(mcarch({"-r", "lib.kxa", "b2.kxo", "a.kxo"}).status, 0);
    EXPECT_EQ(mcarch({"-t", "lib.kxa"}).out,
              "b.kxo                 20\nc.kxo                 30\nb2.kxo                2\na.kxo                 10\n");
}

TEST_F(Mcarch, RemoveDropsMembersAndAnAbsentOneChangesNothing)
{
    ASSERT_EQ(mcarch({"-c", "lib.kxa", "a.kxo", "b.kxo", "c.kxo"}).status, 0);
    const std::string before = file("lib.kxa");
    const ToolRun absent = mcarch({"-d", "lib.kxa", "b.kxo", "objs/nothere.kxo"});
    EXPECT_EQ(absent.status, 1) << "nothing was removed";
    EXPECT_EQ(absent.err, "mcarch: warning: objs/nothere.kxo not in archive.\n");
    EXPECT_EQ(file("lib.kxa"), before);
    const ToolRun removed = mcarch({"-a", "lib.kxa", "objs/B.kxo"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(parsed("lib.kxa"), "a.kxo 152 10 padded\nc.kxo 162 30 padded\n");
    ASSERT_EQ(mcarch({"-d", "lib.kxa", "a.kxo", "c.kxo"}).status, 0);
    EXPECT_EQ(parsed("lib.kxa"), "");
    EXPECT_EQ(file("lib.kxa").size(), 8u);
}

TEST_F(Mcarch, NamesAreCutToSixtyFourBytesWithoutATerminator)
{
    const std::string longName = std::string(66, 'n') + ".kxo";
    writeFileText(dir + "/" + longName, "xyz");
    ASSERT_EQ(mcarch({"-c", "lib.kxa", QString::fromStdString(longName), "a.kxo"}).status, 0);
    EXPECT_EQ(parsed("lib.kxa"), std::string(64, 'n') + " 152 3 full\na.kxo 155 10 padded\n");
    // The name field runs straight into the offset: the listing must stop after 64 bytes.
    EXPECT_EQ(mcarch({"-t", "lib.kxa"}).out, std::string(64, 'n') + "  3\na.kxo                 10\n");
    // The full name still finds the member it was cut to.
    ASSERT_EQ(mcarch({"-d", "lib.kxa", QString::fromStdString(longName)}).status, 0);
    EXPECT_EQ(parsed("lib.kxa"), "a.kxo 80 10 padded\n");
}

// Each case: the archive's bytes before (empty: none), the command, status and message; the
// archive must be byte for byte what it was, and no temporary file may stay behind.
struct FailureCase {
    const char *name;
    std::string archive;
    QStringList args;
    int status;
    const char *err;
};

std::string littleEndian(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char(value >> (8 * i));
    return bytes;
}

// One member "a.kxo" of 10 bytes whose data the file does not hold.
std::string archiveWithMissingData()
{
    std::string name(64, '\0');
    name.replace(0, 5, "a.kxo");
    return littleEndian(0x4B58A7E1) + littleEndian(1) + name + littleEndian(80) + littleEndian(10) + "abc";
}

// Two members "a.kxo" (3 bytes) and "b.kxo" (2 bytes) as the archiver writes them, with one
// kind of damage that only a look at the whole table shows.
enum Damage { DamageTrailing, DamageGap, DamageName, DamageNameless };
std::string damagedArchive(Damage damage)
{
    std::string a(64, '\0'), b(64, '\0');
    a.replace(0, 5, "a.kxo");
    b.replace(0, 5, "b.kxo");
    if (damage == DamageName)
        a[40] = 'x';
    if (damage == DamageNameless)
        b[0] = '\0';
    const uint32_t first = 8 + 2 * 72;
    const uint32_t second = first + 3 + (damage == DamageGap ? 1 : 0);
    std::string bytes = littleEndian(0x4B58A7E1) + littleEndian(2) + a + littleEndian(first) + littleEndian(3) + b
        + littleEndian(second) + littleEndian(2) + "aaa" + (damage == DamageGap ? "?" : "") + "bb";
    if (damage == DamageTrailing)
        bytes += "zz";
    return bytes;
}

class McarchFailures : public Mcarch, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(McarchFailures, LeaveTheArchiveAsItWas)
{
    const FailureCase &c = GetParam();
    if (!c.archive.empty())
        writeFileText(dir + "/lib.kxa", c.archive);
    const QStringList before = QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::Hidden);
    const ToolRun run = mcarch(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    if (!c.archive.empty()) {
        EXPECT_EQ(file("lib.kxa"), c.archive);
    }
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::Hidden), before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, McarchFailures,
    ::testing::Values(
        FailureCase{"BadMagic", "ABCDEFGH", {"-t", "lib.kxa"}, 1, "mcarch: fatal: bad header in archive lib.kxa\n"},
        FailureCase{"ShortHeader", littleEndian(0x4B58A7E1), {"-r", "lib.kxa", "a.kxo"}, 1,
                    "mcarch: fatal: bad header in archive lib.kxa\n"},
        FailureCase{"NegativeCount", littleEndian(0x4B58A7E1) + littleEndian(0xFFFFFFFF), {"-t", "lib.kxa"}, 1,
                    "mcarch: fatal: bad header in archive lib.kxa\n"},
        FailureCase{"ShortTable", littleEndian(0x4B58A7E1) + littleEndian(2) + std::string(100, 'x'),
                    {"-c", "lib.kxa", "a.kxo"}, 1, "mcarch: fatal: bad table of contents in archive lib.kxa\n"},
        FailureCase{"MemberFileMissing", archiveWithMissingData(), {"-r", "lib.kxa", "none.kxo", "gone.kxo"}, 1,
                    "mcarch: error: can't open none.kxo for reading\nmcarch: error: can't open gone.kxo for reading\n"},
        FailureCase{"MemberDataCutShort", archiveWithMissingData(), {"-r", "lib.kxa", "b.kxo"}, 1,
                    "FATAL: read error on lib.kxa.\n"},
        FailureCase{"ListOfMemberDataCutShort", archiveWithMissingData(), {"-t", "lib.kxa"}, 1,
                    "mcarch: fatal: damaged archive lib.kxa: member a.kxo runs past the end of the file\n"},
        FailureCase{"ListOfTrailingBytes", damagedArchive(DamageTrailing), {"-t", "lib.kxa"}, 1,
                    "mcarch: fatal: damaged archive lib.kxa: 2 bytes follow the last member\n"},
        FailureCase{"ListOfAGapBetweenMembers", damagedArchive(DamageGap), {"-t", "lib.kxa"}, 1,
                    "mcarch: fatal: damaged archive lib.kxa: member b.kxo does not start where the one before it "
                    "ends\n"},
        FailureCase{"ListOfStrayNameBytes", damagedArchive(DamageName), {"-t", "lib.kxa"}, 1,
                    "mcarch: fatal: damaged archive lib.kxa: the name of member a.kxo is followed by stray bytes\n"},
        FailureCase{"ListOfANamelessMember", damagedArchive(DamageNameless), {"-t", "lib.kxa"}, 1,
                    "mcarch: fatal: damaged archive lib.kxa: a member has no name\n"},
        FailureCase{"NoDirectoryForTheTemporary", "", {"-c", "nodir/lib.kxa", "a.kxo"}, 1,
                    "mcarch: error: failed to create temporary file for writing\n"},
        FailureCase{"ListOfNoArchive", "", {"-t", "absent.kxa"}, 1, "mcarch: fatal: can't open absent.kxa for reading\n"},
        FailureCase{"RemoveFromNoArchive", "", {"-d", "absent.kxa", "a.kxo"}, 1,
                    "mcarch: fatal: can't open absent.kxa for reading\n"},
        FailureCase{"NoArchiveNamed", "", {"-c"}, 1, "mcarch: error: no archive named\n"},
        FailureCase{"FilesWithoutAction", "", {"lib.kxa", "a.kxo"}, 1,
                    "mcarch: error: no action given for the files: use -c, -d, -r or -t\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file size limit in the child makes the archive's writes fail part way.
// The archive named as its own member (by any spelling) is refused and left as it was.
// Member names whose bytes were changed list on one line each, with no byte reaching the
// terminal that could act on it: controls, DEL and bytes that are not UTF-8 come escaped.
TEST_F(Mcarch, ListingEscapesChangedNames)
{
    const auto member = [](const std::string &text) {
        std::string name(64, '\0');
        name.replace(0, text.size(), text);
        return name;
    };
    const std::string names[] = {"a\xff.kxo", "b\x7f\x1b[2J.kxo", "c\nd\\e.kxo", "\xc3\xa9t\xc3.kxo"};
    std::string archive = littleEndian(0x4B58A7E1) + littleEndian(4);
    uint32_t offset = 8 + 4 * 72;
    for (const std::string &name : names) {
        archive += member(name) + littleEndian(offset) + littleEndian(1);
        ++offset;
    }
    archive += "abcd";
    writeFileText(dir + "/lib.kxa", archive);
    const ToolRun listed = mcarch({"-t", "lib.kxa"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    const auto row = [](std::string shown) {
        shown.resize(std::max<std::size_t>(shown.size(), 20), ' ');
        return shown + "  1\n";
    };
    EXPECT_EQ(listed.out, row("a\\xff.kxo") + row("b\\x7f\\x1b[2J.kxo") + row("c\\nd\\\\e.kxo")
                              + row("\xc3\xa9t\\xc3.kxo"));
}

TEST_F(Mcarch, ArchiveIsNotAMemberOfItself)
{
    ASSERT_EQ(mcarch({"-c", "lib.kxa", "a.kxo"}).status, 0);
    const std::string before = file("lib.kxa");
    for (const QStringList &args : {QStringList{"-r", "lib.kxa", "b.kxo", "lib.kxa"}, QStringList{"-c", "lib.kxa", "./lib.kxa"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = mcarch(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "mcarch: error: can't add the archive lib.kxa to itself\n");
        EXPECT_EQ(file("lib.kxa"), before);
    }
}

TEST_F(Mcarch, WriteErrorKeepsTheOldArchive)
{
    ASSERT_EQ(mcarch({"-c", "lib.kxa", "a.kxo"}).status, 0);
    const std::string before = file("lib.kxa");
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir));
    process.setChildProcessModifier([] {
        // Ignored, the signal lets the write fail with EFBIG instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/mcarch"), {"-r", "lib.kxa", "b.kxo", "c.kxo"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "FATAL: write error on lib.kxa.\n");
    EXPECT_EQ(file("lib.kxa"), before);
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// A break while the new archive is written leaves the old archive and no temporary beside it.
// The member is large so the write takes a while; a run that ends before the temporary is
// seen, or before the signal lands, is tried again.
TEST_F(Mcarch, ABreakWhileWritingKeepsTheOldArchiveAndLeavesNoTemporary)
{
    ASSERT_EQ(mcarch({"-c", "lib.kxa", "a.kxo"}).status, 0);
    const std::string before = file("lib.kxa");
    {
        std::ofstream big(dir + "/big.kxo", std::ios::binary);
        big.seekp((std::streamoff(64) << 20) - 1);
        big.put('z');
    }
    const QDir directory(QString::fromStdString(dir));
    auto temporaries = [&] { return directory.entryList({QStringLiteral(".lib.kxa.*.tmp.*")}, QDir::Files | QDir::Hidden); };
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        bool broken = false;
        for (int attempt = 0; attempt < 20 && !broken; ++attempt) {
            writeFileText(dir + "/lib.kxa", before);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (::chdir(dir.c_str()) == 0)
                    ::execl(TARVEX_ROOT_DIR "/bin/mcarch", "mcarch", "-r", "lib.kxa", "big.kxo", nullptr);
                ::_exit(127);
            }
            int status = 0;
            bool finished = false;
            while (!finished) {
                if (!temporaries().isEmpty()) {
                    ::kill(child, signalNumber);
                    break;
                }
                finished = ::waitpid(child, &status, WNOHANG) == child;
                ::usleep(100);
            }
            if (!finished) {
                ASSERT_EQ(::waitpid(child, &status, 0), child);
            }
            broken = WIFSIGNALED(status);
            if (broken) {
                EXPECT_EQ(WTERMSIG(status), signalNumber);
                EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
                EXPECT_EQ(file("lib.kxa"), before);
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
        }
        EXPECT_TRUE(broken) << "mcarch always finished before the break";
    }
}

// The acceptance path: objects from the assembler, archived, changed in the archive, and a
// link against the archive that must give the image of a link against the objects themselves.
TEST_F(Mcarch, LinkerResolvesSymbolsFromTheArchive)
{
    writeFileText(dir + "/main.s", "        .PUBLIC start\n        .EXTERN helper\n        .CODE\n"
                                   "start:  CALL    #helper\n        JMP     start\n");
    writeFileText(dir + "/helper1.s", "        .PUBLIC helper\n        .CODE\nhelper: MOV.W   #1, R15\n        RET\n");
    writeFileText(dir + "/helper2.s",
                  "        .PUBLIC helper\n        .CODE\nhelper: MOV.W   #0x1234, R15\n        RET\n");
    writeFileText(dir + "/spare.s", "        .PUBLIC spare\n        .CODE\nspare:  NOP\n        RET\n");
    for (const char *source : {"main", "helper1", "helper2", "spare"}) {
        const ToolRun run = tool("has", {QString(source) + ".s", "-o", QString(source) + ".kxo"});
        ASSERT_EQ(run.status, 0) << source << ": " << run.err;
    }
    ASSERT_TRUE(QDir(QString::fromStdString(dir)).mkdir("v2"));
    writeFileText(dir + "/helper.kxo", file("helper1.kxo"));
    writeFileText(dir + "/v2/HELPER.kxo", file("helper2.kxo"));

    const QStringList link{"-l-", "-TCODE=0xF000-0xFFDF", "-Fbin"};
    auto image = [&](const QStringList &inputs) {
        const ToolRun run = tool("mclink", QStringList(link) << "-o" << "out.bin" << inputs);
        EXPECT_EQ(run.status, 0) << run.err;
        return file("out.bin");
    };
    const std::string withHelper1 = image({"main.kxo", "helper1.kxo"});
    const std::string withHelper2 = image({"main.kxo", "helper2.kxo"});
    ASSERT_NE(withHelper1, withHelper2);

    ASSERT_EQ(mcarch({"-c", "libutil.kxa", "spare.kxo"}).status, 0);
    ASSERT_EQ(mcarch({"-r", "libutil.kxa", "helper.kxo"}).status, 0);
    EXPECT_EQ(image({"main.kxo", "libutil.kxa"}), withHelper1);
    ASSERT_EQ(mcarch({"-r", "libutil.kxa", "v2/HELPER.kxo"}).status, 0);
    ASSERT_EQ(mcarch({"-d", "libutil.kxa", "spare.kxo"}).status, 0);
    EXPECT_EQ(mcarch({"-t", "libutil.kxa"}).out,
              "HELPER.kxo            " + std::to_string(file("helper2.kxo").size()) + "\n");
    EXPECT_EQ(image({"main.kxo", "libutil.kxa"}), withHelper2);
    // The library is also found by name in a library directory.
    EXPECT_EQ(image({"-L.", "-lutil", "main.kxo"}), withHelper2);
    ASSERT_TRUE(QDir(QString::fromStdString(dir)).mkdir("out"));
    parsed("libutil.kxa", dir + "/out");
    EXPECT_EQ(file("out/HELPER.kxo"), file("helper2.kxo"));
}

} // namespace
