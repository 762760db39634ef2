// What the IDE and its index server agree on for their channel, beyond the block's layout:
// the names of its three objects, the block's size and the owner's failure messages.
#pragma once

#include <cstddef>
#include <string>

struct IndexChannelNames {
    std::string sharedMemory;     // "/index_<pid>_shared_memory"
    std::string callSemaphore;    // "/index_<pid>_call_semaphore"
    std::string returnSemaphore;  // "/index_<pid>_ret_semaphore"
};

// The names of the channel of the IDE process with that identifier.
IndexChannelNames indexChannelNames(long pid);

// Removes the channel objects an earlier process of the same identifier left behind when it did
// not end cleanly (killed, or crashed): the names are exclusive, so they would refuse the owner.
void removeStaleIndexChannel(const IndexChannelNames &names);

inline constexpr size_t kIndexChannelSize = 0x10000000;

inline constexpr const char *kFailedSharedMemoryMessage = "Failed to create shared memory";
inline constexpr const char *kFailedCallSemaphoreMessage = "Failed to create call semaphore";
inline constexpr const char *kFailedReturnSemaphoreMessage = "Failed to create return semaphore";
