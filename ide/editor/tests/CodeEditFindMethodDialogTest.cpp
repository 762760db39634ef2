// The editor's go-to chooser over a fake function index: the badge from "Working" to "n of m",
// narrowing by typing, the preview while moving down the list, and the jump when one is taken.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindMethodDialog.h"
#include "ide/editor/MethodMatcher.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

// Functions as an index would report them for the file.
class IndexedEdit : public CodeEdit {
public:
    QList<MatchData> goToChooserEntries(GoToChooserMode mode) override
    {
        if (mode == GoToIncludeFile)
            return CodeEdit::goToChooserEntries(mode);
        QList<MatchData> entries;
        for (const auto &[name, line] : {std::pair<const char *, int>{"alpha", 4}, {"Beta", 8}, {"gamma", 12}}) {
            MatchData entry;
            entry.text = entry.detail = QString::fromLatin1(name);
            entry.line = line;
            entries.append(entry);
        }
        return entries;
    }
    QList<std::pair<int, int>> chosen;
    void goToChooserEntryChosen(GoToChooserMode mode, const MatchData &entry) override
    {
        chosen.append({int(mode), entry.line});
        CodeEdit::goToChooserEntryChosen(mode, entry);
    }
};

class MethodChooserTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        CodeEdit::setGoToChooserOpener(nullptr);
        editor = std::make_unique<IndexedEdit>();
        QString text = QStringLiteral("#include <stdio.h>\n  #include   \"board.h\"\n");
        for (int i = 3; i <= 16; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        text.replace(QStringLiteral("line 4\n"), QStringLiteral("void alpha(void)\n"));
        text.replace(QStringLiteral("line 8\n"), QStringLiteral("int Beta(int)\n"));
        text.replace(QStringLiteral("line 12\n"), QStringLiteral("long gamma(void)\n"));
        editor->setText(text);
        editor->resize(600, 200);
        editor->show();
    }
    CodeEditFindMethodDialog *open(bool methods)
    {
        methods ? editor->findMethod() : editor->findInclude();
        chooser = editor->findChild<CodeEditFindMethodDialog *>();
        return chooser;
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < chooser->count(); ++i)
            texts << chooser->list()->text(i);
        return texts;
    }

    void TearDown() override { editor.reset(); }

    std::unique_ptr<IndexedEdit> editor;
    QPointer<CodeEditFindMethodDialog> chooser;
};

TEST_F(MethodChooserTest, ListsNarrowsPreviewsAndJumps)
{
    CodeEditFindMethodDialog fresh(true, editor.get(), nullptr);
    EXPECT_EQ(fresh.searchField()->badge(), "Working");
    EXPECT_EQ(fresh.searchField()->description(), "Search Methods");

    ASSERT_NE(open(true), nullptr);
    EXPECT_EQ(chooser->width(), 350);
    EXPECT_EQ(chooser->count(), 3);
    EXPECT_EQ(chooser->searchField()->badge(), "1 of 3");
    QTest::keyClick(chooser->searchField(), Qt::Key_Down);
    EXPECT_EQ(chooser->searchField()->badge(), "2 of 3");
    EXPECT_EQ(editor->caret().line, 7); // the preview: Beta's line
    EXPECT_FALSE(chooser.isNull());
    QTest::keyClicks(chooser->searchField(), "MA");
    EXPECT_EQ(chooser->count(), 1); // "gamma"
    EXPECT_EQ(chooser->searchField()->badge(), "1 of 1");
    QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chooser.isNull());
    ASSERT_EQ(editor->chosen.size(), 1);
    EXPECT_EQ(editor->chosen[0], std::make_pair(int(CodeEdit::GoToFunction), 12));
    EXPECT_EQ(editor->caret().line, 11);
}

TEST_F(MethodChooserTest, IncludeLinesAndNoMatch)
{
    ASSERT_NE(open(false), nullptr);
    EXPECT_EQ(chooser->searchField()->description(), "Search Includes");
    // Sorted by text as the methods are, not in the file's order.
    EXPECT_EQ(rows(), (QStringList{"#include \"board.h\"", "#include <stdio.h>"}));
    QTest::keyClicks(chooser->searchField(), "zz");
    EXPECT_EQ(chooser->count(), 0);
    EXPECT_EQ(chooser->searchField()->badge(), chooser->noMatchText());
    chooser->close();
}

TEST(MethodMatcherOrder, SortsByNameWithoutRegardToCaseWhateverTheFileOrder)
{
    editorTestApp();
    QList<MatchData> entries;
    for (const char *name : {"gamma", "alpha", "Beta"}) {
        MatchData entry;
        entry.text = entry.detail = QString::fromLatin1(name);
        entries.append(entry);
    }
    MethodMatcher matcher(entries);
    QStringList texts;
    for (const MatchData &match : matcher.matches(""))
        texts << match.text;
    EXPECT_EQ(texts, QStringList({"alpha", "Beta", "gamma"}));
    texts.clear();
    for (const MatchData &match : matcher.matches("a"))
        texts << match.text + QString::number(match.start);
    EXPECT_EQ(texts, QStringList({"alpha0", "Beta3", "gamma1"}));
}

} // namespace
