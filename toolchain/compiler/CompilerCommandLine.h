// mccomp's command line: the settings its options fill into the compilation, the option parser,
// the usage text and banner, and the run itself.
#pragma once

#include <set>
#include <string>
#include <utility>

class Compilation;
class CompilerBackEnd;
class Preprocessor;

struct CompilerSettings {
    enum Section { IsrSection, CodeSection, IdataSection, UdataSection, ConstSection, VectorSection };

    int debugLevel = 1;
    int ansiWarnings = 0;
    int preprocessToStdout = 0;  // -e
    int preprocessToFile = 0;    // -E
    bool writableConstants = false;
    int optimisationLevel = 0;
    // With the optimiser: functions called once are generated inside their callers.
    bool inlineCalledOnce = true;
    // Functions called once that stay out of one caller (callee, caller): a trial of the unit
    // found that caller bigger or deeper with them in it.
    std::set<std::pair<std::string, std::string>> calledOnceApart;
    bool showVersion = false;
    std::string sectionNames[6] = {"ISR", "CODE", "IDATA0", "UDATA0", "CONST", "INTVEC"};
    std::string inputFile;
    std::string outputFile;
    bool parsed = false;
};

// Fills the settings; -I, -J, -D and -U act on the preprocessor at once and target options
// go to the back end. Ends the run (ToolExit) for usage, version, a missing input or output
// file and an illegal -D or -U; unknown options are counted errors and parsing goes on.
void parseCompilerOptions(Compilation &comp, int argc, const char *const *argv, Preprocessor &preprocessor,
                          CompilerBackEnd &backEnd);
void printCompilerUsage();
void showCompilerBanner();

// The whole run of mccomp; returns the exit status (0, 1 after counted errors, 10 after a
// fatal condition).
int compilerMain(int argc, const char *const *argv);
