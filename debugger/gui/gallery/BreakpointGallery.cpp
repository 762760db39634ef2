// breakpointgallery: page 1 the breakpoint window in a stopped session of a scripted debugger,
// page 2 the source-line breakpoint dialog filtered by "*main", page 3 the pointer resting on
// the row the debugger refused, whose tip gives the reason.
#include "debugger/gui/BreakpointDialogs.h"
#include "debugger/gui/BreakpointWindow.h"
#include "ide/commands/Actions.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KitHost.h"
#include "kit/KitTestHook.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

class GalleryDebugger : public FakeDebugger {
public:
    QStringList exceptionGroups() override { return {QStringLiteral("Processor Exceptions")}; }
    QStringList exceptionsOfGroup(const QString &) override
    {
        return {QStringLiteral("Vacant Memory Access"), QStringLiteral("Illegal Opcode"), QStringLiteral("Watchdog Reset")};
    }
    bool isExceptionEnabled(const QString &name) override { return name != QLatin1String("Watchdog Reset"); }
    QStringList sourceFileNames(const QString &) override
    {
        return {QStringLiteral("main.c"), QStringLiteral("src/main.c"), QStringLiteral("src/delay.c"),
                QStringLiteral("lib/mainloop.c"), QStringLiteral("board/leds.c")};
    }
    void linesWithCode(const QString &, const QString &, QList<int> &lines) override { lines = {9, 10, 11, 12}; }
    QStringList breakpointActionNames() override { return {QStringLiteral("Stop"), QStringLiteral("Trace")}; }
    QStringList hardwareTriggerList(const QString &) override { return {QStringLiteral("0"), QStringLiteral("1")}; }
};

// Stopped in a session of the scripted debugger.
class GalleryHost : public QWidget, public DockHost, public KitHost {
public:
    explicit GalleryHost(SymbolicDebuggerInterface *debugger) : debugger(debugger) { setObjectName(QStringLiteral("KestWindow")); }
    SymbolicDebuggerInterface *currentDebugger() override { return debugger; }
    int ideState() const override { return Stopped; }
    bool isTargetConnected() const override { return true; }
    QWidget *mainWidget() const override { return const_cast<GalleryHost *>(this); }
    QString currentPerspective() const override { return QStringLiteral("Debug"); }
    QIcon windowIcon() const override { return {}; }
    bool externalBrowserShowURL(const QString &) override { return false; }

private:
    SymbolicDebuggerInterface *debugger;
};

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    GalleryDebugger debugger;
    debugger.sourceLines[0xc010] = {QStringLiteral("/p/main.c"), 9};
    debugger.sourceLines[0xc01a] = {QStringLiteral("/p/main.c"), 11};
    debugger.sourceLines[0xc030] = {QStringLiteral("/p/src/delay.c"), 5};

    GalleryHost host(&debugger);
    host.resize(380, 420);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The main window's command set, whose commands the window's tool strip shows.
    new Actions(&host);
    auto *breakpoints = new BreakpointWindow(QStringLiteral("&Breakpoints"), QPixmap(), QStringLiteral("BreakpointsWindow"),
                                             &host, QStringLiteral("$ide_breakpoint_window"));
    layout->addWidget(breakpoints);
    breakpoints->updateExceptions();
    breakpoints->setBreakpoint(FilePath(QStringLiteral("/p/main.c")), 9, int(BreakpointEnabled));
    breakpoints->setBreakpoint(FilePath(QStringLiteral("/p/main.c")), 11, int(BreakpointEnabled));
    breakpoints->setBreakpoint(FilePath(QStringLiteral("/p/main.c")), 11, int(BreakpointDisabled));
    breakpoints->setActiveGroup(breakpoints->createGroup(QStringLiteral("Loop")));
    breakpoints->setBreakpoint(FilePath(QStringLiteral("/p/src/delay.c")), 5, int(BreakpointEnabled));
    // A line without code: the debugger refuses it and the row says why.
    breakpoints->setBreakpoint(FilePath(QStringLiteral("/p/src/delay.c")), 7, int(BreakpointEnabled));
    breakpoints->addExpressionBreakpoint(FilePath(), -1, QStringLiteral("counter"));
    breakpoints->setAllBreakpoints();
    breakpoints->listView()->setCurrentItem(breakpoints->findBreakpoint(FilePath(QStringLiteral("/p/src/delay.c")), 7));

    std::unique_ptr<SourceCodeBreakpointDialog> dialog;
    host.show();
    const auto showPage = [&](int page) {
        if (page == 3) {
            // The tip comes as for a user's pointer: a help event on the list at the row.
            KestListView *list = breakpoints->listView();
            const QRect row = list->visualItemRect(list->currentItem());
            const QPoint at = row.topLeft() + QPoint(row.width() / 3, row.height() / 2);
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &help);
            return;
        }
        if (page != 2)
            return;
        dialog = std::make_unique<SourceCodeBreakpointDialog>(&host, &debugger);
        // The step driver names widgets by one word.
        dialog->setObjectName(QStringLiteral("source-breakpoint-dialog"));
        dialog->field()->setText(QStringLiteral("*main"));
        dialog->resize(460, 360);
        dialog->show();
    };
    startTestSteps(&host, showPage);
    const int status = QApplication::exec();
    dialog.reset();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
