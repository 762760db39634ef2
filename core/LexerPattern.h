// A direct matcher for the simple regular expressions that token rules are made of (literals,
// classes and ?, *, + on single characters). Expression texts are short and evaluated often, so
// most tokens must be matched without the cost of a call into the regular-expression engine.
#pragma once

#include <QString>

#include <bitset>
#include <optional>
#include <vector>

class LexerPattern {
public:
    // A matcher that gives exactly the match of the regular-expression engine (PCRE semantics,
    // no Unicode properties), or nothing when the pattern is outside the simple subset or greedy
    // matching could differ from the engine's backtracking.
    static std::optional<LexerPattern> compile(const QString &pattern);

    // Length of the match that starts exactly at position, or -1.
    int matchAt(const QString &text, int position) const;
    // Whether a match can start with this character.
    bool canStartWith(QChar c) const { return m_first.contains(c); }

private:
    struct CharSet {
        std::bitset<128> ascii;
        bool nonAscii = false; // every character from 128 up

        bool contains(QChar c) const
        {
            return c.unicode() < 128 ? ascii.test(c.unicode()) : nonAscii;
        }
        bool intersects(const CharSet &other) const
        {
            return (ascii & other.ascii).any() || (nonAscii && other.nonAscii);
        }
        void add(const CharSet &other)
        {
            ascii |= other.ascii;
            nonAscii = nonAscii || other.nonAscii;
        }
    };

    struct Atom {
        CharSet set;
        bool optional = false; // ? or *
        bool repeated = false; // * or +
    };

    std::vector<Atom> m_atoms;
    CharSet m_first;
};
