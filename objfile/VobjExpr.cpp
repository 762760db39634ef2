// Evaluation, folding and printing of object-code expressions. Evaluation never throws:
// every problem is an undefined value whose message the caller reports.
#include "objfile/VobjExpr.h"

#include "objfile/VobjModule.h"

#include <cinttypes>
#include <cstdio>

namespace {

int g_evaluateDepth = 0;
int g_textDepth = 0;
// Nodes visited by the outermost evaluation or printing under way. An expression shared
// by DUP can be visited once per path, 2^n times for n levels; only damaged files do that.
constexpr long MaxVisits = 1L << 18;
long g_evaluateVisits = 0;
long g_textVisits = 0;

const char *const TooDeep = "expression too deeply nested";
const char *const TooComplex = "expression too complex";

bool overBudget(int depth, long &visits)
{
    if (depth == 1)
        visits = 0;
    return ++visits > MaxVisits;
}

} // namespace

const char *vobjOperatorText(int code)
{
    static const char *const texts[] = {" + ", " - ", " * ", " / ", " % ", " & ", " | ", " ^ ", " << ",
                                        " >> ", " == ", " != ", " > ", " < ", " >= ", " <= ", " && ", " || "};
    if (code >= VobjOpAdd && code <= VobjOpLogicalOr)
        return texts[code - VobjOpAdd];
    if (code == VobjOpAshr)
        return " ASHR ";
    return nullptr;
}

const char *vobjApplyOperator(int code, int64_t left, int64_t right, int64_t *result)
{
    // Unsigned arithmetic gives the 64-bit wrap-around without undefined behaviour.
    const uint64_t l = uint64_t(left);
    const uint64_t r = uint64_t(right);
    *result = left;
    switch (code) {
    case VobjOpAdd: *result = int64_t(l + r); break;
    case VobjOpSub: *result = int64_t(l - r); break;
    case VobjOpMul: *result = int64_t(l * r); break;
    case VobjOpDiv:
        if (right == 0)
            return "division by zero";
        *result = (left == INT64_MIN && right == -1) ? INT64_MIN : left / right;
        break;
    case VobjOpMod:
        if (right == 0)
            return "modulus by zero";
        *result = right == -1 ? 0 : left % right;
        break;
    case VobjOpAnd: *result = int64_t(l & r); break;
    case VobjOpOr: *result = int64_t(l | r); break;
    case VobjOpXor: *result = int64_t(l ^ r); break;
    case VobjOpShl: {
        const uint32_t count = uint32_t(r);
        *result = count >= 64 ? 0 : int64_t(l << count);
        break;
    }
    case VobjOpShr: {
        const uint32_t count = uint32_t(r);
        *result = count >= 64 ? 0 : int64_t(l >> count);
        break;
    }
    case VobjOpAshr: {
        const uint32_t count = uint32_t(r & 0xFF);
        *result = count >= 64 ? (left < 0 ? -1 : 0) : (left >> count);
        break;
    }
    case VobjOpEq: *result = left == right; break;
    case VobjOpNe: *result = left != right; break;
    case VobjOpGt: *result = left > right; break;
    case VobjOpLt: *result = left < right; break;
    case VobjOpGe: *result = left >= right; break;
    case VobjOpLe: *result = left <= right; break;
    case VobjOpLogicalAnd: *result = left != 0 && right != 0; break;
    case VobjOpLogicalOr: *result = left != 0 || right != 0; break;
    case VobjOpPair: *result = left; break;
    case VobjOpWordAddress: *result = left >> 1; break;
    default: break;
    }
    return nullptr;
}

std::string vobjRegisterName(int32_t number)
{
    static const char *const names[] = {"PC", "SP", "SR"};
    const int n = int(uint32_t(number) % 16);
    return n < 3 ? names[n] : "R" + std::to_string(n);
}

// ---- constants

bool VobjConstExpr::equals(const VobjExpr *other) const
{
    return other && other->objectClass() == VobjClass::ConstExpr
        && static_cast<const VobjConstExpr *>(other)->value == value;
}

VobjValue VobjConstExpr::evaluate()
{
    VobjValue result;
    result.undefined = false;
    result.value = value;
    return result;
}

std::string VobjConstExpr::text()
{
    char buffer[32];
    if (value > 15)
        std::snprintf(buffer, sizeof buffer, "0x%" PRIx64, uint64_t(value));
    else
        std::snprintf(buffer, sizeof buffer, "%" PRId64, value);
    return buffer;
}

// ---- operators

bool VobjBinaryExpr::equals(const VobjExpr *other) const
{
    if (!other || other->objectClass() != VobjClass::BinaryExpr)
        return false;
    const auto *o = static_cast<const VobjBinaryExpr *>(other);
    const auto same = [](const VobjExpr *a, const VobjExpr *b) { return a == b || (a && a->equals(b)); };
    return o->code == code && same(left, o->left) && same(right, o->right);
}

VobjValue VobjBinaryExpr::evaluate()
{
    VobjNestingGuard guard(g_evaluateDepth);
    if (guard.tooDeep() || overBudget(g_evaluateDepth, g_evaluateVisits)) {
        VobjValue failed;
        failed.message = guard.tooDeep() ? TooDeep : TooComplex;
        return failed;
    }
    VobjValue result = left ? left->evaluate() : VobjValue();
    VobjValue rightResult = right ? right->evaluate() : VobjValue();
    if (result.undefined)
        return result;
    if (rightResult.undefined)
        return rightResult;

    VobjSection *ls = result.section;
    VobjSection *rs = rightResult.section;
    if (const char *error = vobjApplyOperator(code, result.value, rightResult.value, &result.value)) {
        result.undefined = true;
        result.message = error;
        result.section = nullptr;
        return result;
    }
    switch (code) {
    case VobjOpAdd: result.section = ls ? ls : rs; break;
    case VobjOpSub: result.section = !ls ? rs : (!rs ? ls : nullptr); break;
    case VobjOpMul: result.section = rs ? nullptr : ls; break;
    case VobjOpPair:
    case VobjOpWordAddress: result.section = ls; break;
    default: result.section = nullptr; break;
    }
    return result;
}

std::string VobjBinaryExpr::text()
{
    VobjNestingGuard guard(g_textDepth);
    if (guard.tooDeep() || overBudget(g_textDepth, g_textVisits))
        return "...";
    const auto operandText = [](VobjExpr *e) { return e ? e->text() : std::string("?"); };
    if (code == VobjOpPair)
        return "[" + operandText(left) + ", " + operandText(right) + "]";
    if (code == VobjOpWordAddress) {
        if (left && (left->objectClass() == VobjClass::SymbolExpr || left->objectClass() == VobjClass::ConstExpr))
            return "W:" + left->text();
        return "W:(" + operandText(left) + ")";
    }
    const char *op = vobjOperatorText(code);
    return operandText(left) + (op ? op : " ?? ") + operandText(right);
}

void VobjBinaryExpr::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    walk.follow(left);
    walk.follow(right);
}

// ---- symbol references

bool VobjSymbolExpr::equals(const VobjExpr *other) const
{
    return other && other->objectClass() == VobjClass::SymbolExpr
        && static_cast<const VobjSymbolExpr *>(other)->symbol == symbol;
}

VobjValue VobjSymbolExpr::evaluate()
{
    if (busy) {
        VobjValue result;
        result.message = "circular reference to " + vobjNameText(symbol ? symbol->name() : nullptr);
        return result;
    }
    VobjNestingGuard guard(g_evaluateDepth);
    if (guard.tooDeep() || overBudget(g_evaluateDepth, g_evaluateVisits)) {
        VobjValue result;
        result.message = guard.tooDeep() ? TooDeep : TooComplex;
        return result;
    }
    if (!symbol)
        return VobjValue();
    // The symbol's value is this one's, made in place: a chain of symbols (every call from
    // one module to the next) copies no value on the way back.
    busy = true;
    VobjValue result = symbol->evaluate();
    busy = false;
    return result;
}

std::string VobjSymbolExpr::text()
{
    return symbol ? vobjNameText(symbol->name()) : std::string();
}

void VobjSymbolExpr::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    walk.follow(symbol);
}

// ---- marker references

bool VobjMarkerExpr::equals(const VobjExpr *other) const
{
    return other && other->objectClass() == VobjClass::MarkerExpr
        && static_cast<const VobjMarkerExpr *>(other)->marker == marker;
}

VobjValue VobjMarkerExpr::evaluate()
{
    VobjValue result;
    if (!marker || marker->address == -1) {
        result.message = "forward reference to label";
        if (m_name)
            result.message += " " + vobjNameText(m_name);
        return result;
    }
    result.undefined = false;
    result.value = marker->address;
    result.section = marker->fragment ? marker->fragment->section : nullptr;
    return result;
}

int64_t vobjValueOf(VobjExpr *expr)
{
    // Short chains only: a longer one, a cycle or a symbol being evaluated takes the full
    // evaluation, which reports them.
    constexpr int MaxSteps = 16;
    VobjExpr *at = expr;
    for (int step = 0; step < MaxSteps; ++step) {
        switch (at->objectClass()) {
        case VobjClass::MarkerExpr: {
            const VobjMarker *marker = static_cast<VobjMarkerExpr *>(at)->marker;
            return marker && marker->address != -1 ? marker->address : 0;
        }
        case VobjClass::ConstExpr:
            return static_cast<VobjConstExpr *>(at)->value;
        case VobjClass::SymbolExpr: {
            auto *symbolExpr = static_cast<VobjSymbolExpr *>(at);
            if (symbolExpr->busy)
                return expr->evaluate().value;
            if (!symbolExpr->symbol || !symbolExpr->symbol->value)
                return 0;
            at = symbolExpr->symbol->value;
            break;
        }
        default:
            return expr->evaluate().value;
        }
    }
    return expr->evaluate().value;
}

std::string VobjMarkerExpr::text()
{
    return marker ? marker->text() : std::string();
}

void VobjMarkerExpr::markReached(bool value, VobjMarkWalk &walk)
{
    if (marked == value)
        return;
    marked = value;
    walk.follow(marker);
}

// ---- folding

VobjExpr *vobjFoldBinary(int code, VobjExpr *left, VobjExpr *right)
{
    const auto constant = [](VobjExpr *e) { return e && e->objectClass() == VobjClass::ConstExpr
                                                ? static_cast<VobjConstExpr *>(e) : nullptr; };
    VobjConstExpr *lc = constant(left);
    VobjConstExpr *rc = constant(right);
    if (lc && rc) {
        int64_t value;
        // Division by zero stays an operator, so the error shows when it is evaluated.
        if (!vobjApplyOperator(code, lc->value, rc->value, &value))
            return new VobjConstExpr(value);
    } else if (code == VobjOpAdd) {
        const auto additionWithConstant = [&](VobjExpr *e) -> VobjBinaryExpr * {
            if (!e || e->objectClass() != VobjClass::BinaryExpr)
                return nullptr;
            auto *b = static_cast<VobjBinaryExpr *>(e);
            return b->code == VobjOpAdd && constant(b->right) ? b : nullptr;
        };
        if (lc) {
            if (VobjBinaryExpr *inner = additionWithConstant(right))
                return new VobjBinaryExpr(VobjOpAdd, inner->left,
                                          new VobjConstExpr(int64_t(uint64_t(lc->value)
                                                                    + uint64_t(constant(inner->right)->value))));
        } else if (rc) {
            if (VobjBinaryExpr *inner = additionWithConstant(left))
                return new VobjBinaryExpr(VobjOpAdd, inner->left,
                                          new VobjConstExpr(int64_t(uint64_t(constant(inner->right)->value)
                                                                    + uint64_t(rc->value))));
        }
    }
    return new VobjBinaryExpr(code, left, right);
}
