// mcdriver's main flow: set-up from its own location, the command line, one translator run
// per input in command-line order, then one link or archive over the collected objects.
#include "toolchain/drivers/Mcdriver.h"

#include "core/ApplicationPaths.h"
#include "core/OutputFile.h"
#include "core/ToolDiagnostics.h"
#include "project/memory/DeviceNames.h"
#include "toolchain/drivers/McdriverOptions.h"
#include "toolchain/drivers/McdriverTempFiles.h"
#include "toolchain/drivers/McdriverToolRunner.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// The version the predefined macros announce.
constexpr int kMajorVersion = 3;
constexpr int kMinorVersion = 1;
constexpr int kRevision = 2;

class McdriverRun {
public:
    explicit McdriverRun(ToolDiagnostics &diagnostics) : m_diagnostics(diagnostics) {}

    int runDriver(int argc, char **argv);

private:
    bool setUp();
    void addPredefinedMacros();
    int compileFile(const std::string &file, std::string base, bool fromCommandLine, int kind);
    int preprocessFile(const std::string &file);
    bool deviceArguments(std::vector<std::string> &words);
    int run(const std::vector<std::string> &args) { return runTool(args, m_flags); }
    void addObjectFile(const std::string &file);
    std::string toolPath(const char *name) const { return m_binDirectory + '/' + name; }
    static void append(std::vector<std::string> &to, const std::vector<std::string> &from)
    {
        to.insert(to.end(), from.begin(), from.end());
    }

    ToolDiagnostics &m_diagnostics;
    McdriverState m_state;
    McdriverRunFlags m_flags;
    std::string m_tempDirectory;
    std::string m_root;  // ends with '/'
    std::string m_binDirectory;
    std::string m_libDirectory;
    std::string m_classPath;
    std::vector<std::string> m_objectFiles;
    std::string m_firstBase;
};

std::string baseNameOf(const std::string &file)
{
    const size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool McdriverRun::setUp()
{
    m_tempDirectory = mcdriverTempDirectory();
    m_root = mcdriverInstallationRoot(QFile::encodeName(moduleFilePath()).toStdString());
    if (m_root.empty())
        return false;
    m_binDirectory = m_root + "bin";
    m_libDirectory = m_root + "lib";

    m_state.toolPaths[McdriverAssembler] = toolPath("has");
    m_state.toolPaths[McdriverBasicTool] = toolPath("mcbasic");
    m_state.toolPaths[McdriverCompiler] = toolPath("mccomp");
    m_state.toolPaths[McdriverForthTool] = toolPath("mcforth");
    m_state.toolPaths[McdriverLinker] = toolPath("mclink");
    m_state.toolPaths[McdriverClassTool] = toolPath("mcjava");
    m_state.toolPaths[McdriverJavac] = "javac";  // from the search path
    m_classPath = m_libDirectory + "/libj.jar:.";

    addPredefinedMacros();
    m_state.userIncludes = {"-I."};
    m_state.systemIncludes = {"-J" + m_root + "include"};
    return true;
}

void McdriverRun::addPredefinedMacros()
{
    m_state.macros = {"-D__TARVEX_MSP430", "-D__TARVEX"};
    const std::pair<const char *, int> numbers[] = {
        {"__TARVEX_MAJOR_VERSION", kMajorVersion},
        {"__TARVEX_MINOR_VERSION", kMinorVersion},
        {"__TARVEX_REVISION", kRevision},
    };
    for (const auto &[name, value] : numbers)
        m_state.macros.push_back(std::string("-D") + name + '=' + std::to_string(value));
}

void McdriverRun::addObjectFile(const std::string &file)
{
    if (std::find(m_objectFiles.begin(), m_objectFiles.end(), file) == m_objectFiles.end())
        m_objectFiles.push_back(file);
}

int McdriverRun::compileFile(const std::string &file, std::string base, bool fromCommandLine, int kind)
{
    if (base.empty())
        base = baseNameOf(file);
    if (kind != McdriverUnknown && m_firstBase.empty())
        m_firstBase = base;

    if (m_state.preprocessOnly)
        return kind == McdriverC ? preprocessFile(file) : 0;

    std::string output;
    switch (kind) {
    case McdriverC:
    case McdriverBasic:
    case McdriverForth:
    case McdriverJavaClass:
    case McdriverAssembly:
        if (m_state.compileOnly) {
            output = m_state.hasOutputName ? m_state.outputName : base + ".kxo";
        } else {
            // Nothing is written in show-only mode, so nothing is made there either.
            output = makeTempFileName(m_tempDirectory, ".kxo", !m_state.showOnly);
            if (output.empty()) {
                m_diagnostics.error() << "can't create a temporary file in '" << m_tempDirectory
                                      << "': " << std::strerror(errno) << '\n';
                return 1;
            }
        }
        break;
    default:
        break;
    }

    const McdriverState &s = m_state;
    std::vector<std::string> args;
    switch (kind) {
    case McdriverC:
        args = {s.toolPaths[McdriverCompiler]};
        append(args, s.cOptions);
        append(args, s.userIncludes);  // C alone takes the user includes first
        append(args, s.systemIncludes);
        append(args, s.macros);
        break;
    case McdriverBasic:
    case McdriverForth:
        args = {s.toolPaths[kind == McdriverBasic ? McdriverBasicTool : McdriverForthTool]};
        append(args, kind == McdriverBasic ? s.basicOptions : s.forthOptions);
        append(args, s.systemIncludes);
        append(args, s.userIncludes);
        append(args, s.macros);
        break;
    case McdriverJavaSource: {
        args = {s.toolPaths[McdriverJavac]};
        append(args, s.javacOptions);
        args.push_back(file);
        const int code = run(args);
        // javac writes the class beside the current directory's other outputs, and it stays.
        return code != 0 ? code : compileFile(base + ".class", base, false, McdriverJavaClass);
    }
    case McdriverJavaClass:
        args = {s.toolPaths[McdriverClassTool]};
        append(args, s.classOptions);
        break;
    case McdriverAssembly:
        args = {s.toolPaths[McdriverAssembler]};
        append(args, s.assemblerOptions);
        append(args, s.systemIncludes);
        append(args, s.userIncludes);
        if (fromCommandLine) {
            if (s.debug)
                args.push_back("-g");
            append(args, s.macros);
        }
        break;
    default:
        addObjectFile(file);
        return 0;
    }
    args.insert(args.end(), {file, "-o", output});
    const int code = run(args);
    return code != 0 ? code : compileFile(output, base, false, McdriverObject);
}

// The compiler's -e writes the preprocessed text to standard output, which runTool relays;
// its -o then names nothing that is written, but the compiler wants one. An -o of the
// driver's own takes the text instead (the compiler's -E).
int McdriverRun::preprocessFile(const std::string &file)
{
    const McdriverState &s = m_state;
    std::vector<std::string> args = {s.toolPaths[McdriverCompiler]};
    append(args, s.cOptions);
    append(args, s.userIncludes);
    append(args, s.systemIncludes);
    append(args, s.macros);
    if (s.hasOutputName)
        args.insert(args.end(), {"-E", file, "-o", s.outputName});
    else
        args.insert(args.end(), {"-e", file, "-o", "/dev/null"});
    return run(args);
}

// A link places its sections by the user's -T words, relocatable with -r, or else for a
// device: the named one, the one of -mmap=, or the default one. A device link adds the
// device's memory map, the reset vector and the run-time libraries of the variant.
bool McdriverRun::deviceArguments(std::vector<std::string> &words)
{
    const McdriverState &s = m_state;
    const bool ownPlacement = std::any_of(s.linkerOptions.begin(), s.linkerOptions.end(), [](const std::string &word) {
        return word.starts_with("-T") || word == "-r";
    });
    if (ownPlacement && s.device.empty() && s.memoryMap.empty())
        return true;
    std::string device = s.device.empty() ? std::string(kMcdriverDefaultDevice) : s.device;
    // -mmcu=msp430f149 names the MSP430F149: the map is found in the spelling it is installed in.
    const QString canonical = canonicalDeviceName(QString::fromStdString(m_root + "targets/msp430"),
                                                  QString::fromStdString(device));
    if (!canonical.isEmpty())
        device = canonical.toStdString();
    const std::string map = s.memoryMap.empty() ? m_root + "targets/msp430/" + device + ".xml" : s.memoryMap;
    McdriverDeviceLink link = mcdriverDeviceLink(map);
    if (!link.error.empty()) {
        m_diagnostics.error() << link.error << (s.memoryMap.empty() ? " for the device " + device : std::string())
                              << ": name a device with -mmcu=NAME (one of the maps in " << m_root
                              << "targets/msp430), a memory map with -mmap=FILE, or place the sections with -T\n";
        return false;
    }
    for (const std::string &message : link.messages)
        m_diagnostics.warning() << message << '\n';
    if (s.variant.multiplier && link.multiplierBits == 0) {
        m_diagnostics.error() << (s.memoryMap.empty() ? device : s.memoryMap)
                              << " has no hardware multiplier: link without -mmpy\n";
        return false;
    }
    if (!s.noStartup)
        words.push_back(m_libDirectory + "/reset" + s.variant.cpuSuffix() + ".kxo");
    append(words, link.arguments);
    const bool standardLibraries = std::find(s.linkerOptions.begin(), s.linkerOptions.end(), "-l-")
                                   == s.linkerOptions.end();
    if (standardLibraries) {
        const std::string extension = mcdriverLibraryExtension(s.variant, link.multiplierBits);
        for (const char *library : {"libc", "libm", "libdebugio"})
            words.push_back(m_libDirectory + '/' + library + extension + ".kxa");
        // The formatted I/O in its fullest form, as a new project has it.
        words.push_back(m_libDirectory + "/libvfprintf" + extension + ".kxo");
        words.push_back(m_libDirectory + "/libvfscanf" + extension + ".kxo");
        words.push_back("-D___vfprintf=___vfprintf_float_long_long");
        words.push_back("-D___vfscanf=___vfscanf_float_long_long_cc");
        words.push_back(m_libDirectory + "/libc_user_libc" + extension + ".kxa");
    }
    return true;
}

int McdriverRun::runDriver(int argc, char **argv)
{
    McdriverArgParse parser(m_state);
    if (argc <= 1)
        McdriverArgParse::showUsage();
    installUserBreakHandlers();
    if (!setUp()) {
        m_diagnostics.fatal() << "can't find mcdriver, abort." << std::endl;
        std::exit(1);
    }

    parser.parse(argc - 1, argv + 1, 1);
    m_flags.verbose = m_state.verbose;
    m_flags.showOnly = m_state.showOnly;
    setTempFileReporting(m_state.verbose, m_state.showOnly);
    // Options without a file would do nothing and look like success; -V alone asks only for
    // the version, which it has shown.
    if (m_state.inputFiles.empty() && !(argc == 2 && std::strcmp(argv[1], "-V") == 0)) {
        m_diagnostics.error() << "no input files\n";
        return 1;
    }

    if (m_state.compileOnly && m_state.hasOutputName && m_state.inputFiles.size() != 1) {
        m_diagnostics.warning() << "-o " << m_state.outputName << " ignored: conflicts with -c\n";
        m_state.hasOutputName = false;
        m_state.outputName.clear();
    }
    if (m_state.hasOutputName) {
        // Every output is written whole over its name: one named like an input would destroy it.
        const std::string clash = inputOverwrittenBy(m_state.outputName, m_state.inputFiles);
        if (!clash.empty()) {
            m_diagnostics.error() << "output file " << m_state.outputName << " would overwrite input file " << clash
                                  << '\n';
            return 1;
        }
    }
    if (m_state.javaCard) {
        m_state.classOptions.push_back("-jc");
        m_classPath = m_libDirectory + "/libjavacard.jar:" + m_libDirectory + "/libjavacardapplet.jar:"
            + m_classPath;
    }
    for (McdriverState::List *list : {&m_state.javacOptions, &m_state.classOptions})
        list->insert(list->end(), {"-classpath", m_classPath});

    int result = 0;
    for (size_t i = 0; i < m_state.inputFiles.size(); ++i) {
        const std::string &file = m_state.inputFiles[i];
        if (::access(file.c_str(), R_OK) == 0 || m_state.showOnly) {
            result |= compileFile(file, std::string(), true, m_state.inputKinds[i]);
        } else {
            // The other inputs are still translated, for their diagnostics; the link is not
            // made, since it could only add the missing file's symbols as undefined.
            m_diagnostics.error() << "can't find '" << file << "'\n";
            result = 1;
        }
    }
    if (result != 0 || m_state.compileOnly || m_objectFiles.empty())
        return result;

    if (m_state.archive) {
        if (!m_state.hasOutputName) {
            m_diagnostics.error() << "-o option required with -ar\n";
            return result;
        }
        std::vector<std::string> args = {toolPath("mcarch"), "-c", m_state.outputName};
        append(args, m_objectFiles);
        return run(args);
    }

    std::vector<std::string> deviceWords;
    if (!deviceArguments(deviceWords))
        return 1;
    std::vector<std::string> args = {m_state.toolPaths[McdriverLinker]};
    if (!m_state.noStartup) {
        // The default start-up object comes in the code model of the compiled code.
        const std::string startup = m_state.startupName == "crt0" ? "crt0" + m_state.variant.cpuSuffix()
                                                                  : m_state.startupName;
        args.push_back(m_libDirectory + '/' + startup + ".kxo");
    }
    args.push_back("-L" + m_libDirectory);
    append(args, m_state.linkerOptions);
    args.push_back(m_state.formatOption);
    append(args, m_objectFiles);
    append(args, deviceWords);
    args.push_back("-o");
    if (m_state.hasOutputName) {
        args.push_back(m_state.outputName);
    } else {
        const std::string extension = m_state.formatOption.size() > 2 ? m_state.formatOption.substr(2) : "";
        args.push_back((m_firstBase.empty() ? std::string("a") : m_firstBase) + '.' + extension);
    }
    return run(args);
}

} // namespace

std::string mcdriverInstallationRoot(const std::string &executablePath)
{
    const size_t last = executablePath.rfind('/');
    if (last == std::string::npos || last == 0)
        return std::string();
    const size_t secondLast = executablePath.rfind('/', last - 1);
    if (secondLast == std::string::npos)
        return std::string();
    return executablePath.substr(0, secondLast + 1);
}

int mcdriverMain(int argc, char **argv)
{
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "mcdriver");
    try {
        McdriverRun driver(diagnostics);
        const int result = driver.runDriver(argc, argv);
        removeTempFiles();
        return result != 0 || diagnostics.errorCount() > 0 ? 1 : 0;
    } catch (...) {
        removeTempFiles();
        diagnostics.fatal() << "unknown exception" << std::endl;
        return 1;
    }
}
