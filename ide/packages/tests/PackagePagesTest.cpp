// The "dynamic://packages" pages and the documentation they are built from, compared byte for
// byte with golden pages (the scratch directory written as $ROOT), with the files a package
// installs written for real so the status page reads their CRCs (the recorded and expected
// values are Python crcmod's "crc-32-bzip2").
#include "ide/packages/PackagePages.h"
#include "ide/packages/PackageSystem.h"

#include "PackageTestSupport.h"

#include "core/PackageVersion.h"

#include <QDomDocument>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

QString goldenPath(const QString &name)
{
    return QStringLiteral(TARVEX_TEST_DATA "/pages/") + name;
}

// The golden pages are rewritten from what is built when TARVEX_UPDATE_GOLDEN is set.
void expectGolden(const QString &name, const QString &title, const QString &html, const QString &root)
{
    QString page = title + QLatin1Char('\n') + html + QLatin1Char('\n');
    page.replace(root, QStringLiteral("$ROOT"));
    if (qEnvironmentVariableIsSet("TARVEX_UPDATE_GOLDEN"))
        writeBytes(goldenPath(name), page.toUtf8());
    EXPECT_EQ(readBytes(goldenPath(name)), page.toUtf8()) << name.toStdString();
}

class PackagePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        root = scratch.path();
    }

    QString path(const QString &name) const { return root + QLatin1Char('/') + name; }

    // A description file whose $ROOT is the scratch directory, loaded into the registry.
    void load(const QString &name, QString xml, bool installed)
    {
        xml.replace(QStringLiteral("$ROOT"), root);
        ASSERT_TRUE(writeBytes(path(name), xml.toUtf8()));
        ASSERT_TRUE(system.loadDescriptionFile(path(name), installed));
    }

    void page(const QString &address)
    {
        system.packagePage(address, html, title);
    }

    QTemporaryDir scratch;
    QString root;
    PackageSystem system;
    QString html;
    QString title;
};

const char *const boardDescription = R"X(<packages>
<package name="board" version="1.2.3" title="Demo Board" type="board" author="Drevik" dependencies="core;lib"
  installation_directory="$ROOT/board" description="Files for the &lt;b&gt;demo&lt;/b&gt; board.">
  <file file_name="$ROOT/board/board.kxp" title="Board Solution"/>
  <file file_name="$ROOT/board/notes.txt" title="Notes"/>
  <file file_name="$ROOT/board/secret.txt" title="Hidden" group="(Internal)"/>
  <file file_name="$ROOT/board/guide.html" title="Guide" external-viewer="yes"/>
  <file file_name="$ROOT/board/future.html" title="Future" kestrum_versions="1:99.0"/>
  <group title="Examples">
    <file file_name="$ROOT/board/blink.c" title="Blink" dependencies="core;lib"/>
    <file file_name="$ROOT/board/uart.c" title="Uart &amp; more"/>
  </group>
  <file file_name="$ROOT/board/after.c" title="After Group"/>
  <link title="Maker" url="https://maker.example/board?a=1&amp;b=2"/>
  <files wildcard="html/*.htm*" group="Manuals"/>
  <documentation>
    <section name="Overview"><p>The <b>board</b> &amp; its parts.</p></section>
    <section name="Wiring">Pins <i>1</i>-4</section>
  </documentation>
  <targets>
    <category name="Value Line">
      <cpu name="MSP430G2553" alt_name="G2553"/>
      <cpu name="MSP430G2452"/>
    </category>
    <cpu name="MSP430F149"/>
  </targets>
  <trademark>MSP430 is a trademark.</trademark>
  <history>
    <version name="1.9"><description>Nine.</description></version>
    <version name="2.0"><description>Two <b>zero</b>.</description><description>Second line.</description></version>
    <version name="1.10"><description>Ten.</description></version>
  </history>
  <installed_file file_name="board.kxp" crc32="c1c080e2"/>
  <installed_file file_name="changed.c" crc32="c1c080e2"/>
  <installed_file file_name="gone.c" crc32="c1c080e2"/>
  <installed_file file_name="html/manual.htm" crc32="0"/>
  <installed_file file_name="html/broken.html" crc32="0"/>
  <installed_file file_name="packages/board_package.xml" crc32="0"/>
</package>
</packages>
)X";

const char *const otherDescriptions = R"X(<packages>
<package name="core" version="3.0" title="Core Support" type="core" installation_directory="$ROOT/core"
  dependents="board"/>
<package name="old" version="0.9" title="Old Board" type="board" installation_directory="$ROOT/old"/>
</packages>
)X";

const char *const offeredDescriptions = R"X(<packages>
<package name="core" version="3.1" title="Core Support" type="core"/>
<package name="lib" version="1.0" title="Library" type="library" description="A library." dependents="board">
  <file file_name="lib/lib.h" title="Header"/>
  <history><version name="1.0"><description>First.</description></version></history>
</package>
<package name="newboard" version="2.0" title="New Board" type="board" replaces="old"/>
</packages>
)X";

class PackagePagesFilesTest : public PackagePagesTest {
protected:
    void SetUp() override
    {
        PackagePagesTest::SetUp();
        ASSERT_TRUE(writeBytes(path("board/board.kxp"), "hello\n"));
        ASSERT_TRUE(writeBytes(path("board/changed.c"), "changed 203\n"));
        ASSERT_TRUE(writeBytes(path("board/html/manual.htm"),
                               "<html><head><title>Board &amp; Manual</title></head><body/></html>"));
        ASSERT_TRUE(writeBytes(path("board/html/broken.html"), "<html><title>Broken</title><p></html>"));
        QObject::connect(&system, &PackageSystem::documentedFileInstalled,
                         [this](PackageSystemPackageInfo *info, const QString &address, const QString &text,
                                const QString &group) {
                             announced.append(info->name + " | " + address + " | " + text + " | " + group);
                         });
        load("board_package.xml", boardDescription, true);
        load("others_package.xml", otherDescriptions, true);
        load("available_packages.xml", offeredDescriptions, false);
        for (QString &line : announced)
            line.replace(root, QStringLiteral("$ROOT"));
    }

    QStringList announced;
};

TEST_F(PackagePagesFilesTest, DocumentationPageOfAnInstalledPackage)
{
    page("dynamic://packages/docs/board");
    expectGolden("docs-board.html", title, html, root);
    EXPECT_EQ(announced, (QStringList{
                             "board | file:$ROOT/board/board.kxp | Board Solution | Solution Files",
                             "board | file:$ROOT/board/notes.txt | Notes | ZZ",
                             "board | external-file:$ROOT/board/guide.html | Guide | Package Documentation",
                             "board | file:$ROOT/board/blink.c?package_dependencies=core;lib | Blink | Examples",
                             "board | file:$ROOT/board/uart.c | Uart & more | Examples",
                             "board | file:$ROOT/board/after.c | After Group | Examples",
                             "board | $ROOT/board/html/broken.html | broken.html | Manuals",
                             "board | $ROOT/board/html/manual.htm | Board & Manual | Manuals",
                             "board | dynamic://packages/docs/board/history | Release Notes | Package Documentation",
                             "board | dynamic://packages/docs/board/Overview | Overview | Package Documentation",
                             "board | dynamic://packages/docs/board/Wiring | Wiring | Package Documentation",
                             "board | dynamic://packages/docs/board/Supported Targets | Supported Targets | Package "
                             "Documentation",
                         }));
    const PackageSystemPackageInfo *board = system.findPackage("board");
    EXPECT_TRUE(board->keywords.contains("msp430g2553"));
    EXPECT_TRUE(board->keywords.contains("g2553"));
    EXPECT_TRUE(board->keywords.contains("msp430f149"));
    EXPECT_EQ(board->trademarkNotes, QStringList{"MSP430 is a trademark."});
}

TEST_F(PackagePagesFilesTest, EntriesReleaseNotesAndVersionTexts)
{
    page("dynamic://packages/docs/board/Supported Targets");
    expectGolden("entry-targets.html", title, html, root);
    page("dynamic://packages/docs/board/Overview");
    expectGolden("entry-overview.html", title, html, root);
    page("dynamic://packages/docs/board/Missing");
    EXPECT_EQ(title, "Demo Board - Missing");
    EXPECT_TRUE(html.isEmpty());

    page("dynamic://packages/docs/board/history");
    expectGolden("history-board.html", title, html, root);
    EXPECT_LT(html.indexOf("<h4>2.0</h4>"), html.indexOf("<h4>1.10</h4>"));
    EXPECT_LT(html.indexOf("<h4>1.10</h4>"), html.indexOf("<h4>1.9</h4>"));

    const PackageSystemPackageInfo *board = system.findPackage("board");
    EXPECT_EQ(board->versionText("2.0"), "Two <b>zero</b>. Second line.");
    EXPECT_EQ(board->versionText("1.9"), "Nine.");
    EXPECT_EQ(board->versionText("1.2.3"), "");
    EXPECT_EQ(board->versionText("2"), "");
}

TEST_F(PackagePagesFilesTest, StatusPages)
{
    page("dynamic://packages/status/board");
    expectGolden("status-board.html", title, html, root);
    EXPECT_TRUE(html.contains("<font color=\"#ff0000\">Modified</font></td><td>0x00D407DE</td>"));
    EXPECT_TRUE(html.contains("<font color=\"#ff0000\">Removed</font></td><td></td>"));
    EXPECT_TRUE(html.contains("board.kxp</a></p></td><td>OK</td><td>0xC1C080E2</td>"));
    EXPECT_FALSE(html.contains("board_package.xml"));
    page("dynamic://packages/status/old");
    expectGolden("status-old.html", title, html, root);
    page("dynamic://packages/status/board/extra");
    EXPECT_TRUE(title.isEmpty());
    EXPECT_TRUE(html.isEmpty());
}

TEST_F(PackagePagesFilesTest, ListsAndPreinstallPages)
{
    page("dynamic://packages");
    expectGolden("installed.html", title, html, root);
    QString other;
    QString otherTitle;
    system.packagePage("dynamic://packages/elsewhere/board", other, otherTitle);
    EXPECT_EQ(other, html);
    EXPECT_EQ(otherTitle, title);

    page("dynamic://packages/all");
    expectGolden("all.html", title, html, root);

    // Only offered: its files lead to the page that offers it.
    page("dynamic://packages/docs/lib");
    expectGolden("docs-lib.html", title, html, root);
    page("dynamic://packages/preinstall/lib");
    expectGolden("preinstall-lib.html", title, html, root);

    for (const char *address : {"dynamic://packages/docs/nothing", "dynamic://packages/status/nothing",
                                "dynamic://packages/preinstall/nothing", "dynamic://packages/docs"}) {
        page(address);
        EXPECT_TRUE(title.isEmpty()) << address;
        EXPECT_TRUE(html.isEmpty()) << address;
    }
}

// The selection page's pane: one package's information, the totals, and why a list is empty.
TEST_F(PackagePagesFilesTest, InformationPane)
{
    expectGolden("pane-board.html", "board", packageInformationPane(*system.findPackage("board")), root);
    const QString lib = packageInformationPane(*system.findPackage("lib"));
    EXPECT_FALSE(lib.contains("Installed Version")) << "lib is only offered";
    EXPECT_TRUE(lib.contains("<b>Latest Version</b></p></td><td>1.0</td>"));
    const QString old = packageInformationPane(*system.findPackage("old"));
    EXPECT_FALSE(old.contains("Latest Version")) << "old is no longer offered";
    EXPECT_TRUE(old.contains("<b>Replaced By</b></p></td><td>New Board 2.0</td>"));
    EXPECT_TRUE(packageInformationPane(*system.findPackage("newboard")).contains("<b>Replaces</b></p></td><td>Old Board 0.9</td>"));

    const QString none = packageTotalsPane(system.packageList(), {});
    EXPECT_EQ(none.count("<tr><td>"), 3);
    const QString two = packageTotalsPane(system.packageList(), {system.findPackage("core"), system.findPackage("lib")});
    EXPECT_EQ(two.count("<tr><td>"), 6);
    expectGolden("pane-totals.html", "totals", two, root);

    expectGolden("pane-warning.html", "warning",
                 packageListWarningPane(true, "Kestrum", "https://downloads.drevik.example/packages") + "\n"
                     + packageListWarningPane(false, "Kestrum", QString()),
                 root);
}

TEST_F(PackagePagesTest, NothingInstalled)
{
    page("dynamic://packages/");
    EXPECT_EQ(title, "Installed Packages");
    EXPECT_TRUE(html.startsWith("<p><br/>No packages are currently installed.</p><h5>"));
}

TEST_F(PackagePagesTest, ReadingTwiceKeepsOneSetOfRows)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray(R"(<package name="p" installation_directory="/x">
        <file file_name="/x/a.html" title="A"/><history><version name="1.0"/></history>
        <targets><cpu name="C1"/></targets><trademark>T</trademark></package>)")));
    PackageSystemPackageInfo info;
    info.name = "p";
    int calls = 0;
    const DocumentedFileAnnouncer count = [&calls](PackageSystemPackageInfo *, const QString &, const QString &,
                                                   const QString &) { ++calls; };
    info.readDocumentation(document.documentElement(), true, count);
    const QString first = info.documentationGroups()->groups.value("Package Documentation");
    info.readDocumentation(document.documentElement(), true, count);
    EXPECT_EQ(info.documentationGroups()->groups.value("Package Documentation"), first);
    EXPECT_EQ(info.documentationGroups()->groups.size(), 1);
    EXPECT_EQ(info.documentationGroups()->entries.size(), 1);
    EXPECT_EQ(first.count("<tr>"), 3);
    EXPECT_EQ(info.keywords, QStringList{"c1"});
    EXPECT_EQ(info.trademarkNotes, QStringList{"T"});
    EXPECT_EQ(calls, 6);
    // Not installed: no announcements, the file leads to the preinstall page.
    info.readDocumentation(document.documentElement(), false, count);
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(info.documentationGroups()->groups.value("Package Documentation")
                    .startsWith("<tr><td><p><a href=\"dynamic://packages/preinstall/p\">A</a></p></td></tr>"));
}

// The pages are the IDE's own, where links that run commands are followed; a package's text
// keeps its web links but none that would act.
TEST_F(PackagePagesTest, PackageTextRunsNoCommands)
{
    load("acting_package.xml", R"X(<packages>
<package name="acting" version="1.0" title="Acting" installation_directory="$ROOT/acting"
  description="See &lt;a href='action://FileSave'&gt;this&lt;/a&gt; and &lt;a href=&quot;https://www.drevik.example/&quot;&gt;that&lt;/a&gt;">
  <link title="Run" url="sw://install-package/other"/>
  <link title="Web" url="https://www.drevik.example/web"/>
  <documentation><section name="Notes"><p><a href=" Project://evil.kxp">open</a> <img src="external-file:/bin/sh"/>
    <a href="https://www.drevik.example/ok">ok</a></p></section></documentation>
  <history><version name="1.0"><description><a href="action://Exit">bye</a></description></version></history>
</package>
</packages>
)X", true);
    QString all;
    for (const char *address : {"dynamic://packages/docs/acting", "dynamic://packages/docs/acting/Notes",
                                "dynamic://packages/docs/acting/history"}) {
        page(address);
        all += html;
    }
    for (const char *scheme : {"action:", "sw:", "Project:", "external-file:"})
        EXPECT_FALSE(all.contains(scheme, Qt::CaseInsensitive)) << scheme << "\n" << all.toStdString();
    EXPECT_TRUE(all.contains("href=\"https://www.drevik.example/\""));
    EXPECT_TRUE(all.contains("https://www.drevik.example/web"));
    EXPECT_TRUE(all.contains("<a href=\"https://www.drevik.example/ok\">ok</a>"));
    EXPECT_TRUE(all.contains(">bye</a>"));
}

TEST(PackageDependencyTest, DefaultsOfTheVersionText)
{
    const PackageDependency three("core", "3");
    EXPECT_EQ(three.major(), 3);
    EXPECT_EQ(three.minor(), 0);
    const PackageDependency letters("core", "x.y");
    EXPECT_EQ(letters.major(), 0);
    EXPECT_EQ(letters.minor(), 0);
}

} // namespace
