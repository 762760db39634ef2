// The whole-working-copy status map of the Git and Mercurial providers: root-relative path to
// the flags and status text the client reported for it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct SccStatusEntry {
    std::uint32_t flags = 0;
    std::string path;
    std::string statusText;
};

// Ordered byte-wise, as std::string compares.
using SccStatusMap = std::map<std::string, SccStatusEntry>;
