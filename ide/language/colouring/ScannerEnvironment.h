// What the scanners ask of the editor's surroundings: the comment tag settings and the spelling
// dictionary. The IDE installs real ones; without them there are no tags and no spelling marks.
#pragma once

#include <QString>
#include <QStringList>

class ScannerOutput;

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

// What the scanners of the run ask deep inside a colouring pass; the scanner registry holds it.
struct ScannerSurroundings {
    ScannerEnvironment *environment = nullptr;
    SpellingDictionary *dictionary = nullptr;
    // The FIXME, ATTENTION and LINT tags every scanner marks, read from the environment once.
    bool commentTagsLoaded = false;
    QStringList fixme, attention, lint;
};

// Both are borrowed; null withdraws them (the editor withdraws the dictionary while it
// recomputes line states).
void setScannerEnvironment(ScannerEnvironment *environment);
ScannerEnvironment *scannerEnvironment();
void setSpellingDictionary(SpellingDictionary *dictionary);
SpellingDictionary *spellingDictionary();

// Copies the word at p (a letter, then letters and apostrophes) and returns the position after
// it. With spelling on and a dictionary present, a word that is not all capitals and that the
// dictionary rejects is written between the misspelt-on and misspelt-off markers.
const char16_t *copyCheckedWord(const char16_t *p, ScannerOutput &o);
