// Our image writers against independent converters (GNU objcopy, srec_cat) on the same bytes.
#include "objfile/CodeBuffer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class ImageOracle : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("objcopy")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("srec_cat")).isEmpty())
            GTEST_SKIP() << "objcopy or srec_cat not installed";
        for (int i = 0; i < 40; ++i)
            bytes.append(char(i * 7));
        QFile raw(dir.filePath(QStringLiteral("img.bin")));
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write(bytes);
    }

    // Writes the bytes at 0xF000 with our writer; the file name is relative, as the S0 record shows it.
    QByteArray ours(const char *format, const char *name, uint32_t entry)
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        {
            auto buffer = createCodeBuffer(QLatin1String(format), QLatin1String(name));
            buffer->setAddress(0xF000);
            for (char byte : bytes)
                buffer->putByte(uint8_t(byte));
            buffer->finish(entry);
        }
        QDir::setCurrent(previous);
        return readAll(dir.filePath(QLatin1String(name)));
    }

    QByteArray run(const QString &program, const QStringList &arguments, const char *output)
    {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished());
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QByteArray result = output ? readAll(dir.filePath(QLatin1String(output))) : process.readAllStandardOutput();
        // objcopy ends text records with CR LF; our text images use the platform's LF.
        if (!output || !QByteArray(output).endsWith(".bin"))
            result.replace("\r\n", "\n");
        return result;
    }

    QTemporaryDir dir;
    QByteArray bytes;
};

TEST_F(ImageOracle, IntelHexMatchesObjcopy)
{
    const QByteArray theirs = run(QStringLiteral("objcopy"),
                                  {"-I", "binary", "-O", "ihex", "--change-section-address", ".data+0xF000", "img.bin",
                                   "their.hex"},
                                  "their.hex");
    EXPECT_EQ(ours("hex", "our.hex", 0), theirs);
}

TEST_F(ImageOracle, SRecordMatchesObjcopy)
{
    // objcopy names the output file in S0, so both write the same name.
    const QByteArray theirs = run(QStringLiteral("objcopy"),
                                  {"-I", "binary", "-O", "srec", "--srec-len", "16", "--change-addresses", "0xF000",
                                   "img.bin", "s.srec"},
                                  "s.srec");
    EXPECT_EQ(ours("srec", "s.srec", 0xF000), theirs);
}

TEST_F(ImageOracle, TiTxtMatchesSrecCat)
{
    const QByteArray theirs =
        run(QStringLiteral("srec_cat"), {"img.bin", "-binary", "-offset", "0xF000", "-o", "-", "-ti-txt"}, nullptr);
    EXPECT_EQ(ours("txt", "our.txt", 0), theirs);
}

TEST_F(ImageOracle, IntelHexConvertsBackToTheSameBinary)
{
    ours("hex", "our.hex", 0);
    EXPECT_EQ(run(QStringLiteral("objcopy"), {"-I", "ihex", "-O", "binary", "our.hex", "back.bin"}, "back.bin"), bytes);
}

} // namespace
