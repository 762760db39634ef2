// Channel names are derived from the IDE's process identifier so that two IDEs of one user
// never meet; the leading '/' is the portable POSIX form of a named object.
#include "core/IndexChannel.h"

#include <semaphore.h>
#include <sys/mman.h>

IndexChannelNames indexChannelNames(long pid)
{
    const std::string prefix = "/index_" + std::to_string(pid);
    return {prefix + "_shared_memory", prefix + "_call_semaphore", prefix + "_ret_semaphore"};
}

void removeStaleIndexChannel(const IndexChannelNames &names)
{
    ::shm_unlink(names.sharedMemory.c_str());
    ::sem_unlink(names.callSemaphore.c_str());
    ::sem_unlink(names.returnSemaphore.c_str());
}
