// Console inputs in one interpreter, with what each prints.
#include "script/gui/JavaScriptConsole.h"

#include "core/HException.h"
#include "kit/KestPopupMenu.h"
#include "script/engine/ESContext.h"
#include "script/host/ScriptEventPump.h"
#include "script/host/ScriptRunner.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

// Processes events now and then while an input runs, so "Stop" can be chosen; the input ends
// once running is cleared.
class JavaScriptConsole::ConsoleContext : public ESContext {
public:
    ConsoleContext() { createESContext(this); }
    bool poll() override
    {
        if (m_clock.due())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return running;
    }

    bool running = false;

private:
    ScriptPumpClock m_clock{ScriptRunner::pumpInterval};
};

JavaScriptConsole::JavaScriptConsole(QWidget *parent, PropertyValue *historySetting, Installer installHostObjects)
    : ConsoleWidget(parent, historySetting), m_install(std::move(installHostObjects))
{
    setObjectName(QStringLiteral("javascript-console"));
    setFrameShape(QFrame::NoFrame);
    connect(this, &ConsoleWidget::inputReady, this, &JavaScriptConsole::process);
    startInput(QStringLiteral(">"));
}

JavaScriptConsole::~JavaScriptConsole() = default;

bool JavaScriptConsole::isEvaluating() const { return m_context && m_context->running; }

ESContext *JavaScriptConsole::context() const { return m_context.get(); }

void JavaScriptConsole::process(const QString &text)
{
    // The input line is closed while an input runs, so only a caller that bypasses it gets
    // here; it would run inside the running input.
    if (isEvaluating())
        return;
    QString printed;
    try {
        if (!m_context) {
            auto context = std::make_unique<ConsoleContext>();
            if (m_install)
                m_install(context.get());
            m_context = std::move(context);
        }
        ESContext &context = *m_context;
        m_context->running = true;
        const ESEvalResult result = context.evaluate(QString(), text);
        if (result.kind == ESEvalResult::Exception) {
            ESObject *errorPrototype = context.nativeClass(ESContext::ErrorClass)->prototypeObject();
            if (errorPrototype && ESContext::isInstanceOf(errorPrototype, result.value)) {
                ESObject *error = result.value.object();
                const auto field = [&](const char *name) {
                    return error->esClass->getProperty(&context, error, internAtom(QString::fromLatin1(name)));
                };
                const uint32_t line = context.toUint32(field("lineNumber"));
                // An input line has no file: its errors are placed by their line alone. An error
                // raised in a file the input ran keeps that file's name.
                const ESValue file = field("fileName");
                const QString fileName = file.isUndefined() ? QString() : context.toString(file);
                printed = context.toString(field("message")) + QLatin1Char('\n');
                if (!fileName.isEmpty())
                    printed += fileName + QLatin1Char(':') + QString::number(line) + QLatin1Char('\n');
                else if (line >= 1)
                    printed += QStringLiteral("line ") + QString::number(line) + QLatin1Char('\n');
            } else {
                printed = QStringLiteral("Uncaught exception: ") + context.toString(result.value) + QLatin1Char('\n');
            }
        } else if (!result.value.isUndefined()) {
            printed = context.toString(result.value) + QLatin1Char('\n');
        }
    } catch (const HException &error) {
        printed = QString::fromStdString(error.message()) + QLatin1Char('\n');
    } catch (const ESFatalError &error) {
        printed = error.message() + QLatin1Char('\n');
    }
    if (m_context)
        m_context->running = false;
    if (m_deletePending) {
        m_deletePending = false;
        m_context.reset();
    }
    if (!printed.isEmpty())
        appendText(printed);
    startInput(QStringLiteral(">"));
}

void JavaScriptConsole::stop()
{
    if (m_context)
        m_context->running = false;
}

void JavaScriptConsole::deleteContext()
{
    // Not while an input runs in it (a connection made from a script): the input ends at its
    // next poll and the interpreter goes as soon as it has.
    if (isEvaluating()) {
        m_context->running = false;
        m_deletePending = true;
        return;
    }
    m_context.reset();
}

void JavaScriptConsole::contextMenuEvent(QContextMenuEvent *event)
{
    KestPopupMenu menu(this);
    populateContextMenu(&menu);
    if (isEvaluating()) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Stop"), this, &JavaScriptConsole::stop);
    } else if (!historyEmpty()) {
        menu.addSeparator();
        addHistoryMenu(&menu);
    }
    menu.clearAccelerators();
    menu.exec(event->globalPos());
}
