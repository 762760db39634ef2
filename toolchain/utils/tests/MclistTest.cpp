// mclist on object files made through the object model: each view's output is compared
// line for line with the expected text in tests/data, and the command-line errors by table.
#include "UtilsFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

class Mclist : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path().toStdString();
        writeFileText(dir + "/prog.s", "; reset\n\tMOV\t#0x0A00, SP\n\t.SPACE\t4\n");
        writeProgram(dir + "/prog.kxx", "prog.s");
        const std::string whole = readFileText(dir + "/prog.kxx");
        // Cut inside the string pool, which the header says is longer.
        writeFileText(dir + "/short.kxo", whole.substr(0, 12));
        // The listings need the fixture to come back through the reader.
        ASSERT_NO_THROW(readObjectFile(dir + "/prog.kxx", false));
    }

    ToolRun mclist(const QStringList &args) { return runTool("mclist", args, m_dir.path()); }
    // With UTILS_UPDATE_GOLDEN set, the listings are written as the new expected texts.
    std::string expected(const std::string &name, const std::string &actual = std::string())
    {
        if (std::getenv("UTILS_UPDATE_GOLDEN") && !actual.empty())
            writeFileText(TARVEX_TEST_DATA "/" + name, actual);
        return readFileText(TARVEX_TEST_DATA "/" + name);
    }

    std::string dir;

private:
    QTemporaryDir m_dir;
};

// Each case: options, the expected output file. The views come in a fixed order whatever
// the order of the options.
struct ViewCase {
    const char *name;
    QStringList args;
    const char *expectedFile;
};

class MclistViews : public Mclist, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(MclistViews, MatchesExpectedListing)
{
    const ViewCase &c = GetParam();
    const ToolRun run = mclist(c.args);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected(c.expectedFile, run.out));
}

INSTANTIATE_TEST_SUITE_P(
    Views, MclistViews,
    ::testing::Values(
        ViewCase{"DefaultIsSectionDump", {"prog.kxx"}, "prog.dump"},
        ViewCase{"EntryPointsAddTheDump", {"-e", "prog.kxx"}, "prog.entries"},
        ViewCase{"ExternalsAloneListNothing", {"-x", "prog.kxx"}, "empty"},
        ViewCase{"FixedOrder", {"-L", "-t", "-s", "-P", "-A", "prog.kxx"}, "prog.views"},
        ViewCase{"OptionOrderIrrelevant", {"-A", "-P", "-s", "-t", "-L", "prog.kxx"}, "prog.views"},
        ViewCase{"ProfilingForcesDumpBeforeTable", {"-t", "-p", "prog.kxx"}, "prog.dumptable"},
        ViewCase{"SourcePositions", {"-l", "prog.kxx"}, "prog.loci"},
        ViewCase{"SectionTable", {"-t", "prog.kxx"}, "prog.table"},
        ViewCase{"ScopeTree", {"-b", "prog.kxx"}, "prog.scopes"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Mclist, OutputFileTakesEveryView)
{
    const ToolRun run = mclist({"-o", "listing.txt", "-l", "-t", "prog.kxx"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFileText(dir + "/listing.txt"), expected("prog.loci") + expected("prog.table"));
}

TEST_F(Mclist, FailedListingKeepsTheOldOutputFile)
{
    writeFileText(dir + "/listing.txt", "old listing\n");
    const ToolRun run = mclist({"-o", "listing.txt", "-t", "short.kxo"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(readFileText(dir + "/listing.txt"), "old listing\n");
    EXPECT_EQ(QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// The listing would replace the object it lists: refused before anything is written.
TEST_F(Mclist, OutputThatWouldOverwriteTheInputIsRefused)
{
    const std::string before = readFileText(dir + "/prog.kxx");
    for (const QString &output : {QStringLiteral("prog.kxx"), QStringLiteral("./prog.kxx")}) {
        const ToolRun run = mclist({"-o", output, "prog.kxx"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "mclist: error: output file " + output.toStdString() + " would overwrite input file prog.kxx\n");
        EXPECT_EQ(readFileText(dir + "/prog.kxx"), before);
    }
}

// A listing that cannot be written (a full device) fails, whatever was listed.
TEST_F(Mclist, WriteErrorOnAFullDeviceFails)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const ToolRun run = mclist({"-o", "/dev/full", "prog.kxx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("write error on /dev/full"), std::string::npos) << run.err;
}

TEST_F(Mclist, SourceSearchPathFindsFilesInOrder)
{
    // The module names "src.s", which lives only in the second directory given.
    ASSERT_EQ(system(("mkdir -p " + dir + "/a " + dir + "/b").c_str()), 0);
    writeFileText(dir + "/b/src.s", "; reset\n\tMOV\t#0x0A00, SP\n\t.SPACE\t4\n");
    writeProgram(dir + "/other.kxx", "src.s");
    const ToolRun missing = mclist({"other.kxx"});
    EXPECT_NE(missing.out.find("File src.s line 2"), std::string::npos) << missing.out;
    const ToolRun found = mclist({"-Sa", "-Sb", "other.kxx"});
    EXPECT_EQ(found.out, expected("prog.dump"));
}

TEST_F(Mclist, AllBytesAddsRowsForLongCodeItems)
{
    {
        ModuleBuilder b;
        VobjSection *code = b.section("CODE", VobjSectionKindCode, CodeAttributes);
        b.place(code, new VobjFillInsn(10, 0xAB), 0xF000);
        b.place(code, new VobjFillInsn(17, 0xCD), 0xF00A);
        b.write(dir + "/long.kxx");
    }
    const std::string first = "          0f000  abababababababab          .FILL   10, 171\n";
    const std::string second = "          0f00a  cdcdcdcdcdcdcdcd          .FILL   17, 205\n";
    const std::string head = "\nCODE SECTION CODE [LOAD=YES]\n\n";
    EXPECT_EQ(mclist({"long.kxx"}).out, head + first + second);
    EXPECT_EQ(mclist({"-v", "long.kxx"}).out,
              head + first + "f008  abab\n" + second + "f012  cdcdcdcdcdcdcdcd\nf01a  cd\n");
}

// The instruction text of a dump of assembled and linked code against LLVM's disassembly of
// the bytes the dump shows: the same mnemonic and the same registers, line for line.
TEST_F(Mclist, InstructionTextAgreesWithLlvmDisassembly)
{
    const QString llvmMc = QStandardPaths::findExecutable("llvm-mc");
    if (llvmMc.isEmpty())
        GTEST_SKIP() << "llvm-mc not installed";
    writeFileText(dir + "/ops.s", "        .PUBLIC start\n        .CODE\n"
                                  "start:  MOV.W   #0x1234, R5\n        ADD.W   R5, R6\n"
                                  "        ADDC.B  @R7+, 2(R8)\n        SUB.W   &0x0200, R9\n"
                                  "        CMP.W   #1, R10\n        BIT.B   #8, &0x0021\n"
                                  "        BIS.W   R4, 0(R12)\n        XOR.B   #1, &0x0021\n"
                                  "        AND.W   #0xFF, R13\n        DADD.W  R14, R15\n"
                                  "        PUSH.W  R11\n        CALL    #start\n        RRC.W   R4\n"
                                  "        SWPB    R5\n        SXT     R6\n        RRA.B   R7\n"
                                  "        MOV.B   @R9, SP\n        JNZ     start\n        JMP     start\n");
    ASSERT_EQ(runTool("has", {"ops.s", "-o", "ops.kxo"}, QString::fromStdString(dir)).status, 0);
    const ToolRun linked =
        runTool("mclink", {"-l-", "-TCODE=0xF000-0xFFDF", "-o", "ops.kxx", "ops.kxo"}, QString::fromStdString(dir));
    ASSERT_EQ(linked.status, 0) << linked.err;
    const ToolRun run = mclist({"ops.kxx"});
    ASSERT_EQ(run.status, 0) << run.err;

    // Address, bytes and text of every line that shows bytes.
    const QRegularExpression codeLine(QStringLiteral("^ {10}[0-9a-f]{5}  ([0-9a-f]+) +(.*)$"));
    QStringList bytes;
    std::vector<QString> ours;
    for (const QString &line : QString::fromStdString(run.out).split('\n')) {
        const QRegularExpressionMatch match = codeLine.match(line);
        if (!match.hasMatch())
            continue;
        const QString hex = match.captured(1);
        for (int i = 0; i < hex.size(); i += 2)
            bytes << "0x" + hex.mid(i, 2);
        ours.push_back(match.captured(2));
    }
    ASSERT_EQ(ours.size(), 19u) << run.out;
    QProcess process;
    process.start(llvmMc, {"--disassemble", "-triple=msp430"});
    process.write(bytes.join(' ').toUtf8());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    std::vector<QString> theirs;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith('\t') && !line.startsWith(QStringLiteral("\t.")))
            theirs.push_back(line.trimmed());
    ASSERT_EQ(theirs.size(), ours.size()) << process.readAllStandardError().toStdString();

    // Mnemonic (word size implied, LLVM's names for the jump aliases) and registers in order.
    auto normal = [](const QString &text) {
        QString mnemonic = text.section(QRegularExpression("\\s+"), 0, 0).toLower();
        mnemonic.remove(QRegularExpression("\\.w$"));
        static const std::map<QString, QString> aliases{{"jnz", "jne"}, {"jz", "jeq"}, {"jlo", "jnc"}, {"jhs", "jc"}};
        if (auto alias = aliases.find(mnemonic); alias != aliases.end())
            mnemonic = alias->second;
        QString operands = text.section(QRegularExpression("\\s+"), 1).section(';', 0, 0).toLower();
        operands.replace("pc", "r0").replace("sp", "r1").replace("sr", "r2");
        QStringList registers;
        QRegularExpressionMatchIterator it = QRegularExpression("\\br(\\d+)\\b").globalMatch(operands);
        while (it.hasNext())
            registers << it.next().captured(0);
        return (mnemonic + " " + registers.join(',')).toStdString();
    };
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(normal(ours[i]), normal(theirs[i])) << ours[i].toStdString() << " | " << theirs[i].toStdString();
}

struct MclistErrorCase {
    const char *name;
    QStringList args;
    int status;
    const char *err;
};

class MclistErrors : public Mclist, public ::testing::WithParamInterface<MclistErrorCase> {};

TEST_P(MclistErrors, ReportAndExit)
{
    const MclistErrorCase &c = GetParam();
    const ToolRun run = mclist(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MclistErrors,
    ::testing::Values(
        MclistErrorCase{"TwoOutputs", {"-o", "a", "-o", "b", "prog.kxx"}, 1, "mclist: error: more than one output file supplied\n"},
        MclistErrorCase{"TwoInputs", {"prog.kxx", "prog.kxx"}, 1, "mclist: error: more than one input file supplied\n"},
        MclistErrorCase{"NoInput", {"-t"}, 1, "mclist: error: no input file\n"},
        MclistErrorCase{"UnwritableOutput", {"-o", "no/such/dir/x", "prog.kxx"}, 20, "Can't open no/such/dir/x for writing: No such file or directory\n"},
        MclistErrorCase{"Truncated", {"short.kxo"}, 1, "mclist: fatal: premature end of Vobj file [short.kxo]\n"},
        MclistErrorCase{"Missing", {"absent.kxo"}, 1, "mclist: fatal: can't open file absent.kxo [absent.kxo]\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Mclist, UsageAndVersion)
{
    const ToolRun usage = mclist({});
    EXPECT_EQ(usage.status, 0);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err.rfind("Tarvex for MSP430 Object File Decoder - Release ", 0), 0u) << usage.err;
    EXPECT_NE(usage.err.find("\nUsage: mclist [-options] file\n\n-A          show object file attributes\n"),
              std::string::npos);
    const ToolRun version = mclist({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.err.find("\nRelease build on "), std::string::npos) << version.err;
}

} // namespace
