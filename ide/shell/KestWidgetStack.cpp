#include "ide/shell/KestWidgetStack.h"

KestWidgetStack::KestWidgetStack(QWidget *parent, const QString &name, Qt::WindowFlags flags) : QStackedWidget(parent)
{
    setObjectName(name);
    if (flags)
        setWindowFlags(flags);
}

void KestWidgetStack::raiseWidget(QWidget *widget)
{
    if (!widget)
        return;
    if (indexOf(widget) < 0)
        addWidget(widget);
    if (currentWidget() != widget)
        emit aboutToShow(widget);
    setCurrentWidget(widget);
}
