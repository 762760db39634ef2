#include "project/explorer/ProjectSelector.h"
#include "ExplorerTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "project/model/ProjectElement.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A solution whose project index names three projects, as loading a solution file makes it.
class ProjectSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        explorerTestApp();
        solution = std::make_unique<ProjectElement>(QStringLiteral("solution"));
        for (const char *name : {"blink", "Uart", "bootloader"}) {
            auto *project = new ProjectElement(QStringLiteral("project"));
            project->setName(QString::fromUtf8(name));
            solution->addChild(project);
            solution->projectIndex().insert(QString::fromUtf8(name), project);
        }
    }
    static QStringList texts(const ProjectSelector &selector)
    {
        QStringList list;
        for (int i = 0; i < selector.count(); ++i)
            list << selector.matchAt(i).text;
        return list;
    }
    std::unique_ptr<ProjectElement> solution;
};

} // namespace

TEST_F(ProjectSelectorTest, NarrowsByTypingAndAnnouncesTheChoice)
{
    ProjectSelector selector(solution.get(), nullptr, "project-selector", {}, false);
    selector.show();
    EXPECT_EQ(selector.searchField()->description(), "Search Projects");
    EXPECT_EQ(texts(selector), (QStringList{"Uart", "blink", "bootloader"}));
    QTest::keyClicks(selector.searchField(), "b");
    EXPECT_EQ(texts(selector), (QStringList{"blink", "bootloader"}));
    QTest::keyClicks(selector.searchField(), "OO");
    EXPECT_EQ(texts(selector), QStringList{"bootloader"});

    QSignalSpy chosen(&selector, &ProjectSelector::projectSelected);
    QTest::keyClick(selector.searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toString(), "bootloader");
    EXPECT_FALSE(selector.isVisible());
}

TEST_F(ProjectSelectorTest, NoSolutionListsNothing)
{
    ProjectSelector selector(nullptr, nullptr, "project-selector", {}, false);
    EXPECT_EQ(selector.count(), 0);
    QSignalSpy chosen(&selector, &ProjectSelector::projectSelected);
    QTest::keyClick(selector.searchField(), Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
}
