// The C types of mccomp's front end: one hash-consed record per type, compared by identity,
// built from the target's metrics, with the constructors, queries and the text of %t.
#pragma once

#include <cstdint>
#include <string>

class Compilation;
struct InternedName;
struct SymbolEntry;
struct TypedefLink;

// Type kinds reuse the token codes of the keywords that introduce them, so %k prints them.
enum TypeKind : int {
    KindFloat = 1,
    KindSigned = 5,
    KindUnsigned = 6,
    KindPointer = 7,
    KindComplex = 8,
    KindVoid = 9,
    KindDoubleComplex = 10,  // only while declaration specifiers are collected
    KindStruct = 11,
    KindUnion = 12,
    KindFunction = 13,
    KindArray = 14,
    KindEnum = 15,
    KindConst = 17,
    KindVolatile = 18,
    KindRestrict = 19,
    KindThread = 20,
    KindCodeSpace = 996,
    KindUnaligned = 997,
    KindPacked = 998,
};

struct CType {
    int kind;
    CType *base;
    int align;
    int size;  // 0: incomplete
    SymbolEntry *tag;
    unsigned char oldStyle;
    CType **params;  // null-terminated; a final void entry marks "..."
    CType *hashNext;
    TypedefLink *typedefNames;
};

// A member of a struct or union; position is the 1-based number of the field's lowest bit
// in its storage unit, 0 for an ordinary member.
struct Field {
    const InternedName *name;
    CType *type;
    int offset;
    int width;
    int position;
    Field *next;
};

// Tag symbol flags.
enum TagFlags { TagHasConst = 1, TagHasVolatile = 2, TagPacked = 4 };

struct CTypeHandles {
    CType *charType, *signedCharType, *unsignedCharType, *shortType, *unsignedShortType;
    CType *intType, *unsignedType, *longType, *unsignedLongType, *longLongType,
        *unsignedLongLongType;
    CType *floatType, *doubleType, *longDoubleType;
    CType *floatComplexType, *doubleComplexType, *longDoubleComplexType;
    CType *voidType, *voidPointerType, *functionPointerType, *charPointerType;
    CType *wideCharType, *sizeType, *pointerUnsignedType, *pointerSignedType;
    SymbolEntry *pointerLimits;  // the pseudo type name "T*"
};

CType *makeType(Compilation &comp, int kind, CType *base, int size, int align, SymbolEntry *tag);
void initTypes(Compilation &comp);
void resetTypes(Compilation &comp);  // for a new translation unit
CType *pointerTo(Compilation &comp, CType *t);
CType *pointeeOf(Compilation &comp, CType *t);
CType *arrayOf(Compilation &comp, CType *t, long count, int align);
CType *arrayToPointer(Compilation &comp, CType *t);
CType *functionOf(Compilation &comp, CType *result, CType **params, bool oldStyle);
CType *returnTypeOf(Compilation &comp, CType *t);
CType *qualify(Compilation &comp, int qualifier, CType *t);
bool hasQualifier(const CType *t, int qualifier);
inline CType *unqualified(CType *t);
CType *promoteType(Compilation &comp, CType *t);
int operatorSuffix(Compilation &comp, const CType *t);
// The operator code of a generic operation on a value of type t.
inline int makeOp(Compilation &comp, int genericCode, const CType *type)
{
    return (genericCode + operatorSuffix(comp, type)) & 0x3FF;
}
bool sameType(Compilation &comp, const CType *t1, const CType *t2, bool fuzzyArrays);
CType *compositeType(Compilation &comp, CType *t1, CType *t2);
void removeTypes(Compilation &comp, int level);
std::string typeToText(Compilation &comp, const CType *t, const std::string &inner = std::string());
void printType(Compilation &comp, const CType *t);

// Queries; qualifiers are looked through unless said otherwise.
inline bool isQualifierKind(int kind) { return kind > 16; }
// Inline: nearly every step of the code generator looks through qualifiers to a size or a kind.
inline CType *unqualified(CType *t)
{
    while (t && isQualifierKind(t->kind))
        t = t->base;
    return t;
}
inline const CType *unqualifiedConst(const CType *t)
{
    while (t && isQualifierKind(t->kind))
        t = t->base;
    return t;
}
bool isInteger(const CType *t);
bool isArithmetic(const CType *t);
bool isScalar(const CType *t);
bool isRealArithmetic(const CType *t);
bool isFloating(const CType *t);
bool isPointer(const CType *t);
bool isFunction(const CType *t);
bool isArray(const CType *t);
bool isStructOrUnion(const CType *t);
bool isEnum(const CType *t);
bool isComplex(const CType *t);
bool isPackedStruct(const CType *t);
bool isChar(const CType *t);
bool isVoid(const CType *t);
bool isVoidPointer(const CType *t);
bool isUnsignedType(const CType *t);
bool isVariadic(Compilation &comp, const CType *t);
bool hasPrototype(const CType *t);
Field *fieldOf(const CType *t, const InternedName *name);
// Limits of a basic (or enum) type, from its type-name symbol.
std::int64_t typeMinimum(Compilation &comp, const CType *t);
std::uint64_t typeMaximum(Compilation &comp, const CType *t);
// Limits as doubles, for floating types (and integers converted).
double floatMaximum(Compilation &comp, const CType *t);
