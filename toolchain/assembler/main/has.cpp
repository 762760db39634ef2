// The has program: a thin entry over the assembler library.
// Kept apart from the library so tests link the assembler without a main.
#include "toolchain/assembler/AsmCommandLine.h"

int main(int argc, char **argv)
{
    return hasMain(argc, argv);
}
