// Text files as bytes: fixtures made by iconv (tests/data/make-fixtures.sh) decode to the
// text iconv started from and encode back byte for byte; the atomic replacement keeps the old
// file through a failure at every step, rotates backups, keeps the mode and follows links.
#include "ide/editor/core/CodeTextBuffer.h"
#include "ide/editor/core/CodeTextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <sys/stat.h>

namespace {

using namespace CodeTextFile;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void fillBuffer(CodeTextBuffer &buffer, const QStringList &lines)
{
    buffer.clear();
    for (const QString &line : lines)
        buffer.appendLine(line);
}

struct RoundTrip {
    const char *file;
    const char *presetEncoding;
    const char *encoding;
    int mark;
    int lineEnding;
    int lines;
    const char *firstLine; // UTF-8
};

class RoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, DecodesToTheTextAndEncodesBackByteForByte)
{
    const RoundTrip &c = GetParam();
    const QByteArray original = readBytes(QStringLiteral(TARVEX_TEST_DATA "/") + QLatin1String(c.file));
    ASSERT_FALSE(original.isEmpty());
    QString encoding = QString::fromLatin1(c.presetEncoding);
    const DecodedText decoded = decodeText(original, encoding, QStringLiteral("Default"));
    EXPECT_EQ(encoding, QString::fromLatin1(c.encoding));
    EXPECT_EQ(decoded.byteOrderMark, c.mark);
    EXPECT_EQ(decoded.lineEnding, c.lineEnding);
    EXPECT_FALSE(decoded.inconsistent);
    EXPECT_EQ(decoded.lines.size(), c.lines);
    EXPECT_EQ(decoded.lines.value(0), QString::fromUtf8(c.firstLine));
    ASSERT_NE(codecForName(encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding), nullptr);

    CodeTextBuffer buffer;
    fillBuffer(buffer, decoded.lines);
    EXPECT_EQ(firstUnencodableLine(buffer, codecOrLocale(encoding)), -1);
    EXPECT_EQ(encodeLines(buffer, codecOrLocale(encoding), decoded.byteOrderMark, decoded.lineEnding), original);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RoundTripTest,
    testing::Values(RoundTrip{"lf.c", "", "", NoMark, LF, 5, "int main(void)"},
                    RoundTrip{"crlf.c", "", "", NoMark, CRLF, 4, "int main(void)"},
                    RoundTrip{"cr.txt", "", "", NoMark, CR, 3, "line one"},
                    RoundTrip{"utf8.txt", "UTF-8", "UTF-8", NoMark, LF, 3, "Grüße – € 5"},
                    RoundTrip{"utf8-bom.txt", "", "UTF-8", Utf8Mark, LF, 3, "Grüße – € 5"},
                    RoundTrip{"utf16le.txt", "", "UTF-16LE", Utf16LEMark, LF, 3, "Grüße – € 5"},
                    RoundTrip{"utf16be.txt", "Default", "UTF-16BE", Utf16BEMark, LF, 3, "Grüße – € 5"},
                    RoundTrip{"latin1.txt", "ISO-8859-1", "ISO-8859-1", NoMark, CRLF, 3, "café à la crème"},
                    RoundTrip{"cp1251.txt", "CP 1251", "CP 1251", NoMark, LF, 3, "Привет, мир"}));

TEST(CodeTextFileTest, NulCharactersAreKept)
{
    QString encoding;
    const DecodedText decoded = decodeText(readBytes(QStringLiteral(TARVEX_TEST_DATA "/nul.txt")), encoding, {});
    ASSERT_EQ(decoded.lines.size(), 3);
    EXPECT_EQ(decoded.lines[0], QString(QStringLiteral("a")) + QChar(0) + QLatin1Char('b'));
    EXPECT_EQ(decoded.lines[1].size(), 4);
    EXPECT_EQ(decoded.lines[2], QString(QChar(0)));
    CodeTextBuffer buffer;
    fillBuffer(buffer, decoded.lines);
    EXPECT_EQ(encodeLines(buffer, codecOrLocale(encoding), NoMark, LF),
              readBytes(QStringLiteral(TARVEX_TEST_DATA "/nul.txt")));
}

TEST(CodeTextFileTest, TerminatorsDecideTheLineEnding)
{
    struct Case {
        QByteArray bytes;
        int lines;
        int ending;
        bool inconsistent;
    } cases[] = {
        {"", 1, CRLF, false},         {"no terminator", 1, CRLF, false}, {"a\r\nb\nc", 3, CRLF, true},
        {"a\n\n", 3, LF, false},      {"a\r\r\n", 3, CRLF, true},         {"\r\n", 2, CRLF, false},
    };
    for (const Case &c : cases) {
        QString encoding;
        const DecodedText decoded = decodeText(c.bytes, encoding, {});
        EXPECT_EQ(decoded.lines.size(), c.lines) << c.bytes.constData();
        EXPECT_EQ(decoded.lineEnding, c.ending) << c.bytes.constData();
        EXPECT_EQ(decoded.inconsistent, c.inconsistent) << c.bytes.constData();
    }
}

TEST(CodeTextFileTest, DefaultCodecAppliesOnlyWithoutMarkOrChoice)
{
    QString encoding;
    decodeText("x", encoding, QStringLiteral("ISO-8859-2"));
    EXPECT_EQ(encoding, QStringLiteral("ISO-8859-2"));
    encoding = QStringLiteral("KOI8-R");
    decodeText("x", encoding, QStringLiteral("ISO-8859-2"));
    EXPECT_EQ(encoding, QStringLiteral("KOI8-R"));
    encoding.clear();
    decodeText("\xEF\xBB\xBFx", encoding, QStringLiteral("ISO-8859-2"));
    EXPECT_EQ(encoding, QStringLiteral("UTF-8"));
    // An unknown name stays, and the locale's codec reads the text.
    encoding = QStringLiteral("no-such-codec");
    const DecodedText decoded = decodeText("abc", encoding, {});
    EXPECT_EQ(encoding, QStringLiteral("no-such-codec"));
    EXPECT_EQ(decoded.lines.value(0), QStringLiteral("abc"));
}

TEST(CodeTextFileTest, EveryMenuEncodingHasACodec)
{
    for (const char *name : {"UTF-8", "ISO-8859-1", "ISO-8859-15", "CP 850", "CP 866", "CP 1250", "CP 1252", "CP 1258",
                             "BIG-5", "EUC-JP", "GB18030", "Shift-JIS", "KOI8-R", "KOI8-U", "UTF-16", "UTF-16LE",
                             "UTF-16BE"})
        EXPECT_NE(codecForName(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(codecForName(QStringLiteral("Default")), nullptr);
    EXPECT_NE(codecOrLocale(QStringLiteral("Default")), nullptr);
}

TEST(CodeTextFileTest, UnencodableLineIsFound)
{
    CodeTextBuffer buffer;
    fillBuffer(buffer, {QStringLiteral("plain"), QStringLiteral("€ sign")});
    EXPECT_EQ(firstUnencodableLine(buffer, codecForName(QStringLiteral("ISO-8859-1"))), 1);
    EXPECT_EQ(firstUnencodableLine(buffer, codecForName(QStringLiteral("ISO-8859-15"))), -1);
}

TEST(CodeTextFileTest, BackupNames)
{
    EXPECT_EQ(backupFileName(QStringLiteral("/w/f.c"), 1), QStringLiteral("/w/f.c.bak"));
    EXPECT_EQ(backupFileName(QStringLiteral("/w/f.c"), 3), QStringLiteral("/w/f.c.bak.3"));
}

class ReplaceFileTest : public testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QTemporaryDir dir;
};

TEST_F(ReplaceFileTest, FourSavesAtDepthThreeKeepThreeBackups)
{
    const QString f = path("f.c");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(replaceFile(f, QByteArray::number(i), 3));
    EXPECT_EQ(readBytes(f), "4");
    EXPECT_EQ(readBytes(f + ".bak"), "3");
    EXPECT_EQ(readBytes(f + ".bak.2"), "2");
    EXPECT_EQ(readBytes(f + ".bak.3"), "1");
    EXPECT_EQ(entries(), QStringList({"f.c", "f.c.bak", "f.c.bak.2", "f.c.bak.3"}));
}

TEST_F(ReplaceFileTest, DepthZeroMakesNoBackup)
{
    const QString f = path("f.c");
    ASSERT_TRUE(replaceFile(f, "one", 0));
    ASSERT_TRUE(replaceFile(f, "two", 0));
    EXPECT_EQ(entries(), QStringList({"f.c"}));
}

TEST_F(ReplaceFileTest, ModeIsKeptAndNewFilesFollowTheUmask)
{
    const QString f = path("script.sh");
    writeBytes(f, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0751), 0);
    ASSERT_TRUE(replaceFile(f, "new", 0));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);

    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replaceFile(path("fresh.c"), "x", 0));
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(path("fresh.c")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(ReplaceFileTest, WritesThroughASymbolicLink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = path("real/f.c");
    writeBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, path("link.c")));
    ASSERT_TRUE(replaceFile(path("link.c"), "new", 1));
    EXPECT_TRUE(QFileInfo(path("link.c")).isSymLink());
    EXPECT_EQ(readBytes(target), "new");
    EXPECT_EQ(readBytes(target + ".bak"), "old");
}

TEST_F(ReplaceFileTest, AFailureAtAnyStepLeavesTheFile)
{
    const QString f = path("f.c");
    for (int step : {CreateTemporary, WriteBytes, SyncBytes, CopyPermissions, CloseTemporary, RenameOver}) {
        writeBytes(f, "old contents");
        QString reason;
        EXPECT_FALSE(replaceFile(f, "new contents", 2, &reason, nullptr, step)) << step;
        EXPECT_FALSE(reason.isEmpty()) << step;
        EXPECT_EQ(readBytes(f), "old contents") << step;
        for (const QString &name : entries())
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "temporary left behind at step " << step;
    }
    // Backups are a courtesy: when they cannot be made the save still goes through.
    EXPECT_TRUE(replaceFile(f, "new contents", 2, nullptr, nullptr, RotateBackups));
    EXPECT_EQ(readBytes(f), "new contents");
}

TEST_F(ReplaceFileTest, MissingDirectoryIsReported)
{
    QString reason;
    EXPECT_FALSE(replaceFile(path("no/such/dir/f.c"), "x", 1, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

} // namespace
