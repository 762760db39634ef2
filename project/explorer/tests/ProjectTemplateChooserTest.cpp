// The template chooser on real widgets: what it lists and highlights as the user types, what an
// accepted run hands back, and a solution load whose unnamed templated projects are answered
// through it, once for all of them when its box is checked.
#include "project/explorer/ProjectTemplateChooserDialog.h"
#include "project/explorer/ProjectWindowTemplateNotFoundErrorHandler.h"
#include "ExplorerTestApp.h"
#include "TemplateChooserDriver.h"
#include "core/PunctuationProvider.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/model/StandardProjectSystem.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

class ProjectTemplateChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        explorerTestApp();
        sharedPunctuationProvider().setTypographic(1);
        QFile file(dir.filePath(QStringLiteral("templates.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<templates>"
                   "<project template_name=\"Executable\" type=\"Executable\" description=\"A program for the MSP430\"/>"
                   "<project template_name=\"Library\" type=\"Library\" description=\"An archive of object files\"/>"
                   "<project template_name=\"Blinky\" type=\"Executable\" description=\"Blinks an LED; links a LIBRARY\"/>"
                   "</templates>");
        file.close();
        templates = std::make_unique<ProjectTemplates>(file.fileName());
    }
    void TearDown() override { sharedPunctuationProvider().setTypographic(0); }
    static QStringList texts(const ProjectTemplateChooserDialog &dialog)
    {
        QStringList list;
        for (int i = 0; i < dialog.chooser()->count(); ++i)
            list << dialog.chooser()->matchAt(i).text;
        return list;
    }
    // Runs the dialog modally, `drive` acting on it once it shows; the result code.
    static int run(ProjectTemplateChooserDialog &dialog, const std::function<void()> &drive)
    {
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            drive();
        });
        return dialog.exec();
    }

    QTemporaryDir dir;
    std::unique_ptr<ProjectTemplates> templates;
};

const QString dash = QString(QChar(0x2014));

} // namespace

TEST_F(ProjectTemplateChooserTest, ListsEveryOfferedTemplateUnderItsHeader)
{
    ProjectTemplateChooserDialog dialog(nullptr, templates.get(), QStringLiteral("App"), QString(),
                                        templates->projectTemplateNames());
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ProjectTemplateChooserDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Project Template Chooser"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_GE(dialog.width(), 600);
    EXPECT_GE(dialog.height(), 400);
    EXPECT_EQ(dialog.minimumSize(), QSize(600, 400));
    ASSERT_NE(dialog.titleLabel(), nullptr);
    EXPECT_EQ(dialog.titleLabel()->text(), QStringLiteral("Select a template for the project 'App'"));
    EXPECT_EQ(dialog.chooser()->searchField()->description(), QStringLiteral("Search Project Templates"));
    EXPECT_EQ(dialog.useForAllBox()->text(), QStringLiteral("&Use template for all projects in the solution"));
    EXPECT_FALSE(dialog.useForAll());
    EXPECT_EQ(dialog.button(KestDialog::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.button(KestDialog::Cancel)->text(), QStringLiteral("Cancel"));
    // Offered in the order given, each with its description.
    EXPECT_EQ(texts(dialog), (QStringList{"Blinky " + dash + " Blinks an LED; links a LIBRARY",
                                          "Executable " + dash + " A program for the MSP430",
                                          "Library " + dash + " An archive of object files"}));

    // Only the names given are offered; a console's provider writes the plain dash.
    sharedPunctuationProvider().setTypographic(0);
    ProjectTemplateChooserDialog some(nullptr, templates.get(), QStringLiteral("App"), QString(),
                                      {QStringLiteral("Library")}, QStringLiteral("Pick one"));
    EXPECT_EQ(some.titleLabel()->text(), QStringLiteral("Pick one"));
    EXPECT_EQ(texts(some), QStringList{"Library -- An archive of object files"});
}

TEST_F(ProjectTemplateChooserTest, TypingNarrowsByNameOrDescriptionAndHighlightsTheFirstOccurrence)
{
    ProjectTemplateChooserDialog dialog(nullptr, templates.get(), QStringLiteral("App"), QString(),
                                        templates->projectTemplateNames());
    dialog.show();
    QTest::keyClicks(dialog.chooser()->searchField(), "LIB");
    // "Blinky" by its description, "Library" by its name; none of Executable's texts holds it.
    ASSERT_EQ(dialog.chooser()->count(), 2);
    const MatchData blinky = dialog.chooser()->matchAt(0);
    EXPECT_EQ(blinky.detail, QStringLiteral("Blinky"));
    EXPECT_EQ(blinky.text.mid(blinky.start, blinky.length), QStringLiteral("LIB"));
    const MatchData library = dialog.chooser()->matchAt(1);
    EXPECT_EQ(library.start, 0);
    EXPECT_EQ(library.length, 3);
    EXPECT_EQ(dialog.chooser()->currentMatch().detail, QStringLiteral("Library"));  // it starts with the text
    QTest::keyClicks(dialog.chooser()->searchField(), "rary");
    EXPECT_EQ(dialog.chooser()->count(), 2);
    QTest::keyClicks(dialog.chooser()->searchField(), " x");
    EXPECT_EQ(dialog.chooser()->count(), 0);

    // An initial search text is typed in for the user.
    ProjectTemplateChooserDialog narrowed(nullptr, templates.get(), QStringLiteral("App"), QStringLiteral("msp430"),
                                          templates->projectTemplateNames());
    EXPECT_EQ(narrowed.chooser()->searchField()->text(), QStringLiteral("msp430"));
    ASSERT_EQ(narrowed.chooser()->count(), 1);
    EXPECT_EQ(narrowed.chooser()->matchAt(0).detail, QStringLiteral("Executable"));
}

TEST_F(ProjectTemplateChooserTest, ReturnTakesTheCurrentTemplateAndCancelTakesNothing)
{
    ProjectTemplateChooserDialog dialog(nullptr, templates.get(), QStringLiteral("App"), QString(),
                                        templates->projectTemplateNames());
    const int result = run(dialog, [&] {
        QTest::keyClicks(dialog.chooser()->searchField(), "archive");
        QTest::mouseClick(dialog.useForAllBox(), Qt::LeftButton, {}, QPoint(5, dialog.useForAllBox()->height() / 2));
        QTest::keyClick(dialog.chooser()->searchField(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.chosenTemplate(), QStringLiteral("Library"));
    EXPECT_TRUE(dialog.useForAll());

    // Nothing listed, nothing to take: Return and OK leave the dialog open.
    ProjectTemplateChooserDialog cancelled(nullptr, templates.get(), QStringLiteral("App"), QString(),
                                           templates->projectTemplateNames());
    EXPECT_EQ(run(cancelled, [&] {
                  QTest::keyClicks(cancelled.chooser()->searchField(), "nothing like it");
                  QTest::keyClick(cancelled.chooser()->searchField(), Qt::Key_Return);
                  QTest::mouseClick(cancelled.button(KestDialog::Ok), Qt::LeftButton);
                  EXPECT_TRUE(cancelled.isVisible());
                  QTest::keyClick(cancelled.chooser()->searchField(), Qt::Key_Escape);
              }),
              QDialog::Rejected);
    EXPECT_EQ(cancelled.chosenTemplate(), QString());
    ProjectTemplateChooserDialog clicked(nullptr, templates.get(), QStringLiteral("App"), QString(),
                                         templates->projectTemplateNames());
    EXPECT_EQ(run(clicked, [&] { QTest::mouseClick(clicked.button(KestDialog::Cancel), Qt::LeftButton); }),
              QDialog::Rejected);
    ProjectTemplateChooserDialog ok(nullptr, templates.get(), QStringLiteral("App"), QStringLiteral("exec"),
                                    templates->projectTemplateNames());
    EXPECT_EQ(run(ok, [&] { QTest::mouseClick(ok.button(KestDialog::Ok), Qt::LeftButton); }), QDialog::Accepted);
    EXPECT_EQ(ok.chosenTemplate(), QStringLiteral("Executable"));
    EXPECT_FALSE(ok.useForAll());
}

TEST_F(ProjectTemplateChooserTest, ALoadAsksOnceWhenTheChoiceIsForAllProjects)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    StandardProjectSystem system(dir.filePath(QStringLiteral("templates.xml")), QStringList(), QString());
    QFile solution(dir.filePath(QStringLiteral("s.kxp")));
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
    solution.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"S\">"
                   "<project Name=\"One\" template_name=\"\"/><project Name=\"Two\" template_name=\"\"/>"
                   "<project Name=\"Three\" template_name=\"\"/></solution>\n");
    solution.close();
    auto type = [&](const char *name) {
        return system.projectType(system.findElementByName(system.root(), QLatin1String(name)),
                                  QStringLiteral("Common"));
    };

    // One driver at a time: each catches every chooser that shows.
    std::optional<TemplateChooserDriver> driver;
    driver.emplace([](ProjectTemplateChooserDialog &dialog) {
        QTest::keyClicks(dialog.chooser()->searchField(), "object");
        dialog.useForAllBox()->setChecked(true);
        QTest::keyClick(dialog.chooser()->searchField(), Qt::Key_Return);
    });
    QWidget mainWindow;
    ProjectWindowTemplateNotFoundErrorHandler forAll(&mainWindow);
    system.expandTemplatedProjects(solution.fileName(), nullptr, &forAll, nullptr);
    EXPECT_EQ(driver->asked(), 1);
    EXPECT_EQ(driver->headers, QStringList{"Select a template for the project 'One'"});
    EXPECT_EQ(driver->parents, QList<QWidget *>{&mainWindow});
    for (const char *name : {"One", "Two", "Three"})
        EXPECT_EQ(type(name), QStringLiteral("Library")) << name;

    // Without the box each project is asked for, the last choice typed in as the search text.
    QStringList searches;
    // A fresh handler: the earlier open's choice for all does not carry over.
    driver.emplace([&](ProjectTemplateChooserDialog &dialog) {
        searches << dialog.chooser()->searchField()->text();
        if (searches.size() == 1)
            QTest::keyClicks(dialog.chooser()->searchField(), "exec");
        QTest::keyClick(dialog.chooser()->searchField(), Qt::Key_Return);
    });
    ProjectWindowTemplateNotFoundErrorHandler each(nullptr);
    system.expandTemplatedProjects(solution.fileName(), nullptr, &each, nullptr);
    EXPECT_EQ(driver->asked(), 3);
    EXPECT_EQ(searches, (QStringList{"", "Executable", "Executable"}));
    EXPECT_EQ(type("Three"), QStringLiteral("Executable"));

    // Declined: the open fails with the loader's message and no solution stays open.
    driver.emplace([](ProjectTemplateChooserDialog &dialog) { dialog.reject(); });
    ProjectWindowTemplateNotFoundErrorHandler declined(nullptr);
    try {
        system.expandTemplatedProjects(solution.fileName(), nullptr, &declined, nullptr);
        ADD_FAILURE() << "the load went on without a template";
    } catch (const SolutionLoadError &error) {
        EXPECT_EQ(error.fileName + error.message, QStringLiteral("no template for project One"));
    }
    EXPECT_FALSE(system.hasSolution());
    setMacroSystem(nullptr);
}
