// The optimiser and the checksums through the real programs: has assembles, mclink links with
// and without optimisation, an independent simulator runs both images and Python recomputes
// the checksums the table carries.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

struct ToolRun {
    int status = -1;
    QString output;
    QString errors;
};

ToolRun runProgram(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ToolRun runLinkTool(const char *tool, const QStringList &arguments)
{
    return runProgram(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
}

// Address to byte of an Intel hex image.
std::map<uint32_t, uint8_t> readIntelHex(const QString &path)
{
    std::map<uint32_t, uint8_t> image;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return image;
    uint32_t upper = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 11 || line[0] != ':')
            continue;
        const QByteArray bytes = QByteArray::fromHex(line.mid(1));
        const auto count = uint8_t(bytes[0]);
        const uint32_t offset = (uint8_t(bytes[1]) << 8) | uint8_t(bytes[2]);
        const auto type = uint8_t(bytes[3]);
        if (type == 4)
            upper = ((uint8_t(bytes[4]) << 8) | uint8_t(bytes[5])) << 16;
        if (type == 0)
            for (int i = 0; i < count; ++i)
                image[upper + offset + uint32_t(i)] = uint8_t(bytes[4 + i]);
    }
    return image;
}

uint32_t word32(const std::map<uint32_t, uint8_t> &image, uint32_t address)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        const auto it = image.find(address + uint32_t(i));
        value = (value << 8) | (it == image.end() ? 0 : it->second);
    }
    return value;
}

class OptimiseEndToEnd : public ::testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QString assemble(const QString &source)
    {
        const QString object = path("program.kxo");
        const ToolRun run = runLinkTool("has", {source, "-o", object});
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        return object;
    }
    QString link(const QString &object, const char *name, QStringList options)
    {
        const QString image = path(name);
        options << "-l-" << "-TCODE=0xF800-0xFFDF" << "-TCHECKSUM=0x1000-0x10FF" << "-Fhex" << "-o" << image
                << object;
        const ToolRun run = runLinkTool("mclink", options);
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        return image;
    }
    // RAM from 0x0200 after the program has run into its final loop, or empty without the
    // simulator.
    QString ramAfterRunning(const QString &image)
    {
        const QString simulator = QStandardPaths::findExecutable(QStringLiteral("mspdebug"));
        if (simulator.isEmpty())
            return QString();
        const ToolRun run = runProgram(simulator, {"-n", "sim", "prog " + image, "set pc 0xf800", "step 600",
                                                   "md 0x200 32"});
        QString ram;
        for (const QString &line : run.output.split('\n'))
            if (line.trimmed().startsWith(QLatin1String("00200:")) || line.trimmed().startsWith(QLatin1String("00210:")))
                ram += line.trimmed().left(55) + '\n';
        return ram;
    }

    QTemporaryDir m_dir;
};

TEST_F(OptimiseEndToEnd, OptimisedProgramRunsAlikeAndIsSmaller)
{
    const QString object = assemble(QStringLiteral(TARVEX_TEST_DATA "/optimise.s"));
    const QString plain = link(object, "plain.hex", {});
    const QString levels = link(object, "level.hex", {"-O3"});
    const QString most = link(object, "most.hex", {"-Oxx"});
    const QString some = link(object, "some.hex", {"-Ox"});
    const auto plainImage = readIntelHex(plain);
    const auto mostImage = readIntelHex(most);
    // A level alone selects no pass.
    EXPECT_EQ(readIntelHex(levels), plainImage);
    EXPECT_LT(mostImage.size() + 16, plainImage.size());
    EXPECT_LT(readIntelHex(some).size(), plainImage.size());

    const QString expected = ramAfterRunning(plain);
    if (expected.isEmpty())
        GTEST_SKIP() << "mspdebug is not installed";
    ASSERT_EQ(expected.count('\n'), 2) << expected.toStdString();
    // Results the source computes, so a simulator that ran nothing cannot pass.
    EXPECT_TRUE(expected.contains(QLatin1String("00200: 0d 00 09 00 01 00 05 00 2c 00 2c 00 2c 00 ca 13")))
        << expected.toStdString();
    EXPECT_EQ(ramAfterRunning(most), expected);
    EXPECT_EQ(ramAfterRunning(some), expected);
    for (const char *pass : {"-Ojt", "-Odc", "-Oxj", "-Otm", "-Ocm", "-Obl", "-Ojc", "-Oxc", "-Oxc=4", "-Oph"}) {
        const QString image = link(object, "one.hex", {pass});
        EXPECT_EQ(ramAfterRunning(image), expected) << pass;
    }
}

// Without .OPT the assembler marks everything as not to be touched.
TEST_F(OptimiseEndToEnd, CodeWithoutOptStaysAsWritten)
{
    QFile source(path("fixed.s"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    QFile original(QStringLiteral(TARVEX_TEST_DATA "/optimise.s"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    source.write(original.readAll().replace("        .OPT\n", ""));
    source.close();
    const QString object = assemble(source.fileName());
    EXPECT_EQ(readIntelHex(link(object, "a.hex", {"-Oxx"})), readIntelHex(link(object, "b.hex", {})));
}

// Library code assembled without .OPT shares a sequence with optimisable code: the
// optimisable copies may be factored among themselves, the fixed copy stays as written.
TEST_F(OptimiseEndToEnd, FixedCodeTakesNoPartInFactoring)
{
    const auto write = [&](const char *name, const char *text) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const QString object = path(name) + ".kxo";
        const ToolRun run = runLinkTool("has", {file.fileName(), "-o", object});
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        return object;
    };
    const QString library = write("lib.s", "        .PUBLIC lib\n"
                                           "        .CODE\n"
                                           "lib:    MOV     &0x0200, R13\n"
                                           "        ADD     &0x0202, R13\n"
                                           "        RLA     R13\n"
                                           "        MOV     R13, &0x020C\n"
                                           "        RET\n");
    const QString program = write("main.s", "        .OPT\n"
                                            "        .PUBLIC start\n"
                                            "        .EXTERN lib\n"
                                            "        .CODE\n"
                                            "start:  MOV     #0x0A00, SP\n"
                                            "        CALL    #lib\n"
                                            "        MOV     &0x0200, R13\n"
                                            "        ADD     &0x0202, R13\n"
                                            "        RLA     R13\n"
                                            "        MOV     R13, &0x0208\n"
                                            "        MOV     &0x0200, R13\n"
                                            "        ADD     &0x0202, R13\n"
                                            "        RLA     R13\n"
                                            "        MOV     R13, &0x020A\n"
                                            "        MOV     &0x0200, R13\n"
                                            "        ADD     &0x0202, R13\n"
                                            "        RLA     R13\n"
                                            "        MOV     R13, &0x020E\n"
                                            "done:   JMP     done\n");
    const auto linkBoth = [&](const char *name, QStringList options) {
        const QString image = path(name);
        options << "-l-" << "-TCODE=0xF800-0xFFDF" << "-Fhex" << "-o" << image << library << program;
        const ToolRun run = runLinkTool("mclink", options);
        EXPECT_EQ(run.status, 0) << run.errors.toStdString();
        return readIntelHex(image);
    };
    const auto plain = linkBoth("plain.hex", {});
    const auto optimised = linkBoth("optimised.hex", {"-Oxx"});
    // The library comes first, 16 bytes at 0xF800, and must read the same.
    for (uint32_t a = 0xF800; a < 0xF810; ++a) {
        ASSERT_TRUE(optimised.count(a)) << std::hex << a;
        EXPECT_EQ(optimised.at(a), plain.at(a)) << std::hex << a;
    }
    // The program's three copies still became one subroutine.
    EXPECT_LT(optimised.size(), plain.size());
}

// The changes of each pass that `mclink -v` reports, summed over its repetitions.
std::map<QString, int> passChanges(const QString &verbose)
{
    std::map<QString, int> changes;
    for (const QString &line : verbose.split('\n')) {
        if (!line.startsWith(QLatin1String("Info: Performing ")))
            continue;
        const qsizetype in = line.indexOf(QLatin1String(" in section "));
        const QString pass = line.mid(17, in - 17);
        const qsizetype dash = line.lastIndexOf(QLatin1String(" - "));
        changes[pass] += line.mid(dash + 3).section(' ', 0, 0).toInt();
    }
    return changes;
}

// A program linked behind the start-up object with the run-time libraries, whose last
// module is hand-written and whose C routines are library code: the passes change the
// program exactly as they change it linked alone (the library routines then at addresses
// of their own), and leave the library's code as it was built.
TEST_F(OptimiseEndToEnd, PassesActOnAProgramLinkedWithTheRunTime)
{
    QFile original(QStringLiteral(TARVEX_TEST_DATA "/optimise.s"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray text = original.readAll();
    // main of a C program, calling C routines of the library (qsort, rand) and a
    // hand-written one (memset).
    text.replace(".PUBLIC start\n", ".PUBLIC _main\n        .EXTERN _qsort, _rand, _memset\n");
    text.replace("start:  MOV.W   #0x5A80, &0x0120\n", "_main:  CALL    #_rand\n        CALL    #_qsort\n"
                                                       "        CALL    #_memset\n        CALL    #moved\n");
    // A jump to a jump, and a routine whose tail lies elsewhere, not fallen into.
    text.replace("twice:  ", "moved:  MOV     #0x66, R12\n        JMP     via\n"
                             "twice:  ");
    text.replace("less:   ", "via:    JMP     tail\nless:   ");
    text.replace("far:    ", "tail:   ADD     #2, R12\n        RET\nfar:    ");
    QFile source(path("main.s"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(text);
    source.close();
    const QString object = assemble(source.fileName());
    const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
    const QStringList layout = {"-TCODE=0x8000-0xDFFF", "-TCONST,ISR=0xE000-0xFFBF", "-TIDATA0,UDATA0=0x1100-0x28FF",
                                "-TINTVEC=0xFFE0-0xFFFF", "-D___RAM_Address=4352", "-D___RAM_Size=8192", "-l-"};
    const QStringList runTime = {lib + "libc_soft_double.kxa", lib + "libm_soft_double.kxa",
                                 lib + "libdebugio_soft_double.kxa", lib + "libc_user_libc_soft_double.kxa"};
    const auto linkWithRunTime = [&](const char *name, const QStringList &options) {
        const ToolRun run = runLinkTool("mclink", QStringList(options) << layout << (lib + "crt0.kxo") << object
                                                      << runTime << "-Fhex" << "-o" << path(name));
        EXPECT_EQ(run.status, 0) << run.errors.toStdString() << run.output.toStdString();
        return run;
    };
    const ToolRun withRunTime = linkWithRunTime("with.hex", {"-v", "-O", "-Oxx"});
    const ToolRun alone = runLinkTool("mclink", QStringList{"-v", "-O", "-Oxx", "-e_main", "-D_qsort=0xD000",
                                                            "-D_rand=0xD002", "-D_memset=0xD004", "-Fhex", "-o",
                                                            path("alone.hex"), object}
                                                    << layout);
    ASSERT_EQ(alone.status, 0) << alone.errors.toStdString() << alone.output.toStdString();
    const auto expected = passChanges(alone.output);
    const auto seen = passChanges(withRunTime.output);
    for (const char *pass : {"code factoring", "code motion", "dead code elimination", "jump threading",
                             "jump straightening", "cross jumping #1", "tail merging returns"})
        EXPECT_GT(expected.count(pass) ? expected.at(pass) : 0, 0) << pass << " does nothing alone";
    EXPECT_EQ(seen, expected);

    // The run-time's code is linked as it was built: the optimiser takes off the program
    // linked with it as many bytes as it takes off the program alone.
    const auto codeBytes = [&](const char *name) {
        const auto image = readIntelHex(path(name));
        return std::count_if(image.begin(), image.end(), [](const auto &byte) { return byte.first >= 0x8000 && byte.first < 0xE000; });
    };
    linkWithRunTime("plain.hex", {});
    ASSERT_EQ(runLinkTool("mclink", QStringList{"-e_main", "-D_qsort=0xD000", "-D_rand=0xD002", "-D_memset=0xD004",
                                                "-Fhex", "-o", path("alonePlain.hex"), object}
                                        << layout)
                  .status,
              0);
    const auto saved = codeBytes("alonePlain.hex") - codeBytes("alone.hex");
    EXPECT_GT(saved, 16);
    EXPECT_EQ(codeBytes("plain.hex") - codeBytes("with.hex"), saved);
}

// The table holds start, end and checksum of each section in name order; Python's CRC
// routines recompute them from the image bytes, holes read as erased flash.
TEST_F(OptimiseEndToEnd, ChecksumTableMatchesPython)
{
    QFile source(path("sum.s"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n"
                 "        .CODE\n"
                 "start:  MOV     #___checksum_CODE, R15\n"
                 "        JMP     start\n"
                 "        .ORG    0x10\n"
                 "        .DW     0x1234, 0x5678\n"
                 "        .SECT   \"TABLE\"\n"
                 "        .KEEP\n"
                 "        .DB     1, 2, 3, 4, 5\n");
    source.close();
    const QString object = assemble(source.fileName());
    for (const char *method : {"crc16", "crc32", "sum", "xor"}) {
        const QString image = path("sum.hex");
        const ToolRun run = runLinkTool("mclink", {"-l-", "-TCODE=0xF800-0xFFDF", "-TTABLE=0xF000-0xF0FF",
                                               "-TCHECKSUM=0x1000-0x10FF",
                                               QStringLiteral("-HTABLE,CODE=%1").arg(QLatin1String(method)), "-Fhex",
                                               "-o", image, object});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const auto bytes = readIntelHex(image);
        // CODE first (name order), then TABLE, then two zero words.
        const uint32_t codeStart = word32(bytes, 0x1000);
        const uint32_t codeEnd = word32(bytes, 0x1004);
        const uint32_t codeSum = word32(bytes, 0x1008);
        const uint32_t tableStart = word32(bytes, 0x100C);
        const uint32_t tableEnd = word32(bytes, 0x1010);
        const uint32_t tableSum = word32(bytes, 0x1014);
        EXPECT_EQ(codeStart, 0xF800u);
        EXPECT_EQ(codeEnd, 0xF814u);
        EXPECT_EQ(tableStart, 0xF000u);
        EXPECT_EQ(tableEnd, 0xF005u);
        EXPECT_EQ(word32(bytes, 0x1018), 0u);
        EXPECT_EQ(word32(bytes, 0x101C), 0u);
        // The program reads its own checksum: MOV #0x1008,R15.
        EXPECT_EQ(bytes.at(0xF802), 0x08);
        EXPECT_EQ(bytes.at(0xF803), 0x10);

        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        QString hexOf[2];
        const uint32_t ranges[2][2] = {{codeStart, codeEnd}, {tableStart, tableEnd}};
        for (int r = 0; r < 2; ++r)
            for (uint32_t a = ranges[r][0]; a < ranges[r][1]; ++a) {
                const auto it = bytes.find(a);
                hexOf[r] += QStringLiteral("%1").arg(it == bytes.end() ? 0xFF : it->second, 2, 16, QLatin1Char('0'));
            }
        const QString script = QStringLiteral(
            "import binascii, sys, zlib, functools\n"
            "m = sys.argv[1]\n"
            "for h in sys.argv[2:]:\n"
            "    d = bytes.fromhex(h)\n"
            "    v = {'crc16': lambda: binascii.crc_hqx(d, 0), 'crc32': lambda: zlib.crc32(d),\n"
            "         'sum': lambda: sum(d) & 0xffffffff, 'xor': lambda: functools.reduce(lambda a, b: a ^ b, d, 0)}[m]()\n"
            "    print(v)\n");
        const ToolRun check = runProgram(python, {"-c", script, QLatin1String(method), hexOf[0], hexOf[1]});
        ASSERT_EQ(check.status, 0) << check.errors.toStdString();
        const QStringList values = check.output.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(values.size(), 2);
        EXPECT_EQ(codeSum, values[0].toUInt()) << method;
        EXPECT_EQ(tableSum, values[1].toUInt()) << method;
    }
}

} // namespace
