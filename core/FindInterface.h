// What a read-only text view offers the find commands: one search from its caret in either
// direction, wrapping once around the text, that marks the match and says whether it found one.
#pragma once

class SearchRegExp;
struct FindParameters;

class FindInterface {
public:
    virtual ~FindInterface() = default;
    // The pattern is built by the caller from its find options, which are passed on for the
    // rules the pattern cannot carry (whole words).
    virtual bool find(SearchRegExp &pattern, bool backward, const FindParameters &options) = 0;
};
