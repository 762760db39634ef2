// The tool boundary of the command-line programs: whatever escapes a program's work becomes one
// message on standard error and exit status 1, in the words that program owes its users. One
// ladder catches for all of them; each program hands in its texts.
#pragma once

#include <functional>
#include <string>

// A program's messages for what reaches its entry function. Each text is written as it stands
// with "{message}", "{file}" and "{line}" replaced by the exception's message, the file's path
// and the line as editors count it (from 1); a replaced value is never read for placeholders.
struct ToolBoundaryTexts {
    const char *error;             // an HException
    const char *positionedLoad;    // a SolutionLoadError that names the place of a bad XML file
    const char *load;              // any other SolutionLoadError
    const char *unknown;           // anything else
    // How an HException's message is shown; null shows it as it is.
    std::string (*messageText)(const std::string &message) = nullptr;
};

// Runs work and answers its status. A ProgramExit thrown inside ends the run quietly with its
// status; an HException, a SolutionLoadError or anything else is reported with the texts and
// answers 1.
int runAtToolBoundary(const ToolBoundaryTexts &texts, const std::function<int()> &work);

// A text with its placeholders replaced (each value up to a zero byte, as C strings end).
std::string toolBoundaryMessage(const char *text, const std::string &message, const std::string &file = {},
                                int line = 0);
