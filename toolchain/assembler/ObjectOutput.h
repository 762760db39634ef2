// Writing the assembled module to its object file: serialised by the object writer, put
// in place by rename so a failed run never leaves a truncated or half-replaced file.
#pragma once

#include <string>

class VobjModule;

// Serialises the module and writes it to a temporary file beside path, which then replaces
// path; the writer's string pool and body go out where they are, not copied into one buffer.
// On failure the message says what went wrong and no file of that name is created or changed.
bool writeModuleFile(VobjModule *module, const std::string &path, std::string &message);
