// The debugger's expression semantics over the object model's debug types: every expression
// that names storage becomes a marker, and contents are read or written only when needed.
#include "debugger/VobjExpressionEvaluator.h"

#include "core/Expression.h"
#include "core/ExpressionType.h"
#include "core/MemoryArena.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"

#include <cstring>

int64_t signExtendBits(uint64_t value, int bits)
{
    if (bits <= 0 || bits >= 64)
        return int64_t(value);
    const uint64_t sign = uint64_t(1) << (bits - 1);
    value &= (sign << 1) - 1;
    return int64_t((value ^ sign) - sign);
}

namespace {

// Makes an arena current for as long as it lives.
class ArenaScope {
public:
    explicit ArenaScope(MemoryArena *arena) : m_previous(setCurrentArena(arena)) {}
    ~ArenaScope() { setCurrentArena(m_previous); }

private:
    MemoryArena *m_previous;
};

} // namespace

// ---- MyMarker

MyMarker::MyMarker(VobjExpressionEvaluator *evaluator, int space, uint64_t address, int offset, int size,
                   int bitOffset, int bitSize, VobjType *type)
    : DebugMarkerType(space, !evaluator->isBigEndian(), evaluator->intSize(), address, offset, size, bitOffset,
                      bitSize),
      m_type(type), m_evaluator(evaluator)
{
}

ExpressionValue MyMarker::value()
{
    return m_evaluator->valueOf(this);
}

void MyMarker::setFromText(const QString &text)
{
    const int number = m_evaluator->registerNumber(text);
    m_locationKind = RegisterSpace;
    m_address = uint64_t(int64_t(number));
}

QString MyMarker::registerName() const
{
    return m_evaluator->nameOfRegister(int(m_address));
}

bool MyMarker::registerLess(uint64_t first, uint64_t second) const
{
    return m_evaluator->registerLess(first, second);
}

// ---- Construction

VobjExpressionEvaluator::VobjExpressionEvaluator(bool bigEndian, int intSize, CStyleLexer *lexer)
    : DebugExpressionParser(lexer), m_bigEndian(bigEndian), m_intSize(intSize),
      m_typeArena(std::make_unique<MemoryArena>())
{
    ArenaScope scope(m_typeArena.get());
    m_charType = builtIn("char", VobjTypeChar, 1);
    m_signedCharType = builtIn("signed char", VobjTypeSigned, 1);
    m_unsignedCharType = builtIn("unsigned char", VobjTypeUnsigned, 1);
    m_shortType = builtIn("short", VobjTypeSigned, 2);
    m_unsignedShortType = builtIn("unsigned short", VobjTypeUnsigned, 2);
    m_intType = builtIn("int", VobjTypeSigned, intSize);
    m_unsignedIntType = builtIn("unsigned int", VobjTypeUnsigned, intSize);
    m_longType = builtIn("long", VobjTypeSigned, 4);
    m_unsignedLongType = builtIn("unsigned long", VobjTypeUnsigned, 4);
    m_longLongType = builtIn("long long", VobjTypeSigned, 8);
    m_unsignedLongLongType = builtIn("unsigned long long", VobjTypeUnsigned, 8);
    m_floatType = new VobjFloatType(4);
    m_floatType->setName(vobjIntern("float"));
    m_doubleType = new VobjFloatType(8);
    m_doubleType->setName(vobjIntern("double"));
    m_threeByteType = builtIn("unsigned char[3]", VobjTypeUnsigned, 3);
    m_addressType = m_unsignedIntType;
}

VobjExpressionEvaluator::~VobjExpressionEvaluator()
{
    while (!m_storage.empty())
        dropStorage();
    m_markers.clear();
    // Types live in the arenas, which hand their blocks back without running destructors.
    if (m_declarationArena)
        m_declarationArena->releaseAll();
    m_typeArena->releaseAll();
}

VobjType *VobjExpressionEvaluator::builtIn(const char *name, int kind, int size)
{
    auto *type = new VobjSimpleType(kind, size);
    type->setName(vobjIntern(name));
    return type;
}

void VobjExpressionEvaluator::releaseMarkers()
{
    m_markers.clear();
}

// ---- Default answers of the debugger operations

bool VobjExpressionEvaluator::registerLess(uint64_t first, uint64_t second)
{
    return uint32_t(first) < uint32_t(second);
}

uint64_t VobjExpressionEvaluator::baseRegisterValue(int number)
{
    return registerValue(number);
}

int VobjExpressionEvaluator::registerSize(int)
{
    return m_intSize;
}

int VobjExpressionEvaluator::registerElement(int, int)
{
    return 0;
}

uint32_t VobjExpressionEvaluator::threadLocalBase()
{
    return 0;
}

// ---- Markers

MyMarker *VobjExpressionEvaluator::newMarker(int space, uint64_t address, int offset, int size, int bitOffset,
                                             int bitSize, VobjType *type)
{
    m_markers.push_back(std::make_unique<MyMarker>(this, space, address, offset, size, bitOffset, bitSize, type));
    return m_markers.back().get();
}

MyMarker *VobjExpressionEvaluator::requireMyMarker(MarkerType *marker) const
{
    auto *mine = dynamic_cast<MyMarker *>(marker);
    if (!mine)
        throw ParserException("bad expression type");
    return mine;
}

MyMarker *VobjExpressionEvaluator::copyMarker(MyMarker *marker, int position)
{
    return newMarker(marker->space(), marker->address(), marker->offset() + position, marker->byteSize(),
                     marker->bitOffset(), marker->bitSize(), marker->type());
}

ExpressionValue VobjExpressionEvaluator::makeMarkerValue(VobjType *type, uint64_t address, int space, int offset,
                                                         int size, int bitOffset, int bitSize)
{
    if (!type)
        type = m_addressType;
    if (size == 0)
        size = type->size != 0 ? type->size : m_addressType->size;
    return ExpressionValue::fromMarker(newMarker(space, address, offset, size, bitOffset, bitSize, type));
}

VobjType *VobjExpressionEvaluator::stripMemorySpace(VobjType *type, int *space, bool *threadLocal)
{
    *space = 3;
    *threadLocal = false;
    auto *qualified = vobjCast<VobjQualifiedType>(type);
    if (!qualified)
        return type;
    if (qualified->qualifier >= VobjQualifierFirst && qualified->qualifier <= VobjQualifierLast)
        *space = VobjQualifierLast - qualified->qualifier;
    else if (qualified->qualifier == VobjQualifierThreadLocal)
        *threadLocal = true;
    else
        return type;
    return qualified->base;
}

bool VobjExpressionEvaluator::symbolMarker(VobjType *type, VobjExpr *location, ExpressionValue &value,
                                           bool skipConstants)
{
    int space = 3;
    uint64_t address = 0;
    if (auto *reg = vobjCast<VobjRegisterExpr>(location)) {
        space = MyMarker::RegisterSpace;
        address = uint32_t(reg->registerNumber);
    } else if (auto *pair = vobjCast<VobjBinaryExpr>(location); pair && pair->code == VobjOpPair) {
        auto *base = vobjCast<VobjRegisterExpr>(pair->left);
        if (!base)
            return false;
        const VobjValue offset = pair->right ? pair->right->evaluate() : VobjValue();
        address = uint32_t(baseRegisterValue(base->registerNumber) - frameBaseOffset() + uint64_t(offset.value));
    } else {
        const VobjValue result = location->evaluate();
        if (result.undefined)
            return false;
        if (result.section && type && !type->isFunction()) {
            bool threadLocal = false;
            type = stripMemorySpace(type, &space, &threadLocal);
            if (threadLocal) {
                const int64_t start = result.section->low < 0 ? 0 : result.section->low;
                address = uint32_t(result.value - start + threadLocalBase());
            } else {
                address = uint32_t(result.value);
            }
        } else {
            if (skipConstants)
                return false;
            space = MyMarker::ConstantSpace;
            address = uint64_t(result.value);
        }
    }
    value = makeMarkerValue(type, address, space, 0, 0, 0, 0);
    return true;
}

// ---- Storage

void VobjExpressionEvaluator::readSpace(int space, uint32_t address, int length, uint8_t *buffer)
{
    switch (space) {
    case 0: readMemorySpace0(address, length, buffer); break;
    case 1: readMemorySpace1(address, length, buffer); break;
    case 2: readMemorySpace2(address, length, buffer); break;
    default: readMemorySpace3(address, length, buffer); break;
    }
}

void VobjExpressionEvaluator::writeSpace(int space, uint32_t address, int length, const uint8_t *buffer)
{
    switch (space) {
    case 0: writeMemorySpace0(address, length, buffer); break;
    case 1: writeMemorySpace1(address, length, buffer); break;
    case 2: writeMemorySpace2(address, length, buffer); break;
    default: writeMemorySpace3(address, length, buffer); break;
    }
}

void VobjExpressionEvaluator::loadStorage(MyMarker *marker, bool lazy)
{
    const int size = marker->byteSize() < 0 ? 0 : marker->byteSize();
    const int offset = marker->offset();
    std::unique_ptr<MemoryBlockInterface> block;
    if (marker->space() == MyMarker::RegisterSpace) {
        const int length = size + (offset > 0 ? offset : 0);
        auto plain = std::make_unique<MemoryBlock>(uint32_t(length), offset > 0 ? offset : 0, m_bigEndian);
        // A read the target refuses leaves zeros rather than stale heap bytes.
        std::memset(plain->data(), 0, size_t(length));
        readRegisterBytes(int(marker->address()), length, plain->data());
        block = std::move(plain);
    } else if (marker->space() == MyMarker::ConstantSpace) {
        auto plain = std::make_unique<MemoryBlock>(uint32_t(size), 0, m_bigEndian);
        std::memset(plain->data(), 0, size_t(size));
        plain->writeValue(marker->address(), size);
        plain->rewind();
        block = std::move(plain);
    } else {
        const uint32_t address = uint32_t(marker->address() + uint64_t(int64_t(offset)));
        if (lazy || size > lazyThreshold) {
            block = std::make_unique<LazyMemoryBlock>(*this, uint32_t(marker->space()), address, m_bigEndian);
        } else {
            auto plain = std::make_unique<MemoryBlock>(uint32_t(size), 0, m_bigEndian);
            std::memset(plain->data(), 0, size_t(size));
            if (size > 0)
                readSpace(marker->space(), address, size, plain->data());
            block = std::move(plain);
        }
    }
    pushDataContext(block.get());
    m_storageStarts.push_back(block->position());
    m_storage.push_back(std::move(block));
}

void VobjExpressionEvaluator::writeBack(MyMarker *marker)
{
    MemoryBlockInterface *block = currentStorage();
    if (!block)
        return;
    block->rewind();
    auto *plain = dynamic_cast<MemoryBlock *>(block);
    if (marker->space() == MyMarker::ConstantSpace)
        throw ParserException("can't update a constant");
    if (!plain)
        return; // a lazy block has written through already
    if (marker->space() == MyMarker::RegisterSpace)
        writeRegisterBytes(int(marker->address()), int(plain->capacity()), plain->data());
    else if (plain->capacity() > 0)
        writeSpace(marker->space(), uint32_t(marker->address() + uint64_t(int64_t(marker->offset()))),
                   int(plain->capacity()), plain->data());
}

void VobjExpressionEvaluator::dropStorage()
{
    if (m_storage.empty())
        return;
    popDataContext();
    m_storage.pop_back();
    m_storageStarts.pop_back();
}

MemoryBlockInterface *VobjExpressionEvaluator::currentStorage() const
{
    return m_storage.empty() ? nullptr : m_storage.back().get();
}

namespace {

// Drops the block an operation pushed, also when it leaves by an exception.
class StorageScope {
public:
    StorageScope(VobjExpressionEvaluator &evaluator, MyMarker *marker, bool lazy) : m_evaluator(evaluator)
    {
        evaluator.loadStorage(marker, lazy);
    }
    ~StorageScope() { m_evaluator.dropStorage(); }

private:
    VobjExpressionEvaluator &m_evaluator;
};

} // namespace

// ---- Values

VobjType *VobjExpressionEvaluator::unsignedTypeOfSize(int size) const
{
    switch (size) {
    case 1: return m_unsignedCharType;
    case 2: return m_unsignedShortType;
    case 4: return m_unsignedLongType;
    case 8: return m_unsignedLongLongType;
    default: return m_unsignedIntType;
    }
}

ExpressionValue VobjExpressionEvaluator::decodeValue(VobjType *type)
{
    MemoryBlockInterface *block = currentStorage();
    if (!type || !block)
        return ExpressionValue();
    if (type->isPointer() || type->isFunction())
        type = m_addressType;
    if (auto *simple = vobjCast<VobjSimpleType>(type)) {
        const uint64_t raw = block->readValue(simple->size);
        if (simple->typeKind == VobjTypeSigned)
            return ExpressionValue::fromSigned(signExtendBits(raw, simple->size * 8), simple->size);
        return ExpressionValue::fromUnsigned(raw, simple->size);
    }
    if (type->isFloat())
        return ExpressionValue::fromDouble(readFloat(type->size), type->size == 8 ? 8 : 4);
    return ExpressionValue();
}

void VobjExpressionEvaluator::encodeValue(VobjType *type, const ExpressionValue &value)
{
    MemoryBlockInterface *block = currentStorage();
    if (type && (type->isPointer() || type->isFunction()))
        type = m_addressType;
    if (type && type->isStruc() && m_registerLayout)
        type = unsignedTypeOfSize(type->size);
    if (auto *qualified = vobjCast<VobjQualifiedType>(type))
        return encodeValue(qualified->base, value);
    if (type && block && type->isSimple()) {
        block->writeValue(value.toUInt64(), type->size);
        return;
    }
    if (type && block && type->isFloat()) {
        writeFloat(value.toDouble(), type->size);
        return;
    }
    throw ParserException("can't encode non simple type");
}

ExpressionValue VobjExpressionEvaluator::valueOf(MarkerType *markerType)
{
    MyMarker *marker = requireMyMarker(markerType);
    StorageScope storage(*this, marker, false);
    if (marker->isBitField()) {
        const uint64_t raw =
            currentStorage()->readBitField(0, marker->byteSize(), marker->bitOffset(), marker->bitSize());
        auto *simple = vobjCast<VobjSimpleType>(marker->type());
        if (simple && simple->typeKind == VobjTypeSigned)
            return ExpressionValue::fromSigned(signExtendBits(raw, marker->bitSize()), marker->byteSize(),
                                               marker->bitSize());
        return ExpressionValue::fromUnsigned(raw, marker->byteSize(), marker->bitSize());
    }
    return decodeValue(marker->type());
}

ExpressionValue VobjExpressionEvaluator::assign(MarkerType *markerType, const ExpressionValue &value)
{
    MyMarker *marker = requireMyMarker(markerType);
    {
        StorageScope storage(*this, marker, false);
        if (marker->isBitField())
            currentStorage()->writeBitField(value.toUInt64(), 0, marker->byteSize(), marker->bitOffset(),
                                            marker->bitSize());
        else
            encodeValue(marker->type(), value);
        writeBack(marker);
    }
    return valueOf(marker);
}

// ---- Names

MarkerType *VobjExpressionEvaluator::lookupScopedSymbol(const QStringList &)
{
    throw ParserException(":: not supported");
}

ExpressionValue VobjExpressionEvaluator::scopedMember(MarkerType *, const QStringList &)
{
    throw ParserException(":: not supported");
}

MarkerType *VobjExpressionEvaluator::lookupSymbol(const QByteArray &name)
{
    VobjSymbol *symbol = findSymbol(name);
    if (!symbol || !symbol->value)
        throw ParserException(QString::fromUtf8(name) + QStringLiteral(" symbol not found"));
    ExpressionValue value;
    if (!symbolMarker(symbol->type, symbol->value, value, false))
        throw ParserException("invalid address");
    return value.marker();
}

MarkerType *VobjExpressionEvaluator::lookupRegister(const QByteArray &name)
{
    // The lexer's register token keeps its '@'.
    const int number = registerNumber(QString::fromUtf8(name.startsWith('@') ? name.mid(1) : name));
    if (number < 0)
        throw ParserException("no such register");
    VobjType *type;
    switch (registerSize(number)) {
    case 1: type = m_unsignedCharType; break;
    case 2: type = m_unsignedShortType; break;
    case 3: type = m_threeByteType; break;
    case 4: type = m_unsignedLongType; break;
    case 8: type = m_unsignedLongLongType; break;
    default: type = m_addressType; break;
    }
    return newMarker(MyMarker::RegisterSpace, uint32_t(number), 0, type->size, 0, 0, type);
}

bool VobjExpressionEvaluator::isTypeName(const QByteArray &name)
{
    return lookupType(name) != nullptr;
}

// ---- Members, elements, addresses

void VobjExpressionEvaluator::dereference(MyMarker *marker)
{
    auto *pointer = vobjCast<VobjPtrType>(marker->type());
    uint64_t target;
    {
        StorageScope storage(*this, marker, false);
        target = currentStorage()->readValue(pointer->size);
    }
    if (pointer->representation == VobjPtrRepAlternate)
        target *= uint64_t(m_intSize);
    int space = 3;
    bool threadLocal = false;
    VobjType *base = stripMemorySpace(pointer->target, &space, &threadLocal);
    marker->setSpace(space);
    marker->setAddress(uint32_t(target));
    marker->setOffset(0);
    marker->setBitField(0, 0);
    marker->setType(base);
    marker->setSize(base ? base->size : 0);
}

ExpressionValue VobjExpressionEvaluator::member(MarkerType *markerType, const QByteArray &name)
{
    MyMarker *marker = requireMyMarker(markerType);
    if (marker->type() && marker->type()->isPointer())
        dereference(marker);
    VobjType *type = marker->type();
    if (!type || !type->isStruc())
        throw ParserException("not a struct type");
    VobjField *field = type->findMember(vobjIntern(name.toStdString()));
    if (!field)
        throw ParserException("unknown field");
    if (auto *data = vobjCast<VobjDynamicField>(field)) {
        const int unit = data->type ? data->type->size : 0;
        int bitOffset = data->bitOffset;
        const int width = data->bitWidth;
        marker->setType(data->type);
        marker->setSize(unit);
        // A width of 0 (or a unit without size) is a whole member at its offset.
        const bool bitField = width != 0 && unit > 0 && (bitOffset % 8 != 0 || width % 8 != 0 || width != unit * 8);
        if (bitField) {
            if (!m_registerLayout) {
                marker->setOffset(marker->offset() + unit * (bitOffset / (unit * 8)));
                bitOffset %= unit * 8;
            }
            marker->setBitField(bitOffset, width);
        } else {
            marker->setOffset(marker->offset() + bitOffset / 8);
            marker->setBitField(0, 0);
        }
    } else if (auto *staticField = vobjCast<VobjStaticField>(field)) {
        // A static member lives at its own address, not inside the instance.
        ExpressionValue value;
        if (staticField->address && symbolMarker(field->type, staticField->address, value, false))
            return value;
    }
    return ExpressionValue::fromMarker(marker);
}

ExpressionValue VobjExpressionEvaluator::index(MarkerType *markerType, int index)
{
    MyMarker *marker = requireMyMarker(markerType);
    VobjType *element = nullptr;
    if (marker->type() && marker->type()->isPointer()) {
        dereference(marker);
        element = marker->type();
    } else if (marker->type() && (marker->type()->isArray() || marker->type()->isCountedArray())) {
        element = marker->type()->elementType();
    } else if (marker->space() == MyMarker::RegisterSpace) {
        marker->setAddress(uint32_t(registerElement(int(marker->address()), index)));
        return ExpressionValue::fromMarker(marker);
    } else {
        throw ParserException("not an array type");
    }
    const int size = element ? element->size : 0;
    marker->setType(element);
    marker->setSize(size);
    marker->setBitField(0, 0);
    marker->setOffset(int(uint32_t(marker->offset()) + uint32_t(size) * uint32_t(index)));
    return ExpressionValue::fromMarker(marker);
}

ExpressionValue VobjExpressionEvaluator::addressOf(MarkerType *markerType)
{
    MyMarker *marker = requireMyMarker(markerType);
    if (marker->space() == MyMarker::RegisterSpace || marker->space() == MyMarker::ConstantSpace)
        throw ParserException("can't take address of register/constant");
    auto *pointer = new VobjPtrType(marker->type(), m_intSize);
    pointer->representation = VobjPtrRepDefault;
    const uint32_t address = uint32_t(marker->address() + uint64_t(int64_t(marker->offset())));
    return makeMarkerValue(pointer, address, MyMarker::ConstantSpace, 0, 0, 0, 0);
}

ExpressionValue VobjExpressionEvaluator::sizeOf(MarkerType *markerType)
{
    MyMarker *marker = requireMyMarker(markerType);
    const VobjType *type = marker->type() ? marker->type() : m_addressType;
    return ExpressionValue::fromUnsigned(uint64_t(uint32_t(type->size)), 4);
}

// ---- Casts and declared types

ExpressionValue VobjExpressionEvaluator::cast(const BaseType &declared, const ExpressionValue &value)
{
    VobjType *type = convertType(declared);
    if (!type)
        type = m_addressType;
    if (MyMarker *marker = dynamic_cast<MyMarker *>(value.marker()); marker && value.kind() == ExpressionValue::Marker) {
        marker->setType(type);
        marker->setSize(type->size);
        return ExpressionValue::fromMarker(marker);
    }
    const bool array = dynamic_cast<const ArrayType *>(&declared) != nullptr;
    return makeMarkerValue(type, uint32_t(value.toUInt64()), array ? 3 : MyMarker::ConstantSpace, 0, 0, 0, 0);
}

VobjType *VobjExpressionEvaluator::convertType(const BaseType &declared)
{
    if (auto *simple = dynamic_cast<const SimpleType *>(&declared)) {
        const bool u = simple->isUnsigned();
        switch (simple->code()) {
        case SimpleType::Char: return u ? m_unsignedCharType : m_signedCharType;
        case SimpleType::Short: return u ? m_unsignedShortType : m_shortType;
        case SimpleType::Int: return u ? m_unsignedIntType : m_intType;
        case SimpleType::Long: return u ? m_unsignedLongType : m_longType;
        case SimpleType::LongLong: return u ? m_unsignedLongLongType : m_longLongType;
        default: return m_addressType;
        }
    }
    if (auto *user = dynamic_cast<const UserType *>(&declared)) {
        if (user->name() == QLatin1String("float"))
            return m_floatType;
        if (user->name() == QLatin1String("double"))
            return m_doubleType;
        return lookupType(user->name().toUtf8());
    }
    if (auto *pointer = dynamic_cast<const PointerType *>(&declared)) {
        auto *result = new VobjPtrType(convertType(pointer->target()), m_intSize);
        result->representation = VobjPtrRepDefault;
        return result;
    }
    if (auto *array = dynamic_cast<const ArrayType *>(&declared)) {
        ExpressionValue count = array->count().evaluate();
        if (count.kind() == ExpressionValue::Marker && count.marker())
            count = valueOf(count.marker());
        if (count.kind() != ExpressionValue::Signed && count.kind() != ExpressionValue::Unsigned)
            throw ParserException("bad index type");
        return new VobjArrayType(convertType(array->element()), int32_t(count.toInt64()));
    }
    if (auto *structure = dynamic_cast<const StructType *>(&declared)) {
        auto *result = new VobjStrucType(0);
        int bits = 0;
        for (const StructMember &member : structure->members()) {
            if (member.name.isEmpty()) {
                bits += member.bits;
                continue;
            }
            VobjType *memberType = member.type ? convertType(*member.type) : m_addressType;
            auto *field = new VobjDynamicField(vobjIntern(member.name.toStdString()), memberType);
            field->bitOffset = bits;
            if (member.bits != 0) {
                field->bitWidth = member.bits;
                bits += member.bits;
            } else if (memberType && memberType->size == 1) {
                bits += 8 - bits % 8;
            } else {
                bits += 16 - bits % 16;
            }
            result->addMember(field);
        }
        result->size = (bits + 7) / 8;
        return result;
    }
    if (auto *layout = dynamic_cast<const RegisterType *>(&declared)) {
        const int size = layout->size();
        if (layout->fields().empty())
            return unsignedTypeOfSize(size);
        if (m_declarationArena)
            m_declarationArena->releaseAll();
        else
            m_declarationArena = std::make_unique<MemoryArena>();
        ArenaScope scope(m_declarationArena.get());
        auto *result = new VobjStrucType(size);
        for (const RegisterField &registerField : layout->fields()) {
            auto *field =
                new VobjDynamicField(vobjIntern(registerField.name.toStdString()), unsignedTypeOfSize(size));
            field->bitOffset = size * 8 - registerField.bitOffset - registerField.bitSize;
            field->bitWidth = registerField.bitSize;
            result->addMember(field);
        }
        m_registerLayout = true;
        return result;
    }
    return nullptr;
}
