// The context: construction and the standard objects, allocation, property and scope-chain
// operations, calls, errors and evaluation. The interpreter loop is ESInterpreter.cpp, the
// conversions ESConversions.cpp and the collection ESCollector.cpp.
#include "script/engine/ESContext.h"

#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESCompiler.h"
#include "script/engine/ESContextRegistry.h"
#include "script/engine/ESNativeArray.h"
#include "script/engine/ESNativeDate.h"
#include "script/engine/ESNativeError.h"
#include "script/engine/ESNativeGlobal.h"
#include "script/engine/ESNativeNumber.h"
#include "script/engine/ESNativeObject.h"
#include "script/engine/ESNativeString.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::vector<ESContext *> &liveContexts()
{
    static std::vector<ESContext *> contexts;
    return contexts;
}

// Native code that calls back into scripts nests C++ frames; this bounds them well inside
// the thread's stack even where a call pushes nothing.
constexpr int maximumCallDepth = 1000;

} // namespace

void registerContext(ESContext *context)
{
    liveContexts().push_back(context);
}

void unregisterContext(ESContext *context)
{
    auto &contexts = liveContexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), context), contexts.end());
}

void adoptSharedAtomInContexts(ESAtom *shared)
{
    for (ESContext *context : liveContexts())
        context->adoptSharedAtom(shared);
}

// Saves the registers of the running function around a call and restores them however the
// call ends, so an exception caught further out finds the caller's registers.
class ESRegisterGuard {
public:
    explicit ESRegisterGuard(ESContext *context)
        : m_context(context), m_argumentBase(context->m_argumentBase), m_argumentCount(context->m_argumentCount),
          m_passedCount(context->m_passedCount)
    {
        if (++context->m_callDepth > maximumCallDepth) {
            --context->m_callDepth;
            m_active = false;
            context->stackOverflow();
        }
        m_saved = ESSavedRegisters{ESValue(), context->m_scope, context->m_this, context->m_callee,
                                   context->m_savedRegisters};
        context->m_savedRegisters = &m_saved;
    }
    ESRegisterGuard(const ESRegisterGuard &) = delete;
    ESRegisterGuard &operator=(const ESRegisterGuard &) = delete;
    ~ESRegisterGuard()
    {
        if (!m_active)
            return;
        m_context->m_savedRegisters = m_saved.previous;
        m_context->m_scope = m_saved.scope;
        m_context->m_this = m_saved.thisObject;
        m_context->m_argumentBase = m_argumentBase;
        m_context->m_argumentCount = m_argumentCount;
        m_context->m_passedCount = m_passedCount;
        m_context->m_callee = m_saved.callee;
        --m_context->m_callDepth;
    }

private:
    ESContext *m_context;
    ESSavedRegisters m_saved{};
    ESValue *m_argumentBase;
    int m_argumentCount;
    int m_passedCount;
    bool m_active = true;
};

// Everything an evaluation may leave behind when it fails or is stopped: the stack, the
// registers and the accumulator are as they were at its start.
class ESEvaluationGuard {
public:
    explicit ESEvaluationGuard(ESContext *context)
        : m_context(context), m_stackIndex(context->m_stackIndex), m_argumentBase(context->m_argumentBase),
          m_argumentCount(context->m_argumentCount), m_passedCount(context->m_passedCount), m_line(context->m_line)
    {
        if (context->m_evaluationDepth++ == 0 && context->m_callDepth == 0)
            context->clearStop();
        m_saved = ESSavedRegisters{context->m_accumulator, context->m_scope, context->m_this, context->m_callee,
                                   context->m_savedRegisters};
        context->m_savedRegisters = &m_saved;
    }
    ESEvaluationGuard(const ESEvaluationGuard &) = delete;
    ESEvaluationGuard &operator=(const ESEvaluationGuard &) = delete;
    ~ESEvaluationGuard()
    {
        m_context->m_savedRegisters = m_saved.previous;
        m_context->m_stackIndex = m_stackIndex;
        m_context->m_accumulator = m_saved.accumulator;
        m_context->m_scope = m_saved.scope;
        m_context->m_this = m_saved.thisObject;
        m_context->m_argumentBase = m_argumentBase;
        m_context->m_argumentCount = m_argumentCount;
        m_context->m_passedCount = m_passedCount;
        m_context->m_callee = m_saved.callee;
        m_context->m_line = m_line;
        if (--m_context->m_evaluationDepth == 0 && m_context->m_callDepth == 0)
            m_context->clearStop();
    }

private:
    ESContext *m_context;
    ESSavedRegisters m_saved{};
    int m_stackIndex;
    ESValue *m_argumentBase;
    int m_argumentCount;
    int m_passedCount;
    uint32_t m_line;
};

// Native code runs: no collection until it returns.
class ESNativeScope {
public:
    explicit ESNativeScope(int &depth) : m_depth(depth) { ++m_depth; }
    ESNativeScope(const ESNativeScope &) = delete;
    ESNativeScope &operator=(const ESNativeScope &) = delete;
    ~ESNativeScope() { --m_depth; }

private:
    int &m_depth;
};

ESContext::ESContext()
{
    registerContext(this);
}

ESContext::~ESContext()
{
    unregisterContext(this);
    for (ESObject *object = m_allObjects; object;) {
        ESObject *next = object->allNext;
        if (object->constructClosure != object->callClosure)
            delete object->constructClosure;
        delete object->callClosure;
        object = next;
    }
    for (ESString *string = m_strings; string;) {
        ESString *next = string->next;
        deleteESString(string);
        string = next;
    }
    for (ESAtom *atom : m_keyAtomList)
        delete atom;
    for (ESAtom *atom : m_indexKeys) {
        if (atom && atom->ownedByIndexTable)
            delete atom;
    }
}

ESContext *createESContext(ESContext *context)
{
    esAtoms();
    context->createNatives();
    return context;
}

void ESContext::createNatives()
{
    m_classes[ObjectClass] = std::make_unique<ESNativeObject>();
    m_classes[BooleanClass] = std::make_unique<ESNativeBoolean>();
    m_classes[ArrayClass] = std::make_unique<ESNativeArray>();
    m_classes[GlobalClass] = std::make_unique<ESNativeGlobal>();
    m_classes[ErrorClass] = std::make_unique<ESNativeError>();
    m_classes[RangeErrorClass] = std::make_unique<ESNativeRangeError>();
    m_classes[ReferenceErrorClass] = std::make_unique<ESNativeReferenceError>();
    m_classes[SyntaxErrorClass] = std::make_unique<ESNativeSyntaxError>();
    m_classes[TypeErrorClass] = std::make_unique<ESNativeTypeError>();
    m_classes[EvalErrorClass] = std::make_unique<ESNativeEvalError>();
    m_classes[NumberClass] = std::make_unique<ESNativeNumber>();
    m_classes[MathClass] = std::make_unique<ESNativeMath>();
    m_classes[StringClass] = std::make_unique<ESNativeString>();
    m_classes[FunctionClass] = std::make_unique<ESNativeFunction>();
    m_classes[DateClass] = std::make_unique<ESNativeDate>();
    m_classes[ActivationClass] = std::make_unique<ESActivation>();

    for (ESValue &value : m_stack)
        value = ESValue();
    m_stackIndex = 0;
    m_scope = nullptr;
    m_argumentBase = m_stack;
    m_argumentCount = 0;

    m_global = newObject(nullptr, nativeClass(GlobalClass));
    m_global->value = ESValue::fromAtom(esAtoms().objectGlobal);
    m_this = m_global;

    m_objectPrototype = newObject(nullptr, nativeClass(ObjectClass));
    m_functionPrototype = newObject(m_objectPrototype, nativeClass(FunctionClass));
    m_arrayPrototype = newObject(m_objectPrototype, nativeClass(ArrayClass));
    m_stringPrototype = newObject(m_objectPrototype, nativeClass(StringClass));
    m_numberPrototype = newObject(m_objectPrototype, nativeClass(NumberClass));
    m_booleanPrototype = newObject(m_objectPrototype, nativeClass(BooleanClass));
    m_datePrototype = newObject(m_objectPrototype, nativeClass(DateClass));
    m_global->prototype = m_objectPrototype;

    for (NativeClass which : {ObjectClass, BooleanClass, ArrayClass, GlobalClass, ErrorClass, RangeErrorClass,
                              ReferenceErrorClass, SyntaxErrorClass, TypeErrorClass, EvalErrorClass, NumberClass,
                              MathClass, StringClass, FunctionClass, DateClass})
        nativeClass(which)->install(this);

    ESClosure *closure = newClosure(0);
    m_functionPrototype->callClosure = closure;
    m_functionPrototype->value = ESValue::fromText(QStringLiteral("Function.prototype"));
    putProperty(m_functionPrototype, ReadOnly | DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(0));
}

void ESContext::setPollInterval(int instructions)
{
    m_pollInterval = std::max(1, instructions);
    m_pollCountdown = m_pollInterval - 1;
    if (m_pollInterval > 1)
        m_runFlags |= PollsCounted;
    else
        m_runFlags &= ~PollsCounted;
}

void ESContext::setInstructionBudget(int64_t instructions)
{
    m_budgetSet = instructions >= 0;
    m_instructionsLeft = m_budgetSet ? instructions : INT64_MAX;
}

// ---- Allocation.

void ESContext::refillFreeList()
{
    // Objects come in slabs of 64 that live as long as the context: a script that makes many
    // objects pays one allocation per slab, and a collection only threads nodes back onto the
    // free list.
    constexpr int slabSize = 64;
    m_slabs.push_back(std::make_unique<ESObject[]>(slabSize));
    ESObject *slab = m_slabs.back().get();
    for (int i = 0; i < slabSize; ++i) {
        ESObject *object = slab + i;
        object->freeNext = m_freeList;
        m_freeList = object;
        object->allNext = m_allObjects;
        m_allObjects = object;
    }
}

ESObject *ESContext::allocObject()
{
    if (!m_freeList)
        refillFreeList();
    ESObject *object = m_freeList;
    m_freeList = object->freeNext;
    object->freeNext = nullptr;
    object->allocated = true;
    ++m_liveObjects;
    ++m_allocatedSinceCollection;
    return object;
}

ESObject *ESContext::newObject(ESObject *prototype, ESClass *esClass)
{
    ESObject *object = allocObject();
    object->prototype = prototype;
    object->esClass = esClass;
    return object;
}

ESObject *ESContext::newWrapper(ESObject *prototype, ESClass *esClass, const ESValue &value)
{
    ESObject *object = newObject(prototype, esClass);
    object->value = value;
    return object;
}

ESObject *ESContext::newFunctionObject(ESObject *prototype, ESClosure *callClosure, ESClosure *constructClosure,
                                       ESClass *esClass)
{
    ESObject *object = newObject(prototype, esClass);
    object->callClosure = callClosure;
    object->constructClosure = constructClosure;
    return object;
}

ESClosure *ESContext::newClosure(int parameterCount)
{
    auto *closure = new ESClosure;
    closure->parameterCount = parameterCount;
    closure->scope = m_scope;
    return closure;
}

ESClosure *newClosure(ESContext *context, int parameterCount)
{
    return context->newClosure(parameterCount);
}

ESValue ESContext::newString(const QString &text)
{
    if (text.size() > maxTextLength)
        throwError(RangeErrorClass, QStringLiteral("string too long"));
    auto *string = new ESString;
    string->text = text;
    esTextBytesMade += std::size_t(text.size()) * sizeof(QChar);
    string->next = m_strings;
    m_strings = string;
    ++m_liveStrings;
    ++m_allocatedSinceCollection;
    return ESValue::fromString(string);
}

ESValue ESContext::concatenate(const ESValue &a, const ESValue &b)
{
    const qsizetype left = a.textLength(), right = b.textLength();
    if (left + right > maxTextLength)
        throwError(RangeErrorClass, QStringLiteral("string too long"));
    if (right == 0 && a.tag == ESValue::String)
        return a;
    if (left == 0 && b.tag == ESValue::String)
        return b;
    // Short results are made at once: a pending node only pays off for long texts.
    constexpr qsizetype pendingFrom = 64;
    if (left + right < pendingFrom)
        return newString(a.text() + b.text());
    auto *string = new ESConcatenation;
    string->left = static_cast<ESText *>(a.pointer);
    string->right = static_cast<ESText *>(b.pointer);
    string->pendingLength = int32_t(left + right);
    string->next = m_strings;
    m_strings = string;
    ++m_liveStrings;
    ++m_allocatedSinceCollection;
    return ESValue::fromString(string);
}

ESAtom *ESContext::newKeyAtom(const QString &text, int32_t elementIndex)
{
    auto *atom = new ESAtom;
    atom->text = text;
    atom->elementIndex = elementIndex;
    if (elementIndex >= 0 && std::size_t(elementIndex) < m_indexKeys.size()) {
        atom->ownedByIndexTable = true;
        m_indexKeys[std::size_t(elementIndex)] = atom;
        return atom;
    }
    m_keyAtoms.insert(text, atom);
    if (elementIndex >= 0)
        ++m_indexTextKeys;
    m_keyAtomList.push_back(atom);
    return atom;
}

ESAtom *ESContext::newIndexKeyAtom(int32_t index)
{
    auto *atom = new ESAtom;
    atom->elementIndex = index;
    atom->pendingLength = decimalDigits(index);
    atom->ownedByIndexTable = true;
    m_indexKeys[std::size_t(index)] = atom;
    return atom;
}

std::size_t ESContext::localAtomCount() const
{
    return m_keyAtomList.size()
           + std::size_t(std::count_if(m_indexKeys.begin(), m_indexKeys.end(),
                                       [](const ESAtom *atom) { return atom && atom->ownedByIndexTable; }));
}

void ESContext::eraseKeyAtom(QHash<QString, ESAtom *>::iterator it)
{
    if (it.value()->elementIndex >= 0)
        --m_indexTextKeys;
    m_keyAtoms.erase(it);
}

// Drops a freed own atom of the list from whichever table holds it.
void ESContext::forgetKeyAtom(ESAtom *atom)
{
    const int32_t element = atom->elementIndex;
    if (element >= 0 && std::size_t(element) < m_indexKeys.size() && m_indexKeys[std::size_t(element)] == atom) {
        m_indexKeys[std::size_t(element)] = nullptr;
        return;
    }
    auto found = m_keyAtoms.find(atom->text);
    if (found != m_keyAtoms.end() && found.value() == atom)
        eraseKeyAtom(found);
}

ESAtom *ESContext::keyAtom(const QString &text)
{
    if (ESAtom *shared = findAtom(text))
        return shared;
    const int32_t element = elementIndexOf(text);
    if (element >= 0 && std::size_t(element) < m_indexKeys.size() && m_indexKeys[std::size_t(element)])
        return m_indexKeys[std::size_t(element)];
    auto it = m_keyAtoms.constFind(text);
    if (it != m_keyAtoms.constEnd())
        return it.value();
    return newKeyAtom(text, element);
}

ESAtom *ESContext::indexKey(int64_t index)
{
    if (index >= 0 && index < 100)
        return indexAtom(index);
    constexpr int64_t cachedIndices = int64_t(1) << 20;
    if (index < 0 || index >= cachedIndices)
        return keyAtom(QString::number(index));
    const auto slot = std::size_t(index);
    if (slot < m_indexKeys.size() && m_indexKeys[slot])
        return m_indexKeys[slot];
    // The table grows with arrays filled from the front; a lone large index is not cached,
    // so it does not cost a table up to it. Atoms of indices it did not cover yet are found
    // in m_keyAtoms; they are moved over as they are asked for.
    if (slot >= m_indexKeys.size() && slot < 2 * m_indexKeys.size() + 1024)
        m_indexKeys.resize(std::min(std::max(slot + 1, 2 * m_indexKeys.size()), std::size_t(cachedIndices)));
    ESAtom *atom = findIndexAtom(int32_t(index));
    // Only an index text made into a key through keyAtom, before the table covered it, has
    // to be looked for by its text.
    if (!atom && m_indexTextKeys != 0) {
        auto it = m_keyAtoms.find(QString::number(index));
        if (it != m_keyAtoms.end()) {
            atom = it.value();
            if (slot < m_indexKeys.size())
                eraseKeyAtom(it);
        }
    }
    if (!atom) {
        // Within the table the key needs no text until one is asked for: most index keys
        // are only ever found by number.
        if (slot < m_indexKeys.size())
            return newIndexKeyAtom(int32_t(index));
        return newKeyAtom(QString::number(index), int32_t(index));
    }
    if (slot < m_indexKeys.size())
        m_indexKeys[slot] = atom;
    return atom;
}

void ESContext::adoptSharedAtom(ESAtom *shared)
{
    ESAtom *own = nullptr;
    const int32_t element = shared->elementIndex;
    if (element >= 0 && std::size_t(element) < m_indexKeys.size() && m_indexKeys[std::size_t(element)]) {
        if (m_indexKeys[std::size_t(element)]->index >= 0)
            return; // already the shared one
        own = m_indexKeys[std::size_t(element)];
        m_indexKeys[std::size_t(element)] = shared;
        // Out of the table, the list holds it until the collection that frees it.
        if (own->ownedByIndexTable) {
            own->ownedByIndexTable = false;
            m_keyAtomList.push_back(own);
        }
    } else {
        auto it = m_keyAtoms.find(shared->text);
        if (it == m_keyAtoms.end())
            return;
        own = it.value();
        eraseKeyAtom(it);
    }
    // The own atom stays alive (values may still hold it as text) until a collection.
    for (ESObject *object = m_allObjects; object; object = object->allNext) {
        for (ESProperty &property : object->properties) {
            if (property.atom == own) {
                property.atom = shared;
                object->forgetIndex();
            }
        }
    }
}

// ---- Arrays.

ESObject *ESContext::newArray(int count, const ESValue *values)
{
    ESObject *array = newObject(m_arrayPrototype, nativeClass(ArrayClass));
    // The elements raise "length" to the count as they are appended.
    putProperty(array, DontEnum | DontDelete, esAtoms().length, ESValue::fromNumber(0));
    array->properties.reserve(std::size_t(std::max(count, 0)) + 1);
    for (int i = 0; i < count; ++i)
        array->esClass->putProperty(this, array, indexKey(i), values[i]);
    return array;
}

namespace {

template<typename T>
std::vector<ESValue> numberValues(const T *values, int count)
{
    std::vector<ESValue> out(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out[std::size_t(i)] = ESValue::fromNumber(double(values[i]));
    return out;
}

} // namespace

ESObject *ESContext::newArrayFromBytes(const uint8_t *bytes, int count)
{
    const auto values = numberValues(bytes, count);
    return newArray(count, values.data());
}

ESObject *ESContext::newArrayFromUint16(const uint16_t *values, int count)
{
    const auto converted = numberValues(values, count);
    return newArray(count, converted.data());
}

ESObject *ESContext::newArrayFromUint32(const uint32_t *values, int count)
{
    const auto converted = numberValues(values, count);
    return newArray(count, converted.data());
}

ESObject *ESContext::newArrayFromStrings(const QStringList &strings)
{
    auto text = strings.cbegin();
    return newArrayOfTexts(strings.size(), [&] { return *text++; });
}

namespace {

template<typename T, typename Convert>
std::vector<T> arrayArgument(ESContext *context, const ESValue &value, Convert convert)
{
    ESObject *array = value.objectOrNull();
    if (!array || array->esClass != context->nativeClass(ESContext::ArrayClass))
        context->throwError(ESContext::ErrorClass, QStringLiteral("array argument expected"));
    const int32_t length = context->toInt32(context->getProperty(array, esAtoms().length));
    std::vector<T> out;
    if (length <= 0)
        return out;
    out.reserve(std::size_t(length));
    for (int32_t i = 0; i < length; ++i)
        out.push_back(T(convert(context->getIndex(array, i))));
    return out;
}

} // namespace

std::vector<uint8_t> ESContext::byteArrayArgument(const ESValue &value)
{
    return arrayArgument<uint8_t>(this, value, [this](const ESValue &v) { return toUint32(v) & 0xFF; });
}

std::vector<uint16_t> ESContext::uint16ArrayArgument(const ESValue &value)
{
    return arrayArgument<uint16_t>(this, value, [this](const ESValue &v) { return toUint32(v) & 0xFFFF; });
}

std::vector<int32_t> ESContext::intArrayArgument(const ESValue &value)
{
    return arrayArgument<int32_t>(this, value, [this](const ESValue &v) { return toInt32(v); });
}

std::vector<uint32_t> ESContext::uint32ArrayArgument(const ESValue &value)
{
    return arrayArgument<uint32_t>(this, value, [this](const ESValue &v) { return toUint32(v); });
}

// ---- Properties.

ESValue ESContext::getProperty(ESObject *object, ESAtom *atom)
{
    return object->esClass->getProperty(this, object, atom);
}

void ESContext::putProperty(ESObject *object, uint32_t flags, ESAtom *atom, const ESValue &value)
{
    const bool existed = flags && object->findOwn(atom);
    object->esClass->putProperty(this, object, atom, value);
    if (flags && !existed) {
        if (ESProperty *property = object->findOwn(atom))
            property->flags = flags;
    }
}

bool ESContext::ownsProperty(ESObject *object, const ESAtom *atom)
{
    return object->findOwn(atom) != nullptr;
}

bool ESContext::chainOwns(ESObject *object, const ESAtom *atom)
{
    for (ESObject *o = object; o; o = o->prototype) {
        if (o->findOwn(atom))
            return true;
    }
    return false;
}

bool ESContext::isEnumerable(ESObject *object, const ESAtom *atom)
{
    const ESProperty *property = object->findOwn(atom);
    return property && !(property->flags & DontEnum);
}

bool ESContext::deleteOwnProperty(ESObject *object, const ESAtom *atom)
{
    ESProperty *property = object->findOwn(atom);
    if (!property)
        return true;
    if (property->flags & DontDelete)
        return false;
    property->atom = nullptr;
    property->flags = 0;
    property->value = ESValue();
    return true;
}

bool ESContext::isInstanceOf(ESObject *constructorPrototype, const ESValue &value)
{
    if (!value.isObject())
        return false;
    for (ESObject *o = value.object()->prototype; o; o = o->prototype) {
        if (o == constructorPrototype)
            return true;
    }
    return false;
}

// ---- Scope chain.

namespace {

// Whether a scope object answers to the name: its own or inherited entries, and the length a
// String wrapper's class supplies without an entry.
bool scopeHas(ESContext *context, ESObject *scope, const ESAtom *atom)
{
    if (context->chainOwns(scope, atom))
        return true;
    return atom == esAtoms().length && !scope->isCallable()
           && scope->esClass == context->nativeClass(ESContext::StringClass);
}

} // namespace

ESObject *ESContext::lookupVariable(ESAtom *atom, ESValue &value)
{
    for (ESObject *link = m_scope; link; link = link->prototype) {
        ESObject *scope = link->scopeObject();
        if (scopeHas(this, scope, atom)) {
            value = getProperty(scope, atom);
            return scope;
        }
    }
    value = getProperty(m_global, atom);
    return m_global;
}

void ESContext::assignVariable(ESAtom *atom, const ESValue &value)
{
    for (ESObject *link = m_scope; link; link = link->prototype) {
        ESObject *scope = link->scopeObject();
        if (scopeHas(this, scope, atom)) {
            scope->esClass->putProperty(this, scope, atom, value);
            return;
        }
    }
    m_global->esClass->putProperty(this, m_global, atom, value);
}

bool ESContext::deleteVariable(ESAtom *atom)
{
    for (ESObject *link = m_scope; link; link = link->prototype) {
        ESObject *scope = link->scopeObject();
        if (ownsProperty(scope, atom))
            return deleteOwnProperty(scope, atom);
    }
    return false;
}

// ---- Wrapping.

void ESContext::wrapPrimitive(ESValue &value)
{
    switch (value.tag) {
    case ESValue::Boolean:
        value = ESValue::fromObject(newWrapper(m_booleanPrototype, nativeClass(BooleanClass), value));
        break;
    case ESValue::Number:
        value = ESValue::fromObject(newWrapper(m_numberPrototype, nativeClass(NumberClass), value));
        break;
    case ESValue::String:
    case ESValue::Atom:
        value = ESValue::fromObject(newWrapper(m_stringPrototype, nativeClass(StringClass), value));
        break;
    default:
        break;
    }
}

void ESContext::unwrapPrimitive(ESValue &value)
{
    ESObject *object = value.objectOrNull();
    if (object
        && (object->esClass == nativeClass(NumberClass) || object->esClass == nativeClass(StringClass)
            || object->esClass == nativeClass(BooleanClass)))
        value = object->value;
}

ESValue ESContext::objectConstruct(int argumentCount, const ESValue *arguments)
{
    if (argumentCount == 0 || arguments[0].isUndefined() || arguments[0].isNull())
        return ESValue::fromObject(newPlainObject());
    ESValue value = arguments[0];
    wrapPrimitive(value);
    return value;
}

void ESContext::toObject(ESValue &value)
{
    switch (value.tag) {
    case ESValue::Undefined:
        throwError(TypeErrorClass, QStringLiteral("can't convert undefined to an object"));
    case ESValue::Null:
        throwError(TypeErrorClass, QStringLiteral("can't convert null to an object"));
    case ESValue::Boolean:
    case ESValue::Number:
    case ESValue::String:
    case ESValue::Atom:
        wrapPrimitive(value);
        return;
    case ESValue::Object:
        return;
    default:
        throw ESFatalError(QStringLiteral("unknown type in toObject"));
    }
}

void ESContext::toPrimitive(ESValue &value, int hint)
{
    if (!value.isObject())
        return;
    if (value.object() == m_global) {
        value = ESValue::fromAtom(esAtoms().objectGlobal);
        return;
    }
    value = defaultValue(value.object(), hint);
    if (value.isObject())
        throw ESFatalError(QStringLiteral("bad type in toPrimitive"));
}

ESValue ESContext::defaultValue(ESObject *object, int hint)
{
    const bool stringFirst = hint == HintString || (hint == HintNone && object->esClass == nativeClass(DateClass));
    ESAtom *const order[2] = {stringFirst ? esAtoms().toString : esAtoms().valueOf,
                              stringFirst ? esAtoms().valueOf : esAtoms().toString};
    for (ESAtom *name : order) {
        const ESValue method = getProperty(object, name);
        if (method.isObject() && method.object()->isCallable()) {
            ESValue result;
            callWithArguments(method.object(), object, 0, nullptr, result);
            if (!result.isUndefined() && !result.isObject())
                return result;
        }
    }
    throwError(TypeErrorClass, QStringLiteral("type error: no default value"));
}

// ---- Calls.

void ESContext::stackOverflow()
{
    // The place is that of the call or push that found no room, so the host can show it.
    QString sourceLine;
    if (m_line != 0) {
        const QStringList lines = m_source.split(QLatin1Char('\n'));
        if (qsizetype(m_line) <= lines.size())
            sourceLine = lines.at(m_line - 1);
    }
    throw ESFatalError(QStringLiteral("virtual machine stack too small"), m_fileName, m_line, sourceLine);
}

void ESContext::callFunction(ESObject *function, ESObject *thisObject, int argumentCount)
{
    if (m_stackIndex > stackSize)
        stackOverflow();
    ESClosure *closure = function->callClosure;
    if (!closure)
        throwError(TypeErrorClass, QStringLiteral("can only call function objects"));
    int n = argumentCount;
    while (n < closure->parameterCount) {
        if (m_stackIndex >= stackSize)
            stackOverflow();
        m_stack[m_stackIndex++] = ESValue();
        ++n;
    }
    ESCodeBlock *block = closure->codeBlock;
    if (!block) {
        ESValue result;
        if (function->nativeMethodId >= 0 && function->esClass) {
            // The result slot is the first argument, which exists even without arguments.
            if (m_stackIndex >= stackSize && n == 0)
                stackOverflow();
            ESRegisterGuard guard(this);
            ESNativeScope native(m_nativeDepth);
            ESValue *arguments = m_stack + (m_stackIndex - n);
            function->esClass->call(this, function, thisObject, n, arguments);
            result = arguments[0];
        }
        m_stackIndex -= n;
        m_accumulator = result;
        return;
    }
    ESRegisterGuard guard(this);
    m_argumentBase = m_stack + (m_stackIndex - n);
    m_argumentCount = n;
    m_passedCount = argumentCount;
    m_scope = closure->scope;
    m_this = thisObject;
    m_callee = function;
    int pushed = 0;
    if (block->needsActivation) {
        ESObject *link = allocObject();
        link->prototype = m_scope;
        ESObject *activation = newObject(nullptr, nativeClass(ActivationClass));
        link->value = ESValue::fromObject(activation);
        m_scope = link;
        const int p = closure->parameterCount;
        const int locals = closure->localCount;
        activation->properties.resize(std::size_t(n + locals));
        const int declared = int(block->variables.size());
        for (int i = 0; i < p && i < declared; ++i) {
            activation->properties[std::size_t(i)].atom = block->variables[std::size_t(i)].atom;
            activation->properties[std::size_t(i)].flags = block->variables[std::size_t(i)].flags;
        }
        for (int i = p; i < n; ++i)
            activation->properties[std::size_t(i)].flags = DontEnum;
        for (int j = 0; j < locals && p + j < declared; ++j) {
            activation->properties[std::size_t(n + j)].atom = block->variables[std::size_t(p + j)].atom;
            activation->properties[std::size_t(n + j)].flags = block->variables[std::size_t(p + j)].flags;
        }
        for (int i = 0; i < n; ++i)
            activation->properties[std::size_t(i)].value = m_argumentBase[i];
    } else {
        pushed = closure->localCount;
        if (m_stackIndex + pushed > stackSize)
            stackOverflow();
        for (int i = 0; i < pushed; ++i)
            m_stack[m_stackIndex++] = ESValue();
    }
    execute(block);
    const ESValue result = m_accumulator;
    m_stackIndex -= 1 + pushed + n;
    m_accumulator = result;
}

void ESContext::callWithArguments(ESObject *function, ESObject *thisObject, int argumentCount,
                                  const ESValue *arguments, ESValue &result)
{
    if (m_stackIndex + argumentCount + 1 > stackSize)
        stackOverflow();
    const int entryIndex = m_stackIndex;
    const ESValue entryAccumulator = m_accumulator;
    m_stack[m_stackIndex++] = m_accumulator;
    for (int i = 0; i < argumentCount; ++i)
        m_stack[m_stackIndex++] = arguments[i];
    ESNativeScope native(m_nativeDepth);
    try {
        callFunction(function, thisObject, argumentCount);
    } catch (...) {
        // Native code that catches the error finds the stack as it left it.
        m_stackIndex = entryIndex;
        m_accumulator = entryAccumulator;
        throw;
    }
    result = m_accumulator;
    m_accumulator = m_stack[--m_stackIndex];
}

ESObject *ESContext::construct(ESObject *constructor, int argumentCount, ESValue *arguments)
{
    ESObject *object = nullptr;
    if (constructor->esClass && constructor->nativeMethodId >= 0) {
        object = constructor->esClass->construct(this, constructor, argumentCount, arguments);
    } else {
        const ESValue prototype = getProperty(constructor, esAtoms().prototype);
        object = newObject(prototype.isObject() ? prototype.object() : m_objectPrototype, nativeClass(ObjectClass));
        ESValue result;
        callWithArguments(constructor, object, argumentCount, arguments, result);
        if (result.isObject())
            object = result.object();
    }
    if (!object)
        throwError(ErrorClass, toString(constructor->value) + QStringLiteral(" failed to generate an object"));
    return object;
}

void ESContext::noteThrowPosition(ESObject *error)
{
    if (!m_fileName.isEmpty())
        error->esClass->putProperty(this, error, esAtoms().fileName, newString(m_fileName));
    if (m_line != 0) {
        const QStringList lines = m_source.split(QLatin1Char('\n'));
        if (qsizetype(m_line) <= lines.size()) {
            error->esClass->putProperty(this, error, esAtoms().lineNumber, ESValue::fromNumber(m_line));
            error->esClass->putProperty(this, error, esAtoms().sourceLine, newString(lines.at(m_line - 1)));
        }
    }
}

void ESContext::throwError(ESObject *constructor, const QString &message)
{
    ESValue argument = newString(message);
    ESObject *error = construct(constructor, 1, &argument);
    noteThrowPosition(error);
    throw ESException{ESValue::fromObject(error)};
}

void ESContext::throwError(NativeClass errorClass, const QString &message)
{
    ESClass *esClass = nativeClass(errorClass);
    if (!esClass || !esClass->constructorObject())
        throw ESFatalError(message);
    throwError(esClass->constructorObject(), message);
}

// ---- Evaluation.

ESEvalResult ESContext::evaluate(const QString &fileName, const QString &source)
{
    ESEvalResult result;
    {
        ESEvaluationGuard guard(this);
        m_fileName = fileName;
        m_source = source;
        m_line = 0;
        try {
            std::unique_ptr<ESCodeBlock> block;
            try {
                ESCompiler compiler(this);
                compiler.setSource(source);
                block.reset(compiler.compile());
            } catch (const ESCompileError &error) {
                throwError(SyntaxErrorClass, error.message);
            }
            result.value = run(block.get());
        } catch (const ESException &exception) {
            result.kind = ESEvalResult::Exception;
            result.value = exception.value;
        }
    }
    collectIfDue(result.value);
    return result;
}

ESEvalResult ESContext::evaluateBlock(const QString &fileName, const QString &source,
                                      std::unique_ptr<ESCodeBlock> block)
{
    return evaluateBlock(fileName, source, block.get());
}

ESEvalResult ESContext::evaluateBlock(const QString &fileName, const QString &source, ESCodeBlock *block)
{
    ESEvalResult result;
    {
        ESEvaluationGuard guard(this);
        m_fileName = fileName;
        m_source = source;
        m_line = 0;
        try {
            result.value = run(block);
        } catch (const ESException &exception) {
            result.kind = ESEvalResult::Exception;
            result.value = exception.value;
        }
    }
    collectIfDue(result.value);
    return result;
}

ESValue ESContext::run(ESCodeBlock *block)
{
    execute(block);
    const ESValue result = m_accumulator;
    m_accumulator = m_stack[--m_stackIndex];
    return result;
}

int ESContext::registerCodeBlock(std::unique_ptr<ESCodeBlock> block)
{
    if (!m_freeBlockIndices.empty()) {
        const int index = m_freeBlockIndices.back();
        m_freeBlockIndices.pop_back();
        m_codeBlocks[std::size_t(index)] = std::move(block);
        return index;
    }
    if (m_codeBlocks.size() > 65535)
        throw ESCompileError{QStringLiteral("compiler error: too many functions")};
    m_codeBlocks.push_back(std::move(block));
    return int(m_codeBlocks.size() - 1);
}
