// The threads window and its script: the interpreter per project, the "Threads" object the
// script fills the list through, the poll limit and the thread rows.
#include "debugger/gui/ThreadsWindow.h"

#include "core/ApplicationPaths.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"
#include "project/model/ProjectElement.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/PropertyClass.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"
#include "script/engine/ESNativeGlobal.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

std::uint32_t numericSortColumns = 0;

enum ThreadsMethod { ThreadsClear = 0, ThreadsNewQueue, ThreadsAdd, ThreadsSetColumns, ThreadsSetSortByNumber };

} // namespace

// ---- Rows ---------------------------------------------------------------------------------------

ThreadsWindowListViewItem::ThreadsWindowListViewItem(QTreeWidget *parent, QTreeWidgetItem *after)
    : KestListViewItem(parent, after)
{
}

ThreadsWindowListViewItem::ThreadsWindowListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : KestListViewItem(parent, after)
{
}

int ThreadsWindowListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    const auto *thread = dynamic_cast<const ThreadsWindowListViewItem *>(other);
    if (thread && column == 0)
        return ordinal < thread->ordinal ? -1 : ordinal > thread->ordinal ? 1 : 0;
    if (thread && column >= 0 && column < 32 && (numericSortColumns & (1u << column))) {
        const qulonglong a = text(column).trimmed().toULongLong();
        const qulonglong b = other->text(column).trimmed().toULongLong();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    return KestListViewItem::compare(other, column, ascending);
}

void ThreadsWindowListViewItem::updateIcon()
{
    const QString state = text(2);
    const char *icon = state.contains(QLatin1String("runnable"))  ? "go"
                       : state.contains(QLatin1String("executing")) ? "execute"
                       : state.contains(QLatin1String("wait"))      ? "break"
                                                                     : "bullet-list";
    setPixmap(0, commandIcon(QString::fromLatin1(icon)));
}

// ---- The interpreter and the Threads object ------------------------------------------------------

// Counts the polls of a run; the run ends at the limit.
class ThreadsWindow::PollingContext : public ESContext {
public:
    PollingContext() { createESContext(this); }
    bool poll() override { return ++polls < pollLimit; }
    int polls = 0;
};

class ThreadsWindow::ScriptObject : public ESClass {
public:
    explicit ScriptObject(ThreadsWindow &window) : ESClass(QStringLiteral("Object")), m_window(window) {}

    ESObject *install(ESContext *context) override
    {
        ESObject *threads = context->newPlainObject();
        context->putProperty(context->globalObject(), DontEnum, internAtom(QStringLiteral("Threads")),
                             ESValue::fromObject(threads));
        const struct {
            const char *name;
            int id;
            int arity;
        } methods[] = {{"clear", ThreadsClear, 0},
                       {"newqueue", ThreadsNewQueue, 1},
                       {"add", ThreadsAdd, 1},
                       {"setColumns", ThreadsSetColumns, 1},
                       {"setSortByNumber", ThreadsSetSortByNumber, 1}};
        for (const auto &m : methods)
            defineNativeMethod(context, threads,
                               makeMethodSpec(QString::fromLatin1(m.name),
                                              QStringLiteral("Debug.prototype.") + QString::fromLatin1(m.name), m.arity,
                                              m.id),
                               context->functionPrototype(), this);
        return threads;
    }

    void call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments) override
    {
        KestListView *list = m_window.list;
        const ESValue result;
        switch (function->nativeMethodId) {
        case ThreadsClear:
            list->clear();
            m_queue = nullptr;
            m_last = nullptr;
            m_window.selected = nullptr;
            break;
        case ThreadsNewQueue: {
            QTreeWidgetItem *after = m_queue;
            auto *queue = after ? new KestListViewItem(list, after) : new KestListViewItem(list);
            queue->setText(0, context->toString(esArgument(argumentCount, arguments, 0)));
            queue->setItemStyle(1);
            queue->setOpen(true);
            m_queue = queue;
            break;
        }
        case ThreadsAdd:
            add(context, argumentCount, arguments);
            break;
        case ThreadsSetColumns: {
            QStringList titles;
            for (int i = 0; i < list->columnCount() && list->headerItem(); ++i)
                if (!list->headerItem()->text(i).isEmpty())
                    titles << list->headerItem()->text(i);
            for (int i = 0; i < argumentCount; ++i)
                titles << context->toString(arguments[i]);
            list->setColumnCount(std::max(1, int(titles.size())));
            list->setHeaderLabels(titles);
            if (!titles.isEmpty()) {
                list->header()->setStretchLastSection(false);
                list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
            }
            list->setHeaderHidden(titles.isEmpty());
            break;
        }
        case ThreadsSetSortByNumber: {
            const QString title = context->toString(esArgument(argumentCount, arguments, 0));
            if (QTreeWidgetItem *header = list->headerItem())
                for (int i = 0; i < list->columnCount() && i < 32; ++i)
                    if (header->text(i) == title) {
                        numericSortColumns |= 1u << i;
                        break;
                    }
            break;
        }
        default:
            break;
        }
        arguments[0] = result;
    }

    void reset()
    {
        m_queue = nullptr;
        m_last = nullptr;
    }
    int maximum = 0;

private:
    void add(ESContext *context, int argumentCount, ESValue *arguments)
    {
        if (m_last && maximum > 0 && int(m_last->ordinal) >= maximum)
            context->throwError(ESContext::ErrorClass, QStringLiteral("Maximum thread number to display reached"));
        // The texts first: converting the last argument may run script code, which may clear.
        QStringList texts;
        for (int i = 0; i + 1 < argumentCount; ++i)
            texts << context->toString(arguments[i]);
        int number = 0;
        std::vector<std::uint64_t> registers;
        if (argumentCount > 0) {
            const ESValue &identity = arguments[argumentCount - 1];
            if (identity.isNumber())
                number = context->toInt32(identity);
            else if (identity.objectOrNull())
                registers = m_window.registerArray(context, identity);
        }
        KestListView *list = m_window.list;
        ThreadsWindowListViewItem *row =
            m_queue ? new ThreadsWindowListViewItem(m_queue, m_last && m_last->parent() == m_queue ? m_last : nullptr)
                    : new ThreadsWindowListViewItem(list, m_last && !m_last->parent() ? m_last : m_queue);
        row->ordinal = unsigned(m_queue ? m_queue->childCount() : list->topLevelItemCount());
        row->threadNumber = number;
        row->registers = std::move(registers);
        for (int i = 0; i < texts.size(); ++i)
            row->setText(i, texts[i]);
        row->updateIcon();
        m_last = row;
    }

    ThreadsWindow &m_window;
    QTreeWidgetItem *m_queue = nullptr;
    ThreadsWindowListViewItem *m_last = nullptr;
};

struct ThreadsWindow::ScriptContext {
    QString key;
    QString path;
    int maximum = 0;
    // Declared before the interpreter, which refers to it and goes first.
    std::unique_ptr<ScriptObject> object;
    std::unique_ptr<PollingContext> interpreter;
};

// ---- The window ----------------------------------------------------------------------------------

ThreadsWindow::ThreadsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                             QWidget *mainWindow, const QString &objectName, ShellContext context,
                             Installer installHostObjects)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, false), shell(std::move(context)),
      install(std::move(installHostObjects))
{
    reloadCommand = new KestAction(QStringLiteral("Reload &Script"), QStringLiteral("Reload Script"), QKeySequence(),
                                   this, QStringLiteral("ThreadsReloadScript"));
    reloadCommand->setStatusTip(QStringLiteral("Reloads the project's Threads script"));
    refreshCommand = new KestAction(QStringLiteral("Refresh"), QStringLiteral("Refresh"), QKeySequence(), this,
                                    QStringLiteral("ThreadsRefresh"));
    refreshCommand->setStatusTip(QStringLiteral("Refreshes the thread display by running the Threads script"));
    editCommand = new KestAction(QStringLiteral("Edit Script"), QStringLiteral("Edit Script"), QKeySequence(), this,
                                 QStringLiteral("ThreadsEditScript"));
    editCommand->setStatusTip(QStringLiteral("Opens a text editor on the Threads script"));
    connect(reloadCommand, &KestAction::activated, this, &ThreadsWindow::reload);
    connect(refreshCommand, &KestAction::activated, this, &ThreadsWindow::refresh);
    connect(editCommand, &KestAction::activated, this, &ThreadsWindow::editScript);
    reloadCommand->addTo(toolStrip());
    refreshCommand->addTo(toolStrip());
    toolStrip()->addStretch(100);
    editCommand->addTo(toolStrip());
    enableActions(false);

    list = new KestListView(this, QStringLiteral("threads-list"));
    list->setAllColumnsShowFocus(true);
    list->setRootIsDecorated(false);
    list->setColumnCount(1);
    list->setHeaderLabels({QString()});
    list->setHeaderHidden(true);
    list->setSorting(0, true);
    contentsLayout()->addWidget(list, 100);
    setFocusProxy(list);
    setStatusListView(list, QStringLiteral("No selected context"));
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { switchToThread(); });
    connect(list, &QTreeWidget::itemActivated, this, [this] { switchToThread(); });
}

ThreadsWindow::~ThreadsWindow() = default;

QString ThreadsWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockRightMiddle");
}

std::uint32_t ThreadsWindow::numericColumns()
{
    return numericSortColumns;
}

QString ThreadsWindow::scriptPath() const
{
    return current ? current->path : QString();
}

QString ThreadsWindow::columnsText() const
{
    QStringList titles;
    if (!list->isHeaderHidden())
        for (int i = 0; i < list->columnCount(); ++i)
            titles << list->headerItem()->text(i);
    return titles.join(QStringLiteral(" | "));
}

QString ThreadsWindow::rowsText() const
{
    QStringList rows;
    const std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        QStringList texts;
        for (int i = 0; i < list->columnCount(); ++i)
            texts << item->text(i);
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        rows << texts.join(QStringLiteral(" | "));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        walk(list->topLevelItem(i));
    return rows.join(QStringLiteral("; "));
}

void ThreadsWindow::enableActions(bool enabled)
{
    for (KestAction *action : {reloadCommand, refreshCommand, editCommand})
        action->setEnabled(enabled);
}

void ThreadsWindow::addContextMenuItems(KestPopupMenu *menu)
{
    menu->addAction(reloadCommand);
}

void ThreadsWindow::reportError(const QString &text)
{
    dockHostOf(this)->showError(text);
}

void ThreadsWindow::setDefaultColumns()
{
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Priority"), QStringLiteral("State")});
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->setHeaderHidden(false);
}

void ThreadsWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    started = true;
    selected = nullptr;
    switched(project, configuration);
}

void ThreadsWindow::switched(ProjectElement *project, const QString &configuration)
{
    ProjectSystem *system = shell.projectSystem();
    if (!project || !system)
        return;
    const QString key = project->displayName();
    QString path;
    int maximum = 0;
    const bool known = std::any_of(contexts.begin(), contexts.end(), [&](const auto &c) { return c->key == key; });
    if (!known) {
        auto *standard = dynamic_cast<StandardProjectSystem *>(system);
        if (ProjectElement *file = standard ? standard->findFileOfType(project, configuration, QStringLiteral("Threads Script")) : nullptr)
            path = system->elementAbsFilePath(file, configuration);
        else if (ProjectElement *named = system->findElementByName(project, QStringLiteral("threads.js")))
            path = system->elementAbsFilePath(named, configuration);
        else if (const PropertyClass *script = system->findPropertyClass(QStringLiteral("debug_threads_script")))
            path = system->expandedPropertyValue(project, script, configuration).trimmed();
        if (const PropertyClass *limit = system->findPropertyClass(QStringLiteral("debug_threads_max")))
            maximum = system->expandedPropertyValue(project, limit, configuration).trimmed().toInt();
    }
    switchedTo(key, path, maximum);
}

void ThreadsWindow::switchedTo(const QString &key, const QString &path, int maximum)
{
    current = nullptr;
    for (const std::unique_ptr<ScriptContext> &context : contexts)
        if (context->key == key)
            current = context.get();
    if (!current) {
        auto context = std::make_unique<ScriptContext>();
        context->key = key;
        context->path = path;
        context->maximum = maximum;
        current = context.get();
        contexts.push_back(std::move(context));
    }
    list->clear();
    list->setColumnCount(1);
    list->setHeaderLabels({QString()});
    list->setHeaderHidden(true);
    if (!current->path.isEmpty())
        loadScript(*current);
    if (!current->interpreter)
        return;
    ESValue init;
    // A script without init() gets the default columns; asking for it is no error.
    if (runScript(QStringLiteral("init\n"), &init, true) && !init.isUndefined())
        runScript(QStringLiteral("init()\n"));
    else
        setDefaultColumns();
}

void ThreadsWindow::loadScript(ScriptContext &context)
{
    QFile file(context.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Every refresh tries again; the user is told once per path.
        if (!missingReported.contains(context.path)) {
            missingReported.insert(context.path);
            reportError(QStringLiteral("Cannot open: ") + context.path);
        }
        return;
    }
    missingReported.remove(context.path);
    const QString text = QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    context.interpreter.reset();
    context.object = std::make_unique<ScriptObject>(*this);
    context.interpreter = std::make_unique<PollingContext>();
    if (install)
        install(context.interpreter.get());
    context.object->install(context.interpreter.get());
    static_cast<ESNativeGlobal *>(context.interpreter->nativeClass(ESContext::GlobalClass))
        ->setLoadDirectory(installationDirectory());
    ScriptContext *previous = current;
    current = &context;
    runScript(text);
    current = previous;
}

bool ThreadsWindow::runScript(const QString &text, ESValue *result, bool quiet)
{
    if (!current || !current->interpreter)
        return false;
    PollingContext &interpreter = *current->interpreter;
    interpreter.polls = 0;
    ESEvalResult evaluation;
    try {
        evaluation = interpreter.evaluate(current->path, text);
    } catch (const ESFatalError &error) {
        reportError(QStringLiteral("Thread Script Exception: ") + error.message());
        return false;
    }
    if (evaluation.kind == ESEvalResult::Exception) {
        if (quiet)
            return false;
        QString message;
        ESObject *errorPrototype = interpreter.nativeClass(ESContext::ErrorClass)->prototypeObject();
        if (errorPrototype && ESContext::isInstanceOf(errorPrototype, evaluation.value)) {
            ESObject *error = evaluation.value.object();
            message = interpreter.toString(error->esClass->getProperty(&interpreter, error, internAtom(QStringLiteral("message"))));
        } else {
            message = interpreter.toString(evaluation.value);
        }
        reportError(QStringLiteral("Thread Script Exception: ") + message);
        return false;
    }
    if (result)
        *result = evaluation.value;
    else if (!evaluation.value.isUndefined()) {
        QTreeWidgetItem *last = list->topLevelItemCount() ? list->topLevelItem(list->topLevelItemCount() - 1) : nullptr;
        auto *row = last ? new KestListViewItem(list, last) : new KestListViewItem(list);
        row->setText(0, interpreter.toString(evaluation.value));
    }
    return true;
}

std::vector<std::uint64_t> ThreadsWindow::registerArray(ESContext *context, const ESValue &value)
{
    // Fitted to the debugger's registers, which the call stack indexes by name.
    const std::vector<std::uint32_t> values = context->uint32ArrayArgument(value);
    SymbolicDebuggerInterface *debugger = dockHostOf(this)->currentDebugger();
    const std::size_t count = debugger ? std::size_t(debugger->registerNames().size()) : values.size();
    std::vector<std::uint64_t> registers(count, 0);
    for (std::size_t i = 0; i < count && i < values.size(); ++i)
        registers[i] = values[i];
    return registers;
}

void ThreadsWindow::refresh()
{
    showStatus();
    DockHost *host = dockHostOf(this);
    SymbolicDebuggerInterface *debugger = host->currentDebugger();
    if (!started || !debugger || !current)
        return;
    if (!current->interpreter && !current->path.isEmpty())
        loadScript(*current);
    if (current->interpreter && debugger->frameCount() > 0) {
        selected = nullptr;
        current->object->maximum = current->maximum;
        current->object->reset();
        runScript(QStringLiteral("update()\n"));
    }
    enableActions(host->ideState() == DockHost::Stopped && !current->path.isEmpty()
                  && QFileInfo(current->path).isFile());
}

void ThreadsWindow::reset()
{
    DisplayWindow::reset();
    current = nullptr;
    contexts.clear();
    list->clear();
    list->setColumnCount(1);
    list->setHeaderLabels({QString()});
    list->setHeaderHidden(true);
    started = false;
    selected = nullptr;
    numericSortColumns = 0;
    enableActions(false);
}

void ThreadsWindow::clearThreads()
{
    list->clear();
    selected = nullptr;
    if (current && current->object)
        current->object->reset();
}

void ThreadsWindow::reload()
{
    if (!current)
        return;
    current->interpreter.reset();
    current->object.reset();
    list->clear();
    refresh();
}

void ThreadsWindow::switchToThread()
{
    auto *row = dynamic_cast<ThreadsWindowListViewItem *>(list->currentItem());
    DockHost *host = dockHostOf(this);
    SymbolicDebuggerInterface *debugger = host->currentDebugger();
    if (!row || !debugger)
        return;
    if (!row->registers.empty()) {
        debugger->callStackFromRegisters(row->registers);
        selected = row;
    } else if (row->threadNumber != 0) {
        ESValue answer;
        if (!runScript(QStringLiteral("getregs(%1)\n").arg(row->threadNumber), &answer) || !answer.objectOrNull())
            return;
        try {
            row->registers = registerArray(current->interpreter.get(), answer);
        } catch (const ESException &) {
            reportError(QStringLiteral("Thread Script Exception: array argument expected"));
            return;
        }
        debugger->callStackFromRegisters(row->registers);
        selected = row;
    } else {
        debugger->refreshCallStack();
        selected = nullptr;
    }
    // Every debugger window shows the new call stack, this one without running its script.
    started = false;
    host->updateDebugState();
    started = true;
    list->viewport()->update();
}

void ThreadsWindow::editScript()
{
    if (current && !current->path.isEmpty())
        dockHostOf(this)->openTextFile(current->path, nullptr);
}

unsigned ThreadsWindow::threadLocalStorage()
{
    SymbolicDebuggerInterface *debugger = dockHostOf(this)->currentDebugger();
    if (!current || !current->interpreter || !debugger || debugger->frameCount() <= 0)
        return 0;
    ESValue answer;
    const QString call = selected ? QStringLiteral("gettls(%1)\n").arg(selected->threadNumber) : QStringLiteral("gettls(null)\n");
    // Host answers are asked for often and a script may lack the function: no report.
    if (!runScript(call, &answer, true) || !answer.isNumber())
        return 0;
    return current->interpreter->toUint32(answer);
}

QString ThreadsWindow::threadName(unsigned address)
{
    if (!current || !current->interpreter)
        return QString();
    ESValue answer;
    // Only a text is a name.
    if (!runScript(QStringLiteral("getname(0x%1)\n").arg(address, 0, 16), &answer, true) || !answer.isText())
        return QString();
    return current->interpreter->toString(answer);
}
