#include "ide/language/colouring/ScannerEnvironment.h"

#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

ScannerEnvironment::~ScannerEnvironment() = default;
SpellingDictionary::~SpellingDictionary() = default;

void setScannerEnvironment(ScannerEnvironment *environment)
{
    ScannerRegistry::global().surroundings().environment = environment;
}
ScannerEnvironment *scannerEnvironment() { return ScannerRegistry::global().surroundings().environment; }
void setSpellingDictionary(SpellingDictionary *dictionary)
{
    ScannerRegistry::global().surroundings().dictionary = dictionary;
}
SpellingDictionary *spellingDictionary() { return ScannerRegistry::global().surroundings().dictionary; }

const char16_t *copyCheckedWord(const char16_t *p, ScannerOutput &o)
{
    const char16_t *e = p;
    while (*e && (scanchar::isLetter(*e) || *e == '\''))
        ++e;
    bool misspelt = false;
    ScannerEnvironment *env = scannerEnvironment();
    SpellingDictionary *dictionary = spellingDictionary();
    if (env && dictionary && env->spellCheckingEnabled()) {
        bool hasLower = false;
        for (const char16_t *q = p; q < e; ++q)
            hasLower = hasLower || (*q >= 'a' && *q <= 'z');
        if (hasLower)
            misspelt = !dictionary->checkWord(
                QString(reinterpret_cast<const QChar *>(p), static_cast<qsizetype>(e - p)));
    }
    if (misspelt)
        o.attributeOn(AttributeMisspelt);
    for (; p < e; ++p)
        o.put(*p);
    if (misspelt)
        o.attributeOff(AttributeMisspelt);
    return p;
}
