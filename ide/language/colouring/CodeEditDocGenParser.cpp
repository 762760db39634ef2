// DocGen commands are a backslash and a word; what follows the word depends on the command's
// list: argument commands colour one argument, heading commands the rest of the text up to the
// next command, reference commands their target as a literal. In a documentation comment the
// scan ends in front of "*/" so that the C-like scanner can close the comment, except after a
// "||-" table rule, which takes the rest of the line.
#include "ide/language/colouring/CodeEditDocGenParser.h"

#include "ide/language/colouring/ScannerEnvironment.h"
#include "ide/language/colouring/ScannerRegistry.h"

using namespace scanchar;

namespace {

using WordSet = std::unordered_set<std::u16string_view>;

struct DocGenCommands {
    QStringList argument{"b", "i", "u", "bi", "bu", "iu", "q", "sq", "input", "a", "e", "em",
                         "f", "big", "file", "c", "tt", "sub", "sup", "ref", "xref", "titleref",
                         "param", "p", "split", "ignore", "ui", "key", "menu", "table", "matrix",
                         "tip", "choose", "Choose", "choosing", "Choosing", "style", "show",
                         "property", "img", "screen"};
    QStringList braced{"item"};
    QStringList heading{"h1", "h2", "h3", "begin", "section", "subsection", "task", "side",
                        "rem", "title", "include", "present", "grouporder", "subtitle",
                        "document", "contents", "copyin"};
    QStringList reference{"ref", "xref", "img", "titleref", "screen"};
    WordSet argumentSet, headingSet, referenceSet;

    DocGenCommands()
    {
        indexWordList(argument, argumentSet);
        indexWordList(heading, headingSet);
        indexWordList(reference, referenceSet);
    }
};

// Process-wide, made at first use: the embedded scan of a C comment may come before any DocGen
// scanner exists.
const DocGenCommands &commands()
{
    static const DocGenCommands lists;
    return lists;
}

bool startsWith(const char16_t *p, std::u16string_view text)
{
    for (char16_t c : text)
        if (*p++ != c)
            return false;
    return true;
}

}  // namespace

CodeEditDocGenParser::CodeEditDocGenParser() { commands(); }

CodeEditDocGenParser::~CodeEditDocGenParser() = default;

char16_t *CodeEditDocGenParser::scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                                         int *)
{
    // Inside a code block of a known language the whole line is that language's, up to the
    // line that ends the block.
    if (line && state_ == 4 && codeScanner_ && !startsWith(line, u"\\endcode")) {
        int scratchDelta = 0;
        codeScanner_->scanLine(line, out, capacity, &scratchDelta);
        return nullptr;
    }
    ScannerOutput o(out, capacity);
    if (line) {
        const char16_t *p = line;
        scanText(p, o, false, &state_, this);
    }
    o.finish();
    return nullptr;
}

void CodeEditDocGenParser::scanText(const char16_t *&src, ScannerOutput &o, bool embedded,
                                    int *state, CodeEditDocGenParser *owner)
{
    const DocGenCommands &cmds = commands();
    const char16_t *p = src;
    // The ends of the runs that stop at a given character: the text's end or, embedded, a "*/".
    auto atEnd = [&](const char16_t *q) { return !*q || (embedded && q[0] == '*' && q[1] == '/'); };
    auto copyUntil = [&](char16_t stop) {
        while (!atEnd(p) && *p != stop)
            o.put(*p++);
    };
    auto copyClosing = [&](char16_t close) {
        if (*p == close) {
            o.mark(13);
            o.put(*p++);
        }
    };
    auto copyBraced = [&](bool reference) {
        o.put(*p++);
        if (reference) {
            o.mark(1);
            while (!atEnd(p) && *p != '}' && *p != ' ')
                o.put(*p++);
            if (*p == ' ') {
                o.mark(14);
                copyUntil('}');
            }
        } else {
            o.mark(14);
            copyUntil('}');
        }
        copyClosing('}');
    };

    o.setInForce(embedded ? 2 : 0);
    bool lineStart = true;
    while (*p) {
        if (*p == '\n') {
            o.put(*p++);
            lineStart = true;
            continue;
        }
        if (!embedded && lineStart && *p == '%') {
            o.mark(13);
            while (*p && *p != '\n')
                o.put(*p++);
            o.mark(0);
            continue;
        }
        lineStart = false;
        if (*state == 0 && (startsWith(p, u"\\fixme") || startsWith(p, u"\\review"))) {
            o.mark(13);
            o.put(*p++);
            o.mark(10);
            for (std::size_t n = p[0] == 'f' ? 5 : 6; n > 0; --n)
                o.put(*p++);
            o.mark(13);
            if (*p == '{') {
                while (*p && *p != '\n' && *p != '}')
                    o.put(*p++);
                if (*p == '}')
                    o.put(*p++);
            } else {
                while (*p && *p != '\n')
                    o.put(*p++);
            }
            o.mark(0);
            continue;
        }
        if (!embedded && *state == 0 && *p == '@') {
            o.mark(6);
            o.put(*p++);
            if (*p == '(') {
                while (*p && *p != ')')
                    o.put(*p++);
                if (*p)
                    o.put(*p++);
            } else {
                while (*p && *p != '\n')
                    o.put(*p++);
            }
            o.mark(2);
            continue;
        }
        // The band shows only when this is the first thing of the line's output.
        if (startsWith(p, u"\\split") || startsWith(p, u"\\title"))
            o.attributeOn(AttributeBand);
        if (atEnd(p))
            break;
        if (*p == '&' || *p == '<') {
            const char16_t close = *p == '&' ? ';' : '>';
            o.mark(5);
            copyUntil(close);
            if (*p == close)
                o.put(*p++);
            continue;
        }
        if (embedded && startsWith(p, u"\\*/")) {
            o.put(*p++);
            break;
        }
        if (*p == '|') {
            o.mark(13);
            if (startsWith(p, u"||-")) {
                o.put(*p++);
                o.put(*p++);
                o.put(*p++);
                o.mark(1);
                while (*p)
                    o.put(*p++);
            } else {
                o.put(*p++);
            }
            continue;
        }
        if (*p == '\\') {
            o.mark(13);
            o.put(*p++);
            if (!*p)
                break;
            if (*p < 255 && !isLetter(*p)) {
                o.put(*p++);
                continue;
            }
            const char16_t *wordStart = p;
            while (*p && *p < 255 && isAlnum(*p))
                o.put(*p++);
            const std::u16string_view word(wordStart, static_cast<std::size_t>(p - wordStart));
            if (word == u"code") {
                if (owner)
                    owner->codeScanner_.reset();
                *state = 4;
                if (*p == '{') {
                    o.put(*p++);
                    o.mark(14);
                    const char16_t *name = p;
                    copyUntil('}');
                    const QString language(reinterpret_cast<const QChar *>(name),
                                           static_cast<qsizetype>(p - name));
                    copyClosing('}');
                    o.mark(0);
                    if (owner)
                        owner->codeScanner_ = createParser(language);
                }
            } else if (word == u"endcode") {
                *state = 0;
            } else if (cmds.argumentSet.count(word)) {
                if (*p == '{') {
                    copyBraced(cmds.referenceSet.count(word) != 0);
                } else {
                    o.mark(2);
                    if (!atEnd(p))
                        o.put(*p++);
                    while (!atEnd(p) && isSpace(*p))
                        o.put(*p++);
                    o.mark(word == u"ref" || word == u"xref" ? 1 : 14);
                    if (isAlnum(*p) || *p == '_') {
                        while (isAlnum(*p) || *p == '_')
                            o.put(*p++);
                    } else {
                        while (!atEnd(p) && !isSpace(*p) && *p != '\\')
                            o.put(*p++);
                    }
                }
            } else if (word == u"item" && *p == '{') {
                copyBraced(false);
            } else if (cmds.headingSet.count(word)) {
                if (*p == '{') {
                    o.put(*p++);
                    o.mark(14);
                    copyUntil('}');
                    copyClosing('}');
                }
                const bool included = word == u"include" || word == u"present";
                o.mark(included ? 1 : 14);
                if (!included && word != u"title")
                    o.attributeOn(AttributeBold);
                copyUntil('\\');
            }
            continue;
        }
        if (*state == 4) {
            o.switchTo(15);
            o.put(*p++);
        } else {
            o.switchTo(2);
            if (isLetter(*p))
                p = copyCheckedWord(p, o);
            else
                o.put(*p++);
        }
    }
    src = p;
}
