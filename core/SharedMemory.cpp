// Named shared memory over shm_open and mmap. POSIX names outlive their users, so the creator
// removes the name when it is done; created exclusively and private to the user.
#include "core/SharedMemory.h"

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::string posixObjectName(const char *name)
{
    std::string result = name ? name : "";
    if (result.empty() || result[0] != '/')
        result.insert(result.begin(), '/');
    return result;
}

SharedMemory::~SharedMemory()
{
    if (m_address)
        ::munmap(m_address, m_size);
    if (!m_createdName.empty())
        ::shm_unlink(m_createdName.c_str());
}

bool SharedMemory::create(const char *name, size_t size)
{
    if (m_address || size == 0)
        return false;
    const std::string posixName = posixObjectName(name);
    const int fd = ::shm_open(posixName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::ftruncate(fd, static_cast<off_t>(size)) < 0 || !map(fd, size)) {
        ::close(fd);
        ::shm_unlink(posixName.c_str());
        return false;
    }
    ::close(fd);
    m_createdName = posixName;
    return true;
}

bool SharedMemory::open(const char *name, size_t size)
{
    if (m_address || size == 0)
        return false;
    const int fd = ::shm_open(posixObjectName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Touching pages past the end of a shorter object would kill us with SIGBUS.
    struct stat info;
    const bool ok = ::fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) >= size && map(fd, size);
    ::close(fd);
    return ok;
}

bool SharedMemory::map(int fd, size_t size)
{
    void *address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED)
        return false;
    m_address = address;
    m_size = size;
    return true;
}
