// kestrum: the Tarvex IDE.

#include "app/kestrum/startup/IdeMain.h"

int main(int argc, char **argv)
{
    return runAndRestart(argc, argv);
}
