// The script console's dock window.
#include "script/gui/ScriptWindow.h"

#include "ide/shell/KestWidgetStack.h"

#include <QVBoxLayout>

ScriptWindow::ScriptWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                           QWidget *mainWindow, const QString &objectName, PropertyValue *historySetting,
                           JavaScriptConsole::Installer installHostObjects)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName)
{
    m_stack = new KestWidgetStack(this, QStringLiteral("script-window-stack"));
    m_console = new JavaScriptConsole(m_stack, historySetting, std::move(installHostObjects));
    addPage(m_console);
    contentsLayout()->addWidget(m_stack, 100);
    setFocusProxy(m_console);
}

QString ScriptWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

void ScriptWindow::addPage(QWidget *page)
{
    m_stack->insertWidget(m_nextPage++, page);
}

void ScriptWindow::showPage(QWidget *page)
{
    m_stack->raiseWidget(page);
    if (QWidget *shown = m_stack->currentWidget())
        shown->setFocus();
}

QString ScriptWindow::transcript() const
{
    QStringList lines;
    for (int line = 0; line < m_console->lineCount(); ++line)
        lines << m_console->lineText(line);
    return lines.join(QStringLiteral(" | "));
}

void ScriptWindow::submit(const QString &text)
{
    m_console->setInput(text, int(text.size()));
    m_console->submitInput();
}
