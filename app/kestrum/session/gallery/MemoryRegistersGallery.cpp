// memoryregistersgallery: the MSP430 main window debugging the debug demo on the simulator,
// stopped in leaf() just after it wrote global_array[1], for memory-window.png (Memory 1 over
// the 2 KiB of RAM in hexadecimal words with the text column, the changed word red and its tip),
// registers-window.png (Registers 1 with the CPU group and Timer_A3, its control register open
// with its bit fields, the read-only badges; the demo writes no timer register, so each says
// "not reset") and register-chooser.png (the Groups popup). The tip
// is a window of its own, painted into the memory window's shot where it shows. The shots go
// to $TARVEX_SCREENSHOT_DIR.
#include "testing/IdeSession.h"

#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/MemoryWindowView.h"
#include "debugger/gui/RegistersWindow.h"
#include "debugger/gui/RegistersWindowListView.h"
#include "kit/KestPopupMenu.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

#include <cstdio>

namespace {

bool save(const QPixmap &pixmap, const char *name)
{
    const QString dir = qEnvironmentVariable("TARVEX_SCREENSHOT_DIR", QStringLiteral("."));
    QDir().mkpath(dir);
    const bool saved = pixmap.save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    if (!saved)
        std::fprintf(stderr, "memoryregistersgallery: cannot save %s\n", name);
    return saved;
}

void settle(int ms = 300)
{
    IdeSession::waitFor([] { return false; }, ms);
}

int fail(const char *what)
{
    std::fprintf(stderr, "memoryregistersgallery: %s\n", what);
    return 1;
}

template <class T>
T *firstOf(KestrumWindow &window, const char *name)
{
    QList<T *> all = window.findChildren<T *>(QLatin1String(name));
    std::sort(all.begin(), all.end(), [](T *a, T *b) { return a->commandId() < b->commandId(); });
    return all.isEmpty() ? nullptr : all.first();
}

} // namespace

int main()
{
    ideSessionApplication();
    DbgDemoBuild demo;
    if (!demo.built())
        return fail(qPrintable(demo.output()));
    IdeSession ide;
    KestrumWindow &window = ide.window();
    window.resize(1280, 800);
    if (!ide.open(demo.solution()) || !ide.connect())
        return fail("the solution did not open or the simulator did not connect");
    ide.dismissingBoxes([&] { window.debugStartActiveClicked(); });
    auto stopped = [&] { return IdeSession::waitFor([&] { return window.ideState() == KestWindow::Stopped; }, 30000); };
    if (!stopped())
        return fail("the session did not stop at main");
    SymbolicDebuggerInterface *debugger = window.currentDebugger();
    FilePath source;
    for (const QString &name : debugger->sourceFileNames(QString()))
        if (name.endsWith(QLatin1String("main.c")))
            source = FilePath(name);
    int leafLine = 0;
    QFile text(QFileInfo(demo.solution()).absolutePath() + QStringLiteral("/main.c"));
    if (text.open(QIODevice::ReadOnly | QIODevice::Text))
        for (int line = 1; !text.atEnd(); ++line)
            if (text.readLine().contains("leaf: first line"))
                leafLine = line;
    DebuggerBreakpoint *inLeaf =
        debugger->createSourceBreakpoint(QString(), source, leafLine, 0, true, false, QString(), QString());
    window.debugController().continueRun();
    if (!inLeaf || !stopped())
        return fail("the session did not stop in leaf");
    debugger->deleteBreakpoint(inLeaf);

    // Memory 1 over the whole RAM in words, then three lines: the third writes global_array[1].
    auto *memory = firstOf<MemoryWindow>(window, "$ide_memory_window");
    auto *registers = firstOf<RegistersWindow>(window, "$ide_register_window");
    if (!memory || !registers)
        return fail("no memory or registers window");
    window.showWindow(memory, true);
    memory->resize(1000, 330);
    memory->setDataSize(2);
    memory->setColumnsText(QStringLiteral("8"));
    memory->update(QStringLiteral("0x200"), QStringLiteral("0x800"));
    window.showWindow(registers, false);
    registers->refresh();
    registers->showAllRegisters(QStringLiteral("Timer_A3"));
    for (int step = 0; step < 3; ++step) {
        window.debugController().stepOver();
        if (!stopped())
            return fail("a step did not stop");
    }

    memory->resize(1000, 330);
    settle();
    MemoryWindowView *view = memory->view();
    int red = -1;
    for (int i = 0; i < view->usedCount() && red < 0; ++i)
        if (view->cell(i).flags & MemoryCell::Changed)
            red = i;
    if (red < 0)
        return fail("no cell changed");
    // The tip of the changed word, as the pointer resting on it asks for it.
    const int row = red / view->columns() - view->topRow();
    const QPoint at = view->pixelOf(view->dataColumn(red % view->columns()) + 1, row) + QPoint(0, view->lineSpacing() / 2);
    QHelpEvent tip(QEvent::ToolTip, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &tip);
    settle(500);
    // The window as it paints at that size (its dock is smaller), with the tip's own window
    // painted where it shows.
    QPixmap shot = memory->grab();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) {
            const QPoint offset = top->mapToGlobal(QPoint(0, 0)) - memory->mapToGlobal(QPoint(0, 0));
            QPainter painter(&shot);
            painter.drawPixmap(offset, top->grab());
        }
    save(shot, "memory-window");
    QToolTip::hideText();

    if (QTreeWidgetItem *control = registers->findPath(QStringLiteral("Timer_A3/TACTL")))
        control->setExpanded(true);
    // The read-only interrupt vector selected: its badge in the colours of a selected row.
    if (QTreeWidgetItem *vector = registers->findPath(QStringLiteral("Timer_A3/TAIV")))
        registers->registerList()->setCurrentItem(vector);
    registers->registerList()->setFocus();
    settle();
    // At a size of its own (its dock is smaller), painted at once.
    registers->resize(460, 900);
    registers->registerList()->setColumnWidth(0, 170);
    QApplication::processEvents();
    save(registers->grab(), "registers-window");

    registers->groupsPopup()->popup(registers->groupsButton()->mapToGlobal(QPoint(0, registers->groupsButton()->height())));
    settle(500);
    save(registers->groupsPopup()->grab(), "register-chooser");
    registers->groupsPopup()->hide();

    window.debugStopClicked();
    return 0;
}
