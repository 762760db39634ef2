/* remover: deletes the installer's last files after it has ended (see Remover.h). */
#include "install/remover/Remover.h"

int main(int argc, char **argv)
{
    return removerMain(argc, argv);
}
