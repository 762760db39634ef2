#include "core/HException.h"
#include "objfile/CodeBuffer.h"
#include "objfile/LoadFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LoadFileTest : public testing::Test {
protected:
    QString write(const char *name, const QByteArray &content)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // "address:size" of every program section, in order.
    static std::string layout(LoadFileInterface &file)
    {
        std::string out;
        for (const auto &section : file.sections().program)
            out += QStringLiteral("%1:%2 ").arg(section->address(), 0, 16).arg(section->size()).toStdString();
        return out;
    }

    static std::string failure(const std::function<void()> &read)
    {
        try {
            read();
        } catch (const HException &e) {
            return e.message();
        }
        return "no failure";
    }

    QTemporaryDir dir;
};

TEST_F(LoadFileTest, IntelHexSectionsAndEndRecord)
{
    const QString path = write("a.hex", ":0400000001020304F2\r\n"
                                        ":02000400AABB95\n"     // continues the first record
                                        ":020010000506E3\n"     // a gap starts a new section
                                        ":020000040001F9\n"
                                        ":02000000070CEB\n"     // 0x10000
                                        ":0400000500001000E7\n" // entry point
                                        ":00000001FF\n"
                                        "garbage after the end\n");
    IntelHexLoadFile file(path);
    EXPECT_EQ(layout(file), "0:6 10:2 10000:2 ");
    EXPECT_EQ(file.sections().program[0]->data(false)[5], 0xBB);
    EXPECT_TRUE(file.hasEntryPoint());
    EXPECT_EQ(file.entryPoint(), 0x1000u);
    EXPECT_EQ(file.sections().totalSize(), 10u);
}

TEST_F(LoadFileTest, ReadsBackWhatTheWritersWrite)
{
    const char *formats[][2] = {{"hex", "ihex"}, {"lst", "hex"}, {"txt", "tihex"}, {"srec", "srec"}};
    for (const auto &format : formats) {
        const QString path = dir.filePath(QStringLiteral("round.") + QLatin1String(format[0]));
        {
            auto buffer = createCodeBuffer(QLatin1String(format[0]), path);
            buffer->setAddress(0xFFF0);
            for (int i = 0; i < 40; ++i)
                buffer->putByte(uint8_t(i * 7));
            buffer->setAddress(0x20000);
            buffer->putByte(0x42);
            buffer->finish(0x4400);
        }
        LoadFileFactory factory;
        std::unique_ptr<LoadFileInterface> file(factory.create(path, format[1]));
        ASSERT_TRUE(file) << format[0];
        EXPECT_EQ(layout(*file), "fff0:40 20000:1 ") << format[0];
        const uint8_t *bytes = file->sections().program[0]->data(false);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(bytes[i], uint8_t(i * 7)) << format[0];
    }
}

TEST_F(LoadFileTest, FailuresCarryTheLineNumber)
{
    struct Case {
        const char *type;
        const char *content;
        const char *message;
    };
    const Case cases[] = {
        {"ihex", ":00000001FE\n", "invalid checksum : line 1"},
        {"ihex", ":0400000001020304F2\n", "invalid end of file in hex file : line 2"},
        {"ihex", ":0400000001020304F2\n\n", "missing record mark in hex file : line 2"},
        {"ihex", ":04000000010203G4F2\n", "invalid ASCII encoded byte : line 1"},
        {"srec", "S1040020776B\n", "invalid checksum : line 1"},
        {"srec", "\n", "no leading 'S' character : line 1"},
        {"srec", "S10400207764\nS5030002FA\n", "incorrect data record count : line 2"},
        {"hex", "0000\n", "invalid address : line 1"},
        {"hex", "00000000-01\n", "invalid seperator : line 1"},
        {"tihex", "@F000\n01 02\n", "unexpected end of file : line 3"},
    };
    LoadFileFactory factory;
    for (const Case &c : cases) {
        const QString path = write("bad", c.content);
        EXPECT_EQ(failure([&] { delete factory.create(path, c.type); }), c.message) << c.content;
    }
    EXPECT_EQ(failure([&] { IntelHexLoadFile(dir.filePath("none")); }),
              "cannot open " + dir.filePath("none").toStdString());
}

TEST_F(LoadFileTest, SRecordsTiTxtAndHexDumps)
{
    SRecordLoadFile srec(write("a.s19", "S00600004844521B\nS10400207764\nS5030001FB\nS9031000EC\n"));
    EXPECT_EQ(layout(srec), "20:1 ");
    EXPECT_EQ(srec.entryPoint(), 0x1000u);
    EXPECT_TRUE(SRecordLoadFile(write("b.s19", "S10400207764\n")).sections().program.size() == 1);

    TIHexLoadFile ti(write("a.txt", "@F000\n01 02\n@F002\n03\n\n@1C000\n04\nq\n"));
    EXPECT_EQ(layout(ti), "f000:3 1c000:1 ");

    HexLoadFile dump(write("a.lst", "00000200\n00000300 01 02\n"));
    EXPECT_EQ(layout(dump), "200:0 300:2 ");
}

TEST_F(LoadFileTest, RawBinaryFollowsTheLoadAddress)
{
    BinaryLoadFile file(write("a.bin", QByteArray("\x01\x02\x03", 3)));
    EXPECT_FALSE(file.hasLoadAddress());
    EXPECT_EQ(layout(file), "0:3 ");
    file.setLoadAddress(0x4400);
    EXPECT_EQ(layout(file), "4400:3 ");
    EXPECT_STREQ(file.sections().program[0]->name(), "data");
    BinaryLoadFile empty(write("e.bin", QByteArray()));
    EXPECT_EQ(layout(empty), "0:0 ");
}

TEST_F(LoadFileTest, MakeContiguousFillsGaps)
{
    TIHexLoadFile ti(write("a.txt", "@1000\n01 02\n@1004\n05\nq\n"));
    ti.makeContiguous(0x1FF);
    ASSERT_EQ(layout(ti), "1000:5 ");
    const uint8_t *bytes = ti.sections().program[0]->data(false);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{1, 2, 0xFF, 0xFF, 5}));
    EXPECT_STREQ(ti.sections().program[0]->name(), "Contiguous section");
}

TEST(LoadFileFactory, TypesByFileName)
{
    LoadFileFactory factory;
    const std::pair<const char *, const char *> cases[] = {
        {"x.S19", "srec"}, {"x.srec", "srec"}, {"x.rom", "bin"}, {"x.HEX", "ihex"},
        {"x.lst", "hex"},  {"x.TXT", "tihex"}, {"x.He", nullptr}, {"x.Hex", nullptr},
    };
    for (const auto &[name, type] : cases) {
        const char *found = factory.typeForFileName(QString::fromUtf8(name));
        EXPECT_EQ(found ? std::string(found) : std::string("null"), type ? std::string(type) : std::string("null"));
    }
    EXPECT_EQ(factory.typeForFileName(QStringLiteral("a.bin")), factory.formats()[0].type);
    EXPECT_EQ(factory.create(QStringLiteral("x"), "elf"), nullptr);
}

} // namespace

namespace {

TEST(ImageBounds, BadAddressesAndHugeSpansAreRefused)
{
    QTemporaryDir dir;
    auto write = [&](const char *content) {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    };
    auto message = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const HException &e) {
            return e.message();
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([&] { TIHexLoadFile(write("@F0G0\n01\nq\n")); }), "invalid address : line 1");
    EXPECT_EQ(message([&] { TIHexLoadFile(write("@\n01\nq\n")); }), "invalid address : line 1");
    TIHexLoadFile spread(write("@0\n01\n@2000000\n02\nq\n"));
    EXPECT_EQ(message([&] { spread.makeContiguous(0); }), "load file spans more than 16 MiB");
    // The last section ends at 2^32: its end must not wrap round to 0 and pass the span check.
    TIHexLoadFile top(write("04\n@FFFFFFFF\nEE\nq"));
    EXPECT_EQ(message([&] { top.makeContiguous(0); }), "load file spans more than 16 MiB");
    TIHexLoadFile last(write("@FFFFFFFE\n01 02\nq\n"));
    last.makeContiguous(0);
    ASSERT_EQ(last.sections().program.size(), 1u);
    EXPECT_EQ(last.sections().program[0]->address(), 0xFFFFFFFEu);
    EXPECT_EQ(last.sections().program[0]->size(), 2);
}

TEST(ImageBounds, SRecordEntryAboveSixteenBitsUsesS8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.srec"));
    {
        SRecordBuffer buffer(path);
        buffer.setAddress(0x10000);
        buffer.putByte(1);
        buffer.finish(0x12345);
    }
    SRecordLoadFile back(path);
    EXPECT_EQ(back.entryPoint(), 0x12345u);

    const QString longName = dir.filePath(QString(300, QLatin1Char('n')).left(200));
    SRecordBuffer named(longName + QString(100, QLatin1Char('m')));
    named.finish(0);
}

} // namespace
