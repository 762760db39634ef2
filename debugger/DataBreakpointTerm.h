// The terms of a data breakpoint's expression, as a target's breakpoint hardware compares
// them: a plain or negated address range, or a location compared with a constant (optionally
// masked). A debugger walks the parsed expression when it makes an expression breakpoint;
// every failure is a DebuggerBreakpointFailure whose message becomes the row's reason.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class Expression;
class ExpressionParser;

struct DataBreakpointTerm {
    enum Comparison : std::uint8_t {
        Range = 0, NotRange = 1, Equal = 2, NotEqual = 3, GreaterEqual = 4, LessEqual = 5, Greater = 6, Less = 7
    };
    std::uint8_t comparison = Range;
    // The address is a register number.
    bool isRegister = false;
    std::uint32_t address = 0;
    std::uint32_t size = 1;
    // The constant compared against; 0 for ranges.
    std::uint32_t value = 0;
    std::uint32_t mask = 0xFFFFFFFFu;
};

// One term: a comparison of a location with a constant, or a range.
DataBreakpointTerm dataBreakpointTerm(Expression &term);

// Every term of the text, joined by "&&" or "||" ("!" negates a range); `conjunction` tells
// whether the top-level operator is "&&" (true also for a single term).
std::vector<DataBreakpointTerm> dataBreakpointTerms(ExpressionParser &parser, const QString &text, bool &conjunction);
