// The spelling dictionary of the editors' scanners, over Hunspell. Without its dictionary
// files it knows every word, so nothing is marked and nothing is reported.
#pragma once

#include "ide/language/colouring/ScannerEnvironment.h"

#include <memory>

class Hunspell;

class CodeEditSpellChecker : public SpellingDictionary {
public:
    CodeEditSpellChecker(const QString &affixPath, const QString &dictionaryPath);
    ~CodeEditSpellChecker() override;

    bool checkWord(const QString &word) override;
    bool hasDictionary() const { return hunspell_ != nullptr; }

private:
    std::unique_ptr<Hunspell> hunspell_;
};
