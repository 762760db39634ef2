// The reached fragments of the input sections, by section name, in module order: the walk
// that adopts the reached modules finds them, and the transfer into the output takes them
// from here instead of walking every module's sections once more (in a link of tens of
// thousands of modules, each module's objects are out of the caches by then).
#pragma once

#include "objfile/VobjPool.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class VobjFragment;
class VobjSection;

struct ReachedFragmentsOfName {
    std::vector<std::pair<VobjSection *, VobjFragment *>> fragments;
    // The fragments' items together.
    size_t items = 0;
};

using ReachedFragments = std::map<VobjName, ReachedFragmentsOfName>;
