// The image converter hex: writes the loadable sections of an executable as an Intel hex,
// S-record, TI-TXT, hex listing or raw binary image, EEPROM contents into a file of their own.
#pragma once

#include <cstdint>
#include <set>
#include <string>

class VobjModule;
class ToolDiagnostics;

struct HexImageOptions {
    std::string format = "bin";
    std::string prefix;
    bool pad = false;
    uint8_t padValue = 0;
    std::set<std::string> sections; // empty: every section with the load attribute
};

// Writes "<prefix>.<format>" and "<prefix>.eep"; false after a fatal error was reported.
bool writeImages(VobjModule *module, const HexImageOptions &options, ToolDiagnostics &diagnostics);

int hexMain(int argc, char **argv);
