// The vocabulary and parse tree of STAPL scripts: token codes (which are also the kinds of the
// tree's nodes), values with copy-on-write arrays, the nodes with their fixed child positions,
// and the name scopes of procedures, data blocks and the program.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace stapl {

enum Token : int {
    End = 0, Label = 1, Identifier = 2, Number = 3, BitVector = 4, IntegerArray = 5, String = 6,
    Semicolon = 7, Assign = 8, Equal = 9, NotEqual = 10, LessEqual = 11, GreaterEqual = 12, Less = 13, Greater = 14,
    Comma = 15, LeftBracket = 16, RightBracket = 17, LeftParen = 18, RightParen = 19, Times = 20, Divide = 21,
    Plus = 22, Minus = 23, Modulo = 24, BitAnd = 25, LogicalAnd = 26, BitOr = 27, LogicalOr = 28, Not = 29,
    Complement = 30, Xor = 31, ShiftLeft = 32, ShiftRight = 33, Range = 34, Colon = 35,
    Action = 36, Boolean = 37, Call = 38, Crc = 39, Data = 40, DrScan = 41, DrStop = 42, EndData = 43, EndProc = 44,
    Exit = 45, Export = 46, For = 47, Goto = 48, If = 49, Integer = 50, IrScan = 51, IrStop = 52, Next = 53,
    Note = 54, Pop = 55, PostDr = 56, PostIr = 57, PreDr = 58, PreIr = 59, Print = 60, Procedure = 61, Push = 62,
    State = 63, Trst = 64, Wait = 65, Bool = 66, Capture = 67, Chr = 68, Compare = 69, Cycles = 70, Int = 71,
    Max = 72, Optional = 73, Recommended = 74, Required = 75, Step = 76, Then = 77, To = 78, Uses = 79, Usec = 80,
    Vector = 81, Vmap = 82, Frequency = 83, Begin = 84, EndBlock = 85, Else = 86, While = 87, Wend = 88,
    Repeat = 89, Until = 90,
    Reset = 91, Idle = 92, DrSelect = 93, DrCapture = 94, DrShift = 95, DrExit1 = 96, DrPause = 97, DrExit2 = 98,
    DrUpdate = 99, IrSelect = 100, IrCapture = 101, IrShift = 102, IrExit1 = 103, IrPause = 104, IrExit2 = 105,
    IrUpdate = 106,
};

inline bool isState(int code) { return code >= Reset && code <= IrUpdate; }

// The keywords by their upper-case spelling, codes 36 to 106 (75 is no keyword).
const std::map<QString, int> &keywordTable();
// A token's name in messages: "';'" for punctuation, the keyword itself, "identifier" and so on.
QString tokenName(int code);

} // namespace stapl

// A scalar, or an integer or Boolean array whose elements copies share until one is written.
struct STAPLValue {
    enum Kind { Scalar = 0, IntegerArray = 1, BooleanArray = 2 };
    int kind = Scalar;
    int32_t scalar = 0;
    std::shared_ptr<std::vector<int32_t>> array;

    static STAPLValue fromScalar(int32_t v) { return STAPLValue{Scalar, v, nullptr}; }
    static STAPLValue fromArray(int kind, std::vector<int32_t> elements);
    bool isArray() const { return kind != Scalar; }
    int size() const { return array ? int(array->size()) : 0; }
    int32_t at(int index) const { return index >= 0 && index < size() ? (*array)[size_t(index)] : 0; }
    // The elements for writing: a shared array is copied first.
    std::vector<int32_t> &writable();
};

class STAPLTree {
public:
    STAPLTree(int kind, const QString &name = QString()) : kind(kind), name(name) {}
    virtual ~STAPLTree();
    STAPLTree *child(int i) const { return i >= 0 && i < int(children.size()) ? children[size_t(i)] : nullptr; }

    int kind;
    int32_t integer = 0;
    QString name;
    std::vector<STAPLTree *> children;
    STAPLValue value;
    // The line the node was made on, for the messages of a run.
    int line = 0;
    // Levels of nodes below and including this one: the walks over the tree recurse this deep.
    int depth = 1;
};

struct STAPLScope {
    std::map<QString, STAPLTree *> variables, procedures, labels, dataBlocks;
};

class STAPLProcedure final : public STAPLTree {
public:
    explicit STAPLProcedure(const QString &name) : STAPLTree(stapl::Procedure, name) {}
    STAPLScope scope;
};

class STAPLDataBlock final : public STAPLTree {
public:
    explicit STAPLDataBlock(const QString &name) : STAPLTree(stapl::Data, name) {}
    STAPLScope scope;
};
