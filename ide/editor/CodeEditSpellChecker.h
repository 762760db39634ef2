// The spelling dictionary of the editors' scanners, over Hunspell. Without its dictionary
// files it knows every word, so nothing is marked and nothing is reported. The files are read
// when a word is first checked, not when the first editor is made: the IDE starts without them.
#pragma once

#include "ide/language/colouring/ScannerEnvironment.h"

#include <QString>

#include <memory>

class Hunspell;

class CodeEditSpellChecker : public SpellingDictionary {
public:
    CodeEditSpellChecker(const QString &affixPath, const QString &dictionaryPath);
    ~CodeEditSpellChecker() override;

    bool checkWord(const QString &word) override;
    bool hasDictionary();
    // Whether the files have been looked for yet.
    bool loaded() const { return loaded_; }

private:
    void load();

    QString affixPath_, dictionaryPath_;
    bool loaded_ = false;
    std::unique_ptr<Hunspell> hunspell_;
};
