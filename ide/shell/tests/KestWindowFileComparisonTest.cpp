// The main window's File Comparison tool: each use opens a document of its own from the dialog
// set in the editor area, titled and deleted when closed, whose messages and notes reach the
// status bar; a dialog set without one opens nothing.
#include "ide/shell/ShellDialogs.h"
#include "ide/shell/WindowFurniture.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestStatusBar.h"
#include "ShellTestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the comparison document: a widget with its two signals.
class ComparisonStandIn : public QWidget {
    Q_OBJECT
public:
    explicit ComparisonStandIn(QWidget *parent) : QWidget(parent) {}
signals:
    void message(const QString &text);
    void note(const QString &text);
};

class ComparisonDialogs : public ShellDialogs {
public:
    QWidget *createFileComparison(QWidget *parent) override
    {
        auto *made = new ComparisonStandIn(parent);
        documents << made;
        return made;
    }
    QList<QPointer<ComparisonStandIn>> documents;
};

} // namespace

TEST(KestWindowFileComparison, EachUseOpensADocumentOfItsOwn)
{
    ShellApp app;
    auto env = std::make_unique<KitSettings>();
    auto window = std::make_unique<TestKestWindow>();
    auto owned = std::make_unique<ComparisonDialogs>();
    ComparisonDialogs *dialogs = owned.get();
    window->setDialogs(std::move(owned));
    window->show();

    QMetaObject::invokeMethod(window.get(), "toolDiffClicked");
    QMetaObject::invokeMethod(window.get(), "toolDiffClicked");
    ASSERT_EQ(dialogs->documents.size(), 2);
    ComparisonStandIn *first = dialogs->documents.at(0);
    ComparisonStandIn *second = dialogs->documents.at(1);
    ASSERT_NE(first, second);
    WindowGroup *group = window->furniture().sites.editLeftGroup;
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->members().contains(first));
    EXPECT_TRUE(group->members().contains(second));
    for (QWidget *document : {static_cast<QWidget *>(first), static_cast<QWidget *>(second)}) {
        EXPECT_EQ(document->windowTitle(), "File Comparison");
        EXPECT_TRUE(document->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_FALSE(document->windowIcon().isNull());
    }

    KestStatusBar *bar = window->furniture().statusBarWidget;
    ASSERT_TRUE(bar);
    emit second->message(QStringLiteral("Lines changed"));
    EXPECT_EQ(bar->currentMessage(), "Lines changed");
    emit first->note(QStringLiteral("No more differences"));
    EXPECT_EQ(bar->currentMessage(), "No more differences");

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs->documents.at(0).isNull());
    EXPECT_FALSE(dialogs->documents.at(1).isNull());

    window.reset();
    env.reset();
}

TEST(KestWindowFileComparison, NothingWithoutAComparisonDocument)
{
    ShellApp app;
    auto env = std::make_unique<KitSettings>();
    auto window = std::make_unique<TestKestWindow>();
    window->show();
    const int members = int(window->furniture().sites.editLeftGroup->members().size());
    QMetaObject::invokeMethod(window.get(), "toolDiffClicked");
    EXPECT_EQ(window->furniture().sites.editLeftGroup->members().size(), members);
    window.reset();
    env.reset();
}

#include "KestWindowFileComparisonTest.moc"
