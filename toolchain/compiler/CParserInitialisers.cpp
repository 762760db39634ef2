// Static initialisers of mccomp: walks the braces against the object's type and emits its
// bytes in order through the target interface, padding, packing bit-fields, sizing arrays.
#include "toolchain/compiler/CParser.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cstring>

namespace {

// Whether emitConstant places the value in an image as it stands: a constant, a global's
// address, such an address plus a constant, conversions of those that keep their width.
bool isImageValue(const ExprTree *tree)
{
    const int g = generic(tree->op);
    if (g == CNST)
        return true;
    if (g == ADDRG)
        return tree->symbol != nullptr;
    if (g == ADD || g == SUB)
        return tree->kids[0] && tree->kids[1] && generic(tree->kids[0]->op) == ADDRG &&
               generic(tree->kids[1]->op) == CNST;
    if ((g == CVF || g == CVI || g == CVU || g == CVP) && tree->kids[0]) {
        if (g == CVP && (isArithmetic(tree->type) || isComplex(tree->type)))
            return false;
        if (generic(tree->kids[0]->op) == CNST && tree->kids[0]->type->size != tree->type->size)
            return false;
        return isImageValue(tree->kids[0]);
    }
    if (g == RIGHT && !(tree->kids[0] && tree->kids[1]))
        return isImageValue(tree->kids[0] ? tree->kids[0] : tree->kids[1]);
    return false;
}

} // namespace

bool CParser::deferredValue(ExprTree *value, CType *type, Field *field, int offset)
{
    if (!m_deferredValues || isImageValue(value))
        return false;
    m_deferredValues->push_back({offset, type, field, value});
    return true;
}

void CParser::storeDeferredValues(SymbolEntry *object, const std::vector<DeferredValue> &values,
                                  const SourcePosition &place)
{
    Compilation &comp = m_compilation;
    for (const DeferredValue &d : values) {
        ExprTree *base = identifierTree(comp, object);
        if (!isArray(object->type))
            base = addressOf(comp, base);
        ExprTree *address = foldTree(comp, makeOp(comp, ADD, comp.types.voidPointerType), pointerTo(comp, d.type),
                                     base, integerConstant(comp, comp.types.pointerSignedType, d.offset));
        ExprTree *target = rvalueOf(comp, address);
        if (d.field) {
            CType *unit = unqualified(d.type);
            if (unit->kind == KindEnum)
                unit = unit->base;
            target = newTree(makeOp(comp, FIELD, unit), unit, target, nullptr);
            target->field = d.field;
        }
        ExprTree *store = removeNoEffect(comp, initialiseTree(comp, target, d.value));
        if (m_block && store)
            m_block->statements.push_back(make<ExprStmt>(place, comp.target.rewriteTree(store)));
    }
}

void CParser::space(int bytes)
{
    if (bytes > 0)
        m_target->emitZeroFill(bytes);
}

void CParser::parseInitialiserEnd(int depth)
{
    if (depth == 0 && token() == TokComma)
        next();
    else if (token() == TokComma)
        next();
    m_lexer.expectSkipping(TokRightBrace, {ClassEnd});
}

int CParser::emitConstant(ExprTree *tree, bool define)
{
    Interface &target = *m_target;
    const CTypeHandles &h = m_compilation.types;
    const int g = generic(tree->op);
    if (g == CNST) {
        if (define)
            target.emitConstantData(operatorSuffix(m_compilation, tree->type), tree->type->size, tree->value.u);
        return tree->type->size;
    }
    if (g == ADDRG && tree->symbol) {
        if (define)
            target.emitAddressData(tree->symbol);
        return h.pointerUnsignedType->size;
    }
    if ((g == ADD || g == SUB) && tree->kids[0] && tree->kids[1] &&
        generic(tree->kids[0]->op) == ADDRG && generic(tree->kids[1]->op) == CNST) {
        // An address plus a constant: an offset symbol stands for it.
        SymbolEntry *base = tree->kids[0]->symbol;
        long offset = static_cast<long>(tree->kids[1]->value.i);
        if (g == SUB)
            offset = -offset;
        SymbolEntry *q = makeGenerated(m_compilation, StorageStatic, tree->type, LevelGlobal);
        target.defineOffsetSymbol(q, base, offset);
        if (define)
            target.emitAddressData(q);
        return h.pointerUnsignedType->size;
    }
    if ((g == CVF || g == CVI || g == CVU || g == CVP) && tree->kids[0]) {
        if (g == CVP && (isArithmetic(tree->type) || isComplex(tree->type))) {
            reportError(m_compilation, 2037, {typeToText(m_compilation, tree->kids[0]->type), typeToText(m_compilation, tree->type)});
            return emitConstant(integerConstant(m_compilation, h.intType, 0), define);
        }
        if (generic(tree->kids[0]->op) == CNST && tree->kids[0]->type->size != tree->type->size) {
            reportError(m_compilation, 2032);
            return emitConstant(integerConstant(m_compilation, tree->type, 0), define);
        }
        return emitConstant(tree->kids[0], define);
    }
    if (g == RIGHT) {
        if (tree->kids[0] && tree->kids[1]) {
            reportError(m_compilation, 2032);
            return emitConstant(tree->kids[1], define);
        }
        return emitConstant(tree->kids[0] ? tree->kids[0] : tree->kids[1], define);
    }
    reportError(m_compilation, 2032);
    ExprTree *zero = isScalar(tree->type) && tree->type->size > 0 && !isPointer(tree->type)
                         ? integerConstant(m_compilation, tree->type, 0)
                         : integerConstant(m_compilation, h.intType, 0);
    return emitConstant(zero, define);
}

int CParser::emitStringConstant(CType *arrayType, int arraySize)
{
    const TokenValue &v = m_lexer.value();
    CType *element = unqualified(arrayType)->base;
    CType *stringElement = unqualified(v.type)->base;
    if (stringElement->size != element->size) {
        reportError(m_compilation, 2120, {typeToText(m_compilation, element), typeToText(m_compilation, v.type)});
        next();
        return 0;
    }
    int length = v.length;
    if (arraySize > 0 && length == arraySize + element->size)
        length -= element->size;
    std::string bytes(v.string, static_cast<std::size_t>(v.length));
    next();
    if (element->size == 1) {
        m_target->emitStringData(length, bytes.data());
    } else {
        for (int i = 0; i + element->size <= length; i += element->size) {
            std::uint64_t value = 0;
            std::memcpy(&value, bytes.data() + i, static_cast<std::size_t>(element->size));
            m_target->emitConstantData(operatorSuffix(m_compilation, element), element->size, value);
        }
    }
    return length;
}

int CParser::emitCharElements(int limit, CType *element)
{
    const int base = m_initialiserOffset;
    int count = 0;
    std::string buffer;
    auto flush = [&] {
        if (!buffer.empty())
            m_target->emitStringData(static_cast<int>(buffer.size()), buffer.data());
        buffer.clear();
    };
    for (;;) {
        if (token() == TokString) {
            flush();
            const TokenValue &v = m_lexer.value();
            const int n = v.length > 0 ? v.length - 1 : 0;
            m_target->emitStringData(n, v.string);
            count += n;
            next();
        } else {
            ++m_compilation.frontEnd.context.constant;
            ExprTree *value = decay(m_compilation, parseAssignment(0));
            --m_compilation.frontEnd.context.constant;
            CType *type = assignableType(m_compilation, element, value);
            if (!type) {
                reportError(m_compilation, 2038, {typeToText(m_compilation, value->type), typeToText(m_compilation, element)});
                value = integerConstant(m_compilation, element, 0);
            } else {
                value = castTree(m_compilation, value, type);
            }
            if (generic(value->op) != CNST) {
                if (!deferredValue(value, element, nullptr, base + count))
                    reportError(m_compilation, 2032);
                value = integerConstant(m_compilation, element, 0);
            }
            buffer.push_back(static_cast<char>(value->value.i));
            if (buffer.size() == 16)
                flush();
            ++count;
        }
        if ((limit && count >= limit) || token() != TokComma)
            break;
        next();
        if (token() == TokRightBrace)
            break;
    }
    flush();
    return count;
}

int CParser::emitArrayElements(int limit, CType *element, int depth)
{
    const int base = m_initialiserOffset;
    int bytes = 0;
    for (;;) {
        m_initialiserOffset = base + bytes;
        emitInitialiser(element, depth + 1);
        bytes += element->size;
        if ((limit && bytes >= limit) || token() != TokComma || element->size == 0)
            break;
        if (limit == 0) {
            next();
            if (token() == TokRightBrace)
                break;
        } else {
            next();
            if (token() == TokRightBrace)
                break;
        }
    }
    return bytes;
}

int CParser::emitBitFields(Field *first, Field *end)
{
    const int base = m_initialiserOffset;  // of the storage unit the fields share
    std::uint64_t bits = 0;
    int highest = 0;
    const CTypeHandles &h = m_compilation.types;
    Field *f = first;
    for (;;) {
        ++m_compilation.frontEnd.context.constant;
        ExprTree *given = parseAssignment(0);
        --m_compilation.frontEnd.context.constant;
        // A field stored after the image's copy keeps zero bits in it.
        const bool constant = isInteger(given->type) && generic(given->op) == CNST;
        std::int64_t value = 0;
        if (constant || !deferredValue(castTree(m_compilation, given, f->type), f->type, f, base))
            value = integerValue(given, h.intType, 0);
        const bool isSigned = unqualifiedConst(f->type) == h.intType;
        const int w = f->width;
        if (w < 64) {
            bool fits;
            if (isSigned)
                fits = value >= -(std::int64_t(1) << (w - 1)) && value < (std::int64_t(1) << (w - 1));
            else
                fits = (static_cast<std::uint64_t>(value) >> w) == 0 ||
                       (w >= 32 && (static_cast<std::uint64_t>(value) >> 32) == 0xFFFFFFFFu);
            if (!fits)
                reportWarning(m_compilation, 2035);
            value &= (std::int64_t(1) << w) - 1;
        }
        bits |= static_cast<std::uint64_t>(value) << (f->position - 1);
        if (f->position - 1 + w > highest)
            highest = f->position - 1 + w;
        f = f->next;
        if (f == end || !f || token() != TokComma)
            break;
        next();
        if (token() == TokRightBrace)
            break;
    }
    const int bytes = (highest + 7) / 8;
    for (int i = 0; i < bytes; ++i)
        m_target->emitConstantData(operatorSuffix(m_compilation, h.unsignedCharType), 1,
                                           (bits >> (8 * i)) & 0xFF);
    return bytes;
}

int CParser::emitStructMembers(int limit, CType *type, int depth)
{
    const int base = m_initialiserOffset;
    int done = 0;
    Field *f = type->tag ? type->tag->fields : nullptr;
    if (!f)
        return 0;
    for (;;) {
        space(f->offset - done);
        if (f->offset > done)
            done = f->offset;
        Field *end = f->next;
        m_initialiserOffset = base + f->offset;
        if (f->position != 0) {
            while (end && end->offset == f->offset && end->position != 0)
                end = end->next;
            done += emitBitFields(f, end);
        } else {
            emitInitialiser(f->type, depth + 1);
            done += f->type->size;
        }
        const int nextOffset = end ? end->offset : type->size;
        if (type->kind == KindUnion) {
            space(type->size - done);
            return type->size;
        }
        if (nextOffset > done && end) {
            space(nextOffset - done);
            done = nextOffset;
        }
        if ((limit && done >= limit) || token() != TokComma)
            break;
        next();
        if (token() == TokRightBrace)
            break;
        if (!end) {
            // The values left over, nested braces and all, up to the closing brace.
            reportError(m_compilation, 2034);
            int open = 0;
            while (token() != TokEnd && token() != 59 && (open > 0 || token() != TokRightBrace)) {
                if (token() == TokLeftBrace)
                    ++open;
                else if (token() == TokRightBrace)
                    --open;
                next();
            }
            break;
        }
        f = end;
    }
    return done;
}

CType *CParser::emitInitialiser(CType *type, int depth)
{
    if (!enter())
        return type;
    const CTypeHandles &h = m_compilation.types;
    const CType *u = unqualifiedConst(type);
    int bytes = 0;
    if (u->kind <= KindPointer || u->kind == KindEnum || u->kind == KindComplex) {
        const bool braced = token() == TokLeftBrace;
        if (braced)
            next();
        ++m_compilation.frontEnd.context.constant;
        ExprTree *value = decay(m_compilation, parseAssignment(0));
        --m_compilation.frontEnd.context.constant;
        if (braced)
            parseInitialiserEnd(depth);
        CType *target = assignableType(m_compilation, type, value);
        if (!target) {
            reportError(m_compilation, 2038, {typeToText(m_compilation, value->type), typeToText(m_compilation, type)});
            value = integerConstant(m_compilation, h.intType, 0);
            bytes = emitConstant(value, false);
            space(type->size);
            leave();
            return type;
        }
        value = castTree(m_compilation, value, target);
        if (deferredValue(value, type, nullptr, m_initialiserOffset)) {
            space(type->size);
            leave();
            return type;
        }
        bytes = emitConstant(value, true);
        if (bytes < type->size)
            space(type->size - bytes);
        leave();
        return type;
    }
    if (isStructOrUnion(u) && u->size == 0) {
        reportError(m_compilation, 2036, {typeToText(m_compilation, type)});
        while (token() != 59 && token() != TokEnd)
            next();
        leave();
        return type;
    }
    if (isStructOrUnion(u)) {
        CType *st = const_cast<CType *>(u);
        const int firstSize = st->tag && st->tag->fields ? st->tag->fields->type->size : st->size;
        if (token() == TokLeftBrace) {
            next();
            bytes = emitStructMembers(u->kind == KindUnion ? firstSize : 0, st, depth);
            parseInitialiserEnd(depth);
        } else {
            if (depth == 0)
                reportError(m_compilation, 2033, {typeToText(m_compilation, type)});
            bytes = emitStructMembers(depth == 0 || u->kind == KindUnion ? firstSize : st->size,
                                      st, depth);
        }
    } else if (u->kind == KindArray) {
        CType *element = unqualified(u->base);
        const int size = u->size;
        const bool charArray = isInteger(element) && element->size == 1;
        const bool wideArray = element == h.wideCharType;
        if ((charArray || wideArray) && token() == TokString) {
            bytes = emitStringConstant(const_cast<CType *>(u), size);
        } else if (token() == TokLeftBrace) {
            next();
            if ((charArray || wideArray) && token() == TokString) {
                bytes = emitStringConstant(const_cast<CType *>(u), size);
                parseInitialiserEnd(depth);
            } else if (charArray) {
                bytes = emitCharElements(0, element);
                if (token() == TokComma)
                    next();
                m_lexer.expectSkipping(TokRightBrace, {ClassEnd});
            } else {
                bytes = emitArrayElements(0, element, depth);
                if (token() == TokComma)
                    next();
                m_lexer.expectSkipping(TokRightBrace, {ClassEnd});
            }
        } else {
            int limit = size;
            if (depth == 0 || size == 0) {
                reportError(m_compilation, 2033, {typeToText(m_compilation, type)});
                limit = element->size;
            }
            bytes = charArray ? emitCharElements(limit, element)
                              : emitArrayElements(limit, element, depth);
        }
    } else {
        reportError(m_compilation, 2038, {typeToText(m_compilation, type), typeToText(m_compilation, type)});
        leave();
        return type;
    }
    leave();
    if (u->size > 0) {
        if (bytes > u->size)
            reportError(m_compilation, 2034);
        else
            space(u->size - bytes);
        return type;
    }
    if (u->kind == KindArray && u->base && u->base->size > 0) {
        const long count = bytes / u->base->size;
        return arrayOf(m_compilation, u->base, count > 0 ? count : 0, 0);
    }
    return type;
}
