// The project builder's run: options, flavour, solution, overrides, build and exit status.
#pragma once

// The whole program; returns the exit status (some option errors end the process earlier).
int projmakeMain(int argc, char **argv);
