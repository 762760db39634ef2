// The support report: a fixture installation whose manifest an independent CRC-32 script
// wrote, packages with changed and missing files, changed options and a dump, checked against
// a golden report; the manifest of the suite's own packaging tool read back; the report of a
// loaded solution with its build command lines.

#include "core/ApplicationPaths.h"
#include "core/Checksums.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "ide/editor/CodeEdit.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/CrashDumps.h"
#include "ide/shell/CrashHandler.h"
#include "ide/shell/SupportReport.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/ProgressLabel.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"
#include "testing/QtPrinters.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString kSupportData = QStringLiteral(TARVEX_TEST_DATA "/support");

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the independent manifest script; the entries follow its usage text.
bool makeManifest(const QString &root, const QStringList &entries)
{
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{kSupportData + QStringLiteral("/make_manifest.py"), root,
                                                        root + QStringLiteral("/bin/manifest.xml")}
                                                + entries);
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

QString crcText(const QString &path)
{
    quint32 crc = 0;
    fileCrc32(FilePath(path), crc);
    return QStringLiteral("0x%1").arg(crc, 8, 16, QLatin1Char('0'));
}

QString reportOf(KestWindow &window)
{
    QString text;
    QTextStream stream(&text);
    window.checkInstallation(stream);
    return text;
}

class SupportReportFixture : public MainWindowTest<TestKestWindow> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        ASSERT_TRUE(QDir().mkpath(installation() + QStringLiteral("/bin")));
        setApplicationPaths(QFile::encodeName(installation() + QStringLiteral("/bin/kestrum")).constData(), 1);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        setMacroSystem(nullptr);
        macros.reset();
    }
    QString installation() const { return dir.filePath(QStringLiteral("inst")); }
    QString packagesDirectory() const { return dir.filePath(QStringLiteral("packages")); }

    // The installed program files, the manifest written over them and then the changes the
    // report has to find.
    void buildInstallation()
    {
        const QString root = installation();
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/bin/kestrum"), "the program"));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/bin/kest.xml"), "<kest/>\n"));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/bin/changed.dat"), "original contents\n"));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/bin/short.dat"), "short\n"));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/include/io.h"), "#define P1OUT 0x21\n"));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/lib/gone.kxo"), "object"));
        QByteArray library(65536 + 7, '\0');
        for (int i = 0; i < library.size(); ++i)
            library[i] = char((i * 7 + i / 251) & 0xFF);
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/lib/libc.kxa"), library));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/html/index.htm"), "<html/>\n"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/html/images")));
        ASSERT_TRUE(makeManifest(root, {QStringLiteral("bin/kestrum"), QStringLiteral("bin/kest.xml"),
                                        QStringLiteral("bin/changed.dat"), QStringLiteral("bin/nocrc.dat-"),
                                        QStringLiteral("bin/bad.dat=0xZZ12"), QStringLiteral("=0x1"),
                                        QStringLiteral("bin/short.dat=0xabcd"), QStringLiteral("include/io.h"),
                                        QStringLiteral("lib/gone.kxo"), QStringLiteral("lib/libc.kxa"),
                                        QStringLiteral("html/index.htm"), QStringLiteral("html/images=0x12345678")}));
        ASSERT_TRUE(writeBytes(root + QStringLiteral("/bin/changed.dat"), "changed contents\n"));
        ASSERT_TRUE(QFile::remove(root + QStringLiteral("/lib/gone.kxo")));
    }

    // Two installed packages (one with changed, missing and skipped files, one intact) and one
    // only offered.
    void buildPackages()
    {
        const QString cpu = packagesDirectory() + QStringLiteral("/cpu");
        const QString board = packagesDirectory() + QStringLiteral("/board");
        ASSERT_TRUE(writeBytes(cpu + QStringLiteral("/include/f1.h"), "#pragma once\n"));
        ASSERT_TRUE(writeBytes(cpu + QStringLiteral("/include/f2.h"), "before\n"));
        ASSERT_TRUE(writeBytes(cpu + QStringLiteral("/CPU_F1_package.xml"), "<package/>\n"));
        ASSERT_TRUE(writeBytes(board + QStringLiteral("/board.js"), "// board\n"));
        const QString f2Before = crcText(cpu + QStringLiteral("/include/f2.h"));
        ASSERT_TRUE(writeBytes(cpu + QStringLiteral("/include/f2.h"), "after\n"));
        const QString installed =
            QStringLiteral("<packages>"
                           "<package name=\"CPU_F1\" title=\"F1 CPU Support\" version=\"1.2\" installation_directory=\"%1\">"
                           "<installed_file file_name=\"include/f1.h\" crc32=\"%2\"/>"
                           "<installed_file file_name=\"include/f2.h\" crc32=\"%3\"/>"
                           "<installed_file file_name=\"include/f3.h\" crc32=\"0x1\"/>"
                           "<installed_file file_name=\"CPU_F1_package.xml\" crc32=\"0x2\"/>"
                           "</package>"
                           "<package name=\"Board_X\" title=\"Example Board\" version=\"2.0\" installation_directory=\"%4\">"
                           "<installed_file file_name=\"board.js\" crc32=\"%5\"/>"
                           "</package></packages>")
                .arg(cpu, crcText(cpu + QStringLiteral("/include/f1.h")), f2Before, board,
                     crcText(board + QStringLiteral("/board.js")));
        const QString offered = QStringLiteral("<packages>"
                                               "<package name=\"CPU_F1\" title=\"F1 CPU Support\" version=\"1.3\"/>"
                                               "<package name=\"Lib_Y\" title=\"A Library\" version=\"0.9\"/>"
                                               "</packages>");
        ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("installed.xml")), installed.toUtf8()));
        ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("offered.xml")), offered.toUtf8()));
        packageSystem = std::make_unique<PackageSystem>();
        ASSERT_TRUE(packageSystem->loadDescriptionFile(dir.filePath(QStringLiteral("installed.xml")), true));
        ASSERT_TRUE(packageSystem->loadDescriptionFile(dir.filePath(QStringLiteral("offered.xml")), false));
    }

    void set(const char *key, const QString &text) { env->settings->findSetting(QLatin1String(key))->setValue(text); }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<PackageSystem> packageSystem;
};

} // namespace

TEST(SupportReportChecks, CrcTextsAreReadWithOrWithoutPrefixAndShownInUpperCase)
{
    struct Case {
        const char *text;
        bool valid;
        quint32 value;
    };
    const Case cases[] = {{"0x0000abcd", true, 0xABCD}, {"0XDEADBEEF", true, 0xDEADBEEF}, {"c1c080e2", true, 0xC1C080E2},
                          {"0x", false, 0},         {"0xZZ12", false, 0},         {"-1", false, 0},
                          {"0x123456789", false, 0}, {"12 34", false, 0},          {"", false, 0}};
    for (const Case &c : cases) {
        quint32 value = 0;
        EXPECT_EQ(parseCrc32Text(QLatin1String(c.text), value), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(crc32HexText(0xABCD), QStringLiteral("0x0000ABCD"));
    EXPECT_EQ(fileCheckText(FileCrcCheck::Modified, 0xABCD, 0xABCE),
              QStringLiteral(": MODIFIED (read 0x0000ABCD expected 0x0000ABCE)"));
}

TEST(SupportReportChecks, AnUnusableManifestIsNamedByItsStatus)
{
    QTemporaryDir dir;
    QList<ManifestEntry> entries;
    EXPECT_EQ(readInstallationManifest(dir.filePath(QStringLiteral("none.xml")), entries), QStringLiteral("NO MANIFEST FILE"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder.xml"))));
    EXPECT_EQ(readInstallationManifest(dir.filePath(QStringLiteral("folder.xml")), entries),
              QStringLiteral("CANNOT READ MANIFEST"));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("broken.xml")), "<manifest><file file_name=\"a\"></manifest>"));
    EXPECT_EQ(readInstallationManifest(dir.filePath(QStringLiteral("broken.xml")), entries),
              QStringLiteral("ERROR IN MANIFEST"));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("empty.xml")), "<manifest/>"));
    EXPECT_EQ(readInstallationManifest(dir.filePath(QStringLiteral("empty.xml")), entries), QString());
    QStringList lines;
    EXPECT_EQ(checkManifestEntries(dir.path(), entries, lines, nullptr), QString());
}

TEST(SupportReportChecks, TheManifestOfThePackagingToolChecksOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("bin/a.txt")), "hello\n"));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("lib/sub/b & c.kxa")), QByteArray(100000, 'b')));
    QProcess digestlist;
    digestlist.setWorkingDirectory(dir.path());
    digestlist.setStandardOutputFile(dir.filePath(QStringLiteral("manifest.xml")));
    digestlist.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/digestlist"),
                     {QStringLiteral("-manifest"), QStringLiteral("-recursive"), QStringLiteral("bin"), QStringLiteral("lib")});
    ASSERT_TRUE(digestlist.waitForFinished(60000));
    ASSERT_EQ(digestlist.exitCode(), 0);
    QList<ManifestEntry> entries;
    ASSERT_EQ(readInstallationManifest(dir.filePath(QStringLiteral("manifest.xml")), entries), QString());
    ASSERT_EQ(entries.size(), 2);
    QStringList lines;
    ReportProgress progress;
    EXPECT_EQ(checkManifestEntries(dir.path(), entries, lines, &progress), QStringLiteral("OK"));
    EXPECT_EQ(lines, QStringList());
    EXPECT_EQ(progress.done(), 2);

    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("bin/a.txt")), "hullo\n"));
    EXPECT_EQ(checkManifestEntries(dir.path(), entries, lines, nullptr), QStringLiteral("MODIFIED"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("bin/a.txt: MODIFIED (read 0x"))) << lines.first().toStdString();
}

TEST(SupportReportChecks, TheInstallationDateComesFromTheInstalledDirectories)
{
    QTemporaryDir dir;
    EXPECT_FALSE(installationDateOf(dir.path()).isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("lib"))));
    const QDateTime date = installationDateOf(dir.path());
    ASSERT_TRUE(date.isValid());
    EXPECT_LE(std::abs(date.secsTo(QDateTime::currentDateTime())), 600);
}

// The date is that of the installation the program runs from now, not of the first one it
// was asked about in this process (the whole test program sets several).
TEST_F(SupportReportFixture, TheInstallationDateFollowsTheInstallation)
{
    const QDateTime first = installationDate();
    ASSERT_TRUE(first.isValid());
    QTest::qWait(50);
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/bin")));
    setApplicationPaths(QFile::encodeName(other + QStringLiteral("/bin/kestrum")).constData(), 1);
    EXPECT_EQ(installationDate(), installationDateOf(other));
    EXPECT_GT(installationDate(), first);
    setApplicationPaths(QFile::encodeName(installation() + QStringLiteral("/bin/kestrum")).constData(), 1);
    EXPECT_EQ(installationDate(), first);
}

TEST_F(SupportReportFixture, MatchesTheGoldenReport)
{
    buildInstallation();
    buildPackages();
    set("Environment/Build/Keep Going On Error", QStringLiteral("Yes"));
    set("Environment/External Web Browser", QStringLiteral("firefox --new-window"));
    ASSERT_TRUE(writeBytes(crashDumpDirectory() + QStringLiteral("/1b2c.dmp"), "dump bytes"));

    TestKestWindow &w = make();
    w.setDisplayEnabled(true);
    w.setPackageSystem(packageSystem.get());
    const QString report = reportOf(w);

    QString golden = QString::fromUtf8(fileBytes(kSupportData + QStringLiteral("/report.txt")));
    golden.replace(QStringLiteral("@VARIANT@"), reportVariantText());
    golden.replace(QStringLiteral("@OS@"), reportOperatingSystemText());
    golden.replace(QStringLiteral("@INSTALLED@"), installationDateOf(installation()).toString(Qt::TextDate));
    golden.replace(QStringLiteral("@DUMPS@"), listCrashDumps().join(u'\n'));
    // The current date is the one thing the golden file cannot hold.
    QStringList lines = report.split(u'\n');
    const qsizetype now = lines.indexOf(QRegularExpression(QStringLiteral("^Current Date: .+")));
    ASSERT_GE(now, 0) << report.toStdString();
    const QDateTime current = QDateTime::fromString(lines.at(now).mid(14), Qt::TextDate);
    EXPECT_LE(std::abs(current.secsTo(QDateTime::currentDateTime())), 600) << lines.at(now).toStdString();
    lines[now] = QStringLiteral("Current Date: @NOW@");
    if (qEnvironmentVariableIsSet("TARVEX_WRITE_GOLDEN"))
        writeBytes(qEnvironmentVariable("TARVEX_WRITE_GOLDEN"), lines.join(u'\n').toUtf8());
    EXPECT_EQ(lines.join(u'\n').toStdString(), golden.toStdString());

    // The progress went through every item to its end, which takes the label away.
    EXPECT_EQ(w.buildController().progress().label(), nullptr);
}

TEST_F(SupportReportFixture, WithoutAManifestTheFileCheckIsSkipped)
{
    TestKestWindow &w = make();
    const QString report = reportOf(w);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Overview\n--------\nVersion: 3.1.2.2020020304.41266\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nSystem Files: NO MANIFEST FILE\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nEnvironment Options: OK\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nInstalled Packages: 0\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nCurrent Solution: NO SOLUTION LOADED\nInstallation Date: "))) << report.toStdString();
    for (const char *section : {"Modified System Files", "Modified Environment Options", "Installed Packages\n",
                                "Dump Files\n", "Build Command Lines", "Active Project"})
        EXPECT_FALSE(report.contains(QLatin1String(section))) << section;
}

TEST_F(SupportReportFixture, TheCommandOpensTheReportOfTheInstallationInAnEditor)
{
    buildInstallation();
    TestKestWindow &w = make();
    w.helpSupportReportClicked();
    CodeEdit *editor = w.editorController().activeCodeEdit(true);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->fileName().fileName().startsWith(QStringLiteral("Report")));
    // The same report as written straight, but for the clock.
    static const QRegularExpression clock(QStringLiteral("\nCurrent Date: [^\n]*"));
    const QString shown = editor->buffer().allText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Overview\n--------\nVersion: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nSystem Files: MODIFIED\n"))) << shown.toStdString();
    EXPECT_EQ(QString(shown).remove(clock), reportOf(w).remove(clock));
}

TEST_F(SupportReportFixture, ALoadedSolutionShowsItsProjectAndBuildCommandLines)
{
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/blinklib");
    for (const char *name : {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"}) {
        const QString target = dir.filePath(QStringLiteral("solution/") + QLatin1String(name));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(source + u'/' + QLatin1String(name), target)) << name;
    }
    defineSystemMacros(QStringLiteral(TARVEX_ROOT_DIR));
    definePackageDirectoryMacros(packagesDirectory());
    auto system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
    setProjectSystem(system.get());
    const QString solution = dir.filePath(QStringLiteral("solution/blinklib.kxp"));
    system->expandTemplatedProjects(solution, nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(system->root());
    ASSERT_TRUE(system->hasSolution());

    TestKestWindow &w = make();
    w.setDisplayEnabled(true);
    w.buildController().createBuilders();
    ProjectElement *blink = system->findProject(system->root(), QStringLiteral("Blink"));
    w.activeProjectChanged(blink);
    w.setBuildConfiguration(QStringLiteral("Debug"));
    w.refreshState();
    w.buildController().exportBuildCommands(blink, 0);
    const QStringList expected = w.exportedCommands;
    ASSERT_FALSE(expected.isEmpty());

    const QString report = reportOf(w);
    EXPECT_TRUE(report.contains(QStringLiteral("\nCurrent Solution: ") + solution + u'\n')) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nActive Project: Blink\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nActive Build Configuration: Debug\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\nBuild Command Lines\n-------------------\n") + expected.join(u'\n')
                                + QStringLiteral("\n\n")))
        << report.toStdString();

    window.reset();
    setProjectSystem(nullptr);
}
