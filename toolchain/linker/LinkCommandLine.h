// The linker's command line: every option in its fixed rule order into a LinkOptions, the
// -T placement groups and -H checksum requests included, and the usage text.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class ToolDiagnostics;
struct LinkOptions;

class LinkCommandLine {
public:
    LinkCommandLine(LinkOptions &options, ToolDiagnostics &diagnostics);

    // Asked for each option the common rules do not know; true when the processor takes it.
    std::function<bool(const std::string &)> processorOption;

    // Throws LinkStop for the faults that end the run at once (a second or missing -o).
    void parse(int argc, char **argv);
    void parseAddressRanges(const std::string &text);
    void parseChecksumOption(const std::string &text);

    static void printUsage();

private:
    void defineSymbol(const std::string &value);
    // A warning, or an error under -we; null when -w silences it.
    std::ostream *warnOrError();

    LinkOptions &m_options;
    ToolDiagnostics &m_diag;
};

// The comma-separated section names of -T and -H options, empty names kept.
std::vector<std::string> splitAtCommas(const std::string &text);
