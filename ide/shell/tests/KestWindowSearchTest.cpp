// The main window's search commands: the word at the caret or a one-line selection searched in
// the document, the project or the solution with the options each sets, nothing in white
// space, the tag searches over the solution from their settings, and Find in Files handing the
// dialog set the word.
#include "core/FindParameters.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/ShellDialogs.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "project/tools/TagSearch.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the searches the window hands on, as the find window would.
class SearchRecorder : public QObject, public FindInFiles {
public:
    explicit SearchRecorder(QObject *parent) : QObject(parent) {}
    void findInFiles(const FindParameters &options) override { searches << options; }
    QList<FindParameters> searches;
};

class FindDialogRecorder : public ShellDialogs {
public:
    explicit FindDialogRecorder(QStringList &texts) : texts(texts) {}
    void execFindInFiles(QWidget *, const QString &text) override { texts << text; }
    QStringList &texts;
};

struct SearchCommandsFixture : ::testing::Test {
    ShellApp app;
    std::unique_ptr<KitSettings> env = std::make_unique<KitSettings>();
    std::unique_ptr<TestKestWindow> window = std::make_unique<TestKestWindow>();
    SearchRecorder *recorder = new SearchRecorder(window.get());
    QStringList dialogTexts;
    CodeEdit *editor = nullptr;

    void SetUp() override
    {
        window->setDialogs(std::make_unique<FindDialogRecorder>(dialogTexts));
        editor = window->addEditor(QStringLiteral("main.c"));
        editor->setText(QStringLiteral("int count = 0;\n    count_up(count);\n"));
        window->show();
        editor->setFocus();
    }
    void TearDown() override
    {
        window.reset();
        env.reset();
    }
    EnvironmentPropertyValue *value(const char *key) const
    {
        return env->settings->catalogueSetting(QLatin1String(key));
    }
};

TEST_F(SearchCommandsFixture, WordOrSelectionSearchesCarryTheirOptions)
{
    editor->moveCaret({0, 6});
    window->findInDocument();
    ASSERT_EQ(recorder->searches.size(), 1);
    FindParameters word = recorder->searches.takeFirst();
    EXPECT_EQ(word.findText, "count");
    EXPECT_EQ(word.flags, quint32(FindParameters::WholeWord | FindParameters::MatchCase));
    EXPECT_EQ(word.context, FindParameters::CurrentDocument);
    EXPECT_TRUE(word.fileTypes.isEmpty());

    value("Find In Files/Search Dependencies")->setValue(true);
    editor->setSelection({1, 4}, {1, 12});
    editor->moveCaret({1, 12});
    window->findInSolution();
    ASSERT_EQ(recorder->searches.size(), 1);
    FindParameters selection = recorder->searches.takeFirst();
    EXPECT_EQ(selection.findText, "count_up");
    EXPECT_EQ(selection.flags, quint32(FindParameters::MatchCase | FindParameters::Dependencies));
    EXPECT_EQ(selection.context, FindParameters::EntireSolution);
    EXPECT_EQ(selection.fileTypes, "*.*");

    editor->setSelection({}, {});
    editor->moveCaret({1, 6});
    window->findInProject();
    ASSERT_EQ(recorder->searches.size(), 1);
    EXPECT_EQ(recorder->searches.first().context, FindParameters::CurrentProject);
    EXPECT_EQ(recorder->searches.first().findText, "count_up");

    // White space names no word: nothing is searched.
    recorder->searches.clear();
    editor->moveCaret({1, 1});
    window->findInProject();
    EXPECT_TRUE(recorder->searches.isEmpty());
}

TEST_F(SearchCommandsFixture, TagSearchesCoverTheSolutionFromTheirSettings)
{
    value("Text Editor/FIXME Tags")->setValue(QStringLiteral("FIXME;TODO"));
    window->findFixmeTags();
    ASSERT_EQ(recorder->searches.size(), 1);
    const FindParameters tags = recorder->searches.first();
    EXPECT_EQ(tags.findText, "(//|/\\*)\\s*\\b(FIXME|TODO)\\b");
    EXPECT_EQ(tags.flags, quint32(FindParameters::Regexp | FindParameters::MatchCase));
    EXPECT_EQ(tags.context, FindParameters::EntireSolution);
    EXPECT_EQ(tags.fileTypes, "*.*");

    // A tag is its own text, whatever it holds.
    window->findTags({QStringLiteral("C++")});
    EXPECT_EQ(recorder->searches.last().findText, "(//|/\\*)\\s*\\b(C\\+\\+)\\b");
    window->findAttentionTags();
    window->findLintTags();
    EXPECT_EQ(recorder->searches.size(), 4);
}

TEST_F(SearchCommandsFixture, FindInFilesHandsTheDialogTheWord)
{
    editor->moveCaret({0, 1});
    window->findInFiles();
    EXPECT_EQ(dialogTexts, QStringList{QStringLiteral("int")});
}

} // namespace
