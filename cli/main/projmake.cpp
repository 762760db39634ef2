// The projmake program: builds solutions and projects from the command line.
// All of its work is in cli/projmake/ (library cliprojmake), where the tests reach it too.
#include "cli/projmake/Projmake.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return projmakeMain(argc, argv);
}
