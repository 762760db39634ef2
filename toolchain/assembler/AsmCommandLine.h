// The has program: its option parser, usage and version texts, and the run that
// preprocesses each input, assembles it into one module and writes the object file.
#pragma once

#include "core/ArgParse.h"

#include <string>
#include <vector>

class Assembler;
class Preprocessor;

class HasArgParse : public ArgParse {
public:
    HasArgParse(Assembler &as, Preprocessor &preprocessor);
    void plainArgument(const char *word) override;

    std::vector<std::string> inputFiles;
    std::string outputFile;
    int outputCount = 0;
    bool versionRequested = false;

private:
    void sectionOption(const char *option, const char *value);
    void defineSymbol(const char *option, const char *value);
    void processorOption(const char *option, const char *value);

    Assembler &m_as;
    Preprocessor &m_pp;
};

void printHasUsage();
void printHasVersion();

// The dependency record: the preprocessor's files in the order first opened, then the
// INCLUDE files in sorted order, joined with ';'.
std::string hasDependencyText(const std::vector<std::string> &preprocessed, const std::vector<std::string> &included);

// The whole run of has; returns the exit status (0, 1 after errors, 10 after a fatal
// condition of the preprocessor).
int hasMain(int argc, const char *const *argv);
