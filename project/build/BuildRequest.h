// What one build asks for, handed whole from the entry through planning to the scheduler, so
// that each stage reads the fields it needs instead of passing a long argument list along.
#pragma once

#include <QString>

class Builder;
class Idler;

// Every member has an initializer, so a caller names only the fields it sets.
struct BuildRequest {
    QString configuration{};
    // The configuration whose batch list a batch build expands; the entry's configuration.
    QString baseConfiguration{};
    int threads = 1;
    // At least `threads` builders; the planner's dependency warnings go to the first one.
    Builder *const *builders = nullptr;
    // Null for a silent build.
    Idler *idler = nullptr;
    unsigned flags = 0;
    // A single project also builds the projects it depends on.
    bool withDependencies = false;
    // Every configuration of the node's batch list instead of the configuration.
    bool batch = false;
    // Planning only: each project becomes one work step instead of one step per file.
    bool wholeProjects = false;

    Builder *firstBuilder() const { return builders ? builders[0] : nullptr; }
};
