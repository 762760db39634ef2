// A helper object for the provider tests: answers each command with the next scripted result
// and records the words and working directory of every command it was asked to run.
#pragma once

#include "plugins/scc/SourceCodeControlSystemProviderInterface.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

struct ScriptedResult {
    int status = 0;
    std::vector<std::string> output;
    std::vector<std::string> errors;
    std::string bytes;  // what a run into a file writes there
};

struct RecordedCommand {
    std::vector<std::string> words;
    std::string workingDirectory;
    std::string input;  // what the client would read on its standard input
    std::string outputFile;  // where its standard output went as bytes; empty: read as lines
};

class ScriptedHelpers : public SourceCodeControlSystemProviderInterfaceHelpers {
public:
    // Results are used in order; once they run out every command succeeds silently.
    void add(ScriptedResult result) { m_results.push_back(std::move(result)); }
    void add(int status, std::vector<std::string> output = {}, std::vector<std::string> errors = {})
    {
        m_results.push_back({status, std::move(output), std::move(errors), {}});
    }

    int runCommand(std::vector<std::string> words, const char *workingDirectory) override
    {
        return runCommandWithInput(std::move(words), workingDirectory, std::string());
    }
    int runCommandWithInput(std::vector<std::string> words, const char *workingDirectory,
                            const std::string &input) override
    {
        commands.push_back({words, workingDirectory ? workingDirectory : "", input, {}});
        m_current = ScriptedResult();
        if (!m_results.empty()) {
            m_current = m_results.front();
            m_results.pop_front();
        }
        return m_current.status;
    }
    int runCommandToFile(std::vector<std::string> words, const char *workingDirectory, const std::string &input,
                         const char *outputFile) override
    {
        const int status = runCommandWithInput(std::move(words), workingDirectory, input);
        commands.back().outputFile = outputFile ? outputFile : "";
        if (FILE *file = status == 0 ? std::fopen(commands.back().outputFile.c_str(), "wb") : nullptr) {
            std::fwrite(m_current.bytes.data(), 1, m_current.bytes.size(), file);
            std::fclose(file);
        }
        m_current.output.clear();
        return status;
    }
    const std::vector<std::string> &lastOutput() override { return m_current.output; }
    const std::vector<std::string> &lastErrorOutput() override { return m_current.errors; }

    // The words after the program path of command i.
    std::vector<std::string> arguments(std::size_t i) const
    {
        const auto &words = commands.at(i).words;
        return std::vector<std::string>(words.begin() + 1, words.end());
    }

    std::vector<RecordedCommand> commands;

private:
    std::deque<ScriptedResult> m_results;
    ScriptedResult m_current;
};
