// The threads window over a fake debugger: a threads script loaded per project fills the list
// through "Threads", its limits (the maximum number of threads, the poll limit), the columns and
// their numeric sort, and choosing a thread shows the call stack from its saved registers.
#include "debugger/gui/ThreadsWindow.h"

#include "VariableTestSupport.h"
#include "kit/KestListView.h"
#include "script/engine/ESContext.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class ThreadsDebugger : public VariableDebugger {
public:
    void callStackFromRegisters(const std::vector<std::uint64_t> &registers) override { fromRegisters.push_back(registers); }
    void refreshCallStack() override { ++refreshed; }
    std::vector<std::vector<std::uint64_t>> fromRegisters;
    int refreshed = 0;
};

class ThreadsWindowTest : public VariableWindowTest {
protected:
    ThreadsWindowTest()
    {
        threadsDebugger.frames.push_back(std::make_unique<Frame>());
        window->session = &threadsDebugger;
        threads = new ThreadsWindow(QStringLiteral("T&hreads"), QPixmap(), QStringLiteral("ThreadsWindow"), window.get(),
                                    QStringLiteral("$ide_threads_window"), shell(), nullptr);
    }
    // Starts a session on a project whose script has this text.
    void startWith(const QByteArray &script, int maximum = 0, const QString &name = QStringLiteral("threads.js"))
    {
        path = dir.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        threads->start(nullptr, QString());
        threads->switchedTo(QStringLiteral("Demo"), path, maximum);
    }
    QTreeWidgetItem *row(int index) const { return threads->listView()->topLevelItem(index); }
    void choose(int index)
    {
        threads->listView()->setCurrentItem(row(index));
        threads->switchToThread();
    }

    QTemporaryDir dir;
    QString path;
    ThreadsDebugger threadsDebugger;
    ThreadsWindow *threads;
};

const QByteArray threeTasks = "function update() {\n"
                              "  Threads.clear();\n"
                              "  Threads.add('1', '5', 'runnable', 1);\n"
                              "  Threads.add('2', '3', 'wait', 2);\n"
                              "  Threads.add('3', '1', 'executing', 3);\n"
                              "}\n";

} // namespace

TEST_F(ThreadsWindowTest, WithoutInitTheColumnsAreIdPriorityAndStateAndUpdateFillsTheRows)
{
    startWith(threeTasks);
    EXPECT_EQ(threads->columnsText(), QStringLiteral("Id | Priority | State"));
    threads->refresh();
    EXPECT_EQ(threads->rowsText(), QStringLiteral("1 | 5 | runnable; 2 | 3 | wait; 3 | 1 | executing"));
    EXPECT_TRUE(window->errors.isEmpty()) << window->errors.join(u'\n').toStdString();
    EXPECT_TRUE(threads->refreshAction()->isEnabled());
    // Refresh runs update() again, without doubling the rows.
    threads->refreshAction()->activate();
    EXPECT_EQ(threads->listView()->topLevelItemCount(), 3);
}

TEST_F(ThreadsWindowTest, TheMaximumNumberOfThreadsEndsTheRunAndKeepsTheRowsMadeSoFar)
{
    startWith(threeTasks, 2);
    threads->refresh();
    EXPECT_EQ(threads->rowsText(), QStringLiteral("1 | 5 | runnable; 2 | 3 | wait"));
    EXPECT_EQ(window->errors,
              QStringList{QStringLiteral("Thread Script Exception: Maximum thread number to display reached")});
}

TEST_F(ThreadsWindowTest, InitSetsTheColumnsAndSortByNumberOrdersANumericColumn)
{
    startWith("function init() { Threads.setColumns('Name', 'Id', 'State'); Threads.setSortByNumber('Id');"
              " Threads.setSortByNumber('Nothing'); }\n"
              "function update() { Threads.clear(); Threads.add('b', '10', 'wait', 'x'); Threads.add('a', '9', 'wait', 'y'); }\n");
    EXPECT_EQ(threads->columnsText(), QStringLiteral("Name | Id | State"));
    EXPECT_EQ(ThreadsWindow::numericColumns(), 2u);
    threads->refresh();
    threads->listView()->sortItems(1, Qt::AscendingOrder);
    EXPECT_EQ(row(0)->text(1), QStringLiteral("9"));
    EXPECT_EQ(row(1)->text(1), QStringLiteral("10"));
    // Column 0 keeps the order the script added the threads in.
    threads->listView()->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(row(0)->text(0), QStringLiteral("b"));
    threads->reset();
    EXPECT_EQ(ThreadsWindow::numericColumns(), 0u);
    EXPECT_EQ(threads->columnsText(), QString());
}

TEST_F(ThreadsWindowTest, QueuesHoldTheirThreadsAndATopLevelValueIsARow)
{
    startWith("function update() { Threads.clear(); Threads.newqueue('ready');"
              " Threads.add('7', '1', 'runnable', 7); Threads.add('8', '2', 'runnable', 8); Threads.newqueue('blocked');"
              " Threads.add('9', '3', 'wait', 9); return 'done'; }\n"
              "'loaded';\n");
    EXPECT_EQ(threads->rowsText(), QStringLiteral("loaded"));
    threads->refresh();
    // Queue rows sort by their text in column 0; a thread keeps its place in its queue.
    EXPECT_EQ(threads->rowsText(),
              QStringLiteral("blocked; 9 | 3 | wait; done; ready; 7 | 1 | runnable; 8 | 2 | runnable"));
    EXPECT_EQ(threads->listView()->topLevelItem(2)->childCount(), 2);
}

TEST_F(ThreadsWindowTest, ChoosingAThreadShowsTheCallStackFromItsRegisters)
{
    startWith("var asked = [];\n"
              "function getregs(n) { asked.push(n); return [n, 2, 3]; }\n"
              "function update() { Threads.clear();"
              " Threads.add('r', '1', 'wait', [0x4400, 0x2F00, 0, 0, 1, 2, 3, 4, 5, 6, 7]);"
              " Threads.add('n', '1', 'wait', 5);"
              " Threads.add('s', '1', 'wait', 'none'); }\n"
              "function bad() { Threads.clear(); Threads.add('o', '1', 'wait', {a: 1}); }\n");
    threads->refresh();
    ASSERT_EQ(threads->listView()->topLevelItemCount(), 3);
    // Saved registers of any length are fitted to the debugger's registers.
    choose(0);
    ASSERT_EQ(threadsDebugger.fromRegisters.size(), 1u);
    EXPECT_EQ(threadsDebugger.fromRegisters[0], (std::vector<std::uint64_t>{0x4400, 0x2F00, 0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(threads->selectedThread(), row(0));
    choose(1);
    ASSERT_EQ(threadsDebugger.fromRegisters.size(), 2u);
    EXPECT_EQ(threadsDebugger.fromRegisters[1], (std::vector<std::uint64_t>{5, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(threads->selectedThread(), row(1));
    // Without a number or registers the call stack is the target's own.
    choose(2);
    EXPECT_EQ(threadsDebugger.refreshed, 1);
    EXPECT_EQ(threads->selectedThread(), nullptr);
    EXPECT_TRUE(window->errors.isEmpty()) << window->errors.join(u'\n').toStdString();
    // An object that is not an array is refused.
    threads->switchedTo(QStringLiteral("Demo"), path, 0);
    window->errors.clear();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("update = bad;\n");
    file.close();
    threads->reload();
    EXPECT_EQ(window->errors, QStringList{QStringLiteral("Thread Script Exception: array argument expected")});
}

TEST_F(ThreadsWindowTest, ARunawayScriptStopsAtThePollLimit)
{
    startWith("var n = 0; function update() { while (true) ++n; }\n");
    QElapsedTimer elapsed;
    elapsed.start();
    threads->refresh();
    EXPECT_LT(elapsed.elapsed(), 20000);
    // The counter starts again for every call, so the script still answers.
    threads->reset();
    startWith("var n = 0; function update() { while (true) ++n; }\nfunction gettls(t) { return 12; }\n",
              0, QStringLiteral("other.js"));
    threads->refresh();
    EXPECT_EQ(threads->threadLocalStorage(), 12u);
}

TEST_F(ThreadsWindowTest, ThePollLimitIsACountOfInstructions)
{
    // The limit allows the same work as an interpreter that refuses its millionth poll when
    // asked at every instruction.
    const char *script = "var n = 0; function update() { while (true) ++n; }\nfunction gettls(t) { return n; }\n";
    class Reference : public ESContext {
    public:
        Reference() { createESContext(this); }
        bool poll() override { return ++polls < ThreadsWindow::pollLimit; }
        int polls = 0;
    } reference;
    reference.evaluate(QString(), QString::fromLatin1(script));
    reference.polls = 0;
    reference.evaluate(QString(), QStringLiteral("update()\n"));
    EXPECT_EQ(reference.polls, ThreadsWindow::pollLimit);
    reference.polls = 0;
    const double expected = reference.evaluate(QString(), QStringLiteral("n")).value.number;
    EXPECT_GT(expected, 1000);

    startWith(script);
    threads->refresh();
    EXPECT_EQ(double(threads->threadLocalStorage()), expected);
}

TEST_F(ThreadsWindowTest, TheHostAnswersComeFromTheScriptsCalls)
{
    startWith("var calls = [];\n"
              "function gettls(t) { calls.push('gettls(' + t + ')'); return t == null ? 100 : 200 + t; }\n"
              "function getregs(n) { calls.push('getregs(' + n + ')'); return [1, 2]; }\n"
              "function getname(a) { calls.push('getname(' + a + ')'); return a == 1 ? 1 : 'task@' + a.toString(16); }\n"
              "function update() { Threads.clear(); Threads.add('3', '1', 'wait', 3); }\n");
    threads->refresh();
    EXPECT_EQ(threads->threadLocalStorage(), 100u);
    choose(0);
    EXPECT_EQ(threads->threadLocalStorage(), 203u);
    EXPECT_EQ(threads->threadName(0x4400), QStringLiteral("task@4400"));
    EXPECT_EQ(threads->threadName(1), QString());
    threads->reset();
    startWith("function update() {}\n", 0, QStringLiteral("bare.js"));
    EXPECT_EQ(threads->threadLocalStorage(), 0u);
    EXPECT_EQ(threads->threadName(0x4400), QString());
}

TEST_F(ThreadsWindowTest, AMissingScriptIsReportedOnce)
{
    threads->start(nullptr, QString());
    const QString missing = dir.filePath(QStringLiteral("gone.js"));
    threads->switchedTo(QStringLiteral("Demo"), missing, 0);
    threads->refresh();
    threads->refresh();
    EXPECT_EQ(window->errors, QStringList{QStringLiteral("Cannot open: ") + missing});
    EXPECT_EQ(threads->columnsText(), QString());
    EXPECT_EQ(threads->listView()->topLevelItemCount(), 0);
    EXPECT_FALSE(threads->reloadAction()->isEnabled());
}

namespace {

// What the threads demo's program holds when its tasks are made, as Debug.evaluate answers.
const char *demoDebug = "var Debug = { evaluate: function (e) {\n"
                        "  var tasks = [{id: 10, priority: 3, state: 0, saved_pc: 4400, saved_sp: 600},\n"
                        "               {id: 11, priority: 1, state: 1, saved_pc: 4500, saved_sp: 610},\n"
                        "               {id: 12, priority: 2, state: 2, saved_pc: 4600, saved_sp: 620}];\n"
                        "  if (e == 'task_count') return 3;\n"
                        "  if (e.indexOf('tasks[') != 0) return undefined;\n"
                        "  var close = e.indexOf(']');\n"
                        "  var task = tasks[Number(e.substring(6, close))];\n"
                        "  return close + 1 < e.length ? task[e.substring(close + 2)] : task;\n"
                        "} };\n";

QByteArray demoScript()
{
    QFile file(QStringLiteral(TARVEX_SOURCE_DIR "/testing/fixtures/threadsdemo/threads.js"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// node runs the demo's script against a Threads object that records its rows; the window's own
// interpreter must list the same.
TEST_F(ThreadsWindowTest, TheDemoScriptListsWhatNodeLists)
{
    const QByteArray script = demoScript();
    ASSERT_FALSE(script.isEmpty());
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    QProcess oracle;
    oracle.start(node, {QStringLiteral("-e"),
                        QString::fromUtf8(demoDebug)
                            + QStringLiteral("var rows = [], columns = [];\n"
                                             "var Threads = { clear: function () { rows = []; },\n"
                                             "  setColumns: function () { columns = Array.prototype.slice.call(arguments); },\n"
                                             "  setSortByNumber: function () {},\n"
                                             "  add: function () { var a = Array.prototype.slice.call(arguments);"
                                             " a.pop(); rows.push(a.join(' | ')); } };\n")
                            + QString::fromUtf8(script)
                            + QStringLiteral("\ninit(); update();\n"
                                             "console.log(columns.join(' | ') + '\\n' + rows.join('; ') + '\\n' + "
                                             "getregs(11).join(',') + '\\n' + getname(4600));\n")});
    ASSERT_TRUE(oracle.waitForFinished(30000));
    const QStringList expected = QString::fromUtf8(oracle.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(expected.size(), 4) << QString::fromUtf8(oracle.readAllStandardError()).toStdString();

    startWith(QByteArray(demoDebug) + script);
    threads->refresh();
    EXPECT_EQ(threads->columnsText(), expected[0]);
    EXPECT_EQ(threads->rowsText(), expected[1]);
    EXPECT_TRUE(window->errors.isEmpty()) << window->errors.join(u'\n').toStdString();
    threads->listView()->setCurrentItem(threads->listView()->topLevelItem(1));
    threads->switchToThread();
    ASSERT_EQ(threadsDebugger.fromRegisters.size(), 1u);
    QStringList registers;
    for (std::size_t i = 0; i < 2; ++i)
        registers << QString::number(threadsDebugger.fromRegisters[0][i]);
    EXPECT_EQ(registers.join(u','), expected[2]);
    EXPECT_EQ(threads->threadName(4600), expected[3]);
}
