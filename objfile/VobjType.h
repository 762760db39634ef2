// C-level debug types carried by object files for the debugger: their classes, sizes,
// structure members, function signatures and the names computed for unnamed types.
#pragma once

#include "objfile/VobjExpr.h"

class VobjField;

// Simple-type kinds; they are also the codes that create the types.
enum : int32_t {
    VobjTypeChar = 57,
    VobjTypeSigned = 58,
    VobjTypeUnsigned = 59,
};

// Pointer representations.
enum : int32_t {
    VobjPtrRepDefault = 110,
    VobjPtrRepAlternate = 111,
};

class VobjType : public VobjObject {
public:
    VobjType(VobjClass c, int32_t size) : VobjObject(c), size(size) {}
    static bool classOf(VobjClass c) { return c >= VobjClass::SimpleType && c <= VobjClass::QualifiedType; }

    // The stored name, or the computed one, interned and stored on first request.
    VobjName name() override;
    VobjName storedName() const { return m_name; }
    void setName(VobjName name) override { m_name = name; }

    virtual VobjField *findMember(VobjName) { return nullptr; }
    bool isSimple() const { return objectClass() == VobjClass::SimpleType; }
    bool isFloat() const { return objectClass() == VobjClass::FloatType; }
    bool isArray() const { return objectClass() == VobjClass::ArrayType; }
    bool isCountedArray() const { return objectClass() == VobjClass::CountedArrayType; }
    bool isStruc() const { return objectClass() == VobjClass::StrucType; }
    bool isPointer() const { return objectClass() == VobjClass::PtrType; }
    bool isQualified() const { return objectClass() == VobjClass::QualifiedType; }
    bool isFunction() const
    {
        return objectClass() == VobjClass::FunctionType || objectClass() == VobjClass::MemberFunctionType;
    }
    bool isMemberFunction() const { return objectClass() == VobjClass::MemberFunctionType; }
    virtual VobjType *elementType() const { return nullptr; }

protected:
    VobjName m_name = nullptr;

public:
    int32_t size;

protected:
    // The text of the computed name.
    virtual std::string computeName() = 0;
    // Name of another type while this one computes its own: "?" for a type already being
    // named (a structure that reaches itself) or nested beyond reason, "?" for none.
    static std::string nameOf(VobjType *type);

private:
    int m_namingLevel = 0; // nesting level while this type computes its name
    // A name that holds a "?" for a type outside this one, kept for the rest of the
    // outermost computation that made it.
    VobjName m_provisional = nullptr;
    int m_provisionalCut = 0;
    unsigned m_provisionalGeneration = 0;
};

class VobjSimpleType : public VobjType {
public:
    VobjSimpleType(int32_t typeKind, int32_t size) : VobjType(VobjClass::SimpleType, size), typeKind(typeKind) {}
    static bool classOf(VobjClass c) { return c == VobjClass::SimpleType; }
    int32_t typeKind;

protected:
    std::string computeName() override;
};

class VobjFloatType : public VobjType {
public:
    explicit VobjFloatType(int32_t size) : VobjType(VobjClass::FloatType, size) {}
    static bool classOf(VobjClass c) { return c == VobjClass::FloatType; }

protected:
    std::string computeName() override;
};

class VobjUntypedType : public VobjType {
public:
    explicit VobjUntypedType(int32_t size) : VobjType(VobjClass::UntypedType, size) {}
    static bool classOf(VobjClass c) { return c == VobjClass::UntypedType; }

protected:
    std::string computeName() override { return "VOID"; }
};

class VobjPtrType : public VobjType {
public:
    VobjPtrType(VobjType *target, int32_t size) : VobjType(VobjClass::PtrType, size), target(target) {}
    static bool classOf(VobjClass c) { return c == VobjClass::PtrType; }

    VobjType *target;
    int32_t representation = VobjPtrRepDefault;

protected:
    std::string computeName() override;
};

class VobjArrayType : public VobjType {
public:
    VobjArrayType(VobjType *element, int32_t count);
    static bool classOf(VobjClass c) { return c == VobjClass::ArrayType; }
    VobjType *elementType() const override { return element; }

    VobjType *element;
    int32_t count;

protected:
    std::string computeName() override;
};

class VobjCountedArrayType : public VobjType {
public:
    VobjCountedArrayType(VobjType *element, int32_t count, VobjType *second)
        : VobjType(VobjClass::CountedArrayType, element ? element->size : 0), second(second), count(count),
          element(element) {}
    static bool classOf(VobjClass c) { return c == VobjClass::CountedArrayType; }
    VobjType *elementType() const override { return element; }

    VobjType *second;
    int32_t count;
    VobjType *element;

protected:
    std::string computeName() override;
};

class VobjStrucType : public VobjType {
public:
    explicit VobjStrucType(int32_t size) : VobjType(VobjClass::StrucType, size) {}
    static bool classOf(VobjClass c) { return c == VobjClass::StrucType; }

    VobjField *findMember(VobjName name) override;
    void addMember(VobjField *field) { members.push_back(field); }

    VobjList<VobjField *> members;

protected:
    std::string computeName() override;
};

class VobjFunctionType : public VobjType {
public:
    VobjFunctionType() : VobjType(VobjClass::FunctionType, 0) {}
    static bool classOf(VobjClass c) { return c == VobjClass::FunctionType || c == VobjClass::MemberFunctionType; }

    void addParameter(VobjSymbol *symbol) { inputs.push_back(symbol); }
    void addOutput(VobjSymbol *symbol) { outputs.push_back(symbol); }

    VobjList<VobjSymbol *> inputs;
    VobjList<VobjSymbol *> outputs;
    // Not interpreted by the model; the second is the offset from the return-address slot
    // to the saved registers, the third the mask of saved registers (bit n = Rn).
    int32_t attributes[3] = {0, 0, 0};

protected:
    VobjFunctionType(VobjClass c) : VobjType(c, 0) {}
    std::string computeName() override;
    std::string signatureName();
};

class VobjMemberFunctionType : public VobjFunctionType {
public:
    explicit VobjMemberFunctionType(VobjType *classType)
        : VobjFunctionType(VobjClass::MemberFunctionType), classType(classType) {}
    static bool classOf(VobjClass c) { return c == VobjClass::MemberFunctionType; }

    VobjType *classType;

protected:
    std::string computeName() override;
};

// Memory-space qualifier codes.
enum : int32_t {
    VobjQualifierFirst = 106,
    VobjQualifierLast = 109,
    VobjQualifierThreadLocal = 114,
};

class VobjQualifiedType : public VobjType {
public:
    // The name is the base's name at this moment; a later rename of the base leaves it.
    VobjQualifiedType(VobjType *base, int32_t qualifier);
    static bool classOf(VobjClass c) { return c == VobjClass::QualifiedType; }

    VobjType *base;
    uint8_t qualifier;

protected:
    std::string computeName() override { return nameOf(base); }
};

// A structure member; its header holds the member's type and name.
class VobjField : public VobjObject {
public:
    VobjField(VobjClass c, VobjName name, VobjType *memberType) : VobjObject(c), m_name(name)
    {
        type = memberType;
    }
    static bool classOf(VobjClass c) { return c == VobjClass::StaticField || c == VobjClass::DynamicField; }
    VobjName name() override { return m_name; }
    VobjName storedName() const { return m_name; }
    void setName(VobjName name) override { m_name = name; }

private:
    VobjName m_name;

public:
    VobjType *type = nullptr;
};

// The type of a symbol, an expression or a member; null for any other object, which has none.
inline VobjType *vobjTypeOf(VobjObject *object)
{
    if (auto *symbol = vobjCast<VobjSymbol>(object))
        return symbol->type;
    if (auto *expr = vobjCast<VobjExpr>(object))
        return expr->type;
    if (auto *field = vobjCast<VobjField>(object))
        return field->type;
    return nullptr;
}

class VobjStaticField : public VobjField {
public:
    VobjStaticField(VobjName name, VobjType *memberType, VobjExpr *address)
        : VobjField(VobjClass::StaticField, name, memberType), address(address) {}
    static bool classOf(VobjClass c) { return c == VobjClass::StaticField; }
    void markReached(bool value, VobjMarkWalk &walk) override;

    VobjExpr *address;
};

class VobjDynamicField : public VobjField {
public:
    VobjDynamicField(VobjName name, VobjType *memberType) : VobjField(VobjClass::DynamicField, name, memberType) {}
    static bool classOf(VobjClass c) { return c == VobjClass::DynamicField; }

    int32_t bitOffset = 0;
    int32_t bitWidth = 0;
};
