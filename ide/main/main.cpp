// kestrum: the Tarvex IDE.

#include "ide/main/startup/IdeMain.h"

int main(int argc, char **argv)
{
    return runAndRestart(argc, argv);
}
