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

// For a writer whose temporary has a name only from its link to the rename over `target`: the
// name is recorded on the target itself (an extended attribute of the file about to be
// replaced, which the rename takes away with it) for that moment, so a run killed in between
// leaves a record the next run finds without reading the directory. False where none could be
// made (no target yet, a file system without user attributes, a target of another owner).
bool recordNamedTemporary(const std::string &target, const std::string &temporary);
// Clears the record after a rename that failed, which left the target in place.
void clearNamedTemporaryRecord(const std::string &target);
// Before such a writer writes `target`: removes the temporary a killed run recorded on it, when
// its writer has gone. False when the target cannot carry a record (it does not exist, is no
// regular file, or its file system keeps no user attributes): then only a read of the
// directory finds what a killed run left, and removeStaleOutputTemporaries must do it.
bool removeRecordedStaleTemporary(const std::string &target);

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
