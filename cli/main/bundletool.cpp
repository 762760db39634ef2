// The bundletool program: makes, lists, extracts and maintains package archives.
// All of its work is in cli/bundletool/ (library clibundletool), where the tests reach it too.
#include "cli/bundletool/Bundletool.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return bundletoolMain(argc, argv);
}
