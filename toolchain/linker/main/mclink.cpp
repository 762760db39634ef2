// The mclink program: a thin entry over the linker library.
// Kept apart from the library so tests link the linker without a main.
#include "toolchain/linker/HMSP430Linker.h"

int main(int argc, char **argv)
{
    return mclinkMain(argc, argv);
}
