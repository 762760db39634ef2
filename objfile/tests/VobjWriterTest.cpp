// The writer's encodings and canonical layout against known bytes, and its failures: a pool
// the reader would refuse and files that cannot be written leave nothing behind.
#include "core/HException.h"
#include "objfile/VobjCodes.h"
#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjType.h"
#include "objfile/VobjWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const HByteStream &stream)
{
    return Bytes(stream.start(), stream.end());
}

std::string bytesHex(const Bytes &bytes)
{
    std::string text;
    char buffer[4];
    for (uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        text += buffer;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

// A module built the way a tool builds one: its objects live in its own arena.
class ModuleBuilder {
public:
    ModuleBuilder() : module(new VobjModule), m_previous(setCurrentArena(module->arena())) {}
    ~ModuleBuilder()
    {
        setCurrentArena(m_previous);
        VobjModule::releaseData(module);
    }
    VobjModule *module;

private:
    MemoryArena *m_previous;
};

std::string written(VobjModule *module, bool breaks = true)
{
    VobjWriter writer(breaks);
    module->write(writer);
    return bytesHex(bytesOf(writer.finish()));
}

struct NumberCase {
    int64_t value;
    const char *bytes;
};

class VobjWriterNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(VobjWriterNumber, EncodesSignificantBytesMostSignificantFirst)
{
    VobjWriter writer(false);
    writer.writeNumber(GetParam().value);
    writer.writeCode(VobjDrop);
    EXPECT_EQ(bytesHex(bytesOf(writer.bytes())), std::string(GetParam().bytes) + " 4F");
}

INSTANTIATE_TEST_SUITE_P(Numbers, VobjWriterNumber,
    testing::Values(NumberCase{0, "00"}, NumberCase{7, "07"}, NumberCase{8, "08 01 08"},
        NumberCase{255, "08 01 FF"}, NumberCase{256, "08 02 01 00"}, NumberCase{300, "08 02 01 2C"},
        NumberCase{0x100000000LL, "08 05 01 00 00 00 00"},
        NumberCase{-1, "08 08 FF FF FF FF FF FF FF FF"},
        NumberCase{INT64_MIN, "08 08 80 00 00 00 00 00 00 00"}));

TEST(VobjWriter, StringsArePooledAnewEachTimeAndNullIsOneByte)
{
    VobjWriter writer(false);
    VobjName name = vobjIntern("abc");
    writer.writeString(nullptr);
    writer.writeString(name);
    writer.writeString(name);
    writer.writeText("", 0);
    for (int i = 0; i < 4; ++i)
        writer.writeCode(VobjDrop);
    EXPECT_EQ(writer.poolSize(), 6u);
    EXPECT_EQ(bytesHex(bytesOf(writer.finish())),
        "06 26 61 62 63 61 62 63 "
        "09 00 03 23 03 03 23 06 00 23 4F 4F 4F 4F");
}

TEST(VobjWriter, TextsOfEveryShortLengthReachThePoolByteForByte)
{
    // Lengths around every width the pool's copy takes its bytes in.
    VobjWriter writer(false);
    Bytes expected;
    uint8_t next = 1;
    for (uint32_t length = 1; length <= 40; ++length) {
        Bytes text;
        for (uint32_t k = 0; k < length; ++k)
            text.push_back(next++);
        writer.writeText(text.data(), length);
        writer.writeCode(VobjDrop);
        expected.insert(expected.end(), text.begin(), text.end());
    }
    ASSERT_EQ(writer.poolSize(), expected.size());
    const Bytes file = bytesOf(writer.finish());
    // [length] STRINGPOOL, then the pool.
    const Bytes prefix{VobjLitX, 2, uint8_t(expected.size() >> 8), uint8_t(expected.size()), VobjStringPool};
    ASSERT_GE(file.size(), prefix.size() + expected.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + std::ptrdiff_t(prefix.size())), prefix);
    EXPECT_EQ(Bytes(file.begin() + std::ptrdiff_t(prefix.size()), file.begin() + std::ptrdiff_t(prefix.size() + expected.size())),
              expected);
}

TEST(VobjWriter, ExampleModuleWritesTheKnownBytes)
{
    ModuleBuilder b;
    VobjSection *text = b.module->newSection(vobjIntern("text"));
    auto *item = new VobjDefBytesInsn(newConstExpr(65), 1);
    item->address = 0x100;
    item->encode();
    text->appendInsn(item);
    EXPECT_EQ(written(b.module),
        "05 26 74 65 78 74 41 09 09 09 4A 4E 00 21 4F 66 00 04 23 28 01 21 01 20 27 32 08 02 01 00 37 01 63 "
        "08 01 41 01 2C 04 01 23 38");
}

TEST(VobjWriter, EmptyModuleHasPoolPrefixScopeAndEndOfInfo)
{
    ModuleBuilder b;
    EXPECT_EQ(written(b.module), "00 26 09 09 09 4A 4E 00 21 4F 66");
    ModuleBuilder c;
    c.module->linkOrderPriority = 20;
    EXPECT_EQ(written(c.module), "00 26 09 09 09 4A 4E 00 21 4F 66 08 01 14 58");
}

TEST(VobjWriter, EqualStackOffsetsAreWrittenOnceAndMarkersNumberedAtFirstMention)
{
    ModuleBuilder b;
    VobjSection *code = b.module->newSection(vobjIntern("c"));
    auto *label = new VobjMarker();
    for (int i = 0; i < 2; ++i) {
        auto *jump = new VobjMSP430Insn(0x3C00, new VobjMarkerExpr(label), nullptr, false);
        jump->stackOffset = -2;
        code->appendInsn(jump);
    }
    code->appendInsn(label);
    // JMP (marker 0), JMP (marker 0), then the label defines marker 0: ADJUST_STACK once.
    EXPECT_EQ(written(b.module, false),
        "01 26 63 09 09 09 4A 4E 00 21 4F 66 00 01 23 28 01 21 01 20 27 "
        "08 08 FF FF FF FF FF FF FF FE 63 00 25 09 08 02 3C 00 2D "
        "00 25 09 08 02 3C 00 2D "
        "01 63 09 00 24");
}

TEST(VobjWriter, PoolBeyondTheReadersLimitIsFatal)
{
    VobjWriter writer(false);
    std::string big(VobjMaxPoolLength, 'x');
    writer.writeText(big.data(), uint32_t(big.size()));
    writer.writeCode(VobjDrop);
    EXPECT_THROW(writer.writeText("y", 1), HException);
}

TEST(VobjWriter, LongChainsOfSymbolsDefinedByTheNextReadBack)
{
    // Each symbol is defined by the one before, reached through its module scope as well:
    // the shape of a link whose every module calls the next.
    constexpr int length = 150;
    Bytes bytes;
    {
        ModuleBuilder b;
        VobjSymbol *previous = nullptr;
        for (int i = 0; i < length; ++i) {
            auto *symbol = new VobjSymbol(vobjIntern("s" + std::to_string(i)));
            symbol->value = previous ? static_cast<VobjExpr *>(new VobjBinaryExpr(VobjOpAdd, new VobjSymbolExpr(previous), newConstExpr(2)))
                                     : newConstExpr(1);
            symbol->setScope(b.module);
            b.module->addSymbol(symbol);
            previous = symbol;
        }
        b.module->addPublic(previous);
        VobjWriter writer(false);
        b.module->write(writer);
        bytes = bytesOf(writer.finish());
    }
    VobjMSP430Reader reader(bytes.data(), bytes.data() + bytes.size(), true);
    VobjModule *module = reader.read();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->publics.size(), 1u);
    const VobjValue value = module->publics.begin()->second->evaluate();
    EXPECT_TRUE(value.message.empty()) << value.message;
    EXPECT_EQ(value.value, 1 + 2 * (length - 1));
    VobjModule::releaseData(module);
}

TEST(VobjWriter, NestingBeyondTheReadersStackIsRefused)
{
    ModuleBuilder b;
    // An expression nested to the right: every level keeps its left operand on the stack.
    VobjExpr *value = newConstExpr(1);
    for (int i = 0; i < 120; ++i)
        value = new VobjBinaryExpr(VobjOpSub, newConstExpr(i), value);
    auto *symbol = new VobjSymbol(vobjIntern("deep"));
    symbol->value = value;
    b.module->addPublic(symbol);
    VobjWriter writer(false);
    b.module->write(writer);
    EXPECT_THROW(writer.finish(), HException);
}

// An array that is its own element can be described only by referring to it before its
// definition, which the format cannot say: the writer refuses it rather than write a file the
// reader would misread, and an array of a plain element next to it is written as usual.
TEST(VobjWriter, ATypeThatReachesItselfOutsideAPointerIsRefused)
{
    for (const bool cyclic : {false, true}) {
        SCOPED_TRACE(cyclic ? "cyclic" : "plain");
        ModuleBuilder b;
        auto *element = new VobjSimpleType(VobjSigned, 2);
        auto *array = new VobjArrayType(element, 4);
        if (cyclic)
            array->element = array;
        auto *symbol = new VobjSymbol(vobjIntern("table"));
        symbol->type = array;
        b.module->addPublic(symbol);
        VobjWriter writer(false);
        if (!cyclic) {
            EXPECT_NO_THROW(b.module->write(writer));
            continue;
        }
        try {
            b.module->write(writer);
            ADD_FAILURE() << "a cyclic array type was written";
        } catch (const HException &e) {
            EXPECT_NE(e.message().find("referenced before it is defined"), std::string::npos) << e.message();
        }
    }
}

class VobjWriterFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vobjwriterXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::remove((dir + "/out.kxo").c_str());
        rmdir(dir.c_str());
    }
    std::string dir;
};

TEST_F(VobjWriterFile, WritesTheFinishedBytesAndReplacesAnOldFile)
{
    const std::string path = dir + "/out.kxo";
    std::ofstream(path) << "old";
    ModuleBuilder b;
    VobjWriter writer(true);
    b.module->write(writer);
    writer.writeFile(path);
    std::ifstream in(path, std::ios::binary);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytesHex(data), "00 26 09 09 09 4A 4E 00 21 4F 66");
}

// The file is written from the pool and the body where they lie; its bytes are finish()'s,
// whatever form the pool's length takes (one byte up to 7, LITX beyond).
TEST_F(VobjWriterFile, WritesWhatFinishMakesForEveryPoolLengthForm)
{
    const std::string path = dir + "/out.kxo";
    for (const size_t length : {size_t(0), size_t(7), size_t(8), size_t(255), size_t(256), size_t(70000)}) {
        const std::string text(length, 'n');
        VobjWriter toFile(false);
        VobjWriter toMemory(false);
        for (VobjWriter *writer : {&toFile, &toMemory}) {
            writer->writeText(text.data(), uint32_t(text.size()));
            writer->writeCode(VobjDrop);
        }
        toFile.writeFile(path);
        std::ifstream in(path, std::ios::binary);
        Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytesHex(data), bytesHex(bytesOf(toMemory.finish()))) << "pool of " << length << " bytes";
    }
}

Bytes fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Nested module scopes whose symbols are public, and a section of data items: both the scopes
// and the items hand the body on in pieces.
void buildPiecesModule(VobjModule *outer)
{
    for (int m = 0; m < 40; ++m) {
        auto *inner = new VobjModule(outer);
        inner->setParent(outer);
        auto *symbol = new VobjSymbol(vobjIntern("sym" + std::to_string(m)));
        symbol->value = newConstExpr(m * 1000);
        symbol->setScope(inner);
        inner->addSymbol(symbol);
        outer->addPublic(symbol);
    }
    VobjSection *code = outer->newSection(vobjIntern("CODE"));
    for (int i = 0; i < 300; ++i) {
        auto *item = new VobjDefBytesInsn(newConstExpr(0x1234 + i), 2);
        item->address = 0x4000 + 2 * i;
        item->encode();
        code->appendInsn(item);
    }
}

// A body handed on to an unnamed file in small pieces (nested module scopes and section
// items both pass them on) gives the same file as one held whole, and finish() takes the
// pieces back; into a device the body stays in memory.
TEST_F(VobjWriterFile, ABodyHandedOnInPiecesWritesTheSameBytes)
{
    const auto build = buildPiecesModule;
    const std::string path = dir + "/out.kxo";
    Bytes whole;
    {
        ModuleBuilder b;
        build(b.module);
        VobjWriter writer(true);
        b.module->write(writer);
        whole = bytesOf(writer.finish());
    }
    ASSERT_GT(whole.size(), 2000u);
    // The string pool (some 200 bytes of names) goes on in pieces too, in those of 1 and 64.
    for (const size_t chunk : {size_t(1), size_t(64), size_t(1000), size_t(1) << 20}) {
        ModuleBuilder b;
        build(b.module);
        VobjWriter writer(true);
        writer.spillBodyBeside(path, chunk);
        b.module->write(writer);
        writer.writeFile(path);
        EXPECT_EQ(fileBytes(path), whole) << "pieces of " << chunk;
    }
    {
        ModuleBuilder b;
        build(b.module);
        VobjWriter writer(true);
        writer.spillBodyBeside(path, 64);
        b.module->write(writer);
        EXPECT_LT(writer.bytes().size(), whole.size() / 2);
        EXPECT_EQ(bytesOf(writer.finish()), whole);
    }
    // A body held up to more than it holds is never handed on; one held up to less goes on once
    // it passes that, then a chunk at a time.
    for (const size_t held : {size_t(1000), size_t(1) << 20}) {
        ModuleBuilder b;
        build(b.module);
        VobjWriter writer(true);
        writer.spillBodyBeside(path, 64, held);
        b.module->write(writer);
        if (held < whole.size())
            EXPECT_LT(writer.bytes().size(), held) << "held " << held;
        else
            EXPECT_GT(writer.bytes().size(), whole.size() / 2) << "held " << held;
        writer.writeFile(path);
        EXPECT_EQ(fileBytes(path), whole) << "held " << held;
    }
    {
        ModuleBuilder b;
        build(b.module);
        VobjWriter writer(true);
        writer.spillBodyBeside("/dev/null", 64);
        b.module->write(writer);
        writer.writeFile("/dev/null");
        EXPECT_GT(writer.bytes().size(), whole.size() / 2);
    }
}

// Bytes written whole, the pool's length foreseen, and what a directory holds besides.
struct InPlaceWriting {
    Bytes whole;
    size_t pool = 0;
};

InPlaceWriting piecesModuleWritten()
{
    InPlaceWriting writing;
    ModuleBuilder b;
    buildPiecesModule(b.module);
    writing.pool = VobjWriter::poolSizeOf(b.module);
    VobjWriter writer(true);
    b.module->write(writer);
    EXPECT_EQ(writer.poolSize(), writing.pool);
    writing.whole = bytesOf(writer.finish());
    return writing;
}

std::vector<std::string> entriesOf(const std::string &directory)
{
    std::vector<std::string> names;
    if (DIR *listing = ::opendir(directory.c_str())) {
        while (const dirent *entry = ::readdir(listing))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Written in place, each piece at its place as it is made, the file is the one written whole:
// laid out for the pool's length as foreseen, and also for a wrong one (shorter or longer, of
// another header width, none), after which the parts move into place; in pieces of one byte
// to more than the file. Nothing else is left beside it, and into a device the body stays in
// memory as when it is spilled.
TEST_F(VobjWriterFile, AFileWrittenInPlaceIsTheFileWrittenWhole)
{
    const InPlaceWriting expected = piecesModuleWritten();
    ASSERT_GT(expected.pool, 300u);
    const std::string path = dir + "/out.kxo";
    std::ofstream(path) << "old";
    struct Case {
        long long poolChange;
        size_t chunk;
    };
    const long long pool = (long long)expected.pool;
    for (const Case c : {Case{0, 1}, Case{0, 64}, Case{0, 1000}, Case{0, size_t(1) << 20}, Case{1, 64}, Case{-1, 64},
                         Case{-1, size_t(1) << 20}, Case{100000, 64}, Case{-pool, 64}, Case{-pool + 5, 1000}}) {
        SCOPED_TRACE(testing::Message() << "pool " << pool + c.poolChange << ", pieces of " << c.chunk);
        ModuleBuilder b;
        buildPiecesModule(b.module);
        VobjWriter writer(true);
        writer.writeInPlace(path, size_t(pool + c.poolChange), c.chunk);
        b.module->write(writer);
        EXPECT_LT(writer.bytes().size(), c.chunk + (size_t(64) << 10) + 1000);
        writer.writeFile(path);
        EXPECT_EQ(fileBytes(path), expected.whole);
        EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"out.kxo"});
    }
    {
        // Begun for one path and written to another, the parts move there.
        ModuleBuilder b;
        buildPiecesModule(b.module);
        VobjWriter writer(true);
        writer.writeInPlace(path, expected.pool, 64);
        b.module->write(writer);
        writer.writeFile(dir + "/other.kxo");
        EXPECT_EQ(fileBytes(dir + "/other.kxo"), expected.whole);
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"other.kxo", "out.kxo"}));
    }
    ModuleBuilder b;
    buildPiecesModule(b.module);
    VobjWriter writer(true);
    writer.writeInPlace("/dev/null", expected.pool, 64);
    b.module->write(writer);
    writer.writeFile("/dev/null");
    EXPECT_GT(writer.bytes().size(), expected.whole.size() / 2);
}

// A write that fails part-way (beyond the file size limit here, which binds every user) is
// reported and leaves the old file as it was and nothing beside it, whether the pool was
// foreseen or the parts had to move.
TEST_F(VobjWriterFile, AFailedWriteInPlaceIsReportedAndKeepsTheOldFile)
{
    const InPlaceWriting expected = piecesModuleWritten();
    const std::string path = dir + "/out.kxo";
    std::ofstream(path) << "old";
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    for (const long long poolChange : {0LL, 1LL}) {
        SCOPED_TRACE(poolChange);
        ModuleBuilder b;
        buildPiecesModule(b.module);
        VobjWriter writer(true);
        rlimit small = limit;
        small.rlim_cur = rlim_t(expected.whole.size() / 2);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        writer.writeInPlace(path, size_t((long long)expected.pool + poolChange), 64);
        b.module->write(writer);
        EXPECT_THROW(writer.writeFile(path), HException);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_EQ(fileBytes(path), (Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"out.kxo"});
    }
    std::signal(SIGXFSZ, previousSignal);
}

TEST_F(VobjWriterFile, AnUnwritableDirectoryIsReported)
{
    ModuleBuilder b;
    VobjWriter writer(true);
    b.module->write(writer);
    EXPECT_THROW(writer.writeFile(dir + "/missing/out.kxo"), HException);
}

TEST_F(VobjWriterFile, FailuresLeaveNoPartialFileAndKeepTheOldOne)
{
    ModuleBuilder b;
    VobjWriter writer(true);
    b.module->write(writer);
    const std::string path = dir + "/out.kxo";
    std::ofstream(path) << "old";
    chmod(dir.c_str(), 0500);
    if (access(dir.c_str(), W_OK) == 0) {
        chmod(dir.c_str(), 0700);
        GTEST_SKIP() << "running with rights that ignore directory permissions";
    }
    EXPECT_THROW(writer.writeFile(path), HException);
    chmod(dir.c_str(), 0700);
    std::ifstream in(path);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
}

} // namespace
