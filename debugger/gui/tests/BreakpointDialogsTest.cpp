// The breakpoint dialogs over the recording debugger: filtering with the window's own wildcard
// match, lines with code, actions and triggers, what an accepted or cancelled dialog leaves,
// the program loaded for the lists, the ignore count, and the properties of a row.
#include "BreakpointTestSupport.h"

#include "debugger/gui/BreakpointDialogs.h"
#include "debugger/gui/WildcardPrefix.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "kit/KestLineEdit.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using BreakpointDialogsTest = BreakpointFixture;

const FilePath dialogFile(QStringLiteral("/p/main.c"));

// Runs `answer` on the modal dialog of the type once it is up.
template <class Dialog>
void whenShown(std::function<void(Dialog *)> answer)
{
    QTimer::singleShot(20, [answer] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            answer(dialog);
        else
            whenShown<Dialog>(answer);
    });
}

TEST(WildcardPrefix, MatchesFromTheFirstCharacterAndMayStopBeforeTheEnd)
{
    struct Case {
        const char *pattern;
        const char *name;
        bool matches;
    };
    const Case cases[] = {
        {"ma", "main.c", true},       {"ma", "src/main.c", false}, {"*main", "src/main.c", true},
        {"*main", "main.c", true},    {"m?in", "main.c", true},    {"[lm]ain", "main.c", true},
        {"[!m]ain", "main.c", false}, {"[a-c]*", "board.c", true}, {"Main", "main.c", false},
        {"a.c", "abc", false},        {"[x", "[x.c", true},        {"", "anything", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesWildcardPrefix(wildcardPrefixExpression(QLatin1String(c.pattern)), QLatin1String(c.name)),
                  c.matches)
            << c.pattern << " " << c.name;
}

TEST_F(BreakpointDialogsTest, TheSourceDialogFiltersItsFilesAndListsTheLinesWithCode)
{
    debugger.files = {QStringLiteral("main.c"), QStringLiteral("src/main.c"), QStringLiteral("delay.c")};
    debugger.codeLines[QStringLiteral("src/main.c")] = {3, 7, 12};
    SourceCodeBreakpointDialog dialog(breakpoints, &debugger);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Source Code Breakpoint Dialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Debugger"));
    EXPECT_EQ(dialog.listedNames(), debugger.files);
    dialog.field()->setText(QStringLiteral(" ma "));
    EXPECT_EQ(dialog.listedNames(), QStringList{"main.c"});
    dialog.field()->setText(QStringLiteral("*main"));
    EXPECT_EQ(dialog.listedNames(), (QStringList{"main.c", "src/main.c"}));
    dialog.listView()->setCurrentItem(dialog.listView()->topLevelItem(1));
    EXPECT_EQ(dialog.field()->text(), QStringLiteral("src/main.c"));
    EXPECT_EQ(dialog.listedNames(), (QStringList{"main.c", "src/main.c"}));
    QStringList lines;
    for (int i = 0; i < dialog.lineBox()->count(); ++i)
        lines << dialog.lineBox()->itemText(i);
    EXPECT_EQ(lines, (QStringList{"3", "7", "12"}));
    dialog.field()->clear();
    EXPECT_EQ(dialog.listedNames(), debugger.files);
}

TEST_F(BreakpointDialogsTest, ActionsRefillTheHardwareListAndTheSwitchEnablesBoth)
{
    ExpressionBreakpointDialog dialog(breakpoints, &debugger, false);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Expression Breakpoint Dialog"));
    EXPECT_EQ(dialog.listedNames(), (QStringList{"counter", "buffer"}));
    EXPECT_EQ(dialog.triggerBox()->count(), 3);
    EXPECT_EQ(dialog.triggerBox()->itemText(0), QStringLiteral("Default"));
    EXPECT_FALSE(dialog.actionBox()->isEnabled());
    dialog.actionChanged(QStringLiteral("Stop"));
    dialog.actionChanged(QStringLiteral("Trace"));
    EXPECT_EQ(dialog.hardwareBox()->count(), 2);
    dialog.hardwareCheck()->setChecked(true);
    EXPECT_TRUE(dialog.actionBox()->isEnabled());
    EXPECT_TRUE(dialog.hardwareBox()->isEnabled());
    ExpressionBreakpointDialog functions(breakpoints, &debugger, true);
    EXPECT_EQ(functions.objectName(), QStringLiteral("Function Breakpoint Dialog"));
    EXPECT_EQ(functions.listedNames(), (QStringList{"main", "delay"}));
    ExpressionBreakpointDialog none(breakpoints, nullptr, false);
    EXPECT_TRUE(none.listedNames().isEmpty());
    EXPECT_EQ(none.triggerBox()->count(), 1);
}

TEST_F(BreakpointDialogsTest, DataBreakpointsStoreTheTriggerAndAnEmptyExpressionAddsNothing)
{
    window->debugger = &debugger;
    struct Case {
        const char *expression;
        const char *trigger;
        const char *stored;
    };
    for (const Case &c : {Case{"counter", "Default", ""}, Case{"buffer", "Write", "Write"}}) {
        whenShown<ExpressionBreakpointDialog>([c](ExpressionBreakpointDialog *dialog) {
            dialog->field()->setText(QLatin1String(c.expression));
            dialog->triggerBox()->setCurrentText(QLatin1String(c.trigger));
            dialog->accept();
        });
        breakpoints->newDataBreakpoint();
        BreakpointListItem *made = row(QLatin1String(c.expression));
        ASSERT_NE(made, nullptr) << c.expression;
        EXPECT_EQ(made->trigger, QLatin1String(c.stored));
        EXPECT_FALSE(made->functionBreakpoint);
    }
    whenShown<ExpressionBreakpointDialog>([](ExpressionBreakpointDialog *dialog) { dialog->accept(); });
    breakpoints->newDataBreakpoint();
    EXPECT_EQ(breakpoints->allRows().size(), 2);
}

TEST_F(BreakpointDialogsTest, OutsideASessionTheProgramIsLoadedForTheDialogAndUnloadedAfterwards)
{
    window->debugger = &debugger;
    breakpoints->activeProjectForDialogs = [](BreakpointWindow::DialogProject &project) {
        project.type = QStringLiteral("Executable");
        project.outputFile = FilePath(QStringLiteral("/p/Debug/app.elf"));
        return true;
    };
    for (bool accept : {true, false}) {
        debugger.log.clear();
        whenShown<SourceCodeBreakpointDialog>([&, accept](SourceCodeBreakpointDialog *dialog) {
            debugger.log << QStringLiteral("shown");
            dialog->field()->setText(dialogFile.path());
            dialog->lineBox()->setEditText(QStringLiteral("9"));
            accept ? dialog->accept() : dialog->reject();
        });
        breakpoints->newSourceCodeBreakpoint();
        EXPECT_EQ(debugger.log, (QStringList{"load /p/Debug/app.elf", "shown", "unload /p/Debug/app.elf"}));
        EXPECT_TRUE(breakpoints->symbolsFile.isEmpty());
    }
    EXPECT_EQ(shown(), QStringList{"Breakpoints: main.c, line 9"});
    // No active project: nothing is loaded.
    breakpoints->activeProjectForDialogs = [](BreakpointWindow::DialogProject &) { return false; };
    debugger.log.clear();
    whenShown<SourceCodeBreakpointDialog>([](SourceCodeBreakpointDialog *dialog) { dialog->reject(); });
    breakpoints->newSourceCodeBreakpoint();
    EXPECT_TRUE(debugger.log.isEmpty());
}

TEST_F(BreakpointDialogsTest, TheKindOfTheActiveProjectChoosesTheFileLoadedForTheDialog)
{
    window->debugger = &debugger;
    const struct {
        const char *type;
        const char *symbols; // the expanded "external_debug_symbols_file_name"
        const char *loaded;
    } cases[] = {
        {"Executable", "/p/ignored.kxx", "/p/Debug/app.kxx"},
        {"Externally Built Executable", "/p/symbols.kxx", "/p/symbols.kxx"},
        {"Externally Built Executable", "", "/p/Debug/app.kxx"},
        // Another kind keeps what a previous load left: here nothing.
        {"Library", "/p/symbols.kxx", ""},
    };
    for (const auto &c : cases) {
        breakpoints->activeProjectForDialogs = [&c](BreakpointWindow::DialogProject &project) {
            project.type = QLatin1String(c.type);
            project.outputFile = FilePath(QStringLiteral("/p/Debug/app.kxx"));
            project.debugSymbolsFile = FilePath(QLatin1String(c.symbols));
            return true;
        };
        debugger.log.clear();
        whenShown<ExpressionBreakpointDialog>([](ExpressionBreakpointDialog *dialog) { dialog->reject(); });
        breakpoints->newFunctionBreakpoint();
        EXPECT_EQ(debugger.log, (QStringList{QStringLiteral("load ") + QLatin1String(c.loaded),
                                             QStringLiteral("unload ") + QLatin1String(c.loaded)}))
            << c.type << " " << c.symbols;
    }
}

TEST_F(BreakpointDialogsTest, CancelChangesNothingAndAnAcceptedEditKeepsADisabledRowDisabled)
{
    breakpoints->setBreakpoint(dialogFile, 5, int(BreakpointEnabled));
    breakpoints->setBreakpoint(dialogFile, 5, int(BreakpointDisabled));
    BreakpointListItem *edited = breakpoints->findBreakpoint(dialogFile, 5);
    breakpoints->listView()->setCurrentItem(edited);
    whenShown<SourceCodeBreakpointDialog>([](SourceCodeBreakpointDialog *dialog) {
        dialog->lineBox()->setEditText(QStringLiteral("6"));
        dialog->reject();
    });
    breakpoints->editBreakpoint(dialogFile, 5);
    EXPECT_EQ(edited->line, 5);
    EXPECT_EQ(edited->state, int(BreakpointDisabled));
    whenShown<SourceCodeBreakpointDialog>([](SourceCodeBreakpointDialog *dialog) {
        dialog->lineBox()->setEditText(QStringLiteral("6"));
        dialog->accept();
    });
    breakpoints->editBreakpoint(dialogFile, 5);
    EXPECT_EQ(breakpoints->allRows(), QList<BreakpointListItem *>{edited});
    EXPECT_EQ(edited->line, 6);
    EXPECT_EQ(edited->text(0), QStringLiteral("main.c, line 6"));
    EXPECT_EQ(edited->state, int(BreakpointDisabled));
}

TEST_F(BreakpointDialogsTest, EditingDuringASessionRenewsTheRowAsACopy)
{
    debugger.sourceLines[0x1c00] = {dialogFile.path(), 5};
    debugger.sourceLines[0x1c02] = {dialogFile.path(), 6};
    breakpoints->toggleBreakpoint(dialogFile, 5);
    startSession();
    breakpoints->setAllBreakpoints();
    BreakpointListItem *original = breakpoints->findBreakpoint(dialogFile, 5);
    breakpoints->listView()->setCurrentItem(original);
    whenShown<SourceCodeBreakpointDialog>([](SourceCodeBreakpointDialog *dialog) {
        dialog->lineBox()->setEditText(QStringLiteral("6"));
        dialog->accept();
    });
    breakpoints->editBreakpoint();
    ASSERT_EQ(breakpoints->allRows().size(), 1);
    BreakpointListItem *renewed = breakpoints->allRows().first();
    EXPECT_EQ(renewed->line, 6);
    EXPECT_EQ(renewed->state, int(BreakpointEnabled));
    EXPECT_EQ(debugger.log, (QStringList{"source /p/main.c:5", "source /p/main.c:6", "delete 0x1c00"}));
}

TEST_F(BreakpointDialogsTest, TheIgnoreCountIsAskedForInItsRange)
{
    breakpoints->toggleBreakpoint(dialogFile, 5);
    BreakpointListItem *counted = breakpoints->findBreakpoint(dialogFile, 5);
    breakpoints->listView()->setCurrentItem(counted);
    QString seen;
    whenShown<QInputDialog>([&seen](QInputDialog *dialog) {
        seen = QStringLiteral("%1|%2|%3|%4").arg(dialog->windowTitle(), dialog->labelText()).arg(dialog->intMinimum()).arg(dialog->intMaximum());
        dialog->setIntValue(4);
        dialog->accept();
    });
    breakpoints->setIgnoreCount();
    EXPECT_EQ(seen, QStringLiteral("Breakpoint|Ignore Count:|0|2147483647"));
    EXPECT_EQ(counted->ignoreCount, 4);
}

QStringList propertyNames(const PropertyValueList &values)
{
    QStringList names;
    for (PropertyValue *value : values)
        names << value->propertyClass()->name();
    return names;
}

TEST_F(BreakpointDialogsTest, PropertiesOfSourceAndExpressionRowsAndWhatTheDebuggerMadeOfThem)
{
    debugger.sourceLines[0x1c00] = {dialogFile.path(), 5};
    breakpoints->toggleBreakpoint(dialogFile, 5);
    breakpoints->toggleBreakpoint(dialogFile, 8);
    breakpoints->addExpressionBreakpoint(FilePath(), -1, QStringLiteral("counter"));
    const QStringList common = {"count", "useHW", "hardware", "trigger", "action", "permanent"};
    BreakpointListItem *source = breakpoints->findBreakpoint(dialogFile, 5);
    const QStringList sourceNames = QStringList{"filename", "linenumber"} + common;
    EXPECT_EQ(propertyNames(*breakpoints->breakpointPropertyValues(source)), sourceNames);
    const QStringList expressionNames = QStringList{"expression"} + common;
    EXPECT_EQ(propertyNames(*breakpoints->breakpointPropertyValues(row(QStringLiteral("counter")))), expressionNames);
    startSession();
    breakpoints->setAllBreakpoints();
    const QStringList setNames = sourceNames + QStringList{"currentcount", "currentaddress", "currentsize"};
    EXPECT_EQ(propertyNames(*breakpoints->breakpointPropertyValues(source)), setNames);
    const QStringList notSetNames = sourceNames + QStringList{"currentreason"};
    EXPECT_EQ(propertyNames(*breakpoints->breakpointPropertyValues(breakpoints->findBreakpoint(dialogFile, 8))), notSetNames);

    const std::unique_ptr<PropertyValueList> values = breakpoints->breakpointPropertyValues(source);
    for (PropertyValue *value : *values) {
        const QString name = value->propertyClass()->name();
        if (name == QLatin1String("useHW"))
            value->setValue(QStringLiteral("yes"));
        else if (name == QLatin1String("trigger"))
            value->setValue(QStringLiteral("Default"));
        else if (name == QLatin1String("count"))
            value->setValue(QStringLiteral("7"));
        EXPECT_EQ(value->isReadOnly(), name.startsWith(QLatin1String("current"))) << name.toStdString();
    }
    EXPECT_FALSE(source->useHardware);
    EXPECT_TRUE(source->trigger.isEmpty());
    EXPECT_EQ(source->ignoreCount, 7);
}

TEST_F(BreakpointDialogsTest, OnlyBreakpointRowsEnableThePropertiesCommand)
{
    KestAction *command = GUIBuilder::findCommand(QStringLiteral("BreakpointProperties"));
    ASSERT_NE(command, nullptr);
    debugger.exceptionGroupNames = {QStringLiteral("Faults")};
    debugger.exceptions[QStringLiteral("Faults")] = {QStringLiteral("Vacant")};
    window->debugger = &debugger;
    breakpoints->updateExceptions();
    breakpoints->toggleBreakpoint(dialogFile, 5);
    breakpoints->showProperties(breakpoints->findBreakpoint(dialogFile, 5));
    EXPECT_TRUE(command->isEnabled());
    breakpoints->showProperties(breakpoints->groups().first());
    EXPECT_FALSE(command->isEnabled());
    breakpoints->showProperties(row(QStringLiteral("Vacant")));
    EXPECT_FALSE(command->isEnabled());
}

} // namespace
