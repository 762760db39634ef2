// The command line of the project builder: the options that choose what to build and how,
// the checks that make a run meaningful, and the usage text.
#pragma once

#include "core/ArgParse.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class EnvironmentSettings;

class ProjmakeArgParse : public ArgParse {
public:
    explicit ProjmakeArgParse(ToolDiagnostics *diagnostics = nullptr);
    ~ProjmakeArgParse() override;

    // Parses and checks; returns only when the arguments are usable, otherwise ends the program
    // by throwing ProgramExit with its status.
    void checkArguments(int argc, const char *const *argv);
    // The same without ending the program: the exit status when the run must end, after
    // the usage or the error has been written.
    std::optional<int> parseArguments(int argc, const char *const *argv);
    // Writes the help and ends the program with status 0 (ProgramExit).
    [[noreturn]] void showHelp();
    static void writeHelp(std::FILE *file);
    void plainArgument(const char *word) override;

    // The thread count to use: a count of zero or less means one builder per processor, and
    // no run gets more than maxThreads.
    static constexpr int maxThreads = 64;
    int effectiveThreadCount() const;

    std::string configuration;
    std::string solutionFile;
    std::string projectName;
    std::string solutionName;
    std::string installationDirectory;
    std::string packagesDirectory;
    std::string templateName;
    std::string templatesFile;
    std::string projectType;
    std::vector<std::string> files;
    std::vector<std::string> projectProperties;
    std::vector<std::string> solutionProperties;
    bool batch = false, clean = false, echo = false, show = false, rebuild = false, verbose = false;
    bool nostderr = false, keepgoing = false, gcc = false, cl = false, nounity = false, order = false;
    bool host = false, time = false, wait = false;
    std::map<std::string, std::string> macros;
    int threadCount = 0;

    // The settings object the checks create; it lives as long as the parser.
    EnvironmentSettings *settings() const { return m_settings.get(); }

private:
    std::unique_ptr<EnvironmentSettings> m_settings;
    bool m_help = false;
};
