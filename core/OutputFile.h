// One careful way for the tools to write an output file whole, so that a failed write never
// leaves a partial file behind and a special file named as output is never replaced.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes `size` bytes as the whole content of `path`. A missing or regular file is written
// beside the target under a temporary name and renamed over it (an existing file keeps its
// permissions, a new one gets 0666 less the umask); anything else, such as /dev/null or a
// pipe, is written in place, because renaming over it would replace the special file itself.
// Returns 0, or the errno of the step that failed; on failure no temporary is left.
// `opened`, when given, tells whether the output could be created at all, for tools whose
// messages tell a refused open apart from a failed write.
int writeOutputFile(const std::string &path, const void *data, std::size_t size, bool *opened = nullptr);

// The same for content held in pieces, written one after the other, so that a large file need
// not be copied into one buffer first.
// A piece with `fd` set is the first `size` bytes of that open file instead of `data`.
struct OutputPiece {
    const void *data;
    std::size_t size;
    int fd = -1;
};
int writeOutputFile(const std::string &path, const std::vector<OutputPiece> &pieces, bool *opened = nullptr);

// True when both paths name one existing regular file, by device and inode, so that another
// spelling of the path or a link counts too. Special files (/dev/null, a pipe) never match:
// writing them does not replace what a reader took from them.
bool isSameRegularFile(const std::string &a, const std::string &b);
// The first of `inputs` that the output would overwrite, or an empty text. The tools ask before
// they write anything, because the output replaces the file they read from.
std::string inputOverwrittenBy(const std::string &output, const std::vector<std::string> &inputs);

// Writes all `size` bytes to the open `fd`, again after an interrupted call. Returns 0, or the
// errno of the write that failed (EIO for one that wrote nothing); `written`, when given, gets
// the number of bytes that went out.
int writeAllBytes(int fd, const void *data, std::size_t size, std::size_t *written = nullptr);
