// The usage printer of the small utilities: the banner with the program's title, then the
// program's table of lines, on standard error.
#pragma once

#include <initializer_list>

void printUsage(const char *title, std::initializer_list<const char *> lines);
