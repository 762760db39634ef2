// The narrow seam between mccomp's command line and the code-generating back end: the
// back end takes its own options and turns the preprocessed text into the object file.
#pragma once

#include <functional>
#include <memory>

#include <string>
#include <vector>

class Compilation;
class Preprocessor;
class ReplacingOutput;

class CompilerBackEnd {
public:
    virtual ~CompilerBackEnd();
    // The target's options ("-m..." and the "-O" letter forms); false when not taken.
    virtual bool handleOption(const char *text) = 0;
    // Compiles the preprocessed text into the output file; problems are counted through
    // the diagnostics, and nothing is written when any error was counted. False when the
    // run failed (errors counted, or the file could not be written).
    virtual bool compile(const Preprocessor &preprocessor, const std::string &outputFile) = 0;
};

// The MSP430 back end: parses the unit, generates each function as it is parsed and writes
// the object module when no error was counted.
class MSP430BackEnd : public CompilerBackEnd {
public:
    explicit MSP430BackEnd(Compilation &compilation);
    ~MSP430BackEnd() override;
    bool handleOption(const char *text) override;
    bool compile(const Preprocessor &preprocessor, const std::string &outputFile) override;

private:
    // What becomes of a compile's object: dropped, written, written pending (m_pending: named
    // only if no later compile of the run replaces it), or held in memory (m_held) for the run
    // to write or drop once it can judge it.
    enum class Keep { Drop, Write, Pending, Hold };
    // One compilation of the unit; `keep` decides on its object from its code bytes and deepest
    // stack. `candidates` tells whether the unit has functions called once.
    bool compileUnit(const Preprocessor &preprocessor, const std::string &outputFile,
                     const std::function<Keep(long, int)> &keep, bool *candidates);
    // The unit's code compiled without the optimiser, written nowhere and without a word; -1
    // when that compile meets an error. The diagnostics' counts are set back to those given.
    long plainCodeBytes(const Preprocessor &preprocessor, const std::string &outputFile, int errors, int warnings);

    Compilation &m_compilation;
    // The object a compile held, and whether it could not be held.
    std::vector<unsigned char> m_held;
    bool m_holdFailed = false;
    std::unique_ptr<ReplacingOutput> m_pending;
};
