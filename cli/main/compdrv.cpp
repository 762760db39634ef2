// The compdrv program: compiles, assembles and links from one compiler-style command line.
// All of its work is in cli/compdrv/ (library clicompdrv), where the tests reach it too.
#include "cli/compdrv/Compdrv.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return compdrvMain(argc, argv);
}
