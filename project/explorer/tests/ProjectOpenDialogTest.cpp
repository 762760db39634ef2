#include "project/explorer/ProjectOpenDialog.h"
#include "project/explorer/ProjectOpenModel.h"
#include "ExplorerTestApp.h"
#include "core/Settings.h"
#include "kit/DriveDescription.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A settings object over an empty user directory; nothing is written back to disk.
struct DialogSettings {
    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    DialogSettings()
    {
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8() + "/root");
        setRootUserDirectory(QString());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
    }
    ~DialogSettings()
    {
        settings.reset();
        setRootUserDirectory(QString());
    }
    QString stored(const QString &key) const
    {
        return settings->store(EnvironmentSettings::VersionStore)->readEntry(key, QString());
    }
};

// The IDE's side: a loaded solution whose files are the ones made in the folder.
class SolutionSources : public VirtualStoreSources {
public:
    bool loaded = true;
    QStringList files;
    bool solutionLoaded() const override { return loaded; }
    QStringList projectFiles(bool) const override { return loaded ? files : QStringList(); }
};

class ProjectOpenDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        explorerTestApp();
        settings = std::make_unique<DialogSettings>();
        ASSERT_TRUE(QDir().mkpath(root.filePath("src/drivers")));
        for (const char *name : {"main.c", "Main.h", "domain.c", "readme.txt", "src/uart.c", "src/drivers/spi.c"}) {
            QFile file(root.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("int x;\n");
        }
        for (const char *name : {"main.c", "Main.h", "domain.c", "readme.txt", "src/uart.c"})
            sources.files << QDir::cleanPath(root.filePath(QString::fromUtf8(name)));
    }
    void TearDown() override { settings.reset(); }

    static QStringList rows(const ProjectOpenDialog &dialog)
    {
        QStringList names;
        for (int i = 0; i < dialog.fileList()->count(); ++i)
            names << dialog.fileList()->text(i);
        return names;
    }
    static QString current(const ProjectOpenDialog &dialog)
    {
        return dialog.fileList()->text(dialog.fileList()->currentRow());
    }
    static void type(ProjectOpenDialog &dialog, const QString &text)
    {
        dialog.filterBox()->lineEdit()->clear();
        QTest::keyClicks(dialog.filterBox()->lineEdit(), text);
    }

    QTemporaryDir root;
    std::unique_ptr<DialogSettings> settings;
    SolutionSources sources;
};

struct FilterCase {
    const char *typed;
    QStringList listed;
    const char *current;
};

class ProjectOpenFilterTest : public ProjectOpenDialogTest, public ::testing::WithParamInterface<FilterCase> {};

} // namespace

TEST_P(ProjectOpenFilterTest, NarrowsAndSelects)
{
    const FilterCase &c = GetParam();
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    dialog.show();
    type(dialog, QString::fromUtf8(c.typed));
    EXPECT_EQ(rows(dialog), c.listed);
    EXPECT_EQ(current(dialog), QString::fromUtf8(c.current));
    EXPECT_EQ(dialog.button(KestDialog::Ok)->isEnabled(), !c.listed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ProjectOpenFilterTest,
    ::testing::Values(
        // Every file whose name holds "main" in any case, in the list's order (the kit's lists
        // sort capitals first); the first that starts with it is current.
        FilterCase{"main", {"Main.h", "domain.c", "main.c"}, "Main.h"},
        FilterCase{"MAIN", {"Main.h", "domain.c", "main.c"}, "Main.h"},
        // What comes before a separator is left out.
        FilterCase{"dir/main", {"Main.h", "domain.c", "main.c"}, "Main.h"},
        FilterCase{"x\\main", {"Main.h", "domain.c", "main.c"}, "Main.h"},
        // A name with a dot is found whole.
        FilterCase{"main.c", {"domain.c", "main.c"}, "main.c"},
        FilterCase{"main.h", {"Main.h"}, "Main.h"},
        FilterCase{".txt", {"readme.txt"}, "readme.txt"},
        // Nothing typed: every file, the first row current.
        FilterCase{"", {"Main.h", "domain.c", "main.c", "readme.txt", "uart.c"}, "Main.h"},
        FilterCase{"  ", {"Main.h", "domain.c", "main.c", "readme.txt", "uart.c"}, "Main.h"},
        FilterCase{"zzz", {}, ""}));

TEST_F(ProjectOpenDialogTest, MatchIsHighlighted)
{
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    type(dialog, "mai");
    const QModelIndex domain = dialog.fileModel()->index(1, ProjectOpenModel::FileColumn);
    ASSERT_TRUE(domain.isValid());
    EXPECT_EQ(domain.data().toString(), "domain.c");
    EXPECT_EQ(domain.data(KestModelListView::HighlightStartRole).toInt(), 2);
    EXPECT_EQ(domain.data(KestModelListView::HighlightLengthRole).toInt(), 3);
    EXPECT_FALSE(dialog.fileList()->text(1, ProjectOpenModel::SizeColumn).isEmpty());
    EXPECT_TRUE(dialog.fileList()->text(1, ProjectOpenModel::ModifiedColumn).startsWith(' '));
    EXPECT_TRUE(dialog.fileList()->text(1, ProjectOpenModel::PathColumn).isEmpty());
}

TEST_F(ProjectOpenDialogTest, TheSizeAndTimeColumnsShowTheirWholeTexts)
{
    // A user's larger font is what fixed widths cut off.
    const QFont saved = QApplication::font();
    QFont large = saved;
    large.setPointSize(16);
    QApplication::setFont(large);
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{saved};
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    const QFontMetrics metrics(dialog.fileList()->font());
    const QHeaderView *header = dialog.fileList()->header();
    for (int row = 0; row < dialog.fileModel()->rowCount(); ++row)
        for (int column : {int(ProjectOpenModel::SizeColumn), int(ProjectOpenModel::ModifiedColumn)}) {
            const QString text = dialog.fileList()->text(row, column);
            EXPECT_GT(header->sectionSize(column), metrics.horizontalAdvance(text)) << text.toStdString();
        }
    // A size of three digits in words is the widest a size gets below a kilobyte.
    EXPECT_GT(header->sectionSize(ProjectOpenModel::SizeColumn),
              metrics.horizontalAdvance(QStringLiteral("580 bytes ")) + 8);
}

TEST_F(ProjectOpenDialogTest, ReturnEntersAFolderAndOpensAFile)
{
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    dialog.show();
    dialog.store().changePlace(VirtualStorePlace::fromDirectory(root.path()));
    EXPECT_TRUE(dialog.backButton()->isEnabled());
    EXPECT_FALSE(dialog.forwardButton()->isEnabled());
    type(dialog, "src");
    ASSERT_EQ(current(dialog), "src");
    QTest::keyClick(dialog.filterBox()->lineEdit(), Qt::Key_Return);
    // Entered, still open; the folder lists its own entries.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.store().currentPlace().directory(), QDir::cleanPath(root.filePath("src")));
    type(dialog, "");
    EXPECT_EQ(rows(dialog), (QStringList{"..", "drivers", "uart.c"}));

    dialog.backButton()->click();
    EXPECT_EQ(dialog.store().currentPlace().directory(), QDir::cleanPath(root.path()));
    EXPECT_TRUE(dialog.forwardButton()->isEnabled());
    dialog.forwardButton()->click();

    type(dialog, "uart");
    QTest::keyClick(dialog.filterBox()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenFile(), QDir::cleanPath(root.filePath("src/uart.c")));
}

TEST_F(ProjectOpenDialogTest, AFileThatIsGoneDoesNothing)
{
    sources.files << QDir::cleanPath(root.filePath("gone.c"));
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    dialog.show();
    type(dialog, "gone");
    ASSERT_EQ(current(dialog), "gone.c");
    dialog.openFile();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.chosenFile().isEmpty());
}

TEST_F(ProjectOpenDialogTest, PlacesFollowTheSolution)
{
    sources.loaded = false;
    {
        ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
        const QStringList places = dialog.placeNames();
        EXPECT_FALSE(places.contains("Files in Project"));
        EXPECT_FALSE(places.contains("Files in Solution"));
        EXPECT_TRUE(places.contains("Recent Projects"));
        EXPECT_TRUE(places.contains("Recent Files"));
        EXPECT_TRUE(places.contains("Computer"));
        EXPECT_TRUE(dialog.fileList()->count() == 0);
    }
    sources.loaded = true;
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    const QStringList places = dialog.placeNames();
    EXPECT_LT(places.indexOf("Recent Files"), places.indexOf("Files in Project"));
    EXPECT_LT(places.indexOf("Files in Project"), places.indexOf("Files in Solution"));
    EXPECT_LT(places.indexOf("Files in Solution"), places.indexOf("Computer"));

    // The Computer place lists the root first, by its drive description ("Local Disk (/)").
    dialog.placesBar()->findChild<QToolButton *>("place:Computer")->click();
    EXPECT_EQ(dialog.store().currentPlace().kind(), VirtualStorePlace::Computer);
    type(dialog, "");
    EXPECT_EQ(rows(dialog).value(0), driveDescription(QFileInfo("/"), 0, QPixmap()).text);
}

TEST_F(ProjectOpenDialogTest, TheFilterIsKept)
{
    {
        ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
        type(dialog, " uart ");
        EXPECT_EQ(settings->stored("Environment/Project Open Dialog/File Name Match"), "uart");
    }
    ProjectOpenDialog again(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    EXPECT_EQ(again.filterBox()->lineEdit()->text(), "uart");
    EXPECT_EQ(rows(again), QStringList{"uart.c"});
    EXPECT_EQ(again.windowTitle(), "Open From Solution");
}

TEST_F(ProjectOpenDialogTest, SizesAndTimesSortByValue)
{
    // "900 bytes" sorts after "1.9 kB" as text; by value it comes first.
    const QList<QPair<const char *, int>> files = {{"big.c", 2000}, {"small.c", 900}, {"tiny.c", 5}};
    sources.files.clear();
    for (const auto &[name, size] : files) {
        QFile file(root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        sources.files << QDir::cleanPath(file.fileName());
    }
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    type(dialog, "");
    EXPECT_EQ(rows(dialog), (QStringList{"big.c", "small.c", "tiny.c"}));
    dialog.fileList()->sortByColumn(ProjectOpenModel::SizeColumn, Qt::AscendingOrder);
    EXPECT_EQ(rows(dialog), (QStringList{"tiny.c", "small.c", "big.c"}));
    dialog.fileList()->sortByColumn(ProjectOpenModel::SizeColumn, Qt::DescendingOrder);
    EXPECT_EQ(rows(dialog), (QStringList{"big.c", "small.c", "tiny.c"}));
}

TEST_F(ProjectOpenDialogTest, AHeaderClickSortsAndTheCurrentFileStays)
{
    const QList<QPair<const char *, int>> files = {{"big.c", 2000}, {"small.c", 900}, {"tiny.c", 5}};
    sources.files.clear();
    for (const auto &[name, size] : files) {
        QFile file(root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        sources.files << QDir::cleanPath(file.fileName());
    }
    ProjectOpenDialog dialog(nullptr, VirtualStorePlace::SolutionFiles, &sources);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    type(dialog, "");
    // Down in the filter goes to the list.
    QTest::keyClick(dialog.filterBox()->lineEdit(), Qt::Key_Down);
    ASSERT_EQ(current(dialog), "small.c");
    QHeaderView *header = dialog.fileList()->header();
    const QPoint size(header->sectionViewportPosition(ProjectOpenModel::SizeColumn) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    const Qt::SortOrder first = header->sortIndicatorOrder();
    EXPECT_EQ(rows(dialog), first == Qt::AscendingOrder ? (QStringList{"tiny.c", "small.c", "big.c"})
                                                        : (QStringList{"big.c", "small.c", "tiny.c"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    EXPECT_NE(header->sortIndicatorOrder(), first);
    EXPECT_EQ(rows(dialog), first == Qt::AscendingOrder ? (QStringList{"big.c", "small.c", "tiny.c"})
                                                        : (QStringList{"tiny.c", "small.c", "big.c"}));
    EXPECT_EQ(current(dialog), "small.c");
    QTest::keyClick(dialog.filterBox()->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(current(dialog), first == Qt::AscendingOrder ? "tiny.c" : "big.c");
    // Narrowing keeps the sort.
    type(dialog, ".c");
    EXPECT_EQ(rows(dialog), first == Qt::AscendingOrder ? (QStringList{"big.c", "small.c", "tiny.c"})
                                                        : (QStringList{"tiny.c", "small.c", "big.c"}));
}
