// A call whose return is the function's own: the callee returns straight to the caller.
#pragma once

class Compilation;

// Works on the finished code of the function being generated (comp.codeGen.fragments): a
// direct call followed by nothing but the return (after the callee's stack arguments are
// dropped, and through an unconditional jump to a return) becomes a branch to the callee,
// where the function keeps nothing on the stack at that point and its stack arguments for the
// callee are copies of its own, word for word in the same places; a call of a C function with
// no stack arguments followed by the restores of saved registers and the return, in a
// function with no locals in the frame, becomes those restores and the branch. The callee
// then finds the caller's return address and the same arguments where the call would have
// put them, and the function's stack ends at its return address there. Its record of the
// call says so.
// Only at -O, for plain functions of 16-bit code (not handlers nor monitor functions) and
// without full debug information, whose call stack would lose the function.
void branchToTailCalls(Compilation &comp);
