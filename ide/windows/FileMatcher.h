// The files and folders of a path being typed: a path that ends in a separator lists that
// folder, a partial name the entries of its folder that begin with it. File names compare as the
// file system does (case-sensitively here).
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

class FileMatcher : public MatchIterator {
public:
    enum Mode { FilesAndFolders = 0, FoldersOnly = 1 };
    explicit FileMatcher(int mode) : mode_(mode) {}

    int mode() const { return mode_; }
    QList<MatchData> matches(const QString &text) override;

private:
    int mode_;
};
