// One careful way for the tools to write an output file whole, so that a failed write never
// leaves a partial file behind and a special file named as output is never replaced.
#pragma once

#include <cstddef>
#include <string>

// Writes `size` bytes as the whole content of `path`. A missing or regular file is written
// beside the target under a temporary name and renamed over it (an existing file keeps its
// permissions, a new one gets 0666 less the umask); anything else, such as /dev/null or a
// pipe, is written in place, because renaming over it would replace the special file itself.
// Returns 0, or the errno of the step that failed; on failure no temporary is left.
// `opened`, when given, tells whether the output could be created at all, for tools whose
// messages tell a refused open apart from a failed write.
int writeOutputFile(const std::string &path, const void *data, std::size_t size, bool *opened = nullptr);
