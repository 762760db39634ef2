// mcdriver over the real assembler and linker of the build tree: an example program becomes
// the image the MSP430 executes, in one step and in two.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// MOV #0x5A80,&0x120; BIS.B #1,&0x22; XOR.B #1,&0x21; MOV #1000,R15; DEC R15; JNZ -2; JMP -7
const QByteArray kBlinkImage(":10F80000B240805A2001D2D32200D2E321003F40EF\n"
                             ":08F81000E8031F83FE23F93F0A\n"
                             ":00000001FF\n");

// There is no start-up object or standard library yet: the program is placed by hand.
const QStringList kBareLink = {"-s-", "-l-", "-TCODE=0xF800-0xFFFF", "-Fhex"};

struct DriverRun {
    int exitCode = -1;
    QString errors;
};

DriverRun mcdriver(const QString &directory, const QString &tmp, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TMP");
    env.remove("TEMP");
    env.insert("TMPDIR", tmp);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/mcdriver"), arguments);
    DriverRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return run;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(McdriverEndToEnd, AssemblesAndLinksInOneStep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("tmp"));
    const QString tmp = dir.filePath("tmp");
    const DriverRun run = mcdriver(dir.path(), tmp,
                             QStringList(kBareLink) << "-o" << "blink.hex" << TARVEX_SOURCE_DIR "/examples/blink.s");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(contents(dir.filePath("blink.hex")), kBlinkImage);
    EXPECT_TRUE(QDir(tmp).isEmpty()) << "the intermediate object is removed";
}

TEST(McdriverEndToEnd, ObjectFromCompileOnlyLinksUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString tmp = dir.path();
    ASSERT_TRUE(QFile::copy(TARVEX_SOURCE_DIR "/examples/blink.s", dir.filePath("blink.s")));
    DriverRun run = mcdriver(dir.path(), tmp, {"-c", "blink.s"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(QFile::exists(dir.filePath("blink.kxo")));

    run = mcdriver(dir.path(), tmp, QStringList(kBareLink) << "blink.kxo");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(contents(dir.filePath("blink.hex")), kBlinkImage);
}

// An output named like an input is refused before any tool runs, so the input survives.
TEST(McdriverEndToEnd, OutputThatWouldOverwriteAnInputIsRefused)
{
    QTemporaryDir dir;
    const QString tmp = dir.path();
    ASSERT_TRUE(QFile::copy(TARVEX_SOURCE_DIR "/examples/blink.s", dir.filePath("blink.s")));
    const QByteArray source = contents(dir.filePath("blink.s"));
    for (const QStringList &args : {QStringList(kBareLink) << "-o" << "blink.s" << "blink.s",
                                    QStringList{"-c", "blink.s", "-o", "./blink.s"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const DriverRun run = mcdriver(dir.path(), tmp, args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains("error: output file " + args[args.indexOf("-o") + 1] +
                                        " would overwrite input file blink.s"))
            << run.errors.toStdString();
        EXPECT_EQ(contents(dir.filePath("blink.s")), source);
    }
}

TEST(McdriverEndToEnd, AssemblerErrorFailsWithoutLinking)
{
    QTemporaryDir dir;
    QFile source(dir.filePath("bad.s"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .CODE\nhere:   FROB R4\n");
    source.close();
    const DriverRun run = mcdriver(dir.path(), dir.path(), QStringList(kBareLink) << "bad.s");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("bad.s")) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.hex")));
}

// The start addresses of the data records of an image, in file order: Intel hex, or Motorola
// S-records with 16-, 24- or 32-bit addresses.
std::vector<uint32_t> recordAddresses(const QByteArray &image)
{
    std::vector<uint32_t> addresses;
    uint32_t upper = 0;
    for (const QByteArray &line : image.split('\n')) {
        const QByteArray record = line.trimmed();
        if (record.startsWith(':') && record.size() >= 11) {
            const int type = record.mid(7, 2).toInt(nullptr, 16);
            if (type == 4)
                upper = record.mid(9, 4).toUInt(nullptr, 16) << 16;
            else if (type == 2)
                upper = record.mid(9, 4).toUInt(nullptr, 16) << 4;
            else if (type == 0)
                addresses.push_back(upper + record.mid(3, 4).toUInt(nullptr, 16));
        } else if (record.size() >= 4 && record[0] == 'S' && record[1] >= '1' && record[1] <= '3') {
            const int digits = 4 + 2 * (record[1] - '1');
            addresses.push_back(record.mid(4, digits).toUInt(nullptr, 16));
        }
    }
    return addresses;
}

// A C program with an interrupt function has code in CODE and ISR and its vector in INTVEC:
// the image of every format lists them by address, as programmers expect, and srecord's
// reader takes it without a warning about the order.
TEST(McdriverEndToEnd, ImagesAreWrittenInAscendingAddressOrder)
{
    QTemporaryDir dir;
    QFile source(dir.filePath("isr.c"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("volatile int ticks;\nvoid timer(void) __interrupt[8] { ++ticks; }\n"
                 "int main(void) { return ticks; }\n");
    source.close();
    for (const char *format : {"hex", "srec"}) {
        SCOPED_TRACE(format);
        const QString image = QStringLiteral("isr.") + QLatin1String(format);
        const DriverRun run = mcdriver(dir.path(), dir.path(),
                                       {"-mmcu=msp430f149", QStringLiteral("-F") + QLatin1String(format), "-o", image,
                                        "isr.c"});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const std::vector<uint32_t> addresses = recordAddresses(contents(dir.filePath(image)));
        ASSERT_GT(addresses.size(), 2u);
        EXPECT_TRUE(std::is_sorted(addresses.begin(), addresses.end()));

        QProcess info;
        info.setWorkingDirectory(dir.path());
        QStringList arguments{image};
        if (QLatin1String(format) == QLatin1String("hex"))
            arguments << "-intel";
        info.start("srec_info", arguments);
        ASSERT_TRUE(info.waitForFinished(30000)) << "srec_info (package srecord) is needed";
        const QString said = QString::fromUtf8(info.readAllStandardError() + info.readAllStandardOutput());
        EXPECT_EQ(info.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains("warning")) << said.toStdString();
        EXPECT_TRUE(said.contains("1100 - ")) << said.toStdString();
    }
}

// A memory map nested 20,000 levels deep is refused with its file, line and reason: it
// neither crashes the driver nor reaches the linker.
TEST(McdriverEndToEnd, DeeplyNestedMemoryMapIsRefusedWithItsLine)
{
    QTemporaryDir dir;
    QFile map(dir.filePath("deep.xml"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write("<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"R\">\n"
              + QByteArray("<MemorySegment name=\"M\" start=\"0x200\" size=\"0x10\">").repeated(20000)
              + QByteArray("</MemorySegment>").repeated(20000) + "\n</Root>\n");
    map.close();
    const DriverRun run = mcdriver(dir.path(), dir.path(), {"-mmap=deep.xml", "-o", "blink.kxx", TARVEX_SOURCE_DIR "/examples/blink.s"});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("can't read the memory map deep.xml:3: elements nested more than 256 levels deep"))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("blink.kxx")));
}

} // namespace
