// A named semaphore with a count of at most 1, shared with one other local process: one side
// posts a call on it, the other answers through a second one.
#pragma once

#include <semaphore.h>
#include <string>

class Semaphore {
public:
    Semaphore() = default;
    Semaphore(const Semaphore &) = delete;
    Semaphore &operator=(const Semaphore &) = delete;
    // Closes the semaphore; the side that created the name also removes it.
    ~Semaphore();

    // Creates a new semaphore of that name, private to this user, with the count 0 or 1.
    // Fails when the name exists already.
    bool create(const char *name, unsigned initialCount);
    // Opens a semaphore that the other side created.
    bool open(const char *name);

    // Raises the count to 1; a count already at 1 stays there. The cap is exact as long as one
    // process releases a given semaphore, which is how the channel uses each of its two.
    void release();
    // Takes the semaphore, waiting at most that long (0: only when free now; negative: no limit).
    bool wait(int milliseconds);

private:
    sem_t *m_semaphore = nullptr;
    std::string m_createdName;
};
