#include "ide/shell/KestWidgetStack.h"

KestWidgetStack::KestWidgetStack(QWidget *parent, const QString &name, Qt::WindowFlags flags) : QStackedWidget(parent)
{
    setObjectName(name);
    if (flags)
        setWindowFlags(flags);
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize KestWidgetStack::minimumSizeHint() const
{
    QWidget *shown = currentWidget();
    if (!shown)
        return QStackedWidget::minimumSizeHint();
    const int frame = 2 * frameWidth();
    return shown->minimumSizeHint().expandedTo(shown->minimumSize()).expandedTo(QSize(0, 0)) + QSize(frame, frame);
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
