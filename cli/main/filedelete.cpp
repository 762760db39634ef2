// The filedelete program; its work is in the cliutils library, where the tests reach it too.
#include "cli/utils/FileUtilities.h"

int main(int argc, char **argv)
{
    return filedeleteMain(argc, argv);
}
