// The mclist program: a thin entry over the object utilities library.
// Kept apart from the library so the tests link the tool's code without a main.
#include "toolchain/utils/Mclist.h"

int main(int argc, char **argv)
{
    return mclistMain(argc, argv);
}
