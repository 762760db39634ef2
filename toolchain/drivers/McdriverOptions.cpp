// mcdriver's option table: which translator each option reaches and in what form, the input
// kinds by extension, and the usage text.
#include "toolchain/drivers/McdriverOptions.h"

#include "core/Banner.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

#define DEFAULT_DEVICE "MSP430F449"
static_assert(std::string_view(DEFAULT_DEVICE) == kMcdriverDefaultDevice);

const char *const usageLines[] = {
    "",
    "Usage: mcdriver [option | file]...",
    "",
    "-Aname        define object file attribute 'name'",
    "-Aname=val    define object file attribute 'name' as 'val'",
    "-ansi         enforce ANSI checking on C programs",
    "-ar           create archive library from input files",
    "-c            compile to object files, no link",
    "-ename        set entry point to 'name'",
    "-E            preprocess file and write to standard output",
    "-D-           undefines all previously set defines (including standard defines)",
    "-Dname        define the preprocessor symbol 'name'",
    "-Dname=val    define the preprocessor symbol 'name' as 'val'",
    "-Ename        set program entry symbol to 'name'",
    "-Ffmt         set linker output format to 'fmt'",
    "-g            generate source-level debugging information",
    "-help         show help screen",
    "-Hsec=mth     generate checksums for section list 'sec' using method 'mth'",
    "-I-           do not search any standard directories for include files",
    "-Idir         add 'dir' to the end of the user include search list",
    "-Jdir         add 'dir' to the end of the system include search list",
    "-Kname        keep symbol 'name' in the linked output",
    "-Ldir         set library file directory to 'dir'",
    "-l-           disable automatic linking of standard libraries",
    "-lx           search library 'x' to resolve symbols",
    "-mx           select processor-specific code generation feature 'x'",
    "-mmcu=name    link for the device 'name' (default " DEFAULT_DEVICE ")",
    "-mmap=file    link with the memory map 'file' in place of the device's",
    "-msd          treat double as float (4 bytes); without it double has 8 bytes",
    "-mmpy         use the device's hardware multiplier",
    "-mcpux        MSP430X instruction set (-m64k: with 16-bit code addresses)",
    "-M            display linkage map",
    "-n            do not run compilers, assembler, or linker",
    "-Onum         set optimization level to 'num'",
    "-o file       leave output in 'file'",
    "-R[cdkvz],x   set code, data, constant, vector, or zeroed section name to 'x'",
    "-s-           do not link startup code into application",
    "-sname        use startup file 'name.kxo'",
    "-Uname        undefine the macro 'name'",
    "-v            show commands as they are executed",
    "-V            show version of each tool executed",
    "-w            suppress warnings",
    "-we           treat warnings as errors",
    "-W[abcfjtl],x pass 'x' to the specified translator",
    "-X[abcfjtl],x set 'x' as the translator to use for given language",
    "-x type       subsequent files are considered to be of the type 'type'",
};

struct ToolLetter {
    char letter;
    McdriverTool tool;
};
constexpr ToolLetter toolLetters[] = {
    {'a', McdriverAssembler}, {'b', McdriverBasicTool}, {'c', McdriverCompiler},
    {'f', McdriverForthTool}, {'j', McdriverJavac},     {'l', McdriverLinker},
    {'t', McdriverClassTool},
};

struct NamedKind {
    const char *name;
    int kind;
};
constexpr NamedKind extensionKinds[] = {
    {"c", McdriverC},           {"C", McdriverC},
    {"bas", McdriverBasic},     {"BAS", McdriverBasic},
    {"fth", McdriverForth},     {"FTH", McdriverForth},
    {"java", McdriverJavaSource}, {"JAVA", McdriverJavaSource},
    {"class", McdriverJavaClass}, {"CLASS", McdriverJavaClass},
    {"s", McdriverAssembly},    {"S", McdriverAssembly},
    {"asm", McdriverAssembly},  {"ASM", McdriverAssembly},
    {"kxo", McdriverObject},    {"KXO", McdriverObject},
};
constexpr NamedKind typeKinds[] = {
    {"C", McdriverC},          {"Basic", McdriverBasic},      {"Forth", McdriverForth},
    {"Java", McdriverJavaSource}, {"Class", McdriverJavaClass}, {"Assembly", McdriverAssembly},
    {"Object", McdriverObject},
};

} // namespace

McdriverState::List &McdriverState::toolOptions(McdriverTool tool)
{
    switch (tool) {
    case McdriverAssembler: return assemblerOptions;
    case McdriverBasicTool: return basicOptions;
    case McdriverCompiler: return cOptions;
    case McdriverForthTool: return forthOptions;
    case McdriverJavac: return javacOptions;
    case McdriverLinker: return linkerOptions;
    case McdriverClassTool:
    case McdriverToolCount: break;
    }
    return classOptions;
}

int mcdriverKindOfFile(const std::string &word)
{
    const size_t slash = word.rfind('/');
    const size_t dot = word.rfind('.');
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash))
        return McdriverUnknown;
    const std::string extension = word.substr(dot + 1);
    for (const NamedKind &entry : extensionKinds) {
        if (extension == entry.name)
            return entry.kind;
    }
    return McdriverUnknown;
}

int mcdriverKindOfType(const std::string &type)
{
    for (const NamedKind &entry : typeKinds) {
        if (type == entry.name)
            return entry.kind;
    }
    return McdriverUnknown;
}

void McdriverArgParse::appendTo(std::initializer_list<McdriverTool> tools, const std::string &word)
{
    for (McdriverTool tool : tools)
        m_state.toolOptions(tool).push_back(word);
}

McdriverArgParse::McdriverArgParse(McdriverState &state) : m_state(state)
{
    using O = ArgParseOption;
    McdriverState &s = m_state;
    // Handlers get the option text as entered here and the value ("" for a switch).
    auto joined = [](const char *option, const char *value) {
        return std::string(option) + (value ? value : "");
    };
    auto toLinker = [&s, joined](const char *o, const char *v) { s.linkerOptions.push_back(joined(o, v)); };
    auto flag = [](bool &target) { return [&target](const char *, const char *) { target = true; }; };

    for (const char *option : {"-A", "-e", "-G", "-H", "-K", "-L", "-l", "-M", "-T"})
        addOption(option, O::Joined, toLinker);
    addOption("-M-", O::Switch, toLinker);
    addOption("-pure", O::Switch, toLinker);
    addOption("-ansi", O::Switch, [&s](const char *o, const char *) { s.cOptions.push_back(o); });
    addOption("-ar", O::Switch, flag(s.archive));
    addOption("-c", O::Switch, flag(s.compileOnly));
    addOption("-n", O::Switch, flag(s.showOnly));
    addOption("-v", O::Switch, flag(s.verbose));
    addOption("-jc", O::Switch, flag(s.javaCard));
    addOption("-s-", O::Switch, flag(s.noStartup));
    addOption("-D-", O::Switch, [&s](const char *, const char *) { s.macros.clear(); });
    addOption("-I-", O::Switch, [&s](const char *, const char *) {
        s.userIncludes.clear();
        s.systemIncludes.clear();
    });
    auto toMacros = [&s, joined](const char *o, const char *v) { s.macros.push_back(joined(o, v)); };
    addOption("-D", O::Joined, toMacros);
    addOption("-U", O::Joined, toMacros);
    addOption("-I", O::Joined, [&s, joined](const char *o, const char *v) { s.userIncludes.push_back(joined(o, v)); });
    addOption("-J", O::Joined, [&s, joined](const char *o, const char *v) { s.systemIncludes.push_back(joined(o, v)); });
    addOption("-E", O::Switch, [&s](const char *, const char *) {
        s.preprocessOnly = true;
        s.compileOnly = true;
    });
    addOption("-F", O::Joined, [&s, joined](const char *o, const char *v) { s.formatOption = joined(o, v); });
    addOption("-g", O::Switch, [this](const char *o, const char *) {
        // The assembler is not listed: it gets -g per source file, beside the macros.
        if (!m_state.debug)
            appendTo({McdriverCompiler, McdriverBasicTool, McdriverForthTool, McdriverJavac,
                      McdriverClassTool, McdriverLinker}, o);
        m_state.debug = true;
    });
    addOption("-help", O::Switch, [](const char *, const char *) { showUsage(); });
    addOption("-m", O::Joined, [this, joined](const char *o, const char *v) {
        // The device and its memory map are the driver's own: the link is made from them.
        const std::string word = joined(o, v);
        if (word.starts_with("-mmcu=")) {
            m_state.device = word.substr(6);
            return;
        }
        if (word.starts_with("-mmap=")) {
            m_state.memoryMap = word.substr(6);
            return;
        }
        // The multiplier and the double size only choose the libraries of a link: the
        // linker has no such options.
        if (m_state.variant.take(word) && word != "-mcpux" && word != "-m64k" && word != "-m1m")
            appendTo({McdriverAssembler, McdriverCompiler}, word);
        else
            appendTo({McdriverAssembler, McdriverCompiler, McdriverLinker}, word);
    });
    addOption("-O", O::Joined, [this, joined](const char *o, const char *v) {
        appendTo({McdriverForthTool, McdriverJavac}, o);
        appendTo({McdriverCompiler, McdriverLinker}, joined(o, v));
    });
    addOption("-o", O::NextWord, [&s](const char *, const char *v) {
        s.outputName = v;
        s.hasOutputName = true;
    });
    addOption("-r", O::Joined, [&s](const char *, const char *) {
        s.linkerOptions.push_back("-r");  // the value is dropped
        s.noStartup = true;
    });
    for (const char *option : {"-Rc,", "-Rd,", "-Rk,", "-Rv,", "-Rz,"}) {
        addOption(option, O::Joined, [this, joined](const char *o, const char *v) {
            appendTo({McdriverAssembler, McdriverCompiler}, joined(o, v));
        });
    }
    addOption("-s", O::Joined, [&s](const char *, const char *v) { s.startupName = v; });
    addOption("-savesize", O::NextWord, [](const char *, const char *) {});
    addOption("-V", O::Switch, [this](const char *o, const char *) {
        appendTo({McdriverAssembler, McdriverCompiler, McdriverForthTool, McdriverClassTool,
                  McdriverLinker}, o);
        printBanner("Compiler Driver");
    });
    for (const char *option : {"-w", "-we"}) {
        addOption(option, O::Switch, [this](const char *o, const char *) {
            appendTo({McdriverCompiler, McdriverAssembler, McdriverLinker}, o);
        });
    }
    for (const ToolLetter &entry : toolLetters) {
        const McdriverTool tool = entry.tool;
        // -W passes the value as one argument, commas and all.
        const std::string pass = std::string("-W") + entry.letter + ',';
        addOption(pass.c_str(), O::Joined,
                  [this, tool](const char *, const char *v) { m_state.toolOptions(tool).push_back(v); });
        for (char separator : {'=', ','}) {
            const std::string choose = std::string("-X") + entry.letter + separator;
            addOption(choose.c_str(), O::Joined,
                      [&s, tool](const char *, const char *v) { s.toolPaths[tool] = v; });
        }
    }
    addOption("-x", O::NextWord, [&s](const char *, const char *v) { s.inputType = mcdriverKindOfType(v); });
}

void McdriverArgParse::addInputFile(const char *word)
{
    m_state.inputFiles.emplace_back(word);
    const int kind = m_state.inputType != McdriverUnknown ? m_state.inputType : mcdriverKindOfFile(word);
    m_state.inputKinds.push_back(kind);
}

void McdriverArgParse::writeUsage(std::FILE *file)
{
    writeBanner(file, "Compiler Driver");
    for (const char *line : usageLines)
        std::fprintf(file, "%s\n", line);
    std::fflush(file);
}

void McdriverArgParse::showUsage()
{
    writeUsage(stderr);
    std::exit(0);
}
