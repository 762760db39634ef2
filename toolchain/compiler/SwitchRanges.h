// What a switch's dispatch may take as known of its controlling value: the range a counting
// loop around it keeps its variable in.
#pragma once

#include <cstdint>

class Compilation;
class Stmt;
class SwitchStmt;

// True when s switches on a variable that a for loop of the body (for (v = c0; v < c1; v++),
// or v <= c1) counts and nothing else in that loop changes or jumps into: v is then in
// [*lo, *hi] wherever s runs.
bool switchValueRange(Compilation &comp, Stmt *body, SwitchStmt *s, std::int64_t *lo, std::int64_t *hi);
