// The mccomp program: a thin entry over the compiler library.
// Kept apart from the library so tests and other tools link the compiler without a main.
#include "toolchain/compiler/CompilerCommandLine.h"

int main(int argc, char **argv)
{
    return compilerMain(argc, argv);
}
