// Peripheral-script settings, the script's context and the call plumbing of the simulator.
#include "target/simulator/monitor/PeripheralSimulator.h"

#include "core/HException.h"
#include "properties/PropertyClass.h"
#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESCompiler.h"
#include "script/engine/ESContext.h"
#include "target/TargetInterface.h"
#include "target/TargetInterfaceHelperFunctions.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {

class PeripheralContext : public ESContext {
public:
    PeripheralContext() { createESContext(this); }
};

// The script's context for one connection. Every access of the peripheral region runs a call
// text, so each distinct text is compiled once and its block run again: the texts only call
// the script's functions, they define none, so a kept block stays valid.
class EnginePeripheralInterpreter : public PeripheralScriptInterpreter {
public:
    PeripheralContext context;
    // The calls run the script file's functions: their places are in that file.
    QString scriptPath;

    int32_t evaluate(const QString &text) override
    {
        try {
            return evaluateCall(text);
        } catch (const ESFatalError &error) {
            // The engine's own failure (the stack exhausted by endless recursion) ends this run
            // of the script as a script error does, with its place; the simulator goes on.
            throw HException(error.placedMessage().toStdString());
        }
    }
    int32_t evaluateFile(const QString &fileName, const QString &text)
    {
        try {
            return answer(context.evaluate(fileName, text));
        } catch (const ESFatalError &error) {
            throw HException(error.placedMessage().toStdString());
        }
    }
    // Whether the script defines a function of that name.
    bool definesFunction(const QString &name)
    {
        const ESEvalResult result = context.evaluate(QString(), QStringLiteral("typeof ") + name);
        return result.kind == ESEvalResult::Normal && context.toString(result.value) == QLatin1String("function");
    }

private:
    int32_t evaluateCall(const QString &text)
    {
        auto found = m_compiled.constFind(text);
        if (found == m_compiled.constEnd()) {
            std::unique_ptr<ESCodeBlock> block;
            try {
                ESCompiler compiler(&context);
                compiler.setSource(text);
                block.reset(compiler.compile());
            } catch (const ESCompileError &) {
                return answer(context.evaluate(scriptPath, text)); // reports the SyntaxError
            }
            // Stored values are part of the texts, so they are many: a full cache starts afresh.
            if (m_compiled.size() >= 4096)
                m_compiled.clear();
            found = m_compiled.insert(text, std::shared_ptr<ESCodeBlock>(std::move(block)));
        }
        return answer(context.evaluateBlock(scriptPath, text, found.value().get()));
    }

    int32_t answer(const ESEvalResult &result)
    {
        if (result.kind == ESEvalResult::Exception) {
            ESObject *thrown = result.value.objectOrNull();
            if (thrown && context.chainOwns(thrown, esAtoms().message)) {
                QString message = context.toString(context.getProperty(thrown, esAtoms().message));
                // The place in the script file, where the error object knows it.
                const ESValue line = context.getProperty(thrown, internAtom(QStringLiteral("lineNumber")));
                const ESValue file = context.getProperty(thrown, internAtom(QStringLiteral("fileName")));
                const uint32_t number = line.isUndefined() ? 0 : context.toUint32(line);
                const QString fileName = file.isUndefined() ? QString() : context.toString(file);
                if (number >= 1 && !fileName.isEmpty())
                    message = fileName + u':' + QString::number(number) + QStringLiteral(": ") + message;
                throw HException(message.toStdString());
            }
            throw HException(("Uncaught exception: " + context.toString(result.value)).toStdString());
        }
        if (result.value.isUndefined())
            return PeripheralScriptCalls::noScript;
        const double number = context.numberOf(result.value);
        return std::isfinite(number) ? context.toInt32(ESValue::fromNumber(std::trunc(number)))
                                     : PeripheralScriptCalls::noScript;
    }

    QHash<QString, std::shared_ptr<ESCodeBlock>> m_compiled;
};

// The device name as a script string literal.
QString quotedText(const QString &text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            quoted += u'\\';
        if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else
            quoted += c;
    }
    return quoted + u'"';
}

struct PeripheralProperties;
const PeripheralProperties &peripheralProperties(const QString &defaultFile);

struct PeripheralProperties {
    PropertyClass *file;
    PropertyClass *enable;
    PropertyClass *pollInterval;
};

// Shared by every simulator of the process; the host's catalogue keeps them.
const PeripheralProperties &peripheralProperties(const QString &defaultFile)
{
    static const PeripheralProperties properties = {
        new PropertyClass(QStringLiteral("peripheralFile"), PropertyClass::FileName, QString(),
                          QStringLiteral("Simulator Options"), QStringLiteral("Peripheral File"),
                          QStringLiteral("The script that simulates the peripherals. It defines reset(), "
                                         "pollForInterrupts(elapsedCycleCount), loadPeripheral(address, size, debug) "
                                         "and storePeripheral(address, size, value)."),
                          defaultFile),
        new PropertyClass(QStringLiteral("enablePeripheralFile"), QString(), QStringLiteral("Simulator Options"),
                          QStringLiteral("Enable Peripheral File"), QStringLiteral("Simulate peripherals with the peripheral file."),
                          false),
        new PropertyClass(QStringLiteral("interruptPollInterval"), PropertyClass::Integer, 0, 1000, QString(),
                          QStringLiteral("Simulator Options"), QStringLiteral("Interrupt Poll Interval"),
                          QStringLiteral("Poll for interrupts every N cycles."), 100),
    };
    return properties;
}

} // namespace

PeripheralSimulator::PeripheralSimulator(TargetInterface *target, const QString &defaultPeripheralFile)
    : m_peripheralTarget(target), m_defaultPeripheralFile(defaultPeripheralFile)
{
    const PeripheralProperties &properties = peripheralProperties(defaultPeripheralFile);
    m_pollInterval = properties.pollInterval;
    if (TargetInterfaceHelperFunctions *helpers = target ? target->helpers() : nullptr) {
        helpers->registerPropertyClass(properties.file);
        helpers->registerPropertyClass(properties.enable);
        helpers->registerPropertyClass(properties.pollInterval);
    }
}

PeripheralSimulator::~PeripheralSimulator() = default;

uint32_t PeripheralSimulator::interruptPollInterval()
{
    bool ok = false;
    const int value = m_peripheralTarget ? m_peripheralTarget->projectPropertyValue(m_pollInterval, true).toInt(&ok) : 0;
    return ok && value >= 0 ? uint32_t(value) : 100;
}

void PeripheralSimulator::connectPeripherals(const QString &deviceName)
{
    // A connection starts with a fresh memory image.
    m_written.clear();
    if (!m_peripheralTarget || !m_peripheralTarget->helpers())
        return;
    const PeripheralProperties &properties = peripheralProperties(m_defaultPeripheralFile);
    if (m_peripheralTarget->projectPropertyValue(properties.enable, true) != QLatin1String("Yes")) {
        m_interpreter.reset();
        return;
    }
    // A script that fails to load leaves the simulator without one.
    m_interpreter.reset();
    TargetInterfaceHelperFunctions *helpers = m_peripheralTarget->helpers();
    auto interpreter = std::make_unique<EnginePeripheralInterpreter>();
    ESContext *context = &interpreter->context;
    setEchoSink([helpers](const QString &text) { helpers->addLogMessage(text); });
    installWScriptObject(context);
    m_peripheralTarget->install(context);
    const QString path = m_peripheralTarget->projectPropertyValue(properties.file, true);
    QFile file(path);
    // An unreadable file is not reported: connect, which the script would define, then fails.
    interpreter->scriptPath = path;
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        interpreter->evaluateFile(path, QString::fromUtf8(file.readAll()) + QLatin1Char('\n'));
    if (!interpreter->definesFunction(QStringLiteral("connect")))
        throw HException(("peripheral script " + (path.isEmpty() ? QStringLiteral("(none)") : path)
                          + QStringLiteral(" defines no function connect(device)")).toStdString());
    interpreter->evaluateFile(path, QStringLiteral("connect(") + quotedText(deviceName) + QStringLiteral(")\n"));
    m_interpreter = std::move(interpreter);
}

void PeripheralSimulator::resetPeripherals()
{
    m_written.clear();
    if (m_interpreter)
        evaluate(PeripheralScriptCalls::reset());
}

void PeripheralSimulator::noteWritten(uint32_t address, uint32_t size)
{
    if (m_written.size() < address + size)
        m_written.resize(address + size);
    for (uint32_t i = 0; i < size; ++i)
        m_written[address + i] = true;
}

int32_t PeripheralSimulator::evaluate(const QString &text)
{
    return m_interpreter ? m_interpreter->evaluate(text) : PeripheralScriptCalls::noScript;
}

int32_t PeripheralSimulator::loadPeripheral(uint32_t address, uint32_t size, bool debug)
{
    return evaluate(PeripheralScriptCalls::loadPeripheral(address, size, debug));
}

void PeripheralSimulator::storePeripheral(uint32_t address, uint32_t size, uint32_t value)
{
    evaluate(PeripheralScriptCalls::storePeripheral(address, size, value));
}

uint32_t PeripheralSimulator::pollForInterrupts(uint32_t elapsedCycles)
{
    return uint32_t(evaluate(PeripheralScriptCalls::pollForInterrupts(elapsedCycles)));
}
