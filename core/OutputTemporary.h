// The name of the temporary an output is written to before it is renamed into place. It is
// hidden beside the output and carries the output's name and the writer's process number, so
// that a run killed outright (no handler runs on SIGKILL or a power cut) leaves a name the next
// run of the same output recognises and removes, once no process of that number is alive.
#pragma once

#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A mkstemp pattern beside `target`: "<directory>/.<name>.<pid>.tmp.XXXXXX".
std::string outputTemporaryPattern(const std::string &target);
// Removes the temporaries of earlier runs for `target` whose writing process has gone.
void removeStaleOutputTemporaries(const std::string &target);

// Many outputs written by one run that records its work only after they are all in place (an
// installation): each output's own fsync is left out and `finish` syncs the file systems
// written to once, and the stale temporaries of a directory are found with one read of it,
// not one per output. What is removed is what removeStaleOutputTemporaries would remove.
class OutputBatch {
public:
    // removeStaleOutputTemporaries for `target`, reading its directory only the first time.
    void removeStale(const std::string &target);
    // Syncs every file system a target of the batch lives on; false when one fails.
    bool finish();

private:
    struct Directory {
        // Output name -> its temporaries with their writers' process numbers.
        std::map<std::string, std::vector<std::pair<std::string, long>>> temporaries;
    };
    std::map<std::string, Directory> m_directories;
    std::set<std::string> m_syncPaths;
    std::set<dev_t> m_devices;
};
