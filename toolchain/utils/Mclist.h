// The object file lister mclist: prints chosen views of one object file or executable
// (attributes, publics, symbols, scopes, section dump, source positions, section table).
#pragma once

#include <ostream>
#include <string>

class VobjScope;
class VobjSymbol;
class VobjModule;

// "name :: type = value declared at file:line (patchable) (patched)   (scope)".
std::string symbolLine(VobjSymbol *symbol);
std::string scopeDescription(VobjScope *scope);
void printScopeTree(std::ostream &out, VobjScope *scope, const std::string &indent);
void printSectionTable(std::ostream &out, VobjModule *module);

int mclistMain(int argc, char **argv);
