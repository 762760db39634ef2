// Channel names are derived from the IDE's process identifier so that two IDEs of one user
// never meet; the leading '/' is the portable POSIX form of a named object.
#include "core/IndexChannel.h"

IndexChannelNames indexChannelNames(long pid)
{
    const std::string prefix = "/index_" + std::to_string(pid);
    return {prefix + "_shared_memory", prefix + "_call_semaphore", prefix + "_ret_semaphore"};
}
