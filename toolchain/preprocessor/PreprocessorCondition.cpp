// The truth of #ifdef, #ifndef, #if and #elif: 32-bit operator-precedence evaluation with
// signed, unsigned and undefined values, and the values of number and character tokens.
#include "toolchain/preprocessor/PreprocessorInternal.h"

#include <cstdint>

struct Preprocessor::IntValue {
    enum Kind : std::uint8_t { Signed, Unsigned, Undefined };
    std::uint32_t bits = 0;
    Kind kind = Signed;
};

namespace {

using Value = std::uint32_t;

enum Op : std::uint8_t {
    OpNone, OpNeg, OpCompl, OpNot, OpMul, OpDiv, OpRem, OpAdd, OpSub, OpShl, OpShr, OpLt, OpGt,
    OpLe, OpGe, OpEq, OpNe, OpAnd, OpXor, OpOr, OpAndAnd, OpOrOr, OpQuestion, OpColon, OpLParen,
};

int priority(Op op)
{
    switch (op) {
    case OpNeg: case OpCompl: case OpNot: return 16;
    case OpMul: case OpDiv: case OpRem: return 15;
    case OpAdd: case OpSub: return 14;
    case OpShl: case OpShr: return 13;
    case OpLt: case OpGt: case OpLe: case OpGe: return 12;
    case OpEq: case OpNe: return 11;
    case OpAnd: return 10;
    case OpXor: return 9;
    case OpOr: return 8;
    case OpAndAnd: return 7;
    case OpOrOr: return 6;
    case OpQuestion: case OpColon: return 5;
    case OpLParen: return 3;
    default: return 0;
    }
}

bool isBinary(Op op)
{
    return op >= OpMul && op <= OpOrOr;
}

Op binaryOp(PpKind k)
{
    switch (k) {
    case PpKind::Star: return OpMul;
    case PpKind::Slash: return OpDiv;
    case PpKind::Percent: return OpRem;
    case PpKind::Plus: return OpAdd;
    case PpKind::Minus: return OpSub;
    case PpKind::ShiftLeft: return OpShl;
    case PpKind::ShiftRight: return OpShr;
    case PpKind::Less: return OpLt;
    case PpKind::Greater: return OpGt;
    case PpKind::LessEqual: return OpLe;
    case PpKind::GreaterEqual: return OpGe;
    case PpKind::Equal: return OpEq;
    case PpKind::NotEqual: return OpNe;
    case PpKind::And: return OpAnd;
    case PpKind::Caret: return OpXor;
    case PpKind::Or: return OpOr;
    case PpKind::AndAnd: return OpAndAnd;
    case PpKind::OrOr: return OpOrOr;
    case PpKind::Question: return OpQuestion;
    case PpKind::Colon: return OpColon;
    default: return OpNone;
    }
}

bool isOperatorToken(PpKind k)
{
    return k >= PpKind::LBracket && k <= PpKind::CaretAssign;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Preprocessor::IntValue Preprocessor::tokenValue(const PpToken &token)
{
    IntValue v;
    const std::string_view text = token.view();
    if (token.is(PpKind::Number)) {
        std::size_t i = 0;
        unsigned base = 10;
        if (text.size() >= 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
            base = 2;
            i = 2;
        } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            i = 2;
        } else if (text[0] == '0') {
            base = 8;
        }
        Value value = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                break;
            if (static_cast<unsigned>(d) >= base)
                warning(std::string("bad digit '") + text[i] + "' in number");
            value = value * base + static_cast<Value>(d);
        }
        v.bits = value;
        if (base != 10 && (value & 0x80000000u))
            v.kind = IntValue::Unsigned;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == 'l' || c == 'L')
                continue;
            if (c == 'u' || c == 'U') {
                v.kind = IntValue::Unsigned;
                continue;
            }
            error("bad number '" + std::string(text) + "' in #if/#elsif");
            break;
        }
        return v;
    }

    // A character constant.
    std::size_t i = 0;
    if (text[0] == 'L') {
        warning("wide chararacter constant value undefined");
        i = 1;
    }
    ++i;  // the opening apostrophe
    std::size_t end = text.size();
    if (end > i && text[end - 1] == '\'')
        --end;
    if (i >= end) {
        error("empty character constant");
        return v;
    }
    Value value;
    if (text[i] != '\\') {
        value = static_cast<unsigned char>(text[i]);
        ++i;
    } else {
        ++i;
        const char e = i < end ? text[i] : '\0';
        ++i;
        if (e >= '0' && e <= '7') {
            value = static_cast<Value>(e - '0');
            for (int n = 1; n < 3 && i < end && text[i] >= '0' && text[i] <= '7'; ++n, ++i)
                value = value * 8 + static_cast<Value>(text[i] - '0');
        } else if (e == 'x') {
            value = 0;
            for (; i < end && hexDigit(text[i]) >= 0; ++i)
                value = value * 16 + static_cast<Value>(hexDigit(text[i]));
        } else {
            switch (e) {
            case 'b': value = 8; break;
            case 'f': value = 12; break;
            case 'n': value = 10; break;
            case 'r': value = 13; break;
            case 't': value = 9; break;
            case 'v': value = 11; break;
            case '\'': value = 39; break;
            case '"': value = 34; break;
            case '?': value = 63; break;
            case '\\': value = 92; break;
            default:
                warning(std::string("undefined escape '\\") + e + "' in character constant");
                value = 0;
                break;
            }
        }
    }
    if (i < end)
        warning("multi-byte character constant undefined");
    if (value >= 128)
        warning("character constant taken as not signed");
    v.bits = value;
    return v;
}

bool Preprocessor::evaluateCondition(PpRow &row, std::size_t at, int code)
{
    if (code == CodeIfdef || code == CodeIfndef) {
        if (!row[at].is(PpKind::Name) || !row[at + 1].is(PpKind::NewLine)) {
            error("syntax error in #ifdef/#ifndef");
            return false;
        }
        const PpMacro *m = lookupMacro(row[at].view(), false);
        const bool defined = m != nullptr && (m->flags & (PpMacro::Defined | PpMacro::Builtin));
        return code == CodeIfdef ? defined : !defined;
    }

    PpRow expr(row.begin() + static_cast<std::ptrdiff_t>(at), row.end());
    expandRow(expr, 0, "<if>", DefinedIsOperator);

    constexpr int stackSize = 128;
    IntValue values[stackSize];
    Op ops[stackSize];
    int nValues = 0;
    int nOps = 0;

    auto apply = [&]() -> bool {
        const Op op = ops[--nOps];
        if (op == OpQuestion) {
            error("bad ?: in #if/endif");
            return false;
        }
        if (op == OpLParen)
            return false;
        if (op == OpNeg || op == OpCompl || op == OpNot) {
            if (nValues < 1)
                return false;
            IntValue &a = values[nValues - 1];
            if (op == OpNeg)
                a.bits = 0u - a.bits;
            else if (op == OpCompl)
                a.bits = ~a.bits;
            else {
                a.bits = a.bits == 0;
                if (a.kind != IntValue::Undefined)
                    a.kind = IntValue::Signed;
            }
            return true;
        }
        if (op == OpColon) {
            if (nOps == 0 || ops[nOps - 1] != OpQuestion || nValues < 3) {
                error("bad ?: in #if/endif");
                return false;
            }
            --nOps;
            const IntValue c = values[--nValues];
            const IntValue b = values[--nValues];
            IntValue &a = values[nValues - 1];
            const IntValue chosen = a.bits ? b : c;
            const bool undefined = a.kind == IntValue::Undefined;
            a = chosen;
            if (undefined)
                a.kind = IntValue::Undefined;
            return true;
        }
        if (nValues < 2)
            return false;
        const IntValue b = values[--nValues];
        IntValue &a = values[nValues - 1];
        const bool isUnsigned = a.kind == IntValue::Unsigned || b.kind == IntValue::Unsigned;
        const bool undefined = a.kind == IntValue::Undefined || b.kind == IntValue::Undefined;
        const auto sa = static_cast<std::int32_t>(a.bits);
        const auto sb = static_cast<std::int32_t>(b.bits);
        IntValue r;
        r.kind = isUnsigned ? IntValue::Unsigned : IntValue::Signed;
        switch (op) {
        case OpMul: r.bits = a.bits * b.bits; break;
        case OpDiv:
        case OpRem:
            if (b.bits == 0) {
                r.bits = a.bits;
                r.kind = IntValue::Undefined;
            } else if (isUnsigned) {
                r.bits = op == OpDiv ? a.bits / b.bits : a.bits % b.bits;
            } else if (sa == INT32_MIN && sb == -1) {
                r.bits = op == OpDiv ? a.bits : 0;
            } else {
                r.bits = static_cast<Value>(op == OpDiv ? sa / sb : sa % sb);
            }
            break;
        case OpAdd: r.bits = a.bits + b.bits; break;
        case OpSub: r.bits = a.bits - b.bits; break;
        case OpShl:
            r.kind = a.kind;
            r.bits = a.bits << (b.bits & 31);
            break;
        case OpShr:
            r.kind = a.kind;
            r.bits = a.kind == IntValue::Unsigned ? a.bits >> (b.bits & 31)
                                                  : static_cast<Value>(sa >> (b.bits & 31));
            break;
        case OpLt: r.bits = isUnsigned ? a.bits < b.bits : sa < sb; r.kind = IntValue::Signed; break;
        case OpGt: r.bits = isUnsigned ? a.bits > b.bits : sa > sb; r.kind = IntValue::Signed; break;
        case OpLe: r.bits = isUnsigned ? a.bits <= b.bits : sa <= sb; r.kind = IntValue::Signed; break;
        case OpGe: r.bits = isUnsigned ? a.bits >= b.bits : sa >= sb; r.kind = IntValue::Signed; break;
        case OpEq: r.bits = a.bits == b.bits; r.kind = IntValue::Signed; break;
        case OpNe: r.bits = a.bits != b.bits; r.kind = IntValue::Signed; break;
        case OpAnd: r.bits = a.bits & b.bits; break;
        case OpXor: r.bits = a.bits ^ b.bits; break;
        case OpOr: r.bits = a.bits | b.bits; break;
        case OpAndAnd:
            r.kind = IntValue::Signed;
            if (a.kind != IntValue::Undefined && a.bits == 0) {
                r.bits = 0;
                a = r;
                return true;
            }
            r.bits = a.bits && b.bits;
            break;
        case OpOrOr:
            r.kind = IntValue::Signed;
            if (a.kind != IntValue::Undefined && a.bits != 0) {
                r.bits = 1;
                a = r;
                return true;
            }
            r.bits = a.bits || b.bits;
            break;
        default:
            return false;
        }
        if (undefined)
            r.kind = IntValue::Undefined;
        a = r;
        return true;
    };

    auto pushOp = [&](Op op) {
        if (nOps >= stackSize) {
            error("Eval botch (stack overflow)");
            return false;
        }
        ops[nOps++] = op;
        return true;
    };
    auto pushValue = [&](IntValue v) {
        if (nValues >= stackSize) {
            error("Eval botch (stack overflow)");
            return false;
        }
        values[nValues++] = v;
        return true;
    };
    // Applies the stacked operators that bind tighter than an incoming one of this priority.
    auto reduce = [&](int incoming, bool incomingBinary) {
        while (nOps > 0) {
            const Op top = ops[nOps - 1];
            const int p = priority(top);
            if (top == OpLParen)
                return true;
            if (p > incoming || (p == incoming && incomingBinary && isBinary(top))) {
                if (!apply())
                    return false;
                continue;
            }
            return true;
        }
        return true;
    };
    auto syntaxError = [&]() {
        error("syntax error in #if/#elsif");
        return false;
    };

    bool expectOperand = true;
    for (std::size_t i = 0; i < expr.size(); ++i) {
        const PpToken &t = expr[i];
        if (t.is(PpKind::DefinedOperator))
            continue;
        if (t.is(PpKind::NewLine) || t.is(PpKind::EndOfFile))
            break;
        if (expectOperand) {
            IntValue v;
            switch (t.kind) {
            case PpKind::Name:
                if (!pushValue(v))
                    return false;
                expectOperand = false;
                continue;
            case PpKind::Number:
            case PpKind::CharConst:
                if (!pushValue(tokenValue(t)))
                    return false;
                expectOperand = false;
                continue;
            case PpKind::String:
                error("string in #if/#elsif");
                if (!pushValue(v))
                    return false;
                expectOperand = false;
                continue;
            case PpKind::DefinedOperand: {
                const PpMacro *m = lookupMacro(t.view(), false);
                v.bits = m != nullptr && (m->flags & (PpMacro::Defined | PpMacro::Builtin));
                if (!pushValue(v))
                    return false;
                expectOperand = false;
                continue;
            }
            case PpKind::Minus:
                if (!pushOp(OpNeg))
                    return false;
                continue;
            case PpKind::Plus:
                continue;
            case PpKind::Tilde:
                if (!pushOp(OpCompl))
                    return false;
                continue;
            case PpKind::Not:
                if (!pushOp(OpNot))
                    return false;
                continue;
            case PpKind::LParen:
                if (!pushOp(OpLParen))
                    return false;
                continue;
            case PpKind::Star:
            case PpKind::And:
                error("illegal operator * or & in #if/#elsif");
                return false;
            default:
                if (isOperatorToken(t.kind))
                    return syntaxError();
                error("bad operator '" + std::string(t.view()) + "' in #if/#elsif");
                return false;
            }
        }
        // An operator is expected.
        if (t.is(PpKind::Name) || t.is(PpKind::Number) || t.is(PpKind::CharConst)
            || t.is(PpKind::String) || t.is(PpKind::DefinedOperand))
            return syntaxError();
        if (t.is(PpKind::Comma)) {
            warning("syntax error in #if/#endif");
            return false;
        }
        if (t.is(PpKind::RParen)) {
            if (!reduce(3, false))
                return false;
            if (nOps == 0 || ops[nOps - 1] != OpLParen)
                return syntaxError();
            --nOps;
            continue;
        }
        const Op op = binaryOp(t.kind);
        if (op == OpNone) {
            if (isOperatorToken(t.kind))
                return syntaxError();
            error("bad operator '" + std::string(t.view()) + "' in #if/#elsif");
            return false;
        }
        if (op == OpQuestion || op == OpColon) {
            // '?' and ':' group to the right: only tighter operators are applied first, and
            // a ':' first closes an inner, complete "?:".
            if (!reduce(priority(op), false))
                return false;
            if (op == OpColon) {
                while (nOps > 0 && ops[nOps - 1] == OpColon)
                    if (!apply())
                        return false;
                if (nOps == 0 || ops[nOps - 1] != OpQuestion) {
                    error("bad ?: in #if/endif");
                    return false;
                }
            }
        } else if (!reduce(priority(op), true)) {
            return false;
        }
        if (!pushOp(op))
            return false;
        expectOperand = true;
    }
    if (expectOperand)
        return syntaxError();
    while (nOps > 0) {
        if (ops[nOps - 1] == OpLParen)
            return syntaxError();
        if (!apply())
            return false;
    }
    if (nValues != 1)
        fatal("preprocessor internal error: problem in #if/#elsif processing");
    if (values[0].kind == IntValue::Undefined)
        error("undefined expression value");
    return values[0].bits != 0;
}
