#include "ide/language/colouring/ScannerEnvironment.h"

namespace {
ScannerEnvironment *g_environment = nullptr;
SpellingDictionary *g_dictionary = nullptr;
}  // namespace

ScannerEnvironment::~ScannerEnvironment() = default;
SpellingDictionary::~SpellingDictionary() = default;

void setScannerEnvironment(ScannerEnvironment *environment) { g_environment = environment; }
ScannerEnvironment *scannerEnvironment() { return g_environment; }
void setSpellingDictionary(SpellingDictionary *dictionary) { g_dictionary = dictionary; }
SpellingDictionary *spellingDictionary() { return g_dictionary; }
