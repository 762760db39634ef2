// The source browser's scanner: token codes for the declaration parser, preprocessor lines
// reported and #define macros recorded, the last block comment held for the next declaration,
// documentation text and regions from "/*!" comments, and marker words in "//" comments.
#pragma once

#include "ide/help/declarators/SourceBrowserTokenStack.h"

#include <QList>
#include <QString>
#include <QStringList>

class SourceBrowserDatabase;
class SourceBrowserEventInterface;
struct SourceBrowserFileStats;

class SourceBrowserLineIterator {
public:
    virtual ~SourceBrowserLineIterator() = default;
    // The next line without its break; false at the end of the file.
    virtual bool readLine(QString &line) = 0;
};

class SourceBrowserLexer {
public:
    SourceBrowserLexer(SourceBrowserLineIterator &lines, SourceBrowserEventInterface &sink,
                       SourceBrowserDatabase *database, SourceBrowserFileStats &stats,
                       const QStringList &markerWords);

    int nextToken();
    void pushBack(int code, const QString &text);
    void setRawWords(bool raw) { rawWords_ = raw; }

    int tokenLine() const { return tokenLine_; }
    const QString &word() const { return word_; }
    const QString &region() const { return region_; }
    int commentEndLine() const { return commentEnd_; }
    const QString &commentText() const { return comment_; }
    const QString &documentation() const { return documentation_; }
    void resetComments();

private:
    void nextChar();
    bool fetchLine(bool count);
    void handleDirectives();
    void recordMacro(const QString &text, int line);
    void skipLiteral(char16_t quote);
    void lineComment();
    void blockComment();
    void consumeComment();
    char16_t peek() const;

    SourceBrowserLineIterator &lines_;
    SourceBrowserEventInterface &sink_;
    SourceBrowserDatabase *database_;
    SourceBrowserFileStats &stats_;
    QStringList markers_;
    QString region_;
    int pos_ = 1;
    int tokenLine_ = 0;
    bool rawWords_ = false;
    int lineCounter_ = 0;
    QString line_;
    QString word_;
    int commentStart_ = -1;
    int commentEnd_ = -1;
    QString comment_;
    QString documentation_;
    int current_ = -1;
    bool atEnd_ = false;
    QList<SourceBrowserToken> pushed_;
};
