// How the tools word an output file they could not make: whether it could not be opened or
// not written, and the system's reason, which tells a missing directory from a full disk or a
// read-only file. Every tool words the same failure the same way, but for the first letter.
#pragma once

#include <string>

// "can't open <path> for writing: <reason>"
std::string outputOpenFailure(const std::string &path, const std::string &reason);
// "can't write to <path>: <reason>"
std::string outputWriteFailure(const std::string &path, const std::string &reason);
// The one or the other by whether the file was opened; the reason is the system's text of error.
std::string outputFailure(const std::string &path, bool opened, int error);
// The message with a capital first letter, for the tools whose messages of this kind have always
// begun with one (mccomp -E, mclist, mclink's map): scripts that read their output keep matching.
std::string startingCapital(std::string message);
