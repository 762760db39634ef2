// The project explorer on copies of the example solutions: the tree and its texts, sort order,
// badges, the size columns, filtering, collapse modes, property navigation, the active project,
// the setting reactions, the session rows (read back with Python's xml.etree) and the drag format.
#include "ide/explorer/ProjectWindow.h"

#include "core/ProductIdentity.h"
#include "core/PunctuationProvider.h"
#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/explorer/tests/ExplorerTestFixture.h"
#include "ide/packages/PackageArchive.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/shell/DockHost.h"
#include "project/tools/Tool.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "project/explorer/ProjectTemplateChooserDialog.h"
#include "project/explorer/ProjectWindowProjectFileNotFoundErrorHandler.h"
#include "project/explorer/tests/TemplateChooserDriver.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

class ProjectWindowTest : public ExplorerTestFixture<ProjectSystem> {
protected:
    void SetUp() override
    {
        ExplorerTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<ProjectWindow>(nullptr, context());
        window->resize(400, 600);
    }
    void TearDown() override
    {
        window.reset();
        ExplorerTestFixture::TearDown();
    }
    void open(const char *file = "blinklib/blinklib.kxp") { openSolution(window.get(), work.filePath(QLatin1String(file))); }
    ProjectWindow *explorer() const override { return window.get(); }
    static QString quoted(const QString &name)
    {
        return sharedPunctuationProvider().openSingleQuote() + name + sharedPunctuationProvider().closeSingleQuote();
    }
    QStringList childTexts(QTreeWidgetItem *parent)
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }

    std::unique_ptr<ProjectWindow> window;
};

TEST_F(ProjectWindowTest, AnEmptyExplorerSaysSoAndTheSolutionShowsItsProjectsAndFiles)
{
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No project"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Project Explorer"));
    EXPECT_EQ(window->objectName(), QStringLiteral("$ide_project_explorer"));
    EXPECT_EQ(window->commandId(), QStringLiteral("ProjectExplorerWindow"));
    EXPECT_EQ(window->defaultDockSite(QStringLiteral("Standard")), QStringLiteral("^DockRightTop"));
    EXPECT_EQ(window->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("DockRightTop"));
    EXPECT_EQ(window->currentElement(), nullptr);
    window->nextProperty();
    window->collapseToFiles();
    window->setActiveProject();
    EXPECT_EQ(window->activeProject(), nullptr) << "without a tree nothing happens";

    open();
    ASSERT_EQ(window->listView()->topLevelItemCount(), 1);
    QTreeWidgetItem *top = window->listView()->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("Solution ") + quoted(QStringLiteral("BlinkLib")));
    // Projects sort by the word and their name: Blink before Delay, whatever the file's order.
    EXPECT_EQ(childTexts(top), QStringList({QStringLiteral("Project ") + quoted(QStringLiteral("Blink")),
                                            QStringLiteral("Project ") + quoted(QStringLiteral("Delay"))}));
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(childTexts(blink), QStringList({"main.s"}));
    EXPECT_EQ(static_cast<ProjectItem *>(blink->child(0))->kind(), ProjectItemKind::File);
    EXPECT_TRUE(blink->isRenameEnabled());
    EXPECT_FALSE(static_cast<ProjectItem *>(blink->child(0))->isRenameEnabled());
    EXPECT_EQ(window->itemOfElement(blink->element()), blink);

    // Renaming in place edits the bare name; cancelling brings the quotes back.
    blink->startRename();
    EXPECT_EQ(blink->text(0), QStringLiteral("Blink"));
    blink->cancelRename();
    EXPECT_EQ(blink->text(0), QStringLiteral("Project ") + quoted(QStringLiteral("Blink")));

    window->closeSolutionView();
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
    EXPECT_EQ(window->itemOfElement(system.root()), nullptr);
}

TEST_F(ProjectWindowTest, SortGroupsPutStarredFilesFirstAndProjectsBeforeSolutions)
{
    setting("Environment/Project Explorer/Starred File Names", QStringLiteral("*.h"));
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_NE(blink, nullptr);
    ProjectElement *project = blink->element();
    auto addFile = [&](const char *name) {
        auto *file = new ProjectElement(QStringLiteral("file"));
        file->setFileName(QLatin1String(name));
        project->addChild(file);
        return new ProjectItem(blink, nullptr, file);
    };
    ProjectItem *header = addFile("blink.h");
    ProjectItem *zfile = addFile("zeta.c");
    auto *folder = new ProjectElement(QStringLiteral("folder"));
    folder->setName(QStringLiteral("Src"));
    project->addChild(folder);
    auto *folderItem = new ProjectItem(blink, nullptr, folder);
    blink->sortChildren(0, Qt::AscendingOrder);
    EXPECT_EQ(header->sortGroup(), -1);
    EXPECT_EQ(folderItem->sortGroup(), 0);
    EXPECT_EQ(zfile->sortGroup(), 1);
    EXPECT_TRUE(header->isStarred());
    EXPECT_EQ(childTexts(blink), QStringList({"blink.h", "Src", "main.s", "zeta.c"}));

    // A nested solution sorts after projects and folders; an "order" of -3 goes first.
    auto *linked = new ProjectElement(QStringLiteral("solution"));
    linked->setName(QStringLiteral("Aardvark"));
    system.root()->addChild(linked);
    QTreeWidgetItem *top = window->listView()->topLevelItem(0);
    auto *nested = new ProjectItem(top, nullptr, linked);
    top->sortChildren(0, Qt::AscendingOrder);
    EXPECT_EQ(top->child(top->childCount() - 1), nested);
    linked->setAttribute(QStringLiteral("order"), QStringLiteral("-3"));
    nested->setElement(linked);
    EXPECT_EQ(nested->sortGroup(), -3);
    EXPECT_GT(nested->compare(item({"BlinkLib", "Blink"}), 0, true), 0) << "projects still sort before solutions";

    // Generated headings take their groups from the table.
    auto *common = new ProjectItem(blink, commonConfigurationName(), ProjectItemKind::ConfigurationGroup);
    auto *debug = new ProjectItem(blink, QStringLiteral("Debug"), ProjectItemKind::ConfigurationGroup);
    auto *outputs = new ProjectItem(blink, QStringLiteral("Output Files"), ProjectItemKind::OutputFilesGroup);
    auto *properties = new ProjectItem(blink, QStringLiteral("Project Properties"), ProjectItemKind::PropertyGroup);
    EXPECT_EQ(common->sortGroup(), -2);
    EXPECT_EQ(debug->sortGroup(), -1);
    EXPECT_EQ(outputs->sortGroup(), 99);
    EXPECT_EQ(properties->sortGroup(), -99);
    auto *output = new ProjectItem(blink, work.filePath(QStringLiteral("blinklib/blink/Blink.hex")), ProjectItemKind::FilePath);
    EXPECT_EQ(output->text(0), QStringLiteral("Blink.hex"));
    EXPECT_EQ(output->path(), QDir::cleanPath(work.filePath(QStringLiteral("blinklib/blink/Blink.hex"))));
}

TEST_F(ProjectWindowTest, BadgesCountProjectsAndFilesAndNameModifiedProperties)
{
    setting("Environment/Project Explorer/Count Projects", QStringLiteral("true"));
    setting("Environment/Project Explorer/Count Files", QStringLiteral("true"));
    setting("Environment/Project Explorer/Show Modified Properties", QStringLiteral("true"));
    open();
    auto *top = static_cast<ProjectItem *>(window->listView()->topLevelItem(0));
    EXPECT_EQ(top->badgeText(), QStringLiteral("2 projects"));
    EXPECT_FALSE(top->decorationPixmap(0, 0).isNull());
    EXPECT_TRUE(top->decorationPixmap(1, 0).isNull());

    ProjectItem *blink = item({"BlinkLib", "Blink"});
    auto *folder = new ProjectElement(QStringLiteral("folder"));
    folder->setName(QStringLiteral("Src"));
    blink->element()->addChild(folder);
    auto *inner = new ProjectElement(QStringLiteral("folder"));
    inner->setName(QStringLiteral("Inner"));
    folder->addChild(inner);
    for (const char *name : {"a.c", "b.c"}) {
        auto *file = new ProjectElement(QStringLiteral("file"));
        file->setFileName(QLatin1String(name));
        (QByteArray(name) == "a.c" ? folder : inner)->addChild(file);
    }
    auto *folderItem = new ProjectItem(blink, nullptr, folder);
    auto *innerItem = new ProjectItem(folderItem, nullptr, inner);
    EXPECT_EQ(folderItem->badgeText(), QStringLiteral("2 files")) << "nested folders count too";
    EXPECT_EQ(innerItem->badgeText(), QStringLiteral("1 file"));
    // The file filter a template gives every folder is what the folder is, not a change: a
    // fresh project's folders carry no badge for it, nor for an empty configuration.
    system.ensureFolder(blink->element(), QStringLiteral("Fresh"), QStringLiteral("c;h"));
    ProjectElement *fresh = system.findFolderChild(blink->element(), QStringLiteral("Fresh"));
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->configurationCount(), 1);
    auto *freshItem = new ProjectItem(blink, nullptr, fresh);
    EXPECT_EQ(freshItem->badgeText(), QString());
    auto *settings = new ProjectElement(QStringLiteral("configuration"));
    settings->setName(QStringLiteral("Debug"));
    folder->addChild(settings);
    EXPECT_EQ(folderItem->badgeText(), QStringLiteral("2 files"));
    settings->setAttribute(QStringLiteral("build_quietly"), QStringLiteral("No"));
    EXPECT_EQ(folderItem->badgeText(), QStringLiteral("2 files, modified properties"));

    setting("Environment/Project Explorer/Count Files", QStringLiteral("false"));
    EXPECT_EQ(folderItem->badgeText(), QStringLiteral("modified properties"));
    EXPECT_EQ(innerItem->badgeText(), QString());
    setting("Environment/Project Explorer/Count Projects", QStringLiteral("false"));
    EXPECT_EQ(top->badgeText(), QString());
    auto *heading = new ProjectItem(blink, QStringLiteral("Dependencies"), ProjectItemKind::DependenciesGroup);
    EXPECT_EQ(heading->badgeText(), QString()) << "rows without a node have no badge";
}

TEST_F(ProjectWindowTest, SizeColumnsShowGrowthInRedAndZeroAsThreeSpaces)
{
    QMap<QString, ItemStatistics> outputs;
    window->setOutputSizes([&outputs](const QString &path, ItemStatistics &sizes) {
        if (!outputs.contains(path))
            return false;
        sizes = outputs.value(path);
        return true;
    });
    setting("Environment/Project Explorer/Statistics Display", QStringLiteral("true"));
    EXPECT_FALSE(window->listView()->isColumnHidden(1));
    EXPECT_FALSE(window->listView()->isHeaderHidden());
    open();
    ProjectItem *file = item({"BlinkLib", "Blink"});
    ASSERT_NE(file, nullptr);
    ItemStatistics before;
    before.code = 1200;
    before.data = 40;
    before.readOnly = 6;
    outputs[QStringLiteral("/out/blink.kxx")] = before;
    file->setOutputPath(QStringLiteral("/out/blink.kxx"));
    EXPECT_EQ(file->text(1), QStringLiteral(" 1,200 "));
    EXPECT_EQ(file->text(2), QStringLiteral(" 46 ")) << "read-only data counts as data by default";
    EXPECT_EQ(file->textColor(1), QColor(0, 0, 160));

    // A build starts, then grows the code by 12 bytes.
    file->rememberStatistics();
    ItemStatistics after = before;
    after.code += 12;
    outputs[QStringLiteral("/out/blink.kxx")] = after;
    file->setOutputPath(QStringLiteral("/out/blink.kxx"), QDateTime::currentDateTimeUtc());
    EXPECT_EQ(file->text(1), QStringLiteral(" +12 "));
    EXPECT_EQ(file->textColor(1), QColor(255, 0, 0));
    EXPECT_EQ(file->text(2), QStringLiteral(" 46 ")) << "an equal size shows without a sign";
    EXPECT_EQ(file->textColor(2), QColor(0, 0, 160));

    // An output that cannot be read shows three spaces.
    file->setOutputPath(QStringLiteral("/out/missing.kxx"));
    EXPECT_EQ(file->text(1), QStringLiteral("   "));
    EXPECT_EQ(file->currentStatistics().state, ItemStatistics::Unavailable);
    const QFontMetrics metrics(window->listView()->font());
    EXPECT_EQ(file->width(metrics, window->listView(), 1), metrics.horizontalAdvance(QStringLiteral("10,000,000")) + 10);

    setting("Environment/Project Explorer/Statistics Display", QStringLiteral("false"));
    EXPECT_TRUE(window->listView()->isColumnHidden(1));
    EXPECT_TRUE(window->listView()->isColumnHidden(2));
    EXPECT_TRUE(window->listView()->isHeaderHidden()) << "the source-control column is off too";
    EXPECT_EQ(file->text(1), QString());
    setting("Environment/Project Explorer/Show Source Control Column", QStringLiteral("true"));
    EXPECT_FALSE(window->listView()->isHeaderHidden());
    EXPECT_EQ(window->listView()->columnWidth(3), 40);
}

TEST_F(ProjectWindowTest, FilteringKeepsMatchesWithTheirAncestorsAndHighlightsTheText)
{
    open();
    window->collapseToSolutions();
    window->show();
    window->listView()->setCurrentItem(item({"BlinkLib", "Delay"}));
    window->startNameFiltering();
    EXPECT_TRUE(window->nameFilterToggle()->isChecked());
    EXPECT_TRUE(window->filterPanel()->isVisible());
    QTest::keyClicks(window->searchBox()->lineEdit(), QStringLiteral("MAIN"));
    EXPECT_TRUE(window->filterTimer()->isActive()) << "filtering waits for a pause in typing";
    QTest::qWaitFor([this] { return !window->filterTimer()->isActive(); }, 2000);
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    auto *main = static_cast<ProjectItem *>(blink->child(0));
    EXPECT_FALSE(main->isHidden());
    EXPECT_EQ(main->highlightStart(), 0);
    EXPECT_EQ(main->highlightLength(), 4);
    EXPECT_FALSE(blink->isHidden());
    EXPECT_TRUE(blink->isExpanded()) << "the ancestors open";
    EXPECT_TRUE(item({"BlinkLib", "Delay"})->isHidden());
    EXPECT_NE(window->listView()->currentItem(), item({"BlinkLib", "Delay"})) << "a hidden row is not current";
    EXPECT_FALSE(window->listView()->currentItem()->isHidden());

    window->searchBox()->lineEdit()->setText(QStringLiteral("nothing like it"));
    window->processFiltering();
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No matches"));
    window->cancelNameFiltering();
    EXPECT_FALSE(window->nameFilterToggle()->isChecked());
    EXPECT_FALSE(window->filterPanel()->isVisible());
    EXPECT_FALSE(item({"BlinkLib", "Delay"})->isHidden());
    EXPECT_EQ(main->highlightStart(), -1);
}

TEST_F(ProjectWindowTest, CollapseModesOpenExactlyDownToTheirKind)
{
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    auto *folder = new ProjectElement(QStringLiteral("folder"));
    folder->setName(QStringLiteral("Empty"));
    blink->element()->addChild(folder);
    auto *empty = new ProjectItem(blink, nullptr, folder);
    QTreeWidgetItem *top = window->listView()->topLevelItem(0);

    window->collapseToSolutions();
    EXPECT_FALSE(top->isExpanded());
    window->collapseToProjects();
    EXPECT_TRUE(top->isExpanded());
    EXPECT_FALSE(blink->isExpanded());
    window->collapseToFiles();
    EXPECT_TRUE(blink->isExpanded());
    EXPECT_FALSE(empty->isExpanded()) << "an empty folder stays closed";
    window->collapseToFolders();
    EXPECT_TRUE(blink->isExpanded());
    EXPECT_FALSE(item({"BlinkLib", "Delay"})->isExpanded());
    EXPECT_EQ(window->listView()->currentItem(), top);
}

TEST_F(ProjectWindowTest, PropertyNavigationWalksThePropertyRowsAndSaysWhenThereIsNoMore)
{
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    PropertyClass type(QStringLiteral("project_type"), PropertyClass::String, QString(), QString(),
                       QStringLiteral("Project Type"), QString());
    auto *heading = new ProjectItem(blink, commonConfigurationName(), ProjectItemKind::ConfigurationGroup);
    auto *value = new SimplePropertyValue(&type, QStringLiteral("Executable"));
    auto *row = new ProjectItem(heading, nullptr, blink->element(), value);
    EXPECT_EQ(row->kind(), ProjectItemKind::Property);
    EXPECT_EQ(row->sortGroup(), -2);
    EXPECT_EQ(row->propertyValue(), value);

    QSignalSpy messages(window.get(), &ProjectWindow::message);
    window->listView()->setCurrentItem(window->listView()->topLevelItem(0));
    window->nextProperty();
    EXPECT_EQ(window->listView()->currentItem(), row);
    EXPECT_EQ(window->currentElement(), nullptr) << "a property row has no element of its own";
    EXPECT_FALSE(window->canRename());
    EXPECT_TRUE(window->canDelete());
    window->nextProperty();
    EXPECT_EQ(window->listView()->currentItem(), row) << "the selection stays";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("No more properties"));
    window->previousProperty();
    EXPECT_EQ(messages.at(1).at(0).toString(), QStringLiteral("No previous properties"));
    window->listView()->setCurrentItem(item({"BlinkLib", "Delay"}));
    window->previousProperty();
    EXPECT_EQ(window->listView()->currentItem(), row);
}

TEST_F(ProjectWindowTest, TheActiveProjectIsBoldAndFollowsTheNameOrTheFirstProject)
{
    open();
    QList<ProjectElement *> changes;
    QObject::connect(window.get(), &ProjectWindow::activeProjectChanged,
                     [&changes](ProjectElement *project) { changes << project; });
    window->setActiveProjectByName(QString());
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    EXPECT_EQ(window->activeProjectItem(), blink) << "the first project of the tree";
    EXPECT_TRUE(blink->isBold());
    EXPECT_EQ(window->activeProjectName(), system.nameForElement(blink->element()));
    window->setActiveProjectByName(QStringLiteral("Delay"));
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    EXPECT_EQ(window->activeProject(), delay->element());
    EXPECT_FALSE(blink->isBold());
    EXPECT_EQ(window->listView()->currentItem(), delay);
    ASSERT_EQ(changes.size(), 2);
    window->setActiveProjectByName(QStringLiteral("NoSuch"));
    EXPECT_EQ(window->activeProject(), delay->element());

    window->listView()->setCurrentItem(blink);
    window->setActiveProject();
    EXPECT_EQ(window->activeProjectItem(), blink);
    EXPECT_TRUE(blink->isExpanded());
    EXPECT_TRUE(window->canCopy());
    EXPECT_TRUE(window->canRename());
    EXPECT_TRUE(window->canAddFolder());
    window->closeSolutionView();
    EXPECT_EQ(window->activeProject(), nullptr);
    EXPECT_EQ(changes.last(), nullptr);
}

TEST_F(ProjectWindowTest, TheSessionKeepsTheOpenRowsAndANameThatIsGoneOpensNothing)
{
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    auto *folder = new ProjectElement(QStringLiteral("folder"));
    folder->setName(QStringLiteral("Src"));
    blink->element()->addChild(folder);
    auto *src = new ProjectItem(blink, nullptr, folder);
    auto *file = new ProjectElement(QStringLiteral("file"));
    file->setFileName(QStringLiteral("a.c"));
    folder->addChild(file);
    new ProjectItem(src, nullptr, file);
    window->collapseToSolutions();
    window->listView()->topLevelItem(0)->setExpanded(true);
    blink->setExpanded(true);
    src->setExpanded(true);
    // Open below a closed row: not written.
    item({"BlinkLib", "Delay"})->setExpanded(false);

    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Project"));
    document.appendChild(element);
    window->saveSessionState(document, element, work.path());
    const QString path = work.filePath(QStringLiteral("session.xml"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(document.toByteArray());
    }
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                                       "r = E.parse(sys.argv[1]).getroot()\n"
                                                       "print('|'.join(e.get('path') for e in r.iter('ProjectSessionItem')))\n"
                                                       "print(len(r.findall('SourceCodeControlLogin')))"),
                  path});
    ASSERT_TRUE(python.waitForFinished());
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    ASSERT_GE(lines.size(), 2) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("BlinkLib|BlinkLib;Blink|BlinkLib;Blink;Src"));
    EXPECT_EQ(lines[1], QStringLiteral("0")) << "no login is written";

    window->collapseToSolutions();
    QDomElement stale = document.createElement(QStringLiteral("ProjectSessionItem"));
    stale.setAttribute(QStringLiteral("path"), QStringLiteral("BlinkLib;Gone;Src"));
    element.appendChild(stale);
    window->restoreSessionState(document, element, work.path());
    EXPECT_TRUE(window->listView()->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(blink->isExpanded());
    EXPECT_TRUE(src->isExpanded());
    EXPECT_FALSE(item({"BlinkLib", "Delay"})->isExpanded());
}

TEST_F(ProjectWindowTest, ADragCarriesTheExplorersFormatOfTheCurrentRow)
{
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    window->listView()->setCurrentItem(blink->child(0));
    const QStringList types = window->listView()->mimeTypes();
    EXPECT_EQ(types, QStringList({"x-drevik/drevik-project-item"}));
    std::unique_ptr<QMimeData> drag(
        window->listView()->model()->mimeData({window->listView()->model()->index(0, 0)}));
    auto *projectDrag = dynamic_cast<ProjectItemDrag *>(drag.get());
    ASSERT_NE(projectDrag, nullptr);
    EXPECT_EQ(projectDrag->element(), static_cast<ProjectItem *>(blink->child(0))->element())
        << "always the current row, whatever was picked up";
    EXPECT_TRUE(projectDrag->hasFormat(QStringLiteral("drevik.project.xml")));
    EXPECT_TRUE(projectDrag->hasFormat(QStringLiteral("text/plain")));
    EXPECT_FALSE(projectDrag->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_TRUE(blink->acceptDrop());
    auto *heading = new ProjectItem(blink, QStringLiteral("Output Files"), ProjectItemKind::OutputFilesGroup);
    EXPECT_FALSE(heading->acceptDrop());
}

TEST_F(ProjectWindowTest, ColouredNodesFollowTheSetting)
{
    open();
    auto *top = static_cast<ProjectItem *>(window->listView()->topLevelItem(0));
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    auto *file = static_cast<ProjectItem *>(blink->child(0));
    setting("Environment/Project Explorer/Color Nodes", QStringLiteral("true"));
    EXPECT_EQ(top->textColor(0), QColor(0, 0, 160));
    EXPECT_EQ(blink->textColor(0), QColor(160, 0, 0));
    auto *heading = new ProjectItem(blink, QStringLiteral("Dependencies"), ProjectItemKind::DependenciesGroup);
    EXPECT_EQ(heading->textColor(0), QColor(0, 128, 0));
    EXPECT_EQ(file->textColor(0), file->KestListViewItem::textColor(0));
    setting("Environment/Project Explorer/Color Nodes", QStringLiteral("false"));
    EXPECT_EQ(blink->textColor(0), blink->KestListViewItem::textColor(0));
    EXPECT_FALSE(blink->iconPixmap().isNull());
    EXPECT_FALSE(top->iconPixmap().isNull());
    EXPECT_FALSE(top->pixmap(0).isNull()) << "the row shows it from the start";
    window->collapseToFiles();
    EXPECT_FALSE(top->pixmap(0).isNull());
    window->show();
    QTest::qWait(50);
    const QImage image = window->listView()->viewport()->grab().toImage();
    const QRect row = window->listView()->visualItemRect(top);
    int dark = 0;
    for (int x = row.left(); x < row.left() + 22; ++x)
        for (int y = row.top(); y < row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 160)
                ++dark;
    EXPECT_GT(dark, 10) << "the solution's icon is drawn before its text";
}

} // namespace

namespace {

TEST_F(ProjectWindowTest, TheWindowOpensAndClosesSolutionsForTheMainWindow)
{
    ProjectExplorer *explorer = window.get();
    QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    ASSERT_TRUE(explorer->openSolution(path, nullptr));
    EXPECT_TRUE(system.hasSolution());
    ASSERT_EQ(window->listView()->topLevelItemCount(), 1);
    EXPECT_EQ(explorer->activeProject(), nullptr);
    // A chosen project stays; without one the first becomes active, and nothing opens for it.
    window->setActiveProjectByName(QStringLiteral("Delay"));
    explorer->ensureActiveProject();
    EXPECT_EQ(window->activeProjectItem(), item({"BlinkLib", "Delay"}));
    window->setActiveProjectItem(nullptr);
    item({"BlinkLib", "Blink"})->setExpanded(false);
    explorer->ensureActiveProject();
    EXPECT_EQ(window->activeProjectItem(), item({"BlinkLib", "Blink"}));
    EXPECT_FALSE(item({"BlinkLib", "Blink"})->isExpanded());
    window->setActiveConfiguration(QStringLiteral("Release"));
    EXPECT_EQ(window->activeConfiguration(), QStringLiteral("Release"));
    auto *main = static_cast<ProjectItem *>(item({"BlinkLib", "Blink"})->child(0));
    EXPECT_EQ(main->path(), QDir::cleanPath(work.filePath(QStringLiteral("blinklib/blink/main.s"))));

    explorer->closeSolution();
    EXPECT_FALSE(system.hasSolution());
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
    EXPECT_EQ(explorer->activeProject(), nullptr);

    // A file that is no solution leaves nothing open (the reader's box is answered).
    const QString broken = work.filePath(QStringLiteral("broken.kxp"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<solution Name=\"B\"><project");
    }
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    QString brokenPath = broken;
    EXPECT_FALSE(explorer->openSolution(brokenPath, nullptr));
    EXPECT_FALSE(system.hasSolution());
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
}

TEST_F(ProjectWindowTest, OpeningASolutionAsksForTheTemplateItsProjectsDoNotName)
{
    QFile templates(work.filePath(QStringLiteral("templates.xml")));
    ASSERT_TRUE(templates.open(QIODevice::WriteOnly));
    templates.write("<templates>"
                    "<project template_name=\"Executable\" type=\"Executable\" description=\"A program\"/>"
                    "<project template_name=\"Library\" type=\"Library\" description=\"An archive of objects\"/>"
                    "</templates>");
    templates.close();
    QFile solution(work.filePath(QStringLiteral("t.kxp")));
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
    solution.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"T\">"
                   "<project Name=\"One\" template_name=\"\"/><project Name=\"Two\" template_name=\"\"/>"
                   "</solution>\n");
    solution.close();
    StandardProjectSystem standard{templates.fileName(), QStringList(), QString()};
    ShellContext context = window->shellContext();
    StandardProjectSystem *projects = &standard;
    context.projects = [projects] { return projects; };
    ProjectWindow explorer(nullptr, context);
    auto type = [&](const char *name) {
        return standard.projectType(standard.findElementByName(standard.root(), QLatin1String(name)),
                                    QStringLiteral("Common"));
    };

    explorer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&explorer));

    // The user types part of a description, takes it for every project and presses Return.
    auto chooser = std::make_unique<TemplateChooserDriver>([](ProjectTemplateChooserDialog &dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.chooser()->searchField(), "archive");
        QTest::mouseClick(dialog.useForAllBox(), Qt::LeftButton, {}, QPoint(5, dialog.useForAllBox()->height() / 2));
        QTest::keyClick(dialog.chooser()->searchField(), Qt::Key_Return);
    });
    QString path = solution.fileName();
    ASSERT_TRUE(static_cast<ProjectExplorer &>(explorer).openSolution(path, nullptr));
    EXPECT_EQ(chooser->asked(), 1);
    EXPECT_EQ(chooser->headers, QStringList{"Select a template for the project 'One'"});
    EXPECT_EQ(chooser->parents, QList<QWidget *>{&explorer});
    chooser.reset();
    EXPECT_EQ(type("One"), QStringLiteral("Library"));
    EXPECT_EQ(type("Two"), QStringLiteral("Library"));
    ASSERT_EQ(explorer.listView()->topLevelItemCount(), 1);
    EXPECT_EQ(childTexts(explorer.listView()->topLevelItem(0)),
              QStringList({QStringLiteral("Project ") + quoted(QStringLiteral("One")),
                           QStringLiteral("Project ") + quoted(QStringLiteral("Two"))}));

    // The next open asks again, as the choice served that open only; declined, nothing stays open.
    explorer.closeSolution();
    TemplateChooserDriver declined([](ProjectTemplateChooserDialog &dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.chooser()->searchField(), Qt::Key_Escape);
    });
    // The load's error box that follows is closed once it shows.
    int boxes = 0;
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (box && !qobject_cast<ProjectTemplateChooserDialog *>(box)) {
            ++boxes;
            box->close();
        }
    });
    boxCloser.start(20);
    path = solution.fileName();
    EXPECT_FALSE(static_cast<ProjectExplorer &>(explorer).openSolution(path, nullptr));
    boxCloser.stop();
    EXPECT_EQ(declined.asked(), 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(standard.hasSolution());
    EXPECT_EQ(explorer.listView()->topLevelItemCount(), 0);
}

TEST_F(ProjectWindowTest, EditorsAddFilesAndMakeTheirRowsCurrent)
{
    open();
    ProjectWindowInterface *editors = window.get();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    EXPECT_TRUE(editors->hasItemFor(blink->element()));
    EXPECT_EQ(editors->addFileToProject(system.root(), work.filePath(QStringLiteral("x.c"))), nullptr)
        << "only a project of the tree takes files";
    ProjectElement *added = editors->addFileToProject(blink->element(), work.filePath(QStringLiteral("blinklib/blink/led.c")));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->fileNameAttribute(), QStringLiteral("led.c")) << "named from the project's directory";
    ProjectElement *outside = editors->addFileToProject(blink->element(), work.filePath(QStringLiteral("shared.c")));
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->fileNameAttribute(), QStringLiteral("../../shared.c")) << "outside it, relative to it";
    EXPECT_EQ(childTexts(blink), QStringList({"led.c", "main.s", "shared.c"}));
    editors->makeCurrent(added, true);
    EXPECT_EQ(editors->currentElement(), added);
    window->selectElement(blink->element());
    EXPECT_EQ(editors->currentElement(), blink->element());
    EXPECT_FALSE(editors->sourceControlActive());
}

// A main window as the explorer sees it: a build log to report into and editors to open.
class LoadHost : public QWidget, public DockHost, public ToolLog {
public:
    QStringList lines;
    QList<std::tuple<QString, int, int>> located;

    ToolLog *showClearedBuildLog() override
    {
        lines << QStringLiteral("(shown)");
        return this;
    }
    CodeEdit *locateTextEditor(const FilePath &path, int column, int line) override
    {
        located.append({path.path(), column, line});
        return nullptr;
    }
    void clear() override { lines << QStringLiteral("(cleared)"); }
    ToolLogGroup *beginGroup(const QString &heading, unsigned flags, int) override
    {
        lines << QStringLiteral("group %1 %2").arg(heading).arg(flags);
        return nullptr;
    }
    void endGroup(const QString &, const QString &) override { lines << QStringLiteral("end"); }
    void addMessage(const QString &text, unsigned) override { lines << text; }
    void addError(const QString &text) override { lines << QStringLiteral("error ") + text; }
    void processOutput(const QString &, bool) override {}
    void addSuccess(const QString &, unsigned, const QDateTime &, int) override {}
    void revealCurrentItem() override {}
};

TEST_F(ProjectWindowTest, ALoadErrorIsReportedInTheBuildLogAndABoxAndOpensTheFileAtItsLine)
{
    LoadHost host;
    ShellContext context = window->shellContext();
    auto *explorer = new ProjectWindow(&host, context);
    const QString broken = work.filePath(QStringLiteral("broken.kxp"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<solution Name=\"B\">\n  <project Name=\"P\">\n  </projectx>\n</solution>\n");
    }
    QString boxText;
    // The window is not painted while the solution loads, except behind the box, where the
    // user reads the build log's group.
    host.setUpdatesEnabled(false);
    bool paintedBehindTheBox = false;
    QTimer::singleShot(0, [&boxText, &host, &paintedBehindTheBox] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            for (QLabel *label : box->findChildren<QLabel *>())
                boxText += label->text() + u'|';
            paintedBehindTheBox = host.updatesEnabled();
            box->close();
        }
    });
    QString brokenPath = broken;
    EXPECT_FALSE(explorer->openSolution(brokenPath, nullptr));
    EXPECT_FALSE(system.hasSolution());
    EXPECT_TRUE(paintedBehindTheBox);
    EXPECT_FALSE(host.updatesEnabled()) << "the load goes on unpainted once the box is answered";
    ASSERT_GE(host.lines.size(), 5) << host.lines.join(u'\n').toStdString();
    EXPECT_EQ(host.lines.mid(0, 3), QStringList({"(shown)", "(cleared)", "group Project load failed 256"}));
    EXPECT_TRUE(host.lines.at(3).startsWith(QStringLiteral("error Reported error: "))) << host.lines.at(3).toStdString();
    EXPECT_EQ(host.lines.at(4), QStringLiteral("end"));
    EXPECT_TRUE(boxText.contains(QStringLiteral("Can't load project file"))) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(QStringLiteral("The project file '%1' is invalid.").arg(broken))) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(QStringLiteral("The reported error is '"))) << boxText.toStdString();
    ASSERT_EQ(host.located.size(), 1);
    EXPECT_EQ(std::get<0>(host.located.at(0)), QDir::cleanPath(broken));
    EXPECT_EQ(std::get<2>(host.located.at(0)), 3) << "the line of the mismatched tag, counted from 1";
    delete explorer;
}

// A linked solution file that is gone is never looked for: the open fails naming it, whole.
TEST_F(ProjectWindowTest, AMissingLinkedSolutionFailsTheOpenNamingTheFile)
{
    ProjectWindowProjectFileNotFoundErrorHandler handler;
    EXPECT_FALSE(handler.handleFileNotFound(work.filePath(QStringLiteral("gone.kxp"))));

    LoadHost host;
    auto *explorer = new ProjectWindow(&host, window->shellContext());
    const QString outer = work.filePath(QStringLiteral("outer.kxp"));
    {
        QFile file(outer);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Outer\">\n"
                   "  <project Name=\"P\"/>\n  <import file_name=\"gone.kxp\"/>\n</solution>\n");
    }
    QString boxText;
    QTimer::singleShot(0, [&boxText] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            for (QLabel *label : box->findChildren<QLabel *>())
                boxText += label->text() + u'|';
            box->close();
        }
    });
    QString path = outer;
    EXPECT_FALSE(explorer->openSolution(path, nullptr));
    EXPECT_FALSE(system.hasSolution()) << "nothing of the outer solution stays open";
    EXPECT_TRUE(host.lines.contains(QStringLiteral("error Reported error: does not exist")))
        << host.lines.join(u'\n').toStdString();
    EXPECT_TRUE(boxText.contains(QStringLiteral("The project file '%1' is invalid.")
                                     .arg(QDir::cleanPath(work.filePath(QStringLiteral("gone.kxp"))))))
        << boxText.toStdString();
    EXPECT_EQ(explorer->listView()->topLevelItemCount(), 0);
    delete explorer;
}

} // namespace

namespace {

TEST_F(ProjectWindowTest, TheWorkQueueServesPaintedRowsFirstInSlicesAndForgetsDeletedRows)
{
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    auto *main = static_cast<ProjectItem *>(blink->child(0));
    // Rows are bound with their details owed but queued only once asked or painted.
    EXPECT_TRUE(main->hasPending(ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties));
    window->queueVisibleItem(main);
    EXPECT_TRUE(window->isQueued(main));
    EXPECT_TRUE(window->workTimer()->isActive());
    // Source control is asked for solutions and files only.
    auto *folderElement = new ProjectElement(QStringLiteral("folder"));
    folderElement->setName(QStringLiteral("Src"));
    blink->element()->addChild(folderElement);
    auto *folder = new ProjectItem(blink, nullptr, folderElement);
    folder->clearPending(ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
    window->setItemStatus(folder, ProjectItem::UpdateSourceControl);
    EXPECT_FALSE(folder->hasPending(ProjectItem::UpdateSourceControl));
    EXPECT_FALSE(window->isQueued(folder));
    window->setItemStatus(item({"BlinkLib", "Delay"}), ProjectItem::UpdateSourceControl);
    EXPECT_EQ(window->backgroundQueueSize(), 0) << "a project row has outputs queued, not a probe";
    auto *delayFile = static_cast<ProjectItem *>(item({"BlinkLib", "Delay"})->child(0));
    delayFile->clearPending(ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
    window->setItemStatus(delayFile, ProjectItem::UpdateSourceControl);
    EXPECT_EQ(window->backgroundQueueSize(), 1);
    // Painted (asked for), it moves to the visible queue.
    window->queueVisibleItem(delayFile);
    EXPECT_EQ(window->backgroundQueueSize(), 0);
    delete delayFile;
    EXPECT_FALSE(window->isQueued(delayFile)) << "a deleted row leaves both queues";

    QTest::qWaitFor([this] { return window->visibleQueueSize() == 0 && window->backgroundQueueSize() == 0; }, 3000);
    EXPECT_FALSE(main->hasPending(ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties));
    EXPECT_FALSE(window->workTimer()->isActive()) << "nothing left: the timer stays off";
}

TEST_F(ProjectWindowTest, ASliceOfManyQueuedRowsReturnsToTheEventLoop)
{
    open();
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    QList<ProjectItem *> rows;
    // Added as the explorer builds its tree, sorted once at the end: a row that sorts its
    // siblings on binding makes 10,000 of them quadratic.
    window->listView()->suspendSorting();
    for (int i = 0; i < 10000; ++i) {
        auto *file = new ProjectElement(QStringLiteral("file"));
        file->setFileName(QStringLiteral("f%1.c").arg(i));
        blink->element()->addChild(file);
        rows << new ProjectItem(blink, nullptr, file);
    }
    window->listView()->resumeSorting();
    for (ProjectItem *row : rows)
        window->queueVisibleItem(row);
    QElapsedTimer clock;
    clock.start();
    window->refreshNext();
    EXPECT_LT(clock.elapsed(), 1500) << "one slice, about 500 ms, then back to the event loop";
    int slices = 1;
    while (window->visibleQueueSize() > 0 && slices < 100) {
        window->refreshNext();
        ++slices;
    }
    EXPECT_EQ(window->visibleQueueSize(), 0);
}

TEST_F(ProjectWindowTest, PropertyRowsGoUnderConfigurationHeadingsAndOpenHeadingsStayOpen)
{
    setting("Environment/Project Explorer/Properties Display", QStringLiteral("2"));
    setting("Environment/Project Explorer/Common Properties Display", QStringLiteral("true"));
    open();
    PropertyClass type(QStringLiteral("project_type"), PropertyClass::String, QString(), QString(),
                       QStringLiteral("Project Type"), QString());
    PropertyClass directory(QStringLiteral("project_directory"), PropertyClass::String, QString(), QString(),
                            QStringLiteral("Project Directory"), QString());
    system.registerPropertyClass(&type);
    system.registerPropertyClass(&directory);
    ProjectItem *delay = item({"BlinkLib", "Delay"});
    window->updateItemProperties(delay);
    ProjectItem *heading = nullptr;
    for (int i = 0; i < delay->childCount(); ++i)
        if (static_cast<ProjectItem *>(delay->child(i))->kind() == ProjectItemKind::PropertyGroup)
            heading = static_cast<ProjectItem *>(delay->child(i));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(0), QStringLiteral("Project Properties"));
    ASSERT_EQ(heading->childCount(), 1);
    auto *common = static_cast<ProjectItem *>(heading->child(0));
    EXPECT_EQ(common->kind(), ProjectItemKind::ConfigurationGroup);
    EXPECT_EQ(common->text(0), QStringLiteral("Common"));
    QStringList texts = childTexts(common);
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Project Directory: delay", "Project Type: Library"}));
    heading->setExpanded(true);
    common->setExpanded(true);
    window->updateItemProperties(delay);
    heading = nullptr;
    for (int i = 0; i < delay->childCount(); ++i)
        if (static_cast<ProjectItem *>(delay->child(i))->kind() == ProjectItemKind::PropertyGroup)
            heading = static_cast<ProjectItem *>(delay->child(i));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->isExpanded());
    EXPECT_TRUE(heading->child(0)->isExpanded()) << "an open configuration heading stays open";

    // Without a "Common" heading its values go under the properties heading itself.
    setting("Environment/Project Explorer/Common Properties Display", QStringLiteral("false"));
    window->updateItemProperties(delay);
    for (int i = 0; i < delay->childCount(); ++i)
        if (static_cast<ProjectItem *>(delay->child(i))->kind() == ProjectItemKind::PropertyGroup)
            heading = static_cast<ProjectItem *>(delay->child(i));
    ASSERT_EQ(heading->childCount(), 2);
    EXPECT_EQ(static_cast<ProjectItem *>(heading->child(0))->kind(), ProjectItemKind::Property);
    setting("Environment/Project Explorer/Properties Display", QStringLiteral("0"));
    window->updateItemProperties(delay);
    EXPECT_EQ(childTexts(delay), QStringList({"delay.s"}));
}

TEST_F(ProjectWindowTest, OutputFilesAppearOnlyOnceTheOutputExists)
{
    setting("Environment/Project Explorer/Show Output Files", QStringLiteral("true"));
    StandardProjectSystem standard{QString(), QStringList(), QString()};
    ShellContext context = window->shellContext();
    StandardProjectSystem *projects = &standard;
    context.projects = [projects] { return projects; };
    ProjectWindow explorer(nullptr, context);
    standard.expandTemplatedProjects(work.filePath(QStringLiteral("blinklib/blinklib.kxp")), nullptr, nullptr, nullptr);
    ASSERT_TRUE(standard.hasSolution());
    explorer.showSolution();
    explorer.setActiveConfiguration(QStringLiteral("Debug"));
    ProjectItem *blink = explorer.findItemByNamePath({"BlinkLib", "Blink"});
    ASSERT_NE(blink, nullptr);
    explorer.updateItemDetails(blink);
    ASSERT_FALSE(blink->outputPath().isEmpty());
    EXPECT_EQ(childTexts(blink), QStringList({"main.s"})) << "no output on disk yet";

    QDir().mkpath(QFileInfo(blink->outputPath()).absolutePath());
    {
        QFile output(blink->outputPath());
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        output.write("built");
    }
    explorer.updateItemDetails(blink);
    ProjectItem *heading = nullptr;
    for (int i = 0; i < blink->childCount(); ++i)
        if (blink->child(i)->text(0) == QLatin1String("Output Files"))
            heading = static_cast<ProjectItem *>(blink->child(i));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->kind(), ProjectItemKind::OutputFilesGroup);
    ASSERT_GE(heading->childCount(), 1);
    EXPECT_EQ(static_cast<ProjectItem *>(heading->child(0))->kind(), ProjectItemKind::FilePath);
    setting("Environment/Project Explorer/Show Output Files", QStringLiteral("false"));
    explorer.updateItemDetails(blink);
    EXPECT_EQ(childTexts(blink), QStringList({"main.s"}));
    explorer.closeSolution();
}

} // namespace

namespace {

// Answers the next warning box with the button of the given text and records its text.
struct BoxAnswer {
    QStringList texts;
    void answer(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->windowTitle() + u'|' + box->text();
                box->button(button)->click();
            }
        });
    }
};

TEST_F(ProjectWindowTest, APackagedSolutionIsUnpackedIntoTheChosenDirectoryAndOpened)
{
    // The package holds the example's solution and sources under their relative names.
    const QString package = work.filePath(QStringLiteral("blinklib.kxr"));
    {
        PackageArchive archive;
        const QDir source(work.filePath(QStringLiteral("blinklib")));
        for (const char *name : {"blinklib.kxp", "memory.xml", "blink/main.s", "delay/delay.s"})
            archive.addFile(source.filePath(QLatin1String(name)), QLatin1String(name));
        archive.write(package, 6);
    }
    const QString target = work.filePath(QStringLiteral("unpacked"));
    QDir().mkpath(target);
    int asked = 0;
    QString chosen = target;
    window->setDirectoryChooser([&](const QString &start) {
        ++asked;
        EXPECT_EQ(start, work.path());
        return chosen;
    });
    QString path = package;
    ASSERT_TRUE(window->openSolution(path, nullptr));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(path, QDir(target).filePath(QStringLiteral("blinklib.kxp"))) << "the single solution inside";
    EXPECT_TRUE(QFile::exists(QDir(target).filePath(QStringLiteral("blink/main.s"))));
    EXPECT_EQ(window->listView()->topLevelItem(0)->text(0), QStringLiteral("Solution ") + quoted(QStringLiteral("BlinkLib")));
    window->closeSolution();

    // Again into the same directory: every time is equal, nothing is asked.
    BoxAnswer boxes;
    path = package;
    ASSERT_TRUE(window->openSolution(path, nullptr));
    EXPECT_TRUE(boxes.texts.isEmpty());
    window->closeSolution();

    // An unpacked file edited later is asked about; No keeps it, Cancel stops the opening.
    const QString edited = QDir(target).filePath(QStringLiteral("blink/main.s"));
    {
        QFile file(edited);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("; mine\n");
    }
    {
        // Dated an hour ahead, so that it is later than the package's entry whatever the clock.
        QFile file(edited);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    boxes.answer(QMessageBox::No);
    path = package;
    ASSERT_TRUE(window->openSolution(path, nullptr));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts.at(0), QStringLiteral("Open Packaged Solution|") + edited
                                     + QStringLiteral(" exists and is dated later than package file - overwrite?"));
    {
        QFile file(edited);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().endsWith("; mine\n")) << "No leaves the newer file";
    }
    window->closeSolution();
    boxes.answer(QMessageBox::Cancel);
    path = package;
    EXPECT_FALSE(window->openSolution(path, nullptr));
    EXPECT_FALSE(system.hasSolution());

    // A cancelled directory choice opens nothing.
    chosen.clear();
    path = package;
    EXPECT_FALSE(window->openSolution(path, nullptr));
    EXPECT_EQ(path, package);
}

} // namespace

namespace {

// A main window that reloads on request and says whether it builds.
class ReloadHost : public QWidget, public DockHost {
public:
    int state = DockHost::Idle;
    int reloads = 0;
    QStringList loaded;
    int ideState() const override { return state; }
    void reloadSolution() override { ++reloads; }
    void loadSolution(const FilePath &path) override { loaded << path.path(); }
};

TEST_F(ProjectWindowTest, AnExternalChangeAsksToReloadOnceAndNeverWhileBuilding)
{
    ReloadHost host;
    auto *explorer = new ProjectWindow(&host, window->shellContext());
    QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    ASSERT_TRUE(explorer->openSolution(path, nullptr));
    explorer->checkProjectChanged();
    const auto touch = [&path](int seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    };
    QStringList asked;
    const auto answer = [&asked](const char *button) {
        QTimer::singleShot(0, [&asked, button] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                for (QLabel *label : box->findChildren<QLabel *>())
                    if (label->text().contains(QStringLiteral("re-load")))
                        asked << label->text();
                for (QPushButton *b : box->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String(button))
                        b->click();
            }
        });
    };
    touch(100);
    host.state = DockHost::Building;
    explorer->checkProjectChanged();
    EXPECT_TRUE(asked.isEmpty()) << "nothing is asked while building";
    host.state = DockHost::Idle;
    answer("&No");
    explorer->checkProjectChanged();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), QStringLiteral("The project file has been modified externally.\n\nDo you want to re-load the project?"));
    explorer->checkProjectChanged();
    EXPECT_EQ(asked.size(), 1) << "a declined change is not asked about again";
    touch(200);
    answer("&Yes");
    explorer->checkProjectChanged();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(host.reloads, 1);
    // With changes of its own not yet saved, the question says so.
    system.root()->setModified(true);
    touch(300);
    answer("&No");
    explorer->checkProjectChanged();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked.at(2).startsWith(QStringLiteral("The project file has been modified within ")));
    EXPECT_TRUE(asked.at(2).endsWith(QStringLiteral(" and has also been modified externally.\n\nDo you want to re-load the project?")));
    EXPECT_EQ(host.reloads, 1);
    explorer->closeSolution();
    delete explorer;
}

} // namespace

namespace {

TEST_F(ProjectWindowTest, SaveAsWritesAKxpThatTheMainWindowOpensAndAFailedWriteKeepsTheSolution)
{
    ReloadHost host;
    auto *explorer = new ProjectWindow(&host, window->shellContext());
    QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    ASSERT_TRUE(explorer->openSolution(path, nullptr));
    explorer->setActiveProjectByName(QStringLiteral("Delay"));
    QStringList asked;
    QString answer = work.filePath(QStringLiteral("copy.KXP"));
    explorer->setSaveFileChooser([&](const QString &caption, const QString &start, const QString &filter) {
        asked << caption + u'|' + start + u'|' + filter;
        return answer;
    });
    QList<QString> messages;
    QObject::connect(explorer, &ProjectWindow::message, [&messages](const QString &text) { messages << text; });
    explorer->saveProjectFileAs();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), QStringLiteral("Save Solution As|") + QDir::cleanPath(work.filePath(QStringLiteral("blinklib")))
                               + QStringLiteral("|Solution Files (*.kxp)"));
    const QString written = work.filePath(QStringLiteral("copy.KXP.kxp"));
    EXPECT_EQ(host.loaded, QStringList({written})) << "\".kxp\" is added even after \".KXP\"";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                                       "r = E.parse(sys.argv[1]).getroot()\n"
                                                       "print(r.tag, r.get('Name'), ','.join(p.get('Name') for p in r.findall('project')))"),
                  written});
    ASSERT_TRUE(python.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("solution BlinkLib Delay,Blink"));
    EXPECT_EQ(system.solutionFilePath(), QDir::cleanPath(path)) << "the open solution keeps its own file";

    // A file that cannot be written: said, and nothing else is opened.
    answer = work.filePath(QStringLiteral("no/such/dir/other.kxp"));
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    explorer->saveProjectFileAs();
    EXPECT_EQ(host.loaded.size(), 1);
    EXPECT_TRUE(messages.contains(QStringLiteral("Can't open %1 for writing").arg(answer)));
    EXPECT_TRUE(system.hasSolution());

    // Packaging proposes the solution's own name with ".kxr" and writes an archive holding it.
    answer = work.filePath(QStringLiteral("packed.kxr"));
    asked.clear();
    explorer->packageSolution();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), QStringLiteral("Package Solution As|") + QDir::cleanPath(work.filePath(QStringLiteral("blinklib/blinklib.kxr")))
                               + QStringLiteral("|Packaged Solution Files (*.kxr)"));
    PackageArchive archive(answer);
    EXPECT_NE(archive.findFile(QStringLiteral("blinklib.kxp")), nullptr);
    EXPECT_NE(archive.findFile(QStringLiteral("blink/main.s")), nullptr);
    explorer->closeSolution();
    delete explorer;
}

} // namespace

namespace {

// What the save-error box showed, and the button it was answered with.
struct SaveBox {
    QString caption, title, text;
    QStringList buttons;
};

TEST_F(ProjectWindowTest, AFailedSaveAsksToIgnoreOverwriteOrCancel)
{
    ReloadHost host;
    auto *explorer = new ProjectWindow(&host, window->shellContext());
    QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    ASSERT_TRUE(explorer->openSolution(path, nullptr));
    QStringList messages;
    QObject::connect(explorer, &ProjectWindow::message, [&messages](const QString &text) { messages << text; });
    // The solution's directory goes away, so the file cannot be written until it is back.
    const QString directory = work.filePath(QStringLiteral("blinklib"));
    const QString away = work.filePath(QStringLiteral("away"));
    QList<SaveBox> shown;
    const auto answer = [&](const char *button, std::function<void()> before = {}) {
        QTimer::singleShot(0, [&shown, button, before] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            SaveBox seen{box->windowTitle(), {}, {}, {}};
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text() == QLatin1String("Cannot save solution"))
                    seen.title = label->text();
                else if (label->text().startsWith(QLatin1String("Cannot open ")))
                    seen.text = label->text();
            }
            QPushButton *chosen = nullptr;
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
                seen.buttons << b->text();
                if (b->text() == QLatin1String(button))
                    chosen = b;
            }
            shown << seen;
            if (before)
                before();
            if (chosen)
                chosen->click();
            else
                box->close();
        });
    };
    const QString failed = QStringLiteral("Can't open %1 for writing").arg(QDir::cleanPath(path));

    system.root()->setModified(true);
    ASSERT_TRUE(QDir().rename(directory, away));
    answer("Cancel");
    EXPECT_FALSE(explorer->saveSolution()) << "a cancelled save stops what asked for it";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).caption, productTitle());
    EXPECT_EQ(shown.at(0).title, QStringLiteral("Cannot save solution"));
    EXPECT_EQ(shown.at(0).text, QStringLiteral("Cannot open ") + QDir::cleanPath(path) + QStringLiteral(" for writing."));
    EXPECT_TRUE(shown.at(0).buttons.contains(QStringLiteral("&Ignore")));
    EXPECT_TRUE(shown.at(0).buttons.contains(QStringLiteral("&Overwrite")));
    EXPECT_TRUE(shown.at(0).buttons.contains(QStringLiteral("Cancel")));
    EXPECT_TRUE(messages.contains(failed));
    EXPECT_TRUE(system.isSolutionModified()) << "nothing written, so the changes are still to be saved";

    answer("&Ignore");
    EXPECT_TRUE(explorer->saveSolution()) << "an ignored failure lets the caller go on";
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(system.isSolutionModified());

    // Overwrite on a file that still is not there cannot make it writable: no second attempt.
    answer("&Overwrite");
    EXPECT_FALSE(explorer->saveSolution());
    EXPECT_EQ(shown.size(), 3);

    // Back in place but read-only: Overwrite makes it writable and the second attempt writes it.
    const auto restore = [&] {
        ASSERT_TRUE(QDir().rename(away, directory));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    };
    messages.clear();
    answer("&Overwrite", restore);
    EXPECT_TRUE(explorer->saveSolution());
    EXPECT_EQ(shown.size(), 4);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_FALSE(system.isSolutionModified());
    EXPECT_EQ(messages, QStringList({QStringLiteral("blinklib.kxp saved")}));

    // Nothing to write: no box at all.
    EXPECT_TRUE(explorer->saveSolution());
    EXPECT_EQ(shown.size(), 4);
    explorer->closeSolution();
    delete explorer;
}

} // namespace

namespace {

// The files the last build read for a file's output, from its dependency file: below the file or
// below a "Dependencies" heading, sorted, each once, never the file itself; never for a project.
TEST_F(ProjectWindowTest, DependencyRowsListWhatTheOutputWasMadeFromButNeverForAProject)
{
    StandardProjectSystem standard{QString(), QStringList(), QString()};
    ShellContext context = window->shellContext();
    StandardProjectSystem *projects = &standard;
    context.projects = [projects] { return projects; };
    ProjectWindow explorer(nullptr, context);
    standard.expandTemplatedProjects(work.filePath(QStringLiteral("blinklib/blinklib.kxp")), nullptr, nullptr, nullptr);
    ASSERT_TRUE(standard.hasSolution());
    explorer.showSolution();
    explorer.setActiveConfiguration(QStringLiteral("Debug"));
    ProjectItem *blink = explorer.findItemByNamePath({"BlinkLib", "Blink"});
    ProjectItem *main = explorer.findItemByNamePath({"BlinkLib", "Blink", "main.s"});
    ASSERT_NE(blink, nullptr);
    ASSERT_NE(main, nullptr);
    setting("Environment/Project Explorer/Dependencies Display", QStringLiteral("1"));
    explorer.updateItemDetails(main);
    const QString object = main->outputPath();
    ASSERT_FALSE(object.isEmpty());
    EXPECT_EQ(main->childCount(), 0) << "nothing before the first build";

    const QFileInfo info(object);
    ASSERT_TRUE(QDir().mkpath(info.absolutePath()));
    const QString source = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/blink/main.s")));
    const QString include = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/inc/board.inc")));
    const QString other = QDir::cleanPath(work.filePath(QStringLiteral("blinklib/inc/a.inc")));
    for (const auto &[path, text] : {std::pair{object, QString("built")},
                                     std::pair{info.absolutePath() + u'/' + info.fileName().section(u'.', 0, 0) + ".d",
                                               info.fileName() + ": " + source + " " + include + " \\\n " + other
                                                   + " " + include + "\n"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text.toUtf8());
    }
    explorer.updateItemDetails(main);
    EXPECT_EQ(childTexts(main), QStringList({"a.inc", "board.inc"})) << "the rows show the names";
    for (int i = 0; i < main->childCount(); ++i)
        EXPECT_EQ(static_cast<ProjectItem *>(main->child(i))->kind(), ProjectItemKind::FilePath);

    setting("Environment/Project Explorer/Dependencies Display", QStringLiteral("2"));
    explorer.updateItemDetails(main);
    ASSERT_EQ(childTexts(main), QStringList({"Dependencies"}));
    auto *heading = static_cast<ProjectItem *>(main->child(0));
    EXPECT_EQ(heading->kind(), ProjectItemKind::DependenciesGroup);
    EXPECT_EQ(childTexts(heading), QStringList({"a.inc", "board.inc"}));

    explorer.updateItemDetails(blink);
    for (int i = 0; i < blink->childCount(); ++i)
        EXPECT_NE(static_cast<ProjectItem *>(blink->child(i))->kind(), ProjectItemKind::DependenciesGroup);
    setting("Environment/Project Explorer/Dependencies Display", QStringLiteral("0"));
    explorer.updateItemDetails(main);
    EXPECT_EQ(main->childCount(), 0);
    explorer.closeSolution();
}

} // namespace

namespace {

// Records the files the explorer asks to open as text.
class TextHost : public QWidget, public DockHost {
public:
    QStringList opened;
    int state = DockHost::Idle;
    int ideState() const override { return state; }
    bool openTextFile(const QString &path, QWidget *) override
    {
        opened << path;
        return true;
    }
};

TEST_F(ProjectWindowTest, TheExplorersCommandsTakeTheirTextsByNameAndReachTheirOperations)
{
    const struct {
        const char *name;
        bool enabled;
    } commands[] = {
        {"CopyFileToProject", true},           {"ImportPackageFiles", true},
        {"ImportDynamicFolder", true},         {"EditSolutionAsText", true},
        {"SaveSolutionAs", true},              {"PackageSolution", true},
        {"EditProjectExplorerProperties", true}, {"ProjectExplorerNextProperty", true},
        {"ProjectExplorerPreviousProperty", true}, {"ProjectExplorerCollapseSolutions", true},
        {"ProjectExplorerCollapseProjects", true}, {"ProjectExplorerCollapseFolders", true},
        {"ProjectExplorerCollapseFiles", true},   {"ProjectExplorerCollapseAll", true},
        {"ProjectExplorerExpandAll", true},       {"ToggleProjectNameFilter", true},
    };
    for (const auto &c : commands) {
        KestAction *command = GUIBuilder::findCommand(QLatin1String(c.name));
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_FALSE(command->text().isEmpty()) << c.name;
        EXPECT_EQ(command->isEnabled(), c.enabled) << c.name;
    }
    KestAction *pending = GUIBuilder::findCommand(QStringLiteral("ToggleProjectSourceControlFilter"));
    ASSERT_EQ(pending, window->sourceControlFilterToggle());
    EXPECT_EQ(pending->text(), QStringLiteral("Pending Changes Filter"));
    EXPECT_TRUE(pending->isCheckable());
    EXPECT_FALSE(pending->isEnabled()) << "not before source control is connected";
    EXPECT_EQ(window->buildDropdown(), GUIBuilder::findCommand(QStringLiteral("ProjectExplorerBuildAction")));

    open();
    const auto run = [](const char *name) { GUIBuilder::findCommand(QLatin1String(name))->activate(); };
    ProjectItem *solution = item({"BlinkLib"});
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    run("ProjectExplorerCollapseProjects");
    EXPECT_TRUE(solution->isExpanded());
    EXPECT_FALSE(blink->isExpanded());
    run("ProjectExplorerExpandAll");
    EXPECT_TRUE(blink->isExpanded());
    run("ProjectExplorerCollapseAll");
    EXPECT_FALSE(solution->isExpanded());

    // The solution commands ask for their file with their own captions.
    QStringList asked;
    window->setSaveFileChooser([&asked](const QString &caption, const QString &, const QString &filter) {
        asked << caption + u'|' + filter;
        return QString();
    });
    window->listView()->setCurrentItem(blink);
    run("SaveSolutionAs");
    run("PackageSolution");
    EXPECT_EQ(asked, QStringList({"Save Solution As|Solution Files (*.kxp)",
                                  "Package Solution As|Packaged Solution Files (*.kxr)"}));
}

TEST_F(ProjectWindowTest, EditSolutionAsTextSavesAndOpensTheSolutionFileOfTheCurrentRow)
{
    TextHost host;
    auto *explorer = new ProjectWindow(&host, window->shellContext());
    QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    ASSERT_TRUE(explorer->openSolution(path, nullptr));
    explorer->editProjectFileAsText();
    explorer->listView()->setCurrentItem(explorer->findItemByNamePath({"BlinkLib", "Blink", "main.s"}));
    QSignalSpy messages(explorer, &ProjectWindow::message);
    explorer->editProjectFileAsText();
    EXPECT_EQ(host.opened, QStringList({path, path})) << "from the solution row and from a file below it";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("blinklib.kxp saved"));
    explorer->closeSolution();
}

// The build button carries the build commands; the compile command names the current file.
TEST_F(ProjectWindowTest, TheBuildButtonHoldsTheBuildCommandsAndCompileFollowsTheCurrentRow)
{
    QObject commands;
    auto *compile = new KestAction(&commands, QStringLiteral("BuildCompile"));
    auto *buildProject = new KestAction(commandIconSet(QStringLiteral("build-project")), &commands,
                                        QStringLiteral("BuildBuildProject"));
    auto *cleanSolution = new KestAction(&commands, QStringLiteral("BuildCleanSolution"));
    StandardProjectSystem standard{QString(), QStringList(), QString()};
    ShellContext context = window->shellContext();
    StandardProjectSystem *projects = &standard;
    context.projects = [projects] { return projects; };
    TextHost host;
    auto *explorer = new ProjectWindow(&host, context);
    DropdownAction *build = explorer->buildDropdown();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->objectName(), QStringLiteral("ProjectExplorerBuildAction"));
    EXPECT_EQ(build->text(), buildProject->text());
    EXPECT_EQ(build->toolTip(), buildProject->toolTip());
    ASSERT_NE(build->popup(), nullptr);
    QList<QAction *> entries;
    for (QAction *entry : build->popup()->actions())
        if (!entry->isSeparator())
            entries << entry;
    EXPECT_EQ(entries, QList<QAction *>({compile, buildProject, cleanSolution}));

    QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    ASSERT_TRUE(explorer->openSolution(path, nullptr));
    explorer->setActiveConfiguration(QStringLiteral("Debug"));
    explorer->listView()->setCurrentItem(explorer->findItemByNamePath({"BlinkLib", "Blink", "main.s"}));
    EXPECT_TRUE(compile->isEnabled());
    EXPECT_EQ(compile->textArgument(), QStringLiteral("main.s"));
    explorer->listView()->setCurrentItem(explorer->findItemByNamePath({"BlinkLib", "Blink"}));
    EXPECT_FALSE(compile->isEnabled()) << "a project is built, not compiled";
    EXPECT_TRUE(compile->textArgument().isEmpty());

    // While a build runs the compile command stays as the build set it.
    host.state = DockHost::Building;
    explorer->listView()->setCurrentItem(explorer->findItemByNamePath({"BlinkLib", "Blink", "main.s"}));
    EXPECT_FALSE(compile->isEnabled());
    host.state = DockHost::Idle;
    explorer->updateActions();
    EXPECT_TRUE(compile->isEnabled());
    explorer->closeSolution();
}

} // namespace

namespace {

// A refresh of the whole tree starts the Version Control log afresh, handed to the explorer or not.
TEST_F(ProjectWindowTest, ASourceControlRefreshStartsTheLogAfresh)
{
    RecordingSourceControlLog log;
    log.addMessage(QStringLiteral("before"), 0);
    window->setVersionControlLog([&log] { return &log; });
    open();
    window->refreshSourceControlStatus();
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().front().text, QStringLiteral("Purging current source control status"));
    for (const auto &entry : log.entries())
        EXPECT_NE(entry.text, QStringLiteral("before"));
}

// A whole-tree source-control refresh is reported done once, when the queue is empty and no
// background status query still runs.
TEST_F(ProjectWindowTest, TheEndOfASourceControlRefreshIsLoggedOnceAndNotWhileAQueryRuns)
{
    RecordingSourceControlLog log;
    window->setVersionControlLog([&log] { return &log; });
    bool running = true;
    window->setStatusQueryRunning([&running] { return running; });
    open();
    ProjectItem *main = item({"BlinkLib", "Blink", "main.s"});
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    ASSERT_NE(main, nullptr);
    // Rows owe nothing but the probe from here on.
    QTreeWidgetItemIterator all(window->listView());
    for (; *all; ++all)
        if (auto *row = dynamic_cast<ProjectItem *>(*all))
            window->clearItemWork(row, ProjectItem::UpdateOutputs | ProjectItem::UpdateProperties);
    window->beginSourceControlRefresh();
    window->setItemStatus(blink, ProjectItem::UpdateSourceControl);
    EXPECT_FALSE(window->isQueued(blink)) << "a project row is never probed";
    window->setItemStatus(main, ProjectItem::UpdateSourceControl);
    EXPECT_EQ(window->backgroundQueueSize(), 1);

    QElapsedTimer clock;
    clock.start();
    window->refreshNext();
    EXPECT_LT(clock.elapsed(), 400) << "a row that can only wait for the query is not spun over";
    EXPECT_TRUE(main->hasPending(ProjectItem::UpdateSourceControl)) << "no probe while a query runs";
    EXPECT_TRUE(log.entries().empty());

    running = false;
    window->countSourceControlRefreshItem();
    window->refreshNext();
    EXPECT_FALSE(window->isQueued(main));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries().front().text, QStringLiteral("Source control information is now up to date"));
    EXPECT_TRUE(log.entries().front().start.isValid());
    EXPECT_EQ(log.entries().front().count, 1);
    EXPECT_FALSE(window->sourceControlRefreshPending());
    window->refreshNext();
    EXPECT_EQ(log.entries().size(), 1u) << "said once";
}

// A folder built as one unity file shows its object under "Output Files" once it exists, also
// before the first build of the loaded tree; the name it is given is never written to the file.
TEST_F(ProjectWindowTest, AUnityFolderShowsItsObjectAndOtherFoldersNone)
{
    const QString path = work.filePath(QStringLiteral("blinklib/blinklib.kxp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        text.replace("    <file file_name=\"main.s\" />\n",
                     "    <file file_name=\"main.s\" />\n"
                     "    <folder Name=\"Src\">\n"
                     "      <configuration Name=\"Common\" unity_build_file_name=\"all.c\" />\n"
                     "      <file file_name=\"a.c\" />\n    </folder>\n"
                     "    <folder Name=\"Plain\">\n      <file file_name=\"b.c\" />\n    </folder>\n");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    setting("Environment/Project Explorer/Show Output Files", QStringLiteral("true"));
    StandardProjectSystem standard{QString(), QStringList(), QString()};
    ShellContext context = window->shellContext();
    StandardProjectSystem *projects = &standard;
    context.projects = [projects] { return projects; };
    ProjectWindow explorer(nullptr, context);
    standard.expandTemplatedProjects(path, nullptr, nullptr, nullptr);
    ASSERT_TRUE(standard.hasSolution());
    explorer.showSolution();
    explorer.setActiveConfiguration(QStringLiteral("Debug"));
    ProjectItem *src = explorer.findItemByNamePath({"BlinkLib", "Blink", "Src"});
    ProjectItem *plain = explorer.findItemByNamePath({"BlinkLib", "Blink", "Plain"});
    ASSERT_NE(src, nullptr);
    ASSERT_NE(plain, nullptr);
    explorer.updateItemDetails(src);
    explorer.updateItemDetails(plain);
    const QString object = src->outputPath();
    EXPECT_EQ(QFileInfo(object).completeBaseName(), QStringLiteral("all")) << object.toStdString();
    EXPECT_TRUE(plain->outputPath().isEmpty());
    EXPECT_EQ(childTexts(src), QStringList({"a.c"})) << "nothing before the object exists";
    EXPECT_FALSE(standard.isSolutionModified()) << "the build's name for the folder changes nothing";

    ASSERT_TRUE(QDir().mkpath(QFileInfo(object).absolutePath()));
    {
        QFile output(object);
        ASSERT_TRUE(output.open(QIODevice::WriteOnly));
        output.write("built");
    }
    explorer.updateItemDetails(src);
    ProjectItem *heading = nullptr;
    for (int i = 0; i < src->childCount(); ++i)
        if (src->child(i)->text(0) == QLatin1String("Output Files"))
            heading = static_cast<ProjectItem *>(src->child(i));
    ASSERT_NE(heading, nullptr);
    ASSERT_EQ(heading->childCount(), 1);
    EXPECT_EQ(QDir::cleanPath(static_cast<ProjectItem *>(heading->child(0))->path()), QDir::cleanPath(object));

    setting("Environment/Build/Disable Unity Build", QStringLiteral("true"));
    standard.clearFolderFileNames(standard.root());
    explorer.updateItemDetails(src);
    EXPECT_TRUE(src->outputPath().isEmpty()) << "built file by file, the folder has no output";
    EXPECT_EQ(childTexts(src), QStringList({"a.c"}));
    setting("Environment/Build/Disable Unity Build", QStringLiteral("false"));
    explorer.updateItemDetails(src);
    EXPECT_FALSE(src->outputPath().isEmpty());

    standard.root()->setModified(true);
    ASSERT_TRUE(standard.saveSolution(standard.root()));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(bool(document.setContent(&saved)));
    const QDomNodeList folders = document.elementsByTagName(QStringLiteral("folder"));
    ASSERT_EQ(folders.size(), 2);
    for (int i = 0; i < folders.size(); ++i)
        EXPECT_FALSE(folders.at(i).toElement().hasAttribute(QStringLiteral("file_name")));
    explorer.closeSolution();
}

} // namespace

namespace {

// A property row or a configuration heading asks the Properties window for the node above it
// in the row's configuration, with the row's property selected.
TEST_F(ProjectWindowTest, PropertyRowsAndConfigurationHeadingsNameTheConfigurationToShow)
{
    setting("Environment/Project Explorer/Properties Display", QStringLiteral("1"));
    open();
    ProjectItem *solution = item({"BlinkLib"});
    ProjectItem *blink = item({"BlinkLib", "Blink"});
    window->updateItemProperties(solution);
    window->updateItemProperties(blink);
    ProjectItem *debug = nullptr;
    ProjectItem *common = nullptr;
    for (int i = 0; i < solution->childCount(); ++i)
        if (auto *child = static_cast<ProjectItem *>(solution->child(i));
            child->kind() == ProjectItemKind::ConfigurationGroup && child->text(0) == QLatin1String("Debug"))
            debug = child;
    // The Common values stand under the node itself, without a heading.
    for (int i = 0; i < blink->childCount() && !common; ++i)
        if (auto *child = static_cast<ProjectItem *>(blink->child(i)); child->kind() == ProjectItemKind::Property)
            common = child;
    ASSERT_NE(debug, nullptr) << childTexts(solution).join(u'|').toStdString();
    ASSERT_NE(common, nullptr) << childTexts(blink).join(u'|').toStdString();
    ASSERT_GE(debug->childCount(), 1);
    QList<QStringList> requests;
    QObject::connect(window.get(), &ProjectWindow::propertiesRequested,
                     [&requests](ProjectElement *node, const QString &configuration, const QString &property, bool) {
                         requests << QStringList({node->displayName(), configuration, property});
                     });
    const auto last = [&requests] { return requests.takeLast(); };
    window->listView()->setCurrentItem(debug);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(last(), QStringList({"BlinkLib", "Debug", ""}));
    window->listView()->setCurrentItem(debug->child(0));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(last(), QStringList({"BlinkLib", "Debug", "build_debug_information"}));
    window->listView()->setCurrentItem(common);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(last().mid(0, 2), QStringList({"Blink", "Common"}));
    window->listView()->setCurrentItem(blink);
    EXPECT_EQ(requests.size(), 0) << "a node's own row goes as the IDE's current item";
}

} // namespace

