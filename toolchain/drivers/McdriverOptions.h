// What mcdriver's command line says: the option table and the per-tool argument lists and
// inputs it fills, which the driver then turns into the translators' command lines.
#pragma once

#include "core/ArgParse.h"
#include "toolchain/drivers/McdriverDevice.h"

#include <cstdio>
#include <string>
#include <vector>

// Kinds of input, from -x or the file's extension.
enum McdriverInputKind {
    McdriverUnknown = 0,  // handed to the linker as it is
    McdriverC = 1,
    McdriverBasic = 2,
    McdriverForth = 3,
    McdriverJavaSource = 4,
    McdriverJavaClass = 5,
    McdriverAssembly = 6,
    McdriverObject = 7,
};

// The translators that -W and -X name by letter.
enum McdriverTool {
    McdriverAssembler,   // a: has
    McdriverBasicTool,   // b: mcbasic
    McdriverCompiler,    // c: mccomp
    McdriverForthTool,   // f: mcforth
    McdriverJavac,       // j: javac
    McdriverLinker,      // l: mclink
    McdriverClassTool,   // t: mcjava
    McdriverToolCount
};

struct McdriverState {
    using List = std::vector<std::string>;

    List cOptions, assemblerOptions, basicOptions, forthOptions, javacOptions, classOptions,
        linkerOptions;
    List macros;           // -D and -U words for the compilers and the assembler
    List userIncludes;     // -I words
    List systemIncludes;   // -J words
    List inputFiles;
    std::vector<int> inputKinds;  // one per input file
    int inputType = McdriverUnknown;  // forced by -x for the files that follow
    std::string outputName;
    bool hasOutputName = false;
    std::string formatOption = "-Fkxx";
    std::string startupName = "crt0";
    std::string toolPaths[McdriverToolCount];

    bool archive = false;
    bool compileOnly = false;
    bool preprocessOnly = false;  // -E: C sources preprocessed to standard output, nothing else
    std::string device;           // -mmcu=: the device to link for
    std::string memoryMap;        // -mmap=: its memory map file, in place of the installed one
    McdriverVariant variant;      // what the -m options say about the run-time variant
    bool verbose = false;
    bool showOnly = false;
    bool debug = false;
    bool noStartup = false;
    bool javaCard = false;

    List &toolOptions(McdriverTool tool);
};

// The kind an input gets from its name: the extension after the last '.' of the file name
// (not a leading one), looked up case-sensitively.
int mcdriverKindOfFile(const std::string &word);
// The kind a -x word names; 0 for any other word.
int mcdriverKindOfType(const std::string &type);

class McdriverArgParse : public ArgParse {
public:
    explicit McdriverArgParse(McdriverState &state);

    void plainArgument(const char *word) override { addInputFile(word); }
    void addInputFile(const char *word);

    // The banner and the usage table on standard error, then exit with status 0.
    [[noreturn]] static void showUsage();
    static void writeUsage(std::FILE *file);

private:
    void appendTo(std::initializer_list<McdriverTool> tools, const std::string &word);

    McdriverState &m_state;
};
