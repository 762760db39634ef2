// What the scanners ask of the editor's surroundings: the comment tag settings and the spelling
// dictionary. The IDE installs real ones; without them there are no tags and no spelling marks.
#pragma once

#include <QString>
#include <QStringList>

class ScannerEnvironment {
public:
    virtual ~ScannerEnvironment();
    // The FIXME, ATTENTION and LINT tag lists; false when the settings do not exist.
    virtual bool commentTagLists(QStringList &fixme, QStringList &attention,
                                 QStringList &lint) = 0;
    virtual bool spellCheckingEnabled() = 0;
};

class SpellingDictionary {
public:
    virtual ~SpellingDictionary();
    // True when the single word is spelt correctly.
    virtual bool checkWord(const QString &word) = 0;
};

// Both are borrowed; null withdraws them (the editor withdraws the dictionary while it
// recomputes line states).
void setScannerEnvironment(ScannerEnvironment *environment);
ScannerEnvironment *scannerEnvironment();
void setSpellingDictionary(SpellingDictionary *dictionary);
SpellingDictionary *spellingDictionary();
