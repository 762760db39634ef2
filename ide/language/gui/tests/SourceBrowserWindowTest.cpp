// The source navigator over libclang in process: HelloC and a generated project of 200 C files
// indexed and compared with libclang's own test tool, the headings and the one row per symbol,
// the filter, the commands a row enables, stop, a missing or busy service and a failed parse.
#include "ide/language/gui/SourceBrowserWindow.h"

#include "core/FilePath.h"
#include "core/Process.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/gui/tests/LanguageGuiTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString helloc = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc");

class NavigatorHost : public QObject, public KestLanguageHost {
public:
    explicit NavigatorHost(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(hostObjectName)); }
    QStringList indexableSourceFiles() override { return files; }
    QStringList compilerArguments(const FilePath &file) override
    {
        return {QStringLiteral("-working-directory=") + directory, file.path()};
    }
    QStringList files;
    QString directory;
};

// libclang in process, reporting busy while the test says so.
class BusyClang : public ClangDLL {
public:
    using ClangDLL::ClangDLL;
    bool isBusy() override { return busy; }
    bool busy = false;
};

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// The USRs c-index-test lists for the declarations the navigator shows: functions, variables and
// typedefs at file scope (locals, parameters, macros, tags and fields left out).
QSet<QString> oracleUsrs(const QString &directory, const QStringList &files)
{
    const QRegularExpression line(QStringLiteral("^// CHECK: \\S+ (c:\\S+) Extent="));
    const QRegularExpression shown(QStringLiteral("^c:(?:[^@]*)@(?:F@|T@)?\\w+$"));
    QSet<QString> usrs;
    for (const QString &file : files) {
        class Lines : public Process {
        public:
            QStringList lines;

        protected:
            void handleOutputLine(bool, const char *text) override { lines << QString::fromUtf8(text); }
        } process;
        process.start({"c-index-test-14", "-test-load-source-usrs", "all", file.toStdString()}, true,
                      directory.toStdString(), true, true);
        for (const QString &text : process.lines) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch() && shown.match(match.captured(1)).hasMatch() &&
                !match.captured(1).contains(QLatin1String("@macro@")))
                usrs.insert(match.captured(1));
        }
    }
    return usrs;
}

class SourceBrowserWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        languageGuiTestApp();
        clang = std::make_unique<BusyClang>(QStringLiteral(TARVEX_LIBCLANG_PATH));
        setClangService(clang.get());
        parent = std::make_unique<QWidget>();
        host = new NavigatorHost(parent.get());
        SourceBrowserContext context;
        context.hasActiveProject = [this] { return projectActive; };
        context.findReferences = [this](const QString &usr, const QString &name) { references << usr + ' ' + name; };
        window = new SourceBrowserWindow(QStringLiteral("Source &Navigator"), QPixmap(),
                                         QStringLiteral("SourceNavigatorWindow"), parent.get(),
                                         QStringLiteral("$ide_source_navigator"), std::move(context));
    }
    void TearDown() override
    {
        parent.reset();
        setClangService(nullptr);
    }

    void index(const QString &directory, const QStringList &files)
    {
        host->directory = directory;
        host->files = files;
        window->update();
    }
    void indexHelloC() { index(helloc, {helloc + QStringLiteral("/main.c")}); }
    void type(const QString &text)
    {
        KestLineEdit *edit = window->searchBox()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QTreeWidgetItem *row(const QString &text)
    {
        const auto found = window->listView()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    std::unique_ptr<BusyClang> clang;
    std::unique_ptr<QWidget> parent;
    NavigatorHost *host = nullptr;
    SourceBrowserWindow *window = nullptr;
    bool projectActive = true;
    QStringList references;
};

TEST_F(SourceBrowserWindowTest, HelloCIsListedUnderItsHeadingAndRowsLeadToTheirPlaces)
{
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No project"));
    EXPECT_EQ(window->listView()->objectName(), QStringLiteral("source-browser-class-view"));
    indexHelloC();
    EXPECT_TRUE(window->isReady());
    EXPECT_FALSE(window->isBusy());
    EXPECT_EQ(window->rowText(), QStringLiteral("Functions\n  main()\n  printf(const char *, ...)\n  puts(const char *)"));
    QSet<QString> usrs;
    for (QTreeWidgetItemIterator it(window->listView()); *it; ++it)
        if (!(*it)->text(1).isEmpty())
            usrs.insert((*it)->text(1));
    EXPECT_EQ(usrs, oracleUsrs(helloc, {helloc + QStringLiteral("/main.c")}));
    // Shown when the filter hides every row.
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No matches"));
    EXPECT_TRUE(window->refreshAction()->isEnabled());
    EXPECT_FALSE(window->stopAction()->isEnabled());
    ASSERT_TRUE(window->log());
    EXPECT_TRUE(window->logText().contains(QStringLiteral("Project indexed")));
    // The rows' places are zero-based: main's name on line 6, column 5.
    const SBLocation main = window->itemLocation(row(QStringLiteral("main()")));
    EXPECT_EQ(main.file, helloc + QStringLiteral("/main.c"));
    EXPECT_EQ(main.line, 5);
    EXPECT_EQ(main.column, 4);
    EXPECT_EQ(window->locationByUSR(QStringLiteral("c:@F@printf")).line, 3);
    EXPECT_EQ(window->locationByUSR(QStringLiteral("c:@F@nothing")).line, -1);
    // By name: begins-with from the current row on, wrapping.
    window->listView()->setCurrentItem(row(QStringLiteral("printf(const char *, ...)")));
    EXPECT_EQ(window->locationByName(QStringLiteral("p")).line, 3);
    EXPECT_EQ(window->locationByName(QStringLiteral("m")).line, 5);
    // A heading has no place and enables no symbol command.
    window->listView()->setCurrentItem(row(QStringLiteral("Functions")));
    EXPECT_EQ(window->selectedLocation().line, -1);
    EXPECT_FALSE(window->goToDefinitionAction()->isEnabled());
    EXPECT_FALSE(window->goToDeclarationAction()->isEnabled());
    EXPECT_FALSE(window->findReferencesAction()->isEnabled());
    // A definition enables Go To Definition, a declaration Go To Declaration.
    window->listView()->setCurrentItem(row(QStringLiteral("main()")));
    EXPECT_TRUE(window->goToDefinitionAction()->isEnabled());
    EXPECT_FALSE(window->goToDeclarationAction()->isEnabled());
    EXPECT_TRUE(window->findReferencesAction()->isEnabled());
    window->listView()->setCurrentItem(row(QStringLiteral("puts(const char *)")));
    EXPECT_FALSE(window->goToDefinitionAction()->isEnabled());
    EXPECT_TRUE(window->goToDeclarationAction()->isEnabled());
    window->findReferences();
    EXPECT_EQ(references, QStringList{QStringLiteral("c:@F@puts puts(const char *)")});
}

TEST_F(SourceBrowserWindowTest, TheFilterMatchesNamesBeforeTheirParametersInAnyCase)
{
    indexHelloC();
    window->listView()->setCurrentItem(row(QStringLiteral("puts(const char *)")));
    type(QStringLiteral("MA"));
    EXPECT_EQ(window->rowText(), QStringLiteral("Functions\n  main()"));
    auto *main = dynamic_cast<KestListViewItem *>(row(QStringLiteral("main()")));
    EXPECT_EQ(main->highlightStart(), 0);
    EXPECT_EQ(main->highlightLength(), 2);
    // The hidden current row gave its place to the nearest shown one above it.
    EXPECT_EQ(window->listView()->currentItem(), main);
    // Parameter lists are not searched: "char" and anything with "(" match nothing.
    type(QStringLiteral("char"));
    EXPECT_EQ(window->rowText(), QString());
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No matches"));
    type(QStringLiteral("main("));
    EXPECT_EQ(window->rowText(), QString());
    // Leading and trailing blanks do not count; clearing shows everything without marks.
    type(QStringLiteral("  s "));
    EXPECT_EQ(window->rowText(), QStringLiteral("Functions\n  puts(const char *)"));
    window->searchBox()->lineEdit()->clear();
    EXPECT_EQ(window->rowText(), QStringLiteral("Functions\n  main()\n  printf(const char *, ...)\n  puts(const char *)"));
    EXPECT_EQ(main->highlightStart(), -1);
}

TEST_F(SourceBrowserWindowTest, AGeneratedProjectAgreesWithLibclangsTestTool)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QString header = QStringLiteral("#ifndef SHARED_H\n#define SHARED_H\n");
    QStringList files;
    for (int i = 0; i < 200; ++i) {
        header += QStringLiteral("int shared_%1(int x);\n").arg(i);
        const QString file = directory.filePath(QStringLiteral("file_%1.c").arg(i));
        writeFile(file, QStringLiteral("#include \"shared.h\"\n"
                                       "typedef unsigned type_%1;\n"
                                       "struct point_%1 { int x, y; };\n"
                                       "static int counter_%1;\n"
                                       "int global_%1 = %1;\n"
                                       "static int helper_%1(int a)\n{\n    int local = a;\n    return local;\n}\n"
                                       "int shared_%1(int x)\n{\n    return helper_%1(x) + counter_%1;\n}\n")
                            .arg(i));
        files << file;
    }
    header += QStringLiteral("int undefined_everywhere(void);\n#endif\n");
    writeFile(directory.filePath(QStringLiteral("shared.h")), header);
    index(directory.path(), files);
    ASSERT_TRUE(window->isReady());

    QSet<QString> shown;
    for (QTreeWidgetItemIterator it(window->listView()); *it; ++it)
        if (!(*it)->text(1).isEmpty()) {
            EXPECT_FALSE(shown.contains((*it)->text(1))) << (*it)->text(1).toStdString();
            shown.insert((*it)->text(1));
        }
    EXPECT_EQ(shown, oracleUsrs(directory.path(), files));
    // Declared in the header that every file includes and defined in one file: one row, which
    // leads to the definition.
    const auto definedOnce = window->listView()->findItems(QStringLiteral("shared_7(int)"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(definedOnce.size(), 1);
    const SBLocation place = window->itemLocation(definedOnce.first());
    EXPECT_EQ(place.file, directory.filePath(QStringLiteral("file_7.c")));
    EXPECT_EQ(place.line, 10);
    window->listView()->setCurrentItem(definedOnce.first());
    EXPECT_TRUE(window->goToDefinitionAction()->isEnabled());
    // Declared in every file and defined nowhere: one row, a declaration.
    const auto declared = window->listView()->findItems(QStringLiteral("undefined_everywhere()"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(declared.size(), 1);
    window->listView()->setCurrentItem(declared.first());
    EXPECT_TRUE(window->goToDeclarationAction()->isEnabled());
    EXPECT_FALSE(window->goToDefinitionAction()->isEnabled());
    // Under their headings, in name order.
    EXPECT_EQ(window->listView()->topLevelItemCount(), 3);
    EXPECT_EQ(window->listView()->topLevelItem(0)->text(0), QStringLiteral("Functions"));
    EXPECT_EQ(window->listView()->topLevelItem(1)->text(0), QStringLiteral("Typedefs"));
    EXPECT_EQ(window->listView()->topLevelItem(2)->text(0), QStringLiteral("Variables"));
    // The chooser reads the same rows, headings marked.
    const QList<SourceBrowserSymbols::Row> chooserRows = window->symbolTable()->symbolRows();
    EXPECT_TRUE(window->symbolTable()->indexed());
    EXPECT_EQ(chooserRows.size(), shown.size() + 3);
    EXPECT_FALSE(chooserRows.first().symbol);
}

TEST_F(SourceBrowserWindowTest, AProjectWithoutSourcesIsIndexedAtOnce)
{
    index(helloc, {});
    EXPECT_TRUE(window->isReady());
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("Project indexed"));
    EXPECT_EQ(window->rowText(), QString());
    EXPECT_TRUE(window->logText().contains(QStringLiteral("Project indexed")));
    // The log's closing line counts the files.
    const QList<BuildLogItem *> lines = window->log()->topLevelItems();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last()->progressTotal(), 0) << window->logText().toStdString();
}

TEST_F(SourceBrowserWindowTest, WithoutAServiceOrAProjectNothingIsIndexed)
{
    setClangService(nullptr);
    indexHelloC();
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No indexer"));
    EXPECT_EQ(window->statusText(), QStringLiteral("No indexer"));
    EXPECT_FALSE(window->isReady());
    // Typing does nothing without an indexer.
    type(QStringLiteral("ma"));
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No indexer"));
    setClangService(clang.get());
    projectActive = false;
    window->update();
    EXPECT_EQ(window->state(), SourceBrowserWindow::NotIndexed);
    EXPECT_FALSE(window->symbolTable()->projectLoaded());
}

// At the width of its dock on a 1366-pixel screen (a fifth of it) the tool strip shows its search
// field and every button without scrolling sideways (the field's least width of 220 pixels pushed
// the buttons 108 pixels past the edge); wider, the field grows.
TEST_F(SourceBrowserWindowTest, TheToolStripFitsADocksWidth)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(window->toolStrip()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    parent->show();
    int narrowest = 0;
    for (const int width : {266, 335, 600}) {
        SCOPED_TRACE(width);
        window->setGeometry(0, 0, width, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get()));
        QCoreApplication::processEvents();
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(window->searchBox()->width(), window->searchBox()->minimumWidth());
        if (!narrowest)
            narrowest = window->searchBox()->width();
    }
    EXPECT_GT(window->searchBox()->width(), narrowest);
}

TEST_F(SourceBrowserWindowTest, ABusyServiceIsAskedAgainUntilItIsFree)
{
    clang->busy = true;
    indexHelloC();
    EXPECT_EQ(window->state(), SourceBrowserWindow::NotIndexed);
    QTest::qWait(30);
    EXPECT_EQ(window->state(), SourceBrowserWindow::NotIndexed);
    clang->busy = false;
    EXPECT_TRUE(waitUntil([&] { return window->isReady(); }));
}

TEST_F(SourceBrowserWindowTest, StopAndInvalidateReturnToNoProject)
{
    QTemporaryDir directory;
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        files << directory.filePath(QStringLiteral("f%1.c").arg(i));
        writeFile(files.last(), QStringLiteral("int f%1(void) { return %1; }\n").arg(i));
    }
    // Stop pressed while the first file is parsed takes effect after it.
    QTimer::singleShot(0, window, [this] {
        EXPECT_TRUE(window->isBusy());
        EXPECT_FALSE(window->refreshAction()->isEnabled());
        EXPECT_TRUE(window->stopAction()->isEnabled());
        window->stopAction()->activate();
    });
    index(directory.path(), files);
    EXPECT_EQ(window->state(), SourceBrowserWindow::NotIndexed);
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No project"));
    EXPECT_TRUE(window->refreshAction()->isEnabled());
    EXPECT_FALSE(window->stopAction()->isEnabled());
    EXPECT_TRUE(window->symbols().empty());
    // Indexed again, then invalidated (the solution closing).
    window->update();
    ASSERT_TRUE(window->isReady());
    window->invalidate();
    EXPECT_EQ(window->rowText(), QString());
    EXPECT_EQ(window->listView()->emptyText(), QStringLiteral("No project"));
    EXPECT_FALSE(window->symbolTable()->indexed());
}

TEST_F(SourceBrowserWindowTest, ShowingTwicePostsOneUpdate)
{
    host->directory = helloc;
    host->files = {helloc + QStringLiteral("/main.c")};
    window->scheduleUpdate();
    window->scheduleUpdate();
    EXPECT_EQ(window->postedUpdates(), 1);
    EXPECT_TRUE(waitUntil([&] { return window->isReady(); }));
    window->scheduleUpdate();
    EXPECT_EQ(window->postedUpdates(), 1);
    // Refresh of a hidden window only forgets; shown, it indexes again.
    window->refresh();
    EXPECT_EQ(window->state(), SourceBrowserWindow::NotIndexed);
    EXPECT_EQ(window->postedUpdates(), 1);
    parent->show();
    window->show();
    EXPECT_TRUE(waitUntil([&] { return window->isReady(); }));
    EXPECT_EQ(window->postedUpdates(), 2);
}

TEST_F(SourceBrowserWindowTest, AnOpenedSolutionIsIndexedWhileTheWindowIsHidden)
{
    host->directory = helloc;
    host->files = {helloc + QStringLiteral("/main.c")};
    ASSERT_FALSE(window->isVisible());
    window->indexSolution();
    EXPECT_TRUE(waitUntil([&] { return window->isReady(); }));
    EXPECT_EQ(window->locationByUSR(QStringLiteral("c:@F@main")).line, 5);
}

// The index server lets events through while it waits on a call, and the solution may close
// then (its service goes with it): the index stops, and the service it waits on is deleted
// only once that call has returned, never under it.
TEST_F(SourceBrowserWindowTest, AServiceRetiredDuringItsCallOutlivesTheCallAndStopsTheIndex)
{
    struct Trace {
        int parses = 0;
        bool inCall = false;
        bool deleted = false;
        bool deletedInCall = false;
    } trace;
    class RetiringClang : public ClangDLL {
    public:
        RetiringClang(Trace &trace, std::function<void(RetiringClang *)> during)
            : ClangDLL(QStringLiteral(TARVEX_LIBCLANG_PATH)), trace(trace), during(std::move(during))
        {
        }
        ~RetiringClang() override
        {
            trace.deleted = true;
            trace.deletedInCall = trace.inCall;
        }
        uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *files, int count,
                                      const QStringList &arguments, bool detailed, bool skipBodies) override
        {
            trace.inCall = true;
            ++trace.parses;
            if (during)
                during(this);
            const uint32_t parsed = ClangDLL::parseTranslationUnit(unit, files, count, arguments, detailed, skipBodies);
            trace.inCall = false;
            return parsed;
        }

    private:
        Trace &trace;
        std::function<void(RetiringClang *)> during;
    };
    auto *retiring = new RetiringClang(trace, [&](RetiringClang *self) {
        setClangService(nullptr);
        window->retireService(self);
    });
    setClangService(retiring);
    const QString main = helloc + QStringLiteral("/main.c");
    index(helloc, {main, main, main});
    EXPECT_EQ(trace.parses, 1);
    EXPECT_TRUE(trace.deleted);
    EXPECT_FALSE(trace.deletedInCall);
    EXPECT_EQ(window->state(), SourceBrowserWindow::NotIndexed);
    EXPECT_FALSE(window->isBusy());
    // The next solution's service indexes as before.
    setClangService(clang.get());
    window->indexSolution();
    EXPECT_TRUE(waitUntil([&] { return window->isReady(); }));
    EXPECT_TRUE(row(QStringLiteral("main()")));
}

TEST_F(SourceBrowserWindowTest, DiagnosticsAndFailedParsesGoToTheLog)
{
    QTemporaryDir directory;
    const QString broken = directory.filePath(QStringLiteral("broken.c"));
    writeFile(broken, QStringLiteral("int ok(void) { return 1; }\nint bad(void) { return missing; }\n"));
    const QString absent = directory.filePath(QStringLiteral("absent.c"));
    index(directory.path(), {broken, absent});
    ASSERT_TRUE(window->isReady());
    const QString log = window->logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing ") + broken)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("use of undeclared identifier 'missing'"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing ") + absent)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Parsing failed"))) << log.toStdString();
    // Indexing went on past the failures.
    EXPECT_TRUE(row(QStringLiteral("ok()")));
    EXPECT_TRUE(row(QStringLiteral("bad()")));
}

} // namespace
