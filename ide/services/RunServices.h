// The objects of a run that the remaining global accessors answer with (the GUI builder and its
// name dictionary, the source-control object, the scanner and file-filter registries, the
// colour scheme, the clang service...), one per type. Start-up owns the run's registry and
// installs it; what start-up made is provided, the rest is made in it on first use and goes with
// it. A run without start-up (a test, a console program) uses a default registry that lasts
// until exit. Nothing is handed this: code that is given its objects uses those, and only the
// accessors that existing code calls forward here.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <typeinfo>
#include <vector>

class RunServices {
public:
    // How long an object made here lives: to the end of the process's static teardown, or for
    // ever (for objects whose destruction must not follow the toolkit's own teardown).
    enum Lifetime { UntilExit, Forever };

    // The installed registry, else the default one.
    static RunServices &run();
    // Start-up's registry answers from here on; null goes back to the default one. The caller
    // owns it and uninstalls it before it goes.
    static void install(RunServices *services);

    RunServices() = default;
    RunServices(const RunServices &) = delete;
    RunServices &operator=(const RunServices &) = delete;
    ~RunServices();

    // The object for T: the one provided, else the one made here; null when there is neither.
    template <class T> T *find() { return static_cast<T *>(lookup(typeid(T))); }

    // The object for T, made here (default-constructed) when none was provided or made.
    template <class T> T &use(Lifetime lifetime = UntilExit)
    {
        if (void *object = lookup(typeid(T)))
            return *static_cast<T *>(object);
        return *static_cast<T *>(make(
            typeid(T), [] { return static_cast<void *>(new T); },
            [](void *object) { delete static_cast<T *>(object); }, lifetime));
    }

    // Start-up's object answers for T from here on; null withdraws it (then an object made
    // here, if any, answers again). The caller owns it and withdraws it before it goes.
    template <class T> void provide(T *object) { enter(typeid(T), object, false); }
    // Provides the object only when none is provided; true when it now answers.
    template <class T> bool provideFirst(T *object) { return enter(typeid(T), object, true); }
    // Withdraws the object when it is the one provided.
    template <class T> void withdraw(T *object) { leave(typeid(T), object); }

private:
    // A kind of object: claimed once under the mutex and never given back, so that a lookup
    // reads the table without the lock (the accessors are called deep inside scanning loops).
    struct Slot {
        std::atomic<const std::type_info *> type{nullptr};
        std::atomic<void *> provided{nullptr};
        std::atomic<void *> made{nullptr};
    };
    struct Made {
        void *object;
        void (*destroy)(void *);
    };
    static constexpr std::size_t Capacity = 128;

    void *lookup(const std::type_info &type);
    void *make(const std::type_info &type, void *(*create)(), void (*destroy)(void *), Lifetime lifetime);
    bool enter(const std::type_info &type, void *object, bool onlyFirst);
    void leave(const std::type_info &type, void *object);
    Slot *slotOf(const std::type_info &type);
    Slot *slotOfLocked(const std::type_info &type);
    Slot &claim(const std::type_info &type);

    Slot m_slots[Capacity];
    std::mutex m_mutex;
    std::vector<Made> m_made;  // destroyed with the registry, newest first
};
