// The bundletool program: makes, lists, extracts and maintains package archives.
// All of its work is in the cli library, where the tests reach it too.
#include "cli/Bundletool.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return bundletoolMain(argc, argv);
}
