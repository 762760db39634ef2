// The optimiser's last look at a generated function: register values that are computed again
// while a register still holds them, and temporaries that only carry a value to its register.
#pragma once

class Compilation;

// Works on the function's code fragments in place (comp.codeGen.fragments), before their
// size is compared or they are moved into the section: drops instruction runs that leave a
// register with the value it already held, and builds a value straight into the register a
// copy would take it to, when the temporary is dead after the copy. Registers, flags and
// memory read by the rest of the code keep every value they had.
void removeRedundantCode(Compilation &comp);

#include <array>
#include <vector>

class VobjExpr;
class VobjInsn;
class VobjMarker;

// The labels an operand names (a marker, or markers combined in an expression).
void collectMarkers(VobjExpr *expr, std::vector<VobjMarker *> &out);

// Callee-saved registers a function can leave unsaved: each of R4-R11 in candidates that is
// never live at entry, and whose values fit where one of R12-R15 holds nothing (never across
// a call) or where another of the saved registers does, gets that register's name in to[]
// (-1 elsewhere); a saved register that takes a name stays saved. The function's own saves
// and restores (saveCode) are left out of the reckoning. Returns the registers it names; none
// when the function has code whose registers cannot all be followed.
unsigned planUnsavedRegisters(Compilation &comp, const std::vector<VobjInsn *> &saveCode, unsigned candidates,
                              unsigned saved, std::array<int, 16> &to);
// Gives every register of to[] its new name in the function's code (saveCode untouched) and
// drops the word copies of a register to itself that this makes.
void renameRegisters(Compilation &comp, const std::vector<VobjInsn *> &saveCode, const std::array<int, 16> &to);
