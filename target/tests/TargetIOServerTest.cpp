// The debug I/O service over a fake little-endian target memory with 16-bit words: handles and
// the file table, console output and input, host files in a temporary directory, the argument
// vector, the bounded requests and the 64-bit division.
#include "target/TargetIOServer.h"
#include "target/testsupport/FakeDebugIO.h"
#include "target/testsupport/FakeTargetMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Target memory layout of the tests.
constexpr uint32_t Comm = 0x200;
constexpr uint32_t Block = 0x300;
constexpr uint32_t Strings = 0x400;
constexpr uint32_t Buffer = 0x800;

class TargetIOServerTest : public ::testing::Test {
protected:
    TargetIOServerTest() : server(&helpers, &terminal) { memory.recordReads = false; }

    // Places a NUL-terminated string in the string area and answers its address.
    uint32_t string(const std::string &text)
    {
        const uint32_t address = m_nextString;
        std::vector<uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        memory.setBytes(address, bytes);
        m_nextString += uint32_t(bytes.size() + 1) & ~1u;
        return address;
    }
    // Writes an argument block of 16-bit words and points the comm word at it.
    void block(std::initializer_list<uint32_t> words)
    {
        uint32_t at = Block;
        for (uint32_t w : words) {
            memory.pokeUint16(at, uint16_t(w));
            at += 2;
        }
        memory.pokeUint16(Comm, Block);
    }
    int64_t request(int code)
    {
        server.decodeDebugIORequest(&memory, &memory, code, Comm);
        return int64_t(int16_t(memory.peekUint16(Comm)));
    }
    int64_t request(int code, uint32_t comm)
    {
        memory.pokeUint16(Comm, uint16_t(comm));
        return request(code);
    }
    std::string targetString(uint32_t address)
    {
        return memory.peekString(address, 1024).toStdString();
    }
    int open(const QString &path, const char *mode)
    {
        block({string(QFile::encodeName(path).toStdString()), string(mode)});
        return int(request(6));
    }

    FakeTargetMemory memory;
    FakeDebugTerminal terminal;
    RecordingIOServerHelpers helpers;
    TargetIOServer server;
    QTemporaryDir dir;

private:
    uint32_t m_nextString = Strings;
};

TEST_F(TargetIOServerTest, FileTableReusesTheLowestFreeHandle)
{
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    EXPECT_EQ(open(path, "w"), 3);
    EXPECT_EQ(open(path, "r"), 4);
    EXPECT_EQ(request(8, 3), 0);
    EXPECT_EQ(server.streamOf(3), nullptr);
    EXPECT_EQ(open(path, "r"), 3);
    // A file that cannot be opened answers -1 with the host error.
    EXPECT_EQ(open(dir.filePath(QStringLiteral("missing/x")), "r"), -1);
    EXPECT_EQ(server.savedErrorNumber(), ENOENT);
}

TEST_F(TargetIOServerTest, StandardHandlesHaveNoStream)
{
    for (int code : {7, 8}) {
        for (uint32_t handle : {0u, 1u, 2u, 250u}) {
            EXPECT_EQ(request(code, handle), -1) << code << " " << handle;
            EXPECT_EQ(memory.peekUint16(Comm), 0xFFFFu);
            EXPECT_EQ(server.savedErrorNumber(), EBADF);
        }
    }
    // clearerr, feof and ferror answer -1 without touching the saved error.
    EXPECT_EQ(open(dir.filePath(QStringLiteral("missing")), "r"), -1);
    for (int code : {39, 40, 41}) {
        EXPECT_EQ(request(code, 5), -1);
        EXPECT_EQ(server.savedErrorNumber(), ENOENT);
    }
}

TEST_F(TargetIOServerTest, FullFileTableClosesTheNewStreamAndAnswersEmfile)
{
    const QString path = dir.filePath(QStringLiteral("many.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    for (int handle = 3; handle <= 199; ++handle)
        ASSERT_EQ(open(path, "r"), handle);
    EXPECT_EQ(open(path, "r"), -1);
    EXPECT_EQ(server.savedErrorNumber(), EMFILE);
    EXPECT_EQ(request(80), -1); // tmpfile
    server.startSession({});
    EXPECT_EQ(open(path, "r"), 3);
}

TEST_F(TargetIOServerTest, ConsoleCharactersAndStrings)
{
    block({'A', 1});
    EXPECT_EQ(request(19), 'A');
    block({string("err"), 2});
    EXPECT_EQ(request(20), 1);
    EXPECT_EQ(request(24, string("line")), 0);
    EXPECT_EQ(terminal.shown, QStringLiteral("Aerrline\n"));
    EXPECT_EQ(helpers.outputReveals, 3);
}

TEST_F(TargetIOServerTest, ConsolePrintfShowsTheBufferAndAnswersTheFullCount)
{
    block({string("%1500d|"), 7});
    EXPECT_EQ(uint16_t(request(10)), 1501u);
    EXPECT_EQ(terminal.shown.size(), 1023);
    EXPECT_EQ(terminal.shown, QString(1023, QLatin1Char(' ')));
    // A null format is shown as its own text.
    terminal.shown.clear();
    block({0});
    request(10);
    EXPECT_EQ(terminal.shown, QStringLiteral("(null-format-string-pointer)"));
}

TEST_F(TargetIOServerTest, Utf8IsDecodedAcrossRequests)
{
    // "é" split over two printf requests, then an invalid lead byte and a four-byte sequence.
    block({string("a\xC3")});
    request(10);
    block({string("\xA9!")});
    request(10);
    request(23, 0xFF);
    for (uint32_t byte : {0xF0u, 0x9Fu, 0x98u, 0x80u})
        request(23, byte);
    EXPECT_EQ(terminal.shown, QString::fromUtf8("a\xC3\xA9!\xF0\x9F\x98\x80"));
}

TEST_F(TargetIOServerTest, ConsoleInputWaitsForALineAndRevealsTheTerminal)
{
    EXPECT_EQ(request(21), -2);
    EXPECT_EQ(helpers.inputReveals, 1);
    terminal.type(QStringLiteral("ab"));
    EXPECT_EQ(request(21), 'a');
    EXPECT_EQ(request(21), 'b');
    EXPECT_EQ(request(17, 0), '\n');
    EXPECT_EQ(request(44), -2);
    terminal.type(QString(QChar(0xE9)));
    EXPECT_EQ(request(44), 0xE9);
    // A byte is an unsigned char value: 0xFF is no end of file and 0xFE no "ask again".
    EXPECT_EQ(request(21), '\n');
    terminal.type(QString(QChar(0xFE)) + QChar(0xFF));
    EXPECT_EQ(request(21), 0xFE);
    EXPECT_EQ(request(17, 0), 0xFF);
}

// Once the input has ended, every console read that finds nothing is answered with the end
// of file at once (fread with no items), instead of -2, which would make the program ask again
// for ever; what was typed before the end is still read first.
TEST_F(TargetIOServerTest, EndedInputAnswersEndOfFile)
{
    terminal.type(QStringLiteral("last"));
    terminal.ended = true;
    EXPECT_EQ(request(22, Buffer), 0);
    EXPECT_EQ(targetString(Buffer), "last");
    const struct {
        int code;
        std::initializer_list<uint32_t> block; // empty: the comm word is the buffer
        int64_t answer;
    } reads[] = {
        {21, {}, -1},                         // getchar
        {17, {}, -1},                         // fgetc(stdin)
        {22, {}, -1},                         // gets
        {18, {Buffer, 16, 0}, -1},            // fgets(stdin)
        {14, {Strings, Buffer}, -1},          // scanf
        {25, {}, -1},                         // read an int
        {33, {Buffer, 1, 8, 0}, 0},           // fread(stdin): no items
        {44, {}, -1},                         // the next character without waiting
    };
    string("%d");
    for (const auto &read : reads) {
        SCOPED_TRACE(read.code);
        if (read.block.size())
            block(read.block);
        else
            memory.pokeUint16(Comm, read.code == 17 ? 0 : Buffer);
        EXPECT_EQ(request(read.code), read.answer);
    }
    EXPECT_EQ(helpers.inputReveals, 0);
}

TEST_F(TargetIOServerTest, ConsoleLinesAreCutToTheBuffer)
{
    terminal.type(QStringLiteral("hello"));
    EXPECT_EQ(request(22, Buffer), 0);
    EXPECT_EQ(targetString(Buffer), "hello");
    terminal.type(QStringLiteral("hello"));
    block({Buffer + 0x40, 4, 0});
    EXPECT_EQ(request(18), 0);
    EXPECT_EQ(targetString(Buffer + 0x40), "hel");
    EXPECT_EQ(terminal.completedLineCount(), 0);
    // Size 0 has no room even for the NUL; size 1 holds only the NUL.
    terminal.type(QStringLiteral("xy"));
    block({Buffer + 0x80, 0, 0});
    EXPECT_EQ(request(18), -1);
    memory.pokeByte(Buffer + 0x80, 'q');
    block({Buffer + 0x80, 1, 0});
    EXPECT_EQ(request(18), 0);
    EXPECT_EQ(memory.peekByte(Buffer + 0x80), 0u);
}

TEST_F(TargetIOServerTest, ConsoleScanfStoresInTargetWidths)
{
    terminal.type(QStringLiteral("-5 70000 0x1f abc"));
    block({string("%d %ld %i %s"), Buffer, Buffer + 4, Buffer + 8, Buffer + 16});
    memory.pokeUint16(Buffer + 2, 0x5A5A);
    EXPECT_EQ(request(14), 4);
    EXPECT_EQ(memory.peekUint16(Buffer), 0xFFFBu);
    EXPECT_EQ(memory.peekUint16(Buffer + 2), 0x5A5Au); // int is one word
    EXPECT_EQ(memory.peekUint32(Buffer + 4), 70000u);
    EXPECT_EQ(memory.peekUint16(Buffer + 8), 31u);
    EXPECT_EQ(targetString(Buffer + 16), "abc");
    block({string("%d"), Buffer});
    EXPECT_EQ(request(14), -2);
}

struct ValueCase {
    int code;
    const char *typed;
    unsigned width;
    uint64_t stored;
};

class ConsoleValueTest : public TargetIOServerTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ConsoleValueTest, StoresTheParsedValue)
{
    const ValueCase &c = GetParam();
    terminal.type(QString::fromLatin1(c.typed));
    memory.pokeByte(Buffer + c.width, 0xA5);
    EXPECT_EQ(request(c.code, Buffer), 0);
    EXPECT_EQ(memory.peekValue(Buffer, c.width), c.stored);
    EXPECT_EQ(memory.peekByte(Buffer + c.width), 0xA5u);
}

INSTANTIATE_TEST_SUITE_P(Requests, ConsoleValueTest,
                         ::testing::Values(ValueCase{25, " -2", 2, 0xFFFE}, ValueCase{26, "0x1234", 2, 0x1234},
                                           ValueCase{27, "-100000", 4, 0xFFFE7960},
                                           ValueCase{28, "0b101", 4, 5}, ValueCase{29, "1.5", 4, 0x3FC00000},
                                           ValueCase{30, "-2.5", 8, 0xC004000000000000ull},
                                           ValueCase{31, "010", 8, 8},
                                           ValueCase{32, "18446744073709551615", 8, ~0ull}));

TEST_F(TargetIOServerTest, HostFilesThroughFormattedAndLineRequests)
{
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    const int handle = open(path, "w+");
    ASSERT_EQ(handle, 3);
    block({3, string("n=%d %s\n"), 42, string("ok")});
    EXPECT_EQ(request(9), 8);
    block({string("tail"), 3});
    EXPECT_GE(request(20), 0);
    EXPECT_EQ(request(38, 3), 12); // length, and the position stays at the end
    block({3, Buffer + 0x100});
    EXPECT_EQ(request(36), 0);
    EXPECT_EQ(memory.peekUint32(Buffer + 0x100), 12u);
    EXPECT_EQ(request(37, 3), 0); // rewind
    block({Buffer, 64, 3});
    EXPECT_EQ(request(18), 0);
    EXPECT_EQ(targetString(Buffer), "n=42 ok\n");
    block({3, string("%4s"), Buffer + 0x40});
    EXPECT_EQ(request(13), 1);
    EXPECT_EQ(targetString(Buffer + 0x40), "tail");
    EXPECT_EQ(request(17, 3), -1);
    EXPECT_EQ(request(40, 3), 1);
    EXPECT_EQ(request(8, 3), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("n=42 ok\ntail"));
}

TEST_F(TargetIOServerTest, FreadAndFwriteAreBounded)
{
    const QString path = dir.filePath(QStringLiteral("b.bin"));
    ASSERT_EQ(open(path, "w+b"), 3);
    memory.setBytes(Buffer, {1, 2, 3, 4, 5, 6});
    block({Buffer, 2, 3, 3});
    EXPECT_EQ(request(34), 3);
    EXPECT_EQ(request(37, 3), 0);
    block({Buffer + 0x20, 4, 2, 3});
    EXPECT_EQ(request(33), 1); // one whole item of four bytes
    EXPECT_EQ(memory.peekUint32(Buffer + 0x20), 0x04030201u);
    // 65535 x 65535 bytes is far beyond any target memory: refused without allocating.
    block({Buffer, 0xFFFF, 0xFFFF, 3});
    EXPECT_EQ(request(33), -1);
    EXPECT_EQ(server.savedErrorNumber(), EINVAL);
    block({Buffer, 0xFFFF, 0xFFFF, 1});
    EXPECT_EQ(request(34), -1);
    // fwrite to the console stops at the first NUL and answers the count.
    memory.setBytes(Buffer, {'h', 'i', 0, 'x'});
    block({Buffer, 1, 4, 1});
    EXPECT_EQ(request(34), 4);
    EXPECT_EQ(terminal.shown, QStringLiteral("hi"));
}

TEST_F(TargetIOServerTest, SixtyFourBitDivision)
{
    struct Case {
        int64_t dividend;
        int64_t divisor;
        int64_t quotient;
        int64_t result;
    };
    const Case cases[] = {
        {-7, 2, -3, 0},
        {INT64_C(1) << 40, 3, (INT64_C(1) << 40) / 3, 0},
        {5, 0, 0, -1},
        {INT64_MIN, -1, INT64_MIN, 0},
    };
    for (const Case &c : cases) {
        memory.pokeValue(Block, 8, uint64_t(c.dividend));
        memory.pokeValue(Block + 8, 8, uint64_t(c.divisor));
        memory.pokeUint16(Comm, Block);
        EXPECT_EQ(request(48), c.result);
        EXPECT_EQ(int64_t(memory.peekValue(Block + 16, 8)), c.quotient) << c.dividend << "/" << c.divisor;
    }
}

TEST_F(TargetIOServerTest, ArgumentVectorFitsTheBuffer)
{
    server.startSession({QStringLiteral("a"), QStringLiteral("bc")});
    block({Buffer, 20});
    EXPECT_EQ(request(84), 2);
    EXPECT_EQ(memory.peekUint16(Buffer), Buffer + 6);
    EXPECT_EQ(memory.peekUint16(Buffer + 2), Buffer + 8);
    EXPECT_EQ(memory.peekUint16(Buffer + 4), 0u);
    EXPECT_EQ(targetString(Buffer + 6), "a");
    EXPECT_EQ(targetString(Buffer + 8), "bc");
    block({Buffer + 0x40, 6});
    EXPECT_EQ(request(84), 1);
    EXPECT_EQ(memory.peekUint16(Buffer + 0x40), Buffer + 0x44);
    EXPECT_EQ(memory.peekUint16(Buffer + 0x42), 0u);
    block({Buffer + 0x80, 1});
    EXPECT_EQ(request(84), -1);
}

TEST_F(TargetIOServerTest, HostRequests)
{
    // getenv and tmpnam refuse a buffer that is too small.
    qputenv("TARVEX_IO_TEST", "value");
    block({string("TARVEX_IO_TEST"), Buffer, 6});
    EXPECT_EQ(request(82), 0);
    EXPECT_EQ(targetString(Buffer), "value");
    block({string("TARVEX_IO_TEST"), Buffer, 5});
    EXPECT_EQ(request(82), -1);
    block({string("TARVEX_IO_UNSET_NAME"), Buffer, 100});
    EXPECT_EQ(request(82), -1);
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    block({Buffer, 200});
    EXPECT_EQ(request(81), 0);
    const QString name = QString::fromStdString(targetString(Buffer));
    EXPECT_TRUE(name.startsWith(dir.path() + QLatin1Char('/'))) << name.toStdString();
    block({Buffer, 4});
    EXPECT_EQ(request(81), -1);
    // The names live in a private directory; the refused one is not left behind, and the
    // program's own goes with the session.
    const QDir names = QFileInfo(name).dir();
    EXPECT_NE(names, QDir(dir.path()));
    EXPECT_EQ(names.entryList(QDir::Files), QStringList({QFileInfo(name).fileName()}));
    server.startSession({});
    EXPECT_FALSE(names.exists());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    qunsetenv("TMPDIR");

    // rename, remove and perror.
    const QString a = dir.filePath(QStringLiteral("r1"));
    QFile(a).open(QIODevice::WriteOnly);
    block({string(QFile::encodeName(a).toStdString()), string(QFile::encodeName(dir.filePath("r2")).toStdString())});
    EXPECT_EQ(request(79), 0);
    const uint32_t removed = string(QFile::encodeName(dir.filePath("r2")).toStdString());
    block({removed});
    EXPECT_EQ(request(78), 0);
    block({removed});
    EXPECT_EQ(request(78), -1);
    block({string("gone")});
    EXPECT_EQ(request(77), 0);
    EXPECT_EQ(terminal.shown, QStringLiteral("gone: ") + QString::fromLocal8Bit(strerror(ENOENT)) + "\n");

    // time stores 32 bits.
    memory.pokeValue(Buffer, 8, ~0ull);
    EXPECT_EQ(request(47, Buffer), 0);
    EXPECT_NEAR(double(memory.peekUint32(Buffer)), double(uint32_t(time(nullptr))), 5.0);
    EXPECT_EQ(memory.peekUint32(Buffer + 4), 0xFFFFFFFFu);
}

TEST_F(TargetIOServerTest, SystemRunsOnlyWhenAllowed)
{
    const QString marker = dir.filePath(QStringLiteral("ran"));
    block({string("touch '" + QFile::encodeName(marker).toStdString() + "'")});
    EXPECT_EQ(request(83), -1);
    EXPECT_EQ(server.savedErrorNumber(), EPERM);
    EXPECT_FALSE(QFile::exists(marker));
    block({0});
    EXPECT_EQ(request(83), 0);

    server.setSystemCommandsAllowed(true);
    block({string("touch '" + QFile::encodeName(marker).toStdString() + "'")});
    EXPECT_EQ(request(83), 0);
    EXPECT_TRUE(QFile::exists(marker));
    block({string("exit 3")});
    EXPECT_EQ(request(83), 3 << 8);
}

TEST_F(TargetIOServerTest, ErrorsExitAndDebugInformation)
{
    for (int code : {1, 2, 3, 4})
        request(code);
    request(5, string("custom"));
    EXPECT_EQ(helpers.errors, QStringList({"divide by zero", "stack overflow", "stack underflow", "assert() failed",
                                           "custom"}));
    request(42);
    EXPECT_EQ(helpers.breaks, 1);
    request(46, 0xFFFF);
    EXPECT_EQ(helpers.exitStatus, -1);
    block({string("prog.kxx"), 0x4400, string("main")});
    EXPECT_EQ(request(120), 0);
    block({string("other.kxx"), 0, 0});
    request(120);
    block({string("prog.kxx")});
    request(121);
    EXPECT_EQ(helpers.loaded, QStringList({"prog.kxx@4400:main", "other.kxx@0"}));
    EXPECT_EQ(helpers.unloaded, QStringList({"prog.kxx"}));
    // Unknown codes leave the comm word alone.
    for (int code : {0, 45, 85, 119, 122, -3}) {
        memory.pokeUint16(Comm, 0x1234);
        server.decodeDebugIORequest(&memory, &memory, code, Comm);
        EXPECT_EQ(memory.peekUint16(Comm), 0x1234u) << code;
    }
}

TEST_F(TargetIOServerTest, FloatVariantsReadFourByteFloats)
{
    const float f = 2.5f;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    block({string("%.2f|%s"), bits & 0xFFFF, bits >> 16, string("x")});
    request(12);
    EXPECT_EQ(terminal.shown, QStringLiteral("2.50|x"));
    terminal.shown.clear();
    const double d = -0.125;
    uint64_t dbits;
    std::memcpy(&dbits, &d, 8);
    block({string("%g %ld"), uint32_t(dbits & 0xFFFF), uint32_t(dbits >> 16 & 0xFFFF), uint32_t(dbits >> 32 & 0xFFFF),
           uint32_t(dbits >> 48), 0x86A0, 0x0001});
    request(10);
    EXPECT_EQ(terminal.shown, QStringLiteral("-0.125 100000"));
    // The va_list forms take the values from the list's address.
    terminal.shown.clear();
    memory.pokeUint16(Buffer, 7);
    block({string("v%d"), Buffer});
    request(58);
    EXPECT_EQ(terminal.shown, QStringLiteral("v7"));
}

} // namespace
