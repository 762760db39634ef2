// Characters come a line at a time with a line feed after each line; directive lines are taken
// out before the tokenizer sees them. Keywords are the few the declaration parser needs.
#include "ide/language/sourcebrowser/SourceBrowserLexer.h"

#include "ide/language/sourcebrowser/SourceBrowserEventInterface.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include <QHash>

namespace {

const QHash<QString, int> &keywordCodes()
{
    static const QHash<QString, int> table{
        {"class", TokClass}, {"extern", TokExtern}, {"public", TokPublic}, {"signals", TokPublic},
        {"protected", TokProtected}, {"private", TokPrivate}, {"const", TokConst},
        {"volatile", TokVolatile}, {"register", TokRegister}, {"union", TokUnion},
        {"static", TokStatic}, {"virtual", TokVirtual}, {"enum", TokEnum},
        {"typedef", TokTypedef}, {"friend", TokFriend}, {"struct", TokStruct},
        {"using", TokUsing}, {"operator", TokOperator}, {"template", TokTemplate},
        {"throw", TokThrow}, {"namespace", TokNamespace}};
    return table;
}

bool isSingleCharacterToken(int c)
{
    switch (c) {
    case '!': case '&': case '(': case ')': case '*': case '+': case ',': case '-': case ';':
    case '<': case '=': case '>': case '?': case '[': case ']': case '^': case '{': case '}':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first character that is not white space, or 0 for a blank line; no copy of the line.
QChar firstNonSpace(const QString &line)
{
    for (QChar c : line)
        if (!c.isSpace())
            return c;
    return QChar(0);
}
bool isAsciiDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

SourceBrowserLexer::SourceBrowserLexer(SourceBrowserLineIterator &lines,
                                       SourceBrowserEventInterface &sink,
                                       SourceBrowserDatabase *database,
                                       SourceBrowserFileStats &stats,
                                       const QStringList &markerWords)
    : lines_(lines), sink_(sink), database_(database), stats_(stats), markers_(markerWords)
{
    nextChar();
}

void SourceBrowserLexer::resetComments()
{
    documentation_.clear();
    commentStart_ = -1;
    commentEnd_ = -1;
}

char16_t SourceBrowserLexer::peek() const
{
    if (pos_ < line_.size())
        return line_.at(pos_).unicode();
    if (pos_ == line_.size())
        return '\n';
    return 0;
}

bool SourceBrowserLexer::fetchLine(bool count)
{
    QString line;
    if (atEnd_ || !lines_.readLine(line)) {
        atEnd_ = true;
        current_ = -1;
        line_.clear();
        pos_ = 1;
        return false;
    }
    if (count) {
        ++stats_.linesRead;
        if (firstNonSpace(line).isNull())
            ++stats_.blankLines;
    }
    line_ = line;
    return true;
}

void SourceBrowserLexer::recordMacro(const QString &text, int line)
{
    int i = 7;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const int start = i;
    while (i < text.size() && (isAsciiLetter(text.at(i).unicode()) ||
                               isAsciiDigit(text.at(i).unicode()) || text.at(i) == '_'))
        ++i;
    auto macro = new SourceBrowserMacro;
    macro->name = text.mid(start, i - start);
    macro->value = text;
    if (commentEnd_ >= 0 && (commentEnd_ == line || commentEnd_ == line - 1)) {
        macro->comment = comment_;
        consumeComment();
    }
    database_->add(macro);
}

// The current line_ is a fresh line; while it is a directive, report it and fetch the next.
void SourceBrowserLexer::handleDirectives()
{
    while (firstNonSpace(line_) == QLatin1Char('#')) {
        const int line = lineCounter_;
        sink_.directive(line_, line);
        ++stats_.directiveLines;
        QString text = line_;
        QString physical = line_;
        while (physical.endsWith(QLatin1Char('\\'))) {
            if (!fetchLine(false))
                return;
            physical = line_;
            text += QStringLiteral("\n   ") + physical.trimmed();
            ++lineCounter_;
            ++stats_.linesRead;
            ++stats_.directiveLines;
        }
        if (database_ && text.startsWith(QLatin1String("#define")))
            recordMacro(text, line);
        if (!fetchLine(false))
            return;
        ++lineCounter_;
    }
}

void SourceBrowserLexer::nextChar()
{
    if (atEnd_) {
        current_ = -1;
        return;
    }
    if (pos_ < line_.size()) {
        current_ = line_.at(pos_++).unicode();
        return;
    }
    if (pos_ == line_.size()) {
        ++pos_;
        current_ = '\n';
        return;
    }
    if (!fetchLine(true))
        return;
    handleDirectives();
    if (atEnd_)
        return;
    ++lineCounter_;
    pos_ = 0;
    nextChar();
}

void SourceBrowserLexer::pushBack(int code, const QString &text)
{
    pushed_.prepend({text, code});
}

void SourceBrowserLexer::skipLiteral(char16_t quote)
{
    nextChar();
    for (;;) {
        if (current_ == quote) {
            nextChar();
            return;
        }
        if (current_ == '\n' || current_ == -1)
            return;
        if (current_ == '\\') {
            nextChar();
            if (current_ == -1)
                return;
            const int escaped = current_;
            nextChar();
            if (escaped >= '0' && escaped <= '7') {
                while (isAsciiDigit(current_))
                    nextChar();
            } else if (escaped == 'x') {
                while (isAsciiLetter(current_) || isAsciiDigit(current_))
                    nextChar();
            }
            continue;
        }
        nextChar();
    }
}

void SourceBrowserLexer::lineComment()
{
    const QString rest = line_.mid(pos_ + 1).simplified();
    int n = 0;
    while (n < rest.size() && rest.at(n).isLetterOrNumber())
        ++n;
    const QString word = rest.left(n);
    if (!word.isEmpty() && markers_.contains(word))
        sink_.commentMarker(word, lineCounter_ - 1);
    ++stats_.commentLines;
    pos_ = static_cast<int>(line_.size());
    nextChar();
}

void SourceBrowserLexer::consumeComment()
{
    comment_.clear();
    commentStart_ = -1;
    commentEnd_ = -1;
}

void SourceBrowserLexer::blockComment()
{
    commentStart_ = tokenLine_;
    commentEnd_ = -1;
    comment_.clear();
    nextChar();  // past '/'
    nextChar();  // past '*'
    for (;;) {
        if (current_ == -1)
            break;
        if (current_ == '*') {
            nextChar();
            if (current_ == '/') {
                commentEnd_ = lineCounter_;
                nextChar();
                break;
            }
            comment_ += QLatin1Char('*');
            continue;
        }
        comment_ += QChar(static_cast<char16_t>(current_));
        nextChar();
    }
    if (commentEnd_ < 0)
        commentEnd_ = lineCounter_;  // unterminated: it ends with the input
    const QString s = comment_.simplified();
    const int endLine = commentEnd_ - 1;
    bool consumed = true;
    if (s.startsWith(QLatin1String("!!")) || s.startsWith(QLatin1String("! \\overview"))) {
        int i = 0;
        while (i < comment_.size() && (comment_.at(i) == '!' || comment_.at(i) == ' '))
            ++i;
        documentation_ += comment_.mid(i);
    } else if (s.startsWith(QLatin1String("! \\region")) || s.startsWith(QLatin1String("! \\group"))) {
        region_ = s.split(QLatin1Char(' ')).mid(2).join(QLatin1Char(' '));
        sink_.directive(QStringLiteral("#region ") + region_, endLine);
    } else if (s.startsWith(QLatin1String("! \\endregion")) ||
               s.startsWith(QLatin1String("! \\endgroup"))) {
        region_.clear();
        sink_.directive(QStringLiteral("#endregion"), endLine);
    } else {
        consumed = false;
    }
    if (consumed) {
        ++stats_.commentLines;
        consumeComment();
    } else {
        stats_.commentLines += commentEnd_ - commentStart_ + 1;
    }
}

int SourceBrowserLexer::nextToken()
{
    if (!pushed_.isEmpty()) {
        const SourceBrowserToken t = pushed_.takeFirst();
        word_ = t.text;
        return t.code;
    }
    for (;;) {
        while (current_ >= 0 && QChar::isSpace(static_cast<char32_t>(current_)) &&
               current_ != '\n' && current_ != '\v' && current_ != '\f' && current_ != '\r')
            nextChar();
        tokenLine_ = lineCounter_;
        const int c = current_;
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            nextChar();
            continue;
        }
        if (c == -1)
            return 0;
        if (isSingleCharacterToken(c)) {
            nextChar();
            return c;
        }
        if (c == '"') {
            skipLiteral('"');
            return TokString;
        }
        if (c == '\'') {
            skipLiteral('\'');
            return TokNumber;
        }
        if (c == '.') {
            if (peek() == '.') {
                nextChar();
                nextChar();
                nextChar();
                return TokEllipsis;
            }
            nextChar();
            return '.';
        }
        if (c == '/') {
            const char16_t next = peek();
            if (next == '/') {
                lineComment();
                continue;
            }
            if (next == '*') {
                blockComment();
                continue;
            }
            nextChar();
            return '/';
        }
        if (isAsciiDigit(c)) {
            while (isAsciiLetter(current_) || isAsciiDigit(current_))
                nextChar();
            return TokNumber;
        }
        if (c == ':') {
            nextChar();
            if (current_ == ':') {
                nextChar();
                return TokScope;
            }
            return ':';
        }
        if (c == 'L' && (peek() == '\'' || peek() == '"')) {
            nextChar();
            const char16_t quote = static_cast<char16_t>(current_);
            skipLiteral(quote);
            return quote == '"' ? TokString : TokNumber;
        }
        if (isAsciiLetter(c) || c == '_') {
            // A word never spans lines: it is the run of the current line up to the character
            // after it (pos_ - 1 indexes the current character, or the line's end).
            const int start = pos_ - 1;
            while (current_ >= 0 && (QChar(static_cast<char16_t>(current_)).isLetterOrNumber() ||
                                     current_ == '_' || current_ == '$'))
                nextChar();
            if (rawWords_)
                return TokIdentifier;
            word_ = line_.mid(start, pos_ - 1 - start);
            const QString &word = word_;
            if (word == QLatin1String("inline") || word == QLatin1String("Q_OBJECT") ||
                word == QLatin1String("slots"))
                continue;
            return keywordCodes().value(word, TokIdentifier);
        }
        // '\\', '#', '$', '%', '@', '`', '|', control characters and the rest: skipped.
        nextChar();
    }
}
