#include "target/gui/EEMPlaceholderWindow.h"

#include "ide/commands/icons/CommandIcons.h"
#include "kit/KestListView.h"

#include <QVBoxLayout>

EEMPlaceholderWindow::EEMPlaceholderWindow(const QString &title, const QString &commandId, const QString &name,
                                           QWidget *parent)
    : KestDockWindow(title, commandIcon(QStringLiteral("set-one")), commandId, parent, name)
{
    auto *list = new KestListView(this);
    list->setObjectName(QStringLiteral("EEMContents"));
    list->setHeaderHidden(true);
    list->setEmptyText(QStringLiteral("No emulation module connected"));
    contentsLayout()->addWidget(list);
    setFocusProxy(list);
}

QString EEMPlaceholderWindow::defaultDockSite(const QString &) const { return QStringLiteral("DockBottom"); }
