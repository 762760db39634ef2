// Expression trees of object code: values that stay symbolic until the linker places
// the labels, with their evaluation, the reader's constant folding and their text.
#pragma once

#include "objfile/VobjObject.h"

class VobjMarker;

// Operator codes of the object format.
enum : int {
    VobjOpAdd = 11,
    VobjOpSub = 12,
    VobjOpMul = 13,
    VobjOpDiv = 14,
    VobjOpMod = 15,
    VobjOpAnd = 16,
    VobjOpOr = 17,
    VobjOpXor = 18,
    VobjOpShl = 19,
    VobjOpShr = 20,
    VobjOpEq = 21,
    VobjOpNe = 22,
    VobjOpGt = 23,
    VobjOpLt = 24,
    VobjOpGe = 25,
    VobjOpLe = 26,
    VobjOpLogicalAnd = 27,
    VobjOpLogicalOr = 28,
    VobjOpAshr = 85,
    VobjOpPair = 94,
    VobjOpWordAddress = 105,
};

// Asked of every code the reader meets, so it is inline.
constexpr bool vobjIsOperatorCode(int code)
{
    return (code >= VobjOpAdd && code <= VobjOpLogicalOr) || code == VobjOpAshr || code == VobjOpPair
        || code == VobjOpWordAddress;
}

// Text printed between the operands, null for the codes printed otherwise.
const char *vobjOperatorText(int code);

// The arithmetic of one operator on two absolute values. Returns the error message
// ("division by zero", "modulus by zero") or null; on error the result is left.
const char *vobjApplyOperator(int code, int64_t left, int64_t right, int64_t *result);

// Name of a processor register for printing (the MSP430 names, the only processor).
std::string vobjRegisterName(int32_t number);

class VobjExpr : public VobjObject {
public:
    using VobjObject::VobjObject;
    static bool classOf(VobjClass c) { return c >= VobjClass::ConstExpr && c <= VobjClass::RegisterExpr; }

    virtual bool isConstant() const { return false; }
    virtual bool equals(const VobjExpr *other) const = 0;
    VobjValue evaluate() override = 0;
    virtual std::string text() = 0;

    // Of symbol expressions only: set while the symbol is being evaluated, so that a cycle
    // ends here. First, so that it takes a byte the object has to spare.
    bool busy = false;
    VobjType *type = nullptr;
};

// The value field of what expr->evaluate() answers (0 when the result is undefined). Layout
// asks it of every jump on every pass: a chain of symbols that ends at a label or a constant
// is followed without building a result at each step, anything else is evaluated.
int64_t vobjValueOf(VobjExpr *expr);

// An expression's text in listings and instruction texts, "???" where there is none.
inline std::string exprText(VobjExpr *expr)
{
    return expr ? expr->text() : std::string("???");
}

class VobjConstExpr : public VobjExpr {
public:
    explicit VobjConstExpr(int64_t value) : VobjExpr(VobjClass::ConstExpr), value(value) {}
    static bool classOf(VobjClass c) { return c == VobjClass::ConstExpr; }

    bool isConstant() const override { return true; }
    bool equals(const VobjExpr *other) const override;
    VobjValue evaluate() override;
    std::string text() override;

    int64_t value;
};

class VobjBinaryExpr : public VobjExpr {
public:
    VobjBinaryExpr(int code, VobjExpr *left, VobjExpr *right)
        : VobjExpr(VobjClass::BinaryExpr), code(code), left(left), right(right) {}
    static bool classOf(VobjClass c) { return c == VobjClass::BinaryExpr; }

    bool equals(const VobjExpr *other) const override;
    VobjValue evaluate() override;
    std::string text() override;
    void markReached(bool value, VobjMarkWalk &walk) override;

    int code;
    VobjExpr *left;
    VobjExpr *right;
};

class VobjSymbolExpr : public VobjExpr {
public:
    explicit VobjSymbolExpr(VobjSymbol *symbol) : VobjExpr(VobjClass::SymbolExpr), symbol(symbol) {}
    static bool classOf(VobjClass c) { return c == VobjClass::SymbolExpr; }

    bool equals(const VobjExpr *other) const override;
    VobjValue evaluate() override;
    std::string text() override;
    void markReached(bool value, VobjMarkWalk &walk) override;

    VobjSymbol *symbol;
};

class VobjMarkerExpr : public VobjExpr {
public:
    explicit VobjMarkerExpr(VobjMarker *marker) : VobjExpr(VobjClass::MarkerExpr), marker(marker) {}
    static bool classOf(VobjClass c) { return c == VobjClass::MarkerExpr; }

    bool equals(const VobjExpr *other) const override;
    VobjValue evaluate() override;
    std::string text() override;
    void markReached(bool value, VobjMarkWalk &walk) override;
    // A reference to a label may be named in a file, and its evaluation says the name.
    VobjName name() override { return m_name; }
    void setName(VobjName name) override { m_name = name; }

    VobjMarker *marker;

private:
    VobjName m_name = nullptr;
};

class VobjRegisterExpr : public VobjExpr {
public:
    explicit VobjRegisterExpr(int32_t registerNumber)
        : VobjExpr(VobjClass::RegisterExpr), registerNumber(registerNumber) {}
    static bool classOf(VobjClass c) { return c == VobjClass::RegisterExpr; }

    bool equals(const VobjExpr *) const override { return false; }
    VobjValue evaluate() override { return VobjValue(); }
    std::string text() override { return vobjRegisterName(registerNumber); }

    int32_t registerNumber;
};

// The expression for an operator code read from a file: two constants fold to one, and
// an addition of a constant to an addition with a constant addend is reassociated.
VobjExpr *vobjFoldBinary(int code, VobjExpr *left, VobjExpr *right);
