#include "ide/editor/CodeEditSpellChecker.h"

#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

#include <string>

CodeEditSpellChecker::CodeEditSpellChecker(const QString &affixPath, const QString &dictionaryPath)
    : affixPath_(affixPath), dictionaryPath_(dictionaryPath)
{
}

CodeEditSpellChecker::~CodeEditSpellChecker() = default;

void CodeEditSpellChecker::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // Hunspell reports missing files on the terminal; a missing dictionary is not an error here.
    if (!QFileInfo(affixPath_).isFile() || !QFileInfo(dictionaryPath_).isFile())
        return;
    hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(affixPath_).constData(),
                                           QFile::encodeName(dictionaryPath_).constData());
}

bool CodeEditSpellChecker::hasDictionary()
{
    load();
    return hunspell_ != nullptr;
}

bool CodeEditSpellChecker::checkWord(const QString &word)
{
    if (word.isEmpty())
        return true;
    load();
    if (!hunspell_)
        return true;
    return hunspell_->spell(word.toStdString());
}
