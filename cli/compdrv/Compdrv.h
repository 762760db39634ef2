// The compiler driver compdrv: builds its command line's files as one in-memory project with
// the ordinary build engine, so it makes exactly the tool command lines the IDE would.
#pragma once

#include "cli/console/ToolBoundary.h"

// What reaches compdrv's entry function as an exception is reported with these texts.
extern const ToolBoundaryTexts compdrvBoundaryTexts;

// The whole program; returns the exit status (usage and option errors end the process earlier).
int compdrvMain(int argc, char **argv);
