// The declarator steps read the stack from the right: parameter lists and array brackets come
// off first, then the name; parameter names, array sizes and a lone "void" are dropped so the
// text shows only the shape of the declaration.
#include "ide/help/declarators/SourceBrowserTokenStack.h"

SourceBrowserToken SourceBrowserTokenStack::pop()
{
    return tokens_.isEmpty() ? SourceBrowserToken() : tokens_.takeLast();
}

QString SourceBrowserTokenStack::tokenText(const SourceBrowserToken &token)
{
    if (token.code >= 32 && token.code <= 255)
        return QString(QChar(static_cast<char16_t>(token.code)));
    switch (token.code) {
    case TokConst: return QStringLiteral("const");
    case TokVolatile: return QStringLiteral("volatile");
    case TokEllipsis: return QStringLiteral("...");
    case TokIdentifier: return token.text;
    case TokScope: return QStringLiteral("::");
    default: return QString();
    }
}

SourceBrowserDeclarator SourceBrowserTokenStack::parseDeclarator()
{
    SourceBrowserDeclarator result;
    QString &suffix = result.type;
    while (topIs(TokConst) || topIs(TokVolatile))
        pop();
    if (topIs(')')) {
        int depth = 0;
        bool skipNext = false;
        bool inBrackets = false;
        bool voidMark = false;
        bool first = true;
        while (!isEmpty() && (first || depth > 0)) {
            first = false;
            const SourceBrowserToken t = pop();
            if (t.code == ')') {
                ++depth;
                voidMark = top() && tokenText(*top()) == QLatin1String("void");
            }
            if (t.code == '[')
                inBrackets = false;
            if (skipNext || inBrackets) {
                skipNext = false;
                voidMark = false;
            } else if (t.code == TokIdentifier && top() &&
                       (top()->code == TokIdentifier || top()->code == '*' ||
                        top()->code == '}' || top()->code == '&')) {
                // A parameter name.
                skipNext = voidMark;
            } else {
                if (t.code == '(')
                    suffix.prepend(tokenText(t));
                else
                    suffix.prepend(tokenText(t) + QLatin1Char(' '));
                skipNext = voidMark;
            }
            if (t.code == '(')
                --depth;
            else if (t.code == ']')
                inBrackets = true;
        }
        if (topIs(')')) {
            pop();
            suffix.prepend(QLatin1Char(')'));
        }
    }
    while (topIs(']')) {
        while (!isEmpty()) {
            const SourceBrowserToken t = pop();
            if (t.code == ']' || t.code == '[')
                suffix.prepend(QChar(static_cast<char16_t>(t.code)));
            if (t.code == '[')
                break;
        }
    }
    // A bit-field width.
    if (topIs(TokNumber))
        while (!isEmpty() && !topIs(TokIdentifier))
            pop();
    if (topIs(TokIdentifier)) {
        const SourceBrowserToken t = pop();
        const SourceBrowserToken *before = top();
        if (before && (before->code == TokIdentifier || before->code == '}' || before->code == '*' ||
                       before->code == ',' || before->code == TokConst ||
                       before->code == TokVolatile || before->code == '&'))
            result.name = t.text;
        else
            tokens_.append(t);
    }
    return result;
}

std::vector<SourceBrowserDeclarator> SourceBrowserTokenStack::parseDeclaratorList()
{
    std::vector<SourceBrowserDeclarator> list;
    while (!isEmpty()) {
        SourceBrowserDeclarator d = parseDeclarator();
        // The pointer marks and qualifiers written before this name join its type.
        while (!isEmpty() && !topIs(TokIdentifier) && !topIs(','))
            d.type.prepend(tokenText(pop()));
        d.type = d.type.trimmed();
        const bool leftmost = isEmpty() || topIs(TokIdentifier);
        if (!leftmost)
            pop();
        list.push_back(std::move(d));
        if (leftmost)
            break;
    }
    const QString shared = joinPendingTokens();
    for (SourceBrowserDeclarator &d : list)
        d.type = (shared + d.type).trimmed();
    return list;
}

QString SourceBrowserTokenStack::joinPendingTokens()
{
    QString text;
    while (!isEmpty())
        text.prepend(tokenText(pop()) + QLatin1Char(' '));
    return text;
}
