// The Output window: the IDE's named logs (the build transcript, the target and tool logs) as
// pages, one shown at a time, chosen in a selector. For build logs a second selector switches
// between the task tree and the raw output text, remembered in a setting; locating the next or
// previous result and clearing go to the page shown.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LocateInterface.h"
#include "ide/shell/OutputPages.h"

#include <QHash>
#include <QList>
#include <QPointer>

class DropdownAction;
class KestAction;
class KestComboBox;
class KestPopupMenu;
class PropertyValue;
class QAction;
class QStackedWidget;

class OutputWindow : public KestDockWindow, public LocateInterface, public OutputPages {
    Q_OBJECT
    // What the window shows, for scripted checks.
    Q_PROPERTY(QString currentLogName READ currentLogName)
    Q_PROPERTY(int currentView READ currentView)
public:
    // The view setting (may be null) keeps the chosen view, "Tasks" or "Output".
    OutputWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                 const QString &name, PropertyValue *viewSetting = nullptr);
    ~OutputWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    void addLog(const QString &name, QWidget *page, const QList<QAction *> &options = {}) override;
    void showLog(const QString &name) override;
    bool hasLog(const QString &name) const override;
    QStringList logTitles() const override { return m_titles; }
    int currentLogIndex() const override;

    void locateNext() override;
    void locatePrevious() override;

    QWidget *currentLog() const;
    QString currentLogName() const;
    int currentView() const { return m_currentView; }
    KestComboBox *logSelector() const { return m_logSelector; }
    KestComboBox *viewSelector() const { return m_viewSelector; }
    KestAction *clearAllAction() const { return m_clearAll; }
    DropdownAction *optionsAction() const { return m_optionsAction; }

public slots:
    void raiseWidget(int id);
    void showView(int view);
    void clearAll();

private:
    void applyView();

    bool m_constructed = false;
    QStackedWidget *m_pages = nullptr;
    KestComboBox *m_logSelector = nullptr;
    int m_pageCount = 0;
    KestComboBox *m_viewSelector = nullptr;
    KestPopupMenu *m_optionsMenu = nullptr;
    DropdownAction *m_optionsAction = nullptr;
    KestAction *m_clearAll = nullptr;
    int m_currentView = 0;
    QHash<QString, QPointer<QWidget>> m_pagesByName;
    QHash<QString, QList<QAction *>> m_optionsByName;
    QStringList m_names;
    QStringList m_titles;
    PropertyValue *m_viewSetting = nullptr;
};
