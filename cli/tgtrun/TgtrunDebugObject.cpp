// The loader's script object "Debug": every method checks the run state first, works through
// the session's debugger and prints on the console. Breakpoint and expression failures are
// printed and the script goes on; run-state errors end the script.
#include "cli/tgtrun/TgtrunLoader.h"

#include "core/HException.h"
#include "core/ParserException.h"
#include "debugger/DisplayFormat.h"
#include "debugger/JavaScriptVariableView.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/TextVariableView.h"
#include "debugger/engine/VobjDebugger.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"
#include "script/host/DebugObjectHelp.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace {


// The methods that need the program stopped.
bool needsStop(int method)
{
    switch (method) {
    case DebugStepInto:
    case DebugStepOver:
    case DebugGo:
    case DebugStepOut:
    case DebugEvaluate:
    case DebugPrint:
    case DebugPrintRegisters:
    case DebugWhere:
    case DebugLocate:
    case DebugLocatePc:
    case DebugLocateRegisters:
    case DebugDisassembly:
    case DebugSource:
    case DebugGetFileName:
    case DebugGetLineNumber:
        return true;
    default:
        return false;
    }
}

// The methods that work on the program through the debugger.
bool needsDebugger(int method)
{
    switch (method) {
    case DebugSetPrintRadix:
    case DebugSetPrintArray:
    case DebugSetPrintString:
    case DebugEcho:
    case DebugStopped:
    case DebugQuit:
    case DebugShowBreak:
        return false;
    default:
        return true;
    }
}

// Where a frame is: its function, source file and line, and address.
struct FrameLocation {
    bool known = false;
    QString function;
    FilePath file;
    int line = 0;
    unsigned address = 0;
};

FrameLocation frameLocation(SymbolicDebuggerInterface *debugger, Frame *frame)
{
    FrameLocation location;
    QString program;
    unsigned stackPointer = 0;
    location.known = debugger->frameSourceLocation(frame, program, location.file, location.function, location.line,
                                                   location.address, stackPointer);
    if (!location.known) {
        location.file = FilePath();
        location.line = 0;
    }
    return location;
}

} // namespace

QString BreakpointRecord::describe() const
{
    QString line = QString::number(number) + QStringLiteral(") ") + text;
    if (!expression)
        line += u':' + QString::number(this->line);
    if (breakpoint)
        line += u' ' + breakpoint->rangeText();
    return line;
}

ESObject *Loader::install(ESContext *context)
{
    return installDebugObjectHelp(context, this);
}

void Loader::beginSession(LoaderSession session)
{
    m_session = std::move(session);
    m_stopped = false;
    m_breakpoints.clear();
    m_nextBreakpointNumber = 1;
    m_locatedFrame = nullptr;
    m_locatedFunction.clear();
    m_locatedFile = FilePath();
    m_locatedLine = 0;
    m_locatedAddress = 0;
}

void Loader::endSession()
{
    m_session = LoaderSession();
    m_stopped = false;
    m_breakpoints.clear();
    m_locatedFrame = nullptr;
}

SymbolicDebuggerInterface *Loader::debugger() const
{
    if (!m_session.debugger)
        failRun(QStringLiteral("no program is being debugged"));
    return m_session.debugger;
}

void Loader::print(const QStringList &lines) const
{
    if (m_session.print)
        m_session.print(lines);
}

void Loader::checkState(int method) const
{
    if (needsDebugger(method))
        debugger();
    if (method == DebugBreakNow && m_stopped)
        failRun(QStringLiteral("already stopped"));
    if (needsStop(method) && !m_stopped)
        failRun(QStringLiteral("not stopped"));
}

EvaluationContext Loader::locatedContext() const
{
    EvaluationContext context;
    context.frame = m_locatedFrame;
    context.file = m_locatedFile;
    context.line = m_locatedLine;
    return context;
}

std::unique_ptr<TextVariableView> Loader::textView(const QString &format, bool multiLine) const
{
    int radix = m_printRadix;
    bool strings = m_printStrings;
    QString floatFormat = m_floatFormat;
    if (format.size() == 1) {
        switch (format.at(0).toLatin1()) {
        case 'b': radix = FormatBinary; break;
        case 'c': radix = FormatCharacter; break;
        case 'd': radix = FormatDecimal; break;
        case 'e': floatFormat = QStringLiteral("%e"); radix = FormatDecimal; break;
        case 'f': floatFormat = QStringLiteral("%f"); radix = FormatDecimal; break;
        case 'g': floatFormat = QStringLiteral("%g"); radix = FormatDecimal; break;
        case 'i': radix = FormatDecimal; break;
        case 'o': radix = FormatOctal; break;
        case 'p': strings = false; radix = FormatHexadecimal; break;
        case 's': strings = true; break;
        case 'u': radix = FormatUnsignedDecimal; break;
        case 'x': radix = FormatHexadecimal; break;
        default: break;
        }
    }
    return std::make_unique<TextVariableView>(radix, unsigned(m_printArrayElements), false, multiLine, true,
                                              strings, floatFormat, true, false, multiLine);
}

void Loader::addBreakpoint(DebuggerBreakpoint *breakpoint, bool expression, const QString &text, int line,
                           ESValue &result)
{
    BreakpointRecord record;
    record.number = m_nextBreakpointNumber++;
    record.breakpoint = breakpoint;
    record.expression = expression;
    record.text = text;
    record.line = line;
    m_breakpoints.push_back(record);
    result = ESValue::fromNumber(record.number);
}

QString Loader::programSourceFile(const QString &file) const
{
    // The compiler records the names it was given; a user names the file as it lies.
    const QString wanted = VobjDebugger::sourceComparisonForm(file);
    for (const QString &name : m_session.debugger->sourceFileNames(QString())) {
        const QString form = VobjDebugger::sourceComparisonForm(name);
        if (form == wanted || form.endsWith(u'/' + wanted) || wanted.endsWith(u'/' + form))
            return name;
    }
    return file;
}

bool Loader::loadSourceFile(const QString &path)
{
    if (path == m_sourcePath && !path.isEmpty())
        return true;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text = QString::fromLocal8Bit(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    m_sourceLines = text.split(u'\n');
    m_sourcePath = path;
    return true;
}

QString Loader::sourceLine(const FilePath &file, int line)
{
    if (!loadSourceFile(file.path()) || line < 1 || line > m_sourceLines.size())
        return QString();
    return m_sourceLines.at(line - 1);
}

void Loader::stopped()
{
    m_stopped = true;
    showLocation(0);
}

void Loader::showLocation(int frame)
{
    SymbolicDebuggerInterface *debugger = this->debugger();
    if (frame < 0 || frame >= debugger->frameCount())
        return;
    m_locatedFrame = debugger->frame(frame);
    const FrameLocation location = frameLocation(debugger, m_locatedFrame);
    m_locatedFunction = location.function;
    m_locatedFile = location.file;
    m_locatedLine = location.line;
    m_locatedAddress = location.address;
    const int line = location.line;
    // Code without readable source shows as disassembly.
    if (m_sourceMode && line > 0 && loadSourceFile(location.file.path())) {
        const int first = m_sourceBefore >= line ? 1 : line - m_sourceBefore;
        const int last = std::min(line + m_sourceAfter, int(m_sourceLines.size()));
        for (int number = first; number <= last; ++number)
            print(QString::number(number) + QStringLiteral(":\t") + m_sourceLines.at(number - 1));
        return;
    }
    debugger->centerDisassemblyAt(location.address);
    for (const QString &text : disassemblyAround(location.address))
        print(text);
}

QStringList Loader::disassemblyAround(unsigned address)
{
    // The window's cache lists a few hundred bytes; a console shows the bytes asked for, the
    // located instruction marked.
    SymbolicDebuggerInterface *debugger = this->debugger();
    const unsigned first = debugger->addressBefore(address, unsigned(std::max(m_disassemblyBefore, 0))) & ~1u;
    const unsigned last = debugger->addressAfter(address, unsigned(std::max(m_disassemblyAfter, 0)));
    QStringList lines;
    FilePath lastFile;
    int lastLine = 0;
    for (unsigned at = first; at <= last;) {
        QString name;
        if (m_showLabels && debugger->symbolNameAt(at, name))
            lines.append(name + u':');
        FilePath file;
        int line = 0;
        if (m_showSource && debugger->sourceLineAt(at, file, line) && (line != lastLine || !(file == lastFile))) {
            lines.append(QString::number(line) + QStringLiteral(":\t") + sourceLine(file, line));
            lastFile = file;
            lastLine = line;
        }
        int length = 0;
        bool hasTarget = false;
        unsigned target = 0;
        const QString text = debugger->disassembleInstruction(at, length, hasTarget, target);
        lines.append((at == address ? QStringLiteral("=> ") : QStringLiteral("   ")) + QStringLiteral("0x")
                     + QString::number(at, 16).rightJustified(4, u'0') + QStringLiteral("  ") + text);
        if (length < 1 || at > 0xFFFFFFFFu - unsigned(length))
            break;
        at += unsigned(length);
    }
    return lines;
}

void Loader::where()
{
    SymbolicDebuggerInterface *debugger = this->debugger();
    QStringList lines;
    for (int i = 0; i < debugger->frameCount(); ++i) {
        Frame *frame = debugger->frame(i);
        const FrameLocation location = frameLocation(debugger, frame);
        QString text = QString::number(i) + QStringLiteral(") ");
        if (location.known && !location.function.isEmpty()) {
            TextVariableView named(m_printRadix, unsigned(m_printArrayElements), false, true, true, m_printStrings,
                                   m_floatFormat, true, false, false);
            debugger->frameParameters(frame, &named);
            text += location.function + u'(' + named.text() + u')';
        } else {
            text += QStringLiteral("???");
        }
        if (location.known && !location.file.isEmpty())
            text += u'\t' + location.file.path() + u':' + QString::number(location.line);
        lines.append(text);
    }
    print(lines);
}

void Loader::printRegisters(ESContext *context, int argumentCount, const ESValue *arguments)
{
    SymbolicDebuggerInterface *debugger = this->debugger();
    // Without a register description in the installation the CPU's registers still show, by
    // the debugger's own names.
    const QStringList cpuGroups = debugger->cpuRegisterGroups();
    const QString plainGroup = QStringLiteral("CPU");
    RegisterList plain;
    if (cpuGroups.isEmpty())
        for (const QString &name : debugger->registerNames()) {
            RegisterDescription description;
            description.name = name;
            description.isCpuRegister = true;
            plain.push_back(description);
        }
    if (argumentCount < 1) {
        print((plain.empty() ? cpuGroups : QStringList{plainGroup}) + debugger->peripheralRegisterGroups());
        return;
    }
    const QString group = context->toString(arguments[0]);
    const RegisterList *registers = cpuGroups.contains(group) ? debugger->cpuGroupRegisters(group) : nullptr;
    if (!registers && !plain.empty() && group == plainGroup)
        registers = &plain;
    if (!registers && debugger->peripheralRegisterGroups().contains(group))
        registers = debugger->peripheralGroupRegisters(group);
    if (!registers)
        return;
    TextVariableView view(FormatHexadecimal, unsigned(m_printArrayElements), false, true, true, false, m_floatFormat,
                          true, false, true);
    const EvaluationContext located = locatedContext();
    for (const RegisterDescription &description : *registers) {
        ExpressionValue value;
        if (description.isCpuRegister) {
            if (!debugger->evaluate(located, u'@' + description.name, value))
                continue;
        } else {
            std::uint64_t raw = 0;
            if (description.size < 1 || description.size > 8)
                continue;
            uint8_t bytes[8] = {};
            if (debugger->readMemory(QString(), description.address, unsigned(description.size), bytes)
                != unsigned(description.size))
                continue;
            for (int i = description.size - 1; i >= 0; --i)
                raw = raw << 8 | bytes[i];
            value = ExpressionValue::fromUnsigned(raw, description.size);
        }
        view.addItem(description.name, description.name, value, value.typeName(), QString());
    }
    print(view.text().split(u'\n'));
}

int Loader::waitForStop(uint32_t milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_stopped && uint64_t(timer.elapsed()) < milliseconds) {
        if (m_session.over && m_session.over())
            break;
        if (m_session.serveOnce)
            m_session.serveOnce();
    }
    if (!m_stopped)
        return 0;
    const QList<DebuggerBreakpoint *> hit = debugger()->breakpointAddressMap();
    if (hit.isEmpty())
        return 0;
    for (const BreakpointRecord &record : m_breakpoints)
        if (record.breakpoint == hit.first())
            return record.number;
    return 0;
}

void Loader::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                  ESValue *arguments)
{
    const int method = function->nativeMethodId;
    if (method < DebugBreakExpr || method > DebugEcho || method == 2 || method == 13) {
        ESClass::call(context, function, thisObject, argumentCount, arguments);
        return;
    }
    checkState(method);
    const auto argument = [&](int i) { return i < argumentCount ? arguments[i] : ESValue(); };
    const auto number = [&](int i) { return context->toUint32(argument(i)); };
    const auto flag = [&](int i) { return context->toBoolean(argument(i)); };
    const auto text = [&](int i) { return context->toString(argument(i)); };
    // The arguments are read before the result slot, the first of them, is written.
    ESValue result;
    try {
        switch (method) {
        case DebugBreakExpr: {
            const QString expression = text(0);
            const bool temporary = argumentCount > 1 && flag(1);
            const int count = argumentCount > 2 ? int(number(2)) : 0;
            const bool hardware = argumentCount > 3 ? flag(3) : true;
            DebuggerBreakpoint *breakpoint = debugger()->createExpressionBreakpoint(
                EvaluationContext(), expression, QString(), count, hardware, temporary, QString(), QString());
            if (breakpoint && !temporary)
                addBreakpoint(breakpoint, true, expression, 0, result);
            break;
        }
        case DebugBreakLine: {
            const QString file = FilePath(text(0)).path();
            const int line = int(number(1));
            const bool temporary = argumentCount > 2 && flag(2);
            const int count = argumentCount > 3 ? int(number(3)) : 0;
            const bool hardware = argumentCount > 4 ? flag(4) : true;
            DebuggerBreakpoint *breakpoint = debugger()->createSourceBreakpoint(
                QString(), FilePath(programSourceFile(file)), line, count, hardware, temporary, QString(), QString());
            if (breakpoint && !temporary)
                addBreakpoint(breakpoint, false, file, line, result);
            break;
        }
        case DebugBreakNow:
            debugger()->breakExecution();
            break;
        case DebugDeleteBreak: {
            const uint32_t wanted = number(0);
            if (wanted == 0) {
                for (const BreakpointRecord &record : m_breakpoints)
                    debugger()->deleteBreakpoint(record.breakpoint);
                m_breakpoints.clear();
            } else {
                const auto found = std::find_if(m_breakpoints.begin(), m_breakpoints.end(),
                                                [&](const BreakpointRecord &r) { return uint32_t(r.number) == wanted; });
                if (found != m_breakpoints.end()) {
                    debugger()->deleteBreakpoint(found->breakpoint);
                    m_breakpoints.erase(found);
                }
            }
            break;
        }
        case DebugShowBreak: {
            const uint32_t wanted = number(0);
            QStringList lines;
            for (const BreakpointRecord &record : m_breakpoints)
                if (wanted == 0 || uint32_t(record.number) == wanted)
                    lines.append(record.describe());
            if (!lines.isEmpty())
                print(lines);
            break;
        }
        case DebugShowExceptions: {
            const QStringList groups = debugger()->exceptionGroups();
            if (groups.isEmpty())
                break;
            QStringList lines;
            for (const QString &name : debugger()->exceptionsOfGroup(groups.first()))
                lines.append(name + (debugger()->isExceptionEnabled(name) ? QStringLiteral(" enabled")
                                                                          : QStringLiteral(" disabled")));
            if (!lines.isEmpty())
                print(lines);
            break;
        }
        case DebugEnableException:
            debugger()->setExceptionEnabled(text(0), flag(1));
            break;
        case DebugStepInto:
            m_stopped = false;
            debugger()->stepInto(!m_sourceMode);
            break;
        case DebugStepOver:
            m_stopped = false;
            debugger()->stepOver(!m_sourceMode);
            break;
        case DebugGo:
            m_stopped = false;
            debugger()->go();
            break;
        case DebugStepOut:
            m_stopped = false;
            debugger()->stepOut(debugger()->frame(1));
            break;
        case DebugEvaluate: {
            JavaScriptVariableView view(context);
            const QString expression = text(0);
            if (debugger()->evaluateToText(locatedContext(), expression, expression, &view))
                result = view.currentValue();
            break;
        }
        case DebugPrint: {
            const QString expression = text(0);
            const std::unique_ptr<TextVariableView> view = textView(argumentCount == 2 ? text(1) : QString(), false);
            if (debugger()->evaluateToText(locatedContext(), expression, expression, view.get()))
                print(view->text());
            break;
        }
        case DebugPrintRegisters:
            printRegisters(context, argumentCount, arguments);
            break;
        case DebugPrintLocals:
        case DebugPrintGlobals: {
            const std::unique_ptr<TextVariableView> view = textView(QString(), true);
            if (method == DebugPrintLocals)
                debugger()->frameLocals(m_locatedFrame, view.get());
            else
                debugger()->frameGlobals(m_locatedFrame, view.get());
            if (!view->text().isEmpty())
                print(view->text().split(u'\n'));
            break;
        }
        case DebugWait:
            result = ESValue::fromNumber(waitForStop(number(0)));
            break;
        case DebugStopped:
            result = ESValue::fromBoolean(m_stopped);
            break;
        case DebugQuit:
            if (m_session.quit)
                m_session.quit();
            break;
        case DebugWhere:
            where();
            break;
        case DebugLocate:
            if (argumentCount >= 1) {
                showLocation(int(number(0)));
            } else {
                debugger()->refreshCallStack();
                showLocation(0);
            }
            break;
        case DebugLocatePc:
            debugger()->callStackFromAddress(number(0));
            showLocation(0);
            break;
        case DebugLocateRegisters: {
            const std::vector<int32_t> values = context->intArrayArgument(argument(0));
            std::vector<std::uint64_t> registers;
            registers.reserve(values.size());
            for (int32_t value : values)
                registers.push_back(uint32_t(value));
            debugger()->callStackFromRegisters(registers);
            showLocation(0);
            break;
        }
        case DebugDisassembly:
            m_sourceMode = false;
            if (argumentCount > 0)
                m_showSource = flag(0);
            if (argumentCount > 1)
                m_showLabels = flag(1);
            if (argumentCount > 2)
                m_disassemblyBefore = int(number(2));
            if (argumentCount > 3)
                m_disassemblyAfter = int(number(3));
            showLocation(0);
            break;
        case DebugSource:
            m_sourceMode = true;
            if (argumentCount > 0)
                m_sourceBefore = int(number(0));
            if (argumentCount > 1)
                m_sourceAfter = int(number(1));
            showLocation(0);
            break;
        case DebugGetFileName:
            result = context->newString(m_locatedFile.path());
            break;
        case DebugGetLineNumber:
            result = ESValue::fromNumber(m_locatedLine);
            break;
        case DebugSetPrintRadix:
            m_printRadix = int(number(0));
            break;
        case DebugSetPrintArray:
            m_printArrayElements = int(number(0));
            break;
        case DebugSetPrintString:
            m_printStrings = flag(0);
            break;
        case DebugEcho:
            print(text(0));
            break;
        default:
            break;
        }
    } catch (const DebuggerBreakpointFailure &failure) {
        print(failure.message());
        result = ESValue();
    } catch (const ParserException &failure) {
        print(failure.message());
        result = ESValue();
    }
    arguments[0] = result;
}
