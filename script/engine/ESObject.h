// Script objects: a prototype link, one internal value, the closures that make an object
// callable, the native class that performs its property access and calls, and its
// properties in insertion order. The same node serves as a link of the scope chain.
#pragma once

#include "script/engine/ESValue.h"

#include <vector>

class ESClass;
class ESCodeBlock;

enum ESPropertyFlag : uint32_t { ReadOnly = 1, DontEnum = 2, DontDelete = 4, Parameter = 8 };

struct ESProperty {
    ESAtom *atom = nullptr; // null marks a deleted entry
    uint32_t flags = 0;
    ESValue value;
};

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
        for (ESProperty &property : properties) {
            if (property.atom == atom)
                return &property;
        }
        return nullptr;
    }
    bool isCallable() const { return callClosure != nullptr; }
    // The scope object a scope-chain link holds.
    ESObject *scopeObject() const { return value.object(); }
};
