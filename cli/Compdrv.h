// The compiler driver compdrv: builds its command line's files as one in-memory project with
// the ordinary build engine, so it makes exactly the tool command lines the IDE would.
#pragma once

// The whole program; returns the exit status (usage and option errors end the process earlier).
int compdrvMain(int argc, char **argv);
