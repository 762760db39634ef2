// setup: installs, removes and upgrades Tarvex for MSP430.
#include "install/setup/SetupMain.h"

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    const int status = setupMain(argc, argv);
    // Nothing of the run is left to tidy: leave without the static destructors.
    std::fflush(nullptr);
    ::_exit(status);
}
