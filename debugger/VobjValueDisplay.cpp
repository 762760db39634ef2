// The variable windows' side of the evaluator: walks a value's storage along its debug type
// and hands structures, arrays, pointers and strings to the builder as a tree of nodes.
#include "debugger/VariableListBuilder.h"
#include "debugger/VobjExpressionEvaluator.h"

#include "objfile/VobjType.h"

#include <vector>

namespace {

QString typeName(VobjType *type)
{
    return type ? QString::fromStdString(vobjNameText(type->name())) : QString();
}

int elementCount(VobjType *type)
{
    if (auto *array = vobjCast<VobjArrayType>(type))
        return array->count;
    if (auto *counted = vobjCast<VobjCountedArrayType>(type))
        return counted->count;
    return 0;
}

ExpressionValue bitFieldValue(uint64_t raw, VobjType *type, int unitSize, int bits)
{
    auto *simple = vobjCast<VobjSimpleType>(type);
    if (simple && simple->typeKind == VobjTypeSigned)
        return ExpressionValue::fromSigned(signExtendBits(raw, bits), unitSize, bits);
    return ExpressionValue::fromUnsigned(raw, unitSize, bits);
}

// A structure whose last data member is an array of unknown length is read on demand.
bool endsInOpenArray(VobjStrucType *structure)
{
    VobjDynamicField *last = nullptr;
    for (VobjField *field : structure->members)
        if (auto *data = vobjCast<VobjDynamicField>(field))
            last = data;
    return last && last->type && (last->type->isArray() || last->type->isCountedArray())
        && elementCount(last->type) == 0;
}

QString stringAt(MemoryBlockInterface *block, int length)
{
    if (length <= 0)
        return QString();
    std::vector<char> text(size_t(length) + 1, 0);
    block->readString(length, text.data());
    return ExpressionValue::fromTargetBytes(reinterpret_cast<const uint8_t *>(text.data()), length, true, true)
        .text();
}

} // namespace

bool VobjExpressionEvaluator::describeVariable(VobjObject *variable, VariableListBuilder *builder,
                                               const QString &shownName)
{
    VobjExpr *location = nullptr;
    if (auto *symbol = vobjCast<VobjSymbol>(variable))
        location = symbol->value;
    else if (auto *field = vobjCast<VobjStaticField>(variable))
        location = field->address;
    ExpressionValue value;
    if (!location || !symbolMarker(vobjTypeOf(variable), location, value, true))
        return false;
    const QString name =
        shownName.isEmpty() ? QString::fromStdString(vobjNameText(variable->name())) : shownName;
    return describeMarker(name, name, static_cast<MyMarker *>(value.marker()), builder);
}

bool VobjExpressionEvaluator::describeMarker(const QString &label, const QString &expression, MyMarker *marker,
                                             VariableListBuilder *builder)
{
    VobjType *type = marker->type();
    if (marker->isBitField()) {
        loadStorage(marker, false);
        MemoryBlockInterface *block = currentStorage();
        const uint64_t raw = block->readBitField(0, marker->byteSize(), marker->bitOffset(), marker->bitSize());
        builder->addItem(label, expression, bitFieldValue(raw, type, marker->byteSize(), marker->bitSize()),
                         typeName(type), marker->text(0));
        dropStorage();
        return true;
    }
    if (!type) {
        loadStorage(marker, false);
        const uint64_t raw = currentStorage()->readValue(intSize());
        builder->addItem(label, expression, ExpressionValue::fromUnsigned(raw, intSize()), QString(), marker->text(0));
        dropStorage();
        return true;
    }
    if (type->isArray() || type->isCountedArray()) {
        int count = elementCount(type);
        const int mode = builder->arrayDisplayMode(expression, typeName(type), &count);
        if (mode == VariableListBuilder::Plain) {
            builder->addItem(label, expression, ExpressionValue::fromString(QStringLiteral("<array>"), type->size),
                             typeName(type), marker->text(0));
            return true;
        }
        loadStorage(marker, elementCount(type) == 0);
        describeArray(label, expression, type, builder, marker);
        dropStorage();
        return true;
    }
    if (auto *structure = vobjCast<VobjStrucType>(type)) {
        loadStorage(marker, endsInOpenArray(structure));
        describeStruct(label, expression, structure, builder, marker, false, QString());
        dropStorage();
        return true;
    }
    loadStorage(marker, false);
    describeValue(label, expression, type, builder, marker);
    dropStorage();
    return true;
}

void VobjExpressionEvaluator::describeValue(const QString &label, const QString &expression, VobjType *type,
                                            VariableListBuilder *builder, MyMarker *marker)
{
    MemoryBlockInterface *block = currentStorage();
    if (!type || !block)
        return;
    if (type->isSimple() || type->isFloat() || type->isFunction()) {
        MyMarker *copy = copyMarker(marker, block->position() - storageStart());
        const ExpressionValue value = decodeValue(type);
        builder->addItem(label, expression, value, typeName(type), copy->text(0));
    } else if (auto *pointer = vobjCast<VobjPtrType>(type)) {
        describePointer(label, expression, pointer, builder, marker);
    } else if (auto *qualified = vobjCast<VobjQualifiedType>(type)) {
        describeValue(label, expression, qualified->base, builder, marker);
    } else if (type->isArray() || type->isCountedArray()) {
        describeArray(label, expression, type, builder, marker);
    } else if (auto *structure = vobjCast<VobjStrucType>(type)) {
        describeStruct(label, expression, structure, builder, marker, false, QString());
    }
}

void VobjExpressionEvaluator::describeArray(const QString &label, const QString &expression, VobjType *array,
                                            VariableListBuilder *builder, MyMarker *marker)
{
    MemoryBlockInterface *block = currentStorage();
    const int p = block->position();
    int count = elementCount(array);
    VobjType *element = array->elementType();
    MyMarker *copy = copyMarker(marker, p - storageStart());
    const int mode = builder->arrayDisplayMode(expression, typeName(element), &count);
    if (mode == VariableListBuilder::AsString) {
        builder->addItem(label, expression, ExpressionValue::fromString(stringAt(block, count)),
                         QStringLiteral("char *"), copy->text(0));
    } else if (mode == VariableListBuilder::Elements) {
        const int elementSize = element ? element->size : 0;
        VariableViewItem *previous = builder->beginArrayChildren(
            label, expression, ExpressionValue::fromString(QStringLiteral("<array>"), array->size), typeName(array),
            copy->text(0), elementSize * count);
        for (int i = 0; i < count; ++i) {
            const QString index = QStringLiteral("[%1]").arg(i);
            describeValue(index, expression + index, element, builder, marker);
        }
        builder->endArrayChildren(previous);
    } else if (mode == VariableListBuilder::Plain) {
        builder->addItem(label, expression, ExpressionValue::fromString(QStringLiteral("<array>"), array->size),
                         typeName(array), copy->text(0));
    }
    block->setPosition(p);
    block->skip(array->size);
}

void VobjExpressionEvaluator::describePointer(const QString &label, const QString &expression, VobjPtrType *pointer,
                                              VariableListBuilder *builder, MyMarker *marker)
{
    int space = 3;
    bool threadLocal = false;
    VobjType *target = stripMemorySpace(pointer->target, &space, &threadLocal);
    MemoryBlockInterface *block = currentStorage();
    const int p = block->position();
    uint64_t value = block->readValue(pointer->size);
    if (pointer->representation == VobjPtrRepAlternate)
        value *= uint64_t(intSize());
    value &= pointer->size >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * pointer->size)) - 1;
    const ExpressionValue pointerValue = ExpressionValue::fromUnsigned(value, pointer->size);
    int count = 0;
    const int mode = !target || target->isFunction()
        ? int(VariableListBuilder::Plain)
        : builder->pointerDisplayMode(expression, typeName(target), pointerValue, &count);
    const QString location = marker->text(p - storageStart());
    const int targetSize = target ? target->size : 0;
    switch (mode) {
    case VariableListBuilder::Plain:
        builder->addItem(label, expression, pointerValue, typeName(pointer), location);
        break;
    case VariableListBuilder::PointedTo: {
        MyMarker *pointed = newMarker(space, uint32_t(value), 0, targetSize, 0, 0, target);
        loadStorage(pointed, false);
        if (auto *structure = vobjCast<VobjStrucType>(target)) {
            describeStruct(label, expression, structure, builder, pointed, true, location);
        } else {
            VariableViewItem *previous =
                builder->beginChildren(label, expression, pointerValue, typeName(pointer), location, targetSize);
            describeValue(QStringLiteral("*"), QStringLiteral("(*") + expression + QLatin1Char(')'), target, builder,
                          pointed);
            builder->setCurrentParent(previous);
        }
        dropStorage();
        break;
    }
    case VariableListBuilder::Elements: {
        if (count < 0)
            count = 0;
        MyMarker *pointed = newMarker(space, uint32_t(value), 0, targetSize * count, 0, 0, target);
        loadStorage(pointed, false);
        VariableViewItem *previous = builder->beginArrayChildren(
            label, expression, pointerValue, typeName(target) + QStringLiteral("[]"), location, targetSize * count);
        for (int i = 0; i < count; ++i) {
            const QString index = QStringLiteral("[%1]").arg(i);
            describeValue(index, expression + index, target, builder, pointed);
        }
        builder->endArrayChildren(previous);
        dropStorage();
        break;
    }
    case VariableListBuilder::AsString: {
        MyMarker *pointed = newMarker(space, uint32_t(value), 0, 256, 0, 0, target);
        loadStorage(pointed, false);
        builder->addItem(label, expression, ExpressionValue::fromString(stringAt(currentStorage(), 256)),
                         QStringLiteral("char *"), location);
        dropStorage();
        break;
    }
    default:
        break;
    }
}

void VobjExpressionEvaluator::describeStruct(const QString &label, const QString &expression,
                                             VobjStrucType *structure, VariableListBuilder *builder, MyMarker *marker,
                                             bool arrow, const QString &locationOverride)
{
    MemoryBlockInterface *block = currentStorage();
    const int p = block->position();
    MyMarker *copy = copyMarker(marker, p - storageStart());
    const QString location = locationOverride.isEmpty() ? copy->text(0) : locationOverride;
    ExpressionValue groupValue = ExpressionValue::fromString(QStringLiteral("<struct>"), structure->size);
    if (m_registerLayout) {
        groupValue = decodeValue(unsignedTypeOfSize(structure->size));
        block->setPosition(p);
    }
    VariableViewItem *previous =
        builder->beginChildren(label, expression, groupValue, typeName(structure), location, structure->size);
    const QString separator = arrow ? QStringLiteral("->") : QStringLiteral(".");
    for (VobjField *field : structure->members) {
        auto *data = vobjCast<VobjDynamicField>(field);
        if (!data)
            continue;
        const QString name = QString::fromStdString(vobjNameText(data->name()));
        const int unit = data->type ? data->type->size : 0;
        int bitOffset = data->bitOffset;
        const int width = data->bitWidth;
        block->setPosition(p);
        if (width != 0 && unit > 0 && (bitOffset % 8 != 0 || width % 8 != 0 || width != unit * 8)) {
            int unitOffset = 0;
            if (!m_registerLayout) {
                unitOffset = unit * (bitOffset / (unit * 8));
                bitOffset %= unit * 8;
            }
            const uint64_t raw = block->readBitField(unitOffset, unit, bitOffset, width);
            MyMarker *member = copyMarker(marker, p - storageStart());
            member->setOffset(member->offset() + unitOffset);
            member->setSize(unit);
            member->setBitField(bitOffset, width);
            builder->addItem(name, expression + separator + name, bitFieldValue(raw, data->type, unit, width),
                             typeName(data->type), member->text(0));
        } else {
            block->skip(bitOffset / 8);
            describeValue(name, expression + separator + name, data->type, builder, marker);
        }
    }
    block->setPosition(p);
    block->skip(structure->size);
    builder->setCurrentParent(previous);
}
