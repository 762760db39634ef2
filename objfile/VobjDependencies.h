// The source files an object was made from, as the project system asks for them to
// decide whether the object is up to date.
#pragma once

#include <string>
#include <vector>

// The entries of the object's "dependencies" attribute (separated by ";"), read from the
// file's header only; empty when the file cannot be opened, read or understood.
std::vector<std::string> vobjReadDependencies(const std::string &path);
