// The floor of a link of many small objects: only what any linker of those inputs must do, with
// the system calls mclink makes for it. Each input is opened, read whole and closed by mclink's
// own reader, and an output of a given size is written as mclink writes its executable: into
// an unnamed file beside the target a quarter-megabyte at a time at its place, the writeback
// starting as it goes, then the fsync, the link to a temporary name and the rename over the
// old output, whose storage a child frees after the program's work, as mclink has it freed.
// Nothing is parsed, laid out or encoded. The program is as lean as mclink (no Qt library, the
// C++ run-time linked in), so its start-up is mclink's floor too. bench_link_objects -floor
// runs it beside mclink and ld.lld.
//
//   bench_link_floor [-spill | -unsynced] -size BYTES -o OUTPUT INPUT...
//
// With -spill the output's bytes go first into an unnamed file a megabyte at a time and are
// then copied into the output, as mclink's writer handed on the body of a large executable
// before it wrote it in place (and still does where it cannot); without it they are written
// once, in place, the least any linker must write, as mclink writes them now. Options other than these
// (a linker's) are passed over, so the floor takes mclink's command line.
//
// With -unsynced the output is written as ld.lld writes its own: a named temporary beside the
// target, sized, mapped and filled, then renamed over the target, with no sync. Without inputs,
// the floor's time less that of a run writing nothing is the cost of writing that output.
#include "core/HException.h"
#include "core/HFileBatchReader.h"
#include "core/OutputFile.h"
#include "core/ReplacedFileRelease.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The output written as ld.lld writes its own, through a mapping of a named temporary.
int writeUnsynced(const std::string &output, size_t size, unsigned char fill)
{
    const std::string temporary = output + ".tmp";
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::ftruncate(fd, off_t(size)) != 0) {
        std::fprintf(stderr, "can't make %s: %s\n", temporary.c_str(), std::strerror(errno));
        return 1;
    }
    if (size > 0) {
        void *map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED) {
            std::fprintf(stderr, "can't map %s: %s\n", temporary.c_str(), std::strerror(errno));
            return 1;
        }
        std::memset(map, fill, size);
        ::munmap(map, size);
    }
    if (::close(fd) != 0 || ::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "can't write %s: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string output;
    size_t size = 0;
    bool spill = false, unsynced = false;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (a == "-size" && i + 1 < argc)
            size = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "-spill")
            spill = true;
        else if (a == "-unsynced")
            unsynced = true;
        else if (!a.empty() && a[0] != '-')
            inputs.push_back(a);
    }
    if (output.empty()) {
        std::fprintf(stderr, "usage: bench_link_floor [-spill | -unsynced] -size BYTES -o OUTPUT INPUT...\n");
        return 2;
    }
    // As in mclink: the old output's blocks are discarded after the program's work, not in the
    // rename that replaces it (2-3 ms of a 2.5 MB file on this disk, some 30 ms of 44 MB).
    releaseReplacedFilesInBackground(true);

    // Every byte read is summed, so that no read can be left out as unused.
    unsigned sum = 0;
    HFileBatchReader files(inputs);
    try {
        for (size_t i = 0; i < inputs.size(); ++i) {
            const HFileReader::Bytes bytes = files.next();
            for (const uint8_t *p = bytes.begin; p < bytes.end; p += 64)
                sum += *p;
        }
    } catch (const HException &e) {
        std::fprintf(stderr, "%s\n", e.message().c_str());
        return 1;
    }

    if (unsynced)
        return writeUnsynced(output, size, static_cast<unsigned char>(sum | 1));

    // The output comes from one quarter-megabyte, mclink's piece, written again and again: a
    // linker makes its bytes in pieces too, and a buffer of the whole size would add its fresh
    // pages to the floor.
    const size_t chunk = size_t(1) << 18;
    std::vector<unsigned char> buffer(std::min(size, chunk), static_cast<unsigned char>(sum | 1));
    if (!spill) {
        ReplacingOutput replacing;
        if (replacing.open(output)) {
            for (size_t done = 0; done < size; done += chunk)
                if (const int error = replacing.writeAt(buffer.data(), std::min(chunk, size - done), off_t(done))) {
                    std::fprintf(stderr, "can't write %s: %s\n", output.c_str(), std::strerror(error));
                    return 1;
                }
            if (const int error = replacing.commit()) {
                std::fprintf(stderr, "can't write %s: %s\n", output.c_str(), std::strerror(error));
                return 1;
            }
            return 0;
        }
    }
    // Where no file can be made in place (a pipe, a device), mclink's executable goes out whole.
    std::vector<OutputPiece> pieces;
    int spillFd = -1;
    if (spill) {
        const size_t slash = output.rfind('/');
        const std::string directory = slash == std::string::npos ? "." : output.substr(0, slash + 1);
        spillFd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (spillFd < 0) {
            std::fprintf(stderr, "can't make an unnamed file in %s: %s\n", directory.c_str(), std::strerror(errno));
            return 1;
        }
        for (size_t done = 0; done < size; done += chunk)
            if (const int error = writeAllBytes(spillFd, buffer.data(), std::min(chunk, size - done))) {
                std::fprintf(stderr, "can't write the unnamed file: %s\n", std::strerror(error));
                return 1;
            }
        pieces.push_back({nullptr, size, spillFd});
    } else {
        for (size_t done = 0; done < size; done += chunk)
            pieces.push_back({buffer.data(), std::min(chunk, size - done)});
    }
    if (const int error = writeOutputFile(output, pieces)) {
        std::fprintf(stderr, "can't write %s: %s\n", output.c_str(), std::strerror(error));
        return 1;
    }
    return 0;
}
