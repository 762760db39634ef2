// The target definition grammar: what is written, that xmllint and Python's DOM read the files
// as we mean them, the reading errors, and the merge of the default set.
#include "core/HException.h"
#include "target/TargetDefinitions.h"
#include "target/TargetInterface.h"
#include "target/testsupport/FakeTarget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes "FakeTarget" (with two connection choices, so it has a property to save) and
// nothing else.
class DefinitionFactory : public TargetInterfaceFactory {
public:
    DefinitionFactory() : TargetInterfaceFactory(nullptr)
    {
        m_entries.push_back({QStringLiteral("FakeTarget"), QStringLiteral("fake"), QStringLiteral("Fake Target")});
    }
    TargetInterface *createTarget(const QString &className) override
    {
        if (className != QLatin1String("FakeTarget"))
            return nullptr;
        auto *target = new FakeTarget(nullptr);
        target->choices = {QStringLiteral("first"), QStringLiteral("second")};
        return target;
    }
};

QString thrown(const std::function<void()> &body)
{
    try {
        body();
    } catch (const HException &error) {
        return QString::fromStdString(error.message());
    }
    return QString();
}

QDomDocument documentOf(const QByteArray &bytes)
{
    QDomDocument document;
    document.setContent(bytes);
    return document;
}

class TargetDefinitions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        changed.reset(factory.createTarget(QStringLiteral("FakeTarget")));
        changed->setName(QStringLiteral("Prüfstand \u2603 №1"));
        changed->setConnection(QStringLiteral("second"));
        plain.reset(factory.createTarget(QStringLiteral("FakeTarget")));
        list = {{QStringLiteral("FakeTarget"), changed.get(), true}, {QStringLiteral("FakeTarget"), plain.get(), false}};
    }

    QTemporaryDir dir;
    DefinitionFactory factory;
    std::unique_ptr<TargetInterface> changed, plain;
    std::vector<TargetDefinition> list;
};

TEST_F(TargetDefinitions, ElementsCarryNameFavoriteAndOnlyChangedProperties)
{
    const QDomDocument document = documentOf(targetDefinitionFileText(list));
    EXPECT_EQ(document.doctype().name(), QStringLiteral("Kestrum_Target_Definition_File"));
    const QDomElement objects = targetDefinitionObjects(document);
    ASSERT_EQ(objects.tagName(), QStringLiteral("objects"));
    const QDomElement first = objects.firstChildElement();
    const QDomElement second = first.nextSiblingElement();
    EXPECT_EQ(first.tagName(), QStringLiteral("FakeTarget"));
    EXPECT_EQ(first.attribute(QStringLiteral("name")), changed->name());
    EXPECT_EQ(first.attribute(QStringLiteral("favorite")), QStringLiteral("Yes"));
    EXPECT_EQ(first.attribute(QStringLiteral("Connection")), QStringLiteral("second"));
    EXPECT_EQ(first.attributes().count(), 3);
    // All at their defaults: only the two attributes every element has.
    EXPECT_EQ(second.attribute(QStringLiteral("favorite")), QStringLiteral("No"));
    EXPECT_EQ(second.attributes().count(), 2);
    EXPECT_TRUE(second.nextSiblingElement().isNull());

    // The stored list has no document type; writing twice gives the same text.
    const QString stored = targetListText(list);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objects>")))
        << stored.toStdString();
    EXPECT_EQ(stored, targetListText(list));
}

// Independent readers: xmllint checks the file is well-formed XML in the encoding it declares,
// and Python's minidom reads back the names (outside Latin-1 too) and the favourite marks.
TEST_F(TargetDefinitions, ExportedFilesReadBackInIndependentParsers)
{
    const QString path = dir.filePath(QStringLiteral("targets.xml"));
    writeTargetDefinitionFile(path, list);

    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString script = QStringLiteral(
        "import sys, xml.dom.minidom as m\n"
        "d = m.parse(sys.argv[1])\n"
        "assert d.doctype.name == 'Kestrum_Target_Definition_File', d.doctype.name\n"
        "r = d.documentElement\n"
        "assert r.tagName == 'objects'\n"
        "for e in r.childNodes:\n"
        "    if e.nodeType == e.ELEMENT_NODE:\n"
        "        sys.stdout.buffer.write(('%s|%s|%s|%s\\n' % (e.tagName, e.getAttribute('name'),\n"
        "            e.getAttribute('favorite'), e.getAttribute('Connection'))).encode('utf-8'))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(python.waitForFinished());
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("FakeTarget|Prüfstand \u2603 №1|Yes|second\nFakeTarget|Fake Target|No|\n"));

    // And our own reader makes the same targets again.
    QDomDocument document;
    loadDomDocument(document, path, targetDefinitionDocumentType());
    const QDomElement first = targetDefinitionObjects(document).firstChildElement();
    std::unique_ptr<TargetInterface> again = createDefinedTarget(factory, first);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name(), changed->name());
    EXPECT_EQ(again->connection(), QStringLiteral("second"));
    EXPECT_TRUE(isFavoriteDefinition(first));
}

TEST_F(TargetDefinitions, ReadingFailuresSayWhatAndWhere)
{
    const QString wrongType = dir.filePath(QStringLiteral("wrong.xml"));
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    for (const auto &[path, bytes] : {std::pair{wrongType, QByteArray("<!DOCTYPE Other>\n<objects/>\n")},
                                      std::pair{broken, QByteArray("<!DOCTYPE Kestrum_Target_Definition_File>\n<objects>")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    QDomDocument document;
    const auto load = [&](const QString &path) {
        return thrown([&] { loadDomDocument(document, path, targetDefinitionDocumentType()); });
    };
    EXPECT_EQ(load(missing), QStringLiteral("Cannot open ") + missing + QStringLiteral(" for reading"));
    EXPECT_EQ(load(wrongType), QStringLiteral("Cannot load ") + wrongType
                                   + QStringLiteral(".<p>The document is not of type Kestrum_Target_Definition_File."));
    EXPECT_TRUE(load(broken).contains(QStringLiteral(" line: 2 column: "))) << load(broken).toStdString();
    const QString stored = thrown([&] { parseTargetList(document, QStringLiteral("<objects><a></objects>")); });
    EXPECT_TRUE(stored.contains(QStringLiteral(" line: 1 column: "))) << stored.toStdString();

    const QString unwritable = dir.filePath(QStringLiteral("no/such/dir/out.xml"));
    EXPECT_EQ(thrown([&] { writeTargetDefinitionFile(unwritable, list); }),
              QStringLiteral("Cannot open ") + unwritable + QStringLiteral(" for writing"));
}

TEST_F(TargetDefinitions, ElementsOfUnknownClassesAndOddFavoritesReadAsNothing)
{
    const QDomDocument document = documentOf("<objects><Unknown name=\"x\"/><FakeTarget favorite=\"yes\"/>"
                                             "<FakeTarget name=\"\" favorite=\"Yes\"/></objects>");
    QDomElement element = targetDefinitionObjects(document).firstChildElement();
    EXPECT_FALSE(createDefinedTarget(factory, element));
    element = element.nextSiblingElement();
    EXPECT_FALSE(isFavoriteDefinition(element));
    element = element.nextSiblingElement();
    EXPECT_TRUE(isFavoriteDefinition(element));
    // An empty name keeps the target's own.
    std::unique_ptr<TargetInterface> target = createDefinedTarget(factory, element);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->name(), QStringLiteral("Fake Target"));
}

// Each default is merged once, remembered by its name or, without one, its tag; the list is
// compared with the remembered names only, never with the targets the user has.
TEST_F(TargetDefinitions, DefaultsMergeOnceByNameOrTag)
{
    const QDomDocument defaults = documentOf("<!DOCTYPE Kestrum_Target_Definition_File><objects><FakeTarget name=\"A\"/>"
                                             "<FakeTarget name=\"B\"/><FakeTarget/></objects>");
    QStringList initialised = initialisedTargetNames(initialisedTargetsText({QStringLiteral("B")}));
    QStringList added;
    const auto add = [&](const QDomElement &element) { added << targetDefinitionKey(element); };
    EXPECT_TRUE(mergeDefaultTargets(defaults, initialised, add));
    EXPECT_EQ(added, QStringList({QStringLiteral("A"), QStringLiteral("FakeTarget")}));
    EXPECT_EQ(initialised, QStringList({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("FakeTarget")}));
    added.clear();
    EXPECT_FALSE(mergeDefaultTargets(defaults, initialised, add));
    EXPECT_TRUE(added.isEmpty());
}

} // namespace
