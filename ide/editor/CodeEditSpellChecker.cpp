#include "ide/editor/CodeEditSpellChecker.h"

#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

#include <string>

CodeEditSpellChecker::CodeEditSpellChecker(const QString &affixPath, const QString &dictionaryPath)
{
    // Hunspell reports missing files on the terminal; a missing dictionary is not an error here.
    if (!QFileInfo(affixPath).isFile() || !QFileInfo(dictionaryPath).isFile())
        return;
    hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                           QFile::encodeName(dictionaryPath).constData());
}

CodeEditSpellChecker::~CodeEditSpellChecker() = default;

bool CodeEditSpellChecker::checkWord(const QString &word)
{
    if (!hunspell_ || word.isEmpty())
        return true;
    return hunspell_->spell(word.toStdString());
}
