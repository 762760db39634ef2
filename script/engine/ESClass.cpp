// The default behaviour of native classes and the helpers that define native functions.
#include "script/engine/ESClass.h"

#include "script/engine/ESContext.h"

#include <algorithm>
#include <cstdint>

ESClass::~ESClass() = default;

namespace {

std::size_t slotOf(const ESAtom *atom, std::size_t mask)
{
    // Atoms are heap nodes: the low bits carry no information, the multiply spreads the rest.
    return std::size_t((reinterpret_cast<std::uintptr_t>(atom) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
}

void growIndex(ESObject::KeyIndex &index, std::size_t wanted);

void insertKey(ESObject::KeyIndex &index, const ESAtom *atom, uint32_t position)
{
    if (2 * (index.used + 1) > index.mask + 1 || !index.table)
        growIndex(index, index.used + 1);
    for (std::size_t slot = slotOf(atom, index.mask);; slot = (slot + 1) & index.mask) {
        ESObject::KeyIndex::Slot &entry = index.table[slot];
        if (!entry.key) {
            entry.key = atom;
            entry.position = position;
            ++index.used;
            return;
        }
        if (entry.key == atom) {
            entry.position = position;
            return;
        }
    }
}

void growIndex(ESObject::KeyIndex &index, std::size_t wanted)
{
    std::size_t size = 16;
    while (size < 2 * wanted)
        size *= 2;
    if (size <= index.mask + 1 && index.table)
        return;
    std::unique_ptr<ESObject::KeyIndex::Slot[]> old = std::move(index.table);
    const std::size_t oldSize = old ? index.mask + 1 : 0;
    index.table = std::make_unique<ESObject::KeyIndex::Slot[]>(size);
    index.mask = size - 1;
    index.used = 0;
    for (std::size_t i = 0; i < oldSize; ++i) {
        if (old[i].key)
            insertKey(index, old[i].key, old[i].position);
    }
}

} // namespace

ESProperty *ESObject::findIndexed(const ESAtom *atom)
{
    if (!keyIndex)
        keyIndex = std::make_unique<KeyIndex>();
    KeyIndex &index = *keyIndex;
    for (; index.count < properties.size(); ++index.count) {
        const ESAtom *key = properties[index.count].atom;
        if (!key)
            continue;
        if (index.runOpen) {
            if (index.runLength == 0 && key->elementIndex == 0) {
                index.runStart = index.count;
                index.runLength = 1;
                continue;
            }
            if (index.runLength > 0) {
                if (index.count == index.runStart + index.runLength && key->elementIndex == int64_t(index.runLength)) {
                    ++index.runLength;
                    continue;
                }
                index.runOpen = false;
            }
        }
        insertKey(index, key, uint32_t(index.count));
    }
    const int64_t element = atom->elementIndex;
    if (element >= 0 && std::size_t(element) < index.runLength) {
        ESProperty &property = properties[index.runStart + std::size_t(element)];
        if (property.atom == atom)
            return &property;
        // Deleted from the run: a later store of the same index went to the table.
    }
    if (!index.table)
        return nullptr;
    for (std::size_t slot = slotOf(atom, index.mask);; slot = (slot + 1) & index.mask) {
        const KeyIndex::Slot &entry = index.table[slot];
        if (entry.key == atom) {
            ESProperty &property = properties[entry.position];
            // A deleted entry keeps its place in the index until its key is stored again.
            return property.atom == atom ? &property : nullptr;
        }
        if (!entry.key)
            return nullptr;
    }
}

void ESObject::compactProperties()
{
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [](const ESProperty &property) { return property.atom == nullptr; }),
                     properties.end());
    keyIndex.reset();
}

ESValue ESClass::getProperty(ESContext *, ESObject *object, ESAtom *atom)
{
    for (ESObject *o = object; o; o = o->prototype) {
        if (ESProperty *property = o->findOwn(atom))
            return property->value;
    }
    return ESValue();
}

void ESClass::putProperty(ESContext *context, ESObject *object, ESAtom *atom, const ESValue &value)
{
    if (ESProperty *property = object->findOwn(atom)) {
        if (!(property->flags & ReadOnly))
            property->value = value;
        return;
    }
    if (object->properties.size() >= ESContext::maxProperties)
        context->throwError(ESContext::RangeErrorClass, QStringLiteral("object too large"));
    // Most objects hold a handful of properties; start small and grow geometrically.
    if (object->properties.capacity() == 0)
        object->properties.reserve(4);
    object->properties.push_back(ESProperty{atom, 0, value});
}

void ESClass::call(ESContext *, ESObject *, ESObject *, int, ESValue *arguments)
{
    arguments[0] = ESValue();
}

ESObject *ESClass::construct(ESContext *, ESObject *, int, ESValue *)
{
    return nullptr;
}

ESObject *ESClass::install(ESContext *context)
{
    ESObject *object = context->newPlainObject();
    context->putProperty(context->globalObject(), DontEnum, internAtom(m_name), ESValue::fromObject(object));
    return object;
}

ESMethodSpec makeMethodSpec(const QString &property, const QString &name, int arity, int methodNumber,
                            const QString &help)
{
    return ESMethodSpec{internAtom(property), internAtom(name), arity, methodNumber, help};
}

ESObject *defineNativeMethod(ESContext *context, ESObject *target, const ESMethodSpec &spec,
                             ESObject *functionPrototype, ESClass *esClass)
{
    ESClosure *closure = context->newClosure(spec.arity);
    ESObject *function = context->newFunctionObject(functionPrototype, closure, nullptr, esClass);
    function->value = ESValue::fromAtom(spec.nameAtom);
    function->nativeMethodId = spec.methodNumber;
    context->putProperty(function, ReadOnly | DontEnum | DontDelete, esAtoms().length,
                         ESValue::fromNumber(spec.arity));
    context->putProperty(target, DontEnum, spec.propertyAtom, ESValue::fromObject(function));
    if (!spec.help.isEmpty())
        context->putProperty(function, DontEnum, esAtoms().help, ESValue::fromText(spec.help));
    return function;
}

ESObject *defineConstructor(ESContext *context, const ESMethodSpec &spec, ESObject *prototypeObject,
                            ESClass *esClass)
{
    ESObject *constructor =
        defineNativeMethod(context, context->globalObject(), spec, context->functionPrototype(), esClass);
    constructor->constructClosure = constructor->callClosure;
    context->putProperty(constructor, ReadOnly | DontEnum | DontDelete, esAtoms().prototype,
                         ESValue::fromObject(prototypeObject));
    context->putProperty(prototypeObject, DontEnum, esAtoms().constructor,
                         ESValue::fromObject(constructor));
    return constructor;
}
