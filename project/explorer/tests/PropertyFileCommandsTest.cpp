// The file commands of the grid's context menu on a copy of examples/helloc: where a file-name
// value points, which values may be imported, and the import that copies the file into the
// project and points the value at the copy.
#include "project/explorer/PropertyFileCommands.h"

#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PropertyFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ASSERT_TRUE(work.isValid());
        QProcess copy;
        copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral("--"),
                                          QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc"), work.path()});
        ASSERT_TRUE(copy.waitForFinished());
        system.expandTemplatedProjects(work.filePath(QStringLiteral("helloc/helloc.kxp")), nullptr, nullptr, nullptr);
        ASSERT_TRUE(system.hasSolution());
        project = system.findProject(system.root(), QStringLiteral("HelloC"));
        ASSERT_NE(project, nullptr);
        system.registerPropertyClass(&mapClass);
        system.registerPropertyClass(&textClass);
    }
    void TearDown() override { system.closeSolution(); }
    QString projectDir() const { return QDir::cleanPath(work.filePath(QStringLiteral("helloc"))); }

    QTemporaryDir work;
    ProjectSystem system;
    ProjectElement *project = nullptr;
    PropertyClass mapClass{QStringLiteral("test_map_file"), PropertyClass::ProjFileName, QString(), QString(),
                           QStringLiteral("Map File"), QString()};
    PropertyClass textClass{QStringLiteral("test_text"), PropertyClass::String, QString(), QString(),
                            QStringLiteral("Text"), QString()};
};

TEST_F(PropertyFiles, OnlyInstalledOrPackageFilesAreOfferedForImport)
{
    struct Case {
        PropertyClass *propertyClass;
        const char *text;
        bool file;
        bool importable;
    };
    const Case cases[] = {
        {&mapClass, "$(KestDir)/targets/map.xml", true, true},
        {&mapClass, "$(TargetsDir)/msp430/map.xml", true, true},
        {&mapClass, "$(ProjectDir)/memory.xml", true, false},
        {&mapClass, "/elsewhere/map.xml", true, false},
        {&textClass, "$(KestDir)/x", false, false},
    };
    for (const Case &c : cases) {
        ProjectPropertyValue value(c.propertyClass, QStringLiteral("Debug"), project);
        value.setValue(QString::fromLatin1(c.text));
        EXPECT_EQ(isPropertyFileValue(&value), c.file) << c.text;
        EXPECT_EQ(isImportablePropertyFile(&value), c.importable) << c.text;
    }
}

TEST_F(PropertyFiles, PathIsExpandedAndTakenInTheProjectDirectory)
{
    ProjectPropertyValue value(&mapClass, QStringLiteral("Debug"), project);
    value.setValue(QStringLiteral("$(ProjectDir)/memory.xml"));
    EXPECT_EQ(propertyFilePath(&value), projectDir() + QStringLiteral("/memory.xml"));
    value.setValue(QStringLiteral("sub/../memory.xml"));
    EXPECT_EQ(propertyFilePath(&value), projectDir() + QStringLiteral("/memory.xml"));
    value.setValue(QString());
    EXPECT_EQ(propertyFilePath(&value), QString());
}

TEST_F(PropertyFiles, ImportCopiesTheFileAndPointsTheValueAtTheCopy)
{
    const QString outside = work.filePath(QStringLiteral("package/board.xml"));
    QDir().mkpath(QFileInfo(outside).path());
    QFile source(outside);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("<board/>\n");
    source.close();
    ProjectPropertyValue value(&mapClass, QStringLiteral("Debug"), project);
    value.setValue(outside);
    ASSERT_TRUE(importPropertyFile(&value, nullptr));
    QFile copy(projectDir() + QStringLiteral("/board.xml"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("<board/>\n"));
    EXPECT_EQ(ProjectPropertyValue(&mapClass, QStringLiteral("Debug"), project).value(),
              QStringLiteral("$(ProjectDir)/board.xml"));
    // Importing the copy again leaves it intact.
    ASSERT_TRUE(importPropertyFile(&value, nullptr));
    copy.seek(0);
    EXPECT_EQ(copy.readAll(), QByteArray("<board/>\n"));
}

TEST_F(PropertyFiles, AMissingFileIsReportedAndTheValueKept)
{
    ProjectPropertyValue value(&mapClass, QStringLiteral("Debug"), project);
    value.setValue(QStringLiteral("/no/such/board.xml"));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            shown = box->findChild<QWidget *>() ? QStringLiteral("box") : QString();
            box->close();
        }
    });
    EXPECT_FALSE(importPropertyFile(&value, nullptr));
    EXPECT_EQ(shown, QStringLiteral("box"));
    EXPECT_EQ(ProjectPropertyValue(&mapClass, QStringLiteral("Debug"), project).value(),
              QStringLiteral("/no/such/board.xml"));
}

} // namespace
