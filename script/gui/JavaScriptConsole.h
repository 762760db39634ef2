// The script console: each submitted line is evaluated in one long-lived interpreter, so
// variables stay from one line to the next, until a target connects or the user asks for a new
// one. Errors and host exceptions are printed, never shown in a box; WScript.Echo writes here.
#pragma once

#include "ide/help/gui/ConsoleWidget.h"

#include <functional>
#include <memory>

class ESContext;
class QContextMenuEvent;

class JavaScriptConsole : public ConsoleWidget {
    Q_OBJECT
public:
    using Installer = std::function<void(ESContext *context)>;

    // The installer puts the IDE's host objects into each new interpreter.
    JavaScriptConsole(QWidget *parent, PropertyValue *historySetting, Installer installHostObjects);
    ~JavaScriptConsole() override;

    bool isEvaluating() const;
    // The interpreter of the inputs so far; null before the first and after deleteContext.
    ESContext *context() const;

public slots:
    void process(const QString &text);
    // The evaluation in progress ends at its next poll.
    void stop();
    // Forgets every variable of the inputs so far.
    void deleteContext();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class ConsoleContext;
    Installer m_install;
    std::unique_ptr<ConsoleContext> m_context;
    bool m_deletePending = false;
};
