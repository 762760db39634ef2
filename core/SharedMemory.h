// A named block of memory shared with one other local process: the IDE and its index server
// exchange requests and replies through it.
#pragma once

#include <cstddef>
#include <string>

// The system's form of a channel object name: a leading '/' is added when missing.
std::string posixObjectName(const char *name);

class SharedMemory {
public:
    SharedMemory() = default;
    SharedMemory(const SharedMemory &) = delete;
    SharedMemory &operator=(const SharedMemory &) = delete;
    // Unmaps the block; the side that created the name also removes it.
    ~SharedMemory();

    // Creates a new block of that name, readable and writable by this user only. Fails when the
    // name exists already: another process, perhaps another user's, got there first.
    bool create(const char *name, size_t size);
    // Maps an existing block that the other side created; fails when it is smaller than size.
    bool open(const char *name, size_t size);

    void *address() const { return m_address; }
    size_t size() const { return m_size; }

private:
    bool map(int fd, size_t size);

    void *m_address = nullptr;
    size_t m_size = 0;
    std::string m_createdName;  // set on the creating side, to remove the name on destruction
};
