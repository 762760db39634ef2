// One careful way for the tools to write an output file whole, so that a failed write never
// leaves a partial file behind and a special file named as output is never replaced.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// Writes `size` bytes as the whole content of `path`. A missing or regular file is written
// beside the target under a temporary name and renamed over it (an existing file keeps its
// permissions, a new one gets 0666 less the umask); anything else, such as /dev/null or a
// pipe, is written in place, because renaming over it would replace the special file itself.
// A symbolic link to a regular file is followed: the file it leads to is replaced, the link
// stays.
// Returns 0, or the errno of the step that failed; on failure no temporary is left.
// `opened`, when given, tells whether the output could be created at all, for tools whose
// messages tell a refused open apart from a failed write.
int writeOutputFile(const std::string &path, const void *data, std::size_t size, bool *opened = nullptr);

// The same for content held in pieces, written one after the other, so that a large file need
// not be copied into one buffer first.
// A piece with `fd` set is `size` bytes of that open file from `offset` instead of `data`.
struct OutputPiece {
    const void *data;
    std::size_t size;
    int fd = -1;
    off_t offset = 0;
};
int writeOutputFile(const std::string &path, const std::vector<OutputPiece> &pieces, bool *opened = nullptr);

// An output written in parts, each at its place as soon as it is final, into the unnamed file
// beside the target that replaces it only when commit succeeds; the writeback of what is written
// starts as it goes, so the disk takes the file while the rest is made and the sync at the end
// waits for the last part. Abandoned (destroyed without commit), it leaves nothing and the old
// file stays.
class ReplacingOutput {
public:
    ReplacingOutput() = default;
    ReplacingOutput(const ReplacingOutput &) = delete;
    ReplacingOutput &operator=(const ReplacingOutput &) = delete;
    ~ReplacingOutput();

    // False where there can be no such file: the target is not a regular file (a pipe, a
    // device: written in place by writeOutputFile) or its file system makes no unnamed files.
    bool open(const std::string &path);
    bool isOpen() const { return m_fd >= 0; }
    // The open file, to read back what was written.
    int fd() const { return m_fd; }
    // 0, or the errno of the write that failed.
    int writeAt(const void *data, std::size_t size, off_t offset);
    // The mode, the sync, the rename over the target: 0 or the errno of the step that failed,
    // which leaves the old file in place. The file is closed either way.
    int commit();

private:
    // A run of bytes written one after the other whose writeback is not started yet; the
    // parts of an output come in two such runs at most (an object file's pool and its body).
    struct Run {
        off_t start = 0;
        off_t end = -1;
    };
    void startWriteback(Run &run);

    int m_fd = -1;
    std::string m_path;
    Run m_runs[2];
    // The background flush of what has gone out so far, while the rest is made.
    std::thread m_flusher;
    std::atomic<bool> m_flushing = false;
};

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
