// Script objects: a prototype link, one internal value, the closures that make an object
// callable, the native class that performs its property access and calls, and its
// properties in insertion order. The same node serves as a link of the scope chain.
#pragma once

#include "script/engine/ESValue.h"

#include <memory>
#include <vector>

class ESClass;
class ESCodeBlock;

enum ESPropertyFlag : uint32_t { ReadOnly = 1, DontEnum = 2, DontDelete = 4, Parameter = 8 };

struct ESProperty {
    ESProperty() = default;
    ESProperty(ESAtom *atom, uint32_t flags, const ESValue &value) : atom(atom), value(value), flags(flags) {}

    ESAtom *atom = nullptr; // null marks a deleted entry
    // The flags sit in the value's tail padding: arrays hold one entry per element. The value
    // is only ever assigned as a member (never constructed over with placement new or copied
    // with memcpy), which keeps the flags.
    [[no_unique_address]] ESValue value;
    uint32_t flags = 0;
};
static_assert(sizeof(void *) != 8 || sizeof(ESProperty) == 24);

// A function's call record; script functions and native constructors share one for call and
// construct.
struct ESClosure {
    int32_t parameterCount = 0;
    int32_t localCount = 0;
    ESCodeBlock *codeBlock = nullptr; // null for native functions
    ESObject *scope = nullptr;        // scope head when the function object was made
};

class ESObject {
public:
    ESObject *prototype = nullptr; // in a scope link: the next link
    ESValue value;                 // the internal value; in a scope link: the scope object
    ESClosure *callClosure = nullptr;
    ESClosure *constructClosure = nullptr;
    ESClass *esClass = nullptr; // null only in scope links
    std::vector<ESProperty> properties;
    int32_t nativeMethodId = -1;
    ESObject *freeNext = nullptr;
    ESObject *allNext = nullptr;
    bool marked = false;
    bool allocated = false; // false while the node waits on the free list

    ESProperty *findOwn(const ESAtom *atom)
    {
        if (properties.size() < indexThreshold) {
            for (ESProperty &property : properties) {
                if (property.atom == atom)
                    return &property;
            }
            return nullptr;
        }
        // An array's "length" is its first entry and is asked for on every store.
        if (properties.front().atom == atom)
            return &properties.front();
        return findIndexed(atom);
    }
    // Code that changes an entry's key in place (rather than appending or deleting) calls
    // this, so the lookup index is rebuilt.
    void forgetIndex() { keyIndex.reset(); }
    // Drops deleted entries, keeping the order of the rest. Not for objects whose entry
    // positions are addressed directly (the global object's slots).
    void compactProperties();
    // Large objects (arrays above all) find keys through a hash index instead of a scan. It
    // covers the entries below its count and is brought up to date on lookup: appends and
    // deletions need no upkeep, since a hit is checked against the entry it names.
    static constexpr std::size_t indexThreshold = 16;
    // Open addressing with linear probing over a power-of-two table, at most half full: one
    // allocation for the whole index rather than a node per key, which large arrays feel. Keys
    // are never removed (a deleted entry is told by its entry), so probing needs no tombstones.
    struct KeyIndex {
        struct Slot {
            const ESAtom *key = nullptr;
            uint32_t position = 0;
        };
        std::unique_ptr<Slot[]> table;
        std::size_t mask = 0; // table size - 1
        std::size_t used = 0;
        std::size_t count = 0; // entries below this are in the table or the run
        // Arrays filled from the front hold index k at entry runStart + k. Such a run is found
        // by arithmetic and kept out of the table, so a named lookup on a large array (every
        // "push") does not pay for hashing each element. The run ends at the first entry that
        // breaks the pattern; later entries go to the table.
        std::size_t runStart = 0;
        std::size_t runLength = 0;
        bool runOpen = true;
    };
    std::unique_ptr<KeyIndex> keyIndex;

    bool isCallable() const { return callClosure != nullptr; }
    // The scope object a scope-chain link holds.
    ESObject *scopeObject() const { return value.object(); }

private:
    ESProperty *findIndexed(const ESAtom *atom);
};
