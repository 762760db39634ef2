// Ends a console program with a status from deep inside its argument handling: thrown there,
// caught by the program's entry function, so the status reaches main without a process exit
// that would skip every destructor on the way.
#pragma once

struct ProgramExit {
    int status;
};
