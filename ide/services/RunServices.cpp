#include "ide/services/RunServices.h"

#include <atomic>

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

void *RunServices::lookup(const std::type_info &type)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(type);
    if (it == m_entries.end())
        return nullptr;
    return it->second.provided ? it->second.provided : it->second.made;
}

void *RunServices::make(const std::type_info &type, void *(*create)(), void (*destroy)(void *), Lifetime lifetime)
{
    std::unique_lock lock(m_mutex);
    Entry &entry = m_entries[type];
    if (entry.provided)
        return entry.provided;
    if (entry.made)
        return entry.made;
    // Made outside the lock: a constructor may itself ask for another object.
    lock.unlock();
    void *object = create();
    lock.lock();
    Entry &again = m_entries[type];
    if (again.made) {
        // Another thread made one meanwhile; the first one made is the one.
        lock.unlock();
        destroy(object);
        lock.lock();
        return again.provided ? again.provided : again.made;
    }
    again.made = object;
    if (lifetime == UntilExit)
        m_made.push_back({object, destroy});
    return again.provided ? again.provided : object;
}

bool RunServices::enter(const std::type_info &type, void *object, bool onlyFirst)
{
    std::lock_guard lock(m_mutex);
    Entry &entry = m_entries[type];
    if (onlyFirst && entry.provided)
        return false;
    entry.provided = object;
    return true;
}

void RunServices::leave(const std::type_info &type, void *object)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(type);
    if (it != m_entries.end() && it->second.provided == object)
        it->second.provided = nullptr;
}
