// The Output window with real pages: names with and without "&", the view kept in its setting
// and applied to build-log pages, the options of a page, and the plain output page.
#include "ide/windows/OutputLog.h"
#include "ide/windows/OutputWindow.h"

#include "ide/commands/DropdownAction.h"
#include "ide/shell/BuildLog.h"
#include "kit/KestListView.h"
#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLineEdit.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

struct ViewSetting {
    PropertyClass propertyClass{QStringLiteral("Environment/Output Window View"), PropertyClass::String,
                                QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                                QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QStringLiteral("Tasks")};
    SimplePropertyValue value{&propertyClass, QString()};
};

std::unique_ptr<OutputWindow> makeWindow(PropertyValue *setting = nullptr)
{
    toolWindowsTestApp();
    return std::make_unique<OutputWindow>(QStringLiteral("&Output"), QPixmap(), QStringLiteral("OutputWindow"),
                                          nullptr, QStringLiteral("OutputWindow"), setting);
}

TEST(OutputWindow, ListsNamesWithoutAmpersandsAndFindsThemEitherWay)
{
    auto window = makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Output"));
    auto *transcript = new OutputLog(window.get());
    auto *target = new OutputLog(window.get());
    window->addLog(QStringLiteral("&Transcript"), transcript);
    window->addLog(QStringLiteral("T&arget"), target);
    EXPECT_EQ(window->logSelector()->itemText(0), QStringLiteral("Transcript"));
    EXPECT_EQ(window->logSelector()->itemText(1), QStringLiteral("Target"));
    window->showLog(QStringLiteral("Target"));
    EXPECT_EQ(window->currentLog(), target);
    window->showLog(QStringLiteral("&Transcript"));
    EXPECT_EQ(window->currentLog(), transcript);
    window->showLog(QStringLiteral("Nothing"));
    EXPECT_EQ(window->currentLog(), transcript);
    EXPECT_TRUE(window->hasLog(QStringLiteral("Transcript")));
    EXPECT_FALSE(window->hasLog(QStringLiteral("Nothing")));
}

TEST(OutputWindow, TheChosenViewIsKeptAndAppliedToBuildLogs)
{
    ViewSetting setting;
    {
        auto window = makeWindow(&setting.value);
        EXPECT_EQ(window->currentView(), 0);
        auto *plain = new OutputLog(window.get());
        auto *build = new BuildLog(window.get(), QStringLiteral("#Build_Log"));
        window->addLog(QStringLiteral("&Plain"), plain);
        window->addLog(QStringLiteral("&Transcript"), build);
        // Chosen while a plain page shows: nothing changes there, and the choice is kept.
        window->showView(1);
        EXPECT_EQ(setting.value.value(), QStringLiteral("Output"));
        EXPECT_EQ(window->currentLog(), plain);
        window->showLog(QStringLiteral("Transcript"));
        EXPECT_EQ(build->currentWidget(), static_cast<QWidget *>(build->outputView()));
        window->showView(0);
        EXPECT_EQ(build->currentWidget(), static_cast<QWidget *>(build->listView()));
        window->showView(1);
    }
    auto again = makeWindow(&setting.value);
    EXPECT_EQ(again->viewSelector()->currentText(), QStringLiteral("Output"));
    EXPECT_EQ(again->currentView(), 1);
}

TEST(OutputWindow, OffersThePageOptionsOnlyWhereThereAreSome)
{
    auto window = makeWindow();
    QAction option(QStringLiteral("Show Commands"));
    window->addLog(QStringLiteral("&With"), new OutputLog(window.get()), {&option});
    window->addLog(QStringLiteral("&Without"), new OutputLog(window.get()));
    window->showLog(QStringLiteral("With"));
    EXPECT_TRUE(window->optionsAction()->isEnabled());
    window->showLog(QStringLiteral("Without"));
    EXPECT_FALSE(window->optionsAction()->isEnabled());
}

TEST(OutputLog, AppendsTextAndIgnoresTheColour)
{
    toolWindowsTestApp();
    OutputLog log;
    log.append(QStringLiteral("one\n"), QColor(Qt::red));
    log.append(QStringLiteral("\x1b[31mtwo"));
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_EQ(log.lineText(1), QStringLiteral("\x1b[31mtwo"));
    EXPECT_EQ(log.lineStartAttribute(1), TextLogWidget::resetAttribute);
}

} // namespace
