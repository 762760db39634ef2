#include "objfile/CodeBuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Write {
    bool setAddress; // else a run of bytes
    uint32_t address;
    QByteArray bytes;
};

struct ImageCase {
    const char *name;
    const char *format;
    std::vector<Write> writes;
    uint32_t entry;
    const char *expected;
};

QByteArray counting(int n, int from = 0)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char(from + i));
    return bytes;
}

class ImageFormats : public testing::TestWithParam<ImageCase> {};

TEST_P(ImageFormats, WritesExactRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    {
        std::unique_ptr<CodeBuffer> buffer = createCodeBuffer(QString::fromUtf8(GetParam().format), path);
        ASSERT_TRUE(buffer);
        for (const Write &w : GetParam().writes) {
            if (w.setAddress)
                buffer->setAddress(w.address);
            for (char byte : w.bytes)
                buffer->putByte(uint8_t(byte));
        }
        buffer->finish(GetParam().entry);
        EXPECT_TRUE(buffer->ok());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected(GetParam().expected);
    expected.replace("$PATH", path.toUtf8().toHex().toUpper());
    EXPECT_EQ(file.readAll().toStdString(), expected.toStdString());
}

const ImageCase imageCases[] = {
    {"IntelAcross64K", "hex", {{true, 0xFFF8, counting(20)}}, 0,
     ":08FFF8000001020304050607E5\n:020000040001F9\n:0C00000008090A0B0C0D0E0F1011121352\n:00000001FF\n"},
    {"IntelOneLine", "hex", {{true, 0x1000, counting(16)}}, 0,
     ":10100000000102030405060708090A0B0C0D0E0F68\n:00000001FF\n"},
    {"TiTxt", "txt", {{true, 0xF000, counting(18)}, {true, 0xF012, QByteArray("\xAA", 1)}}, 0,
     "@F000\n00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n10 11 AA\nq\n"},
    {"TiTxtFiveDigits", "txt", {{true, 0x10000, QByteArray("\x01", 1)}, {true, 0x10002, QByteArray("\x02", 1)}}, 0,
     "@10000\n01\n@10002\n02\nq\n"},
    {"HexDumpBreaksLineOnNewAddress", "lst", {{true, 0x200, counting(3)}, {true, 0x300, counting(2, 9)}}, 0,
     "00000200 00 01 02\n00000300 09 0A\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, ImageFormats, testing::ValuesIn(imageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ImageFormats, SRecordsChooseAddressWidthAndEndWithS9)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.srec"));
    {
        SRecordBuffer buffer(path);
        buffer.setAddress(0x10000);
        buffer.putByte(0x55);
        buffer.setAddress(0xFFFFFF);
        buffer.putByte(0x66);
        buffer.setAddress(0x20);
        buffer.putByte(0x77);
        buffer.finish(0x1234);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("S0" + QByteArray::number(path.size() + 3, 16).toUpper().rightJustified(2, '0') +
                                    "0000" + path.toUtf8().toHex().toUpper()));
    EXPECT_EQ(lines[1], "S20501000055A4");
    EXPECT_EQ(lines[2], "S30600FFFFFF6696");
    EXPECT_EQ(lines[3], "S10400207764");
    EXPECT_EQ(lines[4], "S9031234B6");
}

TEST(ImageFormats, RawBinaryIsDenseFromZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    {
        BinaryBuffer buffer(path);
        buffer.setAddress(0x1001);
        buffer.putByte(0x01);
        buffer.setAddress(0x3000);
        buffer.putByte(0x07);
        buffer.setAddress(0x3000);
        buffer.putByte(0x02);
        buffer.finish(0);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    ASSERT_EQ(image.size(), 0x3001);
    EXPECT_EQ(image.left(0x1000), QByteArray(0x1000, '\0'));
    EXPECT_EQ(uint8_t(image[0x1000]), 0xFF);
    EXPECT_EQ(uint8_t(image[0x1001]), 0x01);
    EXPECT_EQ(image.mid(0x1002, 0xFFE), QByteArray(0xFFE, '\xFF'));
    EXPECT_EQ(image.mid(0x2000, 0x1000), QByteArray(0x1000, '\0'));
    EXPECT_EQ(uint8_t(image[0x3000]), 0x02);

    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    BinaryBuffer(empty).finish(0);
    EXPECT_EQ(QFileInfo(empty).size(), 1);
}

TEST(ImageFormats, UnwritableOutputIsReportedAndUnknownFormatsRefused)
{
    EXPECT_EQ(createCodeBuffer(QStringLiteral("elf"), QStringLiteral("x")), nullptr);
    IntelHexBuffer buffer(QStringLiteral("/nonexistent-dir/out.hex"));
    buffer.putByte(1);
    buffer.finish(0);
    EXPECT_FALSE(buffer.ok());
}

} // namespace
