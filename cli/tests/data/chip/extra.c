/* Room for what a test adds to the program; normally one small function. */
int extra_value(void)
{
    return 7;
}
