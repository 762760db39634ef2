// The inputs of a link: the object files named on the command line and the members of the
// archives it names or its objects ask for, in the link's module list.
#pragma once

#include "core/LeakChecker.h"
#include "core/MemoryArena.h"
#include "objfile/VobjRegisterValues.h"

#include <string>
#include <vector>

class LinkContext;
class VobjModule;

class LinkInputs {
public:
    explicit LinkInputs(LinkContext &context) : m_context(context) {}

    void readObjectFiles();
    // The -l libraries and those the object files ask for, after the named archives.
    void readArchives();
    void readArchive(const std::string &path);

    // The link order; archive members join it once the publics are collected.
    std::vector<VobjModule *> modules;
    std::vector<VobjModule *> archiveModules;

private:
    LinkContext &m_context;
    // Shared by every module read: the register names each object file defines.
    VobjRegisterValues m_registerValues;
    // Where every module read lives. The link keeps its modules until the program ends, as
    // it did when each had an arena of its own, so the arena is never released: clearing
    // hundreds of megabytes on the way out would only cost time.
    MemoryArena *m_moduleArena = keptUntilExit(new MemoryArena);
};
