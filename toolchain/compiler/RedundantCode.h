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
