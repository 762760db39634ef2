// The tag comment search: every comment over the whole solution that begins with one of a
// list of tag words (the FIXME, ATTENTION and LINT lists of the editor settings). The search
// itself belongs to the find window's find-in-files engine, reached through FindInFiles.
#pragma once

#include "properties/FindOptions.h"

#include <QString>
#include <QStringList>

class EnvironmentSettings;

// The find-in-files engine as the tag search hands it a search.
class FindInFiles {
public:
    virtual ~FindInFiles() = default;
    // Searches and lists every match; a request while a search runs is dropped.
    virtual void findInFiles(const FindOptions &options) = 0;
};

// "(//|/\*)\s*\b(" + the tags joined by '|' + ")\b": a comment opener, optional white space,
// then one of the tags as a whole word. Tags are escaped: each stands for its own text.
QString tagCommentPattern(const QStringList &tags);

// The search for the tags: the entire solution, the pattern as a case-sensitive regular
// expression, every file; dependencies too when asked for.
FindOptions tagSearchOptions(const QStringList &tags, bool searchDependencies);

// Runs the search with the dependencies option taken from "Find In Files/Search Dependencies".
void findTags(const QStringList &tags, const EnvironmentSettings *settings, FindInFiles &engine);
// The word list of a tag setting ("Text Editor/FIXME Tags", ...): its text, or its default
// when the text is empty, split into entries.
QStringList tagSettingWords(const EnvironmentSettings *settings, const QString &key);
