// The start-up code sets up initialised data from its flash image and clears zeroed data on
// every start, so a program needs no download of RAM and starts alike however often it is
// started; the image files of such a program hold no RAM, whichever tool writes them.
#include "RuntimeTestSupport.h"

#include <QFile>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::runTool;

const char *const StartupProgram = R"(
int printf(const char *format, ...);
int counter = 40;
char word[6] = "hello";
long big = 100000L;
int zeroed[3];
int main(void)
{
    counter += 2;
    word[0] = 'j';
    big *= 3;
    zeroed[1] += 5;
    printf("%d %s %ld %d\n", counter, word, big, zeroed[1]);
    return 0;
}
)";

TEST(StartupData, EveryStartBeginsWithTheProgramsOwnData)
{
    RuntimeProgram program;
    ASSERT_TRUE(program.buildC(StartupProgram)) << program.errors;
    // The data's RAM holds junk before the first start: only the start-up code puts the
    // initial values there.
    runtimetest::RunResult first = program.run();
    EXPECT_TRUE(first.exited);
    EXPECT_EQ(first.output, "42 jello 300000 5\n");
    // A second start on the memory the first one left: the same state again.
    program.scrambleStartupData = false;
    runtimetest::RunResult second = program.run();
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.output, first.output);
}

// Intel hex records of data: address -> byte, with extended linear addresses.
std::map<uint32_t, uint8_t> readHex(const QString &path)
{
    std::map<uint32_t, uint8_t> bytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return bytes;
    uint32_t upper = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray record = line.trimmed();
        if (record.size() < 11 || record[0] != ':')
            continue;
        const int count = record.mid(1, 2).toInt(nullptr, 16);
        const uint32_t address = record.mid(3, 4).toUInt(nullptr, 16);
        const int type = record.mid(7, 2).toInt(nullptr, 16);
        if (type == 4)
            upper = record.mid(9, 4).toUInt(nullptr, 16) << 16;
        else if (type == 2)
            upper = record.mid(9, 4).toUInt(nullptr, 16) << 4;
        else if (type == 0)
            for (int i = 0; i < count; ++i)
                bytes[upper + address + uint32_t(i)] = uint8_t(record.mid(9 + 2 * i, 2).toUInt(nullptr, 16));
    }
    return bytes;
}

// The linker's image and the image hex extracts from the executable are one image, and
// neither holds a byte of RAM, even when the build marks the initialised data as loadable.
TEST(StartupData, ImagesHoldTheFlashCopyAndNoRam)
{
    RuntimeProgram program;
    const QStringList flags{"-GCODE=RXL", "-GCONST=RL", "-GISR=RXL", "-GINTVEC=RL", "-GIDATA0=RWL", "-GUDATA0=RW"};
    program.linkExtras << flags;
    ASSERT_TRUE(program.buildC(StartupProgram)) << program.errors;
    const QString directory = program.directory();
    std::string errors;
    ASSERT_TRUE(runTool("hex", {directory + "/test.kxx", "-o", directory + "/extracted", "-Fhex"}, &errors)) << errors;

    const QString lib = QStringLiteral(TARVEX_ROOT_DIR "/lib/");
    QStringList link{"-l-", lib + "crt0.kxo", directory + "/test.kxo"};
    for (const char *part : {"libc", "libm", "libdebugio", "libc_user_libc"})
        link << lib + part + "_soft_double.kxa";
    link << flags << "-TCODE=0x8000-0xDFFF" << "-TCONST,ISR=0xE000-0xFFBF" << "-TIDATA0,UDATA0=0x1100-0x28FF"
         << "-TINTVEC=0xFFE0-0xFFFF" << "-D___RAM_Address=4352" << "-D___RAM_Size=8192" << "-Fhex" << "-o"
         << directory + "/linked.hex";
    ASSERT_TRUE(runTool("mclink", link, &errors)) << errors;

    const std::map<uint32_t, uint8_t> linked = readHex(directory + "/linked.hex");
    const std::map<uint32_t, uint8_t> extracted = readHex(directory + "/extracted.hex");
    ASSERT_FALSE(linked.empty());
    EXPECT_TRUE(linked == extracted) << linked.size() << " bytes against " << extracted.size();
    EXPECT_GE(linked.begin()->first, 0x8000u) << "a RAM record at 0x" << std::hex << linked.begin()->first;
    // "hello" is in the image once, in flash, as the start-up code's source.
    int copies = 0;
    for (const auto &[address, byte] : linked)
        if (byte == 'h' && linked.count(address + 4) && linked.at(address + 1) == 'e' && linked.at(address + 4) == 'o')
            ++copies;
    EXPECT_EQ(copies, 1);
}

} // namespace
