// The generic session element: one attribute per stored property up the class hierarchy, the
// stop class ending the walk both ways, absent attributes leaving properties alone.
#include "project/solution/ProjectSessionItem.h"
#include "project/solution/SessionElement.h"
#include "project/solution/SessionOpenFile.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

QStringList attributeNames(const QDomElement &element)
{
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    names.sort();
    return names;
}

} // namespace

TEST(SessionElement, ARecordIsWrittenWithEveryStoredPropertyUpToTheStopClass)
{
    QDomDocument document(QStringLiteral("Kestrum_Session_File"));
    QDomElement files = document.createElement(QStringLiteral("Files"));
    document.appendChild(files);
    SessionOpenFile record;
    record.setObjectName(QStringLiteral("first"));
    record.y = 12;
    record.path = QStringLiteral("src/main.c");
    QDomElement element;
    EXPECT_TRUE(writeSessionElement(document, files, &record, element, nullptr));
    EXPECT_EQ(element.parentNode(), files);
    EXPECT_EQ(element.tagName(), QStringLiteral("SessionOpenFile"));
    // Without a stop class the walk reaches QObject and its object name.
    EXPECT_EQ(attributeNames(element),
              (QStringList{"codecName", "debugPath", "left", "objectName", "path", "selected", "top", "useBinaryEdit",
                           "useTextEdit", "x", "y"}));
    EXPECT_EQ(element.attribute(QStringLiteral("codecName")), QStringLiteral("Latin1"));
    EXPECT_EQ(element.attribute(QStringLiteral("y")), QStringLiteral("12"));
    EXPECT_EQ(element.attribute(QStringLiteral("objectName")), QStringLiteral("first"));

    QDomElement stopped;
    writeSessionElement(document, files, &record, stopped, "SessionOpenFile");
    EXPECT_FALSE(stopped.hasAttribute(QStringLiteral("objectName")));
    EXPECT_EQ(files.childNodes().count(), 2);

    SessionOpenFile back;
    EXPECT_TRUE(readSessionElement(document, element, &back));
    EXPECT_EQ(back.y, 12);
    EXPECT_EQ(back.path, QStringLiteral("src/main.c"));
    EXPECT_EQ(back.objectName(), QStringLiteral("first"));
    // Read with the stop class, the toolkit's properties are out of reach.
    SessionOpenFile guarded;
    EXPECT_TRUE(readSessionElement(document, element, &guarded, "SessionOpenFile"));
    EXPECT_EQ(guarded.y, 12);
    EXPECT_TRUE(guarded.objectName().isEmpty());
}

TEST(SessionElement, AnAbsentAttributeLeavesItsPropertyAndAForeignTagRestoresNothing)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(
        "<session><SessionOpenFile x=\"4\" selected=\"1\"/><ProjectSessionItem path=\"Sol;App;src\"/></session>")));
    const QDomElement open = document.documentElement().firstChildElement();
    SessionOpenFile record;
    record.codecName = QStringLiteral("UTF-8");
    record.y = 7;
    EXPECT_TRUE(readSessionElement(document, open, &record));
    EXPECT_EQ(record.x, 4);
    EXPECT_EQ(record.selected, 1);
    EXPECT_EQ(record.y, 7);
    EXPECT_EQ(record.codecName, QStringLiteral("UTF-8"));

    ProjectSessionItem item;
    EXPECT_FALSE(readSessionElement(document, open, &item));
    EXPECT_TRUE(item.path.isEmpty());
    EXPECT_TRUE(readSessionElement(document, open.nextSiblingElement(), &item));
    EXPECT_EQ(item.path, QStringLiteral("Sol;App;src"));
}
