/* An error inside an included header is reported at the header's own line. */
#include "broken.h"

int after_header = 1;
int still_main = missing; /* expect E2050 E2032 */
