// Runs a scanner over one line and shows the result as classes per character.
#pragma once

#include "ide/language/colouring/CodeEditParser.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

struct ScanResult {
    QString text;
    std::vector<int> classes;
    std::vector<int> attributes;
    std::vector<char16_t> raw;  // output units up to and including the terminating zero
    int state = 0;
    int bracketDelta = 0;

    int classAt(const QString &needle, int from = 0) const
    {
        return classes.at(static_cast<std::size_t>(text.indexOf(needle, from)));
    }
    // The attribute bits of the character at the needle.
    int attributesAt(const QString &needle, int from = 0) const
    {
        return attributes.at(static_cast<std::size_t>(text.indexOf(needle, from)));
    }
    // The class of each character of the word found at the needle, if all are equal, else -1.
    int wordClass(const QString &word, int from = 0) const
    {
        const qsizetype at = text.indexOf(word, from);
        if (at < 0)
            return -2;
        const int c = classes.at(static_cast<std::size_t>(at));
        for (qsizetype i = at; i < at + word.size(); ++i)
            if (classes.at(static_cast<std::size_t>(i)) != c)
                return -1;
        return c;
    }
};

inline ScanResult scan(CodeEditParser &parser, const QString &line, int state = 0)
{
    ScanResult r;
    parser.setState(state);
    const std::size_t cap = scannerOutputCapacity(static_cast<std::size_t>(line.size()));
    std::vector<char16_t> out(cap, 0xBEEF);
    parser.scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out.data(), cap,
                    &r.bracketDelta);
    // Up to the terminating zero; a class-0 marker holds a zero unit too.
    std::size_t used = 0;
    while (used < cap && out[used] != 0)
        used += out[used] == kScannerMarker ? 2 : 1;
    r.raw.assign(out.data(), out.data() + std::min(used + 1, cap));
    if (used >= cap)
        r.raw.push_back(0);  // no room was left for the zero: one unit too many
    for (const ColouredCharacter &c : decodeScannerOutput(out.data())) {
        r.text.append(QChar(c.character));
        r.classes.push_back(c.colourClass);
        r.attributes.push_back(c.attributes);
    }
    r.state = parser.state();
    return r;
}

// One expectation of a table: in the line scanned from the start state, each character of the
// word (its first occurrence) has the class; the state after the line is endState.
struct WordClassCase {
    const char *line;
    int startState;
    const char *word;
    int wordClass;
    int endState;
};

inline void PrintTo(const WordClassCase &c, std::ostream *os)
{
    *os << '"' << c.line << "\" (state " << c.startState << ") word \"" << c.word << '"';
}

// A table test of one scanner class: TEST_P(Fixture, Classes) { check(); }.
template <typename Parser>
class ScannerWordTable : public testing::TestWithParam<WordClassCase> {
protected:
    void check()
    {
        const WordClassCase &c = GetParam();
        Parser parser;
        const ScanResult r = scan(parser, QString::fromUtf8(c.line), c.startState);
        EXPECT_EQ(r.text, QString::fromUtf8(c.line));
        EXPECT_EQ(r.wordClass(QString::fromUtf8(c.word)), c.wordClass);
        EXPECT_EQ(r.state, c.endState);
    }
};
