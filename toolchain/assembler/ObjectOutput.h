// Writing the assembled module to its object file: serialised by the object writer, put
// in place by rename so a failed run never leaves a truncated or half-replaced file.
#pragma once

#include <string>

class VobjModule;

// Serialises the module into bytes; false with a message when it cannot.
bool serialiseModule(VobjModule *module, std::string &bytes, std::string &message);

// Writes the bytes to a temporary file beside path and renames it over path. On failure
// the message says what went wrong and no file of that name is created or changed.
bool replaceFile(const std::string &path, const std::string &bytes, std::string &message);
