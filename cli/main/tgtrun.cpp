// The tgtrun program: downloads, verifies and runs programs on a target from the command line.
// All of its work is in cli/tgtrun/ (library clitgtrun), where the tests reach it too.
#include "cli/tgtrun/Tgtrun.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return tgtrunMain(argc, argv);
}
