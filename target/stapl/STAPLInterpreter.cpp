// The interpreter of a checked STAPL tree: procedures of every ACTION in order, values over
// integers and Boolean and integer arrays, the TAP kept in step with the target, and scans
// through the target's JTAG interface. Loops cannot hang the IDE: every statement counts
// against a budget, a cancel check is asked regularly, "/" by zero and a FOR that could never
// end are errors.
#include "target/stapl/STAPLPlayer.h"

#include "target/TargetInterface.h"
#include "target/TargetJTAGInterface.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <deque>

using namespace stapl;

namespace {

// A GOTO on its way out to the block that holds its label.
struct Transfer {
    QString label;
};

constexpr int cancelPollInterval = 4096;

int findLabel(const STAPLTree *block, const QString &name)
{
    for (size_t i = 0; i < block->children.size(); ++i) {
        const STAPLTree *child = block->children[i];
        if (child && child->kind == Label && child->name == name)
            return int(i);
    }
    return -1;
}

int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

} // namespace

// ---- The TAP.

int STAPLPlayer::nextState(int state, int tms)
{
    // IEEE 1149.1, states in the order of their codes from RESET: {TMS 0, TMS 1}.
    static const int table[16][2] = {
        {Idle, Reset},       {Idle, DrSelect},     {DrCapture, IrSelect}, {DrShift, DrExit1},
        {DrShift, DrExit1},  {DrPause, DrUpdate},  {DrPause, DrExit2},    {DrShift, DrUpdate},
        {Idle, DrSelect},    {IrCapture, Reset},   {IrShift, IrExit1},    {IrShift, IrExit1},
        {IrPause, IrUpdate}, {IrPause, IrExit2},   {IrShift, IrUpdate},   {Idle, DrSelect},
    };
    if (!isState(state))
        return Reset;
    return table[state - Reset][tms & 1];
}

int STAPLPlayer::tmsTowards(int from, int to)
{
    // One mask per current state: bit (target - RESET) set when the first step takes TMS 1.
    static const std::array<uint16_t, 16> masks = [] {
        std::array<uint16_t, 16> result{};
        for (int target = Reset; target <= IrUpdate; ++target) {
            // Distances to the target, by a breadth-first search backwards over the diagram.
            std::array<int, 16> distance;
            distance.fill(INT_MAX);
            distance[target - Reset] = 0;
            for (bool changed = true; changed;) {
                changed = false;
                for (int s = Reset; s <= IrUpdate; ++s)
                    for (int tms = 0; tms < 2; ++tms) {
                        const int d = distance[nextState(s, tms) - Reset];
                        if (d != INT_MAX && d + 1 < distance[s - Reset]) {
                            distance[s - Reset] = d + 1;
                            changed = true;
                        }
                    }
            }
            for (int s = Reset; s <= IrUpdate; ++s)
                if (distance[nextState(s, 1) - Reset] < distance[nextState(s, 0) - Reset])
                    result[size_t(s - Reset)] |= uint16_t(1u << (target - Reset));
        }
        return result;
    }();
    if (!isState(from) || !isState(to))
        return 1;
    return (masks[size_t(from - Reset)] >> (to - Reset)) & 1;
}

void STAPLPlayer::setTms(int level)
{
    if (m_jtag)
        m_jtag->setTms(level);
}

void STAPLPlayer::pulseTck()
{
    if (m_jtag)
        m_jtag->pulseTck();
}

void STAPLPlayer::walkToState(int target)
{
    if (m_state == target) {
        if (target == Idle || target == DrShift || target == DrPause || target == IrShift || target == IrPause) {
            setTms(0);
            pulseTck();
        } else if (target == Reset) {
            setTms(1);
            pulseTck();
        }
        return;
    }
    for (int step = 0; step < 9 && m_state != target; ++step) {
        const int tms = tmsTowards(m_state, target);
        setTms(tms);
        pulseTck();
        m_state = nextState(m_state, tms);
    }
}

// ---- Running.

void STAPLPlayer::fail(STAPLTree *node, const QString &message) { throw STAPLException{node, message}; }

void STAPLPlayer::tick(STAPLTree *node)
{
    if (++m_executed > m_budget)
        fail(node, QStringLiteral("script stopped after %1 statements").arg(m_budget));
    if (m_cancel && m_executed % cancelPollInterval == 0 && m_cancel())
        fail(node, QStringLiteral("script cancelled"));
}

bool STAPLPlayer::execute(TargetInterface *target)
{
    m_initialised.clear();
    m_state = Reset;
    m_irStop = m_drStop = Idle;
    m_executed = 0;
    m_callDepth = 0;
    try {
        if (!target || !target->isConnected())
            fail(nullptr, QStringLiteral("No JTAG interface connected"));
        m_jtag = dynamic_cast<TargetJTAGInterface *>(target);
        if (!m_jtag)
            fail(nullptr, QStringLiteral("Target interface doesn't support STAPL execution"));
        runActions();
    } catch (const STAPLException &e) {
        m_log.addError(e.message);
        m_jtag = nullptr;
        return false;
    }
    m_jtag = nullptr;
    return true;
}

void STAPLPlayer::runActions()
{
    setTms(1);
    for (int i = 0; i < 6; ++i)
        pulseTck();
    if (!m_script)
        return;
    for (STAPLTree *action : m_script->children) {
        if (!action || action->kind != Action)
            continue;
        for (STAPLTree *entry : action->children) {
            if (!entry)
                continue;
            if (auto *procedure = dynamic_cast<STAPLProcedure *>(findTopLevel(Procedure, entry->name)))
                executeProcedure(procedure);
        }
    }
}

void STAPLPlayer::executeProcedure(STAPLProcedure *procedure)
{
    // A procedure that calls itself would otherwise run until the stack gives out.
    struct Depth {
        explicit Depth(int &depth) : depth(++depth) {}
        ~Depth() { --depth; }
        int &depth;
    } depth(m_callDepth);
    if (depth.depth > maxCallDepth)
        fail(procedure, QStringLiteral("procedure calls nested too deeply"));
    for (STAPLTree *entry = procedure->child(0); entry && entry->kind == Uses; entry = entry->child(0)) {
        const auto found = procedure->scope.dataBlocks.find(entry->name);
        auto *block = found != procedure->scope.dataBlocks.end() ? dynamic_cast<STAPLDataBlock *>(found->second) : nullptr;
        if (!block || std::find(m_initialised.begin(), m_initialised.end(), block) != m_initialised.end())
            continue;
        m_initialised.push_back(block);
        for (STAPLTree *statement : block->children)
            executeStatement(statement, block->scope);
    }
    try {
        STAPLTree *body = procedure->child(1);
        if (body)
            executeBlock(body, procedure->scope);
    } catch (const Transfer &transfer) {
        fail(procedure, QStringLiteral("Compiler error: can't find label '%1'").arg(transfer.label));
    }
}

void STAPLPlayer::executeBlock(STAPLTree *block, STAPLScope &scope)
{
    if (!block || block->kind != Begin)
        fail(block, QStringLiteral("Compiler error: STAPL_TOKEN_BEGIN expected when executing top-level statement"));
    size_t i = 0;
    while (i < block->children.size()) {
        try {
            executeStatement(block->children[i], scope);
            ++i;
        } catch (const Transfer &transfer) {
            const int at = findLabel(block, transfer.label);
            if (at < 0)
                throw;
            i = size_t(at);
        }
    }
}

void STAPLPlayer::executeStatement(STAPLTree *node, STAPLScope &scope)
{
    if (!node)
        return;
    tick(node);
    switch (node->kind) {
    case Label:
    case Exit:
        return;
    case Assign:
        assign(node->child(0), evaluate(node->child(1), scope), scope);
        return;
    case Boolean:
    case Integer: {
        if (!node->child(0))
            return;
        const int32_t dimension = evaluateInteger(node->child(0), scope);
        if (dimension < 1 || dimension > maxArrayElements)
            fail(node, QStringLiteral("bad array dimension '%1' for '%2[]'").arg(dimension).arg(node->name));
        node->value.writable().resize(size_t(dimension), 0);
        node->integer = dimension;
        node->value.kind = node->kind == Boolean ? STAPLValue::BooleanArray : STAPLValue::IntegerArray;
        return;
    }
    case Call: {
        const auto found = scope.procedures.find(node->name);
        auto *procedure = found != scope.procedures.end() ? dynamic_cast<STAPLProcedure *>(found->second) : nullptr;
        if (!procedure)
            fail(node, QStringLiteral("Compiler error: can't find procedure '%1'").arg(node->name));
        executeProcedure(procedure);
        return;
    }
    case DrScan:
    case IrScan:
        executeScan(node, scope);
        return;
    case DrStop:
        m_drStop = node->child(0) ? node->child(0)->kind : Idle;
        return;
    case IrStop:
        m_irStop = node->child(0) ? node->child(0)->kind : Idle;
        return;
    case For:
        executeFor(node, scope);
        return;
    case Goto:
        throw Transfer{node->name};
    case If:
        if (evaluateBoolean(node->child(0), scope))
            executeStatement(node->child(1), scope);
        else
            executeStatement(node->child(2), scope);
        return;
    case Print:
        executePrint(node, scope);
        return;
    case State:
        if (node->child(0))
            walkToState(node->child(0)->kind);
        return;
    case Begin:
        executeBlock(node, scope);
        return;
    case While:
        while (evaluateBoolean(node->child(0), scope)) {
            tick(node);
            if (node->child(1))
                executeBlock(node->child(1), scope);
        }
        return;
    default:
        fail(node, QStringLiteral("Compiler error: bad token"));
    }
}

void STAPLPlayer::executeFor(STAPLTree *node, STAPLScope &scope)
{
    const int32_t start = evaluateInteger(node->child(1), scope);
    const int32_t end = evaluateInteger(node->child(2), scope);
    const int32_t step = evaluateInteger(node->child(3), scope);
    if (end < start)
        return;
    // Counting upward only: any other step would never reach the end.
    if (step <= 0)
        fail(node, QStringLiteral("FOR step '%1' is not positive").arg(step));
    STAPLTree *variable = node->child(0);
    assign(variable, STAPLValue::fromScalar(start), scope);
    for (;;) {
        if (node->child(4))
            executeBlock(node->child(4), scope);
        const int64_t next = int64_t(evaluateInteger(variable, scope)) + step;
        if (next > end)
            return;
        tick(node);
        assign(variable, STAPLValue::fromScalar(int32_t(next)), scope);
    }
}

void STAPLPlayer::executeScan(STAPLTree *node, STAPLScope &scope)
{
    const int32_t length = evaluateInteger(node->child(0), scope);
    if (length > maxScanBits)
        fail(node, QStringLiteral("scan length '%1' too large for Quellink").arg(length));
    if (length < 0)
        fail(node, QStringLiteral("bad scan length '%1'").arg(length));
    const STAPLValue data = evaluateBooleanArray(node->child(1), scope);
    for (int i = 0; i < length; ++i)
        m_jtag->setScanBits(data.at(i) ? 1 : 0, i, i);
    walkToState(Idle);
    if (node->kind == IrScan) {
        m_jtag->scanIR(length, 1);
        m_state = IrUpdate;
        walkToState(m_irStop);
    } else {
        m_jtag->scanDR(length, 1);
        m_state = DrUpdate;
        walkToState(m_drStop);
    }
    std::vector<int32_t> captured(static_cast<size_t>(length), 0);
    for (int i = 0; i < length; ++i)
        captured[size_t(i)] = int32_t(m_jtag->scanBits(i, i) & 1);
    if (STAPLTree *capture = node->child(2))
        assign(capture->child(0), STAPLValue::fromArray(STAPLValue::BooleanArray, captured), scope);
    if (STAPLTree *compare = node->child(3)) {
        const STAPLValue expected = evaluateBooleanArray(compare->child(0), scope);
        const STAPLValue mask = evaluateBooleanArray(compare->child(1), scope);
        if (expected.size() < length)
            fail(compare, QStringLiteral("compare data array length smaller than scan data array length"));
        if (mask.size() < length)
            fail(compare, QStringLiteral("compare mask array length smaller than scan data array length"));
        int32_t result = 1;
        for (int i = 0; i < length && result; ++i)
            if (mask.at(i) && (captured[size_t(i)] != 0) != (expected.at(i) != 0))
                result = 0;
        assign(compare->child(2), STAPLValue::fromScalar(result), scope);
    }
}

void STAPLPlayer::executePrint(STAPLTree *node, STAPLScope &scope)
{
    QString line;
    for (STAPLTree *item : node->children) {
        if (item && item->kind == String) {
            line += item->name;
            continue;
        }
        const STAPLValue v = evaluate(item, scope);
        if (v.kind == STAPLValue::Scalar) {
            line += QString::number(v.scalar);
        } else if (v.kind == STAPLValue::IntegerArray) {
            QStringList elements;
            for (int i = v.size() - 1; i >= 0; --i)
                elements << QString::number(v.at(i));
            line += QLatin1Char('[') + elements.join(QLatin1String(", ")) + QLatin1Char(']');
        } else {
            line += QLatin1Char('$');
            for (int group = (v.size() + 3) / 4 - 1; group >= 0; --group) {
                int digit = 0;
                for (int bit = 3; bit >= 0; --bit)
                    digit = (digit << 1) | (v.at(4 * group + bit) ? 1 : 0);
                line += QString::number(digit, 16);
            }
        }
    }
    m_log.addMessage(line);
}

// ---- Values.

STAPLTree *STAPLPlayer::variable(STAPLTree *reference, const QString &name, STAPLScope &scope)
{
    const auto found = scope.variables.find(name);
    if (found == scope.variables.end())
        fail(reference, QStringLiteral("compiler error: no definition of '%1' in execution context").arg(name));
    return found->second;
}

int32_t STAPLPlayer::evaluateInteger(STAPLTree *node, STAPLScope &scope)
{
    const STAPLValue v = evaluate(node, scope);
    if (v.kind != STAPLValue::Scalar)
        fail(node, QStringLiteral("bad type"));
    return v.scalar;
}

STAPLValue STAPLPlayer::evaluateBooleanArray(STAPLTree *node, STAPLScope &scope)
{
    STAPLValue v = evaluate(node, scope);
    if (v.kind != STAPLValue::BooleanArray)
        fail(node, QStringLiteral("bad type"));
    return v;
}

int32_t STAPLPlayer::evaluateBoolean(STAPLTree *node, STAPLScope &scope)
{
    const STAPLValue v = evaluate(node, scope);
    if (v.isArray())
        fail(node, QStringLiteral("Boolean value '0' or '1' expected, evaluated an array"));
    if (v.scalar != 0 && v.scalar != 1)
        fail(node, QStringLiteral("Boolean value '0' or '1' expected, evaluated '%1'").arg(v.scalar));
    return v.scalar;
}

STAPLValue STAPLPlayer::index(STAPLTree *node, STAPLScope &scope)
{
    const STAPLValue base = evaluate(node->child(0), scope);
    if (!base.isArray())
        fail(node, QStringLiteral("indexed value is not an array"));
    STAPLTree *selector = node->child(1);
    if (selector && selector->kind == Range) {
        int32_t first = base.size() - 1, second = 0;
        if (selector->child(0)) {
            first = evaluateInteger(selector->child(0), scope);
            second = evaluateInteger(selector->child(1), scope);
        }
        // A slice is an array like any other: no longer than an array may be.
        if (std::abs(int64_t(first) - int64_t(second)) >= maxArrayElements)
            fail(node, QStringLiteral("array index out of bounds"));
        std::vector<int32_t> elements;
        if (first >= second) {
            for (int64_t i = second; i <= first; ++i)
                elements.push_back(base.at(int(i)));
        } else {
            for (int64_t i = second; i >= first; --i)
                elements.push_back(base.at(int(i)));
        }
        return STAPLValue::fromArray(base.kind, std::move(elements));
    }
    return STAPLValue::fromScalar(base.at(evaluateInteger(selector, scope)));
}

STAPLValue STAPLPlayer::evaluate(STAPLTree *node, STAPLScope &scope)
{
    if (!node)
        fail(node, QStringLiteral("compiler error: bad tree tag"));
    switch (node->kind) {
    case Identifier:
        return variable(node, node->name, scope)->value;
    case Number:
        return STAPLValue::fromScalar(node->integer);
    case BitVector:
    case IntegerArray:
        return node->value;
    case Equal:
    case NotEqual: {
        const STAPLValue right = evaluate(node->child(1), scope);
        const STAPLValue left = evaluate(node->child(0), scope);
        if (left.kind != right.kind)
            fail(node, QStringLiteral("incompatible type"));
        bool same = true;
        if (left.isArray()) {
            const int n = std::max(left.size(), right.size());
            for (int i = 0; i < n && same; ++i)
                same = left.at(i) == right.at(i);
        } else {
            same = left.scalar == right.scalar;
        }
        return STAPLValue::fromScalar((node->kind == Equal) == same ? 1 : 0);
    }
    case LessEqual:
    case GreaterEqual:
    case Less:
    case Greater: {
        const int32_t right = evaluateInteger(node->child(1), scope);
        const int32_t left = evaluateInteger(node->child(0), scope);
        const bool result = node->kind == LessEqual ? left <= right
                            : node->kind == GreaterEqual ? left >= right
                            : node->kind == Less ? left < right
                                                 : left > right;
        return STAPLValue::fromScalar(result ? 1 : 0);
    }
    case LeftBracket:
        return index(node, scope);
    case Times:
    case Divide:
    case Plus:
    case Minus:
    case BitAnd:
    case BitOr: {
        const int64_t left = evaluateInteger(node->child(0), scope);
        const int64_t right = evaluateInteger(node->child(1), scope);
        switch (node->kind) {
        case Times: return STAPLValue::fromScalar(wrap(left * right));
        case Divide:
            if (right == 0)
                fail(node, QStringLiteral("division by zero"));
            return STAPLValue::fromScalar(wrap(left / right));
        case Plus: return STAPLValue::fromScalar(wrap(left + right));
        case Minus: return STAPLValue::fromScalar(wrap(left - right));
        case BitAnd: return STAPLValue::fromScalar(int32_t(left & right));
        default: return STAPLValue::fromScalar(int32_t(left | right));
        }
    }
    case LogicalAnd:
        return STAPLValue::fromScalar(evaluateBoolean(node->child(0), scope) && evaluateBoolean(node->child(1), scope) ? 1 : 0);
    case LogicalOr:
        return STAPLValue::fromScalar(evaluateBoolean(node->child(0), scope) || evaluateBoolean(node->child(1), scope) ? 1 : 0);
    default:
        fail(node, QStringLiteral("compiler error: bad tree tag"));
    }
}

void STAPLPlayer::assign(STAPLTree *target, const STAPLValue &value, STAPLScope &scope)
{
    if (target && target->kind == Identifier) {
        STAPLTree *declaration = variable(target, target->name, scope);
        if (declaration->value.isArray())
            fail(target, QStringLiteral("can't assign to whole array '%1', use '%1[]'").arg(target->name));
        if (value.isArray())
            fail(target, QStringLiteral("can't assign array to scalar %1").arg(target->name));
        declaration->value = value;
        return;
    }
    if (!target || target->kind != LeftBracket || !target->child(0) || target->child(0)->kind != Identifier)
        fail(target, QStringLiteral("Compiler error: bad assignment"));
    STAPLTree *declaration = variable(target->child(0), target->child(0)->name, scope);
    STAPLValue &storage = declaration->value;
    if (!storage.isArray())
        fail(target, QStringLiteral("indexed value is not an array"));
    const int size = storage.size();
    STAPLTree *selector = target->child(1);
    if (!selector || selector->kind != Range) {
        const int32_t at = evaluateInteger(selector, scope);
        if (at < 0 || at >= size)
            fail(target, QStringLiteral("array index out of bounds"));
        const int32_t scalar = value.isArray() ? value.at(0) : value.scalar;
        storage.writable()[size_t(at)] = storage.kind == STAPLValue::BooleanArray ? (scalar != 0 ? 1 : 0) : scalar;
        return;
    }
    int32_t first = size - 1, second = 0;
    if (selector->child(0)) {
        first = evaluateInteger(selector->child(0), scope);
        second = evaluateInteger(selector->child(1), scope);
    }
    if (first < 0 || first >= size || second < 0 || second >= size)
        fail(target, QStringLiteral("array index out of bounds"));
    const STAPLValue source = value; // the storage may be the source itself
    std::vector<int32_t> &elements = storage.writable();
    if (first >= second) {
        for (int32_t i = second; i <= first; ++i)
            elements[size_t(i)] = source.at(i - second);
    } else {
        for (int32_t i = first; i <= second; ++i)
            elements[size_t(i)] = source.at(second - i);
    }
}
