// Compiles token rules of the simple subset into a list of character sets with quantifiers, and
// matches them greedily. Greedy matching is only accepted where it provably gives the engine's
// result, so rules outside that class keep using the engine.
#include "core/LexerPattern.h"

namespace {

// Without Unicode properties the engine's \d, \s and \w are ASCII classes.
bool addEscape(QChar escape, std::bitset<128> &set)
{
    const char16_t e = escape.unicode();
    if (e == u'd') {
        for (char16_t c = u'0'; c <= u'9'; ++c)
            set.set(c);
    } else if (e == u's') {
        for (char16_t c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r'})
            set.set(c);
    } else if (e == u'w') {
        for (char16_t c = 0; c < 128; ++c) {
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                c == u'_')
                set.set(c);
        }
    } else if (e < 128 && !escape.isLetterOrNumber()) {
        set.set(e); // an escaped punctuation character stands for itself
    } else {
        return false;
    }
    return true;
}

bool isSpecial(char16_t c)
{
    return QStringView(u"(){}|.^$*+?[]").contains(QChar(c));
}

} // namespace

std::optional<LexerPattern> LexerPattern::compile(const QString &pattern)
{
    LexerPattern result;
    const qsizetype size = pattern.size();
    qsizetype i = 0;
    while (i < size) {
        Atom atom;
        const char16_t c = pattern.at(i).unicode();
        if (c == u'\\') {
            if (i + 1 >= size || !addEscape(pattern.at(i + 1), atom.set.ascii))
                return std::nullopt;
            i += 2;
        } else if (c == u'[') {
            ++i;
            bool negated = false;
            if (i < size && pattern.at(i) == u'^') {
                negated = true;
                ++i;
            }
            // A leading ']' and POSIX classes have special meanings: leave those to the engine.
            if (i < size && pattern.at(i) == u']')
                return std::nullopt;
            bool closed = false;
            while (i < size) {
                char16_t first = pattern.at(i).unicode();
                if (first == u']') {
                    closed = true;
                    ++i;
                    break;
                }
                if (first == u'[' || first >= 128)
                    return std::nullopt;
                if (first == u'\\') {
                    if (i + 1 >= size)
                        return std::nullopt;
                    const QChar escape = pattern.at(i + 1);
                    i += 2;
                    if (escape.isLetterOrNumber() || escape.unicode() >= 128) {
                        if (!addEscape(escape, atom.set.ascii))
                            return std::nullopt;
                        continue;
                    }
                    first = escape.unicode();
                } else {
                    ++i;
                }
                if (i + 1 < size && pattern.at(i) == u'-' && pattern.at(i + 1) != u']') {
                    const char16_t last = pattern.at(i + 1).unicode();
                    if (last == u'\\' || last == u'[' || last >= 128 || last < first)
                        return std::nullopt;
                    for (char16_t k = first; k <= last; ++k)
                        atom.set.ascii.set(k);
                    i += 2;
                } else {
                    atom.set.ascii.set(first);
                }
            }
            if (!closed)
                return std::nullopt;
            if (negated) {
                atom.set.ascii.flip();
                atom.set.nonAscii = true;
            }
        } else if (isSpecial(c) || c >= 128) {
            return std::nullopt;
        } else {
            atom.set.ascii.set(c);
            ++i;
        }
        if (i < size && (pattern.at(i) == u'?' || pattern.at(i) == u'*' || pattern.at(i) == u'+')) {
            const char16_t quantifier = pattern.at(i).unicode();
            atom.optional = quantifier != u'+';
            atom.repeated = quantifier != u'?';
            ++i;
            // Lazy, possessive and counted forms are the engine's business.
            if (i < size && (pattern.at(i) == u'?' || pattern.at(i) == u'+'))
                return std::nullopt;
        }
        if (i < size && pattern.at(i) == u'{')
            return std::nullopt;
        result.m_atoms.push_back(atom);
    }
    if (result.m_atoms.empty())
        return std::nullopt;

    // Greedy equals backtracking when everything after a quantified atom can match nothing
    // (the greedy path then succeeds first) or cannot start with a character the atom takes
    // (giving characters back could then never help).
    const size_t count = result.m_atoms.size();
    for (size_t a = 0; a < count; ++a) {
        const Atom &atom = result.m_atoms[a];
        if (!atom.optional && !atom.repeated)
            continue;
        CharSet restFirst;
        bool restNullable = true;
        for (size_t b = a + 1; b < count && restNullable; ++b) {
            restFirst.add(result.m_atoms[b].set);
            restNullable = result.m_atoms[b].optional;
        }
        if (!restNullable && atom.set.intersects(restFirst))
            return std::nullopt;
    }
    for (const Atom &atom : result.m_atoms) {
        result.m_first.add(atom.set);
        if (!atom.optional)
            break;
    }
    return result;
}

int LexerPattern::matchAt(const QString &text, int position) const
{
    const int size = int(text.size());
    int at = position;
    for (const Atom &atom : m_atoms) {
        bool matched = false;
        while (at < size) {
            const QChar c = text.at(at);
            if (!atom.set.contains(c))
                break;
            // The engine takes a surrogate pair as one character.
            at += c.isHighSurrogate() && at + 1 < size && text.at(at + 1).isLowSurrogate() ? 2 : 1;
            matched = true;
            if (!atom.repeated)
                break;
        }
        if (!matched && !atom.optional)
            return -1;
    }
    return at - position;
}
