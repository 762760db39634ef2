// The registry end to end on real archives: refresh from installed descriptions and the cached
// list, installation with its questions and records (CRCs checked by Python's crcmod), removal,
// and archives that try to write or delete outside their directories.
#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageSystem.h"

#include "PackageTestSupport.h"

#include "core/Checksums.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace packagetest;

namespace {

// Answers the registry's questions from a script and records what it was shown.
class ScriptedHost : public PackageSystemHost {
public:
    void showMessage(const QString &, const QString &heading, const QString &text) override
    {
        messages.append(heading + " | " + text);
    }
    bool askOkCancel(const QString &, const QString &heading, const QString &text) override
    {
        messages.append(heading + " | " + text);
        return okAnswers.isEmpty() ? false : okAnswers.takeFirst();
    }
    int askCheck(const QString &, const QString &text, int buttons, int) override
    {
        questions.append(text);
        EXPECT_EQ(buttons, 307);
        return checkAnswers.isEmpty() ? AnswerCancel : checkAnswers.takeFirst();
    }
    bool chooseDirectory(const QString &caption, const QString &start, QString &chosen) override
    {
        messages.append("choose | " + caption + " | " + start);
        chosen = chosenDirectory;
        return !chosenDirectory.isEmpty();
    }
    QStringList chooseFiles(const QString &caption, const QString &accept, const QString &name, const QString &pattern,
                            const QString &) override
    {
        messages.append(caption + " | " + accept + " | " + name + " | " + pattern);
        return files;
    }
    void showNote(const QString &text) override { notes.append(text); }
    bool hasSolution() override { return !solution.isEmpty(); }
    QString solutionPath() override { return solution; }
    bool queryCloseSolution(const QString &reason) override
    {
        messages.append("close | " + reason);
        return true;
    }
    void loadSolution(const QString &path) override { messages.append("load | " + path); }
    void viewPackages() override { messages.append("view packages"); }
    void download(const QString &url, const QString &, std::function<void()> finished) override
    {
        downloads.append(url);
        finished();
    }

    QStringList messages, questions, notes, downloads, files;
    QList<bool> okAnswers;
    QList<int> checkAnswers;
    QString chosenDirectory;
    QString solution;
};

class PackageInstallationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_macros = std::make_unique<MacroSystem>();
        setMacroSystem(m_macros.get());
        m_system = std::make_unique<PackageSystem>(nullptr, &m_host);
        m_system->setPackagesDirectory(path("P"));
    }
    void TearDown() override
    {
        m_system.reset();
        setMacroSystem(nullptr);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A package archive from (name, bytes, time, mode) rows, written by our own writer.
    QString makePackage(const QString &file, const QList<std::tuple<QString, QByteArray, std::int64_t, int>> &rows)
    {
        PackageArchive archive;
        int i = 0;
        for (const auto &[name, bytes, time, mode] : rows) {
            const QString source = path("stage/" + QString::number(i++));
            writeBytes(source, bytes, time, mode);
            archive.addFile(source, name);
        }
        archive.setVersion(2);
        archive.write(path(file), 7);
        return path(file);
    }

    static QByteArray description(const QString &attributes)
    {
        return ("<?xml version=\"1.0\"?>\n<root><package " + attributes + "/></root>\n").toLatin1();
    }

    QStringList installedNames(const QString &descriptionFile)
    {
        QDomDocument document;
        EXPECT_TRUE(parsePackageXml(readBytes(descriptionFile), document));
        QStringList rows;
        QDomElement package = document.documentElement().firstChildElement("package");
        for (QDomElement e = package.firstChildElement("installed_file"); !e.isNull();
             e = e.nextSiblingElement("installed_file"))
            rows.append(e.attribute("file_name") + "=" + e.attribute("crc32"));
        return rows;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MacroSystem> m_macros;
    ScriptedHost m_host;
    std::unique_ptr<PackageSystem> m_system;
};

TEST_F(PackageInstallationTest, InstallsRecordsCrcsRegistersAndRemovesAgain)
{
    const QString archive = makePackage(
        "lib.kxq", {{"lib/b.h", "int b;\n", 1600000000, 0444},
                    {"lib/deep/er/a.c", "int a = 1;\n", 1600000000, 0644},
                    {"lib_package.xml", description("name=\"lib\" version=\"1.2\" "
                                                    "installation_directory=\"$(PackagesDir)/targets/lib\""),
                     1600000000, 0644}});
    int installed = 0;
    QList<std::pair<int, int>> progress;
    QObject::connect(m_system.get(), &PackageSystem::packageInstalled, [&](PackageSystemPackageInfo *) { ++installed; });
    QObject::connect(m_system.get(), &PackageSystem::progress,
                     [&](int total, int done) { progress.append({total, done}); });
    ASSERT_TRUE(m_system->installPackages(archive, "ignored", true)) << m_host.messages.join("\n").toStdString();
    EXPECT_EQ(m_host.notes, QStringList({"Installed package 'lib'"}));
    EXPECT_EQ(installed, 1);
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 3}}));
    const QString target = path("P/targets/lib");
    EXPECT_EQ(readBytes(target + "/lib/deep/er/a.c"), "int a = 1;\n");
    EXPECT_FALSE(ownerWritable(target + "/lib/b.h"));
    EXPECT_FALSE(QFileInfo::exists(target + "/lib_package.xml"));
    EXPECT_EQ(QFileInfo(target + "/lib/b.h").lastModified().toSecsSinceEpoch(), 1600000000);

    // The records, in name order, with CRCs that Python's crcmod agrees with.
    const QStringList rows = installedNames(path("P/packages/lib_package.xml"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].section('=', 0, 0), "lib/b.h");
    EXPECT_EQ(rows[1].section('=', 0, 0), "lib/deep/er/a.c");
    EXPECT_EQ(rows[2], "packages/lib_package.xml=0x0");
    const ProcessResult crc = run(python(), {"-c",
                                             "import crcmod,sys\n"
                                             "f=crcmod.predefined.mkCrcFun('crc-32-bzip2')\n"
                                             "for p in sys.argv[1:]: print('0x%x' % f(open(p,'rb').read()))\n",
                                             target + "/lib/b.h", target + "/lib/deep/er/a.c"});
    ASSERT_EQ(crc.status, 0) << crc.err.constData();
    EXPECT_EQ(QString::fromLatin1(crc.out).split('\n', Qt::SkipEmptyParts),
              QStringList({rows[0].section('=', 1), rows[1].section('=', 1)}));

    PackageSystemPackageInfo *info = m_system->findPackage("lib");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version().toString(), "1.2");
    EXPECT_EQ(m_system->findPackage("Lib"), nullptr);
    EXPECT_TRUE(info->modifiedFiles().isEmpty());
    writeBytes(target + "/lib/deep/er/a.c", "changed");
    EXPECT_EQ(info->modifiedFiles(), QStringList({"lib/deep/er/a.c"}));

    // A refresh finds it again from its installed description.
    m_system->refreshPackageList(false);
    info = m_system->findPackage("lib");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->installedFiles.size(), 3);

    writeBytes(target + "/lib/keep.txt", "not ours");
    int removed = 0;
    QObject::connect(m_system.get(), &PackageSystem::packageRemoved, [&](PackageSystemPackageInfo *) { ++removed; });
    m_system->removePackage("lib");
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(info->version().isNull());
    EXPECT_EQ(filesBelow(path("P/targets")), QStringList({"frequencies.xml", "lib/lib/keep.txt"}));
    EXPECT_FALSE(QFileInfo::exists(target + "/lib/deep"));
    EXPECT_FALSE(QFileInfo::exists(path("P/packages/lib_package.xml")));
}

TEST_F(PackageInstallationTest, EqualTimesAreKeptNewerFilesAskAndNoToAllSkipsTheRest)
{
    QDir().mkpath(path("P"));
    writeBytes(path("P/same.txt"), "mine", 1600000000);
    writeBytes(path("P/newer1.txt"), "mine1", 1700000000);
    writeBytes(path("P/newer2.txt"), "mine2", 1700000000);
    writeBytes(path("P/older.txt"), "mine3", 1500000000);
    const QString archive = makePackage("p.kxq", {{"same.txt", "theirs", 1600000000, 0644},
                                                  {"newer1.txt", "theirs1", 1600000000, 0644},
                                                  {"newer2.txt", "theirs2", 1600000000, 0644},
                                                  {"older.txt", "theirs3", 1600000000, 0644},
                                                  {"p_package.xml", description("name=\"p\" version=\"1\""),
                                                   1600000000, 0644}});
    m_host.checkAnswers = {AnswerNoToAll};
    ASSERT_TRUE(m_system->installPackages(archive, "p", false));
    EXPECT_EQ(m_host.questions.size(), 1);
    EXPECT_TRUE(m_host.questions[0].contains("<i>" + path("P/newer1.txt") + "</i> exists and is dated later"));
    EXPECT_EQ(readBytes(path("P/same.txt")), "mine");
    EXPECT_EQ(readBytes(path("P/newer1.txt")), "mine1");
    EXPECT_EQ(readBytes(path("P/newer2.txt")), "mine2");
    EXPECT_EQ(readBytes(path("P/older.txt")), "theirs3");
    const QStringList rows = installedNames(path("P/packages/p_package.xml"));
    // The kept file is recorded with its own CRC ("mine"), not the archive's.
    EXPECT_TRUE(rows.contains("same.txt=0x" + QString::number(crc32(static_cast<const void *>("mine"), std::size_t(4)), 16))) << rows.join(",").toStdString();
    EXPECT_TRUE(m_host.notes.isEmpty());
}

TEST_F(PackageInstallationTest, CancellingLeavesThePreviousVersionIntact)
{
    QDir().mkpath(path("P"));
    writeBytes(path("P/first.txt"), "old first", 1500000000);
    writeBytes(path("P/later.txt"), "old later", 1900000000);
    const QString archive = makePackage("p.kxq", {{"first.txt", "new first", 1600000000, 0644},
                                                  {"new/dir/file.txt", "new", 1600000000, 0644},
                                                  {"later.txt", "new later", 1600000000, 0644}});
    m_host.checkAnswers = {AnswerCancel};
    EXPECT_FALSE(m_system->installPackages(archive, "p", true));
    EXPECT_TRUE(m_host.messages.contains("Package installation cancelled | The package installation was cancelled."));
    EXPECT_EQ(readBytes(path("P/first.txt")), "old first");
    EXPECT_FALSE(QFileInfo::exists(path("P/new")));
    EXPECT_EQ(filesBelow(path("P")), QStringList({"first.txt", "later.txt", "targets/frequencies.xml"}));
    EXPECT_TRUE(m_host.notes.isEmpty());
}

TEST_F(PackageInstallationTest, CompatibilityWarningsAndPackagesWithoutDescription)
{
    const struct {
        const char *versions;
        QStringList warnings;
    } cases[] = {
        {"9", {}},
        {"", {}},
        {":3.2", {}},
        {"5:3.1", {"<p>The package you are installing is incompatible with this release of Tarvex.</p>"}},
        {"9:3.2", {"<p>The package you are installing is incompatible with this release of Tarvex - version 3.2 only "
                   "is required.</p>"}},
    };
    for (const auto &c : cases) {
        m_host.messages.clear();
        const QString archive = makePackage(
            "c.kxq", {{"c_package.xml", description(QString("name=\"c\" kestrum_versions=\"%1\"").arg(c.versions)),
                       1600000000, 0644}});
        m_host.okAnswers = {false};
        const bool ok = m_system->installPackages(archive, "c", false);
        EXPECT_EQ(ok, c.warnings.isEmpty()) << c.versions;
        QStringList shown;
        for (const QString &m : m_host.messages)
            shown.append(m.section(" | ", 1).section("</p><p>We recommend", 0, 0) + "</p>");
        EXPECT_EQ(shown, c.warnings) << c.versions;
        if (!c.warnings.isEmpty()) {
            EXPECT_TRUE(m_host.messages[0].startsWith("Installing incompatible package | "));
        }
    }
    const QString plain = makePackage("plain.kxq", {{"docs/readme.txt", "hello", 1600000000, 0644}});
    EXPECT_TRUE(m_system->installPackages(plain, "plain", true));
    EXPECT_EQ(readBytes(path("P/docs/readme.txt")), "hello");
    EXPECT_EQ(m_system->findPackage("plain"), nullptr);
    EXPECT_EQ(m_host.notes.last(), "Installed package 'plain'");
}

TEST_F(PackageInstallationTest, MaliciousArchivesWriteAndDeleteNothingOutside)
{
    QDir().mkpath(path("outside"));
    writeBytes(path("outside/victim.txt"), "precious");
    QDir().mkpath(path("P/pkgdir"));
    ASSERT_EQ(::symlink(QFile::encodeName(path("outside")).constData(),
                        QFile::encodeName(path("P/pkgdir/link")).constData()), 0);
    const QByteArray names[] = {"../outside/evil.txt", "/tmp/tarvex-evil-absolute.txt", "a/../../outside/evil.txt",
                                "pkgdir/link/evil.txt"};
    for (const QByteArray &name : names) {
        m_host.messages.clear();
        writeBytes(path("evil.kxq"),
                   version2File(version2Body({{"good.txt", "good"}, {name, "evil"}})));
        EXPECT_FALSE(m_system->installPackages(path("evil.kxq"), "evil", true)) << name.constData();
        ASSERT_EQ(m_host.messages.size(), 1);
        EXPECT_TRUE(m_host.messages[0].startsWith("Installation failed | Package installation error: archive entry "))
            << m_host.messages[0].toStdString();
        EXPECT_TRUE(m_host.messages[0].contains(QString::fromLatin1(name)));
        // The good entry before it was rolled back as well.
        EXPECT_FALSE(QFileInfo::exists(path("P/good.txt")));
    }
    EXPECT_EQ(filesBelow(path("outside")), QStringList({"victim.txt"}));
    EXPECT_FALSE(QFileInfo::exists("/tmp/tarvex-evil-absolute.txt"));

    // An installed description that records files outside its directory deletes none of them.
    QDir().mkpath(path("P/packages"));
    writeBytes(path("P/packages/x_package.xml"),
               description("name=\"x\" version=\"1\" installation_directory=\"" + path("P/pkgdir") + "\"")
                   .replace("/>", "><installed_file file_name=\"../../outside/victim.txt\" crc32=\"0x1\"/>"
                                  "<installed_file file_name=\"link/victim.txt\" crc32=\"0x1\"/>"
                                  "<installed_file file_name=\"/" + path("outside/victim.txt").toLatin1() +
                                  "\" crc32=\"0x1\"/></package>"));
    m_system->refreshPackageList(false);
    ASSERT_NE(m_system->findPackage("x"), nullptr);
    m_system->removePackage("x");
    EXPECT_EQ(readBytes(path("outside/victim.txt")), "precious");
    EXPECT_TRUE(QFileInfo(path("P/pkgdir")).isDir());
}

TEST_F(PackageInstallationTest, RefreshReadsTheCachedListAndDefersWhileAsked)
{
    QDir().mkpath(path("P/downloads"));
    writeBytes(path("P/downloads/available_packages.xml"),
               "<list><package name=\"lib\" version=\"2.0\"/><package name=\"other\" version=\"1.0\" "
               "kestrum_versions=\"4:1.0-\"/><package name=\"new\" version=\"1.0\"/></list>");
    const QString archive = makePackage(
        "lib.kxq", {{"lib_package.xml", description("name=\"lib\" version=\"1.0\""), 1600000000, 0644}});
    ASSERT_TRUE(m_system->installPackages(archive, "lib", false));
    int changed = 0;
    QObject::connect(m_system.get(), &PackageSystem::packageListChanged, [&] { ++changed; });
    m_system->refreshPackageList(false);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(m_host.downloads.last(), "https://cdn.drevik.example/msp430/packages/available_packages.xml");
    EXPECT_EQ(m_system->findPackage("lib")->status(), PackageSystemPackageInfo::UpdateAvailable);
    EXPECT_EQ(PackageSystem::statusLink(*m_system->findPackage("lib")),
              "<a href=\"sw://update-package/lib\">Update Available</a>");
    EXPECT_EQ(PackageSystem::statusLink(*m_system->findPackage("new")), "Not Installed");
    EXPECT_EQ(m_system->findPackage("other"), nullptr);
    EXPECT_TRUE(m_system->anyInstalled());
    const QList<PackageSearchHit> hits = m_system->search("NEW");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].url, "dynamic://packages/docs/new");
    EXPECT_EQ(hits[0].category, "Packages");

    m_system->setRefreshDeferred(true);
    PackageSystemPackageInfo *held = m_system->findPackage("lib");
    m_system->refreshPackageList(true);
    EXPECT_EQ(m_system->findPackage("lib"), held);
    m_system->setRefreshDeferred(false);
    EXPECT_NE(m_system->findPackage("lib"), nullptr);
    EXPECT_EQ(m_system->refreshTimer()->interval(), 86400000);
    EXPECT_TRUE(m_system->refreshTimer()->isActive());
}

TEST_F(PackageInstallationTest, InteractiveInstallationReportsTheCountAndUsesTheDialogTexts)
{
    m_host.files = {makePackage("a.kxq", {{"a.txt", "a", 1600000000, 0644}}),
                    makePackage("b.kxq", {{"../b.txt", "b", 1600000000, 0644}}),
                    makePackage("c.kxq", {{"c.txt", "c", 1600000000, 0644}})};
    m_host.solution = "/work/s.kxp";
    m_system->installPackageFiles();
    EXPECT_EQ(m_host.messages.first(), "Install Target Support Packages | &Install | Support Package Files | *.kxq;*.kxr");
    EXPECT_EQ(m_host.notes.last(), "Installed 3 packages");
    EXPECT_EQ(readBytes(path("P/c.txt")), "c");
    EXPECT_EQ(m_host.messages.mid(m_host.messages.size() - 3),
              QStringList({"close | Install Package", "load | /work/s.kxp", "view packages"}));
}

TEST_F(PackageInstallationTest, ChosenDirectoriesAndTheirMacros)
{
    const QString archive = makePackage(
        "d.kxq", {{"inc/d.h", "d", 1600000000, 0644},
                  {"d_package.xml",
                   description("name=\"d\" version=\"1\" installation_directory=\"$(PackagesDir)/d\" "
                               "installation_directory_prompt=\"Where to?\" "
                               "installation_directory_global_macro_name=\"D_DIR\""),
                   1600000000, 0644}});
    EXPECT_FALSE(m_system->installPackages(archive, "d", true));
    EXPECT_EQ(m_host.messages, QStringList({"choose | Where to? | " + path("P") + "/d",
                                            "Installation cancelled | Package installation cancelled."}));
    QDir().mkpath(path("chosen"));
    m_host.chosenDirectory = path("chosen");
    ASSERT_TRUE(m_system->installPackages(archive, "d", true));
    EXPECT_EQ(readBytes(path("chosen/inc/d.h")), "d");
    EXPECT_EQ(m_macros->globalMacros().value("D_DIR"), path("chosen"));
    // A package may not redefine the system's own macros.
    const QString hostile = makePackage(
        "h.kxq", {{"h_package.xml",
                   description("name=\"h\" installation_directory=\"" + path("elsewhere") +
                               "\" installation_directory_global_macro_name=\"PackagesDir\""),
                   1600000000, 0644}});
    ASSERT_TRUE(m_system->installPackages(hostile, "h", true));
    EXPECT_EQ(m_macros->systemMacro("PackagesDir"), path("P"));
    EXPECT_FALSE(m_macros->globalMacros().contains("PackagesDir"));
}

TEST_F(PackageInstallationTest, FiveThousandFilesInstallWithCrcsPythonAgreesWithAndRemoveCompletely)
{
    PackageArchive out;
    QDir().mkpath(path("many"));
    for (int i = 0; i < 5000; ++i) {
        const QString name = QString("d%1/e%2/f%3.c").arg(i % 7).arg(i % 13).arg(i);
        writeBytes(path("many/" + name), QByteArray::number(i * 7919) + "\n", 1600000000 + i, 0644);
        out.addFile(path("many/" + name), name);
    }
    writeBytes(path("many_package.xml"), description("name=\"many\" version=\"1.0\""));
    out.addFile(path("many_package.xml"), "many_package.xml");
    out.setVersion(2);
    out.write(path("many.kxq"), 7);
    ASSERT_TRUE(m_system->installPackages(path("many.kxq"), "many", true)) << m_host.messages.join("\n").toStdString();

    // Every recorded CRC against Python's crcmod over the installed file.
    const QString script = "import crcmod,sys,xml.dom.minidom\n"
                           "f=crcmod.predefined.mkCrcFun('crc-32-bzip2')\n"
                           "d=xml.dom.minidom.parse(sys.argv[1])\n"
                           "bad=0\n"
                           "rows=d.getElementsByTagName('installed_file')\n"
                           "for e in rows:\n"
                           "  n=e.getAttribute('file_name')\n"
                           "  if n.startswith('packages/'): continue\n"
                           "  if '0x%x' % f(open(sys.argv[2]+'/'+n,'rb').read()) != e.getAttribute('crc32'): bad+=1\n"
                           "print(len(rows), bad)\n";
    const ProcessResult checked = run(python(), {"-c", script, path("P/packages/many_package.xml"), path("P")});
    ASSERT_EQ(checked.status, 0) << checked.err.constData();
    EXPECT_EQ(checked.out, "5001 0\n");

    m_system->removePackage("many");
    EXPECT_EQ(filesBelow(path("P")), QStringList({"targets/frequencies.xml"}));
}

TEST_F(PackageInstallationTest, SettingsDecideWhetherARefreshDownloadsAndWhere)
{
    setRootUserDirectory(path("home"));
    {
        EnvironmentSettings settings;
        settings.defineSettings();
        settings.setSaveEnabled(false);
        settings.setting(EnvironmentSettings::InternetCheckPackages)->setValue(false);
        int changed = 0;
        QObject::connect(m_system.get(), &PackageSystem::packageListChanged, [&] { ++changed; });
        m_host.downloads.clear();
        m_system->refreshPackageList();
        EXPECT_EQ(changed, 1);
        EXPECT_TRUE(m_host.downloads.isEmpty());
        ASSERT_TRUE(m_system->installPackages(
            makePackage("i.kxq", {{"i_package.xml", description("name=\"i\" version=\"1\""), 1600000000, 0644}}), "i",
            false));
        changed = 0;
        QMetaObject::invokeMethod(m_system->refreshTimer(), "timeout");
        EXPECT_EQ(changed, 2);
        EXPECT_TRUE(m_host.downloads.isEmpty());
        // The package manager's refresh downloads anyway, from the configured source with its macros.
        m_macros->setGlobalMacro("Mirror", "http://127.0.0.1:8000/mirror");
        settings.setting(EnvironmentSettings::PackageSourceURL)->setValue(QString("$(Mirror)/msp430"));
        m_system->refreshPackageList(true);
        EXPECT_EQ(m_host.downloads, QStringList({"http://127.0.0.1:8000/mirror/msp430/available_packages.xml"}));
        settings.setting(EnvironmentSettings::PackageSourceURL)->setValue(QString());
        settings.setting(EnvironmentSettings::PackageUseContentDeliveryNetwork)->setValue(false);
        EXPECT_EQ(m_system->packageSourceUrl(), "https://downloads.drevik.example/msp430/packages");
    }
    setRootUserDirectory(QString());
}

TEST_F(PackageInstallationTest, UndefinedMacrosAndAMissingPackagesDirectoryInstallNothing)
{
    const QString archive = makePackage(
        "u.kxq", {{"u.txt", "u", 1600000000, 0644},
                  {"u_package.xml", description("name=\"u\" installation_directory=\"$(NoSuchMacro)/u\""),
                   1600000000, 0644}});
    EXPECT_FALSE(m_system->installPackages(archive, "u", true));
    EXPECT_EQ(m_host.messages,
              QStringList({"Installation failed | Package installation error: cannot install into the directory "
                           "\"$(NoSuchMacro)/u\""}));
    PackageSystem unset(nullptr, &m_host);
    EXPECT_FALSE(unset.installPackages(makePackage("plain.kxq", {{"p.txt", "p", 1600000000, 0644}}), "plain", true));
    EXPECT_FALSE(QFileInfo::exists("/p.txt"));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/p.txt"));
}

} // namespace
