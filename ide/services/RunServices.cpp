#include "ide/services/RunServices.h"

#include "core/LeakChecker.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Current {
    std::atomic<RunServices *> installed{nullptr};
    RunServices fallback;
};

Current &current()
{
    // process-wide: the one place where the accessors that code with nothing at hand calls
    // (guiBuilder(), sourceControl(), ScannerRegistry::global(), FileFilterRegistry::instance(),
    // clangService()...) find the run's registry, from any thread and any library: start-up's
    // while it runs, else the default one of runs without start-up
    static Current run;
    return run;
}

} // namespace

RunServices &RunServices::run()
{
    Current &run = current();
    RunServices *installed = run.installed.load(std::memory_order_acquire);
    return installed ? *installed : run.fallback;
}

void RunServices::install(RunServices *services)
{
    current().installed.store(services, std::memory_order_release);
}

RunServices::~RunServices()
{
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        it->destroy(it->object);
}

namespace {

std::size_t slotIndex(const std::type_info &type, std::size_t capacity)
{
    return (reinterpret_cast<std::uintptr_t>(&type) >> 4) % capacity;
}

} // namespace

RunServices::Slot *RunServices::slotOf(const std::type_info &type)
{
    std::size_t i = slotIndex(type, Capacity);
    for (std::size_t n = 0; n < Capacity; ++n, i = (i + 1) % Capacity) {
        const std::type_info *claimed = m_slots[i].type.load(std::memory_order_acquire);
        if (!claimed)
            return nullptr;
        if (claimed == &type)
            return &m_slots[i];
    }
    return nullptr;
}

RunServices::Slot *RunServices::slotOfLocked(const std::type_info &type)
{
    if (Slot *slot = slotOf(type))
        return slot;
    // A type may have more than one type_info object (one per loaded module); they name one slot.
    for (Slot &slot : m_slots)
        if (const std::type_info *claimed = slot.type.load(std::memory_order_relaxed); claimed && *claimed == type)
            return &slot;
    return nullptr;
}

RunServices::Slot &RunServices::claim(const std::type_info &type)
{
    if (Slot *slot = slotOfLocked(type))
        return *slot;
    std::size_t i = slotIndex(type, Capacity);
    for (std::size_t n = 0; n < Capacity; ++n, i = (i + 1) % Capacity) {
        if (!m_slots[i].type.load(std::memory_order_relaxed)) {
            m_slots[i].type.store(&type, std::memory_order_release);
            return m_slots[i];
        }
    }
    std::fprintf(stderr, "RunServices: more than %zu kinds of object\n", Capacity);
    std::abort();
}

void *RunServices::lookup(const std::type_info &type)
{
    Slot *slot = slotOf(type);
    if (!slot) {
        std::lock_guard lock(m_mutex);
        slot = slotOfLocked(type);
        if (!slot)
            return nullptr;
    }
    void *provided = slot->provided.load(std::memory_order_acquire);
    return provided ? provided : slot->made.load(std::memory_order_acquire);
}

void *RunServices::make(const std::type_info &type, void *(*create)(), void (*destroy)(void *), Lifetime lifetime)
{
    {
        std::lock_guard lock(m_mutex);
        Slot &slot = claim(type);
        if (void *provided = slot.provided.load(std::memory_order_relaxed))
            return provided;
        if (void *made = slot.made.load(std::memory_order_relaxed))
            return made;
    }
    // Made outside the lock: a constructor may itself ask for another object.
    void *object = create();
    std::unique_lock lock(m_mutex);
    Slot &slot = claim(type);
    if (slot.made.load(std::memory_order_relaxed)) {
        // Another thread made one meanwhile; the first one made is the one.
        lock.unlock();
        destroy(object);
        return lookup(type);
    }
    slot.made.store(object, std::memory_order_release);
    // An object made for ever outlives the registry that points to it (start-up's ends with
    // main), so the leak checker is told it is kept.
    if (lifetime == UntilExit)
        m_made.push_back({object, destroy});
    else
        keptUntilExit(object);
    void *provided = slot.provided.load(std::memory_order_relaxed);
    return provided ? provided : object;
}

bool RunServices::enter(const std::type_info &type, void *object, bool onlyFirst)
{
    std::lock_guard lock(m_mutex);
    Slot &slot = claim(type);
    if (onlyFirst && slot.provided.load(std::memory_order_relaxed))
        return false;
    slot.provided.store(object, std::memory_order_release);
    return true;
}

void RunServices::leave(const std::type_info &type, void *object)
{
    std::lock_guard lock(m_mutex);
    if (Slot *slot = slotOfLocked(type); slot && slot->provided.load(std::memory_order_relaxed) == object)
        slot->provided.store(nullptr, std::memory_order_release);
}
