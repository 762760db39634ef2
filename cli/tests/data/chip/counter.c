/* The second file: an initialised and a zeroed global of its own, changed through calls. */
int counter = 5;
unsigned long total;

void count(int n)
{
    while (n-- > 0) {
        counter += 3;
        total += (unsigned long)counter * 1000;
    }
}
