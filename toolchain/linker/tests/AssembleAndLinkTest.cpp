// End to end through the real programs: has assembles a source, mclink links it into an image,
// and the image holds the bytes the MSP430 executes.
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjModule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int runTool(const char *tool, const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

TEST(AssembleAndLink, ExampleProgramBecomesTheExpectedImage)
{
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("blink.kxo"));
    const QString image = dir.filePath(QStringLiteral("blink.hex"));
    QString errors;
    ASSERT_EQ(runTool("has", {QStringLiteral(TARVEX_SOURCE_DIR "/examples/blink.s"), "-o", object}, &errors), 0)
        << errors.toStdString();
    ASSERT_EQ(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0)
        << errors.toStdString();
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // MOV #0x5A80,&0x120; BIS.B #1,&0x22; XOR.B #1,&0x21; MOV #1000,R15; DEC R15; JNZ -2; JMP -7
    EXPECT_EQ(file.readAll(), QByteArray(":10F80000B240805A2001D2D32200D2E321003F40EF\n"
                                         ":08F81000E8031F83FE23F93F0A\n"
                                         ":00000001FF\n"));
}

// Macros and repeats expand in has; the linker keeps the LINKIF block whose condition holds
// and drops the other.
TEST(AssembleAndLink, MacrosAndLinkTimeConditions)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("cond.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n"
                 "SET1    .MACRO  reg\n"
                 "        mov     #1, reg\n"
                 "        .ENDM\n"
                 "        .CODE\n"
                 "start:  SET1    r5\n"
                 "        .REPT   2\n"
                 "        inc     r5\n"
                 "        .ENDR\n"
                 "        .LINKIF start\n"
                 "        nop\n"
                 "        .ENDLINKIF\n"
                 "        .LINKIF start - start\n"
                 "        ret\n"
                 "        .ENDLINKIF\n"
                 "        jmp     start\n");
    source.close();
    const QString object = dir.filePath(QStringLiteral("cond.kxo"));
    const QString image = dir.filePath(QStringLiteral("cond.hex"));
    QString errors;
    ASSERT_EQ(runTool("has", {source.fileName(), "-o", object}, &errors), 0) << errors.toStdString();
    ASSERT_EQ(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0)
        << errors.toStdString();
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // MOV #1,R5; INC R5; INC R5; NOP; JMP start
    EXPECT_EQ(file.readAll(), QByteArray(":0AF800001543155315530343FB3F56\n"
                                         ":00000001FF\n"));
}

TEST(AssembleAndLink, UndefinedEntryFailsWithoutAnImage)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("none.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .CODE\nhere:   JMP here\n");
    source.close();
    const QString object = dir.filePath(QStringLiteral("none.kxo"));
    const QString image = dir.filePath(QStringLiteral("none.hex"));
    QString errors;
    ASSERT_EQ(runTool("has", {source.fileName(), "-o", object}, &errors), 0) << errors.toStdString();
    EXPECT_NE(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("can't find an entry symbol"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(image));
}

TEST(AssembleAndLink, ImageThatCannotBeWrittenIsReportedWithItsReason)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("loop.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n        .CODE\nstart:  JMP start\n");
    source.close();
    const QString object = dir.filePath(QStringLiteral("loop.kxo"));
    QString errors;
    ASSERT_EQ(runTool("has", {source.fileName(), "-o", object}, &errors), 0) << errors.toStdString();
    const QString missing = dir.filePath(QStringLiteral("missing/loop.hex"));
    const QString missingExecutable = dir.filePath(QStringLiteral("missing/loop.kxx"));
    // The executable and the images are worded as has words its object file.
    const struct {
        QString format;
        QString output;
        QString message;
    } cases[] = {
        {"hex", QStringLiteral("/dev/full"), QStringLiteral("can't write to /dev/full: No space left on device")},
        {"hex", missing, QStringLiteral("can't open ") + missing + QStringLiteral(" for writing: No such file or directory")},
        {"hex", dir.path(), QStringLiteral("can't open ") + dir.path() + QStringLiteral(" for writing: Is a directory")},
        {"kxx", QStringLiteral("/dev/full"), QStringLiteral("can't write to /dev/full: No space left on device")},
        {"kxx", missingExecutable,
         QStringLiteral("can't open ") + missingExecutable + QStringLiteral(" for writing: No such file or directory")},
        {"kxx", dir.path(), QStringLiteral("can't open ") + dir.path() + QStringLiteral(" for writing: Is a directory")},
    };
    for (const auto &c : cases) {
        EXPECT_NE(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-estart", "-F" + c.format, "-o", c.output, object},
                          &errors),
                  0)
            << c.output.toStdString();
        EXPECT_TRUE(errors.contains(c.message)) << c.format.toStdString() << ": " << errors.toStdString();
    }
}

bool writeSource(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    QFile source(dir.filePath(name));
    if (!source.open(QIODevice::WriteOnly))
        return false;
    source.write(text);
    return true;
}

using Image = std::map<uint32_t, uint8_t>;

// Every placed byte of an executable, and its public symbols' values.
bool readExecutable(const QString &path, Image *image, std::map<std::string, uint32_t> *publics)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto *begin = reinterpret_cast<const uint8_t *>(bytes.constData());
    VobjMSP430Reader reader(begin, begin + bytes.size(), true);
    VobjModule *module = reader.read();
    if (!module)
        return false;
    for (VobjSection *section : module->sections)
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                for (int32_t i = 0; i < item->size(); ++i)
                    (*image)[uint32_t(item->address + i)] = item->byteAt(i);
    for (const auto &[name, symbol] : module->publics)
        (*publics)[vobjNameText(name)] = uint32_t(symbol->evaluate().value);
    VobjModule::releaseData(module);
    return true;
}

// The data records of an Intel hex file.
Image readHex(const QString &path)
{
    Image image;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return image;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.size() < 11 || line[0] != ':' || line.mid(7, 2) != "00")
            continue;
        const int count = line.mid(1, 2).toInt(nullptr, 16);
        const uint32_t address = line.mid(3, 4).toUInt(nullptr, 16);
        for (int i = 0; i < count; ++i)
            image[address + uint32_t(i)] = uint8_t(line.mid(9 + 2 * i, 2).toUInt(nullptr, 16));
    }
    return image;
}

// Each module calls the next: the executable keeps every link of the chain, as the hex
// image of the same objects does.
TEST(AssembleAndLink, LongChainOfModulesEachCallingTheNextWritesAnExecutable)
{
    constexpr int length = 64;
    QTemporaryDir dir;
    QStringList objects;
    QString errors;
    for (int i = 0; i <= length; ++i) {
        QByteArray text = "        .PUBLIC f" + QByteArray::number(i) + "\n        .CODE\nf" + QByteArray::number(i) + ":";
        if (i < length)
            text = "        .EXTERN f" + QByteArray::number(i + 1) + "\n" + text + "  CALL    #f" + QByteArray::number(i + 1)
                + "\n        RET\n";
        else
            text += "  MOV.W   #0x1234, R15\n        RET\n";
        const QString name = QStringLiteral("m%1").arg(i);
        ASSERT_TRUE(writeSource(dir, name + ".s", text));
        objects << dir.filePath(name + ".kxo");
        ASSERT_EQ(runTool("has", {dir.filePath(name + ".s"), "-o", objects.back()}, &errors), 0) << errors.toStdString();
    }
    const QStringList common = QStringList{"-l-", "-TCODE=0x8000-0xFFDF", "-ef0"} + objects;
    const QString executable = dir.filePath(QStringLiteral("chain.kxx"));
    const QString hex = dir.filePath(QStringLiteral("chain.hex"));
    ASSERT_EQ(runTool("mclink", common + QStringList{"-o", executable}, &errors), 0) << errors.toStdString();
    ASSERT_EQ(runTool("mclink", common + QStringList{"-Fhex", "-o", hex}, &errors), 0) << errors.toStdString();

    Image image;
    std::map<std::string, uint32_t> publics;
    ASSERT_TRUE(readExecutable(executable, &image, &publics));
    EXPECT_EQ(image, readHex(hex));
    // CALL #f(i+1) at f(i): 0x12B0 and the address of the next one.
    for (int i = 0; i < length; ++i) {
        const uint32_t at = publics["f" + std::to_string(i)];
        const uint32_t next = publics["f" + std::to_string(i + 1)];
        ASSERT_NE(at, 0u) << i;
        EXPECT_EQ(image[at] | image[at + 1] << 8, 0x12B0) << i;
        EXPECT_EQ(uint32_t(image[at + 2] | image[at + 3] << 8), next) << i;
    }
}

// Contributions of odd size are laid end to end without pushing the words of the next one
// to odd addresses, whatever the groups and ranges of -T say.
TEST(AssembleAndLink, EveryContributionThatHoldsWordsStartsEven)
{
    QTemporaryDir dir;
    QString errors;
    // Bytes only: an odd size, and no alignment of their own.
    ASSERT_TRUE(writeSource(dir, "bytes.s",
                            "        .PUBLIC start, b1, b2, b3\n"
                            "        .DATA\nb1:     .DB     1\n"
                            "        .CONST\nb2:     .DB     2, 3, 4\n"
                            "        .BSS\nb3:     .DS     1\n"
                            "        .CODE\nstart:  MOV.W   &w1, R15\n        MOV.W   &w2, R14\n"
                            "        MOV.W   &w3, R13\n        CALL    #f\n        RET\n"
                            "        .DB     0x55\n"));
    // Words, an address and code after them, none asking for an alignment.
    ASSERT_TRUE(writeSource(dir, "words.s",
                            "        .PUBLIC w1, w2, w3, f\n"
                            "        .DATA\nw1:     .DW     0x1234\n"
                            "        .CONST\nw2:     .DW     b2\n"
                            "        .BSS\nw3:     .DS     2\n"
                            "        .CODE\nf:      RET\n"
                            "        .EXTERN b2\n"));
    QStringList objects;
    for (const char *name : {"bytes", "words"}) {
        objects << dir.filePath(QString::fromLatin1(name) + ".kxo");
        ASSERT_EQ(runTool("has", {dir.filePath(QString::fromLatin1(name) + ".s"), "-o", objects.back()}, &errors), 0)
            << errors.toStdString();
    }
    struct Layout {
        const char *what;
        QStringList placement;
    };
    const std::vector<Layout> layouts = {
        {"separate groups", {"-TCODE=0x8000-0xDFFF", "-TCONST=0xE000-0xEFFF", "-TIDATA0=0x1100-0x17FF", "-TUDATA0=0x1800-0x1FFF"}},
        {"one group for the data", {"-TCODE=0x8000-0xDFFF", "-TCONST=0xE000-0xEFFF", "-TIDATA0,UDATA0=0x1100-0x1FFF"}},
        // Ranges that start odd, as free space left between fixed sections can.
        {"odd ranges", {"-TCODE=0x8001-0xDFFF", "-TCONST=0xE001-0xEFFF", "-TIDATA0,UDATA0=0x1101-0x1FFF"}},
    };
    for (const Layout &layout : layouts) {
        const QString executable = dir.filePath(QStringLiteral("aligned.kxx"));
        ASSERT_EQ(runTool("mclink", QStringList{"-l-", "-estart"} + layout.placement + objects + QStringList{"-o", executable},
                          &errors),
                  0)
            << layout.what << ": " << errors.toStdString();
        Image image;
        std::map<std::string, uint32_t> publics;
        ASSERT_TRUE(readExecutable(executable, &image, &publics)) << layout.what;
        for (const char *name : {"start", "w1", "w2", "w3", "f"})
            EXPECT_EQ(publics[name] % 2, 0u) << layout.what << ": " << name << " at " << publics[name];
        EXPECT_EQ(image[publics["w1"]] | image[publics["w1"] + 1] << 8, 0x1234) << layout.what;
        EXPECT_EQ(uint32_t(image[publics["w2"]] | image[publics["w2"] + 1] << 8), publics["b2"]) << layout.what;
    }
}

} // namespace

namespace {

// A link starts in a few milliseconds; loading Qt (with ICU and glib behind it) would more than
// double that, so the linker keeps every call into it out of what it links in.
TEST(AssembleAndLink, LinkerLoadsNoQtLibrary)
{
#if defined(__SANITIZE_ADDRESS__)
    // The type checks of the sanitizer build name Qt's type information from code the release
    // link leaves out; what is measured here is the release build.
    GTEST_SKIP() << "a sanitizer build";
#endif
    QFile program(QStringLiteral(TARVEX_ROOT_DIR "/bin/mclink"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    EXPECT_FALSE(bytes.contains("libQt6")) << "mclink names a Qt library among those it needs";
}

// A large executable goes to its places in the file that replaces the old one piece by piece
// while it is made: it is byte for byte what mclink puts into a pipe, where it is held and
// written whole. A link whose writing fails part-way (beyond a file size limit, with the signal
// ignored so that the write itself fails) says so and leaves the old executable, the same file
// with the same bytes, and nothing beside it.
TEST(AssembleAndLink, AnExecutableWrittenInPlaceIsWholeAndAFailedWriteKeepsTheOldOne)
{
    if (::access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "prlimit is not installed";
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("big.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n        .CODE\nstart:  JMP     start\n");
    for (int i = 0; i < 20000; ++i)
        source.write(QStringLiteral("l%1:    MOV.W   #%1, R12\n").arg(i).toUtf8());
    source.close();
    const QString object = dir.filePath(QStringLiteral("big.kxo"));
    const QString executable = dir.filePath(QStringLiteral("out.kxx"));
    QString errors;
    ASSERT_EQ(runTool("has", {source.fileName(), "-o", object}, &errors), 0) << errors.toStdString();
    const QStringList link = {"-l-", "-m1m", "-TCODE=0x4000-0xFFFFF", "-estart", object};
    ASSERT_EQ(runTool("mclink", link + QStringList{"-o", executable}, &errors), 0) << errors.toStdString();
    QFile written(executable);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    ASSERT_GT(bytes.size(), 1 << 20);

    const QString mclink = QStringLiteral(TARVEX_ROOT_DIR "/bin/mclink");
    QProcess piped;
    piped.start(mclink, link + QStringList{"-o", "/dev/stdout"});
    ASSERT_TRUE(piped.waitForFinished(60000));
    EXPECT_EQ(piped.exitCode(), 0);
    EXPECT_TRUE(piped.readAllStandardOutput() == bytes) << "the piped executable differs";

    struct stat before;
    ASSERT_EQ(::stat(executable.toLocal8Bit().constData(), &before), 0);
    QProcess limited;
    limited.start(QStringLiteral("/bin/sh"),
                  QStringList{"-c", "trap '' XFSZ; exec /usr/bin/prlimit --fsize=300000 -- \"$0\" \"$@\"", mclink}
                      + link + QStringList{"-o", executable});
    ASSERT_TRUE(limited.waitForFinished(60000));
    EXPECT_NE(limited.exitCode(), 0);
    const QString limitedErrors = QString::fromUtf8(limited.readAllStandardError());
    EXPECT_TRUE(limitedErrors.contains(QStringLiteral("can't write to ") + executable + QStringLiteral(": File too large")))
        << limitedErrors.toStdString();
    struct stat after;
    ASSERT_EQ(::stat(executable.toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"big.kxo", "big.s", "out.kxx"}));
}

} // namespace
