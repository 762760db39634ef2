// The other end of the shared-memory channel for the tests: it opens the objects the test
// created, answers each call by reversing the text in the block, and stops on command 23.
#include "core/Semaphore.h"
#include "core/SharedMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Block layout shared with ChannelTest.cpp: command word at 0, reply count at 4, text from 16.
int main(int argc, char **argv)
{
    if (argc != 5)
        return 1;
    const size_t size = std::strtoull(argv[4], nullptr, 0);
    SharedMemory block;
    if (!block.open(argv[1], size))
        return 2;
    Semaphore call, ret;
    if (!call.open(argv[2]))
        return 3;
    if (!ret.open(argv[3]))
        return 4;
    auto *base = static_cast<unsigned char *>(block.address());
    for (int32_t replies = 1;; ++replies) {
        if (!call.wait(10000))
            return 5;
        int32_t command;
        std::memcpy(&command, base, sizeof command);
        if (command == 23)
            return 0;
        char *text = reinterpret_cast<char *>(base + 16);
        std::reverse(text, text + std::strlen(text));
        std::memcpy(base + 4, &replies, sizeof replies);
        ret.release();
    }
}
