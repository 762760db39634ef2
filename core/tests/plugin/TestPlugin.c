/* A tiny loadable library for the library-loader tests: it lies beside the test program,
   where the suite's plug-ins lie beside theirs. */
int testPluginAnswer(void)
{
    return 42;
}
