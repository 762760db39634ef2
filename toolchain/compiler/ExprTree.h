// mccomp's typed expression trees: the node, its operator codes (generic code x 16 plus the
// result type's suffix), and the operations that build, convert, fold, type and inspect them.
#pragma once

#include "toolchain/compiler/CSymbols.h"

#include <cstdint>
#include <functional>
#include <string>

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

// Trees and conversions.
ExprTree *newTree(int op, CType *type, ExprTree *left, ExprTree *right);
ExprTree *constantTree(CType *type, ConstantValue value);
ExprTree *integerConstant(CType *type, std::int64_t value);
ExprTree *floatingConstant(CType *type, double value);
ExprTree *pointerConstant(CType *type, std::uint64_t value);
std::int64_t reduceToType(CType *type, std::uint64_t value);
ExprTree *retype(ExprTree *tree, CType *type);
ExprTree *rightmost(ExprTree *tree);
ExprTree *rvalueOf(ExprTree *tree);
ExprTree *lvalueOf(ExprTree *tree);
ExprTree *decay(ExprTree *tree);
ExprTree *valueOf(ExprTree *tree);
// A value of an unsigned bit-field narrower than int (such a field promotes to int): a read,
// an assignment or an increment of the field.
bool isNarrowUnsignedField(const ExprTree *tree);
ExprTree *conditionOf(ExprTree *tree);
bool hasCall(const ExprTree *tree);
bool isByteWidening(const ExprTree *tree, bool isSigned);
ExprTree *identifierTree(SymbolEntry *symbol);
ExprTree *memberTree(ExprTree *tree, const InternedName *name);
CType *arithmeticResultType(CType *t1, CType *t2);
ExprTree *castTree(ExprTree *tree, CType *type);
ExprTree *narrowTree(ExprTree *tree, CType *type);
ExprTree *offsetAddress(ExprTree *address, long offset, CType *type);
ExprTree *keepEffects(CType *type, ExprTree *tree, std::int64_t value);
bool isConstant(const ExprTree *tree);
bool isAddressOp(int op);
bool isComparison(int op);

// Folding: every operator node is built through here.
ExprTree *foldTree(int op, CType *type, ExprTree *left, ExprTree *right);

// Operator typing.
ExprTree *addTree(int op, ExprTree *l, ExprTree *r);
ExprTree *subtractTree(int op, ExprTree *l, ExprTree *r);
ExprTree *multiplyTree(int op, ExprTree *l, ExprTree *r);
ExprTree *bitwiseTree(int op, ExprTree *l, ExprTree *r);
ExprTree *shiftTree(int op, ExprTree *l, ExprTree *r);
ExprTree *compareTree(int op, ExprTree *l, ExprTree *r);
ExprTree *equalityTree(int op, ExprTree *l, ExprTree *r);
ExprTree *logicalTree(int op, ExprTree *l, ExprTree *r);
ExprTree *minMaxTree(int op, ExprTree *l, ExprTree *r);
ExprTree *assignTree(int op, ExprTree *target, ExprTree *value);
// The same store for an object that is being initialised (a new local, a function's result):
// its const parts are written once, as its definition allows.
ExprTree *initialiseTree(ExprTree *target, ExprTree *value);
CType *assignableType(CType *target, ExprTree *value);
ExprTree *conditionalTree(ExprTree *cond, ExprTree *a, ExprTree *b);
ExprTree *unaryTree(int op, ExprTree *operand);  // unary -, ~, ! and +
void reportOperandTypes(int op, const ExprTree *left, const ExprTree *right);
const char *operatorSpelling(int op);
// The argument list of a call, given one argument at a time by the parser.
class CallBuilder {
public:
    CallBuilder(ExprTree *function, CType *functionType);
    void addArgument(ExprTree *argument);
    ExprTree *finish();  // after ')'

private:
    ExprTree *m_function;
    CType *m_type;
    CType *m_returnType;
    CType **m_nextParam;
    SymbolEntry *m_temporary = nullptr;
    ExprTree *m_arguments = nullptr;
    int m_count = 0;
    bool m_tooMany = false;
};
ExprTree *makeCall(ExprTree *function, CType *returnType, ExprTree *arguments,
                   SymbolEntry *temporary);
// The call after its '(': arguments are read through the parser's assignment-expression
// reader, separated by ',', up to the ')', which is consumed.
ExprTree *callTree(ExprTree *function, CType *functionType, CLexer &lexer,
                   const std::function<ExprTree *()> &readAssignment);

// Tree utilities.
ExprTree *removeNoEffect(ExprTree *tree);
bool sameTree(const ExprTree *a, const ExprTree *b);
ExprTree *stripSameSizeConversions(ExprTree *tree);
ExprTree *addressOf(ExprTree *tree);
ExprTree *assignToTemporary(SymbolEntry *temporary, ExprTree *value);
int registerNeed(ExprTree *tree);
ExprTree *callHelper(ExprTree *tree, const char *name);
ExprTree *callHelperForOperator(ExprTree *tree, ExprTree *left, ExprTree *right,
                                const char *name, bool swap);
ExprTree *callHelperForTree(ExprTree *tree, const char *name, bool swap);
std::string dumpTreeText(ExprTree *tree);
void dumpTree(ExprTree *tree);
std::string operatorName(int op);
std::string constantText(const CType *type, ConstantValue value);
