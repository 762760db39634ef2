// One script run: the interpreter's life across nested scripts, and the results and failure
// texts of a finished run.
#include "script/host/ScriptRunner.h"

#include "core/HException.h"
#include "script/engine/ESContext.h"
#include "script/host/ScriptEventPump.h"

class ScriptRunner::RunnerContext : public ESContext {
public:
    RunnerContext(const ScriptRunner &runner, bool processEvents)
        : m_runner(runner), m_processEvents(processEvents && runner.m_pump)
    {
        createESContext(this);
        // The poll reads the clock to pump events by time, and the stop request. Asked at
        // every instruction its call, and every 64th its clock (some 30 ns a read), cost a loop
        // a tenth of its speed or more; asked once in a while it costs next to nothing, and a
        // stop request asks it at once.
        setPollInterval(instructionsPerPoll);
    }
    // A few microseconds of interpretation, far below the pump's interval.
    static constexpr int instructionsPerPoll = 1024;
    bool poll() override
    {
        if (m_processEvents && m_clock.intervalPassed())
            m_runner.m_pump();
        return !m_runner.m_stopRequested;
    }

private:
    const ScriptRunner &m_runner;
    bool m_processEvents;
    ScriptPumpClock m_clock{ScriptRunner::pumpInterval};
};

ScriptRunner::ScriptRunner(Installer installHostObjects, FailureReporter reportFailure)
    : m_install(std::move(installHostObjects)), m_report(std::move(reportFailure))
{
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::requestStop()
{
    m_stopRequested = true;
    if (m_context)
        m_context->pollAtNextInstruction();
}

ESContext *ScriptRunner::context() const
{
    return m_context.get();
}

void ScriptRunner::beginScript(bool processEvents)
{
    if (m_depth++ == 0) {
        m_stopRequested = false;
        m_context = std::make_unique<RunnerContext>(*this, processEvents);
        if (m_install)
            m_install(*m_context);
        if (m_runState)
            m_runState(true);
    }
    if (m_depth > maxDepth)
        throw HException("script recursion limit reached");
}

void ScriptRunner::endScript()
{
    if (--m_depth == 0) {
        m_context.reset();
        if (m_runState)
            m_runState(false);
    }
}

bool ScriptRunner::runScript(const QString &source, const QString &fileName, QStringList *results,
                             bool processEvents)
{
    bool completed = false;
    try {
        beginScript(processEvents);
        ESContext &context = *m_context;
        ScriptFailure failure;
        try {
            const ESEvalResult result = context.evaluate(fileName, source);
            if (result.kind == ESEvalResult::Exception) {
                ESObject *errorPrototype = context.nativeClass(ESContext::ErrorClass)->prototypeObject();
                if (errorPrototype && ESContext::isInstanceOf(errorPrototype, result.value)) {
                    ESObject *error = result.value.object();
                    const auto field = [&](const char *name) {
                        return error->esClass->getProperty(&context, error, internAtom(QString::fromLatin1(name)));
                    };
                    failure.line = int(context.toUint32(field("lineNumber")));
                    failure.fileName = context.toString(field("fileName"));
                    const QString sourceLine = context.toString(field("sourceLine"));
                    failure.message = context.toString(field("message"));
                    QString detail;
                    if (failure.line >= 1)
                        detail = QStringLiteral("At line %1 of %2").arg(failure.line).arg(failure.fileName);
                    if (!sourceLine.isEmpty() && field("sourceLine").isText())
                        detail += QStringLiteral("\n\nSource line in error: ") + sourceLine;
                    while (detail.startsWith(u'\n'))
                        detail.remove(0, 1);
                    failure.text = QStringLiteral("Script runtime error - ") + failure.message;
                    failure.detail = detail;
                } else {
                    failure.kind = ScriptFailure::OtherValue;
                    failure.text = QStringLiteral("Script runtime error");
                    failure.detail = QStringLiteral("Uncaught exception: ") + context.toString(result.value);
                    failure.message = failure.detail;
                }
            } else {
                completed = true;
                if (results) {
                    if (ESObject *object = result.value.objectOrNull()) {
                        for (const ESProperty &property : object->properties) {
                            if (!property.atom)
                                continue;
                            results->append(property.atom->readText());
                            results->append(context.toString(property.value));
                        }
                    } else if (!result.value.isUndefined()) {
                        results->append(context.toString(result.value));
                    }
                }
            }
        } catch (const ESFatalError &error) {
            // The stack exhausted ends only this run; its place goes with it, as a script
            // error's does.
            failure.kind = ScriptFailure::Fatal;
            failure.text = QStringLiteral("Script Fatal Error");
            failure.detail = error.message();
            failure.message = error.message();
            if (error.line() >= 1) {
                failure.line = int(error.line());
                failure.fileName = error.fileName();
                failure.detail += QStringLiteral("\n\nAt line %1 of %2").arg(failure.line).arg(failure.fileName);
                if (!error.sourceLine().isEmpty())
                    failure.detail += QStringLiteral("\n\nSource line in error: ") + error.sourceLine();
            }
        }
        if (!completed && m_report)
            m_report(failure);
    } catch (...) {
        endScript();
        throw;
    }
    endScript();
    return completed;
}

QStringList ScriptRunner::evaluateToString(const QString &source, const QString &fileName)
{
    QStringList results;
    runScript(source, fileName, &results);
    return results;
}
