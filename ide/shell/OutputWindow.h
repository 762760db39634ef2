// The Output window: the IDE's logs (the build transcript, the target log) as pages under their
// titles, one shown at a time. Locating the next or previous result goes to the shown log.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LocateInterface.h"

#include <QPointer>
#include <QStringList>

class QStackedWidget;
class QTabBar;

class OutputWindow : public KestDockWindow, public LocateInterface {
    Q_OBJECT
public:
    OutputWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                 const QString &name);
    ~OutputWindow() override;

    // Adds the log as the page of the title; a companion is kept with it (not shown). A title
    // already present keeps its first log.
    void addLog(const QString &title, QWidget *log, QObject *companion = nullptr);
    // Shows the page of the title; false when there is none.
    bool showLog(const QString &title);
    QStringList titles() const { return m_titles; }
    bool isCurrent(const QString &title) const;
    QWidget *currentLog() const;

    void locateNext() override;
    void locatePrevious() override;

private:
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QStringList m_titles;
    QList<QPointer<QObject>> m_companions;
};
