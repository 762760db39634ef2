// The hooks and extensions Mercurial's configuration names, read the way hg reads it (the
// system's and the user's files, or HGRCPATH, then the working copy's .hg/hgrc, each with the
// files it includes), so that a query can switch every one of them off with --config.
#pragma once

#include <string>
#include <vector>

struct HgConfiguredNames {
    std::vector<std::string> hooks;       // keys of [hooks], from every file
    std::vector<std::string> extensions;  // keys of [extensions] in the working copy's files
};

// The top directory of the working copy holding directory (the nearest with a .hg directory);
// empty when there is none.
std::string hgWorkingCopyTop(const std::string &directory);

// What the configuration hg would read in the working copy whose top directory is top (empty:
// none) names. environment gives HOME, XDG_CONFIG_HOME, HGRCPATH and what %include expands.
HgConfiguredNames hgConfiguredNames(const std::string &top, const char *(*environment)(const char *));
