// mcdriver, the compile-and-link driver: one command line in, the translators, the linker or
// the archiver of the installation run in turn, intermediate objects cleaned up.
#pragma once

#include <string>

int mcdriverMain(int argc, char **argv);

// The installation root for an executable path: the path cut after its second-last '/', so it
// ends with one ("/opt/tarvex/bin/mcdriver" gives "/opt/tarvex/"); empty when there is none.
std::string mcdriverInstallationRoot(const std::string &executablePath);
