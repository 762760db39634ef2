// Assembler operands as expression trees of the object model: precedence by token-kind
// ranges, word operators, prefix byte and half-word selectors, sizes, types and casts.
#include "toolchain/assembler/Assembler.h"

#include <algorithm>
#include <cstdio>

namespace {

int binaryOperatorFor(int kind)
{
    switch (kind) {
    case TokStar: return VobjOpMul;
    case TokSlash: return VobjOpDiv;
    case TokPercent: return VobjOpMod;
    case TokPlus: return VobjOpAdd;
    case TokMinus: return VobjOpSub;
    case TokShl: return VobjOpShl;
    case TokShr: return VobjOpShr;
    case TokAshr: return VobjOpAshr;
    case TokLess: return VobjOpLt;
    case TokLessEqual: return VobjOpLe;
    case TokGreater: return VobjOpGt;
    case TokGreaterEqual: return VobjOpGe;
    case TokAssign:
    case TokEqual: return VobjOpEq;
    case TokNotEqual: return VobjOpNe;
    case TokAmpersand: return VobjOpAnd;
    case TokCaret: return VobjOpXor;
    case TokBar: return VobjOpOr;
    case TokLogicalAnd: return VobjOpLogicalAnd;
    case TokLogicalOr: return VobjOpLogicalOr;
    default:
        std::printf("can't handle token %d\n", kind);
        return 0;
    }
}

// The binary operators of level L (0 loosest, 9 tightest) are the token kinds from 300 - 30 L
// to 330 - 30 L; a kind on the border of two levels belongs to the tighter one.
int binaryLevelOf(int kind)
{
    if (kind < 30 || kind > 330)
        return -1;
    return std::min(9, (330 - kind) / 30);
}

} // namespace

VobjExpr *Assembler::newConstant(int64_t value)
{
    return new VobjConstExpr(value);
}

// Types ride in the expression's own type slot; every node handed out here is fresh, so
// giving it a type changes nothing else and nothing of it reaches the object file.
VobjExpr *Assembler::typed(VobjExpr *expr, VobjType *type)
{
    if (expr && expr->objectClass() != VobjClass::RegisterExpr)
        expr->type = type;
    return expr;
}

VobjExpr *Assembler::parseExpression()
{
    if (m_expressionDepth == 0)
        m_expressionAbandoned = false;
    return parseBinary(0);
}

namespace {

struct ExpressionLevel {
    int &depth;
    ~ExpressionLevel() { --depth; }
};

} // namespace

bool Assembler::enterExpressionLevel()
{
    if (m_expressionDepth < maxExpressionDepth)
        return true;
    if (!m_expressionAbandoned)
        reader.error() << "exceeded expression nesting level limit " << maxExpressionDepth << '\n';
    m_expressionAbandoned = true;
    reader.skipRestOfLine();
    return false;
}

// The operators of `level` and tighter, all left-associative, by precedence climbing: an
// operand followed by no operator (most of them) costs one look at the token, not a descent
// through every level.
VobjExpr *Assembler::parseBinary(int level)
{
    VobjExpr *left = parsePrimary();
    for (;;) {
        applyWordOperator();
        const int kind = tok();
        const int operatorLevel = binaryLevelOf(kind);
        if (operatorLevel < level)
            return left;
        next();
        VobjExpr *right = parseBinary(operatorLevel + 1);
        const int code = binaryOperatorFor(kind);
        if (code)
            left = vobjFoldBinary(code, left, right);
    }
}

VobjExpr *Assembler::currentLocation()
{
    if (!statementMarker) {
        statementMarker = new VobjMarker;
        appendItem(statementMarker);
    }
    return new VobjMarkerExpr(statementMarker);
}

VobjExpr *Assembler::sectionBound(const char *prefix, VobjName section)
{
    VobjSymbol *symbol = enterNewSymbol(vobjIntern(std::string(prefix) + vobjNameText(section)));
    return new VobjSymbolExpr(symbol);
}

VobjExpr *Assembler::parsePrimary()
{
    if (!enterExpressionLevel())
        return newConstant(0);
    ++m_expressionDepth;
    const ExpressionLevel level{m_expressionDepth};
    applyWordOperator();
    const int kind = tok();
    VobjExpr *result = nullptr;
    const auto selector = [&](int64_t shift, int64_t mask) {
        next();
        VobjExpr *operand = parsePrimary();
        return vobjFoldBinary(VobjOpAnd, vobjFoldBinary(VobjOpShr, operand, newConstant(shift)), newConstant(mask));
    };
    const auto parenthesisedName = [&](VobjName *name) {
        next();
        const bool paren = tok() == TokLParen;
        if (paren)
            next();
        if (tok() != TokIdentifier) {
            reader.error() << "identifier expected\n";
            return false;
        }
        *name = reader.tokenName();
        next();
        if (paren) {
            if (tok() == TokRParen)
                next();
            else
                reader.error() << ") expected\n";
        }
        return true;
    };
    m_lastPrimaryName = nullptr;
    switch (kind) {
    case TokEndOfLine:
    case TokEndOfInput:
    case TokWhiteSpace:
        reader.error() << "expression required\n";
        return newConstant(0);
    case TokInteger:
        result = newConstant(int64_t(uint32_t(reader.tokenNumber())));
        next();
        break;
    case TokString: {
        uint32_t value = 0;
        for (char c : reader.tokenText())
            value = value * 256 + uint32_t(int32_t(int8_t(c)));
        result = newConstant(int64_t(value));
        next();
        break;
    }
    case TokDefined: {
        VobjName name = nullptr;
        if (!parenthesisedName(&name))
            return newConstant(0);
        result = newConstant(currentModule->findSymbol(name) ? 1 : 0);
        break;
    }
    case TokHigh:
    case TokGreater:
        result = selector(8, 255);
        break;
    case TokLow:
    case TokLess: {
        next();
        result = vobjFoldBinary(VobjOpAnd, parsePrimary(), newConstant(255));
        break;
    }
    case TokUHalf:
    case TokShr:
        result = selector(16, 0xFFFF);
        break;
    case TokLHalf:
    case TokShl:
        next();
        result = vobjFoldBinary(VobjOpAnd, parsePrimary(), newConstant(0xFFFF));
        break;
    case TokDollar:
        next();
        result = currentLocation();
        break;
    case TokSizeof: {
        next();
        VobjExpr *operand = parsePrimary();
        const VobjName name = m_lastPrimaryName;
        if (operand && operand->type) {
            result = newConstant(operand->type->size);
        } else if (name && currentModule->findSectionInfo(name)) {
            result = vobjFoldBinary(VobjOpSub, sectionBound("___end_", name), sectionBound("___begin_", name));
        } else {
            reader.error() << "SIZEOF requires a typed expression or section name\n";
            result = newConstant(1);
        }
        return result;
    }
    case TokStartof:
    case TokEndof: {
        VobjName name = nullptr;
        if (!parenthesisedName(&name))
            return newConstant(0);
        if (!currentModule->findSectionInfo(name)) {
            reader.error() << "unknown section " << vobjNameView(name) << '\n';
            return newConstant(0);
        }
        result = sectionBound(kind == TokStartof ? "___begin_" : "___end_", name);
        break;
    }
    case TokTilde:
        next();
        result = vobjFoldBinary(VobjOpXor, newConstant(0xFFFFFFFF), parsePrimary());
        break;
    case TokBang:
        next();
        result = vobjFoldBinary(VobjOpEq, newConstant(0), parsePrimary());
        break;
    case TokMinus:
        next();
        result = vobjFoldBinary(VobjOpSub, newConstant(0), parsePrimary());
        break;
    case TokPlus:
        next();
        result = parsePrimary();
        break;
    case TokIdentifier: {
        const VobjName name = reader.tokenName();
        result = symbolReference(name);
        next();
        if (result->objectClass() == VobjClass::RegisterExpr) {
            reader.error() << "register is illegal in an expression\n";
            result = newConstant(0);
        }
        result = parsePostfix(result);
        m_lastPrimaryName = name;
        return result;
    }
    case TokLParen:
        next();
        result = parseExpression();
        if (tok() == TokRParen)
            next();
        else if (!m_expressionAbandoned)
            reader.error() << "')' expected\n";
        break;
    default:
        reader.error() << "expression expected\n";
        return newConstant(0);
    }
    return parsePostfix(result);
}

VobjExpr *Assembler::parsePostfix(VobjExpr *expr)
{
    for (;;) {
        if (tok() == TokLBracket) {
            next();
            VobjType *type = expr->type;
            VobjExpr *index = parseExpression();
            int64_t value = 0;
            if (!type) {
                reader.error() << "no type information for array indexing\n";
            } else if (!type->isArray()) {
                reader.error() << "indexed value is not an array\n";
            } else if (!isAbsolute(index, &value)) {
                reader.error() << "absolute assemble-time constant required for array index\n";
            } else {
                VobjType *element = type->elementType();
                expr = typed(vobjFoldBinary(VobjOpAdd, expr, newConstant(value * element->size)), element);
            }
            if (tok() == TokRBracket)
                next();
            else if (!m_expressionAbandoned)
                reader.error() << "expected ']'\n";
        } else if (tok() == TokFieldDot) {
            next();
            if (tok() != TokIdentifier) {
                reader.error() << "identifier required after '.' for field selection\n";
                return expr;
            }
            const VobjName fieldName = reader.tokenName();
            if (!expr->type) {
                reader.error() << "no type information for field selection\n";
            } else if (VobjField *field = expr->type->findMember(fieldName)) {
                const auto *dynamic = vobjCast<VobjDynamicField>(field);
                const int64_t offset = dynamic ? dynamic->bitOffset / 8 : 0;
                expr = typed(vobjFoldBinary(VobjOpAdd, expr, newConstant(offset)), field->type);
            } else {
                reader.error() << "field " << vobjNameView(fieldName) << " does not exist in type "
                               << vobjNameView(expr->type->name()) << '\n';
            }
            next();
        } else if (tok() == TokDoubleColon) {
            next();
            VobjType *type = parseType();
            // A cast gives a copy the type, so a node someone else holds keeps its own.
            expr = typed(expr->objectClass() == VobjClass::BinaryExpr ? expr : rebindExpression(expr), type);
        } else {
            return expr;
        }
    }
}

VobjExpr *Assembler::symbolReference(VobjName name)
{
    VobjSymbol *symbol = lookupSymbol(name);
    if (!symbol)
        symbol = enterNewSymbol(name);
    if (symbol->value && symbol->value->objectClass() == VobjClass::RegisterExpr)
        return symbol->value;
    auto *expr = new VobjSymbolExpr(symbol);
    expr->type = symbol->type;
    return expr;
}

int Assembler::registerNumber(VobjName name) const
{
    const VobjSymbol *symbol = lookupSymbol(name);
    if (symbol && symbol->value && symbol->value->objectClass() == VobjClass::RegisterExpr)
        return static_cast<VobjRegisterExpr *>(symbol->value)->registerNumber;
    return -1;
}

int Assembler::parseRegister()
{
    if (tok() == TokIdentifier) {
        const int number = registerNumber(reader.tokenName());
        if (number >= 0) {
            next();
            return number;
        }
    }
    reader.error() << "register expected\n";
    return 0;
}

VobjExpr *Assembler::parseRegisterOrExpression()
{
    // One look-up for the register operands that make most of a program's operands.
    if (tok() == TokIdentifier) {
        const VobjSymbol *symbol = lookupSymbol(reader.tokenName());
        if (symbol && symbol->value && symbol->value->objectClass() == VobjClass::RegisterExpr) {
            VobjExpr *value = symbol->value;
            next();
            return value;
        }
    }
    return parseExpression();
}

void Assembler::parseExpressionList(std::vector<VobjExpr *> &list, bool explode)
{
    list.clear();
    for (;;) {
        if (explode && tok() == TokString) {
            for (char c : reader.tokenText())
                list.push_back(newConstant(int64_t(int8_t(c))));
            next();
            // A string followed by an operator is an ordinary operand ("AB"+1).
        } else {
            list.push_back(parseExpression());
        }
        if (tok() != TokComma)
            return;
        next();
    }
}

VobjType *Assembler::builtinType(const char *name)
{
    const auto it = typeTable.find(vobjIntern(name));
    return it == typeTable.end() ? nullptr : it->second;
}

VobjType *Assembler::arrayOf(VobjType *element, int32_t count)
{
    if (count <= 1)
        return element;
    return new VobjArrayType(element, count);
}

VobjType *Assembler::parseType()
{
    VobjType *type = builtinType("BYTE");
    if (tok() != TokIdentifier) {
        reader.error() << "type identifier expected\n";
    } else {
        const auto it = typeTable.find(reader.tokenName());
        if (it == typeTable.end())
            reader.error() << "type " << vobjNameView(reader.tokenName()) << " not defined\n";
        else
            type = it->second;
        next();
    }
    static const VobjName ptrName = vobjIntern("PTR");
    for (;;) {
        if (tok() == TokLBracket) {
            type = parseArraySuffix(type);
        } else if (tok() == TokIdentifier && reader.tokenName() == ptrName) {
            type = new VobjPtrType(type, 2);
            next();
        } else {
            return type;
        }
    }
}

VobjType *Assembler::parseArraySuffix(VobjType *element)
{
    if (!enterExpressionLevel())
        return element;
    ++m_expressionDepth;
    const ExpressionLevel level{m_expressionDepth};
    next(); // '['
    VobjExpr *countExpr = parseExpression();
    if (m_expressionAbandoned)
        return element;
    int64_t count = 1;
    if (!isAbsolute(countExpr, &count)) {
        reader.error() << "absolute assemble-time constant required for array size\n";
        count = 1;
    } else if (count > 32767) {
        reader.error() << "too many array elements\n";
        count = 1;
    } else if (count <= 0) {
        reader.error() << "arrays must have strictly positive size\n";
        count = 1;
    }
    if (tok() == TokRBracket)
        next();
    else if (!m_expressionAbandoned)
        reader.error() << "expected ']'\n";
    // T[2][3] is two arrays of three T: a further suffix applies to the element first.
    if (tok() == TokLBracket)
        element = parseArraySuffix(element);
    return arrayOf(element, int32_t(count));
}

bool Assembler::isAbsolute(VobjExpr *expr, int64_t *value)
{
    if (!expr)
        return true;
    const VobjValue v = expr->evaluate();
    if (v.undefined || v.section)
        return false;
    if (value)
        *value = v.value;
    return true;
}

bool Assembler::requireAbsolute(VobjExpr *expr, const std::string &what)
{
    if (!expr || isAbsolute(expr))
        return true;
    const VobjValue v = expr->evaluate();
    std::string cause = v.message;
    if (cause.empty())
        cause = v.section ? "relocatable value" : "value not known";
    reader.error() << "absolute constant required for " << what << " (cause: " << cause << ")\n";
    return false;
}

VobjExpr *Assembler::rebindExpression(VobjExpr *expr)
{
    if (!expr)
        return nullptr;
    switch (expr->objectClass()) {
    case VobjClass::ConstExpr:
        return typed(newConstant(static_cast<VobjConstExpr *>(expr)->value), expr->type);
    case VobjClass::BinaryExpr: {
        auto *b = static_cast<VobjBinaryExpr *>(expr);
        return new VobjBinaryExpr(b->code, rebindExpression(b->left), rebindExpression(b->right));
    }
    case VobjClass::SymbolExpr: {
        VobjSymbol *old = static_cast<VobjSymbolExpr *>(expr)->symbol;
        VobjSymbol *now = currentModule->findSymbol(old->name());
        // A name that was removed since keeps the symbol it had.
        return typed(new VobjSymbolExpr(now ? now : old), expr->type);
    }
    case VobjClass::MarkerExpr:
        return typed(new VobjMarkerExpr(static_cast<VobjMarkerExpr *>(expr)->marker), expr->type);
    default:
        return expr; // registers are never changed and may be shared
    }
}
