// The entries of the editor's go-to chooser narrowed by the typed text: the functions of the
// file (by name) or its include lines (by their text), each matched part highlighted.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

class CodeEdit;

class MethodMatcher : public MatchIterator {
public:
    // The entries are read from the editor once, when the chooser opens.
    MethodMatcher(CodeEdit *editor, bool methods);
    explicit MethodMatcher(QList<MatchData> entries) : entries_(std::move(entries)) {}

    QList<MatchData> matches(const QString &text) override;

private:
    QList<MatchData> entries_;
};
