// The symbols of the source browser whose names contain the typed text, in the browser's order;
// an overloaded name keeps its parameter list so that its entries can be told apart.
#pragma once

#include "kit/ChoiceNarrowingWidget.h"

class SourceBrowserSymbols;

class SymbolMatcher : public MatchIterator {
public:
    // The browser is not owned and outlives the matcher; null lists nothing.
    explicit SymbolMatcher(const SourceBrowserSymbols *browser) : browser_(browser) {}

    QList<MatchData> matches(const QString &text) override;

private:
    const SourceBrowserSymbols *browser_;
};
