// The meaning of the debugger's C expressions over a program built by the suite: names,
// members, elements, casts and values from the object model's debug types, with the target
// reached only through the abstract operations the debugger engine supplies.
#pragma once

#include "core/DebugExpressionParser.h"
#include "core/DebugMarkerType.h"
#include "core/MemoryBlock.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class BaseType;
class MemoryArena;
class VariableListBuilder;
class VobjExpr;
class VobjField;
class VobjObject;
class VobjPtrType;
class VobjStrucType;
class VobjSymbol;
class VobjType;
class VobjSimpleType;
class VobjExpressionEvaluator;

// The low `bits` of a target value read as a two's-complement number (fields and simple types).
int64_t signExtendBits(uint64_t value, int bits);

// Where a value of the program lives (memory space 0-3, register 4 or constant 5), with its
// offset, size, bit field and debug type; contents are fetched only when asked for.
class MyMarker : public DebugMarkerType {
public:
    enum Space { RegisterSpace = 4, ConstantSpace = 5 };

    MyMarker(VobjExpressionEvaluator *evaluator, int space, uint64_t address, int offset, int size, int bitOffset,
             int bitSize, VobjType *type);

    ExpressionValue value() override;
    // Makes the marker name the register of the text.
    void setFromText(const QString &text) override;
    QString registerName() const override;
    bool registerLess(uint64_t first, uint64_t second) const override;

    int space() const { return m_locationKind; }
    VobjType *type() const { return m_type; }
    VobjExpressionEvaluator *evaluator() const { return m_evaluator; }

    void setSpace(int space) { m_locationKind = space; }
    void setAddress(uint64_t address) { m_address = address; }
    void setOffset(int offset) { m_offset = offset; }
    void setSize(int size) { m_byteSize = size; }
    void setBitField(int bitOffset, int bitSize)
    {
        m_bitOffset = bitOffset;
        m_bitSize = bitSize;
    }
    void setType(VobjType *type) { m_type = type; }

private:
    VobjType *m_type;
    VobjExpressionEvaluator *m_evaluator;
};

class VobjExpressionEvaluator : public DebugExpressionParser {
public:
    // Storage above this size is never read as a whole.
    static constexpr int lazyThreshold = 1024;

    // intSize: bytes of int, of pointers the evaluator makes and of registers of unknown size.
    VobjExpressionEvaluator(bool bigEndian, int intSize, CStyleLexer *lexer);
    ~VobjExpressionEvaluator() override;

    // ---- The parser's hooks
    MarkerType *lookupScopedSymbol(const QStringList &names) override;
    MarkerType *lookupSymbol(const QByteArray &name) override;
    MarkerType *lookupRegister(const QByteArray &name) override;
    bool isTypeName(const QByteArray &name) override;
    ExpressionValue cast(const BaseType &type, const ExpressionValue &value) override;
    ExpressionValue scopedMember(MarkerType *marker, const QStringList &names) override;
    ExpressionValue member(MarkerType *marker, const QByteArray &name) override;
    ExpressionValue index(MarkerType *marker, int index) override;
    ExpressionValue addressOf(MarkerType *marker) override;
    ExpressionValue sizeOf(MarkerType *marker) override;
    ExpressionValue assign(MarkerType *marker, const ExpressionValue &value) override;
    ExpressionValue valueOf(MarkerType *marker) override;

    // ---- What the debugger supplies (memory and register bytes come from the base)
    virtual int registerNumber(const QString &name) = 0;
    virtual QString nameOfRegister(int number) = 0;
    virtual bool registerLess(uint64_t first, uint64_t second);
    // The symbol a name denotes at the current evaluation point, or null.
    virtual VobjSymbol *findSymbol(const QByteArray &name) = 0;
    // The type a name denotes ("struct " and a tag included), or null.
    virtual VobjType *lookupType(const QByteArray &name) = 0;
    virtual uint64_t baseRegisterValue(int number);
    virtual uint32_t frameBaseOffset() = 0;
    virtual uint64_t registerValue(int number) = 0;
    virtual int registerSize(int number);
    virtual int registerElement(int number, int index);
    virtual uint32_t threadLocalBase();

    // ---- Storage and markers, shared with the value display
    // Pushes a block holding the marker's contents; lazy blocks read the target on demand.
    void loadStorage(MyMarker *marker, bool lazy);
    // Copies the current block back to where the marker lives.
    void writeBack(MyMarker *marker);
    void dropStorage();
    MemoryBlockInterface *currentStorage() const;
    // The cursor position at which the current block starts the marker's bytes.
    int storageStart() const { return m_storageStarts.empty() ? 0 : m_storageStarts.back(); }
    // A marker like the given one, further on by position bytes.
    MyMarker *copyMarker(MyMarker *marker, int position);
    // The marker of a symbol's location; false when the location has no address (or is a
    // constant and skipConstants is set).
    bool symbolMarker(VobjType *type, VobjExpr *location, ExpressionValue &value, bool skipConstants);
    ExpressionValue makeMarkerValue(VobjType *type, uint64_t address, int space, int offset, int size,
                                    int bitOffset, int bitSize);
    // Reads (writes) a value of the type at the current block's cursor, which moves on.
    ExpressionValue decodeValue(VobjType *type);
    void encodeValue(VobjType *type, const ExpressionValue &value);
    VobjType *unsignedTypeOfSize(int size) const;
    VobjType *convertType(const BaseType &type);
    // The base type of a memory-space qualified type with its space (3 for any other type).
    static VobjType *stripMemorySpace(VobjType *type, int *space, bool *threadLocal);

    // ---- Value display: the storage of a marker walked along its type, every node handed to
    // the builder, which decides how far pointers and arrays open.
    // False for a variable that is a constant or has no location.
    // The record is a symbol (its value the location) or a static field (its address); the
    // name shown and evaluated is the record's own unless one is given.
    bool describeVariable(VobjObject *variable, VariableListBuilder *builder, const QString &name = QString());
    bool describeMarker(const QString &label, const QString &expression, MyMarker *marker,
                        VariableListBuilder *builder);
    void describeValue(const QString &label, const QString &expression, VobjType *type, VariableListBuilder *builder,
                       MyMarker *marker);
    void describeArray(const QString &label, const QString &expression, VobjType *array, VariableListBuilder *builder,
                       MyMarker *marker);
    void describePointer(const QString &label, const QString &expression, VobjPtrType *pointer,
                         VariableListBuilder *builder, MyMarker *marker);
    void describeStruct(const QString &label, const QString &expression, VobjStrucType *structure,
                        VariableListBuilder *builder, MyMarker *marker, bool arrow, const QString &locationOverride);

    VobjType *addressType() const { return m_addressType; }
    bool isBigEndian() const { return m_bigEndian; }
    int intSize() const { return m_intSize; }
    // Forgets every marker made so far; values that refer to them must be gone.
    void releaseMarkers();

private:
    MyMarker *requireMyMarker(MarkerType *marker) const;
    MyMarker *newMarker(int space, uint64_t address, int offset, int size, int bitOffset, int bitSize, VobjType *type);
    void dereference(MyMarker *marker);
    void readSpace(int space, uint32_t address, int length, uint8_t *buffer);
    void writeSpace(int space, uint32_t address, int length, const uint8_t *buffer);
    VobjType *builtIn(const char *name, int kind, int size);

    bool m_bigEndian;
    int m_intSize;
    std::unique_ptr<MemoryArena> m_typeArena;
    std::unique_ptr<MemoryArena> m_declarationArena;
    bool m_registerLayout = false;

    VobjType *m_addressType = nullptr;
    VobjType *m_threeByteType = nullptr;
    VobjType *m_charType = nullptr;
    VobjType *m_signedCharType = nullptr;
    VobjType *m_unsignedCharType = nullptr;
    VobjType *m_shortType = nullptr;
    VobjType *m_unsignedShortType = nullptr;
    VobjType *m_intType = nullptr;
    VobjType *m_unsignedIntType = nullptr;
    VobjType *m_longType = nullptr;
    VobjType *m_unsignedLongType = nullptr;
    VobjType *m_longLongType = nullptr;
    VobjType *m_unsignedLongLongType = nullptr;
    VobjType *m_floatType = nullptr;
    VobjType *m_doubleType = nullptr;

    std::vector<std::unique_ptr<MemoryBlockInterface>> m_storage;
    std::vector<int> m_storageStarts;
    std::vector<std::unique_ptr<MyMarker>> m_markers;
};
