// The watch windows over the table debugger: typing into the entry row, refusing duplicates,
// clearing a watch, failed evaluations, reset, edited lines, the update timer, the session
// elements, the active window the editor adds to, and quick watch.
#include "VariableTestSupport.h"

#include "debugger/DisplayFormat.h"
#include "kit/WidgetStrip.h"
#include "debugger/gui/QuickWatchDialog.h"
#include "debugger/gui/WatchWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class WatchWindowTest : public VariableWindowTest {
protected:
    WatchWindowTest()
    {
        debugger.setNumber(QStringLiteral("x"), 5);
        debugger.setNumber(QStringLiteral("y"), 6);
        debugger.setNumber(QStringLiteral("r.a"), 1);
        debugger.setStructure(QStringLiteral("r"), QStringLiteral("struct record"), {QStringLiteral("a")});
        group = new WatchWindowGroup(shell(), window.get());
        for (int n = 1; n <= 2; ++n)
            watches << new WatchWindow(QStringLiteral("Watch &%1").arg(n), QPixmap(),
                                       QStringLiteral("Watch%1Window").arg(n), window.get(),
                                       QStringLiteral("$ide_watch_window"), shell(), group);
        watch = watches.first();
        window->resize(800, 600);
        window->show();
        watch->resize(500, 300);
        watch->show();
        view = watch->variableView();
    }

    QStringList names() const
    {
        QStringList shown;
        for (VariableViewItem *r : view->topRows())
            shown << r->text(0);
        return shown;
    }
    VariableViewItem *named(const QString &name) const
    {
        for (VariableViewItem *r : view->topRows())
            if (r->text(0) == name)
                return r;
        return nullptr;
    }
    // Types into the Expression cell of the row as a user does: a click, the text, Return.
    void typeInto(VariableViewItem *row, const QString &text)
    {
        // The editor of the last edit is deleted later; it must not be taken for the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QRect rect = view->visualItemRect(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 20, rect.center().y()));
        // A loaded machine may open the editor a few events later.
        QTest::qWaitFor([this] { return view->findChild<QLineEdit *>() != nullptr; }, 2000);
        auto *editor = view->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr) << "no editor opened";
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The row's owner hears of the text once the editor has gone.
        const QPointer<QLineEdit> closing(editor);
        QTest::qWaitFor([&closing] { return closing.isNull(); }, 2000);
        QTest::qWait(20);
    }
    VariableViewItem *entryRow() const { return view->topRows().isEmpty() ? nullptr : view->topRows().last(); }

    WatchWindowGroup *group;
    QList<WatchWindow *> watches;
    WatchWindow *watch;
    VariableView *view;
};

} // namespace

TEST_F(WatchWindowTest, TypingIntoTheEntryRowAddsTrimmedWatchesAndRefusesDuplicates)
{
    ASSERT_EQ(names(), QStringList({""}));
    typeInto(entryRow(), QStringLiteral(" x "));
    EXPECT_EQ(names(), QStringList({"x", ""}));
    EXPECT_EQ(named("x")->text(1), QStringLiteral("5"));
    typeInto(entryRow(), QStringLiteral("x"));
    EXPECT_EQ(window->errors, QStringList({"'x' already watched"}));
    EXPECT_EQ(names(), QStringList({"x", ""})) << "the entry row is empty again";
    EXPECT_EQ(view->currentItem(), named("x"));

    // Clearing a watch's expression deletes it and leaves one entry row.
    typeInto(named("x"), QString());
    EXPECT_EQ(names(), QStringList({""}));
}

TEST_F(WatchWindowTest, RetypingAWatchEvaluatesTheNewExpressionInItsPlace)
{
    watch->addWatch(FilePath(), 0, QStringLiteral("x"));
    watch->addWatch(FilePath(), 0, QStringLiteral("r"));
    typeInto(named("x"), QStringLiteral("y"));
    EXPECT_EQ(names(), QStringList({"y", "r", ""}));
    EXPECT_EQ(named("y")->text(1), QStringLiteral("6"));
}

TEST_F(WatchWindowTest, AFailedEvaluationShowsItsMessageAndIsTriedAgainAtEachRefresh)
{
    watch->addWatch(FilePath(), 0, QStringLiteral("later"));
    VariableViewItem *later = named("later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->state, VariableViewItem::NotEvaluated);
    EXPECT_EQ(later->text(1), QStringLiteral("unknown name 'later'"));
    EXPECT_FALSE(later->isValueEditable());
    debugger.setNumber(QStringLiteral("later"), 8);
    watch->refresh();
    EXPECT_EQ(named("later")->text(1), QStringLiteral("8"));
    // A watch the editor adds twice is selected, not added again.
    watch->addWatch(FilePath(), 0, QStringLiteral("later"));
    EXPECT_EQ(names(), QStringList({"later", ""}));
}

TEST_F(WatchWindowTest, ARefreshMarksOnlyWhatChangedAndOutsideDebuggingDoesNothing)
{
    watch->addWatch(FilePath(), 0, QStringLiteral("r"));
    watch->refresh();
    EXPECT_EQ(named("r")->state, VariableViewItem::Unchanged);
    debugger.variables[QStringLiteral("r.a")].value = ExpressionValue::fromSigned(7, 2);
    const int before = debugger.evaluations;
    window->state = DockHost::Idle;
    watch->refresh();
    EXPECT_EQ(debugger.evaluations, before);
    window->state = DockHost::Stopped;
    watch->refresh();
    EXPECT_EQ(named("r")->state, VariableViewItem::Changed);
    EXPECT_EQ(named("r")->child(0)->text(1), QStringLiteral("7"));
}

TEST_F(WatchWindowTest, AResetKeepsOrderRadixAndDisplayButNoValues)
{
    watch->addWatch(FilePath(QStringLiteral("/src/main.c")), 12, QStringLiteral("x"));
    watch->addWatch(FilePath(), 0, QStringLiteral("r"));
    named("x")->setRadix(FormatHexadecimal);
    named("r")->displayMode = 1;
    watch->reset();
    EXPECT_EQ(names(), QStringList({"x", "r", ""}));
    EXPECT_EQ(named("x")->radix, FormatHexadecimal);
    EXPECT_EQ(named("x")->contextLine, 12);
    EXPECT_EQ(named("r")->displayMode, 1);
    EXPECT_TRUE(named("x")->text(1).isEmpty());
    EXPECT_EQ(named("r")->childCount(), 0);
    EXPECT_EQ(named("x")->state, VariableViewItem::NotEvaluated);
    watch->refresh();
    EXPECT_EQ(named("x")->text(1), QStringLiteral("0x0005"));
}

TEST_F(WatchWindowTest, RemovedLinesMarkTheirWatchesStaleAndMoveTheLaterOnes)
{
    const FilePath file(QStringLiteral("/src/main.c"));
    watch->addWatch(file, 11, QStringLiteral("x"));
    watch->addWatch(file, 20, QStringLiteral("y"));
    watch->addWatch(FilePath(QStringLiteral("/src/other.c")), 20, QStringLiteral("r"));
    watch->editorLinesChanged(file, 10, -3);
    EXPECT_EQ(named("x")->state, VariableViewItem::Stale);
    EXPECT_EQ(named("y")->contextLine, 17);
    EXPECT_EQ(named("r")->contextLine, 20) << "another file";
    watch->editorLinesChanged(file, 1, 2);
    EXPECT_EQ(named("y")->contextLine, 19);
    // The next sweep takes the stale watch.
    view->sweepStale();
    EXPECT_EQ(names(), QStringList({"y", "r", ""}));
}

TEST_F(WatchWindowTest, TheUpdateTimerRunsOnlyBetweenStartAndResetAndNeverWhileStopped)
{
    QTimer *timer = watch->updateTimer();
    EXPECT_EQ(timer->objectName(), QStringLiteral("watch-window-update-timer"));
    watch->updateFrequencyCombo()->setCurrentIndex(2);
    EXPECT_FALSE(timer->isActive()) << "chosen, but no session started";
    watch->start(nullptr, QString());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    watch->addWatch(FilePath(), 0, QStringLiteral("x"));
    const int before = debugger.evaluations;
    watch->timerUpdate();
    EXPECT_EQ(debugger.evaluations, before) << "stopped: the stop refreshes";
    window->state = DockHost::Running;
    watch->hide();
    watch->timerUpdate();
    EXPECT_EQ(debugger.evaluations, before) << "hidden";
    watch->show();
    watch->timerUpdate();
    EXPECT_EQ(debugger.evaluations, before + 1);
    watch->reset();
    EXPECT_FALSE(timer->isActive());
    watch->comboActivated(0);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(WatchWindowTest, TheSessionElementsRoundTripOrderRadixModeAndPeriod)
{
    watch->addWatch(FilePath(QStringLiteral("/work/project/main.c")), 12, QStringLiteral("x"));
    debugger.setNumber(QStringLiteral("*(unsigned char *)0x0005"), 3, 1);
    watch->addWatchNamed(QStringLiteral("R5"), QStringLiteral("*(unsigned char *)0x0005"));
    named("x")->setRadix(FormatBinary);
    named("x")->elementCount = 4;
    named("x")->displayMode = 2;
    named("x")->setListNextField(QStringLiteral("next"));
    watch->updateFrequencyCombo()->setCurrentIndex(2);
    group->setActiveWatchWindow(watch);

    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Watch1"));
    document.appendChild(element);
    watch->saveSessionState(document, element, QStringLiteral("/work/project"));
    const QDomElement watchesElement = element.firstChildElement(QStringLiteral("Watches"));
    EXPECT_EQ(watchesElement.attribute(QStringLiteral("active")), QStringLiteral("1"));
    EXPECT_EQ(watchesElement.attribute(QStringLiteral("update")), QStringLiteral("Each Second"));
    const QDomElement first = watchesElement.firstChildElement(QStringLiteral("Watchpoint"));
    const QStringList attributes = {"filename", "linenumber", "name", "expression", "radix", "numelements", "evalMode", "list"};
    QStringList values;
    for (const QString &attribute : attributes)
        values << first.attribute(attribute);
    EXPECT_EQ(values, QStringList({"main.c", "12", "x", "x", "2", "4", "2", "next"}));

    WatchWindow *other = watches.at(1);
    other->restoreSessionState(document, element, QStringLiteral("/work/project"));
    const QList<VariableViewItem *> rows = other->variableView()->topRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->contextFile, FilePath(QStringLiteral("/work/project/main.c")));
    EXPECT_EQ(rows[0]->radix, FormatBinary);
    EXPECT_EQ(rows[0]->elementCount, 4);
    EXPECT_EQ(rows[0]->displayMode, 2);
    EXPECT_EQ(rows[0]->listNextField, QStringLiteral("next"));
    EXPECT_EQ(rows[1]->text(0), QStringLiteral("R5"));
    EXPECT_EQ(rows[1]->expression, QStringLiteral("*(unsigned char *)0x0005"));
    EXPECT_EQ(other->updateFrequencyCombo()->currentText(), QStringLiteral("Each Second"));
    EXPECT_FALSE(other->updateTimer()->isActive()) << "the timer starts with the next session";
    EXPECT_EQ(group->activeWatchWindow(), other) << "the session marked it active";

    // A radix of 0 or an unreadable one reads as the default; rows without a name are skipped.
    QDomElement odd = document.createElement(QStringLiteral("Watchpoint"));
    odd.setAttribute(QStringLiteral("name"), QStringLiteral("z"));
    odd.setAttribute(QStringLiteral("expression"), QStringLiteral("z"));
    odd.setAttribute(QStringLiteral("radix"), QStringLiteral("zero"));
    watchesElement.toElement().appendChild(odd);
    QDomElement nameless = document.createElement(QStringLiteral("Watchpoint"));
    nameless.setAttribute(QStringLiteral("expression"), QStringLiteral("w"));
    watchesElement.toElement().appendChild(nameless);
    other->restoreSessionState(document, element, QStringLiteral("/work/project"));
    ASSERT_EQ(other->variableView()->topRows().size(), 4);
    EXPECT_EQ(other->variableView()->topRows().at(2)->radix, -1);
}

TEST_F(WatchWindowTest, TheEditorAddsToWatchOneUntilAnotherRefreshedAndClosingTheSolutionClearsAll)
{
    group->addWatch(FilePath(QStringLiteral("/src/main.c")), 3, QStringLiteral("x"), false);
    EXPECT_EQ(names(), QStringList({"x", ""}));
    WatchWindow *second = watches.at(1);
    second->show();
    second->refresh();
    EXPECT_EQ(group->activeWatchWindow(), second);
    group->addWatch(FilePath(), 0, QStringLiteral("y"), false);
    EXPECT_EQ(second->variableView()->topRows().first()->text(0), QStringLiteral("y"));
    group->removeWatch(QStringLiteral("y"));
    EXPECT_EQ(second->variableView()->topLevelItemCount(), 1);
    watch->solutionClosed();
    EXPECT_EQ(names(), QStringList({""}));
}

TEST_F(WatchWindowTest, DeleteCommandsActOnTheWatchOfTheCurrentRow)
{
    watch->addWatch(FilePath(), 0, QStringLiteral("x"));
    watch->addWatch(FilePath(), 0, QStringLiteral("r"));
    view->setCurrentItem(named("r")->child(0));
    view->del();
    EXPECT_EQ(names(), QStringList({"x", ""}));
    view->deleteAllWatches();
    EXPECT_EQ(names(), QStringList({""}));
    EXPECT_EQ(watch->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("*DockRightMiddle"));
    EXPECT_EQ(watches.at(1)->defaultDockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
}

TEST_F(WatchWindowTest, QuickWatchShowsWhyNothingCanBeEvaluatedWithoutASession)
{
    window->session = nullptr;
    QuickWatchDialog dialog(window.get(), shell(), QStringLiteral("/src/main.c"), 4);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quick Watch"));
    dialog.setExpression(QStringLiteral("x"));
    ASSERT_EQ(dialog.view()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.view()->topLevelItem(0)->text(1), QStringLiteral("(no context to evaluate expression)"));
    dialog.expressionField()->setText(QStringLiteral("  "));
    dialog.updateExpression();
    EXPECT_EQ(dialog.view()->expressionText(), QStringLiteral("x"));

    window->session = &debugger;
    dialog.expressionField()->setText(QStringLiteral(" r "));
    QTest::keyClick(dialog.expressionField(), Qt::Key_Return);
    ASSERT_EQ(dialog.view()->topLevelItemCount(), 1);
    EXPECT_TRUE(dialog.view()->topLevelItem(0)->isExpanded());
    EXPECT_EQ(dialog.view()->topLevelItem(0)->child(0)->text(0), QStringLiteral("a"));
    EXPECT_EQ(names(), QStringList({""})) << "no watch was added";
}

TEST_F(WatchWindowTest, AWatchViewsMenuAndStripAddTheWatchCommands)
{
    KestPopupMenu menu;
    view->fillContextMenu(&menu);
    const QStringList entries = menuEntries(menu);
    const QString deleteWatch = GUIBuilder::findCommand(QStringLiteral("DebugDeleteWatch"))->menuText();
    const QString locate = GUIBuilder::findCommand(QStringLiteral("DebugLocateMemory"))->menuText();
    ASSERT_GE(entries.size(), 7);
    EXPECT_EQ(entries.mid(entries.size() - 7),
              QStringList({"|", locate, "|", "Delete &All Watches", deleteWatch, "|", "Pr&operties"}));

    // The window's own combo comes first, then the view's actions with Delete All Watches.
    const QStringList strip = stripEntries(watch->toolStrip());
    const QStringList expected = {"combo", "|", "Binary", "Octal", "Unsigned", "Hexadecimal", "Decimal", "Character",
                                  "|", GUIBuilder::findCommand(QStringLiteral("DebugLocateMemory"))->text(),
                                  "Delete All Watches", "~", "Copy To Clipboard", "Export as Text", "|"};
    ASSERT_GE(strip.size(), expected.size()) << strip.join(u' ').toStdString();
    EXPECT_EQ(strip.mid(0, expected.size()), expected) << strip.join(u' ').toStdString();
    EXPECT_EQ(watch->updateFrequencyCombo()->toolTip(), QStringLiteral("Real time update frequency"));
    QStringList periods;
    for (int i = 0; i < watch->updateFrequencyCombo()->count(); ++i)
        periods << watch->updateFrequencyCombo()->itemText(i);
    EXPECT_EQ(periods, QStringList({"Never", "Twice a Second", "Each Second", "Two Seconds", "Three Seconds",
                                    "Four Seconds", "Five Seconds"}));
}

// The widths are no part of the session: a restored window lays its columns out from the
// column settings and its own width, whatever the user had dragged before it was saved.
TEST_F(WatchWindowTest, ARestoredWindowLaysItsColumnsOutFromTheSettings)
{
    setting("Environment/Variable Window/Show Address Column", QStringLiteral("true"));
    setting("Environment/Variable Window/Show Size Column", QStringLiteral("false"));
    setting("Environment/Variable Window/Show Type Column", QStringLiteral("true"));
    watch->addWatch(FilePath(), 0, QStringLiteral("x"));
    view->setColumnWidth(1, 333);
    view->setColumnWidth(4, 7);
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Watch1"));
    document.appendChild(element);
    watch->saveSessionState(document, element, QStringLiteral("/work/project"));
    EXPECT_FALSE(document.toString().contains(QStringLiteral("333")));

    // A later start with the type column switched off.
    setting("Environment/Variable Window/Show Type Column", QStringLiteral("false"));
    auto *restored = new WatchWindow(QStringLiteral("Watch &3"), QPixmap(), QStringLiteral("Watch3Window"), window.get(),
                                     QStringLiteral("$ide_watch_window"), shell(), group);
    restored->resize(500, 300);
    restored->show();
    restored->restoreSessionState(document, element, QStringLiteral("/work/project"));
    QTest::qWait(20);
    VariableView *other = restored->variableView();
    ASSERT_EQ(other->topRows().first()->text(0), QStringLiteral("x"));
    EXPECT_TRUE(other->widthsKey().isEmpty()) << "nor kept in the environment settings";
    const int u = other->charUnit();
    EXPECT_EQ(other->columnWidth(2), 10 * u);
    EXPECT_TRUE(other->isColumnHidden(3));
    EXPECT_TRUE(other->isColumnHidden(4));
    const int free = other->viewport()->width() - 10 * u;
    EXPECT_EQ(other->columnWidth(1), std::max(12 * u, free / 2));
    EXPECT_EQ(other->columnWidth(0), std::max(10 * u, free - other->columnWidth(1)));
    delete restored;
}
