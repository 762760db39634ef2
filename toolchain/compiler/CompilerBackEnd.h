// The narrow seam between mccomp's command line and the code-generating back end: the
// back end takes its own options and turns the preprocessed text into the object file.
#pragma once

#include <string>

class Preprocessor;

class CompilerBackEnd {
public:
    virtual ~CompilerBackEnd();
    // The target's options ("-m..." and the "-O" letter forms); false when not taken.
    virtual bool handleOption(const char *text) = 0;
    // Compiles the preprocessed text into the output file; problems are counted through
    // the diagnostics, and nothing is written when any error was counted.
    virtual void compile(const Preprocessor &preprocessor, const std::string &outputFile) = 0;
};

// The back end of this build: it knows the target's options, but has no code generator yet,
// so compiling reports an error instead of writing an object file.
class UnavailableBackEnd : public CompilerBackEnd {
public:
    bool handleOption(const char *text) override;
    void compile(const Preprocessor &preprocessor, const std::string &outputFile) override;
};
