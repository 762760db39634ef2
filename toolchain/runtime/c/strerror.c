/* The texts of the error numbers that the library sets. */
#include <errno.h>
#include <string.h>

char *strerror(int number)
{
    switch (number) {
    case 0:
        return "No error";
    case EDOM:
        return "Numerical argument out of domain";
    case ERANGE:
        return "Numerical result out of range";
    default:
        return "Unknown error";
    }
}
