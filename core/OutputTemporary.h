// The name of the temporary an output is written to before it is renamed into place. It is
// hidden beside the output and carries the output's name and the writer's process number, so
// that a run killed outright (no handler runs on SIGKILL or a power cut) leaves a name the next
// run of the same output recognises and removes, once no process of that number is alive.
#pragma once

#include <string>

// A mkstemp pattern beside `target`: "<directory>/.<name>.<pid>.tmp.XXXXXX".
std::string outputTemporaryPattern(const std::string &target);
// Removes the temporaries of earlier runs for `target` whose writing process has gone.
void removeStaleOutputTemporaries(const std::string &target);
