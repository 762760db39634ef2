// The block codec and the server's command decoding, without libclang or a second process:
// records survive the trip, nothing is read or written past the block, and requests that lie
// about their counts are refused.
#include "ide/language/IndexBlock.h"
#include "ide/language/IndexCommands.h"
#include "FakeClang.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace IndexField;

namespace {

struct Block {
    explicit Block(size_t size) : bytes(size + kGuard, 0xEE), size(size) {}
    static constexpr size_t kGuard = 64;
    std::vector<unsigned char> bytes;
    size_t size;
    IndexBlock fields() { return IndexBlock(bytes.data(), size); }
    BlockWriter writer() { return BlockWriter(bytes.data(), size, Data); }
    BlockReader reader() { return BlockReader(bytes.data(), size, Data); }
    bool guardIntact() const
    {
        for (size_t i = size; i < bytes.size(); ++i) {
            if (bytes[i] != 0xEE)
                return false;
        }
        return true;
    }
};

} // namespace

TEST(IndexBlock, RecordsComeBackAsTheyWereWritten)
{
    Block block(4096);
    BlockWriter out = block.writer();
    const DeclarationRecord declaration{"c:@F@add", "add(int, int)", QString::fromUtf8("/src/ünï.c"), 3, 5, 1, 8};
    const LocationRecord location{"/src/a.c", 7, 9};
    const DiagnosticRecord diagnostic{"/src/a.c", 2, 4, "use of undeclared identifier 'x'", 3};
    const CompletionRecord completion{"f(|)", "f()", {"f", "(", "int a", ")"}, 2, 8};
    writeRecord(out, declaration);
    writeRecord(out, location);
    writeRecord(out, diagnostic);
    writeRecord(out, completion);
    writeSkippedRange(out, 13, 15);
    const char contents[] = {'a', '\0', 'b'};
    writeUnsavedFile(out, ClangUnsavedFile{"/src/a.c", contents, sizeof contents});
    ASSERT_TRUE(out.ok());

    BlockReader in = block.reader();
    DeclarationRecord d;
    LocationRecord l;
    DiagnosticRecord g;
    CompletionRecord c;
    int first = 0, last = 0;
    ClangUnsavedFile u;
    ASSERT_TRUE(readRecord(in, d) && readRecord(in, l) && readRecord(in, g) && readRecord(in, c) &&
                readSkippedRange(in, first, last) && readUnsavedFile(in, u));
    EXPECT_EQ(d, declaration);
    EXPECT_EQ(l, location);
    EXPECT_EQ(g, diagnostic);
    EXPECT_EQ(c, completion);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(last, 15);
    EXPECT_STREQ(u.Filename, "/src/a.c");
    EXPECT_EQ(QByteArray(u.Contents, qsizetype(u.Length)), QByteArray(contents, 3));
    EXPECT_EQ(in.position(), out.position());
}

TEST(IndexBlock, ReadsStopAtTheEndOfTheBlock)
{
    Block block(Data + 8);
    std::memset(block.bytes.data() + Data, 'x', 8);  // a text without its NUL
    BlockReader in = block.reader();
    QString text;
    EXPECT_FALSE(in.text(text));
    uint32_t word = 0;
    EXPECT_FALSE(in.word(word));  // a failed reader stays failed

    BlockReader words = block.reader();
    EXPECT_TRUE(words.word(word));
    EXPECT_TRUE(words.word(word));
    EXPECT_FALSE(words.word(word));

    // A length word larger than what follows it.
    Block lying(Data + 32);
    BlockWriter out = lying.writer();
    out.text("a", 1);
    out.word(0xFFFFFFF0u);
    ClangUnsavedFile file;
    BlockReader in2 = lying.reader();
    EXPECT_FALSE(readUnsavedFile(in2, file));

    // A completion record that claims four billion chunks.
    Block chunks(Data + 64);
    BlockWriter c = chunks.writer();
    c.word(0xFFFFFFFFu);
    c.word(0);
    c.word(8);
    c.text("i", 1);
    c.text("t", 1);
    CompletionRecord record;
    BlockReader in3 = chunks.reader();
    EXPECT_FALSE(readRecord(in3, record));
}

TEST(IndexBlock, WritesStopAtTheEndOfTheBlock)
{
    Block block(Data + 10);
    BlockWriter out = block.writer();
    out.text(QStringLiteral("123456789"));
    EXPECT_TRUE(out.ok());
    out.word(1);
    EXPECT_FALSE(out.ok());
    out.text(QStringLiteral("more"));
    EXPECT_FALSE(out.ok());
    EXPECT_TRUE(block.guardIntact());
    // Contents too long to describe in a length word.
    BlockWriter big = block.writer();
    writeUnsavedFile(big, ClangUnsavedFile{"a", "", 0x100000000ul});
    EXPECT_FALSE(big.ok());
    BlockWriter none = block.writer();
    writeUnsavedFile(none, ClangUnsavedFile{"a", nullptr, 3});
    EXPECT_FALSE(none.ok());
}

TEST(IndexCommands, ParseRequestReachesTheBinding)
{
    Block block(4096);
    IndexBlock f = block.fields();
    BlockWriter out = block.writer();
    out.text("", 0);
    writeUnsavedFile(out, ClangUnsavedFile{"/a.c", "int x;", 6});
    out.text(QStringLiteral("-DX=1"));
    out.text(QStringLiteral("/a.c"));
    f.setWord(Command, IndexParse);
    f.setWord(IndexHandle, 1);
    f.setWord(UnitHandle, 0);
    f.setWord(ValueA, 1);
    f.setWord(ValueB, 73);
    f.setWord(ValueC, 2);
    FakeClang fake;
    IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
    EXPECT_EQ(server.perform(), uint32_t(IndexParse));
    EXPECT_EQ(f.word(UnitHandle), 77u);
    EXPECT_EQ(fake.lastArguments, (QStringList{"-DX=1", "/a.c"}));
    ASSERT_EQ(fake.lastUnsavedNames.size(), 1u);
    EXPECT_EQ(fake.lastUnsavedNames[0], QByteArray("/a.c"));
    EXPECT_EQ(fake.lastUnsavedContents[0], QByteArray("int x;"));
    EXPECT_TRUE(fake.lastDetailed);
    EXPECT_TRUE(fake.lastSkip);
}

TEST(IndexCommands, RequestsWhoseCountsRunPastTheBlockAreRefused)
{
    struct Case {
        uint32_t command, valueA, valueC;
    };
    for (const Case &c : {Case{IndexParse, 0, 0xFFFFFFFFu}, Case{IndexParse, 0xFFFFFFFFu, 0},
                          Case{IndexComplete, 0xFFFFFFFFu, 0}}) {
        Block block(Data + 64);
        IndexBlock f = block.fields();
        BlockWriter out = block.writer();
        out.text("/a.c", 4);
        f.setWord(Command, c.command);
        f.setWord(IndexHandle, 1);
        f.setWord(UnitHandle, 5);
        f.setWord(ValueA, c.valueA);
        f.setWord(ValueC, c.valueC);
        FakeClang fake;
        IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
        server.perform();
        EXPECT_EQ(fake.calls, 0) << c.command;
        if (c.command == IndexParse) {
            EXPECT_EQ(f.word(UnitHandle), 0u);
        } else {
            EXPECT_EQ(f.word(ValueA), 0u);
        }
        EXPECT_TRUE(block.guardIntact());
    }
    // A file name or USR without its NUL before the end of the block.
    for (uint32_t command : {uint32_t(IndexReferences), uint32_t(IndexCursorAt), uint32_t(IndexSkippedRanges)}) {
        Block block(Data + 16);
        std::memset(block.bytes.data() + Data, 'x', 16);
        block.fields().setWord(Command, command);
        block.fields().setWord(UnitHandle, 5);
        FakeClang fake;
        IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
        server.perform();
        EXPECT_NE(fake.lastUnit, 5u) << command;
        if (command == IndexCursorAt) {
            EXPECT_EQ(block.fields().cursor(CursorA), ClangCursor());
        }
    }
}

TEST(IndexCommands, CountsBeyondWhatTheDataCanHoldAreRefusedBeforeReading)
{
    // A mostly zero block reads as endless empty texts: a count is held against the room left
    // and against the largest real request before a single item is read.
    const size_t size = 8u << 20;
    struct Case {
        uint32_t command, valueA, valueC;
        bool accepted;
    };
    const uint32_t room = uint32_t(size - Data - 1);
    const Case cases[] = {
        {IndexParse, 0, 0xFFFFFFFFu, false},
        {IndexParse, 0, room, false},  // fits the bytes, not any real command line
        {IndexParse, 0, IndexCommandServer::kMaximumRequestItems + 1, false},
        {IndexParse, 0xFFFFFFFFu, 0, false},
        {IndexParse, room / 5, 0, false},
        {IndexComplete, room / 5, 0, false},
        {IndexParse, 0, 1000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << ' ' << c.valueA << ' ' << c.valueC);
        Block block(size);
        std::memset(block.bytes.data(), 0, size);
        IndexBlock f = block.fields();
        f.setWord(Command, c.command);
        f.setWord(IndexHandle, 1);
        f.setWord(UnitHandle, 5);
        f.setWord(ValueA, c.valueA);
        f.setWord(ValueC, c.valueC);
        FakeClang fake;
        IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
        server.perform();
        EXPECT_EQ(fake.calls, c.accepted ? 1 : 0);
        if (c.command == IndexParse) {
            EXPECT_EQ(f.word(UnitHandle), c.accepted ? 5u : 0u);
        }
        if (c.accepted) {
            EXPECT_EQ(fake.lastArguments.size(), qsizetype(c.valueC));
        }
    }
}

TEST(IndexCommands, ACommandEndsWhenTheClientHasGone)
{
    struct Case {
        uint32_t command;
        uint32_t valueC;
    };
    for (const Case &c : {Case{IndexDiagnostics, 0}, Case{IndexParse, 100000}}) {
        SCOPED_TRACE(c.command);
        Block block(4u << 20);
        std::memset(block.bytes.data(), 0, block.size);
        IndexBlock f = block.fields();
        f.setWord(Command, c.command);
        f.setWord(IndexHandle, 1);
        f.setWord(ValueC, c.valueC);
        FakeClang fake;
        fake.recordCount = 100000;
        fake.textLength = 1;
        IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
        int checks = 0;
        server.setClientCheck([&checks] { return ++checks < 3; });
        EXPECT_THROW(server.perform(), IndexClientGone);
        EXPECT_EQ(checks, 3);
        // With the client there the same command runs to its end.
        f.setWord(Command, c.command);
        f.setWord(ValueC, c.valueC);
        server.setClientCheck([] { return true; });
        EXPECT_NO_THROW(server.perform());
    }
}

TEST(IndexCommands, RepliesTooLargeForTheBlockCountNothing)
{
    for (uint32_t command : {uint32_t(IndexDeclarations), uint32_t(IndexReferences), uint32_t(IndexInclusions),
                             uint32_t(IndexDiagnostics), uint32_t(IndexSkippedRanges), uint32_t(IndexComplete)}) {
        Block block(2048);
        IndexBlock f = block.fields();
        f.setWord(Command, command);
        f.setWord(ValueA, 0);
        BlockWriter(block.bytes.data(), block.size, Data).text("/a.c", 4);
        FakeClang fake;
        fake.recordCount = 1000;
        IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
        server.perform();
        EXPECT_EQ(f.word(ValueA), 0u) << command;
        EXPECT_TRUE(block.guardIntact());
        // The same with a few records fits, and the count says how many.
        fake.recordCount = 3;
        f.setWord(Command, command);
        f.setWord(ValueA, 0);
        BlockWriter again(block.bytes.data(), block.size, Data);
        again.text("/a.c", 4);
        again.text("", 0);  // the completion prefix
        server.perform();
        EXPECT_EQ(f.word(ValueA), 3u) << command;
    }
}

TEST(IndexCommands, CompletionRepliesDecode)
{
    Block block(8192);
    IndexBlock f = block.fields();
    BlockWriter out = block.writer();
    out.text(QStringLiteral("/a.c"));
    out.text(QStringLiteral("pri"));
    f.setWord(Command, IndexComplete);
    f.setWord(UnitHandle, 4);
    f.setWord(ValueA, 0);
    f.setWord(ValueB, 14);
    f.setWord(ValueC, 5);
    f.setWord(Flags, IndexCompleteAcceptAll | IndexCompleteIncludeMacros);
    FakeClang fake;
    IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
    server.perform();
    EXPECT_EQ(fake.lastPrefix, QStringLiteral("pri"));
    EXPECT_EQ(fake.lastLine, 14);
    EXPECT_EQ(fake.lastColumn, 5);
    EXPECT_TRUE(fake.lastAcceptAll);
    EXPECT_TRUE(fake.lastMacros);
    ASSERT_EQ(f.word(ValueA), 2u);
    BlockReader in(block.bytes.data(), Data + f.word(ValueB), Data);
    CompletionRecord record;
    ASSERT_TRUE(readRecord(in, record));
    EXPECT_EQ(record.insertText, QStringLiteral("iii"));
    EXPECT_EQ(record.typedText, QStringLiteral("ttt"));
    EXPECT_EQ(record.chunks, (QStringList{"aaa", "bbb"}));
    ASSERT_TRUE(readRecord(in, record));
    EXPECT_EQ(in.position(), Data + f.word(ValueB));

    fake.recordCount = 0;
    f.setWord(Command, IndexComplete);
    out = block.writer();
    out.text(QStringLiteral("/a.c"));
    out.text(QString());
    server.perform();
    EXPECT_EQ(f.word(ValueA), 0u);
}

TEST(IndexCommands, NothingAndUnknownCommandsLeaveTheBlockAlone)
{
    for (uint32_t command : {22u, 23u, 24u, 99u, 0xFFFFFFFFu}) {
        Block block(1024);
        for (size_t i = 0; i < block.size; ++i)
            block.bytes[i] = static_cast<unsigned char>(i * 7);
        block.fields().setWord(Command, command);
        const std::vector<unsigned char> before = block.bytes;
        FakeClang fake;
        IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
        EXPECT_EQ(server.perform(), command);
        EXPECT_EQ(block.bytes, before) << command;
        EXPECT_EQ(fake.calls, 0);
    }
}

TEST(IndexCommands, TheIndexHandleIsCheckedByParseAndDispose)
{
    Block block(1024);
    IndexBlock f = block.fields();
    FakeClang fake;
    int disposed = 0;
    IndexCommandServer server(fake, block.bytes.data(), block.size, 1, [&disposed] { ++disposed; });
    f.setWord(Command, IndexCreateIndex);
    server.perform();
    EXPECT_EQ(f.word(IndexHandle), 1u);

    f.setWord(Command, IndexDisposeIndex);
    f.setWord(IndexHandle, 2);
    server.perform();
    EXPECT_EQ(disposed, 0);
    f.setWord(IndexHandle, 1);
    server.perform();
    server.perform();
    EXPECT_EQ(disposed, 1);

    // Parsing needs the index it was given.
    BlockWriter(block.bytes.data(), block.size, Data).text("", 0);
    f.setWord(Command, IndexParse);
    f.setWord(ValueA, 0);
    f.setWord(ValueC, 0);
    f.setWord(UnitHandle, 0);
    server.perform();
    EXPECT_EQ(f.word(UnitHandle), 0u);
    EXPECT_EQ(fake.calls, 0);
}

TEST(IndexCommands, CursorCommands)
{
    Block block(1024);
    IndexBlock f = block.fields();
    FakeClang fake;
    IndexCommandServer server(fake, block.bytes.data(), block.size, 1);
    ClangCursor a;
    a.words[0] = 8;
    a.words[2] = 5;
    f.setCursor(CursorA, a);
    f.setWord(Command, IndexCursorReferenced);
    server.perform();
    EXPECT_EQ(f.cursor(CursorA).words[2], 6u);
    f.setWord(Command, IndexCursorDefinition);
    server.perform();
    EXPECT_EQ(f.cursor(CursorA).words[2], 8u);
    f.setCursor(CursorB, f.cursor(CursorA));
    f.setWord(Command, IndexEqualCursors);
    server.perform();
    EXPECT_EQ(f.word(ValueA), 1u);
    f.setWord(Command, IndexCursorSpelling);
    server.perform();
    BlockReader in = block.reader();
    QString text;
    ASSERT_TRUE(in.text(text));
    EXPECT_EQ(text, QString::fromUtf8("spélling"));
    f.setWord(Command, IndexCursorLocation);
    server.perform();
    EXPECT_EQ(f.word(ValueA), 8u);
    EXPECT_EQ(f.word(ValueB), 9u);
    f.setWord(Command, IndexFindDefinition);
    server.perform();
    EXPECT_EQ(f.word(ValueA), 1u);
    EXPECT_EQ(f.cursor(CursorA).words[4], 99u);
}
