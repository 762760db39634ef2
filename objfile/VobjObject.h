// The root of the object model (objects, strings, symbols, evaluation results and the
// process-wide hooks a linking program fills); every other model class derives from here.
#pragma once

#include "objfile/VobjPool.h"

#include <vector>

class VobjObject;
class VobjType;
class VobjScope;
class VobjSection;
class VobjLocus;
class VobjExpr;
class VobjSymbol;
class VobjLinkResolver;

// What one marking walk carries from object to object: the linking program's resolver, if
// any, the source position of the item being marked, and the objects still to visit. A chain
// of calls through thousands of modules is as deep as it is long, so the walk keeps its own
// stack rather than the thread's.
struct VobjMarkWalk {
    struct Pending {
        VobjObject *object;
        VobjLocus *locus;
    };

    VobjLinkResolver *resolver = nullptr;
    VobjLocus *locus = nullptr;
    std::vector<Pending> pending;

    // Visits the object after the one being marked, and after every object that one
    // followed earlier, exactly where a call at this point would have; with the position
    // of the item being marked unless another is given.
    void follow(VobjObject *object)
    {
        if (object)
            pending.push_back({object, locus});
    }
    void follow(VobjObject *object, VobjLocus *at)
    {
        if (object)
            pending.push_back({object, at});
    }
};

// Run-time class of a model object. The reader tests operand kinds on every code, so the
// test is a byte compare rather than a dynamic_cast; subclasses of a class share its tag.
enum class VobjClass : uint8_t {
    Object,
    String,
    Symbol,
    Scope,
    Module,
    Section,
    Fragment,
    // expressions
    ConstExpr,
    BinaryExpr,
    SymbolExpr,
    MarkerExpr,
    RegisterExpr,
    // debug types
    SimpleType,
    FloatType,
    UntypedType,
    PtrType,
    ArrayType,
    CountedArrayType,
    StrucType,
    FunctionType,
    MemberFunctionType,
    QualifiedType,
    // structure members
    StaticField,
    DynamicField,
    // section items; the marker family comes first
    Marker,
    Filename,
    Locus,
    DefBytesInsn,
    DefAddrInsn,
    AlignInsn,
    OriginInsn,
    FillInsn,
    SpaceInsn,
    BreakInsn,
    LinkIf,
    EndLinkIf,
    LocalInsn,
    InitInsn,
    ResetLocusInsn,
    ProcessorInsn,
};

// Scope kinds; they are also the codes that create the scopes.
enum : int32_t {
    VobjScopeModule = 74,
    VobjScopeFunction = 75,
    VobjScopeBlock = 76,
    VobjScopeStructure = 77,
};

// The result of evaluating an expression; a fresh one is undefined with no message.
struct VobjValue {
    bool undefined = true;
    int64_t value = 0;
    int32_t codelet = -1;
    bool patchable = false;
    bool patched = false;
    std::string message;
    VobjSection *section = nullptr; // null for an absolute value
};

class VobjObject : public PoolObject {
public:
    explicit VobjObject(VobjClass objectClass) : m_class(objectClass) {}
    VobjObject(const VobjObject &) = delete;
    VobjObject &operator=(const VobjObject &) = delete;
    virtual ~VobjObject() = default;

    VobjClass objectClass() const { return m_class; }

    // Only the classes that are named (symbols, scopes, sections, labels, label references,
    // types and members) hold a name; types compute and intern one when they have none. A
    // name given any other object (an item, a constant) is never read nor written, and is
    // dropped: a link holds dozens of those objects for every module.
    virtual VobjName name() { return nullptr; }
    virtual void setName(VobjName name) { (void)name; }

    // Symbols record their first scope and enter its name map, scopes join their parent;
    // nothing else belongs to a scope.
    virtual void setScope(VobjScope *scope) { (void)scope; }

    // Sets the reachability mark and passes it on to what the object refers to, depth
    // first, in the order the object refers to them. A linking program passes its
    // resolver, which binds or reports each undefined symbol reached.
    void mark(bool value, VobjLinkResolver *resolver = nullptr);
    // One step of a marking walk: sets the object's own mark and hands what it refers to
    // to walk.follow, in order.
    virtual void markReached(bool value, VobjMarkWalk &walk)
    {
        (void)walk;
        marked = value;
    }

    // The value of a symbol (and of an expression, which overrides it); a plain object
    // has none.
    virtual VobjValue evaluate() { return VobjValue(); }

    // Items and fragments, most of a link's objects, have no name, type or scope: the classes
    // that do (symbols, expressions, scopes, members, labels) hold their own.

    // Writer bookkeeping (alias numbers and written flags belong to one writer run).
    int32_t number = 0;
    bool numbered : 1 = false;
    bool written : 1 = false;
    bool marked : 1 = false;

private:
    // Last, beside the flags' one byte: the object ends two bytes short of its last word, and
    // a subclass whose first members are bytes puts them there (a link holds dozens of
    // objects for every module).
    VobjClass m_class;
};

// Checked down-cast by run-time class; null for a null object or another class.
template <class T>
T *vobjCast(VobjObject *object)
{
    return object && T::classOf(object->objectClass()) ? static_cast<T *>(object) : nullptr;
}

// A text operand of the reader; the text may hold any byte values, NUL included.
class VobjString : public VobjObject {
public:
    VobjString(VobjName text, uint32_t length)
        : VobjObject(VobjClass::String), text(text), length(length) {}
    static bool classOf(VobjClass c) { return c == VobjClass::String; }

    VobjName text;
    uint32_t length;
};

class VobjSymbol : public VobjObject {
public:
    explicit VobjSymbol(VobjName name) : VobjObject(VobjClass::Symbol), m_name(name) {}
    static bool classOf(VobjClass c) { return c == VobjClass::Symbol; }

    VobjName name() override { return m_name; }
    VobjName storedName() const { return m_name; }
    void setName(VobjName name) override { m_name = name; }

    void markReached(bool value, VobjMarkWalk &walk) override;
    VobjValue evaluate() override;
    // Records the first scope only, and enters the symbol in that scope's name map.
    void setScope(VobjScope *newScope) override;

private:
    VobjName m_name;

public:
    VobjType *type = nullptr;
    VobjScope *scope = nullptr;
    // The two numbers side by side, before the pointers: a link holds dozens of symbols for
    // every module, so a symbol takes 72 bytes, not 80.
    int32_t codeletNumber = -1;
    int32_t patchNumber = -1;
    VobjExpr *value = nullptr; // null while undefined
    VobjLocus *locus = nullptr; // kind 101
    // A walk over the whole program (the linker's search for unreferenced labels) stamps the
    // symbols it has been through instead of keeping a set of them; stamps have 30 bits.
    uint32_t walkStamp : 30 = 0;
    bool patchable : 1 = false;
    bool patched : 1 = false;
};

// The stamps that walkStamp holds; a walk hands out values within it.
constexpr uint32_t VobjWalkStampMask = (uint32_t(1) << 30) - 1;

// What a linking program tells the object model while it links: the output section that a
// section name stands for, and what becomes of a symbol that marking reaches undefined.
class VobjLinkResolver {
public:
    virtual ~VobjLinkResolver() = default;
    virtual VobjSection *linkSection(VobjName name) = 0;
    // where: the source position of the item whose marking reached the symbol, or null.
    virtual void undefinedSymbol(VobjSymbol *symbol, VobjLocus *where) = 0;
};

// Deeply nested expressions and types come only from damaged files; beyond this depth the
// recursive walks stop and say so instead of exhausting the stack.
constexpr int VobjMaxNesting = 2000;

class VobjNestingGuard {
public:
    explicit VobjNestingGuard(int &depth) : m_depth(depth) { ++m_depth; }
    ~VobjNestingGuard() { --m_depth; }
    bool tooDeep() const { return m_depth > VobjMaxNesting; }

private:
    int &m_depth;
};
