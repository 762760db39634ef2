// The token stack of the C declaration parser and the declarator steps that take it apart
// from its end: a declaration's tokens are pushed in source order up to the token that ends
// its head, so the top of the stack is the right-hand end of the declarator.
#pragma once

#include <QList>
#include <QString>

#include <vector>

struct SourceBrowserToken {
    QString text;
    int code = 0;
};

// Token codes above the single characters (which are their own codes, 32 to 255).
enum SourceBrowserTokenCode {
    TokClass = 256, TokExtern, TokPublic, TokProtected, TokPrivate, TokConst, TokVolatile,
    TokRegister, TokUnion, TokStatic, TokVirtual, TokEnum, TokTypedef, TokFriend, TokStruct,
    TokUsing, TokOperator, TokTemplate, TokThrow, TokNamespace, TokEllipsis, TokIdentifier,
    TokScope, TokNumber, TokString,
};

// One declarator: the declared name (empty when the last identifier belongs to the type) and
// the text after the name (function-pointer parameter lists, array brackets without sizes).
// In a list, type is the declarator's whole type text.
struct SourceBrowserDeclarator {
    QString name;
    QString type;
};

class SourceBrowserTokenStack {
public:
    void push(int code, const QString &text) { tokens_.append({text, code}); }
    void push(const SourceBrowserToken &token) { tokens_.append(token); }
    // An empty token when the stack is empty.
    SourceBrowserToken pop();
    const SourceBrowserToken *top() const { return tokens_.isEmpty() ? nullptr : &tokens_.last(); }
    bool topIs(int code) const { return !tokens_.isEmpty() && tokens_.last().code == code; }
    bool isEmpty() const { return tokens_.isEmpty(); }
    qsizetype size() const { return tokens_.size(); }
    void clear() { tokens_.clear(); }

    // The display text of a token: a character code gives the character, const, volatile,
    // "..." and "::" their spelling, an identifier itself, anything else nothing.
    static QString tokenText(const SourceBrowserToken &token);

    // Takes one declarator off the top: its name and the text after the name. What stays on
    // the stack (pointer marks, qualifiers, the type words) is for the caller.
    SourceBrowserDeclarator parseDeclarator();
    // Takes a comma-separated list of declarators that share the type in front of the first;
    // answers them rightmost first, each with its whole type text, unnamed ones included.
    std::vector<SourceBrowserDeclarator> parseDeclaratorList();
    // Empties the stack into the text of its tokens in source order, each followed by a blank.
    QString joinPendingTokens();

private:
    QList<SourceBrowserToken> tokens_;
};
