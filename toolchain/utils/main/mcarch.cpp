// The mcarch program: a thin entry over the object utilities library.
// Kept apart from the library so the tests link the tool's code without a main.
#include "toolchain/utils/Mcarch.h"

int main(int argc, char **argv)
{
    return mcarchMain(argc, argv);
}
