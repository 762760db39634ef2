// The mcdriver program: a thin entry over the drivers library.
// Kept apart from the library so the tests link the driver's code without a main.
#include "toolchain/drivers/Mcdriver.h"

int main(int argc, char **argv)
{
    return mcdriverMain(argc, argv);
}
