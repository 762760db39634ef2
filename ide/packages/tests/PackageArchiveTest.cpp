// The package archive: both versions and algorithms round trip here and against the Python
// oracle, lookups and extraction behave as the format promises, and malformed or malicious
// archives are refused without writing outside their destination.
#include "ide/packages/PackageArchive.h"

#include "PackageTestSupport.h"

#include "core/HException.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace packagetest;

namespace {

struct Format {
    int version;
    int algorithm;
};

class PackageArchiveTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Three files with different sizes, modes and times, one of them in a subdirectory.
    void makeSources()
    {
        QByteArray big;
        for (int i = 0; i < 70000; ++i)
            big.append(char((i * 7) % 251));
        writeBytes(path("src/a.txt"), "alpha\n", 1600000000, 0644);
        writeBytes(path("src/sub/b.bin"), big, 1650000000, 0444);
        writeBytes(path("src/empty"), QByteArray(), 1500000000, 0755);
    }

    PackageArchive &buildArchive(PackageArchive &archive)
    {
        archive.addFile(path("src/a.txt"), "a.txt");
        archive.addFile(path("src/sub/b.bin"), "sub/b.bin");
        archive.addFile(path("src/empty"), "empty");
        return archive;
    }

    QString expectedError(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const HException &e) {
            return QString::fromStdString(e.message());
        }
        return QStringLiteral("<no error>");
    }

    QTemporaryDir m_dir;
};

class PackageArchiveFormatTest : public PackageArchiveTest, public ::testing::WithParamInterface<Format> {};

TEST_P(PackageArchiveFormatTest, RoundTripKeepsBytesNamesSizesModesAndTimes)
{
    makeSources();
    PackageArchive out;
    buildArchive(out);
    out.setVersion(GetParam().version);
    out.setCompressionAlgorithm(GetParam().algorithm);
    out.write(path("p.kxq"), 7);

    PackageArchive in(path("p.kxq"));
    EXPECT_EQ(in.version(), GetParam().version);
    EXPECT_EQ(in.compressionAlgorithm(), GetParam().algorithm);
    ASSERT_EQ(in.files().size(), 3);
    const QStringList names = {"a.txt", "sub/b.bin", "empty"};
    const QStringList sources = {"src/a.txt", "src/sub/b.bin", "src/empty"};
    const std::int64_t times[] = {1600000000, 1650000000, 1500000000};
    const std::uint32_t modes1[] = {0666, 0444, 0666};
    const std::uint32_t modes2[] = {0644, 0444, 0755};
    for (int i = 0; i < 3; ++i) {
        const PackageArchiveFile *entry = in.files().at(i);
        EXPECT_EQ(entry->name(), names[i]);
        EXPECT_EQ(in.readFileData(entry), readBytes(path(sources[i])));
        EXPECT_EQ(entry->size(), std::uint32_t(readBytes(path(sources[i])).size()));
        EXPECT_EQ(entry->timeSeconds(), times[i]);
        EXPECT_EQ(entry->mode() & 0777, GetParam().version == 1 ? modes1[i] : modes2[i]);
    }

    // The independent reader sees the same entries.
    const ProcessResult listed = run(python(), {oracleScript(), "list", path("p.kxq")});
    ASSERT_EQ(listed.status, 0) << listed.err.constData();
    const QByteArray expected = GetParam().version == 1
        ? "a.txt 6 666 1600000000\nsub/b.bin 70000 444 1650000000\nempty 0 666 1500000000\n"
        : "a.txt 6 100644 1600000000\nsub/b.bin 70000 100444 1650000000\nempty 0 100755 1500000000\n";
    EXPECT_EQ(listed.out, expected);
}

TEST_P(PackageArchiveFormatTest, ReadsWhatTheIndependentWriterWrote)
{
    makeSources();
    const ProcessResult written =
        run(python(), {oracleScript(), "write", path("o.kxq"), QString::number(GetParam().version),
                       QString::number(GetParam().algorithm), "12", "a.txt=" + path("src/a.txt"),
                       "sub/b.bin=" + path("src/sub/b.bin"), "empty=" + path("src/empty")});
    ASSERT_EQ(written.status, 0) << written.err.constData();
    PackageArchive in(path("o.kxq"));
    ASSERT_EQ(in.files().size(), 3);
    // Backwards, which restarts the decompression for every entry.
    EXPECT_EQ(in.readFileData(in.findFile("empty")), QByteArray());
    EXPECT_EQ(in.readFileData(in.findFile("sub/b.bin")), readBytes(path("src/sub/b.bin")));
    EXPECT_EQ(in.readFileData(in.findFile("a.txt")), "alpha\n");
    for (const PackageArchiveFile *entry : in.files())
        in.extractToDirectory(entry, path("out"), false);
    EXPECT_EQ(readBytes(path("out/sub/b.bin")), readBytes(path("src/sub/b.bin")));
    EXPECT_EQ(QFileInfo(path("out/a.txt")).lastModified().toSecsSinceEpoch(), 1600000000);
    EXPECT_FALSE(ownerWritable(path("out/sub/b.bin")));
}

INSTANTIATE_TEST_SUITE_P(Formats, PackageArchiveFormatTest,
                         ::testing::Values(Format{1, 0}, Format{2, 0}, Format{2, 1}),
                         [](const auto &info) {
                             return "v" + std::to_string(info.param.version) + (info.param.algorithm ? "bzip2" : "zlib");
                         });

TEST_F(PackageArchiveTest, EmptyArchivesHaveTheirMinimalSize)
{
    PackageArchive v1;
    v1.write(path("v1.kxq"), -1);
    QByteArray header1;
    u32(header1, 0x4B58A7E1);
    u32(header1, 0);
    EXPECT_EQ(QFileInfo(path("v1.kxq")).size(), 12 + zlibBytes(header1).size());
    PackageArchive v2;
    v2.setVersion(2);
    v2.write(path("v2.kxq"), -1);
    EXPECT_EQ(QFileInfo(path("v2.kxq")).size(), 8 + zlibBytes(QByteArray(20, '\0')).size());
    EXPECT_TRUE(PackageArchive(path("v1.kxq")).files().isEmpty());
    EXPECT_TRUE(PackageArchive(path("v2.kxq")).files().isEmpty());
}

TEST_F(PackageArchiveTest, Version1NamesStopShortOf1024Characters)
{
    writeBytes(path("f"), "x");
    PackageArchive ok;
    ok.addFile(path("f"), QString(1023, 'n'));
    ok.write(path("ok.kxq"), 1);
    EXPECT_EQ(PackageArchive(path("ok.kxq")).files().at(0)->name().size(), 1023);
    PackageArchive tooLong;
    tooLong.addFile(path("f"), QString(1024, 'n'));
    EXPECT_EQ(expectedError([&] { tooLong.write(path("long.kxq"), 1); }), "filename too long");
    EXPECT_FALSE(QFileInfo::exists(path("long.kxq")));
}

TEST_F(PackageArchiveTest, LevelsAreClampedAndBzip2RefusesLevelZero)
{
    makeSources();
    const struct {
        int given;
        int used;
    } levels[] = {{-1, 7}, {12, 9}};
    for (const auto &level : levels) {
        PackageArchive a, b;
        buildArchive(a).write(path("given.kxq"), level.given);
        buildArchive(b).write(path("used.kxq"), level.used);
        EXPECT_EQ(readBytes(path("given.kxq")), readBytes(path("used.kxq"))) << level.given;
    }
    PackageArchive bz;
    buildArchive(bz);
    bz.setVersion(2);
    bz.setCompressionAlgorithm(1);
    EXPECT_EQ(expectedError([&] { bz.write(path("bz.kxq"), 0); }), "cannot initialise deflate");
    EXPECT_FALSE(QFileInfo::exists(path("bz.kxq")));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // given, used
}

TEST_F(PackageArchiveTest, AddingAPresentNameKeepsItsPosition)
{
    makeSources();
    PackageArchive archive;
    buildArchive(archive);
    archive.addFile(path("src/sub/b.bin"), "a.txt");
    ASSERT_EQ(archive.files().size(), 3);
    EXPECT_EQ(archive.files().at(0)->name(), "a.txt");
    EXPECT_EQ(archive.files().at(0)->size(), 70000u);
    EXPECT_EQ(archive.files().at(0)->sourcePath(), path("src/sub/b.bin"));
}

TEST_F(PackageArchiveTest, AnArchiveInsideALargerFileReadsLikeACopy)
{
    makeSources();
    for (int version : {1, 2}) {
        PackageArchive out;
        buildArchive(out).setVersion(version);
        out.write(path("p.kxq"), 5);
        const QByteArray prefix(4099, 'P');
        writeBytes(path("payload"), prefix + readBytes(path("p.kxq")) + QByteArray("trailer"));
        PackageArchive copy(path("p.kxq"));
        PackageArchive inner;
        inner.readTableOfContents(path("payload"), std::uint64_t(prefix.size()), true);
        ASSERT_EQ(inner.files().size(), copy.files().size());
        for (int i = inner.files().size() - 1; i >= 0; --i)
            EXPECT_EQ(inner.readFileData(inner.files().at(i)), copy.readFileData(copy.files().at(i)));
    }
    // A plain (unwrapped) version-1 body inside a larger file counts offsets from its start.
    const QByteArray body = version1Body({{"x", "hello"}, {"y", "world!"}});
    writeBytes(path("plain"), QByteArray("ab") + body);
    PackageArchive plain;
    plain.readTableOfContents(path("plain"), 2);
    EXPECT_EQ(plain.readFileData(plain.findFile("y")), "world!");
    EXPECT_EQ(plain.readFileData(plain.findFile("x")), "hello");
}

TEST_F(PackageArchiveTest, LookupsScanFindsFirstIndexFindsLastAndWildcardsCrossSlashes)
{
    const QByteArray body = version1Body({{"dir/x_package.xml", "1"}, {"dup", "first"}, {"y_package.xml", "2"},
                                          {"dup", "last"}, {"src/main.c", "3"}});
    writeBytes(path("d.kxq"), wrappedVersion1(body));
    PackageArchive scan;
    scan.readTableOfContents(path("d.kxq"), 0, false);
    EXPECT_EQ(scan.readFileData(scan.findFile("dup")), "first");
    EXPECT_EQ(scan.findPackageDescription()->name(), "dir/x_package.xml");
    EXPECT_EQ(scan.findFile("DUP"), nullptr);
    EXPECT_EQ(scan.filesMatching("*.C").size(), 0);
    EXPECT_EQ(scan.filesMatching("*.c").size(), 1);
    EXPECT_EQ(scan.filesMatching("*_package.xml").size(), 2);
    PackageArchive indexed;
    indexed.readTableOfContents(path("d.kxq"), 0, true);
    EXPECT_EQ(indexed.readFileData(indexed.findFile("dup")), "last");
    EXPECT_EQ(indexed.findFile("src/main.c")->name(), "src/main.c");
    EXPECT_EQ(indexed.findFile("src/main"), nullptr);
    EXPECT_TRUE(indexed.removeFile("dup"));
    EXPECT_EQ(indexed.findFile("dup")->name(), "dup");
    EXPECT_TRUE(indexed.removeFile("dup"));
    EXPECT_FALSE(indexed.removeFile("dup"));
    EXPECT_EQ(indexed.findFile("dup"), nullptr);
}

TEST_F(PackageArchiveTest, ExtractionCreatesDirectoriesSetsTimesAndOverwritesOnlyWhenAllowed)
{
    makeSources();
    PackageArchive out;
    buildArchive(out).write(path("p.kxq"), 7);
    PackageArchive in(path("p.kxq"));
    const PackageArchiveFile *b = in.findFile("sub/b.bin");
    in.extractToDirectory(b, path("x/deep"), false);
    const QFileInfo info(path("x/deep/sub/b.bin"));
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.lastModified().toSecsSinceEpoch(), 1650000000);
    EXPECT_FALSE(ownerWritable(info.filePath()));
    writeBytes(path("x/deep/a.txt"), "old", -1, 0444);
    EXPECT_EQ(expectedError([&] { in.extractToDirectory(in.findFile("a.txt"), path("x/deep"), false); }),
              "cannot overwrite file " + path("x/deep/a.txt"));
    EXPECT_EQ(readBytes(path("x/deep/a.txt")), "old");
    in.extractToDirectory(in.findFile("a.txt"), path("x/deep"), true);
    EXPECT_EQ(readBytes(path("x/deep/a.txt")), "alpha\n");
}

TEST_F(PackageArchiveTest, MissingAndForeignFilesAreRefusedAndLeaveTheArchiveEmpty)
{
    PackageArchive archive;
    EXPECT_EQ(expectedError([&] { archive.readTableOfContents(path("none.kxq")); }),
              path("none.kxq") + " does not exist");
    writeBytes(path("junk"), "this is not an archive at all");
    EXPECT_EQ(expectedError([&] { archive.readTableOfContents(path("junk")); }), "unsupported package file format");
    EXPECT_FALSE(PackageArchive::isPackageArchive(path("junk")));
    QByteArray badAlgorithm;
    u32(badAlgorithm, 0x71F5C6B1);
    u16(badAlgorithm, (3 << 12) | 2);
    u16(badAlgorithm, 0);
    writeBytes(path("alg"), badAlgorithm + "xxxx");
    EXPECT_EQ(expectedError([&] { archive.readTableOfContents(path("alg")); }), "unsupported compression algorithm");
    writeBytes(path("short2"), version2File(QByteArray(10, '\0')));
    EXPECT_EQ(expectedError([&] { archive.readTableOfContents(path("short2")); }), "bad header");
    EXPECT_TRUE(archive.files().isEmpty());
    PackageArchive format3;
    format3.setVersion(3);
    EXPECT_EQ(expectedError([&] { format3.write(path("f3.kxq"), 7); }), "unsupported package file version");
}

// Each case is a malformed archive that must be refused with the message, whatever version.
struct Malformed {
    const char *label;
    QByteArray file;
    const char *message;
    const char *entry; // when set, the table reads and reading this entry fails
};

TEST_F(PackageArchiveTest, LyingTablesAndTrailingDataAreRefused)
{
    QList<RawEntry> lyingSize = {{"a", "aaaa"}, {"b", "bbbb"}};
    lyingSize[1].sizeDelta = 0x7FFFFFF0;
    QList<RawEntry> lyingOffset = {{"a", "aaaa"}};
    lyingOffset[0].offsetDelta = -1000;
    const QList<RawEntry> two = {{"a", "aaaa"}, {"b", "bbbb"}};
    const Malformed cases[] = {
        {"plain size past the end", version1Body(lyingSize), "bad table of contents", nullptr},
        {"plain count past the end", version1Body(two, 100000), "bad table of contents", nullptr},
        {"plain huge count", version1Body(two, 0xFFFFFFF0ll), "bad table of contents", nullptr},
        {"offset inside the table", wrappedVersion1(version1Body(lyingOffset)), "bad table of contents", nullptr},
        {"v1 count beyond the stream", wrappedVersion1(version1Body(two, 5)), "bad table of contents", nullptr},
        {"v2 count beyond the stream", version2File(version2Body(two, 7)), "bad table of contents", nullptr},
        {"v2 bzip2 count beyond the stream", version2File(version2Body(two, 7), 1),
         "error reading from compressed stream", nullptr},
        {"compressed size past the data", wrappedVersion1(version1Body(lyingSize)),
         "cannot read file b from archive", "b"},
        {"zlib trailing data", wrappedVersion1(version1Body(lyingSize)) + QByteArray(40000, 'T'),
         "cannot read file b from archive", "b"},
        {"bzip2 trailing data", version2File(version2Body(lyingSize), 1) + QByteArray(40000, 'T'),
         "error reading from compressed stream", "b"},
        {"truncated stream", wrappedVersion1(version1Body(two)).chopped(6), "error reading stream", "b"},
    };
    for (const Malformed &c : cases) {
        writeBytes(path("bad.kxq"), c.file);
        PackageArchive archive;
        QString message = expectedError([&] {
            archive.readTableOfContents(path("bad.kxq"));
            if (c.entry)
                (void)archive.readFileData(archive.findFile(QString::fromLatin1(c.entry)));
        });
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.label;
        if (!c.entry) {
            EXPECT_TRUE(archive.files().isEmpty()) << c.label;
        }
    }
}

TEST_F(PackageArchiveTest, EntriesLeavingTheDestinationAreRefusedBeforeAnythingIsWritten)
{
    QDir().mkpath(path("dest/inner"));
    QDir().mkpath(path("elsewhere"));
    ASSERT_EQ(::symlink(QFile::encodeName(path("elsewhere")).constData(),
                        QFile::encodeName(path("dest/link")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("elsewhere/target")).constData(),
                        QFile::encodeName(path("dest/filelink")).constData()), 0);
    const struct {
        QByteArray name;
        const char *message;
    } cases[] = {
        {"../escape", "would be written outside the destination"},
        {"inner/../../escape", "would be written outside the destination"},
        {"/tmp/absolute-escape", "would be written outside the destination"},
        {"..", "would be written outside the destination"},
        {QByteArray("nul\0name", 8), "would be written outside the destination"},
        {"link/through", "would be written through a symbolic link"},
        {"filelink", "would be written through a symbolic link"},
    };
    for (const auto &c : cases) {
        writeBytes(path("evil.kxq"), version2File(version2Body({{c.name, "payload"}})));
        PackageArchive archive(path("evil.kxq"));
        ASSERT_EQ(archive.files().size(), 1);
        const QString message =
            expectedError([&] { archive.extractToDirectory(archive.files().at(0), path("dest"), true); });
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.message))) << message.toStdString();
        EXPECT_TRUE(message.contains(archive.files().at(0)->name())) << message.toStdString();
    }
    EXPECT_EQ(filesBelow(path("elsewhere")), QStringList());
    EXPECT_EQ(filesBelow(m_dir.path() + "/dest"), QStringList({"filelink", "link"}));
    EXPECT_FALSE(QFileInfo::exists("/tmp/absolute-escape"));
    EXPECT_FALSE(QFileInfo::exists(path("escape")));
    // Harmless spellings stay inside and are written.
    writeBytes(path("ok.kxq"), version2File(version2Body({{"./inner//./ok.txt", "fine"}})));
    PackageArchive ok(path("ok.kxq"));
    ok.extractToDirectory(ok.files().at(0), path("dest"), false);
    EXPECT_EQ(readBytes(path("dest/inner/ok.txt")), "fine");
}

} // namespace

namespace {

mode_t permissionsOf(const QString &file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(07777);
}

// The umask applies to extracted files as to any file the user makes: an entry stored 0666
// (every version-1 entry with a write bit) is not left writable by everyone.
TEST_F(PackageArchiveTest, ExtractedFilesGetTheUsersUsualPermissions)
{
    makeSources();
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        PackageArchive out;
        out.setVersion(version);
        buildArchive(out).write(path("p.kxq"), 7);
        PackageArchive in(path("p.kxq"));
        for (const mode_t mask : {mode_t(022), mode_t(077)}) {
            const mode_t previous = ::umask(mask);
            const QString destination = path(QStringLiteral("m%1-%2").arg(version).arg(mask, 0, 8));
            for (const PackageArchiveFile *entry : in.files())
                in.extractToDirectory(entry, destination, false);
            ::umask(previous);
            EXPECT_EQ(permissionsOf(destination + "/a.txt"), (version == 1 ? 0666 : 0644) & ~mask);
            EXPECT_EQ(permissionsOf(destination + "/sub/b.bin"), 0444 & ~mask);
            EXPECT_EQ(permissionsOf(destination + "/empty"), (version == 1 ? 0666 : 0755) & ~mask);
        }
    }
}

// An entry whose data the archive does not hold is refused without a trace: no partial file,
// no temporary, and a file it was to replace stays as it was.
TEST_F(PackageArchiveTest, AnEntryThatCannotBeReadWholeLeavesNothingBehind)
{
    QList<RawEntry> lyingSize = {{"a", "aaaa"}, {"b", "bbbb"}};
    lyingSize[1].sizeDelta = 0x7FFFFFF0;
    writeBytes(path("bad.kxq"), wrappedVersion1(version1Body(lyingSize)));
    PackageArchive archive(path("bad.kxq"));
    const PackageArchiveFile *b = archive.findFile("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(expectedError([&] { archive.extractToDirectory(b, path("dest"), false); }),
              "cannot read file b from archive");
    EXPECT_FALSE(QFileInfo::exists(path("dest/b")));
    writeBytes(path("dest/b"), "kept");
    EXPECT_EQ(expectedError([&] { archive.extractToDirectory(b, path("dest"), true); }),
              "cannot read file b from archive");
    EXPECT_EQ(readBytes(path("dest/b")), "kept");
    EXPECT_EQ(QDir(path("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"b"});
}

} // namespace
