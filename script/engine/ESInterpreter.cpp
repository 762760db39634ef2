// The bytecode interpreter: a switch over the opcode byte with the top of the operand stack
// in the accumulator. Handler regions opened by TRY live only as long as this run; an
// exception that finds none here unwinds to the caller.
#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

using namespace ESOp;

namespace {

// Links a run into the context's frames for as long as it lasts.
class FrameLink {
public:
    FrameLink(ESExecutionFrame *&head, ESExecutionFrame &frame) : m_head(head), m_frame(frame)
    {
        frame.previous = head;
        head = &frame;
    }
    FrameLink(const FrameLink &) = delete;
    FrameLink &operator=(const FrameLink &) = delete;
    ~FrameLink() { m_head = m_frame.previous; }

private:
    ESExecutionFrame *&m_head;
    ESExecutionFrame &m_frame;
};

[[noreturn]] void budgetExhausted()
{
    throw ESFatalError(QStringLiteral("instruction budget exhausted"));
}

ESObject *activationOf(ESContext *context, ESObject *scope)
{
    // The function's activation is the innermost scope object of the Activation class; a
    // with statement inside the function puts its object in front of it.
    ESClass *activationClass = context->nativeClass(ESContext::ActivationClass);
    for (ESObject *link = scope; link; link = link->prototype) {
        if (link->scopeObject()->esClass == activationClass)
            return link->scopeObject();
    }
    throw ESFatalError(QStringLiteral("no activation object"));
}

// The class of the scope a catch clause opens for its parameter: not an activation, so slot
// addressing still finds the function's own, and not a script-visible object.
ESClass *catchScopeClass()
{
    static ESClass instance(QStringLiteral("catch"));
    return &instance;
}

// The class of arguments objects: an element below the joined count (kept in the object's
// method number, which a non-callable object has no other use for) is the activation's
// parameter slot of the same index, as long as the element has not been deleted.
class ESArgumentsClass : public ESClass {
public:
    ESArgumentsClass() : ESClass(QStringLiteral("Object")) {}
    ESValue getProperty(ESContext *context, ESObject *object, ESAtom *atom) override
    {
        if (ESValue *slot = joined(object, atom))
            return *slot;
        return ESClass::getProperty(context, object, atom);
    }
    void putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value) override
    {
        if (ESValue *slot = joined(object, atom))
            *slot = value;
        ESClass::putProperty(context, object, atom, value);
    }

private:
    static ESValue *joined(ESObject *object, const ESAtom *atom)
    {
        const int index = atom->elementIndex;
        if (index < 0 || index >= object->nativeMethodId || !object->findOwn(atom))
            return nullptr;
        ESObject *activation = object->value.objectOrNull();
        if (!activation || std::size_t(index) >= activation->properties.size())
            return nullptr;
        return &activation->properties[std::size_t(index)].value;
    }
};

ESClass *argumentsClass()
{
    static ESArgumentsClass instance;
    return &instance;
}

ESValue &activationSlot(ESContext *context, ESObject *scope, int index)
{
    ESObject *activation = activationOf(context, scope);
    if (index < 0 || std::size_t(index) >= activation->properties.size())
        throw ESFatalError(QStringLiteral("activation slot out of range"));
    return activation->properties[std::size_t(index)].value;
}

} // namespace

ESValue ESContext::add(ESValue a, ESValue b)
{
    toPrimitive(a, HintNone);
    toPrimitive(b, HintNone);
    if (a.isText() || b.isText())
        return concatenate(a.isText() ? a : newString(toString(a)), b.isText() ? b : newString(toString(b)));
    return ESValue::fromNumber(numberOf(a) + numberOf(b));
}

bool ESContext::lessThan(ESValue a, ESValue b, bool orEqual)
{
    toPrimitive(a, HintNumber);
    toPrimitive(b, HintNumber);
    if (a.isText() && b.isText()) {
        const int order = a.text().compare(b.text());
        return orEqual ? order <= 0 : order < 0;
    }
    const double x = numberOf(a), y = numberOf(b);
    return orEqual ? x <= y : x < y; // false with NaN on either side
}

void ESContext::binaryArithmetic(int opcode, ESValue &a, const ESValue &b)
{
    // Left operand first: its conversion may run script code.
    switch (opcode) {
    case ADD: case ADDX:
        a = add(a, b);
        return;
    case SUB: case SUBX: {
        const double x = numberOf(a);
        a = ESValue::fromNumber(x - numberOf(b));
        return;
    }
    case MUL: case MULX: {
        const double x = numberOf(a);
        a = ESValue::fromNumber(x * numberOf(b));
        return;
    }
    case DIV: case DIVX: {
        const double x = numberOf(a);
        a = ESValue::fromNumber(x / numberOf(b));
        return;
    }
    case MOD: case MODX: {
        const double x = numberOf(a);
        a = ESValue::fromNumber(std::fmod(x, numberOf(b)));
        return;
    }
    case BITAND: case BITANDX: {
        const uint32_t x = toUint32(a);
        a = ESValue::fromNumber(int32_t(x & toUint32(b)));
        return;
    }
    case BITOR: case BITORX: {
        const uint32_t x = toUint32(a);
        a = ESValue::fromNumber(int32_t(x | toUint32(b)));
        return;
    }
    case BITXOR: case BITXORX: {
        const uint32_t x = toUint32(a);
        a = ESValue::fromNumber(int32_t(x ^ toUint32(b)));
        return;
    }
    case SHL: case SHLX: {
        const uint32_t x = toUint32(a);
        a = ESValue::fromNumber(int32_t(x << (toUint32(b) & 31)));
        return;
    }
    case SHR: case SHRX: {
        const int32_t x = toInt32(a);
        a = ESValue::fromNumber(x >> (toUint32(b) & 31));
        return;
    }
    case USHR: case USHRX: {
        const uint32_t x = toUint32(a);
        a = ESValue::fromNumber(x >> (toUint32(b) & 31));
        return;
    }
    default:
        throwError(TypeErrorClass, QStringLiteral("??"));
    }
}

void ESContext::increment(ESValue &variable, double delta)
{
    toNumber(variable);
    variable.number += delta;
}

void ESContext::callValue(const ESValue &function, ESObject *thisObject, int argumentCount)
{
    if (!function.isObject() || !function.object()->isCallable())
        throwError(TypeErrorClass, QStringLiteral("not a function object"));
    callFunction(function.object(), thisObject, argumentCount);
}

ESObject *ESContext::newClosureObject(int blockIndex)
{
    if (blockIndex < 0 || blockIndex >= codeBlockCount() || !codeBlock(blockIndex))
        throwError(TypeErrorClass, QStringLiteral("??"));
    ESCodeBlock *block = codeBlock(blockIndex);
    auto *closure = new ESClosure;
    closure->parameterCount = block->parameterCount;
    closure->localCount = block->localCount;
    closure->codeBlock = block;
    closure->scope = m_scope;
    ESObject *function = newFunctionObject(m_functionPrototype, closure, closure, nativeClass(FunctionClass));
    putProperty(function, ReadOnly | DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(block->parameterCount));
    ESObject *prototype = newPlainObject();
    putProperty(function, DontEnum, esAtoms().prototype, ESValue::fromObject(prototype));
    putProperty(prototype, DontEnum, esAtoms().constructor, ESValue::fromObject(function));
    return function;
}

ESObject *ESContext::makeEnumerator(ESObject *object)
{
    std::vector<ESAtom *> names;
    std::unordered_set<const ESAtom *> seen;
    for (ESObject *o = object; o; o = o->prototype) {
        for (const ESProperty &property : o->properties) {
            // A name met once is settled: a non-enumerable own property hides an inherited one.
            if (!property.atom || !seen.insert(property.atom).second)
                continue;
            if (!(property.flags & DontEnum))
                names.push_back(property.atom);
        }
    }
    ESObject *enumerator = newPlainObject();
    for (std::size_t i = 0; i < names.size(); ++i)
        enumerator->esClass->putProperty(this, enumerator, indexKey(int64_t(i)), ESValue::fromAtom(names[i]));
    enumerator->esClass->putProperty(this, enumerator, esAtoms().index, ESValue::fromNumber(0));
    enumerator->esClass->putProperty(this, enumerator, esAtoms().length, ESValue::fromNumber(double(names.size())));
    return enumerator;
}

ESObject *ESContext::makeArgumentsObject(const ESCodeBlock *block)
{
    // The elements of passed arguments that have a parameter name are that parameter: the
    // object reads and writes them in the activation.
    ESObject *arguments = newObject(m_objectPrototype, argumentsClass());
    for (int i = 0; i < m_passedCount; ++i)
        arguments->properties.push_back(ESProperty{indexKey(i), 0, m_argumentBase[i]});
    // Compiled functions that read arguments always have an activation; code without one
    // gets copies.
    if (block->needsActivation) {
        arguments->value = ESValue::fromObject(activationOf(this, m_scope));
        arguments->nativeMethodId = std::min(m_passedCount, int(block->parameterCount));
    } else {
        arguments->nativeMethodId = 0;
    }
    putProperty(arguments, DontEnum, esAtoms().length, ESValue::fromNumber(m_passedCount));
    if (m_callee)
        putProperty(arguments, DontEnum, esAtoms().callee, ESValue::fromObject(m_callee));
    return arguments;
}

void ESContext::execute(ESCodeBlock *block)
{
    const int entryIndex = m_stackIndex;
    const uint8_t *const code = block->code;
    const int32_t *const lines = block->lines;
    int pc = 0;
    ESExecutionFrame frame{block, {}, nullptr};
    FrameLink link(m_frames, frame);
    std::vector<ESTryRegion> &regions = frame.regions;

    auto operand = [&]() {
        const int value = (code[pc] << 8) | code[pc + 1];
        pc += 2;
        return value;
    };
    auto second = [&]() -> ESValue & { return m_stack[m_stackIndex - 1]; };

    for (;;) {
        try {
            for (;;) {
                if (m_runFlags == 0 ? !poll() : !pollCounted()) {
                    // A stopped run ends as a normal completion with the accumulator's value.
                    stopRun();
                    m_stackIndex = entryIndex + 1;
                    return;
                }
                if (--m_instructionsLeft < 0) {
                    m_instructionsLeft = 0;
                    budgetExhausted();
                }
                if ((m_allocatedSinceCollection >= m_collectionThreshold
                     || esTextBytesMade - m_textBytesAtCollection >= m_textByteThreshold)
                    && m_nativeDepth == 0)
                    collectInRun();
                m_line = uint32_t(lines[pc]);
                const int opcode = code[pc++];
                switch (opcode) {
                case NUM:
                    push(ESValue::fromNumber(block->numbers[std::size_t(operand())]));
                    break;
                case NUM_0: push(ESValue::fromNumber(0)); break;
                case NUM_1: push(ESValue::fromNumber(1)); break;
                case NUM_2: push(ESValue::fromNumber(2)); break;
                case NUM_3: push(ESValue::fromNumber(3)); break;
                case NUM_4: push(ESValue::fromNumber(4)); break;
                case NUM_M1: push(ESValue::fromNumber(-1)); break;
                case NULL_: push(ESValue::nullValue()); break;
                case TRUE_: push(ESValue::fromBoolean(true)); break;
                case FALSE_: push(ESValue::fromBoolean(false)); break;
                case UNDEFINED: push(ESValue()); break;
                case THIS: push(ESValue::fromObject(m_this)); break;
                case STR: push(ESValue::fromAtom(atomAt(operand()))); break;
                case NEW:
                case NEWA: {
                    const int n = opcode == NEWA ? operand() : 0;
                    if (!m_accumulator.isObject() || !m_accumulator.object()->constructClosure)
                        throwError(TypeErrorClass, QStringLiteral("new must be given a constructor object"));
                    ESObject *object = construct(m_accumulator.object(), n, m_stack + (m_stackIndex - n));
                    m_stackIndex -= n;
                    m_accumulator = ESValue::fromObject(object);
                    break;
                }
                case DROP: pop(); break;
                case DUP: push(m_accumulator); break;
                case VOID: m_accumulator = ESValue(); break;
                case TYPEOF: {
                    const ESCommonAtoms &names = esAtoms();
                    ESAtom *name = names.object;
                    switch (m_accumulator.tag) {
                    case ESValue::Undefined: name = names.undefined; break;
                    case ESValue::Boolean: name = names.boolean; break;
                    case ESValue::Number: name = names.number; break;
                    case ESValue::String: case ESValue::Atom: name = names.string; break;
                    case ESValue::Object:
                        if (m_accumulator.object()->isCallable())
                            name = names.function;
                        break;
                    default: break;
                    }
                    m_accumulator = ESValue::fromAtom(name);
                    break;
                }
                case ENUM:
                    toObject(m_accumulator);
                    m_accumulator = ESValue::fromObject(makeEnumerator(m_accumulator.object()));
                    break;
                case NEXT: {
                    const int target = operand();
                    if (!m_accumulator.isObject())
                        throw ESFatalError(QStringLiteral("tos isn't a property object"));
                    ESObject *enumerator = m_accumulator.object();
                    const double i = numberOf(getProperty(enumerator, esAtoms().index));
                    const double n = numberOf(getProperty(enumerator, esAtoms().length));
                    if (n > i) {
                        enumerator->esClass->putProperty(this, enumerator, esAtoms().index, ESValue::fromNumber(i + 1));
                        m_accumulator = getIndex(enumerator, int64_t(i));
                        pc = target;
                    } else {
                        pop();
                    }
                    break;
                }
                case CLOSURE: push(ESValue::fromObject(newClosureObject(operand()))); break;
                case MKARRAY: {
                    const int n = operand();
                    if (m_stackIndex >= stackSize)
                        stackOverflow();
                    // The accumulator joins the elements in memory so they are contiguous.
                    m_stack[m_stackIndex] = m_accumulator;
                    ESValue *elements = m_stack + (m_stackIndex + 1 - n);
                    ESObject *array = newObject(m_arrayPrototype, nativeClass(ArrayClass));
                    putProperty(array, DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(n));
                    for (int i = n - 1; i >= 0; --i)
                        array->esClass->putProperty(this, array, indexKey(i), elements[i]);
                    if (n == 0) {
                        push(ESValue::fromObject(array));
                    } else {
                        m_stackIndex -= n - 1;
                        m_accumulator = ESValue::fromObject(array);
                    }
                    break;
                }
                case NEWOBJ: push(ESValue::fromObject(newPlainObject())); break;
                case WITH: {
                    toObject(m_accumulator);
                    ESObject *link = allocObject();
                    link->prototype = m_scope;
                    link->value = m_accumulator;
                    m_scope = link;
                    pop();
                    break;
                }
                case ENDWITH:
                    if (m_scope)
                        m_scope = m_scope->prototype;
                    break;
                case INITF: {
                    ESAtom *atom = atomAt(operand());
                    ESObject *object = second().object();
                    object->esClass->putProperty(this, object, atom, m_accumulator);
                    pop();
                    break;
                }
                case CALLW: {
                    ESAtom *atom = atomAt(operand());
                    const int n = operand();
                    ESValue function;
                    ESObject *where = lookupVariable(atom, function);
                    // A name found in a function's activation has no object of its own to be this.
                    if (where->esClass == nativeClass(ActivationClass) || where->esClass == catchScopeClass())
                        where = m_global;
                    push(function);
                    callValue(function, where, n);
                    break;
                }
                case CALLF: {
                    ESAtom *atom = atomAt(operand());
                    const int n = operand();
                    toObject(m_accumulator);
                    ESObject *object = m_accumulator.object();
                    callValue(getProperty(object, atom), object, n);
                    break;
                }
                case CALLG: case CALLA: case CALLAM: case CALLL: case CALLLM: {
                    const int slot = operand();
                    const int n = operand();
                    ESValue function;
                    switch (opcode) {
                    case CALLG:
                        if (std::size_t(slot) >= m_global->properties.size())
                            throwError(TypeErrorClass, QStringLiteral("??"));
                        function = m_global->properties[std::size_t(slot)].value;
                        break;
                    case CALLA: function = m_argumentBase[slot]; break;
                    case CALLL: function = m_argumentBase[m_argumentCount + slot]; break;
                    case CALLAM: function = activationSlot(this, m_scope, slot); break;
                    default: function = activationSlot(this, m_scope, m_argumentCount + slot); break;
                    }
                    push(ESValue::fromObject(m_global));
                    callValue(function, m_global, n);
                    break;
                }
                case CALLX: {
                    const int n = operand();
                    const ESValue key = m_accumulator;
                    pop();
                    toObject(m_accumulator);
                    ESObject *object = m_accumulator.object();
                    callValue(getProperty(object, propertyAtom(key)), object, n);
                    break;
                }
                case CALLV: {
                    const int n = operand();
                    callValue(m_accumulator, m_global, n);
                    break;
                }
                case GETW: {
                    ESValue value;
                    lookupVariable(atomAt(operand()), value);
                    push(value);
                    break;
                }
                case GETF: {
                    ESAtom *atom = atomAt(operand());
                    toObject(m_accumulator);
                    m_accumulator = getProperty(m_accumulator.object(), atom);
                    break;
                }
                case GETG: {
                    const int slot = operand();
                    if (std::size_t(slot) >= m_global->properties.size())
                        throwError(TypeErrorClass, QStringLiteral("??"));
                    push(m_global->properties[std::size_t(slot)].value);
                    break;
                }
                case GETA: push(m_argumentBase[operand()]); break;
                case GETL: push(m_argumentBase[m_argumentCount + operand()]); break;
                case GETAM: push(activationSlot(this, m_scope, operand())); break;
                case GETLM: push(activationSlot(this, m_scope, m_argumentCount + operand())); break;
                case GETX: {
                    const ESValue key = m_accumulator;
                    pop();
                    toObject(m_accumulator);
                    m_accumulator = getProperty(m_accumulator.object(), propertyAtom(key));
                    break;
                }
                case PUTW:
                    assignVariable(atomAt(operand()), m_accumulator);
                    pop();
                    break;
                case PUTF: {
                    ESAtom *atom = atomAt(operand());
                    toObject(m_accumulator);
                    ESObject *object = m_accumulator.object();
                    object->esClass->putProperty(this, object, atom, second());
                    m_stackIndex -= 1;
                    pop();
                    break;
                }
                case PUTG: {
                    const int slot = operand();
                    if (std::size_t(slot) >= m_global->properties.size())
                        throwError(TypeErrorClass, QStringLiteral("??"));
                    m_global->properties[std::size_t(slot)].value = m_accumulator;
                    pop();
                    break;
                }
                case PUTA: m_argumentBase[operand()] = m_accumulator; pop(); break;
                case PUTL: m_argumentBase[m_argumentCount + operand()] = m_accumulator; pop(); break;
                case PUTAM: activationSlot(this, m_scope, operand()) = m_accumulator; pop(); break;
                case PUTLM: activationSlot(this, m_scope, m_argumentCount + operand()) = m_accumulator; pop(); break;
                case PUTX: {
                    const ESValue key = m_accumulator;
                    ESValue object = second();
                    toObject(object);
                    ESAtom *atom = propertyAtom(key);
                    object.object()->esClass->putProperty(this, object.object(), atom, m_stack[m_stackIndex - 2]);
                    m_stackIndex -= 2;
                    pop();
                    break;
                }
                case ADD: {
                    ESValue &a = second();
                    if (a.tag == ESValue::Number && m_accumulator.tag == ESValue::Number)
                        m_accumulator.number = a.number + m_accumulator.number;
                    else
                        m_accumulator = add(a, m_accumulator);
                    --m_stackIndex;
                    break;
                }
                case SUB: {
                    ESValue &a = second();
                    if (a.tag == ESValue::Number && m_accumulator.tag == ESValue::Number) {
                        m_accumulator.number = a.number - m_accumulator.number;
                    } else {
                        ESValue left = a;
                        binaryArithmetic(opcode, left, m_accumulator);
                        m_accumulator = left;
                    }
                    --m_stackIndex;
                    break;
                }
                case MUL: case DIV: case MOD: case BITAND: case BITOR: case BITXOR: case SHL: case SHR: case USHR: {
                    ESValue left = second();
                    binaryArithmetic(opcode, left, m_accumulator);
                    m_accumulator = left;
                    --m_stackIndex;
                    break;
                }
                case ADDX: case SUBX: case MULX: case DIVX: case MODX: case BITANDX: case BITORX: case BITXORX:
                case SHLX: case SHRX: case USHRX: {
                    const ESValue key = m_accumulator;
                    ESValue object = second();
                    const ESValue operandValue = m_stack[m_stackIndex - 2];
                    toObject(object);
                    ESAtom *atom = propertyAtom(key);
                    ESValue current = getProperty(object.object(), atom);
                    binaryArithmetic(opcode, current, operandValue);
                    object.object()->esClass->putProperty(this, object.object(), atom, current);
                    m_stackIndex -= 2;
                    m_accumulator = current;
                    break;
                }
                case INCG: case DECG: {
                    const int slot = operand();
                    if (std::size_t(slot) >= m_global->properties.size())
                        throwError(TypeErrorClass, QStringLiteral("??"));
                    increment(m_global->properties[std::size_t(slot)].value, opcode == INCG ? 1 : -1);
                    break;
                }
                case INCA: increment(m_argumentBase[operand()], 1); break;
                case DECA: increment(m_argumentBase[operand()], -1); break;
                case INCL: {
                    ESValue &v = m_argumentBase[m_argumentCount + operand()];
                    if (v.tag == ESValue::Number)
                        v.number += 1;
                    else
                        increment(v, 1);
                    break;
                }
                case DECL: increment(m_argumentBase[m_argumentCount + operand()], -1); break;
                case INCM: increment(activationSlot(this, m_scope, operand()), 1); break;
                case DECAM: increment(activationSlot(this, m_scope, operand()), -1); break;
                case INCLM: increment(activationSlot(this, m_scope, m_argumentCount + operand()), 1); break;
                case DECLM: increment(activationSlot(this, m_scope, m_argumentCount + operand()), -1); break;
                case PREINCX: case POSTINCX: case PREDECX: case POSTDECX: {
                    ESAtom *atom = propertyAtom(m_accumulator);
                    ESValue value;
                    lookupVariable(atom, value);
                    toNumber(value);
                    const ESValue old = value;
                    value.number += (opcode == PREINCX || opcode == POSTINCX) ? 1 : -1;
                    assignVariable(atom, value);
                    m_accumulator = (opcode == PREINCX || opcode == PREDECX) ? value : old;
                    break;
                }
                case DELETEW: push(ESValue::fromBoolean(deleteVariable(atomAt(operand())))); break;
                case DELETEX: {
                    const ESValue key = m_accumulator;
                    pop();
                    toObject(m_accumulator);
                    m_accumulator = ESValue::fromBoolean(deleteOwnProperty(m_accumulator.object(), propertyAtom(key)));
                    break;
                }
                case LT: case LE: {
                    const ESValue &a = second();
                    bool result;
                    if (a.tag == ESValue::Number && m_accumulator.tag == ESValue::Number)
                        result = opcode == LT ? a.number < m_accumulator.number : a.number <= m_accumulator.number;
                    else
                        result = lessThan(a, m_accumulator, opcode == LE);
                    --m_stackIndex;
                    m_accumulator = ESValue::fromBoolean(result);
                    break;
                }
                case EQ: case NE: {
                    const bool equal = looseEquals(second(), m_accumulator);
                    --m_stackIndex;
                    m_accumulator = ESValue::fromBoolean(opcode == EQ ? equal : !equal);
                    break;
                }
                case IDENTITY: case NIDENTITY: {
                    const bool equal = strictEquals(second(), m_accumulator);
                    --m_stackIndex;
                    m_accumulator = ESValue::fromBoolean(opcode == IDENTITY ? equal : !equal);
                    break;
                }
                case LOGNOT: m_accumulator = ESValue::fromBoolean(!toBoolean(m_accumulator)); break;
                case BITNOT: m_accumulator = ESValue::fromNumber(~toInt32(m_accumulator)); break;
                case POS: toNumber(m_accumulator); break;
                case NEG:
                    toNumber(m_accumulator);
                    m_accumulator.number = -m_accumulator.number;
                    break;
                case LOGAND: {
                    const int target = operand();
                    if (!toBoolean(m_accumulator))
                        pc = target;
                    else
                        pop();
                    break;
                }
                case LOGOR: {
                    const int target = operand();
                    if (toBoolean(m_accumulator))
                        pc = target;
                    else
                        pop();
                    break;
                }
                case J: pc = operand(); break;
                case JT: case JF: {
                    const int target = operand();
                    const bool condition = toBoolean(m_accumulator);
                    pop();
                    if (condition == (opcode == JT))
                        pc = target;
                    break;
                }
                case JT_DROP: {
                    const int target = operand();
                    if (toBoolean(m_accumulator)) {
                        m_stackIndex -= 1;
                        pop();
                        pc = target;
                    } else {
                        pop();
                    }
                    break;
                }
                case JLT: {
                    const int target = operand();
                    const ESValue &a = second();
                    bool result;
                    if (a.tag == ESValue::Number && m_accumulator.tag == ESValue::Number)
                        result = a.number < m_accumulator.number;
                    else
                        result = lessThan(a, m_accumulator, false);
                    m_stackIndex -= 1;
                    pop();
                    if (result)
                        pc = target;
                    break;
                }
                case RET:
                    return;
                case RETU:
                    push(ESValue());
                    return;
                case THROW: {
                    const ESValue value = m_accumulator;
                    pop();
                    // An Error object thrown by a script tells where, as the engine's own do.
                    ESObject *error = value.objectOrNull();
                    if (error && error->esClass == nativeClass(ErrorClass) && !error->findOwn(esAtoms().lineNumber))
                        noteThrowPosition(error);
                    throw ESException{value};
                }
                case TRY:
                    regions.push_back(ESTryRegion{operand(), m_stackIndex, m_accumulator, m_scope});
                    break;
                case ENDTRY:
                    if (!regions.empty())
                        regions.pop_back();
                    break;
                case ARGUMENTS: push(ESValue::fromObject(makeArgumentsObject(block))); break;
                case CATCHSCOPE: {
                    ESObject *scope = newObject(nullptr, catchScopeClass());
                    scope->properties.push_back(ESProperty{atomAt(operand()), DontDelete, m_accumulator});
                    ESObject *link = allocObject();
                    link->prototype = m_scope;
                    link->value = ESValue::fromObject(scope);
                    m_scope = link;
                    pop();
                    break;
                }
                default:
                    throwError(TypeErrorClass, QStringLiteral("??"));
                }
            }
        } catch (const ESException &exception) {
            if (regions.empty())
                throw;
            const ESTryRegion region = regions.back();
            regions.pop_back();
            m_stackIndex = region.stackIndex;
            m_accumulator = region.accumulator;
            m_scope = region.scope;
            push(exception.value);
            pc = region.handler;
        }
    }
}
