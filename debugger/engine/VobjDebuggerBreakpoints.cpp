// The engine's breakpoints on an HMonitor target: code breakpoints at addresses and source lines,
// the lookup of the breakpoints that caused a stop, temporary breakpoints and deletion.
#include "debugger/engine/VobjDebugger.h"

#include "debugger/VobjDebugProgram.h"
#include "objfile/VobjModule.h"
#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"

#include <set>

namespace {

template <typename Count, typename Name>
QStringList namesOf(Count count, Name name)
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << name(i);
    return names;
}

} // namespace

QStringList VobjDebugger::breakpointAccessTypeNames()
{
    HMonitor *target = monitor();
    if (!target)
        return {};
    return namesOf([&] { return target->accessTypeCount(); }, [&](int i) { return target->accessTypeName(i); });
}

QStringList VobjDebugger::breakpointActionNames()
{
    HMonitor *target = monitor();
    if (!target)
        return {};
    return namesOf([&] { return target->actionTypeCount(); }, [&](int i) { return target->actionTypeName(i); });
}

QStringList VobjDebugger::hardwareTriggerList(const QString &)
{
    HMonitor *target = monitor();
    QStringList names;
    for (int i = 0; target && i < target->triggerCount(); ++i)
        names << QString::number(i);
    return names;
}

int VobjDebugger::actionIndex(const QString &action)
{
    HMonitor *target = monitor();
    if (!target)
        return 0;
    if (action.isEmpty())
        return target->defaultActionType();
    int index = 0;
    for (int i = 0; i < target->actionTypeCount(); ++i)
        if (target->actionTypeName(i) == action)
            index = i;
    return index;
}

VobjBreakpoint *VobjDebugger::addCodeBreakpoint(uint32_t address, bool temporary, bool hardware, int ignoreCount,
                                                int trigger, const QString &action)
{
    HMonitor *target = monitor();
    if (!target)
        return nullptr;
    auto *record = new TargetBreakpoint(address);
    record->fixedTrigger = hardware;
    record->triggerNumber = trigger;
    record->debuggerValue = uint32_t(ignoreCount);
    record->action = uint32_t(actionIndex(action));
    record->accessType = uint32_t(target->defaultCodeAccessType());
    bool set = false;
    try {
        set = target->setBreakpoint(record);
    } catch (...) {
        delete record;
        throw;
    }
    if (!set) {
        delete record;
        return nullptr;
    }
    auto *breakpoint = new VobjBreakpoint(record, temporary);
    m_codeBreakpoints.push_back(breakpoint);
    return breakpoint;
}

DebuggerBreakpoint *VobjDebugger::createSourceBreakpoint(const QString &, const FilePath &file, int line,
                                                         int ignoreCount, bool useHardware, bool temporary,
                                                         const QString &action, const QString &hardwareNumber)
{
    const int trigger = useHardware && !hardwareNumber.isEmpty() ? hardwareNumber.toInt() : -1;
    const QString key = sourceComparisonForm(file.path());
    for (VobjDebugProgram *program : m_programs) {
        uint32_t address = 0;
        if (program->addressOfLine(key, line, address))
            return addCodeBreakpoint(address, temporary, useHardware, ignoreCount, trigger, action);
    }
    // A program compiled with relative names records "main.c" while an editor names the file by
    // its whole path: a recorded relative name that ends the path on a "/" is the same file.
    for (const QString &recorded : sourceFileNames(QString())) {
        const QString form = sourceComparisonForm(recorded);
        if (form.isEmpty() || form.startsWith(u'/') || !key.endsWith(u'/' + form))
            continue;
        for (VobjDebugProgram *program : m_programs) {
            uint32_t address = 0;
            if (program->addressOfLine(form, line, address))
                return addCodeBreakpoint(address, temporary, useHardware, ignoreCount, trigger, action);
        }
    }
    throw DebuggerBreakpointFailure(QStringLiteral("No code for breakpoint"));
}

DebuggerBreakpoint *VobjDebugger::createExpressionBreakpoint(const EvaluationContext &context,
                                                             const QString &expression, const QString &,
                                                             int ignoreCount, bool useHardware, bool temporary,
                                                             const QString &action, const QString &hardwareNumber)
{
    m_lastSymbol = nullptr;
    m_evaluationFrame = dynamic_cast<VobjFrame *>(context.frame);
    m_evaluationFile = context.file.path();
    m_evaluationLine = context.line;
    // An address or the name of a code symbol: the locations that need no evaluator.
    const QString text = expression.trimmed();
    uint32_t address = 0;
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        address = uint32_t(text.mid(2).toULongLong(&ok, 16));
    else if (!text.isEmpty() && text.at(0).isDigit())
        address = uint32_t(text.toULongLong(&ok, 10));
    else
        ok = symbolValue(text, address);
    if (!ok)
        throw DebuggerBreakpointFailure(QStringLiteral("Invalid expression"));
    const int trigger = useHardware && !hardwareNumber.isEmpty() ? hardwareNumber.toInt() : -1;
    return addCodeBreakpoint(address, temporary, useHardware, ignoreCount, trigger, action);
}

void VobjDebugger::deleteBreakpoint(DebuggerBreakpoint *breakpoint)
{
    HMonitor *target = monitor();
    for (auto *list : {&m_codeBreakpoints, &m_dataBreakpoints}) {
        for (auto it = list->begin(); it != list->end();) {
            if (breakpoint && *it != breakpoint) {
                ++it;
                continue;
            }
            if (target && (*it)->record)
                target->clearBreakpoint((*it)->record);
            delete *it;
            it = list->erase(it);
            if (breakpoint)
                return;
        }
    }
}

bool VobjDebugger::hasCodeAtLine(const QString &, const FilePath &file, int line, DebuggerBreakpoint *&existing)
{
    existing = nullptr;
    const QString key = sourceComparisonForm(file.path());
    for (VobjDebugProgram *program : m_programs) {
        uint32_t address = 0;
        if (!program->addressOfLine(key, line, address))
            continue;
        for (VobjBreakpoint *breakpoint : m_codeBreakpoints)
            if (!breakpoint->temporary && breakpoint->record && !breakpoint->record->isRegister
                && breakpoint->record->address == address) {
                existing = breakpoint;
                break;
            }
        return true;
    }
    return false;
}

QList<DebuggerBreakpoint *> VobjDebugger::breakpointAddressMap()
{
    QList<DebuggerBreakpoint *> hits;
    HMonitor *target = monitor();
    if (!target)
        return hits;
    std::set<TargetBreakpoint *> records;
    target->copyHitBreakpoints(records);
    for (TargetBreakpoint *record : records)
        if (VobjBreakpoint *breakpoint = findByTargetBreakpoint(record))
            hits << breakpoint;
    return hits;
}

void VobjDebugger::removeTemporaryBreakpoint()
{
    HMonitor *target = monitor();
    for (auto *list : {&m_codeBreakpoints, &m_dataBreakpoints})
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (!(*it)->temporary)
                continue;
            if (target && (*it)->record)
                target->clearBreakpoint((*it)->record);
            delete *it;
            list->erase(it);
            return;
        }
}

bool VobjDebugger::isCodeAddress(uint32_t address)
{
    VobjDebugProgram *program = programAt(address);
    VobjSection *section = program ? program->sectionAt(address) : nullptr;
    if (!section)
        return false;
    const uint32_t kind = section->sectionKind();
    return kind == VobjSectionKindUntyped || kind == VobjSectionKindCode;
}
