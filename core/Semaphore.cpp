// Named semaphores over sem_open. The Windows objects these stand in for have a maximum count;
// POSIX ones do not, so release guards the cap of 1 itself.
#include "core/Semaphore.h"

#include "core/SharedMemory.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>

Semaphore::~Semaphore()
{
    if (m_semaphore)
        ::sem_close(m_semaphore);
    if (!m_createdName.empty())
        ::sem_unlink(m_createdName.c_str());
}

bool Semaphore::create(const char *name, unsigned initialCount)
{
    if (m_semaphore)
        return false;
    const std::string posixName = posixObjectName(name);
    sem_t *s = ::sem_open(posixName.c_str(), O_CREAT | O_EXCL, 0600, initialCount > 0 ? 1u : 0u);
    if (s == SEM_FAILED)
        return false;
    m_semaphore = s;
    m_createdName = posixName;
    return true;
}

bool Semaphore::open(const char *name)
{
    if (m_semaphore)
        return false;
    sem_t *s = ::sem_open(posixObjectName(name).c_str(), 0);
    if (s == SEM_FAILED)
        return false;
    m_semaphore = s;
    return true;
}

void Semaphore::release()
{
    int value = 0;
    if (m_semaphore && ::sem_getvalue(m_semaphore, &value) == 0 && value < 1)
        ::sem_post(m_semaphore);
}

bool Semaphore::wait(int milliseconds)
{
    if (!m_semaphore)
        return false;
    int r;
    if (milliseconds == 0) {
        do
            r = ::sem_trywait(m_semaphore);
        while (r < 0 && errno == EINTR);
        return r == 0;
    }
    if (milliseconds < 0) {
        do
            r = ::sem_wait(m_semaphore);
        while (r < 0 && errno == EINTR);
        return r == 0;
    }
    timespec deadline;
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    do
        r = ::sem_clockwait(m_semaphore, CLOCK_MONOTONIC, &deadline);
    while (r < 0 && errno == EINTR);
    return r == 0;
}
