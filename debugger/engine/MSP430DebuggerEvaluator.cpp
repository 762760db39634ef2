// Expressions, assignments, variable trees and data breakpoints of the MSP430 engine through the
// debug expression evaluator, with the target reached through the engine's memory and frames.
#include "debugger/engine/MSP430DebuggerEvaluator.h"

#include "core/Expression.h"
#include "debugger/DataBreakpointTerm.h"
#include "debugger/VariableListBuilder.h"
#include "debugger/VobjDebugProgram.h"
#include "debugger/engine/MSP430Debugger.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"
#include "target/HMonitor.h"
#include "target/TargetBreakpoint.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

MSP430DebuggerEvaluator::MSP430DebuggerEvaluator(MSP430Debugger *debugger)
    : VobjExpressionEvaluator(false, 2, &ownLexer), m_debugger(debugger)
{
}

void MSP430DebuggerEvaluator::setFrame(Frame *frame, bool innermost)
{
    m_frame = frame;
    m_innermost = innermost;
}

// ---- Target access

namespace {

// The memory that holds the whole range, or null: an access that runs past the end of a block
// of the memory map transfers nothing at all.
TargetMemoryInterface *memoryHolding(TargetInterface *target, uint32_t address, int length)
{
    TargetMemoryInterface *memory = target ? target->codeMemoryInterface() : nullptr;
    if (!memory || length <= 0)
        return nullptr;
    if (!memory->memoryDescription().empty() && !memory->contains(address, uint32_t(length)))
        return nullptr;
    return memory;
}

} // namespace

void MSP430DebuggerEvaluator::readMemorySpace3(uint32_t address, int length, uint8_t *buffer)
{
    // A range the target cannot read stays as the caller cleared it (zeros).
    if (TargetMemoryInterface *memory = memoryHolding(m_debugger->m_target, address, length))
        memory->readBytes(address, uint32_t(length), buffer);
}

void MSP430DebuggerEvaluator::writeMemorySpace3(uint32_t address, int length, const uint8_t *buffer)
{
    if (TargetMemoryInterface *memory = memoryHolding(m_debugger->m_target, address, length))
        memory->writeBytes(address, uint32_t(length), buffer);
}

// The MSP430 has one address space: every memory kind reads the same memory.
void MSP430DebuggerEvaluator::readMemorySpace2(uint32_t a, int n, uint8_t *b) { readMemorySpace3(a, n, b); }
void MSP430DebuggerEvaluator::writeMemorySpace2(uint32_t a, int n, const uint8_t *b) { writeMemorySpace3(a, n, b); }
void MSP430DebuggerEvaluator::readMemorySpace1(uint32_t a, int n, uint8_t *b) { readMemorySpace3(a, n, b); }
void MSP430DebuggerEvaluator::writeMemorySpace1(uint32_t a, int n, const uint8_t *b) { writeMemorySpace3(a, n, b); }
void MSP430DebuggerEvaluator::readMemorySpace0(uint32_t a, int n, uint8_t *b) { readMemorySpace3(a, n, b); }
void MSP430DebuggerEvaluator::writeMemorySpace0(uint32_t a, int n, const uint8_t *b) { writeMemorySpace3(a, n, b); }

uint32_t MSP430DebuggerEvaluator::threadLocalBase() { return m_debugger->threadLocalStorage(); }

uint64_t MSP430DebuggerEvaluator::registerValue(int number)
{
    if (m_frame)
        return m_frame->registerValue(number);
    TargetRegisterInterface *registers = m_debugger->m_target->registerInterface();
    return registers && number >= 0 && number < registers->count() ? registers->get(number) : 0;
}

uint32_t MSP430DebuggerEvaluator::frameBaseOffset()
{
    const uint32_t pc = uint32_t(registerValue(0));
    VobjDebugProgram *program = m_debugger->programAt(pc);
    const VobjDebugProgram::Instruction *insn = program ? program->instructionAt(pc) : nullptr;
    // 1 marks an instruction without stack information.
    if (!insn || !insn->item || insn->item->stackOffset == 1)
        return 0;
    return uint32_t(insn->item->stackOffset);
}

// A read longer than a register (a member at an offset inside a register value) continues with
// the registers that follow, as a compiler spreads a long value over a register pair.
void MSP430DebuggerEvaluator::readRegisterBytes(int number, int length, uint8_t *buffer)
{
    for (int i = 0; i < length; ++i) {
        const int reg = number + i / 2;
        buffer[i] = reg < 16 ? uint8_t(registerValue(reg) >> (8 * (i % 2))) : 0;
    }
}

void MSP430DebuggerEvaluator::writeRegisterBytes(int number, int length, const uint8_t *buffer)
{
    if (!m_innermost)
        throw ParserException("cannot change the register value in this context");
    TargetRegisterInterface *registers = m_debugger->m_target->registerInterface();
    for (int reg = number; registers && reg < 16 && (reg - number) * 2 < length; ++reg) {
        const int i = (reg - number) * 2;
        const uint32_t low = buffer[i];
        const uint32_t high = i + 1 < length ? buffer[i + 1] : uint32_t(registerValue(reg) >> 8) & 0xFF;
        const uint32_t value = (uint32_t(registerValue(reg)) & ~0xFFFFu) | low | high << 8;
        registers->set(reg, value);
        if (m_frame)
            m_frame->setRegister(reg, value);
    }
}

int MSP430DebuggerEvaluator::registerNumber(const QString &name)
{
    return m_debugger->registerIndex(name);
}

QString MSP430DebuggerEvaluator::nameOfRegister(int number)
{
    return m_debugger->registerName(number);
}

void MSP430DebuggerEvaluator::setSourcePosition(const QString &file, int line)
{
    m_file = file;
    m_line = line;
}

VobjSymbol *MSP430DebuggerEvaluator::symbolOfSource(VobjDebugProgram *program, const QString &name) const
{
    uint32_t address = 0;
    if (program->addressOfLine(m_file, m_line, address))
        if (VobjSymbol *local = program->lookupLocal(name, address))
            return local;
    // Objects the file defines, the one declared at the line first: a file's own statics
    // are found before another file's objects of the same name.
    const std::string file = m_file.toStdString();
    const VobjName names[] = {vobjIntern(name.toStdString()), vobjIntern("_" + name.toStdString())};
    VobjSymbol *anywhere = nullptr;
    std::vector<VobjScope *> modules{program->module()};
    for (VobjScope *child : program->module()->children)
        if (child->kind == VobjScopeModule)
            modules.push_back(child);
    for (VobjScope *module : modules)
        for (VobjName key : names) {
            auto found = module->names.find(key);
            auto *symbol = found == module->names.end() ? nullptr : vobjCast<VobjSymbol>(found->second);
            const VobjLocus *locus = symbol ? symbol->locus : nullptr;
            if (!locus || !locus->file || vobjNameText(locus->file->fileName) != file)
                continue;
            if (locus->line == m_line)
                return symbol;
            if (!anywhere)
                anywhere = symbol;
        }
    return anywhere;
}

VobjSymbol *MSP430DebuggerEvaluator::findSymbol(const QByteArray &name)
{
    const QString text = QString::fromUtf8(name);
    const uint32_t pc = uint32_t(registerValue(0));
    if (!m_file.isEmpty())
        if (VobjDebugProgram *program = m_debugger->programAt(pc))
            if (VobjSymbol *symbol = symbolOfSource(program, text))
                return symbol;
    if (VobjDebugProgram *program = m_debugger->programAt(pc))
        if (VobjSymbol *local = program->lookupLocal(text, pc))
            return local;
    for (VobjDebugProgram *program : m_debugger->programs())
        if (VobjSymbol *global = program->lookupGlobal2(text))
            return global;
    return nullptr;
}

VobjType *MSP430DebuggerEvaluator::lookupType(const QByteArray &name)
{
    for (VobjDebugProgram *program : m_debugger->programs())
        if (VobjType *type = program->typeByName(QString::fromUtf8(name)))
            return type;
    return nullptr;
}

// ---- The engine's evaluation operations

Frame *MSP430Debugger::evaluationFrame(const EvaluationContext &context)
{
    return context.frame ? context.frame : frame(0);
}

namespace {

// Points the evaluator at the context's frame for one evaluation.
MSP430DebuggerEvaluator &prepared(MSP430Debugger &debugger, Frame *frame, const EvaluationContext &context = {})
{
    MSP430DebuggerEvaluator &evaluator = debugger.evaluator();
    evaluator.releaseMarkers();
    evaluator.setFrame(frame, !frame || frame == debugger.frame(0));
    evaluator.setSourcePosition(context.file.isEmpty() ? QString()
                                                       : VobjDebugger::sourceComparisonForm(context.file.path()),
                                context.line);
    return evaluator;
}

} // namespace

bool MSP430Debugger::evaluate(const EvaluationContext &context, const QString &expression, ExpressionValue &value)
{
    MSP430DebuggerEvaluator &e = prepared(*this, evaluationFrame(context), context);
    value = e.evaluate(expression.toUtf8());
    // The value leaves the engine without its location: markers live until the next evaluation.
    value.resolve();
    return true;
}

QString MSP430Debugger::registerHolding(const EvaluationContext &context, const QString &expression)
{
    MSP430DebuggerEvaluator &e = prepared(*this, evaluationFrame(context), context);
    return registerOfLocation(e.evaluate(expression.toUtf8()));
}

bool MSP430Debugger::evaluateToText(const EvaluationContext &context, const QString &name, const QString &expression,
                                    VariableListBuilder *builder)
{
    MSP430DebuggerEvaluator &e = prepared(*this, evaluationFrame(context), context);
    builder->setContext(context);
    ExpressionValue value = e.evaluate(expression.toUtf8());
    if (auto *marker = dynamic_cast<MyMarker *>(value.marker()); marker && value.kind() == ExpressionValue::Marker)
        return e.describeMarker(name, expression, marker, builder);
    builder->addItem(name, expression, value, value.typeName(), QString());
    return true;
}

void MSP430Debugger::assign(const EvaluationContext &context, const QString &expression, const QString &value)
{
    MSP430DebuggerEvaluator &e = prepared(*this, evaluationFrame(context), context);
    ExpressionValue newValue = e.evaluate(value.toUtf8());
    newValue.resolve();
    ExpressionValue target = e.evaluate(expression.toUtf8());
    if (target.kind() != ExpressionValue::Marker || !target.marker())
        throw ParserException("bad expression type");
    e.assign(target.marker(), newValue);
}

// ---- Variables of a frame

namespace {

QString objectNameText(VobjObject *object)
{
    return QString::fromStdString(vobjNameText(object->name()));
}

// Objects of the program that can be shown: typed data, not functions, labels or the
// compiler's own temporaries (their names are no C identifiers).
bool isVariable(VobjObject *object)
{
    auto *symbol = vobjCast<VobjSymbol>(object);
    return symbol && symbol->value && symbol->type && !symbol->type->isFunction()
        && vobjNameText(symbol->name()).find('$') == std::string::npos;
}

// The scope of the object module that holds the code at the address: a linked program keeps
// one module scope per object file below its own.
VobjScope *moduleScopeAt(VobjDebugProgram *program, uint32_t address)
{
    VobjScope *scope = program->innermostScopeAt(address);
    if (!scope)
        if (VobjSymbol *function = program->codeSymbolAt(address, false))
            scope = function->scope;
    while (scope && scope->kind != VobjScopeModule)
        scope = scope->parent();
    return scope ? scope : program->module();
}

} // namespace

void MSP430Debugger::frameGlobals(Frame *frame, VariableListBuilder *builder)
{
    VobjDebugProgram *program = frame ? programAt(uint32_t(frame->registerValue(0))) : nullptr;
    if (!program)
        return;
    MSP430DebuggerEvaluator &e = prepared(*this, frame);
    // The program's objects as its sources declare them: in the order of the module's symbols.
    std::unordered_map<const VobjSymbol *, size_t> declared;
    for (size_t i = 0; i < program->module()->symbols.size(); ++i)
        declared.emplace(program->module()->symbols[i], i);
    std::vector<std::pair<QString, VobjSymbol *>> globals;
    for (const auto &[name, object] : moduleScopeAt(program, uint32_t(frame->registerValue(0)))->names)
        if (isVariable(object))
            globals.emplace_back(objectNameText(object), static_cast<VobjSymbol *>(object));
    auto rank = [&](const VobjSymbol *symbol) {
        const auto found = declared.find(symbol);
        return found == declared.end() ? declared.size() : found->second;
    };
    std::stable_sort(globals.begin(), globals.end(),
                     [&](const auto &a, const auto &b) { return rank(a.second) < rank(b.second); });
    for (const auto &[name, symbol] : globals) {
        // C objects carry the compiler's leading underscore; the user knows them without it,
        // unless a local of that name hides the global where the frame stands.
        QString shown = name;
        if (shown.size() > 1 && shown.startsWith(QLatin1Char('_'))
            && e.findSymbol(shown.mid(1).toUtf8()) == symbol)
            shown = shown.mid(1);
        e.describeVariable(symbol, builder, shown);
    }
}

void MSP430Debugger::frameLocals(Frame *frame, VariableListBuilder *builder)
{
    const uint32_t pc = frame ? uint32_t(frame->registerValue(0)) : 0;
    VobjDebugProgram *program = frame ? programAt(pc) : nullptr;
    if (!program)
        return;
    MSP430DebuggerEvaluator &e = prepared(*this, frame);
    // The innermost declaration of a name hides the outer ones; the list is in name order.
    std::map<QString, VobjSymbol *> visible;
    for (VobjScope *scope = program->innermostScopeAt(pc); scope && scope->kind != VobjScopeModule;
         scope = scope->parent()) {
        for (const auto &[name, object] : scope->names)
            if (isVariable(object))
                visible.emplace(objectNameText(object), static_cast<VobjSymbol *>(object));
        if (scope->kind == VobjScopeFunction)
            break;
    }
    for (const auto &[name, symbol] : visible)
        e.describeVariable(symbol, builder);
}

void MSP430Debugger::frameParameters(Frame *frame, VariableListBuilder *builder)
{
    const uint32_t pc = frame ? uint32_t(frame->registerValue(0)) : 0;
    VobjDebugProgram *program = frame ? programAt(pc) : nullptr;
    VobjSymbol *function = program ? program->functionSymbolAt(pc, false) : nullptr;
    auto *type = function ? vobjCast<VobjFunctionType>(function->type) : nullptr;
    if (!type)
        return;
    MSP430DebuggerEvaluator &e = prepared(*this, frame);
    for (VobjSymbol *parameter : type->inputs)
        e.describeVariable(parameter, builder);
}

bool MSP430Debugger::readValue(int kind, unsigned address, unsigned offset, int size, std::uint64_t &value)
{
    uint8_t bytes[8] = {};
    if (size < 1 || size > 8)
        return false;
    if (kind == MyMarker::RegisterSpace) {
        MSP430DebuggerEvaluator &e = prepared(*this, frame(0));
        std::vector<uint8_t> all(offset + unsigned(size));
        e.readRegisterBytes(int(address), int(all.size()), all.data());
        std::copy(all.begin() + offset, all.end(), bytes);
    } else {
        TargetMemoryInterface *memory = memoryHolding(m_target, address + offset, size);
        if (!memory || !memory->readBytes(address + offset, uint32_t(size), bytes))
            return false;
    }
    value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return true;
}

bool MSP430Debugger::writeValue(int kind, unsigned address, unsigned offset, int size, std::uint64_t value,
                                std::uint64_t mask)
{
    std::uint64_t old = 0;
    if (!readValue(kind, address, offset, size, old))
        return false;
    value = (old & ~mask) | (value & mask);
    uint8_t bytes[8];
    for (int i = 0; i < size; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    if (kind == MyMarker::RegisterSpace) {
        MSP430DebuggerEvaluator &e = prepared(*this, frame(0));
        std::vector<uint8_t> all(offset + unsigned(size));
        e.readRegisterBytes(int(address), int(all.size()), all.data());
        std::copy(bytes, bytes + size, all.begin() + offset);
        e.writeRegisterBytes(int(address), int(all.size()), all.data());
        return true;
    }
    TargetMemoryInterface *memory = memoryHolding(m_target, address + offset, size);
    if (!memory)
        return false;
    memory->writeBytes(address + offset, uint32_t(size), bytes);
    return true;
}

bool MSP430Debugger::isNeverWritten(int kind, unsigned address, unsigned offset, int size)
{
    if (kind == MyMarker::RegisterSpace)
        return false;
    TargetMemoryInterface *memory = memoryHolding(m_target, address + offset, size);
    return memory && memory->isNeverWritten(address + offset, uint32_t(size));
}

// ---- Data breakpoints

DebuggerBreakpoint *MSP430Debugger::createExpressionBreakpoint(const EvaluationContext &context,
                                                               const QString &expression, const QString &trigger,
                                                               int ignoreCount, bool useHardware, bool temporary,
                                                               const QString &action,
                                                               const QString &hardwareNumber)
{
    HMonitor *target = monitor();
    if (!target)
        return VobjDebugger::createExpressionBreakpoint(context, expression, trigger, ignoreCount, useHardware,
                                                        temporary, action, hardwareNumber);
    m_lastSymbol = nullptr;
    std::vector<DataBreakpointTerm> terms;
    bool conjunction = true;
    {
        MSP430DebuggerEvaluator &e = prepared(*this, evaluationFrame(context), context);
        terms = dataBreakpointTerms(e, expression, conjunction);
    }
    // One term links to nothing; more are chained by the operator at the top.
    const bool andChain = conjunction;
    const bool orChain = !conjunction;
    // A named access kind applies to every term (the last of equal names wins); without one a
    // register or data location is watched for data access and code is a place to stop at.
    int namedAccess = -1;
    if (!trigger.isEmpty()) {
        namedAccess = 0;
        const QStringList names = breakpointAccessTypeNames();
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == trigger)
                namedAccess = i;
    }
    // The head of the chain is the last term; each record points on to the one before it.
    TargetBreakpoint *head = nullptr;
    for (const DataBreakpointTerm &term : terms) {
        auto *record = new TargetBreakpoint(term.address);
        record->isRegister = term.isRegister;
        record->length = term.size ? term.size : 1;
        if (namedAccess >= 0) {
            record->accessType = uint32_t(namedAccess);
        } else if (!term.isRegister && (m_programs.empty() || isCodeAddress(term.address))) {
            // Without any program to tell code from data (a plain image), an address is a place
            // to stop at, as the user of a loader means it.
            record->accessType = uint32_t(target->defaultCodeAccessType());
            record->length = 1;
        } else {
            record->accessType = uint32_t(target->defaultDataAccessType());
        }
        static const uint32_t comparisonOf[] = {0, 0, TargetBreakpoint::Equal, TargetBreakpoint::NotEqual,
                                                TargetBreakpoint::GreaterOrEqual, TargetBreakpoint::LessOrEqual,
                                                TargetBreakpoint::Greater, TargetBreakpoint::Less};
        if (term.comparison >= DataBreakpointTerm::Equal) {
            record->dataValued = true;
            record->comparison = comparisonOf[term.comparison];
            record->value = term.value;
            record->mask = term.mask;
        } else {
            record->rangeMode = term.comparison == DataBreakpointTerm::NotRange ? 1 : 0;
        }
        record->fixedTrigger = useHardware;
        record->triggerNumber = useHardware && !hardwareNumber.isEmpty() ? hardwareNumber.toInt() : -1;
        record->debuggerValue = uint32_t(ignoreCount);
        record->action = uint32_t(actionIndex(action));
        if (orChain)
            record->nextOr = head;
        else if (andChain)
            record->nextAnd = head;
        head = record;
    }
    auto release = [](TargetBreakpoint *record) {
        while (record) {
            TargetBreakpoint *next = record->nextAnd ? record->nextAnd : record->nextOr;
            delete record;
            record = next;
        }
    };
    bool set = false;
    try {
        set = head && target->setBreakpoint(head);
    } catch (...) {
        release(head);
        throw;
    }
    if (!set) {
        release(head);
        return nullptr;
    }
    auto *breakpoint = new VobjBreakpoint(head, temporary);
    if (head->accessType == uint32_t(target->defaultCodeAccessType()))
        m_codeBreakpoints.push_back(breakpoint);
    else
        m_dataBreakpoints.push_back(breakpoint);
    return breakpoint;
}
