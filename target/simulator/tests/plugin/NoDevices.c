/* A loadable library without the device-list entry points, for the loader's error path.
   It exports one unrelated function. */
int tarvexNotADeviceLibrary(void)
{
    return 1;
}
