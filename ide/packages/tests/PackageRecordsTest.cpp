// Versions, ranges, records and the package list read from descriptions.
#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageDescriptionFile.h"
#include "core/PackageVersion.h"

#include "PackageTestSupport.h"

#include "core/HException.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

TEST(PackageVersion, ParsesComparesAndPrints)
{
    const struct {
        const char *text;
        int major, minor, revision;
        const char *tag;
        int build;
    } parses[] = {
        {"3.1", 3, 1, -1, "", -1},
        {"3.1.2.beta.7", 3, 1, 2, "beta", 7},
        {"3..1", 3, 1, -1, "", -1},
        {"x.2", 0, 2, -1, "", -1},
        {"", -1, -1, -1, "", -1},
    };
    for (const auto &p : parses) {
        const PackageVersion v = PackageVersion::parse(p.text);
        EXPECT_EQ(v.major(), p.major) << p.text;
        EXPECT_EQ(v.minor(), p.minor) << p.text;
        EXPECT_EQ(v.revision(), p.revision) << p.text;
        EXPECT_EQ(v.tag(), p.tag) << p.text;
        EXPECT_EQ(v.build(), p.build) << p.text;
    }
    const struct {
        const char *a, *b;
        int sign;
    } compares[] = {
        {"3.1", "3.1.5", 0}, {"3.1.2", "3.1.10", -1}, {"3.1.2.x.4", "3.1.2.y.5", -1},
        {"3.1.2.x.4", "3.1.2.z.4", 0}, {"2", "3.0", -1}, {"", "0.1", -1},
    };
    for (const auto &c : compares)
        EXPECT_EQ(PackageVersion::compare(PackageVersion::parse(c.a), PackageVersion::parse(c.b)), c.sign)
            << c.a << " vs " << c.b;
    EXPECT_EQ(PackageVersion::parse("3.1.2.beta.7").toString(true, true, true), "3.1.2.beta.7");
    EXPECT_EQ(PackageVersion::parse("3.1.2.beta.7").toString(), "3.1.2");
    EXPECT_EQ(PackageVersion::parse("3.1.2").toString(false), "3.1");
    EXPECT_TRUE(PackageVersion().isNull());
}

TEST(PackageVersionRange, ContainsAndPrints)
{
    const PackageVersionRange r = PackageVersionRange::parse("3.0-3.1");
    for (const char *inside : {"3.0.9", "3.1", "3.1.7", "3.0"})
        EXPECT_TRUE(r.contains(PackageVersion::parse(inside))) << inside;
    for (const char *outside : {"2.9", "3.2"})
        EXPECT_FALSE(r.contains(PackageVersion::parse(outside))) << outside;
    const struct {
        const char *text, *shown;
    } texts[] = {{"3.0-3.1", "3.0 to 3.1"}, {"3.1.2", "3.1.2 only"}, {"3.0-", "3.0 or later"},
                 {"-2.9", "2.9 or earlier"}, {"", ""}};
    for (const auto &t : texts)
        EXPECT_EQ(PackageVersionRange::parse(t.text).toString(), t.shown) << t.text;
    EXPECT_EQ(PackageVersionRange().toString(), "");
    EXPECT_FALSE(isOutsideIdeVersion(PackageVersionRange::parse("3.1")));
    EXPECT_TRUE(isOutsideIdeVersion(PackageVersionRange::parse("3.2")));
    const PackageDependency three("core", "3");
    EXPECT_EQ(three.major(), 3);
    EXPECT_EQ(three.minor(), 0);
    const PackageDependency full("core", "2.7.1");
    EXPECT_EQ(full.major(), 2);
    EXPECT_EQ(full.minor(), 7);
}

QDomElement parse(QDomDocument &document, const QString &text)
{
    EXPECT_TRUE(parsePackageXml(text.toLatin1(), document)) << text.toStdString();
    return document.documentElement();
}

TEST(PackageRecords, StatusTitlesAndSearch)
{
    QDomDocument installed, available;
    PackageList list;
    list.readPackages(parse(installed, R"(<packages>
        <package name="a" version="1.2" title="Shared"/>
        <package name="b" version="1.3" title="Shared"/>
        <package name="old" version="1.0" cpu_manufacturer="Acme" cpu_name="X1"/>
        <package name="brd" version="2.0" board_name="Eval Board" cpu_manufacturer="Acme"/>
      </packages>)"), true, true, true);
    list.readPackages(parse(available, R"(<packages>
        <package name="a" version="1.3"/><package name="b" version="1.2"/>
        <package name="c" version="3.0" title="Shared" replaces="old"><history>fixed the widget</history></package>
      </packages>)"), false, true, true);
    const struct {
        const char *name;
        int status;
        const char *statusName;
    } statuses[] = {{"a", 2, "Update Available"}, {"b", 1, "Installed"}, {"c", 0, "Not Installed"}};
    for (const auto &s : statuses) {
        EXPECT_EQ(list.find(s.name)->status(), s.status) << s.name;
        EXPECT_EQ(list.find(s.name)->statusName(), s.statusName) << s.name;
    }
    EXPECT_TRUE(list.anyUpdateAvailable());
    EXPECT_EQ(list.find("a")->displayTitle(), "Shared v1");
    EXPECT_EQ(list.find("c")->displayTitle(), "Shared v3");
    EXPECT_EQ(list.find("old")->displayTitle(), "Acme X1 CPU Support Package");
    EXPECT_EQ(list.find("brd")->title, "Acme Eval Board Support Package");
    EXPECT_EQ(list.find("brd")->typeKeyword(), "board");
    EXPECT_EQ(list.find("brd")->boardManufacturer, "Acme");
    EXPECT_EQ(list.find("A"), nullptr);
    EXPECT_EQ(list.find("a")->archiveFileName, "a.kxq");
    EXPECT_TRUE(list.find("old")->matches("leg"));
    EXPECT_TRUE(list.find("old")->matches("Legacy"));
    EXPECT_FALSE(list.find("a")->matches("leg"));
    EXPECT_TRUE(list.find("c")->matches("WIDGET"));
    EXPECT_TRUE(list.find("brd")->matches("eval"));
    EXPECT_TRUE(matchesAllWords(*list.find("old"), {"acme", "x1"}));
    EXPECT_FALSE(matchesAllWords(*list.find("old"), {"acme", "x2"}));
}

TEST(PackageRecords, CompatibilityFileTypesAndDuplicatesFreeRereads)
{
    const QString text = R"(<list>
        <package name="ok" kestrum_versions="9:3.0-"/>
        <package name="otherProduct" kestrum_versions="7:3.0-"/>
        <package name="notANumber" kestrum_versions="x:3.0-"/>
        <package name="tooNew" kestrum_versions="9:3.2-"/>
        <package name="proj" filetype="kxr" dependencies="ok;missing"/>
        <package version="1.0"/>
      </list>)";
    QDomDocument document;
    PackageList checked;
    checked.readPackages(parse(document, text), false, true, true);
    EXPECT_NE(checked.find("ok"), nullptr);
    EXPECT_EQ(checked.find("otherProduct"), nullptr);
    EXPECT_NE(checked.find("notANumber"), nullptr);
    EXPECT_EQ(checked.find("tooNew"), nullptr);
    EXPECT_EQ(checked.byName().size(), 3u);
    EXPECT_TRUE(checked.find("proj")->isProjectArchive);
    EXPECT_EQ(checked.find("proj")->archiveFileName, "proj.kxr");
    EXPECT_EQ(checked.find("ok")->supportedVersions.toString(), "3.0 or later");
    checked.readPackages(document.documentElement(), false, true, true);
    EXPECT_EQ(checked.find("proj")->dependencies.size(), 1);
    EXPECT_EQ(checked.find("ok")->dependents.size(), 1);
    PackageList unchecked;
    unchecked.readPackages(document.documentElement(), false, false, true);
    EXPECT_NE(unchecked.find("otherProduct"), nullptr);
    EXPECT_NE(unchecked.find("tooNew"), nullptr);
}

TEST(PackageRecords, WildcardDependentsTieOnlyTheirTypesAndCyclesEnd)
{
    QDomDocument document;
    PackageList list;
    list.readPackages(parse(document, R"(<list>
        <package name="rt" dependents="*" dependent_types="board"/>
        <package name="b1" board_name="One"/>
        <package name="b2" board_name="Two" dependencies="lib"/>
        <package name="c1" cpu_name="C"/>
        <package name="lib" type="library" dependents="b?"/>
        <package name="tools" type="library" dependents="b*;c[0-9]*;c[0-9]"/>
      </list>)"), false, true, true);
    auto names = [](const PackageInfoList &l) {
        QStringList out;
        for (const PackageSystemPackageInfo *i : l)
            out.append(i->name);
        return out;
    };
    EXPECT_EQ(names(list.find("rt")->dependents), QStringList({"b1", "b2"}));
    EXPECT_EQ(names(list.find("c1")->dependencies), QStringList({"tools"}));
    EXPECT_EQ(names(list.find("lib")->dependents), QStringList({"b1", "b2"}));
    EXPECT_EQ(names(list.find("tools")->dependents), QStringList({"b1", "b2", "c1"}));
    // b2 needs lib twice over (its own list and lib's "b?") and rt through the board wildcard.
    PackageInfoList set;
    list.find("b2")->collectDependencies(set);
    EXPECT_EQ(names(set), QStringList({"lib", "rt", "tools"}));
    // A cycle: a needs b, b needs a.
    QDomDocument cycle;
    PackageList cyclic;
    cyclic.readPackages(parse(cycle, R"(<l><package name="a" dependencies="b"/><package name="b" dependencies="a"/>
                                        <package name="s" dependents="*"/></l>)"), false, true, true);
    PackageInfoList all;
    cyclic.find("a")->collectDependencies(all);
    EXPECT_EQ(names(all), QStringList({"a", "b", "s"}));
    PackageInfoList dependents;
    PackageSystemPackageInfo::collectDependents(cyclic.find("s"), dependents);
    EXPECT_EQ(names(dependents), QStringList({"a", "b"}));
}

TEST(PackageRecords, TiesHoldWhicheverDescriptionIsReadFirst)
{
    // Each installed package has its own description, and the offered list comes last (or first,
    // when it was downloaded before): a tie must not depend on which side was read first.
    const char *const installedApp =
        R"(<l><package name="app" version="1.0" dependencies="lib;tool" replaces="old" uninstalls="junk"/></l>)";
    const char *const installedTool = R"(<l><package name="tool" version="2.0" dependents="brd"/></l>)";
    const char *const offered = R"(<l><package name="lib" version="1.1"/>
        <package name="rt" version="1.0" dependents="app;b*" dependent_types="board"/>
        <package name="brd" version="1.0" board_name="Eval"/>
        <package name="old" version="0.9"/><package name="junk" version="0.1"/></l>)";
    const struct {
        const char *what;
        std::vector<std::pair<const char *, bool>> reads;
    } orders[] = {
        {"installed first", {{installedApp, true}, {installedTool, true}, {offered, false}}},
        {"offered first", {{offered, false}, {installedTool, true}, {installedApp, true}}},
        {"installed each way, then offered", {{installedTool, true}, {installedApp, true}, {offered, false}}},
        {"read twice", {{installedApp, true}, {offered, false}, {installedTool, true}, {installedApp, true},
                        {offered, false}, {installedTool, true}}},
    };
    auto names = [](const PackageInfoList &l) {
        QStringList out;
        for (const PackageSystemPackageInfo *i : l)
            out.append(i->name);
        return out;
    };
    for (const auto &order : orders) {
        PackageList list;
        for (const auto &[text, installed] : order.reads) {
            QDomDocument document;
            list.readPackages(parse(document, QString::fromLatin1(text)), installed, true, true);
        }
        EXPECT_EQ(names(list.find("app")->dependencies), QStringList({"lib", "rt", "tool"})) << order.what;
        EXPECT_EQ(names(list.find("lib")->dependents), QStringList({"app"})) << order.what;
        EXPECT_EQ(names(list.find("tool")->dependents), QStringList({"app", "brd"})) << order.what;
        EXPECT_EQ(names(list.find("brd")->dependencies), QStringList({"rt", "tool"})) << order.what;
        EXPECT_EQ(names(list.find("rt")->dependents), QStringList({"app", "brd"})) << order.what;
        EXPECT_EQ(names(list.find("app")->replaces), QStringList({"old"})) << order.what;
        EXPECT_EQ(names(list.find("old")->replacedBy), QStringList({"app"})) << order.what;
        EXPECT_EQ(names(list.find("app")->uninstalls), QStringList({"junk"})) << order.what;
    }
}

class PackageDescriptionTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(PackageDescriptionTest, LoadsFromArchivesReportsParseErrorsAndSavesOverReadOnlyFiles)
{
    writeBytes(path("good.kxq"),
               version2File(version2Body({{"src/x.c", "int x;"},
                                          {"doc/my_package.xml",
                                           "<?xml version=\"1.0\"?><root><package name=\"my\" version=\"1.0\" "
                                           "dependencies=\"a;;b:2.1\" title=\"M\xe9ter\"/></root>"}})));
    PackageArchive archive(path("good.kxq"));
    PackageDescriptionFile description;
    description.load(archive);
    EXPECT_EQ(description.name(), "my");
    EXPECT_EQ(description.dependencies(), QStringList({"a", "b:2.1"}));
    EXPECT_EQ(description.packageElement().attribute("title"), QString::fromLatin1("M\xe9ter"));
    description.setFileType("kxq");
    EXPECT_EQ(description.fileType(), "kxq");

    writeBytes(path("out_package.xml"), "old", -1, 0444);
    try {
        description.save(path("out_package.xml"), false);
        FAIL() << "saved without the overwrite flag";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "cannot overwrite package description file" + path("out_package.xml").toStdString());
    }
    description.save(path("out_package.xml"), true);
    QDomDocument reread;
    ASSERT_TRUE(parsePackageXml(readBytes(path("out_package.xml")), reread));
    EXPECT_EQ(reread.documentElement().firstChildElement("package").attribute("title"), QString::fromLatin1("M\xe9ter"));

    writeBytes(path("bad.kxq"), version2File(version2Body({{"bad_package.xml", "<root><package name=\"x\">\n</root>"}})));
    PackageArchive bad(path("bad.kxq"));
    try {
        PackageDescriptionFile broken;
        broken.load(bad);
        FAIL() << "a broken description loaded";
    } catch (const HException &e) {
        EXPECT_EQ(e.message().rfind("cannot load package description file: bad_package.xml - ", 0), 0u) << e.message();
        EXPECT_TRUE(QString::fromStdString(e.message()).endsWith(":2")) << e.message();
    }
    // No description: nothing loaded, no error.
    writeBytes(path("none.kxq"), version2File(version2Body({{"a.c", "x"}})));
    PackageArchive none(path("none.kxq"));
    PackageDescriptionFile empty;
    empty.load(none);
    EXPECT_FALSE(empty.isLoaded());
    EXPECT_EQ(empty.name(), "");
}

} // namespace
