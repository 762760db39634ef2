// The directory and archive media: what they list and count, what they install, the progress
// they report, and the names they refuse.

#include "ide/packages/PackageArchive.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"
#include "install/InstallSystem.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A tree with files at two depths under "bin", a hidden file and directory, a neighbour
// "binx" and a link.
struct MediaFixture : ::testing::Test {
    QTemporaryDir dir;
    InstallMacros macros;
    RecordingPrompter prompter;

    QString tree() const { return dir.filePath(QStringLiteral("tree")); }
    QString out() const { return dir.filePath(QStringLiteral("out")); }

    void SetUp() override
    {
        installTestApp();
        writeFile(tree() + QStringLiteral("/bin/a/b"), "ab");
        writeFile(tree() + QStringLiteral("/bin/Zed"), "zzz");
        writeFile(tree() + QStringLiteral("/bin/c"), "c");
        writeFile(tree() + QStringLiteral("/bin/.hidden"), "hidden!");
        writeFile(tree() + QStringLiteral("/bin/.cache/x"), "cached");
        writeFile(tree() + QStringLiteral("/binx/y"), "yyyy");
        ASSERT_EQ(::symlink("c", QFile::encodeName(tree() + QStringLiteral("/bin/link")).constData()), 0);
        macros.setPathMacro(QStringLiteral("SrcDir"), tree());
    }

    // The same tree as an archive, optionally behind `offset` bytes of something else.
    QString archive(qint64 offset = 0)
    {
        PackageArchive built;
        for (const char *name : {"bin/a/b", "bin/c", "bin/Zed", "binx/y"})
            built.addFile(tree() + QLatin1Char('/') + QLatin1String(name), QString::fromLatin1(name));
        const QString plain = dir.filePath(QStringLiteral("payload.kxq"));
        built.write(plain, 6);
        if (offset == 0)
            return plain;
        const QString joined = dir.filePath(QStringLiteral("setup-with-payload"));
        QFile file(joined);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(offset, '\x7f'));
        file.write(readFile(plain));
        return joined;
    }
};

} // namespace

TEST_F(MediaFixture, TheDirectoryMediumListsFilesBelowAFolderWithoutHiddenOnes)
{
    FileStoreInstallMedia media(QStringLiteral("$(SrcDir)"), macros);
    EXPECT_EQ(media.root(), tree());
    quint64 total = 0;
    // Depth first, by name ignoring case; the link is listed as itself and counts nothing.
    EXPECT_EQ(media.listFiles(QStringLiteral("bin"), total),
              (QStringList{"a/b", "c", "link", "Zed"}));
    EXPECT_EQ(total, 6u);
    EXPECT_EQ(media.listFiles(QStringLiteral("binx"), total), QStringList{"y"});
    EXPECT_EQ(total, 4u);
    EXPECT_TRUE(media.listFiles(QStringLiteral("missing"), total).isEmpty());
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(media.totalSize(), 10u);
    // The whole medium, named from its root.
    EXPECT_EQ(media.listFiles(QString(), total),
              (QStringList{"bin/a/b", "bin/c", "bin/link", "bin/Zed", "binx/y"}));
    EXPECT_EQ(total, 10u);
    media.extractFiles({QStringLiteral("binx/y")}, QString(), out());
    EXPECT_EQ(readFile(out() + QStringLiteral("/binx/y")), QByteArray("yyyy"));
}

TEST_F(MediaFixture, TheArchiveMediumListsByPrefixUpToTheSlash)
{
    PackageArchiveInstallMedia media(archive(), 0, macros);
    quint64 total = 0;
    EXPECT_EQ(media.listFiles(QStringLiteral("bin"), total), (QStringList{"a/b", "c", "Zed"}));
    EXPECT_EQ(total, 6u);
    EXPECT_EQ(media.totalSize(), 10u);
    EXPECT_EQ(media.listFiles(QString(), total).size(), 4);
    EXPECT_EQ(total, 10u);
}

TEST_F(MediaFixture, TheArchiveMediumReadsAPayloadAtAnOffset)
{
    PackageArchiveInstallMedia media(archive(0x1F00), 0x1F00, macros);
    QSignalSpy names(&media, &InstallMedia::extractingFile);
    media.extractFiles({QStringLiteral("a/b"), QStringLiteral("Zed")}, QStringLiteral("bin"), out());
    EXPECT_EQ(readFile(out() + QStringLiteral("/a/b")), QByteArray("ab"));
    EXPECT_EQ(readFile(out() + QStringLiteral("/Zed")), QByteArray("zzz"));
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names.at(0).at(0).toString(), QStringLiteral("b"));
}

TEST_F(MediaFixture, BothMediaInstallTheirFilesAndReportTheRunningTotal)
{
    for (int kind = 0; kind < 2; ++kind) {
        QDir(out()).removeRecursively();
        std::unique_ptr<InstallMedia> media;
        if (kind == 0)
            media = std::make_unique<FileStoreInstallMedia>(QStringLiteral("$(SrcDir)"), macros);
        else
            media = std::make_unique<PackageArchiveInstallMedia>(archive(), 0, macros);
        QSignalSpy totals(media.get(), &InstallMedia::extractedFile);
        // A name the archive lacks is passed over without a signal.
        const QStringList names{QStringLiteral("a/b"), QStringLiteral("c"), QStringLiteral("not-there"),
                                QStringLiteral("Zed")};
        if (kind == 1) {
            media->extractFiles(names, QStringLiteral("bin"), out());
        } else {
            EXPECT_THROW(media->extractFiles(names, QStringLiteral("bin"), out()), InstallException);
            media->extractFiles({QStringLiteral("Zed")}, QStringLiteral("bin"), out());
        }
        EXPECT_EQ(readFile(out() + QStringLiteral("/a/b")), QByteArray("ab")) << kind;
        EXPECT_EQ(readFile(out() + QStringLiteral("/c")), QByteArray("c")) << kind;
        EXPECT_EQ(readFile(out() + QStringLiteral("/Zed")), QByteArray("zzz")) << kind;
        QList<quint64> seen;
        for (const QList<QVariant> &signal : totals)
            seen.append(signal.at(0).toULongLong());
        EXPECT_EQ(seen, kind == 1 ? (QList<quint64>{2, 3, 6}) : (QList<quint64>{2, 3, 3})) << kind;
    }
}

TEST_F(MediaFixture, AFileTheRulesSkipStillAdvancesTheProgress)
{
    FileStoreInstallMedia media(QStringLiteral("$(SrcDir)"), macros);
    media.extractFiles({QStringLiteral("Zed")}, QStringLiteral("bin"), out());
    // Now the same file is there: no question, no copy, but the bytes still count.
    writeFile(out() + QStringLiteral("/c"), "different and newer");
    QFile::setPermissions(out() + QStringLiteral("/c"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    prompter.answers = {InstallButton::No};
    QSignalSpy totals(&media, &InstallMedia::extractedFile);
    media.extractFiles({QStringLiteral("Zed"), QStringLiteral("c")}, QStringLiteral("bin"), out());
    EXPECT_EQ(readFile(out() + QStringLiteral("/c")), QByteArray("different and newer"));
    ASSERT_EQ(totals.count(), 2);
    EXPECT_EQ(totals.at(1).at(0).toULongLong(), 4u);
    EXPECT_EQ(prompter.asked.size(), 1);
}

TEST_F(MediaFixture, LinksAreInstalledAsLinks)
{
    FileStoreInstallMedia media(QStringLiteral("$(SrcDir)"), macros);
    media.extractFiles({QStringLiteral("c"), QStringLiteral("link")}, QStringLiteral("bin"), out());
    const QFileInfo link(out() + QStringLiteral("/link"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(link.filePath()), QFileInfo(out() + QStringLiteral("/c")).absoluteFilePath());
    // Installing again replaces the link, never writes through it.
    media.extractFiles({QStringLiteral("link")}, QStringLiteral("bin"), out());
    EXPECT_TRUE(QFileInfo(out() + QStringLiteral("/link")).isSymLink());
}

TEST_F(MediaFixture, NamesThatLeaveTheDestinationAreRefused)
{
    writeFile(dir.filePath(QStringLiteral("victim")), "keep");
    FileStoreInstallMedia media(QStringLiteral("$(SrcDir)"), macros);
    QDir().mkpath(out());
    // A directory link below the destination must not carry a file out of it.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path()).constData(),
                        QFile::encodeName(out() + QStringLiteral("/escape")).constData()),
              0);
    for (const QString &name : {QStringLiteral("../victim"), QStringLiteral("/etc/passwd"),
                                QStringLiteral("a/../../victim"), QStringLiteral("escape/victim")}) {
        EXPECT_THROW(media.extractFiles({name}, QStringLiteral("bin"), out()), InstallException)
            << name.toStdString();
    }
    // An archive may hold such a name itself.
    PackageArchive evil;
    evil.addFile(tree() + QStringLiteral("/bin/c"), QStringLiteral("../victim"));
    evil.write(dir.filePath(QStringLiteral("evil.kxq")), 6);
    PackageArchiveInstallMedia evilMedia(dir.filePath(QStringLiteral("evil.kxq")), 0, macros);
    quint64 total = 0;
    EXPECT_EQ(evilMedia.listFiles(QString(), total), QStringList{QStringLiteral("../victim")});
    EXPECT_THROW(evilMedia.extractFiles({QStringLiteral("../victim")}, QString(), out()), InstallException);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("victim"))), QByteArray("keep"));
}

TEST_F(MediaFixture, FailuresNameTheFolderOrTheCopy)
{
    FileStoreInstallMedia media(QStringLiteral("$(SrcDir)"), macros);
    // A file where the folder should be.
    writeFile(out() + QStringLiteral("/a"), "in the way");
    try {
        media.extractFiles({QStringLiteral("a/b")}, QStringLiteral("bin"), out());
        FAIL() << "no exception";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create folder ") + out() + QStringLiteral("/a"));
    }
    try {
        media.extractFiles({QStringLiteral("gone")}, QStringLiteral("bin"), out());
        FAIL() << "no exception";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Cannot copy file ") + tree() + QStringLiteral("/bin/gone to ") + out());
    }
}

TEST_F(MediaFixture, AnArchiveThatCannotBeReadGivesItsText)
{
    writeFile(dir.filePath(QStringLiteral("broken.kxq")), "not an archive at all");
    try {
        PackageArchiveInstallMedia media(dir.filePath(QStringLiteral("broken.kxq")), 0, macros);
        FAIL() << "no exception";
    } catch (const InstallException &error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
    EXPECT_THROW(PackageArchiveInstallMedia(dir.filePath(QStringLiteral("absent.kxq")), 0, macros), InstallException);
}

TEST(InstallSystem, ArchitectureTextsFromTheMachineName)
{
    const struct {
        const char *machine;
        const char *text;
    } cases[] = {{"x86_64", "x64"}, {"i386", "x86"}, {"i686", "x86"}, {"i786", "unknown"},
                 {"aarch64", "unknown"}, {"", "unknown"}, {"x86", "unknown"}};
    for (const auto &c : cases)
        EXPECT_EQ(architectureForMachine(QString::fromLatin1(c.machine)), QString::fromLatin1(c.text)) << c.machine;
    EXPECT_FALSE(isWindows9x());
    EXPECT_EQ(isAdministrator(), ::geteuid() == 0);
#if defined(__x86_64__)
    EXPECT_EQ(osArchitecture(), QStringLiteral("x64"));
#endif
}
