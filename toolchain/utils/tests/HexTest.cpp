// hex through its own command line: every image format turned back into bytes by independent
// converters (srec_cat, GNU objcopy) and compared with the sections' contents and with the
// images the linker writes itself; section choice, padding, order and the error paths.
#include "UtilsFixture.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace {

using ByteMap = std::map<uint32_t, uint8_t>;

class Hex : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dir = m_dir.path().toStdString();
        writeFileText(dir + "/prog.s", "; reset\n");
        writeProgram(dir + "/prog.kxx", "prog.s");
    }

    ToolRun tool(const char *name, const QStringList &args) { return runTool(name, args, m_dir.path()); }
    ToolRun hex(const QStringList &args) { return tool("hex", args); }
    std::string file(const std::string &name) { return readFileText(dir + "/" + name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    bool haveOracles() const
    {
        return !QStandardPaths::findExecutable("srec_cat").isEmpty()
            && !QStandardPaths::findExecutable("objcopy").isEmpty();
    }

    // Runs an oracle in the test directory; its output file's bytes, or "" with a failure.
    std::string oracle(const QString &program, const QStringList &args, const std::string &output)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStandardPaths::findExecutable(program), args);
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
        return file(output);
    }

    // An image file as address -> byte, decoded by srec_cat (and for Intel hex and S-records
    // by objcopy as well, which must agree).
    ByteMap decode(const std::string &name, const std::string &format)
    {
        static const std::map<std::string, QString> srecFormats{
            {"hex", "-intel"}, {"srec", "-motorola"}, {"txt", "-ti-txt"}};
        const QString in = QString::fromStdString(name);
        // Filled twice over the whole address space with different values: a byte was
        // written where both agree.
        auto filled = [&](const char *value, const char *output) {
            return oracle("srec_cat", {in, srecFormats.at(format), "-fill", value, "0", "0x20000", "-o", output,
                                       "-binary"},
                          output);
        };
        const std::string zeros = filled("0x00", "zeros.img");
        const std::string ones = filled("0xFF", "ones.img");
        EXPECT_EQ(zeros.size(), ones.size());
        ByteMap bytes;
        for (size_t i = 0; i < zeros.size() && i < ones.size(); ++i)
            if (zeros[i] == ones[i])
                bytes[uint32_t(i)] = uint8_t(zeros[i]);
        if (format != "txt") {
            const char *bfd = format == "hex" ? "ihex" : "srec";
            const std::string theirs = oracle("objcopy", {"-I", bfd, "-O", "binary", in, "objcopy.img"}, "objcopy.img");
            const uint32_t low = bytes.empty() ? 0 : bytes.begin()->first;
            for (const auto &[address, byte] : bytes) {
                EXPECT_LT(address - low, theirs.size());
                if (address - low < theirs.size()) {
                    EXPECT_EQ(uint8_t(theirs[address - low]), byte) << "objcopy differs at " << address;
                }
            }
        }
        return bytes;
    }

    std::string dir;

private:
    QTemporaryDir m_dir;
};

// The loaded contents of the fixture program: CODE with its 4-byte gap, IDATA0 and INTVEC.
ByteMap loadedBytes(int pad = -1)
{
    ByteMap bytes{{0xF000, 0x31}, {0xF001, 0x40}, {0xF002, 0x00}, {0xF003, 0x0A}, {0xF008, 'A'},
                  {0xF009, 200},  {0x0200, 0x02}, {0x0201, 0x01}, {0xFFFE, 0x00}, {0xFFFF, 0xF0}};
    if (pad >= 0)
        for (uint32_t a = 0xF004; a < 0xF008; ++a)
            bytes[a] = uint8_t(pad);
    return bytes;
}

TEST_F(Hex, EveryTextFormatDecodesToTheSectionContents)
{
    if (!haveOracles())
        GTEST_SKIP() << "srec_cat or objcopy not installed";
    for (const char *format : {"hex", "srec", "txt"}) {
        SCOPED_TRACE(format);
        const ToolRun run = hex({QString("-F") + format, "-o", "out", "prog.kxx"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(decode(std::string("out.") + format, format), loadedBytes());
        EXPECT_EQ(decode("out.eep", format), (ByteMap{{0x1000, 0xAA}, {0x1001, 0xBB}}));
    }
}

TEST_F(Hex, DefaultIsRawBinaryBesideTheInput)
{
    const ToolRun run = hex({"prog.kxx"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(files(), QStringList({"prog.kxx", "prog.kxx.bin", "prog.kxx.eep", "prog.s"}));
    const std::string image = file("prog.kxx.bin");
    ASSERT_EQ(image.size(), 0x10000u);
    for (const auto &[address, byte] : loadedBytes())
        EXPECT_EQ(uint8_t(image[address]), byte) << address;
    // Uninitialised data is not loaded.
    EXPECT_EQ(image.substr(0x202, 6), std::string(6, '\xFF'));
    const std::string eeprom = file("prog.kxx.eep");
    ASSERT_EQ(eeprom.size(), 0x1002u);
    EXPECT_EQ(eeprom.substr(0x1000), "\xAA\xBB");
}

TEST_F(Hex, PaddingFillsSpaceItems)
{
    if (!haveOracles())
        GTEST_SKIP() << "srec_cat or objcopy not installed";
    struct {
        const char *option;
        int value;
    } cases[] = {{"-P0xFF", 0xFF}, {"-P7", 7}, {"-P010", 8}, {"-Pxyz", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_EQ(hex({"-Fhex", c.option, "-o", "pad", "prog.kxx"}).status, 0);
        EXPECT_EQ(decode("pad.hex", "hex"), loadedBytes(c.value));
    }
}

TEST_F(Hex, NamedSectionsReplaceTheLoadAttribute)
{
    // UDATA0 has no load attribute: only -T writes it, and then nothing else.
    ASSERT_EQ(hex({"-Flst", "-TUDATA0", "-P0x55", "-o", "u", "prog.kxx"}).status, 0);
    EXPECT_EQ(file("u.lst"), "00000202 55 55 55 55 55 55\n");
    ASSERT_EQ(hex({"-Flst", "-TUDATA0", "-o", "v", "prog.kxx"}).status, 0);
    EXPECT_EQ(file("v.lst"), "");
    ASSERT_EQ(hex({"-Flst", "-TINTVEC", "-TIDATA0", "-o", "w", "prog.kxx"}).status, 0);
    EXPECT_EQ(file("w.lst"), "00000200 02 01\n0000FFFE 00 F0\n");
}

TEST_F(Hex, SectionsGoOutByAddressAndEqualStartsInReverseModuleOrder)
{
    {
        ModuleBuilder b;
        const uint32_t load = SectionAttributeLoad;
        b.bytes(b.section("HIGH", VobjSectionKindData, load), 0x400, 0x33, 1);
        b.bytes(b.section("FIRST", VobjSectionKindData, load), 0x300, 0x11, 1);
        b.bytes(b.section("SECOND", VobjSectionKindData, load), 0x300, 0x22, 1);
        b.bytes(b.section("LOW", VobjSectionKindData, load), 0x100, 0x44, 1);
        b.write(dir + "/order.kxx");
    }
    const ToolRun run = hex({"-Flst", "order.kxx"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(file("order.kxx.lst"), "00000100 44\n00000300 22\n00000300 11\n00000400 33\n");
}

std::vector<std::string> sortedLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Links one program to an executable and, through the linker, to every image format; hex
// on the executable must give the same bytes as the linker's own images.
TEST_F(Hex, AgreesWithTheLinkersImages)
{
    if (!haveOracles())
        GTEST_SKIP() << "srec_cat or objcopy not installed";
    writeFileText(dir + "/app.s", "        .PUBLIC start\n        .CODE\nstart:  MOV.W   #0x0A00, SP\n"
                                  "        MOV.W   &table, R15\n        JMP     start\n"
                                  "        .DATA\ntable:  .DW      0x1234, 0x5678\n        .DB     1, 2, 3\n");
    ASSERT_EQ(tool("has", {"app.s", "-o", "app.kxo"}).status, 0);
    const QStringList link{"-l-", "-TCODE=0xF000-0xFFDF", "-TIDATA0=0x0200-0x09FF", "-GCODE=RXL", "-GIDATA0=RWL"};
    const ToolRun linked = tool("mclink", QStringList(link) << "-o" << "app.kxx" << "app.kxo");
    ASSERT_EQ(linked.status, 0) << linked.err;
    for (const char *format : {"hex", "srec", "txt", "lst", "bin"}) {
        SCOPED_TRACE(format);
        const QString name = QString("linked.") + format;
        const ToolRun direct = tool("mclink", QStringList(link) << (QString("-F") + format) << "-o" << name << "app.kxo");
        ASSERT_EQ(direct.status, 0) << direct.err;
        const ToolRun run = hex({QString("-F") + format, "-o", "ours", "app.kxx"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string ours = std::string("ours.") + format;
        if (std::string(format) == "bin") {
            EXPECT_EQ(file(ours), file(name.toStdString()));
            continue;
        }
        // The linker writes its sections by name, hex by address: the same lines, reordered.
        if (std::string(format) == "lst") {
            EXPECT_EQ(sortedLines(file(ours)), sortedLines(file(name.toStdString())));
            continue;
        }
        const ByteMap mine = decode(ours, format);
        EXPECT_EQ(mine.size(), 17u);
        EXPECT_EQ(mine, decode(name.toStdString(), format));
    }
}

struct ErrorCase {
    const char *name;
    QStringList args;
    int status;
    const char *err;
};

class HexErrors : public Hex, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(HexErrors, ReportAndWriteNothing)
{
    const ErrorCase &c = GetParam();
    writeFileText(dir + "/short.kxx", file("prog.kxx").substr(0, 12));
    const QStringList before = files();
    const ToolRun run = hex(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, HexErrors,
    ::testing::Values(
        ErrorCase{"UnknownFormat", {"-Fxyz", "prog.kxx"}, 1, "hex: fatal: output format xyz not recognised\n"},
        ErrorCase{"TwoFormats", {"-Fhex", "-Fbin", "prog.kxx"}, 1, "hex: error: more than one file format requested\n"},
        ErrorCase{"TwoInputs", {"prog.kxx", "prog.kxx"}, 1, "hex: error: more than one input file supplied\n"},
        ErrorCase{"TwoOutputs", {"-o", "a", "-o", "b", "prog.kxx"}, 1, "hex: error: more than one output file supplied\n"},
        ErrorCase{"NoInputIsQuiet", {"-Fhex", "-o", "a"}, 0, ""},
        ErrorCase{"Truncated", {"short.kxx"}, 1, "hex: fatal: premature end of Vobj file\n"},
        ErrorCase{"Missing", {"absent.kxx"}, 1, "hex: fatal: can't open file absent.kxx\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Hex, VersionPrintsAndStillConverts)
{
    const ToolRun version = hex({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err.rfind("Tarvex for MSP430 File Extractor - Release ", 0), 0u) << version.err;
    EXPECT_NE(version.err.find("\nRelease build on "), std::string::npos) << version.err;
    const ToolRun both = hex({"-V", "-Flst", "prog.kxx"});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err, version.err);
    EXPECT_TRUE(files().contains("prog.kxx.lst"));
    const ToolRun usage = hex({});
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.err.find("\nUsage: hex [options]... file\n\n-Ffmt       select output format"), std::string::npos);
}

} // namespace
