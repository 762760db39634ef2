// Navigation from the IDE editor: definitions across same-base-name files, include lines through
// the project's search, the next and previous function, and the fallbacks when libclang knows
// nothing.
#include "KestLanguageTestSupport.h"

#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEditFindMethodDialog.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/KestPopupMenu.h"

#include <QAction>

#include <QSignalSpy>
#include <QTest>

namespace {

class KestNavigationTest : public KestLanguageTest {};

} // namespace

TEST_F(KestNavigationTest, DefinitionOfAHeaderFunctionOpensTheSourceOfTheSameBaseName)
{
    useLibclang();
    KestCodeEdit *editor = open("main.c");
    host.indexable = {path("main.c"), path("shapes.c"), path("typing.c")};
    host.projectFiles << path("shapes.c") << path("typing.c");
    // "area" in "    int a = area(p);".
    editor->gotoLine(12, 14);
    editor->goToDefinition();
    ASSERT_EQ(host.wentTo.size(), 1);
    EXPECT_EQ(host.wentTo[0].location, path("shapes.c"));
    EXPECT_EQ(host.wentTo[0].line, 5);
    EXPECT_EQ(host.wentTo[0].column, 5);
    // The declaration is the header's.
    editor->goToDeclaration();
    ASSERT_EQ(host.wentTo.size(), 2);
    EXPECT_EQ(host.wentTo[1].location, path("shapes.h"));
    EXPECT_EQ(host.wentTo[1].line, 12);
    delete editor;
}

TEST_F(KestNavigationTest, IncludeLinesSearchFromTheRightBase)
{
    useLibclang();
    KestCodeEdit *editor = open("main.c");
    host.includeDirectories = {files.path()};
    editor->setText(QStringLiteral("   #include <shapes.h>\n#include \"shapes.h\"\n#include <absent.h>\n"));
    editor->gotoLine(1, 5);
    editor->goToDefinition();
    editor->gotoLine(2, 3);
    editor->goToDefinition();
    EXPECT_EQ(host.includeBases, (QStringList{QString(), files.path()}));
    ASSERT_EQ(host.wentTo.size(), 2);
    EXPECT_EQ(host.wentTo[0].location, path("shapes.h"));
    EXPECT_EQ(host.wentTo[0].line, 1);
    BoxAnswerer answerer({QStringLiteral("OK")});
    editor->gotoLine(3, 1);
    editor->goToDefinition();
    EXPECT_EQ(answerer.answered, 1);
    EXPECT_TRUE(answerer.seen.contains(QLatin1String("Can't find include file"))) << qPrintable(answerer.seen);
    EXPECT_TRUE(answerer.seen.contains(QLatin1String("Can't find the file 'absent.h' for reading in any directory.")))
        << qPrintable(answerer.seen);
    EXPECT_EQ(host.wentTo.size(), 2);
    delete editor;
}

TEST_F(KestNavigationTest, NextAndPreviousFunction)
{
    useLibclang();
    KestCodeEdit *editor = open("main.c");
    QSignalSpy messages(editor, &CodeEdit::message);
    editor->gotoLine(1, 1);
    editor->findNextFunction();
    EXPECT_EQ(editor->caret().line, 2);
    editor->findNextFunction();
    EXPECT_EQ(editor->caret().line, 7);
    editor->findNextFunction();
    EXPECT_EQ(editor->caret().line, 7);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].at(0).toString(), QStringLiteral("No next procedure"));
    editor->findPrevFunction();
    EXPECT_EQ(editor->caret().line, 2);
    editor->findPrevFunction();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].at(0).toString(), QStringLiteral("No next procedure"));
    delete editor;
}

TEST_F(KestNavigationTest, UnknownSymbolsFallBackToTheSourceBrowser)
{
    useLibclang();
    KestCodeEdit *editor = open("typing.c");
    // "sc" of "    int v = sc;" is declared nowhere.
    editor->gotoLine(5, 14);
    host.browser = KestLanguageHost::Parsing;
    editor->goToDefinition();
    ASSERT_EQ(host.located.size(), 1);
    EXPECT_EQ(host.located[0].text, QStringLiteral("Definition of 'sc' not found"));
    EXPECT_EQ(host.located[0].kind, 3);
    EXPECT_EQ(host.located[0].line, 5);
    EXPECT_EQ(host.located[0].column, 14);
    host.browser = KestLanguageHost::Parsed;
    editor->goToDefinition();
    EXPECT_EQ(host.symbolsLookedUp.value(1), QStringLiteral("sc"));
    host.browser = KestLanguageHost::NoIndex;
    {
        BoxAnswerer answerer({QStringLiteral("Yes")});
        editor->goToDefinition();
        EXPECT_TRUE(answerer.seen.contains(QLatin1String("Can't find symbol"))) << qPrintable(answerer.seen);
        EXPECT_TRUE(answerer.seen.contains(QLatin1String("Can't find the symbol 'sc' do you want to index the project?")));
    }
    EXPECT_EQ(host.sourceBrowserShown, 1);
    // Once the choice not to ask again is kept, the answer is No without a box.
    setSetting(QStringLiteral("Text Editor/Ask For Index"), QStringLiteral("Yes"));
    editor->goToDefinition();
    EXPECT_EQ(host.sourceBrowserShown, 1);
    delete editor;
}

TEST_F(KestNavigationTest, WithoutLibclangOrOutsideTheProjectsNothingHappens)
{
    KestCodeEdit *editor = open("main.c");
    editor->gotoLine(12, 14);
    setClangService(nullptr);
    editor->goToDefinition();
    useLibclang();
    host.projectFiles.clear();
    editor->goToDefinition();
    EXPECT_TRUE(host.wentTo.isEmpty());
    EXPECT_TRUE(host.located.isEmpty());
    delete editor;
}

TEST_F(KestNavigationTest, TheMenusListIncludesAndFunctions)
{
    useLibclang();
    KestCodeEdit *editor = open("main.c");
    auto rows = [](KestPopupMenu *menu) {
        QStringList texts;
        if (auto *chooser = menu->findChild<CodeEditFindMethodDialog *>())
            for (int i = 0; i < chooser->count(); ++i)
                texts << chooser->list()->text(i);
        return texts;
    };
    emit editor->includesPopup()->aboutToShow();
    EXPECT_EQ(rows(editor->includesPopup()), (QStringList{"#include \"shapes.h\""}));
    emit editor->functionsPopup()->aboutToShow();
    // By name, not in the file's order.
    EXPECT_EQ(rows(editor->functionsPopup()), (QStringList{"main()", "twice(int)"}));
    // Choosing a function in the menu's chooser goes to its line.
    auto *chooser = editor->functionsPopup()->findChild<CodeEditFindMethodDialog *>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->searchField()->badge(), "1 of 2");
    QTest::keyClick(chooser->searchField(), Qt::Key_Down);
    EXPECT_EQ(chooser->searchField()->badge(), "2 of 2");
    QTest::keyClick(chooser->searchField(), Qt::Key_Up);  // back to main()
    QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    EXPECT_EQ(editor->caret().line, 7);
    delete editor;
}

// The toolbar's search over open documents finds an editor by its file's name, case ignored.
TEST_F(KestNavigationTest, SpotlightFindsTheOpenDocumentByItsFileName)
{
    KestCodeEdit *editor = open("main.c");
    HistoryManager results;
    editor->spotlightSearch(QStringLiteral("MAIN"), results);
    const QList<Bookmark> links = results.links().values();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].location, path("main.c"));
    EXPECT_EQ(links[0].project, QStringLiteral("Open Editors"));
    EXPECT_EQ(links[0].text, QStringLiteral("main.c"));
    HistoryManager none;
    editor->spotlightFind(QStringLiteral("shapes"), none);
    // The directory does not count, only the file's name.
    editor->spotlightFind(files.path().section(QLatin1Char('/'), -1), none);
    EXPECT_TRUE(none.links().isEmpty());
    KestCodeEdit untitled;
    untitled.spotlightFind(QString(), none);
    EXPECT_TRUE(none.links().isEmpty());
    delete editor;
}
