// mccomp's typed expression trees: the node, its operator codes (generic code x 16 plus the
// result type's suffix), and the operations that build, convert, fold, type and inspect them.
#pragma once

#include "toolchain/compiler/CSymbols.h"

#include <cstdint>
#include <functional>
#include <string>

class Compilation;
class CLexer;
struct CType;
struct Field;

enum GenericOp : int {
    CNST = 1 << 4, ARG = 2 << 4, ASGN = 3 << 4, INDIR = 4 << 4, CVF = 7 << 4, CVZ = 8 << 4,
    CVI = 9 << 4, CVP = 10 << 4, CVU = 11 << 4, NEG = 12 << 4, CALL = 13 << 4, RET = 15 << 4,
    ADDRG = 16 << 4, ADDRF = 17 << 4, ADDRL = 18 << 4, ADD = 19 << 4, SUB = 20 << 4,
    LSH = 21 << 4, MOD = 22 << 4, RSH = 23 << 4, BAND = 24 << 4, BCOM = 25 << 4,
    BOR = 26 << 4, BXOR = 27 << 4, DIV = 28 << 4, MUL = 29 << 4, EQ = 30 << 4, GE = 31 << 4,
    GT = 32 << 4, LE = 33 << 4, LT = 34 << 4, NE = 35 << 4, MAX = 36 << 4, MIN = 37 << 4,
    AND = 38 << 4, NOT = 39 << 4, OR = 40 << 4, COND = 41 << 4, RIGHT = 42 << 4,
    FIELD = 43 << 4,
};

// Type suffixes in operator codes.
enum OpSuffix : int { SuffixF = 1, SuffixI = 5, SuffixU = 6, SuffixP = 7, SuffixZ = 8,
                      SuffixV = 9, SuffixB = 11 };

inline int generic(int op) { return op & 0x3F0; }
inline int opSuffix(int op) { return op & 15; }
inline int opIndex(int op) { return (op >> 4) & 63; }

struct ExprTree {
    int op;
    bool hasCall : 1;
    // Nodes below with a shared subtree counted at every use (saturating): what a recursive
    // walker visits. Rewrites share operands, so this can grow exponentially where the
    // height grows by one; in the padding after op, so a node stays as small as it was.
    unsigned size : 31;
    CType *type;
    ExprTree *kids[2];
    void *targetNode;
    ConstantValue value;
    SymbolEntry *symbol;  // address operators
    Field *field;         // FIELD
    int cachedNeed;       // registerNeed + 1; 0 when not known yet
    int height;           // nodes on the longest path down; bounds the recursive walkers
};

// A constant leaf that is not floating point: an immediate operand.
inline bool isConstantNode(const ExprTree *t)
{
    return t && generic(t->op) == CNST && opSuffix(t->op) != SuffixF;
}

// Trees and conversions.
ExprTree *newTree(int op, CType *type, ExprTree *left, ExprTree *right);
ExprTree *constantTree(Compilation &comp, CType *type, ConstantValue value);
ExprTree *integerConstant(Compilation &comp, CType *type, std::int64_t value);
ExprTree *floatingConstant(Compilation &comp, CType *type, double value);
ExprTree *pointerConstant(Compilation &comp, CType *type, std::uint64_t value);
std::int64_t reduceToType(CType *type, std::uint64_t value);
ExprTree *retype(ExprTree *tree, CType *type);
ExprTree *rightmost(ExprTree *tree);
ExprTree *rvalueOf(Compilation &comp, ExprTree *tree);
ExprTree *lvalueOf(Compilation &comp, ExprTree *tree);
ExprTree *decay(Compilation &comp, ExprTree *tree);
ExprTree *valueOf(Compilation &comp, ExprTree *tree);
// A value of an unsigned bit-field narrower than int (such a field promotes to int): a read,
// an assignment or an increment of the field.
bool isNarrowUnsignedField(Compilation &comp, const ExprTree *tree);
ExprTree *conditionOf(Compilation &comp, ExprTree *tree);
bool hasCall(const ExprTree *tree);
bool isByteWidening(const ExprTree *tree, bool isSigned);
ExprTree *identifierTree(Compilation &comp, SymbolEntry *symbol);
ExprTree *memberTree(Compilation &comp, ExprTree *tree, const InternedName *name);
CType *arithmeticResultType(Compilation &comp, CType *t1, CType *t2);
ExprTree *castTree(Compilation &comp, ExprTree *tree, CType *type);
ExprTree *narrowTree(Compilation &comp, ExprTree *tree, CType *type);
ExprTree *offsetAddress(Compilation &comp, ExprTree *address, long offset, CType *type);
ExprTree *keepEffects(Compilation &comp, CType *type, ExprTree *tree, std::int64_t value);
bool isConstant(const ExprTree *tree);
bool isAddressOp(int op);
bool isComparison(int op);

// Folding: every operator node is built through here.
ExprTree *foldTree(Compilation &comp, int op, CType *type, ExprTree *left, ExprTree *right);

// Operator typing.
ExprTree *addTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *subtractTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *multiplyTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *bitwiseTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *shiftTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *compareTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *equalityTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *logicalTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *minMaxTree(Compilation &comp, int op, ExprTree *l, ExprTree *r);
ExprTree *assignTree(Compilation &comp, int op, ExprTree *target, ExprTree *value);
// The same store for an object that is being initialised (a new local, a function's result):
// its const parts are written once, as its definition allows.
ExprTree *initialiseTree(Compilation &comp, ExprTree *target, ExprTree *value);
CType *assignableType(Compilation &comp, CType *target, ExprTree *value);
ExprTree *conditionalTree(Compilation &comp, ExprTree *cond, ExprTree *a, ExprTree *b);
ExprTree *unaryTree(Compilation &comp, int op, ExprTree *operand);  // unary -, ~, ! and +
void reportOperandTypes(Compilation &comp, int op, const ExprTree *left, const ExprTree *right);
const char *operatorSpelling(int op);
// The argument list of a call, given one argument at a time by the parser.
class CallBuilder {
public:
    CallBuilder(Compilation &compilation, ExprTree *function, CType *functionType);
    void addArgument(ExprTree *argument);
    ExprTree *finish();  // after ')'

private:
    Compilation &m_compilation;
    ExprTree *m_function;
    CType *m_type;
    CType *m_returnType;
    CType **m_nextParam;
    SymbolEntry *m_temporary = nullptr;
    ExprTree *m_arguments = nullptr;
    int m_count = 0;
    bool m_tooMany = false;
};
ExprTree *makeCall(Compilation &comp, ExprTree *function, CType *returnType, ExprTree *arguments,
                   SymbolEntry *temporary);
// The call after its '(': arguments are read through the parser's assignment-expression
// reader, separated by ',', up to the ')', which is consumed.
ExprTree *callTree(Compilation &comp, ExprTree *function, CType *functionType, CLexer &lexer,
                   const std::function<ExprTree *()> &readAssignment);

// Tree utilities.
ExprTree *removeNoEffect(Compilation &comp, ExprTree *tree);
bool sameTree(const ExprTree *a, const ExprTree *b);
// A read of a volatile object: it happens once and at the object's whole width, never as a
// byte or word of it, which a hardware register may see as a different access.
bool isVolatileAccess(const ExprTree *node);
// A volatile object is read as often as the expression names it: v * v reads v twice.
bool readsVolatile(const ExprTree *tree);
ExprTree *stripSameSizeConversions(ExprTree *tree);
ExprTree *addressOf(Compilation &comp, ExprTree *tree);
ExprTree *assignToTemporary(Compilation &comp, SymbolEntry *temporary, ExprTree *value);
int registerNeed(ExprTree *tree);
ExprTree *callHelper(Compilation &comp, ExprTree *tree, const char *name);
ExprTree *callHelperForOperator(Compilation &comp, ExprTree *tree, ExprTree *left, ExprTree *right,
                                const char *name, bool swap);
ExprTree *callHelperForTree(Compilation &comp, ExprTree *tree, const char *name, bool swap);
std::string dumpTreeText(Compilation &comp, ExprTree *tree);
void dumpTree(Compilation &comp, ExprTree *tree);
std::string operatorName(int op);
std::string constantText(const CType *type, ConstantValue value);
