// The variable windows and the call stack on the real simulator: the debug demo stopped in
// leaf() as its first call (outer(0) -> middle(1) -> leaf(1, 2)), every value checked against
// what the debugger's own evaluator answers and what the C source computes there.
#include "testing/IdeSession.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/AutosWindow.h"
#include "debugger/gui/CallsWindow.h"
#include "debugger/gui/DebugImmediateWindow.h"
#include "debugger/gui/LocalsWindow.h"
#include "debugger/gui/QuickWatchDialog.h"
#include "debugger/gui/WatchWindow.h"
#include "ide/editor/CodeEdit.h"
#include "ide/help/gui/ConsoleWidget.h"
#include "kit/KestLineEdit.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

DbgDemoBuild &variablesDemo()
{
    static DbgDemoBuild build;
    return build;
}

int lineMarked(const char *mark)
{
    QFile source(QFileInfo(variablesDemo().solution()).absolutePath() + QStringLiteral("/main.c"));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (int line = 1; !source.atEnd(); ++line)
        if (source.readLine().contains(mark))
            return line;
    return 0;
}

void setSetting(IdeSession &ide, const char *key, const QString &value)
{
    if (PropertyValue *setting = ide.settings().findSetting(QLatin1String(key)))
        setting->setValue(value);
}

VariableViewItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == name)
            return static_cast<VariableViewItem *>(parent->child(i));
    return nullptr;
}

VariableViewItem *topNamed(VariableView *view, const QString &name)
{
    for (VariableViewItem *row : view->topRows())
        if (row->text(0) == name)
            return row;
    return nullptr;
}

// The debug demo stopped at the first line of leaf(), with decimal display and the call stack
// columns on.
class StoppedInLeaf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(variablesDemo().built()) << variablesDemo().output().toStdString();
        ide = std::make_unique<IdeSession>();
        setSetting(*ide, "Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
        for (const char *key : {"Environment/Call Stack/Show Parameter Names", "Environment/Call Stack/Show Parameter Values",
                                "Environment/Call Stack/Show Stack Pointer", "Environment/Call Stack/Show Stack Usage",
                                "Environment/Call Stack/Show Stack Usage In Bytes", "Environment/Call Stack/Most Recent At Top",
                                "Environment/Call Stack/Show Cumulative Stack Usage",
                                "Environment/Call Stack/Show Cumulative Stack Usage In Bytes",
                                "Environment/Call Stack/Show Call Location"})
            setSetting(*ide, key, QStringLiteral("true"));
        setSetting(*ide, "Environment/Call Stack/Show Parameter Types", QStringLiteral("false"));
        ASSERT_TRUE(ide->open(variablesDemo().solution()));
        ASSERT_TRUE(ide->connect()) << ide->lastBoxes.join(u'\n').toStdString();
        KestrumWindow &w = ide->window();
        const QStringList boxes = ide->dismissingBoxes([&] { w.debugStartActiveClicked(); });
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
        debugger = w.currentDebugger();
        ASSERT_NE(debugger, nullptr);
        for (const QString &name : debugger->sourceFileNames(QString()))
            if (name.endsWith(QLatin1String("main.c")))
                source = FilePath(name);
        ASSERT_FALSE(source.isEmpty());
        leafLine = lineMarked("leaf: first line");
        DebuggerBreakpoint *inLeaf =
            debugger->createSourceBreakpoint(QString(), source, leafLine, 0, true, false, QString(), QString());
        ASSERT_NE(inLeaf, nullptr);
        w.debugController().continueRun();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
        debugger->deleteBreakpoint(inLeaf);
    }
    void TearDown() override
    {
        if (ide && ide->window().ideState() != KestWindow::Idle)
            ide->window().debugStopClicked();
        ide.reset();
    }

    template <class T>
    T *window(const char *objectName)
    {
        return ide->window().findChild<T *>(QLatin1String(objectName));
    }
    // In their command order, Watch 1 first.
    QList<WatchWindow *> watchWindows()
    {
        QList<WatchWindow *> all = ide->window().findChildren<WatchWindow *>(QStringLiteral("$ide_watch_window"));
        std::sort(all.begin(), all.end(), [](WatchWindow *a, WatchWindow *b) { return a->commandId() < b->commandId(); });
        return all;
    }
    // What the debugger's own evaluator answers, in the view's radix.
    QString engineValue(const QString &expression)
    {
        ExpressionValue value;
        EvaluationContext context;
        context.frame = debugger->frame(ide->window().selectedFrameIndex());
        debugger->evaluate(context, expression, value);
        return value.toString(10);
    }
    void stepOver()
    {
        KestrumWindow &w = ide->window();
        w.debugController().stepOver();
        ASSERT_TRUE(IdeSession::waitFor([&] { return w.ideState() == KestWindow::Stopped; }, 30000));
    }

    std::unique_ptr<IdeSession> ide;
    SymbolicDebuggerInterface *debugger = nullptr;
    FilePath source;
    int leafLine = 0;
};

} // namespace

TEST_F(StoppedInLeaf, LocalsShowTheParametersAndLocalsOfLeafAsTheEngineEvaluatesThem)
{
    auto *locals = window<LocalsWindow>("$ide_locals_window");
    ASSERT_NE(locals, nullptr);
    locals->refresh();
    VariableView *view = locals->variableView();
    QStringList names;
    for (VariableViewItem *row : view->topRows())
        names << row->text(0);
    EXPECT_EQ(names, QStringList({"a", "b", "sum"})) << "sorted by name";
    // leaf(1, 2) as outer(0) calls middle(1), which doubles its n.
    EXPECT_EQ(topNamed(view, "a")->text(1), QStringLiteral("1"));
    EXPECT_EQ(topNamed(view, "b")->text(1), QStringLiteral("2"));
    for (const char *name : {"a", "b", "sum"})
        EXPECT_EQ(topNamed(view, name)->text(1), engineValue(QLatin1String(name))) << name;

    // One line on, sum holds a + b and only sum is marked as changed.
    stepOver();
    locals->refresh();
    VariableViewItem *sum = topNamed(view, "sum");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->text(1), QStringLiteral("3"));
    EXPECT_EQ(topNamed(view, "a")->state, VariableViewItem::Unchanged);
    EXPECT_EQ(topNamed(view, "a")->columnFill(1), 0);
}

TEST_F(StoppedInLeaf, GlobalsOpenTheStructureWithItsBitFieldsAndTheArrayOnDemand)
{
    auto *globals = window<GlobalsWindow>("$ide_globals_window");
    ASSERT_NE(globals, nullptr);
    globals->refresh();
    VariableView *view = globals->variableView();
    VariableViewItem *record = topNamed(view, "global_record");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(childNamed(record, "tag")->text(1), engineValue("global_record.tag"));
    VariableViewItem *point = childNamed(record, "point");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(childNamed(point, "x")->text(1), QStringLiteral("3"));
    EXPECT_EQ(childNamed(point, "y")->text(1), QStringLiteral("4"));
    EXPECT_EQ(childNamed(record, "flags")->text(1), QStringLiteral("5")) << "the 3-bit field";
    EXPECT_EQ(childNamed(record, "mode")->text(1), QStringLiteral("17")) << "the 5-bit field";
    EXPECT_EQ(childNamed(record, "total")->text(1), QStringLiteral("123456"));

    // The array opens into its ten elements when expanded.
    VariableViewItem *array = topNamed(view, "global_array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->childCount(), 0) << "elements are read on demand";
    array->setExpanded(true);
    ASSERT_EQ(array->childCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(childNamed(array, QStringLiteral("[%1]").arg(i))->text(1), QString::number(i)) << i;

    // A second refresh keeps the opened rows and marks nothing.
    globals->refresh();
    EXPECT_EQ(topNamed(view, "global_array")->childCount(), 10);
    EXPECT_EQ(topNamed(view, "global_record")->state, VariableViewItem::Unchanged);
}

TEST_F(StoppedInLeaf, AWatchFollowsAGlobalAcrossStepsAndWritesTheTarget)
{
    const QList<WatchWindow *> watches = watchWindows();
    ASSERT_EQ(watches.size(), 4);
    WatchWindow *watch1 = watches.first();
    EXPECT_EQ(watch1->commandId(), QStringLiteral("Watch1Window"));
    watch1->addWatch(source, leafLine, QStringLiteral("global_int"));
    VariableViewItem *row = topNamed(watch1->variableView(), "global_int");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("42"));
    EXPECT_EQ(row->state, VariableViewItem::Unchanged) << "a new watch is not marked";

    stepOver(); // sum = a + b
    watch1->refresh();
    EXPECT_EQ(row->state, VariableViewItem::Unchanged);
    stepOver(); // global_int = sum
    watch1->refresh();
    EXPECT_EQ(row->text(1), QStringLiteral("3"));
    EXPECT_EQ(row->state, VariableViewItem::Changed);
    EXPECT_EQ(row->columnFill(1), VariableViewItem::changedFill);

    // Typing a value into the watch writes the variable.
    emit watch1->variableView()->itemRenamed(row, 1, QStringLiteral("77"));
    EXPECT_EQ(engineValue("global_int"), QStringLiteral("77"));
    watch1->refresh();
    EXPECT_EQ(topNamed(watch1->variableView(), "global_int")->text(1), QStringLiteral("77"));

    // A structure watch opens into its members.
    watch1->addWatch(source, leafLine, QStringLiteral("global_record"));
    VariableViewItem *record = topNamed(watch1->variableView(), "global_record");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(childNamed(record, "mode")->text(1), QStringLiteral("17"));
    // An expression the engine cannot evaluate shows its message and is tried again later.
    watch1->addWatch(source, leafLine, QStringLiteral("no_such_name"));
    VariableViewItem *failed = topNamed(watch1->variableView(), "no_such_name");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->state, VariableViewItem::NotEvaluated);
    EXPECT_FALSE(failed->text(1).isEmpty());
    const QList<VariableViewItem *> rows = watch1->variableView()->topRows();
    EXPECT_TRUE(rows.last()->text(0).isEmpty()) << "the entry row stays last";
}

TEST_F(StoppedInLeaf, TheCallStackListsLeafMiddleOuterMainWithParametersAndFrameSizes)
{
    auto *calls = window<CallsWindow>("$ide_calls_window");
    ASSERT_NE(calls, nullptr);
    ide->window().showWindow(calls, true);
    calls->refresh();
    KestListView *list = calls->listView();
    ASSERT_GE(list->topLevelItemCount(), 4);
    QStringList functions;
    for (int i = 0; i < 4; ++i)
        functions << list->topLevelItem(i)->text(0);
    EXPECT_EQ(functions, QStringList({"_leaf(a=1, b=2)", "_middle(n=1)", "_outer(start=0)", "_main()"}))
        << functions.join(u'|').toStdString();

    // Frame sizes come from the stack pointers the debugger reports for each frame.
    const int frameColumn = calls->columnIndex(CallsWindow::FrameSize);
    const int usedColumn = calls->columnIndex(CallsWindow::StackUsed);
    ASSERT_GT(frameColumn, 0);
    ASSERT_GT(usedColumn, 0);
    const int count = debugger->frameCount();
    QList<unsigned> pointers;
    for (int k = 0; k < count; ++k) {
        QString program, function;
        FilePath file;
        int line = 0;
        unsigned call = 0, sp = 0;
        debugger->frameSourceLocation(debugger->frame(k), program, file, function, line, call, sp);
        pointers << sp;
    }
    unsigned used = 0;
    for (int k = count - 1; k >= 0; --k) {
        const unsigned size = k + 1 < count ? pointers[k + 1] - pointers[k] : 0;
        used += size;
        CallStackItem *item = calls->itemOfFrame(k);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(frameColumn), QStringLiteral("%1 bytes ").arg(size)) << k;
        EXPECT_EQ(item->text(usedColumn), QStringLiteral("%1 bytes ").arg(used)) << k;
    }
    EXPECT_GT(pointers[1], pointers[0]) << "the stack grows down";

    // Return on a frame (as a double click) selects it and opens its source line.
    CallStackItem *middle = calls->itemOfFrame(1);
    list->setCurrentItem(middle);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(ide->window().selectedFrameIndex(), 1);
    auto *editor = qobject_cast<CodeEdit *>(ide->window().activeDocument());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->fileName().path().endsWith(QLatin1String("main.c")));
    EXPECT_EQ(editor->caret().line + 1, middle->line);
    EXPECT_EQ(middle->line, lineMarked("int got = leaf(n, doubled);"));
}

TEST_F(StoppedInLeaf, TheImmediateWindowPrintsTheStructureAndAnArrayElement)
{
    auto *immediate = window<DebugImmediateWindow>("$ide_immediate_window");
    ASSERT_NE(immediate, nullptr);
    ConsoleWidget *console = immediate->console();
    auto submit = [&](const QString &text) {
        console->setInput(text, int(text.size()));
        console->submitInput();
        // The answer is the line above the new prompt.
        return console->lineText(console->lineCount() - 2);
    };
    EXPECT_EQ(submit(QStringLiteral("global_record")), QStringLiteral("{tag=114, point={x=3, y=4}, flags=5, mode=17, total=123456}"));
    EXPECT_EQ(submit(QStringLiteral("global_array[3]")), QStringLiteral("3"));
    EXPECT_EQ(submit(QStringLiteral("a + b")), QStringLiteral("3"));
    EXPECT_EQ(console->prompt(), QStringLiteral(">"));
    EXPECT_TRUE(console->isInputActive());
}

TEST_F(StoppedInLeaf, AutosFollowTheLinesSteppedThrough)
{
    auto *autos = window<AutosWindow>("$ide_autos_window");
    ASSERT_NE(autos, nullptr);
    auto names = [&] {
        QStringList shown;
        for (VariableViewItem *row : autos->autosView()->topRows())
            shown << row->text(0);
        shown.sort();
        return shown;
    };
    autos->refresh();
    EXPECT_EQ(names(), QStringList({"a", "b", "sum"})) << "int sum = a + b; and no word of its comment";
    // A row stays one stop after its line unless it is seen again: b goes at the second step,
    // global_int at the third; an index holding a name adds no bracketed form.
    for (const QStringList &expected : {QStringList({"a", "b", "global_int", "sum"}),
                                        QStringList({"a", "global_array", "global_int", "sum"}),
                                        QStringList({"a", "global_array", "sum"})}) {
        stepOver();
        autos->keepRows();
        autos->refresh();
        EXPECT_EQ(names(), expected) << names().join(u' ').toStdString();
    }
}

TEST_F(StoppedInLeaf, QuickWatchShowsAStructureOpenWithoutAddingAWatch)
{
    QuickWatchDialog dialog(&ide->window(), watchWindows().first()->shellContext(), source.path(), leafLine);
    dialog.setExpression(QStringLiteral("global_record"));
    QuickWatchVariableView *view = dialog.view();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    EXPECT_TRUE(view->topLevelItem(0)->isExpanded());
    EXPECT_EQ(childNamed(view->topLevelItem(0), "flags")->text(1), QStringLiteral("5"));
    for (WatchWindow *watch : watchWindows())
        EXPECT_EQ(topNamed(watch->variableView(), "global_record"), nullptr);
    // Return on a blank field changes nothing.
    dialog.expressionField()->setText(QStringLiteral("   "));
    dialog.updateExpression();
    EXPECT_EQ(view->expressionText(), QStringLiteral("global_record"));
}

TEST_F(StoppedInLeaf, WatchesSurviveTheSessionFileWithoutTheirValues)
{
    WatchWindow *watch1 = watchWindows().first();
    watch1->addWatch(source, leafLine, QStringLiteral("global_int"));
    watch1->addWatch(source, leafLine, QStringLiteral("global_record"));
    topNamed(watch1->variableView(), "global_int")->setRadix(16);
    watch1->updateFrequencyCombo()->setCurrentIndex(2);
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Watch1"));
    document.appendChild(element);
    const QString directory = QFileInfo(variablesDemo().solution()).absolutePath();
    watch1->saveSessionState(document, element, directory);
    const QDomElement point = element.firstChildElement().firstChildElement(QStringLiteral("Watchpoint"));
    EXPECT_EQ(point.attribute(QStringLiteral("filename")), QStringLiteral("main.c")) << "relative to the session";
    EXPECT_EQ(point.attribute(QStringLiteral("radix")), QStringLiteral("16"));
    EXPECT_EQ(element.firstChildElement().attribute(QStringLiteral("update")), QStringLiteral("Each Second"));

    WatchWindow *watch2 = watchWindows().at(1);
    watch2->restoreSessionState(document, element, directory);
    const QList<VariableViewItem *> rows = watch2->variableView()->topRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->text(0), QStringLiteral("global_int"));
    EXPECT_EQ(rows[0]->radix, 16);
    EXPECT_EQ(rows[0]->contextLine, leafLine);
    EXPECT_TRUE(rows[0]->text(1).isEmpty()) << "no value before the next stop";
    EXPECT_EQ(rows[1]->text(0), QStringLiteral("global_record"));
    EXPECT_TRUE(rows[2]->text(0).isEmpty());
    EXPECT_EQ(watch2->updateFrequencyCombo()->currentText(), QStringLiteral("Each Second"));
    watch2->refresh();
    EXPECT_EQ(rows[0]->text(1), QStringLiteral("0x002a"));
}

TEST(VariableWindowsSession, ClosingAndReopeningTheSolutionGivesBackTheWatchesWithoutValues)
{
    ASSERT_TRUE(variablesDemo().built()) << variablesDemo().output().toStdString();
    IdeSession ide;
    ASSERT_TRUE(ide.open(variablesDemo().solution()));
    QList<WatchWindow *> watches = ide.window().findChildren<WatchWindow *>(QStringLiteral("$ide_watch_window"));
    std::sort(watches.begin(), watches.end(), [](WatchWindow *a, WatchWindow *b) { return a->commandId() < b->commandId(); });
    ASSERT_EQ(watches.size(), 4);
    WatchWindow *watch1 = watches.first();
    const QString mainFile = QFileInfo(variablesDemo().solution()).absolutePath() + QStringLiteral("/main.c");
    // The editor's Add To Watch goes to Watch 1 while no window has refreshed.
    KestEditorWindows windows = ide.window().editorWindowSet();
    ASSERT_NE(windows.watches, nullptr);
    windows.watches->addWatch(FilePath(mainFile), 40, QStringLiteral("global_int"), false);
    windows.watches->addWatch(FilePath(mainFile), 41, QStringLiteral("global_record"), false);
    QStringList before;
    for (VariableViewItem *row : watch1->variableView()->topRows())
        before << row->text(0);
    ASSERT_EQ(before.size(), 3) << before.join(u'|').toStdString();

    const QStringList boxes = ide.dismissingBoxes([&] { ide.window().sessionController().closeSolution(); });
    ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    ASSERT_EQ(ide.window().activeProjectElement(), nullptr);
    EXPECT_EQ(watch1->variableView()->topLevelItemCount(), 1) << "a closed solution leaves no watch";

    ASSERT_TRUE(ide.open(variablesDemo().solution()));
    QStringList after;
    for (VariableViewItem *row : watch1->variableView()->topRows()) {
        after << row->text(0);
        EXPECT_TRUE(row->text(1).isEmpty()) << row->text(0).toStdString();
    }
    EXPECT_EQ(after, before);
    VariableViewItem *restored = topNamed(watch1->variableView(), "global_int");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->contextLine, 40);
    EXPECT_EQ(restored->contextFile, FilePath(mainFile));
}

TEST_F(StoppedInLeaf, APointerReadsTheSimulatorsMemoryAndAGlobalTheLinkerDroppedHasNoAddress)
{
    TargetInterface *target = ide->window().connectedTarget();
    ASSERT_NE(target, nullptr);
    TargetMemoryInterface *memory = target->codeMemoryInterface();
    ASSERT_NE(memory, nullptr);
    const auto evaluated = [this](const char *expression) {
        try {
            return engineValue(QLatin1String(expression));
        } catch (const ParserException &error) {
            return QStringLiteral("fails: ") + error.message();
        }
    };
    const uint32_t array = evaluated("&global_array[0]").toUInt();
    ASSERT_NE(array, 0u);
    // Element 2 changed behind the engine's back: a pointer into the array reads the new word.
    const uint8_t word[2] = {0x34, 0x12};
    memory->writeBytes(array + 4, 2, word);
    EXPECT_EQ(memory->peekUint16(array + 4), 0x1234);
    for (const char *pointer : {"*&global_array[2]", "(&global_array[0])[2]", "global_array[2]"})
        EXPECT_EQ(evaluated(pointer), QStringLiteral("4660")) << pointer;

    // The demo never uses global_pointer, so the linker kept no storage for it: the engine says
    // it has no address instead of reading one, and the globals window leaves it out.
    ExpressionValue value;
    EvaluationContext context;
    context.frame = debugger->frame(ide->window().selectedFrameIndex());
    try {
        debugger->evaluate(context, QStringLiteral("global_pointer"), value);
        ADD_FAILURE() << "global_pointer read " << value.toString(16).toStdString();
    } catch (const ParserException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("invalid address"));
    }
    auto *globals = window<GlobalsWindow>("$ide_globals_window");
    globals->refresh();
    EXPECT_EQ(topNamed(globals->variableView(), "global_pointer"), nullptr);
    EXPECT_NE(topNamed(globals->variableView(), "global_array"), nullptr);
}
