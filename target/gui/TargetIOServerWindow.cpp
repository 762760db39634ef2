#include "target/gui/TargetIOServerWindow.h"

#include "kit/KestPopupMenu.h"
#include "target/gui/TargetIOServerTerminal.h"

#include <QContextMenuEvent>
#include <QVBoxLayout>

TargetIOServerWindow::TargetIOServerWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                           QWidget *parent, const QString &name)
    : KestDockWindow(title, icon, commandId, parent, name),
      m_terminal(new TargetIOServerTerminal(this, QStringLiteral("DebugTerminal")))
{
    contentsLayout()->addWidget(m_terminal);
    setFocusProxy(m_terminal);
}

QString TargetIOServerWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockBottom") : QStringLiteral("DockBottom");
}

void TargetIOServerWindow::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this);
    m_terminal->populateContextMenu(&menu);
    menu.exec(event->globalPos());
}
