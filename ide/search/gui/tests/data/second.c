#include "counter.h"

/* Zähler: the next call is after non-ASCII text */ int lead(void) { return bump(1); }

int total(int n)
{
	int sum = 0;
	while (n-- > 0)
		sum = bump(sum) + STEP;
	return sum;
}
