// The linker's command line: options in their fixed rule order, the usage text, and the
// -T and -H values, all into the plain LinkOptions the link then reads.
#include "toolchain/linker/LinkCommandLine.h"

#include "toolchain/linker/HLinker.h"

#include "core/Banner.h"
#include "core/ToolDiagnostics.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

const char *const usageLines[] = {
    "-Aname      define object file attribute 'name'",
    "-Aname=val  define object file attribute 'name' to be 'val'",
    "-Dsym=val   define symbol 'sym' to be 'n'",
    "-ename      set entry point to 'name'",
    "-Ffmt       write output in format 'fmt'",
    "-g          propagate debugging information",
    "-Gsect=RWXL set section flags for 'sect'",
    "-Ldir       set library directory to 'dir'",
    "-l-         disable automatic linking of standard libraries",
    "-lx         search library 'x' to resolve symbols",
    "-M[-]       print linkage map to standard output",
    "-Mfile      print linkage map to 'file'",
    "-o file     write output to 'file'",
    "-Olevel     run optimizer at optimization level",
    "-Rname=new  rename all input modules section 'name' to 'new'",
    "-Tname=addr place section 'name' at 'addr'",
    "-v          verbose mode",
    "-V          show version",
    "-w          suppress warning messages",
    "-we         treat warnings as errors",
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool parseHex(const std::string &text, uint32_t *value)
{
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.substr(2);
    if (digits.empty() || digits.size() > 8)
        return false;
    char *end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    if (*end != '\0')
        return false;
    *value = uint32_t(v);
    return true;
}

} // namespace

std::vector<std::string> splitAtCommas(const std::string &text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

LinkCommandLine::LinkCommandLine(LinkOptions &options, ToolDiagnostics &diagnostics)
    : m_options(options), m_diag(diagnostics)
{
}

std::ostream *LinkCommandLine::warnOrError()
{
    if (m_options.warningsAsErrors)
        return &m_diag.error();
    if (m_options.suppressWarnings)
        return nullptr;
    return &m_diag.warning();
}

void LinkCommandLine::printUsage()
{
    printBanner("Linker");
    std::fprintf(stderr, "\nUsage: mclink [-options] <file>\n\n");
    for (const char *line : usageLines)
        std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

void LinkCommandLine::defineSymbol(const std::string &value)
{
    const size_t equals = value.find('=');
    if (equals == std::string::npos) {
        m_diag.error() << "need value for -D" << std::endl;
        return;
    }
    SymbolDefinition definition;
    definition.name = vobjIntern(value.substr(0, equals));
    const std::string name = vobjNameText(definition.name);
    const std::string text = value.substr(equals + 1);
    if (!text.empty() && isDigit(text[0])) {
        errno = 0;
        long long number = std::strtoll(text.c_str(), nullptr, 0);
        // Read as a 32-bit signed number, clamped at its limits.
        if (number > INT32_MAX)
            number = INT32_MAX;
        if (number < INT32_MIN)
            number = INT32_MIN;
        definition.constant = true;
        definition.number = int64_t(int32_t(number));
        m_options.definedConstants[name] = definition.number;
    } else {
        // Bound by name during marking like any other undefined symbol.
        m_options.definedConstants.erase(name);
        definition.target = vobjIntern(text);
    }
    m_options.definitions.push_back(definition);
}

void LinkCommandLine::parse(int argc, char **argv)
{
    // Most arguments of a large link are its object files: their list is made once at the
    // size of the command line rather than through every smaller one.
    m_options.objectPaths.reserve(m_options.objectPaths.size() + size_t(argc > 1 ? argc - 1 : 0));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') {
            if (arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".kxa") == 0)
                m_options.archivePaths.push_back(arg);
            else
                m_options.objectPaths.push_back(arg);
            continue;
        }
        if (arg.starts_with("-A")) {
            const std::string value = arg.substr(2);
            const size_t equals = value.find('=');
            const std::string name = value.substr(0, equals);
            const std::string text = equals == std::string::npos ? std::string() : value.substr(equals + 1);
            m_options.attributes[vobjIntern(name)] = vobjIntern(text);
        } else if (arg == "-V") {
            m_options.versionFlag = true;
        } else if (arg == "-v") {
            m_options.verbose = true;
        } else if (arg == "-g") {
            m_options.debugFlag = true;
        } else if (arg.starts_with("-G")) {
            const std::string value = arg.substr(2);
            const size_t equals = value.find('=');
            if (value.empty()) {
                m_diag.error() << "need section name with -G option" << std::endl;
            } else if (equals == std::string::npos) {
                m_diag.error() << "need flags with -G option" << std::endl;
            } else {
                uint32_t &bits = m_options.sectionFlags[vobjIntern(value.substr(0, equals))];
                for (size_t k = equals + 1; k < value.size(); ++k) {
                    switch (value[k]) {
                    case 'R': bits |= 0x10000; break;
                    case 'W': bits |= 0x20000; break;
                    case 'X': bits |= 0x40000; break;
                    case 'L': bits |= 0x80000; break;
                    default:
                        m_diag.error() << "unsupported section flag " << value.substr(k) << std::endl;
                    }
                }
            }
        } else if (arg.starts_with("-M")) {
            m_options.mapFlag = true;
            const std::string value = arg.substr(2);
            m_options.mapFileName = value.empty() || value[0] == '-' ? std::string() : value;
        } else if (arg == "-w") {
            m_options.suppressWarnings = true;
        } else if (arg == "-we") {
            m_options.warningsAsErrors = true;
        } else if (arg.starts_with("-e")) {
            if (arg.size() == 2)
                m_diag.error() << "need symbol name after -e" << std::endl;
            else
                m_options.entryName = arg.substr(2);
        } else if (arg.starts_with("-O")) {
            const std::string value = arg.substr(2);
            if (value.empty())
                m_options.optimizationLevel = 9;
            else if (value[0] == '+' || value[0] == '-' || isDigit(value[0]))
                m_options.optimizationLevel = std::atoi(value.c_str());
            else
                m_options.optimizerOptions.push_back(arg);
        } else if (arg.starts_with("-F")) {
            if (arg.size() == 2)
                m_diag.error() << "need output format after -F" << std::endl;
            else
                m_options.outputFormat = arg.substr(2);
        } else if (arg.starts_with("-L")) {
            if (arg.size() == 2)
                m_diag.error() << "need library directory after -L" << std::endl;
            else
                m_options.libraryDirectory = arg.substr(2);
        } else if (arg.starts_with("-K")) {
            if (arg.size() == 2) {
                m_diag.error() << "need symbol name after -K" << std::endl;
            } else {
                const VobjName name = vobjIntern(arg.substr(2));
                if (m_options.keptSymbols.insert(name).second)
                    m_options.keptSymbolOrder.push_back(name);
            }
        } else if (arg.starts_with("-D")) {
            defineSymbol(arg.substr(2));
        } else if (arg.starts_with("-l-")) {
            m_options.automaticLibraries = false;
        } else if (arg.starts_with("-l") && arg.size() > 2) {
            const VobjName name = vobjIntern(arg.substr(2));
            std::vector<VobjName> &names = m_options.libraryNames;
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        } else if (arg.starts_with("-R") && arg.size() > 2) {
            const std::string value = arg.substr(2);
            const size_t equals = value.find('=');
            if (equals == std::string::npos)
                m_diag.error() << "need value for -R" << std::endl;
            else
                m_options.renames.emplace_back(vobjIntern(value.substr(0, equals)),
                                               vobjIntern(value.substr(equals + 1)));
        } else if (arg.starts_with("-T")) {
            parseAddressRanges(arg.substr(2));
        } else if (arg.starts_with("-H")) {
            parseChecksumOption(arg.substr(2));
        } else if (arg == "-o") {
            if (i + 1 >= argc || argv[i + 1][0] == '-') {
                m_diag.error() << "-o requires a file name" << std::endl;
                throw LinkStop{10};
            }
            if (m_options.outputFileSet) {
                m_diag.error() << "multiple output files not allowed" << std::endl;
                throw LinkStop{10};
            }
            m_options.outputFileName = argv[++i];
            m_options.outputFileSet = true;
        } else if (arg.starts_with("-o")) {
            if (m_options.outputFileSet) {
                m_diag.error() << "multiple output files not allowed" << std::endl;
                throw LinkStop{10};
            }
            m_options.outputFileName = arg.substr(2);
            m_options.outputFileSet = true;
        } else if (!processorOption || !processorOption(arg)) {
            m_diag.error() << "unknown option '" << arg << "'" << std::endl;
        }
    }
}

void LinkCommandLine::parseAddressRanges(const std::string &text)
{
    auto group = std::make_unique<AddressRangeGroup>();
    const size_t equals = text.find('=');
    const std::string names = text.substr(0, equals);
    if (equals != std::string::npos) {
        const std::string list = text.substr(equals + 1);
        size_t position = 0;
        for (;;) {
            const size_t dash = list.find('-', position);
            uint32_t low = 0;
            uint32_t high = 0;
            if (dash == std::string::npos) {
                m_diag.error() << "bad address range list for " << names << std::endl;
                break;
            }
            const size_t comma = list.find(',', dash + 1);
            if (!parseHex(list.substr(position, dash - position), &low)
                || !parseHex(list.substr(dash + 1, comma == std::string::npos ? std::string::npos : comma - dash - 1),
                             &high)) {
                m_diag.error() << "bad address range list for " << names << std::endl;
                break;
            }
            group->ranges.push_back({low, high});
            if (high > group->highestBound)
                group->highestBound = high;
            if (comma == std::string::npos)
                break;
            position = comma + 1;
        }
    }
    if (m_diag.errorCount() == 0 && group->ranges.empty())
        m_diag.error() << "bad address range list for " << text << std::endl;
    for (const std::string &name : splitAtCommas(names)) {
        const VobjName interned = vobjIntern(name);
        if (m_options.groupedSectionNames.count(interned)) {
            m_diag.error() << "section " << name << " allocated to more than one group" << std::endl;
            continue;
        }
        group->sectionNames.push_back(interned);
        m_options.groupedSectionNames.insert(interned);
        m_options.placementOrder.push_back(interned);
        m_options.sectionGroups[interned] = group.get();
    }
    m_options.groups.push_back(std::move(group));
}

void LinkCommandLine::parseChecksumOption(const std::string &text)
{
    const size_t equals = text.find('=');
    const std::string names = text.substr(0, equals);
    const std::string methodText = equals == std::string::npos ? std::string("crc16") : text.substr(equals + 1);
    ChecksumMethod method = ChecksumMethod::Crc16;
    if (methodText == "crc16") {
        method = ChecksumMethod::Crc16;
    } else if (methodText == "crc32") {
        method = ChecksumMethod::Crc32;
    } else if (methodText == "lrc" || methodText == "xor") {
        method = ChecksumMethod::Xor;
    } else if (methodText == "sum") {
        method = ChecksumMethod::Sum;
    } else if (std::ostream *message = warnOrError()) {
        *message << "unrecognised CRC method " << methodText << ", defaulting to crc16" << std::endl;
    }
    for (const std::string &name : splitAtCommas(names)) {
        const auto [it, inserted] = m_options.checksumRequests.try_emplace(name);
        if (!inserted) {
            if (std::ostream *message = warnOrError())
                *message << "section " << name << " has already been set for checksumming" << std::endl;
            continue;
        }
        it->second.method = method;
    }
}
