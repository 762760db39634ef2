// The dock window of the script console: a widget stack whose first page is the console.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "script/gui/JavaScriptConsole.h"

class KestWidgetStack;

class ScriptWindow : public KestDockWindow {
    Q_OBJECT
    // What scripted runs read: the console's lines joined with " | ".
    Q_PROPERTY(QString transcript READ transcript)
public:
    ScriptWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                 const QString &objectName, PropertyValue *historySetting,
                 JavaScriptConsole::Installer installHostObjects);

    QString defaultDockSite(const QString &perspective) const override;
    JavaScriptConsole *console() const { return m_console; }
    KestWidgetStack *stack() const { return m_stack; }
    void addPage(QWidget *page);
    void showPage(QWidget *page);
    QString transcript() const;

public slots:
    // Typed into the console's input and submitted, as the user does.
    void submit(const QString &text);

private:
    KestWidgetStack *m_stack;
    JavaScriptConsole *m_console;
    int m_nextPage = 0;
};
