// Runs the preprocessor in-process over files written to a scratch directory, capturing its
// text, its diagnostics and how it ended, so tests read as input and expected result.
#pragma once

#include "core/ToolDiagnostics.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/preprocessor/ToolExit.h"
#include "core/HException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <sstream>
#include <string>
#include <vector>

struct PpResult {
    std::string output;
    std::string diagnostics;
    std::vector<std::string> dependencies;
    int errors = 0;
    int warnings = 0;
    int status = 0;  // 0, or the status a ToolExit carried; -1 for an HException
};

class PpScratch {
public:
    PpScratch()
    {
        // Relative names keep "#line" lines and messages short; each test runs in its own process.
        m_old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~PpScratch() { QDir::setCurrent(m_old); }

    void write(const std::string &name, const std::string &text) const
    {
        const QString path = m_dir.filePath(QString::fromStdString(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    std::string path() const { return m_dir.path().toStdString(); }

    // Options are "-D...", "-U...", "-I...", "-J..." words.
    PpResult run(const std::string &main, const std::vector<std::string> &options = {},
                 bool cMode = true) const
    {
        PpResult result;
        std::ostringstream messages;
        ToolDiagnostics diagnostics("mccomp", messages);
        Preprocessor pp(diagnostics);
        pp.setStartTime(0);
        try {
            for (const std::string &option : options) {
                if (option.rfind("-I", 0) == 0)
                    pp.addUserIncludeDirectory(option.substr(2));
                else if (option.rfind("-J", 0) == 0)
                    pp.addSystemIncludeDirectory(option.substr(2));
                else
                    pp.defineFromCommandLine(option.c_str());
            }
            pp.openInputFile(main, cMode);
        } catch (const ToolExit &exit) {
            result.status = exit.status();
        } catch (const HException &e) {
            messages << "HException: " << e.message() << '\n';
            result.status = -1;
        }
        result.output = pp.output();
        result.dependencies = pp.dependencies();
        result.diagnostics = messages.str();
        result.errors = diagnostics.errorCount();
        result.warnings = diagnostics.warningCount();
        return result;
    }

    PpResult text(const std::string &source, const std::vector<std::string> &options = {},
                  bool cMode = true) const
    {
        write("t.c", source);
        return run("t.c", options, cMode);
    }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

// The output without "#line" lines and without empty lines.
inline std::string body(const std::string &output)
{
    std::string out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#line ", 0) == 0 || line.find_first_not_of(" \t") == std::string::npos)
            continue;
        out += line;
        out += '\n';
    }
    return out;
}

// C tokens of a text, so spacing differences between preprocessors do not matter: names and
// numbers, strings and character constants, and every other character on its own.
inline std::vector<std::string> cTokens(const std::string &text)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (identChar(c) || (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            while (j < text.size() && (identChar(text[j]) || text[j] == '.'
                                       || ((text[j] == '+' || text[j] == '-') && (text[j - 1] == 'e' || text[j - 1] == 'E')
                                           && std::isdigit(static_cast<unsigned char>(c)))))
                ++j;
        } else if (c == '"' || c == '\'') {
            while (j < text.size() && text[j] != c && text[j] != '\n') {
                if (text[j] == '\\')
                    ++j;
                ++j;
            }
            ++j;
        }
        tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}
