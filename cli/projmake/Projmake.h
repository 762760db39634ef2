// The project builder's run: options, flavour, solution, overrides, build and exit status.
#pragma once

#include "cli/console/ToolBoundary.h"

// What reaches projmake's entry function as an exception is reported with these texts.
extern const ToolBoundaryTexts projmakeBoundaryTexts;

// The whole program; returns the exit status (some option errors end the process earlier).
int projmakeMain(int argc, char **argv);
