// The stack a window group shows its windows in. It reports the widget it is about to raise,
// as the group keeps its history by it.
#pragma once

#include <QStackedWidget>

class KestWidgetStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit KestWidgetStack(QWidget *parent = nullptr, const QString &name = QString(), Qt::WindowFlags flags = {});

    // Adds the widget when it is not in the stack yet.
    void raiseWidget(QWidget *widget);

    // Only the window shown sets how narrow the group can be: a hidden window with a wide tool
    // strip would otherwise keep its dock site, and the whole main window, from shrinking.
    QSize minimumSizeHint() const override;

signals:
    void aboutToShow(QWidget *widget);
};
