// The expression grammar of mccomp: precedence climbing over the operator table, unary and
// postfix operators, primaries and the extension operators, each tree folded as it is built.
#include "toolchain/compiler/CParser.h"

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

int opFor(Compilation &comp, int genericCode, const CType *type)
{
    return (genericCode + operatorSuffix(comp, type)) & 0x3FF;
}

struct BinaryOperator {
    int precedence;
    int op;
    ExprTree *(*builder)(Compilation &, int, ExprTree *, ExprTree *);
};

BinaryOperator binaryOperator(int token)
{
    switch (token) {
    case 51: return {4, OR, logicalTree};
    case 50: return {5, AND, logicalTree};
    case 124: return {6, BOR, bitwiseTree};
    case 94: return {7, BXOR, bitwiseTree};
    case 38: return {8, BAND, bitwiseTree};
    case 97: return {9, MAX, minMaxTree};
    case 98: return {9, MIN, minMaxTree};
    case 53: return {10, EQ, equalityTree};
    case 54: return {10, NE, equalityTree};
    case 60: return {11, LT, compareTree};
    case 62: return {11, GT, compareTree};
    case 52: return {11, LE, compareTree};
    case 55: return {11, GE, compareTree};
    case 57: return {12, LSH, shiftTree};
    case 56: return {12, RSH, shiftTree};
    case 43: return {13, ADD, addTree};
    case 45: return {13, SUB, subtractTree};
    case 42: return {14, MUL, multiplyTree};
    case 47: return {14, DIV, multiplyTree};
    case 37: return {14, MOD, bitwiseTree};
    default: return {0, 0, nullptr};
    }
}

bool compoundCapable(int precedence)
{
    return (precedence >= 6 && precedence <= 8) || (precedence >= 12 && precedence <= 14);
}

// The store of an lvalue's address into the local that holds it for an update.
bool isAddressHold(const ExprTree *tree)
{
    return tree && generic(tree->op) == ASGN && tree->kids[0] &&
           generic(tree->kids[0]->op) == ADDRL && tree->kids[0]->symbol &&
           tree->kids[0]->symbol->generated;
}

// What is left of an expression whose value nobody uses. A postfix increment reads its
// operand again for the value it yields; without a user that read is not the program's,
// so it goes without the warning a dropped volatile read would give.
ExprTree *unusedValue(Compilation &comp, ExprTree *tree)
{
    if (tree && generic(tree->op) == RIGHT && isAddressHold(tree->kids[0]) && tree->kids[1]) {
        ExprTree *rest = unusedValue(comp, tree->kids[1]);
        if (!rest)
            return tree->kids[0];
        ExprTree *t = newTree(opFor(comp, RIGHT, rest->type), rest->type, tree->kids[0], rest);
        t->hasCall = hasCall(tree->kids[0]) || hasCall(rest);
        return t;
    }
    if (tree && generic(tree->op) == RIGHT && tree->kids[0] && tree->kids[1] &&
        generic(tree->kids[0]->op) == RIGHT && tree->kids[0]->kids[0] == tree->kids[1] &&
        tree->kids[0]->kids[1])
        tree = tree->kids[0]->kids[1];
    return removeNoEffect(comp, tree);
}

// Whether evaluating an address does more than compute it: an assignment, a call or a read
// of a volatile object. An operation the target does through a run-time routine (a row index
// times a row size that is no power of two, say) counts too: the code generator recognises an
// update of one location by the address's tree, and a routine's call in it never compares
// equal, so such an address is also computed once into a local pointer.
bool hasEffects(const ExprTree *tree, Interface &target)
{
    std::vector<const ExprTree *> stack{tree};
    while (!stack.empty()) {
        const ExprTree *t = stack.back();
        stack.pop_back();
        if (!t)
            continue;
        const int g = generic(t->op);
        if (t->hasCall || g == ASGN || g == CALL || g == ARG)
            return true;
        if (target.needsHelper(const_cast<ExprTree *>(t)))
            return true;
        if (g == INDIR && t->kids[0] && isPointer(t->kids[0]->type) &&
            hasQualifier(unqualified(t->kids[0]->type)->base, KindVolatile))
            return true;
        stack.push_back(t->kids[0]);
        stack.push_back(t->kids[1]);
    }
    return false;
}

ExprTree *comma(Compilation &comp, ExprTree *left, ExprTree *right)
{
    CType *type = right ? right->type : left->type;
    ExprTree *t = newTree(opFor(comp, RIGHT, type), type, left, right);
    t->hasCall = hasCall(left) || hasCall(right);
    return t;
}

// Stands for a member that could not be selected: an int object, so that an assignment
// to it does not add an "lvalue required" to the error already reported.
ExprTree *errorMember(Compilation &comp)
{
    return rvalueOf(comp, pointerConstant(comp, pointerTo(comp, comp.types.intType), 0));
}

bool isBitField(const ExprTree *t)
{
    return t && generic(t->op) == FIELD;
}

const CType *plainType(const CType *t)
{
    return unqualifiedConst(t);
}

} // namespace

bool CParser::enter()
{
    if (++m_depth <= maxDepth)
        return true;
    tooDeep();
    return false;
}

bool CParser::tooDeep()
{
    if (!m_tooDeepReported) {
        m_tooDeepReported = true;
        reportError(m_compilation, 8008);
    }
    // Nothing sensible can follow a construct this deep: the rest of the unit is dropped.
    m_lexer.abandon();
    return true;
}

ExprTree *CParser::bounded(ExprTree *tree)
{
    if (!tree || (tree->height <= maxTreeHeight && tree->size <= maxTreeSize))
        return tree;
    tooDeep();
    return integerConstant(m_compilation, m_compilation.types.intType, 0);
}

bool CParser::isTypedefName() const
{
    if (token() != TokIdentifier)
        return false;
    SymbolEntry *s = findSymbol(m_lexer.value().name, m_compilation.scopes.identifiers);
    return s && s->storageClass == StorageTypedef;
}

bool CParser::isTypeStart() const
{
    return tokenClass(token()) == ClassTypeSpecifier || token() == TokPacked || isTypedefName();
}

ExprTree *CParser::parseExpression(int follow)
{
    ExprTree *t = parseAssignment(0);
    while (token() == TokComma) {
        next();
        ExprTree *r = decay(m_compilation, parseAssignment(0));
        t = bounded(comma(m_compilation, unusedValue(m_compilation, valueOf(m_compilation, t)), r));
    }
    if (follow)
        m_lexer.expectSkipping(follow, {ClassStatementStart, ClassEnd});
    return t;
}

ExprTree *CParser::parseExpressionStatement(int follow)
{
    ExprTree *t = parseExpression(follow);
    if (isFunction(t->type))
        reportWarning(m_compilation, 2007);
    return unusedValue(m_compilation, t);
}

ExprTree *CParser::parseConstantExpression(int follow)
{
    ++m_compilation.frontEnd.context.constant;
    ExprTree *t = parseAssignment(follow);
    --m_compilation.frontEnd.context.constant;
    return t;
}

std::int64_t CParser::parseIntegerConstant(int follow, CType *type, std::int64_t fallback)
{
    ++m_compilation.frontEnd.context.constant;
    ExprTree *t = parseAssignment(follow);
    --m_compilation.frontEnd.context.constant;
    return integerValue(t, type, fallback);
}

std::int64_t CParser::parseAddressConstant()
{
    // A conditional expression: an '=' after the address starts an initialiser.
    ++m_compilation.frontEnd.context.constant;
    ExprTree *t = parseConditional();
    --m_compilation.frontEnd.context.constant;
    return integerValue(t, m_compilation.types.unsignedType, 0);
}

std::int64_t CParser::integerValue(ExprTree *t, CType *type, std::int64_t fallback)
{
    ++m_compilation.frontEnd.context.constant;
    if (isInteger(t->type) && generic(t->op) == CNST) {
        t = castTree(m_compilation, t, type);
        --m_compilation.frontEnd.context.constant;
        if (generic(t->op) == CNST)
            return t->value.i;
    } else {
        --m_compilation.frontEnd.context.constant;
    }
    reportError(m_compilation, 2003);
    return fallback;
}

ExprTree *CParser::parseAssignment(int follow)
{
    if (!enter())
        return integerConstant(m_compilation, m_compilation.types.intType, 0);
    ExprTree *left = parseConditional();
    if (token() == 61) {
        next();
        ExprTree *right = parseAssignment(0);
        // A bit-field is stored by reading and rewriting its container, an update of its own.
        ExprTree *hold = nullptr;
        if (left && generic(left->op) == FIELD)
            left = addressedOnce(left, &hold);
        left = assignTree(m_compilation, ASGN, left, valueOf(m_compilation, right));
        if (hold)
            left = comma(m_compilation, hold, left);
    } else {
        const BinaryOperator b = binaryOperator(token());
        if (b.builder && compoundCapable(b.precedence) && m_lexer.peekChar() == '=') {
            next();
            m_lexer.expect(61);
            ExprTree *right = parseAssignment(0);
            left = buildCompoundAssignment(b.op, left, right);
        }
    }
    leave();
    left = bounded(left);
    if (follow)
        m_lexer.expectSkipping(follow, {ClassStatementStart, ClassEnd});
    return left;
}

// An update reads and stores its lvalue; when the lvalue's address has effects of its own
// (a[i++], *p++, f()->m) or needs a routine call (a[i][j]) the address is computed once into a
// local pointer and the update works through it. hold receives the store of that pointer, to
// be evaluated first.
ExprTree *CParser::addressedOnce(ExprTree *lvalue, ExprTree **hold)
{
    *hold = nullptr;
    if (!m_function || !m_block || !lvalue)
        return lvalue;
    const int g = generic(lvalue->op);
    ExprTree *read = g == FIELD ? lvalue->kids[0] : lvalue;
    if (!read || generic(read->op) != INDIR || !read->kids[0] || !isPointer(read->kids[0]->type))
        return lvalue;
    ExprTree *address = read->kids[0];
    if (!hasEffects(address, *m_target))
        return lvalue;
    SymbolEntry *pointer = makeGenerated(m_compilation, StorageAuto, unqualified(address->type), m_compilation.scopes.level);
    pointer->defined = true;
    m_blockLocals.push_back(pointer);
    m_functionLocals.push_back(pointer);
    *hold = assignTree(m_compilation, ASGN, identifierTree(m_compilation, pointer), address);
    ExprTree *again = newTree(read->op, read->type, identifierTree(m_compilation, pointer), nullptr);
    if (g != FIELD)
        return again;
    ExprTree *field = newTree(lvalue->op, lvalue->type, again, nullptr);
    field->field = lvalue->field;
    return field;
}

// A value in passing (a call's structure argument or result, the address of a structure
// assignment's target) held in the frame of the function being read.
SymbolEntry *CParser::localTemporary(CType *type)
{
    if (!m_function || !m_block)
        return nullptr;
    SymbolEntry *symbol = makeGenerated(m_compilation, StorageAuto, type, m_compilation.scopes.level);
    symbol->defined = true;
    if (isStructOrUnion(type)) {
        symbol->temporary = true;
        symbol->addressed = true;
    }
    m_blockLocals.push_back(symbol);
    m_functionLocals.push_back(symbol);
    return symbol;
}

ExprTree *CParser::buildCompoundAssignment(int op, ExprTree *left, ExprTree *right)
{
    ExprTree *hold = nullptr;
    left = addressedOnce(left, &hold);
    ++m_compilation.frontEnd.context.compound;
    const BinaryOperator b = binaryOperator([op] {
        switch (op) {
        case ADD: return 43; case SUB: return 45; case MUL: return 42; case DIV: return 47;
        case MOD: return 37; case BAND: return 38; case BOR: return 124; case BXOR: return 94;
        case LSH: return 57; default: return 56;
        }
    }());
    ExprTree *value = b.builder(m_compilation, op, decay(m_compilation, left), decay(m_compilation, right));
    ExprTree *result = assignTree(m_compilation, ASGN, left, value);
    --m_compilation.frontEnd.context.compound;
    result->hasCall = true;
    return hold ? comma(m_compilation, hold, result) : result;
}

ExprTree *CParser::parseConditional()
{
    ExprTree *c = parseBinary(4);
    if (token() != 63)
        return c;
    if (isFunction(c->type))
        reportWarning(m_compilation, 2007);
    next();
    if (!enter())
        return c;
    ExprTree *a = parseExpression(58);
    ExprTree *b = parseConditional();
    leave();
    return conditionalTree(m_compilation, decay(m_compilation, c), a, b);
}

ExprTree *CParser::parseBinary(int least)
{
    ExprTree *left = parseUnary();
    for (int i = binaryOperator(token()).precedence; i >= least && i > 0; --i) {
        for (;;) {
            const BinaryOperator b = binaryOperator(token());
            if (b.precedence != i || !b.builder)
                break;
            if (m_lexer.peekChar() == '=')
                return left;
            next();
            if (!enter())
                return left;
            ExprTree *right = parseBinary(b.op == AND || b.op == OR ? i : i + 1);
            leave();
            left = bounded(b.builder(m_compilation, b.op, decay(m_compilation, left), decay(m_compilation, right)));
        }
    }
    return left;
}

ExprTree *CParser::parseCast(CType *type)
{
    CType *written = type;
    CType *target = type;
    if (isEnum(type)) {
        target = unqualified(type)->base;
        for (int q : {int(KindConst), int(KindVolatile), int(KindRestrict)})
            if (hasQualifier(type, q))
                target = qualify(m_compilation, q, target);
    }
    ExprTree *operand = decay(m_compilation, parseUnary());
    if (isEnum(operand->type))
        operand = retype(operand, unqualified(operand->type)->base);
    const CType *src = plainType(operand->type);
    const CType *dst = plainType(target);
    ExprTree *result;
    if (dst->kind == KindVoid) {
        result = retype(valueOf(m_compilation, operand), target);
    } else if ((isArithmetic(src) && isArithmetic(dst)) || (isPointer(src) && isPointer(dst))) {
        ++m_compilation.frontEnd.context.cast;
        result = castTree(m_compilation, operand, target);
        --m_compilation.frontEnd.context.cast;
    } else if ((isPointer(src) && isInteger(dst)) || (isInteger(src) && isPointer(dst))) {
        if (dst->size < src->size && m_compilation.settings.ansiWarnings > 0)
            reportWarning(m_compilation, 2044, {typeToText(m_compilation, operand->type), typeToText(m_compilation, target)});
        result = castTree(m_compilation, operand, target);
    } else {
        reportError(m_compilation, 2045, {typeToText(m_compilation, operand->type), typeToText(m_compilation, written)});
        written = m_compilation.types.intType;
        result = isScalar(operand->type) ? castTree(m_compilation, operand, written)
                                         : integerConstant(m_compilation, written, 0);
    }
    if (generic(result->op) == INDIR || written->size == 0)
        return comma(m_compilation, nullptr, retype(result, written));
    return retype(result, written);
}

ExprTree *CParser::parseSizeofLike(int keyword)
{
    next();
    CType *type = nullptr;
    ExprTree *operand = nullptr;
    if (token() == TokLeftParen) {
        next();
        if (isTypeStart()) {
            type = parseTypeName();
            m_lexer.expect(TokRightParen);
        } else {
            operand = parsePostfix(parseExpression(TokRightParen));
        }
    } else {
        operand = parseUnary();
    }
    if (operand)
        type = operand->type;
    const CTypeHandles &h = m_compilation.types;
    const bool unusable = isFunction(type) || type->size == 0;
    const std::string k = tokenName(keyword);
    switch (keyword) {
    case 65:
    case 99:
        if (unusable)
            reportError(m_compilation, 2042, {k, typeToText(m_compilation, type)});
        else if (isBitField(operand))
            reportError(m_compilation, 2043, {k});
        return integerConstant(m_compilation, h.sizeType, keyword == 65 ? type->size : type->align);
    case 85: {
        return integerConstant(m_compilation, h.intType, type->kind);
    }
    default:
        break;
    }
    // __minof, __maxof, __infinityof, __epsilonof
    if (unusable) {
        reportError(m_compilation, 2042, {k, typeToText(m_compilation, type)});
        return integerConstant(m_compilation, h.intType, 1);
    }
    if (isBitField(operand)) {
        reportError(m_compilation, 2043, {k});
        return integerConstant(m_compilation, h.intType, 1);
    }
    const bool floating = type->kind == KindFloat;
    const bool integer = type->kind == KindSigned || type->kind == KindUnsigned;
    if (floating) {
        double v;
        switch (keyword) {
        case 100: v = -floatMaximum(m_compilation, type); break;
        case 101: v = floatMaximum(m_compilation, type); break;
        case 102: v = HUGE_VAL; break;
        default: v = type->size <= 4 ? FLT_EPSILON : DBL_EPSILON; break;
        }
        return floatingConstant(m_compilation, type, v);
    }
    if (integer && (keyword == 100 || keyword == 101))
        return integerConstant(m_compilation, type, keyword == 100 ? typeMinimum(m_compilation, type)
                                                    : static_cast<std::int64_t>(typeMaximum(m_compilation, type)));
    reportError(m_compilation, 2131, {k});
    return integerConstant(m_compilation, h.unsignedLongType, 1);
}

ExprTree *CParser::parseVaArg()
{
    next();
    const CTypeHandles &h = m_compilation.types;
    if (token() != TokLeftParen) {
        reportError(m_compilation, 2041);
        return integerConstant(m_compilation, h.intType, 0);
    }
    next();
    ExprTree *ap = parseAssignment(0);
    m_lexer.expect(TokComma);
    CType *type;
    if (isTypeStart()) {
        type = parseTypeName();
    } else {
        type = parseAssignment(0)->type;
    }
    m_lexer.expect(TokRightParen);
    if (!isPointer(ap->type)) {
        reportError(m_compilation, 2058);
        return integerConstant(m_compilation, h.intType, 0);
    }
    if (isFunction(type) || type->size == 0) {
        reportError(m_compilation, 2042, {tokenName(86), typeToText(m_compilation, type)});
        return integerConstant(m_compilation, h.intType, 0);
    }
    // The argument pointer steps past the value, which is then read just below it.
    const bool aggregate = isStructOrUnion(type);
    CType *slotType = aggregate ? pointerTo(m_compilation, type) : type;
    ExprTree *step = integerConstant(m_compilation, h.intType, slotType->size);
    ExprTree *advanced = buildCompoundAssignment(ADD, ap, step);
    ExprTree *back = subtractTree(m_compilation, SUB, retype(advanced, h.charPointerType),
                                  integerConstant(m_compilation, h.intType, slotType->size));
    ExprTree *slot = rvalueOf(m_compilation, retype(back, pointerTo(m_compilation, slotType)));
    return aggregate ? rvalueOf(m_compilation, slot) : slot;
}

ExprTree *CParser::parseTypecheck()
{
    next();
    const CTypeHandles &h = m_compilation.types;
    if (token() != TokLeftParen) {
        reportError(m_compilation, 2041);
        return integerConstant(m_compilation, h.unsignedLongType, 1);
    }
    next();
    CType *type;
    if (isTypeStart()) {
        type = parseTypeName();
    } else {
        ExprTree *t = parseAssignment(0);
        if (isFunction(t->type))
            reportWarning(m_compilation, 2007);
        type = t->type;
    }
    m_lexer.expect(TokComma);
    ExprTree *value = decay(m_compilation, parseExpression(TokRightParen));
    if (assignableType(m_compilation, type, value))
        return castTree(m_compilation, value, type);
    reportError(m_compilation, 8002, {typeToText(m_compilation, value->type), typeToText(m_compilation, type)});
    return integerConstant(m_compilation, h.unsignedLongType, 1);
}

ExprTree *CParser::parseUnary()
{
    if (!enter())
        return integerConstant(m_compilation, m_compilation.types.intType, 0);
    ExprTree *result;
    const CTypeHandles &h = m_compilation.types;
    switch (token()) {
    case TokNot:
        next();
        result = unaryTree(m_compilation, NOT, parseUnary());
        break;
    case 38: {
        next();
        ExprTree *t = parseUnary();
        if (isArray(t->type) || isFunction(t->type)) {
            result = retype(t, pointerTo(m_compilation, t->type));
        } else {
            result = isBitField(t) ? (reportError(m_compilation, 2099), t) : lvalueOf(m_compilation, t);
        }
        if (isAddressOp(generic(result->op)) && result->symbol) {
            SymbolEntry *s = result->symbol;
            if (s->storageClass == StorageRegister)
                reportError(m_compilation, 2039, {s->name ? s->name->text : ""});
            else
                s->addressed = true;
        }
        break;
    }
    case TokIncrement:
    case 48: {
        const int op = token() == TokIncrement ? ADD : SUB;
        next();
        ExprTree *t = parseUnary();
        result = buildCompoundAssignment(op, decay(m_compilation, t), integerConstant(m_compilation, h.intType, 1));
        break;
    }
    case TokLeftParen:
        next();
        if (isTypeStart()) {
            CType *type = parseTypeName();
            m_lexer.expect(TokRightParen);
            result = parseCast(type);
        } else {
            result = parsePostfix(parseExpression(TokRightParen));
        }
        break;
    case 42: {
        next();
        ExprTree *t = decay(m_compilation, parseUnary());
        if (!isPointer(t->type)) {
            reportError(m_compilation, 2058);
            result = integerConstant(m_compilation, h.intType, 0);
        } else {
            CType *pointee = unqualified(t->type)->base;
            if (isFunction(pointee) || isArray(pointee))
                result = retype(t, pointee);
            else if (pointee->size == 0 && !isVoid(pointee) && !isStructOrUnion(pointee))
                result = rvalueOf(m_compilation, t);
            else
                result = rvalueOf(m_compilation, t);
        }
        break;
    }
    case 43:
        next();
        result = unaryTree(m_compilation, ADD, parseUnary());
        break;
    case 45: {
        next();
        ExprTree *t = parseUnary();
        if (isArithmetic(t->type) && !isFloating(t->type) && !isComplex(t->type) &&
            !isNarrowUnsignedField(m_compilation, t) && isUnsignedType(promoteType(m_compilation, unqualified(t->type))))
            reportWarning(m_compilation, 2040);
        result = unaryTree(m_compilation, NEG, t);
        break;
    }
    case 126:
        next();
        result = unaryTree(m_compilation, BCOM, parseUnary());
        break;
    case 65: case 99: case 85: case 100: case 101: case 102: case 103:
        result = parseSizeofLike(token());
        break;
    case 86:
        result = parseVaArg();
        break;
    case 87:
        result = parseTypecheck();
        break;
    default:
        result = parsePostfix(parsePrimary());
        break;
    }
    leave();
    return result;
}

ExprTree *CParser::parsePostfix(ExprTree *tree)
{
    const CTypeHandles &h = m_compilation.types;
    for (;;) {
        // A long chain of postfix operators builds a deep tree without any recursion here.
        tree = bounded(tree);
        switch (token()) {
        case TokIncrement:
        case 48: {
            const int op = token() == TokIncrement ? ADD : SUB;
            next();
            ExprTree *hold = nullptr;
            ExprTree *operand = addressedOnce(decay(m_compilation, tree), &hold);
            ExprTree *update = buildCompoundAssignment(op, operand, integerConstant(m_compilation, h.intType, 1));
            tree = comma(m_compilation, comma(m_compilation, operand, update), operand);
            if (hold)
                tree = comma(m_compilation, hold, tree);
            break;
        }
        case TokLeftParen: {
            next();
            ExprTree *f = decay(m_compilation, tree);
            CType *ft;
            if (isPointer(f->type) && isFunction(unqualified(f->type)->base)) {
                ft = unqualified(f->type)->base;
            } else {
                reportError(m_compilation, 2046, {typeToText(m_compilation, f->type)});
                ft = functionOf(m_compilation, h.voidType, nullptr, true);
                f = retype(f, pointerTo(m_compilation, ft));
            }
            if (generic(f->op) == ADDRG && f->symbol && f->symbol->name &&
                std::strcmp(f->symbol->name->text, "setjmp") == 0)
                m_compilation.frontEnd.functionCallsSetjmp = true;
            if (!enter())
                return tree;
            tree = callTree(m_compilation, f, ft, m_lexer, [this] { return parseAssignment(0); });
            leave();
            break;
        }
        case 46:
        case 49: {
            const bool arrow = token() == 49;
            next();
            if (token() != TokIdentifier) {
                reportError(m_compilation, 2015);
                return tree;
            }
            const InternedName *name = m_lexer.value().name;
            next();
            if (arrow) {
                ExprTree *p = decay(m_compilation, tree);
                if (isPointer(p->type) && isStructOrUnion(unqualified(p->type)->base)) {
                    tree = memberTree(m_compilation, p, name);
                } else {
                    reportError(m_compilation, 2048, {typeToText(m_compilation, p->type)});
                    tree = errorMember(m_compilation);
                }
            } else if (isStructOrUnion(tree->type)) {
                tree = memberTree(m_compilation, addressOf(m_compilation, tree), name);
            } else {
                reportError(m_compilation, 2047, {typeToText(m_compilation, tree->type)});
                tree = errorMember(m_compilation);
            }
            break;
        }
        case TokLeftBracket: {
            next();
            ExprTree *index = parseExpression(TokRightBracket);
            ExprTree *sum = addTree(m_compilation, ADD, decay(m_compilation, tree), decay(m_compilation, index));
            if (isPointer(sum->type)) {
                CType *pointee = unqualified(sum->type)->base;
                tree = isArray(pointee) ? retype(sum, pointee) : rvalueOf(m_compilation, sum);
            } else {
                tree = sum;  // addTree reported the operands
            }
            break;
        }
        default:
            return tree;
        }
    }
}

ExprTree *CParser::identifierPrimary()
{
    const InternedName *name = m_lexer.value().name;
    const SourcePosition place = m_lexer.place();
    SymbolEntry *s = findSymbol(name, m_compilation.scopes.identifiers);
    const CTypeHandles &h = m_compilation.types;
    if (s && s->storageClass == StorageEnumConstant) {
        next();
        CType *underlying = unqualified(s->type)->base ? unqualified(s->type)->base : h.intType;
        return integerConstant(m_compilation, underlying, s->value.i);
    }
    if (s && s->storageClass == StorageTypedef) {
        reportError(m_compilation, 2053, {name->text});
        next();
        return integerConstant(m_compilation, h.intType, 0);
    }
    if (!s) {
        // What follows the identifier, past blanks and line ends, decides a call.
        const char *p = m_lexer.scanPosition();
        while (p < m_lexer.textEnd() && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        if (p < m_lexer.textEnd() && *p == '(') {
            CType *ft = functionOf(m_compilation, h.intType, nullptr, true);
            s = addSymbol(m_compilation, name, m_compilation.scopes.identifiers, m_compilation.scopes.level);
            s->storageClass = StorageExtern;
            s->type = ft;
            s->position = place;
            reportWarning(m_compilation, 2051, {name->text});
            SymbolEntry *e = findSymbol(name, m_compilation.scopes.externals);
            if (!e) {
                e = addSymbol(m_compilation, name, m_compilation.scopes.externals, LevelGlobal);
                e->storageClass = StorageExtern;
                e->type = ft;
                e->position = place;
                m_compilation.target.nameSymbol(e);
            } else if (!sameType(m_compilation, e->type, ft, true)) {
                reportWarning(m_compilation, 2052, {name->text});
                reportWarningAt(m_compilation, e->position, 2009, {name->text});
            }
            if (m_compilation.scopes.level > LevelGlobal)
                s->alias = e;
            else
                m_compilation.target.nameSymbol(s);
        } else {
            reportError(m_compilation, 2050, {name->text});
            s = addSymbol(m_compilation, name, m_compilation.scopes.identifiers, m_compilation.scopes.level);
            s->storageClass = StorageAuto;
            s->type = h.intType;
            s->position = place;
            s->defined = true;
            if (m_compilation.scopes.level <= LevelGlobal)
                m_compilation.target.nameSymbol(s);
        }
    }
    next();
    return identifierTree(m_compilation, s);
}

ExprTree *CParser::stringPrimary()
{
    const TokenValue &v = m_lexer.value();
    ConstantValue value{};
    // The literal's bytes live as long as the unit: interned, NUL bytes and all.
    const InternedName *bytes = internNameN(v.string, v.length, 2);
    value.u = reinterpret_cast<std::uintptr_t>(bytes->text);
    SymbolEntry *c = constantSymbol(m_compilation, v.type, value);
    if (!c->literalSymbol) {
        c->literalSymbol = makeGenerated(m_compilation, StorageStatic, v.type, LevelGlobal);
        c->literalSymbol->defined = true;
        c->literalSymbol->value = value;
    }
    next();
    return identifierTree(m_compilation, c->literalSymbol);
}

ExprTree *CParser::parsePrimary()
{
    const TokenValue &v = m_lexer.value();
    ExprTree *t;
    switch (token()) {
    case TokIdentifier:
        return identifierPrimary();
    case TokIntConstant:
        t = integerConstant(m_compilation, v.type, v.integer);
        next();
        return t;
    case TokFloatConstant:
        t = floatingConstant(m_compilation, v.type, v.floating);
        next();
        return t;
    case TokString:
        return stringPrimary();
    default:
        reportError(m_compilation, 2054);
        if (token() != TokEnd && token() != 59 && token() != TokRightBrace)
            next();
        return integerConstant(m_compilation, m_compilation.types.intType, 0);
    }
}
