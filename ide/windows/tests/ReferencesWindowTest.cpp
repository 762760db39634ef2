// The References window over a real search: the search fixture's two sources and their header,
// libclang in process, the project's files from a language host of the test's own; then the
// rows narrowed by typing, the badge, and the window's answers without an indexer.
#include "ide/windows/ReferencesWindow.h"

#include "core/FilePath.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/language/ClangDLL.h"
#include "ide/shell/BuildLog.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/SearchBox.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString searchData = QStringLiteral(TARVEX_SOURCE_DIR "/ide/search/gui/tests/data");

class FixtureHost : public QObject, public KestLanguageHost {
public:
    explicit FixtureHost(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(hostObjectName)); }
    QStringList indexableSourceFiles() override
    {
        return {searchData + QStringLiteral("/first.c"), searchData + QStringLiteral("/second.c")};
    }
    QStringList compilerArguments(const FilePath &file) override
    {
        return {QStringLiteral("-working-directory=") + searchData, file.path()};
    }
    QList<Bookmark> located;
    void locateBookmark(const Bookmark &link) override { located.append(link); }
};

class ReferencesWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        toolWindowsTestApp();
        clang = std::make_unique<ClangDLL>(QStringLiteral(TARVEX_LIBCLANG_PATH));
        setClangService(clang.get());
        parent = std::make_unique<QWidget>();
        host = new FixtureHost(parent.get());
        window = new ReferencesWindow(QStringLiteral("References"), QPixmap(), QStringLiteral("ReferencesWindow"),
                                      parent.get(), QStringLiteral("$ide_references_window"));
    }
    void TearDown() override
    {
        parent.reset();
        setClangService(nullptr);
    }

    void searchBump()
    {
        const QString file = searchData + QStringLiteral("/second.c");
        const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {file}, true, false);
        const ClangCursor use = clang->cursorReferenced(clang->cursorAt(unit, file, 9, 9));
        const QString usr = clang->cursorUSR(use);
        clang->disposeTranslationUnit(unit);
        window->findReferences(clang.get(), nullptr, usr, QStringLiteral("bump"));
    }

    void type(const QString &text)
    {
        KestLineEdit *edit = window->searchBox()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<ClangDLL> clang;
    std::unique_ptr<QWidget> parent;
    FixtureHost *host = nullptr;
    ReferencesWindow *window = nullptr;
};

TEST_F(ReferencesWindowTest, ListsThePlacesByFileAndEndsComplete)
{
    EXPECT_EQ(window->results()->listView()->emptyText(), QStringLiteral("No results"));
    searchBump();
    EXPECT_FALSE(window->isSearching());
    EXPECT_EQ(window->statusText(), QStringLiteral("Search complete -- 6 matches in 3 files"));
    const QStringList lines = window->resultText().split(QLatin1Char('\n'));
    // Groups in the order found, each file once; the closing row last.
    ASSERT_EQ(lines.size(), 3 + 6 + 1) << window->resultText().toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("counter.h"))) << lines.first().toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Find complete"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  sum = bump(sum) + STEP;")));
    // The references are the log's results, each leading to its file and line.
    int places = 0;
    for (int i = 0; i < window->results()->resultCount(); ++i)
        if (!window->results()->result(i).location.isEmpty()) {
            ++places;
            EXPECT_GE(window->results()->result(i).line, 1);
        }
    EXPECT_EQ(places, 6);
}

TEST_F(ReferencesWindowTest, TheEditorsCaretNamesWhatIsSearched)
{
    auto *editor = new KestCodeEdit(parent.get());
    ASSERT_TRUE(editor->load(FilePath(searchData + QStringLiteral("/counter.h"))));
    // On the macro's definition: the macro itself, its two uses and the definition.
    editor->gotoLine(4, 9);
    window->findReferencesAtCursor(editor);
    EXPECT_EQ(window->statusText(), QStringLiteral("Search complete -- 3 matches in 3 files"));
    EXPECT_EQ(window->search().spelling(), QStringLiteral("STEP"));
    // On a use: what it refers to.
    editor->gotoLine(10, 12);
    window->findReferencesAtCursor(editor);
    EXPECT_EQ(window->search().spelling(), QStringLiteral("bump"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Search complete -- 6 matches in 3 files"));
    // On nothing the index knows: a warning at the caret, and no search.
    editor->gotoLine(2, 1);
    window->findReferencesAtCursor(editor);
    ASSERT_EQ(host->located.size(), 1);
    EXPECT_EQ(host->located.first().text, QStringLiteral("Unrecognized source element"));
    EXPECT_EQ(host->located.first().kind, int(Bookmark::Warning));
    EXPECT_EQ(host->located.first().line, 2);
    EXPECT_EQ(host->located.first().column, 1);
    EXPECT_EQ(window->search().spelling(), QStringLiteral("bump"));
    // The caret's column counts characters, also after non-ASCII text on the line.
    auto *other = new KestCodeEdit(parent.get());
    ASSERT_TRUE(other->load(FilePath(searchData + QStringLiteral("/second.c"))));
    const QString line = other->buffer().lineText(2);
    other->gotoLine(3, int(line.indexOf(QStringLiteral("bump"))) + 1);
    // A search for nothing first, so that what follows is this caret's.
    window->findReferences(clang.get(), nullptr, QString(), QString());
    EXPECT_EQ(window->statusText(), QStringLiteral("Search complete -- no matches"));
    window->findReferencesAtCursor(other);
    EXPECT_EQ(window->search().spelling(), QStringLiteral("bump"));
    EXPECT_EQ(window->statusText(), QStringLiteral("Search complete -- 6 matches in 3 files"));
}

TEST_F(ReferencesWindowTest, TypingNarrowsTheRowsInAnyCaseAndHidesEmptiedFiles)
{
    searchBump();
    type(QStringLiteral("  SUM   ="));
    const QStringList shown = window->resultText().split(QLatin1Char('\n'));
    EXPECT_EQ(shown.size(), 3) << window->resultText().toStdString();
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("second.c")));
    EXPECT_EQ(shown.at(1), QStringLiteral("  sum = bump(sum) + STEP;"));
    EXPECT_EQ(shown.at(2), QStringLiteral("Find complete"));
    EXPECT_EQ(window->searchBox()->lineEdit()->badge(), QStringLiteral("1 submatches"));
    EXPECT_EQ(window->hiddenCount(), 5);

    type(QStringLiteral("nothing like it"));
    EXPECT_EQ(window->searchBox()->lineEdit()->badge(), QStringLiteral("No match"));
    EXPECT_EQ(window->resultText(), QStringLiteral("Find complete"));

    // Cleared, every file and reference is back and the badge goes.
    window->searchBox()->lineEdit()->clear();
    EXPECT_EQ(window->searchBox()->lineEdit()->badge(), QString());
    EXPECT_EQ(window->resultText().split(QLatin1Char('\n')).size(), 10);
}

TEST_F(ReferencesWindowTest, WithoutAnIndexerTheWindowSaysSoAndTypingChangesNothing)
{
    searchBump();
    setClangService(nullptr);
    window->refreshIndexerState();
    EXPECT_EQ(window->results()->listView()->emptyText(), QStringLiteral("No indexer"));
    const QString before = window->resultText();
    type(QStringLiteral("sum"));
    EXPECT_EQ(window->resultText(), before);
    EXPECT_EQ(window->searchBox()->lineEdit()->badge(), QString());
}

TEST_F(ReferencesWindowTest, StopFromTheBoxEndsTheSearchInterrupted)
{
    // The stop arrives while the first file's events are pumped.
    QObject::connect(window->searchBox(), &SearchBox::cancelClicked, window, [] {}, Qt::DirectConnection);
    QTimer::singleShot(0, window, [this] {
        EXPECT_TRUE(window->isSearching());
        window->stopFind();
    });
    searchBump();
    EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Interrupted -- "))) << window->statusText().toStdString();
    EXPECT_TRUE(window->resultText().endsWith(QStringLiteral("Find interrupted")));
    EXPECT_FALSE(window->resultText().contains(QStringLiteral("second.c")));
}

} // namespace
