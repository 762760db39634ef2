// A library without the factory export: it loads, but gives no provider.
extern "C" __attribute__((visibility("default"))) int sccFakeProviderWithoutFactory()
{
    return 0;
}
