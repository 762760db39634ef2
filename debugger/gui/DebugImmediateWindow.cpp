#include "debugger/gui/DebugImmediateWindow.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "core/SimpleExpressionParser.h"
#include "debugger/DisplayFormat.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/TextVariableView.h"
#include "ide/help/gui/ConsoleWidget.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QContextMenuEvent>
#include <QVBoxLayout>

DebugImmediateWindow::DebugImmediateWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                           QWidget *mainWindow, const QString &objectName, ShellContext context)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName), shell(std::move(context))
{
    // The history is an internal setting, which the key lookup does not list: it is taken from
    // the catalogue, so the lines typed come back in the next run.
    consoleWidget = new ConsoleWidget(this, shell.setting(EnvironmentSettings::DebugImmediateWindowConsoleHistory));
    consoleWidget->setObjectName(QStringLiteral("immediate-console"));
    contentsLayout()->addWidget(consoleWidget, 100);
    setFocusProxy(consoleWidget);
    connect(consoleWidget, &ConsoleWidget::inputReady, this, &DebugImmediateWindow::inputReady);
    consoleWidget->startInput(QStringLiteral(">"));
}

QString DebugImmediateWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

QString DebugImmediateWindow::evaluate(const QString &line)
{
    const PropertyValue *limit = shell.setting(QStringLiteral("Environment/Debugger/Maximum Array Elements Displayed"));
    int maximum = limit ? limit->toInt() : 0;
    if (maximum < 0)
        maximum = 0;
    TextVariableView view(defaultDisplayRadix(), unsigned(maximum) + 1, false, false, true,
                          shell.settingOn(QStringLiteral("Environment/Debugger/Display Char Ptr As String"), true),
                          floatingPointFormat(), true, false, true);
    DockHost *host = dockHostOf(this);
    const int state = host->ideState();
    SymbolicDebuggerInterface *debugger = host->currentDebugger();
    if ((state == DockHost::Running || state == DockHost::Stopped) && debugger) {
        EvaluationContext context;
        context.frame = debugger->frame(host->selectedFrameIndex());
        try {
            if (debugger->evaluateToText(context, line, line, &view))
                return view.text();
        } catch (const ParserException &error) {
            return error.message();
        }
        return QString();
    }
    bool ok = false;
    const uint64_t value = SimpleExpressionParser::instance().evaluateUnsigned(line.toUtf8(), &ok);
    if (!ok)
        return QString();
    view.addItem(QString(), QString(), ExpressionValue::fromUnsigned(value, 8), QString(), QString());
    return view.text();
}

QString DebugImmediateWindow::transcript() const
{
    QStringList lines;
    for (int line = 0; line < consoleWidget->lineCount(); ++line)
        lines << consoleWidget->lineText(line);
    return lines.join(QStringLiteral(" | "));
}

void DebugImmediateWindow::inputReady(const QString &line)
{
    QString printed;
    try {
        printed = evaluate(line);
    } catch (...) {
        consoleWidget->startInput(QStringLiteral(">"));
        throw;
    }
    if (!printed.isEmpty())
        consoleWidget->appendText(printed + QLatin1Char('\n'));
    consoleWidget->startInput(QStringLiteral(">"));
}

void DebugImmediateWindow::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this);
    consoleWidget->populateContextMenu(&menu);
    if (!consoleWidget->historyEmpty()) {
        menu.addSeparator();
        consoleWidget->addHistoryMenu(&menu);
    }
    menu.clearAccelerators();
    menu.exec(event->globalPos());
}
